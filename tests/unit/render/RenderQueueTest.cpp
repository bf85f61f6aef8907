#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {

// Each quad carries its own tag in x, so the drawing order can be read back.
void AddTagged(RenderQueue& q, float tag, SortKey key, DrawState state = {}) {
    SpriteVertex v[4];
    for (auto& c : v)
        c.position = {tag, 0.f, 0.f};
    q.AddQuad(state, key, v);
}

// Reads the x of the first vertex of every group of six indices, in index order. This holds only
// while the queue contains nothing but quads, at six indices each.
std::vector<float> DrawOrder(const RenderQueue& q) {
    std::vector<float> out;
    for (size_t i = 0; i < q.indices().size(); i += 6)
        out.push_back(q.vertices()[q.indices()[i]].position.x);
    return out;
}

// Key fields are bucket, layer, order and distance, compared in that order. Quad 6 leads through
// bucket -1 despite its layer 4, and quad 5 comes last through bucket 1 despite its layer -9.
// Within layer 0, order 5 puts quad 2 behind 4, 3 and 7, but still ahead of quad 1 on layer 1.
TEST(RenderQueueTest, SortsByBucketLayerOrderThenFartherFirstThenSubmission) {
    RenderQueue q;
    AddTagged(q, 1, {0, 1, 0, 0.f});
    AddTagged(q, 2, {0, 0, 5, 0.f});
    AddTagged(q, 3, {0, 0, 0, 1.f});   // same layer and order as 4, but nearer
    AddTagged(q, 4, {0, 0, 0, 3.f});   // farther: drawn first
    AddTagged(q, 5, {1, -9, 0, 0.f});  // a canvas, after every world layer
    AddTagged(q, 6, {-1, 4, 0, 0.f});  // a mask, before everything
    AddTagged(q, 7, {0, 0, 0, 1.f});   // ties with 3: submission order
    q.Build();
    EXPECT_EQ(DrawOrder(q), (std::vector<float>{6, 4, 3, 7, 2, 1, 5}));
}

// All quads of a case share one sort key, so they stay in submission order. Build may join
// neighbours but must not regroup: a, b, a, b stays four batches although two textures would fit
// in two.
TEST(RenderQueueTest, MergesOnlyNeighboursWithEqualState) {
    // The two textures have equal pixels but are separate objects, and that alone must keep their
    // batches apart.
    auto texA = Texture::FromPixels(1, 1, {255, 255, 255, 255});
    auto texB = Texture::FromPixels(1, 1, {255, 255, 255, 255});
    auto glow = Material::Create(ShaderKind::Glow);
    struct Case {
        const char* what;
        std::vector<DrawState> states;  // one quad each, in one sort position
        size_t batches;
    };
    // The states are filled from raw pointers, so texA, texB and glow have to stay alive until the
    // queues have been checked.
    DrawState a, b, aGlow;
    a.texture = texA.get();
    b.texture = texB.get();
    aGlow.texture = texA.get();
    aGlow.material = glow.get();
    DrawState aMasked = a;
    aMasked.stencil.mode = StencilState::Mode::Inside;
    DrawState aClipped = a;
    aClipped.clip = {0, 0, 10, 10};
    const std::vector<Case> cases = {
        {"one atlas", {a, a, a, a}, 1},
        {"two atlases alternating", {a, b, a, b}, 4},
        {"two atlases grouped", {a, a, b, b}, 2},
        {"a material in the middle", {a, aGlow, a}, 3},
        {"masked sprites", {a, aMasked, aMasked, a}, 3},
        {"a clip rectangle", {a, aClipped, aClipped}, 2},
    };
    for (const Case& c : cases) {
        RenderQueue q;
        for (size_t i = 0; i < c.states.size(); ++i)
            AddTagged(q, float(i), {0, 0, 0, 0.f}, c.states[i]);
        q.Build();
        EXPECT_EQ(q.batches().size(), c.batches) << c.what;
        EXPECT_EQ(q.quadCount(), c.states.size()) << c.what;
        // The batches together must cover six indices for each quad, so a merge that lost or
        // repeated a quad would show here.
        uint32_t indices = 0;
        for (const auto& batch : q.batches())
            indices += batch.indexCount;
        EXPECT_EQ(indices, c.states.size() * 6) << c.what;
    }
}

