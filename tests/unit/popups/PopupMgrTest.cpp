#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/Popup_Msg.h"
#include "tests/support/TestSupport.h"
#include "tests/unit/popups/PopupFixture.h"

using namespace engine;

TEST_F(PopupTest, ShowingAKindAgainReusesItsObjectInFrontOfTheOthers) {
    auto* msg = mgr->setShowPopup<Popup_Msg>(PopupType::Msg);
    ASSERT_NE(msg, nullptr);
    auto* option = mgr->setShowPopup<CountingPopup>(PopupType::Option);
    ASSERT_NE(option, nullptr);
    // The last sibling is drawn in front, so the newest popup must have the highest index.
    EXPECT_EQ(option->transform()->GetSiblingIndex(), root->transform()->childCount() - 1);

    EXPECT_EQ(mgr->setShowPopup<Popup_Msg>(PopupType::Msg), msg);
    // Showing the message again moves it from index 0 to 1, past the options, and the child count
    // stays at two because no second object is made.
    EXPECT_EQ(msg->transform()->GetSiblingIndex(), root->transform()->childCount() - 1);
    EXPECT_EQ(root->transform()->childCount(), 2);
    EXPECT_EQ(msg->transform()->parent(), root->transform());
    EXPECT_TRUE(msg->gameObject()->activeSelf());
    EXPECT_EQ(msg->m_ePopupType, PopupType::Msg);

    // Stretched over the whole canvas.
    RectTransform* rt = msg->rectTrn();
    // Anchors on opposite corners of the parent with zero offsets make the popup exactly as large
    // as the canvas.
    EXPECT_EQ(rt->anchorMin(), Vector2(0.f, 0.f));
    EXPECT_EQ(rt->anchorMax(), Vector2(1.f, 1.f));
    EXPECT_EQ(rt->offsetMin(), Vector2(0.f, 0.f));
    EXPECT_EQ(rt->offsetMax(), Vector2(0.f, 0.f));
}

// Shown in the order message, options, notice, so the notice is in front; yet three calls close
// them in the order message, options, notice.
TEST_F(PopupTest, TheBackKeyClosesByRankNotByWhatIsInFront) {
    auto* msg = mgr->setShowPopup<Popup_Msg>(PopupType::Msg);
    auto* option = mgr->setShowPopup<CountingPopup>(PopupType::Option);
    auto* notice = mgr->setShowPopup<CountingPopup>(PopupType::Notice);
    ASSERT_TRUE(msg && option && notice);

    // The notice is in front, but the message ranks first, then the options.
    EXPECT_TRUE(mgr->IsOnTheTopClosePopup());
    EXPECT_FALSE(mgr->IsEnable(PopupType::Msg));
    EXPECT_FALSE(msg->gameObject()->activeSelf());
    EXPECT_TRUE(mgr->IsEnable(PopupType::Option));
    EXPECT_TRUE(mgr->IsEnable(PopupType::Notice));

    EXPECT_TRUE(mgr->IsOnTheTopClosePopup());
    EXPECT_FALSE(mgr->IsEnable(PopupType::Option));
    EXPECT_EQ(option->m_nExits, 1);
    EXPECT_TRUE(mgr->IsEnable(PopupType::Notice));

    EXPECT_TRUE(mgr->IsOnTheTopClosePopup());
    EXPECT_EQ(notice->m_nExits, 1);
    // Nothing left: the back key falls through to the screen.
    EXPECT_FALSE(mgr->IsOnTheTopClosePopup());
    // The counts are unchanged, so the call that found nothing open did not run OnExit on the
    // closed popups again.
    EXPECT_EQ(option->m_nExits, 1);
    EXPECT_EQ(notice->m_nExits, 1);
}

