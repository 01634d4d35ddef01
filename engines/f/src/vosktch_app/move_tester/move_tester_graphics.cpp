// The move tester's screen: layer 6 with the three type windows and the
// grading line, the six arrows that look pressed while held, and the five
// marks of the effect.
#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/font.h"
#include "f/graphics.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/move_tester.h"
#include "f/text_printer.h"
#include "f/vosktch_app_frame.h"
#include "f/vosktch_graphics.h"
#include "f/vosktch_system.h"

namespace QZ_NS {

namespace {

// The draw task loads the layer, adds the windows and fills them from the record; the update task
// fills them again after a step. The two button tasks change just the look of the last arrow.
// Sprites, texts and message banks are made in VosktchMoveTesterGraphics_New and last until Free,
// while the windows and the tilemap buffer belong to the draw and free tasks. All of them read the
// app's record through a borrowed pointer and never write to it.
void Task_DrawAppScreen(SysTask *, void *param);
void Task_FreeWindowsAndBG(SysTask *, void *param);
void Task_ButtonPressed(SysTask *, void *param);
void Task_ButtonReleased(SysTask *, void *param);
void Task_UpdateGraphics(SysTask *, void *param);

}  // namespace

// Ids, the layer and the sprite records come from the ROM.
QZ_MACHDATA static VosktchTaskTemplate sMoveTesterTasks[6] = {{VOSKTCH_TASK_END, Task_DrawAppScreen, 0},
                                                              {VOSKTCH_TASK_END, Task_FreeWindowsAndBG, 0},
                                                              {VOSKTCH_TASK_END, Task_ButtonPressed, 0},
                                                              {VOSKTCH_TASK_END, Task_ButtonReleased, 0},
                                                              {VOSKTCH_TASK_END, Task_UpdateGraphics, 0},
                                                              {VOSKTCH_TASK_END, nullptr, 0}};
QZ_ASSET(QZ_GAME_CODE, "move_tester_graphics_sMoveTesterTasks", sMoveTesterTasks, "u32,ptr,u32")
QZ_MACHDATA static BgTemplate sMoveTesterBgTemplate;
QZ_ASSET(QZ_GAME_CODE, "move_tester_graphics_sMoveTesterBgTemplate", sMoveTesterBgTemplate, "s32*2,u32*2,u8*8,u32")
QZ_MACHDATA static VosktchAnimationAnimData sVosktchMoveTester_AnimDataButtons[MOVE_TESTER_BUTTONS];
QZ_ASSET(QZ_GAME_CODE, "move_tester_graphics_sVosktchMoveTester_AnimDataButtons", sVosktchMoveTester_AnimDataButtons,
         "s32*2,u16,u8*6")
QZ_MACHDATA static VosktchAnimationAnimData sVosktchMoveTester_AnimDataExclamation;
QZ_ASSET(QZ_GAME_CODE, "move_tester_graphics_sVosktchMoveTester_AnimDataExclamation",
         sVosktchMoveTester_AnimDataExclamation, "s32*2,u16,u8*6")

namespace {

using Graphics = VosktchMoveTesterGraphics;

enum : u32 {
  MEMBER_TILEMAP = 60,
  MEMBER_TILES = 61,
  MEMBER_CELLS = 62,
  MEMBER_ANIMS = 63,
  MEMBER_SPRITE_TILES = 64,
  MESSAGE_ARCHIVE = 26,
  BANK_TYPE_NAMES = 624,
  BANK_TEXTS = 456,
  // The texts before this one are the grading lines, picked by a mark count of 0 to 5.
  TEXT_NONE = 6,
  TEXT_CAPACITY = 128,
  // Six tiles of 8 pixels, the width kWindows gives the three type windows; the two have to change
  // together.
  TYPE_WINDOW_PIXELS = 48,
  TEXT_COLOURS = 0x010804,
  FILL_COLOUR = 4,
  TILE_BYTES = 32,
  // The marks stand 8 pixels apart from here: 44, 52, 60, 68 and 76.
  MARK_X = 44,
  MARK_STEP = 8,
  MARK_Y = 48,
  // The arrows use sequences 0 to 3 of the same sprite data, so the marks start at 4.
  SEQUENCE_MARK_ON = 4,
  SEQUENCE_MARK_OFF = 5,
  SE_ARROW = 1635,
};

// {left, top, width, height, first tile after the layer's own} of the
// attacking, first and second defending type windows and the grading line.
constexpr u8 kWindows[MOVE_TESTER_WINDOWS][5] = {
    {6, 15, 6, 2, 0}, {16, 4, 6, 2, 12}, {16, 8, 6, 2, 24}, {3, 19, 22, 2, 36}};

Graphics *Owner(void *param) { return VosktchAppGraphics_Owner<Graphics>(param); }
void EndTask(void *param) { VosktchAppGraphics_EndTask<Graphics>(param); }

// The text is drawn into the window's pixels without a transfer, so the screen doesn't change
// until the tiles are loaded afterwards.
void Print(Graphics *g, Window *w, u32 x) {
  Text_AddPrinterWithParamsAndColor(w, FONT_SYSTEM, g->text, x, 0, TEXT_SPEED_NO_TRANSFER, TEXT_COLOURS, nullptr);
  Window_LoadTiles(w);
}

// A name wider than its window starts at its left edge.
void AddTypeText(Graphics *g, Window *w, u32 type) {
  // A window that could not be added, or a missing text buffer, leaves this part of the screen
  // out.
  if (!Window_IsInUse(w) || !g->text) return;
  // The old name is wiped first, or a shorter new one would leave its ends standing.
  Window_FillTilemap(w, FILL_COLOUR);
  if (type == MOVE_TESTER_TYPE_NONE)
    MessageLoader_GetString(g->texts, TEXT_NONE, g->text);
  else
    MessageLoader_GetString(g->typeNames, type, g->text);
  const u32 width = Font_CalcStringWidth(FONT_SYSTEM, g->text, 0);
  // Centres the name: 30 pixels wide in 48 starts at (48 - 30) / 2 = 9. The comparison comes first
  // because the unsigned difference would wrap for a wider name.
  Print(g, w, width < TYPE_WINDOW_PIXELS ? (TYPE_WINDOW_PIXELS - width) >> 1 : 0);
}

void AddEffectivenessText(Graphics *g, Window *w, s32 count) {
  if (!Window_IsInUse(w) || !g->text) return;
  Window_FillTilemap(w, FILL_COLOUR);
  // The count is itself the message number, so it must already lie between 0 and
  // MOVE_TESTER_MAX_MARKS. UpdateGraphics sees to that.
  MessageLoader_GetString(g->texts, (u32)count, g->text);
  Print(g, w, 0);
}

// The first count marks are lit and the rest put out, so going from 5 to 2 also clears the last
// three.
void DisplayExclamation(Graphics *g, s32 count) {
  for (s32 mark = 0; mark < (s32)MOVE_TESTER_MAX_MARKS; mark++)
    if (VosktchAnimatedSprite *s = g->sprites[MOVE_TESTER_BUTTONS + mark])
      VosktchAnimation_UpdateAnimationIdx(s, mark < count ? SEQUENCE_MARK_ON : SEQUENCE_MARK_OFF);
}

// A kept count outside the marks' range shows as its nearest end.
void UpdateGraphics(Graphics *g) {
  const MoveTesterRecord *r = g->record;
  // The record may have come from the resident memory and not from a fresh calculation, so the
  // count is limited here before it picks a message and lights marks.
  const s32 count = r->exclamationCount < 0                         ? 0
                    : r->exclamationCount > (s32)MOVE_TESTER_MAX_MARKS ? (s32)MOVE_TESTER_MAX_MARKS
                                                                     : r->exclamationCount;
  AddTypeText(g, &g->windows[0], r->attackingType);
  AddTypeText(g, &g->windows[1], r->firstDefendingType);
  AddTypeText(g, &g->windows[2], r->secondDefendingType);
  AddEffectivenessText(g, &g->windows[3], count);
  DisplayExclamation(g, count);
}

// The window's tiles are placed straight after the layer's own. The offsets in kWindows follow
// from the sizes: three windows of 6 x 2 take 12 tiles each, so the grading line starts at 36 and
// its 22 x 2 tiles end before 80. A resized window moves the offsets of those after it.
void AddWindows(Graphics *g, u32 firstTile) {
  for (u32 i = 0; i < MOVE_TESTER_WINDOWS; i++) {
    const u8 *w = kWindows[i];
    Window_Add(g->bgConfig, &g->windows[i], MOVE_TESTER_LAYER, w[0], w[1], w[2], w[3], 0, (u16)(firstTile + w[4]));
    if (Window_IsInUse(&g->windows[i])) Window_PutToTilemap(&g->windows[i]);
  }
  // Fills the new windows, so opening the screen and stepping a type go through the same drawing
  // code.
  UpdateGraphics(g);
}

void RemoveWindows(Graphics *g) {
  for (Window &w : g->windows)
    if (Window_IsInUse(&w)) Window_Remove(&w);
}

// The arrows take places 0 to MOVE_TESTER_BUTTONS - 1 in g->sprites, which lets a button number
// find its sprite directly. The marks follow them.
void SetupSprites(Graphics *g) {
  Graphics_LoadObjectTiles(VOSKTCH_ARCHIVE, MEMBER_SPRITE_TILES, DS_SCREEN_SUB, 0, 0, TRUE, VOSKTCH_APP_HEAP);
  for (u32 i = 0; i < MOVE_TESTER_BUTTONS; i++)
    g->sprites[i] = VosktchAnimation_SetupNewAnimatedSprite(g->animationManager, &sVosktchMoveTester_AnimDataButtons[i],
                                                            &g->spriteData);
  for (u32 mark = 0; mark < MOVE_TESTER_MAX_MARKS; mark++) {
    VosktchAnimatedSprite *s = g->sprites[MOVE_TESTER_BUTTONS + mark] = VosktchAnimation_SetupNewAnimatedSprite(
        g->animationManager, &sVosktchMoveTester_AnimDataExclamation, &g->spriteData);
    // The marks share one template and so start in one place; this spreads them out. Positions are
    // fixed point with 12 fraction bits, hence the shift.
    if (s) VosktchAnimation_SetSpritePosition(s, (FX_fx32)((MARK_X + MARK_STEP * mark) << 12), (FX_fx32)(MARK_Y << 12));
  }
}

void UnloadSprites(Graphics *g) {
  for (auto &s : g->sprites)
    if (s) VosktchAnimation_RemoveAnimatedSprite(g->animationManager, s), s = nullptr;
  VosktchAnimation_FreeSpriteData(&g->spriteData);
}

void Task_DrawAppScreen(SysTask *, void *param) {
  Graphics *g = Owner(param);
  const u32 tileBytes =
      VosktchAppGraphics_LoadLayer(g->bgConfig, MOVE_TESTER_LAYER, &sMoveTesterBgTemplate, MEMBER_TILES, MEMBER_TILEMAP);
  // The layer's size in bytes, divided by 32, is the number of the first free tile.
  AddWindows(g, tileBytes / TILE_BYTES);
  VosktchAppGraphics_ShowLayer(g->bgConfig, MOVE_TESTER_LAYER);
  EndTask(param);
}

void Task_FreeWindowsAndBG(SysTask *, void *param) {
  Graphics *g = Owner(param);
  // The windows go before the tilemap buffer of the layer they stand on.
  RemoveWindows(g);
  Bg_FreeTilemapBuffer(g->bgConfig, MOVE_TESTER_LAYER);
  EndTask(param);
}

// Odd arrows step forward and have the second pair of looks.
void ShowLastButton(Graphics *g, u32 evenSequence) {
  const u32 button = g->record->lastButton;
  // The button may come from a kept record, so its range is tested before it indexes the sprites.
  // A pressed arrow passes 1: button 4 gets sequence 1 and button 5 gets 1 + 2 = 3. Released, the
  // same two get 0 and 2.
  if (button < MOVE_TESTER_BUTTONS && g->sprites[button])
    VosktchAnimation_UpdateAnimationIdx(g->sprites[button], evenSequence + (button % 2) * 2);
}

void Task_ButtonPressed(SysTask *, void *param) {
  ShowLastButton(Owner(param), 1);
  VosktchSystem_PlaySoundEffect(SE_ARROW);
  EndTask(param);
}

void Task_ButtonReleased(SysTask *, void *param) {
  ShowLastButton(Owner(param), 0);
  EndTask(param);
}

void Task_UpdateGraphics(SysTask *, void *param) {
  UpdateGraphics(Owner(param));
  EndTask(param);
}

}  // namespace

BOOL VosktchMoveTesterGraphics_New(Graphics **slot, const MoveTesterRecord *record) {
  Graphics *g = VosktchAppGraphics_Alloc<Graphics>(8);
  if (!g) return FALSE;
  g->record = record;
  // Done before the first step that can fail, so the windows are never left in an unknown state.
  for (Window &w : g->windows) Window_Init(&w);
  g->typeNames = MessageLoader_Init(MESSAGE_LOADER_NARC_HANDLE, MESSAGE_ARCHIVE, BANK_TYPE_NAMES, VOSKTCH_APP_HEAP);
  g->texts = MessageLoader_Init(MESSAGE_LOADER_NARC_HANDLE, MESSAGE_ARCHIVE, BANK_TEXTS, VOSKTCH_APP_HEAP);
  g->text = String_Init(TEXT_CAPACITY, VOSKTCH_APP_HEAP);
  if (!g->typeNames || !g->texts || !g->text ||
      !VosktchAnimation_LoadSpriteFromVARC(&g->spriteData, VOSKTCH_ARCHIVE, MEMBER_CELLS, MEMBER_ANIMS,
                                           VOSKTCH_APP_HEAP)) {
    // Free tests the pointers before releasing them, so it can also clear away a half-built
    // screen. This needs the fields not yet filled to be null.
    VosktchMoveTesterGraphics_Free(g);
    return FALSE;
  }
  // The sprites have to exist before the draw task runs, since that task already lights the marks.
  SetupSprites(g);
  *slot = g;
  return TRUE;
}

// Does not touch the windows or the tilemap buffer; once the draw task has run, the free task has
// to run before this.
void VosktchMoveTesterGraphics_Free(Graphics *g) {
  if (!g) return;
  if (g->text) String_Free(g->text);
  if (g->typeNames) MessageLoader_Free(g->typeNames);
  if (g->texts) MessageLoader_Free(g->texts);
  // Removes the sprites first and the data they were made from after them.
  UnloadSprites(g);
  Heap_Free(g);
}

void VosktchMoveTesterGraphics_StartTask(Graphics *g, u32 id) {
  VosktchAppGraphics_StartTask(g, sMoveTesterTasks, id, g->record);
}
BOOL VosktchMoveTesterGraphics_TaskIsNotActive(Graphics *g, u32 id) { return VosktchAppGraphics_TaskIsNotActive(g, id); }
BOOL VosktchMoveTesterGraphics_NoActiveTasks(Graphics *g) { return VosktchAppGraphics_NoActiveTasks(g); }

}  // namespace QZ_NS
