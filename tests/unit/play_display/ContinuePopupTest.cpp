#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "DisplayFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/base/UIPopupMgr.h"
#include "game/play/Popup_Continue.h"

namespace {

// Runs an action once from inside a frame's update, as a button tap does.
class DuringUpdate : public engine::Behaviour {
public:
    std::function<void()> m_action;
    void Update() override {
        if (auto action = std::exchange(m_action, nullptr))
            action();
    }
};

// The offer as the run shows it after a fall, with every answer recorded.
class ContinueTest : public DisplayTest {
protected:
    Popup_Continue* Show() {
        Popup_Continue* popup = UIPopupMgr::Instance()->setShowPopup<Popup_Continue>(PopupType::Continue);
        if (popup)
            popup->setPlay([this](bool bIsResult) { answers.push_back(bIsResult); });
        return popup;
    }
    static bool Open() { return UIPopupMgr::Instance()->IsEnable(PopupType::Continue); }
    static float Gauge(const Popup_Continue* popup) { return popup->m_imgGage->fillAmount(); }
    static bool CloseShown(const Popup_Continue* popup) { return popup->m_goBtnClose->activeSelf(); }

    std::vector<bool> answers;
};

}  // namespace

TEST_F(ContinueTest, AnOfferStartsFullWithItsTitleAndNoCloseButton) {
    Popup_Continue* popup = Show();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->m_canvasGroup && popup->m_txtTitle && popup->m_imgGage && popup->m_goBtnClose);
    EXPECT_TRUE(Open());
    EXPECT_EQ(popup->m_txtTitle->text(), "Continue?");
    EXPECT_EQ(popup->m_canvasGroup->alpha(), 1.f);
    EXPECT_EQ(Gauge(popup), 1.f);
    EXPECT_FALSE(CloseShown(popup));
    EXPECT_FALSE(popup->m_bIsSuccess);
    EXPECT_TRUE(popup->IsCounting());
    EXPECT_TRUE(answers.empty());
}

