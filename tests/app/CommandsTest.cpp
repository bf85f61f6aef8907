// The `skyhop` program run as a player runs it: a process with arguments, an
// exit code and what it prints. Each case that could hang has a deadline.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/Launch.h"
#include "engine/platform/desktop/DataFolderLock.h"
#include "game/play/RunRecord.h"
#include "support/TestSupport.h"

// Starts the real executable named by SKYHOP_EXE and judges it from outside, by its exit code, its
// two output streams and the files it leaves. A test lays out a temporary folder, starts a process
// on it, waits for it and then reads its output; longer tests hand one data folder from process to
// process, so the order of the starts matters. Processes started in the same folder write to the
// same two output files, so a test must read one's output before starting the next. The tests
// expect code 2 for a refused start, 1 for work whose result could not be stored, and 128 plus the
// signal after a signal.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// A file that is missing or cannot be opened gives an empty string, the same as an empty file.
// Callers that need the difference have to assert on it themselves.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A final newline adds no empty line: "a\nb\n" gives two lines and "" gives none. A last line
// still without its newline counts as a line too.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// One started `skyhop`: its output goes to files in `dir`.
class Skyhop {
public:
    // Starts the process at once and does not wait for it. A failed start is not reported here:
    // m_started stays false and Wait() then returns kRunning straight away.
    Skyhop(const fs::path& dir, const std::vector<std::string>& args,
           const std::vector<std::string>& env = {})
        : m_out(dir / "stdout.txt"), m_err(dir / "stderr.txt") {
        // SKYHOP_EXE must be set by now, because a string cannot be built from a null pointer;
        // REQUIRE_PROGRAM at the top of a test sees to that.
        std::vector<std::string> argStore = {std::getenv("SKYHOP_EXE")};
        argStore.insert(argStore.end(), args.begin(), args.end());
        std::vector<char*> argv;
        // The pointers refer into argStore, so they are taken after its last insertion, which
        // could have moved the strings. The vector has to outlive the spawn call.
        for (std::string& a : argStore)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        // The test's own environment (resources, sound driver) with `env` over it.
        std::vector<std::string> envStore(env);
        // An inherited variable is dropped when `env` sets the same name, so the child does not
        // see it twice. With "TMPDIR=/x/tmp" in `env`, an inherited "TMPDIR=/tmp" goes, while
        // "TMPDIR2=/y" stays because whole names are compared.
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            const std::string name = entry.substr(0, entry.find('='));
            bool replaced = false;
            for (const std::string& mine : env)
                replaced = replaced || mine.substr(0, mine.find('=')) == name;
            if (!replaced)
                envStore.push_back(entry);
        }
        std::vector<char*> envp;
        for (std::string& e : envStore)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        // The files are opened in the child as descriptors 1 and 2, so this process's own output
        // is untouched. O_TRUNC wipes what an earlier process started in the same folder had
        // written.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, m_out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, m_err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // posix_spawn returns an error number, with 0 for success, and takes argv[0] as a path
        // without searching PATH.
        m_started = ::posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0;
        posix_spawn_file_actions_destroy(&actions);
    }
    // Both conditions matter. Without a start m_pid is 0, and kill(0) would hit the test's own
    // process group; once Wait() has reaped the child, its number may belong to another process.
    // The waitpid after the kill leaves no zombie behind and makes sure the child has stopped
    // before its folder is removed.
    ~Skyhop() {
        if (m_started && m_code == kRunning) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }

    // Lies outside what a finished process can give, which is 0 to 255 for an exit or 128 plus a
    // signal number.
    static constexpr int kRunning = -1000;

    // The exit code (128 + the signal when one ended it), or kRunning when it
    // was still going at the deadline.
    int Wait(std::chrono::seconds deadline = std::chrono::seconds(60)) {
        // The steady clock keeps the deadline right even when the system time is set during the
        // test.
        const auto until = std::chrono::steady_clock::now() + deadline;
        // The loop is skipped when the start failed or the code is already known, so calling again
        // after the end returns the stored code. After a missed deadline another call goes on
        // waiting for the same process.
        while (m_started && m_code == kRunning && std::chrono::steady_clock::now() < until) {
            int status = 0;
            // With WNOHANG waitpid returns 0 while the child runs, hence the short sleep between
            // tries. An end by SIGTERM (15) becomes 143, and a program that itself exits with 143
            // reads the same.
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid)
                m_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return m_code;
    }
    pid_t pid() const { return m_pid; }
    // Read afresh at each call, so a test can follow the output of a process that is still
    // running.
    std::string out() const { return ReadAll(m_out); }
    std::vector<std::string> errLines() const { return Lines(ReadAll(m_err)); }

