// Area data, the subdivided countries and the field's light. The records
// and light files come from the ROM's archives, the country rows and the
// region order lists from its tables; each is read within its bounds.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_vec.h"
#include "host/asset.h"

#include "m1/area_data.h"

#include "m1/arc.h"
#include "m1/play_time.h"
#include "m1/zone_data.h"

namespace QZ_NS {

// ---------------------------------------------------------------- area data

enum : u32 { SEASONAL_FIRST = 2, SEASONAL_LAST = 209, SEASON_COUNT = 4 };

// Both ends of the range are included.
BOOL AreaData_HasSeasons(u32 area) { return area >= SEASONAL_FIRST && area <= SEASONAL_LAST; }

// The caller owns the record and releases it with AreaData_Free.
AreaData *AreaData_Create(HeapID heap, u32 area, u32 season) {
  auto *data = (AreaData *)QJL_HeapAllocate(heap, sizeof(AreaData), TRUE, __FILE_NAME__, __LINE__);
  u32 id = area;
  // A seasonal area has its records in a row, one for each season: area 2 in season 3 uses record
  // 5. A season of 4 or more falls back to the first of them.
  if (AreaData_HasSeasons(area)) id += season < SEASON_COUNT ? season : 0;
  // Checked after the season is added, so the final record number is the one held within the
  // table. Anything past it uses record 0.
  if (id >= AREA_COUNT) id = 0;
  const u32 at = id * AREA_RECORD_SIZE;
  // A short member leaves the record cleared rather than read past.
  if (at + AREA_RECORD_SIZE <= QJL_ArcSysGetDataLength(ARC_AREA_DATA, 0))
    QJL_ArcSysReadRange(data, ARC_AREA_DATA, 0, at, AREA_RECORD_SIZE);
  else
    std::fprintf(stderr, "qzport: archive 13, member 0: no record for area %u\n", id);
  return data;
}

void AreaData_Free(AreaData *data) { QJL_HeapFree(data); }
u32 AreaData_GetTexSetID(const AreaData *d) { return d->texSet; }
// The stored byte 255 stands for no animation and comes back as -1.
s32 AreaData_GetSRTAnmID(const AreaData *d) { return d->srtAnm == 255 ? -1 : d->srtAnm; }
s32 AreaData_GetPatAnmID(const AreaData *d) { return d->patAnm == 255 ? -1 : d->patAnm; }
BOOL AreaData_IsExterior(const AreaData *d) { return d->exterior; }
u32 AreaData_GetLightsID(const AreaData *d) { return d->lights; }
u32 AreaData_GetEdgeColorTableID(const AreaData *d) { return d->edgeColorTable; }
u32 AreaData_GetActorMatColorID(const AreaData *d) { return d->actorMatColor; }

// ---------------------------------------------------------------- countries

QZ_MACHDATA static SubdividedCountry sSubdividedCountries[COUNTRY_SUBDIVIDED];
QZ_ASSET(QZ_GAME_CODE, "area_data_sSubdividedCountries", sSubdividedCountries, "u8*2,u16,u8*4")
// The four longest region order lists are tables of their own; the shorter
// ones follow each other in one table, taken by the rows in order.
QZ_MACHDATA static u8 sRegionOrder33[33];
QZ_ASSET(QZ_GAME_CODE, "area_data_sRegionOrder33", sRegionOrder33, "u8")
QZ_MACHDATA static u8 sRegionOrder35[35];
QZ_ASSET(QZ_GAME_CODE, "area_data_sRegionOrder35", sRegionOrder35, "u8")
QZ_MACHDATA static u8 sRegionOrder50[50];
QZ_ASSET(QZ_GAME_CODE, "area_data_sRegionOrder50", sRegionOrder50, "u8")
QZ_MACHDATA static u8 sRegionOrder51[51];
QZ_ASSET(QZ_GAME_CODE, "area_data_sRegionOrder51", sRegionOrder51, "u8")
QZ_MACHDATA static u8 sShortRegionOrders[COUNTRY_SHORT_ORDERS];
QZ_ASSET(QZ_GAME_CODE, "area_data_sShortRegionOrders", sShortRegionOrders, "u8")

u32 Country_GetSubdividedCountryNum(void) { return COUNTRY_SUBDIVIDED; }

// Row 0 is the answer for an unlisted country too, so callers can't tell it from a match in row 0;
// Country_GetRegionOrder treats it as no match.
u32 getSubdividedCountryArrayNum(u32 country) {
  for (u32 row = 0; row < COUNTRY_SUBDIVIDED; row++)
    if (sSubdividedCountries[row].country == country) return row;
  return 0;
}

// The length of the order list doubles as the country's highest region number in
// Country_IsValidPlace. An unlisted country gives 0.
u32 CountryHasProvinces(u32 country) {
  for (u32 row = 0; row < COUNTRY_SUBDIVIDED; row++)
    if (sSubdividedCountries[row].country == country) return sSubdividedCountries[row].orderLength;
  return 0;
}

u32 getFileNumForSubdividedRegion(u32 row) {
  return row < COUNTRY_SUBDIVIDED ? sSubdividedCountries[row].regionFile : (u32)COUNTRY_REGION_FILE_DEFAULT;
}

// An unlisted country goes through row 0 and so gets that row's region file, not the default,
// which is for rows past the table.
u32 fetchFileNumOfDividedCountry(u32 country) { return getFileNumForSubdividedRegion(getSubdividedCountryArrayNum(country)); }

u32 Country_GetSubdividedCountryCode(u32 row) { return row < COUNTRY_SUBDIVIDED ? sSubdividedCountries[row].country : 0; }
u32 Country_GetPlaceDataID(u32 row) {
  return row < COUNTRY_SUBDIVIDED ? sSubdividedCountries[row].placeDataId : (u32)COUNTRY_PLACE_DEFAULT;
}
u32 Country_GetJapan(void) { return COUNTRY_HOME; }

// Region 0 passes for every country up to COUNTRY_MAX. Otherwise the region may be as high as the
// list length: with 33 regions, 33 is accepted and 34 is not. An unlisted country accepts region 0
// alone.
BOOL Country_IsValidPlace(u32 country, u32 region, BOOL homeOnly) {
  if (country > COUNTRY_MAX) return FALSE;
  if (region > CountryHasProvinces(country)) return FALSE;
  // Country 0 stays valid even when only the home country is allowed.
  if (homeOnly == 1 && country != 0 && country != COUNTRY_HOME) return FALSE;
  return TRUE;
}
// The pair is judged together, so a bad region also turns the country into 0. Call this and
// Country_GetValidRegion with the same original pair; feeding one result into the other changes
// what is checked.
u32 Country_GetValidCountry(u32 country, u32 region, BOOL homeOnly) {
  return Country_IsValidPlace(country, region, homeOnly) ? country : 0;
}
u32 Country_GetValidRegion(u32 country, u32 region, BOOL homeOnly) {
  return Country_IsValidPlace(country, region, homeOnly) ? region : 0;
}

// Row `row`'s order list: a long one by its length, else its span of the
// short lists (never past that table).
static const u8 *OrderListOf(u32 row, u32 *length) {
  // The row is used as an index without a check, so it must be below COUNTRY_SUBDIVIDED;
  // getSubdividedCountryArrayNum gives such a row.
  const u32 n = sSubdividedCountries[row].orderLength;
  *length = n;
  switch (n) {
  case 33: return sRegionOrder33;
  case 35: return sRegionOrder35;
  case 50: return sRegionOrder50;
  case 51: return sRegionOrder51;
  default: break;
  }
  // The start is the sum of the short lengths in the rows before this one, from row 1 on; long
  // lists add nothing. If rows 1 to 3 had lengths 10, 33 and 7, row 4 would start at 17. Changing
  // a row's order or length therefore moves the lists of later rows.
  u32 at = 0;
  for (u32 r = 1; r < row; r++) {
    const u32 m = sSubdividedCountries[r].orderLength;
    if (m != 33 && m != 35 && m != 50 && m != 51) at += m;
  }
  // A span that runs over is cut to what is left: in a table of 100 bytes, a start of 95 and a
  // length of 10 would give 5 bytes. With nothing left the result is null and the length 0.
  if (at + n > COUNTRY_SHORT_ORDERS) {
    std::fprintf(stderr, "qzport: the region order of row %u lies past the short lists (%u of %u bytes)\n", row,
                 at + n, (u32)COUNTRY_SHORT_ORDERS);
    *length = at < COUNTRY_SHORT_ORDERS ? COUNTRY_SHORT_ORDERS - at : 0;
    return *length ? sShortRegionOrders + at : nullptr;
  }
  return sShortRegionOrders + at;
}

// The list points into the static tables, so the caller must not free it. On FALSE the list is
// null and the length 0.
BOOL Country_GetRegionOrder(u32 country, const u8 **list, u32 *length) {
  const u32 row = getSubdividedCountryArrayNum(country);
  *list = nullptr;
  *length = 0;
  if (row == 0) return FALSE;
  *list = OrderListOf(row, length);
  return *list != nullptr;
}

// ---------------------------------------------------------------- field light

QZ_MACHDATA static u16 sWeatherLights[WEATHER_LIGHTS];
QZ_ASSET(QZ_GAME_CODE, "area_data_sWeatherLights", sWeatherLights, "u16")

u32 FieldLightStatus_GetWeatherLight(u32 weather) { return weather < WEATHER_LIGHTS ? sWeatherLights[weather] : 0; }

// The caller frees the returned block, even when the count is 0. Only whole records are counted;
// leftover bytes at the end are ignored.
FieldLightRecord *FieldLightStatus_LoadData(u32 arc, u32 file, HeapID heap, u32 *count) {
  u32 length = 0;
  auto *records = (FieldLightRecord *)QJL_ArcSysReadHeapNewLZGetLen((ARCID)arc, file, FALSE, heap, &length);
  *count = length / LIGHT_RECORD_SIZE;
  FieldLightStatus_NormalizeDirections(records, *count);
  return records;
}

// Scales each direction to unit length in place. The components are stored as plain arrays, so
// they pass through a vector for the call and are copied back.
void FieldLightStatus_NormalizeDirections(FieldLightRecord *records, u32 count) {
  for (u32 i = 0; i < count; i++)
    for (auto &d : records[i].directions) {
      VEC_Fx16 v = {d[0], d[1], d[2]};
      VEC_Fx16Normalize(&v, &v);
      d[0] = v.x, d[1] = v.y, d[2] = v.z;
    }
}

// The records split the day into spans in order of their end times. Each span starts where the one
// before it ended, the first at midnight, so the order of the records matters.
void FieldLightStatus_GetColors(const FieldLightRecord *records, u32 count, u32 seconds, u32 season, u16 *out) {
  // A file without a whole record lights nothing.
  if (count == 0) {
    std::memset(out, 0, LIGHT_VALUES * sizeof(u16));
    return;
  }
  // The count itself means that no span has matched yet.
  u32 chosen = count;
  s64 start = 0;
  for (u32 i = 0; i < count; i++) {
    // The stored hour is first mapped for the season. A mapped hour of 6 with minute 30 ends at
    // 23400 seconds; that second already belongs to the next record.
    const s64 end = (s64)GetLightChangeHoursForSeasons(season, records[i].endHour) * 3600 + records[i].endMinute * 60;
    if (start <= (s64)seconds && (s64)seconds < end) {
      chosen = i;
      break;
    }
    start = end;
  }
  // When no span matched, chosen equals count and the remainder is 0, so a time after the last end
  // uses the first record, as if the night ran on past midnight.
  const FieldLightRecord &r = records[chosen % count];
  // The first four outputs come from values0 and the next four from values1.
  for (u32 i = 0; i < 4; i++) out[i] = r.values0[i], out[4 + i] = r.values1[i];
}

// Picks one light file by priority: weather other than 0, then a fixed light for the zone, then
// the light of the zone's area. The season affects the area's record and also the hours at which
// the light changes.
void FieldLightStatus_Get(u32 zone, u32 hour, u32 minute, u32 weather, u32 season, u16 *out, HeapID heap) {
  u32 arc = ARC_AREA_LIGHT, file = 0;
  if (weather != 0) {
    arc = ARC_WEATHER_LIGHT;
    // A weather number past the table gives file 0 of the weather archive.
    file = FieldLightStatus_GetWeatherLight(weather);
  } else if (const u32 fixed = GetZoneStaticLightDataIndex(zone); fixed != ZONE_NOT_LISTED) {
    arc = ARC_STATIC_LIGHT;
    file = fixed;
  } else {
    // The area record is needed only for its light number, so it is placed at the heap's tail and
    // freed before the light file is loaded.
    AreaData *area = AreaData_Create((HeapID)(heap | HEAPID_TAIL), ZoneData_GetAreaID(zone), season);
    file = AreaData_GetLightsID(area);
    AreaData_Free(area);
  }
  u32 count = 0;
  FieldLightRecord *records = FieldLightStatus_LoadData(arc, file, (HeapID)(heap | HEAPID_TAIL), &count);
  // The time becomes seconds since midnight: 13:30 is 48600. The chosen values are copied to out,
  // so the records can be freed right after.
  FieldLightStatus_GetColors(records, count, hour * 3600 + minute * 60, season, out);
  QJL_HeapFree(records);
}

} // namespace QZ_NS
