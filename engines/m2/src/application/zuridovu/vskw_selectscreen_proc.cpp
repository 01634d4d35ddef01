// The film select screen's process: its set-up and tear-down, the seventeen
// states, key and touch input, paging, the questions and menus, the details
// and the chosen slot written to the caller's variable.
#include <cstring>

#include "base/machine_mem.h"
#include "m2/app_task_menu.h"
#include "m2/bg_sys.h"
#include "m2/blink_pal_anm.h"
#include "m2/btlv_input.h"
#include "m2/cl_act.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/ovl.h"
#include "m2/print_queue.h"
#include "m2/print_stream.h"
#include "m2/proc.h"
#include "m2/snd.h"
#include "m2/tcb.h"
#include "m2/touch_bar.h"
#include "m2/vskw_selectscreen.h"
#include "m2/wipe.h"

namespace QZ_NS {

namespace {
// Runs the film selection as a state machine: Main calls one state handler per call through a
// table, then updates the touch bar, menu, tasks, print queue, windows and graphics. A touched
// panel or key press becomes the chosen cursor, which passes through blink, question and menu to a
// fade-out, the details or back to the panels. Handlers share the work structure, whose cursor is
// a panel index on the current page, or -1 when no panel is selected. The chosen slot or the back
// value is written to the caller before the fade-out starts.
enum : u32 {
  SCREEN_OVERLAY = 139,
  PARENT_HEAP = 1,
  HEAP_SIZE = 0x60000,
  SE_DECIDE = 1356,
  SE_MOVE = 1352,
  MSG_WATCH = 148,
  MSG_REMOVE = 149,
  MSG_REMOVE_SURE = 150,
  ICON_RETURN = 1,
  ICON_PAGE_A = 4,
  ICON_PAGE_B = 5,
  PRINTER_PRINTING = 0,
  PRINTER_DONE = 2,
  POSTER_LAYER = 6,
  POSTER_OFFSET = 16,
};
// These values index sVskwSelectScreenStates, so their order must match the table entry for entry.
// STATES has to stay last, since it sizes the table and bounds the check in Main.
enum : s32 {
  ST_FADE_IN,
  ST_WAIT_FADE_IN,
  ST_START_INPUT,
  ST_INPUT,
  ST_WAIT_BLINK,
  ST_WAIT_MESSAGE,
  ST_ASK_REMOVE_SURE,
  ST_OPEN_WATCH_MENU,
  ST_WATCH_MENU,
  ST_OPEN_REMOVE_MENU,
  ST_REMOVE_MENU,
  ST_OPEN_YESNO_MENU,
  ST_YESNO_MENU,
  ST_FADE_OUT,
  ST_WAIT_FADE_OUT,
  ST_OPEN_DETAILS,
  ST_DETAILS,
  STATES,
};
}  // namespace

using VskwSelectScreenState = int (*)(VskwSelectScreenWork *w);

static HeapID Heap(const VskwSelectScreenWork *w) { return (HeapID)w->heapId; }
// Without a parameter block the screen counts as watching, not removing.
static BOOL RemoveMode(const VskwSelectScreenWork *w) { return w->param && w->param->mode != 0; }
// Both the parameter block and its result pointer may be null; the value is then dropped.
static void SetResult(VskwSelectScreenWork *w, u16 value) {
  if (w->param && w->param->result) *w->param->result = value;
}
static s32 CursorPosition(const VskwSelectScreenWork *w) { return VskwSelectScreen_GetScreen(w, w->cursor); }

// Converts the cursor in two steps: panel to position in the order table, then position to the
// film's own slot. If order[3] holds a film with slot 7, the caller gets 7, not 3. A position out
// of range or without a film gives the back value.
static u16 CursorSlot(const VskwSelectScreenWork *w) {
  const s32 p = CursorPosition(w);
  return p >= 0 && p < (s32)VSKW_SELECT_SLOTS && w->order[p] ? (u16)w->order[p]->slot : (u16)VSKW_SELECT_RESULT_BACK;
}

// Back to choosing: the bar active again and the cursor panel blinking.
static void BackToPanels(VskwSelectScreenWork *w) {
  TouchBar_SetActive(w->touchBar, TRUE);
  VskwSelectScreen_SetBlink(w, w->cursor);
  // Going through ST_START_INPUT rather than straight to ST_INPUT leaves one Main call, with its
  // updates, before panels and keys are read again.
  w->state = ST_START_INPUT;
}

static int VskwSelectScreen_FadeIn(VskwSelectScreenWork *w) {
  w->posterRequest = TRUE;
  QJL_WipeSet(0, 1, 1, 0, 8, 1, Heap(w));
  w->state = ST_WAIT_FADE_IN;
  return 0;
}

static int VskwSelectScreen_WaitFadeIn(VskwSelectScreenWork *w) {
  if (QJL_WipeIsFinished()) w->state = ST_START_INPUT;
  return 0;
}

static int VskwSelectScreen_StartInput(VskwSelectScreenWork *w) {
  w->state = ST_INPUT;
  return 0;
}

static s32 VskwSelectScreen_ReadTouch(VskwSelectScreenWork *w) {
  const s32 panel = QJL_HIDGetTouchPressedRect(sVskwSelectScreenTouchRects);
  // An empty panel is rejected before anything is changed, so touching it leaves the cursor and
  // the input mode as they were.
  if (panel < 0 || panel >= (s32)VSKW_SELECT_PANELS || !VskwSelectScreen_HoldsFilm(w, VskwSelectScreen_GetScreen(w, panel)))
    return -1;
  // From here the next key press only switches back to key control, see ReadKeys.
  w->touchMode = TRUE;
  w->cursor = (s16)panel;
  w->posterRequest = TRUE;
  VskwSelectScreen_PrintMovie(w, CursorPosition(w));
  return panel;
}

static s32 VskwSelectScreen_ReadKeys(VskwSelectScreenWork *w) {
  const u32 pressed = GCTX_HIDGetPressedKeys();
  if (w->touchMode) {
    // The first press after touch control is used up by the switch: it puts the cursor on panel 0
    // and decides nothing, even if it is A. Input then sees the changed cursor and redraws.
    if (pressed) {
      w->touchMode = FALSE;
      w->cursor = 0;
    }
    return -1;
  }
  // Typed keys move the cursor, while deciding uses the pressed keys read above. Up is tested
  // first, then down, so A has no effect while either direction is typed.
  const u32 keys = GCTX_HIDGetTypedKeys();
  s32 step = 0;
  if (keys & KEY_UP) {
    if (w->cursor == 0) return -1;
    step = -1;
  } else if (keys & KEY_DOWN) {
    if (w->cursor == (s16)(VSKW_SELECT_PANELS - 1)) return -1;
    step = 1;
  } else {
    // A decides only on a panel that holds a film.
    if ((pressed & KEY_A) && w->cursor >= 0 && VskwSelectScreen_HoldsFilm(w, CursorPosition(w))) return w->cursor;
    return -1;
  }
  // Only the direct neighbour is tried. From panel 2, down looks at panel 3, and if that holds no
  // film the cursor stays on 2 without a sound; empty panels are not jumped over.
  if (VskwSelectScreen_HoldsFilm(w, VskwSelectScreen_GetScreen(w, w->cursor + step))) {
    QJL_SndSEPlay(SE_MOVE);
    w->cursor = (s16)(w->cursor + step);
  }
  return -1;
}

static void TurnPage(VskwSelectScreenWork *w) {
  // There are two pages, 0 and 1, so both page icons can share this toggle.
  w->page ^= 1;
  s16 cursor = -1;
  // Looks for the nearest loaded film at or above the old cursor on the new page. With the cursor
  // on 3 and films only on panels 0 and 1, it tries 3, 2, 1 and stops at 1. A cursor of -1 starts
  // at panel 0, and if nothing is found the cursor becomes -1.
  for (s32 panel = w->cursor < 0 ? 0 : w->cursor; panel >= 0; panel--) {
    const s32 p = VskwSelectScreen_GetScreen(w, panel);
    if (p < (s32)VSKW_SELECT_SLOTS && w->order[p] && w->order[p]->loadResult == 1) {
      cursor = (s16)panel;
      break;
    }
  }
  w->cursor = cursor;
  VskwSelectScreen_PrintScreens(w);
  VskwSelectScreen_PrintMovie(w, w->cursor < 0 ? -1 : CursorPosition(w));
  // The blinks belong to the panels of one page, so the old set is freed before the new one is
  // created.
  VskwSelectScreen_FreeBlinks(w);
  VskwSelectScreen_CreateBlinks(w);
  VskwSelectScreen_ShowNewMarks(w, w->page);
}

static int VskwSelectScreen_Input(VskwSelectScreenWork *w) {
  // No input is taken while queued text is still being printed.
  if (!PrintQueue_IsEmpty(w->queue)) return 0;
  s32 decision = -1;
  // A touch on the bar must not also count as a panel touch, so panels and keys are skipped
  // meanwhile. Otherwise touch comes first, and keys are read only if it chose nothing.
  if (!TouchBar_IsTouching(w->touchBar)) {
    decision = VskwSelectScreen_ReadTouch(w);
    if (decision == -1) decision = VskwSelectScreen_ReadKeys(w);
  }
  if (w->cursor != w->prevCursor && w->cursor != -1) {
    w->posterRequest = TRUE;
    VskwSelectScreen_PrintMovie(w, CursorPosition(w));
    VskwSelectScreen_SetBlink(w, w->cursor);
  }
  // Stored before the icons are handled, so a cursor moved by TurnPage still differs on the next
  // call and gets its poster and blink then.
  w->prevCursor = w->cursor;
  const s32 icon = TouchBar_GetDecided(w->touchBar);
  if (decision != -1) {
    QJL_SndSEPlay(SE_DECIDE);
    // A decision is the cursor's own panel in both readers, so the cursor is a valid index here.
    if (w->blinks[w->cursor]) BlinkPalAnm_StartBlink(w->blinks[w->cursor]);
    // The bar stays off during the question and menu. BackToPanels or the choice of details turns
    // it on again.
    TouchBar_SetActive(w->touchBar, FALSE);
    w->state = ST_WAIT_BLINK;
  } else if (icon == (s32)ICON_RETURN) {
    TouchBar_SetActive(w->touchBar, FALSE);
    SetResult(w, VSKW_SELECT_RESULT_BACK);
    w->state = ST_FADE_OUT;
  } else if (icon == (s32)ICON_PAGE_A || icon == (s32)ICON_PAGE_B) {
    TurnPage(w);
  }
  return 0;
}

static int VskwSelectScreen_WaitBlink(VskwSelectScreenWork *w) {
  BlinkPalAnm *b = w->cursor >= 0 ? w->blinks[w->cursor] : nullptr;
  // Waits for the decision blink to end; a panel without a blink goes on at once.
  if (b && !BlinkPalAnm_IsBlinkEnd(b)) return 0;
  VskwSelectScreen_PrintMessage(w, RemoveMode(w) ? MSG_REMOVE : MSG_WATCH);
  // WaitMessage is shared by all the questions, so the state to enter after the text is set
  // beforehand.
  w->nextState = RemoveMode(w) ? ST_OPEN_REMOVE_MENU : ST_OPEN_WATCH_MENU;
  w->state = ST_WAIT_MESSAGE;
  return 0;
}

static int VskwSelectScreen_WaitMessage(VskwSelectScreenWork *w) {
  // With no printer there is nothing to wait for, and the next state is entered directly.
  if (!w->printer) {
    w->state = w->nextState;
    return 0;
  }
  const u32 state = PrintStream_GetState(w->printer);
  if (state == PRINTER_PRINTING) {
    // Held keys count here, not just new presses, so keeping A, B or a touch down speeds up the
    // whole message.
    if ((GCTX_HIDGetHeldKeys() & (KEY_A | KEY_B)) || QJL_HIDIsTouchHeld()) PrintStream_SkipWait(w->printer, 0);
  } else if (state == PRINTER_DONE) {
    PrintStream_Delete(w->printer);
    w->printer = nullptr;
    w->state = w->nextState;
  }
  return 0;
}

static int VskwSelectScreen_AskRemoveSure(VskwSelectScreenWork *w) {
  VskwSelectScreen_PrintMessage(w, MSG_REMOVE_SURE);
  w->nextState = ST_OPEN_YESNO_MENU;
  w->state = ST_WAIT_MESSAGE;
  return 0;
}

static int VskwSelectScreen_OpenWatchMenu(VskwSelectScreenWork *w) {
  VskwSelectScreen_CreateMenu(w, 0);
  w->state = ST_WATCH_MENU;
  return 0;
}

// Answer 0 goes on, answer 1 opens the details, any other goes back.
static void ChooseOrDetails(VskwSelectScreenWork *w, s32 answer, s32 onZero) {
  // -1 means the menu has no answer yet, so the state is kept and asked again on the next call.
  if (answer == -1) return;
  if (answer == 0) {
    // The result is written only when this answer is final. In remove mode answer 0 leads to a
    // second question, and YesNoMenu writes the slot after that is confirmed.
    if (onZero == ST_FADE_OUT) SetResult(w, CursorSlot(w));
    w->state = onZero;
  } else if (answer == 1) {
    // The details are left through the return icon, so the bar has to work again before they open.
    TouchBar_SetActive(w->touchBar, TRUE);
    w->state = ST_OPEN_DETAILS;
  } else {
    BackToPanels(w);
  }
}

static int VskwSelectScreen_WatchMenu(VskwSelectScreenWork *w) {
  ChooseOrDetails(w, VskwSelectScreen_GetMenuResult(w), ST_FADE_OUT);
  return 0;
}

static int VskwSelectScreen_OpenRemoveMenu(VskwSelectScreenWork *w) {
  VskwSelectScreen_CreateMenu(w, 1);
  w->state = ST_REMOVE_MENU;
  return 0;
}

static int VskwSelectScreen_RemoveMenu(VskwSelectScreenWork *w) {
  ChooseOrDetails(w, VskwSelectScreen_GetMenuResult(w), ST_ASK_REMOVE_SURE);
  return 0;
}

static int VskwSelectScreen_OpenYesNoMenu(VskwSelectScreenWork *w) {
  VskwSelectScreen_CreateMenu(w, 2);
  w->state = ST_YESNO_MENU;
  return 0;
}

static int VskwSelectScreen_YesNoMenu(VskwSelectScreenWork *w) {
  const s32 answer = VskwSelectScreen_GetMenuResult(w);
  if (answer == -1) return 0;
  if (answer == 0) {
    SetResult(w, CursorSlot(w));
    w->state = ST_FADE_OUT;
  } else {
    // Any answer but 0 returns to the panels with the caller's variable untouched.
    BackToPanels(w);
  }
  return 0;
}

static int VskwSelectScreen_FadeOut(VskwSelectScreenWork *w) {
  QJL_WipeSet(0, 0, 0, 0, 8, 1, Heap(w));
  w->state = ST_WAIT_FADE_OUT;
  return 0;
}

// The only handler that returns nonzero, which makes Main end the process.
static int VskwSelectScreen_WaitFadeOut(VskwSelectScreenWork *) { return QJL_WipeIsFinished() ? 1 : 0; }

static int VskwSelectScreen_OpenDetails(VskwSelectScreenWork *w) {
  VskwSelectScreen_PrintDetails(w, CursorPosition(w));
  // Hides the page icons, as the page must not turn while the details are open.
  VskwSelectScreen_ShowPageIcons(w, FALSE);
  w->state = ST_DETAILS;
  return 0;
}

static int VskwSelectScreen_Details(VskwSelectScreenWork *w) {
  // Here the return icon closes only the details. The bar is already active, so it needs no
  // switching on, and control goes back to the panels rather than to the menu.
  if (TouchBar_GetDecided(w->touchBar) != (s32)ICON_RETURN) return 0;
  VskwSelectScreen_CloseDetails(w);
  VskwSelectScreen_ShowPageIcons(w, TRUE);
  VskwSelectScreen_SetBlink(w, w->cursor);
  w->state = ST_START_INPUT;
  return 0;
}

QZ_MACHDATA static VskwSelectScreenState sVskwSelectScreenStates[STATES] = {
    VskwSelectScreen_FadeIn,       VskwSelectScreen_WaitFadeIn,     VskwSelectScreen_StartInput,
    VskwSelectScreen_Input,        VskwSelectScreen_WaitBlink,      VskwSelectScreen_WaitMessage,
    VskwSelectScreen_AskRemoveSure, VskwSelectScreen_OpenWatchMenu, VskwSelectScreen_WatchMenu,
    VskwSelectScreen_OpenRemoveMenu, VskwSelectScreen_RemoveMenu,   VskwSelectScreen_OpenYesNoMenu,
    VskwSelectScreen_YesNoMenu,    VskwSelectScreen_FadeOut,        VskwSelectScreen_WaitFadeOut,
    VskwSelectScreen_OpenDetails,  VskwSelectScreen_Details};

// ---------------------------------------------------------------- the process

int VskwSelectScreen_Init(QJL_Proc *proc, int *, void *param, void *) {
  QJL_OvlLoad(SCREEN_OVERLAY);
  QJL_HeapCreateChild(PARENT_HEAP, VSKW_SELECT_HEAP, HEAP_SIZE);
  auto *w = (VskwSelectScreenWork *)QJL_ProcInitSubsystem(proc, sizeof(VskwSelectScreenWork), VSKW_SELECT_HEAP);
  std::memset(w, 0, sizeof *w);
  // Must be set before the first use of Heap(w) below, since the memset left it 0.
  w->heapId = VSKW_SELECT_HEAP;
  w->param = (ZuridovuMenuParam *)param;
  w->barChars = w->barPalette = w->barCells = -1;
  w->newChars = w->newPalette = w->newCells = -1;
  w->markChars = w->markPalette = w->markCells = -1;

  w->graphic = VskwSelectScreenGraphic_Create(0, Heap(w));
  VskwSelectScreen_InitText(w);
  VskwSelectScreenBG_Load(w);
  VskwSelectScreen_CreateTouchBar(w);
  VskwSelectScreen_CreateMenuRes(w);
  VskwSelectScreen_LoadNewMarkRes(w);
  VskwSelectScreen_LoadMarkRes(w);

  VskwSelectScreen_LoadMovies(w, w->param);
  VskwSelectScreen_CreateWindows(w);
  VskwSelectScreen_CreateNewMarks(w);
  VskwSelectScreen_ShowNewMarks(w, 0);
  VskwSelectScreen_CreateMarks(w);
  VskwSelectScreen_ShowPageIcons(w, TRUE);
  VskwSelectScreen_PrintScreens(w);
  VskwSelectScreen_CreateBlinks(w);

  w->prevCursor = 0;
  w->cursor = 0;
  if (GCTX_HIDIsUsingTouch()) {
    // prevCursor stays 0 while the cursor is -1, and Input copies the -1 over without drawing. The
    // first panel touched, even panel 0, then counts as a change and gets its text and blink.
    w->cursor = -1;
    w->touchMode = TRUE;
    if (w->rankMark) ClActor_SetVisible(w->rankMark, FALSE);
  } else {
    // Cursor and prevCursor are both 0, so Input would see no change and never print the first
    // film; it is done here.
    VskwSelectScreen_PrintMovie(w, 0);
    w->touchMode = FALSE;
  }

  w->state = ST_FADE_IN;
  // Registered after the resources and windows are built, because the callback is handed the work
  // structure.
  w->vblankTask = QJL_VBlankTCBAdd(VskwSelectScreen_VBlank, w, 1);
  QJL_BGSysMoveBG(POSTER_LAYER, 3, POSTER_OFFSET);
  QJL_NetSetIconScreen(0, Heap(w));
  return 1;
}

int VskwSelectScreen_Main(QJL_Proc *, int *, void *, void *work) {
  auto *w = (VskwSelectScreenWork *)work;
  // Guards the table lookup: a state such as -1 or 17 ends the process instead of calling through
  // a bad entry.
  if (w->state < 0 || w->state >= STATES) return 1;
  if (sVskwSelectScreenStates[w->state](w)) return 1;
  // The updates run after the state, so a handler sees the bar and menu as the previous call left
  // them. They are skipped on the call that ends the process.
  TouchBar_Main(w->touchBar);
  if (w->menu) AppTaskMenu_Update(w->menu);
  QJL_TCBExMgrUpdate(w->tasks);
  PrintQueue_Main(w->queue);
  VskwSelectScreen_FlushWindows(w);
  // The cursor is tested first because -1 must not index the blinks.
  if (w->cursor != -1 && w->blinks[w->cursor]) BlinkPalAnm_Main(w->blinks[w->cursor]);
  VskwSelectScreenGraphic_Update(w->graphic);
  return 0;
}

int VskwSelectScreen_Exit(QJL_Proc *proc, int *, void *, void *work) {
  auto *w = (VskwSelectScreenWork *)work;
  // The vblank callback goes first, so that it cannot run on resources freed below.
  if (w->vblankTask) QJL_TCBRemove(w->vblankTask);
  if (w->menu) AppTaskMenu_Free(w->menu), w->menu = nullptr;
  VskwSelectScreen_FreeWindows(w);
  VskwSelectScreen_FreeBlinks(w);
  VskwSelectScreen_FreeNewMarks(w);
  VskwSelectScreen_FreeMarks(w);
  if (w->menuRes) AppTaskMenuRes_Free(w->menuRes), w->menuRes = nullptr;
  VskwSelectScreen_FreeTouchBar(w);
  VskwSelectScreen_FreeText(w);
  VskwSelectScreenGraphic_Free(w->graphic);
  // Gives up the work structure, so w must not be used after this. The heap it came from is
  // deleted next, and the overlay is unloaded last, in reverse order of Init.
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(VSKW_SELECT_HEAP);
  QJL_OvlUnload(SCREEN_OVERLAY);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS VSKW_SELECTSCREEN_PROC_FUNCTIONS = {VskwSelectScreen_Init, VskwSelectScreen_Main,
                                                               VskwSelectScreen_Exit};

}  // namespace QZ_NS
