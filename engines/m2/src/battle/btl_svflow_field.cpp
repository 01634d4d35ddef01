// What changes the battle field and what creatures carry: weather with its
// announcement, field effects, the exchange of two abilities, moves whose
// effect lies wholly in handlers, using and replacing held items, and the
// weight ratio.
#include "m2/btl_svflow.h"

#include "m2/btl_ability_event.h"
#include "m2/btl_item_event.h"
#include "m2/btl_main.h"
#include "m2/btl_services.h"

namespace QZ_NS {

namespace {

// Applies changes of weather, field effects, abilities and held items on the server side, and asks
// handlers for values such as extra weather turns or the weight ratio. A typical change is written
// to the battle state, put into flow->cmdQueue as a command, and surrounded by events that let
// handlers react. Events pass arguments through battle event variables: push a level, set the
// variables, call the handlers, read any result, pop. A result in a variable must therefore be
// read before the pop. Routines that wrap a call in PushState and PopState on flow->handlerState
// must hand the saved value back to PopState.
enum : u32 {
  WEATHER_MAX = 4,
  WEATHER_LASTING = 255,
  COND_NO_ABILITY = 16,
  ABILITY_NO_ITEMS = 103,
  ABILITY_UNNERVE = 127,
  CONT_FLAG_ITEM_LOST = 15,
  TURN_FLAG_ITEM_USED = 8,
  ITEM_USED_UP = 16,
  ITEM_RECHECK = 0,
  EFFECT_TOOK = 0x01,

  EV_WEATHER_TURNS = 124,
  EV_WEATHER_CHANGE = 125,
  EV_WEATHER_CHANGED = 126,
  EV_WEIGHT = 123,
  EV_ABILITY_BEFORE = 137,
  EV_ABILITY_AFTER = 138,
  EV_ITEM_FAIL = 144,
  EV_EQUIP = 114,
  EV_ITEM_DECIDE = 156,
  EV_ITEM_FIXED = 157,
  EV_FIELD_MOVE = 158,
  EV_UNCATEGORIZED = 160,
  EV_NO_TARGET = 161,

  VAR_ID = 2,
  VAR_USER = 3,
  VAR_COUNT = 5,
  VAR_TARGETS = 6,
  VAR_OLD_ABILITY = 15,
  VAR_NEW_ABILITY = 16,
  VAR_MOVE = 18,
  VAR_EXTRA_TURNS = 36,
  VAR_ITEM = 45,
  VAR_RATIO = 53,
  VAR_WEATHER = 57,
  VAR_FLAG = 65,
  VAR_RESULT = 81,

  CMD_ITEM_CONSUMED = 23,
  CMD_TURN_FLAG = 27,
  CMD_ITEM = 30,
  CMD_FIELD_EFFECT = 33,
  CMD_FIELD_DEPENDANT = 34,
  CMD_WEATHER = 63,
  CMD_ITEM_ANIMATION = 66,
  CMD_ABILITY_SWAP = 74,
  CMD_ABILITY_SHOWN = 88,
};

// After an ability swap the creature's held item may react to losing the
// ability that kept items from working, and its opponents' items to losing
// the one that kept theirs from working.
void AfterAbilityLoss(BtlServerFlow *flow, BattleVren *creature, u32 lost) {
  // While this condition holds the creature's ability counts for nothing, so giving it up wakes no
  // item on either side.
  if (CheckCondition(creature, COND_NO_ABILITY)) return;
  if (lost == ABILITY_NO_ITEMS) ServerControl_CheckItemReaction(flow, creature, ITEM_RECHECK);
  if (lost == ABILITY_UNNERVE) ServerControl_UnnerveAction(flow, creature);
}

} // namespace

// ---------------------------------------------------------------- weather

BOOL ServerControl_ChangeWeatherCheck(BtlServerFlow *flow, u32 weather, u32 turns) {
  (void)flow;
  // Weather 0 to 4 passes; 5 or more is refused before the field is consulted.
  if (weather > WEATHER_MAX) return FALSE;
  // Repeating the present weather is refused unless it turns a timed weather into a lasting one.
  // With weather 1 on the field and 3 turns left, a request for weather 1 with 5 turns returns
  // FALSE, but one with 255 turns passes. If the field already reads 255, that request is refused
  // too.
  if (weather == GetFieldWeather() &&
      !(turns == WEATHER_LASTING && FieldStatusGetWeatherTurns() != WEATHER_LASTING))
    return FALSE;
  return TRUE;
}

// Applies the weather without testing range or repetition; those tests are in
// ServerControl_ChangeWeatherCheck, which is not called from here.
void ServerControl_ChangeWeatherCore(BtlServerFlow *flow, u32 weather, u32 turns) {
  FieldStatusSetWeather(weather, turns);
  BtlServerCmdQueue_Put(flow->cmdQueue, CMD_WEATHER, weather, turns);
  // Comes last so that handlers that look at the field during the announcement already find the
  // new weather there.
  ServerControl_ChangeWeatherAfter(flow, weather);
}

void ServerControl_ChangeWeatherAfter(BtlServerFlow *flow, u32 weather) {
  const u32 saved = PushState(&flow->handlerState);
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_WEATHER, (s32)weather);
  // With no handler answering, the flag stays 0 and the second event follows. A handler of the
  // first event that sets it to non-zero holds the second one back.
  BattleEventVar_SetRewriteOnceValue(VAR_FLAG, 0);
  BattleEvent_CallHandlers(flow, EV_WEATHER_CHANGE);
  const BOOL stopped = BattleEventVar_GetValue(VAR_FLAG) != 0;
  if (!stopped) BattleEvent_CallHandlers(flow, EV_WEATHER_CHANGED);
  BattleEventVar_Pop();
  PopState(&flow->handlerState, saved);
}

