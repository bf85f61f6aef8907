#pragma once

namespace engine {

// The desktop target's backends: sound through SDL2_mixer on the system's
// sound device, glyphs through SDL2_ttf, drawing through OpenGL ES in the SDL
// window's context. The device is the SdlApp's own. SdlApp::Create calls it.
class SdlPlatform {
public:
    static void Register();
};

}  // namespace engine
