// Carrying out a move: the charge turn, pruning the targets the move cannot
// reach or affect, the effect category, the animation at the place the move
// began and the move-execute events; with the effectiveness check, its hit
// counters, the guaranteed hits and the accuracy rule.
#include <cstddef>

#include "base/machine_mem.h"
#include "m2/btl_main.h"
#include "m2/btl_services.h"
#include "m2/btl_setup.h"
#include "m2/btl_svflow.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

// Event numbers and event variables are plain literals in this file and have to agree with the
// handlers. Variable 2 holds the acting creature, 3 and 4 the attacker and the target, 18 the
// move, and 81 a yes or no answer. The EFF_FLAG bits live in BattleMoveEffectState and decide at
// the end of ServerControl_ExecuteMove whether the move worked and whether its animation is still
// owed.
enum : u32 {
  SEMI_NONE = 16,
  CMD_ANIMATION = 48,
  CMD_VREN_MSG = 91,
  COND_CHARGING = 26,
  COND_EVASION_IGNORED = 17,
  COND_LOCKED_ON = 28,
  COND_LOCKED_ON_TARGET = 29,
  COND_IDENTIFIED = 32,
  ABILITY_NO_GUARD = 99,
  TYPE_GROUND = 4,
  QUALITY_OHKO = 9,
  MOVEFLAG_TWO_TURN = 1,
  MOVEFLAG_RECHARGE = 2,
  MOVEFLAG_PROTECTABLE = 3,
  MOVEFLAG_ANY_POS = 11,
  MOVEFLAG_PASSES_SUB = 13,
  TARGET_USER = 7,
  CONT_RECHARGE = 12,
  STAT_ACCURACY = 6,
  STAT_EVASION = 7,
  STAT_ABILITY = 17,
  EFF_FLAG_DONE = 0x01,
  EFF_FLAG_ANIMATED = 0x02,
};

static u8 IdOf(const BattleVren *creature) { return GetVrenID(creature); }
static u32 PosOf(BtlServerFlow *flow, const BattleVren *creature) {
  return GetBattlePos(&flow->posTable, IdOf(creature));
}
static BOOL IsPlayers(BtlServerFlow *flow, const BattleVren *creature) {
  return GetClientIDFromVrenID(IdOf(creature)) == GetPlayerClientID(flow->mainModule);
}
static void VrenMsg(BtlServerFlow *flow, u32 message, const BattleVren *creature) {
  BtlServerCmdQueue_PutMsg(flow->cmdQueue, CMD_VREN_MSG, message, (u32)IdOf(creature), (u32)BTL_MSG_END);
}

// The damaging qualities: 0, 4, 6, 7 and 8.
static BOOL IsDamagingQuality(u32 quality) {
  // RunCategory sends this same list to ServerControl_DamageMove. The two must change together, or
  // a move would be pruned by the damage rules and then run as another category.
  return quality == 0 || quality == 4 || quality == 6 || quality == 7 || quality == 8;
}

// Removing while walking a set would skip the next creature: walk a copy.
struct SetSnapshot {
  // Only the first count entries are filled; the pointers are borrowed from the set.
  BattleVren *vrens[BTL_SET_MAX];
  u32 count;
};
static SetSnapshot Snapshot(const BtlVrenSet *set) {
  SetSnapshot s{};
  s.count = BtlVrenSet_GetCount(set);
  // Creatures beyond BTL_SET_MAX are left out of the walk, which keeps the copy inside its array.
  if (s.count > BTL_SET_MAX) s.count = BTL_SET_MAX;
  for (u32 i = 0; i < s.count; i++) s.vrens[i] = BtlVrenSet_Get(set, i);
  return s;
}

// ---------------------------------------------------------------- effect state and animation

void BattleMoveEffectState_Init(BattleMoveEffectState *state) {
  // Zero means no replacement, so ServerControl_PutMoveAnimation shows the move itself.
  state->animMove = 0;
  state->userPos = BTL_POS_NONE;
  state->targetPos = BTL_POS_NONE;
  state->effectIndex = 0;
  // Only these two bits are cleared; any others in flags keep their value.
  state->flags &= (u8)~(EFF_FLAG_DONE | EFF_FLAG_ANIMATED);
}

// Takes the positions at the start of the move, before its effects can shift anyone. effectIndex
// is left alone on purpose of the charge turn: a release sets it to 1 before this runs, and the
// animation still needs it.
void BattleMoveEffectState_SetTargets(BattleMoveEffectState *state, BtlServerFlow *flow, BattleVren *user,
                                      BtlVrenSet *targets) {
  state->userPos = (u8)PosOf(flow, user);
  state->targetPos = BTL_POS_NONE;
  // A single target position is stored only when both counts are 1. A set that holds one creature
  // but has another numTargets keeps BTL_POS_NONE.
  if (targets->numTargets == 1 && BtlVrenSet_GetCount(targets) == 1)
    state->targetPos = (u8)PosOf(flow, BtlVrenSet_Get(targets, 0));
  state->flags &= (u8)~(EFF_FLAG_DONE | EFF_FLAG_ANIMATED);
}

