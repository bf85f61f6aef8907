/*
 * Carries out the commands that work on a data folder without starting the game: export, import,
 * report and dump. Each one first goes through SaveFolder, which loads the settings and makes sure
 * the folder exists, and gives up with 2 when it does not. Import takes the folder's lock for as
 * long as it works; export and dump only warn when a game holds it. Messages about trouble go to
 * standard error, so the dump on standard output stays free of them.
 */
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>

#include "app/Commands.h"
#include "engine/core/FileUtil.h"
#include "engine/core/Resources.h"
#include "engine/core/Settings.h"
#include "engine/platform/desktop/DataFolderLock.h"
#include "engine/platform/desktop/DesktopFolders.h"
#include "game/play/RunRecord.h"
#include "game/profile/SaveInspector.h"
#include "game/profile/SaveTransfer.h"

namespace app {

namespace {

// The data folder a save command works on, with the settings that name its
// files loaded; empty (said on standard error) when there is none.
std::filesystem::path SaveFolder(const Options& o, const char* argv0, const char* command) {
    // The save password and file names may be overridden in the settings.
    auto found = engine::Resources::FindAssetsRoot(ExecutableDir(argv0), o.assetsDir, kAssetsVariable);
    // Without an assets folder the command still goes on, with the settings as they are.
    if (found.folder)
        engine::Settings::Load(*found.folder / "settings.json");
    const std::filesystem::path folder =
        engine::DesktopFolders::DataFolder(o.dataDir, Identity().dataFolderName);
    std::error_code ec;
    // With the error code, a folder that cannot be examined counts as missing instead of throwing.
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) {
        std::fprintf(stderr, "skyhop: save %s: there is no data folder at \"%s\"\n", command,
                     folder.empty() ? "(no home folder)" : folder.string().c_str());
        return {};
    }
    return folder;
}

}  // namespace

// Returns 2 when there is no folder to export and 1 when the export or the writing of its file
// fails.
int ExportSaveFolder(const Options& o, const char* argv0) {
    const std::filesystem::path folder = SaveFolder(o, argv0, "export");
    if (folder.empty())
        return 2;
    // Only a warning: the export goes ahead beside the running game.
    if (engine::DataFolderLock::IsHeld(folder, kLockFileName))
        std::fprintf(stderr,
                     "skyhop: save export: a game is using this data folder; what it writes meanwhile may be "
                     "left out\n");
    std::string why;
    const std::optional<std::string> text = SaveTransfer::Export(folder, SKYHOP_VERSION, why);
    if (!text) {
        std::fprintf(stderr, "skyhop: save export: %s\n", why.c_str());
        return 1;
    }
    if (!engine::FileUtil::WriteFileAtomic(o.saveExport, *text, &why)) {
        std::fprintf(stderr, "skyhop: save export: cannot write %s (%s)\n", o.saveExport.c_str(),
                     why.c_str());
        return 1;
    }
    return 0;
}

// Everything that can refuse the import comes before the folder's files are touched: the file is
// read, the lock taken, and only then does Import run. Each refusal returns 2.
int ImportSaveFolder(const Options& o, const char* argv0) {
    const std::filesystem::path folder = SaveFolder(o, argv0, "import");
    if (folder.empty())
        return 2;
    std::string why;
    // Read before the lock is asked for, so an unreadable file never gets as far as the data
    // folder.
    const std::optional<std::string> text = engine::FileUtil::ReadFile(o.saveImport, SaveTransfer::kMaxBytes,
                                                                       &why, engine::FileUtil::Links::Follow);
    if (!text) {
        std::fprintf(stderr, "skyhop: save import: cannot read %s (%s)\n", o.saveImport.c_str(),
                     why.empty() ? "missing, not a file or too large" : why.c_str());
        return 2;
    }
    // A game playing on the folder would write its own progress over the import.
    engine::DataFolderLock lock;
    // The lock is a local, so it stays held through the import below and goes when the function
    // returns.
    switch (lock.Acquire(folder, kLockFileName, why)) {
        case engine::DataFolderLock::Outcome::Held:
            break;
        case engine::DataFolderLock::Outcome::InUse:
            std::fprintf(stderr,
                         "skyhop: save import: a game is using the data folder (%s); close it first\n",
                         why.c_str());
            return 2;
        case engine::DataFolderLock::Outcome::CannotWrite:
            std::fprintf(stderr, "skyhop: save import: cannot write in the data folder (%s)\n", why.c_str());
            return 2;
    }
    if (!SaveTransfer::Import(folder, *text, why)) {
        std::fprintf(stderr, "skyhop: save import: %s: %s; nothing was changed\n", o.saveImport.c_str(),
                     why.c_str());
        return 2;
    }
    std::printf("imported %s; the files it replaced are in %s\n", o.saveImport.c_str(),
                (folder / SaveTransfer::kBackupFolder).string().c_str());
    return 0;
}

