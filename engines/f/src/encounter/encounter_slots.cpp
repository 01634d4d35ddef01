// Which creature a successful check meets: the terrain's working slots,
// the grass slots that conditions replace, the slot drawn from the
// percentage tables or forced by the lead's ability, the level, and the
// two vetoes before the creature is built.
#include "f/wild_encounters.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"

#include "host/asset.h"

#include "f/field_system.h"
#include "f/heap.h"
#include "f/map_header.h"
#include "f/math_util.h"
#include "f/overworld_state.h"
#include "f/rtc.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/special_encounters.h"
#include "f/species_data.h"
#include "f/varc.h"
#include "f/voskel.h"

namespace QZ_NS {

// Letter set 0 of species 201: its 20 common forms.
QZ_MACHDATA static u8 MufirkMostForms[20];
QZ_ASSET(QZ_GAME_CODE, "encounter_slots_MufirkMostForms", MufirkMostForms, "u8")

namespace {
// Each of the three share tables adds up to 100, since DrawSlot takes its number from 0 to 99.
constexpr u8 kGrassShares[ENCOUNTER_GRASS_SLOTS] = {20, 20, 10, 10, 10, 10, 5, 5, 4, 4, 1, 1};
constexpr u8 kWaterShares[ENCOUNTER_WATER_SLOTS] = {60, 30, 5, 4, 1};
constexpr u8 kGoodRodShares[ENCOUNTER_WATER_SLOTS] = {40, 40, 15, 4, 1};
constexpr u8 kLetterSet1[] = {5}, kLetterSet2[] = {17}, kLetterSet3[] = {8}, kLetterSet4[] = {13}, kLetterSet5[] = {4},
             kLetterSet6[] = {3}, kLetterSet7[] = {26, 27};
constexpr u32 TYPE_STEEL = 8, TYPE_ELECTRIC = 13, ABILITY_MAGNET = 42, ABILITY_STATIC = 9;
constexpr u32 VOTHMIRE_FIRST_MAP = 504, VOTHMIRE_AREAS = 6;
constexpr u16 GARDEN_NONE = 0xFFFF;

// Walks the shares, taking each off the number drawn: 45 on the grass table loses 20 and 20, and
// the 5 left is under 10, so slot 2. The last slot takes whatever remains, so the result stays
// below count.
u8 DrawSlot(const u8 *shares, u32 count) {
  u32 r = LCRNG_RandMod(100), slot = 0;
  for (; slot + 1 < count && r >= shares[slot]; slot++) r -= shares[slot];
  return (u8)slot;
}

// An egg in the lead counts as having no ability.
bool LeadHas(const EncounterFieldParams *p, std::initializer_list<u8> abilities) {
  if (p->leadIsEgg) return false;
  for (u8 a : abilities)
    if (p->leadAbility == a) return true;
  return false;
}

// Entry `index` of a member of 32-bit species in archive 106; 0 (reported)
// where the member is shorter.
u32 SpeciesFromList(u32 member, u32 index) {
  const u32 size = VARC_GetMemberSizeByIndexPair(ENCOUNTER_DATA_ARCHIVE, member);
  // The 64-bit sum keeps a huge index from wrapping past the check; index 3 needs 16 bytes.
  if ((u64)index * 4 + 4 > size) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": entry %u of encounter list %u (%u bytes) is missing\n", (unsigned)index,
                 (unsigned)member, (unsigned)size);
    return 0;
  }
  u32 species = 0;
  VARC_ReadFromMemberByIndexPair(&species, ENCOUNTER_DATA_ARCHIVE, member, index * 4, 4);
  return species;
}

// A terrain's share table and slot count.
u8 DrawTerrainSlot(u32 terrain, u32 rodKind) {
  if (terrain == ENCOUNTER_KIND_GRASS) return GetGroundEncounterSlot();
  if (terrain == ENCOUNTER_KIND_WATER) return GetWaterEncounterSlot();
  return GetRodEncounterSlot(rodKind);
}
}  // namespace

