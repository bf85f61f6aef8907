#pragma once
#include <cstddef>
#include <cstdint>

namespace engine {

// Keeps the final mix off full scale. The mixer adds its channels together
// at a fraction of their level (kChannelHeadroom), so even several loud
// sounds over the music add up below full scale without being cut; this then
// brings the sum back up by kMakeupGain and, where that would pass the
// ceiling, turns the gain down at once and lets it come back smoothly. A lone
// sound plays at kChannelHeadroom × kMakeupGain of its level.
class MixLimiter {
public:
    // Every channel is mixed at this share of its volume.
    static constexpr float kChannelHeadroom = 0.25f;
    // The mix is raised by this before the ceiling is applied.
    static constexpr float kMakeupGain = 3.f;
    // The loudest sample that leaves, as a share of full scale.
    static constexpr float kCeiling = 0.97f;
    // How long the gain takes to come most of the way back after a peak.
    static constexpr float kReleaseSeconds = 0.12f;

    MixLimiter(int sampleRate, int channels);

    // Signed 16-bit samples, `channels` interleaved, processed in place.
    void Process(int16_t* samples, size_t count);

    float gain() const { return m_gain; }

private:
    int m_channels;
    float m_release;
    float m_gain = 1.f;
};

}  // namespace engine
