// The capsule seal editor's state machines: choosing a capsule on the grid
// and its action menu, editing its seals with confirm and cancel, giving it
// to a creature, taking it off, and swapping two capsules. The seal
// placement and the graphics they call live with their own units.
#include <cstring>
#include <initializer_list>

#include "f/capsule.h"
#include "f/char_code.h"
#include "f/game_records.h"
#include "f/gx_layers.h"
#include "f/bg_config.h"
#include "f/menu.h"
#include "f/message_bank.h"
#include "f/palette.h"
#include "f/save_data.h"
#include "f/screen_fade.h"
#include "f/sound_effects.h"
#include "f/sprite.h"
#include "f/sprite_system.h"
#include "f/string.h"
#include "f/system.h"
#include "f/touch_screen.h"
#include "f/varc.h"
#include "f/voskel.h"
#include "f/window.h"
#include "f/window_frame.h"
#include "f/yes_no_touch_menu.h"

#include "base/machine_mem.h"
#include "host/asset.h"

namespace QZ_NS {

// Filled from the ROM: the action menu's message ids (bank 8): edit, close,
// give, remove, swap.
QZ_MACHDATA static u32 sSealListMenuMessages[5];
QZ_ASSET(QZ_GAME_CODE, "capsule_gSealListMenuEntries", sSealListMenuMessages, "u32")

namespace {

enum : u32 {
  KEYS_ANY = 0xcf3,
  SOUND_SELECT = 1500,
  SOUND_BACK = 1501,
  SOUND_DROPPED = 1514,
  ARCHIVE_CAPSULE_GRAPHICS = 91,
  ARCHIVE_MESSAGES = 26,
  BANK_CAPSULE = 8,
  MSG_CHOOSE = 7,
  MSG_WHAT = 8,
  MSG_REMOVED = 9,
  MSG_SWAP_WHICH = 10,
  MSG_SWAPPED = 11,
  MSG_CONFIRMED = 12,
  MSG_DISCARD = 14,
  MSG_CLEAR = 0xffff,
  TRAINER_SCORE_CAPSULE = 6,
};

// One in 20.12 fixed point: a frame of animation, a pixel of position.
constexpr FX_fx32 ANIM_FRAME = 1 << 12;
constexpr u8 OBJ_LAYER = 16;

// These values index sSealListMenuMessages, serve as the menu choices' values and come back from
// the menu into MenuEntry, so their order has to match the message table.
enum : u32 { ENTRY_EDIT, ENTRY_CLOSE, ENTRY_GIVE, ENTRY_REMOVE, ENTRY_SWAP };

void Message(CapsuleManager *record, u32 id) { CapsuleGraphics_PrintMessage(&record->windows[0], id); }

// This and the two helpers below accept a null sprite and do nothing, so the state machines run on
// when a sprite was not created.
void ShowSprite(ManagedSprite *sprite, u8 flag) {
  if (sprite) ManagedSprite_SetDrawFlag(sprite, flag);
}

void SetCursorPriority(ManagedSprite *sprite, u8 priority) {
  if (sprite) ManagedSprite_SetPriority(sprite, priority);
}

void SetCursorAnim(ManagedSprite *sprite, u32 anim) {
  if (sprite) ManagedSprite_SetAnim(sprite, anim);
}

void AnimateSprites(CapsuleManager *record) {
  CapsuleGraphics_TickVoskelSprites(record);
  CapsuleGraphics_TickCursor(record);
}

// These sprites belong to the editing view alone: they are made hidden at start-up, shown once the
// view opens and hidden as it closes.
void ShowEditSprites(CapsuleManager *record, u32 flag) {
  CapsuleGraphics_SetPageSpritesDrawFlag(record, flag);
  CapsuleGraphics_SetSelectionIndicatorDrawFlags(record, flag);
  CapsuleGraphics_SetFontOAMDrawFlag(record, flag);
}

// Stores the capsule under cursor 0 from the seals placed on it.
void StoreCapsule(CapsuleManager *record) {
  SealPlacement_UpdateSeals(record);
  SealPlacement_LoadCapsuleSeals(record);
  // Comes last because it looks at the stored capsule: if that has just become empty, its creature
  // is unlinked here.
  CapsuleGraphics_SetCapsuleSpriteAnim(record);
}

// The opposite direction to StoreCapsule: the placement is filled from the capsule under cursor 0.
// Seals of an earlier capsule must be freed before this is called.
void ShowCapsuleSeals(CapsuleManager *record) {
  SealPlacement_UpdateSealsFromCapsule(record);
  SealPlacement_DrawActiveSeals(record, 1);
  SealPlacement_OffsetSeals(record);
}

// Called after a finished fade-out, just before a handler returns 0; no sprite may be animated
// afterwards.
void FreeEditor(CapsuleManager *record) {
  Window_Remove(&record->windows[0]);
  CapsuleGraphics_FreeCapsuleSprites(record);
  CapsuleGraphics_FreeVoskelSprites(record);
  CapsuleGraphics_FreeUISprites(record);
  CapsuleGraphics_FreeSelectionIndicator(record);
  CapsuleGraphics_FreePageSprites(record);
}

// Returning 1 means stay on the grid. Returning 0 means CapsuleManager_UpdateStates has already
// chosen another function, so the caller must leave subState alone and close the menu window
// itself.
int MenuEntry(CapsuleManager *record, u32 entry) {
  switch (entry) {
  case ENTRY_EDIT: return CapsuleManager_MenuEditSeals(record);
  case ENTRY_CLOSE: return CapsuleManager_FreeMenuWindow(record);
  case ENTRY_GIVE: return CapsuleManager_MenuGiveCapsule(record);
  case ENTRY_REMOVE: return CapsuleManager_MenuRemoveCapsule(record);
  case ENTRY_SWAP: return CapsuleManager_MenuSwapCapsules(record);
  default: return 1;
  }
}

// With no seal in hand the touch boxes take the stylus (their callback
// takes a seal, turns the page or starts the preview, the confirm or the
// cancel); a seal in hand follows the stylus, translucent outside the
// capsule, and is dropped where the stylus is lifted: back into the case
// when outside.
void DragStep(CapsuleManager *record) {
  const u32 k = record->draggedSeal;
  u32 x, y;
  // CAPSULE_NO_SLOT stands for an empty hand. The boxes are not polled during a drag, so a second
  // seal can't be taken before the first is dropped.
  if (k == CAPSULE_NO_SLOT) {
    if (record->touchActions) TouchScreenActions_HandleAction(record->touchActions);
  } else if (TouchScreen_GetHoldState(&x, &y)) {
    SealPlacementEntry &e = record->sealEntries[k];
    CapsuleGraphics_UpdateSealNameText(&record->windows[0], CapsuleMenu_GetSealNameIndex(e.seal));
    if (e.sprite) ManagedSprite_SetPositionXY(e.sprite, (s16)x, (s16)y);
    // Follows the new position, since whether the seal is translucent depends on where it now
    // lies.
    SealPlacement_UpdateSealOamMode(record, k);
    SealPlacement_UpdateSealXY(record, k);
  } else {
    SealPlacementEntry &e = record->sealEntries[k];
    const BOOL valid = SealPlacement_SealIsValid(record, k);
    SealPlacement_UpdateSealTouchRect(e.touchBox, e.sprite, 0);
    if (!valid) {
      // The seal goes back into the case before its entry is freed, because e.seal is read from
      // that entry. The count text is redrawn in between, once the case holds the new number.
      GiveOrTakeSeal2(record->args->sealCase, e.seal, 1);
      CapsuleGraphics_UpdateAllSealCountText(record);
      SealPlacement_FreeSeal(record, k);
    }
    Sound_PlayEffect(SOUND_DROPPED);
    // Ends the drag, so the next call polls the touch boxes again.
    record->draggedSeal = CAPSULE_NO_SLOT;
    Message(record, MSG_CLEAR);
  }
  CapsuleGraphics_TickSelectionIndicator(record);
}

PaletteData *Palettes(CapsuleManager *record) { return (PaletteData *)record->paletteData; }

// buffers has a bit for each palette buffer (1 main backgrounds, 2 sub backgrounds, 4 main
// sprites, 8 sub sprites) and colours one for each palette in it. from and to run from 0, normal,
// to 16, fully faded.
void FadePalettes(CapsuleManager *record, u16 buffers, u16 colours, u8 from, u8 to) {
  if (Palettes(record)) PaletteData_StartFade(Palettes(record), buffers, colours, 0, from, to, 0);
}

// Reports done when there is no palette data, so the steps that wait on a fade still advance.
BOOL PaletteFadeDone(CapsuleManager *record) {
  return !Palettes(record) || PaletteData_GetSelectedBuffersMask(Palettes(record)) == 0;
}

// The cancel prompt's palettes: sub backgrounds 0, 1, 3, 11 and every sub
// sprite palette.
void FadePromptPalettes(CapsuleManager *record, u8 from, u8 to) {
  // 0x80b is 1 + 2 + 8 + 2048, bits 0, 1, 3 and 11. Palettes 12 and 14, which the prompt's window
  // is drawn with, are left out and stay bright.
  FadePalettes(record, 2, 0x80b, from, to);
  FadePalettes(record, 8, 0xffff, from, to);
}

enum : u8 {
  LAYER_MAIN_BG1 = 1,
  LAYER_MAIN_BG3 = 3,
  LAYER_SUB_BG0 = 4,
  LAYER_SUB_BG2 = 6,
  LAYER_SUB_BG3 = 7,
};

// Advances by record->step, one stage a call: darken, build the prompt, show it, wait for the
// answer, brighten, then act on the answer. It must be entered with step at 0.
void CancelPrompt(CapsuleManager *record) {
  switch (record->step) {
  case 0:
    // With nothing changed there is nothing to discard, so the prompt is skipped and closing
    // starts at sub-state 8.
    if (!SealPlacement_AnySealsChanged(record)) {
      record->subState = 8;
      return;
    }
    FadePromptPalettes(record, 0, 10);
    record->inputEnabled = 0;
    // Hidden while the window and its text are drawn; step 2 shows the layer again on a later
    // call, when the prompt is complete.
    Bg_ToggleLayer(LAYER_SUB_BG0, 0);
    record->step++;
    break;
  case 1: {
    if (!PaletteFadeDone(record)) return;
    if (Palettes(record)) PaletteData_SetAutoTransparent(Palettes(record), FALSE);
    CapsuleGraphics_InitMessageWindow(record->bgConfig, &record->windows[2], LAYER_SUB_BG0, 2, 1, 27, 4, 40);
    record->yesNoMenu = YesNoTouchMenu_New(HEAP_CAPSULE);
    const YesNoTouchMenuTemplate prompt = {record->bgConfig, LAYER_SUB_BG0, 212, 5, 25, 6};
    YesNoTouchMenu_InitWithParams((YesNoTouchMenu *)record->yesNoMenu, &prompt);
    CapsuleGraphics_PrintMessage(&record->windows[2], MSG_DISCARD);
    record->step++;
    break;
  }
  case 2:
    Bg_ToggleLayer(LAYER_SUB_BG0, 1);
    record->step++;
    [[fallthrough]];
  case 3: {
    const u32 answer = YesNoTouchMenu_ProcessInput((YesNoTouchMenu *)record->yesNoMenu);
    // Any result other than 1 or 2 means no answer yet, and the step repeats on the next call.
    if (answer != 1 && answer != 2) return;
    // The answer is kept in counter because the menu is freed here, while the answer is acted on
    // two steps later, after the fade.
    record->counter = answer;
    if (Palettes(record)) PaletteData_SetAutoTransparent(Palettes(record), TRUE);
    YesNoTouchMenu_Reset((YesNoTouchMenu *)record->yesNoMenu);
    YesNoTouchMenu_Free((YesNoTouchMenu *)record->yesNoMenu);
    record->yesNoMenu = nullptr;
    Window_EraseStandardFrame(&record->windows[2], 0);
    Window_ClearAndCopyToVRAM(&record->windows[2]);
    Window_Remove(&record->windows[2]);
    record->step++;
    break;
  }
  case 4:
    FadePromptPalettes(record, 10, 0);
    record->step++;
    break;
  case 5:
    if (!PaletteFadeDone(record)) return;
    if (record->counter == 1) {
      // The capsule and the counts are restored first, because the count text and the seal sprites
      // are then rebuilt from them. Rebuilding earlier would show the discarded edit.
      CapsuleManager_CopyFromActiveCapsule(record);
      CapsuleManager_SetSealCounts(record);
      CapsuleGraphics_UpdateAllSealCountText(record);
      SealPlacement_FreeInactiveSeals(record);
      SealPlacement_UpdateSealsFromCapsule(record);
      SealPlacement_DrawActiveSeals(record, 1);
      record->subState = 6;
    } else {
      record->subState = 4;
    }
    record->inputEnabled = 1;
    // The prompt can be opened again during the same edit without CapsuleManager_UpdateStates in
    // between, so step is reset here.
    record->step = 0;
    break;
  }
}

}  // namespace

// The remainder by 4 is the column and the quotient the row, 56 pixels across and 53 down. Capsule
// 6 is column 2, row 1: x = 2 * 56 + 40 = 152, y = 53 + 27 = 80.
void CapsuleGraphics_GetCapsuleGridLocation(s32 capsule, s16 *x, s16 *y) {
  *x = (s16)(capsule % 4 * 56 + 40);
  *y = (s16)(capsule / 4 * 53 + 27);
}

// cursor must be 0 or 1, as the other one is found by flipping the lowest bit. With both set, the
// other cursor takes over this one's capsule and the two sit together; otherwise it stays put.
void CapsuleManager_MoveCursorToCapsule(CapsuleManager *record, u32 cursor, u32 both) {
  const u32 other = cursor ^ 1;
  if (both) record->cursorCapsules[other] = record->cursorCapsules[cursor];
  for (u32 c : {cursor, other}) {
    if (c == other && !both) continue;
    s16 x, y;
    CapsuleGraphics_GetCapsuleGridLocation(record->cursorCapsules[c], &x, &y);
    if (record->cursors[c]) ManagedSprite_SetPositionXY(record->cursors[c], x, y);
  }
}

void CapsuleGraphics_OpenCapsuleSelectionMenu(BgConfig *bg, Window *window, u8 layer, CapsuleManager *record,
                                              s32 capsule) {
  // Rows follow CapsuleManager_CapsuleSelectionField: empty, seals alone, seals with a creature,
  // creature alone. The first row has three entries, and its last 0 is padding that the count
  // keeps from being read.
  static const u8 kEntries[4][4] = {
      {ENTRY_EDIT, ENTRY_SWAP, ENTRY_CLOSE, 0},
      {ENTRY_GIVE, ENTRY_EDIT, ENTRY_SWAP, ENTRY_CLOSE},
      {ENTRY_REMOVE, ENTRY_EDIT, ENTRY_SWAP, ENTRY_CLOSE},
      {ENTRY_GIVE, ENTRY_EDIT, ENTRY_SWAP, ENTRY_CLOSE},
  };
  const u32 field = CapsuleManager_CapsuleSelectionField(record, capsule);
  // An entry is two tiles high, so three need 6 and four need 8. The top moves from 13 to 11 to
  // match, keeping the bottom edge at 19 either way.
  const u8 height = field == 0 ? 6 : 8;
  const u8 count = height / 2;
  Window_Add(bg, window, layer, 21, field == 0 ? 13 : 11, 9, height, 14, 166);
  StringList *strings = StringList_New(count, HEAP_CAPSULE);
  MessageLoader *loader = MessageLoader_Init(MESSAGE_LOADER_BANK_HANDLE, ARCHIVE_MESSAGES, BANK_CAPSULE, HEAP_CAPSULE);
  // Stands in for the text when the message bank can't be opened, so the menu still has its
  // entries and returns their values.
  String *empty = String_Init(1, HEAP_CAPSULE);
  for (u32 i = 0; i < count; i++) {
    const u8 entry = kEntries[field][i];
    if (loader)
      StringList_AddFromMessageBank(strings, loader, sSealListMenuMessages[entry], entry);
    else
      StringList_AddFromString(strings, empty, entry);
  }
  String_Free(empty);
  if (loader) MessageLoader_Free(loader);
  Window_DrawStandardFrame(window, 1, 31, 13);
  MenuTemplate tmpl = {};
  tmpl.choices = strings;
  tmpl.window = window;
  tmpl.fontID = 0;
  tmpl.xSize = 1;
  tmpl.ySize = count;
  // The list is kept with the menu because the menu reads its choices from it; both are released
  // in CapsuleManager_FreeMenuWindow.
  record->menuStrings = strings;
  record->menu = Menu_NewAndCopyToVRAM(&tmpl, 8, 0, 0, HEAP_CAPSULE, PAD_BUTTON_B);
}

// The last argument makes the grid resume at sub-state 3, input, instead of 0, which would build
// all the graphics again.
int CapsuleManager_MenuEditSeals(CapsuleManager *record) {
  CapsuleManager_UpdateStates(record, 1, 0, 3);
  return 0;
}

int CapsuleManager_FreeMenuWindow(CapsuleManager *record) {
  Window *window = &record->windows[1];
  Window_EraseStandardFrame(window, 0);
  Window_ClearAndCopyToVRAM(window);
  // The menu goes before the list it was made from. Both pointers are cleared, and sub-state 4 of
  // the grid treats a missing menu as cancelled.
  if (record->menu) Menu_Free((Menu *)record->menu, nullptr);
  if (record->menuStrings) StringList_Free((StringList *)record->menuStrings);
  record->menu = nullptr, record->menuStrings = nullptr;
  Window_Remove(window);
  return 1;
}

int CapsuleManager_MenuGiveCapsule(CapsuleManager *record) {
  // Giving leaves the editor, so the placement is written into the capsule before anything is
  // freed.
  StoreCapsule(record);
  CapsuleManager_UpdateStates(record, 2, 0, 0);
  return 0;
}

int CapsuleManager_MenuRemoveCapsule(CapsuleManager *record) {
  CapsuleManager_UpdateStates(record, 3, 0, 3);
  return 0;
}

int CapsuleManager_MenuSwapCapsules(CapsuleManager *record) {
  CapsuleManager_UpdateStates(record, 4, 0, 3);
  return 0;
}

// Sub-state 0 builds the screen, 1 and 2 fade it in, 3 takes input on the grid, 4 runs the action
// menu, and 5 and 6 fade out and free. It returns 0 when the editor is to close and 1 to be called
// again.
int CapsuleManager_SelectionActions(CapsuleManager *record) {
  switch (record->subState) {
  case 0: {
    VARC *archive = VARC_ctor(ARCHIVE_CAPSULE_GRAPHICS, HEAP_CAPSULE);
    CapsuleGraphics_LoadVoskelIcons(record);
    CapsuleGraphics_InitVoskelIcons(record);
    CapsuleGraphics_SetVoskelSpritesPosition(record);
    CapsuleGraphics_LoadBgLayer2Tilemap(record, archive);
    CapsuleGraphics_LoadBgLayer5Tilemap(record, archive);
    CapsuleGraphics_LoadBgLayer7Tilemap(record, archive);
    // Sets hasSeals and partySlot before the capsule sprites are made from those slots.
    CapsuleGraphics_AssignCapsules(record);
    CapsuleGraphics_InitCapsuleSprites(record, archive);
    CapsuleGraphics_InitMessageWindow(record->bgConfig, &record->windows[0], LAYER_MAIN_BG1, 2, 21, 27, 2, 40);
    ShowCapsuleSeals(record);
    CapsuleGraphics_LoadCapsuleUI(record, archive);
    CapsuleGraphics_InitCapsuleUI(record);
    CapsuleGraphics_LoadSelectionResources(record, archive);
    CapsuleGraphics_InitSelectionIndicator(record);
    CapsuleGraphics_InitButtonLabels(record);
    CapsuleManager_CopyToActiveCapsule(record);
    CapsuleManager_GetSealCounts(record);
    CapsuleGraphics_PopulateSealPage(record, record->page);
    CapsuleGraphics_LoadPageSprites(record);
    CapsuleGraphics_InitPageSprites(record);
    // Hidden here because the screen opens on the grid, not in the editing view.
    ShowEditSprites(record, 0);
    Message(record, MSG_CHOOSE);
    CapsuleGraphics_StartDisplay();
    record->inputEnabled = 0;
    // Freed last, after the loads that read from the open archive.
    if (archive) VARC_dtor(archive);
    record->subState++;
    break;
  }
  case 1:
    CapsuleGraphics_FadeIn();
    record->subState++;
    break;
  case 2:
    if (!IsScreenFadeDone()) break;
    record->subState++;
    // Input is taken in the same call in which the fade is found to be done.
    [[fallthrough]];
  case 3: {
    // A copy, so that the move can be worked out while cursorCapsules[0] still names the old
    // capsule.
    s32 capsule = record->cursorCapsules[0];
    if (TouchScreen_Tapped()) {
      CapsuleManager_MenuEditSeals(record);
    } else if (CapsuleManager_HandleCapsulePadMovement(&capsule)) {
      // The old capsule has to be stored before the cursor moves, because StoreCapsule writes to
      // the one under cursor 0. After the move the old seal sprites are freed, then those of the
      // new capsule are made.
      StoreCapsule(record);
      record->cursorCapsules[0] = capsule;
      CapsuleManager_MoveCursorToCapsule(record, 0, 1);
      SealPlacement_FreeInactiveSeals(record);
      ShowCapsuleSeals(record);
      Sound_PlayEffect(SOUND_SELECT);
    } else if (gSystem.pressedKeys & PAD_BUTTON_A) {
      record->subState = 4;
      Message(record, MSG_WHAT);
      CapsuleGraphics_OpenCapsuleSelectionMenu(record->bgConfig, &record->windows[1], LAYER_MAIN_BG1, record,
                                               record->cursorCapsules[0]);
      Sound_PlayEffect(SOUND_SELECT);
    } else if (gSystem.pressedKeys & PAD_BUTTON_B) {
      record->subState = 5;
      Sound_PlayEffect(SOUND_BACK);
    }
    break;
  }
  case 4: {
    const s32 input = record->menu ? Menu_ProcessInputWithSound((Menu *)record->menu, SOUND_SELECT) : MENU_CANCELED;
    if (input == MENU_NOTHING_CHOSEN) break;
    if (input == MENU_CANCELED) {
      CapsuleManager_FreeMenuWindow(record);
      Message(record, MSG_CHOOSE);
      record->subState = 3;
    } else if (MenuEntry(record, (u32)input)) {
      Message(record, MSG_CHOOSE);
      record->subState = 3;
    } else {
      // The entry has switched function and set subState to 0, so just the menu window is left to
      // remove.
      CapsuleManager_FreeMenuWindow(record);
    }
    break;
  }
  case 5:
    CapsuleGraphics_FadeOut();
    record->subState++;
    break;
  case 6:
    if (!IsScreenFadeDone()) break;
    // Returns without reaching AnimateSprites, whose sprites have just been freed. Action 0
    // reports a plain exit, where giving a capsule reports 1.
    FreeEditor(record);
    record->args->action = 0;
    return 0;
  }
  AnimateSprites(record);
  return 1;
}

// Sub-states 0 to 3 open the editing view, 4 waits while seals are moved, 5 plays the preview, 6
// confirms, 7 cancels, and 8 to 10 return to the grid. The touch boxes polled in DragStep move it
// on from 4.
int CapsuleManager_HandleCancelUpdateSeals(CapsuleManager *record) {
  switch (record->subState) {
  case 0:
    record->inputEnabled = 0;
    Message(record, MSG_CLEAR);
    CapsuleGraphics_InitWindows(record);
    CapsuleGraphics_UpdateAllSealCountText(record);
    CapsuleGraphics_TaskStart(record, 1, 4);
    // Taken at the start of each edit, so a cancel returns to the state on entry and not to that
    // of an earlier edit.
    CapsuleManager_CopyToActiveCapsule(record);
    CapsuleManager_GetSealCounts(record);
    record->sealsChanged = 0;
    record->subState++;
    break;
  case 1:
    // The slide started above has to finish before the layers change.
    if (CapsuleManager_GetGraphicsTaskResult(record)) break;
    // Mask 3 is main background palettes 0 and 1. Sub-state 2 brings back palette 1 alone (mask
    // 2), so palette 0 stays faded for as long as the seals are edited.
    FadePalettes(record, 1, 3, 0, 16);
    FadePalettes(record, 4, 0xffff, 0, 16);
    GXLayers_EngineAToggleLayers(OBJ_LAYER, 0);
    Bg_ToggleLayer(LAYER_SUB_BG2, 1);
    Bg_SetPriority(LAYER_SUB_BG3, 1);
    ShowEditSprites(record, 1);
    record->subState++;
    break;
  case 2:
    if (!PaletteFadeDone(record)) break;
    // The layer is raised while its colours are fully faded, which hides the change of order.
    Bg_SetPriority(LAYER_MAIN_BG3, 1);
    FadePalettes(record, 1, 2, 16, 0);
    record->subState++;
    break;
  case 3:
    if (!PaletteFadeDone(record)) break;
    // Input opens once the view is fully visible; the closing steps and the cancel prompt switch
    // it off again.
    record->inputEnabled = 1;
    record->subState++;
    break;
  case 4: break;
  case 5: CapsuleManager_Preview(record); break;
  case 6: {
    Message(record, MSG_CONFIRMED);
    // Tested before the next line writes the placement into the capsule, and kept in sealsChanged
    // because the difference is gone afterwards.
    if (SealPlacement_AnySealsChanged(record)) record->sealsChanged = 1;
    SealPlacement_LoadCapsuleSeals(record);
    CapsuleGraphics_SetCapsuleSpriteAnim(record);
    GameRecords_IncrementTrainerScore(SaveData_GetGameRecords(record->args->saveData), TRAINER_SCORE_CAPSULE);
    const CapsuleSlot &row = record->rows[record->cursorCapsules[0]];
    // Read after the sprite refresh, which unlinks the creature of a capsule left empty; such a
    // creature is not written to. The others get the new seals in their own copy, which the case's
    // capsule does not update.
    if (row.partySlot != (s32)CAPSULE_NO_SLOT && row.partySlot < record->args->partyCount)
      Voskel_SetValue(record->args->party[row.partySlot], VOSKEL_VALUE_BALL_CAPSULE, row.capsule);
    record->subState = 8;
    break;
  }
  case 7: CancelPrompt(record); break;
  case 8:
    // The main sprites come back on while their colours are still faded, so they appear with the
    // fade in sub-state 9 and not at once.
    GXLayers_EngineAToggleLayers(OBJ_LAYER, 1);
    FadePalettes(record, 1, 2, 0, 16);
    record->subState++;
    break;
  case 9:
    if (!PaletteFadeDone(record)) break;
    // Undoes the opening: palette 0 and the sprites return to normal, and layer 3 and the sub
    // engine's layer 7 drop back to priority 3.
    FadePalettes(record, 1, 1, 16, 0);
    FadePalettes(record, 4, 0xffff, 16, 0);
    Bg_SetPriority(LAYER_MAIN_BG3, 3);
    Bg_SetPriority(LAYER_SUB_BG3, 3);
    Bg_ToggleLayer(LAYER_SUB_BG2, 0);
    ShowEditSprites(record, 0);
    CapsuleGraphics_TaskStart(record, 255, 4);
    record->inputEnabled = 0;
    record->subState++;
    break;
  case 10:
    // The fade and the slide run side by side, and both must be over before the grid takes input
    // again.
    if (!PaletteFadeDone(record) || CapsuleManager_GetGraphicsTaskResult(record)) break;
    ShowSprite(record->cursors[1], 0);
    // 255 resumes at sub-state 3, stored when the edit was chosen. Returning right away keeps
    // DragStep from polling the touch boxes after the switch.
    CapsuleManager_UpdateStates(record, 0, 255, 0);
    Message(record, MSG_CHOOSE);
    CapsuleGraphics_FreeSealCountWindows(record);
    return 1;
  }
  DragStep(record);
  AnimateSprites(record);
  return 1;
}

// Leaves the editor so that a creature can be chosen elsewhere: it fades out, frees the graphics
// and reports action 1 to the caller. The returned 0 ends the editor.
int CapsuleManager_HandleFades(CapsuleManager *record) {
  switch (record->subState) {
  case 0:
  case 1:
    CapsuleGraphics_FadeOut();
    record->subState = 2;
    break;
  case 2:
    if (!IsScreenFadeDone()) break;
    FreeEditor(record);
    record->args->action = 1;
    return 0;
  }
  AnimateSprites(record);
  return 1;
}

int CapsuleManager_HandleRemoveCapsule(CapsuleManager *record) {
  switch (record->subState) {
  case 0:
    // Sets the creature's capsule number to 0, clears the row and refreshes the sprites; the seals
    // stay in the capsule.
    CapsuleManager_AssignCapsuleVren(record, record->cursorCapsules[0]);
    Message(record, MSG_REMOVED);
    record->subState++;
    break;
  case 1:
    if (gSystem.pressedKeys & KEYS_ANY) record->subState++;
    break;
  case 2:
    CapsuleManager_UpdateStates(record, 0, 255, 0);
    Message(record, MSG_CHOOSE);
    break;
  }
  AnimateSprites(record);
  return 1;
}

// Cursor 0 marks the capsule picked first and cursor 1 moves to choose the second. Both start on
// the same capsule, since grid moves keep them together.
int CapsuleManager_HandleSpritesAndInputs(CapsuleManager *record) {
  switch (record->subState) {
  case 0:
    // The two priorities are exchanged while cursor 1 is the one being moved, and sub-state 3 puts
    // them back.
    SetCursorPriority(record->cursors[0], 25);
    SetCursorPriority(record->cursors[1], 20);
    SetCursorAnim(record->cursors[0], 1);
    Message(record, MSG_SWAP_WHICH);
    ShowSprite(record->cursors[1], 1);
    record->subState++;
    [[fallthrough]];
  case 1:
    if (CapsuleManager_HandleCapsulePadMovement(&record->cursorCapsules[1])) {
      CapsuleManager_MoveCursorToCapsule(record, 1, 0);
      Sound_PlayEffect(SOUND_SELECT);
    } else if (gSystem.pressedKeys & PAD_BUTTON_A) {
      CapsuleGraphics_SwapCapsules(record, record->cursorCapsules[0], record->cursorCapsules[1]);
      // Cursor 0 follows the swapped seals to their new capsule. The placement still holds those
      // seals, and the next StoreCapsule writes it to the capsule under cursor 0, so staying
      // behind would overwrite the other capsule.
      CapsuleManager_MoveCursorToCapsule(record, 1, 1);
      Message(record, MSG_SWAPPED);
      record->subState = 2;
      Sound_PlayEffect(SOUND_SELECT);
    } else if (gSystem.pressedKeys & PAD_BUTTON_B) {
      ShowSprite(record->cursors[1], 0);
      // Backing out brings cursor 1 back to cursor 0 and leaves the capsules as they were.
      CapsuleManager_MoveCursorToCapsule(record, 0, 1);
      record->subState = 3;
      Sound_PlayEffect(SOUND_BACK);
    }
    break;
  case 2:
    if (gSystem.pressedKeys & KEYS_ANY) record->subState = 3;
    break;
  case 3:
    SetCursorPriority(record->cursors[0], 20);
    SetCursorPriority(record->cursors[1], 25);
    CapsuleManager_UpdateStates(record, 0, 255, 0);
    SetCursorAnim(record->cursors[0], 0);
    Message(record, MSG_CHOOSE);
    break;
  }
  AnimateSprites(record);
  return 1;
}

int CapsuleManager_Dummy(CapsuleManager *) { return 0; }

// Runs one step of the current function. A handler that switches function takes effect on the next
// call. The result passes through, 0 meaning the editor is finished, which is also what an unknown
// function number gives.
int CapsuleManager_CallFunction(CapsuleManager *record, ...) {
  int result;
  switch (record->function) {
  case 0: result = CapsuleManager_SelectionActions(record); break;
  case 1: result = CapsuleManager_HandleCancelUpdateSeals(record); break;
  case 2: result = CapsuleManager_HandleFades(record); break;
  case 3: result = CapsuleManager_HandleRemoveCapsule(record); break;
  case 4: result = CapsuleManager_HandleSpritesAndInputs(record); break;
  default: result = CapsuleManager_Dummy(record); break;
  }
  // Drawn after the handler, so this call's moves and flags are in the picture. It also runs on
  // the closing call, so the sprite manager must outlive FreeEditor.
  SpriteSystem_DrawSprites(record->sprites.manager);
  return result;
}

}  // namespace QZ_NS
