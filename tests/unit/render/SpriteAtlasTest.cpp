/*
 * Checks how sprite atlases are read from JSON descriptions and PNG pictures, and how their
 * sprites turn into quads. The atlas fixture writes small files into a temporary folder and points
 * Resources at it before the test body runs; the paged fixture builds on that with a two-page
 * atlas. Refusals are watched on two routes: Load returns null and writes to the log, while
 * FromJson takes a texture made in memory and returns null with an error text. Rectangles and
 * trims count pixels from the top-left, but pivots and drawn parts are fractions from the
 * bottom-left, so many expected values turn y over. The last two tests need no files and build
 * quads straight from a SpriteRenderer.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "RenderFixture.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {

// The two sprites differ in whatever could be mixed up: "left" has 4 pixels per unit and a border,
// "right" starts halfway down the picture and has its pivot at the top-left.
constexpr const char* kAtlasJson = R"({"texture":"Tiny.png","width":8,"height":4,
  "sprites":[
    {"name":"left","x":0,"y":0,"w":4,"h":4,"pivot":[0.5,0.0],"ppu":4,"border":[1,1,1,1]},
    {"name":"right","x":4,"y":2,"w":4,"h":2,"pivot":[0,1],"ppu":100,"border":[0,0,0,0]}],
  "animations":{"hero":{"idle":{"fps":8,"frames":["left","right"]}}}})";

// An 8 × 4 image whose pixel (x, y) has red x × 30 and green y × 60.
std::vector<uint8_t> TinyPixels() {
    std::vector<uint8_t> p(8 * 4 * 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            // Four bytes a pixel, rows from the top: pixel (7, 3) starts at (3 * 8 + 7) * 4 = 124,
            // the last four of the 128 bytes. The largest values, 7 * 30 = 210 and 3 * 60 = 180,
            // still fit a byte, so a colour tells its column and row.
            uint8_t* px = &p[(y * 8 + x) * 4];
            px[0] = static_cast<uint8_t>(x * 30);
            px[1] = static_cast<uint8_t>(y * 60);
            px[2] = 0;
            px[3] = 255;
        }
    return p;
}

class SpriteAtlasTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        Resources::SetRoot(m_assets.path());
        // The folder has to exist before the files are written, because an ofstream does not
        // create directories.
        std::filesystem::create_directories(m_assets / "Atlas");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and a later Load reads the whole text. The space in the name is part of the
        // test: it has to survive the path lookup.
        std::ofstream(m_assets / "Atlas" / "Tiny Atlas.json") << kAtlasJson;
        ScreenCapture::WritePNG(m_assets.path() / "Atlas" / "Tiny.png", 8, 4, TinyPixels());
        // The sprite runs from x = 6 to 10 on a picture 8 wide, which is what makes this atlas
        // unloadable. It names no texture either, so its picture is found by the description's own
        // name, Broken.png.
        std::ofstream(m_assets / "Atlas" / "Broken.json")
            << R"({"sprites":[{"name":"x","x":6,"y":0,"w":4,"h":4}]})";
        ScreenCapture::WritePNG(m_assets.path() / "Atlas" / "Broken.png", 8, 4, TinyPixels());
    }
    // As a member, the folder outlives the test body and is there for derived fixtures to add
    // files to.
    testsupport::TempDir m_assets;
};

TEST_F(SpriteAtlasTest, LoadsSpritesPivotsBordersAndAnimations) {
    // Both spellings lead to the same file. The atlas of the first round is released at the end of
    // that round, so the second spelling has to load the file by itself instead of finding a
    // living atlas.
    for (const char* path : {"Atlas/Tiny Atlas", "[Atlas]/Tiny Atlas"}) {
        // The second argument asks for readable pixels; without it the CopyPixels check below
        // would get an empty result.
        auto atlas = SpriteAtlas::Load(path, true);
        ASSERT_TRUE(atlas) << path;
        EXPECT_EQ(atlas->spriteCount(), 2);
        auto left = atlas->GetSprite("left");
        ASSERT_TRUE(left);
        EXPECT_EQ(left->textureRect(), (Rect{0.f, 0.f, 4.f, 4.f}));
        EXPECT_EQ(left->border(), (Vector4{1.f, 1.f, 1.f, 1.f}));
        EXPECT_EQ(left->bounds(),
                  (Rect{-0.5f, 0.f, 1.f, 1.f}));  // 4 px at 4 px per unit, pivot bottom-centre
        auto right = atlas->GetSprite("right");
        ASSERT_TRUE(right);
        // The sprite covers x 4..8 of 8 and y 2..4 of 4, so both coordinates run from 0.5 to 1,
        // with v growing downwards like the rows of the picture.
        EXPECT_EQ(right->uvMin(), (Vector2{0.5f, 0.5f}));
        EXPECT_EQ(right->uvMax(), (Vector2{1.f, 1.f}));
        // The sprite's own pixels, top row first: x from 4, y from 2.
        const auto px = right->CopyPixels();
        ASSERT_EQ(px.size(), 4u * 2 * 4);
        EXPECT_EQ(px[0], 4 * 30);
        EXPECT_EQ(px[1], 2 * 60);
        // Row 1, column 3 of the copy is the sprite's last pixel, at byte 28 of 32. In the picture
        // that is x = 4 + 3 = 7 and y = 2 + 1 = 3. A copy that used the wrong row stride would
        // show another colour here.
        EXPECT_EQ(px[(1 * 4 + 3) * 4 + 0], 7 * 30);
        EXPECT_EQ(px[(1 * 4 + 3) * 4 + 1], 3 * 60);
        const auto* idle = atlas->GetAnimation("hero", "idle");
        ASSERT_TRUE(idle);
        EXPECT_FLOAT_EQ(idle->fps, 8.f);
        EXPECT_EQ(idle->frames, (std::vector<std::string>{"left", "right"}));
        EXPECT_EQ(atlas->GetAnimation("hero", "run"), nullptr);
    }
}

TEST_F(SpriteAtlasTest, MissingSpritesAndAtlasesAreNullWithOneLogLine) {
    auto atlas = SpriteAtlas::Load("Atlas/Tiny Atlas");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->GetSprite("middle"), nullptr);
    EXPECT_FALSE(atlas->HasSprite("middle"));
    // Not readable: no pixels to copy.
    EXPECT_TRUE(atlas->GetSprite("left")->CopyPixels().empty());

    // Capturing starts only now, so whatever the lookups above may have logged does not count
    // towards the single line expected from Load.
    testsupport::LogCapture log;
    EXPECT_EQ(SpriteAtlas::Load("[Atlas]/Atlas_Nowhere"), nullptr);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.Contains("Atlas_Nowhere"));
    // Emptied so that the next count is again for one Load alone.
    log.Clear();
    EXPECT_EQ(SpriteAtlas::Load("Atlas/Broken"), nullptr);  // a sprite beyond the texture's edge
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.Contains("outside the texture"));
}

TEST_F(SpriteAtlasTest, DamagedDescriptionsAreRefused) {
    auto tex = Texture::FromPixels(8, 4, TinyPixels());
    // The cases move inwards through the format: the document as a whole, a root that is a list,
    // sprites that are not a list, a sprite without a name, and a named sprite with no width.
    for (const char* json : {"", "[]", "{\"sprites\":3}", "{\"sprites\":[{\"x\":0}]}",
                             "{\"sprites\":[{\"name\":\"a\",\"x\":0,\"y\":0,\"w\":0,\"h\":4}]}"}) {
        // Declared inside the loop so that a message left by one case cannot satisfy the check of
        // the next.
        std::string error;
        EXPECT_EQ(SpriteAtlas::FromJson(json, tex, "t", &error), nullptr) << json;
        EXPECT_FALSE(error.empty()) << json;
    }
}

TEST_F(SpriteAtlasTest, ATrimIsThePartOfTheSpriteAQuadDraws) {
    auto tex = Texture::FromPixels(8, 4, TinyPixels());
    const auto atlas = SpriteAtlas::FromJson(
        R"({"sprites":[{"name":"t","x":4,"y":0,"w":4,"h":4,"trim":[1,0,2,3]},
                       {"name":"whole","x":0,"y":0,"w":4,"h":4},
                       {"name":"clear","x":0,"y":0,"w":4,"h":4,"trim":[0,0,0,0]}]})",
        tex, "t");
    ASSERT_TRUE(atlas);
    // Columns 1..2 of 4, rows 0..2 from the top: fractions from the bottom-left.
    EXPECT_EQ(atlas->GetSprite("t")->drawnPart(), (Rect{0.25f, 0.25f, 0.5f, 0.75f}));
    // A trim narrows only what is drawn; the sprite's rectangle, from which its size follows,
    // keeps its full 4 x 4 pixels.
    EXPECT_EQ(atlas->GetSprite("t")->textureRect(), (Rect{4.f, 0.f, 4.f, 4.f}));
    EXPECT_EQ(atlas->GetSprite("whole")->drawnPart(), (Rect{0.f, 0.f, 1.f, 1.f}));
    // An empty trim is accepted and draws nothing, unlike a sprite of zero width, which is
    // refused.
    EXPECT_EQ(atlas->GetSprite("clear")->drawnPart().width, 0.f);

    // A trim needs four numbers, sizes that are not negative, and a place inside the 4 x 4 sprite.
    // [3,3,1,2] fails only downwards: 3 + 1 = 4 still fits across, but 3 + 2 = 5 rows do not.
    for (const char* trim :
         {"[0,0,5,4]", "[-1,0,2,2]", "[3,3,1,2]", "[0,0,-1,2]", "[0,0,2]", "\"all\"", "[0,\"0\",2,2]"}) {
        const std::string json =
            std::string(R"({"sprites":[{"name":"t","x":4,"y":0,"w":4,"h":4,"trim":)") + trim + "}]}";
        std::string error;
        EXPECT_EQ(SpriteAtlas::FromJson(json, tex, "t", &error), nullptr) << trim;
        EXPECT_NE(error.find("has a trim that is not a part of it"), std::string::npos)
            << trim << ": " << error;
    }
}

// A tight sprite keeps only its trim on the page: its rectangle may reach
// past the page, its trim may not, and every quad of it covers the trim.
TEST_F(SpriteAtlasTest, ATightSpriteNeedsOnlyItsTrimOnThePage) {
    auto tex = Texture::FromPixels(8, 4, TinyPixels());
    // The trim lies at x = -2 + 3 = 1 to 5 and y = -1 + 1 = 0 to 3, inside the 8 x 4 page,
    // although the rectangle sticks out on all four sides. Its drawn part starts 3 / 12 from the
    // left and (6 - 1 - 3) / 6 = 1/3 from the bottom, and measures 4 / 12 by 3 / 6.
    const auto atlas = SpriteAtlas::FromJson(
        R"({"sprites":[{"name":"t","x":-2,"y":-1,"w":12,"h":6,"trim":[3,1,4,3],"tight":true}]})", tex, "t");
    ASSERT_TRUE(atlas);
    const auto sprite = atlas->GetSprite("t");
    EXPECT_TRUE(sprite->tight());
    EXPECT_EQ(sprite->textureRect(), (Rect{-2.f, -1.f, 12.f, 6.f}));
    EXPECT_EQ(sprite->drawnPart(), (Rect{0.25f, 1.f / 3.f, 1.f / 3.f, 0.5f}));

    // The first trim starts at x = -2, and the second ends at 2 + 5 + 4 = 11 on a page 8 wide. The
    // last two are judged by their whole rectangle, one having no trim to stand in for it and the
    // other not being marked tight, even though its trim alone would fit.
    const char* refused[] = {
        R"({"sprites":[{"name":"t","x":-2,"y":0,"w":12,"h":6,"trim":[0,0,4,3],"tight":true}]})",  // trim left
                                                                                                  // of the
                                                                                                  // page
        R"({"sprites":[{"name":"t","x":2,"y":0,"w":12,"h":6,"trim":[5,0,4,3],"tight":true}]})",   // past its
                                                                                                 // right edge
        R"({"sprites":[{"name":"t","x":-2,"y":0,"w":12,"h":6,"tight":true}]})",      // no trim at all
        R"({"sprites":[{"name":"t","x":-2,"y":0,"w":12,"h":6,"trim":[3,0,4,3]}]})",  // not tight: whole
    };
    for (const char* json : refused) {
        std::string error;
        EXPECT_EQ(SpriteAtlas::FromJson(json, tex, "t", &error), nullptr) << json;
        EXPECT_NE(error.find("outside the texture"), std::string::npos) << json << ": " << error;
    }
}

TEST_F(SpriteAtlasTest, TheShippedAtlasesLoadWhenBuilt) {
    const char* built = std::getenv("SKYHOP_ASSETS");
    // GTEST_SKIP returns from the test, so SetRoot below is not reached with a null path, and the
    // run reports a skip instead of a failure where the assets were not built.
    if (!built)
        GTEST_SKIP() << "SKYHOP_ASSETS is not set";
    // Replaces the temporary folder set in SetUp, so the paths below are looked up among the built
    // assets.
    Resources::SetRoot(built);
    auto boxes = SpriteAtlas::Load("[Atlas]/Atlas_Box");
    ASSERT_TRUE(boxes);
    EXPECT_TRUE(boxes->GetSprite("cubelet1_normal_idle_0"));
    EXPECT_TRUE(SpriteAtlas::Load("Atlas/Background Atlas"));
}

// An atlas in two pages: "Paged.png" (8 × 4) and "Paged_1.png" (4 × 6).
constexpr const char* kPagedJson = R"({"texture":"Paged.png","width":8,"height":4,
  "pages":[{"texture":"Paged.png","width":8,"height":4},{"texture":"Paged_1.png","width":4,"height":6}],
  "sprites":[
    {"name":"first","x":0,"y":0,"w":8,"h":4,"page":0},
    {"name":"second","x":0,"y":2,"w":4,"h":4,"page":1},
    {"name":"unpaged","x":4,"y":0,"w":4,"h":4}]})";

class PagedAtlasTest : public SpriteAtlasTest {
protected:
    void SetUp() override {
        // Must come first: it creates the Atlas folder that the files below are written into.
        SpriteAtlasTest::SetUp();
        ScreenCapture::WritePNG(m_assets.path() / "Atlas" / "Paged.png", 8, 4, TinyPixels());
        // Every byte is 200, a value the first page's pixels do not have (their red is a multiple
        // of 30), so a copied pixel shows which page it came from.
        ScreenCapture::WritePNG(m_assets.path() / "Atlas" / "Paged_1.png", 4, 6,
                                std::vector<uint8_t>(4 * 6 * 4, 200));
        Describe("Paged", kPagedJson);
    }
    // Writes or replaces a description in the Atlas folder. Opening the stream truncates an older
    // file, so one name can serve many cases, and the text is on disk when the call returns.
    // Pictures are not touched.
    void Describe(const std::string& name, const std::string& json) {
        std::ofstream(m_assets / "Atlas" / (name + ".json")) << json;
    }
};

TEST_F(PagedAtlasTest, EachSpriteDrawsFromItsOwnPagesTexture) {
    auto atlas = SpriteAtlas::Load("Atlas/Paged", true);
    ASSERT_TRUE(atlas);
    ASSERT_EQ(atlas->pages().size(), 2u);
    EXPECT_EQ(atlas->textureShared(), atlas->pages()[0]);
    EXPECT_EQ(atlas->pages()[1]->width(), 4);
    EXPECT_EQ(atlas->pages()[1]->height(), 6);
    EXPECT_EQ(atlas->GetSprite("first")->texture(), atlas->pages()[0].get());
    EXPECT_EQ(atlas->GetSprite("unpaged")->texture(), atlas->pages()[0].get());  // no page: the first
    auto second = atlas->GetSprite("second");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->texture(), atlas->pages()[1].get());
    // Texture coordinates of its own page, 4 × 6, not the first page's 8 × 4.
    EXPECT_EQ(second->uvMin(), (Vector2{0.f, 2.f / 6.f}));
    EXPECT_EQ(second->uvMax(), (Vector2{1.f, 1.f}));
    const auto px = second->CopyPixels();
    ASSERT_EQ(px.size(), 4u * 4 * 4);
    EXPECT_EQ(px[0], 200);

    // The build's texture packer finds the same pages.
    EXPECT_EQ(SpriteAtlas::PageFiles(m_assets / "Atlas" / "Paged.json"),
              (std::vector<std::filesystem::path>{m_assets / "Atlas" / "Paged.png",
                                                  m_assets / "Atlas" / "Paged_1.png"}));
    // A description that names no texture yields the picture with its own base name.
    EXPECT_EQ(SpriteAtlas::PageFiles(m_assets / "Atlas" / "Broken.json"),
              (std::vector<std::filesystem::path>{m_assets / "Atlas" / "Broken.png"}));
}

TEST_F(PagedAtlasTest, DamagedPagesAreRefusedWithOneLogLine) {
    const std::string pages =
        R"("pages":[{"texture":"Paged.png","width":8,"height":4},{"texture":"Paged_1.png","width":4,"height":6}])";
    // Left open after "page": so that each case can append a value and the closing brackets.
    const std::string sprite = R"("sprites":[{"name":"s","x":0,"y":0,"w":4,"h":4,"page":)";
    // With two pages only the whole numbers 0 and 1 are valid, so 2, -1, a quoted 1 and 0.5 all
    // get the same answer. The path with "../" does lead to an existing picture and is refused for
    // its form, not because the file is absent. In the size message the picture's real size comes
    // first and the declared one second.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{" + pages + "," + sprite + "2}]}", "a page the atlas does not have"},
        {"{" + pages + "," + sprite + "-1}]}", "a page the atlas does not have"},
        {"{" + pages + "," + sprite + "\"1\"}]}", "a page the atlas does not have"},
        {"{" + pages + "," + sprite + "0.5}]}", "a page the atlas does not have"},
        // Fits the first page (8 wide), not its own (4 wide).
        {"{" + pages + R"(,"sprites":[{"name":"s","x":2,"y":0,"w":4,"h":4,"page":1}]})",
         "outside the texture of page 1"},
        {R"({"pages":[{"texture":"Paged.png","width":8,"height":4},{"texture":"../Atlas/Paged_1.png","width":4,"height":6}],"sprites":[]})",
         "not a file beside the description"},
        {R"({"pages":[{"texture":"Paged.png","width":8,"height":4},{"texture":"/tmp/Paged_1.png","width":4,"height":6}],"sprites":[]})",
         "not a file beside the description"},
        {R"({"pages":[{"texture":"Paged.png","width":8,"height":4},{"texture":"Paged_1.png","width":6,"height":4}],"sprites":[]})",
         "page 1's texture is 4 x 6, not 6 x 4"},
        {R"({"pages":[{"texture":"Paged.png","width":8,"height":4},{"texture":"Paged_1.png"}],"sprites":[]})",
         "page 1 has no size"},
        {R"({"pages":[{"texture":"Paged.png","width":8,"height":4},{"width":4,"height":6}],"sprites":[]})",
         "page 1 names no texture"},
        {R"({"pages":[],"sprites":[]})", "not a list of pages"},
        {R"({"pages":{"texture":"Paged.png"},"sprites":[]})", "not a list of pages"},
        // A single-page atlas has only page 0.
        {R"({"texture":"Paged.png","sprites":[{"name":"s","x":0,"y":0,"w":4,"h":4,"page":1}]})",
         "a page the atlas does not have"},
    };
    for (const auto& [json, logged] : cases) {
        // All cases share one path, so this also relies on a refused atlas not being remembered: a
        // kept result would repeat the previous case's outcome.
        Describe("Damaged", json);
        testsupport::LogCapture log;
        EXPECT_EQ(SpriteAtlas::Load("Atlas/Damaged"), nullptr) << json;
        // Exactly one line: a damaged page must not also set off follow-up messages about the
        // sprites on it.
        EXPECT_EQ(log.lines().size(), 1u) << json;
        EXPECT_TRUE(log.Contains(logged))
            << json << " logged " << (log.lines().empty() ? "" : log.lines()[0]);
    }
    // A page whose picture is missing leaves the atlas unloaded too.
    Describe(
        "Damaged",
        R"({"pages":[{"texture":"Paged.png","width":8,"height":4},{"texture":"Nowhere.png","width":4,"height":6}],"sprites":[]})");
    testsupport::LogCapture log;
    EXPECT_EQ(SpriteAtlas::Load("Atlas/Damaged"), nullptr);
    EXPECT_TRUE(log.Contains("has no texture \"Nowhere.png\""));
}

TEST_F(SpriteAtlasTest, OneDescriptionFileIsOneAtlasWhileItIsAlive) {
    auto byFolder = SpriteAtlas::Load("Atlas/Tiny Atlas");
    auto byKind = SpriteAtlas::Load("[Atlas]/Tiny Atlas");
    ASSERT_TRUE(byFolder);
    EXPECT_EQ(byFolder, byKind);
    EXPECT_EQ(byFolder->textureShared(), byKind->textureShared());
    // Readable pixels are another texture, so another atlas.
    auto readable = SpriteAtlas::Load("Atlas/Tiny Atlas", true);
    ASSERT_TRUE(readable);
    // Whether pixels are readable is part of an atlas's identity, next to the file; the spelling
    // of the path is not, as the next check shows.
    EXPECT_NE(readable, byFolder);
    EXPECT_EQ(readable, SpriteAtlas::Load("[Atlas]/Tiny Atlas", true));

    // Once nobody holds it, the file is read afresh.
    byFolder.reset();
    byKind.reset();
    std::ofstream(m_assets / "Atlas" / "Tiny Atlas.json")
        << R"({"texture":"Tiny.png","sprites":[{"name":"only","x":0,"y":0,"w":2,"h":2}]})";
    auto again = SpriteAtlas::Load("Atlas/Tiny Atlas");
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->HasSprite("only"));
    EXPECT_FALSE(again->HasSprite("left"));
    EXPECT_TRUE(readable->HasSprite("left"));  // the one still held is as it was
}

// The quad of a sprite: its pivot at the object's origin, its size in pixels
// over pixels per unit, then the object's transform.
struct QuadCase {
    const char* what;
    // A fraction of the sprite from its bottom-left corner, so {0.25, 1} is a quarter of the way
    // along the top edge.
    Vector2 pivot;
    // Pixels per world unit: the 100 pixel sprite is 2 units wide at 50 and 1 unit wide at 100.
    float ppu;
    Vector3 position, scale;
    bool flipX, flipY;
    Rect expected;  // world rectangle of the quad
};

// The quad's corners span `expected` (world units), whichever way it is mirrored.
void ExpectQuadCovers(const SpriteVertex (&q)[4], Rect expected, const char* what) {
    // Corners run bottom-left, bottom-right, top-right, top-left. For an upright quad, 0 and 1
    // give both x values and 0 and 3 both y values. A flip swaps which of a pair is smaller, hence
    // the min and max.
    const Rect got =
        Rect::MinMax(std::min(q[0].position.x, q[1].position.x), std::min(q[0].position.y, q[3].position.y),
                     std::max(q[0].position.x, q[1].position.x), std::max(q[0].position.y, q[3].position.y));
    EXPECT_NEAR(got.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(got.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(got.width, expected.width, 1e-5f) << what;
    EXPECT_NEAR(got.height, expected.height, 1e-5f) << what;
}

TEST_F(RenderFixture, SpriteQuadFollowsPivotPixelsPerUnitTransformAndFlips) {
    // In the scaled case the sprite is 1 unit, stretched to 2 x 3; its pivot puts the left edge at
    // -0.25 * 2 = -0.5 and the bottom at -1 * 3 = -3. In the case flipped about the pivot, x from
    // -0.25 to 0.75 is mirrored to -0.75 to 0.25.
    const std::vector<QuadCase> cases = {
        {"centred", {0.5f, 0.5f}, 100.f, {0, 0, 0}, {1, 1, 1}, false, false, {-0.5f, -0.5f, 1.f, 1.f}},
        {"bottom-left pivot, 50 ppu",
         {0.f, 0.f},
         50.f,
         {1, 2, 0},
         {1, 1, 1},
         false,
         false,
         {1.f, 2.f, 2.f, 2.f}},
        {"pivot at a quarter, scaled",
         {0.25f, 1.f},
         100.f,
         {0, 0, 0},
         {2, 3, 1},
         false,
         false,
         {-0.5f, -3.f, 2.f, 3.f}},
        {"flipped about the pivot",
         {0.25f, 0.f},
         100.f,
         {0, 0, 0},
         {1, 1, 1},
         true,
         false,
         {-0.75f, 0.f, 1.f, 1.f}},
        {"flipped upside down",
         {0.5f, 0.f},
         100.f,
         {0, 0, 0},
         {1, 1, 1},
         false,
         true,
         {-0.5f, -1.f, 1.f, 1.f}},
    };
    auto tex = MakeTexture(200, 100);
    for (const QuadCase& c : cases) {
        GameObject* go = GameObject::Create(c.what);
        go->transform()->SetPosition(c.position);
        go->transform()->SetLocalScale(c.scale);
        auto* r = go->AddComponent<SpriteRenderer>();
        // Only the right half of the 200 x 100 texture is used, so texture coordinates that
        // ignored the sprite's rectangle would start at 0 and be noticed.
        r->SetSprite(Sprite::Create(tex, {100.f, 0.f, 100.f, 100.f}, c.pivot, c.ppu));
        r->SetFlipX(c.flipX);
        r->SetFlipY(c.flipY);
        SpriteVertex q[4];
        r->BuildQuad(q);
        ExpectQuadCovers(q, c.expected, c.what);
        Rect bounds;
        ASSERT_TRUE(r->GetWorldBounds(bounds));
        EXPECT_NEAR(bounds.x, c.expected.x, 1e-5f) << c.what;
        EXPECT_NEAR(bounds.width, c.expected.width, 1e-5f) << c.what;
        // The right half of the texture: u from 0.5 to 1; the bottom-left corner
        // shows the sprite's bottom-left texel unless flipped.
        EXPECT_FLOAT_EQ(q[0].uv.x, 0.5f) << c.what;
        EXPECT_FLOAT_EQ(q[0].uv.y, 1.f) << c.what;
        // Flipping moves the corners and leaves their texture coordinates alone: corner 0 keeps
        // its texel but ends up on the right, or at the top.
        EXPECT_EQ(q[0].position.x < q[1].position.x, !c.flipX) << c.what;
        EXPECT_EQ(q[0].position.y < q[3].position.y, !c.flipY) << c.what;
    }
}

TEST_F(RenderFixture, ATrimmedSpritesQuadIsItsDrawnPartWithTheTexelsThere) {
    // A 40 x 30 sprite at (10, 20) of a 100 x 100 texture, of which rows 25..34
    // and columns 15..34 are drawn; the pivot in the middle, 100 pixels per unit.
    auto tex = MakeTexture(100, 100);
    // The last rectangle is the drawn part in texture pixels, not relative to the sprite. It
    // starts 15 - 10 = 5 pixels from the sprite's left edge, so at -0.2 + 0.05 = -0.15 units, and
    // its bottom, row 35, lies 15 of 30 rows down, which is y = 0.
    const auto sprite = Sprite::Create(tex, {10.f, 20.f, 40.f, 30.f}, {0.5f, 0.5f}, 100.f, {}, "t",
                                       Rect{15.f, 25.f, 20.f, 10.f});
    struct Case {
        const char* what;
        bool flipX;
        Rect expected;  // in world units
    };
    // Mirroring happens about the pivot of the whole sprite, not the middle of the drawn part: x
    // from -0.15 to 0.05 becomes -0.05 to 0.15.
    const Case cases[] = {{"as drawn", false, {-0.15f, 0.f, 0.2f, 0.1f}},
                          {"mirrored about the pivot", true, {-0.05f, 0.f, 0.2f, 0.1f}}};
    for (const Case& c : cases) {
        auto* r = GameObject::Create(c.what)->AddComponent<SpriteRenderer>();
        r->SetSprite(sprite);
        r->SetFlipX(c.flipX);
        SpriteVertex q[4];
        r->BuildQuad(q);
        ExpectQuadCovers(q, c.expected, c.what);
        // The bottom-left corner (top-right when mirrored: its own texel) shows
        // the drawn part's bottom-left texel: column 15, row 35 from the top.
        EXPECT_NEAR(q[0].uv.x, 0.15f, 1e-6f) << c.what;
        EXPECT_NEAR(q[0].uv.y, 0.35f, 1e-6f) << c.what;
        EXPECT_NEAR(q[2].uv.x, 0.35f, 1e-6f) << c.what;
        EXPECT_NEAR(q[2].uv.y, 0.25f, 1e-6f) << c.what;
        // What the renderer reports of itself stays the whole sprite.
        Rect bounds;
        ASSERT_TRUE(r->GetWorldBounds(bounds));
        // 40 and 30 pixels at 100 per unit, against the 0.2 x 0.1 units the quad covers.
        EXPECT_NEAR(bounds.width, 0.4f, 1e-5f) << c.what;
        EXPECT_NEAR(bounds.height, 0.3f, 1e-5f) << c.what;
    }
}

}  // namespace
