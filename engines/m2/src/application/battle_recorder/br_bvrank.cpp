// The recorder's battle video ranking. The icons beside the five visible
// rows keep their places while the list slides: they trade pictures, and the
// one row of character slots that scrolled out takes the new row's.
#include "m2/br_bvrank.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "g2d/g2d_data.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/battle_rec.h"
#include "m2/bitmap.h"
#include "m2/bmp_oam.h"
#include "m2/br_proc_sys.h"
#include "m2/br_record.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/key.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/qdz_profile.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"
#include "m2/voskgra.h"
#include "m2/wordset.h"

namespace QZ_NS {

// A template that is not passed to the list itself: BrBvRankList_Init copies it and fills in the
// items, count, resources, effects and saved position in the copy. Whatever it does not set there,
// such as the width and rowHeight used for the row bitmaps, comes from this table.
QZ_MACHDATA static BrListParam sBrBvRankListParam = {};
QZ_ASSET(QZ_GAME_CODE, "br_bvrank_sBrBvRankListParam", sBrBvRankListParam, "ptr,u32,u8*8,u32,ptr*5")

enum : u32 {
  COLOUR = 0x3DA0,
  LOWER_FRAME = 4,
  UPPER_FRAME = 1,
  WIN_PALETTE = 14,
  BG_LIST = 24,
  OBJ_LIST = 6,
  MSG_BACK = 4,
  MSG_LOWER = 85,
  // First of a run of messages, one per list kind: BrBvRank_SeqCreate adds the kind, so kind 2
  // prints message 89.
  MSG_UPPER = 87,
  MSG_RANK = 122,
  MSG_CONNECT = 318,
  MSG_CONNECT_SEARCH = 331,
  MSG_NONE = 339,
  MSG_NONE_SEARCH = 276,
  SE_TOUCH = 1795,
  FADE_ALPHA = 2,
  FADE_BOTH = 3,
  FADE_IN = 0,
  FADE_OUT = 1,
  ICON_ARC = 7,
  ICON_PLTT_OFFSET = 13 * 32,  // behind the recorder's 13 common palettes
  // The rank is right-aligned by hand: each row starts its text at this edge minus the text's
  // width, so a 12 pixel wide rank starts at x 4.
  RANK_RIGHT = 16,
  NAME_X = 20,
  TEXT_Y = 4,
  SCREEN_RECORD = 2,
};

// ---------------------------------------------------------------- the creatures of a video

void BrBvRank_GetVoskData(const BrVideoOutline *outline, BrBvRankVosk *out) {
  std::memset(out, 0, sizeof(*out));
  const BattleRecHeader *h = &outline->header;
  // The slot count also tells the two layouts apart below: 9 is odd and 6 is even, so slots & 1 is
  // true for small teams alone.
  const u32 slots = BrRecord_IsSmallTeamMode(h) ? 9 : 6;
  u32 at = 0;
  for (u32 slot = 0; slot < slots && at < BR_BVRANK_ICONS; ++slot) {
    if ((slots & 1) && slot >= 3 && slot <= 5) continue;  // small teams: slots 0-2 and 6-8
    const u32 species = (u32)BattleRec_GetHeaderValue(h, 0, slot);
    // Empty slots are dropped and the output index stays put, so the filled entries lie side by
    // side from 0 and the rest keep species 0, which the icon code takes as "nothing here".
    if (species == 0) continue;
    out->species[at] = species;
    out->form[at] = (u32)BattleRec_GetHeaderValue(h, 1, slot);
    out->gender[at] = (u32)BattleRec_GetHeaderValue(h, 6, slot);
    ++at;
  }
}

BOOL BrBvRank_GetTrgList(u32 x, u32 y) {
  // Unsigned subtraction checks both ends at once: x = 79 wraps to a huge value and fails like x =
  // 169. The box takes x 80 to 168 and y 32 to 88, edges included. A hit also plays the touch
  // sound, so call this only when the press is going to be used.
  if (x - 80 > 168 - 80 || y - 32 > 88 - 32) return FALSE;
  QJL_SndSEPlay(SE_TOUCH);
  return TRUE;
}

// ---------------------------------------------------------------- the list's icons

void BrBvRankList_CreateIcons(BrBvRankList *list, ClActUnit *cellUnit, HeapID heap) {
  // Handles count as loaded from 0 upwards, so the zeros left by the memset in BrBvRankList_Init
  // would pass for real ones. All of them become -1 before the first early return, which keeps
  // BrBvRankList_DeleteIcons correct when the archive does not open.
  list->iconPltt = list->iconCells = -1;
  for (auto &row : list->iconChars)
    for (s32 &c : row) c = -1;
  const u32 count = list->outlines->count > 0 ? (u32)list->outlines->count : 0;
  list->rows = count < BR_BVRANK_ROWS ? count : BR_BVRANK_ROWS;
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ICON_ARC, heap);
  if (!arc) return;
  list->iconPltt = ClActSys_LoadPltt(arc, VoskIcon_GetPaletteFile(), CLACT_VRAM_MAIN, ICON_PLTT_OFFSET, heap);
  list->iconCells = ClActSys_LoadCellAnims(arc, VoskIcon_GetCellFile_Main(), getOBJTileMapping_MainEng(), heap);
  for (u32 r = 0; r < list->rows && list->iconPltt >= 0 && list->iconCells >= 0; ++r) {
    BrBvRankVosk vosk;
    BrBvRank_GetVoskData(&list->outlines->entries[r], &vosk);
    for (u32 p = 0; p < BR_BVRANK_ICONS; ++p) {
      // An empty place still loads species 1 and gets a hidden actor. Scrolling only overwrites
      // existing character slots and actors, so each place needs both from the start in case a
      // fuller team moves into it.
      const u32 species = vosk.species[p] ? vosk.species[p] : 1;
      list->iconChars[r][p] = ClActSys_LoadChars(arc, VoskParty_GetIconIndex(species, vosk.form[p], vosk.gender[p], 0),
                                                 FALSE, CLACT_VRAM_MAIN, heap);
      if (list->iconChars[r][p] < 0) continue;
      // Places are 24 pixels apart both ways: row 2, place 3 sits at x 182, y 120. The actors stay
      // at these points for good; scrolling changes only their pictures.
      ClActorSetup setup = {(s16)(110 + 24 * p), (s16)(72 + 24 * r), 1, (u8)(6 - p), 0};
      ClActor *a = ClActor_Create(cellUnit, (u16)list->iconChars[r][p], (u16)list->iconPltt, (u16)list->iconCells,
                                  &setup, CLACT_VRAM_MAIN, heap);
      list->icon[r][p] = a;
      if (!a) continue;
      ClActor_SetPalette(a, VoskIcon_GetPalette(species, vosk.form[p], vosk.gender[p], 0), 0);
      ClActor_SetObjMode(a, 0);
      ClActor_SetVisible(a, vosk.species[p] != 0);
    }
  }
  QJL_ArcToolFree(arc);
}

