// Countries and regions a trainer's record can name: which countries may
// be chosen, which are divided into regions and how those are listed, the
// place checks, and the conversion of text to Shift-JIS bytes.
#pragma once
#include <cstddef>

#include "base/qz_types.h"

namespace QZ_NS {

enum : u32 {
  COUNTRY_LIMIT = 233,
  COUNTRY_JAPAN = 105,
  COUNTRY_SELECTABLE = 130,
  COUNTRY_SUBDIVIDED = 19,
  COUNTRY_ORDER_LISTS = 15,
  COUNTRY_NO_REGION_FILE = 438,
};

struct SubdividedCountry {
  u8 country;
  u8 placeDataId;
  u16 regionNames;  // message file
  u8 unused[4];
  const u8 *order;  // the program's; the lists are found by the entry's index
  u8 orderLength;
  u8 regions;
  u8 unused2[6];
};
static_assert(sizeof(SubdividedCountry) == 24 && offsetof(SubdividedCountry, orderLength) == 16,
              "a subdivided country");

// The countries a list offers, in display order.
extern u8 gSelectableCountries[COUNTRY_SELECTABLE];

u32 Country_GetSubdividedCount(void);
u32 getSubdividedCountryArrayNum(u32 country);
u32 CountryHasProvinces(u32 country);
u32 getFileNumForSubdividedRegion(u32 index);
u32 fetchFileNumOfDividedCountry(u32 country);
u32 Country_GetSubdividedCountryCode(u32 index);
u32 Country_GetPlaceDataID(u32 index);
u32 Country_GetJapan(void);
BOOL Country_IsValidPlace(u32 country, u32 region, u32 japanOnly);
u32 Country_GetValidCountry(u32 country, u32 region, u32 japanOnly);
u32 Country_GetValidRegion(u32 country, u32 region, u32 japanOnly);
BOOL Country_GetRegionOrder(u32 country, const u8 **list, u32 *length);
void StrUnicodeToSjis(const u16 *text, u8 *out, u32 count);
BOOL CharUnicodeToSjis(u16 character, u8 *out, BOOL *end);

} // namespace QZ_NS
