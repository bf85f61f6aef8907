#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "content/ContentRegistry.h"
#include "engine/anim/Tweener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/ResourcePacks.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"
#include "engine/platform/headless/HeadlessApp.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/base/GLOBAL.h"
#include "game/base/UIPopupMgr.h"
#include "game/play/InGameMgr.h"
#include "game/profile/Account.h"
#include "game/profile/cItemData.h"
#include "game/screens/Popup_Msg.h"
#include "game/screens/Popup_Option.h"
#include "game/screens/Popup_UsePiece.h"
#include "game/screens/UI_Gallery.h"
#include "game/screens/UI_Main.h"
#include "game/screens/UI_Menu.h"
#include "game/screens/UiText.h"
#include "game/services/LocalGamesService.h"
#include "game/services/UI_GamesScreen.h"
#include "game/shell/MainMgr.h"
#include "game/shell/MainSceneController.h"
#include "game/shell/SceneMgr.h"
#include "game/shell/UI_Title.h"
#include "game/tables/TableData.h"
#include "game/toolkit/LcTimer.h"
#include "game/toolkit/MainCloudVomit.h"
#include "game/toolkit/SceneMoveEffect.h"
#include "game/toolkit/SoundMgr.h"
#include "game/toolkit/SpriteAnimation.h"
#include "support/PlayState.h"
#include "support/TestSupport.h"
#include "support/UiTouch.h"

namespace {

using namespace std::chrono_literals;

// The path under which Launch registers a bare popup if nothing is registered there yet.
constexpr const char* kNoticePath = "[UI]/[Prefab]/Popup_Notice";

// The whole game from its start scene, on the built resources and a data
// folder that survives a relaunch (a second start).
class MainFlowTest : public ::testing::Test {
protected:
    // The game needs its built resources, so without them the test is skipped. TearDown still runs
    // then, with no app to destroy.
    void SetUp() override {
        assets = testsupport::BuiltAssets();
        if (!assets)
            GTEST_SKIP() << "no built resource folder";
        Launch();
    }
    // The app goes first, so that its scene is gone before the shared state under it is reset.
    void TearDown() override {
        app.reset();
        testsupport::ResetPlayState();
    }

    // The order matters: the old app is destroyed, the globals are reset, the content is
    // registered and only then is the new app built. The data folder stays, so the account's saved
    // values carry over to the next start.
    void Launch() {
        app.reset();
        testsupport::ResetPlayState();
        content::RegisterAll();
        // The notice only has to be there to be asked for.
        if (!engine::Prefabs::Has(kNoticePath))
            engine::Prefabs::Register(kNoticePath, [] {
                engine::RectTransform* rt = engine::RectTransform::CreateObject("Popup_Notice");
                rt->gameObject()->AddComponent<UIPopup>();
                return rt->gameObject();
            });
        engine::HeadlessApp::Config c;
        c.dataDir = dir.path() / "data";
        c.assetsDir = assets;
        // A fixed seed keeps the random draws the same from one test run to the next.
        c.seed = 5;
        app = std::make_unique<engine::HeadlessApp>(c);
    }

    static bool InScene(const char* name) {
        engine::Scene* scene = engine::SceneManager::GetActiveScene();
        return scene && scene->name() == name;
    }
    // Each check guards the next: the manager is asked whether it has started only once the scene
    // is Main and an instance exists.
    static bool MainStarted() {
        return InScene("Main") && MainMgr::HasInstance() && MainMgr::Instance()->IsStarted();
    }
    // From the start scene to the main screen taking input; a first start
    // that goes to the story leaves it at once, as its end would.
    void StartToMain() {
        // Waits for either scene because a first start goes to the story and a later one does not.
        // The limit of 1200 frames is twenty seconds.
        ASSERT_TRUE(app->LoadScene("Begin"));
        ASSERT_TRUE(app->StepUntil([] { return MainStarted() || InScene("Story"); }, 1200))
            << "the start scene never handed over";
        if (InScene("Story")) {
            SceneMgr::Instance()->setFlow(ED::FlowState::Main, nullptr);
            ASSERT_TRUE(app->StepUntil(MainStarted, 1200)) << "the main screen never came after the story";
        }
    }
    // Replaces the story with an empty scene that only sets the flow state, so a test can reach
    // and leave it without playing it. Call it after Launch and before the scene is loaded; a
    // relaunch needs it again.
    static void RegisterStoryStandIn() {
        engine::SceneManager::RegisterScene("Story", [](engine::Scene&) {
            GLOBAL::eFlowState = ED::FlowState::Story;
            engine::GameObject::Create("StoryStandIn");
        });
    }
    // The main scene as a run's end loads it.
    void ArriveFromRun() {
        // Main decides by the state it comes from whether to show the title or play the transition
        // backwards. Setting InGame by hand makes the arrival count as a return from a run without
        // playing one.
        GLOBAL::eFlowState = ED::FlowState::InGame;
        SceneMgr::Instance()->setFlow(ED::FlowState::Main, nullptr);
        ASSERT_TRUE(app->StepUntil(MainStarted, 900)) << "the main screen never came back";
    }
    // Counts at 60 frames a second and rounds to the nearest frame: 2.25 s is 135 frames. The
    // added half keeps a product just under a whole number from losing a frame. A test that
    // changes the frame length must put it back before calling this.
    void StepSeconds(float s) { app->Step(static_cast<int>(s * 60.f + 0.5f)); }

    static MainMgr* mgr() { return MainMgr::Instance(); }
    static UI_Main* ui() { return MainMgr::Instance()->m_scrMainUI.get(); }
    // A missing text reads as an empty string, so a comparison fails instead of crashing.
    static std::string Shown(UiText* t) { return t ? t->getTxtStr().value_or("") : ""; }

