// Abilities of a move's user: the move's power, the attacking stat, the
// same-type bonus and final damage, the move's type and type interaction,
// the number of hits, recoil, and the chances of added effects and flinching.
#include "m2/btl_ability_power.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/btl_ability_speed.h"
#include "m2/btl_calc.h"
#include "m2/btl_condition.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"
#include "m2/btl_main.h"
#include "m2/btl_move_common.h"
#include "m2/btl_rule_lists.h"
#include "m2/btl_services.h"
#include "m2/btl_svflow_services.h"
#include "m2/btl_vren.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

namespace {
// Ratios take 4096 as one, so 4915 is about 1.2, 5325 about 1.3, 3277 about 0.8 and 5120 exactly
// 1.25. Many of the other entries are ids of types, abilities, moves and move parameters that the
// handlers compare against.
enum : u32 {
  RATIO_DOUBLE = 8192,
  RATIO_ONE_HALF_MORE = 6144,
  RATIO_HALF = 2048,
  RATIO_FIFTH_MORE = 4915,
  RATIO_QUARTER_MORE = 5120,
  RATIO_QUARTER_LESS = 3072,
  RATIO_THIRD_MORE = 5325,
  RATIO_HUSTLE_ACCURACY = 3277,
  CAT_PHYSICAL = 1,
  CAT_SPECIAL = 2,
  TYPE_NORMAL = 0,
  TYPE_GROUND = 4,
  TYPE_ROCK = 5,
  TYPE_BUG = 6,
  TYPE_GHOST = 7,
  TYPE_STEEL = 8,
  TYPE_FIRE = 9,
  TYPE_WATER = 10,
  TYPE_GRASS = 11,
  ABILITY_PLUS = 57,
  ABILITY_MINUS = 58,
  SEX_NONE = 2,
  TECHNICIAN_POWER = 60,
  MOVE_FLAG_PUNCH = 7,
  MOVE_PARAM_FLINCH = 10,
  MOVE_PARAM_CONDITION = 11,
  MOVE_PARAM_RECOIL = 30,
  MOVE_RECKLESS_A = 26,
  MOVE_RECKLESS_B = 136,
  MOVE_SHEER_FORCE_SPECIAL = 290,
  QUALITY_ADD_CONDITION = 4,
  QUALITY_DAMAGE_STAT_FOE = 6,
  QUALITY_DAMAGE_STAT_SELF = 7,
  POS_GROUP_OWN_SIDE = 7,
  EFFECTIVENESS_CATEGORY_NOT_VERY = 3,
  STENCH_CHANCE = 10,
};

s32 Var(u32 id) { return BattleEventVar_GetValue(id); }
bool Is(u32 var, u8 owner) { return Var(var) == (s32)owner; }
bool Attacking(u8 owner) { return Is(VAR_ATTACKER_ID, owner); }
// Looks the category up in the move data by id, whereas StatusBoost reads VAR_MOVE_CATEGORY from
// the event; the two need different variables to be present.
u32 CategoryOfMove() { return QVL_MoveGetCategory((u32)Var(VAR_MOVE_ID)); }
BattleVren *Owner(BtlServerFlow *flow, u8 owner) { return GetBattleVren(flow, owner); }

void HandlerHugePower(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  if (Attacking(owner) && CategoryOfMove() == CAT_PHYSICAL) BattleEventVar_MulValue(VAR_RATIO, RATIO_DOUBLE);
}
// On the value itself, so it stacks with every ratio.
void HandlerHustlePower(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  // An attack value of 100 is rewritten to 150, while VAR_RATIO stays as it was.
  if (Attacking(owner) && CategoryOfMove() == CAT_PHYSICAL)
    BattleEventVar_RewriteValue(VAR_ATTACK_VALUE, (s32)fixed_round((u32)Var(VAR_ATTACK_VALUE), RATIO_ONE_HALF_MORE));
}
// The cost of the ability: physical moves keep about four fifths of their accuracy ratio, so 4096
// becomes about 3277.
void HandlerHustleAccuracy(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  if (Attacking(owner) && CategoryOfMove() == CAT_PHYSICAL) BattleEventVar_MulValue(VAR_RATIO, RATIO_HUSTLE_ACCURACY);
}
void HandlerGuts(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Attacking(owner) || CategoryOfMove() != CAT_PHYSICAL) return;
  BattleVren *v = Owner(flow, owner);
  if (v && GetBattleVrenStatus(v) != 0) BattleEventVar_MulValue(VAR_RATIO, RATIO_ONE_HALF_MORE);
}
void HandlerPlusMinus(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Attacking(owner) || CategoryOfMove() != CAT_SPECIAL) return;
  u8 scratch[BTL_POSITIONS];
  // Either ability on an ally is enough, and having both gives the 1.5 once because the two tests
  // share one multiplication.
  if (CheckAllyHasAbility(flow, owner, scratch, ABILITY_PLUS) || CheckAllyHasAbility(flow, owner, scratch, ABILITY_MINUS))
    BattleEventVar_MulValue(VAR_RATIO, RATIO_ONE_HALF_MORE);
}

