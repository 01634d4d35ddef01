// A damaging move's damage: the hits and their count, the targets that absorb
// the move, one damage list per side from the formula and its handler
// events, lowering HP with its display and messages, and what follows each
// hit; with the type checks, floating and endurance.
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

namespace QZ_NS {

namespace {

// The ratios are fixed-point numbers in which 4096 is 1. So 3072 is 0.75, 2048 is 0.5 and 6144 is
// 1.5. The MIN and MAX pairs bound the product of the handlers' factors: 41 is about 0.01, 410
// about 0.1, 131072 is 32 and 2097152 is 512.
enum : u32 {
  RATIO_ONE = 4096,
  RATIO_SPREAD = 3072,
  RATIO_HALF = 2048,
  RATIO_ONE_HALF = 6144,
  POWER_RATIO_MIN = 41,
  POWER_RATIO_MAX = 2097152,
  STAT_RATIO_MIN = 410,
  STAT_RATIO_MAX = 131072,
  DAMAGE_RATIO_MIN = 41,
  DAMAGE_RATIO_MAX = 131072,
  MOVE_PARAM_CRIT_STAGE = 7,
  MOVE_PARAM_MAX_HITS = 8,
  MOVE_PARAM_FLINCH = 10,
  CATEGORY_PHYSICAL = 1,
  CATEGORY_SPECIAL = 2,
  TYPE_FLYING = 2,
  TYPE_ROCK = 5,
  TYPE_FIRE = 9,
  TYPE_WATER = 10,
  TYPE_NONE = 17,
  WEATHER_SUN = 1,
  WEATHER_RAIN = 2,
  WEATHER_SANDSTORM = 4,
  STATUS_SLEEP = 2,
  STATUS_FREEZE = 3,
  STATUS_BURN = 4,
  ABILITY_BURN_PROOF_ATTACK = 62,
  // Effectiveness codes are ordered around this value: lower codes weaken the hit and higher ones
  // strengthen it. The display code relies on that order when it compares with < and >.
  EFF_NEUTRAL = 3,
  EFFECT_DONE = 1 << 0,
  EFFECT_ANIMATED = 1 << 1,
  QUALITY_DAMAGE_CONDITION = 4,
  QUALITY_DAMAGE_TARGET_STAT = 6,
  QUALITY_DAMAGE_USER_STAT = 7,
  TURN_FLAG_DAMAGED = 2,
  TURN_FLAG_FLINCHED = 4,
  TURN_FLAG_FLINCH_GUARD = 5,
  TURN_FLAG_FLINCH_HELD = 6,
  ITEM_REACTION_HP = 1,
  RECORD_OWN_SIDE_DAMAGED = 77,
  ENDURE_MOVE = 1,
  SC_DAMAGE_RECORD = 45,
  SC_ANIMATION = 48,
  SC_DAMAGE_EFFECT = 51,
  SC_EFFECT_AT_POS = 77,
  SC_EFFECT_BETWEEN = 78,
  SC_SUBSTITUTE_DAMAGE = 84,
  SC_STD_MSG = 90,
  VIEW_MULTI_HIT_START = 638,
  VIEW_MULTI_HIT_END = 657,
  STD_MSG_HITS = 32,
  STD_MSG_SUPER = 78,
  STD_MSG_WEAK = 79,
  STD_MSG_CRITICAL = 81,
  MSG_FAINTED = 0,
  MSG_CRITICAL_ON = 384,
  MSG_ENDURED = 514,
  MSG_SUBSTITUTE_HIT = 791,
  MSG_SUPER_ONE = 6,
  MSG_WEAK_ONE = 15,
  // These three flags fill the top of a 16-bit entry word. Below them, bits 0 to 4 hold the
  // battler's ID, bits 5 to 8 the effectiveness code and bits 9 to 12 the kind of endurance.
  DAMAGE_BIT_CRITICAL = 1 << 13,
  DAMAGE_BIT_FIXED = 1 << 14,
  DAMAGE_BIT_SUBSTITUTE = 1 << 15,
  // The two kinds are bits, so a battler whose substitute broke between two hits can carry both in
  // the damaged set.
  DAMAGE_KIND_DIRECT = 1,
  DAMAGE_KIND_SUBSTITUTE = 2,
  SET_DAMAGED = 2,
};

// MEASURE_ALL counts damage to a substitute together with direct damage. MEASURE_HP counts direct
// damage alone and leaves out battlers that had just their substitute hit.
enum : u32 { MEASURE_ALL = 0, MEASURE_HP = 1 };

// Scratch of the damage step: the hits of one list.
struct Hits {
  // The arrays run in parallel: index i describes the same hit in each of them. With three slots,
  // the loop that fills them has to stop at three.
  BattleVren *vrens[3];
  u16 damage[3];
  u8 effectiveness[3];
  u8 critical[3];
  u8 endure[3];
};

// The three readers must match the packing in ServerControl_CalcDamageList. A word of 8323 is 8192
// + 128 + 3: a critical hit, effectiveness code 4, on battler 3.
u8 IdOf(u16 word) { return (u8)(word & 0x1F); }
u8 EffOf(u16 word) { return (u8)((word >> 5) & 0xF); }
u8 EndureOf(u16 word) { return (u8)((word >> 9) & 0xF); }

u32 PosOf(BtlServerFlow *flow, const BattleVren *vren) { return GetBattlePos(&flow->posTable, GetVrenID(vren)); }

void StdMsg(BtlServerFlow *flow, u32 id) { BtlServerCmdQueue_PutMsg(flow->queue, SC_STD_MSG, id, BTL_MSG_END); }

void StdMsgArg(BtlServerFlow *flow, u32 id, u32 arg) {
  BtlServerCmdQueue_PutMsg(flow->queue, SC_STD_MSG, id, arg, BTL_MSG_END);
}

void SetMsg(BtlServerFlow *flow, u32 id, const BattleVren *vren) {
  BtlServerCmdQueue_PutMsg(flow->queue, BTL_SC_SET_MSG, id, GetVrenID(vren), BTL_MSG_END);
}

// One event with an attacker and a move in a frame of its own.
void FireAttackerMove(BtlServerFlow *flow, u32 eventId, BattleVren *attacker, BattleVren *defender,
                      const BtlMoveParam *param) {
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetConstValue(BTL_VAR_ATTACKER, GetVrenID(attacker));
  if (defender) BattleEventVar_SetConstValue(BTL_VAR_DEFENDER, GetVrenID(defender));
  BattleEventVar_SetConstValue(BTL_VAR_MOVE_ID, param->move);
  BattleEventVar_SetConstValue(BTL_VAR_MOVE_TYPE, param->moveType);
  BattleEvent_CallHandlers(flow, eventId);
  BattleEventVar_Pop(__LINE__);
}

void FireBattler(BtlServerFlow *flow, u32 eventId, BattleVren *vren) {
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetConstValue(BTL_VAR_BATTLER, GetVrenID(vren));
  BattleEvent_CallHandlers(flow, eventId);
  BattleEventVar_Pop(__LINE__);
}

s32 SetIndex(const BtlVrenSet *set, const BattleVren *vren) {
  for (u32 i = 0; i < set->count; i++)
    if (set->vrens[i] == vren) return (s32)i;
  return -1;
}

// Adds a battler's damage to the damaged set, direct or to its substitute.
void AddDamage(BtlVrenSet *set, BattleVren *vren, u32 damage, BOOL substitute) {
  s32 i = SetIndex(set, vren);
  // The battler is looked up again after the add, because the set may not have taken it. In that
  // case the damage is not recorded, since there is no slot to write to.
  if (i < 0) {
    BtlVrenSet_Add(set, vren);
    if ((i = SetIndex(set, vren)) < 0) return;
  }
  if (substitute) {
    // Amounts add up over the hits of a move, so two hits of 20 leave 40 here. The sum is kept to
    // 16 bits.
    set->substituteDamage[i] = (u16)(set->substituteDamage[i] + damage);
    set->damageKind[i] |= DAMAGE_KIND_SUBSTITUTE;
  } else {
    set->damage[i] = (u16)(set->damage[i] + damage);
    set->damageKind[i] |= DAMAGE_KIND_DIRECT;
  }
}

// round(value x ratio) in 16 bits.
u16 Ratio16(u32 value, s64 ratio) { return (u16)fixed_round(value, (u32)ratio); }

u32 CategoryOf(u16 move) { return QVL_MoveGetCategory(move); }

// The staged, critical or raw value of a battler's stat.
u32 StatValue(const BattleVren *vren, u32 stat, BOOL raw, BOOL critical) {
  // A request for the raw stat wins over a critical hit, so the order of these two tests matters
  // when both are set.
  if (raw) return (u32)RawBattleVrenStat(vren, stat);
  if (critical) return (u32)CritAtkDefLevel(vren, stat);
  return (u32)GetBattleVrenStat(vren, stat);
}

// List 0 holds the hits on the attacker's side and list 1 those on the other side. Multi-hit moves
// use list 1.
BtlFlowDamageList *List(BtlServerFlow *flow, u32 n) { return &flow->damageLists[n]; }

} // namespace

// ---------------------------------------------------------------- small calculations

BOOL BtlCalc_RollCritical(u32 stage) {
  // The odds are one in N by stage: stage 0 is 1 in 16, stage 1 is 1 in 8, and stage 4 or above is
  // 1 in 2.
  static constexpr u8 kOdds[5] = {16, 8, 4, 3, 2};
  return BattleRandom(kOdds[stage < 4 ? stage : 4]) == 0;
}

// Sun raises fire to 1.5 and halves water, and rain does the opposite. The other combinations
// return 4096, which the caller recognises and skips.
u32 WeatherPowerMod(u32 weather, u32 moveType) {
  if (weather == WEATHER_SUN) return moveType == TYPE_FIRE ? RATIO_ONE_HALF : moveType == TYPE_WATER ? RATIO_HALF : RATIO_ONE;
  if (weather == WEATHER_RAIN) return moveType == TYPE_FIRE ? RATIO_HALF : moveType == TYPE_WATER ? RATIO_ONE_HALF : RATIO_ONE;
  return RATIO_ONE;
}

// The shifts round down: a damage of 7 becomes 3 with code 2 and 1 with code 1, while code 5 makes
// it 28. Code 3 falls to the default and leaves the damage as it is.
u32 TypeEffectivenessPowerMod(u32 damage, u32 code) {
  switch (code) {
  case 0: return 0;
  case 1: return damage >> 2;
  case 2: return damage >> 1;
  case 4: return damage << 1;
  case 5: return damage << 2;
  default: return damage;
  }
}

// A hit of 120 on a battler with 80 HP counts as 80, so totals and drains work with HP that was
// really there to lose.
u32 ClampDamageToHP(const BattleVren *vren, u32 damage) {
  const u32 hp = (u32)GetBattleVrenStat(vren, BVP_HP);
  return damage < hp ? damage : hp;
}

void BtlVrenSet_CopyAllies(const BtlVrenSet *from, BtlVrenSet *to, const BattleVren *vren) {
  // The destination is emptied before the source is read, so the two arguments must be different
  // sets.
  BtlVrenSet_Clear(to);
  const u32 own = GetClientIDFromVrenID(GetVrenID(vren));
  for (u32 i = 0; i < from->count; i++)
    if (!AreClientsOnOppositeSides(own, GetClientIDFromVrenID(GetVrenID(from->vrens[i])))) BtlVrenSet_Add(to, from->vrens[i]);
}

void BtlVrenSet_CopyOpponents(const BtlVrenSet *from, BtlVrenSet *to, const BattleVren *vren) {
  BtlVrenSet_Clear(to);
  const u32 own = GetClientIDFromVrenID(GetVrenID(vren));
  for (u32 i = 0; i < from->count; i++)
    if (AreClientsOnOppositeSides(own, GetClientIDFromVrenID(GetVrenID(from->vrens[i])))) BtlVrenSet_Add(to, from->vrens[i]);
}

// ---------------------------------------------------------------- hit work and damage lists

BOOL BtlFlowHitWork_IsMultiHit(const BtlFlowHitWork *hits) { return hits->multiHit != 0; }
BOOL BtlFlowHitWork_IsFirstHit(const BtlFlowHitWork *hits) { return hits->hitsDone == 0; }
// Keeps the first code that is not neutral. Over several hits a neutral one does not hide it, and
// a later code does not replace it, so a single message can stand for the whole move.
void BtlFlowHitWork_SetEffectiveness(BtlFlowHitWork *hits, u32 code) {
  if (hits->effectiveness == EFF_NEUTRAL) hits->effectiveness = (u8)code;
}

u32 BtlFlowDamageList_GetCount(const BtlFlowDamageList *list) { return list->entries; }

u32 BtlFlowDamageList_GetTotalDamage(const BtlFlowDamageList *list) {
  u32 sum = 0;
  for (u32 i = 0; i < list->entries; i++) sum += list->entry[i].damage;
  return sum;
}

// The caller must provide room for one ID per entry, up to BTL_DAMAGE_LIST_MAX, since the output
// has no length check.
u32 BtlFlowDamageList_GetVrens(const BtlFlowDamageList *list, u8 *out) {
  for (u32 i = 0; i < list->entries; i++) out[i] = IdOf(list->entry[i].word);
  return list->entries;
}

// ---------------------------------------------------------------- events of the damage steps

void ServerControl_DamageProcessStart(BtlServerFlow *flow, BattleVren *attacker, const BtlMoveParam *param) {
  FireAttackerMove(flow, BTL_EVENT_DAMAGE_PROCESS_START, attacker, nullptr, param);
}

// Resets the hit work and decides how many hits the move makes. It has to run before the first
// damage list, because the first-hit test and the collected effectiveness start from the values
// set here. It returns FALSE for a move with a single hit.
BOOL ServerEvent_CheckMultihitHits(BtlServerFlow *flow, BattleVren *attacker, u16 move, BtlFlowHitWork *hits) {
  hits->hitsDone = 0;
  hits->effectiveness = EFF_NEUTRAL;
  const u32 max = QVL_MoveGetParam(move, MOVE_PARAM_MAX_HITS);
  if (max < 2) {
    hits->hitCount = 1;
    hits->checkEachHit = 0;
    hits->multiHit = 0;
    return FALSE;
  }
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetConstValue(BTL_VAR_ATTACKER, GetVrenID(attacker));
  BattleEventVar_SetConstValue(BTL_VAR_HIT_COUNT_MAX, max);
  // The rolled count is only a proposal, which handlers can change before it is read back below.
  BattleEventVar_SetValue(BTL_VAR_HIT_COUNT, BtlCalc_RollHitCount(max));
  BattleEventVar_SetRewriteOnceValue(BTL_VAR_GEN_FLAG, 0);
  BattleEventVar_SetRewriteOnceValue(BTL_VAR_AVOID_FLAG, 0);
  BattleEvent_CallHandlers(flow, BTL_EVENT_CHECK_MULTIHIT_HITS);
  // The general flag grants the full number of hits and drops the check between them, but just for
  // moves with a maximum of 5 or less. A larger maximum uses the count and the per-hit check from
  // the other branch.
  if (max <= 5 && BattleEventVar_GetValue(BTL_VAR_GEN_FLAG)) {
    hits->hitCount = (u8)max;
    hits->checkEachHit = 0;
  } else {
    hits->hitCount = (u8)BattleEventVar_GetValue(BTL_VAR_HIT_COUNT);
    hits->checkEachHit = (u8)(BattleEventVar_GetValue(BTL_VAR_AVOID_FLAG) != 0);
  }
  BattleEventVar_Pop(__LINE__);
  hits->multiHit = 1;
  return TRUE;
}

// Asks handlers about each target in turn. A target that absorbs the move gets a second event that
// applies the result and then leaves the set, so the damage steps that follow do not see it.
void ServerControl_CheckDamageToRecover(BtlServerFlow *flow, BattleVren *attacker, const BtlMoveParam *param,
                                        BtlVrenSet *targets) {
  for (u32 i = 0; i < BtlVrenSet_GetCount(targets);) {
    BattleVren *target = BtlVrenSet_Get(targets, i);
    BattleEventVar_Push(__LINE__);
    BattleEventVar_SetConstValue(BTL_VAR_ATTACKER, GetVrenID(attacker));
    BattleEventVar_SetConstValue(BTL_VAR_DEFENDER, GetVrenID(target));
    BattleEventVar_SetConstValue(BTL_VAR_MOVE_TYPE, param->moveType);
    BattleEventVar_SetRewriteOnceValue(BTL_VAR_GEN_FLAG, 0);
    BattleEvent_CallHandlers(flow, BTL_EVENT_CHECK_DAMAGE_TO_RECOVER);
    const BOOL absorbs = BattleEventVar_GetValue(BTL_VAR_GEN_FLAG) != 0;
    BattleEventVar_Pop(__LINE__);
    if (!absorbs) {
      // The index moves on only when the target stays. After a removal the next target is expected
      // at the same index, and advancing there would skip it.
      i++;
      continue;
    }
    // The move has had an effect even though it does no damage to this target, so it must not be
    // counted as one that did nothing.
    flow->frame->effect.flags |= EFFECT_DONE;
    BattleEventVar_Push(__LINE__);
    BattleEventVar_SetConstValue(BTL_VAR_ATTACKER, GetVrenID(attacker));
    BattleEventVar_SetConstValue(BTL_VAR_DEFENDER, GetVrenID(target));
    BattleEvent_CallHandlers(flow, BTL_EVENT_APPLY_DAMAGE_TO_RECOVER);
    BattleEventVar_Pop(__LINE__);
    BtlVrenSet_Remove(targets, target);
  }
}

void ServerControl_CheckItemReaction(BtlServerFlow *flow, BattleVren *vren, u32 reason) {
  // Without a held item there is nothing to react, so the event and its frame are skipped.
  if (!GetBattleVrenHeldItem(vren)) return;
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetConstValue(BTL_VAR_BATTLER, GetVrenID(vren));
  BattleEventVar_SetConstValue(BTL_VAR_ITEM_REACTION, reason);
  BattleEvent_CallHandlers(flow, BTL_EVENT_CHECK_ITEM_REACTION);
  BattleEventVar_Pop(__LINE__);
}

// ---------------------------------------------------------------- the formula

BOOL ServerEvent_CheckCritical(BtlServerFlow *flow, BattleVren *attacker, BattleVren *target, u16 move) {
  const u32 stage = QVL_MoveGetParam(move, MOVE_PARAM_CRIT_STAGE) + BattleVren_GetCritStage(attacker);
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetConstValue(BTL_VAR_DEFENDER, GetVrenID(target));
  BattleEventVar_SetConstValue(BTL_VAR_ATTACKER, GetVrenID(attacker));
  BattleEventVar_SetValue(BTL_VAR_CRITICAL_RANK, stage);
  BattleEventVar_SetRewriteOnceValue(BTL_VAR_FAIL_FLAG, 0);
  BattleEvent_CallHandlers(flow, BTL_EVENT_CHECK_CRITICAL);
  BOOL critical = FALSE;
  // The fail flag is tested first, so a handler can prevent a critical hit even for a move that is
  // otherwise sure to land one. A random number is drawn only if neither rule has settled the
  // matter.
  if (!BattleEventVar_GetValue(BTL_VAR_FAIL_FLAG))
    critical = QVL_MoveIsAlwaysCrit(move) ? TRUE : BtlCalc_RollCritical((u32)BattleEventVar_GetValue(BTL_VAR_CRITICAL_RANK));
  BattleEventVar_Pop(__LINE__);
  return critical;
}

// Works in two events inside one frame: the first can replace the base power, the second collects
// factors into a bounded ratio. A power of 60 with a ratio of 6144 gives 90.
u16 ServerEvent_GetMovePower(BtlServerFlow *flow, BattleVren *attacker, BattleVren *target, const BtlMoveParam *param) {
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetConstValue(BTL_VAR_ATTACKER, GetVrenID(attacker));
  BattleEventVar_SetConstValue(BTL_VAR_DEFENDER, GetVrenID(target));
  BattleEventVar_SetConstValue(BTL_VAR_MOVE_ID, param->move);
  BattleEventVar_SetConstValue(BTL_VAR_MOVE_TYPE, param->moveType);
  BattleEventVar_SetConstValue(BTL_VAR_MOVE_CATEGORY, param->category);
  BattleEventVar_SetRewriteOnceValue(BTL_VAR_MOVE_POWER, QVL_MoveGetBasePower(param->move));
  BattleEvent_CallHandlers(flow, BTL_EVENT_GET_MOVE_POWER);
  BattleEventVar_SetMulValue(BTL_VAR_POWER_RATIO, RATIO_ONE, POWER_RATIO_MIN, POWER_RATIO_MAX);
  BattleEvent_CallHandlers(flow, BTL_EVENT_GET_MOVE_POWER_RATIO);
  const u16 power = Ratio16((u32)BattleEventVar_GetValue(BTL_VAR_MOVE_POWER), BattleEventVar_GetValue(BTL_VAR_POWER_RATIO));
  BattleEventVar_Pop(__LINE__);
  return power;
}

// The first event chooses whose stat is read and whether its stages count, and the second changes
// the value and its ratio. The category from the move's data selects attack or special attack.
u16 ServerEvent_GetAttackPower(BtlServerFlow *flow, BattleVren *attacker, BattleVren *target, const BtlMoveParam *param,
                               BOOL critical) {
  const u32 category = CategoryOf(param->move);
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetConstValue(BTL_VAR_ATTACKER, GetVrenID(attacker));
  BattleEventVar_SetConstValue(BTL_VAR_DEFENDER, GetVrenID(target));
  BattleEventVar_SetValue(BTL_VAR_SWAP_BATTLER, BTL_FLOW_NO_VREN);
  BattleEventVar_SetValue(BTL_VAR_GEN_FLAG, 0);
  BattleEvent_CallHandlers(flow, BTL_EVENT_GET_ATTACKER_STAT);
  const BattleVren *source = attacker;
  const u32 swap = (u32)BattleEventVar_GetValue(BTL_VAR_SWAP_BATTLER);
  // Handlers can name another battler whose stat is used instead. If that ID finds no battler, the
  // attacker remains the source.
  if (swap != BTL_FLOW_NO_VREN)
    if (const BattleVren *v = GetBattleVren(flow, (u8)swap)) source = v;
  const u32 stat = category == CATEGORY_SPECIAL ? BVP_SP_ATTACK : BVP_ATTACK;
  const u32 value = StatValue(source, stat, BattleEventVar_GetValue(BTL_VAR_GEN_FLAG) != 0, critical);
  BattleEventVar_SetConstValue(BTL_VAR_MOVE_ID, param->move);
  BattleEventVar_SetConstValue(BTL_VAR_MOVE_TYPE, param->moveType);
  BattleEventVar_SetConstValue(BTL_VAR_MOVE_CATEGORY, param->category);
  BattleEventVar_SetValue(BTL_VAR_ATTACK_POWER, value);
  BattleEventVar_SetMulValue(BTL_VAR_RATIO, RATIO_ONE, STAT_RATIO_MIN, STAT_RATIO_MAX);
  BattleEvent_CallHandlers(flow, BTL_EVENT_GET_ATTACK_POWER);
  const u16 attack = Ratio16((u32)BattleEventVar_GetValue(BTL_VAR_ATTACK_POWER), BattleEventVar_GetValue(BTL_VAR_RATIO));
  BattleEventVar_Pop(__LINE__);
  return attack;
}

// Returns 0 while a handler suppresses the weather, though the field itself still has it. Damage
// and condition rules call this and not GetFieldWeather, so they follow the suppression.
u32 ServerEvent_GetWeather(BtlServerFlow *flow) {
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetRewriteOnceValue(BTL_VAR_FAIL_FLAG, 0);
  BattleEvent_CallHandlers(flow, BTL_EVENT_GET_WEATHER);
  const BOOL suppressed = BattleEventVar_GetValue(BTL_VAR_FAIL_FLAG) != 0;
  BattleEventVar_Pop(__LINE__);
  return suppressed ? 0 : GetFieldWeather();
}

// Picks the defence stat, applies the sandstorm bonus and then lets handlers scale the result. The
// first frame is closed before the weather is asked for, and the second event gets a frame of its
// own.
u16 ServerEvent_GetTargetDefenses(BtlServerFlow *flow, BattleVren *attacker, BattleVren *target,
                                  const BtlMoveParam *param, BOOL critical) {
  const BOOL special = CategoryOf(param->move) == CATEGORY_SPECIAL;
  u32 reported = param->category;
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetConstValue(BTL_VAR_ATTACKER, GetVrenID(attacker));
  BattleEventVar_SetConstValue(BTL_VAR_DEFENDER, GetVrenID(target));
  BattleEventVar_SetConstValue(BTL_VAR_DEFENSE_STAT, special ? BVP_SP_DEFENSE : BVP_DEFENSE);
  BattleEventVar_SetRewriteOnceValue(BTL_VAR_SWAP_DEFENSE_FLAG, 0);
  BattleEventVar_SetRewriteOnceValue(BTL_VAR_GEN_FLAG, 0);
  BattleEvent_CallHandlers(flow, BTL_EVENT_GET_DEFENDER_STAT);
  u32 stat = special ? BVP_SP_DEFENSE : BVP_DEFENSE;
  // A swap uses the opposite defence stat, and the category given to the second event follows it.
  // A special move that strikes defence is therefore reported there as physical.
  if (BattleEventVar_GetValue(BTL_VAR_SWAP_DEFENSE_FLAG)) {
    stat = special ? BVP_DEFENSE : BVP_SP_DEFENSE;
    reported = stat == BVP_DEFENSE ? CATEGORY_PHYSICAL : CATEGORY_SPECIAL;
  }
  u32 value = StatValue(target, stat, BattleEventVar_GetValue(BTL_VAR_GEN_FLAG) != 0, critical);
  BattleEventVar_Pop(__LINE__);
  // The bonus of 1.5 depends on the stat that was finally chosen, not on the move's category.
  // After a swap, a physical move can meet it and a special move can avoid it.
  if (stat == BVP_SP_DEFENSE && ServerEvent_GetWeather(flow) == WEATHER_SANDSTORM && DoesVrenHaveType(target, TYPE_ROCK))
    value = fixed_round(value, RATIO_ONE_HALF);
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetConstValue(BTL_VAR_ATTACKER, GetVrenID(attacker));
  BattleEventVar_SetConstValue(BTL_VAR_DEFENDER, GetVrenID(target));
  BattleEventVar_SetConstValue(BTL_VAR_MOVE_ID, param->move);
  BattleEventVar_SetConstValue(BTL_VAR_MOVE_TYPE, param->moveType);
  BattleEventVar_SetConstValue(BTL_VAR_MOVE_CATEGORY, reported);
  BattleEventVar_SetValue(BTL_VAR_DEFENSE_POWER, value);
  BattleEventVar_SetMulValue(BTL_VAR_RATIO, RATIO_ONE, STAT_RATIO_MIN, STAT_RATIO_MAX);
  BattleEvent_CallHandlers(flow, BTL_EVENT_GET_DEFENSE_POWER);
  const u16 defense = Ratio16((u32)BattleEventVar_GetValue(BTL_VAR_DEFENSE_POWER), BattleEventVar_GetValue(BTL_VAR_RATIO));
  BattleEventVar_Pop(__LINE__);
  return defense;
}

// First settles whether the types count as the same, starting from the attacker's real types, then
// asks for the size of the bonus. Handlers can change either answer; without them the ratio is
// 6144 or 4096.
u32 ServerEvent_SameTypeAttackBonus(BtlServerFlow *flow, BattleVren *attacker, u32 moveType) {
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetConstValue(BTL_VAR_BATTLER, GetVrenID(attacker));
  BattleEventVar_SetRewriteOnceValue(BTL_VAR_GEN_FLAG, DoesVrenHaveType(attacker, moveType) ? 1 : 0);
  BattleEvent_CallHandlers(flow, BTL_EVENT_CHECK_SAME_TYPE_BONUS);
  const BOOL same = BattleEventVar_GetValue(BTL_VAR_GEN_FLAG) != 0;
  BattleEventVar_SetConstValue(BTL_VAR_SAME_TYPE_FLAG, same);
  BattleEventVar_SetValue(BTL_VAR_RATIO, same ? RATIO_ONE_HALF : RATIO_ONE);
  BattleEvent_CallHandlers(flow, BTL_EVENT_GET_SAME_TYPE_BONUS);
  const u32 ratio = (u32)BattleEventVar_GetValue(BTL_VAR_RATIO);
  BattleEventVar_Pop(__LINE__);
  return ratio;
}

// Returns TRUE when handlers gave a fixed amount, in which case the formula is skipped. Otherwise
// the factors are applied one after another in whole numbers, so changing their order would change
// the rounding. The end event fires in both cases.
BOOL ServerEvent_CalcDamage(BtlServerFlow *flow, BattleVren *attacker, BattleVren *target, const BtlMoveParam *param,
                            u32 effectiveness, u32 ratio, BOOL critical, BOOL minimumRoll, u16 *out) {
  const u32 category = CategoryOf(param->move);
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetConstValue(BTL_VAR_TYPE_EFFECTIVENESS, effectiveness);
  BattleEventVar_SetConstValue(BTL_VAR_ATTACKER, GetVrenID(attacker));
  BattleEventVar_SetConstValue(BTL_VAR_DEFENDER, GetVrenID(target));
  BattleEventVar_SetConstValue(BTL_VAR_CRITICAL_FLAG, critical);
  BattleEventVar_SetConstValue(BTL_VAR_MOVE_TYPE, param->moveType);
  BattleEventVar_SetConstValue(BTL_VAR_MOVE_ID, param->move);
  BattleEventVar_SetConstValue(BTL_VAR_MOVE_CATEGORY, category);
  BattleEventVar_SetValue(BTL_VAR_FIXED_DAMAGE, 0);
  BattleEvent_CallHandlers(flow, BTL_EVENT_FIXED_DAMAGE);
  BOOL fixed = FALSE;
  u32 damage;
  // A fixed amount of 0 means that no handler gave one, so the formula takes over.
  if (const s64 given = BattleEventVar_GetValue(BTL_VAR_FIXED_DAMAGE)) {
    damage = (u32)given;
    fixed = TRUE;
  } else {
    const u32 power = ServerEvent_GetMovePower(flow, attacker, target, param);
    const u32 attack = ServerEvent_GetAttackPower(flow, attacker, target, param, critical);
    const u32 defense = ServerEvent_GetTargetDefenses(flow, attacker, target, param, critical);
    const u32 level = (u32)GetBattleVrenStat(attacker, BVP_LEVEL);
    // No rule divides by a defence of 0; it counts as 1.
    damage = CalcBaseDamage(power, attack, level, defense ? defense : 1);
    // Ratios of exactly 4096 are skipped here and for the weather, since they would leave the
    // damage unchanged.
    if (ratio != RATIO_ONE) damage = fixed_round(damage, ratio);
    const u32 weather = WeatherPowerMod(ServerEvent_GetWeather(flow), param->moveType);
    if (weather != RATIO_ONE) damage = fixed_round(damage, weather);
    // As an example, a base of 50 doubles to 100 on a critical hit, a factor of 90 gives 90, the
    // same-type bonus 135 and effectiveness code 4 gives 270. A burned physical attacker then ends
    // at 135.
    if (critical) damage *= 2;
    // The random factor runs from 85 to 100 percent. minimumRoll fixes it at 85 and uses no random
    // number.
    const u32 factor = minimumRoll ? 85 : 100 - BattleRandom(16);
    damage = damage * factor / 100;
    // A move without a type gets no same-type bonus, so its events are not fired either.
    if (param->moveType != TYPE_NONE)
      damage = fixed_round(damage, ServerEvent_SameTypeAttackBonus(flow, attacker, param->moveType));
    damage = TypeEffectivenessPowerMod(damage, effectiveness);
    // Burn halves the damage by the category in the move's data. The effective ability is
    // compared, not the plain one, so the exception depends on the ability being in force.
    if (category == CATEGORY_PHYSICAL && GetBattleVrenStatus(attacker) == STATUS_BURN &&
        GetBattleVrenStat(attacker, BVP_EFFECTIVE_ABILITY) != (s32)ABILITY_BURN_PROOF_ATTACK)
      damage = damage * 50 / 100;
    // Rounding down can reach 0, for example 1 halved. The floor of 1 is applied before the
    // handlers' final ratio, not after it.
    if (damage == 0) damage = 1;
    BattleEventVar_SetMulValue(BTL_VAR_RATIO, RATIO_ONE, DAMAGE_RATIO_MIN, DAMAGE_RATIO_MAX);
    BattleEventVar_SetValue(BTL_VAR_DAMAGE, damage);
    BattleEvent_CallHandlers(flow, BTL_EVENT_CALC_DAMAGE);
    damage = fixed_round((u32)BattleEventVar_GetValue(BTL_VAR_DAMAGE), (u32)BattleEventVar_GetValue(BTL_VAR_RATIO));
  }
  BattleEvent_CallHandlers(flow, BTL_EVENT_CALC_DAMAGE_END);
  BattleEventVar_Pop(__LINE__);
  *out = (u16)damage;
  return fixed;
}

// Returns 0 without an event when the target survives the hit. Otherwise handlers may give a
// cause, and the damage is lowered through the pointer to leave 1 HP: with 80 HP, a hit of 80
// becomes 79.
u32 ServerEvent_CheckEndure(BtlServerFlow *flow, BattleVren *attacker, BattleVren *target, BOOL fromMove, u16 *damage) {
  const u32 hp = (u32)GetBattleVrenStat(target, BVP_HP);
  if (*damage < hp) return 0;
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetConstValue(BTL_VAR_ATTACKER, GetVrenID(attacker));
  BattleEventVar_SetConstValue(BTL_VAR_DEFENDER, GetVrenID(target));
  BattleEventVar_SetConstValue(BTL_VAR_GEN_FLAG, fromMove);
  BattleEventVar_SetRewriteOnceValue(BTL_VAR_ENDURE_CAUSE, 0);
  BattleEvent_CallHandlers(flow, BTL_EVENT_CHECK_ENDURE);
  const u32 kind = (u32)BattleEventVar_GetValue(BTL_VAR_ENDURE_CAUSE);
  BattleEventVar_Pop(__LINE__);
  if (kind) *damage = (u16)(hp ? hp - 1 : 0);
  return kind;
}

// Decides each hit in full without lowering HP, so a whole side can be worked out before anything
// is shown. A target takes one entry in the list, up to BTL_DAMAGE_LIST_MAX.
void ServerControl_CalcDamageList(BtlServerFlow *flow, BattleVren *attacker, BtlVrenSet *side,
                                  const BtlMoveParam *param, u32 *table, u32 ratio, BtlFlowDamageList *list) {
  list->directHits = 0;
  list->substituteHits = 0;
  u32 n = 0;
  for (u32 i = 0; i < BtlVrenSet_GetCount(side) && n < BTL_DAMAGE_LIST_MAX; i++) {
    BattleVren *target = BtlVrenSet_Get(side, i);
    BOOL critical = ServerEvent_CheckCritical(flow, attacker, target, param->move);
    u32 code = EffectivenessTable_Get(table, GetVrenID(target));
    u16 damage = 0;
    const BOOL fixed = ServerEvent_CalcDamage(flow, attacker, target, param, code, ratio, critical, FALSE, &damage);
    // A fixed amount ignores critical hits and types, so both are reset here. Otherwise the
    // messages and the effectiveness counts would claim an influence that the damage did not have.
    if (fixed) {
      critical = FALSE;
      code = EFF_NEUTRAL;
    }
    // Packs the hit into 16 bits, which needs IDs below 32 and codes below 16. Battler 3 with code
    // 4 gives 3 + 128 = 131, and a critical hit adds 8192.
    u16 word = (u16)(GetVrenID(target) | code << 5);
    if (critical) word |= DAMAGE_BIT_CRITICAL;
    if (fixed) word |= DAMAGE_BIT_FIXED;
    // Damage to a substitute is neither limited to the battler's HP nor tested for endurance,
    // because the battler's own HP is not what it strikes.
    if (IsSubstituteActive(target)) {
      word |= DAMAGE_BIT_SUBSTITUTE;
      list->substituteHits++;
    } else {
      // The limit has to come before the endurance check: a fatal hit then equals the HP exactly,
      // and the check lowers it by one.
      damage = (u16)ClampDamageToHP(target, damage);
      word |= (u16)((ServerEvent_CheckEndure(flow, attacker, target, TRUE, &damage) & 0xF) << 9);
      list->directHits++;
    }
    list->entry[n].damage = damage;
    list->entry[n].word = word;
    n++;
    BtlServerFlow_CountEffectiveness(flow->effectivenessCounts, flow, attacker, target, code);
  }
  list->entries = (u8)n;
}

// ---------------------------------------------------------------- type checks and floating

u32 ServerEvent_CheckTypeEffectiveness(BtlServerFlow *flow, BattleVren *attacker, BattleVren *defender, u32 moveType,
                                       u32 type) {
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetConstValue(BTL_VAR_ATTACKER, GetVrenID(attacker));
  BattleEventVar_SetConstValue(BTL_VAR_DEFENDER, GetVrenID(defender));
  BattleEventVar_SetConstValue(BTL_VAR_TARGET_TYPE, type);
  BattleEventVar_SetConstValue(BTL_VAR_MOVE_TYPE, moveType);
  BattleEventVar_SetRewriteOnceValue(BTL_VAR_FLAT_FLAG, 0);
  BattleEventVar_SetRewriteOnceValue(BTL_VAR_NEUTRAL_FLAG, 0);
  Condition_CheckTypeImmunity(flow, defender);
  BattleEvent_CallHandlers(flow, BTL_EVENT_CHECK_TYPE_EFFECTIVENESS);
  u32 code = EFF_NEUTRAL;
  if (!BattleEventVar_GetValue(BTL_VAR_NEUTRAL_FLAG)) {
    code = GetTypeEffectiveness(moveType, type);
    if (code == 0 && BattleEventVar_GetValue(BTL_VAR_FLAT_FLAG)) code = EFF_NEUTRAL;
  }
  BattleEventVar_Pop(__LINE__);
  return code;
}

// Starts from the flying type if the caller wants it counted, then lets handlers and the battler's
// conditions answer. The fail flag wins over the general flag, so something that grounds the
// battler beats what lifts it.
BOOL ServerEvent_CheckFloating(BtlServerFlow *flow, BattleVren *vren, BOOL countFlying) {
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetConstValue(BTL_VAR_BATTLER, GetVrenID(vren));
  BattleEventVar_SetRewriteOnceValue(BTL_VAR_GEN_FLAG, countFlying && DoesVrenHaveType(vren, TYPE_FLYING) ? 1 : 0);
  BattleEventVar_SetRewriteOnceValue(BTL_VAR_FAIL_FLAG, 0);
  BattleEvent_CallHandlers(flow, BTL_EVENT_CHECK_FLOATING);
  Condition_CheckFloating(flow, vren);
  const BOOL floating = !BattleEventVar_GetValue(BTL_VAR_FAIL_FLAG) && BattleEventVar_GetValue(BTL_VAR_GEN_FLAG);
  BattleEventVar_Pop(__LINE__);
  return floating;
}

BOOL ServerControl_CheckFloating(BtlServerFlow *flow, BattleVren *vren, BOOL countFlying) {
  // Gravity decides the answer before any event is fired, so handlers cannot make a battler float
  // while it is active.
  if (IsFieldEffectActive(BTL_FLDEFF_GRAVITY)) return FALSE;
  return ServerEvent_CheckFloating(flow, vren, countFlying);
}

void ServerDisplay_DoesntAffect(BtlServerFlow *flow, BattleVren *vren) {
  BtlServerCmdQueue_PutMsg(flow->queue, BTL_SC_SET_MSG, 210, GetVrenID(vren), BTL_MSG_END);
}

void ServerControl_FloatingImmune(BtlServerFlow *flow, BattleVren *vren) {
  FireBattler(flow, BTL_EVENT_FLOATING_IMMUNE, vren);
  // The handlers get the first word. The standard message is left out when their result is 2, and
  // otherwise it is shown.
  if (BattleHandler_Result(flow) != 2) ServerDisplay_DoesntAffect(flow, vren);
}

u32 ServerEvent_GetWeightRatio(BtlServerFlow *flow, BattleVren *vren) {
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetConstValue(BTL_VAR_BATTLER, GetVrenID(vren));
  BattleEventVar_SetMulValue(BTL_VAR_RATIO, RATIO_ONE, STAT_RATIO_MIN, STAT_RATIO_MAX);
  BattleEvent_CallHandlers(flow, BTL_EVENT_GET_WEIGHT_RATIO);
  const u32 ratio = (u32)BattleEventVar_GetValue(BTL_VAR_RATIO);
  BattleEventVar_Pop(__LINE__);
  return ratio;
}

// ---------------------------------------------------------------- display and after-effects

void ServerDisplay_Damage(BtlServerFlow *flow, const BtlMoveParam *param, u32 count, const u8 *effectiveness,
                          BattleVren *const *vrens, const u16 *damage) {
  u32 above = 0, below = 0;
  for (u32 i = 0; i < count; i++) {
    ServerDisplay_DecreaseHP(flow, vrens[i], damage[i]);
    if (effectiveness[i] < EFF_NEUTRAL) below++;
    if (effectiveness[i] > EFF_NEUTRAL) above++;
  }
  // One strong hit decides the effect for the whole group: with codes 4 and 2 the kind is 2, with
  // 3 and 2 it is 3, and with neutral hits alone it is 1.
  const u32 kind = above ? 2 : below ? 3 : 1;
  if (count == 1) BtlServerCmdQueue_Put(flow->queue, SC_DAMAGE_EFFECT, count, kind, param->move, GetVrenID(vrens[0]));
  else if (count == 2)
    BtlServerCmdQueue_Put(flow->queue, SC_DAMAGE_EFFECT, count, kind, param->move, GetVrenID(vrens[0]),
                          GetVrenID(vrens[1]));
  else if (count >= 3)
    BtlServerCmdQueue_Put(flow->queue, SC_DAMAGE_EFFECT, 3u, kind, param->move, GetVrenID(vrens[0]),
                          GetVrenID(vrens[1]), GetVrenID(vrens[2]));
}

void ServerDisplay_EffectivenessMessage(BtlServerFlow *flow, u32 code) {
  if (code == EFF_NEUTRAL) return;
  StdMsg(flow, code > EFF_NEUTRAL ? STD_MSG_SUPER : STD_MSG_WEAK);
}

// Sorts the targets into strong and weak hits. When several were hit, the messages name them, and
// one can appear for each group. Otherwise a single text without a name is enough, with the strong
// one first.
void ServerDisplay_EffectivenessMessageMulti(BtlServerFlow *flow, u32 count, const u8 *effectiveness,
                                             BattleVren *const *vrens, BOOL several) {
  u8 above[3], below[3];
  u32 na = 0, nb = 0;
  // The limit of three protects the two small arrays, whatever count the caller passes.
  for (u32 i = 0; i < count && i < 3; i++) {
    if (effectiveness[i] > EFF_NEUTRAL) above[na++] = GetVrenID(vrens[i]);
    if (effectiveness[i] < EFF_NEUTRAL) below[nb++] = GetVrenID(vrens[i]);
  }
  if (!several) {
    if (na) StdMsg(flow, STD_MSG_SUPER);
    else if (nb) StdMsg(flow, STD_MSG_WEAK);
    return;
  }
  // Group messages 6/9/12 and 15/18/21 name one, two or three targets.
  auto group = [flow](u32 base, const u8 *ids, u32 n) {
    if (n == 1) BtlServerCmdQueue_PutMsg(flow->queue, BTL_SC_SET_MSG, base, ids[0], BTL_MSG_END);
    else if (n == 2) BtlServerCmdQueue_PutMsg(flow->queue, BTL_SC_SET_MSG, base + 3, ids[0], ids[1], BTL_MSG_END);
    else if (n == 3)
      BtlServerCmdQueue_PutMsg(flow->queue, BTL_SC_SET_MSG, base + 6, ids[0], ids[1], ids[2], BTL_MSG_END);
  };
  group(MSG_SUPER_ONE, above, na);
  group(MSG_WEAK_ONE, below, nb);
}

void ServerDisplay_CriticalHitMessage(BtlServerFlow *flow, u32 count, const u8 *critical, BattleVren *const *vrens,
                                      BOOL several) {
  for (u32 i = 0; i < count; i++) {
    // With several targets the message names the one that was struck critically. With a single
    // target the standard text needs no name.
    if (!critical[i]) continue;
    if (several) SetMsg(flow, MSG_CRITICAL_ON, vrens[i]);
    else StdMsg(flow, STD_MSG_CRITICAL);
  }
}

void BattleVrenDamageRecord_Init(BattleVrenDamageRecord *record, u16 move, u16 damage, u8 moveType, u8 attacker,
                                 u8 attackerPos) {
  *record = BattleVrenDamageRecord{move, damage, moveType, attacker, attackerPos};
}

// Stores the hit on the target and queues the same facts as a command, so the two records must be
// kept in step if a field is added. The damage is stored in 16 bits.
void ServerControl_RecordDamage(BtlServerFlow *flow, u32 attackerPos, BattleVren *attacker, BattleVren *target,
                                const BtlMoveParam *param, u32 damage) {
  BattleVrenDamageRecord record;
  BattleVrenDamageRecord_Init(&record, param->move, (u16)damage, param->moveType, GetVrenID(attacker), (u8)attackerPos);
  BattleVren_AddDamageRecord(target, &record);
  BtlServerCmdQueue_Put(flow->queue, SC_DAMAGE_RECORD, GetVrenID(target), GetVrenID(attacker), attackerPos,
                        param->moveType, param->move, damage);
}

void ServerControl_Endure(BtlServerFlow *flow, BattleVren *target, u32 kind) {
  // Endurance from the move itself has a fixed message. For other causes, the handlers are told
  // that it was used and can respond themselves.
  if (kind == ENDURE_MOVE) SetMsg(flow, MSG_ENDURED, target);
  else FireBattler(flow, BTL_EVENT_ENDURE_USED, target);
}

// A chance of the move's own takes precedence over one that handlers offer. With 30 from the move
// the result is 30, or 60 when doubled; with none from the move, an offer of 10 gives 10 or 20.
u32 ServerEvent_CalcFlinchChance(BtlServerFlow *flow, BattleVren *attacker, u16 move) {
  const u32 own = QVL_MoveGetParam(move, MOVE_PARAM_FLINCH);
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetConstValue(BTL_VAR_ATTACKER, GetVrenID(attacker));
  BattleEventVar_SetConstValue(BTL_VAR_MOVE_FLINCH_CHANCE, own);
  BattleEventVar_SetRewriteOnceValue(BTL_VAR_CRITICAL_FLAG, 0);
  BattleEventVar_SetRewriteOnceValue(BTL_VAR_FAIL_FLAG, 0);
  BattleEventVar_SetValue(BTL_VAR_EFFECT_CHANCE, 0);
  BattleEvent_CallHandlers(flow, BTL_EVENT_GET_FLINCH_CHANCE);
  u32 chance = own ? own : (u32)BattleEventVar_GetValue(BTL_VAR_EFFECT_CHANCE);
  // The fail flag cancels just the move's own chance. A chance supplied by handlers for a move
  // without one is not touched by it.
  if (BattleEventVar_GetValue(BTL_VAR_FAIL_FLAG) && own) chance = 0;
  else if (BattleEventVar_GetValue(BTL_VAR_CRITICAL_FLAG)) chance *= 2;
  BattleEventVar_Pop(__LINE__);
  return chance;
}

// The chance can be changed or refused by handlers on the target's side of the matter. A chance of
// 0 or a refusal returns before the draw, so no random number is used.
BOOL ServerEvent_CheckFlinch(BtlServerFlow *flow, BattleVren *target, u32 chance) {
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetConstValue(BTL_VAR_DEFENDER, GetVrenID(target));
  BattleEventVar_SetValue(BTL_VAR_EFFECT_CHANCE, chance);
  BattleEventVar_SetRewriteOnceValue(BTL_VAR_FAIL_FLAG, 0);
  BattleEvent_CallHandlers(flow, BTL_EVENT_CHECK_FLINCH);
  const u32 effective = (u32)BattleEventVar_GetValue(BTL_VAR_EFFECT_CHANCE);
  const BOOL failed = BattleEventVar_GetValue(BTL_VAR_FAIL_FLAG) != 0;
  BattleEventVar_Pop(__LINE__);
  if (failed || effective == 0) return FALSE;
  return BattleRandom(100) < effective;
}

BOOL ServerControl_FlinchCore(BtlServerFlow *flow, BattleVren *target, u32 chance) {
  // A guarded battler is marked as held and the roll is skipped. The result is still TRUE, so a
  // caller cannot take TRUE to mean that the flinch flag was set.
  if (GetTurnFlag(target, TURN_FLAG_FLINCH_GUARD)) {
    BattleVren_SetTurnFlag(target, TURN_FLAG_FLINCH_HELD);
    return TRUE;
  }
  if (ServerEvent_CheckFlinch(flow, target, chance)) {
    BattleVren_SetTurnFlag(target, TURN_FLAG_FLINCHED);
    return TRUE;
  }
  // Reports a failure only for a flinch that was sure by its chance. One that merely missed its
  // roll passes without an event.
  if (chance >= 100) FireBattler(flow, BTL_EVENT_FLINCH_FAIL, target);
  return FALSE;
}

void ServerControl_DamageFlinch(BtlServerFlow *flow, const BtlMoveParam *param, BattleVren *attacker,
                                BattleVren *target) {
  ServerControl_FlinchCore(flow, target, ServerEvent_CalcFlinchChance(flow, attacker, param->move));
}

void ServerEvent_DamageAddEffect(BtlServerFlow *flow, const BtlMoveParam *param, BattleVren *attacker,
                                 BattleVren *subject) {
  // The subject may be the target or the attacker itself. A battler that has fainted is left out
  // before the chance is rolled, so its stats do not change.
  if (IsFainted(subject)) return;
  if (!ServerEvent_RollStatDropEffectChance(flow, param, attacker, subject)) return;
  ServerControl_ApplyMoveStatChanges(flow, param, attacker, subject, FALSE);
}

void ServerControl_DamageAdditionalEffect(BtlServerFlow *flow, const BtlMoveParam *param, BattleVren *attacker,
                                          BattleVren *target, u32 damage, BOOL substitute) {
  // The move's quality selects the effect. A substitute shields the target from conditions and
  // stat changes, but changes to the user's own stats happen even when the hit struck a
  // substitute.
  switch (QVL_MoveGetQuality(param->move)) {
  case QUALITY_DAMAGE_CONDITION:
    if (!substitute) ServerControl_DamageAddCondition(flow, param, attacker, target);
    break;
  case QUALITY_DAMAGE_TARGET_STAT:
    if (!substitute) ServerEvent_DamageAddEffect(flow, param, attacker, target);
    break;
  case QUALITY_DAMAGE_USER_STAT: ServerEvent_DamageAddEffect(flow, param, attacker, attacker); break;
  default: break;
  }
  (void)damage;
}

void ServerControl_DamageReaction(BtlServerFlow *flow, const BtlMoveParam *param, BattleVren *attacker,
                                  BattleVren *target, u32 effectiveness, u32 damage, BOOL critical, BOOL substitute) {
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetConstValue(BTL_VAR_ATTACKER, GetVrenID(attacker));
  BattleEventVar_SetConstValue(BTL_VAR_DEFENDER, GetVrenID(target));
  BattleEventVar_SetConstValue(BTL_VAR_REQUESTED_MOVE_ID, param->chosenMove);
  BattleEventVar_SetConstValue(BTL_VAR_MOVE_ID, param->move);
  BattleEventVar_SetConstValue(BTL_VAR_TYPE_EFFECTIVENESS, effectiveness);
  BattleEventVar_SetConstValue(BTL_VAR_MOVE_TYPE, param->moveType);
  BattleEventVar_SetConstValue(BTL_VAR_MOVE_CATEGORY, param->category);
  BattleEventVar_SetConstValue(BTL_VAR_DAMAGE, damage);
  BattleEventVar_SetConstValue(BTL_VAR_CRITICAL_FLAG, critical);
  BattleEventVar_SetConstValue(BTL_VAR_SUBSTITUTE_FLAG, substitute);
  BattleEventVar_SetRewriteOnceValue(BTL_VAR_DAMAGE_REACTION_FLAG, 0);
  // The three events share one frame, so a flag raised by a handler in an earlier one is visible
  // to those that follow. This order is therefore part of the rules.
  BattleEvent_CallHandlers(flow, BTL_EVENT_DAMAGE_REACTION_1);
  BattleEvent_CallHandlers(flow, BTL_EVENT_DAMAGE_REACTION_2);
  BattleEvent_CallHandlers(flow, BTL_EVENT_DAMAGE_REACTION_3);
  BattleEventVar_Pop(__LINE__);
}

// Handles a hit on a substitute from its display to its after-effects and returns the damage that
// counted. The battler's HP is not lowered here, and no flinch is attempted.
u32 ServerControl_DamageSubstitute(BtlServerFlow *flow, BattleVren *attacker, BattleVren *target, u32 damage,
                                   u32 effectiveness, BOOL critical, const BtlMoveParam *param) {
  BtlServerCmdQueue_Put(flow->queue, SC_SUBSTITUTE_DAMAGE, GetVrenID(target), effectiveness, param->move);
  SetMsg(flow, MSG_SUBSTITUTE_HIT, target);
  ServerDisplay_EffectivenessMessage(flow, effectiveness);
  if (critical) StdMsg(flow, STD_MSG_CRITICAL);
  u32 taken = damage;
  // The amount is passed by address, so the call can correct it to what the substitute really
  // took. Drain, reaction and the return value use the corrected amount.
  if (BattleVren_DamageSubstitute(target, &taken)) ServerControl_BreakSubstitute(flow, target);
  ServerControl_DamageDrain(flow, param, attacker, target, taken);
  ServerControl_DamageAdditionalEffect(flow, param, attacker, target, taken, TRUE);
  ServerControl_DamageReaction(flow, param, attacker, target, effectiveness, taken, critical, TRUE);
  return taken & 0xFFFF;
}

// ---------------------------------------------------------------- applying the lists

u32 ServerControl_DamageListCore(BtlServerFlow *flow, const BtlMoveParam *param, BattleVren *attacker,
                                 BtlVrenSet *side, BtlFlowDamageList *list, BtlFlowHitWork *hits, u32, u32 flags) {
  (void)side;
  const u32 attackerPos = PosOf(flow, attacker);
  BtlVrenSet *damaged = &flow->frame->sets[SET_DAMAGED];
  u32 total = BtlFlowDamageList_GetTotalDamage(list);
  for (u32 i = 0; i < list->entries; i++) {
    const auto &e = list->entry[i];
    if (!(e.word & DAMAGE_BIT_SUBSTITUTE)) continue;
    BattleVren *target = GetBattleVren(flow, IdOf(e.word));
    // The substitute was active when the list was made, but earlier steps may have removed it.
    // Such an entry is passed over.
    if (!target || !IsSubstituteActive(target)) continue;
    const u32 taken = ServerControl_DamageSubstitute(flow, attacker, target, e.damage, EffOf(e.word),
                                                     (e.word & DAMAGE_BIT_CRITICAL) != 0, param);
    AddDamage(damaged, target, taken, TRUE);
    // Replaces the planned damage with what was taken. If the list holds 100 on a substitute and
    // 40 direct, the total starts at 140; when the substitute takes 30, it becomes 70.
    total = total + taken - e.damage;
  }
  if (BtlFlowHitWork_IsFirstHit(hits))
    for (u32 i = 0; i < list->entries; i++)
      if (BattleVren *target = GetBattleVren(flow, IdOf(list->entry[i].word)))
        FireAttackerMove(flow, BTL_EVENT_DAMAGE_DETERMINE, attacker, target, param);
  // Counted after the first-hit test above, which would otherwise fail on the first pass already.
  hits->hitsDone++;
  Hits h{};
  u32 n = 0;
  for (u32 i = 0; i < list->entries && n < 3; i++) {
    const auto &e = list->entry[i];
    if (e.word & DAMAGE_BIT_SUBSTITUTE) continue;
    BattleVren *target = GetBattleVren(flow, IdOf(e.word));
    if (!target) continue;
    h.vrens[n] = target;
    h.damage[n] = e.damage;
    h.effectiveness[n] = EffOf(e.word);
    h.critical[n] = (e.word & DAMAGE_BIT_CRITICAL) != 0;
    h.endure[n] = EndureOf(e.word);
    n++;
  }
  // When the list struck nothing but substitutes, their display and effects are finished, and the
  // steps for direct hits have nothing to work on.
  if (n == 0) return total;
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetConstValue(BTL_VAR_ATTACKER, GetVrenID(attacker));
  BattleEventVar_SetConstValue(BTL_VAR_TARGET_COUNT, n);
  for (u32 i = 0; i < n; i++) BattleEventVar_SetConstValue(BTL_VAR_TARGET1 + i, GetVrenID(h.vrens[i]));
  BattleEvent_CallHandlers(flow, BTL_EVENT_BEFORE_DAMAGE_DISPLAY);
  BattleEventVar_Pop(__LINE__);
  ServerDisplay_Damage(flow, param, n, h.effectiveness, h.vrens, h.damage);
  const BOOL several = (flags & 1) != 0;
  // A multi-hit move keeps the effectiveness for one message after its last hit. Other moves
  // announce it at once.
  if (BtlFlowHitWork_IsMultiHit(hits)) BtlFlowHitWork_SetEffectiveness(hits, h.effectiveness[0]);
  else ServerDisplay_EffectivenessMessageMulti(flow, n, h.effectiveness, h.vrens, several);
  ServerDisplay_CriticalHitMessage(flow, n, h.critical, h.vrens, several);
  // The damage is recorded and the turn flag set for the whole group before the first after-effect
  // runs, so handlers called below find these facts complete.
  for (u32 i = 0; i < n; i++) {
    AddDamage(damaged, h.vrens[i], h.damage[i], FALSE);
    ServerControl_RecordDamage(flow, attackerPos, attacker, h.vrens[i], param, h.damage[i]);
    BattleVren_SetTurnFlag(h.vrens[i], TURN_FLAG_DAMAGED);
  }
  for (u32 i = 0; i < n; i++)
    if (h.endure[i]) ServerControl_Endure(flow, h.vrens[i], h.endure[i]);
  // For each target the order is flinch, drain, additional effect and then the reactions of
  // handlers, which also receive the effectiveness and whether the hit was critical.
  for (u32 i = 0; i < n; i++) {
    ServerControl_DamageFlinch(flow, param, attacker, h.vrens[i]);
    ServerControl_DamageDrain(flow, param, attacker, h.vrens[i], h.damage[i]);
    ServerControl_DamageAdditionalEffect(flow, param, attacker, h.vrens[i], h.damage[i], FALSE);
    ServerControl_DamageReaction(flow, param, attacker, h.vrens[i], h.effectiveness[i], h.damage[i], h.critical[i],
                                 FALSE);
  }
  // Fainting is handled after the effects on the whole group. The attacker is checked last, since
  // the reactions above may have cost it HP.
  for (u32 i = 0; i < n; i++) ServerControl_CheckFainted(flow, h.vrens[i]);
  ServerControl_CheckFainted(flow, attacker);
  return total;
}

u32 ServerControl_DamageList(BtlServerFlow *flow, const BtlMoveParam *param, BattleVren *attacker, BtlVrenSet *side,
                             BtlFlowDamageList *list, BtlFlowHitWork *hits, u32 ratio, u32 flags) {
  // An empty list ends here, so handlers do not get an after-damage event for a side on which
  // nothing was hit.
  if (!BtlFlowDamageList_GetCount(list)) return 0;
  const u32 dealt = ServerControl_DamageListCore(flow, param, attacker, side, list, hits, ratio, flags);
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetConstValue(BTL_VAR_ATTACKER, GetVrenID(attacker));
  BattleEventVar_SetConstValue(BTL_VAR_MOVE_ID, param->move);
  BattleEventVar_SetConstValue(BTL_VAR_MOVE_TYPE, param->moveType);
  BattleEventVar_SetConstValue(BTL_VAR_DAMAGE, dealt);
  BattleEvent_CallHandlers(flow, BTL_EVENT_AFTER_DAMAGE);
  BattleEventVar_Pop(__LINE__);
  return dealt;
}

u32 ServerControl_DamageAllTargets(BtlServerFlow *flow, const BtlMoveParam *param, BattleVren *attacker,
                                   BtlVrenSet *targets, u32 *table, u32 *reserved, BOOL delayed) {
  // The spread ratio uses the set's maximum count, while the message flag below uses its present
  // count. A move can thus keep its 0.75 with one target left, yet show the message for a single
  // target.
  const u32 ratio = BtlVrenSet_GetCountMax(targets) == 1 ? RATIO_ONE : RATIO_SPREAD;
  const u32 flags = (BtlVrenSet_GetCount(targets) > 1 ? 1u : 0u) | (delayed ? 2u : 0u);
  BtlVrenSet allies, opponents;
  BtlVrenSet_CopyAllies(targets, &allies, attacker);
  BtlVrenSet_CopyOpponents(targets, &opponents, attacker);
  // Both sides are worked out before either is applied. The damage to opponents therefore does not
  // depend on what the hits on allies set off.
  ServerControl_CalcDamageList(flow, attacker, &allies, param, table, ratio, List(flow, 0));
  ServerControl_CalcDamageList(flow, attacker, &opponents, param, table, ratio, List(flow, 1));
  *reserved = SCQUE_RESERVE_Pos(flow->queue, SC_ANIMATION);
  u32 total = 0;
  if (BtlVrenSet_GetCount(&allies)) {
    const u32 dealt = ServerControl_DamageList(flow, param, attacker, &allies, List(flow, 0), &flow->hitWork, ratio, flags);
    // Counts a move of the player's battler that really damaged its own side. A result of 0 is not
    // recorded.
    if (dealt && IsPlayerVren(flow, attacker)) IncRecord(flow->main, RECORD_OWN_SIDE_DAMAGED);
    total += dealt;
  }
  if (BtlVrenSet_GetCount(&opponents))
    total += ServerControl_DamageList(flow, param, attacker, &opponents, List(flow, 1), &flow->hitWork, ratio, flags);
  return total;
}

// Strikes the first target repeatedly until the count is reached or something stops it. It expects
// a set that is not empty and hit work prepared by ServerEvent_CheckMultihitHits, and returns the
// sum of the damage.
u32 ServerControl_DamageMultiHit(BtlServerFlow *flow, const BtlMoveParam *param, BattleVren *attacker,
                                 BtlVrenSet *targets, u32 *table) {
  BattleVren *target = BtlVrenSet_Get(targets, 0);
  BattleMoveEffectState *effect = &flow->frame->effect;
  BtlFlowHitWork *hits = &flow->hitWork;
  // Names the target for the length of the sequence so that its fainting is kept quiet. The
  // message follows after the number of hits, and the field is reset at the end.
  flow->silentFaintVren = GetVrenID(target);
  const u32 attackerPos = PosOf(flow, attacker), targetPos = PosOf(flow, target);
  const BOOL view = IsBattleSceneOff(flow->main) && targetPos != BTL_FLOW_NO_POS;
  if (view) BtlServerCmdQueue_Put(flow->queue, SC_EFFECT_BETWEEN, attackerPos, targetPos, VIEW_MULTI_HIT_START);
  u32 total = 0, made = 0;
  while (made < hits->hitCount) {
    // The status is noted before the hit, to tell an attacker that fell asleep because of it from
    // one that was asleep already.
    const u32 status = GetBattleVrenStatus(attacker);
    // The flags are set by the first hit and left alone by later ones. If an earlier step has
    // marked the move as done, the animated flag is not added here.
    if (!(effect->flags & EFFECT_DONE)) effect->flags |= EFFECT_DONE | EFFECT_ANIMATED;
    BtlServerCmdQueue_Put(flow->queue, SC_ANIMATION, attackerPos, targetPos, param->move, 0);
    // The list is built again for each hit, so every one has its own critical roll and random
    // factor and is limited by the HP that is left.
    ServerControl_CalcDamageList(flow, attacker, targets, param, table, RATIO_ONE, List(flow, 1));
    total += ServerControl_DamageList(flow, param, attacker, targets, List(flow, 1), hits, RATIO_ONE, 0);
    made++;
    // Leaves before the item check, so a fainted target does not use its item and the hit that
    // ended the sequence is still counted.
    if (IsFainted(target) || IsFainted(attacker)) break;
    ServerControl_CheckItemReaction(flow, target, ITEM_REACTION_HP);
    // Falling asleep during the hit ends the move. An attacker that was asleep before it carries
    // on, so a move used while sleeping can make its remaining hits.
    if (status != STATUS_SLEEP && GetBattleVrenStatus(attacker) == STATUS_SLEEP) break;
    if (hits->checkEachHit && !ServerEvent_CheckHit(flow, attacker, target, param)) break;
  }
  if (made) {
    // The effectiveness collected over the hits is shown once, followed by the number made. That
    // number may be lower than the planned count if the loop was left early.
    ServerDisplay_EffectivenessMessage(flow, hits->effectiveness);
    StdMsgArg(flow, STD_MSG_HITS, made);
  }
  if (IsFainted(target)) SetMsg(flow, MSG_FAINTED, target);
  if (view && attackerPos != BTL_FLOW_NO_POS)
    BtlServerCmdQueue_Put(flow->queue, SC_EFFECT_AT_POS, attackerPos, VIEW_MULTI_HIT_END);
  flow->silentFaintVren = BTL_FLOW_NO_VREN;
  return total;
}

// ---------------------------------------------------------------- the end of damage

namespace {

// Gathers the targets that count under the given measure and reports them with their combined
// damage. With 30 direct on one battler and 20 on another's substitute, MEASURE_ALL gives two
// targets and 50, MEASURE_HP one target and 30.
void DamageProcessEndSub(BtlServerFlow *flow, const BtlMoveParam *param, BattleVren *attacker, const BtlVrenSet *damaged,
                         BOOL delayed, u32 measure, u32 followUp) {
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetConstValue(BTL_VAR_ATTACKER, GetVrenID(attacker));
  BattleEventVar_SetConstValue(BTL_VAR_DELAY_ATTACK_FLAG, delayed);
  BattleEventVar_SetConstValue(BTL_VAR_MOVE_ID, param->move);
  BattleEventVar_SetConstValue(BTL_VAR_MOVE_TYPE, param->moveType);
  u32 n = 0, sum = 0;
  for (u32 i = 0; i < damaged->count && n < 6; i++) {
    const u8 kind = damaged->damageKind[i];
    u32 amount;
    if (measure == MEASURE_ALL) {
      if (!kind) continue;
      amount = (u32)damaged->damage[i] + damaged->substituteDamage[i];
    } else {
      if (!(kind & DAMAGE_KIND_DIRECT)) continue;
      amount = damaged->damage[i];
    }
    // The target variables are filled without gaps, because n advances only for battlers that
    // count. The limit of six keeps the index inside the range used here.
    BattleEventVar_SetConstValue(BTL_VAR_TARGET1 + n, GetVrenID(damaged->vrens[i]));
    sum += amount;
    n++;
  }
  // With no battler left under this measure, neither event is fired.
  if (n) {
    BattleEventVar_SetConstValue(BTL_VAR_TARGET_COUNT, n);
    BattleEventVar_SetRewriteOnceValue(BTL_VAR_DAMAGE_REACTION_FLAG, 0);
    BattleEventVar_SetRewriteOnceValue(BTL_VAR_DAMAGE_PROCESS_SKIP, 0);
    BattleEventVar_SetConstValue(BTL_VAR_DAMAGE, sum);
    BattleEvent_CallHandlers(flow, BTL_EVENT_DAMAGE_PROCESS_END_PREV);
    // The preparing event can set the skip flag, which stops this one follow-up. The next call
    // opens a new frame and asks again.
    if (!BattleEventVar_GetValue(BTL_VAR_DAMAGE_PROCESS_SKIP)) BattleEvent_CallHandlers(flow, followUp);
  }
  BattleEventVar_Pop(__LINE__);
}

} // namespace

void ServerControl_CheckFireThaw(BtlServerFlow *flow, const BtlMoveParam *param, const BtlVrenSet *damaged) {
  if (param->moveType != TYPE_FIRE) return;
  for (u32 i = 0; i < damaged->count; i++) {
    BattleVren *v = damaged->vrens[i];
    // A frozen battler behind a substitute stays frozen, because the fire did not reach it. The
    // check looks at the substitute as it stands after the hits, so one that broke no longer
    // protects.
    if (GetBattleVrenStatus(v) == STATUS_FREEZE && !IsSubstituteActive(v)) ServerControl_CureStatus(flow, v, STATUS_FREEZE, TRUE);
  }
}

// Closes the damage step in a fixed order. Thawing comes first, then the follow-up events, with
// the item checks between the second and third. Handlers rely on their place in this sequence, so
// moving a call changes which effect acts first.
void ServerControl_DamageProcessEnd(BtlServerFlow *flow, const BtlMoveParam *param, BattleVren *attacker,
                                    BtlVrenSet *damaged, u32, BOOL delayed) {
  ServerControl_CheckFireThaw(flow, param, damaged);
  DamageProcessEndSub(flow, param, attacker, damaged, delayed, MEASURE_ALL, BTL_EVENT_DAMAGE_PROCESS_END_HIT_1);
  DamageProcessEndSub(flow, param, attacker, damaged, delayed, MEASURE_HP, BTL_EVENT_DAMAGE_PROCESS_END_HIT_REAL_1);
  DamageProcessEndSub(flow, param, attacker, damaged, delayed, MEASURE_ALL, BTL_EVENT_DAMAGE_PROCESS_END_HIT_2);
  for (u32 i = 0; i < damaged->count; i++) ServerControl_CheckItemReaction(flow, damaged->vrens[i], ITEM_REACTION_HP);
  DamageProcessEndSub(flow, param, attacker, damaged, delayed, MEASURE_ALL, BTL_EVENT_DAMAGE_PROCESS_END_HIT_3);
  DamageProcessEndSub(flow, param, attacker, damaged, delayed, MEASURE_HP, BTL_EVENT_DAMAGE_PROCESS_END_HIT_REAL_2);
  // The final event fires outside the helper, so it reaches handlers even when the damaged set is
  // empty. It carries no targets and no damage.
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetConstValue(BTL_VAR_ATTACKER, GetVrenID(attacker));
  BattleEventVar_SetConstValue(BTL_VAR_DELAY_ATTACK_FLAG, delayed);
  BattleEventVar_SetConstValue(BTL_VAR_MOVE_ID, param->move);
  BattleEvent_CallHandlers(flow, BTL_EVENT_DAMAGE_PROCESS_END);
  BattleEventVar_Pop(__LINE__);
}

} // namespace QZ_NS
