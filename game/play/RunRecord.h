#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Random.h"
#include "game/play/RunStats.h"

// One run as a file: what the run started from (the program's version, the
// seed, the random generator's state, the account values the rules read) and
// everything that steered it, each at the fixed step where it took effect.
// Played back on the same version it gives the same run, whatever the frame
// rate of the screen it was played on or is replayed on.
struct RunRecord {
    // What steered the run. A step number counts the fixed steps of the run
    // in which it moved (held steps of a pause count none).
    enum class Kind : uint8_t {
        Jump,              // a tap that jumped, between steps
        Bounce,            // the small bounce after a landing, between steps
        PlayBegins,        // the countdown ended, inside its step
        ContinueTaken,     // the continue offer, answered yes
        ContinueDeclined,  // the continue offer, answered no or run out
        PerfectOn,         // the developer's every-landing-perfect switch
        PerfectOff,
    };
    struct Event {
        int64_t step = 0;
        Kind kind = Kind::Jump;
    };
    // A stretch in which the run stood still (paused, then counting back in):
    // the frames of the run after which it began, and how many it lasted.
    // Its steps are no part of the run, but its frames are.
    struct Hold {
        int64_t afterFrame = 0;
        int64_t frames = 0;
    };
    // The account values the run reads.
    struct AccountState {
        int32_t unit = 0;  // item index of the worn unit
        int32_t gold = 0;
        int32_t bestScore = 0;
        int32_t accuScore = 0;
        int32_t inGameCount = 0;
        int32_t pieceInGameCount = 0;
        int32_t pCoinAddRatio = 0;
        int32_t pCoin = 0;
    };

    // Where the box patterns stood: a pattern runs on from one run into the next.
    struct PatternState {
        int32_t selected = -1;  // the running pattern, -1 none
        int32_t previous = -1;
        int32_t count = 0;
    };

    static constexpr int kFormatVersion = 1;
    // A record is a few kilobytes; anything far larger is not one of ours.
    static constexpr size_t kMaxBytes = 4u << 20;

    std::string version;  // the program's version that played it
    int32_t run = 1;      // the run's number, as its report line says
    uint32_t seed = 0;
    engine::Random::State random{};  // at the run's set-up, before its piece box is drawn
    AccountState account;
    PatternState pattern;
    // The fixed-step clock's gathered time when the run began (see
    // Engine::fixedStepPhase): the frames a run takes depend on it.
    double stepPhase = 0.0;
    // The clocks then (game, fixed-step and real time): waits in seconds end
    // in the same frame only from the same reading, to the last bit.
    double clockTime = 0.0;
    double clockFixedTime = 0.0;
    double clockRealtime = 0.0;
    std::vector<Event> events;
    // For each answer to the continue offer, the frames it came after the
    // offer: the answer ends the offer in that frame, however the steps fell.
    std::vector<int64_t> answerFrames;
    // The holds, in order; a run that was never paused has none.
    std::vector<Hold> holds;
    // The frames the end of the run waited behind the piece-coin offer: a
    // replay asks nothing, so it waits as long instead.
    int64_t pieceOfferFrames = 0;
    // The generator's state as each box was made: the boxes come out the same
    // however many random numbers the effects drew in between.
    std::vector<engine::Random::State> spawns;
    // What the run came to.
    RunStats stats;
    int64_t frames = 0;
    int64_t steps = 0;
    bool capped = false;

    // The file's text: JSON with its checksum.
    std::string ToText() const;
    // Reads a record; nullopt with the reason in `why` for a damaged,
    // truncated or foreign file. A record of another version reads, and says
    // so through `version`.
    static std::optional<RunRecord> Parse(std::string_view text, std::string& why);
};

// The records the game keeps in the data folder: the best run and the last
// kKeepLast runs, in "runs/".
class RunRecordStore {
public:
    static constexpr const char* kFolder = "runs";
    static constexpr const char* kBestName = "best.run";
    static constexpr int kKeepLast = 20;

    // Writes `record` crash-safe as the newest run and, when it scores at
    // least as well as the kept best, as the best too; drops the oldest runs
    // beyond kKeepLast. False (logged) when it could not be written.
    static bool Keep(const std::filesystem::path& dataDir, const RunRecord& record);
    // The kept run files, oldest first, the best last.
    static std::vector<std::filesystem::path> Files(const std::filesystem::path& dataDir);
};
