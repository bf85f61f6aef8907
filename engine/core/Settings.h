#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Deployment settings from "assets/settings.json": web addresses, service
// identifiers, the save password and the like, so none of them is wired into
// game code. The file is one flat JSON object; every reader names its own
// built-in default, used when the file, the key or a value of the right type
// is missing. Some settings are secrets, so log lines name keys, never values.
class Settings {
public:
    // Replaces the loaded settings. A missing or unreadable file, or one that
    // is not a JSON object, leaves only the built-in defaults (one log line).
    // Returns true when the file was loaded.
    static bool Load(const std::filesystem::path& path);
    // Forgets the loaded settings (every reader falls back to its default).
    static void Clear();

    static std::string Text(std::string_view key, std::string_view builtInDefault);
    // A JSON integer within 32-bit signed range.
    static int Int(std::string_view key, int builtInDefault);
    static bool Bool(std::string_view key, bool builtInDefault);
    static bool Has(std::string_view key);
};

}  // namespace engine
