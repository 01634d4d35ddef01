// The recorder's creature search. Its letter rectangles and boundaries come
// from the image, so every index into them is held to the tables' sizes.
#include "m2/br_vosksearch.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/cl_act.h"
#include "m2/key.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/voskzuv.h"
#include "m2/wordset.h"

namespace QZ_NS {

// One entry more than there are groups, because a group's end is the next group's start: group g
// covers order entries index[g] up to, but not including, index[g + 1].
QZ_MACHDATA static u16 sc_vosksearch_letter_index[BR_VOSKSEARCH_GROUPS + 1] = {};
QZ_ASSET(QZ_GAME_CODE, "br_vosksearch_sc_vosksearch_letter_index", sc_vosksearch_letter_index, "u16")
QZ_MACHDATA static u8 sc_vosksearch_touch_rects[(BR_VOSKSEARCH_GROUPS + 1) * 4] = {};
// Four bytes to a rectangle, in the order top, bottom, left, right, all inclusive. A top of 255
// ends the list early.
QZ_ASSET(QZ_GAME_CODE, "br_vosksearch_sc_vosksearch_touch_rects", sc_vosksearch_touch_rects, "u8")
QZ_MACHDATA static BrListParam sc_vosksearch_list_param = {};
QZ_ASSET(QZ_GAME_CODE, "br_vosksearch_sc_vosksearch_list_param", sc_vosksearch_list_param,
         "ptr,u32,u8*8,u32,ptr*5")

enum : u32 {
  ORDER_ARC = 97,
  ORDER_FILE = 5,
  NAMES_FILE = 90,
  LETTER_FRAME = 4,
  LETTER_PALETTE = 14,
  LETTER_MSG = 58,
  BACK_MSG = 4,
  BACK_X = 80,
  BACK_Y = 168,
  BACK_WIDTH = 96,
  BACK_OBJ = 6,
  BG_LETTERS = 20,
  BG_LIST = 21,
  COLOUR_SEEN = 0x3DA0,
  COLOUR_UNSEEN = 0x2DA0,
  SE_CHOSEN = 1795,
  SE_REFUSED = 1796,
  BALL_TOUCH = 1,
  FADE_KIND = 2,
  FADE_SUB = 2,
  FADE_IN = 0,
  FADE_OUT = 1,
  STATE_DONE = 10,
};

// The group's part of the name order, held to the table's length.
static void BrVoskSearch_GroupRange(const BrVoskSearch *s, u32 group, u32 *from, u32 *to) {
  // With index entries 10 and 25 and an order of 20 names, the range becomes 10 to 20. If both lie
  // past the end, or the second is below the first, from equals to and the caller's loop does not
  // run.
  u32 a = sc_vosksearch_letter_index[group], b = sc_vosksearch_letter_index[group + 1];
  if (a > s->orderCount) a = s->orderCount;
  if (b > s->orderCount) b = s->orderCount;
  *from = a;
  *to = b < a ? a : b;
}

// Gives the first group whose rectangle holds the point, or -1. The unsigned subtraction tests
// both edges in one comparison: for left 16 and right 47, x = 10 wraps to a huge number, which is
// above 31 and misses, while x = 47 gives 31 and hits.
static int BrVoskSearch_LetterAt(u32 x, u32 y) {
  for (u32 i = 0; i < BR_VOSKSEARCH_GROUPS; ++i) {
    const u8 *r = &sc_vosksearch_touch_rects[i * 4];
    if (r[0] == 255) break;
    if ((u32)(x - r[2]) <= (u32)(r[3] - r[2]) && (u32)(y - r[0]) <= (u32)(r[1] - r[0])) return (int)i;
  }
  return -1;
}

// Builds the work and settles which letters can be chosen; nothing is drawn until
// BrVoskSearch_StartUp. The resources, sprite unit, fade and effects are borrowed from the caller,
// while the print queue and the name order belong to this work and go in BrVoskSearch_Exit.
BrVoskSearch *BrVoskSearch_Init(VoskZuvSave *index, BrRes *res, ClActUnit *cellUnit, BmpOam *bmpOam, BrFade *fade,
                                BrBallEff *cursorEffect, BrBallEff *touchEffect, HeapID heap) {
  BrVoskSearch *s = (BrVoskSearch *)QJL_HeapAlloc(heap, sizeof(BrVoskSearch), TRUE);
  std::memset(s, 0, sizeof(*s));
  s->heap = heap;
  s->index = index;
  s->res = res;
  s->cellUnit = cellUnit;
  s->bmpOam = bmpOam;
  s->fade = fade;
  s->cursorEffect = cursorEffect;
  s->touchEffect = touchEffect;
  s->queue = PrintQueue_CreateDefault(heap);
  u32 bytes = 0;
  s->order = (u16 *)QJL_ArcSysReadHeapNewLZGetLen(ORDER_ARC, ORDER_FILE, TRUE, (HeapID)(heap | HEAPID_TAIL), &bytes);
  // The order is a list of 16-bit creature numbers, so 200 bytes make 100 entries. A failed load
  // gives a count of 0, which makes each group's range empty.
  s->orderCount = s->order ? bytes / 2 : 0;
  if (!s->order) std::fprintf(stderr, "qzport: the creature search has no name order; every letter is empty\n");
  // A letter is open when at least one creature in its group has been seen, so the scan stops at
  // the first. The flags are worked out once here and reused whenever the letters page comes back.
  for (u32 g = 0; g < BR_VOSKSEARCH_GROUPS; ++g) {
    u32 from, to;
    BrVoskSearch_GroupRange(s, g, &from, &to);
    for (u32 i = from; i < to && !s->seen[g]; ++i)
      if (index && VoskZuv_IsSeen(index, s->order[i])) s->seen[g] = 1;
  }
  return s;
}

static void BrVoskSearch_LettersUp(BrVoskSearch *s) {
  BrRes_LoadBG(s->res, BG_LETTERS, s->heap);
  QJL_Font *font = BrRes_GetFont(s->res);
  QJL_MsgData *msg = BrRes_GetMsgData(s->res);
  for (u32 g = 0; g < BR_VOSKSEARCH_GROUPS; ++g) {
    // Five letters to a row, six tiles apart: group 7 lands in column 2, so x is 14, and in the
    // second row, so y is 10.
    const u32 x = (g % 5) * 6 + 2, y = g < 5 ? 4 : 10;
    BrMsgWin *win = BrMsgWin_Init(LETTER_FRAME, x, y, 4, 2, LETTER_PALETTE, s->queue, s->heap);
    BrMsgWin_SetPos(win, 0, 0, BR_MSGWIN_POS_CENTRE);
    BrMsgWin_Print(win, msg, LETTER_MSG + g, font, (u16)(s->seen[g] ? COLOUR_SEEN : COLOUR_UNSEEN));
    s->letters[g] = win;
  }
}

// The windows go before the queue is cleared, and their pointers are nulled so that
// BrVoskSearch_Main passes over them while the list page is up.
static void BrVoskSearch_LettersDown(BrVoskSearch *s) {
  for (u32 g = 0; g < BR_VOSKSEARCH_GROUPS; ++g) {
    if (s->letters[g]) BrMsgWin_Exit(s->letters[g]);
    s->letters[g] = nullptr;
  }
  PrintQueue_Clear(s->queue);
  BrRes_UnloadBG(s->res, BG_LETTERS);
}

// foundCount bounds the walk over the names, so it is reset last. With the pointers nulled as
// well, a second call finds nothing to free, which lets both BrVoskSearch_ListUp and
// BrVoskSearch_Exit call this without asking what is held.
static void BrVoskSearch_FreeOptions(BrVoskSearch *s) {
  for (u32 i = 0; s->names && i < s->foundCount; ++i)
    if (s->names[i]) QJL_StrBufFree(s->names[i]);
  if (s->names) QJL_HeapFree(s->names);
  if (s->options) QJL_HeapFree(s->options);
  if (s->found) QJL_HeapFree(s->found);
  s->names = nullptr;
  s->options = nullptr;
  s->found = nullptr;
  s->foundCount = 0;
}

static void BrVoskSearch_ListUp(BrVoskSearch *s) {
  BrRes_LoadBG(s->res, BG_LIST, s->heap);
  // Besides freeing an earlier list, this sets foundCount to 0, which the appending loop below
  // counts up from.
  BrVoskSearch_FreeOptions(s);
  u32 from, to;
  BrVoskSearch_GroupRange(s, s->group, &from, &to);
  // Room for the whole group, seen or not, and for at least one entry so that an empty group does
  // not ask for a block of no bytes.
  const u32 room = to > from ? to - from : 1;
  s->found = (u16 *)QJL_HeapAlloc(s->heap, room * sizeof(u16), TRUE);
  for (u32 i = from; i < to; ++i)
    if (s->index && VoskZuv_IsSeen(s->index, s->order[i])) s->found[s->foundCount++] = s->order[i];
  const u32 n = s->foundCount ? s->foundCount : 1;
  s->names = (QJL_StrBuf **)QJL_HeapAlloc(s->heap, n * sizeof(QJL_StrBuf *), TRUE);
  s->options = (BrListItem *)QJL_HeapAlloc(s->heap, n * sizeof(BrListItem), TRUE);
  std::memset(s->names, 0, n * sizeof(QJL_StrBuf *));
  std::memset(s->options, 0, n * sizeof(BrListItem));
  QJL_MsgData *names = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, NAMES_FILE, s->heap);
  for (u32 i = 0; i < s->foundCount; ++i) {
    s->names[i] = QJL_StrBufCreate(32, s->heap);
    if (names) QJL_MsgDataLoadStrbuf(names, s->found[i], s->names[i]);
    // The item borrows the string held in names, so the strings and the items have to outlive the
    // list made from them.
    s->options[i].str = s->names[i];
    s->options[i].value = s->found[i];
  }
  if (names) QJL_MsgDataFree(names);
  // Work on a copy: the table supplies the fixed settings, and the fields that change with each
  // list are filled in here without touching it.
  BrListParam param = sc_vosksearch_list_param;
  param.items = s->options;
  param.count = s->foundCount;
  param.res = s->res;
  param.cellUnit = s->cellUnit;
  param.cursorEffect = s->cursorEffect;
  param.touchEffect = s->touchEffect;
  param.restore = nullptr;
  s->list = BrList_Init(&param, s->heap);
}

