#include "engine/render/ScreenCapture.h"

#include <stb/stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderPipeline.h"

namespace engine {

std::vector<uint8_t> ScreenCapture::ReadScreenPixels(int& width, int& height) {
    width = height = 0;
    const RectInt area = RenderPipeline::screenRectInFramebuffer();
    std::vector<uint8_t> bottomUp;
    if (!GraphicsDevice::ReadPixels(area, bottomUp))
        return {};
    // The framebuffer's rows start at the bottom; images start at the top.
    std::vector<uint8_t> out(bottomUp.size());
    const size_t row = static_cast<size_t>(area.width) * 4;
    for (int y = 0; y < area.height; ++y)
        std::memcpy(&out[static_cast<size_t>(y) * row],
                    &bottomUp[static_cast<size_t>(area.height - 1 - y) * row], row);
    // The screen is opaque whatever blending left in its alpha.
    for (size_t i = 3; i < out.size(); i += 4)
        out[i] = 255;
    width = area.width;
    height = area.height;
    return out;
}

namespace {

bool Fail(std::string* why, std::string reason) {
    if (why)
        *why = std::move(reason);
    else
        Debug::LogError("ScreenCapture: {}", reason);
    return false;
}

void Append(void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(context);
    const auto* from = static_cast<const uint8_t*>(data);
    bytes->insert(bytes->end(), from, from + size);
}

}  // namespace

bool ScreenCapture::WritePNG(const std::filesystem::path& file, int width, int height,
                             const std::vector<uint8_t>& rgba, std::string* why) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4)
        return Fail(why, "no pixels to write to \"" + file.string() + "\"");
    // Encoded in memory, then written and closed with every step checked: the
    // encoder's own file writing never looks at whether the bytes arrived, so
    // a full disk gave a cut-off picture and success.
    std::vector<uint8_t> png;
    if (!stbi_write_png_to_func(Append, &png, width, height, 4, rgba.data(), width * 4))
        return Fail(why, "cannot encode \"" + file.string() + "\"");
    // Written in place, not through a temporary file and a rename: the path
    // may be a device or a pipe that must not be replaced by a file.
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out)
        return Fail(why, "cannot write \"" + file.string() + "\" (" + std::strerror(errno) + ")");
    const bool written = std::fwrite(png.data(), 1, png.size(), out) == png.size() && std::fflush(out) == 0;
    const int error = errno;
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed)
        return Fail(
            why, "cannot write \"" + file.string() + "\" (" + std::strerror(written ? errno : error) + ")");
    return true;
}

bool ScreenCapture::CaptureScreenshot(const std::filesystem::path& file, std::string* why) {
    int w = 0, h = 0;
    auto pixels = ReadScreenPixels(w, h);
    if (pixels.empty())
        return Fail(why, "nothing to capture (no rendering device)");
    return WritePNG(file, w, h, pixels, why);
}

}  // namespace engine
