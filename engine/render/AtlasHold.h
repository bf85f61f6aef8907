#pragma once
#include <memory>

namespace engine {

class SpriteAtlas;

// A scene's (or a screen's) claim on an atlas that is resident only while it
// is held (SpriteAtlas::Residency::WhileHeld): while any hold lives its pages
// stay on the device; once the last goes they are let go before the next
// frame is drawn, unless a hold is taken again first (the next scene's). A
// hold keeps the atlas object alive; moving it moves the claim.
class AtlasHold {
public:
    AtlasHold() = default;
    ~AtlasHold();
    AtlasHold(AtlasHold&& other) noexcept = default;
    AtlasHold& operator=(AtlasHold&& other) noexcept;
    AtlasHold(const AtlasHold&) = delete;
    AtlasHold& operator=(const AtlasHold&) = delete;

    const std::shared_ptr<SpriteAtlas>& atlas() const { return m_atlas; }
    explicit operator bool() const { return m_atlas != nullptr; }
    // Gives the claim up now (as the destructor does).
    void Reset();

private:
    friend class SpriteAtlas;
    explicit AtlasHold(std::shared_ptr<SpriteAtlas> atlas) : m_atlas(std::move(atlas)) {}
    std::shared_ptr<SpriteAtlas> m_atlas;
};

}  // namespace engine
