/*
 * Turns a string into a row of copied image objects. setLoad_Font maps one-character keys to
 * sprites, setSort gives the template its anchors and pivot, and setText splits the string, copies
 * the template for each character found in the map and lines the copies up by their widths. The
 * copies take over the template's anchors and pivot, so the glyph set and the alignment must be in
 * place before setText; setUp prepares both. A later change of alignment, size or colour reaches
 * the glyphs at the next setText.
 */
#include "game/screens/UI_ImageFont.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/base/GLOBAL.h"
#include "game/screens/UiText.h"

namespace {

// The characters of a text as one-character keys (UTF-8 sequences for
// anything beyond ASCII, which no glyph set has).
std::vector<std::string> Characters(std::string_view text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        // The lead byte tells how long the sequence is: 0xE2 takes three bytes as one key, so an
        // unsupported character misses the glyph map once rather than three times.
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        size_t len = 1;
        if (lead >= 0xF0)
            len = 4;
        else if (lead >= 0xE0)
            len = 3;
        else if (lead >= 0xC0)
            len = 2;
        // A sequence cut short by the end of the text is taken as far as it goes, which keeps i
        // from running past the end.
        len = std::min(len, text.size() - i);
        out.emplace_back(text.substr(i, len));
        i += len;
    }
    return out;
}

// The signs of a glyph set and the suffix of their sprites.
constexpr std::pair<std::string_view, std::string_view> kSigns[] = {
    {"+", "plus"}, {"g", "get"}, {":", "colon"}, {",", "comma"}, {".", "dot"}};

engine::Vector2 AnchorFor(ED::SortType eType) {
    switch (eType) {
        case ED::SortType::Center:
            return {0.5f, 0.5f};
        case ED::SortType::Right:
            return {1.f, 0.5f};
        case ED::SortType::Left:
            break;
    }
    return {0.f, 0.5f};
}

}  // namespace

std::optional<std::string> UI_ImageFont::GlyphSpriteName(ED::FontType eType, std::string_view key) {
    const std::string set(EnumName(eType));
    if (set.empty())
        return std::nullopt;
    if (key.size() == 1 && key[0] >= '0' && key[0] <= '9')
        return set + "_" + std::string(key);
    for (const auto& [sign, suffix] : kSigns) {
        if (key == sign)
            return set + "_" + std::string(suffix);
    }
    return std::nullopt;
}

void UI_ImageFont::setLoad_Font() {
    // The loaded type is empty until the first load, so the first call gets past this check
    // whatever the set.
    if (m_eLoadedFontType == m_eFontType)
        return;
    // A set changed while laying a screen out replaces the old one.
    m_dicFontData.clear();
    std::vector<std::string> keys;
    for (char d = '0'; d <= '9'; ++d)
        keys.emplace_back(1, d);
    for (const auto& [sign, suffix] : kSigns)
        keys.emplace_back(sign);
    for (const std::string& key : keys) {
        const auto name = GlyphSpriteName(m_eFontType, key);
        if (!name)
            continue;
        // A sprite the atlas lacks gets no entry, and setText passes over characters without one.
        if (auto sprite = GLOBAL::getAtlas(kAtlas, *name))
            m_dicFontData.emplace(key, std::move(sprite));
    }
    m_eLoadedFontType = m_eFontType;
}

void UI_ImageFont::setUp() {
    clearGlyphs();
    setLoad_Font();
    setSort(m_eSortType);
    if (m_imgBase)
        m_imgBase->gameObject()->SetActive(false);
}

void UI_ImageFont::setText(int nValue) {
    setText(UiText::FormatNumber(nValue));
}

float UI_ImageFont::iconWidth() const {
    return m_rectTrnFrontIcon ? m_rectTrnFrontIcon->rect().width : 0.f;
}

float UI_ImageFont::iconScale() const {
    return m_rectTrnFrontIcon ? m_rectTrnFrontIcon->transform()->localScale().x : 1.f;
}

void UI_ImageFont::setIconX(float x) {
    if (m_rectTrnFrontIcon)
        m_rectTrnFrontIcon->SetAnchoredPosition({x, 0.f});
}

