// The species' constants and experience tables. Members are read into
// fixed buffers and never past them: a member the archive lacks reads as
// zeroes, with one line from the archive reader.
#include "f/species_data.h"

#include <cstring>

#include "base/machine_mem.h"
#include "fs/fs_file.h"
#include "host/asset.h"

#include "f/heap.h"
#include "f/services.h"
#include "f/varc.h"
#include "f/voskel.h"

namespace QZ_NS {

namespace {
// Reads species records, experience tables and index numbers from the archives and answers
// questions about them. Most lookups load what they need, take one value and free the block again,
// so nothing is cached between calls. VoskelData_ReadMember is the common way in for records and
// tables, and its zero fill gives missing data a defined value. Levels are worked out from
// experience by searching the table for the species' growth rate, and the experience queries build
// on that.
enum : u32 { HEAP_SYSTEM = 0, FROM_START = 0 };
} // namespace

// The base-species file's path, from the ROM.
QZ_MACHDATA static char sBaseSpeciesPath[BASE_SPECIES_PATH_SIZE];
QZ_ASSET(QZ_GAME_CODE, "species_data_sBaseSpeciesPath", sBaseSpeciesPath, "u8")

// The level lookup's table, shared by every call.
QZ_MACHBSS static u32 sLevelExpTable[EXP_TABLE_ENTRIES];

// Clears the whole capacity before reading, so the destination must really be that large even if
// the member is shorter. Returns the bytes read, which lets a caller tell how much is data and how
// much is filling.
u32 VoskelData_ReadMember(u32 archiveId, u32 member, void *dest, u32 capacity) {
  std::memset(dest, 0, capacity);
  u32 n = VARC_GetMemberSizeByIndexPair(archiveId, member);
  if (n > capacity) n = capacity;
  // A read of size 0 would mean the whole member.
  if (n) VARC_ReadFromMemberByIndexPair(dest, archiveId, member, 0, n);
  return n;
}

// Other forms have records of their own at 496 to 507: species 386 form 2 gives 497, and species
// 479 form 5 gives 507. Form 0, or a form not listed, falls back to the species' own record.
u32 Voskel_GetFormVarcIndex(u32 species, u32 form) {
  switch (species) {
  case 386: return form >= 1 && form <= 3 ? 495 + form : species;
  case 413: return form >= 1 && form <= 2 ? 498 + form : species;
  case 487: return form == 1 ? 501 : species;
  case 492: return form == 1 ? 502 : species;
  case 479: return form >= 1 && form <= 5 ? 502 + form : species;
  default: return species;
  }
}

void SpeciesData_LoadSpecies(u32 species, SpeciesData *data) {
  VoskelData_ReadMember(VARC_SPECIES_DATA, species, data, sizeof *data);
}

void SpeciesData_LoadForm(u32 species, u32 form, SpeciesData *data) {
  VoskelData_ReadMember(VARC_SPECIES_DATA, Voskel_GetFormVarcIndex(species, form), data, sizeof *data);
}

// The caller owns the block and gives it back with SpeciesData_Free; null means the heap had no
// room.
SpeciesData *SpeciesData_FromVrenSpecies(u32 species, u32 heapId) {
  SpeciesData *data = (SpeciesData *)Heap_Alloc(heapId, sizeof(SpeciesData));
  if (data) SpeciesData_LoadSpecies(species, data);
  return data;
}

SpeciesData *SpeciesData_FromVrenForm(u32 species, u32 form, u32 heapId) {
  SpeciesData *data = (SpeciesData *)Heap_Alloc(heapId, sizeof(SpeciesData));
  if (data) SpeciesData_LoadForm(species, form, data);
  return data;
}

u32 SpeciesData_GetValue(const SpeciesData *data, u32 param) {
  if (!data) {
    ErrorHandling_AssertFail();
    return 0;
  }
  // The base stats are numbered from 0 in the order of the array, so the parameter is the index.
  if (param <= SPECIES_DATA_BASE_SP_DEFENSE) return data->baseStats[param];
  if (param >= SPECIES_DATA_EV_HP_YIELD && param <= SPECIES_DATA_EV_SP_DEFENSE_YIELD)
    return (data->evYields >> (2 * (param - SPECIES_DATA_EV_HP_YIELD))) & 3;
  if (param >= SPECIES_DATA_TM_LEARNSET_MASK_1 && param <= SPECIES_DATA_TM_LEARNSET_MASK_4)
    return data->tmLearnsetMasks[param - SPECIES_DATA_TM_LEARNSET_MASK_1];
  switch (param) {
  case SPECIES_DATA_TYPE_1: return data->types[0];
  case SPECIES_DATA_TYPE_2: return data->types[1];
  case SPECIES_DATA_CATCH_RATE: return data->catchRate;
  case SPECIES_DATA_BASE_EXP: return data->baseExp;
  case SPECIES_DATA_HELD_ITEM_COMMON: return data->heldItems[0];
  case SPECIES_DATA_HELD_ITEM_RARE: return data->heldItems[1];
  case SPECIES_DATA_GENDER_RATIO: return data->genderRatio;
  case SPECIES_DATA_HATCH_CYCLES: return data->hatchCycles;
  case SPECIES_DATA_BASE_FRIENDSHIP: return data->baseFriendship;
  case SPECIES_DATA_EXP_RATE: return data->expRate;
  case SPECIES_DATA_EGG_GROUP_1: return data->eggGroups[0];
  case SPECIES_DATA_EGG_GROUP_2: return data->eggGroups[1];
  case SPECIES_DATA_ABILITY_1: return data->abilities[0];
  case SPECIES_DATA_ABILITY_2: return data->abilities[1];
  case SPECIES_DATA_FIELD_26: return data->field26;
  // One byte carries two values: 0x85 gives 5 here and 1 for SPECIES_DATA_NO_FLIP.
  case SPECIES_DATA_FIELD_27: return data->field27 & 0x7F;
  case SPECIES_DATA_NO_FLIP: return data->field27 >> 7;
  default: return 0;
  }
}

void SpeciesData_Free(SpeciesData *data) {
  if (!data) {
    ErrorHandling_AssertFail();
    return;
  }
  Heap_Free(data);
}

// Takes over the block and frees it. Null is answered here with 0, since passing it on would raise
// a report for what is only a failed allocation.
static u32 ValueOf(SpeciesData *data, u32 param) {
  if (!data) return 0;
  const u32 v = SpeciesData_GetValue(data, param);
  SpeciesData_Free(data);
  return v;
}

// Every call allocates and reads a whole record. For several values of one species, load the
// record once and use SpeciesData_GetValue.
u32 SpeciesData_GetSpeciesValue(u32 species, u32 param) {
  return ValueOf(SpeciesData_FromVrenSpecies(species, HEAP_SYSTEM), param);
}

u32 SpeciesData_GetFormValue(u32 species, u32 form, u32 param) {
  return ValueOf(SpeciesData_FromVrenForm(species, form, HEAP_SYSTEM), param);
}

// ---------------------------------------------------------------- experience

void Voskel_LoadExperienceTableOf(u32 expRate, u32 *table) {
  // The report doesn't stop the read, so the table is still cleared and filled with whatever that
  // member gives.
  if (expRate >= EXP_RATE_COUNT) ErrorHandling_AssertFail();
  VoskelData_ReadMember(VARC_EXP_TABLES, expRate, table, EXP_TABLE_ENTRIES * sizeof(u32));
}

u32 Voskel_GetExpRateBaseExpAt(u32 expRate, u32 level) {
  if (expRate >= EXP_RATE_COUNT) ErrorHandling_AssertFail();
  // The table ends at level 100: a level past it is reported and reads the
  // last entry.
  if (level > MAX_LEVEL) {
    ErrorHandling_AssertFail();
    level = MAX_LEVEL;
  }
  // Uses a heap block of its own and not the shared level table, so a lookup here leaves that
  // table alone.
  u32 *table = (u32 *)Heap_Alloc(HEAP_SYSTEM, EXP_TABLE_ENTRIES * sizeof(u32));
  if (!table) return 0;
  Voskel_LoadExperienceTableOf(expRate, table);
  const u32 v = table[level];
  Heap_Free(table);
  return v;
}

u32 Voskel_GetSpeciesBaseExpAt(u32 species, u32 level) {
  return Voskel_GetExpRateBaseExpAt(SpeciesData_GetSpeciesValue(species, SPECIES_DATA_EXP_RATE), level);
}

// Each call overwrites the shared table, so two calls must not run at once. The unnamed argument
// is ignored; the growth rate comes from the record.
u32 SpeciesData_GetLevelAt(const SpeciesData *data, u32, u32 exp) {
  Voskel_LoadExperienceTableOf(SpeciesData_GetValue(data, SPECIES_DATA_EXP_RATE), sLevelExpTable);
  // Stops at the first level that costs more than exp. If entries 1 to 3 hold 0, 8 and 27, exp 10
  // stops at 3 and gives 2. Past the last entry the loop ends at 101 and gives 100; the level test
  // must come first, or entry 101 would be read.
  u32 level = 1;
  while (level <= MAX_LEVEL && sLevelExpTable[level] <= exp) level++;
  return level - 1;
}

u32 Voskel_GetSpeciesLevelAt(u32 species, u32 exp) {
  SpeciesData *data = SpeciesData_FromVrenSpecies(species, HEAP_SYSTEM);
  // 0 stands for a failed allocation.
  if (!data) return 0;
  const u32 level = SpeciesData_GetLevelAt(data, species, exp);
  SpeciesData_Free(data);
  return level;
}

u32 BoxVoskel_GetLevel(BoxVoskel *box) {
  // Both values are read inside one context, and what Enter returned must go back to Exit.
  const BOOL entered = BoxVoskel_EnterDecryptionContext(box);
  const u32 species = BoxVoskel_GetValue(box, VOSKEL_VALUE_SPECIES, nullptr);
  const u32 exp = BoxVoskel_GetValue(box, VOSKEL_VALUE_EXPERIENCE, nullptr);
  BoxVoskel_ExitDecryptionContext(box, entered);
  return Voskel_GetSpeciesLevelAt(species, exp);
}

u32 Voskel_GetLevel(Voskel *zuz) { return BoxVoskel_GetLevel(Voskel_GetBoxVoskel(zuz)); }

// A creature at level 100 has no next level: nothing more to gain.
u32 BoxVoskel_GetExpToNextLevel(BoxVoskel *box) {
  const BOOL entered = BoxVoskel_EnterDecryptionContext(box);
  const u32 species = BoxVoskel_GetValue(box, VOSKEL_VALUE_SPECIES, nullptr);
  const u32 exp = BoxVoskel_GetValue(box, VOSKEL_VALUE_EXPERIENCE, nullptr);
  BoxVoskel_ExitDecryptionContext(box, entered);
  const u32 level = Voskel_GetSpeciesLevelAt(species, exp);
  if (level >= MAX_LEVEL) return 0;
  // The level found is the highest whose entry is not above exp, so with the lookups done the next
  // entry is larger and the subtraction doesn't wrap.
  return Voskel_GetSpeciesBaseExpAt(species, level + 1) - exp;
}

u32 Voskel_GetExpToNextLevel(Voskel *zuz) { return BoxVoskel_GetExpToNextLevel(Voskel_GetBoxVoskel(zuz)); }

// Relies on the record's level value, where BoxVoskel_GetLevel works the level out from the
// experience.
u32 Voskel_GetCurrentLevelBaseExp(Voskel *zuz) {
  const u32 species = Voskel_GetValue(zuz, VOSKEL_VALUE_SPECIES, nullptr);
  const u32 level = Voskel_GetValue(zuz, VOSKEL_VALUE_LEVEL, nullptr);
  return Voskel_GetSpeciesBaseExpAt(species, level);
}

// Level 100, or a table whose two entries agree, gives 0 rather than a
// look past the table or a division by zero.
u32 Voskel_GetPercentToNextLevel(Voskel *zuz) {
  const BOOL entered = Voskel_EnterDecryptionContext(zuz);
  const u32 species = Voskel_GetValue(zuz, VOSKEL_VALUE_SPECIES, nullptr);
  const u32 level = Voskel_GetValue(zuz, VOSKEL_VALUE_LEVEL, nullptr);
  const u32 exp = Voskel_GetValue(zuz, VOSKEL_VALUE_EXPERIENCE, nullptr);
  Voskel_ExitDecryptionContext(zuz, entered);
  if (level >= MAX_LEVEL) return 0;
  const u32 cur = Voskel_GetSpeciesBaseExpAt(species, level);
  const u32 next = Voskel_GetSpeciesBaseExpAt(species, level + 1);
  if (next == cur) return 0;
  // Rounds down: with entries 1000 and 1200, exp 1050 gives 50 * 100 / 200 = 25. The experience
  // must not be below the current level's entry, as the subtraction is unsigned.
  return (exp - cur) * 100 / (next - cur);
}

// ---------------------------------------------------------------- base species and index numbers

u32 Voskel_GetBaseSpeciesFromPersonalData(u32 species) {
  if (species >= SPECIES_EGG) ErrorHandling_AssertFail();
  FS_File f;
  FS_InitFile(&f);
  // The stored path has a fixed size and need not end in a zero, so the copy has room for one
  // more.
  char path[BASE_SPECIES_PATH_SIZE + 1];
  std::memcpy(path, sBaseSpeciesPath, BASE_SPECIES_PATH_SIZE);
  path[BASE_SPECIES_PATH_SIZE] = 0;
  if (!FS_OpenFile(&f, path)) return species;
  u16 base = (u16)species;
  // The value is set again because a short read may already have changed part of it.
  if (!FS_SeekFile(&f, (s32)(2 * species), FROM_START) || FS_ReadFile(&f, &base, 2) != 2) base = (u16)species;
  FS_CloseFile(&f);
  return base;
}

u32 Voskel_GetBaseSpeciesForBattle(u32 species) {
  switch (species) {
  // These are their own base in battle, whatever the file says, which lets them through the rule
  // against evolved creatures.
  case 113: case 122: case 143: case 183: case 185: case 202: case 226: case 315: case 358: return species;
  default: return Voskel_GetBaseSpeciesFromPersonalData(species);
  }
}

u16 Voskel_TarskZuvNumber(u32 species) {
  // Starts at 0 so that a read that delivers nothing gives 0.
  u16 n = 0;
  VARC_ReadFromMemberByIndexPair(&n, VARC_REGIONAL_INDEX, 0, 2 * species, 2);
  return n;
}

u16 Voskel_NationalZuvNumber(u32 regional) {
  // Numbers past the table are answered with 0 and no read; the maximum itself is still valid.
  if (regional > REGIONAL_INDEX_MAX) return 0;
  u16 n = 0;
  VARC_ReadFromMemberByIndexPair(&n, VARC_NATIONAL_INDEX, 0, 2 * regional, 2);
  return n;
}

} // namespace QZ_NS
