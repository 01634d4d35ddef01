// The recorder's battle video search: the player sets up to three conditions
// (creature, own area, battle mode); the search button hands them to the
// ranking screen, which sends the search and lists what it finds.
#pragma once
#include "base/qz_types.h"
#include "m2/br_ball.h"
#include "m2/br_btn.h"
#include "m2/br_core.h"
#include "m2/br_res.h"
#include "m2/br_util.h"
#include "m2/br_vosksearch.h"
#include "m2/heap.h"

namespace QZ_NS {

struct BmpOam;
struct PrintQueue;
struct QJL_StrBuf;

enum : u32 {
  BR_BVSEARCH_PAGE_MENU = 0,
  BR_BVSEARCH_PAGE_MODE = 1,
  BR_BVSEARCH_PAGE_VOSK = 2,
  BR_BVSEARCH_PAGES = 3,
  BR_BVSEARCH_MODE_NONE = 19,
  BR_BVSEARCH_SPECIES_NONE = 0xFFFF,
  BR_BVSEARCH_AREA_NONE = 255,
  BR_BVSEARCH_SUMMARY_WINS = 6,
  BR_BVSEARCH_MENU_WINS = 3,
  BR_BVSEARCH_MENU_NONE = 3,  // no condition area touched
  BR_BVSEARCH_LINE_MODE = 0,
  BR_BVSEARCH_LINE_VOSK = 1,
  BR_BVSEARCH_LINE_AREA = 2,
};

struct BrBvSearchWinRow {
  u8 x, y, width, height;
  u32 msgId;
};
static_assert(sizeof(BrBvSearchWinRow) == 8, "a search window row");

struct BrBvSearchRect {
  u32 left, top, right, bottom;
};

struct BrBvSearchBtnRow {
  u8 x, y, anmSeq, pad;
  u16 msgId;
};
static_assert(sizeof(BrBvSearchBtnRow) == 6, "a search button row");

struct BrBvSearchWork {
  BrMsgWin *menuWin[BR_BVSEARCH_MENU_WINS];
  BrBtn *btn[2];  // the menu page's back and search; the mode page's back
  BrListItem *options;
  QJL_StrBuf **optionText;
  BrList *list;
  BrVoskSearch *vosk;
  BrMsgWin *summary[BR_BVSEARCH_SUMMARY_WINS];
  BrMsgWin *text;
  BrBallEff *ballEff[2];  // [0] upper, [1] lower
  BmpOam *bmpOam;
  PrintQueue *queue;
  u32 page;
  s32 nextPage;  // -1 leaves the screen
  HeapID heap;
  BrBallPos touch;
};

typedef BOOL (*BrBvSearchPageFunc)(BrBvSearchWork *work, BrBvSearchParam *param);
struct BrBvSearchPage {
  BrBvSearchPageFunc init, main, exit;
};

extern PROC_FUNCTIONS BR_BVSEARCH_PROC_FUNCTIONS;

BOOL BrBvSearch_MenuInit(BrBvSearchWork *work, BrBvSearchParam *param);
BOOL BrBvSearch_MenuMain(BrBvSearchWork *work, BrBvSearchParam *param);
BOOL BrBvSearch_MenuExit(BrBvSearchWork *work, BrBvSearchParam *param);
BOOL BrBvSearch_ModeInit(BrBvSearchWork *work, BrBvSearchParam *param);
BOOL BrBvSearch_ModeMain(BrBvSearchWork *work, BrBvSearchParam *param);
BOOL BrBvSearch_ModeExit(BrBvSearchWork *work, BrBvSearchParam *param);
BOOL BrBvSearch_VoskInit(BrBvSearchWork *work, BrBvSearchParam *param);
BOOL BrBvSearch_VoskMain(BrBvSearchWork *work, BrBvSearchParam *param);
BOOL BrBvSearch_VoskExit(BrBvSearchWork *work, BrBvSearchParam *param);

// The first condition area holding this frame's press (0 mode, 1 creature,
// 2 area), or 3.
u32 BrBvSearch_GetTrgMenu(void);
void BrBvSearch_PrintMainDisplay(BrBvSearchWork *work, BrBvSearchParam *param, u32 kind);

}  // namespace QZ_NS
