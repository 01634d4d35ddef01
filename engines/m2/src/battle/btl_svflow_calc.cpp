// Damage calculation: each target's damage, critical flag, effectiveness,
// substitute and endure for one use of a damaging move, written into a
// damage list. Every quantity is offered to the event handlers before it is
// used; what this unit fixes is the order of the steps, the ratios, the
// rounding, the random roll and the caps.
#include "m2/btl_svflow.h"

#include "m2/btl_main.h"
#include "m2/btl_services.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

namespace {

// The EV_ numbers are the events raised here and the VAR_ numbers the slots through which handlers
// read and change a value; both must keep the values the handlers use. VAR_FLAG and VAR_FAIL mean
// something different in each event, so their sense comes from the function that sets them.
enum : u32 {
  EV_CRITICAL_CHECK = 54,
  EV_POWER_BASE = 55,
  EV_POWER_RATIO = 56,
  EV_ATTACKER_CHOICE = 57,
  EV_DEFENSE_CHOICE = 58,
  EV_ATTACK_RATIO = 59,
  EV_DEFENSE_RATIO = 60,
  EV_SAME_TYPE_CHECK = 64,
  EV_SAME_TYPE_RATIO = 65,
  EV_DAMAGE_START = 70,
  EV_DAMAGE_FINAL = 71,
  EV_DAMAGE_END = 72,
  EV_ENDURE_CHECK = 116,
  EV_WEATHER_QUERY = 122,

  VAR_CREATURE = 2,
  VAR_ATTACKER = 3,
  VAR_DEFENDER = 4,
  VAR_MOVE = 18,
  VAR_MOVE_TYPE = 22,
  VAR_CATEGORY = 26,
  VAR_CRITICAL_STAGE = 44,
  VAR_POWER = 48,
  VAR_POWER_RATIO = 49,
  VAR_DAMAGE = 50,
  VAR_ATTACK = 51,
  VAR_DEFENSE = 52,
  VAR_RATIO = 53,
  VAR_FIXED_DAMAGE = 55,
  VAR_EFFECTIVENESS = 56,
  VAR_ENDURE_CAUSE = 58,
  VAR_SOURCE_ID = 59,
  VAR_DEFENSE_STAT = 60,
  VAR_DEFENSE_SWAP = 61,
  VAR_FAIL = 65,
  VAR_SAME_TYPE = 68,
  VAR_CRITICAL = 69,
  VAR_FLAG = 81,

  // GetBattleVrenStat gives the stage of one of these four stats under the number seven lower, so
  // STAT_ATTACK 8 has its stage at 1. Stages are compared with STAGE_NEUTRAL, 6.
  STAT_ATTACK = 8,
  STAT_DEFENSE = 9,
  STAT_SP_ATTACK = 10,
  STAT_SP_DEFENSE = 11,
  STAGE_NEUTRAL = 6,
  STAT_EFFECTIVE_ABILITY = 17,

  CAT_PHYSICAL = 1,
  CAT_SPECIAL = 2,
  TYPE_ROCK = 5,
  WEATHER_SANDSTORM = 4,
  STATUS_BURN = 4,
  ABILITY_BURN_GUARD = 62,
  EFF_NEUTRAL = 3,
  CRIT_STAGE_MAX = 4,
  // Ratios count in 4096ths: 6144 is one and a half, so 100 becomes 150.
  RATIO_ONE = 4096,
  RATIO_SAME_TYPE = 6144,
  RATIO_SANDSTORM_GUARD = 6144,
  MOVE_CRIT_STAGE = 7,

