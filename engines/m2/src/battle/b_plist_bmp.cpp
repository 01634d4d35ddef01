// The battle party list's text: the info line and the message window, each
// page's windows with names, HP, levels, stats and moves, the HP bars drawn
// into the plate windows, and the upload of windows whose text is drawn.
// Text goes through the print queue, so a window reaches the screen only
// once its own queued jobs are done.
#include "m2/b_plist.h"

#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/bapp_tool.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/font.h"
#include "m2/gauge.h"
#include "m2/heap.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/print_stream.h"
#include "m2/services.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"
#include "m2/text_speed.h"
#include "m2/vsk_data.h"
#include "m2/win_frame.h"
#include "m2/wordset.h"

namespace QZ_NS {

// ---------------------------------------------------------------- ROM tables

// A window's set-up: BG layer, x, y, width, height (cells), palette.
enum : u32 { BPLIST_WIN_ROW = 6, BPLIST_PAGE_WIN_ROWS = 72, BPLIST_TRANSFER_LIST = 24 };

QZ_MACHDATA static u8 sBPlistFixedWindows[BPLIST_FIXED_WINDOWS][BPLIST_WIN_ROW] = {};
QZ_ASSET(QZ_GAME_CODE, "b_plist_bmp_sBPlistFixedWindows", sBPlistFixedWindows, "u8")
// The page tables one after the other: pages 0 (and 8), 1, 2, ... 7.
QZ_MACHDATA static u8 sBPlistPageWindows[BPLIST_PAGE_WIN_ROWS][BPLIST_WIN_ROW] = {};
QZ_ASSET(QZ_GAME_CODE, "b_plist_bmp_sBPlistPageWindows", sBPlistPageWindows, "u8")
// Pages 1-7: the windows whose screens are written when the page shows,
// ended by 255.
QZ_MACHDATA static u8 sBPlistTransferLists[7][BPLIST_TRANSFER_LIST] = {};
QZ_ASSET(QZ_GAME_CODE, "b_plist_bmp_sBPlistTransferLists", sBPlistTransferLists, "u8")
QZ_MACHDATA static u32 sBPlistNameMessages[BPLIST_SLOTS] = {};
QZ_ASSET(QZ_GAME_CODE, "b_plist_bmp_sBPlistNameMessages", sBPlistNameMessages, "u32")
QZ_MACHDATA static u32 sBPlistMoveNameMessages[BPLIST_MOVES] = {};
QZ_ASSET(QZ_GAME_CODE, "b_plist_bmp_sBPlistMoveNameMessages", sBPlistMoveNameMessages, "u32")

namespace {

// Where each page's rows start in the joined table, and how many it has.
constexpr u8 kPageWinFirst[BPLIST_PAGES] = {0, 6, 10, 32, 38, 49, 54, 60, 0};
// Each start is the previous start plus its count, for example 10 + 22 = 32 for page 3, and 60 +
// 12 = 72 ends the table. Page 8 starts at 0 again and shares the six plate rows of page 0. A
// changed count shifts all the starts after it.
constexpr u8 kPageWinCount[BPLIST_PAGES] = {6, 4, 22, 6, 11, 5, 6, 12, 6};
constexpr u8 kPlateTransfer[] = {0, 1, 2, 3, 4, 5, 255};

enum : u32 {
  NAME_CHARS = 12,
  NUMBER_CHARS = 16,
  FRAME_CHAR = 1,
  FRAME_PALETTE = 14,
  MSG_CLEAR = 15,
  STREAM_PRIORITY = 10,
  HP_BAR_WIDTH = 48,
  STATUS_NONE = 8,
  ARC_MESSAGES = 2,
  ABILITY_INFO_FILE = 375,
  MOVE_INFO_FILE = 402,
  SEX_MALE = 0,
  SEX_FEMALE = 1,
};

// Message numbers of the list's file.
enum : u32 {
  MSG_NEW_MOVE_NAME = 0,
  MSG_INFO_SELECT = 6,
  MSG_INFO_ITEM = 7,
  MSG_INFO_FAINTED = 9,
  MSG_INFO_POSITION = 10,
  MSG_PLATE_LEVEL = 11,
  MSG_HP_SEPARATOR = 12,
  MSG_HP_VALUE = 13,
  MSG_ABILITY = 14,
  MSG_ITEM = 15,
  MSG_TYPE = 20,
  MSG_SWITCH = 21,
  MSG_MALE = 22,
  MSG_FEMALE = 23,
  MSG_SUMMARY = 24,
  MSG_MOVES = 25,
  MSG_SWITCH_FAINTED = 26,
  MSG_SWITCH_IN_BATTLE = 27,
  MSG_SWITCH_CHOSEN = 28,
  MSG_SWITCH_PARTNER = 29,
  MSG_NO_ITEM = 30,
  MSG_LEVEL_LABEL = 33,
  MSG_LEVEL_VALUE = 34,
  MSG_EXP_LABEL = 35,
  MSG_EXP_VALUE = 36,
  MSG_HP_LABEL = 38,
  MSG_HP_NOW = 39,
  MSG_HP_MAX = 40,
  MSG_HP_SLASH = 41,
  // For the five stats the value message directly follows the label, 42 and 43 for attack;
  // DrawSummary relies on this by printing message + 1.
  MSG_ATTACK = 42,
  MSG_DEFENSE = 44,
  MSG_SP_ATTACK = 46,
  MSG_SP_DEFENSE = 48,
  MSG_SPEED = 50,
  MSG_PP_LABEL = 53,
  MSG_PP_NOW = 54,
  MSG_PP_MAX = 55,
  MSG_PP_SLASH = 56,
  MSG_POWER_LABEL = 58,
  MSG_POWER = 59,
  MSG_NO_VALUE = 60,
  MSG_ACCURACY_LABEL = 61,
  MSG_ACCURACY = 62,
  MSG_CATEGORY_LABEL = 63,
  MSG_CATEGORY_SPECIAL = 64,
  MSG_CATEGORY_PHYSICAL = 65,
  MSG_CATEGORY_STATUS = 66,
  MSG_FORGET = 68,
  MSG_DONT_LEARN = 69,
  MSG_HM = 70,
  MSG_PP_RESTORE = 104,
  MSG_EMBARGO = 105,
};

enum : u32 { EMBARGO_MOVE = 373, ITEM_RESTORES_ALL_PP = 40 };

// Move parameters.
enum : u32 { MOVE_TYPE = 0, MOVE_CATEGORY = 2, MOVE_POWER = 3, MOVE_ACCURACY = 4, MOVE_BASE_PP = 5 };

// Each colour packs three palette indices into one value. Info is the set for the info line, whose
// window is filled with colour 15 instead of 0.
u16 Normal() { return QJL_TextRndPackColour(15, 14, 0); }
u16 Value() { return QJL_TextRndPackColour(8, 9, 0); }
u16 Male() { return QJL_TextRndPackColour(10, 11, 0); }
u16 Female() { return QJL_TextRndPackColour(12, 13, 0); }
u16 Info() { return QJL_TextRndPackColour(1, 2, 0); }

} // namespace

// ---------------------------------------------------------------- helpers

static HeapID TempHeap(const BPlistWork *wk) { return (HeapID)(wk->setup->heap | HEAPID_TAIL); }

// The creature that the single-creature pages are about: the selected list position turned into a
// party slot. The remainder keeps the index inside slots.
static const BPlistSlot *Shown(const BPlistWork *wk) {
  return &wk->slots[BPlistMain_GetPartySlot(wk, wk->setup->selectedIndex) % BPLIST_SLOTS];
}

static const BPlistSlot *AtPos(const BPlistWork *wk, u32 pos) {
  return &wk->slots[BPlistMain_GetPartySlot(wk, pos) % BPLIST_SLOTS];
}

// Gives null both for a number the current page does not have and for a window that was not
// created. The print helpers accept null, so the page code can pass the result straight on.
static BAppToolWin *PageWin(BPlistWork *wk, u32 i) {
  return i < wk->pageWinCount && wk->pageWin[i].win ? &wk->pageWin[i] : nullptr;
}

static u32 WinWidth(const BAppToolWin *w) { return (u32)BmpWin_GetSizeX(w->win) * 8; }

static u32 TextWidth(const QJL_StrBuf *str, const QJL_Font *font) { return QJL_FontGetBlockWidth(str, font, 0); }

// The text is only queued here. The pending mark makes FlushWindows look at the window; without it
// the finished text would stay in the bitmap.
static void Print(BPlistWork *wk, BAppToolWin *w, s32 x, s32 y, const QJL_StrBuf *str, QJL_Font *font, u16 colour) {
  if (!w || !w->win) return;
  PrintQueue_PrintColor(wk->queue, BmpWin_GetBitmap(w->win), x, y, str, font, colour);
  w->pending = 1;
}

// Marks the window even though no text is queued, so that a window left empty is uploaded too and
// old contents disappear from the screen.
static void Clear(BAppToolWin *w, u8 colour) {
  if (!w || !w->win) return;
  QJL_BitmapFill(BmpWin_GetBitmap(w->win), colour);
  w->pending = 1;
}

// A message of the list's file, its tags expanded with the word set.
static QJL_StrBuf *Expand(BPlistWork *wk, u32 message, u32 capacity) {
  // The pattern is freed here, but the returned string belongs to the caller, which normally hands
  // it to Put. Words must be set in the word set beforehand; capacity has to cover the expanded
  // text.
  QJL_StrBuf *pattern = QJL_MsgDataLoadStrbufNew(wk->msg, message);
  QJL_StrBuf *out = QJL_StrBufCreate(capacity, TempHeap(wk));
  QJL_WordSetFormatStrbuf(wk->wordSet, out, pattern);
  QJL_StrBufFree(pattern);
  return out;
}

static QJL_StrBuf *Number(BPlistWork *wk, u32 message, u32 value, u32 digits, u32 style) {
  // Word 0 is shared by numbers, names, abilities and items, so the message is expanded at once,
  // before another value can replace it.
  WordSetNumber(wk->wordSet, 0, (s32)value, digits, style, TRUE);
  return Expand(wk, message, NUMBER_CHARS);
}

enum : u32 { AT_LEFT, AT_RIGHT, AT_CENTRE, ENDS_AT };

// Prints a text placed by x: its left edge, its right end at the window's
// right edge, centred in the window, or ending at x.
static void Put(BPlistWork *wk, BAppToolWin *w, QJL_StrBuf *str, u32 place, s32 x, s32 y, QJL_Font *font,
                u16 colour) {
  // Takes over the string and frees it on both paths, so a caller may build the text before
  // knowing whether the window exists, but must not use it afterwards. For a text 40 pixels wide
  // in a 96-pixel window, AT_RIGHT gives x 56 and AT_CENTRE x 28; ENDS_AT with x 80 starts at 40.
  if (w) {
    const s32 width = (s32)TextWidth(str, font);
    if (place == AT_RIGHT) x = (s32)WinWidth(w) - width;
    else if (place == AT_CENTRE) x = ((s32)WinWidth(w) - width) / 2;
    else if (place == ENDS_AT) x -= width;
    Print(wk, w, x, y, str, font, colour);
  }
  QJL_StrBufFree(str);
}

static void PutMessage(BPlistWork *wk, BAppToolWin *w, u32 message, u32 place, s32 x, s32 y, u16 colour) {
  Put(wk, w, QJL_MsgDataLoadStrbufNew(wk->msg, message), place, x, y, wk->setup->font, colour);
}

static void PutNumber(BPlistWork *wk, BAppToolWin *w, u32 message, u32 value, u32 digits, u32 style, u32 place,
                      s32 x, s32 y, u16 colour) {
  Put(wk, w, Number(wk, message, value, digits, style), place, x, y, wk->setup->font, colour);
}

// A move of the shown creature, or the move to learn at slot 4.
struct MoveView {
  u16 id;
  u8 pp, maxPp, category, accuracy, power;
};

static MoveView MoveOf(const BPlistWork *wk, u32 slot) {
  MoveView v = {};
  // The move to learn is in no slot yet, so its data comes from the move parameters, and its PP is
  // shown full: now and maximum both get the base value. An option of 0 gives an all-zero view,
  // which callers recognise by id 0.
  if (slot >= BPLIST_MOVES) {
    v.id = wk->setup->option;
    if (v.id == 0) return v;
    v.pp = v.maxPp = (u8)QVL_MoveGetParam(v.id, MOVE_BASE_PP);
    v.category = (u8)QVL_MoveGetParam(v.id, MOVE_CATEGORY);
    // Accuracy 0 stands for a move that always hits; PrintAccuracy then shows the no-value text
    // instead of a number.
    v.accuracy = QVL_MoveIsAlwaysHit(v.id) ? 0 : (u8)QVL_MoveGetParam(v.id, MOVE_ACCURACY);
    v.power = (u8)QVL_MoveGetParam(v.id, MOVE_POWER);
    return v;
  }
  const BPlistMove &m = Shown(wk)->moves[slot];
  v.id = m.id;
  v.pp = m.pp;
  v.maxPp = m.maxPp;
  v.category = m.category;
  v.accuracy = m.accuracy;
  v.power = m.power;
  return v;
}

// ---------------------------------------------------------------- names, HP, levels

static u32 SexMark(const BPlistSlot *s) {
  // Returns the message number of the mark, or 0 for none. Eggs and creatures flagged as unmarked
  // have none, and neither does a sex value other than male or female.
  if (s->flags & (BPLIST_FLAG_NO_SEX_MARK | BPLIST_FLAG_EGG)) return 0;
  const u32 sex = (s->flags & BPLIST_FLAG_SEX) >> BPLIST_FLAG_SEX_SHIFT;
  return sex == SEX_MALE ? (u32)MSG_MALE : sex == SEX_FEMALE ? (u32)MSG_FEMALE : 0u;
}

static QJL_StrBuf *Name(BPlistWork *wk, u32 pos) {
  const BPlistSlot *s = AtPos(wk, pos);
  // Without a creature, word 0 keeps whatever was set before, so callers should check that the
  // slot is filled.
  if (s->creature) loadVoskelNicknameToStrbuf(wk->wordSet, 0, s->creature);
  return Expand(wk, sBPlistNameMessages[pos % BPLIST_SLOTS], NAME_CHARS);
}

static void BPlistBmp_PrintName(BPlistWork *wk, BAppToolWin *w, u32 pos, s32 x, s32 y) {
  if (!w) return;
  Put(wk, w, Name(wk, pos), AT_LEFT, x, y, wk->setup->font, Normal());
  // The mark goes to the window's right edge whatever the length of the name; the x of 0 is
  // ignored for AT_RIGHT.
  if (const u32 mark = SexMark(AtPos(wk, pos)))
    PutMessage(wk, w, mark, AT_RIGHT, 0, y, mark == MSG_MALE ? Male() : Female());
}

static void BPlistBmp_PrintCenteredName(BPlistWork *wk, BAppToolWin *w, u32 pos) {
  if (!w) return;
  enum : s32 { GAP = 8 };
  QJL_StrBuf *name = Name(wk, pos);
  const u32 mark = SexMark(AtPos(wk, pos));
  QJL_StrBuf *markText = mark ? QJL_MsgDataLoadStrbufNew(wk->msg, mark) : nullptr;
  // Both widths are measured before printing, because Put frees the strings.
  const s32 nameWidth = (s32)TextWidth(name, wk->setup->font);
  const s32 markWidth = markText ? (s32)TextWidth(markText, wk->setup->font) : 0;
  // Name, gap and mark are centred as one block. In a 128-pixel window with a 50-pixel name and a
  // 6-pixel mark it starts at (128 - 50 - 6 - 8) / 2 = 32 and the mark stands at 90. Without a
  // mark the gap is left out as well.
  const s32 start = ((s32)WinWidth(w) - nameWidth - markWidth - (markText ? GAP : 0)) / 2;
  Put(wk, w, name, AT_LEFT, start, 7, wk->setup->font, Normal());
  if (markText) Put(wk, w, markText, AT_LEFT, start + nameWidth + 8, 8, wk->setup->font, mark == MSG_MALE ? Male() : Female());
}

// HP as "now / max" around a separator centred on x, in the list's font.
static void BPlistBmp_PrintHP(BPlistWork *wk, BAppToolWin *w, u32 pos, s32 x, s32 y) {
  if (!w) return;
  const BPlistSlot *s = AtPos(wk, pos);
  QJL_StrBuf *sep = QJL_MsgDataLoadStrbufNew(wk->msg, MSG_HP_SEPARATOR);
  const s32 sepWidth = (s32)TextWidth(sep, wk->numFont);
  // The separator is the fixed point, so the slash stays in place whatever the digits. With x 92
  // and a separator 6 pixels wide, it starts at 89, the present HP ends there and the maximum
  // begins at 95.
  const s32 x0 = x - sepWidth / 2;
  Put(wk, w, sep, AT_LEFT, x0, y, wk->numFont, Normal());
  Put(wk, w, Number(wk, MSG_HP_VALUE, s->hp, 3, 0), ENDS_AT, x0, y, wk->numFont, Normal());
  Put(wk, w, Number(wk, MSG_HP_VALUE, s->maxHp, 3, 0), AT_LEFT, x0 + sepWidth, y, wk->numFont, Normal());
}

static void BPlistBmp_DrawHPBar(BPlistWork *wk, BAppToolWin *w, u32 pos, s32 x, s32 y) {
  if (!w) return;
  // Letter and shadow colours of the bands above half, above a fifth and below.
  static constexpr u8 kBand[3][2] = {{1, 2}, {3, 4}, {5, 6}};
  const BPlistSlot *s = AtPos(wk, pos);
  const u32 band = HPGauge_GetColor(s->hp, s->maxHp);
  // Any other result has no colours in the table, so no bar is drawn.
  if (band >= 3) return;
  // The bar is scaled to 48 pixels at full HP and consists of two lines, each one pixel high, in
  // the two colours of its band. It is filled straight into the bitmap and does not wait for the
  // print queue.
  const u16 width = HPGauge_GetFill(s->hp, s->maxHp, HP_BAR_WIDTH);
  QJL_Bitmap *bmp = BmpWin_GetBitmap(w->win);
  QJL_BitmapFillArea(bmp, (s16)x, (s16)(y + 3), width, 1, kBand[band][0]);
  QJL_BitmapFillArea(bmp, (s16)x, (s16)(y + 4), width, 1, kBand[band][1]);
  w->pending = 1;
}

static void BPlistBmp_PrintPlateHP(BPlistWork *wk, BAppToolWin *w, u32 pos) {
  if (!w) return;
  QJL_Bitmap *bmp = BmpWin_GetBitmap(w->win);
  QJL_BitmapFillArea(bmp, 92, 32, 24, 8, 0);
  // Wipes the whole bar row first, so that a shorter bar leaves nothing of a longer one.
  QJL_BitmapFillArea(bmp, 64, 24, 64, 8, 0);
  BPlistBmp_PrintHP(wk, w, pos, 92, 32);
  BPlistBmp_DrawHPBar(wk, w, pos, 64, 24);
}

static void BPlistBmp_PrintPlateLevel(BPlistWork *wk, BAppToolWin *w, u32 pos) {
  const BPlistSlot *s = AtPos(wk, pos);
  // The flags word packs several fields: the status is masked and shifted down, while the level
  // lies in the lowest bits and needs only the mask. The level is printed only with status value
  // 8, the one for no condition, and not for an egg.
  const u32 status = (s->flags & BPLIST_FLAG_STATUS) >> BPLIST_FLAG_STATUS_SHIFT;
  if (!w || status != STATUS_NONE || (s->flags & BPLIST_FLAG_EGG)) return;
  Put(wk, w, Number(wk, MSG_PLATE_LEVEL, s->flags & BPLIST_FLAG_LEVEL, 3, 0), AT_LEFT, 8, 32, wk->numFont, Normal());
}

// ---------------------------------------------------------------- moves

static void BPlistBmp_PrintPlatePP(BPlistWork *wk, BAppToolWin *w, u32 pp, u32 maxPp) {
  if (!w) return;
  PutMessage(wk, w, MSG_PP_LABEL, AT_LEFT, 40, 24, Normal());
  QJL_StrBuf *sep = QJL_MsgDataLoadStrbufNew(wk->msg, MSG_PP_SLASH);
  const s32 sepWidth = (s32)TextWidth(sep, wk->setup->font);
  // The separator stands at a fixed x of 80; the maximum follows it and the present PP ends
  // against it, so one and two digits both line up.
  Put(wk, w, sep, AT_LEFT, 80, 24, wk->setup->font, Normal());
  PutNumber(wk, w, MSG_PP_MAX, maxPp, 2, 0, AT_LEFT, 80 + sepWidth, 24, Normal());
  PutNumber(wk, w, MSG_PP_NOW, pp, 2, 0, ENDS_AT, 80, 24, Normal());
}

static void BPlistBmp_PrintMovePP(BPlistWork *wk, BAppToolWin *w, u32 pp, u32 maxPp) {
  if (!w) return;
  QJL_StrBuf *sep = QJL_MsgDataLoadStrbufNew(wk->msg, MSG_PP_SLASH);
  const s32 sepWidth = (s32)TextWidth(sep, wk->setup->font);
  // Unlike on the move buttons, the separator is centred in the window here: 6 pixels wide in a
  // 64-pixel window, it starts at 29.
  const s32 x0 = ((s32)WinWidth(w) - sepWidth) / 2;
  Put(wk, w, sep, AT_LEFT, x0, 0, wk->setup->font, Normal());
  PutNumber(wk, w, MSG_PP_NOW, pp, 3, 0, ENDS_AT, x0, 0, Normal());
  PutNumber(wk, w, MSG_PP_MAX, maxPp, 3, 0, AT_LEFT, x0 + sepWidth, 0, Normal());
}

static void BPlistBmp_PrintAccuracy(BPlistWork *wk, BAppToolWin *w, u32 accuracy) {
  if (accuracy != 0) PutNumber(wk, w, MSG_ACCURACY, accuracy, 3, 0, AT_RIGHT, 0, 0, Value());
  else PutMessage(wk, w, MSG_NO_VALUE, AT_RIGHT, 0, 0, Value());
}

static void BPlistBmp_PrintPower(BPlistWork *wk, BAppToolWin *w, u32 power) {
  // Power 0 and 1 both show the no-value text; numbers begin at 2.
  if (power > 1) PutNumber(wk, w, MSG_POWER, power, 3, 0, AT_RIGHT, 0, 0, Value());
  else PutMessage(wk, w, MSG_NO_VALUE, AT_RIGHT, 0, 0, Value());
}

static void BPlistBmp_PrintCategory(BPlistWork *wk, BAppToolWin *w, u32 category) {
  // The messages stand in the order special, physical, status, while the category counts physical
  // as 0 and special as 1, so the number cannot be computed by adding. Anything above 1 is shown
  // as status.
  const u32 message = category == 0 ? MSG_CATEGORY_PHYSICAL : category == 1 ? MSG_CATEGORY_SPECIAL : MSG_CATEGORY_STATUS;
  PutMessage(wk, w, message, AT_LEFT, 0, 0, Normal());
}

static void BPlistBmp_PrintButtonLabel(BPlistWork *wk, BAppToolWin *w, u32 message) {
  PutMessage(wk, w, message, AT_CENTRE, 0, 5, Normal());
}

static void PutFileMessage(BPlistWork *wk, BAppToolWin *w, u32 file, u32 message, u16 colour) {
  if (!w) return;
  // The description file is opened for this one message and closed again. When it cannot be
  // loaded, the window stays blank.
  QJL_MsgData *data = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, ARC_MESSAGES, file, TempHeap(wk));
  if (!data) return;
  Put(wk, w, QJL_MsgDataLoadStrbufNew(data, message), AT_LEFT, 0, 0, wk->setup->font, colour);
  QJL_MsgDataFree(data);
}

