// The dot artist's screen: sixteen solid tiles on layer 6 and the canvas
// written into the tilemap a dot a tile, from screen pixel (16, 16).
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/dot_artist.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/vosktch_app_frame.h"
#include "f/vosktch_graphics.h"

namespace QZ_NS {

namespace {

// Declared ahead because the task table below names these functions before their bodies appear.
void Task_DrawBackground(SysTask *, void *param);
void Task_UpdateCanvas(SysTask *, void *param);
void Task_FreeBackground(SysTask *, void *param);

}  // namespace

// Ids, the layer and the shades' tiles come from the ROM.
QZ_MACHDATA static VosktchTaskTemplate sDotArtistGraphicsTasks[4] = {{VOSKTCH_TASK_END, Task_DrawBackground, 0},
                                                                     {VOSKTCH_TASK_END, Task_UpdateCanvas, 0},
                                                                     {VOSKTCH_TASK_END, Task_FreeBackground, 0},
                                                                     {VOSKTCH_TASK_END, nullptr, 0}};
QZ_ASSET(QZ_GAME_CODE, "dot_artist_graphics_sDotArtistGraphicsTasks", sDotArtistGraphicsTasks, "u32,ptr,u32")
QZ_MACHDATA static BgTemplate bgTemplate;
QZ_ASSET(QZ_GAME_CODE, "dot_artist_graphics_Task_DrawBackground.bgTemplate", bgTemplate, "s32*2,u32*2,u8*8,u32")
QZ_MACHDATA static u8 tileAssignments[DOT_ARTIST_SHADES];
QZ_ASSET(QZ_GAME_CODE, "dot_artist_graphics_UpdateTilemap.tileAssignments", tileAssignments, "u8")

namespace {

using Graphics = VosktchDotArtistGraphics;

enum : u32 {
  // A tile is 8 by 8 pixels at 4 bits each, which makes 32 bytes. The canvas starts at tile 2
  // across and down, which is pixel 16.
  GRAPHICS_TASK_PRIORITY = 2,
  LAYER_2_VISIBLE = 0x04,
  TILES = 16,
  TILE_BYTES = 32,
  CANVAS_TILE = 2,
};

Graphics *Owner(void *param) { return VosktchAppGraphics_Owner<Graphics>(param); }
void EndTask(void *param) { VosktchAppGraphics_EndTask<Graphics>(param); }

// Tile i all of colour i.
void GenerateDotTiles(Graphics *g) {
  // If the buffer can't be had, no tiles are loaded, but the calling task still runs on to
  // EndTask, so nobody waits on it forever.
  u8 *tiles = (u8 *)Heap_Alloc(VOSKTCH_APP_HEAP, TILES * TILE_BYTES);
  if (!tiles) return;
  // Two pixels share a byte, so the colour goes into both halves: tile 5 is filled with 0x55.
  for (u32 i = 0; i < TILES; i++) std::memset(tiles + i * TILE_BYTES, (int)(i | i << 4), TILE_BYTES);
  Bg_LoadTiles(g->bgConfig, DOT_ARTIST_LAYER, tiles, TILES * TILE_BYTES, 0);
  Heap_Free(tiles);
}

// Written entry by entry through the layer, so a smaller screen from the
// ROM template is never written past.
void UpdateTilemap(Graphics *g) {
  for (u32 r = 0; r < DOT_ARTIST_ROWS; r++)
    for (u32 c = 0; c < DOT_ARTIST_COLUMNS; c++) {
      const u8 value = g->canvas[r * DOT_ARTIST_COLUMNS + c];
      // Dot values 1-4 become table indexes 0-3. The mask keeps the index inside the table for
      // other values too: 0 wraps round to 3.
      Bg_FillTilemapRect(g->bgConfig, DOT_ARTIST_LAYER, tileAssignments[(value - 1u) & 3], (u8)(CANVAS_TILE + c),
                         (u8)(CANVAS_TILE + r), 1, 1, BG_TILEMAP_FILL_VALUE);
    }
}

// The layer has to be set up before tiles and tilemap go into it, and it is switched on only after
// both are in place, so no half-built screen shows.
void Task_DrawBackground(SysTask *, void *param) {
  Graphics *g = Owner(param);
  Bg_InitFromTemplate(g->bgConfig, DOT_ARTIST_LAYER, &bgTemplate, BG_KIND_TEXT);
  GenerateDotTiles(g);
  UpdateTilemap(g);
  VosktchGraphics_LoadActivePalette(0, 0);
  Bg_CopyTilemapBufferToVRAM(g->bgConfig, DOT_ARTIST_LAYER);
  GXLayers_EngineBToggleLayers(LAYER_2_VISIBLE, TRUE);
  EndTask(param);
}

// Reads the canvas when the task runs, not when it is started, and rewrites every entry however
// few dots changed. The app steps no further dot until this task has ended.
void Task_UpdateCanvas(SysTask *, void *param) {
  Graphics *g = Owner(param);
  UpdateTilemap(g);
  Bg_CopyTilemapBufferToVRAM(g->bgConfig, DOT_ARTIST_LAYER);
  EndTask(param);
}

// The unloading state waits until no task is active, so EndTask here is what lets the app go on to
// be freed.
void Task_FreeBackground(SysTask *, void *param) {
  Bg_FreeTilemapBuffer(Owner(param)->bgConfig, DOT_ARTIST_LAYER);
  EndTask(param);
}

}  // namespace

// The canvas stays the app's: only its address is kept, so the app's block must outlive the
// graphics. The slot is written on success alone, and on failure it keeps the null from the app's
// own clearing.
BOOL VosktchDotArtistGraphics_New(Graphics **slot, const u8 *canvas) {
  auto *g = (Graphics *)Heap_Alloc(VOSKTCH_APP_HEAP, sizeof(Graphics));
  if (!g) return FALSE;
  std::memset(g, 0, sizeof *g);
  g->canvas = canvas;
  g->bgConfig = VosktchGraphics_GetBgConfig();
  VosktchTask_InitActiveTaskList((VosktchActiveTaskList *)g->activeTasks, 8);
  *slot = g;
  return TRUE;
}

// Null is accepted, as after a failed New. The layer's tilemap buffer is not released here but by
// the freeing task.
void VosktchDotArtistGraphics_Free(Graphics *g) {
  if (g) Heap_Free(g);
}

// The id is looked up in the task table. The graphics object goes along as the task's data, which
// is how Owner gets it back.
void VosktchDotArtistGraphics_StartTask(Graphics *g, u32 id) {
  VosktchTask_Start(sDotArtistGraphicsTasks, id, g, g->canvas, (VosktchActiveTaskList *)g->activeTasks,
                    GRAPHICS_TASK_PRIORITY, VOSKTCH_APP_HEAP);
}
BOOL VosktchDotArtistGraphics_TaskIsNotActive(Graphics *g, u32 id) {
  return VosktchTask_TaskIsNotActive((VosktchActiveTaskList *)g->activeTasks, id);
}
// Covers the whole list, a canvas update still running included, where the check above asks about
// one id.
BOOL VosktchDotArtistGraphics_NoActiveTasks(Graphics *g) {
  return VosktchTask_NoActiveTasks((VosktchActiveTaskList *)g->activeTasks);
}

}  // namespace QZ_NS
