// The sentence input's category panel: the twelve word groups or the
// initials with the typed search and its result list on the upper screen,
// the panel's cursor, and the view's small V-blank effects (a layer scroll,
// an alpha fade and a brightness fade) that the panel and the word window use.
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/heap.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/qms_view.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"

namespace QZ_NS {

// Message numbers of bank 158 for the groups' names.
QZ_MACHDATA static u8 sQMSIVCategoryGroupMsgs[QMSI_GROUPS];
// One byte per group. An entry is read only for a group that has words; an empty group shows
// MSG_EMPTY_GROUP instead.
QZ_ASSET(QZ_GAME_CODE, "qms_view_category_sQMSIVCategoryGroupMsgs", sQMSIVCategoryGroupMsgs, "u8")

namespace {

enum : u32 {
  HEAP = QMSI_VIEW_HEAP,
  MSG_ARC = 2,
  MSG_BANK = 158,
  MSG_EMPTY_GROUP = 13,
  PANEL = 1,            // main BG1
  RESULTS = 6,          // sub BG2
  PANEL_SCREEN_GROUPS = 27,
  PANEL_SCREEN_INITIALS = 26,
  PANEL_CHARS = 15,
  PANEL_PALETTE = 12,
  SET_X = 0,
  SET_Y = 3,
  PANEL_Y = 16,
  NAME_WIDTH = 72,
  INITIAL_CHARS = 4,
  SEARCH_CHARS = 14,
  RESULT_CHARS = 15,
  TEXT_BUFFER = 32,
  SEQ_GROUP = 4,
  SEQ_INITIAL = 6,
  SEQ_PARKED = 16,
  SEQ_DECIDE_INITIAL = 30,
  SEQ_DECIDE_GROUP = 31,
  ALL_PLANES = 63,
  // Weight divides by eight, so 124 stands for a blend weight of 15, one short of the full 16.
  FADE_TOP = 124,
};
// A layer offset is what the screen's row 0 shows, so HIDDEN_Y puts the list's first row at screen
// row 192, just below the visible area. LIST_MIN and LIST_MAX bound how many pixel rows of the
// list come into view.
enum : s32 { DIM = -10, GROUP_X = -4, INITIAL_X = 0, HIDDEN_Y = -192, SCREEN_H = 192, LIST_MIN = 48, LIST_MAX = 192 };

// Packs three palette indices of five bits each: Colour(1, 2, 15) is 1024 + 64 + 15 = 1103. The
// background should match the colour the window was filled with, as the callers here keep it.
u16 Colour(u32 letter, u32 shadow, u32 background) { return (u16)(letter << 10 | shadow << 5 | background); }

bool InitialMode(const QMSIVCategoryWork *c) { return QMSInput_GetCategoryMode(c->input) == QMSI_CATEGORY_INITIAL; }
// Reads through the pointer taken from the input at creation, so a change between keys and touch
// is seen at the next call.
bool KeyMode(const QMSIVCategoryWork *c) { return *c->keyMode == QMSI_KEYS; }
// An inclusive range test: it relies on the button positions being numbered without a gap from
// SEARCH to RETURN.
bool Button(u32 pos) { return pos >= QMSI_CURSOR_SEARCH && pos <= QMSI_CURSOR_RETURN; }

// Changes the bitmap in memory; the caller still has to flush the window's characters.
void Fill(BmpWin *w, u8 colour) {
  if (!w) return;
  QJL_Bitmap *b = BmpWin_GetBitmap(w);
  QJL_BitmapFillArea(b, 0, 0, QJL_BitmapGetWidth(b), QJL_BitmapGetHeight(b), colour);
}

void Draw(BmpWin *w, s32 x, s32 y, const QJL_StrBuf *str, QJL_Font *font, u16 colour) {
  if (w && font) QJL_TextRendererDrawToBitmapEx(BmpWin_GetBitmap(w), x, y, str, font, colour);
}

// Places the window's tiles in its layer's map and sends its characters. Callers follow it with a
// screen load for the layer.
void Send(BmpWin *w) {
  if (!w) return;
  BmpWin_FlushMap(w);
  BmpWin_FlushChar(w);
}

// The initials' window starts at tile (1, 8), pixel (8, 64), and the panel is scrolled down by 16,
// so a letter drawn at ix + 5 appears at (ix + 13, iy + 48). The cursor point lies 5 right of and
// 8 below that corner. Moving the window or PANEL_Y means changing these numbers too.
void InitialPlace(u32 initial, s16 *x, s16 *y) {
  u32 ix, iy;
  QMSIInitial_GetPos(initial, &ix, &iy);
  *x = (s16)(ix + 18);
  *y = (s16)(iy + 56);
}

// The centre of a group's name on screen, three groups to a row. Group 4 gives (128, 88): its
// window at tile (11, 12) is pixel (88, 96), which the layer offsets of -4 and 16 move to (92,
// 80), and half of 72 by 16 is added. It has to agree with the window places in
// QMSIVCategory_SetupGraphicDatas.
void GroupPlace(u32 group, s16 *x, s16 *y) {
  *x = (s16)(48 + 80 * (group % 3));
  *y = (s16)(64 + 24 * (group / 3));
}

u32 RestingSequence(const QMSIVCategoryWork *c) { return InitialMode(c) ? SEQ_INITIAL : SEQ_GROUP; }

// ---------------------------------------------------------------- the effect tasks

void ScrollTask(QJL_TCB *, void *work) {
  // Runs on the V-blank task list. The position carries 12 fraction bits, so a distance that the
  // steps don't divide evenly still moves smoothly. Once the steps are used up, a task still
  // installed sets the exact target, which drops the rounding left by the division.
  QMSIVToolScrollWork *s = (QMSIVToolScrollWork *)work;
  if (s->remaining > 0) {
    s->current += s->step;
    QJL_BGSysMoveBG(s->bgFrame, s->moveMode, s->current >> 12);
    s->remaining--;
  } else {
    QJL_BGSysMoveBG(s->bgFrame, s->moveMode, s->target);
  }
}

// Turns a fade value into a hardware weight of 0 to 16: 124 gives 15, and a negative value gives
// 0.
u32 Weight(s32 value) {
  const s32 w = value >> 3;
  return w < 0 ? 0u : w > 16 ? 16u : (u32)w;
}

void BlendTask(QJL_TCB *, void *work) {
  QMSIVToolBlendWork *b = (QMSIVToolBlendWork *)work;
  u32 weight;
  if (b->remaining > 0) {
    b->current += b->step;
    weight = Weight(b->current);
    b->remaining--;
  } else {
    weight = Weight(b->target);
  }
  // The two weights add up to 16, so the picture keeps its overall brightness while one side
  // replaces the other.
  G2_SetBlendAlpha(b->planes1, b->planes2, weight, 16 - weight);
}

void BrightTask(QJL_TCB *, void *work) {
  QMSIVToolBlendWork *b = (QMSIVToolBlendWork *)work;
  s32 level;
  if (b->remaining > 0) {
    b->current += b->step;
    // The shift rounds down, also below zero: -9.375 becomes -10, so a brightening fade reaches a
    // level only when it is fully there.
    level = b->current >> 12;
    b->remaining--;
  } else {
    level = b->target >> 12;
  }
  G2_SetBlendBrightness(b->planes1, level);
}

// Shared by both fades. The count reaches zero inside the task, so the last step has been set
// before the task is removed. State 1 marks the fade as finished, and later calls keep answering
// TRUE.
BOOL WaitFade(QMSIVToolBlendWork *b) {
  if (b->state == 1) return TRUE;
  if (b->remaining > 0) return FALSE;
  if (b->task) QJL_TCBRemove(b->task), b->task = nullptr;
  b->state = 1;
  return TRUE;
}

}  // namespace

// Leaves the layer where it stands. Clearing the pointer lets a second stop, or the next setup,
// pass without removing the task twice.
void QMSIVTool_StopScroll(QMSIVToolScrollWork *s) {
  if (s->task) QJL_TCBRemove(s->task), s->task = nullptr;
}

void QMSIVTool_StopBlend(QMSIVToolBlendWork *b) {
  if (b->task) QJL_TCBRemove(b->task), b->task = nullptr;
}

// A task still running on the record is taken back first: one record, one task.
void QMSIVTool_SetupScrollWork(QMSIVToolScrollWork *s, u32 bgFrame, BOOL vertical, s32 distance, s32 steps) {
  QMSIVTool_StopScroll(s);
  // Keeps the division below from dividing by zero; the move then takes one step.
  if (steps <= 0) steps = 1;
  const s32 offset = vertical ? QJL_BGSysGetBGOffsetY(bgFrame) : QJL_BGSysGetBGOffsetX(bgFrame);
  s->bgFrame = bgFrame;
  s->moveMode = vertical ? SET_Y : SET_X;
  // The remainder keeps the sign of its left side, hence the second round: an offset of -192 and a
  // distance of 56 give -136, stored as 376. The running position isn't wrapped, so it can cross
  // zero without a jump.
  s->target = ((offset + distance) % 512 + 512) % 512;
  s->current = offset * 4096;
  s->step = distance * 4096 / steps;
  s->remaining = (s16)steps;
  s->state = 0;
}

BOOL QMSIVTool_WaitScroll(QMSIVToolScrollWork *s) {
  switch (s->state) {
  case 0:
    // The task is added here and not in the setup, so a scroll that is set up but not waited for
    // doesn't move. The wait has to be called repeatedly until it returns TRUE.
    s->task = QMSIView_AddVTask(ScrollTask, s, 0);
    s->state = 1;
    return FALSE;
  case 1:
    if (s->remaining > 0) return FALSE;
    QMSIVTool_StopScroll(s);
    // State 2 is the finished state; further waits return TRUE without touching the layer.
    s->state = 2;
    return TRUE;
  default: return TRUE;
  }
}

// Unlike a scroll, a fade starts at once. The values are eighths of a weight, without fraction
// bits: 124 to 0 in 12 steps moves by -10 and ends at 4, which is weight 0 just like the target.
void QMSIVTool_SetupBlendWork(QMSIVToolBlendWork *b, u32 planes1, u32 planes2, s32 from, s32 to, s32 steps) {
  QMSIVTool_StopBlend(b);
  if (steps <= 0) steps = 1;
  b->planes1 = planes1;
  b->planes2 = planes2;
  b->current = from;
  b->target = to;
  b->step = (to - from) / steps;
  b->remaining = steps;
  b->state = 0;
  b->task = QMSIView_AddVTask(BlendTask, b, 0);
}

void QMSIVTool_SetupBrightWork(QMSIVToolBlendWork *b, u32 planes, s32 from, s32 to, s32 steps) {
  QMSIVTool_StopBlend(b);
  if (steps <= 0) steps = 1;
  // The first level is set right away, so the screen doesn't show an older brightness until the
  // task's first run.
  G2_SetBlendBrightness(planes, from);
  b->planes1 = planes;
  b->current = from * 4096;
  b->target = to * 4096;
  b->step = (to - from) * 4096 / steps;
  b->remaining = steps;
  b->state = 0;
  b->task = QMSIView_AddVTask(BrightTask, b, 0);
}

BOOL QMSIVTool_WaitBlend(QMSIVToolBlendWork *b) { return WaitFade(b); }
BOOL QMSIVTool_WaitBright(QMSIVToolBlendWork *b) { return WaitFade(b); }

// ---------------------------------------------------------------- the panel

QMSIVCategoryWork *QMSIVCategory_Create(QMSIView *view, QMSInputWork *input, QMSIData *wordData) {
  // The record borrows the view, the input and the word data; QMSIVCategory_Delete doesn't free
  // them.
  QMSIVCategoryWork *c = (QMSIVCategoryWork *)QJL_HeapAlloc(HEAP, sizeof(QMSIVCategoryWork), FALSE);
  std::memset(c, 0, sizeof *c);
  c->view = view;
  c->input = input;
  c->wordData = wordData;
  c->keyMode = QMSInput_GetKeyModePtr(input);
  c->fade.state = 1;
  // Both records start as finished. A scroll left in state 0 would make the first wait install a
  // task on a record nobody has filled.
  c->scroll.state = 2;
  return c;
}

void QMSIVCategory_SetupGraphicDatas(QMSIVCategoryWork *c, QJL_ArcTool *arc) {
  QJL_Font *font = QMSIView_GetFont(c->view);
  QJL_G2DIOLoadVSCRSync(arc, PANEL_SCREEN_GROUPS, PANEL, 0, 0, 0, FALSE, HEAP);
  QJL_BGSysLoadArcVCGRStatic(arc, PANEL_CHARS, PANEL, 0, 0, FALSE, HEAP);
  QJL_StrBuf *str = QJL_StrBufCreate(TEXT_BUFFER, HEAP);
  QJL_MsgData *bank = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, MSG_BANK, HEAP);
  for (u32 g = 0; g < QMSI_GROUPS; g++) {
    BmpWin *w = BmpWin_CreateDynamic(PANEL, (u8)(1 + 10 * (g % 3)), (u8)(9 + 3 * (g / 3)), 9, 2, PANEL_PALETTE, FALSE);
    c->groupWin[g] = w;
    Fill(w, 15);
    // A group without words keeps its place but gets the common empty message in other colours.
    const bool words = QMSIData_GetCategoryWordCount(c->wordData, g) > 0;
    QJL_StrBufClear(str);
    if (bank) QJL_MsgDataLoadStrbuf(bank, words ? (u32)sQMSIVCategoryGroupMsgs[g] : (u32)MSG_EMPTY_GROUP, str);
    const u16 colour = words ? Colour(1, 2, 15) : Colour(3, 4, 15);
    const s32 width = font ? (s32)QJL_FontGetBlockWidth(str, font, 0) : 0;
    // Centres the name in the window's nine tiles of 72 pixels: a name 40 wide starts at 16.
    Draw(w, (NAME_WIDTH - width) / 2, 0, str, font, colour);
    Send(w);
  }
  if (bank) QJL_MsgDataFree(bank);
  c->initialWin = BmpWin_CreateDynamic(PANEL, 1, 8, 30, 14, PANEL_PALETTE, FALSE);
  Fill(c->initialWin, 15);
  for (u32 i = 0; i < QMSIInitial_GetCount(); i++) {
    QMSIInitial_GetString(i, str);
    // A string that is too long is drawn as nothing, so it can't run into the neighbouring
    // letters.
    if (QJL_StrBufGetCharCount(str) > INITIAL_CHARS) QJL_StrBufClear(str);
    u32 x, y;
    QMSIInitial_GetPos(i, &x, &y);
    Draw(c->initialWin, (s32)x + 5, (s32)y, str, font, Colour(1, 2, 15));
  }
  // Only the characters go out now. The window's map waits for QMSIVCategory_ChangeModeScreen,
  // because the panel starts with the groups and both use the same tiles of the layer.
  if (c->initialWin) BmpWin_FlushChar(c->initialWin);
  QJL_StrBufFree(str);
  c->searchWin = BmpWin_CreateDynamic(PANEL, 10, 3, 11, 2, PANEL_PALETTE, FALSE);
  Fill(c->searchWin, 1);
  c->resultWin = BmpWin_CreateDynamic(RESULTS, 1, 1, 30, 22, 0, FALSE);
  c->resultPrint = {c->resultWin, FALSE};
  if (c->resultWin) BmpWin_FlushMap(c->resultWin);
  QJL_BGSysLoadScr(RESULTS);
  // The list waits below the screen until QMSIVCategory_StartResultList slides it up.
  QJL_BGSysMoveBG(RESULTS, SET_Y, HIDDEN_Y);
  QJL_BGSysMoveBG(PANEL, SET_X, GROUP_X);
  QJL_BGSysMoveBG(PANEL, SET_Y, PANEL_Y);
  QMSIViewObjRes res;
  QMSIView_GetObjRes(c->view, &res, QMSIV_ENGINE_MAIN);
  // (48, 64) is the place of group 0. The cursor stays hidden until it is asked for.
  c->cursor = QMSIView_AddActor(c->view, &res, 48, 64, 0, 1);
  if (c->cursor) {
    ClActor_SetSequence(c->cursor, SEQ_GROUP);
    ClActor_SetVisible(c->cursor, FALSE);
  }
  // The panel starts dimmed, at the level from which QMSIVCategory_StartEnableBG brightens it.
  G2_SetBlendBrightness(PLANE_BG1, DIM);
  G2_SetWnd0Position(0, 0, 255, 168);
  G2_SetWnd0InsidePlane(PLANE_BG0 | PLANE_BG1 | PLANE_BG2 | PLANE_BG3 | PLANE_OBJ, TRUE);
  // BG1 is missing outside window 0, so the panel is cut off from row 168 down, while the other
  // planes show there without the colour effect.
  G2_SetWndOutsidePlane(PLANE_BG0 | PLANE_BG2 | PLANE_BG3 | PLANE_OBJ, FALSE);
  GX_SetVisibleWnd(1);
  QJL_BGSysLoadScr(PANEL);
}

