// Type-changing and surroundings-dependent moves: Conversion and Conversion 2
// take a type from the user's other moves or the target's last move,
// Camouflage and Secret Power follow the battle's terrain, Weather Ball the
// weather in force and Hidden Power the user's individual values. None
// keeps state between uses.
#include "m2/btl_move_type.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/btl_calc.h"
#include "m2/btl_condition.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"
#include "m2/btl_handler_work.h"
#include "m2/btl_svflow.h"
#include "m2/btl_svflow_services.h"
#include "m2/btl_vren.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

namespace {

// Supplies the event handlers behind six moves and the tables that bind them to events. Each
// handler first checks that the event concerns its own creature, then either rewrites an event
// variable or pushes an effect for the flow to carry out. Terrain is turned into a type and a side
// effect in one place, RuleFor, so Camouflage and both Secret Power handlers agree on it. The
// EventAdd functions hand each move's table and its length to the caller.
enum : u32 {
  TYPE_NORMAL = 0, TYPE_GROUND = 4, TYPE_ROCK = 5, TYPE_FIRE = 9, TYPE_WATER = 10, TYPE_GRASS = 11,
  TYPE_ICE = 14, TYPE_NONE = 17,
  CONVERSION_CANDIDATES = 4,
  SECRET_POWER_CHANCE = 30,
};

s32 Var(u32 id) { return BattleEventVar_GetValue(id); }
// The handlers get the id of the creature they belong to, and an event may be about another one;
// without this test a handler would act on someone else's move.
bool IsUser(u8 id) { return Var(VAR_ATTACKER_ID) == id; }

// Makes the creature single-typed. The effect is filled in between push and pop, and a push that
// gives no work leaves the type alone. The same id serves as both source and target, since the
// moves here change their own user.
void PushChangeType(BtlServerFlow *flow, u8 id, u32 type) {
  if (auto *r = BattleHandler_Push<BtlEffChangeType>(flow, EFFCMD_CHANGE_TYPE, id)) {
    r->typePair = VoskTypePair_MakeMonotype(type);
    r->target = id;
    BattleHandler_PopWork(flow, &r->header);
  }
}

// One row of the terrain rule: Camouflage's type, Secret Power's effect.
struct TerrainRule {
  // The meaning of value depends on kind: a condition for SECRET_POWER_CONDITION, a stat for
  // SECRET_POWER_STAT_DROP, and unused for a flinch. The index goes to SetMoveEffectIndex.
  u32 type, kind, value, index;
};

// Terrain 9, for example, gives the ground type, a speed drop and effect index 2. Terrains without
// a case fall to the normal type with paralysis and index 0, so the result is always filled in.
TerrainRule RuleFor(u32 terrain) {
  switch (terrain) {
  case 0: case 5: return {TYPE_GRASS, SECRET_POWER_CONDITION, COND_SLEEP, 7};
  case 1: case 2: case 3: case 8: case 15: case 17: return {TYPE_GROUND, SECRET_POWER_STAT_DROP, STAT_ACCURACY, 1};
  case 9: return {TYPE_GROUND, SECRET_POWER_STAT_DROP, STAT_SPEED, 2};
  case 6: case 11: case 12: return {TYPE_WATER, SECRET_POWER_STAT_DROP, STAT_ATTACK, 5};
  case 7: return {TYPE_ICE, SECRET_POWER_CONDITION, COND_FREEZE, 3};
  case 13: return {TYPE_ICE, SECRET_POWER_CONDITION, COND_FREEZE, 4};
  case 10: case 19: return {TYPE_ROCK, SECRET_POWER_FLINCH, 0, 6};
  default: return {TYPE_NORMAL, SECRET_POWER_CONDITION, COND_PARALYSIS, 0};
  }
}

void HandlerConversion(BattleEventItem *item, BtlServerFlow *flow, u8 id, s32 *) {
  if (!IsUser(id)) return;
  BattleVren *user = GetBattleVren(flow, id);
  // The item's sub id is the move it was made for, used below to leave that move out of the
  // candidates.
  const u16 own = BattleEventItem_GetSubID(item);
  u32 candidates[CONVERSION_CANDIDATES];
  u32 n = 0;
  const u32 slots = GetBattleVrenMoveCount(user);
  for (u32 s = 0; s < slots && n < CONVERSION_CANDIDATES; s++) {
    const u16 move = MoveGetID(user, s);
    if (move == own) continue;
    const u32 type = QVL_MoveGetType(move);
    // Types the user already has are left out, but repeats are kept. Two water moves and one ice
    // move give three candidates, so water is drawn twice as often as ice.
    if (!DoesVrenHaveType(user, type)) candidates[n++] = type;
  }
  // Also keeps BattleRandom from being called with 0; the move then changes nothing.
  if (n == 0) return;
  PushChangeType(flow, id, candidates[BattleRandom(n)]);
}

// Looks up the types listed for the target's last move type, drops those the user already has and
// draws one of the rest.
void HandlerConversion2(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  if (!IsUser(id)) return;
  BattleVren *target = GetBattleVren(flow, (u32)Var(VAR_TARGET_ID_1));
  if (!target) return;
  const u32 last = BattleVren_GetPrevMoveType(target);
  // TYPE_NONE and anything above it is no real type, so it must not reach the lookup.
  if (last >= TYPE_NONE) return;
  // The list is kept in the flow's shared handler work area rather than on the stack, so its
  // contents matter only within this call.
  u8 *list = (u8 *)BtlServerFlow_GetHandlerWork(flow, BTL_CALC_TYPES);
  BattleVren *user = GetBattleVren(flow, id);
  const u32 found = GetTypeWeaknesses(last, list);
  u32 n = 0;
  // Filters in place. The write index n never passes the read index i, so no entry is lost before
  // it is read: [4, 9, 11] for a user with type 9 becomes [4, 11] with n = 2.
  for (u32 i = 0; i < found; i++)
    if (!DoesVrenHaveType(user, list[i])) list[n++] = list[i];
  if (n == 0) return;
  PushChangeType(flow, id, list[BattleRandom(n)]);
}

void HandlerCamouflage(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  if (!IsUser(id)) return;
  const u32 type = RuleFor(GetBattleTerrain(flow)).type;
  // Compares the whole type pair. A user with two types, one of them the terrain's, still changes
  // to the single type; only a user that is already purely that type is skipped.
  if (VoskTypePair_MakeMonotype(type) == GetVoskType(GetBattleVren(flow, id))) return;
  PushChangeType(flow, id, type);
}

void HandlerSecretPowerStart(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  // Sets just the effect index, so the other two results are not asked for. The subject here is in
  // VAR_VREN_ID, not in the attacker variable that HandlerSecretPower reads.
  if (Var(VAR_VREN_ID) == id) SetMoveEffectIndex(flow, CommonSecretPowerGetParams(flow, nullptr, nullptr));
}

void HandlerSecretPower(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  // Tested before the roll, so a blocked effect uses up no random number.
  if (!IsUser(id) || Var(VAR_EFFECT_BLOCKED)) return;
  // The draw runs from 0 to 99, and 0 to 29 pass: 30 cases in 100.
  if (BattleRandom(100) >= SECRET_POWER_CHANCE) return;
  const u8 target = (u8)Var(VAR_TARGET_ID_1);
  u32 kind = 0, value = 0;
  CommonSecretPowerGetParams(flow, &kind, &value);
  if (kind == SECRET_POWER_CONDITION) {
    if (auto *r = BattleHandler_Push<BtlEffAddCondition>(flow, EFFCMD_ADD_CONDITION, id)) {
      r->target = target;
      r->condition = value;
      // The condition's default data is worked out with the user as its source and written
      // straight into the pushed effect, so it has to happen before the pop.
      BtlCalc_MakeDefaultCondition(value, GetBattleVren(flow, id), &r->value);
      BattleHandler_PopWork(flow, &r->header);
    }
  } else if (kind == SECRET_POWER_STAT_DROP) {
    if (auto *r = BattleHandler_Push<BtlEffStatChange>(flow, EFFCMD_STAT_CHANGE, id)) {
      r->count = 1;
      r->ids[0] = target;
      r->stat = value;
      // One stage down, on the one target in ids[0]; count must match the number of ids filled in.
      r->stages = -1;
      BattleHandler_PopWork(flow, &r->header);
    }
  } else if (auto *r = BattleHandler_Push<BtlEffFlinch>(flow, EFFCMD_FLINCH, id)) {
    r->target = target;
    // The 30 in 100 has already been rolled above, so the flinch itself is pushed at 100 to avoid
    // lowering the odds a second time.
    r->chance = 100;
    BattleHandler_PopWork(flow, &r->header);
  }
}

// The type is rewritten even when it stays, which spends the variable's one
// rewrite: no later handler can change Weather Ball's type.
void HandlerWeatherBallType(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  if (Var(VAR_VREN_ID) != id) return;
  // Starts from the move's present type and index 0, so weather without a case below leaves both
  // as they are.
  u32 type = (u32)Var(VAR_MOVE_TYPE), index = 0;
  switch (GetWeather(flow)) {
  case BTL_WEATHER_SUN: type = TYPE_FIRE, index = 1; break;
  case BTL_WEATHER_RAIN: type = TYPE_WATER, index = 4; break;
  case BTL_WEATHER_HAIL: type = TYPE_ICE, index = 2; break;
  case BTL_WEATHER_SANDSTORM: type = TYPE_ROCK, index = 3; break;
  default: break;
  }
  BattleEventVar_RewriteValue(VAR_MOVE_TYPE, (s32)type);
  SetMoveEffectIndex(flow, index);
}

void HandlerWeatherBallPower(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  // Doubles in any non-zero weather, including one that has no case in the type handler: a power
  // of 50 becomes 100.
  if (IsUser(id) && GetWeather(flow) != 0)
    BattleEventVar_RewriteValue(VAR_MOVE_POWER, Var(VAR_MOVE_POWER) * 2);
}

// Goes from the battle creature back to the party data it came from. Both Hidden Power handlers
// read this record, so type and power derive from the same values.
BoxVsk *UserRecord(BtlServerFlow *flow, u8 id) { return VoskParty_GetBoxVsk(GetSrcData(GetBattleVren(flow, id))); }

void HandlerHiddenPowerType(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  if (Var(VAR_VREN_ID) == id) BattleEventVar_RewriteValue(VAR_MOVE_TYPE, (s32)getHiddenPowerType(UserRecord(flow, id)));
}

void HandlerHiddenPowerPower(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  // Replaces the move's listed power outright; nothing is stored between the type event and this
  // one, each working from the record afresh.
  if (IsUser(id)) BattleEventVar_RewriteValue(VAR_MOVE_POWER, (s32)getHiddenPowerBasePwr(UserRecord(flow, id)));
}

// The array length is deduced from the table itself, so adding a row to a table changes the
// reported count with it.
template <size_t N> const BattleEventHandlerRow *List(BattleEventHandlerRow (&rows)[N], u32 *count) {
  *count = (u32)N;
  return rows;
}

} // namespace

