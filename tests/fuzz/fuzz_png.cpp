// Bytes as an image file: loading and decoding never crash, and decoded
// pixels are exactly the size the header promised.
#include "FuzzSupport.h"
#include "engine/render/Texture.h"

using fuzzsupport::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Quiet();
    const auto file =
        fuzzsupport::ScratchFile("image.png", std::string_view(reinterpret_cast<const char*>(data), size));
    const auto texture = engine::Texture::LoadPNG(file, /*readable=*/true);
    if (!texture)
        return 0;
    Check(texture->width() > 0 && texture->height() > 0);
    const auto& pixels = texture->GetPixels();
    Check(pixels.empty() ||
          pixels.size() == static_cast<std::size_t>(texture->width()) * texture->height() * 4);
    (void)texture->GetPixel(texture->width() - 1, texture->height() - 1);
    return 0;
}