void QMSIVCategory_Delete(QMSIVCategoryWork *c) {
  if (!c) return;
  // The tasks go first: they work on records inside this allocation and would otherwise run on
  // freed memory.
  QMSIVTool_StopBlend(&c->fade);
  QMSIVTool_StopScroll(&c->scroll);
  if (c->cursor) ClActor_Delete(c->cursor);
  for (BmpWin *w : c->groupWin)
    if (w) BmpWin_Free(w);
  for (BmpWin *w : {c->initialWin, c->searchWin, c->resultWin})
    if (w) BmpWin_Free(w);
  QJL_HeapFree(c);
}

void QMSIVCategory_VisibleCursor(QMSIVCategoryWork *c, BOOL visible) {
  if (!c->cursor) return;
  // With touch input the cursor stays hidden even when the caller asks for it.
  const bool show = visible && KeyMode(c);
  ClActor_SetVisible(c->cursor, show);
  if (show) ClActor_SetSequence(c->cursor, (u16)RestingSequence(c));
}

void QMSIVCategory_MoveCursor(QMSIVCategoryWork *c, u32 pos) {
  if (!c->cursor) return;
  QMSIVMenuWork *menu = QMSIView_GetMenu(c->view);
  s16 x, y;
  // In group mode any position but RETURN is taken as a group number without a range check, so the
  // caller must pass one below QMSI_GROUPS.
  if (!InitialMode(c) && pos != QMSI_CURSOR_RETURN) {
    GroupPlace(pos, &x, &y);
    ClActor_SetPos(c->cursor, x, y);
    ClActor_SetSequence(c->cursor, SEQ_GROUP);
  } else if (Button(pos)) {
    QMSIVMenu_SetCursor(menu, pos - QMSI_CURSOR_SEARCH, KeyMode(c));
    // Outside the 256 by 192 screen: on a button the menu's own cursor marks the place instead.
    ClActor_SetPos(c->cursor, 400, 300);
    ClActor_SetSequence(c->cursor, SEQ_PARKED);
  } else {
    // Back on the letters, the menu's cursor is switched off so that two cursors don't show.
    QMSIVMenu_SetCursor(menu, 0, FALSE);
    InitialPlace(pos, &x, &y);
    ClActor_SetPos(c->cursor, x, y);
    ClActor_SetSequence(c->cursor, SEQ_INITIAL);
  }
}

