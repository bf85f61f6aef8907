/*
 * Builds the interface pieces that scenes and dialogs share, from a bare anchored rectangle up to
 * a framed dialog or a scrolling list. Rect and Stretch do the layout, and the other builders
 * create an object through one of them and then add components to it. Each builder attaches its
 * object to the parent at once, so the order of calls sets the order of siblings, and with it what
 * is drawn over what. The clips part hangs an Animation on a finished object.
 */
#include <algorithm>
#include <string>

#include "content/ToolkitContent.h"
#include "engine/anim/Animation.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/base/GLOBAL.h"
#include "game/base/UIRoot.h"
#include "game/shell/ButtonBlock.h"

namespace content::ui {

using namespace engine;

namespace {
// How far in from its edges a dialog's frame is solid, in its units (its
// sprite's pixels).
constexpr float kFrameRim = 32.f;
}  // namespace

// The atlas is named to GLOBAL before the lookup, so a caller can ask for a sprite without
// preparing its atlas first.
std::shared_ptr<engine::Sprite> Sprite(std::string_view atlas, std::string_view name) {
    GLOBAL::setAtlasLoad(atlas);
    return GLOBAL::getAtlas(atlas, name);
}

// Both anchors are the same point, so the size delta is the size itself and the position is the
// offset of the rectangle's centre from that point. Code that reads sizeDelta as a height, as
// DialogRibbon does, relies on this.
RectTransform* Rect(const char* name, Transform* parent, Vector2 size, Vector2 position, Vector2 anchor) {
    RectTransform* rt = RectTransform::CreateObject(name, parent);
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

// The anchors lie on the parent's corners, so the rectangle follows the parent's size and the
// inset is taken from all four sides. A negative inset reaches outside: -20 makes it 40 units
// wider and taller than the parent.
RectTransform* Stretch(const char* name, Transform* parent, float inset) {
    RectTransform* rt = RectTransform::CreateObject(name, parent);
    rt->SetAnchors({0.f, 0.f}, {1.f, 1.f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetOffsetMin({inset, inset});
    rt->SetOffsetMax({-inset, -inset});
    return rt;
}

RectTransform* SafeStretch(const char* name, Transform* parent) {
    RectTransform* rt = Stretch(name, parent);
    rt->gameObject()->AddComponent<SafeArea>();
    return rt;
}

// Stretched like SafeStretch, but with coversScreen set, for backgrounds and dims that are meant
// to fill the screen and not just the safe area.
RectTransform* ScreenCover(const char* name, Transform* parent) {
    RectTransform* rt = Stretch(name, parent);
    rt->gameObject()->AddComponent<SafeArea>()->coversScreen = true;
    return rt;
}

RectTransform* PopupRoot(Transform* canvas) {
    RectTransform* rt = SafeStretch("Popups", canvas);
    rt->gameObject()->AddComponent<UIRoot>();
    return rt;
}

// A sprite with a border is drawn sliced, so its corners keep their shape at any size. A null
// sprite is passed on and the object is still made.
Image* Picture(const char* name, Transform* parent, const std::shared_ptr<engine::Sprite>& sprite,
               Vector2 position, Vector2 size) {
    RectTransform* rt = Rect(name, parent, size, position);
    auto* img = rt->gameObject()->AddComponent<Image>();
    img->SetSprite(sprite);
    if (sprite && sprite->hasBorder())
        img->SetType(Image::Type::Sliced);
    // Only a size of zero both ways asks for the sprite's own size; {300, 0} is kept as given.
    // This comes after SetSprite because the native size is read from the sprite.
    if (size.x == 0.f && size.y == 0.f)
        img->SetNativeSize();
    return img;
}

// The dim is created before the panel, so it lies under the panel and over whatever root already
// held. Its tint is kInk with the alpha replaced by dimAlpha. The panel is returned so that
// callers can parent the dialog's content to it.
Image* DialogFrame(Transform* root, Vector2 size, Vector2 position, float dimAlpha) {
    RectTransform* dim = ScreenCover("Dim", root);
    auto* dimImg = dim->gameObject()->AddComponent<Image>();
    dimImg->SetColor(Color(kInk.r, kInk.g, kInk.b, dimAlpha));
    dim->gameObject()->AddComponent<ButtonBlock>();
    Image* panel = Picture("Panel", root, Sprite("Atlas_Popup", "popup_frame"), position, size);
    // The frame is solid but for its rounded rim, within its outer 25 pixels:
    // the screen behind it is not drawn there.
    panel->SetOpaqueInset(kFrameRim);
    return panel;
}

// The viewport masks and scrolls, and the list inside it holds the rows. The list starts with no
// height, so whoever fills it must also give it its height.
ScrollList MakeScrollList(Transform* parent, Vector2 size, Vector2 position, Color color) {
    RectTransform* viewport = Rect("Viewport", parent, size, position);
    auto* fill = viewport->gameObject()->AddComponent<Image>();
    fill->SetColor(color);
    // Only a fully opaque fill may be declared solid right to its edges; with any transparency,
    // what lies behind must still be drawn.
    if (color.a >= 1.f)
        fill->SetOpaqueInset(0.f);
    viewport->gameObject()->AddComponent<RectMask2D>();
    auto* scroll = viewport->gameObject()->AddComponent<ScrollRect>();
    RectTransform* list = RectTransform::CreateObject("List", viewport->transform());
    // Anchored along the viewport's top edge with its pivot at the top, the list keeps the
    // viewport's width and grows downwards as its height is raised.
    list->SetAnchors({0.f, 1.f}, {1.f, 1.f});
    list->SetPivot({0.5f, 1.f});
    list->SetAnchoredPosition({0.f, 0.f});
    list->SetSizeDelta({0.f, 0.f});
    scroll->SetContent(list);
    scroll->SetViewport(viewport);
    return {viewport, list, scroll};
}

// Half the frame's height leads from its centre to its top edge, and the ribbon sits 6 below that.
// For a frame 800 tall, top is 400 and the ribbon's centre 394, so its 130 units run from 329 to
// 459 and stand 59 above the frame. Without a RectTransform, top falls back to 0.
Text* DialogRibbon(Transform* frame, const char* sprite, float width) {
    auto* frameRt = frame->gameObject()->GetComponent<RectTransform>();
    const float top = frameRt ? frameRt->sizeDelta().y * 0.5f : 0.f;
    Image* ribbon = Picture("Ribbon", frame, Sprite("Atlas_Popup", sprite), {0.f, top - 6.f}, {width, 130.f});
    Text* title = Label("Title", ribbon->transform(), {width - 120.f, 90.f}, {0.f, 10.f}, 54, Color::white());
    return title;
}

// The text takes no raycasts, so a label on a button does not catch the touch meant for the
// button. The smallest size is multiplied before it is divided, since a whole-number percentage
// divided first would give 0, and it is held to at least 1.
Text* Label(const char* name, Transform* parent, Vector2 size, Vector2 position, int fontSize, Color color) {
    RectTransform* rt = Rect(name, parent, size, position);
    auto* txt = rt->gameObject()->AddComponent<Text>();
    txt->SetFont(kBoldFont);
    txt->SetFontSize(fontSize);
    txt->SetColor(color);
    txt->SetAlignment(TextAnchor::MiddleCenter);
    txt->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    txt->SetVerticalOverflow(VerticalWrapMode::Overflow);
    // The five languages differ in length by half and more: a word too long
    // for its box is drawn smaller rather than running onto what is beside it,
    // down to a size still read at a glance.
    txt->SetBestFit(true, std::max(1, fontSize * kLabelMinScalePercent / 100));
    txt->SetRaycastTarget(false);
    return txt;
}

}  // namespace content::ui

namespace content::clips {

engine::Animation* Animate(engine::GameObject* go, const std::shared_ptr<engine::AnimationClip>& clip) {
    return Animate(go, std::vector<std::shared_ptr<engine::AnimationClip>>{clip});
}

// Each call adds an Animation, so all of an object's clips go in one call. The first clip becomes
// the default, the one a plain Play() starts, and must not be null because its name is read; an
// empty list leaves no default.
engine::Animation* Animate(engine::GameObject* go,
                           const std::vector<std::shared_ptr<engine::AnimationClip>>& clips) {
    auto* anim = go->AddComponent<engine::Animation>();
    // Played when something happens, never on its own.
    anim->playAutomatically = false;
    for (const auto& clip : clips)
        anim->AddClip(clip);
    if (!clips.empty())
        anim->SetDefaultClip(clips.front()->name);
    return anim;
}

}  // namespace content::clips
