// The beacon view's flow: its sequences once a frame, the beacons it takes
// from the queue into the log, the touches it answers, the offers it runs
// as tasks, and the requests it turns into field events behind a wait event
// that plays the feedback first. Queued beacons came from other machines:
// one that fails the format checks is dropped without a word.
#include "m2/beacon_view_sub.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "m2/beacon_status.h"
#include "m2/cl_act.h"
#include "m2/edition.h"
#include "m2/event_work.h"
#include "m2/player_info.h"
#include "m2/field_fest_mission.h"
#include "m2/field_menu.h"
#include "m2/field_ui_events.h"
#include "m2/fmission_view.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/key.h"
#include "m2/pass_power.h"
#include "m2/print_queue.h"
#include "m2/qjl_net.h"
#include "m2/services.h"
#include "m2/strbuf.h"
#include "m2/subscreen_events.h"
#include "m2/trainer_card.h"
#include "m2/wih_xnc.h"
#include "m2/wordset.h"

namespace QZ_NS {

namespace {

// Drives the view as a small state machine. BeaconView_Update runs the tasks and then one sequence
// function, whose return value picks the sequence for the next frame; step counts within a
// sequence and is shared between them. What needs a field event is left in request, which freezes
// the view until BeaconView_CheckEvent turns it into a wait event or an inactive frame drops it.
// Offers run as pool tasks counted in pendingTasks, and the waiting sequence holds until that
// count is back at zero. BeaconView_Exit frees the tasks before the things they point at.
enum : s32 {
  OVL_DETAIL = 13,
  OVL_PASS_POWER = 14,
  OVL_MEDAL = 15,
  OVL_PASS_POWER_ACTIVATE = 156,
  OVL_FEST_MISSION = 157,
};

enum : u32 {
  FEEDBACK_PRESS = 0,
  FEEDBACK_TASKS = 1,
  FEEDBACK_FLASH = 2,
  FEEDBACK_MEDAL = 3,
  MEDAL_PRESS_SEQ = 23,
  COOL_DOWN = 90,
  INVITED_BIT = 1 << 3,
  SE_KNOWN = 1353,
  SE_BUTTON = 1356,
  SE_MEDAL = 1356,
  SE_NEW_LINE = 1610,
  GIFT_KINDS_A = 25,
  GIFT_KINDS_B = 27,
  GIFT_KIND_C = 50,
  PHRASE_KIND = 7,
  KIND_THANKS = 24,
  HUB_MODE = 0,
  NEUTRAL = 2,
  MAX_PASSERBY = 99999,
  NEW_LINE_FRAMES = 8,
  MSG_GREETING = 7,
  MSG_THANKED = 3,
  TOTAL_PROMPT_MODE = 2,
  MSG_NEW_SENDER = 22,
  TOTAL_MODE = 1,
  MISSION_TEXT_CHARS = 217,
  VIEW_HEAP = 112,
  TASK_SLOTS = 16,
  TASK_WORK = 128,
  WORD_SLOTS = 8,
  WORD_CHARS = 64,
  NAME_CHARS = 8,
  EDITION_MORVANE = 23,
  EDITION_LUNVANE = 22,
};

// The order matters: OfferTask starts at OFFER_PRINT through its cleared work and climbs with
// step++ as far as OFFER_OPEN.
enum : u32 {
  OFFER_PRINT = 0,
  OFFER_SLIDE_IN,
  OFFER_OPEN,
  OFFER_MENU,
  OFFER_WAIT_ACTIVATION,
  OFFER_WAIT_FLASH,
  OFFER_CLOSE,
  OFFER_END,
};

// The argument depends on the feedback: a button for FEEDBACK_PRESS, a menu item for
// FEEDBACK_FLASH, a panel for FEEDBACK_MEDAL, unused for FEEDBACK_TASKS. The event is null when
// there is no real event to follow. started marks that the animation has been set going.
struct WaitWork {
  BeaconView *view;
  GameSystem *system;
  Field *field;
  GameEvent *event;
  u32 feedback;
  u32 argument;
  u8 started;
};
static_assert(sizeof(WaitWork) <= 56, "the wait event's work");

// The counter is the one raised when the task was started. The task lowers it as it ends, so it
// must outlive the task.
struct OfferWork {
  BeaconView *view;
  s32 *counter;
  u32 passPower;
  u8 source;
  u8 step;
  u8 chosen;
  s32 wait;
};

// Kinds 25, 26, 27 and 50 count as gifts; 24 and 28 don't.
bool IsGiftKind(u32 kind) { return (kind >= GIFT_KINDS_A && kind <= GIFT_KINDS_B) || kind == GIFT_KIND_C; }

bool LineIsGift(BeaconView *view, u32 line) {
  GameBeacon *b = &view->scratch[0];
  if (!view->log || !GameBeaconInfoTable_RingGet(view->log, b, nullptr, view->top + line)) return true;
  return IsGiftKind(GameBeacon_GetType(b));
}

void SetButtonsVisible(BeaconView *view, BOOL on) {
  for (ClActor *b : view->buttons)
    if (b) ClActor_SetVisible(b, on);
}

// Takes one step per task update: two idle steps, the menu, a wait for the chosen result, then
// close and end. Every path to the end passes OFFER_CLOSE, so the offer leaves the status whether
// it was taken or refused.
void OfferTask(QJL_TCBEx *task, void *data) {
  OfferWork *w = (OfferWork *)data;
  BeaconView *view = w->view;
  if (w->wait > 0) return;
  switch (w->step) {
    case OFFER_PRINT:
    case OFFER_SLIDE_IN: w->step++; break;
    case OFFER_OPEN:
      // Without a menu on screen the offer can't be taken: it ends as a no.
      if (!view->menu) {
        w->step = OFFER_CLOSE;
        break;
      }
      if (view->printQueue) BeaconView_SetPrintTimeLimit(view->printQueue, TRUE);
      BeaconViewMenu_Open(view->menu, 0);
      SetButtonsVisible(view, FALSE);
      w->step = OFFER_MENU;
      break;
    case OFFER_MENU: {
      const s32 item = view->menu ? BeaconViewMenu_Update(view->menu) : -1;
      if (item == 0) {
        // The step stays at OFFER_MENU, so the menu answers again after the list was looked at.
        BeaconView_RequestEvent(view, BEACON_REQ_PASS_POWER_LIST);
      } else if (item == 1) {
        // RealEvent reads the pass power from the view and resets it to BEACON_PASS_POWER_NONE;
        // the next step uses that to tell whether the event was made.
        view->passPowerToActivate = (u8)w->passPower;
        BeaconView_RequestEvent(view, BEACON_REQ_ACTIVATE);
        w->step = OFFER_WAIT_ACTIVATION;
      } else if (item == 2) {
        w->chosen = 2;
        w->step = OFFER_WAIT_FLASH;
      }
      break;
    }
    case OFFER_WAIT_ACTIVATION:
      // The task doesn't run while the request stands, so by now the request was either taken or
      // dropped.
      if (view->passPowerToActivate == BEACON_PASS_POWER_NONE) {
        if (view->menu) BeaconViewMenu_Close(view->menu);
        w->step = OFFER_CLOSE;
      } else {
        // The field was busy and dropped the request: ask again.
        view->passPowerToActivate = BEACON_PASS_POWER_NONE;
        w->step = OFFER_MENU;
      }
      break;
    case OFFER_WAIT_FLASH:
      if (!view->menu || BeaconViewMenu_WaitFlash(view->menu, w->chosen)) w->step = OFFER_CLOSE;
      break;
    case OFFER_CLOSE:
      if (w->source == BEACON_OFFER_RECORD)
        BeaconStatus_PopRecord(view->status);
      else
        BeaconStatus_ClearGivenPassPower(view->status);
      SetButtonsVisible(view, TRUE);
      w->step = OFFER_END;
      break;
    default:
      BeaconView_SetButtonAnim(view, BEACON_VIEW_ALL_BUTTONS, BEACON_LOOK_NORMAL);
      if (view->printQueue) BeaconView_SetPrintTimeLimit(view->printQueue, FALSE);
      // Lowered after buttons and print limit are restored, since SeqWait leaves as soon as the
      // count is zero.
      if (w->counter) (*w->counter)--;
      QJL_TCBExRequestEnd(task);
      break;
  }
}

// Polled until it gives TRUE. The animated kinds start their animation on the first call and
// answer FALSE, so its end is tested from the second call on. A missing button, menu or medal
// counts as finished, so the wait can't hang on it.
BOOL FeedbackDone(WaitWork *w) {
  BeaconView *view = w->view;
  switch (w->feedback) {
    case FEEDBACK_PRESS:
      if (!w->started) {
        BeaconView_SetButtonAnim(view, w->argument, BEACON_LOOK_PRESS);
        w->started = 1;
        return FALSE;
      }
      return !BeaconView_IsButtonAnimating(view, w->argument);
    case FEEDBACK_TASKS:
      // BeaconView_Update runs no tasks while the view is inactive, so they are driven from here;
      // otherwise pendingTasks would not fall.
      if (view->tasks) QJL_TCBExMgrUpdate(view->tasks);
      return view->pendingTasks <= 0;
    case FEEDBACK_FLASH: return !view->menu || BeaconViewMenu_WaitFlash(view->menu, w->argument);
    default: {
      ClActor *medal = w->argument < BEACON_VIEW_PANELS ? view->panels[w->argument].medal : nullptr;
      if (!medal) return TRUE;
      if (!w->started) {
        BeaconView_SetActorAnim(medal, MEDAL_PRESS_SEQ);
        w->started = 1;
        return FALSE;
      }
      return !ClActor_IsAnimActive(medal);
    }
  }
}

BOOL WaitEvent(GameEvent *event, int *, void *data) {
  WaitWork *w = (WaitWork *)data;
  if (!FeedbackDone(w)) return FALSE;
  // Cleared before the switch, so BeaconView_Update may dim the view from now on.
  w->view->waitEventRunning = 0;
  if (!w->event) return TRUE;
  // The real event takes over, so the answer is FALSE; TRUE is for a wait with nothing behind it.
  GameEvent_Replace(event, w->event);
  return FALSE;
}

// The config is a copy, since BeaconView_CheckMissionOffer passes the address of a local that is
// gone when the task runs.
struct MissionOfferWork {
  BeaconView *view;
  s32 *counter;
  FestMissionConfig config;
  u8 step;
  u8 chosen;
};

// Steps 0 and 1 idle, 2 opens the menu, 3 reads it, 4 waits for the event, 5 for the flash, 6
// shows the buttons and 7 ends the task. A decline or a missing menu hands the mission to
// LinkFestival_AddRecord.
void MissionOfferTask(QJL_TCBEx *task, void *data) {
  MissionOfferWork *w = (MissionOfferWork *)data;
  BeaconView *view = w->view;
  switch (w->step) {
    case 0:
    case 1: w->step++; break;
    case 2:
      if (!view->menu) {
        if (view->festival) LinkFestival_AddRecord(view->festival, &w->config);
        w->step = 6;
        break;
      }
      if (view->printQueue) BeaconView_SetPrintTimeLimit(view->printQueue, TRUE);
      BeaconViewMenu_Open(view->menu, 0);
      SetButtonsVisible(view, FALSE);
      w->step = 3;
      break;
    case 3: {
      const s32 item = view->menu ? BeaconViewMenu_Update(view->menu) : -1;
      if (item == 0) {
        // Info is shown with MISSION_REFUSAL_NO_FLAG too, and the step stays at 3 so the menu
        // answers again. Other refusals lead to the message, and step 4 ends the offer once that
        // event was made.
        const u32 refusal = BeaconView_CheckMissionRefusal(view, &w->config, FALSE);
        view->offeredMission = w->config;
        view->chosenItem = 0;
        if (refusal == MISSION_REFUSAL_NONE || refusal == MISSION_REFUSAL_NO_FLAG) {
          BeaconView_RequestEvent(view, BEACON_REQ_MISSION_INFO);
        } else {
          view->refusal = refusal;
          BeaconView_RequestEvent(view, BEACON_REQ_MISSION_MESSAGE);
          w->step = 4;
        }
      } else if (item == 1) {
        const u32 refusal = BeaconView_CheckMissionRefusal(view, &w->config, TRUE);
        view->offeredMission = w->config;
        view->chosenItem = 1;
        // Unlike for the info, MISSION_REFUSAL_NO_FLAG blocks the start here.
        if (refusal == MISSION_REFUSAL_NONE) {
          BeaconView_RequestEvent(view, BEACON_REQ_MISSION_START);
        } else {
          view->refusal = refusal;
          BeaconView_RequestEvent(view, BEACON_REQ_MISSION_MESSAGE);
        }
        w->step = 4;
      } else if (item == 2) {
        if (view->festival) LinkFestival_AddRecord(view->festival, &w->config);
        w->chosen = 2;
        w->step = 5;
      }
      break;
    }
    case 4:
      // The start or message event took the offer; a dropped request leaves it.
      if (!isFesMissionAvailable(&view->offeredMission)) {
        if (view->menu) BeaconViewMenu_Close(view->menu);
        w->step = 6;
      } else {
        ClearFesMissionCfg(&view->offeredMission);
        w->step = 3;
      }
      break;
    case 5:
      if (!view->menu || BeaconViewMenu_WaitFlash(view->menu, w->chosen)) w->step = 6;
      break;
    case 6:
      SetButtonsVisible(view, TRUE);
      w->step = 7;
      break;
    default:
      BeaconView_SetButtonAnim(view, BEACON_VIEW_ALL_BUTTONS, BEACON_LOOK_NORMAL);
      if (view->printQueue) BeaconView_SetPrintTimeLimit(view->printQueue, FALSE);
      if (w->counter) (*w->counter)--;
      QJL_TCBExRequestEnd(task);
      break;
  }
}

struct MissionRequest {
  FestMissionConfig config;
  u32 one;
  u32 reason;
};
static_assert(sizeof(MissionRequest) == 52, "a mission request");

// Builds the event for a request and says which feedback comes before it. A request without a case
// gives null and leaves the caller's defaults. A new case needs an entry in Known as well, or
// BeaconView_CheckEvent won't get here.
GameEvent *RealEvent(BeaconView *view, u16 request, u32 *feedback, u32 *argument) {
  GameSystem *sys = view->system;
  const u32 lineParam = (u32)view->selectedLine << 16 | (u32)(view->selectedLine + view->top);
  switch (request) {
    case BEACON_REQ_BACK:
    case BEACON_REQ_INVITED:
      *feedback = FEEDBACK_PRESS;
      *argument = BEACON_BUTTON_BACK;
      // BeaconView_Init reads the log top back, so the next view opens at the head of the list.
      if (view->status) BeaconStatus_SetLogTop(view->status, 0);
      if (view->gameData) GameData_SetHaloxPowerRequest(view->gameData, 0);
      return EventFieldMenuReturn_Create(sys, view->field, HUB_MODE);
    case BEACON_REQ_DETAIL: {
      u32 param = lineParam;
      *feedback = FEEDBACK_TASKS;
      return GameEvent_CreateOverlayDelegate(sys, OVL_DETAIL, EventBeaconDetail_Create, &param);
    }
    case BEACON_REQ_MEDAL: {
      u32 param = lineParam;
      *feedback = FEEDBACK_MEDAL;
      *argument = view->selectedPanel;
      return GameEvent_CreateOverlayDelegate(sys, OVL_MEDAL, EventMedalInfoBeacon_Create, &param);
    }
    case BEACON_REQ_PASS_POWER: {
      s32 from = 0;
      *feedback = FEEDBACK_PRESS;
      *argument = BEACON_BUTTON_PASS_POWER;
      return GameEvent_CreateOverlayDelegate(sys, OVL_PASS_POWER, EventPassPower_Create, &from);
    }
    case BEACON_REQ_ACTIVATE: {
      u32 param[2] = {view->passPowerToActivate, 0};
      *feedback = FEEDBACK_FLASH;
      *argument = 1;
      GameEvent *e = GameEvent_CreateOverlayDelegate(sys, OVL_PASS_POWER_ACTIVATE, EventPassPowerActivate_Create, param);
      // Reset after param has taken the value; OfferTask reads it as the sign that the request
      // went through.
      view->passPowerToActivate = BEACON_PASS_POWER_NONE;
      return e;
    }
    case BEACON_REQ_PASS_POWER_LIST:
      *feedback = FEEDBACK_FLASH;
      *argument = 0;
      return GameEvent_CreateOverlayDelegate(sys, OVL_PASS_POWER_ACTIVATE, EventPassPowerList_Create, view->field);
    case BEACON_REQ_GREETING:
      *feedback = FEEDBACK_PRESS;
      *argument = BEACON_BUTTON_GREETING;
      return EventPhraseInput_Create(sys, view->field, nullptr, PHRASE_KIND,
                                     view->status ? BeaconStatus_GetGreetingChanged(view->status) : nullptr);
    case BEACON_REQ_MISSION_START:
    case BEACON_REQ_MISSION_MESSAGE: {
      MissionRequest param{view->offeredMission, 1, request == BEACON_REQ_MISSION_START ? 0 : view->refusal};
      *feedback = FEEDBACK_FLASH;
      *argument = request == BEACON_REQ_MISSION_START ? 1 : view->chosenItem;
      GameEvent *e = GameEvent_CreateOverlayDelegate(
          sys, OVL_FEST_MISSION,
          request == BEACON_REQ_MISSION_START ? EventFestMissionStart_Create : EventFestMissionMessage_Create, &param);
      // Tells MissionOfferTask, in its step 4, that the event was made. The info request leaves
      // the mission in place, as that offer goes on.
      ClearFesMissionCfg(&view->offeredMission);
      return e;
    }
    case BEACON_REQ_MISSION_INFO: {
      FestMissionConfig config = view->offeredMission;
      *feedback = FEEDBACK_FLASH;
      *argument = 0;
      return GameEvent_CreateOverlayDelegate(sys, OVL_FEST_MISSION, EventFestMissionInfo_Create, &config);
    }
    default: return nullptr;
  }
}

// Keeps BEACON_REQ_NONE and unknown numbers away from BeaconView_CreateEvent, which would wrap a
// null event for them. It must list the same requests as RealEvent.
bool Known(u16 request) {
  switch (request) {
    case BEACON_REQ_BACK:
    case BEACON_REQ_INVITED:
    case BEACON_REQ_DETAIL:
    case BEACON_REQ_MEDAL:
    case BEACON_REQ_PASS_POWER:
    case BEACON_REQ_ACTIVATE:
    case BEACON_REQ_PASS_POWER_LIST:
    case BEACON_REQ_GREETING:
    case BEACON_REQ_MISSION_START:
    case BEACON_REQ_MISSION_MESSAGE:
    case BEACON_REQ_MISSION_INFO: return true;
    default: return false;
  }
}

// Step 1 of a new beacon: the message of its kind for a known sender.
BOOL ShowKnownSender(BeaconView *view, const GameBeacon *b) {
  const u32 kind = GameBeacon_GetType(b);
  if (kind == 18 || kind == 50) return BeaconView_TakePassPower(view, b);
  // No message for kind 1 and kinds 60 to 103: the caller then plays no sound and leaves the
  // buttons as they are.
  if (kind == 1 || (kind >= 60 && kind <= 103)) return FALSE;
  if (kind == KIND_THANKS && view->gameInfo)
    GameBeacon_BroadcastThankedCount(TrainerGameInfo_IncThankedCount(view->gameInfo));
  if (view->words) GameBeacon_SetMessageWords(b, view->words, view->heap);
  return TRUE;
}

// A known sender is done after step 1; a new one goes on through steps 2 and 3 to get its counts
// and its line. The beacon stays in scratch[2] from BeaconView_TakeNewBeacon to the end, so
// nothing in between may overwrite that entry.
u32 SeqNewBeacon(BeaconView *view) {
  GameBeacon *b = &view->scratch[2];
  switch (view->step) {
    case 0:
      // Waits while text is still printing and the sender has a panel, because step 1 may fill
      // that panel anew.
      if (view->printQueue && view->newPanel && view->newPanel->base &&
          !PrintQueue_IsEmpty(view->printQueue))
        return BEACON_SEQ_NEW_BEACON;
      view->step = 1;
      return BEACON_SEQ_NEW_BEACON;
    case 1:
      if (view->newSender) {
        if (view->words) GameBeacon_SetMessageWords(b, view->words, view->heap);
        BeaconView_ShowMessage(view, MSG_NEW_SENDER);
        BeaconView_SetButtonAnim(view, BEACON_VIEW_ALL_BUTTONS, BEACON_LOOK_DISABLED);
        view->step = 2;
        return BEACON_SEQ_NEW_BEACON;
      }
      {
        const BOOL shown = ShowKnownSender(view, b);
        if (shown) {
          const u32 kind = GameBeacon_GetType(b);
          if (kind != 18 && kind != 50) BeaconView_ShowMessage(view, BeaconView_GetTypeMsgId(b));
          BeaconView_SetButtonAnim(view, BEACON_VIEW_ALL_BUTTONS, BEACON_LOOK_DISABLED);
          BeaconView_PlaySE(SE_KNOWN);
        }
        // The sender's line on screen takes the new beacon; its text and icon only with a message.
        if (view->newPanel && view->newPanel->slot >= 1 && view->newPanel->slot <= BEACON_VIEW_LINES)
          BeaconViewPanel_SetBeacon(view, view->newPanel, b, BEACON_FILL_ARRIVED, !shown, nullptr);
      }
      break;
    case 2:
      BeaconView_PrintCount(view);
      BeaconView_PrintTotal(view, TOTAL_MODE, nullptr);
      BeaconView_CheckRecords(view, b, view->countBefore);
      view->step = 3;
      return BEACON_SEQ_NEW_BEACON;
    default:
      // At the head of the list the new beacon itself comes in. The other branch reads into
      // scratch[1], so that b stays intact.
      if (view->top == 0) {
        BeaconView_AddLine(view, b, view->newRing, BEACON_VIEW_UP, NEW_LINE_FRAMES, BEACON_FILL_NEW_LINE);
      } else if (GameBeaconInfoTable_RingGet(view->log, &view->scratch[1], nullptr, view->top)) {
        // The list keeps its place: the entry now at the top comes in from above.
        BeaconView_AddLine(view, &view->scratch[1], GameBeaconInfoTable_RingIndex(view->log, view->top),
                           BEACON_VIEW_UP, NEW_LINE_FRAMES, BEACON_FILL_NAME);
      }
      BeaconView_UpdateThanksButton(view);
      BeaconView_UpdateBar(view);
      BeaconView_PlaySE(SE_NEW_LINE);
      break;
  }
  // The thanks sequence uses the same step and expects to start at 0.
  view->step = 0;
  return BEACON_SEQ_WAIT;
}

// The checks run in order of rank. Mission offers and touches are looked at even during the
// cool-down; pass powers and new beacons wait until it has run out, which takes COOL_DOWN (90)
// runs of this function that get as far as the countdown.
u32 SeqMain(BeaconView *view) {
  u16 *greeting = view->status ? BeaconStatus_GetGreetingChanged(view->status) : nullptr;
  if (greeting && *greeting) {
    *greeting = 0;
    if (view->words)
      QJL_WordSetSetStrbuf(view->words, 0, BeaconStatus_GetGreeting(view->status), view->ownGender, TRUE);
    BeaconView_ShowMessage(view, MSG_GREETING);
    view->coolDown = COOL_DOWN;
    return BEACON_SEQ_WAIT;
  }
  if (view->system && GSYS_IsLowBatteryHaloxOff(view->system)) {
    // The sequence stays main; the standing request is what stops the view until the field takes
    // or drops it.
    BeaconView_RequestEvent(view, BEACON_REQ_BACK);
    return BEACON_SEQ_MAIN;
  }
  if (view->friends && (WihXnc_GetStatus(view->friends) & INVITED_BIT)) {
    BeaconView_RequestEvent(view, BEACON_REQ_INVITED);
    return BEACON_SEQ_MAIN;
  }
  if (BeaconView_CheckMissionOffer(view)) {
    view->coolDown = COOL_DOWN;
    return BEACON_SEQ_WAIT;
  }
  // A zero result means no change of sequence, and the checks below go on.
  if (const u32 next = BeaconView_CheckTouch(view)) return next;
  if (view->coolDown > 0) {
    view->coolDown--;
    return BEACON_SEQ_MAIN;
  }
  if (BeaconView_CheckPassPower(view)) {
    view->coolDown = COOL_DOWN;
    return BEACON_SEQ_WAIT;
  }
  if (BeaconView_TakeNewBeacon(view)) {
    view->coolDown = COOL_DOWN;
    return BEACON_SEQ_NEW_BEACON;
  }
  return BEACON_SEQ_MAIN;
}

// Holds until the tasks counted in pendingTasks are done, then gives back the buttons that
// messages and offers had disabled.
u32 SeqWait(BeaconView *view) {
  if (view->pendingTasks > 0) return BEACON_SEQ_WAIT;
  BeaconView_SetButtonAnim(view, BEACON_VIEW_ALL_BUTTONS, BEACON_LOOK_NORMAL);
  BeaconView_UpdateArrows(view);
  return BEACON_SEQ_MAIN;
}

} // namespace

QJL_TCBEx *BeaconView_AddTask(BeaconView *view, QJL_TCBExFunc func, u32 workSize) {
  // Null without a pool or a free slot; the offer functions test for it before they count the task
  // in.
  QJL_TCBEx *t = view->tasks ? QJL_TCBExMgrAddTask(view->tasks, func, workSize, 0) : nullptr;
  // The pool is full: the task is not started and the caller goes on.
  if (!t) std::fprintf(stderr, "qzport: the beacon view has no task slot left; a task is not started\n");
  return t;
}

void BeaconView_OfferPassPower(BeaconView *view, u32 passPower, u32 source, s32 *counter) {
  view->passPowerToActivate = BEACON_PASS_POWER_NONE;
  if (view->words) loadPassPowerToStrbuf(view->words, 1, passPower);
  BeaconView_SetButtonAnim(view, BEACON_VIEW_ALL_BUTTONS, BEACON_LOOK_DISABLED);
  QJL_TCBEx *t = BeaconView_AddTask(view, OfferTask, sizeof(OfferWork));
  if (!t) return;
  OfferWork *w = (OfferWork *)QJL_TCBExGetData(t);
  // Clearing also sets the step to OFFER_PRINT and the wait to 0, which lets the task start at
  // once.
  std::memset(w, 0, sizeof *w);
  w->view = view;
  w->counter = counter;
  w->passPower = passPower;
  w->source = (u8)source;
  // Counted once the task exists, because the task itself lowers the count; a count without a task
  // would hold SeqWait for good.
  if (counter) (*counter)++;
}

void BeaconView_OfferMission(BeaconView *view, const FestMissionConfig *config, s32 *counter) {
  ClearFesMissionCfg(&view->offeredMission);
  view->refusal = MISSION_REFUSAL_NONE;
  BeaconView_SetButtonAnim(view, BEACON_VIEW_ALL_BUTTONS, BEACON_LOOK_DISABLED);
  QJL_TCBEx *t = BeaconView_AddTask(view, MissionOfferTask, sizeof(MissionOfferWork));
  if (!t) return;
  MissionOfferWork *w = (MissionOfferWork *)QJL_TCBExGetData(t);
  std::memset(w, 0, sizeof *w);
  w->view = view;
  w->counter = counter;
  w->config = *config;
  if (counter) (*counter)++;
}

// TRUE sends SeqMain to the waiting sequence. Should no task slot be free, pendingTasks stays as
// it was, so SeqWait isn't held up by an offer that didn't start.
BOOL BeaconView_CheckMissionOffer(BeaconView *view) {
  if (!view->festival || getStatusOfFesMission(view->festival) || !view->giverName) return FALSE;
  FestMissionConfig config;
  if (!BeaconView_GetMissionOffer(view->festival, &config, view->giverName)) return FALSE;
  if (view->words) {
    QJL_WordSetSetStrbuf(view->words, 0, view->giverName, NEUTRAL, TRUE);
    if (view->missionTexts) {
      QJL_StrBuf *text = QJL_StrBufCreate(MISSION_TEXT_CHARS, view->heap);
      FestMission_GetMessage(view->missionTexts, text, &config, view->heap);
      QJL_WordSetSetStrbuf(view->words, 1, text, NEUTRAL, TRUE);
      QJL_StrBufFree(text);
    }
  }
  BeaconView_OfferMission(view, &config, &view->pendingTasks);
  return TRUE;
}

void BeaconView_RequestEvent(BeaconView *view, u16 request) { view->request = request; }
void BeaconView_ClearEventRequest(BeaconView *view) { view->request = BEACON_REQ_NONE; }

// Wraps the real event in a wait event that plays the feedback. RealEvent clears fields of the
// view that the offer tasks test, so call this once per request.
GameEvent *BeaconView_CreateEvent(BeaconView *view) {
  u32 feedback = FEEDBACK_TASKS, argument = 0;
  GameEvent *real = RealEvent(view, view->request, &feedback, &argument);
  GameEvent *wait = GameEvent_Create(view->system, nullptr, WaitEvent, sizeof(WaitWork));
  WaitWork *w = (WaitWork *)GameEvent_GetData(wait);
  std::memset(w, 0, sizeof *w);
  w->view = view;
  w->system = view->system;
  w->field = view->field;
  w->event = real;
  w->feedback = feedback;
  w->argument = argument;
  // Set until WaitEvent clears it; in between BeaconView_Update doesn't dim the view for being
  // inactive.
  view->waitEventRunning = 1;
  return wait;
}

GameEvent *BeaconView_CheckEvent(BeaconView *view, BOOL allowed) {
  if (!view || !allowed || !Known(view->request)) return nullptr;
  // The event is built before the request is cleared, because BeaconView_CreateEvent reads the
  // request from the view.
  GameEvent *e = BeaconView_CreateEvent(view);
  BeaconView_ClearEventRequest(view);
  return e;
}

void BeaconView_SetButtonAnim(BeaconView *view, u32 button, u32 look) {
  const u32 first = button == BEACON_VIEW_ALL_BUTTONS ? 0 : button;
  const u32 last = button == BEACON_VIEW_ALL_BUTTONS ? BEACON_VIEW_BUTTONS - 1 : button;
  // The second bound makes an out-of-range button number do nothing.
  for (u32 b = first; b <= last && b < BEACON_VIEW_BUTTONS; b++) {
    if (!view->buttons[b]) {
      view->buttonLooks[b] = (u8)look;
      continue;
    }
    // These two buttons keep their present look while they have nothing to act on, even in a call
    // for all buttons.
    if (b == BEACON_BUTTON_PASS_POWER && view->firstPassPower == BEACON_PASS_POWER_NONE) continue;
    if (b == BEACON_BUTTON_THANKS && view->count == 0) continue;
    view->buttonLooks[b] = (u8)look;
    // Three sequences per button, counted from 1: button 2 with look 1 plays 1 + 6 + 1 = 8.
    BeaconView_SetActorAnim(view->buttons[b], (u16)(1 + 3 * b + look));
  }
}

BOOL BeaconView_IsButtonAnimating(BeaconView *view, u32 button) {
  if (button >= BEACON_VIEW_BUTTONS || !view->buttons[button]) return FALSE;
  return ClActor_IsAnimActive(view->buttons[button]);
}

// Moves one queued beacon into the log and prepares what SeqNewBeacon reads: scratch[2], newRing,
// newSender, newPanel and step. An invalid beacon has already left the queue and is lost; FALSE
// then keeps the main sequence going.
BOOL BeaconView_TakeNewBeacon(BeaconView *view) {
  GameBeacon *b = &view->scratch[2];
  if (!view->queue || !GameBeaconInfoTable_PopFront(view->queue, b, &view->sideValue)) {
    BeaconView_UpdateNameColors(view);
    return FALSE;
  }
  if (GameBeacon_IsInvalid(b)) return FALSE;
  const u32 before = GameBeaconInfoTable_GetCount(view->log);
  BOOL isNew = FALSE;
  const u32 ring = GameBeaconInfoTable_RingAdd(view->log, b, view->sideValue, &isNew);
  view->newRing = (u8)ring;
  view->newSender = isNew ? 1 : 0;
  if (isNew) {
    // Without game info the total is kept in the view alone and stops at MAX_PASSERBY.
    view->passerbyTotal = view->gameInfo ? TrainerGameInfo_IncPasserbyCount(view->gameInfo)
                                         : (view->passerbyTotal < MAX_PASSERBY ? view->passerbyTotal + 1 : MAX_PASSERBY);
    view->newPanel = nullptr;
  } else {
    view->newPanel = BeaconView_FindPanel(view, ring);
  }
  // Step 0 waits for the print queue when the sender's line is on screen and text is still
  // printing; otherwise that wait is skipped.
  view->step = view->newPanel && view->printQueue && !PrintQueue_IsEmpty(view->printQueue) ? 0 : 1;
  view->countBefore = (u8)before;
  // A full log doesn't grow, so the count, the knob and the visible lines stay as they are.
  if (before >= GAME_BEACON_LOG) return TRUE;
  if (isNew) {
    view->count = (u8)(before + 1);
    if (view->count > BEACON_VIEW_LINES && view->barKnob) ClActor_SetVisible(view->barKnob, TRUE);
  }
  if (view->count <= BEACON_VIEW_LINES) view->visible = view->count;
  return TRUE;
}

// Returns the next sequence, BEACON_SEQ_MAIN also for touches answered by a request. Medals are
// tested before lines, so a touch that hits both opens the medal view; a medal touch that finds no
// suitable panel is still tried as a line.
u32 BeaconView_CheckTouch(BeaconView *view) {
  u32 x, y;
  if (!QJL_HIDGetTouchPressedPoint(&x, &y)) return BEACON_SEQ_MAIN;
  switch (BeaconView_HitTestButton(view, x, y)) {
    case BEACON_BUTTON_PASS_POWER:
      BeaconView_PlaySE(SE_BUTTON);
      BeaconView_RequestEvent(view, BEACON_REQ_PASS_POWER);
      return BEACON_SEQ_MAIN;
    case BEACON_BUTTON_GREETING:
      BeaconView_PlaySE(SE_BUTTON);
      BeaconView_RequestEvent(view, BEACON_REQ_GREETING);
      return BEACON_SEQ_MAIN;
    case BEACON_BUTTON_THANKS: BeaconView_PlaySE(SE_BUTTON); return BEACON_SEQ_THANKS;
    case BEACON_BUTTON_BACK:
      BeaconView_PlaySE(SE_BUTTON);
      BeaconView_RequestEvent(view, BEACON_REQ_BACK);
      return BEACON_SEQ_MAIN;
    default: break;
  }
  const s32 medal = BeaconView_HitTestMedal(view, x, y);
  if (medal >= 0 && !LineIsGift(view, (u32)medal)) {
    for (const BeaconViewPanel &p : view->panels)
      if (p.ringIndex != BEACON_VIEW_FREE && p.slot == (u32)medal + 1 && !BeaconViewPanel_HasNoMedals(&p)) {
        view->selectedLine = (u8)medal;
        view->selectedPanel = p.id;
        BeaconView_PlaySE(SE_MEDAL);
        BeaconView_RequestEvent(view, BEACON_REQ_MEDAL);
        return BEACON_SEQ_MAIN;
      }
  }
  const s32 line = BeaconView_HitTestPanel(view, x, y);
  if (line >= 0) {
    // A gift line swallows the touch without an answer.
    if (!LineIsGift(view, (u32)line)) {
      view->selectedLine = (u8)line;
      BeaconView_FlashSelected(view, (u32)line);
      BeaconView_RequestEvent(view, BEACON_REQ_DETAIL);
    }
    return BEACON_SEQ_MAIN;
  }
  const s32 arrow = BeaconView_HitTestArrow(view, x, y);
  if (arrow >= 0) {
    // The last argument names the sequence to come back to; dragReturn does the same for the bar.
    BeaconView_StartScroll(view, (u32)arrow, BEACON_SEQ_MAIN);
    return BEACON_SEQ_SCROLL;
  }
  if (BeaconView_HitTestBar(view, x, y) == 0) {
    view->dragReturn = BEACON_SEQ_MAIN;
    return BEACON_SEQ_BAR;
  }
  return BEACON_SEQ_MAIN;
}

// Answers with a code instead of a sequence, because BeaconView_UpdateThanks has to set its step
// before it leaves for a scroll or a drag.
u32 BeaconView_CheckThanksTouch(BeaconView *view) {
  if (view->system && GSYS_IsLowBatteryHaloxOff(view->system)) return BEACON_THANKS_LEAVE;
  u32 x, y;
  if (!QJL_HIDGetTouchPressedPoint(&x, &y)) return BEACON_THANKS_NONE;
  if (BeaconView_HitTestButton(view, x, y) == (s32)BEACON_BUTTON_THANKS) return BEACON_THANKS_CANCEL;
  // Every listed player can be thanked, gift kinds too.
  const s32 line = BeaconView_HitTestPanel(view, x, y);
  if (line >= 0) {
    view->selectedLine = (u8)line;
    BeaconView_FlashSelected(view, (u32)line);
    return BEACON_THANKS_LINE;
  }
  const s32 arrow = BeaconView_HitTestArrow(view, x, y);
  if (arrow >= 0) {
    BeaconView_StartScroll(view, (u32)arrow, BEACON_SEQ_THANKS);
    return BEACON_THANKS_SCROLL;
  }
  if (BeaconView_HitTestBar(view, x, y) == 0) {
    view->dragReturn = BEACON_SEQ_THANKS;
    return BEACON_THANKS_BAR;
  }
  return BEACON_THANKS_NONE;
}

// Steps: 0 presses the button, 1 waits for it, 2 reads touches, 3 comes back from a scroll, 4
// sends the thanks, 5 lifts the print limit, 6 restores the buttons, 7 leaves.
u32 BeaconView_UpdateThanks(BeaconView *view) {
  switch (view->step) {
    case 0:
      BeaconView_SetButtonAnim(view, BEACON_BUTTON_THANKS, BEACON_LOOK_PRESS);
      BeaconView_PrintTotal(view, TOTAL_PROMPT_MODE, nullptr);
      view->step = 1;
      break;
    case 1:
      if (BeaconView_IsButtonAnimating(view, BEACON_BUTTON_THANKS)) break;
      for (u32 b : {BEACON_BUTTON_PASS_POWER, BEACON_BUTTON_GREETING, BEACON_BUTTON_BACK})
        BeaconView_SetButtonAnim(view, b, BEACON_LOOK_DISABLED);
      view->step = 2;
      break;
    case 2:
      switch (BeaconView_CheckThanksTouch(view)) {
        case BEACON_THANKS_LEAVE:
          // Goes on to step 6 so that the buttons are restored even if the field drops the
          // request.
          BeaconView_RequestEvent(view, BEACON_REQ_BACK);
          view->step = 6;
          break;
        case BEACON_THANKS_CANCEL: view->step = 6; break;
        case BEACON_THANKS_LINE: view->step = 4; break;
        // The step is set before leaving: the return from a scroll enters step 3, the return from
        // a drag step 2.
        case BEACON_THANKS_SCROLL: view->step = 3; return BEACON_SEQ_SCROLL;
        case BEACON_THANKS_BAR: view->step = 2; return BEACON_SEQ_BAR;
        default: break;
      }
      break;
    case 3:
      BeaconView_SetButtonAnim(view, BEACON_BUTTON_THANKS, BEACON_LOOK_NORMAL);
      view->step = 2;
      break;
    case 4: {
      BeaconViewPanel *p =
          view->log ? BeaconView_FindPanel(view, GameBeaconInfoTable_RingIndex(view->log, view->top + view->selectedLine))
                    : nullptr;
      // The line went (the log changed under it): nobody is thanked.
      if (!p || !p->name) {
        view->step = 6;
        break;
      }
      if (view->words) QJL_WordSetSetStrbuf(view->words, 0, p->name, p->gender, TRUE);
      // The limit is on for this message and off again in step 5, which BeaconView_SeqThanks holds
      // back until pendingTasks is zero.
      if (view->printQueue) BeaconView_SetPrintTimeLimit(view->printQueue, TRUE);
      BeaconView_ShowMessage(view, MSG_THANKED);
      GameBeacon_BroadcastThanks(view->gameData, p->trainerId);
      view->step = 5;
      break;
    }
    case 5:
      if (view->printQueue) BeaconView_SetPrintTimeLimit(view->printQueue, FALSE);
      view->step = 6;
      break;
    case 6:
      BeaconView_SetButtonAnim(view, BEACON_VIEW_ALL_BUTTONS, BEACON_LOOK_NORMAL);
      BeaconView_PrintTotal(view, TOTAL_MODE, nullptr);
      view->step = 7;
      break;
    default: view->step = 0; return BEACON_SEQ_MAIN;
  }
  return BEACON_SEQ_THANKS;
}

u32 BeaconView_SeqThanks(BeaconView *view) {
  if (view->pendingTasks != 0) return BEACON_SEQ_THANKS;
  return BeaconView_UpdateThanks(view);
}

u32 BeaconView_RunSequence(BeaconView *view) {
  switch (view->seq) {
    case BEACON_SEQ_MAIN: return SeqMain(view);
    case BEACON_SEQ_NEW_BEACON: return SeqNewBeacon(view);
    case BEACON_SEQ_WAIT: return SeqWait(view);
    case BEACON_SEQ_SCROLL: return BeaconView_SeqScroll(view);
    case BEACON_SEQ_BAR: return BeaconView_SeqBar(view);
    case BEACON_SEQ_THANKS: return BeaconView_SeqThanks(view);
    default: return BEACON_SEQ_MAIN;
  }
}

void BeaconView_Update(BeaconView *view, BOOL active) {
  if (!view) return;
  const u32 a = active ? 1 : 0;
  // Turning inactive while the wait event runs is not acted on, so the view stays bright while the
  // feedback plays.
  if (a != view->lastActive && !(view->waitEventRunning && !a)) {
    view->lastActive = a;
    BeaconView_Dim(view, !a);
  }
  // A standing request stops tasks and sequences alike, so they can't change the state RealEvent
  // reads before the event is made.
  if (view->request != BEACON_REQ_NONE) {
    // The field started something else: the request is gone.
    if (!a) view->request = BEACON_REQ_NONE;
    return;
  }
  if (!a) return;
  // Tasks go before the sequence, so an offer that ends now is seen by SeqWait in the same frame.
  if (view->tasks) QJL_TCBExMgrUpdate(view->tasks);
  view->seq = BeaconView_RunSequence(view);
  // Comes after the sequence, so what it adds to the queue is popped in the next frame at the
  // earliest.
  if (view->queue) GameBeaconInfoTable_TakeNew(view->queue);
}

BeaconView *BeaconView_Init(GameSystem *system, FieldSubscreen *subscreen) {
  const HeapID heap = VIEW_HEAP;
  // The view has to start out cleared: step, coolDown and pendingTasks, for one, get no value in
  // this function.
  BeaconView *view = (BeaconView *)QJL_HeapAlloc(heap, sizeof(BeaconView), TRUE);
  view->system = system;
  view->subscreen = subscreen;
  view->heap = heap;
  view->gameData = GSYS_GetGameData(system);
  view->field = GSYS_GetField(system);
  view->festival = GSYS_GetLinkFestival(system);
  SaveControl *save = GameData_GetSaveControl(view->gameData);
  view->gameInfo = getTrainerGameInfoAddress(save);
  view->friends = GameData_GetWifiList(view->gameData);
  view->eventWork = GameData_GetEventWork(view->gameData);
  view->passPower = PassPowerData_Create(heap);
  RudaRoziSave *slots = getRudaRoziBlockAddress(save);
  // While this is BEACON_PASS_POWER_NONE, as it is without the save block,
  // BeaconView_SetButtonAnim leaves the pass power button alone.
  view->firstPassPower = slots ? RudaRoziSave_GetPassPower(slots, 0) : BEACON_PASS_POWER_NONE;
  const PlayerInfo *player = GetGameDataPlayerInfo(view->gameData);
  view->ownGender = getTrainerGender(player) & 1;
  view->ownEdition = kIsMorvane2 ? EDITION_MORVANE : EDITION_LUNVANE;
  view->status = GameData_GetBeaconStatus(view->gameData);
  view->log = BeaconStatus_GetInfoTable(view->status);
  view->queue = GameBeaconInfoTable_Alloc(heap);
  view->count = (u8)GameBeaconInfoTable_GetCount(view->log);
  view->top = BeaconStatus_GetLogTop(view->status);
  view->visible = view->count < BEACON_VIEW_LINES ? view->count : (u8)BEACON_VIEW_LINES;
  view->passPowerToActivate = BEACON_PASS_POWER_NONE;
  view->passerbyTotal = view->gameInfo ? TrainerCard_GetPasserbyCount(view->gameInfo) : 0;
  ClearFesMissionCfg(&view->offeredMission);
  u32 gender, edition;
  BeaconView_CountOthers(view, &gender, &edition);
  view->otherGender = (u8)gender;
  view->otherEdition = (u8)edition;
  // Room for TASK_SLOTS tasks with TASK_WORK bytes each; OfferWork and MissionOfferWork must fit
  // in that.
  view->tasks = QJL_TCBExMgrCreate(heap, heap, TASK_SLOTS, TASK_WORK);
  view->words = QJL_WordSetSystemCreate(WORD_SLOTS, WORD_CHARS, heap);
  view->giverName = QJL_StrBufCreate(NAME_CHARS + 1, heap);
  BeaconView_InitPanels(view);
  BeaconView_InitGraphics(view);
  // The first picture: one panel per visible line.
  view->immediateDraw = 1;
  BeaconView_PrintCount(view);
  BeaconView_PrintTotal(view, TOTAL_MODE, nullptr);
  BeaconView_DrawFirstLines(view);
  BeaconView_UpdateThanksButton(view);
  BeaconView_UpdateArrows(view);
  BeaconView_UpdateBar(view);
  // BeaconView_SetButtonAnim skips this button when there is no pass power, so its look is set
  // here directly.
  if (view->buttons[BEACON_BUTTON_PASS_POWER] && view->firstPassPower == BEACON_PASS_POWER_NONE)
    BeaconView_SetActorAnim(view->buttons[BEACON_BUTTON_PASS_POWER], 3);
  if (view->drawn) QJL_NetSetIconScreen(0, heap);
  view->immediateDraw = 0;
  // The view starts inactive and dim; the first active frame brightens it.
  view->lastActive = 0;
  BeaconView_Dim(view, TRUE);
  return view;
}

void BeaconView_Exit(BeaconView *view) {
  if (!view) return;
  // Tasks go first, since their work points at the view, its menu and its task count.
  QJL_TCBExMgrFreeTasks(view->tasks);
  QJL_TCBExMgrFree(view->tasks);
  BeaconView_FreeGraphics(view);
  BeaconView_FreePanels(view);
  // What is still queued goes to the next view.
  GameBeaconInfoTable_MarkAllNew(view->queue);
  QJL_HeapFree(view->queue);
  QJL_StrBufFree(view->giverName);
  QJL_WordSetSystemFree(view->words);
  PassPowerData_Free(view->passPower);
  QJL_HeapFree(view);
}

// Runs the print queue apart from BeaconView_Update, so a standing request doesn't by itself stop
// text that is still printing.
void BeaconView_Draw(BeaconView *view) {
  if (view && view->printQueue) PrintQueue_Main(view->printQueue);
}

} // namespace QZ_NS

