// The records that describe the player to the online services: the data
// service profile (128 bytes, carried by uploads such as recordings) and
// its range-checked readers, the trainer object for the trade station and
// tower servers, and the e-mail block (save block 35, own CRC).
#pragma once
#include "base/qz_types.h"
#include "f/easy_chat.h"

namespace QZ_NS {

struct SaveData;
struct String;

enum : u32 {
  PROFILE_SIZE = 128,
  PROFILE_NAME_UNITS = 8,
  PROFILE_MESSAGE_UNITS = 40,
  PROFILE_COUNTRIES = 234,
  PROFILE_VERSION = 12,
  PROFILE_LANGUAGE = 2,
  TRAINER_OBJECT_SIZE = 100,
  EMAIL_ADDRESS_BYTES = 52,
  EMAIL_ADDRESS_MAX = 51,
  EMAIL_SETTINGS = 4,
  BLOCK_EMAIL = 35,
};

struct DataServiceProfile {
  u16 name[PROFILE_NAME_UNITS];
  u32 trainerId;
  u8 gender;
  u8 birthMonth;
  u8 appearance;
  u8 country;
  u8 region;
  u8 version;
  u8 language;
  u8 favoriteFormAndFlag;  // bit 0 the flag bit, bits 1-7 the form
  u16 favoriteSpecies;
  u8 isText;
  u8 zero31;
  u16 message[PROFILE_MESSAGE_UNITS];  // an 8-byte sentence then 0xFFFF, or text
  u8 zero112[12];
  u16 crc;
  u16 zero126;
};
static_assert(sizeof(DataServiceProfile) == PROFILE_SIZE, "the data service profile");

struct TrainerObject {
  u8 version;
  u8 language;
  u8 country;
  u8 region;
  u32 trainerId;
  u16 name[PROFILE_NAME_UNITS];
  u32 zero24;
  u8 zero28[8];
  char email[56];
  u32 setting0;
  u16 code1;
  u16 code2;
};
static_assert(sizeof(TrainerObject) == TRAINER_OBJECT_SIZE, "the trainer object");

struct Email {
  char address[EMAIL_ADDRESS_BYTES];
  u32 setting0;
  u16 setting1;
  u16 setting2;
  u32 setting3;
};
static_assert(sizeof(Email) == 64, "the e-mail block");

DataServiceProfile *sub_02030A80(u32 heapId);
void sub_02030A98(DataServiceProfile *record);
void sub_02030AA0(DataServiceProfile *record, SaveData *save);
String *sub_02030B94(const DataServiceProfile *record, u32 heapId);
u32 sub_02030BAC(const DataServiceProfile *record);
u32 sub_02030BBC(const DataServiceProfile *record);
u32 sub_02030BCC(const DataServiceProfile *record);
u32 sub_02030BEC(const DataServiceProfile *record);
u32 sub_02030BFC(const DataServiceProfile *record);
u32 sub_02030C08(const DataServiceProfile *record);
u32 sub_02030CCC(const DataServiceProfile *record);
u32 sub_02030CDC(const DataServiceProfile *record);
// The text as a new string, or null with the sentence (made valid) copied out.
String *sub_02030C28(const DataServiceProfile *record, EasyChatSentence *sentenceOut, u32 heapId);

u32 Email_SaveSize(void);
void Email_Init(void *block);
void sub_02030D10(SaveData *save);
BOOL sub_02030D20(SaveData *save);
void sub_02030D38(SaveData *save, const char *address);
const char *Email_GetEmailString(SaveData *save);
void sub_02030D5C(SaveData *save, u32 setting, u32 value);
u32 sub_02030D98(SaveData *save, u32 setting);
u32 sub_02030E48(SaveData *save, TrainerObject *object);
void WorldExchange_GetTrainerObject(SaveData *save, TrainerObject *object);

} // namespace QZ_NS
