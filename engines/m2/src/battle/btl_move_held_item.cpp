// Held-item moves: stealing, swapping, knocking off, eating and burning a
// target's item, throwing the user's own, giving it back or away, and the
// moves whose type comes from the held item. Thief remembers whether its
// user held an item when the move began, so an item used up during the move
// doesn't let it steal; Fling spends what it throws even when it misses.
#include "m2/btl_move_held_item.h"

#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/btl_calc.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"
#include "m2/btl_handler_work.h"
#include "m2/btl_move_common.h"
#include "m2/btl_svflow.h"
#include "m2/btl_svflow_services.h"
#include "m2/btl_vren.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

namespace {

// Lets moves act on held items: some handlers check whether an item may change hands and push
// records that take, swap, give, consume or use it, while others write the move's type, power or
// fail cause from the item's parameters. Target ids come from event variables and go through
// Creature, which turns an id out of range into null. Thief and Fling carry a flag in their work
// word from one event to a later one; the other moves decide from the event at hand. Item numbers
// are read before the records that take them away, because texts and later records still need
// them.
enum : u32 {
  MSG_SET = 2,
  MSG_THIEF = 1057, MSG_TRICK = 682, MSG_TRICK_GOT = 685, MSG_KNOCK_OFF = 1050, MSG_PLUCK = 776,
  MSG_INCINERATE = 1108, MSG_FLING = 779, MSG_RECYCLE = 733, MSG_BESTOW = 1111,
  FAIL_PLAIN = 26,
  ITEM_FLING_EFFECT = 9, ITEM_FLING_POWER = 10, ITEM_GIFT_POWER = 11, ITEM_GIFT_TYPE = 12,
  WORK_FLAG = 0,  // Thief: held an item at the start; Fling: the item was spent
  PLATE_FIRST = 298, PLATE_LAST = 313, DRIVE_FIRST = 116, DRIVE_LAST = 119,
  TYPE_NORMAL = 0,
};

// The type each plate (298-313) gives Judgement, and each drive (116-119)
// Techno Blast.
const u8 kPlateTypes[PLATE_LAST - PLATE_FIRST + 1] = {9, 10, 12, 11, 14, 1, 3, 4, 2, 13, 6, 5, 7, 15, 16, 8};
// Indexed by item number less DRIVE_FIRST, so drive 118 reads entry 2, type 9. The size follows
// from the range: a surplus entry won't compile, but a forgotten one silently becomes 0, the
// normal type.
const u8 kDriveTypes[DRIVE_LAST - DRIVE_FIRST + 1] = {10, 12, 9, 14};

s32 Var(u32 id) { return BattleEventVar_GetValue(id); }
bool IsUser(u8 id) { return Var(VAR_ATTACKER_ID) == id; }
bool IsActor(u8 id) { return Var(VAR_VREN_ID) == id; }
template <class Record> void Pop(BtlServerFlow *flow, Record *r) { BattleHandler_PopWork(flow, &r->header); }

// The id is signed so that a negative value from an event variable is caught along with one past
// the last creature; both give null.
BattleVren *Creature(BtlServerFlow *flow, s32 id) {
  return id >= 0 && id < (s32)BTL_VRENS ? GetBattleVren(flow, (u32)id) : nullptr;
}
u16 HeldItem(BtlServerFlow *flow, u32 id) {
  // Callers cast a signed target to u32 and this casts it back, so -1 is still seen as negative.
  // No creature and an empty hand both read as 0, which is why callers that go on to use the
  // target test Creature too.
  const BattleVren *v = Creature(flow, (s32)id);
  return v ? GetBattleVrenHeldItem(v) : (u16)0;
}

void Text(BtlHandlerString *m, u32 id, std::initializer_list<u32> args) {
  BattleHandler_StrSetup(m, MSG_SET, id);
  for (u32 a : args) BattleHandler_AddArg(m, a);
}

// The target is whoever's hand changes, which may be the user itself. Item 0 empties that hand,
// and message 0 leaves the record's text unset, as Bestow needs for the first of its two records.
void PushSetItem(BtlServerFlow *flow, u8 user, u8 target, u16 item, u32 message, std::initializer_list<u32> args,
                 bool clearConsumed = false) {
  if (auto *r = BattleHandler_Push<BtlEffSetItem>(flow, EFFCMD_SET_ITEM, user)) {
    r->target = target;
    r->item = item;
    r->clearTargetConsumed = clearConsumed ? 1 : 0;
    if (message) Text(&r->message, message, args);
    Pop(flow, r);
  }
}

void PushForceUse(BtlServerFlow *flow, u8 user, u8 target, u16 item, u32 extraFlags = 0) {
  if (auto *r = BattleHandler_Push<BtlEffForceUseItem>(flow, EFFCMD_FORCE_USE_ITEM, user)) {
    // The extra flags are added with OR so that bits already in the header are kept.
    r->header.bits |= extraFlags;
    r->target = target;
    r->item = item;
    Pop(flow, r);
  }
}

void PushConsumeSilently(BtlServerFlow *flow, u8 user) {
  if (auto *r = BattleHandler_Push<BtlEffConsumeItem>(flow, EFFCMD_CONSUME_ITEM, user)) {
    r->silent = 1;
    Pop(flow, r);
  }
}

// ---- taking, swapping and destroying

void HandlerThiefStart(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *work) {
  // Stores 1 or 0 for the user's hand at this moment; HandlerThief reads it at a later event.
  if (IsUser(id)) work[WORK_FLAG] = HeldItem(flow, id) != 0;
}

void HandlerThief(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *work) {
  // Both readings must show an empty hand: the flag speaks for the start of the move, the fresh
  // look for an item gained since.
  if (!IsUser(id) || HeldItem(flow, id) != 0 || work[WORK_FLAG]) return;
  const s32 target = Var(VAR_TARGET_ID_1);
  const u16 item = HeldItem(flow, (u32)target);
  if (target == (s32)BTL_VREN_NONE || !Creature(flow, target) || item == 0) return;
  if (IsItemSwapBlocked(flow, id, (u8)target)) return;
  // The user's hand is known to be empty here, so the swap works as a one-way transfer of the
  // target's item.
  if (auto *r = BattleHandler_Push<BtlEffSwapItem>(flow, EFFCMD_SWAP_ITEM, id)) {
    r->partner = (u8)target;
    Text(&r->messages[0], MSG_THIEF, {id, (u32)target, item});
    Pop(flow, r);
  }
  if (auto *r = BattleHandler_Push<BtlEffSetMoveEffectIndex>(flow, EFFCMD_SET_MOVE_EFFECT_INDEX, id)) {
    // Ties the change of effect index to the swap before it having succeeded, so a swap that is
    // refused doesn't alter how the move looks.
    r->header.bits |= EFFCMD_FLAG_AFTER_SUCCESS;
    r->index = 1;
    Pop(flow, r);
  }
}

void HandlerTrick(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  if (!IsUser(id) || IsWildOpponent(flow, id)) return;
  const s32 target = Var(VAR_TARGET_ID_1);
  const BattleVren *u = Creature(flow, id), *t = Creature(flow, target);
  if (!u || !t) return;
  const u16 mine = GetBattleVrenHeldItem(u), theirs = GetBattleVrenHeldItem(t);
  // One empty hand is allowed and makes the swap a gift or a taking; only two empty hands leave
  // nothing to do.
  if (mine == 0 && theirs == 0) return;
  if (QVL_ItemIsMail(mine) || QVL_ItemIsMail(theirs)) return;
  const u16 us = GetBattleVrenSpecies(u), ts = GetBattleVrenSpecies(t);
  // Each species is checked against both items, the one it would receive and the one it would give
  // up, so a match in any of the four pairs stops the swap.
  if (RikrukouthVraediaSkazhiaItemCheck(us, theirs) || RikrukouthVraediaSkazhiaItemCheck(ts, mine) ||
      RikrukouthVraediaSkazhiaItemCheck(us, mine) || RikrukouthVraediaSkazhiaItemCheck(ts, theirs))
    return;
  if (auto *r = BattleHandler_Push<BtlEffSwapItem>(flow, EFFCMD_SWAP_ITEM, id)) {
    r->partner = (u8)target;
    Text(&r->messages[0], MSG_TRICK, {id});
    // A creature that receives nothing gets no line. If the user's hand was empty, mine is 0, slot
    // 1 is left alone and only slot 2 reports what the user got.
    if (mine) Text(&r->messages[1], MSG_TRICK_GOT, {(u32)target, mine});
    if (theirs) Text(&r->messages[2], MSG_TRICK_GOT, {id, theirs});
    Pop(flow, r);
  }
}

void HandlerKnockOff(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  if (!IsUser(id)) return;
  const s32 target = Var(VAR_TARGET_ID_1);
  const u16 item = HeldItem(flow, (u32)target);
  if (!Creature(flow, target) || item == 0 || IsItemSwapBlocked(flow, id, (u8)target)) return;
  // Item 0 takes the item away without giving it to anyone; the number read earlier is still
  // needed for the text.
  PushSetItem(flow, id, (u8)target, 0, MSG_KNOCK_OFF, {id, (u32)target, item});
}

void HandlerPluck(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  if (!IsUser(id)) return;
  const s32 target = Var(VAR_TARGET_ID_1);
  const u16 berry = HeldItem(flow, (u32)target);
  if (!Creature(flow, target) || berry == 0 || !QVL_ItemIsBerry(berry)) return;
  PushSetItem(flow, id, (u8)target, 0, MSG_PLUCK, {id, berry});
  // The berry never passes through the user's hand: its number goes straight into a forced use
  // with the user as target. The flag makes that use depend on the removal before it, so a berry
  // that stays with its holder isn't eaten as well.
  PushForceUse(flow, id, id, berry, EFFCMD_FLAG_AFTER_SUCCESS);
}

void HandlerIncinerate(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  // A hit taken by a substitute leaves the berry alone. The target is read from VAR_DEFENDER_ID
  // here, where Knock Off and Pluck read VAR_TARGET_ID_1.
  if (!IsUser(id) || Var(VAR_SUBSTITUTE_HIT_FLAG)) return;
  const s32 target = Var(VAR_DEFENDER_ID);
  const u16 berry = HeldItem(flow, (u32)target);
  if (!Creature(flow, target) || berry == 0 || !QVL_ItemIsBerry(berry)) return;
  PushSetItem(flow, id, (u8)target, 0, MSG_INCINERATE, {(u32)target, berry});
}

// ---- Fling

void HandlerFlingCheckFail(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  if (!IsActor(id)) return;
  const u16 item = HeldItem(flow, id);
  // A fling power of 0 marks an item that can't be thrown. The empty hand is tested first, so the
  // item's parameters are never looked up for item 0.
  if (item == 0 || ItemGetParam(item, ITEM_FLING_POWER) == 0 || !BtlServerFlow_CanUseHeldItem(flow, id) ||
      IsItemUnremovable(flow, id))
    BattleEventVar_RewriteValue(VAR_FAIL_CAUSE, FAIL_PLAIN);
}

void HandlerFlingPower(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  // There is no test for an empty hand here; HandlerFlingCheckFail is the one that gives a user
  // without an item a fail cause.
  if (IsUser(id)) BattleEventVar_RewriteValue(VAR_MOVE_POWER, ItemGetParam(HeldItem(flow, id), ITEM_FLING_POWER));
}

void HandlerFlingStart(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  if (!IsUser(id)) return;
  const u16 item = HeldItem(flow, id);
  if (item == 0) return;
  if (auto *r = BattleHandler_Push<BtlEffMessage>(flow, EFFCMD_MESSAGE, id)) {
    Text(&r->message, MSG_FLING, {id, item});
    Pop(flow, r);
  }
}

// The item is spent at the hit; its effect reaches only a target struck
// itself and not shielded from added effects.
void HandlerFlingDamageAfter(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *work) {
  if (!IsUser(id)) return;
  const u16 item = HeldItem(flow, id);
  if (item == 0) return;
  // Consumed before the tests below, so a blocked effect still costs the item. The local copy of
  // its number serves the forced use that follows.
  PushConsumeSilently(flow, id);
  work[WORK_FLAG] = 1;
  if (Var(VAR_SUBSTITUTE_HIT_FLAG) || Var(VAR_EFFECT_BLOCKED) || ItemGetParam(item, ITEM_FLING_EFFECT) == 0) return;
  const s32 target = Var(VAR_DEFENDER_ID);
  if (Creature(flow, target)) PushForceUse(flow, id, (u8)target, item);
}

void HandlerFlingEnd(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *work) {
  // Catches a Fling that never reached its hit. After a hit the flag is 1 and nothing happens
  // here; after a miss it is still 0 and the item is consumed now.
  if (IsActor(id) && !work[WORK_FLAG] && HeldItem(flow, id) != 0) PushConsumeSilently(flow, id);
}

// ---- giving back and giving away

void HandlerRecycle(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  if (!IsUser(id) || HeldItem(flow, id) != 0) return;
  const u16 item = GetConsumedItem(GetBattleVren(flow, id));
  // User and target are the same creature. The last argument asks for its consumed item to be
  // cleared with the return, so that one loss isn't made good twice. A consumed item of 0 means
  // there is nothing to bring back.
  if (item) PushSetItem(flow, id, id, item, MSG_RECYCLE, {id, item}, true);
}

void HandlerBestow(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  if (!IsUser(id)) return;
  const s32 target = Var(VAR_TARGET_ID_1);
  const BattleVren *t = Creature(flow, target);
  const u16 item = HeldItem(flow, id);
  // The null test comes first because the last test reads the target's hand, which has to be
  // empty: Bestow gives and doesn't swap.
  if (!t || item == 0 || QVL_ItemIsMail(item) || GetBattleVrenHeldItem(t) != 0) return;
  if (IsItemUnremovable(flow, id) || IsItemUnremovable(flow, (u8)target)) return;
  if (RikrukouthVraediaSkazhiaItemCheck(GetBattleVrenSpecies(t), item)) return;
  // The user's hand is emptied without a text, then the same number is put in the target's hand
  // with one. The local copy carries the item between the two records.
  PushSetItem(flow, id, id, 0, 0, {});
  PushSetItem(flow, id, (u8)target, item, MSG_BESTOW, {(u32)target, id, item});
}

// ---- the held item's type

void HandlerNaturalGiftCheckFail(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  if (!IsActor(id)) return;
  const u16 item = HeldItem(flow, id);
  // As with Fling, a power of 0 means the item can't serve, and the test for item 0 comes before
  // the lookup.
  if (!BtlServerFlow_CanUseHeldItem(flow, id) || item == 0 || ItemGetParam(item, ITEM_GIFT_POWER) == 0)
    BattleEventVar_RewriteValue(VAR_FAIL_CAUSE, FAIL_PLAIN);
}

void HandlerNaturalGiftType(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  if (!IsActor(id)) return;
  const u16 item = HeldItem(flow, id);
  // With an empty hand the type is left as the event brought it.
  if (item) BattleEventVar_RewriteValue(VAR_MOVE_TYPE, ItemGetParam(item, ITEM_GIFT_TYPE));
}

void HandlerNaturalGiftPower(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  if (IsUser(id)) BattleEventVar_RewriteValue(VAR_MOVE_POWER, ItemGetParam(HeldItem(flow, id), ITEM_GIFT_POWER));
}

void HandlerNaturalGiftEnd(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  // No flag is needed as in Fling, since no earlier handler in this move's table consumes the
  // item.
  if (IsActor(id) && HeldItem(flow, id) != 0) PushConsumeSilently(flow, id);
}

void HandlerJudgement(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  // A held item that can't be used leaves the type untouched, whereas a usable item that is no
  // plate gets the normal type written below.
  if (!IsActor(id) || !BtlServerFlow_CanUseHeldItem(flow, id)) return;
  const u16 item = HeldItem(flow, id);
  // Plate 300 reads entry 300 - 298 = 2, type 12. Numbers outside 298 to 313, an empty hand's 0
  // among them, give the normal type.
  const u32 type = item >= PLATE_FIRST && item <= PLATE_LAST ? kPlateTypes[item - PLATE_FIRST] : (u32)TYPE_NORMAL;
  BattleEventVar_RewriteValue(VAR_MOVE_TYPE, (s32)type);
}

// The drive picks the type and, through the effect index, the animation.
void HandlerTechnoBlast(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  if (!IsActor(id) || !BtlServerFlow_CanUseHeldItem(flow, id)) return;
  const u16 item = HeldItem(flow, id);
  const bool drive = item >= DRIVE_FIRST && item <= DRIVE_LAST;
  BattleEventVar_RewriteValue(VAR_MOVE_TYPE, drive ? kDriveTypes[item - DRIVE_FIRST] : (s32)TYPE_NORMAL);
  // The index starts at 1 so that 0 can stand for no drive: drive 118 sets type 9 and index 118 -
  // 116 + 1 = 3.
  SetMoveEffectIndex(flow, drive ? item - DRIVE_FIRST + 1 : 0);
}

template <size_t N> const BattleEventHandlerRow *List(BattleEventHandlerRow (&rows)[N], u32 *count) {
  *count = (u32)N;
  return rows;
}

} // namespace

