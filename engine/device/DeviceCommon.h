#pragma once
#include <ifaddrs.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/device/Device.h"

namespace engine {

// What the POSIX platforms share: the language of the user's locale, network
// reachability, the per-user data folder and opening web addresses.
class DeviceCommon {
public:
    // The language of a locale name such as "ko_KR.UTF-8", "zh_TW" or "C".
    // "C", "POSIX" and an empty name are English; unknown languages are Other.
    static SystemLanguage LanguageFromLocale(std::string_view locale);
    // The first non-empty of LC_ALL, LC_MESSAGES and LANG, read as above.
    static SystemLanguage LanguageFromEnvironment();

    // True when an interface is up, running, not loopback and has an IPv4 or
    // IPv6 address that is not link-local (a link-local address alone means a
    // cable or radio without a network behind it).
    static bool HasUsableInterface(const ifaddrs* interfaces);
    // HasUsableInterface over the system's interfaces; no request is made.
    static bool NetworkReachable();

    // `overrideDir` when given, else $XDG_DATA_HOME/`folderName` (when absolute),
    // else $HOME/.local/share/`folderName`. Empty when none of them can be
    // found, or when there is no override and no folder name to make one of.
    static std::filesystem::path DataFolder(const std::filesystem::path& overrideDir,
                                            std::string_view folderName, const char* xdgDataHome,
                                            const char* home);
    // The same with the process environment (and the password database when
    // HOME is unset).
    static std::filesystem::path DataFolder(const std::filesystem::path& overrideDir,
                                            std::string_view folderName);
    // Makes the folder (and its parents) if needed; false, with one log line, when it cannot.
    static bool EnsureFolder(const std::filesystem::path& folder);

    // True for "http://…" and "https://…" addresses (scheme in any case) with a
    // host part and no spaces or control bytes.
    static bool IsWebAddress(std::string_view url);
    // Starts `program url` (found on PATH, no shell; the address is one
    // argument) without waiting for it. Refuses, with a log line, anything that
    // is not a web address. False when refused or when the program cannot start.
    static bool OpenURL(const std::string& url, const char* program = "xdg-open");
};

}  // namespace engine
