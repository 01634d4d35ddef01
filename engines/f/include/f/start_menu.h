// The field's pause menu: a column of options over the running field map,
// each with its icon and a sprite cursor, that opens an application over
// the field, runs a script or closes; one record lives while applications
// chain into each other.
#pragma once
#include "base/qz_types.h"

#include "f/sprite_resource_manager.h"
#include "f/window.h"

namespace QZ_NS {

struct FieldSystem;
struct FieldTask;
struct Menu;
struct PlayerAvatar;
struct StringList;

enum : u32 {
  START_MENU_INDEX = 0,
  START_MENU_PARTY = 1,
  START_MENU_BAG = 2,
  START_MENU_TRAINER_CASE = 3,
  START_MENU_SAVE = 4,
  START_MENU_OPTIONS = 5,
  START_MENU_EXIT = 6,
  START_MENU_CHAT = 7,
  START_MENU_RETIRE = 8,
  START_MENU_OPTION_COUNT = 9,
  START_MENU_MAX_SHOWN = 7,
  START_MENU_SPRITES = 8,
};

// The options each context hides.
enum : u32 {
  START_MENU_HIDE_SAFARI = 0x090,
  START_MENU_HIDE_PARK = 0x094,
  START_MENU_HIDE_SALON = 0x195,
  START_MENU_HIDE_UNION_ROOM = 0x110,
  START_MENU_HIDE_COLOSSEUM = 0x191,
};

enum : u16 {
  START_MENU_STATE_INIT = 0,
  START_MENU_STATE_SELECT = 1,
  START_MENU_STATE_OPEN_APP = 2,
  START_MENU_STATE_WAIT_APP = 3,
  START_MENU_STATE_SAVE = 4,
  START_MENU_STATE_SAVE_WAIT = 5,
  START_MENU_STATE_EVOLUTION_INIT = 6,
  START_MENU_STATE_EVOLUTION = 7,
  START_MENU_STATE_FADE_IN_CLOSE = 8,
  START_MENU_STATE_WAIT_FADE_CLOSE = 9,
  START_MENU_STATE_FADE_IN_HAND_OVER = 10,
  START_MENU_STATE_HAND_OVER = 11,
  START_MENU_STATE_REOPEN = 12,
  START_MENU_STATE_CLOSE = 13,
  START_MENU_STATE_WAIT_FADE_SELECT = 14,
  START_MENU_STATE_FINISH = 15,
};

typedef BOOL (*StartMenuCallback)(FieldTask *task);

// The field situation the item checks judge, taken when the menu opens.
struct ItemUseContext {
  u32 mapId;
  u32 partner;
  u32 avatarState;
  u16 facingTileBehavior;
  u16 currentTileBehavior;
  u16 berryPatchFlags;
  PlayerAvatar *playerAvatar;
  FieldSystem *fieldSystem;
};

// The field moves that can be used where the menu opened.
struct FieldMoveContext {
  u32 mapId;
  FieldSystem *fieldSystem;
  void *target;
  u16 usableMoves;
};

struct StartMenu {
  Window menuWindow;
  Window ballCountWindow;
  Menu *menu;
  StringList *optionStrings;
  u16 cursorRow;
  u16 state;
  s32 inputResult;
  u8 options[8];
  SpriteResourceManager sprites;
  ManagedSprite *managedSprites[START_MENU_SPRITES];
  u16 spriteCount;
  u32 hiddenOptions;
  u32 openedInUnionRoom;
  StartMenuCallback callback;
  ItemUseContext itemUseContext;
  FieldMoveContext fieldMoveContext;
  void *taskData;
  void *extraData;
};

FieldTask *StartMenu_Open(FieldSystem *fieldSystem);
FieldTask *StartMenu_OpenUnionRoom(FieldSystem *fieldSystem);
FieldTask *StartMenu_OpenColosseum(FieldSystem *fieldSystem);
void StartMenu_OpenFromScript(FieldSystem *fieldSystem);
// Stores the callback and waits for the running application (state 3).
void StartMenu_SetCallback(StartMenu *menu, StartMenuCallback callback);
BOOL StartMenu_Main(FieldTask *task);
u32 StartMenu_GetNormalHiddenOptions(FieldSystem *fieldSystem);
// The shown option ids in display order; their count.
u32 StartMenu_MakeOptionList(u32 hiddenOptions, u8 *options);

void ItemUseContext_Init(FieldSystem *fieldSystem, ItemUseContext *context);
void FieldMoves_SetUsableMoves(FieldSystem *fieldSystem, FieldMoveContext *context);
// The pilot's start menu record, each frame before the state step, with
// the option ids of the save, the party and the bag.
void RodeReved4_StartMenu(StartMenu *menu, u32 saveEntry, u32 partyEntry, u32 bagEntry);

}  // namespace QZ_NS
