// Entry announcement and field-presence abilities: Pressure, Mold Breaker,
// Unnerve, Forewarn, Anticipation and Frisk announce or reveal on arriving;
// Mold Breaker, Unnerve, Infiltrator, Damp and Klutz silence other factors
// through skip checks while they stand; the escape blockers, Run Away and
// Pressure's extra PP.
#include "m2/btl_ability_presence.h"

#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/btl_ability_event.h"
#include "m2/btl_calc.h"
#include "m2/btl_condition.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"
#include "m2/btl_handler_work.h"
#include "m2/btl_main.h"
#include "m2/btl_move_common.h"
#include "m2/btl_rule_lists.h"
#include "m2/btl_svflow_services.h"
#include "m2/btl_vren.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

// Items whose handlers keep working under Klutz; the ROM's.
QZ_MACHDATA static u16 sKlutzWorkingItems[BTL_KLUTZ_WORKING_ITEMS];
QZ_ASSET(QZ_GAME_CODE, "btl_ability_presence_sKlutzWorkingItems", sKlutzWorkingItems, "u16")

namespace {

// Work slots belong to one event item, so WORK_ATTACHED and WORK_DAMP_FAILED can both be 0: Damp
// keeps no attached mark. Klutz uses slot 0 for the mark and slot 2 for the failed move. VREN_NONE
// is the first id that names no creature.
enum : u32 {
  VREN_NONE = 31,
  MSG_STANDARD = 1,
  MSG_SET = 2,
  MSG_PRESSURE = 487,
  MSG_MOLD_BREAKER = 442,
  MSG_TURBOBLAZE = 505,
  MSG_TERAVOLT = 502,
  MSG_UNNERVE = 176,
  MSG_MOVE_FAILED = 905,
  MSG_FOREWARN = 433,
  MSG_ANTICIPATION = 436,
  MSG_FRISK = 439,
  MSG_RUN_AWAY = 72,
  SOUND_RUN_AWAY = 1386,
  ABILITY_TURBOBLAZE = 163,
  ABILITY_TERAVOLT = 164,
  ABILITY_SHADOW_TAG = 23,
  ABILITY_AFTERMATH = 106,
  MOVE_SELFDESTRUCT = 120,
  MOVE_EXPLOSION = 153,
  MOVE_FLING = 363,
  FAIL_CAUSE_ABILITY = 19,
  QUALITY_PRESSURE = 10,
  QUALITY_OHKO = 9,
  TYPE_STEEL = 8,
  SIDE_EFFECT_SCREENS_LAST = 3,  // reflect, light screen, safeguard, mist
  POS_KIND_OPPONENTS = 1,
  WORK_ATTACHED = 0,
  WORK_DAMP_FAILED = 0,
  WORK_DAMP_MOVE = 1,
  WORK_KLUTZ_FAILED = 2,
};

s32 Var(u32 id) { return BattleEventVar_GetValue(id); }

// Tests the signed id before the cast, since -1 as u32 would be a huge index; anything outside 0
// to 30 gives null.
BattleVren *Vren(BtlServerFlow *flow, s32 id) {
  return id < 0 || id >= (s32)VREN_NONE ? nullptr : GetBattleVren(flow, (u32)id);
}
bool IsVren(s32 id) { return id >= 0 && id < (s32)VREN_NONE; }
bool SameSide(u32 a, u32 b) { return GetSideFromVrenID(a) == GetSideFromVrenID(b); }
s32 Work(BattleEventItem *item, u32 i) { return BattleEventItem_GetWorkValue(item, i); }
void SetWork(BattleEventItem *item, u32 i, s32 v) { BattleEventItem_SetWorkValue(item, i, v); }

// Clear, set up, then add: the arguments follow in the order of the list, which must match the
// order the message text expects.
void SetMessage(BtlHandlerString *m, u32 kind, u32 id, std::initializer_list<u32> args) {
  BattleHandler_StrClear(m);
  BattleHandler_StrSetup(m, kind, id);
  for (u32 a : args) BattleHandler_AddArg(m, a);
}

// For commands that carry nothing beyond type and owner, so the record is popped as soon as it is
// pushed.
void PopupCommand(BtlServerFlow *flow, u32 type, u8 owner) {
  BattleHandler_PopWork(flow, BattleHandler_PushWork(flow, type, owner));
}

void PushMessage(BtlServerFlow *flow, u8 owner, bool popup, u32 kind, u32 id, std::initializer_list<u32> args) {
  auto *r = BattleHandler_Push<BtlEffMessage>(flow, EFFCMD_MESSAGE, owner);
  // Without a record the message is dropped and nothing is popped, which keeps pushes and pops
  // paired.
  if (!r) return;
  if (popup) r->header.bits |= EFFCMD_FLAG_POPUP;
  SetMessage(&r->message, kind, id, args);
  BattleHandler_PopWork(flow, &r->header);
}

// A message between the pop-up's add and remove.
void Announce(BtlServerFlow *flow, u8 owner, u32 kind, u32 id, std::initializer_list<u32> args) {
  PopupCommand(flow, EFFCMD_ABILITY_POPUP_ADD, owner);
  // The popup argument is false because the commands around it already show and remove the window.
  PushMessage(flow, owner, false, kind, id, args);
  PopupCommand(flow, EFFCMD_ABILITY_POPUP_REMOVE, owner);
}

// The living creatures at the owner's opposing positions.
u32 Opponents(BtlServerFlow *flow, u8 owner, u8 *out) {
  // The kind goes in the high byte and the position in the low one, so position 2 gives 1 << 8 |
  // 2, which is 258. The caller's buffer receives the ids.
  return HandlerGetAlivePartyCount(flow, POS_KIND_OPPONENTS << 8 | BtlServerFlow_GetVrenBattlePos(flow, owner), out);
}

// ---- Pressure

void HandlerPressureMemberIn(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Var(VAR_VREN_ID) == owner) Announce(flow, owner, MSG_SET, MSG_PRESSURE, {owner});
}
void HandlerPressurePP(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  const s32 attacker = Var(VAR_ATTACKER_ID);
  // Moves from the owner's side cost nothing extra. The id is checked first because SameSide takes
  // it as unsigned.
  if (!IsVren(attacker) || SameSide((u32)attacker, owner)) return;
  const u32 move = (u32)Var(VAR_MOVE_ID);
  bool target = false;
  const s32 n = Var(VAR_TARGET_COUNT);
  // The target ids sit in consecutive variables from VAR_TARGET_ID_1; the cap of 6 bounds how many
  // are read, whatever the count says.
  for (s32 i = 0; i < n && i < 6; i++)
    if (Var(VAR_TARGET_ID_1 + (u32)i) == owner) target = true;
  // Being a target is not required: a move of the listed quality or one that IsPressureFieldMove
  // accepts also counts. The amount is taken as a byte, so 1 becomes 2.
  if (target || QVL_MoveGetQuality(move) == QUALITY_PRESSURE || IsPressureFieldMove(move))
    BattleEventVar_RewriteValue(VAR_AMOUNT, (Var(VAR_AMOUNT) & 0xFF) + 1);
}

