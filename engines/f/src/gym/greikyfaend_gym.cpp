// The dark maze gym: fog hides its two rooms, trainers carry small lights
// and notice the player only from two tiles away, and of a room's doors
// only the one a clue mark on the floor names leads on; the others send
// the player back. Door and clue are drawn on entering a room and kept in
// the saved area until the next warp, so a return from a battle or menu
// finds the same puzzle.
#include "f/greikyfaend_gym.h"

#include <cstring>

#include "base/machine_mem.h"

#include "f/dynamic_map_features.h"
#include "f/dynamic_terrain_height.h"
#include "f/emote_bubble.h"
#include "f/field_effect_manager.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/gym_beams.h"
#include "f/heap.h"
#include "f/map_header_data.h"
#include "f/map_object.h"
#include "f/map_prop.h"
#include "f/math_util.h"
#include "f/model_attributes.h"
#include "f/movement_action.h"
#include "f/player.h"
#include "f/player_avatar.h"
#include "f/save_data.h"
#include "f/script.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/sys_task.h"
#include "f/terrain_collision.h"
#include "f/trainer_sight.h"

#include "host/asset.h"

namespace QZ_NS {

namespace {

// Runs the gym's fog, lights, door puzzle and lift. Init sets up the fog and the lights, draws a
// puzzle if the saved area holds none, and changes the destinations of the wrong doors' warps. The
// saved Puzzle links the parts: Init takes the clue mark from it and the door check compares the
// entered door with it. The lift runs as a field task with a small state block of its own, while
// the remaining working data lives in a GreikyfaendGym that Free releases. The functions for
// sight, doors and battles first ask whether this gym is the current dynamic map, because they can
// be called elsewhere.
enum : u32 {
  FEATURE_GREIKYFAEND_GYM = 2,
  ROOMS = 2,
  TRAINERS = 16,
  // Serves both as the end mark of a door list and as the value for a puzzle without a door. Real
  // doors therefore have to be numbered 0 to 7.
  NO_DOOR = 8,
  LIGHT_RENDERER = 32,
  BADGE_OF_THE_GYM = 4,
  FOG_MAP = 90,
  PLAYER_GRAPHICS_MALE = 210,
  PLAYER_GRAPHICS_FEMALE = 211,
  PLAYER_LIGHT_SIZE = 2,
  SIGHT_RANGE = 2,
  WRONG_DOOR_MAP = 88,
  WRONG_DOOR_WARP = 1,
  WRONG_DOOR_ARRIVAL = 1,
  WANDER_RANGE = 2,
  MOVEMENT_TYPE_WANDER = 3,
  LIFT_MODEL = 258,
  LIFT_PLATE = 0,
  SE_LIFT_MOVING = 1553,
  SE_LIFT_STOPPED = 1562,
  MAX_DRAW_TRIES_PER_TILE = 4,
};

constexpr FX_fx32 kLiftTop = 0xA0000;
// The way from 0 to kLiftTop is 0xA0000 / 4096 = 160 steps, one per call of the lift's task.
constexpr FX_fx32 kLiftStep = 4096;

// Doors are numbered from firstDoor on, and the clue area starts at tile clueX, clueZ. The seven
// s32 fields match the format string of the layouts' asset.
struct Layout {
  s32 mapId, firstDoor, doors, clueX, clueZ, width, depth;
};

// Must stay eight bytes long, because the asset is read as four s16 per door; the unused bytes
// hold the place of the second.
struct Door {
  s16 number;
  u8 unused[2];
  s16 x, z;
};
static_assert(sizeof(Door) == 8);

// Laid directly over the saved area, so the order and size of its fields are part of the saved
// data. A clueX of -1 means that no mark is shown.
struct Puzzle {
  u16 drawn;
  s16 door;
  s16 clueX, clueZ;
};

struct GreikyfaendGym;

// One lit map object, either the player or a trainer. Its task is started with the record's
// address, so a record must stay in place until FreeTrainers has ended the task.
struct TrainerLight {
  BOOL inUse;
  s32 direction;
  s32 size;
  SysTask *task;
  OverworldAnimManager *light;
  MapObject *object;
  GreikyfaendGym *gym;
};

// Holds the trainer records by value. Tasks receive pointers into it, so they have to be ended
// before the block is freed.
struct GreikyfaendGym {
  FieldSystem *fieldSystem;
  TrainerLight trainers[TRAINERS];
  FogManager *fog;
  s32 fogSlope;
  u16 fogColor;
  s32 fogAlpha;
  u8 fogDensities[32];
  SysTask *task;
};

struct LiftTask {
  u32 state;
};

}  // namespace

// Filled from the ROM: each room's map, doors and clue area; the clue
// area's forbidden tiles; the rooms' door lists, each ended by door 8.
QZ_MACHDATA static Layout sTrainerRoomLayouts[ROOMS];
QZ_ASSET(QZ_GAME_CODE, "greikyfaend_gym_sTrainerRoomLayouts", sTrainerRoomLayouts, "s32*7")
QZ_MACHDATA static u8 sTrainerRoom1CluePositions[64];
// The clue grids are read row by row as z * width + x, where a 1 forbids the tile.
QZ_ASSET(QZ_GAME_CODE, "greikyfaend_gym_sTrainerRoom1CluePositions", sTrainerRoom1CluePositions, "u8")
QZ_MACHDATA static u8 sTrainerRoom2CluePositions[64];
QZ_ASSET(QZ_GAME_CODE, "greikyfaend_gym_sTrainerRoom2CluePositions", sTrainerRoom2CluePositions, "u8")
QZ_MACHDATA static Door sTrainerRoom1Doors[NO_DOOR + 1];
QZ_ASSET(QZ_GAME_CODE, "greikyfaend_gym_sTrainerRoom1Doors", sTrainerRoom1Doors, "s16*4")
QZ_MACHDATA static Door sTrainerRoom2Doors[NO_DOOR + 1];
QZ_ASSET(QZ_GAME_CODE, "greikyfaend_gym_sTrainerRoom2Doors", sTrainerRoom2Doors, "s16*4")

namespace {

const u8 *ValidCluePositions(u32 room) { return room == 0 ? sTrainerRoom1CluePositions : sTrainerRoom2CluePositions; }
const Door *RoomDoors(u32 room) { return room == 0 ? sTrainerRoom1Doors : sTrainerRoom2Doors; }

// A layout whose clue area is larger than its grid, or empty, has no
// clue tile to offer.
bool ClueAreaFits(const Layout &l) {
  return l.width > 0 && l.depth > 0 && l.width * l.depth <= (s32)sizeof(sTrainerRoom1CluePositions);
}

Puzzle *State(FieldSystem *fs) { return (Puzzle *)DynamicMapFeatures_GetState(fs, FEATURE_GREIKYFAEND_GYM); }

GreikyfaendGym *Data(FieldSystem *fs) { return (GreikyfaendGym *)DynamicMapFeatures_GetData(fs); }

// Returns ROOMS on a map that is no puzzle room, and callers must test for that before they index
// a table.
u32 FindRoom(FieldSystem *fs) {
  for (u32 i = 0; i < ROOMS; i++)
    if (sTrainerRoomLayouts[i].mapId == fs->location->mapId) return i;
  return ROOMS;
}

void EmptyTask(SysTask *, void *) {}

void GreikyfaendGym_InitFog(FieldSystem *fs, GreikyfaendGym *g) {
  const TrainerInfo *info = (const TrainerInfo *)SaveData_GetTrainerInfo(fs->saveData);
  u8 density = 109;
  // The badge is tested first, so 91 applies on FOG_MAP too.
  if (TrainerInfo_HasBadge(info, BADGE_OF_THE_GYM)) density = 91;
  else if (fs->location->mapId == (s32)FOG_MAP) density = 119;
  // The 32 entries get the same density, so the fog doesn't vary with distance.
  std::memset(g->fogDensities, density, sizeof g->fogDensities);
  g->fog = (FogManager *)fs->fogMan;
  g->fogSlope = 10;
  g->fogColor = 0x0421;
  g->fogAlpha = 1;
  // Without a fog manager the values stay recorded in g, but nothing is applied.
  if (!g->fog) return;
  FogManager_ApplyParameters(g->fog, FOG_PARAM_ENABLED | FOG_PARAM_MODE | FOG_PARAM_SLOPE | FOG_PARAM_OFFSET, TRUE, 0,
                             g->fogSlope, 0);
  FogManager_ApplyColor(g->fog, FOG_PARAM_COLOR | FOG_PARAM_ALPHA, g->fogColor, g->fogAlpha);
  FogManager_ApplyDensityTable(g->fog, g->fogDensities);
}

// Gives a light to the player and to objects of trainer type 1 whose first data value isn't 0;
// that value is the light's size. The player takes one of the 16 records.
void GreikyfaendGym_InitTrainers(FieldSystem *fs, GreikyfaendGym *g) {
  const u32 priority = MapObjectMan_GetTaskBasePriority(fs->mapObjMan) + 2;
  u32 next = 0;
  MapObject *object = nullptr;
  s32 index = 0;
  while (MapObjectMan_FindObjectWithStatus(fs->mapObjMan, &object, &index, MAP_OBJ_STATUS_ACTIVE)) {
    const bool player = MapObject_GetLocalID(object) == PLAYER_LOCAL_ID;
    if (!player && !(MapObject_GetTrainerType(object) == 1 && MapObject_GetDataAt(object, 0) != 0)) continue;
    if (next >= TRAINERS) {  // more lights than records: the rest stay dark
      ErrorHandling_AssertFail();
      break;
    }
    TrainerLight &t = g->trainers[next++];
    t.inUse = TRUE;
    t.direction = MapObject_GetFacingDir(object);
    t.size = player ? (s32)PLAYER_LIGHT_SIZE : MapObject_GetDataAt(object, 0);
    t.object = object;
    t.gym = g;
    t.light = fs->fieldEffMan ? ov5_021F4840((FieldEffectManager *)fs->fieldEffMan, object, t.size, 3) : nullptr;
    t.task = SysTask_Start(EmptyTask, &t, priority);
  }
}

// Ends each record's task and clears the record, so a second call finds nothing in use. It has to
// run while g is still allocated.
void GreikyfaendGym_FreeTrainers(GreikyfaendGym *g) {
  for (TrainerLight &t : g->trainers) {
    if (!t.inUse) continue;
    if (t.task) SysTask_Done(t.task);
    t = {};
  }
}

// The player is an active map object too, so the tile under the player counts as occupied.
bool Occupied(FieldSystem *fs, s32 x, s32 z) {
  MapObject *object = nullptr;
  s32 index = 0;
  while (MapObjectMan_FindObjectWithStatus(fs->mapObjMan, &object, &index, MAP_OBJ_STATUS_ACTIVE))
    if (MapObject_GetX(object) == x && MapObject_GetZ(object) == z) return true;
  return false;
}

// The clue goes on an allowed, unoccupied tile of the area. The draw is
// bounded: past its tries the first such tile in grid order is taken, and
// an area that allows none has no clue.
bool DrawClue(FieldSystem *fs, u32 room, s16 *outX, s16 *outZ) {
  const Layout &l = sTrainerRoomLayouts[room];
  if (!ClueAreaFits(l)) return false;
  const u8 *grid = ValidCluePositions(room);
  // An area of 4 by 3 tiles gets 4 * 12 = 48 tries.
  const u32 tries = MAX_DRAW_TRIES_PER_TILE * (u32)(l.width * l.depth);
  for (u32 i = 0; i < tries; i++) {
    // Two draws pick column and row separately, and the remainders keep both inside the area.
    const s32 x = (s32)(MTRNG_Next() % (u32)l.width), z = (s32)(MTRNG_Next() % (u32)l.depth);
    if (grid[z * l.width + x] == 1 || Occupied(fs, l.clueX + x, l.clueZ + z)) continue;
    *outX = (s16)(l.clueX + x), *outZ = (s16)(l.clueZ + z);
    return true;
  }
  for (s32 z = 0; z < l.depth; z++)
    for (s32 x = 0; x < l.width; x++)
      if (grid[z * l.width + x] != 1 && !Occupied(fs, l.clueX + x, l.clueZ + z)) {
        *outX = (s16)(l.clueX + x), *outZ = (s16)(l.clueZ + z);
        return true;
      }
  return false;
}

// Expects the door to be NO_DOOR already, as Init sets it, because a layout without doors returns
// without writing to it.
void DrawPuzzle(FieldSystem *fs, u32 room, Puzzle *p) {
  const Layout &l = sTrainerRoomLayouts[room];
  if (l.doors <= 0) {
    ErrorHandling_AssertFail();
    return;
  }
  // With firstDoor 3 and 4 doors the result is 3 to 6.
  p->door = (s16)(MTRNG_Next() % (u32)l.doors + (u32)l.firstDoor);
  // A layout can reach past the valid numbers: firstDoor 6 with 4 doors could draw 8 or 9. Such a
  // draw leaves the room without a door to test.
  if (p->door < l.firstDoor || p->door >= l.firstDoor + l.doors || p->door >= (s16)NO_DOOR) {
    ErrorHandling_AssertFail();
    p->door = NO_DOOR;
    return;
  }
  // If no tile can be found the door still stands and the wrong doors still lead back; just the
  // mark is left out.
  if (!DrawClue(fs, room, &p->clueX, &p->clueZ)) {
    ErrorHandling_AssertFail();
    p->clueX = p->clueZ = -1;
    return;
  }
  if (TerrainCollisionManager_CheckCollision(fs, p->clueX, p->clueZ)) ErrorHandling_AssertFail();
}

// Every door but the right one leads back to the gym's entrance.
void PointWrongDoorsBack(FieldSystem *fs, u32 room, s16 correct) {
  const Door *doors = RoomDoors(room);
  // The count stops the loop after nine entries even if a list lacks its end mark.
  for (u32 i = 0; i < NO_DOOR + 1 && doors[i].number != (s16)NO_DOOR; i++) {
    if (doors[i].number == correct) continue;
    const s32 warp = MapHeaderData_GetIndexOfWarpEventAtPos(fs, doors[i].x, doors[i].z);
    // A door with no warp event on its tile is passed over, since there is no destination to
    // change.
    if (warp < 0) continue;
    MapHeaderData_SetWarpEventDestHeaderID(fs, (u32)warp, WRONG_DOOR_MAP);
    MapHeaderData_SetWarpEventDestWarpID(fs, (u32)warp, WRONG_DOOR_WARP);
  }
}

// Goes through four states: start, ride, arrival and cleanup. Each call handles one state and
// returns FALSE until the last frees the block allocated by MoveLift. Direction changes only the
// sign of the step and the end height.
BOOL RunLift(FieldTask *task, bool up) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  auto *t = (LiftTask *)FieldTask_GetEnv(task);
  PlayerAvatar *avatar = fs->playerAvatar;
  MapProp *lift =
      fs->mapPropMan ? MapPropManager_FindLoadedPropByModelID((MapPropManager *)fs->mapPropMan, LIFT_MODEL) : nullptr;
  switch (t->state) {
  case 0:
    // Switched off for the ride, because the player's height is set by hand on each step and
    // mustn't be recalculated from the ground.
    PlayerAvatar_SetHeightCalculationEnabled(avatar, 0);
    Sound_PlayEffect(SE_LIFT_MOVING);
    t->state = 1;
    return FALSE;
  case 1: {
    // Without a lift prop the height starts at its destination. The step is then clamped straight
    // away, so the player arrives in a single call instead of riding forever.
    VEC_Vec at = lift ? *MapProp_GetPosition(lift) : VEC_Vec{0, up ? kLiftTop : 0, 0};
    at.y += up ? kLiftStep : -kLiftStep;
    bool arrived = false;
    // Both ends are clamped to exact values. MoveLift depends on this, as it compares the player's
    // height with 0 to choose the next direction.
    if (at.y > kLiftTop - 1) at.y = kLiftTop, arrived = true;
    else if (at.y <= 0) at.y = 0, arrived = true;
    if (lift) MapProp_SetPosition(lift, &at);
    Player_SetYPos(avatar, at.y);
    if (arrived) {
      Sound_StopEffect(SE_LIFT_MOVING, 0);
      t->state = 2;
    }
    return FALSE;
  }
  case 2:
    // The plate must have its new height before height calculation is switched on again, since
    // that call also updates the player's height.
    DynamicTerrainHeightManager_SetHeight(LIFT_PLATE, up ? kLiftTop : 0, fs->dynamicTerrainHeightMan);
    PlayerAvatar_SetHeightCalculationEnabledAndUpdate(avatar, 1);
    Sound_PlayEffect(SE_LIFT_STOPPED);
    t->state = 3;
    return FALSE;
  default:
    Heap_Free(t);
    return TRUE;
  }
}

BOOL GreikyfaendGymQK_RaiseLift(FieldTask *task) { return RunLift(task, true); }
BOOL GreikyfaendGymQK_LowerLift(FieldTask *task) { return RunLift(task, false); }

}  // namespace

