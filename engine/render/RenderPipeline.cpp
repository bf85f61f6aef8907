#include "engine/render/RenderPipeline.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureLoader.h"

namespace engine {

namespace {
// One pass as built, before (or instead of) drawing it: everything that
// decides its pixels.
struct Pass {
    RenderQueue queue;
    Matrix4x4 viewProjection;
    RectInt viewport;  // framebuffer pixels
    bool overlay = false;
    bool clearColor = false;
    Color background;
    // Per batch, what its texture and material were when drawn.
    std::vector<uint64_t> revisions;

    bool Same(const Pass& o) const {
        return overlay == o.overlay && clearColor == o.clearColor && viewport == o.viewport &&
               (!clearColor || background == o.background) &&
               std::memcmp(viewProjection.m, o.viewProjection.m, sizeof viewProjection.m) == 0 &&
               revisions == o.revisions && queue.SameDrawing(o.queue);
    }
};

// A whole frame's passes and the framebuffer they go to.
struct FrameRecord {
    std::vector<Pass> passes;  // the first `count` are this frame's; the rest keep their memory
    size_t count = 0;
    RectInt screen;
    int fbW = 0, fbH = 0;
    uint32_t generation = 0;
    // Every texture drawn was whole on the device when the frame was built.
    bool texturesSettled = true;