  // Layout of an entry's 16 flag bits: creature id in bits 0 to 4, effectiveness in 5 to 8, endure
  // cause in 9 to 12, then one bit each for critical, fixed and substitute. A wider field would
  // run into its neighbour.
  FLAG_ID = 0x1F,
  FLAG_EFF_SHIFT = 5,
  FLAG_ENDURE_SHIFT = 9,
  FLAG_CRITICAL = 1u << 13,
  FLAG_FIXED = 1u << 14,
  FLAG_SUBSTITUTE = 1u << 15,
};

s32 Id(const BattleVren *creature) { return (s32)GetVrenID(creature); }

// Reads one four-bit field; the shift binds tighter than the mask. Flags 0x85 hold id 5 and, with
// shift 5, effectiveness 4.
u32 EntryCode(const BtlFlowDamageEntry &e, u32 shift) { return (u32)e.flags >> shift & 0xF; }

} // namespace

// ---------------------------------------------------------------- the damage list

void ServerControl_CalcDamageList(BtlServerFlow *flow, BattleVren *attacker, BtlVrenSet *targets,
                                  const MoveParam *param, const u32 *table, u32 ratio, BtlFlowDamageList *list) {
  // The same list is filled again for each hit of a multi-hit move, so the counters restart here
  // and the entries are overwritten from index 0.
  list->directCount = 0;
  list->substituteCount = 0;
  u32 n = BtlVrenSet_GetCount(targets);
  // Bounds the writes to the entry array; targets past BTL_SET_MAX get no entry.
  if (n > BTL_SET_MAX) n = BTL_SET_MAX;
  for (u32 i = 0; i < n; i++) {
    BattleVren *target = BtlVrenSet_Get(targets, i);
    BtlFlowDamageEntry &e = list->entries[i];
    const u8 id = GetVrenID(target);
    u32 flags = id & FLAG_ID;
    // The critical roll has to come before the damage, because the formula doubles a critical hit
    // and also picks raw or staged stats by it.
    BOOL critical = ServerEvent_CheckCritical(flow, attacker, target, param->move);
    u32 effectiveness = EffectivenessTable_Get(table, id);
    u16 damage = 0;
    // TRUE means a handler fixed the amount. Critical and effectiveness are then reset, so the
    // later display and reactions treat the hit as an ordinary neutral one.
    if (ServerEvent_CalcDamage(flow, attacker, target, param, effectiveness, ratio, critical, FALSE, &damage)) {
      critical = FALSE;
      effectiveness = EFF_NEUTRAL;
      flags |= FLAG_FIXED;
    }
    u32 cause = 0;
    // Damage to a substitute is not measured against the target's own HP and asks for no endure.
    // For a direct hit the clamp must come first: with 40 HP, damage 90 becomes 40, and an endure
    // then makes it 39.
    if (IsSubstituteActive(target)) {
      flags |= FLAG_SUBSTITUTE;
      list->substituteCount++;
    } else {
      damage = (u16)ClampDamageToHP(target, damage);
      cause = ServerEvent_CheckEndure(flow, attacker, target, TRUE, &damage);
      list->directCount++;
    }
    flags |= (effectiveness & 0xF) << FLAG_EFF_SHIFT | (cause & 0xF) << FLAG_ENDURE_SHIFT;
    if (critical) flags |= FLAG_CRITICAL;
    e.damage = damage;
    e.flags = (u16)flags;
    // Counts the effectiveness as stored, so a fixed-damage hit is counted as neutral.
    BtlServerFlow_CountEffectiveness(flow->effectivenessCounts, flow, attacker, target, effectiveness);
  }
  // The count equals directCount plus substituteCount, since each entry takes exactly one of the
  // two branches.
  list->count = (u8)n;
}

u32 BtlFlowDamageList_GetCount(const BtlFlowDamageList *list) { return list->count; }

// Adds substitute and direct entries alike, as calculated; DamageListCore later replaces the
// substitute part with what was really taken.
u32 BtlFlowDamageList_GetTotalDamage(const BtlFlowDamageList *list) {
  u32 total = 0;
  for (u32 i = 0; i < list->count; i++) total += list->entries[i].damage;
  return total;
}

