// HP and PP restoring berries: a fixed amount or a share of maximum HP at
// half HP or less, the flavoured berries that also confuse a holder whose
// nature dislikes the flavour, the berry that heals after a super-effective
// hit, and the PP berry that refills a move run dry. A heal block keeps the
// HP berries from acting at all.
#include "m2/btl_item_recover.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "host/divzero.h"
#include "m2/btl_condition.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"
#include "m2/btl_handler_work.h"
#include "m2/btl_item_event.h"
#include "m2/btl_svflow.h"
#include "m2/btl_svflow_services.h"
#include "m2/btl_vren.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

namespace {

// Move slots run from 0 to 3, so SLOT_NONE serves both as the answer for no slot and as the upper
// limit of the slot loops. WORK_USED is an index into the handler's work array, not a value stored
// there.
enum : u32 {
  MSG_SET = 2,
  MSG_HEALED = 908,
  MSG_PP_RESTORED = 911,
  PINCH_DIVISOR = 2,
  PERCENT = 100,
  PP_AMOUNT = 10,
  PP_OWN_MOVES = 1,  // option bit 0: the holder's own move set
  SLOT_NONE = 4,
  CAUSE_RECHECK = 0,
  CAUSE_PP = 2,
  EFFECTIVE_NEUTRAL = 3,
  WORK_USED = 0,
};

s32 Var(u32 id) { return BattleEventVar_GetValue(id); }
// The event can concern another combatant, so the uses test this before they act.
bool IsHolder(u8 holder) { return Var(VAR_VREN_ID) == holder; }
// Reads a flag from the same work array that holds WORK_USED.
bool Temporary(const s32 *work) { return work[ITEM_WORK_TEMPORARY] != 0; }
u32 Param(BattleEventItem *item) { return (u32)CommonGetItemParam(item, ITEM_PARAM_HELD_VALUE); }
u32 MaxHP(const BattleVren *v) { return (u32)GetBattleVrenStat(v, BVAL_MAX_HP); }

// A combatant that cannot be found counts as blocked, so the triggers stop without a null test of
// their own.
bool HealBlocked(BtlServerFlow *flow, u8 holder) {
  const BattleVren *v = GetBattleVren(flow, holder);
  return !v || CheckCondition(v, COND_HEAL_BLOCK);
}

// The holder is argument one and the item's sub id argument two. The PP berry adds the move as a
// third.
void SetItemMessage(BtlHandlerString *m, u32 id, u8 holder, BattleEventItem *item) {
  BattleHandler_StrSetup(m, MSG_SET, id);
  BattleHandler_AddArg(m, holder);
  BattleHandler_AddArg(m, BattleEventItem_GetSubID(item));
}

// A message id of 0 leaves the heal's own fallback inside the item use.
void PushHeal(BtlServerFlow *flow, BattleEventItem *item, u8 holder, u32 amount, bool message) {
  // Every HP heal in these handlers ends here, with the amount already worked out by the caller.
  auto *r = BattleHandler_Push<BtlEffRecoverHP>(flow, EFFCMD_RECOVER_HP, holder);
  if (!r) return;
  // The field has 16 bits, so a larger amount is held at 65535 and does not wrap to a small one.
  r->amount = (u16)(amount < 0xFFFF ? amount : 0xFFFF);
  r->target = holder;
  if (message) SetItemMessage(&r->message, MSG_HEALED, holder, item);
  BattleHandler_PopWork(flow, &r->header);
}

// maximum HP / the item's parameter, at least 1; a parameter of 0 divides
// as the handheld does.
u32 Share(BtlServerFlow *flow, BattleEventItem *item, u8 holder) {
  // 150 HP with a parameter of 8 gives 18. A quotient of 0 and a missing combatant both end as 1,
  // so the result is never 0.
  const BattleVren *v = GetBattleVren(flow, holder);
  const u32 amount = v ? (u32)_u32_div_f(MaxHP(v), Param(item)) : 0;
  return amount ? amount : 1;
}

// ---- the three HP triggers, at half HP or less

void HandlerSkiarkBerryReaction(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *) {
  // The HP test is left to CommonDamageReactCheck, with 2 as the divisor for half HP. The heal
  // block is tested first, so a blocked holder never gets that far.
  if (!HealBlocked(flow, holder)) CommonDamageReactCheck(item, flow, holder, PINCH_DIVISOR, TRUE);
}
void HandlerSkiarkBerryMemberIn(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *) {
  // Differs from the damage reaction only in the last argument, FALSE, as no hit led to this
  // check.
  if (!HealBlocked(flow, holder)) CommonDamageReactCheck(item, flow, holder, PINCH_DIVISOR, FALSE);
}
// Uses the core check, which only answers yes or no, so this handler starts the use itself.
void HandlerSkiarkBerryCheckActivation(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *) {
  if (!HealBlocked(flow, holder) && CommonDamageReactCheckCore(flow, holder, PINCH_DIVISOR))
    ItemEvent_PushRun(item, flow, holder);
}

// The flavoured berries' triggers stand down once the berry has acted.
void HandlerCommonPinchBerryReaction(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *work) {
  // The work array belongs to the handler calls, and CommonPinchBerry sets this slot to 1 after a
  // use. Until then the plain berry's trigger is reused unchanged.
  if (!work[WORK_USED]) HandlerSkiarkBerryReaction(item, flow, holder, work);
}
void HandlerCommonPinchBerryMemberIn(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *work) {
  if (!work[WORK_USED]) HandlerSkiarkBerryMemberIn(item, flow, holder, work);
}
void HandlerCommonPinchBerryCheckActivation(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *work) {
  if (!work[WORK_USED]) HandlerSkiarkBerryCheckActivation(item, flow, holder, work);
}

// ---- the uses

// In the held use and the temporary one alike, VAR_VREN_ID is whoever holds
// the berry at that moment.
void HandlerSkiarkBerryUse(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *) {
  // The parameter is the number of HP itself, neither a divisor nor a percentage: 10 restores 10
  // at any maximum HP.
  if (IsHolder(holder)) PushHeal(flow, item, holder, Param(item), true);
}
void HandlerZhizheBerryUse(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *) {
  const BattleVren *v = GetBattleVren(flow, holder);
  // The parameter is a percentage here. Multiplying first keeps precision: 150 HP at 25 gives 3750
  // / 100 = 37, while dividing first would give 1 * 25 = 25.
  if (IsHolder(holder) && v) PushHeal(flow, item, holder, MaxHP(v) * Param(item) / PERCENT, true);
}

// Does the work for all five flavoured berries. The column picks the flavour by way of the stat
// that the nature is compared with.
void CommonPinchBerry(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *work, u32 column) {
  BattleVren *v = GetBattleVren(flow, holder);
  // Leaving here does not touch the work slot, so an event about another combatant does not count
  // as a use.
  if (work[WORK_USED] || !IsHolder(holder) || !v) return;
  // The heal is queued before any confusion, and it is given whether or not the flavour is
  // disliked.
  PushHeal(flow, item, holder, Share(flow, item, holder), true);
  // The nature is read from the holder's source data. Only a negative answer, a nature that lowers
  // this column, counts as a dislike; zero and positive add nothing.
  if (doesNatureAffectStat(VoskParty_GetBoxVsk(GetSrcData(v)), column) < 0) {
    if (auto *r = BattleHandler_Push<BtlEffAddCondition>(flow, EFFCMD_ADD_CONDITION, holder)) {
      r->condition = COND_CONFUSION;
      // Fills the condition's value in the record, which has to be done before the pop.
      BtlCalc_MakeDefaultCondition(COND_CONFUSION, v, &r->value);
      r->target = holder;
      BattleHandler_PopWork(flow, &r->header);
    }
  }
  // Set last and without regard to the confusion, so one use is enough to stop the three triggers
  // and a second use.
  work[WORK_USED] = 1;
}
// The column is a template argument because a table row holds a plain handler, which has no
// parameter for it. Each column thus becomes a function of its own.
template <u32 Column> void PinchUse(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *work) {
  CommonPinchBerry(item, flow, holder, work, Column);
}
// Acts only when the temporary flag is set, then follows the same path as the held use, including
// its holder test.
template <u32 Column> void PinchUseTemp(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *work) {
  if (Temporary(work)) CommonPinchBerry(item, flow, holder, work, Column);
}

// A hit on a substitute or one that is not super effective is no reason.
void HandlerVizaviVorir(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *) {
  if (Var(VAR_DEFENDER_ID) != holder || Var(VAR_SUBSTITUTE_HIT_FLAG) != 0) return;
  // Only values above 3 pass, so neutral and weaker hits end here. HP is not tested: this berry
  // does not wait for half HP.
  if (Var(VAR_TYPE_EFFECTIVENESS) <= (s32)EFFECTIVE_NEUTRAL || HealBlocked(flow, holder)) return;
  ItemEvent_PushRun(item, flow, holder);
}
void HandlerVizaviVorirUse(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *) {
  // Passes false, so no item message is set. The amount is a share: 200 HP with a parameter of 4
  // restores 50.
  if (IsHolder(holder)) PushHeal(flow, item, holder, Share(flow, item, holder), false);
}

// ---- the PP berry

u32 CommonMukrethBerryLastMoveID(BtlServerFlow *flow, u8 holder) {
  // The result is a slot number from 0 to 3, not a move id, and SLOT_NONE when there is nothing to
  // refill.
  const BattleVren *v = GetBattleVren(flow, holder);
  if (!v) return SLOT_NONE;
  const u16 move = GetPreviousMoveUsed(v);
  // Move 0 means no move has been used yet, so there is no slot to search for.
  if (move == 0) return SLOT_NONE;
  const u32 slot = BattleVren_FindMoveSlot(v, move);
  // The range test comes first, so PP is never read for a slot that was not found. A last move
  // with PP left also gives SLOT_NONE.
  return slot < SLOT_NONE && GetMovePP(v, slot) == 0 ? slot : SLOT_NONE;
}
// Looks at the whole move set and returns the lowest dry slot: with PP of 5, 0, 0 and 8 the answer
// is slot 1. A missing combatant has a count of 0 and gives SLOT_NONE.
u32 CommonMukrethBerryEnableMoveID(BtlServerFlow *flow, u8 holder) {
  const BattleVren *v = GetBattleVren(flow, holder);
  const u32 n = v ? GetBattleVrenMoveCount(v) : 0;
  for (u32 slot = 0; slot < n && slot < SLOT_NONE; slot++)
    if (GetMovePP(v, slot) == 0) return slot;
  return SLOT_NONE;
}
// The first slot that has spent any PP, for a berry eaten with no move dry.
u32 FirstSpentSlot(BtlServerFlow *flow, u8 holder) {
  const BattleVren *v = GetBattleVren(flow, holder);
  const u32 n = v ? GetBattleVrenMoveCount(v) : 0;
  // Looks at PP spent, not PP left, so a full move is passed over: with 0, 3 and 1 spent the
  // answer is slot 1.
  for (u32 slot = 0; slot < n && slot < SLOT_NONE; slot++)
    if (GetMovePPUsed(v, slot) != 0) return slot;
  return SLOT_NONE;
}

void HandlerMukrethBerryMoveEnd(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *) {
  // At the end of a move only that last move matters. A different slot that was already dry does
  // not start the use here.
  if (IsHolder(holder) && CommonMukrethBerryLastMoveID(flow, holder) != SLOT_NONE) ItemEvent_PushRun(item, flow, holder);
}
void HandlerMukrethBerryReaction(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *) {
  if (!IsHolder(holder)) return;
  const s32 cause = Var(VAR_ITEM_REACTION_CAUSE);
  // Other causes are refused, so a reaction raised for some other reason does not use up this
  // berry.
  if (cause != (s32)CAUSE_RECHECK && cause != (s32)CAUSE_PP) return;
  // Here any dry slot is enough, not just the last move's.
  if (CommonMukrethBerryEnableMoveID(flow, holder) != SLOT_NONE) ItemEvent_PushRun(item, flow, holder);
}
// Stands in two rows of the table, so two events share this check for a dry slot.
void HandlerMukrethBerryGet(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *) {
  if (IsHolder(holder) && CommonMukrethBerryEnableMoveID(flow, holder) != SLOT_NONE) ItemEvent_PushRun(item, flow, holder);
}
// The PP-lowering command then uses the berry at once.
void HandlerMukrethBerryPPUsed(BattleEventItem *, BtlServerFlow *flow, u8 holder, s32 *) {
  // Does not start the use itself: it only raises the flag for the command that lowered the PP.
  if (IsHolder(holder) && CommonMukrethBerryLastMoveID(flow, holder) != SLOT_NONE)
    BattleEventVar_RewriteValue(VAR_GENERAL_FLAG, 1);
}

// Picks one slot in falling order of preference and refills it. The order of the three searches
// decides which move gains when several qualify.
void HandlerMukrethBerryCommon(BattleEventItem *item, BtlServerFlow *flow, u8 holder, bool temporary) {
  const BattleVren *v = GetBattleVren(flow, holder);
  if (!v) return;
  // The last move wins over a lower slot: if slots 0 and 2 are both dry and slot 2 was used last,
  // slot 2 is refilled.
  u32 slot = CommonMukrethBerryLastMoveID(flow, holder);
  if (slot == SLOT_NONE) slot = CommonMukrethBerryEnableMoveID(flow, holder);
  // A move that is not dry is only considered for a temporary use. A held berry with no dry move
  // does nothing.
  if (slot == SLOT_NONE && temporary) slot = FirstSpentSlot(flow, holder);
  // With no slot chosen, no record is pushed and no message appears.
  if (slot == SLOT_NONE) return;
  auto *r = BattleHandler_Push<BtlEffPP>(flow, EFFCMD_RECOVER_PP, holder);
  if (!r) return;
  r->amount = PP_AMOUNT;
  r->target = holder;
  r->slot = (u8)slot;
  r->options = PP_OWN_MOVES;
  SetItemMessage(&r->message, MSG_PP_RESTORED, holder, item);
  // The third argument is the move in the chosen slot, which need not be the last one used.
  BattleHandler_AddArg(&r->message, MoveGetID(v, slot));
  BattleHandler_PopWork(flow, &r->header);
}
void HandlerMukrethBerryUse(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *) {
  if (IsHolder(holder)) HandlerMukrethBerryCommon(item, flow, holder, false);
}
void HandlerMukrethBerryUseTemp(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *work) {
  // Here the temporary flag takes the place of the holder test, and true opens the search to
  // partly spent moves.
  if (Temporary(work)) HandlerMukrethBerryCommon(item, flow, holder, true);
}

// The length comes from the array's type, so a table cannot be returned with the wrong count.
template <size_t N> const BattleEventHandlerRow *List(BattleEventHandlerRow (&rows)[N], u32 *count) {
  *count = (u32)N;
  return rows;
}

} // namespace

