// The creature history's screen: a title printed once into layer 6 over a
// plain background, and one icon per entry at its template's place.
#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/font.h"
#include "f/graphics.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/message_bank.h"
#include "f/string.h"
#include "f/text_printer.h"
#include "f/voskel_history.h"
#include "f/voskel_icon.h"
#include "f/vosktch_app_frame.h"
#include "f/vosktch_graphics.h"
#include "f/window.h"

namespace QZ_NS {

namespace {

// Draws and takes down the history screen in two tasks, working from entries that the app owns and
// the graphics merely point to. The draw task clears the layer, prints the title, copies the map
// to VRAM and sets up the icons before it shows the layer. The free task removes the sprites and
// the tilemap buffer, and VosktchVoskelHistoryGraphics_Free later releases the sprite data and the
// block itself.
void Task_DrawBackground(SysTask *, void *param);
void Task_FreeBackground(SysTask *, void *param);

}  // namespace

// Ids, the layer and the twelve icons' records come from the ROM.
QZ_MACHDATA static VosktchTaskTemplate sVoskelHistoryTasks[3] = {{VOSKTCH_TASK_END, Task_DrawBackground, 0},
                                                                 {VOSKTCH_TASK_END, Task_FreeBackground, 0},
                                                                 {VOSKTCH_TASK_END, nullptr, 0}};
QZ_ASSET(QZ_GAME_CODE, "voskel_history_graphics_sVoskelHistoryTasks", sVoskelHistoryTasks, "u32,ptr,u32")
QZ_MACHDATA static BgTemplate bgTemplate;
QZ_ASSET(QZ_GAME_CODE, "voskel_history_graphics_Task_DrawBackground.bgTemplate", bgTemplate, "s32*2,u32*2,u8*8,u32")
QZ_MACHDATA static VosktchAnimationAnimData animData[VOSKEL_HISTORY_ENTRIES];
QZ_ASSET(QZ_GAME_CODE, "voskel_history_graphics_SetupSprites.animData", animData, "s32*2,u16,u8*6")

namespace {

using Graphics = VosktchVoskelHistoryGraphics;

enum : u32 {
  MEMBER_ICON_CELLS = 5,
  MEMBER_ICON_ANIMS = 6,
  MESSAGE_ARCHIVE = 26,
  BANK_TITLE = 458,
  FILL_COLOUR = 4,
  TEXT_COLOURS = 0x010804,
  TITLE_WIDTH = 24,
  TITLE_PIXELS = 8 * TITLE_WIDTH,
  ICON_TILES = 16,
  ICON_SIZE_ENTRY = 0,
};

Graphics *Owner(void *param) { return VosktchAppGraphics_Owner<Graphics>(param); }
void EndTask(void *param) { VosktchAppGraphics_EndTask<Graphics>(param); }

// The title goes into the layer's tiles through a window that is removed
// once printed; its tiles stay.
void PrintTitle(Graphics *g) {
  Window window;
  Window_Init(&window);
  // The window's tiles start at 1, since tile 0 is the plain one that Task_DrawBackground fills
  // for the rest of the layer.
  Window_Add(g->bgConfig, &window, VOSKEL_HISTORY_LAYER, 2, 2, TITLE_WIDTH, 2, 0, 1);
  // Without a window the title is skipped and the rest of the screen is still drawn.
  if (!Window_IsInUse(&window)) return;
  Window_FillTilemap(&window, FILL_COLOUR);
  Window_PutToTilemap(&window);
  if (String *title = MessageBank_GetNewStringFromVARC(MESSAGE_ARCHIVE, BANK_TITLE, 0, VOSKTCH_APP_HEAP)) {
    // Centres the title in 192 pixels: a width of 100 starts at 46. A title of 192 or more starts
    // at 0, as the unsigned subtraction would otherwise wrap.
    const u32 width = Font_CalcStringWidth(FONT_SYSTEM, title, 0);
    Text_AddPrinterWithParamsAndColor(&window, FONT_SYSTEM, title, width < TITLE_PIXELS ? (TITLE_PIXELS - width) / 2 : 0,
                                      0, TEXT_SPEED_NO_TRANSFER, TEXT_COLOURS, nullptr);
    String_Free(title);
  }
  // Sent once after printing, and also when no string was got, so the strip then shows the plain
  // fill colour.
  Window_LoadTiles(&window);
  Window_Remove(&window);
}

void SetupSprites(Graphics *g) {
  VosktchTask_LoadVoskelIconLuminancePalette(0);
  const VoskelHistoryData *h = g->history;
  // The count must not pass VOSKEL_HISTORY_ENTRIES, the length of animData; the app's Init caps
  // it.
  for (u32 i = 0; i < h->count; i++) {
    const VoskelHistoryEntry &e = h->entries[i];
    // Recorded even if the sprite below fails, so the list loaded at the end has no gaps and entry
    // i stays in step with its tiles.
    g->iconNumbers[i] = VoskIconSpriteIndex(e.species, 0, e.iconForm);
    VosktchAnimatedSprite *s = g->sprites[i] =
        VosktchAnimation_SetupNewAnimatedSprite(g->animationManager, &animData[i], &g->spriteData);
    if (!s) continue;
    // Sixteen tiles per icon: entry 3 starts at 48, and the twelfth ends at 191.
    VosktchAnimation_SetSpriteCharNo(s, ICON_TILES * i);
    VosktchAnimation_SetCParam(s, VoskIconPaletteIndex(e.species, e.iconForm, 0));
  }
  VosktchTask_LoadVoskelIcons(0, g->iconNumbers, h->count, ICON_SIZE_ENTRY);
}

void Task_DrawBackground(SysTask *, void *param) {
  Graphics *g = Owner(param);
  Bg_InitFromTemplate(g->bgConfig, VOSKEL_HISTORY_LAYER, &bgTemplate, BG_KIND_TEXT);
  Bg_FillTilesRange(g->bgConfig, VOSKEL_HISTORY_LAYER, FILL_COLOUR, 1, 0);
  Bg_FillTilemapRect(g->bgConfig, VOSKEL_HISTORY_LAYER, 0, 0, 0, 32, 24, BG_TILEMAP_FILL_VALUE);
  VosktchGraphics_LoadActivePalette(0, 0);
  PrintTitle(g);
  Bg_CopyTilemapBufferToVRAM(g->bgConfig, VOSKEL_HISTORY_LAYER);
  SetupSprites(g);
  // Bit 2 is engine B's third background, which is layer 6 when engine A has 0 to 3. It is
  // switched on last, once the map and icons are set up.
  GXLayers_EngineBToggleLayers(0x04, TRUE);
  EndTask(param);
}

void Task_FreeBackground(SysTask *, void *param) {
  Graphics *g = Owner(param);
  // Clearing each slot keeps VosktchVoskelHistoryGraphics_Free from removing the same sprite
  // again.
  for (auto &s : g->sprites)
    if (s) VosktchAnimation_RemoveAnimatedSprite(g->animationManager, s), s = nullptr;
  Bg_FreeTilemapBuffer(g->bgConfig, VOSKEL_HISTORY_LAYER);
  EndTask(param);
}

}  // namespace

BOOL VosktchVoskelHistoryGraphics_New(Graphics **slot, const VoskelHistoryData *history) {
  auto *g = VosktchAppGraphics_AllocWithSprites<Graphics>(4, &Graphics::spriteData, MEMBER_ICON_CELLS,
                                                          MEMBER_ICON_ANIMS);
  if (!g) return FALSE;
  // The draw task reads through this pointer, so the history has to outlive the graphics.
  g->history = history;
  *slot = g;
  return TRUE;
}

// Sprites a freeing task did not get to go here too.
void VosktchVoskelHistoryGraphics_Free(Graphics *g) {
  if (!g) return;
  for (auto &s : g->sprites)
    if (s) VosktchAnimation_RemoveAnimatedSprite(g->animationManager, s), s = nullptr;
  // Comes after the sprites are removed, while their animation manager is still there.
  VosktchAnimation_FreeSpriteData(&g->spriteData);
  Heap_Free(g);
}

void VosktchVoskelHistoryGraphics_StartTask(Graphics *g, u32 id) {
  VosktchAppGraphics_StartTask(g, sVoskelHistoryTasks, id, g->history);
}
BOOL VosktchVoskelHistoryGraphics_TaskIsNotActive(Graphics *g, u32 id) {
  return VosktchAppGraphics_TaskIsNotActive(g, id);
}
BOOL VosktchVoskelHistoryGraphics_NoActiveTasks(Graphics *g) { return VosktchAppGraphics_NoActiveTasks(g); }

}  // namespace QZ_NS
