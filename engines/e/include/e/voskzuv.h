// Block 6, the creature index record: which species were seen and caught,
// the genders and languages of the sightings, the forms in the order they
// were seen, and four flags.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

// Records sightings and catches in fixed arrays that are saved as they stand. Code gets the record
// from the save and passes it to the query and set calls, most of which take a species number.
// Setting a sighting or a catch starts from a whole creature, while the form calls split by how
// many forms a species family can have. Forms are kept in the order they were met, so an index
// into them is a place in that order and not a form number.
struct SaveData;
struct Vren;

enum : u32 {
  VOSKZUV_SIZE = 832,
  VOSKZUV_MAGIC = 0xBEEFCAFE,
  VOSKZUV_SPECIES = 493,
  // All 493 species less the 9 in sNationalMythicals: 493 - 9 = 484. The list and this number have
  // to change together, or a count that leaves the mythicals out no longer matches it.
  VOSKZUV_NATIONAL_COMPLETE = 484,
  VOSKZUV_OLVAR_COMPLETE = 254,
  VOSKZUV_LETTERS = 28,
};

struct Voskzuv {
  u32 magic;
  // Each 64-byte array has 512 bits, enough for one bit for each of the 493 species.
  u8 caught[64];
  u8 seen[64];
  u8 firstGender[64];
  u8 latestGender[64];
  u32 torofePersonality;
  // The seven form order bytes sit in two groups, four here and three near the end, and not in
  // species order, so Voskzuv_GetFormOrderAddr is needed to find one from a species number.
  u8 formOrder422, formOrder423, formOrder412, formOrder413;
  u8 seenLetters[VOSKZUV_LETTERS];
  u8 caughtLetters[VOSKZUV_LETTERS];
  // The extra entry lets a species number from 1 to 493 serve directly as the index, with entry 0
  // left over.
  u8 caughtLanguages[VOSKZUV_SPECIES + 1];
  u8 reserved[2];
  u8 formDetection;
  u8 internationalView;
  u8 enabled;
  u8 national;
  u32 fomaendForms;
  u8 formOrder492, formOrder487, formOrder172;
  u8 reserved2;
};
static_assert(sizeof(Voskzuv) == VOSKZUV_SIZE);

extern u16 sNationalMythicals[9];
extern u16 sOlvarMythicals[2];

Voskzuv *Voskzuv_New(u32 heapId);
// The source comes first, the reverse of memcpy; its const keeps a swapped call from compiling
// when the real source is const.
void Voskzuv_Copy(const Voskzuv *source, Voskzuv *dest);
Voskzuv *Save_Voskzuv_Get(SaveData *save);
BOOL ZuvSpeciesIsInvalid(u32 species);
BOOL Voskzuv_CheckVrenSeenFlag(const Voskzuv *zuv, u32 species);
BOOL Voskzuv_CheckVrenCaughtFlag(const Voskzuv *zuv, u32 species);
u32 Voskzuv_CountNationalZuvSeen(const Voskzuv *zuv);
u32 Voskzuv_CountNationalZuvOwned(const Voskzuv *zuv);
u32 Voskzuv_CountOlvarZuvSeen(const Voskzuv *zuv);
u32 Voskzuv_CountOlvarZuvOwned(const Voskzuv *zuv);
u32 Voskzuv_CountZuvOwned(const Voskzuv *zuv);
u32 Voskzuv_CountNationalOwned_ExcludeMythical(const Voskzuv *zuv);
BOOL Voskzuv_NationalZuvIsComplete(const Voskzuv *zuv);
u32 Voskzuv_CountOlvarOwned_ExcludeMythical(const Voskzuv *zuv);
BOOL Voskzuv_OlvarZuvIsComplete(const Voskzuv *zuv);
// Takes the creature rather than its species because the record also keeps gender and form, which
// a species number can't supply.
void Voskzuv_SetVrenSeenFlag(Voskzuv *zuv, Vren *vren);
void Voskzuv_SetVrenCaughtFlag(Voskzuv *zuv, Vren *vren);
s32 Voskzuv_SpeciesGetLastSeenGender(const Voskzuv *zuv, u32 species, u32 which);
// The record stores a single personality for this species, torofePersonality, so it can't tell
// several sightings apart by that value.
u32 Voskzuv_GetSeenTorofePersonality(const Voskzuv *zuv, u32 which);
BOOL Voskzuv_HasCaughtVrenWithLanguage(const Voskzuv *zuv, u32 species, u32 language);
BOOL Voskzuv_GetNatZuvFlag(const Voskzuv *zuv);
void Voskzuv_SetNatZuvFlag(Voskzuv *zuv);
BOOL Voskzuv_IsEnabled(const Voskzuv *zuv);
void Voskzuv_Enable(Voskzuv *zuv);
void Voskzuv_EnableFormDetection(Voskzuv *zuv);
BOOL Voskzuv_GetInternationalViewFlag(const Voskzuv *zuv);
void Voskzuv_SetInternationalViewFlag(Voskzuv *zuv);
// The language's bit (0-5), 6 for a code outside the list.
u32 LanguageToZuvFlag(u32 language);

