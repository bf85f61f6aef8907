#include "game/screens/GalleryTouch.h"

#include "game/screens/GalleryItem.h"
#include "game/screens/UI_Gallery.h"
#include "game/toolkit/InputMgr.h"

void GalleryTouch::OnPointerDown(const engine::PointerEventData& e) {
    // Only the first finger swipes the carousel.
    if (e.pointerId != 0)
        return;
    if (UI_Gallery* gallery = m_scrGallery.get())
        gallery->Event_Drag_Begin();
}

void GalleryTouch::OnPointerUp(const engine::PointerEventData& e) {
    // A press that turns into a drag lets go of its element without an
    // element in the event; its end comes through OnEndDrag.
    if (e.pointerId != 0 || !e.pressed)
        return;
    if (UI_Gallery* gallery = m_scrGallery.get())
        gallery->Event_Drag_End();
}

void GalleryTouch::OnEndDrag(const engine::PointerEventData& e) {
    if (e.pointerId != 0)
        return;
    UI_Gallery* gallery = m_scrGallery.get();
    if (!gallery)
        return;
    gallery->Event_Drag_End();
    // The engine turns a touch into a drag sooner than the gallery calls it
    // a swipe, and a drag is never clicked: a release short of a swipe on a
    // card is still the tap the player meant.
    const engine::Vector2 from = InputMgr::getScreenPosToUguiPos(e.pressPosition);
    const engine::Vector2 to = InputMgr::getScreenPosToUguiPos(e.position);
    if (!UI_Gallery::IsSwipe(from, to))
        if (GalleryItem* card = gameObject()->GetComponent<GalleryItem>())
            card->Event_Select();
}
