#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

class Object;

namespace detail {
// The one place that knows where an object lives. Refs share it; the object
// clears it when it is deleted, so every Ref reads empty from then on.
struct ObjectSlot {
    Object* object = nullptr;
};

// While an object tree is being cloned, maps the originals' slots to the
// clones' slots so that references inside the tree point into the copy.
using CloneMap = std::unordered_map<const ObjectSlot*, std::shared_ptr<ObjectSlot>>;
const CloneMap* CurrentCloneMap();
void SetCurrentCloneMap(const CloneMap* map);
// A Ref with no target was dereferenced: a fault of the caller's, checked.
void EmptyRefDereferenced();

// The slot a copied handle is to hold: while a tree is cloned, the copy's slot
// for an original inside the tree; otherwise the same slot. Refs and
// callbacks bound to objects both copy their slot through here.
inline std::shared_ptr<ObjectSlot> RemapSlot(const std::shared_ptr<ObjectSlot>& slot) {
    const CloneMap* map = CurrentCloneMap();
    if (map && slot) {
        auto it = map->find(slot.get());
        if (it != map->end())
            return it->second;
    }
    return slot;
}
}  // namespace detail

// Base of everything that lives in a scene: game objects and their components.
class Object {
public:
    virtual ~Object();

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    int64_t GetInstanceID() const { return m_instanceId; }
    // True once Destroy was asked for; the object itself goes at the end of the frame.
    bool IsDestroying() const { return m_destroying; }

    // Deferred: the object (and, for a game object, its children) is destroyed
    // at the end of the frame. Destroying twice is harmless.
    static void Destroy(Object* object);

    const std::shared_ptr<detail::ObjectSlot>& slot() const { return m_slot; }

protected:
    Object();
    explicit Object(std::string name);
    Object(const Object& other);
    Object& operator=(const Object&) = delete;

private:
    friend class World;
    friend class WorldInternal;
    std::string m_name;
    std::shared_ptr<detail::ObjectSlot> m_slot;
    int64_t m_instanceId;
    bool m_destroying = false;
};

// A weak handle to an engine object: empty once its target has been destroyed.
// Fields that refer to other objects across frames hold a Ref, never a raw pointer.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : m_slot(object ? static_cast<const Object*>(object)->slot() : nullptr) {}
    Ref(const Ref& other) : m_slot(detail::RemapSlot(other.m_slot)) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}
    Ref(Ref&&) noexcept = default;
    Ref& operator=(const Ref& other) {
        m_slot = other.m_slot;
        return *this;
    }
    Ref& operator=(Ref&&) noexcept = default;
    Ref& operator=(T* object) { return *this = Ref(object); }

    T* get() const { return m_slot && m_slot->object ? static_cast<T*>(m_slot->object) : nullptr; }
    // Reaching through an empty Ref is a fault of the caller's; test it first.
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

    void Reset() { m_slot.reset(); }

private:
    T* Checked() const {
        T* object = get();
        if (!object)
            detail::EmptyRefDereferenced();
        return object;
    }
    std::shared_ptr<detail::ObjectSlot> m_slot;
};

}  // namespace engine
