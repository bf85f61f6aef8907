// Every screen on devices whose screen has edges the interface must keep
// clear of (a notch or an island at the top, a home bar at the bottom, round
// corners at the sides) and on a tablet: each button, word and picture the
// player can see lies inside the safe area, and what must reach the screen's
// edges (the dims behind dialogs, the gallery's backdrop, the touch catchers)
// still covers the whole screen. The screens are walked as a player meets
// them, on a page that shows every button it can: the logo, the main screen
// with every popup, the games screens, the gallery and its whole picture, the
// story, and a run with its pause and continue offer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "content/ContentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/platform/headless/HeadlessApp.h"
#include "engine/platform/headless/HeadlessDevice.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Text.h"
#include "game/base/GLOBAL.h"
#include "game/base/UIPopupMgr.h"
#include "game/base/UIRoot.h"
#include "game/play/InGameMgr.h"
#include "game/play/Popup_Continue.h"
#include "game/play/UI_InGame.h"
#include "game/profile/Account.h"
#include "game/screens/GalleryFullPicture.h"
#include "game/screens/Popup_Msg.h"
#include "game/screens/Popup_Notice.h"
#include "game/screens/Popup_Option.h"
#include "game/screens/Popup_PieceAds.h"
#include "game/screens/Popup_UsePiece.h"
#include "game/screens/StoryManager.h"
#include "game/screens/StoryText.h"
#include "game/screens/UI_Gallery.h"
#include "game/services/LocalGamesService.h"
#include "game/services/UI_GamesScreen.h"
#include "game/shell/MainMgr.h"
#include "game/shell/SceneMgr.h"
#include "support/PlayState.h"
#include "support/TestSupport.h"

