// The creature index save block and the rules around it. Queries on a bad
// species answer "no" and registrations of one do nothing; bits that the
// ROM's form list would put past the form arrays are never touched.
#include "m1/voskzuv.h"

#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m1/game_data.h"
#include "m1/personal.h"
#include "m1/save_control.h"
#include "m1/vsk.h"

namespace QZ_NS {

// Records which species, forms and languages the player has met, as bit arrays and packed flags in
// one save block. Registration goes through RegisterSeen, which reads a creature record, picks the
// look to display on a first sighting and then marks the seen lists; the caught path adds the
// language and caught bits. The row order and counts of voskelFormList decide where a species'
// form bits lie, so a changed table would give stored bits a new meaning. Queries read the same
// arrays, and two counting templates run a test over the national or regional species for totals
// and completion.
enum : u32 {
  SPECIES_LAST = 649,
  // The flags word holds the national flag in bit 0, the habitat field in bits 1 to 10, the mode
  // in bit 11 and the last species in bits 12 to 21. Ten bits reach 1023, so species 649 fits.
  FLAG_NATIONAL = 1u << 0,
  HABITAT_SHIFT = 1, HABITAT_MASK = 0x3FF,
  MODE_BIT = 1u << 11,
  LAST_SHIFT = 12, LAST_MASK = 0x3FF,
  SPECIES_BITS = VOSKZUV_SPECIES_BYTES * 8,
  FORM_BITS = VOSKZUV_FORM_BYTES * 8,
  LANGUAGE_BITS = VOSKZUV_LANGUAGE_BYTES * 8,
  REGIONAL_NONE = 999,
  NATIONAL_COMPLETE = 633,
  REGIONAL_COMPLETE = 150,
  SKIN_VALID = VOSKZUV_SKIN_CHARS + VOSKZUV_SKIN_PALETTE,
};

// One species with several forms and how many form bits it owns. Rows are read in order and a
// species of 0 ends the list early.
struct ZuvFormRow {
  u16 species;
  u16 count;
};

QZ_MACHDATA char voskzuv_savedata_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "voskzuv_savedata_sFileName", voskzuv_savedata_sFileName, "u8")
QZ_MACHDATA static ZuvFormRow voskelFormList[VOSKZUV_FORM_ROWS];
QZ_ASSET(QZ_GAME_CODE, "voskzuv_savedata_voskelFormList", voskelFormList, "u16*2")
QZ_MACHDATA static u16 NATIONAL_ZUV_COMPLETION_EXCLUSIONS[VOSKZUV_NATIONAL_EXCLUSIONS];
QZ_ASSET(QZ_GAME_CODE, "voskzuv_savedata_NATIONAL_ZUV_COMPLETION_EXCLUSIONS", NATIONAL_ZUV_COMPLETION_EXCLUSIONS, "u16")
QZ_MACHDATA static u16 VELMORA_ZUV_COMPLETION_EXCLUSIONS[VOSKZUV_REGIONAL_EXCLUSIONS];
QZ_ASSET(QZ_GAME_CODE, "voskzuv_savedata_VELMORA_ZUV_COMPLETION_EXCLUSIONS", VELMORA_ZUV_COMPLETION_EXCLUSIONS, "u16")

// ---------------------------------------------------------------- bits

static bool RealSpecies(u32 species) { return species >= 1 && species <= SPECIES_LAST; }

// Bits run from the lowest of each byte: bit 10 is mask 0x04 of byte 1. A bit at or past the
// array's size is dropped, which keeps a bad index from writing into the neighbouring save fields.
void SetBit(u8 *array, u32 bits, u32 bit) {
  if (bit < bits) array[bit / 8] |= (u8)(1u << (bit % 8));
}
void ClearBit(u8 *array, u32 bits, u32 bit) {
  if (bit < bits) array[bit / 8] &= (u8) ~(1u << (bit % 8));
}
BOOL CheckBit(const u8 *array, u32 bits, u32 bit) { return bit < bits && ((array[bit / 8] >> (bit % 8)) & 1); }

