// Redirection, move snatching and reflection: Follow Me, Snatch and Magic
// Coat lie in wait for the rest of the turn once used, their items kept by
// the persistent flag and dropped at the turn's end (Snatch also after its
// one steal). A failed use never sets the flag, so its items go with it.
#include "m2/btl_move_redirect.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/btl_condition.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"
#include "m2/btl_handler_work.h"
#include "m2/btl_main.h"
#include "m2/btl_move_common.h"
#include "m2/btl_move_event.h"
#include "m2/btl_svflow.h"
#include "m2/btl_svflow_services.h"
#include "m2/btl_vren.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

namespace {

// Lets a creature turn other creatures' moves toward itself or back at their users. Using one of
// the three moves announces it and marks the item; from then on its other handlers answer events
// raised by someone else's move and change the outcome by rewriting event variables: the defender
// for Follow Me, the acting creature and the defender for Snatch, a general flag for Magic Coat.
// Snatch works in two steps, the check recording its claim in the work array for the steal handler
// to read, so the check must come first.
enum : u32 {
  FAIL_PLAIN = 26,
  STYLE_SINGLE = 0, STYLE_ROTATION = 3,
  MOVE_NEVER_BAITED = 507,
  MOVE_FLAG_SNATCHABLE = 5,
  MSG_SET = 2, MSG_FOLLOW_ME = 670, MSG_SNATCH_WAITS = 751, MSG_SNATCHED = 754, MSG_MAGIC_COAT = 761,
  WORK_TAKEN = 0,
};

s32 Var(u32 id) { return BattleEventVar_GetValue(id); }
void Persist(s32 *work) { work[MOVE_ITEM_WORK_PERSISTENT] = 1; }
// A creature held by Sky Drop can neither draw a move nor snatch one.
bool Carried(BtlServerFlow *flow, u8 id) { return CheckCondition(GetBattleVren(flow, id), COND_SKY_DROP); }
// In these two styles Follow Me has no one to draw fire from: its use fails and its bait handler
// does nothing.
bool OneFront(BtlServerFlow *flow) {
  const u32 style = BtlServerFlow_GetBattleStyle(flow);
  return style == STYLE_SINGLE || style == STYLE_ROTATION;
}

// The creature's own id is always the first argument; a second is added only when the caller gives
// one, as the snatch message does.
void PushSetMessage(BtlServerFlow *flow, u8 id, u32 message, u32 second = BTL_VREN_NONE) {
  if (auto *r = BattleHandler_Push<BtlEffMessage>(flow, EFFCMD_MESSAGE, id)) {
    BattleHandler_StrSetup(&r->message, MSG_SET, message);
    BattleHandler_AddArg(&r->message, id);
    if (second != BTL_VREN_NONE) BattleHandler_AddArg(&r->message, second);
    BattleHandler_PopWork(flow, &r->header);
  }
}

// ---- Follow Me

void HandlerFollowMeCheckFail(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  // Writes the failure only while the cause is still 0, so a cause set earlier is kept.
  if (Var(VAR_VREN_ID) == id && OneFront(flow) && Var(VAR_FAIL_CAUSE) == 0)
    BattleEventVar_RewriteValue(VAR_FAIL_CAUSE, FAIL_PLAIN);
}
void HandlerFollowMeTextSet(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *work) {
  if (Var(VAR_ATTACKER_ID) != id) return;
  PushSetMessage(flow, id, MSG_FOLLOW_ME);
  Persist(work);
}
void HandlerFollowMeBaitTarget(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  if (OneFront(flow)) return;
  const u32 attacker = (u32)Var(VAR_ATTACKER_ID);
  const u16 move = (u16)Var(VAR_MOVE_ID);
  // The defender stays as chosen when the attacker is an ally, the move is exempt, the owner is
  // held or a switch is under way, or when the owner is beyond the move's reach, since the new
  // target must be one the move can hit.
  if (IsAllyVrenID(attacker, id) || move == MOVE_NEVER_BAITED || Carried(flow, id) || IsVrenSwitchingOut(flow) ||
      BtlServerFlow_IsTargetOutOfRange(flow, attacker, id, move))
    return;
  BattleEventVar_RewriteValue(VAR_DEFENDER_ID, id);
}
void HandlerFollowMeTurnCheck(BattleEventItem *item, BtlServerFlow *, u8 id, s32 *) {
  // Removes by owner and move id rather than by item, and without testing whose event this is,
  // unlike the turn checks of the other two moves.
  RemoveHandlerForce(id, BattleEventItem_GetSubID(item));
}

// ---- Snatch

void HandlerSnatch(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *work) {
  // The last to act has no later move to steal, so it neither announces the wait nor sets the
  // flag.
  if (Var(VAR_ATTACKER_ID) != id || IsVrenLastInTurnOrder(flow, id)) return;
  PushSetMessage(flow, id, MSG_SNATCH_WAITS);
  Persist(work);
}
void HandlerSnatchCheckMoveEffect(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *work) {
  // The owner's own moves are left alone, and only those flagged as snatchable can be taken.
  if (Var(VAR_ATTACKER_ID) == id || !getMoveFlag((u32)Var(VAR_MOVE_ID), MOVE_FLAG_SNATCHABLE) || Carried(flow, id)) return;
  if (!BattleEventVar_RewriteValue(VAR_VREN_ID, id)) return;  // another snatcher came first
  // The snatcher becomes both the acting creature and the defender. This runs only after the write
  // to VAR_VREN_ID was accepted, so a refused claim leaves the target unchanged.
  BattleEventVar_RewriteValue(VAR_DEFENDER_ID, id);
  work[WORK_TAKEN] = 1;
}
void HandlerSnatchStealMove(BattleEventItem *item, BtlServerFlow *flow, u8 id, s32 *work) {
  // The id alone would also match the owner's ordinary actions; the work flag shows that this item
  // made the claim.
  if (Var(VAR_VREN_ID) != id || !work[WORK_TAKEN]) return;
  // VAR_ATTACKER_ID supplies the second name, the creature whose move was taken.
  PushSetMessage(flow, id, MSG_SNATCHED, (u32)Var(VAR_ATTACKER_ID));
  BattleEventItem_Remove(item);
}
void HandlerSnatchTurnCheck(BattleEventItem *item, BtlServerFlow *, u8 id, s32 *) {
  if (Var(VAR_VREN_ID) == id) BattleEventItem_Remove(item);
}

// ---- Magic Coat

void HandlerMagicCoatCheckFail(BattleEventItem *item, BtlServerFlow *flow, u8 id, s32 *) {
  // One event serves two purposes: for the owner it decides whether its own use fails, for an
  // opponent it tests whether the move can be reflected. An ally's move does neither.
  const s32 user = Var(VAR_VREN_ID);
  if (user == id) {
    if (IsVrenLastInTurnOrder(flow, id)) BattleEventVar_RewriteValue(VAR_FAIL_CAUSE, FAIL_PLAIN);
  } else if (!IsAllyVrenID((u32)user, id)) {
    CommonMagicCoatCheckMoveEffect(item, flow, id);
  }
}
void HandlerMagicCoat(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *work) {
  // An item already waiting does not announce itself again.
  if (Var(VAR_ATTACKER_ID) != id || work[MOVE_ITEM_WORK_PERSISTENT]) return;
  PushSetMessage(flow, id, MSG_MAGIC_COAT);
  Persist(work);
}
void HandlerMagicCoatWait(BattleEventItem *item, BtlServerFlow *flow, u8 id, s32 *) {
  CommonMagicCoatWait(item, flow, id);
}
void HandlerMagicCoatReflect(BattleEventItem *item, BtlServerFlow *flow, u8 id, s32 *) {
  // The message depends on the flag being accepted, so a refused write shows nothing.
  if (Var(VAR_VREN_ID) == id && BattleEventVar_RewriteValue(VAR_GENERAL_FLAG, 1)) CommonMoveProtectedMessage(item, flow, id);
}
void HandlerMagicCoatTurnCheck(BattleEventItem *item, BtlServerFlow *, u8 id, s32 *) {
  if (Var(VAR_VREN_ID) == id) BattleEventItem_Remove(item);
}

template <size_t N> const BattleEventHandlerRow *List(BattleEventHandlerRow (&rows)[N], u32 *count) {
  *count = (u32)N;
  return rows;
}

} // namespace

