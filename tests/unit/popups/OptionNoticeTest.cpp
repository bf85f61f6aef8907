/*
 * Drives the option, notice and message popups through their event methods, as their buttons
 * would, and reads back the account, the drawn sprites and words, the preference file and the
 * device's records. The fixtures build on one another: the first sets up the popups, a device and
 * preferences in a temporary folder, one derived from it feeds in language faces by hand, and
 * another swaps in a device that offers and picks files. Closing and reopening the preference file
 * stands in for a restart. Waiting language picks move on when the test runs a frame.
 */
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/PlayerPrefs.h"
#include "engine/core/ResourcePacks.h"
#include "engine/core/Settings.h"
#include "engine/device/Device.h"
#include "engine/platform/headless/HeadlessDevice.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/profile/SaveTransfer.h"
#include "game/screens/Popup_Msg.h"
#include "game/screens/Popup_Notice.h"
#include "game/screens/Popup_Option.h"
#include "game/tables/TableData.h"
#include "tests/support/TestSupport.h"
#include "tests/unit/popups/PopupFixture.h"

using namespace engine;

namespace {

// The real option and notice popups (the base fixture stands counting ones
// in their place), a device, and a preference file that outlives a reopening.
class DialogTest : public PopupTest {
protected:
    // The base set-up must run first: it registers the counting popups, which the real prefabs
    // registered below then replace.
    void SetUp() override {
        PopupTest::SetUp();
        // A skip in the base set-up returns from that function alone, so it has to be asked for
        // here before more is built.
        if (IsSkipped())
            return;
        device = std::make_unique<HeadlessDevice>(dir.path());
        Device::Set(device.get());
        PlayerPrefs::Open(PrefsFile());
        content::RegisterPopupPrefabs();
        Account::Instance()->setLanguage(ED::LanguageType::English);
    }
    // Runs after a skipped set-up too. The device is unhooked here because Device holds a plain
    // pointer, while the object itself lives until the fixture is destroyed.
    void TearDown() override {
        PlayerPrefs::Close();
        Settings::Clear();
        Device::Set(nullptr);
        PopupTest::TearDown();
    }
    std::filesystem::path PrefsFile() const { return dir.path() / "prefs.json"; }

    // Opens the popup and has it draw itself for the present account, device and settings, so
    // those must be set before the call. On failure it records the error and returns null; callers
    // assert on the result to stop their own test.
    Popup_Option* ShowOption() {
        auto* option = mgr->setShowPopup<Popup_Option>(PopupType::Option);
        EXPECT_NE(option, nullptr);
        if (option)
            option->setPlay();
        return option;
    }
    // A missing image and an image without a sprite both give "(none)", so a comparison fails with
    // readable text instead of a null access.
    static std::string SpriteName(const Ref<Image>& img) {
        return img && img->sprite() ? img->sprite()->name() : std::string("(none)");
    }
    // Keeps the order of the list and counts an unset entry as hidden, so a whole page or
    // tick-mark layout compares in one step, such as {true, false}.
    static std::vector<bool> Shown(const std::vector<Ref<GameObject>>& list) {
        std::vector<bool> out;
        for (const auto& go : list)
            out.push_back(go && go->activeSelf());
        return out;
    }
    // The popup's words that are on screen now.
    static std::vector<std::string> Words(const Popup_Option* option) {
        // The labels come in list order and the current language's name last, one place past the
        // end of m_listLabel. The test that compares two languages counts on that position.
        std::vector<std::string> out;
        for (const auto& [txt, key] : option->m_listLabel)
            out.push_back(txt->text());
        out.push_back(option->m_txtLanguage->text());
        return out;
    }

    // Declared before the device, so it is destroyed after it: the device was built on this
    // folder's path.
    testsupport::TempDir dir;
    std::unique_ptr<HeadlessDevice> device;
};

}  // namespace