// Runs on each start of the map, also after a battle or a menu. Working data, fog and lights are
// built anew each time, while the puzzle is drawn only if the saved flag is clear.
void GreikyfaendGym_DynamicMapFeaturesInit(FieldSystem *fs) {
  auto *g = (GreikyfaendGym *)DynamicMapFeatures_NewData(fs, sizeof(GreikyfaendGym));
  if (!g) return;
  g->fieldSystem = fs;
  GreikyfaendGym_InitFog(fs, g);
  auto *effects = (FieldEffectManager *)fs->fieldEffMan;
  // Done before the trainers' lights and the clue mark are requested from the same effect manager.
  if (effects) FieldEffectManager_InitRenderer(effects, LIGHT_RENDERER);
  MapObjectMan_SetEndMovement(fs->mapObjMan, FALSE);
  if (MapObject *player = fs->playerAvatar ? PlayerAvatar_GetMapObject(fs->playerAvatar) : nullptr)
    MapObject_ChangeGraphics(player,
                             PlayerAvatar_GetGender(fs->playerAvatar) == 1 ? PLAYER_GRAPHICS_FEMALE : PLAYER_GRAPHICS_MALE);
  ov5_021F5AA4(fs, 1);
  GreikyfaendGym_InitTrainers(fs, g);
  const u32 room = FindRoom(fs);
  Puzzle *p = State(fs);
  if (!p->drawn) {
    // Set even when the draw fails or the map is no puzzle room, so that later starts keep this
    // result instead of drawing again.
    p->drawn = 1;
    p->door = NO_DOOR;
    if (room < ROOMS) DrawPuzzle(fs, room, p);
  }
  // The map's warps come back with the map: point the wrong doors back on
  // every start, also for a puzzle drawn earlier.
  if (room < ROOMS && p->door >= 0 && p->door < (s16)NO_DOOR) {
    PointWrongDoorsBack(fs, room, p->door);
    // The mark is placed from the saved tile and door number, so it returns in the same spot on a
    // later start.
    if (effects && p->clueX >= 0) ov5_021F4CEC(effects, p->clueX, p->clueZ, (u32)p->door);
  }
  g->task = SysTask_Start(EmptyTask, g, 0);
}

