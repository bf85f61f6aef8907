#pragma once
#include <fmt/format.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The engine's log. Lines are UTF-8 and go to standard error and, once a data
// folder is known, to "skyhop.log" in it. Listeners see every line (tests use
// them to check what was logged).
class Debug {
public:
    using Listener = std::function<void(LogLevel, std::string_view)>;

    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);

    template <typename... Args>
    static void Log(fmt::format_string<Args...> f, Args&&... args) {
        Log(std::string_view(fmt::format(f, std::forward<Args>(args)...)));
    }
    template <typename... Args>
    static void LogWarning(fmt::format_string<Args...> f, Args&&... args) {
        LogWarning(std::string_view(fmt::format(f, std::forward<Args>(args)...)));
    }
    template <typename... Args>
    static void LogError(fmt::format_string<Args...> f, Args&&... args) {
        LogError(std::string_view(fmt::format(f, std::forward<Args>(args)...)));
    }

    // Opens (appends to) the log file; an empty path closes it.
    static bool SetLogFile(const std::filesystem::path& path);
    // Standard error output can be silenced (headless tools that print JSON).
    static void SetConsoleEnabled(bool enabled);

    static int AddListener(Listener listener);
    static void RemoveListener(int id);

    static void Write(LogLevel level, std::string_view message);
};

}  // namespace engine
