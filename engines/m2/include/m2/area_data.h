// Area records: what an overworld area uses (props, textures, lights and
// colours), read from the area data file, and the special area ranges.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

enum : u32 {
  ARC_AREA_DATA = 13,
  AREA_RECORDS = 409,
  AREA_RECORD_SIZE = 10,
};

struct AreaData {
  u16 propBundle;
  u16 texSet;
  u8 srtAnim;
  u8 patAnim;
  u8 exterior;
  u8 lights;
  u8 edgeColors;
  u8 actorMatColor;
};
static_assert(sizeof(AreaData) == AREA_RECORD_SIZE, "an area record");

AreaData *AreaData_Create(HeapID heap, u32 area, u32 season);
void AreaData_Free(AreaData *record);
u16 AreaData_GetPropBundleID(const AreaData *record);
u16 AreaData_GetTexSetID(const AreaData *record);
s32 AreaData_GetSRTAnmID(const AreaData *record);
s32 AreaData_GetPatAnmID(const AreaData *record);
BOOL AreaData_IsExterior(const AreaData *record);
u8 AreaData_GetLightsID(const AreaData *record);
u8 AreaData_GetEdgeColorTableID(const AreaData *record);
u8 AreaData_GetActorMatColorID(const AreaData *record);
BOOL AreaData_HasSeasons(u32 area);
BOOL AreaData_IsDideDovuvi(u32 area);
BOOL AreaData_IsInfinityDungeon(u32 area);
BOOL AreaData_IsZaln(u32 area);
BOOL AreaData_IsHiddenGrotto(u32 area);

} // namespace QZ_NS
