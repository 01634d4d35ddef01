// The memo pad's screen: the paper on layer 6, the drawing in a window on
// layer 7 whose pixels are parked in the resident watch memory when the
// screen is freed, and the pen and eraser indicators.
#include "f/memo_pad.h"

#include <algorithm>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/graphics.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/resident_memory.h"
#include "f/vosktch_graphics.h"
#include "f/vosktch_system.h"

namespace QZ_NS {

namespace {

// These tasks are started by id through MemoPadGraphics_StartTask, and each does its work in one
// call and then ends itself. The draw task builds the layers, the window and the indicators; the
// tool and content tasks then read the tool and the last cell from the shared constData when they
// run, not when they are started. The free task takes down the sprites and tilemap buffers but
// leaves the window, because MemoPadGraphics_Free still has to park its pixels. The screen's life
// is therefore New, draw, updates, free task, Free.
void Task_DrawAppBackground(SysTask *, void *param);
void Task_ChangeActiveDrawingTool(SysTask *, void *param);
void Task_UpdateMemoContent(SysTask *, void *param);
void Task_FreeBackground(SysTask *, void *param);

} // namespace

// Ids, the two layers, the window and the indicators' places come from the ROM.
QZ_MACHDATA static VosktchTaskTemplate memoPadTasks[5] = {{VOSKTCH_TASK_END, Task_DrawAppBackground, 0},
                                                          {VOSKTCH_TASK_END, Task_ChangeActiveDrawingTool, 0},
                                                          {VOSKTCH_TASK_END, Task_UpdateMemoContent, 0},
                                                          {VOSKTCH_TASK_END, Task_FreeBackground, 0},
                                                          {VOSKTCH_TASK_END, nullptr, 0}};
QZ_ASSET(QZ_GAME_CODE, "memo_pad_graphics_memoPadTasks", memoPadTasks, "u32,ptr,u32")
QZ_MACHDATA static BgTemplate mainBgTemplate;
QZ_ASSET(QZ_GAME_CODE, "memo_pad_graphics_Task_DrawAppBackground.mainBgTemplate", mainBgTemplate,
         "s32*2,u32*2,u8*8,u32")
QZ_MACHDATA static BgTemplate windowBgTemplate;
QZ_ASSET(QZ_GAME_CODE, "memo_pad_graphics_Task_DrawAppBackground.windowBgTemplate", windowBgTemplate,
         "s32*2,u32*2,u8*8,u32")
QZ_MACHDATA static WindowTemplate windowTemplate;
QZ_ASSET(QZ_GAME_CODE, "memo_pad_graphics_SetupWindow.windowTemplate", windowTemplate, "u8*6,u16")
QZ_MACHDATA static VosktchAnimationAnimData animationData[2];
QZ_ASSET(QZ_GAME_CODE, "memo_pad_graphics_SetupSprites.animationData", animationData, "s32*2,u16,u8*6")

namespace {

enum : u32 {
  MEMBER_TILES = 30,
  MEMBER_TILEMAP = 31,
  MEMBER_SPRITE_TILES = 32,
  MEMBER_SPRITE_CELLS = 33,
  MEMBER_SPRITE_ANIMS = 34,
  GRAPHICS_TASK_PRIORITY = 2,
  LAYERS_SHOWN = 0x04 | 0x10,  // background 2 and sprites
  // An 8 x 8 tile holds two pixels in a byte, so it takes 64 / 2 = 32 bytes.
  TILE_BYTES = 32,
  // A cell of the drawing is 2 x 2 window pixels: cell 5 starts at pixel 10.
  CELL_PIXELS = 2,
  ERASER_PIXELS = 8,
  SE_TOOL = 1635,
  // indicator sequences
  PEN_ACTIVE = 0,
  PEN_IDLE = 1,
  ERASER_ACTIVE = 2,
  ERASER_IDLE = 3,
};

VosktchActiveTaskList *ActiveTasks(MemoPadGraphics *g) { return (VosktchActiveTaskList *)g->activeTasks; }
MemoPadGraphics *Owner(void *param) { return (MemoPadGraphics *)VosktchTask_GetTaskData((VosktchTask *)param); }
// Ends the task on the same list StartTask put it on. The two queries at the end ask that list, so
// a task that returned without this would go on counting as active.
void EndTask(void *param) { VosktchTask_EndTask(ActiveTasks(Owner(param)), (VosktchTask *)param); }

// The window's pixels as the layer gave them, whatever size the ROM's
// template asked for; none when the window could not be added.
u32 PixelBytes(const Window *w) { return w->pixels ? (u32)w->width * w->height * TILE_BYTES : 0; }

// May leave g->window null, or present but without pixels, when memory runs short. The content
// task, RedrawWindowRegion and MemoPadGraphics_Free test for both cases, so the rest of the screen
// still works.
void SetupWindow(MemoPadGraphics *g) {
  g->window = Window_New(VOSKTCH_APP_HEAP, 1);
  if (!g->window) return;
  Window_AddFromTemplate(g->bgConfig, g->window, &windowTemplate);
  const u32 size = PixelBytes(g->window);
  if (!size) return;
  // The window and the parked drawing can differ in size, so only the bytes both have are read; a
  // larger window gets paper below them. The paper colour times 0x11 puts the same 4-bit colour in
  // both halves of a byte, as colour 4 would give 0x44.
  const u32 kept = std::min(size, (u32)MEMO_PAD_PIXEL_BYTES);
  // A drawing another app's data replaced starts as blank paper.
  if (!VosktchMemory_ReadFast(g->constData->appID, g->window->pixels, kept))
    std::memset(g->window->pixels, MEMO_PAD_PAPER * 0x11, size);
  else if (size > kept)
    std::memset((u8 *)g->window->pixels + kept, MEMO_PAD_PAPER * 0x11, size - kept);
  Window_CopyToVRAM(g->window);
}

// One test of the tool sets both indicators, so they can't both look active. A tool other than the
// pen shows as the eraser, and an indicator that was not created is skipped.
void ShowTool(MemoPadGraphics *g) {
  const bool pen = g->constData->tool == MEMO_PAD_TOOL_PEN;
  if (g->penSprite) VosktchAnimation_UpdateAnimationIdx(g->penSprite, pen ? PEN_ACTIVE : PEN_IDLE);
  if (g->eraserSprite) VosktchAnimation_UpdateAnimationIdx(g->eraserSprite, pen ? ERASER_IDLE : ERASER_ACTIVE);
}

void SetupSprites(MemoPadGraphics *g) {
  Graphics_LoadObjectTiles(VOSKTCH_ARCHIVE, MEMBER_SPRITE_TILES, DS_SCREEN_SUB, 0, 0, TRUE, VOSKTCH_APP_HEAP);
  // When the cells or animations don't load, both sprite pointers stay null from the memset in
  // MemoPadGraphics_New and the pad runs without indicators.
  if (!VosktchAnimation_LoadSpriteFromVARC(&g->spriteData, VOSKTCH_ARCHIVE, MEMBER_SPRITE_CELLS, MEMBER_SPRITE_ANIMS,
                                           VOSKTCH_APP_HEAP))
    return;
  g->penSprite = VosktchAnimation_SetupNewAnimatedSprite(g->animationManager, &animationData[0], &g->spriteData);
  g->eraserSprite = VosktchAnimation_SetupNewAnimatedSprite(g->animationManager, &animationData[1], &g->spriteData);
}

// Sends only the window's tiles that the rectangle touched.
void RedrawWindowRegion(MemoPadGraphics *g, u32 x, u32 y, u32 width, u32 height) {
  Window *w = g->window;
  // The zero test has to come before the subtraction below: at x 0 and width 0, x + width - 1
  // would wrap to a huge unsigned value.
  if (!w || !w->pixels || !width || !height) return;
  // The last pixel, not the one after it, decides the last tile. With x 12 and width 8 the last
  // pixel is 19, so columns 12 / 8 = 1 to 19 / 8 = 2 are sent. The min keeps a rectangle that
  // hangs over the right or bottom edge from reading past the window's pixels.
  const u32 lastColumn = std::min((x + width - 1) / 8, (u32)w->width - 1);
  const u32 lastRow = std::min((y + height - 1) / 8, (u32)w->height - 1);
  for (u32 row = y / 8; row <= lastRow; row++)
    for (u32 column = x / 8; column <= lastColumn; column++) {
      // The window's tiles lie row after row, so one number finds the tile both in the pixel
      // buffer and, counted from baseTile, in the layer's tiles.
      const u32 tile = row * w->width + column;
      Bg_LoadTiles(g->bgConfig, MEMO_PAD_WINDOW_LAYER, (const u8 *)w->pixels + tile * TILE_BYTES, TILE_BYTES,
                   w->baseTile + tile);
    }
}

void Task_DrawAppBackground(SysTask *, void *param) {
  MemoPadGraphics *g = Owner(param);
  Bg_InitFromTemplate(g->bgConfig, MEMO_PAD_LAYER, &mainBgTemplate, BG_KIND_TEXT);
  Bg_InitFromTemplate(g->bgConfig, MEMO_PAD_WINDOW_LAYER, &windowBgTemplate, BG_KIND_TEXT);
  Graphics_LoadTilesToBgLayer(VOSKTCH_ARCHIVE, MEMBER_TILES, g->bgConfig, MEMO_PAD_LAYER, 0, 0, TRUE,
                              VOSKTCH_APP_HEAP);
  Graphics_LoadTilemapToBgLayer(VOSKTCH_ARCHIVE, MEMBER_TILEMAP, g->bgConfig, MEMO_PAD_LAYER, 0, 0, TRUE,
                                VOSKTCH_APP_HEAP);
  VosktchGraphics_LoadActivePalette(0, 0);
  // The layers must be set up before the window is added to one of them, and the sprites must
  // exist before ShowTool can pick their sequences.
  SetupWindow(g);
  SetupSprites(g);
  ShowTool(g);
  Bg_CopyTilemapBufferToVRAM(g->bgConfig, MEMO_PAD_WINDOW_LAYER);
  // Shown last, once the tiles, tilemap and palette are loaded, so that a half-built screen isn't
  // seen.
  GXLayers_EngineBToggleLayers(LAYERS_SHOWN, TRUE);
  EndTask(param);
}

void Task_ChangeActiveDrawingTool(SysTask *, void *param) {
  ShowTool(Owner(param));
  VosktchSystem_PlaySoundEffect(SE_TOOL);
  EndTask(param);
}

// Paints one cell with the pen, or an 8 x 8 square of paper with the eraser, into the window's
// pixels and then sends the touched tiles. It works from lastX and lastY as they are now, so two
// of these tasks run after the same change paint the same place twice.
void Task_UpdateMemoContent(SysTask *, void *param) {
  MemoPadGraphics *g = Owner(param);
  const MemoPadShown *s = g->constData;
  if (g->window && g->window->pixels) {
    u32 x = CELL_PIXELS * s->lastX, y = CELL_PIXELS * s->lastY, width = CELL_PIXELS, height = CELL_PIXELS;
    u8 colour = MEMO_PAD_INK;
    if (s->tool == MEMO_PAD_TOOL_ERASER) {
      // 8 x 8 around the cell, cut at the window's left and top edges.
      const s32 left = (s32)x - 4, top = (s32)y - 4;
      // The edges are signed because they can fall below zero. For lastX 1, x is 2 and left is -2,
      // so x becomes 0 and the width 8 - 2 = 6, which covers pixels 0 to 5. Without the shorter
      // width the eraser would reach two pixels too far right.
      width = height = ERASER_PIXELS;
      x = left < 0 ? 0 : (u32)left;
      y = top < 0 ? 0 : (u32)top;
      if (left < 0) width -= (u32)-left;
      if (top < 0) height -= (u32)-top;
      colour = MEMO_PAD_PAPER;
    }
    Window_FillRectWithColor(g->window, colour, (u16)x, (u16)y, (u16)width, (u16)height);
    RedrawWindowRegion(g, x, y, width, height);
  }
  EndTask(param);
}

void Task_FreeBackground(SysTask *, void *param) {
  MemoPadGraphics *g = Owner(param);
  // The sprites go before the sprite data they were made from, and their pointers are cleared.
  for (VosktchAnimatedSprite **sprite : {&g->penSprite, &g->eraserSprite})
    if (*sprite) VosktchAnimation_RemoveAnimatedSprite(g->animationManager, *sprite), *sprite = nullptr;
  VosktchAnimation_FreeSpriteData(&g->spriteData);
  Bg_FreeTilemapBuffer(g->bgConfig, MEMO_PAD_LAYER);
  Bg_FreeTilemapBuffer(g->bgConfig, MEMO_PAD_WINDOW_LAYER);
  EndTask(param);
}

} // namespace

BOOL MemoPadGraphics_New(MemoPadGraphics **slot, const MemoPadShown *constData, BgConfig *) {
  auto *g = (MemoPadGraphics *)Heap_Alloc(VOSKTCH_APP_HEAP, sizeof(MemoPadGraphics));
  if (!g) return FALSE;
  std::memset(g, 0, sizeof *g);
  VosktchTask_InitActiveTaskList(ActiveTasks(g), 16);
  g->constData = constData;
  g->bgConfig = VosktchGraphics_GetBgConfig();
  g->animationManager = VosktchGraphics_GetAnimationManager();
  *slot = g;
  return TRUE;
}

// Call this after the tasks have ended, since they hold g as their data. constData must still be
// valid here, because the app's id is read from it.
void MemoPadGraphics_Free(MemoPadGraphics *g) {
  if (!g) return;
  if (g->window) {
    // The pixels are parked before Window_Remove, while the window still has them. A window that
    // never got pixels has size 0 and writes nothing.
    if (const u32 size = PixelBytes(g->window))
      VosktchMemory_WriteFast(g->constData->appID, g->window->pixels, std::min(size, (u32)MEMO_PAD_PIXEL_BYTES));
    Window_Remove(g->window);
    Heap_Free(g->window);
  }
  Heap_Free(g);
}

void MemoPadGraphics_StartTask(MemoPadGraphics *g, u32 id) {
  VosktchTask_Start(memoPadTasks, id, g, g->constData, ActiveTasks(g), GRAPHICS_TASK_PRIORITY, VOSKTCH_APP_HEAP);
}
BOOL MemoPadGraphics_TaskIsNotActive(MemoPadGraphics *g, u32 id) {
  return VosktchTask_TaskIsNotActive(ActiveTasks(g), id);
}
BOOL MemoPadGraphics_NoActiveTasks(MemoPadGraphics *g) { return VosktchTask_NoActiveTasks(ActiveTasks(g)); }

} // namespace QZ_NS
