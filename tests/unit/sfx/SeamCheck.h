#pragma once
// Checks shared by the synthesiser's tests and the built-clip tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "Audio.h"

namespace sfxtest {

inline double WindowRms(const sfx::Buffer& b, std::size_t fromFrame, std::size_t frames) {
    double sum = 0;
    const std::size_t ch = static_cast<std::size_t>(b.channels);
    for (std::size_t f = fromFrame; f < fromFrame + frames; ++f) {
        for (std::size_t c = 0; c < ch; ++c) {
            sum += static_cast<double>(b.samples[f * ch + c]) * b.samples[f * ch + c];
        }
    }
    return std::sqrt(sum / static_cast<double>(frames * ch));
}

// The loop point must be no harsher than the music itself: the step from the last sample
// to the first no larger than the steps just before it, and the high-frequency energy
// (first differences) of a 2 ms window across the seam no higher than the loudest such
// window anywhere in the clip, the downbeats and drum hits included.
inline void ExpectNoClickAtSeam(const sfx::Buffer& b, const std::string& what) {
    const std::size_t ch = static_cast<std::size_t>(b.channels);
    const std::size_t n = b.frames();
    ASSERT_GT(n, 4096u) << what;
    auto at = [&](std::size_t frame, std::size_t c) {
        return static_cast<double>(b.samples[(frame % n) * ch + c]);
    };
    double seam = 0, inside = 0;
    for (std::size_t c = 0; c < ch; ++c) {
        seam = std::max(seam, std::fabs(at(0, c) - at(n - 1, c)));
        for (std::size_t f = n - 2048; f < n; ++f) {
            inside = std::max(inside, std::fabs(at(f, c) - at(f - 1, c)));
        }
    }
    EXPECT_LE(seam, inside * 1.5 + 1e-3) << what << ": the loop point jumps further than the music does";

    const std::size_t win = static_cast<std::size_t>(b.rate) / 500;
    auto hfEnergy = [&](std::size_t start) {  // window of `win` frames from `start`, wrapping
        double sum = 0;
        for (std::size_t f = start; f < start + win; ++f) {
            for (std::size_t c = 0; c < ch; ++c) {
                const double d = at(f + 1, c) - at(f, c);
                sum += d * d;
            }
        }
        return sum;
    };
    double loudest = 0;
    for (std::size_t start = win; start + 2 * win < n; start += win / 2) {
        loudest = std::max(loudest, hfEnergy(start));
    }
    EXPECT_LE(hfEnergy(n - win / 2), loudest) << what << ": the seam is harsher than anything in the clip";
}

// Where nothing new starts at the loop point, the sound just before the seam must go on
// after it: 10 ms either side within 3 dB. This is what fails when tails are not wrapped
// round into the head.
inline void ExpectEnergyCarriesOver(const sfx::Buffer& b, const std::string& what) {
    const std::size_t n = b.frames();
    const std::size_t win = static_cast<std::size_t>(b.rate) / 100;
    ASSERT_GT(n, 2 * win) << what;
    const double before = WindowRms(b, n - win, win);
    const double after = WindowRms(b, 0, win);
    EXPECT_NEAR(sfx::ToDb(after), sfx::ToDb(before), 3.0) << what;
}

}  // namespace sfxtest
