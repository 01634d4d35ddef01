// The zone gimmicks' extra 3D scenes: four slots over one scene manager,
// each actor with its pose, culling and hidden switches and a play state
// for each of its animations.
#pragma once
#include "base/qz_types.h"
#include "m1/g3d_mgr.h"
#include "m1/g3d_sys.h"
#include "m1/heap.h"

namespace QZ_NS {

enum : u32 { FIELD_EXPOBJ_SLOTS = 4, FIELD_EXPOBJ_RESOURCES = 60, FIELD_EXPOBJ_ACTORS = 35 };

struct FieldExpObjAnm {
  u8 paused;
  u8 looped;
  u8 bound;
  FX_fx32 frameStep;
  s32 running;  // the last step's answer: 0 once it ended
  QJL_G3DAnm *anm;
};

struct FieldExpObjAnmSet {
  s32 count;
  FieldExpObjAnm *anms;
};

struct FieldExpObjActorState {
  s32 culling;
  s32 hidden;
  QJL_G3DObjStatus pose;
};

struct FieldExpObjSlot {
  s32 inUse;
  FieldExpObjActorState *actors;
  FieldExpObjAnmSet *anmSets;
  s16 sceneId;
  u16 actorCount;
};

struct FieldExpObj {
  s32 heapId;
  QJL_G3DMgr *mgr;
  FieldExpObjSlot slots[FIELD_EXPOBJ_SLOTS];
};

FieldExpObj *FieldExpObj_Create(u32 resourceSlots, u32 actorSlots, HeapID heap);
void FieldExpObj_Free(FieldExpObj *obj);
void FieldExpObj_Draw(FieldExpObj *obj);
void FieldExpObj_StepAllAnimations(FieldExpObj *obj);
// A scene goes only into a free slot of the four.
void FieldExpObj_AddScene(FieldExpObj *obj, const QJL_G3DScene *description, u32 slot);
void LoadFieldExpandObjData(FieldExpObj *obj, const QJL_G3DScene *description, u32 slot);
void FieldExpObj_FreeScene(FieldExpObj *obj, u32 slot);
// None for a free slot, a slot past the four or an actor past the scene's.
QJL_G3DActor *FieldExpObj_GetActor(FieldExpObj *obj, u32 slot, u32 actor);
FieldExpObjAnm *FieldExpObj_GetAnmInfo(FieldExpObj *obj, u32 slot, u32 actor, u32 animation);
QJL_G3DObjStatus *FieldExpObj_GetActorMatrixPtr(FieldExpObj *obj, u32 slot, u32 actor);
// Culling on draws through the bounding-box test; hidden actors still animate.
void FieldExpObj_SetActorCulling(FieldExpObj *obj, u32 slot, u32 actor, BOOL on);
void FieldExpObj_SetActorHidden(FieldExpObj *obj, u32 slot, u32 actor, BOOL on);
void FieldExpObjAnm_SetPaused(FieldExpObjAnm *anm, BOOL on);
BOOL FieldExpObjAnm_IsPaused(const FieldExpObjAnm *anm);
void FieldExpObjAnm_SetLooped(FieldExpObjAnm *anm, BOOL on);
BOOL FieldExpObjAnm_IsPlaybackFinished(const FieldExpObjAnm *anm);
FX_fx32 FieldExpObjAnm_GetLastFrame(const FieldExpObjAnm *anm);
void FieldExpObj_SetAnmFrame(FieldExpObj *obj, u32 slot, u32 actor, u32 animation, FX_fx32 frame);
FX_fx32 FieldExpObj_GetAnmFrame(FieldExpObj *obj, u32 slot, u32 actor, u32 animation);
void FieldExpObj_SetAnm(FieldExpObj *obj, u32 slot, u32 actor, u32 animation, BOOL on);

}  // namespace QZ_NS
