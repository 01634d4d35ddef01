// The animation controller, cell animations and cell transfer states.
#include <cstdlib>
#include <cstring>

#include "base/machine_mem.h"
#include "g2d/g2d_anim.h"

// The transfer kinds of the texture image, the main and the sub OBJ
// characters.
QZ_MACHDATA u32 dstTypes[G2D_VRAM_TYPE_MAX] = {0, 19, 35};

// The array belongs to the caller of QVS_G2dInitCellTransferStateManager and must outlive its use
// here; a handle is an index into it.
QZ_MACHBSS static G2dCellTransferState *s_pCellStateArray;
QZ_MACHBSS static u32 s_numCellState;
QZ_MACHBSS static G2dCellTransferTaskRegister s_pTaskRegisterFunc;

namespace {

// A nonzero overwriteMode wins over the mode stored in the sequence; G2D_ANIMPLAY_NONE is 0 and so
// means no override.
u32 PlayMode(const G2dAnimController *c) {
  return c->overwriteMode ? c->overwriteMode : c->pAnimSequence->animPlayMode;
}
bool PingPong(u32 mode) { return mode == G2D_ANIMPLAY_REVERSE || mode == G2D_ANIMPLAY_REVERSE_LOOP; }
// A negative speed and bReverse each turn the direction round, so both together play forward
// again. A speed of 0 with bReverse clear counts as backward.
bool Forward(const G2dAnimController *c) { return (c->bReverse != 0) != (c->speed > 0); }
long Index(const G2dAnimController *c) { return c->pCurrent - c->pAnimSequence->pAnmFrameArray; }

// Runs after each step with the new frame's index, zero-length frames included. The last-frame
// kind is not handled here but in Tick, at the sequence's end.
void FrameCallback(G2dAnimController *c) {
  G2dAnimCallback &cb = c->callbackFunctor;
  u16 idx = (u16)Index(c);
  if (cb.callbackType == G2D_ANMCALLBACKTYPE_AT_FRM) {
    if (idx == cb.frameIdx && cb.pFunc) cb.pFunc(cb.param, idx);
  } else if (cb.callbackType == G2D_ANMCALLBACKTYPE_EVER_FRM) {
    if (cb.pFunc) cb.pFunc(cb.param, idx);
  }
}

BOOL Tick(G2dAnimController *c, FX_fx32 frames, s32 *budget);

// Starts at the loop start when playing forward and at the last frame when playing backward. It
// does not set bReverse, speed or bActive itself.
void Reset(G2dAnimController *c, s32 *budget) {
  const G2dAnimSequence *s = c->pAnimSequence;
  c->pCurrent = &s->pAnmFrameArray[Forward(c) ? s->loopStartFrameIdx : s->numFrames - 1];
  c->pActiveCurrent = c->pCurrent;
  c->currentTime = 0;
  // A tick of no time steps past leading frames of length 0. Tick may call Reset again, so both
  // share one budget.
  Tick(c, 0, budget);
}

// Steps over a sequence whose looped frames (the loop start's on, which a
// loop or a ping-pong replays) all last 0 frames are bounded by one pass
// over the sequence and two over the loop per tick, so the resets that
// restart the loop stay few; any other sequence runs out of time by itself.
s32 Budget(const G2dAnimController *c) {
  const G2dAnimSequence *s = c->pAnimSequence;
  for (u32 i = s->loopStartFrameIdx; i < s->numFrames; i++)
    if (s->pAnmFrameArray[i].frames != 0) return -1;
  // With 5 frames and the loop start at 3 this allows 5 + 2 * 2 = 9 steps.
  return (s32)s->numFrames + 2 * (s32)(s->numFrames - s->loopStartFrameIdx);
}

// Adds the elapsed time and steps frame by frame until the current frame outlasts what is left;
// returns whether it stepped. budget is -2 until a zero-length frame is met, -1 for no limit,
// otherwise the number of steps left.
BOOL Tick(G2dAnimController *c, FX_fx32 frames, s32 *budget) {
  if (!c->bActive) return FALSE;
  FX_fx32 step = FX_MulFunc(c->speed, frames);
  // Time adds up whatever the sign of the speed; the sign just picks the direction, through
  // Forward. At speed 2048, two frames (8192) add 4096, one frame's worth.
  c->currentTime += step < 0 ? -step : step;
  const G2dAnimSequence *s = c->pAnimSequence;
  BOOL stepped = FALSE;
  // A frame of length 4 is left once currentTime reaches 16384. bActive is tested again because a
  // one-shot sequence clears it inside the loop.
  while (c->bActive && c->currentTime >= (FX_fx32)c->pCurrent->frames * 4096) {
    if (*budget == -2 && c->pCurrent->frames == 0) *budget = Budget(c);
    if (*budget == 0) break;
    if (*budget > 0) --*budget;
    c->currentTime -= (FX_fx32)c->pCurrent->frames * 4096;
    // Read before the ping-pong branch flips bReverse, so that idx belongs to the direction just
    // played.
    bool forward = Forward(c);
    long idx = Index(c) + (forward ? 1 : -1);
    long last = (long)s->numFrames - 1;
    bool edge = forward ? idx > last : idx < (long)s->loopStartFrameIdx;
    bool reset = false;
    if (edge) {
      u32 mode = PlayMode(c);
      bool end = true;
      // A ping-pong turns at either edge, but only the return past the loop start ends a pass.
      // Frames 0 1 2 play as 0 1 2 2 1 0, since the clamp below repeats the turning frame.
      if (PingPong(mode)) {
        c->bReverse = !c->bReverse;
        end = idx < (long)s->loopStartFrameIdx;
      }
      if (end) {
        G2dAnimCallback &cb = c->callbackFunctor;
        // The callback gets the time left over past the last frame, so it must run before Reset
        // sets currentTime to 0.
        if (cb.callbackType == G2D_ANMCALLBACKTYPE_LAST_FRM && cb.pFunc) cb.pFunc(cb.param, (u32)c->currentTime);
        if (mode == G2D_ANIMPLAY_FORWARD_LOOP || mode == G2D_ANIMPLAY_REVERSE_LOOP) {
          Reset(c, budget);
          reset = true;
        } else {
          c->bActive = FALSE;
        }
      }
    }
    // After a reset pCurrent is already placed. Otherwise idx may be one past an end, as when a
    // one-shot stops, and is brought back to a real frame.
    if (!reset) {
      if (idx > last) idx = last;
      if (idx < 0) idx = 0;
      c->pCurrent = &s->pAnmFrameArray[idx];
    }
    // A zero-length frame can fire callbacks but is not shown: the last lasting frame stays the
    // active one.
    if (c->pCurrent->frames != 0) c->pActiveCurrent = c->pCurrent;
    if (c->callbackFunctor.callbackType != G2D_ANMCALLBACKTYPE_NONE) FrameCallback(c);
    stepped = TRUE;
  }
  return stepped;
}

void SetTrans(G2dSRTControl *c, s16 x, s16 y) {
  if (c->type != 1) return;
  c->srtData.transX = x;
  c->srtData.transY = y;
  c->srtData.flag |= G2D_SRTFLAG_TRANS;
}
void SetScale(G2dSRTControl *c, FX_fx32 x, FX_fx32 y) {
  if (c->type != 1) return;
  c->srtData.scaleX = x;
  c->srtData.scaleY = y;
  c->srtData.flag |= G2D_SRTFLAG_SCALE;
}
void SetRot(G2dSRTControl *c, u16 rot) {
  if (c->type != 1) return;
  c->srtData.rotZ = rot;
  c->srtData.flag |= G2D_SRTFLAG_ROTZ;
}

// The cell (or multi-cell) index of an element, with its transform set into c.
u16 ApplyElement(const G2dAnimController *ctrl, G2dSRTControl *c) {
  const void *e = ctrl->pActiveCurrent->pContent;
  // Back to identity first, so that a scale or rotation from the previous element does not linger
  // when this one has none.
  QVSi_G2dSrtcInitControl(c);
  u32 kind = QVS_G2dGetAnimSequenceElementType(ctrl->pAnimSequence);
  if (kind == G2D_ANIMELEMENT_INDEX) return ((const G2dAnimDataIdx *)e)->index;
  if (kind == G2D_ANIMELEMENT_INDEX_T) {
    const G2dAnimDataT *t = (const G2dAnimDataT *)e;
    SetTrans(c, t->px, t->py);
    return t->index;
  }
  // Each remaining kind value is read as the full scale, rotation and translation record.
  const G2dAnimDataSRT *t = (const G2dAnimDataSRT *)e;
  SetScale(c, t->sx, t->sy);
  SetRot(c, t->rotZ);
  SetTrans(c, t->px, t->py);
  return t->index;
}

void ApplyCell(G2dCellAnimation *a) {
  // The active frame has length 0 only when no lasting frame has been reached since the reset; the
  // cell shown so far is then kept.
  if (a->animCtrl.pActiveCurrent->frames == 0) return;
  u16 idx = ApplyElement(&a->animCtrl, &a->srtCtrl);
  a->pCurrentCell = QVS_G2dGetCellDataByIdx(a->pCellDataBank, idx);
  const G2dCellDataBank *b = a->pCellDataBank;
  // idx comes from the animation data, so it is checked against the cell count before it indexes
  // the transfer table.
  if (b->pVramTransferData && QVSi_G2dIsCellAnimVramTransferHandleValid(a) && idx < b->numCells) {
    // Copied out: a bank's transfer table need not sit on a word boundary.
    G2dCellVramTransferData t;
    std::memcpy(&t, (const u8 *)b->pVramTransferData->pCellTransferDataArray + (size_t)idx * sizeof t, sizeof t);
    QVS_G2dSetCellTransferStateRequested(a->cellTransferStateHandle, t.srcDataOffset, t.szByte);
  }
}

void ResetState(G2dCellTransferState *s) {
  QVSi_G2dInitializeVRamLocation(&s->dstVramLocation);
  s->szDst = 0;
  s->pSrcNCGR = nullptr;
  s->pSrcNCBR = nullptr;
  s->szSrcData = 0;
  s->bActive = FALSE;
  s->bDrawn = 0;
  s->bVramUpdated = 0;
  s->srcOffset = 0;
  s->szByte = 0;
}

void InitCellAnimCommon(G2dCellAnimation *a, const G2dAnimSequence *sequence, const G2dCellDataBank *bank,
                        u32 handle) {
  // Bank and handle must be in place before the sequence is set, because that call applies the
  // first cell and may request its transfer.
  a->pCellDataBank = bank;
  a->cellTransferStateHandle = handle;
  QVSi_G2dSrtcInitControl(&a->srtCtrl);
  QVS_G2dInitAnimCtrl(&a->animCtrl);
  QVS_G2dSetCellAnimationSequence(a, sequence);
}

}  // namespace

