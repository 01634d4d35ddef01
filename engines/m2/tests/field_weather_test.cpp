// The zone's weather layers, the field light tables, area records and the
// field creature object table.
#include <cstring>
#include <set>

#include "m2_test.h"
#include "os/os_system.h"
#include "m2/area_data.h"
#include "m2/field_light.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/ovl.h"
#include "m2/random.h"
#include "m2/season.h"
#include "m2/save_control.h"
#include "m2/rtc_cache.h"
#include "m2/services.h"
#include "m2/tvosk_data.h"
#include "m2/weather.h"
#include "zone_weather_fake.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

struct Fakes {
  bool on;
  std::set<u32> flags;
  u32 area, staticLight, calendar, header;
} gW;

// The zone another test fixed the weather of.
struct FixedZone {
  u32 zone = 0xFFFF, weather = 0;
} gFixed;

} // namespace

void m2test::FixZoneWeather(u32 zone, u32 weather) { gFixed = {zone, weather}; }

#define REAL(ret, name, ...) extern "C" ret __real_##name(__VA_ARGS__)
REAL(BOOL, _ZN3kav17EventWork_FlagGetEPNS_9EventWorkEj, EventWork *, u32);
REAL(u16, _ZN3kav18ZoneData_GetAreaIDEj, u32);
REAL(u32, _ZN3kav27GetZoneStaticLightDataIndexEj, u32);
REAL(u32, _ZN3kav22GetZoneEnvFlagsWeatherEj, u32);
REAL(u32, _ZN3kav19Calendar_GetWeatherEPNS_8CalendarEj, Calendar *, u32);

extern "C" {
BOOL __wrap__ZN3kav17EventWork_FlagGetEPNS_9EventWorkEj(EventWork *w, u32 flag) {
  return gW.on ? gW.flags.count(flag) != 0 : __real__ZN3kav17EventWork_FlagGetEPNS_9EventWorkEj(w, flag);
}
u16 __wrap__ZN3kav18ZoneData_GetAreaIDEj(u32 zone) {
  return gW.on ? (u16)gW.area : __real__ZN3kav18ZoneData_GetAreaIDEj(zone);
}
u32 __wrap__ZN3kav27GetZoneStaticLightDataIndexEj(u32 zone) {
  return gW.on ? gW.staticLight : __real__ZN3kav27GetZoneStaticLightDataIndexEj(zone);
}
u32 __wrap__ZN3kav22GetZoneEnvFlagsWeatherEj(u32 zone) {
  if (gW.on) return gW.header;
  return zone == gFixed.zone ? gFixed.weather : __real__ZN3kav22GetZoneEnvFlagsWeatherEj(zone);
}
u32 __wrap__ZN3kav19Calendar_GetWeatherEPNS_8CalendarEj(Calendar *c, u32 zone) {
  return gW.on ? gW.calendar : __real__ZN3kav19Calendar_GetWeatherEPNS_8CalendarEj(c, zone);
}
}

namespace {

class FieldWeather : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    gW = Fakes{};
    gW.on = true;
    gW.staticLight = ZONE_NO_STATIC_LIGHT;
    gW.calendar = 3;  // rain
    gW.header = 9;
    std::memset(&gd_, 0, sizeof gd_);
    std::memset(&sys_, 0, sizeof sys_);
    sys_.gameData = &gd_;
    sys_.comm = (GameCommSys *)&gd_;  // present; nothing reads it here
    Today(1, 2);
    for (const char *a : {"a/0/1/3", "a/0/6/0", "a/0/6/1", "a/0/8/1", "a/2/0/8", "a/0/4/7"}) UseKitArchive(a);
  }
  void TearDown() override {
    gW.on = false;
    M2Test::TearDown();
  }
  static void Today(u32 month, u32 day) {
    sRTCCache.reading = 1;
    sRTCCache.readDate = {26, month, day, 0};
    sRTCCache.readTime = {12, 0, 0};
    RTCCache_ReadDone(0, &sRTCCache);
  }
  GameData gd_;
  GameSystem sys_;
};