// Works on a partly built set as well: handles below 0 and null actors are passed over, and
// whatever is freed is reset, so a second call finds nothing to do.
void BrBvRankList_DeleteIcons(BrBvRankList *list) {
  if (list->iconCells >= 0) ClActSys_FreeCellAnims((u32)list->iconCells);
  if (list->iconPltt >= 0) ClActSys_FreePltt((u32)list->iconPltt);
  list->iconCells = list->iconPltt = -1;
  for (u32 r = 0; r < BR_BVRANK_ROWS; ++r)
    for (u32 p = 0; p < BR_BVRANK_ICONS; ++p) {
      if (list->icon[r][p]) ClActor_Delete(list->icon[r][p]);
      if (list->iconChars[r][p] >= 0) ClActSys_FreeChars((u32)list->iconChars[r][p]);
      list->icon[r][p] = nullptr;
      list->iconChars[r][p] = -1;
    }
}

// `to` shows what `from` shows.
static void BrBvRankList_TakePicture(ClActor *to, const ClActor *from) {
  if (!to || !from) return;
  // A hidden source has no picture worth copying. The target keeps its old image proxy while
  // hidden, and a later call sets a new one before showing it again.
  if (!ClActor_IsVisible(from)) {
    ClActor_SetVisible(to, FALSE);
    return;
  }
  G2dImageProxy image;
  ClActor_GetImageProxy(from, &image);
  ClActor_SetImageProxy(to, &image);
  ClActor_SetPalette(to, ClActor_GetPalette(from), 0);
  ClActor_SetVisible(to, TRUE);
}

