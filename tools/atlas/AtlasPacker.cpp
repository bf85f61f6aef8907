/*
 * Turns a manifest of PNG sprites into one atlas texture and the JSON that describes it.
 * buildAtlas runs the whole path: loadManifest parses and checks, loadPng reads the images, pack
 * gets positions from packRects and copies the pixels, then savePng and toJson supply the two
 * output files. Sprites, images, sizes and positions are matched by index all the way, so their
 * order must not change between steps. Bad input ends in fail, which throws std::runtime_error;
 * packRects instead returns nothing when no size fits, and pack turns that into an error.
 */
#include "AtlasPacker.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#include <stb/stb_rect_pack.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace skyhop::atlas {

namespace {

[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error(what);
}

// The length must match exactly: a pivot of one number is refused, not filled up with zeros. A
// missing key throws the JSON library's own exception from at().
template <typename T, size_t N>
std::array<T, N> readArray(const nlohmann::json& j, const char* key, const std::string& who) {
    std::array<T, N> out{};
    const auto& a = j.at(key);
    if (!a.is_array() || a.size() != N) {
        fail(who + ": \"" + key + "\" must be an array of " + std::to_string(N) + " numbers");
    }
    for (size_t i = 0; i < N; ++i) {
        out[i] = a[i].get<T>();
    }
    return out;
}

AnimationSets parseAnimations(const nlohmann::json& j) {
    AnimationSets sets;
    // Checked first because items() also walks arrays, where the indices would pass for set names.
    if (!j.is_object()) {
        fail("\"animations\" must be an object of sets");
    }
    for (const auto& [setName, anims] : j.items()) {
        for (const auto& [animName, a] : anims.items()) {
            Animation anim;
            anim.fps = a.value("fps", 12.0f);
            // Written as a negated comparison so that NaN is refused along with zero and negative
            // rates.
            if (!(anim.fps > 0.0f)) {
                fail("animation " + setName + "/" + animName + ": fps must be positive");
            }
            anim.frames = a.at("frames").get<std::vector<std::string>>();
            if (anim.frames.empty()) {
                fail("animation " + setName + "/" + animName + " has no frames");
            }
            sets[setName][animName] = std::move(anim);
        }
    }
    return sets;
}

void validateNames(const std::vector<SpriteSource>& sprites, const AnimationSets& sets) {
    std::set<std::string> names;
    for (const auto& s : sprites) {
        if (s.name.empty()) {
            fail("a sprite has an empty name (" + s.file + ")");
        }
        // Animations refer to sprites by name, so a name must mean one sprite. Names default to
        // the file stem, so a/coin.png and b/coin.png clash here unless the manifest names one of
        // them.
        if (!names.insert(s.name).second) {
            fail("sprite name \"" + s.name + "\" is used twice");
        }
    }
    for (const auto& [setName, anims] : sets) {
        for (const auto& [animName, anim] : anims) {
            for (const auto& f : anim.frames) {
                if (!names.count(f)) {
                    fail("animation " + setName + "/" + animName + " names a missing sprite \"" + f + "\"");
                }
            }
        }
    }
}

// Smallest power of two not below v: 300 gives 512, 512 stays 512, and anything up to 1 gives 1.
int nextPow2(int v) {
    int p = 1;
    while (p < v) {
        p <<= 1;
    }
    return p;
}

bool tryPack(const std::vector<std::array<int, 2>>& padded, int w, int h, std::vector<stbrp_rect>& rects) {
    // With at least as many nodes as the target is wide, stb_rect_pack cannot run out of nodes, so
    // a failure means the rectangles did not fit.
    std::vector<stbrp_node> nodes(static_cast<size_t>(w));
    stbrp_context ctx;
    stbrp_init_target(&ctx, w, h, nodes.data(), static_cast<int>(nodes.size()));
    stbrp_setup_heuristic(&ctx, STBRP_HEURISTIC_Skyline_BL_sortHeight);
    // Rebuilt on every call, so nothing from a failed size carries over into the next try.
    rects.assign(padded.size(), stbrp_rect{});
    for (size_t i = 0; i < padded.size(); ++i) {
        // The id carries the sprite's index, which packRects uses to file each position.
        rects[i].id = static_cast<int>(i);
        rects[i].w = padded[i][0];
        rects[i].h = padded[i][1];
    }
    return stbrp_pack_rects(&ctx, rects.data(), static_cast<int>(rects.size())) == 1;
}

}  // namespace