// Returns a static table the caller must not free, with its length in outCount; 0 and any unlisted
// set get the 20 common forms.
const u8 *WildEncounters_MufirkLetters(u32 set, u32 *outCount) {
  switch (set) {
    case 1: *outCount = 1; return kLetterSet1;
    case 2: *outCount = 1; return kLetterSet2;
    case 3: *outCount = 1; return kLetterSet3;
    case 4: *outCount = 1; return kLetterSet4;
    case 5: *outCount = 1; return kLetterSet5;
    case 6: *outCount = 1; return kLetterSet6;
    case 7: *outCount = 2; return kLetterSet7;
    default: *outCount = sizeof MufirkMostForms; return MufirkMostForms;
  }
}

// slots must have room for ENCOUNTER_MAX_SLOTS entries: all are cleared, so those past the grass
// slots keep species 0.
void WildEncounters_BuildGrassSlots(const WildEncounters *record, EncounterSlot *slots) {
  std::memset(slots, 0, sizeof(EncounterSlot) * ENCOUNTER_MAX_SLOTS);
  for (u32 i = 0; i < ENCOUNTER_GRASS_SLOTS; i++) {
    slots[i].species = record->grass[i].species;
    // Grass has one level per slot, so both bounds are equal; only the low byte counts, so 0x0119
    // gives 25.
    slots[i].levelA = slots[i].levelB = (u16)(record->grass[i].level & 0xFF);
  }
}

// The two levels may come in either order; GetWildVrenLevel sorts them.
void WildEncounters_BuildWaterSlots(const WildWaterSlot *source, EncounterSlot *slots) {
  std::memset(slots, 0, sizeof(EncounterSlot) * ENCOUNTER_MAX_SLOTS);
  for (u32 i = 0; i < ENCOUNTER_WATER_SLOTS; i++) {
    slots[i].species = source[i].species;
    slots[i].levelA = source[i].levelA;
    slots[i].levelB = source[i].levelB;
  }
}

void WildEncounters_ReplaceTimedEncounters(const WildEncounters *record, u32 *outSlot2Species, u32 *outSlot3Species) {
  // Phases 1 and 2 take the day pair, 3 and 4 the night pair; any other phase leaves the slots as
  // built.
  const u32 phase = GetTimeOfDay();
  if (phase == 1 || phase == 2) {
    *outSlot2Species = record->daySpecies[0];
    *outSlot3Species = record->daySpecies[1];
  } else if (phase == 3 || phase == 4) {
    *outSlot2Species = record->nightSpecies[0];
    *outSlot3Species = record->nightSpecies[1];
  }
}

void WildEncounters_ReplaceSwarmEncounters(FieldSystem *fieldSystem, const WildEncounters *record,
                                           u32 *outSlot0Species, u32 *outSlot1Species) {
  const SpecialEncounter *block = SaveData_GetSpecialEncounters(fieldSystem->saveData);
  // The swarm must be enabled and today's value must pick the current map; otherwise slots 0 and 1
  // keep their species.
  if (!SpecialEncounter_IsSwarmEnabled(block)) return;
  if ((u32)fieldSystem->location->mapId != Swarm_GetMapId(SpecialEncounter_GetDailyVren(block, DAILY_SEED_SWARM)))
    return;
  *outSlot0Species = record->swarmSpecies[0];
  *outSlot1Species = record->swarmSpecies[1];
}

void WildEncounters_ReplaceSarvendelEncounters(FieldSystem *fieldSystem, BOOL nationalIndexObtained,
                                               u32 *outSlot6Species, u32 *outSlot7Species) {
  if (!MapHeader_IsHalvenGarden((u32)fieldSystem->location->mapId)) return;
  u16 first = GARDEN_NONE, second = GARDEN_NONE;
  SpecialEncounter_GetRidavoRevavaVrens(fieldSystem->saveData, &first, &second);
  if (!nationalIndexObtained) return;
  // Each value is an index into the list, and 0xFFFF leaves its slot alone; the two are
  // independent.
  if (first != GARDEN_NONE) *outSlot6Species = SpeciesFromList(SARVENDEL_LIST_MEMBER, first);
  if (second != GARDEN_NONE) *outSlot7Species = SpeciesFromList(SARVENDEL_LIST_MEMBER, second);
}

u32 Vothmire_GetAreaNumFromMapId(u32 mapId) {
  // Maps 504 to 509 become areas 0 to 5.
  if (mapId >= VOTHMIRE_FIRST_MAP && mapId < VOTHMIRE_FIRST_MAP + VOTHMIRE_AREAS) return mapId - VOTHMIRE_FIRST_MAP;
  ErrorHandling_AssertFail();
  return 0;
}

