#include "engine/platform/audio/OggStream.h"

#include <opusfile.h>
#if SKYHOP_STREAMS_VORBIS
#include <vorbis/vorbisfile.h>
#endif

#include <algorithm>
#include <cstring>

namespace engine {

// One codec's way through the file; both read the bytes from memory.
struct OggStream::Decoder {
    virtual ~Decoder() = default;
    // Frames read (> 0), 0 at the end, or < 0 for a damaged or missing piece.
    virtual long ReadFrames(int16_t* out, int frames, int channels) = 0;
    virtual void Rewind() = 0;
};

namespace {

#if SKYHOP_STREAMS_VORBIS
struct VorbisDecoder : OggStream::Decoder {
    std::shared_ptr<const std::vector<uint8_t>> bytes;
    size_t position = 0;
    OggVorbis_File file{};
    bool open = false;

    ~VorbisDecoder() override {
        if (open)
            ov_clear(&file);
    }

    long ReadFrames(int16_t* out, int frames, int channels) override {
        const int frameBytes = channels * static_cast<int>(sizeof(int16_t));
        int section = 0;
        const long n = ov_read(&file, reinterpret_cast<char*>(out), frames * frameBytes, 0, 2, 1, &section);
        return n > 0 ? n / frameBytes : n;
    }
    void Rewind() override { ov_pcm_seek(&file, 0); }

    static size_t ReadBytes(void* out, size_t size, size_t count, void* self) {
        auto* d = static_cast<VorbisDecoder*>(self);
        const size_t wanted = size * count;
        const size_t left = d->bytes->size() - d->position;
        const size_t n = std::min(wanted, left);
        std::memcpy(out, d->bytes->data() + d->position, n);
        d->position += n;
        return size ? n / size : 0;
    }
    static int Seek(void* self, ogg_int64_t offset, int whence) {
        auto* d = static_cast<VorbisDecoder*>(self);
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
    static long Tell(void* self) { return static_cast<long>(static_cast<VorbisDecoder*>(self)->position); }
};
#endif

struct OpusDecoder : OggStream::Decoder {
    std::shared_ptr<const std::vector<uint8_t>> bytes;  // opusfile reads them in place
    OggOpusFile* file = nullptr;
    bool stereo = false;

    ~OpusDecoder() override {
        if (file)
            op_free(file);
    }

    // A chained file may change its channels from one link to the next: the
    // stream keeps the first link's, mixing to two or reading one.
    long ReadFrames(int16_t* out, int frames, int channels) override {
        if (stereo)
            return op_read_stereo(file, out, frames * 2);
        int link = 0;
        const int n = op_read(file, out, frames * channels, &link);
        const OpusHead* head = op_head(file, link);
        if (n > 0 && head && head->channel_count != channels)
            return OP_EBADLINK;
        return n;
    }
    void Rewind() override { op_pcm_seek(file, 0); }
};

// Opus is told from Vorbis by its first packet, which begins "OpusHead".
bool IsOpus(const std::vector<uint8_t>& b) {
    constexpr size_t kPageHeader = 27;
    if (b.size() < kPageHeader + 1 || std::memcmp(b.data(), "OggS", 4) != 0)
        return false;
    const size_t packet = kPageHeader + b[26];
    return packet + 8 <= b.size() && std::memcmp(b.data() + packet, "OpusHead", 8) == 0;
}

}  // namespace

bool OggStream::Streams(const std::vector<uint8_t>& bytes) {
    return SKYHOP_STREAMS_VORBIS || IsOpus(bytes);
}

std::unique_ptr<OggStream> OggStream::Open(std::shared_ptr<const std::vector<uint8_t>> bytes,
                                           std::string& error) {
    if (!bytes || bytes->empty()) {
        error = "no bytes";
        return nullptr;
    }
    std::unique_ptr<OggStream> stream(new OggStream());
    if (IsOpus(*bytes)) {
        auto decoder = std::make_unique<OpusDecoder>();
        decoder->bytes = std::move(bytes);
        int why = 0;
        decoder->file = op_open_memory(decoder->bytes->data(), decoder->bytes->size(), &why);
        if (!decoder->file) {
            error = "not a readable Ogg Opus stream (opusfile error " + std::to_string(why) + ")";
            return nullptr;
        }
        // Dithered to 16 bits, each pass of a loop would come out a little
        // differently; plain rounding repeats it to the sample.
        op_set_dither_enabled(decoder->file, 0);
        const OpusHead* head = op_head(decoder->file, -1);
        if (!head || head->channel_count <= 0) {
            error = "an Ogg Opus stream without channels";
            return nullptr;
        }
        decoder->stereo = head->channel_count > 2;
        stream->m_channels = decoder->stereo ? 2 : head->channel_count;
        stream->m_rate = 48000;  // what an Opus decoder gives, whatever the file was made from
        stream->m_decoder = std::move(decoder);
        return stream;
    }
#if SKYHOP_STREAMS_VORBIS
    auto decoder = std::make_unique<VorbisDecoder>();
    decoder->bytes = std::move(bytes);
    const ov_callbacks callbacks{&VorbisDecoder::ReadBytes, &VorbisDecoder::Seek, nullptr,
                                 &VorbisDecoder::Tell};
    if (ov_open_callbacks(decoder.get(), &decoder->file, nullptr, 0, callbacks) != 0) {
        error = "not an Ogg Vorbis or Ogg Opus stream";
        return nullptr;
    }
    decoder->open = true;
    const vorbis_info* info = ov_info(&decoder->file, -1);
    if (!info || info->channels <= 0 || info->rate <= 0) {
        error = "an Ogg Vorbis stream without channels or rate";
        return nullptr;
    }
    stream->m_channels = info->channels;
    stream->m_rate = static_cast<int>(info->rate);
    stream->m_decoder = std::move(decoder);
    return stream;
#else
    error = "not an Ogg Opus stream";
    return nullptr;
#endif
}

OggStream::~OggStream() = default;

int OggStream::Read(int16_t* out, int frames, bool loop) {
    int16_t* at = out;
    int left = frames;
    bool rewoundWithoutSound = false;
    int damaged = 0;
    while (left > 0) {
        const long n = m_decoder->ReadFrames(at, left, m_channels);
        if (n > 0) {
            at += n * m_channels;
            left -= static_cast<int>(n);
            rewoundWithoutSound = false;
            continue;
        }
        if (n < 0) {
            if (++damaged > 8)
                break;  // not a hole but a broken file: what played is all there is
            continue;   // a damaged packet is skipped; the next one plays
        }
        // The end: a loop starts again at once; a stream with no sound at all stops.
        if (!loop || rewoundWithoutSound)
            break;
        Rewind();
        rewoundWithoutSound = true;
    }
    return frames - left;
}

void OggStream::Rewind() {
    m_decoder->Rewind();
}

}  // namespace engine
