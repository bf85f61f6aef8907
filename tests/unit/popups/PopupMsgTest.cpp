/*
 * Exercises the message box through its manager: a test shows the box, gives it a text key, a
 * layout and perhaps a callback with setPlay, then presses a button by calling its handler or by
 * queuing pointer events. The checks cover the visible layout, the words, the text size, which
 * callback runs, and whether the box is still open. The last test uses the plain fixture to check
 * a tap blocker instead.
 */
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Settings.h"
#include "engine/device/Device.h"
#include "engine/platform/headless/HeadlessDevice.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/screens/Popup_Msg.h"
#include "game/shell/ButtonBlock.h"
#include "tests/support/TestSupport.h"
#include "tests/unit/popups/PopupFixture.h"

using namespace engine;

namespace {

class PopupMsgTest : public PopupTest {
protected:
    // ASSERT macros need a void function, so a null popup is recorded as a failure here and the
    // pointer is returned as it is.
    Popup_Msg* Show() {
        Popup_Msg* msg = mgr->setShowPopup<Popup_Msg>(PopupType::Msg);
        EXPECT_NE(msg, nullptr);
        return msg;
    }
    // Keeps the order of m_goType, so {false, false, true, false} means that only index 2 is
    // switched on. It reads each object's own flag, whatever the state of its parents.
    static std::vector<bool> Layouts(const Popup_Msg* msg) {
        std::vector<bool> out;
        for (const auto& go : msg->m_goType)
            out.push_back(go->activeSelf());
        return out;
    }
};

}  // namespace

