#include "engine/render/SpriteAtlas.h"

#include <algorithm>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/FileUtil.h"
#include "engine/core/Resources.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureLoader.h"

namespace engine {

namespace {
using nlohmann::json;

float Number(const json& j, const char* key, float fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}

// One texture of an atlas as its description names it; a size of 0 is not
// given (a single-page description's size is not checked).
struct PageInfo {
    std::string texture;
    int width = 0;
    int height = 0;
};

// A texture's name that stays in the description's folder.
bool IsPlainFileName(const std::string& name) {
    const std::filesystem::path p = name;
    return !name.empty() && p.filename() == p && p != "." && p != "..";
}

bool PositiveInt(const json& j, const char* key, int& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer() || it->get<long long>() <= 0 ||
        it->get<long long>() > (1 << 16))
        return false;
    out = it->get<int>();
    return true;
}

// The description's pages: its "pages" list when it has one, else the one
// page of its top-level fields, whose texture falls back to `fallback` when
// it names none in its own folder.
bool ReadPages(const json& doc, const std::string& fallback, std::vector<PageInfo>& pages, std::string& why) {
    pages.clear();
    auto list = doc.is_object() ? doc.find("pages") : doc.end();
    if (!doc.is_object() || list == doc.end()) {
        PageInfo single{fallback};
        if (doc.is_object()) {
            if (auto t = doc.find("texture");
                t != doc.end() && t->is_string() && IsPlainFileName(t->get<std::string>()))
                single.texture = t->get<std::string>();
        }
        pages.push_back(std::move(single));
        return true;
    }
    if (!list->is_array() || list->empty()) {
        why = "\"pages\" is not a list of pages";
        return false;
    }
    for (const json& p : *list) {
        const std::string which = "page " + std::to_string(pages.size());
        PageInfo page;
        if (!p.is_object() || !p.contains("texture") || !p["texture"].is_string()) {
            why = which + " names no texture";
            return false;
        }
        page.texture = p["texture"].get<std::string>();
        if (!IsPlainFileName(page.texture)) {
            why = which + "'s texture \"" + page.texture + "\" is not a file beside the description";
            return false;
        }
        if (!PositiveInt(p, "width", page.width) || !PositiveInt(p, "height", page.height)) {
            why = which + " has no size";
            return false;
        }
        pages.push_back(std::move(page));
    }
    return true;
}

// The description's text parsed; a JSON that does not parse is a discarded
// document, left for FromDocument to name.
std::optional<json> ReadDocument(const std::filesystem::path& file, std::string& why) {
    auto text = FileUtil::ReadFile(file, FileUtil::kDefaultReadLimit, &why, FileUtil::Links::Follow);
    if (!text)
        return std::nullopt;
    return json::parse(*text, nullptr, false);
}

// The atlases alive, by description file and readability: a second Load of
// one file (under "Atlas/..." and "[Atlas]/...", say) finds the first's.
class LoadedAtlases {
public:
    using Key = std::pair<std::filesystem::path, bool>;
    static LoadedAtlases& Get() {
        static LoadedAtlases loaded;
        return loaded;
    }
    static Key KeyOf(const std::filesystem::path& file, bool readable) {
        std::error_code ec;
        std::filesystem::path canonical = std::filesystem::weakly_canonical(file, ec);
        return {ec ? file.lexically_normal() : std::move(canonical), readable};
    }
    std::shared_ptr<SpriteAtlas> Find(const Key& key) {
        std::lock_guard lock(m_mutex);
        auto it = m_atlases.find(key);
        return it == m_atlases.end() ? nullptr : it->second.lock();
    }
    // The atlas kept for `key`: `atlas`, or the one another caller kept first.
    std::shared_ptr<SpriteAtlas> Keep(const Key& key, std::shared_ptr<SpriteAtlas> atlas) {
        std::lock_guard lock(m_mutex);
        std::erase_if(m_atlases, [](const auto& entry) { return entry.second.expired(); });
        auto [it, added] = m_atlases.try_emplace(key, atlas);
        if (!added) {
            if (auto first = it->second.lock())
                return first;
            it->second = atlas;
        }
        return atlas;
    }

private:
    std::mutex m_mutex;
    std::map<Key, std::weak_ptr<SpriteAtlas>> m_atlases;
};
}  // namespace

