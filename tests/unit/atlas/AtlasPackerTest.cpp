// The atlas packer: placement, padding, edge extrusion and the JSON the renderer reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "AtlasPacker.h"

using namespace skyhop::atlas;

namespace {

// A sprite filled with one colour, with distinct corner pixels so extrusion can be traced.
Image solid(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    Image img(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            auto* p = img.at(x, y);
            p[0] = r;
            p[1] = g;
            p[2] = b;
            // Full alpha makes the whole sprite count as drawn, so its trim is the full rectangle
            // unless a test builds its image another way.
            p[3] = 255;
        }
    }
    // The corner marks go in after the fill, or the loop would paint over them. They touch red
    // alone. In a 1 x 1 sprite both marks land on the same pixel and the later one, 2, stays.
    img.at(0, 0)[0] = 1;
    img.at(w - 1, h - 1)[0] = 2;
    return img;
}

// Sprite i is named "s" plus i, and pack pairs it with images[i], so count has to equal the number
// of images passed beside the manifest. The animation tests rely on these names for their frames.
Manifest fixtureManifest(int count) {
    Manifest m;
    m.name = "Atlas_Test";
    for (int i = 0; i < count; ++i) {
        SpriteSource s;
        s.name = "s" + std::to_string(i);
        s.file = s.name + ".png";
        m.sprites.push_back(s);
    }
    return m;
}

// The order matters: the first image is large enough to hold both corner marks apart, which the
// extrusion test reads, and the page test assigns its six keys by position. Adding or removing an
// image means changing that key list too.
std::vector<Image> fixtureImages() {
    // Mixed sizes, including a 1x1 and a sprite much taller than the rest.
    return {solid(30, 20, 200, 10, 10), solid(1, 1, 10, 200, 10),  solid(12, 64, 10, 10, 200),
            solid(17, 17, 90, 90, 90),  solid(40, 8, 10, 90, 180), solid(5, 33, 180, 90, 10)};
}

// A fresh folder under the system's temporary one with a red 9 x 7 "png/a.png" and a green
// 3 x 5 "png/b.png".
std::filesystem::path spriteFolder(const char* name) {
    const auto dir = std::filesystem::temp_directory_path() / name;
    // The name is fixed, so an earlier run that stopped before its own cleanup may have left files
    // here. Clearing them first keeps old output from satisfying an existence check. Tests must
    // pass different names, or they would delete each other's folder.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "png");
    savePng(dir / "png" / "a.png", solid(9, 7, 250, 20, 20));
    savePng(dir / "png" / "b.png", solid(3, 5, 20, 250, 20));
    return dir;
}

}  // namespace

TEST(AtlasPacker, SpritesDoNotOverlapAndKeepTheirPaddingApart) {
    const auto images = fixtureImages();
    const auto m = fixtureManifest(static_cast<int>(images.size()));
    // Padding 0 is the edge case in which sprites may touch but still not overlap. 3 checks an odd
    // ring width.
    for (int padding : {0, 2, 3}) {
        PackOptions opt;
        opt.padding = padding;
        const auto r = pack(m, images, opt);
        const auto& sp = r.atlas.sprites;
        ASSERT_EQ(sp.size(), images.size());
        for (size_t i = 0; i < sp.size(); ++i) {
            // The stored size is the sprite without its ring. The ring lies outside x, y, w and h,
            // which is why the bounds checks below add the padding themselves.
            EXPECT_EQ(sp[i].w, images[i].width);
            EXPECT_EQ(sp[i].h, images[i].height);
            // the padding ring itself lies inside the texture
            EXPECT_GE(sp[i].x, padding);
            EXPECT_GE(sp[i].y, padding);
            EXPECT_LE(sp[i].x + sp[i].w + padding, r.atlas.width);
            EXPECT_LE(sp[i].y + sp[i].h + padding, r.atlas.height);
            for (size_t j = i + 1; j < sp.size(); ++j) {
                // padded rectangles must not intersect: 2 * padding px between any two sprites
                const int p = padding;
                // Two rectangles are apart if one ends before the other begins on at least one
                // axis. With padding 2, a sprite at x 2 and 30 wide has a ring ending at 34, so a
                // right-hand neighbour's ring may start at 34 and the neighbour itself at 36. That
                // leaves 4 px between them, and <= lets the rings touch.
                const bool apart =
                    sp[i].x + sp[i].w + p <= sp[j].x - p || sp[j].x + sp[j].w + p <= sp[i].x - p ||
                    sp[i].y + sp[i].h + p <= sp[j].y - p || sp[j].y + sp[j].h + p <= sp[i].y - p;
                EXPECT_TRUE(apart) << "padding " << padding << ": " << sp[i].source.name << " and "
                                   << sp[j].source.name;
            }
        }
    }
}

