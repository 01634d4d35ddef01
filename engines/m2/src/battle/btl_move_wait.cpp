// Moves with conditions of use (the sleep-time moves, Last Resort, Fake Out,
// Sucker Punch) and moves that wait for a later event: Destiny Bond and
// Grudge outlive their use by the persistent flag until their user is
// knocked out or acts again; Helping Hand becomes an isolated item that
// strengthens its partner's move later in the turn.
#include "m2/btl_move_wait.h"

#include <cstddef>
#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/btl_condition.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"
#include "m2/btl_handler_work.h"
#include "m2/btl_main.h"
#include "m2/btl_move_event.h"
#include "m2/btl_rule_lists.h"
#include "m2/btl_svflow.h"
#include "m2/btl_svflow_services.h"
#include "m2/btl_vren.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

namespace {

// Holds the handlers for moves that test a condition before they work and for moves whose effect
// comes later. The first group rewrites a fail cause or a no-effect flag while the move is being
// checked. The second group keeps its event item alive after use, by a work flag or by turning the
// item isolated, and a later handler on the same item does the work and removes it. The item's
// work array is what carries data between those calls. The macro at the end builds each move's
// handler table together with the function that hands it out.
enum : u32 {
  MSG_SET = 2, MSG_STANDARD = 1,
  MSG_DESTINY_BOND = 626, MSG_TAKEN_ALONG = 629, MSG_GRUDGE = 632, MSG_GRUDGE_PP = 635,
  MSG_HELPING_HAND = 1044, MSG_NO_EFFECT = 71,
  FAIL_PLAIN = 26, FAIL_ASLEEP = 2,
  MOVE_LAST_RESORT = 387, SLOT_NONE = 0xFF,
  RATIO_HELPING_HAND = 6144,
  WORK_HELPED = 0,
  PP_EVEN_IF_FAINTED = 2,
};

s32 Var(u32 id) { return BattleEventVar_GetValue(id); }
// Event variables are signed and may hold no creature at all; the range test keeps such a value
// from being used as an index.
BattleVren *Vren(BtlServerFlow *flow, s32 id) { return id >= 0 && id < (s32)BTL_VRENS ? GetBattleVren(flow, (u32)id) : nullptr; }

// Arguments are added in the order given, which has to match the order the message expects. If no
// work is available the message is simply left out.
void PushSetMessage(BtlServerFlow *flow, u8 owner, u32 id, std::initializer_list<u32> args) {
  auto *m = BattleHandler_Push<BtlEffMessage>(flow, EFFCMD_MESSAGE, owner);
  if (!m) return;
  BattleHandler_StrSetup(&m->message, MSG_SET, id);
  for (u32 a : args) BattleHandler_AddArg(&m->message, a);
  BattleHandler_PopWork(flow, &m->header);
}

void HandlerSnoreCheck1(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  // Reacts to the asleep cause alone and raises the flag; clearing the cause itself is left to
  // HandlerSnoreCheck2.
  if (Var(VAR_VREN_ID) == owner && Var(VAR_FAIL_CAUSE) == (s32)FAIL_ASLEEP) BattleEventVar_RewriteValue(VAR_FAIL_FLAG, 1);
}
// Only while asleep: the asleep cause lifted, any other use failing.
void HandlerSnoreCheck2(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Var(VAR_VREN_ID) != owner) return;
  // Cause 2 becomes 0 for a sleeping user. A user that is awake gets the plain failure, and a
  // sleeper stopped by some other cause keeps that cause.
  if (Var(VAR_FAIL_CAUSE) == (s32)FAIL_ASLEEP) BattleEventVar_RewriteValue(VAR_FAIL_CAUSE, 0);
  else if (!CheckCondition(GetBattleVren(flow, owner), COND_SLEEP)) BattleEventVar_RewriteValue(VAR_FAIL_CAUSE, FAIL_PLAIN);
}

