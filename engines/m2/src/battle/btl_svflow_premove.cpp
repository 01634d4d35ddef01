// The questions asked before a creature's move runs (waking up, sleeping
// use, thawing, confusion with its self-hit, attraction), the charge turns
// of two-turn moves, lifting a creature into the sky and bringing a hidden
// one back, and the power points a move takes.
#include "m2/btl_svflow.h"

#include "m2/btl_main.h"
#include "m2/btl_services.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

namespace {

// The VAR_ ids name slots of the current event frame, the EV_ ids choose which handlers run, and
// the CMD_ ids head the entries put in the command queue. VAR_FLAG and VAR_EXTRA mean different
// things from one event to the next, so read them only together with the event they were filled
// for.
enum : u32 {
  STATUS_SLEEP = 2,
  STATUS_FREEZE = 3,
  COND_CONFUSION = 6,
  COND_ATTRACT = 7,
  COND_CHARGING = 26,
  COND_SKY = 33,
  OBEY_SELF_HIT = 3,
  MOVE_FLAG_SELF_THAW = 10,
  THAW_CHANCE = 20,
  SEMI_INVULN_NONE = 16,
  TURN_FLAG_SKY_BLOCK = 7,
  CONT_FLAG_SKY = 3,
  COUNTER_SKY = 4,
  CONFUSION_POWER = 40,

  EV_SLEEP_USE = 29,
  EV_EXECUTE_FAIL = 33,
  EV_PP = 78,
  EV_CHARGE_FAIL = 147,
  EV_CHARGE_SKIP = 148,
  EV_CHARGE_START = 149,
  EV_CHARGE_START_FIXED = 150,
  EV_CHARGE_SKIP_FIXED = 151,
  EV_CHARGE_RELEASE = 152,

  VAR_ID = 2,
  VAR_ATTACKER = 3,
  VAR_TARGET = 4,
  VAR_COUNT = 5,
  VAR_TARGETS = 6,
  VAR_MOVE = 18,
  VAR_SLOT = 23,
  VAR_AMOUNT = 32,
  VAR_CAUSE = 34,
  VAR_FLAG = 65,
  VAR_FAIL_SHOWN = 79,
  VAR_EXTRA = 81,

  CMD_PP = 4,
  CMD_PP_USED = 6,
  CMD_CURE_STATUS = 16,
  CMD_CONFUSION_HIT = 54,
  CMD_STATUS = 53,
  CMD_MOVE_ANIMATION = 48,
  CMD_HIDE = 49,
};

// Variables 5 and 6 onwards: the count and the ids of a target set.
void SetTargets(BtlVrenSet *targets) {
  // A null set counts as empty. Three targets fill slots 6, 7 and 8, and slots past the count are
  // not written. Only 12 ids fit before the run would reach VAR_MOVE at 18.
  const u32 n = targets ? BtlVrenSet_GetCount(targets) : 0;
  BattleEventVar_SetConstValue(VAR_COUNT, (s32)n);
  for (u32 i = 0; i < n; i++) BattleEventVar_SetConstValue(VAR_TARGETS + i, GetVrenID(BtlVrenSet_Get(targets, i)));
}

u32 PosOf(BtlServerFlow *flow, const BattleVren *v) { return GetBattlePos(&flow->posTable, GetVrenID(v)); }

} // namespace

// ---------------------------------------------------------------- pre-move checks

void ServerControl_CheckWakeUp(BtlServerFlow *flow, BattleVren *creature) {
  // The sleep counter is ticked only while the creature sleeps, so each call here uses up one step
  // of it.
  if (GetBattleVrenStatus(creature) != STATUS_SLEEP) return;
  if (BattleVren_TickSleep(creature)) ServerControl_CureStatus(flow, creature, STATUS_SLEEP, TRUE);
}

// Without a handler's consent the answer is FALSE, because the flag starts at 0. Status and move
// are both handed over, so a handler can tie its consent to either.
BOOL ServerEvent_CanUseMoveAsleep(BtlServerFlow *flow, BattleVren *creature, u16 move, u32 status) {
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_ID, GetVrenID(creature));
  BattleEventVar_SetConstValue(VAR_CAUSE, (s32)status);
  BattleEventVar_SetConstValue(VAR_MOVE, move);
  BattleEventVar_SetRewriteOnceValue(VAR_FLAG, 0);
  BattleEvent_CallHandlers(flow, EV_SLEEP_USE);
  // The answer has to be read before the pop, which gives up the frame holding it.
  const BOOL allowed = BattleEventVar_GetValue(VAR_FLAG) != 0;
  BattleEventVar_Pop();
  return allowed;
}

