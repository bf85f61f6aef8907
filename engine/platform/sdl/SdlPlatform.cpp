#include "engine/platform/sdl/SdlPlatform.h"

#include "engine/audio/AudioSystem.h"
#include "engine/platform/audio/SdlAudio.h"
#include "engine/platform/font/TtfFontRasterizer.h"
#include "engine/platform/gles/GlesGraphics.h"
#include "engine/render/GraphicsDevice.h"

namespace engine {

void SdlPlatform::Register() {
    AudioSystem::SetBackendFactory([] { return CreateSdlAudio(false); });
    FontRasterizer::SetFactory([] { return std::make_unique<TtfFontRasterizer>(); });
    if (!GraphicsDevice::hasBackend())
        GraphicsDevice::SetBackend(CreateGlesGraphics());
}

}  // namespace engine
