// The monolith's pass-power screen: the scrolling list of the powers the
// player has reached (lower screen), taken into one of three slots with a
// yes/no question and a fanfare, giving one up when all three are full; and
// the equipped powers with the description of the one under the cursor
// (upper screen). The slots reach the link save block when the list ends.
#include <cstring>
#include <initializer_list>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "gx/gx_g2.h"
#include "m2/app_task_menu.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmp_oam.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/key.h"
#include "m2/key_cursor.h"
#include "m2/main.h"
#include "m2/monolith.h"
#include "m2/monolith_tool.h"
#include "m2/msgdata.h"
#include "m2/pass_power.h"
#include "m2/print_queue.h"
#include "m2/print_stream.h"
#include "m2/save_control.h"
#include "m2/script_helpers.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_speed.h"
#include "m2/wordset.h"

namespace QZ_NS {

QZ_MACHDATA QJL_BGSysHeader sMonolithPowerBGSetups[3];
QZ_ASSET(QZ_GAME_CODE, "monolith_power_sMonolithPowerBGSetups", sMonolithPowerBGSetups, "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA u16 sMonolithPowerListColors[2];
QZ_ASSET(QZ_GAME_CODE, "monolith_power_sMonolithPowerListColors", sMonolithPowerListColors, "u16")
QZ_MACHDATA u16 sMonolithPowerRowColors[2];
QZ_ASSET(QZ_GAME_CODE, "monolith_power_sMonolithPowerRowColors", sMonolithPowerRowColors, "u16")
QZ_MACHDATA u8 sMonolithPowerTouchRects[2 * 4];
QZ_ASSET(QZ_GAME_CODE, "monolith_power_sMonolithPowerTouchRects", sMonolithPowerTouchRects, "u8")
QZ_MACHDATA QJL_BGSysHeader sMonolithPowerInfoBGSetupText;
QZ_ASSET(QZ_GAME_CODE, "monolith_power_sMonolithPowerInfoBGSetupText", sMonolithPowerInfoBGSetupText,
         "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA QJL_BGSysHeader sMonolithPowerInfoBGSetup;
QZ_ASSET(QZ_GAME_CODE, "monolith_power_sMonolithPowerInfoBGSetup", sMonolithPowerInfoBGSetup,
         "s32*2,u32*2,u8*4,u32,u8*4,s32")

namespace {

enum : u32 {
  MAX_ROWS = 66,
  SPRITES = 7,
  NONE = 65535,
  FIRST_Y = 65535,
  ROW_PIXELS = 32,
  LIST_PIXELS = 192,
  SCROLL_START = 2048,
  KEY_STEP = 8192,
  DRAG_FRICTION = 192,
  LAYER_MSG = 4,
  LAYER_FRAME = 5,
  LAYER_LIST = 6,
  LAYER_INFO_TEXT = 0,
  LAYER_INFO = 2,
  LIST_SCREEN = 7,
  FRAME_CHARS = 16,
  FRAME_SCREEN = 9,
  INFO_SCREEN = 14,
  TEXT_PALETTE = 13,
  TEXT_LENGTH = 256,
  SE_MOVE = 1352,
  SE_DECIDE = 1356,
  SE_RETURN = 1361,
  SE_REFUSE = 1367,
  SE_CLOSE_MESSAGE = 1351,
  FANFARE = 1329,
  MUSIC_FADE = 6,
  MSG_HELLO = 38,
  MSG_ASK = 34,
  MSG_RECEIVED = 36,
  MSG_FULL = 72,
  MSG_REPLACED = 73,
  TEXT_RECEIVE = 37,
  TEXT_TITLE = 35,
  TEXT_INFO_TITLE = 39,
  TEXT_NOTHING = 40,
  TEXT_PRICE = 41,
  TEXT_NEED_LUNVANE = 42,
  TEXT_NEED_MORVANE = 43,
  FLAG_ALL_FULL = 1,
  MODE_PROGRAM = 0,
  MODE_KEYS = 1,
  MODE_TOUCH = 2,
  DIM_LEVEL = (u32)-10 & 0xFF,
};

struct PrintState {
  BmpWin *window;
  u8 printing;
};

struct PowerWork {
  QJL_TCB *vblank;
  u32 barChar;
  MonolithText receive;
  QJL_MsgData *names;
  QJL_Bitmap *rowBitmaps[MAX_ROWS];
  u32 rowPower[MAX_ROWS];
  u32 rowFlag[MAX_ROWS];
  u8 count;
  u8 nextRow;
  BmpWin *message;
  BmpWin *title;
  PrintState titlePrint;
  QJL_StrBuf *messageText;
  PrintStream *stream;
  MonolithReturnButton button;
  BmpOamActor *sprites[SPRITES];
  QJL_Bitmap *spriteBitmaps[SPRITES];
  s32 scroll;
  u32 dragCount;
  s32 dragSpeed;
  s32 step;
  u32 lastY, firstY;
  s32 rowsDirty;
  u32 cursor, prevCursor, prevCursor2, decided;
  u8 cursorChanged;
  u8 cursorMode;
  u8 flags;
  s32 giveUp;
  KeyCursor *waitCursor;
  AppTaskMenuRes *menuRes;
  AppTaskMenu *menu;
  u8 state;
  u8 wasTouching;
};

MonolithWork *W(MonolithCommon *c) { return c->work; }
u8 *Shared(MonolithCommon *c) { return c->shared->entry; }
GameData *GD(MonolithCommon *c) { return GSYS_GetGameData(c->param->gameSystem); }
RudaRoziSave *Link(MonolithCommon *c) { return getRudaRoziBlockAddress(GameData_GetSaveControl(GD(c))); }

u16 SpecialFlags(MonolithCommon *c) { return (u16)(c->param->specialFlags[0] | c->param->specialFlags[1] << 8); }

s32 P(const PowerWork *p) { return p->scroll / 256; }
u32 FirstVisible(const PowerWork *p) { return (u32)P(p) / ROW_PIXELS; }
s32 ListHeight(const PowerWork *p) { return (s32)p->count * ROW_PIXELS - 8; }
BOOL Selectable(const PowerWork *p, u32 row) { return row >= 1 && row + 2 <= p->count; }

QJL_StrBuf *BankText(QJL_MsgData *bank, u32 id) {
  QJL_StrBuf *t = QJL_StrBufCreate(TEXT_LENGTH, MONOLITH_HEAP);
  if (bank) QJL_MsgDataLoadStrbuf(bank, id, t);
  return t;
}

QJL_StrBuf *ExpandedText(MonolithWork *w, QJL_MsgData *bank, u32 id) {
  QJL_StrBuf *pattern = BankText(bank, id);
  QJL_StrBuf *out = QJL_StrBufCreate(TEXT_LENGTH, MONOLITH_HEAP);
  QJL_WordSetFormatStrbuf(w->words, out, pattern);
  QJL_StrBufFree(pattern);
  return out;
}

void PrintInto(MonolithWork *w, PrintState *s, s32 x, s32 y, QJL_StrBuf *t) {
  PrintQueue_Print(w->printQueue, BmpWin_GetBitmap(s->window), x, y, t, w->font);
  QJL_StrBufFree(t);
  s->printing = 1;
}

void Flush(MonolithWork *w, PrintState *s) {
  if (!s->printing || PrintQueue_IsBitmapPending(w->printQueue, BmpWin_GetBitmap(s->window))) return;
  BmpWin_FlushChar(s->window);
  s->printing = 0;
}

BmpWin *Window(u32 layer, u8 x, u8 y, u8 w, u8 h, u8 colour) {
  BmpWin *win = BmpWin_CreateDynamic(layer, x, y, w, h, TEXT_PALETTE, 0);
  QJL_BitmapFill(BmpWin_GetBitmap(win), colour);
  BmpWin_FlushChar(win);
  BmpWin_FlushMap(win);
  return win;
}

// ---------------------------------------------------------------- the list

void CreateList(MonolithCommon *c, PowerWork *p) {
  MonolithWork *w = W(c);
  const u8 *levels = MonolithTool_GetLevels(c);
  auto add = [&](u32 power, u32 flag) {
    p->rowPower[p->count] = power;
    p->rowFlag[p->count] = flag;
    p->rowBitmaps[p->count] = QJL_BitmapCreate(23, 2, 32, MONOLITH_HEAP);
    p->count++;
  };
  add(MONOLITH_NO_POWER, 1);
  for (u32 power = 0; power < PASSPOWER_IDS; power++) {
    const u32 a = CheckPassPowerUnlocked(w->powers, power, levels, SpecialFlags(c));
    if (a != PASS_POWER_UNAVAILABLE) add(power, a == PASS_POWER_AVAILABLE ? 0 : 1);
  }
  add(MONOLITH_NO_POWER, 1);
}

void DrawRow(MonolithWork *w, PowerWork *p, u32 row, const u16 *colours) {
  QJL_StrBuf *t = BankText(p->names, PassPowerData_GetNameText(w->powers, p->rowPower[row]));
  PrintQueue_PrintColor(w->printQueue, p->rowBitmaps[row], 0, 0, t, w->font, colours[p->rowFlag[row] ? 1 : 0]);
  QJL_StrBufFree(t);
}

BOOL DrawList(MonolithWork *w, PowerWork *p) {
  for (u32 n = 0; n < 100 && p->nextRow + 1u < p->count; n++, p->nextRow++)
    if (p->nextRow >= 1) DrawRow(w, p, p->nextRow, sMonolithPowerListColors);
  return p->nextRow + 1u >= p->count;
}

void UpdateRows(PowerWork *p) {
  const u32 first = FirstVisible(p);
  for (u32 i = 0; i < SPRITES; i++) {
    if (!p->sprites[i]) continue;
    BmpOam_ActorSetPos(p->sprites[i], 32, (s16)((s32)i * ROW_PIXELS - P(p) % ROW_PIXELS + 8));
    const u32 row = first + i;
    if (row < p->count) QJL_BitmapCopy(p->rowBitmaps[row], p->spriteBitmaps[i]);
    else QJL_BitmapFill(p->spriteBitmaps[i], 0);
  }
  p->rowsDirty = 1;
}

void MoveBG(PowerWork *p) { QJL_BGSysMoveBG(LAYER_LIST, 3, P(p) % 64); }

BOOL Scroll(PowerWork *p) {
  if (ListHeight(p) <= (s32)LIST_PIXELS) return FALSE;
  const s32 before = P(p);
  s32 s = p->scroll + p->dragSpeed + p->step;
  const s32 top = (s32)SCROLL_START, bottom = (ListHeight(p) - (s32)LIST_PIXELS) * 256;
  s = s < top ? top : s > bottom ? bottom : s;
  p->scroll = s;
  if (P(p) == before) return FALSE;
  MoveBG(p);
  UpdateRows(p);
  return TRUE;
}

void SetRowPalette(PowerWork *p, u32 row, u32 palette) {
  if (row == NONE) return;
  const s32 r = (s32)row - (s32)FirstVisible(p);
  if (r < 0 || r >= (s32)SPRITES) return;
  const s32 pos = P(p);
  const u32 tileRow = (u32)(((r * ROW_PIXELS + pos % 64 - pos % ROW_PIXELS) % 256) / 8);
  QJL_BGSysSetScrPaletteNo(LAYER_LIST, 3, (u8)tileRow, 25, 4, palette);
}

BOOL SetCursor(PowerWork *p, u32 row, u8 mode) {
  if (row != NONE && !Selectable(p, row)) return FALSE;
  p->prevCursor = p->prevCursor2 = p->cursor;
  p->cursor = row;
  p->cursorChanged = 1;
  p->cursorMode = mode;
  return TRUE;
}

void ClearUnusedRows(PowerWork *p) {
  if (p->count - 2 >= (s32)SPRITES) return;
  const u32 from = (u32)(p->count - 1) * 4;
  if (from < 32) QJL_BGSysFillScrArea(LAYER_LIST, 0, 0, (u8)from, 32, (u8)(32 - from), 0);
  QJL_BGSysLoadScr(LAYER_LIST);
}

void LoadEquipped(MonolithCommon *c, PowerWork *p) {
  u8 *sh = Shared(c);
  for (u32 s = 0; s < RUDA_ROZI_PLAYER_SLOTS; s++) sh[MONOLITH_SH_SLOT0 + s] = MONOLITH_NO_POWER;
  for (u32 s = 0; s < RUDA_ROZI_PLAYER_SLOTS; s++) {
    const u32 power = RudaRoziSave_GetPassPower(Link(c), s);
    sh[MONOLITH_SH_SLOT0 + s] = (u8)power;
    for (u32 row = 0; row < p->count; row++)
      if (p->rowPower[row] == power && power != MONOLITH_NO_POWER) {
        p->rowFlag[row] = 1;
        break;
      }
  }
  p->flags = 0;
  p->giveUp = -1;
  p->waitCursor = KeyCursor_Create(15, TRUE, TRUE, MONOLITH_HEAP);
  MonolithTool_SetTextVisible(&p->receive, FALSE);
}

void SaveEquipped(MonolithCommon *c) {
  for (u32 s = 0; s < RUDA_ROZI_PLAYER_SLOTS; s++)
    RudaRoziSave_SetPassPower(Link(c), Shared(c)[MONOLITH_SH_SLOT0 + s], s);
}

u32 RowOf(const PowerWork *p, u32 power) {
  for (u32 row = 1; row + 1 < p->count; row++)
    if (p->rowPower[row] == power) return row;
  return NONE;
}

void RedrawRow(MonolithWork *w, PowerWork *p, u32 row) {
  if (row != NONE) DrawRow(w, p, row, sMonolithPowerRowColors);
}

void Equip(MonolithCommon *c, PowerWork *p, u32 power, u32 slot) {
  u8 &s = Shared(c)[MONOLITH_SH_SLOT0 + slot];
  if (s != MONOLITH_NO_POWER) {
    const u32 old = RowOf(p, s);
    if (old != NONE) p->rowFlag[old] = 0;
    RedrawRow(W(c), p, old);
  }
  s = (u8)power;
  const u32 row = RowOf(p, power);
  if (row != NONE) p->rowFlag[row] = 1;
  RedrawRow(W(c), p, row);
  UpdateRows(p);
}

void Unhighlight(PowerWork *p) {
  if (p->cursorChanged) SetRowPalette(p, p->prevCursor, 0);
}

void UpdateCursor(MonolithCommon *c, PowerWork *p) {
  if (!p->cursorChanged) return;
  SetRowPalette(p, p->cursor, 3);
  if (p->cursor == NONE) {
    MonolithTool_SetPanelPulse(c, FALSE, MONOLITH_PANEL_SUB_BG);
  } else if (p->cursor != p->prevCursor || p->cursorMode == MODE_PROGRAM) {
    MonolithTool_SetPanelPulse(c, TRUE, MONOLITH_PANEL_SUB_BG);
  } else if (p->rowFlag[p->cursor] == 0) {
    p->decided = p->cursor;
    if (p->cursorMode == MODE_KEYS) MonolithTool_FlashPanel(c, MONOLITH_PANEL_SUB_BG);
    else MonolithTool_SetTextPicked(c, &p->receive, 1, 0, MONOLITH_PANEL_SUB_OBJ);
  } else if (p->cursorMode == MODE_TOUCH) {
    MonolithTool_SetPanelPulse(c, TRUE, MONOLITH_PANEL_SUB_BG);
  }
  QJL_BGSysQueueScrLoad(LAYER_LIST);
  p->cursorChanged = 0;
}

void Input(PowerWork *p) {
  p->step = 0;
  u32 x = 0, y = 0;
  const BOOL held = QJL_HIDGetTouchHeldPoint(&x, &y);
  const BOOL began = held && !p->wasTouching;
  p->wasTouching = held;
  BOOL touch = held && (p->dragCount || (x >= 24 && x <= 224));
  const u32 keysHeld = GCTX_HIDGetHeldKeys(), pressed = GCTX_HIDGetPressedKeys(), typed = GCTX_HIDGetTypedKeys();
  BOOL chose = FALSE;
  if (keysHeld & (KEY_A | KEY_B | KEY_UP | KEY_DOWN)) {
    p->dragSpeed = 0;
    p->dragCount = 0;
    const u32 c = (u32)((P(p) + 24 + ROW_PIXELS - 1) / ROW_PIXELS);
    if (p->cursor == NONE) {
      u32 row = c < 1 ? 1 : c;
      if (row + 2 > p->count) row = p->count >= 3 ? p->count - 2u : NONE;
      if (row != NONE && SetCursor(p, row, MODE_KEYS)) QJL_SndSEPlay(SE_MOVE);
    } else if (pressed & KEY_A) {
      SetCursor(p, p->cursor, MODE_KEYS);
      GCTX_HIDSetUsingTouch(FALSE);
      QJL_SndSEPlay(p->rowFlag[p->cursor] ? SE_REFUSE : SE_DECIDE);
    } else if (typed & KEY_UP) {
      if (SetCursor(p, p->cursor - 1, MODE_KEYS)) QJL_SndSEPlay(SE_MOVE);
      if (p->cursor < c) p->step = -(s32)KEY_STEP;
    } else if (typed & KEY_DOWN) {
      if (SetCursor(p, p->cursor + 1, MODE_KEYS)) QJL_SndSEPlay(SE_MOVE);
      if (p->cursor >= (u32)(P(p) + 168) / ROW_PIXELS) p->step = (s32)KEY_STEP;
    }
    return;
  }
  if (p->dragCount && held) {
    p->dragSpeed = ((s32)p->lastY - (s32)y) * 256;
    p->lastY = y;
    p->dragCount++;
    if (p->firstY != FIRST_Y && (y > p->firstY ? y - p->firstY : p->firstY - y) > 4) p->firstY = FIRST_Y;
  } else if (p->dragCount) {
    p->dragCount = 0;
    if (p->firstY != FIRST_Y && (p->lastY > p->firstY ? p->lastY - p->firstY : p->firstY - p->lastY) < 4) {
      const u32 row = (p->lastY + (u32)P(p)) / ROW_PIXELS;
      if (row < p->count && SetCursor(p, row, MODE_TOUCH)) {
        QJL_SndSEPlay(p->rowFlag[row] ? SE_REFUSE : SE_MOVE);
        chose = TRUE;
      }
    }
  } else if (touch) {
    if (y > 24 && y < 168) {
      p->dragCount = 1;
      p->lastY = p->firstY = y;
      SetCursor(p, NONE, MODE_PROGRAM);
    } else if (began && p->cursor != NONE && x > 15 && x <= 112 && y > 171 && y <= 188) {
      GCTX_HIDSetUsingTouch(TRUE);
      SetCursor(p, p->cursor, MODE_TOUCH);
      chose = TRUE;
    }
  } else {
    if (p->dragSpeed > 0) p->dragSpeed = p->dragSpeed > (s32)DRAG_FRICTION ? p->dragSpeed - (s32)DRAG_FRICTION : 0;
    else if (p->dragSpeed < 0) p->dragSpeed = -p->dragSpeed > (s32)DRAG_FRICTION ? p->dragSpeed + (s32)DRAG_FRICTION : 0;
  }
  if (chose) p->dragSpeed = 0;
}

// ---------------------------------------------------------------- messages

void ShowMessage(MonolithCommon *c, PowerWork *p, u32 id, BOOL expand) {
  MonolithWork *w = W(c);
  QJL_TextRndUpdateColorIndexLUT(1, 2, 15);
  if (p->stream) PrintStream_Delete(p->stream);
  if (p->messageText) QJL_StrBufFree(p->messageText);
  p->messageText = expand ? ExpandedText(w, w->texts, id) : BankText(w->texts, id);
  QJL_BitmapFill(BmpWin_GetBitmap(p->message), 15);
  p->stream = PrintStream_Create(p->message, 0, 0, p->messageText, w->font, TextSpeed_GetCurrentWait(), w->tasks, 10,
                                 MONOLITH_HEAP, 15);
  BmpWin_FlushMap(p->message);
}

BOOL UpdateMessage(MonolithCommon *c, PowerWork *p) {
  if (p->waitCursor && p->message) KeyCursor_Update(p->waitCursor, p->stream, p->message);
  return AppPrintsysCommon_Update((AppPrintsysCommon *)W(c)->printsys, p->stream);
}

void ClearMessage(PowerWork *p) {
  if (p->stream) PrintStream_Delete(p->stream);
  p->stream = nullptr;
  QJL_BitmapFill(BmpWin_GetBitmap(p->message), 15);
  BmpWin_FlushChar(p->message);
  QJL_TextRndUpdateColorIndexLUT(15, 2, 0);
}

BOOL Flashing(MonolithCommon *c) {
  return MonolithTool_GetPanelMode(c, MONOLITH_PANEL_SUB_BG) == MONOLITH_PANEL_FLASH ||
         MonolithTool_GetPanelMode(c, MONOLITH_PANEL_SUB_OBJ) == MONOLITH_PANEL_FLASH;
}

BOOL Advance() {
  return (GCTX_HIDGetPressedKeys() & (KEY_A | KEY_B)) || QJL_HIDIsTouchPressed();
}

void Cancel(MonolithCommon *c, PowerWork *p) {
  p->decided = NONE;
  MonolithTool_SetPanelPulse(c, TRUE, MONOLITH_PANEL_SUB_BG);
  MonolithTool_SetTextCursor(c, &p->receive, 1, MONOLITH_NO_CURSOR, MONOLITH_PANEL_SUB_OBJ);
}

void SetDim(BOOL on) {
  if (on) {
    G2S_SetBlendBrightness(PLANE_BG2 | PLANE_BG3 | PLANE_OBJ, -10);
  } else {
    G2S_SetBlendBrightness(PLANE_BG2 | PLANE_BG3 | PLANE_OBJ, 0);
    G2S_SetBlendAlpha(PLANE_BG2, PLANE_BG3, 15, 15);
  }
}

// TRUE once the power has been handed over.
BOOL WaitReceived(MonolithCommon *c, PowerWork *p) {
  if (p->waitCursor && p->message) KeyCursor_UpdateWait(p->waitCursor, p->message);
  if (!Advance()) return FALSE;
  ClearMessage(p);
  const u32 power = p->rowPower[p->decided];
  Cancel(c, p);
  QJL_SndSEPlay(SE_CLOSE_MESSAGE);
  u8 *sh = Shared(c);
  if (!(p->flags & FLAG_ALL_FULL)) {
    for (u32 s = 0; s < RUDA_ROZI_PLAYER_SLOTS; s++)
      if (sh[MONOLITH_SH_SLOT0 + s] == MONOLITH_NO_POWER) {
        Equip(c, p, power, s);
        break;
      }
  } else if (p->giveUp >= 0) {
    Equip(c, p, power, (u32)p->giveUp);
    p->flags &= (u8)~FLAG_ALL_FULL;
  }
  sh[MONOLITH_SH_POWERS_CHANGED] = 1;
  return TRUE;
}

void Idle(MonolithCommon *c, PowerWork *p) {
  const BOOL touched = QJL_HIDGetTouchPressedRect(sMonolithPowerTouchRects) == 0;
  if (touched || (GCTX_HIDGetPressedKeys() & KEY_B)) {
    MonolithTool_PressReturnButton(&p->button);
    GCTX_HIDSetUsingTouch(touched);
    QJL_SndSEPlay(SE_RETURN);
    p->state = 17;
    return;
  }
  Input(p);
  Unhighlight(p);
  Scroll(p);
  UpdateCursor(c, p);
  u8 *sh = Shared(c);
  if (p->cursor == NONE) {
    sh[MONOLITH_SH_POWER] = MONOLITH_NO_POWER;
    MonolithTool_SetTextVisible(&p->receive, FALSE);
  } else {
    sh[MONOLITH_SH_POWER] = (u8)p->rowPower[p->cursor];
    sh[MONOLITH_SH_POWER_FLAG] = (u8)p->rowFlag[p->cursor];
    MonolithTool_SetTextVisible(&p->receive, p->rowFlag[p->cursor] == 0);
  }
  if (p->decided == NONE) return;
  QJL_SndSEPlay(SE_DECIDE);
  BOOL empty = FALSE;
  for (u32 s = 0; s < RUDA_ROZI_PLAYER_SLOTS; s++) empty = empty || sh[MONOLITH_SH_SLOT0 + s] == MONOLITH_NO_POWER;
  if (empty) {
    p->flags &= (u8)~FLAG_ALL_FULL;
    p->state = 5;
  } else {
    p->flags |= FLAG_ALL_FULL;
    p->state = 18;
  }
}

void PowerVBlank(QJL_TCB *, void *work) {
  PowerWork *p = (PowerWork *)work;
  if (!p->rowsDirty) return;
  for (BmpOamActor *s : p->sprites)
    if (s) BmpOam_ActorBmpTrans(s);
  p->rowsDirty = 0;
}

int Power_Init(QJL_Proc *proc, int *seq, void *param, void *work) {
  MonolithCommon *c = (MonolithCommon *)param;
  MonolithWork *w = W(c);
  PowerWork *p = (PowerWork *)work;
  switch (*seq) {
  case 0: {
    p = (PowerWork *)QJL_ProcInitSubsystem(proc, sizeof(PowerWork), MONOLITH_HEAP);
    std::memset(p, 0, sizeof *p);
    p->scroll = SCROLL_START;
    p->cursor = p->prevCursor = p->prevCursor2 = p->decided = NONE;
    MonolithTool_InitPanels(c);
    p->names = QJL_MsgSysLoadData(0, 2, 263, MONOLITH_HEAP);
    for (u32 i = 0; i < 3; i++) {
      QJL_BGSysCreateBG(LAYER_MSG + i, &sMonolithPowerBGSetups[i], BG_MODE_TEXT);
      QJL_BGSysFillScr(LAYER_MSG + i, 0);
    }
    if (w->arc) {
      QJL_G2DIOLoadVSCRSync(w->arc, LIST_SCREEN, LAYER_LIST, 0, 0, 0, FALSE, MONOLITH_HEAP);
      QJL_BGSysLoadArcVCGRStatic(w->arc, FRAME_CHARS, LAYER_FRAME, 0, 0, FALSE, MONOLITH_HEAP);
      QJL_G2DIOLoadVSCRSync(w->arc, FRAME_SCREEN, LAYER_FRAME, 0, 0, 0, FALSE, MONOLITH_HEAP);
    }
    QJL_BGSysLoadScr(LAYER_FRAME);
    QJL_BGSysLoadScr(LAYER_LIST);
    p->message = Window(LAYER_MSG, 1, 19, 30, 4, 15);
    p->title = Window(LAYER_MSG, 0, 0, 32, 3, 0);
    p->titlePrint = {p->title, 0};
    MoveBG(p);
    MonolithTool_CreateReturnButton(w, &p->button);
    for (u32 i = 0; i < SPRITES; i++) {
      p->spriteBitmaps[i] = QJL_BitmapCreate(23, 2, 32, MONOLITH_HEAP);
      if (w->res[1].fontPltt == MONOLITH_NO_RESOURCE) continue;
      BmpOamActorDesc d{};
      d.bitmap = p->spriteBitmaps[i];
      d.x = 32;
      d.y = (s16)(i * ROW_PIXELS + 8);
      d.paletteRes = w->res[1].fontPltt;
      d.softPriority = 10;
      d.bgPriority = 3;
      d.surface = CLACT_VRAM_SUB;
      d.screen = 1;
      p->sprites[i] = BmpOam_ActorAdd(w->bmpOam, &d);
    }
    MonolithTool_CreateText(w, &p->receive, 1, 2, 64, 180, TEXT_RECEIVE, nullptr);
    PrintInto(w, &p->titlePrint, 24, 4, BankText(w->texts, TEXT_TITLE));
    p->menuRes = MonolithTool_CreateMenuRes(w, LAYER_MSG, MONOLITH_HEAP);
    Shared(c)[MONOLITH_SH_POWER] = MONOLITH_NO_POWER;
    p->vblank = QJL_VBlankTCBAdd(PowerVBlank, p, 3);
    CreateList(c, p);
    ClearUnusedRows(p);
    LoadEquipped(c, p);
    (*seq)++;
    return 0;
  }
  case 1:
    if (!DrawList(w, p)) return 0;
    UpdateRows(p);
    SetCursor(p, GCTX_HIDIsUsingTouch() || p->count < 3 ? (u32)NONE : 1u, MODE_PROGRAM);
    (*seq)++;
    return 0;
  default:
    Flush(w, &p->titlePrint);
    if (p->titlePrint.printing) return 0;
    for (u32 i = 0; i < 3; i++) QJL_BGSysSetBGEnabled(LAYER_MSG + i, TRUE);
    QJL_BGSysSetBGEnabledB(PLANE_OBJ, TRUE);
    return 1;
  }
}

int Power_Main(QJL_Proc *, int *, void *param, void *work) {
  MonolithCommon *c = (MonolithCommon *)param;
  MonolithWork *w = W(c);
  PowerWork *p = (PowerWork *)work;
  MonolithTool_UpdatePanel(c, MONOLITH_PANEL_SUB_BG);
  MonolithTool_UpdatePanel(c, MONOLITH_PANEL_SUB_OBJ);
  MonolithTool_UpdateReturnButton(&p->button);
  MonolithTool_UpdateText(w, &p->receive);
  Flush(w, &p->titlePrint);
  u8 answer = 0;
  switch (p->state) {
  case 0:
    p->state = 1;
    break;
  case 1:
    ShowMessage(c, p, MSG_HELLO, FALSE);
    p->state = 2;
    break;
  case 2:
    if (UpdateMessage(c, p) && Advance()) {
      const BOOL touch = QJL_HIDIsTouchPressed();
      ClearMessage(p);
      QJL_SndSEPlay(SE_CLOSE_MESSAGE);
      SetCursor(p, touch || p->count < 3 ? (u32)NONE : 1u, MODE_PROGRAM);
      UpdateCursor(c, p);
      if (!GCTX_HIDIsUsingTouch()) MonolithTool_SetTextVisible(&p->receive, TRUE);
      p->state = 3;
    }
    break;
  case 3:
    if (!QJL_HIDIsTouchHeld() && !(GCTX_HIDGetHeldKeys() & (KEY_A | KEY_B))) p->state = 4;
    break;
  case 4:
    Idle(c, p);
    break;
  case 5:
    if (Flashing(c)) break;
    ShowMessage(c, p, MSG_ASK, FALSE);
    p->state = 6;
    break;
  case 6:
    if (!UpdateMessage(c, p)) break;
    p->menu = MonolithTool_CreateYesNoMenu(w, p->menuRes, MONOLITH_HEAP);
    p->state = 7;
    break;
  case 7:
    if (!MonolithTool_UpdateYesNoMenu(w, p->menu, &answer)) break;
    MonolithTool_FreeYesNoMenu(p->menu);
    p->menu = nullptr;
    ClearMessage(p);
    if (answer) {
      p->state = 8;
    } else {
      Cancel(c, p);
      p->state = 4;
    }
    break;
  case 8: {
    if (Flashing(c)) break;
    QJL_StrBuf *name = BankText(p->names, PassPowerData_GetNameText(w->powers, p->rowPower[p->decided]));
    QJL_WordSetSetStrbuf(w->words, 0, name, 0, TRUE);
    QJL_StrBufFree(name);
    ShowMessage(c, p, MSG_RECEIVED, TRUE);
    p->state = 9;
    break;
  }
  case 9:
    p->state = 10;
    break;
  case 10:
    if (!UpdateMessage(c, p)) break;
    QJL_SndBGMFadeOut(MUSIC_FADE);
    p->state = 11;
    break;
  case 11:
    if (QJL_SndBGMIsFading()) break;
    QJL_SndBGMSetPaused(TRUE);
    QJL_SndBGMPush();
    p->state = 12;
    break;
  case 12:
    QJL_SndSEPlay(FANFARE);
    p->state = 13;
    break;
  case 13:
    if (QJL_SndIsPlaying(FANFARE)) break;
    QJL_SndBGMPop();
    QJL_SndBGMSetPaused(FALSE);
    QJL_SndBGMFadeIn(MUSIC_FADE);
    p->state = 14;
    break;
  case 14:
    if (!QJL_SndBGMIsFading() && WaitReceived(c, p)) p->state = 4;
    break;
  case 17:
    if (Flashing(c) || MonolithTool_IsReturnButtonBlinking(&p->button)) break;
    c->nextScreen = MONOLITH_SCREEN_TOP;
    Shared(c)[MONOLITH_SH_TOP_CURSOR] = 1;
    return 1;
  case 18:
    if (Flashing(c)) break;
    ShowMessage(c, p, MSG_FULL, FALSE);
    p->state = 19;
    break;
  case 19:
    if (!UpdateMessage(c, p)) break;
    SetDim(TRUE);
    p->menu = MonolithTool_CreateReturnPowerMenu(c, w, p->menuRes, MONOLITH_HEAP);
    p->state = 20;
    break;
  case 20:
    if (!MonolithTool_UpdateReturnPowerMenu(w, p->menu, &answer)) break;
    SetDim(FALSE);
    MonolithTool_FreeReturnPowerMenu(p->menu);
    p->menu = nullptr;
    ClearMessage(p);
    if (answer >= RUDA_ROZI_PLAYER_SLOTS) {
      Cancel(c, p);
      p->state = 4;
    } else {
      p->giveUp = answer;
      p->state = 21;
    }
    break;
  case 21: {
    if (Flashing(c)) break;
    QJL_StrBuf *old = BankText(p->names, PassPowerData_GetNameText(w->powers, Shared(c)[MONOLITH_SH_SLOT0 + p->giveUp]));
    QJL_StrBuf *name = BankText(p->names, PassPowerData_GetNameText(w->powers, p->rowPower[p->decided]));
    QJL_WordSetSetStrbuf(w->words, 0, old, 0, TRUE);
    QJL_WordSetSetStrbuf(w->words, 1, name, 0, TRUE);
    QJL_StrBufFree(old);
    QJL_StrBufFree(name);
    ShowMessage(c, p, MSG_REPLACED, TRUE);
    p->state = 9;
    break;
  }
  default:
    break;
  }
  return 0;
}

int Power_Exit(QJL_Proc *proc, int *, void *param, void *work) {
  MonolithCommon *c = (MonolithCommon *)param;
  MonolithWork *w = W(c);
  PowerWork *p = (PowerWork *)work;
  if (!PrintQueue_IsEmpty(w->printQueue)) return 0;
  SaveEquipped(c);
  if (p->waitCursor) KeyCursor_Free(p->waitCursor);
  QJL_BGSysSetEnabledBGsB(PLANE_BG3);
  QJL_TCBRemove(p->vblank);
  if (p->stream) PrintStream_Delete(p->stream);
  if (p->messageText) QJL_StrBufFree(p->messageText);
  for (u32 r = 0; r < p->count; r++) QJL_BitmapFree(p->rowBitmaps[r]);
  if (p->menu) MonolithTool_FreeYesNoMenu(p->menu);
  MonolithTool_FreeMenuRes(p->menuRes);
  MonolithTool_DeleteText(&p->receive);
  for (u32 i = 0; i < SPRITES; i++) {
    if (p->sprites[i]) BmpOam_ActorDel(p->sprites[i]);
    QJL_BitmapFree(p->spriteBitmaps[i]);
  }
  MonolithTool_DeleteReturnButton(&p->button);
  BmpWin_Free(p->message);
  BmpWin_Free(p->title);
  for (u32 i = 0; i < 3; i++) {
    QJL_BGSysSetBGEnabled(LAYER_MSG + i, FALSE);
    QJL_BGSysReleaseBG(LAYER_MSG + i);
  }
  if (p->names) QJL_MsgDataFree(p->names);
  QJL_ProcReleaseSubsystem(proc);
  return 1;
}

// ---------------------------------------------------------------- the info screen

struct InfoWork {
  PrintState prints[3];
  s32 shown;
};

void DrawEquipped(MonolithCommon *c, InfoWork *i) {
  MonolithWork *w = W(c);
  PrintState *s = &i->prints[1];
  QJL_BitmapFill(BmpWin_GetBitmap(s->window), 0);
  BOOL any = FALSE;
  for (u32 slot = 0; slot < RUDA_ROZI_PLAYER_SLOTS; slot++) {
    const u32 power = Shared(c)[MONOLITH_SH_SLOT0 + slot];
    if (power == MONOLITH_NO_POWER) continue;
    any = TRUE;
    PrintInto(w, s, 0, (s32)slot * 16, BankText(w->powerNames, PassPowerData_GetNameText(w->powers, power)));
  }
  if (!any) PrintInto(w, s, 0, 0, BankText(w->texts, TEXT_NOTHING));
  BmpWin_FlushChar(s->window);
}

void DrawDescription(MonolithCommon *c, InfoWork *i, u32 q) {
  MonolithWork *w = W(c);
  PrintState *s = &i->prints[2];
  QJL_BitmapFill(BmpWin_GetBitmap(s->window), 0);
  BmpWin_FlushChar(s->window);
  if (q == MONOLITH_NO_POWER) return;
  const u8 *sh = Shared(c);
  const BOOL equipped = sh[MONOLITH_SH_SLOT0] == q || sh[MONOLITH_SH_SLOT0 + 1] == q || sh[MONOLITH_SH_SLOT0 + 2] == q;
  if (!equipped && sh[MONOLITH_SH_POWER_FLAG]) {
    const u8 *levels = MonolithTool_GetLevels(c);
    const u32 l = PassPowerLevel_GetLunvane(levels), m = PassPowerLevel_GetMorvane(levels);
    const u32 needL = PassPowerData_GetRequirement(w->powers, q, 0);
    const BOOL morvane = l >= needL;
    WordSetNumber(w->words, 0, (s32)(morvane ? PassPowerData_GetRequirement(w->powers, q, 1) : needL), 3, 0, FALSE);
    WordSetNumber(w->words, 1, (s32)l, 3, 0, FALSE);
    WordSetNumber(w->words, 2, (s32)m, 3, 0, FALSE);
    PrintInto(w, s, 0, 4, ExpandedText(w, w->texts, morvane ? TEXT_NEED_MORVANE : TEXT_NEED_LUNVANE));
    return;
  }
  WordSetNumber(w->words, 0, (s32)PassPowerData_GetPrice(w->powers, q), 4, 0, FALSE);
  PrintInto(w, s, 0, 4, BankText(w->powerTexts, PassPowerData_GetDescText(w->powers, q)));
  PrintInto(w, s, 112, 52, ExpandedText(w, w->texts, TEXT_PRICE));
}

int Info_Init(QJL_Proc *proc, int *seq, void *param, void *work) {
  MonolithCommon *c = (MonolithCommon *)param;
  MonolithWork *w = W(c);
  if (*seq == 0) {
    InfoWork *i = (InfoWork *)QJL_ProcInitSubsystem(proc, sizeof(InfoWork), MONOLITH_HEAP);
    std::memset(i, 0, sizeof *i);
    i->shown = MONOLITH_NO_POWER;
    QJL_BGSysCreateBG(LAYER_INFO_TEXT, &sMonolithPowerInfoBGSetupText, BG_MODE_TEXT);
    QJL_BGSysCreateBG(LAYER_INFO, &sMonolithPowerInfoBGSetup, BG_MODE_TEXT);
    for (u32 layer : {LAYER_INFO_TEXT, LAYER_INFO}) QJL_BGSysFillScr(layer, 0);
    if (w->arc) QJL_G2DIOLoadVSCRSync(w->arc, INFO_SCREEN, LAYER_INFO, 0, 0, 0, FALSE, MONOLITH_HEAP);
    QJL_BGSysLoadScr(LAYER_INFO);
    const u8 rows[3] = {0, 4, 15}, heights[3] = {3, 8, 9};
    for (u32 k = 0; k < 3; k++) i->prints[k] = {Window(LAYER_INFO_TEXT, 2, rows[k], 28, heights[k], 0), 0};
    PrintInto(w, &i->prints[0], 0, 4, BankText(w->texts, TEXT_INFO_TITLE));
    DrawEquipped(c, i);
    (*seq)++;
    return 0;
  }
  InfoWork *i = (InfoWork *)work;
  BOOL printed = TRUE;
  for (PrintState &s : i->prints) {
    Flush(w, &s);
    printed = printed && !s.printing;
  }
  if (!printed) return 0;
  for (u32 layer : {LAYER_INFO_TEXT, LAYER_INFO}) QJL_BGSysSetBGEnabled(layer, TRUE);
  QJL_BGSysSetBGEnabledA(PLANE_OBJ, TRUE);
  return 1;
}

int Info_Main(QJL_Proc *, int *, void *param, void *work) {
  MonolithCommon *c = (MonolithCommon *)param;
  MonolithWork *w = W(c);
  InfoWork *i = (InfoWork *)work;
  if (c->endUpper) return 1;
  for (PrintState &s : i->prints) Flush(w, &s);
  if (!PrintQueue_IsEmpty(w->printQueue)) return 0;
  u8 *sh = Shared(c);
  if (sh[MONOLITH_SH_POWERS_CHANGED] == 1 && !i->prints[1].printing) {
    DrawEquipped(c, i);
    sh[MONOLITH_SH_POWERS_CHANGED] = 0;
  }
  if (sh[MONOLITH_SH_POWER] != i->shown && !i->prints[2].printing) {
    DrawDescription(c, i, sh[MONOLITH_SH_POWER]);
    i->shown = sh[MONOLITH_SH_POWER];
  }
  return 0;
}

int Info_Exit(QJL_Proc *proc, int *, void *param, void *work) {
  MonolithCommon *c = (MonolithCommon *)param;
  if (!PrintQueue_IsEmpty(W(c)->printQueue)) return 0;
  QJL_BGSysSetEnabledBGsA(PLANE_BG3);
  for (PrintState &s : ((InfoWork *)work)->prints) BmpWin_Free(s.window);
  for (u32 layer : {LAYER_INFO_TEXT, LAYER_INFO}) {
    QJL_BGSysSetBGEnabled(layer, FALSE);
    QJL_BGSysReleaseBG(layer);
  }
  QJL_ProcReleaseSubsystem(proc);
  return 1;
}

} // namespace

QZ_MACHDATA PROC_FUNCTIONS MONOLITH_POWER_SELECT_PROC_FUNCTIONS = {Power_Init, Power_Main, Power_Exit};
QZ_MACHDATA PROC_FUNCTIONS MONOLITH_POWER_INFO_PROC_FUNCTIONS = {Info_Init, Info_Main, Info_Exit};

} // namespace QZ_NS
