/*
 * Stores RGBA pixels as one LZ4 block behind a fixed 28-byte header, and turns such a file back
 * into pixels. Writing builds header and block in a single buffer and sends it out in one call.
 * Both reading paths go through the same header check, which leaves the stream at the first packed
 * byte; the size query stops there, while the full read goes on to unpack. Nothing is shared
 * between calls.
 */
#include "engine/render/TextureFile.h"

#include <lz4.h>
#include <lz4hc.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace engine::TextureFile {

namespace {

constexpr char kMagic[8] = {'S', 'K', 'Y', 'T', 'E', 'X', '0', '1'};
constexpr size_t kHeader = 8 + 4 + 4 + 4 + 8;
constexpr uint32_t kOpaque = 1;
// Far beyond any atlas the game ships (4096 × 4096), and within LZ4's block limit.
constexpr int kMaxSide = 8192;

void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t Get32(const uint8_t* p) {
    // The top byte is widened before its shift: as a plain int, a value of 128 or more shifted by
    // 24 would reach the sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}

struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, Closer>;

bool ReadHeader(std::FILE* f, int& width, int& height, uint32_t& flags, uint64_t& packed) {
    uint8_t h[kHeader];
    if (std::fread(h, 1, kHeader, f) != kHeader || std::memcmp(h, kMagic, 8) != 0)
        return false;
    const uint32_t w = Get32(h + 8), ht = Get32(h + 12);
    flags = Get32(h + 16);
    packed = Get32(h + 20) | (uint64_t(Get32(h + 24)) << 32);
    // Compared while still unsigned, so a stored 0xFFFFFFFF is refused as too large rather than
    // becoming -1 in the casts below.
    if (w == 0 || ht == 0 || w > kMaxSide || ht > kMaxSide)
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(ht);
    return true;
}

}  // namespace

bool Write(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba,
           std::string& error) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        rgba.size() != static_cast<size_t>(width) * height * 4) {
        error = "not a " + std::to_string(width) + "x" + std::to_string(height) + " RGBA image";
        return false;
    }
    bool opaque = true;
    for (size_t i = 3; i < rgba.size() && opaque; i += 4)
        opaque = rgba[i] == 255;
    // The worst case for pixels that do not compress, so the block always has room behind the
    // header; the buffer is cut to the real length afterwards.
    const int bound = LZ4_compressBound(static_cast<int>(rgba.size()));
    std::vector<uint8_t> out(kHeader + static_cast<size_t>(bound));
    const int packed = LZ4_compress_HC(reinterpret_cast<const char*>(rgba.data()),
                                       reinterpret_cast<char*>(out.data() + kHeader),
                                       static_cast<int>(rgba.size()), bound, LZ4HC_CLEVEL_DEFAULT);
    if (packed <= 0) {
        error = "LZ4 refused the pixels";
        return false;
    }
    std::memcpy(out.data(), kMagic, 8);
    Put32(out.data() + 8, static_cast<uint32_t>(width));
    Put32(out.data() + 12, static_cast<uint32_t>(height));
    Put32(out.data() + 16, opaque ? kOpaque : 0);
    Put32(out.data() + 20, static_cast<uint32_t>(packed));
    // The upper half of the 64-bit packed size: the length came from a positive int, so it is
    // zero.
    Put32(out.data() + 24, 0);
    out.resize(kHeader + static_cast<size_t>(packed));
    File f(std::fopen(file.string().c_str(), "wb"));
    if (!f || std::fwrite(out.data(), 1, out.size(), f.get()) != out.size()) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

bool ReadSize(const std::filesystem::path& file, int& width, int& height) {
    File f(std::fopen(file.string().c_str(), "rb"));
    uint32_t flags = 0;
    uint64_t packed = 0;
    return f && ReadHeader(f.get(), width, height, flags, packed);
}

bool Read(const std::filesystem::path& file, int width, int height, std::vector<uint8_t>& rgba, bool& opaque,
          std::string& error) {
    File f(std::fopen(file.string().c_str(), "rb"));
    int w = 0, h = 0;
    uint32_t flags = 0;
    uint64_t packed = 0;
    if (!f || !ReadHeader(f.get(), w, h, flags, packed)) {
        error = "not a texture file";
        return false;
    }
    if (w != width || h != height) {
        error = "a " + std::to_string(w) + "x" + std::to_string(h) + " texture where " +
                std::to_string(width) + "x" + std::to_string(height) + " was expected";
        return false;
    }
    const size_t size = static_cast<size_t>(w) * h * 4;
    // Checked before the allocation, so a damaged header cannot ask for more than LZ4 could have
    // produced: a 1x1 image has 4 bytes, and its block at most 20.
    if (packed == 0 || packed > static_cast<uint64_t>(LZ4_compressBound(static_cast<int>(size)))) {
        error = "a damaged texture file";
        return false;
    }
    std::vector<char> in(static_cast<size_t>(packed));
    if (std::fread(in.data(), 1, in.size(), f.get()) != in.size()) {
        error = "a texture file cut short";
        return false;
    }
    std::vector<uint8_t> out(size);
    const int got = LZ4_decompress_safe(in.data(), reinterpret_cast<char*>(out.data()),
                                        static_cast<int>(in.size()), static_cast<int>(size));
    // A malformed block gives a negative result and a short one too few bytes; both fail here.
    if (got != static_cast<int>(size)) {
        error = "a damaged texture file";
        return false;
    }
    // The outputs are set only after every check, so a failed read leaves the caller's pixels and
    // flag as they were, and the loader can go on to decode the PNG into them.
    rgba = std::move(out);
    opaque = (flags & kOpaque) != 0;
    return true;
}

}  // namespace engine::TextureFile
