// Every word the game shows, in each of the five languages, measured with the
// real font in the box it is drawn in: it must fit that box, keep a clear gap
// from the icons and buttons beside it, and stay inside the plate it sits on.
// The screens are walked as a player meets them: the main screen with its
// notice, the options, the messages, the piece popups, the games screens, the
// gallery with every picture's name and caption, the story with every caption;
// and the page's own: the options with their file buttons, and what the page
// says about its saves.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/ContentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/platform/headless/HeadlessApp.h"
#include "engine/platform/headless/HeadlessDevice.h"
#include "engine/render/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/base/GLOBAL.h"
#include "game/base/UIPopupMgr.h"
#include "game/profile/Account.h"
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
#include "game/tables/TableData.h"
#include "support/PlayState.h"
#include "support/TestSupport.h"

namespace {

using engine::Rect;
using engine::Text;
using engine::Transform;
using engine::Vector3;

// The clear gap, in interface units of the 1080-wide screen, that a word keeps
// from an icon beside it and from the edge of the plate it sits on.
constexpr float kMargin = 8.f;

Rect Bounds(const std::vector<Vector3>& points) {
    float x0 = points[0].x, y0 = points[0].y, x1 = x0, y1 = y0;
    for (const Vector3& p : points) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

// A rectangle of `from`'s own space, in the space of `to`.
Rect Into(const Rect& r, Transform* from, Transform* to) {
    std::vector<Vector3> corners;
    for (float x : {r.xMin(), r.xMax()})
        for (float y : {r.yMin(), r.yMax()})
            corners.push_back(to->InverseTransformPoint(from->TransformPoint({x, y, 0.f})));
    return Bounds(corners);
}

Rect Inset(const Rect& r, float by) {
    return Rect::MinMax(r.xMin() + by, r.yMin() + by, r.xMax() - by, r.yMax() - by);
}
bool Inside(const Rect& inner, const Rect& outer, float slack = 0.5f) {
    return inner.xMin() >= outer.xMin() - slack && inner.xMax() <= outer.xMax() + slack &&
           inner.yMin() >= outer.yMin() - slack && inner.yMax() <= outer.yMax() + slack;
}
bool Apart(const Rect& a, const Rect& b, float gap) {
    return a.xMax() + gap <= b.xMin() || b.xMax() + gap <= a.xMin() || a.yMax() + gap <= b.yMin() ||
           b.yMax() + gap <= a.yMin();
}

// What the words cover in the text's own space, at the size they are drawn
// at, placed as the text draws them: across, from the pen's start to its end
// on the widest line (and any glyph reaching past it); down, the glyphs' own
// ink, so that a line of capitals is as tall as its capitals.
Rect Ink(const Text* t) {
    const Rect r = t->rectTransform()->rect();
    const auto lines = t->LayoutLines();
    const auto& font = t->font();
    if (!font || lines.empty())
        return {r.center().x, r.center().y, 0.f, 0.f};
    const int pixels = t->drawnFontSize();
    const float size = static_cast<float>(pixels);
    const float pitch = font->LineHeight(size) * t->lineSpacing();
    const float ascent = font->Ascent(size), descent = font->Descent(size);
    const float block = (lines.size() - 1) * pitch + ascent + descent;
    const int column = static_cast<int>(t->alignment()) % 3;
    const int row = static_cast<int>(t->alignment()) / 3;
    const float top = row == 0 ? r.yMax() : row == 1 ? r.center().y + block * 0.5f : r.yMin() + block;
    std::vector<Vector3> points;
    for (size_t i = 0; i < lines.size(); ++i) {
        const float baseline = top - ascent - static_cast<float>(i) * pitch;
        const float w = lines[i].width;
        float x = column == 0 ? r.xMin() : column == 1 ? r.center().x - w * 0.5f : r.xMax() - w;
        if (!lines[i].text.empty()) {
            points.push_back({x, baseline, 0.f});
            points.push_back({x + w, baseline, 0.f});
        }
        for (char32_t c : lines[i].text) {
            if (const engine::Font::Glyph* g = font->GetGlyph(c, pixels); g && g->width > 0) {
                points.push_back({x + g->left, baseline + g->top, 0.f});
                points.push_back({x + g->left + g->width, baseline + g->top - g->height, 0.f});
            }
            x += font->GetCharacterAdvance(c, size);
        }
    }
    return points.empty() ? Rect{r.center().x, r.center().y, 0.f, 0.f} : Bounds(points);
}

bool Visible(const engine::Graphic* g) {
    if (!g->gameObject()->activeInHierarchy() || g->color().a <= 0.f)
        return false;
    for (Transform* t = g->transform(); t; t = t->parent())
        if (auto* group = t->gameObject()->GetComponent<engine::CanvasGroup>())
            if (group->alpha() <= 0.f)
                return false;
    return true;
}

std::string PathOf(const Transform* t) {
    std::string path = t->gameObject()->name();
    for (const Transform* p = t->parent(); p; p = p->parent())
        path = p->gameObject()->name() + "/" + path;
    return path;
}

// One text as it stands: in its box, apart from what is beside it, on its plate.
void ExpectFits(const Text* t, const std::string& where) {
    const std::string what = where + ": " + PathOf(t->transform()) + " \"" + t->text() + "\"";
    const Rect box = t->rectTransform()->rect();
    const Rect ink = Ink(t);
    // A glyph may lean a unit or two past its pen (a side bearing), as type does.
    EXPECT_TRUE(Inside(ink, box, 2.f)) << what << " runs out of its box (" << ink.width << " × " << ink.height
                                       << " in " << box.width << " × " << box.height << ")";
    Transform* parent = t->transform()->parent();
    if (!parent)
        return;
    const Rect inkInParent = Into(ink, t->transform(), parent);
    // The plate or button the words are written on, when their box is on it.
    if (auto* plate = parent->gameObject()->GetComponent<engine::Image>(); plate && plate->sprite()) {
        const Rect plateRect = plate->rectTransform()->rect();
        if (Inside(Into(box, t->transform(), parent), plateRect)) {
            EXPECT_TRUE(Inside(inkInParent, Inset(plateRect, kMargin)))
                << what << " comes within " << kMargin << " of the edge of " << PathOf(parent);
        }
    }
    // Icons, buttons and other words beside it; a picture under the whole text is its backdrop.
    for (Transform* sibling : parent->children()) {
        if (sibling == t->transform())
            continue;
        Rect other;
        if (auto* img = sibling->gameObject()->GetComponent<engine::Image>();
            img && img->sprite() && Visible(img)) {
            other = Into(img->rectTransform()->rect(), sibling, parent);
            if (Inside(inkInParent, Inset(other, kMargin)))
                continue;
        } else if (auto* txt = sibling->gameObject()->GetComponent<Text>();
                   txt && Visible(txt) && !txt->text().empty()) {
            other = Into(Ink(txt), sibling, parent);
        } else {
            continue;
        }
        EXPECT_TRUE(Apart(inkInParent, other, kMargin))
            << what << " touches " << PathOf(sibling) << " (closer than " << kMargin << ")";
    }
}

struct Family {
    std::vector<std::string> texts;
};

class TextLayoutTest : public ::testing::TestWithParam<ED::LanguageType> {
protected:
    void SetUp() override {
        assets = testsupport::BuiltAssets();
        if (!assets)
            GTEST_SKIP() << "no built resource folder";
        testsupport::ResetPlayState();
        content::RegisterAll();
        engine::HeadlessApp::Config c;
        c.dataDir = dir.path() / "data";
        c.assetsDir = assets;
        c.seed = 5;
        app = std::make_unique<engine::HeadlessApp>(c);
        // The player's language, as the options would have stored it.
        engine::PlayerPrefs::SetInt(Account::kRegLanguage, static_cast<int>(GetParam()));
        // Every link shown, so that their buttons are measured too.
        const auto settings = dir.path() / "settings.json";
        std::ofstream(settings) << R"({"maker_homepage_url": "https://maker.test/",
            "privacy_policy_url": "https://maker.test/privacy", "partner_homepage_url": "https://partner.test/",
            "store_url": "https://store.test/"})";
        ASSERT_TRUE(engine::Settings::Load(settings));
    }
    void TearDown() override {
        app.reset();
        testsupport::ResetPlayState();
    }

