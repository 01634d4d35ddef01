// The starter selection's process: the box opens, the player points at a
// ball with the keys or touches it, its creature jumps forward with its
// type and cry, and a confirmation asks whether to take it; the chosen
// ball goes back into the script's variable.
#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/app_task_menu.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/fade.h"
#include "m2/field_save.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/print_stream.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_speed.h"
#include "m2/vosk_voice.h"
#include "m2/vsel.h"
#include "m2/wordset.h"

namespace QZ_NS {

// A table of nine state functions drives the screen: VselProc_Main calls the current one, stores
// the state it returns and resets the sub-state on a change. Graphics are created, loaded, faded
// in, used, faded out, unloaded and freed in that order. The choice itself is VselMain_Step, a
// chain of sub-states that switches between button and touch control and shares the cursor with
// the text, ball, creature and camera code. Text is either streamed in the message window or
// queued for the type window, and layer changes are only requested, then carried out in the
// V-blank.
struct VselWinSetup {
  u8 layer, x, y, width, height, palette, fromTail;
  u8 unused[2];
};
static_assert(sizeof(VselWinSetup) == 9, "a text window's setup");

// Indexed by ball, in step with sVselSpecies.
QZ_MACHDATA u32 sVselTypeMessages[VSEL_BALLS] = {};
QZ_ASSET(QZ_GAME_CODE, "vsel_sVselTypeMessages", sVselTypeMessages, "u32")
QZ_MACHDATA VselWinSetup sVselWinSetups[3] = {};
QZ_ASSET(QZ_GAME_CODE, "vsel_sVselWinSetups", sVselWinSetups, "u8")

namespace {

// TOUCH_BUTTON is the hit table's index right after balls 0 to 2. STATE_END is the last index of
// sVselSeqFuncs, so adding a state means changing both.
enum : u32 {
  HEAP_PARENT = 1,
  HEAP_SIZE = 0x100000,
  MSG_ARC = 3,
  MSG_FILE = 169,
  MSG_PROMPT = 38,
  MSG_QUESTION = 39,
  MSG_BUTTON = 40,
  MSG_YES = 41,
  MSG_NO = 42,
  FONT_ARC = 23,
  FONT_PALETTE = 5,
  TYPE_CHARS = 64,
  WIN_BLANK = 0,
  WIN_MESSAGE = 1,
  WIN_TYPE = 2,
  MENU_LAYER = 2,
  MENU_PALETTE = 11,
  SE_CURSOR = 1352,
  SE_DECIDE = 1356,
  SE_INTRO_A = 2255,
  SE_INTRO_B = 2256,
  SE_INTRO_C = 2257,
  SE_TAKE = 1975,
  TOUCH_BUTTON = 3,
  ALL_PLANES = 0x3F,
  STATE_END = 8,
};
enum : u16 { TYPE_COLOUR = 0x3C40, MENU_COLOUR = 0x39E3 };

HeapID Heap(const VselWork *w) { return (HeapID)w->heapId; }

// Works on a signed value, so the -1 of TouchedRect fails the test. It guards the lookups by ball.
BOOL IsBall(s32 b) { return b >= 0 && b < (s32)VSEL_BALLS; }

// The ROM's hit table ends inside its array; one that doesn't is never read.
BOOL TouchTableEnds(void) {
  // A rectangle takes four bytes and 0xFF in the first of them ends the list: after four
  // rectangles the mark is at byte 16.
  for (u32 at = 0; at < sizeof(sVselTouchRects); at += 4)
    if (sVselTouchRects[at] == 0xFF) return TRUE;
  return FALSE;
}

// A touch on a ball (0-2) or the button (3), else -1.
s32 TouchedRect(void) {
  if (!QJL_HIDIsTouchPressed() || !TouchTableEnds()) return -1;
  return QJL_HIDGetTouchPressedRect(sVselTouchRects);
}

// Ball, creature and background palette are changed together so they never show different choices.
// Palette target 3 is the one for no ball.
void SelectAll(VselWork *w, s32 ball) {
  VselBall_Select(w, ball);
  VselVosk_Select(w, ball);
  VselBGPal_SetTarget(w, IsBall(ball) ? (u32)ball : 3);
}

} // namespace

// ---------------------------------------------------------------- text

static void VselText_TransferWindow(BmpWin *win) {
  if (!win) return;
  BmpWin_Transfer(win);
  QJL_BGSysQueueScrLoad(BmpWin_GetBGIndex(win));
}

static void VselText_Init(VselWork *w) {
  const HeapID heap = Heap(w);
  // Offset 448 is row 14 of the main palette, as 448 / 32 = 14; the sub screen takes row 1.
  QJL_G2DIOLoadVCLR(FONT_ARC, FONT_PALETTE, G2DIO_PLTT_MAIN_BG, 0, 448, 32, heap);
  QJL_G2DIOLoadVCLR(FONT_ARC, FONT_PALETTE, G2DIO_PLTT_SUB_BG, 0, 32, 32, heap);
  w->msgData = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, MSG_FILE, heap);
  w->textTasks = QJL_TCBExMgrCreate(heap, heap, 1, 0);
  QJL_TextRndUpdateColorIndexLUT(15, 2, 0);
  for (u32 i = 0; i < 3; i++) {
    const VselWinSetup &s = sVselWinSetups[i];
    w->windows[i] = BmpWin_CreateDynamic(s.layer, s.x, s.y, s.width, s.height, s.palette, s.fromTail);
    if (w->windows[i]) {
      QJL_BitmapFill(BmpWin_GetBitmap(w->windows[i]), 0);
      BmpWin_FlushChar(w->windows[i]);
    }
    // Nothing has been printed yet, so no window owes a transfer; PrintType lowers the flag when
    // it queues text.
    w->transferred[i] = 1;
  }
  w->stream = nullptr;
  w->streamText = nullptr;
}

