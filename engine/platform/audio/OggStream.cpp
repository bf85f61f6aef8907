/*
 * Decodes Ogg Vorbis held in memory into 16-bit samples, one request at a time. Open gives
 * vorbisfile a Decoder whose callbacks act as a file over the shared bytes, and checks the format
 * before a stream exists. Read then pulls samples until the request is met or the sound ends,
 * using Rewind to loop. The read position belongs to the Decoder, so streams sharing the same
 * bytes do not disturb each other.
 */
#include "engine/platform/audio/OggStream.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace engine {

// The file is read from memory through vorbisfile's callbacks.
struct OggStream::Decoder {
    std::shared_ptr<const std::vector<uint8_t>> bytes;
    size_t position = 0;
    OggVorbis_File file{};
    bool open = false;

    ~Decoder() {
        if (open)
            ov_clear(&file);
    }

    static size_t ReadBytes(void* out, size_t size, size_t count, void* self) {
        auto* d = static_cast<Decoder*>(self);
        const size_t wanted = size * count;
        // Cannot wrap below zero, since Seek refuses targets outside 0 to size and reads stop at
        // the end. With 100 bytes left, a request for 4096 one-byte items copies 100 and returns
        // 100.
        const size_t left = d->bytes->size() - d->position;
        const size_t n = std::min(wanted, left);
        std::memcpy(out, d->bytes->data() + d->position, n);
        d->position += n;
        return size ? n / size : 0;
    }
    static int Seek(void* self, ogg_int64_t offset, int whence) {
        auto* d = static_cast<Decoder*>(self);
        const auto size = static_cast<ogg_int64_t>(d->bytes->size());
        ogg_int64_t to = offset;
        if (whence == SEEK_CUR)
            to += static_cast<ogg_int64_t>(d->position);
        else if (whence == SEEK_END)
            to += size;
        if (to < 0 || to > size)
            return -1;
        d->position = static_cast<size_t>(to);
        return 0;
    }
    static long Tell(void* self) { return static_cast<long>(static_cast<Decoder*>(self)->position); }
};

std::unique_ptr<OggStream> OggStream::Open(std::shared_ptr<const std::vector<uint8_t>> bytes,
                                           std::string& error) {
    if (!bytes || bytes->empty()) {
        error = "no bytes";
        return nullptr;
    }
    auto decoder = std::make_unique<Decoder>();
    decoder->bytes = std::move(bytes);
    const ov_callbacks callbacks{&Decoder::ReadBytes, &Decoder::Seek, nullptr, &Decoder::Tell};
    if (ov_open_callbacks(decoder.get(), &decoder->file, nullptr, 0, callbacks) != 0) {
        error = "not an Ogg Vorbis stream";
        return nullptr;
    }
    // Set before the checks below, so that an early return still has the destructor clear
    // vorbisfile's state.
    decoder->open = true;
    const vorbis_info* info = ov_info(&decoder->file, -1);
    // Read divides by the frame size, so the channel count has to be positive.
    if (!info || info->channels <= 0 || info->rate <= 0) {
        error = "an Ogg Vorbis stream without channels or rate";
        return nullptr;
    }
    std::unique_ptr<OggStream> stream(new OggStream());
    stream->m_channels = info->channels;
    stream->m_rate = static_cast<int>(info->rate);
    stream->m_decoder = std::move(decoder);
    return stream;
}

OggStream::~OggStream() = default;

int OggStream::Read(int16_t* out, int frames, bool loop) {
    const int frameBytes = m_channels * static_cast<int>(sizeof(int16_t));
    char* at = reinterpret_cast<char*>(out);
    int left = frames * frameBytes;
    bool rewoundWithoutSound = false;
    int damaged = 0;
    while (left > 0) {
        int section = 0;
        const long n = ov_read(&m_decoder->file, at, left, 0, 2, 1, &section);
        if (n > 0) {
            at += n;
            left -= static_cast<int>(n);
            rewoundWithoutSound = false;
            continue;
        }
        if (n < 0) {
            // Counted over the whole call and not cleared by good data: eight errors are skipped,
            // the ninth ends the call.
            if (++damaged > 8)
                break;  // not a hole but a broken file: what played is all there is
            continue;   // a damaged packet is skipped; the next one plays
        }
        // The end: a loop starts again at once; a stream with no sound at all stops.
        if (!loop || rewoundWithoutSound)
            break;
        Rewind();
        // Without this flag, a looping stream that yields no samples would rewind forever.
        rewoundWithoutSound = true;
    }
    // A stereo frame takes 4 bytes: a request for 1024 frames that stops with 1096 bytes unfilled
    // returns 1024 - 274 = 750.
    return frames - left / frameBytes;
}

void OggStream::Rewind() {
    ov_pcm_seek(&m_decoder->file, 0);
}

}  // namespace engine