// TRUE means the creature is frozen but its move carries the self-thaw flag; the freeze is left in
// place for the caller to deal with. FALSE covers three cases: never frozen, cured by the roll
// just now, and still frozen. A caller must therefore read the status again to tell them apart.
BOOL ServerControl_CheckThaw(BtlServerFlow *flow, BattleVren *creature, u16 move) {
  if (GetBattleVrenStatus(creature) != STATUS_FREEZE) return FALSE;
  if (getMoveFlag(move, MOVE_FLAG_SELF_THAW)) return TRUE;
  // Rolls below 20 cure the freeze, and the cure shows its own message.
  if (BattleRandom(100) < THAW_CHANCE) ServerControl_CureStatus(flow, creature, STATUS_FREEZE, TRUE);
  return FALSE;
}

// The caller picks the event, so one routine serves several questions asked of a move. A result of
// 0 means no handler objected; any other value is the cause, in the same slot that
// ServerEvent_MoveExecuteFail fills when it reports a failure.
u32 ServerEvent_CheckMoveFail(BtlServerFlow *flow, BattleVren *creature, u16 move, u32 event) {
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_MOVE, move);
  BattleEventVar_SetConstValue(VAR_ID, GetVrenID(creature));
  BattleEventVar_SetRewriteOnceValue(VAR_CAUSE, 0);
  BattleEvent_CallHandlers(flow, event);
  const u32 cause = (u32)BattleEventVar_GetValue(VAR_CAUSE);
  BattleEventVar_Pop();
  return cause;
}

// TRUE means the creature hits itself instead of moving. The damage is not dealt here but by
// ServerControl_ConfusionDamage. A self-hit decided by the obedience result returns first, so it
// neither needs confusion nor ticks its counter.
BOOL ServerControl_CheckConfusion(BtlServerFlow *flow, BattleVren *creature) {
  if (flow->obeyResult == OBEY_SELF_HIT) {
    const u32 id = GetVrenID(creature);
    ServerDisplay_StandardMessage(flow, 188, 1, &id);
    return TRUE;
  }
  if (!CheckCondition(creature, COND_CONFUSION)) return FALSE;
  // The tick comes before the roll. When it reports the end, the condition is cured and the move
  // goes ahead without a roll; otherwise the confusion message is shown whichever way the roll
  // falls.
  if (!BattleVren_TickConfusion(creature)) {
    ServerDisplay_Confused(flow, creature);
    return BattleRandom(100) < 50;
  }
  ServerControl_CureCondition(flow, creature, COND_CONFUSION, nullptr);
  ServerDisplay_SkyDropTargetAppear(flow, creature, 351);
  return FALSE;
}

// The message is shown each time an attracted creature tries to move, and only then does a roll
// below 50 stop it. Nothing is ticked or cured here.
BOOL ServerControl_CheckAttract(BtlServerFlow *flow, BattleVren *creature) {
  if (!CheckCondition(creature, COND_ATTRACT)) return FALSE;
  ServerDisplay_InLove(flow, creature);
  return BattleRandom(100) < 50;
}

// The creature is both attacker and defender: its own attack is set against its own defense, with
// a fixed power and no move involved. The return value is the damage after any endure effect has
// adjusted it.
u32 ServerControl_ConfusionDamage(BtlServerFlow *flow, BattleVren *creature) {
  const u32 base = CalcBaseDamage(CONFUSION_POWER, (u32)GetBattleVrenStat(creature, BVS_ATTACK),
                                  (u32)GetBattleVrenStat(creature, BVS_LEVEL),
                                  (u32)GetBattleVrenStat(creature, BVS_DEFENSE));
  // The roll takes some percent off the base. With a base of 20 and a roll of 15 this gives 20 *
  // 85 / 100 = 17.
  u16 damage = (u16)(base * (100 - BattleRandom(16)) / 100);
  // Integer division can reach 0: a base of 1 with a roll of 1 gives 99 / 100. A self-hit costs at
  // least one point before the endure check.
  if (damage == 0) damage = 1;
  // The check receives the damage by address and may change it, so it has to run before the HP
  // loss is applied. Its result is kept until the loss and the message are out, and only then is
  // the endure effect carried out.
  const u32 endure = ServerEvent_CheckEndure(flow, creature, creature, FALSE, &damage);
  const u32 id = GetVrenID(creature);
  BtlServerCmdQueue_Put(flow->cmdQueue, CMD_CONFUSION_HIT, id);
  ServerDisplay_SimpleHP(flow, creature, -(s32)damage, TRUE);
  ServerDisplay_StandardMessage(flow, 80, 1, &id);
  if (endure != 0) ServerControl_Endure(flow, creature, endure);
  return damage;
}

