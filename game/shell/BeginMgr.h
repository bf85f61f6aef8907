#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/render/TextureLoader.h"

namespace engine {
class Animation;
class GameObject;
}  // namespace engine

// The start scene: the game's emblem shows while everything the process
// needs loads (tables, atlases, the account, the sounds), stays 2.5 s more,
// fades out, and hands over to the story on a first start or to the main
// scene. The closing fade's last frame calls cbFinish.
class BeginMgr : public engine::Behaviour {
public:
    enum class Step : uint8_t { BI = 0, End = 1 };

    static constexpr const char* kLogoClip = "Begin_Screen_Logo";
    static constexpr const char* kFadeClip = "Begin_Screen_FadeIn";
    // How long the logo stays after loading has finished.
    static constexpr float kLogoSeconds = 2.5f;
    // The most frames the loading waits for the logo to be drawn whole.
    static constexpr int kLogoWaitFrames = 30;
    // The atlas that holds the notice's picture, and the most the logo stays
    // on past its time for it to be ready.
    static constexpr const char* kNoticeAtlas = "Atlas_Popup";
    static constexpr float kNoticeWaitSeconds = 2.f;

    BeginMgr();
    BeginMgr(const BeginMgr& other) = default;

    // One object per step, by the step's number; entries may be empty.
    std::vector<engine::Ref<engine::GameObject>> m_goStep;
    engine::Ref<engine::Animation> m_animFadeIn;
    Step m_eStep = Step::BI;

    void Awake() override;
    void Start() override;

    void setPlay_Step(Step eStep);
    engine::Routine coProcessUpdate();
    void cbFinish();
    void cbAppQuit();

    // Whether the loading steps are done (the logo's last 2.5 s may still run).
    bool IsLoaded() const { return m_bIsLoaded; }

private:
    engine::Routine coStart();
    // Starts decoding the notice's picture when the main screen will open the notice.
    void setPrepare_Notice();
    // The scene the logo hands over to: the story on a first start, else the main screen.
    static const char* getNextScene();
    std::shared_ptr<engine::TextureLoader::Request> m_reqNotice;
    bool m_bIsLoaded = false;
    bool m_bIsFinished = false;
};
