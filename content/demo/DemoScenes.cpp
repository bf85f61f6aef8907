/*
 * Gathers the registration of the separate demo scenes into one call; registering a scene does not
 * build it.
 */
#include "content/demo/DemoScenes.h"

#include "content/demo/PeerBench.h"
#include "content/demo/RenderDemo.h"

namespace content::demo {

void RegisterAll() {
    RegisterRenderDemo();
    RegisterPeerBench();
    effects::RegisterEffectsDemo();
    RegisterToolkitDemo();
    play::RegisterDisplayDemo();
    gallery::RegisterGalleryDemo();
}

}  // namespace content::demo
