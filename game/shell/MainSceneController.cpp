/*
 * Runs the main screen's character and cloud as timed routines: a step starts a clip or a sound,
 * waits for the clip or a fixed time, then goes on. SetUnit turns the worn item into unitIndex,
 * which picks the sprites for standing, falling and jumping, so it has to run before a sequence
 * that should show a newly worn unit. The entrance and the jump share isAnimation: while it is
 * true, GamePlay does nothing. Callbacks are moved into the routines, which run them or hand them
 * on late in the sequence.
 */
#include "game/shell/MainSceneController.h"

#include <fmt/format.h>

#include <string>

#include "engine/anim/Animation.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "game/profile/Account.h"
#include "game/profile/cItemData.h"
#include "game/toolkit/MainCloudVomit.h"
#include "game/toolkit/SoundMgr.h"
#include "game/toolkit/SpriteAnimation.h"

namespace {

// The pause between the dust and the standing character, and the cloud's
// spitting rhythm while a gold video is on offer.
constexpr float kDustSeconds = 0.2f;
constexpr float kVomitInterval = 0.5f;

// A missing animation counts as not playing, so a loop waiting on it ends at once instead of
// hanging.
bool Playing(const engine::Animation* anim) {
    return anim && anim->isPlaying();
}

void Show(engine::Component* c, bool bIsShow) {
    if (c)
        c->gameObject()->SetActive(bIsShow);
}

}  // namespace

void MainSceneController::Awake() {
    RequireReferences({ENGINE_REF(ani_unit_fall), ENGINE_REF(sa_unit_fall), ENGINE_REF(ani_dust),
                       ENGINE_REF(ani_unit), ENGINE_REF(sa_unit), ENGINE_REF(sa_unit_back),
                       ENGINE_REF(cloud_main), ENGINE_REF(ani_getCoin), ENGINE_REF(ptc_coinRain)});
}

void MainSceneController::play(engine::Animation* anim, const char* clip) {
    if (!anim)
        return;
    anim->Stop();
    // A null clip means the animation's default one. A clip that does not start is only logged,
    // and the calling routine carries on.
    if (clip ? !anim->Play(clip) : !anim->Play())
        engine::Debug::LogWarning("MainSceneController: no clip {} on {}", clip ? clip : anim->defaultClip(),
                                  anim->gameObject()->name());
}

void MainSceneController::SetUnit() {
    const cItemData* worn = Account::Instance()->getCurSelectItem(ED::ItemType::Unit);
    // Grades count from 1: grade 2 gives index 1, and nothing worn gives 0. Grade 3 would give 2,
    // which the next step turns into 0, so unitIndex stays inside the two-entry sprite arrays.
    const int index = worn ? worn->m_nGrade - 1 : 0;
    // Anything but the two grades the main screen knows is dressed as the normal unit.
    unitIndex = index == 1 ? 1 : 0;
    const auto i = static_cast<size_t>(unitIndex);
    if (sa_unit)
        sa_unit->spriteName = list_unit_spriteName[i];
    // The back part (the tails) must match the body it sits behind.
    if (sa_unit_back)
        sa_unit_back->spriteName = list_unitBack_spriteName[i];
    if (sa_unit_fall)
        sa_unit_fall->spriteName = list_fall_spriteName[i];
    // One pass turns the worn unit's decoration on and the other off, so a change of unit leaves
    // no old one showing.
    for (size_t k = 0; k < list_lump.size(); ++k)
        if (engine::GameObject* lump = list_lump[k].get())
            lump->SetActive(k == i);
}

void MainSceneController::showStanding(bool bIsShow) {
    Show(ani_unit.get(), bIsShow);
}

void MainSceneController::Init(bool /*m_isFall*/) {
    showStanding(false);
    Show(ani_unit_fall.get(), false);
    // The decorations belong to a unit: they come with it when it is dressed.
    for (auto& lump : list_lump)
        if (engine::GameObject* go = lump.get())
            go->SetActive(false);
}

void MainSceneController::setPlay(bool m_isFall) {
    // Dressed first, because the entrance shows the falling character without setting its sprite.
    SetUnit();
    StartEvent(m_isFall);
}

void MainSceneController::StartEvent(bool m_isFall) {
    // Set before the routine's first step, so whoever asks right after sees it.
    isAnimation = true;
    // An entrance stopped here never reaches its own reset of isAnimation; the new one clears the
    // flag when it ends.
    StopRoutine(m_coEntrance);
    m_coEntrance = StartRoutine(coStartEvent(m_isFall));
}

