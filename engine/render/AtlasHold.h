#pragma once
#include <cstddef>
#include <memory>

namespace engine {

class SpriteAtlas;

// A scene's (or a screen's) claim on an atlas that is resident only while it
// is held (SpriteAtlas::Residency::WhileHeld): while any hold lives its pages
// stay on the device; once the last goes they are let go before the next
// frame is drawn, unless a hold is taken again first (the next scene's). A
// hold keeps the atlas object alive; moving it moves the claim. A hold of
// one page (SpriteAtlas::HoldPage) keeps that page only.
class AtlasHold {
public:
    AtlasHold() = default;
    ~AtlasHold();
    AtlasHold(AtlasHold&& other) noexcept = default;
    static constexpr size_t kWholeAtlas = static_cast<size_t>(-1);
    AtlasHold& operator=(AtlasHold&& other) noexcept;
    AtlasHold(const AtlasHold&) = delete;
    AtlasHold& operator=(const AtlasHold&) = delete;

    const std::shared_ptr<SpriteAtlas>& atlas() const { return m_atlas; }
    // The page it keeps, or kWholeAtlas.
    size_t page() const { return m_page; }
    explicit operator bool() const { return m_atlas != nullptr; }
    // Gives the claim up now (as the destructor does).
    void Reset();

private:
    friend class SpriteAtlas;
    AtlasHold(std::shared_ptr<SpriteAtlas> atlas, size_t page) : m_atlas(std::move(atlas)), m_page(page) {}
    std::shared_ptr<SpriteAtlas> m_atlas;
    size_t m_page = kWholeAtlas;
};

}  // namespace engine
