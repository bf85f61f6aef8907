#include "engine/render/Texture.h"

#include <stb/stb_image.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Debug.h"
#include "engine/core/FileUtil.h"
#include "engine/render/GraphicsDevice.h"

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

std::shared_ptr<Texture> Texture::LoadPNG(const std::filesystem::path& file, bool readable) {
    int w = 0, h = 0, channels = 0;
    if (!stbi_info(file.string().c_str(), &w, &h, &channels) || w <= 0 || h <= 0) {
        Debug::LogError("Texture: cannot read the image \"{}\"", file.string());
        return nullptr;
    }
    std::shared_ptr<Texture> t(new Texture());
    t->m_name = file.stem().string();
    t->m_file = file;
    t->m_width = w;
    t->m_height = h;
    t->m_readable = readable;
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
    t->m_decoded = true;
    return t;
}

Texture::~Texture() {
    if (m_handle && GraphicsDevice::active() && m_deviceGeneration == GraphicsDevice::generation())
        GraphicsDevice::DestroyTexture(m_handle);
}

bool Texture::Decode() const {
    if (m_decoded)
        return true;
    if (m_decodeFailed || m_file.empty())
        return false;
    int w = 0, h = 0, channels = 0;
    const std::optional<std::string> bytes = FileUtil::ReadFile(m_file);
    stbi_uc* data = nullptr;
    if (bytes && IsWholePng(*bytes) && bytes->size() <= static_cast<std::size_t>(INT32_MAX))
        data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()),
                                     static_cast<int>(bytes->size()), &w, &h, &channels, 4);
    if (!data || w != m_width || h != m_height) {
        if (data)
            stbi_image_free(data);
        Debug::LogError("Texture: cannot decode \"{}\"", m_file.string());
        m_decodeFailed = true;
        return false;
    }
    m_pixels.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    m_decoded = true;
    return true;
}

void Texture::SetFilterMode(FilterMode mode) {
    if (m_filter == mode)
        return;
    m_filter = mode;
    if (m_handle && m_deviceGeneration == GraphicsDevice::generation())
        GraphicsDevice::SetTextureSampling(m_handle, m_filter == FilterMode::Bilinear,
                                           m_wrap == TextureWrapMode::Repeat);
}

void Texture::SetWrapMode(TextureWrapMode mode) {
    if (m_wrap == mode)
        return;
    m_wrap = mode;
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
    m_decoded = true;
    m_decodeFailed = false;
    m_dirty = true;
    return true;
}

uint32_t Texture::NativeHandle() const {
    if (!GraphicsDevice::active())
        return 0;
    if (m_handle && m_deviceGeneration == GraphicsDevice::generation() && !m_dirty)
        return m_handle;
    if (!Decode())
        return 0;
    const bool bilinear = m_filter == FilterMode::Bilinear;
    const bool repeat = m_wrap == TextureWrapMode::Repeat;
    if (m_handle && m_deviceGeneration == GraphicsDevice::generation()) {
        GraphicsDevice::UpdateTexture(m_handle, m_width, m_height, m_pixels.data());
    } else {
        m_handle = GraphicsDevice::CreateTexture(m_width, m_height, m_pixels.data(), bilinear, repeat);
        m_deviceGeneration = GraphicsDevice::generation();
    }
    m_dirty = false;
    // Atlases are large; unless the game reads them, the GPU copy is enough.
    if (!m_readable && !m_file.empty()) {
        std::vector<uint8_t>().swap(m_pixels);
        m_decoded = false;
    }
    return m_handle;
}

}  // namespace engine
