#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/base/ED.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Sprite;
}  // namespace engine

// A number or short label drawn with the glyph pictures of "Atlas_Font"
// rather than a font: one of five glyph sets, aligned left, centred or
// right, with an optional icon in front. The glyphs are made afresh on every
// change of text, so it suits texts that change now and then, not every frame.
class UI_ImageFont : public engine::Behaviour {
public:
    // One glyph on screen.
    struct cTxtData {
        engine::Ref<engine::GameObject> m_go;
        // An effect riding on the glyph; no glyph carries one at present.
        engine::Ref<engine::GameObject> m_goEff;
        float m_fPosX = 0.f;
    };

    static constexpr const char* kAtlas = "Atlas_Font";

    UI_ImageFont() = default;
    UI_ImageFont(const UI_ImageFont& other) = default;

    // The hidden glyph template; every glyph is a copy of it.
    engine::Ref<engine::Image> m_imgBase;
    engine::Ref<engine::RectTransform> m_rectTrnFrontIcon;
    float m_fIconAddIntervalX = 20.f;
    ED::FontType m_eFontType = ED::FontType::num1;
    ED::SortType m_eSortType = ED::SortType::Left;
    float m_fScale = 1.f;
    engine::Color m_color = engine::Color::white();
    // The text shown while a screen is being laid out.
    std::string m_strEditorValue;
    // The glyph set: one-character keys ("0" … "9", "+", "g", ":", ",", ".").
    std::map<std::string, std::shared_ptr<engine::Sprite>, std::less<>> m_dicFontData;
    // The glyphs on screen.
    std::map<int, cTxtData> m_dicTxtData;
    std::string m_strValue;
    // Logs each glyph's place in the centred layout (for tuning a screen).
    bool bTest = false;

    // Clears the glyphs, loads the set, applies the alignment, hides the template.
    void setUp();
    void setText(int nValue);
    void setText(std::string_view strText);
    const std::string& getTextStr() const { return m_strValue; }
    void setSort(ED::SortType eType);
    void setSize(float fScale);

    // Used while laying a screen out.
    void setEditor_Text(std::string_view strText);
    void setEditor_FontChange(ED::FontType eType);
    void setEditor_ColorChange(engine::Color color);

    // Fills the glyph set from the atlas unless this set is loaded already.
    void setLoad_Font();

    // The sprite name of a glyph key in a set ("num2_7", "num2_comma"); none for other keys.
    static std::optional<std::string> GlyphSpriteName(ED::FontType eType, std::string_view key);

private:
    void clearGlyphs();
    engine::RectTransform* makeGlyph(const std::shared_ptr<engine::Sprite>& sprite, int index);
    float iconWidth() const;
    float iconScale() const;
    void setIconX(float x);

    std::optional<ED::FontType> m_eLoadedFontType;
};