// Walks each sprite together with its ring and compares the page with the source image, so a wrong
// copy, a missing ring and a neighbour drawn over the ring would all show up here.
TEST(AtlasPacker, PaddingRingRepeatsTheSpritesEdgePixels) {
    const auto images = fixtureImages();
    const auto m = fixtureManifest(static_cast<int>(images.size()));
    PackOptions opt;
    opt.padding = 2;
    const auto r = pack(m, images, opt);
    for (size_t i = 0; i < images.size(); ++i) {
        const auto& s = r.atlas.sprites[i];
        const auto& img = images[i];
        // Coordinates are relative to the sprite: -2 and -1 are the ring before it, s.h and s.h +
        // 1 the ring after it.
        for (int y = -2; y < s.h + 2; ++y) {
            for (int x = -2; x < s.w + 2; ++x) {
                // Clamping gives the nearest pixel of the sprite. For a width of 30, x = -2 reads
                // column 0 and x = 31 reads column 29; in a corner of the ring both axes clamp,
                // which gives the corner pixel.
                const int sx = std::clamp(x, 0, s.w - 1), sy = std::clamp(y, 0, s.h - 1);
                const auto* want = img.at(sx, sy);
                const auto* got = r.textures[0].at(s.x + x, s.y + y);
                // Compares the four bytes of one pixel, alpha included. It asserts rather than
                // expects, so a misplaced sprite gives one message and not one per pixel.
                ASSERT_TRUE(std::equal(want, want + 4, got)) << s.source.name << " at " << x << "," << y;
            }
        }
    }
    // corner pixels spread into the corner of the ring, not a neighbour's colour
    const auto& s0 = r.atlas.sprites[0];
    EXPECT_EQ(r.textures[0].at(s0.x - 2, s0.y - 2)[0], 1);
    // The ring is two pixels wide, so w + 1 and h + 1 address its outermost pixel, diagonally off
    // the last corner, where solid wrote 2.
    EXPECT_EQ(r.textures[0].at(s0.x + s0.w + 1, s0.y + s0.h + 1)[0], 2);
}

TEST(AtlasPacker, ChoosesSmallPowerOfTwoTexturesAndRefusesWhatCannotFit) {
    Manifest m = fixtureManifest(4);
    // With the default padding each square takes 60 + 2 + 2 = 64 px a side, so two by two fill the
    // page with nothing to spare. A larger default padding would break the sizes expected below.
    std::vector<Image> four(4, solid(60, 60, 1, 1, 1));
    PackOptions opt;
    const auto r = pack(m, four, opt);  // four 64 x 64 padded squares: exactly 128 x 128
    EXPECT_EQ(r.atlas.width, 128);
    EXPECT_EQ(r.atlas.height, 128);

    // Two padded squares side by side need 128 px, more than 100, so four of them have no
    // arrangement on one page.
    opt.maxSize = 100;
    EXPECT_THROW(pack(m, four, opt), std::runtime_error);
    // The lower-level packRects reports the same failure by an empty optional, where pack throws.
    // Here a single rectangle is already too wide at 200.
    EXPECT_FALSE(packRects({{200, 10}}, opt).has_value());
}

