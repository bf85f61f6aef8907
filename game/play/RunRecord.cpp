/*
 * Turns a run into checksummed JSON text and back, and stores such texts as numbered files beside
 * one best file. Writing goes through two layers: the run's fields are dumped to a body text,
 * which is then wrapped as a string together with its hash. Reading unwraps them in the opposite
 * order and gives up at the first check that fails. The store uses both directions, since the kept
 * best must be parsed to compare its score. The JSON keys and the hex layout are spelled out once
 * for writing and once for reading, so both sides must change together.
 */
#include "game/play/RunRecord.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/Debug.h"
#include "engine/core/FileUtil.h"
#include "game/profile/Checksum.h"

namespace {

constexpr const char* kFormat = "skyhop run";
constexpr const char* kRunPrefix = "run-";
constexpr const char* kRunSuffix = ".run";

// The generator's states as one hex text, 32 digits a state.
std::string StatesToHex(const std::vector<engine::Random::State>& states) {
    std::string hex;
    hex.reserve(states.size() * 32);
    // Eight hex digits and the terminating null.
    char word[9];
    for (const auto& s : states)
        for (uint32_t w : s) {
            // The zero padding fixes the width: 0x1f becomes "0000001f". HexToStates cuts the text
            // every eight characters, so a shorter word would shift all that follow.
            std::snprintf(word, sizeof word, "%08x", w);
            hex += word;
        }
    return hex;
}

// Reverses StatesToHex. An empty text gives no states and counts as success. On a bad digit
// `states` is already resized and partly filled, so the caller must drop it when this returns
// false.
bool HexToStates(const std::string& hex, std::vector<engine::Random::State>& states) {
    if (hex.size() % 32 != 0)
        return false;
    states.resize(hex.size() / 32);
    for (size_t i = 0; i < hex.size(); i += 8) {
        uint32_t w = 0;
        for (size_t k = i; k < i + 8; ++k) {
            const char c = hex[k];
            // Only lowercase digits pass, as "%08x" writes them; an uppercase letter makes the
            // text invalid.
            const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (d < 0)
                return false;
            w = w << 4 | static_cast<uint32_t>(d);
        }
        // `i` counts characters: at i = 40 the word belongs to state 40 / 32 = 1, word (40 % 32) /
        // 8 = 1.
        states[i / 32][(i % 32) / 8] = w;
    }
    return true;
}

// `currentChain` is not written, as it only serves while a run is going; a record read back has it
// at 0.
nlohmann::ordered_json StatsToJson(const RunStats& s) {
    return {{"score", s.score},
            {"floors", s.floors},
            {"perfects", s.perfects},
            {"longest_chain", s.longestChain},
            {"fevers", s.fevers},
            {"gold", s.goldCredited},
            {"reward_payouts", s.rewardPayouts},
            {"piece_index", s.pieceIndex},
            {"piece_collected", s.pieceCollected},
            {"continue_offered", s.continueOffered},
            {"continue_taken", s.continueTaken}};
}

// A missing key or a value of an unusable type throws here; Parse calls this inside its try block
// and turns that into a refusal.
void StatsFromJson(const nlohmann::json& j, RunStats& s) {
    s.score = j.at("score").get<int32_t>();
    s.floors = j.at("floors").get<int32_t>();
    s.perfects = j.at("perfects").get<int32_t>();
    s.longestChain = j.at("longest_chain").get<int32_t>();
    s.fevers = j.at("fevers").get<int32_t>();
    s.goldCredited = j.at("gold").get<int32_t>();
    s.rewardPayouts = j.at("reward_payouts").get<int32_t>();
    s.pieceIndex = j.at("piece_index").get<int32_t>();
    s.pieceCollected = j.at("piece_collected").get<bool>();
    s.continueOffered = j.at("continue_offered").get<bool>();
    s.continueTaken = j.at("continue_taken").get<bool>();
}

// The number of a kept run's file ("run-000042.run"), or -1.
long long RunNumber(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    const std::string prefix = kRunPrefix, suffix = kRunSuffix;
    // At least one digit must stand between the two parts, so "run-.run" (4 + 4 characters) is
    // refused. The length test comes first because the subtraction below it would wrap on a
    // shorter name.
    if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return -1;
    long long n = 0;
    for (size_t i = prefix.size(); i < name.size() - suffix.size(); ++i) {
        // The limit is tested before the multiplication, so `n` ends at 10000000000009 at most and
        // cannot overflow.
        if (name[i] < '0' || name[i] > '9' || n > 1000000000000LL)
            return -1;
        n = n * 10 + (name[i] - '0');
    }
    return n;
}

// Lists the numbered runs in ascending order, which Keep relies on for the next number and for
// choosing what to delete. The best file has no number and is left out.
std::vector<std::pair<long long, std::filesystem::path>> KeptRuns(const std::filesystem::path& folder) {
    std::vector<std::pair<long long, std::filesystem::path>> runs;
    std::error_code ec;
    // With the error code, a folder that does not exist yet gives an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (const long long n = RunNumber(entry.path()); n >= 0 && entry.is_regular_file(ec))
            runs.emplace_back(n, entry.path());
    // Pairs compare by number first, so run 1000000 follows run 999999, though its file name would
    // sort before it as text.
    std::sort(runs.begin(), runs.end());
    return runs;
}

}  // namespace

