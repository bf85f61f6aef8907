#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Engine.h"
#include "engine/platform/audio/SdlAudio.h"

using namespace engine;

namespace {

using Bytes = std::vector<uint8_t>;

void Put16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(Bytes& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
void Chunk(Bytes& b, const char* id, const Bytes& body, uint32_t declared) {
    b.insert(b.end(), id, id + 4);
    Put32(b, declared);
    b.insert(b.end(), body.begin(), body.end());
    if (body.size() & 1)
        b.push_back(0);
}
void Chunk(Bytes& b, const char* id, const Bytes& body) {
    Chunk(b, id, body, static_cast<uint32_t>(body.size()));
}

Bytes Fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
    const uint16_t align = static_cast<uint16_t>(channels * std::max(1, bits / 8));
    Bytes f;
    Put16(f, tag);
    Put16(f, channels);
    Put32(f, rate);
    Put32(f, rate * align);
    Put16(f, align);
    Put16(f, bits);
    return f;
}

// WAVE_FORMAT_EXTENSIBLE over plain PCM.
Bytes ExtensibleFmt(uint16_t channels, uint32_t rate, uint16_t bits) {
    Bytes f = Fmt(WavFile::kExtensible, channels, rate, bits);
    Put16(f, 22);
    Put16(f, bits);
    Put32(f, channels == 2 ? 3 : 4);
    const uint8_t pcm[16] = {1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
    f.insert(f.end(), pcm, pcm + 16);
    return f;
}

// Every extreme of 16 bits, then a tone.
Bytes Samples16(int count) {
    Bytes d;
    const int16_t edges[] = {-32768, 32767, 0, -1, 1, -32767, 16384, -16385};
    for (int i = 0; i < count; ++i)
        Put16(d, static_cast<uint16_t>(i < 8 ? edges[i] : static_cast<int16_t>(20000 * std::sin(i * 0.05))));
    return d;
}
Bytes Samples8(int count) {
    Bytes d;
    for (int i = 0; i < count; ++i)
        d.push_back(static_cast<uint8_t>(i * 7));
    return d;
}

// The file's size in its header is what was written unless `riffSize` says otherwise.
Bytes Wave(const std::vector<std::pair<const char*, Bytes>>& chunks, std::optional<uint32_t> riffSize = {}) {
    Bytes b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    for (const auto& [id, body] : chunks)
        Chunk(b, id, body);
    const uint32_t size = riffSize.value_or(static_cast<uint32_t>(b.size() - 8));
    std::memcpy(b.data() + 4, &size, 4);  // the tests run little-endian, as the game's targets do
    return b;
}

struct Case {
    const char* name;
    Bytes bytes;
    bool fast;  // decoded by the game rather than by SDL_mixer
};

std::vector<Case> Cases(uint32_t rate) {
    std::vector<Case> cases;
    cases.push_back({"mono 16-bit", Wave({{"fmt ", Fmt(1, 1, rate, 16)}, {"data", Samples16(1000)}}), true});
    cases.push_back(
        {"stereo 16-bit", Wave({{"fmt ", Fmt(1, 2, rate, 16)}, {"data", Samples16(2000)}}), true});
    cases.push_back({"mono 8-bit", Wave({{"fmt ", Fmt(1, 1, rate, 8)}, {"data", Samples8(512)}}), true});
    cases.push_back({"stereo 8-bit", Wave({{"fmt ", Fmt(1, 2, rate, 8)}, {"data", Samples8(512)}}), true});
    cases.push_back(
        {"extensible PCM", Wave({{"fmt ", ExtensibleFmt(2, rate, 16)}, {"data", Samples16(600)}}), true});
    cases.push_back({"odd chunks padded before and after the format",
                     Wave({{"junk", Bytes(3, 9)},
                           {"fmt ", Fmt(1, 1, rate, 16)},
                           {"pad ", Bytes(5, 7)},
                           {"data", Samples16(300)}}),
                     true});
    cases.push_back({"a LIST chunk before the sound",
                     Wave({{"fmt ", Fmt(1, 1, rate, 16)},
                           {"LIST", {'I', 'N', 'F', 'O', 'I', 'S', 'F', 'T', 1, 0, 0, 0, 'x', 0}},
                           {"data", Samples16(300)}}),
                     true});
    cases.push_back(
        {"a second format chunk is ignored",
         Wave({{"fmt ", Fmt(1, 1, rate, 16)}, {"fmt ", Fmt(1, 2, rate, 8)}, {"data", Samples16(300)}}),
         true});
    {
        // A writer that streams: neither the file's nor the sound's size is filled in.
        Bytes b = Wave({{"fmt ", Fmt(1, 1, rate, 16)}}, 0xFFFFFFFF);
        Chunk(b, "data", Samples16(400), 0xFFFFFFFF);
        cases.push_back({"open sizes", b, true});
    }
    {
        // Cut in the middle of a frame: only the whole frames play.
        Bytes b = Wave({{"fmt ", Fmt(1, 2, rate, 16)}, {"data", Samples16(800)}});
        b.resize(b.size() - 301);
        cases.push_back({"a truncated data chunk", b, true});
    }
    cases.push_back({"an odd count of 8-bit samples, padded, with a chunk after it",
                     Wave({{"fmt ", Fmt(1, 1, rate, 8)}, {"data", Samples8(333)}, {"LIST", Bytes(6, 1)}}),
                     true});
    {
        // The file's own size is only checked as SDL_mixer's loader checks it.
        cases.push_back({"a file size that cuts into the sound",
                         Wave({{"fmt ", Fmt(1, 1, rate, 16)}, {"data", Samples16(500)}}, 4 + 24 + 8 + 200),
                         true});
        cases.push_back({"a file size that ends before the sound",
                         Wave({{"fmt ", Fmt(1, 1, rate, 16)}, {"data", Samples16(500)}}, 4 + 24), false});
        cases.push_back({"a file size of zero",
                         Wave({{"fmt ", Fmt(1, 1, rate, 16)}, {"data", Samples16(500)}}, 0), true});
    }
    {
        Bytes f = Fmt(1, 1, rate, 16);
        f[12] = 4;  // a frame of four bytes for one 16-bit sample
        cases.push_back({"a padded frame", Wave({{"fmt ", f}, {"data", Samples16(400)}}), false});
    }
    {
        Bytes shortFormat = Fmt(1, 2, rate, 8);
        shortFormat.resize(14);
        cases.push_back(
            {"a short format chunk before a whole one",
             Wave({{"fmt ", shortFormat}, {"fmt ", Fmt(1, 1, rate, 16)}, {"data", Samples16(300)}}), false});
    }
    cases.push_back(
        {"another rate", Wave({{"fmt ", Fmt(1, 1, rate / 2, 16)}, {"data", Samples16(500)}}), false});
    cases.push_back({"24-bit", Wave({{"fmt ", Fmt(1, 1, rate, 24)}, {"data", Samples16(300)}}), false});
    {
        Bytes f;
        for (float v : {0.f, 0.5f, -0.5f, 1.f, -1.f, 0.25f}) {
            uint32_t u;
            std::memcpy(&u, &v, 4);
            Put32(f, u);
        }
        cases.push_back({"float", Wave({{"fmt ", Fmt(3, 1, rate, 32)}, {"data", f}}), false});
    }
    cases.push_back({"a tag no loader knows",
                     Wave({{"fmt ", Fmt(0x1234, 1, rate, 16)}, {"data", Samples16(100)}}), false});
    cases.push_back(
        {"a fact chunk",
         Wave({{"fmt ", Fmt(1, 1, rate, 16)}, {"fact", {100, 0, 0, 0}}, {"data", Samples16(300)}}), false});
    cases.push_back({"the sound before its format",
                     Wave({{"data", Samples16(300)}, {"fmt ", Fmt(1, 1, rate, 16)}}), false});
    cases.push_back({"no sound at all", Wave({{"fmt ", Fmt(1, 1, rate, 16)}, {"data", {}}}), false});
    cases.push_back({"no format", Wave({{"data", Samples16(100)}}), false});
    cases.push_back({"only a header", Wave({}), false});
    // Shorter than any header: the loader once kept the reader it was handed
    // here, which the sanitizer build's leak check sees.
    cases.push_back({"six bytes", {'R', 'I', 'F', 'F', 0x3c, 0}, false});
    return cases;
}

std::vector<int16_t> AsS16(std::span<const uint8_t> bytes) {
    std::vector<int16_t> s(bytes.size() / 2);
    std::memcpy(s.data(), bytes.data(), s.size() * 2);
    return s;
}

class WavDecodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        m_backend = AudioSystem::backend();
        if (!m_backend || !SdlMixerFormat(*m_backend, m_rate, m_channels))
            GTEST_SKIP() << "no SDL mixer";
    }
    void TearDown() override { Engine::Reset(); }

