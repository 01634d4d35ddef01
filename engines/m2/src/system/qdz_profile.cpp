// The online data profile.
#include "os/os_system.h"

#include "m2/qdz_profile.h"

#include <cstring>

#include "m2/country.h"
#include "m2/edition.h"
#include "m2/game_data.h"
#include "m2/player_info.h"
#include "m2/random.h"
#include "m2/strbuf.h"
#include "m2/trainer_card.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

// Fills a fixed player record from the save and the console owner's settings, and reads such
// records back. QdzProfile_SetFromGameData clears the record, sets its fields and closes it with a
// checksum. The getters replace out-of-range values with a usable default, and country and region
// are looked up with a language that getValidLanguage has already checked.
enum : u32 {
  NAME_BUFFER = 15,
  PROFILE_CRC_BYTES = 124,
  SENTENCE_TYPES = 5,
  SENTENCE_IDS = 20,
  DEFAULT_SENTENCE_TYPE = 4,
  DEFAULT_WORD_FILE = 162,
  DEFAULT_WORD_ENTRY = 29,
};

QdzProfile *QdzProfile_Create(HeapID heap) {
  return (QdzProfile *)QJL_HeapAllocate(heap, sizeof(QdzProfile), TRUE, __FILE_NAME__, __LINE__);
}

void QdzProfile_Free(QdzProfile *profile) { QJL_HeapFree(profile); }

void QdzProfile_SetFromGameData(QdzProfile *profile, GameData *gd) {
  OS_OwnerInfo owner;
  OS_GetOwnerInfo(&owner);
  SaveControl *save = GameData_GetSaveControl(gd);
  u32 species, form, egg, female;
  GetFaveVoskelData(getTrainerGameInfoAddress(save), &species, &form, &egg, &female);
  PlayerInfo *info = GetGameDataPlayerInfo(gd);

  // Clearing first gives fields not set below a known value for the checksum and leaves introKind
  // at 0, which marks a sentence rather than free text.
  std::memset(profile, 0, sizeof *profile);
  const u16 *name = GetPlayerName(info);
  const u16 end = QJL_StrBufGetTerminator();
  for (u32 i = 0; i < QDZ_NAME_CHARS; i++) {
    profile->name[i] = name[i];
    if (name[i] == end) break;
  }
  // A name that fills the field loses its last character, so that it still ends.
  profile->name[QDZ_NAME_CHARS - 1] = end;
  profile->trainerId = getIDAsUInt(info);
  profile->sex = getTrainerGender(info);
  profile->species = (u16)species;
  // Bit 0 is the egg, bits 1 to 6 the form and bit 7 the gender: form 3, no egg, female gives 6 +
  // 0x80 = 0x86.
  profile->favouriteBits = (u8)((form & 0x3F) << 1 | (egg & 1) | (female & 1) << 7);
  profile->country = RuderEdazuVisitor_GetCountry(info);
  profile->province = RuderEdazuVisitor_GetProvince(info);
  for (u16 &c : profile->introduction) c = end;
  QMSData greeting;
  HaloxPhrases_Get(HaloxPhrases_GetBlock(save), 0, &greeting);
  // The sentence record lies over the start of the character array; the terminators written before
  // fill the rest.
  std::memcpy(profile->introduction, &greeting, sizeof greeting);
  profile->birthMonth = owner.birthdayMonth;
  profile->unionView = PlayerInfo_GetUnionView(info);
  profile->version = (u8)kEditionId;
  profile->language = QDZ_LANGUAGE;
  // Has to come last: a later change within the first 124 bytes would leave the checksum stale.
  profile->crc = getCRC16(profile, PROFILE_CRC_BYTES);
}

QJL_StrBuf *QdzProfile_CreateNameStrBuf(const QdzProfile *profile, HeapID heap) {
  QJL_StrBuf *buf = QJL_StrBufCreate(NAME_BUFFER, heap);
  if (buf) QJL_StrBufLoadFixedString(buf, profile->name, QDZ_NAME_CHARS);
  return buf;
}

u32 QdzProfile_GetSex(const QdzProfile *profile) { return profile->sex <= 1 ? profile->sex : 0; }

u32 QdzProfile_GetSpecies(const QdzProfile *profile) {
  return profile->species < QDZ_SPECIES_LIMIT ? profile->species : 0;
}

u32 QdzProfile_GetForm(const QdzProfile *profile) {
  // The species is checked before it is used to look up the form.
  if (profile->species >= QDZ_SPECIES_LIMIT) return 0;
  return QVL_VskGetSpriteForme(profile->species, profile->favouriteBits >> 1 & 0x3F) & 0xFF;
}

u32 QdzProfile_GetGender(const QdzProfile *profile) { return profile->favouriteBits >> 7 & 1; }
u32 QdzProfile_IsEgg(const QdzProfile *profile) { return profile->favouriteBits & 1; }

u32 QdzProfile_GetCountry(const QdzProfile *profile) {
  return Country_GetValidCountry(profile->country, profile->province, getValidLanguage(profile));
}

u32 QdzProfile_GetRegion(const QdzProfile *profile) {
  return Country_GetValidRegion(profile->country, profile->province, getValidLanguage(profile));
}

u32 getValidLanguage(const QdzProfile *profile) {
  const u32 l = profile->language;
  // 0, 6 and values above 8 fall back to this program's language.
  return (l >= 1 && l <= 5) || l == 7 || l == 8 ? l : (u32)QDZ_LANGUAGE;
}

u32 QdzProfile_GetBirthMonth(const QdzProfile *profile) {
  return profile->birthMonth >= 1 && profile->birthMonth <= 12 ? profile->birthMonth : 1;
}

u32 QdzProfile_GetUnionView(const QdzProfile *profile) { return profile->unionView < 16 ? profile->unionView : 0; }

static bool WordIsBad(u16 word) {
  u32 category, entry;
  // An empty slot is fine; a word is bad when its number lies past the last category.
  return word != QMS_NONE && !QMSWord_GetMessage(word, &category, &entry);
}

QJL_StrBuf *QdzProfile_GetIntroduction(const QdzProfile *profile, QMSData *sentence, HeapID heap) {
  // Free text comes back as a new buffer for the caller to free, with sentence untouched. For a
  // sentence the result is null and sentence is filled instead.
  if (profile->introKind != 0) {
    QJL_StrBuf *buf = QJL_StrBufCreate(QDZ_INTRO_CHARS, heap);
    if (buf) QJL_StrBufLoadFixedString(buf, profile->introduction, QDZ_INTRO_CHARS);
    return buf;
  }
  std::memcpy(sentence, profile->introduction, sizeof *sentence);
  const bool bad = sentence->type >= SENTENCE_TYPES || sentence->id >= SENTENCE_IDS || WordIsBad(sentence->words[0]) ||
                   WordIsBad(sentence->words[1]);
  // One bad part is enough to replace the whole sentence, leaving its second slot empty.
  if (bad) {
    QMSData_Init(sentence, DEFAULT_SENTENCE_TYPE);
    sentence->id = 0;
    sentence->words[0] = QMSWord_FromMessage(DEFAULT_WORD_FILE, DEFAULT_WORD_ENTRY);
    sentence->words[1] = QMS_NONE;
  }
  return nullptr;
}

} // namespace QZ_NS