void QMSIVCategory_StartCursorDecide(QMSIVCategoryWork *c, u32 pos) {
  if (!c->cursor) return;
  // Kept because the decide animation is shown with touch input too;
  // QMSIVCategory_WaitCursorDecide puts the old visibility back.
  c->cursorWasVisible = ClActor_IsVisible(c->cursor);
  ClActor_SetVisible(c->cursor, TRUE);
  s16 x, y;
  if (Button(pos)) {
    ClActor_SetPos(c->cursor, 0, 0);
    // This isn't a decide sequence, so the wait has nothing to wait for on a button and returns
    // TRUE at once.
    ClActor_SetSequence(c->cursor, SEQ_PARKED);
  } else if (!InitialMode(c)) {
    GroupPlace(pos, &x, &y);
    ClActor_SetPos(c->cursor, x, y);
    ClActor_SetSequence(c->cursor, SEQ_DECIDE_GROUP);
  } else {
    InitialPlace(pos, &x, &y);
    ClActor_SetPos(c->cursor, x, y);
    ClActor_SetSequence(c->cursor, SEQ_DECIDE_INITIAL);
  }
}

BOOL QMSIVCategory_WaitCursorDecide(QMSIVCategoryWork *c) {
  if (!c->cursor) return TRUE;
  const u16 seq = ClActor_GetSequence(c->cursor);
  // Also true once the wait has finished, since it leaves the resting sequence behind; calling it
  // again changes nothing.
  if (seq != SEQ_DECIDE_GROUP && seq != SEQ_DECIDE_INITIAL) return TRUE;
  if (ClActor_IsAnimActive(c->cursor)) return FALSE;
  ClActor_SetVisible(c->cursor, c->cursorWasVisible);
  ClActor_SetSequence(c->cursor, (u16)RestingSequence(c));
  c->cursorWasVisible = 0;
  return TRUE;
}

