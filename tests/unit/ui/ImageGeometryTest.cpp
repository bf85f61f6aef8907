/*
 * Builds image meshes directly into a VertexHelper for a given rectangle and checks their geometry
 * without drawing anything. Measure reduces a mesh to its total triangle area and bounding box,
 * which the tests compare with figures worked out by hand for filled, sliced, aspect-preserving
 * and trimmed images. The area shows how much is covered, while the bounds, and in places the
 * vertices themselves, show where it lies.
 */
#include <cmath>
#include <memory>

#include "UiFixture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

// The area the triangles cover, and their bounding box.
struct Coverage {
    float area = 0.f;
    Rect bounds;
};

// Sums the triangle areas without merging them, so overlapping triangles count twice and push the
// total above the true coverage. The bounds take in each vertex, including one that no index uses.
// An empty mesh gives area 0 and a default Rect.
Coverage Measure(const VertexHelper& vh) {
    Coverage c;
    const auto& v = vh.vertices();
    const auto& idx = vh.indices();
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const Vector2 a = v[idx[i]].position, b = v[idx[i + 1]].position, d = v[idx[i + 2]].position;
        // Half the cross product of two edges is the triangle's area: (0,0), (10,0), (0,4) gives
        // |10 * 4 - 0 * 0| / 2 = 20. The absolute value makes the winding order irrelevant.
        c.area += std::fabs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    if (!v.empty()) {
        // The limits start inverted and far outside the test rectangles, so the first vertex
        // replaces all four.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const auto& p : v) {
            x0 = std::min(x0, p.position.x);
            y0 = std::min(y0, p.position.y);
            x1 = std::max(x1, p.position.x);
            y1 = std::max(y1, p.position.y);
        }
        c.bounds = Rect::MinMax(x0, y0, x1, y1);
    }
    return c;
}

// An opaque 64 x 64 sprite with its pivot in the middle. The border is in pixels, and ppu sets how
// large those pixels become on the canvas.
std::shared_ptr<Sprite> SquareSprite(Vector4 border = {}, float ppu = 100.f) {
    auto tex = Texture::FromPixels(64, 64, std::vector<uint8_t>(64 * 64 * 4, 255));
    return Sprite::Create(tex, {0, 0, 64, 64}, {0.5f, 0.5f}, ppu, border);
}

}  // namespace

TEST_F(UiTest, FilledImagesCoverTheirShareOfTheRectangle) {
    struct Case {
        const char* what;
        Image::FillMethod method;
        int origin;
        float amount;
        Rect expectBounds;  // for the straight fills; empty: not checked
    };
    // The rectangle is 200 wide from -100, so 60% is 120 units: from the left it starts at -100,
    // from the right at 100 - 120 = -20. A quarter of the height is 50, which from the top starts
    // at 100 - 50 = 50.
    const Rect r{-100, -100, 200, 200};
    const Case cases[] = {
        {"horizontal from the left, 60%", Image::FillMethod::Horizontal, 0, 0.6f, {-100, -100, 120, 200}},
        {"horizontal from the right, 60%", Image::FillMethod::Horizontal, 1, 0.6f, {-20, -100, 120, 200}},
        {"vertical from the bottom, 25%", Image::FillMethod::Vertical, 0, 0.25f, {-100, -100, 200, 50}},
        {"vertical from the top, 25%", Image::FillMethod::Vertical, 1, 0.25f, {-100, 50, 200, 50}},
        {"radial 360, a quarter", Image::FillMethod::Radial360, 0, 0.25f, {}},
        {"radial 360, a half from the right", Image::FillMethod::Radial360, 1, 0.5f, {}},
        {"radial 360, three quarters", Image::FillMethod::Radial360, 2, 0.75f, {}},
        {"radial 360, whole", Image::FillMethod::Radial360, 3, 1.f, {}},
        {"radial 180, half", Image::FillMethod::Radial180, 0, 0.5f, {}},
        {"radial 90, half", Image::FillMethod::Radial90, 0, 0.5f, {}},
        {"radial 90, whole", Image::FillMethod::Radial90, 2, 1.f, {}},
    };
    Canvas* canvas = MakeCanvas();
    Image* img = MakeImage("Gauge", canvas->transform(), {200, 200});
    img->SetSprite(SquareSprite());
    img->SetType(Image::Type::Filled);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        img->SetFillMethod(c.method);
        img->SetFillOrigin(c.origin);
        img->SetFillAmount(c.amount);
        VertexHelper vh;
        img->BuildMesh(vh, r);
        // The sweep amounts are chosen so that area follows the share. A radial 360 fill of 1/16
        // would not fit this check: 22.5 degrees from the middle of a side covers 100 * 100 *
        // tan(22.5°) / 2, about 2071, not 40000 / 16 = 2500.
        const Coverage cov = Measure(vh);
        // On a square, by symmetry, these sweeps cover exactly their share.
        EXPECT_NEAR(cov.area, c.amount * r.width * r.height, 1.f);
        // The radial cases leave expectBounds at zero width, so only their area is compared.
        if (c.expectBounds.width > 0.f) {
            EXPECT_NEAR(cov.bounds.x, c.expectBounds.x, 1e-3f);
            EXPECT_NEAR(cov.bounds.y, c.expectBounds.y, 1e-3f);
            EXPECT_NEAR(cov.bounds.width, c.expectBounds.width, 1e-3f);
            EXPECT_NEAR(cov.bounds.height, c.expectBounds.height, 1e-3f);
        }
    }
    // Amount zero must yield no vertices at all, not a mesh of zero area. The image still has the
    // last case's radial 90 settings here.
    img->SetFillAmount(0.f);
    VertexHelper empty;
    img->BuildMesh(empty, r);
    EXPECT_EQ(empty.vertexCount(), 0);
}

