/*
 * Turns a UTF-8 string into one textured quad per glyph, placed inside the element's rectangle.
 * Setters store a value and mark the vertices dirty; the work happens in OnPopulateMesh, which
 * decodes the string, picks a size, breaks it into lines and places each line by the alignment.
 * The measuring queries go through the same decoding and line breaking, so their results follow
 * the same rules as the drawn text. Laid-out lines are not kept between calls, so each query does
 * the work again. The font is fetched on first use, and the state noted after a build lets
 * MeshOutdated tell when the quads no longer match the font's atlas.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

bool IsSpace(char32_t c) {
    // U+3000 is the full-width space. It also lies inside the IsCjk range, so Layout has to test
    // for spaces separately.
    return c == U' ' || c == U'\t' || c == 0x3000;
}

// Scripts written without spaces between words (Chinese, Japanese kana and
// kanji, full-width forms), where a line may break between any two characters.
// Korean is not among them: it puts spaces between words and breaks only there,
// so a word is never split across two lines unless it is longer than a line.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFFEF);
}

// Marks that must not start a line, and ones that must not end it.
bool IsClosing(char32_t c) {
    static constexpr std::u32string_view kClosing =
        U"、。，．,.!?！？：；:;)]}"
        U"）］｝」』】〉》〕〗〙〛’”ー゛゜ゝゞヽヾぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ…‥~～〜%％・";
    return kClosing.find(c) != std::u32string_view::npos;
}
bool IsOpening(char32_t c) {
    static constexpr std::u32string_view kOpening = U"([{（［｛「『【〈《〔〖〘〚‘“";
    return kOpening.find(c) != std::u32string_view::npos;
}

}  // namespace

Text::Text() {
    SetRaycastTarget(false);
}

// The lead byte gives the sequence length and the top bits, and each continuation byte adds six
// more. For example C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
std::u32string Text::DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        size_t extra = 0;
        char32_t cp = 0;
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1F;
            extra = 1;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0F;
            extra = 2;
        } else if ((b & 0xF8) == 0xF0) {
            cp = b & 0x07;
            extra = 3;
        } else {
            // A continuation byte with no lead before it, or a byte from F8 up, cannot start a
            // sequence.
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The last continuation byte sits at i + extra, so this rejects a sequence cut off by the
        // end of the string before any byte past it is read.
        bool ok = i + extra < s.size();
        for (size_t k = 1; ok && k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok) {
            // A broken sequence is one unknown character; the next byte starts afresh.
            out.push_back(0xFFFD);
            // Only the lead byte is skipped, so a valid character right after a cut-off sequence
            // survives: E3 41 gives U+FFFD and then "A".
            ++i;
            continue;
        }
        out.push_back(cp);
        i += 1 + extra;
    }
    return out;
}

void Text::SetText(std::string text) {
    if (text == m_text)
        return;
    m_text = std::move(text);
    SetVerticesDirty();
}

void Text::SetFont(std::string resourcePath) {
    if (resourcePath == m_fontPath && m_fontLoadedFor != 0)
        return;
    m_fontPath = std::move(resourcePath);
    m_font.reset();
    // Zero marks the font as not taken yet, which makes the next font() call load from the new
    // path.
    m_fontLoadedFor = 0;
    SetVerticesDirty();
}

// Loads lazily, and again whenever the face set generation moves on. The generation is noted even
// if the load gives null, so a failed font is not retried on every call, only after SetFont or a
// face set change.
const std::shared_ptr<Font>& Text::font() const {
    if (m_fontLoadedFor != Font::faceSetGeneration()) {
        m_font = Font::Load(m_fontPath);
        m_fontLoadedFor = Font::faceSetGeneration();
    }
    return m_font;
}

void Text::SetFontSize(int size) {
    size = std::max(0, size);
    if (size == m_fontSize)
        return;
    m_fontSize = size;
    SetVerticesDirty();
}

void Text::SetAlignment(TextAnchor a) {
    m_alignment = a;
    SetVerticesDirty();
}

void Text::SetHorizontalOverflow(HorizontalWrapMode m) {
    m_horizontalOverflow = m;
    SetVerticesDirty();
}

void Text::SetVerticalOverflow(VerticalWrapMode m) {
    m_verticalOverflow = m;
    SetVerticesDirty();
}

void Text::SetLineSpacing(float s) {
    m_lineSpacing = s;
    SetVerticesDirty();
}

void Text::SetBestFit(bool on, int minSize) {
    m_bestFit = on;
    // A floor of 1 keeps the fitted size above zero, which OnPopulateMesh relies on when it
    // divides by it.
    m_bestFitMinSize = std::max(1, minSize);
    SetVerticesDirty();
}

float Text::BlockHeight(size_t lines, int size) const {
    const auto& f = font();
    if (!f || lines == 0)
        return 0.f;
    const float s = static_cast<float>(size);
    // Line spacing applies only between baselines. With line height 50, spacing 1, ascent 40 and
    // descent 10, three lines take 2 * 50 + 40 + 10 = 150. The zero check above also keeps the
    // unsigned lines - 1 from wrapping round.
    return (lines - 1) * f->LineHeight(s) * m_lineSpacing + f->Ascent(s) + f->Descent(s);
}

int Text::FittedSize(const std::u32string& cps, float width, float height) const {
    if (!m_bestFit || !font())
        return m_fontSize;
    const bool wrap = m_horizontalOverflow == HorizontalWrapMode::Wrap;
    // Advances are linear in the size, so a smaller size never stops fitting
    // across; the walk down ends at the first size that fits.
    for (int size = m_fontSize; size > m_bestFitMinSize; --size) {
        // Wrapping depends on the size, so the lines are broken anew for each candidate.
        const auto lines = Layout(cps, width, wrap, size);
        bool fits = true;
        for (const Line& l : lines)
            fits = fits && l.width <= width + 1e-3f;
        // One line is measured across only: a label's box is drawn to its
        // words, not to the font's full line height.
        if (lines.size() > 1)
            fits = fits && BlockHeight(lines.size(), size) <= height + 1e-3f;
        if (fits)
            return size;
    }
    // The minimum is returned without being tested, so the text may still overflow at it. With
    // size 12 and minimum 10, 12 and 11 are tried and then 10 is taken. A font size already below
    // the minimum is kept, not enlarged.
    return std::min(m_fontSize, m_bestFitMinSize);
}

int Text::drawnFontSize() const {
    RectTransform* rt = rectTransform();
    const Rect r = rt ? rt->rect() : Rect{};
    return FittedSize(DecodeUtf8(m_text), r.width, r.height);
}

float Text::GetCharacterAdvance(char32_t ch, int size) const {
    const auto& f = font();
    return f ? f->GetCharacterAdvance(ch, static_cast<float>(size)) : 0.f;
}

float Text::GetPreferredWidth(std::string_view text) const {
    float widest = 0.f;
    // With wrapping off the width of 0 is ignored, and only "\n" ends a line. The full font size
    // is used, not the best-fit one.
    for (const Line& line : Layout(DecodeUtf8(text), 0.f, false, m_fontSize))
        widest = std::max(widest, line.width);
    return widest;
}

float Text::preferredHeight() const {
    if (!font())
        return 0.f;
    RectTransform* rt = rectTransform();
    const Rect r = rt ? rt->rect() : Rect{};
    const std::u32string cps = DecodeUtf8(m_text);
    const int size = FittedSize(cps, r.width, r.height);
    return BlockHeight(Layout(cps, r.width, m_horizontalOverflow == HorizontalWrapMode::Wrap, size).size(),
                       size);
}

std::vector<Text::Line> Text::LayoutLines() const {
    RectTransform* rt = rectTransform();
    const Rect r = rt ? rt->rect() : Rect{};
    const std::u32string cps = DecodeUtf8(m_text);
    return Layout(cps, r.width, m_horizontalOverflow == HorizontalWrapMode::Wrap,
                  FittedSize(cps, r.width, r.height));
}

// Greedy line breaking: characters gather in cur while pen tracks their width, and lastBreak
// remembers the latest index in cur where the line may be cut.
std::vector<Text::Line> Text::Layout(const std::u32string& cps, float width, bool wrap, int fontSize) const {
    std::vector<Line> lines;
    const auto& f = font();
    const float size = static_cast<float>(fontSize);
    auto advance = [&](char32_t c) { return f ? f->GetCharacterAdvance(c, size) : 0.f; };
    auto measure = [&](const std::u32string& s) {
        // Trailing spaces hang past the edge and do not count for alignment.
        size_t end = s.size();
        while (end > 0 && IsSpace(s[end - 1]))
            --end;
        float w = 0.f;
        for (size_t i = 0; i < end; ++i)
            w += advance(s[i]);
        return w;
    };
    auto push = [&](std::u32string s) { lines.push_back({s, measure(s)}); };

    std::u32string cur;
    float pen = 0.f;
    size_t lastBreak = 0;  // 0: no break yet in this line
    const float limit = width + 1e-3f;
    for (char32_t c : cps) {
        if (c == U'\r')
            continue;
        if (c == U'\n') {
            push(std::move(cur));
            cur.clear();
            pen = 0.f;
            lastBreak = 0;
            continue;
        }
        if (!cur.empty()) {
            const char32_t prev = cur.back();
            // Decides whether a break may fall between prev and c. After a space it may, unless c
            // is a closing mark; next to a CJK character it may, unless c is a closing mark or
            // prev an opening one. So "「" stays with what follows it and "。" with what precedes
            // it.
            const bool breakable =
                (IsSpace(prev) && !IsSpace(c) && !IsClosing(c)) ||
                ((IsCjk(prev) || IsCjk(c)) && !IsSpace(c) && !IsClosing(c) && !IsOpening(prev));
            if (breakable)
                lastBreak = cur.size();
        }
        const float adv = advance(c);
        // A space never starts a new line; it hangs past the edge. A line also takes its first
        // character however narrow the box is, so a zero width gives one character per line
        // instead of empty lines.
        if (wrap && !cur.empty() && !IsSpace(c) && pen + adv > limit) {
            // At the last place a line may break, else (one long word) right here.
            const size_t at = lastBreak > 0 ? lastBreak : cur.size();
            std::u32string rest = cur.substr(at);
            cur.resize(at);
            push(std::move(cur));
            size_t lead = 0;
            while (lead < rest.size() && IsSpace(rest[lead]))
                ++lead;
            cur = rest.substr(lead);
            pen = 0.f;
            for (char32_t r : cur)
                pen += advance(r);
            // The carried tail holds no break of its own, since lastBreak was the latest one.
            lastBreak = 0;
        }
        cur.push_back(c);
        pen += adv;
    }
    // Text ending in "\n" gets a final empty line, so "a\n" makes two lines, while an empty string
    // makes none.
    if (!cur.empty() || !lines.empty() || !cps.empty())
        push(std::move(cur));
    return lines;
}

const Texture* Text::mainTexture() const {
    const auto& f = font();
    return f ? f->texture() : nullptr;
}

bool Text::MeshOutdated(float pixelsPerUnit) const {
    const auto& f = font();
    // Another face set brings another atlas, whatever its generation.
    return f && (f->generation() != m_builtGeneration || pixelsPerUnit != m_builtPixelsPerUnit ||
                 m_builtFaceSet != m_fontLoadedFor);
}

void Text::OnPopulateMesh(VertexHelper& vh, const Rect& r, float pixelsPerUnit) {
    const auto& f = font();
    m_builtFaceSet = m_fontLoadedFor;
    if (!f || m_text.empty() || m_fontSize <= 0)
        return;
    const std::u32string cps = DecodeUtf8(m_text);
    const int fitted = FittedSize(cps, r.width, r.height);
    const float size = static_cast<float>(fitted);
    // Glyphs are rasterised at whole pixel sizes, so the ratio is taken back from the rounded
    // value. Size 25 at 1.5 pixels per unit gives 37.5, rounded to 38, and a ratio of 1.52.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(size * std::max(pixelsPerUnit, 1e-3f))));
    const float pixelsPerCanvasUnit = pixelSize / size;
    const bool wrap = m_horizontalOverflow == HorizontalWrapMode::Wrap;
    const auto lines = Layout(cps, r.width, wrap, fitted);
    const float lineHeight = f->LineHeight(size) * m_lineSpacing;
    const float ascent = f->Ascent(size), descent = f->Descent(size);

    size_t count = lines.size();
    // Whole lines are dropped from the end. With line height 50, ascent 40, descent 10 and a box
    // 120 high, three lines need 150 and two need 100, so two remain.
    if (m_verticalOverflow == VerticalWrapMode::Truncate)
        while (count > 0 && (count - 1) * lineHeight + ascent + descent > r.height + 1e-3f)
            --count;
    const float block = count > 0 ? (count - 1) * lineHeight + ascent + descent : 0.f;
    // Relies on the declaration order of TextAnchor, three columns to a row: MiddleRight is 5,
    // giving column 2 and row 1.
    const int column = static_cast<int>(m_alignment) % 3;
    const int row = static_cast<int>(m_alignment) / 3;
    const float top = row == 0 ? r.yMax() : row == 1 ? r.center().y + block * 0.5f : r.yMin() + block;

    // A glyph that grows or restarts the atlas moves the glyphs placed before
    // it, so the text is laid out again with the atlas as it now stands.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const uint32_t generation = f->generation();
        vh.Clear();
        for (size_t i = 0; i < count; ++i) {
            const Line& line = lines[i];
            // Y grows upwards, so each further line lies lower by one line height.
            const float baseline = top - ascent - static_cast<float>(i) * lineHeight;
            float x = column == 0   ? r.xMin()
                      : column == 1 ? r.center().x - line.width * 0.5f
                                    : r.xMax() - line.width;
            for (char32_t c : line.text) {
                if (const Font::Glyph* g = f->GetGlyph(c, pixelSize)) {
                    // Glyph offsets and sizes are in atlas pixels; dividing by the ratio brings
                    // them to canvas units.
                    const float x0 = x + g->left / pixelsPerCanvasUnit;
                    const float y1 = baseline + g->top / pixelsPerCanvasUnit;
                    const float x1 = x0 + g->width / pixelsPerCanvasUnit;
                    const float y0 = y1 - g->height / pixelsPerCanvasUnit;
                    // The atlas size is read after GetGlyph, because that call may have grown the
                    // atlas.
                    const float aw = static_cast<float>(f->atlasWidth()),
                                ah = static_cast<float>(f->atlasHeight());
                    // V runs from the top of the texture, so the quad's bottom edge takes the
                    // larger v.
                    vh.AddRectQuad({x0, y0}, {x1, y1}, {g->x / aw, (g->y + g->height) / ah},
                                   {(g->x + g->width) / aw, g->y / ah});
                }
                // The pen moves by the advance at the canvas size, not the rounded pixel size, to
                // match the widths Layout measured. It moves even when there is no glyph to draw.
                x += f->GetCharacterAdvance(c, size);
            }
        }
        if (f->generation() == generation)
            break;
    }
    m_builtGeneration = f->generation();
    m_builtPixelsPerUnit = pixelsPerUnit;
}

}  // namespace engine