void QMSIVCategory_StartEnableBG(QMSIVCategoryWork *c) { QMSIVTool_SetupBrightWork(&c->fade, PLANE_BG1, DIM, 0, 16); }
BOOL QMSIVCategory_WaitEnableBG(QMSIVCategoryWork *c) { return QMSIVTool_WaitBright(&c->fade); }

// Six frames' pause, as long as the edit area's slide back, then the dimming.
void QMSIVCategory_StartDisableBG(QMSIVCategoryWork *c) {
  // A scroll over no distance serves as the timer: each step sets the same offset again.
  QMSIVTool_SetupScrollWork(&c->scroll, PANEL, TRUE, 0, 6);
  c->disableStep = 0;
}

BOOL QMSIVCategory_WaitDisableBG(QMSIVCategoryWork *c) {
  if (c->disableStep == 0) {
    if (!QMSIVTool_WaitScroll(&c->scroll)) return FALSE;
    QMSIVTool_SetupBrightWork(&c->fade, PLANE_BG1, 0, DIM, 16);
    c->disableStep = 1;
    // The fade has only just been set up, so its result is asked for from the next call on.
    return FALSE;
  }
  return QMSIVTool_WaitBright(&c->fade);
}

void QMSIVCategory_SetDisableBG(QMSIVCategoryWork *) { QJL_BGSysMoveBG(PANEL, SET_Y, PANEL_Y); }

