#pragma once
#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/AtlasHold.h"

namespace engine {

class Sprite;
class Texture;

// The sprites packed into one texture or a few (pages), with the animation
// sets drawn from them, as the atlas packer writes them: "<Name>.json" beside
// "<Name>.png" and, for a paged atlas, "<Name>_1.png", "<Name>_2.png", ...
class SpriteAtlas : public std::enable_shared_from_this<SpriteAtlas> {
public:
    // How long its pages stay on the device: from the load for as long as the
    // atlas lives (tools, tests, demo scenes), or only while something holds
    // it (Hold; the game's scenes), decoded again when it is held again.
    enum class Residency : uint8_t { Always, WhileHeld };

    struct Animation {
        float fps = 12.f;
        std::vector<std::string> frames;  // sprite names, in order
        // Sprites drawn over the frames, one a frame, or none (a badge that
        // moves with the body of a base skin's frames).
        std::vector<std::string> overlay;
    };
    // Set name -> animation name -> animation.
    using AnimationSets = std::map<std::string, std::map<std::string, Animation>>;

    // By resource path: "[Atlas]/Atlas_Main" or "Atlas/Main Atlas". Null, with
    // one log line, when the atlas is missing or its description is damaged.
    // `readable` keeps the pixels on the CPU for copying. The same description
    // file asked for again, by any path, gives the same atlas while that one
    // is alive, so its textures are decoded and uploaded once.
    // A WhileHeld atlas starts no decode at its load: its first hold does.
    // Asked for as Always, an atlas loaded WhileHeld stays resident from then on.
    static std::shared_ptr<SpriteAtlas> Load(std::string_view resourcePath, bool readable = false,
                                             Residency residency = Residency::Always);
    // From a description's text and its texture (tests, tools).
    static std::shared_ptr<SpriteAtlas> FromJson(std::string_view json, std::shared_ptr<Texture> texture,
                                                 std::string name, std::string* error = nullptr);
    // The same with one texture for each of the description's pages, in order.
    static std::shared_ptr<SpriteAtlas> FromJson(std::string_view json,
                                                 std::vector<std::shared_ptr<Texture>> pages,
                                                 std::string name, std::string* error = nullptr);
    // The PNG of every page of the description `file`, in page order, beside
    // it; empty, with `error` set, when the description is unreadable or damaged.
    static std::vector<std::filesystem::path> PageFiles(const std::filesystem::path& file,
                                                        std::string* error = nullptr);

    SpriteAtlas() = default;
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;

    const std::string& name() const { return m_name; }
    // The first page's texture.
    Texture* texture() const { return m_pages.front().get(); }
    // The first page's texture shared, to keep or preload (TextureLoader::Preload).
    const std::shared_ptr<Texture>& textureShared() const { return m_pages.front(); }
    // Every page's texture, in page order: one for most atlases.
    const std::vector<std::shared_ptr<Texture>>& pages() const { return m_pages; }
    // Null when the atlas has no sprite of that name. A paged atlas starts
    // the decode of a page the first time it hands out one of its sprites.
    std::shared_ptr<Sprite> GetSprite(std::string_view name) const;
    bool HasSprite(std::string_view name) const;
    int spriteCount() const { return static_cast<int>(m_sprites.size()); }
    // In the order of the description. Every sprite is handed out, so every
    // page's decode starts.
    const std::vector<std::shared_ptr<Sprite>>& sprites() const;
    const AnimationSets& animations() const { return m_animations; }
    // Null when there is no such set or animation.
    const Animation* GetAnimation(std::string_view set, std::string_view animation) const;

    Residency residency() const { return m_whileHeld ? Residency::WhileHeld : Residency::Always; }
    // A claim on the atlas's pages: the pages asked for before start their
    // decode again if they were let go. Game thread only.
    AtlasHold Hold();
    // A claim on one page only (a screen that shows a few of a paged atlas's
    // sprites at a time): it starts that page's decode; the page is let go
    // once neither a hold of its own nor a hold of the whole atlas keeps it.
    // An empty hold for a page out of range or a sprite the atlas lacks.
    AtlasHold HoldPage(size_t page);
    AtlasHold HoldSprite(std::string_view spriteName);
    int holdCount() const { return m_holds; }
    int pageHoldCount(size_t page) const { return page < m_pageHolds.size() ? m_pageHolds[page] : 0; }
    // The pages the holds keep: every page asked for under a hold of the
    // whole atlas (all of a single page), and those held on their own.
    std::vector<std::shared_ptr<Texture>> heldPages() const;
    // Any page holds pixels or a device copy, or is on its way.
    bool resident() const;
    // Lets go of the pages of every WhileHeld atlas nobody holds: with
    // `everyUnheld` (a scene was replaced) all of them, else those whose last
    // hold went since the last call, so an atlas a scene draws without holding
    // it is read once for that scene, not every frame. Before a frame is drawn.
    // How many atlases were let go.
    static int ReleaseUnheld(bool everyUnheld);

private:
    friend class AtlasHold;
    void Unhold(size_t page);
    bool PageKept(size_t page) const;
    // From a parsed description: Load reads it once for the textures' names and the sprites.
    static std::shared_ptr<SpriteAtlas> FromDocument(const nlohmann::json& doc,
                                                     std::vector<std::shared_ptr<Texture>> pages,
                                                     std::string name, std::string* error);
    // A single page's decode starts when the atlas is loaded.
    void PreloadAtLoad() const;
    // Starts the decode of a page nobody asked for yet (a paged atlas's own
    // pages; a single page starts when it is loaded).
    void AskForPage(size_t page) const;

    std::string m_name;
    std::vector<std::shared_ptr<Texture>> m_pages;  // never empty; null entries without a texture
    mutable std::vector<std::atomic<bool>> m_pageAsked;
    std::vector<std::shared_ptr<Sprite>> m_sprites;
    std::vector<size_t> m_spritePage;  // of each sprite
    std::unordered_map<std::string, size_t> m_byName;
    AnimationSets m_animations;
    bool m_whileHeld = false;
    int m_holds = 0;
    bool m_releaseDue = false;           // its last hold went; let go at the next ReleaseUnheld
    std::vector<int> m_pageHolds;        // holds of each page on its own
    std::vector<char> m_pageReleaseDue;  // a page's last hold of its own went
};

}  // namespace engine
