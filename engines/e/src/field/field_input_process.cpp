// The field's input processing: the warps a tile holds, the entrance each
// records and the return point kept when a door leaves the main matrix.
#include "e/field_input_process.h"

#include "e/field_system.h"
#include "e/map_events.h"
#include "e/map_header.h"
#include "e/map_object.h"
#include "e/player_avatar.h"
#include "e/system.h"

namespace QZ_NS {

namespace {
constexpr u32 DYNAMIC_WARP_MAP = 4095;

LocalFieldData *Local(FieldSystem *fs) { return Save_LocalFieldData_Get(fs->saveData); }
} // namespace

Location *SetLocation(Location *location, s32 map, s32 warp, s32 x, s32 z, s32 direction) {
  *location = {map, warp, x, z, direction};
  return location;
}

BOOL FieldSystem_MapConnection(FieldSystem *fs, s32 x, s32 z, Location *out) {
  const s32 index = Field_GetWarpEventAtXYPos(fs, x, z);
  if (index < 0) return FALSE;
  const WarpEvent *warp = Field_GetWarpEventI(fs, (u32)index);
  if (!warp) return FALSE;
  if (warp->destWarp == WARP_DYNAMIC) {
    if (warp->destMap != DYNAMIC_WARP_MAP) QJX_AssertFail();
    *out = *LocalFieldData_GetDynamicWarp(Local(fs));
  } else {
    SetLocation(out, warp->destMap, warp->destWarp, warp->x, warp->z, DIR_SOUTH);
  }
  SetLocation(LocalFieldData_GetEntrancePosition(Local(fs)), fs->location->mapId, index, x, z,
              (s32)PlayerAvatar_GetFacingDirection(fs->playerAvatar));
  return TRUE;
}

void FieldSystem_SetMapConnection(FieldSystem *fs, s32 x, s32 z, s32 direction) {
  Location *spawn = LocalFieldData_GetSpecialSpawnWarpPtr(Local(fs));
  SetLocation(spawn, fs->location->mapId, -1, x, direction == DIR_NORTH ? z + 1 : z, direction);
}

void FieldSystem_TrySetMapConnection(FieldSystem *fs) {
  PlayerAvatar *avatar = fs->playerAvatar;
  const s32 x = PlayerAvatar_GetXCoord(avatar), z = PlayerAvatar_GetZCoord(avatar);
  const s32 facing = (s32)PlayerAvatar_GetFacingDirection(avatar);
  s32 wx = x, wz = z;
  s32 index = Field_GetWarpEventAtXYPos(fs, x, z);
  if (index < 0) {
    wx = x + GetDeltaXByFacingDirection(facing), wz = z + GetDeltaYByFacingDirection(facing);
    index = Field_GetWarpEventAtXYPos(fs, wx, wz);
  }
  if (index < 0) return;
  const WarpEvent *warp = Field_GetWarpEventI(fs, (u32)index);
  if (!warp) return;
  if (MapHeader_MapIsOnMainMatrix((u32)fs->location->mapId) && !MapHeader_MapIsOnMainMatrix(warp->destMap))
    FieldSystem_SetMapConnection(fs, wx, wz, facing);
}

} // namespace QZ_NS