    const char* assets = nullptr;
    testsupport::TempDir dir;
    std::unique_ptr<engine::HeadlessApp> app;
};

TEST_F(MainFlowTest, AFirstStartGoesToTheStoryAndTheNextOneToTheMainScreen) {
    RegisterStoryStandIn();
    ASSERT_TRUE(app->LoadScene("Begin"));
    ASSERT_TRUE(app->StepUntil([] { return InScene("Story"); }, 1200));
    EXPECT_TRUE(Account::Instance()->IsFirstConnect()) << "the main scene clears it on its first arrival";
    // The story's end: the first arrival at the main screen has the title and the notice.
    SceneMgr::Instance()->setFlow(ED::FlowState::Main, nullptr);
    bool bWasTitled = false;
    // The title is gone again by the time the main screen has started, so the condition samples it
    // on each frame and remembers whether it was ever playing.
    ASSERT_TRUE(app->StepUntil(
        [&] {
            if (InScene("Main") && MainMgr::HasInstance() && mgr()->m_scrTitleUI)
                bWasTitled = bWasTitled || mgr()->m_scrTitleUI->IsPlay();
            return MainStarted();
        },
        1200));
    EXPECT_TRUE(bWasTitled);
    EXPECT_TRUE(UIPopupMgr::Instance()->IsEnable(PopupType::Notice));
    EXPECT_FALSE(Account::Instance()->IsFirstConnect());

    // The next start on the same data goes from the logo straight to the
    // main screen, again with the title and the notice.
    Launch();
    RegisterStoryStandIn();
    ASSERT_TRUE(app->LoadScene("Begin"));
    bool bWasInStory = false;
    bWasTitled = false;
    ASSERT_TRUE(app->StepUntil(
        [&] {
            bWasInStory = bWasInStory || InScene("Story");
            if (InScene("Main") && MainMgr::HasInstance() && mgr()->m_scrTitleUI)
                bWasTitled = bWasTitled || mgr()->m_scrTitleUI->IsPlay();
            return MainStarted();
        },
        1200));
    EXPECT_FALSE(bWasInStory);
    EXPECT_TRUE(bWasTitled);
    EXPECT_TRUE(UIPopupMgr::Instance()->IsEnable(PopupType::Notice));
}

TEST_F(MainFlowTest, WhereResourcesComeInPartsTheStoryWaitsForTheLanguagesFacesToo) {
    // Every part is in but the faces of the player's language.
    float faces = 0.5f;
    std::vector<std::string> requested;
    std::vector<float> shown;
    engine::ResourcePacks::Source source;
    source.progress = [&faces](std::string_view part) { return part.rfind("font-", 0) == 0 ? faces : 1.f; };
    source.show = [&shown](float share) { shown.push_back(share); };
    source.request = [&requested](std::string_view part) { requested.emplace_back(part); };
    engine::ResourcePacks::SetSource(std::move(source));
    RegisterStoryStandIn();
    ASSERT_TRUE(app->LoadScene("Begin"));
    app->Step(600);
    const std::string part = "font-" + std::string(EnumName(Account::Instance()->LANGUAGE()));
    EXPECT_FALSE(InScene("Story")) << "the story would write words without their glyphs";
    EXPECT_NE(std::find(requested.begin(), requested.end(), part), requested.end())
        << "the start never asked for " << part;
    ASSERT_FALSE(shown.empty());
    EXPECT_FLOAT_EQ(shown.back(), 0.5f);

    faces = 1.f;
    EXPECT_TRUE(app->StepUntil([] { return InScene("Story"); }, 120));
    EXPECT_LT(shown.back(), 0.f);
    engine::ResourcePacks::SetSource({});
}

TEST_F(MainFlowTest, AWholeLoopFromTheMainScreenThroughARunAndBack) {
    StartToMain();
    // The notice lies over the screen and would take the tap meant for the play button.
    UIPopupMgr::Instance()->ClosePopup(PopupType::Notice);
    UI_Main* screen = ui();
    // The fourth sort group holds the buttons for play and the gallery, which are looked up by
    // child name.
    engine::GameObject* play = screen->m_goSortRoot[3]->transform()->Find("Play")->gameObject();
    app->Tap(testsupport::ScreenCentre(play));
    app->Step(3);
    // The press sets the move flag at once, which blocks other ways off the screen, while the
    // scene itself changes only after the jump and the transition.
    EXPECT_TRUE(GLOBAL::bIsSceneMove);
    EXPECT_FALSE(screen->m_goScoreRoot->activeSelf());
    EXPECT_EQ(mgr()->m_scrMainController->sa_unit->spriteName, "mainjump_normal");

    ASSERT_TRUE(app->StepUntil([] { return InScene("InGame"); }, 300))
        << "the jump and the transition never led to a run";
    ASSERT_TRUE(app->StepUntil([] { return GLOBAL::eInGameState == ED::InGameState::Play; }, 600));
    // What the run earns, as its landings would have paid it.
    Account::Instance()->setBestScore(1234);
    // Best score and gold are written straight into the account, so the numbers expected on the
    // main screen do not depend on how the run went.
    Account::Instance()->setAddGold(5678);

    // Nobody taps: the first box knocks the character off and the run ends.
    ASSERT_TRUE(app->StepUntil([] { return InScene("Main") && MainMgr::HasInstance(); }, 1500));
    // The wait comes in two parts. The one above ends when the new main manager exists, and this
    // one watches it on each frame until it has started. Both the title and the transition could
    // otherwise come and go unseen.
    bool bWasTitled = false;
    bool bWasUncovered = false;
    ASSERT_TRUE(app->StepUntil(
        [&] {
            bWasTitled = bWasTitled || mgr()->m_scrTitleUI->IsPlay();
            SceneMoveEffect* eff = mgr()->m_scrSceneMoveEff.get();
            bWasUncovered =
                bWasUncovered || (eff->IsEnable() && eff->PLAY_TYPE() == SceneMoveEffect::PlayType::Rewind);
            return MainStarted();
        },
        900));
    EXPECT_TRUE(bWasUncovered) << "a return from a run plays the transition backwards";
    EXPECT_FALSE(bWasTitled);
    EXPECT_FALSE(UIPopupMgr::Instance()->IsEnable(PopupType::Notice));
    EXPECT_EQ(Account::Instance()->INGAME_COUNT(), 1);
    // The texts group thousands with commas, so 1234 reads "1,234".
    EXPECT_EQ(Shown(ui()->m_scrTxt_Score.get()), "1,234");
    EXPECT_EQ(Shown(ui()->m_scrTxt_Gold.get()), "5,678");
    EXPECT_FALSE(GLOBAL::bIsSceneMove);
}

TEST_F(MainFlowTest, TheRatingRequestComesOnTheArrivalAfterExactlyFiveRunsAndNeverAgain) {
    StartToMain();
    // A deployment that names its store page.
    std::ofstream(dir.path() / "settings.json") << R"({"store_url": "https://store.test/skyhop"})";
    ASSERT_TRUE(engine::Settings::Load(dir.path() / "settings.json"));
    Account* account = Account::Instance();
    const struct {
        int runsBefore;
        bool asked;
    } arrivals[] = {{4, true}, {5, false}, {9, false}};
    for (const auto& a : arrivals) {
        account->setInGameCount(a.runsBefore + 1);
        UIPopupMgr::Instance()->ClosePopup(PopupType::Msg);
        ArriveFromRun();
        account = Account::Instance();
        auto* msg = dynamic_cast<Popup_Msg*>(UIPopupMgr::Instance()->getPopup(PopupType::Msg));
        const bool shown = msg && msg->IsEnable() && msg->m_eType == ED::PopupMsgType::RateUs;
        EXPECT_EQ(shown, a.asked) << "after " << a.runsBefore + 1 << " runs";
        EXPECT_TRUE(account->IsReviewPop());
    }
}

TEST_F(MainFlowTest, WithoutAStorePageTheRatingRequestIsNotShownNorCountedAsShown) {
    StartToMain();
    ASSERT_FALSE(GLOBAL::IsLinkSet(GLOBAL::kStoreUrlKey)) << "the shipped settings name a store page";
    Account::Instance()->setInGameCount(5);
    ArriveFromRun();
    EXPECT_FALSE(UIPopupMgr::Instance()->IsEnable(PopupType::Msg));
    EXPECT_FALSE(Account::Instance()->IsReviewPop());
}

TEST_F(MainFlowTest, SixRunsWithoutTheRequestShownAskForNothing) {
    StartToMain();
    // The request depends on the count being exactly five. With six and no earlier request nothing
    // is asked, and the flag that records it stays clear.
    Account::Instance()->setInGameCount(6);
    ArriveFromRun();
    EXPECT_FALSE(UIPopupMgr::Instance()->IsEnable(PopupType::Msg));
    EXPECT_FALSE(Account::Instance()->IsReviewPop());
}

// Saves that cannot reach the disk are told to the player once, on the main
// screen: playing on would otherwise lose every run without a word.
TEST_F(MainFlowTest, SavesThatFailAreToldToThePlayerOnceOnTheMainScreen) {
    // The preference store's temporary file cannot be made: every write fails.
    std::filesystem::create_directories(dir.path() / "data" / "prefs.json.tmp" / "in-the-way");
    Launch();
    StartToMain();
    app->Step(2);
    UIPopupMgr* popups = UIPopupMgr::Instance();
    auto* msg = dynamic_cast<Popup_Msg*>(popups->getPopup(PopupType::Msg));
    ASSERT_TRUE(msg && msg->IsEnable()) << "the player is told that progress cannot be saved";
    EXPECT_EQ(msg->m_eType, ED::PopupMsgType::Btn_One_Ok);
    ASSERT_TRUE(msg->m_txtMsg);
    const std::optional<std::string> said = TableData::getStringData("Msg_Save_Failed");
    ASSERT_TRUE(said);
    EXPECT_EQ(msg->m_txtMsg->text(), *said);
    msg->Event_Ok();
    app->Step(2);
    EXPECT_FALSE(popups->IsEnable(PopupType::Msg));

    // More failed saves on the next arrival: once is enough.
    Account::Instance()->setInGameCount(7);
    ArriveFromRun();
    app->Step(10);
    EXPECT_FALSE(popups->IsEnable(PopupType::Msg));
}

// A device that keeps no saves (a browser without storage) or whose saves
// another tab keeps says so once on the main screen, in place of a failed save.
TEST_F(MainFlowTest, ADeviceThatKeepsNoSavesSaysSoOnceOnTheMainScreen) {
    struct Case {
        engine::DataKeeping keeping;
        const char* text;
    };
    for (const Case c : {Case{engine::DataKeeping::NotKept, "Msg_Storage_Unavailable"},
                         Case{engine::DataKeeping::HeldElsewhere, "Msg_Open_Elsewhere"}}) {
        SCOPED_TRACE(c.text);
        Launch();
        app->device().SetDataKeeping(c.keeping);
        StartToMain();
        app->Step(2);
        UIPopupMgr* popups = UIPopupMgr::Instance();
        auto* msg = dynamic_cast<Popup_Msg*>(popups->getPopup(PopupType::Msg));
        ASSERT_TRUE(msg && msg->IsEnable());
        ASSERT_TRUE(msg->m_txtMsg);
        const std::optional<std::string> said = TableData::getStringData(c.text);
        ASSERT_TRUE(said);
        EXPECT_EQ(msg->m_txtMsg->text(), *said);
        msg->Event_Ok();
        Account::Instance()->setInGameCount(3);
        ArriveFromRun();
        app->Step(10);
        EXPECT_FALSE(popups->IsEnable(PopupType::Msg)) << "once is enough";
    }
}

// Where the game cannot end itself, the back key on the main screen asks nothing.
TEST_F(MainFlowTest, WithoutAWayToQuitTheBackKeyAsksNothing) {
    app->device().SetCanQuit(false);
    StartToMain();
    UIPopupMgr::Instance()->ClosePopup(PopupType::Notice);
    app->Step(2);
    app->PressBack();
    app->Step(2);
    EXPECT_FALSE(UIPopupMgr::Instance()->IsEnable(PopupType::Msg));
    EXPECT_FALSE(app->device().quitRequested());
}

TEST_F(MainFlowTest, GoldVideosPayMoreEachTimeAndWaitHalfAnHourBetween) {
    StartToMain();
    // The notice of the first arrival covers the screen until it is closed.
    UIPopupMgr::Instance()->ClosePopup(PopupType::Notice);
    Account* account = Account::Instance();
    // A quarter past a whole second, as a real clock reads between two.
    auto now = std::chrono::floor<std::chrono::seconds>(Account::SystemNow()) + 250ms;
    account->setClock([&now] { return now; });
    const int startGold = account->GOLD();
    int expectedGold = startGold;

    for (int pay : {100, 110, 120}) {
        ASSERT_TRUE(ui()->m_goAdsBtn->activeSelf());
        EXPECT_EQ(Shown(ui()->m_scrTxt_GetAdsGold.get()), "+" + std::to_string(pay));
        app->Tap(testsupport::ScreenCentre(ui()->m_goAdsBtn->transform()->Find("Button")->gameObject()));
        // The press lands on the second frame; the countdown moves on the third.
        app->Step(3);
        expectedGold += pay;
        EXPECT_EQ(account->GOLD(), expectedGold);
        // Only the gold display stays while the coins rain.
        EXPECT_TRUE(ui()->m_goSortRoot[0]->activeSelf());
        for (size_t i = 1; i < ui()->m_goSortRoot.size(); ++i)
            EXPECT_FALSE(ui()->m_goSortRoot[i]->activeSelf());
        EXPECT_TRUE(ui()->m_goBlock->activeSelf());
        EXPECT_FALSE(ui()->m_goAdsBtn->activeSelf());
        EXPECT_EQ(Shown(ui()->m_scrTxt_AdsTimer.get()), "29:59");

        // The shown gold counts up from 1.5 s to 3 s after the payout.
        StepSeconds(2.25f);
        const int halfway = ui()->m_scrTxt_Gold->getTxtInt();
        EXPECT_GT(halfway, expectedGold - pay);
        EXPECT_LT(halfway, expectedGold);
        StepSeconds(1.f);
        EXPECT_EQ(ui()->m_scrTxt_Gold->getTxtInt(), expectedGold);

        // The coins end 5 s after the payout; the countdown shows once the cloud is home.
        StepSeconds(2.5f);
        EXPECT_FALSE(ui()->m_goBlock->activeSelf());
        EXPECT_TRUE(ui()->m_goSortRoot[3]->activeSelf());
        EXPECT_TRUE(ui()->m_goAdsTimer->activeSelf());

        // Half an hour later on the clock the button is back at the next
        // frame, however little time the frames counted, and the cloud spits again.
        now += 30min;
        app->Step(1);
        ASSERT_TRUE(ui()->m_goAdsBtn->activeSelf());
        EXPECT_FALSE(ui()->m_goAdsTimer->activeSelf());
        EXPECT_TRUE(mgr()->m_scrMainController->cloud_main->isPlay);
    }
    EXPECT_EQ(account->REWARD_ADS_PLAY_COUNT(), 3);
}

TEST_F(MainFlowTest, WithoutTheInternetAVideoPaysNothingAndTheScreenComesBack) {
    StartToMain();
    UIPopupMgr::Instance()->ClosePopup(PopupType::Notice);
    app->device().SetInternetReachable(false);
    Account* account = Account::Instance();
    SoundMgr* sound = SoundMgr::Instance();
    ASSERT_TRUE(sound->IsPlay_FX(ED::SoundType::BGM_Main));
    const int gold = account->GOLD();
    ui()->Event_Ads();
    app->Step(2);
    EXPECT_EQ(account->GOLD(), gold);
    EXPECT_EQ(account->REWARD_ADS_PLAY_COUNT(), 0);
    for (auto& group : ui()->m_goSortRoot)
        EXPECT_TRUE(group->activeSelf());
    EXPECT_FALSE(ui()->m_goBlock->activeSelf());
    EXPECT_TRUE(ui()->m_goAdsBtn->activeSelf());
    EXPECT_TRUE(account->IsAdsGoldPlay());
    // The music and the sea come back, and the player is told why nothing came.
    EXPECT_TRUE(sound->IsPlay_FX(ED::SoundType::BGM_Main));
    EXPECT_TRUE(sound->IsPlay_FX(ED::SoundType::Main_Wave));
    auto* msg = dynamic_cast<Popup_Msg*>(UIPopupMgr::Instance()->getPopup(PopupType::Msg));
    ASSERT_TRUE(msg && msg->IsEnable()) << "no message that the video could not be shown";
    EXPECT_EQ(msg->m_txtMsg->text(), TableData::getStringData("Msg_Ads_Failed").value_or("?"));
    EXPECT_EQ(msg->m_eType, ED::PopupMsgType::Btn_One_Ok);
    msg->Event_Ok();
    EXPECT_FALSE(UIPopupMgr::Instance()->IsEnable(PopupType::Msg));
}

TEST_F(MainFlowTest, TheGoldVideoCountdownFollowsTheWallClock) {
    StartToMain();
    UIPopupMgr::Instance()->ClosePopup(PopupType::Notice);
    Account* account = Account::Instance();
    auto now = std::chrono::floor<std::chrono::seconds>(Account::SystemNow()) + 250ms;
    account->setClock([&now] { return now; });
    const struct {
        std::chrono::milliseconds wait;  // until the account opens the offer
        const char* shown;               // at once
        std::chrono::milliseconds step;  // the clock moves on
        const char* then;                // shown the frame after
    } cases[] = {
        // Ten minutes in the background count as ten minutes.
        {30min, "30:00", 10min, "20:00"},
        // A clock set back: an hour and five minutes count as five.
        {65min, "05:00", 1s, "04:59"},
        // Whole hours count as a full hour, not as a countdown stuck at nothing.
        {60min, "60:00", 1s, "59:59"},
        {120min, "60:00", 1min, "59:00"},
    };
    for (const auto& c : cases) {
        account->m_dateAdsGold = now + c.wait - 30min;
        mgr()->setCheck_AdsGoldTime();
        EXPECT_FALSE(ui()->m_goAdsBtn->activeSelf()) << c.shown;
        EXPECT_EQ(Shown(ui()->m_scrTxt_AdsTimer.get()), c.shown);
        now += c.step;
        app->Step(1);
        EXPECT_EQ(Shown(ui()->m_scrTxt_AdsTimer.get()), c.then) << c.shown;
    }

    // A payout, then the clock moved on past the wait: the button is back at
    // the next frame. (The payout's time is kept to the second, as stored.)
    account->setAdsGoldDateSave();
    mgr()->setCheck_AdsGoldTime();
    app->Step(1);
    EXPECT_EQ(Shown(ui()->m_scrTxt_AdsTimer.get()), "29:59");
    now += 31min;
    app->Step(1);
    EXPECT_TRUE(ui()->m_goAdsBtn->activeSelf());
    EXPECT_FALSE(ui()->m_goAdsTimer->activeSelf());
    EXPECT_FALSE(mgr()->m_scrAdsGoldDelay->IsPlaying());
}

TEST_F(MainFlowTest, AWaitOfMoreThanAnHourCountsOnlyItsMinutesAndSeconds) {
    StartToMain();
    Account* account = Account::Instance();
    // This clock is captured by value and stands still, so the remaining time comes out exact.
    const auto now = Account::SystemNow();
    account->setClock([now] { return now; });
    // The last video "comes" 35 minutes from now: the clock was set back.
    account->m_dateAdsGold = now + 35min;
    mgr()->setCheck_AdsGoldTime();
    ASSERT_TRUE(mgr()->m_scrAdsGoldDelay);
    // The video lies 35 minutes ahead and the wait lasts 30, which makes 65 minutes. The whole
    // hour is dropped and 5 minutes are left, 300 seconds.
    EXPECT_FLOAT_EQ(mgr()->m_scrAdsGoldDelay->settime(), 5.f * 60.f);
    EXPECT_TRUE(ui()->m_goAdsTimer->activeSelf());
    EXPECT_EQ(Shown(ui()->m_scrTxt_AdsTimer.get()), "05:00");
}

TEST_F(MainFlowTest, TheBackKeyAsksBeforeQuittingAndWaitsDuringAMove) {
    StartToMain();
    UIPopupMgr* popups = UIPopupMgr::Instance();
    // The notice is on top first: the back key closes it and asks nothing.
    ASSERT_TRUE(popups->IsEnable(PopupType::Notice));
    // Presses go to the topmost layer, so the notice uses this one up and the question needs
    // another.
    app->PressBack();
    app->Step(2);
    EXPECT_FALSE(popups->IsEnable(PopupType::Notice));
    EXPECT_FALSE(popups->IsEnable(PopupType::Msg));

    app->PressBack();
    app->Step(2);
    auto* msg = dynamic_cast<Popup_Msg*>(popups->getPopup(PopupType::Msg));
    ASSERT_TRUE(msg && msg->IsEnable()) << "the back key on the main screen asks whether to quit";
    // The two-button form matters: the player must be able to refuse as well as agree.
    EXPECT_EQ(msg->m_eType, ED::PopupMsgType::Btn_Two_Ok_Cancel);
    // Again: the question goes, the game stays.
    app->PressBack();
    app->Step(2);
    EXPECT_FALSE(popups->IsEnable(PopupType::Msg));
    EXPECT_FALSE(app->device().quitRequested());
    // Opens the question once more, this time to answer it. Only the OK button may ask the device
    // to quit; the back key above just dismissed the popup.
    app->PressBack();
    app->Step(2);
    ASSERT_TRUE(msg->IsEnable());
    msg->Event_Ok();
    EXPECT_TRUE(app->device().quitRequested());
    // The request stays recorded on the device, so it is cleared before the test goes on.
    app->device().ClearQuit();

    // While the character jumps off for a run, the back key does nothing.
    mgr()->setPlay_InGame();
    app->Step(2);
    // Makes sure the move is really under way, since the press would otherwise open the question
    // as before.
    ASSERT_TRUE(GLOBAL::bIsSceneMove);
    app->PressBack();
    app->Step(2);
    EXPECT_FALSE(popups->IsEnable(PopupType::Msg));
}

TEST_F(MainFlowTest, TheBackKeyClosesAGamesServiceScreenAndNothingElse) {
    // The service is set before the start, so the main screen already finds it in place.
    auto games = LocalGamesService::ForThisGame(dir.path() / "data");
    GamesService::SetCurrent(games);
    // Puts the service back when the test leaves, including by a failed assertion. Declared after
    // games, it is destroyed first.
    struct Restore {
        ~Restore() { GamesService::SetCurrent(nullptr); }
    } restore;
    StartToMain();
    UIPopupMgr* popups = UIPopupMgr::Instance();
    popups->ClosePopup(PopupType::Notice);
    // Both entries are pointers to UI_Main's event methods, so one loop covers both screens with
    // the same checks.
    const struct {
        const char* name;
        void (UI_Main::*open)();
    } cases[] = {{"leaderboard", &UI_Main::Event_Leaderboard}, {"achievements", &UI_Main::Event_Achive}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        (ui()->*c.open)();
        app->Step(2);
        ASSERT_NE(games->openScreen(), nullptr);
        app->PressBack();
        app->Step(2);
        EXPECT_EQ(games->openScreen(), nullptr) << "the back key closes the service's screen";
        EXPECT_FALSE(popups->IsEnable(PopupType::Msg)) << "and does not ask whether to quit";
        EXPECT_TRUE(ui()->IsEnable());
        EXPECT_EQ(GLOBAL::eFlowState, ED::FlowState::Main);
    }

    // A popup behind a service's screen stays for the next press.
    auto* option = popups->setShowPopup<Popup_Option>(PopupType::Option);
    ASSERT_NE(option, nullptr);
    option->setPlay();
    // The service's screen now lies over the option popup. Each press may remove one of them:
    // first the service's screen, then the popup, and only after that does the quit question come.
    ui()->Event_Leaderboard();
    app->Step(2);
    app->PressBack();
    app->Step(2);
    EXPECT_EQ(games->openScreen(), nullptr);
    EXPECT_TRUE(popups->IsEnable(PopupType::Option));
    app->PressBack();
    app->Step(2);
    EXPECT_FALSE(popups->IsEnable(PopupType::Option));
    EXPECT_FALSE(popups->IsEnable(PopupType::Msg));

    // With nothing over the main screen the back key asks again.
    app->PressBack();
    app->Step(2);
    EXPECT_TRUE(popups->IsEnable(PopupType::Msg));
}

TEST_F(MainFlowTest, TheMenuBarsPlayStartsARunFromTheMainScreenAndLeadsBackThereFromAnyOther) {
    StartToMain();
    UIPopupMgr::Instance()->ClosePopup(PopupType::Notice);
    // The menu is made on a bare object, since only its start handler is needed.
    UI_Menu* menu = engine::GameObject::Create("Menu")->AddComponent<UI_Menu>();

    // From another screen of the main scene it only leads back to the main screen.
    mgr()->setFlow(ED::FlowState::Gacha, nullptr);
    ASSERT_FALSE(ui()->IsEnable());
    // The same handler does two things, depending on the flow state. From Gacha it goes back to
    // Main at once, with no transition and no scene load.
    menu->Event_InGame_Start();
    EXPECT_EQ(GLOBAL::eFlowState, ED::FlowState::Main);
    EXPECT_TRUE(ui()->IsEnable()) << "the main screen shows again";
    EXPECT_FALSE(GLOBAL::bIsSceneMove) << "no run starts yet";
    app->Step(3);
    EXPECT_TRUE(InScene("Main"));

    // On the main screen it is the play button: the character jumps off and a run loads.
    menu->Event_InGame_Start();
    app->Step(3);
    EXPECT_TRUE(GLOBAL::bIsSceneMove);
    // The target is fixed as soon as the jump starts, long before the scene changes. From here on
    // the checks match those for the main screen's own play button.
    EXPECT_EQ(mgr()->m_eNextScene, ED::FlowState::InGame);
    EXPECT_FALSE(ui()->m_goScoreRoot->activeSelf());
    EXPECT_EQ(mgr()->m_scrMainController->sa_unit->spriteName, "mainjump_normal");
    ASSERT_TRUE(app->StepUntil([] { return InScene("InGame"); }, 300))
        << "the menu's play never led to a run";
}

TEST_F(MainFlowTest, TheUnitSwitchChangesTheCharacterAndTheButton) {
    StartToMain();
    // The notice of the first arrival covers the screen until it is closed.
    UIPopupMgr::Instance()->ClosePopup(PopupType::Notice);
    Account* account = Account::Instance();
    ASSERT_NE(account->getItem(ED::ItemType::Unit, ED::ItemGrade::Special), nullptr)
        << "the special unit comes with the first start";
    UI_Main* screen = ui();
    MainSceneController* world = mgr()->m_scrMainController.get();
    // The button shows the look that a press would bring, not the one being worn. The normal
    // character therefore goes with the guts icon, and the icons swap with each change.
    ASSERT_EQ(screen->m_imgChangeUnit->sprite()->name(), "icon_skin_gut");
    // The lumps are indexed by look: entry 0 for the normal one, entry 1 for the guts one. Only
    // the current one is on.
    EXPECT_TRUE(world->list_lump[0]->activeSelf());

    app->Tap(testsupport::ScreenCentre(screen->m_imgChangeUnit->gameObject()));
    app->Step(3);
    // The account and the icon change at once, while the character's sprites follow during the
    // short animation checked below.
    EXPECT_EQ(account->getCurSelectItem(ED::ItemType::Unit)->m_nGrade, 2);
    EXPECT_EQ(screen->m_imgChangeUnit->sprite()->name(), "icon_skin_normal");
    EXPECT_TRUE(screen->m_goBlock->activeSelf()) << "no press while the looks change";
    StepSeconds(0.3f);
    EXPECT_EQ(world->sa_unit->spriteName, "mainidle_guts_body");
    EXPECT_EQ(world->sa_unit_fall->spriteName, "skyhop_guts_fall_right");
    EXPECT_FALSE(world->list_lump[0]->activeSelf());
    EXPECT_TRUE(world->list_lump[1]->activeSelf());
    // With the waits above this is about 1.35 s after the tap, by which time the block is off
    // again.
    StepSeconds(1.f);
    EXPECT_FALSE(screen->m_goBlock->activeSelf());

    // And back.
    screen->Event_Change_Unit();
    // One wait long enough for the whole change, since the steps in between were checked on the
    // way there.
    StepSeconds(1.4f);
    EXPECT_EQ(world->sa_unit->spriteName, "mainidle_normal_body");
    EXPECT_EQ(screen->m_imgChangeUnit->sprite()->name(), "icon_skin_gut");
}

TEST_F(MainFlowTest, TheUnitButtonsOutlineSpinsFiveSecondsAfterEachRefresh) {
    StartToMain();
    engine::TweenRotation* spin = ui()->m_tweenRotUnitOutline.get();
    // Turning the screen off and on refreshes it, which restarts the five-second delay from a
    // known moment.
    ui()->setEnable(false);
    ui()->setEnable(true);
    // 4.9 s are 294 frames, just short of the delay of 300. The 12 frames that follow carry it
    // past.
    StepSeconds(4.9f);
    EXPECT_FALSE(spin->enabled());
    StepSeconds(0.2f);
    EXPECT_TRUE(spin->enabled());
}

TEST_F(MainFlowTest, TheStoryButtonFadesOutAndLoadsTheStory) {
    RegisterStoryStandIn();
    StartToMain();
    ui()->Event_Story();
    EXPECT_TRUE(GLOBAL::bIsSceneMove);
    EXPECT_TRUE(ui()->m_goBlock->activeSelf());
    // The scene is loaded while the fade covers the screen, not before.
    app->Step(5);
    EXPECT_TRUE(InScene("Main"));
    // One second is the most the fade may take to cover the screen and hand over.
    ASSERT_TRUE(app->StepUntil([] { return InScene("Story"); }, 60));
}

TEST_F(MainFlowTest, TheGalleryOpensThroughTheFadeAndTheBackKeyBringsTheMainScreenBackWithItsGold) {
    StartToMain();
    UIPopupMgr::Instance()->ClosePopup(PopupType::Notice);
    Account* account = Account::Instance();
    // Adds the difference, so the balance is exactly 5000 whatever the start gave. The text does
    // not follow by itself, hence the refresh.
    account->setAddGold(5000 - account->GOLD());
    ui()->setRefresh();
    ASSERT_EQ(Shown(ui()->m_scrTxt_Gold.get()), "5,000");
    UI_Gallery* gallery = mgr()->m_scrGalleryUI.get();
    ASSERT_TRUE(gallery);
    EXPECT_EQ(gallery->getItemCount(), 12) << "the cards are made when the scene starts";
    EXPECT_FALSE(gallery->m_goRoot->activeSelf());

    app->Tap(testsupport::ScreenCentre(ui()->m_goSortRoot[3]->transform()->Find("Gallery")->gameObject()));
    app->Step(2);
    ASSERT_TRUE(GLOBAL::bIsSceneMove) << "the gallery button starts the fade";
    EXPECT_TRUE(ui()->m_goBlock->activeSelf());
    EXPECT_TRUE(ui()->IsEnable()) << "the main screen stays until the fade covers it";
    // The flow state switches at the moment the fade covers the screen. The move flag stays up
    // longer, until the fade has cleared, and the steps below depend on that gap.
    ASSERT_TRUE(app->StepUntil([] { return GLOBAL::eFlowState == ED::FlowState::Gallery; }, 60));
    EXPECT_FALSE(ui()->IsEnable());
    EXPECT_TRUE(gallery->m_bIsPlay);
    EXPECT_TRUE(SoundMgr::Instance()->IsPlay_FX(ED::SoundType::BGM_Gallery));
    // The back key waits for the fade to clear.
    app->PressBack();
    // The state is still Gallery right after the press and also when the fade ends, so the press
    // was dropped and not saved for later.
    app->Step(1);
    EXPECT_EQ(GLOBAL::eFlowState, ED::FlowState::Gallery);
    ASSERT_TRUE(app->StepUntil([] { return !GLOBAL::bIsSceneMove; }, 60));
    EXPECT_EQ(GLOBAL::eFlowState, ED::FlowState::Gallery);
    EXPECT_EQ(Shown(gallery->m_scrGold.get()), "5,000");

    // A piece bought with gold, then the back key: the main screen shows what is left.
    gallery->cbSelect(gallery->getItem(0));
    app->Step(2);
    auto* offer = dynamic_cast<Popup_UsePiece*>(UIPopupMgr::Instance()->getPopup(PopupType::UsePiece));
    ASSERT_TRUE(offer && offer->IsEnable());
    offer->Event_UseGold();
    const int32_t nLeft = account->GOLD();
    ASSERT_LT(nLeft, 5000);
    // The back key is held during the reveal, so a press before its end would be ignored.
    ASSERT_TRUE(app->StepUntil([&] { return !gallery->IsPieceEffectPlaying(); }, 600));
    app->PressBack();
    app->Step(2);
    ASSERT_TRUE(GLOBAL::bIsSceneMove) << "the back key in the gallery fades home";
    // The gallery stays the current state for the first half of the fade home, just as the main
    // screen did on the way in.
    EXPECT_EQ(GLOBAL::eFlowState, ED::FlowState::Gallery);
    ASSERT_TRUE(app->StepUntil([] { return GLOBAL::eFlowState == ED::FlowState::Main; }, 60));
    EXPECT_TRUE(ui()->IsEnable());
    EXPECT_FALSE(gallery->m_goRoot->activeSelf());
    EXPECT_FALSE(gallery->m_bIsPlay);
    // The remainder is padded to three digits to match the shown text: 4900 reads "4,900", and
    // 4070 would need its zero to read "4,070".
    EXPECT_EQ(Shown(ui()->m_scrTxt_Gold.get()), fmt::format("{},{:03}", nLeft / 1000, nLeft % 1000));
    EXPECT_TRUE(SoundMgr::Instance()->IsPlay_FX(ED::SoundType::BGM_Main));
    EXPECT_FALSE(GLOBAL::bIsSceneMove);
    EXPECT_FALSE(ui()->m_goBlock->activeSelf());
    EXPECT_TRUE(InScene("Main")) << "the gallery is a screen of the main scene, not a scene";

    // The gallery's home button goes the same way.
    ui()->Event_Gallery();
    // Waits for the flag and not just for the state, since the home button should be pressed only
    // after the fade has cleared.
    ASSERT_TRUE(app->StepUntil([] { return !GLOBAL::bIsSceneMove; }, 120));
    ASSERT_EQ(GLOBAL::eFlowState, ED::FlowState::Gallery);
    gallery->Event_ReturnHome();
    EXPECT_TRUE(gallery->m_goBlock->activeSelf()) << "no card takes a press while the fade covers it";
    ASSERT_TRUE(app->StepUntil([] { return GLOBAL::eFlowState == ED::FlowState::Main; }, 60));
    EXPECT_TRUE(ui()->IsEnable());
}

TEST_F(MainFlowTest, TheGalleryButtonDoesNothingDuringAMove) {
    StartToMain();
    UIPopupMgr::Instance()->ClosePopup(PopupType::Notice);
    // While the character jumps off for a run.
    mgr()->setPlay_InGame();
    app->Step(2);
    ASSERT_TRUE(GLOBAL::bIsSceneMove);
    ui()->Event_Gallery();
    // The jump had already set the next scene, and the gallery press must leave it alone. The run
    // then loads as if nothing had been pressed.
    EXPECT_EQ(mgr()->m_eNextScene, ED::FlowState::InGame);
    ASSERT_TRUE(app->StepUntil([] { return GLOBAL::eFlowState == ED::FlowState::InGame; }, 600));
    EXPECT_TRUE(InScene("InGame"));

    // While the fade to the gallery runs, a second press changes nothing and
    // the story button cannot take the fade over.
    ArriveFromRun();
    ui()->Event_Gallery();
    // Three frames put the second press in the middle of the fade, before the screen is covered.
    app->Step(3);
    ui()->Event_Gallery();
    ui()->Event_Story();
    // If the story button had won, this would name the story and the scene would change under the
    // gallery.
    EXPECT_EQ(mgr()->m_eNextScene, ED::FlowState::Gallery);
    ASSERT_TRUE(app->StepUntil([] { return !GLOBAL::bIsSceneMove; }, 120));
    EXPECT_EQ(GLOBAL::eFlowState, ED::FlowState::Gallery);
    EXPECT_TRUE(InScene("Main"));
    EXPECT_TRUE(mgr()->m_scrGalleryUI->m_bIsPlay);
}

TEST_F(MainFlowTest, NoRunStartsWhileTheCharacterIsStillComingIn) {
    // Loads Main directly, without the start scene, so that the test can catch the character's
    // entrance.
    ASSERT_TRUE(app->LoadScene("Main"));
    ASSERT_TRUE(app->StepUntil(
        [] {
            return MainMgr::HasInstance() && mgr()->m_scrMainController &&
                   mgr()->m_scrMainController->IsAnim();
        },
        600));
    mgr()->setPlay_InGame();
    // Two seconds give a wrongly accepted start time to show itself as a jump or a scene change.
    app->Step(120);
    EXPECT_TRUE(InScene("Main"));
    EXPECT_NE(mgr()->m_scrMainController->sa_unit->spriteName, "mainjump_normal");
    ASSERT_TRUE(app->StepUntil(MainStarted, 600));
    // The early press must not be remembered: a flag left up here would lock the main screen's
    // buttons.
    EXPECT_FALSE(GLOBAL::bIsSceneMove);
}

TEST_F(MainFlowTest, AChangeOfLanguageRedrawsTheMainScreensWords) {
    StartToMain();
    UI_Main* screen = ui();
    engine::Text* best =
        screen->m_goScoreRoot->transform()->Find("Label")->gameObject()->GetComponent<engine::Text>();
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->text(), "BEST");
    Account::Instance()->setLanguage(ED::LanguageType::Japanese);
    SceneMgr::Instance()->setRefreshScreen();
    EXPECT_EQ(best->text(), "ベスト");
    EXPECT_EQ(GLOBAL::eFlowState, ED::FlowState::Main);
    EXPECT_TRUE(screen->IsEnable());
    // The play button's word is wider in Japanese: it shrinks into its box,
    // which keeps clear of the arrow, and comes back to full size in English.
    engine::Transform* play = screen->m_goSortRoot[3]->transform()->Find("Play");
    engine::Text* word = play->Find("Label")->gameObject()->GetComponent<engine::Text>();
    const engine::Rect arrow =
        play->Find("Arrow")->gameObject()->GetComponent<engine::RectTransform>()->rect();
    const float arrowRight =
        play->Find("Arrow")->gameObject()->GetComponent<engine::RectTransform>()->anchoredPosition().x +
        arrow.width * 0.5f;
    const float wordLeft = word->rectTransform()->anchoredPosition().x - word->preferredWidth() * 0.5f;
    EXPECT_EQ(word->text(), "スタート");
    EXPECT_LE(word->preferredWidth(), word->rectTransform()->rect().width);
    EXPECT_GE(wordLeft, arrowRight) << "the word runs into the arrow";
    EXPECT_LT(word->fontSize(), 92);

