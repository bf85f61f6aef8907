#include "engine/core/Debug.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

namespace engine {

namespace {

struct LogState {
    std::mutex mutex;
    std::FILE* file = nullptr;
    bool console = true;
    int nextListener = 1;
    std::map<int, Debug::Listener> listeners;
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

void Debug::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    std::map<int, Listener> listeners;
    {
        std::lock_guard lock(s.mutex);
        const char* prefix = Prefix(level);
        if (s.console) {
            std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
        }
        if (s.file) {
            std::fprintf(s.file, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
            std::fflush(s.file);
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
    if (path.empty())
        return true;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    s.file = std::fopen(path.c_str(), "a");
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
#ifdef SKYHOP_FATAL_CHECKS
    return true;
#else
    return false;
#endif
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

std::string MissingNames(std::initializer_list<std::pair<const char*, bool>> refs) {
    std::string names;
    for (const auto& [name, set] : refs) {
        if (set)
            continue;
        if (!names.empty())
            names += ", ";
        names += name;
    }
    return names;
}

}  // namespace engine
