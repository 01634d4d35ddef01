// Conditions reaching a battle creature: a damaging move's added-condition
// roll, the special condition handlers choose, the refusal checks with
// their messages, and the application with its display, its form change,
// its confirmation events and the held-item reaction after it.
#include "m2/btl_svflow.h"

#include <cstddef>

#include "m2/btl_ability_event.h"
#include "m2/btl_main.h"
#include "m2/btl_services.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

namespace {

// Conditions 1 to 5 are the major ones, and IsMajor and the lookup tables below depend on that
// order. COND_SPECIAL is no condition but a mark that handlers will choose one.
enum : u32 {
  COND_PARALYSIS = 1,
  COND_SLEEP = 2,
  COND_FREEZE = 3,
  COND_BURN = 4,
  COND_POISON = 5,
  COND_CONFUSION = 6,
  COND_ATTRACT = 7,
  COND_DROWSY = 14,
  COND_HEAL_BLOCK = 15,
  COND_NO_ABILITY = 16,
  COND_SEEDED = 18,
  COND_QUIET = 20,
  COND_SPECIAL = 0xFFFF,

  TYPE_POISON = 3,
  TYPE_STEEL = 8,
  TYPE_FIRE = 9,
  TYPE_GRASS = 11,
  TYPE_ICE = 14,
  WEATHER_SUN = 1,

  ABILITY_NO_SUPPRESS = 121,
  ABILITY_UNNERVE = 127,
  SPECIES_FREEZE_FORM = 492,

  MOVE_CONDITION = 11,
  MOVE_CONDITION_CHANCE = 12,

  EV_ADD_ROLL = 100,
  EV_SPECIAL = 96,
  EV_MESSAGE = 97,
  EV_PARAM = 98,
  EV_REFUSAL = 101,
  EV_REFUSED = 103,
  EV_MAJOR_GIVEN = 104,
  EV_MOVE_GIVEN = 105,
  EV_SUPPRESSED = 106,

  VAR_ID = 2,
  VAR_ATTACKER = 3,
  VAR_TARGET = 4,
  VAR_MOVE = 18,
  VAR_CONDITION = 29,
  VAR_PARAM = 30,
  VAR_CHANCE = 38,
  VAR_RECORD = 63,
  VAR_FLAG = 65,

  CMD_CONDITION = 15,
  CMD_STATUS = 53,
  CMD_FORM = 79,
  ITEM_AFTER_CONDITION = 3,
  ITEM_RECHECK = 0,
};

// Accepts null, so a condition without an attacker still gives the handlers a defined id,
// BTL_VREN_NONE.
u32 IdOf(const BattleVren *v) { return v ? GetVrenID(v) : (u32)BTL_VREN_NONE; }

// Relies on the numbering: 1 to 5 pass, while 0 and everything from confusion up do not.
BOOL IsMajor(u32 condition) { return condition != 0 && condition < COND_CONFUSION; }

// The status code on the clients' gauges: the condition, 6 for the worsening poison.
u32 StatusCode(u32 condition, u32 parameter) {
  // Used only for major conditions, so this 6 cannot be taken for the condition number of
  // confusion.
  return condition == COND_POISON && Condition_IsBadlyPoisoned(parameter) ? 6 : condition;
}

} // namespace

// Returns the condition to add, or 0 for none; the caller's parameter is written only along with a
// condition. Nothing is applied here, and the refusal checks come later in
// ServerControl_MoveConditionCore.
u32 ServerEvent_CheckMoveAddCondition(BtlServerFlow *flow, u16 move, BattleVren *attacker, BattleVren *target,
                                      u32 *parameter) {
  u32 condition = QVL_MoveGetParam(move, MOVE_CONDITION);
  u32 built = 0;
  // Builds the move's own parameter before the event, so that handlers have it in VAR_PARAM and
  // can put another in its place.
  BtlCalc_MakeMoveCondition(QVL_MoveGetConditionParam(move), attacker, &built);
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_TARGET, (s32)IdOf(target));
  BattleEventVar_SetConstValue(VAR_ATTACKER, (s32)IdOf(attacker));
  BattleEventVar_SetConstValue(VAR_MOVE, move);
  BattleEventVar_SetValue(VAR_CONDITION, (s32)condition);
  BattleEventVar_SetRewriteOnceValue(VAR_FLAG, 0);
  BattleEventVar_SetRewriteOnceValue(VAR_PARAM, (s32)built);
  BattleEventVar_SetValue(VAR_CHANCE, (s32)QVL_MoveGetParam(move, MOVE_CONDITION_CHANCE));
  BattleEvent_CallHandlers(flow, EV_ADD_ROLL);
  condition = (u32)BattleEventVar_GetValue(VAR_CONDITION);
  const u32 chance = (u32)BattleEventVar_GetValue(VAR_CHANCE);
  const BOOL blocked = BattleEventVar_GetValue(VAR_FLAG) != 0;
  built = (u32)BattleEventVar_GetValue(VAR_PARAM);
  BattleEventVar_Pop();
  // These cases leave before the random draw, so they use up no random number. A special condition
  // is not given through this roll.
  if (condition == COND_SPECIAL || condition == 0 || blocked) return 0;
  // A draw below the chance succeeds: with 30, the draws 0 to 29 do. A chance of 0 fails on every
  // draw and 100 passes on every draw.
  if (BattleRandom(100) >= chance) return 0;
  *parameter = built;
  return condition;
}

