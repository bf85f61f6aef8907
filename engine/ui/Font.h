#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class FontFace;
class Texture;

// A font file with a glyph atlas filled on demand. Measurements are linear
// in the size (taken from the face at a large size), so text measured by code
// lays out the same whatever the screen; glyphs are rasterised at the size
// they take on screen, so text stays sharp when the canvas is scaled.
class Font {
public:
    // One glyph in the atlas, at one pixel size.
    struct Glyph {
        int x = 0, y = 0, width = 0, height = 0;  // atlas pixels, from the top-left
        int left = 0, top = 0;  // bitmap offset from the pen, pixels (top: above the baseline)
    };

    // By resource path ("Font/NotoSansCJK-Regular" finds the .otf or .ttf);
    // loaded once per file. Null, with one log line, when it cannot be opened.
    // With a face set chosen, its cut of the face where the resources have one.
    static std::shared_ptr<Font> Load(std::string_view resourcePath);
    static std::shared_ptr<Font> FromFile(const std::filesystem::path& file);

    // The cut of every face that texts take from now on: "Font/X" is read as
    // "Font/<set>/X" where the resources hold that file (a cut with only the
    // glyphs of one language's texts, which a browser fetches alone), else as
    // the face itself. "" (the start) takes the faces themselves.
    static void SetFaceSet(std::string set);
    static const std::string& faceSet();
    // Changes with every change of the set, so that texts take their faces again.
    static uint32_t faceSetGeneration();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& name() const { return m_name; }
    // The size the metrics are read at; advances scale linearly from it.
    static constexpr int kMetricsSize = 256;

    // In the units of `size` (a size-40 text measures in the same units as its rectangle).
    float Ascent(float size) const;
    float Descent(float size) const;
    // From baseline to baseline.
    float LineHeight(float size) const;
    bool HasCharacter(char32_t codepoint) const;
    // How far the pen moves after the character; 0 when the font lacks it.
    float GetCharacterAdvance(char32_t codepoint, float size) const;

    // The glyph rasterised at a pixel size, put in the atlas on first use.
    // Null for a character the font lacks or one that draws nothing (a space).
    const Glyph* GetGlyph(char32_t codepoint, int pixelSize);
    const Texture* texture() const { return m_texture.get(); }
    int atlasWidth() const { return m_atlasWidth; }
    int atlasHeight() const { return m_atlasHeight; }
    // Changes when glyphs moved (the atlas grew or started afresh): meshes
    // made before must be made again.
    uint32_t generation() const { return m_generation; }
    int glyphCount() const { return static_cast<int>(m_glyphs.size()); }

    // Lets go of the atlases replaced before this frame, once this frame's
    // text is drawn (a glyph reaches the GPU with the next draw on its own).
    static void DropRetiredTextures();

private:
    Font() = default;
    FontFace* FaceAt(int pixelSize);
    bool Place(int width, int height, int& x, int& y);
    void StartAtlas(int width, int height, bool keepPixels);
    void DropRetired();

    std::string m_name;
    std::filesystem::path m_file;
    std::unique_ptr<FontFace> m_metrics;
    std::map<int, std::unique_ptr<FontFace>> m_faces;
    mutable std::unordered_map<char32_t, int> m_advances;  // at kMetricsSize; -1: missing
    std::unordered_map<uint64_t, Glyph> m_glyphs;  // (pixel size << 32 | codepoint); w 0: nothing to draw
    int m_ascent = 0, m_descent = 0, m_lineSkip = 0;

    int m_atlasWidth = 0, m_atlasHeight = 0;
    int m_shelfX = 0, m_shelfY = 0, m_shelfHeight = 0;
    // RGBA, white with the coverage as alpha; the atlas's only CPU copy.
    std::shared_ptr<Texture> m_texture;
    std::vector<std::pair<int64_t, std::shared_ptr<Texture>>>
        m_retired;  // kept through the frame they were replaced in
    uint32_t m_generation = 1;
};

}  // namespace engine