TEST_F(DialogTest, TheSwitchesAreDrawnByTheAccountAndKeptInThePreferences) {
    Popup_Option* option = ShowOption();
    ASSERT_NE(option, nullptr);
    // A copied snapshot of the sound switch, so the state before a press can still be compared
    // after the popup has redrawn.
    struct Look {
        std::string icon, track, knob;
        float scale;
        Vector2 position;
    };
    auto sound = [&] {
        return Look{SpriteName(option->m_imgSoundMute), SpriteName(option->m_imgSoundToggleOnOffBG),
                    SpriteName(option->m_imgSoundTogglePoint),
                    option->m_imgSoundTogglePoint->transform()->localScale().x,
                    option->m_imgSoundTogglePoint->rectTransform()->anchoredPosition()};
    };
    // The account is changed directly here, not through the popup's event, so the popup has to be
    // told to redraw.
    Account::Instance()->setMute(false, true);
    option->setUp_Sound();
    Look on = sound();
    EXPECT_EQ(on.icon, "icon_sound_on");
    EXPECT_EQ(on.track, "toggle_2");
    EXPECT_EQ(on.knob, "button_5");
    EXPECT_FLOAT_EQ(on.scale, 0.63f);
    EXPECT_EQ(on.position, Vector2(73.f, 0.f));

    // The press flips the account's setting and redraws in one go; no setUp_Sound call is needed
    // after it.
    option->Event_SoundMute();
    Look off = sound();
    EXPECT_TRUE(Account::Instance()->IsMute());
    EXPECT_EQ(off.icon, "icon_sound_off");
    EXPECT_EQ(off.track, "toggle_3");
    EXPECT_EQ(off.knob, "toggle_4");
    EXPECT_FLOAT_EQ(off.scale, 1.f);
    EXPECT_EQ(off.position, Vector2(0.f, 0.f));
    // Drawn at the sprites' own sizes.
    EXPECT_EQ(option->m_imgSoundTogglePoint->rectTransform()->sizeDelta(),
              option->m_imgSoundTogglePoint->nativeSize());

    // Starting from off makes the first press switch vibration on, which buzzes once, and the
    // second switch it off.
    Account::Instance()->setVibes(false);
    option->setUp_Vibes();
    option->Event_Vibration();
    EXPECT_EQ(SpriteName(option->m_imgVibes), "icon_bibe_on");
    EXPECT_EQ(device->vibrations(), std::vector<int>{Popup_Option::kVibrationMs});
    option->Event_Vibration();
    EXPECT_EQ(SpriteName(option->m_imgVibes), "icon_bibe_off");
    EXPECT_EQ(SpriteName(option->m_imgVibesTogglePoint), "toggle_4");
    EXPECT_EQ(device->vibrations().size(), 1u) << "switching vibration off does not buzz";

    // Both settings are on disk the moment they change.
    PlayerPrefs::Close();
    PlayerPrefs::Open(PrefsFile());
    // The default of -1 is neither setting, so a key missing from the file cannot pass for a
    // stored 0. Sound was muted by its one press, and two presses brought vibration back to 0.
    EXPECT_EQ(PlayerPrefs::GetInt(Account::kRegMute, -1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(Account::kRegVibes, -1), 0);
}

TEST_F(DialogTest, TheLanguagePageComesBackToTheMainPageAndRedrawsTheScreenOnlyAfterAChange) {
    Popup_Option* option = ShowOption();
    ASSERT_NE(option, nullptr);
    int refreshes = 0;
    // Stands in for the screen behind the popup and counts how often it is asked to redraw.
    option->m_cbRefreshScreen = [&refreshes] { ++refreshes; };
    EXPECT_EQ(option->m_eType, Popup_Option::PageType::Main);
    // Entry 0 is the main page and entry 1 the language page; one of the two is shown at a time.
    EXPECT_EQ(Shown(option->m_goPage), (std::vector<bool>{true, false}));
    EXPECT_TRUE(option->m_goDeviceType[0]->activeSelf());
    EXPECT_FALSE(option->m_goDeviceType[1]->activeSelf());

    option->Event_Language();
    EXPECT_EQ(Shown(option->m_goPage), (std::vector<bool>{false, true}));
    // The current language again: nothing changes.
    option->Event_LanguageChanged(static_cast<int>(ED::LanguageType::English));
    EXPECT_FALSE(option->m_bIsLanguageChanged);
    // On the language page the close button goes back one page and leaves the popup open. As no
    // other language was picked, the screen behind is not redrawn.
    option->Event_Close();
    EXPECT_EQ(option->m_eType, Popup_Option::PageType::Main);
    EXPECT_TRUE(mgr->IsEnable(PopupType::Option));
    EXPECT_EQ(refreshes, 0);

    option->Event_Language();
    option->Event_LanguageChanged(static_cast<int>(ED::LanguageType::Japanese));
    EXPECT_TRUE(option->m_bIsLanguageChanged);
    // One tick mark is on, in the Japanese place, and the mark of the former language is off.
    EXPECT_EQ(Shown(option->m_goLanguage), (std::vector<bool>{false, true, false, false, false}));
    EXPECT_EQ(refreshes, 0) << "the screen behind waits for the page to close";
    option->Event_Close();
    EXPECT_EQ(refreshes, 1);
    // The flag is cleared together with the redraw, so closing the popup itself a moment later
    // does not redraw a second time.
    EXPECT_FALSE(option->m_bIsLanguageChanged);
    EXPECT_EQ(Shown(option->m_goPage), (std::vector<bool>{true, false}));

    // On the main page the close button closes.
    option->Event_Close();
    EXPECT_FALSE(mgr->IsEnable(PopupType::Option));
    EXPECT_EQ(refreshes, 1);
}

// The back key skips the step back to the main page, so the redraw owed for a changed language has
// to happen when the popup closes.
TEST_F(DialogTest, TheBackKeyClosesFromTheLanguagePageAndTheScreenBehindRedrawsOnce) {
    Popup_Option* option = ShowOption();
    ASSERT_NE(option, nullptr);
    int refreshes = 0;
    option->m_cbRefreshScreen = [&refreshes] { ++refreshes; };
    option->Event_Language();
    option->Event_LanguageChanged(static_cast<int>(ED::LanguageType::Korean));
    // A message over the options goes first, then the options themselves.
    auto* msg = mgr->setShowPopup<Popup_Msg>(PopupType::Msg);
    ASSERT_NE(msg, nullptr);
    msg->setPlay("Sys_Game_Exit", ED::PopupMsgType::Btn_Two_Ok_Cancel);
    // Closes the topmost popup and tells whether there was one to close: true for the message,
    // true for the options, then false with nothing left open.
    EXPECT_TRUE(mgr->IsOnTheTopClosePopup());
    EXPECT_FALSE(mgr->IsEnable(PopupType::Msg));
    EXPECT_TRUE(mgr->IsEnable(PopupType::Option));
    EXPECT_EQ(refreshes, 0) << "the screen behind redraws when the options close";
    EXPECT_TRUE(mgr->IsOnTheTopClosePopup());
    EXPECT_FALSE(mgr->IsEnable(PopupType::Option));
    EXPECT_EQ(refreshes, 1) << "closed by the back key, the screen behind kept the old language";
    EXPECT_FALSE(mgr->IsOnTheTopClosePopup());

    // Opened and closed again without a change, and a change already redrawn
    // by the page's own close button: no further redraw.
    option = ShowOption();
    // The page is opened but no language is picked, so the count stays at 1 when the back key
    // closes the popup.
    option->Event_Language();
    EXPECT_TRUE(mgr->IsOnTheTopClosePopup());
    option = ShowOption();
    option->Event_Language();
    option->Event_LanguageChanged(static_cast<int>(ED::LanguageType::Japanese));
    option->Event_Close();
    // The page's close button brought the count from 1 to 2. The back key that follows finds no
    // change outstanding and leaves it there.
    EXPECT_EQ(refreshes, 2);
    EXPECT_TRUE(mgr->IsOnTheTopClosePopup());
    EXPECT_EQ(refreshes, 2);
}

TEST_F(DialogTest, ChangingTheLanguageRewritesEveryWordOfThePopupAtOnce) {
    Popup_Option* option = ShowOption();
    ASSERT_NE(option, nullptr);
    // Taken as copies before the change, since the same text objects are rewritten in place.
    const std::vector<std::string> english = Words(option);
    EXPECT_EQ(english.front(), "Settings");
    EXPECT_EQ(option->m_txtLanguage->text(), "English");

    option->Event_Language();
    option->Event_LanguageChanged(static_cast<int>(ED::LanguageType::Japanese));
    const std::vector<std::string> japanese = Words(option);
    EXPECT_EQ(japanese.front(), "設定");
    EXPECT_EQ(option->m_txtLanguage->text(), "日本語");
    // With n labels the lists hold n + 1 words. Index n is the language's own name, which has no
    // entry in m_listLabel, so it gets the key "Lang_" and is passed over; it was checked above.
    for (size_t i = 0; i < english.size(); ++i) {
        // The language names read the same in every language; every other word changed.
        const std::string& key = i < option->m_listLabel.size() ? option->m_listLabel[i].second : "Lang_";
        // A search from position 0 that yields 0 means the key starts with "Lang_". Such labels
        // name languages and stay as they are.
        if (key.rfind("Lang_", 0) != 0) {
            EXPECT_NE(japanese[i], english[i]) << key;
        }
    }
    EXPECT_EQ(Account::Instance()->LANGUAGE(), ED::LanguageType::Japanese);
    EXPECT_EQ(PlayerPrefs::GetInt(Account::kRegLanguage, -1), static_cast<int>(ED::LanguageType::Japanese));

    // A message shown now speaks the new language too.
    auto* msg = mgr->setShowPopup<Popup_Msg>(PopupType::Msg);
    msg->setPlay("Sys_Game_Exit", ED::PopupMsgType::Btn_Two_Ok_Cancel);
    EXPECT_EQ(msg->m_txtMsg->text(), "ゲームを終了しますか？");
}

namespace {

// Resources that come in parts, as in the browser: each language's faces
// arrive when the test says, and the figure shown meanwhile is recorded.
class LanguageFacesTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        if (IsSkipped())
            return;
        ResourcePacks::Source source;
        // A part that is not in the map counts as fully arrived. English is left out of the list
        // below, so its faces need no wait, while the other four start at 0.
        source.progress = [this](std::string_view part) {
            const auto found = progress.find(std::string(part));
            return found == progress.end() ? 1.f : found->second;
        };
        // Receives the share to display; a negative share takes the figure off the screen.
        source.show = [this](float share) { shown.push_back(share); };
        // Only notes which part was asked for, so a request by itself moves no progress.
        source.request = [this](std::string_view part) { requested.emplace_back(part); };
        ResourcePacks::SetSource(std::move(source));
        for (const char* language : {"Korean", "Japanese", "China_S", "China_T"})
            progress[std::string("font-") + language] = 0.f;
    }
    // The source's callbacks hold a pointer to this fixture, so the source is replaced before the
    // fixture goes away.
    void TearDown() override {
        ResourcePacks::SetSource({});
        Font::SetFaceSet("");
        DialogTest::TearDown();
    }
    Popup_Option* OpenLanguagePage() {
        Popup_Option* option = ShowOption();
        if (option)
            option->Event_Language();
        return option;
    }

    // Share of each part that has arrived, from 0 to 1, or negative when it cannot arrive. It is
    // read afresh on each query, so a test can change it between frames.
    std::map<std::string, float> progress;
    std::vector<float> shown;
    std::vector<std::string> requested;
};

}  // namespace

