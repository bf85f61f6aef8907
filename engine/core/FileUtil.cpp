#include "engine/core/FileUtil.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

namespace engine {

namespace {

void SetWhy(std::string* why, std::string text) {
    if (why)
        *why = std::move(text);
}

std::string ErrnoText(int err) {
    return std::generic_category().message(err);
}

// Writes everything, retrying short writes and interrupted calls.
bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Makes the rename itself durable. Some file systems cannot sync a folder;
// the new contents are already on disk by then, so that is not a failure.
void SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// The folders whose flush this thread's batches hold back, and how deep they nest.
struct PendingFolderSyncs {
    int depth = 0;
    std::vector<std::filesystem::path> folders;
};
thread_local PendingFolderSyncs t_pending;

void SyncFolderOrDefer(const std::filesystem::path& folder) {
    if (t_pending.depth == 0) {
        SyncFolder(folder);
        return;
    }
    if (std::find(t_pending.folders.begin(), t_pending.folders.end(), folder) == t_pending.folders.end())
        t_pending.folders.push_back(folder);
}

// True when `path` is a regular file of its own (not a link) that holds
// exactly `bytes`; its contents and its name are then flushed to disk, which
// costs next to nothing when they already are there.
bool AlreadyHolds(const std::filesystem::path& path, std::string_view bytes) {
    int fd = FileUtil::OpenRegular(path, O_RDONLY);
    if (fd < 0)
        return false;
    struct stat info {};
    bool same = ::fstat(fd, &info) == 0 && static_cast<std::size_t>(info.st_size) == bytes.size();
    std::string held;
    if (same) {
        held.resize(bytes.size());
        std::size_t got = 0;
        while (got < held.size()) {
            const ssize_t n = ::read(fd, held.data() + got, held.size() - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        char more = 0;
        same = got == held.size() && held == bytes && ::read(fd, &more, 1) == 0;
    }
    // A copy put there by hand may not be on disk yet: flushed like our own.
    same = same && ::fsync(fd) == 0;
    ::close(fd);
    return same;
}

}  // namespace

std::filesystem::path FileUtil::TempPathFor(const std::filesystem::path& path) {
    std::filesystem::path temp = path;
    temp += ".tmp";
    return temp;
}

namespace {
// Set once by a platform at start-up, before the game writes anything.
void (*g_writeListener)() = nullptr;
std::atomic<unsigned long long> g_failedSaves{0};

std::optional<unsigned long long> StatvfsFreeBytes(const std::filesystem::path& path) {
    // The file itself may not exist yet: its nearest existing folder decides.
    std::filesystem::path probe = path.empty() ? std::filesystem::path(".") : path;
    struct statvfs info {};
    while (::statvfs(probe.c_str(), &info) != 0) {
        if (errno != ENOENT || !probe.has_relative_path())
            return std::nullopt;
        probe = probe.parent_path();
        if (probe.empty())
            probe = ".";
    }
    return static_cast<unsigned long long>(info.f_bavail) * static_cast<unsigned long long>(info.f_frsize);
}
FileUtil::FreeSpaceProbe g_freeSpaceProbe = &StatvfsFreeBytes;
}  // namespace

unsigned long long FileUtil::FailedSaves() {
    return g_failedSaves.load(std::memory_order_relaxed);
}

void FileUtil::NoteFailedSave() {
    g_failedSaves.fetch_add(1, std::memory_order_relaxed);
}

std::optional<unsigned long long> FileUtil::FreeBytes(const std::filesystem::path& path) {
    return g_freeSpaceProbe(path);
}

void FileUtil::SetFreeSpaceProbe(FreeSpaceProbe probe) {
    g_freeSpaceProbe = probe ? probe : &StatvfsFreeBytes;
}

bool FileUtil::IsSpecial(const std::filesystem::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

int FileUtil::OpenRegular(const std::filesystem::path& path, int flags, unsigned mode, std::string* why,
                          Links links) {
    // Emptying waits until the file is known to be a regular one of our own.
    const bool truncate = (flags & O_TRUNC) != 0;
    int openFlags = (flags & ~O_TRUNC) | O_CLOEXEC | O_NONBLOCK;
    if (links == Links::Refuse)
        openFlags |= O_NOFOLLOW;
    const int fd = ::open(path.c_str(), openFlags, static_cast<mode_t>(mode));
    if (fd < 0) {
        const int err = errno;
        // A link (ELOOP), a FIFO without a reader (ENXIO), a folder (EISDIR):
        // all the same to the caller, a name taken by something not ours.
        const bool special = links == Links::Refuse ? IsSpecial(path) : false;
        SetWhy(why, special ? "not a regular file" : ErrnoText(err));
        errno = err;
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        SetWhy(why, "not a regular file");
        errno = EINVAL;
        return -1;
    }
    const int status = ::fcntl(fd, F_GETFL);
    if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0 ||
        (truncate && ::ftruncate(fd, 0) != 0)) {
        const int err = errno;
        ::close(fd);
        SetWhy(why, ErrnoText(err));
        errno = err;
        return -1;
    }
    return fd;
}

int FileUtil::OpenRegularOrSetAside(const std::filesystem::path& path, int flags, unsigned mode,
                                    std::string* why, bool* setAside) {
    if (setAside)
        *setAside = false;
    int fd = OpenRegular(path, flags, mode, why);
    if (fd >= 0 || !IsSpecial(path))
        return fd;
    std::string moveWhy;
    if (!MoveAside(path, ".bad", &moveWhy)) {
        SetWhy(why, "not a regular file, and it cannot be set aside: " + moveWhy);
        return -1;
    }
    if (setAside)
        *setAside = true;
    return OpenRegular(path, flags, mode, why);
}

std::FILE* FileUtil::OpenAppend(const std::filesystem::path& path, bool truncate, std::string* why,
                                bool* setAside) {
    const int fd = OpenRegularOrSetAside(path, O_WRONLY | O_CREAT | O_APPEND | (truncate ? O_TRUNC : 0), 0644,
                                         why, setAside);
    if (fd < 0)
        return nullptr;
    std::FILE* file = ::fdopen(fd, "a");
    if (!file) {
        SetWhy(why, ErrnoText(errno));
        ::close(fd);
    }
    return file;
}

bool FileUtil::WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes, std::string* why) {
    if (path.empty() || !path.has_filename()) {
        SetWhy(why, "no file name");
        return false;
    }
    const std::filesystem::path folder = path.parent_path();
    if (!folder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            SetWhy(why, "cannot create folder " + folder.string() + ": " + ec.message());
            return false;
        }
    }