// A move's name through its slot's name message (the move to learn: message 0).
static void PrintMoveName(BPlistWork *wk, BAppToolWin *w, u32 slot, u16 move, u32 place, s32 y) {
  if (!w) return;
  loadMoveNameToStrbuf(wk->wordSet, 0, move);
  // Slots 0 to 3 each have a message of their own; slot 4 would lie past the table and uses
  // message 0.
  const u32 message = slot < BPLIST_MOVES ? sBPlistMoveNameMessages[slot] : MSG_NEW_MOVE_NAME;
  Put(wk, w, Expand(wk, message, NAME_CHARS * 2), place, 0, y, wk->setup->font, Normal());
}

// The four move windows 1-4 of the moves, PP restore and forget pages.
static void PrintMoveButtons(BPlistWork *wk) {
  const BPlistSlot *s = Shown(wk);
  for (u32 m = 0; m < BPLIST_MOVES; m++) {
    BAppToolWin *w = PageWin(wk, 1 + m);
    if (!w) continue;
    // Set before the test for an empty slot, so the window of a missing move is uploaded as well,
    // blank.
    w->pending = 1;
    if (s->moves[m].id == 0) continue;
    PrintMoveName(wk, w, m, s->moves[m].id, AT_CENTRE, 7);
    BPlistBmp_PrintPlatePP(wk, w, s->moves[m].pp, s->moves[m].maxPp);
  }
}

