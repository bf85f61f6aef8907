// The synthesiser itself: file format, determinism, the sequencer's notation, seamless loops.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Audio.h"
#include "SeamCheck.h"
#include "Synth.h"

namespace {

using nlohmann::json;

// Assembles four bytes lowest first, so 44 AC 00 00 in hex gives 44100. The top byte is cast to
// unsigned before the shift because a byte of 0x80 or more, promoted to int and shifted by 24,
// would run into the sign bit. Nothing checks the range: the caller must know that at + 3 lies
// inside b.
std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
// Gives the raw unsigned value; for samples the caller casts it to int16_t. Bytes 01 80 in hex
// read as 32769 here and become -32767 after that cast.
std::uint16_t Le16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
// Compares exactly four bytes and no terminator, which is why a short tag has to be padded, as in
// "fmt " with its trailing space. The buffer must hold at least at + 4 bytes.
bool Tag(const std::vector<std::uint8_t>& b, std::size_t at, const char* tag) {
    return std::memcmp(b.data() + at, tag, 4) == 0;
}

TEST(SfxWav, HeaderDescribes16BitPcmAndSamplesRoundTrip) {
    sfx::Buffer buf;
    buf.channels = 2;
    buf.samples = {0.0f, 1.0f, -1.0f, 0.5f, 1.5f, -2.0f};  // the last two are out of range
    const auto bytes = sfx::EncodeWav(buf);

    // Six samples of two bytes follow a 44-byte header. This has to be an ASSERT, since the reads
    // below index up to byte 55 without a check of their own.
    ASSERT_EQ(bytes.size(), 44u + 12u);
    EXPECT_TRUE(Tag(bytes, 0, "RIFF"));
    // The RIFF size leaves out the tag and the size field itself: 56 bytes in the file less 8 is
    // 48.
    EXPECT_EQ(Le32(bytes, 4), 36u + 12u);
    EXPECT_TRUE(Tag(bytes, 8, "WAVE"));
    EXPECT_TRUE(Tag(bytes, 12, "fmt "));
    EXPECT_EQ(Le32(bytes, 16), 16u);
    EXPECT_EQ(Le16(bytes, 20), 1u);          // PCM
    EXPECT_EQ(Le16(bytes, 22), 2u);          // channels
    EXPECT_EQ(Le32(bytes, 24), 44100u);      // sample rate
    EXPECT_EQ(Le32(bytes, 28), 44100u * 4);  // byte rate
    EXPECT_EQ(Le16(bytes, 32), 4u);          // block align
    EXPECT_EQ(Le16(bytes, 34), 16u);         // bits per sample
    EXPECT_TRUE(Tag(bytes, 36, "data"));
    EXPECT_EQ(Le32(bytes, 40), 12u);

    // Full scale is 32767 on both sides, so -1.0 gives -32767 and not -32768. 0.5 scales to
    // 16383.5 and must round to 16384, where plain truncation would give 16383. Unclamped, 1.5
    // would scale to about 49150 and come out negative in 16 bits.
    const std::int16_t expected[] = {0, 32767, -32767, 16384, 32767, -32767};  // clamped, never wrapped
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(static_cast<std::int16_t>(Le16(bytes, 44 + 2 * i)), expected[i]) << "sample " << i;
    }

    const auto back = sfx::DecodeWav(bytes);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->channels, 2);
    EXPECT_EQ(back->rate, 44100);
    ASSERT_EQ(back->samples.size(), 6u);
    // The tolerance is one 16-bit step, as 0.5 was rounded on the way out and need not come back
    // exactly.
    EXPECT_NEAR(back->samples[3], 0.5f, 1.0f / 32768);
}

TEST(SfxWav, RefusesWhatItDoesNotWrite) {
    EXPECT_FALSE(sfx::DecodeWav({}).has_value());
    // As long as a complete header, so it has to be refused for its content and not merely for
    // being too short.
    std::vector<std::uint8_t> notRiff(44, 0);
    EXPECT_FALSE(sfx::DecodeWav(notRiff).has_value());
    // A data chunk that claims more bytes than the file holds.
    sfx::Buffer buf;
    buf.samples = {0.1f, 0.2f};
    auto bytes = sfx::EncodeWav(buf);
    // Cuts off one 16-bit sample while the size field in the header still announces four bytes of
    // data.
    bytes.resize(bytes.size() - 2);
    EXPECT_FALSE(sfx::DecodeWav(bytes).has_value());
}

