// The calendar's weather. Archive 97 is ROM input: zone entries past the
// zone list's member list nothing, a day past the day table and a month
// outside 1-12 read no calendar; those dates take the zone's own weather.
#include "m1/calendar.h"

#include <cstdio>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m1/arc.h"
#include "m1/ev_time.h"
#include "m1/zone_data.h"

namespace QZ_NS {

// Finds a zone's weather for the current date in a table with one byte per day. Calendar_Create
// opens the archive and copies the zone list into the object, then Calendar_GetWeather takes the
// month and day from the game data and adds the day of the year to the zone's offset. The byte at
// that place is read from the archive on each call, so the handle stays open until Calendar_Free.
// Dates and zones the table doesn't cover go to GetZoneEnvFlagsWeather.
QZ_MACHDATA char calendar_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "calendar_sFileName", calendar_sFileName, "u8")
// Days before each month: entry 0 stays 0, entries 1-12 the month lengths.
QZ_MACHDATA u8 calendar_sMonthDays[CALENDAR_MONTHS];
QZ_ASSET(QZ_GAME_CODE, "calendar_sMonthDays", calendar_sMonthDays, "u8")

namespace {

// Fills the slots of the zone list that the archive has no entry for.
constexpr u16 kNoZone = 0xFFFF;

// 0 for a member the archive doesn't hold.
u32 MemberBytes(QJL_ArcTool *arc, u32 member) {
  return arc && member < QJL_ArcToolGetDataMax(arc) ? QJL_ArcToolGetMemberBytes(arc, member) : 0;
}

// The object is allocated without clearing, so its pointers must be set before anything else looks
// at them. The zones are filled in by Calendar_Preload.
void Calendar_Reset(Calendar *c) {
  c->heap = 0;
  c->gd = nullptr;
  c->arc = nullptr;
}

void Calendar_BindArc(Calendar *c) { c->arc = QJL_ArcSysCreateFileHandle(CALENDAR_ARCHIVE, c->heap); }

void Calendar_ReleaseArc(Calendar *c) {
  if (c->arc) QJL_ArcToolFree(c->arc);
  // With the handle back at null, a second release does nothing.
  c->arc = nullptr;
}

void Calendar_Preload(Calendar *c) {
  u8 raw[CALENDAR_ZONES_AT + 4 * CALENDAR_ZONES];
  QJL_ArcReadMemberHead(c->arc, CALENDAR_ARCHIVE, CALENDAR_MEMBER_ZONES, raw, sizeof raw);
  const u32 size = MemberBytes(c->arc, CALENDAR_MEMBER_ZONES);
  // Only whole entries of 4 bytes count: 10 bytes after the header make 2. A member no longer than
  // the header lists none.
  const u32 listed = size > CALENDAR_ZONES_AT ? (size - CALENDAR_ZONES_AT) / 4 : 0;
  for (u32 i = 0; i < CALENDAR_ZONES; i++) {
    // Each entry is two 16-bit values with the low byte first, the zone and then its offset.
    const u8 *e = raw + CALENDAR_ZONES_AT + 4 * i;
    c->zones[i] = i < listed ? CalendarZone{(u16)(e[0] | e[1] << 8), (u16)(e[2] | e[3] << 8)} : CalendarZone{kNoZone, 0};
  }
}

}  // namespace

// The order matters: opening the archive uses the heap, and loading the zone list uses the open
// archive.
void *Calendar_Create(GameData *gd, HeapID heap) {
  auto *c = (Calendar *)QJL_HeapAllocate(heap, sizeof(Calendar), FALSE, calendar_sFileName, __LINE__);
  Calendar_Reset(c);
  c->heap = heap;
  c->gd = gd;
  Calendar_BindArc(c);
  Calendar_Preload(c);
  return c;
}

void Calendar_Free(void *calendar) {
  auto *c = (Calendar *)calendar;
  if (!c) return;
  Calendar_ReleaseArc(c);
  QJL_HeapFree(c);
}

// Counts from 0, so January 1 is day 0. With month lengths of 31 and 28, March 1 is 59 + 1 - 1 =
// 59.
u16 Calendar_GetDayOfYear(u32 month, u32 day) {
  u32 days = 0;
  for (u32 m = 0; m < month && m < CALENDAR_MONTHS; m++) days += calendar_sMonthDays[m];
  return (u16)(days + day - 1);
}

// The first entry for the zone wins. A stored offset of 0xFFFF also comes back as -1 and so counts
// as no calendar.
s16 Calendar_GetOffsetForZone(const Calendar *c, u32 zone) {
  for (const CalendarZone &z : c->zones)
    if (z.zone == zone) return (s16)z.offset;
  return -1;
}

u32 Calendar_ReadWeatherValue(Calendar *c, u32 zone, u32 month, u32 day) {
  const s16 offset = Calendar_GetOffsetForZone(c, zone);
  if (offset == -1) return GetZoneEnvFlagsWeather(zone);
  if (month < 1 || month > 12) {
    std::fprintf(stderr, "qzport: calendar: month %u of zone %u is no month; the zone's weather\n", (unsigned)month,
                 (unsigned)zone);
    return GetZoneEnvFlagsWeather(zone);
  }
  // The casts undo the signed return: an offset of 40000 comes back as -25536 and is 40000 again
  // here, so day 59 reads byte 40059.
  const u16 at = (u16)((u16)offset + Calendar_GetDayOfYear(month, day));
  if (at >= MemberBytes(c->arc, CALENDAR_MEMBER_DAYS)) {
    std::fprintf(stderr, "qzport: calendar: day %u of zone %u lies past the day table; the zone's weather\n",
                 (unsigned)at, (unsigned)zone);
    return GetZoneEnvFlagsWeather(zone);
  }
  u8 weather = 0;
  QJL_ArcToolReadRange(c->arc, CALENDAR_MEMBER_DAYS, at, 1, &weather);
  return weather;
}

// Works without a calendar too, giving the zone's own weather.
u32 Calendar_GetWeather(void *calendar, u32 zone) {
  auto *c = (Calendar *)calendar;
  if (!c) return GetZoneEnvFlagsWeather(zone);
  return Calendar_ReadWeatherValue(c, zone, GameData_GetMonth(c->gd), GameData_GetDay(c->gd));
}

}  // namespace QZ_NS
