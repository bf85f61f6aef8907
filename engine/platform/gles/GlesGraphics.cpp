#include "engine/platform/gles/GlesGraphics.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureLoader.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace engine {

namespace {

// A program per kind of drawing, each with only its own rule: plain sprites
// and text (most of a frame) sample and tint, nothing else, and keep early
// depth-free rasterising without `discard`. The kind is part of a batch's
// state (its material and stencil), so choosing the program never splits a
// batch that would have been one.
constexpr const char* kVertexHead = R"(#version 300 es
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
)";

// An upright rectangle as one instance: its corners are picked, never
// computed, from the rectangle's edges, and its two triangles are the ones
// the indexed path draws (0-1-2, 0-2-3), so both paths give the same pixels.
constexpr const char* kInstanceHead = R"(#version 300 es
layout(location = 0) in vec4 a_rect;    // x left, x right, y bottom, y top
layout(location = 1) in vec4 a_rectUv;  // u left, u right, v bottom, v top
layout(location = 2) in vec4 a_color;
)";

constexpr const char* kVertexBody = R"(uniform mat4 u_viewProjection;
uniform vec4 u_mainTexST;
out vec2 v_uv;
out vec4 v_color;
void main() {
#ifdef INSTANCED
    int corner = gl_VertexID < 3 ? gl_VertexID : (gl_VertexID == 3 ? 0 : gl_VertexID - 2);
    bool right = corner == 1 || corner == 2;
    bool top = corner >= 2;
    vec2 a_position = vec2(right ? a_rect.y : a_rect.x, top ? a_rect.w : a_rect.z);
    vec2 a_uv = vec2(right ? a_rectUv.y : a_rectUv.x, top ? a_rectUv.w : a_rectUv.z);
#endif
    vec4 p = u_viewProjection * vec4(a_position, 0.0, 1.0);
    gl_Position = vec4(p.xy, 0.0, p.w);
    // Texture rows run from the top, so an upward offset lowers v.
    v_uv = vec2(a_uv.x * u_mainTexST.x + u_mainTexST.z, a_uv.y * u_mainTexST.y - u_mainTexST.w);
    v_color = a_color;
}
)";

// Phones' GPUs run medium precision at up to half the cost. Desktop GPUs
// ignore the qualifier, and Mesa's software rasteriser measures faster at
// high precision, so the desktop asks for that.
#ifdef __EMSCRIPTEN__
#define SKYHOP_FRAGMENT_PRECISION "precision mediump float;\n"
#else
#define SKYHOP_FRAGMENT_PRECISION "precision highp float;\n"
#endif

constexpr const char* kFragmentHead = "#version 300 es\n" SKYHOP_FRAGMENT_PRECISION R"(in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
uniform vec4 u_color;
uniform float u_cutoff;
uniform vec3 u_glow;
out vec4 o_color;
)";

enum Mode { kSprite = 0, kTinted = 1, kCutoff = 2, kGlow = 3, kMaskWrite = 4, kModes = 5 };

// The body of each kind's fragment shader, by Mode.
constexpr const char* kFragmentBodies[kModes] = {
    // Sprites, text, interface images: nearly all of them have a white
    // material, whose multiply would cost every pixel for nothing.
    R"(void main() { o_color = texture(u_texture, v_uv) * v_color; }
)",
    // The same under a material of another colour.
    R"(void main() { o_color = texture(u_texture, v_uv) * v_color * u_color; }
)",
    // Wipes: the texture's alpha cuts, the colour's alpha fades.
    R"(void main() {
    vec4 t = texture(u_texture, v_uv);
    if (t.a <= u_cutoff) discard;
    o_color = vec4((t * v_color * u_color).rgb, v_color.a * u_color.a);
}
)",
    // Glows add their colour where the texture is.
    R"(void main() {
    vec4 t = texture(u_texture, v_uv);
    vec4 c = t * v_color * u_color;
    o_color = vec4(c.rgb + u_glow * t.a, c.a);
}
)",
    // Mask shapes mark the stencil where the texture is solid enough.
    R"(void main() {
    if (texture(u_texture, v_uv).a <= u_cutoff) discard;
    o_color = vec4(0.0);
}
)",
};