// Moves the icons by exactly one row; top is the first visible entry after the move. ring is the
// row of iconChars that the top row shows, so visible row r shows iconChars[(ring + r) % 5]. Only
// one row of characters is loaded per call, into the slots of the row that has just left the view.
void BrBvRankList_ScrollIcons(BrBvRankList *list, u32 top, s32 direction, HeapID heap) {
  if (list->rows < BR_BVRANK_ROWS) return;  // a list of five or fewer never scrolls
  const u32 last = BR_BVRANK_ROWS - 1;
  for (u32 r = 0; r < last; ++r)
    for (u32 p = 0; p < BR_BVRANK_ICONS; ++p) {
      // The copy order keeps each source intact until it has been read. Moving down fills rows 0,
      // 1, 2, 3 from the row below; moving up fills 4, 3, 2, 1 from the row above. The other order
      // would spread one row's picture over all of them.
      if (direction > 0)
        BrBvRankList_TakePicture(list->icon[r][p], list->icon[r + 1][p]);
      else
        BrBvRankList_TakePicture(list->icon[last - r][p], list->icon[last - 1 - r][p]);
    }
  // Moving up frees the bottom row's slots, which lie just before ring, so ring steps back before
  // the load: from 0 it goes to 4, row 4 is overwritten, and it becomes the new top. Moving down
  // frees the top row's slots, which are ring itself, so there the step comes after the load.
  if (direction < 0) list->ring = list->ring == 0 ? (s32)last : list->ring - 1;
  const u32 row = direction > 0 ? last : 0;
  // With top = 3, moving down brings in entry 7 at the bottom, while moving up brings in entry 3
  // at the top.
  const u32 entry = direction > 0 ? top + last : top;
  BrBvRankVosk vosk = {};
  // An entry outside the list leaves vosk all zero, and the loop below then hides the whole new
  // row.
  if (entry < (u32)list->outlines->count && entry < BR_VIDEO_LIST_MAX)
    BrBvRank_GetVoskData(&list->outlines->entries[entry], &vosk);
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ICON_ARC, heap);
  for (u32 p = 0; p < BR_BVRANK_ICONS; ++p) {
    ClActor *a = list->icon[row][p];
    if (!a) continue;
    const s32 slot = list->iconChars[list->ring][p];
    // The actor still shows the picture of the row it was copied from, so it has to be hidden when
    // there is nothing to load or no slot to load into.
    if (vosk.species[p] == 0 || !arc || slot < 0) {
      ClActor_SetVisible(a, FALSE);
      continue;
    }
    void *file =
        QJL_ArcToolReadHeapNew(arc, VoskParty_GetIconIndex(vosk.species[p], vosk.form[p], vosk.gender[p], 0), heap);
    G2dCharacterData *chars = nullptr;
    if (file && QVS_G2dGetUnpackedCharacterData(file, &chars)) ClActSys_ReplaceCharData((u32)slot, chars);
    if (file) QJL_HeapFree(file);
    G2dImageProxy image;
    // The actor last pointed at the slots now used by its neighbour row, so it must be pointed at
    // the refilled slot as well as given the new palette.
    ClActSys_GetCharProxy((u32)slot, &image);
    ClActor_SetImageProxy(a, &image);
    ClActor_SetPalette(a, VoskIcon_GetPalette(vosk.species[p], vosk.form[p], vosk.gender[p], 0), 0);
    ClActor_SetVisible(a, TRUE);
  }
  if (arc) QJL_ArcToolFree(arc);
  if (direction > 0) list->ring = list->ring == (s32)last ? 0 : list->ring + 1;
}

// ---------------------------------------------------------------- the list

