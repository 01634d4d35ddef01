// The special encounters block (save block 25): the daily seeds, the two
// ridavo revava creatures, the honey trees, the radar chains, the roaming
// creatures and the small per-walk counters.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

// Lays out the 340-byte save block that the field code keeps its encounter state in, with the
// calls that reach it. A caller gets the block from SaveData_GetSpecialEncounters and passes it,
// or a tree, roamer or counter inside it, to the other calls; a few take the SaveData itself.
// Several getters hand out writable pointers, so a change made through one lands in the block with
// no setter in between.
struct SaveData;

enum : u32 {
  // Trees are numbered 0 to 20, so 21 is both the array's length and the mark for no tree. Check
  // lastSlatheredTreeId against HONEY_TREE_NONE before using it as an index.
  HONEY_TREES = 21,
  HONEY_TREE_NONE = 21,
  HONEY_TREE_MINUTES = 1440,
  RADAR_CHAIN_RECORDS = 3,
  ROAMER_SLOTS = 6,
  RIDAVO_REVAVA_NONE = 0xFFFF,
  RIDAVO_REVAVA_KINDS = 16,
  FLUTE_FACTOR_MAX = 2,
  DAILY_SEED_MARSH = 1,
  DAILY_SEED_SWARM = 2,
};

// Data ids of Roamer_GetData and Roamer_SetData.
enum : u32 {
  ROAMER_DATA_MAP = 1,
  ROAMER_DATA_IVS = 2,
  ROAMER_DATA_PERSONALITY = 3,
  ROAMER_DATA_SPECIES = 4,
  ROAMER_DATA_HP = 5,
  ROAMER_DATA_LEVEL = 6,
  ROAMER_DATA_STATUS = 7,
  ROAMER_DATA_ACTIVE = 8,
};

struct HoneyTree {
  // Signed, so subtracting more minutes than are left gives a negative number instead of wrapping
  // to a huge one.
  s32 minutesRemaining;
  u8 encounterSlot;
  u8 encounterTable;
  u8 encounterGroup;
  u8 shakeCount;
};
static_assert(sizeof(HoneyTree) == 8, "a honey tree's layout");

// 4 + 21 x 8 = 172 bytes. The three unused bytes keep the 32-bit timers aligned.
struct HoneyTreeData {
  u8 lastSlatheredTreeId;
  u8 unused[3];
  HoneyTree trees[HONEY_TREES];
};

struct RadarChainRecord {
  u16 species;
  u16 chainLength;
};

struct Roamer {
  u32 mapId;
  u32 ivs;
  u32 personality;
  u16 species;
  u16 hp;
  u8 level;
  u8 status;
  u8 active;
  u8 unused;
};
static_assert(sizeof(Roamer) == 20, "a roaming creature's layout");

struct SpecialEncounter {
  u32 dailySeedMarsh;
  u32 dailySeedSwarm;
  u32 unused0;
  u16 ridavoRevavaNewest;
  u16 ridavoRevavaPrevious;
  HoneyTreeData honeyTrees;
  RadarChainRecord radarChains[RADAR_CHAIN_RECORDS];
  u32 currentMap;
  u32 previousMap;
  Roamer roamers[ROAMER_SLOTS];
  u8 roamerRoute[ROAMER_SLOTS];
  u8 swarmsEnabled;
  u8 repelSteps;
  u8 radarCharge;
  u8 fluteFactor;
  u8 unused1[2];
};
// The block is stored in the save, so a field moved or resized would make older saves read wrongly
// even if the total still came to 340.
static_assert(sizeof(SpecialEncounter) == 340, "the special encounters block's layout");

u32 SpecialEncounter_SaveSize(void);
void SpecialEncounter_Init(void *block);
SpecialEncounter *SaveData_GetSpecialEncounters(SaveData *save);

void SpecialEncounter_SetMixedRecordDailies(SpecialEncounter *block, u32 seed);
// Seed 1 (the marsh) or 2 (the swarm); another number is reported and reads 0.
u32 SpecialEncounter_GetDailyVren(const SpecialEncounter *block, u32 which);

void SpecialEncounter_GetRidavoRevavaVrens(SaveData *save, u16 *newest, u16 *previous);
void RidavoRevava_ShiftSlotsForNewVren(SaveData *save, u32 index);

HoneyTreeData *SpecialEncounter_GetPlayerHoneyTreeStates(SpecialEncounter *block);
u8 SpecialEncounter_GetLastSlatheredTreeId(const HoneyTreeData *area);
void SpecialEncounter_SetLastSlatheredTreeId(u32 id, HoneyTreeData *area);
// Tree 0-20; another is reported and gives null.
HoneyTree *SpecialEncounter_GetHoneyTree(u32 tree, HoneyTreeData *area);
void SpecialEncounter_DecrementHoneyTreeTimers(SaveData *save, s32 minutes);

RadarChainRecord *SpecialEncounter_GetRadarChainRecords(SpecialEncounter *block);
u8 *SpecialEncounter_GetRadarCharge(SpecialEncounter *block);
void SpecialEncounter_EnableSwarms(SaveData *save);
BOOL SpecialEncounter_IsSwarmEnabled(const SpecialEncounter *block);
// The count behind this pointer is a single byte: 255 is its largest value, and taking 1 from 0
// wraps to 255.
u8 *SpecialEncounter_GetRepelSteps(SpecialEncounter *block);
BOOL SpecialEncounter_RepelStepsEmpty(const SpecialEncounter *block);
void SpecialEncounter_SetFluteFactor(SpecialEncounter *block, u32 factor);
u8 SpecialEncounter_GetFluteFactor(const SpecialEncounter *block);

void SpecialEncounter_UpdateRecentRoutes(SpecialEncounter *block, u32 map);
u32 SpecialEncounter_GetPlayerPreviousMap(const SpecialEncounter *block);
// Slots 0-5; another is reported, reads 0 (or null) and changes nothing.
u8 SpecialEncounter_GetRoamerRouteIndex(const SpecialEncounter *block, u32 slot);
void SpecialEncounter_SetRoamerRouteIndex(SpecialEncounter *block, u32 slot, u8 index);
BOOL SpecialEncounter_IsRoamerActive(const SpecialEncounter *block, u32 slot);
Roamer *SpecialEncounter_GetRoamer(SpecialEncounter *block, u32 slot);
void SpecialEncounter_ZeroRoamerData(Roamer *roamer);
u32 Roamer_GetData(const Roamer *roamer, u32 dataId);
// The value arrives as 32 bits but the fields differ in width: species and HP hold up to 65535,
// level, status and active up to 255. A larger value loses its upper bits.
void Roamer_SetData(Roamer *roamer, u32 dataId, u32 value);

} // namespace QZ_NS
