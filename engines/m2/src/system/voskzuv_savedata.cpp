// The creature index save block and the rules around it. Queries on a bad
// species answer "no" and registrations of one do nothing; bits that the
// ROM's form list would put past the form arrays are never touched.
#include "m2/voskzuv.h"

#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/game_data.h"
#include "m2/services.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

// The flags word is packed: bit 0 national, bit 1 habitat list, bits 2 to 9 given, 10 and 11 mode,
// 12 to 21 last species, whose ten bits reach 1023 and so hold 649. A wider mask would run into
// the next field. The two COMPLETE limits are compared with >, so completion takes 636 and 297
// species.
enum : u32 {
  SPECIES_LAST = 649,
  FLAG_NATIONAL = 1u << 0,
  FLAG_HABITAT = 1u << 1,
  GIVEN_SHIFT = 2, GIVEN_MASK = 0xFF,
  MODE_SHIFT = 10, MODE_MASK = 0x3,
  LAST_SHIFT = 12, LAST_MASK = 0x3FF,
  FORM_BITS = VOSKZUV_FORM_BYTES * 8,
  REGIONAL_NONE = 999,
  NATIONAL_COMPLETE = 635,
  REGIONAL_COMPLETE = 296,
  EVAL_MESSAGE = 5, EVAL_CODE = 1311, EVAL_CODE_DONE = 1316,
};

// Row order fixes the layout of the form bits, since a species' bits begin after the counts of the
// rows above it. Moving a row or changing a count would give the bits in existing saves another
// meaning.
struct ZuvFormRow {
  u16 species;
  u16 count;
};

QZ_MACHDATA static ZuvFormRow voskelFormList[VOSKZUV_FORM_ROWS];
QZ_ASSET(QZ_GAME_CODE, "voskzuv_savedata_voskelFormList", voskelFormList, "u16*2")
QZ_MACHDATA static u16 NATIONAL_ZUV_COMPLETION_EXCLUSIONS[VOSKZUV_NATIONAL_EXCLUSIONS];
QZ_ASSET(QZ_GAME_CODE, "voskzuv_savedata_NATIONAL_ZUV_COMPLETION_EXCLUSIONS", NATIONAL_ZUV_COMPLETION_EXCLUSIONS, "u16")
QZ_MACHDATA static u16 VELMORA_ZUV_COMPLETION_EXCLUSIONS[VOSKZUV_REGIONAL_EXCLUSIONS];
QZ_ASSET(QZ_GAME_CODE, "voskzuv_savedata_VELMORA_ZUV_COMPLETION_EXCLUSIONS", VELMORA_ZUV_COMPLETION_EXCLUSIONS, "u16")
QZ_MACHDATA static ZuvEvaluation nationalCaughtMessages[17];
QZ_ASSET(QZ_GAME_CODE, "voskzuv_savedata_nationalCaughtMessages", nationalCaughtMessages, "u16*2")
QZ_MACHDATA static ZuvEvaluation nationalUnks[6];
QZ_ASSET(QZ_GAME_CODE, "voskzuv_savedata_nationalUnks", nationalUnks, "u16*2")
QZ_MACHDATA static ZuvEvaluation velmoraSeenMessages[15];
QZ_ASSET(QZ_GAME_CODE, "voskzuv_savedata_velmoraSeenMessages", velmoraSeenMessages, "u16*2")
QZ_MACHDATA static ZuvEvaluation velmoraCaughtMessages[15];
QZ_ASSET(QZ_GAME_CODE, "voskzuv_savedata_velmoraCaughtMessages", velmoraCaughtMessages, "u16*2")
QZ_MACHDATA static ZuvEvaluation velmoraUnks[6];
QZ_ASSET(QZ_GAME_CODE, "voskzuv_savedata_velmoraUnks", velmoraUnks, "u16*2")

// ---------------------------------------------------------------- bits

static bool SpeciesBit(const u8 *list, u32 species) { return (list[(species - 1) / 8] >> ((species - 1) % 8)) & 1; }
// Species 1 is bit 0 of byte 0, and 649 is bit 0 of byte 81. The species helpers do not check the
// range, and 0 would wrap to a huge index, so callers reject bad species first.
static void SetSpeciesBit(u8 *list, u32 species) { list[(species - 1) / 8] |= (u8)(1u << ((species - 1) % 8)); }
static void ClearSpeciesBit(u8 *list, u32 species) { list[(species - 1) / 8] &= (u8) ~(1u << ((species - 1) % 8)); }

