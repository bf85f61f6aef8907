#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {
class Sprite;
class SpriteAtlas;
}  // namespace engine

// Where every frame animation finds its sprites by name: the game's five
// sprite atlases, asked in a fixed order, with the answers remembered. Lives
// for the whole process; made and filled on first use.
class SpriteManager {
public:
    // The first call loads the five atlases (Init).
    static SpriteManager* Instance();
    // Drops the registry so the next Instance loads afresh (tests, shutdown).
    static void Release();

    // An empty registry; Instance is the one the game uses.
    SpriteManager() = default;

    // Appends the five atlases, in the order they are searched.
    void Init();
    // Appends an atlas that is not in the list yet.
    void AddAtlas(std::shared_ptr<engine::SpriteAtlas> m_atlas);
    // Null when no atlas has a sprite of that name (a miss is not remembered,
    // so an atlas added later can still answer).
    std::shared_ptr<engine::Sprite> GetSprite(const std::string& _name);

    const std::vector<std::shared_ptr<engine::SpriteAtlas>>& atlases() const { return list_atlas; }
    // The atlas of that name ("Unit Atlas") among them; null when there is none.
    std::shared_ptr<engine::SpriteAtlas> GetAtlas(std::string_view name) const;

    // Resource paths of the atlases Init loads, in search order.
    static const std::vector<std::string>& AtlasPaths();

private:
    static inline std::unique_ptr<SpriteManager> _instance;
    std::vector<std::shared_ptr<engine::SpriteAtlas>> list_atlas;
    std::unordered_map<std::string, std::shared_ptr<engine::Sprite>> dic_sprites;
};