namespace {

using engine::Rect;
using engine::ScreenInsets;
using engine::Transform;

struct Device {
    const char* name;
    int width, height;
    ScreenInsets insets;
};

// The page's device: it can hand the player files, so the options show their
// file buttons as they do in a browser.
class PageDevice : public engine::HeadlessDevice {
public:
    using HeadlessDevice::HeadlessDevice;
    bool canTransferFiles() const override { return true; }
};

std::string PathOf(const Transform* t) {
    std::string path = t->gameObject()->name();
    for (const Transform* p = t->parent(); p; p = p->parent())
        path = p->gameObject()->name() + "/" + path;
    return path;
}

// A rectangle in screen pixels (the canvases draw over the whole screen,
// origin bottom-left), as drawn unturned: a ring that spins keeps its place.
Rect OnScreen(const engine::RectTransform* rt) {
    const Rect r = rt->rect();
    const Transform* t = rt->transform();
    const engine::Vector3 c = t->TransformPoint({r.center().x, r.center().y, 0.f});
    auto length = [t](engine::Vector3 a, engine::Vector3 b) {
        const engine::Vector3 p = t->TransformPoint(a), q = t->TransformPoint(b);
        return std::hypot(q.x - p.x, q.y - p.y);
    };
    const float w = length({r.xMin(), r.center().y, 0.f}, {r.xMax(), r.center().y, 0.f});
    const float h = length({r.center().x, r.yMin(), 0.f}, {r.center().x, r.yMax(), 0.f});
    return Rect::MinMax(c.x - w / 2.f, c.y - h / 2.f, c.x + w / 2.f, c.y + h / 2.f);
}

// What of it is seen: a scrolling list shows only what its viewport lets through.
Rect Seen(const engine::Graphic* g) {
    Rect r = OnScreen(g->rectTransform());
    for (const Transform* t = g->transform()->parent(); t; t = t->parent()) {
        if (!t->gameObject()->GetComponent<engine::RectMask2D>())
            continue;
        const Rect m = OnScreen(t->gameObject()->GetComponent<engine::RectTransform>());
        r = Rect::MinMax(std::max(r.xMin(), m.xMin()), std::max(r.yMin(), m.yMin()),
                         std::min(r.xMax(), m.xMax()), std::min(r.yMax(), m.yMax()));
    }
    return r;
}

bool Shown(const engine::Graphic* g) {
    if (!g->gameObject()->activeInHierarchy() || g->color().a <= 0.f)
        return false;
    for (Transform* t = g->transform(); t; t = t->parent())
        if (auto* group = t->gameObject()->GetComponent<engine::CanvasGroup>())
            if (group->alpha() <= 0.f)
                return false;
    return true;
}

const engine::SafeArea* CoverOf(const Transform* t) {
    auto* area = t->gameObject()->GetComponent<engine::SafeArea>();
    return area && area->coversScreen ? area : nullptr;
}

// A backdrop or a cover spans the screen; the whole picture is the full
// view's own drawing. The carousel's cards run off the sides by design, the
// next ones peeking in; they keep to the safe area up and down. Everything
// else keeps inside.
enum class Keep { Inside, UpAndDown, Free };
Keep KeepOf(const engine::Graphic* g) {
    const Rect r = OnScreen(g->rectTransform());
    const bool spansScreen = r.xMin() <= 1.f && r.yMin() <= 1.f &&
                             r.xMax() >= static_cast<float>(engine::Screen::width()) - 1.f &&
                             r.yMax() >= static_cast<float>(engine::Screen::height()) - 1.f;
    if (spansScreen || CoverOf(g->transform()))
        return Keep::Free;
    const std::string path = PathOf(g->transform());
    if (path.find("/FullPicture/Picture") != std::string::npos)
        return Keep::Free;
    if (path.find("/Carousel/") != std::string::npos)
        return Keep::UpAndDown;
    return Keep::Inside;
}

class SafeAreaLayoutTest : public ::testing::TestWithParam<Device> {
protected:
    void SetUp() override {
        if (!testsupport::BuiltAssets())
            GTEST_SKIP() << "no built resource folder";
        testsupport::ResetPlayState();
        content::RegisterAll();
        engine::HeadlessApp::Config c;
        c.dataDir = dir.path() / "data";
        c.assetsDir = testsupport::BuiltAssets();
        c.seed = 5;
        c.width = GetParam().width;
        c.height = GetParam().height;
        app = std::make_unique<engine::HeadlessApp>(c);
        engine::Screen::SetSafeAreaInsets(GetParam().insets);
        page = std::make_unique<PageDevice>(c.dataDir);
        appDevice = &engine::Device::Get();
        engine::Device::Set(page.get());
        // Korean shows the privacy button too; every link is set, so every
        // button the options can show is shown.
        engine::PlayerPrefs::SetInt(Account::kRegLanguage, static_cast<int>(ED::LanguageType::Korean));
        const auto settings = dir.path() / "settings.json";
        std::ofstream(settings) << R"({"maker_homepage_url": "https://maker.test/",
            "privacy_policy_url": "https://maker.test/privacy", "partner_homepage_url": "https://partner.test/",
            "store_url": "https://store.test/"})";
        ASSERT_TRUE(engine::Settings::Load(settings));
    }
    void TearDown() override {
        if (appDevice)
            engine::Device::Set(appDevice);
        app.reset();
        engine::Screen::SetSafeAreaInsets({});
        testsupport::ResetPlayState();
    }

    // Everything shown stands where it should on this screen.
    void ExpectLaidOut(const std::string& where) {
        const Rect safe = engine::Screen::safeArea();
        const Rect screen{0.f, 0.f, static_cast<float>(engine::Screen::width()),
                          static_cast<float>(engine::Screen::height())};
        ASSERT_LT(safe.height, screen.height) << "the insets were not believed";
        constexpr float kSlack = 1.f;
        int checked = 0;
        auto inside = [&](const engine::Graphic* g, Keep keep) {
            const Rect r = Seen(g);
            const bool across = r.xMin() >= safe.xMin() - kSlack && r.xMax() <= safe.xMax() + kSlack;
            const bool down = r.yMin() >= safe.yMin() - kSlack && r.yMax() <= safe.yMax() + kSlack;
            EXPECT_TRUE(down && (across || keep == Keep::UpAndDown))
                << where << ": " << PathOf(g->transform()) << " at " << r.xMin() << "…" << r.xMax() << " × "
                << r.yMin() << "…" << r.yMax() << " leaves the safe area " << safe.xMin() << "…"
                << safe.xMax() << " × " << safe.yMin() << "…" << safe.yMax();
            ++checked;
        };
        for (const engine::Image* img : engine::FindObjectsOfType<engine::Image>()) {
            if (!img->sprite() || !Shown(img))
                continue;
            if (const Keep keep = KeepOf(img); keep != Keep::Free)
                inside(img, keep);
        }
        for (const engine::Text* txt : engine::FindObjectsOfType<engine::Text>()) {
            if (!txt->text().empty() && Shown(txt))
                inside(txt, KeepOf(txt));
        }
        EXPECT_GT(checked, 0) << where << ": nothing was shown";
        // The dims, backdrops and catchers reach every edge, and no further.
        for (const engine::SafeArea* area : engine::FindObjectsOfType<engine::SafeArea>()) {
            if (!area->coversScreen)
                continue;
            const Rect r = OnScreen(area->gameObject()->GetComponent<engine::RectTransform>());
            EXPECT_NEAR(r.xMin(), 0.f, kSlack) << where << ": " << PathOf(area->transform());
            EXPECT_NEAR(r.yMin(), 0.f, kSlack) << where << ": " << PathOf(area->transform());
            EXPECT_NEAR(r.xMax(), screen.xMax(), kSlack) << where << ": " << PathOf(area->transform());
            EXPECT_NEAR(r.yMax(), screen.yMax(), kSlack) << where << ": " << PathOf(area->transform());
        }
    }

    // A popup's dim is one of the covers checked above: it must be there.
    void ExpectDimmed(engine::GameObject* popup, const std::string& where) {
        ASSERT_NE(popup, nullptr) << where;
        bool dimmed = false;
        for (const engine::SafeArea* area : popup->GetComponentsInChildren<engine::SafeArea>())
            dimmed = dimmed || area->coversScreen;
        EXPECT_TRUE(dimmed) << where << " has no dim over the whole screen";
    }

    // A popup, once its opening has played.
    template <typename T, typename Show>
    void ExpectPopup(PopupType kind, const std::string& where, Show show) {
        UIPopupMgr* popups = UIPopupMgr::Instance();
        auto* popup = popups->setShowPopup<T>(kind);
        ASSERT_NE(popup, nullptr) << where;
        show(popup);
        app->Step(60);
        ExpectLaidOut(where);
        ExpectDimmed(popup->gameObject(), where);
        popups->ClosePopup(kind);
        app->Step(2);
    }

    void OpenMain() {
        ASSERT_TRUE(app->LoadScene("Main"));
        ASSERT_TRUE(
            app->StepUntil([] { return MainMgr::HasInstance() && MainMgr::Instance()->IsStarted(); }, 900))
            << "the main screen never started";
        app->Step(5);
        for (PopupType kind : UIPopupMgr::kBackKeyOrder)
            UIPopupMgr::Instance()->ClosePopup(kind);
        app->Step(60);
    }

    testsupport::TempDir dir;
    std::unique_ptr<engine::HeadlessApp> app;
    std::unique_ptr<PageDevice> page;
    engine::DeviceServices* appDevice = nullptr;
};

