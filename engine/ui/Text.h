#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Graphic.h"

namespace engine {

class Font;

enum class TextAnchor : uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
enum class HorizontalWrapMode : uint8_t { Wrap, Overflow };
enum class VerticalWrapMode : uint8_t { Truncate, Overflow };

// A text in its rectangle: UTF-8, lines broken at "\n" and, when wrapping, at
// spaces or between any two CJK characters; aligned by one of nine anchors.
// Sizes are in canvas units. Characters the font lacks draw nothing.
// Labels do not catch touches unless asked to (SetRaycastTarget): a score
// over the play area must not swallow the tap that makes the hero jump.
class Text : public Graphic {
public:
    static constexpr const char* kDefaultFont = "Font/NotoSansCJK-Regular";

    Text();
    Text(const Text& other) = default;

    const std::string& text() const { return m_text; }
    void SetText(std::string text);
    // By resource path ("Font/NotoSansCJK-Bold"); the regular face until set.
    // Taken in the face set of the moment (Font::SetFaceSet), and again when it changes.
    const std::string& fontPath() const { return m_fontPath; }
    void SetFont(std::string resourcePath);
    const std::shared_ptr<Font>& font() const;
    int fontSize() const { return m_fontSize; }
    void SetFontSize(int size);
    TextAnchor alignment() const { return m_alignment; }
    void SetAlignment(TextAnchor a);
    HorizontalWrapMode horizontalOverflow() const { return m_horizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrapMode m);
    VerticalWrapMode verticalOverflow() const { return m_verticalOverflow; }
    void SetVerticalOverflow(VerticalWrapMode m);
    // A multiple of the font's own distance between lines.
    float lineSpacing() const { return m_lineSpacing; }
    void SetLineSpacing(float s);
    // Best fit: a text too wide for its rectangle (or, wrapping onto several
    // lines, too tall for it) is drawn at the largest size from fontSize()
    // down to `minSize` at which it fits; fontSize() itself is kept, so a
    // shorter text, another language or a larger box draws at full size again.
    bool bestFit() const { return m_bestFit; }
    int bestFitMinSize() const { return m_bestFitMinSize; }
    void SetBestFit(bool on, int minSize = 10);
    // The size the text is drawn at in its rectangle: fontSize(), or less
    // under best fit.
    int drawnFontSize() const;

    // How far the pen moves after a character at a font size; 0 for a
    // character the font lacks (or with no font).
    float GetCharacterAdvance(char32_t ch, int size) const;
    // The width of the widest line of `text` at the current size, unwrapped.
    float GetPreferredWidth(std::string_view text) const;
    float preferredWidth() const { return GetPreferredWidth(m_text); }
    // The height the current text takes at the current width and size.
    float preferredHeight() const;

    // The lines as laid out in the current rectangle at the drawn size (code
    // that checks wrapping).
    struct Line {
        std::u32string text;
        float width = 0.f;
    };
    std::vector<Line> LayoutLines() const;

    const Texture* mainTexture() const override;

    static std::u32string DecodeUtf8(std::string_view text);

protected:
    void OnPopulateMesh(VertexHelper& vh, const Rect& r, float pixelsPerUnit) override;
    bool MeshOutdated(float pixelsPerUnit) const override;

private:
    std::vector<Line> Layout(const std::u32string& cps, float width, bool wrap, int size) const;
    int FittedSize(const std::u32string& cps, float width, float height) const;
    float BlockHeight(size_t lines, int size) const;

    std::string m_text;
    std::string m_fontPath = kDefaultFont;
    mutable std::shared_ptr<Font> m_font;
    // The face set the font was taken in (Font::faceSetGeneration), 0 before.
    mutable uint32_t m_fontLoadedFor = 0;
    int m_fontSize = 40;
    TextAnchor m_alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode m_horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode m_verticalOverflow = VerticalWrapMode::Truncate;
    float m_lineSpacing = 1.f;
    bool m_bestFit = false;
    int m_bestFitMinSize = 10;
    uint32_t m_builtGeneration = 0;
    uint32_t m_builtFaceSet = 0;
    float m_builtPixelsPerUnit = 0.f;
};

}  // namespace engine