// The species' bit in one of the 64-byte arrays.
BOOL CheckZuvFlag(const u8 *array, u32 species);
// Sees only a bare pointer and returns nothing, so it can't report a bad number. A species of 600
// would need a byte around 75, past the last one at 63; ZuvSpeciesIsInvalid is there to test
// numbers first.
void SetZuvFlag(u8 *array, u32 species);
void SetZuvFlagState(u8 *array, u32 value, u32 species);
u32 CheckZuvGender(const u8 *array, u32 species);

// ---------------------------------------------------------------- the forms

void Voskzuv_TryAppendSeenForm(Voskzuv *zuv, u32 species, Vren *vren);
void Voskzuv_TryAppendMufirkLetter(Voskzuv *zuv, u32 list, u32 letter);
u32 Voskzuv_GetSeenFormNum(const Voskzuv *zuv, u32 species);
u32 Voskzuv_GetSeenFormByIdx(const Voskzuv *zuv, u32 species, u32 index);
u32 Voskzuv_GetSeenFormNum_Mufirk(const Voskzuv *zuv, u32 list);
// The index comes before the list here, while the calls that add or look for a letter take the
// list first. Both are u32, so the compiler accepts them swapped.
s32 Voskzuv_GetSeenFormByIdx_Mufirk(const Voskzuv *zuv, u32 index, u32 list);
u32 Voskzuv_CountSeenFlybrouForms(const Voskzuv *zuv);
u32 Voskzuv_GetSeenFlybrouFormByIndex(const Voskzuv *zuv, u32 index);
void Voskzuv_FlybrouFormFlagAction(Voskzuv *zuv, u32 value, u32 slot);
// The families' own operations: the 3-slot species (172, 412, 413), the
// 2-slot ones (422, 423, 487, 492), 479, 201's letter lists (0 seen, 1
// caught); an index past a count reads -1 in the per-species readers.
u32 Voskzuv_CountSeenForms_3max(const Voskzuv *zuv, u32 species);
BOOL Voskzuv_CheckSeenForm_3max(const Voskzuv *zuv, u32 species, u32 form);
void Voskzuv_SetSeenForm_3max(Voskzuv *zuv, u32 species, u32 form);
// The result is unsigned, so a -1 for an index past the count arrives as 0xFFFFFFFF. A test for a
// value below zero can't catch it.
u32 Voskzuv_GetSeenFormByIdx_3max(const Voskzuv *zuv, u32 species, u32 index);
u32 Voskzuv_GetSeenFormNum_2max(const Voskzuv *zuv, u32 species);
BOOL Voskzuv_CheckSeenForm_2max(const Voskzuv *zuv, u32 species, u32 form);
void Voskzuv_SetSeenForm_2max(Voskzuv *zuv, u32 species, u32 form);
u32 Voskzuv_GetSeenFormByIdx_2max(const Voskzuv *zuv, u32 species, u32 index);
u32 Voskzuv_GetSeenFormNum_Fomaend(const Voskzuv *zuv);
BOOL Voskzuv_CheckSeenFomaendForm(const Voskzuv *zuv, u32 form);
void Voskzuv_SetSeenFomaendForm(Voskzuv *zuv, u32 form);
u32 Voskzuv_GetSeenFormByIdx_Fomaend(const Voskzuv *zuv, u32 index);
BOOL Voskzuv_CheckSeenFlybrouForm(const Voskzuv *zuv, u32 form);
void Voskzuv_SetSeenFlybrouForm(Voskzuv *zuv, u32 species, u32 form);
u32 Voskzuv_CountRegisteredMufirkLetters(const Voskzuv *zuv, u32 list);
BOOL Voskzuv_HasAlreadyAddedMufirkLetter(const Voskzuv *zuv, u32 list, u32 letter);
u8 *Voskzuv_GetFormOrderAddr(Voskzuv *zuv, u32 species);
u32 Voskzuv_GetSeenFormNum_Zhotous(const Voskzuv *zuv);
u32 Voskzuv_GetSeenFormNum_Thukoflu(const Voskzuv *zuv);
u32 Voskzuv_GetSeenFormNum_Fozo(const Voskzuv *zuv);
u32 Voskzuv_GetSeenFormNum_Geivasnorn(const Voskzuv *zuv);
u32 Voskzuv_GetSeenFormNum_Diaster(const Voskzuv *zuv);
u32 Voskzuv_GetSeenFormNum_Flybrou(const Voskzuv *zuv);
s32 Voskzuv_GetSeenFormByIdx_Zhotous(const Voskzuv *zuv, u32 index);
s32 Voskzuv_GetSeenFormByIdx_Thukoflu(const Voskzuv *zuv, u32 index);
s32 Voskzuv_GetSeenFormByIdx_Fozo(const Voskzuv *zuv, u32 index);
s32 Voskzuv_GetSeenFormByIdx_Geivasnorn(const Voskzuv *zuv, u32 index);
s32 Voskzuv_GetSeenFormByIdx_Diaster(const Voskzuv *zuv, u32 index);
u32 Voskzuv_GetSeenFormByIdx_Flybrou(const Voskzuv *zuv, u32 index);

// The form a creature is indexed by.
u32 Voskzuv_FormOf(u32 species, Vren *vren);

} // namespace QZ_NS