TEST_F(LanguageFacesTest, APickedLanguageShowsOnlyOnceItsFacesAreInWithTheFigureMeanwhile) {
    Popup_Option* option = OpenLanguagePage();
    ASSERT_NE(option, nullptr);
    EXPECT_EQ(Font::faceSet(), "English");
    const std::vector<std::string> english = Words(option);

    // Set before the pick so that the figure has a value other than 0 to show: 0.25 must reach the
    // display unchanged.
    progress["font-Japanese"] = 0.25f;
    option->Event_LanguageChanged(static_cast<int>(ED::LanguageType::Japanese));
    // The pick itself sends the request, before a frame has run.
    EXPECT_EQ(requested, std::vector<std::string>{"font-Japanese"});
    Frame(2);
    EXPECT_EQ(Account::Instance()->LANGUAGE(), ED::LanguageType::English);
    EXPECT_EQ(Words(option), english) << "the old words stay until the new glyphs are in";
    EXPECT_EQ(Font::faceSet(), "English");
    ASSERT_FALSE(shown.empty());
    EXPECT_FLOAT_EQ(shown.back(), 0.25f);

    progress["font-Japanese"] = 1.f;
    // One frame is enough to notice that the part is complete; language, face set, words and the
    // changed flag then move together.
    Frame();
    EXPECT_EQ(Account::Instance()->LANGUAGE(), ED::LanguageType::Japanese);
    EXPECT_EQ(Font::faceSet(), "Japanese");
    EXPECT_EQ(option->m_txtLanguage->text(), "日本語");
    EXPECT_TRUE(option->m_bIsLanguageChanged);
    EXPECT_LT(shown.back(), 0.f) << "the figure goes with the wait";
}

