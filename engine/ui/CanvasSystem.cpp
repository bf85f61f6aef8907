/*
 * Turns the canvas hierarchies into queued draws and finds the element under a screen point,
 * walking the same object trees for both jobs. Submit walks each canvas that belongs to the view's
 * camera from parent to child, gathers its graphics as held-back draws and flushes them in an
 * order that lets them batch. A mask's stencil write or erase forces a flush in between, because
 * draws must not move across it. Raycast walks the trees the opposite way, last child first, so
 * its first hit is what was drawn last. The first canvas registered hooks Submit into the render
 * pipeline, and the last one to leave unhooks it.
 */
#include "engine/ui/CanvasSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderQueue.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiKinds.h"

namespace engine {

namespace {

struct SystemState {
    std::vector<Canvas*> canvases;
    // -1 means no submitter is installed; Register and Unregister keep it at zero or above just
    // while canvases are listed.
    int submitterId = -1;
};

SystemState& S() {
    // Never destroyed: canvases torn down at exit still unregister.
    static SystemState* s = new SystemState();
    return *s;
}

// The components of one object that change how its subtree draws or is hit.
struct NodeParts {
    Canvas* nestedCanvas = nullptr;
    CanvasGroup* group = nullptr;
    Mask* mask = nullptr;
    RectMask2D* rectMask = nullptr;
    RectTransform* rect = nullptr;
    // At most four graphics per object take part; Classify drops further ones, so they neither
    // draw nor catch touches.
    Graphic* graphics[4] = {};
    int graphicCount = 0;
};

// Sorts an object's components by their kind bits, which must match the real type because the
// casts are unchecked. Groups, masks and rect masks are recorded only when enabled, and the last
// enabled one wins. Graphics and canvases are recorded even when disabled, so callers must test
// enabled() themselves.
void Classify(GameObject* go, NodeParts& parts) {
    for (const auto& c : go->components()) {
        Component* comp = c.get();
        const uint8_t kind = UiKinds::Of(comp);
        if (!kind)
            continue;
        if (kind & UiKinds::kGraphic) {
            if (parts.graphicCount < 4)
                parts.graphics[parts.graphicCount++] = static_cast<Graphic*>(comp);
        } else if (kind & UiKinds::kRectTransform) {
            parts.rect = static_cast<RectTransform*>(comp);
        } else if (kind & UiKinds::kCanvasGroup) {
            if (auto* cg = static_cast<CanvasGroup*>(comp); cg->enabled())
                parts.group = cg;
        } else if (kind & UiKinds::kMask) {
            if (auto* m = static_cast<Mask*>(comp); m->enabled())
                parts.mask = m;
        } else if (kind & UiKinds::kRectMask) {
            if (auto* rm = static_cast<RectMask2D*>(comp); rm->enabled())
                parts.rectMask = rm;
        } else if (kind & UiKinds::kCanvas) {
            parts.nestedCanvas = static_cast<Canvas*>(comp);
        }
    }
}

// Rectangles that do not meet give a zero size, never a negative one: x 0 to 10 against x 20 to 25
// gives x0 = 20, x1 = 10 and width 0. DrawTree relies on this to drop a subtree that is clipped
// away.
RectInt Intersect(const RectInt& a, const RectInt& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The screen pixels an element's rectangle covers.
RectInt ScreenRectOf(const Canvas& canvas, const RectTransform& rt) {
    Vector3 corners[4];
    rt.GetWorldCorners(corners);
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Vector3& c : corners) {
        const Vector2 s = canvas.WorldToScreenPoint(c);
        x0 = std::min(x0, s.x);
        y0 = std::min(y0, s.y);
        x1 = std::max(x1, s.x);
        y1 = std::max(y1, s.y);
    }
    // Each edge is rounded to the nearest pixel, rather than the size, so rectangles sharing an
    // edge still meet without a gap. Edges at 10.4 and 20.6 become 10 and 21, a width of 11.
    const int ix0 = static_cast<int>(std::floor(x0 + 0.5f)), iy0 = static_cast<int>(std::floor(y0 + 0.5f));
    const int ix1 = static_cast<int>(std::floor(x1 + 0.5f)), iy1 = static_cast<int>(std::floor(y1 + 0.5f));
    return {ix0, iy0, std::max(0, ix1 - ix0), std::max(0, iy1 - iy0)};
}

// One element's draw, held back until its segment of the canvas is complete.
struct PendingDraw {
    DrawState state;
    Rect bounds;
    Rect opaque;  // empty: the draw hides nothing under it
    // Offsets into the context's shared vertex and index arrays, not pointers, because those
    // arrays may move as they grow. An indexCount of 0 marks a plain quad, which needs no stored
    // indices.
    uint32_t firstVertex, vertexCount, firstIndex, indexCount;
    // Both depth and stateId are worked out in Flush and mean nothing before it.
    int depth = 0;
    int stateId = 0;
};

struct DrawContext {
    const RenderView* view = nullptr;
    RenderQueue* queue = nullptr;
    const Canvas* canvas = nullptr;
    SortKey key;
    float pixelsPerUnit = 1.f;
    // True when the view has no camera. Vertex positions can then be compared directly with a clip
    // given in screen pixels.
    bool overlay = true;
    // Reset for each canvas, so the stencil is cleared at a canvas's first mask and a canvas
    // without masks queues no clear.
    bool stencilCleared = false;
    std::vector<SpriteVertex> scratch;
    // The canvas's draws since the last stencil operation.
    std::vector<PendingDraw> pending;
    std::vector<SpriteVertex> vertices;
    std::vector<uint16_t> indices;
    // From here down are Flush's working buffers, kept in the context so their memory is reused
    // from one flush to the next.
    std::vector<DrawState> states;
    std::vector<uint32_t> order;
    std::vector<std::vector<uint32_t>> cells;
    std::vector<uint32_t> seen;
};

bool SameState(const DrawState& a, const DrawState& b) {
    return a == b;
}

// Draws the held-back elements in an order that keeps every overlap as the
// hierarchy has it but lets elements that do not overlap share a draw call:
// an element's depth is one more than any earlier element it overlaps with
// another texture or state (the same as one it overlaps with the same), and
// elements go by depth, then state, then hierarchy. Icons and their
// captions side by side then make two batches instead of one per element.
void Flush(DrawContext& ctx) {
    auto& items = ctx.pending;
    if (items.empty())
        return;

    // A coarse grid over the visible area finds the earlier elements an element may overlap.
    constexpr int kGrid = 16;
    // An empty visible rectangle falls back to a unit square, which avoids dividing by a zero cell
    // size. The grid only narrows the search, since the exact bounds test follows, so a poor fit
    // costs time and not correctness.
    const Rect area = ctx.view->visibleRect.width > 0.f ? ctx.view->visibleRect : Rect{0.f, 0.f, 1.f, 1.f};
    const float cw = area.width / kGrid, ch = area.height / kGrid;
    ctx.cells.resize(kGrid * kGrid);
    for (auto& c : ctx.cells)
        c.clear();
    // Holds, for each earlier element, the last element that looked at it. UINT32_MAX matches no
    // index, so nothing starts out as seen.
    ctx.seen.assign(items.size(), UINT32_MAX);
    auto cellRange = [&](const Rect& b, int& x0, int& y0, int& x1, int& y1) {
        // With an area from 0 to 1600 a cell is 100 wide, so bounds from 250 to 420 cover columns
        // 2 to 4. Bounds beyond the area are clamped into the edge cells, so two overlapping
        // elements share a cell even there.
        x0 = std::clamp(static_cast<int>((b.x - area.x) / cw), 0, kGrid - 1);
        x1 = std::clamp(static_cast<int>((b.xMax() - area.x) / cw), 0, kGrid - 1);
        y0 = std::clamp(static_cast<int>((b.y - area.y) / ch), 0, kGrid - 1);
        y1 = std::clamp(static_cast<int>((b.yMax() - area.y) / ch), 0, kGrid - 1);
    };
    ctx.states.clear();
    for (uint32_t i = 0; i < items.size(); ++i) {
        PendingDraw& it = items[i];
        auto found = std::find_if(ctx.states.begin(), ctx.states.end(),
                                  [&](const DrawState& s) { return SameState(s, it.state); });
        // Must be taken before the push_back, which may invalidate the iterator. For a new state
        // the distance equals the old size, which is the index the state is about to get.
        it.stateId = static_cast<int>(found - ctx.states.begin());
        if (found == ctx.states.end())
            ctx.states.push_back(it.state);
        int x0, y0, x1, y1;
        cellRange(it.bounds, x0, y0, x1, y1);
        int depth = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                for (uint32_t j : ctx.cells[y * kGrid + x]) {
                    // Two elements may share several cells; the pair needs comparing just once.
                    if (ctx.seen[j] == i)
                        continue;
                    ctx.seen[j] = i;
                    const PendingDraw& other = items[j];
                    if (!other.bounds.Overlaps(it.bounds))
                        continue;
                    depth = std::max(depth, other.depth + (other.stateId == it.stateId ? 0 : 1));
                }
        it.depth = depth;
        // Added after the search, so an element is only ever compared with earlier ones.
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                ctx.cells[y * kGrid + x].push_back(i);
    }
    ctx.order.resize(items.size());
    for (uint32_t i = 0; i < items.size(); ++i)
        ctx.order[i] = i;
    // Take icon, caption, icon, caption, with each caption over its own icon. The depths are 0, 1,
    // 0, 1, so the order becomes 0, 2, 1, 3. The sort must be stable: overlapping elements of the
    // same state share a depth, and only their hierarchy order keeps the later one on top.
    std::stable_sort(ctx.order.begin(), ctx.order.end(), [&](uint32_t a, uint32_t b) {
        if (items[a].depth != items[b].depth)
            return items[a].depth < items[b].depth;
        return items[a].stateId < items[b].stateId;
    });
    for (uint32_t i : ctx.order) {
        const PendingDraw& it = items[i];
        const SpriteVertex* v = &ctx.vertices[it.firstVertex];
        if (it.indexCount == 0) {
            const SpriteVertex quad[4] = {v[0], v[1], v[2], v[3]};
            ctx.queue->AddQuad(it.state, ctx.key, quad);
        } else {
            ctx.queue->AddMesh(it.state, ctx.key, std::span<const SpriteVertex>(v, it.vertexCount),
                               std::span<const uint16_t>(&ctx.indices[it.firstIndex], it.indexCount));
        }
        ctx.queue->MarkOpaque(it.opaque);
    }
    // The three arrays must be emptied together, because the next draw's offsets count from their
    // start.
    items.clear();
    ctx.vertices.clear();
    ctx.indices.clear();
}

// Where a graphic promised to be opaque (Graphic::opaqueInset) hides what
// is under it, in the pass's space: the bounds of what it draws less the
// inset, and only when it is drawn as it promised: filling its bounds, at
// full alpha everywhere, unmasked and unturned.
Rect OpaqueArea(const Graphic& g, const Matrix4x4& m, StencilState stencil, const Rect& bounds,
                const std::vector<SpriteVertex>& drawn) {
    const float inset = g.opaqueInset();
    // Non-zero values in m[1] or m[4] mean the matrix turns or skews the rectangle, so its bounds
    // would cover more than the graphic does.
    if (inset < 0.f || !g.FillsItsBounds() || stencil.mode != StencilState::Mode::Off || m.m[1] != 0.f ||
        m.m[4] != 0.f)
        return {};
    for (const SpriteVertex& v : drawn)
        if (v.color.a != 255)
            return {};
    // The inset is in the graphic's own units and is scaled to those of the bounds; abs handles
    // mirrored elements. An inset of 8 at scale 2 takes 16 from each side, so bounds 100 wide
    // leave 68, and bounds of 32 or less leave nothing.
    const float ix = inset * std::abs(m.m[0]), iy = inset * std::abs(m.m[5]);
    if (bounds.width <= 2.f * ix || bounds.height <= 2.f * iy)
        return {};
    return Rect::MinMax(bounds.xMin() + ix, bounds.yMin() + iy, bounds.xMax() - ix, bounds.yMax() - iy);
}

void SubmitGraphic(DrawContext& ctx, Graphic& g, float alpha, const RectInt* clip, StencilState stencil) {
    const VertexHelper& mesh = g.GetMesh(ctx.pixelsPerUnit);
    const auto& verts = mesh.vertices();
    if (verts.empty())
        return;
    // Mask writes and erases skip the transparency test below, so a graphic whose own colour is
    // fully transparent can still shape a mask.
    const bool stencilOnly =
        stencil.mode == StencilState::Mode::Write || stencil.mode == StencilState::Mode::Erase;
    Color color = g.color() * g.tint();
    color.a *= alpha;
    if (!stencilOnly && color.a <= 0.f)
        return;

    const Matrix4x4& m = g.transform()->localToWorldMatrix();
    ctx.scratch.resize(verts.size());
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    const Color32 tint = Color32::From(color);
    // The default Color32 is treated as the neutral tint, so the multiply is skipped when either
    // side has it. Otherwise channels multiply as bytes and round down: 200 tinted by 128 gives
    // 200 * 128 / 255 = 100, while 255 by 255 stays 255.
    const bool plain = tint == Color32{};
    for (size_t i = 0; i < verts.size(); ++i) {
        const VertexHelper::Vertex& v = verts[i];
        SpriteVertex& out = ctx.scratch[i];
        out.position = m.MultiplyPoint({v.position.x, v.position.y, 0.f});
        out.uv = v.uv;
        if (v.color == Color32{}) {
            out.color = tint;
        } else if (plain) {
            out.color = v.color;
        } else {
            out.color = {static_cast<uint8_t>(v.color.r * tint.r / 255),
                         static_cast<uint8_t>(v.color.g * tint.g / 255),
                         static_cast<uint8_t>(v.color.b * tint.b / 255),
                         static_cast<uint8_t>(v.color.a * tint.a / 255)};
        }
        x0 = std::min(x0, out.position.x);
        y0 = std::min(y0, out.position.y);
        x1 = std::max(x1, out.position.x);
        y1 = std::max(y1, out.position.y);
    }
    // Off the view, or wholly outside the clip: nothing to draw.
    const Rect bounds = Rect::MinMax(x0, y0, x1, y1);
    const Rect& visible = ctx.view->visibleRect;
    // An empty visible rectangle turns this test off. A mask's write and erase use the same
    // graphic and clip, so they pass or fail these tests together.
    if (visible.width > 0.f && !(bounds.xMax() >= visible.x && bounds.x <= visible.xMax() &&
                                 bounds.yMax() >= visible.y && bounds.y <= visible.yMax()))
        return;
    // Only the overlay can compare here, since the clip is in screen pixels and a camera canvas
    // has its vertices in world space. The clip still goes into the draw state for both.
    if (clip && ctx.overlay) {
        if (bounds.xMax() < clip->x || bounds.x > clip->x + clip->width || bounds.yMax() < clip->y ||
            bounds.y > clip->y + clip->height)
            return;
    }

    DrawState state;
    state.texture = g.mainTexture();
    state.stencil = stencil;
    if (clip)
        state.clip = *clip;
    const auto& idx = mesh.indices();
    // Recognises two triangles over four corners, 0 1 2 and 0 2 3, which the queue takes as a quad
    // without indices.
    const bool quad = verts.size() == 4 && idx.size() == 6 && idx[0] == 0 && idx[1] == 1 && idx[2] == 2 &&
                      idx[3] == 0 && idx[4] == 2 && idx[5] == 3;
    if (stencilOnly) {
        // A mask's write or erase divides what may be reordered.
        Flush(ctx);
        if (quad) {
            const SpriteVertex q[4] = {ctx.scratch[0], ctx.scratch[1], ctx.scratch[2], ctx.scratch[3]};
            ctx.queue->AddQuad(state, ctx.key, q);
        } else {
            ctx.queue->AddMesh(state, ctx.key, ctx.scratch, idx);
        }
        return;
    }
    PendingDraw d;
    d.state = state;
    d.bounds = bounds;
    d.opaque = OpaqueArea(g, m, stencil, bounds, ctx.scratch);
    d.firstVertex = static_cast<uint32_t>(ctx.vertices.size());
    d.vertexCount = static_cast<uint32_t>(verts.size());
    d.firstIndex = static_cast<uint32_t>(ctx.indices.size());
    d.indexCount = quad ? 0u : static_cast<uint32_t>(idx.size());
    ctx.vertices.insert(ctx.vertices.end(), ctx.scratch.begin(), ctx.scratch.end());
    // Indices stay relative to the draw's own first vertex; Flush hands the queue a vertex span
    // that starts there, so they need no offset.
    if (!quad)
        ctx.indices.insert(ctx.indices.end(), idx.begin(), idx.end());
    ctx.pending.push_back(d);
}

// Depth 0 is outside every mask and keeps the default state. DrawTree never lets the depth pass
// 254, so it fits the byte.
StencilState Inside(int depth) {
    StencilState s;
    if (depth > 0) {
        s.mode = StencilState::Mode::Inside;
        s.ref = static_cast<uint8_t>(depth);
    }
    return s;
}

// Draws an object, then its children, passing down the combined alpha, the clip and the mask
// depth. isRoot is true only for the canvas being submitted; without it, a nested canvas with its
// own sorting would be skipped even on its own turn.
void DrawTree(Transform* t, DrawContext& ctx, float alpha, const RectInt* clip, int depth, bool isRoot) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy() || go->IsDestroying())
        return;
    NodeParts parts;
    Classify(go, parts);
    if (parts.nestedCanvas && !isRoot && parts.nestedCanvas->enabled() &&
        parts.nestedCanvas->overrideSorting())
        return;  // it draws in its own place in the order
    // Nested groups multiply, so 0.5 inside 0.5 draws at 0.25. Reaching zero drops the whole
    // subtree.
    if (parts.group)
        alpha *= parts.group->alpha();
    if (alpha <= 0.f)
        return;

