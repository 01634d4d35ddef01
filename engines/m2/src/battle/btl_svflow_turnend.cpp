// The phases of a turn's end: the speed order and the link battles'
// support heal, the weather's count-down and damage, the turn-end events,
// the ticking of every creature's conditions with their damage, and the ends
// of side and field effects.
#include "m2/btl_svflow.h"

#include "m2/app_params.h"
#include "m2/btl_main.h"
#include "m2/btl_services.h"
#include "m2/random.h"

namespace QZ_NS {

namespace {

// Carries a battle through the end of a turn in separate phases. The phases that walk creatures
// take a set, which StoreBattleVrensSpeedOrder can fill in speed order. Work on one creature runs
// between PushState and PopState, and damage from weather or a condition first goes past event
// handlers, which can change it. Outcomes leave as commands and messages in the order they were
// decided. The weather, event and condition phases hand back the answer of
// ServerControl_CheckExpGain, except that the weather phase answers FALSE on the turn the weather
// ends.
enum : u32 {
  WEATHER_HAIL = 3,
  WEATHER_SAND = 4,
  SUPPORT_HALF = 1,
  SUPPORT_FULL = 2,
  ADD_FLAG_UNDERGROUND = 4,
  ADD_FLAG_UNDERWATER = 5,
  FIELD_EFFECT_ITEMS_BACK = 7,
  ITEM_RECHECK = 0,
  EFFECT_WEATHER = 597,
  EFFECT_WEATHER_HIT = 656,

  EV_WEATHER_DAMAGE = 127,
  EV_CONDITION_DAMAGE = 107,

  VAR_ID = 2,
  VAR_CONDITION = 29,
  VAR_DAMAGE = 50,
  VAR_WEATHER = 57,
  VAR_FLAG = 65,

