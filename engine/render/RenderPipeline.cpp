#include "engine/render/RenderPipeline.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <span>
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
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteAtlas.h"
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
    // Per command drawn, what its texture and material were as it was built.
    std::vector<uint64_t> revisions;

    // The same view, viewport and clear: its commands can be compared one by one.
    bool SameFrame(const Pass& o) const {
        return overlay == o.overlay && clearColor == o.clearColor && viewport == o.viewport &&
               (!clearColor || background == o.background) &&
               std::memcmp(viewProjection.m, o.viewProjection.m, sizeof viewProjection.m) == 0;
    }
    bool Same(const Pass& o) const {
        return SameFrame(o) && revisions == o.revisions && queue.SameDrawing(o.queue);
    }
    bool SameCommand(size_t i, const Pass& o, size_t j) const {
        return revisions[2 * i] == o.revisions[2 * j] && revisions[2 * i + 1] == o.revisions[2 * j + 1] &&
               queue.SameCommand(i, o.queue, j);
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
    // The same passes into the same framebuffer, every texture whole.
    bool SameTarget(const FrameRecord& o) const {
        return count == o.count && screen == o.screen && fbW == o.fbW && fbH == o.fbH &&
               generation == o.generation && texturesSettled;
    }
    bool Same(const FrameRecord& o) const {
        if (!SameTarget(o))
            return false;
        for (size_t i = 0; i < count; ++i)
            if (!passes[i].Same(o.passes[i]))
                return false;
        return true;
    }
};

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
    RenderQueue queue;  // BuildCameraQueue's
    RenderStats stats;
    int fbX = 0, fbY = 0, fbW = 0, fbH = 0;  // 0 size: the framebuffer is the screen
    // The frame being built, and the last one drawn: what the framebuffer holds.
    FrameRecord built, shown;
    // `shown` is what the framebuffer holds (drawn whole, not lost since).
    bool shownValid = false;
    // The framebuffer keeps its pixels from one frame to the next: a frame
    // that changes a part of the screen redraws only that part.
    bool partialRedraw = false;
    const RenderQueue* lastQueue = &queue;
    const Scene* lastScene = nullptr;  // the scene of the last frame drawn
    int giveBackIn = 0;                // frames until memory freed by a release goes back
};
constexpr int kGiveBackFrames = 3;
// Built on first use, so a call made during another file's static initialisation still finds it
// constructed.
PipelineState& P() {
    static PipelineState p;
    return p;
}

// For the benchmarks in bench/: with SKYHOP_FRAME_LOG naming a file, every
// frame drawn is noted (the steady clock's seconds, the scene, draw calls,
// quads, textures not ready, pixels redrawn) and written there when the
// process ends. A frame not drawn (equal to the one shown) is not noted.
long long Redrawn(const RenderStats& stats) {
    long long pixels = 0;
    for (const RectInt& r : stats.damageRects)
        pixels += r.area();
    return pixels;
}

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
            std::fprintf(f, "%.6f\t%s\t%d\t%d\t%d\t%lld\n", e.seconds, e.scene.c_str(), e.drawCalls, e.quads,
                         e.notReady, e.redrawn);
        std::fclose(f);
    }
    void Note(const RenderStats& stats) {
        if (m_path.empty())
            return;
        const Scene* scene = SceneManager::GetActiveScene();
        const double now =
            std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        m_entries.push_back({now, scene ? scene->name() : std::string(), stats.drawCalls, stats.quads,
                             stats.texturesNotReady, Redrawn(stats)});
    }

private:
    struct Entry {
        double seconds;
        std::string scene;
        int drawCalls, quads, notReady;
        long long redrawn;  // pixels
    };
    std::string m_path;
    std::vector<Entry> m_entries;
};
// First called at the end of the first Render, which is when the environment variable is read;
// setting it later has no effect.
FrameLog& Log() {
    static FrameLog log;
    return log;
}

