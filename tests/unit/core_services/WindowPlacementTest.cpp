/*
 * Checks how a window placement is chosen, fitted to the displays and kept on disk. The tests
 * cover a first window, a saved one brought back onto the present displays, a requested size, and
 * a round trip through a file, including files that must be refused. Geometry is in whole numbers,
 * so ratios and centres are compared with a small tolerance, while worked cases are compared
 * exactly.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/device/WindowPlacement.h"

namespace engine {
// Failures name the placement, not its bytes.
void PrintTo(const WindowPlacement& p, std::ostream* os) {
    *os << p.width << "x" << p.height << " at (" << p.x << ", " << p.y << ")"
        << (p.fullscreen ? " full screen" : "");
}
}  // namespace engine

namespace core_services_test {
namespace {

using engine::WindowPlacement;
using Area = WindowPlacement::Area;

// Every part of the window, its title bar included, on the area.
void ExpectInside(const WindowPlacement& p, const Area& a, int frameTop = 0) {
    EXPECT_GE(p.x, a.x);
    EXPECT_GE(p.y, a.y);
    EXPECT_LE(p.x + p.width, a.x + a.width);
    // The title bar sits between y and the content and uses up height: at y 0 on an area 768 high,
    // a bar of 30 leaves at most 738 for p.height.
    EXPECT_LE(p.y + frameTop + p.height, a.y + a.height);
}

TEST(WindowPlacementTest, AFirstWindowIsAPortraitThatFitsTheDisplay) {
    struct Case {
        const char* what;
        Area usable;
    };
    const Case cases[] = {
        {"a laptop", {0, 0, 1366, 768}},
        {"a laptop with a panel on top", {0, 27, 1366, 741}},
        {"full HD", {0, 0, 1920, 1080}},
        {"a display turned upright", {0, 0, 1080, 1920}},
        {"a narrow, tall display", {0, 0, 600, 2400}},
        {"the second of two", {1920, 0, 2560, 1440}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WindowPlacement p = WindowPlacement::First(c.usable);
        // A twentieth of the height stands in for the title bar. At 768 that is 38 in whole
        // numbers, and 38 + 38 + 691 = 767 still fits.
        ExpectInside(p, c.usable, c.usable.height / 20);
        // The 1 leaves room for rounding. On the 600 by 2400 display the width is the limit
        // instead: nine tenths of the height would need a width of 1215.
        EXPECT_LE(p.height, c.usable.height * 0.9 + 1);
        EXPECT_NEAR(static_cast<double>(p.width) / p.height, 9.0 / 16.0, 0.01);
        EXPECT_NEAR(p.x + p.width / 2, c.usable.x + c.usable.width / 2, 1);
        EXPECT_NEAR(p.y + p.height / 2, c.usable.y + c.usable.height / 2, 1);
        EXPECT_FALSE(p.fullscreen);
    }
    // On the laptop that cut the old window's top off, as tall as nine tenths allow.
    const WindowPlacement laptop = WindowPlacement::First({0, 0, 1366, 768});
    // 768 × 0.9 = 691.2 gives 691, nine sixteenths of that is 388.7 and gives 388, and (768 − 691)
    // / 2 = 38.5 gives 38: fractions are dropped, not rounded.
    EXPECT_EQ(laptop.height, 691);
    EXPECT_EQ(laptop.width, 388);
    EXPECT_EQ(laptop.y, 38);
}

TEST(WindowPlacementTest, ARememberedWindowComesBackOnAScreenThatIsThere) {
    const std::vector<Area> two = {{0, 0, 1920, 1080}, {1920, 0, 1366, 768}};
    struct Case {
        const char* what;
        WindowPlacement saved;
        std::vector<Area> displays;
        WindowPlacement expected;
    };
    // Shrinking keeps the shape: 960 into 768 is a factor of 0.8, so 540 becomes 432. Moving goes
    // just far enough to fit: 1366 − 360 = 1006 and 1920 − 360 = 1560. In the last case the centre
    // is at 1800 + 180 = 1980, past 1920, so the second display wins and x moves to its left edge.
    const Case cases[] = {
        {"where it was left", {100, 80, 450, 800, false}, two, {100, 80, 450, 800, false}},
        {"full screen stays full screen", {100, 80, 450, 800, true}, two, {100, 80, 450, 800, true}},
        {"on the second display", {2000, 50, 360, 640, false}, two, {2000, 50, 360, 640, false}},
        {"too tall for the smaller display now", {2000, 0, 540, 960, false}, two, {2000, 0, 432, 768, false}},
        {"its display is gone",
         {2000, 50, 360, 640, false},
         {{0, 0, 1366, 768}},
         {1006, 50, 360, 640, false}},
        {"dragged half off the top", {300, -200, 360, 640, false}, two, {300, 0, 360, 640, false}},
        {"dragged off the right edge", {1800, 100, 360, 640, false}, {two[0]}, {1560, 100, 360, 640, false}},
        {"across two displays: the one with its centre",
         {1800, 100, 360, 640, false},
         two,
         {1920, 100, 360, 640, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WindowPlacement::OnScreen(c.saved, c.displays), c.expected);
    }
    // A title bar of 30 points takes that much of the height.
    const WindowPlacement framed =
        WindowPlacement::OnScreen({0, 0, 540, 960, false}, {{0, 0, 1366, 768}}, 30);
    // The bar leaves 768 − 30 = 738 for the content, so the width has to come down to about 415 to
    // keep the shape.
    ExpectInside(framed, {0, 0, 1366, 768}, 30);
    EXPECT_NEAR(static_cast<double>(framed.width) / framed.height, 9.0 / 16.0, 0.01);
}

TEST(WindowPlacementTest, ASizeAskedForIsCentredAndShrunkToFit) {
    // The spare room is halved on each axis: (1920 − 540) / 2 = 690 and (1080 − 960) / 2 = 60.
    EXPECT_EQ(WindowPlacement::Centred({0, 0, 1920, 1080}, 540, 960),
              (WindowPlacement{690, 60, 540, 960, false}));
    const WindowPlacement shrunk = WindowPlacement::Centred({0, 0, 1366, 768}, 540, 960);
    EXPECT_EQ(shrunk.height, 768);
    EXPECT_EQ(shrunk.width, 432);
}

TEST(WindowPlacementTest, ThePlacementIsRememberedAndABadFileForgotten) {
    TempDir dir;
    EXPECT_FALSE(WindowPlacement::Load(dir.path()));
    const WindowPlacement p{12, 34, 400, 700, true};
    ASSERT_TRUE(WindowPlacement::Save(dir.path(), p));
    EXPECT_EQ(WindowPlacement::Load(dir.path()), p);

    // The first three are empty, cut short or not an object. The others are well-formed JSON, so
    // refusing them takes checks on the type and range of the values, not just a parse that
    // succeeds.
    for (const char* bad : {"", "{", "[1,2]", R"({"x":1,"y":2,"width":"wide","height":5,"fullscreen":false})",
                            R"({"x":1,"y":2,"width":0,"height":0,"fullscreen":false})",
                            R"({"x":1e30,"y":2,"width":300,"height":500,"fullscreen":false})"}) {
        SCOPED_TRACE(bad);
        LogCapture log;
        WriteBytes(WindowPlacement::FilePath(dir.path()), bad);
        EXPECT_FALSE(WindowPlacement::Load(dir.path()));
        // From the second pass on, the file set aside by the pass before is already there, so
        // setting one aside must also work when the name is taken.
        EXPECT_TRUE(std::filesystem::exists(dir / "window.json.bad")) << "kept aside, not lost";
        EXPECT_FALSE(std::filesystem::exists(WindowPlacement::FilePath(dir.path())));
    }
}

}  // namespace
}  // namespace core_services_test
