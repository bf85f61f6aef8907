#pragma once
#include <string>
#include <variant>

namespace engine {

// The optional argument of an operation called by name (clip events,
// frame-animation events): nothing, a text, a float or an integer.
using MessageArg = std::variant<std::monostate, std::string, float, int>;

}  // namespace engine