// Gathers the logs, the run records and the save dump into one JSON file. A log or record that
// cannot be read is left out, so a damaged folder still gives a report.
int WriteReport(const Options& o, const char* argv0) {
    const std::filesystem::path folder = SaveFolder(o, argv0, "report");
    if (folder.empty())
        return 2;
    nlohmann::ordered_json report;
    report["version"] = SKYHOP_VERSION;
    report["data_folder"] = folder.string();
    // The log as it rolled over too: what led up to a fault is often in the older half.
    nlohmann::ordered_json logs = nlohmann::ordered_json::object();
    // Older half first: ordered_json keeps keys in the order they were added, so the logs read in
    // order of time.
    for (const std::string& name :
         {std::string(Identity().logName) + ".1", std::string(Identity().logName)}) {
        // The limit is 4 << 20 = 4194304 bytes for each log file.
        if (const auto text = engine::FileUtil::ReadFile(folder / name, 4u << 20))
            logs[name] = *text;
    }
    report["log"] = std::move(logs);
    nlohmann::ordered_json runs = nlohmann::ordered_json::object();
    // Keyed by file name without the folder, with the same size limit that ReadRunRecord uses.
    for (const std::filesystem::path& file : RunRecordStore::Files(folder)) {
        if (const auto text = engine::FileUtil::ReadFile(file, RunRecord::kMaxBytes))
            runs[file.filename().string()] = *text;
    }
    report["runs"] = std::move(runs);
    // What DumpSaves returns is not looked at here, unlike in DumpSaveFolder: the report is
    // written either way.
    std::ostringstream dump;
    DumpSaves(folder, dump);
    report["save_dump"] = dump.str();
    // The log is whatever was written: bytes that are not UTF-8 are replaced, not fatal.
    const std::string text = report.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::string why;
    if (!engine::FileUtil::WriteFileAtomic(o.reportFile, text, &why)) {
        std::fprintf(stderr, "skyhop: report: cannot write %s (%s)\n", o.reportFile.c_str(), why.c_str());
        return 1;
    }
    // The runs are counted in the report, because `runs` itself was moved into it above.
    std::printf("wrote %s: the log, %zu run records, the save dump and version %s\n", o.reportFile.c_str(),
                report["runs"].size(), SKYHOP_VERSION);
    return 0;
}

int DumpSaveFolder(const Options& o, const char* argv0) {
    const std::filesystem::path folder = SaveFolder(o, argv0, "dump");
    if (folder.empty())
        return 2;
    // Reading takes no hold, so a game keeps running; but what it writes meanwhile may be caught half-way.
    std::optional<pid_t> holder;
    // The holder's process number is named when it is known; otherwise the message says "another
    // process".
    if (engine::DataFolderLock::IsHeld(folder, kLockFileName, &holder))
        std::fprintf(stderr,
                     "skyhop: save dump: a game (%s) is using this data folder; files it writes meanwhile "
                     "may read as damaged\n",
                     holder ? ("process " + std::to_string(*holder)).c_str() : "another process");
    // The dump's own result becomes the exit code.
    return DumpSaves(folder, std::cout);
}

}  // namespace app