// The quad and the mesh have the same default state, so only the clear between them keeps them
// from merging. The clear gets no batch of its own: it is a flag on the batch that follows, which
// is why three commands give two batches.
TEST(RenderQueueTest, MeshesAndStencilClearsKeepTheirPlace) {
    RenderQueue q;
    SpriteVertex tri[3];
    for (auto& v : tri)
        v.position = {9.f, 0.f, 0.f};
    const uint16_t indices[] = {0, 1, 2, 0, 2, 7};  // the stray 7 must not reach another command's vertices
    AddTagged(q, 1, {1, 0, 0, 0.f});
    q.AddStencilClear({1, 0, 1, 0.f});
    q.AddMesh({}, {1, 0, 2, 0.f}, tri, indices);
    q.Build();
    ASSERT_EQ(q.batches().size(), 2u);
    EXPECT_FALSE(q.batches()[0].clearStencil);
    EXPECT_TRUE(q.batches()[1].clearStencil);
    EXPECT_EQ(q.batches()[1].indexCount, 6u);
    // The quad owns the first six indices, so the mesh starts at 6. Every one of its indices must
    // land on a vertex with x = 9, the stray one included; the quad's vertices have x = 1.
    for (uint32_t i = 0; i < 6; ++i)
        EXPECT_EQ(q.vertices()[q.indices()[6 + i]].position.x, 9.f);
}

// Draws left out after the sort go as if never submitted: the rest keep their
// order, neighbours of one state merge again, meshes keep their own
// triangles, and an opaque area follows the command that covers it.
TEST(RenderQueueTest, LeftOutDrawsGoAndTheRestKeepOrderBatchesAndOpaqueAreas) {
    auto texA = Texture::FromPixels(1, 1, {255, 255, 255, 255});
    auto texB = Texture::FromPixels(1, 1, {255, 255, 255, 255});
    DrawState a, b;
    a.texture = texA.get();
    b.texture = texB.get();
    RenderQueue q;
    // Submitted out of order: drawn 3 (b), 1 (a), 2 (b), mesh 4 (a), 5 (a).
    AddTagged(q, 1, {0, 0, 2, 0.f}, a);
    AddTagged(q, 2, {0, 0, 3, 0.f}, b);
    q.MarkOpaque({0.f, 0.f, 10.f, 10.f});
    AddTagged(q, 3, {0, 0, 1, 0.f}, b);
    SpriteVertex tri[3];
    for (auto& v : tri)
        v.position = {4.f, 0.f, 0.f};
    const uint16_t indices[] = {0, 1, 2};
    q.AddMesh(a, {0, 0, 4, 0.f}, tri, indices);
    AddTagged(q, 5, {0, 0, 5, 0.f}, a);
    q.MarkOpaque({1.f, 1.f, 2.f, 2.f});
    q.Build();
    const auto tags = [&q] {
        std::vector<float> out;
        for (size_t i = 0; i < q.drawnCount(); ++i)
            out.push_back(q.drawnVertices(i)[0].position.x);
        return out;
    };
    ASSERT_EQ(tags(), (std::vector<float>{3, 1, 2, 4, 5}));
    ASSERT_EQ(q.opaqueAreas().size(), 2u);
    EXPECT_EQ(q.opaqueAreas()[0].drawn, 2u);
    EXPECT_EQ(q.opaqueAreas()[1].drawn, 4u);

    // Leaving out the second drawn (1) and the third (2, which carries an area).
    q.LeaveOut({false, true, true, false, false});
    ASSERT_EQ(tags(), (std::vector<float>{3, 4, 5}));
    EXPECT_EQ(q.drawnVertices(1).size(), 3u) << "the mesh keeps its own vertices";
    // b, then the mesh and 5 of a merged into one batch.
    ASSERT_EQ(q.batches().size(), 2u);
    EXPECT_EQ(q.batches()[0].indexCount, 6u);
    EXPECT_EQ(q.batches()[1].indexCount, 9u);
    EXPECT_EQ(q.quadCount(), 2u) << "two quads and a triangle are left";
    for (uint32_t i = 6; i < 9; ++i)
        EXPECT_EQ(q.vertices()[q.indices()[i]].position.x, 4.f)
            << "the mesh's indices point at its own vertices";
    const auto areas = q.opaqueAreas();
    ASSERT_EQ(areas.size(), 1u) << "the area of a draw left out goes with it";
    EXPECT_EQ(areas[0].drawn, 2u);
    EXPECT_EQ(areas[0].area, (Rect{1.f, 1.f, 2.f, 2.f}));

    // Nothing flagged: nothing changes.
    q.LeaveOut({false, false, false});
    EXPECT_EQ(q.drawnCount(), 3u);
}

