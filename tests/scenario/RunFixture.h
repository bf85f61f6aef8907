#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "content/ContentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/headless/HeadlessApp.h"
#include "game/base/GLOBAL.h"
#include "game/play/ActorUnit.h"
#include "game/play/BoxItem.h"
#include "game/play/BoxPattern.h"
#include "game/play/InGameMgr.h"
#include "game/profile/Account.h"
#include "game/services/GamesService.h"
#include "support/PlayState.h"
#include "support/TestSupport.h"

// The real play scene, started on its own as a developer would, on the built
// resources and a fresh data folder. A test either taps and steps frames, or
// builds the situation it is about directly: boxes come from the real spawn
// step and land through the real landing rules, with nothing else moving
// between the calls.
class RunTest : public ::testing::Test {
protected:
    static constexpr int kStartFrames = 600;

    void SetUp() override {
        const char* assets = testsupport::BuiltAssets();
        if (!assets)
            GTEST_SKIP() << "no built resource folder";
        testsupport::ResetPlayState();
        content::RegisterAll();
        engine::HeadlessApp::Config c;
        c.dataDir = dir.path() / "data";
        c.assetsDir = assets;
        c.seed = 7;
        app = std::make_unique<engine::HeadlessApp>(c);
        ASSERT_TRUE(app->LoadScene("InGame"));
        ASSERT_TRUE(app->StepUntil(IsReady, kStartFrames)) << "the play scene never became ready";
        mgr = InGameMgr::Instance();
    }

    void TearDown() override {
        app.reset();
        GamesService::SetCurrent(nullptr);
        testsupport::ResetPlayState();
    }

protected:
    static bool IsReady() {
        return InGameMgr::HasInstance() && GLOBAL::eFlowState == ED::FlowState::InGame &&
               GLOBAL::eInGameState == ED::InGameState::Ready;
    }
    static bool InState(ED::InGameState s) { return GLOBAL::eInGameState == s; }

    // Starts the countdown and steps until the run is in play.
    void StartPlay() {
        ASSERT_TRUE(mgr->setPlay(nullptr));
        ASSERT_TRUE(app->StepUntil([] { return InState(ED::InGameState::Play); }, 120));
    }

    // A run that is in play and spawns nothing by itself: the test decides
    // when a box comes.
    void StartQuietPlay() {
        StartPlay();
        HoldSpawning();
    }
    void HoldSpawning() {
        mgr->m_bIsBoxRespawn = false;
        mgr->m_fBoxCreateCurTime = 1e9f;
    }

    // The next box of the run, created by the real spawn step.
    BoxItem* Spawn() {
        mgr->m_bIsBoxRespawn = true;
        mgr->processCreateBoxItem(engine::Time::fixedDeltaTime());
        HoldSpawning();
        return mgr->m_listBoxItem.empty() ? nullptr : mgr->m_listBoxItem.back().get();
    }
    // The next box, stopped with its centre at world x.
    BoxItem* SpawnAt(float x) {
        BoxItem* box = Spawn();
        if (!box)
            return nullptr;
        box->setStopMove();
        engine::Transform* t = box->transform();
        const engine::Vector3 p = t->position();
        t->SetPosition({x, p.y, p.z});
        return box;
    }
    // The character lands on the box, as the collision check would have it.
    void Land(BoxItem* box) {
        ASSERT_NE(box, nullptr);
        mgr->m_nCurLandingBoxIndex = box->m_nIndex;
        mgr->setLandingSuccess(box);
        mgr->setCurFloorPos();
    }
    void LandAt(float x) { Land(SpawnAt(x)); }
    // One landing after another, each on a new box at the given world x.
    void LandAll(const std::vector<float>& xs) {
        for (float x : xs)
            LandAt(x);
    }

    // A stack of n floors landed one normal landing after another (each box
    // half a unit off the one below): no chain, no fever.
    void BuildStack(int n) {
        for (int i = 0; i < n; ++i)
            LandAt(mgr->m_listBoxItem.size() % 2 == 0 ? 0.f : 0.5f);
    }

    static float WorldX(BoxItem* box) { return box->transform()->position().x; }

    testsupport::TempDir dir;
    std::unique_ptr<engine::HeadlessApp> app;
    InGameMgr* mgr = nullptr;
};
