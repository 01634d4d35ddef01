// The friendship checker app, in an overlay of its own: the party's
// creatures, eggs skipped, each with a mood and its strength from its
// friendship's tier; the touch sampled for the icons every frame.
#include "f/friendship_checker.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/heap.h"
#include "f/party.h"
#include "f/touch_screen.h"
#include "f/voskel.h"
#include "f/voskel_icon.h"
#include "f/vosktch_app_frame.h"
#include "f/vosktch_graphics.h"
#include "f/vosktch_system.h"

namespace QZ_NS {

// Ascending friendship thresholds, from the ROM.
QZ_MACHDATA static u8 friendshipTiers[FRIENDSHIP_CHECKER_TIERS];
QZ_ASSET(QZ_GAME_CODE, "friendship_checker_friendshipTiers", friendshipTiers, "u8")

namespace {

// Returns how many thresholds the friendship has reached, which works only while the table
// ascends. A value equal to a threshold has reached it: if the first three were 10, 20 and 30, a
// friendship of 20 would give 2. Past the last one the result is FRIENDSHIP_CHECKER_TIERS.
u32 GetFriendshipLevel(u32 friendship) {
  for (u32 i = 0; i < FRIENDSHIP_CHECKER_TIERS; i++)
    if (friendship < friendshipTiers[i]) return i;
  return FRIENDSHIP_CHECKER_TIERS;
}

BOOL Init(VosktchFriendshipChecker *f, VosktchSystem *system) {
  std::memset(f, 0, sizeof *f);
  Party *party = SaveData_GetParty(VosktchSystem_GetSaveData(system));
  // With no party the count is 0, and the app still opens with an empty list.
  const u32 partyCount = party ? Party_GetCurrentCount(party) : 0;
  // Two counters run here: slot walks the party and count walks the output. A skipped egg
  // therefore leaves no gap in the list, and an entry's index need not be its party slot.
  for (u32 slot = 0; slot < partyCount && f->data.count < FRIENDSHIP_CHECKER_SLOTS; slot++) {
    Voskel *zuz = Party_GetVoskelBySlotIndex(party, (s32)slot);
    if (Voskel_GetValue(zuz, VOSKEL_VALUE_IS_EGG, nullptr)) continue;
    FriendshipCheckerVren &v = f->data.vren[f->data.count++];
    v.species = (u16)Voskel_GetValue(zuz, VOSKEL_VALUE_SPECIES, nullptr);
    v.form = (u16)Voskel_GetValue(zuz, VOSKEL_VALUE_FORM, nullptr);
    v.iconIndex = BoxVoskel_IconSpriteIndex(Voskel_GetBoxVoskel(zuz));
    const u32 tier = GetFriendshipLevel(Voskel_GetValue(zuz, VOSKEL_VALUE_FRIENDSHIP, nullptr));
    // Strength grows away from tier 3, the neutral middle. Tiers 0, 1 and 2 give unfriendly 3, 2
    // and 1; tier 4 gives friendly 1 and tier 5 friendly 2.
    if (tier <= 2) {
      v.mood = FRIENDSHIP_MOOD_UNFRIENDLY, v.intensity = (u8)(3 - tier);
    } else if (tier == 3) {
      v.mood = FRIENDSHIP_MOOD_NEUTRAL, v.intensity = 0;
    } else {
      v.mood = FRIENDSHIP_MOOD_FRIENDLY, v.intensity = (u8)(tier - 3);
    }
  }
  // The list is filled before the graphics are given its address, so they can rely on it from the
  // start.
  if (!VosktchFriendshipCheckerGraphics_New(&f->graphics, &f->data)) return FALSE;
  f->system = system;
  return TRUE;
}

void Free(VosktchFriendshipChecker *f) {
  // The graphics were handed a pointer into this block, so they go first.
  VosktchFriendshipCheckerGraphics_Free(f->graphics);
  Heap_Free(f);
}

void ChangeState(VosktchFriendshipChecker *f, u8 state) { VosktchApp_ChangeState(f, state, FRIENDSHIP_CHECKER_STATE_UNLOAD); }

BOOL State_LoadApp(VosktchFriendshipChecker *f) {
  return VosktchApp_StateLoad(f, VosktchFriendshipCheckerGraphics_StartTask, VosktchFriendshipCheckerGraphics_TaskIsNotActive, FRIENDSHIP_CHECKER_STATE_UPDATE, FRIENDSHIP_CHECKER_STATE_UNLOAD);
}

BOOL State_UpdateApp(VosktchFriendshipChecker *f) {
  if (f->exitRequested) {
    ChangeState(f, FRIENDSHIP_CHECKER_STATE_UNLOAD);
    return FALSE;
  }
  // The touch sits in the data shared with the graphics, so writing it here is all it takes to
  // pass it on.
  FriendshipCheckerTouch &t = f->data.touch;
  // The coordinates are filled in by the same call that tells whether the display is held. On
  // release the whole record is cleared, so no old position or tap lingers.
  t.held = (u16)VosktchSystem_GetDisplayHeldCoords(&t.x, &t.y);
  if (t.held)
    t.tapped = (u16)TouchScreen_Tapped();
  else
    t = {};
  return FALSE;
}

BOOL State_UnloadApp(VosktchFriendshipChecker *f) {
  return VosktchApp_StateUnload(f, VosktchFriendshipCheckerGraphics_StartTask, VosktchFriendshipCheckerGraphics_NoActiveTasks);
}

}  // namespace

// The order must match the FRIENDSHIP_CHECKER_STATE values that index it.
QZ_MACHDATA static BOOL (*sStateFuncs[FRIENDSHIP_CHECKER_STATE_COUNT])(VosktchFriendshipChecker *) = {
    State_LoadApp, State_UpdateApp, State_UnloadApp};

namespace {

void Task_Main(SysTask *task, void *param) {
  VosktchApp_RunFrame(task, (VosktchFriendshipChecker *)param, sStateFuncs, Free);
}

BOOL New(void **appDataSlot, VosktchSystem *system, BgConfig *, u32) {
  return VosktchApp_New<VosktchFriendshipChecker>(
      appDataSlot, [&](VosktchFriendshipChecker *f) { return Init(f, system); }, Free, Task_Main);
}

// State_UpdateApp sees this flag before it samples the touch and moves on to unloading.
void Exit(void *appData) { ((VosktchFriendshipChecker *)appData)->exitRequested = 1; }

}  // namespace

VOSKTCH_APP_REGISTRATION(0109, New, Exit)

}  // namespace QZ_NS
