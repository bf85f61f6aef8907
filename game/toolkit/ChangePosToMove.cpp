/*
 * Each late update turns the watched transform's local coordinate on one axis into a fraction of
 * the stretch and blends the enabled pairs by it. Awake adds the instance to a static list that
 * AllClear walks and OnDisable empties, so AllClear reaches only the instances registered since
 * the last disable.
 */
#include "game/toolkit/ChangePosToMove.h"

#include "engine/core/Transform.h"

void ChangePosToMove::AllClear() {
    for (const auto& ref : list_class) {
        ChangePosToMove* c = ref.get();
        if (!c || !c->tr_main)
            continue;
        if (c->isChangePos)
            c->tr_main->SetLocalPosition(c->posVec[0]);
        if (c->isChangeRot)
            c->tr_main->SetLocalEulerAngles(c->rotVec[0]);
        if (c->isChangeScale)
            c->tr_main->SetLocalScale(c->scaleVec[0]);
    }
}

void ChangePosToMove::Awake() {
    list_class.emplace_back(this);
}

void ChangePosToMove::OnDisable() {
    // A scene going away disables them all; the next scene registers its own.
    list_class.clear();
}

void ChangePosToMove::LateUpdate() {
    if (!tr_parent)
        return;
    float engine::Vector3::*axis = nullptr;
    if (checkX)
        axis = &engine::Vector3::x;
    else if (checkY)
        axis = &engine::Vector3::y;
    else if (checkZ)
        axis = &engine::Vector3::z;
    if (!axis)
        return;

    const float c = tr_parent->localPosition().*axis;
    const float f = fromParentPos.*axis;
    const float e = toParentPos.*axis;
    isReverce = e < f;
    // The start value holds at the start itself; the end value at the end.
    const bool forward = f < c && c <= e;
    // Both tests leave out the start and take in the end, so equal ends match neither and the
    // division below cannot be by zero.
    const bool reverse = e <= c && c < f;
    if (!forward && !reverse)
        return;
    // One formula serves both directions: from 10 to -10 with the parent at 5, (10 - 5) / (10 +
    // 10) gives 0.25.
    Apply((f - c) / (f - e));
}

void ChangePosToMove::Apply(float a) {
    if (!tr_main)
        return;
    if (isChangePos)
        tr_main->SetLocalPosition(engine::Vector3::LerpUnclamped(posVec[0], posVec[1], a));
    if (isChangeRot)
        tr_main->SetLocalEulerAngles(engine::Vector3::LerpUnclamped(rotVec[0], rotVec[1], a));
    if (isChangeScale)
        tr_main->SetLocalScale(engine::Vector3::LerpUnclamped(scaleVec[0], scaleVec[1], a));
}
