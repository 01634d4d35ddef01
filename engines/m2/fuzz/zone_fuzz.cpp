// Fuzz entry of the zone data: the input is member 0 of every archive the
// zone data reads, so it is both the zone header table and an entity file;
// every header field is read, zones are loaded, and the entity lookups,
// warp arrivals and script moves run over what the file lists.
#include <cstdint>
#include <cstring>
#include <vector>

#include "m2_fuzz.h"
#include "m2/event_data.h"
#include "m2/event_work.h"
#include "m2/zone_data.h"

using namespace QZ_NS;

namespace {

// Drives the zone readers with one input in two roles. The entry caps the input, puts it behind
// every archive path, starts the zone system and passes a run of zone numbers to ReadHeader, whose
// results are dropped because only the reading matters. One EventData then takes zones 0 to 2 and
// at last the input bytes directly, and Lookups runs after each load. The zone system is started
// before these steps and freed after the EventData.
void ReadHeader(u32 zone) {
  VEC_Vec v;
  u32 rail[3];
  GetZoneMapType(zone);
  ZoneData_GetAreaID(zone);
  DecideZoneHeaderBGMID(zone, zone & 3);
  GetZoneEncID(zone);
  GetZoneEntitiesID(zone);
  ZoneData_GetPlaceNameID(zone);
  GetZoneLocationNameIdx(zone, 22);
  GetZoneDefaultCameraIndex(zone);
  GetZoneFlagsEnableTessariWarp(zone);
  GetZoneEasyChallengeModeLevelAdjust(zone);
  LoadZoneFlyPosToVecFx32(zone, &v);
  LoadZoneFlyPosRailCoords(zone, rail);
  GetZoneFogIndex(zone);
  GetZoneStaticLightDataIndex(zone);
  GetZoneFlashFlags(zone);
  IsZoneInRavezizUrad(zone);
  ZoneSpawnInfo s;
  LoadZoneSpawnInfoCheckRail(&s, zone);
}

// Loops are bounded by the counts in `ed`, so an empty list skips its lookups. The setters come
// last, so the lookups see the entities as loaded.
void Lookups(EventData *ed, EventWork *ew) {
  for (u32 i = 0; i < ed->warpCount; i++) {
    const ZoneWarp *w = GetZoneWarpByID(ed, i);
    // Shifting by 12 turns whole units into fx32: 3 becomes 0x3000.
    VEC_Vec p = {w->x << 12, w->height << 12, w->z << 12};
    RailLocation r = {(u16)w->x, 1, 0, w->z, w->height};
    const u32 codes[] = {ZoneWarp_CalcPosWeightBitsGrid(w, &p), ZoneWarp_CalcPosWeightBitsRail(w, &r)};
    for (u32 code : codes) {
      ZoneSpawnInfo s;
      SetupZoneWarpArrival(ed, &s, i, code);
    }
    for (u32 d = 0; d < 5; d++) GetWarpIDByPlayerPos(ed, &p, d);
    GetWarpIDByPlayerPosRail(ed, &r);
  }
  for (u32 i = 0; i < ed->triggerCount; i++) {
    const ZoneTrigger *t = &ed->triggers[i];
    // Trigger x and z count tiles of 16 units, hence 16 * 4096: tile 3 gives 0x30000, which is
    // 48.0. The height is in single units.
    VEC_Vec p = {t->x * 0x10000, t->height * 4096, t->z * 0x10000};
    RailLocation r = {t->x, 1, 0, (s16)t->width, (s16)t->z};
    for (u32 d : {0u, 1u, 2u, 3u, 8u}) {
      GetTriggerSCRIDAtPosGrid(ed, ew, &p, d);
      FindQuicksandTrigger(ed, ew, &p, d);
    }
    GetSCRIDOfCollidingTriggerAtLocation(ed, ew, &p);
    GetTriggerSCRIDAtPosRail(ed, ew, &r);
  }
  for (u32 i = 0; i < ed->bgCount; i++) {
    VEC_Vec p;
    RailLocation r;
    GetBGEntityCenterPosGrid(&ed->bgs[i], &p);
    GetBGEntityPosRail(&ed->bgs[i], &r);
    for (u32 d = 0; d < 4; d++) {
      CheckProxyEntityEvent(ed, ew, &p, d);
      CheckProxyEntityEventRail(ed, ew, &r, d);
    }
  }
  // `<=` also passes one number past the count, here and in the two loops below.
  for (u32 i = 0; i <= ed->personCount; i++) {
    SetZoneNPCLocation(ed, i, 1, 2, 3, 4);
    SetZoneNPCSCRID(ed, i, 5);
  }
  for (u32 i = 0; i <= ed->warpCount; i++) SetZoneWarpLocation(ed, i, 1, 2, 3);
  for (u32 i = 0; i <= ed->bgCount; i++) SetBGEntityLocation(ed, i, 1, 2, 3);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 0x10000) size = 0x10000;
  if (!m2fuzz::LoadInput(data, size)) return 0;
  static const char *paths[150];
  for (const char *&p : paths) p = m2fuzz::ScratchArchive();
  QJL_ArcSysInit(paths, 150);
  static u8 work[EVENTWORK_SIZE];
  // The buffer is static and outlives a call, so it is cleared to keep one input's result
  // independent of the inputs before it.
  std::memset(work, 0, sizeof work);
  EventWork *ew = (EventWork *)work;
  InitZoneDataSystem(0);
  // The extra one covers a cut-off last header; an input shorter than a header still reads zone 0.
  const u32 zones = (u32)(size / ZONE_HEADER_SIZE) + 1;
  for (u32 z = 0; z < zones && z <= ZONE_COUNT; z++) ReadHeader(z);
  EventData *ed = EventData_Create(0);
  for (u32 z = 0; z < 3; z++) {
    EventData_LoadZone(ed, z, z);
    Lookups(ed, ew);
  }
  // The input as the entity file itself.
  EventData_Reset(ed);
  EventData_SetEntityFile(ed, data, (u32)size);
  Lookups(ed, ew);
  EventData_Free(ed);
  FreeZoneDataSystem();
  return 0;
}
