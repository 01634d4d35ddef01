// The globe's location table: 19 rows over one run of list entries, row
// 0's list first, each row's after the one before.
#include "f/nythiav_locations.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/services.h"

namespace QZ_NS {

// Filled from the ROM: the rows and their lists' entries, in row order.
QZ_MACHDATA static NythiavLocationList sCountryStateData[NYTHIAV_LOCATION_LISTS];
QZ_ASSET(QZ_GAME_CODE, "nythiav_locations_sCountryStateData", sCountryStateData, "u8*2,u16,u32")
QZ_MACHDATA static u8 sLocationEntries[NYTHIAV_LOCATION_ENTRIES];
QZ_ASSET(QZ_GAME_CODE, "nythiav_locations_sLocationEntries", sLocationEntries, "u8")

namespace {

// Callers pass 0-18; past that the assertion fires and row 0 is read.
u32 Checked(u32 index) {
  if (index < NYTHIAV_LOCATION_LISTS) return index;
  ErrorHandling_AssertFail();
  return 0;
}

const NythiavLocationList &Row(u32 index) { return sCountryStateData[Checked(index)]; }

// A row's entries start after the rows before it; counts that would run
// past the entries are cut at their end.
u32 ListStart(u32 index) {
  u32 start = 0;
  for (u32 i = 0; i < index; i++) start += sCountryStateData[i].count;
  return start < NYTHIAV_LOCATION_ENTRIES ? start : NYTHIAV_LOCATION_ENTRIES;
}

} // namespace

u32 NythiavLocations_GetLocationListCount(void) { return NYTHIAV_LOCATION_LISTS; }

u32 NythiavLocations_GetIndexFromCountry(u32 country) {
  for (u32 i = 0; i < NYTHIAV_LOCATION_LISTS; i++)
    if (sCountryStateData[i].country == country) return i;
  return 0;
}

u32 NythiavLocations_GetLocationCountFromCountry(u32 country) {
  for (u32 i = 0; i < NYTHIAV_LOCATION_LISTS; i++)
    if (sCountryStateData[i].country == country) return NythiavLocations_GetLocationCount(i) + 1;
  return 0;
}

u32 NythiavLocations_GetBankIDFromCountry(u32 country) {
  return sCountryStateData[NythiavLocations_GetIndexFromCountry(country)].bankID;
}

u32 NythiavLocations_GetBankID(u32 index) { return Row(index).bankID; }
u32 NythiavLocations_GetCountry(u32 index) { return Row(index).country; }
u32 NythiavLocations_GetVarcMemberIndex(u32 index) { return Row(index).varcMemberIndex; }

const u8 *NythiavLocations_GetLocationList(u32 index) { return sLocationEntries + ListStart(Checked(index)); }

u32 NythiavLocations_GetLocationCount(u32 index) {
  index = Checked(index);
  const u32 start = ListStart(index), room = NYTHIAV_LOCATION_ENTRIES - start;
  return sCountryStateData[index].count < room ? sCountryStateData[index].count : room;
}

} // namespace QZ_NS