TEST_F(UiTest, RadialFillTurnsTheWayItIsAsked) {
    Canvas* canvas = MakeCanvas();
    Image* img = MakeImage("Timer", canvas->transform(), {200, 200});
    img->SetType(Image::Type::Filled);
    img->SetFillMethod(Image::FillMethod::Radial360);
    img->SetFillOrigin(2);  // from the top
    img->SetFillAmount(0.25f);
    VertexHelper cw, ccw;
    // The first mesh relies on clockwise being the default direction; only the second build sets
    // it.
    img->BuildMesh(cw, {-100, -100, 200, 200});
    img->SetFillClockwise(false);
    img->BuildMesh(ccw, {-100, -100, 200, 200});
    // A quarter clockwise from the top is the top-right quarter; the other way, the top-left.
    const Coverage a = Measure(cw), b = Measure(ccw);
    EXPECT_NEAR(a.bounds.x, 0.f, 1e-3f);
    EXPECT_NEAR(a.bounds.xMax(), 100.f, 1e-3f);
    EXPECT_NEAR(b.bounds.x, -100.f, 1e-3f);
    EXPECT_NEAR(b.bounds.xMax(), 0.f, 1e-3f);
    EXPECT_NEAR(a.bounds.y, 0.f, 1e-3f);
}

