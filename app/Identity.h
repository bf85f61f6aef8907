#pragma once
#include "engine/core/Runtime.h"

namespace app {

// Who the engine runs for: the window's title, the per-user data folder, the
// log file in it, and the version the device reports.
engine::AppIdentity Identity();

}  // namespace app
