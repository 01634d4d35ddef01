// The recorder's battle subway records. It only reads the save's score
// block; the top page goes with the first tab and is not shown again.
#include "m2/br_btlsubway.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/bg_sys.h"
#include "m2/bmp_oam.h"
#include "m2/br_proc_sys.h"
#include "m2/cl_act.h"
#include "m2/event_work.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/proc.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/subway_save.h"
#include "m2/wordset.h"

namespace QZ_NS {

// Runs the subway records as a process. Its init step builds the tabs and the top page, and its
// main step is a state machine driven by touches and fades: a tab fades the upper display out,
// swaps the page there and fades it in again, while the back button fades both displays and pops
// the process. The pages share one set of window slots and one group of battle point actors in the
// work, so the old page has to be deleted before the next is created. Windows print through a
// queue that the main step keeps running, even during fades.
QZ_MACHDATA static BrBtlSubwayWinRow sBrBtlSubwayMenuWins[BR_BTLSUBWAY_TABS] = {};
QZ_ASSET(QZ_GAME_CODE, "br_btlsubway_sBrBtlSubwayMenuWins", sBrBtlSubwayMenuWins, "u8*4,u32")
QZ_MACHDATA static BrBtlSubwayRect sBrBtlSubwayMenuRects[BR_BTLSUBWAY_MENU_RECTS] = {};
QZ_ASSET(QZ_GAME_CODE, "br_btlsubway_sBrBtlSubwayMenuRects", sBrBtlSubwayMenuRects, "u32*4")
QZ_MACHDATA static BrBtlSubwayWinRow sBrBtlSubwayTopWins[1] = {};
QZ_ASSET(QZ_GAME_CODE, "br_btlsubway_sBrBtlSubwayTopWins", sBrBtlSubwayTopWins, "u8*4,u32")
QZ_MACHDATA static BrBtlSubwayWinRow sBrBtlSubwaySingleWins[8] = {};
QZ_ASSET(QZ_GAME_CODE, "br_btlsubway_sBrBtlSubwaySingleWins", sBrBtlSubwaySingleWins, "u8*4,u32")
QZ_MACHDATA static BrBtlSubwayWinRow sBrBtlSubwayDoubleWins[8] = {};
QZ_ASSET(QZ_GAME_CODE, "br_btlsubway_sBrBtlSubwayDoubleWins", sBrBtlSubwayDoubleWins, "u8*4,u32")
QZ_MACHDATA static BrBtlSubwayWinRow sBrBtlSubwayMultiWins[16] = {};
QZ_ASSET(QZ_GAME_CODE, "br_btlsubway_sBrBtlSubwayMultiWins", sBrBtlSubwayMultiWins, "u8*4,u32")
QZ_MACHDATA static BrBtlSubwayWinRow sBrBtlSubwayWifiWins[5] = {};
QZ_ASSET(QZ_GAME_CODE, "br_btlsubway_sBrBtlSubwayWifiWins", sBrBtlSubwayWifiWins, "u8*4,u32")
QZ_MACHDATA static u32 sBrBtlSubwayBpDigits[5] = {};
QZ_ASSET(QZ_GAME_CODE, "br_btlsubway_sBrBtlSubwayBpDigits", sBrBtlSubwayBpDigits, "u32")

enum : u32 {
  COLOUR = 0x3DA0,
  MENU_FRAME = 4,
  PAGE_FRAME = 1,
  WIN_PALETTE = 14,
  BG_MENU = 9,
  BG_PAGES = 10,
  BG_TOP = 14,
  OBJ_BUTTONS = 6,
  OBJ_BP = 13,
  BP_LABEL_SEQ = 10,
  UPPER_DISPLAY = 0,
  LOWER_DISPLAY = 1,
  MSG_BACK = 4,
  MSG_TOP = 134,
  MSG_SINGLE = 126,
  MSG_DOUBLE = 127,
  MSG_MULTI = 128,
  MSG_WIFI = 129,
  // Added to a plain name's id: 126 + 5 = 131 for super single, 132 for double and 133 for multi.
  MSG_SUPER = 5,  // the super names follow the plain ones by five
  MSG_NO_STAGE = 135,
  MSG_STAGE = 145,
  SE_TOUCH = 1795,
  BALL_SPREAD = 1,
  FADE_ALPHA = 2,
  FADE_UPPER = 1,
  FADE_BOTH = 3,
  FADE_IN = 0,
  FADE_OUT = 1,
  SUPER_FLAG_EVENT = 2400,
  // The largest streak that fits the four digits the streak rows print.
  STREAK_MAX = 9999,
};

// ---------------------------------------------------------------- super modes

static BOOL BrBtlSubway_IsSuper(BSubwayScoreData *score, GameData *gd, u32 bit) {
  // Super needs both the score block's own bit and the event flag. A null score or game data
  // counts as plain, so callers need no check of their own.
  if (!score || !gd || !BSubwayScoreData_SetFlag(score, bit, 0)) return FALSE;
  return EventWork_FlagGet(GameData_GetEventWork(gd), SUPER_FLAG_EVENT) ? TRUE : FALSE;
}

// Bits 4, 5 and 6 belong to single, double and multi. The tab names and the pages both ask through
// these three, which keeps a tab's name in step with its page.
BOOL BrBtlSubway_IsSuperSingle(BSubwayScoreData *score, GameData *gd) { return BrBtlSubway_IsSuper(score, gd, 4); }
BOOL BrBtlSubway_IsSuperDouble(BSubwayScoreData *score, GameData *gd) { return BrBtlSubway_IsSuper(score, gd, 5); }
BOOL BrBtlSubway_IsSuperMulti(BSubwayScoreData *score, GameData *gd) { return BrBtlSubway_IsSuper(score, gd, 6); }

static BSubwayScoreData *BrBtlSubway_Score(BrBtlSubwayWork *w) { return (BSubwayScoreData *)w->param->scoreData; }

// ---------------------------------------------------------------- battle points

void BrBtlSubwayBp_Init(BrBtlSubwayBp *d, ClActUnit *unit, const BrResObjData *obj, u32 value, s16 x, s16 y,
                        HeapID heap) {
  // Clearing first means an early return leaves null actors, which SetValue and Exit both skip.
  std::memset(d, 0, sizeof(*d));
  if (!obj || obj->chars == BR_RES_NONE || obj->pltt == BR_RES_NONE || obj->cellAnim == BR_RES_NONE) return;
  const ClActorSetup label = {x, y, BP_LABEL_SEQ, 0, 0};
  d->label = ClActor_Create(unit, (u16)obj->chars, (u16)obj->pltt, (u16)obj->cellAnim, &label, UPPER_DISPLAY, heap);
  if (d->label) ClActor_SetObjMode(d->label, 0);
  for (u32 k = 0; k < BR_BTLSUBWAY_BP_DIGITS; ++k) {
    // The digits stand 16 dots apart, the first 20 dots right of the label: with x = 104 they
    // start at 124, 140 and so on.
    const ClActorSetup digit = {(s16)(x + 20 + 16 * k), y, 0, 0, 0};
    d->digit[k] = ClActor_Create(unit, (u16)obj->chars, (u16)obj->pltt, (u16)obj->cellAnim, &digit, UPPER_DISPLAY,
                                 heap);
    if (d->digit[k]) ClActor_SetObjMode(d->digit[k], 0);
  }
  // The value is cut to 16 bits before it is split into digits.
  BrBtlSubwayBp_SetValue(d, value & 0xFFFFu);
}

void BrBtlSubwayBp_SetValue(BrBtlSubwayBp *d, u32 value) {
  // Every digit goes back to sequence 0 first, so a place skipped below shows a zero and not the
  // digit of an earlier value.
  for (ClActor *a : d->digit)
    if (a) ClActor_SetSequence(a, 0);
  for (u32 p = 0; p < BR_BTLSUBWAY_BP_DIGITS; ++p) {
    // Two neighbouring table entries cut out one digit: were they 10 and 100, the value 345 would
    // give (345 % 100) / 10 = 4. The loop reads entry p + 1, so the table must hold one entry more
    // than there are digits.
    const u32 below = sBrBtlSubwayBpDigits[p], above = sBrBtlSubwayBpDigits[p + 1];
    if (!below || !above) continue;  // an empty table shows zeros
    // Place 0 is the lowest and goes to the last actor, because the actors run from left to right.
    ClActor *a = d->digit[BR_BTLSUBWAY_BP_DIGITS - 1 - p];
    if (a) ClActor_SetSequence(a, (u16)((value % above) / below));
  }
}

void BrBtlSubwayBp_Exit(BrBtlSubwayBp *d) {
  for (ClActor *a : d->digit)
    if (a) ClActor_Delete(a);
  if (d->label) ClActor_Delete(d->label);
  // The cleared label tells CreateBp that no group is left to delete, and a second Exit finds
  // nothing to do.
  std::memset(d, 0, sizeof(*d));
}

static void BrBtlSubway_CreateBp(BrBtlSubwayWork *w, s16 x, s16 y) {
  // The work has room for one group, so actors still shown are deleted before their pointers are
  // overwritten.
  if (w->bp.label) BrBtlSubwayBp_Exit(&w->bp);
  // Starts as BR_RES_NONE, which BrBtlSubwayBp_Init takes to mean that there is nothing to draw.
  BrResObjData obj = {BR_RES_NONE, BR_RES_NONE, BR_RES_NONE};
  BrRes_GetObjData(w->param->res, OBJ_BP, &obj);
  BrBtlSubwayBp_Init(&w->bp, w->param->clunit, &obj, BSubwayScoreData_GetBattlePoints(BrBtlSubway_Score(w)), x, y,
                     w->heap);
}

// ---------------------------------------------------------------- windows

static BrMsgWin *BrBtlSubway_Window(BrBtlSubwayWork *w, u32 frame, const BrBtlSubwayWinRow *row) {
  return BrMsgWin_Init(frame, row->x, row->y, row->width, row->height, WIN_PALETTE, w->queue, w->heap);
}

// Puts a window into page slot r and deletes the one already there, so a slot can be refilled
// without losing its old window. The dy argument shifts the text down: the Wi-Fi page passes 0,
// the others 1.
static BrMsgWin *BrBtlSubway_PageWindow(BrBtlSubwayWork *w, u32 r, const BrBtlSubwayWinRow *row, s32 dy) {
  if (w->pageWin[r]) BrMsgWin_Exit(w->pageWin[r]);
  BrMsgWin *win = BrBtlSubway_Window(w, PAGE_FRAME, row);
  BrMsgWin_SetPos(win, 0, dy, BR_MSGWIN_POS_XY);
  w->pageWin[r] = win;
  return win;
}

static void BrBtlSubway_Print(BrBtlSubwayWork *w, BrMsgWin *win, u32 msgId) {
  BrRes *res = w->param->res;
  BrMsgWin_Print(win, BrRes_GetMsgData(res), msgId, BrRes_GetFont(res), COLOUR);
}

// Prints a message with a number in it. The value becomes word 0 of the recorder's shared word
// set, padded with spaces to the given number of digits, and the message is then expanded from raw
// into text.
static void BrBtlSubway_PrintNumber(BrBtlSubwayWork *w, BrMsgWin *win, u32 msgId, u32 value, u32 digits) {
  BrRes *res = w->param->res;
  QJL_WordSet *words = BrRes_GetWordSet(res);
  QJL_StrBuf *raw = QJL_StrBufCreate(BR_MSGWIN_CHARS, w->heap);
  QJL_StrBuf *text = QJL_StrBufCreate(BR_MSGWIN_CHARS, w->heap);
  // The word set belongs to the resources and may hold words from an earlier print, so it is
  // cleared before word 0 is set.
  QJL_WordSetClearAll(words);
  WordSetNumber(words, 0, (s32)value, digits, NUMBER_SPACES, TRUE);
  QJL_MsgDataLoadStrbuf(BrRes_GetMsgData(res), msgId, raw);
  QJL_WordSetFormatStrbuf(words, text, raw);
  BrMsgWin_PrintBuf(win, text, BrRes_GetFont(res), COLOUR);
  // Both buffers are freed straight after printing, so BrMsgWin_PrintBuf must not hold on to the
  // text.
  QJL_StrBufFree(text);
  QJL_StrBufFree(raw);
}

// Limits a streak to what four digits can show: 12000 prints as 9999, and 9999 itself is
// unchanged.
static u32 BrBtlSubway_Capped(u32 n) { return n > STREAK_MAX ? STREAK_MAX : n; }

// ---------------------------------------------------------------- tabs

void BrBtlSubway_CreateMenu(BrBtlSubwayWork *w) {
  BrRes *res = w->param->res;
  // The buttons' objects are loaded before GetObjData asks for their handles, which the back
  // button is then built from.
  BrRes_LoadOBJ(res, OBJ_BUTTONS, w->heap);
  BrRes_LoadBG(res, BG_MENU, w->heap);
  BrResObjData obj = {};
  BrRes_GetObjData(res, OBJ_BUTTONS, &obj);
  const BrBtnPos back = {80, 168, 0, 0, 1};
  w->back = BrBtn_InitEx(&back, MSG_BACK, 96, LOWER_DISPLAY, w->param->clunit, w->bmpOam, BrRes_GetFont(res),
                         BrRes_GetMsgData(res), &obj, w->heap);
  BSubwayScoreData *score = BrBtlSubway_Score(w);
  GameData *gd = w->param->gameData;
  // One name per tab, in tab order. The first three depend on the super checks, while Wi-Fi has a
  // single name.
  const u32 msg[BR_BTLSUBWAY_TABS] = {
      BrBtlSubway_IsSuperSingle(score, gd) ? MSG_SINGLE + MSG_SUPER : MSG_SINGLE,
      BrBtlSubway_IsSuperDouble(score, gd) ? MSG_DOUBLE + MSG_SUPER : MSG_DOUBLE,
      BrBtlSubway_IsSuperMulti(score, gd) ? MSG_MULTI + MSG_SUPER : MSG_MULTI,
      MSG_WIFI,
  };
  for (u32 t = 0; t < BR_BTLSUBWAY_TABS; ++t) {
    BrMsgWin *win = BrBtlSubway_Window(w, MENU_FRAME, &sBrBtlSubwayMenuWins[t]);
    BrMsgWin_SetPos(win, 0, 0, BR_MSGWIN_POS_XY);
    w->tabWin[t] = win;
    BrBtlSubway_Print(w, win, msg[t]);
  }
}

void BrBtlSubway_DeleteMenu(BrBtlSubwayWork *w) {
  // Taken by reference so that the slot itself is set to null, which lets the menu be deleted
  // twice without harm.
  for (BrMsgWin *&win : w->tabWin) {
    if (win) BrMsgWin_Exit(win);
    win = nullptr;
  }
  // The back button also stands for the loaded resources: they are released once, together with
  // it, and after the button that draws from them is gone.
  if (w->back) {
    BrBtn_Exit(w->back);
    w->back = nullptr;
    BrRes_UnloadOBJ(w->param->res, OBJ_BUTTONS);
    BrRes_UnloadBG(w->param->res, BG_MENU);
  }
}

// ---------------------------------------------------------------- pages

void BrBtlSubway_CreateTop(BrBtlSubwayWork *w) {
  BrRes_LoadBG(w->param->res, BG_TOP, w->heap);
  BrBtlSubway_Print(w, BrBtlSubway_PageWindow(w, 0, &sBrBtlSubwayTopWins[0], 1), sBrBtlSubwayTopWins[0].msgId);
  // The text box is made once and reused. DeletePage removes it, and as the other pages create
  // none, it goes away with the top page.
  if (!w->text) w->text = BrText_Init(w->param->res, w->queue, w->heap);
  BrText_Print(w->text, w->param->res, MSG_TOP);
  BrBtlSubway_CreateBp(w, 104, 88);
}

// One mode's three rows: challenge under way, current streak, best streak.
static void BrBtlSubway_ModeRows(BrBtlSubwayWork *w, const BrBtlSubwayWinRow *rows, u32 stageRow, u32 streakRow,
                                 u32 bestRow, u32 mode) {
  BSubwayScoreData *score = BrBtlSubway_Score(w);
  // The two row parameters serve as slot number and as table index alike, so window slot and
  // layout row stay the same number.
  BrBtlSubway_Print(w, BrBtlSubway_PageWindow(w, stageRow, &rows[stageRow], 1),
                    BSubwayScoreData_HasStage(score, mode) ? MSG_STAGE : MSG_NO_STAGE);
  BrBtlSubway_PrintNumber(w, BrBtlSubway_PageWindow(w, streakRow, &rows[streakRow], 1), rows[streakRow].msgId,
                          BrBtlSubway_Capped(BSubwayScoreData_GetStreak(score, mode)), 4);
  BrBtlSubway_PrintNumber(w, BrBtlSubway_PageWindow(w, bestRow, &rows[bestRow], 1), rows[bestRow].msgId,
                          BrBtlSubway_Capped(BSubwayScoreData_GetMaxStreak(score, mode)), 4);
}

// Builds the single or double page. Rows 0, 4, 5 and 7 print their own message, row 1 the mode's
// name, and rows 2, 3 and 6 the save's values, so the eight rows are filled once each.
static void BrBtlSubway_CreateOne(BrBtlSubwayWork *w, u32 bg, const BrBtlSubwayWinRow *rows, u32 nameMsg, u32 mode) {
  BrRes_LoadBG(w->param->res, bg, w->heap);
  for (u32 r : {0u, 4u, 5u, 7u}) BrBtlSubway_Print(w, BrBtlSubway_PageWindow(w, r, &rows[r], 1), rows[r].msgId);
  BrBtlSubway_Print(w, BrBtlSubway_PageWindow(w, 1, &rows[1], 1), nameMsg);
  BrBtlSubway_ModeRows(w, rows, 2, 3, 6, mode);
  BrBtlSubway_CreateBp(w, 160, 32);
}

void BrBtlSubway_CreateSingle(BrBtlSubwayWork *w) {
  const BOOL super = BrBtlSubway_IsSuperSingle(BrBtlSubway_Score(w), w->param->gameData);
  // The super records are kept five modes after the plain ones: mode 0 becomes 5 here, and 1
  // becomes 6 for double.
  BrBtlSubway_CreateOne(w, 10, sBrBtlSubwaySingleWins, super ? MSG_SINGLE + MSG_SUPER : MSG_SINGLE, super ? 5 : 0);
}

void BrBtlSubway_CreateDouble(BrBtlSubwayWork *w) {
  const BOOL super = BrBtlSubway_IsSuperDouble(BrBtlSubway_Score(w), w->param->gameData);
  BrBtlSubway_CreateOne(w, 11, sBrBtlSubwayDoubleWins, super ? MSG_DOUBLE + MSG_SUPER : MSG_DOUBLE, super ? 6 : 1);
}

void BrBtlSubway_CreateMulti(BrBtlSubwayWork *w) {
  const BOOL super = BrBtlSubway_IsSuperMulti(BrBtlSubway_Score(w), w->param->gameData);
  const BrBtlSubwayWinRow *rows = sBrBtlSubwayMultiWins;
  BrRes_LoadBG(w->param->res, 12, w->heap);
  // These nine rows print their own message. With the name in row 1 and two groups of three value
  // rows below, the sixteen rows are filled once each.
  for (u32 r : {0u, 2u, 5u, 6u, 8u, 9u, 12u, 13u, 15u})
    BrBtlSubway_Print(w, BrBtlSubway_PageWindow(w, r, &rows[r], 1), rows[r].msgId);
  BrBtlSubway_Print(w, BrBtlSubway_PageWindow(w, 1, &rows[1], 1), super ? MSG_MULTI + MSG_SUPER : MSG_MULTI);
  // The multi page shows two modes, one under the other: 2 and 3, or 7 and 8 when super.
  BrBtlSubway_ModeRows(w, rows, 3, 4, 7, super ? 7 : 2);
  BrBtlSubway_ModeRows(w, rows, 10, 11, 14, super ? 8 : 3);
  BrBtlSubway_CreateBp(w, 160, 32);
}

void BrBtlSubway_CreateWifi(BrBtlSubwayWork *w) {
  const BrBtlSubwayWinRow *rows = sBrBtlSubwayWifiWins;
  BrRes_LoadBG(w->param->res, 13, w->heap);
  // Rows 0 to 3 are plain text; row 4 takes the rank, two digits wide and without the cap used for
  // streaks.
  for (u32 r = 0; r < 4; ++r) BrBtlSubway_Print(w, BrBtlSubway_PageWindow(w, r, &rows[r], 0), rows[r].msgId);
  BrBtlSubway_PrintNumber(w, BrBtlSubway_PageWindow(w, 4, &rows[4], 0), rows[4].msgId,
                          BSubwayScoreData_GetWifiRank(BrBtlSubway_Score(w)), 2);
  BrBtlSubway_CreateBp(w, 160, 32);
}

// Takes down whichever page is up. Empty slots are skipped, so it does not need to know which page
// that was.
void BrBtlSubway_DeletePage(BrBtlSubwayWork *w) {
  BrBtlSubwayBp_Exit(&w->bp);
  for (BrMsgWin *&win : w->pageWin) {
    if (win) BrMsgWin_Exit(win);
    win = nullptr;
  }
  // Every page shares one layer: releasing the first page's screen clears it.
  BrRes_UnloadBG(w->param->res, BG_PAGES);
  if (w->text) {
    BrText_Exit(w->text, w->param->res);
    w->text = nullptr;
  }
}

// ---------------------------------------------------------------- touches

static void BrBtlSubway_Feedback(BrBtlSubwayWork *w, u32 x, u32 y) {
  w->touch.x = (s32)x;
  w->touch.y = (s32)y;
  BrBallEff_Start(w->ball, BALL_SPREAD, &w->touch);
}

// Finds the touched tab, skipping the selected one so that its page is not rebuilt. A hit also
// starts the ball effect and the sound; a miss returns 0.
u32 BrBtlSubway_GetTrgMenu(BrBtlSubwayWork *w, u32 x, u32 y) {
  for (u32 i = 0; i < BR_BTLSUBWAY_MENU_RECTS; ++i) {
    if (i == w->selected) continue;
    const BrBtlSubwayRect &r = sBrBtlSubwayMenuRects[i];
    // One unsigned comparison checks both edges: with left = 8 and x = 5 the difference wraps to a
    // huge number and fails. The right and bottom edges still count as inside.
    if (x - r.left <= r.right - r.left && y - r.top <= r.bottom - r.top) {
      BrBtlSubway_Feedback(w, x, y);
      QJL_SndSEPlay(SE_TOUCH);
      return i;
    }
  }
  return 0;
}

// ---------------------------------------------------------------- process

static int BrBtlSubway_ProcInit(QJL_Proc *proc, int *, void *param, void *) {
  BrBtlSubwayParam *p = (BrBtlSubwayParam *)param;
  const HeapID heap = BrProcSys_GetHeapID(p->procSys);
  BrBtlSubwayWork *w = (BrBtlSubwayWork *)QJL_ProcInitSubsystem(proc, sizeof(BrBtlSubwayWork), heap);
  // Clearing the work gives the null pointers that the create and delete functions test, and
  // selects tab 0.
  std::memset(w, 0, sizeof(*w));
  w->param = p;
  w->heap = heap;
  w->bmpOam = BmpOam_Init(heap, p->clunit);
  w->queue = PrintQueue_CreateDefault(heap);
  w->ball = BrBallEff_Init(p->clunit, p->res, LOWER_DISPLAY, heap);
  // The battle point objects stay loaded until the process ends, since each page draws its points
  // from them. They must be there before CreateTop.
  BrRes_LoadOBJ(p->res, OBJ_BP, heap);
  BrBtlSubway_CreateMenu(w);
  BrBtlSubway_CreateTop(w);
  return 1;
}

static void BrBtlSubway_CreatePage(BrBtlSubwayWork *w) {
  switch (w->selected) {
    case BR_BTLSUBWAY_TAB_SINGLE:
      BrBtlSubway_CreateSingle(w);
      break;
    case BR_BTLSUBWAY_TAB_DOUBLE:
      BrBtlSubway_CreateDouble(w);
      break;
    case BR_BTLSUBWAY_TAB_MULTI:
      BrBtlSubway_CreateMulti(w);
      break;
    case BR_BTLSUBWAY_TAB_WIFI:
      BrBtlSubway_CreateWifi(w);
      break;
    default:
      break;
  }
}

// States 0 and 1 fade in, 2 waits for touches, 3 to 6 change the page, and 7 to 9 leave. States 0
// to 8 end in the common update below; only the last one returns 1, which ends the process.
static int BrBtlSubway_ProcMain(QJL_Proc *, int *state, void *param, void *work) {
  BrBtlSubwayWork *w = (BrBtlSubwayWork *)work;
  BrBtlSubwayParam *p = (BrBtlSubwayParam *)param;
  switch (*state) {
    case 0:
      BrFade_StartFade(p->fade, FADE_ALPHA, FADE_BOTH, FADE_IN);
      *state = 1;
      break;
    case 1:
    case 4:
    case 6:
    case 8:
      // Waits for the fade, then moves on: 1 to 2, 4 to 5 and 8 to 9. State 6 ends a page change
      // and goes back to 2 to wait for touches.
      if (BrFade_IsEnd(p->fade)) *state = *state == 6 ? 2 : *state + 1;
      break;
    case 2: {
      u32 x, y;
      if (!QJL_HIDGetTouchPressedPoint(&x, &y)) break;
      // The result replaces the selection even on a miss, so after a touch outside the tabs the
      // selection is 0.
      w->selected = BrBtlSubway_GetTrgMenu(w, x, y);
      if (w->selected != BR_BTLSUBWAY_TAB_TOP) {
        *state = 3;
        break;
      }
      // The tabs are tried first; the back button is tested when they give no new page.
      if (w->back && BrBtn_GetTrg(w->back, x, y)) {
        BrBtlSubway_Feedback(w, x, y);
        *state = 7;
      }
      break;
    }
    case 3:
      // Just the upper display fades, so the tabs on the lower one stay visible during the change.
      BrFade_StartFade(p->fade, FADE_ALPHA, FADE_UPPER, FADE_OUT);
      *state = 4;
      break;
    case 5:
      // Reached once the fade out has ended, so the swap is not seen. Deleting comes first because
      // the new page uses the same slots.
      BrBtlSubway_DeletePage(w);
      BrBtlSubway_CreatePage(w);
      BrFade_StartFade(p->fade, FADE_ALPHA, FADE_UPPER, FADE_IN);
      *state = 6;
      break;
    case 7:
      BrFade_StartFade(p->fade, FADE_ALPHA, FADE_BOTH, FADE_OUT);
      *state = 8;
      break;
    case 9:
    default:
      BrProcSys_Pop(p->procSys);
      return 1;
  }
  // Runs on during fades too, so that text queued by a new page keeps printing while the page
  // fades in.
  for (BrMsgWin *win : w->tabWin)
    if (win) BrMsgWin_Main(win);
  for (BrMsgWin *win : w->pageWin)
    if (win) BrMsgWin_Main(win);
  PrintQueue_Main(w->queue);
  if (w->text) BrText_Main(w->text);
  BrBallEff_Main(w->ball);
  return 0;
}

static int BrBtlSubway_ProcExit(QJL_Proc *proc, int *, void *param, void *work) {
  BrBtlSubwayWork *w = (BrBtlSubwayWork *)work;
  BrBtlSubwayParam *p = (BrBtlSubwayParam *)param;
  // The menu and page go first: the back button's label lives in bmpOam and the windows print
  // through the queue, both of which are freed further down.
  BrBtlSubway_DeleteMenu(w);
  BrBtlSubway_DeletePage(w);
  QJL_BGSysLoadScr(MENU_FRAME);
  QJL_BGSysLoadScr(PAGE_FRAME);
  BrRes_UnloadOBJ(p->res, OBJ_BP);
  BrBallEff_Exit(w->ball);
  PrintQueue_Free(w->queue);
  BmpOam_Exit(w->bmpOam);
  QJL_ProcReleaseSubsystem(proc);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS BR_BTLSUBWAY_PROC_FUNCTIONS = {BrBtlSubway_ProcInit, BrBtlSubway_ProcMain,
                                                          BrBtlSubway_ProcExit};

}  // namespace QZ_NS
