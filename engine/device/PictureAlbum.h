#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What saving a picture to an album reports: whether it worked and the file written.
struct AlbumSaveResult {
    bool success = false;
    std::filesystem::path path;
};

// Saves pictures as PNG files into an album: a folder named after the album
// under a pictures folder. A file is written under a temporary name, flushed
// and then linked into place, so a crash never leaves half a picture and an
// existing file is never replaced: "name.png" is taken, then "name (2).png"…
class PictureAlbum {
public:
    // PNG bytes of RGBA rows, top row first; empty when the size is wrong.
    static std::string EncodePNG(int width, int height, const std::vector<uint8_t>& rgba);
    // Writes the picture into <picturesFolder>/<album>/<fileName>.png (numbered
    // when taken). Album and file names keep letters, digits, '-', '_' and
    // spaces; anything else becomes '_', so no name can leave the folder.
    static AlbumSaveResult Save(const std::filesystem::path& picturesFolder, std::string_view album,
                                std::string_view fileName, int width, int height,
                                const std::vector<uint8_t>& rgba);
    // A name safe as one path component; `fallback` when nothing is left.
    static std::string SafeName(std::string_view name, std::string_view fallback);
};

}  // namespace engine
