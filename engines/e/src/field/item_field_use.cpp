// Items used from the field: the field-use table, the checks that refuse a
// use here, the registered buttons, and the tasks the uses start.
#include "e/item_field_use.h"

#include <cstring>

#include "base/machine_mem.h"

#include "e/bottom_screen_manager.h"
#include "e/bag.h"
#include "e/field_app_launchers.h"
#include "e/field_map.h"
#include "e/fishing.h"
#include "e/screen_fade.h"
#include "e/script.h"
#include "e/field_system.h"
#include "e/field_task.h"
#include "e/field_bgm.h"
#include "e/heap.h"
#include "e/item.h"
#include "e/map_header.h"
#include "e/map_object.h"
#include "e/movement_command.h"
#include "e/msg_data.h"
#include "e/player_avatar.h"
#include "e/player_data.h"
#include "e/rom_table.h"
#include "e/ruin_chambers.h"
#include "e/services.h"
#include "e/sound_bgm.h"
#include "e/sound_radio.h"
#include "e/sound_retro.h"
#include "e/start_menu.h"
#include "e/string_util.h"
#include "e/system.h"
#include "e/text_printer.h"
#include "e/vars_flags.h"
#include "e/walking_companion.h"
#include "e/window.h"
#include "e/window_frame.h"

