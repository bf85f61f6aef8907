// skyhop_atlas: packs the sprites of a manifest into <out>/<Name>.png and <Name>.json.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>

#include "AtlasPacker.h"

int main(int argc, char** argv) {
    CLI::App app{"Packs sprites into a texture atlas"};
    std::string manifest;
    std::string outDir;
    bool quiet = false;
    app.add_option("manifest", manifest, "manifest JSON")->required()->check(CLI::ExistingFile);
    app.add_option("-o,--out", outDir, "output folder")->required();
    app.add_flag("-q,--quiet", quiet, "no summary line");
    // On bad arguments or --help this macro returns from main itself, so the code below runs only
    // with both paths given and the manifest present.
    CLI11_PARSE(app, argc, argv);
    try {
        const auto atlas = skyhop::atlas::buildAtlas(manifest, outDir);
        if (!quiet) {
            std::printf("atlas %s: %zu sprites, %d x %d\n", atlas.name.c_str(), atlas.sprites.size(),
                        atlas.width, atlas.height);
        }
    } catch (const std::exception& e) {
        // Failures in buildAtlas arrive as exceptions; the non-zero exit code lets a calling build
        // step stop.
        std::fprintf(stderr, "skyhop_atlas: %s\n", e.what());
        return 1;
    }
    return 0;
}
