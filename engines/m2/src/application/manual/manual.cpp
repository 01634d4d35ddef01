// The in-game manual's process: its data file and conditions, the read
// marks in the save, the upper screen's pictures, the resources its screens
// share and the flow between the top screen, the two lists and the pages.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_g2.h"
#include "gx/gx_load.h"
#include "os/os_init.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/event_work.h"
#include "m2/fade.h"
#include "m2/field_ui_events.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/game_data.h"
#include "m2/halox_save.h"
#include "m2/heap.h"
#include "m2/hollow_rival.h"
#include "m2/main.h"
#include "m2/manual.h"
#include "m2/medal_box.h"
#include "m2/misc_save.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/proc.h"
#include "m2/qjl_net.h"
#include "m2/services.h"
#include "m2/voskzuv.h"

namespace QZ_NS {

namespace {

// The *_WORD_* values are 16-bit word positions inside a record. A title keeps its message,
// condition, read mark and page count in words 3 to 6, then two words a page from word 7. A
// category keeps its message and title count in words 1 and 2, then its title numbers from word 3.
enum : u32 {
  HEAP_PARENT = 1,
  HEAP_SIZE = 0x50000,
  MSG_ARC = 2,
  FONT = 23,
  FONT_ARC = 23,
  FONT_PALETTE = 5,
  FLAG_MANUAL_CONDITION = 2400,
  MEDAL_SHOWN = 4,
  TITLE_WORD_MSG = 3,
  TITLE_WORD_CONDITION = 4,
  TITLE_WORD_MARK = 5,
  TITLE_WORD_PAGES = 6,
  TITLE_WORD_FIRST_PAGE = 7,
  CATEGORY_WORD_MSG = 1,
  CATEGORY_WORD_COUNT = 2,
  CATEGORY_WORD_FIRST = 3,
};
enum : u32 { SCREEN_TOP = 0, SCREEN_CATEGORY = 1, SCREEN_TITLE = 2, SCREEN_EXPLAIN = 3 };

// Word n of a buffer, or `none` past its end.
u16 WordAt(const u8 *buf, u32 len, u32 byteOffset, u32 n, u16 none = 0) {
  // Worked out in 64 bits so that a large offset or word number can't wrap round and pass the
  // length test.
  const u64 at = (u64)byteOffset + 2ull * n;
  if (!buf || at + 2 > len) return none;
  // Low byte first: bytes 34 12 give 0x1234. Reading by byte also lets a record start at an odd
  // offset.
  return (u16)(buf[at] | buf[at + 1] << 8);
}

// The entries an index can hold: its count, but no more offsets than it has.
u16 IndexCount(const u8 *index, u32 len) {
  const u16 count = WordAt(index, len, 0, 0);
  // Word 0 is the count itself, so its two bytes come off first. With 10 bytes there is room for 4
  // offsets, and a stored count of 6 is cut to 4. Under 2 bytes the subtraction would wrap, hence
  // the test.
  const u32 room = len >= 2 ? (len - 2) / 2 : 0;
  return (u16)(count < room ? count : room);
}

// Offsets follow the count, so title 0's is word 1. The result is a byte offset into the records
// member, not a word number.
u32 TitleOffset(const ManualData *d, u16 t) { return WordAt(d->titleIndex, d->titleIndexLen, 0, (u32)t + 1); }
u32 CategoryOffset(const ManualData *d, u16 k) {
  return WordAt(d->categoryIndex, d->categoryIndexLen, 0, (u32)k + 1);
}

// `none` comes back in two cases: a title number past the index, and a record whose word lies past
// the records member. Callers pick a value that can't be mistaken for real data.
u16 TitleWord(const ManualData *d, u16 t, u32 n, u16 none = 0) {
  if (!d || t >= IndexCount(d->titleIndex, d->titleIndexLen)) return none;
  return WordAt(d->titles, d->titlesLen, TitleOffset(d, t), n, none);
}

u16 CategoryWord(const ManualData *d, u16 k, u32 n) {
  if (!d || k >= IndexCount(d->categoryIndex, d->categoryIndexLen)) return 0;
  return WordAt(d->categories, d->categoriesLen, CategoryOffset(d, k), n);
}

// The caller owns the buffer. A failed read gives null with length 0, which WordAt and IndexCount
// both take as empty.
u8 *ReadMember(QJL_ArcTool *arc, u32 member, HeapID heap, u32 *len) {
  *len = 0;
  if (!arc) return nullptr;
  u8 *buf = (u8 *)QJL_ArcToolReadHeapNewLZGetLen(arc, member, FALSE, heap, len);
  if (!buf) *len = 0;
  return buf;
}

// One line for each thing in the file that the reads will bound.
void ReportBadData(const ManualData *d) {
  // Only reports; nothing in the data is altered. The getters apply the same bounds again at each
  // read.
  const u16 titles = WordAt(d->titleIndex, d->titleIndexLen, 0, 0);
  if (titles != IndexCount(d->titleIndex, d->titleIndexLen))
    std::fprintf(stderr, "manual: archive 218 member 12: title count %u past its %u offsets; the rest ignored\n",
                 (unsigned)titles, (unsigned)IndexCount(d->titleIndex, d->titleIndexLen));
  const u16 categories = WordAt(d->categoryIndex, d->categoryIndexLen, 0, 0);
  if (categories != IndexCount(d->categoryIndex, d->categoryIndexLen))
    std::fprintf(stderr, "manual: archive 218 member 10: category count %u past its %u offsets; the rest ignored\n",
                 (unsigned)categories, (unsigned)IndexCount(d->categoryIndex, d->categoryIndexLen));
  for (u16 t = 0; t < IndexCount(d->titleIndex, d->titleIndexLen); t++) {
    const u32 at = TitleOffset(d, t);
    // The record must reach through its page count, word 6, which is 14 bytes from its start. If
    // it doesn't, there is no page count to check, so the loop moves on.
    if ((u64)at + 2 * (TITLE_WORD_PAGES + 1) > d->titlesLen) {
      std::fprintf(stderr, "manual: archive 218 member 11: title %u's record at %u lies past the member\n",
                   (unsigned)t, (unsigned)at);
      continue;
    }
    const u16 pages = WordAt(d->titles, d->titlesLen, at, TITLE_WORD_PAGES);
    if (pages > MANUAL_MAX_PAGES)
      std::fprintf(stderr, "manual: archive 218 member 11: title %u's page count %u; 9 kept\n", (unsigned)t,
                   (unsigned)pages);
  }
  for (u16 k = 0; k < IndexCount(d->categoryIndex, d->categoryIndexLen); k++) {
    const u32 at = CategoryOffset(d, k);
    const u16 n = WordAt(d->categories, d->categoriesLen, at, CATEGORY_WORD_COUNT);
    // Three header words come before the titles: a record at byte 20 with 5 titles ends at 20 + 2
    // * (3 + 5) = 36.
    if ((u64)at + 2ull * (CATEGORY_WORD_FIRST + n) > d->categoriesLen)
      std::fprintf(stderr, "manual: archive 218 member 9: category %u's title count %u runs past the member\n",
                   (unsigned)k, (unsigned)n);
  }
}

// Null without game data or a save; ManualData_IsRead then answers FALSE and ManualData_SetRead
// does nothing.
MiscBlock *Misc(GameData *gd) {
  SaveControl *save = gd ? GameData_GetSaveControl(gd) : nullptr;
  return save ? (MiscBlock *)getHollow_RivalData(save) : nullptr;
}

} // namespace

// ---------------------------------------------------------------- the data

ManualData *ManualData_Create(QJL_ArcTool *arc, HeapID heap) {
  // The four members are unpacked into buffers of their own, which ManualData_Free releases. A
  // member that can't be read stays null, and its getters fall back to their defaults.
  auto *d = (ManualData *)QJL_HeapAlloc(heap, sizeof(ManualData), TRUE);
  std::memset(d, 0, sizeof(*d));
  d->titleIndex = ReadMember(arc, MANUAL_TITLE_INDEX, heap, &d->titleIndexLen);
  d->titles = ReadMember(arc, MANUAL_TITLE_RECORDS, heap, &d->titlesLen);
  d->categoryIndex = ReadMember(arc, MANUAL_CATEGORY_INDEX, heap, &d->categoryIndexLen);
  d->categories = ReadMember(arc, MANUAL_CATEGORY_RECORDS, heap, &d->categoriesLen);
  ReportBadData(d);
  return d;
}

void ManualData_Free(ManualData *d) {
  if (!d) return;
  for (u8 *b : {d->titles, d->titleIndex, d->categories, d->categoryIndex})
    if (b) QJL_HeapFree(b);
  QJL_HeapFree(d);
}

u16 ManualData_GetTitleCount(const ManualData *d) { return d ? IndexCount(d->titleIndex, d->titleIndexLen) : 0; }
u16 ManualData_GetTitleMsg(const ManualData *d, u16 t) { return TitleWord(d, t, TITLE_WORD_MSG); }
// A title whose record lies past its member is never listed.
u16 ManualData_GetTitleCondition(const ManualData *d, u16 t) { return TitleWord(d, t, TITLE_WORD_CONDITION, 0xFFFF); }
// 0xFFFF stands for a title with no readable record, so that it isn't confused with mark 0.
u16 ManualData_GetTitleReadFlag(const ManualData *d, u16 t) { return TitleWord(d, t, TITLE_WORD_MARK, 0xFFFF); }
// Capped so that the page count handed to the page screen never exceeds the slots Manual_OpenTitle
// fills.
u16 ManualData_GetTitlePageCount(const ManualData *d, u16 t) {
  const u16 n = TitleWord(d, t, TITLE_WORD_PAGES);
  return n < MANUAL_MAX_PAGES ? n : (u16)MANUAL_MAX_PAGES;
}
// Each page is a pair of words, message then picture: page 2 has its message in word 11 and its
// picture in word 12. The limit is MANUAL_MAX_PAGES, not the title's own page count.
u16 ManualData_GetPageMsg(const ManualData *d, u16 t, u16 i) {
  return i < MANUAL_MAX_PAGES ? TitleWord(d, t, TITLE_WORD_FIRST_PAGE + 2u * i) : 0;
}
u16 ManualData_GetPageImage(const ManualData *d, u16 t, u16 i) {
  return i < MANUAL_MAX_PAGES ? TitleWord(d, t, TITLE_WORD_FIRST_PAGE + 2u * i + 1, MANUAL_NO_PICTURE_WORD)
                              : (u16)MANUAL_NO_PICTURE_WORD;
}
u16 ManualData_GetCategoryCount(const ManualData *d) {
  return d ? IndexCount(d->categoryIndex, d->categoryIndexLen) : 0;
}
u16 ManualData_GetCategoryMsg(const ManualData *d, u16 k) { return CategoryWord(d, k, CATEGORY_WORD_MSG); }
// No more titles than the record holds.
u16 ManualData_GetCategoryTitleCount(const ManualData *d, u16 k) {
  const u16 n = CategoryWord(d, k, CATEGORY_WORD_COUNT);
  // CategoryWord copes with a null `d` or a bad category by itself, but CategoryOffset below
  // doesn't, so both are ruled out here.
  if (!d || k >= ManualData_GetCategoryCount(d)) return 0;
  // `end` is where the title numbers begin. For a record at 20 in a 30-byte member that is 26,
  // leaving room for 2 titles; a stored count of 5 becomes 2.
  const u64 end = (u64)CategoryOffset(d, k) + 2ull * CATEGORY_WORD_FIRST;
  const u64 room = d->categoriesLen > end ? (d->categoriesLen - end) / 2 : 0;
  return (u16)(n < room ? n : room);
}
// `j` must be below ManualData_GetCategoryTitleCount. It isn't checked against the count here, and
// a larger one can read words of the next record.
u16 ManualData_GetCategoryTitle(const ManualData *d, u16 k, u16 j) {
  return CategoryWord(d, k, CATEGORY_WORD_FIRST + (u32)j);
}

// Decides whether an entry with this condition number may be shown. Whatever the condition needs
// from the save or game data, its absence means closed; only condition 0 needs nothing.
BOOL ManualData_IsOpen(const ManualData *, u16 condition, GameData *gd) {
  SaveControl *save = gd ? GameData_GetSaveControl(gd) : nullptr;
  switch (condition) {
  case 0:
    return TRUE;
  case 1: {
    HaloxSettings *s = save ? HaloxSettings_GetFromSave(save) : nullptr;
    return s && HaloxSettings_IsOn(s) ? TRUE : FALSE;
  }
  case 2: {
    EventWork *ev = gd ? GameData_GetEventWork(gd) : nullptr;
    return ev && EventWork_FlagGet(ev, FLAG_MANUAL_CONDITION) ? TRUE : FALSE;
  }
  case 3: {
    MedalBox *box = save ? SaveControl_GetMedalBox(save) : nullptr;
    return box && MedalBox_GetMedalStatus(box, 0) == MEDAL_SHOWN ? TRUE : FALSE;
  }
  case 4: {
    VoskZuvSave *index = gd ? GameData_GetVoskzuv(gd) : nullptr;
    return index && VoskZuv_IsHabitatListEnabled(index) == 1 ? TRUE : FALSE;
  }
  // Unknown numbers stay closed, among them the 0xFFFF that ManualData_GetTitleCondition gives for
  // an unreadable record.
  default:
    return FALSE;
  }
}

BOOL ManualData_IsRead(const ManualData *, u16 mark, GameData *gd) {
  MiscBlock *m = Misc(gd);
  return m && Misc_GetFlag(m, mark) ? TRUE : FALSE;
}

void ManualData_SetRead(const ManualData *, u16 mark, GameData *gd) {
  if (MiscBlock *m = Misc(gd)) Misc_SetFlag(m, mark);
}

BOOL ManualData_IsImageValid(const ManualData *, u16 picture) { return picture != MANUAL_NO_PICTURE_WORD; }
u16 ManualData_GetDefaultImage(const ManualData *) { return MANUAL_DEFAULT_PICTURE; }

// ---------------------------------------------------------------- the shared resources

static void ManualCommon_InitBG(ManualCommon *) {
  // BG2 becomes a direct-colour bitmap, so a picture carries its own colours and needs no palette.
  // Priority 0 is the frontmost.
  G2_SetBG2ControlDCBmp(1, 0, 0);
  G2_SetBG2Priority(0);
  G2_BG0Mosaic(0);
  QJL_BGSysSetBGEnabled(2, 1);
}

static void ManualCommon_FreeBG(ManualCommon *) {}

ManualCommon *ManualCommon_Create(GameData *gd, HeapID heap) {
  auto *c = (ManualCommon *)QJL_HeapAlloc(heap, sizeof(ManualCommon), TRUE);
  std::memset(c, 0, sizeof(*c));
  c->gameData = gd;
  c->heapId = (u16)heap;
  c->graphic = ManualGraphic_Create(1, heap);
  c->font = QJL_FontCreate(FONT, 0, 0, 0, heap);
  for (PrintQueue *&q : c->queue) q = PrintQueue_CreateDefault(heap);
  c->uiMsg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, MANUAL_UI_MSG, heap);
  c->textMsg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, MANUAL_TEXT_MSG, heap);
  c->dataArc = QJL_ArcSysCreateFileHandle(MANUAL_DATA_ARC, heap);
  c->pictureArc = QJL_ArcSysCreateFileHandle(MANUAL_PICTURE_ARC, heap);
  QJL_G2DIOLoadVCLR(FONT_ARC, FONT_PALETTE, G2DIO_PLTT_SUB_BG, 0, 64, 32, heap);
  c->data = ManualData_Create(c->dataArc, heap);
  ManualCommon_InitBG(c);
  // The cleared field would read as picture 0 already on screen, and ManualCommon_LoadImage skips
  // a picture it thinks is shown. -1 means none, so the first load goes through whichever picture
  // is the default.
  c->picture = -1;
  ManualCommon_LoadImage(c, (s16)MANUAL_DEFAULT_PICTURE);
  c->touchBar = ManualTouchBar_Create(c);
  return c;
}

