#pragma once
#include <memory>

#include "engine/ui/FontRasterizer.h"

namespace engine {

// Glyphs through SDL2_ttf (FreeType): the rasteriser of the desktop, the
// headless target and the tests. Light hinting keeps advances close to the
// font's own, so text measured at one size lays out the same at another.
class TtfFontRasterizer : public FontRasterizer {
public:
    TtfFontRasterizer();
    ~TtfFontRasterizer() override;
    std::unique_ptr<FontFace> Open(const std::filesystem::path& file, int pixelSize) override;

private:
    bool m_ready = false;
};

// Makes it the engine's rasteriser, made on first use.
void RegisterTtfFonts();

}  // namespace engine
