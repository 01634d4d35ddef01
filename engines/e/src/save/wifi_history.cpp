// The online trade history with the locations seen, the online trade
// deposit with the place its creature came from, and the record mixing
// block's areas; the history and the mixing block keep their checksums.
#include "e/wifi_history.h"

#include <cstring>

#include "e/math_util.h"
#include "e/save_blocks.h"
#include "e/save_data.h"
#include "e/system.h"

namespace QZ_NS {

namespace {
enum : u32 {
  BLOCK_DEPOSIT = 22,
  BLOCK_MIXING = 23,
  BLOCK_HISTORY = 26,
  MIXING_SIZE = 3016,
  MIXING_AREAS_AT = 12,
  MIXING_AREAS_SIZE = 3 * 192,
  MIXING_MARK = 8,
  STATE_NEW = 1,
  STATE_SEEN = 2,
  STATE_OWN = 3,
};

// The byte and shift of a location's state; FALSE, asserted, outside the
// ranges, and for country 0, which has none.
BOOL StateAt(u32 country, u32 region, u32 *byte, u32 *shift) {
  if (country >= WIFI_HISTORY_COUNTRIES || region >= WIFI_HISTORY_REGIONS) {
    QJX_AssertFail();
    return FALSE;
  }
  if (country == 0) return FALSE;
  *byte = (country - 1) * 16 + region / 4;
  *shift = 2 * (region % 4);
  return TRUE;
}

// A block's checksum follows its bytes.
void Seal(void *block, u32 size) {
  const u16 crc = QJX_CalcCRC16(block, size);
  std::memcpy(static_cast<u8 *>(block) + size, &crc, sizeof crc);
}

void Changed(WiFiHistory *h) { Seal(h, sizeof *h); }
} // namespace

// ---------------------------------------------------------------- the trade history

u32 Save_WiFiHistory_sizeof(void) { return sizeof(WiFiHistory); }
void Save_WiFiHistory_Init(void *block) {
  std::memset(block, 0, sizeof(WiFiHistory));
  Seal(block, sizeof(WiFiHistory));
}

WiFiHistory *Save_WiFiHistory_Get(SaveData *save) {
  SaveSubstruct_AssertCRC(BLOCK_HISTORY);
  return static_cast<WiFiHistory *>(SaveArray_Get(save, BLOCK_HISTORY));
}

void WiFiHistory_SetPlayerGlobeInfo(WiFiHistory *h, u32 country, u32 region) {
  if (country >= WIFI_HISTORY_COUNTRIES || region >= WIFI_HISTORY_REGIONS) {
    QJX_AssertFail();
    return;
  }
  h->country = (u8)country;
  h->region = (u8)region;
  WiFiHistory_SetLocationSeenState(h, country, region, STATE_OWN);
  Changed(h);
}

void WiFiHistory_SetLocationSeenState(WiFiHistory *h, u32 country, u32 region, u32 state) {
  u32 byte, shift;
  if (state > STATE_OWN) {
    QJX_AssertFail();
    return;
  }
  if (!StateAt(country, region, &byte, &shift)) return;
  h->states[byte] = (u8)((h->states[byte] & ~(3u << shift)) | state << shift);
  if (country != WIFI_COUNTRY_JAPAN) h->nonJapanese = 1;
  Changed(h);
}

u32 WiFiHistory_GetLocationSeenState(const WiFiHistory *h, u32 country, u32 region) {
  u32 byte, shift;
  return StateAt(country, region, &byte, &shift) ? (h->states[byte] >> shift) & 3 : 0;
}

u32 WifiHistory_GetPlayerCountry(const WiFiHistory *h) { return h->country; }
u32 WiFiHistory_GetPlayerRegion(const WiFiHistory *h) { return h->region; }

void WiFiHistory_SetNonJapaneseFlag(WiFiHistory *h, u32 value) {
  h->nonJapanese = (u8)value;
  Changed(h);
}
u32 WiFiHistory_GetNonJapaneseFlag(const WiFiHistory *h) { return h->nonJapanese; }

void WiFiHistory_UpgradeAllLocationsState(WiFiHistory *h) {
  for (u8 &b : h->states)
    for (u32 shift = 0; shift < 8; shift += 2)
      if (((b >> shift) & 3) == STATE_NEW) b = (u8)((b & ~(3u << shift)) | STATE_SEEN << shift);
  Changed(h);
}

// ---------------------------------------------------------------- the trade deposit

u32 sub_0202DB40(void) { return sizeof(WiFiDeposit); }
void sub_0202DB44(void *block) { std::memset(block, 0, sizeof(WiFiDeposit)); }
WiFiDeposit *sub_0202DB34(SaveData *save) { return static_cast<WiFiDeposit *>(SaveArray_Get(save, BLOCK_DEPOSIT)); }

// The place is kept where the trade code reads it, so a creature that
// comes back returns to its box or the party.
void sub_0202DB70(WiFiDeposit *d, const void *vren, u32 place) {
  std::memcpy(d->vren, vren, sizeof d->vren);
  d->place = (u16)place;
}
void sub_0202DB64(const WiFiDeposit *d, void *dest) { std::memcpy(dest, d->vren, sizeof d->vren); }
u32 sub_0202DB54(const WiFiDeposit *d) { return d->deposited; }
void sub_0202DB5C(WiFiDeposit *d, u32 value) { d->deposited = (u16)value; }
u32 sub_0202DBA0(const WiFiDeposit *d) { return d->place; }
u32 sub_0202DB80(const WiFiDeposit *d) { return d->date0; }
void sub_0202DB88(WiFiDeposit *d, u32 date) { d->date0 = date; }
u32 sub_0202DB90(const WiFiDeposit *d) { return d->date1; }
void sub_0202DB98(WiFiDeposit *d, u32 date) { d->date1 = date; }

// ---------------------------------------------------------------- the mixing block

u32 sub_0202E41C(void) { return MIXING_SIZE; }
void sub_0202E424(void *block) {
  std::memset(block, 0, MIXING_SIZE);
  Seal(block, MIXING_SIZE);
}

void sub_0202E43C(u8 *block) {
  std::memset(block + MIXING_AREAS_AT, 0, MIXING_AREAS_SIZE);
  sub_0202E474(block);
}
void sub_0202E474(u8 *block) {
  sub_0202E48C(block, 0);
  sub_0202E498(block);
}
void sub_0202E48C(u8 *block, u32 value) {
  block[MIXING_MARK] = (u8)value;
  Seal(block, MIXING_SIZE);
}
void sub_0202E498(u8 *block) {
  std::memset(block, 0, 4);
  Seal(block, MIXING_SIZE);
}

} // namespace QZ_NS
