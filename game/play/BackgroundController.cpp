#include "game/play/BackgroundController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/toolkit/AlphaMaskSet.h"
#include "game/toolkit/ChangePosToMove.h"

void BackgroundController::Init() {
    // A move left running would keep writing over whatever comes next.
    StopRoutine(m_coMove);
    isMoveBG = false;
    _bgIndex = static_cast<int32_t>(BG::Beach);
    if (mask_feverBG) {
        mask_feverBG->StopRoutine(mask_feverBG->cor_cutoff);
        mask_feverBG->Init();
        mask_feverBG->SetMaskCutoff(1.f);
    }
    if (obj_feverBG)
        obj_feverBG->SetActive(false);
    ChangePosToMove::AllClear();
}

void BackgroundController::SetMoveBackground(float m_per, float m_time) {
    // Landings come faster than a move lasts only in a quick double; the
    // second is simply lost, which the climb's pace allows for.
    if (isMoveBG)
        return;
    const float fStart = lenghtPersent;
    const float fEnd = fStart + m_per;
    isMoveBG = true;
    m_coMove = StartRoutine(coMoveBackground(fStart, fEnd, m_time));
    if (!m_coMove) {
        // Switched off (the scene is being torn down): no frames to move over,
        // so the background goes straight to where it was heading.
        isMoveBG = false;
        lenghtPersent = fEnd;
        SetBackgroundLenght(fEnd);
    }
}

engine::Routine BackgroundController::coMoveBackground(float fStart, float fEnd, float fTime) {
    float t = 0.f;
    while (t < 1.f) {
        t = fTime > 0.f ? std::min(t + engine::Time::deltaTime() / fTime, 1.f) : 1.f;
        const float p = fStart + (fEnd - fStart) * t;
        lenghtPersent = p;
        SetBackgroundLenght(p);
        co_await engine::EndOfFrame();
    }
    m_coMove = {};
    isMoveBG = false;
}

void BackgroundController::SetBackgroundLenght(float m_per) {
    const float p = engine::Mathf::Clamp01(m_per);
    lenghtPersent = p;
    if (!tr_root)
        return;
    const float y = len_range[0] + p * (len_range[1] - len_range[0]);
    tr_root->SetLocalPosition({0.f, y, 0.f});
    const auto index = static_cast<size_t>(std::max(_bgIndex, 0));
    if (index < list_changeIndexDist.size() && list_changeIndexDist[index] > y)
        ++_bgIndex;
}

void BackgroundController::SetFeverBG(float m_persent, bool m_isAni, float m_time) {
    const float c = 1.f - engine::Mathf::Clamp01(m_persent);
    if (m_isAni) {
        if (obj_feverBG)
            obj_feverBG->SetActive(true);
        if (mask_feverBG)
            mask_feverBG->PlayMaskCutoff(c, m_time, c >= 1.f);
        return;
    }
    if (mask_feverBG) {
        // At once means at once: a wipe still under way would undo it.
        mask_feverBG->StopRoutine(mask_feverBG->cor_cutoff);
        mask_feverBG->SetMaskCutoff(c);
    }
    if (obj_feverBG)
        obj_feverBG->SetActive(c < 1.f);
}
