#pragma once
#include "engine/core/Routine.h"

// What the whole process keeps once it is loaded: the data tables, the sprite
// atlases, the player's account and the sounds, set to the account's volume.
// The start scene loads it while its logo shows; a scene started on its own
// (the flow state still None) loads the same itself. The tables and the
// atlases are read once per process however often this runs.
engine::Routine coLoadProcessData();