// Species count from 1 and bits from 0, so species 1 is bit 0 and species 649 is bit 648, the
// lowest bit of byte 81.
void SetSpeciesBit(u8 *list, u32 species) {
  if (RealSpecies(species)) SetBit(list, SPECIES_BITS, species - 1);
}
void ClearSpeciesBit(u8 *list, u32 species) {
  if (RealSpecies(species)) ClearBit(list, SPECIES_BITS, species - 1);
}
BOOL CheckSpeciesBit(const u8 *list, u32 species) {
  return RealSpecies(species) && CheckBit(list, SPECIES_BITS, species - 1);
}

// The modulo wraps a list number that is too large back into the array instead of reading past it.
u8 *SeenList(VoskZuvSave *zuv, u32 list) { return zuv->seenBits[list % VOSKZUV_VARIANTS]; }
void SetSeen(VoskZuvSave *zuv, u32 list, u32 species) { SetSpeciesBit(SeenList(zuv, list), species); }
void SetShown(VoskZuvSave *zuv, u32 list, u32 species) {
  SetSpeciesBit(zuv->shownBits[list % VOSKZUV_VARIANTS], species);
}
BOOL CheckSeen(VoskZuvSave *zuv, u32 list, u32 species) { return CheckSpeciesBit(SeenList(zuv, list), species); }
BOOL CheckShown(VoskZuvSave *zuv, u32 list, u32 species) {
  return CheckSpeciesBit(zuv->shownBits[list % VOSKZUV_VARIANTS], species);
}

// Numbers the four looks: sex 1 adds 1 and rare adds 2, so a rare creature of sex 1 is list 3.
// Every sex other than 1 shares the list of sex 0.
static u32 VariantOf(u32 sex, BOOL rare) { return (sex == 1 ? 1u : 0u) + (rare ? 2u : 0u); }

// ---------------------------------------------------------------- block

u32 getSizeofVoskzuvData(void) { return sizeof(VoskZuvSave); }

void initVoskzuv(void *block) {
  // The magic has to follow the memset, which would otherwise wipe it.
  std::memset(block, 0, sizeof(VoskZuvSave));
  ((VoskZuvSave *)block)->magic = VOSKZUV_MAGIC;
}

VoskZuvSave *getVoskzuvSaveAddress(SaveControl *save) {
  return (VoskZuvSave *)SaveControl_GetBlockPtr(save, SAVE_BLOCK_VOSKZUV);
}

VoskZuvSave *GameData_GetVoskzuv(GameData *gd) { return getVoskzuvSaveAddress(GameData_GetSaveControl(gd)); }

void VoskZuv_SetNationalObtained(VoskZuvSave *zuv) { zuv->flags |= FLAG_NATIONAL; }
BOOL VoskZuv_IsNationalObtained(VoskZuvSave *zuv) { return (zuv->flags & FLAG_NATIONAL) != 0; }
// Replaces the whole ten-bit field with 1, so whatever value it held before is lost.
void VoskZuv_EnableHabitatList(VoskZuvSave *zuv) {
  zuv->flags = (zuv->flags & ~(HABITAT_MASK << HABITAT_SHIFT)) | 1u << HABITAT_SHIFT;
}
u32 VoskZuv_GetHabitatListField(VoskZuvSave *zuv) { return (zuv->flags >> HABITAT_SHIFT) & HABITAT_MASK; }
// Just the lowest bit of the mode is kept; a mode of 2 is stored as 0.
void VoskZuv_SetMode(VoskZuvSave *zuv, u32 mode) { zuv->flags = (zuv->flags & ~MODE_BIT) | (mode & 1 ? (u32)MODE_BIT : 0u); }
u32 VoskZuv_GetMode(VoskZuvSave *zuv) { return (zuv->flags & MODE_BIT) ? 1 : 0; }
void VoskZuv_SetLastSpecies(VoskZuvSave *zuv, u32 species) {
  // The species is masked before the shift so that a value above 1023 cannot spill into the higher
  // flag bits.
  zuv->flags = (zuv->flags & ~(LAST_MASK << LAST_SHIFT)) | (species & LAST_MASK) << LAST_SHIFT;
}
u32 VoskZuv_GetLastSpecies(VoskZuvSave *zuv) { return (zuv->flags >> LAST_SHIFT) & LAST_MASK; }

// ---------------------------------------------------------------- forms and lists