    // The way a player does it: the option popup's language page, then its close button.
    auto* option = UIPopupMgr::Instance()->setShowPopup<Popup_Option>(PopupType::Option);
    ASSERT_NE(option, nullptr);
    option->setPlay();
    option->Event_Language();
    option->Event_LanguageChanged(static_cast<int>(ED::LanguageType::English));
    EXPECT_EQ(best->text(), "ベスト") << "the screen behind follows when the page closes";
    option->Event_Close();
    EXPECT_EQ(best->text(), "BEST");
    EXPECT_EQ(word->fontSize(), 92);
    EXPECT_TRUE(UIPopupMgr::Instance()->IsEnable(PopupType::Option)) << "back on the popup's main page";

    // Closed by the back key from the language page: the screen behind
    // follows all the same.
    const ED::LanguageType languages[] = {ED::LanguageType::Korean, ED::LanguageType::Japanese};
    for (ED::LanguageType language : languages) {
        option->setPlay();
        option->Event_Language();
        option->Event_LanguageChanged(static_cast<int>(language));
        app->PressBack();
        app->Step(2);
        EXPECT_FALSE(UIPopupMgr::Instance()->IsEnable(PopupType::Option));
        EXPECT_EQ(best->text(), TableData::getStringData("Wrd_Best", language).value_or("?"));
        EXPECT_EQ(word->text(), TableData::getStringData("Wrd_Play", language).value_or("?"));
        EXPECT_TRUE(screen->IsEnable());
        option = UIPopupMgr::Instance()->setShowPopup<Popup_Option>(PopupType::Option);
    }
    UIPopupMgr::Instance()->ClosePopup(PopupType::Option);
}

// These are static functions, so no app, fixture or built resources are needed and the test runs
// where the others are skipped.
TEST(UI_MainText, TheCountdownReadsMinutesAndSeconds) {
    // Fractions are dropped, not rounded: 59.99 stays at 00:59, and 754.9 is 12 * 60 + 34.9, so
    // 12:34. Minutes do not roll over into hours, which is why 6000 seconds read 100:00.
    const struct {
        float seconds;
        const char* text;
    } cases[] = {{0.f, "00:00"}, {59.99f, "00:59"}, {60.f, "01:00"}, {754.9f, "12:34"}, {6000.f, "100:00"}};
    for (const auto& c : cases)
        EXPECT_EQ(UI_Main::FormatAdsTimer(c.seconds), c.text) << c.seconds;
    EXPECT_EQ(MainMgr::AdsGoldFor(0), 100);
    EXPECT_EQ(MainMgr::AdsGoldFor(2), 120);
    // The payout keeps growing by 10 a video with no cap at this point: 100 + 100 * 10 = 1100,
    // shown with its comma.
    EXPECT_EQ("+" + UiText::FormatNumber(MainMgr::AdsGoldFor(100)), "+1,100");
}

}  // namespace
