// The battle recorder's sequence runner: one step function at a time, called
// once per frame with its own counter and the owner's work.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct BrSeq;
typedef void (*BrSeqFunc)(BrSeq *seq, u32 *seqNo, void *work);

struct BrSeq {
  BrSeqFunc func;
  u32 seqNo;
  void *work;
};

BrSeq *BrSeq_Init(void *work, BrSeqFunc first, HeapID heap);
void BrSeq_Exit(BrSeq *seq);
void BrSeq_Main(BrSeq *seq);
BOOL BrSeq_IsEnd(const BrSeq *seq);
void BrSeq_SetNext(BrSeq *seq, BrSeqFunc func);
void BrSeq_End(BrSeq *seq);
BOOL BrSeq_IsComp(const BrSeq *seq, BrSeqFunc func);

}  // namespace QZ_NS
