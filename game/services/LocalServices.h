#pragma once
#include <filesystem>

// The services of a machine without a phone's SDKs (the desktop, the
// headless runs of the command line): the local games service and the
// analytics that write to the data folder. Reads the settings, so it is
// called once they are loaded. Without `workerThreads` (a web page) nothing
// they do starts a thread.
void InstallLocalServices(const std::filesystem::path& dataFolder, bool workerThreads = true);
