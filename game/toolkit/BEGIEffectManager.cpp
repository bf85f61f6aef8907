/*
 * Hands out pooled effects by kind: GetEffect looks for one whose isInit is false, and failing
 * that clones the kind's template under this object and records the clone. Both GetEffect and
 * EffectAllStop read isInit as the busy mark, but neither sets it here.
 */
#include "game/toolkit/BEGIEffectManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/World.h"
#include "game/toolkit/Effect.h"

BEGIEffectManager* BEGIEffectManager::Instance() {
    if (!_instance)
        _instance = engine::FindObjectOfType<BEGIEffectManager>();
    return _instance.get();
}

Effect* BEGIEffectManager::GetEffect(EffectType m_eType) {
    const int index = static_cast<int>(m_eType);
    // NONE is -1 and COUNT is 5, so 0 to 4 pass and can index list_origin.
    if (index < 0 || index >= static_cast<int>(EffectType::COUNT))
        return nullptr;
    for (const engine::Ref<Effect>& effect : dic_effects.Item(m_eType))
        if (effect && !effect->isInit)
            return effect.get();

    const engine::GameObject* origin = list_origin[static_cast<size_t>(index)].get();
    if (!origin)
        return nullptr;
    engine::GameObject* copy = engine::Instantiate(origin, transform());
    copy->transform()->SetLocalScale(engine::Vector3::one());
    copy->transform()->SetLocalEulerAngles(engine::Vector3::zero());
    // Templates wait switched off; the copy must run its routines.
    copy->SetActive(true);
    Effect* effect = copy->GetComponent<Effect>();
    if (!effect)
        return nullptr;
    // Recorded so that later calls can reuse the copy once it is free again.
    dic_effects.Add(m_eType, effect);
    return effect;
}

void BEGIEffectManager::EffectAllStop(EffectType m_eType) {
    for (const engine::Ref<Effect>& effect : dic_effects.Item(m_eType))
        if (effect && effect->isInit)
            effect->CloseEffect();
}