// Rounds the edges, not the size, so rectangles that share an edge still share it in pixels. With
// x 10.4 and width 10.2 the edges 10.4 and 20.6 become 10 and 21, giving width 11, and a neighbour
// starting at 20.6 starts at pixel 21.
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
        // The range test comes first because shifting by a negative amount or by more than 31 is
        // undefined for a 32-bit int. Renderers skipped here count neither as drawn nor as culled.
        if (layer < 0 || layer > 31 || !(mask & (1 << layer)))
            continue;
        Rect bounds;
        // A renderer with nothing to draw counts as culled too. The overlap test is strict: with a
        // view ending at x = 10, bounds starting at x = 10 are skipped.
        if (!r->GetWorldBounds(bounds) || !bounds.Overlaps(view.visibleRect)) {
            ++stats.renderersCulled;
            continue;
        }
        ++stats.renderersDrawn;
        r->Submit(view, queue);
    }
}

// Working on the copy also means that a submitter removed during the pass is still called in it if
// its turn had not come, and one added during the pass first runs in the next. Empty functions are
// skipped because calling one throws.
void RunSubmitters(const RenderView& view, RenderQueue& queue) {
    // Copied: a submitter may remove itself (a canvas destroyed mid-frame).
    auto submitters = P().submitters;
    for (auto& [id, fn] : submitters)
        if (fn)
            fn(view, queue);
}
}  // namespace

// Ids keep counting up, even across Reset, so an id held from before a reset does not match a
// submitter added later.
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
    const RenderQueue& q = pass.queue;
    for (size_t i = 0; i < q.drawnCount(); ++i) {
        const DrawState& state = q.drawnState(i);
        pass.revisions.push_back(state.texture ? state.texture->revision() : 0);
        pass.revisions.push_back(state.material ? state.material->revision() : 0);
        if (device && state.texture && !state.texture->uploaded())
            settled = false;
    }
}

// Where a command draws in the framebuffer: its vertices through the pass's
// view, a pixel wider all round for filtering and rounding, cut to its clip
// and the viewport. A stencil clear reaches the whole viewport.
RectInt CommandBounds(const Pass& pass, size_t i, Vector2 origin) {
    const RenderQueue& q = pass.queue;
    const std::span<const SpriteVertex> vertices = q.drawnVertices(i);
    if (q.drawnClearsStencil(i) || vertices.empty())
        return pass.viewport;
    const float* m = pass.viewProjection.m;
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    for (const SpriteVertex& v : vertices) {
        const Vector3 p = v.position;
        const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
        if (!(w > 0.f))
            return pass.viewport;
        const float nx = (m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12]) / w;
        const float ny = (m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13]) / w;
        x0 = std::min(x0, nx), x1 = std::max(x1, nx), y0 = std::min(y0, ny), y1 = std::max(y1, ny);
    }
    const RectInt& vp = pass.viewport;
    // Far outside the screen is only as far as the viewport.
    auto toX = [&](float n) { return vp.x + (std::clamp(n, -2.f, 2.f) * 0.5f + 0.5f) * vp.width; };
    auto toY = [&](float n) { return vp.y + (std::clamp(n, -2.f, 2.f) * 0.5f + 0.5f) * vp.height; };
    const int px0 = static_cast<int>(std::floor(toX(x0))) - 1,
              py0 = static_cast<int>(std::floor(toY(y0))) - 1;
    const int px1 = static_cast<int>(std::ceil(toX(x1))) + 1, py1 = static_cast<int>(std::ceil(toY(y1))) + 1;
    RectInt r{px0, py0, px1 - px0, py1 - py0};
    const RectInt& clip = q.drawnState(i).clip;
    if (!clip.empty())
        r = r.Intersect({clip.x + static_cast<int>(origin.x), clip.y + static_cast<int>(origin.y), clip.width,
                         clip.height});
    return r.Intersect(vp);
}