// Leaves the options alone, since the list still points at them until BrList_Exit has run. The
// caller frees them afterwards.
static void BrVoskSearch_ListDown(BrVoskSearch *s) {
  if (s->list) BrList_Exit(s->list);
  s->list = nullptr;
  BrRes_UnloadBG(s->res, BG_LIST);
}

void BrVoskSearch_StartUp(BrVoskSearch *s) {
  BrResObjData obj = {};
  BrRes_GetObjData(s->res, BACK_OBJ, &obj);
  const BrBtnPos at = {(s16)BACK_X, (s16)BACK_Y, 0, 0, 1};
  s->back = BrBtn_InitEx(&at, BACK_MSG, BACK_WIDTH, 1, s->cellUnit, s->bmpOam, BrRes_GetFont(s->res),
                         BrRes_GetMsgData(s->res), &obj, s->heap);
  s->page = 0;
  BrVoskSearch_LettersUp(s);
  // Set after the button and letters exist, because BrVoskSearch_Main starts running the states as
  // soon as it sees this flag.
  s->active = 1;
}

// The point is kept in the work, not on the stack, so the address handed to the effect stays valid
// after this returns.
static void BrVoskSearch_TouchEffect(BrVoskSearch *s, u32 x, u32 y) {
  s->touch.x = (s32)x;
  s->touch.y = (s32)y;
  if (s->touchEffect) BrBallEff_Start(s->touchEffect, BALL_TOUCH, &s->touch);
}

