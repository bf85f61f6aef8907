#include "engine/core/PlayerPrefs.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <limits>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <variant>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/FileUtil.h"

namespace engine {

namespace {

using Value = std::variant<int, std::string>;

struct PrefsState {
    // Recursive: a log listener may itself read a preference.
    std::recursive_mutex mutex;
    std::filesystem::path file;
    std::map<std::string, Value, std::less<>> values;
    // Set when the file on disk no longer matches memory because a write failed.
    bool dirty = false;
    // Set when a damaged file could not be moved aside: writing would destroy it.
    bool writeBlocked = false;
    // Open write batches, and whether a change waits for the last to end.
    int batchDepth = 0;
    bool batchPending = false;
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

std::string Serialise(const std::map<std::string, Value, std::less<>>& values) {
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : values) {
        if (const int* i = std::get_if<int>(&value)) {
            doc[key] = *i;
        } else {
            doc[key] = std::get<std::string>(value);
        }
    }
    // Texts come from game code and are meant to be UTF-8; a stray invalid byte
    // must not cost the player every other preference, so it is replaced.
    return doc.dump(1, '\t', false, nlohmann::json::error_handler_t::replace) + "\n";
}

// What a file's text holds: the values the store can keep, and the keys
// whose value it cannot (a fraction, true, null, a nested object, an integer
// beyond 32 bits), which are dropped one by one rather than costing the
// player every other value.
struct Parsed {
    std::map<std::string, Value, std::less<>> values;
    std::vector<std::string> unusable;
};

// Parses the file's text; on failure `why` names what is wrong, never a value.
std::optional<Parsed> Parse(const std::string& text, std::string& why) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        why = "not JSON (at byte " + std::to_string(e.byte) + ")";
        return std::nullopt;
    } catch (const nlohmann::json::exception&) {
        // A number too large for a double ("1e400") is refused by the parser
        // with an error of its own kind; it is a damaged file all the same.
        why = "not JSON (a number out of range)";
        return std::nullopt;
    }
    if (!doc.is_object()) {
        why = "not a JSON object";
        return std::nullopt;
    }
    Parsed parsed;
    for (const auto& [key, item] : doc.items()) {
        if (item.is_number_integer()) {
            // Unsigned and signed 64-bit numbers both land here; only 32-bit signed fit.
            bool fits = item.is_number_unsigned()
                            ? item.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<int>::max())
                            : item.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                  item.get<std::int64_t>() <= std::numeric_limits<int>::max();
            if (fits)
                parsed.values.emplace(key, static_cast<int>(item.get<std::int64_t>()));
            else
                parsed.unusable.push_back(key);
        } else if (item.is_string()) {
            parsed.values.emplace(key, item.get<std::string>());
        } else {
            parsed.unusable.push_back(key);
        }
    }
    return parsed;
}

bool WriteLocked(PrefsState& s);

// Keeps the file as it was aside as "<name>.bad" for whoever repairs it by
// hand, then writes the values still held; `names` and `why` make the one
// log line. Caller holds the lock.
void SetAsideAndRewriteLocked(PrefsState& s, const std::string& names, std::string_view why) {
    std::string moveWhy;
    std::error_code ec;
    const bool onDisk = std::filesystem::exists(std::filesystem::symlink_status(s.file, ec));
    if (onDisk && !FileUtil::MoveAside(s.file, ".bad", &moveWhy)) {
        s.writeBlocked = true;
        Debug::LogError(
            "PlayerPrefs: {} {}; dropped, but {} could not be kept aside ({}) and is not written over", names,
            why, s.file.string(), moveWhy);
        return;
    }
    Debug::LogError("PlayerPrefs: {} {}; dropped, and {} kept aside as {}.bad", names, why, s.file.string(),
                    s.file.filename().string());
    WriteLocked(s);
}

std::string QuotedNames(const std::vector<std::string>& keys) {
    return fmt::format("\"{}\"", fmt::join(keys, "\", \""));
}

// Writes memory to the file; caller holds the lock.
bool WriteLocked(PrefsState& s) {
    if (s.file.empty())
        return true;
    if (s.writeBlocked)
        return false;
    if (s.batchDepth > 0) {
        s.batchPending = true;
        return true;
    }
    std::string why;
    if (!FileUtil::WriteFileAtomic(s.file, Serialise(s.values), &why)) {
        s.dirty = true;
        FileUtil::NoteFailedSave();
        Debug::LogError("PlayerPrefs: could not write {} ({}); the values are kept in memory",
                        s.file.string(), why);
        return false;
    }
    s.dirty = false;
    return true;
}

}  // namespace