TEST_F(ContinueTest, TheGaugeDrainsAStepATickShowsCloseAtHalfAndEndsTheOfferWithNo) {
    Popup_Continue* popup = Show();
    ASSERT_NE(popup, nullptr);
    // Every frame is longer than a tick, and the first tick came with the
    // showing itself: after f frames the gauge shows the value of tick f + 1.
    for (int tick = 2; tick <= 100; ++tick) {
        Frames(1);
        SCOPED_TRACE(tick);
        ASSERT_TRUE(Open());
        EXPECT_NEAR(Gauge(popup), 1.f - 0.01f * static_cast<float>(tick - 1), 1e-4f);
        EXPECT_EQ(CloseShown(popup), tick >= 51);
    }
    EXPECT_TRUE(answers.empty());
    Frames(1);  // the 101st tick
    EXPECT_FALSE(Open());
    EXPECT_EQ(answers, std::vector<bool>{false});
    Frames(5);
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(ContinueTest, ShortFramesWaitForAWholeTickAndTheOvershootIsDropped) {
    // Frames of 0.02 s: the tick needs three of them, and what a third frame
    // runs over is not carried into the next tick.
    Frames(1, 0.02);
    Popup_Continue* popup = Show();
    ASSERT_NE(popup, nullptr);
    const std::vector<float> expected = {1.f, 1.f, 1.f, 1.f, 0.99f, 0.99f, 0.99f, 0.98f, 0.98f, 0.98f, 0.97f};
    for (size_t frame = 0; frame < expected.size(); ++frame) {
        Frames(1, 0.02);
        EXPECT_NEAR(Gauge(popup), expected[frame], 1e-4f) << "frame " << frame + 1;
    }
}

TEST_F(ContinueTest, AVideoWatchedContinuesOnceAtTheEndOfTheFrame) {
    device.SetInternetReachable(true);
    Popup_Continue* popup = Show();
    ASSERT_NE(popup, nullptr);
    Frames(3);
    const float gauge = Gauge(popup);
    popup->Event_PlayAds();
    // Open but invisible while the video plays; the gauge has stopped.
    EXPECT_TRUE(Open());
    EXPECT_EQ(popup->m_canvasGroup->alpha(), 0.f);
    EXPECT_FALSE(popup->IsCounting());
    EXPECT_TRUE(answers.empty());
    // A second tap on the invisible button asks for no second video.
    popup->Event_PlayAds();
    Frames(1);
    EXPECT_FALSE(Open());
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(Gauge(popup), gauge);
    EXPECT_FALSE(popup->m_bIsSuccess) << "the next showing starts without a result";
    Frames(200);
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(ContinueTest, TheRunHearsOfTheWatchedVideoAtTheEndOfTheFrameOfTheTap) {
    device.SetInternetReachable(true);
    Popup_Continue* popup = Show();
    ASSERT_NE(popup, nullptr);
    auto* tap = engine::GameObject::Create("Tap")->AddComponent<DuringUpdate>();
    tap->m_action = [popup] { popup->Event_PlayAds(); };
    Frames(1);
    EXPECT_EQ(answers, std::vector<bool>{true}) << "not a frame later";
    EXPECT_FALSE(Open());
}

TEST_F(ContinueTest, WithoutTheInternetTheVideoButtonEndsTheOfferAtOnceWithNo) {
    device.SetInternetReachable(false);
    Popup_Continue* popup = Show();
    ASSERT_NE(popup, nullptr);
    popup->Event_PlayAds();
    EXPECT_FALSE(Open());
    EXPECT_EQ(answers, std::vector<bool>{false});
    Frames(200);
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(ContinueTest, EveryOtherWayOfClosingAnswersNoOnce) {
    struct Way {
        const char* name;
        void (*close)(ContinueTest&, Popup_Continue*);
    };
    const std::vector<Way> ways = {
        {"close button", [](ContinueTest&, Popup_Continue* p) { DisplayTest::Click(p->m_goBtnClose.get()); }},
        {"back key", [](ContinueTest&, Popup_Continue*) { UIPopupMgr::Instance()->IsOnTheTopClosePopup(); }},
        {"the manager",
         [](ContinueTest&, Popup_Continue*) { UIPopupMgr::Instance()->ClosePopup(PopupType::Continue); }},
        {"gauge running out", [](ContinueTest&, Popup_Continue*) { DisplayTest::Frames(100); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        answers.clear();
        Popup_Continue* popup = Show();
        ASSERT_NE(popup, nullptr);
        Frames(60);  // past half-way: the close button shows
        ASSERT_TRUE(CloseShown(popup));
        way.close(*this, popup);
        EXPECT_FALSE(Open());
        // A second closing of the hidden popup has nothing left to answer.
        UIPopupMgr::Instance()->ClosePopup(PopupType::Continue);
        Frames(5);
        EXPECT_EQ(answers, std::vector<bool>{false});
    }
}

TEST_F(ContinueTest, TheBackKeyWhileTheVideoFinishesAnswersNoAndNothingLater) {
    device.SetInternetReachable(true);
    Popup_Continue* popup = Show();
    ASSERT_NE(popup, nullptr);
    popup->Event_PlayAds();
    ASSERT_TRUE(Open());
    EXPECT_TRUE(UIPopupMgr::Instance()->IsOnTheTopClosePopup());
    Frames(3);
    EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(ContinueTest, AnOfferShownAgainStartsOverAndAnswersItsNewCaller) {
    Popup_Continue* popup = Show();
    ASSERT_NE(popup, nullptr);
    Frames(70);
    device.SetInternetReachable(false);
    popup->Event_PlayAds();
    ASSERT_EQ(answers, std::vector<bool>{false});

    // The next run's offer: the same object, full again, invisible no more.
    std::vector<bool> second;
    Popup_Continue* again = UIPopupMgr::Instance()->setShowPopup<Popup_Continue>(PopupType::Continue);
    ASSERT_EQ(again, popup);
    again->setPlay([&](bool bIsResult) { second.push_back(bIsResult); });
    EXPECT_EQ(again->m_canvasGroup->alpha(), 1.f);
    EXPECT_EQ(Gauge(again), 1.f);
    EXPECT_FALSE(CloseShown(again));
    device.SetInternetReachable(true);
    DisplayTest::Click(again->transform()->Find("Panel")->Find("BtnPlayAds")->gameObject());
    Frames(1);
    EXPECT_EQ(second, std::vector<bool>{true});
    EXPECT_EQ(answers, std::vector<bool>{false}) << "the first caller heard only its own answer";
}

TEST_F(ContinueTest, AnOfferWithoutACallerClosesQuietly) {
    Popup_Continue* popup = UIPopupMgr::Instance()->setShowPopup<Popup_Continue>(PopupType::Continue);
    ASSERT_NE(popup, nullptr);
    popup->setPlay(nullptr);
    popup->Event_Close();
    EXPECT_FALSE(Open());
    EXPECT_FALSE(popup->m_bIsSuccess);
}

TEST_F(ContinueTest, TheDrawnBarShortensWithTheGaugeAndGoesAtZero) {
    Popup_Continue* popup = Show();
    ASSERT_NE(popup, nullptr);
    auto* bar = popup->m_imgGage->rectTransform();
    Frames(1);
    const float full = bar->sizeDelta().x;
    Frames(40);
    const float fill = Gauge(popup);
    ASSERT_LT(fill, 0.7f);
    EXPECT_LT(bar->sizeDelta().x, full * 0.8f);
    EXPECT_GT(bar->sizeDelta().x, bar->sizeDelta().y) << "the round ends stay whole";
    // Held at empty (the countdown would close the offer at its next tick).
    popup->StopAllRoutines();
    popup->m_imgGage->SetFillAmount(0.f);
    Frames(1);
    EXPECT_FALSE(popup->m_imgGage->enabled());
}
