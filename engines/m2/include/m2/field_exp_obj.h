// The field's extra animated 3D objects a map gimmick brings (lifts,
// machinery, bridges): up to four scenes of the 3D manager with per-actor
// transforms, switches and animation play states; and the gimmick hooks.
#pragma once
#include "base/qz_types.h"
#include "m2/g3d_mgr.h"
#include "m2/g3d_sys.h"
#include "m2/heap.h"

namespace QZ_NS {

struct Field;

// Slots run from 0 to 3 and gimmick rows from 0 to 58. Both counts size arrays, so an index equal
// to the count is already outside.
enum : u32 { FIELD_EXPOBJ_SLOTS = 4, GIMMICK_ROWS = 59 };

struct FieldExpObjAnm {
  u8 paused;
  u8 looped;
  u8 bound;
  // Set from an FX_fx32, which has 12 fraction bits: 4096 advances one frame a step and 2048 half
  // a frame.
  s32 frameStep;
  u32 playing;  // the last step's result: 0 once a non-looped one has ended
  QJL_G3DAnm *anm;
};

// Culling and hiding are separate switches with separate setters, so showing an actor again leaves
// its culling choice alone.
struct FieldExpObjActorState {
  u32 culling;
  u32 hidden;
  QJL_G3DObjStatus transform;
};

// The count is the length of anms, so an animation number must stay below it.
struct FieldExpObjAnmSet {
  u32 count;
  FieldExpObjAnm *anms;
};

// The indexes of FieldExpObj_GetAnmInfo follow this nesting: slot 1, actor 2, animation 0 is
// slots[1].anmSets[2].anms[0].
struct FieldExpObjSlot {
  u32 used;
  FieldExpObjActorState *actors;
  FieldExpObjAnmSet *anmSets;
  s16 scene;
  u16 actorCount;
};

struct FieldExpObj {
  u32 heap;
  QJL_G3DMgr *mgr;
  FieldExpObjSlot slots[FIELD_EXPOBJ_SLOTS];
};

// A hook gets only the field, so whatever a gimmick keeps between setup, update and end must be
// reachable from there or from its own statics.
typedef void (*GimmickFunc)(Field *field);
struct GimmickOverlayInfo {
  u32 overlay;  // 0: none
  GimmickFunc setup;
  GimmickFunc end;
  GimmickFunc update;
};
extern GimmickOverlayInfo GIMMICK_OVERLAY_INFO[GIMMICK_ROWS];

FieldExpObj *FieldExpObj_Create(HeapID heap, u32 resources, u32 actors);
void FieldExpObj_Free(FieldExpObj *set);
void FieldExpObj_AddScene(FieldExpObj *set, const QJL_G3DScene *scene, u32 slot);
void LoadFieldExpandObjData(FieldExpObj *set, const QJL_G3DScene *scene, u32 slot);
void FieldExpObj_FreeScene(FieldExpObj *set, u32 slot);
QJL_G3DActor *FieldExpObj_GetActor(FieldExpObj *set, u32 slot, u32 index);
// The pointer is not const, so a caller moves, turns or scales the actor by writing to the
// transform in place.
QJL_G3DObjStatus *FieldExpObj_GetActorMatrixPtr(FieldExpObj *set, u32 slot, u32 index);
void FieldExpObj_SetActorCulling(FieldExpObj *set, u32 slot, u32 index, BOOL on);
void FieldExpObj_SetActorHidden(FieldExpObj *set, u32 slot, u32 index, BOOL hidden);
BOOL FieldExpObj_IsActorHidden(FieldExpObj *set, u32 slot, u32 index);
FieldExpObjAnm *FieldExpObj_GetAnmInfo(FieldExpObj *set, u32 slot, u32 index, u32 anm);
FieldExpObjAnm *FieldExpObj_SetAnm(FieldExpObj *set, u32 slot, u32 index, u32 anm, BOOL on);
void FieldExpObj_SetAnmFrame(FieldExpObj *set, u32 slot, u32 index, u32 anm, FX_fx32 frame);
FX_fx32 FieldExpObj_GetAnmFrame(FieldExpObj *set, u32 slot, u32 index, u32 anm);
void FieldExpObj_SetSceneFrameStep(FieldExpObj *set, u32 slot, FX_fx32 step);
void FieldExpObj_StepAllAnimations(FieldExpObj *set);
void FieldExpObj_Draw(FieldExpObj *set);

// These work on the record that FieldExpObj_GetAnmInfo returns, so a caller can keep that pointer
// instead of repeating slot, actor and animation. It must not be used after the set is freed.
void FieldExpObjAnm_SetPaused(FieldExpObjAnm *anm, BOOL paused);
BOOL FieldExpObjAnm_IsPaused(const FieldExpObjAnm *anm);
void FieldExpObjAnm_SetLooped(FieldExpObjAnm *anm, BOOL looped);
void FieldExpObjAnm_SetFrameStep(FieldExpObjAnm *anm, FX_fx32 step);
BOOL FieldExpObjAnm_IsPlaybackFinished(const FieldExpObjAnm *anm);
FX_fx32 FieldExpObjAnm_GetLastFrame(const FieldExpObjAnm *anm);

void Field_InitGimmick(Field *field);
void Field_TerminateGimmick(Field *field);
void Field_UpdateGimmick(Field *field);
BOOL Field_CheckGimmickID(Field *field, s32 id);

}  // namespace QZ_NS
