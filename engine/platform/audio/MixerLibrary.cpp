// SDL2_mixer is opened when the game first asks for sound, not when the
// program starts. With the decoders it brings (MIDI synthesis, trackers, MP3,
// FLAC, Opus and what those need) it is dozens of shared libraries, which the
// dynamic loader would otherwise map before the first line of the game runs,
// in front of the first frame of every start, windowed or headless. The few
// functions the audio backend calls are defined here and forward to the
// library once it is loaded; without it the mixer does not open, the reason
// is the mixer's error, and the game plays silently as without a device.
//
// The browser build links the mixer into the program and does not use this.
#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <mutex>
#include <string>
#include <thread>

#include "engine/platform/audio/SdlAudio.h"

namespace engine {

namespace {

constexpr const char* kLibrary = "libSDL2_mixer-2.0.so.0";

struct Library {
    std::once_flag once;
    void* handle = nullptr;
    std::string error;
};

// Never destroyed: the loading thread may still be in it as the program ends.
Library& Mixer() {
    static Library* library = new Library();
    return *library;
}

void* Open() {
    Library& l = Mixer();
    std::call_once(l.once, [&l] {
        l.handle = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
        if (!l.handle) {
            const char* why = dlerror();
            l.error = std::string("cannot load ") + kLibrary + ": " + (why ? why : "unknown error");
        }
    });
    return l.handle;
}

template <typename Function>
Function Find(const char* name) {
    void* handle = Open();
    return handle ? reinterpret_cast<Function>(dlsym(handle, name)) : nullptr;
}

}  // namespace

void PreloadSdlAudio() {
#if defined(__SANITIZE_ADDRESS__)
    // The leak checker follows each thread's thread-local storage through the
    // loader's calls, and libraries loaded on another thread meanwhile leave
    // it a damaged record that it trips over at exit: a sanitised build loads
    // the mixer here.
    Open();
#else
    // On a thread of its own, and only once the graphics are up: the loader
    // takes one library at a time, and the graphics driver's is the one the
    // first frame waits for.
    std::thread([] { Open(); }).detach();
#endif
}

}  // namespace engine

// Each looks its function up once; a missing one answers as a mixer that
// cannot do it would.
#define SKYHOP_FORWARD(Result, Name, Parameters, Arguments, Otherwise)    \
    extern "C" Result SDLCALL Name Parameters {                           \
        static const auto forward = engine::Find<decltype(&Name)>(#Name); \
        if (!forward) {                                                   \
            Otherwise;                                                    \
        }                                                                 \
        return forward Arguments;                                         \
    }

SKYHOP_FORWARD(int, Mix_Init, (int flags), (flags), return 0)
SKYHOP_FORWARD(void, Mix_Quit, (void), (), return )
SKYHOP_FORWARD(int, Mix_OpenAudio, (int frequency, Uint16 format, int channels, int chunksize),
               (frequency, format, channels, chunksize),
               return SDL_SetError("%s", engine::Mixer().error.empty() ? "the mixer has no Mix_OpenAudio"
                                                                       : engine::Mixer().error.c_str()))
SKYHOP_FORWARD(void, Mix_CloseAudio, (void), (), return )
SKYHOP_FORWARD(int, Mix_QuerySpec, (int* frequency, Uint16* format, int* channels),
               (frequency, format, channels), return 0)
SKYHOP_FORWARD(int, Mix_AllocateChannels, (int numchans), (numchans), return 0)
SKYHOP_FORWARD(int, Mix_MasterVolume, (int volume), (volume), return 0)
SKYHOP_FORWARD(Mix_Chunk*, Mix_LoadWAV_RW, (SDL_RWops * src, int freesrc), (src, freesrc), {
    if (src && freesrc)
        SDL_RWclose(src);
    SDL_SetError("no mixer");
    return nullptr;
})
SKYHOP_FORWARD(Mix_Chunk*, Mix_QuickLoad_RAW, (Uint8 * mem, Uint32 len), (mem, len), return nullptr)
SKYHOP_FORWARD(void, Mix_FreeChunk, (Mix_Chunk * chunk), (chunk), return )
SKYHOP_FORWARD(int, Mix_PlayChannel, (int channel, Mix_Chunk* chunk, int loops), (channel, chunk, loops),
               return -1)
SKYHOP_FORWARD(int, Mix_HaltChannel, (int channel), (channel), return 0)
SKYHOP_FORWARD(void, Mix_Pause, (int channel), (channel), return )
SKYHOP_FORWARD(void, Mix_Resume, (int channel), (channel), return )
SKYHOP_FORWARD(int, Mix_Volume, (int channel, int volume), (channel, volume), return 0)
SKYHOP_FORWARD(int, Mix_RegisterEffect, (int chan, Mix_EffectFunc_t f, Mix_EffectDone_t d, void* arg),
               (chan, f, d, arg), return 0)
SKYHOP_FORWARD(void, Mix_SetPostMix,
               (void(SDLCALL * mix_func)(void* udata, Uint8* stream, int len), void* arg), (mix_func, arg),
               return )
