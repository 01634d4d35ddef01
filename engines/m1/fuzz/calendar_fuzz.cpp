// Fuzz entry of the calendar's archive 97: the input is both the day table
// and the zone list; every listed zone is asked for a run of dates.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "m1_fuzz.h"
#include "m1/calendar.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 0x4000) return 0;
  romfix::Bytes member;
  if (size) member.assign(data, data + size);
  if (!m1fuzz::InputAsOnlyArchive(CALENDAR_ARCHIVE, {member, member})) return 0;
  const bool done = m1fuzz::UntilStopped([&] {
    void *calendar = Calendar_Create(nullptr, 0);
    auto *c = (Calendar *)calendar;
    for (const CalendarZone &z : c->zones)
      for (u32 month : {0u, 1u, 2u, 12u, 13u})
        for (u32 day : {0u, 1u, 31u, 255u}) (void)Calendar_ReadWeatherValue(c, z.zone, month, day);
    Calendar_Free(calendar);
  });
  if (done && QJL_HeapGetAllocationCount(0) != 0) {
    std::fprintf(stderr, "calendar_fuzz: blocks left in heap 0\n");
    std::abort();
  }
  return 0;
}