// Noise, a pitch sweep, unison with random phases, echo and reverb: everything that
// could draw on a random or uninitialised source.
json BusyRecipe(int seed) {
    json recipe = json::parse(R"({
      "layers": [
        { "wave": "noise", "env": { "a": 0.001, "d": 0.05, "s": 0, "r": 0.01 },
          "filter": { "type": "bandpass", "freq": 2000, "q": 1, "to": 500, "time": 0.05 } },
        { "wave": "saw", "freq": 330, "unison": { "voices": 3, "cents": 12 },
          "sweep": { "semitones": 7, "time": 0.05 }, "env": { "a": 0.002, "d": 0.08, "s": 0, "r": 0.02 } }
      ],
      "delay": { "time": 0.03, "feedback": 0.4, "mix": 0.3 },
      "reverb": { "room": 0.3, "mix": 0.2 }
    })");
    // The seed is the only thing that differs between two of these recipes, so any difference in
    // the output comes from it.
    recipe["seed"] = seed;
    return recipe;
}

TEST(SfxSynth, SameRecipeSameBytesAndTheSeedMatters) {
    const auto a = sfx::EncodeWav(sfx::Render(BusyRecipe(3)).buffer);
    const auto b = sfx::EncodeWav(sfx::Render(BusyRecipe(3)).buffer);
    const auto c = sfx::EncodeWav(sfx::Render(BusyRecipe(4)).buffer);
    // Guards the comparison below: two empty or nearly empty clips would be equal without proving
    // anything.
    ASSERT_GT(a.size(), 44u + 2000u);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

// Renders once and encodes that same buffer twice with the same arguments, so a difference could
// only arise in the encoder. The result must not be empty, both because two empty results would
// compare equal and because Tag reads its first four bytes.
TEST(SfxSynth, VorbisOutputIsRepeatableToo) {
    sfx::Rendered r = sfx::Render(BusyRecipe(9));
    const auto a = sfx::EncodeOgg(r.buffer, 0.2f, 1234);
    const auto b = sfx::EncodeOgg(r.buffer, 0.2f, 1234);
    ASSERT_FALSE(a.empty());
    EXPECT_TRUE(Tag(a, 0, "OggS"));
    EXPECT_EQ(a, b);
}

TEST(SfxSynth, EffectsAreNormalisedToTheirLevelUnderTheCeiling) {
    struct Case {
        const char* what;
        double level;
        double gain;
    };
    // The first two gains are a factor of 800 apart, about 58 dB, yet both must land on -12 dB: a
    // layer's gain may not decide how loud the finished clip is. The recipe's level does shift the
    // target, so -6 asks for -18 dB.
    for (const Case& c :
         {Case{"quiet source", 0, 0.01}, Case{"hot source", 0, 8.0}, Case{"asked 6 dB down", -6, 1.0}}) {
        json recipe = json::parse(R"({ "layers": [ { "wave": "square", "freq": 220,
                                       "gate": 0.2, "env": { "a": 0.005, "d": 0.05, "s": 0.8, "r": 0.05 } } ] })");
        recipe["level"] = c.level;
        recipe["layers"][0]["gain"] = c.gain;
        const sfx::Rendered r = sfx::Render(recipe);
        const sfx::Stats s = sfx::Measure(r.buffer);
        EXPECT_NEAR(sfx::ToDb(s.shortTerm), -12.0 + c.level, 0.2) << c.what;
        // Peaks are linear here, and -1 dB is about 0.891. The small allowance covers float
        // rounding.
        EXPECT_LE(s.peak, sfx::FromDb(-1.0) + 1e-6) << c.what;
    }
}

TEST(SfxSynth, SpikyClipIsHeldUnderTheCeilingRatherThanAtTheTarget) {
    // A click over a quiet bed: reaching the loudness target would clip the click.
    const sfx::Rendered r = sfx::Render(json::parse(R"({ "layers": [
        { "wave": "noise", "gain": 1.0, "env": { "a": 0.0005, "d": 0.001, "s": 0, "r": 0.001 } },
        { "wave": "sine", "freq": 300, "gain": 0.01, "gate": 0.3, "env": { "a": 0.01, "d": 0.01, "s": 1, "r": 0.05 } } ] })"));
    // The flag reports that the peak, not the loudness target, decided the gain. The click must
    // then sit right at the ceiling, near 0.891, and not somewhere below it.
    EXPECT_TRUE(r.peakLimited);
    EXPECT_NEAR(sfx::Measure(r.buffer).peak, sfx::FromDb(-1.0), 1e-3);
}