u32 ServerEvent_IncreaseMoveWeatherTurns(BtlServerFlow *flow, u32 weather, BattleVren *user) {
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_WEATHER, (s32)weather);
  BattleEventVar_SetConstValue(VAR_USER, GetVrenID(user));
  BattleEventVar_SetValue(VAR_EXTRA_TURNS, 0);
  BattleEvent_CallHandlers(flow, EV_WEATHER_TURNS);
  // The total is cut to 8 bits, so a sum of 256 would come back as 0.
  const u8 extra = (u8)BattleEventVar_GetValue(VAR_EXTRA_TURNS);
  BattleEventVar_Pop();
  return extra;
}

// ---------------------------------------------------------------- field effects

void ServerEvent_FieldEffectMove(BtlServerFlow *flow, BattleVren *user, u16 move) {
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_USER, GetVrenID(user));
  BattleEventVar_SetValue(VAR_MOVE, move);
  // Nothing is read back: what the move does to the field has to be done by the handlers
  // themselves.
  BattleEvent_CallHandlers(flow, EV_FIELD_MOVE);
  BattleEventVar_Pop();
}

// Tries to start the effect first. If the field does not take it and addDependant is set, the
// creature packed into parameter is attached to the effect instead. TRUE means that the field
// state changed and a matching command was queued.
BOOL ServerControl_FieldEffectCore(BtlServerFlow *flow, u32 effect, u32 parameter, BOOL addDependant) {
  if (FieldStatusAddEffect(effect, parameter)) {
    BtlServerCmdQueue_Put(flow->cmdQueue, CMD_FIELD_EFFECT, effect, parameter);
    return TRUE;
  }
  if (!addDependant) return FALSE;
  const u32 id = Condition_GetVrenID(parameter);
  // A parameter that names no creature ends here, before the field is asked to attach anything.
  if (id == BTL_VREN_NONE || !FieldStatusAddDependVosk(effect, id)) return FALSE;
  BtlServerCmdQueue_Put(flow->cmdQueue, CMD_FIELD_DEPENDANT, effect, id);
  return TRUE;
}

// ---------------------------------------------------------------- abilities

void ServerControl_SkillSwap(BtlServerFlow *flow, BattleVren *user, BtlVrenSet *targets) {
  // A null or empty set is accepted and nothing happens; of a longer set just the first creature
  // takes part.
  BattleVren *target = targets ? BtlVrenSet_Get(targets, 0) : nullptr;
  if (!target) return;
  // Both abilities are read before anything is written, because a and b are needed again for the
  // events, for the exchange and for the item reactions at the end.
  const u32 a = (u32)GetBattleVrenStat(user, BVS_BASE_ABILITY);
  const u32 b = (u32)GetBattleVrenStat(target, BVS_BASE_ABILITY);
  // Equal abilities or an excluded one on either side end the move with the failure message.
  // EFFECT_TOOK is set after this test, so a failed exchange leaves that bit as it was.
  if (a == b || IsSkillSwapExcludedAbility(a) || IsSkillSwapExcludedAbility(b)) {
    ServerDisplay_StandardMessage(flow, 71, 0, nullptr);
    return;
  }
  flow->moveEffectState->flags |= EFFECT_TOOK;
  const u32 u = GetVrenID(user), t = GetVrenID(target);
  // The last two arguments are the new abilities in the order of the ids: u receives b and t
  // receives a.
  BtlServerCmdQueue_Put(flow->cmdQueue, CMD_ABILITY_SWAP, u, t, b, a);
  ServerDisplay_SkyDropTargetAppear(flow, user, 508);

  u32 saved = PushState(&flow->handlerState);
  // Both events run while each creature still has its old ability, so handlers can settle what
  // depends on it.
  ServerEvent_ChangeAbilityBefore(flow, u, a, b);
  ServerEvent_ChangeAbilityBefore(flow, t, b, a);
  PopState(&flow->handlerState, saved);

  // If the user has ability 22 and the target 34, a is 22 and b is 34, and these two lines leave
  // the user with 34 and the target with 22.
  ChangeAbility(user, b);
  ChangeAbility(target, a);
  AbilityEvent_Swap(user, target);
  BtlServerCmdQueue_Put(flow->cmdQueue, CMD_ABILITY_SHOWN, u);
  BtlServerCmdQueue_Put(flow->cmdQueue, CMD_ABILITY_SHOWN, t);

  saved = PushState(&flow->handlerState);
  // Both exchanges are complete by now, so handlers of the first event do not meet a half-finished
  // swap.
  ServerEvent_ChangeAbilityAfter(flow, u);
  ServerEvent_ChangeAbilityAfter(flow, t);
  PopState(&flow->handlerState, saved);

  // The value passed is the ability each one gave up, a for the user and b for the target, not the
  // one it now has.
  AfterAbilityLoss(flow, user, a);
  AfterAbilityLoss(flow, target, b);
}

