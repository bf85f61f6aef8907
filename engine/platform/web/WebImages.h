#pragma once

namespace engine {

// Hands the atlases' WebP pictures, which the page has the browser decode, to
// the texture loader (TextureLoader::SetPlatformImages), and the page's
// packages to the scenes that wait for them (ResourcePacks).
void InstallWebImages();

}  // namespace engine