namespace QZ_NS {

namespace {
enum : u32 {
  HEAP_WORK = 11,
  HEAP_MESSAGE = 11,
  TEXT_LENGTH = 128,
  MESSAGE_LAYER = 3,
  FONT = 1,
  MESSAGES = 27,
  BANK_KEY_ITEMS = 10,
  MSG_SOUNDS_OFF = 104,
  MSG_SOUNDS_ON = 105,
  ITEM_DOWSING = 471,
  BOTTOM_APP_DOWSING = 4,
  BOTTOM_IDLE = 1,
  BEHAVIOR_VERY_TALL_GRASS = 3,
  BEHAVIOR_MUD = 0xA4,
  BRIDGE_FIRST = 0x70,
  BRIDGE_LAST = 0x73,
  OBJECT_RAISED = 1u << 28,
  COMPANION_GETTING_OFF = 48,
  COMPANION_GETTING_ON = 56,
  BICYCLE_MUSIC = 1013,
  SPRITE_WALKING = 0,
  SPRITE_CYCLING = 1,
  KEYS_TO_CLOSE = PAD_BUTTON_A | PAD_BUTTON_B | PAD_KEY_UP | PAD_KEY_DOWN | PAD_KEY_LEFT | PAD_KEY_RIGHT,
};
// Raised in the field's status flags by the bicycle's button use and by the dowsing task.
constexpr u8 FIELD_STATUS_ITEM_TASK = 0x80;
// The rods, and the heap a rod's environment takes from a registered button.
enum : u32 { ROD_OLD = 0, ROD_GOOD = 1, ROD_SUPER = 2, HEAP_ROD_FIELD = 4 };
// The results of the use checks: 0 lets the item be used, and another value is the code
// StartRefusal turns into a message.
constexpr s32 NOT_HERE = -1, BIKE_LOCKED = 1, WITH_COMPANION = 2, IN_COSTUME = 3;

// The dialog's window on layer 3 and its frame's first tile and palette.
QZ_MACHDATA WindowTemplate sItemMessageWindow;
VAZ_ROM_TABLE("item_field_use_sItemMessageWindow", sItemMessageWindow, "u8*6,u16")
QZ_MACHDATA u16 sItemMessageFrame[2];
VAZ_ROM_TABLE("item_field_use_sItemMessageFrame", sItemMessageFrame, "u16")
// The items whose field use keeps the player in the field.
QZ_MACHDATA u16 sStayInFieldItemIds[8];
VAZ_ROM_TABLE("item_field_use_sStayInFieldItemIds", sStayInFieldItemIds, "u16")

struct ItemMessageWork {
  Window window;
  // Owned by the message task, which deletes it in its last step; the printer works from it until
  // then.
  String *text;
  u8 printer;
  u8 step;
};

// Takes over text. The caller must not delete it or use it again, and its own work isn't needed by
// the message, so that can be freed at once.
void StartMessage(FieldSystem *fs, String *text) {
  auto *w = static_cast<ItemMessageWork *>(Heap_Alloc(HEAP_MESSAGE, sizeof(ItemMessageWork)));
  std::memset(w, 0, sizeof *w);
  w->text = text;
  FieldSystem_CreateTask(fs, Task_PrintRegisteredKeyItemUseMessage, w);
}

String *NewText() { return String_New(TEXT_LENGTH, HEAP_MESSAGE); }

void StartRefusal(FieldSystem *fs, s32 code) {
  String *text = NewText();
  GetItemUseErrorMessage(Save_PlayerData_GetProfile(fs->saveData), text, 0, (u32)code, HEAP_MESSAGE);
  StartMessage(fs, text);
}

s32 CompanionOrCostume(const ItemCheckUseData *d) {
  // The companion is tested first, so with both flags set the player is told about the companion.
  if (d->flags & 1) return WITH_COMPANION;
  if (d->flags & 2) return IN_COSTUME;
  return 0;
}

// ---------------------------------------------------------------- field uses

BOOL FieldUse_Generic(RegisteredItemWork *work) {
  String *text = NewText();
  if (TryFormatRegisteredKeyItemUseMessage(work->fs->saveData, text, work->item, HEAP_MESSAGE)) {
    StartMessage(work->fs, text);
  } else {
    // No message was made, so no task takes the text and it has to be deleted here.
    String_Delete(text);
  }
  return FALSE;
}

BOOL FieldUse_Bicycle(RegisteredItemWork *work) {
  FieldSystem_CreateTask(work->fs, Task_MountOrDismountBicycle, nullptr);
  work->fs->statusFlags |= FIELD_STATUS_ITEM_TASK;
  // FALSE tells UseRegisteredItemButtonInField to free the work. The started task gets no
  // environment, so it doesn't miss it.
  return FALSE;
}

BOOL FieldUse_Rod(RegisteredItemWork *work, u32 rod) {
  // The rod's task gets an environment of its own, from another heap than the one MenuUse_Rod asks
  // for, and doesn't depend on the work.
  FieldSystem_CreateTask(work->fs, Task_OverworldFish, CreateFishingRodTaskEnv(work->fs, HEAP_ROD_FIELD, rod));
  return FALSE;
}
BOOL FieldUse_OldRod(RegisteredItemWork *work) { return FieldUse_Rod(work, ROD_OLD); }
BOOL FieldUse_GoodRod(RegisteredItemWork *work) { return FieldUse_Rod(work, ROD_GOOD); }
BOOL FieldUse_SuperRod(RegisteredItemWork *work) { return FieldUse_Rod(work, ROD_SUPER); }

// Items that open an application from their button: the trip there and
// back keeps the work.
void *CreateBerryPots(RegisteredItemWork *work) { return BerryPots_LaunchApp(work->fs); }
void *CreateMufirkReport(RegisteredItemWork *work) { return MufirkReport_LaunchApp(work->fs); }
BOOL GoToApp(RegisteredItemWork *work, ItemAppCreator creator) {
  work->creator = creator;
  FieldSystem_CreateTask(work->fs, Task_RegisteredItem_GoToApp, work);
  // TRUE leaves the work to the task, which uses it as its environment and frees it in its last
  // step.
  return TRUE;
}
BOOL FieldUse_BerryPots(RegisteredItemWork *work) { return GoToApp(work, CreateBerryPots); }
BOOL FieldUse_MufirkReport(RegisteredItemWork *work) { return GoToApp(work, CreateMufirkReport); }

BOOL FieldUse_DowsingMchn(RegisteredItemWork *work) {
  FieldSystem_CreateTask(work->fs, Task_ActivateDowsingMchnUI, nullptr);
  return FALSE;
}

BOOL FieldUse_YvSounds(RegisteredItemWork *work) {
  String *text = NewText();
  // The message goes by the state before the toggle below; toggling first would pick the other
  // one.
  ReadMsgData_NewVarc_ExistingString(MESSAGES, BANK_KEY_ITEMS, SoundSys_GetYVSoundsState() ? MSG_SOUNDS_ON : MSG_SOUNDS_OFF,
                                     HEAP_MESSAGE, text);
  SoundSys_ToggleYVSounds();
  StartMessage(work->fs, text);
  return FALSE;
}

// ---------------------------------------------------------------- menu uses

enum : u32 { HEAP_CHAMBER = 32, CHAMBER_SCRIPT = 3 };
enum : u8 { PARTY_MODE_USE_ITEM = 5, PARTY_MODE_TEACH = 6, PARTY_MODE_EVOLVE = 16 };
constexpr u16 ITEM_WATER_STONE = 84;

// Uses that go on in the field: the start menu hands over to the task once
// the map is back.
void LeaveInField(ItemMenuUseContext *context, TaskFunc func, void *env) {
  // env passes to func along with the start menu's task, so it must be what that function expects:
  // null for the bicycle and the dowsing screen, a heap record for the others.
  StartMenu_LeaveFieldTask(context->task, func, env);
}

void MenuUse_Bicycle(ItemMenuUseContext *context, const ItemCheckUseData *) {
  LeaveInField(context, Task_MountOrDismountBicycle, nullptr);
}

void MenuUse_Rod(ItemMenuUseContext *context, u32 rod) {
  FieldSystem *fs = TaskManager_GetFieldSystem(context->task);
  LeaveInField(context, Task_OverworldFish, CreateFishingRodTaskEnv(fs, HEAP_WORK, rod));
}
void MenuUse_OldRod(ItemMenuUseContext *context, const ItemCheckUseData *) { MenuUse_Rod(context, ROD_OLD); }
void MenuUse_GoodRod(ItemMenuUseContext *context, const ItemCheckUseData *) { MenuUse_Rod(context, ROD_GOOD); }
void MenuUse_SuperRod(ItemMenuUseContext *context, const ItemCheckUseData *) { MenuUse_Rod(context, ROD_SUPER); }

void MenuUse_DowsingMchn(ItemMenuUseContext *context, const ItemCheckUseData *) {
  LeaveInField(context, Task_ActivateDowsingMchnUI, nullptr);
}

// One of the item leaves the bag as its use starts.
void TakeOne(FieldSystem *fs, u16 item) { Bag_TakeItem(Save_Bag_Get(fs->saveData), item, 1, HEAP_WORK); }

void MenuUse_Honey(ItemMenuUseContext *context, const ItemCheckUseData *) {
  FieldSystem *fs = TaskManager_GetFieldSystem(context->task);
  const u32 size = GetHoneySweetScentWorkSize();
  void *work = Heap_Alloc(HEAP_WORK, size);
  // Zeroing puts the task in its state 0, the weather check.
  std::memset(work, 0, size);
  LeaveInField(context, Task_HoneyOrSweetScent, work);
  // Honey is spent as soon as the use starts, even if the weather or an empty patch brings
  // nothing.
  TakeOne(fs, context->item);
}

// The ruin chamber answers an item used on its spot with its script 3.
void ReactInChamber(ItemMenuUseContext *context) {
  // Task_UseItemInFlipriChamber frees this record. The item is its first argument and reaches the
  // script in variable 0x8000.
  auto *w = static_cast<FlipriChamberWork *>(Heap_Alloc(HEAP_CHAMBER, sizeof(FlipriChamberWork)));
  *w = {CHAMBER_SCRIPT, {context->item, 0, 0, 0}};
  LeaveInField(context, Task_UseItemInFlipriChamber, w);
}

void MenuUse_EscapeRope(ItemMenuUseContext *context, const ItemCheckUseData *) {
  FieldSystem *fs = TaskManager_GetFieldSystem(context->task);
  if (CheckUseEscapeRopeInFlipriChamber(fs)) {
    ReactInChamber(context);
    // Returns before TakeOne, so a rope the chamber answers to stays in the bag, unlike one used
    // to leave a map.
    return;
  }
  LeaveInField(context, Task_FieldEscapeRope, CreateFieldEscapeRopeTaskEnv(fs, HEAP_WORK));
  TakeOne(fs, context->item);
}

// Items that open their application from the bag: its return frees the
// record and opens the bag again.
void OpenFromBag(ItemMenuUseContext *context, void *args) {
  auto *menu = static_cast<StartMenu *>(TaskManager_GetEnvironment(context->task));
  // The arguments stay with the start menu while the application runs, so that the return function
  // can find them.
  menu->appArgs = args;
  StartMenu_SetExitTaskFunc(menu, Task_ReturnToMenuFromAppItem);
}
void MenuUse_BerryPots(ItemMenuUseContext *context, const ItemCheckUseData *) {
  OpenFromBag(context, BerryPots_LaunchApp(TaskManager_GetFieldSystem(context->task)));
}
void MenuUse_MufirkReport(ItemMenuUseContext *context, const ItemCheckUseData *) {
  OpenFromBag(context, MufirkReport_LaunchApp(TaskManager_GetFieldSystem(context->task)));
}

// Items used on a creature: the party menu in the item's mode, its return
// the start menu's.
void OpenPartyMenu(ItemMenuUseContext *context, u8 mode, u16 move) {
  FieldSystem *fs = TaskManager_GetFieldSystem(context->task);
  PartyMenuArgs *args = PartyMenu_CreateArgs(HEAP_WORK, fs, 0, mode);
  // The item, move and slot are filled in before the launch, which hands the arguments to the
  // party menu.
  args->item = context->item;
  args->move = move;
  args->slot = context->partySlot;
  PartyMenu_LaunchApp(fs, args);
  auto *menu = static_cast<StartMenu *>(TaskManager_GetEnvironment(context->task));
  menu->appArgs = args;
  StartMenu_SetExitTaskFunc(menu, Task_StartMenu_HandleReturn_Voskel);
}
void MenuUse_OnCreature(ItemMenuUseContext *context, const ItemCheckUseData *) {
  OpenPartyMenu(context, PARTY_MODE_USE_ITEM, 0);
}
void MenuUse_TMHM(ItemMenuUseContext *context, const ItemCheckUseData *) {
  // The move is looked up now, so the party menu knows what to teach; the other two modes pass 0.
  OpenPartyMenu(context, PARTY_MODE_TEACH, TMHMGetMove(context->item));
}
void MenuUse_EvoStone(ItemMenuUseContext *context, const ItemCheckUseData *) {
  // The chamber is asked first. Only when it doesn't answer does a water stone open the party menu
  // like the other stones.
  if (context->item == ITEM_WATER_STONE && CheckUseWaterStoneInFlipriChamber(TaskManager_GetFieldSystem(context->task))) {
    ReactInChamber(context);
    return;
  }
  OpenPartyMenu(context, PARTY_MODE_EVOLVE, 0);
}

// The null entries differ in meaning: without a field function the button does nothing, while
// without a check the use goes ahead unchecked. To refuse a use, a row needs
// ItemCheckUseFunc_Dummy.
struct FieldUseRow {
  ItemMenuUseFunc menu;
  ItemFieldUseFunc field;
  ItemCheckUseFunc check;
};

// By field-use id: the uses from the bag, from a registered button, and the
// check before either.
QZ_MACHDATA FieldUseRow sItemFieldUseFuncs[ITEM_FIELD_USE_IDS] = {
    /* 0 */ {nullptr, FieldUse_Generic, nullptr},
    /* 1 */ {MenuUse_OnCreature, nullptr, nullptr},
    /* 2 */ {nullptr, nullptr, ItemCheckUseFunc_Dummy},
    /* 3 */ {nullptr, nullptr, ItemCheckUseFunc_Dummy},
    /* 4 */ {MenuUse_Bicycle, FieldUse_Bicycle, ItemCheckUseFunc_Bicycle},
    /* 5 */ {nullptr, nullptr, ItemCheckUseFunc_Dummy},
    /* 6 */ {MenuUse_TMHM, nullptr, nullptr},
    /* 7 */ {nullptr, nullptr, nullptr},
    /* 8 */ {MenuUse_OnCreature, nullptr, ItemCheckUseFunc_Berry},
    /* 9 */ {nullptr, nullptr, ItemCheckUseFunc_Dummy},
    /* 10 */ {nullptr, nullptr, nullptr},
    /* 11 */ {nullptr, nullptr, ItemCheckUseFunc_Dummy},
    /* 12 */ {nullptr, nullptr, ItemCheckUseFunc_Dummy},
    /* 13 */ {nullptr, nullptr, ItemCheckUseFunc_Dummy},
    /* 14 */ {MenuUse_Honey, nullptr, nullptr},
    /* 15 */ {nullptr, nullptr, ItemCheckUseFunc_Dummy},
    /* 16 */ {MenuUse_OldRod, FieldUse_OldRod, ItemCheckUseFunc_FishingRod},
    /* 17 */ {MenuUse_GoodRod, FieldUse_GoodRod, ItemCheckUseFunc_FishingRod},
    /* 18 */ {MenuUse_SuperRod, FieldUse_SuperRod, ItemCheckUseFunc_FishingRod},
    /* 19 */ {nullptr, FieldUse_Generic, nullptr},
    /* 20 */ {MenuUse_EvoStone, nullptr, nullptr},
    /* 21 */ {MenuUse_EscapeRope, nullptr, ItemCheckUseFunc_EscapeRope},
    /* 22 */ {nullptr, nullptr, ItemCheckUseFunc_Dummy},
    /* 23 */ {nullptr, nullptr, nullptr},
    /* 24 */ {MenuUse_BerryPots, FieldUse_BerryPots, nullptr},
    /* 25 */ {MenuUse_MufirkReport, FieldUse_MufirkReport, nullptr},
    /* 26 */ {MenuUse_DowsingMchn, FieldUse_DowsingMchn, nullptr},
    /* 27 */ {nullptr, FieldUse_YvSounds, nullptr},
    /* 28 */ {nullptr, nullptr, nullptr},
    /* 29 */ {nullptr, nullptr, nullptr},
};

bool StaysInField(u16 item) {
  for (u16 id : sStayInFieldItemIds)
    if (id == item) return true;
  return false;
}
} // namespace

void *GetItemFieldUseFunc(u32 kind, u16 id) {
  // The id comes from item data, so one past the table gives null, which the button's code takes
  // as no use.
  if (id >= ITEM_FIELD_USE_IDS) return nullptr;
  const FieldUseRow &row = sItemFieldUseFuncs[id];
  // The three columns have different function types, so the caller must cast the result back to
  // the type of the kind it asked for. A kind that is neither menu nor field gives the check.
  if (kind == ITEM_USE_MENU) return reinterpret_cast<void *>(row.menu);
  if (kind == ITEM_USE_FIELD) return reinterpret_cast<void *>(row.field);
  return reinterpret_cast<void *>(row.check);
}

void ItemCheckUseData_Init(FieldSystem *fs, ItemCheckUseData *d) {
  std::memset(d, 0, sizeof *d);
  PlayerAvatar *avatar = fs->playerAvatar;
  VarsFlags *flags = Save_VarsFlags_Get(fs->saveData);
  d->mapId = (u32)fs->location->mapId;
  d->playerState = (u32)PlayerAvatar_GetState(avatar);
  // Bit 1 stands for the follower and bit 2 for the costume, as CompanionOrCostume tests them.
  if (Save_VarsFlags_CheckHaveFollower(flags)) d->flags |= 1;
  if (Save_VarsFlags_CheckKrafiamCostumeFlag(flags)) d->flags |= 2;
  s32 x = PlayerAvatar_GetXCoord(avatar), z = PlayerAvatar_GetZCoord(avatar);
  d->standingBehavior = GetMetatileBehavior(fs, x, z);
  // Steps one tile ahead: from (10, 5), direction 3 reads (11, 5) and direction 0 reads (10, 4).
  // An unknown direction reads the player's own tile again.
  switch (PlayerAvatar_GetFacingDirection(avatar)) {
    case 0: z--; break;
    case 1: z++; break;
    case 2: x--; break;
    case 3: x++; break;
    default: break;
  }
  d->facingBehavior = GetMetatileBehavior(fs, x, z);
  d->avatar = avatar;
  d->fs = fs;
}

s32 ItemCheckUseFunc_Bicycle(const ItemCheckUseData *d) {
  // The order decides which message is shown: companion or costume, then a locked bicycle, and
  // last the place itself. The first that applies wins.
  if (const s32 code = CompanionOrCostume(d)) return code;
  if (PlayerAvatar_CheckBikeStateLocked(d->avatar)) return BIKE_LOCKED;
  if (d->standingBehavior == BEHAVIOR_VERY_TALL_GRASS || d->standingBehavior == BEHAVIOR_MUD) return NOT_HERE;
  if (!MapHeader_IsBikeAllowed(d->mapId)) return NOT_HERE;
  // Surfing is refused whatever the map allows.
  return d->playerState == PLAYER_STATE_SURFING ? NOT_HERE : 0;
}

s32 ItemCheckUseFunc_FishingRod(const ItemCheckUseData *d) {
  if (const s32 code = CompanionOrCostume(d)) return code;
  // Looks at the tile ahead, not the one stood on, as the line is cast in front of the player.
  if (!MetatileBehavior_IsSurfableWater((u8)d->facingBehavior)) return NOT_HERE;
  // Behaviors 0x70 to 0x73, both included, count as a bridge. On one, fishing is refused only
  // while the player's object has the raised bit; with the bit clear the check passes.
  const bool bridge = d->standingBehavior >= BRIDGE_FIRST && d->standingBehavior <= BRIDGE_LAST;
  if (bridge && MapObject_TestFlagsBits(PlayerAvatar_GetMapObject(d->avatar), OBJECT_RAISED)) return NOT_HERE;
  return 0;
}

s32 ItemCheckUseFunc_EscapeRope(const ItemCheckUseData *d) {
  if (const s32 code = CompanionOrCostume(d)) return code;
  // The chamber's own rule comes before the map's, so the rope works there even where the map
  // forbids it. MenuUse_EscapeRope asks in the same order.
  if (CheckUseEscapeRopeInFlipriChamber(d->fs) || MapHeader_IsEscapeRopeAllowed(d->mapId)) return 0;
  return NOT_HERE;
}

s32 ItemCheckUseFunc_Dummy(const ItemCheckUseData *) { return NOT_HERE; }
s32 ItemCheckUseFunc_Berry(const ItemCheckUseData *) { return 0; }
BOOL Leftover_CanPlantBerry(void *) { return FALSE; }

u32 UseRegisteredItemButtonInField(FieldSystem *fs, u32 button) {
  if (button != 1 && button != 2) {
    QJX_AssertFail();
    return ITEM_BUTTON_NOTHING;
  }
  VarsFlags *flags = Save_VarsFlags_Get(fs->saveData);
  // In these places and modes, or while the bottom screen is not idle, the button does nothing at
  // all, not even a refusal.
  if (FieldSystem_MapIsBattleTowerMultiPartnerSelectRoom(fs) || Save_VarsFlags_CheckOskabelSysFlag(flags) ||
      Save_VarsFlags_CheckBugContestFlag(flags) || ov01_021F6B10(fs) != BOTTOM_IDLE)
    return ITEM_BUTTON_NOTHING;
  Bag *bag = Save_Bag_Get(fs->saveData);
  const u16 item = button == 1 ? Bag_GetRegisteredItem1(bag) : Bag_GetRegisteredItem2(bag);
  // The dowsing screen is up already, so opening it again is pointless.
  if (item == ITEM_DOWSING && ov01_021F6B00(fs) == BOTTOM_APP_DOWSING) return ITEM_BUTTON_NOTHING;
  // The item's field-use attribute picks the row, and that row gives both the check and the use.
  const u16 id = (u16)GetItemAttr(item, ITEM_ATTR_FIELD_USE, HEAP_WORK);
  auto check = reinterpret_cast<ItemCheckUseFunc>(GetItemFieldUseFunc(ITEM_USE_CHECK, id));
  auto use = reinterpret_cast<ItemFieldUseFunc>(GetItemFieldUseFunc(ITEM_USE_FIELD, id));
  // Leaves before the work is allocated, so there is nothing to free.
  if (!use) return ITEM_BUTTON_NOTHING;
  auto *work = static_cast<RegisteredItemWork *>(Heap_Alloc(HEAP_WORK, sizeof(RegisteredItemWork)));
  std::memset(work, 0, sizeof *work);
  work->fs = fs;
  work->item = item;
  ItemCheckUseData_Init(fs, &work->check);
  if (check) {
    // The refusal's message task has its own record and text, so the work can be freed right after
    // it starts.
    if (const s32 code = check(&work->check)) {
      StartRefusal(fs, code);
      Heap_Free(work);
      return ITEM_BUTTON_HANDLED;
    }
  }
  // TRUE means a task now owns the work, so it must not be freed here. The list tells whether the
  // caller sees an application or a use that stays in the field.
  if (use(work)) return StaysInField(item) ? ITEM_BUTTON_HANDLED : ITEM_BUTTON_APPLICATION;
  Heap_Free(work);
  return ITEM_BUTTON_HANDLED;
}

// ---------------------------------------------------------------- tasks

BOOL Task_PrintRegisteredKeyItemUseMessage(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  auto *w = static_cast<ItemMessageWork *>(TaskManager_GetEnvironment(task));
  switch (w->step) {
    case 0: {
      // The status flag goes up with the message and comes down as soon as it is closed; the
      // objects stay paused until the step after that.
      fs->statusFlags |= FIELD_STATUS_MESSAGE;
      MapObjectManager_PauseAllMovement(fs->mapObjectManager);
      const Options *options = Save_PlayerData_GetOptionsAddr(fs->saveData);
      LoadUserFrameGfx2(fs->bgConfig, MESSAGE_LAYER, sItemMessageFrame[0], (u8)sItemMessageFrame[1],
                        Options_GetFrame(options), HEAP_MESSAGE);
      AddWindow(fs->bgConfig, &w->window, &sItemMessageWindow);
      FillWindowPixelBuffer(&w->window, 15);
      DrawFrameAndWindow2(&w->window, FALSE, sItemMessageFrame[0], (u8)sItemMessageFrame[1]);
      w->printer = AddTextPrinterParameterized(&w->window, FONT, w->text, 0, 0, Options_GetTextFrameDelay(options), nullptr);
      w->step++;
      break;
    }
    case 1:
      // Keys count only once the text has been printed in full, so a press during printing doesn't
      // close the window.
      if (TextPrinterCheckActive(w->printer)) break;
      if (!(gSystem.newKeys & KEYS_TO_CLOSE) && !gSystem.touchNew) break;
      fs->statusFlags &= (u8)~FIELD_STATUS_MESSAGE;
      ClearFrameAndWindow2(&w->window, FALSE);
      w->step++;
      break;
    default:
      MapObjectManager_UnpauseAllMovement(fs->mapObjectManager);
      // The window is part of the work, so it is removed before the work is freed.
      RemoveWindow(&w->window);
      String_Delete(w->text);
      Heap_Free(w);
      return TRUE;
  }
  return FALSE;
}

BOOL Task_MountOrDismountBicycle(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  u32 *step = TaskManager_GetStatePtr(task);
  PlayerAvatar *avatar = fs->playerAvatar;
  // Worked out afresh on each run. Step 1 still sees the state from before the change, since the
  // transition is applied only there.
  const bool cycling = PlayerAvatar_GetState(avatar) == PLAYER_STATE_CYCLING;
  const bool companion = FollowVren_IsActive(fs);
  switch (*step) {
    case 0:
      if (companion) {
        MapObject *follower = FollowVren_GetMapObject(fs);
        // Nothing else pauses a following companion on the field: waiting
        // for it held the field for ever. Pause it and change it next frame.
        if (!MapObject_CheckMovementPaused(follower)) {
          MapObject_PauseMovement(follower);
          return FALSE;
        }
        // The companion gets its movement one step before the player's sprite changes: 48 when the
        // player is cycling and gets off, 56 when getting on.
        MapObject_ChangeMovement(follower, cycling ? COMPANION_GETTING_OFF : COMPANION_GETTING_ON);
      }
      (*step)++;
      return FALSE;
    case 1: {
      MapObject *player = PlayerAvatar_GetMapObject(avatar);
      // While the radio plays, the music is left alone in both directions: no fade, and no
      // override when getting on.
      const bool radio = SndRadio_CountPlayingSeq() != 0;
      if (cycling) {
        MapObject_UnpauseMovement(player);
        Field_PlayerAvatar_OrrTransitionFlags(avatar, PlayerAvatar_GetTransitionBits(SPRITE_WALKING));
        Field_PlayerAvatar_ApplyTransitionFlags(avatar);
        // The override goes first; otherwise the effective music asked for below could still be
        // the bicycle's.
        FieldBGM_ClearOverride(fs);
        if (!radio) FieldBGM_TryFadeOut(fs, FieldBGM_GetEffective(fs, (u32)fs->location->mapId), 1);
        if (companion) {
          MapObject *follower = FollowVren_GetMapObject(fs);
          FollowVren_SetAppearEffectBit(follower, TRUE);
          // Getting off, the companion is hidden until it moves and has its appear effect switched
          // on; getting on switches that effect off again.
          FollowVren_SetHiddenUntilMove(follower, TRUE);
        }
      } else {
        if (!radio) {
          FieldBGM_SetOverride(fs, BICYCLE_MUSIC);
          FieldBGM_TryFadeOut(fs, BICYCLE_MUSIC, 1);
        }
        MapObject_UnpauseMovement(player);
        Field_PlayerAvatar_OrrTransitionFlags(avatar, PlayerAvatar_GetTransitionBits(SPRITE_CYCLING));
        Field_PlayerAvatar_ApplyTransitionFlags(avatar);
        if (companion) FollowVren_SetAppearEffectBit(FollowVren_GetMapObject(fs), FALSE);
      }
      (*step)++;
      return FALSE;
    }
    default:
      // The movement is released only in this third step, a run after the sprite and music have
      // changed.
      MapObjectManager_UnpauseAllMovement(fs->mapObjectManager);
      return TRUE;
  }
}

BOOL Task_ActivateDowsingMchnUI(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  u32 *step = TaskManager_GetStatePtr(task);
  if (*step == 0) {
    // Asks for the dowsing screen once; later runs only wait until the bottom screen is idle again
    // before the objects may move.
    ov01_021F6A9C(fs, BOTTOM_APP_DOWSING, 0);
    fs->statusFlags |= FIELD_STATUS_ITEM_TASK;
    (*step)++;
    return FALSE;
  }
  if (ov01_021F6B10(fs) != BOTTOM_IDLE) return FALSE;
  MapObjectManager_UnpauseAllMovement(fs->mapObjectManager);
  return TRUE;
}

BOOL Task_UseItemInFlipriChamber(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  auto *w = static_cast<FlipriChamberWork *>(TaskManager_GetEnvironment(task));
  // Copied and freed before the script starts, because the script takes over the task and this
  // function doesn't get another chance to free the record.
  const FlipriChamberWork work = *w;
  Heap_Free(w);
  MapObject *facing = nullptr;
  FieldSystem_TryGetFacingObject(fs, &facing);
  StartScriptFromMenu(task, (u16)work.script, facing);
  // The four arguments go to variables 0x8000 to 0x8003, the item to the first and zeros to the
  // rest.
  for (u16 i = 0; i < 4; i++) FieldSystem_VarSet(fs, (u16)(0x8000 + i), work.args[i]);
  return FALSE;
}

BOOL Task_RegisteredItem_GoToApp(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  auto *w = static_cast<RegisteredItemWork *>(TaskManager_GetEnvironment(task));
  switch (w->step) {
    case 0:
      MapObjectManager_PauseAllMovement(fs->mapObjectManager);
      FieldMap_FadeScreen(0);
      break;
    case 1:
      // The application starts only behind a fully faded screen, so the field isn't seen going
      // away.
      if (!IsPaletteFadeFinished()) return FALSE;
      w->appArgs = w->creator ? w->creator(w) : nullptr;
      // The creator may set skipWait, which goes past the wait for the application and straight to
      // bringing the field back. The step is set by hand, so this case returns before the
      // increment below.
      w->step = w->skipWait ? 3 : 2;
      return FALSE;
    case 2:
      if (FieldSystem_ApplicationIsRunning(fs)) return FALSE;
      break;
    case 3:
      // The arguments are freed only now, after the application has stopped running, and before
      // the field is loaded again.
      if (w->appArgs) Heap_Free(w->appArgs);
      w->appArgs = nullptr;
      FieldSystem_LoadFieldOverlay(fs);
      break;
    case 4:
      if (!FieldSystem_IsFieldMapRunning(fs)) return FALSE;
      // The pause of step 0 is made again on the returned map, so nothing moves while the screen
      // fades in.
      MapObjectManager_PauseAllMovement(fs->mapObjectManager);
      FieldMap_FadeScreen(1);
      break;
    default:
      if (!IsPaletteFadeFinished()) return FALSE;
      MapObjectManager_UnpauseAllMovement(fs->mapObjectManager);
      // This is where the work ends that FieldUse functions returning TRUE left to the task.
      Heap_Free(w);
      return TRUE;
  }
  w->step++;
  return FALSE;
}

} // namespace QZ_NS
