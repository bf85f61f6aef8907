#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Animation;
class GameObject;
}  // namespace engine

// The title that greets the player once, on the first arrival at the main
// screen: it plays its clip and then goes away by itself.
class UI_Title : public engine::Behaviour {
public:
    UI_Title() = default;
    UI_Title(const UI_Title& other) = default;

    engine::Ref<engine::GameObject> m_goRoot;
    engine::Ref<engine::Animation> m_anim;
    bool m_bIsPlay = false;

    void setPlay();
    bool IsPlay() const { return m_bIsPlay; }
    bool IsEnable() const;

    void Awake() override;
    void Update() override;
};