// Either output may be null when the caller wants less; the effect index is returned in every
// case.
u32 CommonSecretPowerGetParams(BtlServerFlow *flow, u32 *kind, u32 *value) {
  const TerrainRule rule = RuleFor(GetBattleTerrain(flow));
  if (kind) *kind = rule.kind;
  if (value) *value = rule.value;
  return rule.index;
}

// Event ids are the ROM's (the kit's binding list); the handlers the program's.
QZ_MACHDATA static BattleEventHandlerRow sHandlersConversion[1] = {{0, HandlerConversion}};
// The layout text mirrors the two fields of a row, a 32-bit event id and a handler pointer, and
// has to change if the row type does.
QZ_ASSET(QZ_GAME_CODE, "btl_move_type_sHandlersConversion", sHandlersConversion, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersConversion2[1] = {{0, HandlerConversion2}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_type_sHandlersConversion2", sHandlersConversion2, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersCamouflage[1] = {{0, HandlerCamouflage}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_type_sHandlersCamouflage", sHandlersCamouflage, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersSecretPower[2] = {{0, HandlerSecretPower},
                                                                   {0, HandlerSecretPowerStart}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_type_sHandlersSecretPower", sHandlersSecretPower, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersWeatherBall[2] = {{0, HandlerWeatherBallType},
                                                                   {0, HandlerWeatherBallPower}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_type_sHandlersWeatherBall", sHandlersWeatherBall, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersHiddenPower[2] = {{0, HandlerHiddenPowerType},
                                                                   {0, HandlerHiddenPowerPower}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_type_sHandlersHiddenPower", sHandlersHiddenPower, "u32,ptr")

const BattleEventHandlerRow *EventAddConversion(u32 *count) { return List(sHandlersConversion, count); }
// The returned table is static, so the caller must not free it.
const BattleEventHandlerRow *EventAddConversion2(u32 *count) { return List(sHandlersConversion2, count); }
const BattleEventHandlerRow *EventAddCamouflage(u32 *count) { return List(sHandlersCamouflage, count); }
const BattleEventHandlerRow *EventAddSecretPower(u32 *count) { return List(sHandlersSecretPower, count); }
const BattleEventHandlerRow *EventAddWeatherBall(u32 *count) { return List(sHandlersWeatherBall, count); }
const BattleEventHandlerRow *EventAddHiddenPower(u32 *count) { return List(sHandlersHiddenPower, count); }

} // namespace QZ_NS
