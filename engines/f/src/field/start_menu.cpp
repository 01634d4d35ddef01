// The field's pause menu: which options a place shows, the option window
// with its icons and sprite cursor, the choice, and the states that open an
// application over the field, wait for it, save, reopen or close.
#include "f/battle_tower_field.h"
#include "f/start_menu.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/bg_config.h"
#include "f/catching_show.h"
#include "f/char_code.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/map_header.h"
#include "f/map_object.h"
#include "f/menu.h"
#include "f/message_bank.h"
#include "f/overworld_state.h"
#include "f/player.h"
#include "f/player_avatar.h"
#include "f/save_data.h"
#include "f/screen_fade.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/sprite.h"
#include "f/start_menu_apps.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/system.h"
#include "f/system_flags.h"
#include "f/text_printer.h"
#include "f/varc.h"
#include "f/vars_flags.h"
#include "f/voskzuv.h"
#include "f/window_frame.h"

namespace QZ_NS {

namespace {

// An action: a function of the field task, or one of two markers.
constexpr intptr_t ACTION_CLOSE = -2, ACTION_NONE = -1;

struct StartMenuAction {
  u32 label;
  // Holds either a function pointer cast to an integer or one of the two negative markers, so
  // Select tests for the markers before it casts the value back and calls it.
  intptr_t action;
};

}  // namespace

// A select function returns TRUE while the menu record is alive and FALSE once it has freed it.
// Select passes this on, and StartMenu_Main then returns without touching the record again.
static BOOL StartMenu_SelectVoskzuv(FieldTask *task);
static BOOL StartMenu_SelectVoskel(FieldTask *task);
static BOOL StartMenu_SelectBag(FieldTask *task);
static BOOL StartMenu_SelectTrainerCase(FieldTask *task);
static BOOL StartMenu_SelectSave(FieldTask *task);
static BOOL StartMenu_SelectOptions(FieldTask *task);
static BOOL StartMenu_SelectChat(FieldTask *task);
static BOOL StartMenu_SelectRetire(FieldTask *task);

// Filled from the ROM: each option's label; the actions are the program's.
QZ_MACHDATA static StartMenuAction sStartMenuActions[START_MENU_OPTION_COUNT] = {
    {0, (intptr_t)StartMenu_SelectVoskzuv},     {0, (intptr_t)StartMenu_SelectVoskel},
    {0, (intptr_t)StartMenu_SelectBag},         {0, (intptr_t)StartMenu_SelectTrainerCase},
    {0, (intptr_t)StartMenu_SelectSave},        {0, (intptr_t)StartMenu_SelectOptions},
    {0, ACTION_CLOSE},                          {0, (intptr_t)StartMenu_SelectChat},
    {0, (intptr_t)StartMenu_SelectRetire}};
// The table is indexed by option number. The same number gives an option its bit in the hide masks
// and its value in the string list, so the entries can't be reordered on their own.
QZ_ASSET(QZ_GAME_CODE, "start_menu_sStartMenuActions", sStartMenuActions, "u32,ptr")
// The cursor's and the icons' sprites, the resource capacities and the
// icons' scale.
QZ_MACHDATA static SpriteTemplate sSpriteTemplates[2];
QZ_ASSET(QZ_GAME_CODE, "start_menu_sSpriteTemplates", sSpriteTemplates, "s16*3,u16,s32*11")
QZ_MACHDATA static s32 sSpriteCapacities[6];
QZ_ASSET(QZ_GAME_CODE, "start_menu_sSpriteCapacities", sSpriteCapacities, "s32*6")
QZ_MACHDATA static VEC_Vec sIconScale;
QZ_ASSET(QZ_GAME_CODE, "start_menu_sIconScale", sIconScale, "s32*3")

namespace {

constexpr u32 MESSAGE_ARCHIVE = 26, MESSAGE_BANK = 367;
constexpr u32 SPRITE_ARCHIVE = 66;
// The cursor and the icons have separate cells, animations and tiles, kept apart in one resource
// manager by these tags.
constexpr s32 CURSOR_TAG = 13528, ICON_TAG = 13529;
constexpr u8 MENU_LAYER = 3, MENU_X = 20, MENU_Y = 1, MENU_WIDTH = 11, MENU_PALETTE = 12;
// The menu window takes 11 * 3 tiles for a row, counted from 325. Seven rows use 231 tiles and end
// at 555, below the ball window's first tile, 567; an eighth row would end at 588 and overlap it
// when both are shown.
constexpr u16 MENU_FIRST_TILE = 325, FRAME_TILE = 985;
constexpr u8 FRAME_PALETTE = 11;
// 12 by 4 tiles make 96 by 32 pixels, room for the title at y 0 and the count at y 16.
constexpr u8 BALL_X = 1, BALL_Y = 1, BALL_WIDTH = 12, BALL_HEIGHT = 4, BALL_PALETTE = 13;
constexpr u16 BALL_FIRST_TILE = 567;
constexpr u32 BALL_TITLE_SAFARI = 9, BALL_TITLE_PARK = 10, BALL_COUNT_ENTRY = 11;
constexpr u16 SE_CURSOR = 1504, SE_OPEN = 1533;
constexpr u16 SCRIPT_SAVE = 2005, SCRIPT_OVERWRITE = 2034, SCRIPT_RETIRE_SAFARI = 8821, SCRIPT_RETIRE_PARK = 4;
// Icon animations come in groups of three. Options 0 to 8 take animations 0 to 26, and this other
// bag icon has the group right after them.
constexpr u32 BAG_ANIM_GENDER_1 = 27;
constexpr u32 HEAP_MENU = HEAP_FIELD;
constexpr u8 OBJ_LAYER = 16;
constexpr u32 CHARSET_EN = 1;
constexpr u32 FADE_OUT = 0, FADE_IN = 1;

// Clearing the record matters beyond its first state: CloseMenu tests pointers for null and
// SpriteOf gives null for an empty slot, so both work before the menu is built. The record is
// freed by FreeRecord or by StartMenu_SelectRetire.
StartMenu *StartMenu_New(void) {
  StartMenu *menu = (StartMenu *)Heap_Alloc(HEAP_MENU, sizeof(StartMenu));
  std::memset(menu, 0, sizeof *menu);
  menu->state = START_MENU_STATE_INIT;
  menu->cursorRow = 0;
  menu->taskData = nullptr;
  return menu;
}

// The avatar is stopped in the direction it already faces. Without an avatar nothing happens.
void StopAvatar(FieldSystem *fs) {
  if (fs->playerAvatar && PlayerAvatar_CheckForceStopMovement(fs->playerAvatar))
    PlayerAvatar_ForceStopMovement(fs->playerAvatar, PlayerAvatar_GetFacingDir(fs->playerAvatar));
}

// The mask is stored once and read again at each rebuild of the menu, so a flag that changes while
// this record lives does not change the options shown.
FieldTask *Create(FieldSystem *fs, u32 hidden, u32 unionRoom) {
  StartMenu *menu = StartMenu_New();
  menu->hiddenOptions = hidden;
  menu->openedInUnionRoom = unionRoom;
  StopAvatar(fs);
  return FieldSystem_CreateTask(fs, StartMenu_Main, menu);
}

VarsFlags *Vars(FieldSystem *fs) { return SaveData_GetVarsFlags(fs->saveData); }
BOOL InSafari(FieldSystem *fs) { return SystemFlag_CheckSafariGameActive(Vars(fs)); }
BOOL InPark(FieldSystem *fs) { return SystemFlag_CheckInOmbrisk(Vars(fs)); }

// The context's mask: safari game, park, salon, else the normal one.
u32 FieldHiddenOptions(FieldSystem *fs) {
  // The first match wins, so the safari mask applies even where a later test would hold too.
  if (InSafari(fs)) return START_MENU_HIDE_SAFARI;
  if (InPark(fs)) return START_MENU_HIDE_PARK;
  if (FieldSystem_IsInBattleTowerSalon(fs)) return START_MENU_HIDE_SALON;
  return StartMenu_GetNormalHiddenOptions(fs);
}

// ---------------------------------------------------------------- sprites

Sprite *SpriteOf(StartMenu *menu, u32 i) {
  // Slot 0 is the cursor and slot 1 + row is the icon of that row. An empty slot gives null, which
  // the callers check, so a missing sprite is simply skipped.
  return menu->managedSprites[i] ? menu->managedSprites[i]->sprite : nullptr;
}

// The state picks one of the three animations in the icon's group. Integer division finds the
// start of the group: animation 14 gives 14 / 3 * 3 = 12, and state 1 then gives 13. The other bag
// icon works too, because 27 is a multiple of 3.
void SetIconAnimationAndPalette(Sprite *sprite, u32 state, u32 palette) {
  if (!sprite) return;
  const u32 base = Sprite_GetActiveAnim(sprite) / 3 * 3;
  Sprite_SetAnim(sprite, base + state);
  Sprite_SetExplicitPaletteOffsetAutoAdjust(sprite, palette);
}

// The icon left behind returns to state 0 and palette offset 0. The new one starts in state 1 with
// offset 1, and TryTransitionIconAnimationToWiggle moves it on to state 2 later.
void ChangeActiveMenuIcon(StartMenu *menu, u32 oldRow, u32 newRow) {
  SetIconAnimationAndPalette(SpriteOf(menu, 1 + oldRow), 0, 0);
  SetIconAnimationAndPalette(SpriteOf(menu, 1 + newRow), 1, 1);
}

// Acts when the selected icon is in state 1 and that animation has ended. In state 2 the remainder
// is 2, so later passes don't restart the wiggle.
void TryTransitionIconAnimationToWiggle(StartMenu *menu) {
  Sprite *icon = SpriteOf(menu, 1 + menu->cursorRow);
  if (icon && Sprite_GetActiveAnim(icon) % 3 == 1 && !Sprite_IsAnimated(icon)) SetIconAnimationAndPalette(icon, 2, 1);
}

void PlaceCursor(StartMenu *menu) {
  Sprite *cursor = SpriteOf(menu, 0);
  if (!cursor) return;
  // The whole position is copied first so that x and z stay as they are.
  VEC_Vec position = *Sprite_GetPosition(cursor);
  // Positions have 12 fraction bits: the cursor starts at y 20 and moves 24 pixels a row, so row 2
  // gives 0x14000 + 0x30000 = 0x44000, which is 68. The step has to match the icons' 24 pixels and
  // the window's three tiles a row.
  position.y = 0x14000 + menu->cursorRow * 0x18000;
  Sprite_SetPosition(cursor, &position);
}

// Reads menu->options and menu->cursorRow, so InitMenu calls it after both are settled. The gender
// matters for the bag's icon alone.
void InitSprites(StartMenu *menu, u32 gender, u32 count) {
  SpriteResourceManager *m = &menu->sprites;
  SpriteResourceManager_SetCapacities(m, sSpriteCapacities, START_MENU_SPRITES, HEAP_MENU);
  VARC *archive = VARC_ctor(SPRITE_ARCHIVE, HEAP_MENU);
  // No palette is loaded under ICON_TAG. An icon's colours change through the palette offset set
  // in SetIconAnimationAndPalette.
  SpriteResourceManager_LoadPalette(m, archive, 5, FALSE, 2, 1, CURSOR_TAG);
  SpriteResourceManager_LoadCell(m, archive, 1, FALSE, CURSOR_TAG);
  SpriteResourceManager_LoadAnimation(m, archive, 0, FALSE, CURSOR_TAG);
  SpriteResourceManager_LoadTiles(m, archive, 2, FALSE, 1, CURSOR_TAG);
  SpriteResourceManager_LoadCell(m, archive, 4, FALSE, ICON_TAG);
  SpriteResourceManager_LoadAnimation(m, archive, 3, FALSE, ICON_TAG);
  SpriteResourceManager_LoadTiles(m, archive, 6, FALSE, 1, ICON_TAG);
  VARC_dtor(archive);
  menu->managedSprites[0] = SpriteResourceManager_CreateManagedSprite(m, &sSpriteTemplates[0]);
  // The cursor row may already be that of the last choice, so the cursor leaves the template's
  // position at once.
  PlaceCursor(menu);
  for (u32 row = 0; row < count; row++) {
    // A copy, because position and animation differ by row and the shared template must stay
    // unchanged for the next icon and the next opening.
    SpriteTemplate t = sSpriteTemplates[1];
    t.y = (s16)(t.y + 24 * row);
    const u32 option = menu->options[row];
    // The trainer case is option 3, so its icon starts at animation 9. The bag is option 2 and
    // starts at 6, or at 27 for gender 1.
    t.animIdx = (u16)(option == START_MENU_BAG && gender == 1 ? BAG_ANIM_GENDER_1 : 3 * option);
    menu->managedSprites[1 + row] = SpriteResourceManager_CreateManagedSprite(m, &t);
    Sprite *icon = SpriteOf(menu, 1 + row);
    if (!icon) continue;
    Sprite_SetAnim(icon, t.animIdx);
    Sprite_SetAffineScaleEx(icon, &sIconScale, 1);
  }
  // The row selected at opening goes straight to state 2, without the state 1 that a newly reached
  // row passes through.
  SetIconAnimationAndPalette(SpriteOf(menu, 1 + menu->cursorRow), 2, 1);
  // One more than the icons, for the cursor. AnimateSprites stops at this count.
  menu->spriteCount = (u16)(count + 1);
  GXLayers_EngineAToggleLayers(OBJ_LAYER, 1);
}

// May run again on the same record, as FreeRecord does after TakeDown: freed slots become null and
// the manager is cleared. The sprites go before the manager that holds their resources.
void FreeSprites(StartMenu *menu) {
  for (u32 i = 0; i < START_MENU_SPRITES; i++)
    if (menu->managedSprites[i]) {
      Sprite_DeleteAndFreeResources(menu->managedSprites[i]);
      menu->managedSprites[i] = nullptr;
    }
  SpriteResourceManager_Cleanup(&menu->sprites);
  std::memset(&menu->sprites, 0, sizeof menu->sprites);
  menu->spriteCount = 0;
}

// 4096 is 1.0 with 12 fraction bits, so an animation advances by one frame a pass. After
// FreeSprites the count is 0 and the sprite list is null, and nothing is updated.
void AnimateSprites(StartMenu *menu) {
  for (u32 i = 0; i < menu->spriteCount && i < START_MENU_SPRITES; i++)
    if (Sprite *s = SpriteOf(menu, i)) Sprite_UpdateAnim(s, 4096);
  if (menu->sprites.spriteList) SpriteList_Update(menu->sprites.spriteList);
}

// ---------------------------------------------------------------- the window and the menu

void InitMenu(FieldSystem *fs, StartMenu *menu) {
  // The options come first because their count sets the window's height, the list's size and the
  // number of icons. The mask must leave at least one option, as options[cursorRow] is read below
  // without a test of the count.
  const u32 count = StartMenu_MakeOptionList(menu->hiddenOptions, menu->options);
  Window_Add(fs->bgConfig, &menu->menuWindow, MENU_LAYER, MENU_X, MENU_Y, MENU_WIDTH, (u8)(3 * count), MENU_PALETTE,
             MENU_FIRST_TILE);
  // PrintBallCount draws its frame from the same tiles, so it has to run after this function.
  LoadStandardWindowGraphics(fs->bgConfig, MENU_LAYER, FRAME_TILE, FRAME_PALETTE, 0, HEAP_MENU);
  Window_DrawStandardFrame(&menu->menuWindow, 1, FRAME_TILE, FRAME_PALETTE);
  MessageLoader *loader = MessageLoader_Init(0, MESSAGE_ARCHIVE, MESSAGE_BANK, HEAP_MENU);
  StringTemplate *names = StringTemplate_Default(HEAP_MENU);
  menu->optionStrings = StringList_New(count, HEAP_MENU);
  TrainerInfo *trainer = (TrainerInfo *)SaveData_GetTrainerInfo(fs->saveData);
  // Row 0 stands unless the option chosen last is among the rows shown.
  menu->cursorRow = 0;
  for (u32 row = 0; row < count; row++) {
    const u32 option = menu->options[row];
    if (option == START_MENU_TRAINER_CASE) {
      // This label is a template that takes the player's name, so it is expanded before it joins
      // the list. The expanded text has to fit the size of 8 given here.
      String *label = String_Init(8, HEAP_MENU), *raw = MessageLoader_GetNewString(loader, sStartMenuActions[option].label);
      StringTemplate_SetPlayerName(names, 0, trainer);
      StringTemplate_Format(names, label, raw);
      StringList_AddFromString(menu->optionStrings, label, option);
      String_Free(raw);
      String_Free(label);
    } else {
      // The option number is stored as the entry's value, and that value, not the row, comes back
      // to Select as inputResult.
      StringList_AddFromMessageBank(menu->optionStrings, loader, sStartMenuActions[option].label, option);
    }
    // The last action is an option number because its row depends on the mask: the bag is row 2
    // when just chat and retire are hidden, but row 1 when the first option is hidden as well.
    if (option == fs->startMenuLastAction) menu->cursorRow = (u16)row;
  }
  // If the remembered option isn't shown, the first row's option replaces it here.
  fs->startMenuLastAction = menu->options[menu->cursorRow];
  StringTemplate_Free(names);
  MessageLoader_Free(loader);
  MenuTemplate t;
  t.choices = menu->optionStrings;
  t.window = &menu->menuWindow;
  t.fontID = 1;
  t.xSize = 1;
  t.ySize = (u8)count;
  t.lineSpacing = 8;
  // The menu's own text cursor is off, since a sprite serves as the cursor.
  t.suppressCursor = 1;
  t.loopAround = count >= 4 ? 1 : 0;
  // B or X cancels, which Select sees as MENU_CANCELED. The starting row is passed in so that the
  // menu and the sprite cursor agree from the first frame.
  menu->menu = Menu_New(&t, 28, 4, (u8)menu->cursorRow, HEAP_MENU, PAD_BUTTON_B | PAD_BUTTON_X);
  Window_CopyToVRAM(&menu->menuWindow);
  InitSprites(menu, TrainerInfo_Gender(trainer), count);
}

// Leaves the windows alone: TakeDown erases and removes them, while the state that opens an
// application removes the menu's window without erasing it. The pointers become null, so a second
// call finds nothing to free.
void CloseMenu(StartMenu *menu) {
  FreeSprites(menu);
  if (menu->menu) Menu_Free(menu->menu, nullptr);
  menu->menu = nullptr;
  if (menu->optionStrings) StringList_Free(menu->optionStrings);
  menu->optionStrings = nullptr;
}

void PrintBallCount(FieldSystem *fs, StartMenu *menu) {
  // The safari count takes precedence if both flags are set. Elsewhere no window is made.
  const BOOL safari = InSafari(fs), park = !safari && InPark(fs);
  if (!safari && !park) return;
  Window_Add(fs->bgConfig, &menu->ballCountWindow, MENU_LAYER, BALL_X, BALL_Y, BALL_WIDTH, BALL_HEIGHT, BALL_PALETTE,
             BALL_FIRST_TILE);
  Window_DrawStandardFrame(&menu->ballCountWindow, 0, FRAME_TILE, FRAME_PALETTE);
  Window_FillTilemap(&menu->ballCountWindow, 15);
  MessageLoader *loader = MessageLoader_Init(0, MESSAGE_ARCHIVE, MESSAGE_BANK, HEAP_MENU);
  StringTemplate *numbers = StringTemplate_Default(HEAP_MENU);
  String *title = MessageLoader_GetNewString(loader, safari ? BALL_TITLE_SAFARI : BALL_TITLE_PARK);
  Text_AddPrinterWithParams(&menu->ballCountWindow, 1, title, 0, 0, TEXT_SPEED_INSTANT, nullptr);
  const u32 balls = safari ? *FieldOverworldState_GetSafariBallCount(SaveData_GetFieldOverworldState(fs->saveData))
                           : FieldSystem_GetParkBallCount(fs);
  StringTemplate_SetNumber(numbers, 0, (s32)balls, 2, PADDING_NONE, CHARSET_EN);
  String *count = MessageUtil_ExpandedString(numbers, loader, BALL_COUNT_ENTRY, HEAP_MENU);
  Text_AddPrinterWithParams(&menu->ballCountWindow, 1, count, 0, 16, TEXT_SPEED_INSTANT, nullptr);
  String_Free(count);
  String_Free(title);
  StringTemplate_Free(numbers);
  MessageLoader_Free(loader);
  Window_ScheduleCopyToVRAM(&menu->ballCountWindow);
}

void EraseBallCount(FieldSystem *fs, StartMenu *menu) {
  if (!InSafari(fs) && !InPark(fs)) return;
  // The window may already have been removed, and then there is nothing to erase.
  if (!Window_IsInUse(&menu->ballCountWindow)) return;
  Window_EraseStandardFrame(&menu->ballCountWindow, 0);
  Window_Remove(&menu->ballCountWindow);
}

// Closes the menu and takes its window off the screen.
void TakeDown(FieldSystem *fs, StartMenu *menu) {
  CloseMenu(menu);
  if (Window_IsInUse(&menu->menuWindow)) {
    Window_EraseStandardFrame(&menu->menuWindow, 1);
    Bg_ScheduleTilemapTransfer(fs->bgConfig, MENU_LAYER);
    Window_Remove(&menu->menuWindow);
  }
  EraseBallCount(fs, menu);
}

// Does not free taskData or extraData, which must have been freed or handed on before. The task's
// environment is invalid afterwards, so the caller has to end the task or give it a new
// environment at once.
void FreeRecord(FieldTask *task) {
  StartMenu *menu = (StartMenu *)FieldTask_GetEnv(task);
  CloseMenu(menu);
  Heap_Free(menu);
}

void ResumeObjects(FieldSystem *fs) {
  if (fs->mapObjMan) MapObjectMan_UnpauseAllMovement(fs->mapObjMan);
}
void PauseObjects(FieldSystem *fs) {
  if (fs->mapObjMan) MapObjectMan_PauseAllMovement(fs->mapObjMan);
}

// Has to run before FreeRecord, because it reads openedInUnionRoom from the record. A menu opened
// elsewhere, or without communication running, is left out.
void ResumeUnionRoom(FieldSystem *fs, StartMenu *menu) {
  if (CommServerClient_IsInitialized() && menu->openedInUnionRoom) {
    UnionRoomView_RefreshAllPlayers(fs->unionRoomView);
    CommManager_UnionRestartSearch();
    UnionRoom_SetStatus(0);
  }
}

// Returns 0 when the action freed the record.
BOOL Select(FieldTask *task, FieldSystem *fs, StartMenu *menu) {
  // Kept from before the input, both to notice a move and to know which icon to reset.
  const u16 before = menu->cursorRow;
  menu->inputResult = Menu_ProcessInputWithSound(menu->menu, SE_CURSOR);
  menu->cursorRow = Menu_GetCursorPos(menu->menu);
  if (menu->cursorRow != before) {
    PlaceCursor(menu);
    ChangeActiveMenuIcon(menu, before, menu->cursorRow);
    // Moving the cursor is enough to be remembered, so the next opening starts on this option even
    // if the menu is cancelled.
    fs->startMenuLastAction = menu->options[menu->cursorRow];
  }
  TryTransitionIconAnimationToWiggle(menu);
  if (menu->inputResult == MENU_NOTHING_CHOSEN) return TRUE;
  if (menu->inputResult == MENU_CANCELED) {
    menu->state = START_MENU_STATE_CLOSE;
    return TRUE;
  }
  // What remains should be an option number, and this bound keeps the table read inside the array.
  if (menu->inputResult < 0 || menu->inputResult >= (s32)START_MENU_OPTION_COUNT) return TRUE;
  const intptr_t action = sStartMenuActions[menu->inputResult].action;
  if (action == ACTION_CLOSE) {
    menu->state = START_MENU_STATE_CLOSE;
    return TRUE;
  }
  if (action == ACTION_NONE) return TRUE;
  // The function may free the record, so nothing after this call may use menu.
  return ((BOOL (*)(FieldTask *))action)(task);
}

// Opens an application in state 2, once the field map has faded out.
BOOL FadeToApplication(FieldTask *task, StartMenuCallback open) {
  StartMenu *menu = (StartMenu *)FieldTask_GetEnv(task);
  // The menu stays up and animated during the fade; START_MENU_STATE_OPEN_APP takes it down once
  // the fade is over.
  FieldMap_FadeScreen(FADE_OUT);
  menu->callback = open;
  menu->state = START_MENU_STATE_OPEN_APP;
  return TRUE;
}

// The result has to outlive this call, so it is on the heap and taskData holds it until SaveWait
// frees it. The overwrite script gets no result.
void Save(FieldTask *task, StartMenu *menu) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  if (SaveData_OverwriteCheck(fs->saveData)) {
    ScriptManager_Start(task, SCRIPT_OVERWRITE, nullptr, nullptr);
  } else {
    u16 *result = (u16 *)Heap_Alloc(HEAP_FIELD_TASKS, sizeof(u16));
    *result = 0;
    menu->taskData = result;
    ScriptManager_Start(task, SCRIPT_SAVE, nullptr, result);
  }
}

// Does not test whether the script has ended, so the menu's function must not run again before it
// has.
void SaveWait(FieldSystem *fs, StartMenu *menu) {
  // The same test as in Save. No result was allocated in this case, and the menu is built again
  // from the start.
  if (SaveData_OverwriteCheck(fs->saveData)) {
    menu->state = START_MENU_STATE_INIT;
    return;
  }
  u16 *result = (u16 *)menu->taskData;
  // A nonzero result closes the menu. Zero, which Save stores beforehand, rebuilds it, so a script
  // that writes nothing brings the menu back.
  menu->state = result && *result ? START_MENU_STATE_FINISH : START_MENU_STATE_INIT;
  if (result) Heap_Free(result);
  menu->taskData = nullptr;
}

}  // namespace

