// The dark maze gym's door check and its lift, moved by the gym's script.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;

// Walking north (direction 0) through any door of the room but the drawn
// one turns the arrival direction to 1 and answers true.
BOOL GreikyfaendGym_CheckIfEnteredIncorrectDoor(FieldSystem *fieldSystem, s32 x, s32 z, s32 *direction);
// The lift (model 258 over plate 0) rises when the player stands at
// height 0, else sinks, as a task called on the running one.
void GreikyfaendGym_MoveLift(FieldSystem *fieldSystem);

}  // namespace QZ_NS
