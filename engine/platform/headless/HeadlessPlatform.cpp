#include "engine/platform/headless/HeadlessPlatform.h"

#include "engine/audio/AudioSystem.h"
#include "engine/platform/audio/SdlAudio.h"
#include "engine/platform/font/TtfFontRasterizer.h"
#include "engine/platform/gles/GlesGraphics.h"
#include "engine/render/GraphicsDevice.h"

namespace engine {

void HeadlessPlatform::Register() {
    // States and volumes as on a device, nothing heard.
    AudioSystem::SetBackendFactory([] { return CreateSdlAudio(true); });
    FontRasterizer::SetFactory([] { return std::make_unique<TtfFontRasterizer>(); });
    // Kept when there is one: replacing it would end the device in use.
    if (!GraphicsDevice::hasBackend())
        GraphicsDevice::SetBackend(CreateGlesGraphics());
}

}  // namespace engine
