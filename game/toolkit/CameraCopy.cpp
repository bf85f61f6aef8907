#include "game/toolkit/CameraCopy.h"

#include "engine/render/Camera.h"

void CameraCopy::Awake() {
    cam = GetComponent<engine::Camera>();
}

void CameraCopy::FixedUpdate() {
    engine::Camera* origin = cam_origin.get();
    engine::Camera* own = cam.get();
    if (!origin || !own)
        return;
    // The engine's cameras are all orthographic: the flag is kept for the
    // record, there is nothing to switch.
    if (origin->orthographic() != isOrtho)
        isOrtho = origin->orthographic();
    if (origin->orthographicSize() != camSize) {
        camSize = origin->orthographicSize();
        own->SetOrthographicSize(camSize);
    }
    if (origin->nearClipPlane() != near) {
        near = origin->nearClipPlane();
        own->SetNearClipPlane(near);
    }
    if (origin->farClipPlane() != far) {
        far = origin->farClipPlane();
        own->SetFarClipPlane(far);
    }
}
