/*
 * Holds one shared rasteriser and the factory that makes it on demand; both sit in function-local
 * statics, so they exist whenever first touched, even during static initialisation.
 */
#include "engine/ui/FontRasterizer.h"

namespace engine {

namespace {
std::shared_ptr<FontRasterizer>& Current() {
    static std::shared_ptr<FontRasterizer> r;
    return r;
}
FontRasterizer::Factory& PlatformFactory() {
    static FontRasterizer::Factory f;
    return f;
}
}  // namespace

void FontRasterizer::Set(std::shared_ptr<FontRasterizer> rasterizer) {
    Current() = std::move(rasterizer);
}

void FontRasterizer::SetFactory(Factory factory) {
    PlatformFactory() = std::move(factory);
}

FontRasterizer* FontRasterizer::Get() {
    // While no rasteriser is held, each call tries the factory again.
    if (!Current() && PlatformFactory())
        Current() = PlatformFactory()();
    return Current().get();
}

}  // namespace engine
