// The trainer counter app, in an overlay of its own: the chains read from
// the radar when it starts, the running one followed every frame, and a
// press on a filled record starting its jump once no jump runs.
#include "f/trainer_counter.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/heap.h"
#include "f/vosktch_app_frame.h"
#include "f/vosktch_graphics.h"
#include "f/vosktch_system.h"
#include "f/wild_encounters.h"

namespace QZ_NS {

// One touch area per record, in record order, from the ROM.
QZ_MACHDATA static TouchScreenHitTable sVrenHitboxes[TRAINER_COUNTER_RECORDS];
QZ_ASSET(QZ_GAME_CODE, "trainer_counter_Init.sVrenHitboxes", sVrenHitboxes, "u8*4")

namespace {

using App = VosktchTrainerCounter;

// The running chain's length, and its species while it runs.
void ReadActiveChain(FieldSystem *fs, u32 *species, u32 *length) {
  *length = RadarChainRecords_GetActiveChain(fs);
  *species = *length != 0 ? GetRadarSpecies(fs) : 0;
}

BOOL Init(App *a, VosktchSystem *system, u32) {
  FieldSystem *fs = VosktchSystem_GetFieldSystem(system);
  TrainerCounterChains *c = &a->chains;
  ReadActiveChain(fs, &c->activeSpecies, &c->activeLength);
  for (u32 k = 0; k < TRAINER_COUNTER_RECORDS; k++) {
    c->recordSpecies[k] = RadarChainRecords_GetSpecies(fs, k);
    c->recordLength[k] = RadarChainRecords_GetChainCount(fs, k);
  }
  c->filledSlots = RadarChainRecords_GetNumFilledSlots(fs);
  c->selected = 0;
  if (!VosktchTrainerCounterGraphics_New(&a->graphics, c)) return FALSE;
  a->state = a->subState = a->exitRequested = 0;
  if (!VosktchApp_NewButtons(a, sVrenHitboxes, TRAINER_COUNTER_RECORDS, VosktchTrainerCounterGraphics_Free))
    return FALSE;
  a->system = system;
  return TRUE;
}

void Free(App *a) { VosktchApp_FreeWithButtons(a, VosktchTrainerCounterGraphics_Free); }

BOOL State_LoadApp(App *a) {
  return VosktchApp_StateLoad(a, VosktchTrainerCounterGraphics_StartTask, VosktchTrainerCounterGraphics_TaskIsNotActive,
                              TRAINER_COUNTER_STATE_UPDATE, TRAINER_COUNTER_STATE_UNLOAD);
}

// A press waits while a jump runs; one on an empty record is dropped.
BOOL State_UpdateApp(App *a) {
  if (a->exitRequested) {
    VosktchApp_ChangeState(a, TRAINER_COUNTER_STATE_UNLOAD, TRAINER_COUNTER_STATE_UNLOAD);
    return FALSE;
  }
  TrainerCounterChains *c = &a->chains;
  u32 species;
  ReadActiveChain(VosktchSystem_GetFieldSystem(a->system), &species, &c->activeLength);
  if (species != c->activeSpecies) {
    c->activeSpecies = species;
    VosktchTrainerCounterGraphics_StartTask(a->graphics, TRAINER_COUNTER_GFX_REFRESH);
    return FALSE;
  }
  if (!VosktchTrainerCounterGraphics_TaskIsNotActive(a->graphics, TRAINER_COUNTER_GFX_CRY) ||
      a->buttonEvent != VOSKTCH_BUTTON_EVENT_PRESSED)
    return FALSE;
  if (a->buttonIndex < c->filledSlots && a->buttonIndex < TRAINER_COUNTER_RECORDS && c->recordLength[a->buttonIndex]) {
    c->selected = a->buttonIndex;
    VosktchTrainerCounterGraphics_StartTask(a->graphics, TRAINER_COUNTER_GFX_CRY);
  }
  a->buttonEvent = 0;
  return FALSE;
}

BOOL State_UnloadApp(App *a) {
  return VosktchApp_StateUnload(a, VosktchTrainerCounterGraphics_StartTask, VosktchTrainerCounterGraphics_NoActiveTasks);
}

}  // namespace

QZ_MACHDATA static BOOL (*sStateFuncs[TRAINER_COUNTER_STATE_COUNT])(VosktchTrainerCounter *) = {
    State_LoadApp, State_UpdateApp, State_UnloadApp};

VOSKTCH_APP_REGISTRATION(0125, (VosktchApp_NewApp<App, sStateFuncs, Free, Init>), VosktchApp_Exit<App>)

}  // namespace QZ_NS
