#pragma once

namespace content {

// The moving half of the render demo: a clip that hops and fades a box and
// raises an event half-way, a looping tween, two particle systems, a box
// cycling its skins and animations, pieces tumbling onto a floor, and the sea
// looping underneath. Built into the RenderDemo scene after its still sprites.
void BuildRenderDemoMotion();

}  // namespace content
