#pragma once
#include "engine/core/Math.h"

namespace engine {

class GameObject;

// What the event system tells an element about a touch. Positions are screen
// pixels with the origin at the bottom-left.
struct PointerEventData {
    int pointerId = 0;
    Vector2 position;
    Vector2 delta;                  // since the last frame
    Vector2 pressPosition;          // where the touch began
    GameObject* pressed = nullptr;  // the element that took the press, if any
};

// An element that reacts to touches implements the handlers it needs; the
// event system looks for them on the touched object and then up its parents.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    // After a press, when the touch ends or turns into a drag.
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    // Released over the element that took the press, without having dragged.
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    // A touch began over it that may become a drag (a scroll view stops gliding).
    virtual void OnInitializePotentialDrag(const PointerEventData& /*e*/) {}
    virtual void OnBeginDrag(const PointerEventData& e) = 0;
    virtual void OnDrag(const PointerEventData& e) = 0;
    virtual void OnEndDrag(const PointerEventData& e) = 0;
};

}  // namespace engine