// Returns FALSE while a print is pending. Null windows and those already sent are passed over.
static BOOL VselText_Flush(VselWork *w) {
  BOOL done = TRUE;
  for (u32 i = 0; i < 3; i++) {
    if (w->transferred[i] || !w->windows[i]) continue;
    if (PrintQueue_IsBitmapPending(w->printQueue, BmpWin_GetBitmap(w->windows[i]))) {
      done = FALSE;
      continue;
    }
    VselText_TransferWindow(w->windows[i]);
    w->transferred[i] = 1;
  }
  return done;
}

static void VselText_Update(VselWork *w) {
  if (w->textTasks) QJL_TCBExMgrUpdate(w->textTasks);
  VselText_Flush(w);
}

// Deletes the stream before the text it was created with. The pointers are nulled, so a second
// call does nothing.
static void VselText_EndStream(VselWork *w) {
  if (w->stream) PrintStream_Delete(w->stream);
  if (w->streamText) QJL_StrBufFree(w->streamText);
  w->stream = nullptr;
  w->streamText = nullptr;
}

// Half the free space: room 240 and size 100 give 70. The comparison comes first because the
// unsigned difference would wrap for text larger than its window, which starts at 0 instead.
static s32 Centre(u32 room, u32 size) { return room > size ? (s32)(room - size) / 2 : 0; }

static void VselText_StartStream(VselWork *w, u32 message) {
  BmpWin *win = w->windows[WIN_MESSAGE];
  if (!win) return;
  QJL_BitmapFill(BmpWin_GetBitmap(win), 0);
  // One stream at a time: the old one and its text go before their pointers are overwritten.
  VselText_EndStream(w);
  w->streamText = w->msgData ? QJL_MsgDataLoadStrbufNew(w->msgData, message) : nullptr;
  if (w->streamText) {
    const s32 x = Centre(BmpWin_GetSizeX(win) * 8u, QJL_FontGetBlockWidth(w->streamText, w->font, 0));
    const s32 y = Centre(BmpWin_GetSizeY(win) * 8u, QJL_FontGetBlockHeight(w->streamText, w->font));
    w->stream = PrintStream_Create(win, x, y, w->streamText, w->font, TextSpeed_GetCurrentWait(), w->textTasks, 2,
                                   Heap(w), 0);
  }
  // Also done when no text was loaded, so the previous message is wiped from the screen.
  VselText_TransferWindow(win);
}

