// Play time's counting and cap, its last-saved stamp, seasons, the kit's
// day periods, and the field status record.
#include "m1_test.h"
#include "m1/field_status.h"
#include "m1/game_data.h"
#include "m1/play_time.h"
#include "m1kit.h"

using namespace QZ_NS;
using m1test::M1Test;

namespace m1_play_time_test {

// The tests allocate from heap 0, so Heaps() runs in SetUp, after the base fixture's own set-up
// and before a test body can ask for a block.
class PlayTimeTest : public M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    Heaps();
  }
};

// Each row is a start time, the seconds added and the time wanted. 0:00:00 + 3661 carries twice to
// 1:01:01. 998:59:59 + 1 carries into hour 999 and reads 999:59:59, not 999:00:00, yet 999:00:00 +
// 59 still counts normally to 999:00:59. Adding 0xFFFFFFFF must end at the cap as well, not wrap.
TEST_F(PlayTimeTest, CountsCarriesAndStopsAt999_59_59) {
  struct Case {
    u16 h;
    u8 m, s;
    u32 add;
    u16 wantH;
    u8 wantM, wantS;
  } cases[] = {
      {0, 59, 59, 1, 1, 0, 0},        {998, 59, 59, 1, 999, 59, 59}, {999, 59, 59, 1000, 999, 59, 59},
      {0, 0, 0, 3661, 1, 1, 1},       {0, 0, 10, 49, 0, 0, 59},      {12, 30, 0, 0xFFFFFFFF, 999, 59, 59},
      {999, 0, 0, 59, 999, 0, 59},
  };
  PlayTime *pt = setupPlaytimeCounters(0);
  for (const Case &c : cases) {
    pt->hours = c.h;
    pt->minutes = c.m;
    pt->seconds = c.s;
    updateGameTime(pt, c.add);
    // The unary plus promotes the u8 fields to int, so a failure prints numbers and not raw
    // characters.
    EXPECT_EQ(PlayTime_GetHours(pt), c.wantH) << c.h << ":" << +c.m << ":" << +c.s << " + " << c.add;
    EXPECT_EQ(PlayTime_GetMinutes(pt), c.wantM) << c.add;
    EXPECT_EQ(PlayTime_GetSeconds(pt), c.wantS) << c.add;
  }
  QJL_HeapFree(pt);
}

TEST_F(PlayTimeTest, TheStampKeepsItsTopBitsAndInitClearsTheRest) {
  PlayTime pt{};
  // The packed stamp from the low end: year in bits 0-6, month in 7-10, day in 11-15, hour in
  // 16-20, minute in 21-26. The mask 0xF8000000 covers the five bits left over, 27-31.
  const u32 stamp = 0xF8000000u | 24 | 7u << 7 | 31u << 11 | 23u << 16 | 59u << 21;
  PlayTime_SetLastSaved(&pt, &stamp);
  EXPECT_EQ(PlayTime_GetLastSavedYear(&pt), 24u);
  EXPECT_EQ(PlayTime_GetLastSavedMonth(&pt), 7u);
  EXPECT_EQ(PlayTime_GetLastSavedDay(&pt), 31u);
  EXPECT_EQ(PlayTime_GetLastSavedHour(&pt), 23u);
  EXPECT_EQ(PlayTime_GetLastSavedMinute(&pt), 59u);
  PlayTime_SetLastSavedToNow(&pt);
  EXPECT_EQ(pt.lastSaved & 0xF8000000u, 0xF8000000u);
  // The month now comes from the clock, so only its lower bound can be checked.
  EXPECT_GE(PlayTime_GetLastSavedMonth(&pt), 1u);
  pt.hours = 5;
  PlayTime_Init(&pt);
  EXPECT_EQ(pt.hours, 0);
  EXPECT_EQ(pt.lastSaved, 0xF8000000u);
  PlayTime copy{};
  PlayTime_Copy(&copy, &pt);
  EXPECT_EQ(copy.lastSaved, pt.lastSaved);
}