// ---- Mold Breaker

void HandlerMoldBreakerMemberIn(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Var(VAR_VREN_ID) != owner) return;
  const u16 ability = BattleEventItem_GetSubID(item);
  // One handler serves three abilities; the item's sub id tells them apart, and any id but the two
  // named falls to the Mold Breaker text.
  const u32 message = ability == ABILITY_TURBOBLAZE ? MSG_TURBOBLAZE
                      : ability == ABILITY_TERAVOLT ? MSG_TERAVOLT
                                                    : MSG_MOLD_BREAKER;
  Announce(flow, owner, MSG_SET, message, {owner});
}
void HandlerMoldBreakerStart(BattleEventItem *item, BtlServerFlow *, u8 owner, s32 *) {
  // The mark stops a second start event from attaching again before HandlerMoldBreakerEnd has run.
  if (Var(VAR_ATTACKER_ID) != owner || Work(item, WORK_ATTACHED)) return;
  BattleEventItem_AttachSkipCheckHandler(item, HandlerMoldBreakerSkipCheck);
  SetWork(item, WORK_ATTACHED, 1);
}
// Bound to two events. Whichever comes first for the owner detaches and clears the mark, and the
// other then finds nothing to do.
void HandlerMoldBreakerEnd(BattleEventItem *item, BtlServerFlow *, u8 owner, s32 *) {
  if (Var(VAR_VREN_ID) != owner || Work(item, WORK_ATTACHED) != 1) return;
  BattleEventItem_DetachSkipCheckHandler(item);
  SetWork(item, WORK_ATTACHED, 0);
}

