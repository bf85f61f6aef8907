#pragma once
#include <fmt/format.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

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

    // The failure of ENGINE_CHECK; `reported` is the call site's own flag.
    // Returns false when the caller is to go on (release builds).
    static bool CheckFailed(const char* expression, std::string_view message, const char* file, int line,
                            bool& reported);
    // True where a failed check stops the program: Debug builds, and any process
    // that asked for it (the tests do, in their main). The game a player runs
    // logs and goes on.
    static bool ChecksAreFatal();
    static void SetChecksFatal(bool fatal);
};

}  // namespace engine

// A scene-wiring or programming error caught where it happens. ENGINE_CHECK(expr)
// is true when expr holds. When it does not, the failure names the expression,
// the file and the line (and the message of ENGINE_CHECK_MSG); then a checked
// build (Debug, or a process that called Debug::SetChecksFatal, as the tests do)
// aborts, and a release build logs it once per call site and yields false, so the caller
// returns:
//     if (!ENGINE_CHECK(m_scrUI)) return;
// Not for bad input from outside (a file, a save, the network): that is logged
// and handled, never checked.
#define ENGINE_CHECK_MSG(expr, message)                                                    \
    (static_cast<bool>(expr) || [](std::string_view engineCheckMessage) {                  \
        static bool engineCheckReported = false;                                           \
        return ::engine::Debug::CheckFailed(#expr, engineCheckMessage, __FILE__, __LINE__, \
                                            engineCheckReported);                          \
    }(message))
#define ENGINE_CHECK(expr) ENGINE_CHECK_MSG(expr, std::string_view())
// One entry of Behaviour::RequireReferences: the reference's name and whether it is set.
#define ENGINE_REF(ref) std::pair<const char*, bool>(#ref, static_cast<bool>(ref))