TEST(AtlasPacker, JsonRoundTripKeepsEverySpriteAndAnimation) {
    Manifest m = fixtureManifest(3);
    // Sprites 1 and 2 get values of their own while sprite 0 keeps the defaults, so the trip
    // covers fields that were set and fields that were not. 0.25 and 37.5 are exact in binary, so
    // no rounding blurs the comparison.
    m.sprites[1].pivot = {0.25f, 0.0f};
    m.sprites[1].ppu = 37.5f;
    m.sprites[2].border = {4, 3, 2, 1};
    // The three parts are fps, frames and overlay. "s0" appears twice because frames form a
    // sequence: repeats and order must survive. The overlay is empty here and filled in the next
    // animation, so both forms are read back.
    m.animations["cubelet1_normal"]["idle"] = {6.0f, {"s0", "s1", "s0"}, {}};
    m.animations["cubelet1_normal"]["crash_left"] = {12.0f, {"s2"}, {"s1"}};
    // The third image has to be large enough for the border of sprite 2, since pack refuses
    // borders that exceed the sprite.
    std::vector<Image> imgs{solid(10, 10, 1, 2, 3), solid(8, 4, 1, 2, 3), solid(20, 9, 1, 2, 3)};
    const auto r = pack(m, imgs, PackOptions{});
    const auto j = toJson(r.atlas);
    EXPECT_EQ(j.at("texture"), "Atlas_Test.png");
    ASSERT_TRUE(j.at("sprites")[2].at("border").is_array());

    // Goes through text, not straight from the json object, so the numbers are also checked after
    // being printed and parsed again.
    const Atlas back = atlasFromJson(nlohmann::json::parse(j.dump()));
    EXPECT_EQ(back.texture, r.atlas.texture);
    EXPECT_EQ(back.width, r.atlas.width);
    EXPECT_EQ(back.height, r.atlas.height);
    ASSERT_EQ(back.sprites.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const auto& a = r.atlas.sprites[i];
        const auto& b = back.sprites[i];
        EXPECT_EQ(b.source.name, a.source.name);
        // std::tie compares position and size as one tuple, so a swap of two fields fails as well
        // as a lost one.
        EXPECT_EQ(std::tie(b.x, b.y, b.w, b.h), std::tie(a.x, a.y, a.w, a.h));
        EXPECT_EQ(b.source.pivot, a.source.pivot);
        EXPECT_FLOAT_EQ(b.source.ppu, a.source.ppu);
        EXPECT_EQ(b.source.border, a.source.border);
    }
    ASSERT_EQ(back.animations.at("cubelet1_normal").size(), 2u);
    const auto& idle = back.animations.at("cubelet1_normal").at("idle");
    EXPECT_FLOAT_EQ(idle.fps, 6.0f);
    EXPECT_EQ(idle.frames, (std::vector<std::string>{"s0", "s1", "s0"}));
    EXPECT_TRUE(idle.overlay.empty());
    EXPECT_EQ(back.animations.at("cubelet1_normal").at("crash_left").overlay,
              (std::vector<std::string>{"s1"}));
}

