// The ready-to-draw copy of an atlas beside its PNG: used when it is there, of
// the PNG's size and newer than it; a damaged or stale one gives way to the PNG.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureFile.h"
#include "support/TestSupport.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> Filled(int w, int h, uint8_t r, uint8_t a) {
    std::vector<uint8_t> p(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < p.size(); i += 4) {
        p[i] = r;
        p[i + 1] = static_cast<uint8_t>(i / 4 % 251);  // not one flat colour
        p[i + 2] = 7;
        p[i + 3] = a;
    }
    return p;
}

}  // namespace

TEST(TextureFileTest, TheReadyCopyIsUsedOnlyWhileItIsSound) {
    testsupport::TempDir dir;
    const fs::path png = dir.path() / "Atlas.png";
    const fs::path tex = dir.path() / "Atlas.tex";
    const auto fromPng = Filled(32, 16, 10, 128);
    const auto fromTex = Filled(32, 16, 200, 255);  // different on purpose: which one loaded shows
    ASSERT_TRUE(ScreenCapture::WritePNG(png, 32, 16, fromPng));
    std::string error;
    ASSERT_TRUE(TextureFile::Write(tex, 32, 16, fromTex, error)) << error;
    fs::last_write_time(tex, fs::last_write_time(png) + std::chrono::seconds(1));

    {
        auto t = Texture::LoadPNG(png, true);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->GetPixels(), fromTex);
        EXPECT_TRUE(t->opaque());
    }
    // Round trip on its own, and its size check.
    std::vector<uint8_t> back;
    bool opaque = false;
    ASSERT_TRUE(TextureFile::Read(tex, 32, 16, back, opaque, error)) << error;
    EXPECT_EQ(back, fromTex);
    EXPECT_FALSE(TextureFile::Read(tex, 16, 32, back, opaque, error));

    // Cut short: the PNG is decoded instead, with a warning.
    const auto size = fs::file_size(tex);
    fs::resize_file(tex, size / 2);
    fs::last_write_time(tex, fs::last_write_time(png) + std::chrono::seconds(1));
    {
        testsupport::LogCapture log;
        auto t = Texture::LoadPNG(png, true);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->GetPixels(), fromPng);
        EXPECT_FALSE(t->opaque());
        EXPECT_TRUE(log.Contains("is not usable")) << "a damaged copy is said, not passed over in silence";
    }

    // Sound again but older than the PNG (the art changed after it was made): not used.
    ASSERT_TRUE(TextureFile::Write(tex, 32, 16, fromTex, error));
    fs::last_write_time(tex, fs::last_write_time(png) - std::chrono::seconds(5));
    {
        auto t = Texture::LoadPNG(png, true);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->GetPixels(), fromPng);
    }

    // Not ours at all.
    std::ofstream(dir.path() / "Junk.tex") << "definitely not a texture";
    int w = 0, h = 0;
    EXPECT_FALSE(TextureFile::ReadSize(dir.path() / "Junk.tex", w, h));
}
