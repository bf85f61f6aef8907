#include "engine/render/ScreenCapture.h"

#include <stb/stb_image_write.h>

#include <cstring>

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

bool ScreenCapture::WritePNG(const std::filesystem::path& file, int width, int height,
                             const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4)
        return false;
    if (!stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(), width * 4)) {
        Debug::LogError("ScreenCapture: cannot write \"{}\"", file.string());
        return false;
    }
    return true;
}

bool ScreenCapture::CaptureScreenshot(const std::filesystem::path& file) {
    int w = 0, h = 0;
    auto pixels = ReadScreenPixels(w, h);
    if (pixels.empty()) {
        Debug::LogError("ScreenCapture: nothing to capture (no rendering device)");
        return false;
    }
    return WritePNG(file, w, h, pixels);
}

}  // namespace engine
