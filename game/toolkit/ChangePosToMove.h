#pragma once
#include <array>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

// Drives a decoration's position, rotation and scale from how far another
// transform has travelled along one axis: as `tr_parent` moves from
// `fromParentPos` to `toParentPos` (either way round), `tr_main` goes from the
// first to the second value of each enabled pair. Outside that stretch the
// decoration is left where it was. Background pieces use it to drift and
// turn as the background scrolls.
class ChangePosToMove : public engine::Behaviour {
public:
    // Every instance made so far; emptied whenever any instance is disabled.
    static inline std::vector<engine::Ref<ChangePosToMove>> list_class;

    engine::Ref<engine::Transform> tr_parent;
    engine::Vector3 fromParentPos;
    engine::Vector3 toParentPos;
    // The axis watched: the first one set wins.
    bool checkX = false;
    bool checkY = false;
    bool checkZ = false;
    engine::Ref<engine::Transform> tr_main;
    bool isChangePos = false;
    bool isChangeRot = false;
    bool isChangeScale = false;
    // Value at the start of the stretch, and at its end; rotations as Euler angles in degrees.
    std::array<engine::Vector3, 2> posVec{};
    std::array<engine::Vector3, 2> rotVec{};
    std::array<engine::Vector3, 2> scaleVec{engine::Vector3::one(), engine::Vector3::one()};
    bool isReverce = false;

    // Puts every registered decoration back on its start values.
    static void AllClear();

    void Awake() override;
    void OnDisable() override;
    // Late, to follow where the watched transform ended up this frame.
    void LateUpdate() override;

private:
    void Apply(float a);
};