// A notice only: handlers learn the cause, but no answer is read back.
void ServerEvent_MoveExecuteFail(BtlServerFlow *flow, BattleVren *creature, u16 move, u32 cause) {
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_ID, GetVrenID(creature));
  BattleEventVar_SetConstValue(VAR_MOVE, move);
  BattleEventVar_SetConstValue(VAR_CAUSE, (s32)cause);
  BattleEvent_CallHandlers(flow, EV_EXECUTE_FAIL);
  BattleEventVar_Pop();
}

// The status argument only selects the message. The cure acts on whatever the creature has, and
// nothing here checks that the two agree, so the caller must pass the status it has just read.
void ServerControl_CureStatus(BtlServerFlow *flow, BattleVren *creature, u32 status, BOOL message) {
  const u32 id = GetVrenID(creature);
  CureCondition(creature);
  BtlServerCmdQueue_Put(flow->cmdQueue, CMD_CURE_STATUS, id);
  BtlServerCmdQueue_Put(flow->cmdQueue, CMD_STATUS, id, 0u);
  if (!message) return;
  ServerDisplay_SkyDropTargetAppear(flow, creature,
                                    status == STATUS_SLEEP ? 312 : status == STATUS_FREEZE ? 294 : 342);
}

void ServerDisplay_Confused(BtlServerFlow *flow, BattleVren *creature) {
  ServerDisplay_AddEffectAtPosition(flow, creature, 603);
  ServerDisplay_SkyDropTargetAppear(flow, creature, 348);
}

void ServerDisplay_InLove(BtlServerFlow *flow, BattleVren *creature) {
  ServerDisplay_AddEffectAtPosition(flow, creature, 604);
  BtlServerCmdQueue_PutMsg(flow->cmdQueue, 91, 333, (u32)GetVrenID(creature),
                           (u32)GetDisabledMove(creature, COND_ATTRACT), BTL_MSG_END);
}

// ---------------------------------------------------------------- charge turns

BOOL ServerEvent_CheckChargeFail(BtlServerFlow *flow, BattleVren *attacker, BtlVrenSet *targets) {
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_ATTACKER, GetVrenID(attacker));
  // Handlers see only the first target. With no set, or nothing in it, they get BTL_VREN_NONE and
  // must allow for that.
  BattleVren *first = targets ? BtlVrenSet_Get(targets, 0) : nullptr;
  BattleEventVar_SetConstValue(VAR_TARGET, first ? GetVrenID(first) : (s32)BTL_VREN_NONE);
  BattleEventVar_SetRewriteOnceValue(VAR_FLAG, 0);
  BattleEvent_CallHandlers(flow, EV_CHARGE_FAIL);
  const BOOL failed = BattleEventVar_GetValue(VAR_FLAG) != 0;
  BattleEventVar_Pop();
  return failed;
}

// The answer travels in VAR_EXTRA rather than VAR_FLAG, so a handler for this event has to write
// that slot to skip the charge.
BOOL ServerEvent_CheckChargeSkip(BtlServerFlow *flow, BattleVren *attacker, u16 move) {
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_ATTACKER, GetVrenID(attacker));
  BattleEventVar_SetConstValue(VAR_MOVE, move);
  BattleEventVar_SetRewriteOnceValue(VAR_EXTRA, 0);
  BattleEvent_CallHandlers(flow, EV_CHARGE_SKIP);
  const BOOL skip = BattleEventVar_GetValue(VAR_EXTRA) != 0;
  BattleEventVar_Pop();
  return skip;
}

