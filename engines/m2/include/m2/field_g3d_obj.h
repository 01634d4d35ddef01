// The field's free-standing 3D models: resource groups (a model file, an
// optional texture file and up to eight animations) and objects, each an
// actor of one model of a group with its own transform and flags. Texture
// uploads can wait for the V-blank step; objects of such a group wait too.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"
#include "m2/arc.h"
#include "m2/g3d_sys.h"
#include "m2/heap.h"

namespace QZ_NS {

struct QJL_G3DRes;
struct QJL_G3DAnm;
struct FieldColorPostFX;

enum : u32 { G3D_OBJ_ANMS = 8, G3D_OBJ_ANM_ALL = 8 };
enum : u8 { G3D_TEX_NONE = 0, G3D_TEX_UPLOADED = 1, G3D_TEX_PENDING = 2 };
enum : u8 {
  G3D_OBJ_STATE_MASK = 3,
  G3D_OBJ_FREE = 0,
  G3D_OBJ_READY = 1,
  G3D_OBJ_WAITING = 2,
  G3D_OBJ_BBOX_CULL = 4,
  G3D_OBJ_HIDDEN = 8,
  G3D_OBJ_MANUAL_DRAW = 16,
  G3D_OBJ_REDRAW = 32,
};
enum : u32 { G3D_OBJ_TAG_KIND = 0x05000000 };

struct FieldG3DObjResRequest {
  QJL_ArcTool *modelArc;
  QJL_ArcTool *textureArc;
  QJL_ArcTool *anmArc;
  u16 model;
  u16 texture;
  u16 anms[G3D_OBJ_ANMS];
  u8 anmCount;
};

struct FieldG3DObjResGroup {
  QJL_G3DRes *model;
  QJL_G3DRes *texture;
  QJL_G3DRes *anms[G3D_OBJ_ANMS];
  u8 anmCount;
  u8 texState;
};

struct FieldG3DObj {
  u8 flags;
  u16 group;
  u16 modelIndex;
  QJL_G3DObjStatus transform;
  QJL_G3DActor *actor;
  QJL_G3DAnm *anms[G3D_OBJ_ANMS];
};

struct FieldG3DObjSystem {
  u16 heap;
  u16 ready;
  u16 groupCount;
  u16 objCount;
  FieldG3DObjResGroup *groups;
  FieldG3DObj *objects;
  FieldColorPostFX *postFX;
};

FieldG3DObjSystem *FieldG3DObjSystem_Create(HeapID heap, u32 groups, u32 objects);
void FieldG3DObjSystem_Free(FieldG3DObjSystem *system);
void FieldG3DObjSystem_SetColorPostFX(FieldG3DObjSystem *system, FieldColorPostFX *postFX);

void FieldG3DObjResRequest_Clear(FieldG3DObjResRequest *request);
void FieldG3DObjResRequest_SetModel(FieldG3DObjResRequest *request, QJL_ArcTool *arc, u32 member);
void FieldG3DObjResRequest_SetAnmArc(FieldG3DObjResRequest *request, QJL_ArcTool *arc);
void FieldG3DObjResRequest_AddAnm(FieldG3DObjResRequest *request, u32 member);

// The group's index, or 0 when none is free (index 0 answers 0 too).
u16 FieldG3DObjSystem_AddResGroup(FieldG3DObjSystem *system, const FieldG3DObjResRequest *request, u32 upload);
u16 FieldG3DObjSystem_AddResGroupCore(FieldG3DObjSystem *system, const FieldG3DObjResRequest *request, u32 upload,
                                      FieldColorPostFX *postFX);
void FieldG3DObjResGroup_LoadResources(FieldG3DObjResGroup *group, const FieldG3DObjResRequest *request, u32 upload,
                                       FieldColorPostFX *postFX);
void FieldG3DObjResGroup_SetupTextures(FieldG3DObjResGroup *group);
void FieldG3DObjResGroup_Free(FieldG3DObjResGroup *group);
void FieldG3DObjSystem_FreeResGroup(FieldG3DObjSystem *system, u16 group);

// The object's index, or 0 when none is free (index 0 answers 0 too).
u16 FieldG3DObjSystem_AddObj(FieldG3DObjSystem *system, u16 group, u16 modelIndex, const VEC_Vec *position);
u16 FieldG3DObjSystem_AddObj_game(FieldG3DObjSystem *system, u16 group, u16 modelIndex, const VEC_Vec *position);
void FieldG3DObj_Setup(FieldG3DObj *object, FieldG3DObjResGroup *group, u16 groupIndex, u16 modelIndex, HeapID heap,
                       const VEC_Vec *position, BOOL initTransform);
void FieldG3DObjSystem_FreeObj(FieldG3DObjSystem *system, u16 object);

QJL_G3DObjStatus *FieldG3DObjSystem_GetObjTransform(FieldG3DObjSystem *system, u16 object);
void FieldG3DObjSystem_SetObjPosition(FieldG3DObjSystem *system, u16 object, const VEC_Vec *position);
void FieldG3DObjSystem_SetObjectHidden(FieldG3DObjSystem *system, u16 object, BOOL on);
void FieldG3DObjSystem_SetObjectManualDraw(FieldG3DObjSystem *system, u16 object, BOOL on);
void FieldG3DObjSystem_SetObjectRedrawFlag(FieldG3DObjSystem *system, u16 object, BOOL on);
BOOL FieldG3DObjSystem_GetObjectRedrawFlag(FieldG3DObjSystem *system, u16 object);

// 1 while any animation of the object still runs (a waiting object answers
// 1, a free one 0).
BOOL FieldG3DObjSystem_StepObjAnm(FieldG3DObjSystem *system, u16 object, FX_fx32 step);
BOOL FieldG3DObjSystem_StepObjAnmLoop(FieldG3DObjSystem *system, u16 object, FX_fx32 step);
// Animation G3D_OBJ_ANM_ALL sets every one.
void FieldG3DObjSystem_SetAnmFrame(FieldG3DObjSystem *system, u16 object, u32 anm, FX_fx32 frame);
FX_fx32 FieldG3DObjSystem_GetAnmFrame(FieldG3DObjSystem *system, u16 object, u32 anm);

void FieldG3DObjSystem_SetupResources(FieldG3DObjSystem *system);
void FieldG3DObjSystem_Draw(FieldG3DObjSystem *system);
void FieldG3DObjSystem_DrawObj(FieldG3DObjSystem *system, u16 object);

} // namespace QZ_NS
