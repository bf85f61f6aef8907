#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/render/TextureLoader.h"
#include "game/base/ED.h"
#include "game/base/Singleton.h"

namespace engine {
class Animation;
class AtlasHolder;
class Camera;
}  // namespace engine

class LcTimer;
class MainSceneController;
class SceneMoveEffect;
class UI_Gallery;
class UI_Main;
class UI_Title;

// Runs the main scene: its start, the moves between its screens with their
// fade, the start of a run and of the story, the unit switch and the gold
// offer for a video with its 30-minute wait. Lives as long as the scene.
class MainMgr : public Singleton<MainMgr> {
public:
    // After the main screen's opening animations, before it takes input.
    static constexpr float kOpeningWaitSeconds = 0.5f;
    // The shown gold starts counting 1.5 s after a payout and counts for 1.5 s.
    static constexpr float kGoldCountDelay = 1.5f;
    static constexpr float kGoldCountSeconds = 1.5f;

    MainMgr();
    // Holds its timer alone: a main manager is never cloned.
    MainMgr(const MainMgr&) = delete;
    ~MainMgr() override;

    // Set in the scene.
    engine::Ref<SceneMoveEffect> m_scrSceneMoveEff;
    engine::Ref<MainSceneController> m_scrMainController;
    engine::Ref<UI_Title> m_scrTitleUI;
    engine::Ref<UI_Main> m_scrMainUI;
    engine::Ref<UI_Gallery> m_scrGalleryUI;
    // The fade between the main screen, the gallery and the story; its clip
    // calls MoveScreen when the screen is covered and MoveScreenFinish when it
    // is clear again (through AnimationEventTrigger).
    engine::Ref<engine::Animation> m_animFadeInOut;
    // The scene's hold of its atlases and the camera of its world: while the
    // gallery covers the main screen, the world is not drawn and its atlases
    // go (setCover_World).
    engine::Ref<engine::AtlasHolder> m_scrSceneAtlas;
    engine::Ref<engine::Camera> m_camWorld;
    // Made on first need.
    std::unique_ptr<LcTimer> m_scrAdsGoldDelay;
    ED::FlowState m_eNextScene = ED::FlowState::Main;
    // A tag handed on with the fade's target; nothing the game asks for sets it.
    std::string m_strSceneMoveObj;

    // Gold that a video pays when `nPlayCount` videos were watched before it.
    static int AdsGoldFor(int32_t nPlayCount) { return 100 + 10 * nPlayCount; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

    void setFlow(ED::FlowState eState, engine::Object* obj);
    void setRefresh(bool bIsOnlyUI);
    void setPlay_MoveFade(const char* strObj, ED::FlowState eNext);
    void setCheck_MoveScreen();
    void setFinish_MoveScreen();
    void setPlay_Story();
    void setPlay_InGame();
    void cbPlay_SceneMoveEffect();
    void cbSceneMoveEff_Finish();
    void setChangeUnit();
    void cbChangeUnitFinish();

    int getAdsGold() const;
    void setPlay_Ads_Gold();
    void cbAds_Gold_Success();
    void cbAds_Gold_Failed();
    void cbAds_Gold_Eff_Finish();
    void cbAds_Gold_Eff_Cloud_Finish();
    engine::Routine coProcessGoldAds_GoldIncrease(int nBaseGold, int nAddGold);
    void setCheck_AdsGoldTime();
    void setPlay_Ads(bool bIsPlay);
    void cbAdsGoldDelayFinish();

    // Whether the start routine has shown the main screen and the notice (if due).
    bool IsStarted() const { return m_bIsStarted; }

private:
    engine::Routine coStart();
    // The fade's middle: the screen covered, the switch to the next screen.
    void setMoveScreen();
    // The screen the fade uncovers has its atlases on the device.
    bool IsScreenAtlasReady() const;
    // At cover: the switch once the screen gone has freed its atlases, then
    // the fade held until the next screen's are there.
    engine::Routine coMoveScreen();
    // Frames from a screen letting its atlases go to the next taking its own:
    // the rasteriser frees a released texture once the frames that drew it
    // are done, and its memory is given back three frames on.
    static constexpr int kCoverReleaseFrames = 5;
    // Covered: the world draws nothing and its atlases are let go; uncovered:
    // they are held again and decode while the fade holds at cover.
    void setCover_World(bool bIsCovered);
    // The world's atlases are on the device (after an uncovering).
    bool IsWorldReady() const { return !m_reqWorld || m_reqWorld->done(); }
    static void setPlay_MainSounds();
    static void setStop_MainSounds();
    // Whether the scene holds what a move to that screen needs.
    bool IsScreenReady(ED::FlowState eState) const;

    // A wait for the gold video longer than this is cut to what is left of its last span.
    static constexpr std::chrono::milliseconds kAdsGoldCutSpan = std::chrono::hours(1);

    bool m_bIsStarted = false;
    // The whole hours cut off the account's wait when the countdown was set.
    std::chrono::milliseconds m_durAdsGoldDropped{0};
    engine::RoutineHandle m_coGoldIncrease;
    engine::RoutineHandle m_coHoldFade;
    std::shared_ptr<engine::TextureLoader::Request> m_reqWorld;
    int m_nWorldCullingMask = ~0;
};