// bits is the array's size in bits, not bytes. A k beyond it reads as clear here and is ignored by
// SetBit and ClearBit.
static bool Bit(const u8 *array, u32 bits, u32 k) { return k < bits && ((array[k / 8] >> (k % 8)) & 1); }
static void SetBit(u8 *array, u32 bits, u32 k) {
  if (k < bits) array[k / 8] |= (u8)(1u << (k % 8));
}
static void ClearBit(u8 *array, u32 bits, u32 k) {
  if (k < bits) array[k / 8] &= (u8) ~(1u << (k % 8));
}

// Sex 1 adds 1 and rare adds 2, giving lists 0 to 3. Any other sex value shares the list of sex 0.
static u32 VariantOf(u32 sex, BOOL rare) { return (sex == 1 ? 1u : 0u) + (rare ? 2u : 0u); }

// ---------------------------------------------------------------- block

u32 getSizeofVoskzuvData(void) { return sizeof(VoskZuvSave); }

// A new block counts as given at once. givePlayerVoskzuv must follow the memset, which would
// otherwise wipe its flag.
void initVoskzuv(void *block) {
  VoskZuvSave *index = (VoskZuvSave *)block;
  std::memset(index, 0, sizeof *index);
  index->magic = VOSKZUV_MAGIC;
  givePlayerVoskzuv(index);
}

VoskZuvSave *getVoskzuvSaveAddress(SaveControl *save) {
  return (VoskZuvSave *)SaveControl_GetBlockPtr(save, SAVE_BLOCK_VOSKZUV);
}

VoskZuvSave *GameData_GetVoskzuv(GameData *gd) { return getVoskzuvSaveAddress(GameData_GetSaveControl(gd)); }

// Writes 1 over the whole eight-bit field, so calling it again changes nothing.
void givePlayerVoskzuv(VoskZuvSave *index) {
  index->flags = (index->flags & ~(GIVEN_MASK << GIVEN_SHIFT)) | (1u << GIVEN_SHIFT);
}
u32 VoskZuv_IsGiven(VoskZuvSave *index) { return (index->flags >> GIVEN_SHIFT) & GIVEN_MASK; }
void VoskZuv_SetNationalObtained(VoskZuvSave *index) { index->flags |= FLAG_NATIONAL; }
BOOL VoskZuv_IsNationalObtained(VoskZuvSave *index) { return (index->flags & FLAG_NATIONAL) != 0; }
void VoskZuv_EnableHabitatList(VoskZuvSave *index) { index->flags |= FLAG_HABITAT; }
BOOL VoskZuv_IsHabitatListEnabled(VoskZuvSave *index) { return (index->flags & FLAG_HABITAT) != 0; }
// Only the low two bits of mode are kept, so 5 would be stored as 1.
void VoskZuv_SetMode(VoskZuvSave *index, u32 mode) {
  index->flags = (index->flags & ~(MODE_MASK << MODE_SHIFT)) | (mode & MODE_MASK) << MODE_SHIFT;
}
u32 VoskZuv_GetMode(VoskZuvSave *index) { return (index->flags >> MODE_SHIFT) & MODE_MASK; }
void VoskZuv_SetLastSpecies(VoskZuvSave *index, u32 species) {
  index->flags = (index->flags & ~(LAST_MASK << LAST_SHIFT)) | (species & LAST_MASK) << LAST_SHIFT;
}
u32 VoskZuv_GetLastSpecies(VoskZuvSave *index) { return (index->flags >> LAST_SHIFT) & LAST_MASK; }

// ---------------------------------------------------------------- species and forms

BOOL QVL_VskIsBadVrensNo(u32 species) { return species == 0 || species > SPECIES_LAST; }

// Returns a row of the form list, not a bit position; getIndexVoskelWithForms gives that. A
// species of 0 ends the list before its last row.
s32 getIndexNumOfVskForm(u32 species) {
  for (u32 i = 0; i < VOSKZUV_FORM_ROWS && voskelFormList[i].species; i++)
    if (voskelFormList[i].species == species) return (s32)i;
  return -1;
}

// Adds up the counts of the rows before the species. If the first rows count 4, 2 and 3 forms, the
// third species has bits 6 to 8.
s32 getIndexVoskelWithForms(u32 species) {
  u32 first = 0;
  for (u32 i = 0; i < VOSKZUV_FORM_ROWS && voskelFormList[i].species; i++) {
    if (voskelFormList[i].species == species) return (s32)first;
    first += voskelFormList[i].count;
  }
  return -1;
}

