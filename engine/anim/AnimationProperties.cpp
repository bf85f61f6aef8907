/*
 * Maps property names to functions that write a value to a game object. The built-in setters are
 * entered when the registry is first used, and the Register calls add to the same two maps or
 * replace entries in them. The Find calls give out pointers into those maps, so a caller can look
 * a name up once and call the setter many times.
 */
#include "engine/anim/AnimationProperties.h"

#include <map>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {

struct Registry {
    // std::less<> lets find take a string_view without building a string.
    std::map<std::string, AnimationProperties::FloatSetter, std::less<>> floats;
    std::map<std::string, AnimationProperties::TextSetter, std::less<>> texts;
    Registry() {
        auto axis = [this](const std::string& prefix, auto get, auto set) {
            const char* names[] = {".x", ".y", ".z"};
            for (int i = 0; i < 3; ++i) {
                // Captures by value, because the setter outlives this constructor. It reads the
                // whole vector, changes one component and writes it back, so the other two axes
                // keep their values.
                floats[prefix + names[i]] = [i, get, set](GameObject& go, float v) {
                    Vector3 value = get(*go.transform());
                    (i == 0 ? value.x : i == 1 ? value.y : value.z) = v;
                    set(*go.transform(), value);
                    return true;
                };
            }
        };
        axis(
            "localPosition", [](Transform& t) { return t.localPosition(); },
            [](Transform& t, Vector3 v) { t.SetLocalPosition(v); });
        axis(
            "localScale", [](Transform& t) { return t.localScale(); },
            [](Transform& t, Vector3 v) { t.SetLocalScale(v); });
        axis(
            "localEulerAngles", [](Transform& t) { return t.localEulerAngles(); },
            [](Transform& t, Vector3 v) { t.SetLocalEulerAngles(v); });
        floats["active"] = [](GameObject& go, float v) {
            // A curve is a float, so 0.5 is the dividing line: 0.49 switches the object off, 0.5
            // on.
            go.SetActive(v >= 0.5f);
            return true;
        };
        const char* channels[] = {".r", ".g", ".b", ".a"};
        for (int i = 0; i < 4; ++i) {
            floats[std::string("SpriteRenderer.color") + channels[i]] = [i](GameObject& go, float v) {
                auto* sr = go.GetComponent<SpriteRenderer>();
                if (!sr)
                    return false;
                Color c = sr->color();
                (i == 0 ? c.r : i == 1 ? c.g : i == 2 ? c.b : c.a) = v;
                sr->SetColor(c);
                return true;
            };
        }
        // The catch-all that TweenAlpha drives; the interface chains its own
        // graphics onto it.
        floats["alpha"] = [](GameObject& go, float v) {
            auto* sr = go.GetComponent<SpriteRenderer>();
            if (!sr)
                return false;
            sr->SetAlpha(v);
            return true;
        };
    }
};

// Built on the first call, so a registration made during static initialisation still finds the
// built-in entries in place.
Registry& R() {
    static Registry registry;
    return registry;
}

}  // namespace

void AnimationProperties::RegisterFloat(std::string name, FloatSetter setter) {
    // Overwrites an existing entry in place, so a pointer from FindFloat then leads to the new
    // setter. To chain onto a property, copy the old function first; calling through the old
    // pointer would call the new setter again.
    R().floats[std::move(name)] = std::move(setter);
}
void AnimationProperties::RegisterText(std::string name, TextSetter setter) {
    R().texts[std::move(name)] = std::move(setter);
}

// Null for an unknown name. Map nodes don't move, so the pointer stays valid when more names are
// registered.
const AnimationProperties::FloatSetter* AnimationProperties::FindFloat(std::string_view name) {
    auto it = R().floats.find(name);
    return it == R().floats.end() ? nullptr : &it->second;
}

const AnimationProperties::TextSetter* AnimationProperties::FindText(std::string_view name) {
    auto it = R().texts.find(name);
    return it == R().texts.end() ? nullptr : &it->second;
}

}  // namespace engine
