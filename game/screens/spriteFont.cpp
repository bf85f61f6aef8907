/*
 * Shows a number by switching on the layout that matches its digit count and giving that layout's
 * renderers sprites from a cache keyed by digit. setUp fills the cache and has to run before
 * setText, or every lookup misses and the renderers get null sprites.
 */
#include "game/screens/spriteFont.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/base/GLOBAL.h"
#include "game/screens/UI_ImageFont.h"

void spriteFont::setUp() {
    for (const auto& go : m_goType) {
        if (go)
            go->SetActive(false);
    }
    m_dicFontData.clear();
    for (char d = '0'; d <= '9'; ++d) {
        const std::string key(1, d);
        // A digit without a glyph name or a sprite is left out of the map, so digit() later
        // returns null for it.
        if (const auto name = UI_ImageFont::GlyphSpriteName(m_eFontType, key))
            if (auto sprite = GLOBAL::getAtlas(kAtlas, *name))
                m_dicFontData.emplace(key, std::move(sprite));
    }
}

void spriteFont::setText(int nValue) {
    setText(std::to_string(nValue));
}

std::shared_ptr<engine::Sprite> spriteFont::digit(char ch) const {
    auto it = m_dicFontData.find(std::string_view(&ch, 1));
    // Anything but a digit draws nothing rather than the last digit shown.
    return it == m_dicFontData.end() ? nullptr : it->second;
}

void spriteFont::setText(std::string_view strText) {
    if (strText.empty())
        return;
    const size_t L = strText.size();
    for (size_t i = 0; i < m_goType.size(); ++i) {
        // The length picks the layout: three characters switch on index 2 and switch off the rest.
        if (m_goType[i])
            m_goType[i]->SetActive(i == L - 1);
    }
    if (L == 1) {
        if (m_sr01)
            m_sr01->SetSprite(digit(strText[0]));
        return;
    }
    const std::vector<engine::Ref<engine::SpriteRenderer>>* slots = nullptr;
    switch (L) {
        case 2:
            slots = &m_sr02;
            break;
        case 3:
            slots = &m_sr03;
            break;
        case 4:
            slots = &m_sr04;
            break;
        default:
            return;  // more digits than any layout has
    }
    for (size_t i = 0; i < slots->size() && i < L; ++i) {
        // Slots run right to left: for "123", slots 0, 1 and 2 get 3, 2 and 1.
        if (const auto& sr = (*slots)[i])
            sr->SetSprite(digit(strText[L - 1 - i]));
    }
}