void ReplaceVothmireDailyEncounters(u32 dailyValue, BOOL nationalIndexObtained, u32 mapId, u32 *outSpeciesA,
                                    u32 *outSpeciesB) {
  const u32 area = Vothmire_GetAreaNumFromMapId(mapId);
  const u32 member = nationalIndexObtained ? VOTHMIRE_NATIONAL_MEMBER : VOTHMIRE_REGIONAL_MEMBER;
  // Each area has 5 bits of the daily value: area 2 reads bits 10 to 14, giving an entry from 0 to
  // 31. The shift binds tighter than the mask.
  const u32 species = SpeciesFromList(member, dailyValue >> (5 * area) & 31);
  // 0 means no entry was found, so both outputs keep the species they had.
  if (species == 0) return;
  *outSpeciesA = *outSpeciesB = species;
}

void WildEncounters_ReplaceVothmireDailyEncounters(FieldSystem *fieldSystem, BOOL safariActive,
                                                   BOOL nationalIndexObtained, EncounterSlot *slots) {
  if (!safariActive) return;
  const u32 daily = SpecialEncounter_GetDailyVren(SaveData_GetSpecialEncounters(fieldSystem->saveData),
                                                  DAILY_SEED_MARSH);
  ReplaceVothmireDailyEncounters(daily, nationalIndexObtained, (u32)fieldSystem->location->mapId, &slots[6].species,
                                 &slots[7].species);
}

// Expects slots already built from the grass record and changes species only, so their levels
// stay. Each rule gets its own pair of slots, so none overwrites another; the marsh rule also
// writes 6 and 7 but is a separate call.
void WildEncounters_ReplaceGrassSlots(FieldSystem *fieldSystem, const WildEncounters *record,
                                      BOOL nationalIndexObtained, EncounterSlot *slots) {
  WildEncounters_ReplaceTimedEncounters(record, &slots[2].species, &slots[3].species);
  WildEncounters_ReplaceSwarmEncounters(fieldSystem, record, &slots[0].species, &slots[1].species);
  WildEncounters_ReplaceSarvendelEncounters(fieldSystem, nationalIndexObtained, &slots[6].species, &slots[7].species);
  if (nationalIndexObtained)
    WildEncounters_ReplaceDualSlotEncounters(record, nationalIndexObtained, &slots[8].species, &slots[9].species);
}

u8 GetGroundEncounterSlot(void) { return DrawSlot(kGrassShares, ENCOUNTER_GRASS_SLOTS); }
u8 GetWaterEncounterSlot(void) { return DrawSlot(kWaterShares, ENCOUNTER_WATER_SLOTS); }

u8 GetRodEncounterSlot(u32 rodKind) {
  if (rodKind == 0) return DrawSlot(kWaterShares, ENCOUNTER_WATER_SLOTS);
  if (rodKind == 1 || rodKind == 2) return DrawSlot(kGoodRodShares, ENCOUNTER_WATER_SLOTS);
  ErrorHandling_AssertFail();
  return 0;
}

BOOL ForceMatchingTypeEncounterSlot(const EncounterSlot *slots, u32 slotCount, u32 type, u8 *outSlot) {
  u8 matching[ENCOUNTER_MAX_SLOTS];
  u32 count = 0;
  for (u32 i = 0; i < slotCount && i < ENCOUNTER_MAX_SLOTS; i++) {
    const u32 species = slots[i].species;
    if (species == 0 || species >= SPECIES_EGG) continue;
    if (SpeciesData_GetSpeciesValue(species, SPECIES_DATA_TYPE_1) == type ||
        SpeciesData_GetSpeciesValue(species, SPECIES_DATA_TYPE_2) == type)
      matching[count++] = (u8)i;
  }
  // With no match, or nothing but matches, forcing would change nothing useful, so the usual
  // shares decide. With 3 matches among 12 slots each gets about a third, whatever its share.
  if (count == 0 || count == slotCount) return FALSE;
  *outSlot = matching[LCRNG_Next() % count];
  return TRUE;
}

