// The boot's loading on its own, as the start scene does it once per process
// while its logo shows: the atlases asked for first (they decode on worker
// threads and go up to the graphics device a slice a frame), then the tables,
// the account and the sounds on the game thread, then frames until every
// atlas is drawable. Prints milliseconds of wall time; a single run, since
// the second load in a process finds everything already there.
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "engine/core/Debug.h"
#include "engine/core/FramePacer.h"
#include "engine/core/Resources.h"
#include "engine/platform/headless/HeadlessApp.h"
#include "engine/render/TextureLoader.h"
#include "game/base/GLOBAL.h"
#include "game/profile/Account.h"
#include "game/tables/TableMgr.h"
#include "game/toolkit/SoundMgr.h"

namespace {
// The built resources beside the bench folder, as the game finds its own.
std::filesystem::path AssetsRoot() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return engine::Resources::FindAssetsRoot(exe.parent_path().parent_path(), "", "SKYHOP_ASSETS")
        .folder.value_or("");
}
}  // namespace

int main() {
    using Clock = std::chrono::steady_clock;
    const auto ms = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    };
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "skyhop_bench_boot";
    std::filesystem::remove_all(data);
    engine::HeadlessApp::Config config;
    config.dataDir = data;
    config.assetsDir = AssetsRoot();
    config.render = true;  // a window's boot: the atlases go up to a device
    engine::HeadlessApp app(config);
    engine::Debug::SetConsoleEnabled(false);
    // Draws of a texture still decoding go without, as in a window.
    engine::TextureLoader::SetWaitAtDraw(false);

    const auto start = Clock::now();
    auto atlases = GLOBAL::preloadAtlas();
    const auto atlasesAsked = Clock::now();
    TableMgr::Instance()->setUp();
    const auto tables = Clock::now();
    Account::Instance()->setLoad();
    const auto account = Clock::now();
    SoundMgr::Instance()->setUp();
    const auto sounds = Clock::now();
    // Frames at 60 a second, as the logo's would be, for at most ten seconds.
    engine::FramePacer pacer = engine::FramePacer::RealTime();
    int frames = 0;
    while (!atlases->done() && frames < 600) {
        app.Step(1);
        pacer.EndFrame(60);
        ++frames;
    }
    const auto end = Clock::now();

    std::printf("boot loading (wall ms): atlases asked %.1f, tables %.1f, account %.1f, sounds %.1f\n",
                ms(start, atlasesAsked), ms(atlasesAsked, tables), ms(tables, account), ms(account, sounds));
    std::printf("  game thread %.1f ms; every atlas (%d) drawable after %.1f ms, %d frames%s\n",
                ms(start, sounds), atlases->count(), ms(start, end), frames,
                atlases->done() ? "" : " (NOT DONE)");
    std::filesystem::remove_all(data);
    return atlases->done() ? 0 : 1;
}
