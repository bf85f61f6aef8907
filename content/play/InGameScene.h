#pragma once

namespace content::play {

// The play scene's world geometry. World units are a hundred pixels; the play
// camera shows 26 units of height (about 14.6 across on a 9:16 screen).
//
// A floor is one box high: 1.6, the height of a box's body. A box's object
// sits at the top of its body, so a box of floor n stands at n × 1.6 and the
// character standing on it is placed exactly there.
inline constexpr float kFloorHeight = 1.6f;
// Boxes start just outside the screen's side (half a screen plus half a box),
// so each one slides into view rather than appearing; at the slowest speed a
// box takes about a second to reach the character.
inline constexpr float kBoxSpawnX = 8.5f;
// The camera looks 4 units above the floor the character stands on, which
// keeps the character in the lower third with room above for incoming boxes.
inline constexpr float kCameraLift = 4.f;

// A box: 2.36 wide. Its top collider is the upper 0.3 of the box across its
// whole width; it is hit when the character comes down on the box. The side
// colliders are 0.3 wide strips on either edge from the bottom of the box up
// to the top collider; they meet the character when a box slides into it.
// 0.3 is more than a box moves in a fixed step at its fastest (0.22), so no
// box slips through the character between two steps.
inline constexpr float kBoxWidth = 2.36f;
inline constexpr float kBoxTopDepth = 0.3f;
inline constexpr float kBoxSideWidth = 0.3f;

// The character's collision box, 0.9 × 0.9 with its bottom 0.15 above the
// feet (after the character's 0.8 scale): standing, its top is 0.25 below the
// next box's top collider, so a box arriving at a standing character always
// meets a side. Its 0.9 height plus the top collider's 0.3 is more than the
// character falls in a fixed step (0.59 at the end of a jump), so a landing
// is never missed.
inline constexpr float kUnitColSize = 0.9f;
inline constexpr float kUnitColBottom = 0.15f;

void RegisterUnitPrefabs();
// "InGame": the play scene.
void RegisterInGameScene();

}  // namespace content::play
