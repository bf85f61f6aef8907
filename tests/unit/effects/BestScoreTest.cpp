/*
 * Checks the best score burst, whose pieces are physics bodies, and the marker that sets it off.
 * The burst tests take an effect from the pool, start it with SetEffect and step frames of an
 * eighth of a second to follow the bodies from held still to thrown to hidden. The marker tests go
 * through setUp, then Init, then BestScoreSuccess, and watch the label, the line, the pooled burst
 * and the callback.
 */
#include <vector>

#include "EffectsFixture.h"
#include "engine/anim/Tweener.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/toolkit/BestScore.h"
#include "game/toolkit/EffectBestScore.h"

namespace {

using engine::Vector3;

struct Pose {
    Vector3 position;
    float angle;
};

// Poses are copied in list order, so the same index means the same body in snapshots taken at
// different times.
std::vector<Pose> Poses(const EffectBestScore& e) {
    std::vector<Pose> out;
    for (const auto& body : e.list_rigidbody)
        out.push_back({body->transform()->localPosition(), body->transform()->eulerAngles().z});
    return out;
}

TEST_F(EffectsTest, TheBurstThrowsRealBodiesUpAndHidesThemAfterThreeSeconds) {
    BEGIEffectManager* pool = MakePool();
    auto* e = dynamic_cast<EffectBestScore*>(pool->GetEffect(Type::EFFECT_BESTSCORE));
    ASSERT_FALSE(e->list_rigidbody.empty());
    e->SetEffect(Vector3(0.f, 5.f, 0.f));
    ASSERT_EQ(e->list_sPos.size(), e->list_rigidbody.size());
    for (size_t i = 0; i < e->list_rigidbody.size(); ++i) {
        engine::Rigidbody2D* body = e->list_rigidbody[i];
        EXPECT_TRUE(body->gameObject()->activeSelf());
        EXPECT_FALSE(body->simulated()) << "held still until the frame ends";
        EXPECT_EQ(body->transform()->localPosition(), e->list_sPos[i]);
    }
    EXPECT_TRUE(e->obj_line->activeSelf());

    Frames(1);
    for (auto& body : e->list_rigidbody) {
        EXPECT_TRUE(body->simulated());
        EXPECT_GT(body->velocity().y, 5.f) << "the impulse acts at once";
    }
    Frames(1);
    for (auto& body : e->list_rigidbody)
        EXPECT_GT(std::abs(body->angularVelocity()), 30.f) << "the torque acts over the next step";
    Frames(1);
    for (size_t i = 0; i < e->list_rigidbody.size(); ++i)
        EXPECT_GT(e->list_rigidbody[i]->transform()->localPosition().y, e->list_sPos[i].y + 0.5f);

    // With the three frames above this makes 24, or three seconds since SetEffect. The bodies were
    // let go only at the end of the first frame and the wait runs from there, so the burst closes
    // on the 25th.
    Frames(21);  // three seconds after the break
    EXPECT_TRUE(e->isInit);
    Frames(1);
    EXPECT_FALSE(e->isInit);
    for (auto& body : e->list_rigidbody)
        EXPECT_FALSE(body->gameObject()->activeSelf());
    EXPECT_TRUE(e->obj_line->activeSelf()) << "the line is left as it is";
}

TEST_F(EffectsTest, EveryBurstStartsFromTheSamePoseAndRepeatsWithTheSameSeed) {
    BEGIEffectManager* pool = MakePool();
    auto* e = dynamic_cast<EffectBestScore*>(pool->GetEffect(Type::EFFECT_BESTSCORE));
    // Read before the first SetEffect, so it holds the layout the bodies had before anything threw
    // them.
    const std::vector<Pose> start = Poses(*e);

    auto burst = [&](uint32_t seed) {
        // Seeding just before SetEffect starts each burst at the same point of the random
        // sequence, whatever was drawn earlier.
        engine::Random::InitState(seed);
        e->SetEffect(Vector3(1.f, 3.f, 0.f));
        const std::vector<Pose> before = Poses(*e);
        for (size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(before[i].position, start[i].position);
            EXPECT_NEAR(before[i].angle, 0.f, 1e-4f);
        }
        // Six frames in, the bodies are in flight and differences between seeds can show. The 20
        // that follow bring the total to 26, past the 25 a burst lasts, so the next one starts
        // from a finished effect.
        Frames(6);
        std::vector<Pose> mid = Poses(*e);
        Frames(20);
        EXPECT_FALSE(e->isInit);
        return mid;
    };
    const std::vector<Pose> first = burst(99);
    const std::vector<Pose> again = burst(99);
    const std::vector<Pose> other = burst(100);
    ASSERT_EQ(first.size(), again.size());
    int differs = 0;
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_NEAR(first[i].position.x, again[i].position.x, 1e-4f) << i;
        EXPECT_NEAR(first[i].position.y, again[i].position.y, 1e-4f) << i;
        EXPECT_NEAR(first[i].angle, again[i].angle, 1e-2f) << i;
        // One body more than 0.01 apart in x is enough, since two seeds may well throw some bodies
        // almost alike.
        if (std::abs(first[i].position.x - other[i].position.x) > 0.01f)
            ++differs;
    }
    EXPECT_GT(differs, 0) << "another seed throws them differently";
}

