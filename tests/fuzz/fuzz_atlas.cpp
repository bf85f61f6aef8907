// Bytes as an atlas description (the packer's JSON) over small textures, as
// one page and as two: reading never crashes; an atlas that reads finds each
// of its sprites by name on one of its pages, and its animations name only
// frames.
#include <algorithm>
#include <vector>

#include "FuzzSupport.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"

using fuzzsupport::Check;

namespace {

void Read(std::string_view text, const std::vector<std::shared_ptr<engine::Texture>>& pages) {
    std::string error;
    const auto atlas = engine::SpriteAtlas::FromJson(text, pages, "Atlas_Fuzz", &error);
    if (!atlas) {
        Check(!error.empty());
        return;
    }
    Check(atlas->pages() == pages);
    Check(atlas->spriteCount() == static_cast<int>(atlas->sprites().size()));
    for (const auto& sprite : atlas->sprites()) {
        Check(sprite != nullptr);
        Check(atlas->HasSprite(sprite->name()));
        Check(std::find(pages.begin(), pages.end(), sprite->sharedTexture()) != pages.end());
        const engine::Rect r = sprite->textureRect();
        Check(r.xMax() <= static_cast<float>(sprite->texture()->width()) &&
              r.yMax() <= static_cast<float>(sprite->texture()->height()));
    }
    for (const auto& [set, animations] : atlas->animations()) {
        for (const auto& [name, animation] : animations)
            Check(atlas->GetAnimation(set, name) == &animation);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Quiet();
    // The second page is narrower and taller, so a sprite checked against the wrong page shows.
    static const std::shared_ptr<engine::Texture> first =
        engine::Texture::FromPixels(64, 32, std::vector<uint8_t>(64 * 32 * 4, 0xff), "Atlas_Fuzz");
    static const std::shared_ptr<engine::Texture> second =
        engine::Texture::FromPixels(16, 48, std::vector<uint8_t>(16 * 48 * 4, 0x80), "Atlas_Fuzz_1");
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Read(text, {first});
    Read(text, {first, second});
    return 0;
}