// A rectangle is what the device may draw from two x, two y, two u, two v
// and one colour: anything that needs its four corners must stay a quad.
TEST(RenderQueueTest, TellsUprightRectanglesFromOtherQuads) {
    const auto rect = [](float x0, float x1, float y0, float y1) {
        std::vector<SpriteVertex> v(4);
        v[0] = {{x0, y0, 0.f}, {0.f, 1.f}, {}};
        v[1] = {{x1, y0, 0.f}, {1.f, 1.f}, {}};
        v[2] = {{x1, y1, 0.f}, {1.f, 0.f}, {}};
        v[3] = {{x0, y1, 0.f}, {0.f, 0.f}, {}};
        return v;
    };
    struct Case {
        const char* what;
        std::vector<SpriteVertex> corners;
        bool isRect;
    };
    std::vector<Case> cases = {
        {"a sprite", rect(0.f, 1.f, 0.f, 2.f), true},
        {"flipped in x (right edge left of the left one)", rect(1.f, 0.f, 0.f, 2.f), true},
        {"flipped in y", rect(0.f, 1.f, 2.f, 0.f), true},
        {"at different depths (the device draws no depth)", rect(0.f, 1.f, 0.f, 1.f), true},
    };
    cases.back().corners[2].position.z = 3.f;
    auto rotated = rect(0.f, 1.f, 0.f, 1.f);
    rotated[1].position.y = 0.1f;
    rotated[2].position.y = 1.1f;
    cases.push_back({"rotated", rotated, false});
    auto sheared = rect(0.f, 1.f, 0.f, 1.f);
    sheared[3].position.x = 0.2f;
    cases.push_back({"sheared", sheared, false});
    auto gradient = rect(0.f, 1.f, 0.f, 1.f);
    gradient[2].color = {255, 0, 0, 255};
    cases.push_back({"a colour per corner", gradient, false});
    auto turnedTexture = rect(0.f, 1.f, 0.f, 1.f);
    std::swap(turnedTexture[1].uv, turnedTexture[3].uv);
    cases.push_back({"the texture turned a quarter", turnedTexture, false});
    for (const Case& c : cases) {
        RenderQueue q;
        SpriteVertex v[4] = {c.corners[0], c.corners[1], c.corners[2], c.corners[3]};
        q.AddQuad({}, {}, v);
        q.Build();
        ASSERT_EQ(q.drawnCount(), 1u);
        EXPECT_EQ(q.drawnIsRect(0), c.isRect) << c.what;
    }
    // A mesh is never one, even when its triangles happen to form a rectangle.
    RenderQueue q;
    const auto mesh = rect(0.f, 1.f, 0.f, 1.f);
    const uint16_t indices[] = {0, 1, 2, 0, 2, 3};
    q.AddMesh({}, {}, mesh, indices);
    q.Build();
    EXPECT_FALSE(q.drawnIsRect(0));
}

