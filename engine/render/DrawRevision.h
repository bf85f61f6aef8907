#pragma once
#include <cstdint>

namespace engine {

// A stamp for what a draw reads besides its vertices (a material's
// parameters, a texture's pixels and sampling): a new one at every change,
// never the same for two objects, so a frame can tell that nothing it drew
// has changed even where an object went and another took its address.
uint64_t NextDrawRevision();

}  // namespace engine