// Writes into the queue slot reserved before the move's other commands, so the animation comes
// ahead of the messages and damage queued since, although it is decided later.
void ServerControl_PutMoveAnimation(BtlServerFlow *flow, u16 move, BattleMoveEffectState *state, u32 reservedPos) {
  // animMove is signed, so it passes through u16 first; a negative value would otherwise spread
  // its sign into the upper half of the u32.
  const u32 shown = state->animMove ? (u32)(u16)state->animMove : (u32)move;
  BtlServerCmdQueue_PutReserved(flow->cmdQueue, reservedPos, CMD_ANIMATION, (u32)state->userPos,
                                (u32)state->targetPos, shown, (u32)state->effectIndex);
  // The index serves one animation only; without the reset, the 1 set by a charge release would
  // carry over to a later one.
  state->effectIndex = 0;
  state->flags |= EFF_FLAG_ANIMATED;
}

void ServerDisplay_MoveAvoided(BtlServerFlow *flow, BattleVren *target, u16) { VrenMsg(flow, 213, target); }

// ---------------------------------------------------------------- move-execute events

static void UserMoveEvent(BtlServerFlow *flow, BattleVren *user, u16 move, u32 event) {
  // The handler state is saved around the event so that what the handlers mark as used does not
  // leak into the caller's own check.
  const u32 saved = PushState(&flow->handlerState);
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(2, IdOf(user));
  BattleEventVar_SetConstValue(18, move);
  BattleEvent_CallHandlers(flow, event);
  BattleEventVar_Pop();
  PopState(&flow->handlerState, saved);
}
void ServerControl_MoveExecuteEffective(BtlServerFlow *flow, BattleVren *user, u16 move) {
  UserMoveEvent(flow, user, move, 37);
}
void ServerControl_MoveExecuteNoEffect(BtlServerFlow *flow, BattleVren *user, u16 move) {
  UserMoveEvent(flow, user, move, 38);
}
// Sent after success and failure alike, following 37 or 38 where one was sent. Moves that stop in
// the charge turn, or whose start event answers 2, do not get here.
void ServerControl_MoveExecuteEnd(BtlServerFlow *flow, BattleVren *user, u16 move) {
  UserMoveEvent(flow, user, move, 39);
}

// Variable 62 carries the answer: 0 goes on as usual, any other value marks the effect as done,
// and 2 also ends the move right after its animation. Variable 19 may name another animation, with
// 0 for none.
u32 ServerEvent_MoveExecuteStart(BtlServerFlow *flow, BattleVren *user, u16 move, BtlVrenSet *targets, u16 *anim) {
  const u32 saved = PushState(&flow->handlerState);
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(2, IdOf(user));
  BattleEventVar_SetConstValue(18, move);
  const u32 count = BtlVrenSet_GetCount(targets);
  BattleEventVar_SetConstValue(5, (s32)count);
  // Targets take consecutive variables from 6 on, so three targets fill 6, 7 and 8, and variable 5
  // says how many are in use.
  for (u32 i = 0; i < count; i++) BattleEventVar_SetConstValue(6 + i, IdOf(BtlVrenSet_Get(targets, i)));
  BattleEventVar_SetRewriteOnceValue(62, 0);
  BattleEventVar_SetRewriteOnceValue(19, 0);
  BattleEvent_CallHandlers(flow, 36);
  const u32 result = (u32)BattleEventVar_GetValue(62);
  *anim = (u16)BattleEventVar_GetValue(19);
  BattleEventVar_Pop();
  PopState(&flow->handlerState, saved);
  return result;
}

// ---------------------------------------------------------------- charge turns

