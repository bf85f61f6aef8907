#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/DrawRevision.h"

namespace engine {

class TextureDecodeJob;

enum class FilterMode : uint8_t { Point, Bilinear };
enum class TextureWrapMode : uint8_t { Clamp, Repeat };

// An RGBA image for drawing. Loading reads only the PNG's size; the pixels
// are decoded on a worker thread when the texture is preloaded or first
// drawn (TextureLoader), or at once when its pixels are asked for, so a run
// without rendering never pays for them. The GPU copy is made in slices on
// the frames after the decode, or whole at a draw that needs it (again after
// the device restarts). The CPU copy is dropped after upload unless
// `readable` was asked for (the gallery copies picture pixels).
class Texture {
public:
    // Null (one log line) when the file is missing or not a PNG. Where the
    // PNG is missing and a ".webp" or ".avif" of the same name lies beside it
    // (the browser's package), that is loaded instead.
    static std::shared_ptr<Texture> LoadPNG(const std::filesystem::path& file, bool readable = false);
    // A WebP or AVIF picture, which only a platform that decodes them itself
    // can draw (TextureLoader::SetPlatformImages); its header gives the size.
    static std::shared_ptr<Texture> LoadBrowserPicture(const std::filesystem::path& file,
                                                       bool readable = false);
    // Whether a file is a picture only such a platform decodes, by its name.
    static bool IsBrowserPicture(const std::filesystem::path& file);
    // The size of a WebP file from its first bytes (30 are enough), and
    // whether it has no transparency; false when they are not a WebP picture.
    static bool ReadWebPHeader(std::string_view bytes, int& width, int& height, bool& opaque);
    // The same for an AVIF file, from its first boxes up to the end of its
    // "meta" box (the picture's properties: its size, and whether an alpha
    // plane comes with it); false when they are not an AVIF picture or stop
    // short of its size.
    static bool ReadAvifHeader(std::string_view bytes, int& width, int& height, bool& opaque);
    // True when the bytes are a PNG whose every chunk lies inside them, up to
    // the end chunk; only such a file is handed to the decoder.
    static bool IsWholePng(std::string_view bytes);
    // From 8-bit RGBA rows, top row first. Always readable.
    static std::shared_ptr<Texture> FromPixels(int width, int height, std::vector<uint8_t> rgba,
                                               std::string name = "Texture");

    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    const std::string& name() const { return m_name; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    bool isReadable() const { return m_readable; }

    FilterMode filterMode() const { return m_filter; }
    void SetFilterMode(FilterMode mode);
    TextureWrapMode wrapMode() const { return m_wrap; }
    void SetWrapMode(TextureWrapMode mode);

    // RGBA rows, top row first; empty when the texture is not readable or the
    // file could not be decoded.
    const std::vector<uint8_t>& GetPixels() const;
    // The RGBA of one pixel, x from the left, y from the top; 0 outside.
    uint32_t GetPixel(int x, int y) const;
    // Replaces the pixels (same size); the GPU copy is refreshed on the next draw.
    bool SetPixels(std::vector<uint8_t> rgba);
    // Replaces a block of `blockWidth` × `blockHeight` pixels whose top-left
    // corner is x from the left, y from the top, from RGBA rows top row first;
    // the next draw sends only the rows it covers. False, with nothing changed,
    // when the block does not lie inside the texture.
    bool SetPixels(int x, int y, int blockWidth, int blockHeight, const uint8_t* rgba);

    // The device's handle, uploading first when needed; 0 without a device,
    // and 0 while the pixels are still being decoded and draws do not wait.
    uint32_t NativeHandle() const;
    // Every pixel fully opaque (known once the pixels have been seen): drawn
    // with an opaque colour, the texture needs no blending.
    bool opaque() const { return m_opaque; }
    // True when every RGBA pixel's alpha is 255.
    static bool AllOpaque(const std::vector<uint8_t>& rgba);
    // True while a worker is still decoding the pixels for a draw.
    bool decoding() const;
    // On the current device whole, or never to be (no file, a failed decode).
    bool uploaded() const;
    // Changes whenever what a draw of it shows may change (its pixels, its
    // sampling, its device copy) and differs between any two textures.
    uint64_t revision() const { return m_revision; }
    // Lets go of the device's copy and of the decoded pixels; the next draw or
    // preload reads the file again, as at the first. A texture made from
    // pixels, or a readable one, keeps its pixels: nothing could give them back.
    void Release();
    // Holds pixels or a device copy, or has a decode on its way.
    bool resident() const;

private:
    friend class TextureLoader;
    Texture() = default;
    bool Decode() const;
    // The worker's pixels, once they are there (with `wait`, once it is done).
    bool TakeDecoded(bool wait) const;
    // Uploads rows of the decoded pixels, taking their bytes from `budget`.
    void Upload(size_t& budget) const;

    std::string m_name;
    std::filesystem::path m_file;
    std::filesystem::path m_readyFile;  // the ".tex" beside the PNG, when it is up to date
    int m_width = 0;
    int m_height = 0;
    bool m_readable = false;
    FilterMode m_filter = FilterMode::Bilinear;
    TextureWrapMode m_wrap = TextureWrapMode::Clamp;
    mutable std::vector<uint8_t> m_pixels;
    mutable bool m_decoded = false;
    mutable bool m_decodeFailed = false;
    mutable uint32_t m_handle = 0;
    mutable uint32_t m_deviceGeneration = 0;
    mutable bool m_dirty = true;
    // Rows [m_uploadedRows, m_pendingRowsEnd) still to be sent to the GPU.
    mutable int m_uploadedRows = 0;
    mutable int m_pendingRowsEnd = 0;
    mutable bool m_opaque = false;  // of the current handle's storage
    mutable std::shared_ptr<TextureDecodeJob> m_job;
    mutable uint64_t m_revision = NextDrawRevision();
};

}  // namespace engine
