// The zone gimmicks' extra scenes. Every accessor refuses a slot number
// past the four, a free slot, and actor or animation numbers past the
// scene's own.
#include "m1/field_exp_obj.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m1/arc.h"

namespace QZ_NS {

// The file name that the heap allocations here pass along with the line number.
QZ_MACHDATA char field_exp_obj_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "field_exp_obj_sFileName", field_exp_obj_sFileName, "u8")

namespace {

// 1.0 in FX_fx32, which keeps 12 fraction bits; 2048 is a half.
constexpr FX_fx32 kOne = 4096;

// A size of 0 becomes 1, so a scene without actors still gets blocks that FieldExpObj_FreeScene
// can free. The callers fill in only some fields and read others later, such as `bound`, `paused`
// and `hidden`, so the memory has to start out zeroed.
void *Alloc(const FieldExpObj *obj, u32 size) {
  return QJL_HeapAllocate((HeapID)obj->heapId, size ? size : 1, TRUE, field_exp_obj_sFileName, __LINE__);
}

// The common gate for slot access. The range test must stand before the array is indexed, and a
// null result covers a null object, a bad number and a free slot alike.
FieldExpObjSlot *InUse(FieldExpObj *obj, u32 slot) {
  if (!obj || slot >= FIELD_EXPOBJ_SLOTS || obj->slots[slot].inUse != 1) return nullptr;
  return &obj->slots[slot];
}

FieldExpObjActorState *StateOf(FieldExpObj *obj, u32 slot, u32 actor) {
  FieldExpObjSlot *s = InUse(obj, slot);
  return s && actor < s->actorCount ? &s->actors[actor] : nullptr;
}

// The slot's records for a scene the manager made at `sceneId`.
void TakeScene(FieldExpObj *obj, const QJL_G3DScene *description, u32 slot, u16 sceneId) {
  FieldExpObjSlot &s = obj->slots[slot];
  s.sceneId = (s16)sceneId;
  s.actorCount = description->actorCount;
  s.inUse = 1;
  // `actors` and `anmSets` run in parallel: entry a of each belongs to the scene's actor a.
  s.actors = (FieldExpObjActorState *)Alloc(obj, s.actorCount * (u32)sizeof(FieldExpObjActorState));
  s.anmSets = (FieldExpObjAnmSet *)Alloc(obj, s.actorCount * (u32)sizeof(FieldExpObjAnmSet));
  // A scene's actors sit in one run in the manager. With a first index of 5, the scene's actor 2
  // is the manager's actor 7.
  const u16 first = QJL_G3DMgrGetSceneFirstActorIdx(obj->mgr, sceneId);
  for (u16 a = 0; a < s.actorCount; a++) {
    QJL_G3DActor *actor = QJL_G3DMgrGetActor(obj->mgr, (u16)(first + a));
    FieldExpObjAnmSet &set = s.anmSets[a];
    set.count = description->actors[a].anmCount;
    // An actor without animations keeps a null list, which FieldExpObj_FreeScene tests for before
    // freeing.
    set.anms = set.count ? (FieldExpObjAnm *)Alloc(obj, (u32)set.count * (u32)sizeof(FieldExpObjAnm)) : nullptr;
    for (s32 i = 0; i < set.count; i++) {
      // Animations start out looped at one frame per step, but none moves until FieldExpObj_SetAnm
      // has bound it.
      set.anms[i].looped = 1;
      set.anms[i].frameStep = kOne;
      set.anms[i].anm = actor ? QJL_G3DActorGetAnm(actor, (u16)i) : nullptr;
    }
    QJL_G3DObjStatus &pose = s.actors[a].pose;
    // Full size and no rotation, so an actor can be drawn before anyone has set its pose.
    pose.scale = {kOne, kOne, kOne};
    MTX_Identity33_(&pose.rotate);
  }
}

}  // namespace

FieldExpObj *FieldExpObj_Create(u32 resourceSlots, u32 actorSlots, HeapID heap) {
  auto *obj = (FieldExpObj *)QJL_HeapAllocate(heap, sizeof(FieldExpObj), TRUE, field_exp_obj_sFileName, __LINE__);
  // Kept because the slot records are allocated later, from this same heap.
  obj->heapId = heap;
  obj->mgr = QJL_G3DMgrCreate((u16)resourceSlots, (u16)actorSlots, heap);
  return obj;
}