std::string RunRecord::ToText() const {
    nlohmann::ordered_json body;
    body["version"] = version;
    body["run"] = run;
    body["seed"] = seed;
    body["random"] = StatesToHex({random});
    body["account"] = {{"unit", account.unit},
                       {"gold", account.gold},
                       {"best_score", account.bestScore},
                       {"accu_score", account.accuScore},
                       {"in_game_count", account.inGameCount},
                       {"piece_in_game_count", account.pieceInGameCount},
                       {"p_coin_add_ratio", account.pCoinAddRatio},
                       {"p_coin", account.pCoin}};
    body["step_phase"] = stepPhase;
    // Parse reads these by position. The doubles are dumped with enough digits to come back
    // exactly; one that is not finite would become null, which Parse refuses.
    body["clock"] = {clockTime, clockFixedTime, clockRealtime};
    body["pattern"] = {
        {"selected", pattern.selected}, {"previous", pattern.previous}, {"count", pattern.count}};
    // Pairs of step and kind, flat: a long run stays a few kilobytes.
    nlohmann::ordered_json flat = nlohmann::ordered_json::array();
    for (const Event& e : events) {
        flat.push_back(e.step);
        // The enumerator's position is what the file holds, so new kinds belong at the end of
        // Kind. PlayBegins at step 180 and a Jump at step 200 give [180, 2, 200, 0].
        flat.push_back(static_cast<int>(e.kind));
    }
    body["events"] = std::move(flat);
    body["answer_frames"] = answerFrames;
    // Only when there are some: a run that was never held or asked reads as before.
    if (!holds.empty()) {
        nlohmann::ordered_json flatHolds = nlohmann::ordered_json::array();
        for (const Hold& h : holds) {
            flatHolds.push_back(h.afterFrame);
            flatHolds.push_back(h.frames);
        }
        body["holds"] = std::move(flatHolds);
    }
    if (pieceOfferFrames != 0)
        body["piece_offer_frames"] = pieceOfferFrames;
    body["spawns"] = StatesToHex(spawns);
    body["result"] = StatsToJson(stats);
    body["frames"] = frames;
    body["steps"] = steps;
    body["capped"] = capped;
    const std::string bodyText = body.dump();
    nlohmann::ordered_json file;
    file["format"] = kFormat;
    file["format_version"] = kFormatVersion;
    file["sha256"] = Sha256Hex(bodyText);
    // The body goes in as text, so the checksum covers exactly what is read back.
    file["body"] = bodyText;
    // Dumping escapes the body's quotes, so it stays one string value. The final newline is
    // whitespace to the JSON parser.
    return file.dump() + "\n";
}

