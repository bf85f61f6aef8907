#pragma once
#include <cstdint>

// What one run amounted to: the figures a balancing pass or a test reads at
// its end. The run controller keeps it; nothing in play depends on it.
struct RunStats {
    int32_t score = 0;
    int32_t floors = 0;         // successful landings, the continue's restart not counted again
    int32_t perfects = 0;       // perfect landings, fever ones included
    int32_t longestChain = 0;   // longest row of perfect landings
    int32_t fevers = 0;         // fevers started
    int32_t goldCredited = 0;   // gold added to the account during the run
    int32_t rewardPayouts = 0;  // reward-object thresholds paid
    int32_t pieceIndex = 0;     // floor of the run's piece box, 0 = none
    bool pieceCollected = false;
    bool continueOffered = false;
    bool continueTaken = false;
    int32_t currentChain = 0;  // the row of perfect landings still going, for longestChain
};
