#include "game/base/SpriteManager.h"

#include <algorithm>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"

SpriteManager* SpriteManager::Instance() {
    if (!_instance) {
        _instance = std::make_unique<SpriteManager>();
        _instance->Init();
    }
    return _instance.get();
}

void SpriteManager::Release() {
    _instance.reset();
}

const std::vector<std::string>& SpriteManager::AtlasPaths() {
    // Earlier atlases win when two hold the same name.
    static const std::vector<std::string> paths = {"Atlas/Background Atlas", "Atlas/Effect Atlas",
                                                   "Atlas/Unit Atlas", "Atlas/Main Atlas",
                                                   "Atlas/InGame Atlas"};
    return paths;
}

void SpriteManager::Init() {
    // A missing atlas is logged by the loader; the others still serve.
    // Each decodes while a scene holds it (GLOBAL::setSceneAtlasHold).
    for (const std::string& path : AtlasPaths())
        AddAtlas(engine::SpriteAtlas::Load(path, false, engine::SpriteAtlas::Residency::WhileHeld));
}

std::shared_ptr<engine::SpriteAtlas> SpriteManager::GetAtlas(std::string_view name) const {
    for (const auto& atlas : list_atlas)
        if (atlas->name() == name)
            return atlas;
    return nullptr;
}

void SpriteManager::AddAtlas(std::shared_ptr<engine::SpriteAtlas> m_atlas) {
    if (!m_atlas)
        return;
    // One description file loads as one object (SpriteAtlas::Load), whatever
    // its path; two files of one name are still one atlas: the first wins.
    const bool known = std::any_of(list_atlas.begin(), list_atlas.end(), [&](const auto& a) {
        return a == m_atlas || (!a->name().empty() && a->name() == m_atlas->name());
    });
    if (known)
        return;
    list_atlas.push_back(std::move(m_atlas));
}

std::shared_ptr<engine::Sprite> SpriteManager::GetSprite(const std::string& _name) {
    if (auto it = dic_sprites.find(_name); it != dic_sprites.end())
        return it->second;
    for (const auto& atlas : list_atlas) {
        if (auto sprite = atlas->GetSprite(_name)) {
            dic_sprites.emplace(_name, sprite);
            return sprite;
        }
    }
    return nullptr;
}
