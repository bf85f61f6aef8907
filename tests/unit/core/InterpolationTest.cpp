// What fixed steps move is drawn between its last two fixed-step states;
// everything that is not drawing reads the fixed-step state itself.
#include <cmath>
#include <vector>

#include "CoreFixture.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TransformInterpolation.h"

using namespace engine;

namespace {

// Slides its object along x by a fixed distance every fixed step.
class Slider : public Behaviour {
public:
    float perStep = 0.1f;
    bool moving = true;
    void FixedUpdate() override {
        if (moving)
            transform()->Translate({perStep, 0.f, 0.f});
    }
};

// Reads, in every frame's Update, where the object really is.
class Reader : public Behaviour {
public:
    Transform* target = nullptr;
    std::vector<float> seen;
    void Update() override { seen.push_back(target->position().x); }
};

class InterpolationTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        go = GameObject::Create("box");
        slider = go->AddComponent<Slider>();
        interp = go->AddComponent<TransformInterpolation>();
        m_render = Engine::AddRenderSystem([this] { drawn.push_back(go->transform()->position().x); });
    }
    void TearDown() override {
        Engine::RemoveSystem(m_render);
        CoreTest::TearDown();
    }
    GameObject* go = nullptr;
    Slider* slider = nullptr;
    TransformInterpolation* interp = nullptr;
    std::vector<float> drawn;

private:
    int m_render = 0;
};

}  // namespace

TEST_F(InterpolationTest, AConstantSpeedIsDrawnAsAnEvenGlideAtEveryFrameRate) {
    // 60 frames a second meets five steps in six frames; 144 and 30 too.
    for (double fps : {60.0, 144.0, 30.0, 50.0}) {
        SCOPED_TRACE(fps);
        drawn.clear();
        Frames(120, 1.0 / fps);
        const float expected = slider->perStep * static_cast<float>(50.0 / fps);
        for (size_t i = 10; i < drawn.size(); ++i)
            ASSERT_NEAR(drawn[i] - drawn[i - 1], expected, expected * 0.01f) << "frame " << i;
    }
}

TEST_F(InterpolationTest, WithoutItAFrameInSixStandsStill) {
    interp->SetEnabled(false);
    Frames(61);  // sixty differences
    int still = 0;
    for (size_t i = 1; i < drawn.size(); ++i)
        if (drawn[i] == drawn[i - 1])
            ++still;
    EXPECT_EQ(still, 10) << "the fault this component mends";
}

TEST_F(InterpolationTest, RulesReadTheFixedStepStateNeverTheDrawnOne) {
    auto* reader = GameObject::Create("reader")->AddComponent<Reader>();
    reader->target = go->transform();
    Frames(60);
    // After one second: fifty steps, whatever was drawn in between.
    EXPECT_NEAR(go->transform()->position().x, 5.f, 1e-4f);
    ASSERT_EQ(reader->seen.size(), 60u);
    for (size_t i = 0; i < reader->seen.size(); ++i) {
        const float steps = std::round(reader->seen[i] / slider->perStep);
        EXPECT_NEAR(reader->seen[i], steps * slider->perStep, 1e-4f) << "a whole number of steps in Update";
    }
    // Drawn one step behind at most, never ahead.
    for (size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_LE(drawn[i], reader->seen[i] + 1e-5f);
        EXPECT_GE(drawn[i], reader->seen[i] - slider->perStep - 1e-5f);
    }
}

TEST_F(InterpolationTest, AMoveOutsideTheStepsIsDrawnWhereItStandsWithoutAGlide) {
    Frames(30);
    slider->moving = false;
    Frames(3);
    ASSERT_EQ(drawn[drawn.size() - 1], drawn[drawn.size() - 2]) << "at rest it is drawn at rest";
    // A teleport between frames: drawn there at once, and every frame after.
    go->transform()->SetPosition({-20.f, 0.f, 0.f});
    Frames(3);
    for (size_t i = drawn.size() - 3; i < drawn.size(); ++i)
        EXPECT_EQ(drawn[i], -20.f);
    // Starting off again from there glides away from there.
    slider->moving = true;
    Frames(3);
    EXPECT_GE(drawn.back(), -20.f);
    EXPECT_LE(drawn.back(), -20.f + 3 * slider->perStep);
}

TEST_F(InterpolationTest, AnObjectSwitchedOnIsDrawnWhereItIsPutNotWhereItWas) {
    GameObject* copy = Instantiate(go);
    copy->SetActive(false);
    Frames(5);
    copy->SetActive(true);
    copy->transform()->SetPosition({100.f, 0.f, 0.f});
    std::vector<float> copyDrawn;
    const int id = Engine::AddRenderSystem([&] { copyDrawn.push_back(copy->transform()->position().x); });
    Frames(6);
    Engine::RemoveSystem(id);
    for (size_t i = 1; i < copyDrawn.size(); ++i) {
        EXPECT_GE(copyDrawn[i], 100.f);
        EXPECT_GT(copyDrawn[i], copyDrawn[i - 1]) << "gliding on from the new place";
    }
    EXPECT_EQ(TransformInterpolation::activeCount(), 2u);
    copy->SetActive(false);
    EXPECT_EQ(TransformInterpolation::activeCount(), 1u);
}
