#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

// Turns this frame's touches into presses, releases, clicks and drags on the
// interface. A touch that begins goes to the topmost element catching
// touches under it (across canvases by sort order, within one by hierarchy);
// its press goes to the nearest object up from there that handles presses or
// clicks. Releasing over the element that took the press is a click; moving
// further than the drag threshold first hands the touch to the nearest drag
// handler (a scroll view) and there is no click.
//
// One per scene; the touches are processed once a frame, in its Update or
// at the first question asked in the frame, whichever comes first, so
// behaviours that run before it still see this frame's answer.
class EventSystem : public Behaviour {
public:
    EventSystem() = default;
    EventSystem(const EventSystem& other) : Behaviour(other), m_dragThreshold(other.m_dragThreshold) {}

    static EventSystem* current();

    // Whether the touch with that id is down (or ended this frame) over an
    // element that catches touches. -1 asks about the first touch.
    bool IsPointerOverGameObject(int fingerId = -1);
    // The object that took the press of a touch still down, or null.
    GameObject* pressedObject(int fingerId) const;
    // In pixels of a 1920-pixel-high screen; scaled to the real screen.
    float dragThreshold() const { return m_dragThreshold; }
    void SetDragThreshold(float pixels) { m_dragThreshold = pixels; }

    // Processes this frame's touches if that has not happened yet.
    void Process();

    void Update() override { Process(); }
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Pointer {
        int id = 0;
        Vector2 pressPosition;
        Ref<GameObject> pressed;     // took the press (down/up/click handlers)
        Ref<GameObject> dragTarget;  // would take a drag
        bool dragging = false;
    };
    Pointer* Find(int id);
    // A touch let go without a click: the end of its drag, or its press released.
    static void LetGo(const Pointer& p);
    void Began(const Touch& t);
    // What a handler hears of a touch that is under way.
    static PointerEventData EventOf(const Pointer& p, const Touch& t);
    void Moved(Pointer& p, const Touch& t);
    void Ended(Pointer& p, const Touch& t, bool cancelled);

    float m_dragThreshold = 20.f;
    std::vector<Pointer> m_pointers;
    int64_t m_processedFrame = -1;
};

}  // namespace engine
