/*
 * Checks the look and the timing of the pooled landing, perfect jump, piece and coin effects. Each
 * test takes an effect from the pool, starts it and steps frames of an eighth of a second, reading
 * isInit to see whether it is still busy. Colour tests run through one shared table. The coin
 * tests add a camera, a canvas and a counter, because the coin's flight ends at a place on the
 * canvas turned into world space.
 */
#include <cmath>
#include <string>

#include "EffectsFixture.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/Tweener.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "game/toolkit/EffectGatCoin.h"
#include "game/toolkit/EffectJumpFinish.h"
#include "game/toolkit/EffectPerfectJump.h"
#include "game/toolkit/EffectPiece.h"
#include "game/toolkit/LYUUtils.h"
#include "game/toolkit/MovePath.h"

namespace {

using engine::Color;
using engine::Vector3;

// The helper is called from loops, so what goes into each message to tell which colour failed.
void ExpectColor(Color actual, Color expected, const std::string& what) {
    EXPECT_NEAR(actual.r, expected.r, 1e-4f) << what;
    EXPECT_NEAR(actual.g, expected.g, 1e-4f) << what;
    EXPECT_NEAR(actual.b, expected.b, 1e-4f) << what;
    EXPECT_NEAR(actual.a, expected.a, 1e-4f) << what;
}

// One row serves two tests: tint is for the landing sparks and icon for the number in the piece's
// sprite name.
struct ColourCase {
    ED::ObjectColor color;
    Color tint;
    int icon;
};
// Icon numbers don't follow the order of the rows: PUPPLE has 4 and YELLOW 3. The value 17 stands
// for a number with no case of its own, which must fall back like None and Count.
const ColourCase kColours[] = {
    {ED::ObjectColor::RED, Color::FromBytes(234, 28, 67), 1},
    {ED::ObjectColor::BLUE, Color::FromBytes(71, 198, 243), 2},
    {ED::ObjectColor::PUPPLE, Color::FromBytes(137, 112, 178), 4},
    {ED::ObjectColor::YELLOW, Color::FromBytes(255, 201, 5), 3},
    // Outside RED…YELLOW: white sparks, the first piece icon.
    {ED::ObjectColor::None, Color::white(), 1},
    {ED::ObjectColor::Count, Color::white(), 1},
    {static_cast<ED::ObjectColor>(17), Color::white(), 1},
};

TEST_F(EffectsTest, LandingSparksTakeTheBoxColourAndTheDustStaysWhite) {
    BEGIEffectManager* pool = MakePool();
    for (const ColourCase& c : kColours) {
        auto* e = dynamic_cast<EffectJumpFinish*>(pool->GetEffect(Type::EFFECT_JUMPFINISH));
        ASSERT_NE(e, nullptr);
        e->SetEffect(c.color, Vector3(1.f, 2.f, 0.f));
        const std::string what = "colour " + std::to_string(static_cast<int>(c.color));
        ASSERT_EQ(e->list_colorPtc.size(), 2u);
        for (auto& ps : e->list_colorPtc) {
            ExpectColor(ps->startColor(), c.tint, what);
            EXPECT_TRUE(ps->IsPlaying()) << what << ": the sparks play with the dust";
        }
        // The main system is checked beside the tinted ones, so a tint applied to the whole effect
        // would fail here.
        ExpectColor(e->ptc_main->startColor(), Color::white(), what);
        EXPECT_TRUE(e->ptc_main->IsPlaying());
        EXPECT_EQ(e->transform()->position(), Vector3(1.f, 2.f, 0.f));
    }
}

TEST_F(EffectsTest, APieceShowsTheIconOfItsColour) {
    BEGIEffectManager* pool = MakePool();
    for (const ColourCase& c : kColours) {
        auto* e = dynamic_cast<EffectPiece*>(pool->GetEffect(Type::EFFECT_PIECEOBJECT));
        e->SetEffect(c.color, Vector3());
        auto* sr = e->obj_piece->GetComponent<engine::SpriteRenderer>();
        ASSERT_NE(sr->sprite(), nullptr);
        // Sprites are compared by pointer, so this also relies on the manager returning the same
        // object each time it is asked for a name. For PUPPLE that name is icon_puzzle4.
        EXPECT_EQ(sr->sprite(), SpriteManager::Instance()->GetSprite("icon_puzzle" + std::to_string(c.icon)))
            << "colour " << static_cast<int>(c.color);
    }
}

TEST_F(EffectsTest, APiecePlaysItsTweensFromTheStartEveryTime) {
    BEGIEffectManager* pool = MakePool();
    auto* e = dynamic_cast<EffectPiece*>(pool->GetEffect(Type::EFFECT_PIECEOBJECT));
    e->SetEffect(ED::ObjectColor::RED, Vector3());
    auto* alpha = e->obj_piece->GetComponent<engine::TweenAlpha>();
    auto* grow = e->obj_glow->GetComponent<engine::TweenScale>();
    Frames(4);
    EXPECT_GT(alpha->tweenFactor(), 0.f);
    // 4 + 16 frames are 2.5 s, past the two seconds a piece stays busy, so the second SetEffect
    // works on a finished effect with its tweens at the end.
    Frames(16);
    ASSERT_FALSE(e->isInit);
    EXPECT_FLOAT_EQ(alpha->tweenFactor(), 1.f);
    e->SetEffect(ED::ObjectColor::BLUE, Vector3());
    EXPECT_FLOAT_EQ(alpha->tweenFactor(), 0.f);
    EXPECT_FLOAT_EQ(grow->tweenFactor(), 0.f);
    // A factor of 0 alone would also fit a tween that was rewound but left switched off, so both
    // must be enabled too.
    EXPECT_TRUE(alpha->enabled());
    EXPECT_TRUE(grow->enabled());
}

// Landing dust, perfect ring and piece: busy for two seconds of game time.
TEST_F(EffectsTest, TheTwoSecondEffectsCloseAfterTwoSeconds) {
    BEGIEffectManager* pool = MakePool();
    struct Case {
        Type type;
        // The effects take different arguments, so each case wraps its own SetEffect call. The
        // lambdas capture nothing, which lets them convert to a plain function pointer.
        void (*play)(Effect*);
    };
    const Case cases[] = {
        {Type::EFFECT_JUMPFINISH, [](Effect* e) { e->SetEffect(ED::ObjectColor::RED, Vector3()); }},
        {Type::EFFECT_PERFECTJUMP, [](Effect* e) { e->SetEffect(Vector3(), false); }},
        {Type::EFFECT_PIECEOBJECT, [](Effect* e) { e->SetEffect(ED::ObjectColor::BLUE, Vector3()); }},
    };
    for (const Case& c : cases) {
        Effect* e = pool->GetEffect(c.type);
        c.play(e);
        EXPECT_TRUE(e->isInit);
        Frames(15);  // 1.875 s
        EXPECT_TRUE(e->isInit) << static_cast<int>(c.type);
        Frames(1);  // 2 s
        EXPECT_FALSE(e->isInit) << static_cast<int>(c.type);
    }
}

TEST_F(EffectsTest, TheTimingsFollowTheGameClock) {
    BEGIEffectManager* pool = MakePool();
    Effect* e = pool->GetEffect(Type::EFFECT_JUMPFINISH);
    e->SetEffect(ED::ObjectColor::RED, Vector3());
    // At half speed 30 frames are 3.75 × 0.5 = 1.875 s of game time, and the two after them add
    // the last 0.125 s to make two seconds.
    engine::Time::SetTimeScale(0.5f);
    Frames(30);  // 3.75 s of real time, under 2 s of game time
    EXPECT_TRUE(e->isInit);
    Frames(2);
    engine::Time::SetTimeScale(1.f);
    EXPECT_FALSE(e->isInit);
}

TEST_F(EffectsTest, ThePerfectLineShowsOnlyWhenAsked) {
    BEGIEffectManager* pool = MakePool();
    auto* plain = dynamic_cast<EffectPerfectJump*>(pool->GetEffect(Type::EFFECT_PERFECTJUMP));
    plain->SetEffect(Vector3(), false);
    // The first effect is still busy, so the pool must hand out another object. If both names
    // meant the same one, the two checks on ptc_line would contradict each other.
    auto* lined = dynamic_cast<EffectPerfectJump*>(pool->GetEffect(Type::EFFECT_PERFECTJUMP));
    lined->SetEffect(Vector3(0, 2, 0), true);
    EXPECT_TRUE(plain->ptc_main->IsPlaying());
    EXPECT_FALSE(plain->ptc_line->IsPlaying());
    EXPECT_TRUE(lined->ptc_main->IsPlaying());
    EXPECT_TRUE(lined->ptc_line->IsPlaying());

    // A template without its systems still plays and closes.
    auto* bare = engine::GameObject::Create("Bare")->AddComponent<EffectPerfectJump>();
    // This one is built by hand and its particle fields are never filled in, so PlayEffect has to
    // cope with their absence and still close after 16 frames, or two seconds.
    bare->PlayEffect(Vector3(), true);
    EXPECT_TRUE(bare->isInit);
    Frames(16);
    EXPECT_FALSE(bare->isInit);
}

// Adds the scene a coin needs to the effects fixture: a camera, a canvas drawn through that camera
// and a counter on it to fly to.
class CoinEffectTest : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        if (IsSkipped())
            return;
        engine::GameObject* camGo = engine::GameObject::Create("Camera");
        camGo->transform()->SetPosition({0, 0, -10});
        cam = camGo->AddComponent<engine::Camera>();
        cam->SetOrthographicSize(13.f);
        engine::GameObject* canvasGo = engine::GameObject::Create("Canvas");
        canvasGo->AddComponent<engine::RectTransform>();
        canvasGo->AddComponent<engine::CanvasScaler>();
        canvas = canvasGo->AddComponent<engine::Canvas>();
        canvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
        canvas->SetWorldCamera(cam);
        canvas->UpdateLayout();
        counter = engine::GameObject::Create("GoldCounter", canvasGo->transform())
                      ->AddComponent<engine::RectTransform>();
        counter->SetSizeDelta({100, 100});
        counter->SetAnchoredPosition({-400, 850});
        // The counter was added, sized and moved after the first layout, so the canvases are laid
        // out again before a test relies on its position.
        engine::Canvas::ForceUpdateCanvases();
        pool = MakePool();
        // The counter is set on the pool's original, before a test asks for an effect, so that
        // copies made from it carry the same goal. This needs the coin effect to be first in
        // list_origin, as the component is used without a check.
        pool->list_origin[0]->GetComponent<EffectGatCoin>()->rt_goal = counter;
    }
    engine::Camera* cam = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::RectTransform* counter = nullptr;
    BEGIEffectManager* pool = nullptr;
};