TEST(AtlasPacker, TrimKeepsEveryPixelThatIsNotClearWithAPixelOfMargin) {
    struct Case {
        const char* what;
        std::vector<std::array<int, 2>> marked;  // pixels of a clear 10 x 8 image given colour
        bool alphaOnlyZero;                      // the marked pixels keep alpha 0
        // In the order x, y, width, height. One pixel at (4, 3) with a pixel of margin covers
        // columns 3 to 5 and rows 2 to 4, hence {3, 2, 3, 3}.
        std::array<int, 4> trim;
    };
    // The span case marks (2, 5) and (6, 1): columns 2 to 6 grow to 1 to 7 and rows 1 to 5 grow to
    // 0 to 6, so 7 x 7 from (1, 0). In the two-edge case columns 0 to 9 cannot grow, while rows 0
    // to 2 gain row 3 alone, giving a height of 4.
    const Case cases[] = {
        {"one pixel inside", {{4, 3}}, false, {3, 2, 3, 3}},
        {"a span inside", {{2, 5}, {6, 1}}, false, {1, 0, 7, 7}},
        {"against two edges: no margin beyond them", {{0, 0}, {9, 2}}, false, {0, 0, 10, 4}},
        {"the opposite corners: the whole sprite", {{0, 0}, {9, 7}}, false, {0, 0, 10, 8}},
        {"colour under a clear alpha still counts", {{5, 5}}, true, {4, 4, 3, 3}},
        {"nothing but clear", {}, false, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // A new image starts clear; the case without marked pixels depends on it and expects a
        // trim of size zero.
        Image img(10, 8);
        for (const auto& [x, y] : c.marked) {
            img.at(x, y)[1] = 90;
            // With alpha left at 0 the pixel differs from a clear one in its green byte alone, so
            // a trim that looked at alpha only would miss it.
            img.at(x, y)[3] = c.alphaOnlyZero ? 0 : 255;
        }
        EXPECT_EQ(trimOf(img), c.trim) << c.what;
    }
    EXPECT_EQ(trimOf(solid(6, 4, 1, 2, 3)), (std::array<int, 4>{0, 0, 6, 4}));
}

TEST(AtlasPacker, OnlyATrimThatCutsIsWrittenAndItReadsBack) {
    Manifest m = fixtureManifest(2);
    Image ring(12, 10);
    // The two pixels have alpha but no colour, and 128 stands for a half-clear one. They span
    // columns 3 to 8 and rows 2 to 6; with the margin that is columns 2 to 9 and rows 1 to 7, so
    // {2, 1, 8, 7}.
    ring.at(3, 2)[3] = 255;
    ring.at(8, 6)[3] = 128;
    const auto r = pack(m, {solid(5, 5, 1, 2, 3), ring}, PackOptions{});
    const auto j = toJson(r.atlas);
    // A trim equal to the whole sprite is left out of the JSON. Reading must then fill it in from
    // the sprite's size, which the check for {0, 0, 5, 5} below confirms.
    EXPECT_FALSE(j.at("sprites")[0].contains("trim"));
    EXPECT_EQ(j.at("sprites")[1].at("trim"), nlohmann::json::parse("[2, 1, 8, 7]"));
    const Atlas back = atlasFromJson(nlohmann::json::parse(j.dump()));
    EXPECT_EQ(back.sprites[0].trim, (std::array<int, 4>{0, 0, 5, 5}));
    EXPECT_EQ(back.sprites[1].trim, (std::array<int, 4>{2, 1, 8, 7}));
}

TEST(AtlasPacker, ManifestMistakesAreReportedNotPacked) {
    // The valid manifest comes first: if it were refused too, the rejections below would prove
    // nothing.
    const auto base = nlohmann::json::parse(R"({"name":"A","sprites":[{"file":"a.png","name":"a"}]})");
    EXPECT_NO_THROW(parseManifest(base));
    struct Case {
        const char* what;
        const char* json;
    };
    const Case cases[] = {
        {"duplicate name",
         R"({"name":"A","sprites":[{"file":"a.png","name":"a"},{"file":"b.png","name":"a"}]})"},
        {"frame of no sprite",
         R"({"name":"A","sprites":[{"file":"a.png","name":"a"}],"animations":{"s":{"idle":{"fps":8,"frames":["b"]}}}})"},
        {"empty animation",
         R"({"name":"A","sprites":[{"file":"a.png"}],"animations":{"s":{"idle":{"frames":[]}}}})"},
        {"pivot of one number", R"({"name":"A","sprites":[{"file":"a.png","pivot":[0.5]}]})"},
        {"no name", R"({"sprites":[]})"},
        {"zero ppu", R"({"name":"A","sprites":[{"file":"a.png","ppu":0}]})"},
        {"page key not a text", R"({"name":"A","sprites":[{"file":"a.png","page":1}]})"},
        {"empty page key", R"({"name":"A","sprites":[{"file":"a.png","page":""}]})"},
    };
    for (const auto& c : cases) {
        // The exception type matters. Exceptions of nlohmann::json do not derive from
        // std::runtime_error, so a type error that escapes from the library, say for a page key of
        // 1, fails the case. parseManifest has to report the mistake itself.
        EXPECT_THROW(parseManifest(nlohmann::json::parse(c.json)), std::runtime_error) << c.what;
    }
    // nine-slice borders wider than the sprite are caught when packing
    Manifest m = fixtureManifest(1);
    // The two opposite borders add up to 6 + 6 = 12 px on a sprite 10 px across. Parsing cannot
    // catch this because the manifest does not hold the image's size.
    m.sprites[0].border = {6, 0, 6, 0};
    EXPECT_THROW(pack(m, {solid(10, 10, 1, 1, 1)}, PackOptions{}), std::runtime_error);
}

TEST(AtlasPacker, BuildsFilesFromAManifestOnDisk) {
    const auto dir = spriteFolder("skyhop_atlas_test");
    {
        // The inner block closes the stream, which flushes the manifest to disk before buildAtlas
        // opens it.
        std::ofstream out(dir / "m.json");
        out << R"({"name":"Atlas Mini","sprites":[{"file":"png/a.png","name":"a","pivot":[0.5,0]},)"
            << R"({"file":"png/b.png"}]})";
    }
    // The paths in the manifest are relative to the manifest's own folder. The "out" folder does
    // not exist yet, so the build has to create it, and both files take the manifest's name, space
    // included.
    const auto atlas = buildAtlas(dir / "m.json", dir / "out");
    ASSERT_TRUE(std::filesystem::exists(dir / "out" / "Atlas Mini.png"));
    std::ifstream in(dir / "out" / "Atlas Mini.json");
    const Atlas back = atlasFromJson(nlohmann::json::parse(in));
    ASSERT_EQ(back.sprites.size(), 2u);
    EXPECT_EQ(back.sprites[1].source.name, "b");  // name defaults to the file's stem
    const Image tex = loadPng(dir / "out" / "Atlas Mini.png");
    EXPECT_EQ(tex.width, back.width);
    const auto& a = back.sprites[0];
    // (4, 3) is the middle of the 9 x 7 sprite. The corners would not do, as solid changed their
    // red.
    EXPECT_EQ(tex.at(a.x + 4, a.y + 3)[0], 250);
    EXPECT_EQ(atlas.sprites.size(), 2u);
    std::filesystem::remove_all(dir);
}

TEST(AtlasPacker, WithoutPowersOfTwoAPageIsCutToTheWidthAndHeightItsSpritesUse) {
    // One picture of 1200 x 800 (a gallery page): padded 1204 x 804, where
    // powers of two would give 2048 x 1024, more than twice the memory.
    Manifest m = fixtureManifest(1);
    // 1200 + 4 and 800 + 4 are already multiples of four, so this size shows the cut without any
    // rounding.
    const std::vector<Image> one = {solid(1200, 800, 9, 9, 9)};
    PackOptions opt;
    opt.powerOfTwo = false;
    const auto r = pack(m, one, opt);
    EXPECT_EQ(r.atlas.width, 1204);
    EXPECT_EQ(r.atlas.height, 804);
    EXPECT_EQ(r.textures[0].width, 1204);
    // Cut to a multiple of four, however odd the sprite.
    const auto odd = pack(m, {solid(37, 5, 9, 9, 9)}, opt);
    // 37 + 4 = 41 rounds up to 44, and 5 + 4 = 9 rounds up to 12.
    EXPECT_EQ(odd.atlas.width, 44);
    EXPECT_EQ(odd.atlas.height, 12);
    opt.powerOfTwo = true;
    // The same picture with the option back on: 1204 needs the next power of two, 2048.
    EXPECT_EQ(pack(m, one, opt).atlas.width, 2048);
}

TEST(AtlasPacker, PageKeysPackEachGroupOnItsOwnPageInOrderOfFirstAppearance) {
    const auto images = fixtureImages();
    Manifest m = fixtureManifest(static_cast<int>(images.size()));
    // Keys interleaved: "b" is seen first, so it is page 0.
    const char* keys[] = {"b", "a", "b", "c", "a", "b"};
    // The keys give "b" sprites 0, 2 and 5, "a" sprites 1 and 4, and "c" sprite 3. No group is a
    // run of neighbours except the last, so code that started a new page whenever the key changed
    // would yield six pages.
    for (size_t i = 0; i < images.size(); ++i) {
        m.sprites[i].page = keys[i];
    }
    PackOptions opt;
    opt.powerOfTwo = false;
    const auto r = pack(m, images, opt);
    ASSERT_EQ(r.atlas.pages.size(), 3u);
    ASSERT_EQ(r.textures.size(), 3u);
    // The first page takes the plain name and later ones a number, so the name matches that of a
    // single-page atlas. The texture, width and height of the atlas itself repeat page 0.
    EXPECT_EQ(r.atlas.pages[0].texture, "Atlas_Test.png");
    EXPECT_EQ(r.atlas.pages[1].texture, "Atlas_Test_1.png");
    EXPECT_EQ(r.atlas.pages[2].texture, "Atlas_Test_2.png");
    EXPECT_EQ(r.atlas.texture, r.atlas.pages[0].texture);
    EXPECT_EQ(r.atlas.width, r.atlas.pages[0].width);
    EXPECT_EQ(r.atlas.height, r.atlas.pages[0].height);

    // Each page is what a single-page atlas of its own sprites would be, trimmed
    // to its height, and the sprites keep the manifest's order.
    const std::map<std::string, int> pageOfKey = {{"b", 0}, {"a", 1}, {"c", 2}};
    // Packs each group by itself and uses the result as the expected page, so the test holds no
    // coordinates of its own and still works if the placement method changes.
    for (const auto& [key, page] : pageOfKey) {
        Manifest alone;
        alone.name = "Alone";
        std::vector<Image> own;
        for (size_t i = 0; i < images.size(); ++i) {
            // The key is a std::string, so this compares text and not pointers.
            if (keys[i] == key) {
                alone.sprites.push_back(m.sprites[i]);
                own.push_back(images[i]);
            }
        }
        const auto single = pack(alone, own, opt);
        EXPECT_EQ(single.atlas.width, r.atlas.pages[page].width) << key;
        EXPECT_EQ(single.atlas.height, r.atlas.pages[page].height) << key;
        // Compares the whole pixel buffer, which also covers the rings and the unused area of the
        // page.
        EXPECT_EQ(single.textures[0].rgba, r.textures[page].rgba) << key;
        // Index into the lone atlas. It moves on only for sprites of this key, which works because
        // both atlases keep the group's sprites in manifest order.
        size_t next = 0;
        for (const auto& s : r.atlas.sprites) {
            if (s.source.page != key) {
                continue;
            }
            EXPECT_EQ(s.page, page) << s.source.name;
            EXPECT_EQ(s.x, single.atlas.sprites[next].x) << s.source.name;
            EXPECT_EQ(s.y, single.atlas.sprites[next].y) << s.source.name;
            ++next;
        }
    }
    for (size_t i = 0; i < images.size(); ++i) {
        EXPECT_EQ(r.atlas.sprites[i].source.name, m.sprites[i].name);
    }

    // The description lists the pages and each sprite's page, and reads back.
    const auto j = toJson(r.atlas);
    ASSERT_TRUE(j.contains("pages"));
    EXPECT_EQ(j["pages"][1]["texture"], "Atlas_Test_1.png");
    EXPECT_EQ(j["sprites"][1]["page"], 1);
    EXPECT_EQ(j["sprites"][0]["page"], 0);
    const Atlas back = atlasFromJson(nlohmann::json::parse(j.dump()));
    ASSERT_EQ(back.pages.size(), 3u);
    EXPECT_EQ(back.pages[2].texture, "Atlas_Test_2.png");
    EXPECT_EQ(back.pages[2].height, r.atlas.pages[2].height);
    for (size_t i = 0; i < images.size(); ++i) {
        EXPECT_EQ(back.sprites[i].page, r.atlas.sprites[i].page);
    }
}

TEST(AtlasPacker, OnePageKeyOrNoneWritesTheSinglePageFormUnchanged) {
    const auto images = fixtureImages();
    const Manifest plain = fixtureManifest(static_cast<int>(images.size()));
    Manifest oneKey = plain;
    for (auto& s : oneKey.sprites) {
        s.page = "all";
    }
    const auto a = pack(plain, images, PackOptions{});
    const auto b = pack(oneKey, images, PackOptions{});
    // Compares the printed text, so a single shared key must leave no trace in the written file:
    // neither a page list nor a page number per sprite.
    EXPECT_EQ(toJson(a.atlas).dump(1), toJson(b.atlas).dump(1));
    EXPECT_EQ(a.textures.size(), 1u);
    EXPECT_EQ(a.textures[0].rgba, b.textures[0].rgba);
    const auto j = toJson(b.atlas);
    EXPECT_FALSE(j.contains("pages"));
    EXPECT_FALSE(j["sprites"][0].contains("page"));
}

TEST(AtlasPacker, BuildsEveryPageOnDiskAndDropsPagesItNoLongerHas) {
    const auto dir = spriteFolder("skyhop_atlas_pages_test");
    savePng(dir / "png" / "c.png", solid(4, 4, 20, 20, 250));
    // Opening the stream truncates the old m.json, and returning from the lambda closes it. The
    // same manifest can so be written twice, differing just in the page key of "c".
    auto writeManifest = [&](const char* pageOfC) {
        std::ofstream out(dir / "m.json");
        out << R"({"name":"Skins","sprites":[{"file":"png/a.png","name":"a","page":"red"},)"
            << R"({"file":"png/b.png","name":"b","page":"green"},{"file":"png/c.png","name":"c","page":")"
            << pageOfC << R"("}]})";
    };
    writeManifest("blue");
    const auto out = dir / "out";
    buildAtlas(dir / "m.json", out);
    // A ready-to-draw copy the build made beside a page goes with it.
    std::ofstream(out / "Skins_2.tex") << "tex";
    // The keys appear as red, green, blue, so they become pages 0, 1 and 2.
    for (const char* png : {"Skins.png", "Skins_1.png", "Skins_2.png"}) {
        EXPECT_TRUE(std::filesystem::exists(out / png)) << png;
    }
    std::ifstream in(out / "Skins.json");
    const Atlas back = atlasFromJson(nlohmann::json::parse(in));
    ASSERT_EQ(back.pages.size(), 3u);
    const Image green = loadPng(out / "Skins_1.png");
    EXPECT_EQ(green.width, back.pages[1].width);
    EXPECT_EQ(green.height, back.pages[1].height);
    EXPECT_EQ(back.sprites[1].page, 1);
    // One pixel in from the top left of the 3 x 5 sprite, which is clear of the marked corners.
    // Reading the position against page 1 proves that coordinates are local to the sprite's page.
    EXPECT_EQ(green.at(back.sprites[1].x + 1, back.sprites[1].y + 1)[1], 250);

    // "c" joins "red": the third page is gone, not left to be shipped.
    writeManifest("red");
    // Builds into the same folder without clearing it, so the files of the old third page are
    // still there when the build begins.
    const Atlas two = buildAtlas(dir / "m.json", out);
    EXPECT_EQ(two.pages.size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(out / "Skins_2.png"));
    EXPECT_FALSE(std::filesystem::exists(out / "Skins_2.tex"));
    EXPECT_TRUE(std::filesystem::exists(out / "Skins_1.png"));

    // An atlas of the folder named like a page keeps its texture.
    std::ofstream(out / "Skins_1.json") << "{}";
    // The width of 2 tells this picture from a packed page, which could not be that narrow, since
    // the sprite "b" alone is 3 px wide. Skins_1.json beside it marks the texture as another
    // atlas's, so the build has to throw and leave the picture as it was.
    savePng(out / "Skins_1.png", solid(2, 2, 1, 2, 3));
    EXPECT_THROW(buildAtlas(dir / "m.json", out), std::runtime_error);
    EXPECT_EQ(loadPng(out / "Skins_1.png").width, 2);
    std::filesystem::remove_all(dir);
}

