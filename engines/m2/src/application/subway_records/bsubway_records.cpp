// The battle subway's records viewer: up to 30 leaders of the online rooms,
// a column of ten name frames to a page, the cursor's leader in the text
// windows. It only reads the save.
#include "m2/bsubway_records.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "host/asset.h"

#include "m2/app_menu_common.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/cursor_move.h"
#include "m2/event_bsubway.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/qms_data.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/subway_save.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/win_frame.h"
#include "m2/wipe.h"
#include "m2/wordset.h"

namespace QZ_NS {

// ---------------------------------------------------------------- ROM tables

struct BSubwayRecordsActor {
  // The last three fields aren't file numbers but indexes into the work's res array. LoadGraphics
  // skips an actor if one of them is 6 or more, or names a resource that did not load.
  u32 x, y, sequence, chars, palette, cells;
};
// One text window as its asset stores it. frame is a background layer number, and the four bytes
// go to BmpWin_CreateDynamic as position and size. palette is stored as 32 bits but cut to 8 on
// use. The fields add up to 4 + 4 + 4 = 12 bytes, which the assert below holds fast because the
// asset is read straight into this layout.
struct BSubwayRecordsWindow {
  u32 frame;
  u8 x, y, width, height;
  u32 palette;
};
static_assert(sizeof(BSubwayRecordsWindow) == 12, "a text window");
// headers[i] belongs to the layer named in sBSubwayRecordsBGs[i], so the two tables must keep the
// same order.
struct BSubwayRecordsVRAM {
  QJL_BGSysVRAMBanks banks;
  QJL_BGSysHeader headers[5];
};

// The index of the rectangle hit is compared with TOUCH_LEFT, TOUCH_RIGHT and TOUCH_BACK, so the
// order in this table decides what a touch does.
QZ_MACHDATA u8 sBSubwayRecordsTouchRects[16];
QZ_ASSET(QZ_GAME_CODE, "bsubway_records_sBSubwayRecordsTouchRects", sBSubwayRecordsTouchRects, "u8")
QZ_MACHDATA u32 sBSubwayRecordsFramePositions[BSUBWAY_RECORDS_PAGE_ROWS][2];
// One pair for each name row. LoadGraphics narrows both values to s8 when it puts the frame in
// place.
QZ_ASSET(QZ_GAME_CODE, "bsubway_records_sBSubwayRecordsFramePositions", sBSubwayRecordsFramePositions, "u32")
QZ_MACHDATA BSubwayRecordsActor sBSubwayRecordsActors[4];
QZ_ASSET(QZ_GAME_CODE, "bsubway_records_sBSubwayRecordsActors", sBSubwayRecordsActors, "u32")
QZ_MACHDATA CursorMoveData sBSubwayRecordsCursorData[11];
// The first ten entries are the name rows, and their user values hold the place of the cursor
// actor for that row. MoveCursorActor ignores positions past them.
QZ_ASSET(QZ_GAME_CODE, "bsubway_records_sBSubwayRecordsCursorData", sBSubwayRecordsCursorData, "u8")
QZ_MACHDATA BSubwayRecordsWindow sBSubwayRecordsWindow0;
QZ_ASSET(QZ_GAME_CODE, "bsubway_records_sBSubwayRecordsWindow0", sBSubwayRecordsWindow0, "u32,u8*4,u32")
QZ_MACHDATA BSubwayRecordsWindow sBSubwayRecordsWindow1;
QZ_ASSET(QZ_GAME_CODE, "bsubway_records_sBSubwayRecordsWindow1", sBSubwayRecordsWindow1, "u32,u8*4,u32")
QZ_MACHDATA BSubwayRecordsWindow sBSubwayRecordsWindow2;
QZ_ASSET(QZ_GAME_CODE, "bsubway_records_sBSubwayRecordsWindow2", sBSubwayRecordsWindow2, "u32,u8*4,u32")
QZ_MACHDATA BSubwayRecordsWindow sBSubwayRecordsWindow3;
QZ_ASSET(QZ_GAME_CODE, "bsubway_records_sBSubwayRecordsWindow3", sBSubwayRecordsWindow3, "u32,u8*4,u32")
QZ_MACHDATA BSubwayRecordsWindow sBSubwayRecordsWindow4;
QZ_ASSET(QZ_GAME_CODE, "bsubway_records_sBSubwayRecordsWindow4", sBSubwayRecordsWindow4, "u32,u8*4,u32")
QZ_MACHDATA BSubwayRecordsWindow sBSubwayRecordsWindow5;
QZ_ASSET(QZ_GAME_CODE, "bsubway_records_sBSubwayRecordsWindow5", sBSubwayRecordsWindow5, "u32,u8*4,u32")
QZ_MACHDATA BSubwayRecordsWindow sBSubwayRecordsWindow6;
QZ_ASSET(QZ_GAME_CODE, "bsubway_records_sBSubwayRecordsWindow6", sBSubwayRecordsWindow6, "u32,u8*4,u32")
QZ_MACHDATA BSubwayRecordsWindow sBSubwayRecordsWindow7;
QZ_ASSET(QZ_GAME_CODE, "bsubway_records_sBSubwayRecordsWindow7", sBSubwayRecordsWindow7, "u32,u8*4,u32")
QZ_MACHDATA u32 sBSubwayRecordsBGs[5];
QZ_ASSET(QZ_GAME_CODE, "bsubway_records_sBSubwayRecordsBGs", sBSubwayRecordsBGs, "u32")
QZ_MACHDATA BSubwayRecordsVRAM sBSubwayRecordsVRAMConfig;
// The type string spells the struct out field by field: twelve s32 for the banks, then the same
// six-part group five times, once for each header. A change to either struct needs the same change
// here.
QZ_ASSET(QZ_GAME_CODE, "bsubway_records_sBSubwayRecordsVRAMConfig", sBSubwayRecordsVRAMConfig,
         "s32*12,s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,"
         "s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32")

// ---------------------------------------------------------------- the work

namespace {

// The TOUCH values are rectangle indexes, and the ACTOR values index both sBSubwayRecordsActors
// and the work's actors. NAME_BACK is the colour index that fills a name window and also the
// background of the text printed on it; the two must agree or the letters would stand in boxes.
enum : u32 {
  TEXTS = 7,
  NAME_CHARS = 8,
  TEXT_CHARS = 64,
  WORD_SLOTS = 8,
  NAME_BACK = 4,
  SE_CURSOR = 1352,
  SE_CANCEL = 1361,
  TOUCH_LEFT = 0,
  TOUCH_RIGHT = 1,
  TOUCH_BACK = 2,
  ACTOR_CURSOR = 0,
  ACTOR_BACK = 1,
  ACTOR_LEFT = 2,
  ACTOR_RIGHT = 3,
  NAME_FRAME_LAYER = 2,
  NAME_WINDOW_LAYER = 1,
};

const ClActSysSetup kClActSetup = {0, 0, 0, 192, 0, 128, 0, 128, 32, 32, 32, 32, 0, 0, 0};

} // namespace

// Init clears the whole struct, so a null pointer means that the resource was not made. The
// drawing helpers and Exit test for that, which lets the viewer run with part of its graphics
// absent. The res entries need -1 instead, because 0 passes as a loaded resource.
struct BSubwayRecordsWork {
  HeapID heap;
  BSubwayRecordsParam *param;
  QJL_ArcTool *arc;
  BGWinFrame *frames;
  // Allocated from the work's heap and freed by Exit.
  u8 *leaders;  // a copy of the 30 records
  QJL_Font *font;
  BmpWin *names[BSUBWAY_RECORDS_PAGE_ROWS];
  BmpWin *texts[BSUBWAY_RECORDS_TEXT_WINDOWS];
  PrintQueue *queue;
  QJL_MsgData *msg;
  // Messages 0, 3 and 6 are fixed labels printed once by Init. Messages 1, 2, 4 and 5 are
  // templates that ShowRecord fills in again for the leader under the cursor.
  QJL_StrBuf *strings[TEXTS];
  // One scratch string for names and formatted lines. Its content lasts until the next LoadName or
  // format call.
  QJL_StrBuf *buffer;
  QJL_WordSet *words;
  // Unit 0 holds the cursor actor, unit 1 the back button and the arrows.
  ClActUnit *units[2];
  ClActor *actors[4];
  s32 res[6];  // palette, characters and cells of archive 196, then of the touch bar
  CursorMove *cursor;
  // Index into sBSubwayRecordsStateFuncs.
  s32 state;
  // page counts from 0. pageCount is 0 when there are no leaders, while page is 0 then too.
  u16 page, pageCount;
  s32 leaderCount;
  // In shownFrames bit i stands for name row i. In shownArrows bit 0 is the left arrow and bit 1
  // the right one.
  u32 shownFrames, shownArrows;
  // Index into the leaders, or -1 while the text windows show nobody.
  s32 shownRecord;
  QJL_TCB *vblank;
};

s32 BSubwayRecords_GetState(const BSubwayRecordsWork *w) { return w->state; }
u32 BSubwayRecords_GetPage(const BSubwayRecordsWork *w) { return w->page; }
u32 BSubwayRecords_GetPageCount(const BSubwayRecordsWork *w) { return w->pageCount; }
u32 BSubwayRecords_GetLeaderCount(const BSubwayRecordsWork *w) { return (u32)w->leaderCount; }
u32 BSubwayRecords_GetShownFrames(const BSubwayRecordsWork *w) { return w->shownFrames; }
u32 BSubwayRecords_GetShownArrows(const BSubwayRecordsWork *w) { return w->shownArrows; }
s32 BSubwayRecords_GetShownRecord(const BSubwayRecordsWork *w) { return w->shownRecord; }

// ---------------------------------------------------------------- drawing

// The list of the 8 window set-ups, by a switch: a table of their addresses
// would sit outside machine memory.
static const BSubwayRecordsWindow *WindowSetup(u32 i) {
  switch (i) {
  case 0: return &sBSubwayRecordsWindow0;
  case 1: return &sBSubwayRecordsWindow1;
  case 2: return &sBSubwayRecordsWindow2;
  case 3: return &sBSubwayRecordsWindow3;
  case 4: return &sBSubwayRecordsWindow4;
  case 5: return &sBSubwayRecordsWindow5;
  case 6: return &sBSubwayRecordsWindow6;
  // Takes 7 and anything above it, so the result is a valid address for whatever index comes in.
  default: return &sBSubwayRecordsWindow7;
  }
}

// Does no range check. Callers stay below leaderCount, which Init limits to the 30 records of the
// copy.
static const u8 *Record(const BSubwayRecordsWork *w, u32 index) { return w->leaders + index * BSUBWAY_LEADER_SIZE; }

// A name of at most 8 characters, whether or not the save ends it.
static void LoadName(BSubwayRecordsWork *w, u32 index) {
  // The name is the first 16 bytes of the record. The ninth element holds the end mark, so a name
  // that uses all 8 characters still ends, while a shorter one stops at its own mark.
  u16 name[NAME_CHARS + 1];
  std::memcpy(name, Record(w, index), NAME_CHARS * 2);
  name[NAME_CHARS] = CHAR_EOM;
  QJL_StrBufLoadFixedString(w->buffer, name, NAME_CHARS + 1);
}

// Adds a job to the queue and draws nothing itself; Main runs the queue and uploads the window
// once its jobs are done. Callers reuse or free the string right after this call, so the queue
// must be finished with it on return.
static void Print(BSubwayRecordsWork *w, BmpWin *win, s32 y, const QJL_StrBuf *str, u16 colour) {
  if (win) PrintQueue_PrintColor(w->queue, BmpWin_GetBitmap(win), 0, y, str, w->font, colour);
}

// Fills and uploads at once, without going through the print queue. A job still waiting for this
// window would draw its old text over the cleared bitmap, which is why input is held back until
// the queue is empty.
static void ClearWindow(BmpWin *win, u8 colour) {
  if (!win) return;
  QJL_BitmapFill(BmpWin_GetBitmap(win), colour);
  BmpWin_FlushChar(win);
}

// An actor is null when its resources did not load; it is then skipped.
static void ShowActor(BSubwayRecordsWork *w, u32 actor, BOOL on) {
  if (w->actors[actor]) ClActor_SetVisible(w->actors[actor], on);
}

// Fills the text windows for one leader. The index may lie past the last leader, because the
// cursor row is kept when the page changes: with 23 leaders, page 2 and row 7 give index 27. The
// windows are then cleared and shownRecord becomes -1.
static void ShowRecord(BSubwayRecordsWork *w, u32 index) {
  const u16 colour = QJL_TextRndPackColour(15, 14, 0);
  WordSetNumber(w->words, 0, (s32)w->param->leaderRank, 2, 0, FALSE);
  WordSetNumber(w->words, 1, (s32)w->param->leaderRoom, 3, 0, FALSE);
  // Tested before the record is read, since an index past the count has no leader behind it.
  const bool held = (s32)index < w->leaderCount;
  if (held) {
    const u8 *r = Record(w, index);
    loadCountryToStrbuf(w->words, 2, r[18]);
    loadCountryAreaToStrbuf(w->words, 3, r[18], r[19]);
  }
  // These five windows depend on the leader. Windows 0, 4 and 6 hold the labels from Init and must
  // not be cleared here.
  for (u32 i : {1u, 2u, 3u, 5u, 7u}) ClearWindow(w->texts[i], 0);
  w->shownRecord = held ? (s32)index : -1;
  if (!held) return;
  // The name has to be printed before the templates, because formatting them overwrites the same
  // buffer.
  LoadName(w, index);
  Print(w, w->texts[3], 0, w->buffer, colour);
  QJL_WordSetFormatStrbuf(w->words, w->buffer, w->strings[1]);
  Print(w, w->texts[1], 0, w->buffer, colour);
  QJL_WordSetFormatStrbuf(w->words, w->buffer, w->strings[2]);
  Print(w, w->texts[2], 0, w->buffer, colour);
  // Messages 4 and 5 share window 5, the second one 16 pixels lower.
  QJL_WordSetFormatStrbuf(w->words, w->buffer, w->strings[4]);
  Print(w, w->texts[5], 0, w->buffer, colour);
  QJL_WordSetFormatStrbuf(w->words, w->buffer, w->strings[5]);
  Print(w, w->texts[5], 16, w->buffer, colour);
  QMSData sentence;
  // The record is a plain run of bytes, so the sentence is copied into a proper object instead of
  // being read through a cast pointer.
  std::memcpy(&sentence, Record(w, index) + 24, sizeof sentence);
  // The string is made on the work's heap for each leader shown and must be freed here, or the
  // heap would fill up as the cursor moves.
  if (QJL_StrBuf *text = QMSData_ToString(&sentence, w->heap)) {
    Print(w, w->texts[7], 0, text, colour);
    QJL_StrBufFree(text);
  }
}

// Redraws the arrows, the name column and the text windows for a page. It plays no sound, so Init
// can use it for the first page as well.
static void ShowPage(BSubwayRecordsWork *w, u32 page) {
  w->page = (u16)page;
  // Page 1 of 3 gives 1 | 2 = 3, both arrows. With no leaders pageCount is 0 and neither bit is
  // set.
  w->shownArrows = (page > 0 ? 1u : 0u) | (page + 1 < w->pageCount ? 2u : 0u);
  ShowActor(w, ACTOR_LEFT, (w->shownArrows & 1) != 0);
  ShowActor(w, ACTOR_RIGHT, (w->shownArrows & 2) != 0);
  // Rows filled on this page: 23 leaders on page 2 leave 23 - 20 = 3. The product is made signed
  // first, so that a page past the end gives a negative count, which becomes 0, and not a huge
  // one.
  s32 count = w->leaderCount - (s32)(BSUBWAY_RECORDS_PAGE_ROWS * page);
  if (count < 0) count = 0;
  if (count > (s32)BSUBWAY_RECORDS_PAGE_ROWS) count = BSUBWAY_RECORDS_PAGE_ROWS;
  w->shownFrames = 0;
  for (u32 i = 0; i < BSUBWAY_RECORDS_PAGE_ROWS; i++) {
    if ((s32)i >= count) {
      if (w->frames) BGWinFrame_Hide(w->frames, i);
      continue;
    }
    const u32 index = page * BSUBWAY_RECORDS_PAGE_ROWS + i;
    ClearWindow(w->names[i], NAME_BACK);
    LoadName(w, index);
    // Bit 1 of byte 32 of the record picks the colour pair of the name. Both pairs use the fill
    // colour of the window as background.
    const bool second = (Record(w, index)[32] & 2) != 0;
    Print(w, w->names[i], 0, w->buffer,
          second ? QJL_TextRndPackColour(11, 10, NAME_BACK) : QJL_TextRndPackColour(13, 12, NAME_BACK));
    // Three filled rows give 0x7. Main copies just the windows with a set bit into their frames.
    w->shownFrames |= 1u << i;
    if (w->frames) BGWinFrame_Show(w->frames, i);
  }
  // The cursor stays on its row over a page change, so the leader shown is the one at the same
  // height on the new page.
  const u32 row = w->cursor ? CursorMove_GetPos(w->cursor) : 0;
  ShowRecord(w, page * BSUBWAY_RECORDS_PAGE_ROWS + row);
}

// ---------------------------------------------------------------- the cursor's callbacks

static void MoveCursorActor(BSubwayRecordsWork *w, u32 pos) {
  if (w->actors[ACTOR_CURSOR] && pos < BSUBWAY_RECORDS_PAGE_ROWS)
    ClActor_SetPos(w->actors[ACTOR_CURSOR], sBSubwayRecordsCursorData[pos].user[0], sBSubwayRecordsCursorData[pos].user[1]);
}
// The callback table has a place for show and hide events; these two leave the screen as it is.
static void OnShow(void *, u32, u32) {}
static void OnHide(void *, u32, u32) {}
static void OnMove(void *work, u32 pos, u32) {
  BSubwayRecordsWork *w = (BSubwayRecordsWork *)work;
  // Position 4 on page 1 is leader 14.
  ShowRecord(w, w->page * BSUBWAY_RECORDS_PAGE_ROWS + pos);
  MoveCursorActor(w, pos);
  QJL_SndSEPlay(SE_CURSOR);
}
static void OnTouch(void *work, u32 pos, u32 previous) { OnMove(work, pos, previous); }

// The cursor gets this table together with the work, which comes back as the first argument of
// each callback.
QZ_MACHDATA CursorMoveCallbacks sBSubwayRecordsCursorCallbacks = {OnShow, OnHide, OnMove, OnTouch};

// ---------------------------------------------------------------- input and states

static void PageBack(BSubwayRecordsWork *w) {
  if (w->page == 0) return;
  QJL_SndSEPlay(SE_CURSOR);
  if (w->actors[ACTOR_LEFT]) ClActor_SetSequence(w->actors[ACTOR_LEFT], 12);
  ShowPage(w, w->page - 1u);
}
static void PageForward(BSubwayRecordsWork *w) {
  // Written as a sum so that a pageCount of 0 also stops here; pageCount - 1 would have to be
  // handled apart.
  if (w->page + 1u >= w->pageCount) return;
  QJL_SndSEPlay(SE_CURSOR);
  if (w->actors[ACTOR_RIGHT]) ClActor_SetSequence(w->actors[ACTOR_RIGHT], 13);
  ShowPage(w, w->page + 1u);
}

// A state function returns 1 to keep the viewer running and 0 to end it.
static s32 StateFadeIn(BSubwayRecordsWork *w) {
  if (QJL_WipeIsFinished()) w->state = BSUBWAY_RECORDS_INPUT;
  return 1;
}

static s32 StateInput(BSubwayRecordsWork *w) {
  // Turning a page or moving the cursor clears windows directly, so nothing is read while text is
  // still being drawn.
  if (!PrintQueue_IsEmpty(w->queue)) return 1;
  s32 hit = QJL_HIDGetTouchPressedRect(sBSubwayRecordsTouchRects);
  // The B key overrides a touch made in the same frame.
  if (GCTX_HIDGetPressedKeys() & KEY_B) hit = TOUCH_BACK;
  if (hit < 0 || hit > (s32)TOUCH_BACK) {
    hit = -1;
    // The cursor is updated just when no button was hit. The names form one column, so a refused
    // step to the side is free to mean a page turn.
    if (w->cursor) {
      const s32 r = CursorMove_Update(w->cursor);
      if (r == CURSOR_MOVE_LEFT_REFUSED) hit = TOUCH_LEFT;
      else if (r == CURSOR_MOVE_RIGHT_REFUSED) hit = TOUCH_RIGHT;
    }
  }
  switch (hit) {
  case TOUCH_LEFT: PageBack(w); break;
  case TOUCH_RIGHT: PageForward(w); break;
  case TOUCH_BACK:
    QJL_SndSEPlay(SE_CANCEL);
    // Starts the button's press animation; the next state waits for it before the fade.
    if (w->actors[ACTOR_BACK]) ClActor_SetSequence(w->actors[ACTOR_BACK], 9);
    w->state = BSUBWAY_RECORDS_WAIT_BACK;
    break;
  default: break;
  }
  return 1;
}

static s32 StateWaitBack(BSubwayRecordsWork *w) {
  // Without a back button there is no animation to wait for, and the fade starts at once.
  if (!w->actors[ACTOR_BACK] || !ClActor_IsAnimActive(w->actors[ACTOR_BACK])) w->state = BSUBWAY_RECORDS_FADE_OUT;
  return 1;
}

static s32 StateFadeOut(BSubwayRecordsWork *w) {
  QJL_WipeSet(0, 0, 0, 0, 6, 1, w->heap);
  w->state = BSUBWAY_RECORDS_WAIT_FADE_OUT;
  return 1;
}

// The one state that returns 0, which makes Main report the end of the process.
static s32 StateWaitFadeOut(BSubwayRecordsWork *w) {
  if (!QJL_WipeIsFinished()) return 1;
  w->state = BSUBWAY_RECORDS_FADE_IN;
  return 0;
}

typedef s32 (*BSubwayRecordsState)(BSubwayRecordsWork *w);
// Indexed by the state, so the order must match the BSUBWAY_RECORDS state constants.
QZ_MACHDATA BSubwayRecordsState sBSubwayRecordsStateFuncs[5] = {StateFadeIn, StateInput, StateWaitBack, StateFadeOut,
                                                               StateWaitFadeOut};

// ---------------------------------------------------------------- start and end

static void VBlankTask(QJL_TCB *, void *) {
  ClActSys_VBlank();
  QJL_BGSysUpdate();
}

// Needs the layers, the actor system and both units to exist already, so Init calls it after
// making them. Layers without a screen buffer are left out.
static void LoadGraphics(BSubwayRecordsWork *w) {
  QJL_ArcTool *arc = w->arc;
  const u32 f1 = sBSubwayRecordsBGs[1], f2 = sBSubwayRecordsBGs[2];
  QJL_BGSysLoadArcVCGRStatic(arc, 5, 5, 0, 0, TRUE, w->heap);
  QJL_G2DIOLoadVSCRSync(arc, 4, 5, 0, 0, 0, TRUE, w->heap);
  QJL_G2DIOLoadArcVCLRDefault(arc, 6, G2DIO_PLTT_SUB_BG, 0, 0, w->heap);
  // Both layers get the same characters and the same screen.
  for (u32 f : {f2, f1}) {
    if (f >= 8 || !QJL_BGSysIsScrHeapExists(f)) continue;
    QJL_BGSysLoadArcVCGRStatic(arc, 1, f, 0, 0, TRUE, w->heap);
    QJL_G2DIOLoadVSCRSync(arc, 0, f, 0, 0, 0, TRUE, w->heap);
  }
  QJL_G2DIOLoadArcVCLRDefault(arc, 2, G2DIO_PLTT_MAIN_BG, 0, 0, w->heap);
  // The name frames: 10 of 14 x 4 tiles on layer 2.
  if (QJL_BGSysIsScrHeapExists(NAME_FRAME_LAYER)) {
    w->frames = BGWinFrame_Create(BGWINFRAME_TRANSFER_QUEUE, BSUBWAY_RECORDS_PAGE_ROWS, w->heap);
    for (u32 i = 0; i < BSUBWAY_RECORDS_PAGE_ROWS; i++) {
      BGWinFrame_InitFrame(w->frames, i, NAME_FRAME_LAYER, 14, 4);
      BGWinFrame_LoadScreenArc(w->frames, i, arc, 3, TRUE);
      BGWinFrame_Put(w->frames, i, (s8)sBSubwayRecordsFramePositions[i][0], (s8)sBSubwayRecordsFramePositions[i][1]);
    }
  }
  // The actors: the cursor and the arrows from this archive, the back
  // button from the touch bar's.
  w->res[0] = ClActSys_LoadPltt(arc, 10, CLACT_VRAM_MAIN, 0, w->heap);
  w->res[1] = ClActSys_LoadChars(arc, 7, FALSE, CLACT_VRAM_MAIN, w->heap);
  w->res[2] = ClActSys_LoadCellAnims(arc, 8, 9, w->heap);
  // The touch bar's graphics sit in a shared archive that is closed as soon as they are loaded. If
  // it does not open, res 3 to 5 stay -1 and the actors that use them are not made.
  if (QJL_ArcTool *ui = QJL_ArcSysCreateFileHandle(getUIVarcIdx(), w->heap)) {
    w->res[3] = ClActSys_LoadPlttRange(ui, AppMenuCommon_GetTouchBarPaletteFile(), CLACT_VRAM_MAIN, 32, 0, 3, w->heap);
    w->res[4] = ClActSys_LoadChars(ui, AppMenuCommon_GetTouchBarCharFile(), FALSE, CLACT_VRAM_MAIN, w->heap);
    w->res[5] = ClActSys_LoadCellAnims(ui, AppMenuCommon_GetTouchBarCellFile(0), AppMenuCommon_GetTouchBarAnimFile(0),
                                       w->heap);
    QJL_ArcToolFree(ui);
  }
  for (u32 i = 0; i < 4; i++) {
    const BSubwayRecordsActor &a = sBSubwayRecordsActors[i];
    // An actor with palette 3, chars 4 and cells 5 takes the touch bar's graphics; 0, 1 and 2 take
    // those of the records archive.
    const s32 c = a.chars < 6 ? w->res[a.chars] : -1, p = a.palette < 6 ? w->res[a.palette] : -1,
              e = a.cells < 6 ? w->res[a.cells] : -1;
    if (c < 0 || p < 0 || e < 0) continue;
    const ClActorSetup s = {(s16)a.x, (s16)a.y, (u16)a.sequence, 0, 0};
    w->actors[i] = ClActor_Create(w->units[i == 0 ? 0 : 1], (u16)c, (u16)p, (u16)e, &s, 0, w->heap);
    if (w->actors[i]) ClActor_SetAutoAnim(w->actors[i], TRUE);
  }
}

// Builds in the order of need: the heap, the work inside it, strings and leaders, the layers, the
// actors, the windows, and last the cursor and the first page.
int BSubwayRecords_Init(QJL_Proc *proc, int *, void *param, void *) {
  QJL_HeapCreateChild(1, BSUBWAY_RECORDS_HEAP, BSUBWAY_RECORDS_HEAP_SIZE);
  BSubwayRecordsWork *w =
      (BSubwayRecordsWork *)QJL_ProcInitSubsystem(proc, sizeof(BSubwayRecordsWork), BSUBWAY_RECORDS_HEAP);
  std::memset(w, 0, sizeof *w);
  w->heap = BSUBWAY_RECORDS_HEAP;
  w->param = (BSubwayRecordsParam *)param;
  for (s32 &r : w->res) r = -1;
  w->shownRecord = -1;
  Wipe_SetScreenCovered(0, 0);
  Wipe_SetScreenCovered(1, 0);

  w->arc = QJL_ArcSysCreateFileHandle(BSUBWAY_RECORDS_GFX_ARC, w->heap);
  w->msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, BSUBWAY_RECORDS_MSG_ARC, BSUBWAY_RECORDS_MSG_FILE, w->heap);
  for (u32 i = 0; i < TEXTS; i++) w->strings[i] = QJL_MsgDataLoadStrbufNew(w->msg, i);
  w->buffer = QJL_StrBufCreate(TEXT_CHARS, w->heap);
  w->words = QJL_WordSetSystemCreate(WORD_SLOTS, TEXT_CHARS, w->heap);
  w->vblank = QJL_VBlankTCBAdd(VBlankTask, w, 0);
  // The save is outside input: the count is of the 30 records alone.
  w->leaders = (u8 *)BSubwayWifiData_AllocLeaders(
      (const BSubwayWifiData *)GameData_GetBSubwayWifiData(w->param->gameData), w->heap);
  w->leaderCount = (s32)BSubwayWifiLeader_CountList(w->leaders);
  // Keeps each later index inside the copied records, whatever the count says.
  if (w->leaderCount > (s32)BSUBWAY_WIFI_LEADERS) w->leaderCount = BSUBWAY_WIFI_LEADERS;
  // Rounds up: 23 leaders make (23 + 9) / 10 = 3 pages, 30 also make 3, and none make 0.
  w->pageCount = (u16)((w->leaderCount + BSUBWAY_RECORDS_PAGE_ROWS - 1) / BSUBWAY_RECORDS_PAGE_ROWS);

