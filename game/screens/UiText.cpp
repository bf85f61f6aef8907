/*
 * Both setText overloads end in one path: the string goes to the text component, its width is
 * summed from glyph advances, then either the font shrinks or the box is resized, and the icon
 * moves last. The width passed along is the one left after shrinking, so the icon lines up with
 * the text at its final size. Methods that touch the text call lookUp first and do nothing, or
 * return a neutral value, without a text component.
 */
#include "game/screens/UiText.h"

#include <cstdint>

#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

std::string UiText::FormatNumber(int nValue) {
    if (nValue == 0)
        return "0";
    // Widened first, so the most negative int has a magnitude too.
    const int64_t value = nValue;
    uint64_t magnitude = static_cast<uint64_t>(value < 0 ? -value : value);
    std::string digits;
    int inGroup = 0;
    // Digits come out lowest first, so the string is built backwards and reversed at the end. The
    // comma goes in only once a fourth digit is known to follow: 1234 builds "432,1" and 123 gets
    // no comma.
    while (magnitude > 0) {
        if (inGroup == 3) {
            digits.push_back(',');
            inGroup = 0;
        }
        digits.push_back(static_cast<char>('0' + magnitude % 10));
        magnitude /= 10;
        ++inGroup;
    }
    if (value < 0)
        digits.push_back('-');
    return std::string(digits.rbegin(), digits.rend());
}

// The result speaks for the text component alone; callers that need the box test m_rectTrnTxt
// themselves.
bool UiText::lookUp() {
    if (!m_txt)
        m_txt = GetComponent<engine::Text>();
    if (!m_rectTrnTxt)
        m_rectTrnTxt = GetComponent<engine::RectTransform>();
    return static_cast<bool>(m_txt);
}

// Only this overload stores m_nText, so getTxtInt keeps the last number after a label is set.
void UiText::setText(int nValue) {
    m_nText = nValue;
    setText(FormatNumber(nValue));
}

void UiText::setText(std::string_view strText) {
    if (!lookUp())
        return;
    m_txt->SetText(std::string(strText));
    float width = getStrTotalWidth(m_txt->fontSize());
    if (m_bIsShrink && !m_bIsWidthFit)
        width = getFontSizeAlignment(width);
    if (m_bIsWidthFit && m_rectTrnTxt)
        m_rectTrnTxt->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, width);
    // Must follow the resize above, since setIconPos reads the box's current width for left- and
    // right-aligned text.
    if (m_rectTrnIcon)
        setIconPos(m_rectTrnIcon.get(), width, true);
}

std::optional<std::string> UiText::getTxtStr() {
    if (!lookUp())
        return std::nullopt;
    return m_txt->text();
}

float UiText::getStrTotalWidth(int fontSize) {
    if (!lookUp())
        return 0.f;
    // Advances are read at the font's own size and scaled, as the font
    // measures them linearly; nothing is laid out.
    constexpr int kOwnSize = engine::Font::kMetricsSize;
    const float scale = static_cast<float>(fontSize) / static_cast<float>(kOwnSize);
    float width = 0.f;
    for (char32_t ch : engine::Text::DecodeUtf8(m_txt->text()))
        width += scale * m_txt->GetCharacterAdvance(ch, kOwnSize);
    return width;
}

float UiText::getFontSizeAlignment(float width) {
    if (!lookUp() || !m_rectTrnTxt)
        return width;
    const float boxWidth = m_rectTrnTxt->rect().width;
    int size = m_txt->fontSize();
    // The width passed in must belong to the current font size, as the first test relies on it. A
    // text 120 wide at size 30 in a box of 102 loses 4 per step and stops at size 25 with 100.
    // Size 0 ends the loop, because every advance is then scaled to nothing.
    while (width > boxWidth && size > 0) {
        --size;
        width = getStrTotalWidth(size);
    }
    m_txt->SetFontSize(size);
    return width;
}

void UiText::setIconPos(engine::RectTransform* icon, float width, bool bIsFront) {
    if (!icon || !lookUp() || !m_rectTrnTxt)
        return;
    // The rect's width leaves out the icon's own scale, so it is multiplied in. The sums below
    // take X and the icon's x as centres, hence the half widths.
    const float i = icon->rect().width * icon->transform()->localScale().x;
    const float B = m_rectTrnTxt->rect().width;
    const float X = m_rectTrnTxt->transform()->localPosition().x;
    const float g = m_fIconInterval;

    enum class Column { Left, Center, Right };
    Column column = Column::Left;
    switch (m_txt->alignment()) {
        case engine::TextAnchor::UpperLeft:
        case engine::TextAnchor::MiddleLeft:
        case engine::TextAnchor::LowerLeft:
            column = Column::Left;
            break;
        case engine::TextAnchor::UpperCenter:
        case engine::TextAnchor::MiddleCenter:
        case engine::TextAnchor::LowerCenter:
            column = Column::Center;
            break;
        case engine::TextAnchor::UpperRight:
        case engine::TextAnchor::MiddleRight:
        case engine::TextAnchor::LowerRight:
            column = Column::Right;
            break;
    }

    engine::Transform* t = icon->transform();
    engine::Vector3 p = t->localPosition();
    if (bIsFront) {
        // With X = 0, B = 200, width = 80, i = 20 and g = 5, the icon lands at -115 for left, -55
        // for centre and 5 for right alignment.
        switch (column) {
            case Column::Left:
                p.x = X - B / 2.f - i / 2.f - g;
                break;
            case Column::Center:
                p.x = X - width / 2.f - i / 2.f - g;
                break;
            case Column::Right:
                p.x = X + B / 2.f - width - i / 2.f - g;
                break;
        }
    } else {
        // Behind a left- or right-aligned text the icon stays where the screen put it.
        if (column != Column::Center)
            return;
        p.x = X + width / 2.f + i / 2.f;
    }
    t->SetLocalPosition(p);
}
