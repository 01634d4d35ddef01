// The position and direction arithmetic of actors on the tile grid: the
// steps and inverses of the four directions, turns by an angle, tile
// centres and corners, and the one-sided wall checks by direction.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"

namespace QZ_NS {

enum : u32 {
  DIR_UP = 0,
  DIR_DOWN = 1,
  DIR_LEFT = 2,
  DIR_RIGHT = 3,
  DIR_COUNT = 4,
  ANGLE_SECTORS = 16,
  ROTATED_DIR_ROWS = 4,
  GRID_SHIFT = 16,           // a tile is 16 units
  GRID_HALF_TILE = 0x8000,   // its centre
};

struct RotatedDirRow {
  u8 bytes[4];
};

extern BOOL (*TILE_EXIT_BLOCK_CHECKS[DIR_COUNT])(u32 value);
extern BOOL (*TILE_ENTER_BLOCK_CHECKS[DIR_COUNT])(u32 value);

s32 GetDirectionVectorCompX(u32 direction);
s32 GetDirectionVectorCompZ(u32 direction);
u32 GetInverseDirection(u32 direction);
u32 GetDirFromPosToPos(s32 x0, s32 z0, s32 x1, s32 z1);
u32 RotateDirByAngle(u32 direction, u16 angle);
void ConvGXZToVector(s32 x, s32 z, VEC_Vec *out);
void VecGPosToWPos(s32 x, s32 y, s32 z, VEC_Vec *out);
void ExpandVecInGridDir(u32 direction, VEC_Vec *vector, FX_fx32 amount);
void AdjusGridXZByDir(u32 direction, s32 *x, s32 *z, s32 amount);
s32 GetCollExtent(s32 size);

} // namespace QZ_NS
