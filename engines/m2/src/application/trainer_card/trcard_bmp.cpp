// The card's words and numbers in eight bitmap windows, the rows of the
// back's scrolling record list, and its fourteen actors.
#include "m2/trcard_screen.h"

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
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/game_data.h"
#include "m2/msgdata.h"
#include "m2/player_info.h"
#include "m2/print_queue.h"
#include "m2/qms_data.h"
#include "m2/qms_draw.h"
#include "m2/save_control.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"
#include "m2/time_sig_save.h"
#include "m2/trainer_card_sys.h"
#include "m2/wordset.h"

namespace QZ_NS {

// Turns card data into text in bitmap windows and looks after the sprite actors drawn with the
// card. Messages, font and word set are loaded first, then the windows and the print queue;
// drawing fills bitmaps, and a separate flush sends characters and map entries and queues the
// screens. The back's rows are chosen once into w->rows and then redrawn for each scroll offset
// passed in. Actors need their resources loaded before they are created, and are deleted before
// those resources are freed. A resource, window or string that failed to load is left null or
// negative and skipped by the drawing code.
struct TrCardObjTemplate {
  s16 x, y;
  u8 chars, palette, cells, priority;
  u32 animation;
};
// The asset fills the table field by field, 4 bytes of position, 4 of indices and 4 of animation,
// so padding or a new field would shift every later entry.
static_assert(sizeof(TrCardObjTemplate) == 12, "an actor template");

// The six bytes go in order to BmpWin_CreateDynamic. Byte 0 is the layer, and a zero in byte 3 or
// 4 leaves the window uncreated.
QZ_MACHDATA static u8 sTrCardBmpWinDefs[TRCARD_WINDOWS][6] = {};
QZ_ASSET(QZ_GAME_CODE, "trcard_bmp_sTrCardBmpWinDefs", sTrCardBmpWinDefs, "u8")
QZ_MACHDATA static TrCardObjTemplate sTrCardObjTemplates[TRCARD_ACTORS] = {};
QZ_ASSET(QZ_GAME_CODE, "trcard_bmp_sTrCardObjTemplates", sTrCardObjTemplates, "s16*2,u8*4,u32")

namespace {

enum : u32 {
  MSG_BANK = 379,
  CLASS_BANK = 383,
  FONT_ARC = 23,
  FONT_PALETTE = 5,
  WIN_NAME = 0,
  WIN_VIEW = 1,
  WIN_PERSONALITY = 2,
  WIN_INDEX = 3,
  WIN_MONEY = 4,
  WIN_GREETING = 5,
  WIN_LIST = 6,
  FACE_LAYER = 7,
  BAR_LAYER = 4,
  RIGHT_128 = 128,
  RIGHT_208 = 208,
  RIGHT_216 = 216,
  MSG_SEPARATOR = 27,
  MSG_NO_CLEAR = 28,
  MSG_PERSONALITY = 35,
  // These four must stay consecutive: TrainerCard_LoadMessages puts message MSG_MONEY + i into
  // formats[i], so formats[0] is the money text and formats[3] the one for WIN_INDEX.
  MSG_MONEY = 61,
  MSG_START = 62,
  MSG_CLEAR = 63,
  MSG_INDEX = 64,
};

// Which windows the front flushes, and the two text colour sets.
constexpr u8 kFrontWins[6] = {1, 1, 1, 1, 1, 1};
constexpr u16 kColours[3] = {0x0440, 0x1060, 0x0000};

// The list is drawn in set 0 at rest and set 1 while it moves; a number of 2 or more falls back to
// set 0.
u16 Colour(u32 set) { return kColours[set < 2 ? set : 0]; }

// Null for an index out of range and also for a window TrCardBmp_Init skipped, so the result has
// to be tested before use.
BmpWin *Win(TrainerCardWork *w, u32 i) { return i < TRCARD_WINDOWS ? w->windows[i] : nullptr; }

void Clear(BmpWin *win) {
  if (win) QJL_BitmapFill(BmpWin_GetBitmap(win), 0);
}

void PrintAt(TrainerCardWork *w, BmpWin *win, s32 x, s32 y, const QJL_StrBuf *s, u32 set) {
  if (win && s && w->queue) PrintQueue_PrintColor(w->queue, BmpWin_GetBitmap(win), x, y, s, w->font, Colour(set));
}

// A text ending at a right edge.
void PrintRight(TrainerCardWork *w, BmpWin *win, s32 right, s32 y, const QJL_StrBuf *s, u32 set) {
  // The font is tested here because the width is measured before PrintAt makes its own checks. A
  // text 50 dots wide against an edge of 128 starts at x 78, and one wider than the edge gets a
  // negative x.
  if (!s || !w->font) return;
  PrintAt(w, win, right - (s32)QJL_FontGetBlockWidth(s, w->font, 0), y, s, set);
}

// An index of 27 or more gives null, which PrintAt takes as nothing to print.
const QJL_StrBuf *Label(TrainerCardWork *w, u32 i) { return i < 27 ? w->labels[i] : nullptr; }

void FormatNumber(TrainerCardWork *w, u32 value, u32 digits, u32 mode) {
  QJL_WordSetFormatNumber(w->buffer, (s32)value, digits, mode, FALSE);
}

void FlushWin(BmpWin *win) {
  if (!win) return;
  BmpWin_FlushChar(win);
  BmpWin_FlushMap(win);
}

void QueueScreens() {
  for (u32 l : {(u32)FACE_LAYER, (u32)BAR_LAYER})
    if (QJL_BGSysIsScrHeapExists(l)) QJL_BGSysQueueScrLoad(l);
}

// Offsets are in bytes from the start of the card. The copy avoids an unaligned or wrongly typed
// read, but nothing checks the offset, so it must stay inside TrainerCardData.
u32 Read32(const TrainerCardData *card, u32 at) {
  u32 v;
  std::memcpy(&v, (const u8 *)card + at, 4);
  return v;
}
u32 Read16(const TrainerCardData *card, u32 at) {
  u16 v;
  std::memcpy(&v, (const u8 *)card + at, 2);
  return v;
}
u32 Read8(const TrainerCardData *card, u32 at) { return ((const u8 *)card)[at]; }

} // namespace

// ---------------------------------------------------------------- texts

void TrainerCard_LoadMessages(TrainerCardWork *w) {
  w->font = QJL_FontCreate(FONT_ARC, 0, FONT_STREAMED, FALSE, w->heap);
  w->msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, MSG_BANK, w->heap);
  w->words = QJL_WordSetSystemCreateDefault(w->heap);
  w->playTime = QJL_StrBufCreate(4, w->heap);
  w->name = QJL_StrBufCreate(32, w->heap);
  w->buffer = QJL_StrBufCreate(33, w->heap);
  w->separator = w->msg ? QJL_MsgDataLoadStrbufNew(w->msg, MSG_SEPARATOR) : nullptr;
  w->noClear = w->msg ? QJL_MsgDataLoadStrbufNew(w->msg, MSG_NO_CLEAR) : nullptr;
  // Labels 0 to 4 are the captions of the front windows with the same number; 5 to 26 belong to
  // the list and are assigned to rows by kLabels in TrCardBmp_DrawRow.
  for (u32 i = 0; i < 27; i++) w->labels[i] = w->msg ? QJL_MsgDataLoadStrbufNew(w->msg, i) : nullptr;
  for (u32 i = 0; i < 4; i++) w->formats[i] = w->msg ? QJL_MsgDataLoadStrbufNew(w->msg, MSG_MONEY + i) : nullptr;
}

