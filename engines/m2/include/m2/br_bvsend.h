// The recorder's video send and delete: the own video is uploaded and the
// number it was registered under is shown; a stored video is deleted from
// the save after two questions.
#pragma once
#include "base/qz_types.h"
#include "m2/br_ball.h"
#include "m2/br_core.h"
#include "m2/br_util.h"
#include "m2/heap.h"
#include "m2/proc.h"

namespace QZ_NS {

struct PrintQueue;

enum : u32 {
  BR_BVSEND_WAIT = 96,
  BR_BVSEND_HEAP = 89,
  BR_BVDELETE_WAIT = 96,
  BR_BVDELETE_MSG_FAILED = 341,
};

struct BrBvSendWork {
  PrintQueue *queue;
  BrSeq *seq;
  HeapID heap;
  BrMsgWin *text;
  BrBallEff *ballEff[2];
  BrBvSendParam *param;
  u32 counter;
  BrBallPos touch;
  BrBallPos busy;
};

struct BrBvDeleteWork {
  PrintQueue *queue;
  BrMsgWin *text;
  BrSeq *seq;
  BrMsgWin *confirmWin[2];
  BrBallEff *ballEff[2];
  HeapID heap;
  BrBvDeleteParam *param;
  u32 counter;
  u32 confirmShown;
  BrBallPos touch;
  BrBallPos busy;
};

extern PROC_FUNCTIONS BR_BVSEND_PROC_FUNCTIONS;
extern PROC_FUNCTIONS BR_BVDELETE_PROC_FUNCTIONS;

void BrBvSend_SeqFadeIn(BrSeq *seq, u32 *step, void *work);
void BrBvSend_SeqMain(BrSeq *seq, u32 *step, void *work);
void BrBvSend_SeqFadeOut(BrSeq *seq, u32 *step, void *work);
void BrBvDelete_SeqFadeIn(BrSeq *seq, u32 *step, void *work);
void BrBvDelete_SeqMain(BrSeq *seq, u32 *step, void *work);
void BrBvDelete_SeqFadeOut(BrSeq *seq, u32 *step, void *work);

}  // namespace QZ_NS