TEST_F(LanguageFacesTest, TheLastPickDuringAWaitCountsAndFacesThatFailLeaveTheLanguageAsItWas) {
    Popup_Option* option = OpenLanguagePage();
    ASSERT_NE(option, nullptr);
    option->Event_LanguageChanged(static_cast<int>(ED::LanguageType::Korean));
    // A second pick while the first still waits takes its place; there is no queue of picks.
    option->Event_LanguageChanged(static_cast<int>(ED::LanguageType::China_T));
    Frame();
    // The faces of the dropped pick do arrive. Applying them would switch to a language the player
    // has already moved on from.
    progress["font-Korean"] = 1.f;
    Frame();
    EXPECT_EQ(Account::Instance()->LANGUAGE(), ED::LanguageType::English) << "Korean was replaced by Chinese";
    progress["font-China_T"] = 1.f;
    Frame();
    EXPECT_EQ(Account::Instance()->LANGUAGE(), ED::LanguageType::China_T);
    EXPECT_EQ(Font::faceSet(), "China_T");

    // Back to a language that is in: at once, no wait.
    const size_t figures = shown.size();
    // Korean was brought to 1 earlier in this test, so the change is done within the call: no
    // frame runs before the checks, and the count of displayed figures stays the same.
    option->Event_LanguageChanged(static_cast<int>(ED::LanguageType::Korean));
    EXPECT_EQ(Account::Instance()->LANGUAGE(), ED::LanguageType::Korean);
    EXPECT_EQ(shown.size(), figures);

    // Faces that cannot arrive: the language stays, the figure goes, and a
    // later pick asks for them again.
    progress["font-Japanese"] = -1.f;
    // Cleared so that the list compared at the end holds just the requests of the two Japanese
    // picks.
    requested.clear();
    option->Event_LanguageChanged(static_cast<int>(ED::LanguageType::Japanese));
    Frame(2);
    EXPECT_EQ(Account::Instance()->LANGUAGE(), ED::LanguageType::Korean);
    EXPECT_EQ(Font::faceSet(), "Korean");
    EXPECT_LT(shown.back(), 0.f);
    option->Event_LanguageChanged(static_cast<int>(ED::LanguageType::Japanese));
    // One request per pick: the two frames between them did not ask again, and the failure did not
    // leave the part marked as already requested.
    EXPECT_EQ(requested, (std::vector<std::string>{"font-Japanese", "font-Japanese"}));
}

// A pick belongs to the open popup. If it outlived the close, the language would change later with
// no popup there to show why.
TEST_F(LanguageFacesTest, ClosingTheOptionsDropsAWaitingPickAndItsFigure) {
    Popup_Option* option = OpenLanguagePage();
    ASSERT_NE(option, nullptr);
    option->Event_LanguageChanged(static_cast<int>(ED::LanguageType::China_S));
    Frame();
    EXPECT_TRUE(mgr->IsOnTheTopClosePopup());
    EXPECT_FALSE(mgr->IsEnable(PopupType::Option));
    EXPECT_LT(shown.back(), 0.f);
    // The faces arrive after the close, and the frames that follow must find no pick to apply.
    progress["font-China_S"] = 1.f;
    Frame(2);
    EXPECT_EQ(Account::Instance()->LANGUAGE(), ED::LanguageType::English);
}

TEST_F(DialogTest, ThePrivacyLinkIsForKoreanPlayersAndTheVersionIsLabelled) {
    device->SetVersionText("1.2.3");
    const auto settings = dir.path() / "settings.json";
    std::ofstream(settings) << R"({"maker_homepage_url": "https://maker.test/",
                                  "privacy_policy_url": "https://maker.test/privacy"})";
    ASSERT_TRUE(Settings::Load(settings));
    const std::vector<std::pair<ED::LanguageType, bool>> cases = {{ED::LanguageType::Korean, true},
                                                                  {ED::LanguageType::Japanese, false},
                                                                  {ED::LanguageType::English, false},
                                                                  {ED::LanguageType::China_S, false},
                                                                  {ED::LanguageType::China_T, false}};
    // The popup is not closed between rounds, so showing it again has to work out the link's
    // visibility afresh for the new language.
    for (const auto& [language, shown] : cases) {
        Account::Instance()->setLanguage(language);
        Popup_Option* option = ShowOption();
        ASSERT_NE(option, nullptr);
        EXPECT_EQ(option->m_goBtnPrivate->activeSelf(), shown) << EnumName(language);
        EXPECT_EQ(option->m_txtVersion->text(), "ver_1.2.3");
    }
}

