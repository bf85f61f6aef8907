/*
 * Turns the program's arguments into an Options and an exit code. CLI11 writes flags and plain
 * text options straight into the result, while the numbers and the size wait in local strings
 * until the parse is over. Then the numbers are converted, and the combinations of options, the
 * empty values, the size and the needs of --screenshot and --frames are checked in turn. Each
 * check runs only while exitCode is still -1, so the first error sets the code and is the only one
 * printed.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

namespace app {

namespace {

// "WIDTHxHEIGHT" (or X), each a whole number of at most five digits.
std::optional<std::pair<int, int>> ParseSize(std::string_view text) {
    // Takes the leading digits off text, so the second call goes on where the first one stopped.
    // from_chars accepts a minus sign for an int, so a sign is refused here. text[0] is read only
    // once digits is known not to be 0, which means text is not empty.
    const auto number = [&text]() -> std::optional<int> {
        int value = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        const size_t digits = static_cast<size_t>(end - text.data());
        if (ec != std::errc() || digits == 0 || digits > 5 || text[0] == '-' || text[0] == '+')
            return std::nullopt;
        text.remove_prefix(digits);
        return value;
    };
    // "1080x1920" gives 1080 and leaves "x1920"; past the x, 1920 is read and nothing is left.
    // "1080x1920px" leaves "px" and is refused.
    const std::optional<int> w = number();
    if (!w || text.empty() || (text[0] != 'x' && text[0] != 'X'))
        return std::nullopt;
    text.remove_prefix(1);
    const std::optional<int> h = number();
    if (!h || !text.empty())
        return std::nullopt;
    return std::pair{*w, *h};
}

}  // namespace

std::optional<int64_t> ParseWholeNumber(std::string_view text, int64_t least, int64_t most) {
    // Digits only: no sign, no spaces, nothing after; from_chars refuses what does not fit.
    if (text.empty() || text[0] < '0' || text[0] > '9')
        return std::nullopt;
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Reading must reach the end of the text: "12a" stops at the a and is refused, while "007"
    // gives 7. Both bounds are themselves allowed.
    if (ec != std::errc() || end != text.data() + text.size() || value < least || value > most)
        return std::nullopt;
    return value;
}

ParseResult ParseCommandLine(int argc, char** argv) {
    ParseResult result;
    // CLI11 keeps references to these fields and to the local strings below and writes them during
    // the parse, so they must all outlive that call.
    Options& o = result.options;
    CLI::App cli{"Skyhop: hop from box to box and build the tallest stack.", "skyhop"};
    cli.set_version_flag("--version", std::string("skyhop ") + SKYHOP_VERSION);
    cli.add_flag("--headless", o.headless, "Run without a window (virtual clock, no sound device)");
    // The numbers are read as text and checked here, so that an empty value or
    // one too large is refused rather than read as 0 or cut down to what fits.
    std::string frames, seed, runs, maxFrames;
    cli.add_option("--frames", frames, "Headless: stop after N frames")->type_name("UINT");
    cli.add_option("--scene", o.scene, "Start in this scene instead of the start scene");
    cli.add_option("--seed", seed, "Seed of the random generator, to replay a run exactly")
        ->type_name("UINT");
    cli.add_option("--data-dir", o.dataDir, "Folder for saves, preferences and the log");
    cli.add_option("--assets", o.assetsDir,
                   "Folder of the built resources (default: assets next to the program)");
    cli.add_option("--screenshot", o.screenshot,
                   "Headless: draw the frames offscreen and save the last one as a PNG");
    std::string size;
    cli.add_option(
        "--size", size,
        "WxH: the headless frame (default 1080x1920) or the window (default: as last left, else fitted "
        "to the display)");
    cli.add_flag("--autoplay", o.autoplay, "Headless: play runs of the play scene with the automatic player");
    cli.add_flag("--force-perfect", o.forcePerfect, "Autoplay: every landing counts as perfect");
    cli.add_option("--runs", runs, "Autoplay: the number of runs (default 1)")->type_name("UINT");
    cli.add_flag("--report", o.report, "Autoplay: print one JSON line per run before the summary");
    cli.add_option("--max-frames", maxFrames, "Autoplay: end a run still going after F frames")
        ->type_name("UINT");
    cli.add_option("--record", o.recordDir, "Autoplay: write each run as a record into DIR");
    CLI::App* replay = cli.add_subcommand(
        "replay",
        "Play a run record back: its report line headless, drawn with --frames/--screenshot, "
        "else in the window");
    replay->add_option("FILE", o.replayFile, "The run record")->required();
    // The game's own options (--headless, --frames, ...) may follow the file.
    replay->fallthrough();
    CLI::App* report = cli.add_subcommand(
        "report",
        "Write one file for a bug report: the log, the last run records, the save dump and the version");
    report->add_option("FILE", o.reportFile, "The file to write")->required();
    // Only replay falls through to the main options, so report and the save commands each register
    // a --data-dir of their own to take it after their name. All of them write the same o.dataDir.
    report->add_option("--data-dir", o.dataDir, "The data folder to report on (default: the player's)");
    // Support and debugging: reads a player's data folder and changes nothing.
    CLI::App* save =
        cli.add_subcommand("save", "Look into the player's saves, or carry them to another machine");
    save->require_subcommand(1);
    CLI::App* dump = save->add_subcommand(
        "dump", "Print each save file's contents and the preference values; writes nothing");
    dump->add_option("--data-dir", o.dataDir, "The data folder to read (default: the player's)");
    // dump takes no file whose presence could mark the command, so a callback, run by CLI11 during
    // the parse, sets a flag instead.
    dump->callback([&o] { o.saveDump = true; });
    CLI::App* exportSave = save->add_subcommand(
        "export", "Write the preferences and every save collection into one file, to take elsewhere");
    exportSave->add_option("FILE", o.saveExport, "The file to write")->required();
    exportSave->add_option("--data-dir", o.dataDir, "The data folder to read (default: the player's)");
    CLI::App* importSave = save->add_subcommand(
        "import",
        "Replace the data folder's progress with an exported file's (the old files kept in backup/)");
    importSave->add_option("FILE", o.saveImport, "The exported file")->required();
    importSave->add_option("--data-dir", o.dataDir, "The data folder to replace (default: the player's)");
    // CLI11 reports help and version by throwing too. Their types derive from ParseError, so they
    // have to be caught before it, or --help would end as an error with code 2.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << cli.help();
        result.exitCode = 0;
    } catch (const CLI::CallForVersion&) {
        std::cout << cli.version() << "\n";
        result.exitCode = 0;
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "skyhop: %s (see --help)\n", e.what());
        result.exitCode = 2;
    }
    struct Number {
        const char* name;
        const std::string& text;
        int64_t least, most;
        const char* what;
    };
    constexpr int64_t kMost = std::numeric_limits<int64_t>::max();
    // The order matters: values[0] to values[3] below are read by these positions, so moving a row
    // means changing those reads with it.
    const Number numbers[] = {
        {"--frames", frames, 0, kMost, "a frame count"},
        {"--seed", seed, 0, std::numeric_limits<uint32_t>::max(), "a seed"},
        {"--runs", runs, 1, 1000000, "a number of runs"},
        {"--max-frames", maxFrames, 0, kMost, "a frame cap"},
    };
    std::optional<int64_t> values[std::size(numbers)];
    for (size_t i = 0; i < std::size(numbers) && result.exitCode < 0; ++i) {
        const Number& n = numbers[i];
        // count tells an option that was not given, which keeps its default, from one given an
        // empty value, which goes on and is refused.
        if (!cli.count(n.name))
            continue;
        values[i] = ParseWholeNumber(n.text, n.least, n.most);
        if (!values[i]) {
            std::fprintf(stderr, "skyhop: %s: \"%s\" is not %s from %lld to %lld (see --help)\n", n.name,
                         n.text.c_str(), n.what, static_cast<long long>(n.least),
                         static_cast<long long>(n.most));
            result.exitCode = 2;
        }
    }
    if (values[0])
        o.frames = *values[0];
    // The seed's range ends at the largest uint32_t, so the cast loses nothing; the cap of 1000000
    // does the same for runs.
    if (values[1])
        o.seed = static_cast<uint32_t>(*values[1]);
    if (values[2])
        o.runs = static_cast<int>(*values[2]);
    if (values[3])
        o.maxFrames = *values[3];
    if (result.exitCode < 0) {
        const char* wrong = nullptr;
        // The first rule broken gives the message, so "--record DIR --runs 3" without --autoplay
        // complains of --record. count is used where a given value can equal the default: "--runs
        // 1" without --autoplay is refused although o.runs would be 1 either way.
        if (o.autoplay && !o.headless)
            wrong = "--autoplay needs --headless";
        else if (o.autoplay && !o.scene.empty() && o.scene != "InGame")
            wrong = "--autoplay plays the scene InGame";
        else if (o.autoplay && (!o.screenshot.empty() || cli.count("--frames")))
            wrong = "--autoplay counts its own frames; use --max-frames";
        else if (!o.autoplay && cli.count("--record"))
            wrong = "--record needs --autoplay";
        else if (!o.replayFile.empty() && (o.autoplay || !o.scene.empty()))
            wrong = "replay plays its record's run; --autoplay and --scene do not go with it";
        else if (!o.autoplay &&
                 (o.forcePerfect || o.report || cli.count("--runs") || cli.count("--max-frames")))
            wrong = "--force-perfect, --runs, --report and --max-frames need --autoplay";
        if (wrong) {
            std::fprintf(stderr, "skyhop: %s (see --help)\n", wrong);
            result.exitCode = 2;
        }
    }
    // An empty value would quietly mean the default (for --data-dir, the
    // player's real folder), which is not what was asked for.
    struct Named {
        // The command that owns the option: several have a --data-dir, and count must be asked of
        // the one that took it.
        const CLI::App* app;
        const char* name;
        const std::string& value;
    };
    // The number options are not listed because ParseWholeNumber already refuses an empty text;
    // replay's FILE has its own check below.
    const Named texts[] = {{&cli, "--size", size},
                           {&cli, "--assets", o.assetsDir},
                           {&cli, "--scene", o.scene},
                           {&cli, "--data-dir", o.dataDir},
                           {&cli, "--screenshot", o.screenshot},
                           {&cli, "--record", o.recordDir},
                           {dump, "--data-dir", o.dataDir},
                           {exportSave, "--data-dir", o.dataDir},
                           {importSave, "--data-dir", o.dataDir},
                           {exportSave, "FILE", o.saveExport},
                           {importSave, "FILE", o.saveImport},
                           {report, "--data-dir", o.dataDir},
                           {report, "FILE", o.reportFile}};
    for (const Named& t : texts) {
        if (result.exitCode < 0 && t.app->count(t.name) > 0 && t.value.empty()) {
            std::fprintf(stderr, "skyhop: %s: the value is empty (see --help)\n", t.name);
            result.exitCode = 2;
        }
    }
    if (result.exitCode < 0 && !size.empty()) {
        // A size that cannot be read becomes 0 by 0 and so fails the same range test as "0x5" or
        // "9000x100", with one message for them all.
        const auto [w, h] = ParseSize(size).value_or(std::pair{0, 0});
        if (w > 0 && h > 0 && w <= 8192 && h <= 8192) {
            o.width = w;
            o.height = h;
        } else {
            std::fprintf(stderr,
                         "skyhop: --size: \"%s\" is not WIDTHxHEIGHT from 1x1 to 8192x8192 (see --help)\n",
                         size.c_str());
            result.exitCode = 2;
        }
    }
    // required() asks only that FILE is given, so an empty one gets this far. Prepare knows a
    // replay by its replayFile not being empty and would miss this one.
    if (result.exitCode < 0 && replay->parsed() && o.replayFile.empty()) {
        std::fprintf(stderr, "skyhop: replay: the file name is empty (see --help)\n");
        result.exitCode = 2;
    }
    // A replay may go without --frames. Otherwise frames must have been set, and -1 means it was
    // not; "--frames 0" counts as set.
    if (result.exitCode < 0 && !o.screenshot.empty() &&
        (!o.headless || (o.frames < 0 && o.replayFile.empty()))) {
        std::fprintf(stderr, "skyhop: --screenshot needs --headless and --frames (see --help)\n");
        result.exitCode = 2;
    }
    // Given values start at 0 and the default is -1, so frames is 0 or more only when --frames was
    // given.
    if (result.exitCode < 0 && o.frames >= 0 && !o.headless) {
        std::fprintf(stderr, "skyhop: --frames needs --headless (see --help)\n");
        result.exitCode = 2;
    }
    return result;
}

}  // namespace app