// A message that never loaded counts as read.
static BOOL VselText_UpdateStream(VselWork *w) {
  if (!w->stream) return TRUE;
  const u32 held = GCTX_HIDGetHeldKeys(), pressed = GCTX_HIDGetPressedKeys();
  switch (PrintStream_GetState(w->stream)) {
  case STREAM_PRINTING:
    // Holding is enough to hurry the printing, whereas a pause below wants a new press, so a
    // button kept down does not run through the pauses.
    if ((held & (KEY_A | KEY_B)) || QJL_HIDIsTouchHeld()) {
      PrintStream_SkipWait(w->stream, 0);
      // Buttons win when both are used, and the mode follows the device last used.
      w->usingTouch = (held & (KEY_A | KEY_B)) ? 0 : 1;
    }
    return FALSE;
  case STREAM_WAITING:
    if ((pressed & (KEY_A | KEY_B)) || QJL_HIDIsTouchPressed()) {
      PrintStream_Continue(w->stream);
      w->usingTouch = (pressed & (KEY_A | KEY_B)) ? 0 : 1;
    }
    return FALSE;
  case STREAM_DONE:
    return TRUE;
  default:
    return FALSE;
  }
}

static void VselText_ClearStream(VselWork *w) {
  if (BmpWin *win = w->windows[WIN_MESSAGE]) {
    QJL_BitmapFill(BmpWin_GetBitmap(win), 0);
    VselText_TransferWindow(win);
  }
  VselText_EndStream(w);
}

// Expands the species name in word slot 1 into the ball's message and queues it. VselText_Update
// sends the window in a later frame if the print is not finished at once.
static void VselText_PrintType(VselWork *w, s32 ball) {
  BmpWin *win = w->windows[WIN_TYPE];
  if (!IsBall(ball) || !win || !w->msgData) return;
  const HeapID heap = Heap(w);
  QJL_WordSet *words = QJL_WordSetSystemCreateDefault(heap);
  WordSet_LoadSpeciesName(words, 1, sVselSpecies[ball]);
  QJL_StrBuf *raw = QJL_MsgDataLoadStrbufNew(w->msgData, sVselTypeMessages[ball]);
  QJL_StrBuf *text = QJL_StrBufCreate(TYPE_CHARS, heap);
  if (raw) QJL_WordSetFormatStrbuf(words, text, raw);
  // Wiped before the print is queued, so the old name does not show through the new one.
  QJL_BitmapFill(BmpWin_GetBitmap(win), 0);
  const s32 y = Centre(BmpWin_GetSizeY(win) * 8u, QJL_FontGetBlockHeight(text, w->font));
  PrintQueue_PrintColor(w->printQueue, BmpWin_GetBitmap(win), 0, y, text, w->font, TYPE_COLOUR);
  // Lowered after queueing, as this is what makes VselText_Flush look at the window.
  w->transferred[WIN_TYPE] = 0;
  VselText_Flush(w);
  QJL_StrBufFree(text);
  if (raw) QJL_StrBufFree(raw);
  QJL_WordSetSystemFree(words);
}

// Blanks and sends the window at once, without going through the print queue.
static void VselText_ClearType(VselWork *w) {
  if (BmpWin *win = w->windows[WIN_TYPE]) {
    QJL_BitmapFill(BmpWin_GetBitmap(win), 0);
    VselText_TransferWindow(win);
  }
}

static void VselText_Free(VselWork *w) {
  // Before the windows and the task manager, both of which the stream was created with.
  VselText_EndStream(w);
  for (BmpWin *&win : w->windows) {
    if (win) BmpWin_Free(win);
    win = nullptr;
  }
  if (w->textTasks) QJL_TCBExMgrFreeTasks(w->textTasks), QJL_TCBExMgrFree(w->textTasks);
  w->textTasks = nullptr;
  if (w->msgData) QJL_MsgDataFree(w->msgData);
  w->msgData = nullptr;
}

// ---------------------------------------------------------------- menus

static void VselMenu_InitRes(VselWork *w) {
  // Built on the font and print queue, so it is created after them and freed before them.
  w->menuRes = AppTaskMenuRes_Create(MENU_LAYER, MENU_PALETTE, w->font, w->printQueue, Heap(w));
}

static void VselMenu_FreeRes(VselWork *w) {
  if (w->menuRes) AppTaskMenuRes_Free(w->menuRes);
  w->menuRes = nullptr;
}

// The caller frees the result. Without message data it is an empty buffer, so menus can still be
// built.
static QJL_StrBuf *Label(VselWork *w, u32 message) {
  return w->msgData ? QJL_MsgDataLoadStrbufNew(w->msgData, message) : QJL_StrBufCreate(4, Heap(w));
}