// Settles the condition and its message, then its parameter, then applies it. Returns TRUE only
// when the condition was really given.
BOOL ServerControl_MoveConditionCore(BtlServerFlow *flow, BattleVren *attacker, BattleVren *target, u16 move,
                                     u32 condition, u32 parameter, BOOL showFailure) {
  (void)move;
  // Whether this string is filled later decides between the handlers' message and the standard
  // one, so text left from an earlier use has to go first.
  BattleHandler_StrClear(&flow->handlerString);
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_ATTACKER, (s32)IdOf(attacker));
  BattleEventVar_SetConstValue(VAR_TARGET, (s32)IdOf(target));
  // The handlers write the condition's message into the flow's string.
  BattleEventVar_SetConstValue(VAR_RECORD, (s32)offsetof(BtlServerFlow, handlerString));
  // For a special condition handlers write the choice, starting from 0. For a named one the
  // condition is constant and the event serves only to supply a message.
  if (condition == COND_SPECIAL) {
    BattleEventVar_SetValue(VAR_CONDITION, 0);
    BattleEvent_CallHandlers(flow, EV_SPECIAL);
    condition = (u32)BattleEventVar_GetValue(VAR_CONDITION);
  } else {
    BattleEventVar_SetConstValue(VAR_CONDITION, (s32)condition);
    BattleEvent_CallHandlers(flow, EV_MESSAGE);
  }
  BattleEventVar_Pop();
  // Zero here means that no handler chose a condition, so nothing is given and no refusal is
  // shown.
  if (condition == 0 || condition == COND_SPECIAL) return FALSE;

  // A second frame, because handlers of the parameter must see the final condition, which the
  // first event may only just have chosen.
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_ATTACKER, (s32)IdOf(attacker));
  BattleEventVar_SetConstValue(VAR_TARGET, (s32)IdOf(target));
  BattleEventVar_SetConstValue(VAR_CONDITION, (s32)condition);
  BattleEventVar_SetValue(VAR_PARAM, (s32)parameter);
  BattleEvent_CallHandlers(flow, EV_PARAM);
  parameter = (u32)BattleEventVar_GetValue(VAR_PARAM);
  BattleEventVar_Pop();

  // A message from the handlers switches off the standard one. It is queued only after the
  // condition has been applied, and a refusal returns before it is shown.
  const BOOL filled = BattleHandler_StrIsEnabled(&flow->handlerString);
  if (!ServerEvent_AddCondition(flow, target, attacker, condition, parameter, showFailure, !filled)) return FALSE;
  if (filled) {
    BattleHandler_SetString(flow, &flow->handlerString);
    BattleHandler_StrClear(&flow->handlerString);
  }
  return TRUE;
}

// Couples the checks with the application. Mode 0 is the strictest check, in which an existing
// major condition blocks another, and the item reaction is left on.
BOOL ServerEvent_AddCondition(BtlServerFlow *flow, BattleVren *target, BattleVren *attacker, u32 condition,
                              u32 parameter, BOOL showFailure, BOOL defaultMessage) {
  if (ServerControl_AddConditionCheckFail(flow, target, attacker, condition, parameter, 0, showFailure))
    return FALSE;
  ServerControl_AddCondition(flow, target, attacker, condition, parameter, defaultMessage, FALSE, nullptr);
  return TRUE;
}

