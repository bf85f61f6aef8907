// Saving pictures into an album folder: whole PNG files under safe names,
// never over another file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/device/PictureAlbum.h"
#include "engine/render/Texture.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using engine::PictureAlbum;

// Builds w * h * 4 bytes, so 5 by 3 gives 60. The seed shifts the whole pattern: byte 0 is 1 for
// seed 1 and 2 for seed 2, so two pictures of one size cannot be mistaken for each other.
std::vector<uint8_t> Pixels(int w, int h, uint8_t seed) {
    // The cast comes first so that the product is computed in size_t rather than int.
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < px.size(); ++i)
        px[i] = static_cast<uint8_t>(i * 7 + seed);
    return px;
}

TEST(PictureAlbum, SavesThePictureWholeAndNumbersTheNextOneInsteadOfReplacingIt) {
    testsupport::TempDir dir;
    const auto first = Pixels(5, 3, 1);
    const auto second = Pixels(5, 3, 2);
    const auto a = PictureAlbum::Save(dir.path(), "skyhop", "beach", 5, 3, first);
    ASSERT_TRUE(a.success);
    EXPECT_EQ(a.path, dir.path() / "skyhop" / "beach.png");
    // A file of that name that is not ours is left alone too.
    std::ofstream(dir.path() / "skyhop" / "beach (2).png") << "someone else's";
    // Both "beach.png" and "beach (2).png" are taken by now, so the free number is 3.
    const auto b = PictureAlbum::Save(dir.path(), "skyhop", "beach", 5, 3, second);
    ASSERT_TRUE(b.success);
    EXPECT_EQ(b.path, dir.path() / "skyhop" / "beach (3).png");

    // Decoding both files and comparing the bytes shows that the second save left the first
    // picture intact.
    auto readA = engine::Texture::LoadPNG(a.path, true);
    auto readB = engine::Texture::LoadPNG(b.path, true);
    ASSERT_TRUE(readA && readB);
    EXPECT_EQ(readA->GetPixels(), first);
    EXPECT_EQ(readB->GetPixels(), second);
    std::ifstream other(dir.path() / "skyhop" / "beach (2).png");
    std::string text((std::istreambuf_iterator<char>(other)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "someone else's");
    // Nothing half-written is left behind.
    for (const auto& entry : fs::directory_iterator(dir.path() / "skyhop"))
        EXPECT_EQ(entry.path().extension(), ".png") << entry.path();
}

TEST(PictureAlbum, NamesStayInsideTheAlbumAndBadPicturesAreRefused) {
    testsupport::TempDir dir;
    const auto px = Pixels(2, 2, 3);
    const auto r = PictureAlbum::Save(dir.path(), "../out", "../../etc/x", 2, 2, px);
    ASSERT_TRUE(r.success);
    // Two steps up from the file must land on the root: "../out" has become a single folder
    // directly below it.
    EXPECT_EQ(r.path.parent_path().parent_path(), dir.path());
    // Dots and slashes each become an underscore: "../../" gives six, then "etc", one more for the
    // slash, and "x".
    EXPECT_EQ(r.path.filename(), "______etc_x.png");
    EXPECT_EQ(PictureAlbum::SafeName("", "picture"), "picture");
    EXPECT_EQ(PictureAlbum::SafeName("  sea  ", "picture"), "sea");

    // px holds 16 bytes, while 3 by 3 needs 36.
    EXPECT_FALSE(PictureAlbum::Save(dir.path(), "skyhop", "bad", 3, 3, px).success) << "wrong pixel count";
    EXPECT_FALSE(PictureAlbum::Save({}, "skyhop", "nowhere", 2, 2, px).success);
    std::ofstream(dir.path() / "blocked") << "a file";
    EXPECT_FALSE(PictureAlbum::Save(dir.path(), "blocked", "x", 2, 2, px).success) << "the album is a file";
}

}  // namespace
