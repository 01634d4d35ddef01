// The data service profile filled for the player and read back field by
// field within its ranges, the trainer object for the servers, and the
// e-mail block with its own CRC.
#include "f/trainer_appearance.h"
#include "f/online_profile.h"

#include <cstring>

#include "os/os_system.h"

#include "f/heap.h"
#include "f/math_util.h"
#include "f/misc_save_block.h"
#include "f/player.h"
#include "f/save_data.h"
#include "f/nythiav_locations.h"
#include "f/services.h"
#include "f/small_save_blocks.h"
#include "f/string.h"
#include "f/voskel_form.h"

namespace QZ_NS {

namespace {
// Builds the player's profile record for the data service and reads such records back, and keeps
// the e-mail block used for the trainer objects. Filling gathers trainer, favourite, location,
// intro sentence and owner data, then seals the record with a CRC. The readers treat a record as
// foreign data: a value out of range becomes a default instead of reaching a table or string.
// E-mail access goes through EmailOf, which checks the block's CRC, so each change has to store a
// new one. Both trainer objects share one builder and differ only in their two codes.
enum : u32 {
  EOS = 0xFFFF,
  NAME_STRING_CAPACITY = 16,
  TEXT_STRING_CAPACITY = PROFILE_MESSAGE_UNITS + 1,
  SPECIES_LIMIT = 495,
  APPEARANCES = 16,
  SENTENCE_TYPES = 5,
  SENTENCE_IDS = 20,
  DEFAULT_SENTENCE_TYPE = 4,
  DEFAULT_WORD_BANK = 441,
  DEFAULT_WORD_ENTRY = 99,
  CRC_BYTES = 124,
  TRAINER_CODES = 1000,
};
} // namespace

// The caller owns the zeroed record and gives it back to sub_02030A98. Null means the heap had no
// room.
DataServiceProfile *sub_02030A80(u32 heapId) {
  DataServiceProfile *record = (DataServiceProfile *)Heap_Alloc(heapId, sizeof(DataServiceProfile));
  if (record) std::memset(record, 0, sizeof *record);
  return record;
}

void sub_02030A98(DataServiceProfile *record) { Heap_Free(record); }

// The clear also leaves isText at 0, so sub_02030C28 reads the message as a sentence.
void sub_02030AA0(DataServiceProfile *record, SaveData *save) {
  std::memset(record, 0, sizeof *record);
  const TrainerInfo *info = (const TrainerInfo *)SaveData_GetTrainerInfo(save);
  std::memcpy(record->name, TrainerInfo_Name(info), sizeof record->name);
  record->trainerId = info->id;
  record->gender = info->gender;
  const MiscSaveBlock *misc = (const MiscSaveBlock *)SaveData_MiscSaveBlock(save);
  u16 species;
  u8 form, flag;
  MiscSaveBlock_GetFavoriteZuz(misc, &species, &form, &flag);
  record->favoriteSpecies = species;
  // Form 3 with the flag set gives 7. The getter limits the form to 7 bits, so the shifted value
  // still fits the byte.
  record->favoriteFormAndFlag = (u8)(form << 1 | (flag & 1));
  const WiFiHistory *history = SaveData_WiFiHistory(save);
  record->country = (u8)WiFiHistory_GetCountry(history);
  record->region = (u8)WiFiHistory_GetRegion(history);
  // Filled with end codes first, as the sentence may cover only the front of the field.
  for (u16 &unit : record->message) unit = EOS;
  EasyChatSentence intro;
  MiscSaveBlock_IntroMsg(misc, &intro);
  std::memcpy(record->message, &intro, sizeof intro);
  OS_OwnerInfo owner;
  OS_GetOwnerInfo(&owner);
  record->birthMonth = owner.birthdayMonth;
  record->appearance = (u8)Appearance_GetData(info->gender, info->appearance, 0);
  record->version = PROFILE_VERSION;
  record->language = PROFILE_LANGUAGE;
  // Comes last, because it covers the first 124 bytes and a later write there would make it stale.
  record->crc = CalcCRC16Checksum(record, CRC_BYTES);
}

// Codes of a received field into a string: within the field, ended or not.
static void UnitsInto(const u16 *units, u32 count, String *string) {
  for (u32 i = 0; i < count && units[i] != EOS; i++) String_AppendChar(string, units[i]);
}

// The caller owns the string; it is null if it could not be made.
String *sub_02030B94(const DataServiceProfile *record, u32 heapId) {
  String *name = String_Init(NAME_STRING_CAPACITY, heapId);
  if (name) UnitsInto(record->name, PROFILE_NAME_UNITS, name);
  return name;
}

u32 sub_02030BAC(const DataServiceProfile *record) { return record->gender <= 1 ? record->gender : 0; }
u32 sub_02030BBC(const DataServiceProfile *record) {
  return record->favoriteSpecies < SPECIES_LIMIT ? record->favoriteSpecies : 0;
}
// The species is checked before it goes to the form lookup. The shift drops the flag kept in bit
// 0.
u32 sub_02030BCC(const DataServiceProfile *record) {
  if (record->favoriteSpecies >= SPECIES_LIMIT) return 0;
  return Voskel_SanitizeFormId(record->favoriteSpecies, record->favoriteFormAndFlag >> 1);
}
u32 sub_02030BEC(const DataServiceProfile *record) { return record->favoriteFormAndFlag & 1; }
u32 sub_02030BFC(const DataServiceProfile *record) { return record->country < PROFILE_COUNTRIES ? record->country : 0; }
// The country is checked first because it selects the location count. The count itself is a valid
// region: with 5 locations, 0 to 5 pass and 6 becomes 0.
u32 sub_02030C08(const DataServiceProfile *record) {
  if (record->country >= PROFILE_COUNTRIES) return 0;
  return record->region <= NythiavLocations_GetLocationCountFromCountry(record->country) ? record->region : 0;
}
// Falls back to 1, not 0, so the result is a real month.
u32 sub_02030CCC(const DataServiceProfile *record) {
  return record->birthMonth >= 1 && record->birthMonth <= 12 ? record->birthMonth : 1;
}
u32 sub_02030CDC(const DataServiceProfile *record) { return record->appearance < APPEARANCES ? record->appearance : 0; }

// Only the lookup's success matters; bank and entry are thrown away. An empty word is fine without
// a lookup.
static BOOL WordOK(u16 word) {
  u32 bank, entry;
  return word == EASY_CHAT_WORD_NONE || EasyChatWord_GetLoaderIndexAndEntry(word, &bank, &entry);
}

// Gives its result in one of two ways: a text message comes back as a string the caller owns,
// while a sentence goes to sentenceOut and the return is null. sentenceOut is not written for a
// text.
String *sub_02030C28(const DataServiceProfile *record, EasyChatSentence *sentenceOut, u32 heapId) {
  if (record->isText) {
    String *text = String_Init(TEXT_STRING_CAPACITY, heapId);
    if (text) UnitsInto(record->message, PROFILE_MESSAGE_UNITS, text);
    return text;
  }
  EasyChatSentence s;
  std::memcpy(&s, record->message, sizeof s);
  // One bad part replaces the whole sentence, so no mix of received and default parts is shown.
  // The default is the same sentence a new misc block starts with.
  if (s.type >= SENTENCE_TYPES || s.id >= SENTENCE_IDS || !WordOK(s.words[0]) || !WordOK(s.words[1])) {
    s.type = DEFAULT_SENTENCE_TYPE;
    s.id = 0;
    s.words[0] = EasyChatWord_FromBankAndEntry(DEFAULT_WORD_BANK, DEFAULT_WORD_ENTRY);
    s.words[1] = EASY_CHAT_WORD_NONE;
  }
  *sentenceOut = s;
  return nullptr;
}

// ---------------------------------------------------------------- the e-mail block

u32 Email_SaveSize(void) { return sizeof(Email); }

// The block's CRC is set with it: a new game's first read would fail its check.
void Email_Init(void *block) {
  std::memset(block, 0, sizeof(Email));
  ((Email *)block)->setting0 = 1;
  SaveData_SetChecksum(BLOCK_EMAIL);
}

// The check runs before the pointer is handed out, so a change left without a new CRC would meet
// it at the next access.
static Email *EmailOf(SaveData *save) {
  SaveData_Checksum(BLOCK_EMAIL);
  return (Email *)SaveData_SaveTable(save, BLOCK_EMAIL);
}

void sub_02030D10(SaveData *save) {
  Email_Init(EmailOf(save));
  SaveData_SetChecksum(BLOCK_EMAIL);
}

// An address counts as set when its first byte is not zero; the settings play no part.
BOOL sub_02030D20(SaveData *save) { return EmailOf(save)->address[0] != 0; }

void sub_02030D38(SaveData *save, const char *address) {
  Email *email = EmailOf(save);
  // Clears the whole field, so a shorter address leaves no tail of the old one and the copy needs
  // no terminator of its own.
  std::memset(email->address, 0, sizeof email->address);
  for (u32 i = 0; i < EMAIL_ADDRESS_MAX && address[i]; i++) email->address[i] = address[i];
  SaveData_SetChecksum(BLOCK_EMAIL);
}

const char *Email_GetEmailString(SaveData *save) { return EmailOf(save)->address; }

// Settings 1 and 2 are kept in 16 bits: 0x12345 is stored as 0x2345. An unknown setting returns
// before the CRC is touched, as nothing changed.
void sub_02030D5C(SaveData *save, u32 setting, u32 value) {
  Email *email = EmailOf(save);
  switch (setting) {
  case 0: email->setting0 = value; break;
  case 1: email->setting1 = (u16)value; break;
  case 2: email->setting2 = (u16)value; break;
  case 3: email->setting3 = value; break;
  default: return;
  }
  SaveData_SetChecksum(BLOCK_EMAIL);
}

// An unknown setting reads as 0, which the caller cannot tell from a stored 0.
u32 sub_02030D98(SaveData *save, u32 setting) {
  const Email *email = EmailOf(save);
  switch (setting) {
  case 0: return email->setting0;
  case 1: return email->setting1;
  case 2: return email->setting2;
  case 3: return email->setting3;
  default: return 0;
  }
}

// Fills what both kinds of object share. The codes are left at 0 for the caller to set.
static void BuildTrainerObject(SaveData *save, TrainerObject *object) {
  std::memset(object, 0, sizeof *object);
  object->version = PROFILE_VERSION;
  object->language = PROFILE_LANGUAGE;
  const WiFiHistory *history = SaveData_WiFiHistory(save);
  object->country = (u8)WiFiHistory_GetCountry(history);
  object->region = (u8)WiFiHistory_GetRegion(history);
  const TrainerInfo *info = (const TrainerInfo *)SaveData_GetTrainerInfo(save);
  object->trainerId = info->id;
  std::memcpy(object->name, TrainerInfo_Name(info), sizeof object->name);
  const Email *email = EmailOf(save);
  // The stored address ends within its field (it is cut when stored); a
  // damaged block still gives a terminated copy.
  std::memcpy(object->email, email->address, EMAIL_ADDRESS_MAX);
  object->setting0 = email->setting0;
}

// Draws a code from 0 to 999 and returns it as well as placing it in the object. It is not written
// to the save here, so the caller has to keep it.
u32 sub_02030E48(SaveData *save, TrainerObject *object) {
  BuildTrainerObject(save, object);
  const u32 code = LCRNG_Next() % TRAINER_CODES;
  object->code1 = (u16)code;
  object->code2 = 0xFFFF;
  return code;
}

// Here the codes come from settings 1 and 2, which sub_02030D5C has to have stored beforehand.
void WorldExchange_GetTrainerObject(SaveData *save, TrainerObject *object) {
  BuildTrainerObject(save, object);
  const Email *email = EmailOf(save);
  object->code1 = email->setting1;
  object->code2 = email->setting2;
}

} // namespace QZ_NS
