#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace app {

struct Options {
    bool headless = false;
    // Headless: stop after this many frames; -1 runs until asked to quit.
    int64_t frames = -1;
    std::string scene;
    std::optional<uint32_t> seed;
    std::string dataDir;
    std::string assetsDir;
    // Headless: the last frame as a PNG (needs --frames).
    std::string screenshot;
    // The frame drawn headless (default 1080 × 1920), or the window's size
    // (default: as last left, else fitted to the display); 0 leaves the default.
    int width = 0;
    int height = 0;
    // Headless: play runs of the play scene with its automatic player and
    // report them (balancing, testing).
    bool autoplay = false;
    bool forcePerfect = false;
    int runs = 1;
    bool report = false;
    // A run still going after this many frames ends and counts as capped; 0: no cap.
    int64_t maxFrames = 0;
    // `skyhop save dump`: print the saves of the data folder and exit.
    bool saveDump = false;
    // `skyhop save export FILE` / `skyhop save import FILE`: the file.
    std::string saveExport;
    std::string saveImport;
    // `skyhop report FILE`: one file for a bug report.
    std::string reportFile;
    // `skyhop replay FILE`: play a run record back.
    std::string replayFile;
    // Autoplay: write each run as a record into this folder.
    std::string recordDir;
};

struct ParseResult {
    // -1: go on and run; otherwise exit with this code (help, version, errors).
    int exitCode = -1;
    Options options;
};

// A whole number written in digits alone, from `least` to `most`; nothing
// for an empty text, a sign, other characters or a value out of the range.
std::optional<int64_t> ParseWholeNumber(std::string_view text, int64_t least, int64_t most);

// Parses the command line. Errors are one line on standard error and exit code 2.
ParseResult ParseCommandLine(int argc, char** argv);

}  // namespace app
