// The play scene drawn offscreen at 1080 × 1920 in three moments of a run,
// each reached by playing it (fixed seed, fixed frame length) and compared
// with a reference picture looked at by a person: a run mid-play, fever, and
// the continue offer after a fall high up. Only the last frames are drawn;
// everything before them is simulated without graphics.
//
// To make new references after a deliberate change to the scene or its art,
// from the build folder:
//   SKYHOP_ASSETS=$PWD/assets SKYHOP_WRITE_REFERENCES=1 ./test_render_frames
//   --gtest_filter='InGameFramesTest.*'
// which writes tests/render/InGame_*.png in place of comparing; look at each
// of them before committing it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>

#include "GameFrames.h"
#include "content/ContentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/platform/headless/HeadlessApp.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"
#include "game/base/GLOBAL.h"
#include "game/base/UIPopupMgr.h"
#include "game/play/BackgroundController.h"
#include "game/play/BoxItem.h"
#include "game/play/BoxPattern.h"
#include "game/play/InGameMgr.h"
#include "game/play/UI_InGame.h"
#include "game/profile/Account.h"
#include "game/toolkit/AlphaMaskSet.h"
#include "render/FrameCompare.h"
#include "support/PlayState.h"
#include "support/TestSupport.h"

namespace {

using rendertest::Frame;

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr uint32_t kSeed = 7;
// A minute of play at most to reach any of the moments.
constexpr int kMaxFrames = 60 * 60;
// Drawn frames: the last one is compared, the one before lets anything that
// settles on its first drawn frame settle.
constexpr int kDrawnFrames = 2;

class InGameFramesTest : public rendertest::GameFrames<::testing::Test> {
protected:
    void SetUp() override {
        StartGame(kSeed);
        if (HasFatalFailure())
            return;
        // Started on its own: the scene loads everything itself and waits
        // for a start.
        ASSERT_TRUE(m_app->LoadScene("InGame"));
        ASSERT_TRUE(m_app->StepUntil(
            [] {
                return InGameMgr::HasInstance() && GLOBAL::eFlowState == ED::FlowState::InGame &&
                       GLOBAL::eInGameState == ED::InGameState::Ready;
            },
            600))
            << "the play scene never became ready";
    }

    static InGameMgr& Mgr() { return *InGameMgr::Instance(); }

    // The box now sliding in, or null.
    static BoxItem* SlidingBox() {
        const auto& boxes = Mgr().m_listBoxItem;
        for (auto it = boxes.rbegin(); it != boxes.rend(); ++it)
            if (*it && (*it)->IsMove())
                return it->get();
        return nullptr;
    }

    // A box on its way in, well inside the screen but not yet under the character.
    static bool BoxHalfwayIn() {
        BoxItem* box = SlidingBox();
        if (!box)
            return false;
        const float x = std::fabs(box->transform()->localPosition().x);
        return x > 3.f && x < 5.f;
    }

    void PlayUntil(const std::function<bool()>& moment, const char* what) {
        ASSERT_TRUE(m_app->StepUntil(moment, kMaxFrames)) << "never reached: " << what;
    }

