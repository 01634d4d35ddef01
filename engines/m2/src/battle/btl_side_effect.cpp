// Side effects: one record per side and effect, up while its factor is
// registered, layered up to its row's most, counted down at the turn's end
// when it lasts a number of turns; and the handlers of each effect.
#include "m2/btl_side_effect.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/btl_calc.h"
#include "m2/btl_condition.h"
#include "m2/btl_event.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"
#include "m2/btl_handler_work.h"
#include "m2/btl_main.h"
#include "m2/btl_services.h"
#include "m2/btl_svflow_services.h"
#include "m2/btl_vren.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

namespace {
enum : u32 {
  SIDE_PRIORITY = 2,  // after the move and position factors
  WORK_PENDING = 0,   // safeguard and mist: a refusal waiting for its message
  WORK_CAUSE = 1,     // mist: the last refusal's cause
  // The turn condition sits in slot 6, clear of slots 0 and 1, which the safeguard and mist
  // handlers overwrite.
  WORK_CONDITION = 6,
  // The low three bits of a condition hold its kind.
  KIND_MASK = 7,
  // Also the upper bound for creature ids: handlers that check accept 0 to 30.
  VREN_NONE = 31,
  POS_NONE = 6,
  MSG_STANDARD = 1,
  MSG_SET = 2,
  MSG_SAFEGUARD = 839,
  MSG_MIST = 842,
  MSG_SPIKES = 851,
  MSG_STEALTH_ROCK = 854,
  MSG_WIDE_GUARD = 797,
  MSG_QUICK_GUARD = 800,
  MSG_SEA_OF_FIRE = 1156,
  EFFECT_SEA_OF_FIRE = 654,
  CAT_PHYSICAL = 1,
  CAT_SPECIAL = 2,
  SCREEN_RATIO_SINGLE = 2048,
  SCREEN_RATIO_MULTI = 2703,
  TAILWIND_RATIO = 8192,
  SWAMP_RATIO = 1024,
  TYPE_POISON = 3,
  TYPE_ROCK = 5,
  TYPE_FIRE = 9,
  MOVE_PARAM_PRIORITY = 6,
  MOVE_PARAM_TARGET = 27,
  // One length byte and two bytes of bits, so ids 0 to 15 fit.
  FLAG_SET_LENGTH = 3,
};

typedef const BattleEventHandlerRow *(*SideEffectListFunc)(u32 *count);

// The first layer is granted without looking at maxLayers, so 0 and 1 both mean a single layer.
struct SideEffectEventAddRow {
  u32 effect;
  SideEffectListFunc list;
  u32 maxLayers;
};

// An effect is up exactly while factor is set and layers is above zero. SideEffectEventAdd sets
// both together and TakeDown clears both, so either may be tested.
struct SideEffectRecord {
  // Passed to BattleEventItem_Remove by TakeDown, so a pointer returned by SideEffectEventAdd must
  // not be used once the effect is down.
  BattleEventItem *factor;
  u32 condition;
  // Turn ends passed since the first layer went up, not turns left.
  u32 turnCount;
  u32 layers;
};
} // namespace

// Shared by everything below. Indexes from callers go through Valid before they reach it.
QZ_MACHBSS static SideEffectRecord sSideEffects[BTL_SIDES][BTL_SIDE_EFFECTS];

