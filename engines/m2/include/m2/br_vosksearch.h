// The recorder's creature search: the player picks a creature by the first
// letter of its name, among the creatures the index has seen.
#pragma once
#include "base/qz_types.h"
#include "m2/br_ball.h"
#include "m2/br_btn.h"
#include "m2/br_res.h"
#include "m2/br_util.h"
#include "m2/heap.h"

namespace QZ_NS {

struct BmpOam;
struct ClActUnit;
struct PrintQueue;
struct VoskZuvSave;

enum : u32 {
  BR_VOSKSEARCH_GROUPS = 9,
  BR_VOSKSEARCH_PAGE_LETTERS = 2,
  BR_VOSKSEARCH_PAGE_LIST = 3,
  BR_VOSKSEARCH_RESULT_NONE = 0,
  BR_VOSKSEARCH_RESULT_BACK = 1,
  BR_VOSKSEARCH_RESULT_CHOSEN = 2,
};

struct BrVoskSearch {
  u32 state;
  u32 nextPage;
  u32 result;
  u32 group;
  u32 species;
  u32 done;
  HeapID heap;
  u8 seen[BR_VOSKSEARCH_GROUPS];
  BrRes *res;
  BrFade *fade;
  ClActUnit *cellUnit;
  BmpOam *bmpOam;
  BrBtn *back;
  PrintQueue *queue;
  BrMsgWin *letters[BR_VOSKSEARCH_GROUPS];
  BrListItem *options;
  QJL_StrBuf **names;
  BrList *list;
  u32 page;  // 0 letters, 1 list
  u32 active;
  BrBallEff *cursorEffect;
  BrBallEff *touchEffect;
  BrBallPos touch;  // where the touch effect points
  VoskZuvSave *index;
  u16 *order;
  u32 orderCount;
  u16 *found;
  u32 foundCount;
};

BrVoskSearch *BrVoskSearch_Init(VoskZuvSave *index, BrRes *res, ClActUnit *cellUnit, BmpOam *bmpOam, BrFade *fade,
                                BrBallEff *cursorEffect, BrBallEff *touchEffect, HeapID heap);
void BrVoskSearch_StartUp(BrVoskSearch *search);
// True when its windows and print queue are idle.
BOOL BrVoskSearch_Main(BrVoskSearch *search);
void BrVoskSearch_PrintMain(BrVoskSearch *search);
u32 BrVoskSearch_GetSelect(const BrVoskSearch *search, u32 *species);
void BrVoskSearch_CleanUp(BrVoskSearch *search);
void BrVoskSearch_Exit(BrVoskSearch *search);

}  // namespace QZ_NS
