// The field effect manager: what the overworld's small effects share (the
// heap, the effect archive, one renderer per effect kind, the list of live
// effect objects and the billboard resources of billboard effects).
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"

#include "e/billboard.h"
#include "e/field_anim_manager.h"
#include "e/field_map.h"
#include "e/simple_3d.h"

namespace QZ_NS {

// Gives the overworld's small effects one place to find what they share. Each effect kind has a
// renderer, made once by the kind's create function and looked up by its number, while the running
// effects are slots of a field animation list. Models, animations and textures are read from
// archive members and filed under keys; a billboard set joins them by those keys, and billboards
// are made from the set. The order therefore matters: resources first, then the set, then its
// billboards, with the release running the other way.
struct FieldSystem;
struct MapObject;
struct QJX3dGfxRawResMan;
struct ResourceSlotStore;
struct VARC;

enum : u32 {
  FIELD_EFFECT_ARCHIVE = 103,
  FIELD_EFFECT_RENDERER_KINDS = 23,
  // Equal to the number of kinds on purpose: real kinds run from 0 to 22, so 23 can never be one.
  // Adding a kind means raising both values together, or the new kind would read as a free slot.
  FIELD_EFFECT_RENDERER_FREE = 23,  // also the end mark of a kind list
  // No set may use 15 as its id, since its slot would then look free.
  FIELD_EFFECT_SET_FREE = 15,
  FIELD_EFFECT_MODEL_HEAP = 68,
  FIELD_EFFECT_ANIMATION_HEAP = 69,
  FIELD_EFFECT_UPLOAD_PRIORITY = 255,
};

typedef void *(*FieldEffectRendererCreate)(FieldEffectManager *manager);
// Gets the data alone, without the manager, so a renderer that needs the manager while being freed
// has to keep the pointer itself, as FieldEffectModel does.
typedef void (*FieldEffectRendererFree)(void *data);

struct FieldEffectRendererSlot {
  u32 kind;  // FIELD_EFFECT_RENDERER_FREE: free
  void *data;
};

struct FieldEffectRendererTemplate {
  u32 kind;
  FieldEffectRendererCreate create;
  FieldEffectRendererFree free;
};

// An effect object's five operations: work size, init (true accepts),
// delete, update, draw.
typedef FieldAnimOps FieldEffectTemplate;

struct FieldEffectSetSlot {
  u32 id;  // FIELD_EFFECT_SET_FREE: free
  BillboardResource *set;
};

// A texture waiting for its upload and for its image's release.
struct FieldEffectUpload {
  FieldEffectUpload *next;
  // Leads back to the resources, and through them to the uploads list, from the record alone,
  // which is what a task holding just this record needs.
  struct FieldEffect3DResources *resources;
  u32 textureId;
  // The image has to stay in memory until its texture is uploaded, so this separates the two
  // waits.
  BOOL uploaded;
  SysTask *uploadTask, *releaseTask;
};

struct FieldEffect3DResources {
  u32 heapId;
  u16 setCapacity;
  u16 modelCapacity;
  u16 animationCapacity;
  u16 textureCapacity;
  BillboardList *billboards;
  ResourceSlotStore *models;
  ResourceSlotStore *animations;
  QJX3dGfxRawResMan *textures;
  FieldEffectSetSlot *slots;
  BillboardResource *sets;
  FieldEffectUpload *uploads;
};

struct FieldEffectManager {
  u32 heapId;
  u32 rendererCapacity;
  u32 effectCapacity;
  FieldSystem *fieldSystem;
  FieldEffectRendererSlot *renderers;
  VARC *archive;
  FieldAnimManagerList *effects;
  FieldEffect3DResources *resources;
};

// One longer than the number of kinds: 23 rows and the end mark make 24. A search that stops at
// the mark would run off the table without it. A new kind needs a row here and a create function
// like the 23 declared at the end of this header.
extern FieldEffectRendererTemplate ov01_02208C5C[FIELD_EFFECT_RENDERER_KINDS + 1];

// The four counts arrive as u32 but their capacities are u16, so each must stay below 65536; 65536
// itself would be kept as 0.
FieldEffect3DResources *ov01_021F1648(FieldEffectManager *manager, u32 heapId, u32 sets, u32 models, u32 animations,
                                      u32 textures, u32 modelHeap, u32 animationHeap);
void ov01_021F13B0(FieldEffectManager *manager, u32 kind);
void ov01_021F14F4(FieldEffectManager *manager, u32 kind);

// The effect's work lives in its slot's context area of FIELD_ANIM_CONTEXT bytes, so the
// template's contextSize must not exceed 256.
FieldAnimManager *ov01_021F1620(FieldEffectManager *manager, const FieldEffectTemplate *tmpl, const VEC_Vec *position,
                                s32 parameter, void *arguments, u32 priority);
void ov01_021F1640(void *effect);

void *ov01_021F141C(FieldEffectManager *manager, u32 size, BOOL atEnd);
void *ov01_021F1430(FieldEffectManager *manager, u32 size, BOOL atEnd, u8 fill);
void ov01_021F1448(void *block);
// The result is untyped: the caller must cast it to the type that this kind's create function
// returned, and the compiler cannot catch a wrong kind.
void *ov01_021F1450(FieldEffectManager *manager, u32 kind);
FieldSystem *ov01_021F1468(FieldEffectManager *manager);
FieldEffectManager *ov01_021F146C(MapObject *object);
u32 ov01_021F1478(FieldEffectManager *manager);
void ov01_021F147C(FieldEffectManager *manager);
void ov01_021F1490(FieldEffectManager *manager);
u32 ov01_021F149C(FieldEffectManager *manager, u32 member);
// No size goes with dest, so the caller must have made room for the whole member.
void ov01_021F14A8(FieldEffectManager *manager, u32 member, void *dest);
void *ov01_021F14B4(FieldEffectManager *manager, u32 member, BOOL atEnd);

void *ov01_021F18D4(FieldEffectManager *manager, u32 key, u32 member);
void *ov01_021F18F0(FieldEffectManager *manager, u32 key);
void ov01_021F18FC(FieldEffectManager *manager, u32 key);
void *ov01_021F1908(FieldEffectManager *manager, u32 key, u32 member);
void ov01_021F1924(FieldEffectManager *manager, u32 key);
void ov01_021F1930(FieldEffectManager *manager, u32 textureId, u32 member, u32 flags);
void ov01_021F1970(FieldEffectManager *manager, u32 textureId);
BillboardResource *ov01_021F1758(FieldEffectManager *manager, u32 setId, u32 modelKey, u32 animationKey,
                                 u32 textureId, u32 noKeys, const BillboardAnimSeq *frames);
void ov01_021F18C8(FieldEffectManager *manager, u32 setId);
Billboard *ov01_021F16EC(FieldEffectManager *manager, const BillboardResource *set, const VEC_Vec *position);
// Names the set by its id, where the call above takes the set itself.
Billboard *ov01_021F1740(FieldEffectManager *manager, u32 setId, const VEC_Vec *position);
G3dTextureBlock *ov01_021F1AD4(FieldEffectManager *manager, u32 textureId);

// A kind's one model and its render object, read from the effect archive.
struct FieldEffectModel {
  FieldEffectManager *manager;
  Simple3DModel model;
  QVS_G3dRenderObj object;
};
FieldEffectModel *FieldEffectModel_New(FieldEffectManager *manager, u32 member);
// Takes void * so that it fits FieldEffectRendererFree and can stand in the renderer table
// directly. FieldEffectModel_New cannot, because of its extra member argument; each kind needs a
// create function of its own to supply that.
void FieldEffectModel_Free(void *data);
// Model 0 of each member, with a render object for each.
void FieldEffect_LoadModels(FieldEffectManager *manager, Simple3DModel *models, QVS_G3dRenderObj *objects,
                            const u32 *members, u32 count);

// Simple 3D records read from the effect archive.
void ov01_021F19F4(FieldEffectManager *manager, Simple3DModel *model, u32 modelIndex, u32 member, BOOL atEnd);
void ov01_021F1A18(FieldEffectManager *manager, Simple3DAnim *anim, u32 unused, u32 member, BOOL atEnd);
void ov01_021F1A34(FieldEffectManager *manager, Simple3DAnim *anim, const Simple3DModel *model,
                   const Simple3DAnim *source, u32 unused);
void ov01_021F1A48(FieldEffectManager *manager, QVS_G3dRenderObj *renderObj, G3dModel **model, void *file);
// Here file is an output, unlike in the call above: the member is read inside, and the caller must
// keep the pointer to release the file later.
void ov01_021F1AB8(FieldEffectManager *manager, u32 member, BOOL atEnd, QVS_G3dRenderObj *renderObj,
                   G3dModel **model, void **file);

// The renderers of the effect kinds.
void *ov01_021FD41C(FieldEffectManager *manager);
void ov01_021FD440(void *data);
void *ov01_021FDA14(FieldEffectManager *manager);
void ov01_021FDA30(void *data);
void *ov01_021FE200(FieldEffectManager *manager);
void ov01_021FE220(void *data);
void *ov01_02200858(FieldEffectManager *manager);
void ov01_02200874(void *data);
void *ov01_021FE780(FieldEffectManager *manager);
void ov01_021FE79C(void *data);
void *ov01_021FEA0C(FieldEffectManager *manager);
void ov01_021FEA20(void *data);
// No free function of its own stands beside it; field_ground_effects.h declares two of the same
// signature that serve several kinds.
void *ov01_021FEC38(FieldEffectManager *manager);
void *ov01_021FED9C(FieldEffectManager *manager);
void *ov01_021FEEEC(FieldEffectManager *manager);
void *ov01_022001E4(FieldEffectManager *manager);
void *ov01_021FF464(FieldEffectManager *manager);
void *ov01_021FF6B0(FieldEffectManager *manager);
void *ov01_021FF854(FieldEffectManager *manager);
void *ov01_021FFC0C(FieldEffectManager *manager);
void *ov01_021FFECC(FieldEffectManager *manager);
void *ov01_02200040(FieldEffectManager *manager);
void *ov01_021FE590(FieldEffectManager *manager);
void ov01_021FE5A4(void *data);
void *ov01_022031C0(FieldEffectManager *manager);
void *ov01_02203A18(FieldEffectManager *manager);
void *ov01_02203E40(FieldEffectManager *manager);
void *ov01_021FD1B8(FieldEffectManager *manager);
void ov01_021FD1CC(void *data);
void *ov01_022006A8(FieldEffectManager *manager);
void *ov01_022051EC(FieldEffectManager *manager);

} // namespace QZ_NS
