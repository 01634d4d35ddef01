// The battle event system: the handler items of abilities, held items,
// moves and position, side and field effects, kept in one list ordered by
// priority, and the dispatch that calls them when the server fires an
// event.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BtlServerFlow;
struct BattleEventItem;

// What an item stands for; 7 is a dispatch filter meaning every type.
enum BtlEventFactorType : u32 {
  BTL_EVENT_FACTOR_MOVE = 0,
  BTL_EVENT_FACTOR_POS = 1,
  BTL_EVENT_FACTOR_SIDE = 2,
  BTL_EVENT_FACTOR_FIELD = 3,
  BTL_EVENT_FACTOR_ABILITY = 4,
  BTL_EVENT_FACTOR_ITEM = 5,
  BTL_EVENT_FACTOR_ISOLATED = 6,
  BTL_EVENT_FACTOR_ALL = 7,
};

enum : u32 {
  BTL_EVENT_ITEM_POOL = 132,
  BTL_EVENT_WORK_VALUES = 7,
};

// An item's flags word: the add level in bits 0-15, the row count in 16-23.
enum : u32 {
  BTL_EVITEM_ADD_LEVEL = 0xFFFF,
  BTL_EVITEM_ROWS_SHIFT = 16,
  BTL_EVITEM_RUNNING = 1u << 24,
  BTL_EVITEM_PAUSED = 1u << 25,
  BTL_EVITEM_TEMP_ITEM = 1u << 26,
  BTL_EVITEM_REMOVE_PENDING = 1u << 27,
  BTL_EVITEM_RECALL = 1u << 28,
  BTL_EVITEM_ALIVE = 1u << 29,
  BTL_EVITEM_ASLEEP = 1u << 30,
};

typedef void (*BattleEventHandler)(BattleEventItem *item, BtlServerFlow *flow, u8 dependId, s32 *work);
// Nonzero skips the item about to be called (its factor type, sub id and
// depend id are given).
typedef u32 (*BattleEventSkipCheck)(BattleEventItem *self, BtlServerFlow *flow, u32 factorType, u32 eventId,
                                    u16 subId, u8 dependId);

struct BattleEventHandlerEntry {
  u32 eventId;
  BattleEventHandler handler;
};

struct BattleEventItem {
  BattleEventItem *prev;
  BattleEventItem *next;
  const BattleEventHandlerEntry *handlers;
  BattleEventSkipCheck skipCheck;
  u32 factorType;
  u32 priorityKey;
  u32 flags;
  s32 work[BTL_EVENT_WORK_VALUES];
  u16 subId;
  u8 dependId;
  u8 ownerBattler;
};

void BattleEvent_Init(void);
BattleEventItem *BattleEvent_AddItem(u32 factorType, u16 subId, u32 priorityClass, u32 subPriority, u8 dependId,
                                     const BattleEventHandlerEntry *handlers, u16 rowCount);
void BattleEventItem_Remove(BattleEventItem *item);
void BattleEvent_RemoveIsolatedItems(void);
void BattleEventItem_ConvertToIsolated(BattleEventItem *item);
BOOL BattleEventItem_IsIsolated(const BattleEventItem *item);
u16 BattleEventItem_GetSubID(const BattleEventItem *item);
u8 HandlerGetMainModule(const BattleEventItem *item);
s32 BattleEventItem_GetWorkValue(const BattleEventItem *item, u32 index);
void BattleEventItem_SetWorkValue(BattleEventItem *item, u32 index, s32 value);
void BattleEventItem_SetTempItemFlag(BattleEventItem *item);
void BattleEventItem_SetRecallEnable(BattleEventItem *item);
void BattleEventItem_AttachSkipCheckHandler(BattleEventItem *item, BattleEventSkipCheck check);
void BattleEventItem_DetachSkipCheckHandler(BattleEventItem *item);

void BattleEvent_CallHandlers(BtlServerFlow *flow, u32 eventId);
void BattleEvent_CallHandlers_game(BtlServerFlow *flow, u32 eventId);
void BattleEvent_ForceCallHandlers(BtlServerFlow *flow, u32 eventId);
void BattleEvent_CallFactorHandlers(BtlServerFlow *flow, u32 eventId, u32 factorType);

BattleEventItem *BattleEvent_SeekItem(u32 factorType, u8 dependId);
BattleEventItem *BattleEvent_GetNextItem(BattleEventItem *item);

void BattleEvent_PausePersistentMoveItems(u8 battler);
void BattleEvent_ResumeMoveItems(u8 battler);
void BattleEvent_ClearTurnPause(void);
void BattleEvent_ItemRotationSleep(u8 battler, u32 factorType);
BOOL BattleEvent_ItemRotationWake(u8 battler, u32 factorType);

void BattleEvent_DebugPrintFactorList(void);

} // namespace QZ_NS