// Places the template and the icon for an alignment but leaves glyphs already made where they are.
// The positions use the current scale and icon width, so a change of either needs another call.
void UI_ImageFont::setSort(ED::SortType eType) {
    m_eSortType = eType;
    const engine::Vector2 P = AnchorFor(eType);
    engine::RectTransform* base = m_imgBase ? m_imgBase->rectTransform() : nullptr;
    engine::RectTransform* icon = m_rectTrnFrontIcon.get();
    for (engine::RectTransform* rect : {base, icon}) {
        if (!rect)
            continue;
        rect->SetAnchors(P, P);
        rect->SetPivot(P);
    }
    const float s = m_fScale;
    const float g = m_fIconAddIntervalX;
    const float I = iconWidth();
    const float T = base ? base->rect().width : 0.f;
    float baseX = 0.f;
    switch (eType) {
        case ED::SortType::Left:
            setIconX(-g);
            baseX = I * s;
            break;
        case ED::SortType::Center: {
            const float c = s * I / 2.f;
            baseX = c;
            // With an icon 40 wide, both scales 1 and an interval of 20, c is 20 and the icon goes
            // to 20 - 20 - (12 + 20) = -32.
            setIconX(c - I * iconScale() / 2.f - (0.3f * I * s + g));
            break;
        }
        case ED::SortType::Right:
            baseX = 0.f;
            // The template's width stands in for the text here; setText moves the icon again once
            // the real width is known.
            setIconX(-(g + T * s));
            break;
    }
    if (base)
        base->SetAnchoredPosition({baseX, 0.f});
    if (auto* own = GetComponent<engine::RectTransform>()) {
        own->SetAnchors(P, P);
        own->SetPivot(P);
        // With both anchors on one point, a zero size delta shrinks this rectangle to that point,
        // so the children's positions all count from the same spot.
        own->SetSizeDelta({0.f, 0.f});
    }
}

// Glyphs on screen keep their old scale and spacing until the next setText, which reads m_fScale
// for both.
void UI_ImageFont::setSize(float fScale) {
    m_fScale = fScale;
    if (m_imgBase)
        m_imgBase->transform()->SetLocalScale({fScale, fScale, fScale});
}

void UI_ImageFont::clearGlyphs() {
    for (auto& [key, data] : m_dicTxtData) {
        // Off the screen now; the objects themselves go at the end of the frame.
        for (engine::GameObject* go : {data.m_goEff.get(), data.m_go.get()}) {
            if (!go)
                continue;
            // Destruction is deferred, so without this the old glyphs would be drawn over the new
            // ones for the rest of the frame.
            go->SetActive(false);
            engine::Object::Destroy(go);
        }
    }
    m_dicTxtData.clear();
}

// Needs m_imgBase, which setText checks first. The caller reads the width of the returned
// rectangle to place the next glyph.
engine::RectTransform* UI_ImageFont::makeGlyph(const std::shared_ptr<engine::Sprite>& sprite, int index) {
    engine::GameObject* go = engine::Instantiate(m_imgBase->gameObject(), transform());
    go->SetName("Glyph " + std::to_string(index));
    // The copy inherits the hidden state of the template.
    go->SetActive(true);
    auto* img = go->GetComponent<engine::Image>();
    img->SetSprite(sprite);
    // Must follow SetSprite: the size comes from the new sprite, and the layout is built on it.
    img->SetNativeSize();
    img->SetColor(m_color);
    go->transform()->SetLocalScale({m_fScale, m_fScale, m_fScale});
    return img->rectTransform();
}

