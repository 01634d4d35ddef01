// The battle event system: a pool of 132 items with a free stack, the list
// kept by descending priority key, and the dispatch that walks it for a
// fired event with the guards that make removal, registration and re-entry
// safe while it runs.
#include "m1/btl_event.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "base/options.h"
#include "host/pilot.h"

#include "m1/btl_event_id.h"
#include "m1/btl_event_var.h"
#include "m1/btl_field.h"
#include "m1/btl_server_flow.h"
#include "m1/btl_sweep.h"
#include "m1/btl_vren.h"
#include "m1/vosk_con.h"

namespace QZ_NS {

namespace {
// Runs battle events by calling, in priority order, the handlers that registered items hold for an
// event id. Registration takes a record from the pool and links it into the list at sHead; a
// dispatch walks that list, tests whether each item may run, looks the event up in its table and
// calls the handler. Handlers can fire further events, so sDispatchLevel counts the nesting and
// decides when removed records may be reused. Optional hooks can overwrite event variables after
// the handlers have run. BattleEvent_Init must come before the first registration, as it fills the
// free stack.
enum : u32 {
  NO_VREN = 31,
  COND_ABILITY_SUPPRESSED = 16,
  COND_EMBARGO = 19,
  TURNFLAG_ITEM_BLOCKED = 9,
  PLAYER_SIDE_IDS = 12,
  CHEAT_DAMAGE = 3000,
  CHEAT_RATIO_FAST = 131072,
  CHEAT_RATIO_SLOW = 410,
  LOWEST_CLASS = 7,
};
} // namespace

QZ_OVLBSS(0093) static BattleEventItem sPool[BTL_EVENT_ITEM_POOL];
QZ_OVLBSS(0093) static BattleEventItem *sFreeStack[BTL_EVENT_ITEM_POOL];
// Both the number of records taken and the index of the next free one in sFreeStack.
QZ_OVLBSS(0093) static u32 sInUse;
QZ_OVLBSS(0093) static BattleEventItem *sHead;
// 0 outside a dispatch, 1 in the outermost one, and one more for each event fired from inside a
// handler.
QZ_OVLBSS(0093) static u32 sDispatchLevel;
// Records removed during a dispatch: back to the pool when the outermost
// one ends, so a registration in the same handler can't take one the walk
// still points at.
QZ_OVLBSS(0093) static BattleEventItem *sDeferred[BTL_EVENT_ITEM_POOL];
QZ_OVLBSS(0093) static u32 sDeferredCount;

namespace {

BOOL Alive(const BattleEventItem *item) { return item && (item->flags & BTL_EVITEM_ALIVE); }
u32 AddLevel(const BattleEventItem *item) { return item->flags & BTL_EVITEM_ADD_LEVEL; }
u32 RowCount(const BattleEventItem *item) { return item->flags >> BTL_EVITEM_ROWS_SHIFT & 0xFF; }

void ClearItem(BattleEventItem *item) { std::memset(item, 0, sizeof(*item)); }

BattleEventItem *AllocItem() {
  if (sInUse >= BTL_EVENT_ITEM_POOL) return nullptr;
  return sFreeStack[sInUse++];
}

void FreeItem(BattleEventItem *item) {
  if (sInUse == 0) return;
  ClearItem(item);
  sFreeStack[--sInUse] = item;
}

// The neighbours are joined first, because clearing the record wipes its own links. A deferred
// record stays counted in sInUse, so the pool can run out earlier during a dispatch.
void Unlink(BattleEventItem *item) {
  if (sHead == item) sHead = item->next;
  if (item->prev) item->prev->next = item->next;
  if (item->next) item->next->prev = item->prev;
  BattleEvent_DebugPrintFactorList();
  if (sDispatchLevel == 0) {
    FreeItem(item);
  } else {
    ClearItem(item);
    sDeferred[sDeferredCount++] = item;
  }
}

void ReturnDeferred() {
  while (sDeferredCount != 0) FreeItem(sDeferred[--sDeferredCount]);
}

const BattleVren *Owner(BtlServerFlow *flow, const BattleEventItem *item) {
  if (item->ownerBattler == NO_VREN) return nullptr;
  return GetBattleVren(flow, item->ownerBattler);
}

BOOL AbilitySuppressed(BtlServerFlow *flow, const BattleEventItem *item) {
  if (item->factorType != BTL_EVENT_FACTOR_ABILITY) return FALSE;
  const BattleVren *owner = Owner(flow, item);
  return owner && CheckCondition(owner, COND_ABILITY_SUPPRESSED);
}

// TRUE keeps the handler from being called. The item's own blocks are tested first, then each item
// with a skip check is asked. Askers are tested only for sleep and a suppressed ability, not with
// this function, so skip checks don't apply to one another and can't recurse here.
BOOL CheckSkip(BtlServerFlow *flow, const BattleEventItem *item, u32 eventId) {
  if (AbilitySuppressed(flow, item)) return TRUE;
  if (item->factorType == BTL_EVENT_FACTOR_ITEM) {
    if (IsFieldEffectActive(BTL_FLDEFF_MAGIC_ROOM)) return TRUE;
    const BattleVren *owner = Owner(flow, item);
    if (owner && (CheckCondition(owner, COND_EMBARGO) || GetTurnFlag(owner, TURNFLAG_ITEM_BLOCKED))) return TRUE;
  }
  for (BattleEventItem *asker = sHead; asker; asker = asker->next) {
    if (!asker->skipCheck || (asker->flags & BTL_EVITEM_ASLEEP) || AbilitySuppressed(flow, asker)) continue;
    if (asker->skipCheck(asker, flow, item->factorType, eventId, item->subId, item->dependId)) return TRUE;
  }
  return FALSE;
}

BOOL Eligible(const BattleEventItem *item, u32 eventId, u32 filter) {
  const u32 f = item->flags;
  // An event fired by a handler could otherwise lead straight back into the same handler.
  // BattleEventItem_SetRecallEnable lifts this for one nested call.
  if ((f & BTL_EVITEM_RUNNING) && !(f & BTL_EVITEM_RECALL)) return FALSE;
  if (f & (BTL_EVITEM_PAUSED | BTL_EVITEM_ASLEEP)) return FALSE;
  if (filter != BTL_EVENT_FACTOR_ALL && filter != item->factorType) return FALSE;
  // An item registered during a level 1 dispatch carries level 1. That dispatch passes it over,
  // since 1 >= 1, but an event fired from it runs at level 2 and does reach the item. Level 0
  // means no such limit.
  if (AddLevel(item) != 0 && AddLevel(item) >= (sDispatchLevel & BTL_EVITEM_ADD_LEVEL)) return FALSE;
  if (!(f & BTL_EVITEM_ALIVE)) return FALSE;
  return eventId != BTL_EVENT_EQUIP_TEMP_ITEM || (f & BTL_EVITEM_TEMP_ITEM);
}

BattleEventHandler FindRow(const BattleEventItem *item, u32 eventId) {
  if (!item->handlers) return nullptr;
  for (u32 i = 0; i < RowCount(item); i++)
    if (item->handlers[i].eventId == eventId) return item->handlers[i].handler;
  return nullptr;
}

// Calls the item; returns the item the walk goes on with, given the one it
// remembered.
BattleEventItem *CallItem(BtlServerFlow *flow, BattleEventItem *item, BattleEventHandler handler,
                          BattleEventItem *next) {
  item->flags |= BTL_EVITEM_RUNNING;
  handler(item, flow, item->dependId, item->work);
  // A recall belongs to this call only; running stays with the outer call.
  if (item->flags & BTL_EVITEM_RECALL) item->flags &= ~BTL_EVITEM_RECALL;
  else item->flags &= ~BTL_EVITEM_RUNNING;
  if ((item->flags & BTL_EVITEM_REMOVE_PENDING) && !(item->flags & BTL_EVITEM_RUNNING)) {
    // The handler may have removed the remembered neighbour. The item's own link is up to date,
    // but the removal below clears it, so it has to be read first.
    if (next && !Alive(next)) next = item->next;
    BattleEventItem_Remove(item);
  }
  return next;
}

void CallHandlersCore(BtlServerFlow *flow, u32 eventId, u32 filter, BOOL skipChecks) {
  sDispatchLevel++;
  for (BattleEventItem *item = sHead; item;) {
    BattleEventItem *next = item->next;
    if (Eligible(item, eventId, filter)) {
      BattleEventHandler handler = FindRow(item, eventId);
      if (handler && !(skipChecks && CheckSkip(flow, item, eventId))) next = CallItem(flow, item, handler, next);
    }
    if (!next) break;
    // With A, B and C in the list, if A's handler removes B, next points at a cleared record,
    // while Unlink has already made A's link point to C.
    item = Alive(next) ? next : item->next;
  }
  if (--sDispatchLevel == 0) {
    // Without this, an item added at level 1 would stay shut out of later outermost dispatches,
    // since they run at level 1 too.
    for (BattleEventItem *it = sHead; it; it = it->next) it->flags &= ~BTL_EVITEM_ADD_LEVEL;
    ReturnDeferred();
  }
}

// ---- the test harness's hook: it only changes the event's variables

BOOL PlayerSide(s64 battler) { return battler >= 0 && battler < (s64)PLAYER_SIDE_IDS; }

void TestListHook(u32 eventId) {
  switch (eventId) {
  case BTL_EVENT_CHECK_ALWAYS_HIT: BattleEventVar_SetValue(BTL_VAR_GEN_FLAG, 1); break;
  case BTL_EVENT_CALC_PP_DECREMENT: BattleEventVar_SetValue(BTL_VAR_VOLUME, 0); break;
  case BTL_EVENT_CALC_DAMAGE: {
    if (!gPortSweepVoskCon) break;
    const s64 id = BattleEventVar_GetValue(BTL_VAR_DEFENDER);
    if (id < 0 || id >= 24) break;
    const BattleVren *defender = GetVoskParamConst(gPortSweepVoskCon, (u32)id);
    if (!defender) break;
    // The cap is an eighth of the BVP_HP stat, rounded down but at least 1: 100 gives 12, and 5
    // gives 1. Damage at or below the cap is left alone.
    s64 cap = GetBattleVrenStat(defender, BVP_HP) / 8;
    if (cap < 1) cap = 1;
    if (BattleEventVar_GetValue(BTL_VAR_DAMAGE) > cap) BattleEventVar_SetValue(BTL_VAR_DAMAGE, cap);
    break;
  }
  default: break;
  }
}

void CheatWinHook(u32 eventId) {
  switch (eventId) {
  case BTL_EVENT_CALC_PP_DECREMENT:
    if (PlayerSide(BattleEventVar_GetValue(BTL_VAR_ATTACKER))) BattleEventVar_SetValue(BTL_VAR_VOLUME, 0);
    break;
  case BTL_EVENT_CHECK_SIMPLE_DAMAGE_ENABLED:
    if (PlayerSide(BattleEventVar_GetValue(BTL_VAR_DEFENDER))) BattleEventVar_SetValue(BTL_VAR_GEN_FLAG, 0);
    break;
  case BTL_EVENT_CHECK_ALWAYS_HIT:
    if (PlayerSide(BattleEventVar_GetValue(BTL_VAR_ATTACKER))) BattleEventVar_SetValue(BTL_VAR_GEN_FLAG, 1);
    break;
  case BTL_EVENT_CALC_SPEED: {
    const s64 battler = BattleEventVar_GetValue(BTL_VAR_BATTLER);
    const BOOL player = PlayerSide(battler);
    // The scale has 4096 as 1, so 131072 is 32 times and 410 about a tenth. Setting the label also
    // replaces its attribute and limits, so a later BattleEventVar_MulValue leaves it unchanged.
    BattleEventVar_SetValue(BTL_VAR_RATIO, player ? CHEAT_RATIO_FAST : CHEAT_RATIO_SLOW);
    std::fprintf(stderr, "cheat: speed vren %u ratio %s\n", (unsigned)battler, player ? "32x" : "0.1x");
    break;
  }
  case BTL_EVENT_CALC_DAMAGE: {
    const s64 attacker = BattleEventVar_GetValue(BTL_VAR_ATTACKER);
    const s64 defender = BattleEventVar_GetValue(BTL_VAR_DEFENDER);
    // The defender is tested first, so the player side takes no damage even from its own attacks.
    // If neither case applies, the damage stays as the handlers left it.
    if (PlayerSide(defender)) BattleEventVar_SetValue(BTL_VAR_DAMAGE, 0);
    else if (PlayerSide(attacker) && !gZuraRizorCatch) BattleEventVar_SetValue(BTL_VAR_DAMAGE, CHEAT_DAMAGE);
    std::fprintf(stderr, "cheat: damage atk %u def %u -> %u\n", (unsigned)attacker, (unsigned)defender,
                 (unsigned)BattleEventVar_GetValue(BTL_VAR_DAMAGE));
    break;
  }
  default: break;
  }
}

} // namespace

// ---------------------------------------------------------------- the pool and the list

void BattleEvent_Init(void) {
  std::memset(sPool, 0, sizeof(sPool));
  for (u32 i = 0; i < BTL_EVENT_ITEM_POOL; i++) sFreeStack[i] = &sPool[i];
  sHead = nullptr;
  sInUse = 0;
  sDispatchLevel = 0;
  sDeferredCount = 0;
  BattleEventVar_Init();
}

BattleEventItem *BattleEvent_AddItem(u32 factorType, u16 subId, u32 priorityClass, u32 subPriority, u8 dependId,
                                     const BattleEventHandlerEntry *handlers, u16 rowCount) {
  BattleEventItem *item = AllocItem();
  if (!item) return nullptr;
  ClearItem(item);
  // A class past the lowest orders as the lowest; the sub-priority stays
  // below the class.
  const u32 cls = priorityClass > LOWEST_CLASS ? LOWEST_CLASS : priorityClass;
  // Lower classes get larger keys and so run earlier: class 0 gives 0x07000000, class 2 with
  // sub-priority 5 gives 0x05000005, and classes 7 and 9 both start from 0.
  item->priorityKey = (LOWEST_CLASS - cls) << 24 | (subPriority & 0xFFFFFF);
  item->factorType = factorType;
  item->handlers = handlers;
  item->subId = subId;
  item->dependId = dependId;
  const BOOL battler = factorType == BTL_EVENT_FACTOR_MOVE || factorType == BTL_EVENT_FACTOR_ABILITY ||
                       factorType == BTL_EVENT_FACTOR_ITEM;
  // For these three types dependId is the battler. Other types get NO_VREN, for which Owner
  // returns null, so tests on the owner don't block them.
  item->ownerBattler = battler ? dependId : (u8)NO_VREN;
  // The row count has only eight bits here, so a handler table must not exceed 255 rows.
  item->flags = (sDispatchLevel & BTL_EVITEM_ADD_LEVEL) | (u32)(rowCount & 0xFF) << BTL_EVITEM_ROWS_SHIFT |
                BTL_EVITEM_ALIVE;
  // Only a strictly larger key goes before the head, and the walk below moves past equal keys, so
  // items of equal priority keep their order of registration.
  if (!sHead || sHead->priorityKey < item->priorityKey) {
    item->next = sHead;
    if (sHead) sHead->prev = item;
    sHead = item;
  } else {
    BattleEventItem *at = sHead;
    while (at->next && at->next->priorityKey >= item->priorityKey) at = at->next;
    item->prev = at;
    item->next = at->next;
    if (at->next) at->next->prev = item;
    at->next = item;
  }
  BattleEvent_DebugPrintFactorList();
  return item;
}

// Null and already removed items are ignored. A running item is only marked, because CallItem
// still reads its flags and link after the handler returns, and finishes the removal then.
void BattleEventItem_Remove(BattleEventItem *item) {
  if (!Alive(item)) return;
  if (item->flags & BTL_EVITEM_RUNNING) {
    item->flags |= BTL_EVITEM_REMOVE_PENDING;
    return;
  }
  Unlink(item);
}

void BattleEvent_RemoveIsolatedItems(void) {
  for (BattleEventItem *item = sHead; item;) {
    // Read before the removal, which can clear the item's links.
    BattleEventItem *next = item->next;
    if (item->factorType == BTL_EVENT_FACTOR_ISOLATED) BattleEventItem_Remove(item);
    item = next;
  }
}

// The handlers and owner stay, so the item still receives events, but CheckSkip no longer applies
// its ability and item tests, and BattleEvent_SeekItem no longer finds it under its old type.
void BattleEventItem_ConvertToIsolated(BattleEventItem *item) { item->factorType = BTL_EVENT_FACTOR_ISOLATED; }
BOOL BattleEventItem_IsIsolated(const BattleEventItem *item) {
  return item->factorType == BTL_EVENT_FACTOR_ISOLATED;
}
u16 BattleEventItem_GetSubID(const BattleEventItem *item) { return item->subId; }
u8 HandlerGetMainModule(const BattleEventItem *item) { return item->ownerBattler; }

s32 BattleEventItem_GetWorkValue(const BattleEventItem *item, u32 index) {
  return index < BTL_EVENT_WORK_VALUES ? item->work[index] : 0;
}

void BattleEventItem_SetWorkValue(BattleEventItem *item, u32 index, s32 value) {
  // Only the low byte of the index counts, so 258 writes value 2.
  const u32 i = index & 0xFF;
  if (i < BTL_EVENT_WORK_VALUES) item->work[i] = value;
}

void BattleEventItem_SetTempItemFlag(BattleEventItem *item) { item->flags |= BTL_EVITEM_TEMP_ITEM; }

void BattleEventItem_SetRecallEnable(BattleEventItem *item) {
  // This has to come from inside the item's own handler, before it fires the nested event; at
  // other times the request is dropped.
  if (item->flags & BTL_EVITEM_RUNNING) item->flags |= BTL_EVITEM_RECALL;
}

void BattleEventItem_AttachSkipCheckHandler(BattleEventItem *item, BattleEventSkipCheck check) {
  item->skipCheck = check;
}
void BattleEventItem_DetachSkipCheckHandler(BattleEventItem *item) { item->skipCheck = nullptr; }

BattleEventItem *BattleEvent_SeekItem(u32 factorType, u8 dependId) {
  for (BattleEventItem *item = sHead; item; item = item->next)
    if (item->factorType == factorType && item->dependId == dependId && !(item->flags & BTL_EVITEM_REMOVE_PENDING))
      return item;
  return nullptr;
}

// Call this before removing the item, since the search starts from its link and removal can clear
// that.
BattleEventItem *BattleEvent_GetNextItem(BattleEventItem *item) {
  if (!item) return nullptr;
  for (BattleEventItem *it = item->next; it; it = it->next)
    if (it->factorType == item->factorType && it->dependId == item->dependId &&
        !(it->flags & BTL_EVITEM_REMOVE_PENDING))
      return it;
  return nullptr;
}

void BattleEvent_DebugPrintFactorList(void) {}

// ---------------------------------------------------------------- dispatch

void BattleEvent_CallHandlers(BtlServerFlow *flow, u32 eventId) {
  BattleEvent_CallHandlers_game(flow, eventId);
  // The harness's hook excludes the cheat hook: the return comes before the switch.
  if (QzOptionFlag("QZPORT_QZ_TESTLIST")) {
    TestListHook(eventId);
    return;
  }
  switch (eventId) {
  case BTL_EVENT_CALC_SPEED:
  case BTL_EVENT_CHECK_ALWAYS_HIT:
  case BTL_EVENT_CALC_DAMAGE:
  case BTL_EVENT_CALC_PP_DECREMENT:
  case BTL_EVENT_CHECK_SIMPLE_DAMAGE_ENABLED:
    if (ZuraRizor_CheatWin("B")) CheatWinHook(eventId);
    break;
  default: break;
  }
}

void BattleEvent_CallHandlers_game(BtlServerFlow *flow, u32 eventId) {
  CallHandlersCore(flow, eventId, BTL_EVENT_FACTOR_ALL, TRUE);
}

// Leaves out only CheckSkip. Paused, sleeping and already running items are still held back by
// Eligible.
void BattleEvent_ForceCallHandlers(BtlServerFlow *flow, u32 eventId) {
  CallHandlersCore(flow, eventId, BTL_EVENT_FACTOR_ALL, FALSE);
}

void BattleEvent_CallFactorHandlers(BtlServerFlow *flow, u32 eventId, u32 factorType) {
  CallHandlersCore(flow, eventId, factorType, TRUE);
}

// ---------------------------------------------------------------- pauses and rotation

void BattleEvent_PausePersistentMoveItems(u8 battler) {
  // Only items with a nonzero work[6] are paused. BattleEvent_ResumeMoveItems doesn't look at that
  // value, so it also releases an item whose value has since become 0.
  for (BattleEventItem *item = sHead; item; item = item->next)
    if (item->factorType == BTL_EVENT_FACTOR_MOVE && item->ownerBattler == battler && item->work[6] != 0)
      item->flags |= BTL_EVITEM_PAUSED;
}

void BattleEvent_ResumeMoveItems(u8 battler) {
  for (BattleEventItem *item = sHead; item; item = item->next)
    if (item->factorType == BTL_EVENT_FACTOR_MOVE && item->ownerBattler == battler) item->flags &= ~BTL_EVITEM_PAUSED;
}

void BattleEvent_ClearTurnPause(void) {
  for (BattleEventItem *item = sHead; item; item = item->next) item->flags &= ~BTL_EVITEM_PAUSED;
}

// Sleep has its own flag, so BattleEvent_ClearTurnPause doesn't wake these items. Unlike a paused
// item, a sleeping one also loses its say in CheckSkip.
void BattleEvent_ItemRotationSleep(u8 battler, u32 factorType) {
  for (BattleEventItem *item = sHead; item; item = item->next)
    if (item->ownerBattler == battler && item->factorType == factorType) item->flags |= BTL_EVITEM_ASLEEP;
}

// TRUE means that the battler has items of this type, even if none of them was asleep.
BOOL BattleEvent_ItemRotationWake(u8 battler, u32 factorType) {
  BOOL found = FALSE;
  for (BattleEventItem *item = sHead; item; item = item->next)
    if (item->ownerBattler == battler && item->factorType == factorType) {
      item->flags &= ~BTL_EVITEM_ASLEEP;
      found = TRUE;
    }
  return found;
}

} // namespace QZ_NS
