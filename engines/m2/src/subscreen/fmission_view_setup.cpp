// The festival mission view's event requests: a request stored by a button
// or dialogue becomes its field event only in the event check, behind a
// call event that first plays the button's feedback.
#include "m2/fmission_view.h"

#include <cstring>

#include "m2/beacon_status.h"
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

enum : u32 {
  FEEDBACK_PRESS = 0,
  FEEDBACK_FLASH = 2,
  PHRASE_KIND = 14,
  PASS_POWER_FROM_MISSION_VIEW = 1,
};

struct CallWork {
  FMissionView *view;
  GameSystem *system;
  Field *field;
  GameEvent *event;
  u32 feedback;
  u32 argument;
  u8 started;
  u8 pad[3];
};
static_assert(sizeof(CallWork) <= 56, "the call event's work");

BOOL FeedbackDone(CallWork *w) {
  FMissionView *view = w->view;
  if (w->feedback == FEEDBACK_PRESS) {
    if (!w->started) {
      FMissionView_SetButtonState(view, w->argument, FMISSION_BUTTON_PRESS);
      w->started = 1;
      return FALSE;
    }
    return !FMissionView_IsButtonAnimating(view, w->argument);
  }
  return !view->menu || BeaconViewMenu_WaitFlash(view->menu, w->argument);
}

BOOL CallEvent(GameEvent *event, int *, void *data) {
  CallWork *w = (CallWork *)data;
  if (!FeedbackDone(w)) return FALSE;
  w->view->eventRunning = 0;
  w->view->callFinished = 1;
  if (!w->event) return TRUE;
  GameEvent_Replace(event, w->event);
  return FALSE;
}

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
      return EventPhraseInput_Create(sys, view->field, nullptr, PHRASE_KIND,
                                     view->status ? BeaconStatus_GetGreetingChanged(view->status) : nullptr);
    default: return nullptr;
  }
}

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

void FMissionViewSetup_RequestEvent(FMissionView *view, u16 request) {
  view->request = request;
  view->callFinished = 0;
}

void FMissionViewSetup_ClearEventRequest(FMissionView *view) { view->request = FMISSION_REQ_NONE; }

GameEvent *FMissionViewSetup_CheckEvent(FMissionView *view, BOOL allowed) {
  if (!allowed || !Known(view->request)) return nullptr;
  u32 feedback = FEEDBACK_PRESS, argument = 0;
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
  view->eventRunning = 1;
  FMissionViewSetup_ClearEventRequest(view);
  return call;
}

} // namespace QZ_NS
