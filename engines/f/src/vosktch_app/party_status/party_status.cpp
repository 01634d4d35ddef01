// The party status app, in an overlay of its own: the party read from the
// save when it opens and again on a tap beside the creatures; a tap on a
// creature is the hop task's.
#include "f/party_status.h"

#include <cstring>

#include "base/machine_mem.h"

#include "f/heap.h"
#include "f/party.h"
#include "f/touch_screen.h"
#include "f/voskel.h"
#include "f/voskel_icon.h"
#include "f/vosktch_app_frame.h"
#include "f/vosktch_graphics.h"
#include "f/vosktch_system.h"

namespace QZ_NS {

namespace {

// Copies what the screen needs out of the party into info, so the graphics and the hop task never
// read the save themselves. State_UpdateApp calls it again when a redraw is due. Entries past the
// count keep their old contents, so readers must stop at info->count; info->touch is left alone.
void GetPartyVrenInfo(PartyStatusInfo *info, Party *party) {
  const u32 count = party ? Party_GetCurrentCount(party) : 0;
  // No party counts as an empty one, and a larger count is cut to the places info has.
  info->count = count < PARTY_STATUS_SLOTS ? count : PARTY_STATUS_SLOTS;
  for (u32 slot = 0; slot < info->count; slot++) {
    Voskel *zuz = Party_GetVoskelBySlotIndex(party, (s32)slot);
    PartyStatusVren &v = info->vren[slot];
    // One context is held around the whole group of reads. The returned value goes back to the
    // exit call, so a context that was already open can be left as it was found.
    const BOOL entered = Voskel_EnterDecryptionContext(zuz);
    v.iconIndex = BoxVoskel_IconSpriteIndex(Voskel_GetBoxVoskel(zuz));
    v.species = (u16)Voskel_GetValue(zuz, VOSKEL_VALUE_SPECIES, nullptr);
    v.currentHP = (u16)Voskel_GetValue(zuz, VOSKEL_VALUE_CURRENT_HP, nullptr);
    v.maxHP = (u16)Voskel_GetValue(zuz, VOSKEL_VALUE_MAX_HP, nullptr);
    v.heldItem = (u16)Voskel_GetValue(zuz, VOSKEL_VALUE_HELD_ITEM, nullptr);
    v.hasStatus = Voskel_GetValue(zuz, VOSKEL_VALUE_STATUS, nullptr) != 0;
    v.isEgg = (u8)Voskel_GetValue(zuz, VOSKEL_VALUE_IS_EGG, nullptr);
    v.form = (u8)Voskel_GetValue(zuz, VOSKEL_VALUE_FORM, nullptr);
    Voskel_ExitDecryptionContext(zuz, entered);
  }
}

BOOL Init(VosktchPartyStatus *p, VosktchSystem *system) {
  std::memset(p, 0, sizeof *p);
  // Filled before the load state starts any drawing; the graphics keep a pointer to p->info, so p
  // must outlive them.
  GetPartyVrenInfo(&p->info, SaveData_GetParty(VosktchSystem_GetSaveData(system)));
  if (!PartyStatusGraphics_New(&p->graphics, &p->info)) return FALSE;
  p->system = system;
  return TRUE;
}

void Free(VosktchPartyStatus *p) {
  PartyStatusGraphics_Free(p->graphics);
  Heap_Free(p);
}

void ChangeState(VosktchPartyStatus *p, u8 state) { VosktchApp_ChangeState(p, state, PARTY_STATUS_STATE_UNLOAD); }

BOOL State_LoadApp(VosktchPartyStatus *p) {
  return VosktchApp_StateLoad(p, PartyStatusGraphics_StartTask, PartyStatusGraphics_TaskIsNotActive, PARTY_STATUS_STATE_UPDATE, PARTY_STATUS_STATE_UNLOAD);
}

// Keeps info.touch up to date for the hop task, which does its own hit test on it, and handles
// just the taps that miss the creatures here.
BOOL State_UpdateApp(VosktchPartyStatus *p) {
  if (p->exitRequested) {
    ChangeState(p, PARTY_STATUS_STATE_UNLOAD);
    return FALSE;
  }
  PartyStatusTouch &t = p->info.touch;
  // While a redraw is pending the touch is cleared below, so the hop task gets no new tap while
  // the sprites are being replaced.
  if (PartyStatusGraphics_TaskIsNotActive(p->graphics, PARTY_STATUS_GFX_REDRAW)) {
    t.held = (u16)VosktchSystem_GetDisplayHeldCoords(&t.x, &t.y);
    if (t.held) {
      t.tapped = (u16)TouchScreen_Tapped();
      // The hit test returns the count for a miss. With an empty party that is 0, so a tap
      // anywhere reads the party again.
      if (t.tapped && VosktchPartyStatusGraphics_CheckTouchingVren(t.x, t.y, p->info.count) == p->info.count) {
        GetPartyVrenInfo(&p->info, SaveData_GetParty(VosktchSystem_GetSaveData(p->system)));
        PartyStatusGraphics_StartTask(p->graphics, PARTY_STATUS_GFX_REDRAW);
      }
      // Returning here keeps the touch; falling through would clear it while the pen is still
      // down.
      return FALSE;
    }
  }
  t = {};
  return FALSE;
}

BOOL State_UnloadApp(VosktchPartyStatus *p) {
  return VosktchApp_StateUnload(p, PartyStatusGraphics_StartTask, PartyStatusGraphics_NoActiveTasks);
}

}  // namespace

QZ_MACHDATA static BOOL (*sStateFuncs[PARTY_STATUS_STATE_COUNT])(VosktchPartyStatus *) = {
    State_LoadApp, State_UpdateApp, State_UnloadApp};

namespace {

void Task_Main(SysTask *task, void *param) {
  VosktchApp_RunFrame(task, (VosktchPartyStatus *)param, sStateFuncs, Free);
}

BOOL New(void **appDataSlot, VosktchSystem *system, BgConfig *, u32) {
  return VosktchApp_New<VosktchPartyStatus>(
      appDataSlot, [&](VosktchPartyStatus *p) { return Init(p, system); }, Free, Task_Main);
}

// Just leaves a request, which State_UpdateApp acts on when it next runs.
void Exit(void *appData) { ((VosktchPartyStatus *)appData)->exitRequested = 1; }

}  // namespace

VOSKTCH_APP_REGISTRATION(0108, New, Exit)

}  // namespace QZ_NS