  QJL_BGSysSetVRAMBanks(&sBSubwayRecordsVRAMConfig.banks);
  GX_SetDispSelect(0);  // the main engine on the lower screen
  QJL_BGSysCreate(w->heap);
  const QJL_BGSysLCDConfig lcd = {1, 0, 0, 0};
  QJL_BGSysSetLCDConfig(&lcd);
  for (u32 i = 0; i < 5; i++) {
    const u32 f = sBSubwayRecordsBGs[i];
    // An entry of 8 or more names no layer. Exit makes the same test before it releases one.
    if (f >= 8) continue;
    QJL_BGSysCreateBG(f, &sBSubwayRecordsVRAMConfig.headers[i], BG_MODE_TEXT);
    QJL_BGSysClearScr(f);
    QJL_BGSysFillChar(f, 0, 1, 0);
    QJL_BGSysSetBGEnabled(f, TRUE);
  }
  for (u32 f : {3u, 6u, 7u})
    if (QJL_BGSysIsScrHeapExists(f)) QJL_BGSysSetBGEnabled(f, FALSE);
  BmpWin_InitAllocator(w->heap);
  ClActSys_Create(&kClActSetup, &sBSubwayRecordsVRAMConfig.banks, w->heap);
  w->units[0] = ClActUnit_Create(4, 0, w->heap);
  w->units[1] = ClActUnit_Create(2, 0, w->heap);
  for (ClActUnit *u : w->units) ClActUnit_UseSystemRenderer(u);
  QJL_BGSysSetBGEnabledA(PLANE_OBJ, TRUE);
  if (w->arc) LoadGraphics(w);

