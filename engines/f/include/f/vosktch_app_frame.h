// The frame every watch app runs in: the per-frame task that updates the
// app's buttons and runs its state, freeing the app once its unloading
// state is done, and New, which makes the record and starts that task.
#pragma once
#include <cstring>
#include <iterator>

#include "base/qz_types.h"

#include "f/bg_config.h"
#include "f/graphics.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/sys_task.h"
#include "f/vosktch_graphics.h"
#include "f/vosktch_system.h"

namespace QZ_NS {

// One frame of an app whose record holds `state` and `system`, and the
// `buttonManager` of an app with buttons; the task ends once the app has
// freed itself.
template <typename App, u32 Count>
static void VosktchApp_RunFrame(SysTask *task, App *app, BOOL (*const (&states)[Count])(App *), void (*free)(App *)) {
  if (app->state >= Count) return;
  if constexpr (requires { app->buttonManager; }) VosktechSystem_UpdateButtonManager(app->system, app->buttonManager);
  if (!states[app->state](app)) return;
  VosktchSystem *system = app->system;
  free(app);
  SysTask_Done(task);
  VosktchSystem_NotifyAppUnloaded(system);
}

// The record from heap 8, `init` run on it, then `main` started at
// priority 1; any failure gives everything back.
template <typename App, typename Init>
static BOOL VosktchApp_New(void **appDataSlot, Init init, void (*free)(App *), SysTaskFunc main) {
  auto *app = (App *)Heap_Alloc(VOSKTCH_APP_HEAP, sizeof(App));
  if (!app) return FALSE;
  if (!init(app)) {
    Heap_Free(app);
    return FALSE;
  }
  if (!SysTask_Start(main, app, 1)) {
    free(app);
    return FALSE;
  }
  *appDataSlot = app;
  return TRUE;
}

// New of an app whose frame is `states` over Free and whose Init takes the
// system and its app id: the record made and its frame started.
template <typename App, auto &states, void (*free)(App *), BOOL (*init)(App *, VosktchSystem *, u32)>
static void VosktchApp_Main(SysTask *task, void *param) {
  VosktchApp_RunFrame(task, (App *)param, states, free);
}
template <typename App, auto &states, void (*free)(App *), BOOL (*init)(App *, VosktchSystem *, u32)>
static BOOL VosktchApp_NewApp(void **appDataSlot, VosktchSystem *system, BgConfig *, u32 appID) {
  return VosktchApp_New<App>(
      appDataSlot, [&](App *a) { return init(a, system, appID); }, free, VosktchApp_Main<App, states, free, init>);
}

// The button callback of an app that keeps the last button's index and
// event; the touch change is not wanted.
template <typename App>
static void VosktchApp_ButtonCallback(u32 index, u32 event, u32, void *userData) {
  auto *a = (App *)userData;
  a->buttonIndex = (decltype(a->buttonIndex))index;
  a->buttonEvent = (decltype(a->buttonEvent))event;
}

// The app's button manager over `count` touch areas, its last event
// cleared; without it the graphics object made before is given back.
template <typename App, typename Gfx>
static bool VosktchApp_NewButtons(App *app, const TouchScreenHitTable *boxes, u32 count, void (*freeGraphics)(Gfx *),
                                  VosktchButtonCallback callback = VosktchApp_ButtonCallback<App>) {
  app->buttonManager = VosktchButtonManager_New(boxes, count, callback, app, VOSKTCH_APP_HEAP);
  if (!app->buttonManager) {
    freeGraphics(app->graphics);
    return false;
  }
  app->buttonEvent = 0;
  return true;
}
// Free of such an app: its buttons, its graphics and its record.
template <typename App, typename Gfx>
static void VosktchApp_FreeWithButtons(App *app, void (*freeGraphics)(Gfx *)) {
  VosktchButtonManager_Free(app->buttonManager);
  freeGraphics(app->graphics);
  Heap_Free(app);
}

// Exit: the app leaves at its next frame.
template <typename App>
static void VosktchApp_Exit(void *appData) {
  ((App *)appData)->exitRequested = 1;
}

// The state an app goes to: the unloading one once its exit is asked for.
template <typename App>
static void VosktchApp_ChangeState(App *app, u8 state, u8 unloadState) {
  app->state = app->exitRequested ? unloadState : state;
  app->subState = 0;
}

// The loading state of an app whose graphics draw its screen with task 0,
// and the unloading state whose task 1 gives it back.
template <typename App, typename Gfx>
static BOOL VosktchApp_StateLoad(App *app, void (*start)(Gfx *, u32), BOOL (*notActive)(Gfx *, u32), u8 nextState,
                          u8 unloadState) {
  if (app->subState == 0) {
    start(app->graphics, 0);
    app->subState = 1;
  } else if (notActive(app->graphics, 0)) {
    VosktchSystem_NotifyAppLoaded(app->system);
    VosktchApp_ChangeState(app, nextState, unloadState);
  }
  return FALSE;
}
template <typename App, typename Gfx>
static BOOL VosktchApp_StateUnload(App *app, void (*start)(Gfx *, u32), BOOL (*noneActive)(Gfx *)) {
  if (app->subState == 0) {
    start(app->graphics, 1);
    app->subState = 1;
    return FALSE;
  }
  return noneActive(app->graphics);
}

// An app's graphics object: from heap 8, zeroed, over the watch's layers
// and sprite pool (when it draws sprites), with an empty list of `capacity` running tasks.
template <typename Gfx>
static Gfx *VosktchAppGraphics_Alloc(u32 capacity) {
  auto *g = (Gfx *)Heap_Alloc(VOSKTCH_APP_HEAP, sizeof(Gfx));
  if (!g) return nullptr;
  std::memset((void *)g, 0, sizeof *g);
  g->bgConfig = VosktchGraphics_GetBgConfig();
  if constexpr (requires { g->animationManager; }) g->animationManager = VosktchGraphics_GetAnimationManager();
  VosktchTask_InitActiveTaskList((VosktchActiveTaskList *)g->activeTasks, capacity);
  return g;
}
// The object a graphics task works for, and the task's end.
template <typename Gfx>
static Gfx *VosktchAppGraphics_Owner(void *param) {
  return (Gfx *)VosktchTask_GetTaskData((VosktchTask *)param);
}
// A graphics task of the object started at priority 2 over `constData`,
// and whether one or any of its tasks still runs.
template <typename Gfx>
static void VosktchAppGraphics_StartTask(Gfx *g, const VosktchTaskTemplate *tasks, u32 id, const void *constData) {
  VosktchTask_Start(tasks, id, g, constData, (VosktchActiveTaskList *)g->activeTasks, 2, VOSKTCH_APP_HEAP);
}
template <typename Gfx>
static BOOL VosktchAppGraphics_TaskIsNotActive(Gfx *g, u32 id) {
  return VosktchTask_TaskIsNotActive((VosktchActiveTaskList *)g->activeTasks, id);
}
template <typename Gfx>
static BOOL VosktchAppGraphics_NoActiveTasks(Gfx *g) {
  return VosktchTask_NoActiveTasks((VosktchActiveTaskList *)g->activeTasks);
}
// An app's layer from its template over archive 12's tiles and tilemap,
// under the screen colour's palette; the bytes of tiles it loaded. Then
// its tilemap sent and background 2 shown.
inline u32 VosktchAppGraphics_LoadLayer(BgConfig *bgConfig, u32 layer, const BgTemplate *bgTemplate, u32 tiles,
                                        u32 tilemap) {
  Bg_InitFromTemplate(bgConfig, (u8)layer, bgTemplate, BG_KIND_TEXT);
  const u32 bytes = Graphics_LoadTilesToBgLayer(VOSKTCH_ARCHIVE, tiles, bgConfig, layer, 0, 0, TRUE, VOSKTCH_APP_HEAP);
  Graphics_LoadTilemapToBgLayer(VOSKTCH_ARCHIVE, tilemap, bgConfig, layer, 0, 0, TRUE, VOSKTCH_APP_HEAP);
  VosktchGraphics_LoadActivePalette(0, 0);
  return bytes;
}
inline void VosktchAppGraphics_ShowLayer(BgConfig *bgConfig, u32 layer) {
  Bg_CopyTilemapBufferToVRAM(bgConfig, (u8)layer);
  GXLayers_EngineBToggleLayers(0x04, TRUE);
}

// An app's graphics object as VosktchAppGraphics_Alloc makes it, with its
// sprite data from archive 12's cells and animations; none when either fails.
template <typename Gfx>
static Gfx *VosktchAppGraphics_AllocWithSprites(u32 capacity, VosktchSpriteData Gfx::*data, u32 cells, u32 anims) {
  Gfx *g = VosktchAppGraphics_Alloc<Gfx>(capacity);
  if (g && !VosktchAnimation_LoadSpriteFromVARC(&(g->*data), VOSKTCH_ARCHIVE, cells, anims, VOSKTCH_APP_HEAP)) {
    Heap_Free(g);
    return nullptr;
  }
  return g;
}

// An object's two sprite data sets from archive 12; neither is kept when
// the second fails.
inline BOOL VosktchAppGraphics_LoadSpriteData(VosktchSpriteData *first, u32 firstCells, u32 firstAnims,
                                              VosktchSpriteData *second, u32 secondCells, u32 secondAnims) {
  if (VosktchAnimation_LoadSpriteFromVARC(first, VOSKTCH_ARCHIVE, firstCells, firstAnims, VOSKTCH_APP_HEAP) &&
      VosktchAnimation_LoadSpriteFromVARC(second, VOSKTCH_ARCHIVE, secondCells, secondAnims, VOSKTCH_APP_HEAP))
    return TRUE;
  VosktchAnimation_FreeSpriteData(first);
  return FALSE;
}
// A freeing task whose first step asks a running task to stop (`flag`):
// whether task `id` has ended, in the steps after.
template <typename Gfx>
static bool VosktchAppGraphics_StoppedTask(void *param, u32 *flag, u32 id) {
  auto *task = (VosktchTask *)param;
  if (VosktchTask_GetState(task) == 0) {
    *flag = 1;
    VosktchTask_IncrementState(task);
    return false;
  }
  return VosktchAppGraphics_TaskIsNotActive(VosktchAppGraphics_Owner<Gfx>(param), id);
}
template <typename Gfx>
static void VosktchAppGraphics_EndTask(void *param) {
  VosktchTask_EndTask((VosktchActiveTaskList *)VosktchAppGraphics_Owner<Gfx>(param)->activeTasks, (VosktchTask *)param);
}

// An app's graphics object as VosktchAppGraphics_Alloc makes it, with its
// sprite data from archive 12's `cells` and `anims` and the watch's digits;
// none when any of it fails.
template <typename Gfx>
static Gfx *VosktchAppGraphics_AllocWithDigits(u32 capacity, u32 cells, u32 anims) {
  constexpr u32 digitCells = 3, digitAnims = 4;
  Gfx *g = VosktchAppGraphics_Alloc<Gfx>(capacity);
  if (g && !VosktchAppGraphics_LoadSpriteData(&g->spriteData, cells, anims, &g->digitData, digitCells, digitAnims)) {
    Heap_Free(g);
    return nullptr;
  }
  return g;
}
// An app's sprites whose last ones, from `firstDigit`, are digits: the
// digit tiles of archive 12 at character 0 and the app's `spriteTiles` at
// character 80, which its other sprites draw from.
template <typename Gfx>
static void VosktchAppGraphics_SetupDigitSprites(Gfx *g, const VosktchAnimationAnimData *animData, u32 firstDigit,
                                                 u32 spriteTiles) {
  constexpr u32 digitTiles = 2, spriteCharacter = 80, tileBytes = 32;
  Graphics_LoadObjectTiles(VOSKTCH_ARCHIVE, digitTiles, DS_SCREEN_SUB, 0, 0, TRUE, VOSKTCH_APP_HEAP);
  Graphics_LoadObjectTiles(VOSKTCH_ARCHIVE, spriteTiles, DS_SCREEN_SUB, spriteCharacter * tileBytes, 0, TRUE,
                           VOSKTCH_APP_HEAP);
  for (u32 i = 0; i < std::size(g->sprites); i++) {
    const bool digit = i >= firstDigit;
    g->sprites[i] = VosktchAnimation_SetupNewAnimatedSprite(g->animationManager, &animData[i],
                                                            digit ? &g->digitData : &g->spriteData);
    if (g->sprites[i] && !digit) VosktchAnimation_SetSpriteCharNo(g->sprites[i], spriteCharacter);
  }
}
template <typename Gfx>
static void VosktchAppGraphics_UnloadDigitSprites(Gfx *g) {
  for (auto &s : g->sprites)
    if (s) VosktchAnimation_RemoveAnimatedSprite(g->animationManager, s), s = nullptr;
  VosktchAnimation_FreeSpriteData(&g->spriteData);
  VosktchAnimation_FreeSpriteData(&g->digitData);
}
// A sprite's sequence, and sprites `first` to `last` hidden or shown.
template <typename Gfx>
static void VosktchAppGraphics_Show(Gfx *g, u32 sprite, u32 sequence) {
  if (g->sprites[sprite]) VosktchAnimation_UpdateAnimationIdx(g->sprites[sprite], sequence);
}
template <typename Gfx>
static void VosktchAppGraphics_Hide(Gfx *g, u32 first, u32 last, bool hidden) {
  for (u32 i = first; i <= last; i++)
    if (g->sprites[i]) VosktchAnimation_HideSprite(g->sprites[i], hidden);
}

}  // namespace QZ_NS
