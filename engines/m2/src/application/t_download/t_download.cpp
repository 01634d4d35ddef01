// The tournament download application: the three slots, the tournaments a
// download has just brought, storing one into a slot, three detail pages
// of a tournament, and choosing a stored tournament to play. Select mode
// opens from the facility's entrance, received mode after a download.
#include <cstring>

#include "base/machine_mem.h"

#include "m2/app_graphic.h"
#include "m2/app_task_menu.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bmpwin.h"
#include "m2/font.h"
#include "m2/frame_list.h"
#include "m2/key.h"
#include "m2/key_cursor.h"
#include "m2/msgdata.h"
#include "m2/ovl.h"
#include "m2/print_queue.h"
#include "m2/proc.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/t_download.h"
#include "m2/tcb.h"
#include "m2/wipe.h"
#include "m2/wordset.h"
#include "m2/zaln_system.h"

namespace QZ_NS {

namespace {

// ACTOR_TAB and ACTOR_MARKER are the first of three actors each: the tabs are 3 to 5 and the slot
// markers 6 to 8, so a tab or slot number is simply added.
enum : u32 {
  OVERLAY = 139,
  HEAP_PARENT = 1,
  HEAP_SIZE = 0x40000,
  FONT_ARC = 23,
  MSG_ARC = 2,
  TASKS = 32,
  TASK_BYTES = 32,
  WORDS = 8,
  WORD_CHARS = 40,
  WINDOW_QUESTION = 7,
  WINDOW_MESSAGE = 8,
  SE_MOVE = 1352,
  SE_DECIDE = 1356,
  SE_BACK = 1361,
  SE_PAGE_BAR = 1605,
  ACTOR_KNOB = 0,
  ACTOR_CURSOR = 2,
  ACTOR_TAB = 3,
  ACTOR_MARKER = 6,
  BUTTON_UP = 0,
  BUTTON_DOWN = 1,
  BUTTON_CLOSE = 2,
  BUTTON_BACK = 3,
  BUTTON_PAGE_DOWN = 4,
  BUTTON_PAGE_UP = 5,
  MENU_SAVED = 0,
  MENU_RECEIVED = 1,
  MENU_RETURN = 2,
  MENU_AFTER_STORE = 3,
};

// Application flags.
enum : u32 {
  // These bits are kept over mode switches. The MOVED, REDRAW, TITLE and CHANGED bits are requests
  // that a main function carries out and clears; the OPENED bits make an opening message appear
  // once per run.
  F_NO_SLOT = 0x1,
  F_DETAIL_REDRAW = 0x200,
  F_RECEIVED_OPENED = 0x400,
  F_SELECT_OPENED = 0x800,
  F_CHOSEN = 0x4000,
  F_DETAIL_TITLE = 0x8000,
  // Set by received mode when a slot is free: saved mode then stores on entry, without asking for
  // a slot.
  F_STORE_AT_ONCE = 0x10000,
  // Set after a successful store. In saved mode the back button then returns to the received list
  // without a question, and choosing a slot offers the menu for after a store, not the overwrite
  // question.
  F_STORED = 0x20000,
  // Makes saved mode skip its opening message when it is entered again from the detail pages.
  F_FROM_DETAIL = 0x40000,
  F_SELECT_MOVED = 0x100000,
  F_SAVED_MOVED = 0x200000,
  F_SINGLE_PAGE = 0x400000,
  F_TAB_CHANGED = 0x800000,
  F_LIST_DRAWN = 0x1000000,
};

// Message indexes of the message table.
enum : u32 {
  M_SELECT_OPEN = 0,
  M_SELECT_ASK = 1,
  M_RECEIVED_ASK = 2,
  M_OVERWRITE = 3,
  M_REALLY = 4,
  M_RECEIVED_OPEN = 5,
  M_ALREADY = 6,
  M_RECEIVED_LEAVE = 7,
  M_SAVED_LEAVE = 8,
  M_SAVED_OPEN = 9,
  M_ERASING = 10,
  M_SAVING = 11,
  M_STORED = 12,
  M_STORE_FAILED = TDOWNLOAD_MSG_SAVE_FAILED,
};

enum : s32 { ANSWER_YES = 0, ANSWER_NO = 1 };

HeapID Heap(const TDownloadWork *w) { return w->heap; }
ZalnDownloadParam *Param(TDownloadWork *w) { return w->param; }

void Show(TDownloadWork *w, u32 group, u32 n, BOOL on) { TDownloadUtil_SetActorVisible(w, group, n, on); }

// The range is tested before the shift, so -1 for no slot simply counts as empty.
BOOL SlotOccupied(const TDownloadWork *w, s32 slot) {
  return slot >= 0 && slot < (s32)TOURNAMENT_SLOTS && (w->slotFlags >> (TDOWNLOAD_SLOT_OCCUPIED_SHIFT + slot) & 1);
}

BOOL UsingTouch() { return GCTX_HIDIsUsingTouch(); }
u32 Pressed() { return GCTX_HIDGetPressedKeys(); }
u32 Typed() { return GCTX_HIDGetTypedKeys(); }

BOOL CursorAnimating(TDownloadWork *w) { return TDownloadUtil_IsActorAnimating(w, 0, ACTOR_CURSOR); }

// Undoes the dimming and the pause of both Ask and Stream.
void Undim(TDownloadWork *w) {
  TDownloadUtil_DimScreen(w, FALSE);
  TDownloadUtil_PauseActors(w, FALSE);
}

// Asks a question: the message in the question window with a task menu.
void Ask(TDownloadWork *w, u32 message, u32 menu) {
  TDownloadUtil_PrintMessage(w, WINDOW_QUESTION, message, FALSE);
  TDownloadUtil_InitTaskMenu(w, menu);
  TDownloadUtil_DimScreen(w, TRUE);
  TDownloadUtil_PauseActors(w, TRUE);
}

// The menu's answer once given (the menu is then freed), else -1.
s32 Answer(TDownloadWork *w) {
  // Since the menu is freed with the answer, a caller must leave its question state as soon as it
  // gets 0 or more, and may poll again after another Ask.
  const s32 a = TDownloadUtil_UpdateTaskMenu(w);
  if (a >= 0) TDownloadUtil_FreeTaskMenu(w);
  return a;
}

// Prints a message as a stream over the dimmed screen. The state that follows polls it with
// MessageDone.
void Stream(TDownloadWork *w, u32 message) {
  TDownloadUtil_PrintMessage(w, WINDOW_MESSAGE, message, TRUE);
  TDownloadUtil_DimScreen(w, TRUE);
  TDownloadUtil_PauseActors(w, TRUE);
}

// Returns to the input state after a refused question. It does not lift the dimming, so callers
// run Undim first.
void BackToList(TDownloadWork *w) {
  TDownloadUtil_ClearMessage(w, TRUE);
  w->state = 100;
  TDownloadUtil_PrintTitle(w, w->mode, w->detailTab);
  TDownloadUtil_SetCursorKeys(w, FALSE);
}

// Polls a streamed message and returns FALSE while it runs. At the end it restores the screen and
// goes to state 100, so a state that uses it needs no transition of its own.
BOOL MessageDone(TDownloadWork *w) {
  if (TDownloadUtil_UpdateMessage(w)) return FALSE;
  TDownloadUtil_ClearMessage(w, TRUE);
  Undim(w);
  TDownloadUtil_PrintTitle(w, w->mode, w->detailTab);
  w->state = 100;
  TDownloadUtil_UpdateCursorMode(w, FALSE, FALSE, FALSE);
  return TRUE;
}

void HideSlotMarkers(TDownloadWork *w) {
  for (u32 s = 0; s < TOURNAMENT_SLOTS; s++) Show(w, 0, ACTOR_MARKER + s, FALSE);
}

// Adds names and markers for filled slots but hides nothing, so markers of empty slots must
// already be off.
void ShowOccupiedSlots(TDownloadWork *w) {
  for (s32 s = 0; s < (s32)TOURNAMENT_SLOTS; s++)
    if (SlotOccupied(w, s)) {
      TDownloadUtil_PrintSlotName(w, FALSE, s);
      Show(w, 0, ACTOR_MARKER + (u32)s, TRUE);
    }
}

void SetListArrows(TDownloadWork *w) {
  TDownloadUtil_UpdateArrows(w, 0, 0, w->itemCount - 1, w->listSelection);
}

// detailCounts holds one value per tab in groups of three: the page count from index 3 and the
// current page from index 6. Tab 1 has its count at 4 and its page at 7. It returns a reference,
// so assigning to Page(w) turns the page of the current tab; detailTab must be 0 to 2.
s32 &Page(TDownloadWork *w) { return w->detailCounts[6 + w->detailTab]; }
s32 Pages(const TDownloadWork *w) { return w->detailCounts[3 + w->detailTab]; }

void SetPageArrows(TDownloadWork *w) { TDownloadUtil_UpdateArrows(w, 1, 0, Pages(w) - 1, Page(w)); }

// The tournament the detail pages show.
BOOL DetailReceived(const TDownloadWork *w) { return w->previousMode == TDOWNLOAD_MODE_RECEIVED; }
// Depends on the screen the detail pages were opened from. The received list uses keptSelection,
// since its exit function has copied the selection there and freed the list before the detail
// pages start.
s32 DetailIndex(const TDownloadWork *w) {
  if (w->previousMode == TDOWNLOAD_MODE_RECEIVED) return w->keptSelection;
  if (w->previousMode == TDOWNLOAD_MODE_SELECT) return w->selectCursor;
  return w->savedCursor;
}

} // namespace

static void TDownload_InitSaved(TDownloadWork *w);
static void TDownload_InitReceived(TDownloadWork *w);
static void TDownload_InitSelect(TDownloadWork *w);
static void TDownload_InitDetail(TDownloadWork *w);
static void TDownload_Saved(TDownloadWork *w);
static void TDownload_Received(TDownloadWork *w);
static void TDownload_Select(TDownloadWork *w);
static void TDownload_Detail(TDownloadWork *w);
static void TDownload_ExitSaved(TDownloadWork *w);
static void TDownload_ExitReceived(TDownloadWork *w);
static void TDownload_ExitSelect(TDownloadWork *w);
static void TDownload_ExitDetail(TDownloadWork *w);

using TDownloadModeFunc = void (*)(TDownloadWork *w);
// The three tables are indexed by the mode in the order saved, received, select, detail, and must
// keep the same order among themselves. Callers check ModeInRange first.
QZ_MACHDATA TDownloadModeFunc sTDownloadModeInits[4] = {TDownload_InitSaved, TDownload_InitReceived,
                                                        TDownload_InitSelect, TDownload_InitDetail};
QZ_MACHDATA TDownloadModeFunc sTDownloadModeMains[4] = {TDownload_Saved, TDownload_Received, TDownload_Select,
                                                        TDownload_Detail};
QZ_MACHDATA TDownloadModeFunc sTDownloadModeExits[4] = {TDownload_ExitSaved, TDownload_ExitReceived,
                                                        TDownload_ExitSelect, TDownload_ExitDetail};

static BOOL ModeInRange(s32 mode) { return mode >= 0 && mode <= 3; }

static void TDownload_InitMode(TDownloadWork *w) {
  if (ModeInRange(w->mode)) sTDownloadModeInits[w->mode](w);
}

// Leaves one mode and enters another. previousMode is set before the init function runs, because
// the detail pages read it to find their tournament. state is set to 0 before it as well, because
// an init function may choose its own first state and would lose it otherwise.
static void TDownload_SwitchMode(TDownloadWork *w, s32 mode) {
  TDownloadUtil_ClearMessage(w, w->mode == TDOWNLOAD_MODE_RECEIVED && mode == TDOWNLOAD_MODE_SAVED);
  w->previousMode = w->mode;
  if (ModeInRange(w->mode)) sTDownloadModeExits[w->mode](w);
  w->state = 0;
  w->mode = mode;
  TDownload_InitMode(w);
}

// ---------------------------------------------------------------- saved mode

static void TDownload_InitSaved(TDownloadWork *w) {
  // itemCount is one past the highest filled slot, so highest slot 1 gives 2 and no slot at all
  // gives 0. Slots below it may still be empty.
  QJL_BGSysMoveBGReq(2, 3, 0);
  w->itemCount = w->highestSlot + 1;
  if (w->highestSlot == -1) w->flags |= F_NO_SLOT;
  Show(w, 0, ACTOR_KNOB, FALSE);
  Show(w, 1, BUTTON_UP, FALSE);
  Show(w, 1, BUTTON_DOWN, FALSE);
  Show(w, 1, BUTTON_CLOSE, FALSE);
  TDownloadUtil_InitModeWindows(w, TDOWNLOAD_MODE_SAVED);
  ShowOccupiedSlots(w);
  if (w->highestSlot >= 0) {
    TDownloadUtil_MoveCursor(w, TRUE, w->savedCursor);
    Show(w, 0, ACTOR_CURSOR, TRUE);
    // Before a store at once the details are left out; state 500 prints them when the result is
    // known.
    if (!(w->flags & F_STORE_AT_ONCE)) TDownloadUtil_PrintSlotInfo(w, FALSE, w->savedCursor);
  }
  TDownloadUtil_UpdateCursorMode(w, FALSE, FALSE, FALSE);
  w->state = 100;
  // There are three ways in. From the detail pages the state stays 100. With a store waiting, the
  // saving message leads to state 405. Otherwise the opening message leads through state 10.
  if (!(w->flags & F_FROM_DETAIL)) {
    if (w->flags & F_STORE_AT_ONCE) {
      TDownloadUtil_PrintMessage(w, WINDOW_MESSAGE, M_SAVING, FALSE);
      TDownloadUtil_PauseActors(w, TRUE);
      Show(w, 0, ACTOR_CURSOR, FALSE);
      w->state = 405;
    } else {
      TDownloadUtil_PrintMessage(w, WINDOW_MESSAGE, M_SAVED_OPEN, TRUE);
      TDownloadUtil_DimScreenUpload(w, TRUE);
      TDownloadUtil_PauseActors(w, TRUE);
      w->state = 10;
    }
  }
  TDownloadUtil_PrintTitle(w, w->mode, 0);
  // Cleared last, so it holds for this one entry.
  w->flags &= ~(u32)F_FROM_DETAIL;
}

// Touch and keys of the two slot screens; true when something was taken.
static BOOL TDownload_SlotTouch(TDownloadWork *w, s32 mode, s32 *cursor, u32 movedFlag) {
  const s32 r = TDownloadUtil_GetTouch(w, FALSE, mode);
  // Touch results 3 to 5 are slots 0 to 2. A touch on an empty slot falls through and returns
  // FALSE, so the keys are still read in that frame.
  if (r >= 3 && r <= 5 && SlotOccupied(w, r - 3)) {
    *cursor = r - 3;
    w->flags |= movedFlag;
    TDownloadUtil_SetCursorKeys(w, TRUE);
    w->state = 130;
    QJL_SndSEPlay(SE_DECIDE);
    GCTX_HIDSetUsingTouch(TRUE);
    return TRUE;
  }
  // Result 0 is the back button. State 110 waits for its animation before acting.
  if (r == 0) {
    TDownloadUtil_PressButton(w, BUTTON_BACK, 0);
    GCTX_HIDSetUsingTouch(TRUE);
    w->state = 110;
    QJL_SndSEPlay(SE_BACK);
    TDownloadUtil_UpdateCursorMode(w, FALSE, TRUE, FALSE);
    return TRUE;
  }
  return FALSE;
}

// Reads the keys for either slot screen. A cursor move returns before the A and B keys are looked
// at, so one frame does one thing.
static void TDownload_SlotKeys(TDownloadWork *w, s32 *cursor, u32 movedFlag) {
  // After touch use, the first key press just brings the key cursor back and is not acted on.
  if (UsingTouch() && (Pressed() || Typed())) {
    TDownloadUtil_UpdateCursorMode(w, TRUE, FALSE, FALSE);
    QJL_SndSEPlay(SE_MOVE);
    return;
  }
  const s32 before = *cursor;
  if (Typed() & KEY_UP) *cursor = TDownloadSave_NextSlot(w, FALSE, *cursor);
  else if (Typed() & KEY_DOWN) *cursor = TDownloadSave_NextSlot(w, TRUE, *cursor);
  // With one filled slot the cursor may stay where it is; then there is neither a sound nor a
  // redraw, and A or B still counts.
  if (*cursor != before) {
    QJL_SndSEPlay(SE_MOVE);
    w->flags |= movedFlag;
    return;
  }
  // A cursor on an empty slot (after a failed store) chooses nothing.
  if ((Pressed() & KEY_A) && SlotOccupied(w, *cursor)) {
    TDownloadUtil_SetCursorKeys(w, TRUE);
    w->state = 130;
    QJL_SndSEPlay(SE_DECIDE);
    GCTX_HIDSetUsingTouch(FALSE);
  } else if (Pressed() & KEY_B) {
    TDownloadUtil_PressButton(w, BUTTON_BACK, 0);
    w->state = 110;
    QJL_SndSEPlay(SE_BACK);
  }
}

// Shared by saved and select mode, which pass their own cursor and moved flag. The flag is set by
// touch or keys and served in the same frame, so the cursor actor and the slot details change
// together.
static void TDownload_SlotMain(TDownloadWork *w, s32 mode, s32 *cursor, u32 movedFlag) {
  // Input waits until the last slot details are printed, so quick moves cannot pile up print jobs.
  if (!PrintQueue_IsEmpty(w->printQueue)) return;
  if (!TDownload_SlotTouch(w, mode, cursor, movedFlag)) TDownload_SlotKeys(w, cursor, movedFlag);
  if (w->flags & movedFlag) {
    TDownloadUtil_MoveCursor(w, TRUE, *cursor);
    TDownloadUtil_PrintSlotInfo(w, FALSE, *cursor);
    w->flags &= ~movedFlag;
  }
}

static void TDownload_SavedMain(TDownloadWork *w) {
  TDownload_SlotMain(w, TDOWNLOAD_MODE_SAVED, &w->savedCursor, F_SAVED_MOVED);
}

// Starts writing the tournament that was selected in the received list, which ExitReceived left in
// keptSelection. State 500 then polls the save and reads savingSlot and saveFailed, so both are
// reset before the start.
static void TDownload_StartStore(TDownloadWork *w, s32 slot) {
  // The store sets the slot it writes; one that does not start leaves -1.
  w->savingSlot = -1;
  w->saveFailed = 0;
  TDownloadSave_StartSave(w, w->keptSelection, slot);
  TDownloadSave_CreateWaitIcon(w);
  w->state = 500;
}

// States 10 and 100 are the opening message and input, and 110 and 115 the way out. 130 and 200
// wait for the chosen slot's animation, then either 210 and 240 ask twice before an overwrite, or
// 220 offers the menu for after a store. 400 and 410 overwrite the chosen slot, 405 fills a free
// one, and both meet in 500 and 510, which report the result. 300 and 310 switch mode.
static void TDownload_Saved(TDownloadWork *w) {
  switch (w->state) {
  case 10:
    MessageDone(w);
    break;
  case 100:
    TDownload_SavedMain(w);
    break;
  case 110:
    if (!TDownloadUtil_IsButtonDone(w, FALSE)) break;
    // With the store done there is nothing left to ask about, so the way leads straight back to
    // the received list.
    if (w->flags & F_STORED) {
      Show(w, 0, ACTOR_CURSOR, FALSE);
      HideSlotMarkers(w);
      w->state = 300;
    } else {
      Ask(w, M_SAVED_LEAVE, MENU_RETURN);
      w->state = 115;
    }
    break;
  case 115: {
    const s32 a = Answer(w);
    if (a < 0) break;
    Undim(w);
    if (a != ANSWER_YES) {
      BackToList(w);
      // On the way out this bit becomes result1, so a refused leave must take it back.
      w->widgetFlags &= ~(u32)TDOWNLOAD_WIDGET_CLOSE;
      TDownloadUtil_UpdateCursorMode(w, FALSE, FALSE, FALSE);
      break;
    }
    TDownloadUtil_ClearMessage(w, TRUE);
    // previousMode is -1 when saved mode was the first mode, or after a return from the detail
    // pages. There is then no list to go back to and the application ends.
    if (w->previousMode == -1) {
      w->state = TDOWNLOAD_STATE_END;
    } else {
      Show(w, 0, ACTOR_CURSOR, FALSE);
      HideSlotMarkers(w);
      w->state = 300;
    }
    w->flags &= ~(u32)(F_STORE_AT_ONCE | F_STORED);
    break;
  }
  case 130:
    if (!PrintQueue_IsEmpty(w->printQueue)) break;
    TDownloadUtil_UpdateCursorMode(w, FALSE, FALSE, TRUE);
    w->state = 200;
    break;
  case 200:
    if (CursorAnimating(w)) break;
    // A tournament stored in this visit gets the menu with its details; otherwise the slot has
    // been picked for overwriting.
    if (w->flags & F_STORED) {
      Ask(w, M_RECEIVED_ASK, MENU_AFTER_STORE);
      w->state = 220;
    } else {
      Ask(w, M_OVERWRITE, MENU_RETURN);
      w->state = 210;
    }
    break;
  case 210:
  // Both questions share this code: a yes in 210 asks the second question, a yes in 240 starts the
  // erase, and anything else in either goes back to the list.
  case 240: {
    const s32 a = Answer(w);
    if (a < 0) break;
    if (a != ANSWER_YES) {
      Undim(w);
      BackToList(w);
      TDownloadUtil_UpdateCursorMode(w, FALSE, FALSE, FALSE);
    } else if (w->state == 210) {
      Ask(w, M_REALLY, MENU_RETURN);
      w->state = 240;
    } else {
      for (u32 i = 0; i < 6; i++) TDownloadUtil_ClearWindow(w, i);
      TDownloadUtil_ClearMessage(w, TRUE);
      TDownloadUtil_PrintTitle(w, w->mode, 0);
      TDownloadUtil_PrintMessage(w, WINDOW_MESSAGE, M_ERASING, TRUE);
      TDownloadUtil_PauseActors(w, TRUE);
      // Nothing is undimmed on this path; state 510 does that when the result message has been
      // read.
      TDownloadUtil_ShowSlot(w, TRUE, w->savedCursor);
      w->state = 400;
    }
    break;
  }
  case 220: {
    const s32 a = Answer(w);
    if (a < 0) break;
    Undim(w);
    if (a == 0) {
      TDownloadUtil_ClearMessage(w, TRUE);
      // Remembered across the detail pages, so that the return lands on the slot list without the
      // opening message.
      w->flags |= F_FROM_DETAIL;
      Show(w, 0, ACTOR_CURSOR, FALSE);
      HideSlotMarkers(w);
      w->state = 310;
    } else {
      BackToList(w);
      TDownloadUtil_UpdateCursorMode(w, FALSE, FALSE, FALSE);
    }
    break;
  }
  case 300:
    // The switch runs the exit and init functions at once, so the received list exists when the
    // flags below are cleared.
    TDownload_SwitchMode(w, TDOWNLOAD_MODE_RECEIVED);
    // Received mode sets F_STORE_AT_ONCE but does not clear it. Left on, it would send a later
    // visit with all slots filled to state 405, which looks for a free slot, and not to the
    // overwrite choice.
    w->flags &= ~(u32)(F_STORE_AT_ONCE | F_STORED);
    break;
  case 310:
    TDownload_SwitchMode(w, TDOWNLOAD_MODE_DETAIL);
    // F_STORED is left set here, so after the detail pages the slot still offers the menu for
    // after a store.
    w->flags &= ~(u32)F_STORE_AT_ONCE;
    break;
  case 400:
    // The erasing message has to finish first; the saving message then replaces it in the same
    // window.
    if (TDownloadUtil_UpdateMessage(w)) break;
    TDownloadUtil_PrintMessage(w, WINDOW_MESSAGE, M_SAVING, FALSE);
    w->state = 410;
    break;
  case 405:
    // The save starts once its message is fully drawn. This state writes to a free slot, state 410
    // to the one under the cursor.
    if (PrintQueue_IsEmpty(w->printQueue)) TDownload_StartStore(w, TDownloadSave_FindFreeSlot(w));
    break;
  case 410:
    if (PrintQueue_IsEmpty(w->printQueue)) TDownload_StartStore(w, w->savedCursor);
    break;
  case 500: {
    if (TDownloadSave_UpdateSave(w)) break;
    // A store that did not start, or whose write failed, stored nothing:
    // it says so, and the slots stay as they were.
    const BOOL stored = w->savingSlot >= 0 && !w->saveFailed && SlotOccupied(w, w->savingSlot);
    w->itemCount = w->highestSlot + 1;
    // A good store moves the cursor to its slot. After a failure the cursor stays, unless its slot
    // is empty while another one is filled, in which case it moves to the slot FindSlot gives.
    if (stored) w->savedCursor = w->savingSlot;
    else if (!SlotOccupied(w, w->savedCursor) && w->highestSlot >= 0)
      w->savedCursor = TDownloadSave_FindSlot(w, FALSE);
    TDownloadSave_FreeWaitIcon(w);
    TDownloadUtil_PrintMessage(w, WINDOW_MESSAGE, stored ? M_STORED : M_STORE_FAILED, TRUE);
    w->state = 510;
    QJL_SndSEPlay(SE_DECIDE);
    TDownloadUtil_ShowSlot(w, FALSE, w->savedCursor);
    ShowOccupiedSlots(w);
    TDownloadUtil_MoveCursor(w, TRUE, w->savedCursor);
    TDownloadUtil_PauseActors(w, TRUE);
    TDownloadUtil_PrintSlotInfo(w, FALSE, w->savedCursor);
    // Not set after a failure, so the back button asks again and a slot choice means overwriting.
    if (stored) w->flags |= F_STORED;
    break;
  }
  case 510:
    if (TDownloadUtil_UpdateMessage(w)) break;
    TDownloadUtil_ClearMessage(w, TRUE);
    Undim(w);
    TDownloadUtil_PrintTitle(w, w->mode, 0);
    TDownloadUtil_SetCursorKeys(w, FALSE);
    w->state = 100;
    TDownloadUtil_UpdateCursorMode(w, FALSE, FALSE, FALSE);
    break;
  default:
    break;
  }
}

static void TDownload_ExitSaved(TDownloadWork *w) {
  HideSlotMarkers(w);
  TDownloadUtil_ExitModeWindows(w, TDOWNLOAD_MODE_SAVED);
}

// ---------------------------------------------------------------- received mode

static void TDownload_ShowListCursor(TDownloadWork *w) {
  if (!UsingTouch()) {
    Show(w, 0, ACTOR_CURSOR, TRUE);
    TDownloadUtil_MoveCursor(w, FALSE, w->listCursorRow);
  }
}

// Builds the list again at the place ExitReceived kept, which is 0 on the first entry because the
// work starts cleared. Drawing the list can take several frames, so its layer stays off until
// FrameList_Draw reports the end.
static void TDownload_InitReceived(TDownloadWork *w) {
  w->itemCount = w->receivedCount;
  w->listSelection = w->keptSelection;
  w->listCursorRow = w->keptCursorRow;
  w->listScroll = w->keptScroll;
  QJL_BGSysSetBGEnabled(2, FALSE);
  w->flags &= ~(u32)F_LIST_DRAWN;
  TDownloadUtil_InitList(w, TDOWNLOAD_MODE_RECEIVED);
  if (w->list && FrameList_Draw(w->list)) w->flags |= F_LIST_DRAWN;
  if (w->list) FrameList_SetShownRows(w->list, 7);
  Show(w, 0, ACTOR_CURSOR, TRUE);
  TDownloadUtil_SetCursorKeys(w, FALSE);
  // The scroll knob appears from the seventh item on; 6 items need no scrolling.
  Show(w, 0, ACTOR_KNOB, w->itemCount > 6);
  if (w->itemCount > 6) TDownloadUtil_ClampScrollBar(w);
  Show(w, 1, BUTTON_UP, TRUE);
  Show(w, 1, BUTTON_DOWN, TRUE);
  Show(w, 1, BUTTON_CLOSE, FALSE);
  TDownloadUtil_UpdateArrows(w, 0, 0, w->itemCount - 1, w->keptSelection);
  TDownloadUtil_MoveCursor(w, FALSE, w->listCursorRow);
  TDownloadUtil_PrintTitle(w, w->mode, 0);
  TDownloadUtil_UpdateCursorMode(w, FALSE, FALSE, FALSE);
  TDownloadUtil_PrintSlotInfo(w, TRUE, w->listSelection);
  w->state = 5;
  // Where state 5 goes when the list is drawn: to input, or the first time to the opening message
  // in state 10.
  w->stateAfterList = 100;
  if (!(w->flags & F_RECEIVED_OPENED)) {
    Stream(w, M_RECEIVED_OPEN);
    w->stateAfterList = 10;
    w->flags |= F_RECEIVED_OPENED;
  }
  Show(w, 0, ACTOR_CURSOR, FALSE);
  // When the first draw call already finished the list, state 5 is skipped and its work is done
  // here.
  if (w->flags & F_LIST_DRAWN) {
    w->state = (u32)w->stateAfterList;
    QJL_BGSysSetBGEnabled(2, TRUE);
    TDownload_ShowListCursor(w);
  }
}

static void TDownload_ReceivedMain(TDownloadWork *w) {
  if (!PrintQueue_IsEmpty(w->printQueue)) return;
  // Unlike on the slot screens this does not return, so the key that ends touch use also reaches
  // the list below.
  if (UsingTouch() && (Pressed() || Typed())) {
    TDownloadUtil_UpdateCursorMode(w, FALSE, FALSE, TRUE);
    QJL_SndSEPlay(SE_MOVE);
  }
  const s32 r = TDownloadUtil_ListResult(w, TDownloadUtil_UpdateList(w));
  if (r == TDOWNLOAD_LIST_DECIDED) {
    TDownloadUtil_SetCursorKeys(w, TRUE);
    w->state = 130;
    QJL_SndSEPlay(SE_DECIDE);
  } else if (r == TDOWNLOAD_LIST_ARROW) {
    w->state = 120;
    QJL_SndSEPlay(SE_MOVE);
  }
  if (r != TDOWNLOAD_LIST_NOTHING && r != TDOWNLOAD_LIST_DECIDED) TDownloadUtil_UpdateCursorMode(w, FALSE, FALSE, FALSE);
  // The back button and B are looked at in frames where the list took nothing, so a choice and a
  // leave cannot both set the state.
  if (r == TDOWNLOAD_LIST_NOTHING) {
    if (TDownloadUtil_GetTouch(w, FALSE, TDOWNLOAD_MODE_RECEIVED) == 1) {
      TDownloadUtil_PressButton(w, BUTTON_BACK, 0);
      w->state = 110;
      QJL_SndSEPlay(SE_BACK);
      TDownloadUtil_UpdateCursorMode(w, FALSE, TRUE, FALSE);
    } else if (Pressed() & KEY_B) {
      TDownloadUtil_PressButton(w, BUTTON_BACK, 0);
      w->state = 110;
      QJL_SndSEPlay(SE_BACK);
      TDownloadUtil_UpdateCursorMode(w, TRUE, FALSE, FALSE);
    }
  }
  // The list reports a new selection through this bit. Details, cursor and arrows are brought up
  // to date together and the bit is cleared, so an unchanged selection is not printed again.
  if (w->widgetFlags & TDOWNLOAD_WIDGET_LIST_CHANGED) {
    TDownloadUtil_PrintSlotInfo(w, TRUE, w->listSelection);
    TDownloadUtil_MoveCursor(w, FALSE, w->listCursorRow);
    SetListArrows(w);
    w->widgetFlags &= ~(u32)TDOWNLOAD_WIDGET_LIST_CHANGED;
  }
}

// State 5 finishes the list, 10 and 240 show a message, 100 takes input, 110 and 115 handle
// leaving. 120 lets an arrow press and the list come to rest. 130 and 200 wait for the cursor
// animation before the question of 210, whose answer leads to the details through 300, to saved
// mode through 400, or to the message that the tournament is already stored through 230.
static void TDownload_Received(TDownloadWork *w) {
  switch (w->state) {
  case 5:
    // Draws on until the list is complete. Without a list there is nothing to wait for.
    if (!(w->flags & F_LIST_DRAWN) && w->list && !FrameList_Draw(w->list)) break;
    w->flags |= F_LIST_DRAWN;
    w->state = (u32)w->stateAfterList;
    QJL_BGSysSetBGEnabled(2, TRUE);
    TDownload_ShowListCursor(w);
    break;
  case 10:
  case 240:
    MessageDone(w);
    break;
  case 100:
    TDownload_ReceivedMain(w);
    break;
  case 110:
    if (!TDownloadUtil_IsButtonDone(w, FALSE)) break;
    Ask(w, M_RECEIVED_LEAVE, MENU_RETURN);
    w->state = 115;
    break;
  case 115: {
    const s32 a = Answer(w);
    if (a < 0) break;
    Undim(w);
    if (a == ANSWER_YES) {
      w->state = TDOWNLOAD_STATE_END;
    } else {
      BackToList(w);
      w->widgetFlags &= ~(u32)TDOWNLOAD_WIDGET_CLOSE;
      TDownloadUtil_UpdateCursorMode(w, FALSE, FALSE, FALSE);
    }
    break;
  }
  case 120:
    // Waits for the list and then for the arrow button before it sets the arrows, which depend on
    // the final selection.
    if (TDownloadUtil_UpdateList(w) != -1) break;
    if (TDownloadUtil_IsButtonDone(w, TRUE)) {
      SetListArrows(w);
      w->state = 100;
    }
    break;
  case 130:
    if (!PrintQueue_IsEmpty(w->printQueue)) break;
    TDownloadUtil_UpdateCursorMode(w, FALSE, FALSE, TRUE);
    w->state = 200;
    break;
  case 200:
    if (CursorAnimating(w)) break;
    Ask(w, M_RECEIVED_ASK, MENU_RECEIVED);
    w->state = 210;
    break;
  case 210: {
    const s32 a = Answer(w);
    if (a < 0) break;
    // Answer 1 opens the details and answer 0 stores the tournament; any other returns to the
    // list.
    if (a == 1) {
      Undim(w);
      Show(w, 0, ACTOR_CURSOR, FALSE);
      w->state = 300;
    } else if (a == 0) {
      // Tested before the search for a free slot, so the same tournament is not stored twice.
      if (TDownloadSave_IsSaved(w, w->listSelection)) {
        TDownloadUtil_ClearMessage(w, TRUE);
        TDownloadUtil_PrintTitle(w, w->mode, 0);
        w->state = 230;
      } else if (TDownloadSave_FindFreeSlot(w) == -1) {
        Undim(w);
        w->state = 400;
        TDownloadUtil_UpdateCursorMode(w, FALSE, FALSE, FALSE);
        Show(w, 0, ACTOR_CURSOR, FALSE);
        Show(w, 0, ACTOR_KNOB, FALSE);
        w->savedCursor = 0;
      } else {
        // The actors are released but the screen is not brightened, because saved mode goes
        // straight on to its saving message. State 510 there lifts the dimming.
        TDownloadUtil_PauseActors(w, FALSE);
        w->state = 400;
        Show(w, 0, ACTOR_CURSOR, FALSE);
        Show(w, 0, ACTOR_KNOB, FALSE);
        w->flags |= F_STORE_AT_ONCE;
      }
    } else {
      Undim(w);
      BackToList(w);
      TDownloadUtil_UpdateCursorMode(w, FALSE, FALSE, FALSE);
    }
    break;
  }
  case 230:
    if (CursorAnimating(w)) break;
    Stream(w, M_ALREADY);
    w->state = 240;
    break;
  case 300:
    TDownload_SwitchMode(w, TDOWNLOAD_MODE_DETAIL);
    break;
  case 400:
    TDownload_SwitchMode(w, TDOWNLOAD_MODE_SAVED);
    break;
  default:
    break;
  }
}

// Saves the list position before the next mode starts. Besides the return to the list, StartStore
// and DetailIndex rely on keptSelection to know which tournament was meant.
static void TDownload_ExitReceived(TDownloadWork *w) {
  TDownloadUtil_FreeList(w);
  if (QJL_BGSysIsScrHeapExists(2)) {
    QJL_BGSysClearScr(2);
    QJL_BGSysQueueScrLoad(2);
  }
  w->keptSelection = w->listSelection;
  w->keptCursorRow = w->listCursorRow;
  w->keptScroll = w->listScroll;
}

// ---------------------------------------------------------------- select mode

static void TDownload_InitSelect(TDownloadWork *w) {
  QJL_BGSysMoveBGReq(2, 3, 0);
  w->itemCount = w->highestSlot + 1;
  if (w->highestSlot == -1) w->flags |= F_NO_SLOT;
  for (s32 s = 0; s < (s32)TOURNAMENT_SLOTS; s++) Show(w, 0, ACTOR_MARKER + (u32)s, SlotOccupied(w, s));
  Show(w, 0, ACTOR_KNOB, FALSE);
  TDownloadUtil_PrintTitle(w, w->mode, 0);
  if (w->highestSlot == -1) {
    Show(w, 0, ACTOR_CURSOR, FALSE);
  } else {
    TDownloadUtil_MoveCursor(w, TRUE, w->selectCursor);
    Show(w, 0, ACTOR_CURSOR, TRUE);
    TDownloadUtil_SetCursorKeys(w, FALSE);
  }
  Show(w, 1, BUTTON_CLOSE, FALSE);
  Show(w, 1, BUTTON_UP, FALSE);
  Show(w, 1, BUTTON_DOWN, FALSE);
  TDownloadUtil_InitModeWindows(w, TDOWNLOAD_MODE_SELECT);
  for (s32 s = 0; s < (s32)TOURNAMENT_SLOTS; s++)
    if (SlotOccupied(w, s)) TDownloadUtil_PrintSlotName(w, FALSE, s);
  if (w->highestSlot == -1) {
    w->state = 500;
    return;
  }
  // On a return from the detail pages the message is skipped and the state stays 0, which
  // TDownload_Select turns into 100.
  if (!(w->flags & F_SELECT_OPENED)) {
    Stream(w, M_SELECT_OPEN);
    w->state = 10;
    w->flags |= F_SELECT_OPENED;
  }
  TDownloadUtil_UpdateCursorMode(w, FALSE, FALSE, FALSE);
  TDownloadUtil_PrintSlotInfo(w, FALSE, w->selectCursor);
}

static void TDownload_SelectMain(TDownloadWork *w) {
  TDownload_SlotMain(w, TDOWNLOAD_MODE_SELECT, &w->selectCursor, F_SELECT_MOVED);
}

// Works like the received list with fewer steps: 10 for the message, 100 for input, 110 for
// leaving, 130 and 200 for the cursor animation, 210 for the question and 300 for the details. 500
// is the screen without a stored tournament.
static void TDownload_Select(TDownloadWork *w) {
  switch (w->state) {
  // Entered when no opening message was started. The state is set first, so input follows in the
  // next frame whatever MessageDone returns.
  case 0:
    w->state = 100;
    [[fallthrough]];
  case 10:
    MessageDone(w);
    break;
  case 100:
    TDownload_SelectMain(w);
    break;
  case 110:
    // Leaves without F_CHOSEN, which makes ExitWork report 0 as the chosen slot.
    if (TDownloadUtil_IsButtonDone(w, FALSE)) w->state = TDOWNLOAD_STATE_END;
    break;
  case 130:
    if (!PrintQueue_IsEmpty(w->printQueue)) break;
    TDownloadUtil_UpdateCursorMode(w, FALSE, FALSE, TRUE);
    w->state = 200;
    break;
  case 200:
    if (CursorAnimating(w)) break;
    Ask(w, M_SELECT_ASK, MENU_SAVED);
    w->state = 210;
    break;
  case 210: {
    const s32 a = Answer(w);
    if (a < 0) break;
    Undim(w);
    if (a == 1) {
      w->state = 300;
      Show(w, 0, ACTOR_CURSOR, FALSE);
      HideSlotMarkers(w);
    } else if (a == 0) {
      TDownloadUtil_ClearMessage(w, TRUE);
      w->state = TDOWNLOAD_STATE_END;
      // ExitWork turns this into the slot number for the caller.
      w->flags |= F_CHOSEN;
    } else {
      BackToList(w);
      TDownloadUtil_UpdateCursorMode(w, FALSE, FALSE, FALSE);
    }
    break;
  }
  case 300:
    TDownload_SwitchMode(w, TDOWNLOAD_MODE_DETAIL);
    break;
  case 500:
    // Notes whether keys or touch were used, then shares the button press and the way out through
    // state 110.
    if (Pressed() & (KEY_A | KEY_B)) {
      GCTX_HIDSetUsingTouch(FALSE);
    } else if (QJL_HIDIsTouchPressed()) {
      GCTX_HIDSetUsingTouch(TRUE);
    } else {
      break;
    }
    TDownloadUtil_PressButton(w, BUTTON_BACK, 0);
    w->state = 110;
    break;
  default:
    break;
  }
}

static void TDownload_ExitSelect(TDownloadWork *w) {
  HideSlotMarkers(w);
  TDownloadUtil_ExitModeWindows(w, TDOWNLOAD_MODE_SELECT);
}

// ---------------------------------------------------------------- detail mode

static void TDownload_InitDetail(TDownloadWork *w) {
  QJL_BGSysMoveBGReq(2, 3, 0);
  for (u32 t = 0; t < 3; t++) Show(w, 0, ACTOR_TAB + t, TRUE);
  QJL_BGSysSetBGEnabled(5, TRUE);
  QJL_BGSysSetBGEnabled(6, TRUE);
  Show(w, 0, ACTOR_CURSOR, FALSE);
  Show(w, 1, BUTTON_UP, FALSE);
  Show(w, 1, BUTTON_DOWN, FALSE);
  Show(w, 1, BUTTON_CLOSE, FALSE);
  TDownloadUtil_LoadModeBG(w, TDOWNLOAD_MODE_DETAIL);
  TDownloadUtil_SetPaletteAnim(w, TRUE);
  TDownloadUtil_InitModeWindows(w, TDOWNLOAD_MODE_DETAIL);
  w->detailTab = 0;
  w->flags |= F_DETAIL_REDRAW | F_TAB_CHANGED;
  w->palettePhase = 0x8000;
  TDownloadUtil_CountDetails(w, DetailReceived(w), DetailIndex(w));
  TDownloadUtil_PrintDetails(w, DetailReceived(w), DetailIndex(w), 0);
  TDownloadUtil_PrintTitle(w, TDOWNLOAD_MODE_DETAIL, 0);
  SetPageArrows(w);
}

// Called after the tab or the page has been changed, since it reads both. The printing itself is
// left to DetailMain, which sees the two bits.
static void TDownload_AfterPageChange(TDownloadWork *w) {
  TDownloadUtil_UpdatePageBar(w, w->detailTab, Page(w), FALSE);
  w->flags |= F_DETAIL_REDRAW | F_DETAIL_TITLE;
  SetPageArrows(w);
}

// Returns TRUE when the touch was used up. Result 1 is the back button, 2 and 3 turn the page down
// and up, 4 to 6 are the three tabs and 7 is the page bar.
static BOOL TDownload_DetailTouch(TDownloadWork *w) {
  const s32 r = TDownloadUtil_GetTouch(w, FALSE, TDOWNLOAD_MODE_DETAIL);
  const BOOL single = (w->flags & F_SINGLE_PAGE) != 0;
  if (r == 1) {
    TDownloadUtil_PressButton(w, BUTTON_BACK, 0);
    QJL_SndSEPlay(SE_BACK);
    GCTX_HIDSetUsingTouch(TRUE);
    w->state = 110;
    return TRUE;
  }
  if ((r == 2 || r == 3) && !single) {
    const BOOL down = r == 2;
    const s32 next = Page(w) + (down ? 1 : -1);
    // At the first or last page the touch is taken but changes nothing: with 3 pages, page 2 plus
    // 1 is 3, above the limit of 2.
    if (next < 0 || next > Pages(w) - 1) return TRUE;
    Page(w) = next;
    TDownloadUtil_PressButton(w, down ? BUTTON_PAGE_DOWN : BUTTON_PAGE_UP, 0);
    QJL_SndSEPlay(SE_MOVE);
    GCTX_HIDSetUsingTouch(TRUE);
    // Both states wait for the button animation and then return to 100; input rests until then.
    w->state = down ? 130 : 120;
    TDownload_AfterPageChange(w);
    return TRUE;
  }
  if (r >= 4 && r <= 6) {
    w->detailTab = r - 4;
    QJL_SndSEPlay(SE_MOVE);
    w->flags |= F_TAB_CHANGED;
    GCTX_HIDSetUsingTouch(TRUE);
    TDownload_AfterPageChange(w);
    return FALSE;  // the keys are read in the same frame
  }
  if (TDownloadUtil_GetTouch(w, TRUE, TDOWNLOAD_MODE_DETAIL) == 7 && Pages(w) > 1) {
    TDownloadUtil_UpdatePageBar(w, w->detailTab, 0, TRUE);
    const s32 page = TDownloadUtil_GetTouchedPage(w, w->detailTab);
    // A page equal to the current one is ignored, so resting on the bar neither plays the sound
    // nor prints again.
    if (page >= 0 && page != Page(w) && page < Pages(w)) {
      Page(w) = page;
      w->flags |= F_DETAIL_REDRAW;
      SetPageArrows(w);
      QJL_SndSEPlay(SE_PAGE_BAR);
    }
    return TRUE;
  }
  return FALSE;
}

// Handles one action per call, with B before the tabs, the tabs before single page steps, and
// those before the jumps. Page keys are ignored when the tab has a single page.
static void TDownload_DetailKeys(TDownloadWork *w) {
  const u32 typed = Typed(), pressed = Pressed();
  const BOOL single = (w->flags & F_SINGLE_PAGE) != 0;
  if (pressed & KEY_B) {
    TDownloadUtil_PressButton(w, BUTTON_BACK, 0);
    QJL_SndSEPlay(SE_BACK);
    GCTX_HIDSetUsingTouch(FALSE);
    w->state = 110;
  } else if (typed & (KEY_LEFT | KEY_RIGHT)) {
    // Goes round the three tabs: left from 0 is (0 + 2) % 3 = 2, right from 2 is 3 % 3 = 0. Each
    // tab keeps its own page.
    w->detailTab = (typed & KEY_LEFT) ? (w->detailTab + 2) % 3 : (w->detailTab + 1) % 3;
    QJL_SndSEPlay(SE_MOVE);
    w->flags |= F_TAB_CHANGED | F_DETAIL_REDRAW | F_DETAIL_TITLE;
    TDownloadUtil_UpdatePageBar(w, w->detailTab, Page(w), FALSE);
    SetPageArrows(w);
  } else if ((typed & (KEY_UP | KEY_DOWN)) && !single) {
    const BOOL down = (typed & KEY_DOWN) != 0;
    const s32 next = Page(w) + (down ? 1 : -1);
    // A step past either end leaves before the press animation and the sound.
    if (next < 0 || next > Pages(w) - 1) return;
    Page(w) = next;
    TDownloadUtil_PressButton(w, down ? BUTTON_PAGE_DOWN : BUTTON_PAGE_UP, 0);
    QJL_SndSEPlay(SE_MOVE);
    // The arrows are not set here; states 120 and 130 do that after the button animation.
    w->state = down ? 130 : 120;
    w->flags |= F_DETAIL_REDRAW;
    TDownloadUtil_UpdatePageBar(w, w->detailTab, Page(w), FALSE);
  } else if ((pressed & (KEY_R | KEY_L)) && !single) {
    // R goes to the last page and L to the first. R wins if both are pressed.
    Page(w) = (pressed & KEY_R) ? Pages(w) - 1 : 0;
    QJL_SndSEPlay(SE_MOVE);
    TDownloadUtil_UpdatePageBar(w, w->detailTab, Page(w), FALSE);
    SetPageArrows(w);
    w->flags |= F_DETAIL_REDRAW;
  }
}

// Touch or keys change the tab and page first, then the bits they set are served, so one frame
// prints the details once however many things changed.
static void TDownload_DetailMain(TDownloadWork *w) {
  if (!PrintQueue_IsEmpty(w->printQueue)) return;
  if (!TDownload_DetailTouch(w)) TDownload_DetailKeys(w);
  if (w->flags & F_DETAIL_REDRAW) {
    TDownloadUtil_PrintDetails(w, DetailReceived(w), DetailIndex(w), w->detailTab);
    if (w->flags & F_TAB_CHANGED) {
      TDownloadUtil_SetTab(w, w->detailTab);
      w->flags &= ~(u32)F_TAB_CHANGED;
    }
    TDownloadUtil_ShowPageButtons(w, w->detailTab);
    // Kept from the last redraw, so that the touch and key code knows whether page turns apply to
    // this tab.
    if (Pages(w) <= 1)
      w->flags |= F_SINGLE_PAGE;
    else
      w->flags &= ~(u32)F_SINGLE_PAGE;
    w->flags &= ~(u32)F_DETAIL_REDRAW;
  }
  if (w->flags & F_DETAIL_TITLE) {
    TDownloadUtil_PrintTitle(w, TDOWNLOAD_MODE_DETAIL, w->detailTab);
    w->flags &= ~(u32)F_DETAIL_TITLE;
  }
}

// State 100 takes input, 120 and 130 wait for a page button, and 110 and 300 return to the mode
// the details were opened from. The palette animation runs in each state but 300.
static void TDownload_Detail(TDownloadWork *w) {
  switch (w->state) {
  case 0:
    w->state = 100;
    [[fallthrough]];
  case 100:
    TDownload_DetailMain(w);
    break;
  case 110:
    if (!TDownloadUtil_IsButtonDone(w, FALSE)) break;
    // With no earlier mode to return to, leaving the details ends the application.
    if (w->previousMode == -1) {
      w->state = TDOWNLOAD_STATE_END;
      break;
    }
    for (u32 t = 0; t < 3; t++) Show(w, 0, ACTOR_TAB + t, FALSE);
    Show(w, 1, BUTTON_PAGE_UP, FALSE);
    Show(w, 1, BUTTON_PAGE_DOWN, FALSE);
    w->state = 300;
    break;
  case 120:
  case 130:
    if (!TDownloadUtil_IsButtonDone(w, TRUE)) break;
    w->state = 100;
    SetPageArrows(w);
    break;
  case 300: {
    // Does by hand what SwitchMode would do, because previousMode has to become -1 and not the
    // detail mode. The old value is copied to mode first. Saved mode later reads the -1 as a sign
    // that leaving ends the application.
    TDownloadUtil_UpdateCursorMode(w, FALSE, FALSE, FALSE);
    TDownload_ExitDetail(w);
    w->state = 0;
    w->mode = w->previousMode;
    w->previousMode = -1;
    TDownload_InitMode(w);
    // The detail mode is already taken down, so its palette animation must not run again.
    return;
  }
  default:
    break;
  }
  TDownloadUtil_AnimatePalette(w);
}

static void TDownload_ExitDetail(TDownloadWork *w) {
  TDownloadUtil_SetPaletteAnim(w, FALSE);
  for (u32 t = 0; t < 3; t++) Show(w, 0, ACTOR_TAB + t, FALSE);
  TDownloadUtil_ExitModeWindows(w, TDOWNLOAD_MODE_DETAIL);
  if (QJL_BGSysIsScrHeapExists(2)) {
    QJL_BGSysClearScr(2);
    QJL_BGSysQueueScrLoad(2);
  }
  // Turns the list buttons back on. The next init function has the last word: slot modes hide them
  // again, so this must run before it.
  Show(w, 1, BUTTON_UP, TRUE);
  Show(w, 1, BUTTON_DOWN, TRUE);
  Show(w, 1, BUTTON_PAGE_DOWN, FALSE);
  Show(w, 1, BUTTON_PAGE_UP, FALSE);
}

// ---------------------------------------------------------------- the process

static void TDownload_ReadPositions(TDownloadWork *w) {
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(TDOWNLOAD_ARC, Heap(w));
  w->positions = (s16 *)QJL_HeapAlloc(Heap(w), TDOWNLOAD_POSITIONS * 2, TRUE);
  // A shorter member leaves the rest 0; a longer one is cut.
  const u32 length = QJL_ArcToolGetDataLength(arc, 16);
  if (length) {
    u8 *data = (u8 *)QJL_ArcToolReadHeapNew(arc, 16, Heap(w));
    if (data) {
      std::memcpy(w->positions, data, length < TDOWNLOAD_POSITIONS * 2 ? length : TDOWNLOAD_POSITIONS * 2);
      QJL_HeapFree(data);
    }
  }
  QJL_ArcToolFree(arc);
}

// Loads the data before the first mode is set up, because the init functions already need the
// filled slots, the cursors and the received count.
static void TDownload_InitWork(TDownloadWork *w) {
  w->state = 0;
  // Without a parameter block the application opens in select mode.
  w->mode = Param(w) ? (s32)Param(w)->mode : TDOWNLOAD_MODE_SELECT;
  w->flags = 0;
  w->widgetFlags = 0;
  w->highestSlot = -1;
  w->palettePhase = 0;
  w->detailTab = 0;
  w->previousMode = -1;
  TDownload_ReadPositions(w);
  TDownloadSave_LoadSaved(w);
  w->selectCursor = TDownloadSave_FindSlot(w, FALSE);
  // The download is read in just this mode; in others receivedCount stays 0 from the cleared work.
  if (w->mode == TDOWNLOAD_MODE_RECEIVED) w->receivedCount = (s32)TDownloadSave_LoadDownloaded(w);
  TDownloadUtil_Init(w);
  AppPrintsysCommon_Init(&w->advance, 6);
  w->msgCursor = KeyCursor_Create(15, 1, 1, Heap(w));
  TDownload_InitMode(w);
}

// The overlay comes first, then the heap, then the work in it. The font, the words, the messages
// and the queue must stand before InitWork, whose mode setup prints at once.
int TDownload_Init(QJL_Proc *proc, int *, void *param, void *) {
  QJL_OvlLoad(OVERLAY);
  QJL_HeapCreateChild(HEAP_PARENT, TDOWNLOAD_HEAP, HEAP_SIZE);
  auto *w = (TDownloadWork *)QJL_ProcInitSubsystem(proc, sizeof(TDownloadWork), TDOWNLOAD_HEAP);
  std::memset(w, 0, sizeof *w);
  w->heap = (HeapID)TDOWNLOAD_HEAP;
  w->param = (ZalnDownloadParam *)param;
  w->graphic = TDownloadGraphic_Create(0, Heap(w));
  w->font = QJL_FontCreate(FONT_ARC, 0, 0, 0, Heap(w));
  w->wordSet = QJL_WordSetSystemCreate(WORDS, WORD_CHARS, Heap(w));
  w->msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, TDOWNLOAD_MSG_FILE, Heap(w));
  w->printQueue = PrintQueue_CreateDefault(Heap(w));
  w->tasks = QJL_TCBExMgrCreate(Heap(w), Heap(w), TASKS, TASK_BYTES);
  TDownload_InitWork(w);
  QJL_WipeSet(0, 1, 1, 0, 6, 1, Heap(w));
  return 1;
}