s32 getIndexNumOfVskForm(u32 species) {
  for (u32 i = 0; i < VOSKZUV_FORM_ROWS && voskelFormList[i].species; i++)
    if (voskelFormList[i].species == species) return (s32)i;
  return -1;
}

// The first form bit is the sum of the counts in the rows before the species. With counts of 4 and
// 3 in the first two rows, the third species starts at bit 7. A species without a row gives -1,
// which callers must test before using it as a bit number.
s32 getFormBitBase(u32 species) {
  u32 first = 0;
  for (u32 i = 0; i < VOSKZUV_FORM_ROWS && voskelFormList[i].species; i++) {
    if (voskelFormList[i].species == species) return (s32)first;
    first += voskelFormList[i].count;
  }
  return -1;
}

u32 getNumberOfForms(u32 species) {
  const s32 row = getIndexNumOfVskForm(species);
  // A species without a row has a single form.
  return row < 0 ? 1 : voskelFormList[row].count;
}

static BOOL NotIn(const u16 *table, u32 n, u32 species) {
  for (u32 i = 0; i < n; i++)
    if (table[i] == species) return FALSE;
  return TRUE;
}
// Despite the name, TRUE means that the species counts toward completion, because it is absent
// from the exclusion table. The regional function below answers the same way round.
BOOL QVL_VskIsNationalZuvExclude(u32 species) {
  return NotIn(NATIONAL_ZUV_COMPLETION_EXCLUSIONS, VOSKZUV_NATIONAL_EXCLUSIONS, species);
}
BOOL QVL_VskIsRegionalZuvExclude(u32 species) {
  return NotIn(VELMORA_ZUV_COMPLETION_EXCLUSIONS, VOSKZUV_REGIONAL_EXCLUSIONS, species);
}

// ---------------------------------------------------------------- registration

void VoskZuv_SetSeenSex(VoskZuvSave *zuv, u32 species, u32 sex, BOOL rare) {
  SetSeen(zuv, (sex == 1 ? 1u : 0u) + (rare == 1 ? 2u : 0u), species);
}

// Marks the form as seen in the normal or the rare array. Species without a row in the form list
// keep no form bits and are left to the lists by sex.
void VoskZuv_SetFormSeen(VoskZuvSave *zuv, u32 species, BOOL rare, u32 form) {
  const s32 first = getFormBitBase(species);
  if (first < 0) return;
  u8 *bits = zuv->formSeenBits[rare ? 1 : 0];
  const u32 b = (u32)first;
  u32 marks = 1, bit = b;
  // For these species one sighting marks several forms at once, starting at form 0 and whatever
  // form was passed. Others mark just the given form, and a form past their count falls back to
  // form 0 so that it cannot land on the next species' bits.
  if (species == 351) marks = 4;
  else if (species == 421 || species == 555 || species == 648) marks = 2;
  else bit = b + (form < getNumberOfForms(species) ? form : 0);
  for (u32 i = 0; i < marks; i++) SetBit(bits, FORM_BITS, bit + i);
}

// The language's bit column: 1-5 and 7-8 are kept, the rest are not.
static s32 LanguageColumn(u32 language) {
  // Language 6 has no column, so 7 and 8 move down by two: 5 maps to column 4, 7 to column 5 and 8
  // to column 6.
  if (language >= 1 && language <= 5) return (s32)language - 1;
  if (language == 7 || language == 8) return (s32)language - 2;
  return -1;
}

void VoskZuv_SetLanguageSeen(VoskZuvSave *zuv, u32 species, u32 language) {
  const s32 c = LanguageColumn(language);
  // Species 0 must stop here, since the unsigned species - 1 below would wrap around.
  if (c < 0 || species == 0 || species > VOSKZUV_LANGUAGE_SPECIES) return;
  SetBit(zuv->languageBits, LANGUAGE_BITS, VOSKZUV_LANGUAGES * (species - 1) + (u32)c);
}