// ---------------------------------------------------------------- windows

static BmpWin *CreateWindow(const u8 *row) {
  return BmpWin_CreateDynamic(row[0], row[1], row[2], row[3], row[4], row[5], 1);
}

// wk->page must be set before this, because the first page's windows are created here too.
void BPlistBmp_Init(BPlistWork *wk) {
  for (u32 i = 0; i < BPLIST_FIXED_WINDOWS; i++) {
    wk->fixedWin[i].win = CreateWindow(sBPlistFixedWindows[i]);
    wk->fixedWin[i].pending = 0;
  }
  BPlistBmp_CreatePageWindows(wk, wk->page);
}

void BPlistBmp_CreatePageWindows(BPlistWork *wk, u32 page) {
  // Every other page allocates behind a dummy window, so that the new
  // page's characters lie beside those of the page still on screen.
  if (wk->dummyWin) {
    // The old dummy goes first, so that its space is free for the new page when no dummy is made
    // this time. The toggle then changes on every call, which makes the two placements alternate
    // from page to page.
    BmpWin_Free(wk->dummyWin);
    wk->dummyWin = nullptr;
  }
  if (wk->dummyToggle) wk->dummyWin = BmpWin_CreateDynamic(5, 0, 0, 32, 16, 0, 1);
  wk->dummyToggle = wk->dummyToggle ? 0 : 1;
  page %= BPLIST_PAGES;
  wk->pageWinCount = kPageWinCount[page];
  // Entries past the page's count are set to null, so the array never keeps pointers of a longer
  // page. Windows already in it are overwritten, not freed: FreePageWindows has to run before a
  // page change.
  for (u32 i = 0; i < BPLIST_PAGE_WINDOWS; i++) {
    wk->pageWin[i].win = i < wk->pageWinCount ? CreateWindow(sBPlistPageWindows[kPageWinFirst[page] + i]) : nullptr;
    wk->pageWin[i].pending = 0;
  }
}

