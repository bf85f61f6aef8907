// The browser's package ships atlases as WebP or AVIF: a load reads only the
// header (size, transparency), and the pixels come from the platform's own
// decoder.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/render/TextureLoader.h"
#include "support/TestSupport.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Low byte first, as RIFF sizes and the lossless size word need it: 0x1000 is appended as 00 10 00
// 00.
void Put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// The first 30 bytes of a WebP file whose first chunk is `chunk` with `body`.
std::string Riff(const char* chunk, const std::string& body) {
    std::string s = "RIFF";
    // Both sizes claim about 4 KB while only 30 bytes exist, so the accepted cases also show that
    // a declared length beyond the bytes at hand is no reason to refuse.
    Put32(s, 0x1000);
    s += "WEBP";
    s += chunk;
    Put32(s, 0x0ff0);
    s += body;
    // The body starts at offset 20, which leaves it ten bytes. The lossy and extended bodies fill
    // them exactly; the lossless one has five and gets five zeros.
    s.resize(30, '\0');
    return s;
}

std::string Lossless(int w, int h, bool alpha) {
    std::string body(1, '\x2f');
    // One word holds width - 1 in bits 0 to 13, height - 1 in bits 14 to 27 and the alpha flag in
    // bit 28. For 4096 x 3456 the fields are 4095 and 3455; a width above 16384 would spill into
    // the height.
    Put32(body,
          static_cast<uint32_t>(w - 1) | (static_cast<uint32_t>(h - 1) << 14) | (alpha ? 1u << 28 : 0u));
    return Riff("VP8L", body);
}

std::string Lossy(int w, int h) {
    // Three bytes of frame tag, then the start code 9d 01 2a. The braces list single characters
    // because a plain literal would end at its first zero byte.
    std::string body = {'\0', '\0', '\0', '\x9d', '\x01', '\x2a'};
    // Unlike in the other two forms, each side is stored as it is, not less one: 2048 becomes 00
    // 08 and 1692 becomes 9c 06.
    body.push_back(static_cast<char>(w & 0xff));
    body.push_back(static_cast<char>(w >> 8));
    body.push_back(static_cast<char>(h & 0xff));
    body.push_back(static_cast<char>(h >> 8));
    return Riff("VP8 ", body);
}

std::string Extended(int w, int h, bool alpha) {
    std::string body = {alpha ? '\x10' : '\0', '\0', '\0', '\0'};
    // Each side less one in 24 bits, low byte first: 16384 becomes ff 3f 00 and 2 becomes 01 00
    // 00.
    for (int v : {w - 1, h - 1})
        for (int i = 0; i < 3; ++i)
            body.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    return Riff("VP8X", body);
}

// A row of the header tests. The last three fields are compared only when ok is true, so refused
// rows just fill them with zeros and false.
struct HeaderCase {
    const char* what;
    std::string bytes;
    bool ok;
    int width, height;
    bool opaque;
};

}  // namespace

TEST(WebPTextureTest, TheHeaderGivesSizeAndTransparencyOfEachForm) {
    // The PNG row is padded to the same 30 bytes, so its contents and not its length must refuse
    // it. The short row keeps 24 bytes, while the lossless size word ends at byte 25 (20 + 1 + 4),
    // so its last byte is missing.
    const std::vector<HeaderCase> cases = {
        {"lossless with alpha", Lossless(4096, 3456, true), true, 4096, 3456, false},
        {"lossless, alpha unused", Lossless(1, 1, false), true, 1, 1, true},
        {"lossy, never transparent", Lossy(2048, 1692), true, 2048, 1692, true},
        {"extended with alpha", Extended(16384, 2, true), true, 16384, 2, false},
        {"extended without alpha", Extended(640, 480, false), true, 640, 480, true},
        {"lossy without its start code", Riff("VP8 ", std::string(10, '\0')), false, 0, 0, false},
        {"lossless without its signature", Riff("VP8L", std::string(5, '\0')), false, 0, 0, false},
        {"an unknown chunk", Riff("ALPH", std::string(10, '\0')), false, 0, 0, false},
        {"a PNG", std::string("\x89PNG\r\n\x1a\n") + std::string(22, '\0'), false, 0, 0, false},
        {"cut short", Lossless(8, 8, true).substr(0, 24), false, 0, 0, false},
    };
    for (const HeaderCase& c : cases) {
        int w = 0, h = 0;
        bool opaque = false;
        EXPECT_EQ(Texture::ReadWebPHeader(c.bytes, w, h, opaque), c.ok) << c.what;
        if (!c.ok)
            continue;
        EXPECT_EQ(w, c.width) << c.what;
        EXPECT_EQ(h, c.height) << c.what;
        EXPECT_EQ(opaque, c.opaque) << c.what;
    }
}