static void VselButton_Create(VselWork *w) {
  AppTaskMenuItem item{Label(w, MSG_BUTTON), MENU_COLOUR, 0};
  w->button = AppTaskMenuWin_Create(w->menuRes, &item, 9, 21, 14, Heap(w));
  if (item.label) QJL_StrBufFree(item.label);
}

static void VselButton_Update(VselWork *w) {
  if (w->button) AppTaskMenuWin_Update(w->button);
}

static void VselButton_Decide(VselWork *w) {
  if (!w->button) return;
  AppTaskMenuWin_SetActive(w->button, TRUE);
  AppTaskMenuWin_SetFlashing(w->button, TRUE);
}

// A button that was never made counts as finished, so sub-state 7 cannot wait for ever.
static BOOL VselButton_IsFlashFinished(VselWork *w) { return !w->button || AppTaskMenuWin_IsFlashFinished(w->button); }

static void VselButton_Free(VselWork *w) {
  if (w->button) AppTaskMenuWin_Free(w->button);
  w->button = nullptr;
}

static void VselYesNo_Create(VselWork *w) {
  // Yes is first because VselYesNo_IsYes tests for cursor position 0.
  AppTaskMenuItem items[2] = {{Label(w, MSG_YES), MENU_COLOUR, 0}, {Label(w, MSG_NO), MENU_COLOUR, 1}};
  AppTaskMenuInit init{};
  init.heapId = w->heapId;
  init.itemCount = 2;
  init.items = items;
  init.anchorBottomRight = 1;
  // In tiles from the bottom right corner: x = 32 is the right edge of a screen 256 pixels wide.
  init.x = 32, init.y = 17, init.width = 9, init.height = 3;
  w->yesNo = AppTaskMenu_Create(&init, w->menuRes);
  for (AppTaskMenuItem &i : items)
    if (i.label) QJL_StrBufFree(i.label);
}

static void VselYesNo_Update(VselWork *w) {
  if (w->yesNo) AppTaskMenu_Update(w->yesNo);
}

// A menu that could not be created is finished at once, and VselYesNo_IsYes then gives no, which
// leads back to the prompt.
static BOOL VselYesNo_IsFlashFinished(VselWork *w) {
  return !w->yesNo || (AppTaskMenu_IsDecided(w->yesNo) && AppTaskMenu_IsFlashFinished(w->yesNo));
}

static BOOL VselYesNo_IsYes(VselWork *w) { return w->yesNo && AppTaskMenu_GetCursorPos(w->yesNo) == 0; }

static void VselYesNo_Free(VselWork *w) {
  if (w->yesNo) AppTaskMenu_Free(w->yesNo);
  w->yesNo = nullptr;
}

// ---------------------------------------------------------------- the V-blank

static void Vsel_VBlank(QJL_TCB *, void *work) {
  VselWork *w = (VselWork *)work;
  const u32 r = w->displayRequests;
  if (r & VSEL_SHOW_MAIN_BANDS) QJL_BGSysSetBGEnabledA(PLANE_BG2 | PLANE_BG1, 1);
  if (r & VSEL_HIDE_MAIN_BANDS) QJL_BGSysSetBGEnabledA(PLANE_BG2 | PLANE_BG1, 0);
  if (r & VSEL_SHOW_SUB_LAYERS) QJL_BGSysSetBGEnabledB(PLANE_BG3 | PLANE_BG2 | PLANE_BG1, 1);
  if (r & VSEL_HIDE_SUB_LAYERS) QJL_BGSysSetBGEnabledB(PLANE_BG3 | PLANE_BG2 | PLANE_BG1, 0);
  w->displayRequests = 0;
}

// ---------------------------------------------------------------- the sequence

static u32 VselSeq_Start(VselWork *, u32 *) { return 1; }

static u32 VselSeq_Init(VselWork *w, u32 *) {
  const HeapID heap = Heap(w);
  w->graphic = VselGraphic_Create(1, heap);
  w->font = QJL_FontCreate(FONT_ARC, 0, 0, 0, heap);
  w->printQueue = PrintQueue_CreateDefault(heap);
  // Layers 0 to 3 are the main screen and 4 to 7 the sub screen; a lower number is nearer. The
  // menu layer, 2, has 0 and so is in front.
  const u32 priorities[8] = {2, 1, 0, 3, 3, 2, 1, 0};
  for (u32 layer = 0; layer < 8; layer++) QJL_BGSysSetBGPriority(layer, priorities[layer]);
  w->vblankTask = QJL_VBlankTCBAdd(Vsel_VBlank, w, 1);
  w->displayRequests = 0;
  Vsel3D_Init(w);
  VselBand_Init(w);
  VselText_Init(w);
  // Comes after the font and print queue, which it takes from the work.
  VselMenu_InitRes(w);
  return 2;
}