    RectInt localClip;
    if (parts.rectMask && parts.rect) {
        localClip = ScreenRectOf(*ctx.canvas, *parts.rect);
        if (clip)
            localClip = Intersect(localClip, *clip);
        if (localClip.empty())
            return;
        // Points into this call's stack frame, which outlives the recursion below. Held-back draws
        // are unaffected because SubmitGraphic copies the rectangle into their state.
        clip = &localClip;
    }

    Graphic* maskGraphic = nullptr;
    if (parts.mask) {
        for (int i = 0; i < parts.graphicCount; ++i)
            if (parts.graphics[i]->enabled()) {
                maskGraphic = parts.graphics[i];
                break;
            }
    }
    // Past 254 nested masks the depth stops growing, and a further mask writes no stencil: its
    // children draw as if directly inside the mask above. A mask without an enabled graphic does
    // not add a level either.
    const int childDepth = maskGraphic && depth < 254 ? depth + 1 : depth;
    if (maskGraphic && childDepth > depth) {
        if (!ctx.stencilCleared) {
            // Draws gathered before the mask must reach the queue ahead of the clear.
            Flush(ctx);
            ctx.queue->AddStencilClear(ctx.key);
            ctx.stencilCleared = true;
        }
        StencilState write{StencilState::Mode::Write, static_cast<uint8_t>(childDepth),
                           parts.mask->alphaCutoff()};
        SubmitGraphic(ctx, *maskGraphic, alpha, clip, write);
    }
    for (int i = 0; i < parts.graphicCount; ++i) {
        Graphic* g = parts.graphics[i];
        if (!g->enabled())
            continue;
        if (g == maskGraphic && !parts.mask->showMaskGraphic())
            continue;
        // The mask's own graphic is drawn at the child depth, inside the shape it has just
        // written. The object's other graphics stay at the outer depth and are not cut by the
        // mask.
        SubmitGraphic(ctx, *g, alpha, clip, Inside(g == maskGraphic ? childDepth : depth));
    }
    for (Transform* child : t->children())
        DrawTree(child, ctx, alpha, clip, childDepth, false);
    // Must follow the children, which need the stencil in place, and come before later siblings,
    // which must not see it. SubmitGraphic flushes the children's held-back draws before queueing
    // the erase.
    if (maskGraphic && childDepth > depth) {
        StencilState erase{StencilState::Mode::Erase, static_cast<uint8_t>(childDepth),
                           parts.mask->alphaCutoff()};
        SubmitGraphic(ctx, *maskGraphic, alpha, clip, erase);
    }
}

