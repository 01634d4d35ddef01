// The two sequences that end a chapter of play: the blackout after a lost
// battle (the music fades, a message screen, the player taken to the
// blackout point, a script there) and clearing the game.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldTask;

// The blackout task, its state in the task; 1 when done. The wild
// encounter jumps into it; a script calls it.
BOOL FieldTask_BlackOutFromBattle(FieldTask *task);
// Calls the blackout task over the running one.
void FieldTask_StartBlackOutFromBattle(FieldTask *task);

// The scripts the blackout continues with at the warp point: the first
// when the warp is still the default one.
enum : u16 {
  BLACK_OUT_SCRIPT_DEFAULT_WARP = 2020,
  BLACK_OUT_SCRIPT_OTHER_WARP = 2021,
};

}  // namespace QZ_NS