// Every batch names the drawn commands it holds, and their own indices give
// back exactly the triangles of the batch's index range: what a device that
// lays the commands out its own way (rectangles apart) relies on.
TEST(RenderQueueTest, BatchesNameTheirCommandsAndTheirTriangles) {
    auto texA = Texture::FromPixels(1, 1, {255, 255, 255, 255});
    DrawState a;
    a.texture = texA.get();
    RenderQueue q;
    SpriteVertex tri[3];
    for (auto& v : tri)
        v.position = {9.f, 0.f, 0.f};
    const uint16_t triangle[] = {2, 1, 0};
    AddTagged(q, 1, {0, 0, 0, 0.f}, a);
    q.AddMesh(a, {0, 0, 1, 0.f}, tri, triangle);
    AddTagged(q, 2, {0, 0, 2, 0.f}, a);
    q.AddStencilClear({0, 0, 3, 0.f});
    q.AddStencilClear({0, 0, 3, 0.f});
    AddTagged(q, 3, {0, 0, 4, 0.f}, a);
    AddTagged(q, 4, {0, 0, 5, 0.f});
    q.Build();
    ASSERT_EQ(q.batches().size(), 3u);
    const std::vector<std::pair<uint32_t, uint32_t>> expected = {{0, 3}, {5, 1}, {6, 1}};
    for (size_t b = 0; b < q.batches().size(); ++b) {
        const RenderBatch& batch = q.batches()[b];
        EXPECT_EQ(batch.firstDrawn, expected[b].first) << "batch " << b;
        EXPECT_EQ(batch.drawnCount, expected[b].second) << "batch " << b;
        std::vector<Vector3> fromCommands, fromBatch;
        for (uint32_t i = batch.firstDrawn; i < batch.firstDrawn + batch.drawnCount; ++i) {
            EXPECT_FALSE(q.drawnClearsStencil(i));
            for (uint16_t k : q.drawnIndices(i))
                fromCommands.push_back(q.drawnVertices(i)[k].position);
        }
        for (uint32_t i = batch.firstIndex; i < batch.firstIndex + batch.indexCount; ++i)
            fromBatch.push_back(q.vertices()[q.indices()[i]].position);
        EXPECT_EQ(fromCommands, fromBatch) << "batch " << b;
    }
    EXPECT_TRUE(q.drawnClearsStencil(3));
    EXPECT_TRUE(q.drawnIndices(3).empty());
}

// A scene with one camera at z = -10 looking at the origin. Its view spans x from -5.4 to 5.4 and
// y from -9.6 to 9.6, which the culling numbers below depend on.
class PipelineTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // Sorting layers are reached through static calls and not through the fixture's world, so
        // they are reset before each test.
        SortingLayer::Reset();
        GameObject* camGo = GameObject::Create("Main Camera");
        camGo->transform()->SetPosition({0.f, 0.f, -10.f});
        m_camera = camGo->AddComponent<Camera>();
        m_camera->SetOrthographicSize(9.6f);  // 10.8 × 19.2 units on a 1080 × 1920 screen
        m_texA = MakeTexture();
        m_texB = MakeTexture();
    }
    // Creates a one-unit square centred on the given point. The returned renderer belongs to its
    // GameObject; callers use the pointer only to adjust it further.
    SpriteRenderer* Add(const std::string& name, Vector3 at, std::shared_ptr<Texture> tex,
                        const char* layer = "Default", int order = 0) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        auto* r = go->AddComponent<SpriteRenderer>();
        r->SetSprite(MakeSprite(std::move(tex)));
        r->SetSortingLayerName(layer);
        r->SetSortingOrder(order);
        return r;
    }
    // Builds the camera's queue anew on each call, so changes to the scene show up. A quad's first
    // vertex is on its left edge, and adding half a unit gives back the object's x. That works
    // only for unscaled, unflipped sprites from Add.
    std::vector<float> DrawnX() {
        const RenderQueue& q = RenderPipeline::BuildCameraQueue(*m_camera);
        std::vector<float> xs;
        for (size_t i = 0; i < q.indices().size(); i += 6)
            xs.push_back(q.vertices()[q.indices()[i]].position.x + 0.5f);
        return xs;
    }

    Camera* m_camera = nullptr;
    std::shared_ptr<Texture> m_texA, m_texB;
};

// The layer outranks the order: "back" has order 50 and still draws first. At equal layer and
// order the farther sprite goes first, so z = 3, 13 units from the camera, precedes z = -1, 9
// units away.
TEST_F(PipelineTest, SortingLayersThenOrderThenDepth) {
    Add("front", {1.f, 0.f, 0.f}, m_texA, "Effect");
    Add("back", {2.f, 0.f, 0.f}, m_texA, "Background", 50);
    Add("order 2", {3.f, 0.f, 0.f}, m_texA, "Default", 2);
    Add("near", {4.f, 0.f, -1.f}, m_texA);
    Add("far", {5.f, 0.f, 3.f}, m_texA);
    EXPECT_EQ(DrawnX(), (std::vector<float>{2, 5, 4, 3, 1}));
    // An unknown layer draws on Default.
    Add("nowhere", {-1.f, 0.f, -2.f}, m_texA, "No Such Layer", 1);
    EXPECT_EQ(DrawnX(), (std::vector<float>{2, 5, 4, -1, 3, 1}));
}