TEST_F(CoinEffectTest, TheCoinHopsThenFliesToTheCounterAndPaysOnce) {
    auto* e = dynamic_cast<EffectGatCoin*>(pool->GetEffect(Type::EFFECT_GET_COIN));
    ASSERT_NE(e->rt_goal, nullptr) << "the copy keeps the scene's counter";
    int paid = 0;
    e->SetEffect(Vector3(2.f, -4.f, 0.f), [&paid] { ++paid; });
    engine::GameObject* coin = e->obj_coin;
    EXPECT_TRUE(coin->activeSelf());

    // t grows by 1.5 × 1/8 a frame: the first step at once, then one at the
    // end of each frame, six in all; the coin ends sin(110°) × 3 above its start.
    float highest = coin->transform()->localPosition().y;
    // The peak falls between steps, so the highest seen is a little under 4. The fourth step has t
    // = 0.75, an angle of 82.5° and a height of 1 + 3 × 0.991 = 3.97, which is why the bound below
    // is 3.9.
    for (int i = 0; i < 5; ++i) {
        Frames(1);
        highest = std::max(highest, coin->transform()->localPosition().y);
    }
    EXPECT_GT(highest, 3.9f);
    // Six steps would take t to 1.125, so the height expected here shows that it is held at 1.
    // That gives 1 + 3 × 0.94 = 3.82.
    EXPECT_NEAR(coin->transform()->localPosition().y, 1.f + 3.f * std::sin(110.f * engine::Mathf::Deg2Rad),
                1e-4f);
    auto* path = coin->GetComponent<MovePath>();
    EXPECT_FALSE(path->isPlay);
    Frames(1);
    ASSERT_TRUE(path->isPlay) << "the flight starts once the hop is over";
    EXPECT_EQ(paid, 0);

    // A one-second flight in fixed steps; the effect is freed a second after it began.
    int frames = 0;
    // The limit of 20 frames ends the loop if the coin never arrives, and the range check below
    // then fails instead of the test hanging.
    while (paid == 0 && frames < 20) {
        Frames(1);
        ++frames;
    }
    // 50 fixed steps of 1/50 s over frames of 1/8 s: eight or nine frames.
    EXPECT_GE(frames, 8);
    EXPECT_LE(frames, 9);
    EXPECT_EQ(paid, 1);
    EXPECT_FALSE(coin->activeSelf()) << "the coin hides at the counter";
    // Only x and y are compared, so the coin's depth may differ from the counter's.
    EXPECT_EQ(coin->transform()->position().xy(), LYUUtils::CanvasPointToWorld(canvas, cam, counter).xy());
    // Arrival and release are both due about a second after the flight began and may fall on
    // neighbouring frames, so the effect gets one more if it is still busy.
    if (e->isInit)
        Frames(1);
    EXPECT_FALSE(e->isInit);
    // Another 2.5 s give a second payment time to show up if anything were still pending.
    Frames(20);
    EXPECT_EQ(paid, 1);
}