struct RayContext {
    Vector3 worldPoint;
};

Vector2 LocalPoint(const Transform* t, const Vector3& world) {
    return t->InverseTransformPoint(world).xy();
}

// Children draw over their parent and later siblings over earlier ones, so
// the walk goes back to front and the first hit is the topmost.
GameObject* RayTree(Transform* t, RayContext& ctx, bool isRoot) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy() || go->IsDestroying())
        return nullptr;
    NodeParts parts;
    Classify(go, parts);
    if (parts.nestedCanvas && !isRoot && parts.nestedCanvas->enabled() &&
        parts.nestedCanvas->overrideSorting())
        return nullptr;
    // Turns off the whole subtree, including groups further down that do block raycasts.
    if (parts.group && !parts.group->blocksRaycasts())
        return nullptr;
    // For touches a mask counts as its rectangle, edges included, whatever the shape of its
    // graphic. A point outside it rules out the children as well.
    const bool clips = (parts.mask || parts.rectMask) && parts.rect;
    bool haveLocal = false;
    Vector2 local;
    if (clips) {
        local = LocalPoint(t, ctx.worldPoint);
        haveLocal = true;
        const Rect r = parts.rect->rect();
        if (local.x < r.xMin() || local.x > r.xMax() || local.y < r.yMin() || local.y > r.yMax())
            return nullptr;
    }
    const auto& children = t->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (GameObject* hit = RayTree(*it, ctx, false))
            return hit;
    // Backwards, because DrawTree draws an object's graphics forwards and the last one lies on
    // top.
    for (int i = parts.graphicCount - 1; i >= 0; --i) {
        Graphic* g = parts.graphics[i];
        if (!g->enabled() || !g->raycastTarget())
            continue;
        if (!haveLocal) {
            local = LocalPoint(t, ctx.worldPoint);
            haveLocal = true;
        }
        if (g->IsRaycastLocationValid(local))
            return go;
    }
    return nullptr;
}