static u32 VselSeq_Load(VselWork *w, u32 *) {
  QJL_BGSysSetDisplayLayout(0);
  QJL_BGSysResetStdPalette(0, 0);
  QJL_BGSysResetStdPalette(4, 0);
  Vsel3D_Load(w);
  VselVosk_Load(w);
  VselCursor_Load(w);
  VselBand_LoadScreens(w);
  VselSubBG_Load(w);
  VselPal_Load(w);
  // The bands and the sub layers stay hidden until the choice asks for them.
  w->displayRequests |= VSEL_HIDE_MAIN_BANDS | VSEL_HIDE_SUB_LAYERS;
  // 8 and 8 out of 16 mix the two pictures half and half.
  G2_SetBlendAlpha(PLANE_BG0 | PLANE_BG1, ALL_PLANES, 8, 8);
  G2S_SetBlendAlpha(PLANE_BG2, ALL_PLANES, 8, 8);
  w->frame = 0;
  return 3;
}

static u32 VselSeq_FadeIn(VselWork *w, u32 *sub) {
  u32 next = 3;
  // The opening waits while frame runs from 0 to 15 and is first advanced at 16. VselSeq_Main
  // carries on from the same introFrame.
  if (w->frame > 15) Vsel3D_UpdateIntro(w);
  VselBall_Update(w);
  VselVosk_Update(w);
  VselPal_Update(w);
  if (*sub == 0) {
    QJL_FadeSet(FADE_MAIN_WHITE, 16, 0, 2);
    *sub = 1;
  } else if (!QJL_FadeIsRunning()) {
    w->frame = 0;
    next = 4;
  }
  w->frame++;
  return next;
}

