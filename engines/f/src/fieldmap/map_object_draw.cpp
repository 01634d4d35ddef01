// Map object drawing for a manager: the graphics archive and pool, the
// per-frame draw of one object, the render details of a graphics id and
// the draw position.
#include "f/map_object_draw.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/field_system.h"
#include "f/heap.h"
#include "f/map_object.h"
#include "f/map_object_gfx_resources.h"
#include "f/services.h"
#include "f/varc.h"
#include "fnd/fnd_reslen.h"

namespace QZ_NS {

// Searched from the front by ov5_021ECD04, which stops at the first row whose id is
// MAP_OBJ_GFX_EMPTY; rows behind that one are not found.
QZ_MACHDATA ObjectEventGfxRenderDetails gObjectEventGfxRenderDetailsTable[MAP_OBJ_RENDER_DETAILS_ROWS];
QZ_ASSET(QZ_GAME_CODE, "map_object_draw_gObjectEventGfxRenderDetailsTable", gObjectEventGfxRenderDetailsTable, "u32*2")

QZ_MACHDATA MapObjectRendererFuncs gInvisibleObjectEventGfxRenderer = {ov5_021ECE18, ov5_021ECE30, ov5_021ECE34,
                                                                       ov5_021ECE38, ov5_021ECE3C};

void ov5_021ECC20(MapObjectManager *manager, u32 textureCapacity, u32 reservedTextures, const u32 *reservedIDs,
                  u32 loadBudget) {
  if (MapObjectMan_CheckStatus(manager, MAP_OBJ_MAN_STATUS_GRAPHICS_READY)) ErrorHandling_AssertFail();
  // The archive is stored in the manager before the render resources are set up, because
  // ov5_021ECD68 reads members through the manager. The ready flag goes on last.
  MapObjectMan_SetVARC(manager, VARC_ctor(MAP_OBJ_GFX_ARCHIVE, HEAP_FIELD_MAP));
  ov5_021ECE40(MapObjectMan_GetRenderResources(manager), manager, (s32)MapObjectMan_GetMaxObjects(manager), 0,
               textureCapacity, reservedTextures, reservedIDs, loadBudget);
  MapObjectMan_SetStatusFlagOn(manager, MAP_OBJ_MAN_STATUS_GRAPHICS_READY);
}

// Takes things down in the reverse order: the resources go while the archive is still open. The
// archive pointer is then nulled, and ov5_021ECD68 returns null from there on.
void ov5_021ECC78(MapObjectManager *manager) {
  if (!MapObjectMan_CheckStatus(manager, MAP_OBJ_MAN_STATUS_GRAPHICS_READY)) {
    ErrorHandling_AssertFail();
    return;
  }
  ov5_021ECE94(MapObjectMan_GetRenderResources(manager));
  MapObjectMan_SetStatusFlagOff(manager, MAP_OBJ_MAN_STATUS_GRAPHICS_READY);
  VARC_dtor((VARC *)MapObjectMan_GetVARC(manager));
  MapObjectMan_SetVARC(manager, nullptr);
}

void MapObject_Draw(MapObject *object) {
  if (MapObject_CheckManagerStatus(object, MAP_OBJ_MAN_STATUS_STOP_DRAWING)) return;
  if (!MapObject_IsGraphicsReady(object)) return;
  // A paused object is still drawn while an action is set on it, so scripted moves stay visible
  // during a pause.
  if (MapObject_IsMovementPaused(object) && !MapObject_IsActionSet(object)) return;
  MapObject_UpdateGraphics(object);
}

// Returns null, after the assert, for an id without a row. The end mark is tested before the
// match, so asking for MAP_OBJ_GFX_EMPTY itself finds nothing.
const ObjectEventGfxRenderDetails *ov5_021ECD04(MapObject *object) {
  const u32 id = MapObject_GetGraphicsID(object);
  for (const ObjectEventGfxRenderDetails &row : gObjectEventGfxRenderDetailsTable) {
    if (row.graphicsID == MAP_OBJ_GFX_EMPTY) break;
    if (row.graphicsID == id) return &row;
  }
  ErrorHandling_AssertFail();
  return nullptr;
}

// Uses the same pause test as MapObject_Draw, with the object's own animation pause flag added.
BOOL ov5_021ECD38(MapObject *object) {
  return (MapObject_IsMovementPaused(object) && !MapObject_IsActionSet(object)) ||
         MapObject_CheckStatusFlag(object, MAP_OBJ_STATUS_PAUSE_ANIMATION);
}

// The caller owns the returned block and frees it. Only an atStart of exactly 1 allocates from the
// front of the heap. An empty member still gets a 4 byte block, so null means a missing archive or
// a failed allocation.
void *ov5_021ECD68(MapObjectManager *manager, u32 member, BOOL atStart) {
  auto *archive = (VARC *)MapObjectMan_GetVARC(manager);
  if (!archive) return nullptr;
  const u32 size = VARC_GetMemberSize(archive, member);
  void *block = atStart == 1 ? Heap_Alloc(HEAP_FIELD_MAP, size ? size : 4) : Heap_AllocAtEnd(HEAP_FIELD_MAP, size ? size : 4);
  if (!block) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  VARC_ReadWholeMember(archive, member, block);
  QVS_ResSetLength(block, size, nullptr);
  return block;
}

// The jump, sprite and terrain offsets shift the drawn position alone; the object's stored
// position isn't changed.
void ov5_021ECDA0(MapObject *object, VEC_Vec *out) {
  VEC_Vec pos, jump, offset, terrain;
  MapObject_GetPosPtr(object, &pos);
  MapObject_GetSpriteJumpOffset(object, &jump);
  MapObject_GetSpritePosOffset(object, &offset);
  MapObject_GetSpriteTerrainOffset(object, &terrain);
  out->x = pos.x + jump.x + offset.x + terrain.x;
  out->y = pos.y + jump.y + offset.y + terrain.y;
  out->z = pos.z + jump.z + offset.z + terrain.z;
}

// Updates the graphics directly and not through MapObject_Draw, so the new facing is applied even
// while drawing is stopped or the object is paused.
void ov5_021ECDFC(MapObject *object, s32 facing) {
  MapObject_TryFace(object, facing);
  if (MapObject_IsGraphicsReady(object)) MapObject_UpdateGraphics(object);
}

// Hides the shadow as well as the sprite, since each has its own flag.
void ov5_021ECE18(MapObject *object) {
  MapObject_SetStatusFlagOn(object, MAP_OBJ_STATUS_HIDDEN | MAP_OBJ_STATUS_HIDE_SHADOW);
}
// This and the three functions after it are empty because the invisible renderer has nothing to do
// there, yet its table still needs functions to point at.
void ov5_021ECE30(MapObject *) {}
void ov5_021ECE34(MapObject *) {}
void ov5_021ECE38(MapObject *) {}
void ov5_021ECE3C(MapObject *) {}

}  // namespace QZ_NS
