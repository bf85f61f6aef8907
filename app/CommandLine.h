#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
    bool headless = false;
    // Headless: stop after this many frames; -1 runs until asked to quit.
    int64_t frames = -1;
    std::string scene;
    std::optional<uint32_t> seed;
    std::string dataDir;
    std::string assetsDir;
};

struct ParseResult {
    // -1: go on and run; otherwise exit with this code (help, version, errors).
    int exitCode = -1;
    Options options;
};

// Parses the command line. Errors are one line on standard error and exit code 2.
ParseResult ParseCommandLine(int argc, char** argv);

}  // namespace app
