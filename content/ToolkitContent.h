#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace engine {
class Camera;
class Animation;
class SpriteAtlas;
class SpriteRenderer;
class Image;
class RectTransform;
class ScrollRect;
class Sprite;
class Text;
class Transform;
}  // namespace engine

namespace content {

// "[UI]/[Prefab]/Popup_Msg", "Popup_Notice" and "Popup_Option": the message box
// with its four button layouts, the start-up notice and the settings.
void RegisterPopupPrefabs();
// "[UI]/[Prefab]/Games_Leaderboard" and "Games_Achievements": the desktop
// games service's own two screens.
void RegisterGamesScreenPrefabs();
// "[Prefab]/SceneMoveEffect": the full-screen wipe between the main and play
// scenes, on its own canvas above every other, with the clip "SceneMove_Play2"
// read from "[Clips]/SceneMove_Play2".
void RegisterSceneMoveEffectPrefab();

namespace world {

// A sprite of an atlas already loaded; null when the atlas or the name is missing.
std::shared_ptr<engine::Sprite> Find(const std::shared_ptr<engine::SpriteAtlas>& atlas,
                                     std::string_view name);
// A world sprite on its own object under `parent` (the scene's root when null).
engine::SpriteRenderer* Place(const std::shared_ptr<engine::Sprite>& sprite, const char* name,
                              engine::Vector3 position, const char* layer, int order,
                              engine::Vector3 scale = engine::Vector3::one(),
                              engine::Transform* parent = nullptr);

// The same for a sprite found by name in the game's sprite registry (the
// world atlases); the object is made even when the sprite is missing.
engine::SpriteRenderer* Picture(const char* name, engine::Transform* parent, const std::string& sprite,
                                engine::Vector3 at, const char* layer, int order,
                                engine::Vector3 scale = engine::Vector3::one());

// Keeps a backdrop placed for the 9:16 reference over `camera`'s whole view on
// a wider screen and, with `reachBottom`, down to its bottom on a taller one.
void Cover(engine::SpriteRenderer* backdrop, engine::Camera* camera, bool reachBottom);

}  // namespace world

namespace ui {

// The outline and ink colour of the game's art.
inline constexpr engine::Color kInk = engine::Color::FromBytes(43, 36, 64);
// The four box colours.
inline constexpr engine::Color kRed = engine::Color::FromBytes(234, 28, 67);
inline constexpr engine::Color kBlue = engine::Color::FromBytes(71, 198, 243);
inline constexpr engine::Color kYellow = engine::Color::FromBytes(255, 201, 5);
inline constexpr engine::Color kPurple = engine::Color::FromBytes(137, 112, 178);

inline constexpr const char* kBoldFont = "Font/NotoSansCJK-Bold";

// A sprite of one of the atlases GLOBAL loads by name; null when missing.
std::shared_ptr<engine::Sprite> Sprite(std::string_view atlas, std::string_view name);

// A rectangle under `parent`, centred on its anchor.
engine::RectTransform* Rect(const char* name, engine::Transform* parent, engine::Vector2 size,
                            engine::Vector2 position = {}, engine::Vector2 anchor = {0.5f, 0.5f});
// A rectangle stretched over its parent, `inset` in from every edge.
engine::RectTransform* Stretch(const char* name, engine::Transform* parent, float inset = 0.f);
// The screen's safe area, over a parent that spans the whole screen (a
// canvas, or a cover): what goes under it keeps clear of a notch, rounded
// corners and a home bar. Every screen's buttons and words go under one.
engine::RectTransform* SafeStretch(const char* name, engine::Transform* parent);
// Stretched over the whole screen again from under a safe area: a dim, a
// backdrop, a catcher of touches, which must reach every edge.
engine::RectTransform* ScreenCover(const char* name, engine::Transform* parent);
// The scene's popup root (its UIRoot) under `canvas`, in the safe area, so
// that every popup's controls keep clear of the screen's edges while their
// dims still cover it. Made last among the canvas's children it sits in front.
engine::RectTransform* PopupRoot(engine::Transform* canvas);
// An image of a sprite; at the sprite's own size when `size` is zero. A
// sprite with a border is drawn sliced.
engine::Image* Picture(const char* name, engine::Transform* parent,
                       const std::shared_ptr<engine::Sprite>& sprite, engine::Vector2 position = {},
                       engine::Vector2 size = {});
// A dialog's body: the dim over the whole screen that swallows touches, and
// the cream frame of `size` at `position`, returned.
engine::Image* DialogFrame(engine::Transform* root, engine::Vector2 size, engine::Vector2 position,
                           float dimAlpha = 0.62f);
// A scrolling list: a clipped viewport of `size` at `position`, filled with
// `color` (a clear one still catches the drag), over a list that grows down
// from its top edge. The caller sizes the list as it fills it.
struct ScrollList {
    engine::RectTransform* viewport;
    engine::RectTransform* list;
    engine::ScrollRect* scroll;
};
ScrollList MakeScrollList(engine::Transform* parent, engine::Vector2 size, engine::Vector2 position,
                          engine::Color color);
// The title ribbon across the top edge of a frame; returns its label.
engine::Text* DialogRibbon(engine::Transform* frame, const char* sprite, float width);

// The smallest a label is drawn at to fit its box, in percent of its size.
inline constexpr int kLabelMinScalePercent = 60;
// A one-line bold text centred in its box; a text too long for the box is
// drawn smaller (best fit), to no less than kLabelMinScalePercent of its size.
engine::Text* Label(const char* name, engine::Transform* parent, engine::Vector2 size,
                    engine::Vector2 position, int fontSize, engine::Color color);

// Makes the object a button (or uses its button) whose click calls `handler`
// on `target`, with `args` when the handler takes any. A copy of the prefab
// answers for itself, as callbacks follow a clone.
template <typename T, typename... A>
engine::Button* Bind(engine::GameObject* go, T* target, void (T::*handler)(A...), A... args) {
    auto* button = go->GetComponent<engine::Button>();
    if (!button)
        button = go->AddComponent<engine::Button>();
    if constexpr (sizeof...(A) == 0)
        button->onClick().Subscribe(target, handler);
    else
        button->onClick().Subscribe(engine::Delegate<void()>::Bind(
            target, [handler, args...](T& self) { (self.*handler)(args...); }));
    return button;
}

}  // namespace ui

namespace clips {

// A clip over the animated object and its children; keys are (time, value).
struct ClipBuilder {
    std::shared_ptr<engine::AnimationClip> clip = std::make_shared<engine::AnimationClip>();

    explicit ClipBuilder(const char* name, float length, engine::WrapMode wrap = engine::WrapMode::Once) {
        clip->name = name;
        clip->wrapMode = wrap;
        clip->SetLength(length);
    }
    ClipBuilder& Track(const char* path, const char* property, std::vector<engine::Keyframe> keys) {
        clip->floatTracks.push_back({path, property, engine::AnimationCurve(std::move(keys))});
        return *this;
    }
    // A text property (a sprite name) held from each key to the next.
    ClipBuilder& Text(const char* path, const char* property, std::vector<engine::TextTrack::Key> keys) {
        clip->textTracks.push_back({path, property, std::move(keys)});
        return *this;
    }
    // At `time` the operation is called on the animated object's behaviours.
    ClipBuilder& Event(float time, const char* function) {
        clip->events.push_back({time, function, {}});
        return *this;
    }
};

// An Animation holding the clips (the first is its default), never playing by itself.
engine::Animation* Animate(engine::GameObject* go, const std::shared_ptr<engine::AnimationClip>& clip);
engine::Animation* Animate(engine::GameObject* go,
                           const std::vector<std::shared_ptr<engine::AnimationClip>>& clips);

}  // namespace clips
}  // namespace content
