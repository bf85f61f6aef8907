/*
 * Registers named float setters that write animated values into interface components. OnEach wraps
 * a setter for one component type so that it reaches all such components on an object, while
 * "alpha" picks its targets itself and then calls the setter it replaced.
 */
#include "engine/ui/UiAnimationProperties.h"

#include "engine/anim/AnimationProperties.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// The setter returns false when the object has no such component, which tells a caller that
// nothing was set.
template <typename T, typename F>
AnimationProperties::FloatSetter OnEach(F set) {
    return [set](GameObject& go, float v) {
        bool any = false;
        for (T* c : go.GetComponents<T>()) {
            set(*c, v);
            any = true;
        }
        return any;
    };
}

void RegisterAll() {
    using AP = AnimationProperties;
    AP::RegisterFloat("CanvasGroup.alpha",
                      OnEach<CanvasGroup>([](CanvasGroup& g, float v) { g.SetAlpha(v); }));
    AP::RegisterFloat("Image.fillAmount", OnEach<Image>([](Image& i, float v) { i.SetFillAmount(v); }));
    AP::RegisterFloat("Image.color.a", OnEach<Image>([](Image& i, float v) { i.SetAlpha(v); }));
    AP::RegisterFloat("Text.color.a", OnEach<Text>([](Text& t, float v) { t.SetAlpha(v); }));
    AP::RegisterFloat("RectTransform.anchoredPosition.x",
                      OnEach<RectTransform>([](RectTransform& r, float v) {
                          // The other axis is read back and kept, so x and y can be animated
                          // separately.
                          r.SetAnchoredPosition({v, r.anchoredPosition().y});
                      }));
    AP::RegisterFloat("RectTransform.anchoredPosition.y",
                      OnEach<RectTransform>([](RectTransform& r, float v) {
                          r.SetAnchoredPosition({r.anchoredPosition().x, v});
                      }));
    AP::RegisterFloat("RectTransform.sizeDelta.x", OnEach<RectTransform>([](RectTransform& r, float v) {
                          r.SetSizeDelta({v, r.sizeDelta().y});
                      }));
    AP::RegisterFloat("RectTransform.sizeDelta.y", OnEach<RectTransform>([](RectTransform& r, float v) {
                          r.SetSizeDelta({r.sizeDelta().x, v});
                      }));

    // A copy and not the pointer, since registering "alpha" again below may replace what it points
    // to. It stays empty if there was none.
    AP::FloatSetter previous;
    if (const AP::FloatSetter* existing = AP::FindFloat("alpha"))
        previous = *existing;
    AP::RegisterFloat("alpha", [previous](GameObject& go, float v) {
        // A group fades its whole subtree; without one, the object's own graphics fade.
        bool any = false;
        for (CanvasGroup* g : go.GetComponents<CanvasGroup>()) {
            g->SetAlpha(v);
            any = true;
        }
        if (!any) {
            for (Graphic* g : go.GetComponents<Graphic>()) {
                g->SetAlpha(v);
                any = true;
            }
        }
        // Runs even after something was faded above, so the earlier meaning of "alpha" still
        // holds.
        if (previous && previous(go, v))
            any = true;
        return any;
    });
}

}  // namespace

void RegisterUiAnimationProperties() {
    // The static's initialiser runs once. A second run would take the new "alpha" for the previous
    // one and chain another copy onto it.
    static const bool registered = (RegisterAll(), true);
    (void)registered;
}

}  // namespace engine
