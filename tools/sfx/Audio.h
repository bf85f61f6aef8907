#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sfx {

inline constexpr int kSampleRate = 44100;

// Interleaved float samples, nominally in [-1, 1].
struct Buffer {
    int channels = 1;
    int rate = kSampleRate;
    std::vector<float> samples;

    std::size_t frames() const {
        return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
    double seconds() const { return rate > 0 ? static_cast<double>(frames()) / rate : 0.0; }
};

struct Stats {
    double peak = 0.0;       // largest absolute sample
    double rms = 0.0;        // over the whole clip, all channels
    double shortTerm = 0.0;  // loudest 50 ms window's RMS: what a short effect sounds like
    double seconds = 0.0;
};

Stats Measure(const Buffer& buffer);

// 20·log10, floored at -120 dB so silence prints as a number.
double ToDb(double linear);
double FromDb(double db);

// The file formats the game loads: 16-bit PCM WAV and Ogg Vorbis.
std::vector<std::uint8_t> EncodeWav(const Buffer& buffer);
// Reads 16-bit PCM WAV only (what EncodeWav writes); nullopt on anything else.
std::optional<Buffer> DecodeWav(const std::vector<std::uint8_t>& bytes);

// Vorbis at the given VBR quality (-0.1 .. 1.0). The stream serial is fixed by the
// caller so the same clip always encodes to the same bytes.
std::vector<std::uint8_t> EncodeOgg(const Buffer& buffer, float quality, int serial);
std::optional<Buffer> DecodeOgg(const std::filesystem::path& path);

std::optional<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& path);
bool WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
// By extension: ".wav" or ".ogg".
std::optional<Buffer> LoadClip(const std::filesystem::path& path);

}  // namespace sfx