// ---- Unnerve

void UnnerveAnnounce(BattleEventItem *item, BtlServerFlow *flow, u8 owner) {
  // The mark guards the announcement as well as the attach, so a rotation after the arrival does
  // not repeat the message.
  if (Work(item, WORK_ATTACHED)) return;
  Announce(flow, owner, MSG_STANDARD, MSG_UNNERVE, {GetOpposingSide(GetSideFromVrenID(owner))});
  BattleEventItem_AttachSkipCheckHandler(item, HandlerUnnerveSkipCheck);
  SetWork(item, WORK_ATTACHED, 1);
}
void HandlerUnnerveMemberIn(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Var(VAR_VREN_ID) == owner) UnnerveAnnounce(item, flow, owner);
}
void HandlerUnnerveRotationIn(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *) {
  UnnerveAnnounce(item, flow, owner);
}

// ---- Infiltrator

void HandlerInfiltratorStart(BattleEventItem *item, BtlServerFlow *, u8 owner, s32 *) {
  // Keeps no attached mark, unlike Mold Breaker: each start by the owner attaches, and the end
  // handler detaches without asking whether anything is attached.
  if (Var(VAR_ATTACKER_ID) == owner) BattleEventItem_AttachSkipCheckHandler(item, HandlerInfiltratorSkipCheck);
}
void HandlerInfiltratorEnd(BattleEventItem *item, BtlServerFlow *, u8 owner, s32 *) {
  if (Var(VAR_VREN_ID) == owner) BattleEventItem_DetachSkipCheckHandler(item);
}

// ---- Damp: any creature's exploding move fails, and Aftermath is silent
// while any move runs.

void HandlerDampCheck(BattleEventItem *item, BtlServerFlow *, u8, s32 *) {
  // Cleared before the move is looked at, so a failure from an earlier move cannot produce a
  // message for this one.
  SetWork(item, WORK_DAMP_FAILED, 0);
  const s32 move = Var(VAR_MOVE_ID);
  if ((move != (s32)MOVE_EXPLOSION && move != (s32)MOVE_SELFDESTRUCT) || Var(VAR_FAIL_CAUSE) != 0) return;
  // Stores whether the rewrite was accepted, so the message is sent just when Damp is what stopped
  // the move.
  SetWork(item, WORK_DAMP_FAILED, BattleEventVar_RewriteValue(VAR_FAIL_CAUSE, FAIL_CAUSE_ABILITY));
  // Remembered for HandlerDampEffective, which takes the move id from here and the user from its
  // own event.
  SetWork(item, WORK_DAMP_MOVE, move);
}
// No owner test: the creature named in the message is the one whose move failed, while the pop-up
// belongs to the Damp owner.
void HandlerDampEffective(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Work(item, WORK_DAMP_FAILED)) return;
  PushMessage(flow, owner, true, MSG_SET, MSG_MOVE_FAILED, {(u32)Var(VAR_VREN_ID), (u32)Work(item, WORK_DAMP_MOVE)});
  SetWork(item, WORK_DAMP_FAILED, 0);
}
void HandlerDampStart(BattleEventItem *item, BtlServerFlow *, u8, s32 *) {
  BattleEventItem_AttachSkipCheckHandler(item, HandlerDampSkipCheck);
}
void HandlerDampMoveEnd(BattleEventItem *item, BtlServerFlow *, u8, s32 *) { BattleEventItem_DetachSkipCheckHandler(item); }
void HandlerDampEnd(BattleEventItem *item, BtlServerFlow *, u8 owner, s32 *) {
  if (Var(VAR_VREN_ID) == owner) BattleEventItem_DetachSkipCheckHandler(item);
}

