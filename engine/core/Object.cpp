/*
 * Gives every engine object its id and the shared slot through which Refs find it: constructors
 * point the slot at the object, the destructor empties it, and Destroy only marks.
 */
#include "engine/core/Object.h"

#include "engine/core/Debug.h"
#include "engine/core/WorldInternal.h"

namespace engine {

namespace {
int64_t g_nextInstanceId = 1;
// Not owned, so the map must outlive its use here; being per thread, it leaves copies made on
// other threads alone.
thread_local const detail::CloneMap* g_cloneMap = nullptr;
}  // namespace

const detail::CloneMap* detail::CurrentCloneMap() {
    return g_cloneMap;
}
void detail::SetCurrentCloneMap(const CloneMap* map) {
    g_cloneMap = map;
}

void detail::EmptyRefDereferenced() {
    ENGINE_CHECK_MSG(false, "an empty Ref was dereferenced");
}

Object::Object() : m_slot(std::make_shared<detail::ObjectSlot>()), m_instanceId(g_nextInstanceId++) {
    m_slot->object = this;
}

Object::Object(std::string name) : Object() {
    m_name = std::move(name);
}

Object::Object(const Object& other) : m_name(other.m_name), m_instanceId(g_nextInstanceId++) {
    // A clone takes the slot prepared for it, so references inside the copied
    // tree already point at it.
    if (const detail::CloneMap* map = detail::CurrentCloneMap()) {
        auto it = map->find(other.m_slot.get());
        if (it != map->end())
            m_slot = it->second;
    }
    // No clone map, or an original outside it: the copy gets its own slot, never the original's.
    if (!m_slot)
        m_slot = std::make_shared<detail::ObjectSlot>();
    m_slot->object = this;
}

Object::~Object() {
    // Two copies of one original under the same map share a slot; the earlier copy must not clear
    // the later one's.
    if (m_slot && m_slot->object == this)
        m_slot->object = nullptr;
}

void Object::Destroy(Object* object) {
    WorldInternal::Get().MarkForDestroy(object);
}

}  // namespace engine
