#pragma once
#include "app/CommandLine.h"
#include "app/Launch.h"

namespace app {

// One function per command of the `skyhop` program; each returns the exit code.

// The game in a desktop window (the default).
int PlayInWindow(const Options& options, const Launch& launch);
// The game without a window: for N frames (optionally drawing the last one
// into a PNG), or in real time until interrupted.
int PlayHeadless(const Options& options, const Launch& launch);
// Headless runs of the play scene by its automatic player, reported.
int Autoplay(const Options& options, Launch& launch);
// `skyhop save dump`: the saves of the data folder, readable.
int DumpSaveFolder(const Options& options, const char* argv0);

}  // namespace app
