#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Position, rotation and scale of a game object, and its place in the hierarchy.
// Every game object has exactly one, created with it.
class Transform : public Component {
public:
    Transform() = default;

    Vector3 localPosition() const { return m_localPosition; }
    void SetLocalPosition(Vector3 p);
    Quaternion localRotation() const { return m_localRotation; }
    void SetLocalRotation(Quaternion q);
    // The angles last set, while the rotation has not changed another way, so
    // an animation that turns one axis past 90 degrees reads back what it wrote.
    Vector3 localEulerAngles() const { return m_hasEulerHint ? m_eulerHint : m_localRotation.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees);
    Vector3 localScale() const { return m_localScale; }
    void SetLocalScale(Vector3 s);

    Vector3 position() const;
    void SetPosition(Vector3 worldPosition);
    Quaternion rotation() const;
    void SetRotation(Quaternion worldRotation);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    // The world scale as far as it can be told apart from rotation.
    Vector3 lossyScale() const;

    void Translate(Vector3 delta) { SetPosition(position() + delta); }
    void Rotate(Vector3 eulerDegrees) { SetLocalRotation(m_localRotation * Quaternion::Euler(eulerDegrees)); }

    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }
    Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint(p); }
    Vector3 InverseTransformPoint(Vector3 p) const { return worldToLocalMatrix().MultiplyPoint(p); }
    Vector3 TransformVector(Vector3 v) const { return localToWorldMatrix().MultiplyVector(v); }

    Transform* parent() const { return m_parent; }
    Transform* root() const;
    // With worldPositionStays the object keeps its place, rotation and scale in
    // the world; without it, its local values are kept and it moves with the new parent.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(m_children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return m_children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // A direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* ancestor) const;

    // Bumps whenever this transform or an ancestor moves (renderers and physics cache on it).
    uint64_t version() const;

private:
    friend class GameObject;
    friend class World;
    friend class WorldInternal;
    void MarkDirty();
    void DetachFromParent();

    Vector3 m_localPosition;
    Quaternion m_localRotation;
    Vector3 m_eulerHint;
    bool m_hasEulerHint = false;
    Vector3 m_localScale = Vector3::one();
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    mutable Matrix4x4 m_world;
    mutable bool m_worldDirty = true;
    uint64_t m_version = 1;
};

}  // namespace engine
