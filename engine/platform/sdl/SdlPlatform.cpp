/*
 * Installs the desktop's sound, glyph and drawing backends through one registration call each,
 * keeping no state itself.
 */
#include "engine/platform/sdl/SdlPlatform.h"

#include "engine/platform/audio/SdlAudio.h"
#include "engine/platform/font/TtfFontRasterizer.h"
#include "engine/platform/gles/GlesGraphics.h"

namespace engine {

void SdlPlatform::Register() {
    RegisterSdlAudio(false);
    RegisterTtfFonts();
    RegisterGlesGraphics();
}

}  // namespace engine
