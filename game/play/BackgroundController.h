#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class AlphaMaskSet;
class GetCameraSize;

// The tall picture behind the stack: beach, then sea, then sky, then space.
// As the stack grows the picture slides down a little per landing, so the
// player climbs out of the beach into space over a long run; the zone in
// view is counted as it goes. It also blooms the fever picture up from the
// stack as the fever gauge fills, and fades it out when fever ends.
class BackgroundController : public engine::Behaviour {
public:
    // The zones, in the order the climb passes them; the values of bgIndex().
    enum class BG : int32_t { Beach = 0, Sea = 1, Sky = 2, Space = 3 };

    BackgroundController() = default;
    BackgroundController(const BackgroundController& other) = default;

    engine::Ref<GetCameraSize> camSize;
    // Holds every background picture; only its local y moves.
    engine::Ref<engine::Transform> tr_root;
    int32_t _bgIndex = static_cast<int32_t>(BG::Beach);
    // The local y of tr_root below which the zone in view moves on from zone
    // i to zone i + 1 (entry i). The defaults fit the strip as it is drawn
    // (beach 0–22, sea 22–48, sky 48–96, space 96–146 units up from its
    // bottom) in the front camera's 26-unit view standing on its bottom edge:
    // a zone counts as in view once its lower edge reaches the view's middle.
    std::vector<float> list_changeIndexDist = {-9.f, -35.f, -83.f};
    // Local y of tr_root at progress 0 and at progress 1: the strip's 146
    // units less one 26-unit view, so at the end space fills the screen.
    std::array<float, 2> len_range = {0.f, -120.f};
    // How far the climb has taken the background, 0 to 1.
    float lenghtPersent = 0.f;
    bool isMoveBG = false;
    engine::Ref<engine::GameObject> obj_feverBG;
    // Sits on obj_feverBG, so a wipe that hides the picture can switch it off.
    // Cut-off 1 hides the picture, 0 shows it whole.
    engine::Ref<AlphaMaskSet> mask_feverBG;

    BG bgIndex() const { return static_cast<BG>(_bgIndex); }

    // Back to the beach with the fever picture hidden and the decorations on
    // their start places. The progress itself stays (a move brings it back).
    void Init();
    // Adds m_per to the progress over m_time seconds. Dropped while an earlier
    // move is still under way.
    void SetMoveBackground(float m_per, float m_time);
    // Puts the background at that progress (clamped to 0–1) and moves on to the
    // next zone if it has come into view (one zone per call at most).
    void SetBackgroundLenght(float m_per);
    // Shows the fever picture to the extent m_persent (0 hidden, 1 whole), at
    // once or as a wipe of m_time seconds; a picture wiped to hidden is
    // switched off when the wipe ends.
    void SetFeverBG(float m_persent, bool m_isAni, float m_time);

private:
    engine::Routine coMoveBackground(float fStart, float fEnd, float fTime);

    engine::RoutineHandle m_coMove;
};