  CMD_CONDITIONS_TICKED = 21,
  CMD_FIELD_EFFECT_END = 36,
  CMD_FIELD_EFFECTS_DONE = 47,
  CMD_WEATHER_END = 64,
  CMD_EFFECT = 76,
};

// A weather hit: its message, its effect and the HP loss; 1 when it landed.
BOOL WeatherHit(BtlServerFlow *flow, BattleVren *creature, u32 weather, s32 damage) {
  BtlHandlerString *s = &flow->handlerString;
  if (weather == WEATHER_HAIL || weather == WEATHER_SAND) {
    BattleHandler_StrSetup(s, 2, weather == WEATHER_HAIL ? 399 : 396);
    BattleHandler_AddArg(s, GetVrenID(creature));
  } else {
    // Any other weather has no message, and the shared string is emptied so that text left from
    // earlier use isn't shown with this hit.
    BattleHandler_StrClear(s);
  }
  // The sign is tested before the cast, since -1 as a u32 would be a huge hit. A refused hit
  // returns with nothing shown.
  if (damage <= 0 || !ServerControl_CheckSimpleDamageEnabled(flow, creature, (u32)damage)) return FALSE;
  BattleHandler_SetString(flow, s);
  BattleHandler_StrClear(s);
  ServerDisplay_AddEffectAtPosition(flow, creature, EFFECT_WEATHER_HIT);
  // Compared while HP still holds its value from before the hit: at 12 HP a hit of 12 queues the
  // weather effect here and a hit of 11 doesn't.
  if (damage >= GetBattleVrenStat(creature, BVS_HP)) BtlServerCmdQueue_Put(flow->cmdQueue, CMD_EFFECT, EFFECT_WEATHER);
  ServerControl_SimpleDamageCore(flow, creature, (u32)damage, nullptr);
  return TRUE;
}

// Callback for SideEffectsEndTurn. The kind indexes the message table; kinds 9 and 10 hold 0 there
// and end silently, as do kinds from 14 up.
void SideEffectEnded(u32 side, u32 kind, BtlServerFlow *flow) {
  static constexpr u16 kEnd[14] = {126, 130, 134, 138, 142, 146, 150, 154, 158, 0, 0, 166, 170, 174};
  if (kind >= 14 || kEnd[kind] == 0) return;
  ServerDisplay_StandardMessage(flow, kEnd[kind], 1, &side);
}

// Callback for FieldStatusTurnCheck. Kinds 1, 2, 6 and 7 have a message, but the end command is
// queued for every kind.
void FieldEffectEnded(u32 kind, BtlServerFlow *flow) {
  const u16 message = kind == 1 ? 116 : kind == 2 ? 118 : kind == 6 ? 179 : kind == 7 ? 181 : 0;
  if (message != 0) ServerDisplay_StandardMessage(flow, message, 0, nullptr);
  BtlServerCmdQueue_Put(flow->cmdQueue, CMD_FIELD_EFFECT_END, kind);
  if (kind != FIELD_EFFECT_ITEMS_BACK) return;
  // The flow's second target set serves as scratch space here, so whatever it held is lost.
  BtlVrenSet *set = flow->targetSets[1];
  StoreBattleVrensSpeedOrder(flow, set);
  for (u32 i = 0; i < BtlVrenSet_GetCount(set); i++) {
    BattleVren *v = BtlVrenSet_Get(set, i);
    if (CanVoskelBattle(v)) ServerControl_CheckItemReaction(flow, v, ITEM_RECHECK);
  }
}

} // namespace

void StoreBattleVrensSpeedOrder(BtlServerFlow *flow, BtlVrenSet *set) {
  BtlVrenSet_Clear(set);
  BtlFlowVrenIter iter;
  BattleVren *v = nullptr;
  BtlFlowVrenIter_Init(&iter, flow);
  while (BtlFlowVrenIter_Next(&iter, flow, &v)) BtlVrenSet_Add(set, v);
  SortBySpeed(set, flow);
}

// Heals one random party member that is hurt but not fainted, by all or half of its maximum HP.
// The support is marked as used only after the healing went through, so each earlier return leaves
// it available.
void ServerControl_CommPlayerSupportHeal(BtlServerFlow *flow) {
  CommPlayerSupport *support = (CommPlayerSupport *)GetCommPlayerSupport(flow->mainModule);
  if (!support) return;
  const u32 type = CommPlayerSupport_GetType(support);
  if (type != SUPPORT_HALF && type != SUPPORT_FULL) return;
  BattleParty *party = GetPartyData(flow->voskCon, GetPlayerClientID(flow->mainModule));
  BattleVren *candidates[BTL_PARTY_MAX];
  u32 count = 0;
  for (u32 i = 0; i < GetNumVrensInParty(party); i++) {
    BattleVren *v = BattleParty_GetVren(party, i);
    if (v && !IsFainted(v) && !IsVrenFullHP(v)) candidates[count++] = v;
  }
  // Leaving here keeps an empty range away from the random draw.
  if (count == 0) return;
  BattleVren *chosen = candidates[QJL_RandomMTRange(count)];
  u32 amount = (u32)GetBattleVrenStat(chosen, BVS_MAX_HP);
  // Halving rounds down: 101 gives 50, and a maximum of 1 gives 0, which the next line turns away.
  if (type == SUPPORT_HALF) amount >>= 1;
  if (amount == 0) return;
  if (!ServerControl_RecoverHP(flow, chosen, amount, FALSE)) return;
  const u32 args[2] = {4, GetVrenID(chosen)};
  ServerDisplay_StandardMessage(flow, 83, 2, args);
  CommPlayerSupport_SetUsed(support);
}

// The count-down comes first, so on the turn the weather runs out its end is queued and nobody is
// hurt by it.
BOOL ServerControl_TurnCheckWeather(BtlServerFlow *flow, BtlVrenSet *set) {
  const u32 ended = FieldStatusDecWeatherTurns();
  if (ended != 0) {
    BtlServerCmdQueue_Put(flow->cmdQueue, CMD_WEATHER_END, ended);
    ServerControl_ChangeWeatherAfter(flow, 0);
    return FALSE;
  }
  const u32 weather = ServerEvent_GetWeather(flow);
  BOOL hit = FALSE;
  for (u32 i = 0; i < BtlVrenSet_GetCount(set); i++) {
    BattleVren *v = BtlVrenSet_Get(set, i);
    if (IsFainted(v) || GetAdditionalConditionFlag(v, ADD_FLAG_UNDERGROUND) ||
        GetAdditionalConditionFlag(v, ADD_FLAG_UNDERWATER))
      continue;
    const u32 saved = PushState(&flow->handlerState);
    // The calculated damage is only a proposal to the handlers. A result of 0 skips the hit, and
    // WeatherHit turns a negative one away.
    const s32 damage = ServerEvent_CheckWeatherDamage(flow, v, weather, BtlCalc_GetWeatherDamage(v, weather));
    if (damage != 0) hit |= WeatherHit(flow, v, weather, damage);
    PopState(&flow->handlerState, saved);
    ServerControl_CheckFainted(flow, v);
  }
  // Queued once after the walk, however many creatures were hit.
  if (hit) BtlServerCmdQueue_Put(flow->cmdQueue, CMD_EFFECT, EFFECT_WEATHER);
  return ServerControl_CheckExpGain(flow);
}

// Handlers may rewrite the damage or set the flag, which blocks it whole: with 20 proposed, a
// handler writing 10 gives 10, and a set flag gives 0. Both variables must be read before the pop
// discards them.
s32 ServerEvent_CheckWeatherDamage(BtlServerFlow *flow, BattleVren *creature, u32 weather, s32 damage) {
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_ID, GetVrenID(creature));
  BattleEventVar_SetConstValue(VAR_WEATHER, (s32)weather);
  BattleEventVar_SetRewriteOnceValue(VAR_FLAG, 0);
  BattleEventVar_SetValue(VAR_DAMAGE, damage);
  BattleEvent_CallHandlers(flow, EV_WEATHER_DAMAGE);
  const BOOL blocked = BattleEventVar_GetValue(VAR_FLAG) != 0;
  damage = BattleEventVar_GetValue(VAR_DAMAGE);
  BattleEventVar_Pop();
  return blocked ? 0 : damage;
}

