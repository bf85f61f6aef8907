/*
 * Runs the engine without a window, frame by frame, under the caller's control. The constructor
 * gives the device, input, screen and render pipeline one common size before it starts the
 * runtime. Rendering is optional and rests on an offscreen context, which Present, Screenshot and
 * ReadPixels also depend on. Input goes to the engine at once or waits under a frame number until
 * Step reaches that frame; StepUntil, Run and LoadScene advance frames through Step too.
 */
#include "engine/platform/headless/HeadlessApp.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/platform/audio/SdlAudio.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenCapture.h"

namespace engine {

// m_device reads m_config rather than the moved-from parameter, so the class must declare m_config
// before m_device: members are initialised in declaration order.
HeadlessApp::HeadlessApp(Config config) : m_config(std::move(config)), m_device(m_config.dataDir) {
    Engine::Reset();
    HeadlessPlatform::Register();
    m_device.SetScreenSize(m_config.width, m_config.height);
    m_device.SetVersionText(m_config.identity.version);
    Device::Set(&m_device);
    Input::SetScreenSize(m_config.width, m_config.height);
    Screen::SetSize(m_config.width, m_config.height);
    RenderPipeline::Reset();
    RenderPipeline::SetFramebufferLayout(0, 0, m_config.width, m_config.height);
    // The offscreen target keeps its pixels: a frame redraws only what changed.
    RenderPipeline::SetPartialRedraw(true);
    Runtime::Start(
        {m_config.dataDir, m_config.assetsDir, m_config.seed, m_config.logToFile, m_config.identity});
    // The result is not checked: without a context the error is logged and the app runs on
    // unrendered.
    if (m_config.render)
        SetRendering(true);
    PreloadSdlAudio();
}

// Turning rendering off removes only the system and keeps the context, so turning it on again
// reuses that context and screenshots stay possible. A zero m_renderSystem means none is
// installed.
bool HeadlessApp::SetRendering(bool on) {
    if (!on) {
        if (m_renderSystem)
            Engine::RemoveSystem(m_renderSystem);
        m_renderSystem = 0;
        return true;
    }
    if (m_renderSystem)
        return true;
    if (!m_offscreen) {
        std::string why;
        m_offscreen = OffscreenContext::Create(m_config.width, m_config.height, &why);
        if (!m_offscreen) {
            Debug::LogError("HeadlessApp: no offscreen rendering: {}", why);
            return false;
        }
    }
    m_renderSystem = RenderPipeline::Install();
    return true;
}

HeadlessApp::~HeadlessApp() {
    Engine::Reset();
    if (m_renderSystem)
        Engine::RemoveSystem(m_renderSystem);
    // The scene's textures go with the world; the context goes after them.
    m_offscreen.reset();
    RenderPipeline::Reset();
    Runtime::Stop();
    // m_device is destroyed after this body, so the global pointer to it has to be cleared here.
    Device::Set(nullptr);
}

int64_t HeadlessApp::frame() const {
    return Time::frameCount();
}

void HeadlessApp::Present() {
    if (m_offscreen)
        m_offscreen->Finish();
}

// The reason for a missing context goes to why if given, otherwise to the log.
bool HeadlessApp::Screenshot(const std::filesystem::path& file, std::string* why) {
    if (!m_offscreen) {
        if (why)
            *why = "no offscreen rendering";
        else
            Debug::LogError("HeadlessApp: no screenshot without offscreen rendering");
        return false;
    }
    m_offscreen->Finish();
    return ScreenCapture::CaptureScreenshot(file, why);
}

std::vector<uint8_t> HeadlessApp::ReadPixels(int& width, int& height) {
    width = height = 0;
    if (!m_offscreen)
        return {};
    m_offscreen->Finish();
    return ScreenCapture::ReadScreenPixels(width, height);
}

void HeadlessApp::QueueAt(int64_t atFrame, std::function<void()> action) {
    m_scheduled.emplace(atFrame, std::move(action));
}

void HeadlessApp::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        // Events meant for the coming frame are queued just before it runs.
        const int64_t next = frame() + 1;
        // With frame() at 10, actions for 11 or earlier run now and those for 12 wait. Each is
        // moved out and erased before the call, so it can queue further actions itself.
        while (!m_scheduled.empty() && m_scheduled.begin()->first <= next) {
            auto action = std::move(m_scheduled.begin()->second);
            m_scheduled.erase(m_scheduled.begin());
            action();
        }
        Engine::Frame(m_config.frameSeconds);
    }
}

// The condition is tested after each frame, so one frame runs even if it already holds; a
// maxFrames of 0 returns false untested.
bool HeadlessApp::StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        Step(1);
        if (done())
            return true;
    }
    return false;
}

// A negative maxFrames means no limit, leaving a quit request to end the loop.
int64_t HeadlessApp::Run(int64_t maxFrames) {
    int64_t ran = 0;
    while ((maxFrames < 0 || ran < maxFrames) && !m_device.quitRequested()) {
        Step(1);
        ++ran;
    }
    return ran;
}

bool HeadlessApp::LoadScene(const std::string& name) {
    if (!SceneManager::LoadScene(name))
        return false;
    Step(1);
    return true;
}

// Only schedules: with frame() at 10, Down is queued before frame 11 and Up before 12, so the
// caller must step twice to complete the tap.
void HeadlessApp::Tap(Vector2 pixel, int fingerId) {
    const int64_t next = frame() + 1;
    QueueAt(next, [=] { Input::QueuePointer({PointerEvent::Kind::Down, fingerId, pixel}); });
    QueueAt(next + 1, [=] { Input::QueuePointer({PointerEvent::Kind::Up, fingerId, pixel}); });
}

void HeadlessApp::TouchDown(Vector2 pixel, int fingerId) {
    Input::QueuePointer({PointerEvent::Kind::Down, fingerId, pixel});
}
void HeadlessApp::TouchMove(Vector2 pixel, int fingerId) {
    Input::QueuePointer({PointerEvent::Kind::Move, fingerId, pixel});
}
void HeadlessApp::TouchUp(Vector2 pixel, int fingerId) {
    Input::QueuePointer({PointerEvent::Kind::Up, fingerId, pixel});
}

void HeadlessApp::PressKey(KeyCode key) {
    const int64_t next = frame() + 1;
    QueueAt(next, [=] { Input::QueueKey(key, true); });
    QueueAt(next + 1, [=] { Input::QueueKey(key, false); });
}

void HeadlessApp::PressBack() {
    PressKey(KeyCode::Escape);
}

// Focus is notified before pause in both directions.
void HeadlessApp::SetInBackground(bool background) {
    Engine::NotifyApplicationFocus(!background);
    Engine::NotifyApplicationPause(background);
}

}  // namespace engine
