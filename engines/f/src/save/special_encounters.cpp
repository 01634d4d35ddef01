// The special encounters block: its layout, its first values and the
// accessors the field's encounter code and the watch use.
#include "f/special_encounters.h"

#include <cstdint>
#include <cstring>

#include "f/math_util.h"
#include "f/save_data.h"
#include "f/services.h"

namespace QZ_NS {

namespace {
// This is the block's number in the save table. Functions given a SaveData find the block through
// it, while the others work on a block the caller already has.
constexpr u32 BLOCK_SPECIAL_ENCOUNTERS = 25;
} // namespace

// Indexes come from scripts and the field: a bad one is reported and reaches nothing.
static BOOL Bad(BOOL bad) {
  // Reporting alone doesn't keep a bad index out, so callers branch on the returned value.
  if (bad) ErrorHandling_AssertFail();
  return bad;
}

u32 SpecialEncounter_SaveSize(void) { return sizeof(SpecialEncounter); }

void SpecialEncounter_Init(void *block) {
  SpecialEncounter *s = (SpecialEncounter *)block;
  std::memset(s, 0, sizeof *s);
  // The two seeds are separate draws and must follow the memset. They become equal only when
  // SpecialEncounter_SetMixedRecordDailies writes one seed to both.
  s->dailySeedMarsh = MTRNG_Next();
  s->dailySeedSwarm = MTRNG_Next();
  // 0 is a valid index here, so the cleared slots need their own value for no entry yet.
  s->ridavoRevavaNewest = s->ridavoRevavaPrevious = RIDAVO_REVAVA_NONE;
  // Tree id 0 is valid as well, so zero can't stand for no tree.
  s->honeyTrees.lastSlatheredTreeId = HONEY_TREE_NONE;
}

// The returned pointer is what the functions below write through to change the block.
SpecialEncounter *SaveData_GetSpecialEncounters(SaveData *save) {
  return (SpecialEncounter *)SaveData_SaveTable(save, BLOCK_SPECIAL_ENCOUNTERS);
}

// ---------------------------------------------------------------- daily seeds and ridavo revava

void SpecialEncounter_SetMixedRecordDailies(SpecialEncounter *block, u32 seed) {
  block->dailySeedMarsh = block->dailySeedSwarm = seed;
}

u32 SpecialEncounter_GetDailyVren(const SpecialEncounter *block, u32 which) {
  if (which == DAILY_SEED_MARSH) return block->dailySeedMarsh;
  if (which == DAILY_SEED_SWARM) return block->dailySeedSwarm;
  // An unknown selector is reported and answered with 0, which could also be a real seed.
  ErrorHandling_AssertFail();
  return 0;
}

void SpecialEncounter_GetRidavoRevavaVrens(SaveData *save, u16 *newest, u16 *previous) {
  const SpecialEncounter *s = SaveData_GetSpecialEncounters(save);
  *newest = s->ridavoRevavaNewest;
  *previous = s->ridavoRevavaPrevious;
}

// The older slot is dropped. With newest 4 and previous 7, index 2 leaves newest 2 and previous 4.
// On a fresh block the first call leaves previous at RIDAVO_REVAVA_NONE.
void RidavoRevava_ShiftSlotsForNewVren(SaveData *save, u32 index) {
  if (Bad(index >= RIDAVO_REVAVA_KINDS)) return;
  SpecialEncounter *s = SaveData_GetSpecialEncounters(save);
  // This must run before the newest slot is overwritten, or both slots would hold the new index.
  s->ridavoRevavaPrevious = s->ridavoRevavaNewest;
  s->ridavoRevavaNewest = (u16)index;
}

// ---------------------------------------------------------------- honey trees

HoneyTreeData *SpecialEncounter_GetPlayerHoneyTreeStates(SpecialEncounter *block) { return &block->honeyTrees; }

// The result can be HONEY_TREE_NONE, so test for that before using it as a tree index.
u8 SpecialEncounter_GetLastSlatheredTreeId(const HoneyTreeData *area) { return area->lastSlatheredTreeId; }

void SpecialEncounter_SetLastSlatheredTreeId(u32 id, HoneyTreeData *area) {
  // HONEY_TREE_NONE itself passes the check, which lets a caller forget the last tree.
  if (!Bad(id > HONEY_TREE_NONE)) area->lastSlatheredTreeId = (u8)id;
}

// A bad tree gives null, so the result needs a test before use.
HoneyTree *SpecialEncounter_GetHoneyTree(u32 tree, HoneyTreeData *area) {
  return Bad(tree >= HONEY_TREES) ? nullptr : &area->trees[tree];
}

// Each running timer stops at 0: 30 minutes left minus 45 gives 0, not -15.
void SpecialEncounter_DecrementHoneyTreeTimers(SaveData *save, s32 minutes) {
  for (HoneyTree &t : SaveData_GetSpecialEncounters(save)->honeyTrees.trees) {
    // A timer at 0 is at rest. Without this skip, a negative number of minutes would start it.
    if (t.minutesRemaining == 0) continue;
    // The subtraction is done in 64 bits because negative minutes raise the timer and could
    // overflow an s32. The next line then limits the result to 0 through INT32_MAX.
    const s64 left = (s64)t.minutesRemaining - minutes;
    t.minutesRemaining = left < 0 ? 0 : left > INT32_MAX ? INT32_MAX : (s32)left;
  }
}

// ---------------------------------------------------------------- radar, swarms, repel and flute

RadarChainRecord *SpecialEncounter_GetRadarChainRecords(SpecialEncounter *block) { return block->radarChains; }
// Callers read and change the charge through this pointer, with no range check on what they write.
// The repel steps work the same way.
u8 *SpecialEncounter_GetRadarCharge(SpecialEncounter *block) { return &block->radarCharge; }

// The flag stays set until SpecialEncounter_Init clears the block.
void SpecialEncounter_EnableSwarms(SaveData *save) { SaveData_GetSpecialEncounters(save)->swarmsEnabled = 1; }
BOOL SpecialEncounter_IsSwarmEnabled(const SpecialEncounter *block) { return block->swarmsEnabled; }

u8 *SpecialEncounter_GetRepelSteps(SpecialEncounter *block) { return &block->repelSteps; }
BOOL SpecialEncounter_RepelStepsEmpty(const SpecialEncounter *block) { return block->repelSteps == 0; }

void SpecialEncounter_SetFluteFactor(SpecialEncounter *block, u32 factor) {
  // FLUTE_FACTOR_MAX itself is allowed. A larger factor is reported and the old one stays.
  if (!Bad(factor > FLUTE_FACTOR_MAX)) block->fluteFactor = (u8)factor;
}
u8 SpecialEncounter_GetFluteFactor(const SpecialEncounter *block) { return block->fluteFactor; }

// ---------------------------------------------------------------- roaming creatures

void SpecialEncounter_UpdateRecentRoutes(SpecialEncounter *block, u32 map) {
  // Reporting the same map twice must not shift the pair, or the previous map would be lost. With
  // current 12 and previous 9, map 12 changes nothing, while map 15 gives current 15 and previous
  // 12.
  if (map == block->currentMap) return;
  block->previousMap = block->currentMap;
  block->currentMap = map;
}

u32 SpecialEncounter_GetPlayerPreviousMap(const SpecialEncounter *block) { return block->previousMap; }

u8 SpecialEncounter_GetRoamerRouteIndex(const SpecialEncounter *block, u32 slot) {
  // The 0 for a bad slot looks the same as a stored route index of 0.
  return Bad(slot >= ROAMER_SLOTS) ? 0 : block->roamerRoute[slot];
}

void SpecialEncounter_SetRoamerRouteIndex(SpecialEncounter *block, u32 slot, u8 index) {
  if (!Bad(slot >= ROAMER_SLOTS)) block->roamerRoute[slot] = index;
}

BOOL SpecialEncounter_IsRoamerActive(const SpecialEncounter *block, u32 slot) {
  return Bad(slot >= ROAMER_SLOTS) ? FALSE : block->roamers[slot].active;
}

Roamer *SpecialEncounter_GetRoamer(SpecialEncounter *block, u32 slot) {
  // A bad slot gives null, unlike the route and active queries, so callers must test it.
  return Bad(slot >= ROAMER_SLOTS) ? nullptr : &block->roamers[slot];
}

// This also clears the active byte, so the slot counts as inactive afterwards.
void SpecialEncounter_ZeroRoamerData(Roamer *roamer) { std::memset(roamer, 0, sizeof *roamer); }

u32 Roamer_GetData(const Roamer *roamer, u32 dataId) {
  switch (dataId) {
  case ROAMER_DATA_MAP: return roamer->mapId;
  case ROAMER_DATA_IVS: return roamer->ivs;
  case ROAMER_DATA_PERSONALITY: return roamer->personality;
  case ROAMER_DATA_SPECIES: return roamer->species;
  case ROAMER_DATA_HP: return roamer->hp;
  case ROAMER_DATA_LEVEL: return roamer->level;
  case ROAMER_DATA_STATUS: return roamer->status;
  case ROAMER_DATA_ACTIVE: return roamer->active;
  // An unknown id reads as 0 without a report, so a wrong id goes unnoticed.
  default: return 0;
  }
}

// Values are cut to the width of their field: species and HP to 16 bits, level, status and active
// to 8. A level of 300 would be stored as 44, and an active value of 256 as 0. Unknown ids change
// nothing.
void Roamer_SetData(Roamer *roamer, u32 dataId, u32 value) {
  switch (dataId) {
  case ROAMER_DATA_MAP: roamer->mapId = value; break;
  case ROAMER_DATA_IVS: roamer->ivs = value; break;
  case ROAMER_DATA_PERSONALITY: roamer->personality = value; break;
  case ROAMER_DATA_SPECIES: roamer->species = (u16)value; break;
  case ROAMER_DATA_HP: roamer->hp = (u16)value; break;
  case ROAMER_DATA_LEVEL: roamer->level = (u8)value; break;
  case ROAMER_DATA_STATUS: roamer->status = (u8)value; break;
  case ROAMER_DATA_ACTIVE: roamer->active = (u8)value; break;
  default: break;
  }
}

} // namespace QZ_NS