TEST_F(FieldWeather, TheLayersInOrder) {
  // The season current (spring in the game data and by the clock): the calendar.
  EXPECT_EQ(GetWeatherAll(&sys_, 100), 3);
  gd_.season = 1;  // not the clock's season: the zone header
  EXPECT_EQ(GetWeatherAll(&sys_, 100), 9);
  EXPECT_FALSE(IsSeasonCurrent(&gd_));
  // The route rule in this edition, whatever the season.
  EXPECT_EQ(GetWeatherAll(&sys_, 337), 9);
  gW.flags.insert(2413);
  EXPECT_EQ(GetWeatherAll(&sys_, 337), 7);
  gd_.season = 0;
  EXPECT_EQ(GetWeatherAll(&sys_, 337), 7);
  // The owner's birthday on route 14 beats the calendar's rain.
  OS_OwnerInfo owner;
  OS_GetOwnerInfo(&owner);
  Today(owner.birthdayMonth, owner.birthdayDay);
  gd_.season = (u8)Season_GetRealTime();  // the calendar still holds
  EXPECT_EQ(GetWeatherAll(&sys_, 374), 0);
  EXPECT_EQ(GetWeatherAll(&sys_, 378), 0);
  EXPECT_EQ(GetWeatherAll(&sys_, 375), 3);
  Today(owner.birthdayMonth, owner.birthdayDay % 28 + 1);
  gd_.season = (u8)Season_GetRealTime();
  EXPECT_EQ(GetWeatherAll(&sys_, 374), 3);
  ResetWeather(&sys_, 374);
  EXPECT_EQ(GetNowWeather(&gd_), 3u);
}

TEST_F(FieldWeather, TheForestLinkZones) {
  // The kit's lookup: zones 290, 292, ... with flags 3000 + row.
  EXPECT_EQ(GetTessariWeatherIfApplicable(&sys_, &gd_, 292), 14u);
  gW.flags.insert(3001);
  EXPECT_EQ(GetWeatherAll(&sys_, 292), 11);
  // A forest zone missing from the lookup falls through to the calendar.
  EXPECT_EQ(GetTessariWeatherIfApplicable(&sys_, &gd_, 291), (u32)WEATHER_NONE);
  EXPECT_EQ(GetWeatherAll(&sys_, 291), 3);
  // Without a communication system there is no forest rule.
  sys_.comm = nullptr;
  EXPECT_EQ(GetWeatherAll(&sys_, 292), 3);
}

TEST_F(FieldWeather, UpdatingToTheDefaultKeepsTheStoredWeather) {
  QJL_OvlManagerInit(0, 20, 4, 4);
  mainBackupSystemInit(0, nullptr, nullptr);
  gd_.save = SaveControl_Create(0);
  SetNowWeather(&gd_, 7);
  UpdateWeatherToDefault(&gd_, 100);  // no forced weather, no active encounter entry
  EXPECT_EQ(GetNowWeather(&gd_), 7u);
  SaveControl_Free();
}

TEST_F(FieldWeather, AreaRecords) {
  AreaData *a = AreaData_Create(0, 408, 1);  // past the records: record 0
  EXPECT_EQ(AreaData_GetTexSetID(a), 1000);
  EXPECT_EQ(AreaData_GetPropBundleID(a), 0);
  AreaData_Free(a);
  a = AreaData_Create(0, 3, 2);
  EXPECT_EQ(AreaData_GetPropBundleID(a), 5);
  EXPECT_EQ(AreaData_GetSRTAnmID(a), -1);
  EXPECT_EQ(AreaData_GetPatAnmID(a), 254);
  EXPECT_TRUE(AreaData_IsExterior(a));
  EXPECT_EQ(AreaData_GetLightsID(a), 5);
  EXPECT_EQ(AreaData_GetEdgeColorTableID(a), 0);
  EXPECT_EQ(AreaData_GetActorMatColorID(a), 2);
  AreaData_Free(a);
  EXPECT_TRUE(AreaData_HasSeasons(2) && AreaData_HasSeasons(281) && !AreaData_HasSeasons(282));
  EXPECT_TRUE(AreaData_IsDideDovuvi(353) && AreaData_IsDideDovuvi(356));
  EXPECT_FALSE(AreaData_IsDideDovuvi(352) || AreaData_IsDideDovuvi(357));
  EXPECT_TRUE(AreaData_IsZaln(381) && AreaData_IsZaln(386));
  EXPECT_FALSE(AreaData_IsZaln(380) || AreaData_IsZaln(387));
  EXPECT_TRUE(AreaData_IsInfinityDungeon(358) && AreaData_IsInfinityDungeon(377));
  EXPECT_TRUE(AreaData_IsHiddenGrotto(262) && !AreaData_IsHiddenGrotto(263));
}

