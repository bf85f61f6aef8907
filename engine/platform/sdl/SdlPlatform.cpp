#include "engine/platform/sdl/SdlPlatform.h"

#include <cstdlib>  // names the C library (__GLIBC__)
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/platform/audio/SdlAudio.h"
#include "engine/platform/font/TtfFontRasterizer.h"
#include "engine/platform/gles/GlesGraphics.h"

namespace engine {

void SdlPlatform::Register() {
#if defined(__GLIBC__)
    // An atlas page's pixels (a decode's, the rasteriser's copy) are tens of
    // megabytes and go when no scene holds the atlas. The C library would
    // raise its threshold for mapping big blocks after the first went and keep
    // the later ones in its heap, where they are not handed back: blocks of
    // 16 MB or more are always mapped and returned whole when freed. The
    // frame's own big blocks (the window's picture, 8 MB) stay below.
    mallopt(M_MMAP_THRESHOLD, 16 << 20);
#endif
    RegisterSdlAudio(false);
    RegisterTtfFonts();
    RegisterGlesGraphics();
}

}  // namespace engine
