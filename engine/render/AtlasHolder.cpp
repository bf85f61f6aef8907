/*
 * Turns a list of atlases into holds that last as long as the component does. Covering swaps the
 * holds for plain pointers, which keep the atlas objects but no claim on their pages; uncovering
 * goes back through Hold.
 */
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
    m_coveredAtlases.clear();
}

void AtlasHolder::SetCovered(bool covered) {
    if (covered == m_covered)
        return;
    m_covered = covered;
    if (covered) {
        // The pointers are saved before the holds are cleared, since the holds are the only record
        // here of which atlases to take again.
        for (AtlasHold& hold : m_holds)
            m_coveredAtlases.push_back(hold.atlas());
        m_holds.clear();
        return;
    }
    std::vector<std::shared_ptr<SpriteAtlas>> atlases = std::move(m_coveredAtlases);
    m_coveredAtlases.clear();
    // Hold skips an atlas that was taken while covered, so it does not end up held twice.
    for (const auto& atlas : atlases)
        Hold(atlas);
}

std::vector<std::shared_ptr<Texture>> AtlasHolder::heldPages() const {
    std::vector<std::shared_ptr<Texture>> pages;
    for (const AtlasHold& hold : m_holds) {
        const std::vector<std::shared_ptr<Texture>> kept = hold.atlas()->heldPages();
        pages.insert(pages.end(), kept.begin(), kept.end());
    }
    return pages;
}

bool AtlasHolder::Holds(const SpriteAtlas* atlas) const {
    return std::any_of(m_holds.begin(), m_holds.end(),
                       [atlas](const AtlasHold& hold) { return hold.atlas().get() == atlas; });
}

}  // namespace engine
