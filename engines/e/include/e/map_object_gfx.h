// The map objects' graphics: each sprite's texture file, billboard model and
// animation shared by every object that shows it, loaded at set-up
// (resident) or as objects appear (temporary), textures read a few a frame
// and uploaded at the vertical blank; the billboards made from them.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"

#include "e/billboard.h"
#include "e/gfx_raw_res.h"
#include "e/map_object.h"
#include "e/resource_slot_store.h"

namespace QZ_NS {

struct SysTask;
struct VARC;

enum : u32 {
  OBJECT_GFX_INFO_ROWS = 902,
  OBJECT_GFX_ATTRIBUTE_CLASSES = 10,
  OBJECT_GFX_LIST_SLOTS = 8,
  OBJECT_GFX_LIST_RESIDENT = 4,
  OBJECT_GFX_TEXTURE_SLOTS = 32,
  OBJECT_GFX_RESIDENT_MODELS = 8,
  OBJECT_GFX_RESIDENT_ANIMS = 4,
  OBJECT_GFX_MODEL_MEMBERS = 14,
  OBJECT_GFX_ANIM_MEMBERS = 19,
  OBJECT_GFX_BILLBOARD_KINDS = 24,
  OBJECT_GFX_SEQUENCE_TABLES = 24,
  OBJECT_GFX_SEQUENCES = 16,
  OBJECT_GFX_NO_ID = 255,
  OBJECT_GFX_NO_SPRITE = 0xFFFF,
  OBJECT_GFX_MODEL_ARCHIVE = 81,
  OBJECT_GFX_MODEL_HEAP = 63,
  OBJECT_GFX_ANIM_HEAP = 64,
  OBJECT_GFX_MODEL_SIZE = 4096,
  OBJECT_GFX_ANIM_SIZE = 128,
};

// Load states of a sprite's texture (ov01_021F9DA4).
enum : u32 {
  OBJECT_GFX_UNKNOWN = 0,
  OBJECT_GFX_RESIDENT = 1,
  OBJECT_GFX_TEMPORARY = 2,
  OBJECT_GFX_QUEUED_RESIDENT = 3,
  OBJECT_GFX_QUEUED_TEMPORARY = 4,
};

// A row of the graphics info table: the sprite, then what
// ObjectEvent_GetGraphicsInfo hands out.
struct ObjectGfxInfo {
  u16 modelNo;  // member of archive 81 holding the sprite's texture file
  u16 flags;    // bits 0-4 attribute class, 5-9 renderer kind, 10-15 billboard kind
};
struct ObjectGfxInfoRow {
  u16 spriteId;
  ObjectGfxInfo info;
};
static_assert(sizeof(ObjectGfxInfoRow) == 6);

// A billboard kind: its model and animation ids and its sequence table
// (an index into the ROM's sequence tables; the program keeps no pointers
// in a filled table).
struct ObjectBillboardKind {
  u8 unused[2];
  u8 modelId;
  u8 animId;
  u32 sequenceTable;
};
struct ObjectGfxMember {
  u16 id;
  u16 member;
};

extern ObjectGfxInfoRow ov01_022074A8[OBJECT_GFX_INFO_ROWS];
extern u16 ov01_02206D00[OBJECT_GFX_ATTRIBUTE_CLASSES];
extern u32 ov01_02207260[OBJECT_GFX_RESIDENT_MODELS];
extern u32 ov01_02206CF0[OBJECT_GFX_RESIDENT_ANIMS];
extern ObjectGfxMember ov01_02207294[OBJECT_GFX_MODEL_MEMBERS];
extern ObjectGfxMember ov01_022072CC[OBJECT_GFX_ANIM_MEMBERS];
extern ObjectBillboardKind ov01_02207318[OBJECT_GFX_BILLBOARD_KINDS];

struct FldObjSysRecordSlot {
  u32 spriteId;  // 0xFFFF: free
  BillboardResource record;
};

struct FldObjSysBillboardRequest {
  u32 spriteId;
  MapObject *object;  // none: free
  Billboard **dest;
};
struct FldObjSysModelLoad {
  s32 modelNo;
  u32 spriteId;
  u32 listFlag;
  QJX3dGfxRawResMan *owner;  // none: free
};
struct FldObjSysUpload {
  u32 state;  // 0 waiting for the vertical blank, 1 uploaded
  u32 spriteId;
  QJX3dGfxRawResMan *manager;  // none: free
};

struct FldObjSys;
struct FldObjSysLoadQueue {
  u16 capacity;
  u16 loadsPerFrame;
  u16 loadsThisFrame;
  u16 uploadBusy;
  FldObjSysBillboardRequest *requests;
  FldObjSysModelLoad *loads;
  FldObjSysUpload *uploads;
  SysTask *loadTask, *billboardTask, *uploadTask, *releaseTask;
  FldObjSys *system;
};

struct FldObjSys {
  s32 capacity;
  s32 modelResident, modelTemporary;
  s32 animResident, animTemporary;
  s32 textureResident, textureTemporary;
  s32 models[OBJECT_GFX_LIST_SLOTS];
  s32 anims[OBJECT_GFX_LIST_SLOTS];
  s32 textures[OBJECT_GFX_TEXTURE_SLOTS];
  BillboardList *billboards;
  s32 billboardCapacity;
  QJX3dGfxRawResMan *textureManager;
  FldObjSysRecordSlot *records;
  ResourceSlotStore *modelStore;
  ResourceSlotStore *animStore;
  FldObjSysLoadQueue *queue;
  MapObjectManager *manager;
};

// ---------------------------------------------------------------- the system

void ov01_021F91F8(MapObjectManager *manager, u32 textures, u32 resident, const u32 *preload, u32 loadsPerFrame);
void ov01_021F9250(MapObjectManager *manager);
FldObjSys *FldObjSys_Of(MapObjectManager *manager);
void *ov01_021FA1D0(MapObjectManager *manager);
void FldObjSys_OpenMModelVarc(MapObjectManager *manager);
void FldObjSys_CloseMModelVarc(MapObjectManager *manager);
void *ReadMModelFromVarcInternal(MapObjectManager *manager, u32 member, BOOL fromStart);
void *FldObjSys_ReadMModelFromVarc(FldObjSys *system, u32 member, BOOL fromStart);

s32 GetMoveModelNoBySpriteId(u32 spriteId);
const u16 *ov01_021F9324(u32 spriteId);
const u16 *ov01_021F9318(MapObject *object);
void ov01_021F93AC(MapObject *object, VEC_Vec *out);

u32 ov01_021F94C0(MapObject *object, Billboard **slot, u32 spriteId);
u32 ov01_021F9510(MapObject *object, Billboard **slot);
Billboard *ov01_021F9528(MapObject *object, u32 spriteId);
void ov01_021F95A8(MapObject *object, Billboard **slot);
void ov01_021F95CC(MapObject *object, Billboard **slot, u32 spriteId);
void ov01_021F9610(Billboard *billboard, Sprite3DAnimState *out);
void ov01_021F9630(Billboard *billboard, const Sprite3DAnimState *state);
BOOL ov01_021F9744(MapObjectManager *manager, u32 spriteId, BillboardResource *dest);

u32 ov01_021F9EC4(FldObjSys *system, u32 spriteId);
u32 ov01_021F9DA4(FldObjSys *system, u32 spriteId);
void ov01_021F9FB0(MapObjectManager *manager, FldObjSys *system);
void ov01_021FA108(MapObjectManager *manager, u32 spriteId, MapObject *except);
// The archive member of an id in a member list; -1 (with a line and an
// assertion) for an id the list lacks.
s32 ObjectGfx_MemberOf(const ObjectGfxMember *list, u32 rows, u32 id);
// An animation file whose frames don't fit its size (count, then two bytes
// of frame, one of image and one of palette each) is cut to none, with a
// line; FALSE for one too short to hold its count.
BOOL ObjectGfx_CheckAnimation(void *data, u32 size);
// Enters a sprite whose texture is now loaded into the resident (0) or
// temporary (1) part of the texture list.
void FldObjSys_AddTexture(FldObjSys *system, u32 spriteId, u32 listFlag);

// ---------------------------------------------------------------- billboards and the load queue

const ObjectBillboardKind *sub_021FA248(u32 spriteId);
u32 ov01_021FA28C(u32 spriteId);
u32 ov01_021FA298(u32 spriteId);
u32 ov01_021FA2A0(u32 spriteId);
const BillboardAnimSeq *ov01_021FA2AC(u32 spriteId);
void ov01_021FA2B8(MapObject *object, BOOL on);
BOOL ov01_021FA2D4(MapObject *object);
u32 ov01_021FA44C(u32 direction);
u32 ov01_021FA458(u32 direction);
u32 ov01_021FA464(u32 direction);
void ov01_021FA2EC(FldObjSys *system, s32 capacity);
void ov01_021FA314(BillboardList *list);
Billboard *ov01_021FA31C(BillboardList *list, const BillboardResource *record, const VEC_Vec *position);
void ov01_021FA370(FldObjSys *system, u32 spriteId, BillboardResource *record);
FldObjSys *ov01_021FA3DC(MapObject *object);
u32 ov01_021FA3E8(MapObject *object, Billboard *billboard);
void ov01_021FA40C(MapObject *object, Billboard *billboard);
FldObjSysLoadQueue *ov01_021FA854(FldObjSys *system, u32 capacity, u32 loadsPerFrame);
void ov01_021FA8F8(FldObjSys *system);
BOOL ov01_021FA470(FldObjSys *system, u32 spriteId, s32 modelNo, u32 listFlag);
void ov01_021FA4F0(FldObjSys *system, u32 spriteId);
u32 ov01_021FA524(FldObjSys *system, u32 spriteId);
void ov01_021FA61C(FldObjSys *system, u32 spriteId, void *modelFile, u32 listFlag);
void ov01_021FA6A4(FldObjSys *system, u32 spriteId);
void ov01_021FA75C(FldObjSys *system, MapObject *object, Billboard **dest, u32 spriteId);
void ov01_021FA798(FldObjSys *system, MapObject *object);
// Switches the object's sprite; a drawn one keeps showing its old look on
// a billboard of its own until the new graphics are in.
void ov01_021FA930(MapObject *object, u32 spriteId);
void ModelMapObjectTask_EndAll(void);

} // namespace QZ_NS