    Frame Draw() { return rendertest::DrawLastFrames(*m_app, kDrawnFrames); }
    static void ExpectReference(const Frame& f, const std::string& name) {
        rendertest::ExpectReference(f, name, kWidth, kHeight);
    }
};

// The display's testing buttons, pressed as a developer would: the pictures
// show the buttons a running automatic player leaves on screen.
void PressPlayAuto() {
    InGameMgr::Instance()->m_scrUI->Event_Test_Auto();
}

TEST_F(InGameFramesTest, RunMidPlay) {
    PressPlayAuto();
    ASSERT_TRUE(Mgr().m_bIsAuto);
    PlayUntil([] { return Mgr().m_nCurLandingBoxIndex >= 12 && BoxHalfwayIn(); }, "twelve floors");
    ASSERT_EQ(GLOBAL::eInGameState, ED::InGameState::Play);
    ASSERT_GT(Mgr().m_nCurScore, 0);
    ASSERT_FALSE(Mgr().m_bIsFever);
    ExpectReference(Draw(), "InGame_Play");
}

TEST_F(InGameFramesTest, Fever) {
    PressPlayAuto();
    Mgr().m_scrUI->Event_Test_PerfectAuto();
    ASSERT_TRUE(Mgr().m_bIsTestForcePerfectAuto);
    // Fever on, its picture wiped in whole, and the next box on its way to the fever x.
    PlayUntil(
        [] {
            const InGameMgr& mgr = Mgr();
            return mgr.m_bIsFever && mgr.m_scrBG && mgr.m_scrBG->mask_feverBG &&
                   mgr.m_scrBG->mask_feverBG->cutoff <= 0.f && BoxHalfwayIn();
        },
        "fever with its picture shown");
    ASSERT_EQ(GLOBAL::eInGameState, ED::InGameState::Play);
    ExpectReference(Draw(), "InGame_Fever");
}

TEST_F(InGameFramesTest, ContinueOffer) {
    PressPlayAuto();
    PlayUntil([] { return Mgr().m_nCurLandingBoxIndex > InGameMgr::kContinueMinFloor; }, "floor eleven");
    // The player takes the finger off (the automatic player's button again)
    // and the next box knocks the character off.
    PressPlayAuto();
    EXPECT_FALSE(Mgr().m_bIsAuto);
    UIPopupMgr* popups = UIPopupMgr::Instance();
    PlayUntil([popups] { return popups->IsEnable(PopupType::Continue); }, "the continue offer");
    // A moment into the offer: the gauge has begun to drain, the close
    // button (half way) is not there yet.
    m_app->Step(20);
    ASSERT_TRUE(popups->IsEnable(PopupType::Continue));
    ASSERT_GT(Mgr().m_nCurLandingBoxIndex, InGameMgr::kContinueMinFloor);
    ExpectReference(Draw(), "InGame_Continue");
}

// Runs of the automatic player for both looks, one that ends on a knock from
// the side and one of perfect landings into fever and space: every texture a
// frame draws from one of the game's atlases is a page something holds, so
// nothing a run shows waits for a decode or comes from a page let go.
TEST_F(InGameFramesTest, EveryPageARunDrawsIsOneTheRunHolds) {
    struct Case {
        const char* what;
        bool special;  // the second look
        bool perfect;  // every landing perfect, else the player lets go
    };
    const Case cases[] = {
        {"the first look, knocked off", false, false},
        {"the first look in fever", false, true},
        {"the second look, knocked off", true, false},
        {"the second look in fever", true, true},
    };
    // Each run on a game started afresh on the same data folder, as the play
    // scene started on its own.
    auto start = [this] {
        m_app.reset();
        StartGame(kSeed);
        ASSERT_TRUE(m_app->LoadScene("InGame"));
        ASSERT_TRUE(m_app->StepUntil(
            [] {
                return InGameMgr::HasInstance() && GLOBAL::eFlowState == ED::FlowState::InGame &&
                       GLOBAL::eInGameState == ED::InGameState::Ready;
            },
            600));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.special && Account::Instance()->getCurSelectItem(ED::ItemType::Unit)->m_nUniqueIndex == 1) {
            // Worn now and saved: the next start plays it.
            ASSERT_TRUE(Account::Instance()->setItemChange(ED::ItemType::Unit, ED::ItemGrade::Special));
        }
        start();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(Account::Instance()->getCurSelectItem(ED::ItemType::Unit)->m_nUniqueIndex,
                  c.special ? 2 : 1);
        const auto box = GLOBAL::getAtlasLoaded("Atlas_Box");
        ASSERT_TRUE(box);
        ASSERT_GT(box->pages().size(), 1u);
        PressPlayAuto();
        if (c.perfect)
            Mgr().m_scrUI->Event_Test_PerfectAuto();
        bool fever = false, motion = false, knocked = false;
        std::vector<std::string> unheld;
        auto check = [&](const engine::RenderQueue& queue) {
            for (size_t i = 0; i < queue.drawnCount(); ++i) {
                const engine::Texture* texture = queue.drawnState(i).texture;
                auto atlas = texture ? GLOBAL::getAtlasOf(texture) : nullptr;
                if (!atlas)
                    continue;  // the font's glyphs
                const auto& pages = atlas->pages();
                const size_t page =
                    static_cast<size_t>(std::find_if(pages.begin(), pages.end(),
                                                     [&](const auto& p) { return p.get() == texture; }) -
                                        pages.begin());
                // Held whole (the run asks for every page at its start), or that page on its own.
                if (atlas->holdCount() == 0 && atlas->pageHoldCount(page) == 0)
                    unheld.push_back(texture->name());
                motion = motion || texture == box->pages()[1].get();
            }
        };
        for (int frame = 0; frame < kMaxFrames && unheld.empty(); ++frame) {
            // A quarter of the way the plain run's player lets go, and the next box knocks the character off.
            if (!c.perfect && frame == kMaxFrames / 4 && Mgr().m_bIsAuto)
                PressPlayAuto();
            m_app->Step(1);
            fever = fever || Mgr().m_bIsFever;
            knocked = knocked || GLOBAL::eInGameState == ED::InGameState::Fail ||
                      UIPopupMgr::Instance()->IsEnable(PopupType::Continue);
            for (engine::Camera* camera : engine::Camera::allCameras())
                check(engine::RenderPipeline::BuildCameraQueue(*camera));
            if ((c.perfect && fever && Mgr().m_nCurLandingBoxIndex > 40) || (!c.perfect && knocked))
                break;
        }
        EXPECT_TRUE(unheld.empty()) << "drawn from a page nobody holds: " << unheld.front();
        EXPECT_TRUE(motion) << "no landing drawn from the box atlas's second page";
        if (c.perfect) {
            EXPECT_TRUE(fever) << "no fever in a run of perfect landings";
        } else {
            EXPECT_TRUE(knocked) << "the character was never knocked off";
        }
    }
}

}  // namespace