bool PlayerPrefs::Open(const std::filesystem::path& file) {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    s.file = file;
    s.values.clear();
    s.dirty = false;
    s.batchPending = false;
    s.writeBlocked = false;

    // A temporary file left by a write that was cut short is never the truth:
    // the rename did not happen, so the old file still holds the last good values.
    std::error_code ec;
    std::filesystem::remove(FileUtil::TempPathFor(file), ec);

    auto status = std::filesystem::symlink_status(file, ec);
    if (ec || status.type() == std::filesystem::file_type::not_found)
        return true;

    std::string why;
    std::optional<std::string> text = FileUtil::ReadFile(file, FileUtil::kDefaultReadLimit, &why);
    std::optional<Parsed> parsed;
    if (text)
        parsed = Parse(*text, why);
    if (parsed) {
        s.values = std::move(parsed->values);
        if (parsed->unusable.empty())
            return true;
        SetAsideAndRewriteLocked(s, QuotedNames(parsed->unusable), "hold a value the store cannot keep");
        return false;
    }

    // Whatever is in the damaged file may still be worth something to someone
    // repairing it by hand, so it is kept aside rather than overwritten.
    std::string aside = file.filename().string() + ".bad";
    std::string moveWhy;
    if (FileUtil::MoveAside(file, ".bad", &moveWhy)) {
        Debug::LogError("PlayerPrefs: {} is damaged ({}); kept aside as {}, starting with no preferences",
                        file.string(), why, aside);
    } else {
        s.writeBlocked = true;
        Debug::LogError(
            "PlayerPrefs: {} is damaged ({}) and could not be kept aside ({}); starting with no "
            "preferences and not writing over it",
            file.string(), why, moveWhy);
    }
    return false;
}

void PlayerPrefs::DropDamagedKeys(const std::vector<std::string>& keys, std::string_view why) {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    std::vector<std::string> dropped;
    for (const std::string& key : keys) {
        if (s.values.erase(key) > 0)
            dropped.push_back(key);
    }
    if (dropped.empty())
        return;
    const std::string names = QuotedNames(dropped);
    if (s.file.empty()) {
        Debug::LogError("PlayerPrefs: {} {}; dropped", names, why);
        return;
    }
    // As with a damaged file: what was there is kept for whoever repairs it
    // by hand, then the store goes on with every other value.
    SetAsideAndRewriteLocked(s, names, why);
}

bool PlayerPrefs::HasInt(std::string_view key) {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    auto it = s.values.find(key);
    return it != s.values.end() && std::holds_alternative<int>(it->second);
}

void PlayerPrefs::Close() {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    // A write that failed earlier (a full disk since freed) gets one last try
    // before the values in memory go: quitting must not drop them.
    if (s.dirty)
        WriteLocked(s);
    s.file.clear();
    s.values.clear();
    s.dirty = false;
    s.batchPending = false;
    s.writeBlocked = false;
}

bool PlayerPrefs::IsOpen() {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    return !s.file.empty();
}

std::filesystem::path PlayerPrefs::FilePath() {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    return s.file;
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    auto it = s.values.find(key);
    if (it != s.values.end()) {
        // Unchanged values are not rewritten: the account sets some keys every run.
        if (const int* old = std::get_if<int>(&it->second); old && *old == value && !s.dirty)
            return;
        it->second = value;
    } else {
        s.values.emplace(std::string(key), value);
    }
    WriteLocked(s);
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    auto it = s.values.find(key);
    if (it == s.values.end())
        return defaultValue;
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    auto it = s.values.find(key);
    if (it != s.values.end()) {
        if (const std::string* old = std::get_if<std::string>(&it->second); old && *old == value && !s.dirty)
            return;
        it->second = std::string(value);
    } else {
        s.values.emplace(std::string(key), std::string(value));
    }
    WriteLocked(s);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    auto it = s.values.find(key);
    if (it == s.values.end())
        return std::string(defaultValue);
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(defaultValue);
}

bool PlayerPrefs::HasKey(std::string_view key) {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    return s.values.find(key) != s.values.end();
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    auto it = s.values.find(key);
    if (it == s.values.end())
        return;
    s.values.erase(it);
    WriteLocked(s);
}

void PlayerPrefs::DeleteAll() {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    s.values.clear();
    WriteLocked(s);
}

bool PlayerPrefs::Save() {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    return WriteLocked(s);
}

PlayerPrefs::WriteBatch::WriteBatch() {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    ++s.batchDepth;
}

PlayerPrefs::WriteBatch::~WriteBatch() {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    if (--s.batchDepth > 0 || !s.batchPending)
        return;
    s.batchPending = false;
    WriteLocked(s);
}

}  // namespace engine