std::shared_ptr<SpriteAtlas> SpriteAtlas::FromJson(std::string_view text, std::shared_ptr<Texture> texture,
                                                   std::string name, std::string* error) {
    return FromJson(text, std::vector<std::shared_ptr<Texture>>{std::move(texture)}, std::move(name), error);
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::FromJson(std::string_view text,
                                                   std::vector<std::shared_ptr<Texture>> pages,
                                                   std::string name, std::string* error) {
    return FromDocument(json::parse(text, nullptr, false), std::move(pages), std::move(name), error);
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::FromDocument(const json& doc,
                                                       std::vector<std::shared_ptr<Texture>> pages,
                                                       std::string name, std::string* error) {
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
    std::vector<PageInfo> described;
    std::string why;
    if (!ReadPages(doc, std::string(), described, why))
        return fail(why);
    if (pages.size() != described.size())
        return fail("the description has " + std::to_string(described.size()) + " pages, not " +
                    std::to_string(pages.size()));
    const bool paged = doc.contains("pages");
    // Where each page's sprites must lie: its texture, else the size the
    // description gives it; a single page without a texture is not bounded.
    std::vector<Vector2> pageSize;
    for (size_t k = 0; k < pages.size(); ++k) {
        const Texture* t = pages[k].get();
        const PageInfo& d = described[k];
        if (t && paged && (t->width() != d.width || t->height() != d.height))
            return fail("page " + std::to_string(k) + "'s texture is " + std::to_string(t->width()) + " x " +
                        std::to_string(t->height()) + ", not " + std::to_string(d.width) + " x " +
                        std::to_string(d.height));
        pageSize.push_back(t ? Vector2{static_cast<float>(t->width()), static_cast<float>(t->height())}
                             : Vector2{static_cast<float>(d.width), static_cast<float>(d.height)});
    }

    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->m_name = std::move(name);
    atlas->m_pages = std::move(pages);
    // A single page is asked for as a whole when it is loaded; the pages of
    // an atlas of several wait for their first sprite.
    atlas->m_pageAsked = std::vector<std::atomic<bool>>(atlas->m_pages.size());
    for (auto& asked : atlas->m_pageAsked)
        asked = atlas->m_pages.size() == 1;
    atlas->m_pageHolds.assign(atlas->m_pages.size(), 0);
    atlas->m_pageReleaseDue.assign(atlas->m_pages.size(), 0);
    for (const json& s : *sprites) {
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string())
            return fail("a sprite without a name");
        const std::string spriteName = s["name"].get<std::string>();
        size_t page = 0;
        if (auto p = s.find("page"); p != s.end()) {
            if (!p->is_number_integer() || p->get<long long>() < 0 ||
                p->get<long long>() >= static_cast<long long>(atlas->m_pages.size()))
                return fail("sprite \"" + spriteName + "\" is on a page the atlas does not have");
            page = p->get<size_t>();
        }
        const Rect rect{Number(s, "x", 0.f), Number(s, "y", 0.f), Number(s, "w", 0.f), Number(s, "h", 0.f)};
        const bool bounded = atlas->m_pages[page] || paged;
        // A tight sprite has only its trim on the page: the rest of its
        // rectangle is clear, and may reach past the page or over a neighbour.
        const auto tightField = s.find("tight");
        const bool tight = tightField != s.end() && tightField->is_boolean() && tightField->get<bool>();
        const auto outside = [&](const Rect& r) {
            return r.x < 0.f || r.y < 0.f ||
                   (bounded && (r.xMax() > pageSize[page].x || r.yMax() > pageSize[page].y));
        };
        const std::string whereOnPage = paged ? " of page " + std::to_string(page) : std::string();
        if (rect.width <= 0.f || rect.height <= 0.f || (!tight && outside(rect)))
            return fail("sprite \"" + spriteName + "\" lies outside the texture" + whereOnPage);
        Vector2 pivot{0.5f, 0.5f};
        if (auto p = s.find("pivot");
            p != s.end() && p->is_array() && p->size() == 2 && (*p)[0].is_number() && (*p)[1].is_number())
            pivot = {(*p)[0].get<float>(), (*p)[1].get<float>()};
        Vector4 border;
        if (auto b = s.find("border"); b != s.end() && b->is_array() && b->size() == 4) {
            float v[4] = {};
            for (int i = 0; i < 4; ++i)
                v[i] = (*b)[i].is_number() ? (*b)[i].get<float>() : 0.f;
            border = {v[0], v[1], v[2], v[3]};
        }
        // The part of the sprite that is not clear, from its top-left: a plain
        // quad draws only that much of it.
        std::optional<Rect> trim;
        if (auto t = s.find("trim"); t != s.end()) {
            const bool numbers =
                t->is_array() && t->size() == 4 &&
                std::all_of(t->begin(), t->end(), [](const json& v) { return v.is_number(); });
            const Rect part = numbers ? Rect{(*t)[0].get<float>(), (*t)[1].get<float>(), (*t)[2].get<float>(),
                                             (*t)[3].get<float>()}
                                      : Rect{};
            if (!numbers || part.x < 0.f || part.y < 0.f || part.width < 0.f || part.height < 0.f ||
                part.xMax() > rect.width || part.yMax() > rect.height)
                return fail("sprite \"" + spriteName + "\" has a trim that is not a part of it");
            trim = Rect{rect.x + part.x, rect.y + part.y, part.width, part.height};
        }
        if (tight && (!trim || outside(*trim)))
            return fail("sprite \"" + spriteName + "\" keeps only its trim, which lies outside the texture" +
                        whereOnPage);
        const float ppu = Number(s, "ppu", 100.f);
        if (atlas->m_byName.count(spriteName))
            continue;  // the first of a repeated name wins
        atlas->m_byName.emplace(spriteName, atlas->m_sprites.size());
        atlas->m_sprites.push_back(
            Sprite::Create(atlas->m_pages[page], rect, pivot, ppu, border, spriteName, trim, tight));
        atlas->m_spritePage.push_back(page);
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
                if (auto frames = anim.find("frames"); frames != anim.end() && frames->is_array())
                    for (const json& f : *frames)
                        if (f.is_string())
                            a.frames.push_back(f.get<std::string>());
                if (auto over = anim.find("overlay"); over != anim.end() && over->is_array()) {
                    for (const json& f : *over)
                        if (f.is_string())
                            a.overlay.push_back(f.get<std::string>());
                    // Half a badge is worse than none.
                    if (a.overlay.size() != a.frames.size())
                        a.overlay.clear();
                }
                atlas->m_animations[setName][animName] = std::move(a);
            }
        }
    }
    return atlas;
}