// Fills one slot per entry, so indexes match the list; the caller provides room for the whole
// count and tests the pointers for null, as DamageListCore does.
u32 BtlFlowDamageList_GetVrens(const BtlFlowDamageList *list, VoskCon *container, BattleVren **out) {
  for (u32 i = 0; i < list->count; i++) out[i] = GetVoskParam(container, list->entries[i].flags & FLAG_ID);
  return list->count;
}

// Packs the substitute entries to the front of the caller's arrays: for direct, substitute,
// direct, the one result lands at index 0 and 1 is returned. An output index is therefore not an
// entry index.
u32 BtlFlowDamageList_GetSubstituteHits(const BtlFlowDamageList *list, VoskCon *container, BattleVren **vrens,
                                        u16 *damages, u8 *effectiveness, u8 *critical) {
  u32 n = 0;
  for (u32 i = 0; i < list->count; i++) {
    const BtlFlowDamageEntry &e = list->entries[i];
    if (!(e.flags & FLAG_SUBSTITUTE)) continue;
    vrens[n] = GetVoskParam(container, e.flags & FLAG_ID);
    damages[n] = e.damage;
    effectiveness[n] = (u8)EntryCode(e, FLAG_EFF_SHIFT);
    critical[n] = (e.flags & FLAG_CRITICAL) != 0;
    n++;
  }
  return n;
}

// Takes the entries GetSubstituteHits leaves out, packed the same way. Endure causes are given
// only here because the calculation leaves them 0 for a substitute.
u32 BtlFlowDamageList_GetDirectHits(const BtlFlowDamageList *list, VoskCon *container, BattleVren **vrens,
                                    u16 *damages, u8 *effectiveness, u8 *critical, u8 *endureCauses) {
  u32 n = 0;
  for (u32 i = 0; i < list->count; i++) {
    const BtlFlowDamageEntry &e = list->entries[i];
    if (e.flags & FLAG_SUBSTITUTE) continue;
    vrens[n] = GetVoskParam(container, e.flags & FLAG_ID);
    damages[n] = e.damage;
    effectiveness[n] = (u8)EntryCode(e, FLAG_EFF_SHIFT);
    critical[n] = (e.flags & FLAG_CRITICAL) != 0;
    endureCauses[n] = (u8)EntryCode(e, FLAG_ENDURE_SHIFT);
    n++;
  }
  return n;
}

// ---------------------------------------------------------------- critical hits

BOOL ServerEvent_CheckCritical(BtlServerFlow *flow, BattleVren *attacker, BattleVren *defender, u16 move) {
  // The move's own stage and the attacker's are added before the event, so handlers see and change
  // the sum.
  const u32 stage = QVL_MoveGetParam(move, MOVE_CRIT_STAGE) + BattleVren_GetCritStage(attacker);
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_DEFENDER, Id(defender));
  BattleEventVar_SetConstValue(VAR_ATTACKER, Id(attacker));
  BattleEventVar_SetValue(VAR_CRITICAL_STAGE, (s32)stage);
  // Tested before anything else after the event, so a handler that sets it prevents even a move
  // that otherwise always lands a critical hit.
  BattleEventVar_SetRewriteOnceValue(VAR_FAIL, 0);
  BattleEvent_CallHandlers(flow, EV_CRITICAL_CHECK);
  BOOL critical = FALSE;
  if (!BattleEventVar_GetValue(VAR_FAIL)) {
    if (QVL_MoveIsAlwaysCrit(move)) {
      critical = TRUE;
    } else {
      // The cap applies after the handlers: a move stage of 3 with an attacker stage of 2 gives 5
      // and rolls as 4.
      u32 s = (u32)BattleEventVar_GetValue(VAR_CRITICAL_STAGE);
      critical = BtlCalc_RollCritical(s > CRIT_STAGE_MAX ? CRIT_STAGE_MAX : s);
    }
  }
  BattleEventVar_Pop();
  return critical;
}

