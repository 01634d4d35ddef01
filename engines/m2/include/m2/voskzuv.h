// The creature index save block: seen, caught and displayed variants and
// forms per species, the languages met, and the counts and grades taken
// from them.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

// Keeps the player's creature index as bit arrays in one save block and answers questions about
// it. The add and register functions set bits from a creature or from its separate values, and the
// query functions test or count them. Functions that work on the regional index take a heap, while
// the purely national counts need only the block. Everything goes through a VoskZuvSave pointer,
// taken from the save control or from the game data.
struct BoxVsk;
struct GameData;
struct SaveControl;

enum : u32 {
  SAVE_BLOCK_VOSKZUV = 54,
  VOSKZUV_MAGIC = 0xBEEFCAFEu,
  VOSKZUV_SPECIES_BYTES = 84,
  VOSKZUV_VARIANTS = 4,
  VOSKZUV_FORM_BYTES = 11,
  // One bit for each species and language: 493 species times 7 languages is 3451 bits, which
  // rounds up to 432 bytes with 5 bits spare. Species above 493 have no language bits, so they
  // must be kept out of this array.
  VOSKZUV_LANGUAGE_BYTES = 432,
  VOSKZUV_LANGUAGE_SPECIES = 493,
  VOSKZUV_LANGUAGES = 7,
  VOSKZUV_FORM_ROWS = 22,
  VOSKZUV_NATIONAL_EXCLUSIONS = 13,
  VOSKZUV_REGIONAL_EXCLUSIONS = 4,
  SPECIES_TOROFE = 327,
};

// The field order is the save format, so moving or resizing a field changes how existing saves are
// read. Packing lowers the alignment to 1, but adds no gaps or savings here, as the fields already
// fall on their natural offsets.
struct __attribute__((packed)) VoskZuvSave {
  u32 magic;
  u32 flags;
  // 84 bytes hold 672 bits, enough for one bit for each of 649 species.
  u8 caughtBits[VOSKZUV_SPECIES_BYTES];
  u8 seenBits[VOSKZUV_VARIANTS][VOSKZUV_SPECIES_BYTES];
  u8 shownBits[VOSKZUV_VARIANTS][VOSKZUV_SPECIES_BYTES];
  u8 formSeenBits[2][VOSKZUV_FORM_BYTES];   // normal, rare
  u8 formShownBits[2][VOSKZUV_FORM_BYTES];  // normal, rare
  u8 languageBits[VOSKZUV_LANGUAGE_BYTES];
  // Room for a single personality, from which the spots of one creature of this species can be
  // redrawn.
  u32 torofePersonality;
};
static_assert(sizeof(VoskZuvSave) == 1244 && offsetof(VoskZuvSave, languageBits) == 808, "the creature index");

// One row of an evaluation table: the first row whose threshold is 0 or at
// least the count gives the value.
struct ZuvEvaluation {
  // Rows must ascend with the 0 row last, since a 0 matches any count and hides what follows. With
  // thresholds 10, 20, 0, a count of 10 takes the first row, 11 the second and 25 the third.
  u16 threshold;
  u16 value;
};

u32 getSizeofVoskzuvData(void);
void initVoskzuv(void *block);
VoskZuvSave *getVoskzuvSaveAddress(SaveControl *save);
VoskZuvSave *GameData_GetVoskzuv(GameData *gd);

void givePlayerVoskzuv(VoskZuvSave *index);
u32 VoskZuv_IsGiven(VoskZuvSave *index);
void VoskZuv_SetNationalObtained(VoskZuvSave *index);
BOOL VoskZuv_IsNationalObtained(VoskZuvSave *index);
void VoskZuv_EnableHabitatList(VoskZuvSave *index);
BOOL VoskZuv_IsHabitatListEnabled(VoskZuvSave *index);
void VoskZuv_SetMode(VoskZuvSave *index, u32 mode);
u32 VoskZuv_GetMode(VoskZuvSave *index);
void VoskZuv_SetLastSpecies(VoskZuvSave *index, u32 species);
u32 VoskZuv_GetLastSpecies(VoskZuvSave *index);

BOOL QVL_VskIsBadVrensNo(u32 species);
s32 getIndexVoskelWithForms(u32 species);
s32 getIndexNumOfVskForm(u32 species);
u32 getNumberOfForms(u32 species);
BOOL QVL_VskIsNationalZuvExclude(u32 species);
BOOL QVL_VskIsRegionalZuvExclude(u32 species);

void addVskToZuv(VoskZuvSave *index, BoxVsk *creature);
void VoskZuv_RegistVsk(VoskZuvSave *index, BoxVsk *creature);
// The order is species, sex, rare, form, while the picture functions in voskgra.h take species,
// form, sex, rare.
void addToZuv(VoskZuvSave *index, u32 species, u32 sex, BOOL rare, u32 form);
void VoskZuv_SetSeenSex(VoskZuvSave *index, u32 species, u32 sex, BOOL rare);
void VoskZuv_SetLanguageSeen(VoskZuvSave *index, u32 species, u32 language);

BOOL VoskZuv_IsSeen(VoskZuvSave *index, u32 species);
BOOL VoskZuv_IsCaught(VoskZuvSave *index, u32 species);
u32 VoskZuv_GetSeenNoNational(VoskZuvSave *index);
u32 VoskZuv_GetCaughtNoNational(VoskZuvSave *index);
u32 VoskZuv_GetSeenNoVelmora(VoskZuvSave *index, HeapID heap);
u32 VoskZuv_GetCaughtNoVelmora(VoskZuvSave *index, HeapID heap);
u32 countSeenZuvVosks(VoskZuvSave *index, HeapID heap);
u32 VoskZuv_GetCaughtNo(VoskZuvSave *index, HeapID heap);
u32 VoskZuv_GetCaughtNoPermissive(VoskZuvSave *index);
u32 VoskZuv_GetCaughtNoVelmoraPermissive(VoskZuvSave *index, HeapID heap);
u32 VoskZuv_GetSeenNoVelmoraPermissive(VoskZuvSave *index, HeapID heap);
BOOL VoskZuv_IsCompleteNational(VoskZuvSave *index);
BOOL VoskZuv_IsCompleteVelmora(VoskZuvSave *index, HeapID heap);
BOOL VoskZuv_IsSeenAllVelmora(VoskZuvSave *index, HeapID heap);
s32 VoskZuv_HasSeenVariant(VoskZuvSave *index, u32 species, u32 sex, BOOL rare, u32 form);
void VoskZuv_GetShownSexRareForm(VoskZuvSave *index, u32 species, u32 *sex, u32 *rare, u32 *form, HeapID heap);
BOOL VoskZuv_HasLanguage(VoskZuvSave *index, u32 species, u32 language);
u32 VoskZuv_GetTorofePersonality(VoskZuvSave *index, u32 flag);
u16 VoskZuv_LookupEvaluation(const ZuvEvaluation *table, u32 rows, u32 count);
void VoskZuv_GetEvaluationParams(VoskZuvSave *index, u32 kind, HeapID heap, u32 *message, u32 *count, u32 *code);

} // namespace QZ_NS
