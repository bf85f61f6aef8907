#include "game/shell/MainMgr.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/render/AtlasHolder.h"
#include "engine/render/Camera.h"
#include "game/base/GLOBAL.h"
#include "game/base/UIPopupMgr.h"
#include "game/profile/Account.h"
#include "game/profile/FileMgr.h"
#include "game/screens/Popup_Msg.h"
#include "game/screens/Popup_Notice.h"
#include "game/screens/UI_Gallery.h"
#include "game/screens/UI_Main.h"
#include "game/services/SocialController.h"
#include "game/shell/MainSceneController.h"
#include "game/shell/ProcessData.h"
#include "game/shell/SceneMgr.h"
#include "game/shell/UI_Title.h"
#include "game/toolkit/AnimationEventTrigger.h"
#include "game/toolkit/LcTimer.h"
#include "game/toolkit/SceneMoveEffect.h"
#include "game/toolkit/SoundMgr.h"

namespace {

// The arrival after exactly this many finished runs asks for a rating.
constexpr int32_t kRateUsRunCount = 5;
// What the player reads when no video could be shown.
constexpr const char* kAdsFailedKey = "Msg_Ads_Failed";

}  // namespace

MainMgr::MainMgr() = default;
MainMgr::~MainMgr() = default;

void MainMgr::Awake() {
    // The scene's wiring is checked here, once; a manager wired wrongly does
    // not become the scene's manager and starts nothing.
    if (!RequireReferences({ENGINE_REF(m_scrSceneMoveEff), ENGINE_REF(m_scrMainController),
                            ENGINE_REF(m_scrTitleUI), ENGINE_REF(m_scrMainUI), ENGINE_REF(m_scrGalleryUI),
                            ENGINE_REF(m_animFadeInOut)}))
        return;
    singleton = this;
    GLOBAL::eScreenRatio = GLOBAL::GetScreenRatio();
    AnimationEventTrigger::MoveScreenHook().Subscribe(this, &MainMgr::setCheck_MoveScreen);
    AnimationEventTrigger::MoveScreenFinishHook().Subscribe(this, &MainMgr::setFinish_MoveScreen);
}

// The hooks belong to AnimationEventTrigger rather than to this object, so a subscription left
// behind could call a manager that is already destroyed.
void MainMgr::OnDestroy() {
    AnimationEventTrigger::MoveScreenHook().Unsubscribe(this, &MainMgr::setCheck_MoveScreen);
    AnimationEventTrigger::MoveScreenFinishHook().Unsubscribe(this, &MainMgr::setFinish_MoveScreen);
}

void MainMgr::Start() {
    if (!enabled())
        return;
    StartRoutine(coStart());
}

// Each sound is started only if it is not playing yet. That matters because the calls overlap:
// coStart() comes here and shortly afterwards reaches setFlow(Main), which comes here again.
void MainMgr::setPlay_MainSounds() {
    SoundMgr* sound = SoundMgr::Instance();
    if (!sound->IsPlay_FX(ED::SoundType::Main_Wave))
        sound->setPlay_FX(ED::SoundType::Main_Wave, 0.5f, true);
    if (!sound->IsPlay_FX(ED::SoundType::BGM_Main))
        sound->setPlay_FX(ED::SoundType::BGM_Main, 1.f, true);
}

void MainMgr::setStop_MainSounds() {
    SoundMgr* sound = SoundMgr::Instance();
    sound->setStop_FX(ED::SoundType::Main_Wave);
    sound->setStop_FX(ED::SoundType::BGM_Main, 1.f);
}