// The parts of the framebuffer a frame redraws: a few rectangles, so that
// two small changes far apart (a cloud at the top, a character at the
// bottom) cost their own size and not the whole screen between them.
class DamageList {
public:
    static constexpr size_t kMaxRects = 6;

    void Add(RectInt r) {
        if (r.empty())
            return;
        m_rects.push_back(r);
        // Overlapping or near neighbours become one: drawing the frame once
        // more per rectangle costs more than the few pixels between them.
        for (bool merged = true; merged;) {
            merged = false;
            for (size_t i = 0; i < m_rects.size() && !merged; ++i)
                for (size_t j = i + 1; j < m_rects.size() && !merged; ++j) {
                    const RectInt u = m_rects[i].Union(m_rects[j]);
                    if (u.area() * 4 <= (m_rects[i].area() + m_rects[j].area()) * 5) {
                        m_rects[i] = u;
                        m_rects.erase(m_rects.begin() + static_cast<std::ptrdiff_t>(j));
                        merged = true;
                    }
                }
        }
        while (m_rects.size() > kMaxRects)
            MergeCheapestPair();
    }
    const std::vector<RectInt>& rects() const { return m_rects; }
    // The pixels the rectangles cover together, each counted once: never more
    // than area(), and never less after another Add, since merging only grows
    // what is covered.
    long long coveredArea() const {
        int xs[2 * kMaxRects + 2], ys[2 * kMaxRects + 2];
        int n = 0;
        for (const RectInt& r : m_rects) {
            xs[n] = r.x, xs[n + 1] = r.x + r.width;
            ys[n] = r.y, ys[n + 1] = r.y + r.height;
            n += 2;
        }
        std::sort(xs, xs + n);
        std::sort(ys, ys + n);
        long long covered = 0;
        for (int i = 0; i + 1 < n; ++i)
            for (int j = 0; j + 1 < n; ++j) {
                if (xs[i] == xs[i + 1] || ys[j] == ys[j + 1])
                    continue;
                for (const RectInt& r : m_rects)
                    if (r.x <= xs[i] && xs[i + 1] <= r.x + r.width && r.y <= ys[j] &&
                        ys[j + 1] <= r.y + r.height) {
                        covered += static_cast<long long>(xs[i + 1] - xs[i]) * (ys[j + 1] - ys[j]);
                        break;
                    }
            }
        return covered;
    }
    long long area() const {
        long long total = 0;
        for (const RectInt& r : m_rects)
            total += r.area();
        return total;
    }

private:
    void MergeCheapestPair() {
        size_t bi = 0, bj = 1;
        long long best = std::numeric_limits<long long>::max();
        for (size_t i = 0; i < m_rects.size(); ++i)
            for (size_t j = i + 1; j < m_rects.size(); ++j) {
                const long long growth =
                    m_rects[i].Union(m_rects[j]).area() - m_rects[i].area() - m_rects[j].area();
                if (growth < best)
                    best = growth, bi = i, bj = j;
            }
        m_rects[bi] = m_rects[bi].Union(m_rects[bj]);
        m_rects.erase(m_rects.begin() + static_cast<std::ptrdiff_t>(bj));
    }
    std::vector<RectInt> m_rects;
};