// ---- Klutz

void KlutzAttach(BattleEventItem *item) {
  // Three table rows can lead here; the mark lets the first attach and turns the others away.
  if (Work(item, WORK_ATTACHED)) return;
  BattleEventItem_AttachSkipCheckHandler(item, HandlerKlutzSkipCheck);
  SetWork(item, WORK_ATTACHED, 1);
}
void HandlerKlutzMemberInPrev(BattleEventItem *item, BtlServerFlow *, u8, s32 *) { KlutzAttach(item); }
void HandlerKlutzGetAbility(BattleEventItem *item, BtlServerFlow *, u8 owner, s32 *) {
  if (Var(VAR_VREN_ID) == owner) KlutzAttach(item);
}
// The ability change removes the factor right after.
void HandlerKlutzPreChange(BattleEventItem *item, BtlServerFlow *, u8 owner, s32 *) {
  if (Var(VAR_VREN_ID) == owner) BattleEventItem_DetachSkipCheckHandler(item);
}
void HandlerKlutzGastroAcid(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Var(VAR_VREN_ID) != owner) return;
  BattleVren *v = Vren(flow, owner);
  if (!v || GetBattleVrenHeldItem(v) == 0) return;
  // Asks for the held item to be looked at again. Once the ability is suppressed
  // HandlerKlutzSkipCheck returns FALSE, so the item's handlers can answer.
  auto *r = BattleHandler_Push<BtlEffCheckHeldItem>(flow, EFFCMD_CHECK_HELD_ITEM, owner);
  if (!r) return;
  r->target = owner;
  r->cause = 0;
  BattleHandler_PopWork(flow, &r->header);
}
void HandlerKlutzCheck(BattleEventItem *item, BtlServerFlow *, u8 owner, s32 *) {
  if (Var(VAR_VREN_ID) != owner) return;
  // The slot is cleared for any move of the owner and set for Fling alone, so HandlerKlutzFail
  // speaks just after a blocked Fling.
  SetWork(item, WORK_KLUTZ_FAILED, 0);
  if (Var(VAR_MOVE_ID) == (s32)MOVE_FLING)
    SetWork(item, WORK_KLUTZ_FAILED, BattleEventVar_RewriteValue(VAR_FAIL_CAUSE, FAIL_CAUSE_ABILITY));
}
void HandlerKlutzFail(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Var(VAR_VREN_ID) != owner || !Work(item, WORK_KLUTZ_FAILED)) return;
  PushMessage(flow, owner, true, MSG_SET, MSG_MOVE_FAILED, {owner, (u32)Var(VAR_MOVE_ID)});
  SetWork(item, WORK_KLUTZ_FAILED, 0);
}

// ---- Forewarn, Anticipation, Frisk

struct ForewarnPick {
  u8 creature;
  u16 move;
};
// Lives in the flow's handler work memory, not on the stack, and is sized for four moves of each
// position. Entries at count and beyond are not valid.
struct ForewarnList {
  u32 count;
  ForewarnPick picks[BTL_POSITIONS * 4];
};

