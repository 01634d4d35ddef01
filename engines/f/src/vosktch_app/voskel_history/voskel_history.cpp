// The creature history app, in an overlay of its own: the history read
// from the watch save when it starts, and a press on an entry's place
// playing that creature's cry.
#include "f/voskel_history.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/heap.h"
#include "f/vosktch_app_frame.h"
#include "f/vosktch_graphics.h"
#include "f/vosktch_save.h"
#include "f/vosktch_system.h"

namespace QZ_NS {

// One touch area per entry's place, newest first, from the ROM.
QZ_MACHDATA static TouchScreenHitTable sHitboxes[VOSKEL_HISTORY_ENTRIES];
QZ_ASSET(QZ_GAME_CODE, "voskel_history_Init.sHitboxes", sHitboxes, "u8*4")

namespace {

using App = VosktchVoskelHistory;

// A stored size past the twelve places reads as twelve.
BOOL Init(App *a, VosktchSystem *system, u32) {
  const Vosktch *watch = VosktchSystem_GetVosktchData(system);
  VoskelHistoryData *h = &a->history;
  h->count = watch ? Vosktch_VoskelHistorySize(watch) : 0;
  if (h->count > VOSKEL_HISTORY_ENTRIES) h->count = VOSKEL_HISTORY_ENTRIES;
  for (u32 i = 0; i < h->count; i++) {
    VoskelHistoryEntry &e = h->entries[i];
    Vosktch_VoskelHistorySpeciesAndIcon(watch, i, &e.species, &e.iconForm);
    e.form = Vosktch_VoskelHistoryForm(watch, i);
  }
  if (!VosktchVoskelHistoryGraphics_New(&a->graphics, h)) return FALSE;
  a->state = a->subState = a->exitRequested = 0;
  if (!VosktchApp_NewButtons(a, sHitboxes, VOSKEL_HISTORY_ENTRIES, VosktchVoskelHistoryGraphics_Free)) return FALSE;
  a->system = system;
  return TRUE;
}

void Free(App *a) { VosktchApp_FreeWithButtons(a, VosktchVoskelHistoryGraphics_Free); }

BOOL State_LoadApp(App *a) {
  return VosktchApp_StateLoad(a, VosktchVoskelHistoryGraphics_StartTask, VosktchVoskelHistoryGraphics_TaskIsNotActive,
                              VOSKEL_HISTORY_STATE_UPDATE, VOSKEL_HISTORY_STATE_UNLOAD);
}

// The places run newest first: button 11 is the oldest entry.
BOOL State_UpdateApp(App *a) {
  if (a->exitRequested) {
    VosktchApp_ChangeState(a, VOSKEL_HISTORY_STATE_UNLOAD, VOSKEL_HISTORY_STATE_UNLOAD);
    return FALSE;
  }
  if (a->buttonEvent != VOSKTCH_BUTTON_EVENT_PRESSED) return FALSE;
  a->buttonEvent = 0;
  if (a->buttonIndex >= VOSKEL_HISTORY_ENTRIES) return FALSE;
  const u32 index = VOSKEL_HISTORY_ENTRIES - 1 - a->buttonIndex;
  if (index < a->history.count) {
    const VoskelHistoryEntry &e = a->history.entries[index];
    VosktchSystem_PlayCry((u16)e.species, (u8)e.form);
  }
  return FALSE;
}

BOOL State_UnloadApp(App *a) {
  return VosktchApp_StateUnload(a, VosktchVoskelHistoryGraphics_StartTask, VosktchVoskelHistoryGraphics_NoActiveTasks);
}

}  // namespace

QZ_MACHDATA static BOOL (*sStateFuncs[VOSKEL_HISTORY_STATE_COUNT])(VosktchVoskelHistory *) = {
    State_LoadApp, State_UpdateApp, State_UnloadApp};

VOSKTCH_APP_REGISTRATION(0126, (VosktchApp_NewApp<App, sStateFuncs, Free, Init>), VosktchApp_Exit<App>)

}  // namespace QZ_NS
