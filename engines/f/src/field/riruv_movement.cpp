// The player on the rididirozo riruv's floating platforms. With gravity
// changed (a platform's floor, walls or ceiling) the tiles, collision and
// long jumps are the current platform's, in platform coordinates; on walls
// and ceilings the buttons map to each surface's own actions.
#include "f/riruv_movement.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/field_system.h"
#include "f/map_object.h"
#include "f/player_avatar.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/terrain_collision.h"
#include "f/tile_behavior.h"

namespace QZ_NS {

// Indexed by direction, 0 to 3, each entry holding the x, y and z change of one step in platform
// coordinates. The layout string, three s16 and one u16, has to agree with DistortionStepOffset.
QZ_MACHDATA DistortionStepOffset sDistortionStepDirectionFloor[4];
QZ_ASSET(QZ_GAME_CODE, "riruv_movement_sDistortionStepDirectionFloor", sDistortionStepDirectionFloor, "s16*3,u16")
QZ_MACHDATA DistortionStepOffset sDistortionStepDirectionWestWall[4];
QZ_ASSET(QZ_GAME_CODE, "riruv_movement_sDistortionStepDirectionWestWall", sDistortionStepDirectionWestWall, "s16*3,u16")
QZ_MACHDATA DistortionStepOffset sDistortionStepDirectionEastWall[4];
QZ_ASSET(QZ_GAME_CODE, "riruv_movement_sDistortionStepDirectionEastWall", sDistortionStepDirectionEastWall, "s16*3,u16")
QZ_MACHDATA DistortionStepOffset sDistortionStepDirectionCeiling[4];
QZ_ASSET(QZ_GAME_CODE, "riruv_movement_sDistortionStepDirectionCeiling", sDistortionStepDirectionCeiling, "s16*3,u16")
QZ_MACHDATA DistortionSurfaceMoves sDistortionWestWallMoves;
// Read as a plain run of s32 values, so the order of the fields in DistortionSurfaceMoves must
// match the data. Each list in it is indexed by the pressed direction.
QZ_ASSET(QZ_GAME_CODE, "riruv_movement_sDistortionWestWallMoves", sDistortionWestWallMoves, "s32")
QZ_MACHDATA DistortionSurfaceMoves sDistortionEastWallMoves;
QZ_ASSET(QZ_GAME_CODE, "riruv_movement_sDistortionEastWallMoves", sDistortionEastWallMoves, "s32")
QZ_MACHDATA DistortionSurfaceMoves sDistortionCeilingMoves;
QZ_ASSET(QZ_GAME_CODE, "riruv_movement_sDistortionCeilingMoves", sDistortionCeilingMoves, "s32")
QZ_MACHDATA s32 sDistortionWestWallTurnDirs[4];
// Maps a pressed direction to the one used for turning on this surface. The floor needs no such
// table, since PlayerAvatar_DistortionTurnDir returns the direction unchanged there.
QZ_ASSET(QZ_GAME_CODE, "riruv_movement_sDistortionWestWallTurnDirs", sDistortionWestWallTurnDirs, "s32")
QZ_MACHDATA s32 sDistortionEastWallTurnDirs[4];
QZ_ASSET(QZ_GAME_CODE, "riruv_movement_sDistortionEastWallTurnDirs", sDistortionEastWallTurnDirs, "s32")
QZ_MACHDATA s32 sDistortionCeilingTurnDirs[4];
QZ_ASSET(QZ_GAME_CODE, "riruv_movement_sDistortionCeilingTurnDirs", sDistortionCeilingTurnDirs, "s32")

namespace {

constexpr u32 DISTORTION_FLOOR = 2, DISTORTION_WEST_WALL = 3, DISTORTION_EAST_WALL = 4, DISTORTION_CEILING = 5;
constexpr u16 SE_BUMP = 1537;

// In platform units, where y is half the map object's y.
struct PlatformPos {
  s32 x, y, z;
};

// The player's field: the game's one field system.
FieldSystem *Fs() { return sFieldSystem; }

// States 0 to 2 share the floor table, 3 to 5 have their own, and anything from 6 up gives null,
// which callers must test for.
const DistortionStepOffset *StepTable(u32 state) {
  switch (state) {
  case DISTORTION_WEST_WALL: return sDistortionStepDirectionWestWall;
  case DISTORTION_EAST_WALL: return sDistortionStepDirectionEastWall;
  case DISTORTION_CEILING: return sDistortionStepDirectionCeiling;
  default: return state <= DISTORTION_FLOOR ? sDistortionStepDirectionFloor : nullptr;
  }
}

// Halves y with integer division: a map object at y 6 is at platform y 3, and so is one at 7.
// PlayerAvatar_CheckDistortionCollision doubles y again when it looks for objects.
PlatformPos PosOf(const MapObject *object) { return {MapObject_GetX(object), MapObject_GetY(object) / 2, MapObject_GetZ(object)}; }

// With no step table for the current state, or a direction outside 0 to 3, the result is the
// object's own position.
PlatformPos Ahead(const PlayerAvatar *avatar, const MapObject *object, s32 dir) {
  PlatformPos p = PosOf(object);
  PlayerAvatar_GetStepRididirozoRiruvPos(avatar, dir, &p.x, &p.y, &p.z);
  return p;
}

// The null behavior is set first so that a lookup that writes nothing still gives a defined
// answer.
u32 PlatformBehavior(FieldSystem *fs, const PlatformPos &p) {
  u32 behavior = GetNullTileBehaviorID();
  VizuRidid_GetTileBehaviorOnCurrentFloatingPlatform(fs, p.x, p.y, p.z, &behavior);
  return behavior;
}

BOOL RunStep(const PlayerAvatar *avatar, u16 held) {
  return PlayerData_HasRunningShoes(avatar->playerData) && PlayerAvatar_IsRunButtonHeld(avatar, held);
}

// The pressed direction picks both the bump action and, separately, the direction to face, since
// the two can differ on a wall or ceiling. It indexes the tables unchecked, so the caller must
// have limited it to 0 to 3.
void SurfaceBump(PlayerAvatar *avatar, MapObject *object, s32 dir, const DistortionSurfaceMoves *moves) {
  Sound_PlayEffect(SE_BUMP);
  PlayerAvatar_SetMapObjMovement(avatar, (u32)moves->bump[dir], PLAYER_SPEED_FACE);
  MapObject_Turn(object, moves->bumpDir[dir]);
}

// The steps record grows on every call, but PlayerAvatar_StartStep runs only if asked for. Floor
// moves ask for it, while walking and running on walls and ceilings do not.
void CountStep(PlayerAvatar *avatar, BOOL stepFlag) {
  PlayerAvatar_IncrementStepsRecord(avatar);
  if (stepFlag) PlayerAvatar_StartStep(avatar);
}

}  // namespace

// Adds to the values passed in, so they must already hold the starting position. They stay as they
// are if the direction is out of range or the state has no table.
void PlayerAvatar_GetStepRididirozoRiruvPos(const PlayerAvatar *avatar, s32 dir, s32 *inOutX, s32 *inOutY, s32 *inOutZ) {
  const DistortionStepOffset *table = StepTable(PlayerAvatar_MapDistortionState(avatar));
  if (!table || dir < 0 || dir > 3) return;
  *inOutX += table[dir].x, *inOutY += table[dir].y, *inOutZ += table[dir].z;
}

void PlayerAvatar_GetFacingRididirozoRiruvPos(const PlayerAvatar *avatar, s32 *outX, s32 *outY, s32 *outZ) {
  const PlatformPos p = Ahead(avatar, avatar->mapObject, PlayerAvatar_GetDistortionDir(avatar));
  *outX = p.x, *outY = p.y, *outZ = p.z;
}

// Uses platform coordinates when gravity is changed and the terrain's x and z otherwise. An out of
// range direction such as -1 gives a zero offset on either path, so the tile under the player is
// read.
u32 PlayerAvatar_GetDistortionFacingTileBehaviour(PlayerAvatar *avatar, s32 dir) {
  FieldSystem *fs = Fs();
  if (PlayerAvatar_DistortionGravityChanged(avatar)) return PlatformBehavior(fs, Ahead(avatar, avatar->mapObject, dir));
  const s32 dx = dir >= 0 && dir <= 3 ? MapObject_GetDxFromDir(dir) : 0, dz = dir >= 0 && dir <= 3 ? MapObject_GetDzFromDir(dir) : 0;
  return TerrainCollisionManager_GetTileBehavior(fs, PlayerAvatar_GetXPos(avatar) + dx, PlayerAvatar_GetZPos(avatar) + dz);
}

u32 PlayerAvatar_GetDistortionCurrTileBehaviour(PlayerAvatar *avatar) {
  FieldSystem *fs = Fs();
  if (PlayerAvatar_DistortionGravityChanged(avatar)) return PlatformBehavior(fs, PosOf(avatar->mapObject));
  return TerrainCollisionManager_GetTileBehavior(fs, PlayerAvatar_GetXPos(avatar), PlayerAvatar_GetZPos(avatar));
}

// Returns a set of flags that can be combined, with 0 for a free tile. It also returns 0 outside
// the distortion world map, so 0 there does not mean the platform was checked. The start position
// comes from mapObject, but the surface comes from the avatar.
u32 PlayerAvatar_CheckDistortionCollision(PlayerAvatar *avatar, MapObject *mapObject, s32 dir) {
  FieldSystem *fs = MapObject_FieldSystem(mapObject);
  if (!PersistedMapFeatures_IsCurrentDynamicMap(fs, MAP_FEATURES_DISTORTION_WORLD)) return 0;
  const PlatformPos p = Ahead(avatar, mapObject, dir);
  u32 flags = 0;
  if (VizuRidid_CheckCollisionOnCurrentFloatingPlatform(fs, p.x, p.y, p.z)) flags |= RIRUV_COLLISION_PLATFORM;
  // Map objects count y in half steps of the platform's unit, hence the doubling: platform y 3 is
  // looked up at 6.
  if (MapObject_IsObjectAt(mapObject, p.x, p.y * 2, p.z)) flags |= RIRUV_COLLISION_OBJECT;
  const u32 behavior = PlatformBehavior(fs, p);
  if (TileBehavior_IsSurfable(behavior)) flags |= RIRUV_COLLISION_WATER;
  // Needs the floor state exactly. States 0 and 1 use the floor's step table but never report a
  // long jump.
  if (PlayerAvatar_MapDistortionState(avatar) == DISTORTION_FLOOR && PlayerAvatar_IsLongJumpOf(behavior, dir))
    flags |= RIRUV_COLLISION_LONG_JUMP;
  return flags;
}

// Like the plain check, but lets the player cross from one platform to the next. The search for
// another platform is made only on the floor, when the way is blocked and there is no long jump.
u32 PlayerAvatar_CheckDistortionFloorCollision(PlayerAvatar *avatar, MapObject *mapObject, s32 dir, BOOL *switched) {
  *switched = FALSE;
  u32 flags = PlayerAvatar_CheckDistortionCollision(avatar, mapObject, dir);
  if (flags == 0 || (flags & RIRUV_COLLISION_LONG_JUMP) || PlayerAvatar_MapDistortionState(avatar) != DISTORTION_FLOOR)
    return flags;
  FieldSystem *fs = MapObject_FieldSystem(mapObject);
  const PlatformPos p = Ahead(avatar, mapObject, dir);
  // Keeps the first result if the target is a valid tile here, so that the obstacle is real, or if
  // its coordinates do not fit this kind of platform at all.
  if (VizuRidid_IsValidTileOnCurrentFloatingPlatform(fs, p.x, p.y, p.z) ||
      !VizuRidid_AreCoordsValidOnCurrentFloatingPlatformKind(fs, p.x, p.y, p.z))
    return flags;
  // Must come before the second check, which reads the current platform. The change stays in force
  // even if that check finds the tile on the new platform blocked, so calling this function is not
  // a mere query.
  VizuRidid_FindAndPrepareNewCurrentFloatingPlatform(fs, p.x, p.y, p.z);
  *switched = TRUE;
  return PlayerAvatar_CheckDistortionCollision(avatar, mapObject, dir);
}

void PlayerAvatar_SetMovement_DistortionFloor(PlayerAvatar *avatar, MapObject *mapObject, s32 dir, u16, u16 held) {
  BOOL switched;
  const u32 flags = PlayerAvatar_CheckDistortionFloorCollision(avatar, mapObject, dir, &switched);
  if (avatar->avatarState == (s32)PLAYER_STATE_SURFING) {
    // While surfing, a free tile and water alone both let the player move. Water together with
    // another flag, such as an object on it, is a bump.
    if (flags != 0 && flags != RIRUV_COLLISION_WATER) {
      PlayerAvatar_Bump(avatar, mapObject, dir, flags);
      return;
    }
    PlayerAvatar_SetMapObjMovement(avatar, PlayerAvatar_ActionTowards(PLAYER_ACTION_WALK_FAST, dir), PLAYER_SPEED_FAST);
    CountStep(avatar, TRUE);
    return;
  }
  // Has to be tested before the general flags test below, because the long jump is itself a flag
  // and would end as a bump there. It also wins over any other flag set with it.
  if (flags & RIRUV_COLLISION_LONG_JUMP) {
    PlayerAvatar_SetMapObjMovement(avatar, PlayerAvatar_ActionTowards(PLAYER_ACTION_LONG_JUMP, dir), PLAYER_SPEED_VERY_SLOW);
    CountStep(avatar, TRUE);
    return;
  }
  // On foot water blocks too, since any flag left at this point causes a bump.
  if (flags != 0) {
    PlayerAvatar_Bump(avatar, mapObject, dir, flags);
    return;
  }
  if (RunStep(avatar, held))
    PlayerAvatar_SetMapObjMovement(avatar, PlayerAvatar_ActionTowards(PLAYER_ACTION_RUN, dir), PLAYER_SPEED_FAST);
  else
    PlayerAvatar_SetMapObjMovement(avatar, PlayerAvatar_ActionTowards(PLAYER_ACTION_WALK_NORMAL, dir), PLAYER_SPEED_NORMAL);
  CountStep(avatar, TRUE);
}

// Shared by both walls and the ceiling, which differ only in the moves table. Unlike the floor
// version it never switches platforms and has no long jump branch.
void PlayerAvatar_UpdateMovement_NormalDistortion(PlayerAvatar *avatar, MapObject *mapObject, s32 dir, u16 held,
                                                  const DistortionSurfaceMoves *moves) {
  // The direction indexes the moves tables below, so a bad one must stop here.
  if (dir < 0 || dir > 3) {
    ErrorHandling_AssertFail();
    return;
  }
  const u32 flags = PlayerAvatar_CheckDistortionCollision(avatar, mapObject, dir);
  if (avatar->avatarState == (s32)PLAYER_STATE_SURFING) {
    if (flags != 0 && flags != RIRUV_COLLISION_WATER) {
      SurfaceBump(avatar, mapObject, dir, moves);
      return;
    }
    PlayerAvatar_SetMapObjMovement(avatar, (u32)moves->surf[dir], PLAYER_SPEED_NORMAL);
    CountStep(avatar, TRUE);
    return;
  }
  if (flags != 0) {
    SurfaceBump(avatar, mapObject, dir, moves);
    return;
  }
  if (RunStep(avatar, held))
    PlayerAvatar_SetMapObjMovement(avatar, (u32)moves->run[dir], PLAYER_SPEED_FAST);
  else
    PlayerAvatar_SetMapObjMovement(avatar, (u32)moves->walk[dir], PLAYER_SPEED_NORMAL);
  // Passing FALSE adds to the steps record without starting a step, unlike the surfing branch
  // above and the moves on the floor.
  CountStep(avatar, FALSE);
}

// Only picks the table. The unnamed argument is ignored, and held matters just for choosing
// between running and walking.
void PlayerAvatar_SetMovement_DistortionWestWall(PlayerAvatar *avatar, MapObject *mapObject, s32 dir, u16, u16 held) {
  PlayerAvatar_UpdateMovement_NormalDistortion(avatar, mapObject, dir, held, &sDistortionWestWallMoves);
}

void PlayerAvatar_SetMovement_DistortionEastWall(PlayerAvatar *avatar, MapObject *mapObject, s32 dir, u16, u16 held) {
  PlayerAvatar_UpdateMovement_NormalDistortion(avatar, mapObject, dir, held, &sDistortionEastWallMoves);
}

void PlayerAvatar_SetMovement_DistortionCeiling(PlayerAvatar *avatar, MapObject *mapObject, s32 dir, u16, u16 held) {
  PlayerAvatar_UpdateMovement_NormalDistortion(avatar, mapObject, dir, held, &sDistortionCeilingMoves);
}

// An out of range direction is handed back untouched before any table is indexed. The default case
// covers the floor and any state without a table, where the pressed direction is already the one
// to face.
s32 PlayerAvatar_DistortionTurnDir(const PlayerAvatar *avatar, s32 dir) {
  if (dir < 0 || dir > 3) return dir;
  switch (PlayerAvatar_MapDistortionState(avatar)) {
  case DISTORTION_WEST_WALL: return sDistortionWestWallTurnDirs[dir];
  case DISTORTION_EAST_WALL: return sDistortionEastWallTurnDirs[dir];
  case DISTORTION_CEILING: return sDistortionCeilingTurnDirs[dir];
  default: return dir;
  }
}

}  // namespace QZ_NS
