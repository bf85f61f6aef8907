#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// A sound loaded whole into memory, shared by the sources that play it.
// Its length comes from the file itself, so a source's clock runs the same
// with or without a sound device.
class AudioClip {
public:
    // "[Sound]/Jump_Finish" finds Sound/Jump_Finish.wav or .ogg in the resource
    // folder. Null, with one log line, when the file is missing or damaged.
    static std::shared_ptr<AudioClip> Load(std::string_view enginePath);
    // An Ogg clip up to this long is decoded whole at load, as a WAV is;
    // a longer one streams while it plays.
    static constexpr float kLongestDecodedSeconds = 8.f;
    // The same from bytes already read; `name` is what the clip is called.
    static std::shared_ptr<AudioClip> FromMemory(std::string name, std::span<const uint8_t> bytes);

    // The file's name without folder or extension ("Jump_Finish").
    const std::string& name() const { return m_name; }
    // Seconds.
    float length() const { return m_length; }
    int frequency() const { return m_frequency; }
    int channels() const { return m_channels; }
    int64_t samples() const { return m_samples; }

    // The mixer's copy, or null while there is no sound device.
    const AudioBackend::Sample* sample() const;

private:
    AudioClip() = default;
    std::string m_name;
    float m_length = 0.f;
    int m_frequency = 0;
    int m_channels = 0;
    int64_t m_samples = 0;
    std::unique_ptr<AudioBackend::Sample> m_sample;
    uint64_t m_backendGeneration = 0;  // the sample belongs to this backend only
};

}  // namespace engine