u32 ServerControl_CheckChargeTurn(BtlServerFlow *flow, BattleVren *user, BtlVrenSet *targets, u16 move) {
  // The result is 1 for a charge that fails, 2 for one that has begun, 3 for a refused release and
  // 4 for a release that lets the move go on. ServerControl_ExecuteMove stops on the first three
  // and counts only 2 as a success.
  if (!CheckCondition(user, COND_CHARGING)) {
    if (ServerEvent_CheckChargeFail(flow, user, targets)) {
      ServerDisplay_MoveFailed(flow, user, move);
      return 1;
    }
    if (!ServerEvent_CheckChargeSkip(flow, user, move)) {
      if (!ServerControl_StartChargeTurn(flow, user, (u8)PosOf(flow, user), targets, move)) return 1;
      // This condition is what the next call tests at its top; finding it, that call goes straight
      // to the release.
      ServerDisplay_AddCondition(flow, user, COND_CHARGING, AddTurnCondition(2, move));
      return 2;
    }
    // A skipped charge still goes through its start, and then falls into the release below within
    // the same turn.
    if (!ServerControl_StartChargeTurn(flow, user, (u8)PosOf(flow, user), targets, move)) return 1;
    const u32 saved = PushState(&flow->handlerState);
    ServerEvent_ChargeSkipFixed(flow, user);
    PopState(&flow->handlerState, saved);
  }
  // Picks the second part of the animation; it stays in the state until
  // ServerControl_PutMoveAnimation uses and clears it.
  flow->moveEffectState->effectIndex = 1;
  const u32 saved = PushState(&flow->handlerState);
  const BOOL released = ServerEvent_ChargeRelease(flow, user, targets);
  PopState(&flow->handlerState, saved);
  BattleVren_SetTurnFlag(user, 11);
  // Runs before the answer is looked at, so a refused release also ends the charge and the
  // creature is not left waiting.
  ServerControl_ClearChargeState(flow, user);
  return released ? 4 : 3;
}

// ---------------------------------------------------------------- reach and guaranteed hits

BOOL IsTargetOutOfRange(BtlServerFlow *flow, BattleVren *user, BattleVren *target, u16 move) {
  // Distance matters only in the triple style; in the others every target is in reach.
  if (BtlSetup_GetBattleStyle(flow->mainModule) != BTL_STYLE_TRIPLE) return FALSE;
  // The flag is looked up only for a real move; move 0 goes straight to the distance test.
  if (move != 0 && getMoveFlag(move, MOVEFLAG_ANY_POS)) return FALSE;
  return !IsAdjacentOpponent(PosOf(flow, user), PosOf(flow, target));
}

// Either side's ability is enough, but only while its owner is on the field, hence the position
// check before each stat is read. Callers use this to skip hiding, the first no-effect event and
// the accuracy roll.
BOOL IsGuaranteedHit(BtlServerFlow *flow, BattleVren *attacker, BattleVren *target) {
  if (DoesBattleVrenExist(&flow->posTable, IdOf(attacker)) &&
      GetBattleVrenStat(attacker, STAT_ABILITY) == ABILITY_NO_GUARD)
    return TRUE;
  if (DoesBattleVrenExist(&flow->posTable, IdOf(target)) && GetBattleVrenStat(target, STAT_ABILITY) == ABILITY_NO_GUARD)
    return TRUE;
  if (CheckCondition(attacker, COND_LOCKED_ON)) return TRUE;
  // The value stored with the condition is compared with the target's ID, so this lock covers that
  // one creature, while COND_LOCKED_ON covers any target.
  return CheckCondition(attacker, COND_LOCKED_ON_TARGET) &&
         GetDisabledMove(attacker, COND_LOCKED_ON_TARGET) == IdOf(target);
}

// Hiding is the default: variable 66 starts at 1 and a handler has to clear it for the move to
// reach the target. A creature with SEMI_NONE is not hidden and costs no event.
BOOL ServerEvent_CheckSemiInvulnAvoid(BtlServerFlow *flow, BattleVren *attacker, BattleVren *target) {
  const u32 state = BattleVren_GetSemiInvulnFlag(target);
  if (state == SEMI_NONE) return FALSE;
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(3, IdOf(attacker));
  BattleEventVar_SetConstValue(4, IdOf(target));
  BattleEventVar_SetConstValue(33, (s32)state);
  BattleEventVar_SetRewriteOnceValue(66, 1);
  BattleEvent_CallHandlers(flow, 153);
  const BOOL hidden = BattleEventVar_GetValue(66) != 0;
  BattleEventVar_Pop();
  return hidden;
}

// ---------------------------------------------------------------- target pruning

void ServerControl_RemoveOutOfRangeTargets(BtlServerFlow *flow, BattleVren *user, BtlVrenSet *targets, u16 move) {
  const SetSnapshot s = Snapshot(targets);
  for (u32 i = 0; i < s.count; i++) {
    if (!IsTargetOutOfRange(flow, user, s.vrens[i], move)) continue;
    BtlVrenSet_Remove(targets, s.vrens[i]);
    ServerDisplay_MoveAvoided(flow, s.vrens[i], move);
    // Tells ServerControl_ExecuteMove that the player has already seen a reason, so an emptied set
    // does not bring the general failure message as well.
    flow->flowFlags |= FLOWF_FAIL_SHOWN;
  }
}