// Called once per Manual_Main step to move the queued text and the graphics along, whichever
// screen is open.
void ManualCommon_Main(ManualCommon *c) {
  for (PrintQueue *q : c->queue)
    if (q) PrintQueue_Main(q);
  ManualGraphic_Update(c->graphic);
}

// A picture that unpacks to less than the screen uploads what it holds and
// clears the rest; one that is missing shows nothing.
void ManualCommon_LoadImage(ManualCommon *c, s16 picture) {
  if (picture == c->picture) return;
  // Recorded before the read, so a missing picture is reported once and not read again on each
  // repeated request.
  c->picture = picture;
  const HeapID heap = (HeapID)c->heapId;
  // A full screen at 256 x 192 with 2 bytes a pixel is 0x18000 bytes. The upload is always that
  // size, so the zeroed buffer is what wipes the previous picture when the new one is short,
  // missing or -1.
  u8 *screen = (u8 *)QJL_HeapAlloc(heap, MANUAL_PICTURE_BYTES, TRUE);
  std::memset(screen, 0, MANUAL_PICTURE_BYTES);
  if (picture >= 0 && c->pictureArc) {
    u32 len = 0;
    void *packed = QJL_ArcToolReadHeapNewLZGetLen(c->pictureArc, (u32)picture, TRUE, heap, &len);
    if (!packed) {
      std::fprintf(stderr, "manual: archive 227 picture %d: missing; a blank screen shown\n", (int)picture);
    } else {
      if (len < MANUAL_PICTURE_BYTES)
        std::fprintf(stderr, "manual: archive 227 picture %d: %u bytes, short of 0x18000; the rest cleared\n",
                     (int)picture, (unsigned)len);
      // At most one screen is copied, so a longer member can't overrun the buffer. One of 0x10000
      // bytes leaves the last 0x8000 at zero.
      std::memcpy(screen, packed, len < MANUAL_PICTURE_BYTES ? len : (u32)MANUAL_PICTURE_BYTES);
      QJL_HeapFree(packed);
    }
  }
  // The upload may go by DMA, which reads main memory and not the data cache, so the pixels must
  // be written back first.
  DC_FlushRange(screen, MANUAL_PICTURE_BYTES);
  GX_LoadBG2Scr(screen, 0, MANUAL_PICTURE_BYTES);
  QJL_HeapFree(screen);
}

