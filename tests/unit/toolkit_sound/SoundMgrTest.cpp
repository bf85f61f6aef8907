/*
 * Checks how SoundMgr hands sounds to a growing set of channels: starting, restarting, fading,
 * pausing, muting, and loops whose file comes late. The fixture writes a small resource folder
 * with a sound table and generated tones, points the engine at it and at a headless device, then
 * steps frames by hand so that clip ends and fades fall on known frames. A test gets the manager
 * through Mgr(), acts on it, and finds the channel in use through Holding(). Two derived fixtures
 * supply other table rows, and the last test runs on the built resources without the fixture.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ResourcePacks.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/platform/headless/HeadlessDevice.h"
#include "game/base/ED.h"
#include "game/profile/Account.h"
#include "game/tables/TableMgr.h"
#include "game/toolkit/SoundMgr.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;
using ED_Sound = ED::SoundType;

namespace {

// Frames of 1/64 s and clips of whole 1/64ths keep the sound clocks exact.
constexpr double kFrame = 1.0 / 64.0;

// At normal time scale Frames(64) is one second of game time, so a clip or fade of s seconds spans
// 64 * s frames; the counts in the tests are worked out from that.
void Frames(int n) {
    for (int i = 0; i < n; ++i)
        engine::Engine::Frame(kFrame);
}

struct Row {
    // `file` names the wav and, once loaded, the clip; `keyword` picks the sound type the clip is
    // filed under. They agree in kGameRows, which finding a playing sound by type depends on;
    // SoundTableRowsTest makes them differ on purpose.
    std::string file, keyword;
    double seconds;  // 0: no file is written for the row
};

// The game's own rows for the sounds the tests use, with short clips.
const std::vector<Row> kGameRows = {
    {"ButtonClick", "ButtonClick", 0.125},     {"Jump_Finish", "Jump_Finish", 0.25},
    {"Damage_Box", "Damage_Box", 0.5},         {"Game_Start", "Game_Start", 0.5},
    {"InGame_GetCoin", "InGame_GetCoin", 0.5}, {"InGame_BestScore", "InGame_BestScore", 0.5},
    {"Main_Wave", "Main_Wave", 1.0},           {"BGM_Main", "BGM_Main", 2.0},
};

// Replaces the global resource root and device for one test and puts both back afterwards. A
// derived fixture overrides SetUp and calls Prepare with its own rows instead of calling this
// SetUp, so the folder and table are written just once.
class SoundMgrTest : public ::testing::Test {
protected:
    void SetUp() override { Prepare(kGameRows); }

    // A resource folder holding only the sound table and the rows' clips.
    void Prepare(const std::vector<Row>& rows) {
        engine::Engine::Reset();
        m_oldRoot = engine::Resources::Root();
        fs::create_directories(m_dir / "Sound");
        fs::create_directories(m_dir / "Data");
        std::ofstream table(m_dir / "Data" / "SoundTable.csv");
        table << "m_UniqueIndex,m_FileName,m_KeyWord,m_Type\n";
        int index = 1;
        for (const Row& r : rows) {
            // A row goes into the table even when its length is 0 and no wav is written, which is
            // how a test gets a sound that is listed but has no file.
            table << index++ << ',' << r.file << ',' << r.keyword << ",0\n";
            if (r.seconds > 0)
                testsupport::WriteToneWav(m_dir / "Sound" / (r.file + ".wav"), r.seconds);
        }
        // Closing flushes the rows to disk; left open, the table could still be partly in the
        // stream's buffer when TableMgr reads it below.
        table.close();
        engine::Resources::SetRoot(m_dir.path());
        // Get() is called only when a device is set; otherwise nullptr is remembered, and TearDown
        // hands that back to Set.
        m_previousDevice = engine::Device::IsSet() ? &engine::Device::Get() : nullptr;
        engine::Device::Set(&m_device);
        // Comes after the root is switched, so that the table read is the one just written and not
        // the one in the previous folder.
        TableMgr::Instance()->setUp();
        // One frame runs before the test body so that a fade started before the test's own first
        // frame already has a delta of 1/64 s for its immediate first step.
        Frames(1);
    }
    void TearDown() override {
        engine::Engine::Reset();
        engine::AudioListener::SetVolume(1.f);
        engine::Resources::SetRoot(m_oldRoot);
        // The device is a member of this fixture, so the global pointer has to leave it before the
        // fixture is destroyed.
        engine::Device::Set(m_previousDevice);
    }

    // Call this before Holding(), which goes to the instance directly and does not set it up.
    // Calling it again is harmless to the channels, as the first test checks.
    static SoundMgr* Mgr() {
        SoundMgr* mgr = SoundMgr::Instance();
        mgr->setUp();
        return mgr;
    }
    // The channels holding the type's clip.
    static std::vector<engine::AudioSource*> Holding(ED_Sound type) {
        std::vector<engine::AudioSource*> out;
        auto clip = SoundMgr::Instance()->Clip(type);
        // Channels are matched by clip pointer, not by name or type. The test for a null clip
        // matters: a free channel holds no clip either, so a type without a clip would otherwise
        // match every free channel.
        for (engine::AudioSource* ch : SoundMgr::Instance()->Channels())
            if (clip && ch->clip() == clip)
                out.push_back(ch);
        return out;
    }

    testsupport::TempDir m_dir;
    testsupport::TempDir m_dataDir;
    // Must stay declared after m_dataDir: members are built in declaration order, and this
    // initialiser already needs the folder's path.
    engine::HeadlessDevice m_device{m_dataDir.path()};
    fs::path m_oldRoot;
    engine::DeviceServices* m_previousDevice = nullptr;
};

TEST_F(SoundMgrTest, SetUpMakesFiveNamedChannelsUnderTheManagerOnce) {
    SoundMgr* mgr = Mgr();
    // Mgr() has already set the manager up once; these two further calls, one through a fresh
    // Instance(), must not add to the five channels.
    mgr->setUp();
    SoundMgr::Instance()->setUp();
    const auto channels = mgr->Channels();
    ASSERT_EQ(channels.size(), 5u);
    for (size_t i = 0; i < channels.size(); ++i) {
        EXPECT_EQ(channels[i]->gameObject()->name(), "Sound_FX_" + std::to_string(i + 1));
        EXPECT_EQ(channels[i]->transform()->parent(), mgr->transform());
    }
    EXPECT_NE(mgr->GetComponent<engine::AudioListener>(), nullptr);
    EXPECT_NE(mgr->Clip(ED_Sound::BGM_Main), nullptr);
    EXPECT_EQ(mgr->Clip(ED_Sound::BGM_Play), nullptr) << "not in this table";
}

TEST_F(SoundMgrTest, PlayingATypeAgainRestartsItsChannelWithItsFirstSettings) {
    SoundMgr* mgr = Mgr();
    mgr->setPlay_FX(ED_Sound::ButtonClick);
    // Four frames are 1/16 s, half of the click's 1/8 s: far enough for time() to be above 0, yet
    // short enough that the channel is still held when the click is played again.
    Frames(4);
    auto held = Holding(ED_Sound::ButtonClick);
    ASSERT_EQ(held.size(), 1u);
    EXPECT_GT(held[0]->time(), 0.f);
    mgr->setPlay_FX(ED_Sound::ButtonClick);
    EXPECT_EQ(Holding(ED_Sound::ButtonClick), held) << "no second channel for the same sound";
    EXPECT_FLOAT_EQ(held[0]->time(), 0.f);
    EXPECT_TRUE(held[0]->isPlaying());

    // A restart keeps the loop flag and volume it was started with.
    mgr->setPlay_FX(ED_Sound::Main_Wave, 0.5f, true);
    Frames(3);
    mgr->setPlay_FX(ED_Sound::Main_Wave, 1.f, false);
    auto wave = Holding(ED_Sound::Main_Wave);
    ASSERT_EQ(wave.size(), 1u);
    EXPECT_TRUE(wave[0]->loop());
    EXPECT_FLOAT_EQ(wave[0]->volume(), 0.5f);
    Frames(128);  // two seconds of a one-second clip
    EXPECT_TRUE(mgr->IsPlay_FX(ED_Sound::Main_Wave));
}

TEST_F(SoundMgrTest, AFinishedSoundFreesItsChannelForTheNextSound) {
    SoundMgr* mgr = Mgr();
    mgr->setPlay_FX(ED_Sound::ButtonClick);
    engine::AudioSource* first = Holding(ED_Sound::ButtonClick).at(0);
    EXPECT_EQ(first, mgr->Channels()[0]);
    mgr->setPlay_FX(ED_Sound::Jump_Finish);
    EXPECT_EQ(Holding(ED_Sound::Jump_Finish).at(0), mgr->Channels()[1]) << "the first channel is busy";
    // Twelve frames are 0.1875 s, past the click's 0.125 s but short of Jump_Finish's 0.25 s. Only
    // the first channel is free by then, so Damage_Box has to land on it.
    Frames(12);  // the click (1/8 s) is over and released
    EXPECT_FALSE(mgr->IsPlay_FX(ED_Sound::ButtonClick));
    EXPECT_EQ(first->clip(), nullptr);
    mgr->setPlay_FX(ED_Sound::Damage_Box);
    EXPECT_EQ(Holding(ED_Sound::Damage_Box).at(0), first);
}

TEST_F(SoundMgrTest, StopWithoutFadeIsImmediateAndTakesOnlyTheFirstMatch) {
    SoundMgr* mgr = Mgr();
    mgr->setPlay_FX(ED_Sound::BGM_Main, 1.f, true);
    // A second sound on another channel shows that a stop touches the matching channel alone.
    mgr->setPlay_FX(ED_Sound::Game_Start);
    engine::AudioSource* music = Holding(ED_Sound::BGM_Main).at(0);
    mgr->setStop_FX(ED_Sound::BGM_Main);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(music->clip(), nullptr);
    EXPECT_FALSE(mgr->IsPlay_FX(ED_Sound::BGM_Main));
    EXPECT_TRUE(mgr->IsPlay_FX(ED_Sound::Game_Start));
    mgr->setStop_FX(ED_Sound::Jump_Fever);  // nothing plays it: nothing happens
    EXPECT_TRUE(mgr->IsPlay_FX(ED_Sound::Game_Start));
}

TEST_F(SoundMgrTest, AFadeLowersTheVolumeLinearlyOverItsGameTimeThenStops) {
    SoundMgr* mgr = Mgr();
    // A master volume below 1 shows that the fade scales down from the channel's own volume and
    // not from full volume.
    mgr->VolumeFX(0.8f);
    mgr->setPlay_FX(ED_Sound::BGM_Main, 1.f, true);
    Frames(2);
    engine::AudioSource* music = Holding(ED_Sound::BGM_Main).at(0);
    ASSERT_FLOAT_EQ(music->volume(), 0.8f);

    // After k steps of 1/64 s the volume is 0.8 * (1 - k/64). The call itself is step 1, giving
    // 0.7875; 31 frames later k is 32, giving 0.4; after 32 more k is 64, giving 0. The channel is
    // stopped and emptied one frame after that.
    mgr->setStop_FX(ED_Sound::BGM_Main, 1.f);
    // The first step runs at once, with this frame's delta.
    EXPECT_NEAR(music->volume(), 0.8f * (1.f - 1.f / 64.f), 1e-5f);
    Frames(31);  // 32/64 of the way
    EXPECT_NEAR(music->volume(), 0.4f, 1e-4f);
    EXPECT_TRUE(mgr->IsPlay_FX(ED_Sound::BGM_Main));
    Frames(32);  // t reaches 1: silent, still on its channel until the next step
    EXPECT_NEAR(music->volume(), 0.f, 1e-5f);
    EXPECT_TRUE(music->isPlaying());
    Frames(1);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(music->clip(), nullptr);
}

TEST_F(SoundMgrTest, AFadeFollowsTheGameClock) {
    SoundMgr* mgr = Mgr();
    mgr->setPlay_FX(ED_Sound::BGM_Main, 1.f, true);
    engine::AudioSource* music = Holding(ED_Sound::BGM_Main).at(0);
    engine::Time::SetTimeScale(0.5f);
    Frames(1);  // the fade's first step takes this frame's (scaled) delta
    mgr->setStop_FX(ED_Sound::BGM_Main, 1.f);
    // At half scale a step is 1/128 s. The call's own step and these 63 frames make 64 steps, or
    // 0.5 s of a 1 s fade, hence volume 0.5. Had the scale changed without a frame before the
    // call, the first step would be 1/64 s and the result about 0.492, outside the tolerance.
    Frames(63);  // 64 frames of real time are half a second of game time
    engine::Time::SetTimeScale(1.f);
    EXPECT_NEAR(music->volume(), 0.5f, 1e-4f);
}

TEST_F(SoundMgrTest, MusicRestartedDuringItsFadeKeepsFadingOutOnTheSameChannel) {
    SoundMgr* mgr = Mgr();
    mgr->setPlay_FX(ED_Sound::BGM_Main, 1.f, true);
    engine::AudioSource* music = Holding(ED_Sound::BGM_Main).at(0);
    // A fade of 0.5 s takes 32 steps to reach silence and one more to stop. The call, the 16
    // frames before the restart and the 18 after it make 35 steps, so the music is gone by the end
    // only if the restart left the fade running.
    mgr->setStop_FX(ED_Sound::BGM_Main, 0.5f);
    Frames(16);
    mgr->setPlay_FX(ED_Sound::BGM_Main, 1.f, true);
    EXPECT_EQ(Holding(ED_Sound::BGM_Main), std::vector<engine::AudioSource*>{music});
    EXPECT_FLOAT_EQ(music->time(), 0.f);
    EXPECT_TRUE(music->isPlaying());
    Frames(18);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(music->clip(), nullptr);
}

TEST_F(SoundMgrTest, AFadeLeavesAloneASoundThatTookItsChannelAfterAHardStop) {
    SoundMgr* mgr = Mgr();
    mgr->setPlay_FX(ED_Sound::BGM_Main, 1.f, true);
    engine::AudioSource* music = Holding(ED_Sound::BGM_Main).at(0);
    mgr->setStop_FX(ED_Sound::BGM_Main, 0.5f);
    Frames(4);
    mgr->setStop_FX(ED_Sound::BGM_Main);  // the player leaves at once
    mgr->setPlay_FX(ED_Sound::Main_Wave, 0.5f, true);
    // Asserted because the rest proves something only if the new sound sits on the very channel
    // the old fade was working on.
    ASSERT_EQ(Holding(ED_Sound::Main_Wave).at(0), music);
    // Sixty-four frames are 1 s, twice the length of the fade, so a fade still acting on the
    // channel would have silenced and stopped the wave by now.
    Frames(64);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FLOAT_EQ(music->volume(), 0.5f);
}

TEST_F(SoundMgrTest, APausedSoundIsNoLongerPlayingAndIsReleasedAFrameLater) {
    SoundMgr* mgr = Mgr();
    // With nothing playing the type, Pause_FX reports false; further down it returns false again
    // for a channel that is already paused.
    EXPECT_FALSE(mgr->Pause_FX(ED_Sound::BGM_Main));
    mgr->setPlay_FX(ED_Sound::BGM_Main, 1.f, true);
    mgr->setPlay_FX(ED_Sound::Main_Wave, 0.5f, true);
    Frames(8);
    engine::AudioSource* music = Holding(ED_Sound::BGM_Main).at(0);

    EXPECT_TRUE(mgr->Pause_FX(ED_Sound::BGM_Main));
    EXPECT_FALSE(mgr->IsPlay_FX(ED_Sound::BGM_Main));
    EXPECT_TRUE(mgr->IsPlay_FX(ED_Sound::Main_Wave));
    EXPECT_NE(music->clip(), nullptr) << "released at the next frame, not at once";
    EXPECT_FALSE(mgr->Pause_FX(ED_Sound::BGM_Main)) << "only playing channels pause";
    Frames(1);
    EXPECT_EQ(music->clip(), nullptr);
    EXPECT_TRUE(Holding(ED_Sound::BGM_Main).empty());

    // Nothing resumes it: playing it again starts from the beginning on a free channel.
    mgr->setPlay_FX(ED_Sound::BGM_Main, 1.f, true);
    auto again = Holding(ED_Sound::BGM_Main);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_FLOAT_EQ(again[0]->time(), 0.f);
}

TEST_F(SoundMgrTest, ASixthSoundAtOnceMakesASixthChannel) {
    SoundMgr* mgr = Mgr();
    const ED_Sound five[] = {ED_Sound::BGM_Main, ED_Sound::Main_Wave, ED_Sound::Damage_Box,
                             ED_Sound::Game_Start, ED_Sound::InGame_GetCoin};
    // No frame runs between these calls, so no sound can end and free a channel before the sixth
    // is asked for.
    for (ED_Sound s : five)
        mgr->setPlay_FX(s);
    ASSERT_EQ(mgr->Channels().size(), 5u);
    mgr->setPlay_FX(ED_Sound::InGame_BestScore);
    const auto channels = mgr->Channels();
    ASSERT_EQ(channels.size(), 6u);
    EXPECT_EQ(channels[5]->gameObject()->name(), "Sound_FX_6");
    EXPECT_EQ(Holding(ED_Sound::InGame_BestScore).at(0), channels[5]);
    for (ED_Sound s : five)
        EXPECT_TRUE(mgr->IsPlay_FX(s));

    // Once they are over, the channels are reused and no seventh is made.
    Frames(140);
    for (ED_Sound s : five)
        mgr->setPlay_FX(s);
    mgr->setPlay_FX(ED_Sound::InGame_BestScore);
    mgr->setPlay_FX(ED_Sound::ButtonClick);
    EXPECT_EQ(mgr->Channels().size(), 7u) << "seven at once need seven";
    // 140 frames are 2.1875 s, longer than the longest clip here, BGM_Main with 2 s, so all seven
    // channels are free and one more click must not add an eighth.
    Frames(140);
    mgr->setPlay_FX(ED_Sound::ButtonClick);
    EXPECT_EQ(mgr->Channels().size(), 7u);
}

TEST_F(SoundMgrTest, ATypeWithoutAClipPlaysNothing) {
    SoundMgr* mgr = Mgr();
    mgr->setPlay_FX(ED_Sound::Jump_Fever);
    for (engine::AudioSource* ch : mgr->Channels())
        EXPECT_FALSE(ch->isPlaying());
    EXPECT_FALSE(mgr->IsPlay_FX(ED_Sound::Jump_Fever));
}

TEST_F(SoundMgrTest, MasterVolumeResetsEveryChannelAndScalesNewSounds) {
    SoundMgr* mgr = Mgr();
    mgr->VolumeFX(0.6f);
    EXPECT_FLOAT_EQ(mgr->VolumeFX(), 0.6f);
    mgr->setPlay_FX(ED_Sound::Main_Wave, 0.5f, true);
    engine::AudioSource* wave = Holding(ED_Sound::Main_Wave).at(0);
    // The channel gets the sound's own factor times the master volume, 0.5 * 0.6 = 0.3. Changing
    // the master below writes 0.8 straight to the channel, not 0.5 * 0.8 = 0.4.
    EXPECT_FLOAT_EQ(wave->volume(), 0.3f);
    mgr->VolumeFX(0.8f);
    EXPECT_FLOAT_EQ(wave->volume(), 0.8f) << "the per-sound factor is not kept";
    for (engine::AudioSource* ch : mgr->Channels())
        EXPECT_FLOAT_EQ(ch->volume(), 0.8f);
}

TEST_F(SoundMgrTest, MuteReachesHeldChannelsAndNewSoundsTakeTheAccountsFlag) {
    SoundMgr* mgr = Mgr();
    mgr->setPlay_FX(ED_Sound::BGM_Main, 1.f, true);
    engine::AudioSource* music = Holding(ED_Sound::BGM_Main).at(0);
    mgr->setMute(true);
    EXPECT_TRUE(music->mute());
    EXPECT_TRUE(music->isPlaying()) << "muted sounds go on";
    // The music took the first channel, so the second one holds no clip when setMute runs.
    EXPECT_FALSE(mgr->Channels()[1]->mute()) << "an empty channel is left as it is";

    // A new sound takes the account's flag, not the last setMute.
    mgr->setPlay_FX(ED_Sound::Game_Start);
    EXPECT_FALSE(Holding(ED_Sound::Game_Start).at(0)->mute());
    Account::Instance()->m_nIsMute = 1;
    mgr->setPlay_FX(ED_Sound::Damage_Box);
    EXPECT_TRUE(Holding(ED_Sound::Damage_Box).at(0)->mute());
    Account::Instance()->m_nIsMute = 0;
}

TEST_F(SoundMgrTest, AClipPlayedDirectlyTakesAFreeChannelAndNeverLoops) {
    SoundMgr* mgr = Mgr();
    mgr->VolumeFX(0.5f);
    auto clip = mgr->Clip(ED_Sound::Jump_Finish);
    mgr->setPlay_FX(clip, 1.f);
    // Unlike playing by type, which restarts the channel already holding the sound, the overload
    // taking a clip starts a second copy beside the first.
    mgr->setPlay_FX(clip, 1.f);
    auto held = Holding(ED_Sound::Jump_Finish);
    ASSERT_EQ(held.size(), 2u) << "a direct clip may overlap itself";
    EXPECT_FALSE(held[0]->loop());
    EXPECT_FLOAT_EQ(held[1]->volume(), 0.5f);
}

TEST_F(SoundMgrTest, TheManagerKeepsItsChannelsAcrossSceneLoads) {
    SoundMgr* mgr = Mgr();
    EXPECT_EQ(SoundMgr::Instance(), mgr);
    EXPECT_EQ(mgr->gameObject()->scene(), engine::World::Get().persistentScene());
    EXPECT_EQ(mgr->Channels()[0]->gameObject()->scene(), engine::World::Get().persistentScene());
}

// Rows where file name and keyword disagree, repeat or lead nowhere, to pin down which clip ends
// up under which type.
class SoundTableRowsTest : public SoundMgrTest {
protected:
    void SetUp() override {
        Prepare({
            {"Click_A", "ButtonClick", 0.125},
            {"Boing", "NoSuchSound", 0.25},  // unknown keyword: ButtonClick
            {"Lost", "Jump_Finish", 0.0},    // no file: skipped
            {"Fever_Old", "Jump_Fever", 0.25},
            {"Fever_New", "Jump_Fever", 0.5},  // the later row wins
        });
    }
};

TEST_F(SoundTableRowsTest, RowsLoadInTableOrderUnderTheirKeywords) {
    SoundMgr* mgr = Mgr();
    ASSERT_NE(mgr->Clip(ED_Sound::ButtonClick), nullptr);
    // Two rows end up at ButtonClick: Click_A by its keyword and Boing because its keyword is
    // unknown. Boing comes later in the table, so it replaces Click_A.
    EXPECT_EQ(mgr->Clip(ED_Sound::ButtonClick)->name(), "Boing");
    EXPECT_EQ(mgr->Clip(ED_Sound::Jump_Finish), nullptr);
    ASSERT_NE(mgr->Clip(ED_Sound::Jump_Fever), nullptr);
    EXPECT_EQ(mgr->Clip(ED_Sound::Jump_Fever)->name(), "Fever_New");

    // A clip not named after its type plays, but cannot be found by type:
    // "Fever_New" reads as ButtonClick.
    mgr->setPlay_FX(ED_Sound::Jump_Fever);
    EXPECT_FALSE(mgr->IsPlay_FX(ED_Sound::Jump_Fever));
    EXPECT_TRUE(mgr->IsPlay_FX(ED_Sound::ButtonClick));
    mgr->setStop_FX(ED_Sound::Jump_Fever);
    // The stop by type found nothing to act on. Holding() still finds the channel because it
    // compares the clip itself, not the type read from the clip's name.
    EXPECT_TRUE(Holding(ED_Sound::Jump_Fever).at(0)->isPlaying());
}

// Where the resources come in parts (the browser), the music arrives last:
// a loop asked for before its file is there starts when the file comes,
// unless it was stopped or paused meanwhile; an effect is not played late.
enum class BeforeArrival { Nothing, Stop, Pause, PlayedAgain };

// Runs the fixture with a resource source set and with the music and one effect listed in the
// table but without files. Arrive() later writes a file to the path Prepare would have used.
class SoundMgrLateMusicTest : public SoundMgrTest, public ::testing::WithParamInterface<BeforeArrival> {
protected:
    void SetUp() override {
        // Set ahead of Prepare, so the source is already in place when the table is read and when
        // the test sets up the manager.
        engine::ResourcePacks::SetSource({[](std::string_view) { return 0.5f; }, [](float) {}, {}});
        Prepare({{"ButtonClick", "ButtonClick", 0.125},
                 {"BGM_Main", "BGM_Main", 0.0},
                 {"Game_Start", "Game_Start", 0.0}});
    }
    void TearDown() override {
        engine::ResourcePacks::SetSource({});
        SoundMgrTest::TearDown();
    }
    void Arrive(const std::string& file, double seconds) {
        testsupport::WriteToneWav(m_dir / "Sound" / (file + ".wav"), seconds);
    }
};

TEST_P(SoundMgrLateMusicTest, ALoopAskedForBeforeItsFileStartsWhenItArrives) {
    const BeforeArrival before = GetParam();
    SoundMgr* mgr = Mgr();
    mgr->setPlay_FX(ED_Sound::BGM_Main, 0.5f, true);
    mgr->setPlay_FX(ED_Sound::Game_Start);
    Frames(2);
    EXPECT_FALSE(mgr->IsPlay_FX(ED_Sound::BGM_Main));
    // At this point no channel plays the music, so a stop, even one with a fade time, or a pause
    // can only call off the waiting request.
    if (before == BeforeArrival::Stop)
        mgr->setStop_FX(ED_Sound::BGM_Main, 1.f);
    if (before == BeforeArrival::Pause)
        mgr->Pause_FX(ED_Sound::BGM_Main);
    if (before == BeforeArrival::PlayedAgain)
        mgr->setPlay_FX(ED_Sound::BGM_Main, 0.25f, true);
    Arrive("BGM_Main", 1.0);
    Arrive("Game_Start", 0.5);
    // Two frames are 1/32 s, far less than Game_Start's 0.5 s. Had the effect started on arrival
    // it would still be playing, so finding it silent means that it never started.
    Frames(2);
    EXPECT_FALSE(mgr->IsPlay_FX(ED_Sound::Game_Start)) << "an effect that missed its moment stays silent";
    if (before == BeforeArrival::Stop || before == BeforeArrival::Pause) {
        EXPECT_FALSE(mgr->IsPlay_FX(ED_Sound::BGM_Main));
        return;
    }
    ASSERT_TRUE(mgr->IsPlay_FX(ED_Sound::BGM_Main));
    const auto held = Holding(ED_Sound::BGM_Main);
    ASSERT_EQ(held.size(), 1u);
    EXPECT_TRUE(held[0]->loop());
    // While the loop is still waiting, the latest request sets the volume: 0.25 replaces 0.5. That
    // differs from replaying a sound already on a channel, which keeps its first settings.
    EXPECT_FLOAT_EQ(held[0]->volume(), before == BeforeArrival::PlayedAgain ? 0.25f : 0.5f);
    Frames(128);
    EXPECT_TRUE(mgr->IsPlay_FX(ED_Sound::BGM_Main)) << "past its one second: it loops";
    EXPECT_EQ(Holding(ED_Sound::BGM_Main).size(), 1u) << "started once";
}

INSTANTIATE_TEST_SUITE_P(BeforeItArrives, SoundMgrLateMusicTest,
                         ::testing::Values(BeforeArrival::Nothing, BeforeArrival::Stop, BeforeArrival::Pause,
                                           BeforeArrival::PlayedAgain));

// The built sounds: every type the game plays by type has a clip that loads.
TEST(SoundMgrBuiltSounds, EveryPlayedTypeHasABuiltClip) {
    const char* assets = std::getenv("SKYHOP_ASSETS");
    // The null check has to come first, since a path cannot be built from a null pointer. Without
    // built resources the test is skipped, not failed.
    if (!assets || !fs::exists(fs::path(assets) / "Data" / "SoundTable.csv"))
        GTEST_SKIP() << "no built resource folder";
    engine::Engine::Reset();
    const fs::path oldRoot = engine::Resources::Root();
    engine::Resources::SetRoot(assets);
    testsupport::TempDir data;
    engine::HeadlessDevice device{data.path()};
    engine::DeviceServices* previous = engine::Device::IsSet() ? &engine::Device::Get() : nullptr;
    engine::Device::Set(&device);
    TableMgr::Instance()->setUp();
    SoundMgr* mgr = SoundMgr::Instance();
    mgr->setUp();
    for (const auto& [type, name] : EnumInfo<ED_Sound>::entries) {
        // End is an entry of the enum but not a sound, so no clip is expected for it.
        if (type == ED_Sound::End)
            continue;
        auto clip = mgr->Clip(type);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->name(), name) << "a clip must carry its type's name to be stopped by type";
    }
    mgr->setPlay_FX(ED_Sound::ButtonClick);
    EXPECT_TRUE(mgr->IsPlay_FX(ED_Sound::ButtonClick));
    // Eight frames are 0.125 s, which leaves room for the 0.04 s click to end and its channel to
    // be released.
    Frames(8);  // the click is 0.04 s
    EXPECT_FALSE(mgr->IsPlay_FX(ED_Sound::ButtonClick));
    engine::Engine::Reset();
    engine::Resources::SetRoot(oldRoot);
    engine::Device::Set(previous);
}

}  // namespace
