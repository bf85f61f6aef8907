/*
 * Scales each frame by the makeup gain and a limiting gain that drops at once and recovers
 * gradually. m_gain carries over between Process calls, so consecutive buffers of a stream should
 * pass through the same object in order.
 */
#include "engine/audio/MixLimiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

MixLimiter::MixLimiter(int sampleRate, int channels)
    : m_channels(std::max(channels, 1)),
      m_release(1.f - std::exp(-1.f / (kReleaseSeconds * static_cast<float>(std::max(sampleRate, 1))))) {}

void MixLimiter::Process(int16_t* samples, size_t count) {
    constexpr float kFull = 32768.f;
    const size_t frames = count / static_cast<size_t>(m_channels);
    for (size_t f = 0; f < frames; ++f) {
        int16_t* frame = samples + f * static_cast<size_t>(m_channels);
        // The channels of a frame share one gain, so the stereo image holds.
        float peak = 0.f;
        for (int c = 0; c < m_channels; ++c)
            peak = std::max(peak, std::abs(static_cast<float>(frame[c])) / kFull * kMakeupGain);
        // A full-scale sample gives a peak of 3, so limit is 0.97 / 3, about 0.323, and it leaves
        // at 0.97.
        const float limit = peak > kCeiling ? kCeiling / peak : 1.f;
        m_gain = limit < m_gain ? limit : m_gain + (std::min(limit, 1.f) - m_gain) * m_release;
        m_gain = std::min(m_gain, limit);
        const float scale = kMakeupGain * m_gain;
        for (int c = 0; c < m_channels; ++c)
            frame[c] = static_cast<int16_t>(std::lround(std::clamp(frame[c] * scale, -kFull, kFull - 1.f)));
    }
}

}  // namespace engine
