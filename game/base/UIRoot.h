#pragma once
#include "engine/core/GameObject.h"
#include "game/base/Singleton.h"

// Marks the object of a scene's interface canvas under which popups are
// placed. Every scene that shows popups has one, placed when the scene is built.
class UIRoot : public Singleton<UIRoot> {
public:
    engine::GameObject* goThis() const { return gameObject(); }
};
