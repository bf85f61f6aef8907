#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Whole-file reads and crash-safe whole-file writes for the player's data
// (preference store, save files). Neither throws; failures come back as a
// result plus, when asked for, a one-line reason without the file's contents.
class FileUtil {
public:
    // Files larger than this are refused by ReadFile unless a limit is given.
    static constexpr std::size_t kDefaultReadLimit = 64u * 1024u * 1024u;

    // Replaces `path` with `bytes` so that after a crash at any moment the file
    // holds either the old or the new contents: writes `TempPathFor(path)`,
    // flushes it to disk, renames it over `path` and flushes the folder. The
    // parent folder is created when missing. On failure the old file is left
    // untouched, the temporary file is removed and `why` (if given) says why.
    // A file that already holds exactly `bytes` is left in place and only
    // flushed, with its folder, as the write would have left it.
    static bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes,
                                std::string* why = nullptr);

    // The whole file, or nullopt when it is missing, unreadable, not a regular
    // file or larger than `limit` bytes.
    static std::optional<std::string> ReadFile(const std::filesystem::path& path,
                                               std::size_t limit = kDefaultReadLimit,
                                               std::string* why = nullptr);

    // The temporary file that WriteFileAtomic uses for `path`: "<name>.tmp" in
    // the same folder, so the final rename never crosses file systems.
    static std::filesystem::path TempPathFor(const std::filesystem::path& path);

    // Called after every WriteFileAtomic that succeeded. A platform whose disk
    // is not the file system itself (the browser keeps the data folder in
    // IndexedDB) flushes there; null for none.
    static void SetWriteListener(void (*listener)());

    // Holds back the folder flushes of the writes this thread makes while it
    // lives and flushes each folder once when the last one ends: a burst of
    // saves into one folder (an account's first start) flushes it once. Each
    // file's contents are on disk before its rename as always; only the
    // renames wait, for the length of the batch.
    class FolderSyncBatch {
    public:
        FolderSyncBatch();
        ~FolderSyncBatch();
        FolderSyncBatch(const FolderSyncBatch&) = delete;
        FolderSyncBatch& operator=(const FolderSyncBatch&) = delete;
    };

    // Renames `path` to `path` + `suffix`, replacing an older file of that name.
    static bool MoveAside(const std::filesystem::path& path, std::string_view suffix,
                          std::string* why = nullptr);
};

}  // namespace engine
