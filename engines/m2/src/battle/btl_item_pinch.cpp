// Pinch stat and priority berries: at their item's share of maximum HP they
// raise a stat, the critical-hit stage or a random stat sharply, sharpen the
// next move's accuracy, or put their holder first in its priority bracket.
// Unlike the HP berries a heal block does not stop them.
#include "m2/btl_item_pinch.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/btl_calc.h"
#include "m2/btl_condition.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"
#include "m2/btl_handler_work.h"
#include "m2/btl_item_event.h"
#include "m2/btl_svflow.h"
#include "m2/btl_svflow_services.h"
#include "m2/btl_vren.h"

namespace QZ_NS {

// The stats the random berry may raise, as the ROM lists them.
QZ_MACHDATA static u8 sMethouBerryStats[METHOU_BERRY_STATS];
QZ_ASSET(QZ_GAME_CODE, "btl_item_pinch_sMethouBerryStats", sMethouBerryStats, "u8")

namespace {

// Constants for the berries below. PRIORITY_DIVISOR and ACCURACY_BOOST are fixed here and do not
// come from the item's data.
enum : u32 {
  MSG_SET = 2,
  MSG_CRIT_UP = 1001,
  MSG_PRIORITY = 1025,
  MSG_ACCURACY = 1028,
  ACCURACY_BOOST = 120,
  PRIORITY_FIRST = 2,
  PRIORITY_DIVISOR = 4,
  ACTION_ROTATION = 6,
};

s32 Var(u32 id) { return BattleEventVar_GetValue(id); }
// Compares the creature the event is about with the holder. Most handlers here begin with it,
// since an event may concern another creature.
bool IsHolder(u8 holder) { return Var(VAR_VREN_ID) == holder; }
// For the pinch triggers this value is the HP share handed to the shared checks.
u32 Param(BattleEventItem *item) { return (u32)CommonGetItemParam(item, ITEM_PARAM_HELD_VALUE); }

// Fills a message record the caller has already obtained. The holder must be added before the
// item's sub-ID, as the arguments are positional.
void SetItemMessage(BtlHandlerString *m, u32 id, u8 holder, BattleEventItem *item) {
  BattleHandler_StrSetup(m, MSG_SET, id);
  BattleHandler_AddArg(m, holder);
  BattleHandler_AddArg(m, BattleEventItem_GetSubID(item));
}

// ---- triggers

void HandlerPinchReactionCommon(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *) {
  // Differs from HandlerPinchReactionMemberIn only in the final TRUE; the threshold and the holder
  // test are the same.
  if (IsHolder(holder)) CommonDamageReactCheck(item, flow, holder, Param(item), TRUE);
}
void HandlerPinchReactionMemberIn(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *) {
  if (IsHolder(holder)) CommonDamageReactCheck(item, flow, holder, Param(item), FALSE);
}
void HandlerCommonDamageReact(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *) {
  // Passed on without a holder test or a threshold; the shared routine receives the holder and
  // decides.
  CommonDamageReact(item, flow, holder);
}

void HandlerFleklaBerryReaction(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *) {
  // Uses the context variant of the check and requests the run itself, where the stat berries
  // leave both to CommonDamageReactCheck.
  if (IsHolder(holder) && CommonDamageReactCheckContext(item, flow, holder, Param(item)))
    ItemEvent_PushRun(item, flow, holder);
}
// Has no holder test of its own. HandlerFleklaBerryActProcEnd adds one and then reuses this body.
void HandlerFleklaBerryMemberIn(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *) {
  if (CommonDamageReactCheckCore(flow, holder, Param(item))) ItemEvent_PushRun(item, flow, holder);
}
void HandlerFleklaBerryActProcEnd(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *work) {
  // The event names a creature here, so it must be the holder before its HP is checked.
  if (IsHolder(holder)) HandlerFleklaBerryMemberIn(item, flow, holder, work);
}
// A creature rotating to the back keeps its berry for later.
void HandlerFleklaBerryActionEnd(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *work) {
  // Any action but a rotation falls through to HandlerFleklaBerryActProcEnd, which still applies
  // the holder test and the HP check.
  if (Var(VAR_ACTION) != (s32)ACTION_ROTATION) HandlerFleklaBerryActProcEnd(item, flow, holder, work);
}

// When another handler has already fixed the bracket position, the berry is kept.
void HandlerSlopeiBerryPriorityCheck(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *) {
  // The threshold is the constant 4 where the other berries pass their parameter. It is tested
  // before the rewrite, so a healthy holder does not claim the bracket.
  if (!IsHolder(holder) || !CommonDamageReactCheckCore(flow, holder, PRIORITY_DIVISOR)) return;
  // The run hangs on the rewrite's result, so the berry is used up only for a position it really
  // obtained.
  if (BattleEventVar_RewriteValue(VAR_SPECIAL_PRIORITY, PRIORITY_FIRST)) ItemEvent_PushRun(item, flow, holder);
}

// ---- uses; each answers the held use and the temporary one

// The stat change shows its own standard messages.
void CommonStatBoostBerry(BtlServerFlow *flow, u8 holder, u32 stat, s32 stages) {
  // This test covers the callers too: neither StatBerry nor HandlerMethouBerry makes one.
  if (!IsHolder(holder)) return;
  auto *r = BattleHandler_Push<BtlEffStatChange>(flow, EFFCMD_STAT_CHANGE, holder);
  // With no record there is nothing to fill or pop, and the stat stays as it is.
  if (!r) return;
  r->stat = stat;
  // Narrowed to a signed byte; the callers here pass 1 or 2, well within range.
  r->stages = (s8)stages;
  // The command takes a list of creatures; the count of 1 goes with the single entry in ids[0] and
  // must match it.
  r->count = 1;
  r->ids[0] = holder;
  BattleHandler_PopWork(flow, &r->header);
}
// The stat is a template argument because an event row holds a bare function pointer with no room
// for a parameter. These berries raise their stat by one stage.
template <u32 Stat> void StatBerry(BattleEventItem *, BtlServerFlow *flow, u8 holder, s32 *) {
  CommonStatBoostBerry(flow, holder, Stat, 1);
}

// Layout laid over the flow's handler work. It has as many entries as sMethouBerryStats, so the
// filtered list fits even when every stat passes.
struct MethouWork {
  u8 stats[METHOU_BERRY_STATS];
};

// Draws among the stats that can still rise; with none the berry stays held.
void HandlerMethouBerry(BattleEventItem *, BtlServerFlow *flow, u8 holder, s32 *) {
  const BattleVren *v = GetBattleVren(flow, holder);
  MethouWork *w = BtlServerFlow_GetHandlerWorkAs<MethouWork>(flow);
  // Both lookups must succeed before the draw: the creature to test its stats, the work area to
  // collect them.
  if (!v || !w) return;
  u32 n = 0;
  // Packs the eligible stats at the front of the work list. If only the second and fourth table
  // entries can rise, they land in slots 0 and 1 and n is 2. The test asks about one stage
  // although the berry gives two.
  for (u8 stat : sMethouBerryStats)
    if (IsStatChangeValid(v, stat, 1)) w->stats[n++] = stat;
  // Must come before the draw, which needs at least one candidate.
  if (n == 0) return;
  // Relies on BattleRandom(n) returning an index below n: with n = 2 it picks slot 0 or 1 with no
  // gaps to skip. Two stages make this the sharp raise.
  CommonStatBoostBerry(flow, holder, w->stats[BattleRandom(n)], 2);
}

void HandlerPoslirnBerry(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *) {
  const BattleVren *v = GetBattleVren(flow, holder);
  // A holder that already has the flag gets neither the flag command nor the message, so the
  // effect does not stack.
  if (!IsHolder(holder) || !v || GetAdditionalConditionFlag(v, CONDFLAG_CRIT_UP)) return;
  // The flag command is pushed ahead of the message, so the effect precedes its announcement.
  if (auto *f = BattleHandler_Push<BtlEffFlag>(flow, EFFCMD_SET_CONTINUE_FLAG, holder)) {
    f->flag = CONDFLAG_CRIT_UP;
    f->target = holder;
    BattleHandler_PopWork(flow, &f->header);
  }
  if (auto *m = BattleHandler_Push<BtlEffMessage>(flow, EFFCMD_MESSAGE, holder)) {
    // The flag command is given no message here, hence this separate one.
    SetItemMessage(&m->message, MSG_CRIT_UP, holder, item);
    BattleHandler_PopWork(flow, &m->header);
  }
}

void HandlerFleklaBerryUse(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *) {
  if (!IsHolder(holder)) return;
  // Condition and message go in one command, so they need a single push and pop.
  auto *r = BattleHandler_Push<BtlEffAddCondition>(flow, EFFCMD_ADD_CONDITION, holder);
  if (!r) return;
  r->condition = COND_ACCURACY_BOOST;
  // The value carries 120 and is built as a permanent condition, so no turn count is set here.
  r->value = MakeConditionParamPermanent(ACCURACY_BOOST);
  r->target = holder;
  SetItemMessage(&r->message, MSG_ACCURACY, holder, item);
  BattleHandler_PopWork(flow, &r->header);
}
void HandlerFleklaBerryUseTemp(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *work) {
  // Runs only when the work slot marks the use as temporary. The other berries register one
  // handler for both uses and need no such test.
  if (work[ITEM_WORK_TEMPORARY]) HandlerFleklaBerryUse(item, flow, holder, work);
}

// Moving first is the rewrite's doing; the use only says so.
void HandlerSlopeiBerryUse(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *) {
  // No stat, condition or HP is touched below; losing this handler would cost the message, not the
  // turn order.
  if (!IsHolder(holder)) return;
  if (auto *m = BattleHandler_Push<BtlEffMessage>(flow, EFFCMD_MESSAGE, holder)) {
    SetItemMessage(&m->message, MSG_PRIORITY, holder, item);
    BattleHandler_PopWork(flow, &m->header);
  }
}

// Taking the array by reference keeps its length in the type. A pointer parameter would lose it
// and the count could no longer be derived.
template <size_t N> const BattleEventHandlerRow *List(BattleEventHandlerRow (&rows)[N], u32 *count) {
  *count = (u32)N;
  // Points at the file's static table, which stays valid for the whole run.
  return rows;
}

} // namespace

// Event ids are the ROM's (the kit's binding list); the handlers the program's.
QZ_MACHDATA static BattleEventHandlerRow sHandlersStosiarBerry[5] = {
    {0, HandlerPinchReactionCommon}, {0, HandlerPinchReactionMemberIn}, {0, HandlerCommonDamageReact},
    {0, StatBerry<STAT_ATTACK>}, {0, StatBerry<STAT_ATTACK>}};
// Three triggers followed by the use twice, once for the held berry and once for the temporary
// use. The other stat berries repeat this shape with another stat.
QZ_ASSET(QZ_GAME_CODE, "btl_item_pinch_sHandlersStosiarBerry", sHandlersStosiarBerry, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersStofeBerry[5] = {
    {0, HandlerPinchReactionCommon}, {0, HandlerPinchReactionMemberIn}, {0, HandlerCommonDamageReact},
    {0, StatBerry<STAT_DEFENSE>}, {0, StatBerry<STAT_DEFENSE>}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_pinch_sHandlersStofeBerry", sHandlersStofeBerry, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersThitreiBerry[5] = {
    {0, HandlerPinchReactionCommon}, {0, HandlerPinchReactionMemberIn}, {0, HandlerCommonDamageReact},
    {0, StatBerry<STAT_SPEED>}, {0, StatBerry<STAT_SPEED>}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_pinch_sHandlersThitreiBerry", sHandlersThitreiBerry, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersRagouBerry[5] = {
    {0, HandlerPinchReactionCommon}, {0, HandlerPinchReactionMemberIn}, {0, HandlerCommonDamageReact},
    {0, StatBerry<STAT_SP_ATTACK>}, {0, StatBerry<STAT_SP_ATTACK>}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_pinch_sHandlersRagouBerry", sHandlersRagouBerry, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersZopiarkBerry[5] = {
    {0, HandlerPinchReactionCommon}, {0, HandlerPinchReactionMemberIn}, {0, HandlerCommonDamageReact},
    {0, StatBerry<STAT_SP_DEFENSE>}, {0, StatBerry<STAT_SP_DEFENSE>}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_pinch_sHandlersZopiarkBerry", sHandlersZopiarkBerry, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersPoslirnBerry[5] = {
    {0, HandlerPinchReactionCommon}, {0, HandlerPinchReactionMemberIn}, {0, HandlerCommonDamageReact},
    {0, HandlerPoslirnBerry}, {0, HandlerPoslirnBerry}};
// Same triggers as the stat berries; only the use differs.
QZ_ASSET(QZ_GAME_CODE, "btl_item_pinch_sHandlersPoslirnBerry", sHandlersPoslirnBerry, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersMethouBerry[5] = {
    {0, HandlerPinchReactionCommon}, {0, HandlerPinchReactionMemberIn}, {0, HandlerCommonDamageReact},
    {0, HandlerMethouBerry}, {0, HandlerMethouBerry}};
// The two use rows share one handler, so a temporary use also draws at random and also gives two
// stages.
QZ_ASSET(QZ_GAME_CODE, "btl_item_pinch_sHandlersMethouBerry", sHandlersMethouBerry, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersFleklaBerry[6] = {
    {0, HandlerFleklaBerryReaction}, {0, HandlerFleklaBerryActProcEnd}, {0, HandlerFleklaBerryActionEnd},
    {0, HandlerFleklaBerryMemberIn}, {0, HandlerFleklaBerryUse},        {0, HandlerFleklaBerryUseTemp}};
// Has its own four triggers in place of the shared three, and separate handlers for the held and
// temporary use.
QZ_ASSET(QZ_GAME_CODE, "btl_item_pinch_sHandlersFleklaBerry", sHandlersFleklaBerry, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersSlopeiBerry[2] = {{0, HandlerSlopeiBerryPriorityCheck},
                                                                    {0, HandlerSlopeiBerryUse}};
// No damage or entry trigger: HP is looked at only when the priority is checked.
QZ_ASSET(QZ_GAME_CODE, "btl_item_pinch_sHandlersSlopeiBerry", sHandlersSlopeiBerry, "u32,ptr")

const BattleEventHandlerRow *EventAddStosiarBerry(u32 *count) { return List(sHandlersStosiarBerry, count); }
const BattleEventHandlerRow *EventAddStofeBerry(u32 *count) { return List(sHandlersStofeBerry, count); }
const BattleEventHandlerRow *EventAddThitreiBerry(u32 *count) { return List(sHandlersThitreiBerry, count); }
const BattleEventHandlerRow *EventAddRagouBerry(u32 *count) { return List(sHandlersRagouBerry, count); }
const BattleEventHandlerRow *EventAddZopiarkBerry(u32 *count) { return List(sHandlersZopiarkBerry, count); }
const BattleEventHandlerRow *EventAddPoslirnBerry(u32 *count) { return List(sHandlersPoslirnBerry, count); }
const BattleEventHandlerRow *EventAddMethouBerry(u32 *count) { return List(sHandlersMethouBerry, count); }
const BattleEventHandlerRow *EventAddSlopeiBerry(u32 *count) { return List(sHandlersSlopeiBerry, count); }
// Reports six rows, against five for the stat berries and two for Slopei; callers must use the
// count and not assume a size.
const BattleEventHandlerRow *EventAddFleklaBerry(u32 *count) { return List(sHandlersFleklaBerry, count); }

} // namespace QZ_NS