TEST_P(SafeAreaLayoutTest, TheLogo) {
    ASSERT_TRUE(app->LoadScene("Begin"));
    // The emblem has bounced in and the name has risen under it.
    app->Step(70);
    ExpectLaidOut("the logo");
}

TEST_P(SafeAreaLayoutTest, TheMainScreenAndEveryPopupOverIt) {
    OpenMain();
    ExpectLaidOut("the main screen");

    ExpectPopup<Popup_Notice>(PopupType::Notice, "the notice", [](Popup_Notice* p) { p->setPlay(); });
    ExpectPopup<Popup_Option>(PopupType::Option, "the options", [](Popup_Option* p) { p->setPlay(); });
    ExpectPopup<Popup_Option>(PopupType::Option, "the languages", [](Popup_Option* p) {
        p->setPlay();
        p->setUp_Page(Popup_Option::PageType::Language);
    });
    for (ED::PopupMsgType layout :
         {ED::PopupMsgType::Btn_One_Ok, ED::PopupMsgType::Btn_Two_Ok_Cancel, ED::PopupMsgType::RateUs}) {
        ExpectPopup<Popup_Msg>(PopupType::Msg, std::string("a message ").append(EnumName(layout)),
                               [layout](Popup_Msg* p) { p->setPlay("Msg_Storage_Unavailable", layout); });
    }
    ExpectPopup<Popup_PieceAds>(PopupType::PieceAds, "the piece for a video",
                                [](Popup_PieceAds* p) { p->setPlay(nullptr); });
    ExpectPopup<Popup_UsePiece>(PopupType::UsePiece, "the piece to open",
                                [](Popup_UsePiece* p) { p->setPlay(nullptr); });

    // The games screens open where the popups do.
    for (const char* prefab :
         {LocalGamesService::kLeaderboardPrefab, LocalGamesService::kAchievementsPrefab}) {
        engine::GameObject* go = GLOBAL::getObjectLoad(prefab, UIRoot::Instance()->goThis());
        ASSERT_NE(go, nullptr) << prefab;
        if (auto* screen = go->GetComponent<UI_GamesScreen>()) {
            if (std::string(prefab) == LocalGamesService::kLeaderboardPrefab)
                screen->setPlayLeaderboard({{1234567, "2026.12.21"}, {9999, "2026.12.24"}});
            else
                screen->setPlayAchievements({{"Ach_3Play", "Ach_3Play_Info", true, "2026.12.18", 3, 3}});
        }
        app->Step(30);
        ExpectLaidOut(prefab);
        ExpectDimmed(go, prefab);
        engine::Object::Destroy(go);
        app->Step(1);
    }
}

