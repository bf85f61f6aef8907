#include "engine/render/AtlasHolder.h"

#include <algorithm>

#include "engine/render/SpriteAtlas.h"

namespace engine {

AtlasHolder::AtlasHolder(const AtlasHolder& other) : Component(other) {
    for (const AtlasHold& hold : other.m_holds)
        Hold(hold.atlas());
}

void AtlasHolder::Hold(const std::shared_ptr<SpriteAtlas>& atlas) {
    if (!atlas || Holds(atlas.get()))
        return;
    m_holds.push_back(atlas->Hold());
}

void AtlasHolder::ReleaseAll() {
    m_holds.clear();
}

bool AtlasHolder::Holds(const SpriteAtlas* atlas) const {
    return std::any_of(m_holds.begin(), m_holds.end(),
                       [atlas](const AtlasHold& hold) { return hold.atlas().get() == atlas; });
}

}  // namespace engine