    AudioBackend* m_backend = nullptr;
    int m_rate = 0;
    int m_channels = 0;
};

}  // namespace

// The mixer on SDL's dummy driver opens as it asks: 16-bit at its own rate.
// What the game decodes itself sounds as SDL_mixer's loader makes it, to the
// last bit of SDL's float converter; everything else is that loader's, error and all.
TEST_F(WavDecodeTest, TheGamesDecodeMatchesSdlMixerOrLeavesTheFileToIt) {
    for (const Case& c : Cases(static_cast<uint32_t>(m_rate))) {
        SCOPED_TRACE(c.name);
        std::string ourError, theirError;
        const auto ours = m_backend->Decode(c.bytes, ourError);
        const auto theirs = DecodeWithSdlMixer(c.bytes, theirError);
        if (!theirs) {
            EXPECT_FALSE(c.fast) << "SDL_mixer fails on it: " << theirError;
            ASSERT_FALSE(ours);
            EXPECT_EQ(ourError, theirError);
            continue;
        }
        ASSERT_TRUE(ours) << ourError;
        const SdlSampleSound mine = SdlDecodedSound(*ours);
        const SdlSampleSound reference = SdlDecodedSound(*theirs);
        EXPECT_EQ(mine.decodedByGame, c.fast);
        EXPECT_FALSE(reference.decodedByGame);
        ASSERT_EQ(mine.bytes.size(), reference.bytes.size());
        if (!c.fast) {
            EXPECT_TRUE(std::equal(mine.bytes.begin(), mine.bytes.end(), reference.bytes.begin()));
            continue;
        }
        const std::vector<int16_t> a = AsS16(mine.bytes), b = AsS16(reference.bytes);
        int worst = 0;
        for (size_t i = 0; i < a.size(); ++i)
            worst = std::max(worst, std::abs(a[i] - b[i]));
        EXPECT_LE(worst, 1);
        // The clip's length comes from the same reading of the file.
        const auto clip = AudioClip::FromMemory("case", c.bytes);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->samples() * m_channels * 2, static_cast<int64_t>(reference.bytes.size()));
    }
}