// Each pointer is cleared as it is freed, so a second call finds nothing left to free.
void TrainerCard_FreeMessages(TrainerCardWork *w) {
  for (QJL_StrBuf *&s : w->labels)
    if (s) QJL_StrBufFree(s), s = nullptr;
  for (QJL_StrBuf *&s : w->formats)
    if (s) QJL_StrBufFree(s), s = nullptr;
  for (QJL_StrBuf **s : {&w->playTime, &w->name, &w->buffer, &w->separator, &w->noClear})
    if (*s) QJL_StrBufFree(*s), *s = nullptr;
  if (w->words) QJL_WordSetSystemFree(w->words), w->words = nullptr;
  if (w->msg) QJL_MsgDataFree(w->msg), w->msg = nullptr;
  if (w->font) QJL_FontFree(w->font), w->font = nullptr;
}

void TrCardBmp_Init(TrainerCardWork *w) {
  BmpWin_InitAllocator(w->heap);
  for (u32 i = 0; i < TRCARD_WINDOWS; i++) {
    const u8 *d = sTrCardBmpWinDefs[i];
    // A definition is passed over when its layer number is out of range, its layer has no screen
    // buffer, or byte 3 or 4 is zero. The window then stays null and its texts are dropped.
    if (d[0] >= 8 || !QJL_BGSysIsScrHeapExists(d[0]) || !d[3] || !d[4]) continue;
    w->windows[i] = BmpWin_CreateDynamic(d[0], d[1], d[2], d[3], d[4], d[5], 1);
    Clear(w->windows[i]);
  }
  if (QJL_BGSysIsScrHeapExists(FACE_LAYER)) QJL_BGSysFillChar(FACE_LAYER, 0, 1, 0);
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(FONT_ARC, w->heap)) {
    QJL_G2DIOLoadArcVCLRDefault(arc, FONT_PALETTE, G2DIO_PLTT_SUB_BG, 14 * 32, 32, w->heap);
    QJL_ArcToolFree(arc);
  }
  QueueScreens();
  // PrintAt drops its text while the queue is null, so no drawing can come before this point.
  w->queue = PrintQueue_CreateDefault(w->heap);
}