// A canvas nested in a group that lets touches through lets them through too,
// though it is tested on its own.
bool GroupsAboveLetThrough(const Canvas* c) {
    if (c->isRootCanvas())
        return false;
    // Starts at the parent, since RayTree checks the canvas's own group.
    for (Transform* t = c->transform()->parent(); t; t = t->parent()) {
        auto* group = t->gameObject()->GetComponent<CanvasGroup>();
        if (group && group->enabled() && !group->blocksRaycasts())
            return true;
        // Checked after the group, so a group on the root canvas's own object still counts.
        if (auto* canvas = t->gameObject()->GetComponent<Canvas>(); canvas && canvas->isRootCanvas())
            break;
    }
    return false;
}

UiRaycastHit DoRaycast(Vector2 screen) {
    auto order = Canvas::DrawOrder();
    // The walk reads rectangles and transforms, so layouts are brought up to date before anything
    // is tested.
    for (Canvas* c : order)
        if (c->isRootCanvas())
            c->UpdateLayout();
    // Touches follow the drawing: the cameras' canvases by camera depth, then
    // the overlay over all of them; within one pass the canvases' own order.
    auto passRank = [](const Canvas* c) {
        const Camera* cam = c->eventCamera();
        // Infinity places the overlay after every camera of finite depth. With cameras at 0 and 1
        // the order is 0, 1, overlay, and the backward loop below tests the overlay first. The
        // stable sort keeps the draw order among canvases of equal rank.
        return cam ? cam->depth() : std::numeric_limits<float>::infinity();
    };
    std::stable_sort(order.begin(), order.end(),
                     [&](const Canvas* a, const Canvas* b) { return passRank(a) < passRank(b); });
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Canvas* c = *it;
        if (GroupsAboveLetThrough(c))
            continue;
        RayContext ctx;
        ctx.worldPoint = c->ScreenToWorldPoint(screen);
        if (GameObject* hit = RayTree(c->transform(), ctx, true))
            return {hit, c};
    }
    return {};
}

}  // namespace