// ---------------------------------------------------------------- the damage formula

BOOL ServerEvent_CalcDamage(BtlServerFlow *flow, BattleVren *attacker, BattleVren *defender, const MoveParam *param,
                            u32 effectiveness, u32 ratio, BOOL critical, BOOL minimumRoll, u16 *damage) {
  // The move data's own category: handlers may have rewritten the parameter's.
  const u32 baseCategory = QVL_MoveGetCategory(param->move);
  // This frame stays open until the end of the function, so the start, final and end events all
  // find the values set here. The power, attack and defense steps push and pop frames of their own
  // inside it.
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_EFFECTIVENESS, (s32)effectiveness);
  BattleEventVar_SetConstValue(VAR_ATTACKER, Id(attacker));
  BattleEventVar_SetConstValue(VAR_DEFENDER, Id(defender));
  BattleEventVar_SetConstValue(VAR_CRITICAL, critical ? 1 : 0);
  BattleEventVar_SetConstValue(VAR_MOVE_TYPE, param->type);
  BattleEventVar_SetConstValue(VAR_MOVE, param->move);
  BattleEventVar_SetConstValue(VAR_CATEGORY, (s32)baseCategory);
  BattleEventVar_SetValue(VAR_FIXED_DAMAGE, 0);
  BattleEvent_CallHandlers(flow, EV_DAMAGE_START);
  // Zero stands for no fixed damage; any other value replaces the whole formula, including the
  // random roll and the final ratio.
  u32 value = (u32)BattleEventVar_GetValue(VAR_FIXED_DAMAGE);
  const BOOL fixed = value != 0;
  if (!fixed) {
    const u32 power = ServerEvent_GetMovePower(flow, attacker, defender, param);
    const u32 attack = ServerEvent_GetAttackPower(flow, attacker, defender, param, critical);
    const u32 defense = ServerEvent_GetTargetDefenses(flow, attacker, defender, param, critical);
    const u32 level = (u8)GetBattleVrenStat(attacker, BVS_LEVEL);
    value = CalcBaseDamage(power, attack, level, defense);
    // The ratios are applied one by one, each rounding its own result, so reordering these steps
    // can change the damage by a point. A spread ratio of 3072 turns 100 into 75.
    if (ratio != RATIO_ONE) value = fixed_round(value, ratio);
    // The weather comes through ServerEvent_GetWeather, so weather that a handler suppresses
    // counts as none here.
    const u32 weatherRatio = WeatherPowerMod(ServerEvent_GetWeather(flow), param->type);
    if (weatherRatio != RATIO_ONE) value = fixed_round(value, weatherRatio);
    if (critical) value <<= 1;
    if (BtlServerFlow_UsesDamageRoll(flow)) {
      // A percentage from 85 to 100, with the division cutting off the fraction: 57 at 85 gives
      // 4845 / 100 = 48.
      const u32 roll = minimumRoll ? 85 : 100 - BattleRandom(16);
      value = value * roll / 100;
    }
    // A typeless move skips this step altogether, so its handlers are not asked either.
    if (param->type != BTL_MOVE_TYPELESS) value = fixed_round(value, ServerEvent_SameTypeAttackBonus(flow, attacker, param->type));
    value = TypeEffectivenessPowerMod(value, effectiveness);
    // Burn halves the damage by the category in the move data, not the one in the parameter,
    // unless the attacker's effective ability is the guarding one. The half is cut down: 45
    // becomes 22.
    if (baseCategory == CAT_PHYSICAL && GetBattleVrenStatus(attacker) == STATUS_BURN &&
        GetBattleVrenStat(attacker, STAT_EFFECTIVE_ABILITY) != ABILITY_BURN_GUARD)
      value = value * 50 / 100;
    // Earlier steps can cut a small value to zero; the floor of 1 goes in before the final event,
    // so handlers there start from at least 1.
    if (value == 0) value = 1;
    // Handlers may change the damage itself or gather factors in the ratio, which starts at one;
    // the two are combined by a single rounding after the event.
    BattleEventVar_SetMulValue(VAR_RATIO, RATIO_ONE, 41, 131072);
    BattleEventVar_SetValue(VAR_DAMAGE, (s32)value);
    BattleEvent_CallHandlers(flow, EV_DAMAGE_FINAL);
    value = fixed_round((u32)BattleEventVar_GetValue(VAR_DAMAGE), (u32)BattleEventVar_GetValue(VAR_RATIO));
  }
  // Also raised for fixed damage. The result has already been read out, so changes to variables
  // here do not alter it.
  BattleEvent_CallHandlers(flow, EV_DAMAGE_END);
  BattleEventVar_Pop();
  *damage = (u16)value;
  return fixed;
}