std::vector<std::filesystem::path> SpriteAtlas::PageFiles(const std::filesystem::path& file,
                                                          std::string* error) {
    std::string why;
    std::vector<PageInfo> pages;
    const std::optional<json> doc = ReadDocument(file, why);
    if (doc && !doc->is_object())
        why = "not a JSON object";
    std::vector<std::filesystem::path> files;
    if (!doc || !doc->is_object() || !ReadPages(*doc, file.stem().string() + ".png", pages, why)) {
        if (error)
            *error = why;
        return files;
    }
    for (const PageInfo& page : pages)
        files.push_back(file.parent_path() / page.texture);
    return files;
}

namespace {
// The WhileHeld atlases alive, for ReleaseUnheld. Game thread only.
std::vector<std::weak_ptr<SpriteAtlas>>& HeldAtlases() {
    static std::vector<std::weak_ptr<SpriteAtlas>> atlases;
    return atlases;
}
}  // namespace

std::shared_ptr<SpriteAtlas> SpriteAtlas::Load(std::string_view resourcePath, bool readable,
                                               Residency residency) {
    auto jsonFile = Resources::Resolve(resourcePath, {".json"});
    if (!jsonFile) {
        Debug::LogError("SpriteAtlas: no atlas at \"{}\"", resourcePath);
        return nullptr;
    }
    const LoadedAtlases::Key key = LoadedAtlases::KeyOf(*jsonFile, readable);
    if (auto known = LoadedAtlases::Get().Find(key)) {
        if (residency == Residency::Always)
            known->m_whileHeld = false;
        // As a fresh load would: the first may have come before the device.
        known->PreloadAtLoad();
        return known;
    }
    std::string why;
    const std::optional<json> doc = ReadDocument(*jsonFile, why);
    if (!doc) {
        Debug::LogError("SpriteAtlas: cannot read the atlas \"{}\" ({})", resourcePath, why);
        return nullptr;
    }
    // The description names its textures; they live beside it.
    std::vector<PageInfo> pages;
    if (!ReadPages(*doc, jsonFile->stem().string() + ".png", pages, why)) {
        Debug::LogError("SpriteAtlas: the atlas \"{}\" is damaged: {}", resourcePath, why);
        return nullptr;
    }
    std::vector<std::shared_ptr<Texture>> textures;
    for (const PageInfo& page : pages) {
        textures.push_back(Texture::LoadPNG(jsonFile->parent_path() / page.texture, readable));
        if (!textures.back()) {
            Debug::LogError("SpriteAtlas: the atlas \"{}\" has no texture \"{}\"", resourcePath,
                            page.texture);
            return nullptr;
        }
    }
    std::string error;
    auto atlas = FromDocument(*doc, std::move(textures), jsonFile->stem().string(), &error);
    if (!atlas) {
        Debug::LogError("SpriteAtlas: the atlas \"{}\" is damaged: {}", resourcePath, error);
        return nullptr;
    }
    atlas->m_whileHeld = residency == Residency::WhileHeld;
    atlas->PreloadAtLoad();
    std::shared_ptr<SpriteAtlas> kept = LoadedAtlases::Get().Keep(key, std::move(atlas));
    auto& held = HeldAtlases();
    if (kept && kept->m_whileHeld &&
        std::none_of(held.begin(), held.end(), [&kept](const auto& w) { return w.lock() == kept; }))
        held.push_back(kept);
    return kept;
}