void BPlistBmp_FreePageWindows(BPlistWork *wk) {
  for (u32 i = 0; i < BPLIST_PAGE_WINDOWS; i++) {
    if (wk->pageWin[i].win) BmpWin_Free(wk->pageWin[i].win);
    wk->pageWin[i].win = nullptr;
    wk->pageWin[i].pending = 0;
  }
  // With a count of 0, PageWin returns null for every number, so drawing between two pages does
  // nothing.
  wk->pageWinCount = 0;
}

void BPlistBmp_Exit(BPlistWork *wk) {
  BPlistBmp_FreePageWindows(wk);
  for (BAppToolWin &w : wk->fixedWin) {
    if (w.win) BmpWin_Free(w.win);
    w.win = nullptr;
    w.pending = 0;
  }
  if (wk->dummyWin) BmpWin_Free(wk->dummyWin);
  wk->dummyWin = nullptr;
}

// ---------------------------------------------------------------- info line and messages

static void BPlistBmp_PrintInfo(BPlistWork *wk, u32 message) {
  BAppToolWin *w = &wk->fixedWin[BPLIST_WIN_INFO];
  if (!w->win) return;
  // The line is filled with colour 15 before the new text is queued, so no letters of the previous
  // message remain.
  Clear(w, MSG_CLEAR);
  PutMessage(wk, w, message, AT_LEFT, 0, 0, Info());
  // Only requests the frame. DrawInfoFrame draws it later, together with the page's screens in
  // TransferPage or when it is called by itself.
  wk->infoFramePending = 1;
}

