// The battle event system: the handlers of abilities, held items, moves and
// field, side and position effects, registered as items of one list ordered
// by priority, and the walk that calls them when the server flow raises an
// event.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BtlServerFlow;
struct BattleEventItem;
struct VoskCon;

// What an item stands for; its registration gives it its priority class.
enum : u32 {
  EVENT_FACTOR_MOVE = 0,
  EVENT_FACTOR_POS = 1,
  EVENT_FACTOR_SIDE = 2,
  EVENT_FACTOR_FIELD = 3,
  EVENT_FACTOR_ABILITY = 4,
  EVENT_FACTOR_ITEM = 5,
  EVENT_FACTOR_ISOLATED = 6,
  EVENT_FACTOR_ALL = 7,  // a filter only: every kind
};

enum : u32 {
  BTL_EVENT_ITEMS = 132,
  BTL_EVENT_WORK_WORDS = 7,
};

// An item's flags: its add depth in bits 0-15, its handler rows in 16-23.
enum : u32 {
  EVITEM_DEPTH_MASK = 0xFFFF,
  EVITEM_COUNT_SHIFT = 16,
  EVITEM_RUNNING = 1u << 24,
  EVITEM_PAUSED = 1u << 25,
  EVITEM_TEMP = 1u << 26,
  EVITEM_REMOVE = 1u << 27,
  EVITEM_RECALL = 1u << 28,
  EVITEM_IN_USE = 1u << 29,
  EVITEM_ASLEEP = 1u << 30,
  EVITEM_RETURNING = 1u << 31,  // left the list during a walk, back to the pool when the walk ends
};

typedef void (*BattleEventHandler)(BattleEventItem *item, BtlServerFlow *flow, u8 ownerId, s32 *work);
// Non-zero suppresses the call of the item about to be called.
typedef BOOL (*BattleEventSkipCheck)(BattleEventItem *self, BtlServerFlow *flow, u32 factor, u32 event, u16 subId,
                                     u8 ownerId);

// A handler list's row: its event id comes from the ROM.
struct BattleEventHandlerRow {
  u32 event;
  BattleEventHandler handler;
};

struct BattleEventItem {
  BattleEventItem *prev;
  BattleEventItem *next;
  const BattleEventHandlerRow *handlers;
  BattleEventSkipCheck skipCheck;
  s32 factor;
  s32 orderKey;
  u32 flags;
  s32 work[BTL_EVENT_WORK_WORDS];
  u16 subId;
  u8 ownerId;
  u8 ownerVren;
};

void BattleEvent_Init(void);
BattleEventItem *BattleEvent_AddItem(u32 factor, u16 subId, u32 priority, u32 subPriority, u8 ownerId,
                                     const BattleEventHandlerRow *handlers, u32 count);
void BattleEventItem_Remove(BattleEventItem *item);
void BattleEvent_ClearItem(BattleEventItem *item);
void BattleEvent_DebugPrintFactorList(void);

void BattleEventItem_ConvertToIsolated(BattleEventItem *item);
BOOL BattleEventItem_IsIsolated(const BattleEventItem *item);
void BattleEvent_RemoveIsolatedItems(void);

u16 BattleEventItem_GetSubID(const BattleEventItem *item);
u8 HandlerGetMainModule(const BattleEventItem *item);
s32 BattleEventItem_GetWorkValue(const BattleEventItem *item, u32 index);
void BattleEventItem_SetWorkValue(BattleEventItem *item, u32 index, s32 value);
void BattleEventItem_SetTempItemFlag(BattleEventItem *item);
void BattleEventItem_SetRecallEnable(BattleEventItem *item);
void BattleEventItem_AttachSkipCheckHandler(BattleEventItem *item, BattleEventSkipCheck callback);
void BattleEventItem_DetachSkipCheckHandler(BattleEventItem *item);

BattleEventItem *BattleEvent_SeekItem(u32 factor, u8 ownerId);
BattleEventItem *BattleEvent_GetNextItem(BattleEventItem *item);

void BattleEvent_CallHandlers(BtlServerFlow *flow, u32 event);
void BattleEvent_CallHandlers_game(BtlServerFlow *flow, u32 event);
void BattleEvent_CallFactorHandlers(BtlServerFlow *flow, u32 event, u32 factorType);
void BattleEvent_ForceCallHandlers(BtlServerFlow *flow, u32 event);
void BattleEvent_CallHandlersCore(BtlServerFlow *flow, u32 event, u32 filter, BOOL checkSkip);
BOOL BattleEvent_CheckSkip(BtlServerFlow *flow, const BattleEventItem *item, u32 event);

void BattleEvent_PausePersistentMoveItems(u8 id);
void BattleEvent_ResumeMoveItems(u8 id);
void BattleEvent_ClearTurnPause(void);
void BattleEvent_ItemRotationSleep(u8 id, u32 factor);
BOOL BattleEvent_ItemRotationWake(u8 id, u32 factor);

// The move registration's answer, asked by the pause.
BOOL MoveEventItem_IsPersistent(const BattleEventItem *item, const s32 *work);
// The creature container the move sweep keeps for its damage cap; none
// while no sweep reply has published one.
VoskCon *PortSweep_GetDamageContainer(void);

} // namespace QZ_NS
