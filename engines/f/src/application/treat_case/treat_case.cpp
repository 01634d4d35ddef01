// The treat case: the flow's record of treats listed newest slot first
// under a flavour filter; a treat is picked for feeding or marked thrown
// away. The save itself is left to the flow.
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_vram.h"
#include "os/os_irq.h"

#include "f/app_util.h"
#include "f/bg_config.h"
#include "f/easy_chat.h"
#include "f/font.h"
#include "f/graphics.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/list_menu.h"
#include "f/menu.h"
#include "f/message_bank.h"
#include "f/player.h"
#include "f/hw_window.h"
#include "f/sprite_transfer.h"
#include "f/window_frame.h"
#include "f/screen_fade.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/sprite_system.h"
#include "f/string.h"
#include "f/char_code.h"
#include "f/string_template.h"
#include "f/system.h"
#include "f/text_printer.h"
#include "f/touch_screen.h"
#include "f/treat_case.h"
#include "f/varc.h"

#include "host/asset.h"

namespace QZ_NS {

// Filled from the ROM: the layers, windows, sprites, positions, touch
// rectangles, label offsets, the yes/no window and the two lists' looks.
QZ_MACHDATA static BgTemplate sTreatCaseLayers[6];
QZ_ASSET(QZ_GAME_CODE, "treat_case_sLayers", sTreatCaseLayers, "s32*2,u32*2,u8*8,u32")
QZ_MACHDATA static WindowTemplate sTreatCaseWindows[TREAT_CASE_WINDOWS];
QZ_ASSET(QZ_GAME_CODE, "treat_case_sWindowTemplates", sTreatCaseWindows, "u8*6,u16")
QZ_MACHDATA static WindowTemplate sTreatCaseYesNoWindow;
QZ_ASSET(QZ_GAME_CODE, "treat_case_sYesNoWindowTemplate", sTreatCaseYesNoWindow, "u8*6,u16")
QZ_MACHDATA static SpriteTemplate sTreatCaseSpriteTemplates[5];
QZ_ASSET(QZ_GAME_CODE, "treat_case_sSpriteTemplates", sTreatCaseSpriteTemplates, "s16*4,s32*11")
// Archive 83's members of each sprite resource: chars, palette, cells, animations.
QZ_MACHDATA static s32 sTreatCaseSpriteResources[4];
QZ_ASSET(QZ_GAME_CODE, "treat_case_sSpriteResources", sTreatCaseSpriteResources, "s32*4")
QZ_MACHDATA static RenderOamTemplate sTreatCaseOamTemplate;
QZ_ASSET(QZ_GAME_CODE, "treat_case_sOamTemplate", sTreatCaseOamTemplate, "s32*8")
QZ_MACHDATA static CharTransferTemplateWithModes sTreatCaseCharTemplate;
QZ_ASSET(QZ_GAME_CODE, "treat_case_sCharTemplate", sTreatCaseCharTemplate, "s32,u32*4")
QZ_MACHDATA static SpriteResourceCapacities sTreatCaseSpriteCapacities;
QZ_ASSET(QZ_GAME_CODE, "treat_case_sSpriteCapacities", sTreatCaseSpriteCapacities, "s32*6")
QZ_MACHDATA static s16 sFlavourIconPositions[5][2];
QZ_ASSET(QZ_GAME_CODE, "treat_case_sFlavourIconPositions", sFlavourIconPositions, "s16*2")
QZ_MACHDATA static s16 sButtonPositions[TREAT_CASE_BUTTONS][2];
QZ_ASSET(QZ_GAME_CODE, "treat_case_sButtonPositions", sButtonPositions, "s16*2")
QZ_MACHDATA static TouchScreenHitTable sButtonRects[TREAT_CASE_BUTTONS + 1];
QZ_ASSET(QZ_GAME_CODE, "treat_case_sButtonRects", sButtonRects, "u8*4")
QZ_MACHDATA static u8 sLabelOffsets[TREAT_CASE_BUTTONS];
QZ_ASSET(QZ_GAME_CODE, "treat_case_sLabelOffsets", sLabelOffsets, "u8")
QZ_MACHDATA static ListMenuTemplateValues sListValues[2];
QZ_ASSET(QZ_GAME_CODE, "treat_case_sListValues", sListValues, "u16,u8*12")

namespace {

// Some values are tied to one another. Three arrow and cursor sprites plus five icons put the
// first button at 8. The low byte of each COLOUR value matches the colour its window is filled
// with before printing: 15 for messages, 1 for labels, 0 for the list. Changing one without the
// other leaves text on a mismatched background.
enum : u32 {
  GRAPHICS_ARCHIVE = 83,
  MESSAGE_ARCHIVE = 26,
  CASE_BANK = 463,
  MSG_HEADER = 0,
  MSG_FEED = 1,
  MSG_SMOOTHNESS = 4,
  MSG_CLOSE = 6,
  MSG_QUESTION = 7,
  MSG_THROWN_AWAY = 8,
  MSG_FIRST_LABEL = 11,
  MSG_FIRST_FILTER_NAME = 17,
  MSG_ROW = 22,
  SE_CURSOR = 1500,
  SE_FILTER = 1508,
  WIN_LIST = 0,
  WIN_SMOOTHNESS = 1,
  WIN_MESSAGE = 2,
  WIN_ACTIONS = 3,
  WIN_HEADER = 5,
  WIN_FILTER_NAME = 6,
  WIN_FIRST_LABEL = 7,
  FRAME_TILE = 31,
  FRAME_PALETTE = 15,
  MESSAGE_TILE = 1,
  MESSAGE_PALETTE = 14,
  SPRITE_CURSOR = 0,
  SPRITE_UP = 1,
  SPRITE_DOWN = 2,
  SPRITE_FIRST_ICON = 3,
  SPRITE_FIRST_BUTTON = 8,
  SPRITE_RESOURCE_ID = 0,
  CURSOR_X = 105,
  CURSOR_Y = 40,
  ROW_HEIGHT = 16,
  DIM_PALETTE = 9,
  FONT_LABELS = 2,
  COLOUR_MESSAGE = 1 << 16 | 2 << 8 | 15,
  COLOUR_LABEL = 2 << 16 | 3 << 8 | 1,
  COLOUR_LIST = 1 << 16 | 2 << 8 | 0,
  ACTION_ROWS = 3,
};

// SELECT_TREAT has to stay first, since the zeroed application data starts in it. Throwing away
// runs INIT_ACTION_MENU, SELECT_ACTION, INIT_DELETE_CONFIRM, CONFIRM_DELETE, DELETE_TREAT and back
// to SELECT_TREAT; answering no goes back to INIT_ACTION_MENU instead.
enum SubState : u8 {
  SELECT_TREAT,
  INIT_ACTION_MENU,
  SELECT_ACTION,
  INIT_DELETE_CONFIRM,
  CONFIRM_DELETE,
  DELETE_TREAT,
};

SkaskandManager *App(ApplicationManager *manager) { return (SkaskandManager *)ApplicationManager_Data(manager); }

// Runs from the end of loading until the main step 6 clears the callback, so it is still set while
// UnloadStep frees things. That is why the sprite system and the layers are tested here and why
// UnloadStep nulls both pointers after freeing them.
void VBlank(void *data) {
  SkaskandManager *app = (SkaskandManager *)data;
  if (app->spriteSystem) SpriteSystem_TransferOam();
  VramTransfer_Process();
  // The layers go a step before the callback does.
  if (app->bgConfig) Bg_RunScheduledUpdates(app->bgConfig);
  // Records that the vertical blank was handled, which code waiting for this interrupt checks.
  OS_SetIrqCheckFlag(OS_IE_V_BLANK);
}

// LoadSprites leaves a null slot where a sprite could not be made, so this helper and the next
// accept null and do nothing.
void DrawSprite(ManagedSprite *s, BOOL draw) {
  if (s) ManagedSprite_SetDrawFlag(s, draw);
}

void AnimateSprite(ManagedSprite *s, BOOL animate) {
  if (s) ManagedSprite_SetAnimateFlag(s, (u8)animate);
}

// Maps a row's id to its entry. The closing row carries TREAT_CASE_NONE, which lies past the
// entries and gives null, so callers must test the result.
const SkaskandCaseEntry *RowEntry(const SkaskandManager *app, u32 id) {
  return id < TREAT_CASE_ENTRIES ? &app->args->entries[id] : nullptr;
}

// A kind past the names shows none.
void SetTreatName(SkaskandManager *app, u32 slot, u32 kind) {
  // Past the last kind the slot is still filled, with an empty string, so that a name set for an
  // earlier row does not linger in the formatted text.
  if (kind <= TREAT_CASE_LAST_KIND) {
    StringTemplate_SetSkaskandName(app->strTemplate, slot, kind);
    return;
  }
  String *empty = String_Init(1, app->heapId);
  StringTemplate_SetString(app->strTemplate, slot, empty);
  String_Free(empty);
}

// Expands the message into the shared scratch string and starts printing it at the player's text
// speed. The printer's id is kept because the delete states wait for it to finish. drawFrame is
// FALSE when the frame of an earlier message is still on screen.
void PrintMessage(SkaskandManager *app, const String *message, BOOL drawFrame) {
  Window *w = &app->windows[WIN_MESSAGE];
  if (drawFrame) Window_DrawMessageBoxWithScrollCursor(w, FALSE, MESSAGE_TILE, MESSAGE_PALETTE);
  Window_FillRectWithColor(w, 15, 0, 0, 216, 32);
  RenderControlFlags_SetCanABSpeedUpPrint(TRUE);
  RenderControlFlags_SetAutoScrollFlags(0);
  StringTemplate_Format(app->strTemplate, app->scratch, message);
  app->printerId = Text_AddPrinterWithParamsAndColor(w, 1, app->scratch, 0, 0, app->textDelay, COLOUR_MESSAGE, nullptr);
}

void EraseMessage(SkaskandManager *app) {
  Window_EraseMessageBox(&app->windows[WIN_MESSAGE], FALSE);
  Window_ClearAndCopyToVRAM(&app->windows[WIN_MESSAGE]);
}

// Marks the list as inactive while the action menu or a message is in front: the cursor takes
// palette 9 instead of 0 and the arrows stop moving. The rows themselves are not redrawn.
void DimListSprites(SkaskandManager *app, BOOL dim) {
  if (app->sprites[SPRITE_CURSOR]) ManagedSprite_SetExplicitPalette(app->sprites[SPRITE_CURSOR], dim ? (u32)DIM_PALETTE : 0u);
  AnimateSprite(app->sprites[SPRITE_UP], !dim);
  AnimateSprite(app->sprites[SPRITE_DOWN], !dim);
}

// Cursor callback of the treat list: moves the cursor sprite and refreshes the arrows, flavour
// icons, smoothness and picture for the row now selected. It works from the menu it is handed,
// because app->list is not assigned until ListMenu_New has returned.
void UpdateSelectedSkaskand(ListMenu *menu, u32 id, u8 onInit) {
  SkaskandManager *app = (SkaskandManager *)ListMenu_GetAttribute(menu, LIST_MENU_PARENT);
  if (!onInit) Sound_PlayEffect(SE_CURSOR);
  u16 listPos = 0, cursorPos = 0;
  ListMenu_GetListAndCursorPos(menu, &listPos, &cursorPos);
  // The cursor sprite follows the position within the visible rows, not within the whole list:
  // cursorPos 2 gives y = 40 + 16 * 2 = 72 however far the list is scrolled.
  if (ManagedSprite *cursor = app->sprites[SPRITE_CURSOR])
    ManagedSprite_SetPositionXY(cursor, CURSOR_X, (s16)(CURSOR_Y + ROW_HEIGHT * cursorPos));
  DrawSprite(app->sprites[SPRITE_UP], listPos != 0);
  // The comparison is signed on purpose. With fewer rows than fit, the difference is negative and
  // the arrow stays hidden, where unsigned arithmetic would wrap to a huge number and show it.
  DrawSprite(app->sprites[SPRITE_DOWN], (s32)listPos < (s32)app->rowCount - (s32)TREAT_CASE_VISIBLE_ROWS);
  Window *w = &app->windows[WIN_SMOOTHNESS];
  Window_FillRectWithColor(w, 0, 0, 0, 80, 16);
  const SkaskandCaseEntry *e = RowEntry(app, id);
  // Bits 0 to 4 of the flags stand for the five flavours, in the order of the icons. On the
  // closing row there is no entry, so all five icons are hidden.
  for (u32 i = 0; i < 5; i++) DrawSprite(app->sprites[SPRITE_FIRST_ICON + i], e && (e->flags >> i & 1));
  if (e) {
    // Capped at 99 because the number is formatted with two digits.
    StringTemplate_SetNumber(app->strTemplate, 0, e->smoothness < 99 ? e->smoothness : 99, 2, 0, 1);
    StringTemplate_Format(app->strTemplate, app->scratch, app->smoothnessFormat);
    Text_AddPrinterWithParamsAndColor(w, 0, app->scratch, 8, 0, TEXT_SPEED_NO_TRANSFER, COLOUR_LIST, nullptr);
    // An entry of an unknown kind leaves the picture of the previous row in place, as there is no
    // type to switch to.
    if (app->treatSprite && e->kind <= TREAT_CASE_LAST_KIND)
      SkaskandSprite_UpdateType(app->treatSprites, app->treatSprite, e->kind);
  }
  Window_CopyToVRAM(w);
}

void NoRowPrint(ListMenu *, u32, u8) {}

// Tears down the treat list and saves where it stood, both in app and in the launcher's data, from
// which SkaskandManager_InitSkaskandList takes its start position. Without a list it does nothing,
// so unloading can call it freely. The menu goes before the strings it was built on.
void FreeList(SkaskandManager *app) {
  if (!app->list) return;
  Window_FillRectWithColor(&app->windows[WIN_LIST], 0, 0, 0, 176, 96);
  ListMenu_Free(app->list, &app->listPos, &app->cursorPos);
  app->list = nullptr;
  StringList_Free(app->listStrings);
  app->listStrings = nullptr;
  app->args->listPos = app->listPos;
  app->args->cursorPos = app->cursorPos;
}

// Opens the menu for the selected treat. Rows 0, 1 and 2 take messages 1, 2 and 3 and return their
// own number, which State_SelectAction reads as feed, throw away and cancel. The strings stay in
// app until CloseActionMenu frees them with the menu.
void OpenActionMenu(SkaskandManager *app) {
  app->actionStrings = StringList_New(ACTION_ROWS, app->heapId);
  for (u32 i = 0; i < ACTION_ROWS; i++) StringList_AddFromMessageBank(app->actionStrings, app->messages, MSG_FEED + i, i);
  ListMenuTemplate t = ListMenu_TemplateFromValues(&sListValues[1]);
  t.choices = app->actionStrings;
  t.window = &app->windows[WIN_ACTIONS];
  t.count = ACTION_ROWS;
  t.maxDisplay = ACTION_ROWS;
  t.parent = app;
  // Plays the cursor sound on a move but not when the menu first places its cursor.
  t.cursorCallback = [](ListMenu *, u32, u8 onInit) {
    if (!onInit) Sound_PlayEffect(SE_CURSOR);
  };
  t.printCallback = NoRowPrint;
  Window_DrawStandardFrame(&app->windows[WIN_ACTIONS], FALSE, FRAME_TILE, FRAME_PALETTE);
  app->actions = ListMenu_New(&t, 0, 0, (u8)app->heapId);
}

// Does nothing without an open menu, and nulls both pointers after freeing. UnloadStep relies on
// this, since feeding ends the screen with the menu still open while closing the case ends it with
// none.
void CloseActionMenu(SkaskandManager *app) {
  if (!app->actions) return;
  Window_EraseStandardFrame(&app->windows[WIN_ACTIONS], FALSE);
  Window_ClearAndCopyToVRAM(&app->windows[WIN_ACTIONS]);
  ListMenu_Free(app->actions, nullptr, nullptr);
  StringList_Free(app->actionStrings);
  app->actions = nullptr;
  app->actionStrings = nullptr;
}

// Which button a new touch pressed, -1 none; a finger leaving a held
// button lets it up.
s32 ProcessTouchScreenAction(SkaskandManager *app) {
  // The press test comes first, so sliding or tapping onto a button reports that button before any
  // release is considered.
  const s32 pressed = TouchScreen_CheckRectanglePressed(sButtonRects);
  if (pressed >= 0 && pressed < (s32)TREAT_CASE_BUTTONS) return pressed;
  // Look 2 sets buttonHeld back to 0, so the release is carried out once and not again on later
  // frames without a touch.
  if (TouchScreen_CheckRectangleHeld(sButtonRects) < 0 && app->buttonHeld == 1)
    SkaskandManager_UpdateFilterButton(app, app->filter, 2);
  return -1;
}

// Handles one frame of the list. Keys win over touch: while one is held, a newly pressed button is
// dropped, though the release check in ProcessTouchScreenAction has already run. TRUE ends the
// screen, with result telling the driver why.
BOOL State_SelectSkaskand(SkaskandManager *app) {
  if (!app->list) return FALSE;
  const s32 button = ProcessTouchScreenAction(app);
  if (gSystem.heldKeys) {
    // While a filter button is down the list ignores the keys, so the selection cannot change
    // under a press that is still being shown.
    const s32 choice = app->buttonHeld == 1 ? LIST_NOTHING_CHOSEN : ListMenu_ProcessInput(app->list);
    if (choice == LIST_NOTHING_CHOSEN) return FALSE;
    Sound_PlayEffect(SE_CURSOR);
    // Cancelling and choosing the closing row mean the same: no treat is selected, and result 0
    // makes the driver close the case.
    if (choice == LIST_CANCEL || choice == (s32)TREAT_CASE_NONE) {
      app->selected = TREAT_CASE_NONE;
      app->result = 0;
      return TRUE;
    }
    // The row's id is the index of its entry, not its place on screen, so it stays right under any
    // filter.
    app->selected = (u8)choice;
    app->subState = INIT_ACTION_MENU;
    return FALSE;
  }
  if (button >= 0) SkaskandManager_UpdateSkaskandFilter(app, (u32)button);
  return FALSE;
}

// Also reached after a declined deletion. The list is then already dimmed, and dimming it again
// changes nothing.
BOOL State_InitActionMenu(SkaskandManager *app) {
  DimListSprites(app, TRUE);
  OpenActionMenu(app);
  app->subState = SELECT_ACTION;
  return FALSE;
}

// Acts on the row picked in the action menu. Feeding leaves at once with result 1 and leaves the
// menu for UnloadStep to close; the other choices close it here, before a message is drawn or the
// list is brought back.
BOOL State_SelectAction(SkaskandManager *app) {
  const s32 choice = ListMenu_ProcessInput(app->actions);
  if (choice == LIST_NOTHING_CHOSEN) return FALSE;
  Sound_PlayEffect(SE_CURSOR);
  const SkaskandCaseEntry *e = RowEntry(app, app->selected);
  // A treat of no known kind is never fed: the row acts as cancel.
  if (choice == 0 && e && e->kind <= TREAT_CASE_LAST_KIND) {
    app->result = 1;
    return TRUE;
  }
  CloseActionMenu(app);
  // The list sprites stay dimmed on this path, as the question and the yes/no choice follow.
  // DeleteSkaskand, or a later cancel, brightens them again.
  if (choice == 1 && e) {
    SetTreatName(app, 0, e->kind);
    PrintMessage(app, app->question, TRUE);
    app->subState = INIT_DELETE_CONFIRM;
    return FALSE;
  }
  DimListSprites(app, FALSE);
  app->subState = SELECT_TREAT;
  return FALSE;
}

// Holds the yes/no choice back until the question has been printed in full.
BOOL State_InitDeleteSkaskandConfirm(SkaskandManager *app) {
  if (Text_IsPrinterActive(app->printerId)) return FALSE;
  app->yesNo = Menu_MakeYesNoChoice(app->bgConfig, &sTreatCaseYesNoWindow, FRAME_TILE, FRAME_PALETTE, app->heapId);
  app->subState = CONFIRM_DELETE;
  return FALSE;
}

BOOL State_ConfirmDeleteSkaskand(SkaskandManager *app) {
  const s32 choice = Menu_ProcessInputAndHandleExit(app->yesNo, app->heapId);
  if (choice == MENU_NOTHING_CHOSEN) return FALSE;
  app->yesNo = nullptr;
  Sound_PlayEffect(SE_CURSOR);
  // Choice 0 is yes. The result is printed into the frame the question already drew, hence FALSE;
  // any other answer erases that frame and reopens the action menu for the same treat.
  if (choice == 0) {
    PrintMessage(app, app->thrownAway, FALSE);
    app->subState = DELETE_TREAT;
  } else {
    EraseMessage(app);
    app->subState = INIT_ACTION_MENU;
  }
  return FALSE;
}

// Waits for the text to finish and then for A or B before removing the row. The entry is merely
// flagged here; its slot in the treat record is cleared when the driver exits.
BOOL State_DeleteSkaskand(SkaskandManager *app) {
  if (Text_IsPrinterActive(app->printerId) || !(gSystem.pressedKeys & (PAD_BUTTON_A | PAD_BUTTON_B))) return FALSE;
  EraseMessage(app);
  if (app->selected < TREAT_CASE_ENTRIES) app->args->entries[app->selected].flags |= TREAT_ENTRY_REMOVED;
  // Tells SkaskandManager_InitSkaskandList that a row has gone, so it adjusts the view. It must be
  // set before that call, which resets it to 0.
  app->args->action = 1;
  // The old list has to be freed first: building the new one overwrites the list and string
  // pointers, and it starts from the positions FreeList saves.
  FreeList(app);
  SkaskandManager_InitSkaskandList(app);
  DimListSprites(app, FALSE);
  app->subState = SELECT_TREAT;
  return FALSE;
}

// Runs one frame of the current state. TRUE makes the main loop fade out, and an unknown state
// counts as finished rather than leaving the screen stuck.
BOOL RunSubState(SkaskandManager *app) {
  switch (app->subState) {
    case SELECT_TREAT:
      return State_SelectSkaskand(app);
    case INIT_ACTION_MENU:
      return State_InitActionMenu(app);
    case SELECT_ACTION:
      return State_SelectAction(app);
    case INIT_DELETE_CONFIRM:
      return State_InitDeleteSkaskandConfirm(app);
    case CONFIRM_DELETE:
      return State_ConfirmDeleteSkaskand(app);
    case DELETE_TREAT:
      return State_DeleteSkaskand(app);
    default:
      return TRUE;
  }
}

// The video memory banks are assigned before the layers are set up, because clearing tilemaps and
// tiles needs memory mapped behind them. Clearing 32 bytes blanks tile 0 of a sixteen-colour
// layer.
void LoadLayers(SkaskandManager *app) {
  const GXBanks banks = {GX_VRAM_A, GX_VRAM_NONE, GX_VRAM_C, GX_VRAM_NONE, GX_VRAM_E,
                         GX_VRAM_NONE, GX_VRAM_I, GX_VRAM_NONE, GX_VRAM_NONE, GX_VRAM_NONE};
  GXLayers_SetBanks(&banks);
  app->bgConfig = BgConfig_New(app->heapId);
  for (u8 i = 0; i < 6; i++) {
    const u8 layer = i;
    Bg_InitFromTemplate(app->bgConfig, layer, &sTreatCaseLayers[i], BG_KIND_TEXT);
    Bg_ClearTilemap(app->bgConfig, layer);
    Bg_ClearTilesRange(layer, 32, 0, app->heapId);
  }
}

// Fills the background palettes without overlap. At 32 bytes a palette, 384 bytes cover palettes 0
// to 11; the indicators go to 12, the text to 13, the message box to 14 and the window frame to
// 15.
void LoadGraphics(SkaskandManager *app) {
  VARC *a = VARC_ctor(GRAPHICS_ARCHIVE, app->heapId);
  Graphics_LoadTilesToBgLayerFromOpenVARC(a, 2, app->bgConfig, 0, 0, 0, FALSE, app->heapId);
  Graphics_LoadTilesToBgLayerFromOpenVARC(a, 3, app->bgConfig, 5, 0, 0, FALSE, app->heapId);
  Graphics_LoadPaletteFromOpenVARC(a, 0, PAL_LOAD_MAIN_BG, 0, 384, app->heapId);
  Graphics_LoadPaletteFromOpenVARC(a, 0, PAL_LOAD_SUB_BG, 0, 384, app->heapId);
  Graphics_LoadTilemapToBgLayerFromOpenVARC(a, 10, app->bgConfig, 3, 0, 0, FALSE, app->heapId);
  Graphics_LoadTilemapToBgLayerFromOpenVARC(a, 11, app->bgConfig, 5, 0, 0, FALSE, app->heapId);
  VARC_dtor(a);
  // The message box starts at tile 1 and the frame at tile 31, so the box has 30 tiles to itself.
  // A larger box would run into the frame's tiles.
  LoadStandardWindowGraphics(app->bgConfig, 1, FRAME_TILE, FRAME_PALETTE, 0, app->heapId);
  LoadMessageBoxGraphics(app->bgConfig, 1, MESSAGE_TILE, MESSAGE_PALETTE, app->frameStyle, app->heapId);
  Font_LoadTextPalette(PAL_LOAD_MAIN_BG, 13 * 32, app->heapId);
  Font_LoadTextPalette(PAL_LOAD_SUB_BG, 13 * 32, app->heapId);
  Font_LoadScreenIndicatorsPalette(PAL_LOAD_MAIN_BG, 12 * 32, app->heapId);
}

// Loads the strings, then adds the windows, then prints the header and button labels into them.
// UnloadStep frees all of it in its step 2.
void LoadTexts(SkaskandManager *app) {
  app->messages = MessageLoader_Init(0, MESSAGE_ARCHIVE, CASE_BANK, app->heapId);
  app->strTemplate = StringTemplate_New(2, 64, app->heapId);
  app->scratch = String_Init(64, app->heapId);
  app->closing = MessageLoader_GetNewString(app->messages, MSG_CLOSE);
  app->rowFormat = MessageLoader_GetNewString(app->messages, MSG_ROW);
  app->smoothnessFormat = MessageLoader_GetNewString(app->messages, MSG_SMOOTHNESS);
  app->question = MessageLoader_GetNewString(app->messages, MSG_QUESTION);
  app->thrownAway = MessageLoader_GetNewString(app->messages, MSG_THROWN_AWAY);
  app->header = MessageLoader_GetNewString(app->messages, MSG_HEADER);
  // Loads messages 11 to 21 in one run. The button labels start at index 0 and the flavour names
  // at index 17 - 11 = 6, which SkaskandManager_UpdateSkaskandFilter relies on.
  for (u32 i = 0; i < 11; i++) app->filterNames[i] = MessageLoader_GetNewString(app->messages, MSG_FIRST_LABEL + i);
  app->names = SkaskandTypeList_New(app->heapId);
  for (u32 i = 0; i < TREAT_CASE_WINDOWS; i++)
    Window_AddFromTemplate(app->bgConfig, &app->windows[i], &sTreatCaseWindows[i]);
  Window *header = &app->windows[WIN_HEADER];
  Window_FillTilemap(header, 0);
  Text_AddPrinterWithParamsAndColor(header, 0, app->header, 4, 0, TEXT_SPEED_INSTANT, COLOUR_LIST, nullptr);
  // The label font has to be loaded before its widths are measured below; UnloadStep releases it
  // after the windows are gone.
  Font_InitManager(FONT_LABELS, app->heapId);
  for (u32 b = 0; b < TREAT_CASE_BUTTONS; b++) {
    Window *w = &app->windows[WIN_FIRST_LABEL + b];
    Window_FillTilemap(w, 1);
    const String *s = app->filterNames[b];
    const u32 width = Font_CalcStringWidth(FONT_LABELS, s, 0);
    // Centres the label in 64 pixels: a width of 40 starts at (64 - 40) / 2 = 12. A label of 64 or
    // more starts at 0, since the unsigned subtraction would otherwise wrap.
    Text_AddPrinterWithParamsAndColor(w, FONT_LABELS, s, width < 64 ? (64 - width) / 2 : 0, sLabelOffsets[b],
                                      TEXT_SPEED_INSTANT, COLOUR_LABEL, nullptr);
  }
}

// The sprite system's set-up resets the VRAM transfers, so the treat's
// manager, whose tiles go through them, comes after it.
void LoadSpriteSystem(SkaskandManager *app) {
  VramTransfer_New(32, app->heapId);
  SpriteSystem *sys = app->spriteSystem = SpriteSystem_Alloc(app->heapId);
  SpriteSystem_Init(sys, &sTreatCaseOamTemplate, &sTreatCaseCharTemplate, 8);
  SpriteManager *man = app->spriteManager = SpriteManager_New(sys);
  SpriteSystem_InitSprites(sys, man, TREAT_CASE_SPRITES);
  RenderOam_ClearMain(app->heapId);
  RenderOam_ClearSub(app->heapId);
  SpriteSystem_InitManagerWithCapacities(sys, man, &sTreatCaseSpriteCapacities);
  // The archive stays open for the four loads and is closed straight after. All four resources are
  // registered under the same id, one for each resource type.
  VARC *a = VARC_ctor(GRAPHICS_ARCHIVE, app->heapId);
  SpriteSystem_LoadCharResObjFromOpenVarc(sys, man, a, (u32)sTreatCaseSpriteResources[0], FALSE, 1, SPRITE_RESOURCE_ID);
  SpriteSystem_LoadPlttResObjFromOpenVarc(sys, man, a, (u32)sTreatCaseSpriteResources[1], FALSE, 8, 1,
                                          SPRITE_RESOURCE_ID);
  SpriteSystem_LoadCellResObjFromOpenVarc(sys, man, a, (u32)sTreatCaseSpriteResources[2], FALSE, SPRITE_RESOURCE_ID);
  SpriteSystem_LoadAnimResObjFromOpenVarc(sys, man, a, (u32)sTreatCaseSpriteResources[3], FALSE, SPRITE_RESOURCE_ID);
  VARC_dtor(a);
  app->treatSprites = SkaskandSpriteManager_New(app->heapId, 1, 1, 1, 0);
  NetworkIcon_InitIfConnected();
  GXLayers_EngineAToggleLayers(16, TRUE);
  GXLayers_EngineBToggleLayers(16, TRUE);
}

// The cursor, arrows, flavour icons and filter buttons from archive 83's
// one sprite resource; the treat's own picture from its manager.
void LoadSprites(SkaskandManager *app) {
  SpriteSystem *sys = app->spriteSystem;
  SpriteManager *man = app->spriteManager;
  // Works on a copy of the template, so the shared table stays as loaded. Templates 0 to 2 keep
  // their own position and animation; 3 and 4 serve several sprites and take theirs from the
  // arguments. The slot is written even on failure, as null.
  auto make = [&](u32 slot, u32 templ, s16 x, s16 y, u16 anim) {
    SpriteTemplate t = sTreatCaseSpriteTemplates[templ];
    if (templ >= 3) t.x = x, t.y = y, t.animIdx = anim;
    ManagedSprite *s = SpriteSystem_NewSprite(sys, man, &t);
    // Resources the archive lacks make no sprite.
    if (s && !s->sprite) Sprite_DeleteAndFreeResources(s), s = nullptr;
    app->sprites[slot] = s;
  };
  for (u32 i = 0; i < 3; i++) make(i, i, 0, 0, 0);
  AnimateSprite(app->sprites[SPRITE_UP], TRUE);
  AnimateSprite(app->sprites[SPRITE_DOWN], TRUE);
  // Icon i shows animation 3 + i, so the five icons use animations 3 to 7 of the shared set.
  for (u32 i = 0; i < 5; i++)
    make(SPRITE_FIRST_ICON + i, 3, sFlavourIconPositions[i][0], sFlavourIconPositions[i][1], (u16)(3 + i));
  // Each button owns three animations in a row, starting at 3 * b: button 2 has 6, 7 and 8. It
  // begins on the first, standing still, and SkaskandManager_UpdateFilterButton picks among the
  // three later.
  for (u32 b = 0; b < TREAT_CASE_BUTTONS; b++) {
    make(SPRITE_FIRST_BUTTON + b, 4, sButtonPositions[b][0], sButtonPositions[b][1], (u16)(3 * b));
    if (ManagedSprite *s = app->sprites[SPRITE_FIRST_BUTTON + b]) {
      ManagedSprite_SetAnimationSpeed(s, 8192);
      ManagedSprite_SetExplicitPalette(s, b + 2);
      ManagedSprite_SetAnimateFlag(s, FALSE);
    }
  }
  if (app->treatSprites) app->treatSprite = SkaskandSprite_New(app->treatSprites, 0, 231, 76, 0, 0, 0, 0);
}

// Does one part of the loading per call, spreading the work over frames. The order matters:
// windows need the layers, and the list needs the windows, strings and sprites. The counter
// reaches 6 when all is done, which SkaskandManager_Main tests for.
void LoadStep(SkaskandManager *app) {
  switch (app->loadStep) {
    case 0:
      LoadLayers(app);
      break;
    case 1:
      LoadGraphics(app);
      break;
    case 2:
      LoadTexts(app);
      break;
    case 3:
      LoadSpriteSystem(app);
      break;
    case 4:
      LoadSprites(app);
      break;
    default:
      SkaskandManager_InitSkaskandList(app);
      // Look 4 shows the starting filter as already chosen, without a press to wait out.
      SkaskandManager_UpdateFilterButton(app, app->filter, 4);
      app->buttonHeld = 0;
      // Set last, once everything the callback touches has been created.
      SetVBlankCallback(VBlank, app);
      break;
  }
  app->loadStep++;
}

// Frees in roughly the reverse order of loading, one part per call, reusing loadStep after the
// main loop has set it back to 0. Five calls finish it.
void UnloadStep(SkaskandManager *app) {
  switch (app->loadStep) {
    case 0:
      CloseActionMenu(app);
      // Besides freeing the list, this stores its final position, which SkaskandManager_Exit later
      // hands back to the launcher.
      FreeList(app);
      break;
    case 1:
      // The sprite is released through its manager, so it has to go first.
      if (app->treatSprite) SkaskandSprite_Free(app->treatSprites, app->treatSprite);
      if (app->treatSprites) SkaskandSpriteManager_Free(app->treatSprites);
      app->treatSprite = nullptr;
      app->treatSprites = nullptr;
      if (app->spriteSystem) {
        SpriteSystem_FreeResourcesAndManager(app->spriteSystem, app->spriteManager);
        SpriteSystem_Free(app->spriteSystem);
      }
      for (ManagedSprite *&s : app->sprites) s = nullptr;
      app->spriteSystem = nullptr;
      app->spriteManager = nullptr;
      VramTransfer_Free();
      break;
    case 2:
      // Windows are removed while the layer configuration they belong to still exists; that is
      // freed in the last step.
      for (Window &w : app->windows)
        if (Window_IsInUse(&w)) Window_Remove(&w);
      for (String *s : {app->closing, app->rowFormat, app->smoothnessFormat, app->question, app->thrownAway,
                        app->header, app->scratch})
        if (s) String_Free(s);
      for (String *s : app->filterNames)
        if (s) String_Free(s);
      StringTemplate_Free(app->strTemplate);
      SkaskandTypeList_Free(app->names);
      MessageLoader_Free(app->messages);
      Font_Free(FONT_LABELS);
      break;
    case 3:
      break;
    default:
      // The tilemap buffers are reached through the configuration, so they are freed before it.
      for (u8 layer : {(u8)0, (u8)1, (u8)2, (u8)3, (u8)4, (u8)5}) Bg_FreeTilemapBuffer(app->bgConfig, layer);
      Heap_Free(app->bgConfig);
      app->bgConfig = nullptr;
      break;
  }
  app->loadStep++;
}

// The same kind is passed for both screens: 1 fades in after loading and 0 fades out before
// unloading.
void StartFade(u32 kind, u32 heapId) { StartScreenFade(0, kind, kind, 0, 6, 1, heapId); }

}  // namespace

// Chains the entries the filter keeps, in slot order.
void SkaskandManager_FilterSkaskands(SkaskandManager *app) {
  // Filter 2 gives the mask 1 << 2 = 4, which keeps entries with that flavour bit. 31 covers all
  // five bits, so an entry without any flavour is left out even when everything is shown.
  const u32 mask = app->filter == TREAT_CASE_ALL ? 31u : 1u << app->filter;
  app->head = app->tail = TREAT_CASE_NONE;
  u32 kept = 0;
  for (u32 i = 0; i < TREAT_CASE_ENTRIES; i++) {
    SkaskandCaseEntry *e = &app->args->entries[i];
    // Links and the listed flag are reset for each entry, including those skipped below, so
    // nothing remains from the previous filter.
    e->flags &= (u8)~TREAT_ENTRY_LISTED;
    e->prev = e->next = TREAT_CASE_NONE;
    if (!(e->flags & TREAT_ENTRY_VALID) || (e->flags & TREAT_ENTRY_REMOVED) || !(e->flags & mask)) continue;
    e->flags |= TREAT_ENTRY_LISTED;
    // With entries 1, 4 and 6 kept, head is 1, tail is 6, entry 4 has prev 1 and next 6, and
    // rowCount becomes 4. With none kept, head and tail stay TREAT_CASE_NONE.
    if (app->head == TREAT_CASE_NONE) {
      app->head = (u8)i;
    } else {
      app->args->entries[app->tail].next = (u8)i;
      e->prev = app->tail;
    }
    app->tail = (u8)i;
    kept++;
  }
  // The extra row is the closing one, so the list is not empty even when the filter keeps no
  // treat.
  app->rowCount = (u8)(kept + 1);
}

// Builds the list for the current filter. Any earlier list must already be freed through FreeList,
// because its pointers are overwritten here.
void SkaskandManager_InitSkaskandList(SkaskandManager *app) {
  SkaskandManager_FilterSkaskands(app);
  app->listStrings = StringList_New(app->rowCount, app->heapId);
  // Walks the chain backwards from the tail, which puts the highest slot on top. The end marker
  // TREAT_CASE_NONE is past the last index and stops the loop, at once if nothing was kept.
  for (u32 i = app->tail; i < TREAT_CASE_ENTRIES; i = app->args->entries[i].prev) {
    const SkaskandCaseEntry *e = &app->args->entries[i];
    SetTreatName(app, 0, e->kind);
    StringTemplate_SetNumber(app->strTemplate, 1, e->level, 2, 2, 1);
    StringTemplate_Format(app->strTemplate, app->scratch, app->rowFormat);
    StringList_AddFromString(app->listStrings, app->scratch, i);
  }
  StringList_AddFromString(app->listStrings, app->closing, TREAT_CASE_NONE);
  SkaskandCaseAppData *args = app->args;
  app->listPos = args->listPos;
  app->cursorPos = args->cursorPos;
  // A removed row pulls the view up rather than leave a gap at its end.
  if (args->action) {
    // Example without scrolling: of three treats the last, at cursorPos 2, is removed. rowCount is
    // now 3 with the closing row, 2 >= 3 - 1 holds, and the cursor moves to 1, the last treat
    // left, instead of landing on the closing row.
    if (app->listPos > 0 && app->listPos + TREAT_CASE_VISIBLE_ROWS >= app->rowCount)
      app->listPos--;
    else if (app->cursorPos > 0 && app->cursorPos >= app->rowCount - 1)
      app->cursorPos--;
    // Cleared so that the next rebuild, such as a filter change, does not shift the view again.
    args->action = 0;
  }
  ListMenuTemplate t = ListMenu_TemplateFromValues(&sListValues[0]);
  t.choices = app->listStrings;
  t.window = &app->windows[WIN_LIST];
  t.count = app->rowCount;
  t.maxDisplay = TREAT_CASE_VISIBLE_ROWS;
  t.parent = app;
  t.cursorCallback = UpdateSelectedSkaskand;
  t.printCallback = NoRowPrint;
  app->list = ListMenu_New(&t, app->listPos, app->cursorPos, (u8)app->heapId);
  args->listPos = app->listPos;
  args->cursorPos = app->cursorPos;
}

// Shows a button as let out (0), newly pressed (1), released but chosen (2), pressed again (3) or
// chosen from the start (4). Looks 1 and 3 set buttonHeld, 2 and 4 clear it, and 0 leaves it alone
// because the press of another button follows.
void SkaskandManager_UpdateFilterButton(SkaskandManager *app, u32 button, u32 look) {
  if (button >= TREAT_CASE_BUTTONS) return;
  ManagedSprite *s = app->sprites[SPRITE_FIRST_BUTTON + button];
  Window *label = &app->windows[WIN_FIRST_LABEL + button];
  const u32 anim = 3 * button;
  switch (look) {
    case 0:
      if (s) ManagedSprite_SetAnim(s, anim), ManagedSprite_SetAnimateFlag(s, FALSE);
      // Label moves are relative, so the looks have to follow in order. From rest, look 1 moves
      // the label by 4 and look 2 back by 2, leaving it 2 down while chosen. Look 3 adds 2 again,
      // and look 0 takes the last 2 back.
      Window_Scroll(label, 1, 2, 0);
      break;
    case 1:
      if (s) ManagedSprite_SetAnim(s, ManagedSprite_GetActiveAnim(s)), ManagedSprite_SetAnimateFlag(s, TRUE);
      Window_Scroll(label, 0, 4, 0);
      app->buttonHeld = 1;
      break;
    case 2:
      if (s) ManagedSprite_SetAnim(s, anim + 1);
      Window_Scroll(label, 1, 2, 0);
      app->buttonHeld = 0;
      break;
    case 3:
      if (s) ManagedSprite_SetAnim(s, anim + 2);
      Window_Scroll(label, 0, 2, 0);
      app->buttonHeld = 1;
      break;
    default:
      if (s) ManagedSprite_SetAnim(s, anim + 1), ManagedSprite_SetAnimateFlag(s, TRUE);
      Window_Scroll(label, 0, 2, 0);
      app->buttonHeld = 0;
      break;
  }
  Window_CopyToVRAM(label);
}

// Switches the list to the pressed button's filter. Pressing the current one shows the press but
// keeps the list and its position.
void SkaskandManager_UpdateSkaskandFilter(SkaskandManager *app, u32 button) {
  Sound_PlayEffect(SE_FILTER);
  if (button == app->filter) {
    SkaskandManager_UpdateFilterButton(app, button, 3);
    return;
  }
  // The old button is let out while app->filter still names it; the filter then has to change
  // before the list is rebuilt from it.
  SkaskandManager_UpdateFilterButton(app, app->filter, 0);
  SkaskandManager_UpdateFilterButton(app, button, 1);
  app->filter = (u8)button;
  FreeList(app);
  // Has to come after FreeList, which writes the old list's position into the same fields. The new
  // list then starts at the top.
  app->args->listPos = app->args->cursorPos = 0;
  SkaskandManager_InitSkaskandList(app);
  Window *w = &app->windows[WIN_FILTER_NAME];
  Window_FillRectWithColor(w, 0, 0, 0, 160, 24);
  // Showing everything has no flavour name, so the window stays blank. Otherwise button 2 takes
  // index 17 - 11 + 2 = 8, which is message 19.
  if (button < TREAT_CASE_ALL) {
    const String *name = app->filterNames[MSG_FIRST_FILTER_NAME - MSG_FIRST_LABEL + button];
    const u32 width = Font_CalcStringWidth(0, name, 0);
    Text_AddPrinterWithParamsAndColor(w, 0, name, width < 160 ? (160 - width) / 2 : 0, 3, TEXT_SPEED_NO_TRANSFER,
                                      COLOUR_LIST, nullptr);
  }
  Window_CopyToVRAM(w);
}

int SkaskandManager_Init(ApplicationManager *manager, int *) {
  Heap_Create(3, HEAP_TREAT_CASE, 0x20000);
  auto *app = (SkaskandManager *)ApplicationManager_NewData(manager, sizeof(SkaskandManager), HEAP_TREAT_CASE);
  // Zeroing gives the null pointers and zero steps that the unloading checks and the state
  // machines start from.
  std::memset(app, 0, sizeof *app);
  app->heapId = HEAP_TREAT_CASE;
  app->args = (SkaskandCaseAppData *)ApplicationManager_Args(manager);
  // A filter outside the known range falls back to showing everything, which keeps the later shift
  // and button index in range.
  app->filter = app->args->filter <= TREAT_CASE_ALL ? app->args->filter : (u8)TREAT_CASE_ALL;
  app->selected = TREAT_CASE_NONE;
  app->buttonHeld = -1;
  const Options *options = app->args->options;
  // Without options the text prints with a delay of 1 and frame style 0.
  app->textDelay = options ? (u8)Options_TextFrameDelay(options) : 1;
  app->frameStyle = options ? (u8)Options_Frame(options) : 0;
  return 1;
}

// Steps the screen through set-up, loading, fade in, running, fade out, unloading and shutdown,
// one step per call. Progress is kept in mainStep rather than in the state argument. It returns 1
// on the call after shutdown.
int SkaskandManager_Main(ApplicationManager *manager, int *) {
  SkaskandManager *app = App(manager);
  auto drawSprites = [app] {
    if (app->spriteManager) SpriteSystem_DrawSprites(app->spriteManager);
    if (app->treatSprites) SkaskandSpriteManager_DrawSprites(app->treatSprites);
  };
  switch (app->mainStep) {
    case 0:
      // Callbacks and layers are switched off before anything is loaded, so that neither the
      // previous screen's interrupt work nor half-loaded graphics show through.
      SetVBlankCallback(nullptr, nullptr);
      DisableHBlank();
      GXLayers_DisableEngineALayers();
      GXLayers_DisableEngineBLayers();
      SetScreenColorBrightness(DS_SCREEN_MAIN, 0);
      SetScreenColorBrightness(DS_SCREEN_SUB, 0);
      ResetVisibleHardwareWindows(DS_SCREEN_MAIN);
      ResetVisibleHardwareWindows(DS_SCREEN_SUB);
      EnableTouchPad();
      InitializeTouchPad(4);
      app->loadStep = 0;
      app->mainStep = 1;
      break;
    case 1:
      LoadStep(app);
      if (app->loadStep > 5) {
        StartFade(1, app->heapId);
        app->mainStep = 2;
      }
      break;
    case 2:
      drawSprites();
      if (IsScreenFadeDone()) app->mainStep = 3;
      break;
    case 3:
      drawSprites();
      if (RunSubState(app)) {
        StartFade(0, app->heapId);
        app->mainStep = 4;
      }
      break;
    case 4:
      // Sprites keep being drawn until the fade is over, because unloading starts on the next
      // call.
      drawSprites();
      if (IsScreenFadeDone()) {
        app->loadStep = 0;
        app->mainStep = 5;
      }
      break;
    case 5:
      UnloadStep(app);
      if (app->loadStep > 4) app->mainStep = 6;
      break;
    case 6:
      DisableTouchPad();
      SetScreenColorBrightness(DS_SCREEN_MAIN, 0);
      SetScreenColorBrightness(DS_SCREEN_SUB, 0);
      SetVBlankCallback(nullptr, nullptr);
      DisableHBlank();
      GXLayers_DisableEngineALayers();
      GXLayers_DisableEngineBLayers();
      app->mainStep = 7;
      break;
    default:
      return 1;
  }
  return 0;
}

// Hands the outcome back to the launcher. From here action means what the player chose, 1 for
// feeding and 0 for closing, instead of a removed row. The fields are copied out before the data
// and then its heap are released.
int SkaskandManager_Exit(ApplicationManager *manager, int *) {
  SkaskandManager *app = App(manager);
  SkaskandCaseAppData *args = app->args;
  args->selected = app->selected;
  args->action = app->result;
  args->filter = app->filter;
  args->listPos = app->listPos;
  args->cursorPos = app->cursorPos;
  ApplicationManager_FreeData(manager);
  Heap_Destroy(HEAP_TREAT_CASE);
  return 1;
}

}  // namespace QZ_NS
