/*
 * Turns engine paths into files under one shared root folder and reads text from them. Map checks
 * and rewrites a path without touching the disk, ResolveInto joins it to the root and tries each
 * extension in turn, and Resolve and LoadText build on that result. SetRoot has to run before
 * either can find a file. FindAssetsRoot only picks a candidate folder and reports it; it does not
 * set the root.
 */
#include "engine/core/Resources.h"

#include <cstdlib>
#include <mutex>

#include "engine/core/Debug.h"
#include "engine/core/FileUtil.h"

namespace engine {

namespace {

struct ResourceState {
    // Guards root, which is copied in and out under the lock, so file lookups run without holding
    // it.
    std::mutex mutex;
    std::filesystem::path root;
};

ResourceState& State() {
    static ResourceState state;
    return state;
}

// Why a path is refused, or nullptr when it is acceptable. Never names the
// bytes themselves beyond the path, which is content and not secret.
const char* Refusal(std::string_view path) {
    if (path.empty())
        return "empty path";
    if (path.find('\0') != std::string_view::npos)
        return "NUL byte";
    if (path.find('\\') != std::string_view::npos)
        return "backslash";
    if (path.front() == '/')
        return "absolute path";
    return nullptr;
}

// Splits on '/', maps "[Name]" to "Name" and checks every segment.
std::optional<std::filesystem::path> Map(std::string_view path, std::string& why) {
    // Whole-path checks come first, so the loop starts with a non-empty path that has no leading
    // slash.
    if (const char* refusal = Refusal(path)) {
        why = refusal;
        return std::nullopt;
    }
    std::filesystem::path mapped;
    std::size_t start = 0;
    // The bound includes path.size() so that a trailing slash yields one last empty segment:
    // "Data/" is refused rather than read as "Data".
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        std::string_view segment = path.substr(start, end - start);
        // Brackets come off before the checks below, so "[]" is refused as empty and "[..]" as a
        // dot segment.
        if (segment.size() >= 2 && segment.front() == '[' && segment.back() == ']') {
            segment = segment.substr(1, segment.size() - 2);
        }
        if (segment.empty()) {
            why = "empty segment";
            return std::nullopt;
        }
        if (segment == "." || segment == "..") {
            why = "\".\" or \"..\" segment";
            return std::nullopt;
        }
        // Only one outer pair was removed, so "[Data", "Da]ta" and "[[Data]]" all still hold a
        // bracket here and are refused.
        if (segment.find_first_of("[]") != std::string_view::npos) {
            why = "unbalanced bracket";
            return std::nullopt;
        }
        mapped /= std::string(segment);
        start = end + 1;
    }
    return mapped;
}

// The path as it may appear in a log line: control bytes (a NUL above all)
// would cut or garble the line, so they are shown as '?'.
std::string Printable(std::string_view path) {
    std::string text(path);
    for (char& c : text) {
        // The cast keeps bytes from 0x80 up, as in UTF-8 names, from comparing as negative where
        // char is signed and turning into '?'.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    }
    return text;
}

enum class Outcome { Found, Missing, Refused };

// Keeps Missing apart from Refused so that callers know whether a log line was already written;
// found is set only on Found.
Outcome ResolveInto(std::string_view enginePath, const std::vector<std::string>& extensions,
                    std::filesystem::path& found) {
    std::string why;
    std::optional<std::filesystem::path> mapped = Map(enginePath, why);
    if (!mapped) {
        Debug::LogError("Resources: refused path \"{}\" ({})", Printable(enginePath), why);
        return Outcome::Refused;
    }
    std::filesystem::path root = Resources::Root();
    // With an empty root the candidate would be a relative path, looked up in the working folder.
    if (root.empty()) {
        Debug::LogError("Resources: no resource folder set, cannot load \"{}\"", Printable(enginePath));
        return Outcome::Refused;
    }
    for (const std::string& ext : extensions) {
        std::filesystem::path candidate = root / *mapped;
        // Appends the text with no separator and keeps dots in the name: "Data/Item.v2" with
        // ".csv" becomes "Data/Item.v2.csv".
        candidate += ext;
        std::error_code ec;
        // The error_code form does not throw on a file system error; such a candidate counts as
        // absent and the next extension is tried.
        if (std::filesystem::is_regular_file(candidate, ec)) {
            found = std::move(candidate);
            return Outcome::Found;
        }
    }
    // A miss is not logged here: Resolve leaves it to its caller, while LoadText writes its own
    // line.
    return Outcome::Missing;
}

}  // namespace

const std::vector<std::string>& Resources::TextExtensions() {
    static const std::vector<std::string> extensions{".csv", ".txt", ".json"};
    return extensions;
}

void Resources::SetRoot(const std::filesystem::path& dir) {
    ResourceState& s = State();
    std::lock_guard lock(s.mutex);
    s.root = dir;
}

std::filesystem::path Resources::Root() {
    ResourceState& s = State();
    std::lock_guard lock(s.mutex);
    return s.root;
}

// Needs no root and does not check that anything exists.
std::optional<std::filesystem::path> Resources::MapPath(std::string_view enginePath) {
    std::string why;
    std::optional<std::filesystem::path> mapped = Map(enginePath, why);
    if (!mapped)
        Debug::LogError("Resources: refused path \"{}\" ({})", Printable(enginePath), why);
    return mapped;
}

std::optional<std::filesystem::path> Resources::Resolve(std::string_view enginePath,
                                                        const std::vector<std::string>& extensions) {
    std::filesystem::path found;
    if (ResolveInto(enginePath, extensions, found) != Outcome::Found)
        return std::nullopt;
    return found;
}

std::optional<std::string> Resources::LoadText(std::string_view enginePath) {
    std::filesystem::path found;
    switch (ResolveInto(enginePath, TextExtensions(), found)) {
        case Outcome::Refused:
            return std::nullopt;  // already logged
        case Outcome::Missing:
            Debug::LogError("Resources: no text resource \"{}\" (.csv, .txt or .json)", enginePath);
            return std::nullopt;
        case Outcome::Found:
            break;
    }
    std::string why;
    std::optional<std::string> text =
        FileUtil::ReadFile(found, FileUtil::kDefaultReadLimit, &why, FileUtil::Links::Follow);
    if (!text) {
        Debug::LogError("Resources: cannot read \"{}\" ({})", enginePath, why);
        return std::nullopt;
    }
    // Spreadsheet exports often start with a byte order mark; it is not part of the text.
    if (text->starts_with("\xEF\xBB\xBF"))
        text->erase(0, 3);
    return text;
}

Resources::RootSearch Resources::FindAssetsRoot(const std::filesystem::path& exeDir,
                                                const std::string& overrideDir,
                                                const std::string& environmentVariable) {
    std::filesystem::path candidate;
    std::string source;
    // A variable that is set but empty counts as unset and leads to the folder beside the
    // executable. Whichever source is chosen is named in the error text.
    if (!overrideDir.empty()) {
        candidate = overrideDir;
        source = "--assets";
    } else if (const char* env =
                   environmentVariable.empty() ? nullptr : std::getenv(environmentVariable.c_str());
               env && *env) {
        candidate = env;
        source = environmentVariable;
    } else {
        candidate = exeDir / "assets";
        source = "next to the executable";
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(candidate, ec)) {
        return {std::nullopt, "no resource folder at " + candidate.string() + " (" + source +
                                  "); build the assets or pass --assets DIR"};
    }
    return {candidate, {}};
}

}  // namespace engine