// Acts only when the user is the sole target of a move not meant for its user. Such a target is
// dropped if the move does damage or the user has turn flag 12; otherwise it stays.
void ServerControl_RemoveSelfTarget(BtlServerFlow *flow, const MoveParam *param, BattleVren *user,
                                    BtlVrenSet *targets, BOOL damaging) {
  (void)flow;
  if (targets->numTargets != 1 || BtlVrenSet_GetCount(targets) != 1 || BtlVrenSet_Get(targets, 0) != user) return;
  if (param->targetKind == TARGET_USER) return;
  if (GetTurnFlag(user, 12) || damaging) BtlVrenSet_Remove(targets, user);
}

void ServerControl_RemoveHiddenTargets(BtlServerFlow *flow, BattleVren *user, BtlVrenSet *targets, u16 move) {
  const SetSnapshot s = Snapshot(targets);
  for (u32 i = 0; i < s.count; i++) {
    // Asked first, so a guaranteed hit reaches a hidden target without sending the
    // semi-invulnerable event.
    if (IsGuaranteedHit(flow, user, s.vrens[i])) continue;
    if (!ServerEvent_CheckSemiInvulnAvoid(flow, user, s.vrens[i])) continue;
    BtlVrenSet_Remove(targets, s.vrens[i]);
    ServerDisplay_MoveAvoided(flow, s.vrens[i], move);
  }
}

// The scale has 3 as normal, 4 and up as strong, 1 and 2 as weak, and 0 as no effect. The result
// is more than a chart value, since floating can turn a ground move's hit into 0 and being
// grounded can turn its 0 into 3.
u32 ServerControl_CheckMoveEffectiveness(BtlServerFlow *flow, BattleVren *user, BattleVren *target,
                                         const MoveParam *param, BOOL showMessage) {
  const u32 type = param->type;
  // A typeless move skips both the type chart and the floating test.
  if (type == BTL_MOVE_TYPELESS) return 3;
  const u16 pair = GetVoskType(target);
  u32 e = ServerEvent_CheckTypeEffectiveness(flow, user, target, type, VoskTypePair_GetType1(pair));
  // The second type is asked only when it differs; a creature of one type would otherwise have
  // that type counted twice.
  if (!VoskTypePair_IsMonotype(pair))
    e = GetTypeEffectivenessMultiplier(e, ServerEvent_CheckTypeEffectiveness(flow, user, target, type,
                                                                             VoskTypePair_GetType2(pair)));
  BOOL floating = FALSE;
  if (e != 0) {
    // Ground moves need this second test because a target can float for reasons its types do not
    // show. The flag then picks the floating message over the plain one.
    if (type != TYPE_GROUND || !ServerControl_CheckFloating(flow, target, FALSE)) return e;
    floating = TRUE;
  } else if (type == TYPE_GROUND && !ServerControl_CheckFloating(flow, target, TRUE)) {
    // Immune by type but grounded (gravity, for one): a plain hit.
    return 3;
  }
  if (showMessage) {
    if (floating) ServerControl_FloatingImmune(flow, target);
    else ServerDisplay_DoesntAffect(flow, target);
  }
  return 0;
}

// counts has six slots: 0 to 2 for attacks by client 0 and 3 to 5 for attacks against it, each
// group in the order no effect, strong, weak. If client 1 hits client 0 with effectiveness 2, kind
// is 2 and the slot is 3 + 2 = 5. Normal hits and hits between allies are not counted.
void BtlServerFlow_CountEffectiveness(u16 *counts, BtlServerFlow *flow, BattleVren *attacker, BattleVren *defender,
                                      u32 effectiveness) {
  const u8 a = IdOf(attacker), d = IdOf(defender);
  const BOOL allies = IsAllyVrenID(a, d);
  // This record follows the player's own client, whichever number it has, unlike the slots below,
  // which are tied to client 0.
  if (IsPlayers(flow, attacker) && !allies && effectiveness > 3) IncRecord(flow->mainModule, 47);
  if (allies) return;
  u32 slot = 6;
  const u32 attackerClient = GetClientIDFromVrenID(a), defenderClient = GetClientIDFromVrenID(d);
  const u32 kind = effectiveness == 0 ? 0 : effectiveness >= 4 ? 1 : effectiveness <= 2 ? 2 : 3;
  if (kind == 3) return;
  if (attackerClient == 0) slot = kind;
  else if (defenderClient == 0) slot = 3 + kind;
  // Slot 6 means client 0 took no part; each counter stops at 9999.
  if (slot < 6 && counts[slot] < 9999) counts[slot]++;
}