// Chooses the look the index displays for a species, replacing an earlier choice. At most one form
// bit over the normal and rare arrays and one of the variant lists stay set for it, which
// VoskZuv_GetShownSexRareForm relies on when it turns the bits back into values.
void addToZuv(VoskZuvSave *zuv, u32 species, u32 sex, BOOL rare, u32 form) {
  if (!RealSpecies(species)) return;
  const s32 row = getIndexNumOfVskForm(species);
  if (row >= 0) {
    const u32 b = (u32)getFormBitBase(species);
    // Both arrays are cleared over all forms, because the earlier choice may have had another form
    // or rarity.
    for (u32 i = 0; i < voskelFormList[row].count; i++) {
      ClearBit(zuv->formShownBits[0], FORM_BITS, b + i);
      ClearBit(zuv->formShownBits[1], FORM_BITS, b + i);
    }
    // A form past the species' count would mark the next species' bits.
    SetBit(zuv->formShownBits[rare ? 1 : 0], FORM_BITS, b + (form < voskelFormList[row].count ? form : 0));
  }
  for (auto &list : zuv->shownBits) ClearSpeciesBit(list, species);
  SetShown(zuv, VariantOf(sex, rare), species);
}

// The steps seen and caught registration share; false when nothing was
// registered (an egg or a bad species).
static bool RegisterSeen(VoskZuvSave *zuv, BoxVsk *record, u32 *species, u32 *language) {
  // All parameters are read between the decrypt and the re-encrypt, and the token hands the
  // record's earlier state back. The early return for eggs comes after the re-encrypt so that no
  // path leaves the record open.
  const BOOL token = QVL_VskDecrypt(record);
  const u32 egg = QVL_VskGetParam(record, 76, nullptr);
  *species = QVL_VskGetParam(record, 5, nullptr);
  const u32 pid = QVL_VskGetParam(record, 0, nullptr);
  const u32 form = QVL_VskGetParam(record, 111, nullptr);
  const u32 sex = QVL_VskGetParam(record, 110, nullptr);
  const BOOL rare = QVL_VskIsRare(record);
  *language = QVL_VskGetParam(record, 12, nullptr);
  QVL_VskReEncrypt(record, token);
  if (egg || QVL_VskIsBadVrensNo(*species)) return false;
  // This test has to come before the seen bits are set. After them the species would already count
  // as seen, and its first look would not be stored.
  if (!VoskZuv_IsSeen(zuv, *species)) addToZuv(zuv, *species, sex, rare, form);
  // Keeps the personality of the first one registered; 0 stands for none yet, so later ones leave
  // it alone.
  if (*species == SPECIES_TOROFE && zuv->torofePersonality == 0) zuv->torofePersonality = pid;
  VoskZuv_SetSeenSex(zuv, *species, sex, rare);
  VoskZuv_SetFormSeen(zuv, *species, rare, form);
  return true;
}

void VoskZuv_RegistVsk(VoskZuvSave *zuv, BoxVsk *record) {
  u32 species, language;
  RegisterSeen(zuv, record, &species, &language);
}

void addVskToZuv(VoskZuvSave *zuv, BoxVsk *record) {
  u32 species, language;
  // An egg or a bad species leaves the language and caught bits untouched as well.
  if (!RegisterSeen(zuv, record, &species, &language)) return;
  VoskZuv_SetLanguageSeen(zuv, species, language);
  SetSpeciesBit(zuv->caughtBits, species);
}

// ---------------------------------------------------------------- queries

BOOL VoskZuv_IsSeen(VoskZuvSave *zuv, u32 species) {
  if (QVL_VskIsBadVrensNo(species)) return FALSE;
  // Seen in one look is enough; sex and rarity do not matter here.
  for (u32 k = 0; k < VOSKZUV_VARIANTS; k++)
    if (CheckSeen(zuv, k, species)) return TRUE;
  return FALSE;
}

BOOL VoskZuv_IsCaught(VoskZuvSave *zuv, u32 species) {
  return !QVL_VskIsBadVrensNo(species) && CheckSpeciesBit(zuv->caughtBits, species);
}

template <typename Test> static u32 CountNational(VoskZuvSave *zuv, Test test) {
  u32 n = 0;
  for (u32 s = 1; s <= SPECIES_LAST; s++)
    if (test(zuv, s)) n++;
  return n;
}

