// The calendar weather: the zone table is read once when the game data is
// made; a zone it doesn't list, or a day its file doesn't hold, has the
// zone's fixed weather.
#include "m2/calendar.h"
#include "m2/face_up.h"

#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/arc.h"
#include "m2/ev_time.h"
#include "m2/field_script.h"
#include "m2/game_data.h"
#include "m2/ovl.h"
#include "m2/services.h"
#include "m2/weather.h"
#include "m2/zone_data.h"
#include "m2/field_weather.h"

namespace QZ_NS {

// Finds the weather of a zone on a date, and holds the script commands that set the weather or run
// a close-up. Creation opens the calendar archive and loads the zone table; the archive stays open
// until the calendar is freed, because each lookup reads its weather byte from it. A lookup turns
// the zone into an offset, adds the day of the year and reads the byte there. The close-up
// commands work as a pair: the start takes a sub-event and an overlay, and the end returns them.
QZ_MACHDATA u8 sCalendarMonthDays[CALENDAR_MONTHS];
QZ_ASSET(QZ_GAME_CODE, "calendar_sCalendarMonthDays", sCalendarMonthDays, "u8")

enum : u16 { CALENDAR_NO_ZONE = 0xFFFF };

// Marks each entry as listing no zone, so a preload that gives up leaves a table that matches
// nothing. The heap isn't set here; Calendar_Create does that next.
static void Calendar_Reset(Calendar *calendar) {
  calendar->gameData = nullptr;
  calendar->arc = nullptr;
  for (CalendarZone &z : calendar->zones) z = {CALENDAR_NO_ZONE, 0};
}

// Uses calendar->heap, which must therefore be set before this call.
static void Calendar_BindArc(Calendar *calendar) { calendar->arc = QJL_ArcSysCreateFileHandle(ARC_CALENDAR, calendar->heap); }

// The handle is cleared after the free, so a second release does nothing.
static void Calendar_ReleaseArc(Calendar *calendar) {
  if (calendar->arc) QJL_ArcToolFree(calendar->arc);
  calendar->arc = nullptr;
}

// A member too short for the whole table lists no zone.
static void Calendar_Preload(Calendar *calendar) {
  const u32 bytes = sizeof calendar->zones;
  if (QJL_ArcToolGetDataLength(calendar->arc, CALENDAR_MEMBER_ZONES) < CALENDAR_ZONES_AT + bytes) return;
  u8 raw[sizeof calendar->zones];
  QJL_ArcToolReadRange(calendar->arc, CALENDAR_MEMBER_ZONES, CALENDAR_ZONES_AT, bytes, raw);
  // Each entry is four bytes, low byte first: the zone, then the offset. The bytes 05 00 6E 01
  // give zone 5 and offset 366. Building the values by hand keeps the result independent of the
  // machine's byte order.
  for (u32 i = 0; i < CALENDAR_ZONES; i++)
    calendar->zones[i] = {(u16)(raw[4 * i] | raw[4 * i + 1] << 8), (u16)(raw[4 * i + 2] | raw[4 * i + 3] << 8)};
}

// The order is fixed: the reset would wipe gameData and arc if it came later, the archive needs
// the heap, and the preload needs the archive. The game data pointer is kept for later lookups, so
// the game data must outlive them.
Calendar *Calendar_Create(GameData *gd, HeapID heap) {
  Calendar *calendar = (Calendar *)QJL_HeapAlloc(heap, sizeof(Calendar), FALSE);
  Calendar_Reset(calendar);
  calendar->heap = heap;
  calendar->gameData = gd;
  Calendar_BindArc(calendar);
  Calendar_Preload(calendar);
  return calendar;
}

// Null is accepted. The archive goes first, as its handle is stored in the block freed after it.
void Calendar_Free(Calendar *calendar) {
  if (!calendar) return;
  Calendar_ReleaseArc(calendar);
  QJL_HeapFree(calendar);
}

u32 Calendar_GetWeather(Calendar *calendar, u32 zone) { return Calendar_GetWeatherCore(calendar, zone); }

// The date comes from the game data at the moment of the call, so the answer changes with the day
// without any update to the calendar.
u32 Calendar_GetWeatherCore(Calendar *calendar, u32 zone) {
  return Calendar_ReadWeatherValue(calendar, zone, GameData_GetMonth(calendar->gameData),
                                   GameData_GetDay(calendar->gameData));
}

u32 Calendar_ReadWeatherValue(Calendar *calendar, u32 zone, u32 month, u32 day) {
  const s32 offset = Calendar_GetOffsetForZone(calendar, zone);
  if (offset == -1) return GetZoneEnvFlagsWeather(zone);
  // A zone with offset 366 on day 40 of the year reads byte 406 of the weather member. The sum is
  // cut to 16 bits before it is compared with the member's length.
  const u16 at = (u16)(Calendar_GetDayOfYear(month, day) + offset);
  if (at >= QJL_ArcToolGetDataLength(calendar->arc, CALENDAR_MEMBER_WEATHER)) return GetZoneEnvFlagsWeather(zone);
  u8 weather = 0;
  QJL_ArcToolReadRange(calendar->arc, CALENDAR_MEMBER_WEATHER, at, 1, &weather);
  return weather;
}

// The first matching entry wins if a zone is listed twice. Empty entries are skipped, so asking
// for zone 0xFFFF finds nothing. Offsets are unsigned 16-bit values, so -1 can't be mistaken for
// one.
s32 Calendar_GetOffsetForZone(Calendar *calendar, u32 zone) {
  for (const CalendarZone &z : calendar->zones)
    if (z.zone != CALENDAR_NO_ZONE && z.zone == zone) return z.offset;
  return -1;
}

// A month past the table sums the whole table.
u16 Calendar_GetDayOfYear(u32 month, u32 day) {
  u32 sum = 0;
  // Adds the table entries before index month: month 0 adds none, month 2 adds entries 0 and 1.
  // Days count from 1, hence the minus 1 below, which makes the result start at 0.
  for (u32 m = 0; m < month && m < CALENDAR_MONTHS; m++) sum += sCalendarMonthDays[m];
  return (u16)(sum + day - 1);
}

// ---------------------------------------------------------------- script commands

u32 Scrcmd_Weather_FieldSetWeather(VM *vm, FieldScriptEnv *env) {
  u16 weather = ScriptReadAny(vm, env);
  const u16 noFade = ScriptReadAny(vm, env);
  GameSystem *system = FieldScriptEnv_GetGameSystem(env);
  GameData *gd = GSYS_GetGameData(system);
  // The marker for today's weather is replaced by the weather of the player's current zone, of
  // which only the low byte is kept.
  if (weather == WEATHER_OF_TODAY) weather = GetWeatherAll(system, PlayerState_GetZoneID(GameData_GetPlayerState(gd))) & 0xFF;
  FieldWeather *fw = Field_GetWeatherSystem(GSYS_GetField(system));
  if (noFade)
    FieldWeather_RequestChangeNoFade(fw, weather);
  else
    FieldWeather_RequestChange(fw, weather);
  // Stored after the marker has been resolved, so the game data receives the same value that the
  // field was asked to show.
  SetNowWeather(gd, weather);
  return SCRCMD_CONTINUE;
}

// The three arguments must be read in this order, as the script stores them. The sub-event and
// overlay taken here are held until the end command's event returns them, so a start needs a
// matching end.
u32 Scrcmd_Quorvdemo_QuorvDemoStart(VM *vm, FieldScriptEnv *env) {
  const u16 first = ScriptReadAny(vm, env);
  const u16 second = ScriptReadAny(vm, env);
  const u16 third = ScriptReadAny(vm, env);
  FieldScriptSubEvent_Register(FACE_UP_SUB_EVENT);
  QJL_OvlLoad(FACE_UP_OVERLAY);
  GameEvent *start = EventFaceUpStart_Create(first, second, third, FieldScriptEnv_GetGameSystem(env), env);
  if (start) ScriptWork_CallEvent(FieldScriptEnv_GetScriptWork(env), start);
  return SCRCMD_WAIT;
}

u32 Scrcmd_Quorvdemo_QuorvDemoReadyTalkMotion(VM *, FieldScriptEnv *env) {
  FaceUp_StartTalk(GSYS_GetField(FieldScriptEnv_GetGameSystem(env)));
  return SCRCMD_CONTINUE;
}

namespace {

struct FaceUpEndWork {
  FieldScriptEnv *env;
};

// The close-up's end, then its sub-event and overlay given back.
BOOL FaceUpEnd_Callback(GameEvent *event, int *seq, void *) {
  // The first call only chains the closing event and keeps this one alive. Unregistering and
  // unloading wait for the next call, so the overlay is still loaded while the close-up ends.
  if (*seq == 0) {
    GameEvent *end = EventFaceUpEnd_Create(GameEvent_GetGameSystem(event));
    if (end) GameEvent_ChainNext(event, end);
    *seq = 1;
    return FALSE;
  }
  FieldScriptSubEvent_Unregister(FACE_UP_SUB_EVENT);
  QJL_OvlUnload(FACE_UP_OVERLAY);
  return TRUE;
}

} // namespace

// The script waits on this event, and so goes on only after the overlay has been unloaded.
u32 Scrcmd_Quorvdemo_QuorvDemoEnd(VM *, FieldScriptEnv *env) {
  GameSystem *system = FieldScriptEnv_GetGameSystem(env);
  GameEvent *event = GameEvent_Create(system, nullptr, FaceUpEnd_Callback, sizeof(FaceUpEndWork));
  ((FaceUpEndWork *)GameEvent_GetData(event))->env = env;
  ScriptWork_CallEvent(FieldScriptEnv_GetScriptWork(env), event);
  return SCRCMD_WAIT;
}

} // namespace QZ_NS
