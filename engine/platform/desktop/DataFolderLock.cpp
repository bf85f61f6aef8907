#include "engine/platform/desktop/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>
#include <system_error>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/FileUtil.h"

namespace engine {

namespace {

std::optional<pid_t> ReadHolder(int fd) {
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0)
        return std::nullopt;
    std::string_view view(text, static_cast<size_t>(n));
    while (!view.empty() && (view.back() == '\n' || view.back() == ' '))
        view.remove_suffix(1);
    long value = 0;
    const auto [end, ec] = std::from_chars(view.data(), view.data() + view.size(), value);
    if (ec != std::errc() || end != view.data() + view.size() || value <= 0)
        return std::nullopt;
    return static_cast<pid_t>(value);
}

// Tries a lock without waiting, again when a signal cut the call short.
int TryLock(int fd, int kind) {
    int result = 0;
    do {
        result = ::flock(fd, kind | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    return result;
}

}  // namespace

DataFolderLock::~DataFolderLock() {
    Release();
}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    if (this != &other) {
        Release();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

void DataFolderLock::Release() {
    if (m_fd < 0)
        return;
    // Closing the only descriptor of the file ends the lock as well.
    ::close(m_fd);
    m_fd = -1;
}

DataFolderLock::Outcome DataFolderLock::Acquire(const std::filesystem::path& folder,
                                                const std::string& fileName, std::string& why) {
    Release();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        why = ec.message();
        return Outcome::CannotWrite;
    }
    const std::filesystem::path file = folder / fileName;
    // Never through a link (another user's file would be emptied) and never
    // waiting on a FIFO planted at the name.
    bool setAside = false;
    const int fd = FileUtil::OpenRegularOrSetAside(file, O_RDWR | O_CREAT, 0644, &why, &setAside);
    if (fd < 0)
        return Outcome::CannotWrite;
    if (setAside)
        Debug::LogWarning("the lock file {} was not a regular file; kept aside as {}.bad", file.string(),
                          fileName);
    if (TryLock(fd, LOCK_EX) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) {
            const std::optional<pid_t> holder = ReadHolder(fd);
            why = holder ? "process " + std::to_string(*holder) : "another process";
            ::close(fd);
            return Outcome::InUse;
        }
        why = std::strerror(error);
        ::close(fd);
        return Outcome::CannotWrite;
    }
    // The lock file doubles as the test that the folder takes writes: a
    // folder that cannot hold these few bytes cannot hold a save either.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) != 0 ||
        ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
        why = std::strerror(errno);
        ::close(fd);
        return Outcome::CannotWrite;
    }
    m_fd = fd;
    return Outcome::Held;
}

bool DataFolderLock::IsHeld(const std::filesystem::path& folder, const std::string& fileName,
                            std::optional<pid_t>* holder) {
    const std::filesystem::path file = folder / fileName;
    // A special file at the name is no lock of ours, and opening it must not wait.
    const int fd = FileUtil::OpenRegular(file, O_RDONLY);
    if (fd < 0)
        return false;  // never locked here, or not readable: nothing to say
    // A shared lock is refused only while someone holds the exclusive one; it
    // is let go at once so that a game starting now is not turned away.
    const bool held = TryLock(fd, LOCK_SH) != 0 && errno == EWOULDBLOCK;
    if (held && holder)
        *holder = ReadHolder(fd);
    ::close(fd);
    return held;
}

}  // namespace engine
