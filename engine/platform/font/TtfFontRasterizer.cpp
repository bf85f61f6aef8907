/*
 * Opens font files and turns single characters into alpha bitmaps through SDL2_ttf, with the
 * metrics that place them on a line. Open takes the file's bytes from FileBytes, wraps them as an
 * SDL memory source and gives the font and a share of the bytes to a TtfFace. The rasteriser
 * itself holds only weak references, so a file's bytes leave memory with the last face that uses
 * them. Nothing opens unless SDL2_ttf was running or started in the constructor.
 */
#include "engine/platform/font/TtfFontRasterizer.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <fstream>

#include "engine/core/Debug.h"

namespace engine {

namespace {

class TtfFace : public FontFace {
public:
    TtfFace(TTF_Font* font, std::shared_ptr<const std::vector<char>> bytes)
        : m_font(font), m_bytes(std::move(bytes)) {}
    // The body runs before m_bytes is released, so the memory the font reads outlives the font.
    ~TtfFace() override { TTF_CloseFont(m_font); }

    int ascent() const override { return TTF_FontAscent(m_font); }
    // SDL_ttf gives the descent as a negative offset from the baseline; with the sign turned, -5
    // becomes 5 pixels below it.
    int descent() const override { return -TTF_FontDescent(m_font); }
    int lineSkip() const override { return TTF_FontLineSkip(m_font); }
    bool HasGlyph(char32_t cp) const override {
        return TTF_GlyphIsProvided32(m_font, static_cast<Uint32>(cp)) != 0;
    }

    bool Advance(char32_t cp, int& advance) const override {
        // Without this test SDL_ttf would measure the font's missing-glyph box and report success.
        if (!HasGlyph(cp))
            return false;
        int minx, maxx, miny, maxy;
        return TTF_GlyphMetrics32(m_font, static_cast<Uint32>(cp), &minx, &maxx, &miny, &maxy, &advance) == 0;
    }

    // False means the font has no such glyph or cannot measure it; true with an empty bitmap means
    // there is nothing to draw, though the advance still counts.
    bool Render(char32_t cp, GlyphBitmap& out) const override {
        out = {};
        if (!HasGlyph(cp))
            return false;
        int minx, maxx, miny, maxy, advance;
        if (TTF_GlyphMetrics32(m_font, static_cast<Uint32>(cp), &minx, &maxx, &miny, &maxy, &advance) != 0)
            return false;
        if (maxx <= minx || maxy <= miny)
            return true;  // blank, like a space
        SDL_Surface* s =
            TTF_RenderGlyph32_Blended(m_font, static_cast<Uint32>(cp), SDL_Color{255, 255, 255, 255});
        if (!s)
            return true;
        // SDL_ttf puts the pen at (xstart, ystart) in the surface: shifted right
        // by a negative left bearing, and down by a glyph that rises above the ascent.
        const int xstart = std::max(0, -minx);
        const int ystart = std::max(TTF_FontAscent(m_font), maxy);
        const auto* px = static_cast<const uint8_t*>(s->pixels);
        // The box starts inside out, so a surface with no ink leaves x1 below x0 and the bitmap
        // stays empty.
        int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
        auto alphaAt = [&](int x, int y) {
            const uint32_t v = *reinterpret_cast<const uint32_t*>(px + y * s->pitch + x * 4);
            return static_cast<uint8_t>((v & s->format->Amask) >> s->format->Ashift);
        };
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x)
                if (alphaAt(x, y)) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
        if (x1 >= x0 && y1 >= y0 && s->format->BytesPerPixel == 4) {
            out.width = x1 - x0 + 1;
            out.height = y1 - y0 + 1;
            // With minx -2 the pen is at column 2, so ink from column 0 gives left -2; with minx 3
            // the pen is at column 0 and ink from column 3 gives 3.
            out.left = x0 - xstart;
            // Rows from the baseline up to the first inked one: ascent 20 and ink from row 6 give
            // 14.
            out.top = ystart - y0;
            out.coverage.resize(static_cast<size_t>(out.width) * out.height);
            for (int y = 0; y < out.height; ++y)
                for (int x = 0; x < out.width; ++x)
                    out.coverage[y * out.width + x] = alphaAt(x0 + x, y0 + y);
        }
        SDL_FreeSurface(s);
        return true;
    }

private:
    TTF_Font* m_font;
    std::shared_ptr<const std::vector<char>> m_bytes;  // read by the face as long as it is open
};

}  // namespace

TtfFontRasterizer::TtfFontRasterizer() {
    m_ready = TTF_WasInit() || TTF_Init() == 0;
    if (!m_ready)
        Debug::LogError("Font: SDL2_ttf did not start: {}", TTF_GetError());
}

// SDL2_ttf is left running: faces may still be closed during the process's
// own teardown, after this rasteriser has gone.
TtfFontRasterizer::~TtfFontRasterizer() = default;

std::shared_ptr<const std::vector<char>> TtfFontRasterizer::FileBytes(const std::filesystem::path& file) {
    const std::string key = file.lexically_normal().string();
    // An expired entry locks to null and the file is read again; while a face still holds the
    // bytes, a change on disk is not seen.
    if (auto bytes = m_files[key].lock())
        return bytes;
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in)
        return nullptr;
    const std::streamoff size = in.tellg();
    // SDL reads memory through an int length; no font comes near it.
    if (size <= 0 || size > INT32_MAX)
        return nullptr;
    std::vector<char> data(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(data.data(), size))
        return nullptr;
    auto bytes = std::make_shared<const std::vector<char>>(std::move(data));
    m_files[key] = bytes;
    return bytes;
}

std::unique_ptr<FontFace> TtfFontRasterizer::Open(const std::filesystem::path& file, int pixelSize) {
    if (!m_ready)
        return nullptr;
    std::shared_ptr<const std::vector<char>> bytes = FileBytes(file);
    if (!bytes) {
        Debug::LogError("Font: cannot open {}: cannot be read", file.string());
        return nullptr;
    }
    SDL_RWops* source = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    // The face closes the source with itself.
    TTF_Font* font = source ? TTF_OpenFontRW(source, 1, std::max(1, pixelSize)) : nullptr;
    if (!font) {
        Debug::LogError("Font: cannot open {}: {}", file.string(), TTF_GetError());
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    // Moving the shared pointer leaves the byte block where it is, so the address given to the
    // source still holds.
    return std::make_unique<TtfFace>(font, std::move(bytes));
}

void RegisterTtfFonts() {
    FontRasterizer::SetFactory([] { return std::make_unique<TtfFontRasterizer>(); });
}

}  // namespace engine
