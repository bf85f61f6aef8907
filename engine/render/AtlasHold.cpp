/*
 * Gives a claim back through Unhold when its hold is destroyed, overwritten or reset.
 */
#include "engine/render/AtlasHold.h"

#include <utility>

#include "engine/render/SpriteAtlas.h"

namespace engine {

AtlasHold::~AtlasHold() {
    Reset();
}

AtlasHold& AtlasHold::operator=(AtlasHold&& other) noexcept {
    if (this != &other) {
        Reset();
        m_atlas = std::move(other.m_atlas);
        m_page = other.m_page;
    }
    return *this;
}

void AtlasHold::Reset() {
    // Moving into a local empties m_atlas first, so a second Reset does nothing.
    if (std::shared_ptr<SpriteAtlas> atlas = std::move(m_atlas))
        atlas->Unhold(m_page);
}

}  // namespace engine
