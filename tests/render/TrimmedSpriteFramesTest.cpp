// A sprite drawn only over its trim, the part of it that is not clear, gives
// the picture the whole sprite gives: at its own size, shrunk (where filtering
// reaches furthest into the clear margin), enlarged, turned and mirrored.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/headless/HeadlessApp.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "render/FrameCompare.h"
#include "support/TestSupport.h"

namespace {

using namespace engine;
using rendertest::Frame;

constexpr int kWidth = 240;
constexpr int kHeight = 240;
constexpr int kSize = 64;
// The sprite's pixels that are not clear: a soft-edged blob in columns 18..49, rows 9..40.
constexpr Rect kTrim{17.f, 8.f, 34.f, 34.f};

// Clear all round a blob of colour that fades out at its rim, so filtering
// near the trim's edge has something to blend.
std::vector<uint8_t> BlobPixels() {
    std::vector<uint8_t> p(kSize * kSize * 4, 0);
    for (int y = 9; y <= 40; ++y)
        for (int x = 18; x <= 49; ++x) {
            const float dx = (x - 33.5f) / 16.f, dy = (y - 24.5f) / 16.f;
            const float fade = std::clamp(1.2f - (dx * dx + dy * dy), 0.05f, 1.f);
            uint8_t* px = &p[(y * kSize + x) * 4];
            px[0] = static_cast<uint8_t>(40 + x * 3);
            px[1] = static_cast<uint8_t>(30 + y * 4);
            px[2] = static_cast<uint8_t>(200 - x - y);
            px[3] = static_cast<uint8_t>(fade * 255.f);
        }
    return p;
}

class TrimmedSpriteFramesTest : public ::testing::Test {
protected:
    void SetUp() override {
        HeadlessApp::Config config;
        config.dataDir = m_data.path();
        config.width = kWidth;
        config.height = kHeight;
        config.render = true;
        m_app = std::make_unique<HeadlessApp>(config);
        ASSERT_TRUE(m_app->rendering()) << "no offscreen context: EGL surfaceless on Mesa is needed";
        GameObject* camGo = GameObject::Create("Main Camera");
        camGo->transform()->SetLocalPosition({0.f, 0.f, -10.f});
        auto* cam = camGo->AddComponent<Camera>();
        cam->SetOrthographicSize(1.2f);  // 100 pixels per unit
        cam->SetBackgroundColor(Color::FromBytes(20, 60, 90));
        m_texture = Texture::FromPixels(kSize, kSize, BlobPixels());
    }
    void TearDown() override { m_app.reset(); }

    struct Placement {
        Vector3 position;
        float scale;
        float degrees;
        bool flipX;
    };

    Frame Draw(const std::shared_ptr<Sprite>& sprite) {
        const Placement placements[] = {{{-0.7f, 0.6f, 0.f}, 1.f, 0.f, false},
                                        {{0.6f, 0.7f, 0.f}, 0.37f, 0.f, false},
                                        {{-0.4f, -0.45f, 0.f}, 2.3f, 0.f, false},
                                        {{0.55f, -0.1f, 0.f}, 1.4f, 33.f, false},
                                        {{0.7f, -0.8f, 0.f}, 0.8f, 0.f, true}};
        std::vector<GameObject*> made;
        for (const Placement& p : placements) {
            GameObject* go = GameObject::Create("Blob");
            go->transform()->SetLocalPosition(p.position);
            go->transform()->SetLocalScale({p.scale, p.scale, 1.f});
            go->transform()->SetLocalRotation(Quaternion::Euler(0.f, 0.f, p.degrees));
            auto* sr = go->AddComponent<SpriteRenderer>();
            sr->SetSprite(sprite);
            sr->SetFlipX(p.flipX);
            made.push_back(go);
        }
        m_app->Step(2);
        Frame f = rendertest::ReadFrame(*m_app);
        for (GameObject* go : made)
            GameObject::Destroy(go);
        m_app->Step(1);
        return f;
    }

    testsupport::TempDir m_data;
    std::unique_ptr<HeadlessApp> m_app;
    std::shared_ptr<Texture> m_texture;
};

TEST_F(TrimmedSpriteFramesTest, DrawsTheSamePictureAsTheWholeSprite) {
    const Rect whole{0.f, 0.f, kSize, kSize};
    const Frame full = Draw(Sprite::Create(m_texture, whole, {0.5f, 0.5f}, 100.f));
    const Frame trimmed = Draw(Sprite::Create(m_texture, whole, {0.5f, 0.5f}, 100.f, {}, "Blob", kTrim));
    ASSERT_EQ(full.rgba.size(), trimmed.rgba.size());
    ASSERT_FALSE(full.rgba.empty());

    // Only the rounding of texture coordinates taken at other corners may differ.
    int drawn = 0, differing = 0, worst = 0;
    for (size_t i = 0; i < full.rgba.size(); i += 4) {
        int d = 0;
        for (size_t k = 0; k < 3; ++k)
            d = std::max(d, std::abs(int(full.rgba[i + k]) - int(trimmed.rgba[i + k])));
        worst = std::max(worst, d);
        differing += d != 0;
        drawn += full.rgba[i] != 20 || full.rgba[i + 1] != 60 || full.rgba[i + 2] != 90;
    }
    EXPECT_GT(drawn, kWidth * kHeight / 8) << "the blobs were not drawn";
    EXPECT_LE(worst, 2);
    EXPECT_LT(differing, drawn / 100);
}

}  // namespace