TEST_F(DialogTest, ALinkWhoseAddressIsNotSetIsNotShown) {
    // Korean is the language that shows the privacy link, so in these cases the address alone
    // decides whether it appears.
    Account::Instance()->setLanguage(ED::LanguageType::Korean);
    const auto settings = dir.path() / "settings.json";
    struct Case {
        const char* json;
        bool homepage, privacy;
    };
    // A missing key, an empty value and an address that is not http or https all hide the link,
    // and the two links are judged separately.
    const Case cases[] = {
        {R"({})", false, false},
        {R"({"maker_homepage_url": "", "privacy_policy_url": ""})", false, false},
        {R"({"maker_homepage_url": "https://maker.test/", "privacy_policy_url": "file:///etc/passwd"})", true,
         false},
        {R"({"privacy_policy_url": "https://maker.test/privacy"})", false, true},
    };
    for (const Case& c : cases) {
        // The unnamed stream is closed at the end of this statement, so the file is complete
        // before it is loaded. Opening it also empties it, which drops the previous case's keys.
        std::ofstream(settings) << c.json;
        ASSERT_TRUE(Settings::Load(settings)) << c.json;
        Popup_Option* option = ShowOption();
        ASSERT_NE(option, nullptr);
        EXPECT_EQ(option->m_goBtnHomepage->activeSelf(), c.homepage) << c.json;
        EXPECT_EQ(option->m_goBtnPrivate->activeSelf(), c.privacy) << c.json;
        mgr->ClosePopup(PopupType::Option);
    }
}

TEST_F(DialogTest, TheLinksOpenOnlyWebAddressesFromTheSettings) {
    const auto settings = dir.path() / "settings.json";
    std::ofstream(settings)
        << R"({"maker_homepage_url": "https://maker.test/", "privacy_policy_url": "file:///etc/passwd",
                                  "store_url": "market://details?id=skyhop"})";
    ASSERT_TRUE(Settings::Load(settings));
    Popup_Option* option = ShowOption();
    ASSERT_NE(option, nullptr);
    testsupport::LogCapture log;
    option->Event_MakerHomepage();
    option->Event_Private();
    // Both events were called directly, without regard to whether their buttons are shown. The
    // file address is therefore turned away at the moment of opening as well.
    EXPECT_EQ(device->openedURLs(), std::vector<std::string>{"https://maker.test/"});

    // The rating request's store button does nothing on a machine without that store.
    auto* msg = mgr->setShowPopup<Popup_Msg>(PopupType::Msg);
    msg->setPlay("Sys_Rate_Us", ED::PopupMsgType::RateUs);
    // The message closes although no address is opened, so the count stays at the one homepage
    // address from before.
    msg->Event_Comment();
    EXPECT_FALSE(mgr->IsEnable(PopupType::Msg));
    EXPECT_EQ(device->openedURLs().size(), 1u);
}

// The scheme is matched without regard to case and something must follow it. A space or a line
// break turns the address down wherever it stands in these cases: in front, in the middle or
// before a second line.
TEST(WebAddressTest, OnlyHttpAndHttpsOnOneLinePass) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"https://skyhop.example/store", true},
        {"HTTP://skyhop.example", true},
        {"http://", false},
        {"", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=1", false},
        {"https://a.example/ --flag", false},
        {"https://a.example/\nsecond", false},
        {" https://a.example/", false},
    };
    for (const auto& [url, ok] : cases)
        EXPECT_EQ(GLOBAL::IsWebAddress(url), ok) << url;
}

TEST_F(DialogTest, TheNoticeFillsTheWidthAndScrollsItsFullHeight) {
    auto* notice = mgr->setShowPopup<Popup_Notice>(PopupType::Notice);
    ASSERT_NE(notice, nullptr);
    notice->setPlay();
    EXPECT_TRUE(notice->m_goRoot->activeSelf());
    const Vector2 native = notice->m_img->nativeSize();
    // Guards the division below, where the native width is the divisor.
    ASSERT_GT(native.x, 0.f);
    const float width = notice->m_rectTrnRoot->rect().width;
    RectTransform* rt = notice->m_img->rectTransform();
    EXPECT_FLOAT_EQ(rt->sizeDelta().x, width);
    // The height follows the width at the picture's own proportions: a picture of 600 by 1800
    // shown 300 wide would be 300 / 600 * 1800 = 900 high.
    EXPECT_NEAR(rt->sizeDelta().y, width / native.x * native.y, 0.01f);
    // With pivot and anchor at the top left and no offset, the picture hangs from the top edge,
    // and extra height runs downwards to be scrolled to.
    EXPECT_EQ(rt->pivot(), Vector2(0.f, 1.f));
    EXPECT_EQ(rt->anchorMin(), Vector2(0.f, 1.f));
    EXPECT_EQ(rt->anchoredPosition(), Vector2(0.f, 0.f));
    // The scrolled content takes the picture's height; were it shorter, the lower end of the
    // picture could not be reached.
    EXPECT_NEAR(notice->m_scrollRect->content()->sizeDelta().y, rt->sizeDelta().y, 0.01f);
    EXPECT_GT(rt->sizeDelta().y, notice->m_rectTrnRoot->rect().height) << "a tall notice that scrolls";
    EXPECT_EQ(notice->m_txtOneDayDisable->text(), "Don’t show this again");
    // The picture's badge is a word of the player's language, not part of the picture.
    EXPECT_EQ(notice->m_txtNew->text(), "NEW!");

    // Closed by the back key, it hides its content for the next showing.
    EXPECT_TRUE(mgr->IsOnTheTopClosePopup());
    EXPECT_FALSE(notice->m_goRoot->activeSelf());
}