// ---------------------------------------------------------------- the actions

static BOOL StartMenu_SelectVoskzuv(FieldTask *task) { return FadeToApplication(task, StartMenu_OpenVoskzuv); }
static BOOL StartMenu_SelectVoskel(FieldTask *task) { return FadeToApplication(task, StartMenu_OpenPartyMenu); }
static BOOL StartMenu_SelectBag(FieldTask *task) { return FadeToApplication(task, StartMenu_Bag); }
static BOOL StartMenu_SelectTrainerCase(FieldTask *task) { return FadeToApplication(task, StartMenu_TrainerCase); }
static BOOL StartMenu_SelectOptions(FieldTask *task) { return FadeToApplication(task, StartMenu_Options); }
static BOOL StartMenu_SelectChat(FieldTask *task) { return FadeToApplication(task, StartMenu_Chat); }

// The menu leaves the screen before the script starts, but the record stays for the save states.
// With menu->menu null, StartMenu_Main stops animating sprites.
static BOOL StartMenu_SelectSave(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  StartMenu *menu = (StartMenu *)FieldTask_GetEnv(task);
  TakeDown(fs, menu);
  menu->state = START_MENU_STATE_SAVE;
  return TRUE;
}

// The task is changed to a script, so the record ends here. TakeDown has already freed the menu
// and sprites, which leaves just the record's own memory.
static BOOL StartMenu_SelectRetire(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  StartMenu *menu = (StartMenu *)FieldTask_GetEnv(task);
  TakeDown(fs, menu);
  const BOOL safari = InSafari(fs);
  Heap_Free(menu);
  ScriptManager_Change(task, safari ? SCRIPT_RETIRE_SAFARI : SCRIPT_RETIRE_PARK, nullptr);
  return FALSE;
}