// Two events share one frame: the first settles the base power, the second gathers the ratio, and
// one rounding joins them. The ratio is set only after the first event, so base power handlers
// must not count on it.
u16 ServerEvent_GetMovePower(BtlServerFlow *flow, BattleVren *attacker, BattleVren *defender, const MoveParam *param) {
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_ATTACKER, Id(attacker));
  BattleEventVar_SetConstValue(VAR_DEFENDER, Id(defender));
  BattleEventVar_SetConstValue(VAR_MOVE, param->move);
  BattleEventVar_SetConstValue(VAR_MOVE_TYPE, param->type);
  BattleEventVar_SetConstValue(VAR_CATEGORY, (s32)param->category);
  BattleEventVar_SetRewriteOnceValue(VAR_POWER, (s32)QVL_MoveGetBasePower(param->move));
  BattleEvent_CallHandlers(flow, EV_POWER_BASE);
  BattleEventVar_SetMulValue(VAR_POWER_RATIO, RATIO_ONE, 41, 2097152);
  BattleEvent_CallHandlers(flow, EV_POWER_RATIO);
  const u32 power = fixed_round((u32)BattleEventVar_GetValue(VAR_POWER), (u32)BattleEventVar_GetValue(VAR_POWER_RATIO));
  BattleEventVar_Pop();
  return (u16)power;
}

// Lets handlers choose whose stat is used, reads that stat raw or with its stages, then applies
// the attack ratio. Choice and ratio share one frame, but the move's details are added only for
// the ratio event.
u16 ServerEvent_GetAttackPower(BtlServerFlow *flow, BattleVren *attacker, BattleVren *defender,
                               const MoveParam *param, BOOL critical) {
  // The stat follows the category in the move data, while the ratio handlers below are shown the
  // parameter's category.
  const u32 stat = QVL_MoveGetCategory(param->move) == CAT_SPECIAL ? STAT_SP_ATTACK : STAT_ATTACK;
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_ATTACKER, Id(attacker));
  BattleEventVar_SetConstValue(VAR_DEFENDER, Id(defender));
  BattleEventVar_SetValue(VAR_SOURCE_ID, BTL_VREN_NONE);
  BattleEventVar_SetValue(VAR_FLAG, 0);
  BattleEvent_CallHandlers(flow, EV_ATTACKER_CHOICE);
  BattleVren *source = attacker;
  // The id stays BTL_VREN_NONE unless a handler names another creature; an id out of range or one
  // with no creature behind it leaves the attacker as the source.
  const u32 sourceId = (u32)BattleEventVar_GetValue(VAR_SOURCE_ID);
  if (sourceId < BTL_VRENS && GetVoskParam(flow->voskCon, sourceId)) source = GetVoskParam(flow->voskCon, sourceId);
  // The stage is read from the chosen source, not from the attacker. On a critical hit stage 4
  // gives the raw stat and stage 8 the raised one; a handler can ask for the raw stat in either
  // case.
  u32 value;
  // A critical hit ignores a lowered attack, never a raised one.
  if (BattleEventVar_GetValue(VAR_FLAG) ||
      (critical && (u32)GetBattleVrenStat(source, stat - 7) < STAGE_NEUTRAL))
    value = RawBattleVrenStat(source, stat);
  else
    value = (u32)GetBattleVrenStat(source, stat);
  BattleEventVar_SetConstValue(VAR_MOVE, param->move);
  BattleEventVar_SetConstValue(VAR_MOVE_TYPE, param->type);
  BattleEventVar_SetConstValue(VAR_CATEGORY, (s32)param->category);
  BattleEventVar_SetValue(VAR_ATTACK, (s32)value);
  BattleEventVar_SetMulValue(VAR_RATIO, RATIO_ONE, 410, 131072);
  BattleEvent_CallHandlers(flow, EV_ATTACK_RATIO);
  value = fixed_round((u32)BattleEventVar_GetValue(VAR_ATTACK), (u32)BattleEventVar_GetValue(VAR_RATIO));
  BattleEventVar_Pop();
  return (u16)value;
}