void QMSIVCategory_StartBrightDown(QMSIVCategoryWork *c) {
  QMSIVTool_SetupBrightWork(&c->fade, PLANE_BG1, 0, DIM, 16);
}
BOOL QMSIVCategory_WaitBrightDown(QMSIVCategoryWork *c) { return QMSIVTool_WaitBright(&c->fade); }

void QMSIVCategory_StartFadeOut(QMSIVCategoryWork *c) {
  QMSIVTool_SetupBlendWork(&c->fade, PLANE_BG1, ALL_PLANES, FADE_TOP, 0, 12);
}

BOOL QMSIVCategory_WaitFadeOut(QMSIVCategoryWork *c) {
  if (!QMSIVTool_WaitBlend(&c->fade)) return FALSE;
  // The layer is switched off only after its weight has reached 0, so it doesn't vanish with a
  // jump.
  QJL_BGSysSetBGEnabled(PANEL, FALSE);
  return TRUE;
}

void QMSIVCategory_StartFadeIn(QMSIVCategoryWork *c) {
  // Weight 0 comes before the layer is switched on; the other order could show the full panel for
  // a moment.
  G2_SetBlendAlpha(PLANE_BG1, ALL_PLANES, 0, 16);
  QJL_BGSysSetBGEnabled(PANEL, TRUE);
  QMSIVTool_SetupBlendWork(&c->fade, PLANE_BG1, ALL_PLANES, 0, FADE_TOP, 12);
}
BOOL QMSIVCategory_WaitFadeIn(QMSIVCategoryWork *c) { return QMSIVTool_WaitBlend(&c->fade); }

