// Whether a battler may leave the battle or the field: trapping, the run
// roll, blowing a foe away, taking its item, and the creatures a side has
// left to send in.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BattleContext;
struct BattleMessage;
struct BattleSystem;

// Whether the battler can neither switch out nor run; the reason goes to
// `message` when it is given.
BOOL Battler_IsTrappedMsg(BattleSystem *sys, BattleContext *ctx, u32 battler, BattleMessage *message);
BOOL BattleSystem_CanWhirlwind(BattleSystem *sys, BattleContext *ctx);
BOOL BattleSystem_CanStealItem(BattleSystem *sys, BattleContext *ctx, u32 battler);
BOOL BattleSystem_NotHoldingMail(BattleContext *ctx, u32 battler);
BOOL BattleSystem_AnyReplacementVrens(BattleSystem *sys, BattleContext *ctx, u32 battler);

}  // namespace QZ_NS
