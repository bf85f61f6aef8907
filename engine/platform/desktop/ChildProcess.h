#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

// Programs the desktop starts for the game: found on PATH and started
// directly, never through a shell, so an argument is always one argument
// whatever it holds.
class ChildProcess {
public:
    // Starts `program args…` without waiting for it; it is reaped in the
    // background so that it never lingers as a zombie. 0 when it started,
    // else the system's error number.
    static int Start(const std::string& program, const std::vector<std::string>& args);
    // Runs `program args…` to its end and returns its standard output, at
    // most `limit` bytes (its standard error goes nowhere). Empty when it
    // cannot start or does not exit with 0.
    static std::string Output(const std::string& program, const std::vector<std::string>& args,
                              std::size_t limit = 4096);
};

}  // namespace engine