Manifest parseManifest(const nlohmann::json& j) {
    Manifest m;
    try {
        m.name = j.at("name").get<std::string>();
        m.padding = j.value("padding", 2);
        m.maxSize = j.value("max_size", 4096);
        m.powerOfTwo = j.value("pot", true);
        for (const auto& s : j.at("sprites")) {
            SpriteSource source;
            source.file = s.at("file").get<std::string>();
            // Without a name the file stem is used: ui/coin.png becomes "coin". It is set before
            // the other fields because their error messages quote it.
            source.name = s.value("name", std::filesystem::path(source.file).stem().string());
            if (s.contains("pivot")) {
                source.pivot = readArray<float, 2>(s, "pivot", source.name);
            }
            source.ppu = s.value("ppu", 100.0f);
            if (s.contains("border")) {
                source.border = readArray<int, 4>(s, "border", source.name);
            }
            if (!(source.ppu > 0.0f)) {
                fail(source.name + ": ppu must be positive");
            }
            m.sprites.push_back(std::move(source));
        }
        if (j.contains("animations")) {
            m.animations = parseAnimations(j.at("animations"));
        }
    } catch (const nlohmann::json::exception& e) {
        // Only the JSON library's errors land here, such as a missing key or a wrong type. What
        // fail throws inside the try is a std::runtime_error and passes through with its own
        // message.
        fail(std::string("manifest: ") + e.what());
    }
    if (m.name.empty()) {
        fail("manifest: the atlas has no name");
    }
    // A padding of 0 is allowed, while a max_size of 0 is refused.
    if (m.padding < 0 || m.maxSize <= 0) {
        fail("manifest: padding and max_size must not be negative");
    }
    validateNames(m.sprites, m.animations);
    return m;
}

Manifest loadManifest(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        fail("cannot open manifest " + file.string());
    }
    nlohmann::json j;
    try {
        in >> j;
    } catch (const nlohmann::json::exception& e) {
        fail(file.string() + ": " + e.what());
    }
    return parseManifest(j);
}

// Lists power-of-two sizes, sorts them and takes the first one that stb can pack. Two 100 x 60
// sprites with padding 2 become cells of 104 x 64, 13312 pixels in all. 128 x 64 is too small; 128
// x 128 and 256 x 64 have equal area, so the squarer one is tried first. The cells stack there,
// and the sprites' own pixels start at (2, 2) and (2, 66).
std::optional<Layout> packRects(const std::vector<std::array<int, 2>>& sizes, const PackOptions& opt) {
    const int pad2 = opt.padding * 2;
    std::vector<std::array<int, 2>> padded;
    long long area = 0;
    // Starting from 1 keeps the sides positive for an empty list, which yields a 1 x 1 layout.
    int maxW = 1, maxH = 1;
    for (const auto& s : sizes) {
        padded.push_back({s[0] + pad2, s[1] + pad2});
        area += static_cast<long long>(s[0] + pad2) * (s[1] + pad2);
        maxW = std::max(maxW, s[0] + pad2);
        maxH = std::max(maxH, s[1] + pad2);
    }
    if (maxW > opt.maxSize || maxH > opt.maxSize) {
        return std::nullopt;
    }
    // Candidate sizes by growing area; squarer first at equal area so textures stay compact.
    std::vector<std::array<int, 2>> candidates;
    for (int w = nextPow2(maxW); w <= opt.maxSize; w <<= 1) {
        for (int h = nextPow2(maxH); h <= opt.maxSize; h <<= 1) {
            // Enough area is necessary but not sufficient, since gaps may remain between cells.
            // This only drops hopeless sizes; tryPack decides.
            if (static_cast<long long>(w) * h >= area) {
                candidates.push_back({w, h});
            }
        }
    }
    std::sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) {
        const long long aa = static_cast<long long>(a[0]) * a[1], ba = static_cast<long long>(b[0]) * b[1];
        if (aa != ba) {
            return aa < ba;
        }
        return std::abs(a[0] - a[1]) < std::abs(b[0] - b[1]);
    });
    std::vector<stbrp_rect> rects;
    for (const auto& c : candidates) {
        if (!tryPack(padded, c[0], c[1], rects)) {
            continue;
        }
        Layout layout;
        layout.width = c[0];
        layout.height = c[1];
        layout.positions.resize(sizes.size());
        int usedH = 0;
        for (const auto& r : rects) {
            // stb gives the corner of the padded cell, so the padding is added to reach the sprite
            // itself.
            layout.positions[static_cast<size_t>(r.id)] = {r.x + opt.padding, r.y + opt.padding};
            usedH = std::max(usedH, r.y + r.h);
        }
        if (!opt.powerOfTwo) {
            // Cuts the unused rows and rounds the height up to a multiple of 4, so 129 used rows
            // give 132. The width stays a power of two.
            layout.height = std::max(1, (usedH + 3) / 4 * 4);
        }
        return layout;
    }
    return std::nullopt;
}

