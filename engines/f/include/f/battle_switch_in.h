// The entry effects due when battlers enter and after each move, and the
// weather- and item-driven form changes.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BattleContext;
struct BattleSystem;

// TRUE with the subscript when a battler changed (or must change) form.
BOOL BattleSystem_TriggerFormChange(BattleSystem *sys, BattleContext *ctx, u32 *subscript);
// The foe whose ability Trace copies, or 255.
u32 ChooseTraceTarget(BattleSystem *sys, BattleContext *ctx, u32 first, u32 second);
BOOL MoveCannotTriggerAnticipation(BattleContext *ctx, u32 move);

}  // namespace QZ_NS
