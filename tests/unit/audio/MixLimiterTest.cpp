// The final mix never reaches full scale: the channels are summed with
// headroom, as the mixer does, and the limiter makes up the level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio/MixLimiter.h"

namespace {

using engine::MixLimiter;

constexpr int kRate = 44100;
constexpr float kPi = 3.14159265f;

struct Voice {
    float peak;  // of the sound file, as a share of full scale
    float hz;
};

// What the mixer hands over: every voice at its channel's share, summed and
// cut to 16 bits as the mixer cuts; and how many samples it had to cut.
std::vector<int16_t> Mix(const std::vector<Voice>& voices, float seconds, int& cut) {
    const size_t frames = static_cast<size_t>(seconds * kRate);
    std::vector<int16_t> out(frames * 2);
    cut = 0;
    for (size_t f = 0; f < frames; ++f) {
        float sum = 0.f;
        // Cosines all peak together at the start: the worst case of a chain.
        for (const Voice& v : voices)
            sum += v.peak * std::cos(2.f * kPi * v.hz * static_cast<float>(f) / kRate);
        float s = sum * MixLimiter::kChannelHeadroom * 32768.f;
        if (s > 32767.f || s < -32768.f)
            ++cut;
        s = std::clamp(s, -32768.f, 32767.f);
        out[2 * f] = out[2 * f + 1] = static_cast<int16_t>(std::lround(s));
    }
    return out;
}

int Peak(const std::vector<int16_t>& v) {
    int peak = 0;
    for (int16_t s : v)
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

TEST(MixLimiterTest, APerfectChainOverTheMusicNeverReachesFullScale) {
    // The music and the loudest sounds that meet in play, at their files' peaks:
    // music, jump, perfect, landing, the gift's coins.
    const std::vector<Voice> chain = {
        {0.89f, 110.f}, {0.64f, 523.f}, {0.5f, 659.f}, {0.43f, 784.f}, {0.79f, 988.f}};
    int cut = 0;
    std::vector<int16_t> mix = Mix(chain, 1.f, cut);
    EXPECT_EQ(cut, 0) << "the mixer itself cut the sum: not enough headroom";
    MixLimiter limiter(kRate, 2);
    limiter.Process(mix.data(), mix.size());
    EXPECT_LE(Peak(mix), static_cast<int>(MixLimiter::kCeiling * 32768.f) + 1);
    EXPECT_LT(Peak(mix), 32767);
}

TEST(MixLimiterTest, ALoneSoundPassesAtTheMadeUpLevelUntouched) {
    int cut = 0;
    const std::vector<int16_t> in = Mix({{0.3f, 440.f}}, 0.5f, cut);
    std::vector<int16_t> out = in;
    MixLimiter limiter(kRate, 2);
    limiter.Process(out.data(), out.size());
    for (size_t i = 0; i < in.size(); ++i)
        ASSERT_NEAR(out[i], in[i] * MixLimiter::kMakeupGain, 1.0) << "sample " << i;
    EXPECT_FLOAT_EQ(limiter.gain(), 1.f);
}

TEST(MixLimiterTest, AfterAPeakTheLevelComesBackSmoothly) {
    MixLimiter limiter(kRate, 2);
    int cut = 0;
    std::vector<int16_t> loud = Mix({{3.5f, 200.f}}, 0.1f, cut);
    limiter.Process(loud.data(), loud.size());
    EXPECT_LT(limiter.gain(), 0.5f);
    std::vector<int16_t> quiet = Mix({{0.2f, 200.f}}, 0.6f, cut);
    float last = limiter.gain();
    // Half a second on, the gain has risen step by step, never jumping.
    for (size_t at = 0; at + 2 * 441 <= quiet.size(); at += 2 * 441) {
        limiter.Process(quiet.data() + at, 2 * 441);
        EXPECT_GE(limiter.gain(), last - 1e-6f);
        EXPECT_LE(limiter.gain() - last, 0.2f);
        last = limiter.gain();
    }
    EXPECT_GT(limiter.gain(), 0.98f);
}

}  // namespace