  for (u32 i = 0; i < BSUBWAY_RECORDS_TEXT_WINDOWS; i++) {
    const BSubwayRecordsWindow *s = WindowSetup(i);
    // A window that fails this test stays null, and the printing and clearing helpers pass over
    // it.
    if (s->frame >= 8 || !QJL_BGSysIsScrHeapExists(s->frame) || !s->width || !s->height) continue;
    w->texts[i] = BmpWin_CreateDynamic(s->frame, s->x, s->y, s->width, s->height, (u8)s->palette, 0);
    if (w->texts[i]) {
      ClearWindow(w->texts[i], 0);
      BmpWin_FlushMap(w->texts[i]);
    }
  }
  if (QJL_BGSysIsScrHeapExists(NAME_WINDOW_LAYER))
    for (BmpWin *&n : w->names) {
      // All ten windows may share one place because their own tile maps are not sent to the layer:
      // they hold the pixels of a name, and Main writes each into its frame.
      n = BmpWin_CreateDynamic(NAME_WINDOW_LAYER, 2, 1, 10, 2, 1, 0);
      ClearWindow(n, NAME_BACK);
    }
  w->font = QJL_FontCreate(23, 0, FONT_STREAMED, FALSE, w->heap);
  w->queue = PrintQueue_CreateDefault(w->heap);
  const u16 colour = QJL_TextRndPackColour(15, 14, 0);
  // These labels are printed once and stay until the viewer closes.
  Print(w, w->texts[0], 0, w->strings[0], colour);
  Print(w, w->texts[4], 0, w->strings[3], colour);
  Print(w, w->texts[6], 0, w->strings[6], colour);

