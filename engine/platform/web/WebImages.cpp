#include "engine/platform/web/WebImages.h"

#include <emscripten.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/ResourcePacks.h"
#include "engine/render/TextureLoader.h"

namespace engine {

namespace {

// The page decodes every WebP of a package as it arrives (skyhop_web.js,
// createImageBitmap, off the page's thread); these hand a decoded picture to
// WebGL, which takes it as it is, without the pixels passing through the
// game's memory. Each answers 1 (done; the texture's name for an upload), 0
// (no such picture) or -1 (the page is still decoding it).
// clang-format off: these bodies are JavaScript.
EM_JS(int, web_image_upload, (const char* file, int width, int height, int bilinear, int repeat), {
    return Module.skyhopImageTexture
               ? Module.skyhopImageTexture(UTF8ToString(file), width, height, bilinear, repeat)
               : 0;
});
// How far a package has come (0 to 1, negative when it failed), and the
// page's figure of a scene's wait.
EM_JS(double, web_package_progress, (const char* name),
      { return Module.skyhopPackageProgress ? Module.skyhopPackageProgress(UTF8ToString(name)) : 1; });
EM_JS(void, web_package_request, (const char* name), {
    if (Module.skyhopRequestPackage)
        Module.skyhopRequestPackage(UTF8ToString(name));
});
EM_JS(void, web_show_progress, (double share), {
    if (Module.skyhopShowProgress)
        Module.skyhopShowProgress(share < 0 ? null : share);
});
EM_JS(int, web_image_pixels, (const char* file, int width, int height, uint8_t* rgba), {
    return Module.skyhopImagePixels ? Module.skyhopImagePixels(UTF8ToString(file), width, height, rgba) : 0;
});
// clang-format on

TextureLoader::PlatformResult Answer(int answer, const std::filesystem::path& file) {
    if (answer < 0)
        return TextureLoader::PlatformResult::NotYet;
    if (answer == 0) {
        Debug::LogError("Texture: the page has no picture \"{}\"", file.string());
        return TextureLoader::PlatformResult::Failed;
    }
    return TextureLoader::PlatformResult::Ready;
}

}  // namespace

void InstallWebImages() {
    TextureLoader::PlatformImages images;
    images.upload = [](const std::filesystem::path& file, int width, int height, bool bilinear, bool repeat,
                       uint32_t& handle) {
        const int answer = web_image_upload(file.string().c_str(), width, height, bilinear, repeat);
        handle = answer > 0 ? static_cast<uint32_t>(answer) : 0;
        return Answer(answer, file);
    };
    images.pixels = [](const std::filesystem::path& file, int width, int height, std::vector<uint8_t>& rgba) {
        rgba.assign(static_cast<size_t>(width) * height * 4, 0);
        const TextureLoader::PlatformResult result =
            Answer(web_image_pixels(file.string().c_str(), width, height, rgba.data()), file);
        if (result != TextureLoader::PlatformResult::Ready)
            rgba.clear();
        return result;
    };
    TextureLoader::SetPlatformImages(std::move(images));

    ResourcePacks::Source packs;
    packs.progress = [](std::string_view part) {
        return static_cast<float>(web_package_progress(std::string(part).c_str()));
    };
    packs.show = [](float share) { web_show_progress(share); };
    packs.request = [](std::string_view part) { web_package_request(std::string(part).c_str()); };
    ResourcePacks::SetSource(std::move(packs));
}

}  // namespace engine
