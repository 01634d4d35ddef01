// Fuzz entry of the zone event file: the input is archive 125's member 0,
// loaded as the zone's events; every entity, trigger and warp is then
// searched for at its own place, each warp's arrival set up, and nothing
// may stay allocated.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "m1_fuzz.h"
#include "m1/event_data.h"
#include "m1/event_work.h"

using namespace QZ_NS;

namespace {

// Drives the zone's event lookups with coordinates taken from the loaded file itself, so the
// searches get positions that can match. The entry point installs the input, clears the work and
// runs create, reset, load, Walk and free under UntilStopped. Tile gives Walk the centre of a
// 16-unit tile in 1/4096 steps: x = 2 becomes (2 * 16 + 8) * 4096 = 163840.
VEC_Vec Tile(s32 x, s32 y, s32 z) { return {(x * 16 + 8) * 4096, y * 4096, (z * 16 + 8) * 4096}; }

void Walk(EventData *ed, EventWork *work) {
  const u8 *init = GetZoneInitScrPointer(ed);
  // The volatile reads here and below keep the compiler from dropping loads whose values go
  // unused, so each pointer is really followed.
  if (init) (void)*(volatile const u8 *)init;
  for (u32 i = 0; i < GetZoneNPCsCount(ed); i++) (void)*(volatile const u16 *)&GetZoneNPCs(ed)[i].scriptId;
  for (u32 i = 0; i < ed->bgCount; i++) {
    const BGEntity &e = ed->bgs[i];
    const VEC_Vec p = Tile(e.x, e.height, e.z);
    // The rail location takes the low half of the 32-bit x first and its high half last:
    // 0x00030005 gives 5 and 3.
    const RailLocation l{(u16)e.x, RAIL_AT_LINE, 0, (s16)e.z, (u16)((u32)e.x >> 16)};
    CheckProxyEntityEventGrid(ed, work, &p, e.facing & 3);
    CheckProxyEntityEventRail(ed, work, &l, e.facing & 3);
  }
  for (u32 i = 0; i < ed->triggerCount; i++) {
    const ZoneTrigger &t = ed->triggers[i];
    const VEC_Vec p = Tile(t.x, t.height, t.z);
    const RailLocation l{t.x, RAIL_AT_LINE, 0, (s16)t.width, t.z};
    // A stored direction counts from 1, with 0 for any: 3 asks for direction 2.
    GetTriggerSCRIDAtPosGrid(ed, work, &p, t.direction ? (u32)t.direction - 1 : (u32)TRIGGER_DIR_ANY);
    FindQuicksandTrigger(ed, work, &p, TRIGGER_DIR_ANY);
    GetSCRIDOfCollidingTriggerAtLocation(ed, work, &p);
    EventData_CheckTouchTriggerAtPos(ed, &p);
    GetTriggerSCRIDAtPosRail(ed, work, &l);
  }
  for (u32 i = 0; i < GetWarpAtPosition(ed); i++) {
    const ZoneWarp *w = GetZoneWarpByID(ed, i);
    // Unlike Tile, this adds no 16-unit step or centring: x = 24 becomes 98304.
    const VEC_Vec p = {w->x * 4096, w->height * 4096, w->z * 4096};
    const RailLocation l{(u16)w->x, RAIL_AT_LINE, 0, w->z, (u16)w->height};
    const u32 grid = GetWarpIDByPlayerPos(ed, &p), rail = GetWarpIDByPlayerPosRail(ed, &l);
    // A grid hit wins over a rail hit, and a fixed value stands in when both miss, so the arrival
    // set-up below runs for every warp.
    const u16 bits = grid != EVENT_NONE ? ZoneWarp_CalcPosWeightBitsGrid(w, &p)
                     : rail != EVENT_NONE ? ZoneWarp_CalcPosWeightBitsRail(w, &l)
                                          : (u16)0x132;
    ZoneSpawnInfo info;
    SetupZoneWarpArrival(ed, &info, i, bits);
    SetupWarpParamByWarp(w, &info, bits);
    SetZoneWarpLocation(ed, i, 1, 1, 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!m1fuzz::InputAsArchive(EVENT_DATA_ARC_ENTITIES, data, size, 0x4000)) return 0;
  if (size > 0x4000) size = 0x4000;
  // Static, so the captureless lambda can use it; it outlives one input, hence the clearing.
  static EventWork work;
  std::memset(&work, 0, sizeof work);
  const bool done = m1fuzz::UntilStopped([] {
    EventData *ed = EventData_Create(0);
    EventData_Reset(ed);
    EventData_LoadZone(ed, 0, 0);
    Walk(ed, &work);
    EventData_Free(ed);
  });
  // A stopped run never reaches EventData_Free, so only a finished one is held to an empty heap.
  if (done && QJL_HeapGetAllocationCount(0) != 0) {
    std::fprintf(stderr, "zone_events_fuzz: blocks left in heap 0\n");
    std::abort();
  }
  return 0;
}