void BPlistBmp_PrintInfo9(BPlistWork *wk) { BPlistBmp_PrintInfo(wk, MSG_INFO_FAINTED); }
void BPlistBmp_PrintInfo10(BPlistWork *wk) { BPlistBmp_PrintInfo(wk, MSG_INFO_POSITION); }

void BPlistBmp_DrawInfoFrame(BPlistWork *wk) {
  // The frame is drawn once for each request, so calling this again without new text costs
  // nothing. The request is dropped even when the window is missing.
  if (!wk->infoFramePending) return;
  BAppToolWin *w = &wk->fixedWin[BPLIST_WIN_INFO];
  if (w->win) {
    BmpWin_DrawFrame(w->win, BMPWIN_FRAME_NONE, FRAME_CHAR, FRAME_PALETTE);
    BAppTool_QueueWindowScreen(w);
  }
  wk->infoFramePending = 0;
}

static void BPlistBmp_StartMessageStream(BPlistWork *wk) {
  BAppToolWin *w = &wk->fixedWin[BPLIST_WIN_MSG];
  // The old stream is deleted before a new one is made, so only one writes into the message
  // window. The pointer is cleared at once, because the function may leave just below without a
  // new stream.
  if (wk->stream) PrintStream_Delete(wk->stream);
  wk->stream = nullptr;
  if (!w->win) return;
  QJL_TextRndUpdateColorIndexLUT(1, 2, 0);
  // The stream takes its text from wk->strBuf, which must be filled beforehand and left alone
  // while the message runs.
  wk->stream = PrintStream_Create(w->win, 0, 0, wk->strBuf, wk->setup->font, TextSpeed_GetCurrentWait(), wk->tcbEx,
                                  STREAM_PRIORITY, wk->setup->heap, MSG_CLEAR);
  BmpWin_FlushChar(w->win);
  BmpWin_FlushMap(w->win);
  QJL_BGSysLoadScr(BmpWin_GetBGIndex(w->win));
}