    // Every visible text in the loaded scenes, and every text of the same kind
    // that the same box shows at other times (another picture's caption).
    void ExpectEveryTextFits(const std::string& where) {
        int measured = 0;
        for (Text* t : engine::FindObjectsOfType<Text>()) {
            if (!Visible(t) || t->text().empty())
                continue;
            ++measured;
            ExpectFits(t, where);
            for (const Family& f : families) {
                if (std::find(f.texts.begin(), f.texts.end(), t->text()) == f.texts.end())
                    continue;
                const std::string shown = t->text();
                for (const std::string& other : f.texts) {
                    t->SetText(other);
                    ExpectFits(t, where);
                }
                t->SetText(shown);
            }
        }
        EXPECT_GT(measured, 0) << where << ": no text was found to measure";
    }

    void LoadFamilies() {
        Family names, captions;
        for (int i = 1; i <= 12; ++i) {
            names.texts.push_back(TableData::getItemStrData(1000 + i).value_or(""));
            captions.texts.push_back(TableData::getItemStrData(2000 + i).value_or(""));
        }
        families = {names, captions};
    }

    const char* assets = nullptr;
    testsupport::TempDir dir;
    std::unique_ptr<engine::HeadlessApp> app;
    std::vector<Family> families;
};

bool MainStarted() {
    return MainMgr::HasInstance() && MainMgr::Instance()->IsStarted();
}

