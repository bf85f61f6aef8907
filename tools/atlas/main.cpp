// skyhop_atlas: packs the sprites of a manifest into <out>/<Name>.png (and <Name>_1.png, ... for its
// further pages) and <Name>.json.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>

#include "AtlasPacker.h"

// Hands the parsed arguments to buildAtlas and reports on the Atlas it returns. CLI11_PARSE itself
// returns from main on bad arguments or --help, so nothing is packed then; a std::exception from
// the build becomes exit code 1.
int main(int argc, char** argv) {
    CLI::App app{"Packs sprites into a texture atlas"};
    std::string manifest;
    std::string outDir;
    bool quiet = false;
    app.add_option("manifest", manifest, "manifest JSON")->required()->check(CLI::ExistingFile);
    app.add_option("-o,--out", outDir, "output folder")->required();
    app.add_flag("-q,--quiet", quiet, "no summary line");
    CLI11_PARSE(app, argc, argv);
    try {
        const auto atlas = skyhop::atlas::buildAtlas(manifest, outDir);
        // One line however many pages there are, such as "atlas ui: 12 sprites, ui.png 512 x 256,
        // ui_1.png 256 x 128".
        if (!quiet) {
            std::printf("atlas %s: %zu sprites", atlas.name.c_str(), atlas.sprites.size());
            for (const auto& page : atlas.pages) {
                std::printf(", %s %d x %d", page.texture.c_str(), page.width, page.height);
            }
            std::printf("\n");
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "skyhop_atlas: %s\n", e.what());
        return 1;
    }
    return 0;
}
