/*
 * Drives audio sources through the engine's frame loop and checks their state, clock, channel use
 * and log output. The fixture writes two short tone files into a temporary folder and points the
 * resource root at it, so a source finds its clip by key as the game would. Tests run either on
 * the backend the audio system opens itself or on a fake mixer that records the calls it gets. The
 * fake has to be installed before a clip is loaded, because loading is when a clip gets its
 * decoded sample. Teardown puts the shared static state back for the next test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "support/TestSupport.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Frames of 1/64 s and clips of whole 1/64ths keep every clock exact.
constexpr double kFrame = 1.0 / 64.0;

void Frames(int n) {
    for (int i = 0; i < n; ++i)
        Engine::Frame(kFrame);
}

// Records what the engine asks of the mixer; can play a machine without a sound device.
class FakeMixer : public AudioBackend {
public:
    // Shared with the test, because the mixer itself is handed over to AudioSystem and the test
    // keeps only this log.
    struct Log {
        std::vector<std::string> calls;
        // A volume of -1 marks a channel that was never given one. Channel numbers index this
        // directly, so they must stay below 64.
        std::vector<float> volume = std::vector<float>(64, -1.f);
    };
    FakeMixer(std::shared_ptr<Log> log, bool opens) : m_log(std::move(log)), m_opens(opens) {}
    bool Open(std::string& error) override {
        error = "no device in this test";
        return m_opens;
    }
    // Gives an empty sample for whatever bytes come in, so nothing a test checks about sound
    // content can come from here.
    std::unique_ptr<Sample> Decode(std::span<const uint8_t>, std::string&) override {
        return std::make_unique<Sample>();
    }
    void EnsureChannels(int) override {}
    void Play(int ch, const Sample&, bool loop) override { Note("play", ch, loop ? " loop" : ""); }
    void Stop(int ch) override { Note("stop", ch); }
    void Pause(int ch) override { Note("pause", ch); }
    void Resume(int ch) override { Note("resume", ch); }
    // Kept per channel and left out of the call list, so volume updates do not disturb the exact
    // comparisons of calls.
    void SetVolume(int ch, float v) override { m_log->volume[ch] = v; }

private:
    // Entries read like "play 1 loop" or "pause 0"; the tests compare them word for word.
    void Note(const char* what, int ch, const char* extra = "") {
        m_log->calls.push_back(std::string(what) + " " + std::to_string(ch) + extra);
    }
    std::shared_ptr<Log> m_log;
    bool m_opens;
};

class AudioTest : public ::testing::Test {
protected:
    // The old root must be read before SetRoot replaces it, or TearDown would have nothing to
    // restore.
    void SetUp() override {
        Engine::Reset();
        m_oldRoot = Resources::Root();
        fs::create_directories(m_dir / "Sound");
        testsupport::WriteToneWav(m_dir / "Sound" / "Beep.wav", 0.25, 8000.0);
        testsupport::WriteToneWav(m_dir / "Sound" / "Tune.wav", 1.0, 8000.0);
        Resources::SetRoot(m_dir.path());
    }
    void TearDown() override {
        Engine::Reset();
        AudioListener::SetVolume(1.f);
        AudioListener::SetPause(false);
        AudioSystem::SetBackend(nullptr);  // the next test opens the real mixer again
        Resources::SetRoot(m_oldRoot);
    }

    // The key carries no extension: "Beep" becomes "[Sound]/Beep" and finds Beep.wav. A name that
    // does not load leaves the source with a null clip, which one test relies on. The game object
    // holds the component, so the caller must not delete it.
    static AudioSource* Source(const char* clip, bool loop = false) {
        auto* source = GameObject::Create("Sound_FX_1")->AddComponent<AudioSource>();
        source->SetClip(AudioClip::Load(std::string("[Sound]/") + clip));
        source->SetLoop(loop);
        return source;
    }

    // With `opens` false the mixer refuses to open, which stands for a machine without a sound
    // device.
    std::shared_ptr<FakeMixer::Log> UseFakeMixer(bool opens) {
        auto log = std::make_shared<FakeMixer::Log>();
        AudioSystem::SetBackend(std::make_unique<FakeMixer>(log, opens));
        return log;
    }

    testsupport::TempDir m_dir;
    fs::path m_oldRoot;
};

TEST_F(AudioTest, PlayPauseStopOnTheHeadlessMixer) {
    AudioSource* s = Source("Beep");
    ASSERT_TRUE(s->clip());
    EXPECT_EQ(s->clip()->name(), "Beep");
    EXPECT_FLOAT_EQ(s->clip()->length(), 0.25f);
    ASSERT_NE(AudioSystem::backend(), nullptr) << "the dummy driver should open wherever SDL is";
    EXPECT_NE(s->clip()->sample(), nullptr);

    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    Frames(4);
    EXPECT_FLOAT_EQ(s->time(), 4 * kFrame);

    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    Frames(4);
    EXPECT_FLOAT_EQ(s->time(), 4 * kFrame);  // held
    s->UnPause();
    Frames(2);
    EXPECT_TRUE(s->isPlaying());
    // Four frames before the pause and two after it; the four in between do not count.
    EXPECT_FLOAT_EQ(s->time(), 6 * kFrame);

    s->Play();  // again while playing: from the beginning
    EXPECT_EQ(s->time(), 0.f);
    Frames(1);
    EXPECT_FLOAT_EQ(s->time(), kFrame);

    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FALSE(s->isPaused());
    EXPECT_EQ(s->time(), 0.f);
    EXPECT_EQ(AudioSystem::channelsInUse(), 0);
}

TEST_F(AudioTest, AOneShotEndsByItselfAndALoopWraps) {
    AudioSource* once = Source("Beep");
    AudioSource* looped = Source("Beep", true);
    once->Play();
    looped->Play();
    EXPECT_EQ(AudioSystem::channelsInUse(), 2);
    Frames(15);  // 15/64 s of a 16/64 s clip
    EXPECT_TRUE(once->isPlaying());
    Frames(1);
    // The 16th frame brings the clock to 16/64 s, the clip's whole length: the one-shot ends and
    // frees its channel, while the loop wraps to exactly 0.
    EXPECT_FALSE(once->isPlaying());
    EXPECT_EQ(once->time(), 0.f);
    EXPECT_TRUE(looped->isPlaying());
    EXPECT_EQ(looped->time(), 0.f);
    Frames(4);
    EXPECT_FLOAT_EQ(looped->time(), 4 * kFrame);
    EXPECT_EQ(AudioSystem::channelsInUse(), 1);

    // Loop off: this pass is the last.
    looped->SetLoop(false);
    // The loop stood at 4/64 s, so 11 frames bring it to 15/64 and the 12th ends it.
    Frames(11);
    EXPECT_TRUE(looped->isPlaying());
    Frames(1);
    EXPECT_FALSE(looped->isPlaying());
    EXPECT_EQ(AudioSystem::channelsInUse(), 0);
}

TEST_F(AudioTest, SoundKeepsRealTimeWhenTheGameIsSlowedOrStopped) {
    AudioSource* s = Source("Tune");
    s->Play();
    Time::SetTimeScale(0.f);
    Frames(8);
    EXPECT_FLOAT_EQ(s->time(), 8 * kFrame);
    Time::SetTimeScale(1.f);
}

TEST_F(AudioTest, VolumeMuteAndTheMasterVolumeReachTheChannel) {
    auto mixer = UseFakeMixer(true);
    AudioSource* s = Source("Tune");
    s->SetVolume(0.5f);
    s->Play();
    EXPECT_EQ(mixer->calls, std::vector<std::string>{"play 0"});
    EXPECT_FLOAT_EQ(mixer->volume[0], 0.5f);

    AudioListener::SetVolume(0.5f);
    // 0.5 of the source times 0.5 of the listener. No frame runs in between: the change reaches a
    // playing channel at once.
    EXPECT_FLOAT_EQ(mixer->volume[0], 0.25f);
    s->SetMute(true);
    EXPECT_EQ(mixer->volume[0], 0.f);
    Frames(3);
    EXPECT_TRUE(s->isPlaying());  // muted is still playing, and its clock runs
    EXPECT_FLOAT_EQ(s->time(), 3 * kFrame);
    s->SetMute(false);
    EXPECT_FLOAT_EQ(mixer->volume[0], 0.25f);

    // Clamped to 1 before the listener's 0.5 is applied, so the channel gets 0.5 and not 1.
    s->SetVolume(2.f);
    EXPECT_EQ(s->volume(), 1.f);
    EXPECT_FLOAT_EQ(mixer->volume[0], 0.5f);
    s->SetVolume(-1.f);
    EXPECT_EQ(s->volume(), 0.f);
}

TEST_F(AudioTest, TheListenersPauseHoldsEverySourceAndLeavesOwnPausesAlone) {
    auto mixer = UseFakeMixer(true);
    AudioSource* a = Source("Tune");
    AudioSource* b = Source("Tune", true);
    a->Play();
    b->Play();
    b->Pause();
    // Drops the calls made while setting up, so the later comparison sees only what the listener's
    // pause caused.
    mixer->calls.clear();

    AudioListener::SetPause(true);
    Frames(5);
    // Unlike a source's own pause, the listener's leaves isPlaying true; only the clock stands
    // still.
    EXPECT_TRUE(a->isPlaying());
    EXPECT_EQ(a->time(), 0.f);
    AudioListener::SetPause(false);
    Frames(1);
    EXPECT_FLOAT_EQ(a->time(), kFrame);
    EXPECT_TRUE(b->isPaused());
    // Channel 1 is missing because its source was already paused: the listener neither pauses it
    // again nor wakes it.
    EXPECT_EQ(mixer->calls, (std::vector<std::string>{"pause 0", "resume 0"}));

    // A sound started during the pause waits for it too.
    AudioListener::SetPause(true);
    mixer->calls.clear();
    b->Play();
    EXPECT_EQ(mixer->calls, (std::vector<std::string>{"play 1 loop", "pause 1"}));
}

TEST_F(AudioTest, WithoutASoundDeviceSourcesKeepTheirStatesAndItIsLoggedOnce) {
    testsupport::LogCapture log;
    auto mixer = UseFakeMixer(false);
    AudioSource* once = Source("Beep");
    AudioSource* looped = Source("Tune", true);
    ASSERT_TRUE(once->clip());
    EXPECT_EQ(once->clip()->sample(), nullptr);
    // The length is known although nothing was decoded, and this lets a silent source still end on
    // time.
    EXPECT_FLOAT_EQ(once->clip()->length(), 0.25f);

    once->Play();
    looped->Play();
    looped->Pause();
    Frames(8);
    EXPECT_TRUE(once->isPlaying());
    EXPECT_FLOAT_EQ(once->time(), 8 * kFrame);
    EXPECT_TRUE(looped->isPaused());
    // 16 frames in all, the full 0.25 s, so the one-shot ends by its clock alone.
    Frames(8);
    EXPECT_FALSE(once->isPlaying());
    once->Play();
    EXPECT_TRUE(once->isPlaying());

    EXPECT_TRUE(mixer->calls.empty());
    EXPECT_EQ(log.Count("no sound device"), 1);
}

TEST_F(AudioTest, MissingOrDamagedClipsLoadAsNothing) {
    testsupport::LogCapture log;
    EXPECT_EQ(AudioClip::Load("[Sound]/Nope"), nullptr);
    EXPECT_TRUE(log.Contains("[Sound]/Nope"));

    // The RIFF and WAVE marks are in place but no usable chunk follows. The temporary stream
    // closes at the end of this statement, so the file is complete before it is loaded.
    std::ofstream(m_dir / "Sound" / "Broken.wav") << "RIFF....WAVEjunk";
    EXPECT_EQ(AudioClip::Load("[Sound]/Broken"), nullptr);
    EXPECT_TRUE(log.Contains("Broken"));

    // A source without a clip plays nothing.
    AudioSource* s = Source("Nope");
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(AudioSystem::channelsInUse(), 0);
}

// Found by the sound fuzzer: an Ogg stream whose last page claims more
// samples than a signed count holds loaded as a clip of negative length.
TEST_F(AudioTest, AnOggWhoseSampleCountDoesNotFitIsDamaged) {
    // Builds a minimal Ogg page around one packet: the granule position goes in little-endian at
    // bytes 6 to 13, and the fields up to byte 26 stay zero, the checksum included. The segment
    // table has a single entry, so a packet must be shorter than 255 bytes.
    auto page = [](uint64_t granule, const std::vector<uint8_t>& packet) {
        std::vector<uint8_t> b = {'O', 'g', 'g', 'S', 0, 2};
        for (int i = 0; i < 8; ++i)
            b.push_back(static_cast<uint8_t>(granule >> (8 * i)));
        b.resize(26, 0);
        b.push_back(1);
        b.push_back(static_cast<uint8_t>(packet.size()));
        b.insert(b.end(), packet.begin(), packet.end());
        return b;
    };
    // A Vorbis identification header for two channels at 44100 Hz (0xac44, low byte first), filled
    // with zeros to its 30 bytes.
    std::vector<uint8_t> id = {1, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, 2, 0x44, 0xac, 0, 0};
    id.resize(30, 0);
    // Read as signed, these are the lowest 64-bit value and -2. The value -1 is passed over
    // because Ogg uses it for a page on which no packet ends.
    for (uint64_t granule : {uint64_t{1} << 63, ~uint64_t{0} - 1}) {
        std::vector<uint8_t> bytes = page(0, id);
        const std::vector<uint8_t> last = page(granule, {0});
        bytes.insert(bytes.end(), last.begin(), last.end());
        testsupport::LogCapture log;
        EXPECT_EQ(AudioClip::FromMemory("Huge", bytes), nullptr) << granule;
        EXPECT_TRUE(log.Contains("Huge"));
    }
}

TEST_F(AudioTest, AnInactiveSourceDoesNotPlayAndDeactivatingStopsIt) {
    testsupport::LogCapture log;
    AudioSource* s = Source("Tune");
    s->Play();
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(AudioSystem::channelsInUse(), 0);
    // Play on an inactive object is refused with a logged message that names the clip.
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(log.Contains("cannot play \"Tune\""));

    // A different clip stops the sound; a destroyed source gives its channel back.
    s->gameObject()->SetActive(true);
    s->Play();
    s->SetClip(AudioClip::Load("[Sound]/Beep"));
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    Object::Destroy(s->gameObject());
    Frames(1);
    EXPECT_EQ(AudioSystem::channelsInUse(), 0);
}

TEST_F(AudioTest, TheGamesOggMusicLoadsAndPlays) {
    const char* assets = std::getenv("SKYHOP_ASSETS");
    fs::path ogg;
    // Directory order is unspecified and the last match wins, so the checks below have to hold for
    // whichever file is picked.
    if (assets && fs::is_directory(fs::path(assets) / "Sound"))
        for (auto& e : fs::directory_iterator(fs::path(assets) / "Sound"))
            if (e.path().extension() == ".ogg")
                ogg = e.path();
    if (ogg.empty())
        GTEST_SKIP() << "no built .ogg sound under SKYHOP_ASSETS";
    // The resource root is the temporary folder, so the file must be there to be found by key.
    fs::copy_file(ogg, m_dir / "Sound" / ogg.filename());

    AudioSource* s = Source(ogg.stem().string().c_str(), true);
    ASSERT_TRUE(s->clip());
    EXPECT_EQ(s->clip()->name(), ogg.stem().string());
    EXPECT_GT(s->clip()->length(), 0.5f);
    EXPECT_NE(s->clip()->sample(), nullptr) << "the mixer should decode Ogg Vorbis";
    s->Play();
    // Four frames are 1/16 s, well inside a clip longer than half a second.
    Frames(4);
    EXPECT_TRUE(s->isPlaying());
}

}  // namespace