void BrBvRankList_Init(BrBvRankList *list, BrVideoOutlineList *outlines, BrRes *res, ClActUnit *cellUnit,
                       BrBallEff *ballUpper, BrBallEff *ballLower, u16 *savedPos, HeapID heap) {
  std::memset(list, 0, sizeof(*list));
  list->outlines = outlines;
  list->words = QJL_WordSetSystemCreateDefault(heap);
  list->ballUpper = ballUpper;
  list->ballLower = ballLower;
  // The check comes before the count is used to size allocations or index entries. The zero is
  // written back to the caller's list, so BrBvRank_SeqMain sees the same empty list when it checks
  // a choice.
  if (outlines->count < 0 || outlines->count > (s32)BR_VIDEO_LIST_MAX) {
    std::fprintf(stderr, "qzport: the recorder's video list holds %d entries; it shows none\n", (int)outlines->count);
    outlines->count = 0;
  }
  const u32 count = (u32)outlines->count;
  // An empty list still allocates one item, so the block is never of size zero. The block belongs
  // to this list and is freed in BrBvRankList_Exit.
  list->options = (BrListItem *)QJL_HeapAlloc(heap, (count ? count : 1) * sizeof(BrListItem), TRUE);
  // Each item's value is its own index, which lets a selection be used directly as an index into
  // the outlines.
  for (u32 i = 0; i < count; ++i) list->options[i] = {nullptr, i};
  BrListParam param = sBrBvRankListParam;
  param.items = list->options;
  param.count = count;
  param.res = res;
  param.cellUnit = cellUnit;
  param.cursorEffect = ballUpper;
  param.touchEffect = ballLower;
  param.restore = savedPos;
  list->list = BrList_Init(&param, heap);
  QJL_Font *font = BrRes_GetFont(res);
  QJL_MsgData *msg = BrRes_GetMsgData(res);
  QJL_StrBuf *raw = QJL_StrBufCreate(BR_MSGWIN_CHARS, heap);
  QJL_StrBuf *text = QJL_StrBufCreate(BR_MSGWIN_CHARS, heap);
  for (u32 i = 0; i < count; ++i) {
    QJL_Bitmap *bmp = QJL_BitmapCreate(param.width, param.rowHeight, 32, heap);
    QJL_BitmapFill(bmp, 0);
    QJL_WordSetClearAll(list->words);
    // Ranks count from 1 while entries count from 0, so entry 0 is drawn as 1.
    WordSetNumber(list->words, 0, (s32)(i + 1), 2, NUMBER_LEFT, FALSE);
    QJL_MsgDataLoadStrbuf(msg, MSG_RANK, raw);
    QJL_WordSetFormatStrbuf(list->words, text, raw);
    QJL_TextRendererDrawToBitmapEx(bmp, (s32)RANK_RIGHT - (s32)QJL_FontGetBlockWidth(text, font, 0), TEXT_Y, text,
                                   font, COLOUR);
    QJL_StrBuf *name = QdzProfile_CreateNameStrBuf(&outlines->entries[i].profile, heap);
    QJL_TextRendererDrawToBitmapEx(bmp, NAME_X, TEXT_Y, name, font, COLOUR);
    QJL_StrBufFree(name);
    // The bitmap is not freed here as the name buffer is: the list keeps it for drawing, and
    // BrBvRankList_Exit fetches it back to free it.
    BrList_SetBmp(list->list, i, bmp);
  }
  QJL_StrBufFree(text);
  QJL_StrBufFree(raw);
  BrList_Write(list->list);
  BrBvRankList_CreateIcons(list, cellUnit, heap);
  list->ring = 0;
  const u32 top = savedPos ? savedPos[0] : 0;
  // BrBvRankList_CreateIcons shows entries 0 to 4, so a restored position is reached by replaying
  // the scrolls. With top = 3 the calls load entries 5, 6 and 7 and ring ends at 3, the same state
  // as after scrolling there by hand.
  for (u32 i = 0; i < top; ++i) BrBvRankList_ScrollIcons(list, i + 1, +1, heap);
}

// Follows the list's own scrolling with the icons. The position is read on both sides of
// BrList_Main, because the icons must move only in the call where it changes; a slide still in
// progress with an unchanged position does nothing. One icon step is made per call, so this counts
// on the list moving at most one row at a time.
void BrBvRankList_Main(BrBvRankList *list, HeapID heap) {
  const u32 before = BrList_GetParam(list->list, BR_LIST_PARAM_SCROLL);
  BrList_Main(list->list);
  const u32 after = BrList_GetParam(list->list, BR_LIST_PARAM_SCROLL);
  // The direction is a signed byte inside a wider value: a low byte of 0xFF becomes -1, meaning
  // upwards.
  const s8 direction = (s8)(BrList_GetParam(list->list, BR_LIST_PARAM_SLIDE) & 0xFF);
  if (direction != 0 && after != before) BrBvRankList_ScrollIcons(list, after, direction > 0 ? 1 : -1, heap);
}

u32 BrBvRankList_GetSelect(const BrBvRankList *list) { return (u32)BrList_GetSelect(list->list); }