    // Most saves at a start write back what was read: the same bytes need no
    // new copy, only to be known on disk, as a write would leave them.
    if (AlreadyHolds(path, bytes)) {
        SyncFolderOrDefer(folder);
        if (g_writeListener)
            g_writeListener();
        return true;
    }

    const std::filesystem::path temp = FileUtil::TempPathFor(path);
    // The temporary name is ours alone: a link or a FIFO left there (planted,
    // or by hand) is removed, never written through or waited on.
    if (FileUtil::IsSpecial(temp))
        ::unlink(temp.c_str());
    std::string openWhy;
    int fd = FileUtil::OpenRegular(temp, O_WRONLY | O_CREAT | O_TRUNC, 0644, &openWhy);
    if (fd < 0) {
        SetWhy(why, "cannot create " + temp.filename().string() + ": " + openWhy);
        return false;
    }

    // Until the rename succeeds the old file is untouched; any failure before
    // it only has to remove the half-written temporary file.
    auto fail = [&](const char* step, int err) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temp.c_str());
        SetWhy(why, std::string(step) + " " + temp.filename().string() + ": " + ErrnoText(err));
        return false;
    };
    if (!WriteAll(fd, bytes))
        return fail("cannot write", errno);
    if (::fsync(fd) != 0)
        return fail("cannot flush", errno);
    int closeResult = ::close(fd);
    fd = -1;
    if (closeResult != 0)
        return fail("cannot close", errno);
    if (::rename(temp.c_str(), path.c_str()) != 0)
        return fail("cannot rename", errno);

    SyncFolderOrDefer(folder);
    if (g_writeListener)
        g_writeListener();
    return true;
}

FileUtil::FolderSyncBatch::FolderSyncBatch() {
    ++t_pending.depth;
}

FileUtil::FolderSyncBatch::~FolderSyncBatch() {
    if (--t_pending.depth > 0)
        return;
    std::vector<std::filesystem::path> folders = std::move(t_pending.folders);
    t_pending.folders.clear();
    for (const std::filesystem::path& folder : folders)
        SyncFolder(folder);
}

void FileUtil::SetWriteListener(void (*listener)()) {
    g_writeListener = listener;
}

std::optional<std::string> FileUtil::ReadFile(const std::filesystem::path& path, std::size_t limit,
                                              std::string* why, Links links) {
    // Opening a FIFO or a device named like our file would wait for a writer
    // (or read for ever): the open does not block and the file is checked.
    int fd = OpenRegular(path, O_RDONLY, 0, why, links);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        SetWhy(why, ErrnoText(errno));
        ::close(fd);
        return std::nullopt;
    }
    if (static_cast<unsigned long long>(info.st_size) > limit) {
        ::close(fd);
        SetWhy(why, "file too large");
        return std::nullopt;
    }

    std::string text;
    text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            int err = errno;
            ::close(fd);
            SetWhy(why, ErrnoText(err));
            return std::nullopt;
        }
        if (n == 0)
            break;
        // The size may have grown since fstat; keep honouring the limit.
        if (text.size() + static_cast<std::size_t>(n) > limit) {
            ::close(fd);
            SetWhy(why, "file too large");
            return std::nullopt;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return text;
}

bool FileUtil::MoveAside(const std::filesystem::path& path, std::string_view suffix, std::string* why) {
    std::filesystem::path aside = path;
    aside += std::string(suffix);
    // rename() replaces an older file of that name in one step.
    if (::rename(path.c_str(), aside.c_str()) != 0) {
        SetWhy(why, ErrnoText(errno));
        return false;
    }
    SyncFolder(path.parent_path());
    return true;
}

}  // namespace engine
