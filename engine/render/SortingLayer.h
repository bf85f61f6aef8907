#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The named sorting layers, back to front. Renderers keep a layer by name;
// its value (the position in this list) is what the frame sorts by. The list
// starts as "Background", "Default", "Foreground", "Effect", "UI"; the game
// may set its own (it must contain "Default").
class SortingLayer {
public:
    static void SetLayers(std::vector<std::string> namesBackToFront);
    static const std::vector<std::string>& layers();
    // The layer's position, or Default's (logged once per name) for an unknown name.
    static int GetLayerValueFromName(std::string_view name);
    static bool Exists(std::string_view name);
    // Changes whenever the list does, so renderers know to look their layer up again.
    static int version();
    // Back to the starting list (tests).
    static void Reset();
};

}  // namespace engine
