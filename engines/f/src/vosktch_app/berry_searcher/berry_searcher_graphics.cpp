// The berry searcher's screen: the region map with its legend on layer 6,
// a mark on every ripe place, the unlocked hidden locations and the
// player's icon; a refresh turns the picture coarse and sharpens it again.
#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "f/font.h"
#include "f/graphics.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/marking_map.h"
#include "f/message_bank.h"
#include "f/string.h"
#include "f/text_printer.h"
#include "f/vosktch_app_frame.h"
#include "f/vosktch_graphics.h"
#include "f/vosktch_system.h"
#include "f/window.h"

namespace QZ_NS {

namespace {

// Declared ahead because the task table below needs their addresses.
void Task_DrawBackground(SysTask *, void *param);
void Task_FreeBackground(SysTask *, void *param);
void Task_RefreshMap(SysTask *, void *param);

}  // namespace

// Ids and the layer come from the ROM.
QZ_MACHDATA static VosktchTaskTemplate sBerrySearcherTasks[4] = {{VOSKTCH_TASK_END, Task_DrawBackground, 0},
                                                                 {VOSKTCH_TASK_END, Task_FreeBackground, 0},
                                                                 {VOSKTCH_TASK_END, Task_RefreshMap, 0},
                                                                 {VOSKTCH_TASK_END, nullptr, 0}};
// The ids are filled in beside handlers fixed in the source, so the order of the rows must not
// change.
QZ_ASSET(QZ_GAME_CODE, "berry_searcher_graphics_sBerrySearcherTasks", sBerrySearcherTasks, "u32,ptr,u32")
QZ_MACHDATA static BgTemplate bgTemplate;
QZ_ASSET(QZ_GAME_CODE, "berry_searcher_graphics_Task_DrawBackground.bgTemplate", bgTemplate, "s32*2,u32*2,u8*8,u32")

namespace {

using Graphics = VosktchBerrySearcherGraphics;

enum : u32 {
  MEMBER_TILEMAP = 116,
  GRAPHICS_TASK_PRIORITY = 2,
  LAYER_2_VISIBLE = 0x04,
  TILE_BYTES = 32,
  SEQUENCE_BERRY = 7,
  MESSAGE_ARCHIVE = 26,
  LEGEND_BANK = 459,
  LEGEND_X = 18,
  LEGEND_Y = 20,
  LEGEND_WIDTH = 8,
  LEGEND_HEIGHT = 2,
  LEGEND_FILL = 4,
  LEGEND_COLOUR = 0x010804,
  REFRESH_MOSAIC = 6,
  REFRESH_STEP_FRAMES = 3,
  SE_REFRESH = 1656,
};

VosktchActiveTaskList *ActiveTasks(Graphics *g) { return (VosktchActiveTaskList *)g->activeTasks; }
Graphics *Owner(void *param) { return (Graphics *)VosktchTask_GetTaskData((VosktchTask *)param); }
void EndTask(void *param) { VosktchAppGraphics_EndTask<Graphics>(param); }

// Background and sprites get the same size, so the map and its marks turn coarse together. The
// hardware counts from 0: size 0 is the normal sharp picture, size 6 draws blocks of 7 by 7
// pixels.
void SetMosaic(u32 size) {
  G2S_SetBGMosaicSize(size, size);
  G2S_SetOBJMosaicSize(size, size);
}

// Turns a map block into a screen position and moves the sprite there. A null sprite is accepted,
// since the callers pass on sprites that may not have been made.
void PlaceAtBlock(VosktchAnimatedSprite *s, u32 column, u32 row) {
  if (!s) return;
  u32 x, y;
  VosktchMap_GetPositionOnMap(column, row, &x, &y);
  // Positions are fixed-point numbers with 12 fraction bits, so pixel 20 becomes 20 * 4096 =
  // 81920.
  VosktchAnimation_SetSpritePosition(s, (FX_fx32)(x << 12), (FX_fx32)(y << 12));
}

// Fits the fixed set of sprites to the current list. With a count of 3, sprites 0 to 2 are placed
// and shown, and the rest are hidden where they last stood.
void SetBerryPositions(Graphics *g) {
  const BerrySearcherRecord *r = g->berries;
  for (u32 i = 0; i < BERRY_SEARCHER_PLACES; i++) {
    VosktchAnimatedSprite *s = g->berrySprites[i];
    if (!s) continue;
    if (i < r->count) PlaceAtBlock(s, r->places[i][0], r->places[i][1]);
    // Called for shown sprites too, because one hidden by a shorter list earlier may be needed
    // again now.
    VosktchAnimation_HideSprite(s, i >= r->count);
  }
}

// Runs as a plain system task beside the VosktchTasks, so its parameter is the graphics record
// itself and Owner must not be used on it. It acts on the playerMoved flag that State_UpdateApp
// sets.
void Task_UpdatePlayerPosition(SysTask *, void *param) {
  auto *g = (Graphics *)param;
  if (g->berries->playerMoved) PlaceAtBlock(g->player, g->berries->playerColumn, g->berries->playerRow);
}

// The legend stays drawn on the layer after its window is gone; with no
// text to be had there is none.
void AddMapLegend(Graphics *g, u32 firstTile) {
  String *text = MessageBank_GetNewStringFromVARC(MESSAGE_ARCHIVE, LEGEND_BANK, 0, VOSKTCH_APP_HEAP);
  if (!text) return;
  Window window;
  Window_Init(&window);
  // The window's tiles start at firstTile, directly behind the map's own, so the legend does not
  // overwrite map tiles.
  Window_Add(g->bgConfig, &window, VOSKTCH_MAP_LAYER, LEGEND_X, LEGEND_Y, LEGEND_WIDTH, LEGEND_HEIGHT, 0,
             (u16)firstTile);
  Window_FillTilemap(&window, LEGEND_FILL);
  Text_AddPrinterWithParamsAndColor(&window, FONT_SYSTEM, text, 0, 0, TEXT_SPEED_NO_TRANSFER, LEGEND_COLOUR, nullptr);
  Window_PutToTilemap(&window);
  // Loaded after both the fill and the text are in the window, so the tiles carry the finished
  // legend.
  Window_LoadTiles(&window);
  Window_Remove(&window);
  String_Free(text);
}

// Makes the full set of sprites once. Later changes just move, show or hide them, so a refresh
// allocates no sprites.
void SetupSprites(Graphics *g) {
  Graphics_LoadObjectTiles(VOSKTCH_ARCHIVE, VOSKTCH_MAP_MEMBER_SPRITE_TILES, DS_SCREEN_SUB, 0, 0, TRUE, VOSKTCH_APP_HEAP);
  // Made at 0, 0 and moved to the player's block on the next line.
  g->player = VosktchMap_AddSprite(g->animationManager, &g->spriteData, 0, 0, 0, 0, 0);
  PlaceAtBlock(g->player, g->berries->playerColumn, g->berries->playerRow);
  for (auto &s : g->berrySprites) s = VosktchMap_AddSprite(g->animationManager, &g->spriteData, 0, 0, SEQUENCE_BERRY, 1, 0);
  SetBerryPositions(g);
  for (u32 k = 0; k < VOSKTCH_MAP_HIDDEN; k++) {
    u32 x, y;
    VosktchMap_GetHiddenLocationPosition(k, &x, &y);
    VosktchAnimatedSprite *s = g->hiddenSprites[k] =
        VosktchMap_AddSprite(g->animationManager, &g->spriteData, x, y, (u16)(VOSKTCH_MAP_SEQUENCE_HIDDEN + k), 2, 0);
    // A hidden location that is not unlocked still gets its sprite, but that sprite is kept
    // hidden.
    if (s) VosktchAnimation_HideSprite(s, !g->berries->hiddenLocations[k]);
  }
  // The mosaic size acts just on sprites that have mosaic enabled; a sprite left out here would
  // stay sharp while the map around it turns coarse.
  if (g->player) VosktchAnimation_SetMosaic(g->player, TRUE);
  for (auto *s : g->berrySprites)
    if (s) VosktchAnimation_SetMosaic(s, TRUE);
  for (auto *s : g->hiddenSprites)
    if (s) VosktchAnimation_SetMosaic(s, TRUE);
  // Started last, once the player sprite it moves is in place. The handle is kept so that
  // UnloadSprites can stop it.
  g->updateTask = SysTask_Start(Task_UpdatePlayerPosition, g, VOSKTCH_MAP_UPDATE_TASK_PRIORITY);
}

// Called by the freeing task and again by VosktchBerrySearcherGraphics_Free. The task handle and
// the sprite pointers are cleared as they are given back, so the second call passes over them.
void UnloadSprites(Graphics *g) {
  // The task goes first because it moves the player sprite removed on the next line.
  if (g->updateTask) SysTask_Done(g->updateTask), g->updateTask = nullptr;
  if (g->player) VosktchAnimation_RemoveAnimatedSprite(g->animationManager, g->player), g->player = nullptr;
  for (auto &s : g->berrySprites)
    if (s) VosktchAnimation_RemoveAnimatedSprite(g->animationManager, s), s = nullptr;
  for (auto &s : g->hiddenSprites)
    if (s) VosktchAnimation_RemoveAnimatedSprite(g->animationManager, s), s = nullptr;
  VosktchAnimation_FreeSpriteData(&g->spriteData);
}

void Task_DrawBackground(SysTask *, void *param) {
  Graphics *g = Owner(param);
  SetMosaic(0);
  Bg_InitFromTemplate(g->bgConfig, VOSKTCH_MAP_LAYER, &bgTemplate, BG_KIND_TEXT);
  // The loader's result is a size in bytes; divided by 32 bytes a tile it gives the first free
  // tile number. 3200 bytes, for example, give tile 100.
  const u32 firstTile = Graphics_LoadTilesToBgLayer(VOSKTCH_ARCHIVE, VOSKTCH_MAP_MEMBER_TILES, g->bgConfig, VOSKTCH_MAP_LAYER, 0,
                                                    0, TRUE, VOSKTCH_APP_HEAP) /
                        TILE_BYTES;
  Graphics_LoadTilemapToBgLayer(VOSKTCH_ARCHIVE, MEMBER_TILEMAP, g->bgConfig, VOSKTCH_MAP_LAYER, 0, 0, TRUE,
                                VOSKTCH_APP_HEAP);
  VosktchGraphics_LoadActivePalette(0, 0);
  // Must come after the map's tilemap is loaded, which would overwrite it, and before the copy to
  // VRAM, which carries the legend along with the map.
  AddMapLegend(g, firstTile);
  Bg_CopyTilemapBufferToVRAM(g->bgConfig, VOSKTCH_MAP_LAYER);
  GXLayers_EngineBToggleLayers(LAYER_2_VISIBLE, TRUE);
  SetupSprites(g);
  EndTask(param);
}

void Task_FreeBackground(SysTask *, void *param) {
  Graphics *g = Owner(param);
  // Until the refresh task has stopped, this returns without ending the task, so it is called
  // again and tries anew. The abort flag passed here is what Task_RefreshMap checks while
  // sharpening.
  if (!VosktchAppGraphics_StoppedTask<Graphics>(param, &g->abort, BERRY_SEARCHER_GFX_REFRESH)) return;
  UnloadSprites(g);
  // An aborted refresh ends with the picture still coarse, so the size is put back to normal here.
  SetMosaic(0);
  Bg_FreeTilemapBuffer(g->bgConfig, VOSKTCH_MAP_LAYER);
  EndTask(param);
}

// State 0 turns the picture coarse, state 1 moves the marks while it is coarse, and the last state
// sharpens it step by step. The task stays in that last state until the size reaches 0 or an abort
// ends it.
void Task_RefreshMap(SysTask *, void *param) {
  Graphics *g = Owner(param);
  auto *task = (VosktchTask *)param;
  switch (VosktchTask_GetState(task)) {
    case 0:
      g->mosaicSize = REFRESH_MOSAIC, g->mosaicStep = 0, g->abort = 0;
      SetMosaic(REFRESH_MOSAIC);
      VosktchSystem_PlaySoundEffect(SE_REFRESH);
      VosktchTask_IncrementState(task);
      break;
    case 1:
      SetBerryPositions(g);
      VosktchTask_IncrementState(task);
      break;
    default:
      if (g->abort) {
        EndTask(param);
        break;
      }
      // One step is taken on every third call: mosaicStep goes 1, 2, 3 and is reset. From size 6
      // down to 0 that makes 6 steps, or 18 calls.
      if (++g->mosaicStep < REFRESH_STEP_FRAMES) break;
      g->mosaicStep = 0;
      SetMosaic(--g->mosaicSize);
      if (g->mosaicSize == 0) EndTask(param);
      break;
  }
}

}  // namespace

// Loads the sprite data only; layer and sprites are made by the drawing task. The berries pointer
// is kept and read again at each refresh. On failure the slot is left as it was.
BOOL VosktchBerrySearcherGraphics_New(Graphics **slot, const BerrySearcherRecord *berries) {
  auto *g = VosktchAppGraphics_Alloc<Graphics>(4);
  if (!g) return FALSE;
  g->berries = berries;
  if (!VosktchAnimation_LoadSpriteFromVARC(&g->spriteData, VOSKTCH_ARCHIVE, VOSKTCH_MAP_MEMBER_CELLS, VOSKTCH_MAP_MEMBER_ANIMS,
                                           VOSKTCH_APP_HEAP)) {
    Heap_Free(g);
    return FALSE;
  }
  *slot = g;
  return TRUE;
}

// What task 1 has not given back yet goes here.
void VosktchBerrySearcherGraphics_Free(Graphics *g) {
  // Null is what the app's graphics pointer holds after a failed New, since Init zeroes the app
  // first.
  if (!g) return;
  UnloadSprites(g);
  Heap_Free(g);
}

void VosktchBerrySearcherGraphics_StartTask(Graphics *g, u32 id) {
  VosktchTask_Start(sBerrySearcherTasks, id, g, g->berries, ActiveTasks(g), GRAPHICS_TASK_PRIORITY, VOSKTCH_APP_HEAP);
}
BOOL VosktchBerrySearcherGraphics_TaskIsNotActive(Graphics *g, u32 id) {
  return VosktchTask_TaskIsNotActive(ActiveTasks(g), id);
}
// Covers the whole list, so the unload state also waits for a refresh that is still stopping.
BOOL VosktchBerrySearcherGraphics_NoActiveTasks(Graphics *g) { return VosktchTask_NoActiveTasks(ActiveTasks(g)); }

}  // namespace QZ_NS
