#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Camera;

// A backdrop laid out for the 9:16 reference that still covers the view on a
// screen of another shape: on a wider screen it widens with the view, and on
// a taller one, with `reachBottom`, it grows downward by what the camera sees
// more below (its top edge stays). With `evenly` it keeps its proportions
// instead: it grows about its own centre by the larger of the view's widening
// and heightening (a painted scene that must not stretch). On the reference
// shape it is exactly as placed.
class ViewCover : public Behaviour {
public:
    Ref<Camera> camera;
    bool reachBottom = false;
    bool evenly = false;

    void Awake() override;
    void OnEnable() override { Apply(); }
    void LateUpdate() override { Apply(); }

private:
    void Apply();

    Vector3 m_baseScale{1.f, 1.f, 1.f};
    Vector3 m_basePosition;
    bool m_based = false;
};

}  // namespace engine
