// The pointing finger of the lower screen's demo runs: it idles for some
// loops, taps, and counts as touching from the tap frame until the tap's next
// frame change or its hold time, whichever ends first.
#include "m2/btlv_clact.h"

#include <cstdio>

#include "m2/arc.h"
#include "m2/btlv_effect.h"
#include "m2/cl_act.h"
#include "m2/heap.h"
#include "m2/palette_fade.h"
#include "m2/tcb.h"

namespace QZ_NS {

namespace {

enum : u32 {
  ARC_BATTLE = 11,
  FILE_CHARS = 487,
  FILE_PLTT = 488,
  FILE_CELLS = 489,
  FILE_ANIMS = 490,
  FADE_SUB_OBJ = 3,
  TASK_PRIORITY = 0,
  SEQ_IDLE = 0,
  SEQ_TAP = 1,
  STEP_LOOPS = 0,
  STEP_TAP = 1,
  STEP_RELEASE = 2,
};

void Hide(BtlvFingerCursor *f) {
  if (f->actor) ClActor_SetVisible(f->actor, FALSE);
  f->touched = 0;
}

void AnimCallback(uintptr_t param, u32);

void SetCallback(BtlvFingerCursor *f, u16 kind, u16 frame) {
  const ClActAnimCallback cb = {kind, frame, (uintptr_t)f, AnimCallback};
  ClActor_SetAnimCallback(f->actor, &cb);
}

void AnimCallback(uintptr_t param, u32) {
  BtlvFingerCursor *f = (BtlvFingerCursor *)param;
  switch (f->step) {
  case STEP_LOOPS:
    if (--f->loops != 0) return;
    ClActor_SetSequence(f->actor, SEQ_TAP);
    f->step = STEP_TAP;
    SetCallback(f, CLACT_CB_AT_FRAME, (u16)f->tapFrame);
    return;
  case STEP_TAP:
    f->touched = 1;
    f->step = STEP_RELEASE;
    SetCallback(f, CLACT_CB_EVERY_FRAME, 0);
    return;
  default:
    Hide(f);
    return;
  }
}

// The touch is held for the hold frames' whole task frames: the demo's
// readers run after this task in the same frame, so a count that released
// on reaching 0 would let a hold of 1 end before anyone saw the touch.
void Task(QJL_TCB *, void *work) {
  BtlvFingerCursor *f = (BtlvFingerCursor *)work;
  if (!f->actor || !f->touched) return;
  if (f->holdFrames == 0) Hide(f);
  else f->holdFrames--;
}

} // namespace

BtlvFingerCursor *BtlvFingerCursor_Create(PaletteFade *fade, u32 palette, HeapID heap) {
  BtlvFingerCursor *f = (BtlvFingerCursor *)QJL_HeapAlloc(heap, sizeof(BtlvFingerCursor), TRUE);
  f->heap = heap;
  f->chars = f->pltt = f->cells = -1;
  f->unit = ClActUnit_Create(1, 0, heap);
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_BATTLE, heap | HEAPID_TAIL)) {
    f->chars = ClActSys_LoadChars(arc, FILE_CHARS, FALSE, CLACT_VRAM_SUB, heap);
    f->cells = ClActSys_LoadCellAnims(arc, FILE_CELLS, FILE_ANIMS, heap);
    f->pltt = ClActSys_LoadPltt(arc, FILE_PLTT, CLACT_VRAM_SUB, palette * 32, heap);
    QJL_ArcToolFree(arc);
  }
  if (f->chars < 0 || f->pltt < 0 || f->cells < 0)
    std::fprintf(stderr, "qzport: the demo finger has no sprite (archive 11, members 487-490); it taps at once\n");
  if (fade && f->pltt >= 0 && fade->slots[FADE_SUB_OBJ].unfaded)
    PaletteFade_LoadFromVRAM(fade, FADE_SUB_OBJ, palette * 16, 32);
  if (QJL_TCBMgr *tasks = BtlvEffect_GetTCBManager()) f->task = QJL_TCBMgrAddTask(tasks, Task, f, TASK_PRIORITY);
  return f;
}

void BtlvFingerCursor_RemoveActor(BtlvFingerCursor *f) {
  if (!f || !f->actor) return;
  ClActor_Delete(f->actor);
  f->actor = nullptr;
}

void BtlvFingerCursor_Delete(BtlvFingerCursor *f) {
  if (!f) return;
  if (f->task) QJL_TCBRemove(f->task);
  BtlvFingerCursor_RemoveActor(f);
  if (f->chars >= 0) ClActSys_FreeChars((u32)f->chars);
  if (f->cells >= 0) ClActSys_FreeCellAnims((u32)f->cells);
  if (f->pltt >= 0) ClActSys_FreePltt((u32)f->pltt);
  if (f->unit) ClActUnit_Delete(f->unit);
  QJL_HeapFree(f);
}

BOOL BtlvFingerCursor_Start(BtlvFingerCursor *f, s32 x, s32 y, u32 loops, u32 tapFrame, u32 holdFrames) {
  if (!f || (f->touched && f->actor)) return FALSE;
  BtlvFingerCursor_RemoveActor(f);
  f->loops = loops != 0 ? loops : 1;
  f->holdFrames = holdFrames != 0 ? holdFrames : 1;
  f->tapFrame = tapFrame;
  f->step = STEP_LOOPS;
  f->touched = 0;
  if (f->chars >= 0 && f->pltt >= 0 && f->cells >= 0) {
    const ClActorSetup s = {(s16)x, (s16)y, SEQ_IDLE, 0, 0};
    f->actor = ClActor_Create(f->unit, (u16)f->chars, (u16)f->pltt, (u16)f->cells, &s, CLACT_VRAM_SUB, f->heap);
  }
  if (!f->actor) {
    // Without its sprite the finger would never tap and the demo would wait
    // for ever: the tap is taken at once and held until the next start.
    f->touched = 1;
    return TRUE;
  }
  ClActor_SetAnimTime(f->actor, 0);
  ClActor_SetAutoAnim(f->actor, TRUE);
  ClActor_SetVisible(f->actor, TRUE);
  SetCallback(f, CLACT_CB_END, 0);
  return TRUE;
}

u32 BtlvFingerCursor_IsTouched(BtlvFingerCursor *f) { return f ? f->touched : 0; }

} // namespace QZ_NS