private:
    fs::path m_out, m_err;
    pid_t m_pid = 0;
    bool m_started = false;
    int m_code = kRunning;
};

// Belongs at the top of a test body, before any process is started: GTEST_SKIP returns from the
// function it stands in, so inside a helper it would not end the test.
#define REQUIRE_PROGRAM()                                          \
    if (!std::getenv("SKYHOP_EXE") || !testsupport::BuiltAssets()) \
    GTEST_SKIP() << "no built program or resources"

// A copy of the built resources, by links, whose table `table` is missing
// (or, with `empty`, an empty file).
fs::path AssetsWithout(const fs::path& root, const std::string& table, bool empty) {
    const fs::path built = testsupport::BuiltAssets();
    // The name carries both the table and the mode, such as "assets-ItemTable-empty", so several
    // copies fit under one root.
    const fs::path copy = root / ("assets-" + table + (empty ? "-empty" : "-missing"));
    // Data is made as a real folder, not a link. Through a link, leaving out or emptying a table
    // would act on the built resources themselves.
    fs::create_directories(copy / "Data");
    for (const auto& entry : fs::directory_iterator(built)) {
        if (entry.path().filename() != "Data")
            fs::create_symlink(entry.path(), copy / entry.path().filename());
    }
    for (const auto& entry : fs::directory_iterator(built / "Data")) {
        // The stem is compared, so the table is found whatever its file extension. Its entry is
        // then left out, or created as a new empty file under the same name.
        if (entry.path().stem() != table)
            fs::create_symlink(entry.path(), copy / "Data" / entry.path().filename());
        else if (empty)
            std::ofstream(copy / "Data" / entry.path().filename());
    }
    return copy;
}

// A process id that no process has now: a child that has ended and been reaped.
pid_t DeadProcessId() {
    // The child leaves through _exit, which runs none of the exit handlers and flushes none of the
    // buffers it inherited from the test process.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    // Reaping frees the number, so it names no process until the system hands it out again.
    return child;
}

// The scratch folders under `temp` that the autoplay of process `pid` made.
std::vector<fs::path> ScratchFoldersOf(const fs::path& temp, pid_t pid) {
    // The closing dash keeps process 123 from matching the folders of process 1234.
    const std::string start = std::string(app::kScratchPrefix) + std::to_string(pid) + "-";
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(temp))
        if (entry.path().filename().string().rfind(start, 0) == 0)
            found.push_back(entry.path());
    return found;
}

TEST(CommandsTest, BadFoldersAreOneLineAndExitTwoBeforeAnythingStarts) {
    REQUIRE_PROGRAM();
    testsupport::TempDir dir;
    std::ofstream(dir / "a-file") << "not a folder";
    struct Case {
        std::vector<std::string> args;
        std::string says;
        fs::path untouched;  // a folder that must not have been made
    };
    // The third case names a good data folder but a screenshot folder that does not exist. That
    // data folder must still be absent afterwards, which shows the arguments are checked before
    // anything is created.
    const std::string data = (dir / "data").string();
    const std::vector<Case> cases = {
        // Even root cannot make a folder under a regular file.
        {{"--headless", "--frames", "1", "--data-dir", (dir / "a-file" / "data").string()},
         "cannot write in the data folder",
         {}},
        {{"--headless", "--frames", "1", "--data-dir", (dir / "a-file").string()},
         "cannot write in the data folder",
         {}},
        {{"--headless", "--frames", "1", "--data-dir", data, "--screenshot",
          (dir / "nowhere" / "shot.png").string()},
         "no folder",
         dir / "data"},
        {{"save", "dump", "--data-dir", (dir / "missing").string()}, "no data folder", dir / "missing"},
    };
    for (const Case& c : cases) {
        Skyhop run(dir.path(), c.args);
        EXPECT_EQ(run.Wait(), 2) << testing::PrintToString(c.args);
        const auto err = run.errLines();
        // An assertion, not an expectation, because the next line reads err[0].
        ASSERT_EQ(err.size(), 1u) << testing::PrintToString(err);
        EXPECT_NE(err[0].find(c.says), std::string::npos) << err[0];
        EXPECT_EQ(run.out(), "");
        if (!c.untouched.empty()) {
            EXPECT_FALSE(fs::exists(c.untouched)) << c.untouched;
        }
    }
}