// Every other move used since entering, and at least one other move.
void HandlerLastResort(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Var(VAR_VREN_ID) != owner) return;
  const BattleVren *v = GetBattleVren(flow, owner);
  const u32 moves = GetBattleVrenMoveCount(v);
  u32 used = 0;
  bool found = false;
  for (u32 s = 0; s < moves; s++) {
    if (MoveGetID(v, s) == MOVE_LAST_RESORT) found = true;
    else if (CheckIfMoveWasUsed(v, s)) used++;
  }
  // With four moves, the other three must have been used. The moves < 2 test is needed because a
  // user knowing just this move has used 0 of 0 others and would pass the last comparison. A user
  // that does not have the move in a slot fails too.
  if (!found || moves < 2 || used < moves - 1) BattleEventVar_RewriteValue(VAR_FAIL_CAUSE, FAIL_PLAIN);
}

void HandlerFakeOut(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  // The flag records that the creature has already acted, so a later use fails.
  if (Var(VAR_VREN_ID) == owner && GetAdditionalConditionFlag(GetBattleVren(flow, owner), CONDFLAG_ACTED))
    BattleEventVar_RewriteValue(VAR_FAIL_CAUSE, FAIL_PLAIN);
}

// Works only on a target about to use a damaging move this turn.
void HandlerSuckerPunch(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Var(VAR_ATTACKER_ID) != owner) return;
  const s32 id = Var(VAR_DEFENDER_ID);
  const BattleVren *target = Vren(flow, id);
  if (!target) return;
  u32 action = 0;
  // A target that has finished its move, or has no action waiting, falls through to the failure
  // below.
  if (!GetTurnFlag(target, TURNFLAG_MOVE_PROC_DONE) && BtlServerFlow_GetPendingAction(flow, (u32)id, &action)) {
    const u16 move = BattleAction_GetFightMove(action);
    // Move 0 means the waiting action is not a fight. Returning here leaves the no-effect flag
    // untouched, which lets the move work.
    if (move != 0 && QVL_MoveIsDamaging(move)) return;
  }
  // If the rewrite is refused, the variable has already been settled elsewhere, and this handler
  // must not replace the message that goes with it.
  if (!BattleEventVar_RewriteValue(VAR_NO_EFFECT_FLAG, 1)) return;
  // The variable holds a byte offset from the start of the flow, not a pointer, so the message is
  // reached by adding it to the flow's address.
  auto *message = (BtlHandlerString *)((u8 *)flow + Var(VAR_WORK_ADDRESS));
  BattleHandler_StrSetup(message, MSG_STANDARD, MSG_NO_EFFECT);
  BattleHandler_AddArg(message, (u32)id);
}

// ---- Destiny Bond and Grudge

void HandlerDestinyBondReady(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *work) {
  if (Var(VAR_ATTACKER_ID) != owner) return;
  PushSetMessage(flow, owner, MSG_DESTINY_BOND, {owner});
  // This flag keeps the item after the move ends; without it the later damage handler would have
  // no item to run on.
  work[MOVE_ITEM_WORK_PERSISTENT] = 1;
}

void HandlerDestinyBondDamage(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *) {
  // A hit the owner survives returns here and leaves the bond in place.
  if (Var(VAR_DEFENDER_ID) != owner || !IsFainted(GetBattleVren(flow, owner))) return;
  const s32 attacker = Var(VAR_ATTACKER_ID);
  const BattleVren *a = Vren(flow, attacker);
  // The attacker goes down too only if it is a foe, still standing, and struck with a move that is
  // not a delayed attack.
  if (a && !IsDelayedAttackMove((u32)Var(VAR_MOVE_ID)) && !IsAllyVrenID(owner, (u32)attacker) && !IsFainted(a)) {
    BattleEventItem_ConvertToIsolated(item);
    if (auto *f = BattleHandler_Push<BtlEffFaint>(flow, EFFCMD_FAINT, owner)) {
      f->target = owner;
      // The owner has already fainted at this point, as tested above, so the effect must be told
      // to run regardless. It is pushed before the attacker's, which puts the owner's faint first.
      f->evenIfFainted = 1;
      BattleHandler_PopWork(flow, &f->header);
    }
    if (auto *f = BattleHandler_Push<BtlEffFaint>(flow, EFFCMD_FAINT, owner)) {
      f->target = (u8)attacker;
      BattleHandler_StrSetup(&f->message, MSG_SET, MSG_TAKEN_ALONG);
      BattleHandler_AddArg(&f->message, owner);
      BattleHandler_PopWork(flow, &f->header);
    }
  }
  // Reached after any blow that fells the owner, whether or not the attacker was taken along, so
  // the bond is spent once.
  BattleEventItem_Remove(item);
}

