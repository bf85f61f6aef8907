/*
 * Measures clips and converts them between float samples and WAV or Ogg Vorbis. Samples are
 * interleaved: channel c of frame f sits at f * channels + c. LoadClip picks a decoder by file
 * extension, passing WAV files through ReadFile first, while the encoders return bytes in memory
 * that WriteFile can put on disk. Failed reads come back as an empty optional, a refused Ogg setup
 * as an empty vector and a failed write as false, so callers have to check each result.
 */
#include "Audio.h"

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

namespace sfx {

// The floor meets the curve, since 1e-6 is exactly -120 dB, and it keeps zero away from the
// logarithm. An amplitude of 0.5 gives about -6.02.
double ToDb(double linear) {
    return linear <= 1e-6 ? -120.0 : 20.0 * std::log10(linear);
}
// Inverse of ToDb above its floor; -120 comes back as 1e-6, not as silence.
double FromDb(double db) {
    return std::pow(10.0, db / 20.0);
}

Stats Measure(const Buffer& buffer) {
    Stats s;
    s.seconds = buffer.seconds();
    // Leaves before the division by the sample count below; only the length has been filled in.
    if (buffer.samples.empty()) {
        return s;
    }
    double sum = 0.0;
    for (float v : buffer.samples) {
        s.peak = std::max(s.peak, static_cast<double>(std::fabs(v)));
        sum += static_cast<double>(v) * v;
    }
    s.rms = std::sqrt(sum / static_cast<double>(buffer.samples.size()));

    // Sliding 50 ms window, hopped by 5 ms; a clip shorter than a window is one window.
    const std::size_t ch = static_cast<std::size_t>(buffer.channels);
    const std::size_t frames = buffer.frames();
    // At 48000 Hz the window is 2400 frames and the hop 240. The hop is at least 1, as a hop of 0
    // would keep the loop below from ever ending.
    const std::size_t win = std::min<std::size_t>(frames, static_cast<std::size_t>(buffer.rate) / 20);
    const std::size_t hop = std::max<std::size_t>(1, static_cast<std::size_t>(buffer.rate) / 200);
    std::vector<double> framePower(frames);
    for (std::size_t f = 0; f < frames; ++f) {
        double p = 0.0;
        for (std::size_t c = 0; c < ch; ++c) {
            const double v = buffer.samples[f * ch + c];
            p += v * v;
        }
        // Averaged over the channels, so the same signal in both stereo channels reads the same as
        // in mono.
        framePower[f] = p / static_cast<double>(ch);
    }
    // Running sums make each window one subtraction, whatever its length. Powers 1, 4, 9 give 0,
    // 1, 5, 14, and the last two frames sum to 14 - 1 = 13.
    std::vector<double> prefix(frames + 1, 0.0);
    for (std::size_t f = 0; f < frames; ++f) {
        prefix[f + 1] = prefix[f] + framePower[f];
    }
    // Only whole windows count: with 2500 frames at 48000 Hz just the window at 0 fits, as the
    // next would end at 2640.
    for (std::size_t start = 0; start + win <= frames; start += hop) {
        const double mean = (prefix[start + win] - prefix[start]) / static_cast<double>(win);
        s.shortTerm = std::max(s.shortTerm, std::sqrt(std::max(0.0, mean)));
    }
    return s;
}

namespace {

// Low byte first, as RIFF requires, whatever the byte order of the machine: 0x1234 is written as
// 34 12.
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xff));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xff));
    }
}
void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(tag[i]));
    }
}

// Does no bounds check; the caller must know that four bytes exist at this offset. Each byte is
// widened before its shift so that the top one cannot run into an int's sign bit.
std::uint32_t Get32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t Get16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

// Clamps first, so loud samples flatten at full scale instead of wrapping round. 1.0 becomes 32767
// and -1.0 becomes -32767.
std::int16_t ToPcm(float v) {
    const double scaled = std::clamp(static_cast<double>(v), -1.0, 1.0) * 32767.0;
    return static_cast<std::int16_t>(std::lround(scaled));
}

}  // namespace

std::vector<std::uint8_t> EncodeWav(const Buffer& buffer) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(buffer.samples.size() * 2);
    const std::uint16_t channels = static_cast<std::uint16_t>(buffer.channels);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // Counts everything after this field: 4 bytes for WAVE, 24 for the format chunk, 8 for the
    // data chunk's header, then the samples.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, channels);
    Put32(out, static_cast<std::uint32_t>(buffer.rate));
    // Bytes per second, followed by bytes per frame: 192000 and 4 for stereo at 48000 Hz.
    Put32(out, static_cast<std::uint32_t>(buffer.rate) * channels * 2);
    Put16(out, static_cast<std::uint16_t>(channels * 2));
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (float v : buffer.samples) {
        Put16(out, static_cast<std::uint16_t>(ToPcm(v)));
    }
    return out;
}

