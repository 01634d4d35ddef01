// The roulette's screen: the board on layer 6, the drawing in a window on
// layer 7 parked in the resident watch memory when the screen is freed,
// the three buttons and the arrow that speeds up, runs and slows down.
#include "base/machine_mem.h"
#include "gx/gx_load.h"
#include "host/asset.h"

#include "f/graphics.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/math_util.h"
#include "f/resident_memory.h"
#include "f/roulette.h"
#include "f/vosktch_app_frame.h"
#include "f/vosktch_graphics.h"
#include "f/vosktch_system.h"

namespace QZ_NS {

namespace {

void Task_DrawBackground(SysTask *, void *param);
void Task_FreeBackground(SysTask *, void *param);
void Task_Unused(SysTask *, void *param);
void Task_UpdateDrawing(SysTask *, void *param);
void Task_UpdateButtonStates(SysTask *, void *param);
void Task_ClearDrawing(SysTask *, void *param);
void Task_RunSpinner(SysTask *, void *param);
void Task_StopSpinner(SysTask *, void *param);

}  // namespace

// Ids, both layers, the window and the four sprite records come from the ROM.
QZ_MACHDATA static VosktchTaskTemplate sRouletteTasks[10] = {
    {VOSKTCH_TASK_END, Task_DrawBackground, 0},     {VOSKTCH_TASK_END, Task_FreeBackground, 0},
    {VOSKTCH_TASK_END, Task_Unused, 0},             {VOSKTCH_TASK_END, Task_UpdateDrawing, 0},
    {VOSKTCH_TASK_END, Task_Unused, 0},             {VOSKTCH_TASK_END, Task_UpdateButtonStates, 0},
    {VOSKTCH_TASK_END, Task_ClearDrawing, 0},       {VOSKTCH_TASK_END, Task_RunSpinner, 0},
    {VOSKTCH_TASK_END, Task_StopSpinner, 0},        {VOSKTCH_TASK_END, nullptr, 0}};
QZ_ASSET(QZ_GAME_CODE, "roulette_graphics_sRouletteTasks", sRouletteTasks, "u32,ptr,u32")
QZ_MACHDATA static BgTemplate mainBgTemplate;
QZ_ASSET(QZ_GAME_CODE, "roulette_graphics_Task_DrawBackground.mainBgTemplate", mainBgTemplate, "s32*2,u32*2,u8*8,u32")
QZ_MACHDATA static BgTemplate windowBgTemplate;
QZ_ASSET(QZ_GAME_CODE, "roulette_graphics_Task_DrawBackground.windowBgTemplate", windowBgTemplate,
         "s32*2,u32*2,u8*8,u32")
QZ_MACHDATA static WindowTemplate windowTemplate;
QZ_ASSET(QZ_GAME_CODE, "roulette_graphics_SetupWindow.windowTemplate", windowTemplate, "u8*6,u16")
QZ_MACHDATA static VosktchAnimationAnimData animationData[ROULETTE_SPRITES];
QZ_ASSET(QZ_GAME_CODE, "roulette_graphics_SetupSprites.animationData", animationData, "s32*2,u16,u8*6")

namespace {

using Graphics = VosktchRouletteGraphics;

// The speeds are added to a 16-bit angle once per run of the spin task. SPEED_STEP is the gain per
// run while speeding up, SLOW_DOWN the loss per run while running out.
enum : u32 {
  MEMBER_TILEMAP = 85,
  MEMBER_TILES = 86,
  MEMBER_CELLS = 87,
  MEMBER_ANIMS = 88,
  MEMBER_SPRITE_TILES = 89,
  LAYERS_SHOWN = 0x04 | 0x10,  // background 2 and sprites
  TILE_BYTES = 32,
  PAPER = 4,
  INK = 1,
  SPEED_STEP = 336,
  FULL_SPEED = 0x3000,
  RUN_OUT_SPEED = 0x1A00,
  SLOW_DOWN = 80,
  SE_STOPPED = 1642,
};

Graphics *Owner(void *param) { return VosktchAppGraphics_Owner<Graphics>(param); }
void EndTask(void *param) { VosktchAppGraphics_EndTask<Graphics>(param); }

// The window's pixels as the layer gave them, whatever the ROM's template
// asked for; none when it could not be added.
u32 PixelBytes(const Window *w) {
  // Width and height count tiles, not pixels. Callers read a result of zero as no window and leave
  // the pixels alone.
  return Window_IsInUse(w) && w->pixels ? (u32)w->width * w->height * TILE_BYTES : 0;
}

void LoadWindowTiles(Graphics *g) {
  if (PixelBytes(&g->window)) Window_LoadTiles(&g->window);
}

void SetupWindow(Graphics *g, u32 firstTile) {
  // The template is copied because its base tile depends on how many tiles the main layer has
  // loaded; the ROM's record stays as it was.
  WindowTemplate t = windowTemplate;
  t.baseTile = (u16)firstTile;
  g->firstTile = firstTile;
  Window_AddFromTemplate(g->bgConfig, &g->window, &t);
  // Without pixels the app goes on and just has no drawing. With them, the parked picture is read
  // only if the window can hold all ROULETTE_PIXEL_BYTES, so the read can't run past its end; a
  // smaller window or a failed read starts out filled with PAPER.
  const u32 size = PixelBytes(&g->window);
  if (!size) return;
  // A picture another app's data replaced starts blank.
  if (size < ROULETTE_PIXEL_BYTES || !VosktchMemory_ReadFast(g->canvas->appID, g->window.pixels, ROULETTE_PIXEL_BYTES))
    Window_FillTilemap(&g->window, PAPER);
  Window_PutToTilemap(&g->window);
  Window_LoadTiles(&g->window);
}

void SetupSprites(Graphics *g) {
  Graphics_LoadObjectTiles(VOSKTCH_ARCHIVE, MEMBER_SPRITE_TILES, DS_SCREEN_SUB, 0, 0, TRUE, VOSKTCH_APP_HEAP);
  for (u32 i = 0; i < ROULETTE_SPRITES; i++)
    g->sprites[i] = VosktchAnimation_SetupNewAnimatedSprite(g->animationManager, &animationData[i], &g->spriteData);
}

// The sprites go before the sprite data they were set up from, and each pointer is cleared once
// its sprite is removed.
void UnloadSprites(Graphics *g) {
  for (auto &s : g->sprites)
    if (s) VosktchAnimation_RemoveAnimatedSprite(g->animationManager, s), s = nullptr;
  VosktchAnimation_FreeSpriteData(&g->spriteData);
}

void Task_DrawBackground(SysTask *, void *param) {
  Graphics *g = Owner(param);
  // The main layer is loaded first, since its size tells where the window's tiles may begin: 3200
  // bytes of tiles would put the window's first tile at 100.
  const u32 tileBytes =
      VosktchAppGraphics_LoadLayer(g->bgConfig, ROULETTE_LAYER, &mainBgTemplate, MEMBER_TILES, MEMBER_TILEMAP);
  Bg_InitFromTemplate(g->bgConfig, ROULETTE_WINDOW_LAYER, &windowBgTemplate, BG_KIND_TEXT);
  SetupWindow(g, tileBytes / TILE_BYTES);
  Bg_CopyTilemapBufferToVRAM(g->bgConfig, ROULETTE_WINDOW_LAYER);
  GXLayers_EngineBToggleLayers(LAYERS_SHOWN, TRUE);
  EndTask(param);
}

// First the spinner is stopped, then the picture parked and all given back.
void Task_FreeBackground(SysTask *, void *param) {
  Graphics *g = Owner(param);
  auto *task = (VosktchTask *)param;
  if (VosktchTask_GetState(task) == 0) {
    // Task_RunSpinner reads this flag at the top of its run, so the freeing waits for this task's
    // next run.
    g->abort = 1;
    VosktchTask_IncrementState(task);
    return;
  }
  // The picture is parked before the window is removed, as its pixels belong to the window. The
  // size test matches the one in SetupWindow, so a block of one fixed size is written and read.
  if (PixelBytes(&g->window) >= ROULETTE_PIXEL_BYTES)
    VosktchMemory_WriteFast(g->canvas->appID, g->window.pixels, ROULETTE_PIXEL_BYTES);
  if (Window_IsInUse(&g->window)) Window_Remove(&g->window);
  Bg_FreeTilemapBuffer(g->bgConfig, ROULETTE_LAYER);
  Bg_FreeTilemapBuffer(g->bgConfig, ROULETTE_WINDOW_LAYER);
  EndTask(param);
}

void Task_Unused(SysTask *, void *param) {
  LoadWindowTiles(Owner(param));
  EndTask(param);
}

// The cursor's 2 x 2 pixels in ink, and only the tile holding them sent.
void Task_UpdateDrawing(SysTask *, void *param) {
  Graphics *g = Owner(param);
  // A dot covers two pixels each way, so both coordinates are even and the 2 x 2 square never
  // crosses a tile border; sending one tile is enough. Dot (30,20) is pixel (60,40), in tile
  // column 7 of tile row 5.
  const u32 x = 2 * g->canvas->cursorX, y = 2 * g->canvas->cursorY;
  const u32 tile = (y >> 3) * ROULETTE_WINDOW_TILES_WIDE + (x >> 3);
  // The whole tile must lie inside the window's pixels, or nothing is drawn or sent.
  if ((tile + 1) * TILE_BYTES <= PixelBytes(&g->window)) {
    Window_FillRectWithColor(&g->window, INK, (u16)x, (u16)y, 2, 2);
    // The source offset counts from the window's first tile, while the target adds firstTile, the
    // base tile SetupWindow gave the window.
    GXS_LoadBG3Char((const u8 *)g->window.pixels + tile * TILE_BYTES, (tile + g->firstTile) * TILE_BYTES, TILE_BYTES);
  }
  EndTask(param);
}

void Show(Graphics *g, u32 sprite, u32 sequence) {
  if (g->sprites[sprite]) VosktchAnimation_UpdateAnimationIdx(g->sprites[sprite], sequence);
}

void Task_UpdateButtonStates(SysTask *, void *param) {
  Graphics *g = Owner(param);
  const RouletteCanvas *c = g->canvas;
  // Sprite 0 is the arrow, so the buttons are sprites 1 to 3. Each has two sequences, the odd one
  // for up and the even one for down.
  Show(g, 1, c->startPressed ? 2 : 1);
  Show(g, 2, c->stopPressed ? 4 : 3);
  Show(g, 3, c->clearPressed ? 6 : 5);
  EndTask(param);
}

// Clears the pixels only; the app empties its dot marks itself before it starts this task.
void Task_ClearDrawing(SysTask *, void *param) {
  Graphics *g = Owner(param);
  if (PixelBytes(&g->window)) Window_FillTilemap(&g->window, PAPER);
  LoadWindowTiles(g);
  EndTask(param);
}

void Turn(Graphics *g, u16 by) {
  // The sum is cut to 16 bits, so the arrow turns on without end: 60000 plus 12288 becomes 6752.
  g->angle = (u16)(g->angle + by);
  if (g->sprites[0]) VosktchAnimation_SetSpriteRotation(g->sprites[0], g->angle);
}

// The task's state is the phase of the spin: set off, speed up, full speed, a few frames at
// run-out speed, then slowing down to a stop.
void Task_RunSpinner(SysTask *, void *param) {
  Graphics *g = Owner(param);
  auto *task = (VosktchTask *)param;
  const u32 state = VosktchTask_GetState(task);
  // State 0 is left out of this test because it is the one that resets the flag for a new spin.
  if (state != 0 && g->abort) {
    EndTask(param);
    return;
  }
  switch (state) {
    case 0:
      g->speed = SPEED_STEP;
      Turn(g, SPEED_STEP);
      // A stop request left from the last spin would otherwise end this one as soon as it reached
      // full speed.
      g->stopRequest = g->abort = 0;
      VosktchTask_IncrementState(task);
      break;
    case 1:
      Turn(g, g->speed);
      g->speed = (u16)(g->speed + SPEED_STEP);
      // 36 steps make 12096 and the 37th would make 12432, so the speed is held at 0x3000, which
      // is 12288.
      if (g->speed >= FULL_SPEED) g->speed = FULL_SPEED, VosktchTask_IncrementState(task);
      break;
    case 2:
      Turn(g, g->speed);
      // The request is looked at only in this phase, so a stop asked for while speeding up takes
      // effect once full speed is reached.
      if (!g->stopRequest) break;
      // A random 0 to 7 extra frames makes the place where the arrow stops hard to foresee.
      g->extraFrames = (s32)(MTRNG_Next() & 7);
      if (g->speed > RUN_OUT_SPEED) g->speed = RUN_OUT_SPEED;
      VosktchTask_IncrementState(task);
      break;
    case 3:
      Turn(g, g->speed);
      // The phase takes at least one run: 0 and 1 extra frames both give one turn, 7 give seven.
      if (g->extraFrames > 0) g->extraFrames--;
      if (g->extraFrames == 0) VosktchTask_IncrementState(task);
      break;
    default:
      // Tested before the subtraction, which would wrap the 16-bit speed. From 6656 the arrow
      // makes 83 more turns, down to a speed of 16, and the next run ends the task.
      if (g->speed <= SLOW_DOWN) {
        g->speed = 0;
        EndTask(param);
        break;
      }
      g->speed = (u16)(g->speed - SLOW_DOWN);
      Turn(g, g->speed);
      break;
  }
}

void Task_StopSpinner(SysTask *, void *param) {
  Graphics *g = Owner(param);
  auto *task = (VosktchTask *)param;
  if (VosktchTask_GetState(task) == 0) {
    g->stopRequest = 1;
    VosktchTask_IncrementState(task);
    return;
  }
  // Waits for the spin task to run out, so the sound comes with the standstill; the app in turn
  // waits for this task before it frees the buttons.
  if (!VosktchRouletteGraphics_TaskIsNotActive(g, ROULETTE_GFX_SPIN)) return;
  VosktchSystem_PlaySoundEffect(SE_STOPPED);
  EndTask(param);
}

}  // namespace

BOOL VosktchRouletteGraphics_New(Graphics **slot, const RouletteCanvas *canvas) {
  auto *g = VosktchAppGraphics_AllocWithSprites<Graphics>(4, &Graphics::spriteData, MEMBER_CELLS, MEMBER_ANIMS);
  if (!g) return FALSE;
  g->canvas = canvas;
  // Puts the window into a known unused state, so that VosktchRouletteGraphics_Free can test it
  // even if the background task never ran.
  Window_Init(&g->window);
  SetupSprites(g);
  *slot = g;
  return TRUE;
}

void VosktchRouletteGraphics_Free(Graphics *g) {
  if (!g) return;
  // Task_FreeBackground normally has removed the window already; this covers a screen freed
  // without that task, and the test prevents a second removal.
  if (Window_IsInUse(&g->window)) Window_Remove(&g->window);
  UnloadSprites(g);
  Heap_Free(g);
}

void VosktchRouletteGraphics_StartTask(Graphics *g, u32 id) {
  VosktchAppGraphics_StartTask(g, sRouletteTasks, id, g->canvas);
}
BOOL VosktchRouletteGraphics_TaskIsNotActive(Graphics *g, u32 id) { return VosktchAppGraphics_TaskIsNotActive(g, id); }
BOOL VosktchRouletteGraphics_NoActiveTasks(Graphics *g) { return VosktchAppGraphics_NoActiveTasks(g); }

}  // namespace QZ_NS