// Gives a move a threat score. Moves of category 0 get 1; a base power other than 1 is the score
// itself, so 90 gives 90; power 1 is replaced by a fixed score, 150 for one-hit moves, 120 for
// three listed ids and 80 for the rest.
u32 ForewarnScore(u32 move) {
  if (QVL_MoveGetCategory(move) == 0) return 1;
  const u32 power = QVL_MoveGetBasePower(move);
  if (power != 1) return power;
  if (QVL_MoveGetQuality(move) == QUALITY_OHKO) return 150;
  if (move == 68 || move == 243 || move == 368) return 120;
  return 80;
}

void HandlerForewarnIn(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Var(VAR_VREN_ID) != owner) return;
  auto *list = BtlServerFlow_GetHandlerWorkAs<ForewarnList>(flow);
  if (!list) return;
  list->count = 0;
  u32 best = 0;
  u8 ids[BTL_POSITIONS];
  const u32 n = BtlServerFlow_GetOpposingVrenIDs(flow, owner, ids);
  for (u32 i = 0; i < n && i < BTL_POSITIONS; i++) {
    BattleVren *v = GetBattleVren(flow, ids[i]);
    if (!v) continue;
    for (u32 slot = 0; slot < GetBattleVrenMoveCount(v) && slot < 4; slot++) {
      const u16 move = MoveGetID(v, slot);
      const u32 score = ForewarnScore(move);
      // A higher score empties the list and equal scores join it. With scores 80, 120, 60, 120 the
      // list ends with the two at 120.
      if (score > best) {
        best = score;
        list->count = 0;
      }
      if (score == best && list->count < BTL_POSITIONS * 4) list->picks[list->count++] = {ids[i], move};
    }
  }
  // An empty list picks nothing.
  if (list->count == 0) return;
  // A lone entry is taken without drawing a random number, so BattleRandom is called just when
  // there is a tie to settle.
  const ForewarnPick pick = list->picks[list->count == 1 ? 0 : BattleRandom(list->count)];
  Announce(flow, owner, MSG_SET, MSG_FOREWARN, {pick.creature, pick.move});
}

void HandlerAnticipationIn(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Var(VAR_VREN_ID) != owner) return;
  u8 ids[BTL_POSITIONS];
  const u32 n = BtlServerFlow_GetOpposingVrenIDs(flow, owner, ids);
  // Stops at the first opponent that poses a threat, so several of them still give one message,
  // which names the owner and not the opponent.
  for (u32 i = 0; i < n && i < BTL_POSITIONS; i++)
    if (CheckAnticipationVren(flow, owner, ids[i])) {
      Announce(flow, owner, MSG_SET, MSG_ANTICIPATION, {owner});
      return;
    }
}

void HandlerFriskIn(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Var(VAR_VREN_ID) != owner) return;
  u8 ids[BTL_POSITIONS];
  u16 items[BTL_POSITIONS];
  u32 count = 0;
  const u32 n = BtlServerFlow_GetOpposingVrenIDs(flow, owner, ids);
  // Creatures holding nothing leave no gap: held items 0, 17 and 40 give a list of 17 and 40, and
  // the random index covers count entries.
  for (u32 i = 0; i < n && i < BTL_POSITIONS; i++)
    if (BattleVren *v = GetBattleVren(flow, ids[i]))
      if (const u16 item = GetBattleVrenHeldItem(v)) items[count++] = item;
  if (count == 0) return;
  Announce(flow, owner, MSG_SET, MSG_FRISK, {owner, items[count == 1 ? 0 : BattleRandom(count)]});
}

// ---- escape

