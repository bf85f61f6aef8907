#pragma once

namespace engine {
class Transform;
}  // namespace engine

class UI_InGame;

namespace content::play {

// The name of the display's object under the play scene's canvas.
inline constexpr const char* kInGameDisplayName = "UI_InGame";

// Lays the in-game display out over the whole of `canvas` (a 1080 × 1920
// interface): gold top left with the piece mark under it, the pause button
// top right, the score in the middle of the top with the bonus bubble beside
// it, the payout bubble below, the release cover over everything while
// paused, and the three testing buttons along the bottom. Every button is
// bound to its handler; the handlers' m_cb… fields are left for the run
// controller. Returns the display, not yet set up.
UI_InGame* BuildInGameDisplay(engine::Transform* canvas);

// "[UI]/[Prefab]/Popup_Continue": the continue offer.
void RegisterContinuePopup();
// The continue offer, "[UI]/[Prefab]/Popup_Continue".
void RegisterPlayDisplay();

}  // namespace content::play
