// The field's light colours by zone, time, weather and season.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

enum : u32 {
  ARC_LIGHT_AREA = 60,
  ARC_LIGHT_WEATHER = 61,
  ARC_LIGHT_STATIC = 81,
  LIGHT_ENTRY_SIZE = 52,
  WEATHER_LIGHT_IDS = 15,
  ZONE_NO_STATIC_LIGHT = 0x0FFFFFFF,
};

struct FieldLightEntry {
  u16 changeIndex;
  s16 minutes;
  u8 unused0[4];
  u16 colors[4];
  s16 directions[4][3];
  u16 moreColors[4];
  u8 unused1[4];
};
static_assert(sizeof(FieldLightEntry) == LIGHT_ENTRY_SIZE, "a light entry");

struct FieldLightStatus {
  u16 colors[4];
  u16 moreColors[4];
};
static_assert(sizeof(FieldLightStatus) == 16, "the light status");

void FieldLightStatus_Get(u32 zone, u32 hour, u32 minute, u32 weather, u32 season, FieldLightStatus *out,
                          HeapID heap);
FieldLightEntry *FieldLightStatus_LoadData(u32 archive, u32 member, u32 *count, HeapID heap);
u32 FieldLightStatus_GetWeatherLight(u32 weather);
void FieldLightStatus_GetColors(const FieldLightEntry *entries, u32 count, s32 seconds, u32 season,
                                FieldLightStatus *out);

} // namespace QZ_NS
