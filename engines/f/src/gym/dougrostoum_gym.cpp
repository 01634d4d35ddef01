// The gear gym: three rooms of gears that buttons turn a quarter turn
// either way or half a turn. The rotation is saved with the room; which
// tiles block follows from the room's rectangles listed for the rotation,
// so the new rotation holds from the moment a turn starts.
#include "f/dougrostoum_gym.h"

#include <cstring>

#include "base/machine_mem.h"

#include "f/area_data.h"
#include "f/dynamic_map_features.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/friend_lists.h"
#include "f/heap.h"
#include "f/map_prop.h"
#include "f/misc_save_block.h"
#include "f/services.h"
#include "f/sound_effects.h"

#include "host/asset.h"

namespace QZ_NS {

namespace {

// Places a room's gears as map props, turns them when a button is pressed and answers whether a
// tile is blocked. Init builds a GearGym for the map and sets its gears to the saved rotation.
// PressButton stores the new rotation in both GearGym and the saved buffer, then starts a field
// task that moves the props a step per call until they agree with it. The collision check works
// from the saved buffer, so it needs neither GearGym nor the props. In that buffer the first u32
// is the rotation and the second is the room.
enum : u32 {
  FEATURE_DOUGROSTOUM_GYM = 5,
  ROOMS = 3,
  MAX_GEARS = 13,
  SE_GEARS_TURN = 1599,
  GEAR_BASE_ROTATION = 0x03,
  GEAR_TURNS_AGAINST = 0x04,
  GEAR_UPRIGHT = 0x08,
};

// These three tables are indexed by room and must match the sizes of the arrays below: gears,
// rectangles, and entries in one rotation's list. The largest gear count has to stay within
// MAX_GEARS, because propIndex is sized by it.
constexpr u32 kGears[ROOMS] = {3, 6, 13};
constexpr u32 kRegions[ROOMS] = {12, 16, 20};
constexpr u32 kListed[ROOMS] = {6, 11, 14};
// A full circle is 0x10000, so an angle cut to u16 wraps by itself: four quarter turns give 0
// again.
constexpr u16 kQuarterTurn = 0x4000;
// A quarter turn takes 0x4000 / 1024 = 16 steps and a half turn 32.
constexpr u16 kTurnStep = 1024;

struct Gear {
  s32 model;
  u8 x, height, z, flags;
};

struct Region {
  u8 x, z, width, depth;
};

// Working state for one stay on the map, freed with it. The rotation here is a copy of the saved
// one and PressButton changes both together; turned and target are measured in angle units and
// describe the turn in progress.
struct GearGym {
  u8 propIndex[MAX_GEARS];
  u8 room;
  u8 gears;
  u8 rotation;
  u8 buttonType;
  u16 turned;
  u16 target;
};

}  // namespace

// Filled from the ROM: each room's gears, its blocked rectangles, and for
// each rotation the rectangles that block.
QZ_MACHDATA static Gear sDougrostoumRoom1Gears[3];
// The format string follows Gear's fields in order, one s32 and four bytes, so the struct and the
// string have to change together.
QZ_ASSET(QZ_GAME_CODE, "dougrostoum_gym_sDougrostoumRoom1Gears", sDougrostoumRoom1Gears, "s32,u8*4")
QZ_MACHDATA static Gear sDougrostoumRoom2Gears[6];
QZ_ASSET(QZ_GAME_CODE, "dougrostoum_gym_sDougrostoumRoom2Gears", sDougrostoumRoom2Gears, "s32,u8*4")
QZ_MACHDATA static Gear sDougrostoumRoom3Gears[13];
QZ_ASSET(QZ_GAME_CODE, "dougrostoum_gym_sDougrostoumRoom3Gears", sDougrostoumRoom3Gears, "s32,u8*4")
QZ_MACHDATA static Region sDougrostoumRoom1CollisionRegions[12];
QZ_ASSET(QZ_GAME_CODE, "dougrostoum_gym_sDougrostoumRoom1CollisionRegions", sDougrostoumRoom1CollisionRegions, "u8*4")
QZ_MACHDATA static Region sDougrostoumRoom2CollisionRegions[16];
QZ_ASSET(QZ_GAME_CODE, "dougrostoum_gym_sDougrostoumRoom2CollisionRegions", sDougrostoumRoom2CollisionRegions, "u8*4")
QZ_MACHDATA static Region sDougrostoumRoom3CollisionRegions[20];
QZ_ASSET(QZ_GAME_CODE, "dougrostoum_gym_sDougrostoumRoom3CollisionRegions", sDougrostoumRoom3CollisionRegions, "u8*4")
QZ_MACHDATA static u8 sDougrostoumRoom1CollisionLists[4][6];
// One row per rotation; its bytes are indices into the same room's rectangles.
QZ_ASSET(QZ_GAME_CODE, "dougrostoum_gym_sDougrostoumRoom1CollisionLists", sDougrostoumRoom1CollisionLists, "u8*6")
QZ_MACHDATA static u8 sDougrostoumRoom2CollisionLists[4][11];
QZ_ASSET(QZ_GAME_CODE, "dougrostoum_gym_sDougrostoumRoom2CollisionLists", sDougrostoumRoom2CollisionLists, "u8*11")
QZ_MACHDATA static u8 sDougrostoumRoom3CollisionLists[4][14];
QZ_ASSET(QZ_GAME_CODE, "dougrostoum_gym_sDougrostoumRoom3CollisionLists", sDougrostoumRoom3CollisionLists, "u8*14")

namespace {

const Gear *RoomGears(u32 room) {
  switch (room) {
  case 0: return sDougrostoumRoom1Gears;
  case 1: return sDougrostoumRoom2Gears;
  case 2: return sDougrostoumRoom3Gears;
  default: return nullptr;
  }
}

const Region *RoomRegions(u32 room) {
  switch (room) {
  case 0: return sDougrostoumRoom1CollisionRegions;
  case 1: return sDougrostoumRoom2CollisionRegions;
  case 2: return sDougrostoumRoom3CollisionRegions;
  default: return nullptr;
  }
}

// The rotation isn't checked here and must be 0 to 3, which SavedRotation ensures for the
// collision check.
const u8 *RoomList(u32 room, u32 rotation) {
  switch (room) {
  case 0: return sDougrostoumRoom1CollisionLists[rotation];
  case 1: return sDougrostoumRoom2CollisionLists[rotation];
  case 2: return sDougrostoumRoom3CollisionLists[rotation];
  default: return nullptr;
  }
}

u32 GetNumberOfGearsInRoom(u32 room) {
  if (room < ROOMS) return kGears[room];
  ErrorHandling_AssertFail();
  return 0;
}

u8 *Buffer(FieldSystem *fs) {
  return PersistedMapFeatures_GetBuffer((PersistedMapFeatures *)MiscSaveBlock_GetPersistedMapFeatures(fs->saveData),
                                        FEATURE_DOUGROSTOUM_GYM);
}

// Copies the bytes instead of casting the pointer, so the buffer needs no particular alignment.
u32 Get32(const u8 *at) {
  u32 v;
  std::memcpy(&v, at, 4);
  return v;
}

// A saved rotation past 3 is taken as 0.
u32 SavedRotation(FieldSystem *fs) {
  const u32 r = Get32(Buffer(fs));
  if (r < 4) return r;
  ErrorHandling_AssertFail();
  return 0;
}

// Gives null when the map has no work area or Init has stored no data, and callers have to test
// for that.
GearGym *Data(FieldSystem *fs) {
  auto *work = (FieldMapWork *)fs->fieldMapWork;
  return work ? (GearGym *)work->dynamicMapFeaturesData : nullptr;
}

// Computes the resting angle directly from the rotation, while the task reaches it by adding
// steps; both must use the same signs and axis or the gears would jump on the next map load. With
// base 1 and rotation 3, a gear that turns against the others gets 0x4000 - 0xC000, which wraps to
// 0x8000; another gear gets 0x10000, which wraps to 0.
void SetGearRotation(const Gear &gear, u32 rotation, VEC_Vec *angles) {
  if (rotation > 3) {
    ErrorHandling_AssertFail();
    rotation = 0;
  }
  const u32 base = (gear.flags & GEAR_BASE_ROTATION) * kQuarterTurn;
  const u32 turn = rotation * kQuarterTurn;
  const u16 angle = (u16)(gear.flags & GEAR_TURNS_AGAINST ? base - turn : base + turn);
  *angles = {0, 0, 0};
  if (gear.flags & GEAR_UPRIGHT) angles->x = angle;
  else angles->y = angle;
}

MapProp *GearProp(FieldSystem *fs, const GearGym *g, u32 i) {
  return fs->mapPropMan ? MapPropManager_GetLoadedPropSafely((MapPropManager *)fs->mapPropMan, g->propIndex[i])
                        : nullptr;
}

// Adds one step to the gears' current angles per call. The call that reaches the target only sets
// the state to 1; the next one frees the state block from PressButton and ends the task. If the
// map's data is gone, the task also ends there, before g is used.
BOOL FieldTask_DougrostoumGym_RotateGears(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  auto *state = (u32 *)FieldTask_GetEnv(task);
  GearGym *g = Data(fs);
  if (*state == 1 || !g) {
    Heap_Free(state);
    return TRUE;
  }
  // The largest target is 0x8000, a multiple of the step, so the sum meets it exactly and stays
  // within u16.
  g->turned = (u16)(g->turned + kTurnStep);
  // Button 1 lowers the rotation, so it steps backwards. From rotation 0, sixteen steps of -1024
  // end at 0xC000, the angle SetGearRotation gives for rotation 3.
  const s32 step = g->buttonType == 1 ? -(s32)kTurnStep : (s32)kTurnStep;
  const Gear *gears = RoomGears(g->room);
  for (u32 i = 0; i < g->gears; i++) {
    MapProp *prop = GearProp(fs, g, i);
    if (!prop) continue;
    VEC_Vec *angles = MapProp_GetRotation(prop);
    const s32 d = gears[i].flags & GEAR_TURNS_AGAINST ? -step : step;
    s32 *component = gears[i].flags & GEAR_UPRIGHT ? &angles->x : &angles->y;
    *component = (u16)(*component + d);
  }
  if (g->turned >= g->target) *state = 1;
  return FALSE;
}

}  // namespace

void DougrostoumGym_DynamicMapFeaturesInit(FieldSystem *fs) {
  auto *work = (FieldMapWork *)fs->fieldMapWork;
  if (!work) return;
  auto *g = (GearGym *)Heap_Alloc(HEAP_FIELD_MAP, sizeof(GearGym));
  if (!g) return;
  std::memset(g, 0, sizeof *g);
  work->dynamicMapFeaturesData = g;
  const u32 room = Get32(Buffer(fs) + 4);
  // An invalid room is stored as ROOMS. RoomGears then returns null, but the gear count is 0 as
  // well, so the loop below doesn't touch the pointer.
  g->room = (u8)(room < ROOMS ? room : ROOMS);
  g->rotation = (u8)SavedRotation(fs);
  g->gears = (u8)GetNumberOfGearsInRoom(room);
  auto *props = (MapPropManager *)fs->mapPropMan;
  const Gear *gears = RoomGears(g->room);
  for (u32 i = 0; props && i < g->gears; i++) {
    const Gear &gear = gears[i];
    // A tile is 0x10000 wide, and the added 0x8000 puts the gear at its middle: x = 3 becomes
    // 0x38000. An upright gear is also raised by half a tile.
    const VEC_Vec at = {((s32)gear.x << 16) + 0x8000,
                        ((s32)gear.height << 16) + (gear.flags & GEAR_UPRIGHT ? 0x8000 : 0),
                        ((s32)gear.z << 16) + 0x8000};
    VEC_Vec angles;
    SetGearRotation(gear, g->rotation, &angles);
    g->propIndex[i] =
        MapPropManager_LoadOne(props, (AreaDataManager *)fs->areaDataMan, (u32)gear.model, &at, &angles, nullptr);
  }
}

void DougrostoumGym_DynamicMapFeaturesFree(FieldSystem *fs) {
  auto *work = (FieldMapWork *)fs->fieldMapWork;
  if (!work || !work->dynamicMapFeaturesData) return;
  Heap_Free(work->dynamicMapFeaturesData);
  // Cleared so that Data returns null from here on and a second call does nothing.
  work->dynamicMapFeaturesData = nullptr;
}

// Returns TRUE and sets collides when a listed rectangle covers the tile. Otherwise it returns
// FALSE and leaves collides as the caller set it.
BOOL DougrostoumGym_DynamicMapFeaturesCheckCollision(FieldSystem *fs, s32 x, s32 z, FX_fx32, BOOL *collides) {
  const u32 room = Get32(Buffer(fs) + 4);
  if (room >= ROOMS) return FALSE;
  const Region *regions = RoomRegions(room);
  const u8 *list = RoomList(room, SavedRotation(fs));
  for (u32 i = 0; i < kListed[room]; i++) {
    if (list[i] >= kRegions[room]) continue;  // a listed rectangle past the room's: none
    const Region &r = regions[list[i]];
    // The far edges are outside the rectangle: x = 5 with width 2 covers tiles 5 and 6, and a
    // width or depth of 0 covers none.
    if (x >= r.x && x < r.x + r.width && z >= r.z && z < r.z + r.depth) {
      *collides = TRUE;
      return TRUE;
    }
  }
  return FALSE;
}

// Needs a running field task, since the turn is started as a call from it. An unknown button
// returns before anything is allocated or changed.
void DougrostoumGym_PressButton(FieldSystem *fs, u8 buttonType) {
  GearGym *g = Data(fs);
  if (!g || !fs->task) {
    ErrorHandling_AssertFail();
    return;
  }
  u32 rotation = g->rotation;
  u16 target;
  switch (buttonType) {
  case 0: target = kQuarterTurn, rotation = (rotation + 1) % 4; break;
  case 1: target = kQuarterTurn, rotation = rotation == 0 ? 3 : rotation - 1; break;
  // Wraps like the quarter turns: rotation 3 plus 2 gives 1.
  case 2: target = 2 * kQuarterTurn, rotation = (rotation + 2) % 4; break;
  default: ErrorHandling_AssertFail(); return;
  }
  auto *state = (u32 *)Heap_AllocAtEnd(HEAP_FIELD, sizeof(u32));
  *state = 0;
  g->buttonType = buttonType;
  g->turned = 0;
  g->target = target;
  g->rotation = (u8)rotation;
  // Overwrites the first four bytes, the rotation, and leaves the room after it alone.
  std::memcpy(Buffer(fs), &rotation, 4);
  Sound_PlayEffect(SE_GEARS_TURN);
  FieldTask_InitCall(fs->task, FieldTask_DougrostoumGym_RotateGears, state);
}

}  // namespace QZ_NS
