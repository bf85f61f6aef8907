/*
 * Computes a window rectangle that fits the displays, and keeps the last one as a small JSON file.
 * A stored placement is checked when loaded, but only for form and range; whether it still fits a
 * display is decided separately by OnScreen, which falls back to the first-time layout if the size
 * is unusable. Both the first-time and the centred layouts end in the same shrinking step, which
 * preserves the shape apart from rounding.
 */
#include "engine/device/WindowPlacement.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/FileUtil.h"

namespace engine {

namespace {

// The game is drawn for a phone held upright.
constexpr int kAspectW = 9;
constexpr int kAspectH = 16;
// Smaller than this and nothing can be played; the window's own minimum.
constexpr int kMinWidth = 180;
// 180 x 320 is itself 9:16, so raising both sides to the minimum keeps the shape.
constexpr int kMinHeight = 320;
// A file of a few numbers; anything much larger is not ours.
constexpr size_t kReadLimit = 4096;

// The largest size of the shape of width × height that fits in maxW × maxH.
void ShrinkToFit(int& width, int& height, int maxW, int maxH) {
    // Sizes must be positive, as they are divisors. For 900 x 1600 in 1920 x 1000 the smaller
    // scale is 0.625, giving 562 x 1000; rounding down keeps the result inside.
    if (width <= maxW && height <= maxH)
        return;
    const double scale = std::min(static_cast<double>(maxW) / width, static_cast<double>(maxH) / height);
    width = std::max(1, static_cast<int>(std::floor(width * scale)));
    height = std::max(1, static_cast<int>(std::floor(height * scale)));
}

}  // namespace

WindowPlacement WindowPlacement::First(const Area& usable) {
    int height = static_cast<int>(std::floor(usable.height * kFirstHeightShare));
    // Multiplying first matters in integers, as 9 / 16 alone is 0. A usable area of 1920 x 1005
    // gives height 904 and width 508.
    int width = height * kAspectW / kAspectH;
    // A display wider than tall but narrow (or a very tall one) limits by width.
    const int maxWidth = static_cast<int>(std::floor(usable.width * kFirstHeightShare));
    if (width > maxWidth) {
        width = maxWidth;
        height = width * kAspectH / kAspectW;
    }
    // Centred shrinks again, so on an area below the minimum the window ends up smaller than the
    // minimum.
    return Centred(usable, std::max(width, kMinWidth), std::max(height, kMinHeight));
}

WindowPlacement WindowPlacement::Centred(const Area& usable, int width, int height) {
    WindowPlacement p;
    p.width = std::max(width, 1);
    p.height = std::max(height, 1);
    // An area without a size is skipped here, since fitting to it would squeeze the window to one
    // point.
    if (usable.width > 0 && usable.height > 0)
        ShrinkToFit(p.width, p.height, usable.width, usable.height);
    p.x = usable.x + (usable.width - p.width) / 2;
    p.y = usable.y + (usable.height - p.height) / 2;
    return p;
}

WindowPlacement WindowPlacement::OnScreen(const WindowPlacement& saved, const std::vector<Area>& displays,
                                          int frameTop) {
    if (displays.empty())
        return saved;
    const int cx = saved.x + saved.width / 2;
    const int cy = saved.y + saved.height / 2;
    const auto home = std::find_if(displays.begin(), displays.end(),
                                   [cx, cy](const Area& a) { return a.Contains(cx, cy); });
    const Area& area = home != displays.end() ? *home : displays.front();
    if (saved.width <= 0 || saved.height <= 0)
        return First(area);
    WindowPlacement p = saved;
    // The title bar may claim at most a quarter of the height: 400 on a display 1000 high becomes
    // 250.
    frameTop = std::clamp(frameTop, 0, area.height / 4);
    ShrinkToFit(p.width, p.height, area.width, area.height - frameTop);
    // Shrinking comes first so that the upper bounds are not below the lower ones, which
    // std::clamp requires. With a display 1000 high at y 0, a 30 point title bar and a window 600
    // high, y stays within 0 to 370.
    p.x = std::clamp(p.x, area.x, area.x + area.width - p.width);
    p.y = std::clamp(p.y, area.y, area.y + area.height - frameTop - p.height);
    return p;
}

std::filesystem::path WindowPlacement::FilePath(const std::filesystem::path& dataDir) {
    return dataDir / "window.json";
}

std::optional<WindowPlacement> WindowPlacement::Load(const std::filesystem::path& dataDir) {
    const std::filesystem::path file = FilePath(dataDir);
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        return std::nullopt;
    std::string why;
    const std::optional<std::string> text = FileUtil::ReadFile(file, kReadLimit, &why);
    // With exceptions off, bad text gives a discarded value, and unreadable text leaves null;
    // neither is an object, so both fail the check below.
    nlohmann::json j = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    const auto number = [&j](const char* key, int& out) {
        const auto it = j.find(key);
        if (it == j.end() || !it->is_number_integer())
            return false;
        // The range is tested before narrowing to int. It also keeps later sums small: x + width /
        // 2 is at most 1500000.
        const auto v = it->get<long long>();
        if (v < -1000000 || v > 1000000)
            return false;
        out = static_cast<int>(v);
        return true;
    };
    WindowPlacement p;
    const bool ok = j.is_object() && number("x", p.x) && number("y", p.y) && number("width", p.width) &&
                    number("height", p.height) && j.contains("fullscreen") && j["fullscreen"].is_boolean() &&
                    p.width > 0 && p.height > 0;
    if (!ok) {
        Debug::LogWarning("the window's placement in {} is unreadable ({}); the window opens as new",
                          file.string(), text ? "not a placement" : why);
        FileUtil::MoveAside(file, ".bad");
        return std::nullopt;
    }
    p.fullscreen = j["fullscreen"].get<bool>();
    // Each side is raised on its own, so 100 x 500 becomes 180 x 500.
    p.width = std::max(p.width, kMinWidth);
    p.height = std::max(p.height, kMinHeight);
    return p;
}

bool WindowPlacement::Save(const std::filesystem::path& dataDir, const WindowPlacement& p) {
    // Load demands these same five keys and types, so a change here must be matched there or saved
    // files will be rejected.
    const nlohmann::json j = {
        {"x", p.x}, {"y", p.y}, {"width", p.width}, {"height", p.height}, {"fullscreen", p.fullscreen}};
    std::string why;
    if (FileUtil::WriteFileAtomic(FilePath(dataDir), j.dump(), &why))
        return true;
    Debug::LogWarning("the window's placement is not remembered: {}", why);
    return false;
}

}  // namespace engine