// The queue was handed the windows' bitmaps, so it goes before them, and the allocator goes after
// the last window.
void TrCardBmp_Exit(TrainerCardWork *w) {
  if (w->queue) PrintQueue_Free(w->queue), w->queue = nullptr;
  for (BmpWin *&b : w->windows)
    if (b) BmpWin_Free(b), b = nullptr;
  BmpWin_FreeAllocator();
}

// Captions go at the left of windows 0 to 4, then the values are set against the right edge of the
// same windows. Nothing is flushed here; TrCardBmp_Flush has to follow for the result to show.
void TrCardBmp_DrawFront(TrainerCardWork *w, BmpWin **windows, const TrainerCardData *card) {
  const BOOL index = (card->flags & TRCARD_FLAG_EVENT_2402) != 0;
  for (u32 i = 0; i < 5; i++) {
    Clear(windows[i]);
    if (i != WIN_INDEX || index) PrintAt(w, windows[i], 0, 0, Label(w, i), 0);
  }
  // The name is read to its 8 characters whether or not it is ended.
  u16 name[TRCARD_NAME_CHARS + 1];
  std::memcpy(name, (const u8 *)card + 10, TRCARD_NAME_CHARS * 2);
  // The extra slot ends a name that fills all its places.
  name[TRCARD_NAME_CHARS] = CHAR_EOM;
  QJL_StrBufLoadFixedString(w->name, name, TRCARD_NAME_CHARS + 1);
  PrintRight(w, windows[WIN_NAME], RIGHT_128, 0, w->name, 0);
  if (index && w->formats[3]) {
    WordSetNumber(w->words, 0, (s32)card->seen, 3, NUMBER_SPACES, FALSE);
    QJL_WordSetFormatStrbuf(w->words, w->buffer, w->formats[3]);
    PrintRight(w, windows[WIN_INDEX], RIGHT_128, 0, w->buffer, 0);
  }
  // These two draw into w->windows whatever array was passed in, and clear their window again
  // before printing, so they come after the caption loop.
  TrCardBmp_DrawUnionView(w, TrainerCard_GetAppearance(card), FALSE);
  TrCardBmp_DrawPersonality(w, w->personality, FALSE);
  if (w->formats[0]) {
    WordSetNumber(w->words, 0, (s32)card->money, 7, NUMBER_SPACES, FALSE);
    QJL_WordSetFormatStrbuf(w->words, w->buffer, w->formats[0]);
    PrintRight(w, windows[WIN_MONEY], RIGHT_208, 0, w->buffer, 0);
  }
  if (w->greeting && windows[WIN_GREETING]) {
    QMSDraw_SetBackColor(w->greeting, 0);
    QMSData sentence;
    std::memcpy(&sentence, card->greeting, sizeof sentence);
    // A greeting from another machine is shown only when it passes the checks.
    if (QMSData_IsValid(&sentence, w->heap)) QMSDraw_Print(w->greeting, windows[WIN_GREETING], &sentence, 0);
    // A card that opens on its back keeps the greeting hidden until Flip turns it to the front.
    if (w->side == 1) QMSDraw_SetVisible(w->greeting, 0, FALSE);
  }
}