// Handlers first allow or refuse the charge, then a second event tells them it has begun, and only
// after that are creatures hidden. Each event runs between its own push and pop of the handler
// state. The result is FALSE when the charge was refused.
BOOL ServerControl_StartChargeTurn(BtlServerFlow *flow, BattleVren *attacker, u8 attackerPos,
                                   BtlVrenSet *targets, u16 move) {
  u32 hidden = BTL_VREN_NONE;
  BOOL failShown = FALSE;
  u32 saved = PushState(&flow->handlerState);
  const BOOL allowed = ServerEvent_ChargeStart(flow, attacker, targets, move, &hidden, &failShown);
  if (allowed) {
    BattleVren *first = targets ? BtlVrenSet_Get(targets, 0) : nullptr;
    // With no target creature, the animation aims at the position stored in the flow.
    const u32 targetPos = first ? PosOf(flow, first) : flow->firstTargetPos;
    BtlServerCmdQueue_Put(flow->cmdQueue, CMD_MOVE_ANIMATION, (u32)attackerPos, targetPos, (u32)move, 0u);
  }
  PopState(&flow->handlerState, saved);
  if (allowed) {
    saved = PushState(&flow->handlerState);
    ServerEvent_ChargeStartFixed(flow, attacker);
    PopState(&flow->handlerState, saved);
    // Read after both events, so a semi-invulnerable state set by either of them is seen here.
    if (BattleVren_GetSemiInvulnFlag(attacker) != SEMI_INVULN_NONE)
      BtlServerCmdQueue_Put(flow->cmdQueue, CMD_HIDE, (u32)GetVrenID(attacker), 1u);
    if (hidden != BTL_VREN_NONE) BtlServerCmdQueue_Put(flow->cmdQueue, CMD_HIDE, hidden, 1u);
  } else if (!failShown) {
    ServerDisplay_MoveFailed(flow, attacker, move);
  }
  return allowed;
}

void ServerEvent_ChargeSkipFixed(BtlServerFlow *flow, BattleVren *attacker) {
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_ATTACKER, GetVrenID(attacker));
  BattleEvent_CallHandlers(flow, EV_CHARGE_SKIP_FIXED);
  BattleEventVar_Pop();
}

// The flag means forbidden, so it is inverted on return: with no handler objecting, the release
// goes ahead.
BOOL ServerEvent_ChargeRelease(BtlServerFlow *flow, BattleVren *attacker, BtlVrenSet *targets) {
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_ATTACKER, GetVrenID(attacker));
  SetTargets(targets);
  BattleEventVar_SetRewriteOnceValue(VAR_FLAG, 0);
  BattleEvent_CallHandlers(flow, EV_CHARGE_RELEASE);
  const BOOL forbidden = BattleEventVar_GetValue(VAR_FLAG) != 0;
  BattleEventVar_Pop();
  return !forbidden;
}

BOOL ServerEvent_ChargeStart(BtlServerFlow *flow, BattleVren *attacker, BtlVrenSet *targets, u16 move,
                             u32 *hidden, BOOL *failShown) {
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_ATTACKER, GetVrenID(attacker));
  SetTargets(targets);
  // Slot 6 is read back below as the creature to hide, and SetTargets leaves it unwritten for an
  // empty set. Filling it with BTL_VREN_NONE keeps a stale id from being hidden.
  if (!targets || BtlVrenSet_GetCount(targets) == 0) BattleEventVar_SetConstValue(VAR_TARGETS, BTL_VREN_NONE);
  BattleEventVar_SetConstValue(VAR_MOVE, move);
  BattleEventVar_SetRewriteOnceValue(VAR_FLAG, 0);
  BattleEventVar_SetRewriteOnceValue(VAR_EXTRA, 0);
  BattleEventVar_SetRewriteOnceValue(VAR_FAIL_SHOWN, 0);
  BattleEvent_CallHandlers(flow, EV_CHARGE_START);
  const BOOL refused = BattleEventVar_GetValue(VAR_FLAG) != 0;
  *hidden = BattleEventVar_GetValue(VAR_EXTRA) ? (u32)BattleEventVar_GetValue(VAR_TARGETS) : (u32)BTL_VREN_NONE;
  *failShown = BattleEventVar_GetValue(VAR_FAIL_SHOWN) != 0;
  BattleEventVar_Pop();
  return !refused;
}

