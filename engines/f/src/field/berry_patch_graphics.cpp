// A berry patch object's look: its movement type copies the patch's stage
// into the object each frame, and its renderer swaps the billboard when
// the stage changes, with a sparkle unless the change was a harvest.
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/berry_patch_manager.h"
#include "f/billboard.h"
#include "f/field_system.h"
#include "f/map_object.h"
#include "f/map_object_draw.h"
#include "f/map_object_renderer.h"
#include "f/movement_types.h"
#include "f/services.h"

namespace QZ_NS {

// Stages 3, 4 and 5 of each berry.
QZ_MACHDATA s32 gBerryGraphicsTable[BERRY_KINDS][3];
QZ_ASSET(QZ_GAME_CODE, "berry_patch_graphics_gBerryGraphicsTable", gBerryGraphicsTable, "s32*3")

namespace {

constexpr u32 NO_RESOURCE = 0xFFFF, SPROUT_RESOURCE = 4096;

struct BerryPatchMovementData {
  s16 growthStage;
  s16 harvested;
};

struct BerryPatchRendererData {
  s32 resourceID;
  s32 lastStage;
  Billboard *billboard;
  u16 drawFlag;
  u16 animNum;
  s32 frameNum;
};

BerryPatchMovementData *Movement(MapObject *object) {
  return (BerryPatchMovementData *)MapObject_GetMovementData(object);
}
BerryPatchRendererData *Renderer(MapObject *object) {
  return (BerryPatchRendererData *)MapObject_GetRendererData(object);
}

u32 StageOf(MapObject *object) {
  FieldSystem *fs = MapObject_FieldSystem(object);
  return fs && fs->saveData ? BerryPatches_GetGrowthStage(fs, object) : 0;
}
u32 BerryOf(MapObject *object) {
  FieldSystem *fs = MapObject_FieldSystem(object);
  return fs && fs->saveData ? BerryPatches_GetBerryID(fs, object) : 0;
}

void DropBillboard(MapObject *object, BerryPatchRendererData *data) {
  ov5_021ECFD8(object, &data->billboard, (u32)data->resourceID);
}

void PlaceBillboard(MapObject *object, BerryPatchRendererData *data) {
  VEC_Vec pos;
  ov5_021ECDA0(object, &pos);
  Billboard_SetPos(data->billboard, &pos);
}

void BerryPatchGraphics_NewGraphics(MapObject *object) {
  BerryPatchRendererData *data = (BerryPatchRendererData *)MapObject_InitRendererData(object, sizeof *data);
  data->resourceID = NO_RESOURCE;
  data->lastStage = 0;
  BerryPatchGraphics_NewMoistureEffect(object);
}

void BerryPatchGraphics_UpdateGraphics(MapObject *object) {
  BerryPatchRendererData *data = Renderer(object);
  BerryPatchMovementData *movement = Movement(object);
  const s32 stage = (s32)StageOf(object);
  if (MapObject_CheckStatusFlag(object, MAP_OBJ_STATUS_GRAPHICS_LOADING)) return;
  if (stage != data->lastStage) {
    DropBillboard(object, data);
    data->resourceID = (s32)BerryPatchGraphics_GetGraphicsResourceID(BerryOf(object), (u32)stage);
    if ((u32)data->resourceID != NO_RESOURCE) {
      if (data->lastStage != 0) BerryPatchGraphics_NewSparkleEffect(object);
      ov5_021ECEB4(object, &data->billboard, (u32)data->resourceID);
    } else if (data->lastStage != 0 && !movement->harvested) {
      BerryPatchGraphics_NewSparkleEffect(object);
    }
    movement->harvested = 0;
  }
  data->lastStage = stage;
  if (!data->billboard) return;
  PlaceBillboard(object, data);
  if (!ov5_021ECD38(object)) Billboard_AdvanceAnim(data->billboard, 4096);
  ov5_021EDED8(object, data->billboard);
}

void BerryPatchGraphics_FreeGraphics(MapObject *object) { DropBillboard(object, Renderer(object)); }

void BerryPatchGraphics_PauseGraphics(MapObject *object) {
  BerryPatchRendererData *data = Renderer(object);
  if (data->billboard) {
    data->drawFlag = Billboard_GetDrawFlag(data->billboard);
    data->animNum = Billboard_GetAnimNum(data->billboard);
    data->frameNum = (s32)Billboard_GetFrameNum(data->billboard);
    DropBillboard(object, data);
  }
  MapObject_SetStatusFlagOn(object, MAP_OBJ_STATUS_GRAPHICS_PAUSED);
}

void BerryPatchGraphics_ResumeGraphics(MapObject *object) {
  if (MapObject_CheckStatusFlag(object, MAP_OBJ_STATUS_GRAPHICS_LOADING)) return;
  BerryPatchRendererData *data = Renderer(object);
  if (!data->billboard) {
    if ((u32)data->resourceID == NO_RESOURCE) MapObject_SetStatusFlagOff(object, MAP_OBJ_STATUS_GRAPHICS_PAUSED);
    else ov5_021ECEB4(object, &data->billboard, (u32)data->resourceID);
    BerryPatchGraphics_NewMoistureEffect(object);
  }
  if (!data->billboard) return;
  Billboard_SetDrawFlag(data->billboard, (u8)data->drawFlag);
  Billboard_SetAnimNum(data->billboard, data->animNum);
  Billboard_SetFrameNum(data->billboard, (u32)data->frameNum);
  PlaceBillboard(object, data);
  MapObject_SetStatusFlagOff(object, MAP_OBJ_STATUS_GRAPHICS_PAUSED);
}

} // namespace

QZ_MACHDATA MapObjectRendererFuncs sBerryPatchRenderer = {
    BerryPatchGraphics_NewGraphics, BerryPatchGraphics_UpdateGraphics, BerryPatchGraphics_FreeGraphics,
    BerryPatchGraphics_PauseGraphics, BerryPatchGraphics_ResumeGraphics};

BOOL BerryPatchGraphics_IsBerryPatch(u32 graphicsID) { return graphicsID == BERRY_PATCH_GRAPHICS_ID; }

u32 BerryPatchGraphics_GetGraphicsResourceID(u32 berry, u32 stage) {
  switch (stage) {
  case 0: case 1: return NO_RESOURCE;
  case 2: return SPROUT_RESOURCE;
  case 3: case 4: case 5:
    return berry >= 1 && berry <= BERRY_KINDS ? (u32)gBerryGraphicsTable[berry - 1][stage - 3] : NO_RESOURCE;
  default: ErrorHandling_AssertFail(); return NO_RESOURCE;
  }
}

u32 BerryPatchGraphics_GetDrawnGraphicsResourceID(const MapObject *object) {
  auto *o = (MapObject *)object;
  if (!MapObject_CheckStatusFlag(o, MAP_OBJ_STATUS_GRAPHICS_READY)) return NO_RESOURCE;
  const BerryPatchRendererData *data = Renderer(o);
  return data && data->billboard ? (u32)data->resourceID : NO_RESOURCE;
}

u32 BerryPatchGraphics_GetCurrentGraphicsResourceID(const MapObject *object) {
  auto *o = (MapObject *)object;
  if (Movement(o)->growthStage == 0) return NO_RESOURCE;
  if (!MapObject_CheckManagerStatus(o, MAP_OBJ_MAN_STATUS_GRAPHICS_READY) ||
      !MapObject_CheckStatusFlag(o, MAP_OBJ_STATUS_GRAPHICS_READY))
    return NO_RESOURCE;
  const BerryPatchRendererData *data = Renderer(o);
  return data->lastStage != 0 ? (u32)data->resourceID : NO_RESOURCE;
}

void BerryPatchGraphics_MarkForUpdate(MapObject *object) {
  if (BerryPatchGraphics_IsBerryPatch(MapObject_GetGraphicsID(object))) Movement(object)->harvested = 1;
}

Billboard *BerryPatchGraphics_GetGraphicsObject(MapObject *object) {
  if (!BerryPatchGraphics_IsBerryPatch(MapObject_GetGraphicsID(object))) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  return MapObject_CheckStatusFlag(object, MAP_OBJ_STATUS_GRAPHICS_READY) ? Renderer(object)->billboard : nullptr;
}

void BerryPatchGraphics_NewData(MapObject *object) {
  auto *data = (BerryPatchMovementData *)MapObject_InitMovementData(object, sizeof(BerryPatchMovementData));
  data->growthStage = 0;
  data->harvested = 0;
}

void BerryPatchGraphics_UpdateGrowthStage(MapObject *object) { Movement(object)->growthStage = (s16)StageOf(object); }

void BerryPatchGraphics_NoOp(MapObject *) {}

} // namespace QZ_NS