// Runs the print queue, uploads every printed window whose jobs are done
// and sends the tile maps the mask asks for.
static void TDownload_FlushWindows(TDownloadWork *w) {
  PrintQueue_Main(w->printQueue);
  for (u32 i = 0; i < TDOWNLOAD_WINDOWS; i++) {
    PrintWindow &p = w->windows[i];
    // pending marks a window that was printed to and not uploaded yet, so unchanged windows cost
    // nothing.
    if (!p.window || !p.pending) continue;
    if (PrintQueue_IsBitmapPending(w->printQueue, BmpWin_GetBitmap(p.window))) continue;
    BmpWin_FlushChar(p.window);
    p.pending = FALSE;
    if (w->windowMapMask >> i & 1) {
      BmpWin_FlushMap(p.window);
      // The map bit is cleared once served, so the tile map goes out one time per request while
      // later text just sends its characters.
      w->windowMapMask &= ~(1u << i);
    }
  }
}

// seq runs from 0, waiting for the fade in, over 1, the normal run, to 2, which starts the fade
// out, and 3, which waits for it. The mode function and the drawing go on in all of them, so the
// screen stays alive during both fades; the call that returns 1 skips them.
int TDownload_Main(QJL_Proc *, int *seq, void *, void *work) {
  auto *w = (TDownloadWork *)work;
  switch (*seq) {
  case 0:
    if (QJL_WipeIsFinished()) *seq = 1;
    break;
  case 1:
    // The end waits for the print queue, so the fade does not start over unfinished text.
    if (w->state == TDOWNLOAD_STATE_END && PrintQueue_IsEmpty(w->printQueue)) *seq = 2;
    break;
  case 2:
    QJL_WipeSet(0, 0, 0, 0, 6, 1, Heap(w));
    *seq = 3;
    break;
  default:
    if (QJL_WipeIsFinished()) return 1;
    break;
  }
  if (ModeInRange(w->mode)) sTDownloadModeMains[w->mode](w);
  TDownloadUtil_ScrollBG(w);
  if (w->tasks) QJL_TCBExMgrUpdate(w->tasks);
  TDownloadSave_UpdateWaitIcon(w);
  TDownload_FlushWindows(w);
  TDownloadGraphic_Main(w->graphic);
  TDownloadGraphic_Begin3D(w->graphic);
  TDownloadGraphic_End3D(w->graphic);
  return 0;
}

