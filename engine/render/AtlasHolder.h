#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/AtlasHold.h"

namespace engine {

class SpriteAtlas;

// Keeps atlases resident for as long as its object lives: a scene's root
// carries one with every atlas the scene draws from, so they go with the
// scene (SpriteAtlas::Residency::WhileHeld). A copy holds the same atlases.
class AtlasHolder : public Component {
public:
    AtlasHolder() = default;
    AtlasHolder(const AtlasHolder& other);
    AtlasHolder& operator=(const AtlasHolder&) = delete;

    // Null is ignored; an atlas held already is held once.
    void Hold(const std::shared_ptr<SpriteAtlas>& atlas);
    void ReleaseAll();
    bool Holds(const SpriteAtlas* atlas) const;
    size_t count() const { return m_holds.size(); }

private:
    std::vector<AtlasHold> m_holds;
};

}  // namespace engine
