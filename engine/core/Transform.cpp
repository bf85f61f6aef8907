/*
 * Stores a pose relative to the parent and works out the world pose on demand. The setters here
 * change local values and then mark the whole subtree stale; the next matrix read rebuilds
 * whatever is stale, ancestors first. World position and rotation setters convert into the
 * parent's space and reuse the local ones. World rotation and scale are not cached but multiplied
 * up the parent chain on each call.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/WorldInternal.h"

namespace engine {

namespace {
// One counter for all transforms, so no two changes share a number. It starts level with
// m_version, so the first change gives 2.
uint64_t g_transformVersion = 1;
}

// Recurses even into children already stale, because their version must rise with each change, not
// just the first.
void Transform::MarkDirty() {
    m_worldDirty = true;
    m_version = ++g_transformVersion;
    for (Transform* child : m_children)
        child->MarkDirty();
}

uint64_t Transform::version() const {
    return m_version;
}

void Transform::SetLocalPosition(Vector3 p) {
    m_localPosition = p;
    MarkDirty();
}

void Transform::SetLocalRotation(Quaternion q) {
    m_localRotation = q;
    m_hasEulerHint = false;
    MarkDirty();
}

void Transform::SetLocalEulerAngles(Vector3 degrees) {
    // Must come before the hint is stored, since SetLocalRotation clears it.
    SetLocalRotation(Quaternion::Euler(degrees));
    m_eulerHint = degrees;
    m_hasEulerHint = true;
}

void Transform::SetLocalScale(Vector3 s) {
    m_localScale = s;
    MarkDirty();
}

// The reference points at the cache, so its contents change when a later read rebuilds it.
const Matrix4x4& Transform::localToWorldMatrix() const {
    if (m_worldDirty) {
        Matrix4x4 local = Matrix4x4::TRS(m_localPosition, m_localRotation, m_localScale);
        m_world = m_parent ? m_parent->localToWorldMatrix() * local : local;
        m_worldDirty = false;
    }
    return m_world;
}

Vector3 Transform::position() const {
    const Matrix4x4& m = localToWorldMatrix();
    return {m.at(0, 3), m.at(1, 3), m.at(2, 3)};
}

void Transform::SetPosition(Vector3 worldPosition) {
    SetLocalPosition(m_parent ? m_parent->InverseTransformPoint(worldPosition) : worldPosition);
}

Quaternion Transform::rotation() const {
    return m_parent ? m_parent->rotation() * m_localRotation : m_localRotation;
}

void Transform::SetRotation(Quaternion worldRotation) {
    // World is parent times local, so the parent's inverse goes on the left: under a parent at 90
    // degrees about y, a world 120 becomes a local 30.
    SetLocalRotation(m_parent ? m_parent->rotation().Inverse() * worldRotation : worldRotation);
}

Vector3 Transform::lossyScale() const {
    return m_parent ? Vector3::Scale(m_parent->lossyScale(), m_localScale) : m_localScale;
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->m_parent)
        t = t->m_parent;
    return const_cast<Transform*>(t);
}

// A transform counts as its own child here, which lets SetParent refuse itself as parent too; a
// null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == ancestor)
            return true;
    return false;
}

void Transform::DetachFromParent() {
    if (!m_parent)
        return;
    auto& siblings = m_parent->m_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    m_parent = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_parent)
        return;
    if (!ENGINE_CHECK_MSG(
            !(parent && parent->IsChildOf(this)),
            fmt::format("\"{}\" cannot become a child of its own descendant", gameObject()->name())))
        return;
    // Read before the links change, as all three depend on the old parent.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();

    DetachFromParent();
    m_parent = parent;
    if (parent)
        parent->m_children.push_back(this);

    WorldInternal& world = WorldInternal::Get();
    // An object that loses its parent stays in its current scene.
    Scene* targetScene = parent ? parent->gameObject()->scene() : gameObject()->scene();
    if (targetScene != gameObject()->scene())
        world.MoveTree(gameObject(), targetScene);

    if (worldPositionStays) {
        m_localPosition = parent ? parent->InverseTransformPoint(worldPos) : worldPos;
        m_localRotation = parent ? parent->rotation().Inverse() * worldRot : worldRot;
        m_hasEulerHint = false;
        const Vector3 ps = parent ? parent->lossyScale() : Vector3::one();
        // A world scale of 6 under a parent scale of 3 gives 2; under 0 it stays 6 instead of
        // dividing by zero.
        auto safeDiv = [](float a, float b) { return b != 0.f ? a / b : a; };
        m_localScale = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y),
                        safeDiv(worldScale.z, ps.z)};
    }
    MarkDirty();
    // Comes last, when links, scene and pose are already settled.
    gameObject()->UpdateActiveInHierarchy(parent ? parent->gameObject()->activeInHierarchy() : true);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount())
        return nullptr;
    return m_children[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!m_parent) {
        const auto roots = gameObject()->scene()->GetRootGameObjects();
        for (size_t i = 0; i < roots.size(); ++i)
            if (roots[i] == gameObject())
                return static_cast<int>(i);
        return 0;
    }
    const auto& s = m_parent->m_children;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!m_parent)
        return;  // root order is creation order
    auto& s = m_parent->m_children;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // Clamped after the removal, so the index is the final place: in A, B, C, moving A to 3 clamps
    // to 2 and gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
    MarkDirty();
}

void Transform::SetAsLastSibling() {
    if (m_parent)
        SetSiblingIndex(static_cast<int>(m_parent->m_children.size()));
}

// An empty path returns this transform. For "a/b" the first pass finds "a" and leaves "b" for the
// second. The first child with a matching name is taken, with no return to a later namesake if the
// rest of the path fails.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->m_children)
            if (child->gameObject()->name() == part) {
                next = child;
                break;
            }
        if (!next)
            return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

}  // namespace engine
