#include "engine/ui/FontRasterizer.h"

namespace engine {

namespace {
std::shared_ptr<FontRasterizer>& Current() {
    static std::shared_ptr<FontRasterizer> r;
    return r;
}
}  // namespace

void FontRasterizer::Set(std::shared_ptr<FontRasterizer> rasterizer) {
    Current() = std::move(rasterizer);
}

FontRasterizer* FontRasterizer::Get() {
    if (!Current())
        Current() = CreateDefaultFontRasterizer();
    return Current().get();
}

}  // namespace engine
