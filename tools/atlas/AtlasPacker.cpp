/*
 * Turns a JSON manifest of sprite images into one or more packed texture pages plus a JSON
 * description of where each sprite lies, and reads such a description back. buildAtlas drives the
 * whole run: it parses the manifest, loads the images, has pack place them, writes the pages and
 * publishes the description last. Inside pack, sprites are grouped by page, measured by trimOf,
 * laid out by packRects and copied texel by texel. Images, trims and placed sprites all follow the
 * order of the manifest's sprites, so one index names the same sprite in each list. Problems
 * surface as exceptions, and toJson and atlasFromJson must keep agreeing on which fields may be
 * left out and what their absence means.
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
#include <utility>

namespace skyhop::atlas {

namespace {

// Throws std::runtime_error, which is not a base of the JSON library's exceptions, so a catch for
// those lets these messages pass unchanged.
[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error(what);
}

// The length must match exactly; a shorter or longer array is refused rather than padded or cut. A
// missing key or an element of the wrong type throws the JSON library's own exception, which the
// caller has to handle. The name in who only serves the message.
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

// Shared by the manifest and the finished description, so a change of format here affects both. It
// checks each animation by itself; whether the named frames exist is left to validateNames, which
// only the manifest path calls.
AnimationSets parseAnimations(const nlohmann::json& j) {
    AnimationSets sets;
    if (!j.is_object()) {
        fail("\"animations\" must be an object of sets");
    }
    for (const auto& [setName, anims] : j.items()) {
        for (const auto& [animName, a] : anims.items()) {
            Animation anim;
            anim.fps = a.value("fps", 12.0f);
            // Written as a negated comparison so that NaN is refused along with zero and negative
            // values.
            if (!(anim.fps > 0.0f)) {
                fail("animation " + setName + "/" + animName + ": fps must be positive");
            }
            anim.frames = a.at("frames").get<std::vector<std::string>>();
            if (anim.frames.empty()) {
                fail("animation " + setName + "/" + animName + " has no frames");
            }
            // Overlays pair with frames by index, hence the equal counts. Without the key the list
            // stays empty, which toJson takes as the sign to leave the key out again.
            if (a.contains("overlay")) {
                anim.overlay = a.at("overlay").get<std::vector<std::string>>();
                if (anim.overlay.size() != anim.frames.size()) {
                    fail("animation " + setName + "/" + animName + " needs one overlay a frame");
                }
            }
            sets[setName][animName] = std::move(anim);
        }
    }
    return sets;
}

// Collects all sprite names before looking at the animations, since frames refer to sprites by
// name alone and a duplicate would make such a reference ambiguous. An empty overlay list passes,
// as there is nothing in it to look up.
void validateNames(const std::vector<SpriteSource>& sprites, const AnimationSets& sets) {
    std::set<std::string> names;
    for (const auto& s : sprites) {
        if (s.name.empty()) {
            fail("a sprite has an empty name (" + s.file + ")");
        }
        if (!names.insert(s.name).second) {
            fail("sprite name \"" + s.name + "\" is used twice");
        }
    }
    for (const auto& [setName, anims] : sets) {
        for (const auto& [animName, anim] : anims) {
            for (const auto* list : {&anim.frames, &anim.overlay}) {
                for (const auto& f : *list) {
                    if (!names.count(f)) {
                        fail("animation " + setName + "/" + animName + " names a missing sprite \"" + f +
                             "\"");
                    }
                }
            }
        }
    }
}

// Smallest power of two that is not below v: 300 gives 512, 512 stays 512, and anything up to 1
// gives 1.
int nextPow2(int v) {
    int p = 1;
    while (p < v) {
        p <<= 1;
    }
    return p;
}

// Tries to fit every padded rectangle into one w × h target. It returns true only if all of them
// found a place; after a false result the positions in rects are not to be used.
bool tryPack(const std::vector<std::array<int, 2>>& padded, int w, int h, std::vector<stbrp_rect>& rects) {
    // One node per column of the target lets the packer work at full width resolution; with fewer
    // it may have to round widths up or run out of nodes. The context points into this vector, so
    // it must outlive the packing call.
    std::vector<stbrp_node> nodes(static_cast<size_t>(w));
    stbrp_context ctx;
    stbrp_init_target(&ctx, w, h, nodes.data(), static_cast<int>(nodes.size()));
    stbrp_setup_heuristic(&ctx, STBRP_HEURISTIC_Skyline_BL_sortHeight);
    rects.assign(padded.size(), stbrp_rect{});
    for (size_t i = 0; i < padded.size(); ++i) {
        // The id carries the index into padded, which packRects uses to hand each position back to
        // the right sprite.
        rects[i].id = static_cast<int>(i);
        rects[i].w = padded[i][0];
        rects[i].h = padded[i][1];
    }
    return stbrp_pack_rects(&ctx, rects.data(), static_cast<int>(rects.size())) == 1;
}

}  // namespace

// Reads the manifest with its defaults and then checks it as a whole. Only the sprites' file names
// are taken here; the images themselves are not opened, so borders are compared with image sizes
// later, in pack.
Manifest parseManifest(const nlohmann::json& j) {
    Manifest m;
    try {
        m.name = j.at("name").get<std::string>();
        m.padding = j.value("padding", 2);
        m.maxSize = j.value("max_size", 4096);
        m.powerOfTwo = j.value("pot", true);
        m.packTrimmed = j.value("pack_trim", false);
        for (const auto& s : j.at("sprites")) {
            SpriteSource source;
            source.file = s.at("file").get<std::string>();
            // Without a name the file's stem is used, so icons/coin.png becomes coin. Two files
            // with the same stem in different folders therefore need explicit names, or
            // validateNames refuses the second.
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
            // An absent page leaves the key at its default, and pack groups all such sprites
            // together. An explicit empty text is refused.
            if (s.contains("page")) {
                if (!s["page"].is_string() || s["page"].get<std::string>().empty()) {
                    fail(source.name + ": \"page\" must be a non-empty text");
                }
                source.page = s["page"].get<std::string>();
            }
            m.sprites.push_back(std::move(source));
        }
        if (j.contains("animations")) {
            m.animations = parseAnimations(j.at("animations"));
        }
    } catch (const nlohmann::json::exception& e) {
        fail(std::string("manifest: ") + e.what());
    }
    if (m.name.empty()) {
        fail("manifest: the atlas has no name");
    }
    if (m.padding < 0 || m.maxSize <= 0) {
        fail("manifest: padding and max_size must not be negative");
    }
    // Runs after the whole manifest is read, because an animation may name any sprite in the list.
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
    // Outside the try block, so a complaint about the contents does not get the file path in front
    // of it, while a syntax error does.
    return parseManifest(j);
}

// Returns the position of each unpadded rectangle, in the order of sizes, or nullopt when no
// allowed size holds them all. An empty list is valid and gives a 1 × 1 layout.
std::optional<Layout> packRects(const std::vector<std::array<int, 2>>& sizes, const PackOptions& opt) {
    const int pad2 = opt.padding * 2;
    std::vector<std::array<int, 2>> padded;
    long long area = 0;
    int maxW = 1, maxH = 1;
    for (const auto& s : sizes) {
        // Padding is added on both sides, so neighbours lie two paddings apart. With padding 2 a
        // 30 × 20 sprite is packed as 34 × 24, and if that lands at (0, 0) the sprite itself is
        // reported at (2, 2).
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
    // Both sides run over powers of two even when opt.powerOfTwo is off. A maxSize that is not a
    // power of two thus acts as the one below it: 3000 allows sides up to 2048. Sizes with less
    // area than the rectangles need are skipped, as they cannot succeed.
    for (int w = nextPow2(maxW); w <= opt.maxSize; w <<= 1) {
        for (int h = nextPow2(maxH); h <= opt.maxSize; h <<= 1) {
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
        // 512 × 512 and 256 × 1024 have the same area, but side differences of 0 and 768, so the
        // square is tried first.
        return std::abs(a[0] - a[1]) < std::abs(b[0] - b[1]);
    });
    std::vector<stbrp_rect> rects;
    for (const auto& c : candidates) {
        // Enough area does not mean the shapes fit, so a failed attempt moves on to the next
        // larger candidate. The first success is therefore the smallest candidate this packer can
        // fill.
        if (!tryPack(padded, c[0], c[1], rects)) {
            continue;
        }
        Layout layout;
        layout.width = c[0];
        layout.height = c[1];
        layout.positions.resize(sizes.size());
        int usedW = 0, usedH = 0;
        for (const auto& r : rects) {
            layout.positions[static_cast<size_t>(r.id)] = {r.x + opt.padding, r.y + opt.padding};
            usedW = std::max(usedW, r.x + r.w);
            usedH = std::max(usedH, r.y + r.h);
        }
        // Every texel of a texture costs its memory whether a sprite uses it
        // or not: a page of one picture is that picture's size.
        if (!opt.powerOfTwo) {
            // The page shrinks to the used extent, rounded up to a multiple of 4: 270 becomes 272.
            // The used extent includes the padding, so the copied edges still fit. The lower bound
            // of 1 matters only when nothing was packed.
            layout.width = std::max(1, (usedW + 3) / 4 * 4);
            layout.height = std::max(1, (usedH + 3) / 4 * 4);
        }
        return layout;
    }
    return std::nullopt;
}

// Returns x, y, width and height of the part that holds any non-zero channel, with its margin,
// clipped to the image. A single lit pixel at (4, 5) in a 10 × 10 image gives {3, 4, 3, 3}.
std::array<int, 4> trimOf(const Image& img) {
    int x0 = img.width, y0 = img.height, x1 = -1, y1 = -1;
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            const std::uint8_t* p = img.at(x, y);
            // Any channel, not only alpha: a blend that adds draws colour even where alpha is 0.
            if ((p[0] | p[1] | p[2] | p[3]) != 0) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        }
    }
    // x1 keeps its starting value of -1 only if no pixel was found. The zero size tells pack that
    // there is nothing to cut down to, and it then stores the image whole.
    if (x1 < 0) {
        return {0, 0, 0, 0};
    }
    // A filtered sample reaches half a texel beyond its pixel's: one pixel of margin covers it.
    x0 = std::max(0, x0 - 1);
    y0 = std::max(0, y0 - 1);
    // x1 and y1 are still the last lit pixel, so adding 2 gives the margin pixel and turns the
    // bound into an exclusive one.
    x1 = std::min(img.width, x1 + 2);
    y1 = std::min(img.height, y1 + 2);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Needs one image per manifest sprite in the same order, and returns the placed sprites in that
// order too. Everything is checked for all sprites before the first page is packed.
PackResult pack(const Manifest& manifest, const std::vector<Image>& images, const PackOptions& opt) {
    if (images.size() != manifest.sprites.size()) {
        fail("pack: one image per sprite is needed");
    }
    // The page of each sprite: its key's place among the keys in order of first appearance.
    std::vector<std::string> keys;
    std::vector<int> pageOf;
    for (size_t i = 0; i < images.size(); ++i) {
        const auto& img = images[i];
        const auto& b = manifest.sprites[i].border;
        if (img.width <= 0 || img.height <= 0) {
            fail(manifest.sprites[i].name + ": empty image");
        }
        // Opposite borders may meet but not overlap: on an image 32 wide, 16 and 16 pass while 17
        // and 16 are refused.
        if (b[0] < 0 || b[1] < 0 || b[2] < 0 || b[3] < 0 || b[0] + b[2] > img.width ||
            b[1] + b[3] > img.height) {
            fail(manifest.sprites[i].name + ": nine-slice borders larger than the sprite");
        }
        const auto key = std::find(keys.begin(), keys.end(), manifest.sprites[i].page);
        // Taken before the key is added: for a new key the search ends at keys.end(), whose
        // distance is exactly the index the key is about to get. Adding it first could also
        // invalidate the iterator.
        pageOf.push_back(static_cast<int>(key - keys.begin()));
        if (key == keys.end()) {
            keys.push_back(manifest.sprites[i].page);
        }
    }
    PackResult out;
    out.atlas.name = manifest.name;
    out.atlas.animations = manifest.animations;
    out.atlas.sprites.resize(images.size());
    const int p = opt.padding;
    std::vector<std::array<int, 4>> trims(images.size());
    std::vector<bool> tight(images.size(), false);
    // Each page is packed on its own, as a single-page atlas of its sprites would be.
    for (int page = 0; page < static_cast<int>(std::max<size_t>(keys.size(), 1)); ++page) {
        // members, sizes and the layout's positions run in parallel: entry m of each belongs to
        // the same stored sprite. Copies are kept out of all three.
        std::vector<size_t> members;
        std::vector<std::array<int, 2>> sizes;
        // Frames drawn alike (an animation ending on the resting pose) are
        // kept once on a tight page and shared by every name.
        std::vector<std::pair<size_t, size_t>> copies;
        for (size_t i = 0; i < images.size(); ++i) {
            if (pageOf[i] == page) {
                trims[i] = trimOf(images[i]);
                // Only a sprite that no quad draws whole keeps just its trim:
                // nine-slice drawing reaches every pixel of the rectangle.
                const auto& b = manifest.sprites[i].border;
                // A blank sprite or one whose trim covers the whole image is not tight, because
                // cutting would leave nothing or save nothing.
                tight[i] = opt.packTrimmed && b == std::array<int, 4>{0, 0, 0, 0} && trims[i][2] > 0 &&
                           trims[i][3] > 0 &&
                           trims[i] != std::array<int, 4>{0, 0, images[i].width, images[i].height};
                // A copy shares its original's place only where both keep the same part of it.
                const auto same = std::find_if(members.begin(), members.end(), [&](size_t m) {
                    // Comparing tight matters for two equal pictures of which one has borders:
                    // that one needs the full rectangle, while the other may have kept only its
                    // trim.
                    return tight[m] == tight[i] && images[m].width == images[i].width &&
                           images[m].height == images[i].height && images[m].rgba == images[i].rgba;
                });
                if (opt.packTrimmed && same != members.end()) {
                    copies.emplace_back(i, *same);
                    continue;
                }
                // Reached by originals only. A later copy always finds its original here, since
                // members grows in the same pass.
                members.push_back(i);
                sizes.push_back(tight[i] ? std::array<int, 2>{trims[i][2], trims[i][3]}
                                         : std::array<int, 2>{images[i].width, images[i].height});
            }
        }
        auto layout = packRects(sizes, opt);
        if (!layout) {
            const std::string which =
                keys.size() > 1 ? " (page \"" + keys[static_cast<size_t>(page)] + "\")" : "";
            fail("atlas " + manifest.name + which + " does not fit in " + std::to_string(opt.maxSize) +
                 " x " + std::to_string(opt.maxSize) + "; split it into two atlases or shrink its sprites");
        }
        // The first page carries the plain atlas name and later ones a number: ui.png, ui_1.png,
        // ui_2.png. atlasFromJson recovers the atlas name from the first of these.
        const std::string texture =
            page == 0 ? manifest.name + ".png" : manifest.name + "_" + std::to_string(page) + ".png";
        out.atlas.pages.push_back({texture, layout->width, layout->height});
        Image& tex = out.textures.emplace_back(layout->width, layout->height);
        for (size_t m = 0; m < members.size(); ++m) {
            const size_t i = members[m];
            const auto& img = images[i];
            const int x0 = layout->positions[m][0], y0 = layout->positions[m][1];
            // The stored part: the whole image, or its trim alone, ringed by
            // copies of that part's own edge.
            const std::array<int, 4> part =
                tight[i] ? trims[i] : std::array<int, 4>{0, 0, img.width, img.height};
            // The loops run past the part by the padding on each side, and the clamp repeats the
            // nearest edge pixel there. With padding 2 and a part 3 wide, the source columns are
            // 0, 0, 0, 1, 2, 2, 2. Filtering at a sprite's border then blends with its own colour
            // and not with empty texels.
            for (int y = -p; y < part[3] + p; ++y) {
                const int sy = part[1] + std::clamp(y, 0, part[3] - 1);
                for (int x = -p; x < part[2] + p; ++x) {
                    const int sx = part[0] + std::clamp(x, 0, part[2] - 1);
                    std::copy_n(img.at(sx, sy), 4, tex.at(x0 + x, y0 + y));
                }
            }
            // x and y are where the full image's corner would lie, even if only the trim is
            // stored, so adding the trim's offset gives the stored texels. They may be negative: a
            // trim starting at column 10 and placed at column 2 yields x = -8.
            out.atlas.sprites[i] = {manifest.sprites[i], page,       x0 - part[0], y0 - part[1],
                                    img.width,           img.height, trims[i],     tight[i]};
        }
        // Has to follow the placement loop, since it duplicates the finished entry of the
        // original. The copy then gets its own manifest data back, such as name and pivot, and
        // shares only the place in the texture.
        for (const auto& [copy, original] : copies) {
            out.atlas.sprites[copy] = out.atlas.sprites[original];
            out.atlas.sprites[copy].source = manifest.sprites[copy];
        }
    }
    // The top-level texture and size repeat the first page. The page loop runs at least once even
    // without sprites, so front() exists.
    out.atlas.texture = out.atlas.pages.front().texture;
    out.atlas.width = out.atlas.pages.front().width;
    out.atlas.height = out.atlas.pages.front().height;
    return out;
}

// Writes what is needed to find and draw the sprites; the source file and the page key from the
// manifest are dropped, and only the page's index is kept. Optional fields are left out at exactly
// the values that atlasFromJson assumes for a missing one.
nlohmann::json toJson(const Atlas& atlas) {
    nlohmann::json j;
    j["texture"] = atlas.texture;
    j["width"] = atlas.width;
    j["height"] = atlas.height;
    // A single page keeps the form that has no page fields at all.
    const bool paged = atlas.pages.size() > 1;
    if (paged) {
        auto pages = nlohmann::json::array();
        for (const auto& page : atlas.pages) {
            pages.push_back({{"texture", page.texture}, {"width", page.width}, {"height", page.height}});
        }
        j["pages"] = std::move(pages);
    }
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
        if (paged) {
            sprites.back()["page"] = s.page;
        }
        // Only where it cuts something: a sprite drawn whole keeps the form without it.
        if (s.trimmed()) {
            sprites.back()["trim"] = {s.trim[0], s.trim[1], s.trim[2], s.trim[3]};
        }
        if (s.tight) {
            sprites.back()["tight"] = true;
        }
    }
    j["sprites"] = std::move(sprites);
    auto anims = nlohmann::json::object();
    for (const auto& [setName, set] : atlas.animations) {
        for (const auto& [animName, a] : set) {
            anims[setName][animName] = {{"fps", a.fps}, {"frames", a.frames}};
            if (!a.overlay.empty()) {
                anims[setName][animName]["overlay"] = a.overlay;
            }
        }
    }
    j["animations"] = std::move(anims);
    return j;
}

// Inverse of toJson for the fields that were written. Missing required fields raise the JSON
// library's exceptions here, as nothing in this function converts them.
Atlas atlasFromJson(const nlohmann::json& j) {
    Atlas a;
    a.texture = j.at("texture").get<std::string>();
    a.name = std::filesystem::path(a.texture).stem().string();
    a.width = j.at("width").get<int>();
    a.height = j.at("height").get<int>();
    if (j.contains("pages")) {
        for (const auto& page : j.at("pages")) {
            a.pages.push_back({page.at("texture").get<std::string>(), page.at("width").get<int>(),
                               page.at("height").get<int>()});
        }
    } else {
        // The single-page form still yields one entry in pages, so a sprite's page index, 0 by
        // default, can be looked up in the same way for both forms.
        a.pages.push_back({a.texture, a.width, a.height});
    }
    for (const auto& s : j.at("sprites")) {
        PlacedSprite p;
        p.source.name = s.at("name").get<std::string>();
        p.page = s.value("page", 0);
        p.x = s.at("x").get<int>();
        p.y = s.at("y").get<int>();
        p.w = s.at("w").get<int>();
        p.h = s.at("h").get<int>();
        p.source.pivot = readArray<float, 2>(s, "pivot", p.source.name);
        p.source.ppu = s.at("ppu").get<float>();
        p.source.border = readArray<int, 4>(s, "border", p.source.name);
        // A missing trim means the sprite is drawn whole, so the rectangle covers its full width
        // and height.
        p.trim = s.contains("trim") ? readArray<int, 4>(s, "trim", p.source.name)
                                    : std::array<int, 4>{0, 0, p.w, p.h};
        p.tight = s.value("tight", false);
        a.sprites.push_back(std::move(p));
    }
    if (j.contains("animations")) {
        a.animations = parseAnimations(j.at("animations"));
    }
    return a;
}

Image loadPng(const std::filesystem::path& file) {
    int w = 0, h = 0, n = 0;
    // The final 4 asks for RGBA whatever the file holds; n receives the file's own channel count
    // and is not used.
    stbi_uc* data = stbi_load(file.string().c_str(), &w, &h, &n, 4);
    if (!data) {
        fail("cannot read image " + file.string() + ": " + stbi_failure_reason());
    }
    Image img(w, h);
    // Copies as many bytes as img.rgba holds, so that buffer must not be larger than the w × h × 4
    // bytes that were decoded.
    std::copy_n(data, img.rgba.size(), img.rgba.begin());
    stbi_image_free(data);
    return img;
}

void savePng(const std::filesystem::path& file, const Image& img) {
    // This is a global of the image writer, so it stays in force for later writes in the same
    // process.
    stbi_write_png_compression_level = 9;
    if (!stbi_write_png(file.string().c_str(), img.width, img.height, 4, img.rgba.data(), img.width * 4)) {
        fail("cannot write " + file.string());
    }
}

// Sprite files are looked up relative to the manifest's folder. All images are loaded and packed
// before anything is written, so a missing picture or an atlas that does not fit leaves the output
// folder untouched.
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
    opt.packTrimmed = m.packTrimmed;
    auto result = pack(m, images, opt);
    std::filesystem::create_directories(outDir);
    // The pages an earlier build wrote, as its description lists them: any
    // beyond today's would still be shipped with the resources.
    const auto jsonPath = outDir / (m.name + ".json");
    std::set<std::string> stale;
    if (std::ifstream previous(jsonPath); previous) {
        // Parsing without exceptions turns a damaged description into a value that is no object.
        // The build then goes on with nothing marked stale instead of failing over an old file.
        const auto j = nlohmann::json::parse(previous, nullptr, false);
        if (j.is_object() && j.contains("pages") && j["pages"].is_array()) {
            for (const auto& page : j["pages"]) {
                if (page.is_object() && page.contains("texture") && page["texture"].is_string()) {
                    // Only the file name is kept, so it compares equal to the names pack produces
                    // and can be struck off below.
                    stale.insert(
                        std::filesystem::path(page["texture"].get<std::string>()).filename().string());
                }
            }
        }
    }
    for (size_t page = 0; page < result.textures.size(); ++page) {
        const auto& texture = result.atlas.pages[page].texture;
        // "<name>_1" may be another atlas of the same folder: its texture is not ours to replace.
        const auto other = outDir / std::filesystem::path(texture).replace_extension(".json");
        // Page 0 is exempt because the description beside it is this atlas's own.
        if (page > 0 && std::filesystem::exists(other)) {
            fail("atlas " + m.name + ": page " + texture + " would replace the texture of the atlas " +
                 other.filename().string());
        }
        savePng(outDir / texture, result.textures[page]);
        // A page written again is still wanted; what remains in the set after the loop belongs to
        // pages that no longer exist.
        stale.erase(texture);
    }
    // Written last and through a temporary name: the build treats the JSON as the finished mark.
    const auto tmp = outDir / (m.name + ".json.tmp");
    {
        // The stream lives in a block of its own so that it is closed, and its buffer written out,
        // before the file is renamed.
        std::ofstream out(tmp);
        out << toJson(result.atlas).dump(1) << '\n';
        if (!out) {
            fail("cannot write " + tmp.string());
        }
    }
    std::filesystem::rename(tmp, jsonPath);
    // Done after the rename, so the description in place does not lose the pages it lists while it
    // is still the old one. Removing a file that does not exist is no error, so a page without a
    // .tex beside it is fine.
    for (const auto& texture : stale) {
        std::filesystem::remove(outDir / texture);
        std::filesystem::remove(outDir / std::filesystem::path(texture).replace_extension(".tex"));
    }
    return result.atlas;
}

}  // namespace skyhop::atlas
