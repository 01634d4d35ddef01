// The dowsing machine's screen and its ping: the radar ring spreading
// from the tap, once when nothing is near, again and again for a near
// miss, and with the found items lighting up in turn.
#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_load.h"
#include "host/asset.h"
#include "os/os_init.h"

#include "f/dowsing_machine.h"
#include "f/graphics.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/vosktch_app_frame.h"
#include "f/vosktch_graphics.h"
#include "f/vosktch_system.h"

namespace QZ_NS {

namespace {

void Task_DrawBackground(SysTask *, void *param);
void Task_FreeBackground(SysTask *, void *param);
void Task_StartRadarPing(SysTask *, void *param);

}  // namespace

// Ids, the layer and the sprites' templates come from the ROM.
QZ_MACHDATA static VosktchTaskTemplate sDowsingMachineTasks[4] = {{VOSKTCH_TASK_END, Task_DrawBackground, 0},
                                                                  {VOSKTCH_TASK_END, Task_FreeBackground, 0},
                                                                  {VOSKTCH_TASK_END, Task_StartRadarPing, 0},
                                                                  {VOSKTCH_TASK_END, nullptr, 0}};
QZ_ASSET(QZ_GAME_CODE, "dowsing_machine_graphics_sDowsingMachineTasks", sDowsingMachineTasks, "u32,ptr,u32")
QZ_MACHDATA static BgTemplate bgTemplate;
QZ_ASSET(QZ_GAME_CODE, "dowsing_machine_graphics_Task_DrawBackground.bgTemplate", bgTemplate, "s32*2,u32*2,u8*8,u32")
QZ_MACHDATA static VosktchAnimationAnimData radarAnimData;
QZ_ASSET(QZ_GAME_CODE, "dowsing_machine_graphics_SetupSprites.radarAnimData", radarAnimData, "s32*2,u16,u8*6")
QZ_MACHDATA static VosktchAnimationAnimData itemAnimData;
QZ_ASSET(QZ_GAME_CODE, "dowsing_machine_graphics_SetupSprites.itemAnimData", itemAnimData, "s32*2,u16,u8*6")

namespace {

using Graphics = VosktchDowsingMachineGraphics;

enum : u32 {
  MEMBER_TILEMAP = 38,
  MEMBER_TILES = 39,
  MEMBER_CELLS = 40,
  MEMBER_ANIMS = 41,
  MEMBER_SPRITE_TILES = 42,
  GRAPHICS_TASK_PRIORITY = 2,
  LAYER_2_VISIBLE = 0x04,
  NEAR_PALETTE = 13,
  FOUND_PALETTE = 14,
  PALETTE_BYTES = 32,
  // the ping's steps (the task's state)
  PING_START = 0,
  PING_RADAR = 1,
  PING_ITEMS = 2,
};

VosktchActiveTaskList *ActiveTasks(Graphics *g) { return (VosktchActiveTaskList *)g->activeTasks; }
Graphics *Owner(void *param) { return (Graphics *)VosktchTask_GetTaskData((VosktchTask *)param); }
void EndTask(void *param) { VosktchAppGraphics_EndTask<Graphics>(param); }

// Sprites exist only once SetupSprites has made them, so null ones are passed over.
void HideAll(Graphics *g) {
  if (g->radar) VosktchAnimation_HideSprite(g->radar, TRUE);
  for (auto *s : g->items)
    if (s) VosktchAnimation_HideSprite(s, TRUE);
}

void StartRadar(Graphics *g) {
  if (!g->radar) return;
  // Sprite positions are 20.12 fixed point: a tap at 100 becomes 409600. The ring is moved and its
  // animation set before it is shown, so it doesn't flash at the previous tap.
  VosktchAnimation_SetSpritePosition(g->radar, (FX_fx32)(g->result->tapX << 12), (FX_fx32)(g->result->tapY << 12));
  VosktchAnimation_UpdateAnimationIdx(g->radar, 0);
  VosktchAnimation_HideSprite(g->radar, FALSE);
}
// A missing ring counts as one that has ended. Otherwise the ping would wait forever for an
// animation that can't finish.
bool RadarEnded(Graphics *g) { return !g->radar || VosktchAnimation_AnimationInactive(g->radar); }
// Both loops over the items use this as their bound, which keeps them inside the sprite and result
// arrays.
u32 Found(const Graphics *g) {
  return g->result->foundCount < DOWSING_MACHINE_FOUND_MAX ? g->result->foundCount : DOWSING_MACHINE_FOUND_MAX;
}

void ShowNearbyItems(Graphics *g) {
  for (u32 i = 0; i < Found(g); i++) {
    if (!g->items[i]) continue;
    const u32 range = g->result->items[i].range;
    // The animation follows the item's range: range 0 plays 1, range 1 plays 2, and 2 or more
    // plays 3.
    VosktchAnimation_UpdateAnimationIdx(g->items[i], range + 1 < 3 ? range + 1 : 3);
    VosktchAnimation_HideSprite(g->items[i], FALSE);
  }
}

// Outcome 0: one ring, then nothing.
void Task_ShowRadarPing(Graphics *g, VosktchTask *task) {
  // The ring was started by Task_StartRadarPing, so its end means the whole ping is over and the
  // app may go back to waiting for a tap.
  if (RadarEnded(g)) {
    HideAll(g);
    EndTask(task);
  }
}

// Outcome 1: the ring again and again.
void Task_ShowRadarPingRepeat(Graphics *g, VosktchTask *) {
  // This never ends by itself. It goes on until StopAllAnimations clears pingRunning.
  if (RadarEnded(g)) StartRadar(g);
}

// Outcome 2: the ring, then the items, then the ring again.
void Task_ShowNearbyItems(Graphics *g, VosktchTask *task) {
  // Two steps alternate: PING_RADAR waits for the ring, then shows the items, and PING_ITEMS waits
  // for them, then starts the ring again. Nothing here hides the items, so they stay on screen
  // while the next ring spreads.
  if (VosktchTask_GetState(task) == PING_RADAR) {
    if (!RadarEnded(g)) return;
    ShowNearbyItems(g);
    VosktchTask_SetState(task, PING_ITEMS);
  } else if (g->items[0] && VosktchAnimation_AnimationInactive(g->items[0])) {
    // The first item's animation is the clock for all of them; the others are not asked.
    StartRadar(g);
    VosktchTask_SetState(task, PING_RADAR);
  }
}

// Called again and again while the ping lasts. The first call sets up the ring and the items'
// positions, then falls through to the checks below like any later call, and the variant's
// function decides what comes next.
void Task_StartRadarPing(SysTask *, void *param) {
  Graphics *g = Owner(param);
  auto *task = (VosktchTask *)param;
  if (VosktchTask_GetState(task) == PING_START) {
    g->pingRunning = 1;
    // The outcome is copied at the start, so a later search can't change the kind of a ping
    // already under way. A value above FOUND is treated as nothing found.
    g->pingVariant = g->result->outcome <= DOWSING_MACHINE_FOUND ? g->result->outcome : DOWSING_MACHINE_NOTHING;
    StartRadar(g);
    // Items are only placed here. They stay hidden until the first ring has ended.
    if (g->pingVariant == DOWSING_MACHINE_FOUND)
      for (u32 i = 0; i < Found(g); i++)
        if (g->items[i])
          VosktchAnimation_SetSpritePosition(g->items[i], (FX_fx32)(g->result->items[i].x << 12),
                                             (FX_fx32)(g->result->items[i].y << 12));
    VosktchTask_SetState(task, PING_RADAR);
  }
  // The task ends itself here after a stop. The stopping code only lowers the flag, which is why
  // the app polls for the end before starting another ping.
  if (!g->pingRunning) {
    HideAll(g);
    EndTask(param);
    return;
  }
  switch (g->pingVariant) {  // Task_StartRadarPing.sPingFuncs
    case DOWSING_MACHINE_NEAR_MISS: Task_ShowRadarPingRepeat(g, task); break;
    case DOWSING_MACHINE_FOUND: Task_ShowNearbyItems(g, task); break;
    default: Task_ShowRadarPing(g, task); break;
  }
}

void LoadPaletteWithColour1(Graphics *g, u32 colour, u32 palette) {
  // Only entry 1 of the working copy changes, so the second call still finds its own source
  // colour, 15, untouched by the first.
  g->palette[1] = g->palette[colour];
  // The palette load reads main memory, past the processor's cache, so the changed entry must be
  // flushed out first or the old colour could be sent.
  DC_FlushRange(g->palette, sizeof g->palette);
  // The destination is a byte offset: palette 13 starts at 13 * 32 = 416 and palette 14 at 448.
  GXS_LoadOBJPltt(g->palette, palette * PALETTE_BYTES, PALETTE_BYTES);
}

// All the sprites are built from the one spriteData loaded in New. They are hidden at once because
// there is nothing to show before the first tap.
void SetupSprites(Graphics *g) {
  Graphics_LoadObjectTiles(VOSKTCH_ARCHIVE, MEMBER_SPRITE_TILES, DS_SCREEN_SUB, 0, 0, TRUE, VOSKTCH_APP_HEAP);
  g->radar = VosktchAnimation_SetupNewAnimatedSprite(g->animationManager, &radarAnimData, &g->spriteData);
  for (auto &s : g->items) s = VosktchAnimation_SetupNewAnimatedSprite(g->animationManager, &itemAnimData, &g->spriteData);
  HideAll(g);
}

void Task_DrawBackground(SysTask *, void *param) {
  Graphics *g = Owner(param);
  Bg_InitFromTemplate(g->bgConfig, DOWSING_MACHINE_LAYER, &bgTemplate, BG_KIND_TEXT);
  Graphics_LoadTilesToBgLayer(VOSKTCH_ARCHIVE, MEMBER_TILES, g->bgConfig, DOWSING_MACHINE_LAYER, 0, 0, TRUE,
                              VOSKTCH_APP_HEAP);
  Graphics_LoadTilemapToBgLayer(VOSKTCH_ARCHIVE, MEMBER_TILEMAP, g->bgConfig, DOWSING_MACHINE_LAYER, 0, 0, TRUE,
                                VOSKTCH_APP_HEAP);
  VosktchGraphics_LoadActivePalette(0, 0);
  // The copy must follow the loading of the active palette and come before the two calls below,
  // which build their sprite palettes from it.
  VosktchGraphics_CopyActivePalette(g->palette);
  LoadPaletteWithColour1(g, 8, NEAR_PALETTE);
  LoadPaletteWithColour1(g, 15, FOUND_PALETTE);
  Bg_CopyTilemapBufferToVRAM(g->bgConfig, DOWSING_MACHINE_LAYER);
  GXLayers_EngineBToggleLayers(LAYER_2_VISIBLE, TRUE);
  // The sprites are made before this task ends, so an app that waits for the task finds them ready
  // for its first ping.
  SetupSprites(g);
  EndTask(param);
}

// Releases only the layer's buffer. The sprites stay until VosktchDowsingMachineGraphics_Free.
void Task_FreeBackground(SysTask *, void *param) {
  Bg_FreeTilemapBuffer(Owner(param)->bgConfig, DOWSING_MACHINE_LAYER);
  EndTask(param);
}

}  // namespace

// The sprites vanish at once, but the ping task is still active when this returns and ends on a
// later call of its own.
void VosktchDowsingMachineGraphics_StopAllAnimations(Graphics *g) {
  HideAll(g);
  g->pingRunning = 0;
}

// The result stays the app's and is read through the pointer by each ping, so a new search needs
// no call to pass it on.
BOOL VosktchDowsingMachineGraphics_New(Graphics **slot, const DowsingMachineResult *result) {
  auto *g = VosktchAppGraphics_Alloc<Graphics>(8);
  if (!g) return FALSE;
  g->result = result;
  if (!VosktchAnimation_LoadSpriteFromVARC(&g->spriteData, VOSKTCH_ARCHIVE, MEMBER_CELLS, MEMBER_ANIMS,
                                           VOSKTCH_APP_HEAP)) {
    // The object is released here and the slot left alone, so the caller has nothing to clean up
    // for a failed load.
    Heap_Free(g);
    return FALSE;
  }
  *slot = g;
  return TRUE;
}

void VosktchDowsingMachineGraphics_Free(Graphics *g) {
  if (!g) return;
  // The sprites go before the sprite data they were made from. A null graphics pointer, as after a
  // failed New, is accepted above.
  for (auto &s : g->items)
    if (s) VosktchAnimation_RemoveAnimatedSprite(g->animationManager, s), s = nullptr;
  if (g->radar) VosktchAnimation_RemoveAnimatedSprite(g->animationManager, g->radar), g->radar = nullptr;
  VosktchAnimation_FreeSpriteData(&g->spriteData);
  Heap_Free(g);
}

void VosktchDowsingMachineGraphics_StartTask(Graphics *g, u32 id) {
  VosktchTask_Start(sDowsingMachineTasks, id, g, g->result, ActiveTasks(g), GRAPHICS_TASK_PRIORITY, VOSKTCH_APP_HEAP);
}
BOOL VosktchDowsingMachineGraphics_TaskIsNotActive(Graphics *g, u32 id) {
  return VosktchTask_TaskIsNotActive(ActiveTasks(g), id);
}
// Counts a ping still winding down as well, so unloading can't finish underneath it.
BOOL VosktchDowsingMachineGraphics_NoActiveTasks(Graphics *g) { return VosktchTask_NoActiveTasks(ActiveTasks(g)); }

}  // namespace QZ_NS
