// The recorder's battle subway records: the battle points and, per mode tab,
// whether a challenge is under way and the current and best streaks.
#pragma once
#include "base/qz_types.h"
#include "m2/br_ball.h"
#include "m2/br_btn.h"
#include "m2/br_core.h"
#include "m2/br_res.h"
#include "m2/br_util.h"
#include "m2/heap.h"

namespace QZ_NS {

struct BmpOam;
struct BSubwayScoreData;
struct ClActor;
struct ClActUnit;
struct GameData;
struct PrintQueue;

enum : u32 {
  BR_BTLSUBWAY_TABS = 4,
  BR_BTLSUBWAY_MENU_RECTS = 5,
  BR_BTLSUBWAY_PAGE_WINS = 16,
  BR_BTLSUBWAY_BP_DIGITS = 4,
  BR_BTLSUBWAY_TAB_TOP = 0,
  BR_BTLSUBWAY_TAB_SINGLE = 1,
  BR_BTLSUBWAY_TAB_DOUBLE = 2,
  BR_BTLSUBWAY_TAB_MULTI = 3,
  BR_BTLSUBWAY_TAB_WIFI = 4,
};

struct BrBtlSubwayWinRow {
  u8 x, y, width, height;  // characters
  u32 msgId;
};
static_assert(sizeof(BrBtlSubwayWinRow) == 8, "a window row");

struct BrBtlSubwayRect {
  u32 left, top, right, bottom;  // pixels, inclusive
};
static_assert(sizeof(BrBtlSubwayRect) == 16, "a touch rectangle");

struct BrBtlSubwayBp {
  ClActor *label;
  ClActor *digit[BR_BTLSUBWAY_BP_DIGITS];  // thousands to ones
};

struct BrBtlSubwayWork {
  BmpOam *bmpOam;
  PrintQueue *queue;
  BrBtlSubwayBp bp;
  BrMsgWin *text;
  BrBtn *back;
  BrMsgWin *tabWin[BR_BTLSUBWAY_TABS];
  BrMsgWin *pageWin[BR_BTLSUBWAY_PAGE_WINS];
  BrBallEff *ball;
  u32 selected;
  HeapID heap;
  BrBtlSubwayParam *param;
  BrBallPos touch;
};

BOOL BrBtlSubway_IsSuperSingle(BSubwayScoreData *score, GameData *gameData);
BOOL BrBtlSubway_IsSuperDouble(BSubwayScoreData *score, GameData *gameData);
BOOL BrBtlSubway_IsSuperMulti(BSubwayScoreData *score, GameData *gameData);
void BrBtlSubway_CreateMenu(BrBtlSubwayWork *work);
void BrBtlSubway_DeleteMenu(BrBtlSubwayWork *work);
void BrBtlSubway_CreateTop(BrBtlSubwayWork *work);
void BrBtlSubway_CreateSingle(BrBtlSubwayWork *work);
void BrBtlSubway_CreateDouble(BrBtlSubwayWork *work);
void BrBtlSubway_CreateMulti(BrBtlSubwayWork *work);
void BrBtlSubway_CreateWifi(BrBtlSubwayWork *work);
// Deletes whichever page is shown, the top page included.
void BrBtlSubway_DeletePage(BrBtlSubwayWork *work);
// The tab (1-4) whose rectangle holds the point, other than the selected one;
// 0 when none does.
u32 BrBtlSubway_GetTrgMenu(BrBtlSubwayWork *work, u32 x, u32 y);
void BrBtlSubwayBp_Init(BrBtlSubwayBp *display, ClActUnit *unit, const BrResObjData *obj, u32 value, s16 x, s16 y,
                        HeapID heap);
void BrBtlSubwayBp_SetValue(BrBtlSubwayBp *display, u32 value);
void BrBtlSubwayBp_Exit(BrBtlSubwayBp *display);

}  // namespace QZ_NS