  // The callbacks print and clear, so the cursor is created after the font, the queue and the
  // windows.
  w->cursor = CursorMove_Create(sBSubwayRecordsCursorData, &sBSubwayRecordsCursorCallbacks, w, TRUE, 0, w->heap);
  MoveCursorActor(w, 0);
  ShowPage(w, 0);
  QJL_WipeSet(0, 1, 1, 0, 6, 1, w->heap);
  w->state = BSUBWAY_RECORDS_FADE_IN;
  return 1;
}

int BSubwayRecords_Main(QJL_Proc *, int *, void *, void *work) {
  BSubwayRecordsWork *w = (BSubwayRecordsWork *)work;
  // A state outside the table runs the last function, which ends the viewer when no wipe is going
  // on.
  const u32 state = w->state >= 0 && w->state < 5 ? (u32)w->state : 4;
  if (sBSubwayRecordsStateFuncs[state](w) == 0) return 1;
  PrintQueue_Main(w->queue);
  // A window is uploaded once the queue holds no more jobs for its bitmap, so half-drawn text does
  // not reach the screen.
  for (BmpWin *b : w->names)
    if (b && !PrintQueue_IsBitmapPending(w->queue, BmpWin_GetBitmap(b))) BmpWin_FlushChar(b);
  for (BmpWin *b : w->texts)
    if (b && !PrintQueue_IsBitmapPending(w->queue, BmpWin_GetBitmap(b))) BmpWin_FlushChar(b);
  // Runs after the queue and the uploads, and for the rows ShowPage marked; hidden rows would
  // otherwise be written back into their frames.
  for (u32 i = 0; i < BSUBWAY_RECORDS_PAGE_ROWS && w->frames; i++)
    if (w->names[i] && (w->shownFrames >> i & 1)) BGWinFrame_WriteBmpWin(w->frames, i, w->names[i]);
  if (w->frames) BGWinFrame_UpdateMoves(w->frames);
  ClActSys_Draw();
  return 0;
}

