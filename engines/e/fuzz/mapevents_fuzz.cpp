// Fuzz entry of the map events: the input is the events archive. Each of
// its first members loads as a map's events, whatever it holds: every
// section's records lie inside the bytes read and the 2,048-byte copy, the
// lookups and the script edits stay inside the records, and the heap gets
// every block back.
#include <cstdint>

#include "fs/fs_file.h"
#include "romfix/romfix.h"

#include "e/field_system.h"
#include "e/heap.h"
#include "e/map_events.h"
#include "e/map_header.h"
#include "e_fuzz.h"

using namespace QZ_NS;

namespace {
enum : u32 { HEAP = 0, FIELD_HEAP = 11, MEMBERS = 4, MAP = 0 };

bool Inside(const MapEvents *e, const void *first, u32 count, u32 size) {
  if (!count) return first == nullptr;
  const u8 *p = static_cast<const u8 *>(first);
  return p >= e->eventsData && p + (u64)count * size <= e->eventsData + MAP_EVENTS_FILE_SIZE;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  efuzz::StartOnce("mapevents_fuzz", "qz_e_mapevents_fuzz", MAP_EVENTS_ARCHIVE, 0x100000);
  FS_PortCloseAll();
  // The archives before it (the script headers among them) are one small one.
  if (!romfix::WriteFile("x", romfix::Varc({romfix::Bytes(8, 1)}))) return 0;
  if (!romfix::WriteFile("input.varc", romfix::Bytes(data, data + size))) return 0;
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP);
  if (!Heap_Create(HEAP, FIELD_HEAP, 0x8000)) efuzz::Stop("mapevents_fuzz", "no field heap");
  FieldSystem fs = {};
  Location here = {};
  fs.location = &here;
  Field_AllocateMapEvents(&fs, FIELD_HEAP);
  sMapHeaders[MAP].wildEncounterBank = MAP_HEADER_NO_WILD;
  for (u32 member = 0; member < MEMBERS; member++) {
    sMapHeaders[MAP].eventsBank = (u16)member;
    Field_InitMapEvents(&fs, MAP);
    const MapEvents *e = fs.mapEvents;
    if (!Inside(e, e->bgEvents, e->numBgEvents, sizeof(BgEvent)) ||
        !Inside(e, e->objectEvents, e->numObjectEvents, sizeof(ObjectEvent)) ||
        !Inside(e, e->warpEvents, e->numWarpEvents, sizeof(WarpEvent)) ||
        !Inside(e, e->coordEvents, e->numCoordEvents, sizeof(CoordEvent)))
      efuzz::Stop("mapevents_fuzz", "records past the copy");
    u32 sum = 0;
    for (u32 i = 0; i <= e->numWarpEvents; i++) {
      if (const WarpEvent *w = Field_GetWarpEventI(&fs, i)) sum += (u32)Field_GetWarpEventAtXYPos(&fs, w->x, w->z);
      Field_SetWarpXYPos(&fs, i, 1, 2);
    }
    for (u32 i = 0; i <= e->numBgEvents && i < 64; i++) Field_SetBgEventXYPos(&fs, i, 3, 4);
    for (u32 i = 0; i < e->numObjectEvents && i < 64; i++) Field_SetEventDefaultMovement(&fs, e->objectEvents[i].id, 5);
    Field_SetEventDefaultXYPos(&fs, 0xFFFF, 6, 7);
    (void)sum;
  }
  Field_FreeMapEvents(&fs);
  Heap_Destroy(FIELD_HEAP);
  if (HeapExp_FndGetTotalFreeSize(HEAP) != free) efuzz::Stop("mapevents_fuzz", "a block was kept");
  return 0;
}