engine::Routine MainMgr::coStart() {
    m_scrSceneMoveEff->setUp();
    m_scrMainController->Init(true);
    m_scrMainUI->setEnable(false);
    m_scrGalleryUI->setEnable(false);

    Account* account = Account::Instance();
    bool bIsNotice = false;
    const ED::FlowState arrivedFrom = GLOBAL::eFlowState;
    if (arrivedFrom != ED::FlowState::None && arrivedFrom != ED::FlowState::Begin &&
        !account->IsFirstConnect()) {
        // Back from a run or from the story: the transition uncovers the screen.
        m_scrSceneMoveEff->setPlay(SceneMoveEffect::PlayType::Rewind,
                                   engine::Bind(this, &MainMgr::cbSceneMoveEff_Finish));
        setCheck_AdsGoldTime();
    } else {
        m_scrTitleUI->setPlay();
        if (arrivedFrom == ED::FlowState::None) {
            // Started on its own: nothing before this scene loaded the game's data.
            if (GLOBAL::bIsAllDataInit)
                FileMgr::setDataDeleteAll();
            GLOBAL::eStartType = ED::StartType::Main;
            co_await coLoadProcessData();
            SceneMgr::Instance();
        }
        account->setFirstConnect(false);
        setCheck_AdsGoldTime();
        while (m_scrTitleUI->IsPlay())
            co_await engine::NextFrame();
        SocialController* social = SocialController::Instance();
        social->Init();
        social->InitLogIn();
        bIsNotice = true;
    }

    setPlay_MainSounds();
    m_scrGalleryUI->setUp();
    m_scrMainUI->setUp();
    m_scrMainController->setPlay(true);

    while (m_scrSceneMoveEff->IsEnable())
        co_await engine::NextFrame();
    while (m_scrMainController->IsAnim())
        co_await engine::NextFrame();
    co_await engine::Seconds(kOpeningWaitSeconds);

    if (bIsNotice && !Account::Instance()->IsNoticeDisable()) {
        if (auto* notice = UIPopupMgr::Instance()->setShowPopup<Popup_Notice>(PopupType::Notice))
            notice->setPlay();
        else
            engine::Debug::LogWarning("MainMgr: the notice could not be shown");
    }

    setFlow(ED::FlowState::Main, nullptr);
    setCheck_AdsGoldTime();
    GLOBAL::bIsSceneMove = false;

    account = Account::Instance();
    // Without a store page to open, a rating request would lead nowhere.
    if (account->INGAME_COUNT() == kRateUsRunCount && !account->IsReviewPop() &&
        GLOBAL::IsLinkSet(GLOBAL::kStoreUrlKey)) {
        if (auto* msg = UIPopupMgr::Instance()->setShowPopup<Popup_Msg>(PopupType::Msg))
            msg->setPlay("Sys_Rate_Us", ED::PopupMsgType::RateUs);
        else
            engine::Debug::LogWarning("MainMgr: the rating request could not be shown");
        account->setReviewPopComplete();
    }
    m_bIsStarted = true;
}

bool MainMgr::IsScreenReady(ED::FlowState eState) const {
    switch (eState) {
        case ED::FlowState::Story:
            if (!engine::SceneManager::HasScene("Story")) {
                engine::Debug::LogWarning("MainMgr: there is no story scene yet; the story stays closed");
                return false;
            }
            return true;
        case ED::FlowState::Gallery:
            if (m_scrGalleryUI->getItemCount() == 0) {
                engine::Debug::LogWarning("MainMgr: the gallery has no pictures; the gallery stays closed");
                return false;
            }
            return true;
        default:
            return true;
    }
}

void MainMgr::setFlow(ED::FlowState eState, engine::Object* obj) {
    if (eState == ED::FlowState::Begin || eState == ED::FlowState::InGame)
        return;
    GLOBAL::eFlowState = eState;
    UI_Main* ui = m_scrMainUI.get();
    UI_Gallery* gallery = m_scrGalleryUI.get();
    switch (eState) {
        case ED::FlowState::Main:
            // The gallery's pictures go before the world's atlases come back.
            gallery->setEnable(false);
            setCover_World(false);
            if (!obj)
                ui->setEnable(true);
            setPlay_MainSounds();
            break;
        case ED::FlowState::Gacha:
        case ED::FlowState::Story:
            ui->setEnable(false);
            gallery->setEnable(false);
            break;
        case ED::FlowState::Inventory:
            gallery->setEnable(false);
            break;
        case ED::FlowState::Gallery:
            ui->setEnable(false);
            gallery->setEnable(true);
            setCover_World(true);
            setStop_MainSounds();
            break;
        default:
            break;
    }
    // The gacha and inventory screens have not come to the main scene yet;
    // the flow state is theirs all the same.
    if (eState == ED::FlowState::Gacha || eState == ED::FlowState::Inventory)
        engine::Debug::LogWarning("MainMgr: the screen {} has nothing to show yet", EnumName(eState));
}

void MainMgr::setRefresh(bool bIsOnlyUI) {
    if (GLOBAL::eFlowState == ED::FlowState::Gallery) {
        m_scrGalleryUI->setRefresh(true);
        return;
    }
    if (GLOBAL::eFlowState != ED::FlowState::Main)
        return;
    if (!bIsOnlyUI)
        m_scrMainController->SetUnit();
    m_scrMainUI->setRefresh();
}

