// Whether a battler may use its chosen move this turn: obedience, sleep,
// freeze, PP, flinching, the move's restrictions, confusion, paralysis and
// attraction, in a fixed order; and the report of a failure by its cause.
#include "m1/btl_calc.h"
#include "m1/btl_event.h"
#include "m1/btl_event_id.h"
#include "m1/btl_event_var.h"
#include "m1/btl_field.h"
#include "m1/btl_main.h"
#include "m1/btl_main_query.h"
#include "m1/btl_server_flow.h"
#include "m1/btl_vren.h"
#include "m1/personal.h"
#include "m1/vsk.h"

namespace QZ_NS {

namespace {

// A failed check is carried as a cause number, with 0 meaning that nothing has stopped the move so
// far. ServerControl_CheckMoveFail runs the checks in order and guards the later ones with that
// number, so the first cause found is the one reported. ServerControl_MoveFail then turns the
// cause into damage or a message with its effect, and normally ends by telling the handlers. The
// checks also read flow->obedience, so it must hold the verdict for this battler before they run.
// Several checks change state or draw random numbers as they go, which makes their order matter.
enum : u32 {
  STATUS_PARALYSIS = 1,
  STATUS_SLEEP = 2,
  STATUS_FREEZE = 3,
  CONDITION_SLEEP = 2,
  CONDITION_CONFUSION = 6,
  CONDITION_ATTRACT = 7,
  CONDITION_TAUNT = 11,
  CONDITION_DISABLE = 13,
  CONDITION_HEAL_BLOCK = 15,
  CONDITION_ENCORE = 23,
  CONDITION_LOCKED = 25,
  TURN_FLAG_FLINCHED = 4,
  TURN_FLAG_FLINCHED_OTHER = 6,
  MOVE_FLAG_GRAVITY_BLOCKED = 9,
  MOVE_FLAG_THAWS = 10,
  MOVE_FLAG_HEALING = 12,
  FIELD_GRAVITY = 2,
  FIELD_IMPRISON = 3,
  MOVE_STRUGGLE = 165,
  BADGES_ALL = 8,
  OBEY_ASLEEP = 2,
  OBEY_SELF_HIT = 3,
  OBEY_IGNORES = 4,
  CONFUSION_POWER = 40,
  SC_CURE_STATUS = 16,
  SC_HIDE = 49,
  SC_STATUS_ICON = 53,
  SC_POPUP_IN = 87,
  SC_POPUP_OUT = 88,
  SC_STD_MSG = 90,
  EFFECT_SLEEP = 598,
  EFFECT_FREEZE = 601,
  EFFECT_PARALYSIS = 602,
  EFFECT_CONFUSION = 603,
  EFFECT_ATTRACT = 604,
};

void SetMsg(BtlServerFlow *flow, u32 message, const BattleVren *vren) {
  BtlServerCmdQueue_PutMsg(flow->queue, BTL_SC_SET_MSG, message, GetVrenID(vren), BTL_MSG_END);
}

void SetMoveMsg(BtlServerFlow *flow, u32 message, const BattleVren *vren, u16 move) {
  BtlServerCmdQueue_PutMsg(flow->queue, BTL_SC_SET_MSG, message, GetVrenID(vren), (u32)move, BTL_MSG_END);
}

void StdMsg(BtlServerFlow *flow, u32 message, const BattleVren *vren) {
  BtlServerCmdQueue_PutMsg(flow->queue, SC_STD_MSG, message, GetVrenID(vren), BTL_MSG_END);
}

// One flag the handlers may raise about a battler's move.
BOOL AskMoveFlag(BtlServerFlow *flow, u32 eventId, BattleVren *vren, u16 move, u32 cause) {
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetConstValue(BTL_VAR_BATTLER, GetVrenID(vren));
  // Only this event is given the cause and the move; the sleep-prevention question passes zeros
  // for them, and those never reach the handlers.
  if (eventId == BTL_EVENT_CAN_USE_MOVE_ASLEEP) {
    BattleEventVar_SetConstValue(BTL_VAR_FAIL_CAUSE, cause);
    BattleEventVar_SetConstValue(BTL_VAR_MOVE_ID, move);
  }
  BattleEventVar_SetRewriteOnceValue(BTL_VAR_FAIL_FLAG, 0);
  BattleEvent_CallHandlers(flow, eventId);
  const BOOL set = BattleEventVar_GetValue(BTL_VAR_FAIL_FLAG) != 0;
  BattleEventVar_Pop(__LINE__);
  return set;
}

} // namespace

// ---------------------------------------------------------------- obedience

BOOL ServerEvent_CheckSleepPrevented(BtlServerFlow *flow, BattleVren *vren) {
  return AskMoveFlag(flow, BTL_EVENT_CHECK_SLEEP_PREVENTED, vren, 0, 0);
}

// A result of 0 means the battler obeys; otherwise it is one of the OBEY values that the move
// checks look for in flow->obedience.
u32 ServerControl_CheckObedience(BtlServerFlow *flow, BattleVren *vren) {
  const u32 type = BtlSetup_GetBattleType(flow->main);
  if (type > 1) return 0;
  if (GetClientIDFromVrenID(GetVrenID(vren)) != GetPlayerClientID(flow->main)) return 0;
  PartyVsk *source = GetSrcData(vren);
  PlayerInfo *player = GetPlayerInfo(flow->main);
  // Missing source data or player data counts as obeying, and so does a battler whose original
  // trainer is the player.
  if (!source || !player || IsTrainerOT(VoskParty_GetBoxVsk(source), player)) return 0;
  const u32 badges = GetBadgeCount(flow->main);
  if (badges >= BADGES_ALL) return 0;
  // No badges give a cap of 10, three give 40 and seven give 80. A level equal to the cap still
  // obeys.
  const u32 cap = (badges + 1) * 10;
  const u32 level = (u32)GetBattleVrenStat(vren, BVP_LEVEL);
  if (level <= cap) return 0;
  // At level 50 with a cap of 40 the roll has 91 outcomes and 40 of them obey, so the chance falls
  // as the level climbs past the cap.
  if (BattleRandom(level + cap + 1) < cap) return 0;
  // A battler already asleep can neither doze off nor hit itself, so the second roll is skipped.
  if (CheckCondition(vren, CONDITION_SLEEP)) return OBEY_IGNORES;
  const u32 s = BattleRandom(256);
  const u32 d = level - cap;
  // With level 50 and cap 40, d is 10: rolls 0 to 9 put it to sleep, 10 to 19 make it hit itself,
  // and the rest ignore the order.
  if (s < d && !ServerEvent_CheckSleepPrevented(flow, vren)) return OBEY_ASLEEP;
  // When sleep was prevented, s is below d and the difference wraps: 3 minus 10 becomes 65529 as a
  // u16, which is not below d, so the battler just ignores the order.
  return (u16)(s - d) < d ? OBEY_SELF_HIT : OBEY_IGNORES;
}

// ---------------------------------------------------------------- the checks

void ServerControl_CureStatus(BtlServerFlow *flow, BattleVren *vren, u32 status, BOOL message) {
  const u8 id = GetVrenID(vren);
  CureCondition(vren);
  BtlServerCmdQueue_Put(flow->queue, SC_CURE_STATUS, id);
  BtlServerCmdQueue_Put(flow->queue, SC_STATUS_ICON, id, 0);
  // A caller with its own wording passes FALSE for message, as the thaw caused by a move does. A
  // status other than sleep or freeze gets text 342.
  if (message) SetMsg(flow, status == STATUS_SLEEP ? 312 : status == STATUS_FREEZE ? 294 : 342, vren);
}

void ServerControl_CheckWakeUp(BtlServerFlow *flow, BattleVren *vren) {
  if (GetBattleVrenStatus(vren) != STATUS_SLEEP) return;
  // Each call advances the sleep count, so this must run once per move attempt.
  if (BattleVren_TickSleep(vren)) ServerControl_CureStatus(flow, vren, STATUS_SLEEP, TRUE);
}

BOOL ServerEvent_CanUseMoveAsleep(BtlServerFlow *flow, BattleVren *vren, u16 move, u32 cause) {
  return AskMoveFlag(flow, BTL_EVENT_CAN_USE_MOVE_ASLEEP, vren, move, cause);
}

// TRUE means that the move itself will thaw the user, and the freeze is still in place at that
// point. A lucky roll cures at once but returns FALSE, so the caller has to read the status again
// to tell it from staying frozen.
BOOL ServerControl_CheckThaw(BtlServerFlow *flow, BattleVren *vren, u16 move) {
  if (GetBattleVrenStatus(vren) != STATUS_FREEZE) return FALSE;
  if (getMoveFlag(move, MOVE_FLAG_THAWS)) return TRUE;
  if (RollEffectChance(20)) ServerControl_CureStatus(flow, vren, STATUS_FREEZE, TRUE);
  return FALSE;
}

u32 ServerEvent_CheckMoveFail(BtlServerFlow *flow, BattleVren *vren, u16 move, u32 eventId) {
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetConstValue(BTL_VAR_MOVE_ID, move);
  BattleEventVar_SetConstValue(BTL_VAR_BATTLER, GetVrenID(vren));
  // The cause starts at 0, so an event that no handler answers lets the move go on.
  BattleEventVar_SetRewriteOnceValue(BTL_VAR_FAIL_CAUSE, 0);
  BattleEvent_CallHandlers(flow, eventId);
  const u32 cause = (u32)BattleEventVar_GetValue(BTL_VAR_FAIL_CAUSE);
  BattleEventVar_Pop(__LINE__);
  return cause;
}

void ServerDisplay_Confused(BtlServerFlow *flow, BattleVren *vren) {
  ServerDisplay_AddEffectAtPosition(flow, vren, EFFECT_CONFUSION);
  SetMsg(flow, 348, vren);
}

void ServerDisplay_InLove(BtlServerFlow *flow, BattleVren *vren) {
  ServerDisplay_AddEffectAtPosition(flow, vren, EFFECT_ATTRACT);
  // The condition's own parameter holds the ID of the other battler, which lets the message name
  // both.
  const u32 partner = Condition_GetVrenID(GetConditionContinuationParam(vren, CONDITION_ATTRACT));
  BtlServerCmdQueue_PutMsg(flow->queue, BTL_SC_SET_MSG, 333, GetVrenID(vren), partner, BTL_MSG_END);
}

BOOL ServerControl_CheckConfusion(BtlServerFlow *flow, BattleVren *vren) {
  // Disobedience borrows the confusion result: TRUE leads to cause 5 and the same self-inflicted
  // damage. It returns before the confusion count is ticked.
  if (flow->obedience == OBEY_SELF_HIT) {
    StdMsg(flow, 188, vren);
    return TRUE;
  }
  if (!CheckCondition(vren, CONDITION_CONFUSION)) return FALSE;
  // While confusion lasts the effect is shown first, and then half of the attempts end in
  // self-damage. When the tick reports the end, the condition is cured and the move goes on.
  if (!BattleVren_TickConfusion(vren)) {
    ServerDisplay_Confused(flow, vren);
    return RollEffectChance(50);
  }
  ServerControl_CureCondition(flow, vren, CONDITION_CONFUSION, nullptr);
  SetMsg(flow, 351, vren);
  return FALSE;
}

BOOL ServerControl_CheckAttract(BtlServerFlow *flow, BattleVren *vren) {
  if (!CheckCondition(vren, CONDITION_ATTRACT)) return FALSE;
  // The message appears whether or not the roll below stops the move.
  ServerDisplay_InLove(flow, vren);
  return RollEffectChance(50);
}

void ServerControl_ConfusionDamage(BtlServerFlow *flow, BattleVren *vren) {
  const u32 base = CalcBaseDamage(CONFUSION_POWER, (u32)GetBattleVrenStat(vren, BVP_ATTACK),
                                  (u32)GetBattleVrenStat(vren, BVP_LEVEL), (u32)GetBattleVrenStat(vren, BVP_DEFENSE));
  // The roll of 0 to 15 scales the damage to between 100 and 85 percent: base 20 with a roll of 15
  // gives 17. Base 1 can round down to 0, which is then raised to 1.
  u16 damage = (u16)(base * (100 - BattleRandom(16)) / 100);
  if (damage == 0) damage = 1;
  // The battler is both attacker and defender here. The damage goes in by pointer, so an endure
  // result can lower it before it is displayed and applied.
  const u32 endure = ServerEvent_CheckEndure(flow, vren, vren, FALSE, &damage);
  ServerDisplay_ConfusionDamage(flow, vren, damage);
  if (endure) ServerControl_Endure(flow, vren, endure);
}

void ServerEvent_MoveExecuteFail(BtlServerFlow *flow, BattleVren *vren, u16 move, u32 cause) {
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetConstValue(BTL_VAR_BATTLER, GetVrenID(vren));
  BattleEventVar_SetConstValue(BTL_VAR_MOVE_ID, move);
  BattleEventVar_SetConstValue(BTL_VAR_FAIL_CAUSE, cause);
  BattleEvent_CallHandlers(flow, BTL_EVENT_MOVE_EXECUTE_FAIL);
  BattleEventVar_Pop(__LINE__);
}

void ServerDisplay_MoveFailMessage(BtlServerFlow *flow, BattleVren *vren, u16 move, u32 cause) {
  switch (cause) {
  case 1:
    // With no PP left, the use of the move is still announced before the failure text.
    ServerDisplay_MoveMessage(flow, vren, move);
    BtlServerCmdQueue_PutMsg(flow->queue, SC_STD_MSG, 82, BTL_MSG_END);
    break;
  case 2: SetMsg(flow, 309, vren); break;
  case 3: SetMsg(flow, 276, vren); break;
  case 4: SetMsg(flow, 291, vren); break;
  // These causes print nothing here; cause 5 is reported through its damage instead.
  case 5: case 19: case 25: break;
  case 6: SetMsg(flow, 363, vren); break;
  case 7: SetMsg(flow, 366, vren); break;
  case 8: SetMsg(flow, 336, vren); break;
  case 9: SetMoveMsg(flow, 595, vren, move); break;
  case 10: SetMoveMsg(flow, 571, vren, move); break;
  case 11: SetMoveMsg(flow, 580, vren, move); break;
  case 12: SetMoveMsg(flow, 589, vren, move); break;
  case 13: SetMoveMsg(flow, 890, vren, move); break;
  case 14: SetMsg(flow, 893, vren); break;
  case 15:
    // The pop-up has to open before the message and close after it, so the three commands stay in
    // this order.
    BtlServerCmdQueue_Put(flow->queue, SC_POPUP_IN, GetVrenID(vren));
    SetMsg(flow, 451, vren);
    BtlServerCmdQueue_Put(flow->queue, SC_POPUP_OUT, GetVrenID(vren));
    break;
  case 18: SetMsg(flow, 445, vren); break;
  case 20: SetMoveMsg(flow, 1086, vren, move); break;
  case 22:
    // A sleeping battler has a text of its own; otherwise one of the four texts 188 to 191 is
    // picked at random.
    if (CheckCondition(vren, CONDITION_SLEEP)) StdMsg(flow, 194, vren);
    else StdMsg(flow, 188 + BattleRandom(4), vren);
    break;
  case 23: StdMsg(flow, 193, vren); break;
  // Causes without a case share the general failure text, among them 17 from Encore or a lock.
  default: ServerDisplay_MoveFailed(flow, vren, move); break;
  }
}

void ServerControl_MoveFail(BtlServerFlow *flow, BattleVren *vren, u16 move, u32 cause) {
  if (cause == 5) {
    ServerControl_ConfusionDamage(flow, vren);
    // The matchup is checked only if the self-damage caused a faint. If it reports TRUE, the
    // failure event is skipped; otherwise the event still fires.
    if (ServerControl_CheckFainted(flow, vren) && ServerControl_CheckMatchup(flow)) return;
  } else {
    ServerDisplay_MoveFailMessage(flow, vren, move, cause);
    switch (cause) {
    case 2: ServerDisplay_AddEffectAtPosition(flow, vren, EFFECT_SLEEP); break;
    case 3: ServerDisplay_AddEffectAtPosition(flow, vren, EFFECT_PARALYSIS); break;
    case 4: ServerDisplay_AddEffectAtPosition(flow, vren, EFFECT_FREEZE); break;
    // This cause is more than a message: the battler really falls asleep, so a sleep condition is
    // built and added before its effect plays.
    case 23: {
      const Condition sleep = BtlCalc_MakeStatusCondition(STATUS_SLEEP);
      BtlServerCmdQueue_Put(flow->queue, SC_HIDE, GetVrenID(vren), 0);
      ServerDisplay_AddCondition(flow, vren, CONDITION_SLEEP, sleep);
      ServerDisplay_AddEffectAtPosition(flow, vren, EFFECT_SLEEP);
      break;
    }
    default: break;
    }
  }
  ServerEvent_MoveExecuteFail(flow, vren, move, cause);
}

// TRUE means the move was stopped and the failure has already been fully reported. FALSE lets it
// go ahead, after any sleep or thaw message.
BOOL ServerControl_CheckMoveFail(BtlServerFlow *flow, BattleVren *vren, u16 move, BOOL skipPP) {
  u32 cause = 0;
  BOOL thawedByMove = FALSE;
  // Waking comes first, so a battler whose sleep ends now can still act this turn.
  ServerControl_CheckWakeUp(flow, vren);
  if (GetBattleVrenStatus(vren) == STATUS_SLEEP && !ServerEvent_CanUseMoveAsleep(flow, vren, move, 2)) cause = 2;
  if (!cause) {
    thawedByMove = ServerControl_CheckThaw(flow, vren, move);
    // The status is read again because the thaw roll may just have cured it; a move that thaws its
    // user passes although the freeze remains.
    if (GetBattleVrenStatus(vren) == STATUS_FREEZE && !thawedByMove) cause = 4;
  }
  if (!cause && flow->obedience == OBEY_IGNORES) cause = 22;
  if (!cause && flow->obedience == OBEY_ASLEEP) cause = 23;
  if (!cause && !skipPP) {
    const u32 slot = BattleVren_FindMoveSlot(vren, move);
    // A move that is not among the four slots has no PP to test, so it is let through.
    if (slot < 4 && GetMovePP(vren, slot) == 0) cause = 1;
  }
  if (!cause) cause = ServerEvent_CheckMoveFail(flow, vren, move, BTL_EVENT_CHECK_MOVE_FAIL);
  if (!cause && GetTurnFlag(vren, TURN_FLAG_FLINCHED_OTHER)) cause = 7;
  if (!cause && GetTurnFlag(vren, TURN_FLAG_FLINCHED)) cause = 6;
  if (!cause && CheckCondition(vren, CONDITION_DISABLE) && move != MOVE_STRUGGLE &&
      GetDisabledMove(vren, CONDITION_DISABLE) == move)
    cause = 9;
  if (!cause && CheckCondition(vren, CONDITION_HEAL_BLOCK) && getMoveFlag(move, MOVE_FLAG_HEALING)) cause = 13;
  if (!cause && IsFieldEffectActive(FIELD_GRAVITY) && getMoveFlag(move, MOVE_FLAG_GRAVITY_BLOCKED)) cause = 20;
  // Struggle is held by neither Encore, a lock, Taunt nor Imprison.
  if (!cause && move != MOVE_STRUGGLE) {
    const u16 previous = GetPreviousMoveUsed(vren);
    // This chain stops at its first match, so one cause is set at most. An encored battler
    // choosing the right move still has to pass the lock, Taunt and Imprison tests.
    if (CheckCondition(vren, CONDITION_ENCORE) && previous != MOVE_STRUGGLE && previous != move) cause = 17;
    else if (CheckCondition(vren, CONDITION_LOCKED) && GetPreviousMoveID(vren) != move) cause = 17;
    else if (CheckCondition(vren, CONDITION_TAUNT) && !QVL_MoveIsDamaging(move)) cause = 10;
    else if (IsFieldEffectActive(FIELD_IMPRISON) && flow->con && FieldStatusCheckImprison(flow->con, vren, move))
      cause = 12;
  }
  // Confusion is tested this late because the test ticks its count and shows a message; a battler
  // stopped earlier, by a flinch for example, does not use up a confusion turn.
  if (!cause && ServerControl_CheckConfusion(flow, vren)) cause = 5;
  if (!cause && GetBattleVrenStatus(vren) == STATUS_PARALYSIS && RollEffectChance(25)) cause = 3;
  if (!cause && ServerControl_CheckAttract(flow, vren)) cause = 8;
  if (cause) {
    ServerControl_MoveFail(flow, vren, move, cause);
    return TRUE;
  }
  // Reaching this point asleep means the handlers allowed the move, so the sleep message and
  // effect are shown before it.
  if (GetBattleVrenStatus(vren) == STATUS_SLEEP) {
    SetMsg(flow, 309, vren);
    ServerDisplay_AddEffectAtPosition(flow, vren, EFFECT_SLEEP);
  } else if (thawedByMove) {
    // The cure waits until every check has passed, so a thawing move stopped by something else
    // leaves the user frozen. The standard text is turned off because the next message names the
    // move.
    ServerControl_CureStatus(flow, vren, STATUS_FREEZE, FALSE);
    SetMoveMsg(flow, 303, vren, move);
  }
  return FALSE;
}

} // namespace QZ_NS
