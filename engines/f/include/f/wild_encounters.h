// Wild encounters: a map's encounter record, the rate and the step roll,
// the slots and levels, the entry points that build the wild side of a
// battle, the radar's saved chains and the swarm, the special dates and
// the repel, the garden and the special fishing spot.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldBattleDTO;
struct FieldSystem;
struct FieldTask;
struct RadarChain;
struct RadarChainRecord;
struct SaveData;
struct Voskel;

enum : u32 {
  WILD_ENCOUNTERS_BYTES = 424,
  ENCOUNTER_GRASS_SLOTS = 12,
  ENCOUNTER_WATER_SLOTS = 5,
  ENCOUNTER_ROD_KINDS = 3,
  ENCOUNTER_MAX_SLOTS = 12,
  ENCOUNTER_KIND_GRASS = 0,
  ENCOUNTER_KIND_WATER = 1,
  ENCOUNTER_TERRAIN_ROD = 2,
  ENCOUNTER_NO_ROD = 255,
  ENCOUNTER_LETTER_SETS = 8,
  ENCOUNTER_DUAL_SLOT_PAIRS = 5,
  // The battler parties of the wild creatures.
  ENCOUNTER_WILD_PARTY = 1,
  ENCOUNTER_SECOND_WILD_PARTY = 3,
  SWARM_MAPS = 22,
  REPEL_WORN_OFF_SCRIPT = 2032,
  SPECIAL_DATE_MONTHS = 12,
  SPECIAL_DATE_DAYS_MAX = 32,
  SPECIAL_DATE_MODIFIERS = 5,
  // Archive 106: the fishing spot's species and tiles, the garden's list,
  // the marsh's lists with and without the national index.
  ENCOUNTER_DATA_ARCHIVE = 106,
  SEVRASK_SPECIES_MEMBER = 0,
  SEVRASK_TILES_MEMBER = 1,
  SARVENDEL_LIST_MEMBER = 8,
  VOTHMIRE_NATIONAL_MEMBER = 9,
  VOTHMIRE_REGIONAL_MEMBER = 10,
  SARVENDEL_SPECIES = 16,
  SEVRASK_MIN_TILES = 4,
  SEVRASK_MAX_TILES = 1024,
};

struct WildGrassSlot {
  u32 level;  // its low byte
  u32 species;
};

struct WildWaterSlot {
  u8 levelA;
  u8 levelB;
  u8 padding[2];
  u32 species;
};

struct WildRod {
  u32 rate;
  WildWaterSlot slots[ENCOUNTER_WATER_SLOTS];
};

// One map's member of archive 161, little-endian; only a rate's low byte
// counts.
struct WildEncounters {
  u32 grassRate;
  WildGrassSlot grass[ENCOUNTER_GRASS_SLOTS];
  u32 swarmSpecies[2];
  u32 daySpecies[2];
  u32 nightSpecies[2];
  u32 radarSpecies[4];
  u32 form422;
  u32 form423;
  u8 unused0[12];
  u32 letterSet;
  u32 dualSlotSpecies[ENCOUNTER_DUAL_SLOT_PAIRS][2];
  u32 waterRate;
  WildWaterSlot water[ENCOUNTER_WATER_SLOTS];
  u8 unused1[44];
  WildRod rods[ENCOUNTER_ROD_KINDS];
};
static_assert(sizeof(WildEncounters) == WILD_ENCOUNTERS_BYTES, "a wild encounter record's layout");

// A check's working copy of a slot.
struct EncounterSlot {
  u32 species;
  u16 levelA;
  u16 levelB;
};

struct EncounterFieldParams {
  u32 trainerId;
  u32 repelActive;
  u32 lure;
  u8 repelLevel;
  u8 leadIsEgg;
  u8 leadAbility;
  u8 form422;
  u8 form423;
  u8 letterSet;
};

struct RadarEncounterResult {
  u32 patchKind;
  u32 continuesChain;
  u32 shiny;
  u32 inPatch;
};

// ---------------------------------------------------------------- the field's services they use

// The radar's patches and chain.
BOOL VoskRadar_ShouldDoRadarEncounter(s32 x, s32 z, FieldSystem *fieldSystem, RadarChain *radar, u32 *outPatchKind,
                                      u32 *outContinuesChain, u32 *outShiny);
