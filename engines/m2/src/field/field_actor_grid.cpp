// Position and direction arithmetic of actors on the grid. Directions come
// from actors, commands and files; one outside 0-3 steps nowhere and turns
// nowhere.
#include "m2/field_actor_grid.h"

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/map_tile.h"

namespace QZ_NS {

QZ_MACHDATA static s32 DIRECTION_VEC_X[DIR_COUNT];
QZ_ASSET(QZ_GAME_CODE, "field_actor_grid_DIRECTION_VEC_X", DIRECTION_VEC_X, "s32")
QZ_MACHDATA static s32 DIRECTION_VEC_Z[DIR_COUNT];
QZ_ASSET(QZ_GAME_CODE, "field_actor_grid_DIRECTION_VEC_Z", DIRECTION_VEC_Z, "s32")
QZ_MACHDATA static u32 INV_DIR_TABLE[DIR_COUNT];
QZ_ASSET(QZ_GAME_CODE, "field_actor_grid_INV_DIR_TABLE", INV_DIR_TABLE, "u32")
QZ_MACHDATA static u16 DIRECTION_ANGLES[DIR_COUNT];
QZ_ASSET(QZ_GAME_CODE, "field_actor_grid_DIRECTION_ANGLES", DIRECTION_ANGLES, "u16")
QZ_MACHDATA static u8 ANGLE_SECTOR_QUARTERS[ANGLE_SECTORS];
QZ_ASSET(QZ_GAME_CODE, "field_actor_grid_ANGLE_SECTOR_QUARTERS", ANGLE_SECTOR_QUARTERS, "u8")
QZ_MACHDATA static RotatedDirRow ROTATED_DIR_TABLE[ROTATED_DIR_ROWS];
QZ_ASSET(QZ_GAME_CODE, "field_actor_grid_ROTATED_DIR_TABLE", ROTATED_DIR_TABLE, "u8*4")

QZ_MACHDATA BOOL (*TILE_EXIT_BLOCK_CHECKS[DIR_COUNT])(u32) = {TileExitBlockCheck_Up, TileExitBlockCheck_Down,
                                                         TileExitBlockCheck_Left, TileExitBlockCheck_Right};
QZ_MACHDATA BOOL (*TILE_ENTER_BLOCK_CHECKS[DIR_COUNT])(u32) = {TileExitBlockCheck_Down, TileExitBlockCheck_Up,
                                                          TileExitBlockCheck_Right, TileExitBlockCheck_Left};

s32 GetDirectionVectorCompX(u32 direction) { return direction < DIR_COUNT ? DIRECTION_VEC_X[direction] : 0; }
s32 GetDirectionVectorCompZ(u32 direction) { return direction < DIR_COUNT ? DIRECTION_VEC_Z[direction] : 0; }
u32 GetInverseDirection(u32 direction) { return direction < DIR_COUNT ? INV_DIR_TABLE[direction] : direction; }

u32 GetDirFromPosToPos(s32 x0, s32 z0, s32 x1, s32 z1) {
  if (x1 < x0) return DIR_LEFT;
  if (x1 > x0) return DIR_RIGHT;
  return z0 > z1 ? DIR_UP : DIR_DOWN;
}

u32 RotateDirByAngle(u32 direction, u16 angle) {
  if (direction >= DIR_COUNT) return direction;
  const u16 a = (u16)(DIRECTION_ANGLES[direction] + angle);
  const u8 q = ANGLE_SECTOR_QUARTERS[a / 4096];
  return q < ROTATED_DIR_ROWS ? ROTATED_DIR_TABLE[q].bytes[1] : direction;
}

void ConvGXZToVector(s32 x, s32 z, VEC_Vec *out) {
  out->x = (x << GRID_SHIFT) + GRID_HALF_TILE;
  out->z = (z << GRID_SHIFT) + GRID_HALF_TILE;
}

void VecGPosToWPos(s32 x, s32 y, s32 z, VEC_Vec *out) {
  out->x = x << GRID_SHIFT;
  out->y = y << GRID_SHIFT;
  out->z = z << GRID_SHIFT;
}

void AdjusGridXZByDir(u32 direction, s32 *x, s32 *z, s32 amount) {
  switch (direction) {
    case DIR_UP: *z -= amount; break;
    case DIR_DOWN: *z += amount; break;
    case DIR_LEFT: *x -= amount; break;
    case DIR_RIGHT: *x += amount; break;
    default: break;
  }
}

void ExpandVecInGridDir(u32 direction, VEC_Vec *vector, FX_fx32 amount) {
  AdjusGridXZByDir(direction, &vector->x, &vector->z, amount);
}

s32 GetCollExtent(s32 size) { return size > 1 ? size - 1 : 0; }

} // namespace QZ_NS
