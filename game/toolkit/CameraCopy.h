#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
}  // namespace engine

// Keeps a second camera (one that draws another layer over the first) seeing
// exactly what the first sees: projection, size and clip planes, copied each
// fixed step when they changed.
class CameraCopy : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> cam_origin;
    engine::Ref<engine::Camera> cam;
    // The values last copied.
    bool isOrtho = false;
    float camSize = 0.f;
    float near = 0.f;
    float far = 0.f;

    void Awake() override;
    void FixedUpdate() override;
};
