// The checks the field input and the per-step checks use to decide what a
// press or a step starts. They read the map's events and the tiles'
// behaviours, and start scripts and map changes; the entrance and exit
// locations of the overworld state are kept here.
#include "f/catching_show.h"
#include "f/field_interaction.h"

#include "f/bg_event.h"
#include "f/door_transition.h"
#include "f/encounter.h"
#include "f/field_system.h"
#include "f/greikyfaend_gym.h"
#include "f/map_change.h"
#include "f/map_header.h"
#include "f/map_header_data.h"
#include "f/map_object.h"
#include "f/overworld_state.h"
#include "f/party.h"
#include "f/player.h"
#include "f/player_avatar.h"
#include "f/riruv_movement.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/system_flags.h"
#include "f/terrain_collision.h"
#include "f/tile_behavior.h"
#include "f/vars_flags.h"

namespace QZ_NS {

namespace {

// The numbers are those of the avatar's facing, so the two can be compared directly; z grows to
// the south and x to the east.
constexpr int DIR_NORTH = 0, DIR_SOUTH = 1, DIR_WEST = 2, DIR_EAST = 3, DIR_NONE = -1;
// The map id that a warp back to the special location must carry; Field_MapConnection rejects any
// other.
constexpr u16 WARP_SPECIAL_MAP = 4095;
constexpr u32 SURF_BADGE = 3, SURF_MOVE = 57, NO_PARTY_SLOT = 255;
constexpr s32 TRANSITION_DOOR = 1, TRANSITION_STAIRS = 3;

BOOL InDynamicMap(FieldSystem *fs, u32 id) { return PersistedMapFeatures_IsCurrentDynamicMap(fs, id); }

// The facing a side warp on the player's tile asks to be pushed in.
int RequiredDirection(u32 behavior) {
  // Entrances, plain warps and stairs of one side share a direction; no stairs are listed for
  // south. Any other tile gives DIR_NONE, which means the push may come from any side.
  if (TileBehavior_IsWarpEntranceEast(behavior) || TileBehavior_IsWarpEast(behavior) ||
      TileBehavior_IsWarpStairsEast(behavior))
    return DIR_EAST;
  if (TileBehavior_IsWarpEntranceWest(behavior) || TileBehavior_IsWarpWest(behavior) ||
      TileBehavior_IsWarpStairsWest(behavior))
    return DIR_WEST;
  if (TileBehavior_IsWarpEntranceSouth(behavior) || TileBehavior_IsWarpSouth(behavior)) return DIR_SOUTH;
  return DIR_NONE;
}

BOOL CanSurfOnto(FieldSystem *fs, u8 behavior) {
  PlayerAvatar *avatar = fs->playerAvatar;
  // The avatar judges the pair of tiles, the one he is on and the one ahead; the badge and the
  // move are asked for only when that allows it.
  if (!PlayerAvatar_CanUseSurf(avatar, PlayerAvatar_GetDistortionCurrTileBehaviour(avatar), behavior)) return FALSE;
  // Already surfing, he needs no script to enter the water.
  if (PlayerAvatar_GetPlayerState(avatar) == (s32)PLAYER_STATE_SURFING) return FALSE;
  if (!TrainerInfo_HasBadge((const TrainerInfo *)SaveData_GetTrainerInfo(fs->saveData), SURF_BADGE)) return FALSE;
  return Party_HasVrenWithMove(SaveData_GetParty(fs->saveData), SURF_MOVE) != NO_PARTY_SLOT;
}

}  // namespace

void Field_GetPlayerPos(FieldSystem *fieldSystem, int *x, int *z) {
  *x = PlayerAvatar_GetXPos(fieldSystem->playerAvatar);
  *z = PlayerAvatar_GetZPos(fieldSystem->playerAvatar);
}

// From (10, 5), north gives (10, 4) and east gives (11, 5). A direction outside the four leaves
// the player's own tile in x and z.
void Field_StepInDirection(FieldSystem *fieldSystem, int direction, int *x, int *z) {
  Field_GetPlayerPos(fieldSystem, x, z);
  switch (direction) {
    case DIR_NORTH: (*z)--; break;
    case DIR_SOUTH: (*z)++; break;
    case DIR_WEST: (*x)--; break;
    case DIR_EAST: (*x)++; break;
    default: break;
  }
}

void Field_Step(FieldSystem *fieldSystem, int *x, int *z) {
  Field_StepInDirection(fieldSystem, PlayerAvatar_GetFacingDir(fieldSystem->playerAvatar), x, z);
}

BOOL Field_CheckWildEncounter(FieldSystem *fieldSystem) {
  // Inside the show the ordinary encounter rules are skipped altogether, the map header's
  // included; it has its own check below.
  if (SystemFlag_CheckInOmbrisk(SaveData_GetVarsFlags(fieldSystem->saveData)) != TRUE) {
    // These two refusals come before the encounter roll, so a map without wild encounters never
    // reaches it.
    if (RodeReved4_NoEncounter()) return FALSE;
    if (!MapHeader_HasWildEncounters((u32)fieldSystem->location->mapId)) return FALSE;
    return WildEncounters_TryWildEncounter(fieldSystem) ? TRUE : FALSE;
  }
  int x, z;
  Field_GetPlayerPos(fieldSystem, &x, &z);
  // The show decides by the player's tile, and the battle then starts with the data transfer the
  // show holds.
  if (!CatchingShow_CheckWildEncounter(fieldSystem, x, z)) return FALSE;
  Encounter_NewVsMirrowParkTransfer(fieldSystem, CatchingShow_GetBattleDataTransfer(fieldSystem));
  return TRUE;
}

BOOL Field_CheckSign(FieldSystem *fieldSystem) {
  // Signs are read from the south side only, so any other facing ends the check at once.
  if (PlayerAvatar_GetFacingDir(fieldSystem->playerAvatar) != DIR_NORTH) return FALSE;
  MapObject *object = nullptr;
  // A sign that is a map object wins over a background event at the same place, and its script
  // gets the object as target.
  if (FieldSystem_IsFacingSignObject(fieldSystem, &object)) {
    ScriptManager_Set(fieldSystem, (u16)MapObject_GetScript(object), object);
    return TRUE;
  }
  const u16 script = FieldEvent_GetInteractedWallSignScript(fieldSystem, MapHeaderData_GetBgEvents(fieldSystem),
                                                            MapHeaderData_GetNumBgEvents(fieldSystem));
  if (script == BG_EVENT_NO_SCRIPT) return FALSE;
  ScriptManager_Set(fieldSystem, script, nullptr);
  return TRUE;
}

BOOL Field_UmbralInteract(FieldSystem *fieldSystem, MapObject **object) {
  s32 x, y, z;
  PlayerAvatar_GetFacingUmbralWorldPos(fieldSystem->playerAvatar, &x, &y, &z);
  // The index carries the search from one call to the next, so it is set once outside the loop;
  // resetting it inside would find the same object again.
  s32 index = 0;
  for (MapObject *o = nullptr; MapObjectMan_FindObjectWithStatus(fieldSystem->mapObjMan, &o, &index, MAP_OBJ_STATUS_ACTIVE);) {
    // The object's height is halved before the comparison: an object at Y 6 matches a facing
    // position with y 3. The output is written only on a match.
    if (MapObject_GetX(o) == x && MapObject_GetY(o) / 2 == y && MapObject_GetZ(o) == z) {
      *object = o;
      return TRUE;
    }
  }
  return FALSE;
}

// The first matching behaviour wins. A PC or a TV answers only from the south, while shelves, the
// bin, the waterfall and the town map answer from any side.
u16 Field_TileBehaviorToScript(FieldSystem *fieldSystem, u8 behavior) {
  const int facing = PlayerAvatar_GetFacingDir(fieldSystem->playerAvatar);
  if (TileBehavior_IsPC(behavior) && facing == DIR_NORTH) return 2018;
  if (TileBehavior_IsSmallBookshelf1(behavior)) return 2500;
  if (TileBehavior_IsSmallBookshelf2(behavior)) return 2501;
  if (TileBehavior_IsBookshelf1(behavior)) return 2502;
  if (TileBehavior_IsBookshelf2(behavior)) return 2503;
  if (TileBehavior_IsTrashCan(behavior)) return 2504;
  if (TileBehavior_IsMartShelf1(behavior)) return 2505;
  if (TileBehavior_IsMartShelf2(behavior)) return 2506;
  if (TileBehavior_IsMartShelf3(behavior)) return 2507;
  if (TileBehavior_IsWaterfall(behavior)) return 10006;
  if (TileBehavior_IsTownMap(behavior)) return 2508;
  if (TileBehavior_IsBikeParking(behavior)) return 2030;
  if (TileBehavior_IsTV(behavior) && facing == DIR_NORTH) return 10100;
  // Rock climbing is judged from the tile and the facing alone here; neither badge nor party is
  // asked.
  if (PlayerAvatar_CanUseRockClimb(behavior, facing)) return 10003;
  // Last, since it also asks the avatar, the badges and the party; a failure there means the tile
  // has no script.
  if (CanSurfOnto(fieldSystem, behavior)) return 10004;
  return FIELD_NO_SCRIPT;
}

// The door in front is tried first, then the warp under the player. TRUE means something has been
// started and the frame's input must end.
BOOL Field_CheckMapTransition(FieldSystem *fieldSystem, const FieldInput *input) {
  const u8 direction = input->transitionDir;
  if (direction == FIELD_NO_DIRECTION) return FALSE;
  // In this gym the push may be spent on a punching bag, which takes the place of a map change.
  if (InDynamicMap(fieldSystem, DYNAMIC_MAP_KOFESLEGLE_GYM) && KofeslegleGym_HitPunchingBag(fieldSystem)) return TRUE;
  int x, z;
  Field_Step(fieldSystem, &x, &z);
  // The tile ahead must report a collision. If it doesn't, the push is an ordinary step and no
  // warp is taken, not even one he stands on.
  if (!TerrainCollisionManager_CheckCollision(fieldSystem, x, z)) return FALSE;
  Location destination;
  // The door is asked first so that a warp in front that isn't a door
  // writes no entrance.
  if (TileBehavior_IsDoor(TerrainCollisionManager_GetTileBehavior(fieldSystem, x, z)) &&
      Field_MapConnection(fieldSystem, x, z, &destination)) {
    s32 doorDirection = direction;
    // The gym gets the address of the direction, so it can change the one the door transition will
    // use.
    if (InDynamicMap(fieldSystem, DYNAMIC_MAP_GREIKYFAEND_GYM))
      GreikyfaendGym_CheckIfEnteredIncorrectDoor(fieldSystem, x, z, &doorDirection);
    FieldSystem_StartDoorTransition(fieldSystem, destination.mapId, destination.warpId, 0, 0, doorDirection,
                                    TRANSITION_DOOR);
    return TRUE;
  }
  // From here x and z are the player's own tile, no longer the one in front.
  Field_GetPlayerPos(fieldSystem, &x, &z);
  const u8 under = TerrainCollisionManager_GetTileBehavior(fieldSystem, x, z);
  const int required = RequiredDirection(under);
  // Pushing a side warp the wrong way must leave before Field_MapConnection is called, as that
  // call writes the entrance location. An east warp pushed north stops here.
  if (required != DIR_NONE && required != direction) return FALSE;
  if (!Field_MapConnection(fieldSystem, x, z, &destination)) return FALSE;
  if (TileBehavior_IsDoor(under)) {
    FieldSystem_StartDoorTransition(fieldSystem, destination.mapId, destination.warpId, 0, 0, direction, TRANSITION_DOOR);
    return TRUE;
  }
  // Stairs have a required side, so by now the push is known to match it.
  if (TileBehavior_IsWarpStairsEast(under) || TileBehavior_IsWarpStairsWest(under)) {
    FieldSystem_StartDoorTransition(fieldSystem, destination.mapId, destination.warpId, 0, 0, direction,
                                    TRANSITION_STAIRS);
    return TRUE;
  }
  // What remains with a required side are the entrances and plain warps, which change map without
  // a door or stairs.
  if (required != DIR_NONE) {
    FieldSystem_StartWarpTransition(fieldSystem, destination.mapId, destination.warpId, 0, 0, direction);
    return TRUE;
  }
  return FALSE;
}

// More than a lookup: on success it also overwrites the saved entrance location. Call it only when
// the warp is really to be taken.
BOOL Field_MapConnection(FieldSystem *fieldSystem, int x, int z, Location *destination) {
  const s32 index = MapHeaderData_GetIndexOfWarpEventAtPos(fieldSystem, x, z);
  // -1 means that no warp event lies on the tile; neither the destination nor the entrance has
  // been touched.
  if (index == -1) return FALSE;
  const WarpEvent *warp = MapHeaderData_GetWarpEventByIndex(fieldSystem, (u32)index);
  if (!warp) return FALSE;
  FieldOverworldState *state = SaveData_GetFieldOverworldState(fieldSystem->saveData);
  // Such a warp has no fixed target: the whole saved special location is copied as the
  // destination.
  if (warp->destWarpID == WARP_BACK_TO_SPECIAL) {
    if (warp->destHeaderID != WARP_SPECIAL_MAP) {
      ErrorHandling_AssertFail();
      return FALSE;
    }
    *destination = *FieldOverworldState_GetSpecialLocation(state);
  } else {
    // destWarpID names the warp to arrive at; the coordinates are the warp event's own, and the
    // facing is set to south.
    Location_Set(destination, warp->destHeaderID, warp->destWarpID, warp->x, warp->z, DIR_SOUTH);
  }
  // Records the map, warp index and tile he leaves by. It is written after the refusals above, so
  // a failed lookup keeps the old entrance.
  Location_Set(FieldOverworldState_GetEntranceLocation(state), fieldSystem->location->mapId, index, x, z,
               PlayerAvatar_GetFacingDir(fieldSystem->playerAvatar));
  return TRUE;
}

void Field_TrySetMapConnection(FieldSystem *fieldSystem) {
  int x, z;
  Location destination;
  Field_GetPlayerPos(fieldSystem, &x, &z);
  // The warp may be under him or, as with a door, one tile ahead. x and z end on the tile that has
  // it, and that tile is used for the exit below.
  if (!Field_MapConnection(fieldSystem, x, z, &destination)) {
    Field_Step(fieldSystem, &x, &z);
    if (!Field_MapConnection(fieldSystem, x, z, &destination)) return;
  }
  // The exit is kept only when going from the main matrix to a map off it. Moving between two
  // inner maps leaves the earlier exit in place, so it still leads outdoors.
  if (!MapHeader_IsOnMainMatrix((u32)fieldSystem->location->mapId) || MapHeader_IsOnMainMatrix((u32)destination.mapId))
    return;
  Field_SetMapConnection(fieldSystem, x, z, PlayerAvatar_GetFacingDir(fieldSystem->playerAvatar));
}

// The warp index is -1 because the place is given by its tile. A door at (10, 5) entered facing
// north stores (10, 6); with any other facing the tile is stored unchanged.
void Field_SetMapConnection(FieldSystem *fieldSystem, int x, int z, int facing) {
  Location *exit = FieldOverworldState_GetExitLocation(SaveData_GetFieldOverworldState(fieldSystem->saveData));
  // The tile in front of a door in the north wall is the one he comes back to.
  Location_Set(exit, fieldSystem->location->mapId, -1, x, facing == DIR_NORTH ? z + 1 : z, facing);
}

}  // namespace QZ_NS
