// The overworld's start menu: a field task that offers the applications by
// the game's progress and the room, launches the chosen one and comes back
// to the menu (or the field) after it.
#pragma once
#include "e/field_task.h"
#include "e/field_move_use.h"
#include "e/item_field_use.h"

namespace QZ_NS {

struct FieldSystem;

enum : u32 {
  START_MENU_ACTION_COUNT = 13,
  START_MENU_LIST_MAX = 10,
  START_MENU_ICON_KINDS = 48,
};

// The actions' groups that are not offered, one bit each.
enum : u32 {
  START_MENU_INHIBIT_INDEX = 0x001,
  START_MENU_INHIBIT_PARTY = 0x002,
  START_MENU_INHIBIT_BAG = 0x004,
  START_MENU_INHIBIT_CARD = 0x008,
  START_MENU_INHIBIT_SAVE = 0x010,
  START_MENU_INHIBIT_OPTIONS = 0x020,
  START_MENU_INHIBIT_CLOSE = 0x040,
  START_MENU_INHIBIT_CHAT = 0x080,
  START_MENU_INHIBIT_RETIRE = 0x100,
  START_MENU_INHIBIT_GEAR = 0x200,
};

struct StartMenu;
typedef BOOL (*StartMenuAction)(TaskManager *task);

struct StartMenuActionRow {
  u32 value;
  StartMenuAction handler;
};

struct StartMenu {
  u32 cursorShown;
  u16 highlightedIndex;
  u16 state;
  u8 selectedIndex;
  u32 count;
  u8 actionList[START_MENU_LIST_MAX];
  u8 slotList[START_MENU_LIST_MAX];
  u32 inhibitFlags;
  u32 unionRoom;
  TaskFunc exitFunc;
  void *appArgs;
  void *returnRecord;
  // What the bag's uses and the party's moves check, filled as the menu
  // opens.
  ItemCheckUseData itemCheck;
  FieldMoveCheckData fieldMoveCheck;
};

enum : u16 {
  START_MENU_STATE_INPUT = 3,
  START_MENU_STATE_FADE_OUT = 4,
  START_MENU_STATE_WAIT_APP = 5,
  START_MENU_STATE_RETURN_FADE = 10,
  // A use left a field task: once the map is back it takes the menu's place.
  START_MENU_STATE_PENDING_TASK = 12,
  START_MENU_STATE_SHOW_AGAIN = 15,
  START_MENU_STATE_CLOSE = 16,
};

void StartMenu_Init(FieldSystem *fs);
void StartMenu_Init_UnionRoom(FieldSystem *fs);
void StartMenu_Init_Colosseum(FieldSystem *fs);
void StartMenu_Reopen(FieldSystem *fs);
void StartMenu_SetExitTaskFunc(StartMenu *menu, TaskFunc callback);
// The offered actions in display order and by slot; returns the count.
u32 StartMenu_BuildActionLists(u32 inhibitFlags, u32 unionRoom, u8 *actions, u8 *slots);
BOOL FieldSystem_ShouldDrawStartMenuIcon(FieldSystem *fs, u32 kind);
BOOL FieldSystem_StartMenuActionIsAvailable(FieldSystem *fs, u32 action);
BOOL Task_StartMenu(TaskManager *task);
BOOL Task_StartMenu_HandleReturn(TaskManager *task);
// An application item's return from the bag: its record freed, the bag again.
BOOL Task_ReturnToMenuFromAppItem(TaskManager *task);
BOOL Task_UseFlyInField(TaskManager *task);
// A use from the bag that goes on in the field: the field map is loaded
// again and `func` replaces the menu once it runs, on `env`.
void StartMenu_LeaveFieldTask(TaskManager *task, TaskFunc func, void *env);
BOOL Task_StartMenu_HandleReturn_Voskel(TaskManager *task);

} // namespace QZ_NS
