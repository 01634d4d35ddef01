// Protection and breaking it. Protect and Endure share a chain counter with
// the side-wide guards: each success in a row divides the next one's chance
// by the ROM's divisor for the chain so far, and a use that does not follow
// a chain move starts it again. Endure's item stays past the use so every
// later hit of the turn finds it. Feint lifts the guards of the side it
// attacks and resets its targets' protection.
#include "m2/btl_move_protect.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/btl_calc.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"
#include "m2/btl_handler_work.h"
#include "m2/btl_main.h"
#include "m2/btl_move_common.h"
#include "m2/btl_move_event.h"
#include "m2/btl_side_effect.h"
#include "m2/btl_svflow.h"
#include "m2/btl_svflow_services.h"
#include "m2/btl_vren.h"

namespace QZ_NS {

// The moves that continue a chain, and the success roll's divisor per chain
// length (the last for every longer chain): the ROM's.
QZ_MACHDATA static u16 sProtectMoves[PROTECT_CHAIN_MOVES];
QZ_ASSET(QZ_GAME_CODE, "btl_move_protect_sProtectMoves", sProtectMoves, "u16")
QZ_MACHDATA static u8 sProtectFailChance[PROTECT_FAIL_CHANCES];
QZ_ASSET(QZ_GAME_CODE, "btl_move_protect_sProtectFailChance", sProtectFailChance, "u8")

namespace {

enum : u32 {
  MSG_SET = 2,
  MSG_PROTECTED = 517,
  MSG_ENDURING = 511,
  MSG_FEINT_BROKE = 526,
  MSG_SHADOW_FORCE_BROKE = 520,
  FAIL_PLAIN = 26,
  ENDURE_HOLD = 1,
  WORK_GUARD_LIFTED = 0,
  FLAG_SET_LENGTH = 3,
};

s32 Var(u32 id) { return BattleEventVar_GetValue(id); }

BOOL ContinuesChain(u16 move) {
  for (u16 m : sProtectMoves)
    if (m == move) return TRUE;
  return FALSE;
}

void SetChain(BtlServerFlow *flow, u8 id, u32 value, u32 extraFlags) {
  auto *r = BattleHandler_Push<BtlEffSetCounter>(flow, EFFCMD_SET_COUNTER, id);
  if (!r) return;
  r->header.bits |= extraFlags;
  r->target = id;
  r->counter = COUNTER_PROTECT_CHAIN;
  r->value = (u8)value;
  BattleHandler_PopWork(flow, &r->header);
}

void PushMessage(BtlServerFlow *flow, u8 user, u32 id, u8 about) {
  auto *m = BattleHandler_Push<BtlEffMessage>(flow, EFFCMD_MESSAGE, user);
  if (!m) return;
  BattleHandler_StrSetup(&m->message, MSG_SET, id);
  BattleHandler_AddArg(&m->message, about);
  BattleHandler_PopWork(flow, &m->header);
}

void ResetProtection(BtlServerFlow *flow, u8 user, u8 target, u32 message) {
  if (auto *r = BattleHandler_Push<BtlEffFlag>(flow, EFFCMD_RESET_TURN_FLAG, user)) {
    r->flag = TURNFLAG_PROTECTED;
    r->target = target;
    BattleHandler_PopWork(flow, &r->header);
  }
  PushMessage(flow, user, message, target);
}

BOOL Protected(BtlServerFlow *flow, u32 id) {
  const BattleVren *v = id < BTL_VRENS ? GetBattleVren(flow, id) : nullptr;
  return v && GetTurnFlag(v, TURNFLAG_PROTECTED);
}

void HandlerProtect(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Var(VAR_ATTACKER_ID) != owner) return;
  if (auto *r = BattleHandler_Push<BtlEffFlag>(flow, EFFCMD_SET_TURN_FLAG, owner)) {
    r->flag = TURNFLAG_PROTECTED;
    r->target = owner;
    BattleHandler_PopWork(flow, &r->header);
  }
  IncrementProtectCounter(flow, owner, FALSE);
  PushMessage(flow, owner, MSG_PROTECTED, owner);
}

void HandlerEndure(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *work) {
  if (Var(VAR_ATTACKER_ID) != owner) return;
  PushMessage(flow, owner, MSG_ENDURING, owner);
  work[MOVE_ITEM_WORK_PERSISTENT] = 1;
  IncrementProtectCounter(flow, owner, FALSE);
}

// Only a move's damage: the user's own confusion hit comes without the flag.
void HandlerEndureCheck(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *work) {
  if (Var(VAR_DEFENDER_ID) != owner || !work[MOVE_ITEM_WORK_PERSISTENT] || !Var(VAR_GENERAL_FLAG)) return;
  BattleEventVar_RewriteValue(VAR_ENDURE_KIND, ENDURE_HOLD);
}

void HandlerEndureTurnCheck(BattleEventItem *item, BtlServerFlow *, u8 owner, s32 *) {
  if (Var(VAR_VREN_ID) == owner) BattleEventItem_Remove(item);
}

void HandlerFeintTextSet(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *work) {
  if (Var(VAR_ATTACKER_ID) != owner) return;
  const u32 target = (u32)Var(VAR_DEFENDER_ID);
  if (Protected(flow, target) || work[WORK_GUARD_LIFTED]) ResetProtection(flow, owner, (u8)target, MSG_FEINT_BROKE);
}

template <size_t N> const BattleEventHandlerRow *List(BattleEventHandlerRow (&rows)[N], u32 *count) {
  *count = (u32)N;
  return rows;
}

} // namespace

