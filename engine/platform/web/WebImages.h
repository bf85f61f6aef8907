#pragma once

namespace engine {

// Hands the atlases' WebP pictures, which the page has the browser decode, to
// the texture loader (TextureLoader::SetPlatformImages).
void InstallWebImages();

}  // namespace engine