// The same files with a few header bytes changed or cut off anywhere: what
// the game decodes itself, SDL_mixer's loader takes too, as the same sound.
// This is where a rule of the loader the game's reader does not follow shows.
// Whatever the game does not decode is the loader's own result by
// construction; files at another rate are left out, since the loader would
// resample some of them into hundreds of megabytes.
TEST_F(WavDecodeTest, DamagedHeadersDecodeAsSdlMixerDecodesThem) {
    std::mt19937 rng(5);
    int fast = 0;
    for (const Case& base : Cases(static_cast<uint32_t>(m_rate))) {
        SCOPED_TRACE(base.name);
        for (int round = 0; round < 300; ++round) {
            Bytes b = base.bytes;
            for (uint32_t k = 0, flips = 1 + rng() % 3; k < flips; ++k) {
                const size_t at = rng() % std::min<size_t>(b.size(), 80);
                b[at] = static_cast<uint8_t>(rng() % 4 == 0 ? rng() : b[at] ^ (1u << (rng() % 8)));
            }
            if (rng() % 4 == 0)
                b.resize(rng() % (b.size() + 1));
            const auto wav = WavFile::Parse(b);
            if (!wav || wav->frequency != m_rate)
                continue;
            // Nor a sound chunk that claims more than a megabyte: the loader
            // reserves what it claims, slow in the sanitizer build (the table
            // above has the open size of a writer that streams).
            uint32_t claimed = 0;
            std::memcpy(&claimed, b.data() + wav->dataOffset - 4, 4);
            if (claimed > (1u << 20))
                continue;
            std::string ourError, theirError;
            const auto ours = m_backend->Decode(b, ourError);
            if (!ours || !SdlDecodedSound(*ours).decodedByGame)
                continue;
            const SdlSampleSound mine = SdlDecodedSound(*ours);
            const auto theirs = DecodeWithSdlMixer(b, theirError);
            ASSERT_TRUE(theirs) << "round " << round << ": SDL_mixer says " << theirError;
            ++fast;
            const std::vector<int16_t> a = AsS16(mine.bytes), r = AsS16(SdlDecodedSound(*theirs).bytes);
            ASSERT_EQ(a.size(), r.size()) << "round " << round;
            for (size_t i = 0; i < a.size(); ++i)
                ASSERT_LE(std::abs(a[i] - r[i]), 1) << "round " << round << ", sample " << i;
        }
    }
    EXPECT_GT(fast, 0) << "no damaged file was left for the game to decode";
}

