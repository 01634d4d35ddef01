// The one saved area that the puzzle and machine maps share: which map's
// feature owns it and that feature's starting state, set up by the maps'
// scripts; the platform lift's level and variant by the map and the row
// the player entered on, and its ride up or down.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "f/field_system.h"
#include "f/dynamic_map_features.h"
#include "f/dynamic_terrain_height.h"
#include "f/field_task.h"
#include "f/friend_lists.h"
#include "f/heap.h"
#include "f/map_prop.h"
#include "f/misc_save_block.h"
#include "f/player_avatar.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/terrain_collision.h"

#include "host/asset.h"

namespace QZ_NS {

namespace {

// The FEATURE values are ids for the saved area: Init stamps one on it, and
// PersistedMapFeatures_IsCurrentDynamicMap compares against it. SLEIKYTY_PLATFORMS is a count, not
// an id.
enum : u32 {
  FEATURE_KREFLATHIA_GYM = 1,
  FEATURE_GREIKYFAEND_GYM = 2,
  FEATURE_SLEIKYTY_GYM = 3,
  FEATURE_KOFESLEGLE_GYM = 4,
  FEATURE_DOUGROSTOUM_GYM = 5,
  FEATURE_QUELLMARSH_TRAM = 6,
  FEATURE_PLATFORM_LIFT = 7,
  FEATURE_SOPARON_GYM = 8,
  FEATURE_RIDIDIROZO_RIRUV = 9,
  FEATURE_VILLA = 10,
  SLEIKYTY_PLATFORMS = 24,
};

// One row for each map that has a lift: configuration indexes the lift table, entryRow is the z
// row that means the player came in at the bottom, and fast is copied to the saved area as a flag.
struct LiftMap {
  u16 map, configuration, entryRow, fast;
};
// Map 293, for example, uses configuration 1 and its bottom row is 48. The configuration numbers
// run from 0 to 8 and must stay below LIFT_CONFIGURATIONS, or Configuration refuses the lift.
const LiftMap kLiftMaps[] = {{291, 0, 26, 0}, {293, 1, 48, 0}, {294, 2, 15, 0}, {176, 3, 15, 1}, {178, 4, 15, 1},
                             {180, 5, 15, 1}, {182, 6, 15, 1}, {184, 7, 23, 1}, {185, 8, 18, 1}};

PersistedMapFeatures *Features(FieldSystem *fs) {
  return (PersistedMapFeatures *)MiscSaveBlock_GetPersistedMapFeatures(fs->saveData);
}

// Claims the shared area for one feature and returns its bytes. The area has a single owner, so
// claiming it for a new map ends the previous map's hold on it.
u8 *Init(FieldSystem *fs, u32 id) { return PersistedMapFeatures_InitWithID(Features(fs), id); }

// State is written into a plain byte buffer with memcpy, so no offset has to be aligned for its
// type.
void Put32(u8 *at, u32 v) { std::memcpy(at, &v, 4); }
void Put16(u8 *at, u16 v) { std::memcpy(at, &v, 2); }

s32 PlayerZ(FieldSystem *fs) { return PlayerAvatar_GetZPos(fs->playerAvatar); }

}  // namespace

// Filled from the ROM: where each of the gym's 24 platforms starts, 0 or 1.
QZ_MACHDATA static u8 sSleikytyGymPlatformsStartInPositionB[SLEIKYTY_PLATFORMS];
QZ_ASSET(QZ_GAME_CODE, "persisted_map_features_sSleikytyGymPlatformsStartInPositionB",
         sSleikytyGymPlatformsStartInPositionB, "u8")

BOOL PersistedMapFeatures_IsCurrentDynamicMap(FieldSystem *fieldSystem, u32 id) {
  return PersistedMapFeatures_GetID(Features(fieldSystem)) == id;
}

// This gym starts with 1 in its first byte; the five setups below only claim the area and write no
// state of their own.
void PersistedMapFeatures_InitForKreflathiaGym(FieldSystem *fs) { Init(fs, FEATURE_KREFLATHIA_GYM)[0] = 1; }
void PersistedMapFeatures_InitForGreikyfaendGym(FieldSystem *fs) { Init(fs, FEATURE_GREIKYFAEND_GYM); }
void PersistedMapFeatures_InitForKofeslegleGym(FieldSystem *fs) { Init(fs, FEATURE_KOFESLEGLE_GYM); }
void PersistedMapFeatures_InitForSoparonGym(FieldSystem *fs) { Init(fs, FEATURE_SOPARON_GYM); }
void PersistedMapFeatures_InitForRididirozoRiruv(FieldSystem *fs) { Init(fs, FEATURE_RIDIDIROZO_RIRUV); }
void PersistedMapFeatures_InitForVilla(FieldSystem *fs) { Init(fs, FEATURE_VILLA); }

// A table byte other than 0 and 1 counts as 1.
void PersistedMapFeatures_InitForSleikytyGym(FieldSystem *fs) {
  // One bit for each platform, bit i for platform i. If only platforms 0 and 3 start at 1, the
  // word is 1 | 8 = 9. Twenty-four platforms fit in the 32 bits.
  u32 positions = 0;
  for (u32 i = 0; i < SLEIKYTY_PLATFORMS; i++) {
    const u8 b = sSleikytyGymPlatformsStartInPositionB[i];
    if (b > 1) ErrorHandling_AssertFail();
    if (b != 0) positions |= 1u << i;
  }
  Put32(Init(fs, FEATURE_SLEIKYTY_GYM), positions);
}

// A room past 2 is taken as room 0.
void PersistedMapFeatures_InitForDougrostoumGym(FieldSystem *fs, u32 room) {
  static const u8 kEntryRows[3] = {14, 21, 25};
  // The check comes before the room is used as an index into the three entry rows and is saved.
  if (room > 2) {
    ErrorHandling_AssertFail();
    room = 0;
  }
  u8 *buffer = Init(fs, FEATURE_DOUGROSTOUM_GYM);
  Put32(buffer + 4, room);
  // The first word is 0 when the player stands on the room's entry row, else 2 minus the room.
  // Room 0 entered on row 14 gives 0 and on another row 2; room 1 gives 0 or 1; room 2 gives 0
  // either way.
  Put32(buffer, PlayerZ(fs) == kEntryRows[room] ? 0 : 2 - room);
}

// The tram keeps its state while the area is still its own.
void PersistedMapFeatures_InitForQuellmarsh(FieldSystem *fs) {
  // Without this return, each new setup would put the tram's value back to 2 and lose where it had
  // got to.
  if (PersistedMapFeatures_IsCurrentDynamicMap(fs, FEATURE_QUELLMARSH_TRAM)) return;
  Put16(Init(fs, FEATURE_QUELLMARSH_TRAM), 2);
}

// Down when the player came in on the map's bottom row, else up; a fast
// lift entered at the top counts as used.
void PersistedMapFeatures_InitForPlatformLift(FieldSystem *fs) {
  // Layout of the lift's area, which the readers further down rely on: level as 16 bits at 0,
  // configuration as 16 bits at 2, the not-yet-used flag as 32 bits at 4, and fast as 32 bits at
  // 8.
  u8 *buffer = Init(fs, FEATURE_PLATFORM_LIFT);
  Put32(buffer + 4, 1);
  for (const LiftMap &m : kLiftMaps) {
    if ((s32)m.map != fs->location->mapId) continue;
    // On map 176, row 15 gives level 0 and leaves the flag at 1, while another row gives level 1
    // and clears it. On map 293, which is not fast, the flag stays 1 whichever way the player came
    // in.
    const BOOL bottom = PlayerZ(fs) == m.entryRow;
    Put16(buffer, bottom ? 0 : 1);
    Put16(buffer + 2, m.configuration);
    Put32(buffer + 8, m.fast);
    if (m.fast && !bottom) Put32(buffer + 4, 0);
    return;
  }
  // Reached only when the current map has no row in the table; by then just the flag at offset 4
  // has been written.
  ErrorHandling_AssertFail();
}

// Returns the flag chosen at map entry. PlatformLift_Trigger changes the level but not this word,
// so later rides do not alter the answer.
u32 PlatformLift_WasNotUsedWhenEnteredMap(FieldSystem *fs) {
  u32 v;
  std::memcpy(&v, PersistedMapFeatures_GetBuffer(Features(fs), FEATURE_PLATFORM_LIFT) + 4, 4);
  return v;
}

// ---------------------------------------------------------------- the platform lift

namespace {

// LIFT_PLATE is the slot in the dynamic terrain height manager. Setup and ride must use the same
// one, or the ride would move the height of another plate.
enum : u32 {
  LIFT_CONFIGURATIONS = 9,
  LIFT_SEPARATE_MODEL = 258,
  LIFT_PLATE = 0,
  LIFT_PLATE_WIDTH = 3,
  LIFT_PLATE_DEPTH = 2,
  SE_LIFT_MOVING = 1553,
  SE_FAST_LIFT_MOVING = 1556,
  SE_LIFT_ARRIVED = 1562,
};

// A configuration's columns.
struct LiftConfiguration {
  // The six s32 values of this struct match the "s32*6" layout of the asset, so fields cannot be
  // added or reordered alone.
  s32 height[2];  // at levels 0 and 1
  s32 plateX, plateZ;
  // Nonzero makes PlatformLift_Trigger ignore the lift at level 1, so it can be ridden up but not
  // down.
  s32 oneWay;
  // Nonzero means the feature setup loads the lift's model itself; zero means the model is already
  // among the map's props.
  s32 separateModel;
};

}  // namespace

// Filled from the ROM: the nine lifts, where a separately loaded one
// stands, and the two models a map's own lift may be.
QZ_MACHDATA static LiftConfiguration sPerMapPlatformLiftConfiguration[LIFT_CONFIGURATIONS];
QZ_ASSET(QZ_GAME_CODE, "persisted_map_features_sPerMapPlatformLiftConfiguration", sPerMapPlatformLiftConfiguration,
         "s32*6")
QZ_MACHDATA static s32 sPlatformLiftDefaultPosition[3];
// Only x and z of this position are read; the height comes from the configuration and the saved
// level.
QZ_ASSET(QZ_GAME_CODE, "persisted_map_features_sPlatformLiftDefaultPosition", sPlatformLiftDefaultPosition, "s32")
QZ_MACHDATA static u32 sPlatformLiftModelIDs[2];
QZ_ASSET(QZ_GAME_CODE, "persisted_map_features_sPlatformLiftModelIDs", sPlatformLiftModelIDs, "u32")

namespace {

// The state of one ride, allocated by PlatformLift_Trigger and freed by the last state of Ride.
struct LiftTask {
  s32 state;
  s32 target;
  s32 separateModel;
  s32 fast;
};

u16 Get16(const u8 *at) {
  u16 v;
  std::memcpy(&v, at, 2);
  return v;
}

u32 Get32(const u8 *at) {
  u32 v;
  std::memcpy(&v, at, 4);
  return v;
}

// The saved lift's configuration, or null (one line) when the saved row
// is past the table.
const LiftConfiguration *Configuration(const u8 *buffer) {
  // The row comes from the save, so it is checked before it indexes the table. Callers treat null
  // as no lift and leave.
  const u16 row = Get16(buffer + 2);
  if (row < LIFT_CONFIGURATIONS) return &sPerMapPlatformLiftConfiguration[row];
  ErrorHandling_AssertFail();
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": persisted map features: lift configuration %u is past the %u; no lift\n",
               (unsigned)row, (unsigned)LIFT_CONFIGURATIONS);
  return nullptr;
}

// A level other than 0 counts as up.
u32 Level(const u8 *buffer) { return Get16(buffer) ? 1 : 0; }

// Finds the lift's prop by the single separate model or by either of the map's two. It can return
// null after the assert, so callers test the result.
MapProp *FindLift(FieldSystem *fs, s32 separateModel) {
  MapProp *prop = nullptr;
  if (separateModel) {
    if (fs->mapPropMan) prop = MapPropManager_FindLoadedPropByModelID((MapPropManager *)fs->mapPropMan, LIFT_SEPARATE_MODEL);
  } else {
    FieldSystem_FindLoadedMapPropByModelIDs(fs, sPlatformLiftModelIDs, 2, &prop, nullptr);
  }
  if (!prop) ErrorHandling_AssertFail();
  return prop;
}

// Used both to start and to stop the sound, so the effect stopped is the one that was started.
u16 MovingSound(const LiftTask *t) { return t->fast ? SE_FAST_LIFT_MOVING : SE_LIFT_MOVING; }

// Runs one state a call: start, move, settle, finish. FALSE asks to be called again and TRUE ends
// the task.
BOOL Ride(FieldTask *task, bool up) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  auto *t = (LiftTask *)FieldTask_GetEnv(task);
  switch (t->state) {
  case 0:
    // Automatic height is switched off first, since it would otherwise compete with the height set
    // on the player at each step.
    PlayerAvatar_SetHeightCalculationEnabled(fs->playerAvatar, 0);
    Sound_PlayEffect(MovingSound(t));
    t->state = 1;
    return FALSE;
  case 1: {
    MapProp *prop = FindLift(fs, t->separateModel);
    // With no prop, y begins at the target, so the first step already counts as arrival and the
    // ride ends instead of hanging.
    VEC_Vec at = prop ? *MapProp_GetPosition(prop) : VEC_Vec{0, t->target, 0};
    bool arrived;
    if (up) {
      // A fast lift doubles its step only on the way up; going down it keeps 4096. A climb of
      // 40960 takes 10 steps, or 5 when fast.
      at.y += t->fast ? 8192 : 4096;
      arrived = at.y >= t->target;
    } else {
      at.y -= 4096;
      arrived = at.y <= t->target;
    }
    if (arrived) {
      // Takes back any overshoot. From 0 to a target of 10000 the steps are 4096, 8192 and 12288,
      // and the last is set to 10000.
      at.y = t->target;
      Sound_StopEffect(MovingSound(t), 0);
      t->state = 2;
    }
    Player_SetYPos(fs->playerAvatar, at.y);
    if (prop) MapProp_SetPosition(prop, &at);
    return FALSE;
  }
  case 2:
    // The plate gets its new height before the player's height calculation comes back on, because
    // that call recalculates at once and would otherwise find the old level.
    DynamicTerrainHeightManager_SetHeight(LIFT_PLATE, t->target, fs->dynamicTerrainHeightMan);
    PlayerAvatar_SetHeightCalculationEnabledAndUpdate(fs->playerAvatar, 1);
    Sound_PlayEffect(SE_LIFT_ARRIVED);
    t->state = 3;
    return FALSE;
  default:
    Heap_Free(t);
    return TRUE;
  }
}

