#pragma once
#include <filesystem>
#include <optional>
#include <vector>

namespace engine {

// Where the desktop window goes and how big it is: the first time, a portrait
// window that fits the display it opens on; after that, where the player left
// it, kept on a screen that is there now. Remembered in "window.json" in the
// data folder. Sizes are those of the drawing area, in screen points; the
// position is the window's outer top-left corner, its frame included, as
// window managers place a window asked for at a position.
class WindowPlacement {
public:
    // An area of the desktop: a display's usable bounds (without panels and docks).
    struct Area {
        int x = 0, y = 0, width = 0, height = 0;
        bool Contains(int px, int py) const {
            return px >= x && py >= y && px < x + width && py < y + height;
        }
    };

    int x = 0, y = 0, width = 0, height = 0;
    bool fullscreen = false;

    // The share of the usable height a first window takes.
    static constexpr float kFirstHeightShare = 0.9f;

    // A first window on `usable`: 9:16, as tall as kFirstHeightShare of the
    // area allows (narrower areas make it smaller), centred.
    static WindowPlacement First(const Area& usable);
    // A window of the given size centred on `usable`, shrunk (keeping its
    // shape) where it would not fit: a size asked for on the command line.
    static WindowPlacement Centred(const Area& usable, int width, int height);
    // The remembered window on the displays there are now: on the display
    // that holds its centre (or the first one), shrunk to fit it with its
    // shape kept, and moved so that all of it is on that display, its
    // `frameTop` points of title bar included.
    static WindowPlacement OnScreen(const WindowPlacement& saved, const std::vector<Area>& displays,
                                    int frameTop = 0);

    // The remembered placement; nullopt when there is none or the file is
    // damaged (which is logged and moved aside as ".bad").
    static std::optional<WindowPlacement> Load(const std::filesystem::path& dataDir);
    // Writes it crash-safely; false (logged) when it cannot.
    static bool Save(const std::filesystem::path& dataDir, const WindowPlacement& placement);
    static std::filesystem::path FilePath(const std::filesystem::path& dataDir);

    bool operator==(const WindowPlacement&) const = default;
};

}  // namespace engine