TEST(SfxSynth, BadRecipesNameTheirFault) {
    struct Case {
        const char* recipe;
        const char* mentions;
    };
    const Case cases[] = {
        {R"({ "layers": [ { "wave": "kazoo" } ] })", "kazoo"},
        {R"({ "layers": [] })", "layers"},
        {R"({ "layers": [ { "wave": "sine", "freq": "H9" } ] })", "freq"},
        {R"({ "layers": [ { "wave": "sine", "filter": { "type": "comb" } } ] })", "comb"},
        {R"({ "music": { "instruments": { "a": { "layers": [ { "wave": "sine" } ] } },
              "patterns": { "p": "C4" }, "sections": { "S": { "bars": 1, "parts": [ { "inst": "a", "pattern": "p" } ] } },
              "song": [ "T" ] } })",
         "T"},
        {R"({ "music": { "instruments": { "a": { "layers": [ { "wave": "sine" } ] } },
              "patterns": { "p": "C4 Q7" }, "sections": {}, "song": [] } })",
         "Q7"},
        {R"({ "layers": [ { "wave": "sine", "gain": 0 } ] })", "silence"},
        // a melody one step short of its two bars
        {R"({ "music": { "instruments": { "a": { "layers": [ { "wave": "sine" } ] } },
              "patterns": { "tune": "C4 - - - - - - - - - - - - - - - | E4 - - - - - - - - - - - - - -" },
              "sections": {}, "song": [] } })",
         "tune"},
    };
    // Rendering has to throw RecipeError with the offending word in its message. The Q7 and tune
    // patterns are used by no section and their song is empty, so patterns must be checked even
    // when nothing plays them, and reported ahead of the empty song.
    for (const Case& c : cases) {
        try {
            sfx::Render(json::parse(c.recipe));
            // Reached only if Render returned. ADD_FAILURE does not leave the test, so the
            // remaining recipes are still tried.
            ADD_FAILURE() << "rendered: " << c.recipe;
        } catch (const sfx::RecipeError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
}

TEST(SfxNotation, NoteNames) {
    struct Case {
        const char* text;
        std::optional<int> midi;
    };
    // The number is 12 * (octave + 1) plus the semitones above C, so A4 is 60 + 9 = 69. The octave
    // belongs to the written letter: Cb4 is 60 - 1 = 59, the same key as B3. The range runs from
    // C-1 at 0 to G9 at 127, and an empty expectation means the text is refused.
    const Case cases[] = {{"C4", 60},  {"A4", 69}, {"C#4", 61}, {"Db4", 61}, {"B3", 59},
                          {"Cb4", 59}, {"C-1", 0}, {"G9", 127}, {"H4", {}},  {"C", {}},
                          {"C4x", {}}, {"c4", {}}, {"", {}}};
    for (const Case& c : cases) {
        // Comparing optionals checks presence as well as value, which keeps C-1, a valid note
        // numbered 0, apart from no note.
        EXPECT_EQ(sfx::ParseNote(c.text), c.midi) << c.text;
    }
}

TEST(SfxNotation, StepsTiesRestsChordsAndVelocity) {
    // By step: C4 on 0, held over 1 and 2, a rest on 3, the chord on 4 held over 5, then hits on 6
    // and 7. A length counts the struck step and its ties, so C4 has length 3. Rests and ties take
    // up steps but make no events, which leaves four events in eight steps.
    const sfx::Pattern p = sfx::ParseSteps("C4 - - . | E4+G4:0.5 - x o");
    EXPECT_EQ(p.steps, 8);  // the bar line is no step
    ASSERT_EQ(p.events.size(), 4u);
    EXPECT_EQ(p.events[0].step, 0);
    EXPECT_EQ(p.events[0].length, 3);
    EXPECT_EQ(p.events[0].notes, std::vector<int>{60});
    EXPECT_EQ(p.events[1].step, 4);
    EXPECT_EQ(p.events[1].length, 2);
    EXPECT_EQ(p.events[1].notes, (std::vector<int>{64, 67}));
    EXPECT_DOUBLE_EQ(p.events[1].velocity, 0.5);
    EXPECT_TRUE(p.events[2].notes.empty());  // a drum hit
    EXPECT_DOUBLE_EQ(p.events[2].velocity, 1.0);
    EXPECT_DOUBLE_EQ(p.events[3].velocity, 0.5);  // a soft hit
    // A tie after a rest holds nothing.
    const sfx::Pattern q = sfx::ParseSteps(". - C4");
    // The rest and the dash use up steps 0 and 1 without an event, so C4 is the only one.
    ASSERT_EQ(q.events.size(), 1u);
    EXPECT_EQ(q.events[0].length, 1);
}

TEST(SfxNotation, ChordSymbols) {
    struct Case {
        const char* text;
        int root;
        int bass;
        std::vector<int> intervals;
    };
    // Root and bass are pitch classes from 0 to 11 with C as 0, and intervals are semitones above
    // the root. The bass equals the root unless a slash names another: F/C has root 5 and bass 0.
    // Cb has to wrap round to 11 instead of becoming -1.
    const Case cases[] = {
        {"C", 0, 0, {0, 4, 7}},         {"Am", 9, 9, {0, 3, 7}},   {"G7", 7, 7, {0, 4, 7, 10}},
        {"Fmaj7", 5, 5, {0, 4, 7, 11}}, {"Bb", 10, 10, {0, 4, 7}}, {"F#m7", 6, 6, {0, 3, 7, 10}},
        {"Csus4", 0, 0, {0, 5, 7}},     {"F/C", 5, 0, {0, 4, 7}},  {"Cb", 11, 11, {0, 4, 7}},
    };
    for (const Case& c : cases) {
        const auto chord = sfx::ParseChord(c.text);
        ASSERT_TRUE(chord.has_value()) << c.text;
        EXPECT_EQ(chord->root, c.root) << c.text;
        EXPECT_EQ(chord->bass, c.bass) << c.text;
        EXPECT_EQ(chord->intervals, c.intervals) << c.text;
    }
    // A valid beginning is not enough: Cmajor has an unknown ending, and a bad bass in C/H refuses
    // the whole symbol.
    for (const char* bad : {"", "H", "Cmajor", "C/H", "m"}) {
        EXPECT_FALSE(sfx::ParseChord(bad).has_value()) << bad;
    }
}

// Two bars at 120 bpm with a note held over the loop point and a long reverb, and nothing
// struck on the downbeat: if the tails did not wrap round, the head would start from
// silence and the end would be cut.
json SeamRecipe() {
    // Two bars of eight steps make 16 steps of 0.25 s. A4 starts on step 12, at 3 s, and is held
    // right up to the loop point at 4 s, so its 0.4 s release falls wholly past the end. The first
    // hit comes on step 2, half a second in, which leaves the head to the tails.
    return json::parse(R"({
      "seed": 5,
      "music": {
        "bpm": 120, "beats_per_bar": 4, "steps_per_beat": 2,
        "instruments": {
          "tone": { "reverb": 0.6, "layers": [ { "wave": "triangle",
                     "env": { "a": 0.01, "d": 0.1, "s": 0.8, "r": 0.4 } } ] },
          "tick": { "drum": true, "layers": [ { "wave": "noise",
                     "env": { "a": 0.001, "d": 0.02, "s": 0, "r": 0.01 } } ] }
        },
        "patterns": { "held": ". . . . . . . . . . . . A4 - - -", "hits": ". . x . . . x ." },
        "sections": { "S": { "bars": 2, "parts": [ { "inst": "tone", "pattern": "held" },
                                                   { "inst": "tick", "pattern": "hits" } ] } },
        "song": [ "S" ]
      },
      "reverb": { "room": 0.8, "mix": 1.0 }
    })");
}