void ManualCommon_Free(ManualCommon *c) {
  if (!c) return;
  if (c->touchBar) ManualTouchBar_Free(c->touchBar);
  c->touchBar = nullptr;
  // Blanks the upper screen. This still allocates from the heap and uses `c`, so it has to come
  // before the rest is torn down.
  ManualCommon_LoadImage(c, -1);
  ManualCommon_FreeBG(c);
  ManualData_Free(c->data);
  if (c->dataArc) QJL_ArcToolFree(c->dataArc);
  if (c->pictureArc) QJL_ArcToolFree(c->pictureArc);
  if (c->uiMsg) QJL_MsgDataFree(c->uiMsg);
  if (c->textMsg) QJL_MsgDataFree(c->textMsg);
  for (PrintQueue *q : c->queue)
    if (q) PrintQueue_Clear(q), PrintQueue_Free(q);
  if (c->font) QJL_FontFree(c->font);
  ManualGraphic_Free(c->graphic);
  QJL_HeapFree(c);
}

// ---------------------------------------------------------------- the process

static void Manual_VBlank(QJL_TCB *, void *) {}

// Marks the title read and fills explainParam for the page screen; the caller then creates that
// screen.
static void Manual_OpenTitle(ManualWork *w, u16 t) {
  const ManualData *d = w->common->data;
  GameData *gd = w->param->gameData;
  const u16 mark = ManualData_GetTitleReadFlag(d, t);
  if (!ManualData_IsRead(d, mark, gd)) ManualData_SetRead(d, mark, gd);
  ManualExplainParam &e = w->explainParam;
  e.title = ManualData_GetTitleMsg(d, t);
  e.pageCount = (u8)ManualData_GetTitlePageCount(d, t);
  // Every slot is rewritten, past the title's page count too, so nothing of the title opened
  // before remains. A page without a picture gets -1, which ManualCommon_LoadImage shows as blank.
  for (u16 i = 0; i < MANUAL_MAX_PAGES; i++) {
    const u16 picture = ManualData_GetPageImage(d, t, i);
    e.pages[i].picture = ManualData_IsImageValid(d, picture) ? (s16)picture : (s16)-1;
    e.pages[i].text = ManualData_GetPageMsg(d, t, i);
  }
}