// The living creatures at the owner's opposing positions, when the one
// trying to leave is not on the owner's side.
u32 Leaving(BtlServerFlow *flow, u8 owner, u8 *out) {
  const s32 id = Var(VAR_VREN_ID);
  if (!IsVren(id) || SameSide((u32)id, owner)) return 0;
  return Opponents(flow, owner, out);
}
void HandlerShadowTagCheck(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  u8 ids[BTL_POSITIONS];
  const u32 n = Leaving(flow, owner, ids);
  // Needed because the flag is set after the loop: with no opponents the loop would find no Shadow
  // Tag and escape would be blocked.
  if (n == 0) return;
  for (u32 i = 0; i < n; i++)
    if (GetBattleVrenStat(GetBattleVren(flow, ids[i]), BVAL_ABILITY) == (s32)ABILITY_SHADOW_TAG) return;
  BattleEventVar_RewriteValue(VAR_FAIL_FLAG, 1);
}
void HandlerArenaTrapCheck(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  u8 ids[BTL_POSITIONS];
  const u32 n = Leaving(flow, owner, ids);
  for (u32 i = 0; i < n; i++)
    if (!BtlServerFlow_IsFloating(flow, ids[i])) {
      BattleEventVar_RewriteValue(VAR_FAIL_FLAG, 1);
      return;
    }
}
void HandlerMagnetPullCheck(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  u8 ids[BTL_POSITIONS];
  const u32 n = Leaving(flow, owner, ids);
  for (u32 i = 0; i < n; i++)
    if (DoesVrenHaveType(GetBattleVren(flow, ids[i]), TYPE_STEEL)) {
      BattleEventVar_RewriteValue(VAR_FAIL_FLAG, 1);
      return;
    }
}
void HandlerRunAwaySure(BattleEventItem *item, BtlServerFlow *, u8 owner, s32 *) { CommonRunCalcSkip(item, owner); }
void HandlerRunAwayMessage(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!CommonCheckRunMessage(item, flow, owner)) return;
  // Built by hand instead of through PushMessage, as the sound effect has to be added before the
  // record is popped.
  auto *r = BattleHandler_Push<BtlEffMessage>(flow, EFFCMD_MESSAGE, owner);
  if (!r) return;
  r->header.bits |= EFFCMD_FLAG_POPUP;
  SetMessage(&r->message, MSG_STANDARD, MSG_RUN_AWAY, {});
  BattleHandler_AddSoundEffect(&r->message, SOUND_RUN_AWAY);
  BattleHandler_PopWork(flow, &r->header);
}

// N is deduced from the table itself, so the count handed back cannot drift from the declared
// size.
template <size_t N> const BattleEventHandlerRow *List(BattleEventHandlerRow (&rows)[N], u32 *word) {
  *word = (u32)N;
  return rows;
}

} // namespace

// Looks at up to four moves of the other creature and returns at the first that is a threat. A
// null on either side counts as no threat.
BOOL CheckAnticipationVren(BtlServerFlow *flow, u8 owner, u8 other) {
  BattleVren *self = GetBattleVren(flow, owner);
  BattleVren *v = GetBattleVren(flow, other);
  if (!self || !v) return FALSE;
  for (u32 slot = 0; slot < GetBattleVrenMoveCount(v) && slot < 4; slot++) {
    const u16 move = MoveGetID(v, slot);
    if (QVL_MoveGetQuality(move) == QUALITY_OHKO) return TRUE;
    // The type is the move's own from the move data, compared with the owner's type; power plays
    // no part.
    if (QVL_MoveIsDamaging(move) &&
        BtlCalc_GetTypePairEffectiveness(QVL_MoveGetType(move), GetVoskType(self)) > BTL_TYPEEFF_NORMAL)
      return TRUE;
  }
  return FALSE;
}

// Listed abilities of every creature, allies included, while the owner's move runs.
BOOL HandlerMoldBreakerSkipCheck(BattleEventItem *, BtlServerFlow *, u32 factor, u32, u16 subId, u8) {
  return factor == EVENT_FACTOR_ABILITY && IsMoldBreakerIgnoredAbility(subId);
}