    Pass& Add() {
        if (count == passes.size())
            passes.emplace_back();
        Pass& pass = passes[count++];
        pass.queue.Clear();
        pass.revisions.clear();
        return pass;
    }
    bool Same(const FrameRecord& o) const {
        if (count != o.count || !(screen == o.screen) || fbW != o.fbW || fbH != o.fbH ||
            generation != o.generation || !texturesSettled)
            return false;
        for (size_t i = 0; i < count; ++i)
            if (!passes[i].Same(o.passes[i]))
                return false;
        return true;
    }
};

struct PipelineState {
    std::map<int, RenderPipeline::Submitter> submitters;
    int nextId = 1;
    RenderQueue queue;  // BuildCameraQueue's
    RenderStats stats;
    int fbX = 0, fbY = 0, fbW = 0, fbH = 0;  // 0 size: the framebuffer is the screen
    // The frame being built, and the last one drawn: what the framebuffer holds.
    FrameRecord built, shown;
    // `shown` is what the framebuffer holds (drawn whole, not lost since).
    bool shownValid = false;
    const RenderQueue* lastQueue = &queue;
};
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
    return *P().lastQueue;
}

const RenderQueue& RenderPipeline::BuildCameraQueue(const Camera& camera) {
    PipelineState& p = P();
    p.queue.Clear();
    RenderStats stats;
    const RenderView view = CameraView(camera);
    Collect(view, p.queue, stats);
    RunSubmitters(view, p.queue);
    p.queue.Build();
    p.lastQueue = &p.queue;
    return p.queue;
}

namespace {
// What the batches' textures and materials were as the frame was built, and
// whether every texture it draws is whole on the device.
void NoteRevisions(Pass& pass, bool device, bool& settled) {
    for (const RenderBatch& batch : pass.queue.batches()) {
        const Texture* texture = batch.state.texture;
        pass.revisions.push_back(texture ? texture->revision() : 0);
        pass.revisions.push_back(batch.state.material ? batch.state.material->revision() : 0);
        if (device && texture && !texture->uploaded())
            settled = false;
    }
}

// Collects every pass of the frame into `frame` without drawing anything.
void BuildFrame(PipelineState& p, FrameRecord& frame, RenderStats& stats, bool device) {
    frame.count = 0;
    frame.screen = {p.fbX, p.fbY, Screen::width(), Screen::height()};
    frame.fbW = p.fbW;
    frame.fbH = p.fbH;
    frame.generation = device ? GraphicsDevice::generation() : 0;
    frame.texturesSettled = true;
    for (Camera* camera : Camera::allCameras()) {
        const RenderView view = CameraView(*camera);
        if (view.pixelRect.empty())
            continue;
        Pass& pass = frame.Add();
        pass.overlay = false;
        pass.viewProjection = view.viewProjection;
        pass.viewport = {view.pixelRect.x + p.fbX, view.pixelRect.y + p.fbY, view.pixelRect.width,
                         view.pixelRect.height};
        pass.clearColor = camera->clearFlags() == CameraClearFlags::SolidColor;
        pass.background = camera->backgroundColor();
        Collect(view, pass.queue, stats);
        RunSubmitters(view, pass.queue);
        pass.queue.Build();
        NoteRevisions(pass, device, frame.texturesSettled);
        ++stats.passes;
        stats.quads += static_cast<int>(pass.queue.quadCount());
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
    Pass& pass = frame.Add();
    RunSubmitters(overlay, pass.queue);
    if (pass.queue.commandCount() == 0) {
        --frame.count;
        return;
    }
    pass.overlay = true;
    pass.viewProjection = overlay.viewProjection;
    pass.viewport = frame.screen;
    pass.clearColor = false;
    pass.background = Color::black();
    pass.queue.Build();
    NoteRevisions(pass, device, frame.texturesSettled);
    ++stats.passes;
    stats.quads += static_cast<int>(pass.queue.quadCount());
}

void DrawFrame(const PipelineState& p, const FrameRecord& frame, RenderStats& stats) {
    const RectInt& screen = frame.screen;
    const Vector2 origin{static_cast<float>(screen.x), static_cast<float>(screen.y)};
    // The letterbox margins are black; the screen itself is cleared by its cameras.
    if (p.fbW > 0 && p.fbH > 0 && (p.fbW != screen.width || p.fbH != screen.height))
        GraphicsDevice::Clear({0, 0, p.fbW, p.fbH}, true, Color::black(), true);
    if (Camera::allCameras().empty())
        GraphicsDevice::Clear(screen, true, Color::black(), true);
    for (size_t i = 0; i < frame.count; ++i) {
        const Pass& pass = frame.passes[i];
        // An overlay keeps what the cameras drew; only its masks start afresh.
        GraphicsDevice::Clear(pass.viewport, pass.clearColor, pass.background, true);
        stats.drawCalls += GraphicsDevice::DrawQueue(pass.queue, pass.viewProjection, pass.viewport, origin,
                                                     &stats.texturesNotReady);
    }
}
}  // namespace

void RenderPipeline::Render() {
    PipelineState& p = P();
    RenderStats stats;
    const bool device = GraphicsDevice::active();
    if (device) {
        TextureLoader::BeginDraw();
        // Decoded atlases go up a slice a frame, before anything asks for them whole.
        TextureLoader::UploadSlices();
    }
    BuildFrame(p, p.built, stats, device);
    // A frame that would draw the very pixels the framebuffer holds is not
    // drawn: a still screen costs the rasteriser nothing, and the platform
    // does not present it either.
    if (p.shownValid && p.built.Same(p.shown)) {
        stats.drawCalls = p.stats.drawCalls;
        stats.drawn = false;
        if (device)
            TextureLoader::EndDraw(true);
        p.lastQueue = p.built.count ? &p.built.passes[p.built.count - 1].queue : &p.queue;
        p.stats = stats;
        return;
    }
    if (device) {
        DrawFrame(p, p.built, stats);
        TextureLoader::EndDraw(stats.texturesNotReady == 0);
    } else {
        for (size_t i = 0; i < p.built.count; ++i)
            stats.drawCalls += static_cast<int>(p.built.passes[i].queue.batches().size());
    }
    std::swap(p.built, p.shown);
    // A frame with batches left out is drawn again whole once their textures are there.
    p.shownValid = stats.texturesNotReady == 0;
    p.lastQueue = p.shown.count ? &p.shown.passes[p.shown.count - 1].queue : &p.queue;
    p.stats = stats;
    Log().Note(stats);
}

void RenderPipeline::InvalidateFrame() {
    P().shownValid = false;
}

void RenderPipeline::Reset() {
    PipelineState& p = P();
    p.submitters.clear();
    p.queue.Clear();
    p.stats = {};
    p.built = {};
    p.shown = {};
    p.shownValid = false;
    p.lastQueue = &p.queue;
}

}  // namespace engine