class BestScoreTest : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        // A skip in the base SetUp only returns from that function, so without this check the code
        // below would go on without what the base was to prepare.
        if (IsSkipped())
            return;
        pool = MakePool();
        marker =
            engine::Prefabs::Instantiate(content::effects::kBestScoreMarkerPath)->GetComponent<BestScore>();
        marker->transform()->SetPosition({0.f, 10.f, 0.f});
    }
    BEGIEffectManager* pool = nullptr;
    BestScore* marker = nullptr;
};

TEST_F(BestScoreTest, SetUpPutsTheLabelHalfItsWidthInFromTheEdge) {
    const float half = marker->obj_txt->GetComponent<engine::SpriteRenderer>()->sprite()->size().x * 0.5f;
    const float y = marker->obj_txt->transform()->localPosition().y;
    marker->setUp(-6.3f);
    // The edge is given as x and the label's x is half its width further right: a label 2 wide
    // with the edge at −6.3 would be at −5.3.
    EXPECT_FLOAT_EQ(marker->fTxtPosX, half - 6.3f);
    marker->Init();
    EXPECT_FALSE(marker->IsPlay());
    EXPECT_EQ(marker->obj_txt->transform()->localPosition(), Vector3(half - 6.3f, y, 0.f));
    auto* rise = marker->obj_txt->GetComponent<engine::TweenPosition>();
    // The tween has to start from the new x as well, or playing it would throw the label back to
    // its old place.
    EXPECT_EQ(rise->from, Vector3(half - 6.3f, y, 0.f));
    EXPECT_EQ(rise->to, Vector3(half - 6.3f, y + 3.f, 0.f));
}

TEST_F(BestScoreTest, PassingItBurstsTheLineAndCallsBackAfterThreeSeconds) {
    marker->setUp(-6.f);
    marker->Init();
    testsupport::LogCapture log;
    int called = 0;
    marker->BestScoreSuccess([&called] { ++called; });
    EXPECT_TRUE(marker->IsPlay());
    EXPECT_FALSE(marker->obj_line->activeSelf());
    EXPECT_EQ(log.Count("best score effect"), 1);
    // The marker takes its burst from the shared pool, so the test finds it there by type and
    // expects exactly one.
    auto burst = pool->dic_effects.Item(Type::EFFECT_BESTSCORE);
    ASSERT_EQ(burst.size(), 1u);
    EXPECT_TRUE(burst[0]->isInit);
    EXPECT_EQ(burst[0]->transform()->position(), marker->obj_line->transform()->position());

    Frames(12);  // the label floats up and fades
    const auto* alpha = marker->obj_txt->GetComponent<engine::TweenAlpha>();
    EXPECT_FLOAT_EQ(alpha->tweenFactor(), 1.f);
    EXPECT_GT(marker->obj_txt->transform()->localPosition().y, 2.9f);
    // 23 frames are 2.875 s, the last moment at which the callback must not have come.
    Frames(11);
    EXPECT_EQ(called, 0);
    EXPECT_TRUE(marker->IsPlay());
    Frames(1);  // 3 s
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(marker->IsPlay());
    EXPECT_TRUE(marker->obj_line->activeSelf());

    // Init puts the label back at the line for the next best score.
    marker->Init();
    // The finished tween stood at factor 1, so Init has to rewind it as well as move the label.
    EXPECT_FLOAT_EQ(alpha->tweenFactor(), 0.f);
    EXPECT_LT(marker->obj_txt->transform()->localPosition().y, 1.f);
}

TEST_F(BestScoreTest, SwitchedOffMidBurstItStaysPlayingAndNeverCallsBack) {
    marker->setUp(-6.f);
    marker->Init();
    int called = 0;
    marker->BestScoreSuccess([&called] { ++called; });
    Frames(4);
    // Half a second in, switching off drops the pending callback for good: 40 frames are five
    // seconds, well past the three it needed. Enabling again doesn't resume it, and IsPlay stays
    // true until Init clears it.
    marker->SetEnabled(false);
    Frames(40);
    EXPECT_EQ(called, 0);
    EXPECT_TRUE(marker->IsPlay());
    marker->SetEnabled(true);
    marker->Init();
    EXPECT_FALSE(marker->IsPlay());
    Frames(40);
    EXPECT_EQ(called, 0);
}

}  // namespace