// A third of max HP or less, and a move of the ability's type.
void CommonLowHPBoostAbility(BtlServerFlow *flow, u8 owner, u32 type) {
  if (!Attacking(owner) || (u32)Var(VAR_MOVE_TYPE) != type) return;
  BattleVren *v = Owner(flow, owner);
  // The third is an integer division: with 100 max HP the limit is 33, so 33 HP gets the boost and
  // 34 does not.
  if (v && GetBattleVrenStat(v, BVS_HP) <= GetBattleVrenStat(v, BVS_MAX_HP) / 3)
    BattleEventVar_MulValue(VAR_RATIO, RATIO_ONE_HALF_MORE);
}
// The four low-HP abilities differ just in the type they pass on; the limit and ratio are shared,
// so a change in CommonLowHPBoostAbility reaches them all.
void HandlerBlaze(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) { CommonLowHPBoostAbility(flow, owner, TYPE_FIRE); }
void HandlerTorrent(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) { CommonLowHPBoostAbility(flow, owner, TYPE_WATER); }
void HandlerOvergrow(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) { CommonLowHPBoostAbility(flow, owner, TYPE_GRASS); }
void HandlerSwarm(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) { CommonLowHPBoostAbility(flow, owner, TYPE_BUG); }
// A drawback with no type or category test: at half of max HP or less the owner's attack is
// weakened whatever the move. With 101 max HP the limit is 50.
void HandlerDefeatist(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Attacking(owner)) return;
  BattleVren *v = Owner(flow, owner);
  if (v && GetBattleVrenStat(v, BVS_HP) <= GetBattleVrenStat(v, BVS_MAX_HP) / 2)
    BattleEventVar_MulValue(VAR_RATIO, RATIO_HALF);
}

