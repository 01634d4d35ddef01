// The actors on the tile grid: the route check of a step, footprints, the
// ground under and beside an actor, directions and positions.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m1/field_actor.h"

namespace QZ_NS {

// Declares the checks and conversions that let an actor work in whole tiles while its world
// position stays a fixed-point vector. A route check takes the actor, a target tile and a
// direction and answers with a mask of reasons against the step. The footprint, terrain and
// direction helpers beside it take either tile numbers or VEC_Vec positions, so callers have to
// keep the two kinds of coordinate apart.
struct MapTerrainBuf;

// The route check's answer; 0 is a free step.
enum : u32 {
  // Each reason has its own bit, so answers can combine: 0x06 is ROUTE_MAP_BLOCKED with
  // ROUTE_ACTOR. Mask out the reason of interest, as an equality test misses combined answers.
  ROUTE_OUTSIDE_WALK_AREA = 0x01,
  ROUTE_MAP_BLOCKED = 0x02,
  ROUTE_ACTOR = 0x04,
  ROUTE_HEIGHT = 0x08,
  ROUTE_OUT_OF_MAP = 0x10,
};

struct FldCollRect {
  s16 x0, z0, x1, z1;
};

u32 ActorRouteCollCheck(FldActor *actor, s32 gx, s32 gy, s32 gz, s32 dir);
u32 ActorRouteCollCheckCore(FldActor *actor, const VEC_Vec *from, s32 gx, s32 gy, s32 gz, s32 dir);
u32 ActorRouteCollCheckOneTileInDir(FldActor *actor, s32 dir);
BOOL IsGPosOutsideActorWalkArea(FldActor *actor, s32 gx, s32 gz);
BOOL CheckBlockedCollPathToPosition(FldActor *actor, s32 dir, const VEC_Vec *to);
BOOL CheckActorNewPosOtherActorCollision(FldActor *actor, s32 gx, s32 gy, s32 gz);
BOOL CheckActorPairCollision(FldActor *actor, FldActor *other, s32 gx, s32 gy, s32 gz, BOOL checkPrevious);
FldCollRect GetActorCollRectAtGPos(FldActor *actor, s32 gx, s32 gz);
BOOL IsCollRectOverlap(const FldCollRect *a, const FldCollRect *b);
BOOL GetTerrainAtPosByActor(FldActor *actor, const VEC_Vec *pos, MapTerrainBuf *sample);
BOOL GetTileTypeAtPosByActor(FldActor *actor, const VEC_Vec *pos, u32 *attr);
BOOL GetHeightFromMap(FldActor *actor, const VEC_Vec *pos, FX_fx32 *height);
u32 FldAct_GetTileTypeInDir(FldActor *actor, s32 dir);
s32 GetDirectionVectorCompX(s32 dir);
s32 GetDirectionVectorCompZ(s32 dir);
s32 GetInverseDirection(s32 dir);
s32 GetDirFromPosToPos(s32 x0, s32 z0, s32 x1, s32 z1);
s32 RotateDirByAngle(s32 dir, u16 angle);
void ConvGXZToVector(s32 gx, s32 gz, VEC_Vec *out);
void VecGPosToWPos(s32 gx, s32 gy, s32 gz, VEC_Vec *out);
void ExpandVecInGridDir(s32 dir, VEC_Vec *v, FX_fx32 amount);
void AdjusGridXZByDir(s32 dir, s16 *x, s16 *z, s32 amount);
void SetActorInitialGPosToNowGPos(FldActor *actor);
void FldAct_StepGPosInDir(FldActor *actor, s32 dir);
void FldAct_AddWPos(FldActor *actor, const VEC_Vec *v);
void FldAct_MoveWPosInDir(FldActor *actor, s32 dir, FX_fx32 amount);
BOOL FldAct_IsNearPlayer(FldActor *actor);
void SetRailActorFlag(FldActor *actor);
void SetActorInitPositionRail(FldActor *actor, const void *railPos);
BOOL GetActorInitPositionRail(FldActor *actor, void *out);

// By GridDir, from the ROM.
extern s32 DIRECTION_VEC_X[4];
// The direction tables have four entries, so only 0 to 3 may index them. A mark such as
// MOVECODE_DIR_END, 9, would read past the end.
extern s32 DIRECTION_VEC_Z[4];
extern s32 INV_DIR_TABLE[4];
extern u16 DIRECTION_ANGLE_TABLE[4];
extern u8 ANGLE_SECTOR_TABLE[16];
extern u8 DIRECTION_ENTRY_TABLE[4][4];
extern char field_actor_grid_sFileName[32];

}  // namespace QZ_NS
