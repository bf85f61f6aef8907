#pragma once
#include <array>
#include <string_view>

namespace engine {
class Button;
class GameObject;
class Transform;
}  // namespace engine

namespace content::gallery {

inline constexpr std::string_view kGalleryPath = "[UI]/[Prefab]/UI_Gallery";
inline constexpr std::string_view kAtlas = "Atlas_Gallery";

// One frame shape of the cards: the picture area in interface units and its
// grid of covers. The drawings (assets/art/scripts/puzzle.py) use the same
// numbers: every cover is a sprite centred on its cell, one pixel a unit.
struct FrameShape {
    std::string_view name;
    std::string_view tag;  // sprite names: cover_<tag>_<slot>, line_<tag>
    int cols, rows;
    float width, height;
};
inline constexpr std::array<FrameShape, 3> kFrames = {{
    {"Frame_6", "6", 3, 2, 660.f, 440.f},
    {"Frame_9", "9", 3, 3, 600.f, 600.f},
    {"Frame_12", "12", 3, 4, 555.f, 740.f},
}};
// Where the current card stands: this far above the screen's middle.
inline constexpr float kCarouselY = 60.f;
// The mount shows this far around the picture.
inline constexpr float kMountBorder = 24.f;

// "[UI]/[Prefab]/UI_Gallery": the gallery screen, ready for the main scene to
// place under its canvas (hidden until the flow enters the gallery).
void RegisterGalleryScreen();
// "[UI]/[Prefab]/Popup_PieceAds" and "[UI]/[Prefab]/Popup_UsePiece".
void RegisterPiecePopups();

}  // namespace content::gallery
