/*
 * Starts other programs through posix_spawnp with this process's environment, and either lets them
 * go or collects what they print. Start and Output share one spawn helper and one waiting loop:
 * Start waits on a detached thread, Output on the caller's own thread once the pipe has ended.
 */
#include "engine/platform/desktop/ChildProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace engine {

namespace {

// posix_spawnp takes the arguments as writable strings; these are copies
// that live as long as the call.
class ArgumentList {
public:
    ArgumentList(const std::string& program, const std::vector<std::string>& args) : m_texts{program} {
        m_texts.insert(m_texts.end(), args.begin(), args.end());
        // Pointers are taken only once all texts are in place, since a growing vector would move
        // the strings and leave earlier pointers dangling.
        for (std::string& text : m_texts)
            m_pointers.push_back(text.data());
        m_pointers.push_back(nullptr);
    }
    char* const* argv() { return m_pointers.data(); }

private:
    std::vector<std::string> m_texts;
    std::vector<char*> m_pointers;
};

int Spawn(pid_t& pid, const std::string& program, const std::vector<std::string>& args,
          const posix_spawn_file_actions_t* actions) {
    ArgumentList argv(program, args);
    return ::posix_spawnp(&pid, program.c_str(), actions, nullptr, argv.argv(), environ);
}

int WaitFor(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

}  // namespace

int ChildProcess::Start(const std::string& program, const std::vector<std::string>& args) {
    pid_t pid = 0;
    const int result = Spawn(pid, program, args, nullptr);
    if (result != 0)
        return result;
    // An opener usually hands over to another program and ends at once.
    std::thread([pid] { WaitFor(pid); }).detach();
    return 0;
}

std::string ChildProcess::Output(const std::string& program, const std::vector<std::string>& args,
                                 std::size_t limit) {
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = Spawn(pid, program, args, &actions);
    // The child has its own copies by now. The parent's write end must close too, or the read
    // below would never see the end of the pipe.
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    std::string out;
    if (started == 0) {
        // Read to the end even past the limit, so that the program never
        // blocks on a full pipe.
        char buf[512];
        for (;;) {
            const ssize_t n = ::read(fds[0], buf, sizeof buf);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            // The size is checked before appending, so the text can overshoot: 4095 bytes held
            // under a limit of 4096 may still grow to 4607, which the final substr cuts.
            if (out.size() < limit)
                out.append(buf, static_cast<size_t>(n));
        }
    }
    ::close(fds[0]);
    if (started != 0)
        return {};
    const int status = WaitFor(pid);
    // A program ended by a signal has not exited in this sense, so its partial output is dropped
    // too.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return out.substr(0, limit);
}

}  // namespace engine