namespace {

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A box of an ISO media file: size, type, body.
std::string IsoBox(const char* type, const std::string& body) {
    std::string s;
    // The size counts its own four bytes and the type's four, and goes out high byte first: the
    // 12-byte ispe body gives 00 00 00 14.
    const auto size = static_cast<uint32_t>(body.size() + 8);
    for (int i = 3; i >= 0; --i)
        s.push_back(static_cast<char>((size >> (8 * i)) & 0xff));
    return s + type + body;
}

}  // namespace

// Pictures made by the build's encoder (avifenc), and hand-made boxes for
// what it never writes.
TEST(WebPTextureTest, AnAvifHeaderGivesSizeAndTransparency) {
    const char* data = std::getenv("SKYHOP_TEST_DATA");
    ASSERT_TRUE(data);
    const std::string opaque = ReadAll(fs::path(data) / "images" / "opaque_5x3.avif");
    const std::string alpha = ReadAll(fs::path(data) / "images" / "alpha_7x4.avif");
    ASSERT_FALSE(opaque.empty());
    ASSERT_FALSE(alpha.empty());
    // Four zero bytes of version and flags, then width 256 and height 2 as big-endian words. The
    // length 8 is passed because the literal begins with a zero byte.
    const std::string ispe = IsoBox("ispe", std::string(4, '\0') + std::string("\0\0\x01\0\0\0\0\x02", 8));
    const std::string meta = IsoBox("meta", std::string(4, '\0') + IsoBox("iprp", IsoBox("ipco", ispe)));
    const std::string avifBrand = IsoBox("ftyp", std::string("avif\0\0\0\0mif1", 12));
    // find("mdat") lands on the type, and the 4 taken off also drops the size before it, so that
    // row ends on a box boundary. The heic row keeps a valid meta, so the brand alone must refuse
    // it. The box that claims too much says 0x1000 bytes and has 12.
    const std::vector<HeaderCase> cases = {
        {"opaque", opaque, true, 5, 3, true},
        {"with an alpha plane", alpha, true, 7, 4, false},
        {"its header alone, cut where its pictures begin", alpha.substr(0, alpha.find("mdat") - 4), true, 7,
         4, false},
        {"hand-made, a large size", avifBrand + meta, true, 256, 2, true},
        {"another brand", IsoBox("ftyp", std::string("heic\0\0\0\0mif1", 12)) + meta, false, 0, 0, false},
        {"no size among its properties", avifBrand + IsoBox("meta", std::string(4, '\0')), false, 0, 0,
         false},
        {"cut inside its properties", alpha.substr(0, 60), false, 0, 0, false},
        {"a box claiming more than there is", avifBrand + std::string("\0\0\x10\0meta\0\0\0\0", 12), false, 0,
         0, false},
        {"a WebP", Lossless(8, 8, true), false, 0, 0, false},
    };
    for (const HeaderCase& c : cases) {
        int w = 0, h = 0;
        bool isOpaque = false;
        EXPECT_EQ(Texture::ReadAvifHeader(c.bytes, w, h, isOpaque), c.ok) << c.what;
        if (!c.ok)
            continue;
        EXPECT_EQ(w, c.width) << c.what;
        EXPECT_EQ(h, c.height) << c.what;
        EXPECT_EQ(isOpaque, c.opaque) << c.what;
    }
}

