// Fuzz entry of the visitor town's archive 154: the input stands for every
// member (residents' records, positions, layout patterns, people tables,
// the LZ camera file); a town's pages and people are read from it, it is shown
// in the field's object set, laid out and its absent people removed.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "m1_fuzz.h"
#include "m1/event_data.h"
#include "m1/field_actor.h"
#include "m1/resort.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 0x4000) return 0;
  romfix::Bytes member;
  if (size) member.assign(data, data + size);
  if (!m1fuzz::InputAsOnlyArchive(CITY_RESIDENT_ARCHIVE, std::vector<romfix::Bytes>(42, member))) return 0;
  const bool done = m1fuzz::UntilStopped([&] {
    // A town of every other id, kind and ids taken from the input's head.
    CityState city{};
    city.set = 1;
    city.kind = size ? data[0] % 3 : 0;
    for (u32 i = 0; i < CITY_RESIDENTS; i++) {
      const u8 id = (u8)(size > i + 1 ? data[i + 1] % 32 : 2 * i);
      CityResident_Init(&city.residents[i], id, nullptr, 50, FALSE);
      CityResident_Init(&city.departed[i], id ^ 1, nullptr, 0, FALSE);
    }
    u16 pairs[4];
    u32 count = 0;
    CityState_GetResidentPagePairs(&city, pairs, &count, 1, 0);
    for (BOOL linked : {FALSE, TRUE})
      if (ZoneNPC *people = CityState_CreateResidentNPCs(&city, linked, 0)) QJL_HeapFree(people);
    ResortMap *map = ResortMap_Create(0);
    ResortMap_Setup(map, &city, FALSE, 0);
    for (u32 z = 0; z < RESORT_GRID_SIDE; z++)
      for (u32 x = 0; x < RESORT_GRID_SIDE; x++) (void)VisitorTownGrid_GetCell(&map->grid, x, z);
    ZoneNPC people[4] = {};
    EventData events{};
    events.persons = people;
    events.personCount = 4;
    ResortMap_HideAbsentEntities(map, &events, FALSE, 0);
    ResortMap_Free(map);
  });
  if (done && QJL_HeapGetAllocationCount(0) != 0) {
    std::fprintf(stderr, "visitor_town_fuzz: blocks left in heap 0\n");
    std::abort();
  }
  return 0;
}
