/*
 * Builds the gallery screen as one object tree and registers it as a prefab. BuildGallery creates
 * the root and its UI_Gallery component first, because the helpers for the card, the reveal
 * effects and the full picture bind to that component or store their objects in its fields.
 * Creation order matters as well: siblings made later lie above earlier ones, so the backdrop
 * comes first and the touch blocker last. The reveal parts, the full picture, the blocker and the
 * root itself are left switched off until the flow needs them.
 */
#include <string>

#include "content/ToolkitContent.h"
#include "content/gallery/GalleryContent.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/Tweener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiParticles.h"
#include "game/base/GLOBAL.h"
#include "game/screens/GalleryFrame.h"
#include "game/screens/GalleryFullPicture.h"
#include "game/screens/GalleryItem.h"
#include "game/screens/GalleryTouch.h"
#include "game/screens/UI_Gallery.h"
#include "game/screens/UiDragZoom.h"
#include "game/screens/UiText.h"
#include "game/shell/ButtonBlock.h"

namespace content::gallery {

namespace {

using namespace engine;

// Shorthand for the gallery's own atlas; shared icons come from Atlas_Main through ui::Sprite
// directly.
std::shared_ptr<engine::Sprite> G(std::string_view name) {
    return ui::Sprite(kAtlas, name);
}

// Cover tints, soft versions of the box colours and the sand, in turns.
constexpr Color kCoverTints[] = {Color::FromBytes(255, 168, 196), Color::FromBytes(150, 212, 248),
                                 Color::FromBytes(255, 218, 120), Color::FromBytes(186, 166, 226),
                                 Color::FromBytes(150, 228, 180), Color::FromBytes(255, 190, 140)};

// Makes just the square picture. The caller has to bind the press handler, since the handlers
// belong to different objects.
Image* RoundButton(const char* name, Transform* parent, std::string_view sprite, Vector2 at,
                   float size = 150.f) {
    return ui::Picture(name, parent, G(sprite), at, {size, size});
}

// A counter: a dark pill with an icon in front and a number.
UiText* Counter(const char* name, Transform* parent, std::string_view atlas, std::string_view icon,
                Vector2 at) {
    // The icon spans -158 to -66 across a plate that starts at -150, so it overhangs the left end
    // by 8. The number's box starts at -65, right beside the icon.
    Image* plate = ui::Picture(name, parent, G("gal_plate"), at, {300.f, 100.f});
    ui::Picture("Icon", plate->transform(), ui::Sprite(atlas, icon), {-112.f, 2.f}, {92.f, 92.f});
    Text* txt = ui::Label("Count", plate->transform(), {190.f, 80.f}, {30.f, 2.f}, 52, Color::white());
    auto* counter = txt->gameObject()->AddComponent<UiText>();
    counter->m_bIsShrink = true;
    return counter;
}

// Builds one cover grid over the picture area, with the line drawing added last so it lies above
// the covers. The outer rect includes the mount border: Frame_6 is 660 x 440 inside and 708 x 488
// outside.
GalleryFrame* BuildFrame(const FrameShape& shape, Transform* card) {
    RectTransform* rt = ui::Rect(std::string(shape.name).c_str(), card,
                                 {shape.width + 2.f * kMountBorder, shape.height + 2.f * kMountBorder});
    auto* frame = rt->gameObject()->AddComponent<GalleryFrame>();
    RectTransform* area = ui::Rect("Piece", rt->transform(), {shape.width, shape.height});
    // The cells come out square for all three shapes: 220, 200 and 185 units. A cover sprite is
    // drawn for its cell at one pixel a unit, so changing a frame's size or grid means redrawing
    // its covers.
    const float cw = shape.width / static_cast<float>(shape.cols);
    const float ch = shape.height / static_cast<float>(shape.rows);
    Transform* group = nullptr;
    for (int r = 0; r < shape.rows; ++r) {
        // The middle rows of the tallest frame sit in a "Rotation" group, as
        // a designer groups covers that turn together; they keep their slots.
        Transform* parent = area->transform();
        // The group has the size and centre of the picture area, so the same cell coordinates hold
        // under either parent. It is made once, at row 1, between the top and bottom rows; a
        // depth-first walk therefore still meets the covers in slot order, though a cover's child
        // index is no longer its slot.
        if (shape.rows == 4 && (r == 1 || r == 2)) {
            if (!group)
                group = ui::Rect("Rotation", area->transform(), {shape.width, shape.height})->transform();
            parent = group;
        }
        for (int c = 0; c < shape.cols; ++c) {
            // Slots run row by row from the top left. In Frame_9, row 1 and column 2 give slot 5
            // at (200, 0), which shows the sprite cover_9_5.
            const int slot = r * shape.cols + c;
            const std::string name = "Cover_" + std::to_string(slot);
            const Vector2 at{-shape.width * 0.5f + cw * (static_cast<float>(c) + 0.5f),
                             shape.height * 0.5f - ch * (static_cast<float>(r) + 0.5f)};
            Image* cover = ui::Picture(name.c_str(), parent,
                                       G("cover_" + std::string(shape.tag) + "_" + std::to_string(slot)), at);
            // A step right moves the index by 3 or 4 and a step down by 2 or 3, modulo 6, so
            // covers that share an edge never share a tint. Row 1, column 2 of Frame_9 gives 2 + 6
            // + 1 = 9, tint 3. The 6 has to match the length of kCoverTints.
            cover->SetColor(kCoverTints[(r * 2 + c * 3 + slot / 5) % 6]);
            cover->SetRaycastTarget(false);
        }
    }
    Image* line = ui::Picture("Line", rt->transform(), G("line_" + std::string(shape.tag)), {});
    line->SetRaycastTarget(false);
    return frame;
}

// Makes one card holding all three frame shapes, in the order of kFrames, so an index into
// m_scrFrame is an index into that table. No shape is chosen here. The picture is created before
// the frames so that their covers lie over it, and it has no sprite yet.
GameObject* BuildCard(Transform* parent, UI_Gallery* gallery) {
    // 648 is the 600 unit square picture plus the 24 unit mount border on both sides.
    RectTransform* rt = ui::Rect("ItemBase", parent, {648.f, 648.f});
    auto* item = rt->gameObject()->AddComponent<GalleryItem>();
    // The one image in the card that stays a raycast target, so presses land here rather than on
    // the picture, covers or lines.
    Image* mount = ui::Picture("Mount", rt->transform(), G("gal_mount"), {});
    RectTransform* mountRt = mount->rectTransform();
    // Anchored to the card's corners, the mount follows any change of the card's size and reaches
    // 18 units past it on each side: 684 for a card of 648.
    mountRt->SetAnchors({0.f, 0.f}, {1.f, 1.f});
    mountRt->SetOffsetMin({-18.f, -18.f});
    mountRt->SetOffsetMax({18.f, 18.f});
    Image* picture = ui::Picture("Picture", rt->transform(), nullptr, {}, {600.f, 600.f});
    picture->SetRaycastTarget(false);
    item->m_imgPicture = picture;
    for (const FrameShape& shape : kFrames)
        item->m_scrFrame.emplace_back(BuildFrame(shape, rt->transform()));
    ui::Bind(rt->gameObject(), item, &GalleryItem::Event_Select);
    // The card lies over the carousel area, so it needs its own GalleryTouch, pointing at the same
    // gallery.
    rt->gameObject()->AddComponent<GalleryTouch>()->m_scrGallery = gallery;
    return rt->gameObject();
}

GalleryFullPicture* BuildFullView(Transform* parent, UI_Gallery* gallery) {
    // The dim and the picture take the whole screen; the buttons keep to the safe area.
    RectTransform* rt = ui::ScreenCover("FullPicture", parent);
    auto* full = rt->gameObject()->AddComponent<GalleryFullPicture>();
    // The dim sits on the view's root and stays a raycast target, so while the view is open,
    // presses beside the picture do not reach the cards behind it.
    auto* dim = rt->gameObject()->AddComponent<Image>();
    dim->SetColor(Color(0.07f, 0.05f, 0.14f, 0.94f));
    Image* picture = ui::Picture("Picture", rt->transform(), nullptr, {}, {1080.f, 1080.f});
    picture->SetRaycastTarget(false);
    full->m_imgPicture = picture;
    // The zoom component is on the full-screen root but moves the picture alone, so the buttons
    // stay in place while the picture pans and grows.
    auto* zoom = rt->gameObject()->AddComponent<UiDragZoom>();
    zoom->m_trnDragTarget = picture->transform();
    // The zoomed picture stays under the finger as it pans.
    zoom->m_fDragSpeed = 1.f;
    // The picture always covers the screen across and, once zoomed, at least
    // the band of the shortest picture upright.
    zoom->m_rectTrnLeft = ui::Rect("Line_Left", rt->transform(), {4.f, 4.f}, {-540.f, 0.f});
    // These rects carry no image and serve as position marks for the pan limits. Left and right
    // stand at half the 1080 unit width. Top and bottom mark a band 720 tall, the height of the
    // 660 x 440 shape scaled to that width: 1080 * 440 / 660 = 720.
    zoom->m_rectTrnRight = ui::Rect("Line_Right", rt->transform(), {4.f, 4.f}, {540.f, 0.f});
    zoom->m_rectTrnTop = ui::Rect("Line_Top", rt->transform(), {4.f, 4.f}, {0.f, 360.f});
    zoom->m_rectTrnBottom = ui::Rect("Line_Bottom", rt->transform(), {4.f, 4.f}, {0.f, -360.f});
    full->m_scrZoom = zoom;
    Transform* controls = ui::SafeStretch("Controls", rt->transform())->transform();
    Image* close = ui::Picture("Btn_Close", controls, ui::Sprite("Atlas_Main", "icon_close"), {430.f, 840.f},
                               {130.f, 130.f});
    ui::Bind(close->gameObject(), full, &GalleryFullPicture::Event_Close);
    Image* save = RoundButton("Btn_Download", controls, "gal_btn_save", {0.f, -800.f}, 170.f);
    // Saving is handled by the gallery, not by this view, so the gallery also keeps the button's
    // object.
    ui::Bind(save->gameObject(), gallery, &UI_Gallery::Event_Download);
    gallery->m_goBtnDownload = save->gameObject();
    rt->gameObject()->SetActive(false);
    return full;
}

// Sets what the two unlock effects share: one burst at time 0, no steady emission, and no start
// before Play. Speeds, sizes and lifetimes are left for the caller to set. Local space keeps the
// particles in the rect's own coordinates.
ParticleSystem* UiBurst(const char* name, Transform* parent, std::string_view sprite, int count) {
    RectTransform* rt = ui::Rect(name, parent, {10.f, 10.f});
    auto* ps = rt->gameObject()->AddComponent<ParticleSystem>();
    ps->sprite = G(sprite);
    ps->playOnAwake = false;
    ps->looping = false;
    ps->simulationSpace = ParticleSpace::Local;
    ps->rateOverTime = 0.f;
    ps->bursts = {ParticleBurst{0.f, count}};
    ps->shape = ParticleShape::Circle;
    ps->duration = 1.5f;
    rt->gameObject()->AddComponent<UiParticles>();
    return ps;
}

void BuildEffects(Transform* root, UI_Gallery* gallery) {
    // The dim behind the reveal; its own alpha fades in and out.
    RectTransform* effect = ui::ScreenCover("PieceEffect", root);
    auto* dim = effect->gameObject()->AddComponent<Image>();
    // The alpha equals the end value of the fade below, so the dim has the same strength whether
    // or not the tween has run.
    dim->SetColor(Color(0.10f, 0.07f, 0.20f, 0.6f));
    dim->SetRaycastTarget(false);
    auto* tween = effect->gameObject()->AddComponent<TweenAlpha>();
    tween->from = 0.f;
    // The card stays in sight under the dim: the player sees where the piece goes.
    tween->to = 0.6f;
    tween->duration = 0.3f;
    // Off, so the fade waits to be started instead of running as soon as the object is shown.
    tween->SetEnabled(false);
    effect->gameObject()->SetActive(false);
    gallery->obj_pieceEffect = effect->gameObject();

    // The reveal, above the dim, at the current card's place.
    RectTransform* clip = ui::Rect("PieceEffectMask", root, {600.f, 600.f}, {0.f, kCarouselY});
    gallery->rt_pieceEffectMask = clip;
    Image* glow = ui::Picture("Eff_Piece", clip->transform(), nullptr, {}, {100.f, 100.f});
    glow->SetRaycastTarget(false);
    glow->gameObject()->SetActive(false);
    gallery->img_eff_piece = glow;
    Image* mask = ui::Picture("Piece_Mask", clip->transform(), nullptr, {}, {100.f, 100.f});
    mask->SetRaycastTarget(false);
    // The image's shape clips whatever is put under it, while the image itself is not drawn.
    mask->gameObject()->AddComponent<Mask>()->SetShowMaskGraphic(false);
    mask->gameObject()->SetActive(false);
    gallery->img_piece_mask = mask;

    RectTransform* unlock = ui::Stretch("UnlockEffect", root);
    ParticleSystem* sparks = UiBurst("Ptc_Sparks", unlock->transform(), "gal_spark", 46);
    sparks->transform()->SetLocalPosition({0.f, kCarouselY, 0.f});
    sparks->radius = 120.f;
    // Speeds are in interface units a second, hence far larger than those of world effects: the
    // fastest, longest-lived spark covers up to 1300 * 1.3 = 1690 units.
    sparks->startSpeedMin = 500.f;
    sparks->startSpeedMax = 1300.f;
    sparks->startSizeMin = 40.f;
    sparks->startSizeMax = 90.f;
    sparks->startLifetimeMin = 0.6f;
    sparks->startLifetimeMax = 1.3f;
    sparks->angularVelocityMin = -240.f;
    sparks->angularVelocityMax = 240.f;
    sparks->colorOverLifetimeStart = Color::white();
    sparks->colorOverLifetimeEnd = Color(1.f, 0.95f, 0.6f, 0.f);
    ParticleSystem* flash = UiBurst("Ptc_White", unlock->transform(), "gal_dot", 1);
    flash->transform()->SetLocalPosition({0.f, kCarouselY, 0.f});
    // A single particle that stays where it appears and fades from white to clear over 1.6 s, so
    // it needs neither a spread nor a speed.
    flash->shape = ParticleShape::Point;
    flash->startSpeedMin = flash->startSpeedMax = 0.f;
    flash->startSizeMin = flash->startSizeMax = 3.f;
    flash->startLifetimeMin = flash->startLifetimeMax = 1.6f;
    flash->colorOverLifetimeStart = Color::white();
    flash->colorOverLifetimeEnd = Color(1.f, 1.f, 1.f, 0.f);
    gallery->ptc_unlockWhite = {Ref<ParticleSystem>(sparks), Ref<ParticleSystem>(flash)};
    // Two steps are needed to show this effect: switching the object on and calling Play on the
    // systems, as neither plays on awake.
    unlock->gameObject()->SetActive(false);
    gallery->obj_unlockEffect = unlock->gameObject();
}

GameObject* BuildGallery() {
    // The gallery's buttons, counters, cards and words keep to the safe
    // area; its backdrop, dims and the whole picture reach every edge.
    RectTransform* root = RectTransform::CreateObject("UI_Gallery");
    root->SetAnchors({0.f, 0.f}, {1.f, 1.f});
    root->SetOffsetMin({0.f, 0.f});
    root->SetOffsetMax({0.f, 0.f});
    root->gameObject()->AddComponent<SafeArea>();
    auto* gallery = root->gameObject()->AddComponent<UI_Gallery>();
    gallery->m_goRoot = root->gameObject();
    Transform* r = root->transform();

    Image* backdrop = ui::Picture("Backdrop", r, G("gal_backdrop"), {});
    // The root is held to the safe area, so the backdrop needs a SafeArea of its own, set to cover
    // the screen, to reach past the root's edges.
    backdrop->gameObject()->AddComponent<SafeArea>()->coversScreen = true;
    backdrop->SetRaycastTarget(false);
    // A full-bleed picture: the main screen behind the gallery is not drawn.
    backdrop->SetOpaqueInset(0.f);

    // The carousel: its area takes the presses, the container slides.
    RectTransform* area = ui::Rect("Carousel", r, {1080.f, 1000.f}, {0.f, kCarouselY});
    auto* areaImg = area->gameObject()->AddComponent<Image>();
    // Fully transparent yet still a raycast target, so a swipe that starts beside the card also
    // counts.
    areaImg->SetColor(Color(1.f, 1.f, 1.f, 0.f));
    area->gameObject()->AddComponent<GalleryTouch>()->m_scrGallery = gallery;
    // Its own size does not matter: it is the parent whose movement carries the cards along.
    RectTransform* move = ui::Rect("MoveItem", area->transform(), {10.f, 10.f});
    gallery->m_rectTrnMoveItem = move;
    gallery->m_goItemRoot = move->gameObject();
    // The gallery component must exist by now, because the card's touch handler stores a pointer
    // to it.
    gallery->m_goItemBase = BuildCard(move->transform(), gallery);

    // The top bar: home, the two counters, the partner's page.
    Image* home = RoundButton("Btn_Home", r, "gal_btn_home", {-440.f, 850.f}, 140.f);
    ui::Bind(home->gameObject(), gallery, &UI_Gallery::Event_ReturnHome);
    gallery->m_scrGold = Counter("Gold", r, "Atlas_Main", "icon_coin", {-150.f, 850.f});
    gallery->m_scrPiece = Counter("PieceCoin", r, "Atlas_Main", "icon_pcoin", {170.f, 850.f});
    Image* partner = RoundButton("Btn_HomePage", r, "gal_btn_partner", {440.f, 850.f}, 140.f);
    ui::Bind(partner->gameObject(), gallery, &UI_Gallery::Event_HomePage);
    // A deployment without a partner's page shows no button that leads nowhere.
    partner->gameObject()->SetActive(GLOBAL::IsLinkSet(GLOBAL::kPartnerUrlKey));

    // The lower group: the page, the name and the caption of the current picture.
    RectTransform* bottom = ui::Stretch("BottomRoot", r);
    gallery->m_goBottomRoot = bottom->gameObject();
    Image* pagePlate = ui::Picture("Page", bottom->transform(), G("gal_plate"), {0.f, -420.f}, {220.f, 84.f});
    gallery->m_txtPage =
        ui::Label("Text", pagePlate->transform(), {200.f, 70.f}, {0.f, 3.f}, 44, Color::white());
    Image* info = ui::Picture("Info", bottom->transform(), G("gal_info"), {0.f, -660.f}, {940.f, 330.f});
    info->SetRaycastTarget(false);
    // A child of the info panel, so it moves with it. It spans 75 to 225 on a panel whose top is
    // at 165, overhanging by 60; the caption's box below ends at 70, so wrapped text that fits the
    // box stays clear of the ribbon.
    Image* ribbon = ui::Picture("Ribbon", info->transform(), G("gal_ribbon"), {0.f, 150.f}, {700.f, 150.f});
    ribbon->SetRaycastTarget(false);
    Text* name = ui::Label("Name", ribbon->transform(), {520.f, 90.f}, {0.f, 12.f}, 54, Color::white());
    gallery->m_txtPictureName = name;
    Text* caption = ui::Label("Caption", info->transform(), {820.f, 200.f}, {0.f, -30.f}, 42, ui::kInk);
    caption->SetHorizontalOverflow(HorizontalWrapMode::Wrap);
    caption->SetLineSpacing(1.15f);
    gallery->m_txtPictureCaption = caption;

    // The effects come before the full view and the blocker after both, which puts the blocker
    // above everything else on the screen.
    BuildEffects(r, gallery);
    gallery->m_scrFullPicture = BuildFullView(r, gallery);

    // The blocker swallows every touch while a piece is revealed.
    RectTransform* block = ui::ScreenCover("Block", r);
    auto* blockImg = block->gameObject()->AddComponent<Image>();
    // Invisible through its zero alpha, but the image still catches presses when the object is
    // switched on.
    blockImg->SetColor(Color(0.f, 0.f, 0.f, 0.f));
    block->gameObject()->AddComponent<ButtonBlock>();
    block->gameObject()->SetActive(false);
    gallery->m_goBlock = block->gameObject();

    // Hidden until the flow enters the gallery.
    root->gameObject()->SetActive(false);
    return root->gameObject();
}

}  // namespace

void RegisterGalleryScreen() {
    Prefabs::Register(std::string(kGalleryPath), BuildGallery);
}

}  // namespace content::gallery