PackResult pack(const Manifest& manifest, const std::vector<Image>& images, const PackOptions& opt) {
    if (images.size() != manifest.sprites.size()) {
        fail("pack: one image per sprite is needed");
    }
    std::vector<std::array<int, 2>> sizes;
    for (size_t i = 0; i < images.size(); ++i) {
        const auto& img = images[i];
        const auto& b = manifest.sprites[i].border;
        if (img.width <= 0 || img.height <= 0) {
            fail(manifest.sprites[i].name + ": empty image");
        }
        // Borders run left, bottom, right, top, so 0 and 2 share the width and 1 and 3 the height.
        // They may use up the sprite exactly: 10 + 10 passes on a width of 20.
        if (b[0] < 0 || b[1] < 0 || b[2] < 0 || b[3] < 0 || b[0] + b[2] > img.width ||
            b[1] + b[3] > img.height) {
            fail(manifest.sprites[i].name + ": nine-slice borders larger than the sprite");
        }
        sizes.push_back({img.width, img.height});
    }
    auto layout = packRects(sizes, opt);
    if (!layout) {
        fail("atlas " + manifest.name + " does not fit in " + std::to_string(opt.maxSize) + " x " +
             std::to_string(opt.maxSize) + "; split it into two atlases or shrink its sprites");
    }
    PackResult out;
    out.texture = Image(layout->width, layout->height);
    out.atlas.name = manifest.name;
    out.atlas.texture = manifest.name + ".png";
    out.atlas.width = layout->width;
    out.atlas.height = layout->height;
    out.atlas.animations = manifest.animations;
    const int p = opt.padding;
    for (size_t i = 0; i < images.size(); ++i) {
        const auto& img = images[i];
        const int x0 = layout->positions[i][0], y0 = layout->positions[i][1];
        // Walks the sprite and its ring together; clamping sends each ring pixel to the nearest
        // edge pixel. For a width of 10 and padding 2, x = -2 reads column 0 and x = 11 reads
        // column 9. The writes stay inside the cell because packRects reserved the same
        // opt.padding.
        for (int y = -p; y < img.height + p; ++y) {
            const int sy = std::clamp(y, 0, img.height - 1);
            for (int x = -p; x < img.width + p; ++x) {
                const int sx = std::clamp(x, 0, img.width - 1);
                std::copy_n(img.at(sx, sy), 4, out.texture.at(x0 + x, y0 + y));
            }
        }
        out.atlas.sprites.push_back({manifest.sprites[i], x0, y0, img.width, img.height});
    }
    return out;
}

