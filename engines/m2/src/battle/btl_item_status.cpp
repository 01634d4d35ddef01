// Status and stat restoring items: berries that cure one condition (or any
// major status and confusion), the Mental Herb and the White Herb. Each
// trigger only asks for the item's use; the use handler, run inside that
// request, pushes the cure, and the use consumes the item when it worked.
#include "m2/btl_item_status.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/btl_condition.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"
#include "m2/btl_handler_work.h"
#include "m2/btl_item_event.h"
#include "m2/btl_svflow.h"
#include "m2/btl_svflow_services.h"
#include "m2/btl_vren.h"

namespace QZ_NS {

namespace {

// Codes 36 to 38 travel in the same parameter as a plain COND_ id and end up in the same field of
// the cure record. They name groups of conditions, so CommonConditionCodeMatch has to pick them
// out before it treats a code as a single condition.
enum : u32 {
  MSG_SET = 2,
  MSG_WHITE_HERB = 1010,
  CODE_ANY_STATUS = 36,
  CODE_STATUS_OR_CONFUSION = 37,
  CODE_MENTAL_HERB = 38,
  CAUSE_RECHECK = 0,
  CAUSE_CONDITION_ADDED = 3,
  ACTION_ROTATION = 6,
};

s32 Var(u32 id) { return BattleEventVar_GetValue(id); }
// An event reaches a handler whichever creature it concerns, so this compares the creature named
// in the event with the holder the handler runs for. Without it an item would react to another
// creature's trouble.
bool IsHolder(u8 holder) { return Var(VAR_VREN_ID) == holder; }
// Read by the two herbs' UseTemp handlers, which do nothing while this slot of the item's work is
// 0. The berries do not look at it.
bool Temporary(const s32 *work) { return work[ITEM_WORK_TEMPORARY] != 0; }

// A missing creature matches nothing. The default case hands the code on as a condition id, so a
// new group code needs its own case here or it would be looked up as a condition.
bool CommonConditionCodeMatch(BtlServerFlow *flow, u8 id, u32 code) {
  const BattleVren *v = GetBattleVren(flow, id);
  if (!v) return false;
  const bool major = GetBattleVrenStatus(v) != STATUS_NONE;
  switch (code) {
  case CODE_ANY_STATUS: return major;
  // Confusion is tested on its own because the major status value does not cover it: a confused
  // holder with no major status has major false and still matches.
  case CODE_STATUS_OR_CONFUSION: return major || CheckCondition(v, COND_CONFUSION);
  case CODE_MENTAL_HERB: return BtlCalc_FindMentalHerbCondition(v) != 0;
  default: return CheckCondition(v, code);
  }
}

// An HP loss alone (cause 1) is no reason to look; events without a cause are.
void CommonStatusReaction(BattleEventItem *item, BtlServerFlow *flow, u8 holder, u32 code) {
  if (!IsHolder(holder)) return;
  s32 cause = 0;
  // When the variable is absent the first operand is already false and the check goes on. When it
  // is present only 0 and 3 get past: cause 3 goes on to the match below, cause 1 returns here.
  if (BattleEventVar_GetValueIfExist(VAR_ITEM_REACTION_CAUSE, &cause) && cause != (s32)CAUSE_RECHECK &&
      cause != (s32)CAUSE_CONDITION_ADDED)
    return;
  // This only asks for the use. The cure is pushed later by CommonUseForStatus, which makes the
  // same match again.
  if (CommonConditionCodeMatch(flow, holder, code)) ItemEvent_PushRun(item, flow, holder);
}

// A condition gone by the time the use runs pushes nothing, so the item stays.
void CommonUseForStatus(BtlServerFlow *flow, u8 holder, u32 code) {
  if (!IsHolder(holder) || !CommonConditionCodeMatch(flow, holder, code)) return;
  // The record is obtained, filled and then closed with PopWork. A null record ends the use before
  // anything is written, and PopWork is not called for it.
  auto *r = BattleHandler_Push<BtlEffCureCondition>(flow, EFFCMD_CURE_CONDITION, holder);
  if (!r) return;
  // A group code goes into the record unchanged, so the effect gets 37 and not the one condition
  // that was found.
  r->code = code;
  // The ids form a list whose length is count; here it holds just the holder.
  r->ids[0] = holder;
  r->count = 1;
  r->ownMessage = 0;
  BattleHandler_PopWork(flow, &r->header);
}

// A table row stores a plain handler pointer with a fixed signature, which leaves no room for a
// condition argument. The template binds the code at compile time, giving one function per
// condition.
template <u32 Code> void Reaction(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *) {
  CommonStatusReaction(item, flow, holder, Code);
}
// One use handler serves the held use and the temporary one: in both,
// VAR_VREN_ID is whoever holds the item at that moment.
template <u32 Code> void Use(BattleEventItem *, BtlServerFlow *flow, u8 holder, s32 *) {
  CommonUseForStatus(flow, holder, Code);
}

// Unlike the berries' reaction this does not read the event's cause, so an event with cause 1
// still leads to the check.
void HandlerMentalHerbReaction(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *) {
  if (IsHolder(holder) && CommonConditionCodeMatch(flow, holder, CODE_MENTAL_HERB)) ItemEvent_PushRun(item, flow, holder);
}
void HandlerMentalHerbUse(BattleEventItem *, BtlServerFlow *flow, u8 holder, s32 *) {
  CommonUseForStatus(flow, holder, CODE_MENTAL_HERB);
}
// The temporary use has its own row and handler here, which acts only when the item's work marks
// it as temporary and then takes the ordinary use path.
void HandlerMentalHerbUseTemp(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *work) {
  if (Temporary(work)) HandlerMentalHerbUse(item, flow, holder, work);
}

// A creature that cannot be found counts as not lowered, so no use is asked for.
bool Lowered(BtlServerFlow *flow, u8 holder) {
  const BattleVren *v = GetBattleVren(flow, holder);
  return v && AreStatsLowered(v);
}
// Whoever the event is about: the holder looks at its own stages.
void HandlerWhiteHerbReaction(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *) {
  if (Lowered(flow, holder)) ItemEvent_PushRun(item, flow, holder);
}
// A creature rotating to the back keeps its herb for later.
void HandlerWhiteHerbActionEnd(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *work) {
  if (Var(VAR_ACTION) != (s32)ACTION_ROTATION) HandlerWhiteHerbReaction(item, flow, holder, work);
}
// The one White Herb trigger that also wants the event to be about the holder; the other two go by
// the holder's stages alone.
void HandlerWhiteHerbTurnCheck(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *) {
  if (IsHolder(holder) && Lowered(flow, holder)) ItemEvent_PushRun(item, flow, holder);
}
// Two records are pushed one after the other, the stage recovery first and the message second.
// Each is checked for null separately, so failing to get the first does not hold back the second.
void HandlerWhiteHerbUse(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *) {
  if (!IsHolder(holder)) return;
  if (auto *r = BattleHandler_Push<BtlEffTarget>(flow, EFFCMD_RECOVER_STAT_STAGES, holder)) {
    r->target = holder;
    BattleHandler_PopWork(flow, &r->header);
  }
  if (auto *m = BattleHandler_Push<BtlEffMessage>(flow, EFFCMD_MESSAGE, holder)) {
    BattleHandler_StrSetup(&m->message, MSG_SET, MSG_WHITE_HERB);
    // Arguments are positional: the holder first, then the item's sub id. Swapping the two calls
    // would swap what the message shows.
    BattleHandler_AddArg(&m->message, holder);
    BattleHandler_AddArg(&m->message, BattleEventItem_GetSubID(item));
    BattleHandler_PopWork(flow, &m->header);
  }
}
void HandlerWhiteHerbUseTemp(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *work) {
  if (Temporary(work)) HandlerWhiteHerbUse(item, flow, holder, work);
}

// Taking the array by reference keeps its length in N, which a pointer parameter would lose. The
// caller gets a pointer to the static table itself, not a copy, and must not free it.
template <size_t N> const BattleEventHandlerRow *List(BattleEventHandlerRow (&rows)[N], u32 *count) {
  *count = (u32)N;
  return rows;
}

} // namespace

// Event ids are the ROM's (the kit's binding list); the handlers the program's.
QZ_MACHDATA static BattleEventHandlerRow sHandlersSislaelBerry[5] = {
    {0, Reaction<COND_PARALYSIS>}, {0, Reaction<COND_PARALYSIS>}, {0, Reaction<COND_PARALYSIS>}, {0, Use<COND_PARALYSIS>}, {0, Use<COND_PARALYSIS>}};
// The layout string names the two fields of a row in order, the event id and the handler pointer.
// The ids are written as 0 in each row, so a handler's position is all that ties it to its event:
// keep the rows in order.
QZ_ASSET(QZ_GAME_CODE, "btl_item_status_sHandlersSislaelBerry", sHandlersSislaelBerry, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersVivasoxBerry[5] = {
    {0, Reaction<COND_SLEEP>}, {0, Reaction<COND_SLEEP>}, {0, Reaction<COND_SLEEP>}, {0, Use<COND_SLEEP>}, {0, Use<COND_SLEEP>}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_status_sHandlersVivasoxBerry", sHandlersVivasoxBerry, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersKesneivBerry[5] = {
    {0, Reaction<COND_BURN>}, {0, Reaction<COND_BURN>}, {0, Reaction<COND_BURN>}, {0, Use<COND_BURN>}, {0, Use<COND_BURN>}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_status_sHandlersKesneivBerry", sHandlersKesneivBerry, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersLoflaesBerry[5] = {
    {0, Reaction<COND_FREEZE>}, {0, Reaction<COND_FREEZE>}, {0, Reaction<COND_FREEZE>}, {0, Use<COND_FREEZE>}, {0, Use<COND_FREEZE>}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_status_sHandlersLoflaesBerry", sHandlersLoflaesBerry, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersGofabaBerry[5] = {
    {0, Reaction<COND_CONFUSION>}, {0, Reaction<COND_CONFUSION>}, {0, Reaction<COND_CONFUSION>}, {0, Use<COND_CONFUSION>}, {0, Use<COND_CONFUSION>}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_status_sHandlersGofabaBerry", sHandlersGofabaBerry, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersZeitouBerry[5] = {
    {0, Reaction<COND_POISON>}, {0, Reaction<COND_POISON>}, {0, Reaction<COND_POISON>}, {0, Use<COND_POISON>}, {0, Use<COND_POISON>}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_status_sHandlersZeitouBerry", sHandlersZeitouBerry, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersVakaBerry[5] = {
    {0, Reaction<CODE_STATUS_OR_CONFUSION>}, {0, Reaction<CODE_STATUS_OR_CONFUSION>}, {0, Reaction<CODE_STATUS_OR_CONFUSION>}, {0, Use<CODE_STATUS_OR_CONFUSION>}, {0, Use<CODE_STATUS_OR_CONFUSION>}};
// For a holder that is only confused, Reaction matches code 37 through the confusion test and asks
// for the use, then Use matches again and pushes a cure with code 37.
QZ_ASSET(QZ_GAME_CODE, "btl_item_status_sHandlersVakaBerry", sHandlersVakaBerry, "u32,ptr")
const BattleEventHandlerRow *EventAddSislaelBerry(u32 *count) { return List(sHandlersSislaelBerry, count); }
// The berry tables have five rows each, three triggers followed by the held use and the temporary
// use, so List reports 5 for them.
const BattleEventHandlerRow *EventAddVivasoxBerry(u32 *count) { return List(sHandlersVivasoxBerry, count); }
const BattleEventHandlerRow *EventAddKesneivBerry(u32 *count) { return List(sHandlersKesneivBerry, count); }
const BattleEventHandlerRow *EventAddLoflaesBerry(u32 *count) { return List(sHandlersLoflaesBerry, count); }
const BattleEventHandlerRow *EventAddGofabaBerry(u32 *count) { return List(sHandlersGofabaBerry, count); }
const BattleEventHandlerRow *EventAddZeitouBerry(u32 *count) { return List(sHandlersZeitouBerry, count); }
const BattleEventHandlerRow *EventAddVakaBerry(u32 *count) { return List(sHandlersVakaBerry, count); }


// Two triggers, then the held use and the temporary use, which differ here because only the latter
// tests the work slot.
QZ_MACHDATA static BattleEventHandlerRow sHandlersMentalHerb[4] = {
    {0, HandlerMentalHerbReaction}, {0, HandlerMentalHerbReaction}, {0, HandlerMentalHerbUse}, {0, HandlerMentalHerbUseTemp}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_status_sHandlersMentalHerb", sHandlersMentalHerb, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersWhiteHerb[6] = {
    {0, HandlerWhiteHerbReaction}, {0, HandlerWhiteHerbActionEnd}, {0, HandlerWhiteHerbReaction},
    {0, HandlerWhiteHerbTurnCheck}, {0, HandlerWhiteHerbUse},      {0, HandlerWhiteHerbUseTemp}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_status_sHandlersWhiteHerb", sHandlersWhiteHerb, "u32,ptr")

const BattleEventHandlerRow *EventAddMentalHerb(u32 *count) { return List(sHandlersMentalHerb, count); }
// Reports 6 rows: four triggers, with the plain reaction listed twice, and the two uses.
const BattleEventHandlerRow *EventAddWhiteHerb(u32 *count) { return List(sHandlersWhiteHerb, count); }

} // namespace QZ_NS