// A species without a row has just its one base form.
u32 getNumberOfForms(u32 species) {
  const s32 row = getIndexNumOfVskForm(species);
  return row < 0 ? 1 : voskelFormList[row].count;
}

static BOOL NotIn(const u16 *table, u32 n, u32 species) {
  for (u32 i = 0; i < n; i++)
    if (table[i] == species) return FALSE;
  return TRUE;
}
// Returns TRUE when the species is not in the exclusion table, that is, when it does count towards
// completion. The regional function below works the same way.
BOOL QVL_VskIsNationalZuvExclude(u32 species) {
  return NotIn(NATIONAL_ZUV_COMPLETION_EXCLUSIONS, VOSKZUV_NATIONAL_EXCLUSIONS, species);
}
BOOL QVL_VskIsRegionalZuvExclude(u32 species) {
  return NotIn(VELMORA_ZUV_COMPLETION_EXCLUSIONS, VOSKZUV_REGIONAL_EXCLUSIONS, species);
}

// ---------------------------------------------------------------- registration

void VoskZuv_SetSeenSex(VoskZuvSave *index, u32 species, u32 sex, BOOL rare) {
  if (QVL_VskIsBadVrensNo(species)) return;
  SetSpeciesBit(index->seenBits[VariantOf(sex, rare)], species);
}

// The language slot of an id: 1-5 and 7-8 are kept, the rest are not.
static s32 LanguageSlot(u32 language) {
  if (language >= 1 && language <= 5) return (s32)language - 1;
  // Closes the gap left by 6: language 5 has slot 4, 7 has slot 5 and 8 has slot 6.
  if (language == 7 || language == 8) return (s32)language - 2;
  return -1;
}

void VoskZuv_SetLanguageSeen(VoskZuvSave *index, u32 species, u32 language) {
  const s32 slot = LanguageSlot(language);
  // The language bits have a species limit of their own, so QVL_VskIsBadVrensNo is not the test
  // used here.
  if (slot < 0 || species == 0 || species > VOSKZUV_LANGUAGE_SPECIES) return;
  // Each species has VOSKZUV_LANGUAGES bits in a row, so species 2 in language 7 uses bit
  // VOSKZUV_LANGUAGES + 5.
  SetBit(index->languageBits, VOSKZUV_LANGUAGE_BYTES * 8, VOSKZUV_LANGUAGES * (species - 1) + (u32)slot);
}

static void MarkForms(VoskZuvSave *index, u32 species, BOOL rare, u32 form) {
  const s32 first = getIndexVoskelWithForms(species);
  if (first < 0) return;
  u8 *bits = index->formSeenBits[rare ? 1 : 0];
  const u32 b = (u32)first;
  // One sighting of species 351 marks four forms, and one of the three species below marks two,
  // whichever form was met.
  if (species == 351) {
    for (u32 i = 0; i < 4; i++) SetBit(bits, FORM_BITS, b + i);
  } else if (species == 421 || species == 555 || species == 648) {
    SetBit(bits, FORM_BITS, b);
    SetBit(bits, FORM_BITS, b + 1);
  } else {
    // A form past the count would fall on the next species' bits, so it is recorded as form 0.
    SetBit(bits, FORM_BITS, b + (form < getNumberOfForms(species) ? form : 0));
  }
}

// Chooses the look that the index displays; it does not mark the species as seen. Earlier choices
// are cleared first, in both the plain and rare form arrays, because VoskZuv_GetShownSexRareForm
// expects a single choice and would otherwise mix old and new.
void addToZuv(VoskZuvSave *index, u32 species, u32 sex, BOOL rare, u32 form) {
  if (QVL_VskIsBadVrensNo(species)) return;
  const s32 row = getIndexNumOfVskForm(species);
  if (row >= 0) {
    const u32 b = (u32)getIndexVoskelWithForms(species);
    const u32 c = voskelFormList[row].count;
    for (u32 i = 0; i < c; i++) {
      ClearBit(index->formShownBits[0], FORM_BITS, b + i);
      ClearBit(index->formShownBits[1], FORM_BITS, b + i);
    }
    SetBit(index->formShownBits[rare ? 1 : 0], FORM_BITS, b + (form < c ? form : 0));
  }
  for (auto &list : index->shownBits) ClearSpeciesBit(list, species);
  SetSpeciesBit(index->shownBits[VariantOf(sex, rare)], species);
}

