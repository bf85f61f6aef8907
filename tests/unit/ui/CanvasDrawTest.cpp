/*
 * Checks what canvases hand to the render queue: the order and sharing of batches, their stencil
 * and clip state, and the positions and alpha of vertices. Draw() refills one queue from the
 * current canvases, so a test can change the scene, draw again and compare. One test leaves the
 * queue out and writes values through the named animation properties, then reads them back from
 * the components.
 */
#include <memory>

#include "UiFixture.h"
#include "engine/anim/AnimationProperties.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"

using namespace engine;

namespace {

// The view spans the whole screen with its origin at 0, 0 and one unit per pixel. The size is read
// at each call.
RenderView OverlayView() {
    RenderView v;
    v.pixelRect = {0, 0, Screen::width(), Screen::height()};
    v.visibleRect = {0.f, 0.f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    v.screenWidth = Screen::width();
    v.screenHeight = Screen::height();
    return v;
}

// Clearing first lets one queue serve several draws, and Build() must follow Submit() because the
// tests read its batches. References into the queue from an earlier draw should not be used after
// this.
RenderQueue& Draw(RenderQueue& q) {
    q.Clear();
    CanvasSystem::Submit(OverlayView(), q);
    q.Build();
    return q;
}

// Sprites cut at different x values still share one texture, which is what lets them batch.
std::shared_ptr<Sprite> AtlasSprite(const std::shared_ptr<Texture>& tex, float x) {
    return Sprite::Create(tex, {x, 0, 32, 32});
}

}  // namespace

TEST_F(UiTest, CanvasesDrawAfterTheWorldInSortOrderAndBatchByTexture) {
    // Four bytes per pixel, all 255: opaque white, 64 × 32 × 4 = 8192 bytes.
    auto atlas = Texture::FromPixels(64, 32, std::vector<uint8_t>(64 * 32 * 4, 255));
    auto other = Texture::FromPixels(8, 8, std::vector<uint8_t>(8 * 8 * 4, 255));
    Canvas* hud = MakeCanvas("Hud", 0);
    Canvas* popup = MakeCanvas("Popup", 3);
    // Neighbouring icons alternate between the atlas halves at x 0 and 32, so the single batch
    // expected below depends on the texture and not on the sprite.
    for (int i = 0; i < 5; ++i)
        MakeImage("Icon", hud->transform(), {50, 50}, {i * 60.f, 0})
            ->SetSprite(AtlasSprite(atlas, 32.f * (i % 2)));
    MakeImage("Panel", popup->transform(), {300, 300})->SetSprite(Sprite::Create(other, {0, 0, 8, 8}));

    RenderQueue q;
    Draw(q);
    ASSERT_EQ(q.batches().size(), 2u);  // five icons of one atlas, then the popup's panel
    EXPECT_EQ(q.batches()[0].state.texture, atlas.get());
    // A quad is two triangles, six indices, so five icons give 30.
    EXPECT_EQ(q.batches()[0].indexCount, 5u * 6u);
    EXPECT_EQ(q.batches()[1].state.texture, other.get());
    // Vertices are screen pixels: the panel is centred on the screen.
    const auto& verts = q.vertices();
    // Each quad adds four vertices and the panel is drawn last, so the fourth from the end is its
    // first, the bottom-left corner at (390, 810).
    const SpriteVertex& bl = verts[verts.size() - 4];
    EXPECT_NEAR(bl.position.x, 540.f - 150.f, 1e-3f);
    EXPECT_NEAR(bl.position.y, 960.f - 150.f, 1e-3f);

    // Fully transparent, hidden or off-screen elements are not submitted.
    auto* group = popup->gameObject()->AddComponent<CanvasGroup>();
    group->SetAlpha(0.f);
    // At 5000 right of the centre the image lies far beyond the screen's edge, 540 away, so the
    // five icons stay the only quads.
    MakeImage("OffScreen", hud->transform(), {50, 50}, {5000, 0});
    Draw(q);
    EXPECT_EQ(q.batches().size(), 1u);
    EXPECT_EQ(q.quadCount(), 5u);

    // A half-transparent group halves its elements' alpha.
    group->SetAlpha(0.5f);
    Draw(q);
    // Half of 255 is 127.5; the tolerance of 1 accepts rounding either way.
    EXPECT_NEAR(q.vertices().back().color.a, 128, 1);
}

TEST_F(UiTest, MasksWriteTheStencilAroundWhatTheyMaskAndViewportsClip) {
    Canvas* canvas = MakeCanvas();
    Image* shape = MakeImage("Shape", canvas->transform(), {200, 200});
    // The outer mask only writes the stencil, while the inner one keeps its own graphic visible.
    // That is why a single Inside batch is expected, at the inner level.
    shape->gameObject()->AddComponent<Mask>()->SetShowMaskGraphic(false);
    Image* inner = MakeImage("InnerShape", shape->transform(), {100, 100});
    inner->gameObject()->AddComponent<Mask>();
    MakeImage("Picture", inner->transform(), {400, 400});
    MakeImage("After", canvas->transform(), {20, 20}, {300, 0});

    RenderQueue q;
    Draw(q);
    std::vector<StencilState::Mode> modes;
    std::vector<int> refs;
    for (const auto& b : q.batches()) {
        modes.push_back(b.state.stencil.mode);
        refs.push_back(b.state.stencil.ref);
    }
    using M = StencilState::Mode;
    // Outer write; inner write; inner shown and the picture inside both (one
    // batch); inner erase; outer erase; then the unmasked element.
    const std::vector<M> expect = {M::Write, M::Write, M::Inside, M::Erase, M::Erase, M::Off};
    // Stops on a wrong count, because the checks below index both lists directly.
    ASSERT_EQ(modes.size(), expect.size());
    for (size_t i = 0; i < expect.size(); ++i)
        EXPECT_EQ(modes[i], expect[i]) << i;
    // The reference value is the nesting depth: 1 for the outer mask, 2 for the inner one and for
    // what is shown inside both. The outer erase goes back to 1.
    EXPECT_EQ(refs[0], 1);
    EXPECT_EQ(refs[1], 2);
    EXPECT_EQ(refs[2], 2);
    EXPECT_EQ(refs[4], 1);
    EXPECT_TRUE(q.batches()[0].clearStencil);

    // A viewport clips its content to its rectangle on screen.
    Object::Destroy(shape->gameObject());
    Frame();
    Image* viewport = MakeImage("Viewport", canvas->transform(), {300, 200}, {0, -500});
    viewport->gameObject()->AddComponent<RectMask2D>();
    MakeImage("Row", viewport->transform(), {300, 600});
    Draw(q);
    // The loop checks only batches that carry a clip, so this flag keeps the test from passing
    // when there are none.
    bool clipped = false;
    for (const auto& b : q.batches())
        if (!b.state.clip.empty()) {
            clipped = true;
            // The viewport's centre is at (540, 460), so its left edge is 390 and its bottom 960 -
            // 500 - 100 = 360. The row is 600 high and would reach from 160 to 760 without the
            // clip.
            EXPECT_EQ(b.state.clip, (RectInt{540 - 150, 960 - 600, 300, 200}));
        }
    EXPECT_TRUE(clipped);
}

TEST_F(UiTest, TweensFadeImagesTextsAndGroupsThroughTheirProperties) {
    Canvas* canvas = MakeCanvas();
    Image* img = MakeImage("Gauge", canvas->transform(), {100, 100});
    RectTransform* panel = MakeRect("Panel", canvas->transform(), {100, 100});
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();

    const auto* alpha = AnimationProperties::FindFloat("alpha");
    ASSERT_NE(alpha, nullptr);
    EXPECT_TRUE((*alpha)(*img->gameObject(), 0.25f));
    EXPECT_FLOAT_EQ(img->color().a, 0.25f);
    // The same property writes the image's colour on one object and the group's alpha on another,
    // depending on the component it finds.
    EXPECT_TRUE((*alpha)(*panel->gameObject(), 0.5f));
    EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(panel->gameObject()), 0.5f);