TEST_F(PipelineTest, CullsWhatIsOutOfViewOrOnAnotherLayer) {
    Add("centre", {0.f, 0.f, 0.f}, m_texA);
    Add("edge", {5.8f, 0.f, 0.f}, m_texA);    // half a unit wide: still overlaps x = 5.4
    Add("right", {6.0f, 0.f, 0.f}, m_texA);   // starts at 5.5: outside
    Add("above", {0.f, 10.2f, 0.f}, m_texA);  // starts at 9.7: outside
    Add("far above", {0.f, 100.f, 0.f}, m_texA);
    auto* hidden = Add("other layer", {1.f, 1.f, 0.f}, m_texA);
    hidden->gameObject()->SetLayer(5);
    // Clears only bit 5, the hidden sprite's layer. That sprite stands at (1, 1), well inside the
    // view, so nothing but the mask can remove it.
    m_camera->SetCullingMask(~(1 << 5));
    EXPECT_EQ(DrawnX(), (std::vector<float>{0.f, 5.8f}));

    // The camera rises with the stack: what was above comes into view.
    m_camera->transform()->SetPosition({0.f, 100.f, -10.f});
    // The view now spans y from 90.4 to 109.6, so only "far above" is left.
    EXPECT_EQ(DrawnX(), (std::vector<float>{0.f}));
}

// Bounds are kept between frames while nothing they depend on changed: each
// of these changes must reach culling in the very next frame.
TEST_F(PipelineTest, CullingSeesEveryChangeOfWhatASpriteCovers) {
    GameObject* parent = GameObject::Create("parent");
    auto* r = Add("sprite", {6.0f, 0.f, 0.f}, m_texA);  // starts at 5.5: outside
    r->transform()->SetParent(parent->transform(), false);
    EXPECT_TRUE(DrawnX().empty());
    EXPECT_TRUE(DrawnX().empty()) << "kept bounds must stay outside too";

    r->SetSprite(Sprite::Create(m_texA, {0.f, 0.f, 300.f, 100.f}, {0.5f, 0.5f}, 100.f));  // 3 units wide
    EXPECT_EQ(DrawnX().size(), 1u) << "a wider sprite reaches into view";
    r->SetSprite(MakeSprite(m_texA, {0.f, 0.5f}));
    EXPECT_TRUE(DrawnX().empty()) << "back to one unit, drawn right of its pivot";
    r->SetFlipX(true);
    EXPECT_EQ(DrawnX().size(), 1u) << "flipped about its pivot, it lies left of x = 6";
    r->SetFlipX(false);
    EXPECT_TRUE(DrawnX().empty());
    parent->transform()->SetPosition({-1.f, 0.f, 0.f});
    EXPECT_EQ(DrawnX().size(), 1u) << "its parent moved it into view";
    r->transform()->SetLocalPosition({0.f, 30.f, 0.f});
    EXPECT_TRUE(DrawnX().empty()) << "moved out of view again";

    parent->transform()->SetPosition({0.f, 0.f, 0.f});
    r->transform()->SetLocalPosition({6.f, 0.f, 0.f});
    r->SetSprite(MakeSprite(m_texA));
    r->SetDrawMode(SpriteDrawMode::Sliced);
    r->SetSize({1.f, 1.f});
    EXPECT_TRUE(DrawnX().empty());
    r->SetSize({2.f, 1.f});
    EXPECT_EQ(DrawnX().size(), 1u) << "a sliced sprite's size reaches into view";
}