void HandlerGrudgeReady(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *work) {
  if (Var(VAR_ATTACKER_ID) != owner) return;
  PushSetMessage(flow, owner, MSG_GRUDGE, {owner});
  work[MOVE_ITEM_WORK_PERSISTENT] = 1;
}

// The move as selected pays: a called move is charged to the caller's slot.
void HandlerGrudgeReducePP(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *) {
  // A delayed attack returns early and keeps the item, whereas the bond's handler removes its item
  // in that case.
  if (Var(VAR_DEFENDER_ID) != owner || IsDelayedAttackMove((u32)Var(VAR_MOVE_ID)) ||
      !IsFainted(GetBattleVren(flow, owner)))
    return;
  const s32 attacker = Var(VAR_ATTACKER_ID);
  const u16 move = (u16)Var(VAR_ORG_MOVE_ID);
  if (const BattleVren *a = Vren(flow, attacker)) {
    const u32 slot = BattleVren_FindMoveSlot(a, move);
    // When the attacker has no slot with the move, nothing is deducted, but the grudge is still
    // used up below.
    if (slot != SLOT_NONE) {
      if (auto *r = BattleHandler_Push<BtlEffPP>(flow, EFFCMD_DECREMENT_PP, owner)) {
        // The amount is all the PP the slot has left: a slot with 12 loses 12 and ends at 0.
        r->amount = (u8)GetMovePP(a, slot);
        r->target = (u8)attacker;
        r->slot = (u8)slot;
        r->options = PP_EVEN_IF_FAINTED;
        BattleHandler_StrSetup(&r->message, MSG_SET, MSG_GRUDGE_PP);
        BattleHandler_AddArg(&r->message, (u32)attacker);
        BattleHandler_AddArg(&r->message, move);
        BattleHandler_PopWork(flow, &r->header);
      }
    }
  }
  BattleEventItem_Remove(item);
}

// ---- Helping Hand

void HandlerHelpingHandReady(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *work) {
  // Needs at least two front positions, since the move works on a partner.
  if (BtlServerFlow_GetFrontPosCount(flow) < 2 || Var(VAR_ATTACKER_ID) != owner) return;
  const s32 id = Var(VAR_TARGET_ID_1);
  const BattleVren *target = Vren(flow, id);
  // A partner that has already acted this turn has no move left to strengthen.
  if (!target || IsFainted(target) || GetTurnFlag(target, TURNFLAG_ACTION_DONE)) return;
  PushSetMessage(flow, owner, MSG_HELPING_HAND, {owner, (u32)id});
  // The partner's id is kept in the item's work so that the power handler can recognise its move
  // later. Being isolated is the sign that the help was really given, so the item is converted
  // last, after the checks and the message.
  work[WORK_HELPED] = id;
  BattleEventItem_ConvertToIsolated(item);
}

void HandlerHelpingHandPower(BattleEventItem *item, BtlServerFlow *, u8, s32 *work) {
  // Matches the attacker against the stored partner, not the item's owner. The isolated test keeps
  // work slot 0 from being read before an id has been put there. The ratio is multiplied in, so it
  // combines with other changes to the power.
  if (BattleEventItem_IsIsolated(item) && Var(VAR_ATTACKER_ID) == work[WORK_HELPED])
    BattleEventVar_MulValue(VAR_POWER_RATIO, RATIO_HELPING_HAND);
}

