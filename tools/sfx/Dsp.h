/*
 * Supplies the signal building blocks for the synthesiser: a seeded random generator, a per-sample
 * filter and a stereo reverb. Each object carries its own running state, so one instance serves
 * one stream of samples, fed in time order. A Filter is configured through Set and then fed
 * through Process, and Set may be called again in mid-stream. A Reverb gets its line lengths in
 * the constructor and then turns one mono sample at a time into a left and right pair.
 */
#pragma once
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace sfx {

inline constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Our own generator so a recipe sounds the same on every machine and library:
// splitmix64 seeding into xorshift64*.
class Rng {
public:
    explicit Rng(std::uint64_t seed) {
        std::uint64_t z = seed + 0x9E3779B97F4A7C15ull;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        // A zero state would stay zero through the shifts in Next, so the lowest bit is forced on.
        state_ = (z ^ (z >> 31)) | 1ull;
    }
    std::uint64_t Next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545F4914F6CDD1Dull;
    }
    // Uniform in [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    // Uniform in [-1, 1).
    double Bipolar() { return Unit() * 2.0 - 1.0; }

private:
    std::uint64_t state_;
};

// Derives a new seed from two numbers. The arguments are not interchangeable: a is multiplied
// first, so (1, 2) and (2, 1) lead to different seeds.
inline std::uint64_t MixSeed(std::uint64_t a, std::uint64_t b) {
    std::uint64_t z = a * 0x9E3779B97F4A7C15ull + b + 0x632BE59BD9B4E019ull;
    z = (z ^ (z >> 29)) * 0xBF58476D1CE4E5B9ull;
    return z ^ (z >> 32);
}

enum class FilterType { None, LowPass, HighPass, BandPass, OnePoleLow, OnePoleHigh };

// RBJ cookbook biquad, transposed direct form II; the one-pole kinds share the state.
class Filter {
public:
    // Writes the coefficients and leaves z1_ and z2_ alone, so a running filter can be retuned
    // without restarting its signal. The cutoff is held between 10 Hz and 0.45 of the rate, 19845
    // Hz at 44100, and the floor on q keeps the division for alpha finite.
    void Set(FilterType type, double cutoff, double q, double rate) {
        type_ = type;
        cutoff = std::fmin(std::fmax(cutoff, 10.0), rate * 0.45);
        q = std::fmax(q, 0.05);
        if (type == FilterType::OnePoleLow || type == FilterType::OnePoleHigh) {
            // The share of the old value kept per sample: 1000 Hz at 44100 gives about 0.867, so
            // the output moves some 13% towards the input each time.
            p_ = std::exp(-kTwoPi * cutoff / rate);
            return;
        }
        const double w = kTwoPi * cutoff / rate;
        const double cw = std::cos(w);
        const double alpha = std::sin(w) / (2.0 * q);
        double b0 = 0, b1 = 0, b2 = 0;
        switch (type) {
            case FilterType::LowPass:
                b0 = (1 - cw) / 2;
                b1 = 1 - cw;
                b2 = (1 - cw) / 2;
                break;
            case FilterType::HighPass:
                b0 = (1 + cw) / 2;
                b1 = -(1 + cw);
                b2 = (1 + cw) / 2;
                break;
            case FilterType::BandPass:  // constant 0 dB peak
                b0 = alpha;
                b1 = 0;
                b2 = -alpha;
                break;
            default:
                break;
        }
        const double a0 = 1 + alpha;
        b0_ = b0 / a0;
        b1_ = b1 / a0;
        b2_ = b2 / a0;
        a1_ = -2 * cw / a0;
        a2_ = (1 - alpha) / a0;
    }

    double Process(double x) {
        switch (type_) {
            case FilterType::None:
                return x;
            case FilterType::OnePoleLow:
                z1_ = x * (1 - p_) + z1_ * p_;
                return z1_;
            case FilterType::OnePoleHigh:
                z1_ = x * (1 - p_) + z1_ * p_;
                // The high-pass is the input minus its own low-passed copy.
                return x - z1_;
            default: {
                const double y = b0_ * x + z1_;
                // z1_ takes the old z2_, so these two updates must stay in this order.
                z1_ = b1_ * x - a1_ * y + z2_;
                z2_ = b2_ * x - a2_ * y;
                return y;
            }
        }
    }

private:
    FilterType type_ = FilterType::None;
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, p_ = 0;
    double z1_ = 0, z2_ = 0;
};

// A small Schroeder–Moorer room: eight damped combs into four allpasses per side,
// the right side's lines a little longer so the tail spreads across the stereo field.
class Reverb {
public:
    Reverb(double room, double damp, int rate, int stereoSpread) {
        static constexpr int kCombs[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
        static constexpr int kAllpasses[4] = {556, 441, 341, 225};
        const double scale = rate / 44100.0;
        // Room 0 to 1 maps to a loop gain of 0.7 to 0.98. It must stay below 1 or the tail would
        // never die away.
        feedback_ = 0.7 + 0.28 * room;
        damp_ = 0.4 * damp;
        for (int side = 0; side < 2; ++side) {
            const int extra = side == 0 ? 0 : stereoSpread;
            for (int i = 0; i < 8; ++i) {
                // Lengths are given for 44100 Hz and scaled to the rate. Each line needs at least
                // one element, because Process reads line[pos] unchecked.
                combs_[side][i].line.assign(static_cast<std::size_t>((kCombs[i] + extra) * scale), 0.0);
            }
            for (int i = 0; i < 4; ++i) {
                allpasses_[side][i].line.assign(static_cast<std::size_t>((kAllpasses[i] + extra) * scale),
                                                0.0);
            }
        }
    }

    // One input sample in, a wet pair out.
    void Process(double in, double& left, double& right) {
        // A steady input builds up by 1 / (1 - feedback_) in a comb, 50 times at room 1, and eight
        // combs are summed, so the input is scaled down first.
        const double x = in * 0.015;
        double out[2];
        for (int side = 0; side < 2; ++side) {
            double sum = 0;
            for (auto& c : combs_[side]) {
                const double y = c.line[c.pos];
                c.store = y * (1 - damp_) + c.store * damp_;
                // Overwrites the slot just read, which makes the delay exactly the length of the
                // line. The damped store is fed back, so high frequencies fade sooner.
                c.line[c.pos] = x + c.store * feedback_;
                if (++c.pos == c.line.size()) {
                    c.pos = 0;
                }
                sum += y;
            }
            for (auto& a : allpasses_[side]) {
                const double buffered = a.line[a.pos];
                a.line[a.pos] = sum + buffered * 0.5;
                if (++a.pos == a.line.size()) {
                    a.pos = 0;
                }
                // The line above still needs the old sum as this stage's input, so it is replaced
                // last.
                sum = buffered - sum;
            }
            out[side] = sum;
        }
        left = out[0];
        right = out[1];
    }

private:
    struct Line {
        std::vector<double> line;
        std::size_t pos = 0;
        // The comb's low-pass memory; the allpasses leave it untouched.
        double store = 0;
    };
    Line combs_[2][8];
    Line allpasses_[2][4];
    double feedback_ = 0.8;
    double damp_ = 0.2;
};

}  // namespace sfx
