/*
 * Makes the browser build's three backend registrations in one static call, and keeps no state of
 * its own.
 */
#include "engine/platform/web/WebPlatform.h"

#include "engine/platform/audio/SdlAudio.h"
#include "engine/platform/font/TtfFontRasterizer.h"
#include "engine/platform/gles/GlesGraphics.h"

namespace engine {

void WebPlatform::Register() {
    RegisterSdlAudio(false);
    RegisterTtfFonts();
    RegisterGlesGraphics();
}

}  // namespace engine
