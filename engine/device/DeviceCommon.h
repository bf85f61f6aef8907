#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/device/Device.h"

namespace engine {

// What every platform's device shares and no system is asked for: the
// language of a locale name, where the per-user data folder goes, and which
// web addresses may be opened.
class DeviceCommon {
public:
    // The language of a locale name such as "ko_KR.UTF-8", "zh_TW" or "C".
    // "C", "POSIX" and an empty name are English; unknown languages are Other.
    static SystemLanguage LanguageFromLocale(std::string_view locale);
    // The first non-empty of LC_ALL, LC_MESSAGES and LANG, read as above.
    static SystemLanguage LanguageFromEnvironment();

    // `overrideDir` when given, else $XDG_DATA_HOME/`folderName` (when absolute),
    // else $HOME/.local/share/`folderName`. Empty when none of them can be
    // found, or when there is no override and no folder name to make one of.
    static std::filesystem::path DataFolder(const std::filesystem::path& overrideDir,
                                            std::string_view folderName, const char* xdgDataHome,
                                            const char* home);
    // Makes the folder (and its parents) if needed; false, with one log line, when it cannot.
    static bool EnsureFolder(const std::filesystem::path& folder);

    // True for "http://…" and "https://…" addresses (scheme in any case) with a
    // host part and no spaces or control bytes.
    static bool IsWebAddress(std::string_view url);
    // IsWebAddress, with one log line when refused; only the scheme is shown,
    // since the rest of a refused address may be anything.
    static bool AcceptWebAddress(std::string_view url);
};

}  // namespace engine