void HandlerHelpingHandTurnCheck(BattleEventItem *item, BtlServerFlow *, u8 owner, s32 *) {
  // Ends the help at the owner's own check, so that it does not carry over.
  if (Var(VAR_VREN_ID) == owner) BattleEventItem_Remove(item);
}

template <size_t N> const BattleEventHandlerRow *List(BattleEventHandlerRow (&rows)[N], u32 *count) {
  *count = (u32)N;
  return rows;
}

} // namespace

void HandlerHelpingHandSkip(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  // Raises the general flag for the user's own move only.
  if (Var(VAR_ATTACKER_ID) == owner) BattleEventVar_RewriteValue(VAR_GENERAL_FLAG, 1);
}
void HandlerHelpingHandCheckInvuln(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  // Clears the avoid flag, so the user's move is not treated as missing.
  if (Var(VAR_ATTACKER_ID) == owner) BattleEventVar_RewriteValue(VAR_AVOID_FLAG, 0);
}
void HandlerBypassSubstitute(BattleEventItem *item, BtlServerFlow *, u8 owner, s32 *) {
  // Also compares the move with the item's sub id, so that a different move by the same user gets
  // no such pass.
  if (Var(VAR_ATTACKER_ID) == owner && Var(VAR_MOVE_ID) == BattleEventItem_GetSubID(item))
    BattleEventVar_RewriteValue(VAR_NO_EFFECT_FLAG, 0);
}
// The bond and the grudge last until their user's next action.
void HandlerDestinyBondStart(BattleEventItem *item, BtlServerFlow *, u8 owner, s32 *) {
  // Shared by the Destiny Bond and Grudge tables; each stops waiting here if its owner was not
  // felled in the meantime.
  if (Var(VAR_VREN_ID) == owner) BattleEventItem_Remove(item);
}

// Event ids are the ROM's (the kit's binding list); the handlers the program's.
#define QZ_MOVE_LIST(Name, N, ...)                                                       \
  QZ_MACHDATA static BattleEventHandlerRow sHandlers##Name[N] = {__VA_ARGS__};           \
  QZ_ASSET(QZ_GAME_CODE, "btl_move_wait_sHandlers" #Name, sHandlers##Name, "u32,ptr") \
  const BattleEventHandlerRow *MoveEventAdd##Name(u32 *count) { return List(sHandlers##Name, count); }

// Each use defines a static row table, its asset binding and a MoveEventAdd function. The number
// must match the rows listed: too small does not compile, and too large leaves empty rows that are
// still counted.
QZ_MOVE_LIST(Snore, 2, {0, HandlerSnoreCheck1}, {0, HandlerSnoreCheck2})
QZ_MOVE_LIST(LastResort, 1, {0, HandlerLastResort})
QZ_MOVE_LIST(FakeOut, 1, {0, HandlerFakeOut})
QZ_MOVE_LIST(SuckerPunch, 1, {0, HandlerSuckerPunch})
QZ_MOVE_LIST(DestinyBond, 3, {0, HandlerDestinyBondReady}, {0, HandlerDestinyBondStart}, {0, HandlerDestinyBondDamage})
QZ_MOVE_LIST(Grudge, 3, {0, HandlerGrudgeReady}, {0, HandlerGrudgeReducePP}, {0, HandlerDestinyBondStart})
QZ_MOVE_LIST(HelpingHand, 5, {0, HandlerHelpingHandSkip}, {0, HandlerHelpingHandCheckInvuln},
             {0, HandlerHelpingHandReady}, {0, HandlerHelpingHandPower}, {0, HandlerHelpingHandTurnCheck})

#undef QZ_MOVE_LIST

} // namespace QZ_NS
