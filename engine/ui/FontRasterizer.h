#pragma once
#include <cstdint>
#include <filesystem>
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
// platform gives it a rasteriser (SDL2_ttf on every current target). When no
// platform set one, the engine's own default (CreateDefaultFontRasterizer,
// defined with the platform code) is made on first use.
class FontRasterizer {
public:
    virtual ~FontRasterizer() = default;
    // Null when the file is missing or not a font.
    virtual std::unique_ptr<FontFace> Open(const std::filesystem::path& file, int pixelSize) = 0;

    static void Set(std::shared_ptr<FontRasterizer> rasterizer);
    // The one set, else the default; null only when there is none at all.
    static FontRasterizer* Get();
};

// Defined by the platform layer (engine/platform/font).
std::unique_ptr<FontRasterizer> CreateDefaultFontRasterizer();

}  // namespace engine
