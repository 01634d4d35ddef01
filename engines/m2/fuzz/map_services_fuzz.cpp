// Fuzz entry of the field's small map services: the input is every member
// of the archives they read (the luminance files, the avenue's layout and
// shop tables); the luminance table is looked up for each member, area key
// and season, and the avenue's chunks are patched and its signs moved with
// every plot taken.
#include <cstdint>
#include <cstring>

#include "m2_fuzz.h"
#include "os/os_reset.h"
#include "m2/dide_dovuvi.h"
#include "m2/event_data.h"
#include "m2/field_palace_resort.h"
#include "m2/resort.h"

using namespace QZ_NS;

static void Avenue(DideDovuviOccupants *occupants) {
  ResortMapCreate *map = ResortMapCreate_Create(0);
  map->zone = 0;
  static u8 heightMap[4 + 24 * 32 * 32];
  for (u32 chunk = 0; chunk < 8; chunk++) ResortMapCreate_PatchShops(map, heightMap, nullptr, nullptr, 0, chunk, 0);
  ResortMapCreate_Setup(map, 0, nullptr, occupants);
  for (u32 chunk = 0; chunk < 8; chunk++) ResortMapCreate_PatchShops(map, heightMap, nullptr, nullptr, 0, chunk, 0);
  EventData *events = EventData_Create(0);
  static BGEntity bgs[4];
  events->bgs = bgs;
  events->bgCount = 4;
  ResortMapCreate_MoveShopEntities(map, events);
  events->bgs = nullptr;
  events->bgCount = 0;
  EventData_Free(events);
  ResortMapCreate_Free(map);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 0x2000) size = 0x2000;
  m2fuzz::Heaps();
  static const char *paths[RESORT_ARCHIVE + 1];
  for (const char *&p : paths) p = m2fuzz::ScratchArchive();
  const romfix::Bytes member(data, data + size);
  if (!romfix::WriteFile(paths[0], romfix::Varc({member, member, member, member}))) return 0;
  QJL_ArcSysInit(paths, RESORT_ARCHIVE + 1);

  for (u32 m = 0; m < 4; m++) {
    for (u32 season = 0; season < 5; season++) {
      FieldPalaceSys palace{nullptr, nullptr, nullptr};
      FieldPalaceSys_LoadLuminanceTable(&palace, m, 0, season, 0);
      if (palace.luminance) QJL_HeapFree(palace.luminance);
    }
  }

  static DideDovuviOccupants occupants;
  std::memset(&occupants, 0, sizeof occupants);
  for (u32 plot = 0; plot < RESORT_PLOTS; plot++) {
    DideDovuviPerson *p = DideDovuviOccupants_GetPerson(&occupants, plot);
    p->profile.version = 20;
    p->profile.name[0] = 'A';
    DideDovuviShop_SetField(DideDovuviPerson_GetShop(p), 0, plot);
  }
  // A packed table may claim more than the heap holds: the game stops.
  OSi_SetTerminateCallback(m2fuzz::ThrowTerminated, nullptr);
  try {
    Avenue(&occupants);
  } catch (const m2fuzz::Terminated &) {
  }
  OSi_SetTerminateCallback(nullptr, nullptr);
  return 0;
}