void BPlistBmp_OpenMessage(BPlistWork *wk) {
  BAppToolWin *w = &wk->fixedWin[BPLIST_WIN_MSG];
  if (!w->win) return;
  BmpWin_DrawFrame(w->win, BMPWIN_FRAME_QUEUE, FRAME_CHAR, FRAME_PALETTE);
  // The background is filled before the stream starts; filled later, it would wipe letters already
  // written.
  QJL_BitmapFill(BmpWin_GetBitmap(w->win), MSG_CLEAR);
  BPlistBmp_StartMessageStream(wk);
}

void BPlistBmp_PrintMessage(BPlistWork *wk) {
  QJL_StrBuf *pattern = QJL_MsgDataLoadStrbufNew(wk->msg, MSG_HM);
  // Formats straight into wk->strBuf, where the stream reads it, using the words already in the
  // word set; this function sets none itself.
  QJL_WordSetFormatStrbuf(wk->wordSet, wk->strBuf, pattern);
  QJL_StrBufFree(pattern);
  BPlistBmp_OpenMessage(wk);
}

void BPlistBmp_SetEmbargoMessage(BPlistWork *wk) {
  const BPlistSlot *s = Shown(wk);
  if (s->creature) loadVoskelNicknameToStrbuf(wk->wordSet, 0, s->creature);
  // Only prepares the text, with the nickname as word 0 and the move name as word 1. OpenMessage
  // has to be called afterwards to show it.
  loadMoveNameToStrbuf(wk->wordSet, 1, EMBARGO_MOVE);
  QJL_StrBuf *pattern = QJL_MsgDataLoadStrbufNew(wk->msg, MSG_EMBARGO);
  QJL_WordSetFormatStrbuf(wk->wordSet, wk->strBuf, pattern);
  QJL_StrBufFree(pattern);
}

// ---------------------------------------------------------------- pages

static void DrawPlates(BPlistWork *wk, u32 page) {
  for (u32 pos = 0; pos < BPLIST_SLOTS; pos++) {
    BAppToolWin *w = PageWin(wk, pos);
    if (!w) continue;
    // Plates are cleared one by one here, which is why DrawPage leaves these two pages out of its
    // own clearing. It comes before the test for an empty slot, so an empty position goes out
    // blank.
    Clear(w, 0);
    const BPlistSlot *s = AtPos(wk, pos);
    if (s->species == 0) continue;
    BPlistBmp_PrintName(wk, w, pos, 32, 7);
    if (!(s->flags & BPLIST_FLAG_EGG)) BPlistBmp_PrintPlateHP(wk, w, pos);
    BPlistBmp_PrintPlateLevel(wk, w, pos);
  }
  u32 info = MSG_INFO_SELECT;
  // The position page decides first; the list type chooses the line only on the party page, with
  // the plain selection text for the remaining types.
  if (page == BPLIST_PAGE_POSITION) info = MSG_INFO_POSITION;
  else if (wk->setup->listType == BPLIST_MODE_ITEM) info = MSG_INFO_ITEM;
  else if (wk->setup->listType == BPLIST_MODE_FAINTED) info = MSG_INFO_FAINTED;
  BPlistBmp_PrintInfo(wk, info);
}

static u32 SwitchLabel(const BPlistWork *wk) {
  // The number of the reason picks the label, so a button that cannot be used says why. Any other
  // result, 0 included, gives the normal label.
  switch (BPlistMain_GetSwitchError(wk)) {
  case 1: return MSG_SWITCH_PARTNER;
  case 2: return MSG_SWITCH_FAINTED;
  case 3: return MSG_SWITCH_IN_BATTLE;
  case 4: return MSG_SWITCH_CHOSEN;
  default: return MSG_SWITCH;
  }
}

static void DrawSelected(BPlistWork *wk) {
  const u32 pos = wk->setup->selectedIndex;
  BPlistBmp_PrintCenteredName(wk, PageWin(wk, 0), pos);
  BPlistBmp_PrintButtonLabel(wk, PageWin(wk, 1), SwitchLabel(wk));
  // An egg's summary and moves windows get no label, but stay marked so that they are uploaded
  // blank over the buttons drawn in state 3.
  if (Shown(wk)->flags & BPLIST_FLAG_EGG) {
    for (u32 i : {2u, 3u})
      if (BAppToolWin *w = PageWin(wk, i)) w->pending = 1;
    return;
  }
  BPlistBmp_PrintButtonLabel(wk, PageWin(wk, 2), MSG_SUMMARY);
  BPlistBmp_PrintButtonLabel(wk, PageWin(wk, 3), MSG_MOVES);
}

