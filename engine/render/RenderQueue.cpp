/*
 * Stores the draws of a pass in flat arrays and turns them into batches of 32-bit indices. The Add
 * calls append vertices and one command each, and a command refers to its data by offset, so
 * sorting in Build moves only the numbers in m_order while vertices stay where they were
 * submitted. Build must run before anything that takes a drawing position, because those positions
 * are looked up through m_order. Comparisons between two queues go command by command or over the
 * whole result, and LeaveOut repacks the arrays and runs Build again.
 */
#include "engine/render/RenderQueue.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/render/DrawRevision.h"

namespace engine {

namespace {
// Stands in Command::firstIndex for "no indices of its own": the command takes kQuadIndices
// instead of a range of m_sourceIndices. Stencil clears carry it too, with an index count of zero.
constexpr uint32_t kQuad = std::numeric_limits<uint32_t>::max();

// A quad's two triangles, as every draw of a quad takes them.
constexpr uint16_t kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

// Bottom-left, bottom-right, top-right, top-left, with the left and right
// corners sharing their x and u, the bottom and top ones their y and v.
bool IsUprightRect(const SpriteVertex (&c)[4]) {
    // The comparisons are exact: corners (0,0), (4,0), (4,2), (0,2) with matching uv pass, while a
    // quad turned by the slightest angle fails. Position z is not looked at.
    return c[0].position.x == c[3].position.x && c[1].position.x == c[2].position.x &&
           c[0].position.y == c[1].position.y && c[2].position.y == c[3].position.y &&
           c[0].uv.x == c[3].uv.x && c[1].uv.x == c[2].uv.x && c[0].uv.y == c[1].uv.y &&
           c[2].uv.y == c[3].uv.y && c[0].color == c[1].color && c[0].color == c[2].color &&
           c[0].color == c[3].color;
}

// Clamps before scaling, so values outside 0..1 end at 0 or 255 instead of wrapping in the cast.
// Rounds to nearest: 0.5 gives 127.5 and becomes 128.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.f));
}
}  // namespace

uint64_t NextDrawRevision() {
    // Textures are made on loading threads too.
    static std::atomic<uint64_t> s_next{0};
    // The increment is atomic, so two threads calling at once get different numbers. The first
    // number given is 1, which leaves 0 distinct from those handed out.
    return ++s_next;
}

