#include "engine/core/TransformInterpolation.h"

#include <vector>

#include "engine/core/Transform.h"

namespace engine {

namespace {

constexpr size_t kNoSlot = static_cast<size_t>(-1);

// The active instances, in no particular order: enabling and disabling (a
// culled stack switches thousands of boxes) swap with the last entry.
std::vector<TransformInterpolation*>& Active() {
    static std::vector<TransformInterpolation*> list;
    return list;
}

}  // namespace

TransformInterpolation::TransformInterpolation(const TransformInterpolation& other)
    : Behaviour(other), m_previous(other.m_previous), m_current(other.m_current) {}

TransformInterpolation::~TransformInterpolation() {
    Unregister();
}

void TransformInterpolation::OnEnable() {
    Snap();
    // Made or switched on during a step, it is placed after this (a new box
    // is placed at its spawn point): the step's end is where it starts.
    m_fresh = true;
    Register();
}

void TransformInterpolation::OnDisable() {
    Unregister();
}

void TransformInterpolation::Snap() {
    m_current = m_previous = transform()->localPosition();
}

void TransformInterpolation::Register() {
    if (m_slot != kNoSlot)
        return;
    auto& list = Active();
    m_slot = list.size();
    list.push_back(this);
}

void TransformInterpolation::Unregister() {
    if (m_slot == kNoSlot)
        return;
    auto& list = Active();
    TransformInterpolation* last = list.back();
    list[m_slot] = last;
    last->m_slot = m_slot;
    list.pop_back();
    m_slot = kNoSlot;
}

void TransformInterpolation::BeforeFixedStep() {
    // Where it stands now is where this step starts, whether the last step
    // or something between the steps (a set-up, a teleport) put it there.
    for (TransformInterpolation* t : Active()) {
        t->m_previous = t->m_current = t->transform()->localPosition();
        t->m_fresh = false;
    }
}

void TransformInterpolation::AfterFixedStep() {
    for (TransformInterpolation* t : Active()) {
        t->m_current = t->transform()->localPosition();
        if (t->m_fresh)
            t->m_previous = t->m_current;
        t->m_fresh = false;
    }
}

void TransformInterpolation::BeginDraw(float fraction) {
    const float f = fraction < 0.f ? 0.f : (fraction > 1.f ? 1.f : fraction);
    for (TransformInterpolation* t : Active()) {
        Transform* trn = t->transform();
        const Vector3 now = trn->localPosition();
        // At rest, or moved after the last step: drawn where it is.
        if (t->m_previous == t->m_current || now != t->m_current)
            continue;
        t->m_real = now;
        t->m_drawing = true;
        trn->SetLocalPosition(Vector3::Lerp(t->m_previous, t->m_current, f));
    }
}

void TransformInterpolation::EndDraw() {
    for (TransformInterpolation* t : Active()) {
        if (!t->m_drawing)
            continue;
        t->m_drawing = false;
        t->transform()->SetLocalPosition(t->m_real);
    }
}

size_t TransformInterpolation::activeCount() {
    return Active().size();
}

}  // namespace engine
