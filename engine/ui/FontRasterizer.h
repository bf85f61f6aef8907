#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// One glyph as coverage: `width` × `height` bytes, top row first. `left` is
// the bitmap's offset right of the pen, `top` its top edge above the baseline.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    std::vector<uint8_t> coverage;
};

// One face of a font file at one pixel size.
class FontFace {
public:
    virtual ~FontFace() = default;
    // Pixels above the baseline, below it (positive), and from baseline to baseline.
    virtual int ascent() const = 0;
    virtual int descent() const = 0;
    virtual int lineSkip() const = 0;
    virtual bool HasGlyph(char32_t codepoint) const = 0;
    // How far the pen moves after the glyph, in pixels; false when the face lacks it.
    virtual bool Advance(char32_t codepoint, int& advance) const = 0;
    // The glyph's coverage; false when the face lacks it. Blank glyphs
    // (a space) succeed with an empty bitmap.
    virtual bool Render(char32_t codepoint, GlyphBitmap& out) const = 0;
};

// Opens font files. The interface never rasterises glyphs itself: the
// platform registers how to make its rasteriser (SDL2_ttf on every current
// target), which is made on first use unless one was set.
class FontRasterizer {
public:
    virtual ~FontRasterizer() = default;
    // Null when the file is missing or not a font.
    virtual std::unique_ptr<FontFace> Open(const std::filesystem::path& file, int pixelSize) = 0;

    static void Set(std::shared_ptr<FontRasterizer> rasterizer);
    // The platform's way to make one, registered at start-up.
    using Factory = std::function<std::unique_ptr<FontRasterizer>()>;
    static void SetFactory(Factory factory);
    // The one set, else the platform's; null when the platform registered none.
    static FontRasterizer* Get();
};

}  // namespace engine