// The choice's sub-states; true when the frame's tail is skipped.
static BOOL VselMain_Step(VselWork *w, u32 *sub, u32 *next, BOOL *clearType) {
  // Only new presses count here, so a held key moves the cursor once.
  const u32 keys = GCTX_HIDGetPressedKeys();
  switch (*sub) {
  case 0:
    Vsel3D_UpdateIntro(w);
    if (w->introFrame == 160) {
      QJL_SndSEPlay(SE_INTRO_A);
      QJL_SndSEPlay(SE_INTRO_B);
      QJL_FadeSet(FADE_SUB_WHITE, 16, 0, 2);
    }
    // Object 0 is left as it is; the others appear two frames after the sub screen's white starts
    // to clear.
    if (w->introFrame == 162 && w->objects)
      for (u32 i = 1; i < w->objectCount; i++) w->objects[i].drawn = 1;
    if (w->introFrame == 202) QJL_SndSEPlay(SE_INTRO_C);
    if (w->introFrame >= VSEL_INTRO_FRAMES) *sub = 1;
    break;
  case 1:
    // TRUE also keeps VselSeq_Main from handling arrived and counting the frame while the fade
    // runs.
    if (QJL_FadeIsRunning()) return TRUE;
    w->displayRequests |= VSEL_SHOW_MAIN_BANDS;
    VselText_StartStream(w, MSG_PROMPT);
    VselVosk_StartFadeIn(w);
    *sub = 2;
    break;
  case 2:
    // The text comes first in the test, so it is advanced every frame even while the creatures are
    // still fading in.
    if (VselText_UpdateStream(w) && VselVosk_IsFadeInDone(w)) {
      w->usingTouch = 1;
      *sub = 3;
    }
    break;
  // Sets the display up for the control mode in use and is entered again whenever that changes. In
  // touch mode nothing is selected; with buttons the cursor is shown and starts on the middle
  // ball, 1, if none was chosen.
  case 3:
    if (w->usingTouch) {
      VselCursor_Show(w, FALSE);
      VselBall_Select(w, VSEL_NONE);
      VselVosk_Select(w, VSEL_NONE);
      VselBGPal_SetTarget(w, 3);
      *clearType = TRUE;
    } else {
      if (w->cursor == (s32)VSEL_NONE) {
        w->cursor = 1;
        *clearType = TRUE;
      }
      VselCursor_Show(w, TRUE);
      QJL_SndSEPlay(SE_CURSOR);
      SelectAll(w, w->cursor);
    }
    *sub = 4;
    break;
  case 4:
    // With buttons, a touch is looked at only in a frame without key presses.
    if (!w->usingTouch) {
      if (keys) {
        if (keys & KEY_A) {
          QJL_SndSEPlay(SE_DECIDE);
          VselCursor_Show(w, FALSE);
          *sub = 8;
          break;
        }
        s32 moved = w->cursor;
        // The cursor stops at both ends. Left on ball 0 leaves moved equal to the cursor, so there
        // is neither sound nor new selection.
        if ((keys & KEY_LEFT) && w->cursor > 0)
          moved = w->cursor - 1;
        else if ((keys & KEY_RIGHT) && w->cursor < 2)
          moved = w->cursor + 1;
        if (moved != w->cursor) {
          w->cursor = moved;
          QJL_SndSEPlay(SE_CURSOR);
          VselCursor_Move(w);
          SelectAll(w, w->cursor);
          *clearType = TRUE;
        }
        break;
      }
      const s32 t = TouchedRect();
      // The button's rectangle, 3, fails this test, as the button does not exist yet.
      if (IsBall(t)) {
        // Touching the ball already selected keeps its type text on screen.
        if (t != w->cursor) *clearType = TRUE;
        QJL_SndSEPlay(SE_CURSOR);
        VselCursor_Show(w, FALSE);
        w->cursor = t;
        SelectAll(w, t);
        w->usingTouch = 1;
        *sub = 5;
      }
    } else {
      // The first key press only switches to button control; sub-state 3 then shows the cursor,
      // and the key itself has no other effect.
      if (keys) {
        w->usingTouch = 0;
        *sub = 3;
        break;
      }
      const s32 t = TouchedRect();
      if (IsBall(t)) {
        QJL_SndSEPlay(SE_CURSOR);
        w->cursor = t;
        SelectAll(w, t);
        *clearType = TRUE;
        *sub = 5;
      }
    }
    break;
  case 5:
    VselButton_Create(w);
    *sub = 6;
    break;
  // The touched ball is selected and the button waits. A or a touch on it decides; any other key
  // closes it and returns to button control with the cursor on that ball.
  case 6: {
    VselButton_Update(w);
    if (keys) {
      w->usingTouch = 0;
      if (keys & KEY_A) {
        QJL_SndSEPlay(SE_DECIDE);
        VselButton_Decide(w);
        *sub = 7;
      } else {
        VselButton_Free(w);
        // The menu layer's screen is sent again after the button is freed, which takes it off the
        // display.
        QJL_BGSysQueueScrLoad(MENU_LAYER);
        *sub = 3;
      }
      break;
    }
    const s32 t = TouchedRect();
    if (t == (s32)TOUCH_BUTTON) {
      QJL_SndSEPlay(SE_DECIDE);
      VselButton_Decide(w);
      *sub = 7;
    } else if (IsBall(t) && t != w->cursor) {
      QJL_SndSEPlay(SE_CURSOR);
      w->cursor = t;
      SelectAll(w, t);
      *clearType = TRUE;
    }
    break;
  }
  case 7:
    VselButton_Update(w);
    if (VselButton_IsFlashFinished(w)) {
      VselButton_Free(w);
      QJL_BGSysQueueScrLoad(MENU_LAYER);
      *sub = 8;
    }
    break;
  // The question and the zoom start together, and sub-state 9 waits for both. The last argument is
  // 0 towards the ball and 1 for the way back in sub-state 12.
  case 8:
    VselText_StartStream(w, MSG_QUESTION);
    VselCamera_StartZoom(w, w->cursor, 0);
    *sub = 9;
    break;
  case 9:
    VselCamera_UpdateZoom(w);
    if (VselText_UpdateStream(w) && VselCamera_IsZoomDone(w)) *sub = 10;
    break;
  case 10:
    // Tells the input system the current mode before the menu is created; it is read back when the
    // menu closes, since the answer may come from the other device.
    GCTX_HIDSetUsingTouch(w->usingTouch);
    VselYesNo_Create(w);
    *sub = 11;
    break;
  case 11:
    VselYesNo_Update(w);
    if (VselYesNo_IsFlashFinished(w)) {
      // Read before the menu is freed, because a null menu always answers no.
      const BOOL yes = VselYesNo_IsYes(w);
      VselYesNo_Free(w);
      w->usingTouch = GCTX_HIDIsUsingTouch();
      if (yes) {
        w->displayRequests |= VSEL_HIDE_MAIN_BANDS;
        VselText_ClearStream(w);
        *sub = 14;
      } else {
        // After a no the prompt is shown again and the camera returns before sub-state 3 sets up
        // the selection.
        VselText_StartStream(w, MSG_PROMPT);
        *sub = 12;
      }
    }
    break;
  case 12:
    VselCamera_StartZoom(w, w->cursor, 1);
    *sub = 13;
    break;
  case 13:
    VselCamera_UpdateZoom(w);
    if (VselCamera_IsZoomDone(w)) *sub = 3;
    break;
  case 14:
    VselCamera_StartDecide(w, w->cursor);
    QJL_SndSEPlay(SE_TAKE);
    *sub = 15;
    break;
  case 15: {
    VselCamera_UpdateDecide(w);
    const s32 b = w->cameraBall;
    // Leaves two camera frames early: for a fadeFrame of 40 it goes on at 38. Sub-state 16 takes
    // one more pass before VselSeq_FadeOut starts the fade.
    if (IsBall(b) && w->cameraFrame + 2 == sVselCameraFrames[b].fadeFrame) *sub = 16;
    break;
  }
  case 16:
    VselCamera_UpdateDecide(w);
    // TRUE skips the frame's tail, so the fade-out state begins with frame at 0.
    w->frame = 0;
    *next = 5;
    return TRUE;
  default:
    break;
  }
  return FALSE;
}