// `source` records where the list was opened from, 0 for a category and 1 for the top screen, and
// decides where backing out leads. `keepPlace` leaves the scroll and cursor as they were, for a
// return from the pages.
static void Manual_OpenTitles(ManualWork *w, u32 source, u16 category, BOOL keepPlace) {
  ManualTitleParam &p = w->titleParam;
  p.source = source;
  p.category = category;
  if (!keepPlace) p.scroll = 0, p.cursor = 0;
  w->title = ManualTitle_Create(&p, w->common);
  w->screen = SCREEN_TITLE;
}

// True when the top screen asked to leave the manual.
static BOOL Manual_RunScreen(ManualWork *w) {
  // One screen exists at a time. Its Main returns zero while it runs; once it finishes it is
  // freed, its pointer cleared and the next one created from the parameters kept in the work.
  switch (w->screen) {
  case SCREEN_TOP:
    if (!ManualTop_Main(w->top)) return FALSE;
    // Results 0 and 1 leave the manual and are passed to the caller. The top screen is not freed
    // here: it stays up through the fade out, and Manual_Exit frees it.
    if (w->topParam.result <= 1) {
      w->param->result = (s32)w->topParam.result;
      return TRUE;
    }
    ManualTop_Free(w->top);
    w->top = nullptr;
    if (w->topParam.result == 2) {
      // Coming from the top screen the category list starts at its beginning. Backing out of a
      // title list skips this reset, so the list reopens with the parameters it had.
      w->categoryParam.scroll = 0, w->categoryParam.cursor = 0;
      w->category = ManualCategory_Create(&w->categoryParam, w->common);
      w->screen = SCREEN_CATEGORY;
    } else {
      Manual_OpenTitles(w, 1, 0, FALSE);
    }
    return FALSE;
  case SCREEN_CATEGORY:
    if (!ManualCategory_Main(w->category)) return FALSE;
    ManualCategory_Free(w->category);
    w->category = nullptr;
    if (w->categoryParam.decided) {
      Manual_OpenTitles(w, 0, w->categoryParam.category, FALSE);
    } else {
      w->top = ManualTop_Create(&w->topParam, w->common);
      w->screen = SCREEN_TOP;
    }
    return FALSE;
  case SCREEN_TITLE:
    if (!ManualTitle_Main(w->title)) return FALSE;
    ManualTitle_Free(w->title);
    w->title = nullptr;
    if (w->titleParam.decided) {
      Manual_OpenTitle(w, w->titleParam.title);
      w->explain = ManualExplain_Create(&w->explainParam, w->common);
      w->screen = SCREEN_EXPLAIN;
    } else if (w->titleParam.source == 0) {
      w->category = ManualCategory_Create(&w->categoryParam, w->common);
      w->screen = SCREEN_CATEGORY;
    } else {
      w->top = ManualTop_Create(&w->topParam, w->common);
      w->screen = SCREEN_TOP;
    }
    return FALSE;
  // SCREEN_EXPLAIN. Leaving the pages rebuilds the title list with the same source and category,
  // its place kept.
  default:
    if (!ManualExplain_Main(w->explain)) return FALSE;
    ManualExplain_Free(w->explain);
    w->explain = nullptr;
    Manual_OpenTitles(w, w->titleParam.source, w->titleParam.category, TRUE);
    return FALSE;
  }
}

