#pragma once
#include <array>
#include <cstdint>

namespace engine {

// The one random generator of the game (xoshiro128**), so a run can be replayed
// from its seed. Integer ranges exclude the upper bound; float ranges include it.
class Random {
public:
    static void InitState(uint32_t seed);
    static uint32_t seed() { return s_seed; }
    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // A float in [0, 1].
    static float value();
    static uint32_t NextUInt();
    // The generator's whole state: taken at a run's start and put back to replay it.
    using State = std::array<uint32_t, 4>;
    static State GetState();
    static void SetState(const State& state);

private:
    static inline uint32_t s_seed = 0;
    static inline uint32_t s_state[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x6A09E667u};
};

}  // namespace engine
