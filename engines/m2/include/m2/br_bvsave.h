// The recorder's video save: a video watched from the online service is
// fetched whole, refused when one of the saved slots holds it already, and
// written into a saved slot of the player's choice, asking before a video
// is overwritten; the service is told it was kept.
#pragma once
#include "base/qz_types.h"
#include "m2/br_ball.h"
#include "m2/br_btn.h"
#include "m2/br_core.h"
#include "m2/br_util.h"
#include "m2/heap.h"
#include "m2/proc.h"

namespace QZ_NS {

struct BmpOam;
struct PrintQueue;

enum : u32 {
  BR_BVSAVE_SLOT_BUTTONS = 3,
  BR_BVSAVE_BUTTONS = 4,  // the slots and cancel
  BR_BVSAVE_WAIT = 96,
  BR_BVSAVE_REPORT_WAIT = 60,
  BR_BVSAVE_MSG_SAVE_FAILED = 340,
};

struct BrBvSaveWork;
typedef void (*BrBvSavePageFunc)(BrBvSaveWork *work);

struct BrBvSavePage {
  BrBvSavePageFunc create;
  BrBvSavePageFunc destroy;
};

struct BrBvSaveWork {
  BmpOam *bmpOam;
  PrintQueue *queue;
  BrMsgWin *text;
  BrSeq *seq;
  s32 chosen;  // 0-2: slot chosen + 1
  BrBtn *btn[BR_BVSAVE_BUTTONS];
  BrMsgWin *confirmWin[2];
  BrBallEff *ballEff[2];
  HeapID heap;
  BrBvSaveParam *param;
  s16 saveStep;
  u16 saveWork;
  u32 counter;
  u32 counter2;
  BrBvSavePage page;
  BrBallPos touch;
  BrBallPos busy;
  u32 objLoaded;
  u32 confirmBgLoaded;
};

extern PROC_FUNCTIONS BR_BVSAVE_PROC_FUNCTIONS;

void BrBvSave_SeqDownload(BrSeq *seq, u32 *step, void *work);
void BrBvSave_SeqSelect(BrSeq *seq, u32 *step, void *work);
void BrBvSave_SeqConfirm(BrSeq *seq, u32 *step, void *work);
void BrBvSave_SeqSave(BrSeq *seq, u32 *step, void *work);

// The saved slot (1-3) already holding the video numbered `number`, or 0.
// The own slot is not compared.
u32 BrBvSave_FindStored(const BrRecordInfo *info, u64 number);

}  // namespace QZ_NS