BOOL FieldTask_PlatformLiftGoUp(FieldTask *task) { return Ride(task, true); }
BOOL FieldTask_PlatformLiftGoDown(FieldTask *task) { return Ride(task, false); }

}  // namespace

// Puts the lift's prop and its walkable plate at the saved level's height. The area must already
// have been filled by PersistedMapFeatures_InitForPlatformLift, as level and configuration are
// read from it.
void PlatformLift_DynamicMapFeaturesInit(FieldSystem *fs) {
  const u8 *buffer = PersistedMapFeatures_GetBuffer(Features(fs), FEATURE_PLATFORM_LIFT);
  const LiftConfiguration *c = Configuration(buffer);
  if (!c) return;
  const s32 height = c->height[Level(buffer)];
  MapProp *prop = nullptr;
  if (c->separateModel) {
    auto *props = (MapPropManager *)fs->mapPropMan;
    const VEC_Vec at = {sPlatformLiftDefaultPosition[0], height, sPlatformLiftDefaultPosition[2]};
    if (props) {
      MapPropManager_LoadOne(props, (AreaDataManager *)fs->areaDataMan, LIFT_SEPARATE_MODEL, &at, nullptr,
                             (MapPropAnimationManager *)fs->mapPropAnimMan);
      prop = MapPropManager_FindLoadedPropByModelID(props, LIFT_SEPARATE_MODEL);
    }
    if (!prop) ErrorHandling_AssertFail();
  } else {
    prop = FindLift(fs, 0);
  }
  if (prop) {
    // Only y is replaced, so a lift belonging to the map keeps its own x and z.
    VEC_Vec at = *MapProp_GetPosition(prop);
    at.y = height;
    MapProp_SetPosition(prop, &at);
  }
  // The plate is set even when no prop was found, so the ground height still follows the saved
  // level.
  DynamicTerrainHeightManager_SetPlate(LIFT_PLATE, c->plateX, c->plateZ, LIFT_PLATE_WIDTH, LIFT_PLATE_DEPTH, height,
                                       fs->dynamicTerrainHeightMan);
}