// Chooses the defending stat in one frame and its ratio in a second, with the stat read and the
// sandstorm bonus between them. Unlike the attack side, the first choice follows the parameter's
// category.
u16 ServerEvent_GetTargetDefenses(BtlServerFlow *flow, BattleVren *attacker, BattleVren *defender,
                                  const MoveParam *param, BOOL critical) {
  u32 stat = param->category == CAT_SPECIAL ? STAT_SP_DEFENSE : STAT_DEFENSE;
  u32 category = param->category;
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_ATTACKER, Id(attacker));
  BattleEventVar_SetConstValue(VAR_DEFENDER, Id(defender));
  BattleEventVar_SetConstValue(VAR_DEFENSE_STAT, (s32)stat);
  BattleEventVar_SetValue(VAR_DEFENSE_SWAP, 0);
  BattleEventVar_SetRewriteOnceValue(VAR_FLAG, 0);
  BattleEvent_CallHandlers(flow, EV_DEFENSE_CHOICE);
  // Bit 0 exchanges the two defenses, and the category follows so that ratio handlers see the one
  // matching the stat: a special move starting from 11 goes on with 9 and category 1.
  if (BattleEventVar_GetValue(VAR_DEFENSE_SWAP) & 1) {
    stat = stat == STAT_DEFENSE ? STAT_SP_DEFENSE : STAT_DEFENSE;
    category = stat == STAT_DEFENSE ? CAT_PHYSICAL : CAT_SPECIAL;
  }
  // Read before the pop, which ends the frame holding it.
  const BOOL ignoreStages = BattleEventVar_GetValue(VAR_FLAG) != 0;
  BattleEventVar_Pop();
  // With a critical hit, stage 8 gives the raw stat while stage 4 stays lowered.
  u32 value;
  // A critical hit ignores a raised defense, never a lowered one.
  if (ignoreStages || (critical && (u32)GetBattleVrenStat(defender, stat - 7) > STAGE_NEUTRAL))
    value = RawBattleVrenStat(defender, stat);
  else
    value = (u32)GetBattleVrenStat(defender, stat);
  // Tests the stat after a possible swap, so a special move turned onto physical defense gets no
  // bonus. The bonus turns 100 into 150 before the ratio handlers see it.
  if (stat == STAT_SP_DEFENSE && ServerEvent_GetWeather(flow) == WEATHER_SANDSTORM && DoesVrenHaveType(defender, TYPE_ROCK))
    value = fixed_round(value, RATIO_SANDSTORM_GUARD);
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_ATTACKER, Id(attacker));
  BattleEventVar_SetConstValue(VAR_DEFENDER, Id(defender));
  BattleEventVar_SetConstValue(VAR_MOVE, param->move);
  BattleEventVar_SetConstValue(VAR_MOVE_TYPE, param->type);
  BattleEventVar_SetConstValue(VAR_CATEGORY, (s32)category);
  BattleEventVar_SetValue(VAR_DEFENSE, (s32)value);
  BattleEventVar_SetMulValue(VAR_RATIO, RATIO_ONE, 410, 131072);
  BattleEvent_CallHandlers(flow, EV_DEFENSE_RATIO);
  value = fixed_round((u32)BattleEventVar_GetValue(VAR_DEFENSE), (u32)BattleEventVar_GetValue(VAR_RATIO));
  BattleEventVar_Pop();
  return (u16)value;
}