std::optional<RunRecord> RunRecord::Parse(std::string_view text, std::string& why) {
    if (text.size() > kMaxBytes) {
        why = "too large to be a run record";
        return std::nullopt;
    }
    // The last argument turns exceptions off: malformed text yields a discarded value, tested
    // next.
    const nlohmann::json file = nlohmann::json::parse(text, nullptr, false);
    if (file.is_discarded() || !file.is_object()) {
        why = "not a run record (damaged or cut short)";
        return std::nullopt;
    }
    // `file` is const, and indexing a const object with an absent key is undefined, hence
    // `contains` before each lookup.
    if (!file.contains("format") || file["format"] != kFormat) {
        why = "not a run record";
        return std::nullopt;
    }
    if (!file.contains("format_version") || file["format_version"] != kFormatVersion) {
        why = "a run record of another format";
        return std::nullopt;
    }
    // The body must be known to be a string before it is fetched: this runs outside the try block,
    // where a wrong type would throw out of Parse.
    if (!file.contains("body") || !file["body"].is_string() || !file.contains("sha256") ||
        file["sha256"] != Sha256Hex(file["body"].get<std::string>())) {
        why = "a damaged run record (its checksum does not match)";
        return std::nullopt;
    }
    // Should the body not be a JSON object, the first `at` below throws and the catch handles it.
    const nlohmann::json body = nlohmann::json::parse(file["body"].get<std::string>(), nullptr, false);
    RunRecord r;
    try {
        r.version = body.at("version").get<std::string>();
        r.run = body.at("run").get<int32_t>();
        r.seed = body.at("seed").get<uint32_t>();
        std::vector<engine::Random::State> start;
        // The start is a single state, exactly 32 digits; `start[0]` needs that check.
        if (!HexToStates(body.at("random").get<std::string>(), start) || start.size() != 1)
            throw std::runtime_error("random");
        r.random = start[0];
        const nlohmann::json& a = body.at("account");
        r.account.unit = a.at("unit").get<int32_t>();
        r.account.gold = a.at("gold").get<int32_t>();
        r.account.bestScore = a.at("best_score").get<int32_t>();
        r.account.accuScore = a.at("accu_score").get<int32_t>();
        r.account.inGameCount = a.at("in_game_count").get<int32_t>();
        r.account.pieceInGameCount = a.at("piece_in_game_count").get<int32_t>();
        r.account.pCoinAddRatio = a.at("p_coin_add_ratio").get<int32_t>();
        r.account.pCoin = a.at("p_coin").get<int32_t>();
        r.stepPhase = body.at("step_phase").get<double>();
        const nlohmann::json& clock = body.at("clock");
        if (!clock.is_array() || clock.size() != 3)
            throw std::runtime_error("clock");
        r.clockTime = clock[0].get<double>();
        r.clockFixedTime = clock[1].get<double>();
        r.clockRealtime = clock[2].get<double>();
        const nlohmann::json& pattern = body.at("pattern");
        r.pattern.selected = pattern.at("selected").get<int32_t>();
        r.pattern.previous = pattern.at("previous").get<int32_t>();
        r.pattern.count = pattern.at("count").get<int32_t>();
        const nlohmann::json& flat = body.at("events");
        if (!flat.is_array() || flat.size() % 2 != 0)
            throw std::runtime_error("events");
        int64_t last = 0;
        for (size_t i = 0; i < flat.size(); i += 2) {
            const int64_t step = flat[i].get<int64_t>();
            const int kind = flat[i + 1].get<int>();
            // Equal steps are allowed, since several events can fall on one step; a step going
            // backwards or below 0 is refused. PerfectOff serves as the upper bound because it is
            // the last kind, so appending a kind means moving this bound.
            if (step < last || kind < 0 || kind > static_cast<int>(Kind::PerfectOff))
                throw std::runtime_error("events");
            last = step;
            r.events.push_back({step, static_cast<Kind>(kind)});
        }
        r.answerFrames = body.at("answer_frames").get<std::vector<int64_t>>();
        // Both absent from the records of runs that had none, and from
        // records written before they were kept.
        if (body.contains("holds")) {
            const nlohmann::json& holds = body["holds"];
            if (!holds.is_array() || holds.size() % 2 != 0)
                throw std::runtime_error("holds");
            int64_t end = 0;
            for (size_t i = 0; i < holds.size(); i += 2) {
                const Hold h{holds[i].get<int64_t>(), holds[i + 1].get<int64_t>()};
                // In order, apart and each at least a frame long.
                if (h.afterFrame < end || h.frames <= 0)
                    throw std::runtime_error("holds");
                // A hold of 30 frames after frame 100 ends at 130: the next may begin at 130, but
                // one at 120 is refused.
                end = h.afterFrame + h.frames;
                r.holds.push_back(h);
            }
        }
        // The typed zero matters: `value` reads the number as the type of its default, and a plain
        // 0 would read it as an int.
        r.pieceOfferFrames = body.value("piece_offer_frames", int64_t{0});
        if (r.pieceOfferFrames < 0)
            throw std::runtime_error("piece_offer_frames");
        if (!HexToStates(body.at("spawns").get<std::string>(), r.spawns))
            throw std::runtime_error("spawns");
        StatsFromJson(body.at("result"), r.stats);
        r.frames = body.at("frames").get<int64_t>();
        r.steps = body.at("steps").get<int64_t>();
        r.capped = body.at("capped").get<bool>();
    } catch (const std::exception&) {
        why = "a damaged run record (a field is missing or wrong)";
        return std::nullopt;
    }
    return r;
}