void MainMgr::setPlay_MoveFade(const char* strObj, ED::FlowState eNext) {
    if (GLOBAL::bIsSceneMove)
        return;
    // A move whose target the game cannot show yet never starts: the player
    // stays on the screen they are on.
    if (!IsScreenReady(eNext))
        return;
    m_eNextScene = eNext;
    GLOBAL::bIsSceneMove = true;
    m_strSceneMoveObj = strObj ? strObj : "";
    m_animFadeInOut->gameObject()->SetActive(true);
    m_animFadeInOut->Stop();
    m_animFadeInOut->Play();
    m_scrMainUI->setEnable_Block(true);
    setStop_MainSounds();
}

void MainMgr::setCheck_MoveScreen() {
    // The screen is covered. Between the main screen and the gallery the
    // screen going lets its atlases go first, and the one coming holds its
    // own (the gallery's pictures, or the world's back from it) only once
    // the rasteriser has freed them, so the two are never in memory
    // together; until the new ones are decoded the fade holds at cover,
    // frames going on, rather than a frame showing the new screen without them.
    engine::AnimationState* fade = m_animFadeInOut->FindState(m_animFadeInOut->defaultClip());
    const bool bIsGallery =
        (GLOBAL::eFlowState == ED::FlowState::Main && m_eNextScene == ED::FlowState::Gallery) ||
        GLOBAL::eFlowState == ED::FlowState::Gallery;
    if (!fade || !bIsGallery) {
        setMoveScreen();
        return;
    }
    if (GLOBAL::eFlowState == ED::FlowState::Gallery) {
        m_scrGalleryUI->setEnable(false);
    } else {
        m_scrMainUI->setEnable(false);
        setCover_World(true);
    }
    fade->speed = 0.f;
    StopRoutine(m_coHoldFade);
    m_coHoldFade = StartRoutine(coMoveScreen());
}

engine::Routine MainMgr::coMoveScreen() {
    for (int i = 0; i < kCoverReleaseFrames; ++i)
        co_await engine::NextFrame();
    setMoveScreen();
    if (!IsScreenAtlasReady() && GLOBAL::eFlowState == ED::FlowState::Gallery)
        engine::Debug::Log("MainMgr: the gallery's pictures are at {:.0f} %; the fade holds for them",
                           m_scrGalleryUI->getPicturesProgress() * 100.f);
    while (!IsScreenAtlasReady())
        co_await engine::NextFrame();
    if (engine::AnimationState* fade = m_animFadeInOut->FindState(m_animFadeInOut->defaultClip()))
        fade->speed = 1.f;
}

bool MainMgr::IsScreenAtlasReady() const {
    if (GLOBAL::eFlowState == ED::FlowState::Gallery)
        return m_scrGalleryUI->IsPicturesReady();
    if (GLOBAL::eFlowState == ED::FlowState::Main)
        return IsWorldReady();
    return true;
}

void MainMgr::setCover_World(bool bIsCovered) {
    engine::AtlasHolder* holder = m_scrSceneAtlas.get();
    if (!holder || holder->covered() == bIsCovered)
        return;
    // Nothing of the world is drawn under the gallery, so nothing there asks
    // for an atlas let go; the camera still clears the screen behind it.
    if (engine::Camera* cam = m_camWorld.get()) {
        if (bIsCovered) {
            m_nWorldCullingMask = cam->cullingMask();
            cam->SetCullingMask(0);
        } else {
            cam->SetCullingMask(m_nWorldCullingMask);
        }
    }
    holder->SetCovered(bIsCovered);
    m_reqWorld = bIsCovered ? nullptr : engine::TextureLoader::Preload(holder->heldPages());
}

// The current state decides first: from the gallery the way leads to Main whatever m_eNextScene
// holds, and from Main only to the gallery or the story. Any other pair changes no screen.
void MainMgr::setMoveScreen() {
    const ED::FlowState current = GLOBAL::eFlowState;
    if (current == ED::FlowState::Gallery) {
        SceneMgr::Instance()->setFlow(ED::FlowState::Main, nullptr);
    } else if (current == ED::FlowState::Main &&
               (m_eNextScene == ED::FlowState::Gallery || m_eNextScene == ED::FlowState::Story)) {
        SceneMgr::Instance()->setFlow(m_eNextScene, nullptr);
    }
    m_strSceneMoveObj.clear();
}

// Lifts the lock only when the fade ends in the gallery; for an arrival on the main screen
// coStart() does it.
void MainMgr::setFinish_MoveScreen() {
    if (GLOBAL::eFlowState == ED::FlowState::Gallery)
        GLOBAL::bIsSceneMove = false;
}

