#pragma once

namespace engine {

// The headless target's backends: sound through SDL2_mixer on SDL's silent
// "dummy" driver (unless SDL_AUDIODRIVER names another), glyphs through
// SDL2_ttf, drawing through OpenGL ES on EGL's offscreen surface. The device
// is the HeadlessApp's own. Safe to call again; HeadlessApp calls it, and so
// does every test process before its first test.
class HeadlessPlatform {
public:
    static void Register();
};

}  // namespace engine
