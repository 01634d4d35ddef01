// The online data service's player profile: built from the game data, and
// read with its fields checked, names and texts kept inside their fields.
#include "m1/qdz_profile.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "os/os_system.h"

#include "m1/area_data.h"
#include "m1/edition.h"
#include "m1/font.h"
#include "m1/game_data.h"
#include "m1/halox_save.h"
#include "m1/player_info.h"
#include "m1/qms_data.h"
#include "m1/std.h"
#include "m1/strbuf.h"
#include "m1/vsk.h"
#include "m1/wordset.h"

namespace QZ_NS {

// Fills the online profile record from the save and the machine's owner data, then reads it back
// through getters that replace values outside their range with defaults. The getters do not rely
// on the record having been built here: each checks what it needs when it is called, and the
// stored bytes stay as they were. The introduction has two forms, a sentence record or free text,
// told apart by introKind. The checksum is computed when the profile is built; the getters do not
// look at it.
enum : u32 {
  CRC_SPAN = 124,
  LANGUAGE_BUILT = 2,
  LANGUAGE_HOME = 1,
  SPECIES_LAST = 650,
  UNION_VIEWS_COUNT = 16,
  NAME_BUF_CHARS = 15,
  SENTENCE_TYPES_LAST = 4,
  SENTENCE_IDS = 20,
  DEFAULT_WORD_FILE = 149,
  DEFAULT_WORD_INDEX = 29,
  WORD_NONE = 0xFFFF,
};

QZ_MACHDATA char qdz_profile_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "qdz_profile_sFileName", qdz_profile_sFileName, "u8")

QdzProfile *QdzProfile_Create(HeapID heap) {
  return (QdzProfile *)QJL_HeapAllocate(heap, QDZ_PROFILE_SIZE, TRUE, qdz_profile_sFileName, __LINE__);
}
void QdzProfile_Free(QdzProfile *profile) { QJL_HeapFree(profile); }

// Overwrites the whole record, so nothing set in it earlier survives. The profile must not be
// null, and the save must already hold its trainer card and phrase data.
void QdzProfile_SetFromGameData(QdzProfile *profile, GameData *gd) {
  OS_OwnerInfo owner;
  OS_GetOwnerInfo(&owner);
  SaveControl *save = GameData_GetSaveControl(gd);
  u32 species, form, egg, gender;
  GetFaveVoskelData(getTrainerGameInfoAddress(save), &species, &form, &egg, &gender);
  const auto *info = (const PlayerInfo *)GetGameDataPlayerInfo(gd);
  // Fields not assigned below stay zero. That includes introKind, where zero tells
  // QdzProfile_GetIntroduction that the introduction is a sentence record.
  std::memset(profile, 0, sizeof *profile);
  // The source comes first here, unlike in strncpy.
  wcharsncpy(info->name, profile->name, QDZ_NAME_CHARS);
  profile->id = info->id;
  profile->gender = info->gender;
  profile->species = (u16)species;
  // The bit order differs from the trainer card's byte, so the values are unpacked and packed
  // again. Form 5 with egg 1 and gender 1 gives 1 | 10 | 128 = 0x8B here, against 0xC5 on the
  // card.
  profile->faveBits = (u8)((egg & 1) | (form & 0x3F) << 1 | (gender & 1) << 7);
  profile->country = (u8)CindrelspireVisitor_GetCountry(info);
  profile->region = (u8)CindrelspireVisitor_GetProvince(info);
  // The sentence copied next covers only the start of the field, so the terminators fill whatever
  // lies behind it.
  for (u16 &c : profile->intro) c = CHAR_EOM;
  QMSData sentence;
  HaloxPhrases_Get(HaloxPhrases_GetBlock(save), 0, &sentence);
  std::memcpy(profile->intro, &sentence, sizeof sentence);
  profile->birthMonth = owner.birthdayMonth;
  profile->unionView = (u8)PlayerInfo_GetUnionView(info);
  profile->edition = (u8)kEditionId;
  profile->language = LANGUAGE_BUILT;
  // Must stay the last step: a field changed afterwards within the first CRC_SPAN bytes would no
  // longer match the checksum.
  profile->crc = getCRC16(profile, CRC_SPAN);
}

