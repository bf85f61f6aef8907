#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/AtlasHold.h"

namespace engine {

class SpriteAtlas;
class Texture;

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
    // A scene wholly covered by another screen (the main screen under the
    // gallery) draws nothing of its own: covered, its atlases are let go as
    // if unheld, and uncovered they are held again (their decode starts at
    // once). Atlases held while covered are held at once and stay so.
    void SetCovered(bool covered);
    bool covered() const { return m_covered; }
    // The pages the holds keep, to wait for after uncovering.
    std::vector<std::shared_ptr<Texture>> heldPages() const;

private:
    std::vector<AtlasHold> m_holds;
    std::vector<std::shared_ptr<SpriteAtlas>> m_coveredAtlases;
    bool m_covered = false;
};

}  // namespace engine
