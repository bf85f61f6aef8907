#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine {

// Copies of what was drawn: the screen's pixels as they are now in the
// framebuffer (call after the frame rendered, before it is presented).
class ScreenCapture {
public:
    // RGBA rows of the screen, top row first; empty without a graphics device.
    static std::vector<uint8_t> ReadScreenPixels(int& width, int& height);
    // Writes them as a PNG; false (logged) without a device or when the file cannot be written.
    static bool CaptureScreenshot(const std::filesystem::path& file);
    // RGBA rows, top row first, to a PNG.
    static bool WritePNG(const std::filesystem::path& file, int width, int height,
                         const std::vector<uint8_t>& rgba);
};

}  // namespace engine