namespace {

s32 Var(u32 id) { return BattleEventVar_GetValue(id); }
u32 SideOf(s32 id) { return GetSideFromVrenID((u32)id); }
u32 MaxHP(const BattleVren *v) { return (u32)GetBattleVrenStat(v, BVS_MAX_HP); }
// The division rounds down but never gives zero: 100 max HP by 8 is 12, and 5 by 8 is 0, raised to
// 1.
u32 Share(const BattleVren *v, u32 divisor) {
  const u32 amount = MaxHP(v) / divisor;
  return amount ? amount : 1;
}

// Cleared before it is set up because GuardMessage passes a record that was not made here, which
// may hold earlier contents.
void SetMessage(BtlHandlerString *m, u32 id, u32 creature) {
  BattleHandler_StrClear(m);
  BattleHandler_StrSetup(m, MSG_SET, id);
  BattleHandler_AddArg(m, creature);
}

// Push and PopWork bracket a request: the fields are filled in between, and a null from Push means
// no request, so the message is dropped.
void PushMessage(BtlServerFlow *flow, u32 user, u32 id, u32 creature) {
  auto *r = BattleHandler_Push<BtlEffMessage>(flow, EFFCMD_MESSAGE, user);
  if (!r) return;
  SetMessage(&r->message, id, creature);
  BattleHandler_PopWork(flow, &r->header);
}

// Damage from no one, with its message naming the creature.
void PushDamage(BtlServerFlow *flow, u32 target, u32 amount, u32 message) {
  auto *r = BattleHandler_Push<BtlEffDamage>(flow, EFFCMD_DAMAGE, VREN_NONE);
  if (!r) return;
  // The record holds 16 bits, so a larger amount would lose its high part.
  r->amount = (u16)amount;
  r->target = (u8)target;
  SetMessage(&r->message, message, target);
  BattleHandler_PopWork(flow, &r->header);
}

// The entering creature of an entry hazard on the owner's side; none when it
// floats and the hazard asks.
BattleVren *Entering(BtlServerFlow *flow, u8 side, bool floatingEscapes) {
  const s32 id = Var(VAR_VREN_ID);
  // The range is checked before SideOf, whose cast would turn a negative id into a huge unsigned
  // one.
  if (id < 0 || id >= (s32)VREN_NONE || SideOf(id) != side) return nullptr;
  if (floatingEscapes && BtlServerFlow_IsFloating(flow, (u32)id)) return nullptr;
  return GetBattleVren(flow, (u32)id);
}

// A screen works only for a defender on its own side, against its own move category, and not on a
// critical hit.
void CommonScreenEffect(u8 side, u32 category, BtlServerFlow *flow) {
  if (SideOf(Var(VAR_DEFENDER_ID)) != side || (u32)Var(VAR_MOVE_CATEGORY) != category || Var(VAR_CRITICAL_FLAG) != 0)
    return;
  const u32 style = BtlServerFlow_GetBattleStyle(flow);
  // Styles 1 and 2 take 2703, any other style 2048, so the screen weakens less in those two.
  // Multiplying instead of rewriting keeps the ratios other handlers have already put in.
  BattleEventVar_MulValue(VAR_RATIO, style == 1 || style == 2 ? SCREEN_RATIO_MULTI : SCREEN_RATIO_SINGLE);
}

void HandlerSideReflect(BattleEventItem *, BtlServerFlow *flow, u8 side, s32 *) {
  CommonScreenEffect(side, CAT_PHYSICAL, flow);
}
void HandlerSideLightScreen(BattleEventItem *, BtlServerFlow *flow, u8 side, s32 *) {
  CommonScreenEffect(side, CAT_SPECIAL, flow);
}

// First half of a pair: this refuses the condition and notes it, and HandlerSideSafeguardFixFail
// speaks later. A creature giving itself a condition is let through.
void HandlerSideSafeguardCheckFail(BattleEventItem *item, BtlServerFlow *, u8 side, s32 *) {
  const s32 defender = Var(VAR_DEFENDER_ID);
  if (SideOf(defender) != side || defender == Var(VAR_ATTACKER_ID)) return;
  const u32 condition = (u32)Var(VAR_CONDITION_ID);
  if (!IsBasicStatus(condition) && condition != COND_CONFUSION && condition != COND_YAWN) return;
  // The rewrite's result is kept, not a plain 1, so the message follows only when the fail flag
  // was really taken by this handler.
  BattleEventItem_SetWorkValue(item, WORK_PENDING, BattleEventVar_RewriteValue(VAR_FAIL_FLAG, 1));
}
void HandlerSideSafeguardFixFail(BattleEventItem *item, BtlServerFlow *flow, u8, s32 *) {
  if (!BattleEventItem_GetWorkValue(item, WORK_PENDING)) return;
  PushMessage(flow, VREN_NONE, MSG_SAFEGUARD, (u32)Var(VAR_DEFENDER_ID));
  // Cleared once shown, or the next failure with another cause would repeat the message.
  BattleEventItem_SetWorkValue(item, WORK_PENDING, 0);
}

void HandlerSideMistCheckFail(BattleEventItem *item, BtlServerFlow *, u8 side, s32 *) {
  const s32 id = Var(VAR_VREN_ID);
  // Only drops are refused: an amount of -1 is stopped, 0 or 1 passes, and so does a drop the
  // creature causes itself.
  if (SideOf(id) != side || Var(VAR_AMOUNT) >= 0 || id == Var(VAR_ATTACKER_ID)) return;
  BattleEventItem_SetWorkValue(item, WORK_PENDING, BattleEventVar_RewriteValue(VAR_FAIL_FLAG, 1));
}
// Several refusals from one cause show one message.
void HandlerSideMistFixFail(BattleEventItem *item, BtlServerFlow *flow, u8, s32 *) {
  if (!BattleEventItem_GetWorkValue(item, WORK_PENDING)) return;
  const s32 cause = Var(VAR_STAT_CHANGE_CAUSE);
  // Cause 0 cannot be matched with an earlier one, so it always speaks. With causes 7, 7, 9 the
  // first speaks and is stored, the second is silent and the third speaks.
  if (cause == 0 || cause != BattleEventItem_GetWorkValue(item, WORK_CAUSE)) {
    PushMessage(flow, VREN_NONE, MSG_MIST, (u32)Var(VAR_VREN_ID));
    BattleEventItem_SetWorkValue(item, WORK_CAUSE, cause);
  }
  // Cleared even when the message was held back, while WORK_CAUSE stays so that later refusals can
  // be compared with it.
  BattleEventItem_SetWorkValue(item, WORK_PENDING, 0);
}

void HandlerSideTailwind(BattleEventItem *, BtlServerFlow *, u8 side, s32 *) {
  // Multiplied in, so it combines with the ratios of other factors instead of replacing them.
  if (SideOf(Var(VAR_VREN_ID)) == side) BattleEventVar_MulValue(VAR_RATIO, TAILWIND_RATIO);
}
void HandlerSideSwamp(BattleEventItem *, BtlServerFlow *, u8 side, s32 *) {
  if (SideOf(Var(VAR_VREN_ID)) == side) BattleEventVar_MulValue(VAR_RATIO, SWAMP_RATIO);
}
void HandlerSideLuckyChant(BattleEventItem *, BtlServerFlow *, u8 side, s32 *) {
  // Only the defender's side is compared, so a hit from its own ally is covered too.
  if (SideOf(Var(VAR_DEFENDER_ID)) == side) BattleEventVar_RewriteValue(VAR_FAIL_FLAG, 1);
}

void HandlerSideSpikes(BattleEventItem *item, BtlServerFlow *flow, u8 side, s32 *) {
  BattleVren *v = Entering(flow, side, true);
  if (!v) return;
  const u32 layers = GetSideEffectLayersOfItem(item, side);
  // One layer takes an eighth, two a sixth, three a quarter: with 240 max HP that is 30, 40 and
  // 60.
  PushDamage(flow, GetVrenID(v), Share(v, layers == 2 ? 6 : layers == 3 ? 4 : 8), MSG_SPIKES);
}

// A grounded poison type takes the spikes away; anyone else is poisoned,
// badly from two layers.
void HandlerSideToxicSpikes(BattleEventItem *item, BtlServerFlow *flow, u8 side, s32 *) {
  BattleVren *v = Entering(flow, side, true);
  if (!v) return;
  const u8 id = GetVrenID(v);
  // Entering has already turned away floating creatures, so a floating poison type leaves the
  // spikes in place.
  if (DoesVrenHaveType(v, TYPE_POISON)) {
    auto *r = BattleHandler_Push<BtlEffRemoveSideEffects>(flow, EFFCMD_REMOVE_SIDE_EFFECTS, id);
    if (!r) return;
    // The flags need their length byte before SetFlag, which ignores ids beyond it.
    BattleHandler_InitFlags(r->flags, FLAG_SET_LENGTH);
    BattleHandler_SetFlag(r->flags, SIDE_TOXIC_SPIKES);
    r->side = side;
    BattleHandler_PopWork(flow, &r->header);
    return;
  }
  auto *r = BattleHandler_Push<BtlEffAddCondition>(flow, EFFCMD_ADD_CONDITION, VREN_NONE);
  if (!r) return;
  r->condition = COND_POISON;
  r->value = GetSideEffectLayersOfItem(item, side) < 2 ? MakeConditionPermanent() : MakeConditionBadlyPoisoned();
  r->target = id;
  BattleHandler_PopWork(flow, &r->header);
}

void HandlerSideStealthRock(BattleEventItem *, BtlServerFlow *flow, u8 side, s32 *) {
  // False here means that floating creatures are hit as well, unlike with the two kinds of spikes.
  BattleVren *v = Entering(flow, side, false);
  if (!v) return;
  u32 divisor;
  // The rock matchup against both types picks the share: with 160 max HP, half effect costs 10,
  // normal 20, double 40 and quadruple 80. Any other result falls to the default and costs 5.
  switch (BtlCalc_GetTypePairEffectiveness(TYPE_ROCK, GetVoskType(v))) {
  case BTL_TYPEEFF_HALF: divisor = 16; break;
  case BTL_TYPEEFF_NORMAL: divisor = 8; break;
  case BTL_TYPEEFF_DOUBLE: divisor = 4; break;
  case BTL_TYPEEFF_QUADRUPLE: divisor = 2; break;
  default: divisor = 32; break;
  }
  PushDamage(flow, GetVrenID(v), Share(v, divisor), MSG_STEALTH_ROCK);
}

// The guards fill the no-effect check's message record with their message.
void GuardMessage(BtlServerFlow *flow, u32 message) {
  // The message is written only if this handler gets to set the flag; otherwise the record keeps
  // what it holds.
  if (!BattleEventVar_RewriteValue(VAR_NO_EFFECT_FLAG, 1)) return;
  // The variable is a byte offset from the start of flow, not a pointer.
  const s32 at = Var(VAR_WORK_ADDRESS);
  // The whole record must lie inside flow. The sign is tested first because the sum is done
  // unsigned. On a refusal here the no-effect flag stays set, only without the message.
  if (at < 0 || (u32)at + sizeof(BtlHandlerString) > sizeof(BtlServerFlow)) return;
  SetMessage(reinterpret_cast<BtlHandlerString *>(reinterpret_cast<u8 *>(flow) + at), message,
             (u32)Var(VAR_DEFENDER_ID));
}
void HandlerSideWideGuard(BattleEventItem *, BtlServerFlow *flow, u8 side, s32 *) {
  const u32 move = (u32)Var(VAR_MOVE_ID);
  if (SideOf(Var(VAR_DEFENDER_ID)) != side || !QVL_MoveIsDamaging(move)) return;
  const u32 target = QVL_MoveGetParam(move, MOVE_PARAM_TARGET);
  // Both conditions count: a move that does no damage passes even when its target parameter is 4
  // or 5.
  if (target == 4 || target == 5) GuardMessage(flow, MSG_WIDE_GUARD);
}
// The move's own priority decides, not one an effect raised.
void HandlerSideQuickGuard(BattleEventItem *, BtlServerFlow *flow, u8 side, s32 *) {
  const s32 defender = Var(VAR_DEFENDER_ID);
  if (SideOf(defender) != side || defender == Var(VAR_ATTACKER_ID)) return;
  // The signed cast matters: a priority of -1 read as unsigned would be far above zero and would
  // be blocked.
  if ((s32)QVL_MoveGetParam((u32)Var(VAR_MOVE_ID), MOVE_PARAM_PRIORITY) > 0) GuardMessage(flow, MSG_QUICK_GUARD);
}

// Listed in two rows of sHandlersSideRainbow, with the flinch handler in a third. The chance is
// doubled without a cap here, so 30 becomes 60 and 60 becomes 120.
void HandlerSideRainbow(BattleEventItem *, BtlServerFlow *, u8 side, s32 *) {
  if (SideOf(Var(VAR_ATTACKER_ID)) == side)
    BattleEventVar_RewriteValue(VAR_EFFECT_CHANCE, (u16)(Var(VAR_EFFECT_CHANCE) * 2));
}
// The critical flag doubles the flinch chance.
void HandlerSideRainbowShrink(BattleEventItem *, BtlServerFlow *, u8 side, s32 *) {
  if (SideOf(Var(VAR_ATTACKER_ID)) == side) BattleEventVar_RewriteValue(VAR_CRITICAL_FLAG, 1);
}

void HandlerSideSeaOfFire(BattleEventItem *, BtlServerFlow *flow, u8 side, s32 *) {
  const s32 id = Var(VAR_VREN_ID);
  // Range and presence are settled first, since the calls below use the id as a creature's.
  if (id < 0 || id >= (s32)VREN_NONE || !BtlServerFlow_IsVrenInBattle(flow, (u32)id)) return;
  if (BtlServerFlow_CheckMatchup(flow) || SideOf(id) != side) return;
  BattleVren *v = GetBattleVren(flow, (u32)id);
  if (!v || DoesVrenHaveType(v, TYPE_FIRE)) return;
  // The effect is queued before the damage so that it comes first. If its request cannot be made,
  // the damage is skipped as well.
  auto *r = BattleHandler_Push<BtlEffEffectAtPos>(flow, EFFCMD_EFFECT_AT_POS, (u32)id);
  if (!r) return;
  r->effect = (s16)EFFECT_SEA_OF_FIRE;
  r->from = (u8)BtlServerFlow_VrenIDToPos(flow, (u8)id);
  // The effect plays at one position, so there is no second one to name.
  r->to = POS_NONE;
  BattleHandler_PopWork(flow, &r->header);
  PushDamage(flow, (u32)id, Share(v, 8), MSG_SEA_OF_FIRE);
}
} // namespace

