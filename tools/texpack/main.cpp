// skyhop_texpack: the pixels of a PNG as the game draws them, packed for a
// quick load (engine/render/TextureFile).
//
//   skyhop_texpack IN.png OUT.tex
#include <stb/stb_image.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/render/TextureFile.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: skyhop_texpack IN.png OUT.tex\n");
        return 2;
    }
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load(argv[1], &w, &h, &channels, 4);
    if (!data) {
        std::fprintf(stderr, "skyhop_texpack: cannot decode %s\n", argv[1]);
        return 1;
    }
    const std::vector<uint8_t> rgba(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    std::string error;
    if (!engine::TextureFile::Write(argv[2], w, h, rgba, error)) {
        std::fprintf(stderr, "skyhop_texpack: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