void QMSIVCategory_ChangeModeBG(QMSIVCategoryWork *c) {
  QJL_BGSysMoveBGReq(PANEL, SET_X, InitialMode(c) ? INITIAL_X : GROUP_X);
}

// The base screen goes in first and the windows' maps after it, as both fill the same layer and
// the later one stays. Without an archive handle the base screen is left as it is.
void QMSIVCategory_ChangeModeScreen(QMSIVCategoryWork *c) {
  QJL_ArcTool *arc = c->view->arcHandle;
  if (InitialMode(c)) {
    if (arc) QJL_G2DIOLoadVSCRAsync(arc, PANEL_SCREEN_INITIALS, PANEL, 0, 0, 0, FALSE, HEAP);
    for (BmpWin *w : {c->initialWin, c->searchWin})
      if (w) BmpWin_FlushMap(w);
  } else {
    if (arc) QJL_G2DIOLoadVSCRAsync(arc, PANEL_SCREEN_GROUPS, PANEL, 0, 0, 0, FALSE, HEAP);
    for (BmpWin *w : c->groupWin)
      if (w) BmpWin_FlushMap(w);
  }
  QJL_BGSysQueueScrLoad(PANEL);
}

// Nothing is left to wait for: the change is complete once the two calls above have made their
// requests.
BOOL QMSIVCategory_WaitModeChange(QMSIVCategoryWork *) { return TRUE; }