// Moves the scene first, then steps the choice, then updates the type text from what that step
// decided.
static u32 VselSeq_Main(VselWork *w, u32 *sub) {
  VselBall_Update(w);
  VselVosk_Update(w);
  VselVosk_UpdateFadeIn(w);
  VselPal_Update(w);
  u32 next = 4;
  BOOL clearType = FALSE;
  if (VselMain_Step(w, sub, &next, &clearType)) return next;
  // A changed selection wins over an arrival in the same frame, so the text of the ball just left
  // is not printed.
  if (clearType) {
    w->displayRequests |= VSEL_HIDE_SUB_LAYERS;
    VselText_ClearType(w);
  } else if (w->arrived) {
    w->displayRequests |= VSEL_SHOW_SUB_LAYERS;
    VselText_PrintType(w, w->cursor);
    if (IsBall(w->cursor)) VoskVoice_Play(sVselSpecies[w->cursor], 0, 64, FALSE, 0, 0, FALSE, nullptr);
  }
  // Cleared either way, so one arrival gives one text and one cry.
  w->arrived = 0;
  w->frame++;
  return next;
}

static u32 VselSeq_FadeOut(VselWork *w, u32 *sub) {
  u32 next = 5;
  // The camera goes on moving beneath the white fade.
  VselCamera_UpdateDecide(w);
  VselBall_Update(w);
  VselVosk_Update(w);
  VselPal_Update(w);
  if (*sub == 0) {
    QJL_FadeSet(FADE_MAIN_WHITE | FADE_SUB_WHITE, 0, 16, 2);
    *sub = 1;
  } else if (!QJL_FadeIsRunning()) {
    w->frame = 0;
    next = 6;
  }
  w->frame++;
  return next;
}

// Takes down what VselSeq_Load set up, starting with the blending. It returns 7, outside the range
// VselProc_Main draws in, so the unloaded scene is not drawn again.
static u32 VselSeq_Unload(VselWork *w, u32 *) {
  G2_BlendNone();
  G2S_BlendNone();
  VselPal_Free(w);
  VselSubBG_Unload(w);
  VselBand_ClearScreens(w);
  VselCursor_Unload(w);
  VselVosk_Unload(w);
  Vsel3D_Unload(w);
  w->frame = 0;
  return 7;
}

// The menu and text resources go before the print queue and font they use, and the graphic goes
// last.
static u32 VselSeq_Free(VselWork *w, u32 *) {
  VselMenu_FreeRes(w);
  VselText_Free(w);
  VselBand_Free(w);
  Vsel3D_Free(w);
  // Removed while the work still exists, since the task holds a pointer to it.
  if (w->vblankTask) QJL_TCBRemove(w->vblankTask);
  w->vblankTask = nullptr;
  if (w->printQueue) PrintQueue_Clear(w->printQueue), PrintQueue_Free(w->printQueue);
  w->printQueue = nullptr;
  if (w->font) QJL_FontFree(w->font);
  w->font = nullptr;
  VselGraphic_Free(w->graphic);
  w->graphic = nullptr;
  return STATE_END;
}