// Takes things down from user to used: actors before their characters, palettes and cells, windows
// before their allocator, layers before the layer system.
int BSubwayRecords_Exit(QJL_Proc *proc, int *, void *, void *work) {
  BSubwayRecordsWork *w = (BSubwayRecordsWork *)work;
  if (w->cursor) CursorMove_Delete(w->cursor);
  if (w->font) QJL_FontFree(w->font);
  if (w->queue) PrintQueue_Free(w->queue);
  for (BmpWin *b : w->names)
    if (b) BmpWin_Free(b);
  for (BmpWin *b : w->texts)
    if (b) BmpWin_Free(b);
  for (ClActor *a : w->actors)
    if (a) ClActor_Delete(a);
  // Characters, palettes and cell data each have their own free call, so the six resources are
  // walked by kind: 1 and 4, then 0 and 3, then 2 and 5.
  for (u32 i : {1u, 4u})
    if (w->res[i] >= 0) ClActSys_FreeChars((u32)w->res[i]);
  for (u32 i : {0u, 3u})
    if (w->res[i] >= 0) ClActSys_FreePltt((u32)w->res[i]);
  for (u32 i : {2u, 5u})
    if (w->res[i] >= 0) ClActSys_FreeCellAnims((u32)w->res[i]);
  for (ClActUnit *u : w->units)
    if (u) ClActUnit_Delete(u);
  ClActSys_Delete();
  BmpWin_FreeAllocator();
  if (w->frames) BGWinFrame_Delete(w->frames);
  for (u32 i = 0; i < 5; i++)
    if (sBSubwayRecordsBGs[i] < 8 && QJL_BGSysIsScrHeapExists(sBSubwayRecordsBGs[i]))
      QJL_BGSysReleaseBG(sBSubwayRecordsBGs[i]);
  QJL_BGSysFree();
  if (w->leaders) QJL_HeapFree(w->leaders);
  for (QJL_StrBuf *s : w->strings)
    if (s) QJL_StrBufFree(s);
  if (w->buffer) QJL_StrBufFree(w->buffer);
  if (w->words) QJL_WordSetSystemFree(w->words);
  if (w->msg) QJL_MsgDataFree(w->msg);
  if (w->vblank) QJL_TCBRemove(w->vblank);
  if (w->arc) QJL_ArcToolFree(w->arc);
  // The work lives in the heap deleted next, so w must not be touched from here on.
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(BSUBWAY_RECORDS_HEAP);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS BSUBWAY_RECORDS_PROC_FUNCTIONS = {BSubwayRecords_Init, BSubwayRecords_Main,
                                                             BSubwayRecords_Exit};

} // namespace QZ_NS
