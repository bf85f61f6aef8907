// The cost of a full interface at 1080 × 1920: a few hundred images from two
// atlases, a hundred and fifty texts, a scroll view of forty rows that moves
// every frame, buttons and a faded panel — laid out, walked, batched and
// submitted each frame. Against the same loop with a camera that only clears
// and presents, in one run; the no-device figures are the engine's own share.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/headless/HeadlessApp.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace {
using namespace engine;

// SKYHOP_ASSETS wins when it is set, taken as it stands without a check that the folder exists.
// Otherwise the folder is found from the running binary, two levels up from the link target:
// /work/build/bench_ui gives /work/assets, wherever the benchmark is started from.
std::filesystem::path AssetsDir() {
    if (const char* env = std::getenv("SKYHOP_ASSETS"))
        return env;
    // With an error code passed in, read_symlink returns an empty path on failure instead of
    // throwing, and the result is then the relative path "assets".
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "assets";
}

// Glides the list up and down, so a subtree is laid out again every frame.
class Glide : public Behaviour {
public:
    Ref<ScrollRect> scroll;
    void Update() override {
        // The sine keeps the normalised position between 0 and 1. It starts at 0.5, the middle of
        // the list, and a full sweep up and down takes 2π, about 6.3 seconds of engine time.
        t += Time::deltaTime();
        if (scroll)
            scroll->SetVerticalNormalizedPosition(0.5f + 0.5f * std::sin(t));
    }
    float t = 0.f;
};

// Counts up, so some texts are made again every frame, as the score and gold do.
class Counter : public Behaviour {
public:
    // Filled by BuildInterface with ten of the captions, those whose index is a multiple of 24.
    // The other texts keep their string, so they show the cost of text that does not change.
    std::vector<Ref<Text>> texts;
    int value = 0;
    void Update() override {
        // Raised before the loop, so the string differs from the last frame's and the texts have
        // real work to do.
        ++value;
        for (auto& t : texts)
            if (t)
                t->SetText(std::to_string(value));
    }
};

struct Stats {
    int images = 0;
    int texts = 0;
};
// What the interface scene holds, counted by Img, Txt and the row loop as they build, and read by
// Report for the counters.
Stats g_built;