// Registering a canvas twice has no effect. The submitter is added along with the first canvas and
// serves all later ones.
void CanvasSystem::Register(Canvas* canvas) {
    auto& list = S().canvases;
    if (std::find(list.begin(), list.end(), canvas) != list.end())
        return;
    list.push_back(canvas);
    if (S().submitterId < 0)
        S().submitterId =
            RenderPipeline::AddSubmitter([](const RenderView& v, RenderQueue& q) { Submit(v, q); });
}

void CanvasSystem::Unregister(Canvas* canvas) {
    auto& list = S().canvases;
    list.erase(std::remove(list.begin(), list.end(), canvas), list.end());
    if (list.empty() && S().submitterId >= 0) {
        // Also after the renderer forgot its submitters: ids are never reused.
        RenderPipeline::RemoveSubmitter(S().submitterId);
        S().submitterId = -1;
    }
}

// This is the live list, not a copy: registering or unregistering a canvas while looping over it
// can invalidate the loop.
const std::vector<Canvas*>& CanvasSystem::canvases() {
    return S().canvases;
}

void CanvasSystem::Submit(const RenderView& view, RenderQueue& queue) {
    const auto order = Canvas::DrawOrder();
    // Kept between frames for its buffers.
    static DrawContext ctx;
    ctx.view = &view;
    ctx.queue = &queue;
    for (size_t rank = 0; rank < order.size(); ++rank) {
        Canvas* c = order[rank];
        if (c->eventCamera() != view.camera)
            continue;
        if (c->isRootCanvas())
            c->UpdateLayout();
        ctx.canvas = c;
        ctx.overlay = view.camera == nullptr;
        ctx.pixelsPerUnit = c->scaleFactor();
        ctx.key = SortKey{};
        // The rank counts canvases of other cameras too, so a canvas gets the same bucket in
        // whichever view draws it. One at rank 3 uses kCanvasBucket + 3 even when the three before
        // it are skipped here.
        ctx.key.bucket = SortKey::kCanvasBucket + static_cast<int>(rank);
        ctx.key.order = c->sortingOrder();
        ctx.stencilCleared = false;
        // Groups above a nested canvas fade it too; its own group is applied by the walk.
        Transform* above = c->transform()->parent();
        const float alpha = above ? CanvasGroup::AlphaAt(above->gameObject()) : 1.f;
        DrawTree(c->transform(), ctx, alpha, nullptr, 0, true);
        // Sends what the walk left pending. Without it those draws would go out later under the
        // next canvas's sort key and view settings.
        Flush(ctx);
    }
    // Building meshes above may have replaced a font atlas. Only textures retired in an earlier
    // frame are dropped, so draws queued in this frame keep theirs, even when several views are
    // submitted.
    Font::DropRetiredTextures();
}

UiRaycastHit CanvasSystem::Raycast(Vector2 screen) {
    return DoRaycast(screen);
}

}  // namespace engine