TEST_F(DialogTest, TheNoticeCheckBoxIsKeptAcrossStarts) {
    // Puts the flag in a known state first, so the press below is sure to tick the box.
    Account::Instance()->setNoticeDisable_Save(false);
    auto* notice = mgr->setShowPopup<Popup_Notice>(PopupType::Notice);
    ASSERT_NE(notice, nullptr);
    notice->setPlay();
    EXPECT_FALSE(notice->m_goOneDayDisbleCheck->activeSelf());
    notice->Event_OneDayDisable();
    EXPECT_TRUE(notice->m_goOneDayDisbleCheck->activeSelf());
    EXPECT_TRUE(Account::Instance()->IsNoticeDisable());

    // The next start reads the flag back from the preference file.
    PlayerPrefs::Close();
    PlayerPrefs::Open(PrefsFile());
    // The account holds its own copy of the flag, so it must load again after the reopening before
    // it says anything about the file.
    Account::Instance()->setLoad();
    EXPECT_TRUE(Account::Instance()->IsNoticeDisable());
    notice->setPlay();
    EXPECT_TRUE(notice->m_goOneDayDisbleCheck->activeSelf());

    // The same event unticks the box, starting from the state that was read back from the file.
    notice->Event_OneDayDisable();
    EXPECT_FALSE(Account::Instance()->IsNoticeDisable());
    EXPECT_FALSE(notice->m_goOneDayDisbleCheck->activeSelf());
}

// One message popup serves all callers, so a new message has to drop the layout and the callback
// of the one before it. The two calls use different callback kinds, one given the answer and one
// without arguments, which are kept in separate members.
TEST_F(DialogTest, EachMessageReplacesTheLastOnesLayoutAndCallbacks) {
    auto* msg = mgr->setShowPopup<Popup_Msg>(PopupType::Msg);
    ASSERT_NE(msg, nullptr);
    int firstAnswers = 0;
    int secondCloses = 0;
    msg->setPlay("Sys_Game_Exit", ED::PopupMsgType::Btn_Two_Ok_Cancel, [&](bool) { ++firstAnswers; });
    msg->setPlay("Msg_Download_Success", ED::PopupMsgType::Btn_One_Ok, [&] { ++secondCloses; });
    EXPECT_EQ(msg->m_eType, ED::PopupMsgType::Btn_One_Ok);
    // The second call brought no callback of this kind, so the member must be emptied rather than
    // left as it was. Otherwise the first caller would be answered for a question it did not ask.
    EXPECT_FALSE(msg->m_cbResultValue);
    msg->Event_Ok();
    EXPECT_EQ(firstAnswers, 0);
    EXPECT_EQ(secondCloses, 1);
    // The callback is let go once it has been answered, so what it captured is not held by a
    // closed popup.
    EXPECT_FALSE(msg->m_cbResult);
}

namespace {

// A device that hands files to the player, as the page does: what it offers
// and the restarts asked of it are recorded, a pick is answered by the test.
class TransferDevice : public HeadlessDevice {
public:
    using HeadlessDevice::HeadlessDevice;
    bool canTransferFiles() const override { return true; }
    // The views are copied into strings, since the bytes they point to need not outlive the call.
    bool OfferFileDownload(std::string_view fileName, std::string_view bytes) override {
        offered.emplace_back(fileName, bytes);
        return true;
    }
    // Keeps the callback instead of calling it, like a picker left open. The test answers later
    // with file contents, or with nullopt for a picker that was closed.
    bool PickFileToLoad(size_t maxBytes, PickedFile done) override {
        pickLimit = maxBytes;
        pick = std::move(done);
        return true;
    }
    // Counts the request and returns, so the test carries on in the same process and can inspect
    // what was left on disk.
    bool RestartFromSavedData() override {
        ++restarts;
        return true;
    }
    std::vector<std::pair<std::string, std::string>> offered;
    PickedFile pick;
    size_t pickLimit = 0;
    int restarts = 0;
};

// Adds a device that can hand over files. The base fixture's device still exists, but the popups
// talk to the one set last.
class TransferTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        if (IsSkipped())
            return;
        transfer = std::make_unique<TransferDevice>(dir.path());
        Device::Set(transfer.get());
    }
    void TearDown() override {
        Device::Set(nullptr);
        DialogTest::TearDown();
    }
    // The gold as the preference file on disk has it.
    int GoldOnDisk() const {
        // Reads the file itself, not PlayerPrefs, so a value that is still only in memory does not
        // count. Parsing runs without exceptions: a missing or broken file gives a result that is
        // no object, and the answer is -1.
        std::ifstream in(PrefsFile());
        const nlohmann::json prefs = nlohmann::json::parse(in, nullptr, false);
        return prefs.is_object() ? prefs.value("Reg_Gold", -1) : -1;
    }
    // An empty result means that no message is open, or that it has no text to read. The tests use
    // it to say that nothing was reported.
    std::string MessageShown() {
        if (!mgr->IsEnable(PopupType::Msg))
            return "";
        auto* msg = dynamic_cast<Popup_Msg*>(mgr->getPopup(PopupType::Msg));
        return msg && msg->m_txtMsg ? msg->m_txtMsg->text() : "";
    }
    std::unique_ptr<TransferDevice> transfer;
};

}  // namespace

TEST_F(DialogTest, TheFileButtonsAreHiddenWhereTheDeviceCannotHandFilesToThePlayer) {
    Popup_Option* option = ShowOption();
    ASSERT_NE(option, nullptr);
    // Checked on its own so that a reference that was not wired up is not mistaken for a hidden
    // group.
    ASSERT_TRUE(option->m_goTransfer);
    EXPECT_FALSE(option->m_goTransfer->activeSelf());
}