TEST_P(SafeAreaLayoutTest, TheGalleryAndAWholePicture) {
    OpenMain();
    SceneMgr::Instance()->setFlow(ED::FlowState::Gallery, nullptr);
    ASSERT_TRUE(
        app->StepUntil([] { return UI_Gallery::HasInstance() && UI_Gallery::Instance()->m_bIsPlay; }, 600))
        << "the gallery never opened";
    app->Step(30);
    ExpectLaidOut("the gallery");

    UI_Gallery* gallery = UI_Gallery::Instance();
    ASSERT_TRUE(gallery->m_scrFullPicture);
    gallery->m_scrFullPicture->setPlay(GLOBAL::getAtlas("Atlas_Main", "icon_close"), {});
    app->Step(40);
    ASSERT_TRUE(gallery->m_scrFullPicture->gameObject()->activeInHierarchy());
    ExpectLaidOut("the whole picture");
}

TEST_P(SafeAreaLayoutTest, TheStoryWithItsCaption) {
    ASSERT_TRUE(app->LoadScene("Story"));
    ASSERT_TRUE(app->StepUntil([] { return StoryManager::HasInstance(); }, 300));
    app->Step(10);
    StoryManager* story = StoryManager::Instance();
    story->EnableTextScript();
    app->Step(30);
    ExpectLaidOut("the story");
    // On a tall screen the caption stays over the tale, clear of the skip button.
    ASSERT_TRUE(story->obj_skip && story->stroyText && story->stroyText->txt_script);
    const Rect skip = OnScreen(story->obj_skip->GetComponent<engine::RectTransform>());
    const Rect box = OnScreen(story->stroyText->txt_script->transform()
                                  ->parent()
                                  ->gameObject()
                                  ->GetComponent<engine::RectTransform>());
    EXPECT_TRUE(skip.yMin() >= box.yMax() || skip.yMax() <= box.yMin() || skip.xMin() >= box.xMax() ||
                skip.xMax() <= box.xMin())
        << "the skip button (" << skip.yMin() << "…" << skip.yMax() << ") covers the caption box ("
        << box.yMin() << "…" << box.yMax() << ")";
}

TEST_P(SafeAreaLayoutTest, ARunItsPauseAndTheContinueOffer) {
    ASSERT_TRUE(app->LoadScene("InGame"));
    ASSERT_TRUE(app->StepUntil(
        [] {
            return InGameMgr::HasInstance() && GLOBAL::eFlowState == ED::FlowState::InGame &&
                   GLOBAL::eInGameState == ED::InGameState::Ready;
        },
        600));
    UI_InGame* ui = InGameMgr::Instance()->m_scrUI.get();
    ui->Event_Test_Auto();
    ASSERT_TRUE(app->StepUntil([] { return InGameMgr::Instance()->m_nCurLandingBoxIndex >= 5; }, 3600));
    ExpectLaidOut("a run");

    ui->Event_Pause();
    app->Step(30);
    ASSERT_TRUE(ui->m_goBtnPauseRelease->activeInHierarchy());
    ExpectLaidOut("the pause");
    ui->Event_Pause_Release();
    app->Step(5);

    ExpectPopup<Popup_Continue>(PopupType::Continue, "the continue offer",
                                [](Popup_Continue* p) { p->setPlay({}); });
}

// Points and pixels as the devices report them: pixels = points × the ratio.
INSTANTIATE_TEST_SUITE_P(
    Devices, SafeAreaLayoutTest,
    ::testing::Values(
        // 390 × 844 points at 3: a notch of 47 points, a home bar of 34.
        Device{"NotchedPhone", 1170, 2532, {0, 141, 0, 102}},
        // 430 × 932 points at 3: an island of 59 points.
        Device{"IslandPhone", 1290, 2796, {0, 177, 0, 102}},
        // A narrow phone with a hole in the screen and round corners that cut in at the sides.
        Device{"RoundCornersPhone", 1080, 2400, {54, 110, 54, 72}},
        // The reference's own shape with a camera hole in the status bar: the
        // reference no longer fits the height and only the top is cut into.
        Device{"CutoutPhone", 1080, 1920, {0, 96, 0, 0}},
        // 834 × 1194 points at 2: a status bar of 24 points and a home bar of 20.
        Device{"Tablet", 1668, 2388, {0, 48, 0, 40}}),
    [](const ::testing::TestParamInfo<Device>& info) { return std::string(info.param.name); });

}  // namespace
