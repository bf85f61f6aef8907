// skyhop_texpack: the pixels of a PNG as the game draws them, packed for a
// quick load (engine/render/TextureFile).
//
//   skyhop_texpack IN.png OUT.tex
//   skyhop_texpack ATLAS.json     every page of the atlas, each NAME.tex beside its NAME.png
#include <stb/stb_image.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/SpriteAtlas.h"
#include "engine/render/TextureFile.h"

namespace {

bool Pack(const std::filesystem::path& png, const std::filesystem::path& tex) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load(png.string().c_str(), &w, &h, &channels, 4);
    if (!data) {
        std::fprintf(stderr, "skyhop_texpack: cannot decode %s\n", png.string().c_str());
        return false;
    }
    const std::vector<uint8_t> rgba(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    std::string error;
    if (!engine::TextureFile::Write(tex, w, h, rgba, error)) {
        std::fprintf(stderr, "skyhop_texpack: %s\n", error.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3)
        return Pack(argv[1], argv[2]) ? 0 : 1;
    if (argc != 2) {
        std::fprintf(stderr, "usage: skyhop_texpack IN.png OUT.tex | skyhop_texpack ATLAS.json\n");
        return 2;
    }
    std::string error;
    const std::vector<std::filesystem::path> pages = engine::SpriteAtlas::PageFiles(argv[1], &error);
    if (pages.empty()) {
        std::fprintf(stderr, "skyhop_texpack: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    for (const std::filesystem::path& png : pages)
        if (!Pack(png, std::filesystem::path(png).replace_extension(".tex")))
            return 1;
    return 0;
}