// The handlers below use this to change the move's power through VAR_POWER_RATIO, apart from the
// stat or damage ratio in VAR_RATIO.
void Power(u32 ratio) { BattleEventVar_MulValue(VAR_POWER_RATIO, ratio); }
void HandlerTechnician(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  // The limit is inclusive: power 60 is raised, 61 is not.
  if (Attacking(owner) && Var(VAR_MOVE_POWER) <= (s32)TECHNICIAN_POWER) Power(RATIO_ONE_HALF_MORE);
}
void HandlerIronFist(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  if (Attacking(owner) && getMoveFlag((u32)Var(VAR_MOVE_ID), MOVE_FLAG_PUNCH)) Power(RATIO_FIFTH_MORE);
}
void HandlerReckless(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  if (!Attacking(owner)) return;
  const u32 move = (u32)Var(VAR_MOVE_ID);
  // A nonzero recoil parameter qualifies a move; the two listed ids qualify whatever that
  // parameter holds.
  if (QVL_MoveGetParam(move, MOVE_PARAM_RECOIL) != 0 || move == MOVE_RECKLESS_A || move == MOVE_RECKLESS_B)
    Power(RATIO_FIFTH_MORE);
}
// A creature without a sex leaves the power alone either way.
void HandlerRivalry(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Attacking(owner)) return;
  BattleVren *self = Owner(flow, owner);
  const s32 defender = Var(VAR_DEFENDER_ID);
  // An id outside the creature range gives a null foe rather than a lookup, and the test below
  // then leaves the power alone.
  BattleVren *foe = defender >= 0 && defender < (s32)BTL_VRENS ? GetBattleVren(flow, (u32)defender) : nullptr;
  if (!self || !foe) return;
  const s32 a = GetBattleVrenStat(self, BVAL_SEX), b = GetBattleVrenStat(foe, BVAL_SEX);
  if (a == (s32)SEX_NONE || b == (s32)SEX_NONE) return;
  Power(a == b ? RATIO_QUARTER_MORE : RATIO_QUARTER_LESS);
}
void HandlerAnalytic(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Attacking(owner) && !IsDelayedAttackMove((u32)Var(VAR_MOVE_ID)) && IsVrenLastInTurnOrder(flow, owner))
    Power(RATIO_THIRD_MORE);
}
void HandlerSandForce(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Attacking(owner) || GetWeather(flow) != BTL_WEATHER_SANDSTORM) return;
  const u32 type = (u32)Var(VAR_MOVE_TYPE);
  if (type == TYPE_GROUND || type == TYPE_ROCK || type == TYPE_STEEL) Power(RATIO_THIRD_MORE);
}
// Takes both the condition and the category from its caller, so poison goes with physical moves
// and burn with special ones, and neither boosts the other kind.
void StatusBoost(BtlServerFlow *flow, u8 owner, u32 condition, u32 category) {
  if (!Attacking(owner) || Var(VAR_MOVE_CATEGORY) != (s32)category) return;
  BattleVren *v = Owner(flow, owner);
  if (v && CheckCondition(v, condition)) Power(RATIO_ONE_HALF_MORE);
}
void HandlerToxicBoost(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  StatusBoost(flow, owner, COND_POISON, CAT_PHYSICAL);
}
void HandlerFlareBoost(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  StatusBoost(flow, owner, COND_BURN, CAT_SPECIAL);
}

// The single test behind the power gain, the refused effects and the skipped hit end. Sharing it
// keeps the trade even: the move that gains power is the one whose effects are refused.
bool SheerForceMove(u8 owner) { return Attacking(owner) && IsAffectedBySheerForce((u32)Var(VAR_MOVE_ID)); }
void HandlerSheerForcePower(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  if (SheerForceMove(owner)) Power(RATIO_THIRD_MORE);
}
void HandlerSheerForceCheckFail(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  if (SheerForceMove(owner)) BattleEventVar_RewriteValue(VAR_FAIL_FLAG, 1);
}
// Asks for no particular move: any flinch check with the owner as attacker fails.
void HandlerSheerForceShrinkCheck(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  if (Attacking(owner)) BattleEventVar_RewriteValue(VAR_FAIL_FLAG, 1);
}
void HandlerSheerForceHitCheck(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  if (SheerForceMove(owner)) BattleEventVar_RewriteValue(VAR_SKIP_HIT_END, 1);
}

