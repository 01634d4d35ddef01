// The area list's process: its states from the fade-in through the list,
// the buttons and the chosen row's flash to the fade-out, the list
// widget's results, the screen's own touch areas and keys, and the place
// under the cursor saved for the next opening.
#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "host/asset.h"

#include "m2/cl_act.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/voskzuv.h"
#include "m2/voskzuv_app.h"
#include "m2/voskzuv_area_list.h"
#include "m2/voskzuv_habitat.h"
#include "m2/wordset.h"

namespace QZ_NS {

void QJL_NetSetIconScreen(u32 screen, HeapID heap);

// Input uses the index of the touched row of this table as its action number: 0 chooses the cursor
// row, 1 to 21 are the marks, and 22 to 27 are the buttons. Reordering the rows changes what a
// touch does.
QZ_MACHDATA static u8 sVoskzuvAreaListTouchRects[VOSKZUV_AREA_LIST_TOUCH_ROWS][4];
QZ_ASSET(QZ_GAME_CODE, "voskzuv_area_list_sVoskzuvAreaListTouchRects", sVoskzuvAreaListTouchRects, "u8")
QZ_MACHDATA static u32 sVoskzuvAreaListStateRunsList[VOSKZUV_AREA_LIST_STATES];
QZ_ASSET(QZ_GAME_CODE, "voskzuv_area_list_sVoskzuvAreaListStateRunsList", sVoskzuvAreaListStateRunsList, "u32")
QZ_MACHDATA static u32 sVoskzuvAreaListMarkDefaults[3];
QZ_ASSET(QZ_GAME_CODE, "voskzuv_area_list_sVoskzuvAreaListMarkDefaults", sVoskzuvAreaListMarkDefaults, "u32")

namespace {

// SLIDE has to stay a multiple of SLIDE_STEP, because the fade-in counts an offset down from 48 to
// 0 in steps of 8, six calls in all, and the sprites are moved by those same steps.
enum : u32 {
  MSG_ARC = 2,
  MSG_BANK = 362,
  MSG_THIS_LIST = 52,
  MSG_REGIONAL = 53,
  MSG_NATIONAL = 54,
  MSG_HEADING = 56,
  SHORTCUT = 18,
  SLIDE = 48,
  SLIDE_STEP = 8,
  FLASH_FRAMES = 4,
};
enum : u16 { SE_DECIDE = 1356, SE_BACK = 1361, SE_CLOSE = 1366, SE_SHORTCUT = 1606 };
constexpr HeapID kHeap = (HeapID)VOSKZUV_AREA_LIST_HEAP;
// Packs three colour numbers, five bits apart: Colour(15, 2, 1) is 15360 + 64 + 1 = 15425. Nothing
// is masked, so a shadow or back above 31 would spill into its neighbour.
constexpr u16 Colour(u32 letter, u32 shadow, u32 back) { return (u16)(letter << 10 | shadow << 5 | back); }

VoskzuvAreaListView *V(VoskzuvAreaListWork *w) { return &w->view; }

// Clearing the step matters as much as setting the state, since the state functions use step 0 for
// their one-time start. The new state first runs on the next VoskzuvAreaList_ProcMain. The request
// is read by StateButton.
void SetState(VoskzuvAreaListWork *w, u32 state, s32 request) {
  w->state = state;
  w->request = request;
  w->step = 0;
}

// The string is loaded for one print and freed here. With no message data, a null string goes on
// to VoskzuvAreaListView_Print, which then returns without drawing.
void PrintMsg(VoskzuvAreaListWork *w, u32 window, u32 msg, s32 x, s32 y, u32 width, u32 height, u16 colour) {
  QJL_StrBuf *s = w->messages ? QJL_MsgDataLoadStrbufNew(w->messages, msg) : nullptr;
  VoskzuvAreaListView_Print(V(w), window, s, x, y, width, height, colour);
  if (s) QJL_StrBufFree(s);
}

// Without the national list, the regional label moves down from y 103 to y 126, the place the
// national label would have had. The lower button therefore changes its meaning with w->national,
// and Input picks its result by the same flag.
void PrintModes(VoskzuvAreaListWork *w) {
  const u16 c = Colour(15, 2, 1);
  PrintMsg(w, 0, MSG_THIS_LIST, 2, 149, 40, 16, c);
  if (w->national) {
    PrintMsg(w, 0, MSG_REGIONAL, 2, 103, 40, 16, c);
    PrintMsg(w, 0, MSG_NATIONAL, 2, 126, 40, 16, c);
  } else {
    PrintMsg(w, 0, MSG_REGIONAL, 2, 126, 40, 16, c);
    if (ClActor *a = VoskzuvAreaListView_GetActor(V(w), VOSKZUV_AREA_LIST_ACT_MODE_UPPER)) ClActor_SetVisible(a, FALSE);
  }
}

// Shows animation 7 while the shortcut is registered and 6 while it is not. The state is read back
// from the game data, so the button follows what is stored there.
void UpdateShortcut(VoskzuvAreaListWork *w) {
  const BOOL on = GameData_IsShortcutRegistered(w->param->gameData, SHORTCUT);
  VoskzuvAreaListView_SetActorAnim(V(w), VOSKZUV_AREA_LIST_ACT_SHORTCUT, on ? 7 : 6);
}

void ToggleShortcut(VoskzuvAreaListWork *w) {
  GameData *gd = w->param->gameData;
  GameData_SetKeyItemRegistration(gd, SHORTCUT, !GameData_IsShortcutRegistered(gd, SHORTCUT));
  UpdateShortcut(w);
}

// Gives the index into the whole list, not the place on the screen: scroll 5 with cursor 2 is row
// 7. Without a list both parts are 0.
u32 CursorRow(VoskzuvAreaListWork *w) {
  return VoskzuvAreaListView_GetListScroll(V(w)) + VoskzuvAreaListView_GetListCursor(V(w));
}

// A button that leaves: its animation, then the fade-out.
void Leave(VoskzuvAreaListWork *w, u32 actor, u32 anim) {
  w->buttonActor = (u8)actor;
  w->buttonAnim = (u8)anim;
  // StateButton reads these fields once the animation has ended, so they have to be filled in
  // along with the change of state.
  w->buttonNextState = VOSKZUV_AREA_LIST_STATE_FADE_OUT;
  w->buttonNextRequest = VOSKZUV_AREA_LIST_REQ_PLAIN;
  SetState(w, VOSKZUV_AREA_LIST_STATE_BUTTON, VOSKZUV_AREA_LIST_REQ_PLAIN);
}

// No row is passed on. StateDecide and StateEnd take it from the list's cursor, so the cursor must
// already stand on the chosen row when this is called.
void Decide(VoskzuvAreaListWork *w) {
  w->param->result = 2;
  QJL_SndSEPlay(SE_DECIDE);
  SetState(w, VOSKZUV_AREA_LIST_STATE_DECIDE, VOSKZUV_AREA_LIST_REQ_PLAIN);
}

// Animation 14 picks the form used for action 22: the target button changes its look while the
// switch button plays animation 5 and is waited for. With another value the target plays that
// animation itself and is the one waited for.
void SwitchMode(VoskzuvAreaListWork *w, u32 result, u32 target, u32 anim) {
  QJL_SndSEPlay(SE_DECIDE);
  w->param->result = result;
  VoskzuvAreaListView_SetActorAnim(V(w), VOSKZUV_AREA_LIST_ACT_MODE_CURRENT, 13);
  if (anim == 14) {
    VoskzuvAreaListView_SetActorAnim(V(w), target, 14);
    Leave(w, VOSKZUV_AREA_LIST_ACT_SWITCH, 5);
  } else {
    Leave(w, target, anim);
  }
}

// Turns a touch or a key into one action number, so that both run through the same switch. A touch
// wins over keys, and of several keys pressed together X comes first, then B, Y and SELECT.
void Input(VoskzuvAreaListWork *w) {
  const s32 hit = QJL_HIDGetTouchPressedRect(&sVoskzuvAreaListTouchRects[0][0]);
  const u32 pressed = hit < 0 ? GCTX_HIDGetPressedKeys() : 0;
  s32 action = hit;
  if (hit < 0) {
    if (pressed & KEY_X) action = 24;
    else if (pressed & KEY_B) action = 25;
    else if (pressed & KEY_Y) action = 23;
    else if (pressed & KEY_SELECT) action = 22;
    else return;
  }
  // Actions 1 to 21 are three columns of seven marks, with 1 to 7 in column 2, 8 to 14 in column 1
  // and 15 to 21 in column 0. Action 9 gives 8 % 7 = 1 and 2 - 8 / 7 = 1, so visible row 1, column
  // 1; with scroll 5 that is list row 6.
  if (action >= 1 && action <= 21) {
    const u32 vrow = (u32)(action - 1) % 7, column = 2 - (u32)(action - 1) / 7;
    const u32 row = VoskzuvAreaListView_GetListScroll(V(w)) + vrow;
    // The row is checked before the mark, as VoskzuvAreaList_GetMarkKind gives the default columns
    // for a row without an area. Kind 3 means that there is nothing to touch in that column.
    if (row >= w->param->areaCount || VoskzuvAreaList_GetMarkKind(w, row, column) == 3) return;
    // The cursor moves first because the flash and the saved zone are taken from the cursor row.
    VoskzuvAreaListView_SetListCursor(V(w), vrow);
    Decide(w);
    return;
  }
  switch (action) {
  case 0: Decide(w); return;
  case 22:
    SwitchMode(w, 4, w->national ? VOSKZUV_AREA_LIST_ACT_MODE_UPPER : VOSKZUV_AREA_LIST_ACT_MODE_LOWER, 14);
    return;
  // This action sets no new state, so the list goes on running and the screen stays open.
  case 23: QJL_SndSEPlay(SE_SHORTCUT); ToggleShortcut(w); return;
  case 24:
    QJL_SndSEPlay(SE_CLOSE);
    w->param->result = 0;
    Leave(w, VOSKZUV_AREA_LIST_ACT_CLOSE, 8);
    return;
  case 25:
    QJL_SndSEPlay(SE_BACK);
    w->param->result = 1;
    Leave(w, VOSKZUV_AREA_LIST_ACT_BACK, 9);
    return;
  case 26:
    // PrintModes hides the upper button when the national list is not obtained, so its touch area
    // has to do nothing then.
    if (w->national) SwitchMode(w, 4, VOSKZUV_AREA_LIST_ACT_MODE_UPPER, 42);
    return;
  // The lower button carries the national label when w->national is set and gives result 3;
  // otherwise it carries the regional label and gives 4.
  case 27: SwitchMode(w, w->national ? 3 : 4, VOSKZUV_AREA_LIST_ACT_MODE_LOWER, 42); return;
  default: return;
  }
}

// ---------------------------------------------------------------- states

void StateInit(VoskzuvAreaListWork *w) {
  VoskzuvAreaListView_FillWindow(V(w), 0, 0);
  VoskzuvAreaListView_FillWindow(V(w), 1, 0);
  QJL_NetSetIconScreen(1, kHeap);
  // PrintModes depends on this flag, so it is set before the labels are printed. Both windows were
  // cleared above for the same reason: a later fill would wipe the text.
  w->national = VoskZuv_IsNationalObtained(GameData_GetVoskzuv(w->param->gameData)) ? 1 : 0;
  PrintMsg(w, 1, MSG_HEADING, 8, 4, 256, 16, Colour(14, 15, 0));
  PrintModes(w);
  UpdateShortcut(w);
  SetState(w, VOSKZUV_AREA_LIST_STATE_FADE_IN, VOSKZUV_AREA_LIST_REQ_PLAIN);
}

// Step 0 waits for the upper window's text, then moves the layers 48 dots out of place. Step 1
// hands the blackout from the master brightness to the palette fade. The last step fades in while
// the layers slide back.
void StateFadeIn(VoskzuvAreaListWork *w) {
  switch (w->step) {
  case 0:
    if (!VoskzuvAreaListView_IsPrinted(V(w))) return;
    w->lowerOffset = SLIDE;
    w->upperOffset = -(s32)SLIDE;
    // Running from 16 to 16 holds the palettes at the far end of the fade, so the picture stays
    // hidden when step 1 lifts the master brightness.
    VoskzuvAreaListView_StartFade(V(w), 16, 16);
    VoskzuvAreaListView_Slide(V(w), SLIDE, 1);
    VoskzuvAreaListView_Slide(V(w), -(s32)SLIDE, 0);
    w->step = 1;
    return;
  case 1:
    if (VoskzuvAreaListView_IsFading(V(w))) return;
    // VoskzuvAreaListView_Init left both screens at -16, which is black. Lifting this before the
    // held fade is done would show the unfaded palettes for a moment.
    GX_SetMasterBrightness(0);
    GXS_SetMasterBrightness(0);
    VoskzuvAreaListView_StartFade(V(w), 16, 0);
    w->step = 2;
    return;
  default:
    if (w->lowerOffset > 0) {
      VoskzuvAreaListView_Slide(V(w), -(s32)SLIDE_STEP, 1);
      VoskzuvAreaListView_Slide(V(w), SLIDE_STEP, 0);
      w->lowerOffset -= SLIDE_STEP;
      w->upperOffset += SLIDE_STEP;
    }
    // The slide takes six calls and the fade has its own length, so the list starts only when both
    // are finished.
    if (w->lowerOffset > 0 || VoskzuvAreaListView_IsFading(V(w))) return;
    VoskzuvAreaListView_SetBlinkPaused(V(w), 0);
    SetState(w, VOSKZUV_AREA_LIST_STATE_LIST, VOSKZUV_AREA_LIST_REQ_PLAIN);
    return;
  }
}

// Runs in the opposite order to the fade-in: the palettes fade first and the layers slide
// afterwards. The call that brings the offset to 48, the sixth, also blackens the screens and
// moves on to the end state.
void StateFadeOut(VoskzuvAreaListWork *w) {
  switch (w->step) {
  case 0:
    if (!VoskzuvAreaListView_IsPrinted(V(w))) return;
    VoskzuvAreaListView_SetBlinkPaused(V(w), 1);
    w->lowerOffset = w->upperOffset = 0;
    VoskzuvAreaListView_StartFade(V(w), 0, 16);
    w->step = 1;
    return;
  case 1:
    if (!VoskzuvAreaListView_IsFading(V(w))) w->step = 2;
    return;
  default:
    VoskzuvAreaListView_Slide(V(w), SLIDE_STEP, 1);
    VoskzuvAreaListView_Slide(V(w), -(s32)SLIDE_STEP, 0);
    w->lowerOffset += SLIDE_STEP;
    w->upperOffset -= SLIDE_STEP;
    if (w->lowerOffset < (s32)SLIDE) return;
    // The master brightness keeps both screens black while the process is taken down and its
    // palette fade is freed.
    GX_SetMasterBrightness(-16);
    GXS_SetMasterBrightness(-16);
    SetState(w, VOSKZUV_AREA_LIST_STATE_END, VOSKZUV_AREA_LIST_REQ_PLAIN);
    return;
  }
}

// The widget's result comes before the screen's own input, which is read only on -1. A result of 0
// or more means a row was chosen.
void StateList(VoskzuvAreaListWork *w) {
  const s32 r = w->listResult;
  if (r >= 0) {
    Decide(w);
    return;
  }
  switch (r) {
  case -1: Input(w); return;
  case -2: case -3:
    // Keeps the marks recorded since the last VoskzuvAreaListView_Main and hides the others. It
    // has to happen before this frame's VoskzuvAreaListView_Main, which clears the dirty flags it
    // goes by.
    VoskzuvAreaListView_HideUndrawnMarks(V(w));
    SetState(w, VOSKZUV_AREA_LIST_STATE_JUMP, VOSKZUV_AREA_LIST_REQ_PLAIN);
    return;
  case -4: VoskzuvAreaListView_SetActorAnim(V(w), VOSKZUV_AREA_LIST_ACT_PAGE_DOWN, 19); return;
  case -5: VoskzuvAreaListView_SetActorAnim(V(w), VOSKZUV_AREA_LIST_ACT_PAGE_UP, 18); return;
  case -6: case -7:
    w->buttonActor = (u8)(r == -6 ? VOSKZUV_AREA_LIST_ACT_PAGE_DOWN : VOSKZUV_AREA_LIST_ACT_PAGE_UP);
    w->buttonAnim = (u8)(r == -6 ? 13 : 12);
    w->buttonNextState = VOSKZUV_AREA_LIST_STATE_LIST;
    w->buttonNextRequest = VOSKZUV_AREA_LIST_REQ_PLAIN;
    // With this request StateButton does not wait for the animation, so the list is running again
    // after two calls. The page button still plays to its end, as
    // VoskzuvAreaListView_UpdatePageButtons leaves an active 12 or 13 alone.
    SetState(w, VOSKZUV_AREA_LIST_STATE_BUTTON, VOSKZUV_AREA_LIST_REQ_NO_WAIT);
    return;
  default: return;
  }
}

// The animation is started in one call and tested from the next one on. A missing actor counts as
// finished, so the state can't wait for ever.
void StateButton(VoskzuvAreaListWork *w) {
  if (w->step == 0) {
    VoskzuvAreaListView_SetActorAnim(V(w), w->buttonActor, w->buttonAnim);
    w->step = 1;
    return;
  }
  ClActor *a = VoskzuvAreaListView_GetActor(V(w), w->buttonActor);
  if (w->request == VOSKZUV_AREA_LIST_REQ_NO_WAIT || !a || !ClActor_IsAnimActive(a))
    SetState(w, (u32)w->buttonNextState, w->buttonNextRequest);
}

// Leaves one call between the jump and the next input, then goes back to the list.
void StateJump(VoskzuvAreaListWork *w) { SetState(w, VOSKZUV_AREA_LIST_STATE_LIST, VOSKZUV_AREA_LIST_REQ_PLAIN); }

// A type counts only when it is both present and unlocked, and its state must then be 2. A row
// with no such type is therefore complete, while a cursor without an area is not.
bool RowComplete(VoskzuvAreaListWork *w) {
  const VoskzuvAreaSummary *r = VoskzuvAreaListView_GetArea(V(w), CursorRow(w));
  if (!r) return false;
  for (u32 t = 0; t < 3; t++)
    if (r->typePresent[t] == 1 && r->typeUnlocked[t] == 1 && r->typeState[t] != 2) return false;
  return true;
}

// Step 0 runs straight on into the first flash. After that the step holds the flash number plus
// one, so steps 1 to 4 are flashes 0 to 3 and step 5 starts the fade-out.
void StateDecide(VoskzuvAreaListWork *w) {
  if (w->step == 0) {
    if (ClActor *f = VoskzuvAreaListView_GetActor(V(w), VOSKZUV_AREA_LIST_ACT_FRAME))
      VoskzuvAreaListView_SetActorAnim(V(w), VOSKZUV_AREA_LIST_ACT_FRAME, ClActor_GetSequence(f) + 1u);
    VoskzuvAreaListView_SetActorAnim(V(w), VOSKZUV_AREA_LIST_ACT_DECIDE, 40);
    w->decideCounter = 0;
    w->step = 1;
  }
  // The call that counts down to 0 also returns, so a count of 4 puts five calls between palette
  // changes. The changes fall on calls 0, 5, 10 and 15, and call 20 leaves.
  if (w->decideCounter > 0) {
    w->decideCounter--;
    return;
  }
  const u32 flash = w->step - 1;
  if (flash >= 4) {
    SetState(w, VOSKZUV_AREA_LIST_STATE_FADE_OUT, VOSKZUV_AREA_LIST_REQ_PLAIN);
    return;
  }
  // Even flashes use palette 6 for a complete row or 5 for another, and odd ones use 7, so the row
  // ends on palette 7.
  VoskzuvAreaListView_SetCursorPalette(V(w), flash % 2 == 0 ? (RowComplete(w) ? 6 : 5) : 7);
  w->decideCounter = FLASH_FRAMES;
  w->step++;
}

// The zone is saved on each way out, whatever the result, and VoskzuvAreaList_ProcInit reads it
// for the next opening. With no area under the cursor the old zone stays.
void StateEnd(VoskzuvAreaListWork *w) {
  if (const VoskzuvAreaSummary *r = VoskzuvAreaListView_GetArea(V(w), CursorRow(w)))
    VoskzuvHabitatSave_SetZone(w->habitatSave, r->zone);
  w->end = 1;
}

void VBlankTask(QJL_TCB *, void *arg) {
  QJL_BGSysUpdate();
  VoskzuvAreaListView_VBlank(&((VoskzuvAreaListWork *)arg)->view);
}

void HBlankTask(QJL_TCB *, void *arg) { VoskzuvAreaListView_HBlank(&((VoskzuvAreaListWork *)arg)->view); }

}  // namespace

// w->state is the index here, so the order must follow the state numbers. StateInit has to stay
// first, because the cleared work starts in state 0.
QZ_MACHDATA static VoskzuvAreaListStateFunc sVoskzuvAreaListStates[VOSKZUV_AREA_LIST_STATES + 1] = {
    StateInit, StateFadeIn, StateFadeOut, StateList, StateButton, StateJump, StateDecide, StateEnd, nullptr,
};

// Finds which type's mark stands in a column. The shown types are packed from column 2 downwards,
// starting with type 2: with types 0 and 2 shown, column 2 gives 2, column 1 gives 0 and column 0
// keeps its default. SetRowMarks places the marks by the same packing, so the two must change
// together.
u32 VoskzuvAreaList_GetMarkKind(VoskzuvAreaListWork *w, u32 row, u32 column) {
  if (column >= 3) return 3;
  u32 columns[3] = {sVoskzuvAreaListMarkDefaults[0], sVoskzuvAreaListMarkDefaults[1], sVoskzuvAreaListMarkDefaults[2]};
  const VoskzuvAreaSummary *r = VoskzuvAreaListView_GetArea(V(w), row);
  s32 next = 2;
  for (s32 t = 2; r && t >= 0 && next >= 0; t--)
    if (r->typePresent[t] == 1 && r->typeUnlocked[t] == 1) columns[next--] = (u32)t;
  return columns[column];
}

// Does its work over several calls: 0 asks for another call and 1 ends the setup. The last stage
// repeats until the list has finished drawing.
int VoskzuvAreaList_ProcInit(QJL_Proc *proc, int *seq, void *param, void *) {
  switch (*seq) {
  case 0: {
    QJL_HeapCreateChild(1, kHeap, VOSKZUV_AREA_LIST_HEAP_SIZE);
    auto *w = (VoskzuvAreaListWork *)QJL_ProcInitSubsystem(proc, sizeof(VoskzuvAreaListWork), kHeap);
    // The end function tests these pointers and the state machine starts from state 0, so the work
    // has to begin cleared.
    std::memset(w, 0, sizeof *w);
    w->param = (VoskzuvAreaListParam *)param;
    w->messages = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, MSG_BANK, kHeap);
    w->habitatSave = SaveControl_GetVoskzuvHabitatSave(GameData_GetSaveControl(w->param->gameData));
    w->wordSet = QJL_WordSetSystemCreateDefault(kHeap);
    *seq = 1;
    return 0;
  }
  case 1: {
    auto *w = (VoskzuvAreaListWork *)proc->work;
    // This clears and builds the view that both tasks work on, so it has to come before they are
    // added.
    VoskzuvAreaListView_Init(V(w), w->param->gameData);
    w->vblankTask = QJL_VBlankTCBAdd(VBlankTask, w, 0);
    w->hblankTask = QJL_HBlankTCBAdd(HBlankTask, w, 0);
    VoskzuvAreaListView_InitList(V(w), w->param->areaCount, w->param->rows,
                                 VoskzuvHabitatSave_GetZone(w->habitatSave), 0);
    *seq = 2;
    return 0;
  }
  default:
    return VoskzuvAreaListView_Draw(V((VoskzuvAreaListWork *)proc->work)) ? 1 : 0;
  }
}