Color32 Color32::From(Color c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

// Empties every array together, since commands, order and opaque areas refer to one another by
// index. The vectors keep their capacity, so a queue reused each frame soon stops allocating.
void RenderQueue::Clear() {
    m_commands.clear();
    m_vertices.clear();
    m_sourceIndices.clear();
    m_order.clear();
    m_indices.clear();
    m_batches.clear();
    m_opaque.clear();
    m_triangles = 0;
}

// A quad stores four vertices and no indices. Its sequence is its place in m_commands, which later
// breaks ties between equal keys.
void RenderQueue::AddQuad(const DrawState& state, const SortKey& key, const SpriteVertex (&corners)[4]) {
    const auto first = static_cast<uint32_t>(m_vertices.size());
    m_vertices.insert(m_vertices.end(), corners, corners + 4);
    m_commands.push_back({key, static_cast<uint32_t>(m_commands.size()), state, first, 4, kQuad, 6, false,
                          IsUprightRect(corners)});
    m_triangles += 2;
}

// Indices stay relative to the mesh's own first vertex; Build adds the offset. That keeps them
// comparable between queues and lets LeaveOut move the vertices without rewriting them.
void RenderQueue::AddMesh(const DrawState& state, const SortKey& key, std::span<const SpriteVertex> vertices,
                          std::span<const uint16_t> indices) {
    // Whole triangles only: 8 indices make 2 triangles and the last two indices are dropped. A
    // mesh without a triangle or without vertices adds no command.
    const size_t triangles = indices.size() / 3;
    if (triangles == 0 || vertices.empty())
        return;
    const auto first = static_cast<uint32_t>(m_vertices.size());
    const auto firstIndex = static_cast<uint32_t>(m_sourceIndices.size());
    m_vertices.insert(m_vertices.end(), vertices.begin(), vertices.end());
    // A stray index would read another command's vertices; it is clamped to the mesh.
    const auto last = static_cast<uint16_t>(vertices.size() - 1);
    for (size_t i = 0; i < triangles * 3; ++i)
        m_sourceIndices.push_back(std::min(indices[i], last));
    m_commands.push_back({key, static_cast<uint32_t>(m_commands.size()), state, first,
                          static_cast<uint32_t>(vertices.size()), firstIndex,
                          static_cast<uint32_t>(triangles * 3), false, false});
    m_triangles += triangles;
}

// A command with no vertices and no triangles, sorted by its key like any other. Build turns it
// into a flag on the batch that follows.
void RenderQueue::AddStencilClear(const SortKey& key) {
    m_commands.push_back(
        {key, static_cast<uint32_t>(m_commands.size()), DrawState{}, 0, 0, kQuad, 0, true, false});
}

// The span points into the queue's own storage for a mesh, so adding, clearing or leaving out
// commands can invalidate it; for a quad it points to the shared constant.
std::span<const uint16_t> RenderQueue::drawnIndices(size_t i) const {
    const Command& c = m_commands[m_order[i]];
    if (c.firstIndex == kQuad)
        return {kQuadIndices, c.indexCount};
    return {m_sourceIndices.data() + c.firstIndex, c.indexCount};
}

bool RenderQueue::SameDrawing(const RenderQueue& other) const {
    if (m_batches.size() != other.m_batches.size() || m_indices.size() != other.m_indices.size() ||
        m_vertices.size() != other.m_vertices.size())
        return false;
    // firstDrawn and drawnCount are not compared: how the triangles were split into commands does
    // not change the pixels.
    for (size_t i = 0; i < m_batches.size(); ++i) {
        const RenderBatch& a = m_batches[i];
        const RenderBatch& b = other.m_batches[i];
        if (!(a.state == b.state) || a.firstIndex != b.firstIndex || a.indexCount != b.indexCount ||
            a.clearStencil != b.clearStencil)
            return false;
    }
    // Bytes, not floats: a vertex that moved by the least bit is a change.
    // The vertices first: where anything moved they differ within the first
    // few, while the order of a moving scene stays the same every frame.
    static_assert(sizeof(SpriteVertex) == 24, "SpriteVertex has no padding to compare");
    return (m_vertices.empty() || std::memcmp(m_vertices.data(), other.m_vertices.data(),
                                              m_vertices.size() * sizeof(SpriteVertex)) == 0) &&
           m_indices == other.m_indices;
}

// Vertex offsets are left out of the comparison, so a command can match one stored elsewhere in
// the other queue. A quad and a mesh never match, even with equal indices.
bool RenderQueue::SameTriangles(size_t i, const RenderQueue& other, size_t j) const {
    const Command& a = m_commands[m_order[i]];
    const Command& b = other.m_commands[other.m_order[j]];
    if (!(a.state == b.state) || a.clearStencil != b.clearStencil || a.vertexCount != b.vertexCount ||
        a.indexCount != b.indexCount || (a.firstIndex == kQuad) != (b.firstIndex == kQuad))
        return false;
    return a.firstIndex == kQuad || std::equal(m_sourceIndices.begin() + a.firstIndex,
                                               m_sourceIndices.begin() + a.firstIndex + a.indexCount,
                                               other.m_sourceIndices.begin() + b.firstIndex);
}

bool RenderQueue::SameCommand(size_t i, const RenderQueue& other, size_t j) const {
    if (!SameTriangles(i, other, j))
        return false;
    const Command& a = m_commands[m_order[i]];
    const Command& b = other.m_commands[other.m_order[j]];
    // A stencil clear has no vertices, so equal state and triangles settle it without touching the
    // vertex arrays.
    return a.vertexCount == 0 ||
           std::memcmp(m_vertices.data() + a.firstVertex, other.m_vertices.data() + b.firstVertex,
                       a.vertexCount * sizeof(SpriteVertex)) == 0;
}

bool RenderQueue::SameButPlaces(size_t i, const RenderQueue& other, size_t j) const {
    if (!SameTriangles(i, other, j))
        return false;
    const Command& a = m_commands[m_order[i]];
    const Command& b = other.m_commands[other.m_order[j]];
    // Texture coordinates are compared as bytes, so 0 and -0 count as different; positions are
    // skipped altogether.
    for (uint32_t k = 0; k < a.vertexCount; ++k) {
        const SpriteVertex& va = m_vertices[a.firstVertex + k];
        const SpriteVertex& vb = other.m_vertices[b.firstVertex + k];
        if (!(va.color == vb.color) || std::memcmp(&va.uv, &vb.uv, sizeof va.uv) != 0)
            return false;
    }
    return true;
}

// Only positions change, so order, indices and batches stay valid and no new Build is needed.
void RenderQueue::TakePlaces(size_t i, const RenderQueue& other, size_t j) {
    const Command& a = m_commands[m_order[i]];
    const Command& b = other.m_commands[other.m_order[j]];
    for (uint32_t k = 0; k < a.vertexCount && k < b.vertexCount; ++k)
        m_vertices[a.firstVertex + k].position = other.m_vertices[b.firstVertex + k].position;
}

void RenderQueue::Build() {
    m_order.resize(m_commands.size());
    for (uint32_t i = 0; i < m_order.size(); ++i)
        m_order[i] = i;
    const auto before = [this](uint32_t ia, uint32_t ib) {
        const Command& a = m_commands[ia];
        const Command& b = m_commands[ib];
        if (a.key.bucket != b.key.bucket)
            return a.key.bucket < b.key.bucket;
        if (a.key.layer != b.key.layer)
            return a.key.layer < b.key.layer;
        if (a.key.order != b.key.order)
            return a.key.order < b.key.order;
        if (a.key.depth != b.key.depth)
            return a.key.depth > b.key.depth;
        // The sequence makes the order total, so std::sort, which is not stable, still keeps equal
        // keys in submission order.
        return a.sequence < b.sequence;
    };
    // Most passes are submitted in drawing order already (one layer of
    // sprites, an interface in hierarchy order): a look settles it.
    if (!std::is_sorted(m_order.begin(), m_order.end(), before))
        std::sort(m_order.begin(), m_order.end(), before);

    m_indices.clear();
    // Exact size: m_triangles counts the triangles of every command held.
    m_indices.reserve(m_triangles * 3);
    m_batches.clear();
    // Holds a clear until the next draw, which then opens a new batch even if its state equals the
    // previous one. A clear with no draw after it yields no batch.
    bool pendingClear = false;
    for (uint32_t k = 0; k < m_order.size(); ++k) {
        const Command& c = m_commands[m_order[k]];
        if (c.clearStencil) {
            pendingClear = true;
            continue;
        }
        const auto start = static_cast<uint32_t>(m_indices.size());
        if (c.firstIndex == kQuad) {
            const uint32_t v = c.firstVertex;
            m_indices.insert(m_indices.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
        } else {
            for (uint32_t i = 0; i < c.indexCount; ++i)
                m_indices.push_back(c.firstVertex + m_sourceIndices[c.firstIndex + i]);
        }
        // Example with quads of one state in the order A, B, clear, C: A and B share a batch of 12
        // indices with firstDrawn 0 and drawnCount 2. C starts a second at index 12, with
        // clearStencil set and firstDrawn 3, since the clear holds position 2.
        if (!pendingClear && !m_batches.empty() && m_batches.back().state == c.state) {
            m_batches.back().indexCount += c.indexCount;
            ++m_batches.back().drawnCount;
        } else {
            m_batches.push_back({c.state, start, c.indexCount, pendingClear, k, 1});
            pendingClear = false;
        }
    }
}

// Ties the area to the command's submission index, which sorting does not change. It must follow
// directly on the add it describes; an empty area, or a queue without commands, is ignored.
void RenderQueue::MarkOpaque(const Rect& area) {
    if (!m_commands.empty() && area.width > 0.f && area.height > 0.f)
        m_opaque.emplace_back(static_cast<uint32_t>(m_commands.size() - 1), area);
}

std::vector<RenderQueue::OpaqueArea> RenderQueue::opaqueAreas() const {
    std::vector<OpaqueArea> areas;
    if (m_opaque.empty())
        return areas;
    // The inverse of m_order: with m_order {2, 0, 1}, command 2 is drawn at 0, command 0 at 1 and
    // command 1 at 2.
    std::vector<uint32_t> drawnAt(m_commands.size(), 0);
    for (uint32_t i = 0; i < m_order.size(); ++i)
        drawnAt[m_order[i]] = i;
    for (const auto& [command, area] : m_opaque)
        if (command < drawnAt.size())
            areas.push_back({drawnAt[command], area});
    return areas;
}

// Flags are given by drawing position and turned into submission indices here. Positions past the
// end of `drawn` count as kept, and with no flag set the queue is left as it is.
void RenderQueue::LeaveOut(const std::vector<bool>& drawn) {
    std::vector<bool> gone(m_commands.size(), false);
    bool any = false;
    for (size_t i = 0; i < drawn.size() && i < m_order.size(); ++i)
        if (drawn[i])
            gone[m_order[i]] = any = true;
    if (!any)
        return;
    // The kept commands are packed in their submission order, so two frames
    // that keep the same draws hold the same bytes.
    std::vector<Command> commands;
    std::vector<SpriteVertex> vertices;
    std::vector<uint16_t> sourceIndices;
    // Maps old command indices to new ones so opaque areas can follow their commands: dropping
    // command 1 of three gives 0, UINT32_MAX, 1.
    std::vector<uint32_t> newIndex(m_commands.size(), UINT32_MAX);
    m_triangles = 0;
    for (size_t i = 0; i < m_commands.size(); ++i) {
        if (gone[i])
            continue;
        // The copy keeps its old sequence number. Gaps do no harm, because Build only compares
        // which of two is smaller.
        Command c = m_commands[i];
        const auto firstVertex = static_cast<uint32_t>(vertices.size());
        vertices.insert(vertices.end(), m_vertices.begin() + c.firstVertex,
                        m_vertices.begin() + c.firstVertex + c.vertexCount);
        c.firstVertex = firstVertex;
        if (c.firstIndex != kQuad) {
            const auto firstIndex = static_cast<uint32_t>(sourceIndices.size());
            sourceIndices.insert(sourceIndices.end(), m_sourceIndices.begin() + c.firstIndex,
                                 m_sourceIndices.begin() + c.firstIndex + c.indexCount);
            c.firstIndex = firstIndex;
        }
        if (!c.clearStencil)
            m_triangles += c.indexCount / 3;
        newIndex[i] = static_cast<uint32_t>(commands.size());
        commands.push_back(c);
    }
    // Areas of dropped commands go with them; the others are renumbered.
    std::vector<std::pair<uint32_t, Rect>> opaque;
    for (const auto& [command, area] : m_opaque)
        if (newIndex[command] != UINT32_MAX)
            opaque.emplace_back(newIndex[command], area);
    m_commands = std::move(commands);
    m_vertices = std::move(vertices);
    m_sourceIndices = std::move(sourceIndices);
    m_opaque = std::move(opaque);
    // Order, indices and batches still describe the old arrays until this runs, so drawing
    // positions obtained earlier no longer apply afterwards.
    Build();
}

}  // namespace engine
