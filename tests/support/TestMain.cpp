#include <gtest/gtest.h>

#include "engine/platform/headless/HeadlessPlatform.h"

// Every test process runs on the headless platform: its sound, glyph and
// graphics backends are there before the first test, as a HeadlessApp would
// have them, for the tests that use the engine without one.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    engine::HeadlessPlatform::Register();
    return RUN_ALL_TESTS();
}
