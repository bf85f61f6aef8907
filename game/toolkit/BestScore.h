#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}  // namespace engine

// The best-score marker beside the stack: a line at the height of the best
// score with its label at the left edge of the view. Passing it bursts the
// line into pieces and floats the label up and away.
class BestScore : public engine::Behaviour {
public:
    // The label: a sprite with a TweenAlpha and a TweenPosition.
    engine::Ref<engine::GameObject> obj_txt;
    engine::Ref<engine::GameObject> obj_line;
    engine::Vector3 bestScorePos;
    float fTxtPosX = 0.f;
    bool bIsPlay = false;
    engine::Delegate<void()> m_cbResult;

    bool IsPlay() const { return bIsPlay; }

    // Puts the label's centre half its width right of `m_fTxtPosX` (the left
    // edge of the view plus a margin).
    void setUp(float m_fTxtPosX);
    // Back to the marker as it stands before it is passed.
    void Init();
    // The burst; `_cbResult` three seconds later.
    void BestScoreSuccess(engine::Delegate<void()> _cbResult);

    void OnDisable() override;

private:
    engine::Routine coFinish();
};