// Event ids are the ROM's (the kit's binding list); the handlers the program's.
#define QZ_MOVE_LIST(Name, N, ...)                                                             \
  QZ_MACHDATA static BattleEventHandlerRow sHandlers##Name[N] = {__VA_ARGS__};                 \
  QZ_ASSET(QZ_GAME_CODE, "btl_move_held_item_sHandlers" #Name, sHandlers##Name, "u32,ptr") \
  const BattleEventHandlerRow *EventAdd##Name(u32 *count) { return List(sHandlers##Name, count); }

// Each use makes the row table, its asset entry and the EventAdd function. N must equal the number
// of rows: too many rows won't compile, while too few leave empty rows with null handlers that
// List would still count.
QZ_MOVE_LIST(Thief, 2, {0, HandlerThiefStart}, {0, HandlerThief})
QZ_MOVE_LIST(Trick, 1, {0, HandlerTrick})
QZ_MOVE_LIST(KnockOff, 1, {0, HandlerKnockOff})
QZ_MOVE_LIST(Pluck, 1, {0, HandlerPluck})
QZ_MOVE_LIST(Incinerate, 1, {0, HandlerIncinerate})
QZ_MOVE_LIST(Fling, 5, {0, HandlerFlingCheckFail}, {0, HandlerFlingPower}, {0, HandlerFlingStart},
             {0, HandlerFlingDamageAfter}, {0, HandlerFlingEnd})
QZ_MOVE_LIST(Recycle, 1, {0, HandlerRecycle})
QZ_MOVE_LIST(Bestow, 1, {0, HandlerBestow})
QZ_MOVE_LIST(NaturalGift, 4, {0, HandlerNaturalGiftCheckFail}, {0, HandlerNaturalGiftType},
             {0, HandlerNaturalGiftPower}, {0, HandlerNaturalGiftEnd})
QZ_MOVE_LIST(Judgement, 1, {0, HandlerJudgement})
QZ_MOVE_LIST(TechnoBlast, 1, {0, HandlerTechnoBlast})

#undef QZ_MOVE_LIST

} // namespace QZ_NS
