#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/base/ED.h"
#include "game/screens/UI_ImageFont.h"

namespace engine {
class GameObject;
class Sprite;
class SpriteRenderer;
}  // namespace engine

// A number of one to four digits drawn with world sprites (the reward marker
// in play shows its gold this way). Each digit count has its own layout,
// placed when the object is built; slot 0 of a layout is its rightmost digit.
class spriteFont : public engine::Behaviour {
public:
    static constexpr const char* kAtlas = UI_ImageFont::kAtlas;

    spriteFont() = default;
    spriteFont(const spriteFont& other) = default;

    ED::FontType m_eFontType = ED::FontType::num1;
    // One layout per digit count, index = count - 1.
    std::vector<engine::Ref<engine::GameObject>> m_goType;
    engine::Ref<engine::SpriteRenderer> m_sr01;
    std::vector<engine::Ref<engine::SpriteRenderer>> m_sr02;
    std::vector<engine::Ref<engine::SpriteRenderer>> m_sr03;
    std::vector<engine::Ref<engine::SpriteRenderer>> m_sr04;
    std::map<std::string, std::shared_ptr<engine::Sprite>, std::less<>> m_dicFontData;

    // Hides every layout and loads the set's ten digits afresh.
    void setUp();
    // In plain digits; the values shown are 0 … 9999.
    void setText(int nValue);
    void setText(std::string_view strText);

private:
    std::shared_ptr<engine::Sprite> digit(char ch) const;
};
