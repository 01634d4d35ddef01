// The monolith's top menu and record screen (lower screen) and the status
// screen (upper screen, shared by the top and the records).
#include <cstring>
#include <initializer_list>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/event_work.h"
#include "m2/fest_records.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/key.h"
#include "m2/monolith.h"
#include "m2/monolith_tool.h"
#include "m2/msgdata.h"
#include "m2/pass_power.h"
#include "m2/print_queue.h"
#include "m2/script_helpers.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/wordset.h"

namespace QZ_NS {

struct MonolithTopItem {
  s16 size, x, y, text;
};

QZ_MACHDATA QJL_BGSysHeader sMonolithTopBGSetup;
QZ_ASSET(QZ_GAME_CODE, "monolith_top_sMonolithTopBGSetup", sMonolithTopBGSetup, "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA MonolithTopItem sMonolithTopItems[4];
QZ_ASSET(QZ_GAME_CODE, "monolith_top_sMonolithTopItems", sMonolithTopItems, "s16")
QZ_MACHDATA u16 sMonolithTopTextColors[2];
QZ_ASSET(QZ_GAME_CODE, "monolith_top_sMonolithTopTextColors", sMonolithTopTextColors, "u16")
QZ_MACHDATA s16 sMonolithTopEnabled[3][4];
QZ_ASSET(QZ_GAME_CODE, "monolith_top_sMonolithTopEnabled", sMonolithTopEnabled, "s16")
QZ_MACHDATA u16 sMonolithTopScreens[4];
QZ_ASSET(QZ_GAME_CODE, "monolith_top_sMonolithTopScreens", sMonolithTopScreens, "u16")
QZ_MACHDATA u8 sMonolithTopTouchRects[5 * 4];
QZ_ASSET(QZ_GAME_CODE, "monolith_top_sMonolithTopTouchRects", sMonolithTopTouchRects, "u8")
QZ_MACHDATA QJL_BGSysHeader sMonolithRecordBGSetups[2];
QZ_ASSET(QZ_GAME_CODE, "monolith_top_sMonolithRecordBGSetups", sMonolithRecordBGSetups, "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA u8 sMonolithRecordTouchRects[2 * 4];
QZ_ASSET(QZ_GAME_CODE, "monolith_top_sMonolithRecordTouchRects", sMonolithRecordTouchRects, "u8")
QZ_MACHDATA QJL_BGSysHeader sMonolithStatusBGSetupText;
QZ_ASSET(QZ_GAME_CODE, "monolith_top_sMonolithStatusBGSetupText", sMonolithStatusBGSetupText,
         "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA QJL_BGSysHeader sMonolithStatusBGSetup;
QZ_ASSET(QZ_GAME_CODE, "monolith_top_sMonolithStatusBGSetup", sMonolithStatusBGSetup, "s32*2,u32*2,u8*4,u32,u8*4,s32")

namespace {

enum : u32 {
  TOP_ITEMS = 3,
  RETURN_ITEM = 3,
  LAYER_TOP = 5,
  LAYER_RECORD_TEXT = 4,
  LAYER_RECORD = 6,
  LAYER_STATUS_TEXT = 0,
  LAYER_STATUS = 2,
  FLAG_HUB_OPEN = 2438,
  TEXT_PALETTE = 13,
  SE_MOVE = 1352,
  SE_DECIDE = 1356,
  SE_RETURN = 1361,
  SE_REFUSE = 1367,
  RECORD_SCREEN = 5,
  STATUS_SCREEN = 12,
  RECORD_WINDOWS = 6,
  STATUS_WINDOWS = 4,
  TEXT_LENGTH = 128,
  VALUE_END_X = 224,
  NUMBER_LEFT = 0,  // no leading fill
};

// A window and whether its text is still being printed.
struct PrintState {
  BmpWin *window;
  u8 printing;
};

void PrintState_Init(PrintState *p, BmpWin *w) {
  p->window = w;
  p->printing = 0;
}

void PrintState_Print(MonolithWork *w, PrintState *p, s32 x, s32 y, const QJL_StrBuf *text) {
  PrintQueue_Print(w->printQueue, BmpWin_GetBitmap(p->window), x, y, text, w->font);
  p->printing = 1;
}

void PrintState_Flush(MonolithWork *w, PrintState *p) {
  if (!p->printing || PrintQueue_IsBitmapPending(w->printQueue, BmpWin_GetBitmap(p->window))) return;
  BmpWin_FlushChar(p->window);
  p->printing = 0;
}

BOOL PrintState_IsPrinted(const PrintState *p) { return p->printing == 0; }

BmpWin *ClearedWindow(u32 layer, u8 x, u8 y, u8 width, u8 height) {
  BmpWin *win = BmpWin_CreateDynamic(layer, x, y, width, height, TEXT_PALETTE, 0);
  QJL_BitmapFill(BmpWin_GetBitmap(win), 0);
  BmpWin_FlushChar(win);
  BmpWin_FlushMap(win);
  return win;
}

QJL_StrBuf *Text(MonolithWork *w, u32 id) {
  QJL_StrBuf *t = QJL_StrBufCreate(TEXT_LENGTH, MONOLITH_HEAP);
  if (w->texts) QJL_MsgDataLoadStrbuf(w->texts, id, t);
  return t;
}

QJL_StrBuf *Expanded(MonolithWork *w, u32 id) {
  QJL_StrBuf *pattern = Text(w, id);
  QJL_StrBuf *out = QJL_StrBufCreate(TEXT_LENGTH, MONOLITH_HEAP);
  QJL_WordSetFormatStrbuf(w->words, out, pattern);
  QJL_StrBufFree(pattern);
  return out;
}

void PrintText(MonolithWork *w, PrintState *p, u32 id, s32 x, s32 y) {
  QJL_StrBuf *t = Text(w, id);
  PrintState_Print(w, p, x, y, t);
  QJL_StrBufFree(t);
}

GameData *GD(MonolithCommon *c) { return GSYS_GetGameData(c->param->gameSystem); }
EventWork *EV(MonolithCommon *c) { return GameData_GetEventWork(GD(c)); }

u16 Tutorial(MonolithCommon *c) {
  const u16 *w = EventWork_GetWkPtr(EV(c), MONOLITH_TUTORIAL_WORK);
  return w ? *w : 0;
}

BOOL BPressed() { return (GCTX_HIDGetPressedKeys() & KEY_B) != 0; }

// ---------------------------------------------------------------- top

struct TopWork {
  MonolithText texts[TOP_ITEMS];
  s8 cursor;
  s8 chosen;
  u8 cursorHidden;
  s32 variant;
  MonolithReturnButton button;
  u8 state;
};

BOOL Enabled(const TopWork *t, u32 item) {
  return t->variant >= 0 && t->variant < 3 && item < 4 && sMonolithTopEnabled[t->variant][item] == 1;
}

void DrawCursor(MonolithCommon *c, TopWork *t) {
  MonolithTool_SetTextCursor(c, t->texts, TOP_ITEMS, (u32)t->cursor, MONOLITH_PANEL_SUB_OBJ);
}

// TRUE when the player has chosen.
BOOL TopInput(MonolithCommon *c, TopWork *t) {
  const int touched = QJL_HIDGetTouchPressedRect(sMonolithTopTouchRects);
  if (touched >= 0 && touched <= (int)RETURN_ITEM) {
    t->cursor = t->chosen = (s8)touched;
    GCTX_HIDSetUsingTouch(TRUE);
    t->cursorHidden = 0;
    if (Enabled(t, (u32)touched)) return TRUE;
    DrawCursor(c, t);
    QJL_SndSEPlay(SE_REFUSE);
    return FALSE;
  }
  const u32 pressed = GCTX_HIDGetPressedKeys(), typed = GCTX_HIDGetTypedKeys();
  if (pressed && t->cursorHidden) {
    GCTX_HIDSetUsingTouch(FALSE);
    t->cursorHidden = 0;
    DrawCursor(c, t);
    QJL_SndSEPlay(SE_MOVE);
    return FALSE;
  }
  if (pressed & KEY_A) {
    if (Enabled(t, (u32)t->cursor)) {
      t->chosen = t->cursor;
      return TRUE;
    }
    QJL_SndSEPlay(SE_REFUSE);
    return FALSE;
  }
  if (pressed & KEY_B) {
    t->chosen = RETURN_ITEM;
    return TRUE;
  }
  if (typed & (KEY_DOWN | KEY_UP)) {
    // The return button is no item of the list: the keys move among 0-2.
    s32 n = t->cursor < (s8)TOP_ITEMS ? t->cursor : 0;
    n = typed & KEY_DOWN ? (n + 1) % (s32)TOP_ITEMS : (n + (s32)TOP_ITEMS - 1) % (s32)TOP_ITEMS;
    t->cursor = (s8)n;
    DrawCursor(c, t);
    QJL_SndSEPlay(SE_MOVE);
  }
  return FALSE;
}

int Top_Init(QJL_Proc *proc, int *, void *param, void *) {
  MonolithCommon *c = (MonolithCommon *)param;
  MonolithWork *w = c->work;
  TopWork *t = (TopWork *)QJL_ProcInitSubsystem(proc, sizeof(TopWork), MONOLITH_HEAP);
  std::memset(t, 0, sizeof *t);
  QJL_BGSysCreateBG(LAYER_TOP, &sMonolithTopBGSetup, BG_MODE_TEXT);
  QJL_BGSysFillScr(LAYER_TOP, 0);
  QJL_BGSysSetBGEnabled(LAYER_TOP, FALSE);

  const BOOL open = EventWork_FlagGet(EV(c), FLAG_HUB_OPEN);
  t->variant = Tutorial(c) == MONOLITH_TUTORIAL_EQUIP ? 2 : !open ? 1 : 0;
  u8 &restart = c->shared->entry[MONOLITH_SH_TOP_CURSOR];
  t->cursor = t->chosen = (s8)(restart < TOP_ITEMS ? restart : 0);
  restart = 0;

  MonolithTool_InitPanels(c);
  for (u32 i = 0; i < TOP_ITEMS; i++) {
    const MonolithTopItem &e = sMonolithTopItems[i];
    if (e.size == -1) break;
    const u32 enabled = Enabled(t, i) ? 1 : 0;
    MonolithTool_CreateTextCentered(w, &t->texts[i], 1, e.size, e.x, e.y, (u32)e.text, nullptr,
                                    sMonolithTopTextColors[enabled]);
  }
  if (GCTX_HIDIsUsingTouch()) t->cursorHidden = 1;
  else DrawCursor(c, t);
  MonolithTool_CreateReturnButton(w, &t->button);
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, TRUE);
  return 1;
}

int Top_Main(QJL_Proc *, int *, void *param, void *work) {
  MonolithCommon *c = (MonolithCommon *)param;
  TopWork *t = (TopWork *)work;
  MonolithTool_UpdatePanel(c, MONOLITH_PANEL_SUB_OBJ);
  for (MonolithText &x : t->texts) MonolithTool_UpdateText(c->work, &x);
  MonolithTool_UpdateReturnButton(&t->button);
  switch (t->state) {
  case 0:
    if (TopInput(c, t)) t->state = 1;
    break;
  case 1:
    if (t->chosen == (s8)RETURN_ITEM) {
      MonolithTool_PressReturnButton(&t->button);
      QJL_SndSEPlay(SE_RETURN);
    } else {
      MonolithTool_SetTextPicked(c, t->texts, TOP_ITEMS, (u32)t->chosen, MONOLITH_PANEL_SUB_OBJ);
      QJL_SndSEPlay(SE_DECIDE);
    }
    t->state = 2;
    break;
  default:
    if (t->chosen == (s8)RETURN_ITEM ? MonolithTool_IsReturnButtonBlinking(&t->button)
                                     : MonolithTool_GetPanelMode(c, MONOLITH_PANEL_SUB_OBJ) == MONOLITH_PANEL_FLASH)
      break;
    c->nextScreen = (u8)sMonolithTopScreens[t->chosen];
    return 1;
  }
  return 0;
}

int Top_Exit(QJL_Proc *proc, int *, void *param, void *work) {
  MonolithCommon *c = (MonolithCommon *)param;
  TopWork *t = (TopWork *)work;
  if (!PrintQueue_IsEmpty(c->work->printQueue)) return 0;
  QJL_BGSysSetEnabledBGsB(PLANE_BG3);  // the shell's layer 7 only
  for (MonolithText &x : t->texts) MonolithTool_DeleteText(&x);
  MonolithTool_DeleteReturnButton(&t->button);
  QJL_BGSysSetBGEnabled(LAYER_TOP, FALSE);
  QJL_BGSysReleaseBG(LAYER_TOP);
  QJL_ProcReleaseSubsystem(proc);
  return 1;
}

// ---------------------------------------------------------------- records

struct RecordWork {
  PrintState prints[RECORD_WINDOWS];
  MonolithReturnButton button;
  u8 state;
};

void DrawRecords(MonolithCommon *c, RecordWork *r) {
  MonolithWork *w = c->work;
  FestRecords *rec = FestRecords_GetFromSave(GameData_GetSaveControl(GD(c)));
  PrintText(w, &r->prints[0], 4, 0, 4);
  struct Row {
    u32 label, value, number;
  } rows[5] = {
      {12, 17, FestRecords_GetHosted(rec)},     {13, 18, FestRecords_GetJoined(rec)},
      {11, 16, FestRecords_GetCompleted(rec)},  {14, 19, FestRecords_GetMostParticipants(rec) & 0xFF},
      {15, 20, FestRecords_GetTopScores(rec)},
  };
  for (u32 i = 0; i < 5; i++) {
    PrintState *p = &r->prints[i + 1];
    PrintText(w, p, rows[i].label, 0, 0);
    WordSetNumber(w->words, 0, (s32)rows[i].number, 4, NUMBER_LEFT, FALSE);
    QJL_StrBuf *v = Expanded(w, rows[i].value);
    PrintState_Print(w, p, (s32)VALUE_END_X - (s32)QJL_FontGetBlockWidth(v, w->font, 0), 0, v);
    QJL_StrBufFree(v);
  }
}

int Record_Init(QJL_Proc *proc, int *seq, void *param, void *work) {
  MonolithCommon *c = (MonolithCommon *)param;
  MonolithWork *w = c->work;
  if (*seq == 0) {
    RecordWork *r = (RecordWork *)QJL_ProcInitSubsystem(proc, sizeof(RecordWork), MONOLITH_HEAP);
    std::memset(r, 0, sizeof *r);
    QJL_BGSysCreateBG(LAYER_RECORD_TEXT, &sMonolithRecordBGSetups[0], BG_MODE_TEXT);
    QJL_BGSysCreateBG(LAYER_RECORD, &sMonolithRecordBGSetups[1], BG_MODE_TEXT);
    for (u32 layer : {LAYER_RECORD_TEXT, LAYER_RECORD}) QJL_BGSysFillScr(layer, 0);
    if (w->arc) QJL_G2DIOLoadVSCRSync(w->arc, RECORD_SCREEN, LAYER_RECORD, 0, 0, 0, FALSE, MONOLITH_HEAP);
    QJL_BGSysLoadScr(LAYER_RECORD);
    QJL_BGSysLoadScr(LAYER_RECORD_TEXT);
    const u8 rows[RECORD_WINDOWS] = {0, 5, 7, 9, 14, 16}, heights[RECORD_WINDOWS] = {3, 2, 2, 4, 2, 2};
    for (u32 i = 0; i < RECORD_WINDOWS; i++)
      PrintState_Init(&r->prints[i], ClearedWindow(LAYER_RECORD_TEXT, 2, rows[i], 30, heights[i]));
    MonolithTool_CreateReturnButton(w, &r->button);
    DrawRecords(c, r);
    (*seq)++;
    return 0;
  }
  RecordWork *r = (RecordWork *)work;
  BOOL printed = TRUE;
  for (PrintState &p : r->prints) {
    PrintState_Flush(w, &p);
    printed = printed && PrintState_IsPrinted(&p);
  }
  if (!printed) return 0;
  for (u32 layer : {LAYER_RECORD_TEXT, LAYER_RECORD}) QJL_BGSysSetBGEnabled(layer, TRUE);
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, TRUE);
  return 1;
}

int Record_Main(QJL_Proc *, int *, void *param, void *work) {
  MonolithCommon *c = (MonolithCommon *)param;
  RecordWork *r = (RecordWork *)work;
  for (PrintState &p : r->prints) PrintState_Flush(c->work, &p);
  MonolithTool_UpdateReturnButton(&r->button);
  if (r->state == 0) {
    const BOOL touched = QJL_HIDGetTouchPressedRect(sMonolithRecordTouchRects) == 0;
    if (touched || BPressed()) {
      MonolithTool_PressReturnButton(&r->button);
      GCTX_HIDSetUsingTouch(touched);
      QJL_SndSEPlay(SE_RETURN);
      r->state = 1;
    }
    return 0;
  }
  if (MonolithTool_IsReturnButtonBlinking(&r->button)) return 0;
  c->nextScreen = MONOLITH_SCREEN_TOP;
  c->shared->entry[MONOLITH_SH_TOP_CURSOR] = 2;
  return 1;
}

int Record_Exit(QJL_Proc *proc, int *, void *param, void *work) {
  MonolithCommon *c = (MonolithCommon *)param;
  RecordWork *r = (RecordWork *)work;
  if (!PrintQueue_IsEmpty(c->work->printQueue)) return 0;
  QJL_BGSysSetEnabledBGsB(PLANE_BG3);  // the shell's layer 7 only
  MonolithTool_DeleteReturnButton(&r->button);
  for (PrintState &p : r->prints) BmpWin_Free(p.window);
  for (u32 layer : {LAYER_RECORD_TEXT, LAYER_RECORD}) QJL_BGSysReleaseBG(layer);
  QJL_ProcReleaseSubsystem(proc);
  return 1;
}

// ---------------------------------------------------------------- status

struct StatusWork {
  PrintState prints[STATUS_WINDOWS];
};

void DrawStatus(MonolithCommon *c, StatusWork *s) {
  MonolithWork *w = c->work;
  const u8 *levels = MonolithTool_GetLevels(c);
  const u32 l = PassPowerLevel_GetLunvane(levels), m = PassPowerLevel_GetMorvane(levels);
  PrintText(w, &s->prints[0], 0, 0, 4);
  auto print = [&](PrintState *p, u32 text, s32 x, u32 value, u32 digits) {
    WordSetNumber(w->words, 0, (s32)value, digits, NUMBER_LEFT, FALSE);
    QJL_StrBuf *t = Expanded(w, text);
    PrintState_Print(w, p, x, 0, t);
    QJL_StrBufFree(t);
  };
  print(&s->prints[1], 7, 0, l + m, 5);
  print(&s->prints[2], 9, 0, m, 4);
  print(&s->prints[2], 8, 120, l, 4);
  u32 available = 0;
  if (EventWork_FlagGet(EV(c), FLAG_HUB_OPEN)) {
    const u8 *f = c->param->specialFlags;
    available = GetUnlockedPassPowerCount(w->powers, levels, (u16)(f[0] | f[1] << 8));
  }
  print(&s->prints[3], 10, 0, available, 4);
}

int Status_Init(QJL_Proc *proc, int *seq, void *param, void *work) {
  MonolithCommon *c = (MonolithCommon *)param;
  MonolithWork *w = c->work;
  if (*seq == 0) {
    StatusWork *s = (StatusWork *)QJL_ProcInitSubsystem(proc, sizeof(StatusWork), MONOLITH_HEAP);
    std::memset(s, 0, sizeof *s);
    QJL_BGSysCreateBG(LAYER_STATUS_TEXT, &sMonolithStatusBGSetupText, BG_MODE_TEXT);
    QJL_BGSysCreateBG(LAYER_STATUS, &sMonolithStatusBGSetup, BG_MODE_TEXT);
    for (u32 layer : {LAYER_STATUS_TEXT, LAYER_STATUS}) QJL_BGSysFillScr(layer, 0);
    if (w->arc) QJL_G2DIOLoadVSCRSync(w->arc, STATUS_SCREEN, LAYER_STATUS, 0, 0, 0, FALSE, MONOLITH_HEAP);
    MonolithTool_DrawLevelBar(c, FALSE, LAYER_STATUS);
    QJL_BGSysLoadScr(LAYER_STATUS);
    QJL_BGSysLoadScr(LAYER_STATUS_TEXT);
    const u8 rows[STATUS_WINDOWS] = {0, 8, 11, 14}, heights[STATUS_WINDOWS] = {3, 2, 2, 2};
    for (u32 i = 0; i < STATUS_WINDOWS; i++)
      PrintState_Init(&s->prints[i], ClearedWindow(LAYER_STATUS_TEXT, 2, rows[i], 30, heights[i]));
    DrawStatus(c, s);
    (*seq)++;
    return 0;
  }
  StatusWork *s = (StatusWork *)work;
  BOOL printed = TRUE;
  for (PrintState &p : s->prints) {
    PrintState_Flush(w, &p);
    printed = printed && PrintState_IsPrinted(&p);
  }
  if (!printed) return 0;
  for (u32 layer : {LAYER_STATUS_TEXT, LAYER_STATUS}) QJL_BGSysSetBGEnabled(layer, TRUE);
  QJL_BGSysSetBGEnabledA(PLANE_OBJ, TRUE);
  return 1;
}

int Status_Main(QJL_Proc *, int *, void *param, void *work) {
  MonolithCommon *c = (MonolithCommon *)param;
  for (PrintState &p : ((StatusWork *)work)->prints) PrintState_Flush(c->work, &p);
  return c->endUpper != 0;
}

int Status_Exit(QJL_Proc *proc, int *, void *param, void *work) {
  MonolithCommon *c = (MonolithCommon *)param;
  if (!PrintQueue_IsEmpty(c->work->printQueue)) return 0;
  QJL_BGSysSetEnabledBGsA(PLANE_BG3);  // the shell's layer 3 only
  for (PrintState &p : ((StatusWork *)work)->prints) BmpWin_Free(p.window);
  for (u32 layer : {LAYER_STATUS_TEXT, LAYER_STATUS}) {
    QJL_BGSysSetBGEnabled(layer, FALSE);
    QJL_BGSysReleaseBG(layer);
  }
  QJL_ProcReleaseSubsystem(proc);
  return 1;
}

} // namespace

QZ_MACHDATA PROC_FUNCTIONS MONOLITH_TOP_PROC_FUNCTIONS = {Top_Init, Top_Main, Top_Exit};
QZ_MACHDATA PROC_FUNCTIONS MONOLITH_RECORD_PROC_FUNCTIONS = {Record_Init, Record_Main, Record_Exit};
QZ_MACHDATA PROC_FUNCTIONS MONOLITH_STATUS_PROC_FUNCTIONS = {Status_Init, Status_Main, Status_Exit};

} // namespace QZ_NS