// Packed by trims, a page keeps each sprite's drawn part once: a drawing on a
// roomy clear canvas costs its drawing, two frames drawn alike share one
// place, and a nine-slice sprite stays whole. Every stored pixel reads back
// where the sprite's rectangle puts it.
TEST(AtlasPacker, PackedByTrimsAPageKeepsEachDrawnPartOnce) {
    // A 40 x 30 clear canvas with a 6 x 4 drawing at (20, 10).
    auto canvas = [](std::uint8_t shade) {
        Image img(40, 30);
        for (int y = 10; y < 14; ++y)
            for (int x = 20; x < 26; ++x) {
                auto* p = img.at(x, y);
                p[0] = shade;
                // Red carries the shade, while green and blue change with x and y, so a part
                // stored one pixel off would not match. The largest values, 25 * 5 = 125 and 13 *
                // 7 = 91, fit in a byte.
                p[1] = static_cast<std::uint8_t>(x * 5);
                p[2] = static_cast<std::uint8_t>(y * 7);
                p[3] = 255;
            }
        return img;
    };
    // Images 0, 1 and 3 are identical and image 2 differs in shade alone. So 0 and 1 can share a
    // place, 2 has the same trim but needs its own, and 3 is kept apart by its border.
    const std::vector<Image> images{canvas(10), canvas(10), canvas(90), canvas(10)};
    Manifest m = fixtureManifest(4);
    m.sprites[3].border = {2, 2, 2, 2};  // nine-sliced: drawn whole
    PackOptions opt;
    opt.powerOfTwo = false;
    opt.packTrimmed = true;
    const auto r = pack(m, images, opt);
    const auto& s = r.atlas.sprites;
    // The drawing covers columns 20 to 25 and rows 10 to 13; a pixel on each side makes 8 x 6 from
    // (19, 9).
    const std::array<int, 4> trim{19, 9, 8, 6};  // the drawing with a pixel of margin
    for (int i : {0, 1, 2}) {
        EXPECT_TRUE(s[i].tight) << i;
        EXPECT_EQ(s[i].trim, trim) << i;
        // The size stays that of the full canvas even though less is stored, so the sprite's
        // layout does not depend on how it was packed.
        EXPECT_EQ(std::tie(s[i].w, s[i].h), std::tie(images[0].width, images[0].height)) << i;
    }
    EXPECT_FALSE(s[3].tight);
    EXPECT_EQ(std::tie(s[0].x, s[0].y), std::tie(s[1].x, s[1].y)) << "frames drawn alike share one place";
    EXPECT_NE(std::tie(s[0].x, s[0].y), std::tie(s[2].x, s[2].y));
    // Each tight sprite's trim, and the whole nine-slice sprite, read back from the page.
    const Image& page = r.textures[0];
    for (int i = 0; i < 4; ++i) {
        // For a tight sprite, x and y say where the canvas's corner would fall on the page, and
        // not where the stored part begins. A trim stored from column 2 has x = 2 - 19 = -17, so
        // the position may be negative, and pixels outside the trim must not be read through it.
        const auto part = s[i].tight ? s[i].trim : std::array<int, 4>{0, 0, s[i].w, s[i].h};
        for (int y = part[1]; y < part[1] + part[3]; ++y)
            for (int x = part[0]; x < part[0] + part[2]; ++x)
                ASSERT_TRUE(
                    std::equal(images[i].at(x, y), images[i].at(x, y) + 4, page.at(s[i].x + x, s[i].y + y)))
                    << "sprite " << i << " at " << x << "," << y;
    }
    // Two trims and one whole canvas, with their rings: far less than four canvases.
    EXPECT_LT(page.width * page.height, 2 * 44 * 34);
    const auto j = toJson(r.atlas);
    // The flag is written for tight sprites and left out for the others, as with the trim, so a
    // reader has to take a missing key as false.
    EXPECT_TRUE(j.at("sprites")[0].value("tight", false));
    EXPECT_FALSE(j.at("sprites")[3].contains("tight"));
    EXPECT_TRUE(atlasFromJson(nlohmann::json::parse(j.dump())).sprites[1].tight);

    // Without the option nothing changes: every sprite whole, none shared.
    opt.packTrimmed = false;
    // The same images and borders as before, so the option alone accounts for the difference:
    // sprites 0 and 1 are still identical, yet now each has its own place.
    const auto plain = pack(m, images, opt);
    for (const auto& p : plain.atlas.sprites)
        EXPECT_FALSE(p.tight);
    EXPECT_NE(std::tie(plain.atlas.sprites[0].x, plain.atlas.sprites[0].y),
              std::tie(plain.atlas.sprites[1].x, plain.atlas.sprites[1].y));
}
