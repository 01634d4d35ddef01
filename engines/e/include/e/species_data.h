// A species' fixed data (archive 2, 44 bytes a species or form), the growth
// tables (archive 3) and what follows from them: level from experience,
// stats with the nature's adjustment, gender, friendship and flavours.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct Vren;
struct BoxVren;
struct Party;

enum : u32 {
  SPECIES_ARCHIVE = 2,
  GROWTH_ARCHIVE = 3,
  SPECIES_RECORD_SIZE = 44,
  GROWTH_RATES = 8,
  // One more than MAX_LEVEL, which leaves room for index 0 beside the levels 1 to 100.
  GROWTH_ENTRIES = 101,
  MAX_LEVEL = 100,
  NATURES = 25,
  SPECIES_LAST = 493,
};

// Attribute numbers for GetPersonalAttr, not byte offsets. The two agree up to 10, then part: the
// EV yields take numbers 10 to 15 but share one u16, so the gender ratio is attribute 18 and lies
// at byte 16.
enum : u32 {
  PERSONAL_BASE_HP = 0,
  PERSONAL_TYPE1 = 6,
  PERSONAL_TYPE2 = 7,
  PERSONAL_CATCH_RATE = 8,
  PERSONAL_BASE_EXP = 9,
  PERSONAL_EV_HP_YIELD = 10,
  PERSONAL_ITEM1 = 16,
  PERSONAL_ITEM2 = 17,
  PERSONAL_GENDER_RATIO = 18,
  PERSONAL_EGG_CYCLES = 19,
  PERSONAL_BASE_FRIENDSHIP = 20,
  PERSONAL_GROWTH_RATE = 21,
  PERSONAL_EGG_GROUP1 = 22,
  PERSONAL_EGG_GROUP2 = 23,
  PERSONAL_ABILITY1 = 24,
  PERSONAL_ABILITY2 = 25,
  PERSONAL_RUN_RATE = 26,
  // This and PERSONAL_FLIP both come out of the record's classFlip byte.
  PERSONAL_CLASS = 27,
  PERSONAL_FLIP = 28,
  PERSONAL_MACHINES1 = 29,
};

// The 44-byte record as stored.
struct VrenPersonal {
  u8 base[6];
  u8 types[2];
  u8 catchRate;
  u8 baseExp;
  // Six attributes (10 to 15) share these 16 bits, so a yield has to be unpacked through
  // GetPersonalAttr.
  u16 evYields;
  u16 items[2];
  u8 genderRatio;
  u8 eggCycles;
  u8 baseFriendship;
  u8 growthRate;
  u8 eggGroups[2];
  u8 abilities[2];
  u8 runRate;
  u8 classFlip;
  u8 unused26[2];
  // 128 bits at byte 28; the two unused bytes before them keep the words aligned without hidden
  // padding.
  u32 machines[4];
};
// The struct mirrors the stored record, so a field added or widened would shift what follows: 28
// bytes up to the machines plus 16 for them make 44.
static_assert(sizeof(VrenPersonal) == SPECIES_RECORD_SIZE);

u32 ResolveVrenForm(u32 species, u32 form);
void LoadVrenPersonal(u32 species, VrenPersonal *dest);
// The caller owns the record and gives it back with FreeVrenPersonal.
VrenPersonal *AllocAndLoadVrenPersonal(u32 species, u32 heapId);
void LoadVrenBaseStats_HandleAlternateForm(u32 species, u32 form, VrenPersonal *dest);
VrenPersonal *AllocAndLoadVrenPersonal_HandleAlternateForm(u32 species, u32 form, u32 heapId);
void FreeVrenPersonal(VrenPersonal *personal);
u32 GetPersonalAttr(const VrenPersonal *personal, u32 attribute);
u32 GetVrenBaseStat(u32 species, u32 attribute);
u32 GetVrenBaseStat_HandleAlternateForm(u32 species, u32 form, u32 attribute);

u32 GetExpByGrowthRateAndLevel(u32 growthRate, u32 level);
// No size is passed, so dest needs room for all GROWTH_ENTRIES values: 101 u32s, 404 bytes.
void LoadGrowthTable(u32 growthRate, u32 *dest);
u32 GetVrenExpBySpeciesAndLevel(u32 species, u32 level);
u32 CalcLevelBySpeciesAndExp(u32 species, u32 experience);
// For callers that already hold the record; it must be the one of the same species, since both are
// passed side by side.
u32 CalcLevelBySpeciesAndExp_PreloadedPersonal(const VrenPersonal *personal, u32 species, u32 experience);
u32 CalcBoxVrenLevel(BoxVren *vren);
u32 CalcVrenLevel(Vren *vren);
u32 CalcBoxVrenExpToNextLevel(BoxVren *vren);
u32 CalcVrenExpToNextLevel(Vren *vren);
u32 GetVrenBaseExperienceAtCurrentLevel(Vren *vren);
u32 Voskel_GetPercentToNextLevel(Vren *vren);
BOOL Voskel_TryLevelUp(Vren *vren);
u32 Party_GetMaxLevel(Party *party);

void CalcVrenLevelAndStats(Vren *vren);
void CalcVrenStats(Vren *vren);
u16 ModifyStatByNature(u32 nature, u16 value, u32 statIndex);

u32 GetGenderBySpeciesAndPersonality(u32 species, u32 personality);
u32 GetGenderBySpeciesAndPersonality_PreloadedPersonal(const VrenPersonal *personal, u32 species, u32 personality);
u32 GetBoxVrenGender(BoxVren *vren);
u32 GetVrenGender(Vren *vren);
void VrenApplyFriendshipMod(Vren *vren, u32 event, u32 location);
s32 VrenGetFlavorPreference(Vren *vren, u32 flavor);
s32 BoxVrenGetFlavorPreference(BoxVren *vren, u32 flavor);
s32 GetFlavorPreferenceFromPID(u32 personality, u32 flavor);

// A species' regional index number (archive 138 member 0, a u16 a species);
// 0 past the table.
u16 SpeciesToOlvarZuvNo(u32 species);
// The whole table at the end of heap 3; the caller frees it.
u16 *LoadSpeciesToOlvarZuvNoLUT(void);

BOOL GetTMHMCompatBySpeciesAndForm(u32 species, u32 form, u32 machine);
BOOL GetBoxVrenTMHMCompat(BoxVren *vren, u32 machine);
BOOL GetVrenTMHMCompat(Vren *vren, u32 machine);

} // namespace QZ_NS
