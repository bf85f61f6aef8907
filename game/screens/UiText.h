#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

// How every screen shows a number or a label: numbers get thousands
// separators; the font can shrink until the text fits its box, or the box can
// follow the text's width; an optional icon (a coin, say) stays snug against
// the front of the text whatever its length.
class UiText : public engine::Behaviour {
public:
    UiText() = default;
    UiText(const UiText& other) = default;

    bool m_bIsWidthFit = false;
    // Ignored while m_bIsWidthFit is on: the box then grows instead.
    bool m_bIsShrink = false;
    engine::Ref<engine::RectTransform> m_rectTrnIcon;
    float m_fIconInterval = 0.f;
    // Both looked up on this object when left empty.
    engine::Ref<engine::Text> m_txt;
    engine::Ref<engine::RectTransform> m_rectTrnTxt;
    int m_nText = 0;

    // Groups of three digits split by ",", a leading "-" for negatives, "0"
    // for zero: 1234567 reads 1,234,567 and -1234 reads -1,234.
    static std::string FormatNumber(int nValue);

    void setText(int nValue);
    void setText(std::string_view strText);
    // The text shown; nothing when there is no text component.
    std::optional<std::string> getTxtStr();
    int getTxtInt() const { return m_nText; }

    // The text's width at a font size, from the font's own advances.
    float getStrTotalWidth(int fontSize);
    // Shrinks the font one step at a time until a text of this width fits
    // the box; returns the width at the final size. The size never grows back.
    float getFontSizeAlignment(float width);
    // Places the icon in front of (or behind) a text of this width, by the
    // text's alignment. Only the icon's local x moves.
    void setIconPos(engine::RectTransform* icon, float width, bool bIsFront);

private:
    bool lookUp();
};
