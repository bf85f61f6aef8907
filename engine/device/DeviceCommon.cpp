/*
 * Turns locale names into languages, chooses and creates the per-user data folder, and decides
 * which web addresses are acceptable. LanguageFromEnvironment passes the variable it picks to
 * LanguageFromLocale, which leaves the regions and scripts of Chinese to ChineseFrom.
 * AcceptWebAddress puts a log line around IsWebAddress. Nothing is remembered between calls, so
 * the methods can be called in any order.
 */
#include "engine/device/DeviceCommon.h"

#include <cctype>
#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Debug.h"

namespace engine {

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    // std::tolower is undefined for negative values other than EOF, so each byte goes through
    // unsigned char first.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Only the text is lowered: a prefix containing capitals would never match.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && Lower(text.substr(0, prefix.size())) == prefix;
}

SystemLanguage ChineseFrom(std::string_view rest) {
    // rest is what follows "zh": a region ("CN", "TW"), a script ("Hans",
    // "Hant"), or both ("Hant_HK"), joined by '_' or '-'.
    std::string tail = Lower(rest);
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start < tail.size()) {
        std::size_t end = tail.find_first_of("_-", start);
        if (end == std::string::npos)
            end = tail.size();
        // Drops the empty pieces that leading or doubled separators leave; "hant_hk" gives "hant"
        // and "hk".
        if (end > start)
            parts.push_back(tail.substr(start, end - start));
        start = end + 1;
    }
    // A script, when given, decides; otherwise the region does.
    for (const std::string& part : parts) {
        if (part == "hans")
            return SystemLanguage::ChineseSimplified;
        if (part == "hant")
            return SystemLanguage::ChineseTraditional;
    }
    // Reached only when no part named a script: "Hans_HK" has already returned simplified, while
    // "HK" alone becomes traditional here.
    for (const std::string& part : parts) {
        if (part == "cn" || part == "sg")
            return SystemLanguage::ChineseSimplified;
        if (part == "tw" || part == "hk" || part == "mo")
            return SystemLanguage::ChineseTraditional;
    }
    return SystemLanguage::Chinese;
}

}  // namespace

SystemLanguage DeviceCommon::LanguageFromLocale(std::string_view locale) {
    // "language[_territory][.codeset][@modifier]"; the codeset and modifier
    // never change the language.
    std::string_view name = locale.substr(0, locale.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX")
        return SystemLanguage::English;

    std::size_t split = name.find_first_of("_-");
    std::string language = Lower(name.substr(0, split));
    // For "zh_TW.UTF-8" the name is "zh_TW", the language "zh" and the rest "TW". Without a
    // separator, split is npos and split + 1 would wrap to 0, giving the whole name as the rest,
    // hence the test.
    std::string_view rest = split == std::string_view::npos ? std::string_view() : name.substr(split + 1);

    if (language == "ko")
        return SystemLanguage::Korean;
    if (language == "ja")
        return SystemLanguage::Japanese;
    if (language == "en")
        return SystemLanguage::English;
    if (language == "zh")
        return ChineseFrom(rest);
    if (language == "de")
        return SystemLanguage::German;
    if (language == "fr")
        return SystemLanguage::French;
    if (language == "es")
        return SystemLanguage::Spanish;
    if (language == "it")
        return SystemLanguage::Italian;
    if (language == "pt")
        return SystemLanguage::Portuguese;
    if (language == "ru")
        return SystemLanguage::Russian;
    return SystemLanguage::Other;
}

SystemLanguage DeviceCommon::LanguageFromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // A variable that is set but empty counts as unset, so the search moves on.
        if (value && *value)
            return LanguageFromLocale(value);
    }
    return SystemLanguage::English;
}

std::filesystem::path DeviceCommon::DataFolder(const std::filesystem::path& overrideDir,
                                               std::string_view folderName, const char* xdgDataHome,
                                               const char* home) {
    if (!overrideDir.empty())
        return overrideDir;
    // Without a name the folder would be the shared data folder itself.
    if (folderName.empty())
        return {};
    // The base directory rules ignore a relative XDG_DATA_HOME.
    if (xdgDataHome && *xdgDataHome && xdgDataHome[0] == '/') {
        return std::filesystem::path(xdgDataHome) / folderName;
    }
    // A relative XDG_DATA_HOME also ends up here rather than failing.
    if (home && *home)
        return std::filesystem::path(home) / ".local" / "share" / folderName;
    return {};
}

bool DeviceCommon::IsWebAddress(std::string_view url) {
    std::size_t schemeLength = 0;
    if (StartsWithNoCase(url, "https://")) {
        schemeLength = 8;
    } else if (StartsWithNoCase(url, "http://")) {
        schemeLength = 7;
    } else {
        return false;
    }
    if (url.size() == schemeLength || url[schemeLength] == '/')
        return false;  // no host
    for (char c : url) {
        // Unsigned, so that bytes from 0x80 up, as in UTF-8 text, do not compare as negative and
        // get refused as control bytes.
        auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f)
            return false;
    }
    return true;
}

bool DeviceCommon::AcceptWebAddress(std::string_view url) {
    if (IsWebAddress(url))
        return true;
    // Without a colon, find returns npos and the whole text is taken, so the cut to 16 bytes
    // bounds what is logged.
    std::string_view shown = url.substr(0, url.find(':'));
    if (shown.size() > 16)
        shown = shown.substr(0, 16);
    std::string printable(shown);
    // Control bytes such as a newline become '?', which keeps the message on one line.
    for (char& c : printable) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    }
    Debug::LogWarning("Device: refused to open an address that is not http or https (\"{}:…\")", printable);
    return false;
}

bool DeviceCommon::EnsureFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    // The error_code overload reports failure without throwing, and a folder that already exists
    // is not an error.
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        Debug::LogError("Device: cannot create the data folder {} ({})", folder.string(), ec.message());
        return false;
    }
    return true;
}

}  // namespace engine