static u32 VselSeq_End(VselWork *, u32 *) { return STATE_END; }

// Returns the state for the next frame, which may be its own. The sub-state belongs to the current
// state and starts at 0.
typedef u32 (*VselSeqFunc)(VselWork *w, u32 *subState);
// The index is the state number the functions return, so the order here is fixed by those numbers.
QZ_MACHDATA static VselSeqFunc sVselSeqFuncs[9] = {VselSeq_Start, VselSeq_Init,   VselSeq_Load,
                                                   VselSeq_FadeIn, VselSeq_Main,  VselSeq_FadeOut,
                                                   VselSeq_Unload, VselSeq_Free,  VselSeq_End};

// ---------------------------------------------------------------- the process

static int VselProc_Init(QJL_Proc *proc, int *, void *param, void *) {
  // Holds both screens black, from 16 to 16, while the heap and graphics are made.
  QJL_FadeSet(FADE_MAIN_BLACK | FADE_SUB_BLACK, 16, 16, 0);
  QJL_HeapCreateChild(HEAP_PARENT, VSEL_HEAP, HEAP_SIZE);
  auto *w = (VselWork *)QJL_ProcInitSubsystem(proc, sizeof(VselWork), VSEL_HEAP);
  std::memset(w, 0, sizeof(VselWork));
  w->heapId = VSEL_HEAP;
  w->param = (VselParam *)param;
  // Put back on exit, since the setting is shared with the rest of the program.
  w->savedFadeFreq = QJL_FadeGetUpdateFreq();
  QJL_FadeSetUpdateFreq(1);
  w->usingTouch = GCTX_HIDIsUsingTouch() ? 1 : 0;
  // Set by hand because the zeros of the memset would mean ball 0.
  w->cursor = VSEL_NONE;
  w->selectedBall = VSEL_NONE;
  w->arrived = 0;
  w->subState = 0;
  w->sceneId = QJL_G3D_SCENE_NONE;
  return 1;
}

static int VselProc_Main(QJL_Proc *, int *seq, void *, void *work) {
  auto *w = (VselWork *)work;
  // The cast turns a negative number into a large one, so any state outside 0 to 8 ends the
  // process.
  const u32 state = (u32)*seq < 9 ? (u32)*seq : STATE_END;
  const u32 next = sVselSeqFuncs[state](w, &w->subState);
  *seq = (int)next;
  // Returns before the drawing below, as the print queue and graphic have been freed by then.
  if (next == STATE_END) return 1;
  if (next != state) w->subState = 0;
  // From the end of VselSeq_Init until VselSeq_Unload returns, the queue and graphic exist, so
  // only then are they used.
  if (next >= 2 && next <= 6) {
    // The queue runs before the text update, so a print finished now is sent in the same frame.
    PrintQueue_Main(w->printQueue);
    VselText_Update(w);
    VselGraphic_Update(w->graphic);
    VselGraphic_Begin3D(w->graphic);
    Vsel3D_Draw(w);
    VselGraphic_End3D(w->graphic);
  }
  return 0;
}

static int VselProc_Exit(QJL_Proc *proc, int *, void *, void *work) {
  auto *w = (VselWork *)work;
  // Keeps both screens at the full white where VselSeq_FadeOut left them.
  QJL_FadeSet(FADE_MAIN_WHITE | FADE_SUB_WHITE, 16, 16, 0);
  GCTX_HIDSetUsingTouch(w->usingTouch);
  QJL_FadeSetUpdateFreq(w->savedFadeFreq);
  if (w->param) {
    // The script's variable can only receive a ball, 0 if none was chosen, while chosen keeps the
    // cursor as it is.
    if (w->param->resultVar) *w->param->resultVar = (u16)(IsBall(w->cursor) ? w->cursor : 0);
    w->param->chosen = (u32)w->cursor;
  }
  // The cursor and parameters are read above because the work goes here, and then the heap it was
  // allocated in.
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(VSEL_HEAP);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS VselProcFunctions = {VselProc_Init, VselProc_Main, VselProc_Exit};

} // namespace QZ_NS