// One step per frame. A page change goes through 4 (wait for the touch effect), 5 (fade out), 6
// (swap the pages) and 7 (fade in), then on to nextPage, whose value is itself a state. Leaving
// goes through 8 and 9 to 10, where done is set.
static void BrVoskSearch_Run(BrVoskSearch *s) {
  u32 x = 0, y = 0;
  switch (s->state) {
    case 0:
    case 1:
    case 8:
    case 9:
      ++s->state;
      break;
    case BR_VOSKSEARCH_PAGE_LETTERS: {
      const BOOL pressed = QJL_HIDGetTouchPressedPoint(&x, &y);
      int chosen = -1;
      if (pressed) {
        int g = BrVoskSearch_LetterAt(x, y);
        if (g >= 0 && s->seen[g]) {
          BrVoskSearch_TouchEffect(s, x, y);
          QJL_SndSEPlay(SE_CHOSEN);
          chosen = g;
        } else if (g >= 0) {
          QJL_SndSEPlay(SE_REFUSED);
        }
      }
      // The back button is tested after the letters and wins if a touch hits both: the chosen
      // letter is then dropped, though its sound has already been asked for.
      if (pressed && s->back && BrBtn_GetTrg(s->back, x, y)) {
        BrVoskSearch_TouchEffect(s, x, y);
        s->result = BR_VOSKSEARCH_RESULT_BACK;
        s->state = 8;
      } else if (chosen >= 0) {
        s->group = (u32)chosen;
        s->nextPage = BR_VOSKSEARCH_PAGE_LIST;
        s->state = 4;
      }
      break;
    }
    case BR_VOSKSEARCH_PAGE_LIST: {
      // The list runs first, so a selection made this frame is seen below. A touch on the back
      // button still takes precedence over it.
      if (s->list) BrList_Main(s->list);
      const BOOL pressed = QJL_HIDGetTouchPressedPoint(&x, &y);
      if (pressed && s->back && BrBtn_GetTrg(s->back, x, y)) {
        BrVoskSearch_TouchEffect(s, x, y);
        s->nextPage = BR_VOSKSEARCH_PAGE_LETTERS;
        s->state = 4;
      } else if (s->list && BrList_GetSelect(s->list) != -1) {
        s->result = BR_VOSKSEARCH_RESULT_CHOSEN;
        s->species = (u32)BrList_GetSelect(s->list);
        s->state = 8;
      }
      break;
    }
    case 4:
      if (!s->touchEffect || BrBallEff_IsEnd(s->touchEffect)) {
        BrFade_StartFade(s->fade, FADE_KIND, FADE_SUB, FADE_OUT);
        s->state = 5;
      }
      break;
    case 5:
      if (BrFade_IsEnd(s->fade)) s->state = 6;
      break;
    case 6:
      // The swap happens between the two fades, and the old page is taken down before the new one
      // goes up. On the way back the list must end before its options are freed.
      if (s->nextPage == BR_VOSKSEARCH_PAGE_LIST) {
        BrVoskSearch_LettersDown(s);
        BrVoskSearch_ListUp(s);
        s->page = 1;
      } else {
        BrVoskSearch_ListDown(s);
        BrVoskSearch_FreeOptions(s);
        BrVoskSearch_LettersUp(s);
        s->page = 0;
      }
      BrFade_StartFade(s->fade, FADE_KIND, FADE_SUB, FADE_IN);
      s->state = 7;
      break;
    case 7:
      if (BrFade_IsEnd(s->fade)) s->state = s->nextPage;
      break;
    default:
      s->done = 1;
      break;
  }
}

