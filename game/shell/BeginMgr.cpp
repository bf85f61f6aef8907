#include "game/shell/BeginMgr.h"

#include "engine/anim/Animation.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/TextureLoader.h"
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
    RequireReferences({ENGINE_REF(m_animFadeIn)});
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
    // The next scene's atlases decode while the logo shows; held here until
    // that scene holds them itself, so its first frame is whole.
    GLOBAL::setSceneAtlasHold(gameObject(), getNextScene());
    setPrepare_Notice();
    m_bIsLoaded = true;

    co_await engine::NextFrame();
    setPlay_Step(Step::BI);
}

void BeginMgr::setPrepare_Notice() {
    // The main screen's first arrival opens the notice, whose picture fills a
    // large page of the popups' atlas: read and decoded there, it held up the
    // frame that opens it. Asked for now, it decodes on the loader's workers
    // while the logo shows and is on the device when the notice opens.
    if (Account::Instance()->IsNoticeDisable())
        return;
    if (std::shared_ptr<engine::SpriteAtlas> atlas = GLOBAL::getAtlasLoaded(kNoticeAtlas))
        m_reqNotice = engine::TextureLoader::Preload(atlas->pages());
    else
        engine::Debug::LogWarning("BeginMgr: the notice's atlas {} did not load", kNoticeAtlas);
}

const char* BeginMgr::getNextScene() {
    return Account::Instance()->IsFirstConnect() && engine::SceneManager::HasScene("Story") ? "Story"
                                                                                            : "Main";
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
    // A device slower than the logo's time gets a little more of it for the
    // notice's picture, not the main screen a stalled frame.
    for (float waited = 0.f; m_reqNotice && !m_reqNotice->done() && waited < kNoticeWaitSeconds;
         waited += engine::Time::unscaledDeltaTime())
        co_await engine::NextFrame();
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
