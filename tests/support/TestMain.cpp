#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/platform/headless/HeadlessPlatform.h"

// Every test process runs on the headless platform: its sound, glyph and
// graphics backends are there before the first test, as a HeadlessApp would
// have them, for the tests that use the engine without one. A broken check
// stops a test loudly, whatever the build type.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    engine::Debug::SetChecksFatal(true);
    engine::HeadlessPlatform::Register();
    return RUN_ALL_TESTS();
}
