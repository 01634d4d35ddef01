// The festival mission view's flow: the sequences it runs each frame, the
// entries it takes from the festival's pending log into its list, and the
// pass powers it offers. Log entries come from other players' beacons: only
// their bounded fields are read, and a kind or value past a table reads as
// none.
#include "m2/fmission_view.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/beacon_status.h"
#include "m2/beacon_view_sub.h"
#include "m2/cl_act.h"
#include "m2/key.h"
#include "m2/pass_power.h"
#include "m2/print_queue.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/wordset.h"

namespace QZ_NS {

// The four sounds of a kind-45 entry, by its value.
QZ_MACHDATA static u16 sKind45Sounds[4];
QZ_ASSET(QZ_GAME_CODE, "fmission_view_sKind45Sounds", sKind45Sounds, "u16")
// The buttons' touch squares: {x, y, scroll condition}.
QZ_MACHDATA static u8 sButtons[FMISSION_VIEW_BUTTONS][3];
QZ_ASSET(QZ_GAME_CODE, "fmission_view_sButtons", sButtons, "u8*3")

namespace {

enum : u32 {
  COOL_DOWN = 90,
  SEQ_BASE = 3,
  SEQ_STEP = 3,
  UP_ON = 15,
  UP_OFF = 17,
  DOWN_ON = 18,
  DOWN_OFF = 20,
  MSG_GREETING = 7,
  KIND_MEMBERS = 2,
  KIND_PASS_POWER = 15,
  KIND_SPECIAL = 45,
  SE_MEMBERS_MANY = 2126,
  SE_MEMBERS = 2125,
  SE_TARGET = 2117,
  SE_ENTRY = 1610,
  MANY_MEMBERS = 9,
  // Directions name the way the lines move, not the arrow: the up arrow scrolls with
  // DIRECTION_DOWN, bringing in a newer line at the top.
  DIRECTION_DOWN = 1,
  DIRECTION_UP = 0,
  LINE_X = 8,
  LINE_Y = 48,
  LINE_HEIGHT = 40,
  // A panel's flags pack the slot in bits 1-2, the look in bits 3-7, female in bit 8, own in bit
  // 9, the frame in bits 10-11 and the mark in bits 12-15. A wider field would run into its
  // neighbour.
  SLOT_SHIFT = 1,
  SLOT_MASK = 3 << SLOT_SHIFT,
  LOOK_SHIFT = 3,
  FLAG_FEMALE = 1 << 8,
  FLAG_OWN = 1 << 9,
  FRAME_SHIFT = 10,
  FRAME_MASK = 3 << FRAME_SHIFT,
  MARK_SHIFT = 12,
  MARK_MASK = 0xF << MARK_SHIFT,
  FRAME_SPECIAL = 2,
  TOUCH_SIZE = 24,
  SCROLL_NONE = 0,
  SCROLL_UP = 1,
  SCROLL_DOWN = 2,
  SE_BUTTON = 1890,
  SE_SCROLL = 1355,
  UP_PRESSED = 16,
  DOWN_PRESSED = 19,
  MSG_QUIT = 8,
  QUIT_LAYOUT = 1,
  WORD_GIVER = 0,
  WORD_PASS_POWER = 1,
  NEUTRAL = 2,
};

// The numeric order matters: a zeroed work starts at OFFER_PRINT, and the first two steps advance
// by adding one.
enum : u32 {
  OFFER_PRINT = 0,
  OFFER_SLIDE_IN = 1,
  OFFER_OPEN = 2,
  OFFER_MENU = 3,
  OFFER_WAIT_ACTIVATION = 4,
  OFFER_WAIT_FLASH = 5,
  OFFER_CLOSE = 6,
  OFFER_END = 7,
};

// Lives in the task's own data block, filled by FMissionView_OfferPassPower. The slotWord
// remembers which list entry to remove once the player has answered.
struct OfferWork {
  FMissionView *view;
  u32 passPower;
  u16 slotWord;
  u8 step;
  u8 chosen;
  s32 wait;
};

bool IsActive(const FMissionView *view, u32 id) {
  return view->passPower && PassPower_GetUsedIDByPassPower(id, view->passPower) == id;
}

// Kinds 1 and 2 get frame 1 whatever the mission. Another kind, apart from 45, gets it when it is
// a target of the mission, and frame 0 when it isn't or there is no mission.
u32 FrameKind(const FMissionView *view, const FestMissionLogEntry *e) {
  const u32 kind = FMissionLogEntryFV_GetKind(e);
  if (kind == 1 || kind == 2) return 1;
  if (kind == KIND_SPECIAL) return FRAME_SPECIAL;
  return view->mission && FestMissionConfig_IsTarget(view->mission, kind, FMissionLogEntryFV_GetValue(e)) ? 1 : 0;
}

u32 Slot(const FMissionViewPanel &p) { return (p.flags & SLOT_MASK) >> SLOT_SHIFT; }
void SetSlot(FMissionViewPanel &p, u32 slot) { p.flags = (u16)((p.flags & ~SLOT_MASK) | (slot & 3) << SLOT_SHIFT); }

// Moves the list by one line: the added panel enters at slot 0 or 2 and the others shift by one.
// Adding 3 modulo 4 steps back by one, so slot 2 becomes 1.
void PlaceAll(FMissionView *view, FMissionViewPanel *added, u32 direction) {
  for (FMissionViewPanel &p : view->panels) {
    if (p.ringIndex == FMISSION_VIEW_FREE) continue;
    u32 slot;
    if (&p == added)
      slot = direction == DIRECTION_DOWN ? 0 : 2;
    else
      slot = (direction == DIRECTION_DOWN ? Slot(p) + 1 : Slot(p) + 3) % 4;
    SetSlot(p, slot);
    p.x = LINE_X;
    // Slot 2 lands at 48 + 40 * 2 = 128.
    p.y = (s16)(LINE_Y + LINE_HEIGHT * slot);
    if (p.frame) BeaconView_SetActorPos(p.frame, p.x, p.y);
    if (p.mark) BeaconView_SetActorPos(p.mark, (s16)(p.x + 16), p.y);
    if (p.look) BeaconView_SetActorPos(p.look, (s16)(p.x + 16), (s16)(p.y + 16));
    for (ClActor *a : {p.frame, p.look})
      if (a) ClActor_SetVisible(a, TRUE);
    FMissionView_PlacePanelTexts(&p, TRUE);
  }
}

// Called through the task manager from FMissionView_Update, one step per call. The view's sequence
// stands still meanwhile, because the offer counts in pendingTasks until the last step.
void OfferTask(QJL_TCBEx *task, void *data) {
  OfferWork *w = (OfferWork *)data;
  FMissionView *view = w->view;
  if (w->wait > 0) return;
  switch (w->step) {
    case OFFER_PRINT:
    case OFFER_SLIDE_IN:
      w->step++;
      break;
    case OFFER_OPEN:
      // Without a menu on screen the offer can't be taken: it ends as a no.
      if (!view->menu) {
        // Without the removal FMissionView_CheckPassPower would find the same power and offer it
        // again.
        FMissionLogFV_RemovePassPower(view->passPowers, w->slotWord);
        w->step = OFFER_CLOSE;
        break;
      }
      // The limit stays on for as long as the menu is up and is lifted in the last step.
      if (view->printQueue) BeaconView_SetPrintTimeLimit(view->printQueue, TRUE);
      BeaconViewMenu_Open(view->menu, 0);
      for (u32 b = FMISSION_BUTTON_PASS_POWER; b <= FMISSION_BUTTON_QUIT; b++)
        if (view->buttons[b]) ClActor_SetVisible(view->buttons[b], FALSE);
      for (u32 b = FMISSION_BUTTON_UP; b <= FMISSION_BUTTON_DOWN; b++)
        if (view->buttons[b]) ClActor_SetVisible(view->buttons[b], FALSE);
      w->step = OFFER_MENU;
      break;
    // Item 0 opens the list and stays in this step, so the question is still there afterwards.
    // Item 1 asks for activation, item 2 declines, and a negative item means nothing was chosen
    // yet.
    case OFFER_MENU: {
      const s32 item = view->menu ? BeaconViewMenu_Update(view->menu) : -1;
      if (item == 0) {
        FMissionViewSetup_RequestEvent(view, FMISSION_REQ_PASS_POWER_LIST);
      } else if (item == 1) {
        // Stored before the request, since the event picks the power up from the view.
        view->passPowerToActivate = (u8)w->passPower;
        FMissionViewSetup_RequestEvent(view, FMISSION_REQ_ACTIVATE);
        w->step = OFFER_WAIT_ACTIVATION;
      } else if (item == 2) {
        // Kept for the next step, which needs the item number to wait for its flash.
        w->chosen = 2;
        FMissionLogFV_RemovePassPower(view->passPowers, w->slotWord);
        w->step = OFFER_WAIT_FLASH;
      }
      break;
    }
    // FMissionView_Update runs no tasks while a request stands, so this step is reached when the
    // request has been handled or dropped.
    case OFFER_WAIT_ACTIVATION:
      // The event takes the power and sets it back to none; a dropped request leaves it.
      if (view->passPowerToActivate == FEST_PASS_NONE) {
        FMissionLogFV_RemovePassPower(view->passPowers, w->slotWord);
        if (view->menu) BeaconViewMenu_Close(view->menu);
        w->step = OFFER_CLOSE;
      } else {
        // Back to none, so the menu, which is still open, can take another answer.
        view->passPowerToActivate = FEST_PASS_NONE;
        w->step = OFFER_MENU;
      }
      break;
    case OFFER_WAIT_FLASH:
      if (!view->menu || BeaconViewMenu_WaitFlash(view->menu, w->chosen)) w->step = OFFER_CLOSE;
      break;
    case OFFER_CLOSE:
      // Buttons come back one call before their normal look is set, and this covers the whole
      // array, not just the ones hidden when the menu opened.
      for (ClActor *b : view->buttons)
        if (b) ClActor_SetVisible(b, TRUE);
      w->step = OFFER_END;
      break;
    default:
      FMissionView_SetButtonState(view, FMISSION_VIEW_ALL_BUTTONS, FMISSION_BUTTON_NORMAL);
      if (view->printQueue) BeaconView_SetPrintTimeLimit(view->printQueue, FALSE);
      // Undoes the increment made when the offer started. Without it SeqNewEntry or SeqWait would
      // never go on; clearing offering lets the next stored power be offered.
      view->pendingTasks--;
      view->offering = 0;
      QJL_TCBExRequestEnd(task);
      break;
  }
}

// Zeroed by FMissionView_StartQuit, so the task starts at step 0.
struct QuitWork {
  FMissionView *view;
  u8 step;
  u8 chosen;
};

void SetQuitButtonsVisible(FMissionView *view, BOOL on) {
  for (ClActor *b : view->buttons)
    if (b) ClActor_SetVisible(b, on);
}

// Same shape as the offer: steps 0 and 1 pass the time, 2 opens the menu, 3 reads it, 4 checks the
// retire event, 5 waits for the flash, 6 shows the buttons and the last one ends the task.
void QuitTask(QJL_TCBEx *task, void *data) {
  QuitWork *w = (QuitWork *)data;
  FMissionView *view = w->view;
  switch (w->step) {
    case 0:
    case 1: w->step++; break;
    case 2:
      if (!view->menu) {
        // No menu means no question, so this goes straight to the closing steps and the mission
        // carries on.
        w->step = 6;
        break;
      }
      if (view->printQueue) BeaconView_SetPrintTimeLimit(view->printQueue, TRUE);
      BeaconViewMenu_Open(view->menu, QUIT_LAYOUT);
      SetQuitButtonsVisible(view, FALSE);
      w->step = 3;
      break;
    case 3: {
      const s32 item = view->menu ? BeaconViewMenu_Update(view->menu) : -1;
      // Item 0 asks to retire. Any other item backs out: it is remembered and its flash is waited
      // for.
      if (item == 0) {
        FMissionViewSetup_RequestEvent(view, FMISSION_REQ_RETIRE);
        w->step = 4;
      } else if (item > 0) {
        w->chosen = (u8)item;
        w->step = 5;
      }
      break;
    }
    case 4:
      // Only a retire event that ran sets the flag; a dropped request goes back to the menu.
      if (view->callFinished) {
        // This path skips the flash step, so the menu is closed here.
        if (view->menu) BeaconViewMenu_Close(view->menu);
        w->step = 6;
      } else {
        w->step = 3;
      }
      break;
    case 5:
      if (!view->menu || BeaconViewMenu_WaitFlash(view->menu, w->chosen)) w->step = 6;
      break;
    case 6:
      SetQuitButtonsVisible(view, TRUE);
      w->step = 7;
      break;
    default:
      FMissionView_SetButtonState(view, FMISSION_VIEW_ALL_BUTTONS, FMISSION_BUTTON_NORMAL);
      if (view->printQueue) BeaconView_SetPrintTimeLimit(view->printQueue, FALSE);
      // Lets SeqQuit see zero pending tasks and return to the main sequence.
      view->pendingTasks--;
      QJL_TCBExRequestEnd(task);
      break;
  }
}

bool CanScroll(const FMissionView *view, u32 direction) {
  // With 5 entries and 3 visible, top runs from 0 to 2: at 2 the sum 2 + 3 is no longer below 5,
  // so the list can't move further towards older entries.
  return direction == DIRECTION_DOWN ? view->top > 0 : view->top + view->visible < view->count;
}

// The arrow under the held touch that can scroll, or -1.
s32 HeldArrow(const FMissionView *view) {
  u32 x, y;
  if (!QJL_HIDGetTouchHeldPoint(&x, &y)) return -1;
  for (u32 b = FMISSION_BUTTON_UP; b <= FMISSION_BUTTON_DOWN; b++) {
    const u32 bx = sButtons[b][0], by = sButtons[b][1];
    // The square is half open: with x at 100 it covers 100 to 123.
    if (x < bx || x >= bx + TOUCH_SIZE || y < by || y >= by + TOUCH_SIZE) continue;
    const u32 direction = b == FMISSION_BUTTON_UP ? DIRECTION_DOWN : DIRECTION_UP;
    return CanScroll(view, direction) ? (s32)direction : -1;
  }
  return -1;
}

// Scrolls a line whenever no task is pending, for as long as the arrow is held. Once a stop is
// requested it waits for pending tasks, then restores the buttons and the print limit.
u32 SeqScroll(FMissionView *view) {
  // HeldArrow gives -1 when the touch is lifted, has left the arrow or the list is at its end;
  // that matches neither direction, so it stops the scroll.
  if (!view->stopRequested && HeldArrow(view) != (s32)view->scrollDirection) view->stopRequested = 1;
  if (!view->stopRequested) {
    if (view->pendingTasks == 0 && !FMissionView_ScrollLine(view)) view->stopRequested = 1;
    return FMISSION_SEQ_SCROLL;
  }
  if (view->pendingTasks > 0) return FMISSION_SEQ_SCROLL;
  view->scrolling = 0;
  view->stopRequested = 0;
  FMissionView_SetButtonState(view, FMISSION_VIEW_ALL_BUTTONS, FMISSION_BUTTON_NORMAL);
  if (view->printQueue) BeaconView_SetPrintTimeLimit(view->printQueue, FALSE);
  return view->scrollReturn;
}

// StartQuit turns the print limit on before it tries to add its task. If no task could be added,
// pendingTasks is 0 and the limit is lifted here, so the view returns to normal by itself.
u32 SeqQuit(FMissionView *view) {
  if (view->pendingTasks > 0) return FMISSION_SEQ_QUIT;
  if (view->printQueue) BeaconView_SetPrintTimeLimit(view->printQueue, FALSE);
  return FMISSION_SEQ_MAIN;
}

// Sequence 1: the entry taken shows as a line and may offer its pass power.
u32 SeqNewEntry(FMissionView *view) {
  if (view->pendingTasks != 0) return FMISSION_SEQ_NEW_ENTRY;
  // Filled by FMissionView_TakeNewEntry. It must stay intact through every step, which is why the
  // line to show is read into scratch[0] instead.
  FestMissionLogEntry *arrived = view->scratch[2];
  switch (view->step) {
    case 0: {
      // Held until the last step, so no button can be pressed while the entry is being shown or
      // its power offered.
      FMissionView_SetButtonState(view, FMISSION_VIEW_ALL_BUTTONS, FMISSION_BUTTON_DISABLED);
      const u32 kind = FMissionLogEntryFV_GetKind(arrived);
      const u32 value = FMissionLogEntryFV_GetValue(arrived);
      // More than 9 members, so 10 and up, play the other sound. A kind-45 value is taken modulo 4
      // to stay inside the sound table: 6 picks index 2.
      if (kind == KIND_MEMBERS)
        BeaconView_PlaySE(view->shownMembers > MANY_MEMBERS ? SE_MEMBERS_MANY : SE_MEMBERS);
      else if (kind == KIND_SPECIAL)
        BeaconView_PlaySE(sKind45Sounds[value % 4]);
      else
        BeaconView_PlaySE(view->mission && FestMissionConfig_IsTarget(view->mission, kind, value) ? SE_TARGET
                                                                                                 : SE_ENTRY);
      // Scrolled down, the list keeps its top: the entry now at the top comes in, without a mark.
      const s32 position = view->top;
      FestMissionLogEntry *line = view->scratch[0];
      if (FMissionLogFV_GetEntry(view->log, line, position)) {
        view->addedRing = (u8)FMissionLogFV_GetIndex(view->log, position);
        FMissionView_AddPanel(view, line, view->addedRing, DIRECTION_DOWN, view->top == 0);
      }
      view->step = 1;
      return FMISSION_SEQ_NEW_ENTRY;
    }
    case 1:
      // The entry that arrived decides the offer, not the line just added:
      // scrolled down, that line is an older entry whose offer was made.
      view->step = 3;
      if (!FMissionLogEntryFV_IsOwn(arrived) && FMissionLogEntryFV_GetKind(arrived) == KIND_PASS_POWER) {
        // Slot 0 is the one removed for slot word 0, the value passed to the offer below, so the
        // player's answer clears exactly this entry.
        FestMissionPassPower_FromLogEntry(&view->passPowers->entries[0], arrived);
        if (view->words) FMissionLogEntryFV_SetWords(arrived, view->words, view->heap);
        // Once an offer starts, the pendingTasks test at the top holds this sequence until the
        // player has answered. If none could be started, step 3 follows directly.
        if (FMissionView_OfferPassPower(view, FMissionLogEntryFV_GetValue(arrived), 0)) view->step = 2;
      }
      return FMISSION_SEQ_NEW_ENTRY;
    case 2:
      view->step = 3;
      return FMISSION_SEQ_NEW_ENTRY;
    default:
      FMissionView_SetButtonState(view, FMISSION_VIEW_ALL_BUTTONS, FMISSION_BUTTON_NORMAL);
      view->step = 0;
      return FMISSION_SEQ_MAIN;
  }
}

// Order sets the priority: a changed greeting, then touch, then the cool-down, then stored pass
// powers, then new entries. Touch comes before the cool-down, so buttons answer while arrivals are
// held back.
u32 SeqMain(FMissionView *view) {
  if (FMissionView_RefreshMemberCount(view)) FMissionView_DrawMemberCount(view);
  u16 *greeting = view->status ? BeaconStatus_GetGreetingChanged(view->status) : nullptr;
  // The changed flag is cleared as soon as it is seen, otherwise the same greeting would be shown
  // again after each wait.
  if (greeting && *greeting) {
    *greeting = 0;
    if (view->words)
      QJL_WordSetSetStrbuf(view->words, 0, BeaconStatus_GetGreeting(view->status), NEUTRAL, TRUE);
    FMissionView_SetButtonState(view, FMISSION_VIEW_ALL_BUTTONS, FMISSION_BUTTON_DISABLED);
    FMissionView_ShowMessage(view, MSG_GREETING);
    view->coolDown = COOL_DOWN;
    return FMISSION_SEQ_WAIT;
  }
  // Relies on FMISSION_SEQ_MAIN being 0: CheckTouch returns it for no change of sequence, and the
  // rest of this function then still runs.
  if (const u32 next = FMissionView_CheckTouch(view)) return next;
  if (view->coolDown > 0) {
    // Counts calls that reach this point, so a greeting or a scroll does not use the time up.
    view->coolDown--;
    return FMISSION_SEQ_MAIN;
  }
  if (FMissionView_CheckPassPower(view)) {
    view->coolDown = COOL_DOWN;
    return FMISSION_SEQ_WAIT;
  }
  if (FMissionView_TakeNewEntry(view)) {
    view->coolDown = COOL_DOWN;
    // SeqNewEntry starts from step 0, where it plays the sound and adds the line.
    view->step = 0;
    return FMISSION_SEQ_NEW_ENTRY;
  }
  return FMISSION_SEQ_MAIN;
}

// Holds until the message or offer that was started has finished, then gives the buttons back.
u32 SeqWait(FMissionView *view) {
  if (view->pendingTasks != 0) return FMISSION_SEQ_WAIT;
  FMissionView_SetButtonState(view, FMISSION_VIEW_ALL_BUTTONS, FMISSION_BUTTON_NORMAL);
  return FMISSION_SEQ_MAIN;
}

} // namespace

// Finds the button under a new press and returns the sequence to run next. Requests to the field
// leave the view in the main sequence; quitting and scrolling have sequences of their own.
u32 FMissionView_CheckTouch(FMissionView *view) {
  u32 x, y;
  if (!QJL_HIDGetTouchPressedPoint(&x, &y)) return FMISSION_SEQ_MAIN;
  for (u32 b = 0; b < FMISSION_VIEW_BUTTONS; b++) {
    const u32 bx = sButtons[b][0], by = sButtons[b][1], cond = sButtons[b][2];
    if (x < bx || x >= bx + TOUCH_SIZE || y < by || y >= by + TOUCH_SIZE) continue;
    // A disabled button ends the search: the press is used up without a sound or an action.
    if (view->buttonLooks[b] == FMISSION_BUTTON_DISABLED) return FMISSION_SEQ_MAIN;
    if (cond == SCROLL_UP && view->top == 0) return FMISSION_SEQ_MAIN;
    if (cond == SCROLL_DOWN && view->top + view->visible >= view->count) return FMISSION_SEQ_MAIN;
    // The scroll arrows stay silent here because FMissionView_ScrollLine plays its own sound.
    if (cond == SCROLL_NONE) BeaconView_PlaySE(SE_BUTTON);
    switch (b) {
      case FMISSION_BUTTON_PASS_POWER: FMissionViewSetup_RequestEvent(view, FMISSION_REQ_PASS_POWER); break;
      case FMISSION_BUTTON_GREETING: FMissionViewSetup_RequestEvent(view, FMISSION_REQ_GREETING); break;
      case FMISSION_BUTTON_QUIT: FMissionView_StartQuit(view); return FMISSION_SEQ_QUIT;
      case FMISSION_BUTTON_FESTIVAL: FMissionViewSetup_RequestEvent(view, FMISSION_REQ_FESTIVAL); break;
      case FMISSION_BUTTON_UP: FMissionView_StartScroll(view, DIRECTION_DOWN, FMISSION_SEQ_MAIN); return FMISSION_SEQ_SCROLL;
      default: FMissionView_StartScroll(view, DIRECTION_UP, FMISSION_SEQ_MAIN); return FMISSION_SEQ_SCROLL;
    }
    return FMISSION_SEQ_MAIN;
  }
  return FMISSION_SEQ_MAIN;
}

// Scrolls the first line at once, so a short tap still moves the list by one; SeqScroll repeats it
// while the arrow is held.
void FMissionView_StartScroll(FMissionView *view, u32 direction, u32 returnSeq) {
  view->scrolling = 1;
  view->stopRequested = 0;
  view->scrollDirection = direction;
  view->scrollReturn = (u8)returnSeq;
  if (view->printQueue) BeaconView_SetPrintTimeLimit(view->printQueue, TRUE);
  FMissionView_SetButtonState(view, FMISSION_VIEW_ALL_BUTTONS, FMISSION_BUTTON_DISABLED);
  const u32 arrow = direction == DIRECTION_DOWN ? FMISSION_BUTTON_UP : FMISSION_BUTTON_DOWN;
  // Must follow the call that disables the buttons, which would otherwise replace the pressed
  // look.
  if (view->buttons[arrow]) BeaconView_SetActorAnim(view->buttons[arrow], direction == DIRECTION_DOWN ? UP_PRESSED : DOWN_PRESSED);
  FMissionView_ScrollLine(view);
}

// FALSE means the end of the list was reached and nothing changed; SeqScroll takes it as a reason
// to stop.
BOOL FMissionView_ScrollLine(FMissionView *view) {
  if (!CanScroll(view, view->scrollDirection)) return FALSE;
  s32 position;
  if (view->scrollDirection == DIRECTION_DOWN) {
    position = --view->top;
  } else {
    view->top++;
    // The entry coming in is the last visible one: with 3 visible, top going from 0 to 1 gives
    // position 3.
    position = view->top + view->visible - 1;
  }
  // Keeps the log's own copy of the scroll position equal to the view's.
  FMissionLogFV_SetTop(view->log, view->top);
  BeaconView_PlaySE(SE_SCROLL);
  FestMissionLogEntry *line = view->scratch[0];
  if (FMissionLogFV_GetEntry(view->log, line, position))
    FMissionView_AddPanel(view, line, FMissionLogFV_GetIndex(view->log, position), view->scrollDirection, FALSE);
  return TRUE;
}

void FMissionView_StartQuit(FMissionView *view) {
  if (view->printQueue) BeaconView_SetPrintTimeLimit(view->printQueue, TRUE);
  // Returning early leaves pendingTasks alone, so SeqQuit ends on its next run instead of waiting
  // for a task that doesn't exist.
  if (!view->tasks) return;
  QJL_TCBEx *t = QJL_TCBExMgrAddTask(view->tasks, QuitTask, sizeof(QuitWork), 0);
  if (!t) {
    std::fprintf(stderr, "qzport: the mission view has no task slot left; the quit question is not asked\n");
    return;
  }
  QuitWork *w = (QuitWork *)QJL_TCBExGetData(t);
  std::memset(w, 0, sizeof *w);
  w->view = view;
  FMissionView_SetButtonState(view, FMISSION_BUTTON_QUIT, FMISSION_BUTTON_PRESS);
  for (u32 b : {FMISSION_BUTTON_PASS_POWER, FMISSION_BUTTON_GREETING, FMISSION_BUTTON_FESTIVAL})
    FMissionView_SetButtonState(view, b, FMISSION_BUTTON_DISABLED);
  (void)MSG_QUIT;
  // Paired with the decrement in QuitTask's last step; it must happen only when the task was
  // really added.
  view->pendingTasks++;
}

BOOL FMissionView_RefreshMemberCount(FMissionView *view) {
  if (!view->festival) return FALSE;
  const u32 n = LinkFestival_GetMemberCount(view->festival);
  // Members leaving never lower the count shown.
  if (n <= view->shownMembers || view->memberPrint != 0) return FALSE;
  view->shownMembers = (u8)(n > 255 ? 255 : n);
  return TRUE;
}

// Moves one entry from the pending queue to the list and leaves a copy in scratch[2] for
// SeqNewEntry. The top is not advanced, so every older entry slips one position: with top at 2,
// the entry that was at position 1 is now the first line.
BOOL FMissionView_TakeNewEntry(FMissionView *view) {
  FestMissionLogEntry *e = view->scratch[2];
  if (!FMissionLogFV_PopEntry(view->pending, e)) return FALSE;
  FMissionLogFV_PushEntry(view->log, e);
  view->count = (u8)FMissionLogFV_GetCount(view->log);
  // The visible lines grow with the list until the panels are used up, then stay at that number.
  if (view->count <= FMISSION_VIEW_PANELS) view->visible = view->count;
  return TRUE;
}

// TRUE means an offer task was started and the caller has to wait for it. One offer runs at a
// time.
BOOL FMissionView_CheckPassPower(FMissionView *view) {
  if (view->offering) return FALSE;
  u16 name[FEST_NAME_CHARS];
  u16 slot = 0;
  const u32 id = FMissionLogFV_GetPassPower(view->passPowers, name, &slot);
  if (id == FEST_PASS_NONE) return FALSE;
  if (!PassPower_IsIDValid(id)) {
    // An unknown id is dropped, or it would block the entries behind it. The next one is looked at
    // on a later call.
    FMissionLogFV_RemovePassPower(view->passPowers, slot);
    return FALSE;
  }
  // An active one stays listed and holds the offers back until it runs out.
  if (IsActive(view, id)) return FALSE;
  if (view->words && view->giverName) {
    QJL_StrBufLoadFixedString(view->giverName, name, FEST_NAME_CHARS);
    QJL_WordSetSetStrbuf(view->words, WORD_GIVER, view->giverName, NEUTRAL, TRUE);
  }
  return FMissionView_OfferPassPower(view, id, slot);
}

// Word 0, the giver, must already be set by the caller; this adds the power's name as word 1.
// FALSE means no task was started and nothing has to be waited for.
BOOL FMissionView_OfferPassPower(FMissionView *view, u32 passPower, u32 slotWord) {
  if (!view->tasks) return FALSE;
  QJL_TCBEx *t = QJL_TCBExMgrAddTask(view->tasks, OfferTask, sizeof(OfferWork), 0);
  if (!t) {
    std::fprintf(stderr, "qzport: the mission view has no task slot left; the pass-power offer is not made\n");
    return FALSE;
  }
  OfferWork *w = (OfferWork *)QJL_TCBExGetData(t);
  // Zeroing sets the step to OFFER_PRINT and clears the wait, which OfferTask tests first.
  std::memset(w, 0, sizeof *w);
  w->view = view;
  w->passPower = passPower;
  w->slotWord = (u16)slotWord;
  // Cleared so that a value left by an earlier offer can't be taken for this one.
  view->passPowerToActivate = FEST_PASS_NONE;
  if (view->words) loadPassPowerToStrbuf(view->words, WORD_PASS_POWER, passPower);
  for (u32 b = FMISSION_BUTTON_PASS_POWER; b <= FMISSION_BUTTON_QUIT; b++)
    FMissionView_SetButtonState(view, b, FMISSION_BUTTON_DISABLED);
  view->offering = 1;
  // Raised only after the task exists; OfferTask lowers it again in its last step.
  view->pendingTasks++;
  return TRUE;
}

// Takes a free panel, or else the one about to leave the list: slot 2 when the lines move down,
// slot 0 when they move up. If neither is found, the panels stay as they are.
void FMissionView_AddPanel(FMissionView *view, const FestMissionLogEntry *entry, u32 ringIndex, u32 direction,
                           BOOL withMark) {
  FMissionViewPanel *panel = nullptr;
  for (FMissionViewPanel &p : view->panels)
    if (!panel && p.ringIndex == FMISSION_VIEW_FREE) panel = &p;
  const u32 leaving = direction == DIRECTION_DOWN ? 2 : 0;
  for (FMissionViewPanel &p : view->panels)
    if (!panel && Slot(p) == leaving) panel = &p;
  if (!panel) return;
  // Has to be set before PlaceAll, which skips panels still marked free.
  panel->ringIndex = (u8)ringIndex;
  panel->value = (u16)FMissionLogEntryFV_GetValue(entry);
  const u32 frame = FrameKind(view, entry);
  // The look is cut to five bits so it can't reach the female flag. Look 11 with frame 1 gives 88
  // + 1024 = 1112, and the female flag makes it 1368. The slot bits start at 0 and are set by
  // PlaceAll.
  u16 flags = (u16)((FMissionLogEntryFV_GetLook(entry) & 0x1F) << LOOK_SHIFT | frame << FRAME_SHIFT);
  if (FMissionLogEntryFV_GetGender(entry)) flags |= FLAG_FEMALE;
  if (FMissionLogEntryFV_IsOwn(entry)) flags |= FLAG_OWN;
  if (withMark && frame == FRAME_SPECIAL) flags |= (u16)((panel->value & 0xF) << MARK_SHIFT);
  panel->flags = flags;
  FMissionView_LoadPanelIcon(view, panel);
  FMissionView_PrintPanel(view, panel, entry, frame);
  PlaceAll(view, panel, direction);
  (void)MARK_MASK;
}

// Sets the look of one button, or of the whole row when given FMISSION_VIEW_ALL_BUTTONS. An index
// past the row changes nothing.
void FMissionView_SetButtonState(FMissionView *view, u32 button, u32 state) {
  const u32 first = button == FMISSION_VIEW_ALL_BUTTONS ? 0 : button;
  const u32 last = button == FMISSION_VIEW_ALL_BUTTONS ? FMISSION_VIEW_BUTTONS - 1 : button;
  for (u32 b = first; b <= last && b < FMISSION_VIEW_BUTTONS; b++) {
    // Without a stored pass power the button keeps its disabled look.
    if (b == FMISSION_BUTTON_PASS_POWER && view->firstPassPower == FEST_PASS_NONE) continue;
    // Recorded even when the button has no actor, because CheckTouch decides by this value whether
    // a press counts.
    view->buttonLooks[b] = (u8)state;
    ClActor *a = view->buttons[b];
    if (!a) continue;
    if (b == FMISSION_BUTTON_UP && state == FMISSION_BUTTON_NORMAL) {
      // A normal arrow shows whether it can scroll right now, so top, visible and count must be up
      // to date before this call.
      BeaconView_SetActorAnim(a, view->top > 0 ? UP_ON : UP_OFF);
    } else if (b == FMISSION_BUTTON_DOWN && state == FMISSION_BUTTON_NORMAL) {
      BeaconView_SetActorAnim(a, view->top + view->visible < view->count ? DOWN_ON : DOWN_OFF);
    } else {
      // Each button has three animations in a row: button 1 in state 2 gets 3 + 3 * 1 + 2 = 8.
      BeaconView_SetActorAnim(a, (u16)(SEQ_BASE + SEQ_STEP * b + state));
    }
  }
}

BOOL FMissionView_IsButtonAnimating(FMissionView *view, u32 button) {
  if (button >= FMISSION_VIEW_BUTTONS || !view->buttons[button]) return FALSE;
  return ClActor_IsAnimActive(view->buttons[button]);
}

// Runs one step of the current sequence and returns the one for the next call, which
// FMissionView_Update stores. An unknown number falls back to the main sequence.
u32 FMissionView_RunSequence(FMissionView *view) {
  switch (view->seq) {
    case FMISSION_SEQ_MAIN: return SeqMain(view);
    case FMISSION_SEQ_NEW_ENTRY: return SeqNewEntry(view);
    case FMISSION_SEQ_WAIT: return SeqWait(view);
    case FMISSION_SEQ_QUIT: return SeqQuit(view);
    case FMISSION_SEQ_SCROLL: return SeqScroll(view);
    default: return FMISSION_SEQ_MAIN;
  }
}

void FMissionView_Update(FMissionView *view, BOOL active) {
  if (!view) return;
  // Reduced to 0 or 1 so that another nonzero BOOL doesn't look like a change against lastActive.
  const u32 a = active ? 1 : 0;
  // The view stays bright while a button's feedback plays.
  if (a != view->lastActive && !(view->eventRunning && !a)) {
    view->lastActive = a;
    FMissionView_Dim(view, !a);
  }
  // While a request stands, neither tasks nor the sequence run, so the menus wait for the event's
  // outcome. Losing activity drops the request.
  if (view->request != FMISSION_REQ_NONE) {
    // The field started something else: the request is gone.
    if (!a) view->request = FMISSION_REQ_NONE;
    return;
  }
  if (!a) return;
  // Tasks go first, so one that ends in this call has already lowered pendingTasks when the
  // sequence tests it.
  if (view->tasks) QJL_TCBExMgrUpdate(view->tasks);
  view->seq = FMissionView_RunSequence(view);
}

// Not a pure query: it also moves the print queue on, so text keeps printing only if something
// keeps calling it.
BOOL FMissionView_IsPrinting(FMissionView *view) {
  if (!view || !view->printQueue) return FALSE;
  PrintQueue_Main(view->printQueue);
  return !PrintQueue_IsEmpty(view->printQueue);
}

GameEvent *FMissionView_CheckEvent(FMissionView *view, BOOL allowed) {
  return view ? FMissionViewSetup_CheckEvent(view, allowed) : nullptr;
}

} // namespace QZ_NS
