#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Text;
}

// A fixed interface word from the string table in the player's language. A
// scene launched on its own loads the tables after its objects wake, so the
// word is looked up once they are there.
class TextKey : public engine::Behaviour {
public:
    TextKey() = default;
    TextKey(const TextKey& other) = default;

    // Set in the scene.
    std::string m_strKey;
    engine::Ref<engine::Text> m_txt;

    void Start() override;
    // Shows the word of the current language (the key itself when the table lacks it).
    void setRefresh();

private:
    engine::Routine coWaitForTables();
};
