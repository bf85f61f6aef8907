#include "engine/platform/headless/HeadlessPlatform.h"

#include "engine/platform/audio/SdlAudio.h"
#include "engine/platform/font/TtfFontRasterizer.h"
#include "engine/platform/gles/GlesGraphics.h"

namespace engine {

void HeadlessPlatform::Register() {
    // States and volumes as on a device, nothing heard.
    RegisterSdlAudio(true);
    RegisterTtfFonts();
    RegisterGlesGraphics();
}

}  // namespace engine