// The same data folder is used free, then held, then free again, to show that the hold is what
// makes the difference.
TEST(CommandsTest, OneGameAtATimePerDataFolder) {
    REQUIRE_PROGRAM();
    testsupport::TempDir dir;
    const fs::path data = dir / "data";
    {
        // Creates the data folder, which `save dump` needs: on a missing one it exits with 2.
        Skyhop first(dir.path(), {"--headless", "--frames", "2", "--data-dir", data.string()});
        ASSERT_EQ(first.Wait(), 0);
    }
    Skyhop dumpFree(dir.path(), {"save", "dump", "--data-dir", data.string()});
    ASSERT_EQ(dumpFree.Wait(), 0);
    // With nobody holding the folder the dump prints no warning. This is the baseline for the
    // single warning expected further down.
    EXPECT_TRUE(dumpFree.errLines().empty()) << testing::PrintToString(dumpFree.errLines());

    // This test process plays the game that holds the folder.
    engine::DataFolderLock hold;
    std::string why;
    ASSERT_EQ(hold.Acquire(data, app::kLockFileName, why), engine::DataFolderLock::Outcome::Held) << why;
    // The lock is taken inside this process, so its own id is the one the refusal and the warning
    // have to name.
    const std::string self = "process " + std::to_string(::getpid());

    Skyhop second(dir.path(), {"--headless", "--frames", "2", "--data-dir", data.string()});
    EXPECT_EQ(second.Wait(), 2);
    const auto err = second.errLines();
    ASSERT_EQ(err.size(), 1u) << testing::PrintToString(err);
    EXPECT_NE(err[0].find("in use"), std::string::npos) << err[0];
    EXPECT_NE(err[0].find(self), std::string::npos) << err[0];

    // Reading takes no hold: it reads, and says who is writing meanwhile.
    Skyhop dump(dir.path(), {"save", "dump", "--data-dir", data.string()});
    EXPECT_EQ(dump.Wait(), 0);
    const auto dumpErr = dump.errLines();
    ASSERT_EQ(dumpErr.size(), 1u) << testing::PrintToString(dumpErr);
    EXPECT_NE(dumpErr[0].find(self), std::string::npos) << dumpErr[0];
    EXPECT_NE(dump.out().find("data folder:"), std::string::npos);

    // Without the release the third start would be refused like the second.
    hold.Release();
    Skyhop third(dir.path(), {"--headless", "--frames", "2", "--data-dir", data.string()});
    EXPECT_EQ(third.Wait(), 0) << testing::PrintToString(third.errLines());
}

TEST(CommandsTest, AutoplayWithoutItemOrRewardTableEndsAtOnce) {
    REQUIRE_PROGRAM();
    testsupport::TempDir dir;
    for (const std::string table : {"ItemTable", "RewardTable"}) {
        for (const bool empty : {false, true}) {
            const fs::path assets = AssetsWithout(dir.path(), table, empty);
            Skyhop run(dir.path(),
                       {"--headless", "--autoplay", "--runs", "3", "--assets", assets.string(), "--data-dir",
                        (dir / ("data-" + table + std::to_string(empty))).string()});
            const int code = run.Wait(std::chrono::seconds(60));
            // A hang is asserted apart from a wrong exit code so that the failure says which of
            // the two happened. The destructor then kills the process.
            ASSERT_NE(code, Skyhop::kRunning)
                << table << (empty ? " empty" : " missing") << ": autoplay hangs";
            EXPECT_EQ(code, 2) << table;
            EXPECT_EQ(run.out(), "") << "no summary of runs that never were";
            const auto err = run.errLines();
            ASSERT_FALSE(err.empty());
            // Other lines may come before it, so just the last one is tested for the reason.
            EXPECT_NE(err.back().find("cannot start"), std::string::npos) << err.back();
        }
    }
}