// Starts a ride to the other level as a subtask of the running field task. It does nothing when
// the configuration is bad or a one-way lift is already up.
void PlatformLift_Trigger(FieldSystem *fs) {
  u8 *buffer = PersistedMapFeatures_GetBuffer(Features(fs), FEATURE_PLATFORM_LIFT);
  const LiftConfiguration *c = Configuration(buffer);
  if (!c) return;
  const u32 level = Level(buffer);
  if (c->oneWay && level == 1) return;
  if (!fs->task) {  // a script's command: there is always a task to call on
    ErrorHandling_AssertFail();
    return;
  }
  auto *t = (LiftTask *)Heap_AllocAtEnd(HEAP_FIELD, sizeof(LiftTask));
  t->state = 0;
  t->separateModel = c->separateModel;
  t->fast = (s32)Get32(buffer + 8);
  // At level 0 the target is height[1] and the lift goes up; at level 1 it is height[0] and the
  // lift goes down.
  t->target = c->height[level ? 0 : 1];
  // The saved level flips before the ride has moved anything, so during the ride the area already
  // names the destination.
  Put16(buffer, level ? 0 : 1);
  FieldTask_InitCall(fs->task, level ? FieldTask_PlatformLiftGoDown : FieldTask_PlatformLiftGoUp, t);
}

}  // namespace QZ_NS