void MainMgr::setPlay_Story() {
    setPlay_MoveFade(nullptr, ED::FlowState::Story);
}

void MainMgr::setPlay_InGame() {
    if (GLOBAL::bIsSceneMove)
        return;
    // The jump only starts once the entrance is over; until then the start
    // button is under the blocker and a request from elsewhere is dropped.
    if (m_scrMainController->IsAnim()) {
        engine::Debug::Log("MainMgr: the character is still coming in; the run waits for a new press");
        return;
    }
    GLOBAL::bIsSceneMove = true;
    m_eNextScene = ED::FlowState::InGame;
    UI_Main* ui = m_scrMainUI.get();
    ui->setEnable_Block(true);
    ui->setEnable_Score(false);
    ui->setEnable_Ads(false);
    ui->setEnable_AdsTimer(false);
    m_scrMainController->GamePlay(engine::Bind(this, &MainMgr::cbPlay_SceneMoveEffect));
}

void MainMgr::cbPlay_SceneMoveEffect() {
    setStop_MainSounds();
    m_scrSceneMoveEff->setPlay(SceneMoveEffect::PlayType::Play,
                               engine::Bind(this, &MainMgr::cbSceneMoveEff_Finish));
}

void MainMgr::cbSceneMoveEff_Finish() {
    SceneMoveEffect* eff = m_scrSceneMoveEff.get();
    switch (eff->PLAY_TYPE()) {
        case SceneMoveEffect::PlayType::Play:
            SceneMgr::Instance()->setFlow(m_eNextScene, nullptr);
            break;
        case SceneMoveEffect::PlayType::Rewind:
            eff->setUp();
            break;
        default:
            break;
    }
}

void MainMgr::setChangeUnit() {
    m_scrMainController->setChangeUnit(engine::Bind(this, &MainMgr::cbChangeUnitFinish));
    setRefresh(true);
    m_scrMainUI->setEnable_Block(true);
}

void MainMgr::cbChangeUnitFinish() {
    m_scrMainUI->setEnable_Block(false);
}

int MainMgr::getAdsGold() const {
    return AdsGoldFor(Account::Instance()->REWARD_ADS_PLAY_COUNT());
}

void MainMgr::setPlay_Ads_Gold() {
    SoundMgr* sound = SoundMgr::Instance();
    sound->Pause_FX(ED::SoundType::BGM_Main);
    sound->Pause_FX(ED::SoundType::Main_Wave);
    m_scrMainUI->setUiOff(true, true);
    m_scrMainUI->setEnable_Block(true);
    GLOBAL::setOpenRewardAds(ED::RewardAdsType::Gold, engine::Bind(this, &MainMgr::cbAds_Gold_Success),
                             engine::Bind(this, &MainMgr::cbAds_Gold_Failed));
}

void MainMgr::cbAds_Gold_Failed() {
    m_scrMainUI->setUiOff(false, true);
    m_scrMainUI->setEnable_Block(false);
    // The offer is over: the music paused for the video comes back, and the
    // player learns why nothing was paid rather than seeing the button blink.
    setPlay_MainSounds();
    if (auto* msg = UIPopupMgr::Instance()->setShowPopup<Popup_Msg>(PopupType::Msg))
        msg->setPlay(kAdsFailedKey, ED::PopupMsgType::Btn_One_Ok);
    else
        engine::Debug::LogWarning(
            "MainMgr: the message that the video could not be shown could not be shown");
}

void MainMgr::cbAds_Gold_Success() {
    m_scrMainController->GetCoinEff(engine::Bind(this, &MainMgr::cbAds_Gold_Eff_Finish),
                                    engine::Bind(this, &MainMgr::cbAds_Gold_Eff_Cloud_Finish));
    Account* account = Account::Instance();
    account->setAdsGoldDateSave();
    setCheck_AdsGoldTime();
    const int nGold = getAdsGold();
    StopRoutine(m_coGoldIncrease);
    m_coGoldIncrease = StartRoutine(coProcessGoldAds_GoldIncrease(account->GOLD(), nGold));
    account->setAddGold(nGold);
    account->setRewardAdsPlayCount_Increase();
    m_scrMainUI->setEnable_AdsTimer(false);
    SoundMgr* sound = SoundMgr::Instance();
    sound->setPlay_FX(ED::SoundType::Main_Wave, 0.5f, true);
    sound->setPlay_FX(ED::SoundType::BGM_Main, 1.f, true);
}

void MainMgr::cbAds_Gold_Eff_Finish() {
    m_scrMainUI->setEnable_Block(false);
    m_scrMainUI->setUiOff(false, true);
}

