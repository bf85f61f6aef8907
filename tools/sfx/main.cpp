// skyhop_sfx: renders one sound recipe into a clip, or reports the loudness of built clips.
//
//   skyhop_sfx RECIPE.json -o OUT.wav|OUT.ogg
//   skyhop_sfx --report DIR [--markdown]
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "Audio.h"
#include "Synth.h"

namespace fs = std::filesystem;

namespace {

// A fixed stream serial per clip name keeps the Ogg bytes the same from build to build.
int SerialFor(const std::string& name) {
    // This is 32-bit FNV-1a, starting from its standard offset basis. An empty name skips the loop
    // and yields 18652613, the basis with its top bit cleared.
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        // The order matters: XOR first, then multiply. Unsigned arithmetic wraps modulo 2^32, and
        // reading bytes as unsigned char keeps those above 127 from being sign-extended into the
        // hash.
        h = (h ^ c) * 16777619u;
    }
    // Clearing the top bit keeps the value within a non-negative int.
    return static_cast<int>(h & 0x7fffffff);
}

// Renders first and picks the encoder from the output's extension afterwards, compared
// case-sensitively, so ".WAV" is refused. Returns 0 once the clip is written and 1 on the failures
// handled here.
int Build(const fs::path& recipe, const fs::path& out) {
    sfx::Rendered r;
    try {
        r = sfx::RenderFile(recipe);
    } catch (const sfx::RecipeError& e) {
        std::cerr << "skyhop_sfx: " << e.what() << "\n";
        return 1;
    }
    const std::string ext = out.extension().string();
    std::vector<std::uint8_t> bytes;
    if (ext == ".wav") {
        bytes = sfx::EncodeWav(r.buffer);
    } else if (ext == ".ogg") {
        // Vorbis rounds the waveform differently from the source, so the decoded peaks can
        // rise above the rendered ones; decode, and turn the clip down until they sit under
        // the ceiling. Each pass is deterministic, so the result still is.
        const double ceiling = sfx::FromDb(-1.0);
        // At most five encodes, attempts 0 to 4; the fifth is kept whatever its peak. Every
        // scaling is followed by another encode, so on leaving the loop `bytes` always matches the
        // current `r.buffer`.
        for (int attempt = 0;; ++attempt) {
            bytes = sfx::EncodeOgg(r.buffer, r.oggQuality, SerialFor(out.stem().string()));
            if (bytes.empty()) {
                std::cerr << "skyhop_sfx: the Vorbis encoder refused " << out << "\n";
                return 1;
            }
            // DecodeOgg reads from a path, so each attempt goes through a temporary file beside
            // the output: "jump.ogg" gives "jump.ogg.probe.ogg".
            const fs::path probe = out.string() + ".probe.ogg";
            if (!sfx::WriteFile(probe, bytes)) {
                std::cerr << "skyhop_sfx: cannot write " << probe << "\n";
                return 1;
            }
            const auto decoded = sfx::DecodeOgg(probe);
            std::error_code ec;
            // With an error code, a failed delete does not throw and the build carries on.
            fs::remove(probe, ec);
            const double peak = decoded ? sfx::Measure(*decoded).peak : 0.0;
            if (!decoded || peak <= ceiling || attempt == 4) {
                break;
            }
            // Here peak is above the ceiling, so the division is sound and the scale is below
            // 0.99. With a ceiling of 0.891 and a peak of 0.95 it is about 0.929; the extra 1%
            // leaves room for the next encode to round differently.
            const double scale = ceiling / peak * 0.99;
            for (float& v : r.buffer.samples) {
                v = static_cast<float>(v * scale);
            }
            // Successive scales multiply, so their decibels add and gainDb stays the total
            // applied.
            r.gainDb += sfx::ToDb(scale);
        }
    } else {
        std::cerr << "skyhop_sfx: the output must end in .wav or .ogg: " << out << "\n";
        return 1;
    }
    if (!sfx::WriteFile(out, bytes)) {
        std::cerr << "skyhop_sfx: cannot write " << out << "\n";
        return 1;
    }
    // Measured after any turning down, so the printed levels describe the samples last given to
    // the encoder, not the decoded Ogg.
    const sfx::Stats s = sfx::Measure(r.buffer);
    std::printf("%-24s %6.2f s  peak %6.1f dBFS  rms %6.1f dBFS  gain %+5.1f dB%s%s\n",
                out.stem().string().c_str(), s.seconds, sfx::ToDb(s.peak), sfx::ToDb(s.rms), r.gainDb,
                r.peakLimited ? "  (peak-limited)" : "", r.loop ? "  loop" : "");
    return 0;
}

