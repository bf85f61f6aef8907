#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/render/Rect.h"

namespace engine {

enum class CameraClearFlags : uint8_t { SolidColor, Depth, Nothing };

// An orthographic camera looking along +z from its object's position.
// Cameras render in order of depth (lowest first) into their viewport rect
// of the screen. Screen points are pixels of the screen (Screen::width ×
// height) with the origin at the bottom-left; a point's z is its distance
// in front of the camera.
class Camera : public Behaviour {
public:
    Camera() = default;
    Camera(const Camera& other);
    ~Camera() override;

    // Half the view's height in world units on a screen of the reference
    // shape (9:16) or wider.
    float orthographicSize() const { return m_orthographicSize; }
    void SetOrthographicSize(float size) { m_orthographicSize = size; }
    bool orthographic() const { return true; }
    float depth() const { return m_depth; }
    void SetDepth(float depth) { m_depth = depth; }
    Color backgroundColor() const { return m_backgroundColor; }
    void SetBackgroundColor(Color c) { m_backgroundColor = c; }
    CameraClearFlags clearFlags() const { return m_clearFlags; }
    void SetClearFlags(CameraClearFlags flags) { m_clearFlags = flags; }
    // Bit i set: objects on layer i are drawn.
    int cullingMask() const { return m_cullingMask; }
    void SetCullingMask(int mask) { m_cullingMask = mask; }
    // The viewport as fractions of the screen (0,0,1,1: all of it).
    Rect rect() const { return m_rect; }
    void SetRect(Rect viewport) { m_rect = viewport; }
    float nearClipPlane() const { return m_near; }
    void SetNearClipPlane(float z) { m_near = z; }
    float farClipPlane() const { return m_far; }
    void SetFarClipPlane(float z) { m_far = z; }

    // The viewport in screen pixels.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    // Width over height of the viewport.
    float aspect() const;
    // Half the height of what the camera sees: the orthographic size, made
    // taller on a screen taller than the reference so that the width of the
    // world in view never shrinks.
    float viewHalfHeight() const;
    // The world rectangle in view.
    Rect ViewWorldRect() const;

    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;

    // World to clip space, for drawing.
    Matrix4x4 viewProjectionMatrix() const;

    // The enabled camera tagged "MainCamera" (the first such by depth), else
    // null.
    static Camera* main();
    // Enabled cameras on active objects, by depth (ties: the order they were enabled).
    static std::vector<Camera*> allCameras();

    void OnEnable() override;
    void OnDisable() override;

private:
    float m_orthographicSize = 5.f;
    float m_depth = 0.f;
    Color m_backgroundColor = Color::FromBytes(49, 77, 121);
    CameraClearFlags m_clearFlags = CameraClearFlags::SolidColor;
    int m_cullingMask = ~0;
    Rect m_rect{0.f, 0.f, 1.f, 1.f};
    float m_near = 0.3f;
    float m_far = 1000.f;
    uint64_t m_enableStamp = 0;
};

}  // namespace engine