// Call once per BrBvRankList_Init. The final memset leaves the handles at 0, which
// BrBvRankList_DeleteIcons would take as loaded; the listCreated flag in the work prevents a
// second call.
void BrBvRankList_Exit(BrBvRankList *list) {
  BrBvRankList_DeleteIcons(list);
  if (list->list) {
    const u32 n = BrList_GetParam(list->list, BR_LIST_PARAM_COUNT);
    // The row bitmaps are reachable only through the list, so they are freed before the list
    // itself goes.
    for (u32 i = 0; i < n; ++i)
      if (QJL_Bitmap *b = BrList_GetBmp(list->list, i)) QJL_BitmapFree(b);
    BrList_Exit(list->list);
  }
  if (list->words) QJL_WordSetSystemFree(list->words);
  if (list->options) QJL_HeapFree(list->options);
  std::memset(list, 0, sizeof(*list));
}

// ---------------------------------------------------------------- sequences

static BrBvRankWork *Work(void *work) { return (BrBvRankWork *)work; }

static void BrBvRank_Fade(BrBvRankWork *w, u32 direction) {
  BrFade_StartFade(w->param->fade, FADE_ALPHA, FADE_BOTH, direction);
}

static BOOL BrBvRank_FadeEnded(const BrBvRankWork *w) { return BrFade_IsEnd(w->param->fade); }

// The point is stored in the work rather than in a local, so the address given to the effect stays
// valid after this returns.
static void BrBvRank_Feedback(BrBvRankWork *w, u32 x, u32 y) {
  w->touch.x = (s32)x;
  w->touch.y = (s32)y;
  BrBallEff_Start(w->ballEff[1], BR_BALL_SEQ_SPREAD, &w->touch);
}

static BOOL BrBvRank_IsSearch(const BrBvRankWork *w) { return w->param->listKind == BR_BVRANK_KIND_SEARCH; }

// First sequence of a fresh visit: prints the connecting message, starts the turning ball at the
// centre of the 256 by 192 screen, fades in and hands over to the download once the fade has
// ended. The text made here stays alive until BrBvRank_SeqCreate or the process exit frees it.
void BrBvRank_SeqConnect(BrSeq *seq, u32 *step, void *work) {
  BrBvRankWork *w = Work(work);
  switch (*step) {
    case 0:
      if (!w->text) w->text = BrText_Init(w->param->res, w->queue, w->heap);
      BrText_Print(w->text, w->param->res, BrBvRank_IsSearch(w) ? MSG_CONNECT_SEARCH : MSG_CONNECT);
      w->busy = {128, 96};
      BrBallEff_Start(w->ballEff[0], BR_BALL_SEQ_ROT, &w->busy);
      ++*step;
      break;
    case 1:
      BrBvRank_Fade(w, FADE_IN);
      ++*step;
      break;
    case 2:
      if (BrBvRank_FadeEnded(w)) ++*step;
      break;
    default:
      BrSeq_SetNext(seq, BrBvRank_SeqDownload);
      break;
  }
}

// The download's request and its list getter, by list kind.
static void BrBvRank_StartRequest(BrBvRankWork *w) {
  static_assert(sizeof(BrBvSearchCond) == sizeof(u64), "the search condition is the first word");
  // Only a search sends conditions; the other kinds send two zero words, so nothing from an
  // earlier request is passed on.
  w->block[0] = w->block[1] = 0;
  u32 kind;
  switch (w->param->listKind) {
    case 0:
      kind = BR_NET_VIDEO_LIST1;
      break;
    case 1:
      // The request numbers do not follow the list kinds: kind 1 asks for LIST3 and kind 2 for
      // LIST2.
      kind = BR_NET_VIDEO_LIST3;
      break;
    case 2:
      kind = BR_NET_VIDEO_LIST2;
      break;
    default:
      kind = BR_NET_VIDEO_SEARCH;
      std::memcpy(&w->block[0], &w->param->search, sizeof(BrBvSearchCond));
      break;
  }
  BrNet_StartRequest(w->param->net, kind, w->block);
}

