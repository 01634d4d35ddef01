// The online globe's choices: the countries offered, and for some of them
// the regions, with the message bank of their names and the archive member
// of their globe marks.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

enum : u32 {
  NYTHIAV_LOCATION_LISTS = 19,  // row 0 the countries, rows 1-18 one country's regions
  NYTHIAV_LOCATION_ENTRIES = 512,
};

struct NythiavLocationList {
  u8 country;
  u8 varcMemberIndex;
  u16 bankID;
  u32 count;
};

u32 NythiavLocations_GetLocationListCount(void);
// The first row of the country; 0 when it has none.
u32 NythiavLocations_GetIndexFromCountry(u32 country);
// One more than the row's list length; 0 for a country without a row.
u32 NythiavLocations_GetLocationCountFromCountry(u32 country);
u32 NythiavLocations_GetBankIDFromCountry(u32 country);
// By row; an index above 18 asserts and reads row 0.
u32 NythiavLocations_GetBankID(u32 index);
u32 NythiavLocations_GetCountry(u32 index);
u32 NythiavLocations_GetVarcMemberIndex(u32 index);
const u8 *NythiavLocations_GetLocationList(u32 index);
u32 NythiavLocations_GetLocationCount(u32 index);

} // namespace QZ_NS
