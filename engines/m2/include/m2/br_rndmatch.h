// The recorder's random match records: the player's ratings and the wins and
// losses of the rated and free rules, one page at a time, chosen by tabs.
#pragma once
#include "base/qz_types.h"
#include "m2/br_ball.h"
#include "m2/br_btn.h"
#include "m2/br_core.h"
#include "m2/br_util.h"
#include "m2/heap.h"

namespace QZ_NS {

struct BmpOam;
struct PrintQueue;

enum : u32 {
  BR_RNDMATCH_MENU_WINS = 3,
  BR_RNDMATCH_MENU_RECTS = 4,
  BR_RNDMATCH_RATING_WINS = 12,
  BR_RNDMATCH_PAGE_WINS = 18,
  BR_RNDMATCH_TAB_NONE = 0,
  BR_RNDMATCH_TAB_RATING = 1,
  BR_RNDMATCH_TAB_RATE = 2,
  BR_RNDMATCH_TAB_FREE = 3,
};

struct BrRndMatchWinRow {
  u8 x, y, width, height;  // characters
  u32 msgId;
};
static_assert(sizeof(BrRndMatchWinRow) == 8, "a window row");

struct BrRndMatchRect {
  u32 left, top, right, bottom;  // pixels, inclusive
};
static_assert(sizeof(BrRndMatchRect) == 16, "a touch rectangle");

struct BrRndMatchWork {
  BmpOam *bmpOam;
  PrintQueue *queue;
  BrMsgWin *text;
  BrBtn *back;
  BrMsgWin *menuWin[BR_RNDMATCH_MENU_WINS];
  BrMsgWin *pageWin[BR_RNDMATCH_PAGE_WINS];
  BrBallEff *ball;
  s32 selected;
  HeapID heap;
  BrRndMatchParam *param;
  BrBallPos touch;
};

void BrRndMatch_CreateTop(BrRndMatchWork *work);
void BrRndMatch_CreateMenu(BrRndMatchWork *work);
void BrRndMatch_DeleteMenu(BrRndMatchWork *work);
void BrRndMatch_CreateRating(BrRndMatchWork *work);
void BrRndMatch_CreateRate(BrRndMatchWork *work);
void BrRndMatch_CreateFree(BrRndMatchWork *work);
// Deletes the shown page and the text box.
void BrRndMatch_DeletePage(BrRndMatchWork *work);
// The tab (1-3) whose rectangle holds the point, other than the selected one;
// 0 when none does.
u32 BrRndMatch_GetTrgMenu(BrRndMatchWork *work, u32 x, u32 y);

}  // namespace QZ_NS
