// The water-level gym's button, pressed by its script under the player.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;

// The button under the player sets the new level at once and runs the
// water to it as a task called on the running one; no button, no effect.
void KreflathiaGym_PressButton(FieldSystem *fieldSystem);

}  // namespace QZ_NS
