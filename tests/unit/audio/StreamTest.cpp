#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/audio/OggStream.h"
#include "support/TestSupport.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

std::shared_ptr<const std::vector<uint8_t>> ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return nullptr;
    return std::make_shared<const std::vector<uint8_t>>(std::istreambuf_iterator<char>(in),
                                                        std::istreambuf_iterator<char>());
}

// The sea: the shortest of the game's looping Ogg clips.
std::shared_ptr<const std::vector<uint8_t>> BuiltOgg(const char* name) {
    const char* assets = testsupport::BuiltAssets();
    if (!assets)
        return nullptr;
    return ReadBytes(fs::path(assets) / "Sound" / (std::string(name) + ".ogg"));
}

// A second and a half of the sea, 66151 samples at 44.1 kHz (no whole number
// at 48 kHz), as the desktop keeps it (Vorbis) and as the browser gets it
// (Opus at the site's settings for the sea).
std::shared_ptr<const std::vector<uint8_t>> SeaCut(const char* name) {
    const char* data = std::getenv("SKYHOP_TEST_DATA");
    return data ? ReadBytes(fs::path(data) / "sound" / name) : nullptr;
}

std::vector<int16_t> ReadAll(OggStream& s, bool loop, int frames, int chunk) {
    std::vector<int16_t> out;
    std::vector<int16_t> buffer(static_cast<size_t>(chunk) * s.channels());
    while (static_cast<int>(out.size()) < frames * s.channels()) {
        const int got = s.Read(buffer.data(), chunk, loop);
        if (got == 0)
            break;
        if (loop) {
            EXPECT_EQ(got, chunk) << "a loop always fills what is asked";
        }
        out.insert(out.end(), buffer.begin(), buffer.begin() + static_cast<ptrdiff_t>(got) * s.channels());
    }
    return out;
}

}  // namespace

TEST(OggStreamTest, ALoopGoesOnFromTheFirstSampleWithoutAGap) {
    const struct {
        const char* what;
        std::shared_ptr<const std::vector<uint8_t>> bytes;
    } cases[] = {
        {"the built sea (Vorbis)", BuiltOgg("Main_Wave")},
        {"the cut sea as Vorbis", SeaCut("sea_vorbis.ogg")},
        {"the cut sea as Opus", SeaCut("sea_opus.ogg")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.bytes) {
            ADD_FAILURE() << "missing (SKYHOP_ASSETS or SKYHOP_TEST_DATA unset?)";
            continue;
        }
        std::string error;
        auto once = OggStream::Open(c.bytes, error);
        ASSERT_TRUE(once) << error;
        const auto clip = AudioClip::FromMemory("Main_Wave", *c.bytes);
        ASSERT_TRUE(clip);
        EXPECT_EQ(once->rate(), clip->frequency());

        // Played once: exactly the clip's samples (an Opus file's without the
        // encoder's delay), then nothing more.
        const std::vector<int16_t> whole = ReadAll(*once, false, 1 << 24, 1000);
        const int channels = once->channels();
        ASSERT_GT(channels, 0);
        const auto length = static_cast<int>(whole.size()) / channels;
        EXPECT_EQ(length, clip->samples());
        int16_t tail[64];
        EXPECT_EQ(once->Read(tail, 16, false), 0);

        // Looped, in reads that straddle the seam: the second pass is the first
        // again, sample for sample, right after the last one.
        auto looped = OggStream::Open(c.bytes, error);
        ASSERT_TRUE(looped);
        const std::vector<int16_t> twice = ReadAll(*looped, true, length * 2 + 5000, 777);
        ASSERT_GE(twice.size(), whole.size() * 2);
        for (size_t i = 0; i < whole.size(); ++i) {
            ASSERT_EQ(twice[i], whole[i]) << "first pass, sample " << i;
            ASSERT_EQ(twice[whole.size() + i], whole[i]) << "second pass, sample " << i;
        }

        // Rewound, it starts over.
        looped->Rewind();
        int16_t first[8];
        ASSERT_EQ(looped->Read(first, 4 / channels, false), 4 / channels);
        for (int i = 0; i < 4 / channels * channels; ++i)
            EXPECT_EQ(first[i], whole[i]);
    }
}