TEST(CommandsTest, AutoplayStopsOnASignalWithTheSummarySoFarAndClearsItsScratch) {
    REQUIRE_PROGRAM();
    testsupport::TempDir dir;
    const fs::path temp = dir / "tmp";
    fs::create_directories(temp);
    // Left behind by an autoplay that was killed, and one of a process still alive.
    const fs::path stale = temp / (std::string(app::kScratchPrefix) + std::to_string(DeadProcessId()));
    const fs::path alive = temp / (std::string(app::kScratchPrefix) + std::to_string(::getpid()));
    fs::create_directories(stale);
    fs::create_directories(alive);
    // With a file inside, the stale folder cannot be removed as an empty one; the sweep has to
    // clear its contents too.
    std::ofstream(stale / "prefs.json") << "{}";

    // The stale folder is there for the first signal's process to sweep. The second pass checks
    // that it stays gone and that the live process's folder is still left alone.
    for (const int signal : {SIGTERM, SIGINT}) {
        // A million runs cannot plausibly be over before the signal, so the end comes from the
        // signal and not from the work running out.
        Skyhop run(dir.path(),
                   {"--headless", "--autoplay", "--report", "--runs", "1000000", "--max-frames", "200"},
                   {"TMPDIR=" + temp.string()});
        // Two reported runs, then the signal.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // Two lines of output show that the runs are under way and the scratch folder exists. The
        // deadline ends the loop if they fail to come, and the assertion after it then reports
        // that.
        while (Lines(run.out()).size() < 2 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_GE(Lines(run.out()).size(), 2u);
        // Named after the process and then something nobody can guess ahead,
        // and open to its owner only.
        const std::vector<fs::path> scratches = ScratchFoldersOf(temp, run.pid());
        ASSERT_EQ(scratches.size(), 1u);
        const fs::path scratch = scratches[0];
        EXPECT_GT(scratch.filename().string().size(),
                  (std::string(app::kScratchPrefix) + std::to_string(run.pid()) + "-").size());
        // Masking with perms::all leaves the nine read, write and execute bits; they must equal
        // 0700.
        EXPECT_EQ(fs::status(scratch).permissions() & fs::perms::all, fs::perms::owner_all);
        EXPECT_FALSE(fs::exists(stale)) << "the dead autoplay's scratch folder is swept at start";
        EXPECT_TRUE(fs::exists(alive));
        ::kill(run.pid(), signal);
        // SIGTERM gives 143 and SIGINT gives 130.
        EXPECT_EQ(run.Wait(), 128 + signal);
        const auto out = Lines(run.out());
        ASSERT_FALSE(out.empty());
        const std::string& summary = out.back();
        EXPECT_NE(summary.find("\"summary\":true"), std::string::npos) << summary;
        // The summary is the last line, so the lines before it are the reported runs: five lines
        // mean "runs":4. The comma in the search text keeps 4 from matching 40.
        EXPECT_NE(summary.find("\"runs\":" + std::to_string(out.size() - 1) + ","), std::string::npos)
            << "the summary counts the runs reported: " << summary;
        EXPECT_FALSE(fs::exists(scratch));
    }
}

TEST(CommandsTest, ScreenshotThatCannotBeWrittenExitsOneWithOneLine) {
    REQUIRE_PROGRAM();
    testsupport::TempDir dir;
    // Opening /dev/full succeeds and writing to it fails with "No space left on device", so the
    // error arises while the picture is written and not when the arguments are checked.
    Skyhop run(dir.path(), {"--headless", "--frames", "1", "--size", "90x160", "--data-dir",
                            (dir / "data").string(), "--screenshot", "/dev/full"});
    const int code = run.Wait();
    const auto err = run.errLines();
    // Code 2 alone is not enough to skip, since other refused starts give it as well; the message
    // has to name the missing rendering.
    if (code == 2 && !err.empty() && err.back().find("no offscreen rendering") != std::string::npos)
        GTEST_SKIP() << "no offscreen rendering here";
    EXPECT_EQ(code, 1) << "a picture that did not arrive is no success";
    // The start's information lines may come first; the failure is one line.
    std::vector<std::string> failures;
    for (const std::string& line : err)
        if (line.starts_with("skyhop:") || line.starts_with("[error]"))
            failures.push_back(line);
    ASSERT_EQ(failures.size(), 1u) << testing::PrintToString(err);
    EXPECT_NE(failures[0].find("/dev/full"), std::string::npos) << failures[0];
    EXPECT_NE(failures[0].find("No space left"), std::string::npos) << failures[0];
}

// Another user of the machine may plant folders under autoplay's prefix in
// the shared temporary folder: with links named like the lock and the log
// (which would empty and fill the victim's files) or a FIFO as the lock
// (which would hold up every autoplay's sweep). None of it is followed,
// waited on, or removed when it is not ours.
TEST(CommandsTest, AutoplayLeavesOtherUsersFoldersAloneAndNeverWaitsOnAPlantedFifo) {
    REQUIRE_PROGRAM();
    testsupport::TempDir dir;
    const fs::path temp = dir / "tmp";
    fs::create_directories(temp);
    std::ofstream(dir / "victim-lock") << "precious lock";
    std::ofstream(dir / "victim-log") << "precious log";

    const fs::path planted = temp / (std::string(app::kScratchPrefix) + std::to_string(DeadProcessId()));
    fs::create_directories(planted);
    fs::create_symlink(dir / "victim-lock", planted / app::kLockFileName);
    fs::create_symlink(dir / "victim-log", planted / "skyhop.log");
    constexpr uid_t kOtherUser = 54321;
    // lchown changes the link itself and not the victim file behind it. Changing owners needs
    // root: for an ordinary user the first call fails, the others are not tried, and the planted
    // folder stays the test's own.
    const bool otherUser = ::lchown((planted / app::kLockFileName).c_str(), kOtherUser, kOtherUser) == 0 &&
                           ::lchown((planted / "skyhop.log").c_str(), kOtherUser, kOtherUser) == 0 &&
                           ::chown(planted.c_str(), kOtherUser, kOtherUser) == 0;

    // A stale folder of our own whose lock is a FIFO: swept without waiting.
    const fs::path stale =
        temp / (std::string(app::kScratchPrefix) + std::to_string(DeadProcessId()) + "-old");
    fs::create_directories(stale);
    // Declared before the process, so it is still there until the process has been destroyed.
    testsupport::FifoWatchdog fifo(stale / app::kLockFileName);

    Skyhop run(dir.path(), {"--headless", "--autoplay", "--runs", "1", "--max-frames", "300"},
               {"TMPDIR=" + temp.string()});
    EXPECT_EQ(run.Wait(), 0) << testing::PrintToString(run.errLines());
    EXPECT_FALSE(fifo.rescued()) << "the sweep waited on the FIFO";
    EXPECT_FALSE(fs::exists(stale));
    // Checked whoever owns the planted folder: even when it may be swept, the links must not be
    // followed to their targets.
    EXPECT_EQ(ReadAll(dir / "victim-lock"), "precious lock");
    EXPECT_EQ(ReadAll(dir / "victim-log"), "precious log");
    // The links have to survive just when the folder really belongs to someone else. As our own
    // folder it is stale and may be removed.
    if (otherUser) {
        EXPECT_TRUE(fs::is_symlink(planted / app::kLockFileName))
            << "another user's folder is not ours to sweep";
        EXPECT_TRUE(fs::is_symlink(planted / "skyhop.log"));
    }
    EXPECT_TRUE(ScratchFoldersOf(temp, run.pid()).empty()) << "the scratch folder is removed afterwards";
}

// A FIFO at the lock's name: `save dump` only asks whether the folder is held
// and must not wait; a game sets it aside and takes the folder.
TEST(CommandsTest, AFifoAtTheLocksNameHoldsUpNeitherSaveDumpNorTheGame) {
    REQUIRE_PROGRAM();
    testsupport::TempDir dir;
    const fs::path data = dir / "data";
    {
        // A complete run first, so that the dump and the game meet a proper data folder in which
        // the lock alone is odd.
        Skyhop first(dir.path(), {"--headless", "--frames", "2", "--data-dir", data.string()});
        ASSERT_EQ(first.Wait(), 0);
    }
    // Frees the name for the FIFO. fs::remove does not fail when there is no such file.
    fs::remove(data / app::kLockFileName);
    testsupport::FifoWatchdog fifo(data / app::kLockFileName);
    // The dump goes before the game because the game moves the FIFO away.
    Skyhop dump(dir.path(), {"save", "dump", "--data-dir", data.string()});
    EXPECT_EQ(dump.Wait(), 0) << testing::PrintToString(dump.errLines());
    EXPECT_TRUE(dump.errLines().empty()) << testing::PrintToString(dump.errLines());
    Skyhop game(dir.path(), {"--headless", "--frames", "2", "--data-dir", data.string()});
    EXPECT_EQ(game.Wait(), 0) << testing::PrintToString(game.errLines());
    EXPECT_FALSE(fifo.rescued()) << "something waited on the FIFO";
    // The odd entry is kept under a new name ending in ".bad", and a regular file takes its place
    // as the lock.
    EXPECT_TRUE(fs::is_fifo(data / (std::string(app::kLockFileName) + ".bad")));
    EXPECT_TRUE(fs::is_regular_file(data / app::kLockFileName));
}

TEST(CommandsTest, ATemporaryFolderThatIsAFileIsOneLineAndExitTwo) {
    REQUIRE_PROGRAM();
    testsupport::TempDir dir;
    std::ofstream(dir / "a-file") << "not a folder";
    // No --data-dir is given, so autoplay needs a scratch folder, and TMPDIR points it at a
    // regular file where none can be made.
    Skyhop run(dir.path(), {"--headless", "--autoplay", "--runs", "1"},
               {"TMPDIR=" + (dir / "a-file").string()});
    EXPECT_EQ(run.Wait(), 2);
    const auto err = run.errLines();
    ASSERT_EQ(err.size(), 1u) << testing::PrintToString(err);
    EXPECT_NE(err[0].find("temporary folder"), std::string::npos) << err[0];
    EXPECT_EQ(run.out(), "");
}

// Runs `skyhop` as user `uid` (which has no account entry, so no home
// folder either) with HOME and XDG_DATA_HOME unset, in `cwd`; the exit code.
int RunWithoutAHome(const fs::path& cwd, uid_t uid, const std::vector<std::string>& args,
                    const fs::path& err) {
    // Arguments and environment are built before the fork, so the child has nothing left to
    // allocate and goes straight to system calls.
    std::vector<std::string> argStore = {std::getenv("SKYHOP_EXE")};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStore;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // The equals sign is part of the comparison, so a variable whose name merely begins with
        // HOME is kept.
        if (entry.rfind("HOME=", 0) != 0 && entry.rfind("XDG_DATA_HOME=", 0) != 0)
            envStore.push_back(entry);
    }
    std::vector<char*> envp;
    for (std::string& e : envStore)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        // Opened while the child is still root, since the new user may have no right to create a
        // file there.
        const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        const int nullFd = ::open("/dev/null", O_WRONLY);
        // The order counts: the group is changed before the user, because after setuid the process
        // may no longer change its group. A failed step exits with 120 and a failed exec with 121,
        // which keeps both apart from the code 2 the test expects.
        if (errFd < 0 || nullFd < 0 || ::dup2(errFd, 2) < 0 || ::dup2(nullFd, 1) < 0 ||
            ::chdir(cwd.c_str()) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0)
            ::_exit(120);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(121);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Without a home folder the saves have no place of the player's own; the
// working folder is not one, so nothing starts and nothing is written there.
TEST(CommandsTest, WithoutAHomeFolderTheGameSaysSoAndWritesNothing) {
    REQUIRE_PROGRAM();
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run as a user without an account entry";
    testsupport::TempDir dir;
    const fs::path cwd = dir / "cwd";
    fs::create_directories(cwd);
    // Open to everyone, so an empty folder afterwards means the program chose not to write there
    // and not that it was denied.
    fs::permissions(cwd, fs::perms::all);
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--headless", "--frames", "2"},
                                                 std::vector<std::string>{"save", "dump"}}) {
        // The error file lies outside the working folder, which must stay empty.
        const int code = RunWithoutAHome(cwd, 54321, args, dir / "err.txt");
        ASSERT_NE(code, 120) << "could not become the other user";
        EXPECT_EQ(code, 2) << testing::PrintToString(args);
        const auto err = Lines(ReadAll(dir / "err.txt"));
        ASSERT_EQ(err.size(), 1u) << testing::PrintToString(err);
        EXPECT_TRUE(err[0].find("no usable data folder") != std::string::npos ||
                    err[0].find("no home folder") != std::string::npos)
            << err[0];
        EXPECT_TRUE(fs::is_empty(cwd)) << "nothing lands in the working folder";
    }
}

