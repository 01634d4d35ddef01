// The watch apps without a function of their own: a fixed caption with a
// two-digit number on a plain layer 6, reacting to nothing but the exit.
#pragma once
#include "base/qz_types.h"

#include "f/bg_config.h"
#include "f/graphics.h"
#include "f/heap.h"
#include "f/vosktch.h"
#include "f/vosktch_app_frame.h"
#include "f/vosktch_graphics.h"

namespace QZ_NS {

enum : u32 {
  VOSKTCH_UNUSED_APP_LAYER = 6,
  VOSKTCH_UNUSED_APP_GFX_DRAW = 0,
  VOSKTCH_UNUSED_APP_GFX_FREE = 1,
  VOSKTCH_UNUSED_APP_STATE_LOAD = 0,
  VOSKTCH_UNUSED_APP_STATE_UPDATE = 1,
  VOSKTCH_UNUSED_APP_STATE_UNLOAD = 2,
  VOSKTCH_UNUSED_APP_STATE_COUNT = 3,
};

struct VosktchUnusedAppGraphics {
  const u32 *shownValue;  // the record's, which only the fourth app's tasks read
  BgConfig *bgConfig;
  u32 activeTasks[VosktchTask_ActiveTaskListSize(8) / 4];
  bool ownConfig;  // made for it, and freed with it
};

struct VosktchUnusedApp {
  u8 state;
  u8 subState;
  u8 exitRequested;
  u32 shownValue;
  VosktchUnusedAppGraphics *graphics;
  VosktchSystem *system;
};

// The plain layer with the caption and `value`: tiles from archive 12
// member 8 (stored uncompressed), tile 0 everywhere, member 9's 32 bytes as
// the lower screen's background palette 0.
static inline void VosktchUnusedApp_DrawScreen(BgConfig *bgConfig, const BgTemplate *bgTemplate, u32 value) {
  constexpr u32 memberTiles = 8, memberPalette = 9, layer = VOSKTCH_UNUSED_APP_LAYER;
  Bg_InitFromTemplate(bgConfig, layer, bgTemplate, BG_KIND_TEXT);
  Graphics_LoadTilesToBgLayer(VOSKTCH_ARCHIVE, memberTiles, bgConfig, layer, 0, 0, FALSE, VOSKTCH_APP_HEAP);
  Bg_FillTilemapRect(bgConfig, layer, 0, 0, 0, 32, 24, BG_TILEMAP_FILL_VALUE);
  Graphics_LoadPalette(VOSKTCH_ARCHIVE, memberPalette, PAL_LOAD_SUB_BG, 0, 32, VOSKTCH_APP_HEAP);
  Vosktch_ShowUnusedDummyText(bgConfig, value, layer);
  VosktchAppGraphics_ShowLayer(bgConfig, layer);
}

// The object over the watch's layers, or over a configuration of its own;
// none when either can't be had.
static inline VosktchUnusedAppGraphics *VosktchUnusedApp_NewGraphics(const u32 *shownValue, bool ownConfig) {
  auto *g = VosktchAppGraphics_Alloc<VosktchUnusedAppGraphics>(8);
  if (!g) return nullptr;
  g->shownValue = shownValue;
  g->ownConfig = ownConfig;
  if (ownConfig) g->bgConfig = BgConfig_New(VOSKTCH_APP_HEAP);
  if (!g->bgConfig) {
    Heap_Free(g);
    return nullptr;
  }
  return g;
}
static inline void VosktchUnusedApp_FreeGraphics(VosktchUnusedAppGraphics *g) {
  if (!g) return;
  if (g->ownConfig) Heap_Free(g->bgConfig);
  Heap_Free(g);
}

// The graphics tasks: the screen with `value` (or the app record's shown
// value), and the layer given back.
template <const BgTemplate &bgTemplate, u32 value, bool shownValue = false>
static void VosktchUnusedApp_TaskDraw(SysTask *, void *param) {
  auto *g = VosktchAppGraphics_Owner<VosktchUnusedAppGraphics>(param);
  VosktchUnusedApp_DrawScreen(g->bgConfig, &bgTemplate, shownValue ? *g->shownValue : value);
  VosktchAppGraphics_EndTask<VosktchUnusedAppGraphics>(param);
}
template <typename Gfx = VosktchUnusedAppGraphics>
static void VosktchUnusedApp_TaskFree(SysTask *, void *param) {
  auto *g = VosktchAppGraphics_Owner<Gfx>(param);
  Bg_FreeTilemapBuffer(g->bgConfig, VOSKTCH_UNUSED_APP_LAYER);
  VosktchAppGraphics_EndTask<Gfx>(param);
}

// The frame over an app's graphics operations: Init (keeping the app id it
// runs under when `keepID`), Free, and the states, whose update only
// watches for the exit.
template <BOOL (*newGraphics)(VosktchUnusedAppGraphics **, const u32 *), bool keepID>
static BOOL VosktchUnusedApp_Init(VosktchUnusedApp *app, VosktchSystem *system, u32 appID) {
  app->shownValue = keepID ? appID : 0;
  if (!newGraphics(&app->graphics, &app->shownValue)) return FALSE;
  app->state = app->subState = app->exitRequested = 0;
  app->system = system;
  return TRUE;
}
template <void (*freeGraphics)(VosktchUnusedAppGraphics *)>
static void VosktchUnusedApp_Free(VosktchUnusedApp *app) {
  freeGraphics(app->graphics);
  Heap_Free(app);
}
template <void (*start)(VosktchUnusedAppGraphics *, u32), BOOL (*notActive)(VosktchUnusedAppGraphics *, u32)>
static BOOL VosktchUnusedApp_StateLoad(VosktchUnusedApp *app) {
  return VosktchApp_StateLoad(app, start, notActive, VOSKTCH_UNUSED_APP_STATE_UPDATE, VOSKTCH_UNUSED_APP_STATE_UNLOAD);
}
template <int = 0>
static BOOL VosktchUnusedApp_StateUpdate(VosktchUnusedApp *app) {
  if (app->exitRequested) VosktchApp_ChangeState(app, VOSKTCH_UNUSED_APP_STATE_UNLOAD, VOSKTCH_UNUSED_APP_STATE_UNLOAD);
  return FALSE;
}
template <void (*start)(VosktchUnusedAppGraphics *, u32), BOOL (*none)(VosktchUnusedAppGraphics *)>
static BOOL VosktchUnusedApp_StateUnload(VosktchUnusedApp *app) {
  return VosktchApp_StateUnload(app, start, none);
}

// The second: six push buttons drawn in layer 6 that look pressed while
// held and click, and do nothing else.
enum : u32 {
  VOSKTCH_UNUSED_APP_2_BUTTONS = 6,
  VOSKTCH_UNUSED_APP_2_GFX_PRESS = 2,
  VOSKTCH_UNUSED_APP_2_GFX_RELEASE = 3,
};

// What its graphics tasks read.
struct VosktchUnusedApp2Buttons {
  u32 enabled[VOSKTCH_UNUSED_APP_2_BUTTONS];
  u32 pressed;
};

struct VosktchUnusedApp2Graphics {
  const VosktchUnusedApp2Buttons *buttons;
  BgConfig *bgConfig;
  u32 activeTasks[VosktchTask_ActiveTaskListSize(4) / 4];
};

struct VosktchUnusedApp2 {
  u8 state;
  u8 subState;
  u8 exitRequested;
  VosktchUnusedApp2Buttons buttons;
  VosktchUnusedApp2Graphics *graphics;
  VosktchSystem *system;
  VosktchButtonManager *buttonManager;
  u32 buttonEvent;  // the last one the buttons reported
  u32 buttonIndex;
};

BOOL VosktchUnusedApp2Graphics_New(VosktchUnusedApp2Graphics **slot, const VosktchUnusedApp2Buttons *buttons);
void VosktchUnusedApp2Graphics_Free(VosktchUnusedApp2Graphics *graphics);
void VosktchUnusedApp2Graphics_StartTask(VosktchUnusedApp2Graphics *graphics, u32 id);
BOOL VosktchUnusedApp2Graphics_TaskIsNotActive(VosktchUnusedApp2Graphics *graphics, u32 id);
BOOL VosktchUnusedApp2Graphics_NoActiveTasks(VosktchUnusedApp2Graphics *graphics);

BOOL VosktchUnusedApp1Graphics_New(VosktchUnusedAppGraphics **slot, const u32 *shownValue);
void VosktchUnusedApp1Graphics_Free(VosktchUnusedAppGraphics *graphics);
void VosktchUnusedApp1Graphics_StartTask(VosktchUnusedAppGraphics *graphics, u32 id);
BOOL VosktchUnusedApp1Graphics_TaskIsNotActive(VosktchUnusedAppGraphics *graphics, u32 id);
BOOL VosktchUnusedApp1Graphics_NoActiveTasks(VosktchUnusedAppGraphics *graphics);
BOOL VosktchUnusedApp3Graphics_New(VosktchUnusedAppGraphics **slot, const u32 *shownValue);
void VosktchUnusedApp3Graphics_Free(VosktchUnusedAppGraphics *graphics);
void VosktchUnusedApp3Graphics_StartTask(VosktchUnusedAppGraphics *graphics, u32 id);
BOOL VosktchUnusedApp3Graphics_TaskIsNotActive(VosktchUnusedAppGraphics *graphics, u32 id);
BOOL VosktchUnusedApp3Graphics_NoActiveTasks(VosktchUnusedAppGraphics *graphics);
BOOL VosktchUnusedApp4Graphics_New(VosktchUnusedAppGraphics **slot, const u32 *shownValue);
void VosktchUnusedApp4Graphics_Free(VosktchUnusedAppGraphics *graphics);
void VosktchUnusedApp4Graphics_StartTask(VosktchUnusedAppGraphics *graphics, u32 id);
BOOL VosktchUnusedApp4Graphics_TaskIsNotActive(VosktchUnusedAppGraphics *graphics, u32 id);
BOOL VosktchUnusedApp4Graphics_NoActiveTasks(VosktchUnusedAppGraphics *graphics);

}  // namespace QZ_NS
