// Items used from the field: each item's field-use id picks a menu use, a
// field use (the registered buttons) and a check that refuses a use here
// with a code; the tasks the uses start (the bicycle, the dowsing machine,
// the key items' message).
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;
struct PlayerAvatar;
struct TaskManager;

// What a check looks at, filled from the field system.
struct ItemCheckUseData {
  u32 mapId;
  u32 playerState;
  u16 flags;             // bit 0 a companion trainer follows, bit 1 the costume
  u16 facingBehavior;
  u16 standingBehavior;
  PlayerAvatar *avatar;
  FieldSystem *fs;
};

struct RegisteredItemWork;
// An application a registered item opens, its argument record returned.
typedef void *(*ItemAppCreator)(RegisteredItemWork *work);

struct RegisteredItemWork {
  FieldSystem *fs;
  ItemCheckUseData check;
  ItemAppCreator creator;
  void *appArgs;
  u16 item;
  u8 step;
  u8 skipWait;
};

// The start menu's record for a use from the bag.
struct ItemMenuUseContext {
  TaskManager *task;
  u16 item;
  u8 partySlot;
};

// Refusal codes: 0 allowed, 1 the bicycle can't be left, 2 a companion
// trainer is with the player, 3 in costume, -1 not here.
typedef s32 (*ItemCheckUseFunc)(const ItemCheckUseData *data);
typedef BOOL (*ItemFieldUseFunc)(RegisteredItemWork *work);
typedef void (*ItemMenuUseFunc)(ItemMenuUseContext *context, const ItemCheckUseData *data);

enum : u32 { ITEM_USE_MENU = 0, ITEM_USE_FIELD = 1, ITEM_USE_CHECK = 2, ITEM_FIELD_USE_IDS = 30 };
// What the registered button did: nothing, an application started, handled
// in the field.
enum : u32 { ITEM_BUTTON_NOTHING = 0, ITEM_BUTTON_APPLICATION = 1, ITEM_BUTTON_HANDLED = 2 };

void *GetItemFieldUseFunc(u32 kind, u16 id);
void ItemCheckUseData_Init(FieldSystem *fs, ItemCheckUseData *data);
u32 UseRegisteredItemButtonInField(FieldSystem *fs, u32 button);
BOOL Leftover_CanPlantBerry(void *any);

s32 ItemCheckUseFunc_Bicycle(const ItemCheckUseData *data);
s32 ItemCheckUseFunc_FishingRod(const ItemCheckUseData *data);
s32 ItemCheckUseFunc_EscapeRope(const ItemCheckUseData *data);
s32 ItemCheckUseFunc_Dummy(const ItemCheckUseData *data);
s32 ItemCheckUseFunc_Berry(const ItemCheckUseData *data);

BOOL Task_PrintRegisteredKeyItemUseMessage(TaskManager *task);
BOOL Task_MountOrDismountBicycle(TaskManager *task);
BOOL Task_ActivateDowsingMchnUI(TaskManager *task);
BOOL Task_RegisteredItem_GoToApp(TaskManager *task);
BOOL Task_UseItemInFlipriChamber(TaskManager *task);

// The ruin chamber's reaction to an item: the script and its four values.
struct FlipriChamberWork {
  u32 script;
  u16 args[4];
};

} // namespace QZ_NS