QZ_MACHDATA static BattleEventHandlerRow sHandlersSideReflect[1] = {{0, HandlerSideReflect}};
// The layout string mirrors the row, a 32-bit number and then a pointer, so a change to the row's
// fields must be made in it too.
QZ_ASSET(QZ_GAME_CODE, "btl_side_effect_sHandlersSideReflect", sHandlersSideReflect, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersSideLightScreen[1] = {{0, HandlerSideLightScreen}};
QZ_ASSET(QZ_GAME_CODE, "btl_side_effect_sHandlersSideLightScreen", sHandlersSideLightScreen, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersSideSafeguard[2] = {{0, HandlerSideSafeguardCheckFail},
                                                                      {0, HandlerSideSafeguardFixFail}};
QZ_ASSET(QZ_GAME_CODE, "btl_side_effect_sHandlersSideSafeguard", sHandlersSideSafeguard, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersSideMist[2] = {{0, HandlerSideMistCheckFail},
                                                                 {0, HandlerSideMistFixFail}};
QZ_ASSET(QZ_GAME_CODE, "btl_side_effect_sHandlersSideMist", sHandlersSideMist, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersSideTailwind[1] = {{0, HandlerSideTailwind}};
QZ_ASSET(QZ_GAME_CODE, "btl_side_effect_sHandlersSideTailwind", sHandlersSideTailwind, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersSideLuckyChant[1] = {{0, HandlerSideLuckyChant}};
QZ_ASSET(QZ_GAME_CODE, "btl_side_effect_sHandlersSideLuckyChant", sHandlersSideLuckyChant, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersSideSpikes[1] = {{0, HandlerSideSpikes}};
QZ_ASSET(QZ_GAME_CODE, "btl_side_effect_sHandlersSideSpikes", sHandlersSideSpikes, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersSideToxicSpikes[1] = {{0, HandlerSideToxicSpikes}};
QZ_ASSET(QZ_GAME_CODE, "btl_side_effect_sHandlersSideToxicSpikes", sHandlersSideToxicSpikes, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersSideStealthRock[1] = {{0, HandlerSideStealthRock}};
QZ_ASSET(QZ_GAME_CODE, "btl_side_effect_sHandlersSideStealthRock", sHandlersSideStealthRock, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersSideWideGuard[1] = {{0, HandlerSideWideGuard}};
QZ_ASSET(QZ_GAME_CODE, "btl_side_effect_sHandlersSideWideGuard", sHandlersSideWideGuard, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersSideQuickGuard[1] = {{0, HandlerSideQuickGuard}};
QZ_ASSET(QZ_GAME_CODE, "btl_side_effect_sHandlersSideQuickGuard", sHandlersSideQuickGuard, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersSideRainbow[3] = {
    {0, HandlerSideRainbow}, {0, HandlerSideRainbow}, {0, HandlerSideRainbowShrink}};
QZ_ASSET(QZ_GAME_CODE, "btl_side_effect_sHandlersSideRainbow", sHandlersSideRainbow, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersSideSeaOfFire[1] = {{0, HandlerSideSeaOfFire}};
QZ_ASSET(QZ_GAME_CODE, "btl_side_effect_sHandlersSideSeaOfFire", sHandlersSideSeaOfFire, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersSideSwamp[1] = {{0, HandlerSideSwamp}};
QZ_ASSET(QZ_GAME_CODE, "btl_side_effect_sHandlersSideSwamp", sHandlersSideSwamp, "u32,ptr")

namespace {
// N is taken from the array's type, so the count follows when a table gains or loses a row.
template <u32 N> const BattleEventHandlerRow *List(const BattleEventHandlerRow (&rows)[N], u32 *count) {
  *count = N;
  return rows;
}
// One small function per effect, as the add table holds plain pointers of type SideEffectListFunc.
const BattleEventHandlerRow *EventAddSideReflect(u32 *n) { return List(sHandlersSideReflect, n); }
const BattleEventHandlerRow *EventAddSideLightScreen(u32 *n) { return List(sHandlersSideLightScreen, n); }
const BattleEventHandlerRow *EventAddSideSafeguard(u32 *n) { return List(sHandlersSideSafeguard, n); }
const BattleEventHandlerRow *EventAddSideMist(u32 *n) { return List(sHandlersSideMist, n); }
const BattleEventHandlerRow *EventAddSideTailwind(u32 *n) { return List(sHandlersSideTailwind, n); }
const BattleEventHandlerRow *EventAddSideLuckyChant(u32 *n) { return List(sHandlersSideLuckyChant, n); }
const BattleEventHandlerRow *EventAddSideSpikes(u32 *n) { return List(sHandlersSideSpikes, n); }
const BattleEventHandlerRow *EventAddSideToxicSpikes(u32 *n) { return List(sHandlersSideToxicSpikes, n); }
const BattleEventHandlerRow *EventAddSideStealthRock(u32 *n) { return List(sHandlersSideStealthRock, n); }
const BattleEventHandlerRow *EventAddSideWideGuard(u32 *n) { return List(sHandlersSideWideGuard, n); }
const BattleEventHandlerRow *EventAddSideQuickGuard(u32 *n) { return List(sHandlersSideQuickGuard, n); }
const BattleEventHandlerRow *EventAddSideRainbow(u32 *n) { return List(sHandlersSideRainbow, n); }
const BattleEventHandlerRow *EventAddSideSeaOfFire(u32 *n) { return List(sHandlersSideSeaOfFire, n); }
const BattleEventHandlerRow *EventAddSideSwamp(u32 *n) { return List(sHandlersSideSwamp, n); }
} // namespace

// Rows are found by their effect field, not by position, so their order is free. A row with a null
// list is skipped by the search.
QZ_MACHDATA static SideEffectEventAddRow sSideEffectEventAddTable[BTL_SIDE_EFFECTS] = {
    {0, EventAddSideReflect, 0},     {0, EventAddSideLightScreen, 0}, {0, EventAddSideSafeguard, 0},
    {0, EventAddSideMist, 0},        {0, EventAddSideTailwind, 0},    {0, EventAddSideLuckyChant, 0},
    {0, EventAddSideSpikes, 0},      {0, EventAddSideToxicSpikes, 0}, {0, EventAddSideStealthRock, 0},
    {0, EventAddSideWideGuard, 0},   {0, EventAddSideQuickGuard, 0},  {0, EventAddSideRainbow, 0},
    {0, EventAddSideSeaOfFire, 0},   {0, EventAddSideSwamp, 0},
};
QZ_ASSET(QZ_GAME_CODE, "btl_side_effect_sSideEffectEventAddTable", sSideEffectEventAddTable, "u32,ptr,u32")

namespace {
bool Valid(u32 side, u32 effect) { return side < BTL_SIDES && effect < BTL_SIDE_EFFECTS; }

// The effect goes down: its handlers stop at once.
void TakeDown(SideEffectRecord &r) {
  // Removed before the pointer is cleared, as the record is how the factor is found.
  if (r.factor) BattleEventItem_Remove(r.factor);
  r.factor = nullptr;
  r.layers = 0;
  // Only the kind bits go; the rest of the condition stays until the next add overwrites it.
  r.condition &= ~(u32)KIND_MASK;
}
} // namespace

// Zeroes the records without removing their factors. A factor still registered would go on with no
// record to take it down, so call this only when the event items start afresh too.
void SideEffectsInit(void) {
  for (auto &side : sSideEffects)
    for (SideEffectRecord &r : side) r = {};
}

// Returns the factor when a layer was added, and null when nothing changed: a bad side or effect,
// no row, no factor to be had, or layers already at their most.
BattleEventItem *SideEffectEventAdd(u32 side, u32 effect, u32 condition) {
  if (!Valid(side, effect)) return nullptr;
  const SideEffectEventAddRow *row = nullptr;
  for (const SideEffectEventAddRow &r : sSideEffectEventAddTable)
    if (r.effect == effect && r.list) {
      row = &r;
      break;
    }
  if (!row) return nullptr;
  SideEffectRecord &rec = sSideEffects[side][effect];
  if (rec.layers == 0) {
    u32 count = 0;
    const BattleEventHandlerRow *rows = row->list(&count);
    BattleEventItem *factor = BattleEvent_AddItem(EVENT_FACTOR_SIDE, (u16)effect, SIDE_PRIORITY, 0, (u8)side, rows, count);
    // Leaves before the record is written, so a failed add does not make the effect look set.
    if (!factor) return nullptr;
    BattleEventItem_SetWorkValue(factor, WORK_CONDITION, (s32)condition);
    // The turn count starts at 0 and the first layer is already counted.
    rec = {factor, condition, 0, 1};
    return factor;
  }
  // A repeat adds a layer only: its condition is ignored and the turn count runs on. With a
  // maximum of 3 the third add succeeds and the fourth returns null.
  if (rec.layers < row->maxLayers) {
    rec.layers++;
    return rec.factor;
  }
  return nullptr;
}

// An invalid side or effect reads as zero layers, the same as one that is down.
u32 GetSideEffectLayers(u32 side, u32 effect) { return Valid(side, effect) ? sSideEffects[side][effect].layers : 0; }
BOOL IsSideEffectSet(u32 side, u32 effect) { return Valid(side, effect) && sSideEffects[side][effect].factor; }

// Shows nothing: the caller queues the end message.
BOOL ServerDisplay_RemoveSideEffect(u32 side, u32 effect) {
  // FALSE tells the caller that nothing was up, so there is no end to announce.
  if (!Valid(side, effect) || sSideEffects[side][effect].layers == 0) return FALSE;
  TakeDown(sSideEffects[side][effect]);
  return TRUE;
}

// Only effects that last a number of turns count down; one added during a
// turn counts that turn's end as its first.
void SideEffectsEndTurn(SideEffectEndFunc callback, BtlServerFlow *flow) {
  // The order is fixed, all of side 0 before side 1, and so is the order of the callbacks.
  for (u32 side = 0; side < BTL_SIDES; side++)
    for (u32 effect = 0; effect < BTL_SIDE_EFFECTS; effect++) {
      SideEffectRecord &r = sSideEffects[side][effect];
      if (r.layers == 0 || (r.condition & KIND_MASK) != COND_KIND_TURNS) continue;
      // With 5 turns, the first four ends only raise the count and the fifth takes the effect
      // down. A length of 0 or 1 ends at the first.
      if (++r.turnCount < Condition_GetTurns(r.condition)) continue;
      // Taken down before the callback, which therefore finds the effect gone and its record free
      // for a new add.
      TakeDown(r);
      if (callback) callback(side, effect, flow);
    }
}

u32 GetSideEffectLayersOfItem(const BattleEventItem *factor, u32 side) {
  // The factor's sub id is the effect number given to BattleEvent_AddItem, which leads back to the
  // record.
  return factor ? GetSideEffectLayers(side, BattleEventItem_GetSubID(factor)) : 0;
}

// The first byte holds the whole length, itself included: length 3 gives 3, 0, 0. It must fit in a
// byte, and the buffer must have that many.
void BattleHandler_InitFlags(u8 *buffer, u32 length) {
  if (length == 0) return;
  buffer[0] = (u8)length;
  for (u32 i = 1; i < length; i++) buffer[i] = 0;
}
void BattleHandler_SetFlag(u8 *buffer, u32 id) {
  // Bits start after the length byte. With length 3, id 10 lands in byte 2 as bit 2, while id 16
  // would need byte 3 and is ignored.
  const u32 at = 1 + id / 8;
  if (at < buffer[0]) buffer[at] |= (u8)(1u << (id % 8));
}

} // namespace QZ_NS
