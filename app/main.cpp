/*
 * Turns the command line into one action and returns its result as the exit code; the save
 * commands come first because they need no prepared launch.
 */
#include <cstdio>
#include <optional>

#include "app/CommandLine.h"
#include "app/Commands.h"
#include "app/Launch.h"

int main(int argc, char** argv) {
    app::ParseResult parsed = app::ParseCommandLine(argc, argv);
    // A negative code means go on; zero or more means the command line already settled the
    // outcome.
    if (parsed.exitCode >= 0)
        return parsed.exitCode;
    const app::Options& o = parsed.options;
    if (o.saveDump)
        return app::DumpSaveFolder(o, argv[0]);
    if (!o.saveExport.empty())
        return app::ExportSaveFolder(o, argv[0]);
    if (!o.saveImport.empty())
        return app::ImportSaveFolder(o, argv[0]);
    if (!o.reportFile.empty())
        return app::WriteReport(o, argv[0]);

    std::optional<RunRecord> record;
    // Read before Prepare, so a bad record ends the command before a launch is set up.
    if (!o.replayFile.empty()) {
        record = app::ReadRunRecord(o.replayFile);
        if (!record)
            return 2;
    }
    app::Launch launch;
    if (const int code = app::Prepare(o, argv[0], launch); code >= 0)
        return code;
    if (record)
        return app::Replay(o, launch, *record);
    if (!o.headless)
        return app::PlayInWindow(o, launch);
    if (o.autoplay)
        return app::Autoplay(o, launch);
    return app::PlayHeadless(o, launch);
}
