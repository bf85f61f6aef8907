#pragma once
#include "engine/core/Object.h"
#include "game/base/UIPopup.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine

// The notice shown once at start: a tall picture in a vertical scroll view,
// with a check box that stops it from being shown again.
class Popup_Notice : public UIPopup {
public:
    Popup_Notice() = default;
    Popup_Notice(const Popup_Notice& other) = default;

    // The notice's content, hidden until the picture is laid out.
    engine::Ref<engine::GameObject> m_goRoot;
    // The picture takes this area's width.
    engine::Ref<engine::RectTransform> m_rectTrnRoot;
    engine::Ref<engine::ScrollRect> m_scrollRect;
    engine::Ref<engine::Image> m_img;
    engine::Ref<engine::GameObject> m_goOneDayDisbleCheck;
    engine::Ref<engine::Text> m_txtOneDayDisable;
    // The title and the close button's word.
    engine::Ref<engine::Text> m_txtTitle;
    engine::Ref<engine::Text> m_txtClose;
    // The word on the picture's badge ("Wrd_New"): the picture has no words of
    // its own, so the same notice reads right in every language.
    engine::Ref<engine::Text> m_txtNew;

    void setPlay();
    // Lays the picture out over the full width and shows the content.
    void cbCheckSuccess();
    void cbCheckFailed();

    void Event_OneDayDisable();
    void Event_Close();
    // The notice has no homepage of its own: the button does nothing.
    void Envet_GoHomepage();

    void OnExit() override;
};
