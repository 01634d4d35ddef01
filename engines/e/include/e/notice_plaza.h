// The registration for notices from the online data service (block 31,
// kept under its checksum) and the plaza's two values of the last visit
// (block 32).
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct SaveData;

enum : u32 { NOTICE_ADDRESS_MAX = 50, NOTICE_ADDRESS_SIZE = 52 };

struct NoticeRegistration {
  char address[NOTICE_ADDRESS_SIZE];
  u32 optIn;
  u16 issuedNumber1;
  u16 issuedNumber2;
  u32 confirmation;
};
static_assert(sizeof(NoticeRegistration) == 64);

struct NoticeRequest {
  u8 version;
  u8 language;
  u8 country;
  u8 region;
  u32 trainerId;
  u16 name[8];
  u32 zero;
  u8 zero2[8];
  char address[56];
  u32 optIn;
  u16 number1;
  u16 number2;
};
static_assert(sizeof(NoticeRequest) == 100);

struct PlazaSave {
  s32 plazaValue0;
  s32 plazaValue1;
};
static_assert(sizeof(PlazaSave) == 8);

void sub_02031734(SaveData *save);
BOOL sub_02031744(SaveData *save, u32 unused);
// FALSE, the block unchanged, for an address past 50 characters.
BOOL sub_0203175C(SaveData *save, const char *address);
const char *sub_02031774(SaveData *save);
void sub_02031780(SaveData *save, u32 field, u32 value);
u32 sub_020317BC(SaveData *save, u32 field);
u32 sub_0203186C(SaveData *save, NoticeRequest *out);
void sub_0203189C(SaveData *save, NoticeRequest *out);

PlazaSave *sub_020318E8(SaveData *save);
s32 sub_020318F4(const PlazaSave *plaza);
s32 sub_020318F8(const PlazaSave *plaza);
void sub_020318FC(PlazaSave *plaza, s32 value);
void sub_02031900(PlazaSave *plaza, s32 value);

} // namespace QZ_NS
