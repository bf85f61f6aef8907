#include "engine/render/Texture.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string_view>
#include <system_error>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/TextureDecodeJob.h"
#include "engine/render/TextureFile.h"
#include "engine/render/TextureLoader.h"

namespace engine {

bool Texture::IsWholePng(std::string_view bytes) {
    // The image decoder trusts a chunk's length and reserves memory for it
    // before it reads, so a damaged length in a file of a few bytes would
    // cost gigabytes (more than a phone's browser has).
    constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";
    if (!bytes.starts_with(kSignature))
        return false;
    std::size_t pos = kSignature.size();
    while (pos + 8 <= bytes.size()) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + pos);
        const std::uint64_t length = (std::uint64_t{p[0]} << 24) | (std::uint64_t{p[1]} << 16) |
                                     (std::uint64_t{p[2]} << 8) | std::uint64_t{p[3]};
        // Length, type, data and checksum.
        if (length + 12 > bytes.size() - pos)
            return false;
        if (bytes.substr(pos + 4, 4) == "IEND")
            return true;
        pos += static_cast<std::size_t>(length) + 12;
    }
    return false;
}

bool Texture::ReadWebPHeader(std::string_view bytes, int& width, int& height, bool& opaque) {
    // "RIFF", size, "WEBP", then the first chunk: a plain lossy picture
    // ("VP8 ", never transparent), a lossless one ("VP8L", which says whether
    // it uses its alpha) or the extended form ("VP8X", with an alpha flag and
    // the canvas size).
    if (bytes.size() < 30 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WEBP")
        return false;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::string_view chunk = bytes.substr(12, 4);
    if (chunk == "VP8 ") {
        // Frame tag (3 bytes), start code 9d 01 2a, then 14-bit width and height.
        if (p[23] != 0x9d || p[24] != 0x01 || p[25] != 0x2a)
            return false;
        width = (p[26] | (p[27] << 8)) & 0x3fff;
        height = (p[28] | (p[29] << 8)) & 0x3fff;
        opaque = true;
    } else if (chunk == "VP8L") {
        if (p[20] != 0x2f)
            return false;
        const uint32_t bits =
            uint32_t{p[21]} | (uint32_t{p[22]} << 8) | (uint32_t{p[23]} << 16) | (uint32_t{p[24]} << 24);
        width = static_cast<int>(bits & 0x3fff) + 1;
        height = static_cast<int>((bits >> 14) & 0x3fff) + 1;
        opaque = ((bits >> 28) & 1) == 0;
    } else if (chunk == "VP8X") {
        opaque = (p[20] & 0x10) == 0;
        width = static_cast<int>(p[24] | (p[25] << 8) | (p[26] << 16)) + 1;
        height = static_cast<int>(p[27] | (p[28] << 8) | (p[29] << 16)) + 1;
    } else {
        return false;
    }
    return width > 0 && height > 0;
}

namespace {

// A box of an ISO media file (AVIF's container): its type and its contents.
struct Box {
    std::string_view type;
    std::string_view body;
};

uint32_t BigEndian32(std::string_view b, std::size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// The boxes one after another in `bytes`; false at one that overruns them.
template <typename Visit>
bool ForEachBox(std::string_view bytes, Visit&& visit) {
    std::size_t at = 0;
    while (at + 8 <= bytes.size()) {
        uint64_t size = BigEndian32(bytes, at);
        std::size_t head = 8;
        if (size == 1) {
            if (at + 16 > bytes.size())
                return false;
            size = (uint64_t{BigEndian32(bytes, at + 8)} << 32) | BigEndian32(bytes, at + 12);
            head = 16;
        } else if (size == 0) {
            size = bytes.size() - at;
        }
        if (size < head || size > bytes.size() - at)
            return false;
        if (!visit(
                Box{bytes.substr(at + 4, 4), bytes.substr(at + head, static_cast<std::size_t>(size) - head)}))
            return true;
        at += static_cast<std::size_t>(size);
    }
    return at == bytes.size();
}

constexpr std::string_view kAlphaAuxiliary[] = {"urn:mpeg:mpegB:cicp:systems:auxiliary:alpha",
                                                "urn:mpeg:hevc:2015:auxid:1"};

}  // namespace

bool Texture::ReadAvifHeader(std::string_view bytes, int& width, int& height, bool& opaque) {
    // "ftyp" naming the AVIF brand, then "meta" (a full box: four bytes of
    // version and flags) whose "iprp" > "ipco" holds the items' properties:
    // "ispe" (a full box, then width and height) and, for an alpha plane,
    // "auxC" (a full box, then the auxiliary kind's name).
    bool avif = false, sized = false, alpha = false;
    int w = 0, h = 0;
    const auto properties = [&](const Box& box) {
        if (box.type == "ispe" && box.body.size() >= 12 && !sized) {
            w = static_cast<int>(BigEndian32(box.body, 4));
            h = static_cast<int>(BigEndian32(box.body, 8));
            sized = true;
        } else if (box.type == "auxC" && box.body.size() > 4) {
            const std::string_view kind = box.body.substr(4, box.body.find('\0', 4) - 4);
            for (std::string_view a : kAlphaAuxiliary)
                alpha |= kind == a;
        }
        return true;
    };
    bool metaSeen = false;
    ForEachBox(bytes, [&](const Box& box) {
        if (box.type == "ftyp") {
            for (std::size_t at = 0; at + 4 <= box.body.size(); at += at == 0 ? 8 : 4)
                avif |= box.body.substr(at, 4) == "avif";
            return true;
        }
        if (box.type != "meta" || box.body.size() < 4)
            return true;
        metaSeen = true;
        ForEachBox(box.body.substr(4), [&](const Box& child) {
            if (child.type == "iprp")
                ForEachBox(child.body, [&](const Box& group) {
                    if (group.type == "ipco")
                        ForEachBox(group.body, properties);
                    return true;
                });
            return true;
        });
        return false;  // the pictures' data follows; the header ends here
    });
    if (!avif || !metaSeen || !sized || w <= 0 || h <= 0)
        return false;
    width = w;
    height = h;
    opaque = !alpha;
    return true;
}

bool Texture::IsBrowserPicture(const std::filesystem::path& file) {
    return file.extension() == ".webp" || file.extension() == ".avif";
}

std::shared_ptr<Texture> Texture::LoadPNG(const std::filesystem::path& file, bool readable) {
    // A package for the browser ships the atlas as WebP or AVIF instead, which
    // the browser decodes itself (TextureLoader::SetPlatformImages).
    std::error_code missing;
    if (!std::filesystem::exists(file, missing)) {
        for (const char* form : {".webp", ".avif"}) {
            std::filesystem::path picture = file;
            picture.replace_extension(form);
            if (std::filesystem::exists(picture, missing))
                return LoadBrowserPicture(picture, readable);
        }
    }
    int w = 0, h = 0, channels = 0;
    if (!stbi_info(file.string().c_str(), &w, &h, &channels) || w <= 0 || h <= 0) {
        Debug::LogError("Texture: cannot read the image \"{}\"", file.string());
        return nullptr;
    }
    std::shared_ptr<Texture> t(new Texture());
    t->m_name = file.stem().string();
    t->m_file = file;
    // The build's ready-to-draw copy, unless the PNG changed after it was made.
    std::filesystem::path ready = file;
    ready.replace_extension(".tex");
    std::error_code ec;
    int rw = 0, rh = 0;
    if (std::filesystem::exists(ready, ec) &&
        std::filesystem::last_write_time(ready, ec) >= std::filesystem::last_write_time(file, ec) && !ec &&
        TextureFile::ReadSize(ready, rw, rh) && rw == w && rh == h)
        t->m_readyFile = ready;
    t->m_width = w;
    t->m_height = h;
    t->m_readable = readable;
    return t;
}

std::shared_ptr<Texture> Texture::LoadBrowserPicture(const std::filesystem::path& file, bool readable) {
    // The header is all a load reads, as for a PNG: WebP's first 30 bytes,
    // AVIF's boxes up to its pictures' data (a few hundred bytes; the page
    // writes them in place of a picture still to come).
    const bool avif = file.extension() == ".avif";
    std::string head(avif ? 4096 : 30, '\0');
    int w = 0, h = 0;
    bool opaque = false;
    std::ifstream in(file, std::ios::binary);
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
    if (avif ? !ReadAvifHeader(head, w, h, opaque) : !ReadWebPHeader(head, w, h, opaque)) {
        Debug::LogError("Texture: cannot read the image \"{}\"", file.string());
        return nullptr;
    }
    std::shared_ptr<Texture> t(new Texture());
    t->m_name = file.stem().string();
    t->m_file = file;
    t->m_width = w;
    t->m_height = h;
    t->m_readable = readable;
    t->m_opaque = opaque;
    return t;
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::vector<uint8_t> rgba,
                                             std::string name) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        Debug::LogError("Texture: {} bytes are not a {}x{} RGBA image", rgba.size(), width, height);
        return nullptr;
    }
    std::shared_ptr<Texture> t(new Texture());
    t->m_name = std::move(name);
    t->m_width = width;
    t->m_height = height;
    t->m_readable = true;
    t->m_pixels = std::move(rgba);
    t->m_opaque = AllOpaque(t->m_pixels);
    t->m_decoded = true;
    return t;
}

