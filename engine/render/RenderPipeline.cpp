#include "engine/render/RenderPipeline.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/TextureLoader.h"

namespace engine {

namespace {

// An atlas let go frees tens of megabytes (its decode's pixels, the
// rasteriser's copy), mostly in blocks the C library keeps in its heaps once
// the first big block was freed: handed back here, or a process that visited
// the gallery would stay as large as it was there.
void GiveMemoryBack() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

struct PipelineState {
    std::map<int, RenderPipeline::Submitter> submitters;
    int nextId = 1;
    RenderQueue queue;
    RenderStats stats;
    int fbX = 0, fbY = 0, fbW = 0, fbH = 0;  // 0 size: the framebuffer is the screen
    const Scene* lastScene = nullptr;        // the scene of the last frame drawn
    int giveBackIn = 0;                      // frames until memory freed by a release goes back
};
constexpr int kGiveBackFrames = 3;
PipelineState& P() {
    static PipelineState p;
    return p;
}

// For the benchmarks in bench/: with SKYHOP_FRAME_LOG naming a file, every
// frame drawn is noted (the steady clock's seconds, the scene, draw calls,
// quads, textures not ready) and written there when the process ends.
class FrameLog {
public:
    FrameLog() {
        const char* path = std::getenv("SKYHOP_FRAME_LOG");
        if (path && *path)
            m_path = path;
    }
    ~FrameLog() {
        if (m_path.empty())
            return;
        std::FILE* f = std::fopen(m_path.c_str(), "w");
        if (!f)
            return;
        for (const Entry& e : m_entries)
            std::fprintf(f, "%.6f\t%s\t%d\t%d\t%d\n", e.seconds, e.scene.c_str(), e.drawCalls, e.quads,
                         e.notReady);
        std::fclose(f);
    }
    void Note(const RenderStats& stats) {
        if (m_path.empty())
            return;
        const Scene* scene = SceneManager::GetActiveScene();
        const double now =
            std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        m_entries.push_back({now, scene ? scene->name() : std::string(), stats.drawCalls, stats.quads,
                             stats.texturesNotReady});
    }

private:
    struct Entry {
        double seconds;
        std::string scene;
        int drawCalls, quads, notReady;
    };
    std::string m_path;
    std::vector<Entry> m_entries;
};
FrameLog& Log() {
    static FrameLog log;
    return log;
}

RectInt ToPixels(const Rect& r) {
    const int x0 = static_cast<int>(std::lround(r.xMin())), y0 = static_cast<int>(std::lround(r.yMin()));
    const int x1 = static_cast<int>(std::lround(r.xMax())), y1 = static_cast<int>(std::lround(r.yMax()));
    return {x0, y0, x1 - x0, y1 - y0};
}

RenderView CameraView(const Camera& camera) {
    RenderView v;
    v.camera = &camera;
    v.viewProjection = camera.viewProjectionMatrix();
    v.pixelRect = ToPixels(camera.pixelRect());
    v.visibleRect = camera.ViewWorldRect();
    v.screenWidth = Screen::width();
    v.screenHeight = Screen::height();
    return v;
}

void Collect(const RenderView& view, RenderQueue& queue, RenderStats& stats) {
    const Camera& camera = *view.camera;
    const int mask = camera.cullingMask();
    for (Renderer* r : Renderer::all()) {
        const int layer = r->gameObject()->layer();
        if (layer < 0 || layer > 31 || !(mask & (1 << layer)))
            continue;
        Rect bounds;
        if (!r->GetWorldBounds(bounds) || !bounds.Overlaps(view.visibleRect)) {
            ++stats.renderersCulled;
            continue;
        }
        ++stats.renderersDrawn;
        r->Submit(view, queue);
    }
}

void RunSubmitters(const RenderView& view, RenderQueue& queue) {
    // Copied: a submitter may remove itself (a canvas destroyed mid-frame).
    auto submitters = P().submitters;
    for (auto& [id, fn] : submitters)
        if (fn)
            fn(view, queue);
}
}  // namespace

int RenderPipeline::AddSubmitter(Submitter submitter) {
    const int id = P().nextId++;
    P().submitters.emplace(id, std::move(submitter));
    return id;
}

void RenderPipeline::RemoveSubmitter(int id) {
    P().submitters.erase(id);
}

int RenderPipeline::Install() {
    return Engine::AddRenderSystem([] { Render(); });
}

void RenderPipeline::SetFramebufferLayout(int x, int y, int framebufferWidth, int framebufferHeight) {
    P().fbX = x;
    P().fbY = y;
    P().fbW = framebufferWidth;
    P().fbH = framebufferHeight;
}

RectInt RenderPipeline::screenRectInFramebuffer() {
    return {P().fbX, P().fbY, Screen::width(), Screen::height()};
}

const RenderStats& RenderPipeline::lastFrameStats() {
    return P().stats;
}
const RenderQueue& RenderPipeline::lastQueue() {
    return P().queue;
}

const RenderQueue& RenderPipeline::BuildCameraQueue(const Camera& camera) {
    PipelineState& p = P();
    p.queue.Clear();
    RenderStats stats;
    const RenderView view = CameraView(camera);
    Collect(view, p.queue, stats);
    RunSubmitters(view, p.queue);
    p.queue.Build();
    return p.queue;
}

void RenderPipeline::Render() {
    PipelineState& p = P();
    RenderStats stats;
    const bool device = GraphicsDevice::active();
    const Vector2 origin{static_cast<float>(p.fbX), static_cast<float>(p.fbY)};
    const RectInt screen{p.fbX, p.fbY, Screen::width(), Screen::height()};
    if (device) {
        // What no scene holds goes before the frame is drawn: after a scene
        // change every atlas the new scene did not take up, else those whose
        // last hold went (a screen closed). A scene is made before the one it
        // replaces goes, so the two never share an address.
        const Scene* scene = SceneManager::GetActiveScene();
        // The rasteriser frees a texture once the frames that drew it are
        // done: the memory goes back a few frames after the release.
        if (SpriteAtlas::ReleaseUnheld(scene != p.lastScene) > 0)
            p.giveBackIn = kGiveBackFrames;
        else if (p.giveBackIn > 0 && --p.giveBackIn == 0)
            GiveMemoryBack();
        p.lastScene = scene;
        TextureLoader::BeginDraw();
        // Decoded atlases go up a slice a frame, before anything asks for them whole.
        TextureLoader::UploadSlices();
        // The letterbox margins are black; the screen itself is cleared by its cameras.
        if (p.fbW > 0 && p.fbH > 0 && (p.fbW != screen.width || p.fbH != screen.height))
            GraphicsDevice::Clear({0, 0, p.fbW, p.fbH}, true, Color::black(), true);
    }
    const auto cameras = Camera::allCameras();
    if (device && cameras.empty())
        GraphicsDevice::Clear(screen, true, Color::black(), true);
    for (Camera* camera : cameras) {
        const RenderView view = CameraView(*camera);
        if (view.pixelRect.empty())
            continue;
        const RectInt viewport{view.pixelRect.x + p.fbX, view.pixelRect.y + p.fbY, view.pixelRect.width,
                               view.pixelRect.height};
        if (device)
            GraphicsDevice::Clear(viewport, camera->clearFlags() == CameraClearFlags::SolidColor,
                                  camera->backgroundColor(), true);
        p.queue.Clear();
        Collect(view, p.queue, stats);
        RunSubmitters(view, p.queue);
        p.queue.Build();
        ++stats.passes;
        stats.quads += static_cast<int>(p.queue.quadCount());
        stats.drawCalls += device ? GraphicsDevice::DrawQueue(p.queue, view.viewProjection, viewport, origin,
                                                              &stats.texturesNotReady)
                                  : static_cast<int>(p.queue.batches().size());
    }

    // The overlay: screen pixels, origin bottom-left, over every camera.
    RenderView overlay;
    overlay.viewProjection = Matrix4x4::Ortho(0.f, static_cast<float>(Screen::width()), 0.f,
                                              static_cast<float>(Screen::height()), -1.f, 1.f);
    overlay.pixelRect = {0, 0, Screen::width(), Screen::height()};
    overlay.visibleRect = {0.f, 0.f, static_cast<float>(Screen::width()),
                           static_cast<float>(Screen::height())};
    overlay.screenWidth = Screen::width();
    overlay.screenHeight = Screen::height();
    p.queue.Clear();
    RunSubmitters(overlay, p.queue);
    if (p.queue.commandCount() > 0) {
        p.queue.Build();
        ++stats.passes;
        stats.quads += static_cast<int>(p.queue.quadCount());
        if (device)
            GraphicsDevice::Clear(screen, false, Color::black(), true);
        stats.drawCalls += device ? GraphicsDevice::DrawQueue(p.queue, overlay.viewProjection, screen, origin,
                                                              &stats.texturesNotReady)
                                  : static_cast<int>(p.queue.batches().size());
    }
    if (device)
        TextureLoader::EndDraw(stats.texturesNotReady == 0);
    p.stats = stats;
    Log().Note(stats);
}

void RenderPipeline::Reset() {
    PipelineState& p = P();
    p.submitters.clear();
    p.queue.Clear();
    p.stats = {};
}

}  // namespace engine
