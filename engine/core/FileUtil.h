#pragma once
#include <cstddef>
#include <cstdio>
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

    // Whether a symbolic link at the name is followed. The player's data folder
    // never follows one (a link planted there could make the game read or
    // write someone else's file); the resource folder may be linked together.
    enum class Links { Refuse, Follow };

    // The whole file, or nullopt when it is missing, unreadable, not a regular
    // file (a link too, unless followed) or larger than `limit` bytes.
    static std::optional<std::string> ReadFile(const std::filesystem::path& path,
                                               std::size_t limit = kDefaultReadLimit,
                                               std::string* why = nullptr, Links links = Links::Refuse);

    // Opens `path` (open(2) `flags` and `mode`, O_CLOEXEC added) only if it is
    // a regular file or, with O_CREAT, absent: never through a link, and
    // without waiting on a FIFO or a device, which a blocking open would do.
    // The descriptor that comes back blocks as usual. -1 on failure, with
    // `why` saying why ("not a regular file" for a special file or a link).
    static int OpenRegular(const std::filesystem::path& path, int flags, unsigned mode = 0644,
                           std::string* why = nullptr, Links links = Links::Refuse);
    // OpenRegular that first sets aside, as "<name>.bad", a special file or a
    // link found at the name, the way a damaged file is, and then opens a new
    // file there; `setAside` (if given) says whether it did.
    static int OpenRegularOrSetAside(const std::filesystem::path& path, int flags, unsigned mode = 0644,
                                     std::string* why = nullptr, bool* setAside = nullptr);
    // A log or journal of our own opened for appending (made when missing,
    // emptied first when `truncate`) through OpenRegularOrSetAside; null on failure.
    static std::FILE* OpenAppend(const std::filesystem::path& path, bool truncate, std::string* why = nullptr,
                                 bool* setAside = nullptr);
    // Whether a name is taken by something other than a regular file (a link,
    // a FIFO, a device, a folder): such a file is set aside, not opened.
    static bool IsSpecial(const std::filesystem::path& path);

    // Free bytes for an unprivileged writer on the file system holding `path`
    // (statvfs), or nullopt when it cannot be told. Tests replace the probe.
    static std::optional<unsigned long long> FreeBytes(const std::filesystem::path& path);
    using FreeSpaceProbe = std::optional<unsigned long long> (*)(const std::filesystem::path&);
    static void SetFreeSpaceProbe(FreeSpaceProbe probe);

    // How many saves of the player's progress (preferences, save files, the
    // leaderboards; the browser's copy of the data folder) have failed in
    // this process, as their writers note them: a caller that must know
    // whether progress reached the disk compares it before and after.
    static unsigned long long FailedSaves();
    static void NoteFailedSave();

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