static void DrawSummary(BPlistWork *wk) {
  const u32 pos = wk->setup->selectedIndex;
  const BPlistSlot *s = Shown(wk);
  BPlistBmp_PrintName(wk, PageWin(wk, 0), pos, 0, 0);
  PutMessage(wk, PageWin(wk, 13), MSG_HP_LABEL, AT_LEFT, 0, 0, Normal());
  if (BAppToolWin *w = PageWin(wk, 4)) {
    QJL_StrBuf *sep = QJL_MsgDataLoadStrbufNew(wk->msg, MSG_HP_SLASH);
    const s32 sepWidth = (s32)TextWidth(sep, wk->setup->font);
    const s32 x0 = ((s32)WinWidth(w) - sepWidth) / 2;
    Put(wk, w, sep, AT_LEFT, x0, 0, wk->setup->font, Value());
    PutNumber(wk, w, MSG_HP_NOW, s->hp, 3, 0, ENDS_AT, x0, 0, Value());
    PutNumber(wk, w, MSG_HP_MAX, s->maxHp, 3, 0, AT_LEFT, x0 + sepWidth, 0, Value());
  }
  if (BAppToolWin *w = PageWin(wk, 10)) {
    BPlistBmp_DrawHPBar(wk, w, pos, 0, 0);
    // The bar has no text in the print queue, so it is sent to the screen at once. The mark is
    // cleared after that, since both Clear and DrawHPBar set it and FlushWindows would send the
    // window a second time.
    BmpWin_FlushChar(w->win);
    w->pending = 0;
  }
  PutMessage(wk, PageWin(wk, 19), MSG_LEVEL_LABEL, AT_LEFT, 0, 0, Normal());
  PutNumber(wk, PageWin(wk, 11), MSG_LEVEL_VALUE, s->flags & BPLIST_FLAG_LEVEL, 3, 0, AT_RIGHT, 0, 0, Value());
  PutMessage(wk, PageWin(wk, 20), MSG_EXP_LABEL, AT_LEFT, 0, 0, Normal());
  const u32 level = s->flags & BPLIST_FLAG_LEVEL;
  // Experience still missing to the next level: 850 of 1000 leaves 150. At level 100, or when the
  // present value is already past the threshold, it is 0; the unsigned subtraction would otherwise
  // wrap to a huge number.
  const u32 needed = level >= 100 || s->expNext < s->exp ? 0 : s->expNext - s->exp;
  PutNumber(wk, PageWin(wk, 12), MSG_EXP_VALUE, needed, 6, 1, AT_RIGHT, 0, 0, Value());
  // Pairs each stat with its two windows: attack puts label 42 in window 14 and its value, through
  // message 43, in window 5. Speed comes third here although its message number is the highest, so
  // windows and messages cannot be derived from each other.
  const struct {
    u8 label, value;
    u32 message;
    u16 stat;
  } stats[5] = {{14, 5, MSG_ATTACK, s->attack},
                {15, 6, MSG_DEFENSE, s->defense},
                {16, 7, MSG_SPEED, s->speed},
                {17, 8, MSG_SP_ATTACK, s->spAttack},
                {18, 9, MSG_SP_DEFENSE, s->spDefense}};
  for (const auto &st : stats) {
    PutMessage(wk, PageWin(wk, st.label), st.message, AT_LEFT, 0, 0, Normal());
    PutNumber(wk, PageWin(wk, st.value), st.message + 1, st.stat, 3, 0, AT_RIGHT, 0, 0, Value());
  }
  // The ability name is expanded before the item name is loaded, because both go through word 0.
  loadAbilityNameToStrbuf(wk->wordSet, 0, s->ability);
  Put(wk, PageWin(wk, 1), Expand(wk, MSG_ABILITY, NAME_CHARS * 4), AT_LEFT, 0, 0, wk->setup->font, Normal());
  if (s->heldItem != 0) {
    loadItemNameToStrbuf(wk->wordSet, 0, s->heldItem);
    Put(wk, PageWin(wk, 3), Expand(wk, MSG_ITEM, NAME_CHARS * 4), AT_LEFT, 0, 0, wk->setup->font, Normal());
  } else {
    PutMessage(wk, PageWin(wk, 3), MSG_NO_ITEM, AT_LEFT, 0, 0, Normal());
  }
  PutFileMessage(wk, PageWin(wk, 2), ABILITY_INFO_FILE, s->ability, Value());
  BPlistBmp_PrintButtonLabel(wk, PageWin(wk, 21), MSG_MOVES);
}

static void DrawMoves(BPlistWork *wk) {
  BPlistBmp_PrintName(wk, PageWin(wk, 0), wk->setup->selectedIndex, 0, 0);
  PrintMoveButtons(wk);
  BPlistBmp_PrintButtonLabel(wk, PageWin(wk, 5), MSG_SUMMARY);
}

// The move info page (4) and the forget confirmation (7) show one move's
// data; their windows differ.
struct MoveDataWindows {
  // Each field is a window number within the page's own table, so the initialisers in DrawPage and
  // DrawConfirm must follow the order of the fields here and change together with the window
  // tables.
  u8 name, typeLabel, moveName, accuracyLabel, accuracy, powerLabel, power, info, categoryLabel, category, pp;
};