// The getter must match the request made in BrBvRank_StartRequest: kinds 0 and 1 share B, kind 2
// uses C and a search uses A. The count is clamped to the array's size, and an empty answer
// returns FALSE, so the caller treats it like a failed one.
static BOOL BrBvRank_GetList(BrBvRankWork *w, BrVideoOutlineList *list) {
  u32 count = 0;
  BOOL got;
  switch (w->param->listKind) {
    case 0:
    case 1:
      got = BrNet_GetDownloadVideoListB(w->param->net, list->entries, BR_VIDEO_LIST_MAX, &count);
      break;
    case 2:
      got = BrNet_GetDownloadVideoListC(w->param->net, list->entries, BR_VIDEO_LIST_MAX, &count);
      break;
    default:
      got = BrNet_GetDownloadVideoListA(w->param->net, list->entries, BR_VIDEO_LIST_MAX, &count);
      break;
  }
  list->count = (s32)(count < BR_VIDEO_LIST_MAX ? count : BR_VIDEO_LIST_MAX);
  return got && list->count > 0;
}

// Steps 0 to 2 request, wait and sort the answer. Success leaves for BrBvRank_SeqDownloadEnd; an
// error or an empty list prints a message and goes through steps 3 and 4, which wait for a touch,
// fade out and pop the screen. Without a net the request is skipped and the result is the empty
// list.
void BrBvRank_SeqDownload(BrSeq *seq, u32 *step, void *work) {
  BrBvRankWork *w = Work(work);
  BrBvRankParam *p = w->param;
  BrVideoOutlineList *list = &p->data->videoList;
  switch (*step) {
    case 0:
      std::memset(list, 0, sizeof(*list));
      w->counter = 0;
      if (p->net) BrBvRank_StartRequest(w);
      ++*step;
      break;
    case 1:
      // Never shorter than the wait, however soon the answer comes.
      ++w->counter;
      if ((!p->net || BrNet_IsRequestEnd(p->net)) && w->counter > BR_BVRANK_DOWNLOAD_WAIT) {
        BrBallEff_Start(w->ballEff[0], BR_BALL_SEQ_WAIT, nullptr);
        ++*step;
      }
      break;
    case 2: {
      u32 msg = 0;
      if (p->net && BrNet_GetResultMsg(p->net, &msg) != 0) {
        BrText_Print(w->text, p->res, msg);
        ++*step;
        break;
      }
      if (p->net && BrBvRank_GetList(w, list)) {
        for (s32 i = 0; i < list->count; ++i)
          list->secure[i] = (u8)BattleRec_GetHeaderValue(&list->entries[i].header, 5, 0);
        BrSeq_SetNext(seq, BrBvRank_SeqDownloadEnd);
        break;
      }
      list->count = 0;
      BrText_Print(w->text, p->res, BrBvRank_IsSearch(w) ? MSG_NONE_SEARCH : MSG_NONE);
      ++*step;
      break;
    }
    case 3: {
      u32 x = 0, y = 0;
      if (!QJL_HIDGetTouchPressedPoint(&x, &y)) break;
      BrBvRank_Feedback(w, x, y);
      QJL_SndSEPlay(SE_TOUCH);
      BrBvRank_Fade(w, FADE_OUT);
      ++*step;
      break;
    }
    case 4:
      if (BrBvRank_FadeEnded(w)) ++*step;
      break;
    default:
      BrProcSys_Pop(p->procSys);
      // This way out skips BrBvRank_SeqDelete, since no list, window or button exists yet;
      // BrBvRank_ProcExit frees the text.
      BrSeq_End(seq);
      break;
  }
}

// Fades out with the message still up, so that BrBvRank_SeqCreate swaps the text for the list
// while the screen is dark.
void BrBvRank_SeqDownloadEnd(BrSeq *seq, u32 *step, void *work) {
  BrBvRankWork *w = Work(work);
  if (*step == 0) {
    BrBvRank_Fade(w, FADE_OUT);
    *step = 1;
  } else if (BrBvRank_FadeEnded(w)) {
    BrSeq_SetNext(seq, BrBvRank_SeqCreate);
  }
}

static BrMsgWin *BrBvRank_Window(BrBvRankWork *w, u32 frame, u32 x, u32 y, u32 width, u32 height, s32 offX,
                                 s32 offY, u32 msgId) {
  BrMsgWin *win = BrMsgWin_Init(frame, x, y, width, height, WIN_PALETTE, w->queue, w->heap);
  BrMsgWin_SetPos(win, offX, offY, BR_MSGWIN_POS_XY);
  BrMsgWin_Print(win, BrRes_GetMsgData(w->param->res), msgId, BrRes_GetFont(w->param->res), COLOUR);
  return win;
}

