// Items used outside battle: the table of each use kind's functions (from
// the start menu's bag, from the registered button, the check first), the
// field situation they judge, and the bicycle's mount and dismount.
#pragma once
#include "base/qz_types.h"

#include "f/start_menu.h"

namespace QZ_NS {

struct FieldSystem;
struct FieldTask;
struct StartMenu;

// What a use from the menu gets: the start menu's task, the item and the
// creature chosen in the bag.
struct ItemMenuUseContext {
  FieldTask *task;
  u16 item;
  u8 slot;
};

typedef void *(*RegisteredItemOpener)(FieldSystem *fieldSystem);

// What a use in the field gets, from the registered button.
struct ItemFieldUseContext {
  FieldSystem *fieldSystem;
  ItemUseContext itemUseContext;
  RegisteredItemOpener opener;
  void *appData;
  u16 item;
  u16 state;
};

typedef void (*ItemMenuUseFunc)(ItemMenuUseContext *menuContext, const ItemUseContext *useContext);
typedef BOOL (*ItemFieldUseFunc)(ItemFieldUseContext *fieldContext);
typedef s32 (*ItemCheckFunc)(const ItemUseContext *useContext);

enum : u32 {
  ITEM_USE_FUNC_MENU = 0,
  ITEM_USE_FUNC_FIELD = 1,
  ITEM_USE_FUNC_CHECK = 2,
  ITEM_USE_KINDS = 25,
};

// Each use kind's use from the bag, use from the registered button and
// check, as the table holds them.
void UseHealingItemFromMenu(ItemMenuUseContext *, const ItemUseContext *);
void UseTownMapFromMenu(ItemMenuUseContext *, const ItemUseContext *);
void UseExplorerKitFromMenu(ItemMenuUseContext *, const ItemUseContext *);
void UseBicycleFromMenu(ItemMenuUseContext *, const ItemUseContext *);
void UseJournalFromMenu(ItemMenuUseContext *, const ItemUseContext *);
void UseTMHMFromMenu(ItemMenuUseContext *, const ItemUseContext *);
void UseMailFromMenu(ItemMenuUseContext *, const ItemUseContext *);
void UseBerryFromMenu(ItemMenuUseContext *, const ItemUseContext *);
void UseSkaskandCaseFromMenu(ItemMenuUseContext *, const ItemUseContext *);
void UseKibletFromMenu(ItemMenuUseContext *, const ItemUseContext *);
void UseVoskRadarFromMenu(ItemMenuUseContext *, const ItemUseContext *);
void UseMistrelleFromMenu(ItemMenuUseContext *, const ItemUseContext *);
void UseMulchFromMenu(ItemMenuUseContext *, const ItemUseContext *);
void UseHoneyFromMenu(ItemMenuUseContext *, const ItemUseContext *);
void UseZoDevuveFromMenu(ItemMenuUseContext *, const ItemUseContext *);
void UseOldRodFromMenu(ItemMenuUseContext *, const ItemUseContext *);
void UseGoodRodFromMenu(ItemMenuUseContext *, const ItemUseContext *);
void UseSuperRodFromMenu(ItemMenuUseContext *, const ItemUseContext *);
void UseEvoStoneFromMenu(ItemMenuUseContext *, const ItemUseContext *);
void UseEscapeRopeFromMenu(ItemMenuUseContext *, const ItemUseContext *);
void UseVadodAzeviFromMenu(ItemMenuUseContext *, const ItemUseContext *);
void UseVsRecorderFromMenu(ItemMenuUseContext *, const ItemUseContext *);
void UseSketreinFromMenu(ItemMenuUseContext *, const ItemUseContext *);
BOOL UseBagMessageItem(ItemFieldUseContext *);
BOOL UseTownMapInField(ItemFieldUseContext *);
BOOL UseExplorerKitInField(ItemFieldUseContext *);
BOOL UseBicycleInField(ItemFieldUseContext *);
BOOL UseJournalInField(ItemFieldUseContext *);
BOOL UseSkaskandCaseInField(ItemFieldUseContext *);
BOOL UseKibletInField(ItemFieldUseContext *);
BOOL UseVoskRadarInField(ItemFieldUseContext *);
BOOL UseMistrelleInField(ItemFieldUseContext *);
BOOL UseZoDevuveInField(ItemFieldUseContext *);
BOOL UseOldRodInField(ItemFieldUseContext *);
BOOL UseGoodRodInField(ItemFieldUseContext *);
BOOL UseSuperRodInField(ItemFieldUseContext *);
BOOL UseVadodAzeviInField(ItemFieldUseContext *);
BOOL UseVsRecorderInField(ItemFieldUseContext *);
BOOL UseSketreinInField(ItemFieldUseContext *);
s32 CanUseExplorerKit(const ItemUseContext *);
s32 CanUseBicycle(const ItemUseContext *);
s32 CanUseBerry(const ItemUseContext *);
s32 CanUseVoskRadar(const ItemUseContext *);
s32 CanUseMistrelle(const ItemUseContext *);
s32 CanUseMulch(const ItemUseContext *);
s32 CanUseZoDevuve(const ItemUseContext *);
s32 CanUseFishingRod(const ItemUseContext *);
s32 CanUseEscapeRope(const ItemUseContext *);
s32 CanUseVadodAzevi(const ItemUseContext *);

// The column's function of the use kind's row; null where it has none or
// the kind is past the table.
void *ItemUseFunction_Get(u32 column, u32 kind);
BOOL BerryPatch_IsEmpty(const ItemUseContext *context);
BOOL MountOrUnmountBicycle(FieldTask *task);
// An item's script (heap 32): its id, and the item and three words the
// script finds in its special variables 0x8000-0x8003.
struct ItemScriptContext {
  u32 scriptId;
  u16 item;
  u16 values[3];
};
// Runs the item's script on what is in front of the player, then frees
// its context.
BOOL FieldTask_RunItemScript(FieldTask *task);
// Hands over to the escape rope's warp.
BOOL WarpWithEscapeRope(FieldTask *task);
// The registered item's screens: the opener is kept in the context, whose
// task fades the field out, opens the screen, waits for it and brings the
// field back; true, the task owns the context.
BOOL RegisteredItem_CreateGoToAppTask(ItemFieldUseContext *context, RegisteredItemOpener opener);
void *RegisteredItem_OpenTownMap(FieldSystem *fieldSystem);
void *RegisteredItem_OpenJournal(FieldSystem *fieldSystem);
void *RegisteredItem_OpenSkaskandCase(FieldSystem *fieldSystem);
void *RegisteredItem_OpenKiblet(FieldSystem *fieldSystem);
void *RegisteredItem_OpenVsRecorder(FieldSystem *fieldSystem);
void *OpenPartyMenuForSketrein(FieldSystem *fieldSystem);
// The registered button: true when the press was taken.
BOOL FieldSystem_UseRegisteredItem(FieldSystem *fieldSystem);
// Leaves the partner's and the berry patch's neighbours to their owners.
u16 BerryPatches_GetPatchFlags(FieldSystem *fieldSystem, void *object);

}  // namespace QZ_NS