// Walks the chunks after the 12-byte header and returns at the first data chunk that follows a
// usable format chunk. Other chunks are skipped, and a file that ends without such data gives
// nothing.
std::optional<Buffer> DecodeWav(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        return std::nullopt;
    }
    Buffer out;
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint32_t size = Get32(bytes, at + 4);
        const std::size_t body = at + 8;
        // Refuses a chunk that claims more bytes than the file has, which keeps the reads inside
        // its body in range.
        if (body + size > bytes.size()) {
            return std::nullopt;
        }
        // The bit depth sits at offset 14, so a format chunk shorter than 16 bytes cannot be read
        // and is skipped.
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && size >= 16) {
            if (Get16(bytes, body) != 1 || Get16(bytes, body + 14) != 16) {
                return std::nullopt;
            }
            out.channels = Get16(bytes, body + 2);
            out.rate = static_cast<int>(Get32(bytes, body + 4));
            haveFormat = out.channels > 0;
        } else if (std::memcmp(bytes.data() + at, "data", 4) == 0 && haveFormat) {
            out.samples.resize(size / 2);
            for (std::size_t i = 0; i < out.samples.size(); ++i) {
                // Dividing by 32768 maps the lowest value to exactly -1.0. A 1.0 written by
                // EncodeWav therefore returns as 32767 / 32768.
                out.samples[i] =
                    static_cast<float>(static_cast<std::int16_t>(Get16(bytes, body + 2 * i))) / 32768.0f;
            }
            return out;
        }
        // Chunks are padded to an even length that their size does not count: a size of 5 moves on
        // by 8 + 6 bytes.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

// Samples become blocks, blocks become packets, and packets are gathered into Ogg pages that are
// appended to the result. The serial marks the stream in its pages and comes from the caller, so
// nothing in this function varies from run to run.
std::vector<std::uint8_t> EncodeOgg(const Buffer& buffer, float quality, int serial) {
    std::vector<std::uint8_t> out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, buffer.channels, buffer.rate, quality) != 0) {
        vorbis_info_clear(&vi);
        return out;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "skyhop_sfx");

    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, serial);

    auto writePage = [&out](const ogg_page& og) {
        out.insert(out.end(), og.header, og.header + og.header_len);
        out.insert(out.end(), og.body, og.body + og.body_len);
    };

    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page og;
    // Flushing forces the three header packets out now, so that audio begins on a fresh page as
    // Vorbis requires.
    while (ogg_stream_flush(&os, &og) != 0) {
        writePage(og);
    }

    const std::size_t frames = buffer.frames();
    const std::size_t ch = static_cast<std::size_t>(buffer.channels);
    const std::size_t chunk = 4096;
    bool eos = false;
    // Runs once more after the last samples: 10000 frames go in as 4096, 4096, 1808 and then 0.
    // That last round lets the encoder release what it still holds.
    for (std::size_t at = 0;; at += chunk) {
        const std::size_t n = at < frames ? std::min(chunk, frames - at) : 0;
        if (n > 0) {
            float** in = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (std::size_t f = 0; f < n; ++f) {
                for (std::size_t c = 0; c < ch; ++c) {
                    // The encoder wants one array per channel, so the interleaved samples are
                    // split here.
                    in[c][f] = buffer.samples[(at + f) * ch + c];
                }
            }
        }
        vorbis_analysis_wrote(&vd, static_cast<int>(n));  // 0 marks the end of the stream
        ogg_packet op;
        // A chunk may complete no block or several, so the encoder is drained until it has none
        // ready.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &op) == 1) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og) != 0) {
                    writePage(og);
                    if (ogg_page_eos(&og)) {
                        eos = true;
                    }
                }
            }
        }
        if (n == 0) {
            break;
        }
    }
    // Pageout may hold back a page that is not yet full; this writes any rest unless the closing
    // page has already gone out.
    while (!eos && ogg_stream_flush(&os, &og) != 0) {
        writePage(og);
    }

    // Torn down in reverse order of setup, because the block refers to the analysis state and that
    // state to vi, which must go last.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

std::optional<Buffer> DecodeOgg(const std::filesystem::path& path) {
    OggVorbis_File vf;
    if (ov_fopen(path.string().c_str(), &vf) != 0) {
        return std::nullopt;
    }
    const vorbis_info* info = ov_info(&vf, -1);
    Buffer out;
    out.channels = info->channels;
    out.rate = static_cast<int>(info->rate);
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        const long n = ov_read_float(&vf, &pcm, 4096, &section);
        // A negative count is an error or a gap in the data; the whole clip is dropped instead of
        // returning part of it.
        if (n < 0) {
            ov_clear(&vf);
            return std::nullopt;
        }
        if (n == 0) {
            break;
        }
        for (long f = 0; f < n; ++f) {
            for (int c = 0; c < out.channels; ++c) {
                // The pcm arrays belong to the decoder and last only until the next read, so they
                // are copied and interleaved at once.
                out.samples.push_back(pcm[c][f]);
            }
        }
    }
    ov_clear(&vf);
    return out;
}

std::optional<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    // An empty file gives an empty vector; only a failed open gives no value.
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    if (path.has_parent_path()) {
        std::error_code ec;
        // The error is not looked at here: if the folder is still missing, opening the file below
        // fails and returns false.
        std::filesystem::create_directories(path.parent_path(), ec);
    }
    // Written beside the target and renamed, so an interrupted build never leaves half a clip.
    const std::filesystem::path tmp = path.string() + ".part";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            return false;
        }
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    return !ec;
}

std::optional<Buffer> LoadClip(const std::filesystem::path& path) {
    const std::string ext = path.extension().string();
    // The comparison is exact, so ".OGG" is not recognised. An unknown extension and an unreadable
    // file give the same empty result.
    if (ext == ".ogg") {
        return DecodeOgg(path);
    }
    if (ext == ".wav") {
        auto bytes = ReadFile(path);
        if (!bytes) {
            return std::nullopt;
        }
        return DecodeWav(*bytes);
    }
    return std::nullopt;
}

}  // namespace sfx
