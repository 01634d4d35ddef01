// The player on the rididirozo riruv's floating platforms: steps, tiles
// and collision in platform coordinates, and the per-surface actions of
// walls and ceilings.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;
struct MapObject;
struct PlayerAvatar;

enum : u32 {
  RIRUV_COLLISION_PLATFORM = 0x01,
  RIRUV_COLLISION_OBJECT = 0x02,
  RIRUV_COLLISION_WATER = 0x20,
  RIRUV_COLLISION_LONG_JUMP = 0x80,
  RIRUV_SURFACE_MOVES = 5,
};

struct DistortionStepOffset {
  s16 x;
  s16 y;
  s16 z;
  u16 unused;
};

// A wall's or ceiling's movement actions by button direction.
struct DistortionSurfaceMoves {
  s32 walk[4];
  s32 run[4];
  s32 surf[4];
  s32 bump[4];
  s32 bumpDir[4];
};

extern DistortionStepOffset sDistortionStepDirectionFloor[4];
extern DistortionStepOffset sDistortionStepDirectionWestWall[4];
extern DistortionStepOffset sDistortionStepDirectionEastWall[4];
extern DistortionStepOffset sDistortionStepDirectionCeiling[4];
extern DistortionSurfaceMoves sDistortionWestWallMoves;
extern DistortionSurfaceMoves sDistortionEastWallMoves;
extern DistortionSurfaceMoves sDistortionCeilingMoves;
extern s32 sDistortionWestWallTurnDirs[4];
extern s32 sDistortionEastWallTurnDirs[4];
extern s32 sDistortionCeilingTurnDirs[4];

void PlayerAvatar_GetStepRididirozoRiruvPos(const PlayerAvatar *avatar, s32 dir, s32 *inOutX, s32 *inOutY, s32 *inOutZ);
void PlayerAvatar_GetFacingRididirozoRiruvPos(const PlayerAvatar *avatar, s32 *outX, s32 *outY, s32 *outZ);
u32 PlayerAvatar_GetDistortionFacingTileBehaviour(PlayerAvatar *avatar, s32 dir);
u32 PlayerAvatar_GetDistortionCurrTileBehaviour(PlayerAvatar *avatar);
u32 PlayerAvatar_CheckDistortionCollision(PlayerAvatar *avatar, MapObject *mapObject, s32 dir);
// The floor's flags once a step onto a neighbouring platform of the same
// kind has made that platform current; whether it did.
u32 PlayerAvatar_CheckDistortionFloorCollision(PlayerAvatar *avatar, MapObject *mapObject, s32 dir, BOOL *switched);
void PlayerAvatar_SetMovement_DistortionFloor(PlayerAvatar *avatar, MapObject *mapObject, s32 dir, u16 pressed, u16 held);
void PlayerAvatar_SetMovement_DistortionWestWall(PlayerAvatar *avatar, MapObject *mapObject, s32 dir, u16 pressed,
                                                 u16 held);
void PlayerAvatar_SetMovement_DistortionEastWall(PlayerAvatar *avatar, MapObject *mapObject, s32 dir, u16 pressed,
                                                 u16 held);
void PlayerAvatar_SetMovement_DistortionCeiling(PlayerAvatar *avatar, MapObject *mapObject, s32 dir, u16 pressed,
                                                u16 held);
void PlayerAvatar_UpdateMovement_NormalDistortion(PlayerAvatar *avatar, MapObject *mapObject, s32 dir, u16 held,
                                                  const DistortionSurfaceMoves *moves);
// The direction whose turn on the spot a wall or ceiling shows for `dir`.
s32 PlayerAvatar_DistortionTurnDir(const PlayerAvatar *avatar, s32 dir);

// The rididirozo riruv's platforms, asked in platform coordinates.
BOOL VizuRidid_CheckCollisionOnCurrentFloatingPlatform(FieldSystem *fieldSystem, s32 x, s32 y, s32 z);
BOOL VizuRidid_IsValidTileOnCurrentFloatingPlatform(FieldSystem *fieldSystem, s32 x, s32 y, s32 z);
BOOL VizuRidid_AreCoordsValidOnCurrentFloatingPlatformKind(FieldSystem *fieldSystem, s32 x, s32 y, s32 z);
void VizuRidid_FindAndPrepareNewCurrentFloatingPlatform(FieldSystem *fieldSystem, s32 x, s32 y, s32 z);
BOOL VizuRidid_GetTileBehaviorOnCurrentFloatingPlatform(FieldSystem *fieldSystem, s32 x, s32 y, s32 z, u32 *out);

}  // namespace QZ_NS