void ServerControl_RemoveTypeImmuneTargets(BtlServerFlow *flow, const MoveParam *param, BattleVren *user,
                                           BtlVrenSet *targets) {
  EffectivenessTable_Init(flow->effectivenessTable);
  const SetSnapshot s = Snapshot(targets);
  for (u32 i = 0; i < s.count; i++) {
    const u32 e = ServerControl_CheckMoveEffectiveness(flow, user, s.vrens[i], param, TRUE);
    // Stored for each target, removed or not, since the no-effect events and
    // ServerControl_DamageMove work from this table later.
    EffectivenessTable_Set(flow->effectivenessTable, IdOf(s.vrens[i]), e);
    if (e != 0) continue;
    BtlVrenSet_Remove(targets, s.vrens[i]);
    // Only the zeros are counted here, for targets that drop out before any damage step.
    BtlServerFlow_CountEffectiveness(flow->effectivenessCounts, flow, user, s.vrens[i], 0);
    if (IsPlayers(flow, user)) IncRecord(flow->mainModule, 75);
  }
}

// Handlers find the message record inside the flow; a pointer does not fit
// in an event variable, so the variable holds its offset.
static s32 HandlerStringRef() { return (s32)offsetof(BtlServerFlow, handlerString); }

// One routine serves the three no-effect stages, and the event number tells them apart. A handler
// answers through variable 64, may fill handlerString with its own message, and may set variable
// 81 to keep the standard one away.
BOOL ServerControl_CheckNoEffect(BtlServerFlow *flow, const MoveParam *param, BattleVren *user, BattleVren *target,
                                 const u32 *table, u32 event, BtlVrenSet *targets) {
  const u32 saved = PushState(&flow->handlerState);
  // Cleared before the event, or a message left from an earlier target would be shown for this
  // one.
  BattleHandler_StrClear(&flow->handlerString);
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(3, IdOf(user));
  BattleEventVar_SetConstValue(4, IdOf(target));
  BattleEventVar_SetConstValue(18, param->move);
  BattleEventVar_SetConstValue(22, param->type);
  BattleEventVar_SetConstValue(78, (s32)(param->flags & 1));
  BattleEventVar_SetConstValue(63, HandlerStringRef());
  BattleEventVar_SetConstValue(56, (s32)EffectivenessTable_Get(table, IdOf(target)));
  BattleEventVar_SetRewriteOnceValue(64, 0);
  BattleEventVar_SetRewriteOnceValue(81, 0);
  BattleEvent_CallHandlers(flow, event);
  const BOOL noEffect = BattleEventVar_GetValue(64) != 0;
  const BOOL quiet = BattleEventVar_GetValue(81) != 0;
  BattleEventVar_Pop();
  if (noEffect) {
    // The caller walks a snapshot, so removing from the live set here does not disturb its loop.
    BtlVrenSet_Remove(targets, target);
    // The handler's message comes first. The standard one appears only if the handlers neither
    // used the handler state nor asked for quiet, so this must run before PopState brings the old
    // state back.
    if (BattleHandler_StrIsEnabled(&flow->handlerString)) {
      BattleHandler_SetString(flow, &flow->handlerString);
      BattleHandler_StrClear(&flow->handlerString);
    } else if (!IsUsed(&flow->handlerState) && !quiet) {
      VrenMsg(flow, 210, target);
    }
  }
  PopState(&flow->handlerState, saved);
  return noEffect;
}

// TRUE lets the move through protection. The question names only the user, and it is put again for
// each protected target.
static BOOL ProtectBreaks(BtlServerFlow *flow, BattleVren *user) {
  BattleEventVar_Push();
  BattleEventVar_SetValue(3, IdOf(user));
  BattleEventVar_SetValue(81, 0);
  BattleEvent_CallHandlers(flow, 46);
  const BOOL breaks = BattleEventVar_GetValue(81) != 0;
  BattleEventVar_Pop();
  return breaks;
}

// Runs event 43, event 44, protection and event 45 in that order. A new snapshot is taken before
// each stage, so a target removed by one is not asked again or given a second message by the next.
// A guaranteed hit passes over event 43 but not the later stages.
void ServerControl_RemoveNoEffectTargets(BtlServerFlow *flow, const MoveParam *param, BattleVren *user,
                                         BtlVrenSet *targets) {
  const u32 *table = flow->effectivenessTable;
  SetSnapshot s = Snapshot(targets);
  for (u32 i = 0; i < s.count; i++)
    if (!IsGuaranteedHit(flow, user, s.vrens[i]))
      ServerControl_CheckNoEffect(flow, param, user, s.vrens[i], table, 43, targets);
  s = Snapshot(targets);
  for (u32 i = 0; i < s.count; i++) ServerControl_CheckNoEffect(flow, param, user, s.vrens[i], table, 44, targets);
  if (getMoveFlag(param->move, MOVEFLAG_PROTECTABLE)) {
    s = Snapshot(targets);
    for (u32 i = 0; i < s.count; i++) {
      // Turn flag 7 is tested first, so the breaking event is sent only when there is protection
      // to break.
      if (!GetTurnFlag(s.vrens[i], 7) || ProtectBreaks(flow, user)) continue;
      BtlVrenSet_Remove(targets, s.vrens[i]);
      VrenMsg(flow, 523, s.vrens[i]);
    }
  }
  s = Snapshot(targets);
  for (u32 i = 0; i < s.count; i++) ServerControl_CheckNoEffect(flow, param, user, s.vrens[i], table, 45, targets);
}