// The name follows id once the save's union view mark is set; until then message 0 is printed.
// TrainerCard_HandleInput sets the mark before calling here, so the first change already shows the
// new name. If the bank fails to load, the window stays blank.
void TrCardBmp_DrawUnionView(TrainerCardWork *w, u32 id, BOOL flush) {
  BmpWin *win = Win(w, WIN_VIEW);
  QJL_MsgData *bank = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, CLASS_BANK, w->heap);
  u32 message = 0;
  TimeSigSave *sig = getTimeSigBlkAddress(GameData_GetSaveControl(w->param->gameData));
  if (sig && TimeSigSave_IsUnionViewChanged(sig)) message = UnionView_GetClassNameId(id);
  Clear(win);
  if (bank) {
    QJL_StrBuf *s = QJL_MsgDataLoadStrbufNew(bank, message);
    PrintRight(w, win, RIGHT_128, 0, s, 0);
    if (s) QJL_StrBufFree(s);
    QJL_MsgDataFree(bank);
  }
  if (flush) FlushWin(win), QueueScreens();
}

// Clearing removes the caption too, so it is printed again with the value. Index 3 gives message
// 38; an index out of range gives the first personality, message 35.
void TrCardBmp_DrawPersonality(TrainerCardWork *w, u32 index, BOOL flush) {
  BmpWin *win = Win(w, WIN_PERSONALITY);
  Clear(win);
  PrintAt(w, win, 0, 0, Label(w, 2), 0);
  if (w->msg) {
    QJL_StrBuf *s = QJL_MsgDataLoadStrbufNew(w->msg, MSG_PERSONALITY + (index < TRCARD_PERSONALITIES ? index : 0));
    PrintRight(w, win, RIGHT_128, 0, s, 0);
    if (s) QJL_StrBufFree(s);
  }
  if (flush) FlushWin(win), QueueScreens();
}

// Flip clears the face layer's map when it changes sides, so the windows of the new side must
// write their map entries again even though their bitmaps have not changed.
void TrCardBmp_Flush(TrainerCardWork *w, BmpWin **windows) {
  if (w->side == 1) FlushWin(windows[WIN_LIST]);
  else
    for (u32 i = 0; i < 6; i++)
      if (kFrontWins[i]) FlushWin(windows[i]);
  QueueScreens();
}

// Rows 0 to 12 are on every list and the rest depend on flag bits, some from the shown card and
// some from the record. With flags2 = 1 and flags3 = 8 the list gains 14, 13, 20 and 21, making 17
// rows. The count also sets how far the list can scroll.
void TrCardBmp_InitRows(TrainerCardWork *w, const TrainerCardData *card, const TrainerCardData *record) {
  u32 n = 0;
  auto add = [&](u32 row) {
    if (n < TRCARD_ROWS) w->rows[n++] = (u8)row;
  };
  for (u32 r = 0; r <= 12; r++) add(r);
  const u32 f = card->flags2, x = record->flags3;
  // Row 14 is placed above row 13, so the order on screen is not the numeric one.
  if (f & 1) add(14), add(13);
  if (f & 2) add(15);
  if (f & 4) add(18);
  if (f & 8) add(22);
  if (f & 16) add(23);
  if (x & 1) add(16);
  if (x & 2) add(17);
  if (x & 4) add(19);
  if (x & 8) add(20), add(21);
  w->rowCount = (u8)n;
}