void FieldExpObj_Free(FieldExpObj *obj) {
  if (!obj) return;
  // Scenes go before the manager, since freeing one still calls the manager. Free slots are passed
  // over by the gate in FieldExpObj_FreeScene.
  for (u32 slot = 0; slot < FIELD_EXPOBJ_SLOTS; slot++) FieldExpObj_FreeScene(obj, slot);
  QJL_G3DMgrFree(obj->mgr);
  QJL_HeapFree(obj);
}

// A slot in use is refused, not replaced; free it first. If the manager makes no scene, the slot
// stays free for another try.
void FieldExpObj_AddScene(FieldExpObj *obj, const QJL_G3DScene *description, u32 slot) {
  if (!obj || !description || slot >= FIELD_EXPOBJ_SLOTS || obj->slots[slot].inUse) return;
  const u16 id = QJL_G3DMgrNewSceneFast(obj->mgr, description);
  if (id != QJL_G3D_SCENE_NONE) TakeScene(obj, description, slot, id);
}

// At least one resource is required because the archive is chosen by the first one's id. That
// single handle serves the whole scene.
void LoadFieldExpandObjData(FieldExpObj *obj, const QJL_G3DScene *description, u32 slot) {
  if (!obj || !description || !description->resCount || slot >= FIELD_EXPOBJ_SLOTS || obj->slots[slot].inUse)
    return;
  // The archive is opened from the back of the heap, out of the scene's way.
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(description->res[0].arcId, (HeapID)(obj->heapId | HEAPID_TAIL));
  if (!arc) return;
  const u16 id = QJL_G3DMgrNewSceneFastEx(obj->mgr, description, arc);
  // The handle is needed only while the scene is made and is freed whether or not that worked.
  QJL_ArcToolFree(arc);
  if (id != QJL_G3D_SCENE_NONE) TakeScene(obj, description, slot, id);
}

// The animation lists go before the array that holds their pointers, and the scene is deleted
// before the slot is cleared, because its id is read from the slot.
void FieldExpObj_FreeScene(FieldExpObj *obj, u32 slot) {
  FieldExpObjSlot *s = InUse(obj, slot);
  if (!s) return;
  for (u16 a = 0; a < s->actorCount; a++)
    if (s->anmSets[a].anms) QJL_HeapFree(s->anmSets[a].anms);
  QJL_HeapFree(s->anmSets);
  QJL_HeapFree(s->actors);
  QJL_G3DMgrDeleteScene(obj->mgr, (u16)s->sceneId);
  *s = FieldExpObjSlot{};
}

QJL_G3DActor *FieldExpObj_GetActor(FieldExpObj *obj, u32 slot, u32 actor) {
  FieldExpObjSlot *s = InUse(obj, slot);
  // Without the actor test, a number past the count would reach beyond this scene's run of actors
  // in the manager.
  if (!s || actor >= s->actorCount) return nullptr;
  return QJL_G3DMgrGetActor(obj->mgr, (u16)(QJL_G3DMgrGetSceneFirstActorIdx(obj->mgr, (u16)s->sceneId) + actor));
}

// The pointer leads into the slot's own record: changes show at the next draw, and it must not be
// used after the scene is freed.
QJL_G3DObjStatus *FieldExpObj_GetActorMatrixPtr(FieldExpObj *obj, u32 slot, u32 actor) {
  FieldExpObjActorState *st = StateOf(obj, slot, actor);
  return st ? &st->pose : nullptr;
}

// FieldExpObj_Draw compares this flag with 1, so pass exactly TRUE to get the culled draw.
void FieldExpObj_SetActorCulling(FieldExpObj *obj, u32 slot, u32 actor, BOOL on) {
  if (FieldExpObjActorState *st = StateOf(obj, slot, actor)) st->culling = on;
}

void FieldExpObj_SetActorHidden(FieldExpObj *obj, u32 slot, u32 actor, BOOL on) {
  if (FieldExpObjActorState *st = StateOf(obj, slot, actor)) st->hidden = on;
}

void FieldExpObj_Draw(FieldExpObj *obj) {
  for (u32 slot = 0; obj && slot < FIELD_EXPOBJ_SLOTS; slot++) {
    FieldExpObjSlot *s = InUse(obj, slot);
    // A free slot gives a null `s`, which ends the inner loop before it starts.
    for (u16 a = 0; s && a < s->actorCount; a++) {
      const FieldExpObjActorState &st = s->actors[a];
      QJL_G3DActor *actor = FieldExpObj_GetActor(obj, slot, a);
      if (st.hidden || !actor) continue;
      if (st.culling == 1) QJL_G3DSysDrawObjBBoxCull(actor, &st.pose);
      else QJL_G3DSysDrawObj(actor, &st.pose);
    }
  }
}