TEST(SfxLoop, MusicWrapsItsTailsIntoTheHead) {
    const sfx::Rendered r = sfx::Render(SeamRecipe());
    EXPECT_TRUE(r.loop);
    ASSERT_EQ(r.buffer.channels, 2);
    // The release and the reverb must not lengthen the clip: 4 s is 176400 frames, and tails
    // appended at the end would exceed that.
    EXPECT_EQ(r.buffer.frames(), 4u * 44100u);  // two bars of 4/4 at 120 bpm, exactly
    sfxtest::ExpectNoClickAtSeam(r.buffer, "two-bar loop");
    sfxtest::ExpectEnergyCarriesOver(r.buffer, "two-bar loop");
    // The held note is still ringing at the head, well above the reverb alone.
    EXPECT_GT(sfx::ToDb(sfxtest::WindowRms(r.buffer, 0, 441)), -40.0);
}

TEST(SfxLoop, AmbienceLoopsToo) {
    // The gate is as long as the clip, so the 0.3 s release runs past the end and has to overlap
    // the 0.3 s attack at the head. Without that overlap the noise would drop to near silence at
    // each loop.
    const sfx::Rendered r = sfx::Render(json::parse(R"({
      "loop": true, "length": 1.0, "channels": 1,
      "layers": [ { "wave": "noise", "gate": 1.0, "env": { "a": 0.3, "d": 0.1, "s": 1, "r": 0.3 },
                    "filter": { "type": "lowpass", "freq": 300 } } ],
      "reverb": { "room": 0.5, "mix": 0.3 } })"));
    EXPECT_TRUE(r.loop);
    EXPECT_EQ(r.buffer.frames(), 44100u);
    sfxtest::ExpectNoClickAtSeam(r.buffer, "one-second sea");
    sfxtest::ExpectEnergyCarriesOver(r.buffer, "one-second sea");
}

}  // namespace
