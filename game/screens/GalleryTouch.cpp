#include "game/screens/GalleryTouch.h"

#include "game/screens/UI_Gallery.h"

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
    if (UI_Gallery* gallery = m_scrGallery.get())
        gallery->Event_Drag_End();
}
