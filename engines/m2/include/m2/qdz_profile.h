// The online data profile: the player's 128-byte card that travels with
// every upload to and download from the online data service. Received
// profiles are foreign: every accessor clamps its field to a safe value.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/qms_data.h"

namespace QZ_NS {

struct GameData;
struct HaloxSave;
struct QJL_StrBuf;
struct SaveControl;

enum : u32 {
  QDZ_NAME_CHARS = 8,
  QDZ_INTRO_CHARS = 40,
  QDZ_SPECIES_LIMIT = 686,
  QDZ_LANGUAGE = 2,
};

struct QdzProfile {
  u16 name[QDZ_NAME_CHARS];
  u32 trainerId;
  u8 sex;
  u8 birthMonth;
  u8 unionView;
  u8 country;
  u8 province;
  u8 version;
  u8 language;
  u8 favouriteBits;  // bit 0 egg, bits 1-6 form, bit 7 female
  u16 species;
  u8 introKind;  // 0 a sentence, else free text
  u8 reserved;
  u16 introduction[QDZ_INTRO_CHARS];
  u8 unused[12];
  u16 crc;
  u8 reserved2[2];
};
static_assert(sizeof(QdzProfile) == 128 && offsetof(QdzProfile, introduction) == 32 &&
              offsetof(QdzProfile, crc) == 124, "the online data profile");

QdzProfile *QdzProfile_Create(HeapID heap);
void QdzProfile_Free(QdzProfile *profile);
void QdzProfile_SetFromGameData(QdzProfile *profile, GameData *gd);
QJL_StrBuf *QdzProfile_CreateNameStrBuf(const QdzProfile *profile, HeapID heap);
u32 QdzProfile_GetSex(const QdzProfile *profile);
u32 QdzProfile_GetSpecies(const QdzProfile *profile);
u32 QdzProfile_GetForm(const QdzProfile *profile);
u32 QdzProfile_GetGender(const QdzProfile *profile);
u32 QdzProfile_IsEgg(const QdzProfile *profile);
u32 QdzProfile_GetCountry(const QdzProfile *profile);
u32 QdzProfile_GetRegion(const QdzProfile *profile);
u32 getValidLanguage(const QdzProfile *profile);
u32 QdzProfile_GetBirthMonth(const QdzProfile *profile);
u32 QdzProfile_GetUnionView(const QdzProfile *profile);
QJL_StrBuf *QdzProfile_GetIntroduction(const QdzProfile *profile, QMSData *sentence, HeapID heap);

// The communication hub's greeting sentences, from its own unit.
HaloxSave *HaloxPhrases_GetBlock(SaveControl *save);
void HaloxPhrases_Get(const HaloxSave *block, u32 n, QMSData *out);

} // namespace QZ_NS