TEST_F(PopupTest, ClosedAndNeverShownKindsAreNotEnabled) {
    EXPECT_FALSE(mgr->IsEnable(PopupType::UsePiece));
    mgr->ClosePopup(PopupType::UsePiece, false);  // never shown: nothing happens
    EXPECT_FALSE(mgr->IsEnable(PopupType::UsePiece));

    auto* option = mgr->setShowPopup<CountingPopup>(PopupType::Option);
    EXPECT_TRUE(mgr->IsEnable(PopupType::Option));
    // Closing through the popup itself must reach the manager's state as well, so that IsEnable
    // turns false.
    option->ClosePopup(false);
    EXPECT_FALSE(mgr->IsEnable(PopupType::Option));
    EXPECT_EQ(mgr->getPopup(PopupType::Option), option);  // kept for the next showing
    EXPECT_EQ(option->m_nExits, 1);
}

TEST_F(PopupTest, ClosingWithDestroyForgetsThePopup) {
    auto* option = mgr->setShowPopup<CountingPopup>(PopupType::Option);
    mgr->ClosePopup(PopupType::Option, true);
    // The closing is still counted when the popup is to be destroyed. The object can be read here
    // because no frame has run yet; after the one below the pointer must not be used.
    EXPECT_EQ(option->m_nExits, 1);
    EXPECT_EQ(mgr->getPopup(PopupType::Option), nullptr);
    Frame();
    EXPECT_EQ(root->transform()->childCount(), 0);

    auto* again = mgr->setShowPopup<CountingPopup>(PopupType::Option);
    ASSERT_NE(again, nullptr);
    // A count of 0 shows that this is a new object and not the one closed above.
    EXPECT_EQ(again->m_nExits, 0);
    EXPECT_TRUE(mgr->IsEnable(PopupType::Option));
}

TEST_F(PopupTest, AKindThatCannotBeLoadedIsNotShown) {
    testsupport::LogCapture log;
    EXPECT_EQ(mgr->setShowPopup(PopupType::None), nullptr);
    EXPECT_EQ(mgr->setShowPopup(PopupType::UsePiece), nullptr);  // nothing registered there
    EXPECT_FALSE(mgr->IsEnable(PopupType::UsePiece));
    EXPECT_EQ(root->transform()->childCount(), 0);
    // Asked for as another class: shown, but not handed out as that class.
    EXPECT_EQ(mgr->setShowPopup<Popup_Msg>(PopupType::Option), nullptr);
    // Only the cast to the wrong class gave null; the popup itself was loaded and is open.
    EXPECT_TRUE(mgr->IsEnable(PopupType::Option));
}

TEST_F(PopupTest, APopupGoneWithItsSceneIsLoadedAfreshInTheNextScene) {
    SceneManager::RegisterScene("PopupSceneA", [](Scene&) { BuildInterfaceRoot("Canvas A"); });
    SceneManager::RegisterScene("PopupSceneB", [](Scene&) { BuildInterfaceRoot("Canvas B"); });
    ASSERT_TRUE(SceneManager::LoadScene("PopupSceneA"));
    // The loaded scene needs a frame before its canvas is there to hold a popup.
    Frame();
    auto* first = mgr->setShowPopup<CountingPopup>(PopupType::Notice);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->transform()->parent()->gameObject()->name(), "Canvas A");
    // A Ref turns false when its object is destroyed. The raw pointer would dangle after the next
    // scene load, so the check below goes through this one.
    Ref<CountingPopup> firstRef = first;

    ASSERT_TRUE(SceneManager::LoadScene("PopupSceneB"));
    Frame(2);
    EXPECT_FALSE(firstRef);
    // The manager itself survived the scene change.
    EXPECT_EQ(UIPopupMgr::Instance(), mgr);
    EXPECT_FALSE(mgr->IsEnable(PopupType::Notice));
    mgr->ClosePopup(PopupType::Notice, false);  // a dead entry is dropped quietly

    auto* second = mgr->setShowPopup<CountingPopup>(PopupType::Notice);
    ASSERT_NE(second, nullptr);
    // The new popup must hang under the canvas of the current scene, not under a root remembered
    // from the old one.
    EXPECT_EQ(second->transform()->parent()->gameObject()->name(), "Canvas B");
    EXPECT_TRUE(mgr->IsEnable(PopupType::Notice));
}
