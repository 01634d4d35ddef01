// The movement types that need another object: a follower one tile behind
// the player, a trainer behind its double-battle partner, trainers hidden
// under a cover until they are revealed, copycats that repeat the player's
// steps, and walkers that keep one hand on a wall.
#include "f/movement_types.h"

#include <cstring>

#include "base/machine_mem.h"

#include "f/map_object_model_effects.h"
#include "host/asset.h"

#include "f/field_system.h"
#include "f/map_object.h"
#include "f/movement_action.h"
#include "f/overworld_anim_manager.h"
#include "f/player_avatar.h"
#include "f/port.h"
#include "f/port_speed.h"
#include "f/field_effect_manager.h"
#include "f/services.h"
#include "f/system.h"
#include "f/terrain_collision.h"
#include "f/tile_behavior.h"
#include "f/trainer_sight.h"

namespace QZ_NS {

// Filled from the ROM: by [direction][hand], the wall follower's turn away
// and toward, its side tile's and side-behind tile's offsets; the other hand.
QZ_MACHDATA static s32 sWallTurnAway[4][2];
QZ_ASSET(QZ_GAME_CODE, "special_movement_types_sWallTurnAway", sWallTurnAway, "s32")
QZ_MACHDATA static s32 sWallTurnToward[4][2];
QZ_ASSET(QZ_GAME_CODE, "special_movement_types_sWallTurnToward", sWallTurnToward, "s32")
QZ_MACHDATA static s32 sWallSideDx[4][2];
QZ_ASSET(QZ_GAME_CODE, "special_movement_types_sWallSideDx", sWallSideDx, "s32")
QZ_MACHDATA static s32 sWallSideDz[4][2];
QZ_ASSET(QZ_GAME_CODE, "special_movement_types_sWallSideDz", sWallSideDz, "s32")
QZ_MACHDATA static s32 sWallBehindDx[4][2];
QZ_ASSET(QZ_GAME_CODE, "special_movement_types_sWallBehindDx", sWallBehindDx, "s32")
QZ_MACHDATA static s32 sWallBehindDz[4][2];
QZ_ASSET(QZ_GAME_CODE, "special_movement_types_sWallBehindDz", sWallBehindDz, "s32")
QZ_MACHDATA static s32 sOtherHand[3];
// WallStep turns down a hand other than 0 or 1 before reading this, and masks the result to one
// bit because it becomes a column index again.
QZ_ASSET(QZ_GAME_CODE, "special_movement_types_sOtherHand", sOtherHand, "s32")

namespace {

// Each value names a family of action codes, from which MovementAction_TurnActionTowardsDir picks
// the one for a direction. The running family is written as a range, 88 to 91, because the
// player's code is tested against it.
constexpr u32 FACE = 0, WALK_NORMAL = 12, WALK_FAST = 16, WALK_ON_SPOT_SLOW = 28;
constexpr u32 RUN_FIRST = 88, RUN_LAST = 91;
constexpr s32 DIR_NONE = -1;

// State 0 looks for a step to take and state 1 runs it. The player follower compares x and z with
// the player's tile to notice a move; the partner follower goes by the partner's previous tile
// instead.
struct FollowData {
  u8 state;
  u8 tracking;
  s16 x;
  s16 z;
  s16 started;
  u32 partner;  // the partner's console address (partner follower only)
};
// State 0 means the cover has yet to be asked for, state 1 that the first attempt was made. Once
// revealed is set, no cover is requested again.
struct HiddenData {
  u8 state;
  u8 kind;
  u8 revealed;
  u8 padding;
  u32 cover;       // the cover's console address, 0 for none
  u32 generation;  // which effect of the cover's slot it was
};
// State runs from 0 to 4 as laid out in CopyStep. A firstFacing of 255 means that the player's
// facing has not been recorded yet.
struct CopyData {
  u8 state;
  u8 firstFacing;
  u8 grassBound;
};
// The hand is 0 or 1 and selects the column of the wall tables. Mode 2 makes the walker turn round
// at the edge of its range; with another mode it marks time there.
struct WallData {
  s32 state;
  s32 mode;
  s32 hand;
};
// The partner follower and the wall follower ask for exactly 12 bytes of movement data, so a field
// added to their structs must come with a larger request.
static_assert(sizeof(FollowData) == 12 && sizeof(HiddenData) == 12 && sizeof(WallData) == 12);

template <typename T>
T *Data(MapObject *object) {
  // The cast is unchecked: T has to be the struct that the object's own Init method set up.
  return (T *)MapObject_GetMovementTypeData(object);
}

PlayerAvatar *Player(MapObject *object) {
  FieldSystem *fs = MapObject_FieldSystem(object);
  return fs ? fs->playerAvatar : nullptr;
}

// This just begins the action. The caller must move to a state that calls
// MapObject_RunMovementTypeAction until it reports the end.
void Start(MapObject *object, u32 family, s32 dir) {
  MapObject_StartMovementTypeAction(object, MovementAction_TurnActionTowardsDir(dir, family));
}

// ---------------------------------------------------------------- following the player

// Once the step's action has ended, back to looking; never a second step
// in the frame.
BOOL FollowStepEnded(MapObject *object, FollowData *d) {
  if (MapObject_RunMovementTypeAction(object)) {
    MapObject_SetStatusFlagOff(object, MAP_OBJ_STATUS_MOVING);
    d->state = 0;
  }
  return FALSE;
}

// Where the followed one stands now, kept when tracking starts.
void StartTracking(FollowData *d, const MapObject *followed) {
  d->tracking = 1;
  d->x = (s16)MapObject_GetX(followed);
  d->z = (s16)MapObject_GetZ(followed);
  d->started = 255;
}

// Tells whether there is a player to follow. Losing the player clears tracking, so when one is
// there again the position is taken afresh and the gap does not count as a step.
BOOL TrackPlayer(MapObject *object, FollowData *d) {
  PlayerAvatar *avatar = Player(object);
  const MapObject *player = avatar ? PlayerAvatar_GetConstMapObject(avatar) : nullptr;
  if (!player) {
    d->tracking = 0;
    return FALSE;
  }
  // Done once per tracking: refreshing x and z on each call would make them equal the player's
  // tile, and FollowPlayerStep would never see a move.
  if (!d->tracking) StartTracking(d, player);
  return TRUE;
}

// Aims for the tile the player has just left. With the follower on (5,3) and the player going from
// (5,4) to (5,5), the step is towards (5,4). TRUE means an action was started, and the caller's
// loop comes back at once to run its first frame. The avatar must exist, which TrackPlayer has
// checked.
BOOL FollowPlayerStep(MapObject *object, FollowData *d) {
  PlayerAvatar *avatar = Player(object);
  if (d->state == 1) return FollowStepEnded(object, d);
  MapObject_SetStatusFlagOff(object, MAP_OBJ_STATUS_MOVING | MAP_OBJ_STATUS_END_MOVEMENT);
  const MapObject *player = PlayerAvatar_GetConstMapObject(avatar);
  const s32 px = MapObject_GetX(player), pz = MapObject_GetZ(player);
  if (px == d->x && pz == d->z) return FALSE;
  // Recorded before the next test, so a move that needs no step is used up and not looked at
  // again.
  d->x = (s16)px, d->z = (s16)pz;
  const s32 prevX = PlayerAvatar_XPosPrev(avatar), prevZ = PlayerAvatar_ZPosPrev(avatar);
  const s32 x = MapObject_GetX(object), z = MapObject_GetZ(object);
  if (x == prevX && z == prevZ) return FALSE;
  // The player's own action code serves as the family, so the follower makes the same kind of step
  // in its own direction. Running codes are replaced by the fast walk, 16, plus whatever
  // PortSpeed4_FollowRunAdd returns.
  u32 code = PlayerAvatar_GetMovementAction(avatar);
  if (code >= RUN_FIRST && code <= RUN_LAST) code = WALK_FAST + (u32)PortSpeed4_FollowRunAdd();
  MapObject_StartMovementTypeAction(object,
                                    MovementAction_TurnActionTowardsDir(GetDirectionBetweenPoints(x, z, prevX, prevZ), code));
  MapObject_SetStatusFlagOn(object, MAP_OBJ_STATUS_MOVING);
  d->state = 1;
  return TRUE;
}

// ---------------------------------------------------------------- following the partner

MapObject *FindPartner(MapObject *object) {
  // The partner is the first other active object with the same map header and trainer ID. The
  // object itself would match too, hence the first test.
  MapObjectManager *man = MapObject_MapObjectManager(object);
  MapObject *other = nullptr;
  s32 i = 0;
  while (MapObjectMan_FindObjectWithStatus(man, &other, &i, MAP_OBJ_STATUS_ACTIVE))
    if (other != object && MapObject_GetMapHeaderID(other) == MapObject_GetMapHeaderID(object) &&
        MapObject_GetTrainerID(other) == MapObject_GetTrainerID(object))
      return other;
  return nullptr;
}

// Searches anew on each call instead of going through the stored address, so a partner that has
// gone away is noticed and tracking is dropped.
MapObject *TrackPartner(MapObject *object, FollowData *d) {
  MapObject *partner = FindPartner(object);
  if (!partner) {
    d->tracking = 0;
    return nullptr;
  }
  if (!d->tracking) {
    StartTracking(d, partner);
    d->partner = PortKovat_VqhAddr(partner);
  }
  return partner;
}

// Keeps no record of the partner's last tile: each look compares the follower's tile with the one
// the partner came from. The tests before the step rule out a needless step, an unsettled partner
// and a step onto the partner.
BOOL FollowPartnerStep(MapObject *object, FollowData *d, MapObject *partner) {
  if (d->state == 1) return FollowStepEnded(object, d);
  MapObject_SetStatusFlagOff(object, MAP_OBJ_STATUS_MOVING | MAP_OBJ_STATUS_END_MOVEMENT);
  const s32 x = MapObject_GetX(object), z = MapObject_GetZ(object);
  const s32 prevX = MapObject_GetXPrev(partner), prevZ = MapObject_GetZPrev(partner);
  const s32 px = MapObject_GetX(partner), pz = MapObject_GetZ(partner);
  // Already on the tile the partner left, which is where this follower belongs.
  if (x == prevX && z == prevZ) return FALSE;
  // A partner that is not moving but is paused, or still has tile or height work pending, is
  // waited for.
  if (!MapObject_CheckStatusFlag(partner, MAP_OBJ_STATUS_MOVING) &&
      MapObject_CheckStatus(partner, MAP_OBJ_STATUS_PAUSE_MOVEMENT | MAP_OBJ_STATUS_TILE_PENDING |
                                         MAP_OBJ_STATUS_HEIGHT_PENDING))
    return FALSE;
  if (x == px && z == pz) return FALSE;
  const s32 dir = GetDirectionBetweenPoints(x, z, prevX, prevZ);
  // The step must not end on the partner. With the follower on (3,3), the partner on (4,3) and its
  // previous tile (5,3), the way there leads through (4,3), so the follower stays.
  if (x + MapObject_GetDxFromDir(dir) == px && z + MapObject_GetDzFromDir(dir) == pz) return FALSE;
  Start(object, WALK_NORMAL, dir);
  MapObject_SetStatusFlagOn(object, MAP_OBJ_STATUS_MOVING);
  d->state = 1;
  return TRUE;
}

// ---------------------------------------------------------------- hidden trainers

void ClearJumpOffset(MapObject *object) {
  const VEC_Vec zero = {0, 0, 0};
  MapObject_SetSpriteJumpOffset(object, &zero);
}

// Address and generation are stored as a pair, since the address alone names just the slot. With
// no cover the generation is 0 and MovementType_HiddenTrainer_Move tries again later.
void StoreCover(MapObject *object, HiddenData *d) {
  OverworldAnimManager *cover = ov5_021F3D90(object, d->kind);
  d->cover = PortKovat_VqhAddr(cover);
  d->generation = cover ? cover->generation : 0;
}

// ---------------------------------------------------------------- copycats

u32 WalkFamilyOfClass(u32 speedClass) {
  // Classes 2 to 6 follow the pattern (class - 1) * 4, so class 4 gives 12, the normal walk. Other
  // classes give FACE, which CopyStep takes as turning without a step.
  switch (speedClass) {
  case 2: return 4;
  case 3: return 8;
  case 4: return 12;
  case 5: return 16;
  case 6: return 20;
  default: return FACE;
  }
}

// States 0 and 1 settle the object in its present facing, 2 gets ready, 3 copies the player and 4
// runs the copied action. TRUE asks the caller to go on with the next state in the same frame,
// FALSE ends the frame.
BOOL CopyStep(MapObject *object, CopyData *d) {
  PlayerAvatar *avatar = Player(object);
  switch (d->state) {
  case 0:
    Start(object, FACE, MapObject_GetFacingDir(object));
    MapObject_SetStatusFlagOff(object, MAP_OBJ_STATUS_MOVING | MAP_OBJ_STATUS_END_MOVEMENT);
    d->state = 1;
    return TRUE;
  case 1:
    if (!MapObject_RunMovementTypeAction(object)) return FALSE;
    d->state = 2;
    return TRUE;
  case 2:
    if (d->firstFacing == 255 && avatar) d->firstFacing = (u8)PlayerAvatar_GetFacingDir(avatar);
    MapObject_SetStatusFlagOff(object, MAP_OBJ_STATUS_MOVING | MAP_OBJ_STATUS_END_MOVEMENT);
    d->state = 3;
    return TRUE;
  case 3: {
    // Without an avatar the object waits in this state and tries again on the next call.
    if (!avatar) return FALSE;
    const s32 dir = PlayerAvatar_GetFacingDir(avatar);
    const u32 family = WalkFamilyOfClass(PlayerAvatar_GetMovementActionSpeed(avatar));
    if (family == FACE) {
      Start(object, FACE, dir);
    } else {
      // A blocked copycat still turns the player's way. One bound to the grass also counts a tile
      // that is not very tall grass as blocked, so it cannot leave its patch.
      BOOL blocked = MapObject_CheckCollisionInDir(object, dir) != 0;
      if (d->grassBound && !TileBehavior_IsVeryTallGrass(MapObject_GetTileBehaviorFromDir(object, dir))) blocked = TRUE;
      if (blocked) {
        Start(object, FACE, dir);
      } else {
        Start(object, family, dir);
        MapObject_SetStatusFlagOn(object, MAP_OBJ_STATUS_MOVING);
      }
    }
    d->state = 4;
    return TRUE;
  }
  case 4:
    // Returns FALSE even when the action has ended, so the next copy waits for the next call.
    // Going straight on could keep the loop turning within one frame if a facing action ended on
    // its first run.
    if (MapObject_RunMovementTypeAction(object)) {
      MapObject_SetStatusFlagOff(object, MAP_OBJ_STATUS_MOVING | MAP_OBJ_STATUS_END_MOVEMENT);
      d->state = 2;
    }
    return FALSE;
  default:
    return FALSE;
  }
}

// ---------------------------------------------------------------- wall followers

// The direction along the wall from d with hand h (DIR_NONE: no wall), and
// the objects' collision one step that way.
s32 Probe(MapObject *object, s32 d, s32 h, u32 *collision) {
  // Feels for the wall with terrain checks alone. Terrain at the side means straight on; terrain
  // only at the side-behind tile means the wall has just ended, so the walker turns round its
  // corner. The collision value covers the chosen step and is left untouched when DIR_NONE comes
  // back.
  FieldSystem *fs = MapObject_FieldSystem(object);
  const s32 x = MapObject_GetX(object), z = MapObject_GetZ(object);
  s32 dir;
  if (TerrainCollisionManager_CheckCollision(fs, x + sWallSideDx[d][h], z + sWallSideDz[d][h])) dir = d;
  else if (TerrainCollisionManager_CheckCollision(fs, x + sWallBehindDx[d][h], z + sWallBehindDz[d][h]))
    dir = sWallTurnToward[d][h];
  else return DIR_NONE;
  *collision = MapObject_CheckCollisionInDir(object, dir);
  return dir;
}

void Walk(MapObject *object, s32 dir) {
  Start(object, WALK_NORMAL, dir);
  MapObject_SetStatusFlagOn(object, MAP_OBJ_STATUS_MOVING);
}

BOOL ValidDir(s32 d) { return d >= 0 && d < 4; }

// Starts exactly one action on each path, a walk or a slow step on the spot, because
// MovementType_WallFollow_Move runs an action next whatever was decided.
void WallStep(MapObject *object, WallData *d) {
  const s32 facing = MapObject_GetFacingDir(object);
  // Facing and hand index the wall tables, so both are checked before the first probe.
  if (!ValidDir(facing) || d->hand < 0 || d->hand > 1) {
    Start(object, WALK_ON_SPOT_SLOW, facing);
    return;
  }
  u32 c = 0;
  s32 dir = Probe(object, facing, d->hand, &c);
  if (dir == DIR_NONE || !ValidDir(dir)) {
    Start(object, WALK_ON_SPOT_SLOW, facing);
    return;
  }
  if (c == 0) return Walk(object, dir);
  // At the edge of its range the walker turns back along the same wall. That wall is now on its
  // other side, so the hand is swapped before probing again. The second probe replaces both dir
  // and c, and the terrain test below works on these new values.
  if ((c & COLLISION_OUT_OF_RANGE) && d->mode == 2) {
    const s32 back = Direction_GetOpposite(facing);
    MapObject_TryFace(object, back);
    d->hand = sOtherHand[d->hand] & 1;
    dir = Probe(object, back, d->hand, &c);
    if (dir == DIR_NONE || !ValidDir(dir)) {
      Start(object, WALK_ON_SPOT_SLOW, MapObject_GetFacingDir(object));
      return;
    }
    if (c == 0) return Walk(object, dir);
  }
  // Terrain ahead is an inner corner: turn away from the wall once and probe from there. A step
  // blocked by something other than terrain is not walked around; the walker marks time and looks
  // again afterwards.
  if (c & COLLISION_TERRAIN) {
    const s32 away = sWallTurnAway[dir][d->hand];
    if (ValidDir(away)) {
      u32 c2 = 0;
      const s32 next = Probe(object, away, d->hand, &c2);
      if (next != DIR_NONE && ValidDir(next) && c2 == 0) return Walk(object, next);
    }
  }
  // The facing is read again because the turn above may have changed it.
  Start(object, WALK_ON_SPOT_SLOW, MapObject_GetFacingDir(object));
}

}  // namespace

// ---------------------------------------------------------------- the rows

void MovementType_FollowPlayer_Init(MapObject *object) {
  // Eight bytes are enough here: the partner field, the one part beyond them, is not used when
  // following the player.
  FollowData *d = (FollowData *)MapObject_InitMovementTypeData(object, 8);
  TrackPlayer(object, d);
  MapObject_SetDrawAnimCode(object, 0);
  MapObject_SetStatusFlagOff(object, MAP_OBJ_STATUS_MOVING);
  MapObject_SetStatusFlagOn(object, MAP_OBJ_STATUS_NO_COLLISION);
}

void MovementType_FollowPlayer_Move(MapObject *object) {
  FollowData *d = Data<FollowData>(object);
  if (!TrackPlayer(object, d)) return;
  // Set again on each move, so the follower regains the flag if something else cleared it.
  MapObject_SetStatusFlagOn(object, MAP_OBJ_STATUS_NO_COLLISION);
  // Goes round at most twice: a started step puts the state at 1, and running the action returns
  // FALSE.
  while (FollowPlayerStep(object, d)) {}
}

void MovementType_FollowPartner_Init(MapObject *object) {
  FollowData *d = (FollowData *)MapObject_InitMovementTypeData(object, 12);
  TrackPartner(object, d);
  MapObject_SetDrawAnimCode(object, 0);
  MapObject_SetStatusFlagOff(object, MAP_OBJ_STATUS_MOVING);
  // Undoes the tracking just begun, so the first move records the partner's tile and address as
  // they are then.
  d->tracking = 0;
}

// Makes the next move store the partner's address afresh; a step already under way keeps its
// state.
void MovementType_FollowPartner_Restore(MapObject *object) { Data<FollowData>(object)->tracking = 0; }

void MovementType_FollowPartner_Move(MapObject *object) {
  FollowData *d = Data<FollowData>(object);
  MapObject *partner = TrackPartner(object, d);
  if (!partner) return;
  while (FollowPartnerStep(object, d, partner)) {}
}

void MovementType_HiddenTrainer_Init(MapObject *object, u32 kind) {
  HiddenData *d = (HiddenData *)MapObject_InitMovementTypeData(object, 8);
  d->kind = (u8)kind;
  d->generation = 0;
  MapObject_SetDrawAnimCode(object, 0);
  MapObject_SetStatusFlagOff(object, MAP_OBJ_STATUS_MOVING);
  MapObject_SetStatusFlagOn(object, MAP_OBJ_STATUS_HIDE_SHADOW);
  ClearJumpOffset(object);
}

void MovementType_HiddenTrainer_Move(MapObject *object) {
  HiddenData *d = Data<HiddenData>(object);
  // The first call after Init or Restore asks for the cover, unless the trainer was revealed, and
  // leaves the rest to the next call.
  if (d->state == 0) {
    if (!d->revealed) StoreCover(object, d);
    MapObject_SetStatusFlagOff(object, MAP_OBJ_STATUS_MOVING | MAP_OBJ_STATUS_END_MOVEMENT);
    d->state = 1;
    return;
  }
  if (d->revealed) return;
  // The first attempt may have come before the graphics were ready. While no cover is stored it is
  // repeated, but only once both the manager and this object report ready.
  if (d->cover == 0 && MapObjectMan_CheckStatus(MapObject_MapObjectManager(object), MAP_OBJ_MAN_STATUS_GRAPHICS_READY) &&
      MapObject_IsGraphicsReady(object))
    StoreCover(object, d);
  MapObject_SetStatusFlagOn(object, MAP_OBJ_STATUS_HIDE_SHADOW);
}

// The stored cover while its slot still holds that effect; a slot finished
// by the reveal and given to a later effect is not this trainer's.
OverworldAnimManager *HiddenTrainer_GetCoverManager(MapObject *object) {
  HiddenData *d = Data<HiddenData>(object);
  OverworldAnimManager *cover = (OverworldAnimManager *)PortKovat_HostAddr(d->cover);
  // For example, a stored generation of 3 no longer matches when the slot has been reused as
  // generation 4, even though the address is the same and the effect is active.
  if (!cover || !OverworldAnimManager_IsActive(cover) || cover->generation != d->generation) return nullptr;
  return cover;
}

// Sets the flag and nothing more: the cover is not ended here, and later moves stop hiding the
// shadow.
void HiddenTrainer_SetRevealed(MapObject *object) { Data<HiddenData>(object)->revealed = 1; }

void MovementType_HiddenTrainer_Delete(MapObject *object) {
  // Goes through the check above, so an effect that has since taken over the slot is not ended by
  // mistake.
  if (OverworldAnimManager *cover = HiddenTrainer_GetCoverManager(object)) FieldEffectManager_FinishAnimManager(cover);
}

// The stored cover is forgotten, not finished, and state 0 makes the next move ask for a new one.
// The revealed flag is kept, so a trainer already seen does not hide again.
void MovementType_HiddenTrainer_Restore(MapObject *object) {
  HiddenData *d = Data<HiddenData>(object);
  d->state = 0;
  d->cover = 0;
  d->generation = 0;
  if (!d->revealed) {
    ClearJumpOffset(object);
    MapObject_SetStatusFlagOn(object, MAP_OBJ_STATUS_HIDE_SHADOW);
  }
}

void MovementType_CopyPlayer_Init(MapObject *object, u32 grassBound) {
  CopyData *d = (CopyData *)MapObject_InitMovementTypeData(object, 4);
  d->firstFacing = 255;
  d->grassBound = (u8)grassBound;
  MapObject_TryFace(object, 0);
}

void MovementType_CopyPlayer_Move(MapObject *object) {
  CopyData *d = Data<CopyData>(object);
  while (CopyStep(object, d)) {}
}

void MovementType_WallFollow_Init(MapObject *object, u32 mode, u32 hand) {
  // The state is not written here; the walk begins when the new data reads 0.
  WallData *d = (WallData *)MapObject_InitMovementTypeData(object, 12);
  d->mode = (s32)mode;
  d->hand = (s32)hand;
}

void MovementType_WallFollow_Move(MapObject *object) {
  WallData *d = Data<WallData>(object);
  // When an action ends, the next one is chosen and started in the same call, so steps follow each
  // other without an idle frame. The loop is left when an action is still running, so an action
  // started by WallStep must not end on its first run each time.
  for (;;) {
    switch (d->state) {
    case 0:
      MapObject_SetStatusFlagOff(object, MAP_OBJ_STATUS_MOVING);
      d->state = 1;
      break;
    case 1:
      WallStep(object, d);
      d->state = 2;
      break;
    case 2:
      if (!MapObject_RunMovementTypeAction(object)) return;
      d->state = 0;
      break;
    default:
      return;
    }
  }
}

}  // namespace QZ_NS
