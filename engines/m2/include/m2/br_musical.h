// The recorder's stage photo screens: the own stored photo shown and sent to
// the online service, and the photos of a chosen creature fetched from it
// and paged through, each with its sender's profile.
#pragma once
#include "base/qz_types.h"
#include "m2/br_ball.h"
#include "m2/br_btn.h"
#include "m2/br_core.h"
#include "m2/br_util.h"
#include "m2/br_vosksearch.h"
#include "m2/heap.h"
#include "m2/proc.h"

namespace QZ_NS {

struct BmpOam;
struct MusShotPhoto;
struct MusicalShotData;
struct PrintQueue;

enum : u32 {
  BR_MUSICAL_OVERLAY_A = 209,
  BR_MUSICAL_OVERLAY_B = 210,
  BR_MUSICAL_ENTRIES = 5,
  BR_MUSICAL_WAIT = 96,
  BR_MUSICAL_ENTRY_PHOTO_AT = 128,
};

struct BrMusicalSendWork {
  MusShotPhoto *photo;
  BrBtn *btn[2];  // back, send
  BrSeq *seq;
  BrMsgWin *text;
  BrBallEff *ballEff[2];
  BmpOam *bmpOam;
  PrintQueue *queue;
  HeapID heap;
  MusicalShotData *shot;
  u32 counter;
  BrMusicalSendParam *param;
  u32 photoShown;
  BrBallPos touch;
  BrBallPos busy;
};

struct BrMusicalLookWork {
  BrVoskSearch *search;
  BrMsgWin *text;
  u16 species;
  u16 counter;
  u16 index;
  BrProfile *profile;
  MusShotPhoto *photo;
  BrBtn *back;
  BrMsgWin *label;
  s32 photoView;
  BrSeq *seq;
  BmpOam *bmpOam;
  PrintQueue *queue;
  HeapID heap;
  BrMusicalLookParam *param;
  BrBallEff *ballEff[2];
  const void *entry[BR_MUSICAL_ENTRIES];
  s32 entryCount;
  u32 photoShown;
  u32 fadeKind;  // of the running page change
  BrBallPos touch;
  BrBallPos busy;
};

extern PROC_FUNCTIONS BR_MUSICAL_SEND_PROC_FUNCTIONS;
extern PROC_FUNCTIONS BR_MUSICAL_LOOK_PROC_FUNCTIONS;

void BrMusicalSend_SeqFadeIn(BrSeq *seq, u32 *step, void *work);
void BrMusicalSend_SeqTouch(BrSeq *seq, u32 *step, void *work);
void BrMusicalSend_SeqReturn(BrSeq *seq, u32 *step, void *work);
void BrMusicalSend_SeqSend(BrSeq *seq, u32 *step, void *work);

void BrMusicalLook_SeqFadeIn(BrSeq *seq, u32 *step, void *work);
void BrMusicalLook_SeqSearch(BrSeq *seq, u32 *step, void *work);
void BrMusicalLook_SeqStartDownload(BrSeq *seq, u32 *step, void *work);
void BrMusicalLook_SeqDownload(BrSeq *seq, u32 *step, void *work);
void BrMusicalLook_SeqShowPhoto(BrSeq *seq, u32 *step, void *work);
void BrMusicalLook_SeqDownloadEnd(BrSeq *seq, u32 *step, void *work);
void BrMusicalLook_SeqTouch(BrSeq *seq, u32 *step, void *work);
void BrMusicalLook_SeqReturnSearch(BrSeq *seq, u32 *step, void *work);
void BrMusicalLook_SeqChangeView(BrSeq *seq, u32 *step, void *work);
void BrMusicalLook_SeqChangePhoto(BrSeq *seq, u32 *step, void *work);
void BrMusicalLook_SeqReturn(BrSeq *seq, u32 *step, void *work);

// The entry shown after stepping `direction` (-1 or +1) from `index` over
// `count` entries, wrapping at both ends.
u32 BrMusicalLook_StepIndex(u32 index, s32 direction, u32 count);

}  // namespace QZ_NS