// TRUE keeps the target without any roll; ServerEvent_CheckHit is then not called for it.
BOOL ServerEvent_SkipAccuracyCheck(BtlServerFlow *flow, BattleVren *attacker, BattleVren *target, u16 move) {
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(3, IdOf(attacker));
  BattleEventVar_SetConstValue(4, IdOf(target));
  BattleEventVar_SetConstValue(18, move);
  BattleEventVar_SetRewriteOnceValue(81, 0);
  BattleEvent_CallHandlers(flow, 28);
  const BOOL skip = BattleEventVar_GetValue(81) != 0;
  BattleEventVar_Pop();
  return skip;
}

void ServerControl_RemoveMissedTargets(BtlServerFlow *flow, const MoveParam *param, BattleVren *user,
                                       BtlVrenSet *targets) {
  // A move aimed solely at its own user cannot miss.
  if (targets->numTargets == 1 && BtlVrenSet_GetCount(targets) == 1 && BtlVrenSet_Get(targets, 0) == user) return;
  const SetSnapshot s = Snapshot(targets);
  for (u32 i = 0; i < s.count; i++) {
    if (ServerEvent_SkipAccuracyCheck(flow, user, s.vrens[i], param->move)) continue;
    if (ServerEvent_CheckHit(flow, user, s.vrens[i], param)) continue;
    BtlVrenSet_Remove(targets, s.vrens[i]);
    ServerDisplay_MoveAvoided(flow, s.vrens[i], param->move);
  }
}

// Silent on purpose of its caller: if this empties the set, ServerControl_ExecuteMove shows the
// failure. Damaging and one-hit moves pass ignore as TRUE and keep such targets, and the user's
// own substitute never stops its move.
void ServerControl_RemoveSubstituteTargets(BtlServerFlow *flow, const MoveParam *param, BattleVren *user,
                                           BtlVrenSet *targets, BOOL ignore) {
  (void)flow;
  if (ignore || getMoveFlag(param->move, MOVEFLAG_PASSES_SUB)) return;
  const SetSnapshot s = Snapshot(targets);
  for (u32 i = 0; i < s.count; i++)
    if (s.vrens[i] != user && IsSubstituteActive(s.vrens[i])) BtlVrenSet_Remove(targets, s.vrens[i]);
}

// ---------------------------------------------------------------- accuracy

BOOL ServerEvent_CheckAlwaysHit(BtlServerFlow *flow, BattleVren *attacker, const MoveParam *param) {
  // The move's own data settles it first; event 50 is sent only when that says no.
  if (QVL_MoveIsAlwaysHit(param->move)) return TRUE;
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(3, IdOf(attacker));
  BattleEventVar_SetRewriteOnceValue(81, 0);
  BattleEvent_CallHandlers(flow, 50);
  const BOOL hit = BattleEventVar_GetValue(81) != 0;
  BattleEventVar_Pop();
  return hit;
}

u32 ServerEvent_GetMoveAccuracy(BtlServerFlow *flow, BattleVren *attacker, BattleVren *target, const MoveParam *param) {
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(3, IdOf(attacker));
  BattleEventVar_SetConstValue(4, IdOf(target));
  BattleEventVar_SetConstValue(18, param->move);
  BattleEventVar_SetConstValue(26, (s32)param->category);
  BattleEventVar_SetRewriteOnceValue(43, (s32)QVL_MoveGetParam(param->move, 4));
  // The multiplier counts 4096 as 1, so the two limits are about 0.1 and exactly 32. With no
  // handler acting, the move's listed accuracy comes out unchanged.
  BattleEventVar_SetMulValue(53, 4096, 410, 131072);
  BattleEvent_CallHandlers(flow, 52);
  const u32 accuracy = fixed_round((u32)BattleEventVar_GetValue(43), (u32)BattleEventVar_GetValue(53));
  BattleEventVar_Pop();
  return accuracy;
}