Texture::~Texture() {
    // Its decode and upload, if still on their way, are for nobody now.
    if (m_job)
        m_job->Abandon();
    if (m_handle && GraphicsDevice::active() && m_deviceGeneration == GraphicsDevice::generation())
        GraphicsDevice::DestroyTexture(m_handle);
}

bool Texture::Decode() const {
    // Asked for the pixels themselves (a readable texture): at once, unless a
    // worker already has them on the way.
    // A picture the platform decodes goes through a job too: it may not be
    // ready yet, which is no failure.
    if (m_decoded || m_job || m_decodeFailed || m_file.empty() || IsBrowserPicture(m_file))
        return TakeDecoded(true);
    bool opaque = false;
    if (!TextureDecodeJob::DecodeFiles(m_file, m_readyFile, m_width, m_height, m_pixels, opaque)) {
        Debug::LogError("Texture: cannot decode \"{}\"", m_file.string());
        m_decodeFailed = true;
        return false;
    }
    m_opaque = opaque;
    m_decoded = true;
    return true;
}

bool Texture::AllOpaque(const std::vector<uint8_t>& rgba) {
    for (size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 255)
            return false;
    return !rgba.empty();
}

bool Texture::TakeDecoded(bool wait) const {
    if (m_decoded)
        return true;
    if (m_decodeFailed || m_file.empty())
        return false;
    if (!m_job)
        m_job = TextureLoader::StartDecode(*this);
    // Waited for, it goes first: an upload thread holds off only what nobody waits for.
    if (wait)
        TextureLoader::Hurry(m_job);
    if (!m_job->Finished(wait))
        return false;
    // Decoded before the upload threads came: they make it whole now, and a
    // wait stays at the front of their queue.
    if (TextureLoader::UploadOnThread(m_job)) {
        if (wait)
            TextureLoader::Hurry(m_job);
        if (!m_job->Finished(wait))
            return false;
    }
    const std::shared_ptr<TextureDecodeJob> job = std::move(m_job);
    TextureDecodeJob::Result result = job->TakeResult();
    if (!result.ok) {
        Debug::LogError("Texture: cannot decode \"{}\"", m_file.string());
        m_decodeFailed = true;
        return false;
    }
    m_opaque = result.opaque;
    if (result.handle) {
        // Made whole on the upload thread: the pixels live on the device only.
        if (result.generation != GraphicsDevice::generation() || !GraphicsDevice::active())
            return false;  // under a device that is gone; the next draw decodes again
        if (m_handle && m_deviceGeneration == GraphicsDevice::generation())
            GraphicsDevice::DestroyTexture(m_handle);
        m_handle = result.handle;
        m_deviceGeneration = result.generation;
        m_revision = NextDrawRevision();
        m_uploadedRows = m_height;
        m_dirty = false;
        // Sampling asked for while it was on its way.
        if (job->bilinear != (m_filter == FilterMode::Bilinear) ||
            job->repeat != (m_wrap == TextureWrapMode::Repeat))
            GraphicsDevice::SetTextureSampling(m_handle, m_filter == FilterMode::Bilinear,
                                               m_wrap == TextureWrapMode::Repeat);
        return true;
    }
    m_pixels = std::move(result.pixels);
    m_decoded = true;
    return true;
}

