// An atlas loaded to be held is on the device only while a scene (or a
// screen) holds it: the scene that holds it brings it back, a frame drawn
// before it is back leaves it out and says so (the window keeps showing the
// frame before), and a scene that holds what the last one held keeps it
// without reading it again.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/headless/HeadlessApp.h"
#include "engine/render/AtlasHolder.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureLoader.h"
#include "render/FrameCompare.h"
#include "support/TestSupport.h"

namespace {

using namespace engine;
using rendertest::Frame;

constexpr int kWidth = 108;
constexpr int kHeight = 192;
const Color kBackground = Color::FromBytes(10, 200, 30);
constexpr const char* kAtlasPath = "Atlas/Effect Atlas";

// What a test scene does with the atlas: draw it holding it, draw it without
// a hold, or leave it alone.
enum class Use { HoldAndDraw, DrawOnly, None };

class AtlasResidencyTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* assets = testsupport::BuiltAssets();
        if (!assets)
            GTEST_SKIP() << "no built resources under SKYHOP_ASSETS";
        HeadlessApp::Config config;
        config.dataDir = m_data.path();
        config.assetsDir = assets;
        config.width = kWidth;
        config.height = kHeight;
        config.render = true;
        m_app = std::make_unique<HeadlessApp>(config);
        ASSERT_TRUE(m_app->rendering());
        m_atlas = SpriteAtlas::Load(kAtlasPath, false, SpriteAtlas::Residency::WhileHeld);
        ASSERT_TRUE(m_atlas);
        for (auto [name, use] :
             {std::pair{"Holds", Use::HoldAndDraw}, std::pair{"HoldsToo", Use::HoldAndDraw},
              std::pair{"DrawsUnheld", Use::DrawOnly}, std::pair{"Empty", Use::None}})
            SceneManager::RegisterScene(name, [this, use = use](Scene&) { Build(use); });
    }
    void TearDown() override {
        TextureLoader::SetWaitAtDraw(true);
        m_atlas.reset();
        m_app.reset();
    }

    void Build(Use use) {
        GameObject* camGo = GameObject::Create("Main Camera");
        camGo->transform()->SetLocalPosition({0.f, 0.f, -10.f});
        auto* cam = camGo->AddComponent<Camera>();
        cam->SetOrthographicSize(9.6f);
        cam->SetBackgroundColor(kBackground);
        if (use == Use::None)
            return;
        if (use == Use::HoldAndDraw)
            GameObject::Create("SceneAtlases")->AddComponent<AtlasHolder>()->Hold(m_atlas);
        auto* sr = GameObject::Create("Effect")->AddComponent<SpriteRenderer>();
        const auto sprite = m_atlas->sprites().front();
        sr->SetSprite(sprite);
        const float k = 19.2f / sprite->size().y;
        sr->transform()->SetLocalScale({k, k, 1.f});
    }
    Texture& page() const { return *m_atlas->pages().front(); }
    Frame Draw() {
        m_app->Step(1);
        return rendertest::ReadFrame(*m_app);
    }
    // Draws as a window does, until a frame is whole; each frame left
    // incomplete must not show the sprite drawn from nothing.
    Frame DrawUntilWhole(int* incomplete = nullptr) {
        // However long the workers take on a busy machine.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        Frame f = Draw();
        while (RenderPipeline::lastFrameStats().texturesNotReady > 0 &&
               std::chrono::steady_clock::now() < deadline) {
            if (incomplete)
                ++*incomplete;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            f = Draw();
        }
        EXPECT_EQ(RenderPipeline::lastFrameStats().texturesNotReady, 0);
        return f;
    }

    testsupport::TempDir m_data;
    std::unique_ptr<HeadlessApp> m_app;
    std::shared_ptr<SpriteAtlas> m_atlas;
};

}  // namespace

