// The demo's interface driven like a player would: taps through the headless
// platform reach the button on the camera canvas, and a drag scrolls the list.
#include <gtest/gtest.h>

#include <cstdlib>

#include "content/ContentRegistry.h"
#include "content/demo/DemoScenes.h"
#include "engine/core/GameObject.h"
#include "engine/platform/headless/HeadlessApp.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "support/TestSupport.h"

using namespace engine;

TEST(DemoInterface, TapsClickTheButtonAndDragsScrollTheList) {
    const char* assets = std::getenv("SKYHOP_ASSETS");
    if (!assets)
        GTEST_SKIP() << "SKYHOP_ASSETS is not set";
    testsupport::TempDir data;
    HeadlessApp::Config config;
    config.dataDir = data.path();
    config.assetsDir = assets;
    HeadlessApp app(config);
    content::RegisterAll();
    content::demo::RegisterAll();
    ASSERT_TRUE(app.LoadScene("RenderDemo"));
    app.Step(2);

    testsupport::LogCapture log;
    // The button's centre: 360 from the left, 400 from the top of a 1080 × 1920 screen.
    app.Tap({360.f, 1520.f});
    app.Step(3);
    EXPECT_EQ(log.Count("RenderDemo: button clicked"), 1);
    // A tap on the empty sky is over nothing; the play scene would jump.
    app.TouchDown({540.f, 1000.f});
    app.Step(1);
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject(0));
    app.TouchUp({540.f, 1000.f});
    app.Step(1);

    // Dragging the list up by 100 pixels moves its content up by as much,
    // and the row under the finger is not clicked.
    GameObject* content = GameObject::Find("Content");
    ASSERT_TRUE(content);
    auto* rt = content->GetComponent<RectTransform>();
    const float before = rt->anchoredPosition().y;
    app.TouchDown({230.f, 300.f});
    app.Step(1);
    for (int i = 1; i <= 4; ++i) {
        app.TouchMove({230.f, 300.f + 25.f * i});
        app.Step(1);
    }
    EXPECT_NEAR(rt->anchoredPosition().y, before + 100.f, 1e-2f);
    app.TouchUp({230.f, 400.f});
    app.Step(120);
    EXPECT_GT(rt->anchoredPosition().y, before + 100.f);  // it glided on
    EXPECT_EQ(log.Count("RenderDemo: button clicked"), 1);
}