class WebPLoadTest : public ::testing::Test {
protected:
    // The platform hook is shared by the whole process, and one test's hook refers to that test's
    // local variables, so it must not stay installed for the next test.
    void TearDown() override { TextureLoader::SetPlatformImages({}); }

    fs::path Write(const std::string& name, const std::string& bytes) {
        const fs::path file = m_dir / name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

    testsupport::TempDir m_dir;
};

TEST_F(WebPLoadTest, AMissingPngIsLoadedFromTheWebPBesideIt) {
    Write("Atlas.webp", Lossless(3, 2, true));
    auto texture = Texture::LoadPNG(m_dir / "Atlas.png", true);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 3);
    EXPECT_EQ(texture->height(), 2);
    EXPECT_FALSE(Texture::LoadPNG(m_dir / "Other.png")) << "neither a PNG nor a WebP";
    // The marks at offsets 0 and 8 are right and the text is longer than 30 bytes; it is the chunk
    // type "not " that has to be refused.
    Write("Broken.webp", "RIFF....WEBPnot a picture at all");
    EXPECT_FALSE(Texture::LoadPNG(m_dir / "Broken.png"));
}

TEST_F(WebPLoadTest, AMissingPngIsLoadedFromTheAvifBesideIt) {
    const char* data = std::getenv("SKYHOP_TEST_DATA");
    ASSERT_TRUE(data);
    Write("Atlas.avif", ReadAll(fs::path(data) / "images" / "alpha_7x4.avif"));
    auto texture = Texture::LoadPNG(m_dir / "Atlas.png", true);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 7);
    EXPECT_EQ(texture->height(), 4);
    EXPECT_TRUE(Texture::IsBrowserPicture(m_dir / "Atlas.avif"));
    // ftyp and avif stand where they should, but the four dots read as a box size of 0x2e2e2e2e,
    // far beyond the end of the file.
    Write("Broken.avif", "....ftypavif but nothing more");
    EXPECT_FALSE(Texture::LoadPNG(m_dir / "Broken.png"));
}

TEST_F(WebPLoadTest, ThePixelsComeFromThePlatformOnceItHasThem) {
    Write("Atlas.webp", Lossless(2, 1, true));
    const std::vector<uint8_t> rgba = {1, 2, 3, 255, 4, 5, 6, 128};
    int asked = 0;
    TextureLoader::PlatformImages images;
    images.pixels = [&](const fs::path& file, int w, int h, std::vector<uint8_t>& out) {
        EXPECT_EQ(file.filename(), "Atlas.webp");
        EXPECT_EQ(w * h * 4, static_cast<int>(rgba.size()));
        // Still decoding the first two times: the decode is asked again later.
        if (++asked < 3)
            return TextureLoader::PlatformResult::NotYet;
        out = rgba;
        return TextureLoader::PlatformResult::Ready;
    };
    TextureLoader::SetPlatformImages(std::move(images));
    auto texture = Texture::LoadPNG(m_dir / "Atlas.png", true);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->GetPixels(), rgba);
    // Two answers of NotYet and one of Ready, counted over the load and the one read together.
    EXPECT_EQ(asked, 3);
    EXPECT_FALSE(texture->opaque());
}

TEST_F(WebPLoadTest, APictureThePlatformCannotDecodeHasNoPixels) {
    Write("Atlas.webp", Lossless(2, 2, false));
    TextureLoader::PlatformImages images;
    images.pixels = [](const fs::path&, int, int, std::vector<uint8_t>&) {
        return TextureLoader::PlatformResult::Failed;
    };
    TextureLoader::SetPlatformImages(std::move(images));
    auto texture = Texture::LoadPNG(m_dir / "Atlas.png", true);
    // A failed decode does not fail the load: the header was readable, so the texture exists and
    // only its pixels are empty.
    ASSERT_TRUE(texture);
    EXPECT_TRUE(texture->GetPixels().empty());
    // Without any platform decoder (a desktop) it fails the same way.
    TextureLoader::SetPlatformImages({});
    auto again = Texture::LoadPNG(m_dir / "Atlas.png", true);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->GetPixels().empty());
}
