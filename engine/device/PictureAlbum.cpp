#include "engine/device/PictureAlbum.h"

#include <stb/stb_image_write.h>

#include <system_error>

#include "engine/core/Debug.h"
#include "engine/core/FileUtil.h"

namespace engine {

namespace {

// stb calls this with each piece of output; context is the std::string that EncodePNG passed in,
// and pieces are appended in the order they come.
void AppendBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

}  // namespace

std::string PictureAlbum::EncodePNG(int width, int height, const std::vector<uint8_t>& rgba) {
    // The signs are checked before the casts, since a negative int would become a huge size_t. A 2
    // x 3 picture needs exactly 24 bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4u)
        return {};
    std::string png;
    if (!stbi_write_png_to_func(AppendBytes, &png, width, height, 4, rgba.data(), width * 4))
        return {};
    return png;
}

std::string PictureAlbum::SafeName(std::string_view name, std::string_view fallback) {
    std::string out;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '-' || c == '_' || c == ' ';
        out.push_back(ok ? c : '_');
    }
    // Blanks at the ends make names that are hard to tell apart.
    while (!out.empty() && out.front() == ' ')
        out.erase(out.begin());
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out.empty() ? std::string(fallback) : out;
}

AlbumSaveResult PictureAlbum::Save(const std::filesystem::path& picturesFolder, std::string_view album,
                                   std::string_view fileName, int width, int height,
                                   const std::vector<uint8_t>& rgba) {
    AlbumSaveResult result;
    if (picturesFolder.empty()) {
        Debug::LogError("Album: no folder to save pictures in");
        return result;
    }
    const std::string png = EncodePNG(width, height, rgba);
    if (png.empty()) {
        Debug::LogError("Album: the picture ({} x {}) could not be encoded", width, height);
        return result;
    }
    const std::filesystem::path folder = picturesFolder / SafeName(album, "skyhop");
    const std::string base = SafeName(fileName, "picture");
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        Debug::LogError("Album: cannot create {} ({})", folder.string(), ec.message());
        return result;
    }
    // The whole picture goes to disk under a name of its own first; it only
    // gets its final name once it is complete.
    const std::filesystem::path temp = folder / ("." + base + ".png.part");
    std::string why;
    if (!FileUtil::WriteFileAtomic(temp, png, &why)) {
        Debug::LogError("Album: cannot write {} ({})", temp.string(), why);
        return result;
    }
    for (int n = 1; n < 10000; ++n) {
        const std::string name = n == 1 ? base + ".png" : base + " (" + std::to_string(n) + ").png";
        const std::filesystem::path target = folder / name;
        // A hard link fails when the name is taken, so nothing is ever replaced,
        // not even a file that appeared a moment ago.
        std::filesystem::create_hard_link(temp, target, ec);
        if (!ec) {
            std::filesystem::remove(temp, ec);
            result.success = true;
            result.path = target;
            return result;
        }
        if (ec == std::errc::file_exists)
            continue;
        // File systems without hard links: a name checked free just now.
        if (!std::filesystem::exists(target, ec)) {
            std::filesystem::rename(temp, target, ec);
            if (!ec) {
                result.success = true;
                result.path = target;
                return result;
            }
        }
        break;
    }
    Debug::LogError("Album: no free name for {} in {}", base, folder.string());
    std::filesystem::remove(temp, ec);
    return result;
}

}  // namespace engine
