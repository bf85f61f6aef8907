// A returning player's start up to the notice, drawn offscreen as a window
// draws (a texture still decoding is left out, not waited for; `--complete`
// waits for it, as headless pictures do): the wall time of every frame, and
// the frames around the one that opens the notice, which must cost about a
// drawn frame of the main screen. Prints milliseconds; one run, since a second
// in the process finds the notice's picture already there.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "content/ContentRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "engine/platform/headless/HeadlessApp.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureLoader.h"
#include "game/profile/Account.h"
#include "game/base/GLOBAL.h"
#include "game/shell/MainMgr.h"
#include "game/base/UIPopupMgr.h"
#include "game/tables/TableMgr.h"

namespace {

std::filesystem::path AssetsRoot() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return engine::Resources::FindAssetsRoot(exe.parent_path().parent_path(), "", "SKYHOP_ASSETS")
        .folder.value_or("");
}

}  // namespace

int main(int argc, char** argv) {
    using Clock = std::chrono::steady_clock;
    // --complete: every frame drawn whole, as headless pictures and tests draw,
    // so a texture still decoding holds its frame up instead of being left out.
    const bool complete = argc > 1 && std::string_view(argv[1]) == "--complete";
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "skyhop_bench_notice";
    std::filesystem::remove_all(data);
    content::RegisterAll();
    engine::HeadlessApp::Config config;
    config.dataDir = data;
    config.assetsDir = AssetsRoot();
    {
        // The first start's saves, so that the start goes to the main screen.
        engine::HeadlessApp first(config);
        engine::Debug::SetConsoleEnabled(false);
        TableMgr::Instance()->setUp();
        Account::Instance()->setLoad();
    }
    GLOBAL::eFlowState = ED::FlowState::None;
    GLOBAL::bIsSceneMove = false;

    config.render = true;
    engine::HeadlessApp app(config);
    engine::Debug::SetConsoleEnabled(false);
    if (!app.rendering()) {
        std::printf("notice: no offscreen rendering (EGL surfaceless)\n");
        return 1;
    }
    engine::TextureLoader::SetWaitAtDraw(complete);
    if (!app.LoadScene("Begin")) {
        std::printf("notice: no start scene\n");
        return 1;
    }

    std::vector<double> frames;
    int noticeFrame = -1;
    // Frames from the notice's opening whose draw found its picture still on
    // its way (a window keeps showing the frame before such a frame).
    int incomplete = 0;
    std::shared_ptr<engine::Texture> picture;
    for (int i = 0; i < 1800 && (noticeFrame < 0 || i < noticeFrame + 30); ++i) {
        const auto t0 = Clock::now();
        app.Step(1);
        frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        if (noticeFrame < 0 && UIPopupMgr::Instance()->IsEnable(PopupType::Notice))
            noticeFrame = i;
        if (noticeFrame == i)
            if (auto atlas = GLOBAL::getAtlasLoaded("Atlas_Popup"); atlas && !atlas->pages().empty())
                picture = atlas->pages().front();
        if (picture && !picture->uploaded())
            ++incomplete;
    }
    std::filesystem::remove_all(data);
    if (noticeFrame < 0) {
        std::printf("notice: never shown in %zu frames\n", frames.size());
        return 1;
    }

    // The ordinary drawn frames before it (a frame equal to the last is not
    // drawn and costs next to nothing): their median.
    std::vector<double> drawn;
    for (int i = std::max(0, noticeFrame - 300); i < noticeFrame; ++i)
        if (frames[static_cast<size_t>(i)] > 0.5)
            drawn.push_back(frames[static_cast<size_t>(i)]);
    std::sort(drawn.begin(), drawn.end());
    const double median = drawn.empty() ? 0.0 : drawn[drawn.size() / 2];
    std::printf(
        "notice%s (wall ms): frame %d opens it in %.1f; the frames before %.1f, after %.1f, %.1f, %.1f; "
        "a drawn main-screen frame %.1f (median of %zu)\n",
        complete ? ", every frame whole" : "", noticeFrame, frames[static_cast<size_t>(noticeFrame)],
        frames[static_cast<size_t>(noticeFrame - 1)], frames[static_cast<size_t>(noticeFrame + 1)],
        frames[static_cast<size_t>(noticeFrame + 2)], frames[static_cast<size_t>(noticeFrame + 3)], median,
        drawn.size());
    double worst = 0.0;
    for (int i = noticeFrame + 1; i < noticeFrame + 30; ++i)
        worst = std::max(worst, frames[static_cast<size_t>(i)]);
    std::printf(
        "  slowest of the 29 frames after it %.1f; frames with the notice's picture not yet on the device: "
        "%d\n",
        worst, incomplete);
    return 0;
}