void BrBvRank_SeqCreate(BrSeq *seq, u32 *, void *work) {
  BrBvRankWork *w = Work(work);
  BrBvRankParam *p = w->param;
  // There is no text when the screen is resumed, because BrBvRank_SeqConnect was skipped.
  if (w->text) BrText_Exit(w->text, p->res);
  w->text = nullptr;
  BrRes_LoadBG(p->res, BG_LIST, w->heap);
  BrRes_LoadOBJ(p->res, OBJ_LIST, w->heap);
  // Set as soon as both loads are done, so BrBvRank_DeleteParts unloads them even if the process
  // ends before the sequence does.
  w->resLoaded = 1;
  BrResObjData obj = {};
  BrRes_GetObjData(p->res, OBJ_LIST, &obj);
  const BrBtnPos back = {80, 168, 0, 0, 1};
  w->back = BrBtn_InitEx(&back, MSG_BACK, 96, 1, p->clunit, w->bmpOam, BrRes_GetFont(p->res), BrRes_GetMsgData(p->res),
                         &obj, w->heap);
  w->lowerWin = BrBvRank_Window(w, LOWER_FRAME, 11, 6, 10, 4, 0, 0, MSG_LOWER);
  // An unknown kind falls back to the first title instead of running past the messages.
  const u32 kind = p->listKind <= BR_BVRANK_KIND_SEARCH ? p->listKind : 0;
  w->upperWin = BrBvRank_Window(w, UPPER_FRAME, 3, 3, 26, 4, 0, 1, MSG_UPPER + kind);
  BrBvRankList_Init(&w->list, &p->data->videoList, p->res, p->clunit, w->ballEff[0], w->ballEff[1], p->listPos,
                    w->heap);
  w->listCreated = 1;
  BrSeq_SetNext(seq, BrBvRank_SeqFadeIn);
}

void BrBvRank_SeqFadeIn(BrSeq *seq, u32 *step, void *work) {
  BrBvRankWork *w = Work(work);
  if (*step == 0) {
    BrBvRank_Fade(w, FADE_IN);
    *step = 1;
  } else if (BrBvRank_FadeEnded(w)) {
    BrSeq_SetNext(seq, BrBvRank_SeqMain);
  }
}

// Runs each frame until a choice is made. The list moves first, so a touch picks from its current
// state. The back button is tested before the list area, and either choice queues the next screen
// before the fade out starts.
void BrBvRank_SeqMain(BrSeq *seq, u32 *, void *work) {
  BrBvRankWork *w = Work(work);
  BrBvRankParam *p = w->param;
  BrBvRankList_Main(&w->list, w->heap);
  u32 x = 0, y = 0;
  if (!QJL_HIDGetTouchPressedPoint(&x, &y)) return;
  if (w->back && BrBtn_GetTrg(w->back, x, y)) {
    BrBvRank_Feedback(w, x, y);
    BrProcSys_Pop(p->procSys);
    BrSeq_SetNext(seq, BrBvRank_SeqFadeOut);
    return;
  }
  if (!BrBvRank_GetTrgList(x, y)) return;
  BrVideoOutlineList *list = &p->data->videoList;
  const u32 chosen = BrBvRankList_GetSelect(&w->list);
  if (chosen >= (u32)list->count) {
    // The view could not show it: nothing is stored and the list stays.
    std::fprintf(stderr, "qzport: the recorder's ranking has no entry %u of %d\n", (unsigned)chosen,
                 (int)list->count);
    return;
  }
  // BrBvRank_SeqDelete destroys the list view, so the choice is stored in the shared data, which
  // outlives this screen.
  list->selected = (s32)chosen;
  BrProcSys_Push(p->procSys, SCREEN_RECORD);
  BrSeq_SetNext(seq, BrBvRank_SeqFadeOut);
  BrBvRank_Feedback(w, x, y);
}

void BrBvRank_SeqFadeOut(BrSeq *seq, u32 *step, void *work) {
  BrBvRankWork *w = Work(work);
  if (*step == 0) {
    BrBvRank_Fade(w, FADE_OUT);
    *step = 1;
  } else if (BrBvRank_FadeEnded(w)) {
    BrSeq_SetNext(seq, BrBvRank_SeqDelete);
  }
}