// What the device reads per vertex: 16 bytes, two thirds of the queue's
// own. A 2D pass needs no depth (cameras look straight down z, and the clip
// depth is 0 whatever it is); texture coordinates lie in 0..1 and keep
// 1/65535 of a texture's side, a sixteenth of a texel of the largest atlas.
struct GpuVertex {
    float x, y;
    uint16_t u, v;
    Color32 color;
};
static_assert(sizeof(GpuVertex) == 16);

// What the device reads per upright rectangle (a sprite, a glyph, an
// interface image): 28 bytes, where its four vertices and six indices take 76.
struct GpuRect {
    float x0, x1, y0, y1;  // left, right, bottom, top (a flip swaps them)
    uint16_t u0, u1, v0, v1;
    Color32 color;
};
static_assert(sizeof(GpuRect) == 28);

uint16_t Unorm16(float t) {
    return static_cast<uint16_t>(std::clamp(t, 0.f, 1.f) * 65535.f + 0.5f);
}

// The pass's vertices straight into the device's buffer. Mapped with its
// old contents given up, so a driver with draws of the previous pass still
// in flight gives fresh storage rather than waiting for them; the store is
// made anew only when it grows. False when the driver would not map it.
// WebGL maps nothing: there the pass is packed into memory of ours and
// handed over (the browser copies it whatever the call).
template <typename T, typename Fill>
bool Stream(GLenum target, size_t& capacity, size_t count, Fill fill) {
    const size_t bytes = count * sizeof(T);
#ifdef __EMSCRIPTEN__
    static std::vector<T> packed;
    packed.resize(count);
    fill(packed.data());
    if (bytes > capacity) {
        capacity = std::max(bytes, capacity * 2);
        glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), packed.data());
    return true;
#else
    if (bytes > capacity) {
        capacity = std::max(bytes, capacity * 2);
        glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
    void* mapped = glMapBufferRange(target, 0, static_cast<GLsizeiptr>(bytes),
                                    GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT);
    if (!mapped)
        return false;
    fill(static_cast<T*>(mapped));
    return glUnmapBuffer(target) == GL_TRUE;
#endif
}

// A uniform that a kind's shader does not use is dropped by the linker and its location stays -1,
// which glUniform calls ignore. DrawQueue can therefore set the cutoff or colour without asking
// which kind it has.
struct Program {
    GLuint id = 0;
    GLint uViewProjection = -1, uMainTexST = -1, uTexture = -1, uColor = -1, uCutoff = -1, uGlow = -1;
};

// How a batch goes to the device: runs of its commands, each drawn with one
// call, rectangles as instances and the rest as indexed triangles, in order.
struct Run {
    bool instanced;
    uint32_t first;  // the first instance, or the first index
    uint32_t count;  // instances, or indices
    // Indexed runs: the vertices their indices reach, told to the driver so
    // that it need not scan the indices for them.
    uint32_t firstVertex;
    uint32_t lastVertex;
};

struct State {
    bool active = false;
    // By vertices ([0]) and by instances ([1]), per Mode.
    Program programs[2][kModes];
    GLuint vao = 0, vbo = 0, ibo = 0, white = 0;
    GLuint instanceVao = 0, instanceVbo = 0;
    GLuint target = 0;
    size_t vboBytes = 0, iboBytes = 0, instanceBytes = 0;
    bool instancing = true;
    // The pass being drawn: its runs, and where each batch's begin (one more
    // entry than batches). Kept for their memory.
    std::vector<Run> runs;
    std::vector<uint32_t> batchRuns;
    std::string description;
    RectInt damage;  // empty: nothing is cut
};
State& S() {
    static State s;
    return s;
}

// A scissor cut to the frame's damage.
RectInt Cut(RectInt area) {
    return S().damage.empty() ? area : area.Intersect(S().damage);
}

GLuint Compile(GLenum type, const char* source) {
    GLuint sh = glCreateShader(type);
    glShaderSource(sh, 1, &source, nullptr);
    glCompileShader(sh);
    GLint ok = 0;
    glGetShaderiv(sh, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(sh, sizeof log, nullptr, log);
        Debug::LogError("GraphicsDevice: a shader does not compile: {}", log);
        glDeleteShader(sh);
        return 0;
    }
    return sh;
}

