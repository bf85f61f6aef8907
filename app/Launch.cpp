#include "app/Launch.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <system_error>

#include "content/ContentRegistry.h"
#include "content/demo/DemoScenes.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/desktop/DesktopFolders.h"

namespace app {

namespace {

volatile std::sig_atomic_t g_stopSignal = 0;

void OnSignal(int signal) {
    g_stopSignal = signal;
}

void CatchStopSignals() {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // The first signal asks politely; a second one, while the game is still
    // winding down, ends it at once the usual way.
    action.sa_flags = SA_RESETHAND;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

bool ProcessGone(pid_t pid) {
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// The owner's process id in a scratch folder's name ("<prefix><pid>-<random>",
// or "<prefix><pid>" as older builds named it), or 0 when the name is not one of ours.
pid_t ScratchOwner(const std::string& name) {
    const std::string prefix = kScratchPrefix;
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
        return 0;
    long pid = 0;
    size_t i = prefix.size();
    for (; i < name.size() && name[i] != '-'; ++i) {
        if (name[i] < '0' || name[i] > '9' || pid > 100000000)
            return 0;
        pid = pid * 10 + (name[i] - '0');
    }
    if (i == prefix.size())
        return 0;
    return static_cast<pid_t>(pid);
}

// A folder of this user's own, itself and not a link to one: only such a
// folder may be swept. Another user's folder, planted under our prefix, is
// none of our business, and what it holds is never opened.
bool IsOwnFolder(const std::filesystem::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid();
}

// The temporary folder ($TMPDIR, else /tmp), or nullopt with the reason said.
std::optional<std::filesystem::path> TempFolder() {
    std::error_code ec;
    const auto temp = std::filesystem::temp_directory_path(ec);
    if (ec || temp.empty()) {
        const char* named = std::getenv("TMPDIR");
        const std::string why =
            named && *named ? "TMPDIR=" + std::string(named) + " is not a folder" : ec.message();
        std::fprintf(stderr,
                     "skyhop: no usable temporary folder for autoplay's scratch data (%s); use --data-dir\n",
                     why.c_str());
        return std::nullopt;
    }
    return temp;
}

// A new private folder (mode 0700) under `temp`, named so that nobody can
// guess it ahead and plant it; nullopt with the reason said.
std::optional<std::filesystem::path> MakeScratchFolder(const std::filesystem::path& temp) {
    std::string pattern = (temp / (kScratchPrefix + std::to_string(::getpid()) + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) {
        std::fprintf(stderr, "skyhop: cannot make a scratch folder in %s (%s); use --data-dir\n",
                     temp.string().c_str(), std::strerror(errno));
        return std::nullopt;
    }
    return std::filesystem::path(pattern);
}

int CheckScreenshotFolder(const std::string& screenshot) {
    if (screenshot.empty())
        return -1;
    std::filesystem::path folder = std::filesystem::path(screenshot).parent_path();
    if (folder.empty())
        folder = ".";
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        std::fprintf(stderr, "skyhop: --screenshot: there is no folder \"%s\" to save the picture in\n",
                     folder.string().c_str());
        return 2;
    }
    return -1;
}

int TakeDataFolder(Launch& launch) {
    // Without a home folder there is no per-user place for the saves; the
    // working folder is not one (it may be anybody's, and changes each time).
    if (launch.dataDir.empty()) {
        std::fprintf(stderr,
                     "skyhop: no usable data folder: HOME is not set and the account has no home folder; "
                     "use --data-dir DIR\n");
        return 2;
    }
    std::string why;
    switch (launch.lock.Acquire(launch.dataDir, kLockFileName, why)) {
        case engine::DataFolderLock::Outcome::Held:
            return -1;
        case engine::DataFolderLock::Outcome::InUse:
            std::fprintf(
                stderr,
                "skyhop: the data folder %s is in use by another game (%s); one game per data folder\n",
                launch.dataDir.string().c_str(), why.c_str());
            return 2;
        case engine::DataFolderLock::Outcome::CannotWrite:
            break;
    }
    std::fprintf(stderr, "skyhop: cannot write in the data folder %s (%s)\n", launch.dataDir.string().c_str(),
                 why.c_str());
    return 2;
}

}  // namespace

std::filesystem::path ExecutableDir(const char* argv0) {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        self = std::filesystem::absolute(argv0, ec);
    return self.parent_path();
}

bool KeepRunning() {
    return g_stopSignal == 0;
}

int StopSignal() {
    return g_stopSignal;
}

int SweepStaleScratch(const std::filesystem::path& tempDir) {
    int removed = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(tempDir, ec)) {
        const pid_t owner = ScratchOwner(entry.path().filename().string());
        if (owner <= 0 || owner == ::getpid() || !IsOwnFolder(entry.path()))
            continue;
        // A live owner keeps its folder; so does a folder whose lock is held,
        // in case the process id belongs to another process view of the system.
        if (!ProcessGone(owner) || engine::DataFolderLock::IsHeld(entry.path(), kLockFileName))
            continue;
        std::error_code removeError;
        if (std::filesystem::remove_all(entry.path(), removeError) > 0 && !removeError)
            ++removed;
    }
    return removed;
}

int Prepare(const Options& o, const char* argv0, Launch& launch) {
    auto assets = engine::Resources::FindAssetsRoot(ExecutableDir(argv0), o.assetsDir, kAssetsVariable);
    if (!assets.folder) {
        std::fprintf(stderr, "skyhop: %s\n", assets.error.c_str());
        return 2;
    }
    launch.assetsDir = *assets.folder;

    content::RegisterAll();
    content::demo::RegisterAll();
    launch.scene = o.scene.empty() ? content::StartSceneName() : o.scene;
    if (!o.scene.empty() && !engine::SceneManager::HasScene(o.scene)) {
        std::string known;
        for (const auto& name : engine::SceneManager::SceneNames())
            known += (known.empty() ? "" : ", ") + name;
        std::fprintf(stderr, "skyhop: no scene named \"%s\" (scenes: %s)\n", o.scene.c_str(),
                     known.empty() ? "none yet" : known.c_str());
        return 2;
    }
    // Known before any frame runs, not after all of them.
    if (const int code = CheckScreenshotFolder(o.screenshot); code >= 0)
        return code;

    // The automatic player plays real runs that count on the account: unless
    // asked for a folder, it plays on a scratch one, never the player's own.
    // A replay plays its run on a scratch folder too: the player's saves are no part of it.
    if ((o.autoplay || !o.replayFile.empty()) && o.dataDir.empty()) {
        const std::optional<std::filesystem::path> temp = TempFolder();
        if (!temp)
            return 2;
        SweepStaleScratch(*temp);
        launch.scratch = MakeScratchFolder(*temp);
        if (!launch.scratch)
            return 2;
    }
    launch.dataDir = launch.scratch
                         ? *launch.scratch
                         : engine::DesktopFolders::DataFolder(o.dataDir, Identity().dataFolderName);
    if (const int code = TakeDataFolder(launch); code >= 0) {
        if (launch.scratch) {
            std::error_code ec;
            std::filesystem::remove_all(*launch.scratch, ec);
        }
        return code;
    }

    CatchStopSignals();
    return -1;
}

}  // namespace app
