// The field side of the berry patches: the manager that lives with the
// field map, elapsed time and sight starting growth, the operations the
// scripts call on a patch object, and the watering walk along a row.
#pragma once
#include "base/qz_types.h"
#include "f/berry_patches.h"
#include "g3d/g3d_obj.h"

namespace QZ_NS {

struct FieldSystem;
struct MapObject;

enum : u32 {
  BERRY_PATCH_GRAPHICS_ID = 100,
  BERRY_PATCH_MODEL_MEMBER = 17,  // of the field effect archive
  BERRY_PATCH_FLAG_EMPTY = 1u << 0,
  BERRY_PATCH_FLAG_NO_MULCH = 1u << 1,
  BERRY_PATCH_FLAG_PLANTED = 1u << 2,
};

struct BerryPatchManager {
  s32 heapId;
  BerryGrowthData *growthData;
  QVS_G3dRenderObj renderObj;
  G3dModel *model;
  void *modelResource;
};

BerryPatchManager *BerryPatchManager_New(FieldSystem *fieldSystem, s32 heapId);
void BerryPatchManager_Free(BerryPatchManager *manager);
void BerryPatches_ElapseTime(FieldSystem *fieldSystem, s32 minutes);
void BerryPatches_UpdateGrowthStates(FieldSystem *fieldSystem);
void BerryPatches_PlantBerry(FieldSystem *fieldSystem, MapObject *object, u16 item);
void BerryPatches_SetMulchType(FieldSystem *fieldSystem, MapObject *object, u16 item);
void BerryPatches_ResetMoisture(FieldSystem *fieldSystem, MapObject *object);
BOOL BerryPatches_HarvestBerry(FieldSystem *fieldSystem, MapObject *object);
u8 BerryPatches_GetGrowthStage(FieldSystem *fieldSystem, MapObject *object);
u8 BerryPatches_GetBerryID(FieldSystem *fieldSystem, MapObject *object);
u16 BerryPatches_GetYield(FieldSystem *fieldSystem, MapObject *object);
u16 BerryPatches_GetItemID(FieldSystem *fieldSystem, MapObject *object);
u16 BerryPatches_GetMulchItemID(FieldSystem *fieldSystem, MapObject *object);
u32 BerryPatches_GetMoisture(FieldSystem *fieldSystem, MapObject *object);
u16 BerryPatches_GetPatchFlags(FieldSystem *fieldSystem, void *object);
void BerryPatches_StartWatering(FieldSystem *fieldSystem);
void BerryPatches_EndWatering(FieldSystem *fieldSystem);

struct Billboard;
struct MapObjectRendererFuncs;
extern s32 gBerryGraphicsTable[BERRY_KINDS][3];
extern MapObjectRendererFuncs sBerryPatchRenderer;
u32 BerryPatchGraphics_GetGraphicsResourceID(u32 berry, u32 stage);
Billboard *BerryPatchGraphics_GetGraphicsObject(MapObject *object);

u16 BerryPatches_BerryToItem(u32 berry);
u32 BerryPatches_ItemToBerry(u16 item);
u16 BerryPatches_MulchToItem(u32 mulch);
u32 BerryPatches_ItemToMulch(u16 item);

} // namespace QZ_NS