TEST_F(PipelineTest, BatchesByTextureAndMaterialAcrossTheSortedFrame) {
    auto glow = Material::Create(ShaderKind::Glow);
    for (int i = 0; i < 10; ++i)
        Add("a", {-4.f + i * 0.5f, 0.f, 0.f}, m_texA, "Default", 0);
    for (int i = 0; i < 5; ++i)
        Add("b", {-4.f + i * 0.5f, 1.f, 0.f}, m_texB, "Default", 1);
    for (int i = 0; i < 3; ++i)
        Add("glow", {-4.f + i * 0.5f, 2.f, 0.f}, m_texB, "Effect")->SetSharedMaterial(glow);
    // A second glow on atlas A sits between the B glows by order: it splits them.
    Add("glow a", {0.f, 3.f, 0.f}, m_texA, "Effect", 1)->SetSharedMaterial(glow);
    Add("glow b again", {0.f, 4.f, 0.f}, m_texB, "Effect", 2)->SetSharedMaterial(glow);
    const RenderQueue& q = RenderPipeline::BuildCameraQueue(*m_camera);
    EXPECT_EQ(q.quadCount(), 20u);
    // A(10) | B(5) | glow B(3) | glow A | glow B
    EXPECT_EQ(q.batches().size(), 5u);

    // Giving one renderer its own material copy breaks its batch off.
    auto* own = Add("own", {0.f, -1.f, 0.f}, m_texA, "Default", 0);
    // material() gives this renderer a copy of its own, unlike SetSharedMaterial above. The sprite
    // adds exactly one batch, 5 to 6; in the middle of the ten A sprites it would have split them
    // and added two.
    own->material()->SetColor(Color(1.f, 0.f, 0.f));
    EXPECT_EQ(RenderPipeline::BuildCameraQueue(*m_camera).batches().size(), 6u);
}

// The mask is created after the sprite yet has to be drawn before it, since the sprite's Inside
// test reads what the mask wrote to the stencil.
TEST_F(PipelineTest, MasksDrawFirstAndMaskedSpritesTestTheStencil) {
    auto* inside = Add("inside", {0.f, 0.f, 0.f}, m_texA, "Effect");
    inside->SetMaskInteraction(SpriteMaskInteraction::VisibleInsideMask);
    GameObject* maskGo = GameObject::Create("Mask");
    auto* mask = maskGo->AddComponent<SpriteMask>();
    mask->SetSprite(MakeSprite(m_texB));
    mask->SetAlphaCutoff(0.3f);
    const RenderQueue& q = RenderPipeline::BuildCameraQueue(*m_camera);
    ASSERT_EQ(q.batches().size(), 2u);
    EXPECT_EQ(q.batches()[0].state.stencil.mode, StencilState::Mode::Write);
    EXPECT_FLOAT_EQ(q.batches()[0].state.stencil.alphaCutoff, 0.3f);
    EXPECT_EQ(q.batches()[1].state.stencil.mode, StencilState::Mode::Inside);
    EXPECT_EQ(q.batches()[1].state.stencil.ref, 1);

    // Fully cut off, the mask marks nothing; the masked sprite still tests (and so hides).
    mask->SetAlphaCutoff(1.f);
    const RenderQueue& hidden = RenderPipeline::BuildCameraQueue(*m_camera);
    ASSERT_EQ(hidden.batches().size(), 1u);
    EXPECT_EQ(hidden.batches()[0].state.stencil.mode, StencilState::Mode::Inside);
}

TEST_F(PipelineTest, SubmittersAddToCameraPassesAndTheOverlay) {
    int cameraPasses = 0, overlayPasses = 0;
    // The callback runs once for the camera pass and once for the overlay, where view.camera is
    // null. It captures locals by reference, so it must be removed before the test returns.
    const int id = RenderPipeline::AddSubmitter([&](const RenderView& view, RenderQueue& queue) {
        if (view.camera) {
            ++cameraPasses;
            EXPECT_EQ(view.camera, m_camera);
        } else {
            ++overlayPasses;
            EXPECT_EQ(view.pixelRect.width, 1080);
        }
        SpriteVertex v[4];
        queue.AddQuad({}, {SortKey::kCanvasBucket, 0, 0, 0.f}, v);
    });
    Add("sprite", {0.f, 0.f, 0.f}, m_texA);
    RenderPipeline::Render();
    EXPECT_EQ(cameraPasses, 1);
    EXPECT_EQ(overlayPasses, 1);
    const RenderStats& stats = RenderPipeline::lastFrameStats();
    // The camera pass holds the sprite and one submitted quad, the overlay pass the other
    // submitted quad. Batches do not join across passes, so three quads take three draw calls.
    EXPECT_EQ(stats.passes, 2);
    EXPECT_EQ(stats.quads, 3);
    EXPECT_EQ(stats.drawCalls, 3);  // sprite, canvas quad (untextured) | overlay quad
    RenderPipeline::RemoveSubmitter(id);
    RenderPipeline::Render();
    EXPECT_EQ(RenderPipeline::lastFrameStats().quads, 1);
}

}  // namespace
