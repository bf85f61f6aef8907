#pragma once
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Rect.h"

namespace engine {

class Texture;
class Material;

// A colour in bytes, as the vertex buffer stores it.
struct Color32 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    static Color32 From(Color c);
    bool operator==(const Color32&) const = default;
};

// One vertex of a quad or mesh: position in the space of the pass (world
// units in a camera pass, pixels in the overlay pass), texture coordinate
// (0,0 the top-left of the texture, as the image is stored), tint.
struct SpriteVertex {
    Vector3 position;
    Vector2 uv;
    Color32 color;
};

// How a draw uses the stencil buffer. Masks write before what they mask and,
// when they nest (interface masks), erase after it:
//  Write   draws nothing visible; where the texture's alpha is above
//          alphaCutoff and the stencil equals ref-1 it becomes ref.
//  Erase   the reverse of Write: where the stencil equals ref it becomes ref-1.
//  Inside  draws only where the stencil equals ref.
//  Outside draws only where the stencil differs from ref.
struct StencilState {
    enum class Mode : uint8_t { Off, Write, Erase, Inside, Outside };
    Mode mode = Mode::Off;
    uint8_t ref = 1;
    float alphaCutoff = 0.f;
    bool operator==(const StencilState&) const = default;
};

// Everything that must be equal for two draws to share one draw call.
struct DrawState {
    const Texture* texture = nullptr;    // null draws plain white (tint only)
    const Material* material = nullptr;  // null is the default sprite material
    StencilState stencil;
    // Scissor in target pixels, origin bottom-left; empty means no clipping.
    RectInt clip;
    bool operator==(const DrawState&) const = default;
};

// Where a draw goes in the frame's order. Ascending by bucket, then layer
// (the sorting layer's value), then order; then farther first (larger depth,
// the distance from the camera, draws earlier); ties keep submission order.
// Buckets: sprite masks (-1) before world sprites and particles (0), before
// canvases (1 + the canvas's rank); interface code leaves depth at 0 so its
// elements keep hierarchy order.
struct SortKey {
    int bucket = 0;
    int layer = 0;
    int order = 0;
    float depth = 0.f;

    static constexpr int kMaskBucket = -1;
    static constexpr int kWorldBucket = 0;
    static constexpr int kCanvasBucket = 1;
};

// A run of indices drawn with one call.
struct RenderBatch {
    DrawState state;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    // Clears the stencil to zero before drawing (a canvas starting afresh).
    bool clearStencil = false;
    // The commands it draws: drawn commands firstDrawn .. firstDrawn + drawnCount - 1.
    uint32_t firstDrawn = 0;
    uint32_t drawnCount = 0;
};

// The draws of one pass (one camera, or the overlay), collected from every
// renderer and interface element, then sorted and merged into batches. Pure
// CPU work: it needs no graphics context, so its order and batching are tested
// on their own.
class RenderQueue {
public:
    void Clear();

    // A quad given by its corners in order bottom-left, bottom-right,
    // top-right, top-left (two triangles 0-1-2, 0-2-3).
    void AddQuad(const DrawState& state, const SortKey& key, const SpriteVertex (&corners)[4]);
    // Triangles over `vertices` (indices into it, three per triangle): filled
    // and radial images, nine-sliced images as one command.
    void AddMesh(const DrawState& state, const SortKey& key, std::span<const SpriteVertex> vertices,
                 std::span<const uint16_t> indices);
    // From this key on, the stencil starts empty (a canvas with its own masks).
    void AddStencilClear(const SortKey& key);

    // Sorts the commands and merges neighbours with equal state into batches.
    void Build();

    const std::vector<RenderBatch>& batches() const { return m_batches; }
    // Every submitted vertex, in submission order; the indices put them in
    // drawing order after Build.
    const std::vector<SpriteVertex>& vertices() const { return m_vertices; }
    const std::vector<uint32_t>& indices() const { return m_indices; }
    size_t commandCount() const { return m_commands.size(); }
    // True when drawing this queue gives the same pixels as drawing `other`
    // with the same view and textures: the same batches of the same vertices.
    bool SameDrawing(const RenderQueue& other) const;

    // The commands in drawing order (after Build), for telling which of them
    // changed between two frames.
    size_t drawnCount() const { return m_order.size(); }
    const DrawState& drawnState(size_t i) const { return m_commands[m_order[i]].state; }
    std::span<const SpriteVertex> drawnVertices(size_t i) const {
        const Command& c = m_commands[m_order[i]];
        return {m_vertices.data() + c.firstVertex, c.vertexCount};
    }
    bool drawnClearsStencil(size_t i) const { return m_commands[m_order[i]].clearStencil; }
    // The i-th drawn command's triangles, three indices into drawnVertices(i) each.
    std::span<const uint16_t> drawnIndices(size_t i) const;
    // True when the i-th drawn command is a quad whose corners and texture
    // coordinates make an upright rectangle, in one colour: the whole quad
    // follows from its two x, two y, two u and two v values and the colour.
    bool drawnIsRect(size_t i) const { return m_commands[m_order[i]].rect; }
    // True when the i-th command drawn here and the j-th drawn in `other` draw
    // the same triangles in the same state.
    bool SameCommand(size_t i, const RenderQueue& other, size_t j) const;
    // True when the i-th command drawn here and the j-th drawn in `other`
    // differ in their vertices' positions at most: the same state,
    // triangles, texture coordinates and colours.
    bool SameButPlaces(size_t i, const RenderQueue& other, size_t j) const;
    // Gives the i-th command drawn here the vertex positions of the j-th
    // drawn in `other` (one that SameButPlaces).
    void TakePlaces(size_t i, const RenderQueue& other, size_t j);
    // Quads (or their equivalent in triangles: two make one) submitted.
    size_t quadCount() const { return m_triangles / 2; }

    // The command added last covers `area` (in the pass's space) with fully
    // opaque pixels: whatever is drawn before it there cannot be seen.
    void MarkOpaque(const Rect& area);
    // After Build: the opaque areas by the position in drawing order of the
    // command that covers them.
    struct OpaqueArea {
        size_t drawn;
        Rect area;
    };
    std::vector<OpaqueArea> opaqueAreas() const;
    // After Build: leaves out the commands whose drawing position is flagged
    // and batches the others again, as if they had never been submitted.
    void LeaveOut(const std::vector<bool>& drawn);

private:
    // The same state and triangles, whatever the vertices hold.
    bool SameTriangles(size_t i, const RenderQueue& other, size_t j) const;

    struct Command {
        SortKey key;
        uint32_t sequence;
        DrawState state;
        uint32_t firstVertex;
        uint32_t vertexCount;
        uint32_t firstIndex;  // into m_sourceIndices; UINT32_MAX: a quad
        uint32_t indexCount;
        bool clearStencil;
        bool rect;
    };
    std::vector<Command> m_commands;
    std::vector<SpriteVertex> m_vertices;
    std::vector<uint16_t> m_sourceIndices;
    std::vector<uint32_t> m_order;
    std::vector<uint32_t> m_indices;
    std::vector<RenderBatch> m_batches;
    // (command, area) of MarkOpaque.
    std::vector<std::pair<uint32_t, Rect>> m_opaque;
    size_t m_triangles = 0;
};

}  // namespace engine