TEST_F(PlayTimeTest, SeasonsTurnEachMonthAndDayPeriodsComeFromTheTable) {
  EXPECT_EQ(Season_GetPrevious(0), 3u);
  EXPECT_EQ(Season_GetNext(3), 0u);
  EXPECT_LT(Season_GetRealTime(), 4u);
  for (u32 s = 0; s < 4; s++) {
    EXPECT_EQ(GetDayPeriod(s, 0), 4u);
    // The table holds the first hour of a period: the day's start hour already reads 0, and the
    // hour before the night's start still reads 3.
    EXPECT_EQ(GetDayPeriod(s, m1kit::kDayStarts[s]), 0u);
    EXPECT_EQ(GetDayPeriod(s, 12), 1u);
    EXPECT_EQ(GetDayPeriod(s, m1kit::kNightStarts[s] - 1u), 3u);
    EXPECT_EQ(GetLightChangeHoursForSeasons(s, 4), m1kit::kNightStarts[s]);
    // The hour is the clock's, so the test fixes no period; it only asks that night means period 3
    // or 4.
    u32 p = GetRealTimeDayPeriod(s);
    EXPECT_EQ(IsDayPeriodNight(s), p == 3 || p == 4);
  }
  EXPECT_EQ(GetDayPeriod(9, 99), GetDayPeriod(0, 0));  // out of the table: its first entry
}

// A tick counter gone backwards restarts the timer at the current tick
// with nothing counted; a disabled timer counts nothing.
TEST_F(PlayTimeTest, TheTimerRestartsWhenTheTickGoesBackAndStopsWhenDisabled) {
  GameData gd{};
  gd.playTime = setupPlaytimeCounters(0);
  GameSystemTimer_Start();
  EXPECT_EQ(g_GameSysTimer.enabled, 1u);
  // 2^56 stands far above the tick counter, so the next update sees time running backwards.
  const u64 past = 1ull << 56;
  g_GameSysTimer.lastTick = past;  // the counter now stands below it
  g_GameSysTimer.counted = 5;
  GameSystemTimer_Update(&gd);
  EXPECT_EQ(g_GameSysTimer.counted, 0u);
  EXPECT_EQ(g_GameSysTimer.startTick, g_GameSysTimer.lastTick);
  EXPECT_LT(g_GameSysTimer.lastTick, past);

  GameSystemTimer_Disable();
  g_GameSysTimer.lastTick = past;
  GameSystemTimer_Update(&gd);
  EXPECT_EQ(g_GameSysTimer.lastTick, past);
}

TEST_F(PlayTimeTest, FieldStatusStartsClearAndTheBusyFlagAnswersTheOldValue) {
  FieldStatus *f = FieldStatus_Create(0);
  EXPECT_EQ(FieldStatus_GetInLinkedWorld(f), 0u);
  EXPECT_EQ(FieldStatus_GetReserveScript(f), 0);
  EXPECT_EQ(FieldStatus_GetFlashPerms(f), 0);
  EXPECT_EQ(FieldStatus_SetBusyFlag(f, 1), 0);
  EXPECT_EQ(FieldStatus_SetBusyFlag(f, 1), 1);
  FieldStatus_ReserveScript(f, 2010);
  FieldStatus_SetFlashPerms(f, 0xBEEF);
  FieldStatus_SetContinueFlag(f, 1);
  // Reading raw bytes pins the record's layout, which getters alone would not. The 16-bit values
  // lie low byte first: 0xBEEF is EF at 8 and BE at 9, and 2010 (0x07DA) is DA at 18 and 07 at 19.
  const u8 *raw = (const u8 *)f;
  EXPECT_EQ(raw[5], 1);
  EXPECT_EQ(raw[8] | raw[9] << 8, 0xBEEF);
  EXPECT_EQ(raw[17], 1);
  EXPECT_EQ(raw[18] | raw[19] << 8, 2010);
  FieldStatus_Free(f);
}

} // namespace m1_play_time_test