// The sprite vertex shader (by vertices or by instances) with one kind's
// fragment shader; 0 (logged) when it does not build.
GLuint Link(bool instanced, const char* fragmentSource) {
    const std::string vertex = instanced ? std::string(kInstanceHead) + "#define INSTANCED\n" + kVertexBody
                                         : std::string(kVertexHead) + kVertexBody;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex.c_str());
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    if (!vs || !fs) {
        if (vs)
            glDeleteShader(vs);
        if (fs)
            glDeleteShader(fs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        Debug::LogError("GraphicsDevice: a sprite program does not link: {}", log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Every vertex of the batch fully opaque: with an opaque texture and colour
// the blend would give back the source, so it is left off.
bool OpaqueVertices(const RenderQueue& queue, const RenderBatch& b) {
    // Goes through the indices, since a batch is a range of them: firstIndex 6 and indexCount 12
    // look at indices 6 to 17. The cost grows with the batch, so DrawQueue asks this last.
    const auto& vertices = queue.vertices();
    const auto& indices = queue.indices();
    for (uint32_t i = b.firstIndex; i < b.firstIndex + b.indexCount; ++i)
        if (vertices[indices[i]].color.a != 255)
            return false;
    return true;
}

// Mesa's software rasterisers run every instance through their whole vertex
// pipeline on their own, copies included: 10,000 instanced sprites cost the
// game thread more there than their 40,000 vertices, so they get vertices.
// A GPU (and the browser, which names none) takes the instances.
bool SoftwareVertexPipeline(const char* renderer) {
    if (!renderer)
        return false;
    const std::string name(renderer);
    return name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos;
}

// Acts on the texture bound to the active unit. Neither filter uses mipmaps, so a texture with
// level 0 alone is complete; GL's default minifying filter would need the whole chain.
void ApplySampling(bool bilinear, bool repeat) {
    const GLint filter = bilinear ? GL_LINEAR : GL_NEAREST;
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

// Masks nest by counting: a pixel's stencil value is the number of masks around it. Writing with
// ref 2 raises to 2 only the pixels that hold 1, so a child mask stays within its parent; erasing
// with ref 2 brings them back to 1. Inside draws where the value equals ref, Outside where it
// differs.
void ApplyStencil(const StencilState& st) {
    using M = StencilState::Mode;
    if (st.mode == M::Off) {
        glDisable(GL_STENCIL_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        return;
    }
    glEnable(GL_STENCIL_TEST);
    // The write mask also limits the increments and decrements below, so all eight bits must be
    // open.
    glStencilMask(0xFF);
    switch (st.mode) {
        case M::Write:
            glStencilFunc(GL_EQUAL, st.ref - 1, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
            break;
        case M::Erase:
            glStencilFunc(GL_EQUAL, st.ref, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
            break;
        case M::Inside:
            glStencilFunc(GL_EQUAL, st.ref, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
            break;
        case M::Outside:
            glStencilFunc(GL_NOTEQUAL, st.ref, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
            break;
        case M::Off:
            break;
    }
    // Mask shapes change only the stencil; their colour must not reach the picture.
    const GLboolean color = (st.mode == M::Write || st.mode == M::Erase) ? GL_FALSE : GL_TRUE;
    glColorMask(color, color, color, color);
}

}  // namespace

bool GlesGraphics::Initialize() {
    State& s = S();
    if (s.active)
        return true;
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!version) {
        Debug::LogError("GraphicsDevice: no current graphics context");
        return false;
    }
    s.description = std::string(version) + " (" + (renderer ? renderer : "unknown") + ")";
    s.instancing = !SoftwareVertexPipeline(renderer);

    for (int k = 0; k < 2 * kModes; ++k) {
        const int mode = k % kModes;
        Program& pr = s.programs[k / kModes][mode];
        pr.id = Link(k >= kModes, (std::string(kFragmentHead) + kFragmentBodies[mode]).c_str());
        if (!pr.id) {
            for (auto& kind : s.programs)
                for (Program& built : kind) {
                    if (built.id)
                        glDeleteProgram(built.id);
                    built = {};
                }
            return false;
        }
        pr.uViewProjection = glGetUniformLocation(pr.id, "u_viewProjection");
        pr.uMainTexST = glGetUniformLocation(pr.id, "u_mainTexST");
        pr.uTexture = glGetUniformLocation(pr.id, "u_texture");
        pr.uColor = glGetUniformLocation(pr.id, "u_color");
        pr.uCutoff = glGetUniformLocation(pr.id, "u_cutoff");
        pr.uGlow = glGetUniformLocation(pr.id, "u_glow");
    }

    glGenVertexArrays(1, &s.vao);
    glBindVertexArray(s.vao);
    glGenBuffers(1, &s.vbo);
    glGenBuffers(1, &s.ibo);
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ibo);
    const auto stride = static_cast<GLsizei>(sizeof(GpuVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_UNSIGNED_SHORT, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(GpuVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(GpuVertex, color)));
    // The rectangles' attributes advance once per instance; where they start
    // is set per run, since ES 3.0 has no base instance.
    glGenVertexArrays(1, &s.instanceVao);
    glBindVertexArray(s.instanceVao);
    glGenBuffers(1, &s.instanceVbo);
    for (GLuint location = 0; location < 3; ++location) {
        glEnableVertexAttribArray(location);
        glVertexAttribDivisor(location, 1);
    }
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    s.vboBytes = s.iboBytes = s.instanceBytes = 0;

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &s.white);
    glBindTexture(GL_TEXTURE_2D, s.white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    ApplySampling(false, false);

    s.active = true;
    s.target = 0;
    Debug::Log("GraphicsDevice: {}", s.description);
    return true;
}

void GlesGraphics::Shutdown() {
    State& s = S();
    if (!s.active)
        return;
    glDeleteTextures(1, &s.white);
    glDeleteBuffers(1, &s.vbo);
    glDeleteBuffers(1, &s.ibo);
    glDeleteBuffers(1, &s.instanceVbo);
    glDeleteVertexArrays(1, &s.vao);
    glDeleteVertexArrays(1, &s.instanceVao);
    for (auto& kind : s.programs)
        for (Program& pr : kind) {
            glDeleteProgram(pr.id);
            pr = {};
        }
    s.vao = s.vbo = s.ibo = s.white = s.instanceVao = s.instanceVbo = 0;
    s.active = false;
    s.damage = {};
}

// Points into the shared State, so it lasts until a later Initialize writes the text again; empty
// before the first one.
const char* GlesGraphics::description() const {
    return S().description.c_str();
}

void GlesGraphics::SetTargetFramebuffer(uint32_t framebuffer) {
    S().target = framebuffer;
    if (S().active)
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

namespace {

// A new texture of the rows given (null: storage only), left bound.
GLuint MakeTexture(int width, int height, const uint8_t* rgba, bool bilinear, bool repeat) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    ApplySampling(bilinear, repeat);
    return t;
}

void WriteRows(GLuint handle, int firstRow, int width, int rows, const uint8_t* rgba) {
    glBindTexture(GL_TEXTURE_2D, handle);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, firstRow, width, rows, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

}  // namespace

uint32_t GlesGraphics::CreateTexture(int width, int height, const uint8_t* rgba, bool bilinear, bool repeat) {
    if (!S().active)
        return 0;
    return MakeTexture(width, height, rgba, bilinear, repeat);
}

namespace {

// The upload thread's steps of several textures interleave on its context:
// each reads the errors its own calls left, and none is left for the next.
bool StepFailed() {
    bool failed = false;
    while (glGetError() != GL_NO_ERROR)
        failed = true;
    return failed;
}

}  // namespace

uint32_t GlesGraphics::CreateSharedTexture(int width, int height, bool bilinear, bool repeat) {
    StepFailed();
    GLuint t = MakeTexture(width, height, nullptr, bilinear, repeat);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (!StepFailed())
        return t;
    glDeleteTextures(1, &t);
    return 0;
}

bool GlesGraphics::FillSharedTexture(uint32_t handle, int firstRow, int width, int rows,
                                     const uint8_t* rgba) {
    if (!handle || rows <= 0)
        return false;
    WriteRows(handle, firstRow, width, rows, rgba);
    glBindTexture(GL_TEXTURE_2D, 0);
    return !StepFailed();
}

bool GlesGraphics::FinishSharedTexture(uint32_t handle) {
    // Done, not just queued: the game thread's context draws it next, and a
    // texture is only complete for another context once its commands finished.
    glFinish();
    if (!StepFailed())
        return true;
    GLuint t = handle;
    glDeleteTextures(1, &t);
    return false;
}

// Rewrites the pixels in place and keeps the handle and its sampling; width and height must fit
// the size the texture was created with.
void GlesGraphics::UpdateTexture(uint32_t handle, int width, int height, const uint8_t* rgba) {
    if (!S().active || !handle)
        return;
    glBindTexture(GL_TEXTURE_2D, handle);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

void GlesGraphics::UpdateTextureRows(uint32_t handle, int firstRow, int width, int rows,
                                     const uint8_t* rgba) {
    if (S().active && handle && rows > 0)
        WriteRows(handle, firstRow, width, rows, rgba);
}

void GlesGraphics::SetTextureSampling(uint32_t handle, bool bilinear, bool repeat) {
    if (!S().active || !handle)
        return;
    glBindTexture(GL_TEXTURE_2D, handle);
    ApplySampling(bilinear, repeat);
}

void GlesGraphics::DestroyTexture(uint32_t handle) {
    if (!S().active || !handle)
        return;
    GLuint t = handle;
    glDeleteTextures(1, &t);
}

void GlesGraphics::SetDamage(RectInt area) {
    S().damage = area;
}

void GlesGraphics::SetQuadInstancing(bool on) {
    S().instancing = on;
}

bool GlesGraphics::quadInstancing() const {
    return S().instancing;
}

void GlesGraphics::Clear(RectInt area, bool color, Color c, bool stencil) {
    area = Cut(area);
    if (!S().active || area.empty() || (!color && !stencil))
        return;
    glEnable(GL_SCISSOR_TEST);
    glScissor(area.x, area.y, area.width, area.height);
    GLbitfield bits = 0;
    if (color) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(c.r, c.g, c.b, c.a);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (stencil) {
        glStencilMask(0xFF);
        glClearStencil(0);
        bits |= GL_STENCIL_BUFFER_BIT;
    }
    glClear(bits);
    glDisable(GL_SCISSOR_TEST);
}

namespace {

// Splits every batch into runs and counts what the pass sends: rectangles
// as instances (where instancing is on), everything else as vertices and
// indices.
void PlanRuns(const RenderQueue& queue, bool instancing, size_t& instances, size_t& vertices,
              size_t& indices) {
    State& s = S();
    s.runs.clear();
    s.batchRuns.clear();
    instances = vertices = indices = 0;
    for (const RenderBatch& b : queue.batches()) {
        s.batchRuns.push_back(static_cast<uint32_t>(s.runs.size()));
        for (uint32_t i = b.firstDrawn; i < b.firstDrawn + b.drawnCount; ++i) {
            const bool rect = instancing && queue.drawnIsRect(i);
            const auto count = static_cast<uint32_t>(rect ? 1 : queue.drawnIndices(i).size());
            if (s.runs.size() > s.batchRuns.back() && s.runs.back().instanced == rect) {
                s.runs.back().count += count;
            } else {
                const auto v = static_cast<uint32_t>(vertices);
                s.runs.push_back({rect, static_cast<uint32_t>(rect ? instances : indices), count, v, v});
            }
            if (rect) {
                ++instances;
            } else {
                // Every index of a command lies within its own vertices.
                vertices += queue.drawnVertices(i).size();
                indices += count;
                s.runs.back().lastVertex = static_cast<uint32_t>(vertices - 1);
            }
        }
    }
    s.batchRuns.push_back(static_cast<uint32_t>(s.runs.size()));
}

template <typename Fn>
void ForEachDrawn(const RenderQueue& queue, Fn fn) {
    for (const RenderBatch& b : queue.batches())
        for (uint32_t i = b.firstDrawn; i < b.firstDrawn + b.drawnCount; ++i)
            fn(i);
}

// The pass's rectangles, vertices and indices straight into the device's
// buffers, in the order PlanRuns counted them.
bool StreamPass(const RenderQueue& queue, bool instancing, size_t instances, size_t vertices, size_t indices,
                bool shortIndices) {
    State& s = S();
    if (instances > 0) {
        glBindBuffer(GL_ARRAY_BUFFER, s.instanceVbo);
        const bool ok = Stream<GpuRect>(GL_ARRAY_BUFFER, s.instanceBytes, instances, [&](GpuRect* out) {
            ForEachDrawn(queue, [&](uint32_t i) {
                if (!queue.drawnIsRect(i))
                    return;
                // Bottom-left, bottom-right, top-right, top-left.
                const SpriteVertex* c = queue.drawnVertices(i).data();
                *out++ = {c[0].position.x,    c[1].position.x,    c[0].position.y,
                          c[2].position.y,    Unorm16(c[0].uv.x), Unorm16(c[1].uv.x),
                          Unorm16(c[0].uv.y), Unorm16(c[2].uv.y), c[0].color};
            });
        });
        if (!ok)
            return false;
    }
    if (indices == 0)
        return true;
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
    const bool ok = Stream<GpuVertex>(GL_ARRAY_BUFFER, s.vboBytes, vertices, [&](GpuVertex* out) {
        ForEachDrawn(queue, [&](uint32_t i) {
            if (instancing && queue.drawnIsRect(i))
                return;
            for (const SpriteVertex& v : queue.drawnVertices(i))
                *out++ = {v.position.x, v.position.y, Unorm16(v.uv.x), Unorm16(v.uv.y), v.color};
        });
    });
    if (!ok)
        return false;
    // Each command's indices are its own; they move by where its vertices went.
    const auto fillIndices = [&](auto* out) {
        using Index = std::remove_pointer_t<decltype(out)>;
        uint32_t base = 0;
        ForEachDrawn(queue, [&](uint32_t i) {
            if (instancing && queue.drawnIsRect(i))
                return;
            for (uint16_t k : queue.drawnIndices(i))
                *out++ = static_cast<Index>(base + k);
            base += static_cast<uint32_t>(queue.drawnVertices(i).size());
        });
    };
    return shortIndices ? Stream<uint16_t>(GL_ELEMENT_ARRAY_BUFFER, s.iboBytes, indices,
                                           [&](uint16_t* out) { fillIndices(out); })
                        : Stream<uint32_t>(GL_ELEMENT_ARRAY_BUFFER, s.iboBytes, indices,
                                           [&](uint32_t* out) { fillIndices(out); });
}

// The rectangles' attributes from instance `first` on.
void PointInstancesAt(uint32_t first) {
    const auto stride = static_cast<GLsizei>(sizeof(GpuRect));
    const auto at = [first](size_t offset) {
        return reinterpret_cast<void*>(static_cast<uintptr_t>(first) * sizeof(GpuRect) + offset);
    };
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(GpuRect, x0)));
    glVertexAttribPointer(1, 4, GL_UNSIGNED_SHORT, GL_TRUE, stride, at(offsetof(GpuRect, u0)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(GpuRect, color)));
}

// Puts a program to use with a batch's material; its uniforms are set again
// only when the program or the material changed.
struct ProgramUse {
    const Program* program = nullptr;
    const Material* material = reinterpret_cast<const Material*>(1);

    void Use(const Program& pr, int mode, const Material* mat, const Material& m,
             const Matrix4x4& viewProjection) {
        const bool changed = &pr != program;
        if (changed) {
            glUseProgram(pr.id);
            glUniformMatrix4fv(pr.uViewProjection, 1, GL_FALSE, viewProjection.m);
            glUniform1i(pr.uTexture, 0);
        }
        if (!changed && mat == material)
            return;
        const Color c = m.color();
        glUniform4f(pr.uColor, c.r, c.g, c.b, c.a);
        glUniform1f(pr.uCutoff, m.GetFloat("_Cutoff", 0.5f));
        if (mode == kGlow) {
            const Color g = m.GetColor("_GlowColor", Color::clear());
            const float k = m.GetFloat("_GlowBrightness", 1.f) * g.a;
            glUniform3f(pr.uGlow, g.r * k, g.g * k, g.b * k);
        }
        const Vector2 sc2 = m.mainTextureScale(), of = m.mainTextureOffset();
        glUniform4f(pr.uMainTexST, sc2.x, sc2.y, of.x, of.y);
        program = &pr;
        material = mat;
    }
};

}  // namespace

int GlesGraphics::DrawQueue(const RenderQueue& queue, const Matrix4x4& viewProjection, RectInt viewport,
                            Vector2 screenOrigin, int* texturesNotReady) {
    State& s = S();
    if (!s.active || queue.batches().empty() || viewport.empty())
        return 0;

    // The pass is written once, packed, where the device reads it; indices
    // take two bytes while the pass's other vertices allow (nearly always).
    const bool instancing = s.instancing;
    size_t instances = 0, vertexCount = 0, indexCount = 0;
    PlanRuns(queue, instancing, instances, vertexCount, indexCount);
    const bool shortIndices = vertexCount <= 65536;
    glBindVertexArray(s.vao);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ibo);
    if (!StreamPass(queue, instancing, instances, vertexCount, indexCount, shortIndices)) {
        Debug::LogError("GraphicsDevice: the pass's vertices could not be written to the device");
        glBindVertexArray(0);
        return 0;
    }
    const GLenum indexType = shortIndices ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    const size_t indexSize = shortIndices ? sizeof(uint16_t) : sizeof(uint32_t);
    if (instances > 0) {
        glBindVertexArray(s.instanceVao);
        glBindBuffer(GL_ARRAY_BUFFER, s.instanceVbo);
    }
    bool instanceVaoBound = instances > 0;

    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_SCISSOR_TEST);

    // Every texture of the pass is asked for before the first is drawn: a draw
    // held up while an upload writes would otherwise name the others late.
    for (const RenderBatch& b : queue.batches())
        if (b.state.texture && !b.state.texture->uploaded())
            b.state.texture->NativeHandle();

    const Texture* lastTexture = reinterpret_cast<const Texture*>(1);
    ProgramUse programs;
    int lastMode = -1;
    const Material* lastBlendMaterial = reinterpret_cast<const Material*>(1);
    int blending = -1;  // unknown, off, on
    int calls = 0;
    for (size_t bi = 0; bi < queue.batches().size(); ++bi) {
        const RenderBatch& b = queue.batches()[bi];
        // A texture still on a worker is not drawn: the frame is reported incomplete.
        GLuint handle = 0;
        if (b.state.texture && b.state.texture != lastTexture) {
            handle = b.state.texture->NativeHandle();
            if (!handle && b.state.texture->decoding()) {
                if (texturesNotReady)
                    ++*texturesNotReady;
                continue;
            }
        }
        if (b.clearStencil) {
            const RectInt all = Cut(viewport);
            glScissor(all.x, all.y, all.width, all.height);
            glStencilMask(0xFF);
            glClearStencil(0);
            glClear(GL_STENCIL_BUFFER_BIT);
        }
        // Clip rectangles are screen pixels; the scissor is the viewport cut by them.
        RectInt sc = Cut(viewport);
        if (sc.empty())
            continue;
        if (!b.state.clip.empty()) {
            const int cx = b.state.clip.x + static_cast<int>(screenOrigin.x);
            const int cy = b.state.clip.y + static_cast<int>(screenOrigin.y);
            const int x0 = std::max(sc.x, cx), y0 = std::max(sc.y, cy);
            const int x1 = std::min(sc.x + sc.width, cx + b.state.clip.width);
            const int y1 = std::min(sc.y + sc.height, cy + b.state.clip.height);
            sc = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
            if (sc.empty())
                continue;
        }
        glScissor(sc.x, sc.y, sc.width, sc.height);

        const Material* mat = b.state.material;
        const Material& m = mat ? *mat : Material::DefaultSprite();
        const bool maskWrite = b.state.stencil.mode == StencilState::Mode::Write ||
                               b.state.stencil.mode == StencilState::Mode::Erase;
        int mode = kSprite;
        if (maskWrite)
            mode = kMaskWrite;
        else if (m.shader() == ShaderKind::Cutoff)
            mode = kCutoff;
        else if (m.shader() == ShaderKind::Glow)
            mode = kGlow;
        else if (m.color() != Color::white())
            mode = kTinted;
        if (mode != lastMode || mat != lastBlendMaterial) {
            if (mode == kGlow)
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            else
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            lastMode = mode;
            lastBlendMaterial = mat;
        }
        if (b.state.texture != lastTexture) {
            glBindTexture(GL_TEXTURE_2D, handle ? handle : s.white);
            lastTexture = b.state.texture;
        }
        // An opaque layer (a background) is written as it is, without the blend's read.
        const bool opaque = (mode == kSprite || mode == kTinted) && m.color().a >= 1.f &&
                            (!b.state.texture || b.state.texture->opaque()) && OpaqueVertices(queue, b);
        if (blending != (opaque ? 0 : 1)) {
            blending = opaque ? 0 : 1;
            if (opaque)
                glDisable(GL_BLEND);
            else
                glEnable(GL_BLEND);
        }
        ApplyStencil(b.state.stencil);
        for (uint32_t r = s.batchRuns[bi]; r < s.batchRuns[bi + 1]; ++r) {
            const Run& run = s.runs[r];
            const Program& pr = s.programs[run.instanced ? 1 : 0][mode];
            programs.Use(pr, mode, mat, m, viewProjection);
            if (maskWrite)
                glUniform1f(pr.uCutoff, b.state.stencil.alphaCutoff);
            if (run.instanced) {
                if (!instanceVaoBound) {
                    glBindVertexArray(s.instanceVao);
                    instanceVaoBound = true;
                }
                PointInstancesAt(run.first);
                glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(run.count));
            } else {
                if (instanceVaoBound) {
                    glBindVertexArray(s.vao);
                    instanceVaoBound = false;
                }
                glDrawRangeElements(GL_TRIANGLES, run.firstVertex, run.lastVertex,
                                    static_cast<GLsizei>(run.count), indexType,
                                    reinterpret_cast<void*>(static_cast<uintptr_t>(run.first) * indexSize));
            }
            ++calls;
        }
    }
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindVertexArray(0);
    return calls;
}

// Reads the bound framebuffer as tightly packed RGBA, four bytes a pixel, so 10x10 gives 400
// bytes. GL puts the bottom row first.
bool GlesGraphics::ReadPixels(RectInt area, std::vector<uint8_t>& out) {
    if (!S().active || area.empty())
        return false;
    out.resize(static_cast<size_t>(area.width) * area.height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(area.x, area.y, area.width, area.height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return glGetError() == GL_NO_ERROR;
}

// Returns a framebuffer that owns a colour and a stencil renderbuffer, and leaves it bound as the
// target; on failure it returns 0 with the default framebuffer bound.
uint32_t GlesGraphics::CreateOffscreenTarget(int width, int height) {
    if (!S().active)
        return 0;
    GLuint fbo = 0, color = 0, stencil = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    // The masks need a stencil and nothing draws with depth: a stencil of its
    // own is a quarter of the memory a depth-and-stencil buffer takes, and a
    // software rasteriser clears every byte of it before the first frame.
    glGenRenderbuffers(1, &stencil);
    glBindRenderbuffer(GL_RENDERBUFFER, stencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // Not every driver takes a stencil alone.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
        // The same renderbuffer is given new storage, so there is still one object to delete
        // whichever format was taken.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Debug::LogError("GraphicsDevice: a {}x{} offscreen target is not complete", width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteRenderbuffers(1, &color);
        glDeleteRenderbuffers(1, &stencil);
        glDeleteFramebuffers(1, &fbo);
        return 0;
    }
    S().target = fbo;
    return fbo;
}

// The caller holds only the framebuffer's name, so its renderbuffers are looked up from the
// attachments before it is deleted. A combined depth and stencil buffer is found at the stencil
// attachment as well. The default framebuffer is bound afterwards.
void GlesGraphics::DestroyOffscreenTarget(uint32_t framebuffer) {
    if (!S().active || !framebuffer)
        return;
    GLuint fbo = framebuffer;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    GLint color = 0, stencil = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &color);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &stencil);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLuint rb[2] = {static_cast<GLuint>(color), static_cast<GLuint>(stencil)};
    // GL ignores the name 0, so an attachment that was not there needs no test.
    glDeleteRenderbuffers(2, rb);
    glDeleteFramebuffers(1, &fbo);
    if (S().target == framebuffer)
        S().target = 0;
}

std::unique_ptr<GraphicsBackend> CreateGlesGraphics() {
    return std::make_unique<GlesGraphics>();
}

namespace {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// The whole pages inside the block: its first and last pages may hold the
// allocator's own bytes beside it.
bool ForgetPages(void* data, size_t bytes) {
    static const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t start = reinterpret_cast<uintptr_t>(data);
    const uintptr_t begin = (start + page - 1) / page * page;
    const uintptr_t end = (start + bytes) / page * page;
    return end > begin && madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED) == 0;
}
#endif

}  // namespace

void RegisterGlesGraphics() {
    if (!GraphicsDevice::hasBackend())
        GraphicsDevice::SetBackend(CreateGlesGraphics());
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // Under a software rasteriser the device's copy of a texture is process
    // memory too: the pixels of the rows it has are handed back as it grows.
    TextureLoader::SetForgetMemory(&ForgetPages);
#endif
}

}  // namespace engine