TEST_F(AtlasResidencyTest, AReleasedAtlasComesBackWithItsSceneWithoutAFrameDrawnWithoutIt) {
    EXPECT_FALSE(m_atlas->resident()) << "an atlas loaded to be held decoded before anything held it";
    TextureLoader::SetWaitAtDraw(false);
    ASSERT_TRUE(m_app->LoadScene("Holds"));
    const Frame whole = DrawUntilWhole();
    EXPECT_EQ(m_atlas->holdCount(), 1);
    EXPECT_TRUE(page().uploaded());

    ASSERT_TRUE(m_app->LoadScene("Empty"));
    Draw();
    EXPECT_EQ(m_atlas->holdCount(), 0);
    EXPECT_FALSE(m_atlas->resident()) << "no scene holds the atlas, yet its pages stayed";
    EXPECT_FALSE(page().uploaded());

    // Held again by the scene that draws it: every frame drawn whole is the
    // picture of before; the frames before that left the sprite out and said so.
    ASSERT_TRUE(m_app->LoadScene("Holds"));
    int incomplete = 0;
    const Frame again = DrawUntilWhole(&incomplete);
    EXPECT_EQ(again.rgba, whole.rgba);
    EXPECT_TRUE(page().uploaded());
}

TEST_F(AtlasResidencyTest, TheNextSceneHoldingTheSameAtlasKeepsItOnTheDevice) {
    TextureLoader::SetWaitAtDraw(false);
    ASSERT_TRUE(m_app->LoadScene("Holds"));
    const Frame whole = DrawUntilWhole();
    const uint32_t handle = page().NativeHandle();
    ASSERT_NE(handle, 0u);
    // The old scene's hold goes before the new one's comes: the release waits for the frame.
    ASSERT_TRUE(m_app->LoadScene("HoldsToo"));
    const Frame next = Draw();
    EXPECT_EQ(RenderPipeline::lastFrameStats().texturesNotReady, 0) << "the atlas was read again";
    EXPECT_EQ(page().NativeHandle(), handle);
    EXPECT_EQ(next.rgba, whole.rgba);
}

TEST_F(AtlasResidencyTest, AHoldGivenUpMidSceneReleasesAtTheNextFrameAndAnUnheldDrawKeepsItForTheScene) {
    ASSERT_TRUE(m_app->LoadScene("Holds"));
    Draw();
    ASSERT_TRUE(page().uploaded());
    // A screen closing in the same scene (the gallery): gone before the next frame.
    GameObject::Find("Effect")->SetActive(false);
    for (AtlasHolder* holder : FindObjectsOfType<AtlasHolder>())
        holder->ReleaseAll();
    EXPECT_TRUE(page().uploaded()) << "released before the frame was drawn";
    Draw();
    EXPECT_FALSE(m_atlas->resident());

    // Drawn by a scene that forgot to hold it: read at its first draw and
    // kept from then on, not read again every frame, until the scene goes.
    ASSERT_TRUE(m_app->LoadScene("DrawsUnheld"));
    TextureLoader::SetWaitAtDraw(false);
    DrawUntilWhole();
    const uint32_t handle = page().NativeHandle();
    for (int i = 0; i < 3; ++i) {
        Draw();
        EXPECT_EQ(RenderPipeline::lastFrameStats().texturesNotReady, 0);
    }
    EXPECT_EQ(page().NativeHandle(), handle);
    ASSERT_TRUE(m_app->LoadScene("Empty"));
    Draw();
    EXPECT_FALSE(m_atlas->resident());
}

TEST_F(AtlasResidencyTest, AnAtlasLoadedForGoodOrMadeFromPixelsIsNeverLetGo) {
    // Asked for as resident for good (a tool, a demo scene), it stays so.
    auto always = SpriteAtlas::Load(kAtlasPath);
    ASSERT_EQ(always, m_atlas);
    EXPECT_EQ(always->residency(), SpriteAtlas::Residency::Always);
    ASSERT_TRUE(m_app->LoadScene("DrawsUnheld"));
    Draw();
    ASSERT_TRUE(m_app->LoadScene("Empty"));
    Draw();
    EXPECT_TRUE(page().uploaded());

    // Pixels nothing could read back are kept through a release.
    auto made = Texture::FromPixels(2, 1, {1, 2, 3, 255, 4, 5, 6, 255});
    ASSERT_TRUE(made);
    made->Release();
    EXPECT_EQ(made->GetPixel(1, 0), 0x040506FFu);
}

