/*
 * Builds named sprites and animation sets from a JSON description and one texture, then answers
 * lookups by name. Load finds and reads the files, while FromJson takes text directly; both end in
 * FromDocument, so the same checks apply to both. Sprites sit in a vector in description order,
 * with a map from name to index beside it, and each sprite shares ownership of the texture. A bad
 * sprite entry refuses the whole atlas, but a malformed optional field falls back to a default and
 * a malformed animation is skipped.
 */
#include "engine/render/SpriteAtlas.h"

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/FileUtil.h"
#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureLoader.h"

namespace engine {

namespace {
using nlohmann::json;

// A value of the wrong type counts as missing, so get<float>() is not reached for a string or
// null, where it would throw.
float Number(const json& j, const char* key, float fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}
}  // namespace

std::shared_ptr<SpriteAtlas> SpriteAtlas::FromJson(std::string_view text, std::shared_ptr<Texture> texture,
                                                   std::string name, std::string* error) {
    // The false turns parse exceptions off: broken text comes back as a discarded value, which
    // FromDocument refuses.
    return FromDocument(json::parse(text, nullptr, false), std::move(texture), std::move(name), error);
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::FromDocument(const json& doc, std::shared_ptr<Texture> texture,
                                                       std::string name, std::string* error) {
    // The reason is written only if the caller passed a place for it, and on success that string
    // is left as it was.
    auto fail = [&](std::string why) -> std::shared_ptr<SpriteAtlas> {
        if (error)
            *error = std::move(why);
        return nullptr;
    };
    if (doc.is_discarded() || !doc.is_object())
        return fail("not a JSON object");
    auto sprites = doc.find("sprites");
    if (sprites == doc.end() || !sprites->is_array())
        return fail("no \"sprites\" list");

    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->m_name = std::move(name);
    atlas->m_texture = std::move(texture);
    const float texW = atlas->m_texture ? static_cast<float>(atlas->m_texture->width()) : 0.f;
    const float texH = atlas->m_texture ? static_cast<float>(atlas->m_texture->height()) : 0.f;
    for (const json& s : *sprites) {
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string())
            return fail("a sprite without a name");
        const std::string spriteName = s["name"].get<std::string>();
        const Rect rect{Number(s, "x", 0.f), Number(s, "y", 0.f), Number(s, "w", 0.f), Number(s, "h", 0.f)};
        // A missing "w" or "h" reads as 0 and is refused here. In a texture 256 wide, x 200 with w
        // 56 ends exactly on the edge and passes; w 57 does not. Without a texture only the lower
        // limits can be tested.
        if (rect.width <= 0.f || rect.height <= 0.f || rect.x < 0.f || rect.y < 0.f ||
            (atlas->m_texture && (rect.xMax() > texW || rect.yMax() > texH)))
            return fail("sprite \"" + spriteName + "\" lies outside the texture");
        Vector2 pivot{0.5f, 0.5f};
        // The pivot is taken whole or not at all: one entry that is not a number leaves both at
        // 0.5.
        if (auto p = s.find("pivot");
            p != s.end() && p->is_array() && p->size() == 2 && (*p)[0].is_number() && (*p)[1].is_number())
            pivot = {(*p)[0].get<float>(), (*p)[1].get<float>()};
        Vector4 border;
        if (auto b = s.find("border"); b != s.end() && b->is_array() && b->size() == 4) {
            float v[4] = {};
            // Unlike the pivot, a border with one bad entry keeps the other three and sets that
            // one to 0.
            for (int i = 0; i < 4; ++i)
                v[i] = (*b)[i].is_number() ? (*b)[i].get<float>() : 0.f;
            border = {v[0], v[1], v[2], v[3]};
        }
        const float ppu = Number(s, "ppu", 100.f);
        // This comes after the checks above, so a repeated entry that is malformed still refuses
        // the atlas.
        if (atlas->m_byName.count(spriteName))
            continue;  // the first of a repeated name wins
        // The index is the size before the push below, so these two lines must keep their order.
        atlas->m_byName.emplace(spriteName, atlas->m_sprites.size());
        atlas->m_sprites.push_back(Sprite::Create(atlas->m_texture, rect, pivot, ppu, border, spriteName));
    }
    if (auto anims = doc.find("animations"); anims != doc.end() && anims->is_object()) {
        for (const auto& [setName, set] : anims->items()) {
            if (!set.is_object())
                continue;
            for (const auto& [animName, anim] : set.items()) {
                if (!anim.is_object())
                    continue;
                Animation a;
                a.fps = Number(anim, "fps", 12.f);
                // Entries that are not strings are dropped and later frames move up. Names are not
                // matched against the sprites, so GetSprite may return null for a frame. An
                // animation without a usable list is still kept, with no frames.
                if (auto frames = anim.find("frames"); frames != anim.end() && frames->is_array())
                    for (const json& f : *frames)
                        if (f.is_string())
                            a.frames.push_back(f.get<std::string>());
                // The set's entry is created here, so a set with no valid animation does not
                // appear in the map.
                atlas->m_animations[setName][animName] = std::move(a);
            }
        }
    }
    return atlas;
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::Load(std::string_view resourcePath, bool readable) {
    auto jsonFile = Resources::Resolve(resourcePath, {".json"});
    if (!jsonFile) {
        Debug::LogError("SpriteAtlas: no atlas at \"{}\"", resourcePath);
        return nullptr;
    }
    std::string why;
    auto text = FileUtil::ReadFile(*jsonFile, FileUtil::kDefaultReadLimit, &why);
    if (!text) {
        Debug::LogError("SpriteAtlas: cannot read the atlas \"{}\" ({})", resourcePath, why);
        return nullptr;
    }
    // The description names its texture; it lives beside the description.
    std::filesystem::path png = *jsonFile;
    png.replace_extension(".png");
    // Broken text is not reported at this point: the texture is looked for under the default name
    // first, and FromDocument then refuses the document.
    const json doc = json::parse(*text, nullptr, false);
    if (doc.is_object() && doc.contains("texture") && doc["texture"].is_string()) {
        const std::filesystem::path named = doc["texture"].get<std::string>();
        // Only a bare file name is accepted. "a/b.png" differs from its own filename(), "b.png",
        // so it is ignored and the description's own name with ".png" is kept.
        if (named.filename() == named)
            png = jsonFile->parent_path() / named;
    }
    // This reads the image's size but does not decode its pixels; FromDocument needs the size for
    // its limits.
    auto texture = Texture::LoadPNG(png, readable);
    if (!texture) {
        Debug::LogError("SpriteAtlas: the atlas \"{}\" has no texture", resourcePath);
        return nullptr;
    }
    std::string error;
    auto atlas = FromDocument(doc, texture, jsonFile->stem().string(), &error);
    if (!atlas) {
        Debug::LogError("SpriteAtlas: the atlas \"{}\" is damaged: {}", resourcePath, error);
        return nullptr;
    }
    // An atlas is loaded to be drawn: its decode starts now, while the scene
    // that asked for it is still being built, not at its first draw.
    TextureLoader::Preload({atlas->textureShared()});
    return atlas;
}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(std::string_view name) const {
    auto it = m_byName.find(std::string(name));
    return it == m_byName.end() ? nullptr : m_sprites[it->second];
}

bool SpriteAtlas::HasSprite(std::string_view name) const {
    return m_byName.count(std::string(name)) > 0;
}

// The pointer leads into this atlas's own map, so it must not outlive the atlas.
const SpriteAtlas::Animation* SpriteAtlas::GetAnimation(std::string_view set,
                                                        std::string_view animation) const {
    auto s = m_animations.find(std::string(set));
    if (s == m_animations.end())
        return nullptr;
    auto a = s->second.find(std::string(animation));
    return a == s->second.end() ? nullptr : &a->second;
}

}  // namespace engine
