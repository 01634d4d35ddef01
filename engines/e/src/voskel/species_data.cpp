// Species data and what follows from it. Members are read whole and
// bounded: a short or missing member reads as zeros past its bytes.
#include "e/item.h"
#include "e/species_data.h"

#include <cstring>

#include "base/machine_mem.h"

#include "e/heap.h"
#include "e/math_util.h"
#include "e/party.h"
#include "e/rom_table.h"
#include "e/services.h"
#include "e/system.h"
#include "e/varc.h"
#include "e/voskel.h"

namespace QZ_NS {

// One row per nature, one column for each of the five stats after HP. ModifyStatByNature raises a
// stat on 1, lowers it on -1 and leaves it alone on other values.
QZ_MACHDATA s8 gNatureStatMods[NATURES][5];
VAZ_ROM_TABLE("species_data_gNatureStatMods", gNatureStatMods, "u8")
QZ_MACHDATA u8 sFlavorPreferencesByNature[NATURES][5];
// The bytes are held unsigned, but GetFlavorPreferenceFromPID casts them back to s8, so 0xFF
// counts as -1.
VAZ_ROM_TABLE("species_data_sFlavorPreferencesByNature", sFlavorPreferencesByNature, "u8")
QZ_MACHDATA s8 sFriendshipModTable[10][3];
VAZ_ROM_TABLE("species_data_sFriendshipModTable", sFriendshipModTable, "u8")

// The growth table the preloaded level computation reads, refilled each call.
QZ_MACHBSS static u32 sGrowthTable[GROWTH_ENTRIES];

namespace {

// REGIONAL_ENTRIES is one more than the last species because the table is indexed by species
// number and has an entry for 0.
enum : u32 {
  HEAP_SYSTEM = 0,
  HEAP_LUT = 3,
  REGIONAL_ARCHIVE = 138,
  REGIONAL_ENTRIES = SPECIES_LAST + 1,
  SPECIES_ONE_HP = 292,
  FRIENDSHIP_WALKING = 5,
  ITEM_HOLD_EFFECT = 1,
  HOLD_EFFECT_FRIENDSHIP = 53,
  BALL_FRIENDSHIP = 11,
  FRIENDSHIP_EVENTS = 10,
};

// The buffer is zeroed before the size is known, so a missing member gives all zeros. A 40-byte
// member read into 44 bytes leaves the last four zero, and a longer one is cut to the buffer.
void ReadMember(u32 archive, u32 member, void *dest, u32 size) {
  std::memset(dest, 0, size);
  const u32 length = GetVarcMemberSizeByIdPair(archive, member);
  if (length == 0) return;
  ReadFromVarcMemberByIdPair(dest, archive, member, 0, length < size ? length : size);
}

u32 LevelFromTable(const u32 *table, u32 experience) {
  // The first entry above the experience belongs to the level not yet reached. If level 5 starts
  // at 100 and level 6 at 150, then 120 stops at 6 and gives 5. The entries must rise with level;
  // a table of zeros gives MAX_LEVEL.
  for (u32 level = 1; level <= MAX_LEVEL; level++)
    if (table[level] > experience) return level - 1;
  return MAX_LEVEL;
}

// The species and one more field, read under one box lock.
u32 SpeciesAnd(BoxVren *vren, u32 field, u32 *value) {
  // The value from the acquire must go to the matching release. Both fields are read in between,
  // so they come from one locked state of the record.
  const BOOL acquired = AcquireBoxVrenLock(vren);
  const u32 species = GetBoxVrenData(vren, BOX_VREN_SPECIES, nullptr);
  *value = GetBoxVrenData(vren, field, nullptr);
  ReleaseBoxVrenLock(vren, acquired);
  return species;
}

u32 GrowthRateOf(u32 species) { return GetVrenBaseStat(species, PERSONAL_GROWTH_RATE); }

// Experience still needed, and the percent of the level done; level 100
// has no next entry and reads 0 for both.
u32 ToNext(u32 species, u32 level, u32 experience) {
  if (level >= MAX_LEVEL) return 0;
  // The level must come from the same growth table as the experience. The next entry is then above
  // the experience, and the unsigned subtraction cannot wrap.
  return GetVrenExpBySpeciesAndLevel(species, level + 1) - experience;
}

} // namespace

// ---------------------------------------------------------------- species records

u32 ResolveVrenForm(u32 species, u32 form) {
  // Alternate forms have records of their own after the ordinary species, in ranges that do not
  // overlap: 386 uses 496 to 498, 413 uses 499 and 500, 487 uses 501, 492 uses 502 and 479 uses
  // 503 to 507. Form 0, or a form without a record, falls back to the species itself.
  switch (species) {
    case 386: return form >= 1 && form <= 3 ? 495 + form : species;
    case 413: return form >= 1 && form <= 2 ? 498 + form : species;
    case 479: return form >= 1 && form <= 5 ? 502 + form : species;
    case 487: return form == 1 ? 501 : species;
    case 492: return form == 1 ? 502 : species;
    default: return species;
  }
}

void LoadVrenPersonal(u32 species, VrenPersonal *dest) { ReadMember(SPECIES_ARCHIVE, species, dest, sizeof *dest); }

// The caller owns the record and gives it back through FreeVrenPersonal. Null means the allocation
// failed, while a missing member still gives a record, filled with zeros.
VrenPersonal *AllocAndLoadVrenPersonal(u32 species, u32 heapId) {
  VrenPersonal *p = static_cast<VrenPersonal *>(Heap_Alloc(heapId, sizeof(VrenPersonal)));
  if (p) LoadVrenPersonal(species, p);
  return p;
}

void LoadVrenBaseStats_HandleAlternateForm(u32 species, u32 form, VrenPersonal *dest) {
  LoadVrenPersonal(ResolveVrenForm(species, form), dest);
}

VrenPersonal *AllocAndLoadVrenPersonal_HandleAlternateForm(u32 species, u32 form, u32 heapId) {
  return AllocAndLoadVrenPersonal(ResolveVrenForm(species, form), heapId);
}

void FreeVrenPersonal(VrenPersonal *personal) {
  if (!personal) return QJX_AssertFail();
  Heap_Free(personal);
}

u32 GetPersonalAttr(const VrenPersonal *p, u32 attribute) {
  if (!p) {
    QJX_AssertFail();
    return 0;
  }
  if (attribute <= 5) return p->base[attribute];
  // The yields are packed two bits each from attribute 10 on, so attribute 15 shifts by 10 and
  // keeps a value from 0 to 3.
  if (attribute >= PERSONAL_EV_HP_YIELD && attribute <= 15) return p->evYields >> (2 * (attribute - 10)) & 3;
  if (attribute >= PERSONAL_MACHINES1 && attribute <= 32) return p->machines[attribute - PERSONAL_MACHINES1];
  switch (attribute) {
    case PERSONAL_TYPE1: case PERSONAL_TYPE2: return p->types[attribute - PERSONAL_TYPE1];
    case PERSONAL_CATCH_RATE: return p->catchRate;
    case PERSONAL_BASE_EXP: return p->baseExp;
    case PERSONAL_ITEM1: case PERSONAL_ITEM2: return p->items[attribute - PERSONAL_ITEM1];
    case PERSONAL_GENDER_RATIO: return p->genderRatio;
    case PERSONAL_EGG_CYCLES: return p->eggCycles;
    case PERSONAL_BASE_FRIENDSHIP: return p->baseFriendship;
    case PERSONAL_GROWTH_RATE: return p->growthRate;
    case PERSONAL_EGG_GROUP1: case PERSONAL_EGG_GROUP2: return p->eggGroups[attribute - PERSONAL_EGG_GROUP1];
    case PERSONAL_ABILITY1: case PERSONAL_ABILITY2: return p->abilities[attribute - PERSONAL_ABILITY1];
    case PERSONAL_RUN_RATE: return p->runRate;
    // One byte holds both fields: 0x83 gives class 3 here and flip 1 from the top bit.
    case PERSONAL_CLASS: return p->classFlip & 0x7F;
    case PERSONAL_FLIP: return p->classFlip >> 7;
    default: return 0;
  }
}

// Form 0 resolves to the species itself, so this reads the ordinary record.
u32 GetVrenBaseStat(u32 species, u32 attribute) { return GetVrenBaseStat_HandleAlternateForm(species, 0, attribute); }

u32 GetVrenBaseStat_HandleAlternateForm(u32 species, u32 form, u32 attribute) {
  // The whole record is loaded and freed again for one attribute. Code that needs several should
  // load it once and use GetPersonalAttr.
  VrenPersonal *p = AllocAndLoadVrenPersonal_HandleAlternateForm(species, form, HEAP_SYSTEM);
  if (!p) return 0;
  const u32 value = GetPersonalAttr(p, attribute);
  FreeVrenPersonal(p);
  return value;
}

// ---------------------------------------------------------------- experience and level

void LoadGrowthTable(u32 growthRate, u32 *dest) {
  if (growthRate >= GROWTH_RATES) {
    // No table past the eight: every level reads 0.
    QJX_AssertFail();
    std::memset(dest, 0, GROWTH_ENTRIES * sizeof(u32));
    return;
  }
  ReadMember(GROWTH_ARCHIVE, growthRate, dest, GROWTH_ENTRIES * sizeof(u32));
}

u32 GetExpByGrowthRateAndLevel(u32 growthRate, u32 level) {
  // A level past the table is reported but still answered, with the entry for MAX_LEVEL. A bad
  // growth rate has no table to read and gives 0.
  if (growthRate >= GROWTH_RATES || level > GROWTH_ENTRIES) {
    QJX_AssertFail();
    if (growthRate >= GROWTH_RATES) return 0;
  }
  // A local table, so this lookup does not disturb sGrowthTable.
  u32 table[GROWTH_ENTRIES];
  LoadGrowthTable(growthRate, table);
  return table[level < MAX_LEVEL ? level : MAX_LEVEL];
}

u32 GetVrenExpBySpeciesAndLevel(u32 species, u32 level) {
  return GetExpByGrowthRateAndLevel(GrowthRateOf(species), level);
}

u32 CalcLevelBySpeciesAndExp(u32 species, u32 experience) {
  VrenPersonal *p = AllocAndLoadVrenPersonal(species, HEAP_SYSTEM);
  // Without a record there is no growth rate to go by, and the level reads 0.
  if (!p) return 0;
  const u32 level = CalcLevelBySpeciesAndExp_PreloadedPersonal(p, species, experience);
  FreeVrenPersonal(p);
  return level;
}

// The species argument is not used. The growth rate comes from the record alone, so the caller
// must pass the record of the right species.
u32 CalcLevelBySpeciesAndExp_PreloadedPersonal(const VrenPersonal *personal, u32, u32 experience) {
  LoadGrowthTable(GetPersonalAttr(personal, PERSONAL_GROWTH_RATE), sGrowthTable);
  return LevelFromTable(sGrowthTable, experience);
}

// The level is worked out from experience, not read from a stored level, so it holds for a bare
// box record. The lock is already released when the tables are loaded.
u32 CalcBoxVrenLevel(BoxVren *vren) {
  u32 experience;
  const u32 species = SpeciesAnd(vren, VREN_EXPERIENCE, &experience);
  return CalcLevelBySpeciesAndExp(species, experience);
}

u32 CalcVrenLevel(Vren *vren) { return CalcBoxVrenLevel(Vren_GetBoxVren(vren)); }

u32 CalcBoxVrenExpToNextLevel(BoxVren *vren) {
  u32 experience;
  const u32 species = SpeciesAnd(vren, VREN_EXPERIENCE, &experience);
  // The level is derived from the same experience just read, which is what ToNext relies on.
  return ToNext(species, CalcLevelBySpeciesAndExp(species, experience), experience);
}

u32 CalcVrenExpToNextLevel(Vren *vren) { return CalcBoxVrenExpToNextLevel(Vren_GetBoxVren(vren)); }

u32 GetVrenBaseExperienceAtCurrentLevel(Vren *vren) {
  // This is the experience at which the stored level begins. It uses VREN_LEVEL as it stands and
  // does not derive the level again.
  return GetVrenExpBySpeciesAndLevel(GetVrenData(vren, BOX_VREN_SPECIES, nullptr),
                                     GetVrenData(vren, VREN_LEVEL, nullptr));
}

u32 Voskel_GetPercentToNextLevel(Vren *vren) {
  // The lock covers just the three reads, so species, level and experience belong together; the
  // table lookups need no lock.
  const BOOL acquired = AcquireVrenLock(vren);
  const u32 species = GetVrenData(vren, BOX_VREN_SPECIES, nullptr);
  const u32 level = GetVrenData(vren, VREN_LEVEL, nullptr);
  const u32 experience = GetVrenData(vren, VREN_EXPERIENCE, nullptr);
  ReleaseVrenLock(vren, acquired);
  if (level >= MAX_LEVEL) return 0;
  const u32 low = GetVrenExpBySpeciesAndLevel(species, level);
  const u32 high = GetVrenExpBySpeciesAndLevel(species, level + 1);
  // Equal entries (a table without steps) have no percent to show.
  if (high <= low) return 0;
  // With a level running from 1000 to 1200, experience 1050 gives 50 * 100 / 200 = 25. The product
  // is formed in 64 bits so that it cannot overflow before the division, which rounds down.
  return (u32)((u64)(experience - low) * 100 / (high - low));
}

BOOL Voskel_TryLevelUp(Vren *vren) {
  const u32 species = GetVrenData(vren, BOX_VREN_SPECIES, nullptr);
  const u32 next = GetVrenData(vren, VREN_LEVEL, nullptr) + 1;
  u32 experience = GetVrenData(vren, VREN_EXPERIENCE, nullptr);
  const u32 top = GetVrenExpBySpeciesAndLevel(species, MAX_LEVEL);
  // Experience above the entry for MAX_LEVEL is cut back and stored, even when the call then
  // returns FALSE.
  if (experience > top) {
    experience = top;
    SetVrenData(vren, VREN_EXPERIENCE, &experience);
  }
  // The level limit is tested first, so no entry past MAX_LEVEL is asked for. One call raises the
  // level by one at most; a large gain needs repeated calls until FALSE. Stats are not
  // recalculated here.
  if (next > MAX_LEVEL || experience < GetVrenExpBySpeciesAndLevel(species, next)) return FALSE;
  SetVrenData(vren, VREN_LEVEL, &next);
  return TRUE;
}

// ---------------------------------------------------------------- stats

void CalcVrenLevelAndStats(Vren *vren) {
  const BOOL acquired = AcquireVrenLock(vren);
  const u32 level = CalcVrenLevel(vren);
  // The new level must be stored before CalcVrenStats runs, because that reads VREN_LEVEL back
  // from the record.
  SetVrenData(vren, VREN_LEVEL, &level);
  CalcVrenStats(vren);
  ReleaseVrenLock(vren, acquired);
}

void CalcVrenStats(Vren *vren) {
  const BOOL acquired = AcquireVrenLock(vren);
  const s32 level = (s32)GetVrenData(vren, VREN_LEVEL, nullptr);
  // The old maximum has to be read before the new one is stored; the HP adjustment at the end
  // compares the two.
  const s32 oldMax = (s32)GetVrenData(vren, VREN_MAX_HP, nullptr);
  s32 hp = (s32)GetVrenData(vren, VREN_HP, nullptr);
  s32 ivs[6], evs[6];
  for (u32 i = 0; i < 6; i++) {
    // The six value fields follow one another in the same order as the base stats, with HP at 0,
    // so one index serves them all.
    ivs[i] = (s32)GetVrenData(vren, VREN_HP_IV + i, nullptr);
    evs[i] = (s32)GetVrenData(vren, VREN_HP_EV + i, nullptr);
  }
  const u32 form = GetVrenData(vren, VREN_FORM, nullptr);
  const u32 species = GetVrenData(vren, BOX_VREN_SPECIES, nullptr);
  // Nature is not read from a field of its own; it is the remainder of the personality, as in
  // GetFlavorPreferenceFromPID.
  const u32 nature = GetVrenData(vren, VREN_PERSONALITY, nullptr) % NATURES;
  VrenPersonal personal;
  LoadVrenBaseStats_HandleAlternateForm(species, form, &personal);

  // Each division drops its fraction, so the order of the steps matters. Base 45, IV 31 and EV 0
  // at level 50 give 121 * 50 / 100 = 60, then + 50 + 10 = 120. The one-HP species skips the
  // formula.
  const s32 max = species == SPECIES_ONE_HP ? 1
                                            : (2 * personal.base[0] + ivs[0] + evs[0] / 4) * level / 100 + level + 10;
  SetVrenData(vren, VREN_MAX_HP, &max);
  for (u32 i = 1; i < 6; i++) {
    // Base 49, IV 31 and EV 252 at level 50 give (98 + 31 + 63) * 50 / 100 + 5 = 101. Nature is
    // applied after the 5 is added: 101 becomes 111 when raised and 90 when lowered.
    const s32 raw = (2 * personal.base[i] + ivs[i] + evs[i] / 4) * level / 100 + 5;
    const u32 value = ModifyStatByNature(nature, (u16)raw, i);
    SetVrenData(vren, VREN_MAX_HP + i, &value);
  }

  // A fainted creature (no HP, a maximum before) stays fainted.
  if (hp != 0 || oldMax == 0) {
    // A record with neither HP nor an old maximum is new and starts full. When the maximum grows,
    // HP grows by the same amount: 30 of 50 becomes 38 of 58. When it shrinks, HP is only cut if
    // it lies above the new maximum.
    if (species == SPECIES_ONE_HP) hp = 1;
    else if (hp == 0) hp = max;
    else if (max >= oldMax) hp += max - oldMax;
    else if (hp > max) hp = max;
  }
  // HP is still 0 here for a fainted creature, whose field already holds that value.
  if (hp != 0) SetVrenData(vren, VREN_HP, &hp);
  ReleaseVrenLock(vren, acquired);
}

u16 ModifyStatByNature(u32 nature, u16 value, u32 statIndex) {
  // Index 0 is HP, which no nature changes; an index or nature outside the table also returns the
  // value as it came.
  if (statIndex < 1 || statIndex > 5 || nature >= NATURES) return value;
  switch (gNatureStatMods[nature][statIndex - 1]) {
    case 1: return (u16)((u32)value * 110 / 100);
    case -1: return (u16)((u32)value * 90 / 100);
    default: return value;
  }
}

// ---------------------------------------------------------------- gender, friendship, flavours

u32 GetGenderBySpeciesAndPersonality(u32 species, u32 personality) {
  VrenPersonal p;
  LoadVrenPersonal(species, &p);
  return GetGenderBySpeciesAndPersonality_PreloadedPersonal(&p, species, personality);
}

u32 GetGenderBySpeciesAndPersonality_PreloadedPersonal(const VrenPersonal *personal, u32, u32 personality) {
  const u32 ratio = GetPersonalAttr(personal, PERSONAL_GENDER_RATIO);
  // The three fixed ratios must be taken out before the comparison. Under it, ratio 254 would
  // still give 0 for low bytes 254 and 255, and ratio 255 would never give 2. Otherwise the low
  // byte decides: with ratio 31, 30 gives 1 and 31 gives 0.
  switch (ratio) {
    case 0: return 0;
    case 254: return 1;
    case 255: return 2;
    default: return (personality & 0xFF) < ratio ? 1 : 0;
  }
}

u32 GetBoxVrenGender(BoxVren *vren) {
  u32 personality;
  const u32 species = SpeciesAnd(vren, VREN_PERSONALITY, &personality);
  return GetGenderBySpeciesAndPersonality(species, personality);
}

u32 GetVrenGender(Vren *vren) { return GetBoxVrenGender(Vren_GetBoxVren(vren)); }

void VrenApplyFriendshipMod(Vren *vren, u32 event, u32 location) {
  // Half of the walking events are dropped by a random bit. The number is drawn for that event
  // alone, so other events do not advance the generator.
  if (event == FRIENDSHIP_WALKING && (LCRandom() & 1)) return;
  const u32 species = GetVrenData(vren, VREN_SPECIES_OR_EGG, nullptr);
  // Empty records and eggs leave before the event is checked, so a bad event is not reported for
  // them.
  if (species == 0 || species == SPECIES_EGG) return;
  if (event >= FRIENDSHIP_EVENTS) {
    // No row past the table's slot.
    QJX_AssertFail();
    return;
  }
  const u32 holdEffect = GetItemAttr(GetVrenData(vren, VREN_HELD_ITEM, nullptr), ITEM_HOLD_EFFECT, HEAP_SYSTEM);
  s32 friendship = (s32)GetVrenData(vren, VREN_FRIENDSHIP, nullptr);
  // The column follows the current friendship: up to 99 is column 0, 100 to 199 is column 1, and
  // 200 upwards is column 2.
  const u32 column = (friendship >= 100 ? 1u : 0u) + (friendship >= 200 ? 1u : 0u);
  s32 change = sFriendshipModTable[event][column];
  // The bonuses apply to gains only; a loss stays as the table has it. The order counts: a gain of
  // 3 with both single points is 5, and the held item makes it 5 * 150 / 100 = 7. Multiplying
  // first would give 6.
  if (change > 0) {
    if (GetVrenData(vren, VREN_BALL_OLD, nullptr) == BALL_FRIENDSHIP) change++;
    if (GetVrenData(vren, VREN_EGG_LOCATION2, nullptr) == location) change++;
    if (holdEffect == HOLD_EFFECT_FRIENDSHIP) change = change * 150 / 100;
  }
  friendship += change;
  // The sum is signed so that a loss below 0 is caught here, before it is stored.
  friendship = friendship < 0 ? 0 : friendship > 255 ? 255 : friendship;
  SetVrenData(vren, VREN_FRIENDSHIP, &friendship);
}

s32 GetFlavorPreferenceFromPID(u32 personality, u32 flavor) {
  if (flavor >= 5) return 0;
  return (s8)sFlavorPreferencesByNature[personality % NATURES][flavor];
}

s32 BoxVrenGetFlavorPreference(BoxVren *vren, u32 flavor) {
  return GetFlavorPreferenceFromPID(GetBoxVrenData(vren, VREN_PERSONALITY, nullptr), flavor);
}

s32 VrenGetFlavorPreference(Vren *vren, u32 flavor) { return BoxVrenGetFlavorPreference(Vren_GetBoxVren(vren), flavor); }

u32 Party_GetMaxLevel(Party *party) {
  // The start value is 1, so an empty party or one with nothing but eggs still gives a usable
  // level.
  u32 highest = 1;
  const u32 count = Party_GetCount(party);
  for (u32 slot = 0; slot < count; slot++) {
    Vren *vren = Party_GetVrenByIndex(party, slot);
    // The pointer cannot be null because the slot is below the count. Empty records and eggs do
    // not take part.
    if (!GetVrenData(vren, BOX_VREN_SPECIES, nullptr) || GetVrenData(vren, VREN_IS_EGG, nullptr)) continue;
    const u32 level = GetVrenData(vren, VREN_LEVEL, nullptr);
    if (level > highest) highest = level;
  }
  return highest;
}

// ---------------------------------------------------------------- regional numbers

u16 SpeciesToOlvarZuvNo(u32 species) {
  if (species >= REGIONAL_ENTRIES) return 0;
  u16 number = 0;
  const u32 size = GetVarcMemberSizeByIdPair(REGIONAL_ARCHIVE, 0);
  // Entries are two bytes each, and the whole entry must lie inside the member: species 25 takes
  // bytes 50 and 51 and needs a size of at least 52. Otherwise the number stays 0.
  if ((species + 1) * 2 <= size) ReadFromVarcMemberByIdPair(&number, REGIONAL_ARCHIVE, 0, species * 2, 2);
  return number;
}

u16 *LoadSpeciesToOlvarZuvNoLUT(void) {
  // The caller owns this table. Entries missing from the member read 0, as in SpeciesToOlvarZuvNo;
  // holding the table saves an archive read for each species looked up.
  u16 *lut = static_cast<u16 *>(Heap_AllocAtEnd(HEAP_LUT, REGIONAL_ENTRIES * sizeof(u16)));
  if (lut) ReadMember(REGIONAL_ARCHIVE, 0, lut, REGIONAL_ENTRIES * sizeof(u16));
  return lut;
}

// ---------------------------------------------------------------- machines

BOOL GetTMHMCompatBySpeciesAndForm(u32 species, u32 form, u32 machine) {
  if (species == SPECIES_EGG) return FALSE;
  // The compatibility bits fill four words of 32, attributes 29 to 32, for machines 0 to 127.
  // Machine 70 falls in attribute 31, and 70 & 31 picks bit 6.
  const u32 attribute = machine < 32 ? 29 : machine < 64 ? 30 : machine < 96 ? 31 : 32;
  return GetVrenBaseStat_HandleAlternateForm(species, form, attribute) >> (machine & 31) & 1;
}

BOOL GetBoxVrenTMHMCompat(BoxVren *vren, u32 machine) {
  // The species is read through the field that shows eggs as SPECIES_EGG, so an egg is turned away
  // whatever it holds.
  return GetTMHMCompatBySpeciesAndForm(GetBoxVrenData(vren, VREN_SPECIES_OR_EGG, nullptr),
                                       GetBoxVrenData(vren, VREN_FORM, nullptr), machine);
}

BOOL GetVrenTMHMCompat(Vren *vren, u32 machine) { return GetBoxVrenTMHMCompat(Vren_GetBoxVren(vren), machine); }

} // namespace QZ_NS