TEST_F(UiTest, SlicedImagesKeepTheirBordersAndPreserveAspectShrinksTheLongSide) {
    Canvas* canvas = MakeCanvas();
    Image* img = MakeImage("Frame", canvas->transform(), {400, 100});
    // 64 pixels at 50 per unit: twice the size on the canvas, so 16-pixel borders are 32 units.
    img->SetSprite(SquareSprite({16, 16, 16, 16}, 50.f));
    // 64 pixels / 50 per unit * 100 canvas units per unit = 128.
    EXPECT_EQ(img->nativeSize(), (Vector2{128, 128}));
    img->SetType(Image::Type::Sliced);
    VertexHelper vh;
    img->BuildMesh(vh, {-200, -50, 400, 100});
    // Nine cells of two triangles each make 54 indices.
    EXPECT_EQ(vh.indices().size(), 9u * 6u);
    // The left column is exactly the border wide; the middle takes the rest.
    float leftColumnRight = 1e9f;
    // The smallest x right of the outer edge is where the left border ends: -200 + 32 = -168.
    for (const auto& v : vh.vertices())
        if (v.position.x > -200.f)
            leftColumnRight = std::min(leftColumnRight, v.position.x);
    EXPECT_NEAR(leftColumnRight, -168.f, 1e-3f);
    EXPECT_NEAR(Measure(vh).area, 400.f * 100.f, 1e-2f);

    // Without a centre only the frame draws.
    img->SetFillCenter(false);
    VertexHelper frame;
    img->BuildMesh(frame, {-200, -50, 400, 100});
    // The borders take 32 units from each side, so the missing centre is 336 x 36 = 12096 and the
    // frame keeps 40000 - 12096 = 27904.
    EXPECT_NEAR(Measure(frame).area, 400.f * 100.f - (400.f - 64.f) * (100.f - 64.f), 1e-2f);

    // A square sprite in a wide box keeps square, centred on the pivot.
    img->SetType(Image::Type::Simple);
    img->SetPreserveAspect(true);
    VertexHelper square;
    img->BuildMesh(square, {-200, -50, 400, 100});
    const Coverage c = Measure(square);
    // The height of 100 is the limit, so the square is 100 wide and runs from -50 to 50 instead of
    // filling all 400 units.
    EXPECT_NEAR(c.bounds.width, 100.f, 1e-3f);
    EXPECT_NEAR(c.bounds.x, -50.f, 1e-3f);

    // Unlike the builds above, this changes the element's own rectangle, from 400 x 100 to the
    // sprite's 128 x 128.
    img->SetNativeSize();
    EXPECT_EQ(img->rectTransform()->rect().size(), (Vector2{128, 128}));
}

TEST_F(UiTest, ASimpleImageOfATrimmedSpriteCoversOnlyItsDrawnPart) {
    // Of a 64 x 64 sprite, columns 16..47 and rows 8..23 from the top are drawn.
    auto tex = Texture::FromPixels(64, 64, std::vector<uint8_t>(64 * 64 * 4, 255));
    Canvas* canvas = MakeCanvas();
    Image* img = MakeImage("Trimmed", canvas->transform(), {200, 200});
    img->SetSprite(Sprite::Create(tex, {0, 0, 64, 64}, {0.5f, 0.5f}, 100.f, {}, "t", Rect{16, 8, 32, 16}));
    img->SetType(Image::Type::Simple);
    VertexHelper vh;
    img->BuildMesh(vh, {-100, -100, 200, 200});
    const Coverage c = Measure(vh);
    // One sprite pixel is 200 / 64 = 3.125 units here. Column 16 lands at -100 + 50 = -50, and 32
    // columns are 100 wide. The lowest drawn row ends 40 pixels above the bottom, at -100 + 125 =
    // 25, and 16 rows are 50 high.
    EXPECT_NEAR(c.bounds.x, -50.f, 1e-3f);
    EXPECT_NEAR(c.bounds.y, 25.f, 1e-3f);  // rows 8..23 of 64 from the top: 62.5% .. 87.5% up
    EXPECT_NEAR(c.bounds.width, 100.f, 1e-3f);
    EXPECT_NEAR(c.bounds.height, 50.f, 1e-3f);
    float u0 = 1.f, u1 = 0.f, v0 = 1.f, v1 = 0.f;
    for (const auto& v : vh.vertices()) {
        u0 = std::min(u0, v.uv.x);
        u1 = std::max(u1, v.uv.x);
        v0 = std::min(v0, v.uv.y);
        v1 = std::max(v1, v.uv.y);
    }
    // The texture range must shrink with the geometry, or the whole texture would be squeezed into
    // the drawn part. Columns give 16/64 and 48/64. Rows give 8/64 and 24/64 because v is counted
    // from the top, opposite to canvas y; counted from the bottom they would be 0.625 and 0.875.
    EXPECT_NEAR(u0, 0.25f, 1e-6f);
    EXPECT_NEAR(u1, 0.75f, 1e-6f);
    EXPECT_NEAR(v0, 0.125f, 1e-6f);
    EXPECT_NEAR(v1, 0.375f, 1e-6f);
}
