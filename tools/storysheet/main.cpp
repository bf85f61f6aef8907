// Tells the story as a player's first start tells it: the start scene on a
// fresh data folder, then the whole tale in automatic mode, 60 frames a
// second, back to the main scene. Prints when each step begins, both in
// seconds into the tale and as the frame count of a first start (the N that
// `skyhop --headless --frames N --screenshot` takes to show that moment).
// With --out it also draws one frame from the middle of each episode's wait,
// its caption complete, as Story_Ep<N>.png, and checks that the set shown is
// that episode's.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "content/ContentRegistry.h"
#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/headless/HeadlessApp.h"
#include "game/base/ED.h"
#include "game/profile/Account.h"
#include "game/screens/StoryManager.h"

namespace {

using Episode = StoryManager::Episode;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kEpisodes = 9;
// The logo, the tale and the way back all fit well inside this.
constexpr int kMostFrames = 150 * 60;

std::string ActiveScene() {
    engine::Scene* s = engine::SceneManager::GetActiveScene();
    return s ? s->name() : std::string();
}

// The one episode set shown, 1 … 9; 0 for none, -1 for more than one.
int ShownSet(const StoryManager& story) {
    int shown = 0;
    for (size_t i = 0; i < story.list_objEP.size(); ++i)
        if (story.list_objEP[i] && story.list_objEP[i]->activeSelf())
            shown = shown == 0 ? static_cast<int>(i) + 1 : -1;
    return shown;
}

class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "skyhop-story-frames-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

struct Options {
    std::string assets;
    std::string out;
    std::string language = "English";
    double into = 0.5;  // how far into each opening's wait the picture is taken
    int width = 1080;   // the frame's size: a taller phone's shows how the sets cover it
    int height = 1920;
};

int Run(const Options& o) {
    const auto language = EnumParse<ED::LanguageType>(o.language);
    if (!language || *language == ED::LanguageType::None) {
        std::fprintf(stderr,
                     "story frames: no language \"%s\" (Korean, Japanese, English, China_S, China_T)\n",
                     o.language.c_str());
        return 2;
    }
    const ScratchFolder data;
    if (data.path().empty()) {
        std::fprintf(stderr, "story frames: cannot make a scratch data folder\n");
        return 2;
    }
    if (!o.out.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(o.out, ec);
        if (ec) {
            std::fprintf(stderr, "story frames: cannot make %s: %s\n", o.out.c_str(), ec.message().c_str());
            return 2;
        }
    }

    engine::HeadlessApp::Config config;
    config.dataDir = data.path();
    config.assetsDir = o.assets;
    config.frameSeconds = kFrame;
    config.width = o.width;
    config.height = o.height;
    engine::HeadlessApp app(config);
    content::RegisterAll();
    // Stored before the start scene reads the account, as a player's earlier choice would be.
    Account::Instance()->setLanguage(*language);

    // A headless start runs the frame at whose end the first scene loads, as
    // LoadScene does here; frame numbers below count from that load.
    const std::string start = content::StartSceneName();
    if (!app.LoadScene(start)) {
        std::fprintf(stderr, "story frames: the start scene \"%s\" does not load\n", start.c_str());
        return 1;
    }
    const int64_t first = app.frame();
    const auto sinceStart = [&] { return app.frame() - first; };
    if (!app.StepUntil([] { return ActiveScene() == "Story" && StoryManager::HasInstance(); }, 30 * 60)) {
        std::fprintf(stderr, "story frames: a first start never reached the story (now in \"%s\")\n",
                     ActiveScene().c_str());
        return 1;
    }
    const int64_t storyAt = sinceStart();
    std::printf("the story scene opens at frame %lld of a first start (%.2f s after the start scene)\n",
                static_cast<long long>(storyAt), static_cast<double>(storyAt) * kFrame);
    std::printf("%-10s %-24s %9s %9s\n", "step", "clip", "tale (s)", "frame");

    const int into = static_cast<int>(std::lround(o.into * StoryManager::kAutoDelay / kFrame));
    Episode last = Episode::START;
    int64_t captureAt = -1;
    int capturing = 0;  // the episode whose picture is due at captureAt
    int captured = 0;
    int failures = 0;
    nlohmann::json shots = nlohmann::json::array();
    const auto tale = [&] { return static_cast<double>(sinceStart() - storyAt) * kFrame; };

    for (int n = 0; n < kMostFrames && ActiveScene() == "Story"; ++n) {
        const StoryManager* story = StoryManager::HasInstance() ? StoryManager::Instance() : nullptr;
        if (story && story->ep != last) {
            last = story->ep;
            const std::string_view clip = StoryManager::ClipName(last);
            std::printf("%-10s %-24s %9.2f %9lld\n", std::string(StoryManager::StepName(last)).c_str(),
                        clip.empty() ? (last == Episode::EP9_END ? "(leaving)" : "(none: waits)")
                                     : std::string(clip).c_str(),
                        tale(), static_cast<long long>(sinceStart()));
        }
        // An opening that starts to wait: its picture is due part way through the wait.
        const bool waiting = story && !story->isPlay && !story->isNextScene;
        const int ep = story ? static_cast<int>(story->ep) : -1;
        if (waiting && captureAt < 0 && ep % 2 == 0 && ep / 2 + 1 > captured) {
            capturing = ep / 2 + 1;
            captureAt = sinceStart() + into;
        }
        if (!o.out.empty() && captureAt >= 0 && sinceStart() == captureAt - 2 && !app.SetRendering(true)) {
            std::fprintf(stderr, "story frames: no offscreen rendering (EGL surfaceless)\n");
            return 1;
        }
        app.Step();
        if (captureAt >= 0 && sinceStart() == captureAt) {
            story = StoryManager::Instance();
            const int shown = ShownSet(*story);
            std::printf("  episode %d drawn at %.2f s into the tale: --frames %lld; set shown: %d%s\n",
                        capturing, tale(), static_cast<long long>(sinceStart()), shown,
                        shown == capturing ? "" : "  <-- WRONG SET");
            if (shown != capturing)
                ++failures;
            if (!o.out.empty()) {
                const auto file =
                    std::filesystem::path(o.out) / ("Story_Ep" + std::to_string(capturing) + ".png");
                std::string why;
                if (!app.Screenshot(file, &why)) {
                    std::fprintf(stderr, "story frames: %s: %s\n", file.string().c_str(), why.c_str());
                    return 1;
                }
                app.SetRendering(false);
                shots.push_back({{"episode", capturing},
                                 {"file", file.filename().string()},
                                 {"tale_seconds", tale()},
                                 {"frame", sinceStart()}});
            }
            captured = capturing;
            captureAt = -1;
        }
    }
    std::printf("%-10s %-24s %9.2f %9lld\n", "",
                ActiveScene() == "Main" ? "(main scene)" : "(still in the story)", tale(),
                static_cast<long long>(sinceStart()));
    if (captured != kEpisodes) {
        std::fprintf(stderr, "story frames: only %d of %d episodes waited for the player\n", captured,
                     kEpisodes);
        return 1;
    }
    if (ActiveScene() != "Main") {
        std::fprintf(stderr, "story frames: the tale did not end on the main scene\n");
        return 1;
    }
    if (!o.out.empty()) {
        // What the sheet writes under each picture.
        const nlohmann::json index = {{"language", o.language},
                                      {"story_frame", storyAt},
                                      {"width", config.width},
                                      {"height", config.height},
                                      {"episodes", shots}};
        std::ofstream out(std::filesystem::path(o.out) / "Story_Frames.json");
        out << index.dump(2) << "\n";
        if (!out) {
            std::fprintf(stderr, "story frames: cannot write Story_Frames.json in %s\n", o.out.c_str());
            return 1;
        }
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    CLI::App cli("The story told as a first start tells it, with one frame from the middle of each episode");
    cli.add_option("--assets", o.assets, "The built resource folder")
        ->required()
        ->check(CLI::ExistingDirectory);
    cli.add_option("--out", o.out,
                   "Folder for Story_Ep1.png … Story_Ep9.png (without it: the timeline only)");
    cli.add_option("--language", o.language, "Korean, Japanese, English, China_S or China_T")
        ->capture_default_str();
    cli.add_option("--into", o.into, "How far into each episode's wait to draw, 0 … 1")
        ->check(CLI::Range(0.0, 0.95))
        ->capture_default_str();
    std::string size;
    cli.add_option("--size", size, "WxH: the frame's size (default 1080x1920)")
        ->check([](const std::string& text) {
            int w = 0, h = 0;
            char end = 0;
            return std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &end) == 2 && w > 0 && h > 0 && w <= 8192 &&
                           h <= 8192
                       ? std::string()
                       : std::string("the size is WIDTHxHEIGHT, each 1 … 8192");
        });
    CLI11_PARSE(cli, argc, argv);
    if (!size.empty())
        std::sscanf(size.c_str(), "%dx%d", &o.width, &o.height);
    return Run(o);
}