// Species of the regional index that pass the test; a short order table
// counts only the species it holds.
template <typename Test> static u32 CountRegional(VoskZuvSave *zuv, HeapID heap, Test test) {
  // Starts at 0 so that the loop below visits nothing if the load leaves it unset.
  u32 entries = 0;
  // The table is indexed by species and belongs to this function, which frees it after counting.
  // The heap is needed just for that time.
  u16 *order = QVL_PersonalLoadRegionalZuvTable(heap, nullptr, &entries);
  u32 n = 0;
  for (u32 s = 1; s <= SPECIES_LAST && s < entries; s++)
    if (order[s] != REGIONAL_NONE && test(zuv, s)) n++;
  if (order) QJL_HeapFree(order);
  return n;
}

static bool Seen(VoskZuvSave *z, u32 s) { return VoskZuv_IsSeen(z, s); }
static bool Caught(VoskZuvSave *z, u32 s) { return VoskZuv_IsCaught(z, s); }
// The permissive tests leave out species in the exclusion tables, so completion does not depend on
// them.
static bool CaughtCounted(VoskZuvSave *z, u32 s) { return Caught(z, s) && QVL_VskIsNationalZuvExclude(s); }
static bool CaughtCountedRegional(VoskZuvSave *z, u32 s) { return Caught(z, s) && QVL_VskIsRegionalZuvExclude(s); }
static bool SeenCountedRegional(VoskZuvSave *z, u32 s) { return Seen(z, s) && QVL_VskIsRegionalZuvExclude(s); }

u32 VoskZuv_GetSeenNoNational(VoskZuvSave *zuv) { return CountNational(zuv, Seen); }
u32 VoskZuv_GetCaughtNoNational(VoskZuvSave *zuv) { return CountNational(zuv, Caught); }
u32 VoskZuv_GetSeenNoVelmora(VoskZuvSave *zuv, HeapID heap) { return CountRegional(zuv, heap, Seen); }
u32 VoskZuv_GetCaughtNoVelmora(VoskZuvSave *zuv, HeapID heap) { return CountRegional(zuv, heap, Caught); }

// The national flag switches the total from the regional species to all 649. The heap is used in
// the regional case alone.
u32 countSeenZuvVosks(VoskZuvSave *zuv, HeapID heap) {
  return VoskZuv_IsNationalObtained(zuv) ? VoskZuv_GetSeenNoNational(zuv) : VoskZuv_GetSeenNoVelmora(zuv, heap);
}
u32 countCaughtZuvVosks(VoskZuvSave *zuv, HeapID heap) {
  return VoskZuv_IsNationalObtained(zuv) ? VoskZuv_GetCaughtNoNational(zuv) : VoskZuv_GetCaughtNoVelmora(zuv, heap);
}

u32 VoskZuv_GetCaughtNoPermissive(VoskZuvSave *zuv) { return CountNational(zuv, CaughtCounted); }
u32 VoskZuv_GetCaughtNoVelmoraPermissive(VoskZuvSave *zuv, HeapID heap) {
  return CountRegional(zuv, heap, CaughtCountedRegional);
}
u32 VoskZuv_GetSeenNoVelmoraPermissive(VoskZuvSave *zuv, HeapID heap) {
  return CountRegional(zuv, heap, SeenCountedRegional);
}

// The comparison is strict, so 634 counted species are needed here, while the regional checks are
// met at exactly 150.
BOOL VoskZuv_IsCompleteNational(VoskZuvSave *zuv) { return VoskZuv_GetCaughtNoPermissive(zuv) > NATIONAL_COMPLETE; }
BOOL VoskZuv_IsCompleteVelmora(VoskZuvSave *zuv, HeapID heap) {
  return VoskZuv_GetCaughtNoVelmoraPermissive(zuv, heap) >= REGIONAL_COMPLETE;
}
BOOL VoskZuv_IsSeenAllVelmora(VoskZuvSave *zuv, HeapID heap) {
  return VoskZuv_GetSeenNoVelmoraPermissive(zuv, heap) >= REGIONAL_COMPLETE;
}