// Returns a ratio, not an amount. The first event may overrule whether the types match; the second
// may change the ratio in either case, since it is raised for a plain 4096 too.
u32 ServerEvent_SameTypeAttackBonus(BtlServerFlow *flow, BattleVren *attacker, u32 moveType) {
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_CREATURE, Id(attacker));
  BattleEventVar_SetRewriteOnceValue(VAR_FLAG, DoesVrenHaveType(attacker, moveType) ? 1 : 0);
  BattleEvent_CallHandlers(flow, EV_SAME_TYPE_CHECK);
  const BOOL same = BattleEventVar_GetValue(VAR_FLAG) != 0;
  BattleEventVar_SetConstValue(VAR_SAME_TYPE, same ? 1 : 0);
  BattleEventVar_SetValue(VAR_RATIO, same ? RATIO_SAME_TYPE : RATIO_ONE);
  BattleEvent_CallHandlers(flow, EV_SAME_TYPE_RATIO);
  const u32 ratio = (u32)BattleEventVar_GetValue(VAR_RATIO);
  BattleEventVar_Pop();
  return ratio;
}

// Each call asks the handlers afresh. Suppression only makes this answer 0; the field's weather
// itself stays as it was.
u32 ServerEvent_GetWeather(BtlServerFlow *flow) {
  BattleEventVar_Push();
  BattleEventVar_SetRewriteOnceValue(VAR_FAIL, 0);
  BattleEvent_CallHandlers(flow, EV_WEATHER_QUERY);
  const BOOL suppressed = BattleEventVar_GetValue(VAR_FAIL) != 0;
  BattleEventVar_Pop();
  return suppressed ? 0 : GetFieldWeather();
}

// Outside studio mode 0 the formula leaves the roll out, which equals a roll of 100.
BOOL BtlServerFlow_UsesDamageRoll(BtlServerFlow *flow) { return GetStudioMode(flow->mainModule) == 0; }

u32 ClampDamageToHP(BattleVren *creature, u32 damage) {
  const u32 hp = (u32)GetBattleVrenStat(creature, BVS_HP);
  return damage < hp ? damage : hp;
}

// Returns 0 when the hit is not lethal or no handler steps in; otherwise the cause, with the
// damage lowered to leave 1 HP. The cause is kept in the list until ServerControl_Endure reports
// it.
u32 ServerEvent_CheckEndure(BtlServerFlow *flow, BattleVren *attacker, BattleVren *defender, BOOL directHit,
                            u16 *damage) {
  const u32 hp = (u32)GetBattleVrenStat(defender, BVS_HP);
  // After the clamp a lethal hit equals the HP exactly, so equality must go on to the handlers.
  if (*damage < hp) return 0;
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_ATTACKER, Id(attacker));
  BattleEventVar_SetConstValue(VAR_DEFENDER, Id(defender));
  BattleEventVar_SetConstValue(VAR_FLAG, directHit ? 1 : 0);
  BattleEventVar_SetRewriteOnceValue(VAR_ENDURE_CAUSE, 0);
  BattleEvent_CallHandlers(flow, EV_ENDURE_CHECK);
  const u32 cause = (u32)BattleEventVar_GetValue(VAR_ENDURE_CAUSE);
  BattleEventVar_Pop();
  // The test for HP above zero keeps hp - 1 from wrapping round.
  if (cause && hp > 0) *damage = (u16)(hp - 1);
  return cause;
}

} // namespace QZ_NS