// The result tells whether printing has settled, not whether the search is over;
// BrVoskSearch_GetSelect answers that. The loop does not stop at a busy window, so the others
// still get their turn this frame.
BOOL BrVoskSearch_Main(BrVoskSearch *s) {
  if (s->active) BrVoskSearch_Run(s);
  BOOL idle = TRUE;
  for (u32 g = 0; g < BR_VOSKSEARCH_GROUPS; ++g)
    if (s->letters[g] && !BrMsgWin_Main(s->letters[g])) idle = FALSE;
  return idle && PrintQueue_IsEmpty(s->queue) ? TRUE : FALSE;
}

void BrVoskSearch_PrintMain(BrVoskSearch *s) { PrintQueue_Main(s->queue); }

// Gives no result until the closing states have run out. species is written only for a chosen
// creature, so after a back the caller's value is unchanged.
u32 BrVoskSearch_GetSelect(const BrVoskSearch *s, u32 *species) {
  if (!s->done) return BR_VOSKSEARCH_RESULT_NONE;
  if (s->result == BR_VOSKSEARCH_RESULT_CHOSEN && species) *species = s->species;
  return s->result;
}

// Takes down whichever page is up, as recorded in page. A list's options are left for
// BrVoskSearch_Exit.
void BrVoskSearch_CleanUp(BrVoskSearch *s) {
  s->active = 0;
  if (s->page == 0)
    BrVoskSearch_LettersDown(s);
  else
    BrVoskSearch_ListDown(s);
  if (s->back) BrBtn_Exit(s->back);
  s->back = nullptr;
}

// Call after BrVoskSearch_CleanUp: the list reads the options and the letter windows print through
// the queue, and both are freed here.
void BrVoskSearch_Exit(BrVoskSearch *s) {
  BrVoskSearch_FreeOptions(s);
  if (s->order) QJL_HeapFree(s->order);
  PrintQueue_Free(s->queue);
  QJL_HeapFree(s);
}

}  // namespace QZ_NS
