/*
 * Turns a JSON recipe into a finished, level-matched clip. Render picks the effect or the music
 * path; both parse the recipe into plain structs, render notes one by one with RenderVoice, add
 * them into a Bus, and run echo, reverb and the master insert over the sum. Loops and music are
 * laid down twice and the second period is kept, which works only because both passes derive
 * identical seeds. The clip is then normalised from its measured level. Bad recipes end in a
 * RecipeError, to which outer levels add the pattern or file name.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "Dsp.h"

namespace sfx {

using nlohmann::json;

namespace {

// Being noreturn, it lets functions such as Freq and ParseFilterType end on a call to it without a
// return value.
[[noreturn]] void Fail(const std::string& what) {
    throw RecipeError(what);
}

// A missing key, or a j that is no object, gives the fallback. A key that is present with the
// wrong type, null included, is an error rather than a silent default.
double Num(const json& j, const char* key, double fallback) {
    if (!j.is_object() || !j.contains(key)) {
        return fallback;
    }
    const json& v = j.at(key);
    if (!v.is_number()) {
        Fail(std::string("\"") + key + "\" must be a number");
    }
    return v.get<double>();
}

std::string Text(const json& j, const char* key, const std::string& fallback) {
    if (!j.is_object() || !j.contains(key)) {
        return fallback;
    }
    const json& v = j.at(key);
    if (!v.is_string()) {
        Fail(std::string("\"") + key + "\" must be a text");
    }
    return v.get<std::string>();
}

// Frequencies may be written in Hz or as a note name ("A4").
double Freq(const json& j, const char* key, double fallback) {
    if (!j.is_object() || !j.contains(key)) {
        return fallback;
    }
    const json& v = j.at(key);
    if (v.is_number()) {
        return v.get<double>();
    }
    if (v.is_string()) {
        if (auto n = ParseNote(v.get<std::string>())) {
            // Note 69 is A4, so "A4" gives 440 and "C4", note 60, about 261.63. A text that is no
            // note falls through to the failure below.
            return 440.0 * std::pow(2.0, (*n - 69) / 12.0);
        }
    }
    Fail(std::string("\"") + key + "\" must be a frequency in Hz or a note name");
}

// Twelve semitones double the frequency: 69 gives 440, 57 gives 220.
double MidiToFreq(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

std::vector<std::string> Tokens(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    std::string t;
    while (in >> t) {
        // Bar lines are for the reader and take up no step, but only when they stand alone between
        // blanks: "C4 | D4" is two tokens.
        if (t != "|") {
            out.push_back(t);
        }
    }
    return out;
}

// --------------------------------------------------------------------------------------------
// Voices

enum class Wave { Sine, Square, Saw, Triangle, Noise };

// Times are in seconds, sustain is a level, and curve is the exponent of the falling parts: 1 is a
// straight line, 2 drops quickly and then eases out. EnvelopeAt divides by the three times, so
// they must stay above zero.
struct Envelope {
    double attack = 0.002, decay = 0.1, sustain = 1.0, release = 0.05, curve = 2.0;
};

// The defaults mean no movement: a `to` of 0 is no sweep, and zero octaves switch off the pluck
// and the LFO.
struct FilterSettings {
    FilterType type = FilterType::None;
    double freq = 1000, q = 0.707;
    double to = 0, time = 0;                // a sweep of the cutoff
    double envOctaves = 0, envDecay = 0.1;  // a pluck: cutoff raised at the start, falling back
    double lfoRate = 0, lfoOctaves = 0;
    double track = 0;  // follows the played note: 1 = one octave per octave
};

// One sound source with its modulations, at defaults that leave the optional parts off. Pitch
// offsets are in semitones, detune and spread in cents, times in seconds.
struct Layer {
    Wave wave = Wave::Sine;
    double freq = 440, ratio = 1, detune = 0, gain = 1, pan = 0, start = 0;
    double gate = -1;  // seconds held before the release; -1: attack + decay
    double duty = 0.5;
    Envelope env;
    double sweepSemis = 0, sweepTime = 0, sweepDelay = 0;
    // SweepAt knows "fast" and "slow"; any other text moves in a straight line.
    std::string sweepCurve = "linear";
    double vibRate = 0, vibDepth = 0, vibDelay = 0;
    std::vector<double> arp;
    double arpStep = 0;
    FilterSettings filter;
    double fmRatio = 0, fmIndex = 0, fmDecay = 0;
    int voices = 1;
    double spread = 0;  // cents across the unison voices
    double drive = 0;
    double tremRate = 0, tremDepth = 0;
    int repeat = 1;
    double repeatInterval = 0.1, repeatGain = 1, repeatSemis = 0;
};

// Accepts the long and short names. There is no name for "no filter": that is expressed by leaving
// the filter out or giving null.
FilterType ParseFilterType(const std::string& t) {
    if (t == "lowpass" || t == "lp")
        return FilterType::LowPass;
    if (t == "highpass" || t == "hp")
        return FilterType::HighPass;
    if (t == "bandpass" || t == "bp")
        return FilterType::BandPass;
    if (t == "lowpass1" || t == "lp1")
        return FilterType::OnePoleLow;
    if (t == "highpass1" || t == "hp1")
        return FilterType::OnePoleHigh;
    Fail("unknown filter type \"" + t + "\"");
}

// Null yields a filter that is off, while an empty object yields a 1000 Hz low-pass. ApplyMaster
// uses this too but reads just type, freq and q, so the sweep, pluck and LFO settings work on
// layers alone.
FilterSettings ParseFilter(const json& j) {
    FilterSettings f;
    if (j.is_null()) {
        return f;
    }
    f.type = ParseFilterType(Text(j, "type", "lowpass"));
    f.freq = Freq(j, "freq", 1000);
    f.q = Num(j, "q", 0.707);
    f.to = Freq(j, "to", 0);
    f.time = Num(j, "time", 0);
    f.envOctaves = Num(j, "env_octaves", 0);
    f.envDecay = Num(j, "env_decay", 0.1);
    f.lfoRate = Num(j, "lfo_rate", 0);
    f.lfoOctaves = Num(j, "lfo_octaves", 0);
    f.track = Num(j, "track", 0);
    return f;
}

// Starts from the Layer defaults and overwrites what the recipe gives. An optional block that is
// present but empty still switches its effect on where its fallback differs from the struct's:
// "vibrato": {} gives 5 Hz at 0.2 semitones.
Layer ParseLayer(const json& j) {
    if (!j.is_object()) {
        Fail("a layer must be an object");
    }
    static const std::map<std::string, Wave> kWaves = {{"sine", Wave::Sine},
                                                       {"square", Wave::Square},
                                                       {"saw", Wave::Saw},
                                                       {"triangle", Wave::Triangle},
                                                       {"noise", Wave::Noise}};
    Layer l;
    const std::string wave = Text(j, "wave", "sine");
    auto it = kWaves.find(wave);
    if (it == kWaves.end()) {
        Fail("unknown wave \"" + wave + "\"");
    }
    l.wave = it->second;
    l.freq = Freq(j, "freq", 440);
    l.ratio = Num(j, "ratio", 1);
    l.detune = Num(j, "detune", 0);
    l.gain = Num(j, "gain", 1);
    l.pan = Num(j, "pan", 0);
    l.start = Num(j, "start", 0);
    l.gate = Num(j, "gate", -1);
    l.duty = Num(j, "duty", 0.5);
    if (j.contains("env")) {
        const json& e = j.at("env");
        // The floors keep EnvelopeAt from dividing by zero and leave a short ramp against clicks:
        // an "a" of 0 becomes 0.5 ms, about 22 samples at 44100.
        l.env.attack = std::max(0.0005, Num(e, "a", l.env.attack));
        l.env.decay = std::max(0.0005, Num(e, "d", l.env.decay));
        l.env.sustain = Num(e, "s", l.env.sustain);
        l.env.release = std::max(0.001, Num(e, "r", l.env.release));
        l.env.curve = Num(e, "curve", l.env.curve);
    }
    if (j.contains("sweep")) {
        const json& s = j.at("sweep");
        l.sweepTime = Num(s, "time", 0.1);
        l.sweepDelay = Num(s, "delay", 0);
        l.sweepCurve = Text(s, "curve", "linear");
        if (s.contains("to")) {
            // The target is stored as an interval, so it moves along with whatever note is played:
            // 440 to 880 becomes 12 semitones. It needs l.freq, which is read above, and "to" wins
            // over "semitones".
            l.sweepSemis = 12.0 * std::log2(Freq(s, "to", l.freq) / l.freq);
        } else {
            l.sweepSemis = Num(s, "semitones", 0);
        }
    }
    if (j.contains("vibrato")) {
        const json& v = j.at("vibrato");
        l.vibRate = Num(v, "rate", 5);
        l.vibDepth = Num(v, "depth", 0.2);
        l.vibDelay = Num(v, "delay", 0);
    }
    if (j.contains("arp")) {
        const json& a = j.at("arp");
        l.arpStep = Num(a, "step", 0.06);
        if (!a.contains("semitones") || !a.at("semitones").is_array()) {
            Fail("\"arp\" needs a \"semitones\" list");
        }
        for (const json& s : a.at("semitones")) {
            // A list entry that is no number throws a JSON exception, which the render functions
            // turn into a RecipeError.
            l.arp.push_back(s.get<double>());
        }
    }
    if (j.contains("filter")) {
        l.filter = ParseFilter(j.at("filter"));
    }
    if (j.contains("fm")) {
        const json& f = j.at("fm");
        l.fmRatio = Num(f, "ratio", 2);
        l.fmIndex = Num(f, "index", 1);
        l.fmDecay = Num(f, "decay", 0);
    }
    if (j.contains("unison")) {
        const json& u = j.at("unison");
        // The fraction is cut off and at least one voice remains, as RenderVoice divides by the
        // square root of this count.
        l.voices = std::max(1, static_cast<int>(Num(u, "voices", 1)));
        l.spread = Num(u, "cents", 10);
    }
    l.drive = Num(j, "drive", 0);
    if (j.contains("tremolo")) {
        const json& t = j.at("tremolo");
        l.tremRate = Num(t, "rate", 6);
        l.tremDepth = Num(t, "depth", 0.3);
    }
    if (j.contains("repeat")) {
        const json& r = j.at("repeat");
        // At least one pass, so a count of 0 still plays the layer once.
        l.repeat = std::max(1, static_cast<int>(Num(r, "count", 1)));
        l.repeatInterval = Num(r, "interval", 0.1);
        l.repeatGain = Num(r, "gain", 1);
        l.repeatSemis = Num(r, "semitones", 0);
    }
    return l;
}

// A gateOverride of 0 or more wins; a negative one asks for the layer's own gate. If that is
// negative too, the note is held through attack and decay, 0.102 s with the defaults.
double GateOf(const Layer& l, double gateOverride) {
    if (gateOverride >= 0) {
        return gateOverride;
    }
    return l.gate >= 0 ? l.gate : l.env.attack + l.env.decay;
}

// With no sustain, a note held past its decay is already silent, so the release is left out. A
// gate of 0.5 s gives 0.102 s with sustain 0 and default times, and 0.55 s with sustain 1.
double VoiceSeconds(const Layer& l, double gate) {
    const double ad = l.env.attack + l.env.decay;
    if (l.env.sustain <= 0 && gate >= ad) {
        return ad;
    }
    return gate + l.env.release;
}

double EnvelopeAt(const Envelope& e, double t, double gate) {
    auto held = [&e](double u) {
        if (u < e.attack) {
            return u / e.attack;
        }
        // Halfway through the decay with sustain 0.5 and curve 2 this gives 0.5 + 0.5 * 0.25 =
        // 0.625. The limit on x keeps the base of pow from going negative, which would give NaN
        // for a fractional curve.
        const double x = std::min(1.0, (u - e.attack) / e.decay);
        return e.sustain + (1.0 - e.sustain) * std::pow(1.0 - x, e.curve);
    };
    if (t < gate) {
        return held(t);
    }
    const double x = std::min(1.0, (t - gate) / e.release);
    // The release falls from the level reached at the gate, not from the sustain level, so a note
    // let go during its attack does not jump: attack 0.1 and gate 0.05 release from 0.5.
    return held(gate) * std::pow(1.0 - x, e.curve);
}

// The polyBLEP correction for a jump of 2 at phase 0, spread over the sample on either side to
// reduce aliasing. It runs from 0 to 1 just before the wrap and from -1 back to 0 just after, and
// is 0 elsewhere. Add it for an upward jump, subtract it for a downward one. t is the phase in [0,
// 1) and dt the phase step per sample.
double Blep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// The pitch offset in semitones at time t. The clamp gives 0 until the delay is over and holds the
// full offset after the end. Halfway through a 12 semitone sweep, "linear" stands at 6, "fast" at
// 9 and "slow" at 3.
double SweepAt(const Layer& l, double t) {
    if (l.sweepSemis == 0 || l.sweepTime <= 0) {
        return 0;
    }
    double x = std::clamp((t - l.sweepDelay) / l.sweepTime, 0.0, 1.0);
    if (l.sweepCurve == "fast") {
        x = 1.0 - (1.0 - x) * (1.0 - x);
    } else if (l.sweepCurve == "slow") {
        x = x * x;
    }
    return l.sweepSemis * x;
}

// Renders one note of one layer from its own start, at `freq`, into `out` (resized).
void RenderVoice(const Layer& l, double freq, double gate, double velocity, std::uint64_t seed, int rate,
                 std::vector<float>& out) {
    const double seconds = VoiceSeconds(l, gate);
    // Rounded up with one sample to spare: 0.102 s at 44100 is 4498.2, giving 4500 samples.
    const std::size_t n = static_cast<std::size_t>(std::ceil(seconds * rate)) + 1;
    out.assign(n, 0.0f);
    // One generator serves the start phases and the noise of all unison voices in turn. Adding,
    // removing or reordering a draw therefore changes how existing recipes sound.
    Rng rng(seed);
    const double dtSec = 1.0 / rate;
    // Voices with unrelated phases add up by about the square root of their number, so four voices
    // are each scaled by 0.5.
    const double unisonNorm = 1.0 / std::sqrt(static_cast<double>(l.voices));
    // Makes an input of 1 come out as 1 again after the tanh, whatever the drive.
    const double driveNorm = l.drive > 0 ? 1.0 / std::tanh(l.drive) : 1.0;
    // Relative to C4: with track 1, a note an octave above it doubles the cutoff, and C4 itself
    // leaves it unchanged.
    const double keyTrack = l.filter.track != 0 ? std::pow(freq / 261.63, l.filter.track) : 1.0;

    for (int v = 0; v < l.voices; ++v) {
        // Spaces the voices evenly from -spread to +spread: three voices at 10 cents sit at -10, 0
        // and +10. The test for a single voice avoids dividing by zero.
        const double cents = l.detune + (l.voices > 1 ? l.spread * (2.0 * v / (l.voices - 1) - 1.0) : 0.0);
        const double voiceRatio = std::pow(2.0, cents / 1200.0);
        // Random starts keep unison voices from lining up in one loud peak at the onset. A single
        // voice starts at phase 0.
        double phase = l.voices > 1 ? rng.Unit() : 0.0;
        double modPhase = 0.0;
        Filter filter;
        const bool sweeping = l.filter.type != FilterType::None &&
                              (l.filter.to > 0 || l.filter.envOctaves != 0 || l.filter.lfoOctaves != 0);
        if (l.filter.type != FilterType::None) {
            // Needed for a filter that stands still; a moving one is set again at the first sample
            // below.
            filter.Set(l.filter.type, l.filter.freq * keyTrack, l.filter.q, rate);
        }
        for (std::size_t i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) * dtSec;
            double semis = SweepAt(l, t);
            if (l.vibDepth != 0 && t >= l.vibDelay) {
                // Time counts from the end of the delay, so the sine starts at 0 and the pitch
                // does not jump when the vibrato sets in.
                semis += l.vibDepth * std::sin(kTwoPi * l.vibRate * (t - l.vibDelay));
            }
            if (!l.arp.empty() && l.arpStep > 0) {
                // The list is played once and its last entry then held, not cycled: with three
                // entries and a step of 0.06 s, 0.13 s is entry 2 and so is everything later.
                const std::size_t idx = std::min(l.arp.size() - 1, static_cast<std::size_t>(t / l.arpStep));
                semis += l.arp[idx];
            }
            const double f = freq * voiceRatio * std::pow(2.0, semis / 12.0);
            // Half a cycle per sample is the highest pitch the rate can carry, 22050 Hz at 44100.
            const double dt = std::min(0.5, f * dtSec);
            double s = 0.0;
            switch (l.wave) {
                case Wave::Sine:
                    if (l.fmIndex != 0) {
                        const double index = l.fmDecay > 0 ? l.fmIndex * std::exp(-t / l.fmDecay) : l.fmIndex;
                        s = std::sin(kTwoPi * phase + index * std::sin(kTwoPi * modPhase));
                        // The modulator runs at a fixed ratio to the current pitch, so the timbre
                        // keeps its character through sweeps and vibrato.
                        modPhase += f * l.fmRatio * dtSec;
                        // The sine repeats with each whole cycle, so dropping the integer part
                        // changes nothing and keeps the number small and precise.
                        modPhase -= std::floor(modPhase);
                    } else {
                        s = std::sin(kTwoPi * phase);
                    }
                    break;
                case Wave::Square: {
                    s = (phase < l.duty ? 1.0 : -1.0) + Blep(phase, dt);
                    // Shifts the phase so that the falling edge, at duty, lands on 0 where Blep
                    // expects a jump: duty 0.25 at phase 0.25 gives 1.0, which wraps to 0.
                    double p2 = phase + 1.0 - l.duty;
                    p2 -= std::floor(p2);
                    s -= Blep(p2, dt);
                    break;
                }
                case Wave::Saw:
                    // The wave drops from 1 to -1 at the wrap, hence the minus; at phase 0 the
                    // result is -1 + 1 = 0, the middle of the jump.
                    s = 2.0 * phase - 1.0 - Blep(phase, dt);
                    break;
                case Wave::Triangle:
                    // Has corners but no jumps, so it goes without Blep. It starts at its top, 1,
                    // and reaches -1 at phase 0.5.
                    s = 4.0 * std::fabs(phase - 0.5) - 1.0;
                    break;
                case Wave::Noise:
                    s = rng.Bipolar();
                    break;
            }
            phase += dt;
            phase -= std::floor(phase);

            if (l.filter.type != FilterType::None) {
                // Recomputing coefficients costs several transcendental functions, so a moving
                // cutoff is updated once in 16 samples, about 0.36 ms at 44100.
                if (sweeping && (i & 15) == 0) {
                    double cutoff = l.filter.freq * keyTrack;
                    if (l.filter.to > 0 && l.filter.time > 0) {
                        // Moves by equal ratios rather than equal Hz: from 1000 to 4000 it stands
                        // at 2000 halfway. After `time` it stays at the target, and key tracking
                        // shifts both ends alike.
                        cutoff *= std::pow(l.filter.to / l.filter.freq, std::min(1.0, t / l.filter.time));
                    }
                    if (l.filter.envOctaves != 0) {
                        // With 2 octaves the cutoff starts four times higher, and after one
                        // envDecay the factor is down to about 1.67.
                        cutoff *= std::pow(2.0, l.filter.envOctaves * std::exp(-t / l.filter.envDecay));
                    }
                    if (l.filter.lfoOctaves != 0) {
                        cutoff *=
                            std::pow(2.0, l.filter.lfoOctaves * std::sin(kTwoPi * l.filter.lfoRate * t));
                    }
                    filter.Set(l.filter.type, cutoff, l.filter.q, rate);
                }
                s = filter.Process(s);
            }
            if (l.drive > 0) {
                // Comes before the envelope, so the amount of distortion does not change as the
                // note fades.
                s = std::tanh(s * l.drive) * driveNorm;
            }
            double amp = EnvelopeAt(l.env, t, gate) * velocity * l.gain * unisonNorm;
            if (l.tremDepth != 0) {
                // Swings between 1 and 1 - tremDepth, starting at 1: a depth of 0.3 dips to 0.7.
                amp *= 1.0 - l.tremDepth * 0.5 * (1.0 - std::cos(kTwoPi * l.tremRate * t));
            }
            // Adds, since the unison voices share the buffer cleared at the top.
            out[i] += static_cast<float>(s * amp);
        }
    }
}

// --------------------------------------------------------------------------------------------
// Mixing buses and effects

struct Bus {
    // Must be 1 or 2: Frames divides by it, and the mixing code writes either one value or a left
    // and right pair per frame.
    int channels = 1;
    std::vector<float> data;  // interleaved; float keeps a minute and a half of stereo small
    std::size_t Frames() const { return data.size() / static_cast<std::size_t>(channels); }
    // Grows the bus with silence and never shortens it.
    void Ensure(std::size_t frames) {
        if (Frames() < frames) {
            data.resize(frames * static_cast<std::size_t>(channels), 0.0f);
        }
    }
    // Adds a mono voice from frame `at` onwards, lengthening the bus as needed. On a mono bus the
    // pan is ignored.
    void Mix(const std::vector<float>& voice, std::size_t at, double gain, double pan) {
        Ensure(at + voice.size());
        if (channels == 1) {
            for (std::size_t i = 0; i < voice.size(); ++i) {
                data[at + i] += static_cast<float>(voice[i] * gain);
            }
            return;
        }
        // Equal-power pan, -1 left .. 1 right.
        const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * std::numbers::pi / 4.0;
        // The factor sqrt(2) makes the centre come out at gain 1 on both sides, the same as on a
        // mono bus. Hard left is 1.414 on the left and 0 on the right.
        const double gl = std::cos(angle) * std::numbers::sqrt2 * gain;
        const double gr = std::sin(angle) * std::numbers::sqrt2 * gain;
        for (std::size_t i = 0; i < voice.size(); ++i) {
            data[2 * (at + i)] += static_cast<float>(voice[i] * gl);
            data[2 * (at + i) + 1] += static_cast<float>(voice[i] * gr);
        }
    }
};

struct DelaySpec {
    bool on = false;
    double seconds = 0.25, feedback = 0.35, mix = 0.3, tone = 4000;
};
struct ReverbSpec {
    bool on = false;
    double room = 0.6, damp = 0.4, mix = 0.2;
};

// Anything but an object, null included, leaves the delay off. A beatSeconds of 0 means there is
// no tempo, as for effects. "beats" wins over "time": 0.75 beats at 120 bpm is 0.375 s.
DelaySpec ParseDelay(const json& j, double beatSeconds) {
    DelaySpec d;
    if (!j.is_object()) {
        return d;
    }
    d.on = true;
    if (j.contains("beats") && beatSeconds <= 0) {
        Fail("an echo in \"beats\" needs a tempo; an effect gives its \"time\" in seconds");
    }
    d.seconds = j.contains("beats") ? Num(j, "beats", 0.75) * beatSeconds : Num(j, "time", 0.25);
    // The upper limit stays below 1 so that the echoes die away instead of building up.
    d.feedback = std::clamp(Num(j, "feedback", 0.35), 0.0, 0.95);
    d.mix = Num(j, "mix", 0.3);
    d.tone = Num(j, "tone", 4000);
    return d;
}

// Clamping room to 1 keeps the comb feedback in Reverb at 0.98 or less.
ReverbSpec ParseReverb(const json& j) {
    ReverbSpec r;
    if (!j.is_object()) {
        return r;
    }
    r.on = true;
    r.room = std::clamp(Num(j, "room", 0.6), 0.0, 1.0);
    r.damp = std::clamp(Num(j, "damp", 0.4), 0.0, 1.0);
    r.mix = Num(j, "mix", 0.2);
    return r;
}

// Estimates how long the effects ring on. A delay of 0.25 s with feedback 0.35 needs 6.58 repeats
// to fall by 60 dB, about 1.64 s, and room 0.6 adds 2.6 s. With almost no feedback a single echo
// is counted, and the total is capped at 8 s.
double TailSeconds(const DelaySpec& d, const ReverbSpec& r) {
    double tail = 0;
    if (d.on) {
        // Repeats until they are 60 dB down.
        tail += d.feedback > 0.01 ? d.seconds * std::log(0.001) / std::log(d.feedback) : d.seconds;
    }
    if (r.on) {
        tail += 0.8 + 3.0 * r.room;
    }
    return std::min(tail, 8.0);
}

// The wet signal of a feedback delay with a darkening loop, ping-ponging in stereo.
Bus DelayWet(const Bus& in, const DelaySpec& d, int rate) {
    // The output is as long as the input, so echoes beyond its end are lost. The caller has to pad
    // the bus with room for the tail first.
    Bus out{in.channels, std::vector<float>(in.data.size(), 0.0f)};
    // At least one frame, so that a delay of 0 still leaves a slot to index.
    const std::size_t len = std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(d.seconds * rate)));
    const std::size_t ch = static_cast<std::size_t>(in.channels);
    std::vector<double> line(len * ch, 0.0);
    std::vector<Filter> tone(ch);
    for (auto& f : tone) {
        f.Set(FilterType::OnePoleLow, d.tone, 0.707, rate);
    }
    std::size_t pos = 0;
    for (std::size_t f = 0; f < in.Frames(); ++f) {
        // Both channels are worked out before either line is written, because in stereo each one
        // reads the other's slot. Writing straight away would feed the right side a new value
        // instead of the delayed one.
        double next[2] = {0, 0};
        for (std::size_t c = 0; c < ch; ++c) {
            out.data[f * ch + c] = line[pos * ch + c] * d.mix;
            // In stereo the two lines feed each other, so the echoes bounce between the sides.
            const std::size_t from = ch == 2 ? 1 - c : c;
            next[c] = in.data[f * ch + c] + line[pos * ch + from] * d.feedback;
        }
        for (std::size_t c = 0; c < ch; ++c) {
            // The filter sits inside the loop, so an echo loses more treble with each round.
            line[pos * ch + c] = tone[c].Process(next[c]);
        }
        if (++pos == len) {
            pos = 0;
        }
    }
    return out;
}

// Feeds the average of the input channels to the reverb and returns the wet signal alone, as long
// as the input. As with the delay, the tail needs padding at the end of the bus.
Bus ReverbWet(const Bus& in, const ReverbSpec& r, int rate, int outChannels) {
    Bus out{outChannels, std::vector<float>(in.Frames() * static_cast<std::size_t>(outChannels), 0.0f)};
    Reverb reverb(r.room, r.damp, rate, 23);
    const std::size_t ch = static_cast<std::size_t>(in.channels);
    for (std::size_t f = 0; f < in.Frames(); ++f) {
        double x = 0;
        for (std::size_t c = 0; c < ch; ++c) {
            x += in.data[f * ch + c];
        }
        x /= static_cast<double>(ch);
        double l = 0, rr = 0;
        reverb.Process(x, l, rr);
        if (outChannels == 1) {
            // A mono result averages the two sides, so it still holds the echoes of both sets of
            // lines.
            out.data[f] = 0.5 * (l + rr) * r.mix;
        } else {
            out.data[2 * f] = l * r.mix;
            out.data[2 * f + 1] = rr * r.mix;
        }
    }
    return out;
}

// Both buses must have the same channel count, because the interleaved samples are added by plain
// index.
void AddInto(Bus& dst, const Bus& src) {
    dst.Ensure(src.Frames());
    for (std::size_t i = 0; i < src.data.size(); ++i) {
        dst.data[i] += src.data[i];
    }
}

// --------------------------------------------------------------------------------------------
// Sequencer

struct Instrument {
    std::vector<Layer> layers;
    // reverb and delay are send levels, and 0 sends nothing. legato is the share of a note's
    // written length that is held before the release.
    double gain = 1, pan = 0, reverb = 0, delay = 0, legato = 0.92;
    bool drum = false;
};

struct Part {
    // An index into Song::instruments.
    std::size_t instrument = 0;
    Pattern pattern;
    int transpose = 0;
    double gain = 1;
};

struct Section {
    int bars = 1;
    std::vector<Part> parts;
};

// One step of a pattern. symbol and velocity have a meaning for a Hit alone.
struct StepToken {
    enum Kind { Rest, Tie, Hit } kind = Rest;
    std::string symbol;
    double velocity = 1.0;
};

std::vector<StepToken> ParseTokens(const std::string& text) {
    std::vector<StepToken> out;
    for (const std::string& tok : Tokens(text)) {
        StepToken st;
        if (tok == ".") {
            st.kind = StepToken::Rest;
        } else if (tok == "-") {
            st.kind = StepToken::Tie;
        } else {
            st.kind = StepToken::Hit;
            const auto colon = tok.find(':');
            // Without a colon the whole token is the symbol and the velocity stays 1; "C4:0.5"
            // gives C4 at half strength.
            st.symbol = tok.substr(0, colon);
            if (colon != std::string::npos) {
                try {
                    st.velocity = std::stod(tok.substr(colon + 1));
                } catch (const std::exception&) {
                    Fail("bad velocity in \"" + tok + "\"");
                }
            }
        }
        out.push_back(st);
    }
    return out;
}

// Turns tokens into events; `resolve` gives the notes of a hit's symbol.
template <typename Resolve>
void AppendEvents(const std::vector<StepToken>& tokens, int offset, Pattern& p, Resolve resolve) {
    // The note that a tie would lengthen, or null after a rest and at the start. In "C4 - - . -"
    // the two first ties add two steps to C4 and the last one does nothing.
    NoteEvent* open = nullptr;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const StepToken& t = tokens[i];
        if (t.kind == StepToken::Tie) {
            if (open) {
                open->length += 1;
            }
            continue;
        }
        open = nullptr;
        if (t.kind == StepToken::Hit) {
            NoteEvent e;
            // The step is the token's position after `offset`, so rests and ties take up time
            // without making events. Events come out in rising step order, which RenderMusic
            // relies on.
            e.step = offset + static_cast<int>(i);
            e.velocity = t.velocity;
            e.notes = resolve(t.symbol, static_cast<int>(i));
            p.events.push_back(e);
            // Taken afresh after the push, as growing the vector may have moved the events.
            open = &p.events.back();
        }
    }
}

// Places a pitch class in [low, low + 12).
int PlaceAbove(int pitchClass, int low) {
    // The remainder of a negative number is negative in C++, hence the second + 12 and % 12. Class
    // 11 above 60 gives -49 % 12 = -1, then 11, so 71. Classes beyond 11 fold as well: 14 acts
    // like 2.
    return low + (((pitchClass - low) % 12) + 12) % 12;
}

// Expands a row of chord names into events. Each chord covers `per` steps, one bar by default, or
// its own number as in "Am:8", and the rhythm starts again with each chord. What a hit plays
// depends on the style: the full chord, the next arpeggio note or a bass note.
Pattern ParseChordPattern(const json& j, int stepsPerBar) {
    const std::string style = Text(j, "style", "chord");
    const int per = static_cast<int>(Num(j, "per", stepsPerBar));
    // A text that is no note name falls back to 60, C4, without an error.
    const int low = ParseNote(Text(j, "low", "C4")).value_or(60);
    const double velocity = Num(j, "velocity", 1.0);
    const int octaves = std::max(1, static_cast<int>(Num(j, "octaves", 1)));
    // Without a rhythm each chord is struck once and held for its whole span.
    const bool held = !j.contains("rhythm");
    std::vector<StepToken> rhythm = ParseTokens(Text(j, "rhythm", "x"));
    // The rhythm is indexed modulo its size below, so it may not be empty.
    if (rhythm.empty()) {
        Fail("empty \"rhythm\"");
    }
    std::vector<int> order;
    if (j.contains("order") && j.at("order").is_array()) {
        for (const json& o : j.at("order")) {
            order.push_back(o.get<int>());
        }
    }
    const std::string direction = Text(j, "arp", "up");

    Pattern p;
    int at = 0;
    for (const std::string& tok : Tokens(Text(j, "chords", ""))) {
        int span = per;
        std::string name = tok;
        if (const auto colon = tok.find(':'); colon != std::string::npos) {
            name = tok.substr(0, colon);
            span = std::stoi(tok.substr(colon + 1));
        }
        if (name == ".") {
            // A rest still takes its span, so the chords after it keep their place.
            at += span;
            continue;
        }
        auto chord = ParseChord(name);
        if (!chord) {
            Fail("unknown chord \"" + name + "\"");
        }
        std::vector<int> tones;  // for "chord" and "arp": voiced upwards from `low`
        for (int oct = 0; oct < octaves; ++oct) {
            for (int iv : chord->intervals) {
                // Intervals are folded into one octave above `low` and then copied upwards. Cadd9
                // above C4 gives 60, 64, 67 and 62, which is why the notes are sorted afterwards.
                tones.push_back(PlaceAbove(chord->root + iv, low) + 12 * oct);
            }
        }
        std::sort(tones.begin(), tones.end());
        // unique removes equal neighbours only, so it depends on the sort above.
        tones.erase(std::unique(tones.begin(), tones.end()), tones.end());
        const int bassNote = PlaceAbove(chord->bass, low);
        const int rootNote = PlaceAbove(chord->root, low);

        std::vector<StepToken> spanTokens;
        for (int s = 0; s < span; ++s) {
            if (held) {
                // One hit followed by ties: a span of 16 becomes a single note with 15 steps added
                // to it.
                spanTokens.push_back(s == 0 ? rhythm[0] : StepToken{StepToken::Tie, "", 1.0});
            } else {
                spanTokens.push_back(rhythm[static_cast<std::size_t>(s) % rhythm.size()]);
            }
        }
        // Starts over for each chord, so an arpeggio begins at the same point of its figure on
        // every change.
        std::size_t arpIndex = 0;
        auto nextArp = [&]() {
            const std::size_t n = tones.size();
            std::size_t k = 0;
            if (!order.empty()) {
                // Entries of "order" index the sorted notes and wrap round: entry 4 of a
                // three-note chord is note 1.
                k = static_cast<std::size_t>(order[arpIndex % order.size()]) % n;
            } else if (direction == "down") {
                k = n - 1 - arpIndex % n;
            } else if (direction == "updown" && n > 1) {
                // The turning points are not played twice: four notes run 0 1 2 3 2 1 and then
                // repeat. With a single note the cycle would be 0, hence the n > 1 test.
                const std::size_t cycle = 2 * n - 2;
                const std::size_t m = arpIndex % cycle;
                k = m < n ? m : cycle - m;
            } else {
                k = arpIndex % n;
            }
            ++arpIndex;
            return tones[k];
        };
        // Called for hits alone, so rests and ties do not move the arpeggio on.
        AppendEvents(spanTokens, at, p, [&](const std::string& sym, int) -> std::vector<int> {
            if (style == "chord") {
                std::vector<int> v;
                for (int iv : chord->intervals) {
                    // Goes back to the chord's intervals rather than `tones`, so "octaves" has no
                    // effect on this style.
                    v.push_back(PlaceAbove(chord->root + iv, low));
                }
                return v;
            }
            if (style == "arp") {
                return {nextArp()};
            }
            if (style == "bass") {
                if (sym == "x" || sym == "1")
                    return {bassNote};
                if (sym == "8")
                    return {bassNote + 12};
                // A fifth above the root, dropped an octave if it would leave the range: with low
                // 36 and root G at 43, 50 is past 47 and becomes 38.
                if (sym == "5")
                    return {rootNote + 7 - (rootNote + 7 >= low + 12 ? 12 : 0)};
                // Takes the chord's second interval, whatever it is, so on a sus4 chord this plays
                // the fourth.
                if (sym == "3")
                    return {PlaceAbove(chord->root + chord->intervals.at(1), low)};
                // Uses the chord's fourth interval where it has one, and otherwise a minor
                // seventh, 10 semitones: plain C gives B flat, Cmaj7 gives B.
                if (sym == "7")
                    return {PlaceAbove(chord->root + (chord->intervals.size() > 3 ? chord->intervals[3] : 10),
                                       low)};
                Fail("unknown bass step \"" + sym + "\"");
            }
            Fail("unknown chord pattern style \"" + style + "\"");
        });
        at += span;
    }
    for (auto& e : p.events) {
        e.velocity *= velocity;
    }
    // The full length including rests, so that repeats of the pattern line up.
    p.steps = at;
    return p;
}

struct Song {
    double bpm = 120;
    int beatsPerBar = 4, stepsPerBeat = 4;
    // How late the odd steps come, as a fraction of a step.
    double swing = 0;
    std::vector<Instrument> instruments;
    std::vector<Section> arrangement;
};

// Reads instruments and patterns first, then sections, then the song list, because each stage
// looks up names from the ones before. An unknown name fails here, so rendering can index without
// checks.
Song ParseSong(const json& m) {
    Song song;
    song.bpm = Num(m, "bpm", 120);
    song.beatsPerBar = static_cast<int>(Num(m, "beats_per_bar", 4));
    song.stepsPerBeat = static_cast<int>(Num(m, "steps_per_beat", 4));
    song.swing = Num(m, "swing", 0);
    const int stepsPerBar = song.beatsPerBar * song.stepsPerBeat;

    std::map<std::string, std::size_t> instIndex;
    if (!m.contains("instruments") || !m.at("instruments").is_object()) {
        Fail("\"music\" needs \"instruments\"");
    }
    for (const auto& [name, ij] : m.at("instruments").items()) {
        Instrument inst;
        if (!ij.contains("layers") || !ij.at("layers").is_array()) {
            Fail("instrument \"" + name + "\" needs \"layers\"");
        }
        for (const json& lj : ij.at("layers")) {
            inst.layers.push_back(ParseLayer(lj));
        }
        inst.gain = Num(ij, "gain", 1);
        inst.pan = Num(ij, "pan", 0);
        inst.reverb = Num(ij, "reverb", 0);
        inst.delay = Num(ij, "delay", 0);
        inst.legato = Num(ij, "legato", 0.92);
        inst.drum = ij.value("drum", false);
        // The size before the push is the position the instrument is about to get.
        instIndex[name] = song.instruments.size();
        song.instruments.push_back(std::move(inst));
    }

    std::map<std::string, Pattern> patterns;
    if (m.contains("patterns")) {
        for (const auto& [name, pj] : m.at("patterns").items()) {
            try {
                patterns[name] =
                    pj.is_string() ? ParseSteps(pj.get<std::string>()) : ParseChordPattern(pj, stepsPerBar);
            } catch (const RecipeError& e) {
                // Puts the pattern's name in front of the message, so an error deep inside a chord
                // or note can be traced.
                Fail("pattern \"" + name + "\": " + e.what());
            }
            const int steps = patterns[name].steps;
            // A pattern of 0 steps would divide by zero in the check below, and RenderMusic would
            // repeat it without end.
            if (steps == 0) {
                Fail("pattern \"" + name + "\" is empty");
            }
            // A miscounted melody would slide out of time with everything after it.
            if (steps % stepsPerBar != 0 && stepsPerBar % steps != 0) {
                Fail("pattern \"" + name + "\" has " + std::to_string(steps) +
                     " steps, which do not fit bars of " + std::to_string(stepsPerBar));
            }
        }
    }

    std::map<std::string, Section> sections;
    if (!m.contains("sections") || !m.at("sections").is_object()) {
        Fail("\"music\" needs \"sections\"");
    }
    for (const auto& [name, sj] : m.at("sections").items()) {
        Section sec;
        sec.bars = static_cast<int>(Num(sj, "bars", 1));
        for (const json& pj : sj.at("parts")) {
            Part part;
            const std::string inst = Text(pj, "inst", "");
            const std::string pat = Text(pj, "pattern", "");
            if (!instIndex.count(inst)) {
                Fail("section \"" + name + "\": unknown instrument \"" + inst + "\"");
            }
            if (!patterns.count(pat)) {
                Fail("section \"" + name + "\": unknown pattern \"" + pat + "\"");
            }
            part.instrument = instIndex[inst];
            part.pattern = patterns[pat];
            part.transpose = static_cast<int>(Num(pj, "transpose", 0));
            part.gain = Num(pj, "gain", 1);
            sec.parts.push_back(std::move(part));
        }
        sections[name] = std::move(sec);
    }
    if (!m.contains("song") || !m.at("song").is_array() || m.at("song").empty()) {
        Fail("\"music\" needs a \"song\" list of sections");
    }
    for (const json& s : m.at("song")) {
        const std::string name = s.get<std::string>();
        if (!sections.count(name)) {
            Fail("song: unknown section \"" + name + "\"");
        }
        // Each mention adds a copy, so a section may appear as often as the list names it.
        song.arrangement.push_back(sections[name]);
    }
    return song;
}

// --------------------------------------------------------------------------------------------

struct Normalise {
    bool shortTerm = true;  // loudest 50 ms window (effects) or whole-clip RMS (music, ambience)
    double targetDb = -12;
    double ceilingDb = -1;
    double limitDb = 0;  // how far the look-ahead limiter may pull peaks down
};

// A look-ahead peak limiter for the long clips, treating the clip as a loop so the seam
// is limited like any other moment. Gain falls over 1.5 ms ahead of a peak (a box-averaged
// running minimum, which can never be above what the peak needs) and recovers over ~80 ms.
void LimitLoop(Buffer& b, double ceiling) {
    const std::size_t ch = static_cast<std::size_t>(b.channels);
    const std::size_t n = b.frames();
    // The index mapping below takes a remainder by n, so an empty clip has to leave here.
    if (n == 0) {
        return;
    }
    // 1.5 ms in frames, 66 at 44100.
    const std::size_t look = static_cast<std::size_t>(b.rate) * 3 / 2000;
    // One period with a second of the loop either side: far more than the limiter
    // remembers, so the kept period is limited as if the clip had been looping forever.
    const std::size_t margin = std::min(n, static_cast<std::size_t>(b.rate));
    const std::size_t total = n + 2 * margin;
    auto need = [&](std::size_t i) {
        // Maps the padded timeline back onto the clip: index `margin` is frame 0, and the indices
        // before it are the clip's end. Adding n first keeps the unsigned subtraction from
        // wrapping.
        const std::size_t f = (i + n - margin) % n;
        double peak = 0;
        for (std::size_t c = 0; c < ch; ++c) {
            peak = std::max(peak, static_cast<double>(std::fabs(b.samples[f * ch + c])));
        }
        return peak > ceiling ? ceiling / peak : 1.0;
    };
    // Needed gains are collected for the whole timeline before anything is changed; the last loop
    // overwrites the samples that need() reads.
    std::vector<double> req(total);
    for (std::size_t i = 0; i < total; ++i) {
        req[i] = need(i);
    }
    // Running minimum over [i, i + look], computed in place of a deque from the back.
    std::vector<double> minAhead(total);
    std::vector<std::size_t> window;  // indices whose req rises from `head` to the back
    std::size_t head = 0;
    // Walks from the end to the start. Dropping entries that are no smaller than the new one keeps
    // the window's minimum at `head`, and an entry leaves once it lies more than `look` ahead. The
    // index k itself always stays, so the window never runs empty.
    for (std::size_t k = total; k-- > 0;) {
        while (window.size() > head && req[window.back()] >= req[k]) {
            window.pop_back();
        }
        window.push_back(k);
        while (window[head] > k + look) {
            ++head;
        }
        minAhead[k] = req[window[head]];
        // Discards the used-up front now and then, in large blocks, so that erasing stays cheap
        // overall.
        if (head > 4096 && head * 2 > window.size()) {
            window.erase(window.begin(), window.begin() + static_cast<std::ptrdiff_t>(head));
            head = 0;
        }
    }
    // The fraction of the remaining gap to full gain closed per sample, for a time constant of 80
    // ms.
    const double recover = 1.0 - std::exp(-1.0 / (0.08 * b.rate));
    double g = 1.0, sum = 0.0;
    std::vector<double> held(total);
    for (std::size_t i = 0; i < total; ++i) {
        // Falls at once to what is needed ahead but rises slowly. The averaging below turns the
        // sudden fall into a ramp.
        g = std::min(minAhead[i], g + (1.0 - g) * recover);
        held[i] = g;
        sum += g;
        if (i >= look + 1) {
            sum -= held[i - look - 1];
        }
        if (i >= margin && i < margin + n) {
            // Averages the last look + 1 held gains. Each of those was already limited by the need
            // of the current frame, since it lay within their look-ahead, so the average cannot
            // exceed it and the peak stays under the ceiling. The shorter divisor covers the first
            // frames, before the box is full.
            const double gain = sum / static_cast<double>(std::min(i + 1, look + 1));
            for (std::size_t c = 0; c < ch; ++c) {
                float& v = b.samples[(i - margin) * ch + c];
                v = static_cast<float>(v * gain);
            }
        }
    }
}

void ApplyNormalise(const Normalise& n, Rendered& r) {
    r.raw = Measure(r.buffer);
    const double level = n.shortTerm ? r.raw.shortTerm : r.raw.rms;
    // The level and the peak are both divisors below, and no gain could bring silence to the
    // target.
    if (level <= 1e-9 || r.raw.peak <= 1e-9) {
        Fail("the recipe renders silence");
    }
    double gain = FromDb(n.targetDb) / level;
    const double ceiling = FromDb(n.ceilingDb);
    // The limiter may take up to `limitDb` off the loudest peaks; beyond that the whole
    // clip is turned down instead, so the limiter never pumps.
    const double allowed = ceiling * FromDb(n.limitDb);
    // For an effect at -12 dB with level 0.1 the gain would be 2.51. A raw peak of 0.5 would then
    // reach 1.26, above the 0.89 that -1 dB allows, so the gain becomes 1.78 and the clip ends up
    // quieter than its target.
    if (r.raw.peak * gain > allowed) {
        gain = allowed / r.raw.peak;
        r.peakLimited = true;
    }
    r.gainDb = ToDb(gain);
    for (float& v : r.buffer.samples) {
        v = static_cast<float>(v * gain);
    }
    // Runs on the samples already scaled, and only where a peak is still above the ceiling.
    if (n.limitDb > 0 && r.raw.peak * gain > ceiling) {
        LimitLoop(r.buffer, ceiling);
    }
}

// `from` and `frames` count frames, not samples. Anything past the end of the bus is filled with
// silence.
Buffer ToBuffer(const Bus& bus, std::size_t from, std::size_t frames, int rate) {
    Buffer b;
    b.channels = bus.channels;
    b.rate = rate;
    const std::size_t ch = static_cast<std::size_t>(bus.channels);
    b.samples.assign(frames * ch, 0.0f);
    for (std::size_t i = 0; i < frames * ch; ++i) {
        const std::size_t src = from * ch + i;
        b.samples[i] = src < bus.data.size() ? static_cast<float>(bus.data[src]) : 0.0f;
    }
    return b;
}

// Master insert: filter and drive on the finished mix.
void ApplyMaster(const json& recipe, Bus& bus, int rate) {
    const std::size_t ch = static_cast<std::size_t>(bus.channels);
    // Pulse waves and asymmetric drive leave an offset; a gentle blocker (about 10 Hz)
    // takes it out so clips start and stop around zero.
    for (std::size_t c = 0; c < ch; ++c) {
        // One pass per channel, each with its own memory, stepping over the interleaved samples.
        // The input is saved in x1 before its slot is overwritten.
        double x1 = 0, y1 = 0;
        for (std::size_t i = c; i < bus.data.size(); i += ch) {
            const double y = bus.data[i] - x1 + 0.9985 * y1;
            x1 = bus.data[i];
            y1 = y;
            bus.data[i] = y;
        }
    }
    if (recipe.contains("filter")) {
        const FilterSettings settings = ParseFilter(recipe.at("filter"));
        std::vector<Filter> filters(ch);
        for (auto& f : filters) {
            f.Set(settings.type, settings.freq, settings.q, rate);
        }
        for (std::size_t i = 0; i < bus.data.size(); ++i) {
            // Interleaving makes i % ch the channel, so each channel stays with its own filter.
            bus.data[i] = filters[i % ch].Process(bus.data[i]);
        }
    }
    const double drive = Num(recipe, "drive", 0);
    if (drive > 0) {
        // As in RenderVoice, keeps an input of 1 at 1.
        const double norm = 1.0 / std::tanh(drive);
        for (float& v : bus.data) {
            v = std::tanh(v * drive) * norm;
        }
    }
}

// Renders the recipe's layers, with their repeats, into one clip. Without "loop" the length covers
// the content and the estimated tail, and the silent end is cut; with it the length is one period
// and the tail wraps round.
Rendered RenderEffect(const json& recipe, std::uint64_t seed, int rate) {
    if (!recipe.contains("layers") || !recipe.at("layers").is_array() || recipe.at("layers").empty()) {
        Fail("an effect recipe needs a \"layers\" list");
    }
    std::vector<Layer> layers;
    for (const json& lj : recipe.at("layers")) {
        layers.push_back(ParseLayer(lj));
    }
    const DelaySpec delay = ParseDelay(recipe.value("delay", json()), 0.0);
    const ReverbSpec reverb = ParseReverb(recipe.value("reverb", json()));
    const bool loop = recipe.value("loop", false);
    const int channels = static_cast<int>(Num(recipe, "channels", 1));

    double contentEnd = 0;
    // Finds when the last repeat of the last layer ends: start 0.1, three repeats 0.1 apart and a
    // voice of 0.152 s end at 0.452 s.
    for (const Layer& l : layers) {
        const double gate = GateOf(l, -1);
        contentEnd =
            std::max(contentEnd, l.start + (l.repeat - 1) * l.repeatInterval + VoiceSeconds(l, gate));
    }
    // A loop gets no extra time for the tail, as that belongs under the start of the next round. A
    // "length" in the recipe wins in both cases.
    const double length = Num(recipe, "length", loop ? contentEnd : contentEnd + TailSeconds(delay, reverb));
    const std::size_t period = static_cast<std::size_t>(std::lround(length * rate));
    if (period == 0) {
        Fail("the clip has no length");
    }

    // A loop is rendered twice, one period apart, and the second period kept: it then
    // already holds the first period's tails, which is exactly what wraps round the seam.
    Bus dry{channels, {}};
    const int passes = loop ? 2 : 1;
    std::vector<float> voice;
    for (int pass = 0; pass < passes; ++pass) {
        for (std::size_t li = 0; li < layers.size(); ++li) {
            const Layer& l = layers[li];
            for (int rep = 0; rep < l.repeat; ++rep) {
                // Repeats shift by a constant interval: with repeatSemis 12 the third one plays at
                // four times the pitch.
                const double freq = l.freq * l.ratio * std::pow(2.0, rep * l.repeatSemis / 12.0);
                // The first repeat has gain 1; a repeatGain of 0.5 then gives 0.5 and 0.25.
                const double gain = std::pow(l.repeatGain, rep);
                // The seed depends on layer and repeat but not on the pass. The two periods of a
                // loop must hold the same noise and phases, or the tail would not match at the
                // seam.
                RenderVoice(l, freq, GateOf(l, -1), gain,
                            MixSeed(seed, li * 1000 + static_cast<std::size_t>(rep)), rate, voice);
                const double start = l.start + rep * l.repeatInterval;
                // The gain is 1 here because RenderVoice has already applied the layer's gain.
                dry.Mix(voice, pass * period + static_cast<std::size_t>(std::lround(start * rate)), 1.0,
                        l.pan);
            }
        }
    }
    // The effects return as much as they are given, so the bus is padded to its full length before
    // they run.
    dry.Ensure(passes * period);
    Bus echoes{channels, {}};
    if (delay.on) {
        echoes = DelayWet(dry, delay, rate);
    }
    Bus mix = std::move(dry);
    if (delay.on) {
        AddInto(mix, echoes);
    }
    if (reverb.on) {
        // The reverb gets the mix with the echoes in it, so they ring in the room as well.
        const Bus wet = ReverbWet(mix, reverb, rate, channels);
        AddInto(mix, wet);
    }
    ApplyMaster(recipe, mix, rate);

    Rendered r;
    r.loop = loop;
    r.buffer = ToBuffer(mix, loop ? period : 0, period, rate);
    if (!loop) {
        // Reverb and echo tails are estimated generously; cut what is 60 dB below the peak.
        double peak = 0;
        for (float v : r.buffer.samples) {
            peak = std::max(peak, static_cast<double>(std::fabs(v)));
        }
        std::size_t last = r.buffer.samples.size();
        while (last > 0 && std::fabs(r.buffer.samples[last - 1]) < peak * 0.001) {
            --last;
        }
        // `last` counts samples, so this turns it into frames with one to spare, and never less
        // than one.
        const std::size_t keepFrames =
            std::max<std::size_t>(1, last / static_cast<std::size_t>(channels) + 1);
        // A length asked for in the recipe is kept exactly, silence included.
        if (!recipe.contains("length") && keepFrames < r.buffer.frames()) {
            r.buffer.samples.resize(keepFrames * static_cast<std::size_t>(channels));
        }
        // A short fade on the last few milliseconds so a cut tail never clicks.
        const std::size_t fade =
            std::min<std::size_t>(r.buffer.frames(), static_cast<std::size_t>(rate / 200));
        const std::size_t ch = static_cast<std::size_t>(channels);
        for (std::size_t i = 0; i < fade; ++i) {
            // Runs backwards from the final frame, which gets gain 0. At 44100 the fade covers 220
            // frames, 5 ms.
            const std::size_t f = r.buffer.frames() - 1 - i;
            const double g = static_cast<double>(i) / static_cast<double>(fade);
            for (std::size_t c = 0; c < ch; ++c) {
                r.buffer.samples[f * ch + c] = static_cast<float>(r.buffer.samples[f * ch + c] * g);
            }
        }
    }
    return r;
}

// Plays the whole arrangement twice into a dry bus and two send buses, then keeps the second
// round. Music is always a loop.
Rendered RenderMusic(const json& recipe, std::uint64_t seed, int rate) {
    const json& m = recipe.at("music");
    Song song;
    try {
        song = ParseSong(m);
    } catch (const json::exception& e) {
        Fail(std::string("music: ") + e.what());
    }
    const double beat = 60.0 / song.bpm;
    // At 120 bpm and four steps per beat a step is 0.125 s, so a bar of 16 steps is 2 s or 88200
    // frames at 44100.
    const double step = beat / song.stepsPerBeat;
    const int stepsPerBar = song.beatsPerBar * song.stepsPerBeat;
    int totalSteps = 0;
    for (const Section& s : song.arrangement) {
        totalSteps += s.bars * stepsPerBar;
    }
    // Whole bars by construction, so the loop point sits on a downbeat.
    const std::size_t period = static_cast<std::size_t>(std::lround(totalSteps * step * rate));
    const DelaySpec delay = ParseDelay(recipe.value("delay", json()), beat);
    const ReverbSpec reverb = ParseReverb(recipe.value("reverb", json()));
    const int channels = static_cast<int>(Num(recipe, "channels", 2));

    Bus dry{channels, {}}, delaySend{channels, {}}, reverbSend{channels, {}};
    std::vector<float> voice;
    for (int pass = 0; pass < 2; ++pass) {
        // Starts over in each pass, so both rounds give a note the same seed and therefore the
        // same samples.
        std::uint64_t noteCounter = 0;
        int sectionStart = 0;
        for (const Section& sec : song.arrangement) {
            const int secSteps = sec.bars * stepsPerBar;
            for (const Part& part : sec.parts) {
                const Instrument& inst = song.instruments[part.instrument];
                // Repeats the pattern until the section is full; the last repeat may be cut short.
                for (int rep = 0; rep * part.pattern.steps < secSteps; ++rep) {
                    for (const NoteEvent& e : part.pattern.events) {
                        const int s = rep * part.pattern.steps + e.step;
                        // Events are in step order, so all later ones are outside too. A 32-step
                        // pattern in a 16-step section plays its first half.
                        if (s >= secSteps) {
                            break;
                        }
                        const int absStep = sectionStart + s;
                        // Computed from the absolute step rather than by adding up, so rounding to
                        // frames never accumulates.
                        double t = absStep * step;
                        if (absStep % 2 == 1) {
                            // With swing 0.3 and a step of 0.125 s, every second step comes 0.0375
                            // s late.
                            t += song.swing * step;
                        }
                        const std::size_t at =
                            pass * period + static_cast<std::size_t>(std::lround(t * rate));
                        // Two steps of 0.125 s at legato 0.92 are held for 0.23 s, and the release
                        // follows after that.
                        const double gate = e.length * step * inst.legato;
                        std::vector<int> notes = e.notes;
                        if (notes.empty()) {
                            notes.push_back(-1000);  // a drum: the layers' own pitch
                        }
                        for (int note : notes) {
                            ++noteCounter;
                            for (std::size_t li = 0; li < inst.layers.size(); ++li) {
                                const Layer& l = inst.layers[li];
                                const bool fixedPitch = inst.drum || note == -1000;
                                // A fixed pitch takes the layer's own frequency, without ratio or
                                // transposition. A played note replaces that frequency and applies
                                // the ratio.
                                const double freq =
                                    fixedPitch ? l.freq : MidiToFreq(note + part.transpose) * l.ratio;
                                // Fixed-pitch sounds also keep their layer's own gate, so the
                                // written length of a drum hit does not matter. Multiplying the
                                // counter by 16 leaves room for 16 layers per note before seeds
                                // could coincide.
                                RenderVoice(l, freq, fixedPitch ? GateOf(l, -1) : gate, e.velocity,
                                            MixSeed(seed, noteCounter * 16 + li), rate, voice);
                                const double g = inst.gain * part.gain;
                                // The instrument's pan shifts that of its layers; the sum is
                                // limited to hard left or right.
                                const double pan = std::clamp(inst.pan + l.pan, -1.0, 1.0);
                                dry.Mix(voice, at, g, pan);
                                if (inst.delay > 0) {
                                    delaySend.Mix(voice, at, g * inst.delay, pan);
                                }
                                if (inst.reverb > 0) {
                                    reverbSend.Mix(voice, at, g * inst.reverb, pan);
                                }
                            }
                        }
                    }
                }
            }
            sectionStart += secSteps;
        }
    }
    // All buses get the same length, with room after the second round for the effects to ring out.
    const std::size_t frames = 2 * period + static_cast<std::size_t>(TailSeconds(delay, reverb) * rate);
    dry.Ensure(frames);
    delaySend.Ensure(frames);
    reverbSend.Ensure(frames);
    Bus mix = std::move(dry);
    if (delay.on) {
        const Bus echoes = DelayWet(delaySend, delay, rate);
        AddInto(mix, echoes);
        // Echoes sit in the same room as their source.
        AddInto(reverbSend, echoes);
    }
    if (reverb.on) {
        AddInto(mix, ReverbWet(reverbSend, reverb, rate, channels));
    }
    ApplyMaster(recipe, mix, rate);

    Rendered r;
    r.loop = true;
    // The second round starts with the first one's tails already sounding, so its end runs on into
    // its beginning.
    r.buffer = ToBuffer(mix, period, period, rate);
    return r;
}

}  // namespace

// Reads a capital letter, an optional # or b, and an octave that takes up the rest of the text. C4
// is 60: "C#4" gives 61, "Bb3" 58 and "Cb4" 59. Anything else returns nullopt.
std::optional<int> ParseNote(const std::string& text) {
    if (text.size() < 2) {
        return std::nullopt;
    }
    static const int kBase[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = text[0];
    if (letter < 'A' || letter > 'G') {
        return std::nullopt;
    }
    int pc = kBase[letter - 'A'];
    std::size_t i = 1;
    if (text[i] == '#') {
        ++pc;
        ++i;
    } else if (text[i] == 'b') {
        --pc;
        ++i;
    }
    if (i >= text.size()) {
        return std::nullopt;
    }
    int octave = 0;
    try {
        std::size_t used = 0;
        octave = std::stoi(text.substr(i), &used);
        // stoi stops at the first character that is no digit, so a text such as "C4x" has to be
        // turned away here.
        if (i + used != text.size()) {
            return std::nullopt;
        }
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return (octave + 1) * 12 + pc;
}

// Splits a name into root, quality and optional bass: "F#m7/C#" gives root 6, intervals 0 3 7 10
// and bass 1. Without a slash the bass is the root.
std::optional<Chord> ParseChord(const std::string& text) {
    if (text.empty()) {
        return std::nullopt;
    }
    auto pitchClass = [](const std::string& s, std::size_t& used) -> std::optional<int> {
        if (s.empty() || s[0] < 'A' || s[0] > 'G') {
            return std::nullopt;
        }
        static const int kBase[7] = {9, 11, 0, 2, 4, 5, 7};
        int pc = kBase[s[0] - 'A'];
        used = 1;
        if (s.size() > 1 && (s[1] == '#' || s[1] == 'b')) {
            pc += s[1] == '#' ? 1 : -1;
            used = 2;
        }
        // Adding 12 first keeps C flat from becoming negative: it gives 11.
        return (pc + 12) % 12;
    };
    std::string main = text, bass;
    if (const auto slash = text.find('/'); slash != std::string::npos) {
        main = text.substr(0, slash);
        bass = text.substr(slash + 1);
    }
    std::size_t used = 0;
    auto root = pitchClass(main, used);
    if (!root) {
        return std::nullopt;
    }
    // Semitones above the root. The ninths are written as 14, and PlaceAbove later folds them into
    // the octave. An empty quality is the major chord.
    static const std::map<std::string, std::vector<int>> kQualities = {
        {"", {0, 4, 7}},
        {"m", {0, 3, 7}},
        {"7", {0, 4, 7, 10}},
        {"maj7", {0, 4, 7, 11}},
        {"m7", {0, 3, 7, 10}},
        {"sus2", {0, 2, 7}},
        {"sus4", {0, 5, 7}},
        {"dim", {0, 3, 6}},
        {"aug", {0, 4, 8}},
        {"add9", {0, 4, 7, 14}},
        {"madd9", {0, 3, 7, 14}},
        {"6", {0, 4, 7, 9}},
        {"m6", {0, 3, 7, 9}},
        {"9", {0, 4, 7, 10, 14}},
        {"maj9", {0, 4, 7, 11, 14}},
        {"m9", {0, 3, 7, 10, 14}},
        {"5", {0, 7}},
    };
    // Everything after the root must match a table entry exactly; there is no partial match.
    auto q = kQualities.find(main.substr(used));
    if (q == kQualities.end()) {
        return std::nullopt;
    }
    Chord c;
    c.root = *root;
    c.bass = *root;
    c.intervals = q->second;
    if (!bass.empty()) {
        std::size_t bassUsed = 0;
        auto b = pitchClass(bass, bassUsed);
        // The bass is a bare note name, so "C/Em" is refused.
        if (!b || bassUsed != bass.size()) {
            return std::nullopt;
        }
        c.bass = *b;
    }
    return c;
}

// Reads a written-out line of steps, such as "C4 - E4+G4 .", in which each token is one step.
Pattern ParseSteps(const std::string& text) {
    Pattern p;
    const std::vector<StepToken> tokens = ParseTokens(text);
    p.steps = static_cast<int>(tokens.size());
    AppendEvents(tokens, 0, p, [](const std::string& sym, int) -> std::vector<int> {
        // An empty note list marks a drum hit; RenderMusic then plays the layers at their own
        // pitch.
        if (sym == "x" || sym == "o") {
            return {};
        }
        std::vector<int> notes;
        std::size_t from = 0;
        // Splits at the plus signs. Allowing `from` to equal the size makes a trailing plus yield
        // an empty name, which is reported as an error.
        while (from <= sym.size()) {
            const std::size_t plus = sym.find('+', from);
            const std::string one =
                sym.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
            auto n = ParseNote(one);
            if (!n) {
                Fail("\"" + one + "\" is no note name");
            }
            notes.push_back(*n);
            if (plus == std::string::npos) {
                break;
            }
            from = plus + 1;
        }
        return notes;
    });
    // "o" is a soft hit: half the written velocity.
    std::size_t ev = 0;
    // There is exactly one event per hit, in the same order, so ev walks the events alongside the
    // tokens.
    for (const StepToken& t : tokens) {
        if (t.kind == StepToken::Hit) {
            if (t.symbol == "o") {
                p.events[ev].velocity *= 0.5;
            }
            ++ev;
        }
    }
    return p;
}

// Renders with the seed from the recipe, 1 by default, then brings the result to its level. Stray
// JSON errors, such as a wrong type deep in a list, are turned into a RecipeError on the way.
Rendered Render(const json& recipe) {
    if (!recipe.is_object()) {
        Fail("a recipe must be a JSON object");
    }
    const std::uint64_t seed = static_cast<std::uint64_t>(Num(recipe, "seed", 1));
    const bool music = recipe.contains("music");
    Rendered r;
    try {
        r = music ? RenderMusic(recipe, seed, kSampleRate) : RenderEffect(recipe, seed, kSampleRate);
    } catch (const json::exception& e) {
        Fail(e.what());
    }
    const bool longForm = music || r.loop;
    Normalise n;
    n.shortTerm = !longForm;
    // "level" is an offset in dB from the standard loudness: 3 takes music from -17 to -14.
    n.targetDb = (longForm ? -17.0 : -12.0) + Num(recipe, "level", 0);
    // Vorbis can overshoot the source's peaks a little, so the encoded clips get more room.
    n.ceilingDb = longForm ? -1.5 : -1.0;
    // Effects get 0, which switches the limiter off and leaves turning down as the only remedy for
    // high peaks.
    n.limitDb = longForm ? Num(recipe, "limit", 4.0) : 0.0;
    ApplyNormalise(n, r);
    r.oggQuality = static_cast<float>(Num(recipe, "quality", 0.3));
    return r;
}

// Reads a recipe from disk, comments allowed, and puts the file's name in front of any recipe
// error.
Rendered RenderFile(const std::filesystem::path& recipePath) {
    std::ifstream in(recipePath);
    if (!in) {
        Fail("cannot read " + recipePath.string());
    }
    json j;
    try {
        j = json::parse(in, nullptr, true, /*ignore_comments=*/true);
    } catch (const json::exception& e) {
        Fail(recipePath.string() + ": " + e.what());
    }
    try {
        return Render(j);
    } catch (const RecipeError& e) {
        Fail(recipePath.filename().string() + ": " + e.what());
    }
}

}  // namespace sfx
