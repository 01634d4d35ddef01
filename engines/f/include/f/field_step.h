// What every completed step of the player checks: the gyms' and the
// special world's hooks, slide tiles, coordinate events and warps under
// his feet, then the save's step counters. A check that starts something
// ends the step; the counters after it wait for the next one.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;

enum : u32 {
  STEP_SCRIPT_POISON_AT_ONE = 2003,
  STEP_SCRIPT_EGG_HATCHES = 2031,
  STEP_SCRIPT_SAFARI_STEPS_OUT = 8801,
  STEP_SCRIPT_SAFARI_BALLS_OUT = 8802,
  SAFARI_STEPS = 500,
  FRIENDSHIP_STEPS = 128,
};

BOOL Field_ProcessStep(FieldSystem *fieldSystem);
BOOL Field_CheckCoordEvent(FieldSystem *fieldSystem);
BOOL Field_CheckTransition(FieldSystem *fieldSystem, int x, int z, u8 behavior);
BOOL Field_UpdatePoison(FieldSystem *fieldSystem);
BOOL Field_UpdateSafari(FieldSystem *fieldSystem);
BOOL Field_UpdateDaycare(FieldSystem *fieldSystem);
BOOL Field_UpdateRivalbell(FieldSystem *fieldSystem);
BOOL Field_UpdateVoskRadar(FieldSystem *fieldSystem);
BOOL Field_UpdateRepel(FieldSystem *fieldSystem);
BOOL Field_UpdateFriendship(FieldSystem *fieldSystem);
void Field_CalculateFriendship(FieldSystem *fieldSystem);

}  // namespace QZ_NS
