#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"

class UI_Gallery;

// Hands the carousel's presses and releases to the gallery: on the carousel's
// area and on every card, so that a swipe may begin anywhere. A release is
// told before the card's own tap, so a short touch lets the tap through; a
// touch that becomes a drag is told at its end.
class GalleryTouch : public engine::Behaviour,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler,
                     public engine::IDragHandler {
public:
    GalleryTouch() = default;
    GalleryTouch(const GalleryTouch& other) = default;

    engine::Ref<UI_Gallery> m_scrGallery;

    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnPointerUp(const engine::PointerEventData& e) override;
    void OnBeginDrag(const engine::PointerEventData&) override {}
    void OnDrag(const engine::PointerEventData&) override {}
    void OnEndDrag(const engine::PointerEventData& e) override;
};
