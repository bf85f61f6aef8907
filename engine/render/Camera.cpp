/*
 * Keeps the list of enabled cameras and converts points between world, viewport and screen.
 * OnEnable and OnDisable maintain the list, and allCameras hands out a sorted copy of it, which
 * main searches by tag. The conversions meet in viewport space: pixelRect ties it to screen
 * pixels, while viewHalfHeight and aspect tie it to world units. The projection matrix uses the
 * same two half extents, so converted points agree with what is drawn.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {
struct CameraRegistry {
    std::vector<Camera*> cameras;
    // Only ever counts up, so a camera enabled again sorts after those of equal depth that stayed
    // enabled.
    uint64_t stamp = 0;
};
CameraRegistry& registry() {
    static CameraRegistry r;
    return r;
}

Matrix4x4 CameraToWorld(const Transform* t) {
    // Scale is fixed at one, so scaling the camera's object does not change the size of the view.
    return Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one());
}
}  // namespace

// The enable stamp is not copied: a copy is not in the registry until its own OnEnable runs and
// gives it one.
Camera::Camera(const Camera& other)
    : Behaviour(other),
      m_orthographicSize(other.m_orthographicSize),
      m_depth(other.m_depth),
      m_backgroundColor(other.m_backgroundColor),
      m_clearFlags(other.m_clearFlags),
      m_cullingMask(other.m_cullingMask),
      m_rect(other.m_rect),
      m_near(other.m_near),
      m_far(other.m_far) {}

Camera::~Camera() {
    // The registry holds raw pointers, so a camera destroyed while enabled must take itself out or
    // allCameras would return a dangling one.
    OnDisable();
}

void Camera::OnEnable() {
    auto& r = registry();
    // Enabling twice keeps the first entry and its stamp, so the camera is neither listed twice
    // nor moved in the order.
    if (std::find(r.cameras.begin(), r.cameras.end(), this) != r.cameras.end())
        return;
    m_enableStamp = ++r.stamp;
    r.cameras.push_back(this);
}

void Camera::OnDisable() {
    auto& list = registry().cameras;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out = registry().cameras;
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        if (a->m_depth != b->m_depth)
            return a->m_depth < b->m_depth;
        return a->m_enableStamp < b->m_enableStamp;
    });
    return out;
}

Camera* Camera::main() {
    for (Camera* c : allCameras())
        if (c->CompareTag("MainCamera"))
            return c;
    return nullptr;
}

Rect Camera::pixelRect() const {
    // The edges are clamped, not the size: a rect from x 0.5 with width 1 ends at 1, and on a
    // screen 1080 wide covers pixels 540 to 1080.
    const float x0 = Mathf::Clamp01(m_rect.xMin()), y0 = Mathf::Clamp01(m_rect.yMin());
    const float x1 = Mathf::Clamp01(m_rect.xMax()), y1 = Mathf::Clamp01(m_rect.yMax());
    const auto w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    return Rect::MinMax(x0 * w, y0 * h, x1 * w, y1 * h);
}

int Camera::pixelWidth() const {
    return static_cast<int>(pixelRect().width + 0.5f);
}
int Camera::pixelHeight() const {
    return static_cast<int>(pixelRect().height + 0.5f);
}

float Camera::viewHalfHeight() const {
    // A screen taller than the reference keeps the reference's width of the
    // world and sees more of it above and below; a wider one keeps the
    // height and sees more at the sides (aspect() does that by itself).
    const float a = aspect();
    // With size 5 and an aspect of 0.45, the half height becomes 5 * 0.5625 / 0.45 = 6.25, and the
    // half width 6.25 * 0.45 = 2.8125, the same as at 9:16. The test for zero keeps a viewport
    // without width from dividing by it.
    if (a > 0.f && a < Screen::kReferenceAspect)
        return m_orthographicSize * (Screen::kReferenceAspect / a);
    return m_orthographicSize;
}

float Camera::aspect() const {
    const Rect r = pixelRect();
    return r.height > 0.f ? r.width / r.height : 1.f;
}

Rect Camera::ViewWorldRect() const {
    const Vector3 c[4] = {ViewportToWorldPoint({0.f, 0.f, 0.f}), ViewportToWorldPoint({1.f, 0.f, 0.f}),
                          ViewportToWorldPoint({1.f, 1.f, 0.f}), ViewportToWorldPoint({0.f, 1.f, 0.f})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    // All four corners are compared because a rotated camera sees a tilted rectangle; the result
    // is then the upright box around it.
    for (const Vector3& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    const float halfH = viewHalfHeight();
    const float halfW = halfH * aspect();
    // Viewport 0 to 1 becomes -1 to 1 across the view, so x 0.75 lands half of halfW right of the
    // centre.
    const Vector3 local{(v.x * 2.f - 1.f) * halfW, (v.y * 2.f - 1.f) * halfH, v.z};
    return CameraToWorld(transform()).MultiplyPoint(local);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 local = CameraToWorld(transform()).Inverse().MultiplyPoint(world);
    const float halfH = viewHalfHeight();
    const float halfW = halfH * aspect();
    // A view without extent has no scale to divide by; every point then maps to the centre and
    // keeps its depth.
    if (halfH == 0.f || halfW == 0.f)
        return {0.5f, 0.5f, local.z};
    return {local.x / halfW * 0.5f + 0.5f, local.y / halfH * 0.5f + 0.5f, local.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    const Rect r = pixelRect();
    return {r.width > 0.f ? (s.x - r.x) / r.width : 0.f, r.height > 0.f ? (s.y - r.y) / r.height : 0.f, s.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    const Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Matrix4x4 Camera::viewProjectionMatrix() const {
    const float halfH = viewHalfHeight();
    const float halfW = halfH * aspect();
    // The camera looks along +z; flipping z keeps what is in front inside the
    // clip volume (the shaders draw without depth, so only x and y matter).
    Matrix4x4 flip;
    flip.at(2, 2) = -1.f;
    // Applied from right to left: world to camera space, then the z flip, then the projection.
    return Matrix4x4::Ortho(-halfW, halfW, -halfH, halfH, m_near, m_far) * flip *
           CameraToWorld(transform()).Inverse();
}

}  // namespace engine