// Steps shared by seen and caught registration; false when nothing was
// registered (an egg or a bad species).
static bool RegisterSeen(VoskZuvSave *index, BoxVsk *creature, u32 *species, u32 *language) {
  const BOOL rare = QVL_VskIsRare(creature);
  const BOOL token = QVL_VskDecrypt(creature);
  const u32 egg = QVL_VskGetParam(creature, 76, nullptr);
  *species = QVL_VskGetParam(creature, 5, nullptr);
  const u32 pid = QVL_VskGetParam(creature, 0, nullptr);
  const u32 form = QVL_VskGetParam(creature, 111, nullptr);
  *language = QVL_VskGetParam(creature, 12, nullptr);
  const u32 sex = QVL_VskGetParam(creature, 110, nullptr);
  QVL_VskReEncrypt(creature, token);
  // Tested only after re-encryption, so an egg or bad species does not leave the creature
  // decrypted. By then *species and *language are already written, whatever the result.
  if (egg || QVL_VskIsBadVrensNo(*species)) return false;
  // Has to come before VoskZuv_SetSeenSex, which makes VoskZuv_IsSeen true. That way the first
  // sighting picks the displayed look and later ones leave it alone.
  if (!VoskZuv_IsSeen(index, *species)) addToZuv(index, *species, sex, rare, form);
  // 0 stands for nothing stored yet, so the first non-zero personality is the one that stays.
  if (*species == SPECIES_TOROFE && index->torofePersonality == 0) index->torofePersonality = pid;
  VoskZuv_SetSeenSex(index, *species, sex, rare);
  MarkForms(index, *species, rare, form);
  return true;
}

// Catching includes all the steps of seeing, so a creature never met before gets both marks. The
// language is recorded here and not by VoskZuv_RegistVsk.
void addVskToZuv(VoskZuvSave *index, BoxVsk *creature) {
  u32 species, language;
  if (!RegisterSeen(index, creature, &species, &language)) return;
  VoskZuv_SetLanguageSeen(index, species, language);
  SetSpeciesBit(index->caughtBits, species);
}

void VoskZuv_RegistVsk(VoskZuvSave *index, BoxVsk *creature) {
  u32 species, language;
  RegisterSeen(index, creature, &species, &language);
}

// ---------------------------------------------------------------- queries

BOOL VoskZuv_IsSeen(VoskZuvSave *index, u32 species) {
  if (QVL_VskIsBadVrensNo(species)) return FALSE;
  for (auto &list : index->seenBits)
    if (SpeciesBit(list, species)) return TRUE;
  return FALSE;
}

BOOL VoskZuv_IsCaught(VoskZuvSave *index, u32 species) {
  return !QVL_VskIsBadVrensNo(species) && SpeciesBit(index->caughtBits, species);
}

template <typename Test> static u32 CountNational(VoskZuvSave *index, Test test) {
  u32 n = 0;
  for (u32 s = 1; s <= SPECIES_LAST; s++)
    if (test(index, s)) n++;
  return n;
}

// Species of the regional index that pass the test; the order table lives
// only for the count.
template <typename Test> static u32 CountRegional(VoskZuvSave *index, HeapID heap, Test test) {
  // The table is indexed by species number, and the entry 999 marks a species without a regional
  // place.
  u16 *order = QVL_PersonalLoadRegionalZuvTable(heap, nullptr);
  u32 n = 0;
  for (u32 s = 1; s <= SPECIES_LAST; s++)
    if (order[s] != REGIONAL_NONE && test(index, s)) n++;
  QJL_HeapFree(order);
  return n;
}

static bool Seen(VoskZuvSave *i, u32 s) { return VoskZuv_IsSeen(i, s); }
static bool Caught(VoskZuvSave *i, u32 s) { return VoskZuv_IsCaught(i, s); }
// No negation is needed, because the Exclude function is TRUE for species that count.
static bool CaughtCounted(VoskZuvSave *i, u32 s) { return Caught(i, s) && QVL_VskIsNationalZuvExclude(s); }
static bool CaughtCountedRegional(VoskZuvSave *i, u32 s) { return Caught(i, s) && QVL_VskIsRegionalZuvExclude(s); }
static bool SeenCountedRegional(VoskZuvSave *i, u32 s) { return Seen(i, s) && QVL_VskIsRegionalZuvExclude(s); }

