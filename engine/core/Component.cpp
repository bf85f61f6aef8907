/*
 * Answers a component's transform and tag queries through its game object.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"

namespace engine {

Transform* Component::transform() const {
    return m_gameObject ? m_gameObject->transform() : nullptr;
}
// Call only once attached: a reference, unlike transform()'s pointer, cannot report a missing
// object.
const std::string& Component::tag() const {
    return m_gameObject->tag();
}
bool Component::CompareTag(std::string_view tag) const {
    return m_gameObject->CompareTag(tag);
}

}  // namespace engine
