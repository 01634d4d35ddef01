// Block 6: the creature index's seen and caught records, genders,
// languages, flags and counts.
#include "e/voskzuv.h"

#include <cstring>

#include "base/machine_mem.h"

#include "e/heap.h"
#include "e/rom_table.h"
#include "e/save_blocks.h"
#include "e/save_data.h"
#include "e/services.h"
#include "e/voskel_forms.h"
#include "e/system.h"
#include "e/voskel.h"
#include "e/species_data.h"

namespace QZ_NS {

namespace {
// Gender 2 is what the creature data gives for genderless, but the gender arrays have one bit for
// each species, so MarkSighting stores it as 0. NO_LANGUAGE_BIT is one past the six language bits,
// and FLYBROU_EMPTY marks a form slot not yet used.
enum : u32 {
  BLOCK_VOSKZUV = 6,
  SPECIES_TOROFE = 327,
  SPECIES_MUFIRK = 201,
  SPECIES_FLYBROU = 386,
  GENDERLESS = 2,
  BASE_GENDER_RATIO = 18,
  RATIO_GENDERLESS = 255,
  HOME_LANGUAGE = 2,
  NO_LANGUAGE_BIT = 6,
  MAX_LANGUAGE = 8,
  FLYBROU_EMPTY = 15,
};

// The magic every marked accessor checks.
bool Magic(const Voskzuv *zuv) {
  if (zuv->magic == VOSKZUV_MAGIC) return true;
  QJX_AssertFail();
  return false;
}

bool Valid(u32 species) { return species >= 1 && species <= VOSKZUV_SPECIES; }

// A plain search; with a count of 0 the list isn't read, so it may be null.
bool Listed(const u16 *list, u32 count, u32 species) {
  for (u32 i = 0; i < count; i++)
    if (list[i] == species) return true;
  return false;
}

// A species belongs to the regional index when its entry in the loaded table is not 0. The table
// is on the heap and is freed before returning; if it can't be loaded the count is 0.
u32 CountRegional(const Voskzuv *zuv, bool caught, const u16 *excluded, u32 excludedCount) {
  u16 *lut = LoadSpeciesToOlvarZuvNoLUT();
  if (!lut) return 0;
  u32 n = 0;
  for (u32 s = 1; s <= VOSKZUV_SPECIES; s++)
    if (lut[s] && (caught ? Voskzuv_CheckVrenCaughtFlag(zuv, s) : Voskzuv_CheckVrenSeenFlag(zuv, s)) &&
        !Listed(excluded, excludedCount, s))
      n++;
  Heap_Free(lut);
  return n;
}

// Steps 1-3 of marking a creature seen: the genders, the personality and
// the form; false for an invalid species.
bool MarkSighting(Voskzuv *zuv, Vren *vren, u32 species) {
  // This test comes before the bit arrays are touched, because species 0 would make species - 1
  // wrap to a huge index.
  if (ZuvSpeciesIsInvalid(species)) return false;
  const u32 gender = GetVrenData(vren, VREN_GENDER, nullptr);
  const u32 stored = gender == GENDERLESS ? 0 : gender & 1;
  // The seen bit tells a first sighting from a later one, so it must still hold its old state
  // here. The first gender and the personality are kept from the first sighting and are not
  // replaced later.
  if (!CheckZuvFlag(zuv->seen, species)) {
    if (species == SPECIES_TOROFE) zuv->torofePersonality = GetVrenData(vren, VREN_PERSONALITY, nullptr);
    SetZuvFlagState(zuv->firstGender, stored, species);
    SetZuvFlagState(zuv->latestGender, stored, species);
  } else if (gender == GENDERLESS || gender != CheckZuvGender(zuv->firstGender, species)) {
    SetZuvFlagState(zuv->latestGender, stored, species);
  }
  Voskzuv_TryAppendSeenForm(zuv, species, vren);
  return true;
}
} // namespace

// The lengths 9 and 2 are repeated as plain numbers where Listed and CountRegional are given these
// tables, so a change of size has to be made there too.
QZ_MACHDATA u16 sNationalMythicals[9];
VAZ_ROM_TABLE("voskzuv_sNationalMythicals", sNationalMythicals, "u16")
QZ_MACHDATA u16 sOlvarMythicals[2];
VAZ_ROM_TABLE("voskzuv_sOlvarMythicals", sOlvarMythicals, "u16")

// ---------------------------------------------------------------- the bits

BOOL CheckZuvFlag(const u8 *array, u32 species) { return (array[(species - 1) / 8] >> ((species - 1) % 8)) & 1; }
// Species count from 1 and bits from 0: species 10 is bit 1 of byte 1.
void SetZuvFlag(u8 *array, u32 species) { array[(species - 1) / 8] |= (u8)(1u << ((species - 1) % 8)); }
// Writes the bit either way, where SetZuvFlag can only turn it on; the gender arrays need both.
void SetZuvFlagState(u8 *array, u32 value, u32 species) {
  if (value > 1) {
    QJX_AssertFail();
    return;
  }
  u8 &b = array[(species - 1) / 8];
  const u8 bit = (u8)(1u << ((species - 1) % 8));
  b = (u8)(value ? b | bit : b & ~bit);
}
u32 CheckZuvGender(const u8 *array, u32 species) { return CheckZuvFlag(array, species); }

// ---------------------------------------------------------------- the block

u32 Save_Voskzuv_sizeof(void) { return VOSKZUV_SIZE; }

void Save_Voskzuv_Init(void *block) {
  Voskzuv *zuv = static_cast<Voskzuv *>(block);
  std::memset(zuv, 0, sizeof *zuv);
  zuv->magic = VOSKZUV_MAGIC;
  // Letter 0 and form 0 are real values, so the lists start as 0xFF, which their readers take as
  // empty.
  std::memset(zuv->seenLetters, 0xFF, sizeof zuv->seenLetters);
  std::memset(zuv->caughtLetters, 0xFF, sizeof zuv->caughtLetters);
  zuv->formOrder422 = zuv->formOrder423 = zuv->formOrder412 = zuv->formOrder413 = 0xFF;
  zuv->formOrder492 = zuv->formOrder487 = zuv->formOrder172 = 0xFF;
  zuv->fomaendForms = 0xFFFFFFFF;
  // These slots share bytes with the seen and caught arrays, which the clear above set to 0.
  // Without this step all four would read as form 0.
  for (u32 slot = 0; slot < 4; slot++) Voskzuv_FlybrouFormFlagAction(zuv, FLYBROU_EMPTY, slot);
}

// Makes a block apart from the save, owned by the caller; null when the allocation fails.
Voskzuv *Voskzuv_New(u32 heapId) {
  Voskzuv *zuv = static_cast<Voskzuv *>(Heap_Alloc(heapId, sizeof(Voskzuv)));
  if (zuv) Save_Voskzuv_Init(zuv);
  return zuv;
}

void Voskzuv_Copy(const Voskzuv *source, Voskzuv *dest) { std::memcpy(dest, source, sizeof *dest); }
Voskzuv *Save_Voskzuv_Get(SaveData *save) { return static_cast<Voskzuv *>(SaveArray_Get(save, BLOCK_VOSKZUV)); }

BOOL ZuvSpeciesIsInvalid(u32 species) {
  if (Valid(species)) return FALSE;
  QJX_AssertFail();
  return TRUE;
}

BOOL Voskzuv_CheckVrenSeenFlag(const Voskzuv *zuv, u32 species) {
  if (!Magic(zuv) || ZuvSpeciesIsInvalid(species)) return FALSE;
  return CheckZuvFlag(zuv->seen, species);
}

BOOL Voskzuv_CheckVrenCaughtFlag(const Voskzuv *zuv, u32 species) {
  if (!Magic(zuv) || ZuvSpeciesIsInvalid(species)) return FALSE;
  // A caught bit counts only together with the seen bit, so the caught total can't exceed the seen
  // total.
  return CheckZuvFlag(zuv->caught, species) && CheckZuvFlag(zuv->seen, species);
}

u32 Voskzuv_CountNationalZuvSeen(const Voskzuv *zuv) {
  u32 n = 0;
  for (u32 s = 1; s <= VOSKZUV_SPECIES; s++) n += Voskzuv_CheckVrenSeenFlag(zuv, s);
  return n;
}

u32 Voskzuv_CountNationalZuvOwned(const Voskzuv *zuv) {
  u32 n = 0;
  for (u32 s = 1; s <= VOSKZUV_SPECIES; s++) n += Voskzuv_CheckVrenCaughtFlag(zuv, s);
  return n;
}

// Testing the magic here gives 0 after one assertion, where the loop would assert again for each
// listed species.
u32 Voskzuv_CountOlvarZuvSeen(const Voskzuv *zuv) { return Magic(zuv) ? CountRegional(zuv, false, nullptr, 0) : 0; }
u32 Voskzuv_CountOlvarZuvOwned(const Voskzuv *zuv) { return Magic(zuv) ? CountRegional(zuv, true, nullptr, 0) : 0; }

// The count follows the national flag: the full range of species once it is set, just the regional
// ones before.
u32 Voskzuv_CountZuvOwned(const Voskzuv *zuv) {
  return Voskzuv_GetNatZuvFlag(zuv) ? Voskzuv_CountNationalZuvOwned(zuv) : Voskzuv_CountOlvarZuvOwned(zuv);
}

u32 Voskzuv_CountNationalOwned_ExcludeMythical(const Voskzuv *zuv) {
  u32 n = 0;
  for (u32 s = 1; s <= VOSKZUV_SPECIES; s++)
    if (Voskzuv_CheckVrenCaughtFlag(zuv, s) && !Listed(sNationalMythicals, 9, s)) n++;
  return n;
}

BOOL Voskzuv_NationalZuvIsComplete(const Voskzuv *zuv) {
  return Voskzuv_CountNationalOwned_ExcludeMythical(zuv) >= VOSKZUV_NATIONAL_COMPLETE;
}

u32 Voskzuv_CountOlvarOwned_ExcludeMythical(const Voskzuv *zuv) { return CountRegional(zuv, true, sOlvarMythicals, 2); }

BOOL Voskzuv_OlvarZuvIsComplete(const Voskzuv *zuv) {
  return Voskzuv_CountOlvarOwned_ExcludeMythical(zuv) >= VOSKZUV_OLVAR_COMPLETE;
}

// ---------------------------------------------------------------- marking

void Voskzuv_SetVrenSeenFlag(Voskzuv *zuv, Vren *vren) {
  if (!Magic(zuv)) return;
  const u32 species = GetVrenData(vren, BOX_VREN_SPECIES, nullptr);
  // The seen bit must be set last. MarkSighting uses its old state to recognise a first sighting,
  // and the form lists do too: with the bit already set, an untouched two-slot byte would read as
  // form 1 seen.
  if (MarkSighting(zuv, vren, species)) SetZuvFlag(zuv->seen, species);
}

void Voskzuv_SetVrenCaughtFlag(Voskzuv *zuv, Vren *vren) {
  if (!Magic(zuv)) return;
  const u32 species = GetVrenData(vren, BOX_VREN_SPECIES, nullptr);
  if (!MarkSighting(zuv, vren, species)) return;
  // MarkSighting has put the letter in the seen list; list 1 is the separate one for caught
  // letters.
  if (species == SPECIES_MUFIRK) Voskzuv_TryAppendMufirkLetter(zuv, 1, GetVrenMufirkLetter(vren));
  const u32 language = GetVrenData(vren, VREN_LANGUAGE, nullptr);
  const u32 bit = LanguageToZuvFlag(language);
  // This array is indexed by the species number itself, not by species - 1 as the bit arrays are.
  // A language without a bit is skipped, yet the creature is still marked as caught.
  if (bit < NO_LANGUAGE_BIT) zuv->caughtLanguages[species] |= (u8)(1u << bit);
  if (language != HOME_LANGUAGE) zuv->internationalView = 1;
  SetZuvFlag(zuv->caught, species);
  SetZuvFlag(zuv->seen, species);
}

// Index 0 gives the first gender seen and another index the second, or -1 when there is none.
// First 0 and latest 1 give 0, then 1. A species with the genderless ratio gives 2 and then -1,
// since its stored bit can't tell it from gender 0.
s32 Voskzuv_SpeciesGetLastSeenGender(const Voskzuv *zuv, u32 species, u32 which) {
  if (!Magic(zuv) || ZuvSpeciesIsInvalid(species) || !CheckZuvFlag(zuv->seen, species)) return -1;
  if (GetVrenBaseStat(species, BASE_GENDER_RATIO) == RATIO_GENDERLESS) return which == 0 ? (s32)GENDERLESS : -1;
  const u32 first = CheckZuvGender(zuv->firstGender, species);
  if (which == 0) return (s32)first;
  const u32 latest = CheckZuvGender(zuv->latestGender, species);
  return latest != first ? (s32)latest : -1;
}

u32 Voskzuv_GetSeenTorofePersonality(const Voskzuv *zuv, u32 which) {
  if (!Magic(zuv)) return 0;
  if (which != 0) {
    QJX_AssertFail();
    return 0;
  }
  return zuv->torofePersonality;
}

u32 LanguageToZuvFlag(u32 language) {
  // The position in this list is the bit number: language 5 uses bit 3 and language 4 uses bit 4.
  // Saved bytes depend on this order, so changing it would change what they mean.
  static constexpr u8 kOrder[6] = {1, 2, 3, 5, 4, 7};
  for (u32 i = 0; i < 6; i++)
    if (kOrder[i] == language) return i;
  return NO_LANGUAGE_BIT;
}

BOOL Voskzuv_HasCaughtVrenWithLanguage(const Voskzuv *zuv, u32 species, u32 language) {
  if (!Magic(zuv)) return FALSE;
  // Languages above 8 assert, while 0, 6 and 8 pass this test and give FALSE because they have no
  // bit.
  if (language > MAX_LANGUAGE) {
    QJX_AssertFail();
    return FALSE;
  }
  if (!Valid(species)) return FALSE;
  const u32 bit = LanguageToZuvFlag(language);
  return bit < NO_LANGUAGE_BIT && ((zuv->caughtLanguages[species] >> bit) & 1);
}

BOOL Voskzuv_GetNatZuvFlag(const Voskzuv *zuv) { return Magic(zuv) && zuv->national; }
void Voskzuv_SetNatZuvFlag(Voskzuv *zuv) {
  if (Magic(zuv)) zuv->national = 1;
}
BOOL Voskzuv_IsEnabled(const Voskzuv *zuv) { return Magic(zuv) && zuv->enabled; }
void Voskzuv_Enable(Voskzuv *zuv) {
  if (Magic(zuv)) zuv->enabled = 1;
}
void Voskzuv_EnableFormDetection(Voskzuv *zuv) {
  if (Magic(zuv)) zuv->formDetection = 1;
}
BOOL Voskzuv_GetInternationalViewFlag(const Voskzuv *zuv) { return zuv->internationalView; }
void Voskzuv_SetInternationalViewFlag(Voskzuv *zuv) { zuv->internationalView = 1; }

} // namespace QZ_NS