int Manual_Init(QJL_Proc *proc, int *, void *param, void *) {
  // Everything the manual allocates, its work included, comes from this child heap, so it must
  // exist first.
  QJL_HeapCreateChild(HEAP_PARENT, MANUAL_HEAP, HEAP_SIZE);
  auto *w = (ManualWork *)QJL_ProcInitSubsystem(proc, sizeof(ManualWork), MANUAL_HEAP);
  std::memset(w, 0, sizeof(*w));
  w->heapId = MANUAL_HEAP;
  w->param = (ManualParam *)param;
  // Set ahead of any choice, so the caller finds a defined result; it is replaced when the top
  // screen ends.
  w->param->result = 1;
  w->common = ManualCommon_Create(w->param->gameData, MANUAL_HEAP);
  const u32 priorities[4] = {3, 2, 1, 0};
  // Backgrounds 4 to 7 get priorities 3 to 0, so 7 is drawn in front and 4 at the back.
  for (u32 i = 0; i < 4; i++) QJL_BGSysSetBGPriority(4 + i, priorities[i]);
  w->vblankTask = QJL_VBlankTCBAdd(Manual_VBlank, w, 1);
  QJL_FadeSet(FADE_MAIN_BLACK | FADE_SUB_BLACK, 16, 0, 0);
  QJL_NetSetIconScreen(0, MANUAL_HEAP);
  w->topParam.cursor = 0;
  w->categoryParam = {};
  w->titleParam = {};
  w->explainParam = {};
  // Clearing alone would leave zero pages and picture 0; this makes it one page with no picture.
  w->explainParam.pageCount = 1;
  w->explainParam.pages[0].picture = -1;
  w->screen = SCREEN_TOP;
  w->top = ManualTop_Create(&w->topParam, w->common);
  return 1;
}