TEST_F(CoinEffectTest, ACoinWithoutACounterStillPays) {
    auto* e = dynamic_cast<EffectGatCoin*>(pool->GetEffect(Type::EFFECT_GET_COIN));
    e->rt_goal = nullptr;
    int paid = 0;
    e->SetEffect(Vector3(), [&paid] { ++paid; });
    // The hop takes six steps and a flight would need about eight frames more, so payment within
    // eight shows that the flight is left out and the coin pays after the hop.
    Frames(8);
    EXPECT_EQ(paid, 1);
    EXPECT_FALSE(e->obj_coin->activeSelf());
}

TEST(EffectsHop, TheHopRisesAboutThreeUnitsAndEndsNearTwoPointEight) {
    EXPECT_EQ(EffectGatCoin::HopPosition(0.f), Vector3(0, 1, 0));
    // The angle is t × 110°, so 90/110 is the moment it passes 90°, where the sine is 1 and the
    // height 1 + 3 = 4. At t = 1 it has come down to 3 × sin(110°) = 2.819 above the start.
    const float top = EffectGatCoin::HopPosition(90.f / 110.f).y;
    EXPECT_NEAR(top, 4.f, 1e-5f);
    EXPECT_NEAR(EffectGatCoin::HopPosition(1.f).y - 1.f, 2.819f, 1e-3f);
}

}  // namespace
