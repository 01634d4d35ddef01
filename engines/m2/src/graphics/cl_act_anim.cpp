// Cell actor animation: each actor plays a sequence of its slot's
// animation bank through the middleware's cell animation.
#include "m2/cl_act.h"

#include <cstring>

#include "base/machine_mem.h"

namespace QZ_NS {

// Tags of the extension blocks; a block with another tag is ignored by SeqAttr and CellAttrs.
enum : u32 { USER_SEQ_ATTRS = 0x55414154, USER_CELL_ATTRS = 0x55434154 };

// Keeps pointers to both banks, so they must stay loaded as long as the actor uses them. Sequence
// 0 serves as the start until ClActor_SetSequence picks another.
void ClActAnim_Init(ClActAnim *anim, const G2dCellDataBank *cellBank, const G2dAnimBank *animBank) {
  anim->kind = 0;
  anim->cellBank = cellBank;
  anim->animBank = animBank;
  QVS_G2dInitCellAnimation(&anim->cellAnim, QVS_G2dGetAnimSequenceByIdx(animBank, 0), cellBank);
}

// The bank pointers become null, and the attribute lookups below then return null.
void ClActAnim_Clear(ClActAnim *anim) { std::memset((void *)anim, 0, sizeof *anim); }

void ClActAnim_SetSpeed(ClActAnim *anim, FX_fx32 speed) { QVS_G2dSetCellAnimationSpeed(&anim->cellAnim, speed); }

void ClActAnim_Tick(ClActAnim *anim, FX_fx32 frames) { QVS_G2dTickCellAnimation(&anim->cellAnim, frames); }

// Called once per actor in each walk, after its drawing, so a step shows in the next draw.
void ClActAnim_Auto(ClActor *actor) {
  if (!actor->attributes.autoAnim) return;
  // Set at every call, so the automatic speed replaces one given through ClActor_SetAnimSpeed.
  ClActAnim_SetSpeed(&actor->anim, actor->autoAnimSpeed);
  ClActAnim_Tick(&actor->anim, CLACT_ONE);
}

static G2dAnimController &Ctrl(ClActor *actor) { return actor->anim.cellAnim.animCtrl; }
static const G2dAnimController &Ctrl(const ClActor *actor) { return actor->anim.cellAnim.animCtrl; }

void ClActor_SetSequence(ClActor *actor, u16 seq) {
  const G2dAnimSequence *s = QVS_G2dGetAnimSequenceByIdx(actor->anim.animBank, seq);
  if (!s) return;  // a sequence the bank doesn't have leaves the animation as it is
  // Stored only once the sequence is known to exist, so the number always matches what plays.
  actor->sequence = seq;
  QVS_G2dSetCellAnimationSequence(&actor->anim.cellAnim, s);
  // Sets the animation going again even if it had been stopped.
  Ctrl(actor).bActive = TRUE;
}

void ClActor_ChangeSequence(ClActor *actor, u16 seq) {
  // Asking for the current sequence neither restarts nor wakes it, so this can be called every
  // frame. Use ClActor_SetSequence to force a new start.
  if (seq == actor->sequence) return;
  ClActor_SetSequence(actor, seq);
  // ClActor_SetSequence returns early for a sequence the bank lacks; the old one is then set
  // running by this line.
  Ctrl(actor).bActive = TRUE;
}

u16 ClActor_GetSequence(const ClActor *actor) { return actor->sequence; }
u16 ClActor_GetSequenceCount(const ClActor *actor) { return actor->anim.animBank->numSequences; }

void ClActor_StartAnim(ClActor *actor) { Ctrl(actor).bActive = TRUE; }
void ClActor_StopAnim(ClActor *actor) { Ctrl(actor).bActive = FALSE; }
BOOL ClActor_IsAnimActive(const ClActor *actor) { return Ctrl(actor).bActive; }

// Both rewinds and sets running, so it also works on a stopped animation.
void ClActor_RestartAnim(ClActor *actor) {
  Ctrl(actor).bActive = TRUE;
  QVS_G2dRestartCellAnimation(&actor->anim.cellAnim);
}

// The time counts from the sequence's first frame.
void ClActor_SetAnimTime(ClActor *actor, FX_fx32 time) {
  // Going back to frame 0 first is what makes the time count from the start and not from the
  // present frame.
  QVS_G2dSetCellAnimationCurrentFrame(&actor->anim.cellAnim, 0);
  Ctrl(actor).currentTime = time;
  // Adds no time; it lets the middleware act on the time just stored.
  ClActAnim_Tick(&actor->anim, 0);
}
FX_fx32 ClActor_GetAnimTime(const ClActor *actor) { return Ctrl(actor).currentTime; }

// Besides setting the speed this advances one frame. An actor with automatic animation on is
// ticked again in the walk.
void ClActor_SetAnimSpeed(ClActor *actor, FX_fx32 speed) {
  ClActAnim_SetSpeed(&actor->anim, speed);
  ClActAnim_Tick(&actor->anim, CLACT_ONE);
}

void ClActor_SetAnimFrame(ClActor *actor, u16 frame) {
  QVS_G2dSetCellAnimationCurrentFrame(&actor->anim.cellAnim, frame);
}
u16 ClActor_GetAnimFrame(const ClActor *actor) { return QVS_G2dGetAnimCtrlCurrentFrame(&Ctrl(actor)); }

void ClActor_SetAutoAnim(ClActor *actor, BOOL on) { actor->attributes.autoAnim = on ? 1 : 0; }
BOOL ClActor_IsAutoAnim(const ClActor *actor) { return actor->attributes.autoAnim; }
void ClActor_SetAutoAnimSpeed(ClActor *actor, FX_fx32 speed) { actor->autoAnimSpeed = speed; }

// Only the low four bits count, so 0x10 acts as mode 0.
void ClActor_SetPlayMode(ClActor *actor, u32 mode) {
  actor->attributes.playMode = mode & 0xF;
  Ctrl(actor).overwriteMode = mode & 0xF;
  // Mode 0 gives up the overwrite, and a reverse direction left by an earlier mode must not stay
  // behind.
  if ((mode & 0xF) == 0) Ctrl(actor).bReverse = FALSE;
}

void ClActor_SetAnimCallback(ClActor *actor, const ClActAnimCallback *cb) {
  G2dAnimController &c = Ctrl(actor);
  // The frame field is read only for the kind that waits for one. An unknown kind leaves the
  // present callback in place.
  switch (cb->kind) {
    case CLACT_CB_END:
      QVS_G2dSetAnimCtrlCallBackFunctor(&c, G2D_ANMCALLBACKTYPE_LAST_FRM, cb->param, cb->function);
      break;
    case CLACT_CB_AT_FRAME:
      QVS_G2dSetAnimCtrlCallBackFunctorAtAnimFrame(&c, cb->param, cb->function, cb->frame);
      break;
    case CLACT_CB_EVERY_FRAME:
      QVS_G2dSetAnimCtrlCallBackFunctor(&c, G2D_ANMCALLBACKTYPE_EVER_FRM, cb->param, cb->function);
      break;
    default: break;
  }
}

void ClActor_ClearAnimCallback(ClActor *actor) { QVS_G2dInitAnimCallBackFunctor(&Ctrl(actor).callbackFunctor); }

// The stored flag is the reverse of the argument: plainCell 1 draws just the current cell. The
// animation still advances either way.
void ClActor_SetDrawAnim(ClActor *actor, BOOL on) { actor->attributes.plainCell = on ? 0 : 1; }

// ---- user attributes: the first extension block of a bank, by its tag

static const void *SeqAttr(const ClActAnim *anim, u16 seq) {
  const G2dAnimExtendedData *x = anim->animBank ? anim->animBank->pExtendedData : nullptr;
  if (!x || x->blkTypeID != USER_SEQ_ATTRS || seq >= x->attrBank.numSequences) return nullptr;
  return &x->attrBank.pAnmSeqAttrArray[seq];
}

// Gives the whole attribute bank, not one cell's entry, so the caller does the indexing.
static const void *CellAttrs(const ClActAnim *anim) {
  const G2dExtendedData *x = anim->cellBank ? anim->cellBank->pExtendedData : nullptr;
  if (!x || x->blkTypeID != USER_CELL_ATTRS) return nullptr;
  return &x->attrBank;
}

// Entry 0 goes with kind 0, the value ClActAnim_Init stores.
QZ_MACHDATA ClActAnimSeqAttrFunc gClActAnimGetSeqAttrFuncs[1] = {SeqAttr};
QZ_MACHDATA ClActAnimCellAttrFunc gClActAnimGetCellAttrFuncs[1] = {CellAttrs};

} // namespace QZ_NS
