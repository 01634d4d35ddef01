// The marking map's screen: the region map on layer 6, the markers in
// their pile order, the unlocked hidden locations, the roamers at large
// and the player's icon, kept up to date by a task of its own.
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/graphics.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/marking_map.h"
#include "f/vosktch_app_frame.h"
#include "f/vosktch_graphics.h"

namespace QZ_NS {

namespace {

// These are declared here because the task table just below takes their addresses, while their
// bodies come later.
void Task_DrawBackground(SysTask *, void *param);
void Task_FreeBackground(SysTask *, void *param);

}  // namespace

// Ids and the layer come from the ROM.
QZ_MACHDATA static VosktchTaskTemplate sMarkingMapTasks[3] = {
    {VOSKTCH_TASK_END, Task_DrawBackground, 0}, {VOSKTCH_TASK_END, Task_FreeBackground, 0}, {VOSKTCH_TASK_END, nullptr, 0}};
QZ_ASSET(QZ_GAME_CODE, "marking_map_graphics_sMarkingMapTasks", sMarkingMapTasks, "u32,ptr,u32")
QZ_MACHDATA static BgTemplate bgTemplate;
QZ_ASSET(QZ_GAME_CODE, "marking_map_graphics_Task_DrawBackground.bgTemplate", bgTemplate, "s32*2,u32*2,u8*8,u32")

namespace {

using Graphics = VosktchMarkingMapGraphics;

// Marker i rests on sequence i + 1 and shows i + 8 while lifted, so marker 2 uses sequences 3 and
// 10.
enum : u32 {
  MEMBER_TILEMAP = 115,
  GRAPHICS_TASK_PRIORITY = 2,
  LAYER_2_VISIBLE = 0x04,
  SEQUENCE_MARKER = 1,
  SEQUENCE_LIFTED = 8,
  SEQUENCE_ROAMER = 18,
};

VosktchActiveTaskList *ActiveTasks(Graphics *g) { return (VosktchActiveTaskList *)g->activeTasks; }
// This works only for tasks started through VosktchMarkingMapGraphics_StartTask. Task_UpdateMap is
// a plain SysTask and gets the Graphics itself as its parameter.
Graphics *Owner(void *param) { return (Graphics *)VosktchTask_GetTaskData((VosktchTask *)param); }
void EndTask(void *param) { VosktchAppGraphics_EndTask<Graphics>(param); }

// Called on every run while a marker is dragged, so a sprite already on the wanted sequence is
// left alone instead of being set to it again each time.
void ShowSequence(VosktchAnimatedSprite *s, u32 sequence) {
  if (s->cellAnimation.animCtrl.pAnimSequence != QVS_G2dGetAnimSequenceByIdx(s->animBank, (u16)sequence))
    VosktchAnimation_UpdateAnimationIdx(s, sequence);
}

// Turns the player's map column and row into screen pixels, then into fixed point with 12 fraction
// bits: pixel 10 becomes 10 << 12 = 40960.
void PlacePlayer(Graphics *g) {
  u32 x, y;
  VosktchMap_GetPositionOnMap(g->map->playerColumn, g->map->playerRow, &x, &y);
  if (VosktchAnimatedSprite *s = g->sprites[MARKING_MAP_SPRITE_PLAYER])
    VosktchAnimation_SetSpritePosition(s, (FX_fx32)(x << 12), (FX_fx32)(y << 12));
}

void PlaceRoamers(Graphics *g) {
  for (u32 j = 0; j < VOSKTCH_MAP_ROAMERS; j++) {
    VosktchAnimatedSprite *s = g->sprites[MARKING_MAP_SPRITE_ROAMER + j];
    if (!s) continue;
    u32 x, y;
    // The map lookup runs only for an active roamer, and x and y are used only when it succeeded.
    // An inactive roamer, or one on a map without a position, has its sprite hidden and not moved.
    const bool shown = g->map->roamers[j].active && VosktchMap_GetPositionFromMapID(g->map->roamers[j].mapID, &x, &y);
    if (shown) VosktchAnimation_SetSpritePosition(s, (FX_fx32)(x << 12), (FX_fx32)(y << 12));
    VosktchAnimation_HideSprite(s, !shown);
  }
}

// Runs again and again from SetupSprites until UnloadSprites ends it. It reads the record through
// a const pointer and changes sprites only, so the markers' state has to be written by the
// record's owner.
void Task_UpdateMap(SysTask *, void *param) {
  auto *g = (Graphics *)param;
  const MarkingMapRecord *m = g->map;
  if (m->dragging) {
    // The remainder keeps the index inside the marker sprites whatever number the record holds.
    const u32 i = m->draggedMarker % VOSKTCH_MAP_MARKERS;
    const MarkingMapMarker &marker = m->markers[i];
    if (VosktchAnimatedSprite *s = g->sprites[i]) {
      // A lifted marker gets 0, below the player's 1. A resting one returns to rank + 2, the same
      // value SetupSprites gave it, so rank 3 becomes 5.
      VosktchAnimation_SetSpritePrority(g->animationManager, s, marker.lifted ? 0u : marker.rank + 2u);
      ShowSequence(s, marker.lifted ? i + SEQUENCE_LIFTED : i + SEQUENCE_MARKER);
      VosktchAnimation_SetSpritePosition(s, (FX_fx32)(marker.x << 12), (FX_fx32)(marker.y << 12));
    }
  }
  // The flag is only read here, so player and roamers are placed again on each run for as long as
  // the record keeps it set.
  if (m->positionsUpdated) {
    PlacePlayer(g);
    PlaceRoamers(g);
  }
}

// Fills the sprite slots from the record. The slot numbers matter: marker i has to sit in slot i,
// because Task_UpdateMap finds the dragged marker's sprite that way.
void SetupSprites(Graphics *g) {
  const MarkingMapRecord *m = g->map;
  g->sprites[MARKING_MAP_SPRITE_PLAYER] = VosktchMap_AddSprite(g->animationManager, &g->spriteData, 0, 0, 0, 1, 0);
  PlacePlayer(g);
  for (u32 i = 0; i < VOSKTCH_MAP_MARKERS; i++)
    g->sprites[i] = VosktchMap_AddSprite(g->animationManager, &g->spriteData, m->markers[i].x, m->markers[i].y,
                                         (u16)(i + SEQUENCE_MARKER), (u8)(m->markers[i].rank + 2), 1);
  for (u32 k = 0; k < VOSKTCH_MAP_HIDDEN; k++) {
    u32 x, y;
    VosktchMap_GetHiddenLocationPosition(k, &x, &y);
    VosktchAnimatedSprite *s = g->sprites[MARKING_MAP_SPRITE_HIDDEN + k] =
        VosktchMap_AddSprite(g->animationManager, &g->spriteData, x, y, (u16)(VOSKTCH_MAP_SEQUENCE_HIDDEN + k), 9, 1);
    // A sprite exists for each hidden location, shown or not. Task_UpdateMap does not look at
    // these flags, so a flag that changes later needs code of its own to show its sprite.
    if (s) VosktchAnimation_HideSprite(s, !m->hiddenLocations[k]);
  }
  for (u32 j = 0; j < VOSKTCH_MAP_ROAMERS; j++)
    g->sprites[MARKING_MAP_SPRITE_ROAMER + j] =
        VosktchMap_AddSprite(g->animationManager, &g->spriteData, 0, 0, SEQUENCE_ROAMER, 8, 1);
  // The roamers were all created at 0, 0, so this call has to follow at once to move them or hide
  // them.
  PlaceRoamers(g);
  // Started last, so that its first run finds the sprite slots already filled.
  g->updateTask = SysTask_Start(Task_UpdateMap, g, VOSKTCH_MAP_UPDATE_TASK_PRIORITY);
}

void UnloadSprites(Graphics *g) {
  // The update task uses the sprites, so it has to stop before they are removed. The cleared
  // pointers make a second call do nothing.
  if (g->updateTask) SysTask_Done(g->updateTask), g->updateTask = nullptr;
  for (auto &s : g->sprites)
    if (s) VosktchAnimation_RemoveAnimatedSprite(g->animationManager, s), s = nullptr;
}

// Does all its work in one run. The layer is set up from the template before tiles and tilemap go
// into it, and it is switched on only after the tilemap has been copied to VRAM.
void Task_DrawBackground(SysTask *, void *param) {
  Graphics *g = Owner(param);
  Bg_InitFromTemplate(g->bgConfig, VOSKTCH_MAP_LAYER, &bgTemplate, BG_KIND_TEXT);
  Graphics_LoadTilesToBgLayer(VOSKTCH_ARCHIVE, VOSKTCH_MAP_MEMBER_TILES, g->bgConfig, VOSKTCH_MAP_LAYER, 0, 0, TRUE,
                              VOSKTCH_APP_HEAP);
  Graphics_LoadTilemapToBgLayer(VOSKTCH_ARCHIVE, MEMBER_TILEMAP, g->bgConfig, VOSKTCH_MAP_LAYER, 0, 0, TRUE,
                                VOSKTCH_APP_HEAP);
  VosktchGraphics_LoadActivePalette(0, 0);
  Bg_CopyTilemapBufferToVRAM(g->bgConfig, VOSKTCH_MAP_LAYER);
  GXLayers_EngineBToggleLayers(LAYER_2_VISIBLE, TRUE);
  SetupSprites(g);
  EndTask(param);
}

// Gives back the layer's tilemap buffer only. The sprites and the update task live on until
// VosktchMarkingMapGraphics_Free.
void Task_FreeBackground(SysTask *, void *param) {
  Bg_FreeTilemapBuffer(Owner(param)->bgConfig, VOSKTCH_MAP_LAYER);
  EndTask(param);
}

}  // namespace

// The record is kept by pointer, so it must outlive the graphics. The slot is written only on
// success, and a failed sprite load frees the allocation first. The sprites themselves wait for
// Task_DrawBackground.
BOOL VosktchMarkingMapGraphics_New(Graphics **slot, const MarkingMapRecord *map) {
  auto *g = VosktchAppGraphics_Alloc<Graphics>(4);
  if (!g) return FALSE;
  g->map = map;
  if (!VosktchAnimation_LoadSpriteFromVARC(&g->spriteData, VOSKTCH_ARCHIVE, VOSKTCH_MAP_MEMBER_CELLS, VOSKTCH_MAP_MEMBER_ANIMS,
                                           VOSKTCH_APP_HEAP)) {
    Heap_Free(g);
    return FALSE;
  }
  Graphics_LoadObjectTiles(VOSKTCH_ARCHIVE, VOSKTCH_MAP_MEMBER_SPRITE_TILES, DS_SCREEN_SUB, 0, 0, TRUE, VOSKTCH_APP_HEAP);
  *slot = g;
  return TRUE;
}

void VosktchMarkingMapGraphics_Free(Graphics *g) {
  if (!g) return;
  // The sprites go before the sprite data they were built from, and the structure holding both
  // goes last.
  UnloadSprites(g);
  VosktchAnimation_FreeSpriteData(&g->spriteData);
  Heap_Free(g);
}

void VosktchMarkingMapGraphics_StartTask(Graphics *g, u32 id) {
  VosktchTask_Start(sMarkingMapTasks, id, g, g->map, ActiveTasks(g), GRAPHICS_TASK_PRIORITY, VOSKTCH_APP_HEAP);
}
BOOL VosktchMarkingMapGraphics_TaskIsNotActive(Graphics *g, u32 id) {
  return VosktchTask_TaskIsNotActive(ActiveTasks(g), id);
}
BOOL VosktchMarkingMapGraphics_NoActiveTasks(Graphics *g) { return VosktchTask_NoActiveTasks(ActiveTasks(g)); }

}  // namespace QZ_NS