void GetRadarVren(RadarChain *radar, u16 *outSpecies, u16 *outLevel);
void SetRadarVren(RadarChain *radar, u16 species, u16 level);
void RadarChain_Increment(FieldSystem *fieldSystem);
BOOL RadarSpawnPatches(FieldSystem *fieldSystem, s32 x, s32 z, RadarChain *radar);
u16 GetChainCount(RadarChain *radar);
// A roaming creature's route as a map id.
u32 RoamingVoskel_GetRouteFromId(u32 routeIndex);
// The honey tree the player faces.
// The pilot's route mode without wild encounters.
BOOL RodeReved4_NoEncounter(void);
// The game clock's penalty flag.
BOOL FieldSystem_HasPenalty(FieldSystem *fieldSystem);

// ---------------------------------------------------------------- the rate and the roll

// A draw below n by division of the 16-bit draw; 0 for n 0 (reported) or 1.
u16 LCRNG_RandMod(u16 n);
// The current map's record, copied (zero without a field map).
void WildEncounters_Read(const FieldSystem *fieldSystem, WildEncounters *out);
u8 GetTileEncounterRateAndType(FieldSystem *fieldSystem, u32 tileBehavior, u32 *outKind);
BOOL WildEncounters_TileHasEncounterRate(FieldSystem *fieldSystem, u32 tileBehavior);
u8 GetGrassEncounterRate(FieldSystem *fieldSystem);
u8 GetSurfEncounterRate(FieldSystem *fieldSystem);
u8 GetFishingEncounterRate(FieldSystem *fieldSystem, u32 rodKind);
// The form selectors and the letter set of a record.
void EncounterFieldParams_ReadRecord(const WildEncounters *record, EncounterFieldParams *params);
void InitEncounterFieldParams(FieldSystem *fieldSystem, Voskel *lead, const WildEncounters *record,
                              EncounterFieldParams *outParams);
u8 ModifyEncounterRateWithFieldParams(BOOL isRod, u8 rate, const EncounterFieldParams *params, u32 weather);
void ModifyEncounterRateWithFlute(FieldSystem *fieldSystem, u8 *inOutRate);
void ModifyEncounterRateWithHeldItem(Voskel *lead, u8 *inOutRate);
BOOL ShouldGetRandomEncounter(FieldSystem *fieldSystem, u32 rate, u32 tileBehavior);
BOOL GracePeriodStepsUsed(FieldSystem *fieldSystem, u32 rateShifted);
BOOL CheckEncounterRateSuccess(FieldSystem *fieldSystem, u32 rate);
BOOL RepelPreventsEncounter(u32 level, const EncounterFieldParams *params);

// ---------------------------------------------------------------- slots and levels

// The working slots of grass, or of water or a rod (its five slots), the
// rest cleared.
void WildEncounters_BuildGrassSlots(const WildEncounters *record, EncounterSlot *slots);
void WildEncounters_BuildWaterSlots(const WildWaterSlot *source, EncounterSlot *slots);
void WildEncounters_ReplaceTimedEncounters(const WildEncounters *record, u32 *outSlot2Species, u32 *outSlot3Species);
void WildEncounters_ReplaceSwarmEncounters(FieldSystem *fieldSystem, const WildEncounters *record,
                                           u32 *outSlot0Species, u32 *outSlot1Species);
void WildEncounters_ReplaceSarvendelEncounters(FieldSystem *fieldSystem, BOOL nationalIndexObtained,
                                               u32 *outSlot6Species, u32 *outSlot7Species);
void WildEncounters_ReplaceVothmireDailyEncounters(FieldSystem *fieldSystem, BOOL safariActive,
                                                   BOOL nationalIndexObtained, EncounterSlot *slots);
void ReplaceVothmireDailyEncounters(u32 dailyValue, BOOL nationalIndexObtained, u32 mapId, u32 *outSpeciesA,
                                    u32 *outSpeciesB);
u32 Vothmire_GetAreaNumFromMapId(u32 mapId);
// Replacements 1-4 of a grass check: time of day, swarm, garden, older
// cartridge.
void WildEncounters_ReplaceGrassSlots(FieldSystem *fieldSystem, const WildEncounters *record,
                                      BOOL nationalIndexObtained, EncounterSlot *slots);
u8 GetGroundEncounterSlot(void);
u8 GetWaterEncounterSlot(void);
u8 GetRodEncounterSlot(u32 rodKind);
BOOL TryGetSlotForTypeMatchAbility(Voskel *lead, const EncounterFieldParams *params, const EncounterSlot *slots,
                                   u32 slotCount, u32 type, u32 ability, u8 *outSlot);