// A small file system of its own, filled up, for as long as it lives; empty
// when this machine does not let the test mount one.
class FullDisk {
public:
    // The folder is made first to serve as the mount point. Mounting needs privileges, so callers
    // must check mounted() before relying on the size limit.
    explicit FullDisk(const fs::path& at) : m_at(at) {
        fs::create_directories(at);
        m_mounted = ::mount("tmpfs", at.c_str(), "tmpfs", 0, "size=512k") == 0;
    }
    // MNT_DETACH takes the file system out of the tree even while something still uses it. The
    // object must be declared after the temporary folder so that it is unmounted before that
    // folder is removed.
    ~FullDisk() {
        if (m_mounted)
            ::umount2(m_at.c_str(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    void Fill() {
        std::ofstream out(m_at / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        // The flush after each block makes a full disk show up in the stream at once, which ends
        // the loop. 512k holds at most 128 blocks of 4096 bytes, fewer when other files are there
        // already.
        while (out.write(block.data(), block.size()))
            out.flush();
    }

private:
    fs::path m_at;
    bool m_mounted = false;
};

// With the disk full every save fails: a summary alone would read as success.
TEST(CommandsTest, AutoplayWhoseSavesFailedExitsOneAndSaysSo) {
    REQUIRE_PROGRAM();
    testsupport::TempDir dir;
    FullDisk disk(dir / "disk");
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount a small file system here";
    const fs::path data = dir / "disk" / "data";
    {
        // Played while there is still room, so the data folder is set up and the later failures
        // come from saving, not from starting. The output files lie outside the small disk and can
        // still be written.
        Skyhop first(dir.path(), {"--headless", "--autoplay", "--runs", "1", "--data-dir", data.string()});
        ASSERT_EQ(first.Wait(), 0) << testing::PrintToString(first.errLines());
    }
    disk.Fill();
    Skyhop run(dir.path(), {"--headless", "--autoplay", "--runs", "3", "--data-dir", data.string()});
    // Code 1 and not 2: the runs were played and summed up, but their saves were lost.
    EXPECT_EQ(run.Wait(), 1);
    const auto out = Lines(run.out());
    ASSERT_FALSE(out.empty());
    EXPECT_NE(out.back().find("\"summary\":true"), std::string::npos) << out.back();
    // Said after the summary; the shutdown's own last try of the preferences
    // may log after it.
    const auto err = run.errLines();
    EXPECT_TRUE(std::any_of(err.begin(), err.end(), [](const std::string& line) {
        return line.find("saves of 3 of 3 runs failed") != std::string::npos;
    })) << testing::PrintToString(err);
}

}  // namespace

TEST(CommandsTest, AutoplayRecordsReplayToTheSameReportLines) {
    REQUIRE_PROGRAM();
    testsupport::TempDir dir;
    const fs::path records = dir / "records";
    const fs::path playDir = dir / "play";
    fs::create_directories(playDir);
    // The fixed seed is not repeated for the replays, so what they need has to come from the
    // record file.
    Skyhop play(playDir, {"--headless", "--autoplay", "--runs", "6", "--seed", "11", "--report", "--record",
                          records.string()});
    ASSERT_EQ(play.Wait(std::chrono::seconds(120)), 0);
    const auto lines = Lines(play.out());
    ASSERT_EQ(lines.size(), 7u);  // six runs and the summary
    for (int i = 1; i <= 6; ++i) {
        const fs::path runDir = dir / ("replay-" + std::to_string(i));
        fs::create_directories(runDir);
        // Runs are numbered from 1 and lines from 0, so run-3.run must give lines[2]. A replay
        // prints that one line and no summary. Its own folder keeps its output apart from the
        // other processes'.
        Skyhop replay(runDir,
                      {"replay", (records / ("run-" + std::to_string(i) + ".run")).string(), "--headless"});
        ASSERT_EQ(replay.Wait(), 0) << testing::PrintToString(replay.errLines());
        EXPECT_EQ(Lines(replay.out()), std::vector<std::string>{lines[static_cast<size_t>(i - 1)]});
    }
}

TEST(CommandsTest, AReplayOfAnotherVersionOrADamagedRecordIsOneLineAndExitTwo) {
    REQUIRE_PROGRAM();
    testsupport::TempDir dir;
    const fs::path records = dir / "records";
    Skyhop play(dir.path(), {"--headless", "--autoplay", "--seed", "3", "--record", records.string()});
    ASSERT_EQ(play.Wait(std::chrono::seconds(120)), 0);
    const std::string good = ReadAll(records / "run-1.run");
    ASSERT_FALSE(good.empty());

    std::string why;
    std::optional<RunRecord> other = RunRecord::Parse(good, why);
    ASSERT_TRUE(other) << why;
    // Changed through the parsed record and written out again, so the text is well formed and the
    // version is what gets it refused.
    other->version = "0.0.0-elsewhere";
    std::string flipped = good;
    // The byte is sure to change: a '1' becomes '2' and anything else becomes '1'.
    flipped[flipped.size() / 2] = flipped[flipped.size() / 2] == '1' ? '2' : '1';
    const struct {
        const char* name;
        std::string text;
        const char* says;
    } cases[] = {
        {"another version", other->ToText(), "version 0.0.0-elsewhere"},
        {"cut short", good.substr(0, good.size() - 40), "damaged or cut short"},
        {"one byte changed", flipped, "damaged"},
        {"a save file", "eyJtX2NBcnJheURhdGEiOltdfQ==", "not a run record"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir / "bad.run";
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before the replay starts.
        std::ofstream(file, std::ios::trunc) << c.text;
        Skyhop replay(dir.path(), {"replay", file.string(), "--headless"});
        EXPECT_EQ(replay.Wait(), 2);
        const auto err = replay.errLines();
        ASSERT_EQ(err.size(), 1u) << testing::PrintToString(err);
        EXPECT_NE(err[0].find(c.says), std::string::npos) << err[0];
        EXPECT_EQ(replay.out(), "");
    }
    Skyhop missing(dir.path(), {"replay", (dir / "none.run").string(), "--headless"});
    EXPECT_EQ(missing.Wait(), 2);
    EXPECT_EQ(missing.errLines().size(), 1u);
}

TEST(CommandsTest, SaveExportAndImportCarryTheProgressAndDumpShowsTheBackup) {
    REQUIRE_PROGRAM();
    testsupport::TempDir dir;
    const std::string from = (dir / "from").string(), to = (dir / "to").string();
    Skyhop play(dir.path(), {"--headless", "--autoplay", "--runs", "2", "--seed", "5", "--data-dir", from});
    ASSERT_EQ(play.Wait(std::chrono::seconds(120)), 0);
    // Gives the target folder preferences of its own, so that the import has something to replace
    // and back up.
    Skyhop fresh(dir.path(), {"--headless", "--frames", "3", "--data-dir", to});
    ASSERT_EQ(fresh.Wait(), 0);
    const std::string exported = (dir / "progress.skyhop").string();
    Skyhop out(dir.path(), {"save", "export", exported, "--data-dir", from});
    ASSERT_EQ(out.Wait(), 0) << testing::PrintToString(out.errLines());

    const std::string damaged = (dir / "damaged.skyhop").string();
    std::ofstream(damaged) << ReadAll(exported).substr(0, 200);
    // Kept to show first that the refused import changed nothing, and later that the backup holds
    // what the good import replaced.
    const std::string prefsBefore = ReadAll(dir / "to" / "prefs.json");
    Skyhop refused(dir.path(), {"save", "import", damaged, "--data-dir", to});
    EXPECT_EQ(refused.Wait(), 2);
    EXPECT_EQ(refused.errLines().size(), 1u);
    EXPECT_EQ(ReadAll(dir / "to" / "prefs.json"), prefsBefore);
    // No backup folder yet: the damaged file is refused before the import begins to move anything.
    EXPECT_FALSE(fs::exists(dir / "to" / "backup"));

    Skyhop in(dir.path(), {"save", "import", exported, "--data-dir", to});
    ASSERT_EQ(in.Wait(), 0) << testing::PrintToString(in.errLines());
    // The imported preferences equal the source byte for byte, not just in meaning.
    EXPECT_EQ(ReadAll(dir / "to" / "prefs.json"), ReadAll(dir / "from" / "prefs.json"));
    EXPECT_EQ(ReadAll(dir / "to" / "backup" / "prefs.json"), prefsBefore);
    Skyhop dump(dir.path(), {"save", "dump", "--data-dir", to});
    ASSERT_EQ(dump.Wait(), 0);
    EXPECT_NE(dump.out().find("backup (what the last import replaced"), std::string::npos) << dump.out();
}

TEST(CommandsTest, AReportHoldsTheLogTheRunRecordsTheSaveDumpAndTheVersion) {
    REQUIRE_PROGRAM();
    testsupport::TempDir dir;
    const fs::path data = dir / "data";
    Skyhop play(dir.path(), {"--headless", "--autoplay", "--seed", "2", "--data-dir", data.string(),
                             "--record", (dir / "records").string()});
    ASSERT_EQ(play.Wait(std::chrono::seconds(120)), 0);
    fs::create_directories(data / RunRecordStore::kFolder);
    // Autoplay wrote its record to the folder given with --record. The copy puts it in the data
    // folder's own record folder, where the report is expected to find it.
    fs::copy_file(dir / "records" / "run-1.run", data / RunRecordStore::kFolder / "run-000001.run");
    // A log line cut in the middle of a character must not cost the report.
    std::ofstream(data / "skyhop.log", std::ios::app) << "half a character: \xe3\x81\n";

    const fs::path file = dir / "report.json";
    Skyhop report(dir.path(), {"report", file.string(), "--data-dir", data.string()});
    ASSERT_EQ(report.Wait(), 0) << testing::PrintToString(report.errLines());
    // Nothing may play in this data folder between the report and the dump, because their texts
    // are compared exactly below.
    Skyhop dump(dir.path(), {"save", "dump", "--data-dir", data.string()});
    ASSERT_EQ(dump.Wait(), 0);

    // The parser throws on text that is not valid UTF-8, so getting past this line shows that the
    // cut character did not reach the report as it was.
    const nlohmann::json r = nlohmann::json::parse(ReadAll(file));
    EXPECT_EQ(r["version"], SKYHOP_VERSION);
    EXPECT_NE(r["log"]["skyhop.log"].get<std::string>().find("half a character"), std::string::npos);
    EXPECT_EQ(r["save_dump"].get<std::string>(), dump.out());
    ASSERT_TRUE(r["runs"].contains("run-000001.run"));
    std::string why;
    // Parsing the embedded text again shows that the record came through the JSON quoting intact
    // and can still be read as a record.
    EXPECT_TRUE(RunRecord::Parse(r["runs"]["run-000001.run"].get<std::string>(), why)) << why;
}