engine::Routine MainSceneController::coStartEvent(bool m_isFall) {
    isAnimation = true;
    showStanding(false);
    SoundMgr* sound = SoundMgr::Instance();
    // Without the fall nothing below waits: the character stands and isAnimation is false again
    // within the routine's first step.
    if (m_isFall) {
        Show(ani_unit_fall.get(), true);
        play(ani_unit_fall.get(), nullptr);
        sound->setPlay_FX(ED::SoundType::Main_Unit_Fall, 0.5f, false);
        while (Playing(ani_unit_fall.get()))
            co_await engine::NextFrame();
        sound->setStop_FX(ED::SoundType::Main_Unit_Fall);
        sound->setPlay_FX(ED::SoundType::Main_Unit_Fall_Finish, 1.f, false);
        Show(ani_unit_fall.get(), false);
        play(ani_dust.get(), nullptr);
        co_await engine::Seconds(kDustSeconds);
    }
    // A jump leaves its sprite on the body and StartEvent can be called without SetUnit, so the
    // standing sprite is put back here.
    if (sa_unit)
        sa_unit->spriteName = list_unit_spriteName[static_cast<size_t>(unitIndex)];
    showStanding(true);
    play(ani_unit.get(), kIdleClip);
    isAnimation = false;
}

void MainSceneController::setChangeUnit(engine::Delegate<void()> cbFinish) {
    StartRoutine(coProcessChangeUnit(std::move(cbFinish)));
}

engine::Routine MainSceneController::coProcessChangeUnit(engine::Delegate<void()> cbFinish) {
    play(ani_dust.get(), nullptr);
    SoundMgr::Instance()->setPlay_FX(ED::SoundType::Main_Unit_Fall_Finish, 1.f, false);
    // The dust gets 0.2 s before the looks change behind it; with the 1 s further down, that makes
    // the 1.2 s before cbFinish.
    co_await engine::Seconds(kDustSeconds);
    SetUnit();
    play(ani_unit.get(), kIdleClip);
    co_await engine::Seconds(1.f);
    if (cbFinish)
        cbFinish();
}

void MainSceneController::GamePlay(engine::Delegate<void()> cbPlay) {
    if (isAnimation)
        return;
    StartRoutine(GamePlayEvent(std::move(cbPlay)));
}

engine::Routine MainSceneController::GamePlayEvent(engine::Delegate<void()> cbPlay) {
    if (sa_unit)
        sa_unit->spriteName = list_jump_spriteName[static_cast<size_t>(unitIndex)];
    play(ani_unit.get(), kJumpClip);
    // Waits for the jump clip by name, so another clip taking over also ends the wait. With no
    // animation the wait is skipped and cbPlay still runs.
    while (ani_unit && ani_unit->IsPlaying(kJumpClip))
        co_await engine::NextFrame();
    SoundMgr::Instance()->setPlay_FX(ED::SoundType::Main_Go_Finish, 1.f, false);
    if (cbPlay)
        cbPlay();
}

void MainSceneController::setPosibleAds(bool bIsPosible) {
    MainCloudVomit* cloud = cloud_main.get();
    if (!cloud)
        return;
    if (bIsPosible) {
        // Once awake it keeps spitting; a second wake-up would start a second loop.
        if (!cloud->isPlay)
            cloud->PlayVomit(MainCloudVomit::ColorName::Random, kVomitInterval);
    } else {
        cloud->StopVomit();
    }
}

void MainSceneController::GetCoinEff(engine::Delegate<void()> cbFinish,
                                     engine::Delegate<void()> cbAdsCloudFinish) {
    StartRoutine(GetCoinEffPlay(std::move(cbFinish), std::move(cbAdsCloudFinish)));
}

engine::Routine MainSceneController::GetCoinEffPlay(engine::Delegate<void()> cbFinish,
                                                    engine::Delegate<void()> cbAdsCloudFinish) {
    if (MainCloudVomit* cloud = cloud_main.get())
        cloud->StartRoutine(cloud->MoveCloud(true));
    co_await engine::Seconds(1.f);
    SoundMgr::Instance()->setPlay_FX(ED::SoundType::Reward_Ads_Finish_Gold, 1.f, false);
    if (ani_getCoin) {
        ani_getCoin->gameObject()->SetActive(true);
        play(ani_getCoin.get(), nullptr);
    }
    if (ptc_coinRain)
        ptc_coinRain->Play();
    co_await engine::Seconds(4.f);
    // The cloud's way back takes cbAdsCloudFinish with it. Without a cloud it is called directly,
    // so the caller still gets both callbacks, this one first.
    if (MainCloudVomit* cloud = cloud_main.get())
        cloud->StartRoutine(cloud->MoveCloud(false, std::move(cbAdsCloudFinish)));
    else if (cbAdsCloudFinish)
        cbAdsCloudFinish();
    // Reached after 1 s + 4 s = 5 s, without waiting for the cloud to return.
    if (cbFinish)
        cbFinish();
}