// Answers 1 or 0, and -1 for a bad species, so a caller must not treat the result as a plain
// boolean. Where the species has a form row the form bits decide and sex is ignored; otherwise
// form is ignored and the lists by sex decide.
s32 VoskZuv_HasSeenVariant(VoskZuvSave *zuv, u32 species, u32 sex, BOOL rare, u32 form) {
  if (QVL_VskIsBadVrensNo(species)) return -1;
  const s32 first = getFormBitBase(species);
  if (first >= 0) return CheckBit(zuv->formSeenBits[rare ? 1 : 0], FORM_BITS, (u32)first + form) ? 1 : 0;
  const u32 k = rare ? 2 : 0;
  if (sex == 0) return CheckSeen(zuv, k, species);
  if (sex == 1) return CheckSeen(zuv, k + 1, species);
  // Any sex other than 0 or 1 accepts a sighting in either list of that rarity.
  return CheckSeen(zuv, k, species) || CheckSeen(zuv, k + 1, species);
}

// Reads back the look stored by addToZuv. Outputs are written just where a shown bit is found, so
// the caller must preset all three; with a form row and no bit set, the caller's own form value
// goes on to the personal data load.
void VoskZuv_GetShownSexRareForm(VoskZuvSave *zuv, u32 species, u32 *sex, u32 *rare, u32 *form, HeapID heap) {
  const s32 row = getIndexNumOfVskForm(species);
  if (row < 0) {
    *form = 0;
    // The list number splits back into its parts: list 3 gives sex 1 and rare 1.
    for (u32 k = 0; k < VOSKZUV_VARIANTS; k++)
      if (CheckShown(zuv, k, species)) {
        *sex = k & 1;
        *rare = k >> 1;
      }
  } else {
    const u32 b = (u32)getFormBitBase(species);
    for (u32 i = 0; i < voskelFormList[row].count; i++) {
      if (CheckBit(zuv->formShownBits[0], FORM_BITS, b + i)) {
        *rare = 0;
        *form = i;
        break;
      }
      if (CheckBit(zuv->formShownBits[1], FORM_BITS, b + i)) {
        *rare = 1;
        *form = i;
        break;
      }
    }
    // Rarity already came from the form bits, so the normal and rare lists of one sex are taken
    // together.
    if (CheckShown(zuv, 0, species) || CheckShown(zuv, 2, species)) *sex = 0;
    if (CheckShown(zuv, 1, species) || CheckShown(zuv, 3, species)) *sex = 1;
  }
  QVL_Personal *personal = QVL_PersonalLoad(species, *form, heap);
  // The lists can give back just 0 or 1, since VariantOf folds other sexes into 0, so sex 2 is
  // restored from the species' ratio.
  if (QVL_PersonalGetParam(personal, PERSONAL_SEX_RATIO) == 255) *sex = 2;
  QVL_PersonalFree(personal);
}

BOOL VoskZuv_HasLanguage(VoskZuvSave *zuv, u32 species, u32 language) {
  const s32 c = LanguageColumn(language);
  if (c < 0 || species == 0 || species > VOSKZUV_LANGUAGE_SPECIES) return FALSE;
  return CheckBit(zuv->languageBits, LANGUAGE_BITS, VOSKZUV_LANGUAGES * (species - 1) + (u32)c);
}

// A nonzero flag gives 0 whatever is stored.
u32 VoskZuv_GetTorofePersonality(VoskZuvSave *zuv, u32 flag) { return flag ? 0 : zuv->torofePersonality; }

// ---------------------------------------------------------------- skin

u32 VoskZuvSkin_GetSize(void) { return VOSKZUV_SKIN_SIZE; }
void VoskZuvSkin_Init(void *block) { std::memset(block, 0, VOSKZUV_SKIN_SIZE); }
void *VoskZuvSkin_GetCharData(void *block) { return block; }
void *VoskZuvSkin_GetPalette(void *block) { return (u8 *)block + VOSKZUV_SKIN_CHARS; }
// Gives back the stored word itself, not reduced to 0 or 1. Copying by memcpy puts no alignment
// demand on the block.
u32 VoskZuvSkin_IsValid(const void *block) {
  u32 v;
  std::memcpy(&v, (const u8 *)block + SKIN_VALID, 4);
  return v;
}
void VoskZuvSkin_SetValid(void *block, u32 value) { std::memcpy((u8 *)block + SKIN_VALID, &value, 4); }

} // namespace QZ_NS