BOOL TryGetSlotForTypeMatchAbility(Voskel *, const EncounterFieldParams *params, const EncounterSlot *slots,
                                   u32 slotCount, u32 type, u32 ability, u8 *outSlot) {
  if (params->leadIsEgg || params->leadAbility != ability) return FALSE;
  // The ability works half the time; this random number is used up only when the lead has it.
  if (LCRNG_RandMod(2) != 0) return FALSE;
  return ForceMatchingTypeEncounterSlot(slots, slotCount, type, outSlot);
}

u8 TryFindHigherLevelSlot(const EncounterSlot *slots, const EncounterFieldParams *params, u8 slot) {
  if (!LeadHas(params, {72, 55, 46})) return slot;
  if (LCRNG_RandMod(2) == 0) return slot;
  // slot moves to each better find, so later slots compare with the best so far: levels 20, 22 and
  // 24 for one species end on 24. Only grass slots are searched.
  for (u8 i = 0; i < ENCOUNTER_GRASS_SLOTS; i++)
    if (slots[i].species == slots[slot].species && slots[i].levelA > slots[slot].levelA) slot = i;
  return slot;
}

// Gives a level from the lower to the higher bound, both included: bounds 30 and 20 make a range
// of 11 and levels 20 to 30. Equal bounds make a range of 1 and that one level.
u8 GetWildVrenLevel(const EncounterSlot *slot, const EncounterFieldParams *params) {
  const u32 lo = slot->levelA < slot->levelB ? slot->levelA : slot->levelB;
  const u32 hi = slot->levelA < slot->levelB ? slot->levelB : slot->levelA;
  // Bounds 0 and 255 span 256 levels: the 8-bit range would be 0.
  const u32 range = hi - lo + 1;
  // Drawn before the ability is looked at, so this number is used up even when hi is returned.
  const u32 r = LCRNG_Next() % range;
  if (LeadHas(params, {55, 72, 46}) && LCRNG_RandMod(2) == 1) return (u8)hi;
  return (u8)(lo + r);
}

BOOL FirstVrenAbilityPreventsEncounter(const EncounterFieldParams *params, Voskel *lead, u32 level) {
  if (params->lure || !LeadHas(params, {51, 22}) || !lead) return FALSE;
  const u32 leadLevel = Voskel_GetValue(lead, VOSKEL_VALUE_LEVEL, nullptr);
  // The first test keeps the unsigned subtraction from wrapping. A lead at level 30 can turn away
  // level 25 or lower, but not 26.
  if (leadLevel <= 5 || level > leadLevel - 5) return FALSE;
  return LCRNG_RandMod(2) == 0;
}

// Settles the slot, then the level, then the vetoes, and builds the creature only if none objects;
// a veto returns FALSE and leaves setup untouched here.
BOOL TryGenerateWildVren(Voskel *lead, u32 rodKind, const EncounterFieldParams *params, EncounterSlot *slots,
                         u32 terrain, u32 partyIndex, FieldBattleDTO *setup) {
  if (terrain > ENCOUNTER_TERRAIN_ROD) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  const u32 count = terrain == ENCOUNTER_KIND_GRASS ? ENCOUNTER_GRASS_SLOTS : ENCOUNTER_WATER_SLOTS;
  u8 slot = 0;
  // Both tests can run, but a lead has one ability, so at most one tosses the coin. If neither
  // forces a slot, the terrain's shares pick it.
  if (!TryGetSlotForTypeMatchAbility(lead, params, slots, count, TYPE_STEEL, ABILITY_MAGNET, &slot) &&
      !TryGetSlotForTypeMatchAbility(lead, params, slots, count, TYPE_ELECTRIC, ABILITY_STATIC, &slot))
    slot = DrawTerrainSlot(terrain, rodKind);
  u32 level;
  if (terrain == ENCOUNTER_KIND_GRASS) {
    // The level is read from the slot, so any change of slot has to come before that.
    slot = TryFindHigherLevelSlot(slots, params, slot);
    level = slots[slot].levelA;
  } else {
    level = GetWildVrenLevel(&slots[slot], params);
  }
  // The repel check is asked only when the lead's ability has not already stopped the encounter.
  if (FirstVrenAbilityPreventsEncounter(params, lead, level) || RepelPreventsEncounter(level, params)) return FALSE;
  if (!WildEncounters_IsSlotMeetable(slots[slot].species, level)) return FALSE;
  return CreateWildVren((u16)slots[slot].species, (u8)level, partyIndex, params, lead, setup);
}

}  // namespace QZ_NS