TEST_F(FieldWeather, LightEntriesByTime) {
  // The light changes at midnight here: area 2's lights 2 end at 14:00, 19:00, 24:00.
  gW.area = 2;
  FieldLightStatus s;
  struct {
    u32 hour, minute, entry;
  } cases[] = {{0, 0, 0}, {13, 59, 0}, {14, 0, 1}, {18, 59, 1}, {19, 0, 2}, {23, 59, 2}};
  for (auto c : cases) {
    FieldLightStatus_Get(100, c.hour, c.minute, 0, 0, &s, 0);
    EXPECT_EQ(s.colors[0], 200 + 10 * c.entry) << c.hour << ":" << c.minute;
    EXPECT_EQ(s.moreColors[3], 208 + 10 * c.entry) << c.hour << ":" << c.minute;
  }
  // Area 2 has seasons: season 2 reads area 4's lights (4); area 300 has
  // none, so season 2 still reads its own record (lights 300 % 7 = 6).
  FieldLightStatus_Get(100, 1, 0, 0, 2, &s, 0);
  EXPECT_EQ(s.colors[0], 400);
  gW.area = 300;
  FieldLightStatus_Get(100, 1, 0, 0, 2, &s, 0);
  EXPECT_EQ(s.colors[0], 600);
  // Lights 1 end at 10:00 and 20:00: later times take entry 0.
  gW.area = 1;
  FieldLightStatus_Get(100, 21, 0, 0, 0, &s, 0);
  EXPECT_EQ(s.colors[0], 100);
  FieldLightStatus_Get(100, 10, 0, 0, 0, &s, 0);
  EXPECT_EQ(s.colors[0], 110);
  // A weather's own table, and a zone's static light.
  FieldLightStatus_Get(100, 1, 0, 4, 0, &s, 0);
  EXPECT_EQ(s.colors[0], 6400);
  gW.staticLight = 3;
  FieldLightStatus_Get(100, 1, 0, 0, 0, &s, 0);
  EXPECT_EQ(s.colors[0], 8000);
  EXPECT_EQ(FieldLightStatus_GetWeatherLight(14), 34u);
  u32 count = 0;
  FieldLightEntry *e = FieldLightStatus_LoadData(ARC_LIGHT_AREA, 2, &count, 0);
  EXPECT_EQ(count, 3u);
  EXPECT_EQ(e[1].directions[2][1], -4096);  // normalised
  QJL_HeapFree(e);
}

TEST_F(FieldWeather, FieldCreatureObjects) {
  TVoskData *t = LoadTVoskData(0);
  EXPECT_EQ(GetVoskelFieldOBJCODE(t, 25, 0, 0), 4100);
  EXPECT_EQ(GetVoskelFieldOBJCODE(t, 25, 1, 0), 4100);  // either sex
  EXPECT_EQ(GetVoskelFieldOBJCODE(t, 29, 1, 0), 4101);
  EXPECT_EQ(GetVoskelFieldOBJCODE(t, 29, 0, 0), 8195);
  EXPECT_EQ(GetVoskelFieldOBJCODE(t, 3, 0, 0), 4100);  // no entry: entry 0's
  EXPECT_EQ(GetFieldVoskelActorLUTIndex_(t, 3, 0, 0), (u32)TVOSK_NONE);
  EXPECT_EQ(GetFieldVoskelActorLUTIndex_(t, 3, 1, 1), 3u);
  EXPECT_TRUE(IsFieldVoskelSpriteHugeBillboard(&gd_, t, 25, 0, 0));
  EXPECT_TRUE(IsFieldVoskelSpriteHugeBillboard(&gd_, t, 7, 0, 0));  // entry 0's code
  EXPECT_FALSE(IsFieldVoskelSpriteHugeBillboard(&gd_, t, 3, 0, 1));
  EXPECT_FALSE(IsFieldVoskelSpriteHugeBillboard(&gd_, t, 29, 0, 0));  // code 8195's record is past the file
  FreeTVoskData(t);
}

} // namespace