void HandlerProtectStart(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Var(VAR_ATTACKER_ID) != owner) return;
  if (!ContinuesChain(GetPreviousMoveID(GetBattleVren(flow, owner)))) SetChain(flow, owner, 0, 0);
}

// A chain of c succeeds one time in the divisor for c; the last creature to
// act has nothing left to protect from.
void HandlerProtectCheckFail(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Var(VAR_VREN_ID) != owner) return;
  const u32 chain = GetConditionCount(GetBattleVren(flow, owner), COUNTER_PROTECT_CHAIN);
  const u32 capped = chain < PROTECT_FAIL_CHANCES - 1 ? chain : PROTECT_FAIL_CHANCES - 1;
  if ((chain != 0 && BattleRandom(sProtectFailChance[capped]) != 0) || IsVrenLastInTurnOrder(flow, owner))
    BattleEventVar_RewriteValue(VAR_FAIL_CAUSE, FAIL_PLAIN);
}

// The item goes at once, so none of the move's later handlers act.
void HandlerProtectResetCounter(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Var(VAR_VREN_ID) != owner) return;
  SetChain(flow, owner, 0, 0);
  BattleEventItem_Remove(item);
}

void IncrementProtectCounter(BtlServerFlow *flow, u8 id, BOOL afterSuccess) {
  const u32 chain = GetConditionCount(GetBattleVren(flow, id), COUNTER_PROTECT_CHAIN);
  SetChain(flow, id, chain + 1, afterSuccess ? (u32)EFFCMD_FLAG_AFTER_SUCCESS : 0u);
}

void HandlerFeintBreakProtect(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  if (Var(VAR_ATTACKER_ID) == owner) BattleEventVar_RewriteValue(VAR_GENERAL_FLAG, 1);
}

void HandlerFeintResetProtectCounter(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *work) {
  if (Var(VAR_ATTACKER_ID) != owner) return;
  const u32 side = GetOpposingSide(GetSideFromVrenID(owner));
  if (!BtlServerFlow_IsSideEffectSet(flow, side, SIDE_WIDE_GUARD) &&
      !BtlServerFlow_IsSideEffectSet(flow, side, SIDE_QUICK_GUARD))
    return;
  if (auto *r = BattleHandler_Push<BtlEffRemoveSideEffects>(flow, EFFCMD_REMOVE_SIDE_EFFECTS, owner)) {
    BattleHandler_InitFlags(r->flags, FLAG_SET_LENGTH);
    BattleHandler_SetFlag(r->flags, SIDE_WIDE_GUARD);
    BattleHandler_SetFlag(r->flags, SIDE_QUICK_GUARD);
    r->side = (u8)side;
    BattleHandler_PopWork(flow, &r->header);
  }
  work[WORK_GUARD_LIFTED] = 1;
}

void HandlerShadowForceEnd(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Var(VAR_ATTACKER_ID) != owner) return;
  const u32 target = (u32)Var(VAR_TARGET_ID_1);
  if (Protected(flow, target)) ResetProtection(flow, owner, (u8)target, MSG_SHADOW_FORCE_BROKE);
}

// Event ids are the ROM's (the kit's binding list); the handlers the program's.
QZ_MACHDATA static BattleEventHandlerRow sHandlersProtect[4] = {
    {0, HandlerProtectStart}, {0, HandlerProtectCheckFail}, {0, HandlerProtectResetCounter}, {0, HandlerProtect}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_protect_sHandlersProtect", sHandlersProtect, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersEndure[6] = {
    {0, HandlerProtectStart}, {0, HandlerProtectCheckFail}, {0, HandlerProtectResetCounter},
    {0, HandlerEndure},       {0, HandlerEndureCheck},      {0, HandlerEndureTurnCheck}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_protect_sHandlersEndure", sHandlersEndure, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersFeint[3] = {
    {0, HandlerFeintBreakProtect}, {0, HandlerFeintTextSet}, {0, HandlerFeintResetProtectCounter}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_protect_sHandlersFeint", sHandlersFeint, "u32,ptr")

const BattleEventHandlerRow *MoveEventAddProtect(u32 *count) { return List(sHandlersProtect, count); }
const BattleEventHandlerRow *MoveEventAddEndure(u32 *count) { return List(sHandlersEndure, count); }
const BattleEventHandlerRow *MoveEventAddFeint(u32 *count) { return List(sHandlersFeint, count); }

} // namespace QZ_NS
