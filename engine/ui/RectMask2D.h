#pragma once
#include "engine/core/Behaviour.h"

namespace engine {

// Clips the elements below it to its rectangle on screen (a scissor, cheaper
// than a stencil mask, and for axis-aligned rectangles only): a scroll view's
// viewport. Touches outside it do not reach what it clips.
class RectMask2D : public Behaviour {};

}  // namespace engine
