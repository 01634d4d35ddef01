// The field light status: the light table that applies to a zone and the
// colours of its entry for a time. A weather past the light id table uses
// the zone's own light.
#include "m2/field_light.h"

#include <cstring>

#include "fx/fx_vec.h"
#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/arc.h"
#include "m2/area_data.h"
#include "m2/services.h"
#include "m2/zone_data.h"
#include "m2/season.h"

namespace QZ_NS {

QZ_MACHDATA static u32 sWeatherLightIds[WEATHER_LIGHT_IDS];
QZ_ASSET(QZ_GAME_CODE, "field_light_sWeatherLightIds", sWeatherLightIds, "u32")

FieldLightEntry *FieldLightStatus_LoadData(u32 archive, u32 member, u32 *count, HeapID heap) {
  u32 length = 0;
  FieldLightEntry *entries =
      (FieldLightEntry *)QJL_ArcSysReadHeapNewLZGetLen((ARCID)archive, member, FALSE, heap, &length);
  *count = length / LIGHT_ENTRY_SIZE;
  for (u32 i = 0; i < *count; i++)
    for (auto &d : entries[i].directions) {
      VEC_Fx16 v = {d[0], d[1], d[2]};
      VEC_Fx16Normalize(&v, &v);
      d[0] = v.x;
      d[1] = v.y;
      d[2] = v.z;
    }
  return entries;
}

u32 FieldLightStatus_GetWeatherLight(u32 weather) {
  return weather < WEATHER_LIGHT_IDS ? sWeatherLightIds[weather] : 0;
}

void FieldLightStatus_GetColors(const FieldLightEntry *entries, u32 count, s32 seconds, u32 season,
                                FieldLightStatus *out) {
  std::memset(out, 0, sizeof *out);
  if (count == 0) return;
  u32 chosen = 0;
  s32 start = 0;
  for (u32 i = 0; i < count; i++) {
    const s32 end = (s32)GetLightChangeHoursForSeasons(season, entries[i].changeIndex) * 3600 + entries[i].minutes * 60;
    if (start <= seconds && seconds < end) {
      chosen = i;
      break;
    }
    start = end;
  }
  std::memcpy(out->colors, entries[chosen].colors, sizeof out->colors);
  std::memcpy(out->moreColors, entries[chosen].moreColors, sizeof out->moreColors);
}

void FieldLightStatus_Get(u32 zone, u32 hour, u32 minute, u32 weather, u32 season, FieldLightStatus *out,
                          HeapID heap) {
  const s32 seconds = (s32)(hour * 3600 + minute * 60);
  const HeapID tail = (HeapID)(heap | HEAPID_TAIL);
  u32 archive, member;
  const u32 staticLight = GetZoneStaticLightDataIndex(zone);
  if (weather != 0 && weather < WEATHER_LIGHT_IDS) {
    archive = ARC_LIGHT_WEATHER;
    member = FieldLightStatus_GetWeatherLight(weather);
  } else if (staticLight != ZONE_NO_STATIC_LIGHT) {
    archive = ARC_LIGHT_STATIC;
    member = staticLight;
  } else {
    const u32 area = ZoneData_GetAreaID(zone);
    AreaData *a = AreaData_Create(tail, area, AreaData_HasSeasons(area) ? season : 0);
    archive = ARC_LIGHT_AREA;
    member = AreaData_GetLightsID(a) & 0xFF;
    AreaData_Free(a);
  }
  u32 count = 0;
  FieldLightEntry *entries = FieldLightStatus_LoadData(archive, member, &count, tail);
  FieldLightStatus_GetColors(entries, count, seconds, season, out);
  QJL_HeapFree(entries);
}

} // namespace QZ_NS
