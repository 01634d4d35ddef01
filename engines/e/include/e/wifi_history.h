// The online trade history (block 26: the player's country and region and
// the partners' locations seen), the online trade deposit (block 22) and
// the record mixing block (23).
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

// Gives typed access to three save blocks. The history and the deposit are each reached through a
// getter that takes the save, and the other functions then work on the pointer it returned. The
// record mixing functions take the block as plain bytes instead. Both structs are byte layouts, so
// their sizes are asserted.
struct SaveData;

enum : u32 {
  WIFI_HISTORY_COUNTRIES = 256,
  WIFI_HISTORY_REGIONS = 64,
  // In bytes, not locations: 4080 equals 255 x 64 / 4, which is two bits for each region of 255
  // countries; 256 countries would take 4096.
  WIFI_HISTORY_STATES = 4080,
  WIFI_DEPOSIT_VREN_SIZE = 236,
  WIFI_COUNTRY_JAPAN = 103,
};

struct WiFiHistory {
  u8 reserved[4];
  u8 nonJapanese;
  u8 country;
  u8 region;
  u8 states[WIFI_HISTORY_STATES];
  u8 tail;
};
static_assert(sizeof(WiFiHistory) == 4088);

// The 236 bytes and the two u16 fields put date0 at offset 240, already a multiple of four, so
// there is no padding: 236 + 2 + 2 + 4 + 4 = 248.
struct WiFiDeposit {
  u8 vren[WIFI_DEPOSIT_VREN_SIZE];
  u16 deposited;
  u16 place;
  u32 date0;
  u32 date1;
};
static_assert(sizeof(WiFiDeposit) == 248);

WiFiHistory *Save_WiFiHistory_Get(SaveData *save);
void WiFiHistory_SetPlayerGlobeInfo(WiFiHistory *h, u32 country, u32 region);
void WiFiHistory_SetLocationSeenState(WiFiHistory *h, u32 country, u32 region, u32 state);
u32 WiFiHistory_GetLocationSeenState(const WiFiHistory *h, u32 country, u32 region);
u32 WifiHistory_GetPlayerCountry(const WiFiHistory *h);
u32 WiFiHistory_GetPlayerRegion(const WiFiHistory *h);
void WiFiHistory_SetNonJapaneseFlag(WiFiHistory *h, u32 value);
u32 WiFiHistory_GetNonJapaneseFlag(const WiFiHistory *h);
void WiFiHistory_UpgradeAllLocationsState(WiFiHistory *h);

WiFiDeposit *sub_0202DB34(SaveData *save);
void sub_0202DB70(WiFiDeposit *d, const void *vren, u32 place);
void sub_0202DB64(const WiFiDeposit *d, void *dest);
u32 sub_0202DB54(const WiFiDeposit *d);
void sub_0202DB5C(WiFiDeposit *d, u32 value);
u32 sub_0202DBA0(const WiFiDeposit *d);
u32 sub_0202DB80(const WiFiDeposit *d);
void sub_0202DB88(WiFiDeposit *d, u32 date);
u32 sub_0202DB90(const WiFiDeposit *d);
void sub_0202DB98(WiFiDeposit *d, u32 date);

void sub_0202E43C(u8 *block);
void sub_0202E474(u8 *block);
void sub_0202E48C(u8 *block, u32 value);
void sub_0202E498(u8 *block);

} // namespace QZ_NS