int Report(const fs::path& dir, bool markdown) {
    std::vector<fs::path> clips;
    std::error_code ec;
    // If the folder cannot be opened, the iterator equals the end, the body never runs and `ec` is
    // checked below. Subfolders are not entered.
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".wav" || ext == ".ogg")) {
            clips.push_back(entry.path());
        }
    }
    if (ec) {
        std::cerr << "skyhop_sfx: cannot list " << dir << ": " << ec.message() << "\n";
        return 1;
    }
    // Directory order is unspecified; sorting keeps reports comparable between runs.
    std::sort(clips.begin(), clips.end());
    if (markdown) {
        std::printf(
            "| Clip | Format | Length (s) | Peak (dBFS) | RMS (dBFS) | Loudest 50 ms (dBFS) | Size (KB) |\n");
        std::printf("|---|---|---:|---:|---:|---:|---:|\n");
    } else {
        std::printf("%-24s %-4s %8s %8s %8s %8s %8s\n", "clip", "fmt", "len s", "peak", "rms", "50ms", "KB");
    }
    int failures = 0;
    std::uintmax_t total = 0;
    for (const fs::path& p : clips) {
        auto clip = sfx::LoadClip(p);
        const std::uintmax_t size = fs::file_size(p, ec);
        // Added before the clip is checked, so unreadable files count towards the total, as they
        // do in the clip count.
        total += size;
        if (!clip) {
            std::fprintf(stderr, "skyhop_sfx: cannot read %s\n", p.string().c_str());
            ++failures;
            continue;
        }
        const sfx::Stats s = sfx::Measure(*clip);
        const std::string name = p.stem().string();
        // The extension filter above guarantees a leading dot to drop.
        const std::string fmt = p.extension().string().substr(1);
        if (markdown) {
            std::printf("| %s | %s | %.2f | %.1f | %.1f | %.1f | %.0f |\n", name.c_str(), fmt.c_str(),
                        s.seconds, sfx::ToDb(s.peak), sfx::ToDb(s.rms), sfx::ToDb(s.shortTerm),
                        size / 1024.0);
        } else {
            std::printf("%-24s %-4s %8.2f %8.1f %8.1f %8.1f %8.0f\n", name.c_str(), fmt.c_str(), s.seconds,
                        sfx::ToDb(s.peak), sfx::ToDb(s.rms), sfx::ToDb(s.shortTerm), size / 1024.0);
        }
    }
    // The Markdown form starts with a blank line, which ends the table.
    std::printf(markdown ? "\n%zu clips, %.2f MB in all.\n" : "%zu clips, %.2f MB in all\n", clips.size(),
                total / (1024.0 * 1024.0));
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Skyhop's sound synthesiser"};
    std::string recipe, out, reportDir;
    bool markdown = false;
    app.add_option("recipe", recipe, "sound recipe (.json)");
    app.add_option("-o,--output", out, "clip to write (.wav or .ogg)");
    app.add_option("--report", reportDir, "print the length, peak and RMS of every clip in a folder");
    app.add_flag("--markdown", markdown, "print the report as a Markdown table");
    CLI11_PARSE(app, argc, argv);

    // Report mode wins when a recipe is given too.
    if (!reportDir.empty()) {
        return Report(reportDir, markdown);
    }
    // Neither mode needs the other's arguments, so none is marked required and the pair is checked
    // here. Exit code 2 means wrong usage, 1 failed work.
    if (recipe.empty() || out.empty()) {
        std::cerr << app.help();
        return 2;
    }
    return Build(recipe, out);
}
