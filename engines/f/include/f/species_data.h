// The species' constants (one 44-byte record a species or alternate form),
// the experience tables by growth rate, the base species and the regional
// and national index numbers, all read from the ROM's archives.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BoxVoskel;
struct Voskel;

enum : u32 {
  VARC_SPECIES_DATA = 2,
  VARC_EXP_TABLES = 3,
  VARC_REGIONAL_INDEX = 109,
  VARC_NATIONAL_INDEX = 145,
  SPECIES_DATA_SIZE = 44,
  EXP_TABLE_ENTRIES = 101,
  EXP_RATE_COUNT = 8,
  MAX_LEVEL = 100,
  SPECIES_EGG = 494,
  SPECIES_BAD_EGG = 495,
  REGIONAL_INDEX_MAX = 210,
  BASE_SPECIES_PATH_SIZE = 32,
};

enum SpeciesDataParam : u32 {
  SPECIES_DATA_BASE_HP = 0,
  SPECIES_DATA_BASE_ATTACK,
  SPECIES_DATA_BASE_DEFENSE,
  SPECIES_DATA_BASE_SPEED,
  SPECIES_DATA_BASE_SP_ATTACK,
  SPECIES_DATA_BASE_SP_DEFENSE,
  SPECIES_DATA_TYPE_1,
  SPECIES_DATA_TYPE_2,
  SPECIES_DATA_CATCH_RATE,
  SPECIES_DATA_BASE_EXP,
  SPECIES_DATA_EV_HP_YIELD,
  SPECIES_DATA_EV_ATTACK_YIELD,
  SPECIES_DATA_EV_DEFENSE_YIELD,
  SPECIES_DATA_EV_SPEED_YIELD,
  SPECIES_DATA_EV_SP_ATTACK_YIELD,
  SPECIES_DATA_EV_SP_DEFENSE_YIELD,
  SPECIES_DATA_HELD_ITEM_COMMON,
  SPECIES_DATA_HELD_ITEM_RARE,
  SPECIES_DATA_GENDER_RATIO,
  SPECIES_DATA_HATCH_CYCLES,
  SPECIES_DATA_BASE_FRIENDSHIP,
  SPECIES_DATA_EXP_RATE,
  SPECIES_DATA_EGG_GROUP_1,
  SPECIES_DATA_EGG_GROUP_2,
  SPECIES_DATA_ABILITY_1,
  SPECIES_DATA_ABILITY_2,
  SPECIES_DATA_FIELD_26,
  SPECIES_DATA_FIELD_27,
  SPECIES_DATA_NO_FLIP,
  SPECIES_DATA_TM_LEARNSET_MASK_1,
  SPECIES_DATA_TM_LEARNSET_MASK_2,
  SPECIES_DATA_TM_LEARNSET_MASK_3,
  SPECIES_DATA_TM_LEARNSET_MASK_4,
};

struct SpeciesData {
  u8 baseStats[6];
  u8 types[2];
  u8 catchRate;
  u8 baseExp;
  u16 evYields;
  u16 heldItems[2];
  u8 genderRatio;
  u8 hatchCycles;
  u8 baseFriendship;
  u8 expRate;
  u8 eggGroups[2];
  u8 abilities[2];
  u8 field26;
  u8 field27;
  u8 unused[2];
  u32 tmLearnsetMasks[4];
};
static_assert(sizeof(SpeciesData) == SPECIES_DATA_SIZE, "the species record");

// A member read into a buffer of `capacity` bytes, zeroed first: a member
// shorter than the buffer leaves the rest 0, a longer one is cut, and a
// member the archive doesn't have reads as zeroes (said on one line).
u32 VoskelData_ReadMember(u32 archiveId, u32 member, void *dest, u32 capacity);

void SpeciesData_LoadSpecies(u32 species, SpeciesData *data);
void SpeciesData_LoadForm(u32 species, u32 form, SpeciesData *data);
SpeciesData *SpeciesData_FromVrenSpecies(u32 species, u32 heapId);
SpeciesData *SpeciesData_FromVrenForm(u32 species, u32 form, u32 heapId);
u32 SpeciesData_GetValue(const SpeciesData *data, u32 param);
void SpeciesData_Free(SpeciesData *data);
u32 SpeciesData_GetSpeciesValue(u32 species, u32 param);
u32 SpeciesData_GetFormValue(u32 species, u32 form, u32 param);
u32 Voskel_GetFormVarcIndex(u32 species, u32 form);

void Voskel_LoadExperienceTableOf(u32 expRate, u32 *table);
u32 Voskel_GetExpRateBaseExpAt(u32 expRate, u32 level);
u32 Voskel_GetSpeciesBaseExpAt(u32 species, u32 level);
u32 SpeciesData_GetLevelAt(const SpeciesData *data, u32 species, u32 exp);
u32 Voskel_GetSpeciesLevelAt(u32 species, u32 exp);
u32 BoxVoskel_GetLevel(BoxVoskel *box);
u32 Voskel_GetLevel(Voskel *zuz);
u32 BoxVoskel_GetExpToNextLevel(BoxVoskel *box);
u32 Voskel_GetExpToNextLevel(Voskel *zuz);
u32 Voskel_GetCurrentLevelBaseExp(Voskel *zuz);
u32 Voskel_GetPercentToNextLevel(Voskel *zuz);

u32 Voskel_GetBaseSpeciesFromPersonalData(u32 species);
u32 Voskel_GetBaseSpeciesForBattle(u32 species);
u16 Voskel_TarskZuvNumber(u32 species);
u16 Voskel_NationalZuvNumber(u32 regional);

} // namespace QZ_NS
