#pragma once
// What every render test checks of a frame: that it is a picture at all, and
// that it matches its reference PNG beside the tests within a noise margin.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/platform/headless/HeadlessApp.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture.h"

namespace rendertest {

// llvmpipe is exact from run to run; the margins absorb other rasterisers'
// rounding along edges and in filtered texels.
constexpr int kChannelTolerance = 24;
constexpr double kMaxDifferingShare = 0.01;

struct Frame {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// CTest names the reference folder; __FILE__ is only a fallback for a test run by
// hand, since a compiler cache may make it relative to the build folder.
inline std::filesystem::path ReferencePath(const std::string& name) {
    const char* dir = std::getenv("SKYHOP_RENDER_REFERENCES");
    const std::filesystem::path base =
        dir && *dir ? std::filesystem::path(dir) : std::filesystem::path(__FILE__).parent_path();
    return base / (name + ".png");
}

// The last frame the app drew.
inline Frame ReadFrame(engine::HeadlessApp& app) {
    Frame f;
    f.rgba = app.ReadPixels(f.width, f.height);
    return f;
}

// Switches drawing on for the last `frames` frames (the one before the last
// lets anything that settles on its first drawn frame settle) and reads the last.
inline Frame DrawLastFrames(engine::HeadlessApp& app, int frames = 2) {
    EXPECT_TRUE(app.SetRendering(true))
        << "no offscreen context: EGL surfaceless on Mesa is needed (see the log)";
    if (!app.rendering())
        return {};
    app.Step(frames);
    return ReadFrame(app);
}

// Fails on a frame of one flat colour, a frame that is mostly one colour
// (a camera that drew nothing over its clear) or a frame with hardly any colours.
inline void ExpectAPicture(const Frame& f) {
    ASSERT_EQ(f.rgba.size(), static_cast<size_t>(f.width) * f.height * 4);
    std::map<uint32_t, int> counts;
    for (size_t i = 0; i < f.rgba.size(); i += 4) {
        const uint32_t c = (uint32_t(f.rgba[i]) << 16) | (uint32_t(f.rgba[i + 1]) << 8) | f.rgba[i + 2];
        ++counts[c];
    }
    int most = 0;
    for (auto& [c, n] : counts)
        most = std::max(most, n);
    const int pixels = f.width * f.height;
    EXPECT_GT(counts.size(), 200u) << "the frame has almost no colours";
    EXPECT_LT(most, pixels / 3) << "one colour covers a third of the frame: blank or broken";
}

// The share of the frame's pixels that differ from `other`'s (RGBA of the
// same size) by more than kChannelTolerance in a colour channel; `differing`
// counts them and `worst` is the largest difference.
inline double DifferingShare(const Frame& f, const std::vector<uint8_t>& other, int& differing, int& worst) {
    differing = 0;
    worst = 0;
    for (size_t i = 0; i + 3 < f.rgba.size() && i + 3 < other.size(); i += 4) {
        int d = 0;
        for (int c = 0; c < 3; ++c)
            d = std::max(d, std::abs(int(f.rgba[i + c]) - int(other[i + c])));
        worst = std::max(worst, d);
        if (d > kChannelTolerance)
            ++differing;
    }
    return static_cast<double>(differing) / (static_cast<double>(f.width) * f.height);
}

// The frame on screen is a picture, and the one a whole redraw of the same
// moment gives within the references' margins (a slow motion may lag its
// true place by less than half a pixel): time stands still for the redraw,
// which draws everything where it truly is. Returns the share that differs.
inline double ExpectLikeAWholeRedraw(engine::HeadlessApp& app, const std::string& what) {
    const Frame shown = ReadFrame(app);
    ExpectAPicture(shown);
    const float scale = engine::Time::timeScale();
    engine::Time::SetTimeScale(0.f);
    engine::RenderPipeline::InvalidateFrame();
    app.Step(1);
    engine::Time::SetTimeScale(scale);
    int differing = 0, worst = 0;
    const double share = DifferingShare(shown, ReadFrame(app).rgba, differing, worst);
    EXPECT_LE(share, kMaxDifferingShare)
        << what << ": " << differing << " pixels differ from a whole redraw by more than "
        << kChannelTolerance << " (worst " << worst << ")";
    return share;
}

// With SKYHOP_WRITE_REFERENCES set in the environment the frame becomes the
// new reference instead (look at it before committing it).
inline bool WritingReferences() {
    const char* v = std::getenv("SKYHOP_WRITE_REFERENCES");
    return v && *v && std::string(v) != "0";
}

// Compares the frame with the reference `<name>.png` beside the tests; on a
// mismatch the frame is written to the temporary folder as
// `<name>.actual.png` and named in the failure.
inline void ExpectMatchesReference(const Frame& f, const std::string& name) {
    const auto path = ReferencePath(name);
    if (WritingReferences()) {
        ASSERT_TRUE(engine::ScreenCapture::WritePNG(path, f.width, f.height, f.rgba)) << path;
        std::cout << "reference written: " << path << std::endl;
        return;
    }
    auto reference = engine::Texture::LoadPNG(path, true);
    ASSERT_TRUE(reference) << "no reference picture at " << path;
    const auto& ref = reference->GetPixels();
    ASSERT_EQ(reference->width(), f.width);
    ASSERT_EQ(reference->height(), f.height);
    ASSERT_EQ(ref.size(), f.rgba.size());

    int differing = 0;
    int worst = 0;
    const double share = DifferingShare(f, ref, differing, worst);
    if (share > kMaxDifferingShare) {
        const auto out = std::filesystem::temp_directory_path() / (name + ".actual.png");
        engine::ScreenCapture::WritePNG(out, f.width, f.height, f.rgba);
        ADD_FAILURE() << name << ": " << differing << " pixels (" << share * 100 << " %) differ by more than "
                      << kChannelTolerance << " (worst " << worst << "); this frame is in " << out;
    }
}

// A whole frame of the expected size that is a picture and matches its reference.
inline void ExpectReference(const Frame& f, const std::string& name, int width, int height) {
    ASSERT_EQ(f.width, width);
    ASSERT_EQ(f.height, height);
    ExpectAPicture(f);
    ExpectMatchesReference(f, name);
}

}  // namespace rendertest
