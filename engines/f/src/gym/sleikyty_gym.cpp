// The moving-platform gym: a tower of four floors joined by 24 platforms,
// each shuttling between two spots. Finishing a step onto one carries the
// player to its other spot; the spot is saved as the move starts, so the
// map's start rebuilds every platform from the saved bits alone. Floors
// above the player are hidden so the camera looks down into the tower.
#include "f/sleikyty_gym.h"

#include <cstring>

#include "base/machine_mem.h"

#include "f/area_data.h"
#include "f/camera.h"
#include "f/dynamic_map_features.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/heap.h"
#include "f/map_object.h"
#include "f/map_prop.h"
#include "f/model_attributes.h"
#include "f/movement_action.h"
#include "f/player_avatar.h"
#include "f/services.h"
#include "f/sound_effects.h"

#include "host/asset.h"

namespace QZ_NS {

namespace {

// Keeps 24 platforms in step with one saved word, in which bit i set means platform i is at spot
// b. The init call places the floor and platform props from that word, and
// SleikytyGym_CheckIfPlayerOnPlatform compares the player's tile with each platform's spot. On a
// match SleikytyGym_MovePlatform flips the bit, records the move in the shared PlatformGym and
// starts a slide or lift task. The tasks read moving, target and direction from there, so one move
// must end before the next begins. Collision is answered from a separate map for each floor.
enum : u32 {
  FEATURE_SLEIKYTY_GYM = 3,
  PLATFORMS = SLEIKYTY_GYM_PLATFORMS,
  FLOORS = 4,
  MODEL_EAST_WEST = 295,
  MODEL_NORTH_SOUTH = 294,
  SE_PLATFORM_MOVING = 1553,
  SE_PLATFORM_STOPPED = 1562,
  ACTION_BOARD = 73,
  ACTION_ALIGHT = 74,
  ACTION_WALK_NORTH = 20,
  ACTION_WALK_SOUTH = 21,
  ACTION_WALK_WEST = 22,
  ACTION_WALK_EAST = 23,
};

enum : u8 { MOVE_UP, MOVE_DOWN, MOVE_NORTH, MOVE_SOUTH, MOVE_EAST, MOVE_WEST };

constexpr u32 kFloorModels[3] = {300, 301, 302};
// Below each height the floor's prop and its platforms are hidden.
constexpr FX_fx32 kFloorShownFrom[3] = {0x10000, 0xB0000, 0x150000};
constexpr FX_fx32 kLiftStep = 0x8000;

// Whole tiles in all three axes; multiply by 0x10000 for world units.
struct Spot {
  u8 x, height, z;
};

// The layout is that of the table's entries: 4 bytes of model, then 12 single bytes. For a slide,
// b has to lie east or south of a, and for a lift above it, because the direction is taken from
// the saved bit and not from the spots.
struct PlatformPath {
  s32 model;
  Spot a, b;
  u8 floorA, floorB;
  u8 padding[4];
};
static_assert(sizeof(PlatformPath) == 16);

// at is the spot the platform belongs to, which during a move is already its destination. floor
// runs from 0 to 3 and decides when the prop is hidden.
struct Platform {
  u8 floor;
  u8 propIndex;
  Spot at;
  s32 model;
};

struct PlatformGym {
  FieldSystem *fieldSystem;
  u8 floorProps[3];
  Platform platforms[PLATFORMS];
  // This and the next two fields describe the single move in progress. target is a world
  // coordinate on the axis of the move.
  u32 moving;
  FX_fx32 target;
  u8 direction;
};

}  // namespace

// Filled from the ROM: each platform's model and its two spots, and each
// floor's 32 x 32 collision map.
QZ_MACHDATA static PlatformPath sSleikytyPlatformPaths[PLATFORMS];
QZ_ASSET(QZ_GAME_CODE, "sleikyty_gym_sSleikytyPlatformPaths", sSleikytyPlatformPaths, "s32,u8*12")
QZ_MACHDATA static u8 sSleikytyGymCollisionMaps[FLOORS * 32 * 32];
QZ_ASSET(QZ_GAME_CODE, "sleikyty_gym_sSleikytyGymCollisionMaps", sSleikytyGymCollisionMaps, "u8")

namespace {

u32 Positions(FieldSystem *fs) { return DynamicMapFeatures_GetStateWord(fs, FEATURE_SLEIKYTY_GYM); }

// Null once the gym's data is freed; running tasks test for that on every call.
PlatformGym *Data(FieldSystem *fs) {
  auto *work = (FieldMapWork *)fs->fieldMapWork;
  return work ? (PlatformGym *)work->dynamicMapFeaturesData : nullptr;
}

MapProp *Prop(const PlatformGym *g, u32 index) {
  auto *props = (MapPropManager *)g->fieldSystem->mapPropMan;
  return props ? MapPropManager_GetLoadedPropSafely(props, index) : nullptr;
}

MapProp *PlatformProp(const PlatformGym *g, u32 platform) { return Prop(g, g->platforms[platform].propIndex); }

// Entry f stands for floor f + 1, so the ground floor stays visible. At height 10, 0xA0000, floor
// 1 is shown because its limit is 0x10000, while floor 2 with 0xB0000 stays hidden.
void SleikytyGym_UpdateVisibleProps(PlatformGym *g, FX_fx32 height) {
  for (u32 f = 0; f < 3; f++) {
    const BOOL hidden = height < kFloorShownFrom[f] ? TRUE : FALSE;
    if (MapProp *prop = Prop(g, g->floorProps[f])) MapProp_SetHidden(prop, hidden);
    for (u32 i = 0; i < PLATFORMS; i++)
      if (g->platforms[i].floor == f + 1)
        if (MapProp *prop = PlatformProp(g, i)) MapProp_SetHidden(prop, hidden);
  }
}

// Compares whole tiles, height included, so a platform above or below the player doesn't match.
// PLATFORMS is the answer for none.
u32 SleikytyGym_GetPlaformPlayerIsOn(const PlatformGym *g, PlayerAvatar *avatar) {
  const VEC_Vec *pos = PlayerAvatar_GetPos(avatar);
  for (u32 i = 0; i < PLATFORMS; i++) {
    const Spot &at = g->platforms[i].at;
    if (at.x == pos->x / 0x10000 && at.height == pos->y / 0x10000 && at.z == pos->z / 0x10000) return i;
  }
  return PLATFORMS;
}

// The middle of a tile in world units: tile 5 gives 0x58000.
FX_fx32 TileCentre(u8 tile) { return ((s32)tile << 16) + 0x8000; }

// The player walks the rail and the platform follows him.
BOOL SlidePlatform(FieldTask *task, bool eastWest) {
  auto *state = (u32 *)FieldTask_GetEnv(task);
  PlatformGym *g = Data(FieldTask_GetFieldSystem(task));
  PlayerAvatar *avatar = FieldTask_GetFieldSystem(task)->playerAvatar;
  MapObject *player = PlayerAvatar_GetMapObject(avatar);
  if (!g) {  // the field map went away under the move
    Heap_Free(state);
    return TRUE;
  }
  switch (*state) {
  case 0:
    // The boarding action has to wait until the player's object can take one.
    if (!LocalMapObj_IsAnimationSet(player)) return FALSE;
    LocalMapObj_SetAnimationCode(player, ACTION_BOARD);
    Sound_PlayEffect(SE_PLATFORM_MOVING);
    *state = 1;
    return FALSE;
  case 1: {
    MapProp *prop = PlatformProp(g, g->moving);
    // Without a prop the position is a dummy; the player still walks to the target and the move
    // ends normally.
    VEC_Vec at = prop ? *MapProp_GetPosition(prop) : VEC_Vec{0, 0, 0};
    const FX_fx32 now = eastWest ? PlayerAvatar_GetPos(avatar)->x : PlayerAvatar_GetPos(avatar)->z;
    // East and south raise the coordinate, so arrival there means reaching or passing the target
    // from below, and from above for the other two.
    const bool forwards = g->direction == MOVE_EAST || g->direction == MOVE_SOUTH;
    const bool arrived = forwards ? now >= g->target : now <= g->target;
    (eastWest ? at.x : at.z) = arrived ? g->target : now;
    if (prop) MapProp_SetPosition(prop, &at);
    // No further walk is ordered on arrival. The prop has been set to the exact target, even if
    // the player's position went past it.
    if (arrived) {
      Sound_StopEffect(SE_PLATFORM_MOVING, 0);
      *state = 2;
    } else if (LocalMapObj_IsAnimationSet(player)) {
      u32 walk = ACTION_WALK_NORTH;
      switch (g->direction) {
      case MOVE_EAST: walk = ACTION_WALK_EAST; break;
      case MOVE_WEST: walk = ACTION_WALK_WEST; break;
      case MOVE_SOUTH: walk = ACTION_WALK_SOUTH; break;
      default: break;
      }
      LocalMapObj_SetAnimationCode(player, walk);
    }
    return FALSE;
  }
  case 2:
    // Lets the last walk action finish before the player steps off.
    if (!LocalMapObj_IsAnimationSet(player)) return FALSE;
    LocalMapObj_SetAnimationCode(player, ACTION_ALIGHT);
    *state = 3;
    return FALSE;
  case 3:
    if (!LocalMapObj_CheckAnimationFinished(player)) return FALSE;
    LocalMapObj_EndAnimation(player);
    Sound_PlayEffect(SE_PLATFORM_STOPPED);
    *state = 4;
    return FALSE;
  default:
    Heap_Free(state);
    return TRUE;
  }
}

BOOL FieldTask_SleikytyGym_MovePlatformEastWest(FieldTask *task) { return SlidePlatform(task, true); }
BOOL FieldTask_SleikytyGym_MovePlatformNorthSouth(FieldTask *task) { return SlidePlatform(task, false); }

// The lift carries the player up or down at half a tile a frame.
BOOL FieldTask_SleikytyGym_MovePlatformUpDown(FieldTask *task) {
  auto *state = (u32 *)FieldTask_GetEnv(task);
  PlatformGym *g = Data(FieldTask_GetFieldSystem(task));
  PlayerAvatar *avatar = FieldTask_GetFieldSystem(task)->playerAvatar;
  if (!g) {
    Heap_Free(state);
    return TRUE;
  }
  switch (*state) {
  case 0:
    // The player's height is set by hand during the ride, so the normal calculation is off until
    // state 2 turns it on again.
    PlayerAvatar_SetHeightCalculationEnabled(avatar, 0);
    Sound_PlayEffect(SE_PLATFORM_MOVING);
    *state = 1;
    return FALSE;
  case 1: {
    MapProp *prop = PlatformProp(g, g->moving);
    // With no prop the height starts at the target, so the first step passes it and the lift
    // arrives at once.
    VEC_Vec at = prop ? *MapProp_GetPosition(prop) : VEC_Vec{0, g->target, 0};
    const bool up = g->direction == MOVE_UP;
    at.y += up ? kLiftStep : -kLiftStep;
    // Clamps to the target whichever way the lift goes. A rise of 10 tiles takes 0xA0000 / 0x8000
    // = 20 frames.
    if (up ? at.y >= g->target : at.y <= g->target) {
      at.y = g->target;
      Sound_StopEffect(SE_PLATFORM_MOVING, 0);
      // Has to come before the visibility update below, which reads the new floor in this same
      // frame.
      if (up) g->platforms[g->moving].floor = sSleikytyPlatformPaths[g->moving].floorB;
      *state = 2;
    }
    Player_SetYPos(avatar, at.y);
    if (prop) MapProp_SetPosition(prop, &at);
    // Floors appear and vanish while the lift moves, following its height.
    SleikytyGym_UpdateVisibleProps(g, at.y);
    return FALSE;
  }
  case 2:
    PlayerAvatar_SetHeightCalculationEnabledAndUpdate(avatar, 1);
    Sound_PlayEffect(SE_PLATFORM_STOPPED);
    *state = 3;
    return FALSE;
  default:
    Heap_Free(state);
    return TRUE;
  }
}

// Sends platform i to its other spot.
void SleikytyGym_MovePlatform(PlatformGym *g, u32 i) {
  FieldSystem *fs = g->fieldSystem;
  auto *state = (u32 *)Heap_AllocAtEnd(HEAP_FIELD, sizeof(u32));
  // Nothing has changed yet at this point, so a failed allocation leaves the saved word and the
  // platform as they were.
  if (!state) return;
  *state = 0;
  g->moving = i;
  const u32 bits = Positions(fs);
  const bool atB = (bits >> i) & 1;
  // Flips just this platform's bit; for i = 3 the mask is 8.
  DynamicMapFeatures_SetStateWord(fs, FEATURE_SLEIKYTY_GYM, bits ^ (1u << i));
  const PlatformPath &path = sSleikytyPlatformPaths[i];
  Platform &p = g->platforms[i];
  const Spot &to = atB ? path.a : path.b;
  FieldTaskFunc func;
  switch (path.model) {
  case MODEL_EAST_WEST:
    g->direction = atB ? MOVE_WEST : MOVE_EAST;
    g->target = TileCentre(to.x);
    func = FieldTask_SleikytyGym_MovePlatformEastWest;
    break;
  case MODEL_NORTH_SOUTH:
    g->direction = atB ? MOVE_NORTH : MOVE_SOUTH;
    g->target = TileCentre(to.z);
    func = FieldTask_SleikytyGym_MovePlatformNorthSouth;
    break;
  default:
    // A lift joins the lower floor as it leaves, the upper one on arrival.
    g->direction = atB ? MOVE_DOWN : MOVE_UP;
    g->target = (s32)to.height << 16;
    // Keeps the lift visible on its way down. From floor 2 to floor 1 it would otherwise be hidden
    // below 0xB0000, just before it arrives at 0xA0000.
    if (atB) p.floor = path.floorA;
    func = FieldTask_SleikytyGym_MovePlatformUpDown;
    break;
  }
  // Set along with the bit, so the record and the saved word agree while the prop is still
  // travelling.
  p.at = to;
  // The task takes over state and frees it in its last step.
  FieldSystem_CreateTask(fs, func, state);
}

}  // namespace

void SleikytyGym_DynamicMapFeaturesInit(FieldSystem *fs) {
  auto *work = (FieldMapWork *)fs->fieldMapWork;
  if (!work) return;
  auto *g = (PlatformGym *)Heap_Alloc(HEAP_FIELD_MAP, sizeof(PlatformGym));
  if (!g) return;
  std::memset(g, 0, sizeof *g);
  g->fieldSystem = fs;
  work->dynamicMapFeaturesData = g;
  auto *props = (MapPropManager *)fs->mapPropMan;
  auto *area = (AreaDataManager *)fs->areaDataMan;
  for (u32 f = 0; f < 3; f++) {
    // Floors 1 to 3 sit at heights 10, 20 and 30, the same spacing by which the collision check
    // divides.
    const VEC_Vec at = {0, (s32)(10 * (f + 1)) << 16, 0};
    g->floorProps[f] = props ? MapPropManager_LoadOne(props, area, kFloorModels[f], &at, nullptr, nullptr) : (u8)MAP_PROPS;
  }
  const u32 bits = Positions(fs);
  for (u32 i = 0; i < PLATFORMS; i++) {
    const PlatformPath &path = sSleikytyPlatformPaths[i];
    const bool atB = (bits >> i) & 1;
    Platform &p = g->platforms[i];
    p.at = atB ? path.b : path.a;
    p.floor = atB ? path.floorB : path.floorA;
    p.model = path.model;
    const VEC_Vec at = {TileCentre(p.at.x), (s32)p.at.height << 16, TileCentre(p.at.z)};
    p.propIndex = props ? MapPropManager_LoadOne(props, area, (u32)path.model, &at, nullptr, nullptr) : (u8)MAP_PROPS;
  }
  // Comes after all props are loaded, since it reads their indices and hides those above the
  // player.
  SleikytyGym_UpdateVisibleProps(g, PlayerAvatar_GetPos(fs->playerAvatar)->y);
  // In fx32, where 4096 is 1.0, these are 100.0 and 1700.0.
  if (fs->camera) Camera_SetClipping(409600, 6963200, (Camera *)fs->camera);
  if (auto *fog = (FogManager *)fs->fogMan) {
    FogManager_ApplyParameters(fog, FOG_PARAM_ENABLED | FOG_PARAM_MODE | FOG_PARAM_SLOPE | FOG_PARAM_OFFSET, TRUE, 0, 6,
                               30368);
    FogManager_ApplyColor(fog, FOG_PARAM_COLOR | FOG_PARAM_ALPHA, 0, 0);
    u8 densities[32];
    // A straight ramp from 0 to 62.
    for (u32 i = 0; i < 32; i++) densities[i] = (u8)(2 * i);
    FogManager_ApplyDensityTable(fog, densities);
  }
}

// Clearing the slot matters as much as freeing: a platform task still running then finds no data,
// frees its state and ends.
void SleikytyGym_DynamicMapFeaturesFree(FieldSystem *fs) {
  auto *work = (FieldMapWork *)fs->fieldMapWork;
  if (!work || !work->dynamicMapFeaturesData) return;
  Heap_Free(work->dynamicMapFeaturesData);
  work->dynamicMapFeaturesData = nullptr;
}

// The gym's maps decide every tile; a height or tile past them blocks.
BOOL SleikytyGym_DynamicMapFeaturesCheckCollision(FieldSystem *, s32 x, s32 z, FX_fx32 height, BOOL *collides) {
  // Ten tiles of height make a floor: 0xB8000 is height 11, which gives floor 1.
  const s32 floor = (height / 0x10000) / 10;
  // The maps are stored row by row and floor after floor. Tile 5, 3 is index 101, and on floor 1
  // it is entry 1024 + 101 = 1125.
  const s32 index = x + z * 32;
  if (floor < 0 || floor > 3 || x < 0 || z < 0 || index > 1023) {
    ErrorHandling_AssertFail();
    *collides = TRUE;
    return TRUE;
  }
  *collides = sSleikytyGymCollisionMaps[floor * 1024 + index] ? TRUE : FALSE;
  // TRUE says the gym has decided; whether the tile blocks is in collides.
  return TRUE;
}

// TRUE tells the caller that the player stands on a platform, and FALSE that there is nothing to
// do here.
BOOL SleikytyGym_CheckIfPlayerOnPlatform(FieldSystem *fs) {
  if (!PersistedMapFeatures_IsCurrentDynamicMap(fs, FEATURE_SLEIKYTY_GYM)) return FALSE;
  PlatformGym *g = Data(fs);
  if (!g) return FALSE;
  const u32 i = SleikytyGym_GetPlaformPlayerIsOn(g, fs->playerAvatar);
  if (i >= PLATFORMS) return FALSE;
  SleikytyGym_MovePlatform(g, i);
  return TRUE;
}

// Gives the platform's spot in whole tiles, which during a move is the destination. On FALSE the
// three outputs are left unwritten.
BOOL SleikytyGym_PortPlatformAt(FieldSystem *fs, u32 platform, s32 *x, s32 *height, s32 *z) {
  if (platform >= PLATFORMS || !fs || !fs->location || !fs->saveData) return FALSE;
  // The slot is any running gym's; only this one's answers.
  if (!PersistedMapFeatures_IsCurrentDynamicMap(fs, FEATURE_SLEIKYTY_GYM)) return FALSE;
  const PlatformGym *g = Data(fs);
  if (!g) return FALSE;
  const Spot &at = g->platforms[platform].at;
  *x = at.x, *height = at.height, *z = at.z;
  return TRUE;
}

}  // namespace QZ_NS