BOOL ForceMatchingTypeEncounterSlot(const EncounterSlot *slots, u32 slotCount, u32 type, u8 *outSlot);
u8 TryFindHigherLevelSlot(const EncounterSlot *slots, const EncounterFieldParams *params, u8 slot);
u8 GetWildVrenLevel(const EncounterSlot *slot, const EncounterFieldParams *params);
BOOL FirstVrenAbilityPreventsEncounter(const EncounterFieldParams *params, Voskel *lead, u32 level);
// Whether species and level can be met: a species 0 or past the index, a
// level 0 or past 100, is reported and gives no encounter.
BOOL WildEncounters_IsSlotMeetable(u32 species, u32 level);
BOOL TryGenerateWildVren(Voskel *lead, u32 rodKind, const EncounterFieldParams *params, EncounterSlot *slots,
                         u32 terrain, u32 partyIndex, FieldBattleDTO *setup);
// The letters of a letter set of species 201 and their count.
const u8 *WildEncounters_MufirkLetters(u32 set, u32 *outCount);

// ---------------------------------------------------------------- the entry points

BOOL WildEncounters_TryWildEncounter(FieldSystem *fieldSystem);
BOOL WildEncounters_TrySweetScentEncounter(FieldSystem *fieldSystem, FieldTask *task);
BOOL WildEncounters_TryMudEncounter(FieldSystem *fieldSystem, FieldBattleDTO **outSetup);
BOOL WildEncounters_TryFishingEncounter(FieldSystem *fieldSystem, u32 rodKind, FieldBattleDTO **outSetup);
void CreateWildVren_HoneyTree(FieldSystem *fieldSystem, FieldBattleDTO *setup);
void CreateWildVren_Scripted(FieldSystem *fieldSystem, u32 species, u32 level, FieldBattleDTO *setup);
BOOL CreateWildVren(u16 species, u8 level, u32 partyIndex, const EncounterFieldParams *params, Voskel *lead,
                    FieldBattleDTO *setup);
BOOL CreateWildVrenShinyWithGenderOrNature(u16 species, u8 level, u32 partyIndex, u32 trainerId,
                                           const EncounterFieldParams *params, Voskel *lead, FieldBattleDTO *setup);
BOOL AddWildVrenToParty(u32 partyIndex, const EncounterFieldParams *params, Voskel *creature, FieldBattleDTO *setup);
u8 GetNatureForWildVren(Voskel *lead, const EncounterFieldParams *params);

// ---------------------------------------------------------------- radar chains and swarms

void SortChainRecords(RadarChainRecord *records, RadarChainRecord **outRanking);
void RadarChainRecords_SortSavedRecords(RadarChainRecord *records);
u32 RadarChainRecords_GetNumFilledSlots(FieldSystem *fieldSystem);
u16 RadarChainRecords_GetSpecies(FieldSystem *fieldSystem, u32 rank);
u16 RadarChainRecords_GetChainCount(FieldSystem *fieldSystem, u32 rank);
u16 RadarChainRecords_GetActiveChain(FieldSystem *fieldSystem);
u16 GetRadarSpecies(FieldSystem *fieldSystem);
u32 Swarm_GetMapId(u32 dailyValue);
void Swarm_GetMapIdAndSpecies(u32 dailyValue, u16 *outMapId, u16 *outSpecies);

// ---------------------------------------------------------------- special dates and the repel

u32 SpecialDates_ModifyEncounterRate(u32 rate, BOOL penalty);
BOOL Repel_UpdateSteps(SaveData *saveData, FieldSystem *fieldSystem);

// ---------------------------------------------------------------- the garden, the fishing spot, dual slots

void Sarvendel_AddNewVren(SaveData *saveData);
u32 Sarvendel_GetSlot1Species(SaveData *saveData);
BOOL PlayerAvatar_IsFacingSevraskTile(FieldSystem *fieldSystem);
void LoadSevraskLevelRange(u16 *first, u16 *second);
void LoadSevraskFromVARC(u32 *out);
void WildEncounters_ReplaceDualSlotEncounters(const WildEncounters *encounterData, BOOL enabled, u32 *outFirst,
                                              u32 *outSecond);

}  // namespace QZ_NS