void TrCardBmp_DrawList(TrainerCardWork *w, s32 offset, BOOL flush, u32 colourSet) {
  BmpWin *win = Win(w, WIN_LIST);
  Clear(win);
  // The offset is zero or negative, 16 dots to a row. At -40, first is 2 and rest is -8, so rows 2
  // to 6 land at y -8, 8, 24, 40 and 56. Four rows fit exactly, and the fifth covers the gap when
  // the offset lies between two rows.
  const s32 first = offset / -16, rest = offset % 16;
  for (s32 i = 0; i <= 4; i++) {
    const s32 row = first + i;
    // Scrolled to the end, the fifth row lies past the list: with 13 rows at -144, first is 9 and
    // 9 + 4 is 13.
    if (row < 0 || row >= (s32)w->rowCount) continue;
    TrCardBmp_DrawRow(w, win, w->rows[row], rest + 16 * i, colourSet);
  }
  if (flush && win) FlushWin(win), QJL_BGSysQueueScrLoad(BmpWin_GetBGIndex(win));
}

void TrCardBmp_DrawBack(TrainerCardWork *w) { TrCardBmp_DrawList(w, w->listOffset, FALSE, 0); }

// Takes a row number from w->rows, not a place in the list, and prints its caption at the left and
// its value against a right edge. Values come from the shown card, except rows 16, 17 and 19 to
// 21, which use the record.
void TrCardBmp_DrawRow(TrainerCardWork *w, BmpWin *win, u32 row, s32 y, u32 set) {
  const TrainerCardData *c = w->card;
  const TrainerCardData *r = w->record;
  // Rows 2 and 4 are a caption alone; rows 3 and 5 carry the matching value one line lower and
  // have no caption, marked 0xFFFF.
  static constexpr u16 kLabels[TRCARD_ROWS] = {5,  6,  7,  0xFFFF, 8,  0xFFFF, 9,  10, 11, 12, 13, 14,
                                               15, 16, 17, 18,     22, 23,     19, 24, 25, 26, 20, 21};
  auto number = [&](u32 v, u32 digits, u32 mode, s32 right) {
    FormatNumber(w, v, digits, mode);
    PrintRight(w, win, right, y, w->buffer, set);
  };
  if (row >= TRCARD_ROWS) return;
  // The captions of these two rows are formats with the avenue name in word slot 7, so they are
  // expanded first and return before the plain caption is printed. w->name serves as scratch space
  // here.
  if (row == 20 || row == 21) {
    u16 avenue[TRCARD_AVENUE_CHARS + 1];
    std::memcpy(avenue, (const u8 *)r + 1694, TRCARD_AVENUE_CHARS * 2);
    avenue[TRCARD_AVENUE_CHARS] = CHAR_EOM;
    QJL_StrBufLoadFixedString(w->name, avenue, TRCARD_AVENUE_CHARS + 1);
    QJL_WordSetSetStrbuf(w->words, 7, w->name, 0, TRUE);
    if (const QJL_StrBuf *m = Label(w, kLabels[row])) {
      QJL_WordSetFormatStrbuf(w->words, w->buffer, m);
      PrintAt(w, win, 0, y, w->buffer, set);
    }
    if (row == 21) number(Read16(r, 1682), 4, NUMBER_SPACES, RIGHT_208);
    return;
  }
  if (kLabels[row] != 0xFFFF) PrintAt(w, win, 0, y, Label(w, kLabels[row]), set);
  switch (row) {
  // Just the low 16 bits are shown, filled up with zeros: 0x000104D2 prints as 01234.
  case 0: number(Read32(c, 48) & 0xFFFF, 5, NUMBER_ZEROS, 96); break;
  case 1: {
    u32 hours, minutes;
    TrainerCard_PlayTime(c, &hours, &minutes);
    // Minutes, hours and separator are three prints at fixed places, so the separator stays put
    // however many digits the hours have.
    number(minutes, 2, NUMBER_ZEROS, RIGHT_216);
    number(hours, 3, NUMBER_SPACES, 197);
    PrintAt(w, win, 198, y, w->separator, set);
    break;
  }
  case 3:
    if (w->formats[1]) {
      // The year is stored as a count from 2000, so 11 prints as 2011.
      WordSetNumber(w->words, 0, 2000 + (s32)Read8(c, 55), 4, NUMBER_LEFT, FALSE);
      WordSetNumber(w->words, 1, (s32)Read8(c, 56), 2, NUMBER_LEFT, FALSE);
      WordSetNumber(w->words, 2, (s32)Read8(c, 57), 2, NUMBER_LEFT, FALSE);
      QJL_WordSetFormatStrbuf(w->words, w->buffer, w->formats[1]);
      PrintRight(w, win, RIGHT_216, y, w->buffer, set);
    }
    break;
  case 5:
    // A zero in byte 59, the second number of the date, means there is no date, and the noClear
    // text is printed instead.
    if (Read8(c, 59) == 0) {
      PrintRight(w, win, RIGHT_216, y, w->noClear, set);
    } else if (w->formats[2]) {
      WordSetNumber(w->words, 0, 2000 + (s32)Read8(c, 58), 4, NUMBER_LEFT, FALSE);
      WordSetNumber(w->words, 1, (s32)Read8(c, 59), 2, NUMBER_LEFT, FALSE);
      WordSetNumber(w->words, 2, (s32)Read8(c, 60), 2, NUMBER_LEFT, FALSE);
      WordSetNumber(w->words, 3, (s32)Read8(c, 52), 2, NUMBER_ZEROS, FALSE);
      WordSetNumber(w->words, 4, (s32)Read8(c, 61), 2, NUMBER_ZEROS, FALSE);
      QJL_WordSetFormatStrbuf(w->words, w->buffer, w->formats[2]);
      PrintRight(w, win, RIGHT_216, y, w->buffer, set);
    }
    break;
  case 6: case 7: case 8: case 9: case 10: case 11: case 12: {
    // The offsets are not evenly spaced, 80 being passed over between 76 and 84, so they cannot be
    // worked out from the row number.
    static constexpr u16 kAt[7] = {64, 68, 72, 76, 84, 88, 92};
    number(Read32(c, kAt[row - 6]), 9, NUMBER_SPACES, RIGHT_208);
    break;
  }
  case 13: number(Read32(c, 96), 5, NUMBER_SPACES, RIGHT_208); break;
  case 14: number(Read16(c, 100), 4, NUMBER_SPACES, RIGHT_208); break;
  case 15: number(Read16(c, 102), 2, NUMBER_SPACES, RIGHT_208); break;
  case 16: number(Read32(r, 1676), 5, NUMBER_SPACES, RIGHT_208); break;
  case 17: number(Read16(r, 1680), 4, NUMBER_SPACES, RIGHT_208); break;
  case 18: number(Read16(c, 104), 4, NUMBER_SPACES, RIGHT_208); break;
  case 19: number(Read32(r, 1684), 5, NUMBER_SPACES, RIGHT_208); break;
  case 22: number(Read16(c, 106), 3, NUMBER_SPACES, RIGHT_208); break;
  case 23: number(Read16(c, 108), 4, NUMBER_SPACES, RIGHT_208); break;
  default: break;
  }
}