// Both anchors are set to one point, so nothing stretches with the parent and the size delta is
// the element's full size. The position counts from that point, by default the parent's centre.
RectTransform* Box(const char* name, Transform* parent, Vector2 size, Vector2 pos,
                   Vector2 anchor = {0.5f, 0.5f}) {
    RectTransform* rt = RectTransform::CreateObject(name, parent);
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

Image* Img(const char* name, Transform* parent, std::shared_ptr<Sprite> sprite, Vector2 size, Vector2 pos,
           Vector2 anchor = {0.5f, 0.5f}) {
    Image* img = Box(name, parent, size, pos, anchor)->gameObject()->AddComponent<Image>();
    img->SetSprite(std::move(sprite));
    // The argument was moved from on the line above, so the sprite is read back from the image. A
    // null sprite, or one without a border, keeps the default type; one with a border is cut in
    // nine, so its corners keep their shape at any size.
    if (img->sprite() && img->sprite()->hasBorder())
        img->SetType(Image::Type::Sliced);
    ++g_built.images;
    return img;
}

Text* Txt(const char* name, Transform* parent, const std::string& s, Vector2 size, Vector2 pos,
          int fontSize) {
    Text* t = Box(name, parent, size, pos)->gameObject()->AddComponent<Text>();
    t->SetText(s);
    t->SetFontSize(fontSize);
    t->SetAlignment(TextAnchor::MiddleCenter);
    ++g_built.texts;
    return t;
}

// Both scenes call this, so the clear-only run has the same camera as the full one and the
// difference between the two is the interface alone. The size 9.6 is half the view's height: 1920
// pixels at 100 per unit.
void AddCamera() {
    GameObject* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform()->SetPosition({0.f, 0.f, -10.f});
    go->AddComponent<Camera>()->SetOrthographicSize(9.6f);
}

void BuildInterface() {
    // The scene is built anew for each benchmark run, so the counts must start from zero or they
    // would add up.
    g_built = {};
    AddCamera();
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    auto main = SpriteAtlas::Load("[Atlas]/Atlas_Main");
    auto inGame = SpriteAtlas::Load("Atlas/InGame Atlas");
    // Without both atlases the scene stays at the camera and the event system, and the counts
    // remain zero.
    if (!main || !inGame)
        return;
    // Sprites whose name begins with "icon_"; rfind from position 0 tests the prefix only. The
    // loops below take them with i % icons.size(), so at least one must exist.
    std::vector<std::shared_ptr<Sprite>> icons;
    for (const auto& s : main->sprites())
        if (s->name().rfind("icon_", 0) == 0)
            icons.push_back(s);

    GameObject* canvasGo = GameObject::Create("UIRoot");
    canvasGo->AddComponent<RectTransform>();
    canvasGo->AddComponent<CanvasScaler>();
    canvasGo->AddComponent<Canvas>();
    Transform* root = canvasGo->transform();

    // A grid of 240 icons with a caption under every second one (the gallery's cards).
    auto* counter = canvasGo->AddComponent<Counter>();
    for (int i = 0; i < 240; ++i) {
        // Twelve columns 87 apart and twenty rows 62 apart, which leaves gaps of 7 and 6 around
        // the 80 × 56 icons. Icon 25 is in column 1 of row 2, at x = -393 and y = 736.
        const float x = -480.f + (i % 12) * 87.f, y = 860.f - (i / 12) * 62.f;
        Img("Icon", root, icons[i % icons.size()], {80, 56}, {x, y});
        if (i % 2 == 0) {
            Text* t = Txt("Caption", root, std::to_string(i * 37), {80, 40}, {x, y - 20}, 24);
            if (i % 24 == 0)
                counter->texts.push_back(t);
        }
    }

    // A scroll view of 40 rows, each a sliced plate, an icon, a label and a button.
    Image* frame = Img("Scroll View", root, inGame->GetSprite("popup_panel"), {700, 560}, {0, -560});
    RectTransform* viewport = RectTransform::CreateObject("Viewport", frame->transform());
    // Stretched over the frame and 40 smaller each way, so the 700 × 560 frame leaves a viewport
    // of 660 × 520.
    viewport->SetAnchors({0, 0}, {1, 1});
    viewport->SetSizeDelta({-40, -40});
    viewport->gameObject()->AddComponent<Image>()->SetColor(Color(0, 0, 0, 0.1f));
    viewport->gameObject()->AddComponent<RectMask2D>();
    RectTransform* content = RectTransform::CreateObject("Content", viewport->transform());
    // Tied to the viewport's top edge with the pivot at its own top, so the height extends
    // downwards. At 4400 high in a 520 viewport, the list has 3880 to travel, and most rows are
    // clipped at any moment.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1.f});
    content->SetSizeDelta({0, 40 * 110.f});
    for (int i = 0; i < 40; ++i) {
        RectTransform* row = RectTransform::CreateObject("Row", content->transform());
        row->SetAnchors({0, 1}, {1, 1});
        row->SetPivot({0.5f, 1.f});
        // Rows are 100 high at a step of 110, leaving gaps of 10. The last one, row 39, starts at
        // -4290 and ends at -4390, just inside the content.
        row->SetSizeDelta({-10, 100});
        row->SetAnchoredPosition({0, -i * 110.f});
        Image* plate = row->gameObject()->AddComponent<Image>();
        plate->SetSprite(main->GetSprite(i % 2 ? "button_blue" : "button_5"));
        plate->SetType(Image::Type::Sliced);
        row->gameObject()->AddComponent<Button>();
        // The plate sits on the row object itself and not in a box made by Img, so it is counted
        // by hand.
        ++g_built.images;
        Img("Row Icon", row->transform(), icons[i % icons.size()], {80, 80}, {60, 0}, {0.f, 0.5f});
        // Latin, Hangul and kanji in one string, so the labels need glyphs from several scripts.
        Txt("Row Label", row->transform(), "Picture " + std::to_string(i + 1) + " · 그림 · 絵", {400, 80},
            {40, 0}, 36);
    }
    auto* scroll = frame->gameObject()->AddComponent<ScrollRect>();
    scroll->SetViewport(viewport);
    scroll->SetContent(content);
    // Attached last, once the scroll view has its viewport and content to move.
    canvasGo->AddComponent<Glide>()->scroll = scroll;

    // A bar of buttons and a faded panel with a paragraph in it.
    for (int i = 0; i < 6; ++i) {
        Image* b =
            Img("Button", root, main->GetSprite("button_green"), {160, 100}, {-450.f + i * 180.f, -900.f});
        b->gameObject()->AddComponent<Button>();
        Txt("Button Label", b->transform(), i % 2 ? "OK" : "확인", {150, 90}, {0, 0}, 40);
    }
    // Covers y from -280 to 20, across the lower rows of the icon grid, so its faded pixels blend
    // over other elements.
    Image* panel = Img("Panel", root, inGame->GetSprite("popup_panel"), {900, 300}, {0, -130});
    panel->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.8f);
    Text* para = Txt("Paragraph", panel->transform(),
                     "Skyhop 재미있게 즐기고 계신가요? Skyhopを楽しんでいますか？ Enjoying Skyhop? "
                     "A quick rating helps us a lot!",
                     {840, 260}, {0, 0}, 40);
    para->SetAlignment(TextAnchor::UpperLeft);
}