void ServerEvent_ChargeStartFixed(BtlServerFlow *flow, BattleVren *attacker) {
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_ATTACKER, GetVrenID(attacker));
  BattleEvent_CallHandlers(flow, EV_CHARGE_START_FIXED);
  BattleEventVar_Pop();
}

// ---------------------------------------------------------------- lifting and hiding

BOOL ServerControl_SkyDropCatch(BtlServerFlow *flow, BattleVren *attacker, BattleVren *target, BOOL *failShown) {
  *failShown = FALSE;
  // These refusals are silent: failShown stays FALSE, which leaves the failure message to the
  // caller. The blocked case below shows its own message and says so.
  if (IsFainted(target) || IsSubstituteActive(target) || BattleVren_GetSemiInvulnFlag(target) != SEMI_INVULN_NONE)
    return FALSE;
  if (GetTurnFlag(target, TURN_FLAG_SKY_BLOCK)) {
    ServerDisplay_SkyDropTargetAppear(flow, target, 523);
    *failShown = TRUE;
    return FALSE;
  }
  scPut_SetContFlag(flow, attacker, CONT_FLAG_SKY);
  scPut_SetContFlag(flow, target, CONT_FLAG_SKY);
  // The id is stored plus one, so holding creature 0 gives 1 and stays distinct from a counter of
  // 0.
  ServerControl_SetVrenCounter(flow, attacker, COUNTER_SKY, GetVrenID(target) + 1u);
  ServerControl_AddCondition(flow, target, attacker, COND_SKY, MakeConditionDependVosk(GetVrenID(attacker)), FALSE,
                             FALSE, nullptr);
  return TRUE;
}

// Does nothing and returns FALSE unless the given flag is set. Otherwise it undoes the hidden
// turn: flag and charging condition go, the creature is shown again, and its action is marked
// done.
BOOL ServerControl_HideTurnCancel(BtlServerFlow *flow, BattleVren *creature, u32 flag) {
  if (!GetAdditionalConditionFlag(creature, flag)) return FALSE;
  scPut_ResetContFlag(flow, creature, flag);
  if (CheckCondition(creature, COND_CHARGING)) ServerControl_CureCondition(flow, creature, COND_CHARGING, nullptr);
  BtlServerCmdQueue_Put(flow->cmdQueue, CMD_HIDE, (u32)GetVrenID(creature), 0u);
  ActionOrder_ForceDone(flow, GetVrenID(creature));
  return TRUE;
}

// ---------------------------------------------------------------- power points

u32 ServerEvent_CalcPPDecrement(BtlServerFlow *flow, BattleVren *creature, u32 slot, u16 move,
                                BtlVrenSet *targets) {
  BattleEventVar_Push();
  SetTargets(targets);
  BattleEventVar_SetConstValue(VAR_ATTACKER, GetVrenID(creature));
  BattleEventVar_SetConstValue(VAR_MOVE, move);
  BattleEventVar_SetConstValue(VAR_SLOT, (s32)slot);
  // The cost starts at 1 and handlers may raise or lower it. A negative result is returned as 0,
  // so an event can make a move free but cannot give points back.
  BattleEventVar_SetValue(VAR_AMOUNT, 1);
  BattleEvent_CallHandlers(flow, EV_PP);
  const s32 amount = BattleEventVar_GetValue(VAR_AMOUNT);
  BattleEventVar_Pop();
  return amount > 0 ? (u32)amount : 0;
}

BOOL ServerControl_DecrementPP(BtlServerFlow *flow, BattleVren *creature, u32 slot, u32 amount) {
  const u32 pp = GetMovePP(creature, slot);
  // The cost is capped at what is left: with 1 point remaining and a cost of 2, only 1 is taken.
  // At 0 the function returns FALSE, and the move is not marked as used either.
  if (amount > pp) amount = pp;
  if (amount == 0) return FALSE;
  const u32 id = GetVrenID(creature);
  Move_DecrementPP(creature, slot, amount);
  BtlServerCmdQueue_Put(flow->cmdQueue, CMD_PP, id, slot, amount);
  Move_SetUsed(creature, slot);
  BtlServerCmdQueue_Put(flow->cmdQueue, CMD_PP_USED, id, slot);
  return TRUE;
}

} // namespace QZ_NS