void MainMgr::cbAds_Gold_Eff_Cloud_Finish() {
    // The offer may have come back meanwhile (a clock moved on): then the
    // button stands where the countdown would.
    if (!Account::Instance()->IsAdsGoldPlay())
        m_scrMainUI->setEnable_AdsTimer(true);
}

engine::Routine MainMgr::coProcessGoldAds_GoldIncrease(int nBaseGold, int nAddGold) {
    co_await engine::Seconds(kGoldCountDelay);
    // One gold at a time by the clock rather than one per wait: a hundred
    // steps in 1.5 s are shorter than a frame, and the count must still end on time.
    float fElapsed = 0.f;
    int nShown = -1;
    while (nAddGold > 0) {
        fElapsed += engine::Time::deltaTime();
        const int nStep =
            std::min(nAddGold, static_cast<int>(std::floor(fElapsed / kGoldCountSeconds * nAddGold)));
        if (nStep != nShown) {
            nShown = nStep;
            m_scrMainUI->setText_Gold(nBaseGold + nStep);
        }
        if (nStep >= nAddGold)
            break;
        co_await engine::NextFrame();
    }
    m_scrMainUI->setText_Gold(Account::Instance()->GOLD());
}

void MainMgr::setCheck_AdsGoldTime() {
    setPlay_Ads(Account::Instance()->IsAdsGoldPlay());
}

void MainMgr::setPlay_Ads(bool bIsPlay) {
    UI_Main* ui = m_scrMainUI.get();
    if (bIsPlay) {
        ui->setEnable_Ads(true);
        ui->setEnable_AdsTimer(false);
        m_scrMainController->setPosibleAds(true);
        if (m_scrAdsGoldDelay && m_scrAdsGoldDelay->IsPlaying()) {
            m_scrAdsGoldDelay->ResetReady();
            m_scrAdsGoldDelay->Set(0.f, true);
        }
        return;
    }
    ui->setEnable_AdsTimer(true);
    ui->setEnable_Ads(false);
    m_scrMainController->setPosibleAds(false);
    if (!m_scrAdsGoldDelay)
        m_scrAdsGoldDelay = std::make_unique<LcTimer>();
    m_scrAdsGoldDelay->_EventFinish.Unsubscribe(this, &MainMgr::cbAdsGoldDelayFinish);
    m_scrAdsGoldDelay->_EventFinish.Subscribe(this, &MainMgr::cbAdsGoldDelayFinish);
    // Only what is left of the last hour counts: a wait of more than an hour
    // (the device's clock went back) is cut to it, and a wait of whole hours
    // to one full hour, never to nothing.
    const std::chrono::milliseconds remain = Account::Instance()->getAdsGoldRemainTime();
    const std::chrono::milliseconds wait =
        remain > std::chrono::milliseconds::zero()
            ? (remain - std::chrono::milliseconds(1)) % kAdsGoldCutSpan + std::chrono::milliseconds(1)
            : std::chrono::milliseconds::zero();
    m_durAdsGoldDropped = remain - wait;
    const float fSeconds = std::chrono::duration<float>(wait).count();
    m_scrAdsGoldDelay->ResetReady();
    m_scrAdsGoldDelay->Set(fSeconds, true);
    ui->setAdsTimer(fSeconds);
    if (fSeconds > 0.f)
        m_scrAdsGoldDelay->Play(false);
    else
        setPlay_Ads(true);
}

// Runs from inside the timer's own Update(), so the timer must survive it: setPlay_Ads(true)
// resets the timer rather than destroying it.
void MainMgr::cbAdsGoldDelayFinish() {
    setPlay_Ads(true);
}

void MainMgr::Update() {
    LcTimer* timer = m_scrAdsGoldDelay.get();
    if (!timer || !timer->IsPlaying())
        return;
    // The wait is the account's, against the wall clock: time in the
    // background or a clock moved on counts as it passes, not frame by frame.
    const std::chrono::milliseconds left = Account::Instance()->getAdsGoldRemainTime() - m_durAdsGoldDropped;
    if (left > kAdsGoldCutSpan) {
        // The clock went back by more than an hour while the countdown ran.
        setCheck_AdsGoldTime();
        return;
    }
    timer->UpdateElapsed(timer->settime() - std::chrono::duration<float>(left).count());
    // The finish may have switched the offer back on and stopped the timer.
    if (timer->IsPlaying())
        m_scrMainUI->setAdsTimer(std::max(0.f, timer->remain()));
}
