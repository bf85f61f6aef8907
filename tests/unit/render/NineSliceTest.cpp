// Nine-slice geometry, shared by sliced world sprites and sliced interface
// images: where the grid lines fall for a rectangle, a border and a scale, and
// which texture lines they show.

#include <gtest/gtest.h>

#include <array>

#include "RenderFixture.h"
#include "engine/core/Transform.h"
#include "engine/render/NineSlice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {

using Lines = std::array<float, 4>;

void ExpectLines(const float (&got)[4], const Lines& want, const char* what, const char* axis) {
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(got[i], want[i], 1e-5f) << what << ": " << axis << "[" << i << "]";
}

class NineSliceTest : public RenderFixture {
protected:
    // The right half of a 200 × 100 texture, so its coordinates are not the
    // whole texture's: u from 0.5 to 1, v from 0 (top) to 1 (bottom).
    std::shared_ptr<Sprite> SpriteWithBorder(Vector4 border) {
        return Sprite::Create(m_texture, {100.f, 0.f, 100.f, 100.f}, {0.5f, 0.5f}, 100.f, border);
    }
    std::shared_ptr<Texture> m_texture = MakeTexture(200, 100);
};

TEST_F(NineSliceTest, GridLinesFollowTheBorderTheRectangleAndTheScale) {
    struct Case {
        const char* what;
        Vector4 border;  // left, bottom, right, top in pixels
        Rect rect;
        float pixelsPerUnit;
        Lines xs, ys;
    };
    const Case cases[] = {
        {"borders fit, 100 pixels a unit",
         {10, 20, 30, 40},
         {0, 0, 2, 3},
         100.f,
         {0, 0.1f, 1.7f, 2},
         {0, 0.2f, 2.6f, 3}},
        {"interface scale: one pixel a unit, off the origin",
         {10, 20, 30, 40},
         {-50, -50, 200, 100},
         1.f,
         {-50, -40, 120, 150},
         {-50, -30, 10, 50}},
        {"two units a pixel doubles the borders",
         {10, 20, 30, 40},
         {0, 0, 100, 200},
         0.5f,
         {0, 20, 40, 100},
         {0, 40, 120, 200}},
        {"too narrow: left and right shrink in proportion and meet",
         {10, 20, 30, 40},
         {0, 0, 0.2f, 1.2f},
         100.f,
         {0, 0.05f, 0.05f, 0.2f},
         {0, 0.2f, 0.8f, 1.2f}},
        {"too small both ways", {10, 20, 30, 40}, {0, 0, 10, 15}, 2.f, {0, 2.5f, 2.5f, 10}, {0, 5, 5, 15}},
        {"exactly the borders: no middle, nothing shrinks",
         {10, 20, 30, 40},
         {0, 0, 20, 30},
         2.f,
         {0, 5, 5, 20},
         {0, 10, 10, 30}},
        {"zero borders: the middle is the whole rectangle",
         {0, 0, 0, 0},
         {1, 2, 3, 4},
         100.f,
         {1, 1, 4, 4},
         {2, 2, 6, 6}},
        {"one border only, squeezed",
         {50, 0, 0, 0},
         {0, 0, 0.25f, 1},
         100.f,
         {0, 0.25f, 0.25f, 0.25f},
         {0, 0, 1, 1}},
        {"a rectangle of no size", {10, 20, 30, 40}, {3, 4, 0, 0}, 100.f, {3, 3, 3, 3}, {4, 4, 4, 4}},
    };
    for (const Case& c : cases) {
        const auto sprite = SpriteWithBorder(c.border);
        const NineSlice s = NineSlice::Of(*sprite, c.rect, c.pixelsPerUnit);
        ExpectLines(s.xs, c.xs, c.what, "xs");
        ExpectLines(s.ys, c.ys, c.what, "ys");
        // The texture shows the whole border however much the rectangle squeezed it.
        const float fx[4] = {0.f, c.border.x / 100.f, 1.f - c.border.z / 100.f, 1.f};
        const float fy[4] = {0.f, c.border.y / 100.f, 1.f - c.border.w / 100.f, 1.f};
        ExpectLines(s.us,
                    {0.5f + 0.5f * fx[0], 0.5f + 0.5f * fx[1], 0.5f + 0.5f * fx[2], 0.5f + 0.5f * fx[3]},
                    c.what, "us");
        ExpectLines(s.vs, {1.f - fy[0], 1.f - fy[1], 1.f - fy[2], 1.f - fy[3]}, c.what, "vs");
    }
}

