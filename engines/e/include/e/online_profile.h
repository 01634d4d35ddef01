// The profile record the player sends with uploads to the online data
// service: built from the save, and read back from other players'
// records only through getters that replace values out of range.
#pragma once
#include "base/qz_types.h"

#include "e/mail_msg.h"

namespace QZ_NS {

struct SaveData;
struct String;

enum : u32 { PROFILE_SIZE = 128, PROFILE_GREETING_UNITS = 40 };

struct OnlineProfile {
  u16 name[8];
  u32 trainerId;
  u8 gender;
  u8 birthMonth;
  u8 avatar;
  u8 country;
  u8 region;
  u8 version;
  u8 language;
  u8 favoriteFlags;  // bit 0 the flag, bits 1-7 the form
  u16 favoriteSpecies;
  u8 greetingIsText;
  u8 zero;
  u16 greeting[PROFILE_GREETING_UNITS];
  u8 zero2[12];
  u16 crc;
  u16 pad;
};
static_assert(sizeof(OnlineProfile) == PROFILE_SIZE);

OnlineProfile *sub_020314A4(u32 heapId);
void sub_020314BC(OnlineProfile *record);
OnlineProfile *sub_020314C4(OnlineProfile *record, SaveData *save);
String *sub_020315B8(const OnlineProfile *record, u32 heapId);
u32 sub_020315D0(const OnlineProfile *record);
u32 sub_020315E0(const OnlineProfile *record);
u32 sub_020315F0(const OnlineProfile *record);
u32 sub_02031610(const OnlineProfile *record);
u32 sub_02031620(const OnlineProfile *record);
u32 sub_0203162C(const OnlineProfile *record);
String *sub_0203164C(const OnlineProfile *record, MailMsg *sentence, u32 heapId);
u32 sub_020316F0(const OnlineProfile *record);
u32 sub_02031700(const OnlineProfile *record);

} // namespace QZ_NS
