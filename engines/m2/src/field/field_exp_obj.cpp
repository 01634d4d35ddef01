// The gimmicks' extra 3D objects: scenes of the 3D manager in four slots,
// each actor with its own transform, switches and animation play states.
#include "m2/field_exp_obj.h"

#include "base/machine_mem.h"
#include "g3d/g3d_obj.h"
#include "m2/arc.h"
#include "m2/fieldmap.h"
#include "m2/g3d_object.h"

namespace QZ_NS {

namespace {

// Keeps up to FIELD_EXPOBJ_SLOTS scenes of 3D actors, and steps and draws them. Adding a scene
// registers it with the 3D manager and fills a slot with per-actor transforms, flags and animation
// states; the accessors then change that state, and the step and draw passes read it. Actors are
// looked up through the manager by the scene's first actor index plus a local index. Calls on an
// unused slot or an index out of range do nothing or return null, zero or FALSE. ONE is 1.0 in
// fixed point with 12 fraction bits, 4096.
constexpr FX_fx32 ONE = 1 << 12;

// The common guard for slot access: a null set, a slot out of range and an unused slot all give
// null, so callers test a single result.
FieldExpObjSlot *UsedSlot(FieldExpObj *set, u32 slot) {
  if (!set || slot >= FIELD_EXPOBJ_SLOTS || !set->slots[slot].used) return nullptr;
  return &set->slots[slot];
}

FieldExpObjActorState *ActorState(FieldExpObj *set, u32 slot, u32 index) {
  FieldExpObjSlot *s = UsedSlot(set, slot);
  return s && index < s->actorCount ? &s->actors[index] : nullptr;
}

// An actor without animations gets a null array and count 0. The others start looped with a step
// of ONE, so they advance one whole frame per step once bound.
void AllocAnmSet(FieldExpObjAnmSet *set, u32 count, HeapID heap) {
  set->count = count;
  set->anms = count ? (FieldExpObjAnm *)QJL_HeapAlloc(heap, count * sizeof(FieldExpObjAnm), TRUE) : nullptr;
  for (u32 j = 0; j < count; j++) {
    set->anms[j].looped = 1;
    set->anms[j].frameStep = ONE;
  }
}

void FillSlot(FieldExpObj *set, const QJL_G3DScene *scene, u32 slot, u16 index) {
  FieldExpObjSlot &s = set->slots[slot];
  const HeapID heap = (HeapID)set->heap;
  s.scene = (s16)index;
  s.actorCount = scene->actorCount;
  s.used = 1;
  s.actors = (FieldExpObjActorState *)QJL_HeapAlloc(heap, s.actorCount * sizeof(FieldExpObjActorState), TRUE);
  s.anmSets = (FieldExpObjAnmSet *)QJL_HeapAlloc(heap, s.actorCount * sizeof(FieldExpObjAnmSet), TRUE);
  // Actors of a scene are numbered consecutively in the manager: with first 5, local actor 2 is
  // manager actor 7.
  const u16 first = QJL_G3DMgrGetSceneFirstActorIdx(set->mgr, index);
  for (u16 i = 0; i < s.actorCount; i++) {
    AllocAnmSet(&s.anmSets[i], scene->actors[i].anmCount, heap);
    QJL_G3DObjStatus &t = s.actors[i].transform;
    // Unit scale and identity rotation make the actor draw at its modelled size and orientation
    // until a caller edits the transform.
    t.scale = VEC_Vec{ONE, ONE, ONE};
    MTX_Identity33_(&t.rotate);
    QJL_G3DActor *actor = QJL_G3DMgrGetActor(set->mgr, (u16)(first + i));
    // A missing actor leaves its animation pointers null, which FieldExpObjAnm_GetLastFrame
    // handles by returning 0.
    for (u32 j = 0; j < s.anmSets[i].count; j++) s.anmSets[i].anms[j].anm = actor ? QJL_G3DActorGetAnm(actor, (u16)j) : nullptr;
  }
}

}  // namespace

FieldExpObj *FieldExpObj_Create(HeapID heap, u32 resources, u32 actors) {
  auto *set = (FieldExpObj *)QJL_HeapAlloc(heap, sizeof(FieldExpObj), TRUE);
  if (!set) return nullptr;
  set->heap = heap;
  set->mgr = QJL_G3DMgrCreate((u16)resources, (u16)actors, heap);
  return set;
}

void FieldExpObj_Free(FieldExpObj *set) {
  if (!set) return;
  // Scenes go first because FreeScene still needs the manager to delete them.
  for (u32 slot = 0; slot < FIELD_EXPOBJ_SLOTS; slot++) FieldExpObj_FreeScene(set, slot);
  QJL_G3DMgrFree(set->mgr);
  QJL_HeapFree(set);
}

void FieldExpObj_AddScene(FieldExpObj *set, const QJL_G3DScene *scene, u32 slot) {
  if (!set || slot >= FIELD_EXPOBJ_SLOTS) return;
  const u16 index = QJL_G3DMgrNewSceneFast(set->mgr, scene);
  // A scene the manager could not create leaves the slot as it was.
  if (index == QJL_G3D_SCENE_NONE) return;
  FillSlot(set, scene, slot, index);
}

// Like FieldExpObj_AddScene, but reads through one open archive handle. The handle comes from the
// first resource's archive id, so the scene's resources must share that archive; a scene without
// resources is refused because there is no res[0] to read.
void LoadFieldExpandObjData(FieldExpObj *set, const QJL_G3DScene *scene, u32 slot) {
  if (!set || slot >= FIELD_EXPOBJ_SLOTS || !scene->resCount) return;
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(scene->res[0].arcId, (HeapID)(set->heap | HEAPID_TAIL));
  if (!arc) return;
  const u16 index = QJL_G3DMgrNewSceneFastEx(set->mgr, scene, arc);
  // The handle is needed only while the scene is built, so it is released before the result is
  // tested, on success and failure alike.
  QJL_ArcToolFree(arc);
  if (index == QJL_G3D_SCENE_NONE) return;
  FillSlot(set, scene, slot, index);
}

// The inner animation arrays are freed before the array that points to them. Clearing the slot at
// the end also clears used, so freeing the same slot again does nothing.
void FieldExpObj_FreeScene(FieldExpObj *set, u32 slot) {
  FieldExpObjSlot *s = UsedSlot(set, slot);
  if (!s) return;
  for (u16 i = 0; i < s->actorCount; i++)
    if (s->anmSets[i].anms) QJL_HeapFree(s->anmSets[i].anms);
  QJL_HeapFree(s->anmSets);
  QJL_HeapFree(s->actors);
  QJL_G3DMgrDeleteScene(set->mgr, (u16)s->scene);
  *s = FieldExpObjSlot{};
}

// Can return null even for a valid index, when the manager has no actor there, so callers that
// loop over actorCount still test the result.
QJL_G3DActor *FieldExpObj_GetActor(FieldExpObj *set, u32 slot, u32 index) {
  FieldExpObjSlot *s = UsedSlot(set, slot);
  if (!s || index >= s->actorCount) return nullptr;
  return QJL_G3DMgrGetActor(set->mgr, (u16)(QJL_G3DMgrGetSceneFirstActorIdx(set->mgr, (u16)s->scene) + index));
}

// Points into the slot's own array: edits show at the next draw, and the pointer is dead once the
// scene is freed.
QJL_G3DObjStatus *FieldExpObj_GetActorMatrixPtr(FieldExpObj *set, u32 slot, u32 index) {
  FieldExpObjActorState *a = ActorState(set, slot, index);
  return a ? &a->transform : nullptr;
}

void FieldExpObj_SetActorCulling(FieldExpObj *set, u32 slot, u32 index, BOOL on) {
  if (FieldExpObjActorState *a = ActorState(set, slot, index)) a->culling = on;
}

void FieldExpObj_SetActorHidden(FieldExpObj *set, u32 slot, u32 index, BOOL hidden) {
  if (FieldExpObjActorState *a = ActorState(set, slot, index)) a->hidden = hidden;
}

BOOL FieldExpObj_IsActorHidden(FieldExpObj *set, u32 slot, u32 index) {
  FieldExpObjActorState *a = ActorState(set, slot, index);
  return a ? a->hidden : FALSE;
}

FieldExpObjAnm *FieldExpObj_GetAnmInfo(FieldExpObj *set, u32 slot, u32 index, u32 anm) {
  FieldExpObjSlot *s = UsedSlot(set, slot);
  if (!s || index >= s->actorCount || anm >= s->anmSets[index].count) return nullptr;
  return &s->anmSets[index].anms[anm];
}

FieldExpObjAnm *FieldExpObj_SetAnm(FieldExpObj *set, u32 slot, u32 index, u32 anm, BOOL on) {
  FieldExpObjAnm *a = FieldExpObj_GetAnmInfo(set, slot, index, anm);
  if (!a) return nullptr;
  const u8 bound = on ? 1 : 0;
  // Binds or unbinds only on a change, so repeating a call with the same value leaves the actor
  // alone. The flag is stored even when there is no actor.
  if (a->bound != bound) {
    // An actor whose model did not load has nothing to bind.
    QJL_G3DActor *actor = FieldExpObj_GetActor(set, slot, index);
    if (actor && bound) QJL_G3DActorBindAnm(actor, (u16)anm);
    else if (actor) QJL_G3DActorUnbindAnm(actor, (u16)anm);
  }
  a->bound = bound;
  return a;
}

void FieldExpObj_SetAnmFrame(FieldExpObj *set, u32 slot, u32 index, u32 anm, FX_fx32 frame) {
  if (!FieldExpObj_GetAnmInfo(set, slot, index, anm)) return;
  QJL_G3DActorSetAnmFrame(FieldExpObj_GetActor(set, slot, index), (u16)anm, &frame);
}

FX_fx32 FieldExpObj_GetAnmFrame(FieldExpObj *set, u32 slot, u32 index, u32 anm) {
  FX_fx32 frame = 0;
  if (FieldExpObj_GetAnmInfo(set, slot, index, anm))
    QJL_G3DActorGetAnmFrame(FieldExpObj_GetActor(set, slot, index), (u16)anm, &frame);
  return frame;
}

// Only animations bound at this moment change. With a step of 2048 they run at half speed, while
// an unbound one keeps its old step and uses that when bound later.
void FieldExpObj_SetSceneFrameStep(FieldExpObj *set, u32 slot, FX_fx32 step) {
  FieldExpObjSlot *s = UsedSlot(set, slot);
  if (!s) return;
  for (u16 i = 0; i < s->actorCount; i++)
    for (u32 j = 0; j < s->anmSets[i].count; j++)
      if (s->anmSets[i].anms[j].bound) s->anmSets[i].anms[j].frameStep = step;
}

void FieldExpObj_StepAllAnimations(FieldExpObj *set) {
  for (u32 slot = 0; slot < FIELD_EXPOBJ_SLOTS; slot++) {
    FieldExpObjSlot *s = UsedSlot(set, slot);
    if (!s) continue;
    for (u16 i = 0; i < s->actorCount; i++) {
      QJL_G3DActor *actor = FieldExpObj_GetActor(set, slot, i);
      if (!actor) continue;
      for (u32 j = 0; j < s->anmSets[i].count; j++) {
        FieldExpObjAnm &a = s->anmSets[i].anms[j];
        if (!a.bound || a.paused) continue;
        // The step result is kept in playing for FieldExpObjAnm_IsPlaybackFinished. Paused or
        // unbound animations are skipped above, so theirs stays as the last step left it.
        a.playing = a.looped ? QJL_G3DActorStepAnmFrameLoop(actor, (u16)j, a.frameStep)
                             : QJL_G3DActorStepAnmFrame(actor, (u16)j, a.frameStep);
      }
    }
  }
}

void FieldExpObj_Draw(FieldExpObj *set) {
  for (u32 slot = 0; slot < FIELD_EXPOBJ_SLOTS; slot++) {
    FieldExpObjSlot *s = UsedSlot(set, slot);
    if (!s) continue;
    for (u16 i = 0; i < s->actorCount; i++) {
      if (s->actors[i].hidden) continue;
      QJL_G3DActor *actor = FieldExpObj_GetActor(set, slot, i);
      if (!actor) continue;
      // Both paths draw with the slot's transform; culling additionally tests the bounding box.
      if (s->actors[i].culling) QJL_G3DSysDrawObjBBoxCull(actor, &s->actors[i].transform);
      else QJL_G3DSysDrawObj(actor, &s->actors[i].transform);
    }
  }
}

void FieldExpObjAnm_SetPaused(FieldExpObjAnm *anm, BOOL paused) { anm->paused = paused ? 1 : 0; }
BOOL FieldExpObjAnm_IsPaused(const FieldExpObjAnm *anm) { return anm->paused; }
void FieldExpObjAnm_SetLooped(FieldExpObjAnm *anm, BOOL looped) { anm->looped = looped ? 1 : 0; }
void FieldExpObjAnm_SetFrameStep(FieldExpObjAnm *anm, FX_fx32 step) { anm->frameStep = step; }
BOOL FieldExpObjAnm_IsPlaybackFinished(const FieldExpObjAnm *anm) { return anm->playing == 0; }
FX_fx32 FieldExpObjAnm_GetLastFrame(const FieldExpObjAnm *anm) {
  const QVS_G3dAnmObj *o = anm->anm ? QJL_G3DAnmGetRenderObj(anm->anm) : nullptr;
  // Frames count from zero, so the last is one less than the length: 30 frames give 30 * 4096 -
  // 4096 = 118784, which is 29.0.
  return o ? QVS_G3dAnmObjGetNumFrame(o) - ONE : 0;
}

}  // namespace QZ_NS