void GreikyfaendGym_DynamicMapFeaturesFree(FieldSystem *fs) {
  GreikyfaendGym *g = Data(fs);
  if (!g) return;
  if (g->task) SysTask_Done(g->task);
  // The trainers' tasks end here, before FreeData releases the records they point to.
  GreikyfaendGym_FreeTrainers(g);
  DynamicMapFeatures_FreeData(fs);
}

// Takes the first object that passes the tests, sets up its encounter script and returns TRUE, so
// one call starts at most one encounter.
BOOL GreikyfaendGym_CheckIfPlayerSeesTrainer(FieldSystem *fs) {
  if (!PersistedMapFeatures_IsCurrentDynamicMap(fs, FEATURE_GREIKYFAEND_GYM)) return FALSE;
  PlayerAvatar *avatar = fs->playerAvatar;
  MapObject *player = PlayerAvatar_GetMapObject(avatar);
  // The line is searched from the trainer towards the player, hence the opposite of the player's
  // facing. A player who faces north can meet a trainer up to two tiles to the north, found by
  // looking south.
  const s32 looking = Direction_GetOpposite(PlayerAvatar_GetFacingDir(avatar));
  MapObject *object = nullptr;
  s32 index = 0;
  while (MapObjectMan_FindObjectWithStatus(fs->mapObjMan, &object, &index, MAP_OBJ_STATUS_ACTIVE)) {
    if (object == player || !FieldSystem_IsTrainerDefeated(fs, object)) continue;
    const s32 distance = MapObject_GetDistanceToPlayer(object, avatar, looking, SIGHT_RANGE);
    // A distance of -1 means the player isn't on that line within range.
    if (distance == -1) continue;
    ScriptManager_Set(fs, TRAINER_ENCOUNTER_SCRIPT, object);
    ScriptManager_SetApproachingTrainer(fs, object, distance, looking, MapObject_GetScript(object),
                                        MapObject_GetTrainerID(object), 0, 0);
    return TRUE;
  }
  return FALSE;
}

