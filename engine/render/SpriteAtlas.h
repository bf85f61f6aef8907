#pragma once
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Sprite;
class Texture;

// The sprites packed into one texture, with the animation sets drawn from
// them, as the atlas packer writes them: "<Name>.png" and "<Name>.json".
class SpriteAtlas {
public:
    struct Animation {
        float fps = 12.f;
        std::vector<std::string> frames;  // sprite names, in order
    };
    // Set name -> animation name -> animation.
    using AnimationSets = std::map<std::string, std::map<std::string, Animation>>;

    // By resource path: "[Atlas]/Atlas_Main" or "Atlas/Main Atlas". Null, with
    // one log line, when the atlas is missing or its description is damaged.
    // `readable` keeps the pixels on the CPU for copying.
    static std::shared_ptr<SpriteAtlas> Load(std::string_view resourcePath, bool readable = false);
    // From a description's text and its texture (tests, tools).
    static std::shared_ptr<SpriteAtlas> FromJson(std::string_view json, std::shared_ptr<Texture> texture,
                                                 std::string name, std::string* error = nullptr);

    const std::string& name() const { return m_name; }
    Texture* texture() const { return m_texture.get(); }
    // The texture shared, to keep or preload (TextureLoader::Preload).
    const std::shared_ptr<Texture>& textureShared() const { return m_texture; }
    // Null when the atlas has no sprite of that name.
    std::shared_ptr<Sprite> GetSprite(std::string_view name) const;
    bool HasSprite(std::string_view name) const;
    int spriteCount() const { return static_cast<int>(m_sprites.size()); }
    // In the order of the description.
    const std::vector<std::shared_ptr<Sprite>>& sprites() const { return m_sprites; }
    const AnimationSets& animations() const { return m_animations; }
    // Null when there is no such set or animation.
    const Animation* GetAnimation(std::string_view set, std::string_view animation) const;

private:
    // From a parsed description: Load reads it once for the texture's name and the sprites.
    static std::shared_ptr<SpriteAtlas> FromDocument(const nlohmann::json& doc,
                                                     std::shared_ptr<Texture> texture, std::string name,
                                                     std::string* error);

    std::string m_name;
    std::shared_ptr<Texture> m_texture;
    std::vector<std::shared_ptr<Sprite>> m_sprites;
    std::unordered_map<std::string, size_t> m_byName;
    AnimationSets m_animations;
};

}  // namespace engine