// The last arguments describe the factor being tested while self is Unnerve's own item; TRUE
// silences that factor. The id is tested before SameSide, and berries on the owner's side keep
// working.
BOOL HandlerUnnerveSkipCheck(BattleEventItem *self, BtlServerFlow *, u32 factor, u32, u16 subId, u8 ownerId) {
  return factor == EVENT_FACTOR_ITEM && ownerId < VREN_NONE && !SameSide(ownerId, self->ownerId) && QVL_ItemIsBerry(subId);
}

BOOL HandlerInfiltratorSkipCheck(BattleEventItem *self, BtlServerFlow *, u32 factor, u32, u16 subId, u8 ownerId) {
  // For a side factor ownerId is a side number and not a creature id, so it is compared with the
  // owner's side directly. Sub ids 0 to 3 on the other side are skipped, 4 is not.
  return factor == EVENT_FACTOR_SIDE && ownerId != GetSideFromVrenID(self->ownerId) && subId <= SIDE_EFFECT_SCREENS_LAST;
}

BOOL HandlerDampSkipCheck(BattleEventItem *, BtlServerFlow *, u32 factor, u32, u16 subId, u8) {
  return factor == EVENT_FACTOR_ABILITY && subId == ABILITY_AFTERMATH;
}

BOOL HandlerKlutzSkipCheck(BattleEventItem *self, BtlServerFlow *flow, u32 factor, u32, u16 subId, u8 ownerId) {
  if (factor != EVENT_FACTOR_ITEM || ownerId != self->ownerId) return FALSE;
  BattleVren *owner = GetBattleVren(flow, self->ownerId);
  // A suppressed Klutz no longer silences the item, even while this check is still attached.
  if (owner && CheckCondition(owner, COND_ABILITY_SUPPRESSED)) return FALSE;
  for (u16 item : sKlutzWorkingItems)
    if (item != 0 && item == subId) return FALSE;
  return TRUE;
}

// Event ids are the ROM's (the kit's binding list); the handlers the program's.
QZ_MACHDATA static BattleEventHandlerRow sHandlersPressure[3] = {
    {0, HandlerPressureMemberIn}, {0, HandlerPressureMemberIn}, {0, HandlerPressurePP}};
