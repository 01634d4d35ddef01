// Accuracy, critical-hit, priority, flinch and endure items: whether a move
// hits or is critical, where the holder stands in its priority bracket,
// whether its target flinches, and whether a fainting hit leaves the holder
// at 1 HP.
#include "m2/btl_item_hit.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"
#include "m2/btl_handler_work.h"
#include "m2/btl_item_event.h"
#include "m2/btl_svflow.h"
#include "m2/btl_svflow_services.h"
#include "m2/btl_vren.h"

namespace QZ_NS {

namespace {

// Shared constants for the handlers below. RATIO_ONE is the fixed-point unit: 4096 means a factor
// of 1.0, 2048 a half and 8192 double.
enum : u32 {
  MSG_SET = 2,
  MSG_PRIORITY = 1025,
  MSG_ENDURED = 1007,
  RATIO_ONE = 4096,
  PRIORITY_FIRST = 2,
  PRIORITY_LAST = 0,
  ENDURE_ITEM = 3,
  FLINCH_SURE = 100,
  SPECIES_LUCKY_PUNCH = 113,
  SPECIES_STICK = 83,
  // Index into the handler's work array. The endure checks write this slot and the later use
  // handlers read and clear it.
  WORK_ENDURED = 0,
};

s32 Var(u32 id) { return BattleEventVar_GetValue(id); }
// The strength is read from the item's own data on each call, so one handler can serve several
// items of different strength.
u32 Param(BattleEventItem *item) { return (u32)CommonGetItemParam(item, ITEM_PARAM_HELD_VALUE); }

// The argument order is part of the message: the holder goes first, the item's sub-ID second.
void SetItemMessage(BtlHandlerString *m, u32 id, u8 holder, BattleEventItem *item) {
  BattleHandler_StrSetup(m, MSG_SET, id);
  BattleHandler_AddArg(m, holder);
  BattleHandler_AddArg(m, BattleEventItem_GetSubID(item));
}
void PushItemMessage(BtlServerFlow *flow, BattleEventItem *item, u8 holder, u32 id) {
  // A push can yield no record, and then no message is shown. When it does yield one, the message
  // is filled in before PopWork is called.
  if (auto *m = BattleHandler_Push<BtlEffMessage>(flow, EFFCMD_MESSAGE, holder)) {
    SetItemMessage(&m->message, id, holder, item);
    BattleHandler_PopWork(flow, &m->header);
  }
}

// ---- accuracy

s32 Lowering(BattleEventItem *item) { return (s32)((100 - Param(item)) * RATIO_ONE / 100); }
// Works in per cent, then scales to 4096 and drops the fraction: a parameter of 10 gives 110 x
// 4096 / 100 = 4505. Lowering mirrors it, and 10 gives 90 x 4096 / 100 = 3686. Multiplying before
// dividing keeps the precision.
s32 Raising(BattleEventItem *item) { return (s32)((100 + Param(item)) * RATIO_ONE / 100); }

void HandlerBrightPowder(BattleEventItem *item, BtlServerFlow *, u8 holder, s32 *) {
  // The holder is the one being aimed at, so the ratio is lowered. It is multiplied into VAR_RATIO
  // rather than written over it, so factors from other handlers stay in the product.
  if (Var(VAR_DEFENDER_ID) == holder) BattleEventVar_MulValue(VAR_RATIO, Lowering(item));
}
void HandlerLaxIncense(BattleEventItem *item, BtlServerFlow *, u8 holder, s32 *) {
  if (Var(VAR_DEFENDER_ID) != holder) return;
  // Same arithmetic as Lowering with the remainder held in 16 bits first. A parameter of 10 leaves
  // 90 and again gives 3686.
  const u16 rest = (u16)(100 - Param(item));
  BattleEventVar_MulValue(VAR_RATIO, (s32)(rest * RATIO_ONE / 100));
}
void HandlerWideLens(BattleEventItem *item, BtlServerFlow *, u8 holder, s32 *) {
  // The mirror case: here the holder is the attacker and its own ratio goes up.
  if (Var(VAR_ATTACKER_ID) == holder) BattleEventVar_MulValue(VAR_RATIO, Raising(item));
}
// Only against a target that has already acted this turn.
void HandlerZoomLens(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *) {
  if (Var(VAR_ATTACKER_ID) != holder) return;
  // The target is looked up because the condition depends on its turn flag, not on anything the
  // holder did.
  const BattleVren *target = GetBattleVren(flow, (u8)Var(VAR_DEFENDER_ID));
  // A target that cannot be found counts as not having acted, so the ratio stays as it was.
  if (target && GetTurnFlag(target, TURNFLAG_ACTION_DONE)) BattleEventVar_MulValue(VAR_RATIO, Raising(item));
}

// ---- critical hits

void RaiseCritical(u32 stages) { BattleEventVar_RewriteValue(VAR_CRIT_STAGE, Var(VAR_CRIT_STAGE) + (s32)stages); }
void HandlerScopeLens(BattleEventItem *, BtlServerFlow *, u8 holder, s32 *) {
  // Adds one stage on top of whatever VAR_CRIT_STAGE already holds, so stages from other sources
  // are kept.
  if (Var(VAR_ATTACKER_ID) == holder) RaiseCritical(1);
}
// The species is a template argument, so each instance has the plain handler signature that an
// event row needs.
template <u32 Species> void SpeciesCritical(BattleEventItem *, BtlServerFlow *flow, u8 holder, s32 *) {
  // Two stages instead of the one from HandlerScopeLens, and nothing at all for a holder of
  // another species. The attacker test comes first, so the species is looked up just for the
  // holder's own attacks.
  if (Var(VAR_ATTACKER_ID) == holder && GetBattleVrenSpecies(GetBattleVren(flow, holder)) == Species) RaiseCritical(2);
}

// ---- the priority bracket

// The roll is made on every check; only a rewrite that takes is shown.
void HandlerQuickClawPriorityCheck(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *) {
  // The holder test comes before the roll, so a check for another creature makes no roll.
  if (Var(VAR_VREN_ID) != holder || !ItemEvent_RollEffectChance(flow, Param(item))) return;
  // The run is requested only if the rewrite took. Otherwise the item would announce a move to the
  // front that did not happen.
  if (BattleEventVar_RewriteValue(VAR_SPECIAL_PRIORITY, PRIORITY_FIRST)) ItemEvent_PushRun(item, flow, holder);
}
void HandlerQuickClawUse(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *) {
  // Shows the message and nothing more; the bracket position was already set by
  // HandlerQuickClawPriorityCheck.
  if (Var(VAR_VREN_ID) == holder) PushItemMessage(flow, item, holder, MSG_PRIORITY);
}
void HandlerLaggingTail(BattleEventItem *, BtlServerFlow *, u8 holder, s32 *) {
  // No roll and no message: the holder goes last at each check, and the result of the rewrite is
  // not looked at.
  if (Var(VAR_VREN_ID) == holder) BattleEventVar_RewriteValue(VAR_SPECIAL_PRIORITY, PRIORITY_LAST);
}

// ---- flinching

// A move with a flinch chance of its own keeps it.
void HandlerKingsRock(BattleEventItem *item, BtlServerFlow *, u8 holder, s32 *) {
  // The parameter is used directly as a percentage chance. The base must be zero, so the item
  // gives a chance to moves without one and does not add to an existing chance.
  if (Var(VAR_ATTACKER_ID) == holder && Var(VAR_FLINCH_BASE) == 0)
    BattleEventVar_RewriteValue(VAR_EFFECT_CHANCE, (s32)Param(item));
}
void HandlerKingsRockUseTemp(BattleEventItem *, BtlServerFlow *flow, u8 holder, s32 *) {
  // In the temporary use the holder is the creature affected, not the attacker as in
  // HandlerKingsRock.
  if (Var(VAR_VREN_ID) != holder) return;
  // The command is pushed in the attacker's name while its target is the holder, so the flinch is
  // credited to the attacker.
  auto *r = BattleHandler_Push<BtlEffFlinch>(flow, EFFCMD_FLINCH, (u32)Var(VAR_ATTACKER_ID));
  if (!r) return;
  r->target = holder;
  // The chance is a flat 100 here; the item's parameter plays no part.
  r->chance = FLINCH_SURE;
  BattleHandler_PopWork(flow, &r->header);
}

// ---- enduring; another cause that claimed the endure first leaves the item unused

void HandlerFocusSash(BattleEventItem *, BtlServerFlow *flow, u8 holder, s32 *work) {
  if (Var(VAR_DEFENDER_ID) != holder) return;
  const BattleVren *v = GetBattleVren(flow, holder);
  // Full HP is required: 120 of 120 qualifies, 119 of 120 does not. A missing creature counts as
  // not full.
  const bool full = v && GetBattleVrenStat(v, BVAL_HP) == GetBattleVrenStat(v, BVAL_MAX_HP);
  // The claim is attempted only at full HP, so a hurt holder leaves the endure free for another
  // cause. The slot is written on both outcomes, which also wipes a mark left by an earlier hit.
  work[WORK_ENDURED] = full && BattleEventVar_RewriteValue(VAR_ENDURE_KIND, ENDURE_ITEM) ? 1 : 0;
}
void HandlerFocusSashUse(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *work) {
  // Without the mark from HandlerFocusSash the item is not spent.
  if (Var(VAR_VREN_ID) != holder || !work[WORK_ENDURED]) return;
  // Cleared before the push, so one endured hit leads to at most one consume command, even if no
  // record is available.
  work[WORK_ENDURED] = 0;
  auto *r = BattleHandler_Push<BtlEffConsumeItem>(flow, EFFCMD_CONSUME_ITEM, holder);
  if (!r) return;
  // The message travels inside the consume command instead of being pushed on its own.
  SetItemMessage(&r->message, MSG_ENDURED, holder, item);
  BattleHandler_PopWork(flow, &r->header);
}
void HandlerFocusBandCheck(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *work) {
  if (Var(VAR_DEFENDER_ID) != holder) return;
  // Roll first, claim second: a failed roll must not take the endure from another cause. As with
  // the sash, a failure stores 0 and clears an older mark.
  work[WORK_ENDURED] =
      ItemEvent_RollEffectChance(flow, Param(item)) && BattleEventVar_RewriteValue(VAR_ENDURE_KIND, ENDURE_ITEM) ? 1 : 0;
}
void HandlerFocusBand(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *work) {
  // The middle step of three: it turns the mark set by HandlerFocusBandCheck into a run of the
  // item.
  if (Var(VAR_VREN_ID) != holder || !work[WORK_ENDURED]) return;
  // Taken down first so that the same hit cannot request a second run.
  work[WORK_ENDURED] = 0;
  ItemEvent_PushRun(item, flow, holder);
}
void HandlerFocusBandUse(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *) {
  // Pushes a message but no consume command, unlike HandlerFocusSashUse.
  if (Var(VAR_VREN_ID) == holder) PushItemMessage(flow, item, holder, MSG_ENDURED);
}

// N is deduced from the array, so the reported count follows the table when rows are added or
// removed.
template <size_t N> const BattleEventHandlerRow *List(BattleEventHandlerRow (&rows)[N], u32 *count) {
  *count = (u32)N;
  // The caller gets the static table itself, not a copy, and must not free it.
  return rows;
}

} // namespace

// Event ids are the ROM's (the kit's binding list); the handlers the program's.
QZ_MACHDATA static BattleEventHandlerRow sHandlersBrightPowder[1] = {{0, HandlerBrightPowder}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_hit_sHandlersBrightPowder", sHandlersBrightPowder, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersLaxIncense[1] = {{0, HandlerLaxIncense}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_hit_sHandlersLaxIncense", sHandlersLaxIncense, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersWideLens[1] = {{0, HandlerWideLens}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_hit_sHandlersWideLens", sHandlersWideLens, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersZoomLens[1] = {{0, HandlerZoomLens}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_hit_sHandlersZoomLens", sHandlersZoomLens, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersScopeLens[1] = {{0, HandlerScopeLens}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_hit_sHandlersScopeLens", sHandlersScopeLens, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersLuckyPunch[1] = {{0, SpeciesCritical<SPECIES_LUCKY_PUNCH>}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_hit_sHandlersLuckyPunch", sHandlersLuckyPunch, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersStick[1] = {{0, SpeciesCritical<SPECIES_STICK>}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_hit_sHandlersStick", sHandlersStick, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersQuickClaw[2] = {{0, HandlerQuickClawPriorityCheck}, {0, HandlerQuickClawUse}};
// Two rows: the check that may claim the bracket, and the use that announces it.
QZ_ASSET(QZ_GAME_CODE, "btl_item_hit_sHandlersQuickClaw", sHandlersQuickClaw, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersLaggingTail[1] = {{0, HandlerLaggingTail}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_hit_sHandlersLaggingTail", sHandlersLaggingTail, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersKingsRock[2] = {{0, HandlerKingsRock}, {0, HandlerKingsRockUseTemp}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_hit_sHandlersKingsRock", sHandlersKingsRock, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersRazorFang[2] = {{0, HandlerKingsRock}, {0, HandlerKingsRockUseTemp}};
// The same handlers as for King's Rock, so the two items can differ only in the parameter looked
// up for each.
QZ_ASSET(QZ_GAME_CODE, "btl_item_hit_sHandlersRazorFang", sHandlersRazorFang, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersFocusSash[2] = {{0, HandlerFocusSash}, {0, HandlerFocusSashUse}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_hit_sHandlersFocusSash", sHandlersFocusSash, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersFocusBand[3] = {{0, HandlerFocusBandCheck}, {0, HandlerFocusBand}, {0, HandlerFocusBandUse}};
// Three rows where the sash needs two, because the band requests a run and shows its message from
// there.
QZ_ASSET(QZ_GAME_CODE, "btl_item_hit_sHandlersFocusBand", sHandlersFocusBand, "u32,ptr")

const BattleEventHandlerRow *EventAddBrightPowder(u32 *count) { return List(sHandlersBrightPowder, count); }
const BattleEventHandlerRow *EventAddLaxIncense(u32 *count) { return List(sHandlersLaxIncense, count); }
const BattleEventHandlerRow *EventAddWideLens(u32 *count) { return List(sHandlersWideLens, count); }
const BattleEventHandlerRow *EventAddZoomLens(u32 *count) { return List(sHandlersZoomLens, count); }
const BattleEventHandlerRow *EventAddScopeLens(u32 *count) { return List(sHandlersScopeLens, count); }
const BattleEventHandlerRow *EventAddLuckyPunch(u32 *count) { return List(sHandlersLuckyPunch, count); }
const BattleEventHandlerRow *EventAddStick(u32 *count) { return List(sHandlersStick, count); }
const BattleEventHandlerRow *EventAddQuickClaw(u32 *count) { return List(sHandlersQuickClaw, count); }
const BattleEventHandlerRow *EventAddLaggingTail(u32 *count) { return List(sHandlersLaggingTail, count); }
const BattleEventHandlerRow *EventAddKingsRock(u32 *count) { return List(sHandlersKingsRock, count); }
const BattleEventHandlerRow *EventAddRazorFang(u32 *count) { return List(sHandlersRazorFang, count); }
const BattleEventHandlerRow *EventAddFocusSash(u32 *count) { return List(sHandlersFocusSash, count); }
const BattleEventHandlerRow *EventAddFocusBand(u32 *count) { return List(sHandlersFocusBand, count); }

} // namespace QZ_NS
