#include "content/effects/EffectPrefabs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "game/toolkit/BEGIEffectManager.h"

namespace content::effects {

namespace {

engine::GameObject* Build() {
    engine::GameObject* root = engine::GameObject::Create("BEGIEffectManager");
    auto* pool = root->AddComponent<BEGIEffectManager>();

    // The templates wait under a switched-off holder: nothing of them shows
    // or runs, and each copy comes out switched on.
    engine::GameObject* holder = engine::GameObject::Create("Templates", root->transform());
    holder->SetActive(false);
    using Type = BEGIEffectManager::EffectType;
    const std::pair<Type, const char*> templates[] = {
        {Type::EFFECT_GET_COIN, kGetCoinPath},      {Type::EFFECT_BESTSCORE, kBestScorePath},
        {Type::EFFECT_JUMPFINISH, kJumpFinishPath}, {Type::EFFECT_PERFECTJUMP, kPerfectJumpPath},
        {Type::EFFECT_PIECEOBJECT, kPiecePath},
    };
    for (const auto& [type, path] : templates)
        pool->list_origin[static_cast<size_t>(type)] =
            engine::Prefabs::Instantiate(path, holder->transform());
    return root;
}

}  // namespace

void RegisterEffectManager() {
    engine::Prefabs::Register(kEffectManagerPath, Build);
}

}  // namespace content::effects
