#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// Copies of what was drawn: the screen's pixels as they are now in the
// framebuffer (call after the frame rendered, before it is presented).
class ScreenCapture {
public:
    // RGBA rows of the screen, top row first; empty without a graphics device.
    static std::vector<uint8_t> ReadScreenPixels(int& width, int& height);
    // Writes them as a PNG; false without a device or when the file cannot be
    // written in full. The reason goes into `why` when given, else to the log.
    static bool CaptureScreenshot(const std::filesystem::path& file, std::string* why = nullptr);
    // RGBA rows, top row first, to a PNG; failures as above.
    static bool WritePNG(const std::filesystem::path& file, int width, int height,
                         const std::vector<uint8_t>& rgba, std::string* why = nullptr);
};

}  // namespace engine
