// The start menu: a field task that lives while the chosen application
// runs, so that coming back from it can chain into the next screen or show
// the menu again.
#include "e/phone_call.h"
#include "e/start_menu.h"

#include <cstring>

#include "base/machine_mem.h"
#include "e/bottom_screen_manager.h"
#include "e/bg_config.h"
#include "e/field_app_launchers.h"
#include "e/field_map.h"
#include "e/field_system.h"
#include "e/gfx_loader.h"
#include "e/heap.h"
#include "e/map_change_hooks.h"
#include "e/party.h"
#include "e/item.h"
#include "e/bag.h"
#include "e/map_events.h"
#include "e/map_header.h"
#include "e/map_matrix.h"
#include "e/map_object.h"
#include "e/player_avatar.h"
#include "e/player_data.h"
#include "e/rom_table.h"
#include "e/screen_fade.h"
#include "e/services.h"
#include "e/sound_effects.h"
#include "e/system.h"
#include "e/vars_flags.h"
#include "e/voskzuv.h"

namespace QZ_NS {

namespace {

// These numbers index sStartMenuActions and sActionToIconIndex and are kept in
// fs->lastStartMenuAction, so a new action needs its table row at the same position.
enum : u8 {
  ACTION_INDEX = 0,
  ACTION_PARTY = 1,
  ACTION_BAG = 2,
  ACTION_CARD = 3,
  ACTION_SAVE = 4,
  ACTION_OPTIONS = 5,
  ACTION_CLOSE = 6,
  ACTION_CHAT = 7,
  ACTION_RETIRE = 8,
  ACTION_GEAR_A = 9,
  ACTION_GEAR_B = 10,
  ACTION_GEAR = 11,
  // Takes the gear's place in the lists when the menu is built for the union room.
  ACTION_BOTTOM_APP = 12,
};

// The low six bits of startMenuState hold drawn or closed. The input mode is kept in
// fs->menuInputState and decides, after an application ends, whether the menu is shown again.
enum : u32 {
  SE_SELECT = 1500,
  SE_REOPEN = 1532,
  SE_CLOSE = 2368,
  MENU_ARCHIVE = 14,
  BG_MENU = 3,
  INPUT_KEYS = 0,
  INPUT_TOUCH = 1,
  START_MENU_DRAWN = 1,
  START_MENU_CLOSED = 2,
  START_MENU_LOW_BITS = 0x3F,
  MAP_LOAD_MODE_UNION = 2,
  MAP_LOAD_MODE_COLOSSEUM = 3,
  SCRIPT_RETIRE_SAFARI = 8806,
  SCRIPT_RETIRE_CONTEST = 10404,
  SCRIPT_RETIRE = 4,
};

// Declared ahead because the table below takes their addresses, while their bodies need helpers
// defined further down.
BOOL SelectApplication(TaskManager *task);
BOOL SelectSave(TaskManager *task);
BOOL SelectRetire(TaskManager *task);
BOOL SelectBottomApp(TaskManager *task);

} // namespace

// Rows by action; the close row has no handler.
QZ_MACHDATA StartMenuActionRow sStartMenuActions[START_MENU_ACTION_COUNT] = {
    {0, SelectApplication}, {0, SelectApplication}, {0, SelectApplication}, {0, SelectApplication},
    {0, SelectSave},        {0, SelectApplication}, {0, nullptr},           {0, SelectApplication},
    {0, SelectRetire},      {0, SelectApplication}, {0, SelectApplication}, {0, SelectApplication},
    {0, SelectBottomApp},
};
VAZ_ROM_TABLE("start_menu_sStartMenuActions", sStartMenuActions, "u32,ptr")
QZ_MACHDATA u8 sActionToIconIndex[START_MENU_ICON_KINDS];
// Indexed by action; the values are the icon kinds that FieldSystem_ShouldDrawStartMenuIcon
// switches on, not action numbers.
VAZ_ROM_TABLE("start_menu_sActionToIconIndex", sActionToIconIndex, "u8")

namespace {

StartMenu *MenuOf(TaskManager *task) { return static_cast<StartMenu *>(TaskManager_GetEnvironment(task)); }
VarsFlags *Vars(FieldSystem *fs) { return Save_VarsFlags_Get(fs->saveData); }

// The ordinary overworld's groups not offered: the chat and retiring, and
// whatever the story has not given yet.
u32 OverworldInhibitFlags(FieldSystem *fs) {
  VarsFlags *v = Vars(fs);
  u32 flags = START_MENU_INHIBIT_CHAT | START_MENU_INHIBIT_RETIRE;
  if (!CheckGotVoskzuv(v)) flags |= START_MENU_INHIBIT_INDEX;
  if (!CheckGotStarter(v)) flags |= START_MENU_INHIBIT_PARTY;
  if (!CheckGotMenuIconI(v, 0)) flags |= START_MENU_INHIBIT_BAG;
  if (!CheckGotVoskgear(v)) flags |= START_MENU_INHIBIT_GEAR;
  // The bits are added on top of the story's, so on this map even a player who owns a party and a
  // bag is not offered them.
  if (MapHeader_MapIsPelvarnSquare(fs->location->mapId)) flags |= START_MENU_INHIBIT_PARTY | START_MENU_INHIBIT_BAG;
  return flags;
}

// Shared by the direct openings and by ChooseInhibitFlags on a reopen, so that a room offers the
// same rows either way.
constexpr u32 kColosseumFlags = 0x391, kUnionRoomFlags = 0x110;

// The game's own situations first; the rooms by the map load mode only on
// a reopen (`byLoadMode`).
u32 ChooseInhibitFlags(FieldSystem *fs, bool byLoadMode, u32 *unionRoom) {
  // The first match wins, so the order of the tests is the order of precedence: a safari flag
  // hides the bug contest's, and both hide the load mode.
  VarsFlags *v = Vars(fs);
  *unionRoom = 0;
  if (Save_VarsFlags_CheckSafariSysFlag(v)) return 0x090;
  // One bit more than the safari mask: 0x094 is 0x090 with 0x004 added.
  if (Save_VarsFlags_CheckBugContestFlag(v)) return 0x094;
  if (Save_VarsFlags_CheckOskabelSysFlag(v)) return 0x094;
  if (FieldSystem_MapIsBattleTowerMultiPartnerSelectRoom(fs)) return 0x395;
  // With byLoadMode false these two rooms fall through to the ordinary flags; they have their own
  // opening functions instead.
  if (byLoadMode && fs->mapLoadMode == MAP_LOAD_MODE_COLOSSEUM) return kColosseumFlags;
  if (byLoadMode && fs->mapLoadMode == MAP_LOAD_MODE_UNION) {
    *unionRoom = 1;
    return kUnionRoomFlags;
  }
  return OverworldInhibitFlags(fs);
}

// The zeroed block gives state 0, where Task_StartMenu starts, and null appArgs and returnRecord,
// which the later freeing code tests. The caller owns the menu until a task takes it.
StartMenu *NewMenu(u32 inhibit, u32 unionRoom) {
  StartMenu *menu = static_cast<StartMenu *>(Heap_Alloc(HEAP_FIELD, sizeof(StartMenu)));
  std::memset(menu, 0, sizeof *menu);
  menu->inhibitFlags = inhibit;
  menu->unionRoom = unionRoom;
  return menu;
}

void Open(FieldSystem *fs, u32 inhibit, u32 unionRoom) {
  StartMenu *menu = NewMenu(inhibit, unionRoom);
  PlayerAvatar *a = fs->playerAvatar;
  // A player caught between two steps is stopped and turned to the direction already faced, so the
  // menu does not open in the middle of a walk.
  if (a && PlayerAvatar_IsBetweenSteps(a)) PlayerAvatar_StopAndFace(a, (s32)PlayerAvatar_GetFacingDirection(a));
  // Without a task nobody else would free the menu, so it is freed here.
  if (!FieldSystem_CreateTask(fs, Task_StartMenu, menu)) Heap_Free(menu);
}

void PauseObjects(FieldSystem *fs) {
  if (fs->mapObjectManager) MapObjectManager_PauseAllMovement(fs->mapObjectManager);
}
void ResumeObjects(FieldSystem *fs) {
  if (fs->mapObjectManager) MapObjectManager_UnpauseAllMovement(fs->mapObjectManager);
}

void SetStartMenuState(FieldSystem *fs, u8 low) {
  // The top two bits belong to someone else and survive: 0xC1 with low 2 becomes 0xC2. The new
  // value is not masked, so it must stay below 0x40.
  fs->startMenuState = (u8)((fs->startMenuState & ~START_MENU_LOW_BITS) | low);
}

void DrawMenu(FieldSystem *fs, StartMenu *menu) {
  // The lists are rebuilt on each drawing from the flags chosen at creation; flags the story sets
  // while an application runs do not change them.
  menu->count = StartMenu_BuildActionLists(menu->inhibitFlags, menu->unionRoom, menu->actionList, menu->slotList);
  // Row 0 is the fallback when the remembered position is not in the list.
  menu->highlightedIndex = 0;
  // Both limits are needed: the builder goes on counting the gear rows even when the list has no
  // room to store them. If an action appears twice, the last row wins.
  for (u32 i = 0; i < menu->count && i < START_MENU_LIST_MAX; i++)
    if (menu->actionList[i] == fs->startMenuPosition) menu->highlightedIndex = (u16)i;
  menu->cursorShown = TRUE;
  // The background goes on the upper screen's layer 3 once the field map
  // has its layers.
  if (BgConfig *bg = fs->bgConfig) {
    QjxGfxLoader_LoadCharData(MENU_ARCHIVE, 12, bg, BG_MENU, 0, 0, TRUE, HEAP_FIELD);
    QjxGfxLoader_LoadScrnData(MENU_ARCHIVE, 13, bg, BG_MENU, 0, 0, TRUE, HEAP_FIELD);
    QjxGfxLoader_GXLoadPal(MENU_ARCHIVE, 15, 0, 448, 32, HEAP_FIELD);
  }
}

void HideMenu(FieldSystem *fs, StartMenu *menu) {
  menu->cursorShown = FALSE;
  if (BgConfig *bg = fs->bgConfig) {
    // The fill covers 32 by 24 tiles, the whole visible screen, and works on the tilemap buffer;
    // the scheduled transfer then brings it to the layer.
    FillBgTilemapRect(bg, BG_MENU, 0, 0, 0, 32, 24, 0);
    ScheduleBgTilemapBufferTransfer(bg, BG_MENU);
  }
}

// The task's pointer is cleared along with the memory. A local copy of the menu pointer is dead
// after this, so callers must finish with the menu first.
void FreeMenu(TaskManager *task) {
  Heap_Free(MenuOf(task));
  task->env = nullptr;
}

void NotifyUnionRoomOnClose(FieldSystem *fs, StartMenu *menu) {
  // Reads the menu, so it has to run before Finish frees it. A menu not opened for the union room,
  // or a missing link, leaves the room alone.
  if (!sub_02035650() || !menu->unionRoom) return;
  UnionRoomView_AllLeave(fs->unionRoomPlayersView);
  sub_02037FF0();
  UnionRoom_SetBeaconStatus(0);
}

// The phone stops ringing unless the player went to save or to the gear.
void ResetGearRingUnlessSaveOrGear(FieldSystem *fs) {
  // Looks at the last action that was run, not at the current press. It touches the field system
  // alone, so it can still run after a handler has freed the menu.
  if (fs->lastStartMenuAction != ACTION_SAVE && fs->lastStartMenuAction != ACTION_GEAR)
    GearPhoneRingManager_ResetIfActive(fs->phoneRingManager);
}

// The action must already be in range and have a handler, as the table is called without a test.
// The result is the handler's own: FALSE when the menu is gone.
BOOL RunAction(TaskManager *task, FieldSystem *fs, u8 action, u8 touchFlag) {
  FieldSystem_SetStartMenuTouchFlag(fs, touchFlag);
  ov01_021F6B50(fs);
  // The request is used up before the handler runs, so the same touch is not acted on again when
  // the menu returns.
  fs->touchRequest = 0;
  // Must be stored before the call, because SelectApplication picks the application from it.
  fs->lastStartMenuAction = action;
  return sStartMenuActions[action].handler(task);
}

bool Runnable(FieldSystem *fs, u8 action) {
  // The range test comes first because the next two read tables by the action. The close row fails
  // here for want of a handler, so close has to be handled before this is asked.
  return action < START_MENU_ACTION_COUNT && sStartMenuActions[action].handler &&
         FieldSystem_StartMenuActionIsAvailable(fs, action);
}

// Each returns whether the menu's environment is still there.
BOOL HandleKeyInput(TaskManager *task, FieldSystem *fs, StartMenu *menu) {
  // A cursor past the last row is ignored without a sound.
  if (fs->startMenuCursor >= menu->count) return TRUE;
  PlaySE(SE_SELECT);
  fs->menuInputState = INPUT_KEYS;
  menu->selectedIndex = fs->startMenuCursor;
  const u8 action = menu->slotList[menu->selectedIndex];
  // Close has no handler; it changes the state and lets Task_StartMenu do the closing on its next
  // run.
  if (action == ACTION_CLOSE) {
    menu->state = START_MENU_STATE_CLOSE;
    return TRUE;
  }
  // The select sound has already played here; an unavailable row just leaves the menu waiting for
  // input.
  if (!Runnable(fs, action)) return TRUE;
  return RunAction(task, fs, action, 0);
}

BOOL HandleTouchInput(TaskManager *task, FieldSystem *fs, StartMenu *menu) {
  // Request 1 closes the menu, and 2 to 10 are the rows 0 to 8. Request 9 therefore gives row 7,
  // the fixed slot of the first gear row.
  const u16 request = fs->touchRequest;
  fs->menuInputState = INPUT_TOUCH;
  if (request == 1) {
    PlaySE(SE_CLOSE);
    menu->state = START_MENU_STATE_CLOSE;
    fs->touchRequest = 0;
    return TRUE;
  }
  if (request < 2 || request > 10) return TRUE;
  // The touched row also becomes the key cursor, so a later press of A starts from it.
  fs->startMenuCursor = (u8)(request - 2);
  if (fs->startMenuCursor >= menu->count) return TRUE;
  PlaySE(SE_SELECT);
  menu->selectedIndex = fs->startMenuCursor;
  const u8 action = menu->slotList[menu->selectedIndex];
  if (action == ACTION_CLOSE) {
    menu->state = START_MENU_STATE_CLOSE;
    fs->touchRequest = 0;
    return TRUE;
  }
  if (action >= START_MENU_ACTION_COUNT || !sStartMenuActions[action].handler) return TRUE;
  // Cleared ahead of the availability test, so a touch on an unavailable row is dropped instead of
  // being tried again on each run.
  fs->touchRequest = 0;
  if (!FieldSystem_StartMenuActionIsAvailable(fs, action)) return TRUE;
  return RunAction(task, fs, action, 1);
}

BOOL HandleInput(TaskManager *task, FieldSystem *fs, StartMenu *menu) {
  // Input is read when the first query answers 0 and the second answers 1; at other times presses
  // are left alone and the menu stays as it is.
  if (ov01_021F6B00(fs) != 0 || ov01_021F6B10(fs) != 1) return TRUE;
  RodeReved4_StartMenu(fs);
  BOOL alive = TRUE;
  // One source is handled per run: A goes before a touch, and a touch before B or X.
  if (gSystem.newKeys & PAD_BUTTON_A) {
    alive = HandleKeyInput(task, fs, menu);
  } else if (fs->touchRequest != 0) {
    alive = HandleTouchInput(task, fs, menu);
  } else {
    if (gSystem.newKeys & (PAD_BUTTON_B | PAD_BUTTON_X)) {
      PlaySE(SE_CLOSE);
      menu->state = START_MENU_STATE_CLOSE;
    }
    // Leaving here skips the phone ring reset, which is for a press of A or a touch.
    return TRUE;
  }
  ResetGearRingUnlessSaveOrGear(fs);
  return alive;
}

// The field fades out and the exit function opens the application.
BOOL FadeToApplication(TaskManager *task, TaskFunc open) {
  // exitFunc first holds the function that opens the application. The fade-out state calls it, and
  // it puts the function for the return in the same field.
  StartMenu *menu = MenuOf(task);
  FieldMap_FadeScreen(0);
  menu->exitFunc = open;
  menu->state = START_MENU_STATE_FADE_OUT;
  return TRUE;
}

void ReloadAndShowAgain(TaskManager *task) {
  // The field comes back over several runs; the show-again state waits for the map before it draws
  // anything.
  FieldSystem_LoadFieldOverlay(TaskManager_GetFieldSystem(task));
  MenuOf(task)->state = START_MENU_STATE_SHOW_AGAIN;
}

void FreeArgs(StartMenu *menu) {
  if (menu->appArgs) Heap_Free(menu->appArgs);
  // The null lets this be called again without harm and marks that no application's arguments are
  // held.
  menu->appArgs = nullptr;
}

BOOL ReturnFreeAndShowAgain(TaskManager *task) {
  FreeArgs(MenuOf(task));
  ReloadAndShowAgain(task);
  return FALSE;
}

// The creature index: the player's tile on the main matrix; elsewhere the
// map's place on the world map, or the special spawn when it has none.
BOOL OpenIndex(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  StartMenu *menu = MenuOf(task);
  VoskzuvArgs *args = static_cast<VoskzuvArgs *>(Heap_Alloc(HEAP_FIELD, sizeof(VoskzuvArgs)));
  std::memset(args, 0, sizeof *args);
  args->indexSave = Save_Voskzuv_Get(fs->saveData);
  args->profile = Save_PlayerData_GetProfile(fs->saveData);
  args->speciesRecord = fs->indexSpeciesRecord;
  // The application gets the address of the live field, and the waiting state reads that same
  // field when the application ends.
  args->menuInputState = &fs->menuInputState;
  // Without an avatar the saved location stands in for the player's tile.
  const s32 x = fs->playerAvatar ? PlayerAvatar_GetXCoord(fs->playerAvatar) : fs->location->x;
  const s32 z = fs->playerAvatar ? PlayerAvatar_GetZCoord(fs->playerAvatar) : fs->location->z;
  args->map = (u32)fs->location->mapId;
  // A matrix cell is 32 tiles wide, so x 70 falls in column 2.
  args->cellMap = MapMatrix_GetMapHeader(fs->mapMatrix, x / 32, z / 32);
  if (MapHeader_GetMatrixId(args->cellMap) == 0) {
    args->x = x, args->z = z;
  } else {
    u16 wx = 0, wz = 0;
    MapHeader_GetWorldMapCoords(args->cellMap, &wx, &wz);
    // Coordinates 0, 0 stand for a map with no place of its own on the world map.
    if (wx != 0 || wz != 0) {
      // Turns a world map cell into the tile at its corner: column 3 becomes x 96.
      args->x = wx * 32, args->z = wz * 32;
    } else {
      const Location *spawn = LocalFieldData_GetSpecialSpawnWarpPtr(Save_LocalFieldData_Get(fs->saveData));
      args->x = spawn->x, args->z = spawn->z;
    }
  }
  menu->appArgs = args;
  Voskzuv_LaunchApp(fs, args);
  // The state is already the waiting one when this runs, so replacing exitFunc is enough to choose
  // what happens on return.
  menu->exitFunc = ReturnFreeAndShowAgain;
  return FALSE;
}

// The launched application's arguments and what its return runs.
BOOL KeepLaunched(TaskManager *task, void *args, TaskFunc onReturn) {
  // The state is left alone. A return function can therefore launch the next application through
  // here and the menu goes on waiting, which is how one screen chains into another. Old appArgs
  // must be freed first, as the pointer is overwritten.
  StartMenu *menu = MenuOf(task);
  menu->appArgs = args;
  menu->exitFunc = onReturn;
  return FALSE;
}

BOOL OpenParty(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  // The party menu is handed the address of a field inside the menu, so the menu has to outlive
  // it.
  return KeepLaunched(task, PartyMenu_LaunchApp_Unk1(fs, &MenuOf(task)->fieldMoveCheck, 0),
                      Task_StartMenu_HandleReturn_Voskel);
}

BOOL OpenBag(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  KeepLaunched(task, FieldSystem_LaunchBag(fs, &MenuOf(task)->itemCheck), Task_StartMenu_HandleReturn);
  FieldSystem_StorePlayerPosition(fs);
  return FALSE;
}

BOOL OpenCard(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  StartMenu *menu = MenuOf(task);
  void *card = Heap_Alloc(HEAP_FIELD, TRAINER_CARD_BYTES);
  // Cleared before the record is built, so bytes the builder does not write are zero.
  std::memset(card, 0, TRAINER_CARD_BYTES);
  TrainerCard_BuildRecord(1, 1, 0, 255, fs, card);
  menu->appArgs = card;
  TrainerCard_LaunchApp(fs, card);
  menu->exitFunc = ReturnFreeAndShowAgain;
  return FALSE;
}

BOOL OpenOptions(TaskManager *task) {
  return KeepLaunched(task, OptionsMenu_LaunchApp(TaskManager_GetFieldSystem(task)), ReturnFreeAndShowAgain);
}
BOOL OpenGear(TaskManager *task) {
  return KeepLaunched(task, VoskgearPhone_LaunchApp(TaskManager_GetFieldSystem(task)), ReturnFreeAndShowAgain);
}

// The sentence editor's new greeting goes to the union room when a link
// layer is there.
BOOL ReturnFromChat(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  StartMenu *menu = MenuOf(task);
  EasyChatArgs *args = static_cast<EasyChatArgs *>(menu->appArgs);
  // With no arguments, or when the editor's check answers nonzero, the menu is shown again.
  // Otherwise the field fades in and the menu ends.
  if (!args || sub_02090D48(args)) {
    menu->state = START_MENU_STATE_SHOW_AGAIN;
  } else {
    if (sub_02035650()) {
      // Both calls read the arguments, so they come before the arguments are freed.
      UnionRoom_PublishGreeting(args);
      UnionRoom_SetGreeting(fs->unionRoomWork, args);
    }
    menu->state = START_MENU_STATE_RETURN_FADE;
  }
  // These arguments came from EasyChat_CreateArgs and go back through its own counterpart, which
  // is why the shared free-and-show-again return is not used.
  if (args) EasyChat_FreeArgs(args);
  menu->appArgs = nullptr;
  FieldSystem_LoadFieldOverlay(fs);
  UnionRoomView_AllLeave(fs->unionRoomPlayersView);
  return FALSE;
}

BOOL OpenChat(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  StartMenu *menu = MenuOf(task);
  EasyChatArgs *args = EasyChat_CreateArgs(2, 0, fs->saveData, &fs->menuInputState, HEAP_FIELD);
  menu->appArgs = args;
  EasyChat_LaunchApp(fs, args);
  menu->exitFunc = ReturnFromChat;
  return FALSE;
}

// The chosen action (kept by the input before its handler runs) picks the
// application the faded-out field opens.
BOOL SelectApplication(TaskManager *task) {
  TaskFunc open = nullptr;
  switch (TaskManager_GetFieldSystem(task)->lastStartMenuAction) {
  case ACTION_INDEX: open = OpenIndex; break;
  case ACTION_PARTY: open = OpenParty; break;
  case ACTION_BAG: open = OpenBag; break;
  case ACTION_CARD: open = OpenCard; break;
  case ACTION_OPTIONS: open = OpenOptions; break;
  case ACTION_CHAT: open = OpenChat; break;
  // The three gear rows open the same application.
  case ACTION_GEAR_A:
  case ACTION_GEAR_B:
  case ACTION_GEAR: open = OpenGear; break;
  // An action with no application here leaves the menu in its input state, with nothing faded.
  default: return TRUE;
  }
  return FadeToApplication(task, open);
}

BOOL SelectSave(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  ov01_021F6A9C(fs, 1, 0);
  // State 6 waits for the saving screen to start, and state 7 for it to finish.
  MenuOf(task)->state = 6;
  RodeReved4_SaveStart(fs);
  return TRUE;
}

BOOL SelectRetire(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  HideMenu(fs, MenuOf(task));
  // Neither drawn nor closed: the low bits are simply cleared.
  SetStartMenuState(fs, 0);
  VarsFlags *v = Vars(fs);
  // The same precedence as in ChooseInhibitFlags: safari, then contest, then the general script.
  const u16 script = Save_VarsFlags_CheckSafariSysFlag(v)    ? SCRIPT_RETIRE_SAFARI
                     : Save_VarsFlags_CheckBugContestFlag(v) ? SCRIPT_RETIRE_CONTEST
                                                             : SCRIPT_RETIRE;
  // The menu's last use was hiding it. From here on FALSE tells HandleInput's caller not to read
  // it, and the task belongs to the script.
  Heap_Free(MenuOf(task));
  StartScriptFromMenu(task, script, nullptr);
  return FALSE;
}

BOOL SelectBottomApp(TaskManager *task) {
  ov01_021F6A9C(TaskManager_GetFieldSystem(task), 8, 0);
  // States 19 and 20 each pass one run and then lead to closing, so the menu goes away by itself
  // after this choice.
  MenuOf(task)->state = 19;
  return TRUE;
}

// Back on the field after closing: the objects walk again.
BOOL Finish(TaskManager *task, FieldSystem *fs) {
  // Reaching this is the one way Task_StartMenu returns TRUE; its other paths return FALSE.
  FreeMenu(task);
  ResumeObjects(fs);
  return TRUE;
}

} // namespace

u32 StartMenu_BuildActionLists(u32 inhibit, u32 unionRoom, u8 *actions, u8 *slots) {
  // The order of these rows is the order of the lists, whatever the action numbers are.
  static constexpr u32 kOrderBits[][2] = {
      {ACTION_RETIRE, START_MENU_INHIBIT_RETIRE}, {ACTION_CHAT, START_MENU_INHIBIT_CHAT},
      {ACTION_INDEX, START_MENU_INHIBIT_INDEX},   {ACTION_PARTY, START_MENU_INHIBIT_PARTY},
      {ACTION_BAG, START_MENU_INHIBIT_BAG},       {ACTION_GEAR, START_MENU_INHIBIT_GEAR},
      {ACTION_CARD, START_MENU_INHIBIT_CARD},     {ACTION_SAVE, START_MENU_INHIBIT_SAVE},
      {ACTION_OPTIONS, START_MENU_INHIBIT_OPTIONS}, {ACTION_CLOSE, START_MENU_INHIBIT_CLOSE},
  };
  std::memset(actions, 0, START_MENU_LIST_MAX);
  std::memset(slots, 0, START_MENU_LIST_MAX);
  u32 count = 0;
  for (const auto &row : kOrderBits) {
    if (inhibit & row[1]) continue;
    // In the union room the gear's row keeps its place and its inhibit bit but carries the bottom
    // application instead.
    const u8 action = (u8)(row[0] == ACTION_GEAR && unionRoom ? (u32)ACTION_BOTTOM_APP : row[0]);
    actions[count] = action;
    slots[count] = action;
    count++;
  }
  // The two gear rows keep their own slots past the listed ones.
  if (count < START_MENU_LIST_MAX) actions[count] = ACTION_GEAR_A;
  // In actions the gear rows follow the last listed one, while in slots they sit at 7 and 8. With
  // six rows listed, actions holds them at 6 and 7, and the returned count is 8.
  slots[7] = ACTION_GEAR_A;
  // Counted even when actions had no room for the row, so the count can exceed the list and
  // readers of actions must check both limits.
  count++;
  if (count < START_MENU_LIST_MAX) actions[count] = ACTION_GEAR_B;
  slots[8] = ACTION_GEAR_B;
  count++;
  return count;
}

BOOL FieldSystem_ShouldDrawStartMenuIcon(FieldSystem *fs, u32 kind) {
  VarsFlags *v = Vars(fs);
  switch (kind) {
  case 0: return CheckGotVoskzuv(v);
  case 1: return CheckGotStarter(v);
  case 2: return CheckGotMenuIconI(v, 0);
  case 3: return CheckGotVoskgear(v);
  case 4: return CheckGotMenuIconI(v, 1);
  case 5: return CheckGotMenuIconI(v, 2);
  case 6: return CheckGotMenuIconI(v, 3);
  case 7: return PlayerSaveData_CheckRunningShoes(LocalFieldData_GetPlayer(Save_LocalFieldData_Get(fs->saveData)));
  // A kind without a story condition is shown.
  default: return TRUE;
  }
}

BOOL FieldSystem_StartMenuActionIsAvailable(FieldSystem *fs, u32 action) {
  // The action is checked against the icon table's length before it indexes it; a higher action
  // counts as unavailable.
  return action < START_MENU_ICON_KINDS && FieldSystem_ShouldDrawStartMenuIcon(fs, sActionToIconIndex[action]);
}

void StartMenu_Init(FieldSystem *fs) {
  u32 unionRoom = 0;
  // With load modes left out, the union room value stays 0, so 0 is passed on below.
  const u32 flags = ChooseInhibitFlags(fs, false, &unionRoom);
  Open(fs, flags, 0);
}

void StartMenu_Init_UnionRoom(FieldSystem *fs) { Open(fs, kUnionRoomFlags, 1); }
void StartMenu_Init_Colosseum(FieldSystem *fs) { Open(fs, kColosseumFlags, 0); }

void StartMenu_Reopen(FieldSystem *fs) {
  PlaySE(SE_REOPEN);
  u32 unionRoom = 0;
  const u32 flags = ChooseInhibitFlags(fs, true, &unionRoom);
  // The running task is turned into a new menu instead of a second task being made. With no task
  // to turn, no menu is allocated.
  if (fs->task) TaskManager_Jump(fs->task, Task_StartMenu, NewMenu(flags, unionRoom));
}

// The callback runs on the first pass that finds no application running, so the application should
// be launched before the task runs again.
void StartMenu_SetExitTaskFunc(StartMenu *menu, TaskFunc callback) {
  menu->exitFunc = callback;
  menu->state = START_MENU_STATE_WAIT_APP;
}

BOOL Task_StartMenu(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  // Some states free the menu behind this pointer; they return or leave the switch without reading
  // it again.
  StartMenu *menu = MenuOf(task);
  switch (menu->state) {
  case 0:
    PauseObjects(fs);
    // A nonzero answer means waiting in state 2; otherwise the menu is prepared at once by falling
    // into the next state.
    if (ov01_021F6B00(fs) != 0) {
      ov01_021F6A9C(fs, 0, 0);
      menu->state = 2;
      break;
    }
    [[fallthrough]];
  case 1:
    ItemCheckUseData_Init(fs, &menu->itemCheck);
    FieldMove_InitCheckData(fs, &menu->fieldMoveCheck);
    DrawMenu(fs, menu);
    SetStartMenuState(fs, START_MENU_DRAWN);
    menu->state = START_MENU_STATE_INPUT;
    break;
  case 2:
    // Answer 6 draws the menu and stays in this state; answer 1 prepares the checks and opens the
    // input.
    if (ov01_021F6B10(fs) == 6) {
      DrawMenu(fs, menu);
      SetStartMenuState(fs, START_MENU_DRAWN);
    } else if (ov01_021F6B10(fs) == 1) {
      ItemCheckUseData_Init(fs, &menu->itemCheck);
      FieldMove_InitCheckData(fs, &menu->fieldMoveCheck);
      menu->state = START_MENU_STATE_INPUT;
    }
    break;
  case START_MENU_STATE_INPUT:
    // FALSE means the menu has been freed, so nothing below may touch it.
    if (!HandleInput(task, fs, menu)) return FALSE;
    break;
  case START_MENU_STATE_FADE_OUT:
    if (!IsPaletteFadeFinished()) break;
    HideMenu(fs, menu);
    fs->startMenuState &= (u8)~START_MENU_LOW_BITS;
    // Set before the call, so that a state chosen by the called function is the one that stays.
    menu->state = START_MENU_STATE_WAIT_APP;
    menu->exitFunc(task);
    break;
  case START_MENU_STATE_WAIT_APP:
    if (FieldSystem_ApplicationIsRunning(fs)) break;
    // This time exitFunc is the return function. It chooses the next state, or launches another
    // application and leaves this one waiting.
    menu->exitFunc(task);
    // After touch input the menu is not drawn again: the field fades in and the menu ends.
    if (menu->state == START_MENU_STATE_SHOW_AGAIN && fs->menuInputState == INPUT_TOUCH)
      menu->state = START_MENU_STATE_RETURN_FADE;
    break;
  case 6:
    if (ov01_021F6B00(fs) == 1) menu->state = 7;
    break;
  case 7:
    if (ov01_021F6B00(fs) != 0 || ov01_021F6B10(fs) != 1) break;
    RodeReved4_SaveEnd(fs);
    // Request 1 that arrived during the save closes the menu now instead of returning to the
    // input.
    if (fs->touchRequest == 1) {
      fs->touchRequest = 0;
      menu->state = START_MENU_STATE_CLOSE;
    } else {
      menu->state = START_MENU_STATE_INPUT;
    }
    break;
  case START_MENU_STATE_RETURN_FADE:
    if (!FieldSystem_IsFieldMapRunning(fs)) break;
    FieldMap_FadeScreen(1);
    menu->state = 11;
    break;
  case 11:
    if (!IsPaletteFadeFinished()) break;
    // Comes before Finish, which frees the menu it reads.
    NotifyUnionRoomOnClose(fs, menu);
    return Finish(task, fs);
  case START_MENU_STATE_PENDING_TASK:
    if (!FieldSystem_IsFieldMapRunning(fs)) break;
    PauseObjects(fs);
    FieldMap_FadeScreen(1);
    menu->state = 13;
    break;
  case 13: {
    if (!IsPaletteFadeFinished()) break;
    // Both values are copied out because the menu is freed before the jump. The environment itself
    // is not freed here; it passes to the next task.
    const TaskFunc func = menu->exitFunc;
    void *env = menu->appArgs;
    Heap_Free(menu);
    TaskManager_Jump(task, func, env);
    break;
  }
  case 14:
    menu->exitFunc(task);
    break;
  case START_MENU_STATE_SHOW_AGAIN:
    if (!FieldSystem_IsFieldMapRunning(fs)) break;
    // The field map has been loaded anew, so its objects are paused again before the menu is drawn
    // over it.
    PauseObjects(fs);
    DrawMenu(fs, menu);
    SetStartMenuState(fs, START_MENU_DRAWN);
    FieldMap_FadeScreen(1);
    menu->state = 17;
    break;
  case START_MENU_STATE_CLOSE:
    // Notifying and hiding both use the menu, so Finish comes last.
    NotifyUnionRoomOnClose(fs, menu);
    HideMenu(fs, menu);
    SetStartMenuState(fs, START_MENU_CLOSED);
    return Finish(task, fs);
  case 17:
    if (IsPaletteFadeFinished()) menu->state = START_MENU_STATE_INPUT;
    break;
  case 18:
    return Finish(task, fs);
  case 19:
    menu->state = 20;
    break;
  case 20:
    menu->state = START_MENU_STATE_CLOSE;
    break;
  default:
    break;
  }
  return FALSE;
}

BOOL Task_ReturnToMenuFromAppItem(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  StartMenu *menu = MenuOf(task);
  // The old arguments go first, because launching the bag overwrites their pointer.
  FreeArgs(menu);
  return KeepLaunched(task, FieldSystem_LaunchBag(fs, &menu->itemCheck), Task_StartMenu_HandleReturn);
}

// After the fly map: a confirmed flight becomes the menu's fly task once
// the field is back; otherwise the party menu opens again on the slot.
BOOL Task_UseFlyInField(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  StartMenu *menu = MenuOf(task);
  const auto *args = static_cast<const VoskgearArgs *>(menu->appArgs);
  // The record holds the party slot the flight was asked for; without a record, slot 0 is used.
  const u32 slot = menu->returnRecord ? *static_cast<const u32 *>(menu->returnRecord) : 0;
  const bool confirmed = args && args->flightConfirmed;
  const u16 destination = args ? (u16)args->destinationId : 0;
  // Turns a map cell into the tile at its middle: cell 3 gives 3 * 32 + 16 = 112.
  const u16 x = args ? (u16)(args->destinationX * 32 + 16) : 0, z = args ? (u16)(args->destinationY * 32 + 16) : 0;
  // The values needed later were copied above, since they are gone after this.
  FreeArgs(menu);
  if (menu->returnRecord) Heap_Free(menu->returnRecord);
  menu->returnRecord = nullptr;
  if (!confirmed) {
    return KeepLaunched(task, PartyMenu_LaunchApp_Unk1(fs, &menu->fieldMoveCheck, slot), Task_StartMenu_HandleReturn_Voskel);
  }
  Vren *creature = Party_GetVrenByIndex(SaveArray_Party_Get(fs->saveData), slot);
  StartMenu_LeaveFieldTask(task, Task_FlyDeparture,
                           FieldSystem_CreateFlyTaskEnv(HEAP_FIELD, fs, creature, (u16)slot, destination, x, z));
  return FALSE;
}

// Overwrites appArgs, so a caller must have freed the old ones. The pending state fades the field
// in, frees the menu and jumps to func with env.
void StartMenu_LeaveFieldTask(TaskManager *task, TaskFunc func, void *env) {
  StartMenu *menu = MenuOf(task);
  FieldSystem_LoadFieldOverlay(TaskManager_GetFieldSystem(task));
  menu->exitFunc = func;
  menu->appArgs = env;
  menu->state = START_MENU_STATE_PENDING_TASK;
}

// The bag's return by its code, on a copy of its view: 0 uses the chosen
// item as its field-use row says (an item with no use there brings the
// menu back), 1 opens the bag again on the top of the berries, anything
// else brings the field and the menu back.
BOOL Task_StartMenu_HandleReturn(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  StartMenu *menu = MenuOf(task);
  const auto *launched = static_cast<const BagView *>(menu->appArgs);
  if (!launched) {
    ReloadAndShowAgain(task);
    return FALSE;
  }
  const BagView view = *launched;
  // The copy lets the arguments go before the item is used, so the use function can store its own
  // in the menu.
  FreeArgs(menu);
  switch (BagView_GetReturnCode(&view)) {
  case 0: {
    const u16 item = BagView_GetItemId(&view);
    const u32 row = GetItemAttr(item, ITEM_ATTR_FIELD_USE, HEAP_FIELD);
    auto use = reinterpret_cast<ItemMenuUseFunc>(GetItemFieldUseFunc(ITEM_USE_MENU, (u16)row));
    // Item 0 or an item without a menu use leaves the switch and brings the menu back.
    if (!item || !use) break;
    ItemMenuUseContext context = {task, item, BagView_GetPartySlot(&view)};
    // From here the use function decides the menu's next state.
    use(&context, &menu->itemCheck);
    return FALSE;
  }
  case 1:
    if (fs->bagCursor) BagCursor_Field_PocketSetPosition(static_cast<BagCursor *>(fs->bagCursor), POCKET_BERRIES, 0, 0);
    KeepLaunched(task, FieldSystem_LaunchBag(fs, &menu->itemCheck), Task_StartMenu_HandleReturn);
    return FALSE;
  default:
    break;
  }
  ReloadAndShowAgain(task);
  return FALSE;
}

// The party menu's results 11-24 pick field move 0-13.
enum : u8 { PARTY_RESULT_FIELD_MOVE = 11 };

// The party menu's return by its result, the context it was opened for
// and the chosen slot. The summary, the bag's give mode, mail, evolution
// and field moves have no screens yet: those results bring the menu back.
BOOL Task_StartMenu_HandleReturn_Voskel(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  StartMenu *menu = MenuOf(task);
  const PartyMenuArgs *args = static_cast<const PartyMenuArgs *>(menu->appArgs);
  // Missing arguments read as result 0 and context 0, which lead back to the menu.
  const u8 result = args ? PartyMenuArgs_GetResult(args) : 0, context = args ? args->context : 0;
  const u8 slot = args ? PartyMenuArgs_GetSlot(args) : 0;
  FreeArgs(menu);
  if (result >= PARTY_RESULT_FIELD_MOVE && result < (u32)PARTY_RESULT_FIELD_MOVE + (u32)FIELD_MOVES) {
    // Result 13 gives move index 2. A move without a function falls through and ends by showing
    // the menu.
    const u8 index = (u8)(result - PARTY_RESULT_FIELD_MOVE);
    if (auto use = reinterpret_cast<FieldMoveUseFunc>(FieldMove_GetMoveFunc(0, index))) {
      FieldMoveUseContext useContext = {task, slot, index};
      use(&useContext, &menu->fieldMoveCheck);
      return FALSE;
    }
  }
  bool toBag = result == 10;
  // With these results the context decides: the listed ones go back to the bag, the others to the
  // menu.
  if (result == 0 || result == 2 || result > 24) {
    switch (context) {
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 16: toBag = true; break;
    default: break;
    }
  }
  if (!toBag) {
    ReloadAndShowAgain(task);
    return FALSE;
  }
  return KeepLaunched(task, FieldSystem_LaunchBag(fs, &menu->itemCheck), Task_StartMenu_HandleReturn);
}

} // namespace QZ_NS
