#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/render/Texture.h"
#include "engine/ui/FontRasterizer.h"

namespace engine {

namespace {

// The atlas starts as a band of the full width and doubles its height as
// shelves fill it: a screen's glyphs take a few shelves, and every byte of
// the atlas is written and sent to the GPU before the first text is drawn.
// Heights and width are powers of two, so a glyph's texture coordinates
// name the same texels whatever the height.
constexpr int kStartAtlasWidth = 1024;
constexpr int kStartAtlasHeight = 128;
constexpr int kMaxAtlasSize = 2048;
constexpr int kPadding = 1;
constexpr int kMaxPixelSize = 512;

std::map<std::string, std::weak_ptr<Font>>& Loaded() {
    static auto* fonts = new std::map<std::string, std::weak_ptr<Font>>();
    return *fonts;
}

std::vector<Font*>& Live() {
    // Never destroyed: fonts held by texts torn down at exit still leave it.
    static auto* fonts = new std::vector<Font*>();
    return *fonts;
}

struct FaceSet {
    std::string name;
    uint32_t generation = 1;
};

FaceSet& CurrentFaceSet() {
    static auto* set = new FaceSet();
    return *set;
}

// "Font/X" in the set's folder: "Font/<set>/X".
std::string InFaceSet(std::string_view resourcePath, const std::string& set) {
    const size_t slash = resourcePath.rfind('/');
    const size_t at = slash == std::string_view::npos ? 0 : slash + 1;
    return std::string(resourcePath.substr(0, at)) + set + "/" + std::string(resourcePath.substr(at));
}

}  // namespace

void Font::SetFaceSet(std::string set) {
    FaceSet& current = CurrentFaceSet();
    if (set == current.name)
        return;
    current.name = std::move(set);
    ++current.generation;
}

const std::string& Font::faceSet() {
    return CurrentFaceSet().name;
}

uint32_t Font::faceSetGeneration() {
    return CurrentFaceSet().generation;
}

std::shared_ptr<Font> Font::Load(std::string_view resourcePath) {
    const std::string& set = CurrentFaceSet().name;
    std::optional<std::filesystem::path> file;
    if (!set.empty())
        file = Resources::Resolve(InFaceSet(resourcePath, set), {".otf", ".ttf", ""});
    if (!file)
        file = Resources::Resolve(resourcePath, {".otf", ".ttf", ""});
    if (!file) {
        Debug::LogError("Font: no font at \"{}\"", resourcePath);
        return nullptr;
    }
    auto font = FromFile(*file);
    if (font)
        font->m_name = std::string(resourcePath);
    return font;
}

std::shared_ptr<Font> Font::FromFile(const std::filesystem::path& file) {
    const std::string key = file.lexically_normal().string();
    if (auto existing = Loaded()[key].lock())
        return existing;
    FontRasterizer* rasterizer = FontRasterizer::Get();
    if (!rasterizer) {
        Debug::LogError("Font: no rasteriser for {}", key);
        return nullptr;
    }
    auto metrics = rasterizer->Open(file, kMetricsSize);
    if (!metrics)
        return nullptr;
    std::shared_ptr<Font> font(new Font());
    font->m_name = file.stem().string();
    font->m_file = file;
    font->m_ascent = metrics->ascent();
    font->m_descent = metrics->descent();
    font->m_lineSkip = metrics->lineSkip();
    font->m_metrics = std::move(metrics);
    font->StartAtlas(kStartAtlasWidth, kStartAtlasHeight, false);
    Loaded()[key] = font;
    Live().push_back(font.get());
    return font;
}

Font::~Font() {
    auto& live = Live();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

float Font::Ascent(float size) const {
    return m_ascent * size / kMetricsSize;
}
float Font::Descent(float size) const {
    return m_descent * size / kMetricsSize;
}
float Font::LineHeight(float size) const {
    return m_lineSkip * size / kMetricsSize;
}

bool Font::HasCharacter(char32_t cp) const {
    return m_metrics->HasGlyph(cp);
}

float Font::GetCharacterAdvance(char32_t cp, float size) const {
    auto it = m_advances.find(cp);
    if (it == m_advances.end()) {
        int advance = 0;
        if (!m_metrics->Advance(cp, advance))
            advance = -1;
        it = m_advances.emplace(cp, advance).first;
    }
    return it->second > 0 ? it->second * size / kMetricsSize : 0.f;
}

FontFace* Font::FaceAt(int pixelSize) {
    auto it = m_faces.find(pixelSize);
    if (it != m_faces.end())
        return it->second.get();
    FontRasterizer* rasterizer = FontRasterizer::Get();
    auto face = rasterizer ? rasterizer->Open(m_file, pixelSize) : nullptr;
    return m_faces.emplace(pixelSize, std::move(face)).first->second.get();
}

void Font::StartAtlas(int width, int height, bool keepPixels) {
    // White with no coverage, written in one pass: the atlas is megabytes,
    // and a first start waits for it.
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> pixels;
    pixels.reserve(rowBytes * height);
    std::vector<uint8_t> blankRow(rowBytes, 255);
    for (size_t i = 3; i < rowBytes; i += 4)
        blankRow[i] = 0;
    const std::vector<uint8_t>* previous = keepPixels && m_texture ? &m_texture->GetPixels() : nullptr;
    for (int y = 0; y < height; ++y) {
        const size_t start = pixels.size();
        pixels.insert(pixels.end(), blankRow.begin(), blankRow.end());
        if (previous && y < m_atlasHeight && !previous->empty())
            std::copy_n(previous->begin() + static_cast<size_t>(y) * m_atlasWidth * 4, m_atlasWidth * 4,
                        pixels.begin() + start);
    }
    if (!keepPixels) {
        m_glyphs.clear();
        m_shelfX = m_shelfY = m_shelfHeight = 0;
    }
    // Text already submitted this frame still samples the old texture.
    if (m_texture)
        m_retired.emplace_back(Time::frameCount(), m_texture);
    m_atlasWidth = width;
    m_atlasHeight = height;
    m_texture = Texture::FromPixels(width, height, std::move(pixels), "Font " + m_name);
    m_texture->SetFilterMode(FilterMode::Bilinear);
    ++m_generation;
}

bool Font::Place(int width, int height, int& x, int& y) {
    const int w = width + kPadding, h = height + kPadding;
    if (w > m_atlasWidth || h > m_atlasHeight)
        return false;
    if (m_shelfX + w > m_atlasWidth) {
        m_shelfY += m_shelfHeight;
        m_shelfX = 0;
        m_shelfHeight = 0;
    }
    if (m_shelfY + h > m_atlasHeight)
        return false;
    x = m_shelfX;
    y = m_shelfY;
    m_shelfX += w;
    m_shelfHeight = std::max(m_shelfHeight, h);
    return true;
}

const Font::Glyph* Font::GetGlyph(char32_t cp, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    const uint64_t key = (static_cast<uint64_t>(pixelSize) << 32) | static_cast<uint64_t>(cp);
    if (auto it = m_glyphs.find(key); it != m_glyphs.end())
        return it->second.width > 0 ? &it->second : nullptr;

    Glyph glyph;
    GlyphBitmap bitmap;
    FontFace* face = FaceAt(pixelSize);
    if (face && face->Render(cp, bitmap) && bitmap.width > 0 && bitmap.height > 0) {
        int x = 0, y = 0;
        bool grown = false;
        while (!Place(bitmap.width, bitmap.height, x, y)) {
            if (m_atlasHeight < m_atlasWidth) {
                // Taller, same width: the shelves go on exactly as they were.
                StartAtlas(m_atlasWidth, std::min(m_atlasHeight * 2, m_atlasWidth), true);
            } else if (!grown) {
                // Full: grow once (the glyphs keep their places; the shelf goes on
                // to the right and below), then start afresh (every text lays itself out again).
                StartAtlas(kMaxAtlasSize, kMaxAtlasSize, m_atlasWidth < kMaxAtlasSize);
                grown = true;
            } else {
                m_glyphs.emplace(key, Glyph{});
                return nullptr;
            }
        }
        glyph = {x, y, bitmap.width, bitmap.height, bitmap.left, bitmap.top};
        // Straight into the texture, which sends only the rows it touched.
        std::vector<uint8_t> block(bitmap.coverage.size() * 4, 255);
        for (size_t i = 0; i < bitmap.coverage.size(); ++i)
            block[i * 4 + 3] = bitmap.coverage[i];
        m_texture->SetPixels(x, y, bitmap.width, bitmap.height, block.data());
    }
    auto& stored = m_glyphs[key] = glyph;
    return stored.width > 0 ? &stored : nullptr;
}

void Font::DropRetired() {
    const int64_t frame = Time::frameCount();
    std::erase_if(m_retired, [frame](const auto& r) { return r.first < frame; });
}

void Font::DropRetiredTextures() {
    for (Font* f : Live())
        f->DropRetired();
}

}  // namespace engine
