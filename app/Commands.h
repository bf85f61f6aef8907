#pragma once
#include <optional>

#include "app/CommandLine.h"
#include "app/Launch.h"
#include "game/play/RunRecord.h"

namespace app {

// One function per command of the `skyhop` program; each returns the exit code.

// The game in a desktop window (the default).
int PlayInWindow(const Options& options, const Launch& launch);
// The game without a window: for N frames (optionally drawing the last one
// into a PNG), or in real time until interrupted.
int PlayHeadless(const Options& options, const Launch& launch);
// Headless runs of the play scene by its automatic player, reported.
int Autoplay(const Options& options, Launch& launch);
// `skyhop replay FILE`: the record read and checked (its version too);
// nullopt with one line on standard error.
std::optional<RunRecord> ReadRunRecord(const std::string& file);
// The record's run played back headless on a scratch folder: its report line.
int Replay(const Options& options, Launch& launch, const RunRecord& record);
// The record's run shown in the window at its own pace; then its report line.
int ReplayInWindow(const Options& options, const Launch& launch, const RunRecord& record);
// `skyhop save dump`: the saves of the data folder, readable.
int DumpSaveFolder(const Options& options, const char* argv0);
// `skyhop save export FILE` and `skyhop save import FILE`.
int ExportSaveFolder(const Options& options, const char* argv0);
int ImportSaveFolder(const Options& options, const char* argv0);
// `skyhop report FILE`: the log, the last run records, the save dump and the version in one file.
int WriteReport(const Options& options, const char* argv0);

}  // namespace app
