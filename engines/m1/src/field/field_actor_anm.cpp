// Cut-scene motion: a curve streamed from archive 203 places the actor each
// frame (its translation over a base, its Y rotation as a facing), the shadow
// hidden while it plays; at the end the actor is settled where it stopped.
#include "m1/field_actor_anm.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m1/field_actor.h"
#include "m1/fieldmap.h"
#include "m1/g3d_curve.h"

namespace QZ_NS {

// The task priority comes from the ROM; the work is this unit's own record.
QZ_MACHDATA static u32 field_actor_anm_sProcPriority[1];
QZ_ASSET(QZ_GAME_CODE, "field_actor_anm_sProcPriority", field_actor_anm_sProcPriority, "u32")
QZ_MACHDATA FieldAsyncProcDesc FIELD_ACTOR_ANM_ASYNC_PROC_TEMPLATE = {
    0, (u16)sizeof(FieldActorAnmWork), nullptr, nullptr, FieldActorAnmProc_Update, FieldActorAnmProc_Draw};
QZ_MACHDATA u32 FIELD_ACTOR_ANM_IS_ALLOW_MOVE_ON_END[FIELD_ACTOR_ANM_INDEXES];
QZ_ASSET(QZ_GAME_CODE, "field_actor_anm_FIELD_ACTOR_ANM_IS_ALLOW_MOVE_ON_END", FIELD_ACTOR_ANM_IS_ALLOW_MOVE_ON_END,
         "u32")

namespace {

constexpr s32 kOneFrame = 4096;

// The facing for a quarter-turn angle (fx32 degrees), -1 for any other.
s32 FacingFor(s32 angle) {
  constexpr struct {
    s32 angle, dir;
  } kTurns[] = {{0, 1}, {90 << 12, 3}, {180 << 12, 0}, {270 << 12, 2}};
  for (const auto &t : kTurns)
    if (t.angle == angle) return t.dir;
  return -1;
}

} // namespace

FieldActorAnmWork *FieldActorAnmProc_Create(Field *field, u16 uniqueId, const VEC_Vec *base, HeapID heap) {
  FIELD_ACTOR_ANM_ASYNC_PROC_TEMPLATE.priority = field_actor_anm_sProcPriority[0];
  FieldAsyncProc *process =
      FieldAsyncProcManager_AddProc(-1, Field_GetAsyncProcMgr(field), &FIELD_ACTOR_ANM_ASYNC_PROC_TEMPLATE);
  if (!process) return nullptr;
  auto *w = (FieldActorAnmWork *)FieldAsyncProc_GetData(process);
  w->process = process;
  w->heapId = heap;
  w->base = *base;
  w->actor = FindFieldActor(Field_GetActorSystem(field), uniqueId);
  return w;
}

void FieldActorAnmProc_Play(FieldActorAnmWork *work, u8 animationIndex) {
  if (!work || !work->actor) return;
  // A curve still playing is let go rather than leaked.
  if (work->curve) QJL_G3DCurveFree(work->curve);
  work->curve = QJL_G3DCurveCreateToLoadBuffer(work->heapId, FIELD_ACTOR_ANM_ARC, animationIndex,
                                               FIELD_ACTOR_ANM_PRELOAD_FRAMES, work->curveBuffer,
                                               sizeof work->curveBuffer);
  work->playing = work->curve != nullptr;
  if (!work->curve) return;
  work->animationIndex = animationIndex;
  FieldActorAnmProc_CommitTransform(work->curve, work->actor, &work->base);
  SetActorMovementFlag(work->actor, FLDACT_MOVE_SHADOW_HIDDEN);
}

void FieldActorAnmProc_CommitTransform(QJL_G3DCurve *curve, FldActor *actor, const VEC_Vec *base) {
  VEC_Vec at{}, turn{};
  if (QJL_G3DCurveGetNowTranslation(curve, &at)) {
    const VEC_Vec placed = {at.x + base->x, at.y + base->y, at.z + base->z};
    SetActorWPosValue(actor, &placed);
  }
  if (QJL_G3DCurveGetNowRotation(curve, &turn)) {
    const s32 dir = FacingFor(turn.y);
    if (dir >= 0) ChangeActorDirection(actor, dir);
  }
}

void FieldActorAnmProc_Update(FieldAsyncProc *, Field *, void *data) {
  auto *w = (FieldActorAnmWork *)data;
  if (w->playing != 1) return;
  if (QJL_G3DCurveFrameStepLoop(w->curve, kOneFrame)) {
    QJL_G3DCurveFree(w->curve);
    w->curve = nullptr;
    w->playing = 0;
    VEC_Vec at;
    CopyActorWPos(w->actor, &at);
    SetActorWPosAll(w->actor, &at, GetActorFaceDir(w->actor));
    if (w->animationIndex < FIELD_ACTOR_ANM_INDEXES && FIELD_ACTOR_ANM_IS_ALLOW_MOVE_ON_END[w->animationIndex])
      ClearActorMovementFlag(w->actor, FLDACT_MOVE_SHADOW_HIDDEN);
  } else {
    FieldActorAnmProc_CommitTransform(w->curve, w->actor, &w->base);
  }
  FldAct_InvokeUpdateCallback(w->actor);
}

void FieldActorAnmProc_Draw(FieldAsyncProc *, Field *, void *) {}

u32 FieldActorAnmProc_IsPlaying(const FieldActorAnmWork *work) { return !work || !work->playing; }

void FieldActorAnmProc_Free(FieldActorAnmWork *work) {
  if (!work) return;
  if (work->curve) QJL_G3DCurveFree(work->curve);
  work->curve = nullptr;
  FieldAsyncProc_End(work->process);
}

} // namespace QZ_NS