AtlasHold SpriteAtlas::Hold() {
    ++m_holds;
    m_releaseDue = false;
    // Back on their way before the scene's first frame: the pages its sprites
    // were handed out from (every page of a single-page atlas).
    if (GraphicsDevice::active()) {
        std::vector<std::shared_ptr<Texture>> asked;
        for (size_t page = 0; page < m_pages.size(); ++page)
            if (m_pages[page] && (m_pages.size() == 1 || m_pageAsked[page].load(std::memory_order_relaxed)))
                asked.push_back(m_pages[page]);
        TextureLoader::Preload(asked);
    }
    return AtlasHold(shared_from_this(), AtlasHold::kWholeAtlas);
}

AtlasHold SpriteAtlas::HoldPage(size_t page) {
    if (page >= m_pages.size())
        return AtlasHold();
    ++m_pageHolds[page];
    m_pageReleaseDue[page] = 0;
    // Asked for now, whoever hands its sprites out later.
    m_pageAsked[page].store(true, std::memory_order_relaxed);
    if (m_pages[page] && GraphicsDevice::active())
        TextureLoader::Preload({m_pages[page]});
    return AtlasHold(shared_from_this(), page);
}

AtlasHold SpriteAtlas::HoldSprite(std::string_view spriteName) {
    auto it = m_byName.find(std::string(spriteName));
    return it == m_byName.end() ? AtlasHold() : HoldPage(m_spritePage[it->second]);
}

