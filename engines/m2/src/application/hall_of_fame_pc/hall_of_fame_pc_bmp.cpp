// The hall-of-fame viewer's texts: the title with the entry number and the
// date, the page number sprite, and the chosen creature's details.
#include "m2/hall_of_fame_pc.h"

#include <initializer_list>

#include "m2/bmpwin.h"
#include "m2/text_rnd.h"

namespace QZ_NS {

namespace {
// MSG_ values are message numbers within the viewer's own message file. Numbers 12 to 15 are the
// four moves, reached as MSG_MOVE1 + k, so they have to stay consecutive.
enum : u32 {
  MSG_TITLE_OWN = 0,
  MSG_TITLE_ENTRY = 1,
  MSG_DATE = 2,
  MSG_PAGE_SEPARATOR = 3,
  MSG_PAGE_NUMBER = 4,
  MSG_SPECIES = 5,
  MSG_MALE = 6,
  MSG_FEMALE = 7,
  MSG_LEVEL = 8,
  MSG_NICKNAME = 9,
  MSG_TRAINER = 10,
  MSG_LEVEL_LABEL = 11,
  MSG_MOVE1 = 12,
  TITLE_LAYER = 3,
  INFO_LAYER = 5,  // the sub screen's layer 1
  // In pixels: the page sprite's bitmap is five tiles of eight pixels across, and the two sizes
  // have to agree.
  PAGE_WIDTH = 40,
  SPECIES_ALWAYS_MALE = 32,
  SPECIES_ALWAYS_FEMALE = 29,
  HOF_NUMBER_LEFT = 0,
  HOF_NUMBER_ZEROS = 2,
};
enum : u16 {
  COLOUR_TEXT = 0x440,
  COLOUR_MALE = 0xC80,
  COLOUR_FEMALE = 0x14C0,
  COLOUR_PAGE = 0x1900,
};
const HeapID kHeap = (HeapID)HOFPC_HEAP;
} // namespace

void HallOfFamePCBmp_Init(HallOfFamePCWork *work) {
  // The windows are taken from this allocator, so it has to exist before either of them.
  BmpWin_InitAllocator(kHeap);
  PrintWindow_Init(&work->titleWindow, BmpWin_CreateDynamic(TITLE_LAYER, 1, 0, 30, 2, 3, TRUE));
  PrintWindow_Init(&work->infoWindow, BmpWin_CreateDynamic(INFO_LAYER, 4, 7, 24, 15, 1, TRUE));
}

void HallOfFamePCBmp_Exit(HallOfFamePCWork *work) {
  // Both windows go back before the allocator they came from is released. Clearing the pointers
  // makes a later print or flush return early.
  for (PrintWindow *w : {&work->titleWindow, &work->infoWindow}) {
    if (w->window) BmpWin_Free(w->window);
    w->window = nullptr;
    w->pending = FALSE;
  }
  BmpWin_FreeAllocator();
}

void HallOfFamePCBmp_PrintUpdate(HallOfFamePCWork *work) {
  // Meant to run once a frame: printing only queues text, and this is where the queue advances and
  // finished bitmaps go to VRAM.
  if (!work->printQueue) return;
  PrintQueue_Main(work->printQueue);
  for (PrintWindow *w : {&work->titleWindow, &work->infoWindow}) {
    if (!w->pending || !w->window) continue;
    // A window whose bitmap still has queued text keeps its pending flag and is tried again next
    // time. Sending it now would show half-drawn text.
    if (PrintQueue_IsBitmapPending(work->printQueue, BmpWin_GetBitmap(w->window))) continue;
    BmpWin_FlushChar(w->window);
    w->pending = FALSE;
  }
  // The page number is a sprite and not a window, so it has its own flag and its own transfer,
  // under the same rule of waiting for the queue.
  if (work->pagePending && work->pageOam && !PrintQueue_IsBitmapPending(work->printQueue, work->pageBitmap)) {
    BmpOam_ActorBmpTrans(work->pageOam);
    work->pagePending = 0;
  }
}

// Message `id` with the word set's values, in the expansion buffer.
static QJL_StrBuf *Expand(HallOfFamePCWork *work, u32 id) {
  // The result is the one shared buffer: the next call overwrites it, and callers must not free
  // it. Null means there is no text to print.
  if (!work->msgData || !work->expandBuf) return nullptr;
  QJL_StrBuf *message = QJL_MsgDataLoadStrbufNew(work->msgData, id);
  if (!message) return nullptr;
  QJL_WordSetFormatStrbuf(work->wordSet, work->expandBuf, message);
  QJL_StrBufFree(message);
  return work->expandBuf;
}

// A missing text or font counts as zero pixels, so the position sums built on it still work.
static u32 Width(const QJL_StrBuf *s, QJL_Font *font) { return s && font ? QJL_FontGetBlockWidth(s, font, 0) : 0; }

// The word set is read here, during the call, so callers fill its slots just before and may reuse
// slot 0 for the next text.
static void Print(HallOfFamePCWork *work, PrintWindow &w, s32 x, s32 y, u32 id, QJL_Font *font, u16 colour) {
  if (!w.window || !work->printQueue) return;
  if (QJL_StrBuf *s = Expand(work, id)) PrintWindow_Print(&w, work->printQueue, x, y, s, font, colour);
}

static void Clear(PrintWindow &w) {
  // Changes only the bitmap in memory; the screen keeps the old text until the characters are
  // flushed.
  if (w.window) QJL_BitmapFill(BmpWin_GetBitmap(w.window), 0);
}

static const HallOfFamePCTeam *Shown(const HallOfFamePCWork *work) {
  // The page is signed, so the negative test has to come before the cast to unsigned.
  return work->page >= 0 && (u32)work->page < HOFPC_TEAMS ? &work->teams[work->page] : nullptr;
}

void HallOfFamePCBmp_PutTitle(HallOfFamePCWork *work) {
  PrintWindow &w = work->titleWindow;
  const HallOfFamePCTeam *team = Shown(work);
  if (!w.window || !team) return;
  Clear(w);
  // Saved records carry an entry number for the title; the player's own team, source 0, has none.
  if (work->param.source != 0) {
    WordSetNumber(work->wordSet, 0, team->entryNumber, 4, HOF_NUMBER_LEFT, TRUE);
    Print(work, w, 0, 0, MSG_TITLE_ENTRY, work->fontLarge, COLOUR_TEXT);
  } else {
    Print(work, w, 0, 0, MSG_TITLE_OWN, work->fontLarge, COLOUR_TEXT);
  }
  // Slot 0 held the entry number until here, which works because the title has already been
  // expanded. Each part is padded to two digits, so month 3 reads 03.
  WordSetNumber(work->wordSet, 0, (s32)team->year, 2, HOF_NUMBER_ZEROS, TRUE);
  WordSetNumber(work->wordSet, 1, (s32)team->month, 2, HOF_NUMBER_ZEROS, TRUE);
  WordSetNumber(work->wordSet, 2, (s32)team->day, 2, HOF_NUMBER_ZEROS, TRUE);
  if (QJL_StrBuf *date = Expand(work, MSG_DATE)) {
    // Right-aligned: the window is 30 tiles or 240 pixels wide, so a date 72 pixels wide starts at
    // 168.
    const s32 right = BmpWin_GetSizeX(w.window) * 8;
    PrintWindow_Print(&w, work->printQueue, right - (s32)Width(date, work->fontLarge), 0, date, work->fontLarge,
                      COLOUR_FEMALE);
  }
  BmpWin_FlushMap(w.window);
}

void HallOfFamePCBmp_PutPage(HallOfFamePCWork *work) {
  // A single page shows no number; HallOfFamePCObj_Init hides the sprite in that case too.
  if (work->pageCount <= 1 || !work->pageBitmap || !work->printQueue) return;
  QJL_BitmapFill(work->pageBitmap, 0);
  QJL_StrBuf *separator = QJL_MsgDataLoadStrbufNew(work->msgData, MSG_PAGE_SEPARATOR);
  // The separator is centred and the numbers lean against it. If it is 8 pixels wide, a is 16: the
  // current page ends at 16 and the page total starts at 24.
  const s32 w = (s32)Width(separator, work->fontLarge), a = (PAGE_WIDTH - w) / 2;
  if (separator) {
    PrintQueue_PrintColor(work->printQueue, work->pageBitmap, a, 4, separator, work->fontLarge, COLOUR_PAGE);
    QJL_StrBufFree(separator);
  }
  // Pages count from 0 in the code and from 1 on the screen.
  WordSetNumber(work->wordSet, 0, work->page + 1, 2, HOF_NUMBER_LEFT, TRUE);
  if (QJL_StrBuf *s = Expand(work, MSG_PAGE_NUMBER))
    PrintQueue_PrintColor(work->printQueue, work->pageBitmap, a - (s32)Width(s, work->fontLarge), 4, s,
                          work->fontLarge, COLOUR_PAGE);
  WordSetNumber(work->wordSet, 0, work->pageCount, 2, HOF_NUMBER_LEFT, TRUE);
  if (QJL_StrBuf *s = Expand(work, MSG_PAGE_NUMBER))
    PrintQueue_PrintColor(work->printQueue, work->pageBitmap, a + w, 4, s, work->fontLarge, COLOUR_PAGE);
  work->pagePending = 1;
}

void HallOfFamePCBmp_PutVoskInfo(HallOfFamePCWork *work) {
  PrintWindow &w = work->infoWindow;
  const HallOfFamePCTeam *team = Shown(work);
  // A choice outside the shown team leaves the panel as it was. This has to come before members[]
  // is indexed with cur.
  if (!w.window || !team || work->cur < 0 || (u32)work->cur >= HallOfFamePCMain_GetShownCount(work)) return;
  const HallOfFamePCMember &m = team->members[work->cur];
  Clear(w);
  WordSet_LoadSpeciesName(work->wordSet, 0, m.species);
  Print(work, w, 0, 0, MSG_SPECIES, work->fontLarge, COLOUR_TEXT);
  // The top two bits hold the sex: 0x40 gives 1, female. Values 2 and 3 print no symbol, nor do
  // the two species excluded below when their sex is the expected one.
  const u32 sex = m.formSex >> 6;
  if (sex == 0 && m.species != SPECIES_ALWAYS_MALE) Print(work, w, 64, 0, MSG_MALE, work->fontLarge, COLOUR_MALE);
  if (sex == 1 && m.species != SPECIES_ALWAYS_FEMALE) Print(work, w, 64, 0, MSG_FEMALE, work->fontLarge, COLOUR_FEMALE);
  QJL_StrBuf *label = QJL_MsgDataLoadStrbufNew(work->msgData, MSG_LEVEL_LABEL);
  if (label) {
    PrintWindow_Print(&w, work->printQueue, 80, 4, label, work->fontSmall, COLOUR_TEXT);
    WordSetNumber(work->wordSet, 0, m.level, 3, HOF_NUMBER_LEFT, TRUE);
    // The level follows the label directly: a label 16 pixels wide puts it at x 96. This is why
    // the label is freed only after it has been measured.
    Print(work, w, 80 + (s32)Width(label, work->fontSmall), 0, MSG_LEVEL, work->fontLarge, COLOUR_TEXT);
    QJL_StrBufFree(label);
  }
  if (m.nickname) QJL_WordSetSetStrbuf(work->wordSet, 0, m.nickname, sex, TRUE);
  Print(work, w, 0, 24, MSG_NICKNAME, work->fontLarge, COLOUR_TEXT);
  if (m.trainerName) QJL_WordSetSetStrbuf(work->wordSet, 0, m.trainerName, 0, TRUE);
  Print(work, w, 0, 48, MSG_TRAINER, work->fontLarge, COLOUR_TEXT);
  for (u32 k = 0; k < 4; k++) {
    loadMoveNameToStrbuf(work->wordSet, 0, m.moves[k]);
    // Two columns 96 pixels apart and two rows 16 apart: k = 3 lands at x 96, y 104 and prints
    // message 15.
    Print(work, w, (s32)(k % 2) * 96, 88 + (s32)(k / 2) * 16, MSG_MOVE1 + k, work->fontLarge, COLOUR_TEXT);
  }
  BmpWin_FlushMap(w.window);
}

void HallOfFamePCBmp_ClearVoskInfo(HallOfFamePCWork *work) {
  PrintWindow &w = work->infoWindow;
  if (!w.window) return;
  // Takes the window off the screen at once, without the print queue; HallOfFamePCBmp_PutVoskInfo
  // puts the map back with its flush.
  BmpWin_ClearScreen(w.window);
  Clear(w);
  BmpWin_FlushChar(w.window);
}

} // namespace QZ_NS
