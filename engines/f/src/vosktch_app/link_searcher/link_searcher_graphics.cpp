// The link searcher's screen: one text window over layer 6 for the intro,
// the searching line, the two errors and the four counts, and four sprites
// of which each screen shows its own.
#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/font.h"
#include "f/graphics.h"
#include "f/heap.h"
#include "f/link_searcher.h"
#include "f/text_printer.h"
#include "f/vosktch_app_frame.h"
#include "f/vosktch_graphics.h"
#include "f/vosktch_system.h"

namespace QZ_NS {

namespace {

// Shows each screen of the link searcher through a task that does its work in one run and ends
// itself. All screens share one window and one string buffer: StartText clears the window, each
// line is loaded into the buffer, measured and printed, and the window's tiles are loaded last.
// Task_DrawBackground must run before any other screen, because it adds the window, and
// Task_FreeBackground must run before the graphics are freed. The counts belong to the app and are
// read through a pointer when the results are printed.
void Task_DrawBackground(SysTask *, void *param);
void Task_FreeBackground(SysTask *, void *param);
void Task_ShowIntroScreen(SysTask *, void *param);
void Task_Searching(SysTask *, void *param);
void Task_ShowUnusableError(SysTask *, void *param);
void Task_ShowDontMoveError(SysTask *, void *param);
void Task_ShowResults(SysTask *, void *param);

}  // namespace

// Ids, the layer, the four sprite records and the categories' labels come
// from the ROM.
QZ_MACHDATA static VosktchTaskTemplate sLinkSearcherTasks[8] = {
    {VOSKTCH_TASK_END, Task_DrawBackground, 0},    {VOSKTCH_TASK_END, Task_FreeBackground, 0},
    {VOSKTCH_TASK_END, Task_ShowIntroScreen, 0},   {VOSKTCH_TASK_END, Task_Searching, 0},
    {VOSKTCH_TASK_END, Task_ShowUnusableError, 0}, {VOSKTCH_TASK_END, Task_ShowDontMoveError, 0},
    {VOSKTCH_TASK_END, Task_ShowResults, 0},       {VOSKTCH_TASK_END, nullptr, 0}};
QZ_ASSET(QZ_GAME_CODE, "link_searcher_graphics_sLinkSearcherTasks", sLinkSearcherTasks, "u32,ptr,u32")
QZ_MACHDATA static BgTemplate bgTemplate;
QZ_ASSET(QZ_GAME_CODE, "link_searcher_graphics_Task_DrawBackground.bgTemplate", bgTemplate, "s32*2,u32*2,u8*8,u32")
QZ_MACHDATA static VosktchAnimationAnimData animData[LINK_SEARCHER_SPRITES];
QZ_ASSET(QZ_GAME_CODE, "link_searcher_graphics_SetupSprites.animData", animData, "s32*2,u16,u8*6")
QZ_MACHDATA static u32 entryIDs[LINK_SEARCHER_CATEGORIES];
QZ_ASSET(QZ_GAME_CODE, "link_searcher_graphics_PrintSearchResults.entryIDs", entryIDs, "u32")

namespace {

using Graphics = VosktchLinkSearcherGraphics;

enum : u32 {
  MEMBER_TILEMAP = 95,
  MEMBER_TILES = 96,
  MEMBER_CELLS = 97,
  MEMBER_ANIMS = 98,
  MEMBER_SPRITE_TILES = 99,
  MESSAGE_ARCHIVE = 26,
  BANK = 461,
  TEXT_CAPACITY = 96,
  TILE_BYTES = 32,
  WINDOW_X = 2,
  WINDOW_Y = 2,
  WINDOW_WIDTH = 24,
  WINDOW_HEIGHT = 20,
  // 24 tiles of 8 pixels make 192, the width that Centred works with.
  WINDOW_PIXELS = 8 * WINDOW_WIDTH,
  TEXT_COLOURS = 0x010804,
  FILL_COLOUR = 4,
  SE_SWITCH = 1635,
  SE_REFUSED = 1646,
  // the bank's entries
  TEXT_INTRO_TITLE = 0,
  TEXT_SEARCHING = 1,
  TEXT_ERROR_TITLE = 2,
  TEXT_UNUSABLE = 3,
  TEXT_DONT_MOVE = 4,
  TEXT_RESULTS_TITLE = 5,
  TEXT_INTRO = 10,
  COUNT_X = 160,
};

Graphics *Owner(void *param) { return VosktchAppGraphics_Owner<Graphics>(param); }
void EndTask(void *param) { VosktchAppGraphics_EndTask<Graphics>(param); }

// Sprites `first` and `second` shown, the second with `sequence`, the
// others hidden.
void ShowSprites(Graphics *g, u32 first, u32 second, u32 sequence) {
  // Giving the same number twice leaves just one sprite visible, as the intro does with 0 and the
  // results with 3. A sprite that could not be created is null and is skipped.
  for (u32 i = 0; i < LINK_SEARCHER_SPRITES; i++)
    if (g->sprites[i]) VosktchAnimation_HideSprite(g->sprites[i], i != first && i != second);
  if (g->sprites[second]) VosktchAnimation_UpdateAnimationIdx(g->sprites[second], sequence);
}

// Centred within the window (a line wider than it starts at its left), by
// its widest line when `widest`.
u32 Centred(const Graphics *g, bool widest) {
  // Measures whatever g->text holds now, so the string must be loaded before this is called.
  const u32 width = widest ? Font_CalcMaxLineWidth(FONT_SYSTEM, g->text, 0) : Font_CalcStringWidth(FONT_SYSTEM, g->text, 0);
  // A width of 100 gives (192 - 100) / 2 = 46. The comparison comes first because the values are
  // unsigned, and a width of 200 would wrap to a huge position instead of giving 0.
  return width < WINDOW_PIXELS ? (WINDOW_PIXELS - width) / 2 : 0;
}

void Print(Graphics *g, u32 x, u32 y) {
  // Printing at this speed leaves the new pixels in the window, so every screen has to finish with
  // Window_LoadTiles.
  Text_AddPrinterWithParamsAndColor(&g->window, FONT_SYSTEM, g->text, x, y, TEXT_SPEED_NO_TRANSFER, TEXT_COLOURS,
                                    nullptr);
}

// Entry `entry` printed at y, centred (by its widest line when `widest`) or at x.
void PrintEntry(Graphics *g, u32 entry, u32 y, bool centred, bool widest = false, u32 x = 0) {
  // Overwrites the shared buffer, so a caller must be done with its previous text. When centred is
  // set, x is ignored.
  MessageLoader_GetString(g->messages, entry, g->text);
  Print(g, centred ? Centred(g, widest) : x, y);
}

// Each screen fills the window first and loads its tiles once printed.
bool StartText(Graphics *g) {
  // Fails before Task_DrawBackground has added the window, or if adding it failed. Callers then
  // skip printing.
  if (!Window_IsInUse(&g->window) || !g->text || !g->messages) return false;
  // The window is reused, so without this fill the previous screen would show through the new
  // text.
  Window_FillTilemap(&g->window, FILL_COLOUR);
  return true;
}

void PrintIntroMessage(Graphics *g) {
  if (!StartText(g)) return;
  PrintEntry(g, TEXT_INTRO_TITLE, 8, true);
  MessageLoader_GetString(g->messages, TEXT_INTRO, g->text);
  const u32 lines = String_NumLines(g->text);
  // The block moves up 8 pixels for each line it has: 2 lines start at 48 and 5 lines at 24. From
  // 8 lines on it starts at 0, which also keeps the unsigned subtraction from wrapping.
  Print(g, Centred(g, true), lines < 8 ? 64 - 8 * lines : 0);
  Window_LoadTiles(&g->window);
}

void PrintSearchResults(Graphics *g) {
  if (!StartText(g)) return;
  PrintEntry(g, TEXT_RESULTS_TITLE, 8, true);
  for (u32 i = 0; i < LINK_SEARCHER_CATEGORIES; i++) {
    // Rows are 16 pixels apart, at 32, 48, 64 and 80. The label has to be printed before the
    // number is formatted, since both go through g->text.
    PrintEntry(g, entryIDs[i], 32 + 16 * i, false, false, 8);
    // The remainder keeps the number within its two digits.
    String_FormatInt(g->text, (s32)(g->counts[i] % 100), 2, 2, 1);
    Print(g, COUNT_X, 32 + 16 * i);
  }
  Window_LoadTiles(&g->window);
}

void SetupSprites(Graphics *g) {
  // The tiles are loaded once for all the sprites, before the first is created.
  Graphics_LoadObjectTiles(VOSKTCH_ARCHIVE, MEMBER_SPRITE_TILES, DS_SCREEN_SUB, 0, 0, TRUE, VOSKTCH_APP_HEAP);
  for (u32 i = 0; i < LINK_SEARCHER_SPRITES; i++) {
    g->sprites[i] = VosktchAnimation_SetupNewAnimatedSprite(g->animationManager, &animData[i], &g->spriteData);
    // Only sprite 0 starts visible, matching the intro that Task_DrawBackground prints.
    if (g->sprites[i] && i > 0) VosktchAnimation_HideSprite(g->sprites[i], TRUE);
  }
}

void Task_DrawBackground(SysTask *, void *param) {
  Graphics *g = Owner(param);
  const u32 tileBytes =
      VosktchAppGraphics_LoadLayer(g->bgConfig, LINK_SEARCHER_LAYER, &bgTemplate, MEMBER_TILES, MEMBER_TILEMAP);
  // The window's tiles start right after the layer's own, so text does not overwrite the
  // background. With 2048 bytes of layer tiles, at 32 bytes each, the window begins at tile 64.
  Window_Add(g->bgConfig, &g->window, LINK_SEARCHER_LAYER, WINDOW_X, WINDOW_Y, WINDOW_WIDTH, WINDOW_HEIGHT, 0,
             (u16)(tileBytes / TILE_BYTES));
  if (Window_IsInUse(&g->window)) Window_PutToTilemap(&g->window);
  // Printed before the layer is shown, so the screen appears with its text already in place, and
  // without the sound that Task_ShowIntroScreen plays.
  PrintIntroMessage(g);
  VosktchAppGraphics_ShowLayer(g->bgConfig, LINK_SEARCHER_LAYER);
  EndTask(param);
}

void Task_FreeBackground(SysTask *, void *param) {
  Graphics *g = Owner(param);
  // The window goes before the buffer of the layer it sits on. The test covers a window that was
  // never added.
  if (Window_IsInUse(&g->window)) Window_Remove(&g->window);
  Bg_FreeTilemapBuffer(g->bgConfig, LINK_SEARCHER_LAYER);
  EndTask(param);
}

void Task_ShowIntroScreen(SysTask *, void *param) {
  Graphics *g = Owner(param);
  ShowSprites(g, 0, 0, 0);
  PrintIntroMessage(g);
  VosktchSystem_PlaySoundEffect(SE_SWITCH);
  EndTask(param);
}

void Task_Searching(SysTask *, void *param) {
  Graphics *g = Owner(param);
  ShowSprites(g, 0, 1, 1);
  // Only the text depends on this. The task must reach EndTask either way, because the app leaves
  // its unload state only when no task is active.
  if (StartText(g)) {
    PrintEntry(g, TEXT_SEARCHING, 16, true, true);
    Window_LoadTiles(&g->window);
  }
  VosktchSystem_PlaySoundEffect(SE_SWITCH);
  EndTask(param);
}

// The error title and the error's own line; shown refused.
void ShowError(void *param, u32 entry) {
  Graphics *g = Owner(param);
  ShowSprites(g, 0, 2, 2);
  if (StartText(g)) {
    PrintEntry(g, TEXT_ERROR_TITLE, 8, true);
    // This message starts at a fixed left margin of 16, while the other error is centred by its
    // widest line.
    if (entry == TEXT_UNUSABLE)
      PrintEntry(g, entry, 24, false, false, 16);
    else
      PrintEntry(g, entry, 24, true, true);
    Window_LoadTiles(&g->window);
  }
  VosktchSystem_PlaySoundEffect(SE_REFUSED);
  EndTask(param);
}

void Task_ShowUnusableError(SysTask *, void *param) { ShowError(param, TEXT_UNUSABLE); }
void Task_ShowDontMoveError(SysTask *, void *param) { ShowError(param, TEXT_DONT_MOVE); }

void Task_ShowResults(SysTask *, void *param) {
  Graphics *g = Owner(param);
  ShowSprites(g, 3, 3, 0);
  // The app starts this task again whenever a count changes, so the whole window is cleared and
  // printed anew each time.
  PrintSearchResults(g);
  VosktchSystem_PlaySoundEffect(SE_SWITCH);
  EndTask(param);
}

}  // namespace

BOOL VosktchLinkSearcherGraphics_New(Graphics **slot, const u32 *counts) {
  Graphics *g = VosktchAppGraphics_Alloc<Graphics>(4);
  if (!g) return FALSE;
  // Only the pointer is kept, so the app's array must outlive these graphics, and each redraw
  // picks up its current values.
  g->counts = counts;
  // Done before anything can fail and before a task asks whether the window is in use.
  Window_Init(&g->window);
  g->messages = MessageLoader_Init(MESSAGE_LOADER_NARC_HANDLE, MESSAGE_ARCHIVE, BANK, VOSKTCH_APP_HEAP);
  g->text = String_Init(TEXT_CAPACITY, VOSKTCH_APP_HEAP);
  if (!g->messages || !g->text ||
      !VosktchAnimation_LoadSpriteFromVARC(&g->spriteData, VOSKTCH_ARCHIVE, MEMBER_CELLS, MEMBER_ANIMS,
                                           VOSKTCH_APP_HEAP)) {
    // Free tests the string and the loader separately, so it can take graphics that are only
    // partly built. The caller's slot is left untouched.
    VosktchLinkSearchGraphics_Free(g);
    return FALSE;
  }
  SetupSprites(g);
  *slot = g;
  return TRUE;
}

void VosktchLinkSearchGraphics_Free(Graphics *g) {
  if (!g) return;
  if (g->text) String_Free(g->text);
  if (g->messages) MessageLoader_Free(g->messages);
  // Sprites are removed before the sprite data they were created from. The window and the layer's
  // buffer are not released here; that is the work of Task_FreeBackground.
  for (auto &s : g->sprites)
    if (s) VosktchAnimation_RemoveAnimatedSprite(g->animationManager, s), s = nullptr;
  VosktchAnimation_FreeSpriteData(&g->spriteData);
  Heap_Free(g);
}

void VosktchLinkSearcherGraphics_StartTask(Graphics *g, u32 id) {
  VosktchAppGraphics_StartTask(g, sLinkSearcherTasks, id, g->counts);
}
BOOL VosktchLinkSearcherGraphics_TaskIsNotActive(Graphics *g, u32 id) {
  return VosktchAppGraphics_TaskIsNotActive(g, id);
}
BOOL VosktchLinkSearcherGraphics_NoActiveTasks(Graphics *g) { return VosktchAppGraphics_NoActiveTasks(g); }

}  // namespace QZ_NS
