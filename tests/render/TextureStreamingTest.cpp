// Atlases decode on worker threads: a frame drawn before its atlas is there
// leaves that atlas's sprites out and says so (a window then keeps showing
// its previous frame), never draws them as blank quads, and once the atlas
// is up the frame is the one a waiting draw gives at once.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/platform/headless/HeadlessApp.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureLoader.h"
#include "engine/render/UploadContext.h"
#include "render/FrameCompare.h"
#include "support/TestSupport.h"

namespace {

using namespace engine;
using rendertest::Frame;

constexpr int kWidth = 108;
constexpr int kHeight = 192;
const Color kBackground = Color::FromBytes(10, 200, 30);

class TextureStreamingTest : public ::testing::Test {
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
        GameObject* camGo = GameObject::Create("Main Camera");
        camGo->transform()->SetLocalPosition({0.f, 0.f, -10.f});
        auto* cam = camGo->AddComponent<Camera>();
        cam->SetOrthographicSize(9.6f);
        cam->SetBackgroundColor(kBackground);
    }
    void TearDown() override {
        TextureLoader::SetWaitAtDraw(true);
        m_app.reset();
    }

    // The largest of the game's atlases, freshly loaded: nothing of it decoded yet.
    std::shared_ptr<SpriteAtlas> LoadBigAtlas() {
        auto atlas = SpriteAtlas::Load("Atlas/Unit Atlas");
        EXPECT_TRUE(atlas);
        return atlas;
    }
    // Its first sprite filling the view.
    void Show(const std::shared_ptr<SpriteAtlas>& atlas) {
        auto* sr = GameObject::Create("Unit")->AddComponent<SpriteRenderer>();
        const auto sprite = atlas->sprites().front();
        sr->SetSprite(sprite);
        const float k = 19.2f / sprite->size().y;
        sr->transform()->SetLocalScale({k, k, 1.f});
    }
    Frame Draw() {
        m_app->Step(1);
        return rendertest::ReadFrame(*m_app);
    }

    testsupport::TempDir m_data;
    std::unique_ptr<HeadlessApp> m_app;
};

bool AllBackground(const Frame& f) {
    const Color32 bg = Color32::From(kBackground);
    for (size_t i = 0; i < f.rgba.size(); i += 4)
        if (f.rgba[i] != bg.r || f.rgba[i + 1] != bg.g || f.rgba[i + 2] != bg.b)
            return false;
    return true;
}

}  // namespace

TEST_F(TextureStreamingTest, AFrameWithoutItsAtlasLeavesItOutThenDrawsWhatAWaitingDrawDoes) {
    // The picture a draw gets when it waits for the worker.
    Show(LoadBigAtlas());
    const Frame waited = Draw();
    EXPECT_EQ(RenderPipeline::lastFrameStats().texturesNotReady, 0);
    ASSERT_FALSE(AllBackground(waited)) << "the sprite should cover the view";

    // The same scene in a window's way: the draw does not wait.
    m_app.reset();
    SetUp();
    TextureLoader::SetWaitAtDraw(false);
    auto atlas = LoadBigAtlas();
    Show(atlas);
    Frame f = Draw();
    int incomplete = 0;
    for (int i = 0; i < 600 && RenderPipeline::lastFrameStats().texturesNotReady > 0; ++i) {
        // Left out, not drawn blank or half: the rest of the frame is as it would be.
        ASSERT_TRUE(AllBackground(f)) << "frame " << i << " drew a sprite whose atlas was not there";
        ++incomplete;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        f = Draw();
    }
    EXPECT_EQ(RenderPipeline::lastFrameStats().texturesNotReady, 0);
    EXPECT_GT(incomplete, 0) << "a 4096 x 4096 atlas decoded within one frame: the draw decoded it itself";
    // Uploaded in slices over the frames after the decode, or whole at the draw: the same picture.
    EXPECT_EQ(f.rgba, waited.rgba);
}

TEST_F(TextureStreamingTest, APreloadReportsItsProgressAndAnAtlasDroppedMidDecodeIsHarmless) {
    TextureLoader::SetWaitAtDraw(false);
    auto atlas = LoadBigAtlas();
    auto small = SpriteAtlas::Load("Atlas/InGame Atlas");
    ASSERT_TRUE(small);
    auto request = TextureLoader::Preload({atlas->textureShared(), small->textureShared()});
    EXPECT_EQ(request->count(), 2);
    EXPECT_LT(request->progress(), 1.f);
    EXPECT_FALSE(request->done());
    int frames = 0;
    float last = 0.f;
    while (!request->done() && frames < 2000) {
        EXPECT_GE(request->progress(), last);
        last = request->progress();
        Draw();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ++frames;
    }
    EXPECT_TRUE(request->done());
    EXPECT_TRUE(atlas->texture()->uploaded());
    EXPECT_FALSE(atlas->texture()->decoding());
    // Drawn now, the atlas is there at once.
    Show(atlas);
    Draw();
    EXPECT_EQ(RenderPipeline::lastFrameStats().texturesNotReady, 0);

    // Asked for and let go before its decode ends: the worker's result is simply dropped.
    auto dropped = SpriteAtlas::Load("Atlas/Atlas_Box");
    ASSERT_TRUE(dropped);
    auto gone = TextureLoader::Preload({dropped->textureShared()});
    dropped.reset();
    EXPECT_TRUE(gone->done()) << "a texture nobody holds is nothing to wait for";
    Draw();
}