TEST_F(TransferTest, TheFileButtonsShowWhereTheDeviceCanHandFilesToThePlayer) {
    Popup_Option* option = ShowOption();
    ASSERT_NE(option, nullptr);
    EXPECT_TRUE(option->m_goTransfer->activeSelf());
    std::vector<std::string> words;
    for (const auto& [txt, key] : option->m_listLabel)
        if (key == "Wrd_SaveToFile" || key == "Wrd_LoadFromFile")
            words.push_back(txt->text());
    EXPECT_EQ(words, (std::vector<std::string>{"Save to a file", "Load from a file"}));
}

TEST_F(TransferTest, SavingOffersTheWholeProgressAndLoadingItBackReplacesItAndRestarts) {
    PlayerPrefs::SetInt("Reg_Gold", 1234);
    // Written out before the export, so the file on disk holds 1234 at the time the progress is
    // gathered.
    ASSERT_TRUE(PlayerPrefs::Save());
    Popup_Option* option = ShowOption();
    ASSERT_NE(option, nullptr);
    option->Event_SaveToFile();
    ASSERT_EQ(transfer->offered.size(), 1u);
    EXPECT_EQ(transfer->offered[0].first, Popup_Option::kTransferFileName);
    const std::string file = transfer->offered[0].second;

    // The player spends, then loads the kept file: the folder has the gold
    // of the file, the old one is kept aside, and the game starts again.
    PlayerPrefs::SetInt("Reg_Gold", 5);
    ASSERT_TRUE(PlayerPrefs::Save());
    option->Event_LoadFromFile();
    // The event only opens the picker. Nothing on disk has changed until the callback is called
    // with the bytes.
    ASSERT_TRUE(transfer->pick);
    EXPECT_EQ(transfer->pickLimit, SaveTransfer::kMaxBytes);
    transfer->pick(file);
    // The disk went from 1234 to 5 and back to 1234, so the value can only have come from the
    // loaded file.
    EXPECT_EQ(GoldOnDisk(), 1234);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / SaveTransfer::kBackupFolder / "prefs.json"));
    EXPECT_EQ(transfer->restarts, 1);
    // Success shows no message; the restart is the answer the player sees.
    EXPECT_EQ(MessageShown(), "");
}

TEST_F(TransferTest, ADamagedOrForeignFileChangesNothingAndSaysSo) {
    PlayerPrefs::SetInt("Reg_Gold", 77);
    ASSERT_TRUE(PlayerPrefs::Save());
    Popup_Option* option = ShowOption();
    ASSERT_NE(option, nullptr);
    option->Event_SaveToFile();
    ASSERT_EQ(transfer->offered.size(), 1u);
    std::string damaged = transfer->offered[0].second;
    // Flips one bit in the middle byte. The length stays the same, so the damage can be noticed
    // from the contents alone.
    damaged[damaged.size() / 2] ^= 0x01;
    const std::string expected = *TableData::getStringData("Msg_LoadFile_Failed");
    // Three ways to be wrong: a real save with one bit changed, bytes that were no save to begin
    // with, and a file with nothing in it.
    for (const std::string& bytes : {damaged, std::string("not a save at all"), std::string()}) {
        PlayerPrefs::SetInt("Reg_Gold", 77);
        ASSERT_TRUE(PlayerPrefs::Save());
        option->Event_LoadFromFile();
        ASSERT_TRUE(transfer->pick);
        transfer->pick(bytes);
        EXPECT_EQ(GoldOnDisk(), 77);
        EXPECT_EQ(transfer->restarts, 0);
        // No backup folder means the file was turned down before the present progress was moved
        // aside.
        EXPECT_FALSE(std::filesystem::exists(dir.path() / SaveTransfer::kBackupFolder));
        EXPECT_EQ(MessageShown(), expected);
        // Closed so that the message seen in the next round must be a new one.
        mgr->ClosePopup(PopupType::Msg);
    }
    // A pick that came to nothing (the picker closed) is no error to show.
    option->Event_LoadFromFile();
    // nullopt says that no file was chosen, unlike the empty string above, which is a chosen file
    // without bytes and is reported as a failure.
    transfer->pick(std::nullopt);
    EXPECT_EQ(MessageShown(), "");
    EXPECT_EQ(GoldOnDisk(), 77);
}

