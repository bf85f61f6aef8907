#include "game/shell/SceneMgr.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/ResourcePacks.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "game/base/GLOBAL.h"
#include "game/base/GameFlow.h"
#include "game/base/UIPopupMgr.h"
#include "game/play/InGameMgr.h"
#include "game/profile/Account.h"
#include "game/screens/Popup_Msg.h"
#include "game/screens/StoryManager.h"
#include "game/screens/UI_Gallery.h"
#include "game/services/SocialController.h"
#include "game/shell/MainMgr.h"
#include "game/shell/ProcessData.h"
#include "game/tables/LanguageFont.h"

namespace {

// The flow the screens and the run ask for, carried out by the scene manager
// and the main scene's manager. Named as the game loads, before any scene.
class ShellFlow final : public GameFlow {
public:
    engine::Routine coStartAlone() override {
        SceneMgr::Instance();
        return coLoadProcessData();
    }
    void setFlow(ED::FlowState eState, engine::Object* obj) override {
        SceneMgr::Instance()->setFlow(eState, obj);
    }
    void setRefreshScreen() override { SceneMgr::Instance()->setRefreshScreen(); }
    bool HasMainScreen() const override { return MainMgr::HasInstance(); }
    void setPlay_InGame() override { MainMgr::Instance()->setPlay_InGame(); }
    void setPlay_Story() override { MainMgr::Instance()->setPlay_Story(); }
    void setPlay_MoveFade(const char* strObj, ED::FlowState eNext) override {
        MainMgr::Instance()->setPlay_MoveFade(strObj, eNext);
    }
    void setPlay_Ads_Gold() override { MainMgr::Instance()->setPlay_Ads_Gold(); }
    void setChangeUnit() override { MainMgr::Instance()->setChangeUnit(); }
    int AdsGold() const override {
        return MainMgr::HasInstance() ? MainMgr::Instance()->getAdsGold() : MainMgr::AdsGoldFor(0);
    }
};

[[maybe_unused]] const bool kFlowNamed = [] {
    static ShellFlow flow;
    GameFlow::Set(&flow);
    return true;
}();

void LoadScene(const char* name) {
    engine::SceneManager::LoadScene(name);
}

// The part of the resources each screen draws from (with the parts before it).
const char* ResourcesOf(ED::FlowState eState) {
    switch (eState) {
        case ED::FlowState::Story:
            return "story";
        case ED::FlowState::Main:
            return "main";
        case ED::FlowState::InGame:
            return "play";
        case ED::FlowState::Gallery:
            return "gallery";
        default:
            return nullptr;
    }
}

// How far the screen's resources are (0 to 1; negative when a part failed):
// its part, and the faces of the player's language, since every one of these
// screens writes words.
float ProgressOf(ED::FlowState eState) {
    const char* part = ResourcesOf(eState);
    if (!part || !engine::ResourcePacks::InParts())
        return 1.f;
    const float own = engine::ResourcePacks::Progress(part);
    const float faces = LanguageFont::getProgress(Account::Instance()->LANGUAGE());
    return own < 0.f || faces < 0.f ? -1.f : std::min(own, faces);
}

}  // namespace

void SceneMgr::setFlow(ED::FlowState eState, engine::Object* obj) {
    // A move asked for while one waits replaces it: the last one counts.
    if (m_bIsWaiting) {
        m_eWaitingFor = eState;
        return;
    }
    if (ProgressOf(eState) < 1.f) {
        m_eWaitingFor = eState;
        m_bIsWaiting = true;
        StartRoutine(coWaitForResources());
        return;
    }
    const ED::FlowState current = GLOBAL::eFlowState;
    switch (eState) {
        case ED::FlowState::Main:
            if (current == ED::FlowState::Begin || current == ED::FlowState::InGame ||
                current == ED::FlowState::Story) {
                LoadScene("Main");
                return;
            }
            break;
        case ED::FlowState::InGame:
            LoadScene("InGame");
            return;
        case ED::FlowState::Story:
            LoadScene("Story");
            return;
        case ED::FlowState::None:
        case ED::FlowState::Begin:
            return;
        default:
            break;
    }
    // The rest are screens of the main scene, which switches them itself.
    if (!MainMgr::HasInstance()) {
        engine::Debug::LogWarning("SceneMgr: the screen {} needs the main scene", EnumName(eState));
        return;
    }
    MainMgr::Instance()->setFlow(eState, eState == ED::FlowState::Main ? obj : nullptr);
}