// In each call the list widget runs first, then the state that reads its result, and the view
// last, so that it draws what both have changed.
int VoskzuvAreaList_ProcMain(QJL_Proc *, int *, void *, void *work) {
  auto *w = (VoskzuvAreaListWork *)work;
  if (w->state < VOSKZUV_AREA_LIST_STATES && sVoskzuvAreaListStates[w->state]) {
    // Where the table does not hold 1 the widget stands still and listResult keeps its earlier
    // value.
    if (sVoskzuvAreaListStateRunsList[w->state] == 1) w->listResult = VoskzuvAreaListView_ListMain(V(w));
    sVoskzuvAreaListStates[w->state](w);
  }
  if (w->end) return 1;
  VoskzuvAreaListView_Main(V(w));
  return 0;
}

// Both tasks are removed before VoskzuvAreaListView_Exit, because they can run at any blank and
// use what it frees. The work lies in the heap, so it is released before the heap is deleted.
int VoskzuvAreaList_ProcEnd(QJL_Proc *proc, int *, void *, void *work) {
  auto *w = (VoskzuvAreaListWork *)work;
  VoskzuvAreaListView_ExitList(V(w));
  if (w->hblankTask) QJL_TCBRemove(w->hblankTask);
  if (w->vblankTask) QJL_TCBRemove(w->vblankTask);
  w->hblankTask = w->vblankTask = nullptr;
  VoskzuvAreaListView_Exit(V(w));
  if (w->wordSet) QJL_WordSetSystemFree(w->wordSet);
  if (w->messages) QJL_MsgDataFree(w->messages);
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(kHeap);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS VoskzuvAreaList_ProcFunctions = {VoskzuvAreaList_ProcInit, VoskzuvAreaList_ProcMain,
                                                           VoskzuvAreaList_ProcEnd};

}  // namespace QZ_NS
