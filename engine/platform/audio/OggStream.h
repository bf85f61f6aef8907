#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// An Ogg file, Vorbis or Opus, decoded a little at a time from its compressed
// bytes, so a long piece of music costs a few hundred kilobytes instead of
// tens of megabytes of samples. Each voice that plays the file has its own
// stream.
class OggStream {
public:
    // Whether this build streams the bytes' codec: Opus always, Vorbis where
    // the platform ships Vorbis music (not in the browser).
    static bool Streams(const std::vector<uint8_t>& bytes);
    // Null, with the reason in `error`, when the bytes are neither Ogg Vorbis nor Ogg Opus.
    static std::unique_ptr<OggStream> Open(std::shared_ptr<const std::vector<uint8_t>> bytes,
                                           std::string& error);
    ~OggStream();
    OggStream(const OggStream&) = delete;
    OggStream& operator=(const OggStream&) = delete;

    // What Read gives: Vorbis as recorded; Opus always at 48 kHz, and one or
    // two channels (a surround file comes mixed down to two).
    int channels() const { return m_channels; }
    int rate() const { return m_rate; }

    // Up to `frames` frames of interleaved 16-bit samples. A looping stream
    // goes on from its first sample right after its last, without a gap, and
    // always fills `out`; otherwise fewer frames (0 at the end) are returned.
    // An Opus stream starts after the encoder's delay and ends where the file
    // says the sound ends, so a loop is exactly the recorded length.
    int Read(int16_t* out, int frames, bool loop);
    // Back to the first sample.
    void Rewind();

    struct Decoder;

private:
    OggStream() = default;
    std::unique_ptr<Decoder> m_decoder;
    int m_channels = 0;
    int m_rate = 0;
};

}  // namespace engine
