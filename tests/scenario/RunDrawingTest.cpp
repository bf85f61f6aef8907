// What the player sees of the fixed steps: boxes, the character and the
// camera glide at 60 frames a second over 0.02 s steps.
#include <vector>

#include "engine/core/Engine.h"
#include "game/play/InGameCam.h"
#include "scenario/RunFixture.h"

namespace {

// Records, while the frame is drawn, where the given transform is drawn.
class DrawnX {
public:
    explicit DrawnX(engine::Transform* t, bool vertical = false) {
        m_id = engine::Engine::AddRenderSystem([this, t, vertical] {
            const engine::Vector3 p = t->position();
            values.push_back(vertical ? p.y : p.x);
        });
    }
    ~DrawnX() { engine::Engine::RemoveSystem(m_id); }
    DrawnX(const DrawnX&) = delete;
    DrawnX& operator=(const DrawnX&) = delete;
    std::vector<float> values;

private:
    int m_id = 0;
};

}  // namespace

TEST_F(RunTest, ASlidingBoxIsDrawnFartherByTheSameAmountEveryFrame) {
    StartQuietPlay();
    BoxItem* box = Spawn();
    ASSERT_NE(box, nullptr);
    DrawnX drawn(box->transform());
    app->Step(30);  // half a second of its slide, still short of the centre
    ASSERT_TRUE(box->IsMove());
    ASSERT_GE(drawn.values.size(), 30u);
    const float first = drawn.values[2] - drawn.values[1];
    ASSERT_GT(std::abs(first), 0.01f);
    for (size_t i = 2; i < drawn.values.size(); ++i)
        EXPECT_NEAR(drawn.values[i] - drawn.values[i - 1], first, std::abs(first) * 0.01f) << "frame " << i;
}

TEST_F(RunTest, TheClimbingCameraAndTheJumpingCharacterNeverStandStillForAFrame) {
    StartQuietPlay();
    engine::Transform* cam = mgr->FrontCam()->transform();
    engine::Transform* unit = mgr->m_scrUnit->transform();
    DrawnX camY(cam, true), unitY(unit, true);
    LandAt(0.f);       // the camera climbs a floor
    mgr->OnPressed();  // and the character jumps
    app->Step(12);
    int camStill = 0, unitStill = 0;
    for (size_t i = 2; i < 12; ++i) {
        camStill += camY.values[i] == camY.values[i - 1];
        unitStill += unitY.values[i] == unitY.values[i - 1];
    }
    EXPECT_EQ(camStill, 0);
    EXPECT_EQ(unitStill, 0);
}