TEST_F(NineSliceTest, PiecesSqueezedToNothingAreEmptyAndTheOthersCarryTheirCornersTexels) {
    const auto framed = SpriteWithBorder({10, 20, 30, 40});
    const NineSlice fits = NineSlice::Of(*framed, {0, 0, 2, 3}, 100.f);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_FALSE(fits.At(column, row).empty()) << column << "," << row;
    // The bottom-left corner: the sprite's bottom-left texel up to the border lines.
    const NineSlice::Piece corner = fits.At(0, 0);
    EXPECT_EQ(corner.min, (Vector2{0.f, 0.f}));
    EXPECT_NEAR(corner.max.x, 0.1f, 1e-6f);
    EXPECT_NEAR(corner.max.y, 0.2f, 1e-6f);
    EXPECT_NEAR(corner.uvAtMin.x, 0.5f, 1e-6f);
    EXPECT_NEAR(corner.uvAtMin.y, 1.f, 1e-6f);
    EXPECT_NEAR(corner.uvAtMax.x, 0.55f, 1e-6f);
    EXPECT_NEAR(corner.uvAtMax.y, 0.8f, 1e-6f);
    // The top-right corner ends at the sprite's top-right texel.
    const NineSlice::Piece top = fits.At(2, 2);
    EXPECT_NEAR(top.uvAtMax.x, 1.f, 1e-6f);
    EXPECT_NEAR(top.uvAtMax.y, 0.f, 1e-6f);

    // Exactly as wide as the left and right borders: the middle column has nothing to draw.
    const NineSlice narrow = NineSlice::Of(*framed, {0, 0, 40, 300}, 1.f);
    for (int row = 0; row < 3; ++row) {
        EXPECT_FALSE(narrow.At(0, row).empty()) << row;
        EXPECT_TRUE(narrow.At(1, row).empty()) << row;
        EXPECT_FALSE(narrow.At(2, row).empty()) << row;
    }

    // Without borders only the middle piece is left, showing the whole sprite.
    const NineSlice plain = NineSlice::Of(*SpriteWithBorder({0, 0, 0, 0}), {0, 0, 2, 3}, 100.f);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(plain.At(column, row).empty(), column != 1 || row != 1) << column << "," << row;
    const NineSlice::Piece middle = plain.At(1, 1);
    EXPECT_EQ(middle.uvAtMin, (Vector2{0.5f, 1.f}));
    EXPECT_EQ(middle.uvAtMax, (Vector2{1.f, 0.f}));
}

// The world sprite draws the same grid, under its transform, mirrored in its
// texture coordinates when flipped.
TEST_F(NineSliceTest, SlicedSpriteRendererDrawsTheGridUnderItsTransform) {
    const auto sprite = SpriteWithBorder({10, 20, 30, 40});
    GameObject* go = GameObject::Create("Panel");
    go->transform()->SetPosition({5.f, 0.f, 0.f});
    go->transform()->SetLocalScale({2.f, 1.f, 1.f});
    auto* r = go->AddComponent<SpriteRenderer>();
    r->SetSprite(sprite);
    r->SetDrawMode(SpriteDrawMode::Sliced);
    r->SetSize({2.f, 3.f});
    const NineSlice grid = NineSlice::Of(*sprite, r->localBounds(), sprite->pixelsPerUnit());
    EXPECT_NEAR(grid.xs[0], -1.f, 1e-6f) << "centred on the pivot";

    for (const bool flip : {false, true}) {
        r->SetFlipX(flip);
        RenderQueue queue;
        r->Submit(RenderView{}, queue);
        queue.Build();
        ASSERT_EQ(queue.vertices().size(), 16u);
        ASSERT_EQ(queue.indices().size(), 54u) << "nine pieces of two triangles";
        const NineSlice slice = NineSlice::Of(*sprite, r->localBounds(), sprite->pixelsPerUnit());
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i) {
                const SpriteVertex& v = queue.vertices()[static_cast<size_t>(j * 4 + i)];
                EXPECT_NEAR(v.position.x, 5.f + 2.f * slice.xs[i], 1e-5f) << flip << " " << i << "," << j;
                EXPECT_NEAR(v.position.y, slice.ys[j], 1e-5f) << flip << " " << i << "," << j;
                EXPECT_NEAR(v.uv.x, slice.us[flip ? 3 - i : i], 1e-6f) << flip << " " << i << "," << j;
                EXPECT_NEAR(v.uv.y, slice.vs[j], 1e-6f) << flip << " " << i << "," << j;
            }
    }
}

}  // namespace