// ---------------------------------------------------------------- actors

void TrCardObj_Init(TrCardObjWork *obj, const void *vramBanks) {
  static constexpr ClActSysSetup kSetup = {0, 0, 0, 128, 0, 128, 0, 128, 32, 32, 32, 32, 0, 0, 0};
  // Zero counts as a valid resource number, so -1 marks an unloaded one. It must be set before the
  // loads, since TrCardObj_AddActors and TrCardObj_Exit both test the sign.
  for (auto &set : obj->res)
    for (s32 &r : set) r = -1;
  ClActSys_Create(&kSetup, (const QJL_BGSysVRAMBanks *)vramBanks, obj->heap);
  obj->unit = ClActUnit_Create(35, 0, obj->heap);
  ClActUnit_UseSystemRenderer(obj->unit);
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(TRCARD_ARC, obj->heap)) {
    obj->res[0][0] = ClActSys_LoadPlttRange(arc, 15, CLACT_VRAM_SUB, 0, 0, 5, obj->heap);
    obj->res[0][1] = ClActSys_LoadChars(arc, 34, FALSE, CLACT_VRAM_SUB, obj->heap);
    obj->res[0][2] = ClActSys_LoadCellAnims(arc, 53, 55, obj->heap);
    QJL_ArcToolFree(arc);
  }
  if (QJL_ArcTool *ui = QJL_ArcSysCreateFileHandle(getUIVarcIdx(), obj->heap)) {
    // The card's own actors take five palette lines from offset 0, so the touch bar's single line
    // goes in at 5 * 32, straight after them.
    obj->res[1][0] = ClActSys_LoadPlttRange(ui, AppMenuCommon_GetTouchBarPaletteFile(), CLACT_VRAM_SUB, 5 * 32, 0, 1,
                                            obj->heap);
    obj->res[1][1] = ClActSys_LoadChars(ui, AppMenuCommon_GetTouchBarCharFile(), FALSE, CLACT_VRAM_SUB, obj->heap);
    obj->res[1][2] = ClActSys_LoadCellAnims(ui, AppMenuCommon_GetTouchBarCellFile(0),
                                            AppMenuCommon_GetTouchBarAnimFile(0), obj->heap);
    QJL_ArcToolFree(ui);
  }
  QJL_BGSysSetBGEnabledA(PLANE_OBJ, TRUE);
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, TRUE);
}

