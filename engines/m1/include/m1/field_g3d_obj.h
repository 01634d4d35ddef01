// The field's free-standing 3D objects (effect models, actor attachments):
// resources loaded into numbered groups, objects placed as instances of a
// group's models, and texture uploads that may wait for the V-blank.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"
#include "m1/arc.h"
#include "m1/g3d_sys.h"
#include "m1/heap.h"

namespace QZ_NS {

// Object flags: bits 0-1 the state (free, live, waiting for its group's
// textures), then culling, hidden, drawn on request only, redraw. A group's
// textures are being uploaded (0), usable (1) or wait for the V-blank (2).
enum : u32 { G3D_OBJ_ANM_SLOTS = 8, G3D_OBJ_ANM_ALL = 8, G3D_OBJ_NO_GROUP = 0xFFFF, G3D_OBJ_TAG_GROUP = 0x5000000 };
enum : u32 { G3D_OBJ_STATE = 0x3, G3D_OBJ_FREE = 0, G3D_OBJ_LIVE = 1, G3D_OBJ_WAITING = 2 };
enum : u32 { G3D_OBJ_BOX_CULL = 1u << 2, G3D_OBJ_HIDDEN = 1u << 3, G3D_OBJ_MANUAL = 1u << 4, G3D_OBJ_REDRAW = 1u << 5 };
enum : u32 { G3D_TEX_UPLOADING = 0, G3D_TEX_USABLE = 1, G3D_TEX_PENDING = 2 };

struct FieldG3DObjResGroup {
  QJL_G3DRes *model;
  QJL_G3DRes *texture;  // null when the model file holds the textures
  QJL_G3DRes *anms[G3D_OBJ_ANM_SLOTS];
  u8 anmCount;
  u8 texState;
};
static_assert(sizeof(FieldG3DObjResGroup) == 88);

struct FieldG3DObj {
  u32 flags;
  u16 group;
  u16 model;
  QJL_G3DObjStatus status;
  QJL_G3DActor *actor;
  QJL_G3DAnm *anms[G3D_OBJ_ANM_SLOTS];
};
static_assert(sizeof(FieldG3DObj) == 144);

// What a group is loaded from, built by the caller.
struct FieldG3DObjResRequest {
  QJL_ArcTool *modelArc, *textureArc, *anmArc;  // null: nothing of that kind
  u16 model, texture;
  u16 anms[G3D_OBJ_ANM_SLOTS];
  u8 anmCount;
};
static_assert(sizeof(FieldG3DObjResRequest) == 48);

struct FieldG3DObjSystem {
  u16 heap;
  u16 active;  // 0 while objects are being freed: the V-blank leaves them be
  u16 groupCount;
  u16 objCount;
  FieldG3DObjResGroup *groups;
  FieldG3DObj *objects;
  const u8 *luminance;
};

FieldG3DObjSystem *FieldG3DObjSystem_Create(HeapID heap, u32 groupCount, u32 objectCount);
void FieldG3DObjSystem_Free(FieldG3DObjSystem *system);
void FieldG3DObjSystem_SetColorPostFX(FieldG3DObjSystem *system, const u8 *luminanceTable);
// Run by the field's V-blank task: pending uploads, then waiting objects.
void FieldG3DObjSystem_SetupResources(FieldG3DObjSystem *system);

// Groups: the first free one is loaded from the request.
void FieldG3DObjResRequest_Clear(FieldG3DObjResRequest *request);
void FieldG3DObjResRequest_SetModel(FieldG3DObjResRequest *request, QJL_ArcTool *archive, u32 member);
void FieldG3DObjResRequest_SetAnmArc(FieldG3DObjResRequest *request, QJL_ArcTool *archive);
void FieldG3DObjResRequest_AddAnm(FieldG3DObjResRequest *request, u32 member);
u16 FieldG3DObjSystem_AddResGroup(FieldG3DObjSystem *system, const FieldG3DObjResRequest *request, BOOL uploadNow);
void FieldG3DObjSystem_FreeResGroup(FieldG3DObjSystem *system, u16 group);
void FieldG3DObjResGroup_LoadResources(FieldG3DObjResGroup *group, HeapID heap, const FieldG3DObjResRequest *request,
                                       BOOL uploadNow, const u8 *luminanceTable);
void FieldG3DObjResGroup_SetupTextures(FieldG3DObjResGroup *group);
void FieldG3DObjResGroup_Free(FieldG3DObjResGroup *group);

// Objects: slot 0 answers both the first slot and a full table. Drawing:
// the draw of all skips hidden and manual objects and clears each live
// object's redraw flag; the draw of one skips hidden ones only. A step of
// the animations answers whether one still runs (a waiting object does, a
// free one not); animation G3D_OBJ_ANM_ALL sets every one.
u16 FieldG3DObjSystem_AddObj(FieldG3DObjSystem *system, u16 group, u16 model, const VEC_Vec *position);
void FieldG3DObj_Setup(FieldG3DObj *object, FieldG3DObjResGroup *group, u16 groupIndex, u16 model, HeapID heap,
                       const VEC_Vec *position, BOOL withTransform);
void FieldG3DObjSystem_FreeObj(FieldG3DObjSystem *system, u16 index);
void FieldG3DObj_Free(FieldG3DObj *object, FieldG3DObjResGroup *group);
void FieldG3DObjSystem_SetObjPosition(FieldG3DObjSystem *system, u16 index, const VEC_Vec *position);
QJL_G3DObjStatus *FieldG3DObjSystem_GetObjTransform(FieldG3DObjSystem *system, u16 index);
void FieldG3DObjSystem_SetObjectHidden(FieldG3DObjSystem *system, u16 index, BOOL on);
void FieldG3DObjSystem_Draw(FieldG3DObjSystem *system);
void FieldG3DObjSystem_SetObjectManualDraw(FieldG3DObjSystem *system, u16 index, BOOL on);
void FieldG3DObjSystem_DrawObj(FieldG3DObjSystem *system, u16 index);
void FieldG3DObjSystem_SetObjectRedrawFlag(FieldG3DObjSystem *system, u16 index, BOOL on);
BOOL FieldG3DObjSystem_GetObjectRedrawFlag(FieldG3DObjSystem *system, u16 index);
void FieldG3DObjSystem_SetAnmFrame(FieldG3DObjSystem *system, u16 index, u32 animation, FX_fx32 frame);
FX_fx32 FieldG3DObjSystem_GetAnmFrame(FieldG3DObjSystem *system, u16 index, u32 animation);
BOOL FieldG3DObjSystem_StepObjAnm(FieldG3DObjSystem *system, u16 index, FX_fx32 speed);
BOOL FieldG3DObjSystem_StepObjAnmLoop(FieldG3DObjSystem *system, u16 index, FX_fx32 speed);

}  // namespace QZ_NS
