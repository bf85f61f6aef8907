#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/FileUtil.h"
#include "engine/render/Texture.h"
#include "support/TestSupport.h"

namespace {

using engine::Texture;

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
