#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderQueue.h"

namespace engine {

// The triangles an interface element draws, in the element's own space
// (canvas units, the pivot at the origin). Texture coordinates follow the
// renderer: u from the left, v from the top of the texture.
class VertexHelper {
public:
    struct Vertex {
        Vector2 position;
        Vector2 uv;
        Color32 color;
    };

    void Clear() {
        m_vertices.clear();
        m_indices.clear();
    }
    int vertexCount() const { return static_cast<int>(m_vertices.size()); }
    void AddVert(Vector2 position, Vector2 uv, Color32 color = {}) {
        m_vertices.push_back({position, uv, color});
    }
    void AddTriangle(int a, int b, int c) {
        m_indices.push_back(static_cast<uint16_t>(a));
        m_indices.push_back(static_cast<uint16_t>(b));
        m_indices.push_back(static_cast<uint16_t>(c));
    }
    // Corners bottom-left, bottom-right, top-right, top-left.
    void AddQuad(const Vertex (&corners)[4]) {
        const int base = vertexCount();
        for (const Vertex& v : corners)
            m_vertices.push_back(v);
        AddTriangle(base, base + 1, base + 2);
        AddTriangle(base, base + 2, base + 3);
    }
    // An axis-aligned quad from position and texture rectangles (uv0 at the
    // bottom-left corner, uv1 at the top-right).
    void AddRectQuad(Vector2 p0, Vector2 p1, Vector2 uv0, Vector2 uv1, Color32 color = {}) {
        const Vertex q[4] = {{p0, uv0, color},
                             {{p1.x, p0.y}, {uv1.x, uv0.y}, color},
                             {p1, uv1, color},
                             {{p0.x, p1.y}, {uv0.x, uv1.y}, color}};
        AddQuad(q);
    }

    const std::vector<Vertex>& vertices() const { return m_vertices; }
    const std::vector<uint16_t>& indices() const { return m_indices; }

private:
    std::vector<Vertex> m_vertices;
    std::vector<uint16_t> m_indices;
};

}  // namespace engine