engine::Routine SceneMgr::coWaitForResources() {
    float progress = ProgressOf(m_eWaitingFor);
    while (progress < 1.f) {
        // A part that failed stays at its figure; the page says what happened.
        engine::ResourcePacks::ShowWaiting(std::max(0.f, progress));
        co_await engine::NextFrame();
        progress = ProgressOf(m_eWaitingFor);
    }
    engine::ResourcePacks::ShowWaiting(-1.f);
    m_bIsWaiting = false;
    setFlow(m_eWaitingFor, nullptr);
}

// Goes straight to MainMgr with the state that is already current. This class's own setFlow would
// load the scene anew for Story instead of redrawing.
void SceneMgr::setRefreshScreen() {
    switch (GLOBAL::eFlowState) {
        case ED::FlowState::Main:
        case ED::FlowState::Inventory:
        case ED::FlowState::Gacha:
        case ED::FlowState::Story:
        case ED::FlowState::Gallery:
            // The story is a scene of its own: without a main scene there is
            // nothing of the main scene's to redraw.
            if (MainMgr::HasInstance())
                MainMgr::Instance()->setFlow(GLOBAL::eFlowState, nullptr);
            break;
        default:
            break;
    }
}

void SceneMgr::cbGameExitResult(bool bIsResult) {
    if (bIsResult && engine::Device::IsSet())
        engine::Device::Get().Quit();
}

void SceneMgr::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape))
        processBackKey();
    processSaveFailure();
}

const char* SceneMgr::SaveProblemMessage() {
    // Where the device cannot keep progress at all, that is what the player
    // hears, once, rather than a failed save they could do nothing about.
    switch (engine::Device::IsSet() ? engine::Device::Get().dataKeeping() : engine::DataKeeping::Kept) {
        case engine::DataKeeping::NotKept:
            return "Msg_Storage_Unavailable";
        case engine::DataKeeping::HeldElsewhere:
            return "Msg_Open_Elsewhere";
        case engine::DataKeeping::Kept:
            break;
    }
    return engine::Runtime::FailedSavesSinceStart() > 0 ? "Msg_Save_Failed" : nullptr;
}

void SceneMgr::processSaveFailure() {
    if (m_bIsSaveFailShown || GLOBAL::bIsSceneMove)
        return;
    if (GLOBAL::eFlowState != ED::FlowState::Main && GLOBAL::eFlowState != ED::FlowState::Gallery)
        return;
    const char* text = SaveProblemMessage();
    if (!text)
        return;
    auto* msg = UIPopupMgr::Instance()->setShowPopup<Popup_Msg>(PopupType::Msg);
    if (!msg)
        return;
    msg->setPlay(text, ED::PopupMsgType::Btn_One_Ok);
    engine::Debug::Log("SceneMgr: told the player about the saves: {}", text);
    m_bIsSaveFailShown = true;
}

void SceneMgr::processBackKey() {
    if (GLOBAL::bIsSceneMove || !GLOBAL::bIsBackKey)
        return;
    // The games service's screens open over everything, popups included, so
    // they are the first to go.
    if (SocialController::Instance()->IsOnTheTopCloseScreen())
        return;
    UIPopupMgr* popups = UIPopupMgr::Instance();
    if (popups->IsOnTheTopClosePopup())
        return;
    switch (GLOBAL::eFlowState) {
        case ED::FlowState::Main:
            // A page cannot close its tab: no question whose OK does nothing.
            if (engine::Device::IsSet() && !engine::Device::Get().canQuit())
                break;
            if (auto* msg = popups->setShowPopup<Popup_Msg>(PopupType::Msg)) {
                msg->setPlay("Sys_Game_Exit", ED::PopupMsgType::Btn_Two_Ok_Cancel,
                             engine::Bind(this, &SceneMgr::cbGameExitResult));
            }
            break;
        case ED::FlowState::InGame:
            if (InGameMgr::HasInstance())
                InGameMgr::Instance()->setPause(!GLOBAL::bIsPause);
            break;
        case ED::FlowState::Gallery:
            if (UI_Gallery::HasInstance())
                UI_Gallery::Instance()->Event_BackKey();
            break;
        case ED::FlowState::Story:
            if (StoryManager::HasInstance())
                StoryManager::Instance()->Skip();
            break;
        default:
            break;
    }
}

void SceneMgr::OnApplicationPause(bool bIsPaused) {
    if (bIsPaused) {
        // Only a run has its time frozen; the other screens keep their time scale in the
        // background.
        if (GLOBAL::eFlowState == ED::FlowState::InGame)
            engine::Time::SetTimeScale(0.f);
    } else {
        engine::Time::SetTimeScale(1.f);
    }
}