// The element kind decides which setters act; the multi-cell code shares it.
u16 QVSi_G2dApplyAnimElement(const G2dAnimController *ctrl, G2dSRTControl *control) {
  return ApplyElement(ctrl, control);
}

extern "C" {

void QVS_G2dInitAnimCallBackFunctor(G2dAnimCallback *callback) {
  callback->callbackType = G2D_ANMCALLBACKTYPE_NONE;
  callback->param = 0;
  callback->pFunc = nullptr;
  callback->frameIdx = 0;
}

// Speed 4096 is normal speed. The frame pointers are null until QVS_G2dBindAnimCtrl runs, which
// must come before the first tick.
void QVS_G2dInitAnimCtrl(G2dAnimController *ctrl) {
  ctrl->pCurrent = nullptr;
  ctrl->pActiveCurrent = nullptr;
  ctrl->bReverse = FALSE;
  ctrl->bActive = TRUE;
  ctrl->currentTime = 0;
  ctrl->speed = 4096;
  ctrl->overwriteMode = G2D_ANIMPLAY_NONE;
  ctrl->pAnimSequence = nullptr;
  QVS_G2dInitAnimCallBackFunctor(&ctrl->callbackFunctor);
}

void QVS_G2dBindAnimCtrl(G2dAnimController *ctrl, const G2dAnimSequence *sequence) {
  ctrl->pAnimSequence = sequence;
  QVS_G2dResetAnimCtrlState(ctrl);
}

void QVS_G2dResetAnimCtrlState(G2dAnimController *ctrl) {
  s32 budget = -2;
  Reset(ctrl, &budget);
}

BOOL QVS_G2dTickAnimCtrl(G2dAnimController *ctrl, FX_fx32 frames) {
  s32 budget = -2;
  return Tick(ctrl, frames, &budget);
}

BOOL QVS_G2dSetAnimCtrlCurrentFrame(G2dAnimController *ctrl, u16 index) {
  if (index >= ctrl->pAnimSequence->numFrames) return FALSE;
  ctrl->pCurrent = &ctrl->pAnimSequence->pAnmFrameArray[index];
  // Jumping to a zero-length frame moves the current position but leaves the shown element alone.
  // No callback fires here.
  if (ctrl->pCurrent->frames != 0) ctrl->pActiveCurrent = ctrl->pCurrent;
  ctrl->currentTime = 0;
  return TRUE;
}

u16 QVS_G2dGetAnimCtrlCurrentFrame(const G2dAnimController *ctrl) { return (u16)Index(ctrl); }
void *QVS_G2dGetAnimCtrlCurrentElement(const G2dAnimController *ctrl) { return ctrl->pActiveCurrent->pContent; }

void QVS_G2dSetAnimCtrlCallBackFunctor(G2dAnimController *ctrl, u32 kind, uintptr_t param, G2dAnimCallBackFunc func) {
  ctrl->callbackFunctor = {kind, param, func, 0};
}
void QVS_G2dSetAnimCtrlCallBackFunctorAtAnimFrame(G2dAnimController *ctrl, uintptr_t param, G2dAnimCallBackFunc func,
                                                  u16 frame) {
  ctrl->callbackFunctor = {G2D_ANMCALLBACKTYPE_AT_FRM, param, func, frame};
}

BOOL QVSi_G2dIsAnimCtrlLoopAnim(const G2dAnimController *ctrl) {
  u32 m = PlayMode(ctrl);
  return m == G2D_ANIMPLAY_FORWARD_LOOP || m == G2D_ANIMPLAY_REVERSE_LOOP;
}
u32 QVS_G2dGetAnimSequenceElementType(const G2dAnimSequence *sequence) {
  return QVSi_G2dGetAnimSequenceElementType(sequence->animType);
}
u32 QVSi_G2dGetAnimSequenceElementType(u32 animType) { return animType & 0xFF; }
u32 QVS_G2dCalcAnimSequenceTotalVideoFrames(const G2dAnimSequence *sequence) {
  u32 t = 0;
  for (u16 i = 0; i < sequence->numFrames; i++) t += sequence->pAnmFrameArray[i].frames;
  return t;
}

void QVSi_G2dSrtcInitControl(G2dSRTControl *control) {
  control->type = 1;
  control->srtData = {4096, 4096, 0, 0, 0, 0};
}

void QVS_G2dInitCellAnimation(G2dCellAnimation *cellAnim, const G2dAnimSequence *sequence,
                              const G2dCellDataBank *cellBank) {
  InitCellAnimCommon(cellAnim, sequence, cellBank, G2D_CELL_TRANSFER_NONE);
}

void QVS_G2dInitCellAnimationVramTransfered(G2dCellAnimation *cellAnim, const G2dAnimSequence *sequence,
                                            const G2dCellDataBank *cellBank, u32 handle, u32 address3D,
                                            u32 mainAddress, u32 subAddress, const void *characterSource,
                                            const void *bitmapSource, u32 sourceSize) {
  if (G2dCellTransferState *s = QVSi_G2dGetCellTransferState(handle)) {
    QVSi_G2dInitializeVRamLocation(&s->dstVramLocation);
    // Indexed by VRAM kind: texture, main OBJ, sub OBJ. A kind given G2D_VRAM_ADDR_NONE keeps its
    // initial location.
    const u32 addr[3] = {address3D, mainAddress, subAddress};
    for (u32 k = 0; k < G2D_VRAM_TYPE_MAX; k++)
      if (addr[k] != G2D_VRAM_ADDR_NONE) QVSi_G2dSetVramLocation(&s->dstVramLocation, k, addr[k]);
    s->szDst = cellBank->pVramTransferData ? cellBank->pVramTransferData->szByteMax : 0;
    s->pSrcNCGR = characterSource;
    s->pSrcNCBR = bitmapSource;
    s->szSrcData = sourceSize;
  }
  InitCellAnimCommon(cellAnim, sequence, cellBank, handle);
}

void QVS_G2dSetCellAnimationSequence(G2dCellAnimation *cellAnim, const G2dAnimSequence *sequence) {
  QVS_G2dBindAnimCtrl(&cellAnim->animCtrl, sequence);
  ApplyCell(cellAnim);
}
void QVS_G2dTickCellAnimation(G2dCellAnimation *cellAnim, FX_fx32 frames) {
  if (QVS_G2dTickAnimCtrl(&cellAnim->animCtrl, frames)) ApplyCell(cellAnim);
}
void QVS_G2dSetCellAnimationCurrentFrame(G2dCellAnimation *cellAnim, u16 index) {
  if (QVS_G2dSetAnimCtrlCurrentFrame(&cellAnim->animCtrl, index)) ApplyCell(cellAnim);
}
void QVS_G2dRestartCellAnimation(G2dCellAnimation *cellAnim) {
  QVS_G2dResetAnimCtrlState(&cellAnim->animCtrl);
  // The reset does not revive an animation that ran to its end, so it is set going here.
  cellAnim->animCtrl.bActive = TRUE;
  ApplyCell(cellAnim);
}
void QVS_G2dSetCellAnimationSpeed(G2dCellAnimation *cellAnim, FX_fx32 speed) { cellAnim->animCtrl.speed = speed; }
BOOL QVS_G2dCellDataBankHasVramTransferData(const G2dCellDataBank *bank) { return bank->pVramTransferData != nullptr; }
BOOL QVSi_G2dIsCellAnimVramTransferHandleValid(const G2dCellAnimation *cellAnim) {
  return cellAnim->cellTransferStateHandle != G2D_CELL_TRANSFER_NONE;
}

void QVS_G2dInitCellTransferStateManager(G2dCellTransferState *states, u32 count,
                                         G2dCellTransferTaskRegister registerFunction) {
  s_pCellStateArray = states;
  s_numCellState = count;
  s_pTaskRegisterFunc = registerFunction;
  for (u32 i = 0; i < count; i++) ResetState(&states[i]);
}

// Hands out the lowest free slot; G2D_CELL_TRANSFER_NONE means that all are taken.
u32 QVS_G2dGetNewCellTransferStateHandle(void) {
  for (u32 i = 0; i < s_numCellState; i++) {
    if (s_pCellStateArray[i].bActive != 1) {
      s_pCellStateArray[i].bActive = 1;
      return i;
    }
  }
  return G2D_CELL_TRANSFER_NONE;
}

void QVS_G2dFreeCellTransferStateHandle(u32 handle) {
  if (G2dCellTransferState *s = QVSi_G2dGetCellTransferState(handle)) ResetState(s);
}

G2dCellTransferState *QVSi_G2dGetCellTransferState(u32 handle) {
  return handle < s_numCellState ? &s_pCellStateArray[handle] : nullptr;
}

void QVS_G2dSetCellTransferStateRequested(u32 handle, u32 sourceOffset, u32 size) {
  G2dCellTransferState *s = QVSi_G2dGetCellTransferState(handle);
  if (!s) return;
  // Every VRAM kind is marked as waiting, and the new offset and size replace those of a request
  // not yet sent.
  s->bVramUpdated = 0xFFFFFFFF;
  s->srcOffset = sourceOffset;
  s->szByte = size;
}

void QVS_G2dUpdateCellTransferStateManager(void) {
  for (u32 i = 0; i < s_numCellState; i++) {
    G2dCellTransferState &s = s_pCellStateArray[i];
    if (s.bActive != 1) continue;
    for (u32 k = 0; k < G2D_VRAM_TYPE_MAX; k++) {
      u32 bit = 1u << k;
      // A kind must be both requested and drawn: with all bits requested and bDrawn equal to 2,
      // only kind 1 goes out.
      if (!(s.bVramUpdated & bit & s.bDrawn)) continue;
      const u8 *src = (const u8 *)(k == G2D_VRAM_TYPE_3DMAIN ? s.pSrcNCBR : s.pSrcNCGR) + s.srcOffset;
      // A refused task leaves its bit set, so the kind is tried again on a later update once
      // drawn.
      if (s_pTaskRegisterFunc(dstTypes[k], QVSi_G2dGetVramLocation(&s.dstVramLocation, k), src, s.szByte))
        s.bVramUpdated &= ~bit;
    }
    // Drawn marks last for one update; kinds not drawn keep their request.
    s.bDrawn = 0;
  }
}

}  // extern "C"