// Called from both BrBvRank_SeqDelete and BrBvRank_ProcExit. Each part is guarded and its guard
// cleared, so the second call does nothing after a normal end, while an abort in mid-sequence
// still gets everything freed.
static void BrBvRank_DeleteParts(BrBvRankWork *w) {
  BrBvRankParam *p = w->param;
  if (w->listCreated) BrBvRankList_Exit(&w->list);
  w->listCreated = 0;
  if (w->lowerWin) BrMsgWin_Exit(w->lowerWin);
  if (w->upperWin) BrMsgWin_Exit(w->upperWin);
  w->lowerWin = w->upperWin = nullptr;
  if (w->back) BrBtn_Exit(w->back);
  w->back = nullptr;
  if (w->resLoaded) {
    BrRes_UnloadOBJ(p->res, OBJ_LIST);
    BrRes_UnloadBG(p->res, BG_LIST);
  }
  w->resLoaded = 0;
}

void BrBvRank_SeqDelete(BrSeq *seq, u32 *, void *work) {
  BrBvRankWork *w = Work(work);
  BrBvRank_DeleteParts(w);
  QJL_BGSysLoadScr(LOWER_FRAME);
  QJL_BGSysLoadScr(UPPER_FRAME);
  BrSeq_End(seq);
}

// ---------------------------------------------------------------- process

static int BrBvRank_ProcInit(QJL_Proc *proc, int *, void *param, void *) {
  BrBvRankParam *p = (BrBvRankParam *)param;
  const HeapID heap = BrProcSys_GetHeapID(p->procSys);
  BrBvRankWork *w = (BrBvRankWork *)QJL_ProcInitSubsystem(proc, sizeof(BrBvRankWork), heap);
  // The null pointers and zero flags set here are what the guards in BrBvRank_DeleteParts and
  // BrBvRank_ProcMain test.
  std::memset(w, 0, sizeof(*w));
  w->param = p;
  w->heap = heap;
  w->bmpOam = BmpOam_Init(heap, p->clunit);
  w->queue = PrintQueue_CreateDefault(heap);
  w->ballEff[0] = BrBallEff_Init(p->clunit, p->res, 0, heap);
  w->ballEff[1] = BrBallEff_Init(p->clunit, p->res, 1, heap);
  // On a resumed visit the list is built straight from the videoList still held in the shared
  // data, with no new download.
  w->seq = BrSeq_Init(w, p->resumed == 1 ? BrBvRank_SeqCreate : BrBvRank_SeqConnect, heap);
  return 1;
}

static int BrBvRank_ProcMain(QJL_Proc *, int *, void *param, void *work) {
  BrBvRankWork *w = (BrBvRankWork *)work;
  BrBvRankParam *p = (BrBvRankParam *)param;
  // A result of 2 ends the process at once, without a fade or the delete sequence;
  // BrBvRank_ProcExit then does the cleaning up.
  if (BrNet_CheckError(p->net) == 2) {
    BrProcSys_Abort(p->procSys);
    return 1;
  }
  BrSeq_Main(w->seq);
  // Returns before the effects and windows are run, since BrBvRank_SeqDelete may just have deleted
  // the windows.
  if (BrSeq_IsEnd(w->seq)) return 1;
  BrBallEff_Main(w->ballEff[0]);
  BrBallEff_Main(w->ballEff[1]);
  PrintQueue_Main(w->queue);
  if (w->lowerWin) BrMsgWin_Main(w->lowerWin);
  if (w->upperWin) BrMsgWin_Main(w->upperWin);
  if (w->text) BrText_Main(w->text);
  return 0;
}

static int BrBvRank_ProcExit(QJL_Proc *proc, int *, void *, void *work) {
  BrBvRankWork *w = (BrBvRankWork *)work;
  // The windows and the button were made with the print queue and bmpOam, so they go before those
  // two are freed.
  BrBvRank_DeleteParts(w);
  BrSeq_Exit(w->seq);
  if (w->text) BrText_Exit(w->text, w->param->res);
  BrBallEff_Exit(w->ballEff[0]);
  BrBallEff_Exit(w->ballEff[1]);
  BmpOam_Exit(w->bmpOam);
  PrintQueue_Free(w->queue);
  QJL_ProcReleaseSubsystem(proc);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS BR_BVRANK_PROC_FUNCTIONS = {BrBvRank_ProcInit, BrBvRank_ProcMain, BrBvRank_ProcExit};

}  // namespace QZ_NS
