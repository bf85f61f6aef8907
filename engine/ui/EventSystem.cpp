/*
 * Touches become pointer events here. A touch that begins is raycast, and the objects found to
 * take its press and its drag are remembered in m_pointers until it ends, is cancelled or
 * vanishes. Moving far enough turns the press into a drag and releases the pressed object first,
 * so a touch finishes as one or the other. Process drives all of this from the touch phases, and
 * Send calls straight into behaviours, which may call back in. For that reason a touch's entry in
 * the list is brought up to date before its handlers run.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasSystem.h"

namespace engine {

namespace {

std::vector<EventSystem*>& Systems() {
    // Never destroyed: event systems torn down at exit still leave it.
    static auto* systems = new std::vector<EventSystem*>();
    return *systems;
}

// A disabled behaviour does not count, so the searches below pass over it and go on to the parent.
template <typename Handler>
bool HasHandler(GameObject* go) {
    for (const auto& c : go->components()) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (b && b->isActiveAndEnabled() && dynamic_cast<Handler*>(c.get()))
            return true;
    }
    return false;
}

GameObject* Parent(GameObject* go) {
    Transform* p = go->transform()->parent();
    return p ? p->gameObject() : nullptr;
}

// The nearest object from `go` up that handles a press or a click.
GameObject* PressTarget(GameObject* go) {
    for (; go; go = Parent(go))
        if (HasHandler<IPointerDownHandler>(go) || HasHandler<IPointerClickHandler>(go))
            return go;
    return nullptr;
}

GameObject* DragTarget(GameObject* go) {
    for (; go; go = Parent(go))
        if (HasHandler<IDragHandler>(go))
            return go;
    return nullptr;
}

// Every enabled handler on the object, in component order. The list is taken
// first: a handler may add or remove components.
template <typename Handler, typename F>
void Send(GameObject* go, F&& call) {
    if (!go)
        return;
    std::vector<Handler*> handlers;
    for (const auto& c : go->components()) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (b && b->isActiveAndEnabled())
            if (auto* h = dynamic_cast<Handler*>(c.get()))
                handlers.push_back(h);
    }
    for (Handler* h : handlers)
        call(*h);
}

}  // namespace

// The system enabled longest; when it is disabled, the next in the list takes its place.
EventSystem* EventSystem::current() {
    return Systems().empty() ? nullptr : Systems().front();
}

void EventSystem::OnEnable() {
    Systems().push_back(this);
}

void EventSystem::OnDisable() {
    auto& s = Systems();
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // Whatever is held down lets go, without a click.
    const std::vector<Pointer> held = std::move(m_pointers);
    // Emptied before the handlers run, so pressedObject already answers null inside them.
    m_pointers.clear();
    for (const Pointer& p : held)
        LetGo(p);
}

void EventSystem::LetGo(const Pointer& p) {
    // There is no touch to read from here, so only the id and the press position are filled in.
    PointerEventData e;
    e.pointerId = p.id;
    e.pressPosition = p.pressPosition;
    if (p.dragging)
        Send<IDragHandler>(p.dragTarget.get(), [&](IDragHandler& h) { h.OnEndDrag(e); });
    else
        Send<IPointerUpHandler>(p.pressed.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
}

EventSystem::Pointer* EventSystem::Find(int id) {
    for (Pointer& p : m_pointers)
        if (p.id == id)
            return &p;
    return nullptr;
}

void EventSystem::Process() {
    const int64_t frame = Time::frameCount();
    if (m_processedFrame == frame)
        return;
    // Marked before any handler runs: one that calls IsPointerOverGameObject comes back into
    // Process and must return at once, not handle the same touches again.
    m_processedFrame = frame;

    const std::vector<Touch> touches = Input::touches();
    for (const Touch& t : touches) {
        Pointer* p = Find(t.fingerId);
        switch (t.phase) {
            case TouchPhase::Began:
                // The id is in use again though its old touch was never seen to end. The old one
                // finishes as cancelled, which keeps one pointer per id for Find.
                if (p)
                    Ended(*p, t, true);
                Began(t);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                // A touch with no pointer, such as one held since before this system was enabled,
                // is ignored until it begins anew.
                if (p)
                    Moved(*p, t);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                if (p)
                    Ended(*p, t, t.phase == TouchPhase::Canceled);
                break;
        }
    }
    // A touch that vanished without ending (input reset) lets go without a
    // click, a drag included; the handlers hear of it once the list is settled.
    std::vector<Pointer> gone;
    std::erase_if(m_pointers, [&](const Pointer& p) {
        const bool live = std::any_of(touches.begin(), touches.end(), [&](const Touch& t) {
            return t.fingerId == p.id && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
        });
        if (!live)
            gone.push_back(p);
        return !live;
    });
    for (const Pointer& p : gone)
        LetGo(p);
}

void EventSystem::Began(const Touch& t) {
    Pointer p;
    p.id = t.fingerId;
    p.pressPosition = t.position;
    const UiRaycastHit hit = CanvasSystem::Raycast(t.position);
    // Both searches start from the same hit but may stop at different objects: for a button inside
    // a scroll view, the button takes the press and the view the drag.
    p.pressed = PressTarget(hit.gameObject);
    p.dragTarget = DragTarget(hit.gameObject);
    m_pointers.push_back(p);

    PointerEventData e;
    e.pointerId = t.fingerId;
    e.position = t.position;
    e.pressPosition = t.position;
    e.pressed = p.pressed.get();
    Send<IDragHandler>(p.dragTarget.get(), [&](IDragHandler& h) { h.OnInitializePotentialDrag(e); });
    Send<IPointerDownHandler>(p.pressed.get(), [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
}

PointerEventData EventSystem::EventOf(const Pointer& p, const Touch& t) {
    PointerEventData e;
    e.pointerId = t.fingerId;
    e.position = t.position;
    e.delta = t.deltaPosition;
    e.pressPosition = p.pressPosition;
    e.pressed = p.pressed.get();
    return e;
}

void EventSystem::Moved(Pointer& p, const Touch& t) {
    PointerEventData e = EventOf(p, t);
    if (!p.dragging && p.dragTarget) {
        // With the default of 20, a screen 960 pixels high gives 20 * 960 / 1920 = 10 pixels. The
        // distance is measured from the press, so slow movement adds up. Without a drag target the
        // touch stays a press however far it goes.
        const float threshold = m_dragThreshold * static_cast<float>(Screen::height()) / 1920.f;
        if ((t.position - p.pressPosition).magnitude() > threshold) {
            // The touch becomes a drag: the pressed element lets go and will not be clicked.
            p.dragging = true;
            if (GameObject* pressed = p.pressed.get()) {
                // Cleared before the release is sent, so the end of the touch finds no press to
                // release or click again.
                p.pressed = nullptr;
                e.pressed = nullptr;
                Send<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
            }
            Send<IDragHandler>(p.dragTarget.get(), [&](IDragHandler& h) { h.OnBeginDrag(e); });
        }
    }
    // The move that starts the drag also gets here, so OnBeginDrag is followed by OnDrag in the
    // same call.
    if (p.dragging && (e.delta.x != 0.f || e.delta.y != 0.f))
        Send<IDragHandler>(p.dragTarget.get(), [&](IDragHandler& h) { h.OnDrag(e); });
}

void EventSystem::Ended(Pointer& p, const Touch& t, bool cancelled) {
    PointerEventData e = EventOf(p, t);
    // Copied out: the handlers may start another touch's work.
    const Pointer done = p;
    // The index comes from the address, so p must be an element of m_pointers, not a copy. After
    // the erase p no longer names this touch; only e and done do.
    m_pointers.erase(m_pointers.begin() + (&p - m_pointers.data()));
    if (done.dragging) {
        Send<IDragHandler>(done.dragTarget.get(), [&](IDragHandler& h) { h.OnEndDrag(e); });
        return;
    }
    GameObject* pressed = done.pressed.get();
    if (!pressed)
        return;
    Send<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    if (cancelled)
        return;
    const UiRaycastHit release = CanvasSystem::Raycast(t.position);
    // Compares the objects that take the press, not the raw hits: pressing a button's label and
    // releasing on its background is still a click.
    if (PressTarget(release.gameObject) == pressed)
        Send<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
}

bool EventSystem::IsPointerOverGameObject(int fingerId) {
    Process();
    const auto& touches = Input::touches();
    for (const Touch& t : touches) {
        // A negative id skips nothing, so the first touch in the list decides the answer.
        if (fingerId >= 0 && t.fingerId != fingerId)
            continue;
        return static_cast<bool>(CanvasSystem::Raycast(t.position));
    }
    return false;
}

// Does not call Process, so before this frame's touches are handled it answers from the last ones.
// Once a touch has become a drag it gives null.
GameObject* EventSystem::pressedObject(int fingerId) const {
    for (const Pointer& p : m_pointers)
        if (p.id == fingerId)
            return p.pressed.get();
    return nullptr;
}

}  // namespace engine