// Returns TRUE for a refusal. The built-in rules come first, and only a condition that passes them
// is put to the handlers.
BOOL ServerControl_AddConditionCheckFail(BtlServerFlow *flow, BattleVren *target, BattleVren *attacker,
                                         u32 condition, u32 parameter, u32 mode, BOOL showFailure) {
  const u32 code = AddConditionCheckFailOverwrite(flow, target, condition, parameter, mode);
  if (code != 0) {
    if (showFailure) AddConditionCheckFailStandard(flow, target, code, condition);
    return TRUE;
  }
  // Pushed after the early return above, so the single exit below is the one place that has to
  // restore it.
  const u32 saved = PushState(&flow->handlerState);
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_ATTACKER, (s32)IdOf(attacker));
  BattleEventVar_SetConstValue(VAR_TARGET, (s32)IdOf(target));
  BattleEventVar_SetConstValue(VAR_CONDITION, (s32)condition);
  BattleEventVar_SetRewriteOnceValue(VAR_FLAG, 0);
  BattleEvent_CallHandlers(flow, EV_REFUSAL);
  const BOOL refused = BattleEventVar_GetValue(VAR_FLAG) != 0;
  BattleEventVar_Pop();
  // The refusal's message comes from a second event, raised only when it is to be shown; a silent
  // check still returns the refusal.
  if (refused && showFailure) {
    BattleEventVar_Push();
    BattleEventVar_SetConstValue(VAR_TARGET, (s32)IdOf(target));
    BattleEventVar_SetConstValue(VAR_ATTACKER, (s32)IdOf(attacker));
    BattleEventVar_SetValue(VAR_CONDITION, (s32)condition);
    BattleEvent_CallHandlers(flow, EV_REFUSED);
    BattleEventVar_Pop();
    flow->flowFlags |= FLOWF_FAIL_SHOWN;
  }
  PopState(&flow->handlerState, saved);
  return refused;
}

// Returns 0 to allow, 1 when the target already has the condition, 2 for a type that resists it
// and 3 for other reasons. The order decides the code: under mode 0 a paralysed target gives 1 for
// paralysis and 3 for burn.
u32 AddConditionCheckFailOverwrite(BtlServerFlow *flow, BattleVren *target, u32 condition, u32 parameter,
                                   u32 mode) {
  (void)parameter;
  // Mode 2 allows the same condition again. The next test holds only in mode 0, so modes other
  // than 0 let a major condition replace another.
  if (CheckCondition(target, condition) && mode != 2) return 1;
  if (IsMajor(condition) && GetBattleVrenStatus(target) != 0 && mode == 0) return 3;
  // Uses the handlers' view of the weather, so suppressed sun does not prevent freezing.
  if (condition == COND_FREEZE && ServerEvent_GetWeather(flow) == WEATHER_SUN) return 3;
  if (condition == COND_POISON && (DoesVrenHaveType(target, TYPE_STEEL) || DoesVrenHaveType(target, TYPE_POISON)))
    return 2;
  if ((condition == COND_BURN && DoesVrenHaveType(target, TYPE_FIRE)) ||
      (condition == COND_FREEZE && DoesVrenHaveType(target, TYPE_ICE)) ||
      (condition == COND_SEEDED && DoesVrenHaveType(target, TYPE_GRASS)))
    return 2;
  // Does not look at the mode: any major condition keeps drowsiness off, even where the mode would
  // let a major condition be replaced.
  if (condition == COND_DROWSY && GetBattleVrenStatus(target) != 0) return 3;
  if (condition == COND_NO_ABILITY && (u32)GetBattleVrenStat(target, BVS_ABILITY) == ABILITY_NO_SUPPRESS) return 3;
  return 0;
}

// Turns a refusal code into its message; code 1 depends on the condition as well, while 2 and the
// rest each have one message.
void AddConditionCheckFailStandard(BtlServerFlow *flow, BattleVren *target, u32 code, u32 condition) {
  if (code == 1) {
    // Indexed by condition, so the order must follow the enum: sleep, 2, gives 315. Conditions
    // past the end need a branch of their own or get the general message.
    static constexpr u16 kAlready[] = {0, 282, 315, 297, 267, 249, 354};
    // Leaves without a message and also without setting the flag at the end.
    if (condition == COND_QUIET) return;
    if (condition < sizeof kAlready / sizeof kAlready[0] && kAlready[condition] != 0)
      ServerDisplay_SkyDropTargetAppear(flow, target, kAlready[condition]);
    else if (condition == COND_HEAL_BLOCK)
      ServerDisplay_SkyDropTargetAppear(flow, target, 24);
    else
      ServerDisplay_StandardMessage(flow, 71, 0, nullptr);
  } else if (code == 2) {
    ServerDisplay_SkyDropTargetAppear(flow, target, 210);
  } else {
    ServerDisplay_StandardMessage(flow, 71, 0, nullptr);
  }
  flow->flowFlags |= FLOWF_FAIL_SHOWN;
}

// Changes the server's state and queues the same change for the clients, so the two stay in step.
// A major condition needs a second command for its status code.
void ServerDisplay_AddCondition(BtlServerFlow *flow, BattleVren *target, u32 condition, u32 parameter) {
  SetMoveCondition(target, condition, parameter);
  const u32 id = GetVrenID(target);
  BtlServerCmdQueue_Put(flow->cmdQueue, CMD_CONDITION, id, condition, parameter);
  if (IsMajor(condition)) BtlServerCmdQueue_Put(flow->cmdQueue, CMD_STATUS, id, StatusCode(condition, parameter));
}