// Three shortcuts hit without a roll. Otherwise the move's accuracy is adjusted by the stage
// difference, then by the multiplier from event 51, and compared with a roll out of 100.
BOOL ServerEvent_CheckHit(BtlServerFlow *flow, BattleVren *attacker, BattleVren *target, const MoveParam *param) {
  if (IsGuaranteedHit(flow, attacker, target) || ServerEvent_CheckAlwaysHit(flow, attacker, param) ||
      CheckCondition(target, COND_IDENTIFIED))
    return TRUE;
  const u32 accuracy = ServerEvent_GetMoveAccuracy(flow, attacker, target, param);

  BattleEventVar_Push();
  BattleEventVar_SetConstValue(3, IdOf(attacker));
  BattleEventVar_SetConstValue(4, IdOf(target));
  BattleEventVar_SetRewriteOnceValue(75, 0);
  // Handlers of event 51 may change both stages, so they are read back afterwards and not taken
  // from the creatures again.
  BattleEventVar_SetValue(39, GetBattleVrenStat(attacker, STAT_ACCURACY));
  BattleEventVar_SetValue(40, GetBattleVrenStat(target, STAT_EVASION));
  BattleEventVar_SetMulValue(53, 4096, 41, 131072);
  BattleEvent_CallHandlers(flow, 51);
  const s32 accStage = BattleEventVar_GetValue(39);
  s32 evaStage = BattleEventVar_GetValue(40);
  // Stage 6 is neutral. The condition only cancels raised evasion, so a lowered stage of 4 still
  // helps the attacker, while variable 75 cancels a change in either direction.
  if ((CheckCondition(target, COND_EVASION_IGNORED) && evaStage > 6) || BattleEventVar_GetValue(75)) evaStage = 6;
  // 4915 / 4096 is about 1.2. It has to be applied before the ratio is read on the next line.
  if (GetTurnFlag(attacker, 14)) BattleEventVar_MulValue(53, 4915);
  const u32 ratio = (u32)BattleEventVar_GetValue(53);
  BattleEventVar_Pop();

  // Adding 6 brings the difference back to the 0 to 12 scale: accuracy 6 against evasion 8 gives
  // 4, and 12 against 0 gives 18, held to 12.
  s32 stage = accStage - evaStage + 6;
  if (stage < 0) stage = 0;
  if (stage > 12) stage = 12;
  u32 p = (u8)BtlCalc_ApplyAccuracyStage((u8)accuracy, (u32)stage);
  p = fixed_round(p, ratio);
  if (p > 100) p = 100;
  // With p at 70, rolls 0 to 69 hit; at 100 every roll does.
  return BattleRandom(100) < p;
}

// ---------------------------------------------------------------- execution

static BOOL TypeImmunityAsked(BtlServerFlow *flow, BattleVren *user, u16 move) {
  // Lets handlers ask for the type immunity test on moves that would otherwise skip it; damaging
  // and one-hit moves take it without this event.
  BattleEventVar_Push();
  BattleEventVar_SetValue(3, IdOf(user));
  BattleEventVar_SetValue(18, move);
  BattleEventVar_SetRewriteOnceValue(81, 0);
  BattleEvent_CallHandlers(flow, 61);
  const BOOL asked = BattleEventVar_GetValue(81) != 0;
  BattleEventVar_Pop();
  return asked;
}

// The category routine has to set EFF_FLAG_DONE in the effect state for the move to count as
// having worked, since nothing is returned from here.
static void RunCategory(BtlServerFlow *flow, u32 quality, u16 move, BattleVren *user, BtlVrenSet *targets) {
  MoveParam *param = flow->paramActual;
  switch (quality) {
  case 0: case 4: case 6: case 7: case 8:
    ServerControl_DamageMove(flow, param, user, targets, flow->effectivenessTable, FALSE);
    break;
  case 1: ServerControl_SimpleCondition(flow, move, user, targets); break;
  case 2: ServerControl_SimpleEffect(flow, param, user, targets); break;
  case 3: ServerControl_SimpleRecover(flow, move, user, targets); break;
  case 5: ServerControl_StatChangeAndCondition(flow, param, user, targets); break;
  case 9: ServerControl_OHKO(flow, param, user, targets); break;
  case 10: ServerControl_FieldEffect(flow, param, user); break;
  case 11: case 13: ServerControl_UncategorizedMove(flow, param, user, targets); break;
  case 12: ServerControl_ForceSwitch(flow, move, user, targets); break;
  // An unlisted quality does nothing, so the move ends as having no effect unless the start event
  // already marked it done.
  default: break;
  }
}