// The arrival handler takes two rows, one per event. The sizes are written out, so a size larger
// than the rows given would leave empty rows that List still counts.
QZ_ASSET(QZ_GAME_CODE, "btl_ability_presence_sHandlersPressure", sHandlersPressure, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersMoldBreaker[5] = {
    {0, HandlerMoldBreakerMemberIn}, {0, HandlerMoldBreakerMemberIn}, {0, HandlerMoldBreakerStart},
    {0, HandlerMoldBreakerEnd},      {0, HandlerMoldBreakerEnd}};
QZ_ASSET(QZ_GAME_CODE, "btl_ability_presence_sHandlersMoldBreaker", sHandlersMoldBreaker, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersUnnerve[3] = {
    {0, HandlerUnnerveMemberIn}, {0, HandlerUnnerveRotationIn}, {0, HandlerUnnerveRotationIn}};
QZ_ASSET(QZ_GAME_CODE, "btl_ability_presence_sHandlersUnnerve", sHandlersUnnerve, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersInfiltrator[2] = {{0, HandlerInfiltratorStart},
                                                                    {0, HandlerInfiltratorEnd}};
QZ_ASSET(QZ_GAME_CODE, "btl_ability_presence_sHandlersInfiltrator", sHandlersInfiltrator, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersDamp[5] = {
    {0, HandlerDampCheck}, {0, HandlerDampEffective}, {0, HandlerDampStart}, {0, HandlerDampMoveEnd}, {0, HandlerDampEnd}};
QZ_ASSET(QZ_GAME_CODE, "btl_ability_presence_sHandlersDamp", sHandlersDamp, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersKlutz[7] = {
    {0, HandlerKlutzMemberInPrev}, {0, HandlerKlutzMemberInPrev}, {0, HandlerKlutzGetAbility},
    {0, HandlerKlutzPreChange},    {0, HandlerKlutzGastroAcid},   {0, HandlerKlutzCheck},
    {0, HandlerKlutzFail}};
// Rows one to three attach, the fourth detaches, the fifth has the held item checked again, and
// the last two work as a pair through WORK_KLUTZ_FAILED.
QZ_ASSET(QZ_GAME_CODE, "btl_ability_presence_sHandlersKlutz", sHandlersKlutz, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersForewarn[2] = {{0, HandlerForewarnIn}, {0, HandlerForewarnIn}};
QZ_ASSET(QZ_GAME_CODE, "btl_ability_presence_sHandlersForewarn", sHandlersForewarn, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersAnticipation[2] = {{0, HandlerAnticipationIn},
                                                                     {0, HandlerAnticipationIn}};
QZ_ASSET(QZ_GAME_CODE, "btl_ability_presence_sHandlersAnticipation", sHandlersAnticipation, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersFrisk[2] = {{0, HandlerFriskIn}, {0, HandlerFriskIn}};
QZ_ASSET(QZ_GAME_CODE, "btl_ability_presence_sHandlersFrisk", sHandlersFrisk, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersShadowTag[1] = {{0, HandlerShadowTagCheck}};
QZ_ASSET(QZ_GAME_CODE, "btl_ability_presence_sHandlersShadowTag", sHandlersShadowTag, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersArenaTrap[1] = {{0, HandlerArenaTrapCheck}};
QZ_ASSET(QZ_GAME_CODE, "btl_ability_presence_sHandlersArenaTrap", sHandlersArenaTrap, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersMagnetPull[1] = {{0, HandlerMagnetPullCheck}};
QZ_ASSET(QZ_GAME_CODE, "btl_ability_presence_sHandlersMagnetPull", sHandlersMagnetPull, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersRunAway[2] = {{0, HandlerRunAwaySure}, {0, HandlerRunAwayMessage}};
QZ_ASSET(QZ_GAME_CODE, "btl_ability_presence_sHandlersRunAway", sHandlersRunAway, "u32,ptr")

const BattleEventHandlerRow *HandlerPressure(u32 *word) { return List(sHandlersPressure, word); }
// These accessors stand outside the unnamed namespace and are how the static tables are reached;
// the caller gets the table and, in *word, its row count.
const BattleEventHandlerRow *HandlerMoldBreaker(u32 *word) { return List(sHandlersMoldBreaker, word); }
const BattleEventHandlerRow *HandlerUnnerve(u32 *word) { return List(sHandlersUnnerve, word); }
const BattleEventHandlerRow *HandlerInfiltrator(u32 *word) { return List(sHandlersInfiltrator, word); }
const BattleEventHandlerRow *HandlerDamp(u32 *word) { return List(sHandlersDamp, word); }
const BattleEventHandlerRow *HandlerKlutz(u32 *word) { return List(sHandlersKlutz, word); }
const BattleEventHandlerRow *HandlerForewarn(u32 *word) { return List(sHandlersForewarn, word); }
const BattleEventHandlerRow *HandlerAnticipation(u32 *word) { return List(sHandlersAnticipation, word); }
const BattleEventHandlerRow *HandlerFrisk(u32 *word) { return List(sHandlersFrisk, word); }
const BattleEventHandlerRow *HandlerShadowTag(u32 *word) { return List(sHandlersShadowTag, word); }
const BattleEventHandlerRow *HandlerArenaTrap(u32 *word) { return List(sHandlersArenaTrap, word); }
const BattleEventHandlerRow *HandlerMagnetPull(u32 *word) { return List(sHandlersMagnetPull, word); }
const BattleEventHandlerRow *HandlerRunAway(u32 *word) { return List(sHandlersRunAway, word); }

} // namespace QZ_NS
