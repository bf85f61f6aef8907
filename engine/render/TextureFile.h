#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// "<Name>.tex" beside "<Name>.png": the same pixels kept ready to draw, as
// LZ4-compressed RGBA rows. A 4096 × 4096 atlas unpacks from it in a few tens
// of milliseconds where the PNG takes a few hundred to inflate and unfilter,
// and it is exact, so every picture stays the same. The build writes it for
// each atlas (tools/texpack); a texture without one decodes its PNG.
//
//   "SKYTEX01", width, height, flags (bit 0: every pixel opaque), packed size
//   (little-endian u32, u32, u32, u64), then the packed rows, top row first.
namespace TextureFile {

bool Write(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba,
           std::string& error);

// The size recorded in the file; false when it is not one of ours.
bool ReadSize(const std::filesystem::path& file, int& width, int& height);

// The pixels, checked against the size expected; false, with the reason, when
// the file is missing, damaged or of another size.
bool Read(const std::filesystem::path& file, int width, int height, std::vector<uint8_t>& rgba, bool& opaque,
          std::string& error);

}  // namespace TextureFile

}  // namespace engine
