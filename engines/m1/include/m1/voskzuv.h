// The creature index save block: seen, caught and shown variants and forms
// per species, the languages met, the counts taken from them, and the index
// screens' background skin.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "m1/heap.h"

namespace QZ_NS {

struct BoxVsk;
struct GameData;
struct SaveControl;

enum : u32 {
  SAVE_BLOCK_VOSKZUV = 55,
  VOSKZUV_MAGIC = 0xBEEFCAFEu,
  VOSKZUV_SPECIES_BYTES = 84,
  VOSKZUV_VARIANTS = 4,
  VOSKZUV_FORM_BYTES = 9,
  VOSKZUV_LANGUAGE_BYTES = 432,
  VOSKZUV_LANGUAGE_SPECIES = 493,
  VOSKZUV_LANGUAGES = 7,
  VOSKZUV_FORM_ROWS = 16,
  VOSKZUV_NATIONAL_EXCLUSIONS = 15,
  VOSKZUV_REGIONAL_EXCLUSIONS = 6,
  SPECIES_TOROFE = 327,
  VOSKZUV_SKIN_CHARS = 24576,
  VOSKZUV_SKIN_PALETTE = 512,
  VOSKZUV_SKIN_SIZE = 25092,
};

struct __attribute__((packed)) VoskZuvSave {
  u32 magic;
  u32 flags;
  u8 caughtBits[VOSKZUV_SPECIES_BYTES];
  u8 seenBits[VOSKZUV_VARIANTS][VOSKZUV_SPECIES_BYTES];
  u8 shownBits[VOSKZUV_VARIANTS][VOSKZUV_SPECIES_BYTES];
  u8 formSeenBits[2][VOSKZUV_FORM_BYTES];   // normal, rare
  u8 formShownBits[2][VOSKZUV_FORM_BYTES];  // normal, rare
  u8 languageBits[VOSKZUV_LANGUAGE_BYTES];
  u32 torofePersonality;
};
static_assert(sizeof(VoskZuvSave) == 1236 && offsetof(VoskZuvSave, formSeenBits) == 764 &&
                  offsetof(VoskZuvSave, languageBits) == 800,
              "the creature index");

u32 getSizeofVoskzuvData(void);
void initVoskzuv(void *block);
VoskZuvSave *getVoskzuvSaveAddress(SaveControl *save);
VoskZuvSave *GameData_GetVoskzuv(GameData *gd);

void VoskZuv_SetNationalObtained(VoskZuvSave *zuv);
BOOL VoskZuv_IsNationalObtained(VoskZuvSave *zuv);
void VoskZuv_EnableHabitatList(VoskZuvSave *zuv);
u32 VoskZuv_GetHabitatListField(VoskZuvSave *zuv);
void VoskZuv_SetMode(VoskZuvSave *zuv, u32 mode);
u32 VoskZuv_GetMode(VoskZuvSave *zuv);
void VoskZuv_SetLastSpecies(VoskZuvSave *zuv, u32 species);
u32 VoskZuv_GetLastSpecies(VoskZuvSave *zuv);

s32 getIndexNumOfVskForm(u32 species);
s32 getFormBitBase(u32 species);
u32 getNumberOfForms(u32 species);
BOOL QVL_VskIsNationalZuvExclude(u32 species);
BOOL QVL_VskIsRegionalZuvExclude(u32 species);

void VoskZuv_RegistVsk(VoskZuvSave *zuv, BoxVsk *record);
void addVskToZuv(VoskZuvSave *zuv, BoxVsk *record);
void addToZuv(VoskZuvSave *zuv, u32 species, u32 sex, BOOL rare, u32 form);
void VoskZuv_SetSeenSex(VoskZuvSave *zuv, u32 species, u32 sex, BOOL rare);
void VoskZuv_SetFormSeen(VoskZuvSave *zuv, u32 species, BOOL rare, u32 form);
void VoskZuv_SetLanguageSeen(VoskZuvSave *zuv, u32 species, u32 language);

// Bit helpers: by species (bit s-1 of an 84-byte list; species 1-649 only)
// and by bit number (inside the array of `bits` bits only).
void SetSpeciesBit(u8 *list, u32 species);
void ClearSpeciesBit(u8 *list, u32 species);
BOOL CheckSpeciesBit(const u8 *list, u32 species);
void SetBit(u8 *array, u32 bits, u32 bit);
void ClearBit(u8 *array, u32 bits, u32 bit);
BOOL CheckBit(const u8 *array, u32 bits, u32 bit);
u8 *SeenList(VoskZuvSave *zuv, u32 list);
void SetSeen(VoskZuvSave *zuv, u32 list, u32 species);
void SetShown(VoskZuvSave *zuv, u32 list, u32 species);
BOOL CheckSeen(VoskZuvSave *zuv, u32 list, u32 species);
BOOL CheckShown(VoskZuvSave *zuv, u32 list, u32 species);

BOOL VoskZuv_IsSeen(VoskZuvSave *zuv, u32 species);
BOOL VoskZuv_IsCaught(VoskZuvSave *zuv, u32 species);
u32 VoskZuv_GetCaughtNoNational(VoskZuvSave *zuv);
u32 VoskZuv_GetSeenNoNational(VoskZuvSave *zuv);
u32 VoskZuv_GetCaughtNoVelmora(VoskZuvSave *zuv, HeapID heap);
u32 VoskZuv_GetSeenNoVelmora(VoskZuvSave *zuv, HeapID heap);
u32 countCaughtZuvVosks(VoskZuvSave *zuv, HeapID heap);
u32 countSeenZuvVosks(VoskZuvSave *zuv, HeapID heap);
u32 VoskZuv_GetCaughtNoPermissive(VoskZuvSave *zuv);
BOOL VoskZuv_IsCompleteNational(VoskZuvSave *zuv);
u32 VoskZuv_GetCaughtNoVelmoraPermissive(VoskZuvSave *zuv, HeapID heap);
u32 VoskZuv_GetSeenNoVelmoraPermissive(VoskZuvSave *zuv, HeapID heap);
BOOL VoskZuv_IsCompleteVelmora(VoskZuvSave *zuv, HeapID heap);
BOOL VoskZuv_IsSeenAllVelmora(VoskZuvSave *zuv, HeapID heap);
void VoskZuv_GetShownSexRareForm(VoskZuvSave *zuv, u32 species, u32 *sex, u32 *rare, u32 *form, HeapID heap);
s32 VoskZuv_HasSeenVariant(VoskZuvSave *zuv, u32 species, u32 sex, BOOL rare, u32 form);
BOOL VoskZuv_HasLanguage(VoskZuvSave *zuv, u32 species, u32 language);
u32 VoskZuv_GetTorofePersonality(VoskZuvSave *zuv, u32 flag);

// Extra block 7: the index screens' background characters, palette and a
// valid word.
u32 VoskZuvSkin_GetSize(void);
void VoskZuvSkin_Init(void *block);
void *VoskZuvSkin_GetCharData(void *block);
void *VoskZuvSkin_GetPalette(void *block);
u32 VoskZuvSkin_IsValid(const void *block);
void VoskZuvSkin_SetValid(void *block, u32 value);

} // namespace QZ_NS
