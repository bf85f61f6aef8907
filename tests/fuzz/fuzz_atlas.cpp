// Bytes as an atlas description (the packer's JSON) over a small texture:
// reading never crashes; an atlas that reads finds each of its sprites by
// name, and its animations name only frames.
#include <vector>

#include "FuzzSupport.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"

using fuzzsupport::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Quiet();
    static const std::shared_ptr<engine::Texture> texture =
        engine::Texture::FromPixels(64, 32, std::vector<uint8_t>(64 * 32 * 4, 0xff), "Atlas_Fuzz");
    std::string error;
    const auto atlas = engine::SpriteAtlas::FromJson(
        std::string_view(reinterpret_cast<const char*>(data), size), texture, "Atlas_Fuzz", &error);
    if (!atlas) {
        Check(!error.empty());
        return 0;
    }
    Check(atlas->spriteCount() == static_cast<int>(atlas->sprites().size()));
    for (const auto& sprite : atlas->sprites()) {
        Check(sprite != nullptr);
        Check(atlas->HasSprite(sprite->name()));
    }
    for (const auto& [set, animations] : atlas->animations()) {
        for (const auto& [name, animation] : animations)
            Check(atlas->GetAnimation(set, name) == &animation);
    }
    return 0;
}