// Hands the results to the caller and frees what the modes may have left, since ending through
// TDOWNLOAD_STATE_END does not run a mode's exit function.
static void TDownload_ExitWork(TDownloadWork *w) {
  if (ZalnDownloadParam *p = Param(w)) {
    // Either result pointer may be null and is then passed over.
    if (p->result1) *p->result1 = (w->widgetFlags & TDOWNLOAD_WIDGET_CLOSE) ? 1 : 0;
    // Slot numbers go out from 1, so selectCursor 0 becomes 1 and 0 is free to mean that nothing
    // was chosen.
    if (p->result2) *p->result2 = (w->flags & F_CHOSEN) ? (u16)(w->selectCursor + 1) : 0;
  }
  // Needed here because the application can end while the received list is still open.
  TDownloadUtil_FreeList(w);
  // Starts at the first received tournament; the entries below it belong to the stored slots and
  // are not touched by this loop. Freed entries are set to null so that nothing can free them
  // twice.
  for (u32 i = TDOWNLOAD_RECEIVED_AT; i < TDOWNLOAD_TOURNAMENTS; i++)
    if (w->tournaments[i]) {
      QJL_HeapFree(w->tournaments[i]);
      w->tournaments[i] = nullptr;
    }
  if (w->positions) QJL_HeapFree(w->positions);
  w->positions = nullptr;
  TDownloadUtil_Exit(w);
}