// Event ids are the ROM's (the kit's binding list); the handlers the program's.
QZ_MACHDATA static BattleEventHandlerRow sHandlersFollowMe[4] = {
    {0, HandlerFollowMeCheckFail}, {0, HandlerFollowMeTextSet}, {0, HandlerFollowMeBaitTarget},
    {0, HandlerFollowMeTurnCheck}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_redirect_sHandlersFollowMe", sHandlersFollowMe, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersSnatch[4] = {
    {0, HandlerSnatch}, {0, HandlerSnatchCheckMoveEffect}, {0, HandlerSnatchStealMove}, {0, HandlerSnatchTurnCheck}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_redirect_sHandlersSnatch", sHandlersSnatch, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersMagicCoat[7] = {
    {0, HandlerMagicCoatCheckFail}, {0, HandlerMagicCoat},        {0, HandlerMagicCoatWait},
    {0, HandlerMagicCoatWait},      {0, HandlerMagicCoatWait},    {0, HandlerMagicCoatReflect},
    {0, HandlerMagicCoatTurnCheck}};
// The wait handler fills three rows because three bindings need the same answer; the reflection
// has a row of its own.
QZ_ASSET(QZ_GAME_CODE, "btl_move_redirect_sHandlersMagicCoat", sHandlersMagicCoat, "u32,ptr")

const BattleEventHandlerRow *EventAddFollowMe(u32 *count) { return List(sHandlersFollowMe, count); }
const BattleEventHandlerRow *EventAddSnatch(u32 *count) { return List(sHandlersSnatch, count); }
// Returns the static table itself, seven rows long, with the count taken from its type.
const BattleEventHandlerRow *EventAddMagicCoat(u32 *count) { return List(sHandlersMagicCoat, count); }

} // namespace QZ_NS