// The box stays open between the three setPlay calls, so each call must also switch off the layout
// left by the one before: index 2, then 3, then 1.
TEST_F(PopupMsgTest, EachLayoutShowsOnlyItsButtonsWithTheirWords) {
    Popup_Msg* msg = Show();
    msg->setPlay("Sys_Game_Exit", ED::PopupMsgType::Btn_Two_Ok_Cancel);
    EXPECT_EQ(msg->m_txtMsg->text(), "Quit the game?");
    EXPECT_EQ(Layouts(msg), (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(msg->m_txtCancel->text(), "Cancel");
    for (const auto& ok : msg->m_txtOk)
        EXPECT_EQ(ok->text(), "OK");

    msg->setPlay("Sys_Rate_Us", ED::PopupMsgType::RateUs);
    EXPECT_EQ(Layouts(msg), (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(msg->m_txtMsg->text(), "Enjoying Skyhop?\nA quick rating helps us a lot!");
    EXPECT_EQ(msg->m_txtRefu->text(), "Later");
    EXPECT_EQ(msg->m_txtComment->text(), "Rate Now");

    msg->setPlay("Msg_Download_Success", ED::PopupMsgType::Btn_One_Close);
    EXPECT_EQ(Layouts(msg), (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(msg->m_txtClose->text(), "Close");
}

TEST_F(PopupMsgTest, EveryMessageFitsItsBoxInEveryLanguageAndAShortOneKeepsItsSize) {
    Popup_Msg* msg = Show();
    Text* txt = msg->m_txtMsg.get();
    // Size and box height are read before the first setPlay, so they are the baseline for every
    // language below.
    const int layoutSize = txt->fontSize();
    const float boxHeight = txt->rectTransform()->rect().height;
    for (ED::LanguageType language :
         {ED::LanguageType::Korean, ED::LanguageType::Japanese, ED::LanguageType::English,
          ED::LanguageType::China_S, ED::LanguageType::China_T}) {
        // Set before setPlay, which is called again for each language so that the message is
        // filled in anew.
        Account::Instance()->setLanguage(language);
        for (const char* key : {"Sys_Rate_Us", "Sys_Game_Exit"}) {
            SCOPED_TRACE(std::string(EnumName(language)) + " " + key);
            msg->setPlay(key, ED::PopupMsgType::RateUs);
            EXPECT_LE(txt->preferredHeight(), boxHeight) << "the message runs into the buttons";
            EXPECT_LE(txt->drawnFontSize(), layoutSize);
        }
    }
    // The Japanese rating request is one of the long ones; a short message
    // after it is back at the layout's size.
    Account::Instance()->setLanguage(ED::LanguageType::Japanese);
    msg->setPlay("Sys_Rate_Us", ED::PopupMsgType::RateUs);
    // Proves that this text really was shrunk; otherwise the equality after the short message
    // would show nothing about the size being restored.
    EXPECT_LT(txt->drawnFontSize(), layoutSize);
    msg->setPlay("Sys_Game_Exit", ED::PopupMsgType::Btn_Two_Ok_Cancel);
    EXPECT_EQ(txt->drawnFontSize(), layoutSize);
}

TEST_F(PopupMsgTest, TheAnswerIsTrueForOkAndFalseForCancelAndTheBoxCloses) {
    // The second pass opens the box again after the first has closed it, so reuse is covered too.
    for (bool ok : {true, false}) {
        Popup_Msg* msg = Show();
        std::vector<bool> answers;
        msg->setPlay("Sys_Game_Exit", ED::PopupMsgType::Btn_Two_Ok_Cancel,
                     [&answers](bool value) { answers.push_back(value); });
        if (ok)
            msg->Event_Ok();
        else
            msg->Event_Close();
        // Comparing the whole list also checks the count: no call or a second call would fail, not
        // just a wrong value.
        EXPECT_EQ(answers, std::vector<bool>{ok});
        EXPECT_FALSE(mgr->IsEnable(PopupType::Msg));
        EXPECT_FALSE(msg->gameObject()->activeSelf());
        EXPECT_FALSE(msg->m_cbResultValue);
    }
}

// The lambda's signature tells the two callbacks apart: one taking a bool receives the answer, one
// taking nothing runs on closing. The manager's method is called directly, with no key event.
TEST_F(PopupMsgTest, TheBackKeyGivesNoAnswerButRunsTheCloseCallback) {
    Popup_Msg* msg = Show();
    int answers = 0;
    msg->setPlay("Sys_Game_Exit", ED::PopupMsgType::Btn_Two_Ok_Cancel, [&answers](bool) { ++answers; });
    EXPECT_TRUE(mgr->IsOnTheTopClosePopup());
    EXPECT_EQ(answers, 0);

    msg = Show();
    int closes = 0;
    msg->setPlay("Msg_Download_Failed", ED::PopupMsgType::Btn_One_Ok, [&closes] { ++closes; });
    EXPECT_TRUE(mgr->IsOnTheTopClosePopup());
    EXPECT_EQ(closes, 1);
    // Both callbacks are gone: closing again reports nothing more.
    msg->OnExit();
    EXPECT_EQ(closes, 1);
}

// The callback runs inside Event_Ok and shows the box again before that call returns. Hiding the
// box or clearing its callbacks after the answer would wipe out the second message, so this pins
// the order. The old msg pointer is still used afterwards, since the same box carries both
// messages.
TEST_F(PopupMsgTest, AnAnswerThatShowsTheNextMessageKeepsItOnScreen) {
    Popup_Msg* msg = Show();
    bool secondClosed = false;
    msg->setPlay("Sys_Game_Exit", ED::PopupMsgType::Btn_Two_Ok_Cancel, [&](bool) {
        mgr->setShowPopup<Popup_Msg>(PopupType::Msg)
            ->setPlay("Msg_Download_Success", ED::PopupMsgType::Btn_One_Ok, [&] { secondClosed = true; });
    });
    msg->Event_Ok();
    EXPECT_TRUE(mgr->IsEnable(PopupType::Msg));
    EXPECT_EQ(msg->m_txtMsg->text(), "Saved to your photos!");
    EXPECT_FALSE(secondClosed);
    // On the one-button layout, OK runs the callback that takes no argument.
    msg->Event_Ok();
    EXPECT_TRUE(secondClosed);
    EXPECT_FALSE(mgr->IsEnable(PopupType::Msg));
}

TEST_F(PopupMsgTest, TheReviewButtonClosesAndOpensTheStorePage) {
    testsupport::TempDir dir;
    HeadlessDevice device(dir.path());
    Device::Set(&device);
    Popup_Msg* msg = Show();
    // Optional, so that "never answered" can be told from an answer of false.
    std::optional<bool> answer;
    // A deployment that names its store page.
    std::ofstream(dir.path() / "settings.json") << R"({"store_url": "https://store.test/skyhop"})";
    // The stream above is a temporary, closed at the end of its statement, so the file is complete
    // when it is loaded.
    ASSERT_TRUE(engine::Settings::Load(dir.path() / "settings.json"));
    msg->setPlay("Sys_Rate_Us", ED::PopupMsgType::RateUs, [&answer](bool v) { answer = v; });
    msg->Event_Comment();
    EXPECT_FALSE(mgr->IsEnable(PopupType::Msg));
    EXPECT_FALSE(answer.has_value());
    EXPECT_EQ(device.openedURLs(), std::vector<std::string>{"https://store.test/skyhop"});
    // The device is a local of this test, so the global pointer to it is dropped before it is
    // destroyed.
    Device::Set(nullptr);
    engine::Settings::Clear();
}

TEST_F(PopupMsgTest, ATapOnTheButtonsReachesTheHandlers) {
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    Popup_Msg* msg = Show();
    std::vector<bool> answers;
    msg->setPlay("Sys_Game_Exit", ED::PopupMsgType::Btn_Two_Ok_Cancel,
                 [&answers](bool value) { answers.push_back(value); });
    // Lays out the canvas now, so that the button's position is up to date when it is read below.
    Canvas::ForceUpdateCanvases();
    // The OK button of this layout, in screen pixels (origin bottom-left).
    Transform* ok = msg->m_goType[2]->transform()->Find("Ok");
    ASSERT_NE(ok, nullptr);
    const Vector3 p = ok->position();
    // Press and release go into separate frames, so the event system sees the pointer down before
    // it comes up.
    Input::QueuePointer({PointerEvent::Kind::Down, 0, {p.x, p.y}});
    Frame();
    Input::QueuePointer({PointerEvent::Kind::Up, 0, {p.x, p.y}});
    Frame();
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_FALSE(mgr->IsEnable(PopupType::Msg));
}

TEST_F(PopupTest, TheBlockerSwallowsTheTapAndTellsWhoeverListens) {
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    // A button on the screen, and a blocker over the whole canvas above it.
    RectTransform* under = RectTransform::CreateObject("Play", root->transform());
    under->SetSizeDelta({400.f, 400.f});
    under->gameObject()->AddComponent<Image>();
    int played = 0;
    under->gameObject()->AddComponent<Button>()->onClick().Subscribe(
        Delegate<void()>::From([&] { ++played; }));
    // Created after the button under the same parent, so as the later sibling it lies on top and
    // meets the tap first.
    RectTransform* block = RectTransform::CreateObject("Block", root->transform());
    // Anchors at opposite corners with a zero size delta stretch the rectangle to exactly its
    // parent's size.
    block->SetAnchors({0.f, 0.f}, {1.f, 1.f});
    block->SetSizeDelta({0.f, 0.f});
    block->gameObject()->AddComponent<Image>();
    auto* blocker = block->gameObject()->AddComponent<ButtonBlock>();
    Canvas::ForceUpdateCanvases();

    auto tap = [] {
        Input::QueuePointer({PointerEvent::Kind::Down, 0, {540.f, 960.f}});
        Frame();
        Input::QueuePointer({PointerEvent::Kind::Up, 0, {540.f, 960.f}});
        Frame();
    };
    tap();  // nobody listens: the tap just stops here
    EXPECT_EQ(played, 0);
    int touches = 0;
    blocker->m_cbTouch = [&touches] { ++touches; };
    tap();
    // One tap gives one call, and having a listener does not let the tap through to the button
    // beneath.
    EXPECT_EQ(touches, 1);
    EXPECT_EQ(played, 0);
}