// What changed between two builds of one pass, in framebuffer pixels: the
// old and new bounds of every command that differs. Commands are matched in
// drawing order, as a diff of two lists would: where they part, a few
// commands ahead on either side are searched for the other's next one, so
// that a particle born or gone costs its own bounds and not those of
// everything drawn after it.
//
// Returns false as soon as the damage covers more than `limit` pixels: the
// frame is then drawn whole whatever the rest adds, and a frame where
// everything moves (thousands of sprites) need not bound every one.
bool PassDamage(const Pass& now, const Pass& before, Vector2 origin, DamageList& damage, long long limit) {
    if (!now.SameFrame(before)) {
        damage.Add(now.viewport.Union(before.viewport));
        return damage.coveredArea() <= limit;
    }
    // What is covered only grows: a look every few dozen changes, and at
    // every change at a glance through the largest rectangle.
    size_t changes = 0;
    const auto add = [&](RectInt r) {
        damage.Add(r);
        for (const RectInt& d : damage.rects())
            if (d.area() > limit)
                return false;
        return ++changes % 64 != 0 || damage.coveredArea() <= limit;
    };
    constexpr size_t kLookAhead = 8;
    const size_t nNow = now.queue.drawnCount(), nBefore = before.queue.drawnCount();
    size_t i = 0, j = 0;
    while (i < nNow && j < nBefore) {
        if (now.SameCommand(i, before, j)) {
            ++i, ++j;
            continue;
        }
        // Commands new in this frame (now[i..i+k) before the old one), or gone from it.
        size_t skipNow = 0, skipBefore = 0;
        for (size_t k = 1; k <= kLookAhead && !skipNow && !skipBefore; ++k) {
            if (i + k < nNow && now.SameCommand(i + k, before, j))
                skipNow = k;
            else if (j + k < nBefore && now.SameCommand(i, before, j + k))
                skipBefore = k;
        }
        if (!skipNow && !skipBefore)
            skipNow = skipBefore = 1;  // changed in place
        for (size_t k = 0; k < skipNow; ++k)
            if (!add(CommandBounds(now, i + k, origin)))
                return false;
        for (size_t k = 0; k < skipBefore; ++k)
            if (!add(CommandBounds(before, j + k, origin)))
                return false;
        i += skipNow;
        j += skipBefore;
    }
    for (; i < nNow; ++i)
        if (!add(CommandBounds(now, i, origin)))
            return false;
    for (; j < nBefore; ++j)
        if (!add(CommandBounds(before, j, origin)))
            return false;
    return true;
}

// The parts of the framebuffer the frame `now` must redraw over `before`;
// the whole framebuffer when they go to different targets or passes.
std::vector<RectInt> FrameDamage(const FrameRecord& now, const FrameRecord& before, RectInt whole) {
    if (!now.SameTarget(before))
        return {whole};
    const Vector2 origin{static_cast<float>(now.screen.x), static_cast<float>(now.screen.y)};
    // Past about half the screen a part costs as much as the whole, and the
    // bookkeeping of the rest is not worth it.
    const long long half = now.screen.area() / 2;
    DamageList damage;
    for (size_t i = 0; i < now.count; ++i)
        if (!PassDamage(now.passes[i], before.passes[i], origin, damage, half))
            return {whole};
    if (damage.rects().empty() || damage.area() * 2 > now.screen.area())
        return {whole};
    std::vector<RectInt> rects;
    for (const RectInt& r : damage.rects())
        if (!r.Intersect(whole).empty())
            rects.push_back(r.Intersect(whole));
    if (rects.empty())
        rects.push_back(whole);
    return rects;
}

// A framebuffer pixel rectangle wholly inside `area` of the pass's space:
// the pixels it covers entirely, cut to the command's clip and the viewport.
RectInt PixelsInside(const Pass& pass, const Rect& area, const RectInt& clip, Vector2 origin) {
    const float* m = pass.viewProjection.m;
    const RectInt& vp = pass.viewport;
    auto toPixel = [&](float x, float y) {
        const float w = m[3] * x + m[7] * y + m[15];
        const float nx = (m[0] * x + m[4] * y + m[12]) / w, ny = (m[1] * x + m[5] * y + m[13]) / w;
        return Vector2{vp.x + (nx * 0.5f + 0.5f) * vp.width, vp.y + (ny * 0.5f + 0.5f) * vp.height};
    };
    if (m[1] != 0.f || m[4] != 0.f || m[3] != 0.f || m[7] != 0.f || !(m[15] > 0.f))
        return {};  // a turned or perspective view: nothing is promised
    const Vector2 a = toPixel(area.xMin(), area.yMin()), b = toPixel(area.xMax(), area.yMax());
    const int x0 = static_cast<int>(std::ceil(std::min(a.x, b.x))),
              y0 = static_cast<int>(std::ceil(std::min(a.y, b.y)));
    const int x1 = static_cast<int>(std::floor(std::max(a.x, b.x))),
              y1 = static_cast<int>(std::floor(std::max(a.y, b.y)));
    RectInt r{x0, y0, x1 - x0, y1 - y0};
    if (!clip.empty())
        r = r.Intersect({clip.x + static_cast<int>(origin.x), clip.y + static_cast<int>(origin.y), clip.width,
                         clip.height});
    return r.empty() ? RectInt{} : r.Intersect(vp);
}