void SpriteAtlas::Unhold(size_t page) {
    if (page == AtlasHold::kWholeAtlas) {
        if (m_holds > 0 && --m_holds == 0 && m_whileHeld)
            m_releaseDue = true;
        return;
    }
    if (page < m_pageHolds.size() && m_pageHolds[page] > 0 && --m_pageHolds[page] == 0 && m_whileHeld)
        m_pageReleaseDue[page] = 1;
}

bool SpriteAtlas::PageKept(size_t page) const {
    return m_pageHolds[page] > 0 ||
           (m_holds > 0 && (m_pages.size() == 1 || m_pageAsked[page].load(std::memory_order_relaxed)));
}

std::vector<std::shared_ptr<Texture>> SpriteAtlas::heldPages() const {
    std::vector<std::shared_ptr<Texture>> kept;
    for (size_t page = 0; page < m_pages.size(); ++page)
        if (m_pages[page] && PageKept(page))
            kept.push_back(m_pages[page]);
    return kept;
}

bool SpriteAtlas::resident() const {
    return std::any_of(m_pages.begin(), m_pages.end(), [](const auto& t) { return t && t->resident(); });
}

int SpriteAtlas::ReleaseUnheld(bool everyUnheld) {
    auto& atlases = HeldAtlases();
    int released = 0;
    for (auto it = atlases.begin(); it != atlases.end();) {
        std::shared_ptr<SpriteAtlas> atlas = it->lock();
        if (!atlas) {
            it = atlases.erase(it);
            continue;
        }
        ++it;
        if (!atlas->m_whileHeld || atlas->m_holds > 0)
            continue;
        // Page by page: a page held on its own stays, the others go as the
        // whole atlas would (after a scene change, or once their last hold went).
        bool any = false;
        for (size_t page = 0; page < atlas->m_pages.size(); ++page) {
            const bool due = everyUnheld || atlas->m_releaseDue || atlas->m_pageReleaseDue[page];
            if (atlas->m_pageHolds[page] > 0 || !due)
                continue;
            atlas->m_pageReleaseDue[page] = 0;
            if (atlas->m_pages[page] && atlas->m_pages[page]->resident()) {
                atlas->m_pages[page]->Release();
                any = true;
            }
        }
        atlas->m_releaseDue = false;
        released += any ? 1 : 0;
    }
    return released;
}

void SpriteAtlas::PreloadAtLoad() const {
    // An atlas is loaded to be drawn: its decode starts now, while the scene
    // that asked for it is still being built, not at its first draw. A paged
    // atlas holds pages a scene may never draw (one box skin of four): each
    // starts with the first of its sprites handed out.
    if (m_pages.size() == 1 && (!m_whileHeld || m_holds > 0))
        TextureLoader::Preload({m_pages.front()});
}

void SpriteAtlas::AskForPage(size_t page) const {
    // Without a device a preload does nothing; the page stays to be asked for
    // once there is one.
    if (m_pageAsked[page].load(std::memory_order_relaxed) || !GraphicsDevice::active())
        return;
    // A page of an atlas resident only while held waits for a hold that
    // keeps it (a hold of the whole atlas takes up every page asked for): a
    // screen that hands out the sprites of all its cards but shows three
    // decodes only the pages it holds.
    if (!m_pageAsked[page].exchange(true) && (!m_whileHeld || PageKept(page)))
        TextureLoader::Preload({m_pages[page]});
}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(std::string_view name) const {
    auto it = m_byName.find(std::string(name));
    if (it == m_byName.end())
        return nullptr;
    AskForPage(m_spritePage[it->second]);
    return m_sprites[it->second];
}

const std::vector<std::shared_ptr<Sprite>>& SpriteAtlas::sprites() const {
    for (size_t page = 0; page < m_pages.size(); ++page)
        AskForPage(page);
    return m_sprites;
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
