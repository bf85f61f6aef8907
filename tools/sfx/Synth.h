#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Audio.h"

namespace sfx {

// A recipe that cannot be rendered; the message names the key at fault.
class RecipeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Rendered {
    Buffer buffer;             // normalised, ready to encode
    Stats raw;                 // before normalisation
    double gainDb = 0.0;       // what normalisation applied
    bool loop = false;         // the clip is one period of a seamless loop
    bool peakLimited = false;  // the peak ceiling, not the loudness target, set the gain
    float oggQuality = 0.3f;
};

// Renders a recipe (see assets/sound/README.md for the format).
Rendered Render(const nlohmann::json& recipe);
Rendered RenderFile(const std::filesystem::path& recipePath);

// "C4" = 60, "A4" = 69, "F#3", "Bb5"; nullopt when the text is no note name.
std::optional<int> ParseNote(const std::string& text);

// One sequencer event, in steps from the start of its pattern. An empty `notes`
// list is a drum hit (the instrument's own pitch).
struct NoteEvent {
    int step = 0;
    int length = 1;  // in steps, ties included
    std::vector<int> notes;
    double velocity = 1.0;
};

struct Pattern {
    int steps = 0;
    std::vector<NoteEvent> events;
};

// A step string: one whitespace-separated token per step. "C4" starts a note,
// "C4+E4+G4" a chord, "C4:0.6" sets the velocity, "-" holds the previous note one step
// longer, "." is a rest, "x" a drum hit ("o" a soft one), "|" is a bar line for the eye.
Pattern ParseSteps(const std::string& text);

// Intervals of a chord symbol ("C", "Am", "G7", "Fmaj7", "Dm7", "Csus4", "Eb", "Bdim",
// "Cadd9", "F/C"): root as a pitch class 0..11 and the chord's intervals above it.
struct Chord {
    int root = 0;
    int bass = 0;  // pitch class of the bass note (the root unless a slash says otherwise)
    std::vector<int> intervals;
};
std::optional<Chord> ParseChord(const std::string& text);

}  // namespace sfx