// Resource indices of 2 or more fall back to set 0. An actor lacking its characters, palette or
// cells stays null, which the functions below accept.
void TrCardObj_AddActors(TrCardObjWork *obj) {
  for (u32 i = 0; i < TRCARD_ACTORS; i++) {
    const TrCardObjTemplate &t = sTrCardObjTemplates[i];
    const u32 set = t.chars < 2 ? t.chars : 0;
    const s32 c = obj->res[set][1], p = obj->res[t.palette < 2 ? t.palette : 0][0],
              e = obj->res[t.cells < 2 ? t.cells : 0][2];
    if (!obj->unit || c < 0 || p < 0 || e < 0) continue;
    const ClActorSetup s = {t.x, t.y, (u16)t.animation, 0, t.priority};
    obj->actors[i] = ClActor_Create(obj->unit, (u16)c, (u16)p, (u16)e, &s, 1, obj->heap);
    if (!obj->actors[i]) continue;
    ClActor_SetAutoAnim(obj->actors[i], TRUE);
    ClActor_SetAutoAnimSpeed(obj->actors[i], 4096);
    ClActor_SetVisible(obj->actors[i], TRUE);
  }
  TrCardObj_SetVisible(obj, 3, FALSE);
  TrCardObj_SetVisible(obj, 5, FALSE);
}

// Actors go first because they use both the resources and the unit; the actor system itself goes
// last.
void TrCardObj_Exit(TrCardObjWork *obj) {
  for (ClActor *&a : obj->actors)
    if (a) ClActor_Delete(a), a = nullptr;
  for (auto &set : obj->res) {
    if (set[1] >= 0) ClActSys_FreeChars((u32)set[1]);
    if (set[0] >= 0) ClActSys_FreePltt((u32)set[0]);
    if (set[2] >= 0) ClActSys_FreeCellAnims((u32)set[2]);
    for (s32 &r : set) r = -1;
  }
  if (obj->unit) ClActUnit_Delete(obj->unit), obj->unit = nullptr;
  ClActSys_Delete();
  GX_SetOBJVRamModeChar(16);
}

// The sequence restarts even if it is already the current one, so a button pressed again plays its
// animation from the beginning.
void TrCardObj_SetAnime(TrCardObjWork *obj, u32 index, u32 sequence, BOOL shown) {
  ClActor *a = index < TRCARD_ACTORS ? obj->actors[index] : nullptr;
  if (!a) return;
  ClActor_SetSequence(a, (u16)sequence);
  ClActor_RestartAnim(a);
  ClActor_SetVisible(a, shown);
}

// A sequence already playing is left to run, because the list's arrows are set again on every
// frame of a scroll and would otherwise stick on their first picture. The palette changes only
// along with the sequence.
void TrCardObj_SetAnimePalette(TrCardObjWork *obj, u32 index, u32 sequence, BOOL shown, u32 palette) {
  ClActor *a = index < TRCARD_ACTORS ? obj->actors[index] : nullptr;
  if (!a) return;
  ClActor_SetVisible(a, shown);
  if (ClActor_GetSequence(a) == sequence) return;
  ClActor_SetSequence(a, (u16)sequence);
  ClActor_RestartAnim(a);
  ClActor_SetPalette(a, palette, 0);
}

void TrCardObj_SetVisible(TrCardObjWork *obj, u32 index, BOOL shown) {
  if (index < TRCARD_ACTORS && obj->actors[index]) ClActor_SetVisible(obj->actors[index], shown);
}

} // namespace QZ_NS