void ServerControl_WeatherDamage(BtlServerFlow *flow, BattleVren *creature, u32 weather, s32 damage) {
  WeatherHit(flow, creature, weather, damage);
}

// Raises the event once with no creature's id, then once for each creature of the set. The matchup
// is tested before each creature, so the walk stops as soon as it is settled.
BOOL ServerControl_TurnCheckEvent(BtlServerFlow *flow, BtlVrenSet *set, u32 event) {
  u32 saved = PushState(&flow->handlerState);
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_ID, BTL_VREN_NONE);
  BattleEvent_CallHandlers(flow, event);
  BattleEventVar_Pop();
  PopState(&flow->handlerState, saved);
  for (u32 i = 0; i < BtlVrenSet_GetCount(set) && !ServerControl_CheckMatchup(flow); i++) {
    BattleVren *v = BtlVrenSet_Get(set, i);
    saved = PushState(&flow->handlerState);
    BattleEventVar_Push();
    BattleEventVar_SetConstValue(VAR_ID, GetVrenID(v));
    BattleEvent_CallHandlers(flow, event);
    BattleEventVar_Pop();
    PopState(&flow->handlerState, saved);
    ServerControl_CheckFainted(flow, v);
  }
  return ServerControl_CheckExpGain(flow);
}

BOOL ServerControl_TurnCheckConditions(BtlServerFlow *flow, BtlVrenSet *set) {
  u8 ids[BTL_SET_MAX];
  const u32 n = BtlVrenSet_GetCount(set);
  // The ids are copied once and the creatures looked up by id on each pass, so the walk doesn't
  // depend on the set staying unchanged. Places past n are filled because the whole array is
  // packed into the command below.
  for (u32 i = 0; i < BTL_SET_MAX; i++) ids[i] = i < n ? GetVrenID(BtlVrenSet_Get(set, i)) : (u8)BTL_VREN_NONE;
  u32 steps = 0;
  for (u32 index = 0;; index++) {
    const u32 condition = GetConditionByIndex(index);
    if (condition == 0) break;
    steps++;
    // Conditions form the outer loop: one condition is ticked on all the creatures before the next
    // condition starts.
    for (u32 i = 0; i < n; i++) {
      BattleVren *v = GetVoskParam(flow->voskCon, ids[i]);
      if (!v || IsFainted(v)) continue;
      u32 parameter = 0;
      BOOL cured = FALSE;
      if (!BattleVren_TickCondition(v, condition, &parameter, &cured)) continue;
      const u32 saved = PushState(&flow->handlerState);
      Condition_EndTurnEffect(v, condition, parameter, cured, flow);
      PopState(&flow->handlerState, saved);
    }
    // Tested after a condition's full round, so steps includes the round that settled the matchup:
    // stopping after the third sends 3.
    if (ServerControl_CheckMatchup(flow)) break;
  }
  BtlServerCmdQueue_Put(flow->cmdQueue, CMD_CONDITIONS_TICKED, n, steps, BtlCalc_PackVrenIDs(ids));
  return ServerControl_CheckExpGain(flow);
}

// Lets handlers change a condition's damage, then applies what is left with its effect and
// message. A result of 0 shows nothing.
void ServerControl_ConditionDamage(BtlServerFlow *flow, BattleVren *creature, u32 condition, u32 damage) {
  const u32 saved = PushState(&flow->handlerState);
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_ID, GetVrenID(creature));
  BattleEventVar_SetConstValue(VAR_CONDITION, (s32)condition);
  BattleEventVar_SetValue(VAR_DAMAGE, (s32)damage);
  BattleEvent_CallHandlers(flow, EV_CONDITION_DAMAGE);
  damage = (u32)BattleEventVar_GetValue(VAR_DAMAGE);
  BattleEventVar_Pop();
  if (damage != 0 && ServerControl_CheckSimpleDamageEnabled(flow, creature, damage)) {
    // Conditions outside these four deal their damage without an effect.
    const u32 effect = condition == 4 ? 600 : condition == 5 ? 599 : condition == 9 ? 628 : condition == 10 ? 627 : 0;
    if (effect != 0) ServerDisplay_AddEffectAtPosition(flow, creature, effect);
    BattleHandler_StrClear(&flow->handlerString);
    Condition_SetDamageMessage(&flow->handlerString, creature, condition);
    ServerControl_SimpleDamageCore(flow, creature, damage, &flow->handlerString);
  }
  PopState(&flow->handlerState, saved);
}

void ServerControl_TurnCheckSideEffects(BtlServerFlow *flow) { SideEffectsEndTurn(SideEffectEnded, flow); }

void ServerControl_TurnCheckFieldEffects(BtlServerFlow *flow) {
  FieldStatusTurnCheck(FieldEffectEnded, flow);
  // Queued after the check returns, so it follows the end commands the callback put in the queue.
  BtlServerCmdQueue_Put(flow->cmdQueue, CMD_FIELD_EFFECTS_DONE, 0u);
}

u32 BtlServerFlow_VrenIDToPos(BtlServerFlow *flow, u8 id) {
  return VrenIDToBattlePos(flow->mainModule, flow->voskCon, id);
}

} // namespace QZ_NS
