#pragma once
#include <array>
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/toolkit/MultiSortedDictionary.h"

namespace engine {
class GameObject;
}  // namespace engine
class Effect;

// The play scene's pool of short effects. Callers ask for a free effect of a
// kind and play it at once; an effect is made from its template only when
// every one of its kind is busy, and none is ever destroyed during play.
class BEGIEffectManager : public engine::Behaviour {
public:
    enum class EffectType : int32_t {
        NONE = -1,
        EFFECT_GET_COIN = 0,
        EFFECT_BESTSCORE = 1,
        EFFECT_JUMPFINISH = 2,
        EFFECT_PERFECTJUMP = 3,
        EFFECT_PIECEOBJECT = 4,
        COUNT = 5,
    };

    // The scene's manager, found once and kept while it lives.
    static BEGIEffectManager* Instance();

    // One template per kind, at the kind's value.
    std::array<engine::Ref<engine::GameObject>, static_cast<size_t>(EffectType::COUNT)> list_origin;
    // Every effect made so far, under its kind, in the order made.
    MultiSortedDictionary<EffectType, engine::Ref<Effect>> dic_effects;

    // A free effect of the kind (made now if none is free). It stays free
    // until it is played, so play it straight away. Null for NONE or COUNT,
    // or a kind whose template is missing.
    Effect* GetEffect(EffectType m_eType);
    // Closes every busy effect of the kind.
    void EffectAllStop(EffectType m_eType);

private:
    static inline engine::Ref<BEGIEffectManager> _instance;
};
