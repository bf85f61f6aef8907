/*
 * Draws the game's random numbers from one static four-word state. InitState fills it from a seed,
 * NextUInt advances it one step, and both Range forms and value() draw through NextUInt. Since all
 * callers share the state, an extra or missing draw shifts every later result.
 */
#include "engine/core/Random.h"

#include <cstddef>

namespace engine {

namespace {
uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

// splitmix32 spreads a small seed over the whole state.
uint32_t SplitMix(uint32_t& x) {
    uint32_t z = (x += 0x9E3779B9u);
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
}
}  // namespace

void Random::InitState(uint32_t seed) {
    s_seed = seed;
    uint32_t x = seed;
    for (auto& word : s_state)
        word = SplitMix(x);
}

Random::State Random::GetState() {
    return {s_state[0], s_state[1], s_state[2], s_state[3]};
}

void Random::SetState(const State& state) {
    for (std::size_t i = 0; i < state.size(); ++i)
        s_state[i] = state[i];
}

uint32_t Random::NextUInt() {
    uint32_t* s = s_state;
    const uint32_t result = Rotl(s[1] * 5u, 7) * 9u;
    // Taken from s[1] before the steps below change it.
    const uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty range returns without a draw, so the state does not advance.
    if (maxExclusive <= minInclusive)
        return minInclusive;
    // Widened to 64 bits because the difference can overflow int. Range(-2, 3) has span 5; a draw
    // of 0x80000000 gives r = 2, so 0 is returned.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Multiply-shift maps 32 random bits onto the span without modulo bias worth noticing.
    const uint64_t r = (static_cast<uint64_t>(NextUInt()) * span) >> 32;
    return static_cast<int>(minInclusive + static_cast<int64_t>(r));
}

float Random::value() {
    // 24 bits over [0, 2^24] so both ends are reachable.
    const uint32_t r = NextUInt() >> 7;  // 0 .. 2^25-1
    return static_cast<float>(r % (1u << 24 | 1u)) / static_cast<float>(1u << 24);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

}  // namespace engine