u32 VoskZuv_GetSeenNoNational(VoskZuvSave *index) { return CountNational(index, Seen); }
u32 VoskZuv_GetCaughtNoNational(VoskZuvSave *index) { return CountNational(index, Caught); }
u32 VoskZuv_GetSeenNoVelmora(VoskZuvSave *index, HeapID heap) { return CountRegional(index, heap, Seen); }
u32 VoskZuv_GetCaughtNoVelmora(VoskZuvSave *index, HeapID heap) { return CountRegional(index, heap, Caught); }

// Until the national index is obtained, species outside the regional one are left out of the total
// even if they were seen.
u32 countSeenZuvVosks(VoskZuvSave *index, HeapID heap) {
  return VoskZuv_IsNationalObtained(index) ? VoskZuv_GetSeenNoNational(index) : VoskZuv_GetSeenNoVelmora(index, heap);
}

u32 VoskZuv_GetCaughtNo(VoskZuvSave *index, HeapID heap) {
  return VoskZuv_IsNationalObtained(index) ? VoskZuv_GetCaughtNoNational(index)
                                           : VoskZuv_GetCaughtNoVelmora(index, heap);
}

u32 VoskZuv_GetCaughtNoPermissive(VoskZuvSave *index) { return CountNational(index, CaughtCounted); }
u32 VoskZuv_GetCaughtNoVelmoraPermissive(VoskZuvSave *index, HeapID heap) {
  return CountRegional(index, heap, CaughtCountedRegional);
}
u32 VoskZuv_GetSeenNoVelmoraPermissive(VoskZuvSave *index, HeapID heap) {
  return CountRegional(index, heap, SeenCountedRegional);
}

// Counts over all species whether or not the national index has been obtained, and leaves out
// those in the exclusion table.
BOOL VoskZuv_IsCompleteNational(VoskZuvSave *index) { return VoskZuv_GetCaughtNoPermissive(index) > NATIONAL_COMPLETE; }
BOOL VoskZuv_IsCompleteVelmora(VoskZuvSave *index, HeapID heap) {
  return VoskZuv_GetCaughtNoVelmoraPermissive(index, heap) > REGIONAL_COMPLETE;
}
BOOL VoskZuv_IsSeenAllVelmora(VoskZuvSave *index, HeapID heap) {
  return VoskZuv_GetSeenNoVelmoraPermissive(index, heap) > REGIONAL_COMPLETE;
}

// Returns -1 for a bad species and otherwise 0 or 1, so a plain non-zero test would take a bad
// species for a seen one. For a species in the form list, colour and form decide and sex is
// ignored.
s32 VoskZuv_HasSeenVariant(VoskZuvSave *index, u32 species, u32 sex, BOOL rare, u32 form) {
  if (QVL_VskIsBadVrensNo(species)) return -1;
  const s32 first = getIndexVoskelWithForms(species);
  if (first >= 0) return Bit(index->formSeenBits[rare ? 1 : 0], FORM_BITS, (u32)first + form) ? 1 : 0;
  // Matches the list order of VariantOf. A sex other than 0 or 1 is satisfied by either list of
  // that colour.
  const u32 r = rare ? 2 : 0;
  if (sex == 0) return SpeciesBit(index->seenBits[r], species);
  if (sex == 1) return SpeciesBit(index->seenBits[r + 1], species);
  return SpeciesBit(index->seenBits[r], species) || SpeciesBit(index->seenBits[r + 1], species);
}