// A mono mixer (some phones' speakers) gets the two sides averaged; a mono
// file passes as it is.
TEST(WavFileTest, DecodesToTheMixersChannels) {
    Bytes data;
    for (int v : {32767, 32767, -32768, -32768, 3, 0, -3, 0, 100, -101})
        Put16(data, static_cast<uint16_t>(v));
    const Bytes stereo = Wave({{"fmt ", Fmt(1, 2, 44100, 16)}, {"data", data}});
    const auto wav = WavFile::Parse(stereo);
    ASSERT_TRUE(wav);
    EXPECT_EQ(wav->frames(), 5);
    std::vector<int16_t> out(wav->DecodedS16Count(1));
    ASSERT_TRUE(wav->DecodeS16(stereo, 1, out));
    EXPECT_EQ(out, (std::vector<int16_t>{32767, -32768, 1, -1, 0}));
    EXPECT_FALSE(wav->DecodeS16(stereo, 2, out)) << "a buffer of the wrong size is not written";
    EXPECT_EQ(out, (std::vector<int16_t>{32767, -32768, 1, -1, 0}));

    const Bytes mono8 = Wave({{"fmt ", Fmt(1, 1, 44100, 8)}, {"data", {0, 128, 255}}});
    const auto wav8 = WavFile::Parse(mono8);
    ASSERT_TRUE(wav8);
    out.assign(wav8->DecodedS16Count(1), 7);
    ASSERT_TRUE(wav8->DecodeS16(mono8, 1, out));
    EXPECT_EQ(out, (std::vector<int16_t>{-32768, 0, 32512}));

    // More channels than two have no plain mapping.
    const Bytes quad = Wave({{"fmt ", Fmt(1, 4, 44100, 16)}, {"data", Samples16(8)}});
    const auto wav4 = WavFile::Parse(quad);
    ASSERT_TRUE(wav4);
    EXPECT_EQ(wav4->DecodedS16Count(2), 0u);
    out.assign(4, 0);
    EXPECT_FALSE(wav4->DecodeS16(quad, 2, out));
}

// A chunk whose size runs past the end is where the file stops, whatever the
// size says: no sound is read from beyond the bytes.
TEST(WavFileTest, SizesAreBoundByTheBytesPresent) {
    Bytes b = Wave({{"fmt ", Fmt(1, 1, 44100, 16)}});
    Chunk(b, "LIST", Bytes(4, 0), 0xFFFFFFF0);  // claims nearly 4 GB
    Chunk(b, "data", Samples16(10));
    EXPECT_FALSE(WavFile::Parse(b)) << "the sound hides inside the oversized chunk";

    Bytes cut = Wave({{"fmt ", Fmt(1, 1, 44100, 16)}, {"data", Samples16(10)}});
    cut.resize(cut.size() - 5);
    const auto wav = WavFile::Parse(cut);
    ASSERT_TRUE(wav);
    EXPECT_EQ(wav->dataOffset + wav->dataSize, cut.size());
    EXPECT_EQ(wav->frames(), 7);

    for (size_t n = 0; n < cut.size(); ++n) {
        const Bytes prefix(cut.begin(), cut.begin() + static_cast<std::ptrdiff_t>(n));
        if (const auto w = WavFile::Parse(prefix)) {
            EXPECT_LE(w->dataOffset + w->dataSize, n);
        }
    }
}
