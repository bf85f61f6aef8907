#include "engine/core/Settings.h"

#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Debug.h"
#include "engine/core/FileUtil.h"

namespace engine {

namespace {

struct SettingsState {
    std::mutex mutex;
    nlohmann::json values = nlohmann::json::object();
    // Keys already reported as having the wrong type, so a setting read every
    // frame does not flood the log.
    std::set<std::string, std::less<>> reported;
};

SettingsState& State() {
    static SettingsState state;
    return state;
}

// The value under `key` when `accept` takes it; otherwise nullptr, after one
// log line the first time the key holds a value of the wrong kind.
template <typename Accept>
const nlohmann::json* Lookup(SettingsState& s, std::string_view key, const char* kind, Accept accept) {
    auto it = s.values.find(key);
    if (it == s.values.end())
        return nullptr;
    if (accept(*it))
        return &*it;
    if (s.reported.insert(std::string(key)).second) {
        Debug::LogWarning("Settings: \"{}\" is not {}; using the built-in default", key, kind);
    }
    return nullptr;
}

}  // namespace

bool Settings::Load(const std::filesystem::path& path) {
    SettingsState& s = State();
    std::lock_guard lock(s.mutex);
    s.values = nlohmann::json::object();
    s.reported.clear();

    std::string why;
    std::optional<std::string> text =
        FileUtil::ReadFile(path, FileUtil::kDefaultReadLimit, &why, FileUtil::Links::Follow);
    if (!text) {
        Debug::LogWarning("Settings: cannot read {} ({}); using built-in defaults", path.string(), why);
        return false;
    }
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::parse_error& e) {
        // The parser's own message quotes the text around the fault, which may
        // be a secret; only the position is reported.
        Debug::LogError("Settings: {} is not valid JSON (at byte {}); using built-in defaults", path.string(),
                        e.byte);
        return false;
    } catch (const nlohmann::json::exception&) {
        // A number beyond a double ("1e400") fails with an error of another kind.
        Debug::LogError("Settings: {} is not valid JSON (a number out of range); using built-in defaults",
                        path.string());
        return false;
    }
    if (!doc.is_object()) {
        Debug::LogError("Settings: {} is not a JSON object; using built-in defaults", path.string());
        return false;
    }
    s.values = std::move(doc);
    return true;
}

void Settings::Clear() {
    SettingsState& s = State();
    std::lock_guard lock(s.mutex);
    s.values = nlohmann::json::object();
    s.reported.clear();
}

std::string Settings::Text(std::string_view key, std::string_view builtInDefault) {
    SettingsState& s = State();
    std::lock_guard lock(s.mutex);
    const nlohmann::json* v = Lookup(s, key, "a text", [](const nlohmann::json& j) { return j.is_string(); });
    return v ? v->get<std::string>() : std::string(builtInDefault);
}

int Settings::Int(std::string_view key, int builtInDefault) {
    SettingsState& s = State();
    std::lock_guard lock(s.mutex);
    const nlohmann::json* v = Lookup(s, key, "a 32-bit integer", [](const nlohmann::json& j) {
        if (j.is_number_unsigned())
            return j.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<int>::max());
        if (j.is_number_integer()) {
            auto n = j.get<std::int64_t>();
            return n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
        }
        return false;
    });
    return v ? static_cast<int>(v->get<std::int64_t>()) : builtInDefault;
}

bool Settings::Bool(std::string_view key, bool builtInDefault) {
    SettingsState& s = State();
    std::lock_guard lock(s.mutex);
    const nlohmann::json* v =
        Lookup(s, key, "true or false", [](const nlohmann::json& j) { return j.is_boolean(); });
    return v ? v->get<bool>() : builtInDefault;
}

bool Settings::Has(std::string_view key) {
    SettingsState& s = State();
    std::lock_guard lock(s.mutex);
    return s.values.contains(key);
}

}  // namespace engine
