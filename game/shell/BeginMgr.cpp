#include "game/shell/BeginMgr.h"

#include "engine/anim/Animation.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/device/Device.h"
#include "engine/render/RenderPipeline.h"
#include "game/base/GLOBAL.h"
#include "game/profile/Account.h"
#include "game/profile/FileMgr.h"
#include "game/services/AnalyticsManager.h"
#include "game/shell/ProcessData.h"
#include "game/shell/SceneMgr.h"

BeginMgr::BeginMgr() {
    ExposeMessage("cbFinish", &BeginMgr::cbFinish);
    ExposeMessage("cbAppQuit", &BeginMgr::cbAppQuit);
}

void BeginMgr::Awake() {
    // Without its animation the logo still hands over, at the end of its time.
    ENGINE_CHECK_MSG(m_animFadeIn, "BeginMgr: the scene does not set m_animFadeIn");
}

void BeginMgr::Start() {
    StartRoutine(coStart());
}

engine::Routine BeginMgr::coStart() {
    GLOBAL::eStartType = ED::StartType::Begin;
    GLOBAL::eFlowState = ED::FlowState::Begin;
    if (GLOBAL::bIsAllDataInit)
        FileMgr::setDataDeleteAll();
    if (engine::Animation* anim = m_animFadeIn.get())
        anim->Play(kLogoClip);
    AnalyticsManager::Instance()->SignIn();

    // The logo goes on screen before anything loads: the first frame is the
    // maker's logo, not a black window held while the tables, the account and
    // the sounds are read. A window does not show a frame whose atlas is
    // still decoding, so the loading also waits (a few frames at most) for
    // one drawn whole.
    co_await engine::NextFrame();
    for (int i = 0; i < kLogoWaitFrames && engine::RenderPipeline::lastFrameStats().texturesNotReady > 0; ++i)
        co_await engine::NextFrame();
    co_await coLoadProcessData();
    m_bIsLoaded = true;

    co_await engine::NextFrame();
    setPlay_Step(Step::BI);
}

void BeginMgr::setPlay_Step(Step eStep) {
    m_eStep = eStep;
    switch (eStep) {
        case Step::BI:
            for (size_t i = 0; i < m_goStep.size(); ++i)
                if (engine::GameObject* go = m_goStep[i].get())
                    go->SetActive(i == static_cast<size_t>(eStep));
            StartRoutine(coProcessUpdate());
            break;
        case Step::End:
            if (engine::Animation* anim = m_animFadeIn.get()) {
                if (!anim->Play(kFadeClip))
                    cbFinish();
            } else {
                cbFinish();
            }
            break;
    }
}

engine::Routine BeginMgr::coProcessUpdate() {
    co_await engine::Seconds(kLogoSeconds);
    setPlay_Step(static_cast<Step>(static_cast<uint8_t>(m_eStep) + 1));
}

void BeginMgr::cbFinish() {
    // The clip's event and a missing clip must not hand over twice.
    if (m_bIsFinished)
        return;
    m_bIsFinished = true;
    SceneMgr* flow = SceneMgr::Instance();
    if (Account::Instance()->IsFirstConnect()) {
        if (engine::SceneManager::HasScene("Story")) {
            flow->setFlow(ED::FlowState::Story, nullptr);
            return;
        }
        engine::Debug::Log(
            "BeginMgr: a first start goes to the story, but there is no story scene yet; "
            "going to the main screen instead");
    }
    flow->setFlow(ED::FlowState::Main, nullptr);
}

void BeginMgr::cbAppQuit() {
    if (engine::Device::IsSet())
        engine::Device::Get().Quit();
}