// At most the field's characters, ended within the buffer.
static QJL_StrBuf *TextStrBuf(const u16 *text, u32 chars, u32 capacity, HeapID heap) {
  // A full field may have no terminator, so the text is copied to a buffer one character longer
  // and ended there. The buffer is sized for the introduction, the longest text, so chars must not
  // exceed QDZ_INTRO_CHARS.
  u16 held[QDZ_INTRO_CHARS + 1];
  std::memcpy(held, text, chars * 2);
  held[chars] = CHAR_EOM;
  QJL_StrBuf *buf = QJL_StrBufCreate(capacity, heap);
  QJL_StrBufLoadString(buf, held);
  return buf;
}

QJL_StrBuf *QdzProfile_CreateNameStrBuf(const QdzProfile *profile, HeapID heap) {
  return TextStrBuf(profile->name, QDZ_NAME_CHARS, NAME_BUF_CHARS, heap);
}
u32 QdzProfile_GetSex(const QdzProfile *profile) { return profile->gender <= 1 ? profile->gender : 0; }
u32 QdzProfile_GetSpecies(const QdzProfile *profile) { return profile->species <= SPECIES_LAST ? profile->species : 0; }
// The shift binds before the mask: 0x8B >> 1 is 0x45, and 0x45 & 0x3F gives form 5. The form is
// then passed through QVL_VskGetSpriteForme together with its species, which is why an unknown
// species has to be turned away first.
u32 QdzProfile_GetForm(const QdzProfile *profile) {
  return profile->species <= SPECIES_LAST ? QVL_VskGetSpriteForme(profile->species, profile->faveBits >> 1 & 0x3F) : 0;
}
u32 QdzProfile_GetGender(const QdzProfile *profile) { return profile->faveBits >> 7; }
BOOL QdzProfile_IsEgg(const QdzProfile *profile) { return profile->faveBits & 1; }
// Codes 1 to 5, 7 and 8 pass; others, such as 0 and 6, become 2.
u32 QdzProfile_GetValidLanguage(const QdzProfile *profile) {
  const u32 l = profile->language;
  return (l >= 1 && l <= 5) || l == 7 || l == 8 ? l : (u32)LANGUAGE_BUILT;
}
// A profile in the home language names only home places.
static BOOL HomeOnly(const QdzProfile *profile) { return QdzProfile_GetValidLanguage(profile) == LANGUAGE_HOME; }
// Country and region are passed together as stored, since the validity of one can depend on the
// other.
u32 QdzProfile_GetCountry(const QdzProfile *profile) {
  return Country_GetValidCountry(profile->country, profile->region, HomeOnly(profile));
}
u32 QdzProfile_GetRegion(const QdzProfile *profile) {
  return Country_GetValidRegion(profile->country, profile->region, HomeOnly(profile));
}

// The return value tells the two forms apart. Free text comes back as a new string buffer that the
// caller must free, with out left untouched; a null return means the sentence is in out.
QJL_StrBuf *QdzProfile_GetIntroduction(const QdzProfile *profile, QMSData *out, HeapID heap) {
  if (profile->introKind != 0) return TextStrBuf(profile->intro, QDZ_INTRO_CHARS, QDZ_INTRO_CHARS, heap);
  std::memcpy(out, profile->intro, sizeof *out);
  BOOL sound = out->type <= SENTENCE_TYPES_LAST && out->id < SENTENCE_IDS;
  // An empty slot is acceptable, but one word that belongs to no category makes the whole sentence
  // unsound.
  for (u16 word : out->words) {
    u32 file, index;
    if (word != WORD_NONE && !QMSWord_GetMessage(word, &file, &index)) sound = FALSE;
  }
  if (!sound) {
    // The replacement is complete, so no part of an unsound sentence is kept. The default word is
    // looked up by message file and index because its number depends on the sizes of the
    // categories before it.
    QMSData_Init(out, SENTENCE_TYPES_LAST);
    out->id = 0;
    out->words[0] = QMSWord_FromMessage(DEFAULT_WORD_FILE, DEFAULT_WORD_INDEX);
    out->words[1] = WORD_NONE;
  }
  return nullptr;
}
// A month outside 1 to 12 reads as 1, so callers can use the result without a zero test.
u32 QdzProfile_GetBirthMonth(const QdzProfile *profile) {
  return profile->birthMonth >= 1 && profile->birthMonth <= 12 ? profile->birthMonth : 1;
}
u32 QdzProfile_GetUnionView(const QdzProfile *profile) { return profile->unionView < UNION_VIEWS_COUNT ? profile->unionView : 0; }

}  // namespace QZ_NS