// Prunes targets in a fixed order, runs the category, then places the animation and sends the
// closing events. TRUE also covers a charge that has just begun and a start event that answers 2.
// Each pruning step works on what the one before left, so moving a step changes which message a
// target gets.
BOOL ServerControl_ExecuteMove(BtlServerFlow *flow, BattleVren *user, u16 move, BtlVrenSet *targets) {
  const u32 quality = QVL_MoveGetQuality(move);
  const BOOL damaging = IsDamagingQuality(quality);
  BattleMoveEffectState *state = flow->moveEffectState;
  const MoveParam *param = flow->paramActual;
  // Comes before any check, so a move that fails later is recorded as well.
  ServerControl_RecordMoveUse(flow, user, move);

  if (getMoveFlag(move, MOVEFLAG_TWO_TURN)) {
    const u32 charge = ServerControl_CheckChargeTurn(flow, user, targets, move);
    if (charge == 1 || charge == 3) return FALSE;
    if (charge == 2) return TRUE;
  }

  BtlVrenSet_Clear(flow->targetSets[4]);
  // Reserved before anything else is queued; the slot is filled only once it is known that there
  // is something to show.
  const u32 reserved = SCQUE_RESERVE_Pos(flow->cmdQueue, CMD_ANIMATION);
  BattleMoveEffectState_SetTargets(state, flow, user, targets);

  u16 anim = 0;
  const u32 start = ServerEvent_MoveExecuteStart(flow, user, move, targets, &anim);
  if (anim) state->animMove = (s16)anim;
  // Done is marked before pruning, so even if all targets drop out the animation is still placed
  // in the failure branch below.
  if (start) state->flags |= EFF_FLAG_DONE;
  // Leaves without pruning, closing events or the faint check.
  if (start == 2) {
    ServerControl_PutMoveAnimation(flow, move, state, reserved);
    return TRUE;
  }

  // Fainted targets go first so that they do not draw an avoided message from the range check.
  BtlVrenSet_RemoveFainted(targets);
  ServerControl_RemoveOutOfRangeTargets(flow, user, targets, move);
  ServerControl_RemoveSelfTarget(flow, param, user, targets, damaging);

  BOOL failed = FALSE;
  if (BtlVrenSet_IsEmptyAfterTargeting(targets)) {
    if (!(flow->flowFlags & FLOWF_FAIL_SHOWN)) ServerDisplay_MoveFailed(flow, user, move);
    failed = TRUE;
  } else {
    // One-hit moves skip both this and the accuracy step, but still face type immunity and the
    // no-effect stages.
    if (quality != QUALITY_OHKO) ServerControl_RemoveHiddenTargets(flow, user, targets, move);
    // Needed here as well, because the type immunity step may be skipped while the no-effect
    // events read the table regardless.
    EffectivenessTable_Init(flow->effectivenessTable);
    if (damaging || quality == QUALITY_OHKO || TypeImmunityAsked(flow, user, move))
      ServerControl_RemoveTypeImmuneTargets(flow, param, user, targets);
    ServerControl_RemoveNoEffectTargets(flow, param, user, targets);
    if (quality != QUALITY_OHKO) ServerControl_RemoveMissedTargets(flow, param, user, targets);
    if (BtlVrenSet_IsEmptyAfterTargeting(targets)) {
      // No general failure message here; the pruning steps have dealt with their own messages for
      // the targets they removed.
      ServerControl_MoveExecuteNoEffect(flow, user, move);
      failed = TRUE;
    } else {
      // Zero here belongs to a move that passed the empty test without targets. It must not be
      // reported as failed when the substitute step also leaves zero.
      const u32 before = BtlVrenSet_GetCount(targets);
      ServerControl_RemoveSubstituteTargets(flow, param, user, targets, damaging || quality == QUALITY_OHKO);
      if (before != 0 && BtlVrenSet_GetCount(targets) == 0) {
        ServerDisplay_MoveFailed(flow, user, move);
        ServerControl_MoveExecuteNoEffect(flow, user, move);
        failed = TRUE;
      }
    }
  }

  if (!failed) {
    RunCategory(flow, quality, move, user, targets);
    if (state->flags & EFF_FLAG_DONE) {
      // The flag keeps the reserved slot from being written twice.
      if (!(state->flags & EFF_FLAG_ANIMATED)) ServerControl_PutMoveAnimation(flow, move, state, reserved);
      BtlMoveRec_MarkLastSucceeded(&flow->moveRec);
      // A user that fainted from its own move is not given the recharge turn.
      if (!IsFainted(user) && getMoveFlag(move, MOVEFLAG_RECHARGE)) scPut_SetContFlag(flow, user, CONT_RECHARGE);
      ServerControl_MoveExecuteEffective(flow, user, move);
    } else {
      ServerControl_MoveExecuteNoEffect(flow, user, move);
      failed = TRUE;
    }
  } else if ((state->flags & EFF_FLAG_DONE) && !(state->flags & EFF_FLAG_ANIMATED)) {
    ServerControl_PutMoveAnimation(flow, move, state, reserved);
  }

  ServerControl_MoveExecuteEnd(flow, user, move);
  // Checked after the end event, so HP lost through its handlers is noticed too.
  ServerControl_CheckFainted(flow, user);
  return !failed;
}

} // namespace QZ_NS
