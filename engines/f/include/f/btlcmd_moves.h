// What the move rule commands ask of the rest of the battle.
#pragma once
#include <initializer_list>

#include "base/qz_types.h"

namespace QZ_NS {

struct BattleContext;
struct BattleSystem;

// The prize for defeating the trainer in the slot.
u32 BattleScript_CalcPrizeMoney(BattleSystem *sys, BattleContext *ctx, u32 trainerSlot);
// The battler's side cures its party's conditions after the move.
void BattleController_EmitRefreshPartyStatus(BattleSystem *sys, BattleContext *ctx, u32 battler, u32 move);
// Readies the context's message for the script to show: its id, tag kind
// and arguments, the rest cleared.
void BtlCmd_BufferMessage(BattleContext *ctx, u32 id, u32 tag, std::initializer_list<s32> args);

}  // namespace QZ_NS
