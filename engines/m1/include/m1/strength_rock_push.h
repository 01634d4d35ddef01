// The strength rock push: walking against a strength rock while the
// strength move is active pushes it a tile; a rock pushed onto holes only
// drops into them, shakes and stays.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m1/field_actor.h"
#include "m1/field_player.h"
#include "m1/field_player_grid.h"
#include "m1/game_system.h"

namespace QZ_NS {

enum : u32 {
  STRENGTH_SPACE_FREE = 0,
  STRENGTH_SPACE_BLOCKED = 1,
  STRENGTH_SPACE_HOLE_AND_FREE = 2,
  STRENGTH_SPACE_HOLES = 3,
  TILE_CLASS_STRENGTH_HOLE = 29,
  SE_STRENGTH_PUSH = 1652,
  SE_STRENGTH_DROP = 1653,
};

struct EventStrengthRockPushWork {
  FieldPlayerGrid *grid;
  u16 dir;
  u16 fillsHole;
  s16 shakeCount;
  s32 targetHeight;
  VEC_Vec shakeOffset;
  FldActor *rock;
  FldActor *player;
};

GameEvent *FieldPlayerGrid_CheckObjContactEventCore(FieldPlayerGrid *grid, u32 dir, u32 triggerBits);
GameEvent *FieldPlayerGrid_CheckStrengthRockPushEvent(FieldPlayerGrid *grid, u32 dir, u32 contType);
u32 StrengthRockSpaceCheck(FldActor *rock, u32 dir, FieldG3DMapper *mapper);
GameEvent *EventStrengthRockPush_Create(FieldPlayerGrid *grid, u32 dir, FldActor *rock, BOOL fillsHole);
int EventStrengthRockPush_Callback(GameEvent *event, int *seq, void *work);

}  // namespace QZ_NS
