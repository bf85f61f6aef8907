// The ready-to-draw copy of an atlas beside its PNG: used when it is there, of
// the PNG's size and newer than it; a damaged or stale one gives way to the PNG.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/FileUtil.h"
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

namespace {

// The image fuzzer's seeds: a whole 4x3 picture and the file it found, whose
// chunk claims more bytes than the file has.
std::filesystem::path Seed(const char* name) {
    const char* data = std::getenv("SKYHOP_TEST_DATA");
    const std::filesystem::path base = data && *data
                                           ? std::filesystem::path(data) / ".."
                                           : std::filesystem::path(__FILE__).parent_path() / "../..";
    return base / "fuzz" / "seeds" / "fuzz_png" / name;
}

std::string Read(const std::filesystem::path& path) {
    return engine::FileUtil::ReadFile(path).value_or("");
}

TEST(TextureFile, OnlyAPngWhoseChunksLieInsideTheFileIsDecoded) {
    const std::string good = Read(Seed("rgba_4x3.png"));
    ASSERT_FALSE(good.empty()) << Seed("rgba_4x3.png");
    EXPECT_TRUE(Texture::IsWholePng(good));

    std::string longChunk = good;
    longChunk[0x21] = '\x7f';  // the first chunk after the header now claims 2 GB
    const std::string found = Read(Seed("chunk_length_beyond_file.png"));
    ASSERT_FALSE(found.empty());
    const struct {
        const char* what;
        std::string bytes;
    } bad[] = {
        {"found by the fuzzer", found},
        {"a chunk longer than the file", longChunk},
        {"cut in the last chunk", good.substr(0, good.size() - 1)},
        {"no end chunk", good.substr(0, good.size() - 12)},
        {"only the signature", good.substr(0, 8)},
        {"empty", ""},
        {"not a PNG", "GIF89a" + good.substr(6)},
    };
    testsupport::TempDir dir;
    for (const auto& c : bad) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(Texture::IsWholePng(c.bytes));
        // Its header may still read; its pixels never do, and that is said once.
        const auto file = dir / "damaged.png";
        ASSERT_TRUE(engine::FileUtil::WriteFileAtomic(file, c.bytes));
        testsupport::LogCapture log;
        if (auto texture = Texture::LoadPNG(file, /*readable=*/true)) {
            EXPECT_TRUE(texture->GetPixels().empty());
            EXPECT_TRUE(texture->GetPixels().empty());
        }
        EXPECT_EQ(log.lines().size(), 1u);
    }

    const auto file = dir / "good.png";
    ASSERT_TRUE(engine::FileUtil::WriteFileAtomic(file, good));
    const auto texture = Texture::LoadPNG(file, /*readable=*/true);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 4);
    EXPECT_EQ(texture->height(), 3);
    EXPECT_EQ(texture->GetPixels().size(), 4u * 3u * 4u);
}

}  // namespace