TEST_P(TextLayoutTest, EveryTextOfTheMainSceneFitsItsBox) {
    ASSERT_TRUE(app->LoadScene("Main"));
    ASSERT_TRUE(app->StepUntil(MainStarted, 600)) << "the main screen never started";
    app->Step(5);
    ASSERT_EQ(Account::Instance()->LANGUAGE(), GetParam());
    LoadFamilies();
    UIPopupMgr* popups = UIPopupMgr::Instance();

    // A fresh start opens on the notice.
    if (!popups->IsEnable(PopupType::Notice))
        if (auto* notice = popups->setShowPopup<Popup_Notice>(PopupType::Notice))
            notice->setPlay();
    app->Step(2);
    EXPECT_TRUE(popups->IsEnable(PopupType::Notice));
    ExpectEveryTextFits("the notice");
    popups->ClosePopup(PopupType::Notice);
    app->Step(2);
    ExpectEveryTextFits("the main screen");

    if (auto* option = popups->setShowPopup<Popup_Option>(PopupType::Option)) {
        option->setPlay();
        app->Step(2);
        ExpectEveryTextFits("the options");
        option->setUp_Page(Popup_Option::PageType::Language);
        app->Step(2);
        ExpectEveryTextFits("the languages");
        popups->ClosePopup(PopupType::Option);
    } else {
        ADD_FAILURE() << "no options";
    }

    const std::pair<const char*, ED::PopupMsgType> messages[] = {
        {"Sys_Game_Exit", ED::PopupMsgType::Btn_Two_Ok_Cancel},
        {"Sys_Rate_Us", ED::PopupMsgType::RateUs},
        {"Msg_Download_Success", ED::PopupMsgType::Btn_One_Ok},
        {"Msg_Download_Failed", ED::PopupMsgType::Btn_One_Close},
    };
    for (const auto& [key, layout] : messages) {
        auto* msg = popups->setShowPopup<Popup_Msg>(PopupType::Msg);
        ASSERT_NE(msg, nullptr);
        msg->setPlay(key, layout);
        app->Step(2);
        ExpectEveryTextFits(key);
        popups->ClosePopup(PopupType::Msg);
    }

    if (auto* ads = popups->setShowPopup<Popup_PieceAds>(PopupType::PieceAds)) {
        ads->setPlay(nullptr);
        app->Step(2);
        ExpectEveryTextFits("the piece for a video");
        popups->ClosePopup(PopupType::PieceAds);
    } else {
        ADD_FAILURE() << "no piece-for-video popup";
    }
    if (auto* use = popups->setShowPopup<Popup_UsePiece>(PopupType::UsePiece)) {
        use->setPlay(nullptr);
        app->Step(2);
        ExpectEveryTextFits("the piece to open");
        popups->ClosePopup(PopupType::UsePiece);
    } else {
        ADD_FAILURE() << "no piece popup";
    }

    engine::GameObject* canvas = popups->gameObject();
    if (auto* go = GLOBAL::getObjectLoad(LocalGamesService::kLeaderboardPrefab, canvas)) {
        if (auto* screen = go->GetComponent<UI_GamesScreen>())
            screen->setPlayLeaderboard({{1234567, "2026.12.21"}, {9999, "2026.12.24"}, {7, "2026.12.20"}});
        app->Step(2);
        ExpectEveryTextFits("the leaderboard");
        engine::Object::Destroy(go);
        app->Step(1);
    }
    if (auto* go = GLOBAL::getObjectLoad(LocalGamesService::kAchievementsPrefab, canvas)) {
        if (auto* screen = go->GetComponent<UI_GamesScreen>())
            screen->setPlayAchievements({{"Ach_3Play", "Ach_3Play_Info", true, "2026.12.18", 3, 3},
                                         {"Ach_100Play", "Ach_100Play_Info", false, "", 42, 100},
                                         {"Ach_10000Accu", "Ach_10000Accu_Info", false, "", 7310, 10000},
                                         {"Ach_1000Score", "Ach_1000Score_Info", false, "", 999, 1000},
                                         {"Ach_1Picture", "Ach_1Picture_Info", false, "", 0, 1}});
        app->Step(2);
        ExpectEveryTextFits("the achievements");
        engine::Object::Destroy(go);
        app->Step(1);
    }

    SceneMgr::Instance()->setFlow(ED::FlowState::Gallery, nullptr);
    ASSERT_TRUE(
        app->StepUntil([] { return UI_Gallery::HasInstance() && UI_Gallery::Instance()->m_bIsPlay; }, 600))
        << "the gallery never opened";
    app->Step(30);
    ExpectEveryTextFits("the gallery");
}