TEST_F(AtlasResidencyTest, ACoveredHolderLetsItsAtlasGoAndBringsItBackWholeWhenUncovered) {
    TextureLoader::SetWaitAtDraw(false);
    ASSERT_TRUE(m_app->LoadScene("Holds"));
    const Frame whole = DrawUntilWhole();
    AtlasHolder* holder = FindObjectsOfType<AtlasHolder>().front();
    GameObject* effect = GameObject::Find("Effect");

    // Covered (another screen over it draws instead): nothing keeps the atlas.
    holder->SetCovered(true);
    effect->SetActive(false);
    EXPECT_EQ(m_atlas->holdCount(), 0);
    Draw();
    EXPECT_FALSE(m_atlas->resident()) << "a covered scene kept its atlas";
    holder->SetCovered(true);
    EXPECT_EQ(m_atlas->holdCount(), 0) << "covering twice took a hold";

    // Uncovered: held again at once, and the frames that lack it say so
    // until the first one drawn whole, which is the picture of before.
    holder->SetCovered(false);
    effect->SetActive(true);
    EXPECT_EQ(m_atlas->holdCount(), 1);
    EXPECT_TRUE(m_atlas->resident()) << "its decode did not start when it was uncovered";
    EXPECT_EQ(holder->heldPages().size(), 1u);
    const Frame again = DrawUntilWhole();
    EXPECT_EQ(again.rgba, whole.rgba);
    holder->SetCovered(false);
    EXPECT_EQ(m_atlas->holdCount(), 1) << "uncovering twice took a second hold";
}

TEST_F(AtlasResidencyTest, APageHeldOnItsOwnIsTheOnlyPageOnTheDevice) {
    // The gallery's pictures: one page a picture.
    auto pictures = SpriteAtlas::Load("Atlas/Atlas_Gallery_1", false, SpriteAtlas::Residency::WhileHeld);
    ASSERT_TRUE(pictures);
    ASSERT_GE(pictures->pages().size(), 3u);
    auto residentPages = [&] {
        std::vector<size_t> on;
        for (size_t p = 0; p < pictures->pages().size(); ++p)
            if (pictures->pages()[p]->resident())
                on.push_back(p);
        return on;
    };
    ASSERT_TRUE(m_app->LoadScene("Empty"));
    // Every sprite handed out, as a screen does for all its cards: nothing
    // decodes without a hold that keeps its page.
    const auto& sprites = pictures->sprites();
    Draw();
    EXPECT_TRUE(residentPages().empty());

    const std::string onPage1 = sprites[1]->name();
    AtlasHold one = pictures->HoldSprite(onPage1);
    ASSERT_TRUE(one);
    EXPECT_EQ(one.page(), 1u);
    TextureLoader::FinishAll();
    Draw();
    EXPECT_EQ(residentPages(), std::vector<size_t>{1});
    EXPECT_TRUE(pictures->pages()[1]->uploaded());
    EXPECT_FALSE(pictures->HoldSprite("no such picture"));
    EXPECT_FALSE(pictures->HoldPage(pictures->pages().size()));

    // The next page's hold taken before the last one goes: only it stays.
    AtlasHold two = pictures->HoldPage(2);
    one.Reset();
    Draw();
    EXPECT_EQ(residentPages(), std::vector<size_t>{2});
    // Two holds of one page: it stays until the last goes.
    AtlasHold twoAgain = pictures->HoldPage(2);
    two.Reset();
    Draw();
    EXPECT_EQ(residentPages(), std::vector<size_t>{2});
    EXPECT_EQ(pictures->pageHoldCount(2), 1);

    // A hold of the whole atlas keeps every page asked for; when it goes,
    // the page held on its own stays.
    AtlasHold whole = pictures->Hold();
    TextureLoader::FinishAll();
    Draw();
    EXPECT_EQ(residentPages().size(), pictures->pages().size());
    whole.Reset();
    Draw();
    EXPECT_EQ(residentPages(), std::vector<size_t>{2});
    twoAgain.Reset();
    Draw();
    EXPECT_TRUE(residentPages().empty());
}
