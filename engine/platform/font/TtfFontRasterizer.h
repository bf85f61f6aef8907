#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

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
    // A font file's bytes, read once and shared by its faces at every size:
    // FreeType then reads from memory instead of seeking in the file.
    std::shared_ptr<const std::vector<char>> FileBytes(const std::filesystem::path& file);

    bool m_ready = false;
    std::map<std::string, std::weak_ptr<const std::vector<char>>> m_files;
};

// Makes it the engine's rasteriser, made on first use.
void RegisterTtfFonts();

}  // namespace engine
