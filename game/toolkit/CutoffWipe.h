#pragma once
#include <functional>

#include "engine/core/Routine.h"

// The wipe both mask kinds play: the cut-off goes from start to end in a
// straight line over `seconds` of game time (a wipe of no length jumps to its
// end), handed to `apply` once a frame, the last value included.
engine::Routine CutoffWipe(float start, float end, float seconds, std::function<void(float)> apply);
