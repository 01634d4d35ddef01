// The 128-byte player profile sent with uploads to the online data
// service; read back with every field checked, as one may come from
// elsewhere.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"

namespace QZ_NS {

struct GameData;
struct QJL_StrBuf;
struct QMSData;

enum : u32 {
  QDZ_PROFILE_SIZE = 128,
  QDZ_NAME_CHARS = 8,
  QDZ_INTRO_CHARS = 40,
};

struct QdzProfile {
  u16 name[QDZ_NAME_CHARS];
  u32 id;
  u8 gender;
  u8 birthMonth;
  u8 unionView;
  u8 country;
  u8 region;
  u8 edition;
  u8 language;
  u8 faveBits;  // bit 0 egg, bits 1-6 form, bit 7 gender
  u16 species;
  u8 introKind;
  u8 pad;
  u16 intro[QDZ_INTRO_CHARS];
  u8 zero[12];
  u16 crc;
  u8 zero2[2];
};
static_assert(sizeof(QdzProfile) == QDZ_PROFILE_SIZE, "the profile");

extern char qdz_profile_sFileName[32];

QdzProfile *QdzProfile_Create(HeapID heap);
void QdzProfile_Free(QdzProfile *profile);
void QdzProfile_SetFromGameData(QdzProfile *profile, GameData *gd);
QJL_StrBuf *QdzProfile_CreateNameStrBuf(const QdzProfile *profile, HeapID heap);
u32 QdzProfile_GetSex(const QdzProfile *profile);
u32 QdzProfile_GetSpecies(const QdzProfile *profile);
u32 QdzProfile_GetForm(const QdzProfile *profile);
u32 QdzProfile_GetGender(const QdzProfile *profile);
BOOL QdzProfile_IsEgg(const QdzProfile *profile);
u32 QdzProfile_GetValidLanguage(const QdzProfile *profile);
u32 QdzProfile_GetCountry(const QdzProfile *profile);
u32 QdzProfile_GetRegion(const QdzProfile *profile);
QJL_StrBuf *QdzProfile_GetIntroduction(const QdzProfile *profile, QMSData *out, HeapID heap);
u32 QdzProfile_GetBirthMonth(const QdzProfile *profile);
u32 QdzProfile_GetUnionView(const QdzProfile *profile);

}  // namespace QZ_NS