// The page's device: it hands the player files, so the options show their
// file buttons as they do in a browser.
class PageDevice : public engine::HeadlessDevice {
public:
    using HeadlessDevice::HeadlessDevice;
    bool canTransferFiles() const override { return true; }
};

TEST_P(TextLayoutTest, EveryTextOfThePageOnlyButtonsAndStorageMessagesFitsItsBox) {
    PageDevice page(dir.path() / "data");
    // The app's own device comes back before the app goes.
    struct Restore {
        engine::DeviceServices* device;
        ~Restore() { engine::Device::Set(device); }
    } restore{&engine::Device::Get()};
    engine::Device::Set(&page);
    ASSERT_TRUE(app->LoadScene("Main"));
    ASSERT_TRUE(app->StepUntil(MainStarted, 600)) << "the main screen never started";
    app->Step(5);
    UIPopupMgr* popups = UIPopupMgr::Instance();
    for (PopupType kind : UIPopupMgr::kBackKeyOrder)
        popups->ClosePopup(kind);

    auto* option = popups->setShowPopup<Popup_Option>(PopupType::Option);
    ASSERT_NE(option, nullptr);
    option->setPlay();
    app->Step(2);
    ASSERT_TRUE(option->m_goTransfer && option->m_goTransfer->activeInHierarchy());
    ExpectEveryTextFits("the options on the page");
    popups->ClosePopup(PopupType::Option);

    // What the page tells the player about its saves and the files they carry.
    for (const char* key : {"Msg_Storage_Unavailable", "Msg_Open_Elsewhere", "Msg_Save_Failed",
                            "Msg_SaveFile_Failed", "Msg_LoadFile_Failed"}) {
        auto* msg = popups->setShowPopup<Popup_Msg>(PopupType::Msg);
        ASSERT_NE(msg, nullptr);
        msg->setPlay(key, ED::PopupMsgType::Btn_One_Ok);
        app->Step(2);
        ExpectEveryTextFits(key);
        popups->ClosePopup(PopupType::Msg);
    }
}

TEST_P(TextLayoutTest, EveryCaptionAndButtonOfTheStoryFitsItsBox) {
    ASSERT_TRUE(app->LoadScene("Story"));
    ASSERT_TRUE(app->StepUntil([] { return StoryManager::HasInstance(); }, 300));
    app->Step(10);
    StoryManager* story = StoryManager::Instance();
    ASSERT_TRUE(story->stroyText && story->stroyText->txt_script);
    story->EnableTextScript();
    StoryText* captions = story->stroyText.get();
    // The first five captions are shown one after another in one box.
    std::vector<std::string> shown;
    std::string firstFive;
    for (int i = 0; i < StoryText::kCaptionCount; ++i) {
        const std::string& caption = captions->list_text[static_cast<size_t>(i)];
        if (i < 5) {
            firstFive += caption;
            shown.push_back(firstFive);
        } else {
            shown.push_back(caption);
        }
    }
    for (const std::string& caption : shown) {
        captions->txt_script->SetText(caption);
        app->Step(1);
        ExpectEveryTextFits("the story");
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, TextLayoutTest,
                         ::testing::Values(ED::LanguageType::Korean, ED::LanguageType::Japanese,
                                           ED::LanguageType::English, ED::LanguageType::China_S,
                                           ED::LanguageType::China_T),
                         [](const auto& info) { return std::string(EnumName(info.param)); });

}  // namespace