bool Texture::decoding() const {
    return m_job && !m_job->Finished(false);
}

bool Texture::uploaded() const {
    if (m_file.empty() && !m_decoded)
        return true;
    if (m_decodeFailed)
        return true;
    return m_handle && m_deviceGeneration == GraphicsDevice::generation() && !m_dirty;
}

void Texture::Release() {
    if (m_file.empty())
        return;
    // What is on its way is for nobody now; a handle it made is deleted with the job.
    if (m_job) {
        m_job->Abandon();
        m_job.reset();
    }
    if (m_handle && GraphicsDevice::active() && m_deviceGeneration == GraphicsDevice::generation())
        GraphicsDevice::DestroyTexture(m_handle);
    m_handle = 0;
    m_dirty = true;
    m_uploadedRows = 0;
    m_pendingRowsEnd = m_height;
    if (!m_readable) {
        std::vector<uint8_t>().swap(m_pixels);
        m_decoded = false;
    }
    TextureLoader::Forget(*this);
}

bool Texture::resident() const {
    if (m_file.empty())
        return true;
    const bool onDevice = m_handle && m_deviceGeneration == GraphicsDevice::generation();
    return onDevice || m_job || !m_pixels.empty();
}

void Texture::Upload(size_t& budget) const {
    const bool bilinear = m_filter == FilterMode::Bilinear;
    const bool repeat = m_wrap == TextureWrapMode::Repeat;
    const size_t rowBytes = static_cast<size_t>(m_width) * 4;
    const size_t allBytes = rowBytes * m_height;
    const bool current = m_handle && m_deviceGeneration == GraphicsDevice::generation();
    if (!current) {
        // All of it at once when the budget allows; else the storage now and the rows in slices.
        const bool whole = budget >= allBytes;
        m_handle = GraphicsDevice::CreateTexture(m_width, m_height, whole ? m_pixels.data() : nullptr,
                                                 bilinear, repeat);
        m_deviceGeneration = GraphicsDevice::generation();
        m_revision = NextDrawRevision();
        m_uploadedRows = whole ? m_height : 0;
        m_pendingRowsEnd = m_height;
        budget -= whole ? allBytes : 0;
    }
    if (m_uploadedRows < m_pendingRowsEnd) {
        const int left = m_pendingRowsEnd - m_uploadedRows;
        const int rows = std::clamp(static_cast<int>(std::min<size_t>(budget / rowBytes, left)), 1, left);
        GraphicsDevice::UpdateTextureRows(m_handle, m_uploadedRows, m_width, rows,
                                          m_pixels.data() + rowBytes * m_uploadedRows);
        m_uploadedRows += rows;
        budget -= std::min(budget, rowBytes * rows);
    }
    if (m_uploadedRows < m_pendingRowsEnd)
        return;
    m_dirty = false;
    m_uploadedRows = m_pendingRowsEnd = m_height;
    // Atlases are large; unless the game reads them, the GPU copy is enough.
    if (!m_readable && !m_file.empty()) {
        std::vector<uint8_t>().swap(m_pixels);
        m_decoded = false;
    }
}