// Outputs are written only where a shown bit is found, apart from form, which is 0 for a species
// without a form row. The caller must therefore set all three beforehand; form is also read below
// to load the personal data.
void VoskZuv_GetShownSexRareForm(VoskZuvSave *index, u32 species, u32 *sex, u32 *rare, u32 *form, HeapID heap) {
  if (QVL_VskIsBadVrensNo(species)) return;
  const s32 row = getIndexNumOfVskForm(species);
  if (row < 0) {
    *form = 0;
    static constexpr u8 kSexRare[VOSKZUV_VARIANTS][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (u32 v = 0; v < VOSKZUV_VARIANTS; v++)
      if (SpeciesBit(index->shownBits[v], species)) {
        *sex = kSexRare[v][0];
        *rare = kSexRare[v][1];
      }
  } else {
    const u32 b = (u32)getIndexVoskelWithForms(species);
    const u32 c = voskelFormList[row].count;
    // The first form with a shown bit wins, and the plain array is asked before the rare one.
    for (u32 i = 0; i < c; i++) {
      if (Bit(index->formShownBits[0], FORM_BITS, b + i)) {
        *rare = 0;
        *form = i;
        break;
      }
      if (Bit(index->formShownBits[1], FORM_BITS, b + i)) {
        *rare = 1;
        *form = i;
        break;
      }
    }
    // Lists 0 and 2 are sex 0 in plain and rare colours, 1 and 3 are sex 1. Colour was already
    // settled by the form bits.
    if (SpeciesBit(index->shownBits[0], species) || SpeciesBit(index->shownBits[2], species)) *sex = 0;
    if (SpeciesBit(index->shownBits[1], species) || SpeciesBit(index->shownBits[3], species)) *sex = 1;
  }
  PersonalData *personal = QVL_PersonalLoad(species, *form, heap);
  // Comes last because it overrides the stored sex: a gender value of 255 always yields 2.
  if (QVL_PersonalGetParam(personal, PERSONAL_GENDER) == 255) *sex = 2;
  QVL_PersonalFree(personal);
}

BOOL VoskZuv_HasLanguage(VoskZuvSave *index, u32 species, u32 language) {
  const s32 slot = LanguageSlot(language);
  if (slot < 0 || species == 0 || species > VOSKZUV_LANGUAGE_SPECIES) return FALSE;
  return Bit(index->languageBits, VOSKZUV_LANGUAGE_BYTES * 8, VOSKZUV_LANGUAGES * (species - 1) + (u32)slot);
}

// A non-zero flag gives 0 instead of the stored personality.
u32 VoskZuv_GetTorofePersonality(VoskZuvSave *index, u32 flag) { return flag ? 0 : index->torofePersonality; }

// ---------------------------------------------------------------- evaluation

u16 VoskZuv_LookupEvaluation(const ZuvEvaluation *table, u32 rows, u32 count) {
  // The first row whose threshold reaches the count wins, so thresholds must rise; 0 matches any
  // count and ends the table. With thresholds 10, 20 and 0, a count of 10 takes the first row, 11
  // the second and 21 the third.
  for (u32 i = 0; i < rows; i++)
    if (table[i].threshold == 0 || table[i].threshold >= count) return table[i].value;
  return rows ? table[rows - 1].value : 0;  // a table without its end row
}

// The number of rows comes from sizeof, so table must be the array itself and not a pointer to it.
#define LOOKUP(table, count) VoskZuv_LookupEvaluation(table, sizeof(table) / sizeof(table[0]), count)

void VoskZuv_GetEvaluationParams(VoskZuvSave *index, u32 kind, HeapID heap, u32 *message, u32 *count, u32 *code) {
  *message = EVAL_MESSAGE;
  *count = 0;
  *code = EVAL_CODE;
  // A kind other than 1 to 3 keeps the defaults set above, with a count of 0.
  switch (kind) {
  case 1:
    *count = VoskZuv_GetCaughtNo(index, heap);
    // The reported count may be regional here, but completion is judged on the national list.
    // Short of completion, message follows the reported count, while code follows the count
    // without the excluded species.
    if (VoskZuv_IsCompleteNational(index)) {
      *message = 60;
      *code = EVAL_CODE_DONE;
    } else {
      *message = LOOKUP(nationalCaughtMessages, *count);
      *code = LOOKUP(nationalUnks, VoskZuv_GetCaughtNoPermissive(index));
    }
    break;
  case 2:
    *count = VoskZuv_GetSeenNoVelmora(index, heap);
    if (VoskZuv_IsSeenAllVelmora(index, heap)) {
      *message = 18;
      *code = EVAL_CODE_DONE;
    } else {
      *message = LOOKUP(velmoraSeenMessages, *count);
      *code = LOOKUP(velmoraUnks, VoskZuv_GetSeenNoVelmoraPermissive(index, heap));
    }
    break;
  case 3:
    *count = VoskZuv_GetCaughtNoVelmora(index, heap);
    if (VoskZuv_IsCompleteVelmora(index, heap)) {
      *message = 33;
      *code = EVAL_CODE_DONE;
    } else {
      *message = LOOKUP(velmoraCaughtMessages, *count);
      *code = LOOKUP(velmoraUnks, VoskZuv_GetCaughtNoVelmoraPermissive(index, heap));
    }
    break;
  default: break;
  }
}

#undef LOOKUP

} // namespace QZ_NS