void QMSIVCategory_PrintSearchInput(QMSIVCategoryWork *c) {
  if (!c->searchWin) return;
  Fill(c->searchWin, 1);
  QJL_StrBuf *str = QJL_StrBufCreate(TEXT_BUFFER, HEAP);
  QMSInput_GetSearchInputStr(c->input, str);
  // Longer input leaves the field blank, but the cleared window is still sent.
  if (QJL_StrBufGetCharCount(str) <= SEARCH_CHARS)
    Draw(c->searchWin, 0, 0, str, QMSIView_GetFont(c->view), Colour(15, 14, 1));
  QJL_StrBufFree(str);
  Send(c->searchWin);
  QJL_BGSysQueueScrLoad(PANEL);
}

// Queued words of the list wait for the print queue; then their characters go.
static void PrintWindow_Flush(QMSIVPrintWindow *p, PrintQueue *queue) {
  if (!p->pending || !p->window) return;
  // Sending earlier would show a half printed list. The check is repeated by each wait until the
  // queue is done with this bitmap.
  if (queue && PrintQueue_IsBitmapPending(queue, BmpWin_GetBitmap(p->window))) return;
  BmpWin_FlushChar(p->window);
  p->pending = FALSE;
}

void QMSIVCategory_StartResultList(QMSIVCategoryWork *c, BOOL show) {
  const s32 offset = QJL_BGSysGetBGOffsetY(RESULTS);
  if (!show) {
    // Measured from the present offset, so the list ends at -192 from wherever it stands.
    QMSIVTool_SetupScrollWork(&c->scroll, RESULTS, TRUE, -offset - SCREEN_H, 8);
    return;
  }
  u32 n = QMSInput_GetSearchResultCount(c->input);
  if (n > QMSIV_RESULT_ROWS_MAX) n = QMSIV_RESULT_ROWS_MAX;
  PrintQueue *queue = QMSIView_GetPrintQueue(c->view);
  QJL_Font *font = QMSIView_GetFont(c->view);
  Fill(c->resultWin, 15);
  if (c->resultWin && queue && font) {
    QJL_StrBuf *str = QJL_StrBufCreate(TEXT_BUFFER, HEAP);
    for (u32 i = 0; i < n; i++) {
      QMSInput_GetSearchResultStr(c->input, i, str);
      if (QJL_StrBufGetCharCount(str) > RESULT_CHARS) QJL_StrBufClear(str);
      // Two columns, filled row by row: result 3 goes to (128, 16).
      PrintQueue_PrintColor(queue, BmpWin_GetBitmap(c->resultWin), i % 2 ? 128 : 8, (s32)(16 * (i / 2)), str, font,
                            Colour(1, 2, 15));
    }
    QJL_StrBufFree(str);
  }
  c->resultPrint.pending = c->resultWin != nullptr;
  // Five results make three rows and h = 56. From -192 the layer moves to 56 - 192 = -136, so the
  // list's top 56 rows stand at the bottom of the screen. No result gives 8, which is raised to
  // 48.
  s32 h = 16 * (s32)((n + 1) / 2) + 8;
  if (h < LIST_MIN) h = LIST_MIN;
  if (h > LIST_MAX) h = LIST_MAX;
  QMSIVTool_SetupScrollWork(&c->scroll, RESULTS, TRUE, h - offset - SCREEN_H, 8);
  if (c->resultWin) BmpWin_FlushMap(c->resultWin);
  QJL_BGSysQueueScrLoad(RESULTS);
  QJL_BGSysSetBGEnabled(RESULTS, TRUE);
}

BOOL QMSIVCategory_WaitResultList(QMSIVCategoryWork *c, BOOL show) {
  BOOL printed = TRUE;
  if (show) {
    // The flush and the scroll are both advanced in the same call, so the list slides in while its
    // words are still being printed.
    PrintWindow_Flush(&c->resultPrint, QMSIView_GetPrintQueue(c->view));
    printed = !c->resultPrint.pending;
  }
  const BOOL scrolled = QMSIVTool_WaitScroll(&c->scroll);
  if (!scrolled || !printed) return FALSE;
  // The layer is switched off after the slide out, when it is off the screen. `show` must be the
  // value given to the start.
  if (!show) QJL_BGSysSetBGEnabled(RESULTS, FALSE);
  return TRUE;
}

} // namespace QZ_NS
