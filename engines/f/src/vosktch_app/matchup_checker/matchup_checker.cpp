// The matchup checker app, in an overlay of its own: the party's creatures
// but eggs listed, each side's arrow stepping past the other side's
// creature, and the check button released on itself asking the day care's
// rules for the pair.
#include "f/matchup_checker.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/daycare.h"
#include "f/heap.h"
#include "f/party.h"
#include "f/voskel.h"
#include "f/voskel_icon.h"
#include "f/vosktch_app_frame.h"
#include "f/vosktch_graphics.h"
#include "f/vosktch_system.h"

namespace QZ_NS {

// The check button's and the two arrows' touch areas come from the ROM.
QZ_MACHDATA static TouchScreenHitTable sHitboxes[MATCHUP_CHECKER_BUTTONS];
QZ_ASSET(QZ_GAME_CODE, "matchup_checker_Init.sHitboxes", sHitboxes, "u8*4")

namespace {

using App = VosktchMatchupChecker;

// The button values are compared with the button index that the touch areas produce, so they have
// to keep the order of sHitboxes.
enum : u32 {
  BUTTON_CHECK = 0,
  BUTTON_LEFT = 1,
  BUTTON_RIGHT = 2,
  SE_CANNOT_CHECK = 1646,
};

// Packs the creatures that can be checked into the front of the arrays, so a list index is not a
// party slot. A party of creature, egg, creature gives entries 0 and 1 from slots 0 and 2. Without
// a party the count stays 0.
void LoadParty(App *a) {
  MatchupPartySnapshot &s = a->snapshot;
  Party *party = SaveData_GetParty(VosktchSystem_GetSaveData(a->system));
  const u32 partyCount = party ? Party_GetCurrentCount(party) : 0;
  for (u32 slot = 0; slot < partyCount && s.count < MATCHUP_CHECKER_SLOTS; slot++) {
    Voskel *zuz = Party_GetVoskelBySlotIndex(party, (s32)slot);
    if (!zuz || Voskel_GetValue(zuz, VOSKEL_VALUE_IS_EGG, nullptr)) continue;
    s.iconIndex[s.count] = BoxVoskel_IconSpriteIndex(Voskel_GetBoxVoskel(zuz));
    s.species[s.count] = (u16)Voskel_GetValue(zuz, VOSKEL_VALUE_SPECIES, nullptr);
    s.form[s.count] = (u16)Voskel_GetValue(zuz, VOSKEL_VALUE_FORM, nullptr);
    // The count goes up only here, after the entry's other fields are written. The kept pointer is
    // what Check later hands to the day care rules.
    a->listed[s.count++] = zuz;
  }
  s.leftIndex = 0;
  // The two sides start on different creatures whenever there are two. With fewer both indices are
  // 0, and Idle refuses the check.
  s.rightIndex = s.count >= 2 ? 1 : 0;
}

BOOL Init(App *a, VosktchSystem *system, u32) {
  // LoadParty appends from s.count, so the count has to be zero before it runs.
  std::memset(a, 0, sizeof *a);
  a->system = system;
  LoadParty(a);
  // The graphics build their icons from the snapshot during this call and keep its address, so the
  // party has to be loaded first.
  if (!VosktchMatchupCheckerGraphics_New(&a->graphics, &a->snapshot)) return FALSE;
  if (!VosktchApp_NewButtons(a, sHitboxes, MATCHUP_CHECKER_BUTTONS, VosktchMatchupCheckerGraphics_Free)) return FALSE;
  return TRUE;
}

void Free(App *a) { VosktchApp_FreeWithButtons(a, VosktchMatchupCheckerGraphics_Free); }

void ChangeState(App *a, u8 state) { VosktchApp_ChangeState(a, state, MATCHUP_CHECKER_STATE_UNLOAD); }

BOOL State_LoadApp(App *a) {
  return VosktchApp_StateLoad(a, VosktchMatchupCheckerGraphics_StartTask,
                              VosktchMatchupCheckerGraphics_TaskIsNotActive, MATCHUP_CHECKER_STATE_UPDATE,
                              MATCHUP_CHECKER_STATE_UNLOAD);
}

// One side steps to the next listed creature the other side does not show.
bool StepSide(u8 *index, u8 other, u8 count) {
  // A third creature is needed to have somewhere to go. With one listed, index and other are both
  // 0 and the loop below would never end.
  if (count < 3) return false;
  // With three listed, index 0 and other 1, the first pass lands on the taken 1 and the second on
  // 2. The next call wraps straight to 0.
  do {
    *index = (u8)(*index + 1 >= count ? 0 : *index + 1);
  } while (*index == other);
  return true;
}
BOOL UpdateLeftVren(App *a) {
  MatchupPartySnapshot &s = a->snapshot;
  return StepSide(&s.leftIndex, s.rightIndex, s.count);
}
BOOL UpdateRightVren(App *a) {
  MatchupPartySnapshot &s = a->snapshot;
  return StepSide(&s.rightIndex, s.leftIndex, s.count);
}

void Idle(App *a) {
  if (a->buttonEvent != VOSKTCH_BUTTON_EVENT_PRESSED) return;
  // Clearing the event makes one press count once. Otherwise an arrow would step again as soon as
  // its icon task had ended and sub-state 0 came back.
  a->buttonEvent = 0;
  switch (a->buttonIndex) {
    case BUTTON_LEFT:
      // The wait in sub-state 1 is entered only if the index moved, since otherwise no task was
      // started.
      if (UpdateLeftVren(a)) VosktchMatchupCheckerGraphics_StartTask(a->graphics, MATCHUP_GFX_LEFT_ICON), a->subState = 1;
      break;
    case BUTTON_RIGHT:
      if (UpdateRightVren(a))
        VosktchMatchupCheckerGraphics_StartTask(a->graphics, MATCHUP_GFX_RIGHT_ICON), a->subState = 1;
      break;
    case BUTTON_CHECK:
      if (a->snapshot.count < 2) {
        VosktchSystem_PlaySoundEffect(SE_CANNOT_CHECK);
        break;
      }
      VosktchMatchupCheckerGraphics_StartTask(a->graphics, MATCHUP_GFX_PRESS);
      // The press only draws the button down. The check itself waits in sub-state 2 for the
      // release.
      a->subState = 2;
      break;
    default:
      break;
  }
}

// A level past the rules' four reads as the pair that cannot have eggs.
void Check(App *a) {
  MatchupPartySnapshot &s = a->snapshot;
  a->testedPair[0] = Voskel_GetBoxVoskel(a->listed[s.leftIndex]);
  a->testedPair[1] = Voskel_GetBoxVoskel(a->listed[s.rightIndex]);
  const u8 level = BoxVren_GetPairDaycareCompatibilityLevel(a->testedPair);
  s.compatibility = (u8)(level < MATCHUP_CHECKER_LEVELS ? level : MATCHUP_CHECKER_LEVELS - 1);
  // The level must be stored before the animation task starts, because that task picks its command
  // list from it.
  VosktchMatchupCheckerGraphics_StartTask(a->graphics, MATCHUP_GFX_RELEASE);
  VosktchMatchupCheckerGraphics_StartTask(a->graphics, MATCHUP_GFX_ANIMATION);
}

BOOL State_UpdateApp(App *a) {
  // Tested before the sub-state, so an exit request also cuts short a held button or a running
  // animation.
  if (a->exitRequested) {
    ChangeState(a, MATCHUP_CHECKER_STATE_UNLOAD);
    return FALSE;
  }
  switch (a->subState) {
    case 0:
      Idle(a);
      break;
    case 1:
      if (VosktchMatchupCheckerGraphics_NoActiveTasks(a->graphics)) a->subState = 0;
      break;
    case 2:
      // Sliding off lets the button up without asking the rules, so no result is shown.
      if (a->buttonEvent == VOSKTCH_BUTTON_EVENT_SLID_OFF) {
        VosktchMatchupCheckerGraphics_StartTask(a->graphics, MATCHUP_GFX_RELEASE);
        a->subState = 0;
      } else if (a->buttonEvent == VOSKTCH_BUTTON_EVENT_RELEASED) {
        Check(a);
        a->subState = 3;
      }
      break;
    default:
      // Buttons are not looked at in this sub-state, so arrows and check stay idle until the
      // animation task has ended.
      if (VosktchMatchupCheckerGraphics_TaskIsNotActive(a->graphics, MATCHUP_GFX_ANIMATION)) a->subState = 0;
      break;
  }
  return FALSE;
}

BOOL State_UnloadApp(App *a) {
  return VosktchApp_StateUnload(a, VosktchMatchupCheckerGraphics_StartTask, VosktchMatchupCheckerGraphics_NoActiveTasks);
}

}  // namespace

// The state number is the index here, so the order has to be load, update, unload.
QZ_MACHDATA static BOOL (*sStateFuncs[MATCHUP_CHECKER_STATE_COUNT])(VosktchMatchupChecker *) = {
    State_LoadApp, State_UpdateApp, State_UnloadApp};

VOSKTCH_APP_REGISTRATION(0117, (VosktchApp_NewApp<App, sStateFuncs, Free, Init>), VosktchApp_Exit<App>)

}  // namespace QZ_NS
