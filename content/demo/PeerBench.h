#pragma once

namespace content {

// "PeerBench": the scene of the peer benchmark (bench/peer): 2,000 sprites
// from the effect atlas drifting and bouncing over a 1080 × 1920 view, the
// same scene the benchmark's small project draws in the other engine.
void RegisterPeerBench();

}  // namespace content
