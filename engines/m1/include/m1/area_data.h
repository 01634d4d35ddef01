// Area data (each map area's 3D resources, a record per season for seasonal
// areas), the subdivided countries and their regions, and the field's light
// for zone, time, weather and season.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"

namespace QZ_NS {

enum : u32 {
  ARC_AREA_DATA = 13,
  ARC_AREA_LIGHT = 61,
  ARC_WEATHER_LIGHT = 62,
  ARC_STATIC_LIGHT = 82,
  AREA_COUNT = 282,
  AREA_RECORD_SIZE = 10,
  LIGHT_RECORD_SIZE = 52,
  LIGHT_VALUES = 8,
  WEATHER_LIGHTS = 30,
  COUNTRY_SUBDIVIDED = 19,
  COUNTRY_MAX = 232,
  COUNTRY_HOME = 105,
  COUNTRY_REGION_FILE_DEFAULT = 231,
  COUNTRY_PLACE_DEFAULT = 18,
  COUNTRY_SHORT_ORDERS = 480,
};

struct AreaData {
  u16 unused;
  u16 texSet;
  u8 srtAnm;
  u8 patAnm;
  u8 exterior;
  u8 lights;
  u8 edgeColorTable;
  u8 actorMatColor;
};
static_assert(sizeof(AreaData) == AREA_RECORD_SIZE, "an area record");

BOOL AreaData_HasSeasons(u32 area);
AreaData *AreaData_Create(HeapID heap, u32 area, u32 season);
void AreaData_Free(AreaData *data);
u32 AreaData_GetTexSetID(const AreaData *data);
s32 AreaData_GetSRTAnmID(const AreaData *data);
s32 AreaData_GetPatAnmID(const AreaData *data);
BOOL AreaData_IsExterior(const AreaData *data);
u32 AreaData_GetLightsID(const AreaData *data);
u32 AreaData_GetEdgeColorTableID(const AreaData *data);
u32 AreaData_GetActorMatColorID(const AreaData *data);

// A row of the subdivided-country table as the ROM holds it.
struct SubdividedCountry {
  u8 country;
  u8 placeDataId;
  u16 regionFile;
  u8 orderLength;
  u8 pad[3];
};

u32 Country_GetSubdividedCountryNum(void);
u32 getSubdividedCountryArrayNum(u32 country);
u32 CountryHasProvinces(u32 country);
u32 getFileNumForSubdividedRegion(u32 row);
u32 fetchFileNumOfDividedCountry(u32 country);
u32 Country_GetSubdividedCountryCode(u32 row);
u32 Country_GetPlaceDataID(u32 row);
u32 Country_GetJapan(void);
BOOL Country_IsValidPlace(u32 country, u32 region, BOOL homeOnly);
u32 Country_GetValidCountry(u32 country, u32 region, BOOL homeOnly);
u32 Country_GetValidRegion(u32 country, u32 region, BOOL homeOnly);
BOOL Country_GetRegionOrder(u32 country, const u8 **list, u32 *length);

// One 52-byte record of a light file.
struct FieldLightRecord {
  u16 endHour;
  s16 endMinute;
  u8 unused0[4];
  u16 values0[4];
  s16 directions[4][3];
  u16 values1[4];
  u8 unused1[4];
};
static_assert(sizeof(FieldLightRecord) == LIGHT_RECORD_SIZE, "a light record");

u32 FieldLightStatus_GetWeatherLight(u32 weather);
FieldLightRecord *FieldLightStatus_LoadData(u32 arc, u32 file, HeapID heap, u32 *count);
// The records' light directions made unit length, as a load leaves them.
void FieldLightStatus_NormalizeDirections(FieldLightRecord *records, u32 count);
void FieldLightStatus_GetColors(const FieldLightRecord *records, u32 count, u32 seconds, u32 season, u16 *out);
void FieldLightStatus_Get(u32 zone, u32 hour, u32 minute, u32 weather, u32 season, u16 *out, HeapID heap);

} // namespace QZ_NS
