// The frame every watch app runs in: the per-frame task that updates the
// app's buttons and runs its state, freeing the app once its unloading
// state is done, and New, which makes the record and starts that task.
#pragma once
#include "base/qz_types.h"

#include "f/bg_config.h"
#include "f/heap.h"
#include "f/sys_task.h"
#include "f/vosktch_graphics.h"
#include "f/vosktch_system.h"

namespace QZ_NS {

// One frame of an app whose record holds `state` and `system`, and the
// `buttonManager` of an app with buttons; the task ends once the app has
// freed itself.
template <typename App, u32 Count>
void VosktchApp_RunFrame(SysTask *task, App *app, BOOL (*const (&states)[Count])(App *), void (*free)(App *)) {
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
BOOL VosktchApp_New(void **appDataSlot, Init init, void (*free)(App *), SysTaskFunc main) {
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

}  // namespace QZ_NS
