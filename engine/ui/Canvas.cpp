/*
 * Fits a root canvas to the screen or to its camera's view and converts points between the two
 * spaces. Camera, plane distance and scale are read from the outermost canvas, so nested ones
 * follow it. UpdateLayout turns the pixel area into canvas units, scales the transform back to
 * pixels or world units, then lays out the elements. Enabling registers a canvas with
 * CanvasSystem, whose list DrawOrder filters and sorts.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SortingLayer.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiAnimationProperties.h"

namespace engine {

namespace {
uint64_t g_enableCounter = 0;
}

Canvas::~Canvas() {
    // Keeps the system's list free of a dead pointer, even if OnDisable did not run.
    CanvasSystem::Unregister(this);
}

void Canvas::OnEnable() {
    RegisterUiAnimationProperties();
    // Renewed at each enabling, so a canvas switched off and on again draws after its equals in
    // layer and order.
    m_enableStamp = ++g_enableCounter;
    CanvasSystem::Register(this);
    UpdateLayout();
}

void Canvas::OnDisable() {
    CanvasSystem::Unregister(this);
}

bool Canvas::isRootCanvas() const {
    Transform* p = transform()->parent();
    return !p || !p->gameObject()->GetComponentInParent<Canvas>();
}

Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    // Goes on past the first canvas found: with A above B above C, C's root is A.
    for (Transform* p = transform()->parent(); p; p = p->parent())
        if (auto* c = p->gameObject()->GetComponent<Canvas>())
            root = c;
    return root;
}

Camera* Canvas::eventCamera() const {
    const Canvas* root = rootCanvas();
    if (root->m_renderMode != RenderMode::ScreenSpaceCamera)
        return nullptr;
    // Null when no camera is set, which callers treat like an overlay.
    return root->m_worldCamera.get();
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    const CanvasScaler* scaler = root->GetComponent<CanvasScaler>();
    if (!scaler || !scaler->enabled())
        return 1.f;
    // The reference is matched within the safe area: what is laid out for it
    // stays clear of a notch and a home bar, while the canvas itself spans the
    // whole screen for what covers it (a fade, a dim, a sky).
    const Rect safe = Screen::safeArea();
    Rect area{0.f, 0.f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    if (Camera* cam = eventCamera())
        area = cam->pixelRect();
    // The overlap of the drawn area and the safe area: a 2400 pixel high screen that is safe from
    // 100 to 2300 gives h = 2200.
    const float w = std::min(area.xMax(), safe.xMax()) - std::max(area.xMin(), safe.xMin());
    const float h = std::min(area.yMax(), safe.yMax()) - std::max(area.yMin(), safe.yMin());
    // The camera's rectangle may lie wholly outside the safe area; its full size is matched then.
    if (w <= 0.f || h <= 0.f)
        return scaler->ScaleFactorFor(area.width, area.height);
    return scaler->ScaleFactorFor(w, h);
}

RectTransform* Canvas::rectTransform() const {
    if (auto* rt = GetComponent<RectTransform>())
        return rt;
    // Adds the component when it is missing, so this const call can change the object.
    return gameObject()->AddComponent<RectTransform>();
}

Vector3 Canvas::ScreenToWorldPoint(Vector2 screen) const {
    if (Camera* cam = eventCamera())
        return cam->ScreenToWorldPoint({screen.x, screen.y, rootCanvas()->m_planeDistance});
    return {screen.x, screen.y, 0.f};
}

Vector2 Canvas::WorldToScreenPoint(Vector3 world) const {
    if (Camera* cam = eventCamera())
        return cam->WorldToScreenPoint(world).xy();
    return world.xy();
}

void Canvas::UpdateLayout() {
    RectTransform* rt = rectTransform();
    if (!isRootCanvas()) {
        rt->ApplyLayout();
        return;
    }
    const float s = scaleFactor();
    Rect area{0.f, 0.f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    Camera* cam = eventCamera();
    if (cam)
        area = cam->pixelRect();

    // At 1440 × 2560 with s = 1.333 this is 1080 × 1920. An empty screen gives s = 1, so nothing
    // divides by zero.
    const Vector2 size{area.width / s, area.height / s};
    if (rt->sizeDelta() != size || rt->pivot() != Vector2{0.5f, 0.5f}) {
        // The pivot has to be central because the position set below is the centre of the area.
        rt->SetPivot({0.5f, 0.5f});
        rt->SetSizeDelta(size);
    }

    Vector3 position;
    float scale = s;
    if (cam) {
        // The camera's view, one screen pixel to s canvas units, centred on the camera.
        const float worldPerPixel =
            area.height > 0.f ? 2.f * cam->viewHalfHeight() / cam->pixelRect().height : 1.f;
        // A view 10 world units high on 1920 pixels gives 0.0052 per pixel; with s = 1, 1920
        // canvas units span those 10 units.
        scale = s * worldPerPixel;
        const Vector3 c = cam->transform()->position();
        // The plane is offset along world z, whatever the camera's rotation.
        position = {c.x, c.y, c.z + m_planeDistance};
    } else {
        position = {area.x + area.width * 0.5f, area.y + area.height * 0.5f, 0.f};
    }
    Transform* t = transform();
    if (t->position() != position)
        t->SetPosition(position);
    const Vector3 scale3{scale, scale, 1.f};
    if (t->localScale() != scale3)
        t->SetLocalScale(scale3);
    rt->ApplyLayout();
}

std::vector<Canvas*> Canvas::DrawOrder() {
    // Each canvas's layer is looked up by name once, not in every comparison:
    // every view and every hit test asks for this order.
    struct Keyed {
        int layer;
        Canvas* canvas;
    };
    std::vector<Keyed> keyed;
    for (Canvas* c : CanvasSystem::canvases())
        if (c->isActiveAndEnabled() && c->drawsOwnTree())
            keyed.push_back({SortingLayer::GetLayerValueFromName(c->m_sortingLayerName), c});
    // Layer decides first, then sorting order, then the enable stamp, so among equals the one
    // enabled last draws on top.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.layer != b.layer)
            return a.layer < b.layer;
        if (a.canvas->m_sortingOrder != b.canvas->m_sortingOrder)
            return a.canvas->m_sortingOrder < b.canvas->m_sortingOrder;
        return a.canvas->m_enableStamp < b.canvas->m_enableStamp;
    });
    std::vector<Canvas*> out;
    out.reserve(keyed.size());
    for (const Keyed& k : keyed)
        out.push_back(k.canvas);
    return out;
}

void Canvas::ForceUpdateCanvases() {
    // DrawOrder also returns nested canvases that override the sorting; they are left to their
    // root's layout.
    for (Canvas* c : DrawOrder())
        if (c->isRootCanvas())
            c->UpdateLayout();
}

}  // namespace engine
