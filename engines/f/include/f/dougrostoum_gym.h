// The gear gym's buttons, pressed by its script.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;

// Type 0 turns the room's gears a quarter turn on, 1 a quarter turn back,
// 2 half a turn; the new rotation is saved at once and the turn runs as a
// task called on the running one. Any other type turns nothing.
void DougrostoumGym_PressButton(FieldSystem *fieldSystem, u8 buttonType);

}  // namespace QZ_NS
