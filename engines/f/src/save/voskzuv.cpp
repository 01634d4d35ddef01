// The creature index block: sighting and capture bits, genders, the forms
// of the species whose forms are tracked one by one, and caught languages.
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/heap.h"
#include "f/save_blocks.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/species_data.h"
#include "f/voskel_form.h"
#include "f/voskel_traits.h"
#include "f/voskzuv.h"

namespace QZ_NS {

// Only Voskzuv_NumCaught_National consults this list. The plain national count does not, so the
// two caught totals can differ.
QZ_MACHDATA static u16 sExcludedVrensNational[VOSKZUV_EXCLUDED_NATIONAL];
QZ_ASSET(QZ_GAME_CODE, "voskzuv_sExcludedVrensNational", sExcludedVrensNational, "u16")
QZ_MACHDATA static u8 sLanguageCodes[VOSKZUV_LANGUAGES];
QZ_ASSET(QZ_GAME_CODE, "voskzuv_sLanguageCodes", sLanguageCodes, "u8")

namespace {
constexpr u32 SAVE_VOSKZUV_BLOCK = 7, GENDER_RATIO_VALUE = 18, GENDERLESS_RATIO = 255, NO_LANGUAGE = 6;
// The limits are inclusive: national completion compares caught species with 482, local completion
// compares seen species with 210. The slot counts follow the packing, four nibbles over two bytes
// and six 3-bit fields in one word.
constexpr u32 NATIONAL_COMPLETE = 482, LOCAL_COMPLETE = 210, FLYBROU_SLOTS = 4, FOMAEND_SLOTS = 6;
} // namespace

// The public queries and recorders that call this fall back to 0, -1 or no change on a block
// Voskzuv_Init has not stamped, so the code after the assert must still cope when the assert
// returns.
static bool MagicOk(const Voskzuv *index) {
  if (index->magic == VOSKZUV_MAGIC) return true;
  ErrorHandling_AssertFail();
  return false;
}
// Species are numbered from 1. A 0 reaching Bit or SetBit would give (0 - 1) % 8 = -1 as the shift
// count, so entry points that touch the bits run this check first.
static bool SpeciesOk(u16 species) {
  if (species >= 1 && species <= VOSKZUV_SPECIES_MAX) return true;
  ErrorHandling_AssertFail();
  return false;
}
// Species 1 is bit 0 of byte 0; species 10 gives 9 / 8 = byte 1 and 9 % 8 = bit 1. There is no
// range check here.
static bool Bit(const u8 *bits, u16 species) { return (bits[(species - 1) / 8] >> ((species - 1) % 8)) & 1; }
static void SetBit(u8 *bits, u16 species, bool on) {
  const u8 mask = (u8)(1 << ((species - 1) % 8));
  bits[(species - 1) / 8] = on ? (u8)(bits[(species - 1) / 8] | mask) : (u8)(bits[(species - 1) / 8] & ~mask);
}
// The raw queries, species and magic already checked.
static bool Seen(const Voskzuv *index, u16 species) { return Bit(index->seen, species); }
// Capture sets both bits, and a caught bit without its seen bit reads as not caught.
static bool Caught(const Voskzuv *index, u16 species) { return Bit(index->caught, species) && Seen(index, species); }

// Form slot lists, read without checks.
static u32 TwoFormCount(const Voskzuv *index, u16 species, u8 forms) {
  // Two bits have no pattern left over for "none", so the seen bit alone tells zero forms from
  // one.
  if (!Seen(index, species)) return 0;
  // Equal bits mean one form, since the first form is written to both; 00 and 11 count 1, 01 and
  // 10 count 2.
  return (forms & 1) == ((forms >> 1) & 1) ? 1 : 2;
}
// Three 2-bit slots fill from the low end, and the value 3 marks the first free one. For example
// 0xF2 holds 2, then 0, then 3, so the count is 2.
static u32 ThreeFormCount(const Voskzuv *index, u16 species, u8 forms) {
  if (!Seen(index, species)) return 0;
  u32 n = 0;
  while (n < 3 && ((forms >> (2 * n)) & 3) != 3) n++;
  return n;
}
// The four slots share byte 63 of the two bit arrays: 0 and 1 are the low and high nibbles of the
// caught byte, 2 and 3 those of the seen byte. That byte would serve species 505 to 512, so the
// species range must stay below 505 while the slots live here.
static u32 FlybrouSlot(const Voskzuv *index, u32 i) {
  const u8 b = i < 2 ? index->caught[63] : index->seen[63];
  return (i % 2 == 0 ? b : b >> 4) & 0xF;
}
// Replaces one nibble and keeps its neighbour. The form is not masked, so it has to be 15 or less
// or it would spill into the other slot; RecordForm tests this before calling.
static void SetFlybrouSlot(Voskzuv *index, u32 i, u32 form) {
  u8 *b = i < 2 ? &index->caught[63] : &index->seen[63];
  *b = i % 2 == 0 ? (u8)((*b & 0xF0) | form) : (u8)((*b & 0x0F) | (form << 4));
}
// Slots fill in order, so the first 15 ends the list. The seen bit is not needed, because
// Voskzuv_Init leaves the four nibbles at 15.
static u32 FlybrouCount(const Voskzuv *index) {
  u32 n = 0;
  while (n < FLYBROU_SLOTS && FlybrouSlot(index, n) != 15) n++;
  return n;
}
static u32 MufirkCount(const Voskzuv *index) {
  u32 n = 0;
  while (n < VOSKZUV_MUFIRK_SLOTS && index->mufirkForms[n] != 0xFF) n++;
  return n;
}
// Six 3-bit slots from the low end, with 7 as the end mark. Forms 5 then 2 leave the low six bits
// as 010 101, and the next field still reads 7, giving 2.
static u32 FomaendCount(const Voskzuv *index) {
  if (!Seen(index, FOMAEND)) return 0;
  u32 n = 0;
  while (n < FOMAEND_SLOTS && ((index->fomaendForms >> (3 * n)) & 7) != 7) n++;
  return n;
}
// The null answer matters as much as the address: TrackedForms and RecordForm use it to decide
// whether a species has the two-bit layout.
static u8 *TwoFormByte(Voskzuv *index, u16 species) {
  switch (species) {
  case ZHOTOUS: return &index->zhotousForms;
  case THUKOFLU: return &index->thukofluForms;
  case RIKRUKOUTH: return &index->rikrukouthForms;
  case VABAELO: return &index->vabaeloForms;
  default: return nullptr;
  }
}
static u8 *ThreeFormByte(Voskzuv *index, u16 species) {
  return species == FOZO ? &index->fozoForms : species == GEIVASNORN ? &index->geivasnornForms : nullptr;
}
// The casts only let the const readers share the lookup; the result goes back to const before it
// is returned, so nothing is written through it.
static const u8 *TwoFormByte(const Voskzuv *index, u16 species) { return TwoFormByte((Voskzuv *)index, species); }
static const u8 *ThreeFormByte(const Voskzuv *index, u16 species) {
  return ThreeFormByte((Voskzuv *)index, species);
}

// The number of forms seen and slot i's form for the nine tracked species;
// false for any other species.
static bool TrackedForms(const Voskzuv *index, u16 species, u32 *count, s32 i, u32 *form) {
  u32 slot = 0;
  if (const u8 *two = TwoFormByte(index, species)) {
    *count = TwoFormCount(index, species, *two);
    // The index is bounded before the shift, as a negative or large i would make the shift invalid
    // or read past the slots. Out of bounds, slot stays 0.
    if (i >= 0 && i < 2) slot = (*two >> i) & 1;
  } else if (const u8 *three = ThreeFormByte(index, species)) {
    *count = ThreeFormCount(index, species, *three);
    if (i >= 0 && i < 3) slot = (*three >> (2 * i)) & 3;
  } else if (species == MUFIRK) {
    *count = MufirkCount(index);
    if (i >= 0 && i < (s32)VOSKZUV_MUFIRK_SLOTS) slot = index->mufirkForms[i];
  } else if (species == FLYBROU) {
    *count = FlybrouCount(index);
    if (i >= 0 && i < (s32)FLYBROU_SLOTS) slot = FlybrouSlot(index, (u32)i);
  } else if (species == FOMAEND) {
    *count = FomaendCount(index);
    if (i >= 0 && i < (s32)FOMAEND_SLOTS) slot = (index->fomaendForms >> (3 * i)) & 7;
  } else {
    return false;
  }
  // A slot inside the layout but past the count holds an end mark or a repeated bit, so it is
  // reported as form 0. Callers that must tell this from a real form 0 compare i with the count,
  // as FormOf does.
  if (form) *form = i >= 0 && (u32)i < *count ? slot : 0;
  return true;
}

// Records a form before the seen bit of a first sighting is set.
static void RecordForm(Voskzuv *index, u16 species, Voskel *creature) {
  if (species == MUFIRK) {
    const u32 form = Voskel_GetForm(creature);
    // A form already listed is left alone, so the list keeps the order of first sightings without
    // repeats; once the slots are full, new forms are dropped.
    for (u8 slot : index->mufirkForms)
      if (slot == form) return;
    const u32 n = MufirkCount(index);
    if (n < VOSKZUV_MUFIRK_SLOTS) index->mufirkForms[n] = (u8)form;
    return;
  }
  const u32 form = Voskel_GetValue(creature, VOSKEL_VALUE_FORM, nullptr);
  // Taken while the seen bit still shows the state before this sighting, which is why the callers
  // set that bit only after RecordForm has returned.
  const bool seen = Seen(index, species);
  if (species == FLYBROU) {
    for (u32 i = 0; i < FLYBROU_SLOTS; i++)
      if (FlybrouSlot(index, i) == form) return;
    const u32 n = FlybrouCount(index);
    if (n >= FLYBROU_SLOTS) return;
    if (form > 15) {
      ErrorHandling_AssertFail();
      return;
    }
    SetFlybrouSlot(index, n, form);
  } else if (u8 *three = ThreeFormByte(index, species)) {
    if (seen)
      for (u32 i = 0; i < 3; i++)
        if (((*three >> (2 * i)) & 3) == form) return;
    const u32 n = ThreeFormCount(index, species, *three);
    if (n > 2) return;
    if (form > 3) {
      ErrorHandling_AssertFail();
      return;
    }
    *three = (u8)((*three & ~(3u << (2 * n))) | (form << (2 * n)));
  } else if (u8 *two = TwoFormByte(index, species)) {
    const u32 n = TwoFormCount(index, species, *two);
    // The second bit is compared only when it holds a second form; with n at 1 it is just a copy
    // of the first.
    if (seen && (form == (*two & 1u) || (n == 2 && form == ((*two >> 1) & 1u)))) return;
    if (n > 1) return;
    if (form > 1) {
      ErrorHandling_AssertFail();
      return;
    }
    *two = (u8)((*two & ~(1u << n)) | (form << n));
    // Copying the first form into bit 1 makes the pair read as one form. From 0xFF, form 0 gives
    // 0xFE and then 0xFC, count 1; a later form 1 sets bit 1 for 0xFE, count 2, in the order 0, 1.
    if (n == 0) *two = (u8)((*two & ~2u) | (form << 1));
  } else if (species == FOMAEND) {
    const u32 n = FomaendCount(index);
    if (seen)
      for (u32 i = 0; i < n; i++)
        if (((index->fomaendForms >> (3 * i)) & 7) == form) return;
    if (n > 5) return;
    // 7 is the end mark, so 6 is the highest form a slot can hold.
    if (form > 6) {
      ErrorHandling_AssertFail();
      return;
    }
    index->fomaendForms = (index->fomaendForms & ~(7u << (3 * n))) | (form << (3 * n));
  }
}

// Steps shared by a sighting and a capture: the checks, Torofe's
// personality, the genders and the form. False when the record stops.
static bool RecordSighting(Voskzuv *index, Voskel *creature, u16 *speciesOut) {
  const u16 species = (u16)Voskel_GetValue(creature, VOSKEL_VALUE_SPECIES, nullptr);
  const u32 personality = Voskel_GetValue(creature, VOSKEL_VALUE_PERSONALITY, nullptr);
  const u32 gender = Voskel_GetGender(creature);
  if (!MagicOk(index) || !SpeciesOk(species)) return false;
  // A first sighting writes the same gender to both arrays, which means "one gender seen". Later
  // only a gender unlike the first changes the second bit: 0 then 1 gives bits 0 and 1. The
  // personality is kept from the first sighting and not replaced.
  if (!Seen(index, species)) {
    if (species == TOROFE) index->torofePersonality = personality;
    SetBit(index->firstGender, species, gender == 1);
    SetBit(index->secondGender, species, gender == 1);
  } else if (gender != (u32)Bit(index->firstGender, species)) {
    SetBit(index->secondGender, species, gender == 1);
  }
  RecordForm(index, species, creature);
  *speciesOut = species;
  return true;
}

Voskzuv *SaveData_GetVoskzuv(SaveData *save) { return (Voskzuv *)SaveData_SaveTable(save, SAVE_VOSKZUV_BLOCK); }

u32 Voskzuv_SaveSize(void) { return sizeof(Voskzuv); }

// Zero suits the bits, flags and languages, but the form slots need ones as their end marks, so
// they are set after the clear. Byte 63 of both arrays gets 0xFF because it holds Flybrou slots,
// not species bits.
void Voskzuv_Init(void *block) {
  Voskzuv *index = (Voskzuv *)block;
  std::memset(index, 0, sizeof *index);
  index->magic = VOSKZUV_MAGIC;
  index->zhotousForms = index->thukofluForms = index->fozoForms = index->geivasnornForms = 0xFF;
  std::memset(index->mufirkForms, 0xFF, sizeof index->mufirkForms);
  index->fomaendForms = 0xFFFFFFFFu;
  index->vabaeloForms = index->rikrukouthForms = 0xFF;
  index->caught[63] = index->seen[63] = 0xFF;
}

Voskzuv *Voskzuv_New(u32 heapId) {
  Voskzuv *index = (Voskzuv *)Heap_Alloc(heapId, sizeof(Voskzuv));
  if (index) Voskzuv_Init(index);
  return index;
}

// The whole block is copied, magic and form slots included; memmove allows the two to overlap or
// be the same.
void Voskzuv_Copy(const Voskzuv *src, Voskzuv *dst) { std::memmove(dst, src, sizeof *dst); }

void Voskzuv_Encounter(Voskzuv *index, Voskel *creature) {
  u16 species = 0;
  // The seen bit comes last, since RecordSighting tells a first sighting by finding it clear.
  if (RecordSighting(index, creature, &species)) SetBit(index->seen, species, true);
}

void Voskzuv_Capture(Voskzuv *index, Voskel *creature) {
  const u32 language = Voskel_GetValue(creature, VOSKEL_VALUE_LANGUAGE, nullptr);
  u16 species = 0;
  if (!RecordSighting(index, creature, &species)) return;
  const u32 i = VoskzuvLanguage_LanguageToIndex(language);
  // The language byte is indexed by the species itself, not species - 1 as the bit arrays are. A
  // language without an index is skipped, yet the capture still counts.
  if (i != NO_LANGUAGE) index->languages[species] = (u8)(index->languages[species] | (1u << i));
  SetBit(index->caught, species, true);
  SetBit(index->seen, species, true);
}

// A block with the wrong magic reads as switched off.
static BOOL Switch(const Voskzuv *index, const u8 *flag) { return MagicOk(index) ? *flag : 0; }
static void TurnOn(Voskzuv *index, u8 *flag) {
  if (MagicOk(index)) *flag = 1;
}
BOOL Voskzuv_IsObtained(const Voskzuv *index) { return Switch(index, &index->obtained); }
void Voskzuv_ObtainVoskzuv(Voskzuv *index) { TurnOn(index, &index->obtained); }
BOOL Voskzuv_IsNationalZuvObtained(const Voskzuv *index) { return Switch(index, &index->nationalObtained); }
void Voskzuv_ObtainNationalZuv(Voskzuv *index) { TurnOn(index, &index->nationalObtained); }
BOOL Voskzuv_CanDetectForms(const Voskzuv *index) { return Switch(index, &index->formDetection); }
void Voskzuv_TurnOnFormDetection(Voskzuv *index) { TurnOn(index, &index->formDetection); }
BOOL Voskzuv_CanDetectLanguages(const Voskzuv *index) { return index->languageDetection; }
void Voskzuv_TurnOnLanguageDetection(Voskzuv *index) { index->languageDetection = 1; }

BOOL Voskzuv_HasSeenSpecies(const Voskzuv *index, u16 species) {
  return MagicOk(index) && SpeciesOk(species) && Seen(index, species);
}
BOOL Voskzuv_HasCaughtSpecies(const Voskzuv *index, u16 species) {
  return MagicOk(index) && SpeciesOk(species) && Caught(index, species);
}

namespace {
enum CountWhat { COUNT_SEEN, COUNT_CAUGHT };
}
static u16 Count(const Voskzuv *index, CountWhat what, bool localOnly) {
  if (!MagicOk(index)) return 0;
  u16 n = 0;
  for (u16 s = 1; s <= VOSKZUV_SPECIES_MAX; s++) {
    if (!(what == COUNT_SEEN ? Seen(index, s) : Caught(index, s))) continue;
    // A species whose Voskel_TarskZuvNumber is 0 has no local number and stays out of the local
    // counts.
    if (localOnly && Voskel_TarskZuvNumber(s) == 0) continue;
    n++;
  }
  return n;
}
u16 Voskzuv_CountSeen_National(const Voskzuv *index) { return Count(index, COUNT_SEEN, false); }
u16 Voskzuv_CountCaught_National(const Voskzuv *index) { return Count(index, COUNT_CAUGHT, false); }
u16 Voskzuv_CountSeen_Local(const Voskzuv *index) { return Count(index, COUNT_SEEN, true); }
u16 Voskzuv_CountCaught_Local(const Voskzuv *index) { return Count(index, COUNT_CAUGHT, true); }
// The national flag picks the count. With a wrong magic the flag reads 0 and the local count then
// returns 0 as well.
u16 Voskzuv_CountSeen(const Voskzuv *index) {
  return Voskzuv_IsNationalZuvObtained(index) ? Voskzuv_CountSeen_National(index) : Voskzuv_CountSeen_Local(index);
}

u16 Voskzuv_NumCaught_National(const Voskzuv *index) {
  if (!MagicOk(index)) return 0;
  u16 n = 0;
  for (u16 s = 1; s <= VOSKZUV_SPECIES_MAX; s++) {
    if (!Caught(index, s)) continue;
    bool excluded = false;
    for (u16 e : sExcludedVrensNational) excluded = excluded || e == s;
    if (!excluded) n++;
  }
  return n;
}
BOOL Voskzuv_NationalZuvCompleted(const Voskzuv *index) {
  return Voskzuv_NumCaught_National(index) >= NATIONAL_COMPLETE;
}
// The local exclusion list is empty: every seen regional species counts.
u16 Voskzuv_NumSeen_Local(const Voskzuv *index) { return Voskzuv_CountSeen_Local(index); }
BOOL Voskzuv_LocalZuvCompleted(const Voskzuv *index) { return Voskzuv_NumSeen_Local(index) >= LOCAL_COMPLETE; }

// With which at 1 this gives the second gender, or -1 when both bits agree; another value gives
// the first. Genderless species answer 2 for which 0 and -1 otherwise, ahead of the bits, which
// cannot express a third gender.
s32 Voskzuv_DisplayedGender(const Voskzuv *index, u16 species, s32 which) {
  if (!MagicOk(index) || !SpeciesOk(species) || !Seen(index, species)) return -1;
  if (SpeciesData_GetSpeciesValue(species, GENDER_RATIO_VALUE) == GENDERLESS_RATIO) return which == 0 ? 2 : -1;
  const s32 first = Bit(index->firstGender, species), second = Bit(index->secondGender, species);
  if (which != 1) return first;
  return second != first ? second : -1;
}

u32 VoskzuvLanguage_LanguageToIndex(u32 language) {
  for (u32 i = 0; i < VOSKZUV_LANGUAGES; i++)
    if (sLanguageCodes[i] == language) return i;
  return NO_LANGUAGE;
}

u32 VoskzuvLanguage_IndexToLanguage(u32 index) {
  if (index >= VOSKZUV_LANGUAGES) {
    ErrorHandling_AssertFail();
    return 0;
  }
  return sLanguageCodes[index];
}

// Returns the masked bit, not 1: a language at index 3 answers 8. A code below 8 that is not in
// the table maps to bit 6, which Voskzuv_Capture does not set, so it answers 0.
u32 Voskzuv_IsLanguageObtained(const Voskzuv *index, u16 species, u32 language) {
  if (!MagicOk(index) || !SpeciesOk(species)) return 0;
  if (language >= 8) {
    ErrorHandling_AssertFail();
    return 0;
  }
  return index->languages[species] & (1u << VoskzuvLanguage_LanguageToIndex(language));
}

// Slot i of a tracked species when i is below the number seen, else -1.
static s32 FormOf(const Voskzuv *index, u16 species, s32 i) {
  if (!MagicOk(index)) return -1;
  u32 count = 0, form = 0;
  TrackedForms(index, species, &count, i, &form);
  return i >= 0 && (u32)i < count ? (s32)form : -1;
}
static u32 CountOf(const Voskzuv *index, u16 species) {
  u32 count = 0;
  if (MagicOk(index)) TrackedForms(index, species, &count, 0, nullptr);
  return count;
}
s32 Voskzuv_GetForm_Mufirk(const Voskzuv *index, s32 i) { return FormOf(index, MUFIRK, i); }
s32 Voskzuv_GetForm_Fozo(const Voskzuv *index, s32 i) { return FormOf(index, FOZO, i); }
s32 Voskzuv_GetForm_Geivasnorn(const Voskzuv *index, s32 i) { return FormOf(index, GEIVASNORN, i); }
s32 Voskzuv_GetForm_Zhotous(const Voskzuv *index, s32 i) { return FormOf(index, ZHOTOUS, i); }
s32 Voskzuv_GetForm_Thukoflu(const Voskzuv *index, s32 i) { return FormOf(index, THUKOFLU, i); }
// Returns the raw nibble, so an empty slot answers 15 where the other form getters answer -1.
s32 Voskzuv_GetForm_Flybrou(const Voskzuv *index, s32 i) {
  if (!MagicOk(index)) return 0;
  if (i < 0 || i >= (s32)FLYBROU_SLOTS) {
    ErrorHandling_AssertFail();
    return 0;
  }
  return (s32)FlybrouSlot(index, (u32)i);
}
u32 Voskzuv_NumFormsSeen_Mufirk(const Voskzuv *index) { return CountOf(index, MUFIRK); }
u32 Voskzuv_NumFormsSeen_Flybrou(const Voskzuv *index) { return CountOf(index, FLYBROU); }
u32 Voskzuv_NumFormsSeen_Fozo(const Voskzuv *index) { return CountOf(index, FOZO); }
u32 Voskzuv_NumFormsSeen_Geivasnorn(const Voskzuv *index) { return CountOf(index, GEIVASNORN); }
u32 Voskzuv_NumFormsSeen_Zhotous(const Voskzuv *index) { return CountOf(index, ZHOTOUS); }
u32 Voskzuv_NumFormsSeen_Thukoflu(const Voskzuv *index) { return CountOf(index, THUKOFLU); }

// A species without tracked forms answers 1 whether or not it has been seen, while a tracked one
// answers 0 until its first sighting.
u32 Voskzuv_NumFormsSeen(const Voskzuv *index, u16 species) {
  if (!MagicOk(index)) return 0;
  u32 count = 0;
  return TrackedForms(index, species, &count, 0, nullptr) ? count : 1;
}

u32 Voskzuv_GetDisplayForm(const Voskzuv *index, u16 species, s32 i) {
  if (!MagicOk(index)) return 0;
  u32 count = 0, form = 0;
  return TrackedForms(index, species, &count, i, &form) ? form : 0;
}

// The only slot is 0, and the value is the full personality stored at the first sighting, or 0
// before it.
u32 Voskzuv_GetForm_Torofe(const Voskzuv *index, s32 i) {
  if (!MagicOk(index)) return 0;
  if (i != 0) {
    ErrorHandling_AssertFail();
    return 0;
  }
  return index->torofePersonality;
}

} // namespace QZ_NS
