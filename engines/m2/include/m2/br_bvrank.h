// The recorder's battle video ranking: a downloaded list of up to 30 video
// outlines, one of three rankings or a search's result, shown as a sliding
// list of rank and uploader rows beside the videos' creatures.
#pragma once
#include "base/qz_types.h"
#include "m2/br_ball.h"
#include "m2/br_btn.h"
#include "m2/br_core.h"
#include "m2/br_main.h"
#include "m2/br_res.h"
#include "m2/br_util.h"
#include "m2/heap.h"

namespace QZ_NS {

struct BmpOam;
struct ClActor;
struct ClActUnit;
struct PrintQueue;
struct QJL_WordSet;

enum : u32 {
  BR_BVRANK_ROWS = 5,
  BR_BVRANK_ICONS = 6,
  BR_BVRANK_KIND_SEARCH = 3,
  BR_BVRANK_DOWNLOAD_WAIT = 96,
};

// The creatures a video shows: species, forms and gender bits, closed up.
struct BrBvRankVosk {
  u32 species[BR_BVRANK_ICONS];
  u32 form[BR_BVRANK_ICONS];
  u32 gender[BR_BVRANK_ICONS];
};

struct BrBvRankList {
  BrListItem *options;
  BrList *list;
  QJL_WordSet *words;
  BrBallEff *ballUpper, *ballLower;
  s32 iconPltt, iconCells;
  s32 iconChars[BR_BVRANK_ROWS][BR_BVRANK_ICONS];
  s32 ring;  // the slot row that takes the next row revealed below
  ClActor *icon[BR_BVRANK_ROWS][BR_BVRANK_ICONS];
  BrVideoOutlineList *outlines;
  u32 rows;  // rows with icons
};

struct BrBvRankWork {
  BmpOam *bmpOam;
  BrBtn *back;
  BrMsgWin *lowerWin, *upperWin;
  BrSeq *seq;
  PrintQueue *queue;
  HeapID heap;
  BrBallEff *ballEff[2];  // [0] upper (busy), [1] lower (touch feedback)
  BrMsgWin *text;
  BrBvRankList list;
  u32 listCreated, resLoaded;
  BrBvRankParam *param;
  u32 counter;
  u64 block[2];  // the request's parameter
  BrBallPos touch, busy;
};

extern PROC_FUNCTIONS BR_BVRANK_PROC_FUNCTIONS;

void BrBvRank_SeqConnect(BrSeq *seq, u32 *step, void *work);
void BrBvRank_SeqDownload(BrSeq *seq, u32 *step, void *work);
void BrBvRank_SeqDownloadEnd(BrSeq *seq, u32 *step, void *work);
void BrBvRank_SeqCreate(BrSeq *seq, u32 *step, void *work);
void BrBvRank_SeqFadeIn(BrSeq *seq, u32 *step, void *work);
void BrBvRank_SeqMain(BrSeq *seq, u32 *step, void *work);
void BrBvRank_SeqFadeOut(BrSeq *seq, u32 *step, void *work);
void BrBvRank_SeqDelete(BrSeq *seq, u32 *step, void *work);

BOOL BrBvRank_GetTrgList(u32 x, u32 y);
void BrBvRank_GetVoskData(const BrVideoOutline *outline, BrBvRankVosk *out);

void BrBvRankList_Init(BrBvRankList *list, BrVideoOutlineList *outlines, BrRes *res, ClActUnit *cellUnit,
                       BrBallEff *ballUpper, BrBallEff *ballLower, u16 *savedPos, HeapID heap);
void BrBvRankList_Main(BrBvRankList *list, HeapID heap);
u32 BrBvRankList_GetSelect(const BrBvRankList *list);
void BrBvRankList_Exit(BrBvRankList *list);
void BrBvRankList_CreateIcons(BrBvRankList *list, ClActUnit *cellUnit, HeapID heap);
void BrBvRankList_ScrollIcons(BrBvRankList *list, u32 top, s32 direction, HeapID heap);
void BrBvRankList_DeleteIcons(BrBvRankList *list);

}  // namespace QZ_NS
