#pragma once
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The resource folder: the built "assets" folder, addressed by engine paths
// without extension. A bracketed segment names a folder, so "[Data]/ItemTable"
// is "Data/ItemTable" and "[UI]/[Prefab]/Popup" is "UI/Prefab/Popup"; plain
// relative paths such as "Atlas/Main Atlas" work as well.
//
// Paths come from tables and other content, so they are checked before they
// touch the file system: absolute paths, ".." or "." segments, empty segments,
// backslashes and NUL bytes are refused with one log line.
//
// Loaders of other kinds of resources plug in by calling Resolve with their
// own extensions, for example an atlas loader resolves "[Atlas]/Atlas_Main"
// with {".png"} and with {".json"}, a sound loader with {".wav", ".ogg"}.
// Object builders ("[Prefab]/…") are registered in code, not files, and are
// looked up by the same path text.
class Resources {
public:
    // The text extensions LoadText tries, in this order.
    static const std::vector<std::string>& TextExtensions();

    static void SetRoot(const std::filesystem::path& dir);
    // Empty until SetRoot.
    static std::filesystem::path Root();

    // The engine path as a path relative to the root ("[Data]/ItemTable" ->
    // "Data/ItemTable"), or nullopt (logged) when the path is refused.
    static std::optional<std::filesystem::path> MapPath(std::string_view enginePath);

    // The first existing regular file root/MapPath(enginePath) + extension, in
    // the order of `extensions` (an empty extension means the path as written).
    // Nullopt when none exists (not logged: the caller knows what was wanted)
    // or when the path is refused (logged).
    static std::optional<std::filesystem::path> Resolve(std::string_view enginePath,
                                                        const std::vector<std::string>& extensions);

    // The text of a ".csv", ".txt" or ".json" resource (a leading UTF-8 byte
    // order mark removed), or nullopt with one log line.
    static std::optional<std::string> LoadText(std::string_view enginePath);

    struct RootSearch {
        std::optional<std::filesystem::path> folder;
        std::string error;  // set when folder is empty
    };
    // Where the resource folder is: `overrideDir` (from "--assets DIR") when not
    // empty, else the environment variable the app names (`environmentVariable`)
    // when set, else exeDir/assets. The first one that applies must be an
    // existing folder; there is no falling through to the next when an explicit
    // choice is wrong.
    static RootSearch FindAssetsRoot(const std::filesystem::path& exeDir, const std::string& overrideDir,
                                     const std::string& environmentVariable);
};

}  // namespace engine