// ---------------------------------------------------------------- opening

u32 StartMenu_GetNormalHiddenOptions(FieldSystem *fs) {
  // Bits are 1 << option, so 0x080 and 0x100 hide chat and retire. If the three unlock tests below
  // also fail, the mask is 0x187, which leaves the trainer case, save, options and exit.
  u32 hidden = 0x080 | 0x100;
  if (!Voskzuv_IsObtained(SaveData_GetVoskzuv(fs->saveData))) hidden |= 0x001;
  if (SystemVars_GetPlayerStarter(Vars(fs)) == 0) hidden |= 0x002;
  if (!SystemFlag_CheckBagAcquired(Vars(fs))) hidden |= 0x004;
  // On such a map the party and the bag are hidden even when the player has them.
  if (fs->location && MapHeader_IsCaudrelSquare((u32)fs->location->mapId)) hidden |= 0x002 | 0x004;
  return hidden;
}

// The order on screen differs from the numbering. Mask 0x187 gives 3, 4, 5, 6 and a count of 4.
// The array needs room for START_MENU_MAX_SHOWN entries; past that limit, options at the end of
// the order are dropped.
u32 StartMenu_MakeOptionList(u32 hiddenOptions, u8 *options) {
  static constexpr u8 kOrder[START_MENU_OPTION_COUNT] = {START_MENU_RETIRE, START_MENU_CHAT,  START_MENU_INDEX,
                                                          START_MENU_PARTY,  START_MENU_BAG,   START_MENU_TRAINER_CASE,
                                                          START_MENU_SAVE,   START_MENU_OPTIONS, START_MENU_EXIT};
  u32 count = 0;
  for (u8 option : kOrder)
    if (!(hiddenOptions & (1u << option)) && count < START_MENU_MAX_SHOWN) options[count++] = option;
  return count;
}

