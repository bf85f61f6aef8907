/*
 * Holds the one pointer through which screens reach the flow that carries out their moves, plus a
 * fallback that logs requests while none is set. Get chooses between them on each call, so a flow
 * set later takes over at once.
 */
#include "game/base/GameFlow.h"

#include "engine/core/Debug.h"

namespace {

// What a process without the shell's managers gets: each request says that
// nobody carries it out, instead of dereferencing nothing.
class NoFlow final : public GameFlow {
public:
    engine::Routine coStartAlone() override {
        Missing("a scene started on its own");
        // Makes this a coroutine, so the caller still gets a routine, one that ends without
        // waiting.
        co_return;
    }
    void setFlow(ED::FlowState eState, engine::Object*) override { Missing(EnumName(eState)); }
    void setRefreshScreen() override { Missing("refresh"); }
    bool HasMainScreen() const override { return false; }
    void setPlay_InGame() override { Missing("play"); }
    void setPlay_Story() override { Missing("story"); }
    void setPlay_MoveFade(const char*, ED::FlowState eNext) override { Missing(EnumName(eNext)); }
    void setPlay_Ads_Gold() override { Missing("video gold"); }
    void setChangeUnit() override { Missing("unit change"); }
    int AdsGold() const override { return 0; }

private:
    static void Missing(std::string_view what) {
        engine::Debug::LogError("GameFlow: no scene flow is loaded to carry out {}", what);
    }
};

// Not owned: whoever set a flow must call Set(nullptr) before destroying it.
GameFlow* g_flow = nullptr;

}  // namespace

GameFlow& GameFlow::Get() {
    static NoFlow none;
    return g_flow ? *g_flow : none;
}

void GameFlow::Set(GameFlow* flow) {
    g_flow = flow;
}