// The browser's Opus plays at 48 kHz what the desktop's Vorbis plays at
// 44.1 kHz: a looping track closes at the same moment, to within one sample at
// whichever rate the mixer puts out, and takes the same time as a clip.
TEST(OggStreamTest, AnOpusLoopLastsAsLongAsTheDesktopsVorbisToTheSample) {
    const auto vorbisBytes = SeaCut("sea_vorbis.ogg");
    const auto opusBytes = SeaCut("sea_opus.ogg");
    ASSERT_TRUE(vorbisBytes && opusBytes) << "no sea fixtures under SKYHOP_TEST_DATA";
    const auto vorbis = AudioClip::FromMemory("Main_Wave", *vorbisBytes);
    const auto opus = AudioClip::FromMemory("Main_Wave", *opusBytes);
    ASSERT_TRUE(vorbis && opus);
    EXPECT_EQ(vorbis->frequency(), 44100);
    EXPECT_EQ(opus->frequency(), 48000);
    EXPECT_EQ(opus->channels(), vorbis->channels());
    for (const double output : {44100.0, 48000.0}) {
        const double desktop = static_cast<double>(vorbis->samples()) * output / vorbis->frequency();
        const double web = static_cast<double>(opus->samples()) * output / opus->frequency();
        EXPECT_LE(std::abs(web - desktop), 1.0) << "at " << output << " Hz";
    }
    EXPECT_NEAR(opus->length(), vorbis->length(), 1.0 / 44100);

    // What the stream decodes per pass is the length the clip gives, so the
    // mixer's loop closes where the clip says it does.
    std::string error;
    auto stream = OggStream::Open(opusBytes, error);
    ASSERT_TRUE(stream) << error;
    EXPECT_EQ(stream->rate(), 48000);
    EXPECT_EQ(static_cast<int64_t>(ReadAll(*stream, false, 1 << 24, 4096).size()) / stream->channels(),
              opus->samples());
}

TEST(OggStreamTest, WhatIsNotOggVorbisOrOpusDoesNotOpen) {
    std::string error;
    EXPECT_FALSE(OggStream::Open(std::make_shared<const std::vector<uint8_t>>(), error));
    const std::vector<uint8_t> junk(4096, 0x4f);
    EXPECT_FALSE(OggStream::Open(std::make_shared<const std::vector<uint8_t>>(junk), error));
    EXPECT_FALSE(error.empty());
    // A file cut short still opens as far as its headers go and plays what is there.
    const auto bytes = BuiltOgg("Main_Wave");
    if (!bytes)
        return;
    auto cut =
        std::make_shared<const std::vector<uint8_t>>(bytes->begin(), bytes->begin() + bytes->size() / 2);
    auto s = OggStream::Open(cut, error);
    ASSERT_TRUE(s) << error;
    const std::vector<int16_t> all = ReadAll(*s, false, 1 << 24, 1000);
    EXPECT_GT(all.size(), 0u);
    // And looping it neither hangs nor runs dry.
    auto l = OggStream::Open(cut, error);
    ASSERT_TRUE(l);
    const std::vector<int16_t> more = ReadAll(*l, true, static_cast<int>(all.size()), 4096);
    EXPECT_GE(more.size(), all.size());
}

// The music on the real mixer (SDL's dummy driver): it plays from its
// compressed bytes, fades, pauses and restarts as a decoded clip does.
TEST(OggStreamTest, StreamedMusicPlaysFadesPausesAndRestartsOnTheMixer) {
    const auto bytes = BuiltOgg("BGM_Main");
    if (!bytes)
        GTEST_SKIP() << "no built BGM_Main.ogg under SKYHOP_ASSETS";
    Engine::Reset();
    ASSERT_NE(AudioSystem::backend(), nullptr);
    auto clip = AudioClip::FromMemory("BGM_Main", *bytes);
    ASSERT_TRUE(clip);
    ASSERT_NE(clip->sample(), nullptr);
    auto* s = GameObject::Create("Sound_BGM")->AddComponent<AudioSource>();
    s->SetClip(clip);
    s->SetLoop(true);
    s->Play();
    for (int i = 0; i <= 20; ++i) {  // a fade out over 20 frames
        s->SetVolume(1.f - i / 20.f);
        Engine::Frame(1.0 / 60.0);
    }
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->volume(), 0.f);
    s->Pause();
    Engine::Frame(1.0 / 60.0);
    s->UnPause();
    s->Play();  // again in place, from the beginning
    EXPECT_EQ(s->time(), 0.f);
    // A second voice on the same clip decodes on its own.
    auto* other = GameObject::Create("Sound_BGM_2")->AddComponent<AudioSource>();
    other->SetClip(clip);
    other->Play();
    Engine::Frame(1.0 / 60.0);
    EXPECT_EQ(AudioSystem::channelsInUse(), 2);
    s->Stop();
    other->Stop();
    EXPECT_EQ(AudioSystem::channelsInUse(), 0);
    Engine::Reset();
}
