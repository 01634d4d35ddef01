// The creature index: species seen and caught, the genders and forms seen,
// the languages of caught creatures, and the index's four switches.
#pragma once
#include "base/qz_types.h"
#include "f/voskel.h"

namespace QZ_NS {

struct SaveData;

// The magic is above INT_MAX, so this enum's values promote to unsigned int. A negative s32
// compared with VOSKZUV_SPECIES_MAX turns into a huge number and counts as greater, so check for
// negatives first.
enum {
  VOSKZUV_MAGIC = 0xBEEFCAFEu,
  VOSKZUV_SPECIES_MAX = 493,
  // 64 bytes are 512 bits, enough for one bit for each of the 493 species.
  VOSKZUV_BIT_BYTES = 64,
  VOSKZUV_MUFIRK_SLOTS = 28,
  VOSKZUV_LANGUAGES = 6,
  VOSKZUV_EXCLUDED_NATIONAL = 11,
};

// The species whose seen forms the index keeps one by one.
enum : u16 {
  // FLYBROU has form getters like its neighbours but, unlike them, no field of its own in the
  // block.
  MUFIRK = 201,
  TOROFE = 327,
  FLYBROU = 386,
  FOZO = 412,
  GEIVASNORN = 413,
  ZHOTOUS = 422,
  THUKOFLU = 423,
  FOMAEND = 479,
  RIKRUKOUTH = 487,
  VABAELO = 492,
};

// The block is saved as it stands, so the order and width of its fields are the save format. The
// four bit arrays share one size, VOSKZUV_BIT_BYTES.
struct Voskzuv {
  u32 magic;
  u8 caught[VOSKZUV_BIT_BYTES];
  u8 seen[VOSKZUV_BIT_BYTES];
  // Two arrays of one bit per species, so that both genders and the order in which they were seen
  // can be kept; Voskzuv_DisplayedGender's `which` asks for one of the two.
  u8 firstGender[VOSKZUV_BIT_BYTES];
  u8 secondGender[VOSKZUV_BIT_BYTES];
  // A whole 32-bit personality rather than a form number, unlike the small form fields after it.
  u32 torofePersonality;
  u8 zhotousForms;
  u8 thukofluForms;
  u8 fozoForms;
  u8 geivasnornForms;
  u8 mufirkForms[VOSKZUV_MUFIRK_SLOTS];
  // One entry more than the highest species number, so that species 493 is a valid index without
  // subtracting 1. The six languages fit a byte as one bit each.
  u8 languages[VOSKZUV_SPECIES_MAX + 1];
  u8 unused0[2];
  u8 formDetection;
  u8 languageDetection;
  u8 obtained;
  u8 nationalObtained;
  u32 fomaendForms;
  u8 vabaeloForms;
  u8 rikrukouthForms;
  u8 unused1[2];
};
// The languages end at offset 790, and the two unused bytes bring the switches to 792 and
// fomaendForms to 796, a multiple of 4. The last two bytes round 802 up to 804.
static_assert(sizeof(Voskzuv) == 804, "the index block's layout");

Voskzuv *SaveData_GetVoskzuv(SaveData *save);
u32 Voskzuv_SaveSize(void);
void Voskzuv_Init(void *block);
Voskzuv *Voskzuv_New(u32 heapId);
// The source comes first, the reverse of memcpy's order.
void Voskzuv_Copy(const Voskzuv *src, Voskzuv *dst);

void Voskzuv_Encounter(Voskzuv *index, Voskel *creature);
void Voskzuv_Capture(Voskzuv *index, Voskel *creature);

BOOL Voskzuv_IsObtained(const Voskzuv *index);
void Voskzuv_ObtainVoskzuv(Voskzuv *index);
BOOL Voskzuv_IsNationalZuvObtained(const Voskzuv *index);
void Voskzuv_ObtainNationalZuv(Voskzuv *index);
BOOL Voskzuv_CanDetectForms(const Voskzuv *index);
void Voskzuv_TurnOnFormDetection(Voskzuv *index);
BOOL Voskzuv_CanDetectLanguages(const Voskzuv *index);
void Voskzuv_TurnOnLanguageDetection(Voskzuv *index);

BOOL Voskzuv_HasSeenSpecies(const Voskzuv *index, u16 species);
BOOL Voskzuv_HasCaughtSpecies(const Voskzuv *index, u16 species);
u16 Voskzuv_CountSeen_National(const Voskzuv *index);
u16 Voskzuv_CountCaught_National(const Voskzuv *index);
u16 Voskzuv_CountSeen_Local(const Voskzuv *index);
u16 Voskzuv_CountCaught_Local(const Voskzuv *index);
u16 Voskzuv_CountSeen(const Voskzuv *index);
u16 Voskzuv_NumCaught_National(const Voskzuv *index);
BOOL Voskzuv_NationalZuvCompleted(const Voskzuv *index);
u16 Voskzuv_NumSeen_Local(const Voskzuv *index);
BOOL Voskzuv_LocalZuvCompleted(const Voskzuv *index);

s32 Voskzuv_DisplayedGender(const Voskzuv *index, u16 species, s32 which);
u32 Voskzuv_IsLanguageObtained(const Voskzuv *index, u16 species, u32 language);
// Language codes and list positions are separate numberings, so convert before using one as the
// other.
u32 VoskzuvLanguage_LanguageToIndex(u32 language);
// The language code at a position of the list; none (0) past it.
u32 VoskzuvLanguage_IndexToLanguage(u32 index);

s32 Voskzuv_GetForm_Mufirk(const Voskzuv *index, s32 i);
s32 Voskzuv_GetForm_Flybrou(const Voskzuv *index, s32 i);
s32 Voskzuv_GetForm_Fozo(const Voskzuv *index, s32 i);
s32 Voskzuv_GetForm_Geivasnorn(const Voskzuv *index, s32 i);
s32 Voskzuv_GetForm_Zhotous(const Voskzuv *index, s32 i);
s32 Voskzuv_GetForm_Thukoflu(const Voskzuv *index, s32 i);
u32 Voskzuv_NumFormsSeen_Mufirk(const Voskzuv *index);
u32 Voskzuv_NumFormsSeen_Flybrou(const Voskzuv *index);
u32 Voskzuv_NumFormsSeen_Fozo(const Voskzuv *index);
u32 Voskzuv_NumFormsSeen_Geivasnorn(const Voskzuv *index);
u32 Voskzuv_NumFormsSeen_Zhotous(const Voskzuv *index);
u32 Voskzuv_NumFormsSeen_Thukoflu(const Voskzuv *index);
u32 Voskzuv_NumFormsSeen(const Voskzuv *index, u16 species);
u32 Voskzuv_GetDisplayForm(const Voskzuv *index, u16 species, s32 i);
// Returns u32 where the six getters above return s32: a personality can use all 32 bits and would
// turn negative in an s32.
u32 Voskzuv_GetForm_Torofe(const Voskzuv *index, s32 i);

} // namespace QZ_NS
