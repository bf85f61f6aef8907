#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class GameObject;

// The properties a clip or tween can drive, by name. Transform and activity
// are built in ("localPosition.x", "localScale.y", "localEulerAngles.z",
// "active"), and so are the sprite renderer's ("SpriteRenderer.color.a") and
// the catch-all "alpha" that TweenAlpha drives; the interface registers its
// own ("CanvasGroup.alpha", "Image.fillAmount", "RectTransform.anchoredPosition.x")
// and chains its graphics onto "alpha".
// A setter returns false when the object has nothing to set.
class AnimationProperties {
public:
    using FloatSetter = std::function<bool(GameObject&, float)>;
    using TextSetter = std::function<bool(GameObject&, const std::string&)>;

    static void RegisterFloat(std::string name, FloatSetter setter);
    static void RegisterText(std::string name, TextSetter setter);
    static const FloatSetter* FindFloat(std::string_view name);
    static const TextSetter* FindText(std::string_view name);
};

}  // namespace engine
