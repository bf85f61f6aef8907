#pragma once
#include <cstdint>
#include <functional>

#include "engine/anim/Animation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

// The full-screen transition between the main and play scenes. Played
// forwards it covers the screen (the caller then loads the next scene);
// played backwards in the arriving scene it uncovers it. The clip
// "SceneMove_Play2" calls cbAnim_RewindFinish on its first frame and
// cbAnim_Finish on its last; each acts only at the end of its own direction.
class SceneMoveEffect : public engine::Behaviour {
public:
    enum class PlayType : uint8_t { Play = 0, Rewind = 1, End = 2 };
    static constexpr const char* kClipName = "SceneMove_Play2";

    SceneMoveEffect();

    engine::Ref<engine::GameObject> m_goRoot;
    engine::Ref<engine::Animation> m_anim;
    engine::Delegate<void()> m_cbFinish;
    bool m_bIsEnable = false;
    PlayType m_ePlayType = PlayType::End;

    bool IsEnable() const { return m_bIsEnable; }
    PlayType PLAY_TYPE() const { return m_ePlayType; }

    void setUp();
    void setPlay(PlayType eType, engine::Delegate<void()> cbFinish);
    void cbAnim_Finish();
    void cbAnim_RewindFinish();

private:
    // The end of a play or a rewind; a rewind also hides the cover (bIsHide).
    void finishPlay(bool bIsHide);
    engine::Animation* anim();
    // Counts plays, so an end can tell that its callback started the next one.
    int m_nPlayCount = 0;
};
