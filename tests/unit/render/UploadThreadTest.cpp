// The upload thread under real concurrency: several textures decode on the
// workers and go up band by band while the game thread draws, waits for some
// of them in its own order and drops others on their way. Every texture kept
// must draw whole (every band of it), and nothing dropped may come back.
// Run under the ThreadSanitizer build (make test-tsan) as well.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/headless/HeadlessApp.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureLoader.h"
#include "support/TestSupport.h"

using namespace engine;

namespace {

constexpr int kFrame = 32;

struct Picture {
    int width, height;
    uint8_t r, g, b;
};

// Big enough for several 2 MB bands each, small ones among them.
const Picture kPictures[] = {
    {1024, 1024, 200, 40, 40},  {2048, 512, 40, 200, 40}, {256, 256, 40, 40, 200},
    {1024, 2048, 200, 200, 40}, {512, 512, 40, 200, 200}, {64, 64, 200, 40, 200},
    {1536, 1024, 120, 60, 20},  {128, 1024, 20, 60, 120},
};

class UploadThreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        HeadlessApp::Config config;
        config.dataDir = m_data.path();
        config.width = kFrame;
        config.height = kFrame;
        config.render = true;
        m_app = std::make_unique<HeadlessApp>(config);
        ASSERT_TRUE(m_app->rendering()) << "no offscreen context: EGL surfaceless on Mesa is needed";
        ASSERT_TRUE(TextureLoader::uploadsOnThread())
            << "the offscreen context gives the loader a second one";
        GameObject* camGo = GameObject::Create("Main Camera");
        camGo->transform()->SetLocalPosition({0.f, 0.f, -10.f});
        auto* cam = camGo->AddComponent<Camera>();
        cam->SetOrthographicSize(1.f);
        cam->SetBackgroundColor(Color::FromBytes(0, 0, 0));
    }
    void TearDown() override {
        TextureLoader::SetWaitAtDraw(true);
        m_app.reset();
    }

    std::shared_ptr<Texture> Write(const Picture& p, int index) {
        std::vector<uint8_t> rgba(static_cast<size_t>(p.width) * p.height * 4);
        for (size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i] = p.r;
            rgba[i + 1] = p.g;
            rgba[i + 2] = p.b;
            rgba[i + 3] = 255;
        }
        const auto file = m_data.path() / ("picture" + std::to_string(index) + ".png");
        std::string why;
        EXPECT_TRUE(ScreenCapture::WritePNG(file, p.width, p.height, rgba, &why)) << why;
        return Texture::LoadPNG(file);
    }

    // The texture drawn over the whole frame: its top, middle and bottom rows
    // are its colour, or a band of it is missing.
    void ExpectDrawnWhole(const std::shared_ptr<Texture>& texture, const Picture& p, int index) {
        GameObject* go = GameObject::Create("Picture");
        auto* sr = go->AddComponent<SpriteRenderer>();
        const float ppu = static_cast<float>(std::min(p.width, p.height)) / 2.f;
        sr->SetSprite(Sprite::Create(texture,
                                     {0.f, 0.f, static_cast<float>(p.width), static_cast<float>(p.height)},
                                     {0.5f, 0.5f}, ppu));
        m_app->Step(1);
        int w = 0, h = 0;
        const std::vector<uint8_t> frame = m_app->ReadPixels(w, h);
        ASSERT_EQ(frame.size(), static_cast<size_t>(kFrame) * kFrame * 4);
        for (int y : {1, kFrame / 2, kFrame - 2}) {
            const size_t at = (static_cast<size_t>(y) * kFrame + kFrame / 2) * 4;
            EXPECT_EQ(std::vector<int>(frame.begin() + at, frame.begin() + at + 3),
                      (std::vector<int>{p.r, p.g, p.b}))
                << "picture " << index << " (" << p.width << "x" << p.height << "), row " << y;
        }
        go->SetActive(false);
    }

    testsupport::TempDir m_data;
    std::unique_ptr<HeadlessApp> m_app;
};

}  // namespace

TEST_F(UploadThreadTest, TexturesGoUpWholeWhileTheGameThreadDrawsWaitsAndDropsOthers) {
    constexpr int kCount = static_cast<int>(std::size(kPictures));
    std::vector<std::shared_ptr<Texture>> textures;
    for (int i = 0; i < kCount; ++i)
        textures.push_back(Write(kPictures[i], i));
    for (const auto& t : textures)
        ASSERT_TRUE(t);

    // A window's way: draws do not wait, and the upload thread keeps out of their way.
    TextureLoader::SetWaitAtDraw(false);
    auto request = TextureLoader::Preload(textures);
    EXPECT_EQ(request->count(), kCount);
    m_app->Step(1);
    // Two let go while they are on their way: nobody draws them, nobody waits for them.
    std::vector<std::weak_ptr<Texture>> dropped = {textures[1], textures[6]};
    textures[1].reset();
    textures[6].reset();
    m_app->Step(1);

    // Then the game thread waits for the others in its own order, the last
    // asked for first, while the workers and the upload thread go on.
    TextureLoader::SetWaitAtDraw(true);
    for (int i = kCount - 1; i >= 0; --i) {
        if (!textures[i])
            continue;
        EXPECT_NE(textures[i]->NativeHandle(), 0u) << "picture " << i;
        EXPECT_TRUE(textures[i]->uploaded()) << "picture " << i;
    }
    for (const auto& w : dropped)
        EXPECT_TRUE(w.expired());
    EXPECT_TRUE(request->done());
    for (int i = 0; i < kCount; ++i)
        if (textures[i])
            ExpectDrawnWhole(textures[i], kPictures[i], i);
    // The dropped ones' decodes and uploads end too, and leave nothing behind.
    for (int i = 0; i < 1000 && TextureLoader::pendingDecodes() > 0; ++i)
        m_app->Step(1);
    EXPECT_EQ(TextureLoader::pendingDecodes(), 0);
}

TEST_F(UploadThreadTest, DrawsThatDoNotWaitGetEveryTextureInTheFramesAfter) {
    constexpr int kCount = static_cast<int>(std::size(kPictures));
    std::vector<std::shared_ptr<Texture>> textures;
    for (int i = 0; i < kCount; ++i)
        textures.push_back(Write(kPictures[i], i));
    TextureLoader::SetWaitAtDraw(false);
    // Asked for one by one as draws find them, each frame, until all are up.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int frames = 0;
    auto all = [&] {
        bool up = true;
        for (const auto& t : textures)
            up = (t->NativeHandle() != 0 && t->uploaded()) && up;
        return up;
    };
    while (!all() && std::chrono::steady_clock::now() < deadline) {
        m_app->Step(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ++frames;
    }
    ASSERT_TRUE(all()) << "after " << frames << " frames";
    TextureLoader::SetWaitAtDraw(true);
    for (int i = 0; i < kCount; ++i)
        ExpectDrawnWhole(textures[i], kPictures[i], i);
}