FieldTask *StartMenu_Open(FieldSystem *fs) { return Create(fs, FieldHiddenOptions(fs), 0); }
FieldTask *StartMenu_OpenUnionRoom(FieldSystem *fs) { return Create(fs, START_MENU_HIDE_UNION_ROOM, 1); }
FieldTask *StartMenu_OpenColosseum(FieldSystem *fs) { return Create(fs, START_MENU_HIDE_COLOSSEUM, 0); }

// Takes over the task that is already running instead of creating one, so fs->task must be set.
// The tests run in order and the first match decides the mask.
void StartMenu_OpenFromScript(FieldSystem *fs) {
  Sound_PlayEffect(SE_OPEN);
  StartMenu *menu = StartMenu_New();
  if (InSafari(fs)) menu->hiddenOptions = START_MENU_HIDE_SAFARI;
  else if (InPark(fs)) menu->hiddenOptions = START_MENU_HIDE_PARK;
  else if (FieldSystem_IsInBattleTowerSalon(fs)) menu->hiddenOptions = START_MENU_HIDE_SALON;
  else if (fs->mapLoadType == MAP_LOAD_TYPE_COLOSSEUM) menu->hiddenOptions = START_MENU_HIDE_COLOSSEUM;
  else if (fs->mapLoadType == MAP_LOAD_TYPE_UNION_ROOM) {
    menu->hiddenOptions = START_MENU_HIDE_UNION_ROOM;
    menu->openedInUnionRoom = 1;
  } else {
    menu->hiddenOptions = StartMenu_GetNormalHiddenOptions(fs);
  }
  FieldTask_InitJump(fs->task, StartMenu_Main, menu);
}

