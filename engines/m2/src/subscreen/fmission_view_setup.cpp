// The festival mission view's event requests: a request stored by a button
// or dialogue becomes its field event only in the event check, behind a
// call event that first plays the button's feedback.
#include "m2/fmission_view.h"

#include <cstring>

#include "m2/beacon_status.h"
#include "m2/edition.h"
#include "m2/game_data.h"
#include "m2/pass_power.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/wordset.h"
#include "m2/beacon_view_sub.h"
#include "m2/field_fest_mission.h"
#include "m2/field_ui_events.h"
#include "m2/game_system.h"
#include "m2/services.h"
#include "m2/subscreen_events.h"

namespace QZ_NS {

namespace {

enum : s32 {
  OVL_FESTIVAL = 21,
  OVL_PASS_POWER = 14,
  OVL_PASS_POWER_ACTIVATE = 156,
  OVL_FEST_MISSION = 157,
};

// The two kinds of feedback decide what the argument means: for a press it is a button number, for
// a flash it is the value passed to the menu's flash wait.
enum : u32 {
  FEEDBACK_PRESS = 0,
  FEEDBACK_FLASH = 2,
  PHRASE_KIND = 14,
  PASS_POWER_FROM_MISSION_VIEW = 1,
};

enum : u32 {
  VIEW_HEAP = 112,
  // The limit on tasks at one time, messages included; FMissionView_ShowMessage gives up when no
  // slot is free.
  TASK_SLOTS = 16,
  // Work bytes for each task slot, which have to hold the largest work struct, such as
  // MessageWork.
  TASK_WORK = 128,
  WORD_SLOTS = 8,
  WORD_CHARS = 32,
  EDITION_MORVANE = 23,
  EDITION_LUNVANE = 22,
  FIRST_LINES_DIRECTION = 1,  // a line added enters at the top
};

// Work of the call event, which waits for the feedback and then gives way to the field event.
struct CallWork {
  FMissionView *view;
  GameSystem *system;
  Field *field;
  // The field event, created before the feedback plays; null makes the call event simply end.
  GameEvent *event;
  u32 feedback;
  u32 argument;
  // Set once the button has been put in its pressed state, so the press starts only once.
  u8 started;
  u8 pad[3];
};
static_assert(sizeof(CallWork) <= 56, "the call event's work");

// Polled by CallEvent until it returns TRUE.
BOOL FeedbackDone(CallWork *w) {
  FMissionView *view = w->view;
  if (w->feedback == FEEDBACK_PRESS) {
    if (!w->started) {
      FMissionView_SetButtonState(view, w->argument, FMISSION_BUTTON_PRESS);
      w->started = 1;
      // Waits for at least one more call after starting the press, so the animation is first
      // checked on the next poll.
      return FALSE;
    }
    return !FMissionView_IsButtonAnimating(view, w->argument);
  }
  // A view without a menu counts as done; otherwise the event would wait for a flash that can't
  // happen.
  return !view->menu || BeaconViewMenu_WaitFlash(view->menu, w->argument);
}

// Returns FALSE while the feedback runs. Afterwards it updates the view's flags and either ends or
// turns into the field event.
BOOL CallEvent(GameEvent *event, int *, void *data) {
  CallWork *w = (CallWork *)data;
  if (!FeedbackDone(w)) return FALSE;
  w->view->eventRunning = 0;
  w->view->callFinished = 1;
  if (!w->event) return TRUE;
  // The replacement carries on in this event's place, so FALSE is returned to keep it running.
  GameEvent_Replace(event, w->event);
  return FALSE;
}

// Creates the field event for a request and tells the caller which feedback to play first. Where a
// parameter is passed by address it is a local variable, valid only during the create call.
GameEvent *RealEvent(FMissionView *view, u16 request, u32 *feedback, u32 *argument) {
  GameSystem *sys = view->system;
  switch (request) {
    case FMISSION_REQ_FESTIVAL: {
      u32 mode = 0;
      *feedback = FEEDBACK_PRESS;
      *argument = FMISSION_BUTTON_FESTIVAL;
      return GameEvent_CreateOverlayDelegate(sys, OVL_FESTIVAL, EventFestival_Create, &mode);
    }
    case FMISSION_REQ_RETIRE:
      *feedback = FEEDBACK_FLASH;
      *argument = 0;
      return GameEvent_CreateOverlayDelegate(sys, OVL_FEST_MISSION, EventFestMissionRetire_Create, view->field);
    case FMISSION_REQ_ACTIVATE: {
      // Copies the power before the view's field is reset below, so the activation gets the chosen
      // power and the view no longer holds it.
      u32 param[2] = {view->passPowerToActivate, view->activationArg};
      *feedback = FEEDBACK_FLASH;
      *argument = 1;
      GameEvent *e = GameEvent_CreateOverlayDelegate(sys, OVL_PASS_POWER_ACTIVATE, EventPassPowerActivate_Create, param);
      view->passPowerToActivate = FEST_PASS_NONE;
      return e;
    }
    case FMISSION_REQ_PASS_POWER: {
      s32 from = PASS_POWER_FROM_MISSION_VIEW;
      *feedback = FEEDBACK_PRESS;
      *argument = FMISSION_BUTTON_PASS_POWER;
      return GameEvent_CreateOverlayDelegate(sys, OVL_PASS_POWER, EventPassPower_Create, &from);
    }
    case FMISSION_REQ_PASS_POWER_LIST:
      *feedback = FEEDBACK_FLASH;
      *argument = 0;
      return GameEvent_CreateOverlayDelegate(sys, OVL_PASS_POWER_ACTIVATE, EventPassPowerList_Create, view->field);
    case FMISSION_REQ_GREETING:
      *feedback = FEEDBACK_PRESS;
      *argument = FMISSION_BUTTON_GREETING;
      // The greeting needs no overlay delegate. Without a beacon status it gets null in place of
      // the greeting's changed state.
      return EventPhraseInput_Create(sys, view->field, nullptr, PHRASE_KIND,
                                     view->status ? BeaconStatus_GetGreetingChanged(view->status) : nullptr);
    default: return nullptr;
  }
}

// Has to list the same requests as RealEvent. One missing here is never served; one missing there
// would press button 0 and then end without a field event.
bool Known(u16 request) {
  switch (request) {
    case FMISSION_REQ_FESTIVAL:
    case FMISSION_REQ_RETIRE:
    case FMISSION_REQ_ACTIVATE:
    case FMISSION_REQ_PASS_POWER:
    case FMISSION_REQ_PASS_POWER_LIST:
    case FMISSION_REQ_GREETING: return true;
    default: return false;
  }
}

} // namespace

// Collects the game's data, allocates the view's helpers, builds the graphics and then draws the
// first picture. Drawing comes last because it needs words, mission texts and windows.
FMissionView *FMissionViewSetup_Create(GameSystem *system, FieldSubscreen *subscreen) {
  const HeapID heap = VIEW_HEAP;
  FMissionView *view = (FMissionView *)QJL_HeapAlloc(heap, sizeof(FMissionView), TRUE);
  view->system = system;
  view->subscreen = subscreen;
  view->heap = heap;
  view->gameData = GSYS_GetGameData(system);
  view->field = GSYS_GetField(system);
  view->festival = GSYS_GetLinkFestival(system);
  view->mission = view->festival ? GetFestMissionCfg(view->festival) : nullptr;
  view->status = view->gameData ? GameData_GetBeaconStatus(view->gameData) : nullptr;
  view->pending = LinkFestival_GetLog(view->festival);
  view->log = LinkFestival_GetViewLog(view->festival);
  view->passPowers = LinkFestival_GetPassPowers(view->festival);
  view->count = (u8)FMissionLogFV_GetCount(view->log);
  view->top = (u8)FMissionLogFV_GetTop(view->log);
  // The smaller of the log's count and the number of panels: with three panels, 2 entries show 2
  // lines and 7 entries show 3.
  view->visible = view->count < FMISSION_VIEW_PANELS ? view->count : (u8)FMISSION_VIEW_PANELS;
  view->passPowerToActivate = FEST_PASS_NONE;
  RudaRoziSave *slots = view->gameData ? getRudaRoziBlockAddress(GameData_GetSaveControl(view->gameData)) : nullptr;
  // Only the first stored slot is looked at; it decides whether the pass power button is usable.
  view->firstPassPower = slots ? RudaRoziSave_GetPassPower(slots, 0) : FEST_PASS_NONE;
  view->ownEdition = kIsMorvane2 ? EDITION_MORVANE : EDITION_LUNVANE;
  for (FestMissionLogEntry *&e : view->scratch) e = FMissionLogFV_AllocEntry(heap);
  view->passPower = PassPowerData_Create(heap);
  view->tasks = QJL_TCBExMgrCreate(heap, heap, TASK_SLOTS, TASK_WORK);
  view->words = QJL_WordSetSystemCreate(WORD_SLOTS, WORD_CHARS, heap);
  view->giverName = QJL_StrBufCreate(FEST_NAME_CHARS + 1, heap);
  for (u32 i = 0; i < FMISSION_VIEW_PANELS; i++) {
    view->panels[i].id = (u8)i;
    view->panels[i].ringIndex = (u8)FMISSION_VIEW_FREE;
    // Zero could be a real character id, so -1 marks none. Without it FMissionView_FreeGraphics
    // could free characters that were never allocated here.
    view->panels[i].lookChars = -1;
  }
  // Loaded before FMissionView_DrawMission, which skips the title without it.
  view->missionTexts = getTextFileForFestMissions(heap);
  FMissionView_InitGraphics(view);
  // The first picture: the members counted, the buttons set, button 0 dark without a stored power.
  FMissionView_RefreshMemberCount(view);
  FMissionView_DrawMemberCount(view);
  FMissionView_DrawMission(view);
  // One line per visible entry, the lowest first: each new one goes to the top.
  for (s32 i = (s32)view->visible - 1; i >= 0; i--) {
    // With top 5 and three visible lines the positions run 7, 6, 5, which leaves entry 5
    // uppermost.
    const s32 position = view->top + i;
    if (FMissionLogFV_GetEntry(view->log, view->scratch[0], position))
      FMissionView_AddPanel(view, view->scratch[0], FMissionLogFV_GetIndex(view->log, position), FIRST_LINES_DIRECTION,
                            FALSE);
  }
  FMissionView_SetButtonState(view, FMISSION_VIEW_ALL_BUTTONS, FMISSION_BUTTON_NORMAL);
  // Has to follow the call above, which sets every button to normal.
  if (view->firstPassPower == FEST_PASS_NONE) view->buttonLooks[FMISSION_BUTTON_PASS_POWER] = FMISSION_BUTTON_DISABLED;
  // It starts inactive and dim; the first active frame brightens it.
  view->lastActive = 0;
  // Comes after the lines are added, so their freshly loaded looks are darkened along with the
  // rest.
  FMissionView_Dim(view, TRUE);
  return view;
}

// Accepts null. The order matters, since tasks and graphics still use the view's other members.
void FMissionViewSetup_Free(FMissionView *view) {
  if (!view) return;
  // Tasks keep pointers to the view and draw into its windows, so they end before the graphics go.
  QJL_TCBExMgrFreeTasks(view->tasks);
  QJL_TCBExMgrFree(view->tasks);
  FMissionView_FreeGraphics(view);
  QJL_StrBufFree(view->giverName);
  QJL_WordSetSystemFree(view->words);
  PassPowerData_Free(view->passPower);
  if (view->missionTexts) FestivalText_Free(view->missionTexts);
  for (FestMissionLogEntry *e : view->scratch) QJL_HeapFree(e);
  QJL_HeapFree(view);
}

FMissionView *FMissionView_Create(GameSystem *system, FieldSubscreen *subscreen) {
  return FMissionViewSetup_Create(system, subscreen);
}

void FMissionView_Free(FMissionView *view) { FMissionViewSetup_Free(view); }

// Only stores the request; nothing starts until FMissionViewSetup_CheckEvent. A second request
// before that replaces the first, and callFinished is cleared so that it can report the new call's
// end.
void FMissionViewSetup_RequestEvent(FMissionView *view, u16 request) {
  view->request = request;
  view->callFinished = 0;
}

void FMissionViewSetup_ClearEventRequest(FMissionView *view) { view->request = FMISSION_REQ_NONE; }

// Turns a stored request into a call event, or returns null. When events aren't allowed the
// request stays stored and can be taken up by a later check.
GameEvent *FMissionViewSetup_CheckEvent(FMissionView *view, BOOL allowed) {
  if (!allowed || !Known(view->request)) return nullptr;
  u32 feedback = FEEDBACK_PRESS, argument = 0;
  // The field event is created now, before the feedback, so it takes its parameters from the
  // view's present state.
  GameEvent *real = RealEvent(view, view->request, &feedback, &argument);
  GameEvent *call = GameEvent_Create(view->system, nullptr, CallEvent, sizeof(CallWork));
  CallWork *w = (CallWork *)GameEvent_GetData(call);
  std::memset(w, 0, sizeof *w);
  w->view = view;
  w->system = view->system;
  w->field = view->field;
  w->event = real;
  w->feedback = feedback;
  w->argument = argument;
  // Stays set until CallEvent has seen the feedback finish.
  view->eventRunning = 1;
  // Clearing the request keeps the next check from starting the same event again.
  FMissionViewSetup_ClearEventRequest(view);
  return call;
}

} // namespace QZ_NS