bool Within(const RectInt& inner, const RectInt& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// Leaves out of every pass the draws that an opaque area drawn after them
// (later in the same pass, or in a later pass) covers entirely: the world
// behind a full-screen gallery, what lies under a dialog's panel. Their
// motion then costs nothing, and the screen that covers them rests. Mask
// writes and erases stay: the stencil they leave is read by later draws.
// A cover whose texture is not on the device yet hides nothing: its own
// batch would be left out of the frame. Returns how many draws were left out.
int LeaveOutHidden(FrameRecord& frame, bool device) {
    struct Cover {
        size_t pass, drawn;
        RectInt pixels;
    };
    std::vector<Cover> covers;
    const Vector2 origin{static_cast<float>(frame.screen.x), static_cast<float>(frame.screen.y)};
    for (size_t p = 0; p < frame.count; ++p) {
        const Pass& pass = frame.passes[p];
        for (const RenderQueue::OpaqueArea& a : pass.queue.opaqueAreas()) {
            const DrawState& state = pass.queue.drawnState(a.drawn);
            if (device && state.texture && !state.texture->uploaded())
                continue;
            const RectInt px = PixelsInside(pass, a.area, state.clip, origin);
            if (!px.empty())
                covers.push_back({p, a.drawn, px});
        }
    }
    int hidden = 0;
    for (size_t p = 0; p < frame.count && !covers.empty(); ++p) {
        Pass& pass = frame.passes[p];
        const RenderQueue& q = pass.queue;
        std::vector<bool> leave(q.drawnCount(), false);
        bool any = false;
        for (size_t i = 0; i < q.drawnCount(); ++i) {
            const StencilState::Mode mode = q.drawnState(i).stencil.mode;
            if (q.drawnClearsStencil(i) || mode == StencilState::Mode::Write ||
                mode == StencilState::Mode::Erase)
                continue;
            const RectInt bounds = CommandBounds(pass, i, origin);
            for (const Cover& c : covers)
                if ((c.pass > p || (c.pass == p && c.drawn > i)) && Within(bounds, c.pixels)) {
                    leave[i] = any = true;
                    ++hidden;
                    break;
                }
        }
        if (any)
            pass.queue.LeaveOut(leave);
    }
    return hidden;
}

// Where a vertex lands in the pass's viewport, in pixels.
Vector2 PixelOf(const Pass& pass, const Vector3& p) {
    const float* m = pass.viewProjection.m;
    const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    const float nx = (m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12]) / w;
    const float ny = (m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13]) / w;
    return {nx * 0.5f * static_cast<float>(pass.viewport.width),
            ny * 0.5f * static_cast<float>(pass.viewport.height)};
}

