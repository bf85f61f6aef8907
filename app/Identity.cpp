/*
 * Gives each caller the same constant identity, versioned by SKYHOP_VERSION.
 */
#include "app/Identity.h"

namespace app {

engine::AppIdentity Identity() {
    return {"Skyhop", "skyhop", "skyhop.log", SKYHOP_VERSION};
}

}  // namespace app