// Applies without checking, so a caller must have ruled out a refusal first. The order is state,
// effect, message, form change, events, item reaction.
void ServerControl_AddCondition(BtlServerFlow *flow, BattleVren *target, BattleVren *attacker, u32 condition,
                                u32 parameter, BOOL defaultMessage, BOOL skipItemReaction,
                                BtlHandlerString *message) {
  // Also indexed by condition; 0 and the numbers past the end play no effect.
  static constexpr u16 kEffects[] = {0, 602, 598, 601, 600, 599, 603, 604};
  ServerDisplay_AddCondition(flow, target, condition, parameter);
  if (condition < sizeof kEffects / sizeof kEffects[0] && kEffects[condition] != 0)
    ServerDisplay_AddEffectAtPosition(flow, target, kEffects[condition]);

  // The standard message takes precedence over one passed in and uses the flow's string as
  // scratch, clearing it afterwards. With neither, the caller shows its own.
  if (defaultMessage) {
    Condition_SetAddMessage(condition, parameter, target, &flow->handlerString);
    BattleHandler_SetString(flow, &flow->handlerString);
    BattleHandler_StrClear(&flow->handlerString);
  } else if (message) {
    BattleHandler_SetString(flow, message);
  }

  // This species' frozen form cannot keep its form: the ability goes with it.
  if (condition == COND_FREEZE && GetBattleVrenSpecies(target) == SPECIES_FREEZE_FORM &&
      GetBattleVrenStat(target, BVS_FORM) == 1) {
    // The ability is taken out while the creature still has its old form and put back after the
    // change, so that what is added belongs to form 0. The form command tells the clients the
    // same.
    AbilityEvent_RemoveItem(target);
    ChangeForm(target, 0);
    BtlServerCmdQueue_Put(flow->cmdQueue, CMD_FORM, GetVrenID(target), 0u);
    AbilityEvent_AddItem(target);
    ServerDisplay_SkyDropTargetAppear(flow, target, 222);
  }

  // Exactly one of the three events below is raised, and each branch sets only the variables its
  // event is given.
  const u32 saved = PushState(&flow->handlerState);
  BattleEventVar_Push();
  if (IsMajor(condition)) {
    BattleEventVar_SetConstValue(VAR_TARGET, (s32)GetVrenID(target));
    BattleEventVar_SetConstValue(VAR_ATTACKER, (s32)IdOf(attacker));
    BattleEventVar_SetConstValue(VAR_CONDITION, (s32)condition);
    BattleEventVar_SetConstValue(VAR_PARAM, (s32)parameter);
    BattleEvent_CallHandlers(flow, EV_MAJOR_GIVEN);
  } else if (condition == COND_NO_ABILITY) {
    BattleEventVar_SetConstValue(VAR_ID, (s32)GetVrenID(target));
    // Raised through the forcing call, unlike the other two, and with VAR_ID in place of target
    // and attacker.
    BattleEvent_ForceCallHandlers(flow, EV_SUPPRESSED);
  } else {
    BattleEventVar_SetConstValue(VAR_TARGET, (s32)GetVrenID(target));
    BattleEventVar_SetConstValue(VAR_ATTACKER, (s32)IdOf(attacker));
    BattleEventVar_SetConstValue(VAR_CONDITION, (s32)condition);
    BattleEvent_CallHandlers(flow, EV_MOVE_GIVEN);
  }
  BattleEventVar_Pop();
  // Looks at the base ability, because the condition just given is the one that takes the
  // ability's effect away.
  if (condition == COND_NO_ABILITY && (u32)GetBattleVrenStat(target, BVS_BASE_ABILITY) == ABILITY_UNNERVE)
    ServerControl_UnnerveAction(flow, target);
  PopState(&flow->handlerState, saved);

  // Comes last, with the handler state restored, so a held item reacts to a condition already set
  // and shown.
  if (!skipItemReaction) ServerControl_CheckItemReaction(flow, target, ITEM_AFTER_CONDITION);
}

// Offers the held item of each creature on the other side a fresh check, since the ability that
// held them back has stopped working.
void ServerControl_UnnerveAction(BtlServerFlow *flow, BattleVren *creature) {
  const u32 side = GetSideFromVrenID(GetVrenID(creature));
  BtlFlowVrenIter iter;
  BattleVren *v = nullptr;
  BtlFlowVrenIter_Init(&iter, flow);
  while (BtlFlowVrenIter_Next(&iter, flow, &v))
    if (GetSideFromVrenID(GetVrenID(v)) != side) ServerControl_CheckItemReaction(flow, v, ITEM_RECHECK);
}

} // namespace QZ_NS