    const auto* fill = AnimationProperties::FindFloat("Image.fillAmount");
    ASSERT_NE(fill, nullptr);
    EXPECT_TRUE((*fill)(*img->gameObject(), 0.6f));
    EXPECT_FLOAT_EQ(img->fillAmount(), 0.6f);
    // The panel has no Image, so the setter reports that nothing took the value.
    EXPECT_FALSE((*fill)(*panel->gameObject(), 0.6f));

    const auto* y = AnimationProperties::FindFloat("RectTransform.anchoredPosition.y");
    ASSERT_NE(y, nullptr);
    (*y)(*panel->gameObject(), 42.f);
    EXPECT_FLOAT_EQ(panel->anchoredPosition().y, 42.f);
    // The local position follows at once, with no frame or layout call in between.
    EXPECT_FLOAT_EQ(panel->transform()->localPosition().y, 42.f);
}

// Side by side, icons and badges of two textures draw in two batches; where
// a badge lies on an icon it still draws over it, and an icon over that
// badge over both.
TEST_F(UiTest, NonOverlappingElementsShareBatchesAndOverlapsKeepTheirOrder) {
    auto icons = Texture::FromPixels(8, 8, std::vector<uint8_t>(8 * 8 * 4, 255));
    auto badges = Texture::FromPixels(8, 8, std::vector<uint8_t>(8 * 8 * 4, 255));
    Canvas* canvas = MakeCanvas();
    // Icons reach down to y -25 and badges up to y -45, and the columns are 100 apart, so nothing
    // overlaps. Drawn strictly in sibling order, the alternating textures would need twelve
    // batches.
    for (int i = 0; i < 6; ++i) {
        MakeImage("Icon", canvas->transform(), {50, 50}, {-400.f + i * 100.f, 0})
            ->SetSprite(Sprite::Create(icons, {0, 0, 8, 8}));
        MakeImage("Badge", canvas->transform(), {30, 30}, {-400.f + i * 100.f, -60})
            ->SetSprite(Sprite::Create(badges, {0, 0, 8, 8}));
    }
    RenderQueue q;
    Draw(q);
    ASSERT_EQ(q.batches().size(), 2u);
    EXPECT_EQ(q.batches()[0].state.texture, icons.get());
    EXPECT_EQ(q.batches()[1].state.texture, badges.get());

    // A stack in one place: icon, badge on it, icon on the badge.
    MakeImage("Under", canvas->transform(), {80, 80}, {300, 400})
        ->SetSprite(Sprite::Create(icons, {0, 0, 8, 8}));
    MakeImage("Middle", canvas->transform(), {60, 60}, {300, 400})
        ->SetSprite(Sprite::Create(badges, {0, 0, 8, 8}));
    MakeImage("Top", canvas->transform(), {40, 40}, {300, 400})
        ->SetSprite(Sprite::Create(icons, {0, 0, 8, 8}));
    Draw(q);
    // Under can join the icon batch and Middle the badge batch drawn after it. Top cannot go back
    // to the icons, as Middle would then cover it, so it opens a third batch.
    ASSERT_EQ(q.batches().size(), 3u);
    // The last batch is the top icon alone: 40 × 40 around (840, 1360).
    const RenderBatch& last = q.batches().back();
    EXPECT_EQ(last.state.texture, icons.get());
    EXPECT_EQ(last.indexCount, 6u);
    // firstIndex points into the index list, which in turn gives the vertex: here the bottom-left
    // corner, (820, 1340).
    const SpriteVertex& v = q.vertices()[q.indices()[last.firstIndex]];
    EXPECT_NEAR(v.position.x, 840.f - 20.f, 1e-3f);
    EXPECT_NEAR(v.position.y, 1360.f - 20.f, 1e-3f);
}