void Texture::SetFilterMode(FilterMode mode) {
    if (m_filter == mode)
        return;
    m_filter = mode;
    m_revision = NextDrawRevision();
    if (m_handle && m_deviceGeneration == GraphicsDevice::generation())
        GraphicsDevice::SetTextureSampling(m_handle, m_filter == FilterMode::Bilinear,
                                           m_wrap == TextureWrapMode::Repeat);
}

void Texture::SetWrapMode(TextureWrapMode mode) {
    if (m_wrap == mode)
        return;
    m_wrap = mode;
    m_revision = NextDrawRevision();
    if (m_handle && m_deviceGeneration == GraphicsDevice::generation())
        GraphicsDevice::SetTextureSampling(m_handle, m_filter == FilterMode::Bilinear,
                                           m_wrap == TextureWrapMode::Repeat);
}

const std::vector<uint8_t>& Texture::GetPixels() const {
    static const std::vector<uint8_t> kNone;
    if (!m_readable || !Decode())
        return kNone;
    return m_pixels;
}

uint32_t Texture::GetPixel(int x, int y) const {
    const auto& p = GetPixels();
    if (p.empty() || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    const size_t i = (static_cast<size_t>(y) * m_width + x) * 4;
    return (uint32_t(p[i]) << 24) | (uint32_t(p[i + 1]) << 16) | (uint32_t(p[i + 2]) << 8) | p[i + 3];
}

bool Texture::SetPixels(std::vector<uint8_t> rgba) {
    if (rgba.size() != static_cast<size_t>(m_width) * m_height * 4)
        return false;
    m_pixels = std::move(rgba);
    m_opaque = AllOpaque(m_pixels);
    m_decoded = true;
    m_decodeFailed = false;
    m_dirty = true;
    m_uploadedRows = 0;
    m_pendingRowsEnd = m_height;
    m_revision = NextDrawRevision();
    return true;
}

bool Texture::SetPixels(int x, int y, int blockWidth, int blockHeight, const uint8_t* rgba) {
    if (x < 0 || y < 0 || blockWidth <= 0 || blockHeight <= 0 || blockWidth > m_width - x ||
        blockHeight > m_height - y || !rgba || !Decode())
        return false;
    const size_t rowBytes = static_cast<size_t>(blockWidth) * 4;
    bool blockOpaque = true;
    for (int row = 0; row < blockHeight; ++row) {
        const uint8_t* src = rgba + rowBytes * row;
        std::copy_n(src, rowBytes, m_pixels.begin() + (static_cast<size_t>(y + row) * m_width + x) * 4);
        for (size_t i = 3; blockOpaque && i < rowBytes; i += 4)
            blockOpaque = src[i] == 255;
    }
    // Opaque stays known only while every block written keeps it so; a
    // texture that was not opaque is not scanned whole again for one block.
    m_opaque = m_opaque && blockOpaque;
    // The rows to send grow to cover the block; a GPU copy still to be made
    // whole is made whole anyway.
    if (!m_dirty) {
        m_uploadedRows = y;
        m_pendingRowsEnd = y + blockHeight;
    } else {
        m_uploadedRows = std::min(m_uploadedRows, y);
        m_pendingRowsEnd = std::max(m_pendingRowsEnd, y + blockHeight);
    }
    m_dirty = true;
    m_revision = NextDrawRevision();
    return true;
}

uint32_t Texture::NativeHandle() const {
    if (!GraphicsDevice::active())
        return 0;
    if (m_handle && m_deviceGeneration == GraphicsDevice::generation() && !m_dirty)
        return m_handle;
    // Never decoded here: a worker does it, and the draw waits or goes without.
    if (m_job)
        TextureLoader::Hurry(m_job);
    if (!TakeDecoded(TextureLoader::waitAtDraw()))
        return 0;
    if (uploaded())
        return m_handle;
    size_t unlimited = SIZE_MAX;
    Upload(unlimited);
    return m_handle;
}

}  // namespace engine