void ServerEvent_ChangeAbilityBefore(BtlServerFlow *flow, u32 id, u32 oldAbility, u32 newAbility) {
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_ID, (s32)id);
  BattleEventVar_SetConstValue(VAR_OLD_ABILITY, (s32)oldAbility);
  BattleEventVar_SetConstValue(VAR_NEW_ABILITY, (s32)newAbility);
  BattleEvent_CallHandlers(flow, EV_ABILITY_BEFORE);
  BattleEventVar_Pop();
}

// Carries just the id, so a handler that needs the ability must read it from the creature; in
// ServerControl_SkillSwap that is the new one by then.
void ServerEvent_ChangeAbilityAfter(BtlServerFlow *flow, u32 id) {
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_ID, (s32)id);
  BattleEvent_CallHandlers(flow, EV_ABILITY_AFTER);
  BattleEventVar_Pop();
}

// Gives two answers: the return value tells whether the handler state reports a result, and *flag
// tells whether VAR_RESULT is still non-zero.
BOOL ServerEvent_UncategorizedMove(BtlServerFlow *flow, const MoveParam *param, BattleVren *user,
                                   BtlVrenSet *targets, BOOL *flag) {
  const u32 n = targets ? BtlVrenSet_GetCount(targets) : 0;
  const u32 held = targets ? BtlVrenSet_GetCountMax(targets) : 0;
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_USER, GetVrenID(user));
  BattleEventVar_SetConstValue(VAR_COUNT, (s32)n);
  for (u32 i = 0; i < n; i++) BattleEventVar_SetConstValue(VAR_TARGETS + i, GetVrenID(BtlVrenSet_Get(targets, i)));
  BattleEventVar_SetConstValue(VAR_MOVE, param->move);
  BattleEventVar_SetRewriteOnceValue(VAR_RESULT, 1);
  // A maximum count of 0 raises EV_NO_TARGET. With a maximum of 2 and a current count of 0 neither
  // event is raised, and *flag stays TRUE because VAR_RESULT started at 1.
  if (held == 0)
    BattleEvent_CallHandlers(flow, EV_NO_TARGET);
  else if (n != 0)
    BattleEvent_CallHandlers(flow, EV_UNCATEGORIZED);
  *flag = BattleEventVar_GetValue(VAR_RESULT) != 0;
  BattleEventVar_Pop();
  // Taken from the flow's handler state, not from a variable, so it outlives the pop. This
  // function does not push that state; it belongs to the caller.
  return BattleHandler_Result(flow) != 0;
}

// ---------------------------------------------------------------- held items

BOOL ServerControl_UseHeldItem(BtlServerFlow *flow, BattleVren *creature) {
  // A creature without a battle position cannot use its item.
  if (GetBattlePos(&flow->posTable, GetVrenID(creature)) == BTL_POS_NONE) return FALSE;
  const u16 item = GetBattleVrenHeldItem(creature);
  u32 saved = PushState(&flow->handlerState);
  // The question runs in a handler state of its own, so its outcome cannot be mistaken for a use
  // of the item below.
  const BOOL refused = ServerEvent_CheckHeldItemFail(flow, creature, item);
  PopState(&flow->handlerState, saved);
  if (refused) return FALSE;

  // The place in the queue is taken before the handlers run, so the animation stands ahead of the
  // commands they add. It is filled in just when the item was really used.
  const u32 slot = SCQUE_RESERVE_Pos(flow->cmdQueue, CMD_ITEM_ANIMATION);
  saved = PushStateUseItem(&flow->handlerState, item);
  ServerEvent_EquipItem(flow, creature);
  // Must be read before PopState, which gives up the state these two calls look at.
  const BOOL used = IsUsed(&flow->handlerState) && GetResult(&flow->handlerState);
  PopState(&flow->handlerState, saved);
  if (!used) return FALSE;
  BtlServerCmdQueue_PutReserved(flow->cmdQueue, slot, CMD_ITEM_ANIMATION, (u32)GetVrenID(creature));
  // Item 0 takes the item away, and TRUE also records it as consumed.
  if (ItemGetParam(item, ITEM_USED_UP)) ServerControl_ChangeHeldItem(flow, creature, 0, TRUE);
  return TRUE;
}

