// The battle event system: a pool of 132 items, the list they are kept in
// by descending order key, and the walk that calls each item's handler for
// a raised event, with the guards that make removal, registration and
// re-entry safe while it runs.
#include "m2/btl_event.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "base/options.h"
#include "host/pilot.h"

#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"
#include "m2/btl_main.h"
#include "m2/btl_services.h"
#include "m2/btl_svflow.h"
#include "m2/edition.h"

namespace QZ_NS {

namespace {
enum : u32 {
  COND_ABILITY_SUPPRESSED = 16,
  COND_EMBARGO = 19,
  TURNFLAG_ITEM_BLOCKED = 9,
  FIELD_MAGIC_ROOM = 7,
  PLAYER_SIDE_IDS = 12,  // ids 0-11: the player's side, for the win cheat
  CHEAT_DAMAGE = 3000,
  PRIORITY_LAST = 7,
};
} // namespace

QZ_MACHBSS static BattleEventItem sItems[BTL_EVENT_ITEMS];
QZ_MACHBSS static BattleEventItem *sFreeStack[BTL_EVENT_ITEMS];
// The stack's top: entries below this index point at slots ready to hand out, and AllocItem takes
// the one just under it.
QZ_MACHBSS static u32 sFreeCount;
QZ_MACHBSS static BattleEventItem *sHead;
// Number of event walks under way, 0 outside them. It decides when slots may be reused and which
// new items a walk may call.
QZ_MACHBSS static u32 sDepth;
QZ_MACHBSS static u32 sReturning;  // items waiting for the outermost event's end
QZ_MACHBSS static u32 sSkipCheckers;  // items holding a skip check: none, no need to ask
QZ_MACHBSS static u8 sTestList;    // 0 not read yet, 1 off, 2 on: read once per run

namespace {

BattleEventItem *AllocItem() {
  if (sFreeCount == 0) return nullptr;
  BattleEventItem *item = sFreeStack[--sFreeCount];
  BattleEvent_ClearItem(item);
  return item;
}

// Clearing comes first because it also settles the skip-check count. The bound keeps a surplus
// return from writing past the stack.
void FreeItem(BattleEventItem *item) {
  BattleEvent_ClearItem(item);
  if (sFreeCount < BTL_EVENT_ITEMS) sFreeStack[sFreeCount++] = item;
}

void Link(BattleEventItem *item) {
  BattleEventItem *after = nullptr;
  // Equal keys are stepped over too, so items of the same key are called in the order they were
  // registered.
  for (BattleEventItem *it = sHead; it && it->orderKey >= item->orderKey; it = it->next) after = it;
  item->prev = after;
  item->next = after ? after->next : sHead;
  if (item->next) item->next->prev = item;
  if (after) after->next = item;
  else sHead = item;
}

// Takes the item out of the list. During a walk its slot stays taken, and
// its link onwards kept, until the outermost event ends: a registration in
// the same handler can't get it back and send the walk astray.
void Unlink(BattleEventItem *item) {
  if (item->prev) item->prev->next = item->next;
  else if (sHead == item) sHead = item->next;
  if (item->next) item->next->prev = item->prev;
  if (sDepth == 0) {
    FreeItem(item);
  } else {
    // Without the in-use flag no walk calls the item and a second removal does nothing. Its skip
    // check stays counted in sSkipCheckers until FreeItem clears the slot.
    item->flags = (item->flags & ~(EVITEM_IN_USE | EVITEM_REMOVE)) | EVITEM_RETURNING;
    item->prev = nullptr;
    sReturning++;
  }
  BattleEvent_DebugPrintFactorList();
}

void ReturnRemovedItems() {
  for (u32 i = 0; sReturning != 0 && i < BTL_EVENT_ITEMS; i++)
    if (sItems[i].flags & EVITEM_RETURNING) {
      FreeItem(&sItems[i]);
      sReturning--;
    }
}

// The depth at which the item was registered, or 0 when that was outside a walk or the outermost
// event has ended since.
u32 AddDepth(const BattleEventItem *item) { return item->flags & EVITEM_DEPTH_MASK; }
u32 RowCount(const BattleEventItem *item) { return item->flags >> EVITEM_COUNT_SHIFT & 0xFF; }
BOOL InUse(const BattleEventItem *item) { return item && (item->flags & EVITEM_IN_USE); }

BattleVren *Owner(BtlServerFlow *flow, const BattleEventItem *item) {
  // Items that don't belong to a move, ability or item factor carry BTL_VREN_NONE as their owner.
  if (!flow || !flow->voskCon || item->ownerVren >= BTL_VRENS) return nullptr;
  return GetVoskParam(flow->voskCon, item->ownerVren);
}

BOOL AbilitySuppressed(BtlServerFlow *flow, const BattleEventItem *item) {
  if (item->factor != (s32)EVENT_FACTOR_ABILITY) return FALSE;
  const BattleVren *owner = Owner(flow, item);
  return owner && CheckCondition(owner, COND_ABILITY_SUPPRESSED);
}

BOOL Callable(const BattleEventItem *item, u32 event, u32 filter) {
  const u32 f = item->flags;
  if (!(f & EVITEM_IN_USE)) return FALSE;
  // An item whose handler raises an event isn't entered again by it, unless that handler asked for
  // a recall first.
  if ((f & EVITEM_RUNNING) && !(f & EVITEM_RECALL)) return FALSE;
  if (f & (EVITEM_PAUSED | EVITEM_ASLEEP)) return FALSE;
  if (filter != EVENT_FACTOR_ALL && (s32)filter != item->factor) return FALSE;
  // An item registered by a handler at depth 1 is passed over by the walk in progress (1 >= 1),
  // but an event nested at depth 2 calls it (1 < 2). One registered at depth 2 stays out of reach
  // of later depth 2 events too, until the outermost event ends and its depth becomes 0.
  if (AddDepth(item) != 0 && AddDepth(item) >= sDepth) return FALSE;
  if (event == EVENT_USE_TEMP_ITEM && !(f & EVITEM_TEMP)) return FALSE;
  return TRUE;
}

BattleEventHandler FindHandler(const BattleEventItem *item, u32 event) {
  if (!item->handlers) return nullptr;
  // The first row for the event wins; a second row with the same event is never reached.
  for (u32 i = 0; i < RowCount(item); i++)
    if (item->handlers[i].event == event) return item->handlers[i].handler;
  return nullptr;
}

void CallItem(BtlServerFlow *flow, BattleEventItem *item, BattleEventHandler handler) {
  // While this flag is set, BattleEventItem_Remove only marks the item, so the handler can remove
  // its own item and still use its work values until it returns.
  item->flags |= EVITEM_RUNNING;
  handler(item, flow, item->ownerId, item->work);
  // Say a handler asks for a recall and then raises one event that calls it again. The inner
  // call's return uses up the recall and keeps the running flag, since the outer call is still
  // busy; the outer return then clears the flag.
  if (item->flags & EVITEM_RECALL) item->flags &= ~EVITEM_RECALL;
  else item->flags &= ~EVITEM_RUNNING;
  // Carries out a removal asked for while the handler ran, once no outer call of the same item
  // remains.
  if ((item->flags & EVITEM_REMOVE) && !(item->flags & EVITEM_RUNNING)) Unlink(item);
}

// ---- the port's test hooks: they only change the event's variables

BOOL PlayerSide(s32 id) { return id >= 0 && id < (s32)PLAYER_SIDE_IDS; }

// Called after the walk, so these values replace whatever the handlers left in the current
// variable frame.
void TestListHooks(u32 event) {
  switch (event) {
  case EVENT_CHECK_ALWAYS_HIT: BattleEventVar_SetValue(VAR_GENERAL_FLAG, 1); break;
  case EVENT_CALC_PP_DECREMENT: BattleEventVar_SetValue(VAR_AMOUNT, 0); break;
  case EVENT_DAMAGE_PROCESS: {
    VoskCon *container = PortSweep_GetDamageContainer();
    const s32 id = BattleEventVar_GetValue(VAR_DEFENDER_ID);
    const BattleVren *defender = container && id >= 0 && id < (s32)BTL_VRENS ? GetVoskParam(container, (u32)id) : nullptr;
    // Without a container or with an id outside the range, the damage stays as calculated.
    if (!defender) break;
    // An eighth of the stat, rounded down but at least 1: 100 gives a cap of 12, while 5 gives 0
    // and is raised to 1. Damage already at or under the cap isn't touched.
    s32 cap = GetBattleVrenStat(defender, BVS_HP) / 8;
    if (cap < 1) cap = 1;
    if (BattleEventVar_GetValue(VAR_DAMAGE) > cap) BattleEventVar_SetValue(VAR_DAMAGE, cap);
    break;
  }
  default: break;
  }
}

void CheatWinHooks(u32 event) {
  switch (event) {
  case EVENT_CALCULATE_SPEED: {
    const s32 id = BattleEventVar_GetValue(VAR_VREN_ID);
    const BOOL player = PlayerSide(id);
    // Replaces the ratio the handlers built up, and sets the limits that later multiplications of
    // it are clamped to.
    BattleEventVar_SetMulValue(VAR_RATIO, player ? EVENTVAR_RATIO_MAX : EVENTVAR_RATIO_MIN, EVENTVAR_RATIO_MIN,
                               EVENTVAR_RATIO_MAX);
    std::fprintf(stderr, "cheat: speed vren %u ratio %s\n", (unsigned)id, player ? "32x" : "0.1x");
    break;
  }
  case EVENT_CHECK_ALWAYS_HIT:
    if (PlayerSide(BattleEventVar_GetValue(VAR_ATTACKER_ID))) BattleEventVar_SetValue(VAR_GENERAL_FLAG, 1);
    break;
  case EVENT_DAMAGE_PROCESS: {
    const s32 attacker = BattleEventVar_GetValue(VAR_ATTACKER_ID);
    const s32 defender = BattleEventVar_GetValue(VAR_DEFENDER_ID);
    // The defender is tested first, so a hit between two ids of the player's side does 0 damage,
    // not the cheat amount. With gZuraRizorCatch set, hits on the other side keep their calculated
    // damage.
    if (PlayerSide(defender)) BattleEventVar_SetValue(VAR_DAMAGE, 0);
    else if (PlayerSide(attacker) && !gZuraRizorCatch) BattleEventVar_SetValue(VAR_DAMAGE, CHEAT_DAMAGE);
    std::fprintf(stderr, "cheat: damage atk %u def %u -> %u\n", (unsigned)attacker, (unsigned)defender,
                 (unsigned)BattleEventVar_GetValue(VAR_DAMAGE));
    break;
  }
  case EVENT_CALC_PP_DECREMENT:
    if (PlayerSide(BattleEventVar_GetValue(VAR_ATTACKER_ID))) BattleEventVar_SetValue(VAR_AMOUNT, 0);
    break;
  case EVENT_CHECK_SIMPLE_DAMAGE_ENABLED:
    if (PlayerSide(BattleEventVar_GetValue(VAR_DEFENDER_ID))) BattleEventVar_SetValue(VAR_GENERAL_FLAG, 0);
    break;
  default: break;
  }
}

} // namespace

// ---------------------------------------------------------------- the pool and the list

void BattleEvent_Init(void) {
  std::memset(sItems, 0, sizeof(sItems));
  // Filled backwards so that slots go out in array order: the last entry, 131, holds sItems[0] and
  // is popped first.
  for (u32 i = 0; i < BTL_EVENT_ITEMS; i++) sFreeStack[i] = &sItems[BTL_EVENT_ITEMS - 1 - i];
  sFreeCount = BTL_EVENT_ITEMS;
  sHead = nullptr;
  sDepth = 0;
  sReturning = 0;
  // The memset wipes the items without going through BattleEvent_ClearItem, so this count has to
  // be reset by hand.
  sSkipCheckers = 0;
  BattleEventVar_Init();
}

// Returns null when the pool is used up. The handler table is kept by pointer, not copied, so it
// must outlive the item.
BattleEventItem *BattleEvent_AddItem(u32 factor, u16 subId, u32 priority, u32 subPriority, u8 ownerId,
                                     const BattleEventHandlerRow *handlers, u32 count) {
  BattleEventItem *item = AllocItem();
  if (!item) return nullptr;
  const BOOL creature = factor == EVENT_FACTOR_MOVE || factor == EVENT_FACTOR_ABILITY || factor == EVENT_FACTOR_ITEM;
  // A class past the last orders as the last; the sub-priority keeps below the class.
  const u32 cls = priority > PRIORITY_LAST ? PRIORITY_LAST : priority;
  item->factor = (s32)factor;
  item->subId = subId;
  item->ownerId = ownerId;
  item->ownerVren = creature ? ownerId : (u8)BTL_VREN_NONE;
  item->handlers = handlers;
  // A lower priority gives a higher key and an earlier call; within a class the larger
  // sub-priority goes first. Priority 2 with sub-priority 5 gives 5 << 24 | 5 = 0x05000005, ahead
  // of priority 3 with any sub-priority, at most 0x04FFFFFF.
  item->orderKey = (s32)((PRIORITY_LAST - cls) << 24 | (subPriority & 0xFFFFFF));
  // The row count has eight bits, so rows past the 255th are never searched.
  item->flags = EVITEM_IN_USE | (sDepth & EVITEM_DEPTH_MASK) | (count > 0xFF ? 0xFF : count) << EVITEM_COUNT_SHIFT;
  Link(item);
  BattleEvent_DebugPrintFactorList();
  return item;
}

void BattleEventItem_Remove(BattleEventItem *item) {
  if (!InUse(item)) return;
  if (item->flags & EVITEM_RUNNING) {
    item->flags |= EVITEM_REMOVE;
    return;
  }
  Unlink(item);
}

void BattleEvent_ClearItem(BattleEventItem *item) {
  // Has to come before the memset, which wipes the pointer that tells whether this item was
  // counted.
  if (item->skipCheck) sSkipCheckers--;
  std::memset(item, 0, sizeof(*item));
}

void BattleEvent_DebugPrintFactorList(void) {}

// The item stays in the list and can still be called, but searches and filters for its former
// factor no longer match it.
void BattleEventItem_ConvertToIsolated(BattleEventItem *item) { item->factor = (s32)EVENT_FACTOR_ISOLATED; }
BOOL BattleEventItem_IsIsolated(const BattleEventItem *item) {
  return item->factor == (s32)EVENT_FACTOR_ISOLATED;
}
void BattleEvent_RemoveIsolatedItems(void) {
  for (BattleEventItem *item = sHead; item;) {
    // Read before the removal, which outside a walk clears the slot and its links at once.
    BattleEventItem *next = item->next;
    if (BattleEventItem_IsIsolated(item)) BattleEventItem_Remove(item);
    item = next;
  }
}

u16 BattleEventItem_GetSubID(const BattleEventItem *item) { return item->subId; }
u8 HandlerGetMainModule(const BattleEventItem *item) { return item->ownerVren; }
s32 BattleEventItem_GetWorkValue(const BattleEventItem *item, u32 index) {
  return index < BTL_EVENT_WORK_WORDS ? item->work[index] : 0;
}
void BattleEventItem_SetWorkValue(BattleEventItem *item, u32 index, s32 value) {
  if (index < BTL_EVENT_WORK_WORDS) item->work[index] = value;
}
void BattleEventItem_SetTempItemFlag(BattleEventItem *item) { item->flags |= EVITEM_TEMP; }
void BattleEventItem_SetRecallEnable(BattleEventItem *item) {
  // A request made while the handler isn't running is ignored.
  if (item->flags & EVITEM_RUNNING) item->flags |= EVITEM_RECALL;
}
void BattleEventItem_AttachSkipCheckHandler(BattleEventItem *item, BattleEventSkipCheck callback) {
  // Counts items, not calls: swapping one callback for another leaves the number alone, and only a
  // change from or to null moves it.
  if (!item->skipCheck && callback) sSkipCheckers++;
  else if (item->skipCheck && !callback) sSkipCheckers--;
  item->skipCheck = callback;
}
void BattleEventItem_DetachSkipCheckHandler(BattleEventItem *item) { BattleEventItem_AttachSkipCheckHandler(item, nullptr); }

BattleEventItem *BattleEvent_SeekItem(u32 factor, u8 ownerId) {
  for (BattleEventItem *item = sHead; item; item = item->next)
    if (item->factor == (s32)factor && item->ownerId == ownerId && !(item->flags & EVITEM_REMOVE)) return item;
  return nullptr;
}
BattleEventItem *BattleEvent_GetNextItem(BattleEventItem *item) {
  // A removed item gives null, so fetch the next match before removing the current one.
  if (!InUse(item)) return nullptr;
  for (BattleEventItem *it = item->next; it; it = it->next)
    if (it->factor == item->factor && it->ownerId == item->ownerId && !(it->flags & EVITEM_REMOVE)) return it;
  return nullptr;
}

// ---------------------------------------------------------------- raising an event

BOOL BattleEvent_CheckSkip(BtlServerFlow *flow, const BattleEventItem *item, u32 event) {
  if (AbilitySuppressed(flow, item)) return TRUE;
  if (item->factor == (s32)EVENT_FACTOR_ITEM) {
    // Applies to every item-factor entry, with or without an owner that can be looked up.
    if (IsFieldEffectActive(FIELD_MAGIC_ROOM)) return TRUE;
    const BattleVren *owner = Owner(flow, item);
    if (owner && (CheckCondition(owner, COND_EMBARGO) || GetTurnFlag(owner, TURNFLAG_ITEM_BLOCKED))) return TRUE;
  }
  for (BattleEventItem *asker = sSkipCheckers ? sHead : nullptr; asker; asker = asker->next) {
    // Sleeping items and suppressed abilities lose their say in what is skipped; paused items keep
    // theirs.
    if (!asker->skipCheck || (asker->flags & EVITEM_ASLEEP) || AbilitySuppressed(flow, asker)) continue;
    if (asker->skipCheck(asker, flow, (u32)item->factor, event, item->subId, item->ownerId)) return TRUE;
  }
  return FALSE;
}

void BattleEvent_CallHandlersCore(BtlServerFlow *flow, u32 event, u32 filter, BOOL checkSkip) {
  // Raised before the first Callable test, which compares registration depths against this walk's
  // own depth.
  sDepth++;
  for (BattleEventItem *item = sHead; item;) {
    // Taken before the handler can change the list. With A, B, C listed, if A's handler removes B,
    // the saved B is no longer in use and the walk goes on from A's updated link, C. An item
    // linked right behind A meanwhile is passed over.
    BattleEventItem *next = item->next;
    if (Callable(item, event, filter)) {
      // Looked up before the skip test, so skip callbacks are asked only about items that handle
      // this event.
      BattleEventHandler handler = FindHandler(item, event);
      if (handler && !(checkSkip && BattleEvent_CheckSkip(flow, item, event))) CallItem(flow, item, handler);
    }
    // A successor that left the list meanwhile: go on from the item's own.
    item = InUse(next) ? next : item->next;
  }
  // Nested walks leave the depths and removed slots alone, because an outer walk may still be
  // standing on one of them.
  if (--sDepth == 0) {
    for (BattleEventItem *it = sHead; it; it = it->next) it->flags &= ~(u32)EVITEM_DEPTH_MASK;
    ReturnRemovedItems();
  }
}

void BattleEvent_CallHandlers_game(BtlServerFlow *flow, u32 event) {
  BattleEvent_CallHandlersCore(flow, event, EVENT_FACTOR_ALL, TRUE);
}

void BattleEvent_CallHandlers(BtlServerFlow *flow, u32 event) {
  BattleEvent_CallHandlers_game(flow, event);
  if (sTestList == 0) sTestList = QzOptionFlag("QZPORT_QZ_TESTLIST") ? 2 : 1;
  // The test list takes precedence: with it on, the win cheat isn't even asked about.
  if (sTestList == 2) TestListHooks(event);
  else if (ZuraRizor_CheatWin(kEditionLabel)) CheatWinHooks(event);
}

// Goes straight to the core walk, so the test hooks don't act on events raised this way.
void BattleEvent_CallFactorHandlers(BtlServerFlow *flow, u32 event, u32 factorType) {
  BattleEvent_CallHandlersCore(flow, event, factorType, TRUE);
}

// Leaves out only BattleEvent_CheckSkip; paused, sleeping, running and newly registered items are
// still held back by Callable.
void BattleEvent_ForceCallHandlers(BtlServerFlow *flow, u32 event) {
  BattleEvent_CallHandlersCore(flow, event, EVENT_FACTOR_ALL, FALSE);
}

// ---------------------------------------------------------------- pauses and rotation

void BattleEvent_PausePersistentMoveItems(u8 id) {
  for (BattleEventItem *item = sHead; item; item = item->next)
    if (item->factor == (s32)EVENT_FACTOR_MOVE && item->ownerId == id && MoveEventItem_IsPersistent(item, item->work))
      item->flags |= EVITEM_PAUSED;
}

void BattleEvent_ResumeMoveItems(u8 id) {
  // Lifts the pause from all of this owner's move items, without asking whether they are
  // persistent.
  for (BattleEventItem *item = sHead; item; item = item->next)
    if (item->factor == (s32)EVENT_FACTOR_MOVE && item->ownerId == id) item->flags &= ~EVITEM_PAUSED;
}

void BattleEvent_ClearTurnPause(void) {
  for (BattleEventItem *item = sHead; item; item = item->next) item->flags &= ~EVITEM_PAUSED;
}

// Sleep has its own flag, so BattleEvent_ClearTurnPause doesn't wake these items.
void BattleEvent_ItemRotationSleep(u8 id, u32 factor) {
  for (BattleEventItem *item = sHead; item; item = item->next)
    if (item->factor == (s32)factor && item->ownerId == id) item->flags |= EVITEM_ASLEEP;
}

BOOL BattleEvent_ItemRotationWake(u8 id, u32 factor) {
  BOOL found = FALSE;
  for (BattleEventItem *item = sHead; item; item = item->next)
    if (item->factor == (s32)factor && item->ownerId == id) {
      item->flags &= ~EVITEM_ASLEEP;
      // Reports that a matching item exists, even if it wasn't asleep.
      found = TRUE;
    }
  return found;
}

} // namespace QZ_NS