namespace {

// A rectangle of `rt` in the space of `into`.
Rect RectIn(const RectTransform* rt, const Transform* into) {
    // Takes two opposite corners through world space into the target's space. That is enough for
    // rectangles that are moved and scaled but not tilted against each other.
    const Rect r = rt->rect();
    const Vector3 a = into->InverseTransformPoint(rt->transform()->TransformPoint({r.xMin(), r.yMin(), 0.f}));
    const Vector3 b = into->InverseTransformPoint(rt->transform()->TransformPoint({r.xMax(), r.yMax(), 0.f}));
    // Sorts the corners again, since a negative scale swaps them: x values of 5 and -5 still give
    // xMin -5 and xMax 5.
    return Rect::MinMax(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

}  // namespace

TEST_F(DialogTest, TheButtonsEachPlatformShowsStackInsideTheFrameWithoutOverlapping) {
    const auto settings = dir.path() / "settings.json";
    TransferDevice page(dir.path());
    // One platform set-up and what it should lead to. The expected buttons are listed in the order
    // the popup's hierarchy yields them, and grows says whether the frame must become taller than
    // its own 1000 units.
    struct Case {
        const char* what;
        const char* json;
        ED::LanguageType language;
        bool files;
        std::vector<const char*> shown;
        bool grows;
    };
    const char* both = R"({"maker_homepage_url": "https://maker.test/",
                           "privacy_policy_url": "https://maker.test/privacy"})";
    const Case cases[] = {
        {"the desktop without links", "{}", ED::LanguageType::English, false, {}, false},
        {"the desktop, English", both, ED::LanguageType::English, false, {"Homepage"}, false},
        {"the desktop, Korean", both, ED::LanguageType::Korean, false, {"Homepage", "Privacy"}, false},
        {"the page without links",
         "{}",
         ED::LanguageType::English,
         true,
         {"SaveToFile", "LoadFromFile"},
         false},
        {"the page, privacy only",
         R"({"privacy_policy_url": "https://maker.test/privacy"})",
         ED::LanguageType::Korean,
         true,
         {"Privacy", "SaveToFile", "LoadFromFile"},
         true},
        {"the page, Korean",
         both,
         ED::LanguageType::Korean,
         true,
         {"Homepage", "Privacy", "SaveToFile", "LoadFromFile"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(settings) << c.json;
        ASSERT_TRUE(Settings::Load(settings));
        // Device, settings and language are all in place before the popup is shown, because its
        // layout is worked out then.
        Device::Set(c.files ? static_cast<DeviceServices*>(&page) : device.get());
        Account::Instance()->setLanguage(c.language);
        Popup_Option* option = ShowOption();
        ASSERT_NE(option, nullptr);
        RectTransform* panel = option->m_rectTrnPanel.get();
        ASSERT_NE(panel, nullptr);
        // Frame and contents are all measured in the panel's own space, so they compare directly
        // whatever scale the canvas has.
        const Rect frame = RectIn(panel, panel->transform());
        // The frame's rim (its outline and the cream band inside it), which nothing may sit on.
        constexpr float kRim = 20.f;
        // Pulls in each side by the rim: a frame reaching from -500 to 500 leaves -480 to 480 for
        // the contents.
        const Rect inner =
            Rect::MinMax(frame.xMin() + kRim, frame.yMin() + kRim, frame.xMax() - kRim, frame.yMax() - kRim);

        // Every button of the main page that is shown, the switches' rows and the version.
        std::vector<std::pair<std::string, Rect>> placed;
        std::vector<std::string> extra;
        // Hidden buttons must not turn up in this search, or the comparison with the expected
        // names below would fail.
        for (Button* b : option->gameObject()->GetComponentsInChildren<Button>()) {
            const std::string name = b->gameObject()->name();
            // These two are not part of the stack of buttons, so the frame and overlap rules are
            // not applied to them.
            if (name == "Dim" || name == "Close")
                continue;
            if (name == "Toggle" || name == "Current")
                continue;  // inside their rows, which are placed below
            placed.emplace_back(name,
                                RectIn(b->gameObject()->GetComponent<RectTransform>(), panel->transform()));
            extra.push_back(name);
        }
        EXPECT_EQ(extra, std::vector<std::string>(c.shown.begin(), c.shown.end()));
        for (const char* row : {"Sound", "Vibration", "Language"})
            placed.emplace_back(row, RectIn(panel->transform()
                                                ->Find(std::string("Page_Main/Controls/") + row)
                                                ->gameObject()
                                                ->GetComponent<RectTransform>(),
                                            panel->transform()));
        // Has to be added last: the check that it lies under everything else takes it from
        // placed.back().
        placed.emplace_back("Version", RectIn(option->m_txtVersion->rectTransform(), panel->transform()));

        for (size_t i = 0; i < placed.size(); ++i) {
            const auto& [name, r] = placed[i];
            EXPECT_TRUE(r.xMin() >= inner.xMin() && r.xMax() <= inner.xMax() && r.yMin() >= inner.yMin() &&
                        r.yMax() <= inner.yMax())
                << name << " (" << r.yMin() << "…" << r.yMax() << ") is not inside the frame ("
                << inner.yMin() << "…" << inner.yMax() << ")";
            // Starting at i + 1 compares each pair once and keeps a rectangle from being compared
            // with itself.
            for (size_t j = i + 1; j < placed.size(); ++j) {
                const Rect& o = placed[j].second;
                // Two rectangles are apart if one ends before the other begins on either axis.
                // Touching edges pass: rows from 0 to 40 and from 40 to 80 do not overlap.
                const bool apart = r.xMax() <= o.xMin() || o.xMax() <= r.xMin() || r.yMax() <= o.yMin() ||
                                   o.yMax() <= r.yMin();
                EXPECT_TRUE(apart) << name << " overlaps " << placed[j].first;
            }
        }
        // The version comes under everything else.
        for (const auto& [name, r] : placed) {
            if (name != "Version") {
                // The y axis points up, so lying above the version means that a rectangle's lower
                // edge is higher than the version's upper edge. Unlike the overlap check, this
                // does not let them touch.
                EXPECT_GT(r.yMin(), placed.back().second.yMax()) << name;
            }
        }
        // The frame keeps its own height until the buttons need more.
        if (c.grows) {
            EXPECT_GT(frame.height, 1000.f);
        } else {
            EXPECT_FLOAT_EQ(frame.height, 1000.f);
        }
        mgr->ClosePopup(PopupType::Option);
    }
    // Device still points at the local page device after the last case, so it is pointed back
    // before that object goes out of scope.
    Device::Set(device.get());
}
