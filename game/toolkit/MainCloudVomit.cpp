/*
 * Runs the cloud's spitting and its sideways slide as routines. PlayVomit raises isPlay and starts
 * a loop that waits for the spit animation to be idle, counts the interval, picks a colour and
 * plays one pass. PlayVomitParticle then relies on the selectColor that loop left behind to choose
 * the burst, and shows the middle part for two frames. The slide moves tr_root alone and does not
 * depend on isPlay.
 */
#include "game/toolkit/MainCloudVomit.h"

#include <algorithm>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/toolkit/LumpAnimation.h"

namespace {

constexpr engine::Vector3 kHome{0.f, 0.f, 0.f};
constexpr engine::Vector3 kAside{10.f, 0.f, 0.f};
// The slide takes a third of a second.
constexpr float kMoveRate = 3.f;

}  // namespace

MainCloudVomit::MainCloudVomit() {
    // Exposed under its name so that a message sent by string, such as a frame event, can reach
    // it.
    ExposeMessage("PlayVomitParticle", &MainCloudVomit::PlayVomitParticle);
}

void MainCloudVomit::PlayVomit(ColorName m_clr, float m_turm) {
    colorName = m_clr;
    isPlay = true;
    if (obj_sleepEye)
        obj_sleepEye->SetActive(false);
    if (ptc_sleep)
        ptc_sleep->Stop();
    StartRoutine(coVomitLoop(m_turm));
}

void MainCloudVomit::StopVomit() {
    // Only lowers the flag; the loop notices it once the spit animation is idle and then ends by
    // itself.
    isPlay = false;
    if (obj_sleepEye)
        obj_sleepEye->SetActive(true);
    if (ptc_sleep)
        ptc_sleep->Play();
}

engine::Routine MainCloudVomit::coVomitLoop(float m_turm) {
    // Starting half an interval in, so with the usual 0.5 s the first spit comes at once.
    float t = 0.5f;
    while (true) {
        // Nothing is counted while a spit is still in the air.
        if (!ani_vomit || !ani_vomit->isPlay) {
            if (!isPlay)
                co_return;
            t += engine::Time::deltaTime();
            // With an interval of 0 this holds on the first idle frame, so spits follow one
            // another without a gap.
            if (t >= m_turm) {
                t = 0.f;
                selectColor = colorName == ColorName::Random ? engine::Random::Range(0, 4)
                                                             : static_cast<int32_t>(colorName);
                // The colour's value doubles as the index: Red is 2, which gives "vomit_r" here
                // and "vomit_r_mid" for the middle part.
                const std::string& name = list_vomitImageNames[static_cast<size_t>(selectColor)];
                if (ani_vomit) {
                    ani_vomit->spriteName = name;
                    ani_vomit->frame = 0;
                    ani_vomit->PlayOnce();
                }
                if (sa_vmoit_mid)
                    sa_vmoit_mid->spriteName = name + "_mid";
            }
        }
        co_await engine::NextFrame();
    }
}

void MainCloudVomit::PlayVomitParticle() {
    // selectColor is -1 until the first spit, and the particle list may be shorter than the
    // colours; either way the burst is skipped but the middle part still plays.
    if (selectColor >= 0 && static_cast<size_t>(selectColor) < ptc_vomit.size()) {
        if (engine::ParticleSystem* ps = ptc_vomit[static_cast<size_t>(selectColor)].get())
            ps->Play();
    }
    StartRoutine(coVomitMid());
}

engine::Routine MainCloudVomit::coVomitMid() {
    if (!sa_vmoit_mid)
        co_return;
    // At 7 frames a second each of the two frames lasts 1/7 s, about 0.29 s together; a rate of 0
    // or less gives no wait time instead of a division by zero.
    const float step = framelate > 0.f ? 1.f / framelate : 0.f;
    sa_vmoit_mid->gameObject()->SetActive(true);
    sa_vmoit_mid->frame = 1;
    co_await engine::Seconds(step);
    // Tested again after each wait, because the reference may have emptied while the routine was
    // suspended.
    if (!sa_vmoit_mid)
        co_return;
    sa_vmoit_mid->frame = 2;
    co_await engine::Seconds(step);
    if (!sa_vmoit_mid)
        co_return;
    sa_vmoit_mid->gameObject()->SetActive(false);
}

void MainCloudVomit::MoveOut() {
    StartRoutine(MoveCloud(true));
}

void MainCloudVomit::MoveIn(engine::Delegate<void()> _cbFinish) {
    StartRoutine(MoveCloud(false, std::move(_cbFinish)));
}

engine::Routine MainCloudVomit::MoveCloud(bool m_isOut, engine::Delegate<void()> _cbFinish) {
    // Both ends are fixed points, so a slide starts from home or aside wherever the root is at
    // that moment.
    const engine::Vector3 from = m_isOut ? kHome : kAside;
    const engine::Vector3 to = m_isOut ? kAside : kHome;
    float t = 0.f;
    while (true) {
        // Capped at 1 so the last step lands exactly on the target; at 60 frames a second each
        // step adds 0.05, about 20 steps in all.
        t = std::min(t + engine::Time::deltaTime() * kMoveRate, 1.f);
        if (tr_root)
            tr_root->SetLocalPosition(engine::Vector3::Lerp(from, to, t));
        if (t >= 1.f)
            break;
        co_await engine::NextFrame();
    }
    if (_cbFinish)
        _cbFinish();
}