nlohmann::json toJson(const Atlas& atlas) {
    nlohmann::json j;
    j["texture"] = atlas.texture;
    j["width"] = atlas.width;
    j["height"] = atlas.height;
    auto sprites = nlohmann::json::array();
    for (const auto& s : atlas.sprites) {
        sprites.push_back(
            {{"name", s.source.name},
             {"x", s.x},
             {"y", s.y},
             {"w", s.w},
             {"h", s.h},
             {"pivot", {s.source.pivot[0], s.source.pivot[1]}},
             {"ppu", s.source.ppu},
             {"border", {s.source.border[0], s.source.border[1], s.source.border[2], s.source.border[3]}}});
    }
    j["sprites"] = std::move(sprites);
    // Starts as an object so that an atlas without animations writes {}; a null would be refused
    // by parseAnimations on reading back.
    auto anims = nlohmann::json::object();
    for (const auto& [setName, set] : atlas.animations) {
        for (const auto& [animName, a] : set) {
            anims[setName][animName] = {{"fps", a.fps}, {"frames", a.frames}};
        }
    }
    j["animations"] = std::move(anims);
    return j;
}

Atlas atlasFromJson(const nlohmann::json& j) {
    Atlas a;
    a.texture = j.at("texture").get<std::string>();
    // The JSON has no name key. pack sets the texture to the name plus ".png", so the stem gives
    // the name back.
    a.name = std::filesystem::path(a.texture).stem().string();
    a.width = j.at("width").get<int>();
    a.height = j.at("height").get<int>();
    for (const auto& s : j.at("sprites")) {
        PlacedSprite p;
        p.source.name = s.at("name").get<std::string>();
        p.x = s.at("x").get<int>();
        p.y = s.at("y").get<int>();
        p.w = s.at("w").get<int>();
        p.h = s.at("h").get<int>();
        p.source.pivot = readArray<float, 2>(s, "pivot", p.source.name);
        p.source.ppu = s.at("ppu").get<float>();
        p.source.border = readArray<int, 4>(s, "border", p.source.name);
        a.sprites.push_back(std::move(p));
    }
    if (j.contains("animations")) {
        a.animations = parseAnimations(j.at("animations"));
    }
    return a;
}

Image loadPng(const std::filesystem::path& file) {
    int w = 0, h = 0, n = 0;
    // The last argument makes stb deliver four channels whatever the file holds, which is the
    // layout Image expects; n receives the file's own count.
    stbi_uc* data = stbi_load(file.string().c_str(), &w, &h, &n, 4);
    if (!data) {
        fail("cannot read image " + file.string() + ": " + stbi_failure_reason());
    }
    Image img(w, h);
    std::copy_n(data, img.rgba.size(), img.rgba.begin());
    stbi_image_free(data);
    return img;
}

void savePng(const std::filesystem::path& file, const Image& img) {
    stbi_write_png_compression_level = 9;
    if (!stbi_write_png(file.string().c_str(), img.width, img.height, 4, img.rgba.data(), img.width * 4)) {
        fail("cannot write " + file.string());
    }
}

Atlas buildAtlas(const std::filesystem::path& manifestFile, const std::filesystem::path& outDir) {
    const Manifest m = loadManifest(manifestFile);
    const auto base = manifestFile.parent_path();
    std::vector<Image> images;
    images.reserve(m.sprites.size());
    for (const auto& s : m.sprites) {
        images.push_back(loadPng(base / s.file));
    }
    PackOptions opt;
    opt.padding = m.padding;
    opt.maxSize = m.maxSize;
    opt.powerOfTwo = m.powerOfTwo;
    auto result = pack(m, images, opt);
    // Reached only after loading and packing have succeeded, so a bad manifest or sprite leaves
    // the output folder untouched.
    std::filesystem::create_directories(outDir);
    savePng(outDir / result.atlas.texture, result.texture);
    // Written last and through a temporary name: the build treats the JSON as the finished mark.
    const auto jsonPath = outDir / (m.name + ".json");
    const auto tmp = outDir / (m.name + ".json.tmp");
    {
        // The stream closes at the end of this block, so the text is flushed and the file released
        // before the rename.
        std::ofstream out(tmp);
        out << toJson(result.atlas).dump(1) << '\n';
        if (!out) {
            fail("cannot write " + tmp.string());
        }
    }
    std::filesystem::rename(tmp, jsonPath);
    return result.atlas;
}

}  // namespace skyhop::atlas