// Frees the users before what they use. ExitWork still reads the flags and the cursor, so it goes
// first, and the work itself ends with the heap.
int TDownload_Exit(QJL_Proc *proc, int *, void *, void *work) {
  auto *w = (TDownloadWork *)work;
  TDownload_ExitWork(w);
  TDownloadSave_FreeSaved(w);
  if (w->msgCursor) KeyCursor_Free(w->msgCursor);
  if (w->menuRes) AppTaskMenuRes_Free(w->menuRes);
  if (w->msg) QJL_MsgDataFree(w->msg);
  TDownloadSave_FreeWaitIcon(w);
  if (w->printQueue) PrintQueue_Free(w->printQueue);
  if (w->wordSet) QJL_WordSetSystemFree(w->wordSet);
  if (w->font) QJL_FontFree(w->font);
  if (w->tasks) {
    // The tasks go before their manager.
    QJL_TCBExMgrFreeTasks(w->tasks);
    QJL_TCBExMgrFree(w->tasks);
  }
  TDownloadGraphic_Delete(w->graphic);
  QJL_ProcReleaseSubsystem(proc);
  // The work and all that was made on this heap are gone after this line, so the steps above must
  // not move below it. The overlay loaded first is unloaded last.
  QJL_HeapDelete(TDOWNLOAD_HEAP);
  QJL_OvlUnload(OVERLAY);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS T_DOWNLOAD_PROC_FUNCTIONS = {TDownload_Init, TDownload_Main, TDownload_Exit};

} // namespace QZ_NS
