#pragma once

namespace engine {

// The browser target's backends: sound through SDL2_mixer on SDL's Web Audio
// driver, glyphs through SDL2_ttf, drawing through OpenGL ES 3.0 as WebGL 2.
// The same backends the desktop registers, built for WebAssembly. WebApp::Create calls it.
class WebPlatform {
public:
    static void Register();
};

}  // namespace engine
