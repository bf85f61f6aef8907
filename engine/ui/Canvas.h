#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"

namespace engine {

class RectTransform;

enum class RenderMode : uint8_t {
    // Drawn over every camera, in screen pixels.
    ScreenSpaceOverlay,
    // Drawn by a camera, on a plane `planeDistance` in front of it, filling its
    // view. Without a camera it draws as an overlay.
    ScreenSpaceCamera,
};

// The root of an interface: it gives its rectangle the size of the screen
// (in canvas units, see CanvasScaler), places it where its render mode says,
// and draws the elements below it in hierarchy order after every world sprite.
// Canvases draw by sort order, lowest first; a canvas nested in another draws
// as part of it unless it overrides the sorting.
class Canvas : public Behaviour {
public:
    Canvas() = default;
    // A copy takes its place in the drawing order when it is enabled.
    Canvas(const Canvas& other) = default;
    ~Canvas() override;

    RenderMode renderMode() const { return m_renderMode; }
    void SetRenderMode(RenderMode mode) { m_renderMode = mode; }
    Camera* worldCamera() const { return m_worldCamera.get(); }
    void SetWorldCamera(Camera* camera) { m_worldCamera = camera; }
    // World units in front of the camera (screen space with a camera).
    float planeDistance() const { return m_planeDistance; }
    void SetPlaneDistance(float d) { m_planeDistance = d; }
    int sortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order) { m_sortingOrder = order; }
    const std::string& sortingLayerName() const { return m_sortingLayerName; }
    void SetSortingLayerName(std::string name) { m_sortingLayerName = std::move(name); }
    // A nested canvas with its own sort order.
    bool overrideSorting() const { return m_overrideSorting; }
    void SetOverrideSorting(bool on) { m_overrideSorting = on; }

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // Whether it draws its tree on its own (a root, or a nested canvas overriding the sorting).
    bool drawsOwnTree() const { return isRootCanvas() || m_overrideSorting; }
    // The camera that draws it and converts touches for it; null for an overlay.
    Camera* eventCamera() const;
    // Screen pixels per canvas unit.
    float scaleFactor() const;
    RectTransform* rectTransform() const;

    // Between screen pixels (origin bottom-left) and the space its elements'
    // world positions are in (screen pixels for an overlay, world units otherwise).
    Vector3 ScreenToWorldPoint(Vector2 screen) const;
    Vector2 WorldToScreenPoint(Vector3 world) const;

    // Sizes and places the root for the current screen and lays the tree out.
    void UpdateLayout();
    // Every enabled canvas that draws its own tree, in drawing order.
    static std::vector<Canvas*> DrawOrder();
    // Lays out every canvas now (code that reads positions right after building).
    static void ForceUpdateCanvases();

    void OnEnable() override;
    void OnDisable() override;

private:
    RenderMode m_renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> m_worldCamera;
    float m_planeDistance = 100.f;
    int m_sortingOrder = 0;
    std::string m_sortingLayerName = "Default";
    bool m_overrideSorting = false;
    uint64_t m_enableStamp = 0;
};

}  // namespace engine
