#pragma once

namespace content {

// The interface half of the render demo: a canvas on the main camera with a
// top bar (sliced panel, coin counter, pause icon), a gauge filled to 60 %, a
// radial timer, a button, a faded panel, a picture seen through a round mask,
// a scroll view part-way down its rows, and one line of text in each of the
// five languages. Built into the RenderDemo scene after its world.
void BuildRenderDemoInterface();

}  // namespace content