// Steps run 0, 1 (wait for the fade in), 2 (screens), 3 (wait for the fade out), 4 (finished).
// Screens get no input step during a fade, as Manual_RunScreen is called only in step 2.
int Manual_Main(QJL_Proc *, int *seq, void *, void *work) {
  auto *w = (ManualWork *)work;
  switch (*seq) {
  case 0:
    *seq = 1;
    break;
  case 1:
    if (!QJL_FadeIsRunning()) *seq = 2;
    break;
  case 2:
    if (Manual_RunScreen(w)) {
      QJL_FadeSet(FADE_MAIN_BLACK | FADE_SUB_BLACK, 0, 16, 0);
      *seq = 3;
    }
    break;
  case 3:
    if (!QJL_FadeIsRunning()) *seq = 4;
    break;
  default:
    return 1;
  }
  // Reached in steps 0 to 3, so text still being printed goes on appearing during both fades.
  ManualCommon_Main(w->common);
  return 0;
}

int Manual_Exit(QJL_Proc *proc, int *, void *, void *work) {
  auto *w = (ManualWork *)work;
  // Normally only the top screen is left by now. Any open screen goes before `common`, whose
  // resources it was created with.
  if (w->top) ManualTop_Free(w->top);
  if (w->category) ManualCategory_Free(w->category);
  if (w->title) ManualTitle_Free(w->title);
  if (w->explain) ManualExplain_Free(w->explain);
  w->top = nullptr, w->category = nullptr, w->title = nullptr, w->explain = nullptr;
  // The task was registered with `w` as its argument, so it is removed while `w` still exists.
  if (w->vblankTask) QJL_TCBRemove(w->vblankTask);
  ManualCommon_Free(w->common);
  // The work lives in MANUAL_HEAP: it is released first and the heap deleted last, with `w` not
  // used after this.
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(MANUAL_HEAP);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS gManualProcFunctions = {Manual_Init, Manual_Main, Manual_Exit};

} // namespace QZ_NS