// A looped animation that wraps is still running; a clamped one ends.
void FieldExpObj_StepAllAnimations(FieldExpObj *obj) {
  for (u32 slot = 0; obj && slot < FIELD_EXPOBJ_SLOTS; slot++) {
    FieldExpObjSlot *s = InUse(obj, slot);
    for (u16 a = 0; s && a < s->actorCount; a++) {
      QJL_G3DActor *actor = FieldExpObj_GetActor(obj, slot, a);
      const FieldExpObjAnmSet &set = s->anmSets[a];
      for (s32 i = 0; actor && i < set.count; i++) {
        FieldExpObjAnm &c = set.anms[i];
        // An unbound or paused animation keeps both its frame and its last `running` value.
        if (!c.bound || c.paused) continue;
        // The looped branch throws the step's result away and stores TRUE; the other stores what
        // the step returned. A `frameStep` of 2048 moves half a frame per call.
        c.running = c.looped ? (QJL_G3DActorStepAnmFrameLoop(actor, (u16)i, c.frameStep), TRUE)
                             : QJL_G3DActorStepAnmFrame(actor, (u16)i, c.frameStep);
      }
    }
  }
}

FieldExpObjAnm *FieldExpObj_GetAnmInfo(FieldExpObj *obj, u32 slot, u32 actor, u32 animation) {
  FieldExpObjSlot *s = InUse(obj, slot);
  if (!s || actor >= s->actorCount || animation >= (u32)s->anmSets[actor].count) return nullptr;
  return &s->anmSets[actor].anms[animation];
}

void FieldExpObjAnm_SetPaused(FieldExpObjAnm *anm, BOOL on) { anm->paused = (u8)(on != 0); }
BOOL FieldExpObjAnm_IsPaused(const FieldExpObjAnm *anm) { return anm->paused; }
void FieldExpObjAnm_SetLooped(FieldExpObjAnm *anm, BOOL on) { anm->looped = (u8)(on != 0); }
// `running` is written only by FieldExpObj_StepAllAnimations, so an animation that has not been
// stepped yet also reads as finished.
BOOL FieldExpObjAnm_IsPlaybackFinished(const FieldExpObjAnm *anm) { return anm->running == 0; }

FX_fx32 FieldExpObjAnm_GetLastFrame(const FieldExpObjAnm *anm) {
  const QVS_G3dAnmObj *o = anm && anm->anm ? QJL_G3DAnmGetRenderObj(anm->anm) : nullptr;
  // Frames count from 0, so the last is one less than the number of them: 30 frames are 122880,
  // and 122880 - 4096 = 118784 is frame 29. Without an animation the answer is 0.
  return o ? QVS_G3dAnmObjGetNumFrame(o) - kOne : 0;
}

void FieldExpObj_SetAnmFrame(FieldExpObj *obj, u32 slot, u32 actor, u32 animation, FX_fx32 frame) {
  if (QJL_G3DActor *a = FieldExpObj_GetActor(obj, slot, actor)) QJL_G3DActorSetAnmFrame(a, (u16)animation, &frame);
}

FX_fx32 FieldExpObj_GetAnmFrame(FieldExpObj *obj, u32 slot, u32 actor, u32 animation) {
  FX_fx32 frame = 0;
  if (QJL_G3DActor *a = FieldExpObj_GetActor(obj, slot, actor)) QJL_G3DActorGetAnmFrame(a, (u16)animation, &frame);
  return frame;
}

void FieldExpObj_SetAnm(FieldExpObj *obj, u32 slot, u32 actor, u32 animation, BOOL on) {
  FieldExpObjAnm *c = FieldExpObj_GetAnmInfo(obj, slot, actor, animation);
  QJL_G3DActor *a = FieldExpObj_GetActor(obj, slot, actor);
  // Asking for the state the animation already has does nothing, so it is never bound or unbound
  // twice in a row. Both sides are reduced to 0 or 1 before comparing.
  if (!c || !a || (c->bound != 0) == (on != 0)) return;
  if (on) QJL_G3DActorBindAnm(a, (u16)animation);
  else QJL_G3DActorUnbindAnm(a, (u16)animation);
  c->bound = (u8)(on != 0);
}

}  // namespace QZ_NS