BOOL ServerEvent_CheckHeldItemFail(BtlServerFlow *flow, BattleVren *creature, u16 item) {
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_ID, GetVrenID(creature));
  BattleEventVar_SetConstValue(VAR_ITEM, item);
  BattleEventVar_SetRewriteOnceValue(VAR_FLAG, 0);
  BattleEvent_CallHandlers(flow, EV_ITEM_FAIL);
  const BOOL refused = BattleEventVar_GetValue(VAR_FLAG) != 0;
  BattleEventVar_Pop();
  return refused;
}

void ServerEvent_EquipItem(BtlServerFlow *flow, BattleVren *creature) {
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_ID, GetVrenID(creature));
  BattleEvent_CallHandlers(flow, EV_EQUIP);
  BattleEventVar_Pop();
}

void ServerControl_ChangeHeldItem(BtlServerFlow *flow, BattleVren *creature, u16 item, BOOL usedUp) {
  // Kept because SetItem overwrites it, while the consumption steps at the end still need the old
  // id.
  const u16 old = GetBattleVrenHeldItem(creature);
  const u32 id = GetVrenID(creature);
  u32 saved = PushState(&flow->handlerState);
  // Handlers learn of the coming item while the creature still has the old one.
  ServerEvent_ItemSetDecide(flow, creature, item);
  PopState(&flow->handlerState, saved);
  if (item == 0) BattleVren_SetConditionFlag(creature, CONT_FLAG_ITEM_LOST);
  // The old item's handlers go before SetItem and the new ones come after it. ItemEvent_AddItem is
  // given no item id, so the creature must already hold the new item.
  ItemEvent_RemoveItem(creature);
  BtlServerCmdQueue_Put(flow->cmdQueue, CMD_ITEM, id, (u32)item);
  SetItem(creature, item);
  if (item != 0) ItemEvent_AddItem(creature);
  saved = PushState(&flow->handlerState);
  ServerEvent_ItemSetFixed(flow, creature);
  PopState(&flow->handlerState, saved);
  // A plain exchange or removal ends here; what follows marks the old item as consumed and the
  // turn as one in which an item was used.
  if (!usedUp) return;
  ConsumeItem(creature, old);
  BtlServerCmdQueue_Put(flow->cmdQueue, CMD_ITEM_CONSUMED, id, (u32)old);
  ServerDisplay_SetTurnFlag(flow, creature, TURN_FLAG_ITEM_USED);
}

void ServerEvent_ItemSetDecide(BtlServerFlow *flow, BattleVren *creature, u16 item) {
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_ID, GetVrenID(creature));
  BattleEventVar_SetConstValue(VAR_ITEM, item);
  BattleEvent_CallHandlers(flow, EV_ITEM_DECIDE);
  BattleEventVar_Pop();
}

void ServerEvent_ItemSetFixed(BtlServerFlow *flow, BattleVren *creature) {
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_ID, GetVrenID(creature));
  BattleEvent_CallHandlers(flow, EV_ITEM_FIXED);
  BattleEventVar_Pop();
}

// Sets the flag on the creature and queues the same change, so that whoever replays the queue
// stays in step.
void ServerDisplay_SetTurnFlag(BtlServerFlow *flow, BattleVren *creature, u32 flag) {
  BattleVren_SetTurnFlag(creature, flag);
  BtlServerCmdQueue_Put(flow->cmdQueue, CMD_TURN_FLAG, (u32)GetVrenID(creature), flag);
}

u32 ServerEvent_GetWeightRatio(BtlServerFlow *flow, BattleVren *creature) {
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_ID, GetVrenID(creature));
  // The ratio starts at 4096, which the caller gets back when no handler changes it. The other two
  // numbers are about a tenth of that, 410 / 4096, and 32 times it, 131072 / 4096.
  BattleEventVar_SetMulValue(VAR_RATIO, 4096, 410, 131072);
  BattleEvent_CallHandlers(flow, EV_WEIGHT);
  const u32 ratio = (u32)BattleEventVar_GetValue(VAR_RATIO);
  BattleEventVar_Pop();
  return ratio;
}

} // namespace QZ_NS
