#pragma once
#include "app/CommandLine.h"
#include "app/Launch.h"
#include "engine/platform/headless/HeadlessApp.h"

namespace app {

// The headless target as the commands start it: the data and resource
// folders of the launch, the log in the data folder, the frame size asked for.
engine::HeadlessApp::Config HeadlessConfig(const Options& options, const Launch& launch);

}  // namespace app
