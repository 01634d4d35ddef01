// End-of-turn, duration and other held items: healing, the sludge that
// heals its own type and hurts the rest, the orbs that give their holder a
// status, the items that lengthen the screens, weather and binding their
// holder starts, the herb that skips a charging turn, the sure escape and
// the doubled prize money.
#include "m2/btl_item_turnend.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "host/divzero.h"
#include "m2/btl_calc.h"
#include "m2/btl_condition.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"
#include "m2/btl_handler_work.h"
#include "m2/btl_item_event.h"
#include "m2/btl_move_common.h"
#include "m2/btl_side_effect.h"
#include "m2/btl_svflow.h"
#include "m2/btl_svflow_services.h"
#include "m2/btl_vren.h"

namespace QZ_NS {

namespace {

// WORK_SKIPPED is an index into a handler's work array, not a value. The two divisors are handed
// to Share, while the items with a variable strength read theirs through Param.
enum : u32 {
  VREN_NONE = 31,
  POS_NONE = 6,
  MSG_SET = 2,
  MSG_HEALED = 914,
  MSG_ITEM_DAMAGE = 1038,
  MSG_BADLY_POISONED = 240,
  MSG_BURNED = 258,
  MSG_POWER_HERB = 1022,
  MSG_SMOKE_BALL = 1004,
  SOUND_SMOKE_BALL = 1386,
  EFFECT_ITEM_DAMAGE = 607,
  DAMAGE_PLAY_EFFECT = 2,
  USE_FAIL_AT_FULL_HP = 1,
  LEFTOVERS_DIVISOR = 16,
  SLUDGE_DAMAGE_DIVISOR = 8,
  TYPE_POISON = 3,
  BIND_TURNS = 8,
  MOVE_NO_HERB = 507,  // the charging move the herb never skips
  WORK_SKIPPED = 0,
};

s32 Var(u32 id) { return BattleEventVar_GetValue(id); }
// Handlers here find out whether an event is theirs in two ways: by VAR_VREN_ID through this test,
// or by comparing VAR_ATTACKER_ID when the item acts on a move its holder makes. The choice has to
// fit the variables the event carries.
bool IsHolder(u8 holder) { return Var(VAR_VREN_ID) == holder; }
// The same item parameter serves as a divisor for the sludge and as a number of turns for the clay
// and the weather rocks.
u32 Param(BattleEventItem *item) { return (u32)CommonGetItemParam(item, ITEM_PARAM_HELD_VALUE); }
u32 MaxHP(const BattleVren *v) { return (u32)GetBattleVrenStat(v, BVAL_MAX_HP); }
bool FullHP(const BattleVren *v) { return (u32)GetBattleVrenStat(v, BVAL_HP) >= MaxHP(v); }

// maximum HP / the divisor, at least 1; an item parameter of 0 divides as
// the handheld does.
u32 Share(const BattleVren *v, u32 divisor) {
  // The quotient is rounded down: 150 maximum HP with divisor 16 gives 9.
  const u32 amount = (u32)_u32_div_f(MaxHP(v), divisor);
  // A small maximum HP can divide to nothing: 12 / 16 is 0 and becomes 1, so the holder still
  // gains or loses a point.
  return amount ? amount : 1;
}

// Fills a message in place, so it works both for a message record and for the message inside a
// heal, damage or condition record. The holder must be added before the item, since arguments go
// by position.
void SetItemMessage(BtlHandlerString *m, u32 id, u8 holder, BattleEventItem *item) {
  BattleHandler_StrSetup(m, MSG_SET, id);
  BattleHandler_AddArg(m, holder);
  BattleHandler_AddArg(m, BattleEventItem_GetSubID(item));
}
// The record comes back still open so the caller can add to it, as the Smoke Ball does with its
// sound. Whoever gets a non-null result must close it with BattleHandler_PopWork.
BtlEffMessage *PushItemMessage(BtlServerFlow *flow, BattleEventItem *item, u8 holder, u32 id) {
  auto *m = BattleHandler_Push<BtlEffMessage>(flow, EFFCMD_MESSAGE, holder);
  if (m) SetItemMessage(&m->message, id, holder, item);
  return m;
}

void PushHeal(BtlServerFlow *flow, BattleEventItem *item, u8 holder, u32 amount) {
  auto *r = BattleHandler_Push<BtlEffRecoverHP>(flow, EFFCMD_RECOVER_HP, holder);
  if (!r) return;
  // The field is 16 bits wide. Without the cap an amount of 0x10000 would be stored as 0; with it
  // the record holds 0xFFFF.
  r->amount = (u16)(amount < 0xFFFF ? amount : 0xFFFF);
  r->target = holder;
  SetItemMessage(&r->message, MSG_HEALED, holder, item);
  BattleHandler_PopWork(flow, &r->header);
}

// ---- healing and hurting at the end of the turn

// Through the use request, so the item-use display comes first.
void HandlerLeftoversReaction(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *) {
  const BattleVren *v = GetBattleVren(flow, holder);
  // At full HP no use is requested at all, so there is no item display for a heal that would do
  // nothing.
  if (!IsHolder(holder) || !v || FullHP(v)) return;
  // Done only after the checks above, and before the request is pushed.
  BattleEventItem_SetRecallEnable(item);
  auto *r = BattleHandler_Push<BtlEffUseHeldItem>(flow, EFFCMD_USE_HELD_ITEM, holder);
  if (!r) return;
  // Passes the full HP condition on to the request as well, in addition to the test made here.
  r->options = USE_FAIL_AT_FULL_HP;
  BattleHandler_PopWork(flow, &r->header);
}
// Runs as the second half of the pair: the reaction asked for the use, this pushes the heal. HP is
// tested again here, so a holder that is full by now gets nothing. With 160 maximum HP the heal is
// 160 / 16 = 10.
void HandlerLeftoversUse(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *) {
  const BattleVren *v = GetBattleVren(flow, holder);
  if (IsHolder(holder) && v && !FullHP(v)) PushHeal(flow, item, holder, Share(v, LEFTOVERS_DIVISOR));
}

// Directly, without the use display; the heal fails silently at full HP.
void HandlerBlackSludge(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *) {
  const BattleVren *v = GetBattleVren(flow, holder);
  // When the matchup check answers true neither the heal nor the damage happens.
  if (!IsHolder(holder) || !v || BtlServerFlow_CheckMatchup(flow)) return;
  // Either half of the type pair can match, so one matching type is enough to be healed. The
  // heal's divisor comes from the item, the damage below uses the fixed 8.
  if (VoskTypePair_IsMatch(GetVoskType(v), TYPE_POISON)) {
    PushHeal(flow, item, holder, Share(v, Param(item)));
    return;
  }
  // The other branch has returned, so from here on the holder is hurt: with 160 maximum HP it
  // loses 160 / 8 = 20.
  auto *r = BattleHandler_Push<BtlEffDamage>(flow, EFFCMD_DAMAGE, holder);
  if (!r) return;
  r->amount = (u16)Share(v, SLUDGE_DAMAGE_DIVISOR);
  r->target = holder;
  r->options = DAMAGE_PLAY_EFFECT;
  r->effect = (s16)EFFECT_ITEM_DAMAGE;
  // The effect is given the holder's position as its start and no position as its end.
  r->effectFrom = (u8)BtlServerFlow_GetVrenBattlePos(flow, holder);
  r->effectTo = (u8)POS_NONE;
  SetItemMessage(&r->message, MSG_ITEM_DAMAGE, holder, item);
  BattleHandler_PopWork(flow, &r->header);
}

// ---- the orbs: a holder that cannot take the status gets no message

void CommonOrb(BattleEventItem *item, BtlServerFlow *flow, u8 holder, u32 condition, u32 value, u32 message) {
  if (!IsHolder(holder)) return;
  // The message is placed inside the condition record instead of being pushed by itself. As a
  // record of its own it would appear even when the condition did not take.
  auto *r = BattleHandler_Push<BtlEffAddCondition>(flow, EFFCMD_ADD_CONDITION, holder);
  if (!r) return;
  r->condition = condition;
  r->value = value;
  r->target = holder;
  SetItemMessage(&r->message, message, holder, item);
  BattleHandler_PopWork(flow, &r->header);
}
// Thrown: on behalf of the thrower, with the standard message.
void CommonOrbUseTemp(BtlServerFlow *flow, u8 holder, u32 condition, u32 value) {
  if (!IsHolder(holder)) return;
  // The record is pushed in the attacker's name while the target below stays the holder, so source
  // and target differ. In CommonOrb the holder is both.
  auto *r = BattleHandler_Push<BtlEffAddCondition>(flow, EFFCMD_ADD_CONDITION, (u32)Var(VAR_ATTACKER_ID));
  if (!r) return;
  r->condition = condition;
  r->value = value;
  r->target = holder;
  BattleHandler_PopWork(flow, &r->header);
}
// The condition id is plain poison; what makes it the bad kind is the packed value passed beside
// it. Changing one without the other would alter the status the orb gives.
void HandlerToxicOrb(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *) {
  CommonOrb(item, flow, holder, COND_POISON, MakeConditionBadlyPoisoned(), MSG_BADLY_POISONED);
}
// Same condition and value as the held orb, but without the orb's own message.
void HandlerToxicOrbUseTemp(BattleEventItem *, BtlServerFlow *flow, u8 holder, s32 *) {
  CommonOrbUseTemp(flow, holder, COND_POISON, MakeConditionBadlyPoisoned());
}
// Burn has no special variant here, so its value comes from the general status helper.
void HandlerFlameOrb(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *) {
  CommonOrb(item, flow, holder, COND_BURN, BtlCalc_MakeStatusCondition(COND_BURN), MSG_BURNED);
}
void HandlerFlameOrbUseTemp(BattleEventItem *, BtlServerFlow *flow, u8 holder, s32 *) {
  CommonOrbUseTemp(flow, holder, COND_BURN, BtlCalc_MakeStatusCondition(COND_BURN));
}

// ---- lengthening what the holder starts: the value passes through the
// event before it is stored

void HandlerLightClay(BattleEventItem *item, BtlServerFlow *, u8 holder, s32 *) {
  const s32 effect = Var(VAR_SIDE_EFFECT);
  // Side effects other than the two screens keep the length they came with.
  if (!IsHolder(holder) || (effect != (s32)SIDE_REFLECT && effect != (s32)SIDE_LIGHT_SCREEN)) return;
  // The turn count is packed in the condition value, so it is changed in a local copy with
  // IncrementTurn and the whole value is written back. Without the rewrite the event would go on
  // with the old length.
  u32 value = (u32)Var(VAR_CONDITION_VALUE);
  IncrementTurn(&value, Param(item));
  BattleEventVar_RewriteValue(VAR_CONDITION_VALUE, (s32)value);
}

// The bonus variable is set to the item's parameter, not added to. The weather must match as well
// as the attacker, so a rock does nothing for a different weather its holder starts.
void CommonWeatherMoveIncreaseTurns(BattleEventItem *item, BtlServerFlow *, u8 holder, s32 *, u32 weather) {
  if (Var(VAR_ATTACKER_ID) == holder && Var(VAR_WEATHER) == (s32)weather)
    BattleEventVar_RewriteValue(VAR_TURN_BONUS, (s32)Param(item));
}
// Supplies the weather as a template argument, since a table row can only hold a handler with the
// common signature.
template <u32 Weather> void HandlerWeatherRock(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *work) {
  CommonWeatherMoveIncreaseTurns(item, flow, holder, work, Weather);
}

// The turn count is replaced, not extended: whatever length the bind came with, it leaves here as
// 8. Conditions other than a bind are left alone.
void HandlerGripClaw(BattleEventItem *, BtlServerFlow *, u8 holder, s32 *) {
  if (Var(VAR_ATTACKER_ID) != holder || Var(VAR_CONDITION_ID) != (s32)COND_BIND) return;
  u32 value = (u32)Var(VAR_CONDITION_VALUE);
  SetTurns(&value, BIND_TURNS);
  BattleEventVar_RewriteValue(VAR_CONDITION_VALUE, (s32)value);
}
// Sets a flag in the packed value and leaves the turn count to others. It tests the attacker but
// not the condition id, so the event this is bound to decides which conditions receive the flag.
void HandlerBindingBand(BattleEventItem *, BtlServerFlow *, u8 holder, s32 *) {
  if (Var(VAR_ATTACKER_ID) != holder) return;
  u32 value = (u32)Var(VAR_CONDITION_VALUE);
  SetConditionFlag(&value, TRUE);
  BattleEventVar_RewriteValue(VAR_CONDITION_VALUE, (s32)value);
}

// ---- the herb: the skip is confirmed before the herb is used

void HandlerPowerHerbCheckChargeSkip(BattleEventItem *, BtlServerFlow *, u8 holder, s32 *work) {
  if (Var(VAR_ATTACKER_ID) != holder || Var(VAR_MOVE_ID) == (s32)MOVE_NO_HERB) return;
  // The result of the rewrite matters: the slot is set only if the event accepted the new value.
  // Otherwise the next handler finds no confirmation and the herb is kept.
  if (BattleEventVar_RewriteValue(VAR_GENERAL_FLAG, 1)) work[WORK_SKIPPED] = 1;
}
void HandlerPowerHerbFixChargeSkip(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *work) {
  // Acts only on the confirmation left in the work slot by the check handler, so the check has to
  // run first for the same attacker.
  if (Var(VAR_ATTACKER_ID) != holder || !work[WORK_SKIPPED]) return;
  // Cleared before the use is requested, so one confirmation leads to one use and a later charging
  // move has to be confirmed afresh.
  work[WORK_SKIPPED] = 0;
  ItemEvent_PushRun(item, flow, holder);
}
// The charge was already skipped through the event flag, so the use has only its message to push.
void HandlerPowerHerbUse(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *) {
  if (!IsHolder(holder)) return;
  if (auto *m = PushItemMessage(flow, item, holder, MSG_POWER_HERB)) BattleHandler_PopWork(flow, &m->header);
}

// ---- outside the fight

void HandlerSmokeBall(BattleEventItem *item, BtlServerFlow *, u8 holder, s32 *) { CommonRunCalcSkip(item, holder); }
// The check decides whether this item is the one to announce the escape; when it says no, nothing
// is pushed.
void HandlerSmokeBallMessage(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *) {
  if (!CommonCheckRunMessage(item, flow, holder)) return;
  if (auto *m = PushItemMessage(flow, item, holder, MSG_SMOKE_BALL)) {
    // The sound is attached to the message while the record is still open, hence before PopWork.
    BattleHandler_AddSoundEffect(&m->message, SOUND_SMOKE_BALL);
    BattleHandler_PopWork(flow, &m->header);
  }
}

// The event must concern the holder here, while the rotation handler below doubles for its holder
// whichever creature the event names.
void HandlerAmuletCoin(BattleEventItem *, BtlServerFlow *flow, u8 holder, s32 *) {
  if (IsHolder(holder)) BtlServerFlow_DoublePrizeMoney(flow, holder);
}
void HandlerAmuletCoinAfterRotation(BattleEventItem *, BtlServerFlow *flow, u8 holder, s32 *) {
  BtlServerFlow_DoublePrizeMoney(flow, holder);
}

// N is deduced from the array, so adding a row to a table changes the reported count without
// further edits.
template <size_t N> const BattleEventHandlerRow *List(BattleEventHandlerRow (&rows)[N], u32 *count) {
  *count = (u32)N;
  return rows;
}

} // namespace

// Event ids are the ROM's (the kit's binding list); the handlers the program's.
QZ_MACHDATA static BattleEventHandlerRow sHandlersLeftovers[2] = {{0, HandlerLeftoversReaction}, {0, HandlerLeftoversUse}};
// Two rows because the heal goes through a use request: the trigger first, then the use it leads
// to.
QZ_ASSET(QZ_GAME_CODE, "btl_item_turnend_sHandlersLeftovers", sHandlersLeftovers, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersBlackSludge[1] = {{0, HandlerBlackSludge}};
// A single row is enough, as the sludge heals or hurts straight from its trigger.
QZ_ASSET(QZ_GAME_CODE, "btl_item_turnend_sHandlersBlackSludge", sHandlersBlackSludge, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersToxicOrb[2] = {{0, HandlerToxicOrb}, {0, HandlerToxicOrbUseTemp}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_turnend_sHandlersToxicOrb", sHandlersToxicOrb, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersFlameOrb[2] = {{0, HandlerFlameOrb}, {0, HandlerFlameOrbUseTemp}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_turnend_sHandlersFlameOrb", sHandlersFlameOrb, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersLightClay[1] = {{0, HandlerLightClay}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_turnend_sHandlersLightClay", sHandlersLightClay, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersIcyRock[1] = {{0, HandlerWeatherRock<BTL_WEATHER_HAIL>}};
// The four weather rocks differ only in the template argument of their handler.
QZ_ASSET(QZ_GAME_CODE, "btl_item_turnend_sHandlersIcyRock", sHandlersIcyRock, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersSmoothRock[1] = {{0, HandlerWeatherRock<BTL_WEATHER_SANDSTORM>}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_turnend_sHandlersSmoothRock", sHandlersSmoothRock, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersHeatRock[1] = {{0, HandlerWeatherRock<BTL_WEATHER_SUN>}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_turnend_sHandlersHeatRock", sHandlersHeatRock, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersDampRock[1] = {{0, HandlerWeatherRock<BTL_WEATHER_RAIN>}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_turnend_sHandlersDampRock", sHandlersDampRock, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersGripClaw[1] = {{0, HandlerGripClaw}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_turnend_sHandlersGripClaw", sHandlersGripClaw, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersBindingBand[1] = {{0, HandlerBindingBand}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_turnend_sHandlersBindingBand", sHandlersBindingBand, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersPowerHerb[3] = {
    {0, HandlerPowerHerbCheckChargeSkip}, {0, HandlerPowerHerbFixChargeSkip}, {0, HandlerPowerHerbUse}};
// Row order follows the herb's sequence: check the skip, confirm it and request the use, show the
// message. The first two share the work slot.
QZ_ASSET(QZ_GAME_CODE, "btl_item_turnend_sHandlersPowerHerb", sHandlersPowerHerb, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersSmokeBall[2] = {{0, HandlerSmokeBall}, {0, HandlerSmokeBallMessage}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_turnend_sHandlersSmokeBall", sHandlersSmokeBall, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersAmuletCoin[2] = {{0, HandlerAmuletCoin},
                                                                  {0, HandlerAmuletCoinAfterRotation}};
// Both rows double the prize money; only the first tests whom the event is about.
QZ_ASSET(QZ_GAME_CODE, "btl_item_turnend_sHandlersAmuletCoin", sHandlersAmuletCoin, "u32,ptr")

const BattleEventHandlerRow *EventAddLeftovers(u32 *count) { return List(sHandlersLeftovers, count); }
// List sets the count to 1 here, against 2 for the items with a second handler.
const BattleEventHandlerRow *EventAddBlackSludge(u32 *count) { return List(sHandlersBlackSludge, count); }
const BattleEventHandlerRow *EventAddToxicOrb(u32 *count) { return List(sHandlersToxicOrb, count); }
const BattleEventHandlerRow *EventAddFlameOrb(u32 *count) { return List(sHandlersFlameOrb, count); }
const BattleEventHandlerRow *EventAddLightClay(u32 *count) { return List(sHandlersLightClay, count); }
const BattleEventHandlerRow *EventAddIcyRock(u32 *count) { return List(sHandlersIcyRock, count); }
const BattleEventHandlerRow *EventAddSmoothRock(u32 *count) { return List(sHandlersSmoothRock, count); }
const BattleEventHandlerRow *EventAddHeatRock(u32 *count) { return List(sHandlersHeatRock, count); }
const BattleEventHandlerRow *EventAddDampRock(u32 *count) { return List(sHandlersDampRock, count); }
const BattleEventHandlerRow *EventAddGripClaw(u32 *count) { return List(sHandlersGripClaw, count); }
const BattleEventHandlerRow *EventAddBindingBand(u32 *count) { return List(sHandlersBindingBand, count); }
// Reports 3, the longest table in this group.
const BattleEventHandlerRow *EventAddPowerHerb(u32 *count) { return List(sHandlersPowerHerb, count); }
const BattleEventHandlerRow *EventAddSmokeBall(u32 *count) { return List(sHandlersSmokeBall, count); }
const BattleEventHandlerRow *EventAddAmuletCoin(u32 *count) { return List(sHandlersAmuletCoin, count); }

} // namespace QZ_NS