// A draw that moved less than half a pixel since the frame on screen was
// drawn (a backdrop zooming slowly, a figure breathing) keeps the place it
// was drawn at: its pixels would hardly differ, and redrawing the screen for
// them is the whole cost of a slow zoom. It lags its true place by less than
// half a pixel, and takes it up as soon as it has moved further.
void HoldSubpixelMotion(FrameRecord& now, const FrameRecord& shown) {
    constexpr float kHalfPixel = 0.5f;
    if (!now.SameTarget(shown))
        return;
    for (size_t p = 0; p < now.count; ++p) {
        Pass& pass = now.passes[p];
        const Pass& before = shown.passes[p];
        RenderQueue& q = pass.queue;
        if (!pass.SameFrame(before) || q.drawnCount() != before.queue.drawnCount())
            continue;
        for (size_t i = 0; i < q.drawnCount(); ++i) {
            if (pass.SameCommand(i, before, i) || pass.revisions[2 * i] != before.revisions[2 * i] ||
                pass.revisions[2 * i + 1] != before.revisions[2 * i + 1] ||
                !q.SameButPlaces(i, before.queue, i))
                continue;
            const std::span<const SpriteVertex> a = q.drawnVertices(i), b = before.queue.drawnVertices(i);
            bool near = true;
            for (size_t k = 0; k < a.size() && near; ++k) {
                const Vector2 pa = PixelOf(pass, a[k].position), pb = PixelOf(pass, b[k].position);
                near = std::abs(pa.x - pb.x) < kHalfPixel && std::abs(pa.y - pb.y) < kHalfPixel;
            }
            if (near)
                q.TakePlaces(i, before.queue, i);
        }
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
        ++stats.passes;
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
    } else {
        pass.overlay = true;
        pass.viewProjection = overlay.viewProjection;
        pass.viewport = frame.screen;
        pass.clearColor = false;
        pass.background = Color::black();
        pass.queue.Build();
        ++stats.passes;
    }

    // What is hidden goes before the frame is compared with the one shown,
    // so that a change nobody can see neither draws nor damages.
    stats.drawsHidden = LeaveOutHidden(frame, device);
    for (size_t i = 0; i < frame.count; ++i) {
        NoteRevisions(frame.passes[i], device, frame.texturesSettled);
        stats.quads += static_cast<int>(frame.passes[i].queue.quadCount());
    }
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
        // What no scene holds goes before the frame is built: after a scene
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
        // Decoded atlases go up a slice a frame, before anything asks for them whole.
        TextureLoader::UploadSlices();
    }
    BuildFrame(p, p.built, stats, device);
    if (p.shownValid)
        HoldSubpixelMotion(p.built, p.shown);
    // A frame that would draw the very pixels the framebuffer holds is not
    // drawn: a still screen costs the rasteriser nothing, and the platform
    // does not present it either.
    if (p.shownValid && p.built.Same(p.shown)) {
        stats.drawCalls = p.stats.drawCalls;
        stats.drawn = false;
        // Not drawing, the game thread leaves the upload threads be (and the
        // screen still shows a whole frame).
        p.lastQueue = p.built.count ? &p.built.passes[p.built.count - 1].queue : &p.queue;
        p.stats = stats;
        return;
    }
    const RectInt whole = p.fbW > 0 && p.fbH > 0 ? RectInt{0, 0, p.fbW, p.fbH} : p.built.screen;
    stats.damageRects =
        p.shownValid && p.partialRedraw ? FrameDamage(p.built, p.shown, whole) : std::vector<RectInt>{whole};
    for (const RectInt& r : stats.damageRects)
        stats.damage = stats.damage.Union(r);
    if (device) {
        TextureLoader::BeginDraw();
        if (stats.damage == whole) {
            DrawFrame(p, p.built, stats);
        } else {
            // The frame once per part, each cut to its part.
            for (const RectInt& r : stats.damageRects) {
                GraphicsDevice::SetDamage(r);
                DrawFrame(p, p.built, stats);
            }
            GraphicsDevice::SetDamage({});
        }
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

void RenderPipeline::SetPartialRedraw(bool keepsPixels) {
    P().partialRedraw = keepsPixels;
}

void RenderPipeline::Reset() {
    PipelineState& p = P();
    p.submitters.clear();
    p.queue.Clear();
    p.stats = {};
    p.built = {};
    p.shown = {};
    p.shownValid = false;
    p.partialRedraw = false;
    p.lastQueue = &p.queue;
}

}  // namespace engine