// Replaces the ratio instead of multiplying it. If 1.5 were already there, multiplying by 2 would
// give 3, while rewriting gives 2.
void HandlerAdaptability(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  if (Is(VAR_VREN_ID, owner) && Var(VAR_SAME_TYPE_FLAG) != 0) BattleEventVar_RewriteValue(VAR_RATIO, RATIO_DOUBLE);
}
// Makes up for one resistance: a hit at half effectiveness comes out as a full one, and one at a
// quarter as a half.
void HandlerTintedLens(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  if (Attacking(owner) &&
      BtlCalc_GetEffectivenessCategory((u32)Var(VAR_TYPE_EFFECTIVENESS)) == EFFECTIVENESS_CATEGORY_NOT_VERY)
    BattleEventVar_MulValue(VAR_RATIO, RATIO_DOUBLE);
}
void HandlerSniper(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  if (Attacking(owner) && Var(VAR_CRITICAL_FLAG) != 0) BattleEventVar_MulValue(VAR_RATIO, RATIO_ONE_HALF_MORE);
}
void HandlerNormalize(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  if (Is(VAR_VREN_ID, owner)) BattleEventVar_RewriteValue(VAR_MOVE_TYPE, TYPE_NORMAL);
}
void HandlerScrappy(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  if (Attacking(owner) && Var(VAR_DEFENDER_TYPE) == (s32)TYPE_GHOST) BattleEventVar_RewriteValue(VAR_IGNORE_FLAG, 1);
}
void HandlerSkillLink(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  if (Attacking(owner)) BattleEventVar_RewriteValue(VAR_GENERAL_FLAG, 1);
}
void HandlerRockHead(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  if (Attacking(owner)) BattleEventVar_RewriteValue(VAR_FAIL_FLAG, 1);
}
void HandlerSereneGrace(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  // A chance of 30 becomes 60. No upper limit is set here, so 60 becomes 120.
  if (Attacking(owner)) BattleEventVar_RewriteValue(VAR_EFFECT_CHANCE, (u16)(Var(VAR_EFFECT_CHANCE) * 2));
}
// The critical flag doubles the flinch chance, the move's own or none.
void HandlerSereneGraceShrink(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  if (Attacking(owner)) BattleEventVar_RewriteValue(VAR_CRITICAL_FLAG, 1);
}
void HandlerStench(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  // Just the low byte of the base counts. A move with a flinch chance of its own keeps it, so the
  // 10 is no addition to it.
  if (Attacking(owner) && (Var(VAR_FLINCH_BASE) & 0xFF) == 0) BattleEventVar_RewriteValue(VAR_EFFECT_CHANCE, STENCH_CHANCE);
}
} // namespace

BOOL IsAffectedBySheerForce(u32 move) {
  // A flinch chance settles the matter before the quality is looked at, whatever else the move
  // does.
  if (QVL_MoveGetParam(move, MOVE_PARAM_FLINCH) != 0) return TRUE;
  switch (QVL_MoveGetQuality(move)) {
  // Binding does not count as an added effect, in line with the exception in Shield Dust's status
  // check.
  case QUALITY_ADD_CONDITION: return QVL_MoveGetParam(move, MOVE_PARAM_CONDITION) != COND_BIND;
  case QUALITY_DAMAGE_STAT_FOE: return TRUE;
  case QUALITY_DAMAGE_STAT_SELF:
    // A move that lowers its user's stats keeps its effect and its power.
    for (u32 slot = 0; slot < 3; slot++) {
      // Three slots are searched for a negative stage: changes of +1 and -1 in two slots still
      // rule the move out.
      s32 stage = 0;
      if (QVL_MoveGetStatChangeStage(move, slot, &stage) && stage < 0) return FALSE;
    }
    return TRUE;
  default: return move == MOVE_SHEER_FORCE_SPECIAL;
  }
}

// Returns at the first ally found. The scratch buffer comes from the caller and receives the ids
// of the whole group, so it needs room for each position.
BOOL CheckAllyHasAbility(BtlServerFlow *flow, u8 owner, u8 *scratch, u32 ability) {
  const u32 pos = BtlServerFlow_GetVrenBattlePos(flow, owner);
  if (pos == BTL_POS_NONE) return FALSE;
  // The group goes in the high byte and the position in the low one: position 2 gives 7 << 8 | 2,
  // which is 1794.
  const u32 n = HandlerGetAlivePartyCount(flow, POS_GROUP_OWN_SIDE << 8 | pos, scratch);
  for (u32 i = 0; i < n; i++) {
    // The group is the owner's own side; without this test an owner with the ability could count
    // as its own ally.
    if (scratch[i] == owner) continue;
    BattleVren *v = GetBattleVren(flow, scratch[i]);
    if (v && (u32)GetBattleVrenStat(v, BVAL_ABILITY) == ability) return TRUE;
  }
  return FALSE;
}