// The two scenes are registered on each call, after the app exists, and are built only when a
// benchmark loads one. Asking for rendering does not guarantee it: the caller has to check
// rendering() on the result.
std::unique_ptr<HeadlessApp> MakeApp(bool render) {
    HeadlessApp::Config config;
    config.dataDir = std::filesystem::temp_directory_path() / "skyhop-bench-ui";
    config.assetsDir = AssetsDir();
    config.width = 1080;
    config.height = 1920;
    config.render = render;
    auto app = std::make_unique<HeadlessApp>(config);
    SceneManager::RegisterScene("BenchInterface", [](Scene&) { BuildInterface(); });
    SceneManager::RegisterScene("BenchClearOnly", [](Scene&) { AddCamera(); });
    return app;
}

// The statistics are those of the last frame, so the counters are figures per frame and not sums
// over the run.
void Report(benchmark::State& state) {
    const RenderStats& stats = RenderPipeline::lastFrameStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["quads"] = stats.quads;
    state.counters["images"] = g_built.images;
    state.counters["texts"] = g_built.texts;
}

void RunFrames(benchmark::State& state, const char* scene) {
    auto app = MakeApp(true);
    if (!app->rendering()) {
        state.SkipWithError("no offscreen rendering (EGL surfaceless)");
        return;
    }
    app->LoadScene(scene);
    app->Step(3);  // glyphs rasterised, textures uploaded
    for (auto _ : state) {
        app->Step(1);
        app->Present();
    }
    Report(state);
}

void BM_InterfaceFrame(benchmark::State& state) {
    RunFrames(state, "BenchInterface");
}
// Rated by wall clock: time spent waiting in Present belongs to the frame, and CPU time would
// leave it out.
BENCHMARK(BM_InterfaceFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_FrameClearAndPresentOnly(benchmark::State& state) {
    RunFrames(state, "BenchClearOnly");
}
BENCHMARK(BM_FrameClearAndPresentOnly)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The engine's share: update, layout, the canvas walk, batching; no device.
void BM_InterfaceFrameNoDevice(benchmark::State& state) {
    auto app = MakeApp(false);
    // The app has rendering off, so the pipeline is installed by hand to have each Step batch the
    // interface. The id is kept to remove it after the run, or it would stay on for later
    // benchmarks.
    const int system = RenderPipeline::Install();
    app->LoadScene("BenchInterface");
    app->Step(3);
    for (auto _ : state)
        app->Step(1);
    Report(state);
    Engine::RemoveSystem(system);
}
BENCHMARK(BM_InterfaceFrameNoDevice)->Unit(benchmark::kMicrosecond);

// Only laying the canvas out and walking it into a queue, sorted and batched.
void BM_InterfaceSubmitOnly(benchmark::State& state) {
    // The scene is stepped before the timing starts and not inside the loop, so neither Glide nor
    // Counter changes anything between iterations.
    auto app = MakeApp(false);
    app->LoadScene("BenchInterface");
    app->Step(3);
    RenderView view;
    view.pixelRect = {0, 0, 1080, 1920};
    view.visibleRect = {0, 0, 1080, 1920};
    RenderQueue queue;
    for (auto _ : state) {
        // One queue serves all iterations. It must be emptied before Submit, or the quads would
        // pile up, and Build comes last because it sorts and batches what was submitted.
        queue.Clear();
        CanvasSystem::Submit(view, queue);
        queue.Build();
        benchmark::DoNotOptimize(queue.batches().data());
    }
    state.counters["batches"] = static_cast<double>(queue.batches().size());
    state.counters["quads"] = static_cast<double>(queue.quadCount());
}
BENCHMARK(BM_InterfaceSubmitOnly)->Unit(benchmark::kMicrosecond);

// The event system's question for every touch: the topmost element under a point.
void BM_InterfaceRaycast(benchmark::State& state) {
    auto app = MakeApp(false);
    app->LoadScene("BenchInterface");
    app->Step(3);
    int i = 0;
    for (auto _ : state) {
        // The strides 97 and 193 share no factor with 1080 and 1920, so the points spread over the
        // whole screen in a fixed, repeatable sequence. Step 12 asks at x = 84 and y = 396.
        const Vector2 p{static_cast<float>((i * 97) % 1080), static_cast<float>((i * 193) % 1920)};
        benchmark::DoNotOptimize(CanvasSystem::Raycast(p).gameObject);
        ++i;
    }
}
BENCHMARK(BM_InterfaceRaycast)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
