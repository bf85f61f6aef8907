/*
 * PlayEffect marks the effect busy, places and tints it, starts the particles and leaves coClose
 * to end it after two seconds. CloseEffect then frees it and stops the same particle tree.
 */
#include "game/toolkit/EffectJumpFinish.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Transform.h"

engine::Color EffectJumpFinish::Tint(ED::ObjectColor m_color) {
    switch (m_color) {
        case ED::ObjectColor::RED:
            return engine::Color::FromBytes(234, 28, 67);
        case ED::ObjectColor::BLUE:
            return engine::Color::FromBytes(71, 198, 243);
        case ED::ObjectColor::PUPPLE:
            return engine::Color::FromBytes(137, 112, 178);
        case ED::ObjectColor::YELLOW:
            return engine::Color::FromBytes(255, 201, 5);
        default:
            return engine::Color::FromBytes(255, 255, 255);
    }
}

void EffectJumpFinish::PlayEffect(ED::ObjectColor m_color, engine::Vector3 m_pos) {
    isInit = true;
    transform()->SetPosition(m_pos);
    const engine::Color tint = Tint(m_color);
    // Tinted before playing, since a start colour applies to particles as they are emitted. Only
    // the tree of ptc_main is started here, so a system outside it gets the colour but no start.
    for (auto& ps : list_colorPtc)
        if (ps)
            ps->SetStartColor(tint);
    PlayWithChildren(ptc_main);
    StartRoutine(coClose());
}

engine::Routine EffectJumpFinish::coClose() {
    co_await engine::Seconds(2.f);
    CloseEffect();
}

void EffectJumpFinish::CloseEffect() {
    isInit = false;
    StopWithChildren(ptc_main);
}