// A context the upload thread cannot make current (a driver that does not
// share): the uploads fall back to the game thread.
class UnusableUploadContext : public UploadContext {
public:
    bool MakeCurrent() override { return false; }
    void Release() override {}
};

TEST_F(TextureStreamingTest, AnAtlasUpOnTheUploadThreadDrawsWhatTheGameThreadUploads) {
    ASSERT_TRUE(TextureLoader::uploadsOnThread()) << "the offscreen context gives the loader a second one";
    Show(LoadBigAtlas());
    const Frame onThread = Draw();
    EXPECT_EQ(RenderPipeline::lastFrameStats().texturesNotReady, 0);
    ASSERT_FALSE(AllBackground(onThread));

    struct Case {
        const char* what;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"no upload context", [] { TextureLoader::SetUploadContext(nullptr); }},
        {"one that cannot be current",
         [] { TextureLoader::SetUploadContext(std::make_unique<UnusableUploadContext>()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_app.reset();
        SetUp();
        c.arrange();
        Show(LoadBigAtlas());
        const Frame onGame = Draw();
        EXPECT_EQ(RenderPipeline::lastFrameStats().texturesNotReady, 0);
        EXPECT_FALSE(TextureLoader::uploadsOnThread());
        EXPECT_EQ(onGame.rgba, onThread.rgba);
    }
}

TEST_F(TextureStreamingTest, AtlasesDroppedOrLeftMidUploadWhenTheDeviceGoesAreHarmless) {
    TextureLoader::SetWaitAtDraw(false);
    std::vector<std::shared_ptr<SpriteAtlas>> atlases;
    for (const char* path :
         {"Atlas/Atlas_Box", "Atlas/Unit Atlas", "Atlas/Background Atlas", "Atlas/Main Atlas"}) {
        atlases.push_back(SpriteAtlas::Load(path));
        ASSERT_TRUE(atlases.back()) << path;
    }
    std::vector<std::shared_ptr<Texture>> textures;
    for (const auto& a : atlases)
        textures.push_back(a->textureShared());
    auto request = TextureLoader::Preload(textures);
    // Two let go at once: whatever of them went up is deleted at a later frame.
    textures.erase(textures.begin(), textures.begin() + 2);
    atlases.erase(atlases.begin(), atlases.begin() + 2);
    for (int i = 0; i < 2000 && !request->done(); ++i) {
        Draw();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(request->done());
    Show(atlases.front());
    Draw();
    EXPECT_EQ(RenderPipeline::lastFrameStats().texturesNotReady, 0);

    // The device goes while the upload thread still has work: it stops, and
    // nothing waits for ever.
    auto late = SpriteAtlas::Load("Atlas/Atlas_Gallery");
    ASSERT_TRUE(late);
    TextureLoader::Preload({late->textureShared(), atlases.back()->textureShared()});
    m_app.reset();
    EXPECT_FALSE(TextureLoader::uploadsOnThread());
}

TEST_F(TextureStreamingTest, AnAtlasLeftMidUploadWhenTheDeviceGoesDrawsWholeUnderTheNextOne) {
    Show(LoadBigAtlas());
    const Frame whole = Draw();
    ASSERT_FALSE(AllBackground(whole));
    // The device goes at a few moments of the upload thread's bands, after the decode.
    for (int waitMs : {0, 1, 2, 3, 5, 8, 12}) {
        SCOPED_TRACE(waitMs);
        m_app.reset();
        SetUp();
        TextureLoader::SetWaitAtDraw(false);
        auto atlas = LoadBigAtlas();
        TextureLoader::Preload({atlas->textureShared()});
        for (int i = 0; i < 10000 && TextureLoader::pendingDecodes() > 0; ++i)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
        m_app.reset();
        SetUp();
        TextureLoader::SetWaitAtDraw(true);
        Show(atlas);
        // One made whole under the device that went is decoded again at the next draw.
        Frame f = Draw();
        for (int i = 0; i < 3 && AllBackground(f); ++i)
            f = Draw();
        EXPECT_TRUE(f.rgba == whole.rgba) << "the atlas is drawn with rows missing or not at all";
    }
}

TEST_F(TextureStreamingTest, FinishingEveryUploadDoesNotWaitForOneTheUploadThreadHoldsOff) {
    // A window's frame that lacked its atlas: nothing nobody drew is begun now.
    TextureLoader::SetWaitAtDraw(false);
    Show(LoadBigAtlas());
    Draw();
    ASSERT_GT(RenderPipeline::lastFrameStats().texturesNotReady, 0);
    auto small = SpriteAtlas::Load("Atlas/InGame Atlas");
    ASSERT_TRUE(small);
    TextureLoader::Preload({small->textureShared()});
    // Waited for, it goes first (a hang here is the wait for a held-off upload).
    TextureLoader::FinishAll();
    EXPECT_TRUE(small->texture()->uploaded());
}

TEST_F(TextureStreamingTest, WithoutAGraphicsDeviceNothingIsDecoded) {
    m_app->SetRendering(false);
    m_app.reset();
    HeadlessApp::Config config;
    config.dataDir = m_data.path();
    config.assetsDir = testsupport::BuiltAssets();
    HeadlessApp undrawn(config);
    auto atlas = LoadBigAtlas();
    // (A decode another test let go of may still be finishing: none is added.)
    const int before = TextureLoader::pendingDecodes();
    auto request = TextureLoader::Preload({atlas->textureShared()});
    EXPECT_TRUE(request->done());
    EXPECT_FALSE(atlas->texture()->decoding());
    EXPECT_LE(TextureLoader::pendingDecodes(), before);
}

TEST_F(TextureStreamingTest, APageDecodesWhenASpriteOfItIsFirstHandedOutAndNoSooner) {
    // Three skins of 16 × 16, one a page, and a single-page atlas beside them.
    testsupport::TempDir dir;
    std::filesystem::create_directories(dir / "Atlas");
    const std::vector<uint8_t> pixels(16 * 16 * 4, 180);
    for (const char* png : {"Skins.png", "Skins_1.png", "Skins_2.png", "Single.png"})
        ASSERT_TRUE(ScreenCapture::WritePNG(dir / "Atlas" / png, 16, 16, pixels));
    std::ofstream(dir / "Atlas" / "Skins.json")
        << R"({"texture":"Skins.png","width":16,"height":16,"pages":[)"
        << R"({"texture":"Skins.png","width":16,"height":16},{"texture":"Skins_1.png","width":16,"height":16},)"
        << R"({"texture":"Skins_2.png","width":16,"height":16}],"sprites":[)"
        << R"({"name":"red","x":0,"y":0,"w":16,"h":16,"page":0},{"name":"blue","x":0,"y":0,"w":16,"h":16,"page":1},)"
        << R"({"name":"gold","x":0,"y":0,"w":16,"h":16,"page":2}],)"
        << R"("animations":{"blue":{"idle":{"frames":["blue"]}}}})";
    std::ofstream(dir / "Atlas" / "Single.json")
        << R"({"texture":"Single.png","width":16,"height":16,"sprites":[{"name":"s","x":0,"y":0,"w":16,"h":16}]})";
    Resources::SetRoot(dir.path());
    auto uploaded = [](const std::shared_ptr<SpriteAtlas>& atlas) {
        std::vector<bool> up;
        for (const auto& page : atlas->pages())
            up.push_back(page->uploaded());
        return up;
    };

    // A single page starts at its load, as before.
    auto single = SpriteAtlas::Load("Atlas/Single");
    ASSERT_TRUE(single);
    TextureLoader::FinishAll();
    EXPECT_TRUE(single->texture()->uploaded());

    auto skins = SpriteAtlas::Load("Atlas/Skins");
    ASSERT_TRUE(skins);
    // Looking the atlas over hands out no sprite: nothing is decoded.
    EXPECT_TRUE(skins->HasSprite("blue"));
    ASSERT_TRUE(skins->GetAnimation("blue", "idle"));
    TextureLoader::FinishAll();
    for (const auto& page : skins->pages())
        EXPECT_FALSE(page->decoding());
    EXPECT_EQ(uploaded(skins), (std::vector<bool>{false, false, false}));

    // The first sprite of a page asks for that page at once, before any draw
    // (finishing what was asked then finishes it).
    const auto blue = skins->GetSprite("blue");
    ASSERT_TRUE(blue);
    EXPECT_EQ(blue->texture(), skins->pages()[1].get());
    TextureLoader::FinishAll();
    EXPECT_EQ(uploaded(skins), (std::vector<bool>{false, true, false}));

    // The whole list hands out every sprite, so every page follows.
    EXPECT_EQ(skins->sprites().size(), 3u);
    TextureLoader::FinishAll();
    EXPECT_EQ(uploaded(skins), (std::vector<bool>{true, true, true}));
}