// Builds a row table, registers it under a key made of the prefix and the list name, and defines
// the accessor. The count comes from sizeof, so *word follows the rows given.
#define QZ_ABILITY_LIST(name, ...)                                                          \
  QZ_MACHDATA static BattleEventHandlerRow sHandlers##name[] = {__VA_ARGS__};              \
  QZ_ASSET(QZ_GAME_CODE, "btl_ability_power_sHandlers" #name, sHandlers##name, "u32,ptr") \
  const BattleEventHandlerRow *AbilityEventAdd_##name(u32 *word) {                         \
    *word = sizeof sHandlers##name / sizeof sHandlers##name[0];                            \
    return sHandlers##name;                                                                \
  }

// Rows may repeat or borrow a handler: Serene Grace lists its chance handler twice, and Sand Force
// takes HandlerSandVeilWeather for its second row.
QZ_ABILITY_LIST(HugePower, {0, HandlerHugePower})
QZ_ABILITY_LIST(Hustle, {0, HandlerHustleAccuracy}, {0, HandlerHustlePower})
QZ_ABILITY_LIST(Guts, {0, HandlerGuts})
QZ_ABILITY_LIST(PlusMinus, {0, HandlerPlusMinus})
QZ_ABILITY_LIST(Blaze, {0, HandlerBlaze})
QZ_ABILITY_LIST(Torrent, {0, HandlerTorrent})
QZ_ABILITY_LIST(Overgrow, {0, HandlerOvergrow})
QZ_ABILITY_LIST(Swarm, {0, HandlerSwarm})
QZ_ABILITY_LIST(Defeatist, {0, HandlerDefeatist})
QZ_ABILITY_LIST(Technician, {0, HandlerTechnician})
QZ_ABILITY_LIST(IronFist, {0, HandlerIronFist})
QZ_ABILITY_LIST(Reckless, {0, HandlerReckless})
QZ_ABILITY_LIST(Rivalry, {0, HandlerRivalry})
QZ_ABILITY_LIST(Analytic, {0, HandlerAnalytic})
QZ_ABILITY_LIST(SandForce, {0, HandlerSandForce}, {0, HandlerSandVeilWeather})
QZ_ABILITY_LIST(ToxicBoost, {0, HandlerToxicBoost})
QZ_ABILITY_LIST(FlareBoost, {0, HandlerFlareBoost})
QZ_ABILITY_LIST(SheerForce, {0, HandlerSheerForcePower}, {0, HandlerSheerForceCheckFail}, {0, HandlerSheerForceCheckFail},
                {0, HandlerSheerForceShrinkCheck}, {0, HandlerSheerForceHitCheck})
QZ_ABILITY_LIST(Adaptability, {0, HandlerAdaptability})
QZ_ABILITY_LIST(TintedLens, {0, HandlerTintedLens})
QZ_ABILITY_LIST(Sniper, {0, HandlerSniper})
QZ_ABILITY_LIST(Normalize, {0, HandlerNormalize})
QZ_ABILITY_LIST(Scrappy, {0, HandlerScrappy})
QZ_ABILITY_LIST(SkillLink, {0, HandlerSkillLink})
QZ_ABILITY_LIST(RockHead, {0, HandlerRockHead})
QZ_ABILITY_LIST(SereneGrace, {0, HandlerSereneGrace}, {0, HandlerSereneGrace}, {0, HandlerSereneGraceShrink})
QZ_ABILITY_LIST(Stench, {0, HandlerStench})

} // namespace QZ_NS
