#include "engine/core/Debug.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <unordered_map>

#include "engine/core/FileUtil.h"

namespace engine {

namespace {

// The log file rolls over at this size; the previous one is kept beside it as
// "<name>.1", so the log never takes more than twice this on the device.
constexpr long kMaxLogFileBytes = 1024 * 1024;
// How many different warnings and errors are remembered for counting; past
// this, new ones are written every time (memory stays bounded either way).
constexpr std::size_t kMaxRememberedLines = 1024;
// The log stops writing to its file while the disk has less free than this:
// the saves that come after it need the room more than the log does.
constexpr unsigned long long kLogReserveBytes = 4ull * 1024 * 1024;

struct LogState {
    std::mutex mutex;
    std::FILE* file = nullptr;
    std::filesystem::path path;
    long fileBytes = 0;
    bool console = true;
    int nextListener = 1;
    std::map<int, Debug::Listener> listeners;
#ifdef SKYHOP_FATAL_CHECKS
    std::atomic<bool> checksFatal{true};
#else
    std::atomic<bool> checksFatal{false};
#endif
    // Warnings and errors already written, with how often each came.
    std::unordered_map<std::string, std::uint64_t> seen;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning:
            return "[warning] ";
        case LogLevel::Error:
            return "[error] ";
        case LogLevel::Info:
            break;
    }
    return "";
}

}  // namespace

void Debug::Log(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Debug::LogWarning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Debug::LogError(std::string_view message) {
    Write(LogLevel::Error, message);
}

namespace {

bool IsPowerOfTen(std::uint64_t n) {
    while (n >= 10 && n % 10 == 0)
        n /= 10;
    return n == 1;
}

// Nullopt when the line is a repeat to leave out; otherwise what to write
// in front of it ("" the first time, a count at 10, 100, 1000... repeats).
// A failure that comes back every frame or every run is then one line plus a
// few counts instead of thousands. Caller holds the lock.
std::optional<std::string> RepeatNote(LogState& s, LogLevel level, std::string_view message) {
    if (level == LogLevel::Info)
        return std::string();
    std::string key(1, level == LogLevel::Error ? 'E' : 'W');
    key += message;
    auto it = s.seen.find(key);
    if (it == s.seen.end()) {
        if (s.seen.size() < kMaxRememberedLines)
            s.seen.emplace(std::move(key), 1);
        return std::string();
    }
    const std::uint64_t count = ++it->second;
    if (!IsPowerOfTen(count))
        return std::nullopt;
    return "(" + std::to_string(count) + " times) ";
}

// Writes a line the log itself has to say, while its lock is held.
void WriteOwnLineLocked(LogState& s, LogLevel level, const std::string& line) {
    if (s.console)
        std::fprintf(stderr, "%s%s\n", Prefix(level), line.c_str());
    if (s.file) {
        const int written = std::fprintf(s.file, "%s%s\n", Prefix(level), line.c_str());
        std::fflush(s.file);
        s.fileBytes += written > 0 ? written : 0;
    }
}

void OpenFileLocked(LogState& s, bool truncate) {
    // A FIFO at the log's name would hold up every start, and a link would
    // append to someone else's file: such a name is set aside for a new log.
    bool setAside = false;
    s.file = FileUtil::OpenAppend(s.path, truncate, nullptr, &setAside);
    std::error_code ec;
    const auto size = s.file ? std::filesystem::file_size(s.path, ec) : 0;
    s.fileBytes = ec ? 0 : static_cast<long>(size);
    if (setAside)
        WriteOwnLineLocked(s, LogLevel::Warning,
                           "the log " + s.path.string() + " was not a regular file; kept aside as " +
                               s.path.filename().string() + ".bad");
}

bool DiskHasRoomLocked(const LogState& s) {
    const std::optional<unsigned long long> free = FileUtil::FreeBytes(s.path);
    return !free || *free >= kLogReserveBytes;
}

// Starts a new log file, keeping the current one as "<name>.1".
void RollOverLocked(LogState& s) {
    std::fclose(s.file);
    s.file = nullptr;
    std::filesystem::path previous = s.path;
    previous += ".1";
    std::error_code ec;
    std::filesystem::rename(s.path, previous, ec);
    OpenFileLocked(s, static_cast<bool>(ec));
}

}  // namespace

void Debug::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    std::map<int, Listener> listeners;
    {
        std::lock_guard lock(s.mutex);
        const char* prefix = Prefix(level);
        if (const std::optional<std::string> note = RepeatNote(s, level, message)) {
            if (s.console) {
                std::fprintf(stderr, "%s%s%.*s\n", prefix, note->c_str(), static_cast<int>(message.size()),
                             message.data());
            }
            if (s.file && DiskHasRoomLocked(s)) {
                const int written = std::fprintf(s.file, "%s%s%.*s\n", prefix, note->c_str(),
                                                 static_cast<int>(message.size()), message.data());
                std::fflush(s.file);
                s.fileBytes += written > 0 ? written : 0;
                if (s.fileBytes >= kMaxLogFileBytes)
                    RollOverLocked(s);
            }
        }
        listeners = s.listeners;
    }
    // Listeners run outside the lock so that they may log themselves.
    for (auto& [id, listener] : listeners)
        listener(level, message);
}

bool Debug::SetLogFile(const std::filesystem::path& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    s.path = path;
    // A new log tells its own story from the first line of each failure.
    s.seen.clear();
    if (path.empty())
        return true;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    OpenFileLocked(s, false);
    // A log left at its limit by the last run rolls over before this one writes.
    if (s.file && s.fileBytes >= kMaxLogFileBytes)
        RollOverLocked(s);
    return s.file != nullptr;
}

void Debug::SetConsoleEnabled(bool enabled) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.console = enabled;
}

int Debug::AddListener(Listener listener) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    int id = s.nextListener++;
    s.listeners.emplace(id, std::move(listener));
    return id;
}

void Debug::RemoveListener(int id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.listeners.erase(id);
}

bool Debug::ChecksAreFatal() {
    return State().checksFatal.load(std::memory_order_relaxed);
}

void Debug::SetChecksFatal(bool fatal) {
    State().checksFatal.store(fatal, std::memory_order_relaxed);
}

bool Debug::CheckFailed(const char* expression, std::string_view message, const char* file, int line,
                        bool& reported) {
    const bool fatal = ChecksAreFatal();
    if (!reported || fatal) {
        reported = true;
        if (message.empty())
            LogError("check failed: {} at {}:{}", expression, file, line);
        else
            LogError("check failed: {} at {}:{}: {}", expression, file, line, message);
    }
    if (fatal)
        std::abort();
    return false;
}

}  // namespace engine