// Here direction is both input and output: a value other than 0 ends the check at once, and a
// wrong door overwrites it. Every tile except the right door counts as wrong, so callers should
// ask only about door tiles.
BOOL GreikyfaendGym_CheckIfEnteredIncorrectDoor(FieldSystem *fs, s32 x, s32 z, s32 *direction) {
  if (*direction != 0 || !PersistedMapFeatures_IsCurrentDynamicMap(fs, FEATURE_GREIKYFAEND_GYM)) return FALSE;
  const Puzzle *p = State(fs);
  // Tested before the room, so that a map without a drawn door returns quietly and doesn't reach
  // the assertion.
  if (p->door < 0 || p->door >= (s16)NO_DOOR) return FALSE;
  const u32 room = FindRoom(fs);
  if (room >= ROOMS) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  const Door *doors = RoomDoors(room);
  for (u32 i = 0; i < NO_DOOR + 1 && doors[i].number != (s16)NO_DOOR; i++)
    if (doors[i].number == p->door && doors[i].x == x && doors[i].z == z) return FALSE;
  *direction = WRONG_DOOR_ARRIVAL;
  return TRUE;
}

BOOL GreikyfaendGym_SetTrainerPostBattleMovement(FieldSystem *fs, MapObject *trainer) {
  if (!PersistedMapFeatures_IsCurrentDynamicMap(fs, FEATURE_GREIKYFAEND_GYM)) return FALSE;
  // The present position becomes the new starting point before the movement type changes, so the
  // wandering is centred on where the battle took place. A trainer at x = 10 with a range of 2
  // stays between 8 and 12.
  MapObject_SetXInitial(trainer, MapObject_GetX(trainer));
  MapObject_SetYInitial(trainer, MapObject_GetY(trainer));
  MapObject_SetZInitial(trainer, MapObject_GetZ(trainer));
  MapObject_SetMovementRangeX(trainer, WANDER_RANGE);
  MapObject_SetMovementRangeZ(trainer, WANDER_RANGE);
  MapObject_SwitchMovementType(trainer, MOVEMENT_TYPE_WANDER);
  return TRUE;
}

void GreikyfaendGym_MoveLift(FieldSystem *fs) {
  if (!fs->task) {  // a script's command: there is always a task to call on
    ErrorHandling_AssertFail();
    return;
  }
  auto *t = (LiftTask *)Heap_AllocAtEnd(HEAP_FIELD, sizeof(LiftTask));
  if (!t) return;
  t->state = 0;
  // Height 0 means the player is at the bottom, and any other height sends the lift down.
  const bool up = PlayerAvatar_GetPos(fs->playerAvatar)->y == 0;
  // The direction goes to the start of the saved area before the ride begins, not when it ends.
  DynamicMapFeatures_GetState(fs, FEATURE_GREIKYFAEND_GYM)[0] = up ? 1 : 0;
  FieldTask_InitCall(fs->task, up ? GreikyfaendGymQK_RaiseLift : GreikyfaendGymQK_LowerLift, t);
}

}  // namespace QZ_NS