bool RunRecordStore::Keep(const std::filesystem::path& dataDir, const RunRecord& record) {
    const std::filesystem::path folder = dataDir / kFolder;
    // Taken before the new file is written, so the new run is not in this list.
    const auto runs = KeptRuns(folder);
    // One past the highest number, not the count: gaps left by deleted runs are never filled, and
    // the highest number stays the newest run.
    const long long next = runs.empty() ? 1 : runs.back().first + 1;
    char name[48];
    std::snprintf(name, sizeof name, "%s%06lld%s", kRunPrefix, next, kRunSuffix);
    const std::string text = record.ToText();
    std::string why;
    if (!engine::FileUtil::WriteFileAtomic(folder / name, text, &why)) {
        engine::Debug::LogWarning("RunRecordStore: the run could not be kept ({})", why);
        return false;
    }
    // The oldest go once the newest is safely down.
    std::error_code ec;
    // The + 1 stands for the run just written. With 20 older files only i = 0 passes (0 + 20 <
    // 21), leaving 19 and the new one. A file that cannot be removed is listed again, and so
    // retried, at the next Keep.
    for (size_t i = 0; i + RunRecordStore::kKeepLast < runs.size() + 1; ++i)
        std::filesystem::remove(runs[i].second, ec);

    const std::filesystem::path best = folder / kBestName;
    std::string bestWhy;
    const std::optional<std::string> kept = engine::FileUtil::ReadFile(best, RunRecord::kMaxBytes);
    const std::optional<RunRecord> old = kept ? RunRecord::Parse(*kept, bestWhy) : std::nullopt;
    // A best that cannot be read or parsed is replaced whatever the new score. On a tie the newer
    // run wins: 500 replaces 500.
    if (!old || old->stats.score <= record.stats.score) {
        // A failure here also returns false, although the numbered file is already written and old
        // runs are gone.
        if (!engine::FileUtil::WriteFileAtomic(best, text, &why)) {
            engine::Debug::LogWarning("RunRecordStore: the best run could not be kept ({})", why);
            return false;
        }
    }
    return true;
}

std::vector<std::filesystem::path> RunRecordStore::Files(const std::filesystem::path& dataDir) {
    const std::filesystem::path folder = dataDir / kFolder;
    std::vector<std::filesystem::path> files;
    for (auto& [n, path] : KeptRuns(folder))
        files.push_back(path);
    std::error_code ec;
    // The best is a copy, so the same run can appear twice in the result: once under its number
    // and once here.
    if (std::filesystem::is_regular_file(folder / kBestName, ec))
        files.push_back(folder / kBestName);
    return files;
}
