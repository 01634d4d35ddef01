// The small steps every part of a move's effect shares: setting a condition
// and telling the clients, effect animations at a battler's position,
// counters and condition flags with their commands, and the faint check that
// runs after every move and failure.
#include "m1/btl_event.h"
#include "m1/btl_field.h"
#include "m1/personal.h"
#include "m1/btl_main.h"
#include "m1/btl_main_query.h"
#include "m1/btl_server_flow.h"
#include "m1/btl_vren.h"
#include "m1/vosk_con.h"

namespace QZ_NS {

namespace {

enum : u32 {
  SC_FAINT = 57,
  SC_ADD_CONDITION = 15,
  SC_CONT_FLAG_SET = 25,
  SC_CONT_FLAG_RESET = 26,
  SC_COUNTER = 37,
  SC_STATUS_ICON = 53,
  SC_EFFECT_AT_POS = 77,
  ICON_BADLY_POISONED = 6,
  STATUS_POISON = 5,
  MSG_FAINTED = 0,
  MSG_MUST_RECHARGE = 848,
  TYPE_FLAG_QUIET_FOE_FAINT = 512,
  STRONG_FOE_LEVELS = 30,
  RECORD_OWN_FAINTED = 76,
  RECORD_FOES_DEFEATED = 25,
  RECORD_FOES_DEFEATED_TOO = 82,
  MOVE_PARAM_CONDITION_CHANCE = 11,
  MOVE_SUBSTITUTE = 164,
  MOVE_SKILL_SWAP = 285,
  CONDITION_FREEZE = 3,
  CONDITION_GASTRO_ACID = 16,
  ABILITY_UNNERVE = 127,
  SPECIES_FROZEN_FORM = 492,
  SC_FORM = 79,
  SC_STD_MSG = 90,
  STD_MSG_FAILED = 71,
  MSG_FORM_BACK = 222,
  MSG_HP_FULL = 893,
  MSG_HEALED = 387,
  ITEM_REACTION_CONDITION = 3,
  // These two bits and SET_DAMAGED are defined again in btl_svflow_exec.cpp. Both files work on
  // the same frame, so the values must stay equal.
  EFFECT_DONE = 1 << 0,
  EFFECT_ANIMATED = 1 << 1,
  MOVE_WEATHER_TURNS = 5,
  SET_DAMAGED = 2,
};

// Effect animations of the conditions 1-7 when added.
u32 ConditionEffect(u32 condition) {
  // Zero means that the condition has no animation; ServerControl_AddCondition tests for it and
  // then queues no effect command.
  switch (condition) {
  case 1: return 602;
  case 2: return 598;
  case 3: return 601;
  case 4: return 600;
  case 5: return 599;
  case 6: return 603;
  case 7: return 604;
  default: return 0;
  }
}

// ServerControl_ExecuteMove reads this bit after the category routine. With it set, the animation
// is put and the move counts as effective; without it, the no-effect event fires.
void Done(BtlServerFlow *flow) { flow->frame->effect.flags |= EFFECT_DONE; }

void StdFailed(BtlServerFlow *flow) { BtlServerCmdQueue_PutMsg(flow->queue, SC_STD_MSG, STD_MSG_FAILED, BTL_MSG_END); }

BOOL NoneLeft(const BtlVrenSet *targets) { return BtlVrenSet_GetCount(targets) == 0; }

} // namespace

// A battler without a position gets no animation, because the command names a position and not a
// battler.
void ServerDisplay_AddEffectAtPosition(BtlServerFlow *flow, BattleVren *vren, u32 effect) {
  const u32 pos = GetBattlePos(&flow->posTable, GetVrenID(vren));
  if (pos != BTL_FLOW_NO_POS) BtlServerCmdQueue_Put(flow->queue, SC_EFFECT_AT_POS, pos, effect);
}

// The server's own state changes first and the same value then goes to the clients, so both sides
// agree. Conditions 1 to 5 also send a status icon, numbered like the condition except for bad
// poison: condition 5 with a badly poisoned value sends icon 6, while condition 3 sends 3. The
// charge turn calls this directly, which leaves out the message, events and item check of
// ServerControl_AddCondition.
void ServerDisplay_AddCondition(BtlServerFlow *flow, BattleVren *vren, u32 condition, Condition value) {
  SetMoveCondition(vren, condition, value);
  BtlServerCmdQueue_Put(flow->queue, SC_ADD_CONDITION, GetVrenID(vren), condition, value);
  if (condition < 1 || condition > 5) return;
  const u32 icon = condition == STATUS_POISON && Condition_IsBadlyPoisoned(value) ? (u32)ICON_BADLY_POISONED : condition;
  BtlServerCmdQueue_Put(flow->queue, SC_STATUS_ICON, GetVrenID(vren), icon);
}

// Setting the counter and queueing the command belong together; a counter changed without the
// command would leave the clients with the old value.
void ServerControl_SetVrenCounter(BtlServerFlow *flow, BattleVren *vren, u32 counter, u8 value) {
  COUNTER_Set(vren, counter, value);
  BtlServerCmdQueue_Put(flow->queue, SC_COUNTER, GetVrenID(vren), counter, value);
}

void scPut_SetContFlag(BtlServerFlow *flow, BattleVren *vren, u32 flag) {
  BattleVren_SetConditionFlag(vren, flag);
  BtlServerCmdQueue_Put(flow->queue, SC_CONT_FLAG_SET, GetVrenID(vren), flag);
}

void scPut_ResetContFlag(BtlServerFlow *flow, BattleVren *vren, u32 flag) {
  BattleVren_ClearConditionFlag(vren, flag);
  BtlServerCmdQueue_Put(flow->queue, SC_CONT_FLAG_RESET, GetVrenID(vren), flag);
}

// Despite its name this is a general helper: it queues whichever message it is given, with the
// battler's id as the one argument.
void ServerDisplay_SkyDropTargetAppear(BtlServerFlow *flow, BattleVren *vren, u32 message) {
  BtlServerCmdQueue_PutMsg(flow->queue, BTL_SC_SET_MSG, message, GetVrenID(vren), BTL_MSG_END);
}

void ServerDisplay_MustRecharge(BtlServerFlow *flow, BattleVren *vren) {
  ServerDisplay_SkyDropTargetAppear(flow, vren, MSG_MUST_RECHARGE);
}

void ServerControl_AddCondition(BtlServerFlow *flow, BattleVren *vren, BattleVren *source, u32 condition,
                                Condition value, BOOL stdMessage, BOOL skipItemCheck, BattleHandlerStr *message) {
  ServerDisplay_AddCondition(flow, vren, condition, value);
  if (const u32 effect = ConditionEffect(condition)) ServerDisplay_AddEffectAtPosition(flow, vren, effect);
  // The standard message takes precedence over the caller's own; with neither, the condition is
  // added without a message. The string buffer belongs to the flow and is shared with
  // ServerControl_CheckNoEffect, so it is cleared once it has been shown.
  if (stdMessage) {
    Condition_SetAddMessage(condition, value, vren, &flow->handlerStr);
    BattleHandler_SetString(flow, &flow->handlerStr);
    BattleHandler_StrClear(&flow->handlerStr);
  } else if (message) {
    BattleHandler_SetString(flow, message);
  }
  // Freezing turns form 1 of this species back into form 0. The ability's handlers are taken out
  // before the change and put in again after it, so that they are registered for the form the
  // battler now has.
  if (condition == CONDITION_FREEZE && GetBattleVrenSpecies(vren) == SPECIES_FROZEN_FORM &&
      GetBattleVrenStat(vren, BVP_FORM) == 1) {
    AbilityEvent_RemoveItem(vren);
    ChangeForm(vren, 0);
    BtlServerCmdQueue_Put(flow->queue, SC_FORM, GetVrenID(vren), 0);
    AbilityEvent_AddItem(vren);
    ServerDisplay_SkyDropTargetAppear(flow, vren, MSG_FORM_BACK);
  }
  // Exactly one of the three confirmation events fires. Condition 3 takes the first branch, 16 the
  // second, and 33, which Sky Drop adds, the last.
  if (condition >= 1 && condition <= 5) {
    ServerEvent_ConditionConfirmed(flow, vren, source, condition, value);
  } else if (condition == CONDITION_GASTRO_ACID) {
    ServerEvent_GastroAcidConfirmed(flow, vren, source);
    if (GetBattleVrenStat(vren, BVP_ABILITY) == (s32)ABILITY_UNNERVE) ServerControl_UnnerveAction(flow, vren);
  } else {
    ServerEvent_MoveStatusConfirmed(flow, vren, source, condition);
  }
  // The item reaction comes last, so it sees the battler after the message, a form change and the
  // confirmation event.
  if (!skipItemCheck) ServerControl_CheckItemReaction(flow, vren, ITEM_REACTION_CONDITION);
}

// The check comes before any change, so a refusal leaves the weather as it was and the caller can
// report the failure.
BOOL ServerControl_ChangeWeather(BtlServerFlow *flow, u32 weather, u32 turns) {
  if (!ServerControl_ChangeWeatherCheck(flow, weather, turns)) return FALSE;
  ServerControl_ChangeWeatherCore(flow, weather, turns);
  return TRUE;
}

// ---------------------------------------------------------------- the effect categories

void ServerControl_DamageMove(BtlServerFlow *flow, const BtlMoveParam *param, BattleVren *attacker,
                              BtlVrenSet *targets, u32 *table, BOOL delayed) {
  // Runs the damage part between a start and an end step, which are both reached even when the set
  // is empty; the total is then 0 and recoil is not calculated.
  BattleMoveEffectState *effect = &flow->frame->effect;
  BtlVrenSet *damaged = &flow->frame->sets[SET_DAMAGED];
  flow->damageMove = 0;
  ServerControl_DamageProcessStart(flow, attacker, param);
  BtlVrenSet_Clear(damaged);
  ServerEvent_CheckMultihitHits(flow, attacker, param->move, &flow->hitWork);
  ServerControl_CheckDamageToRecover(flow, attacker, param, targets);
  u32 total = 0, reserved = 0;
  BOOL allTargets = FALSE;
  if (BtlVrenSet_GetCount(targets)) {
    // The multi-hit routine serves moves aimed at a single battler. A multi-hit move whose set was
    // made for more goes through the all-targets routine, even if one target is left.
    if (BtlFlowHitWork_IsMultiHit(&flow->hitWork) && BtlVrenSet_GetCountMax(targets) == 1) {
      total = ServerControl_DamageMultiHit(flow, param, attacker, targets, table);
    } else {
      total = ServerControl_DamageAllTargets(flow, param, attacker, targets, table, &reserved, delayed);
      allTargets = TRUE;
    }
    ServerControl_CalcRecoil(flow, attacker, param->move, total);
  }
  ServerControl_DamageProcessEnd(flow, param, attacker, damaged, total, delayed);
  // Past this point an animation slot has come back from the all-targets routine. It is separate
  // from the one ServerControl_ExecuteMove reserved, and the animated bit keeps that outer slot
  // from being filled as well.
  if (!allTargets) return;
  if (!(effect->flags & EFFECT_DONE)) effect->flags |= EFFECT_DONE | EFFECT_ANIMATED;
  ServerControl_PutMoveAnimation(flow, param->move, effect, reserved);
}

void ServerControl_SimpleCondition(BtlServerFlow *flow, u16 move, BattleVren *attacker, BtlVrenSet *targets) {
  const u32 kind = QVL_MoveGetConditionParam(move);
  BOOL applied = FALSE;
  for (u32 i = 0; i < BtlVrenSet_GetCount(targets); i++) {
    Condition value = 0;
    // The condition is built anew for each target, unlike in ServerControl_StatChangeAndCondition,
    // where one value is shared by them all.
    const u32 condition = BtlCalc_MakeMoveCondition(kind, attacker, &value);
    if (ServerControl_MoveConditionCore(flow, attacker, BtlVrenSet_Get(targets, i), move, condition, value, TRUE)) {
      Done(flow);
      applied = TRUE;
    }
  }
  // An empty set reports failure in every case. If targets were there but none took the condition,
  // the message is left out when the flag shows that an out-of-range target already had its own.
  if (NoneLeft(targets) || (!applied && !(flow->flags & BTL_FLOW_FLAG_TARGET_DROPPED))) StdFailed(flow);
}

void ServerControl_SimpleEffect(BtlServerFlow *flow, const BtlMoveParam *param, BattleVren *attacker,
                                BtlVrenSet *targets) {
  // No failure message is added here. If no stat change works, the done bit is not set and the
  // move ends through the no-effect event.
  for (u32 i = 0; i < BtlVrenSet_GetCount(targets); i++)
    if (ServerControl_ApplyMoveStatChanges(flow, param, attacker, BtlVrenSet_Get(targets, i), TRUE)) Done(flow);
}

void ServerControl_StatChangeAndCondition(BtlServerFlow *flow, const BtlMoveParam *param, BattleVren *attacker,
                                          BtlVrenSet *targets) {
  Condition value = 0;
  const u32 condition = BtlCalc_MakeMoveCondition(QVL_MoveGetConditionParam(param->move), attacker, &value);
  for (u32 i = 0; i < BtlVrenSet_GetCount(targets); i++) {
    BattleVren *t = BtlVrenSet_Get(targets, i);
    // The two halves are independent: the condition is tried even if the stat change failed, and
    // either one is enough to mark the move as done.
    if (ServerControl_ApplyMoveStatChanges(flow, param, attacker, t, TRUE)) Done(flow);
    if (ServerControl_MoveConditionCore(flow, attacker, t, param->move, condition, value, TRUE)) Done(flow);
  }
}

void ServerControl_ForceSwitch(BtlServerFlow *flow, u16, BattleVren *attacker, BtlVrenSet *targets) {
  for (u32 i = 0; i < BtlVrenSet_GetCount(targets); i++) {
    // Reset for each target. A refusal reported as blocked adds no general failure message.
    BOOL blocked = FALSE;
    if (ServerControl_ForceSwitchCore(flow, attacker, BtlVrenSet_Get(targets, i), FALSE, &blocked)) Done(flow);
    else if (!blocked) StdFailed(flow);
  }
}

void ServerControl_SimpleRecover(BtlServerFlow *flow, u16 move, BattleVren *, BtlVrenSet *targets) {
  for (u32 i = 0; i < BtlVrenSet_GetCount(targets); i++) {
    BattleVren *t = BtlVrenSet_Get(targets, i);
    // A target that cannot recover is skipped without ending the loop, and the reason is shown
    // here just for full HP.
    if (ServerControl_RecoverHPCheckFail(flow, t)) {
      if (IsVrenFullHP(t)) ServerDisplay_SkyDropTargetAppear(flow, t, MSG_HP_FULL);
      continue;
    }
    if (ServerControl_RecoverHP(flow, t, ServerEvent_CalcMoveHealAmount(flow, move, t), TRUE)) {
      Done(flow);
      ServerDisplay_SkyDropTargetAppear(flow, t, MSG_HEALED);
    }
  }
}

void ServerControl_FieldEffect(BtlServerFlow *flow, const BtlMoveParam *param, BattleVren *attacker) {
  if (const u32 weather = GetMoveWeather(param->move)) {
    // The handlers' answer is added to the base: an answer of 3 gives 5 + 3 = 8 turns.
    const u32 turns = MOVE_WEATHER_TURNS + ServerEvent_IncreaseMoveWeatherTurns(flow, weather, attacker);
    if (ServerControl_ChangeWeather(flow, weather, turns)) {
      Done(flow);
      return;
    }
  } else {
    ServerEvent_FieldEffectMove(flow, attacker, param->move);
    // A result of 2 counts as success, as in ServerControl_UncategorizedMove; anything else falls
    // through to the failure message, as refused weather does.
    if (BattleHandler_Result(flow) == 2) {
      Done(flow);
      return;
    }
  }
  StdFailed(flow);
}

void ServerControl_UncategorizedMove(BtlServerFlow *flow, const BtlMoveParam *param, BattleVren *attacker,
                                     BtlVrenSet *targets) {
  if (BtlVrenSet_IsEmptyAfterTargeting(targets)) return;
  if (param->move == MOVE_SUBSTITUTE) {
    // Setting the animated bit together with the done bit stops ServerControl_ExecuteMove from
    // putting a move animation afterwards. If a handler had already set the done bit, the flags
    // stay as they are.
    if (ServerControl_Substitute(flow, attacker) && !(flow->frame->effect.flags & EFFECT_DONE))
      flow->frame->effect.flags |= EFFECT_DONE | EFFECT_ANIMATED;
    return;
  }
  if (param->move == MOVE_SKILL_SWAP) {
    ServerControl_SkillSwap(flow, attacker, targets);
    return;
  }
  BOOL failed = FALSE;
  ServerEvent_UncategorizedMove(flow, param, attacker, targets, &failed);
  if (BattleHandler_Result(flow) == 2) Done(flow);
  else if (failed && !(flow->flags & BTL_FLOW_FLAG_TARGET_DROPPED)) StdFailed(flow);
}

BOOL ServerControl_CheckFainted(BtlServerFlow *flow, BattleVren *vren) {
  const u8 id = GetVrenID(vren);
  // The range test must come before the array read. A battler is handled once per mark, so
  // repeated calls for the same faint return FALSE.
  if (id >= sizeof flow->faintHandled || flow->faintHandled[id] || !IsFainted(vren)) return FALSE;
  // Marked before the steps below, so that a nested check for the same battler during them does
  // nothing.
  flow->faintHandled[id] = 1;
  BtlFaintRec_Add(&flow->faintRec, id);
  const u32 client = GetClientIDFromVrenID(id);
  // With this battle type the faint message is dropped for battlers of clients other than 0; the
  // faint command is still sent.
  const BOOL quiet = BtlSetup_IsBattleType(flow->main, TYPE_FLAG_QUIET_FOE_FAINT) && client != 0;
  if (!quiet && id != flow->silentFaintVren) ServerDisplay_SkyDropTargetAppear(flow, vren, MSG_FAINTED);
  BtlServerCmdQueue_Put(flow->queue, SC_FAINT, id);
  ServerControl_ClearVrenDependentEffects(flow, vren, FALSE);
  Clear_ForFainted(vren);
  const u32 player = GetPlayerClientID(flow->main);
  if (client == player) {
    const u32 level = (u32)GetBattleVrenStat(vren, BVP_LEVEL);
    // The last argument tells whether the strongest foe is at least 30 levels higher: for a level
    // 20 battler, a foe at 50 gives TRUE and one at 49 FALSE.
    ChangeFriendshipWhenFainted(flow->main, id, GetEnemyMaxLevel(flow) >= level + STRONG_FOE_LEVELS);
  }
  // The battler leaves the position table after the message, command and clearing, so those steps
  // can still find its position.
  BtlPosVosk_RemoveVren(&flow->posTable, id);
  if (client == player) {
    IncRecord(flow->main, RECORD_OWN_FAINTED);
  } else if (AreClientsOnOppositeSides(client, player)) {
    IncRecord(flow->main, RECORD_FOES_DEFEATED);
    IncRecord(flow->main, RECORD_FOES_DEFEATED_TOO);
  }
  return TRUE;
}

} // namespace QZ_NS
