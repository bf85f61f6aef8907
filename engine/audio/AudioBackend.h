#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// What the audio components need from a mixer: numbered channels that play
// one decoded clip each. The engine keeps the state of every source itself
// (playing, paused, the playback clock), so a backend only makes noise; with
// no backend, or one that cannot open, the game behaves the same, silently.
// The platform registers its own (SDL2_mixer in engine/platform/audio).
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // A clip decoded into the mixer's format; freed with the object.
    class Sample {
    public:
        virtual ~Sample() = default;
    };

    // Opens the output device. False, with the reason in `error`, when there is none.
    virtual bool Open(std::string& error) = 0;
    // Decodes a whole WAV or Ogg Vorbis file; null, with the reason, when it cannot.
    virtual std::unique_ptr<Sample> Decode(std::span<const uint8_t> bytes, std::string& error) = 0;
    // A long clip (music, ambience) played from its compressed bytes as it goes,
    // each channel decoding its own way through them. A mixer that cannot
    // stream decodes the whole clip instead.
    virtual std::unique_ptr<Sample> Stream(std::shared_ptr<const std::vector<uint8_t>> bytes,
                                           std::string& error) {
        return Decode(*bytes, error);
    }
    // Makes sure channels 0 .. count-1 exist.
    virtual void EnsureChannels(int count) = 0;
    // Starts the sample from its beginning, replacing whatever the channel played.
    virtual void Play(int channel, const Sample& sample, bool loop) = 0;
    virtual void Stop(int channel) = 0;
    virtual void Pause(int channel) = 0;
    virtual void Resume(int channel) = 0;
    // 0 (silent) to 1 (as recorded).
    virtual void SetVolume(int channel, float volume) = 0;
};

}  // namespace engine