// For handlers that start a further application. The open functions set the callback alone,
// because the state is already START_MENU_STATE_WAIT_APP when they are called.
void StartMenu_SetCallback(StartMenu *menu, StartMenuCallback callback) {
  menu->callback = callback;
  menu->state = START_MENU_STATE_WAIT_APP;
}

// ---------------------------------------------------------------- the task

BOOL StartMenu_Main(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  StartMenu *menu = (StartMenu *)FieldTask_GetEnv(task);
  RodeReved4_StartMenu(menu, START_MENU_SAVE, START_MENU_PARTY, START_MENU_BAG);
  switch (menu->state) {
  case START_MENU_STATE_INIT:
    PauseObjects(fs);
    // The two contexts are filled here but not on reopening, so they keep their contents through
    // visits to applications. A save that returns to this state fills them again.
    ItemUseContext_Init(fs, &menu->itemUseContext);
    FieldMoves_SetUsableMoves(fs, &menu->fieldMoveContext);
    InitMenu(fs, menu);
    PrintBallCount(fs, menu);
    menu->state = START_MENU_STATE_SELECT;
    break;
  case START_MENU_STATE_SELECT:
    if (!Select(task, fs, menu)) return FALSE;
    break;
  case START_MENU_STATE_OPEN_APP:
    if (!IsScreenFadeDone()) break;
    CloseMenu(menu);
    // Removed without erasing its frame, as the screen has already faded out.
    Window_Remove(&menu->menuWindow);
    EraseBallCount(fs, menu);
    // Set before the call, so that the callback can keep this state or choose another one.
    menu->state = START_MENU_STATE_WAIT_APP;
    menu->callback(task);
    break;
  case START_MENU_STATE_WAIT_APP:
    // Once the application has ended, the callback is its return handler. It must set another
    // callback or state, or it would run again on the next pass.
    if (FieldSystem_IsRunningApplication(fs)) break;
    menu->callback(task);
    break;
  case START_MENU_STATE_SAVE:
    Save(task, menu);
    menu->state = START_MENU_STATE_SAVE_WAIT;
    break;
  case START_MENU_STATE_SAVE_WAIT:
    SaveWait(fs, menu);
    break;
  case START_MENU_STATE_EVOLUTION_INIT:
    StartMenu_EvolutionInit(task);
    menu->state = START_MENU_STATE_EVOLUTION;
    break;
  case START_MENU_STATE_EVOLUTION:
    StartMenu_Evolution(task);
    break;
  case START_MENU_STATE_FADE_IN_CLOSE:
    // A return handler has started the field map again, and the map must be running before its
    // screen fades in.
    if (!FieldSystem_IsRunningFieldMap(fs)) break;
    FieldMap_FadeScreen(FADE_IN);
    menu->state = START_MENU_STATE_WAIT_FADE_CLOSE;
    break;
  case START_MENU_STATE_WAIT_FADE_CLOSE:
    if (!IsScreenFadeDone()) break;
    ResumeUnionRoom(fs, menu);
    FreeRecord(task);
    ResumeObjects(fs);
    return TRUE;
  case START_MENU_STATE_FADE_IN_HAND_OVER:
    if (!FieldSystem_IsRunningFieldMap(fs)) break;
    // The field map has been started anew since the objects were first paused, so they are paused
    // again.
    PauseObjects(fs);
    FieldMap_FadeScreen(FADE_IN);
    menu->state = START_MENU_STATE_HAND_OVER;
    break;
  case START_MENU_STATE_HAND_OVER: {
    if (!IsScreenFadeDone()) break;
    // Both values live in the record, so they are taken out before it is freed. taskData is not
    // freed: it becomes the environment of the next function.
    StartMenuCallback next = menu->callback;
    void *env = menu->taskData;
    FreeRecord(task);
    // The same task goes on with another function, hence the FALSE below. The objects are still
    // paused at this point.
    FieldTask_InitJump(task, next, env);
    return FALSE;
  }
  case START_MENU_STATE_REOPEN:
    if (!FieldSystem_IsRunningFieldMap(fs)) break;
    PauseObjects(fs);
    // The menu is built before the fade starts, so it appears together with the map.
    InitMenu(fs, menu);
    PrintBallCount(fs, menu);
    FieldMap_FadeScreen(FADE_IN);
    menu->state = START_MENU_STATE_WAIT_FADE_SELECT;
    break;
  case START_MENU_STATE_CLOSE:
    ResumeUnionRoom(fs, menu);
    TakeDown(fs, menu);
    // TakeDown has already closed the menu, so the CloseMenu call inside finds null pointers.
    FreeRecord(task);
    ResumeObjects(fs);
    return TRUE;
  case START_MENU_STATE_WAIT_FADE_SELECT:
    if (IsScreenFadeDone()) menu->state = START_MENU_STATE_SELECT;
    break;
  case START_MENU_STATE_FINISH:
    // The window went when save was chosen, so just the record is left.
    FreeRecord(task);
    ResumeObjects(fs);
    return TRUE;
  default:
    break;
  }
  // A case above may have closed the menu, which leaves this pointer null and no sprites to
  // animate.
  if (menu->menu) AnimateSprites(menu);
  return FALSE;
}

}  // namespace QZ_NS