// Event ids are the ROM's (the kit's binding list); the handlers the program's.
QZ_MACHDATA static BattleEventHandlerRow sHandlersMukrethBerry[7] = {
    {0, HandlerMukrethBerryMoveEnd}, {0, HandlerMukrethBerryReaction}, {0, HandlerMukrethBerryGet},
    {0, HandlerMukrethBerryGet},     {0, HandlerMukrethBerryPPUsed},   {0, HandlerMukrethBerryUse},
    {0, HandlerMukrethBerryUseTemp}};
// Four rows decide when to start the use, one raises the flag after PP is spent, and the last two
// do the refill.
QZ_ASSET(QZ_GAME_CODE, "btl_item_recover_sHandlersMukrethBerry", sHandlersMukrethBerry, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersSkiarkBerry[5] = {
    {0, HandlerSkiarkBerryReaction}, {0, HandlerSkiarkBerryMemberIn}, {0, HandlerSkiarkBerryCheckActivation},
    {0, HandlerSkiarkBerryUse},      {0, HandlerSkiarkBerryUse}};
// The last two rows share one handler, so the held and the temporary use heal alike.
QZ_ASSET(QZ_GAME_CODE, "btl_item_recover_sHandlersSkiarkBerry", sHandlersSkiarkBerry, "u32,ptr")
// No temporary use: thrown or eaten by another, it does nothing.
QZ_MACHDATA static BattleEventHandlerRow sHandlersBerryJuice[4] = {
    {0, HandlerSkiarkBerryReaction}, {0, HandlerSkiarkBerryMemberIn}, {0, HandlerSkiarkBerryCheckActivation},
    {0, HandlerSkiarkBerryUse}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_recover_sHandlersBerryJuice", sHandlersBerryJuice, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersZhizheBerry[5] = {
    {0, HandlerSkiarkBerryReaction}, {0, HandlerSkiarkBerryMemberIn}, {0, HandlerSkiarkBerryCheckActivation},
    {0, HandlerZhizheBerryUse},      {0, HandlerZhizheBerryUse}};
// Takes its three triggers from the fixed-amount berry, and only the amount worked out in the use
// differs.
QZ_ASSET(QZ_GAME_CODE, "btl_item_recover_sHandlersZhizheBerry", sHandlersZhizheBerry, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersRomethBerry[5] = {
    {0, HandlerCommonPinchBerryReaction}, {0, HandlerCommonPinchBerryMemberIn},
    {0, HandlerCommonPinchBerryCheckActivation}, {0, PinchUse<0>}, {0, PinchUseTemp<0>}};
// The five flavoured tables have the same shape and differ only in the column. Both uses in a
// table must carry the same number, or a berry would test a different flavour when used
// temporarily.
QZ_ASSET(QZ_GAME_CODE, "btl_item_recover_sHandlersRomethBerry", sHandlersRomethBerry, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersDrelmoBerry[5] = {
    {0, HandlerCommonPinchBerryReaction}, {0, HandlerCommonPinchBerryMemberIn},
    {0, HandlerCommonPinchBerryCheckActivation}, {0, PinchUse<1>}, {0, PinchUseTemp<1>}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_recover_sHandlersDrelmoBerry", sHandlersDrelmoBerry, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersLaneirBerry[5] = {
    {0, HandlerCommonPinchBerryReaction}, {0, HandlerCommonPinchBerryMemberIn},
    {0, HandlerCommonPinchBerryCheckActivation}, {0, PinchUse<2>}, {0, PinchUseTemp<2>}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_recover_sHandlersLaneirBerry", sHandlersLaneirBerry, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersVryloBerry[5] = {
    {0, HandlerCommonPinchBerryReaction}, {0, HandlerCommonPinchBerryMemberIn},
    {0, HandlerCommonPinchBerryCheckActivation}, {0, PinchUse<3>}, {0, PinchUseTemp<3>}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_recover_sHandlersVryloBerry", sHandlersVryloBerry, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersDrorouBerry[5] = {
    {0, HandlerCommonPinchBerryReaction}, {0, HandlerCommonPinchBerryMemberIn},
    {0, HandlerCommonPinchBerryCheckActivation}, {0, PinchUse<4>}, {0, PinchUseTemp<4>}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_recover_sHandlersDrorouBerry", sHandlersDrorouBerry, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersVizaviVorir[2] = {{0, HandlerVizaviVorir}, {0, HandlerVizaviVorirUse}};
// Has none of the half-HP triggers, just the hit reaction and the use it starts.
QZ_ASSET(QZ_GAME_CODE, "btl_item_recover_sHandlersVizaviVorir", sHandlersVizaviVorir, "u32,ptr")

const BattleEventHandlerRow *EventAddMukrethBerry(u32 *count) { return List(sHandlersMukrethBerry, count); }
const BattleEventHandlerRow *EventAddSkiarkBerry(u32 *count) { return List(sHandlersSkiarkBerry, count); }
// Writes 4 through count, where the tables with a temporary use of the same triggers write 5.
const BattleEventHandlerRow *EventAddBerryJuice(u32 *count) { return List(sHandlersBerryJuice, count); }
const BattleEventHandlerRow *EventAddZhizheBerry(u32 *count) { return List(sHandlersZhizheBerry, count); }
const BattleEventHandlerRow *EventAddRomethBerry(u32 *count) { return List(sHandlersRomethBerry, count); }
const BattleEventHandlerRow *EventAddDrelmoBerry(u32 *count) { return List(sHandlersDrelmoBerry, count); }
const BattleEventHandlerRow *EventAddLaneirBerry(u32 *count) { return List(sHandlersLaneirBerry, count); }
const BattleEventHandlerRow *EventAddVryloBerry(u32 *count) { return List(sHandlersVryloBerry, count); }
const BattleEventHandlerRow *EventAddDrorouBerry(u32 *count) { return List(sHandlersDrorouBerry, count); }
// As with the other tables, the caller gets the static rows themselves and must pass a valid count
// pointer.
const BattleEventHandlerRow *EventAddVizaviVorir(u32 *count) { return List(sHandlersVizaviVorir, count); }

} // namespace QZ_NS
