// Sprite atlas packer: packs RGBA sprites into one texture (or one per page) with padded,
// edge-extruded borders and describes them in the JSON the renderer reads.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace skyhop::atlas {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4, rows from the top

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
    std::uint8_t* at(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    const std::uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// One sprite of a manifest.
struct SpriteSource {
    std::string file;  // PNG, relative to the manifest's folder
    std::string name;
    std::array<float, 2> pivot{0.5f, 0.5f};  // 0..1 from the sprite's bottom-left
    float ppu = 100.0f;
    std::array<int, 4> border{0, 0, 0, 0};  // nine-slice: left, bottom, right, top in pixels
    // Sprites of one key share a page; pages follow the keys' first appearance. Without keys
    // (or with one) the atlas is a single texture.
    std::string page;
};

struct Animation {
    float fps = 12.0f;
    std::vector<std::string> frames;
    // Optional: a sprite drawn over each frame, one a frame (a badge that
    // moves with the body), so that a variant shares its base's frames.
    std::vector<std::string> overlay;
};

// set name -> animation name -> frames
using AnimationSets = std::map<std::string, std::map<std::string, Animation>>;

struct Manifest {
    std::string name;
    int padding = 2;
    int maxSize = 4096;
    bool powerOfTwo = true;
    // Each sprite keeps only the part of it that is not clear (its trim) on the
    // page; sprites with nine-slice borders stay whole.
    bool packTrimmed = false;
    std::vector<SpriteSource> sprites;
    AnimationSets animations;
};

// A sprite as placed in the texture.
struct PlacedSprite {
    SpriteSource source;
    int page = 0;
    int x = 0, y = 0, w = 0, h = 0;  // pixels, from the page's top-left
    // The part of the sprite worth drawing, from its own top-left: every pixel
    // that is not fully clear, with one pixel of margin so that filtering next
    // to them samples the same texels. Beyond it the sprite is clear, so a
    // quad cut to it draws the same picture over fewer pixels. {x, y, w, h}.
    std::array<int, 4> trim{0, 0, 0, 0};
    // Only the trim's pixels are on the page: x, y still place the whole
    // rectangle, which may reach past the page or over its neighbours.
    bool tight = false;
    bool trimmed() const { return trim != std::array<int, 4>{0, 0, w, h}; }
};

// The trim of an image as PlacedSprite::trim describes it; {0, 0, 0, 0} when
// every pixel is clear.
std::array<int, 4> trimOf(const Image& img);

// One texture of an atlas: <name>.png, then <name>_1.png, <name>_2.png, ...
struct AtlasPage {
    std::string texture;
    int width = 0;
    int height = 0;
};

struct Atlas {
    std::string name;
    std::string texture;  // the first page's, with its size
    int width = 0;
    int height = 0;
    std::vector<AtlasPage> pages;  // one or more
    std::vector<PlacedSprite> sprites;
    AnimationSets animations;
};

// Parses a manifest; throws std::runtime_error with a readable message on bad input.
Manifest parseManifest(const nlohmann::json& j);
Manifest loadManifest(const std::filesystem::path& file);

struct PackOptions {
    int padding = 2;
    int maxSize = 4096;
    bool powerOfTwo = true;
    bool packTrimmed = false;
};

// Finds a position for every rectangle (w, h) with `padding` pixels of room on each side,
// in the smallest texture that holds them all. Returns the texture size and the top-left of
// each sprite's own pixels, or nothing when they do not fit in maxSize x maxSize.
struct Layout {
    int width = 0;
    int height = 0;
    std::vector<std::array<int, 2>> positions;
};
std::optional<Layout> packRects(const std::vector<std::array<int, 2>>& sizes, const PackOptions& opt);

// Packs the images (same order as the manifest's sprites) into a texture per page, each page on its
// own as a single-page atlas would be. Every sprite's padding ring is filled with copies of its own
// edge pixels so bilinear filtering never reaches a neighbour.
struct PackResult {
    Atlas atlas;
    std::vector<Image> textures;  // one per page, in page order
};
PackResult pack(const Manifest& manifest, const std::vector<Image>& images, const PackOptions& opt);

nlohmann::json toJson(const Atlas& atlas);
Atlas atlasFromJson(const nlohmann::json& j);

Image loadPng(const std::filesystem::path& file);
void savePng(const std::filesystem::path& file, const Image& img);

// Reads every sprite of the manifest, packs and writes <outDir>/<name>.png (and the further pages'
// <name>_1.png, ...) and <name>.json.
Atlas buildAtlas(const std::filesystem::path& manifestFile, const std::filesystem::path& outDir);

}  // namespace skyhop::atlas
