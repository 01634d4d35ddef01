// The field's input processing: each map mode's checks in their order,
// the first that starts something wins; the scripts of what the player
// faces; the warps walked into, the entrance each records and the return
// point kept when a door leaves the main matrix.
#include "e/field_input_process.h"
#include "e/follow_vren_interact.h"

#include "e/bottom_screen_manager.h"
#include "e/field_input.h"
#include "e/field_step_checks.h"
#include "e/phone_call.h"
#include "e/script.h"
#include "e/wild_encounter.h"
#include "e/wild_roamers.h"
#include "e/field_system.h"
#include "e/field_transition.h"
#include "e/map_change.h"
#include "e/map_matrix.h"
#include "e/party.h"
#include "e/party_util.h"
#include "e/player_data.h"
#include "e/safari_zone.h"
#include "e/services.h"
#include "e/sound_effects.h"
#include "e/start_menu.h"
#include "e/terrain_collision.h"
#include "e/trainer_sight.h"
#include "e/vars_flags.h"
#include "e/walking_companion.h"
#include "e/map_events.h"
#include "e/map_header.h"
#include "e/map_object.h"
#include "e/player_avatar.h"
#include "e/system.h"

namespace QZ_NS {

namespace {
constexpr u32 DYNAMIC_WARP_MAP = 4095;
// The sentinel can't be 0, because StartObjectScript starts script 0 for one object type.
constexpr u16 NO_SCRIPT = 0xFFFF;

enum : u32 {
  RESULT_NONE = 0,
  RESULT_EVENT = 1,
  RESULT_MENU = 2,
  FLAG_STRENGTH = 2402,
  MOVE_FIELD_127 = 127,
  MOVE_SURF = 57,
  BADGE_SURF = 3,
  OBJECT_TYPE_SCRIPT_0 = 9,
  OBJECT_TYPE_NO_TALK = 3,
  SE_MENU = 1532,
  SCRIPT_COMPANION_EVENT = 2064,
  BEHAVIOR_NO_TILE_SCRIPTS = 0x22,
  BEHAVIOR_SAFARI_8801 = 0x23,
  SCRIPT_HEADBUTT = 10014,
};

LocalFieldData *Local(FieldSystem *fs) { return Save_LocalFieldData_Get(fs->saveData); }
Party *PartyOf(FieldSystem *fs) { return SaveArray_Party_Get(fs->saveData); }
bool PartyKnows(FieldSystem *fs, u16 move) { return GetIdxOfFirstPartyVrenWithMove(PartyOf(fs), move) != PARTY_SLOT_NONE; }
s32 Facing(FieldSystem *fs) { return (s32)PlayerAvatar_GetFacingDirection(fs->playerAvatar); }

// The object in front that may be talked to: the player stops facing it
// and its script starts with it.
bool TalkToFacingObject(FieldSystem *fs, MapObject **out) {
  MapObject *object = nullptr;
  // On failure out is left unwritten, so callers may read it only after a true result.
  if (!FieldSystem_TryGetFacingObject(fs, &object)) return false;
  PlayerAvatar *avatar = fs->playerAvatar;
  if (sub_0205CF60(avatar)) sub_0205CFBC(avatar, Facing(fs));
  *out = object;
  return true;
}

void StartObjectScript(FieldSystem *fs, MapObject *object) {
  // Objects of type 9 start script 0 whatever ID they carry. The object is still passed along, so
  // the script knows which one was addressed.
  const u16 script = MapObject_GetType(object) == OBJECT_TYPE_SCRIPT_0 ? 0 : (u16)MapObject_GetScriptID(object);
  StartMapSceneScript(fs, script, object);
}

// Returns whether a script was started, which lets callers chain lookups and stop at the first one
// that finds something.
bool StartScriptIf(FieldSystem *fs, u16 script) {
  if (script == NO_SCRIPT) return false;
  StartMapSceneScript(fs, script, nullptr);
  return true;
}

// Steps 8.1-8.3: the object, the background event, the tile's script.
bool InteractInFront(FieldSystem *fs, bool headbutt) {
  MapObject *object = nullptr;
  if (TalkToFacingObject(fs, &object)) {
    StartObjectScript(fs, object);
    fs->touchRequest = 0;
    return true;
  }
  if (StartScriptIf(fs, GetInteractedBackgroundEventScript(fs, Field_GetBgEvents(fs), Field_GetNumBgEvents(fs))))
    return true;
  if (StartScriptIf(fs, GetInteractedMetatileScript(fs, FieldSystem_FacingMetatileBehavior(fs)))) return true;
  // The flag governs only this test of the map model. A headbutt tile found by
  // GetInteractedMetatileScript starts the same script even when headbutt is false.
  return headbutt && StartScriptIf(fs, GetInteractedHeadbuttTreeScript(fs));
}

u32 UseItemButton(FieldSystem *fs, const FieldInput *input) {
  const u32 button = FieldInput_ItemButton(input);
  // Only the values 1 and 2 that SetItemButton stores count, so a frame without an item request
  // leaves here.
  if (button != 1 && button != 2) return RESULT_NONE;
  // The answer is handed back unchanged as the mode's own result. Zero means nothing was used, and
  // the caller goes on to its next check.
  const u32 answer = UseRegisteredItemButtonInField(fs, button);
  if (answer) ov01_021F6B64_thunk(fs, button);
  return answer;
}

bool RockClimbAhead(u8 behavior, s32 facing) {
  // The tile kind must match the axis the player faces, so a north-south climb met while facing
  // east is not a match.
  return facing == DIR_NORTH || facing == DIR_SOUTH ? MetatileBehavior_IsRockClimbNorthSouth(behavior)
                                                    : MetatileBehavior_IsRockClimbEastWest(behavior);
}

// The walking transition's kind from the standing tile's rule, or 0.
u32 StandingTransition(u8 standing, s32 facing, bool *plainWarp) {
  // A result of 0 has two meanings, told apart by plainWarp. On an east entrance facing north, the
  // function leaves before writing it, so the caller's false stands and nothing happens. Facing
  // east returns 0 with plainWarp true, and the caller starts a transition chosen by the map
  // kinds. The caller must therefore set plainWarp to false first.
  const bool east = MetatileBehavior_IsWarpEntranceEast(standing) || MetatileBehavior_IsWarpEast(standing);
  const bool west = MetatileBehavior_IsWarpEntranceWest(standing) || MetatileBehavior_IsWarpWest(standing);
  const bool south = MetatileBehavior_IsWarpEntranceSouth(standing) || MetatileBehavior_IsWarpSouth(standing);
  // East, west and south tiles work only when the player faces their own way. Doors and north
  // warps have no such test here.
  if ((east || MetatileBehavior_IsWarpStairsEast(standing)) && facing != DIR_EAST) return 0;
  if ((west || MetatileBehavior_IsWarpStairsWest(standing)) && facing != DIR_WEST) return 0;
  if (south && facing != DIR_SOUTH) return 0;
  *plainWarp = east || west || south || MetatileBehavior_IsWarpEntranceNorth(standing) ||
               MetatileBehavior_IsWarpNorth(standing);
  if (MetatileBehavior_IsDoor(standing)) return TRANSITION_DOOR;
  if (MetatileBehavior_IsWarpStairsEast(standing) || MetatileBehavior_IsWarpStairsWest(standing))
    return TRANSITION_STAIRS;
  return 0;
}
} // namespace

u32 FieldInput_Process(FieldInput *input, FieldSystem *fs) {
  const u16 flags = input->flags;
  // Scene scripts come before any input is looked at, so they can start on a frame with no keys.
  if (TryStartMapScriptByType(fs, MAP_SCRIPT_SCENE)) return RESULT_EVENT;
  VarsFlags *vars = Save_VarsFlags_Get(fs->saveData);
  const BOOL doubles = HasEnoughAliveVoskelForDoubleBattle(PartyOf(fs)) || Save_VarsFlags_CheckHaveFollower(vars);
  if (TryGetSeenByNpcTrainers(fs, doubles)) {
    sub_0205CF44(fs->playerAvatar);
    MapObjectManager_PauseAllMovement(fs->mapObjectManager);
    // The companion is released after the general pause, which would stop it again if the order
    // were reversed.
    if (FollowVren_IsActive(fs))
      if (MapObject *companion = FollowVren_GetMapObject(fs)) MapObject_UnpauseMovement(companion);
    return RESULT_EVENT;
  }
  if (flags & FIELD_INPUT_STEP) {
    // The flag is cleared for each walked step, before the step's own events run and whether or
    // not one of them starts.
    Save_VarsFlags_ClearStepTakenFlag(vars);
    if (FieldSystem_ProcessStep(fs)) return RESULT_EVENT;
  }
  // Two independent bits: 1 for the strength flag, 2 for a party member that knows move 127. With
  // both, ov01_021F1D94 receives 3.
  const u32 moveFlags = (StrengthFlagAction(vars, 2) ? 1u : 0u) | (PartyKnows(fs, MOVE_FIELD_127) ? 2u : 0u);
  if (ov01_021F1D94(fs, input->inputDirection, moveFlags)) return RESULT_EVENT;
  // The encounter check goes first, and when it starts one the sign is not looked at. This covers
  // the end of a move, while the next line covers a direction key held against a sign.
  if ((flags & FIELD_INPUT_MOVE_ENDED) && (FieldSystem_CheckWildEncounter(fs) || FieldSystem_CheckSign(fs)))
    return RESULT_EVENT;
  // The wanted direction must equal the facing, so turning past a sign doesn't open it.
  if ((flags & FIELD_INPUT_SIGN) && input->inputDirection == Facing(fs) && FieldSystem_CheckSign(fs)) return RESULT_EVENT;
  if ((flags & FIELD_INPUT_INTERACT) && InteractInFront(fs, true)) return RESULT_EVENT;
  if ((flags & FIELD_INPUT_TRANSITION) && FieldSystem_CheckMapTransition(fs, input)) {
    // Runs after the transition has been started but reads fs->location as the map being left, so
    // it relies on that field not having changed yet.
    FieldSystem_TrySetMapConnection(fs);
    return RESULT_EVENT;
  }
  if (const u32 item = UseItemButton(fs, input)) return item;
  // The menu comes before the bottom screen. When DecodeRequests sets both flags, the menu opens,
  // and the bottom screen branch is reached only if the map refuses the menu.
  if ((flags & FIELD_INPUT_MENU) && FieldSystem_MapIsNotMysteryZone(fs)) {
    PlaySE(SE_MENU);
    StartMenu_Init(fs);
    return RESULT_MENU;
  }
  if (FieldSystem_FollowVrenNeedsFormRefresh(fs)) {
    StartMapSceneScript(fs, SCRIPT_COMPANION_EVENT, nullptr);
    return RESULT_EVENT;
  }
  if (flags & FIELD_INPUT_BOTTOM_SCREEN) {
    ov01_021F6A9C(fs, 0, 0);
    return RESULT_MENU;
  }
  // A call comes last and needs a still player, so it can't displace anything the player asked for
  // in this frame.
  if ((flags & FIELD_INPUT_STILL) && GearPhoneRingManager_TryStartCall(fs->phoneRingManager)) return RESULT_MENU;
  return RESULT_NONE;
}

u32 FieldInput_Process_UnionRoom(FieldInput *input, FieldSystem *fs) {
  const u16 flags = input->flags;
  // Bit 0 is ignored: a value of 1 goes on to normal input, while 2 enters this block. Both ways
  // out of the block return, so talking, the warp panel and the menu are shut off meanwhile.
  if (sub_02033250() & 0xFE) {
    bool present = false;
    // Looks at entries 1 to 4 and stops at the first that is not null. Script 5 also needs
    // sub_02037454() to be above 1.
    for (u32 player = 1; player <= 4 && !present; player++) present = sub_02034818(player) != nullptr;
    if (!present || sub_02037454() <= 1) return RESULT_NONE;
    StartMapSceneScript(fs, 5, nullptr);
    return RESULT_EVENT;
  }
  MapObject *object = nullptr;
  if ((flags & FIELD_INPUT_INTERACT) && TalkToFacingObject(fs, &object)) {
    sub_020380B0();
    // The object's own ID is used directly, without the type 9 rule of StartObjectScript.
    StartMapSceneScript(fs, (u16)MapObject_GetScriptID(object), object);
    return RESULT_EVENT;
  }
  // Tested only when a walked step ends, so a player who merely stands on the panel doesn't leave.
  if ((flags & FIELD_INPUT_STEP) && MetatileBehavior_IsWarpPanel(FieldSystem_CurrentMetatileBehavior(fs))) {
    FieldSystem_LeaveUnionRoom(fs);
    return RESULT_EVENT;
  }
  if ((flags & FIELD_INPUT_MENU) && sub_02037454() <= 1 && ov01_021E690C(fs)) {
    PlaySE(SE_MENU);
    StartMenu_Init_UnionRoom(fs);
    sub_0205A904(4);
    sub_020380CC();
    return RESULT_EVENT;
  }
  return RESULT_NONE;
}

u32 FieldInput_Process_Colosseum(FieldInput *input, FieldSystem *fs) {
  const u16 flags = input->flags;
  // The way out is tested before the state checks below, so it still works when they block
  // everything else. It needs the down key held while facing south on the entrance tile.
  if ((flags & FIELD_INPUT_TRANSITION) && input->heldFacingDirection == DIR_SOUTH &&
      MetatileBehavior_IsWarpEntranceSouth(FieldSystem_CurrentMetatileBehavior(fs))) {
    StartMapSceneScript(fs, 9101, nullptr);
    return RESULT_EVENT;
  }
  if (sub_02037958() || sub_02057F18(sub_0203769C()) || !sub_02058740()) return RESULT_NONE;
  MapObject *object = nullptr;
  // The object is looked up without being addressed, so one whose movement is 1 is neither faced
  // nor given a script. That press falls through to the next branch.
  if ((flags & FIELD_INPUT_INTERACT) && FieldSystem_TryGetFacingObject(fs, &object) &&
      MapObject_GetMovement(object) != 1) {
    // Called for its effect on the player. It finds the same object again, as nothing has moved
    // since the lookup above.
    TalkToFacingObject(fs, &object);
    StartMapSceneScript(fs, (u16)MapObject_GetScriptID(object), object);
    return RESULT_EVENT;
  }
  // Takes each interact press left over: no object in front, or one whose movement is 1.
  if (flags & FIELD_INPUT_INTERACT) {
    sub_02059D44(fs);
    return RESULT_EVENT;
  }
  if (flags & FIELD_INPUT_MENU) {
    PlaySE(SE_MENU);
    StartMenu_Init_Colosseum(fs);
    return RESULT_EVENT;
  }
  return RESULT_NONE;
}

u32 FieldInput_Process_BattleTower(FieldInput *input, FieldSystem *fs) {
  const u16 flags = input->flags;
  if (TryStartMapScriptByType(fs, MAP_SCRIPT_SCENE)) return RESULT_EVENT;
  if ((flags & FIELD_INPUT_INTERACT) && InteractInFront(fs, false)) return RESULT_EVENT;
  // Unlike FieldInput_Process, no special spawn is recorded after the transition starts.
  if ((flags & FIELD_INPUT_TRANSITION) && FieldSystem_CheckMapTransition(fs, input)) return RESULT_EVENT;
  if (const u32 item = UseItemButton(fs, input)) return item;
  if (flags & FIELD_INPUT_MENU) {
    PlaySE(SE_MENU);
    StartMenu_Init(fs);
    return RESULT_EVENT;
  }
  return RESULT_NONE;
}

BOOL FieldSystem_CheckSign(FieldSystem *fs) {
  return StartScriptIf(fs, FieldSystem_GetSignEventFacingUp(fs, Field_GetBgEvents(fs), Field_GetNumBgEvents(fs)));
}

// The parameter facing is the behaviour of the tile ahead, while direction is the player's compass
// facing. The tests run in order and the first match wins.
u16 GetInteractedMetatileScript(FieldSystem *fs, u8 facing) {
  const u8 standing = FieldSystem_CurrentMetatileBehavior(fs);
  // Standing on this behaviour turns off all the tile scripts below, whatever lies ahead.
  if (standing == BEHAVIOR_NO_TILE_SCRIPTS) return NO_SCRIPT;
  const s32 direction = Facing(fs);
  const bool north = direction == DIR_NORTH;
  // The PC and the TV answer only from their south side. From elsewhere the tile still runs
  // through the remaining tests.
  if (MetatileBehavior_IsPC(facing) && north) return 2010;
  if (MetatileBehavior_IsSmallBookshelf1(facing)) return 2500;
  if (MetatileBehavior_IsSmallBookshelf2(facing)) return 2501;
  if (TileBehavior_IsBookshelf1(facing)) return 2502;
  if (TileBehavior_IsBookshelf2(facing)) return 2503;
  if (MetatileBehavior_IsEmptyTrashCan(facing)) return 2504;
  if (MetatileBehavior_IsMartShelf1(facing)) return 2505;
  if (MetatileBehavior_IsMartShelf2(facing)) return 2506;
  if (MetatileBehavior_IsMartShelf3(facing)) return 2507;
  if (MetatileBehavior_IsTownMap(facing)) return 2508;
  if (MetatileBehavior_IsTV(facing) && north) return 10100;
  if (MetatileBehavior_IsHeadbutt(facing)) return SCRIPT_HEADBUTT;
  // No move or badge is tested for this script here, nor for the waterfall and whirlpool ones.
  // Only the surf script has those conditions in this function.
  if (RockClimbAhead(facing, direction)) return 10003;
  PlayerAvatar *avatar = fs->playerAvatar;
  const bool surfing = PlayerAvatar_GetState(avatar) == PLAYER_STATE_SURFING;
  if (surfing && MetatileBehavior_IsWaterfall(facing)) return 10005;
  if (surfing && MetatileBehavior_IsWhirlpool(facing)) return 10016;
  // While surfing, 8800 needs open water: ov01_021E7B70 must report no collision on the tile
  // ahead.
  if (surfing && ov02_0224E35C(fs) && !ov01_021E7B70(fs) && MetatileBehavior_IsSurfableWater(facing)) return 8800;
  // The tile, badge and party move must all hold. If one fails, the search goes on, so a player
  // without the badge can still get 8800 from the next test.
  if (!surfing && Field_PlayerCanSurfOnTile(avatar, standing, facing) &&
      PlayerProfile_TestBadgeFlag(Save_PlayerData_GetProfile(fs->saveData), BADGE_SURF) && PartyKnows(fs, MOVE_SURF))
    return 10004;
  if (!surfing && ov02_0224E35C(fs) && !ov01_021E7B70(fs) && sub_0205BAD0(facing)) return 8800;
  const SafariZone *safari = Save_SafariZone_Get(fs->saveData);
  // Bits 6 and 7 of the packed field must both be clear: 0x3F gives 0 and passes, 0x40 gives 1 and
  // blocks script 8801.
  if (Save_VarsFlags_CheckSafariSysFlag(Save_VarsFlags_Get(fs->saveData)) && ((safari->unlockAndActive >> 6) & 3) == 0 &&
      facing == BEHAVIOR_SAFARI_8801)
    return 8801;
  return NO_SCRIPT;
}

BOOL FieldSystem_FacingModelIsHeadbuttTree(FieldSystem *fs) {
  s32 x, z;
  PlayerAvatar_GetFacingTileCoords(fs, &x, &z);
  // The facing tile is turned into a matrix cell and the model of that cell is tested, so the
  // answer is the same for every tile within one cell.
  return MapModel_IsHeadbuttTree(GetMapModelNo(MapCoordToMatrixIndex(fs, x, z), fs->mapMatrix));
}

u16 GetInteractedHeadbuttTreeScript(FieldSystem *fs) {
  return FieldSystem_FacingModelIsHeadbuttTree(fs) ? (u16)SCRIPT_HEADBUTT : NO_SCRIPT;
}

// Reports what an interaction would find without starting it: 1 for an object, 2 for a background
// event, 0 for neither. An object hides an event behind it, so one of type 3 gives 0 even where an
// event exists.
u32 ov01_021E7F54(FieldSystem *fs) {
  MapObject *object = nullptr;
  if (FieldSystem_TryGetFacingObject(fs, &object)) return MapObject_GetType(object) != OBJECT_TYPE_NO_TALK ? 1 : 0;
  return GetInteractedBackgroundEventScript(fs, Field_GetBgEvents(fs), Field_GetNumBgEvents(fs)) != NO_SCRIPT ? 2 : 0;
}

BOOL FieldSystem_CheckMapTransition(FieldSystem *fs, const FieldInput *input) {
  const s32 facing = input->heldFacingDirection;
  // Holding some other direction isn't enough: the key must match the facing, or
  // heldFacingDirection is -1.
  if (facing == -1) return FALSE;
  s32 x, z, fx, fz;
  PlayerAvatar_GetStandingTileCoords(fs, &x, &z);
  PlayerAvatar_GetFacingTileCoords(fs, &fx, &fz);
  const u8 standing = FieldSystem_CurrentMetatileBehavior(fs);
  Location to;
  u32 kind = 0;
  // Ladders are handled apart because they need no obstacle ahead, only the right facing and a
  // warp on the player's own tile.
  if (MetatileBehavior_IsLadderNorth(standing) || MetatileBehavior_IsLadderSouth(standing)) {
    const s32 needed = MetatileBehavior_IsLadderNorth(standing) ? (s32)DIR_NORTH : (s32)DIR_SOUTH;
    if (facing != needed || !FieldSystem_MapConnection(fs, x, z, &to)) return FALSE;
    kind = TRANSITION_LADDER_UP;
  } else {
    // From here on the player must be pushing against a blocked tile. Without this, a warp tile
    // would trigger while simply being walked across.
    if (!ov01_021E7B70(fs)) return FALSE;
    // A door is entered from the tile before it, so the warp is looked up at the facing
    // coordinates. The other warps below use the standing ones.
    if (MetatileBehavior_IsDoor(FieldSystem_FacingMetatileBehavior(fs)) && Field_GetWarpEventAtXYPos(fs, fx, fz) >= 0) {
      FieldSystem_MapConnection(fs, fx, fz, &to);
      kind = TRANSITION_DOOR;
    } else {
      bool plainWarp = false;
      kind = StandingTransition(standing, facing, &plainWarp);
      if (!kind && !plainWarp) return FALSE;
      // Called only once the tile and facing are accepted, since success also overwrites the saved
      // entrance position.
      if (!FieldSystem_MapConnection(fs, x, z, &to)) return FALSE;
      if (!kind) {
        // A plain warp has no kind of its own, so the choice is left to the map kinds. This path
        // reports TRUE without checking a result.
        FieldTransition_StartByMapKinds(fs, to.mapId, to.warpId, 0, 0, facing);
        return TRUE;
      }
    }
  }
  return NewFieldTransitionEnvironment(fs, to.mapId, to.warpId, 0, 0, facing, kind) != nullptr;
}

void PlayerAvatar_GetStandingTileCoords(FieldSystem *fs, s32 *x, s32 *z) {
  *x = PlayerAvatar_GetXCoord(fs->playerAvatar);
  *z = PlayerAvatar_GetZCoord(fs->playerAvatar);
}

void ShiftFieldCoordsByCompassDirection(FieldSystem *fs, s32 direction, s32 *x, s32 *z) {
  PlayerAvatar_GetStandingTileCoords(fs, x, z);
  *x += GetDeltaXByFacingDirection(direction);
  *z += GetDeltaYByFacingDirection(direction);
}

void PlayerAvatar_GetFacingTileCoords(FieldSystem *fs, s32 *x, s32 *z) { ShiftFieldCoordsByCompassDirection(fs, Facing(fs), x, z); }

u8 FieldSystem_CurrentMetatileBehavior(FieldSystem *fs) {
  s32 x, z;
  PlayerAvatar_GetStandingTileCoords(fs, &x, &z);
  return GetMetatileBehavior(fs, x, z);
}

u8 FieldSystem_FacingMetatileBehavior(FieldSystem *fs) {
  s32 x, z;
  PlayerAvatar_GetFacingTileCoords(fs, &x, &z);
  return GetMetatileBehavior(fs, x, z);
}

// True when the tile ahead collides. The transition check reads that as pushing against something,
// and the 8800 tests read its absence as a free tile.
BOOL ov01_021E7B70(FieldSystem *fs) {
  s32 x, z;
  PlayerAvatar_GetFacingTileCoords(fs, &x, &z);
  return TerrainCollisionManager_CheckCollision(fs, x, z);
}

void ov01_021F6B64_thunk(FieldSystem *fs, u32 button) { ov01_021F6B64(fs, button); }

Location *SetLocation(Location *location, s32 map, s32 warp, s32 x, s32 z, s32 direction) {
  *location = {map, warp, x, z, direction};
  return location;
}

// Success has two effects: out receives the destination, and the saved entrance position is
// replaced. Both failure returns come before either write, so a missing warp leaves them as they
// were.
BOOL FieldSystem_MapConnection(FieldSystem *fs, s32 x, s32 z, Location *out) {
  const s32 index = Field_GetWarpEventAtXYPos(fs, x, z);
  if (index < 0) return FALSE;
  const WarpEvent *warp = Field_GetWarpEventI(fs, (u32)index);
  if (!warp) return FALSE;
  // A dynamic warp takes its whole destination from the save data, and its map field must hold
  // 4095 as a marker.
  if (warp->destWarp == WARP_DYNAMIC) {
    if (warp->destMap != DYNAMIC_WARP_MAP) QJX_AssertFail();
    *out = *LocalFieldData_GetDynamicWarp(Local(fs));
  } else {
    // The x and z are those of the warp being left, not of the arrival point.
    // FieldSystem_CheckMapTransition passes on only the map and warp numbers.
    SetLocation(out, warp->destMap, warp->destWarp, warp->x, warp->z, DIR_SOUTH);
  }
  // Records where the player went in: the current map, this warp's index, its tile and the
  // player's facing.
  SetLocation(LocalFieldData_GetEntrancePosition(Local(fs)), fs->location->mapId, index, x, z,
              (s32)PlayerAvatar_GetFacingDirection(fs->playerAvatar));
  return TRUE;
}

void FieldSystem_SetMapConnection(FieldSystem *fs, s32 x, s32 z, s32 direction) {
  Location *spawn = LocalFieldData_GetSpecialSpawnWarpPtr(Local(fs));
  // Facing north, the point is moved one tile south, off the warp: a door at (10, 5) is stored as
  // (10, 6). Other directions keep the tile. The -1 fills the warp slot because the point is given
  // by coordinates.
  SetLocation(spawn, fs->location->mapId, -1, x, direction == DIR_NORTH ? z + 1 : z, direction);
}

void FieldSystem_TrySetMapConnection(FieldSystem *fs) {
  PlayerAvatar *avatar = fs->playerAvatar;
  const s32 x = PlayerAvatar_GetXCoord(avatar), z = PlayerAvatar_GetZCoord(avatar);
  const s32 facing = (s32)PlayerAvatar_GetFacingDirection(avatar);
  s32 wx = x, wz = z;
  // The player's own tile is searched first, then the one ahead. This matches the two ways a
  // transition starts, from a warp underfoot or a door in front.
  s32 index = Field_GetWarpEventAtXYPos(fs, x, z);
  if (index < 0) {
    wx = x + GetDeltaXByFacingDirection(facing), wz = z + GetDeltaYByFacingDirection(facing);
    index = Field_GetWarpEventAtXYPos(fs, wx, wz);
  }
  if (index < 0) return;
  const WarpEvent *warp = Field_GetWarpEventI(fs, (u32)index);
  if (!warp) return;
  // Only a move from the main matrix to a map off it is stored. Going from one inner map to
  // another keeps the earlier return point.
  if (MapHeader_MapIsOnMainMatrix((u32)fs->location->mapId) && !MapHeader_MapIsOnMainMatrix(warp->destMap))
    FieldSystem_SetMapConnection(fs, wx, wz, facing);
}

} // namespace QZ_NS