void UI_ImageFont::setText(std::string_view strText) {
    // The whole text is kept, including characters that get no glyph, and also when nothing is
    // drawn.
    m_strValue = std::string(strText);
    clearGlyphs();
    if (strText.empty())
        return;
    if (!m_imgBase) {
        engine::Debug::LogWarning("UI_ImageFont {}: no glyph template", gameObject()->name());
        return;
    }
    const std::vector<std::string> chars = Characters(strText);
    const int L = static_cast<int>(chars.size());
    const float s = m_fScale;
    const float g = m_fIconAddIntervalX;

    auto place = [&](int key, engine::RectTransform* glyph, float x) {
        glyph->SetAnchoredPosition({x, 0.f});
        m_dicTxtData[key] = cTxtData{glyph->gameObject(), nullptr, x};
    };

    switch (m_eSortType) {
        case ED::SortType::Right: {
            // From the last character leftwards: the text's right end sits at 0.
            float R = 0.f;
            int made = 0;
            for (int k = L - 1; k >= 0; --k) {
                auto it = m_dicFontData.find(chars[k]);
                if (it == m_dicFontData.end())
                    continue;
                engine::RectTransform* glyph = makeGlyph(it->second, made);
                const float w = glyph->rect().width;
                // R adds up unscaled widths and is scaled on use. For "12" with widths 20 and 30
                // at scale 0.5, the 2 lands at 0 and the 1 at -15; with an interval of 20 the icon
                // then goes to -(20 + 15 + 10) = -45.
                place(made, glyph, -R * s);
                if (k == 0)
                    setIconX(-(g + R * s + w * s));
                R += w;
                ++made;
            }
            break;
        }
        case ED::SortType::Center: {
            const float c = iconWidth() * iconScale() / 2.f;
            const float I = iconWidth();
            int n = 0;
            for (int k = L - 1; k >= 0; --k) {
                auto it = m_dicFontData.find(chars[k]);
                if (it == m_dicFontData.end())
                    continue;
                engine::RectTransform* glyph = makeGlyph(it->second, n);
                const float w = glyph->rect().width;
                // k counts down while n counts up, so the factor falls by two per glyph, each step
                // being half a width. Three glyphs 20 wide at scale 1 sit at c + 20, c and c - 20.
                const float x = c + s * (w / 2.f) * static_cast<float>(k - n);
                place(n, glyph, x);
                if (k == 0)
                    setIconX(x - I * iconScale() / 2.f - (0.3f * I * s + g));
                if (bTest)
                    engine::Debug::Log("UI_ImageFont k={} n={} char={} x={} w={}", k, n, chars[k], x, w);
                ++n;
            }
            break;
        }
        case ED::SortType::Left: {
            setIconX(-g);
            // The text starts after the icon's width. With an icon 40 wide, scale 0.5 and glyph
            // widths 20 and 30, the glyphs land at 20 and 30. The keys here are character
            // positions, while the other two alignments number the glyphs from the last one.
            float P = iconWidth();
            for (int k = 0; k < L; ++k) {
                auto it = m_dicFontData.find(chars[k]);
                if (it == m_dicFontData.end())
                    continue;
                engine::RectTransform* glyph = makeGlyph(it->second, k);
                const float w = glyph->rect().width;
                place(k, glyph, P * s);
                P += w;
            }
            break;
        }
    }
}

// An empty text leaves the current glyphs alone, unlike setText, which clears them. The atlas has
// to be loaded before setLoad_Font looks up its sprites.
void UI_ImageFont::setEditor_Text(std::string_view strText) {
    if (strText.empty())
        return;
    if (m_imgBase)
        m_imgBase->gameObject()->SetActive(false);
    GLOBAL::loadAtlas();
    setLoad_Font();
    m_strEditorValue = std::string(strText);
    setText(strText);
}

// Shows the zero of the new set on the template only. The glyph map keeps the old set until
// setLoad_Font runs again, through setUp or setEditor_Text.
void UI_ImageFont::setEditor_FontChange(ED::FontType eType) {
    m_eFontType = eType;
    if (!m_imgBase)
        return;
    if (auto sprite = GLOBAL::getAtlas(kAtlas, std::string(EnumName(eType)) + "_0")) {
        m_imgBase->SetSprite(std::move(sprite));
        m_imgBase->SetNativeSize();
    }
}

// The colour is stored as well because makeGlyph applies m_color to each new copy.
void UI_ImageFont::setEditor_ColorChange(engine::Color color) {
    m_color = color;
    if (m_imgBase)
        m_imgBase->SetColor(color);
}
