#include "engine/render/RenderQueue.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {
constexpr uint32_t kQuad = std::numeric_limits<uint32_t>::max();

uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.f));
}
}  // namespace

Color32 Color32::From(Color c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

void RenderQueue::Clear() {
    m_commands.clear();
    m_vertices.clear();
    m_sourceIndices.clear();
    m_order.clear();
    m_indices.clear();
    m_batches.clear();
    m_triangles = 0;
}

void RenderQueue::AddQuad(const DrawState& state, const SortKey& key, const SpriteVertex (&corners)[4]) {
    const auto first = static_cast<uint32_t>(m_vertices.size());
    m_vertices.insert(m_vertices.end(), corners, corners + 4);
    m_commands.push_back({key, static_cast<uint32_t>(m_commands.size()), state, first, 4, kQuad, 6, false});
    m_triangles += 2;
}

void RenderQueue::AddMesh(const DrawState& state, const SortKey& key, std::span<const SpriteVertex> vertices,
                          std::span<const uint16_t> indices) {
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
                          static_cast<uint32_t>(triangles * 3), false});
    m_triangles += triangles;
}

void RenderQueue::AddStencilClear(const SortKey& key) {
    m_commands.push_back({key, static_cast<uint32_t>(m_commands.size()), DrawState{}, 0, 0, kQuad, 0, true});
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
        return a.sequence < b.sequence;
    };
    // Most passes are submitted in drawing order already (one layer of
    // sprites, an interface in hierarchy order): a look settles it.
    if (!std::is_sorted(m_order.begin(), m_order.end(), before))
        std::sort(m_order.begin(), m_order.end(), before);

    m_indices.clear();
    m_indices.reserve(m_triangles * 3);
    m_batches.clear();
    bool pendingClear = false;
    for (uint32_t ci : m_order) {
        const Command& c = m_commands[ci];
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
        if (!pendingClear && !m_batches.empty() && m_batches.back().state == c.state) {
            m_batches.back().indexCount += c.indexCount;
        } else {
            m_batches.push_back({c.state, start, c.indexCount, pendingClear});
            pendingClear = false;
        }
    }
}

}  // namespace engine