static void DrawMoveData(BPlistWork *wk, const MoveDataWindows &n) {
  const u32 slot = wk->setup->selectedMoveSlot;
  const MoveView m = MoveOf(wk, slot);
  BPlistBmp_PrintName(wk, PageWin(wk, n.name), wk->setup->selectedIndex, 0, 0);
  PutMessage(wk, PageWin(wk, n.typeLabel), MSG_TYPE, AT_LEFT, 0, 0, Normal());
  PutMessage(wk, PageWin(wk, n.accuracyLabel), MSG_ACCURACY_LABEL, AT_LEFT, 0, 0, Normal());
  PutMessage(wk, PageWin(wk, n.powerLabel), MSG_POWER_LABEL, AT_LEFT, 0, 0, Normal());
  PutMessage(wk, PageWin(wk, n.categoryLabel), MSG_CATEGORY_LABEL, AT_LEFT, 0, 0, Normal());
  // An empty slot keeps the name and the labels, while its values stay blank.
  if (m.id == 0) return;
  PrintMoveName(wk, PageWin(wk, n.moveName), slot, m.id, AT_LEFT, 0);
  BPlistBmp_PrintAccuracy(wk, PageWin(wk, n.accuracy), m.accuracy);
  BPlistBmp_PrintPower(wk, PageWin(wk, n.power), m.power);
  PutFileMessage(wk, PageWin(wk, n.info), MOVE_INFO_FILE, m.id, Normal());
  BPlistBmp_PrintCategory(wk, PageWin(wk, n.category), m.category);
  BPlistBmp_PrintMovePP(wk, PageWin(wk, n.pp), m.pp, m.maxPp);
}

static void DrawForget(BPlistWork *wk) {
  BPlistBmp_PrintName(wk, PageWin(wk, 0), wk->setup->selectedIndex, 0, 0);
  PrintMoveButtons(wk);
  // Window 5 stands for the move to learn. Its data comes from MoveOf with the slot past the last
  // move, and its layout is the same as that of the four above it.
  if (BAppToolWin *w = PageWin(wk, 5)) {
    const MoveView m = MoveOf(wk, BPLIST_MOVE_NEW);
    w->pending = 1;
    if (m.id != 0) {
      PrintMoveName(wk, w, BPLIST_MOVE_NEW, m.id, AT_CENTRE, 7);
      BPlistBmp_PrintPlatePP(wk, w, m.pp, m.maxPp);
    }
  }
}

static void DrawConfirm(BPlistWork *wk) {
  DrawMoveData(wk, MoveDataWindows{0, 2, 1, 4, 6, 5, 7, 8, 9, 10, 3});
  if (BAppToolWin *w = PageWin(wk, 11)) {
    // A slot past the creature's moves means that the move to learn was chosen, so confirming
    // gives it up; for the other slots the label speaks of forgetting that move.
    QJL_StrBuf *label = QJL_MsgDataLoadStrbufNew(
        wk->msg, wk->setup->selectedMoveSlot >= BPLIST_MOVES ? MSG_DONT_LEARN : MSG_FORGET);
    // Centred within 96 pixels instead of the window's own width: a label 40 pixels wide starts at
    // 28.
    const s32 x = (96 - (s32)TextWidth(label, wk->setup->font)) / 2;
    Put(wk, w, label, AT_LEFT, x, 5, wk->setup->font, Normal());
  }
}

// Draws into bitmaps and queues text, but shows nothing by itself: TransferPage sends the windows'
// screens, and FlushWindows uploads their characters as the print jobs finish. The page's windows
// must already have been created.
void BPlistBmp_DrawPage(BPlistWork *wk, u32 page) {
  if (page != BPLIST_PAGE_PARTY && page != BPLIST_PAGE_POSITION)
    for (u32 i = 0; i < wk->pageWinCount; i++) Clear(PageWin(wk, i), 0);
  switch (page) {
  case BPLIST_PAGE_PARTY:
  case BPLIST_PAGE_POSITION: DrawPlates(wk, page); break;
  case BPLIST_PAGE_SELECTED: DrawSelected(wk); break;
  case BPLIST_PAGE_SUMMARY: DrawSummary(wk); break;
  case BPLIST_PAGE_MOVES: DrawMoves(wk); break;
  case BPLIST_PAGE_MOVE_INFO: DrawMoveData(wk, MoveDataWindows{6, 7, 0, 8, 2, 9, 3, 4, 10, 5, 1}); break;
  case BPLIST_PAGE_PP_RESTORE:
    BPlistBmp_PrintName(wk, PageWin(wk, 0), wk->setup->selectedIndex, 0, 0);
    PrintMoveButtons(wk);
    // The line is shown only for an item whose parameter is 0, where a single move has to be
    // picked.
    if (GetItemParam(wk->setup->item, ITEM_RESTORES_ALL_PP, TempHeap(wk)) == 0) BPlistBmp_PrintInfo(wk, MSG_PP_RESTORE);
    break;
  case BPLIST_PAGE_FORGET: DrawForget(wk); break;
  case BPLIST_PAGE_CONFIRM: DrawConfirm(wk); break;
  default: break;
  }
}

void BPlistBmp_TransferPage(BPlistWork *wk, u32 page) {
  // The ROM lists begin with page 1, hence the index page - 1. Pages 0 and 8 have no list there
  // and must take the plate list, or the index would fall outside the table on either side.
  page %= BPLIST_PAGES;
  const u8 *list = page == BPLIST_PAGE_PARTY || page == BPLIST_PAGE_POSITION ? kPlateTransfer
                                                                             : sBPlistTransferLists[page - 1];
  // Only windows the page has: a list from the ROM names no others.
  u8 checked[BPLIST_TRANSFER_LIST];
  u32 n = 0;
  // Reads at most 23 entries, so that the copy has room for its own end mark even when the list is
  // full and has none.
  for (u32 i = 0; i < BPLIST_TRANSFER_LIST - 1 && list[i] != 255; i++)
    if (PageWin(wk, list[i])) checked[n++] = list[i];
  checked[n] = 255;
  BAppTool_QueueWindowScreens(wk->pageWin, checked);
  BPlistBmp_DrawInfoFrame(wk);
}

// To be called every frame while the list is open, since a window whose text is still being
// printed has to wait for a later call. With a page count of 0 only the fixed windows are handled.
void BPlistBmp_FlushWindows(BPlistWork *wk) {
  BAppTool_FlushPrintWindows(wk->fixedWin, wk->queue, BPLIST_FIXED_WINDOWS);
  BAppTool_FlushPrintWindows(wk->pageWin, wk->queue, wk->pageWinCount);
}

} // namespace QZ_NS
