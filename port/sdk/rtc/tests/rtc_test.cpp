/*
 * Checks the clock library through its public calls: date arithmetic, pinned and live reads,
 * asynchronous requests, setters, alarm replies and the tick clock. The Rtc fixture fills
 * sDayOfYear and clears QZPORT_BENCH_CLOCK, and a test that needs a known instant then pins it
 * itself. TearDown undoes both, so neither leaks into the next test. The asynchronous tests share
 * Done, which records its result in globals and tries a nested read while the request is still
 * open.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "pxi/pxi.h"
#include "os/os_tick.h"
#include "rtc/rtc.h"
#include "testsupport/wait.h"

static const u32 kDayOfYear[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// The month table comes from the ROM image; tests put in its known values.
class Rtc : public ::testing::Test {
protected:
  void SetUp() override {
    memcpy(sDayOfYear, kDayOfYear, sizeof kDayOfYear);
    // A value inherited from the shell would pin the live reads, so it is dropped before each
    // test.
    unsetenv("QZPORT_BENCH_CLOCK");
  }
  void TearDown() override {
    unsetenv("QZPORT_BENCH_CLOCK");
    // Back to zeros, because MonthTableIsZeroInTheProgram reads the same global and may run after
    // these tests.
    memset(sDayOfYear, 0, sizeof sDayOfYear);
  }
};

// The weekday defaults to 0, which passes the range check even where it is not the date's true
// weekday.
static RTC_Date D(u32 y, u32 m, u32 d, u32 w = 0) { return RTC_Date{y, m, d, w}; }

// Uses no fixture, since SetUp would already have filled the table.
TEST(RtcTables, MonthTableIsZeroInTheProgram) {
  for (u32 v : sDayOfYear) EXPECT_EQ(v, 0u);
}

TEST_F(Rtc, DateToDaysAndBack) {
  // Year 0 is a leap year, so 1 March 2000 is 31 + 29 = 60 and 1 March 2001 is 366 + 59 = 425. The
  // last day is 100 * 365 + 25 - 1 = 36524. The rows giving -1 break one limit each: week 7, year
  // 100, month 0 or 13, day 0 or 32.
  struct {
    RTC_Date d;
    s32 days;
  } cases[] = {{D(0, 1, 1), 0},      {D(0, 3, 1), 60},     {D(1, 3, 1), 425},     {D(0, 2, 29), 59},
               {D(99, 12, 31), 36524}, {D(0, 1, 1, 7), -1}, {D(100, 1, 1), -1},    {D(5, 0, 1), -1},
               {D(5, 13, 1), -1},    {D(5, 1, 0), -1},     {D(5, 1, 32), -1}};
  for (auto &c : cases) EXPECT_EQ(RTC_ConvertDateToDay(&c.d), c.days) << c.d.year << "-" << c.d.month << "-" << c.d.day;

  RTC_Date d;
  RTC_ConvertDayToDate(&d, 59);
  EXPECT_EQ(d.year, 0u);
  EXPECT_EQ(d.month, 2u);
  EXPECT_EQ(d.day, 29u);
  // Day 0 is a Saturday (6), so day 59 gives (6 + 59) % 7 = 2.
  EXPECT_EQ(d.week, 2u);  // Tuesday
  RTC_ConvertDayToDate(&d, -5);
  EXPECT_EQ(RTC_ConvertDateToDay(&d), 0);
  RTC_ConvertDayToDate(&d, 40000);
  EXPECT_EQ(d.year, 99u);
  EXPECT_EQ(d.month, 12u);
  EXPECT_EQ(d.day, 31u);
  // Every day of the range comes back, with the weekday of the formula.
  for (s32 day = 0; day <= 36524; ++day) {
    RTC_ConvertDayToDate(&d, day);
    ASSERT_EQ(RTC_ConvertDateToDay(&d), day);
    ASSERT_EQ(d.week, RTC_GetDayOfWeek(&d)) << day;
  }
  // The week field is 0 here, so the 6 has to be worked out from year, month and day.
  d = D(0, 1, 1);
  EXPECT_EQ(RTC_GetDayOfWeek(&d), 6u);
}

TEST_F(Rtc, SecondsAndClamping) {
  RTC_Date d;
  RTC_Time t;
  // The range holds 36525 * 86400 = 3155760000 seconds, so this is past its end, and the time must
  // clamp along with the date.
  RTC_ConvertSecondToDateTime(&d, &t, 4000000000LL);
  EXPECT_EQ(d.year, 99u);
  EXPECT_EQ(d.month, 12u);
  EXPECT_EQ(d.day, 31u);
  EXPECT_EQ(t.hour, 23u);
  EXPECT_EQ(t.minute, 59u);
  EXPECT_EQ(t.second, 59u);
  RTC_ConvertSecondToDateTime(&d, &t, -1);
  EXPECT_EQ(RTC_ConvertDateTimeToSecond(&d, &t), 0);
  RTC_Date when = D(10, 9, 18, 6);
  RTC_Time noon = {12, 34, 56};
  s64 s = RTC_ConvertDateTimeToSecond(&when, &noon);
  EXPECT_EQ(s, (s64)RTC_ConvertDateToDay(&when) * 86400 + 12 * 3600 + 34 * 60 + 56);
  RTC_ConvertSecondToDateTime(&d, &t, s);
  EXPECT_EQ(d.day, 18u);
  EXPECT_EQ(t.minute, 34u);
  // Week 7 alone makes the date invalid, and the result must be a plain -1, not -1 day scaled to
  // seconds plus the time.
  RTC_Date bad = D(10, 9, 18, 7);
  EXPECT_EQ(RTC_ConvertDateTimeToSecond(&bad, &noon), -1);
  RTCi_ConvertSecondToTime(&t, 90000);
  EXPECT_EQ(t.hour, 23u);
  EXPECT_EQ(t.second, 59u);
}

TEST_F(Rtc, PinnedBenchClockDoesNotAdvance) {
  setenv("QZPORT_BENCH_CLOCK", "2010-09-18T12:00:00", 1);
  RTC_Date d;
  RTC_Time t;
  ASSERT_EQ(RTC_GetDateTime(&d, &t), RTC_RESULT_SUCCESS);
  EXPECT_EQ(d.year, 10u);
  EXPECT_EQ(d.month, 9u);
  EXPECT_EQ(d.day, 18u);
  EXPECT_EQ(d.week, 6u);
  EXPECT_EQ(t.hour, 12u);
  EXPECT_EQ(t.minute, 0u);
  EXPECT_EQ(t.second, 0u);
  // The host's clock moves on to its next second; the pinned one stays.
  const time_t host = std::time(nullptr);
  ASSERT_TRUE(WaitUntil([&] { return std::time(nullptr) > host; }));
  RTC_Time later;
  ASSERT_EQ(RTC_GetTime(&later), RTC_RESULT_SUCCESS);
  EXPECT_EQ(later.second, 0u);
  EXPECT_EQ(later.minute, 0u);

  // Another text pins another instant; a text that does not parse gives the
  // host's clock again.
  setenv("QZPORT_BENCH_CLOCK", "2031-02-30T25:00:00", 1);  // normalised
  // February 2031 has 28 days, so the 30th becomes 2 March, and hour 25 carries on to 3 March
  // 01:00.
  RTC_GetDateTime(&d, &t);
  EXPECT_EQ(d.year, 31u);
  EXPECT_EQ(d.month, 3u);
  EXPECT_EQ(d.day, 3u);
  EXPECT_EQ(t.hour, 1u);
  setenv("QZPORT_BENCH_CLOCK", "soon", 1);
  RTC_GetDate(&d);
  time_t now = time(nullptr);
  struct tm lt;
  localtime_r(&now, &lt);
  // tm_year counts from 1900 and the record's year from 2000, hence the 100.
  EXPECT_EQ(d.year, (u32)(lt.tm_year - 100));
  EXPECT_EQ(d.week, (u32)lt.tm_wday);
}

static int gCalls;
static RTC_Result gResult;
static RTC_Result gInner;
// Serves reads and setters alike. arg must point to an int, which is set to 1 to show that the
// pointer came through.
static void Done(RTC_Result r, void *arg) {
  ++gCalls;
  gResult = r;
  RTC_Date d;
  gInner = RTC_GetDate(&d);  // the request is still pending here
  *(int *)arg = 1;
}

TEST_F(Rtc, AsyncReadsCallBackBeforeReturning) {
  setenv("QZPORT_BENCH_CLOCK", "2010-09-18T12:00:00", 1);
  RTC_Date d = {};
  RTC_Time t = {};
  int flag = 0;
  gCalls = 0;
  EXPECT_EQ(RTC_GetDateTimeAsync(&d, &t, Done, &flag), RTC_RESULT_SUCCESS);
  EXPECT_EQ(gCalls, 1);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(gResult, RTC_RESULT_SUCCESS);
  EXPECT_EQ(gInner, RTC_RESULT_BUSY);
  EXPECT_EQ(d.day, 18u);
  EXPECT_EQ(t.hour, 12u);
  // The nested read in Done was refused but this one must pass, so the request has to end after
  // the callback returns and before the asynchronous call does.
  EXPECT_EQ(RTC_GetDate(&d), RTC_RESULT_SUCCESS);  // no longer pending
  EXPECT_EQ(RTCi_GetSysWork()->lock, 0u);
}

TEST_F(Rtc, SettersValidateThenCompleteWithoutEffect) {
  setenv("QZPORT_BENCH_CLOCK", "2010-09-18T12:00:00", 1);
  // The bad values sit one step over their limits: month 13, hour 24, channel 2, status 2, and
  // enable 8 where the three bits add up to 7.
  RTC_Date bad = D(10, 13, 1), good = D(11, 1, 2, 0);
  RTC_Time badT = {24, 0, 0}, goodT = {1, 2, 3};
  EXPECT_EQ(RTC_SetDate(&bad), RTC_RESULT_ILLEGAL_PARAMETER);
  EXPECT_EQ(RTC_SetTime(&badT), RTC_RESULT_ILLEGAL_PARAMETER);
  EXPECT_EQ(RTC_SetDateTime(&good, &badT), RTC_RESULT_ILLEGAL_PARAMETER);
  RTC_AlarmParam ap = {6, 23, 59, 7}, badAp = {6, 23, 59, 8};
  EXPECT_EQ(RTC_SetAlarmParam(2, &ap), RTC_RESULT_ILLEGAL_PARAMETER);
  EXPECT_EQ(RTC_SetAlarmParam(1, &badAp), RTC_RESULT_ILLEGAL_PARAMETER);
  u32 on = 1, two = 2;
  EXPECT_EQ(RTC_SetAlarmStatus(0, &two), RTC_RESULT_ILLEGAL_PARAMETER);

  int flag = 0;
  gCalls = 0;
  EXPECT_EQ(RTC_SetDateTimeAsync(&good, &goodT, Done, &flag), RTC_RESULT_SUCCESS);
  EXPECT_EQ(gCalls, 1);
  EXPECT_EQ(gResult, RTC_RESULT_SUCCESS);
  EXPECT_EQ(RTC_SetDate(&good), RTC_RESULT_SUCCESS);
  EXPECT_EQ(RTC_SetTime(&goodT), RTC_RESULT_SUCCESS);
  EXPECT_EQ(RTC_SetAlarmParam(1, &ap), RTC_RESULT_SUCCESS);
  EXPECT_EQ(RTC_SetAlarmStatus(0, &on), RTC_RESULT_SUCCESS);
  u16 st2 = 4;
  u8 adj = 0;
  EXPECT_EQ(RTCi_SetRegStatus2(&st2), RTC_RESULT_SUCCESS);
  EXPECT_EQ(RTCi_SetRegAdjust(&adj), RTC_RESULT_SUCCESS);
  // Nothing changed, and reads are not left busy.
  RTC_Date d;
  RTC_Time t;
  EXPECT_EQ(RTC_GetDateTime(&d, &t), RTC_RESULT_SUCCESS);
  EXPECT_EQ(d.year, 10u);
  EXPECT_EQ(t.hour, 12u);
  // status and back start with values that the reads must overwrite, so a call that left them
  // untouched would fail.
  u32 status = 9;
  EXPECT_EQ(RTC_GetAlarmStatus(0, &status), RTC_RESULT_SUCCESS);
  EXPECT_EQ(status, (u32)RTC_ALARM_STATUS_OFF);
  RTC_AlarmParam back = {1, 1, 1, 1};
  EXPECT_EQ(RTC_GetAlarmParam(1, &back), RTC_RESULT_SUCCESS);
  EXPECT_EQ(back.enable, 0u);
  EXPECT_EQ(RTC_GetAlarmStatus(3, &status), RTC_RESULT_ILLEGAL_PARAMETER);
  u32 count;
  EXPECT_EQ(RTCi_GetCounter(&count), RTC_RESULT_INVALID_COMMAND);
}

static int gAlarms;
static void Alarm() { ++gAlarms; }

TEST_F(Rtc, InitRegistersTheReplyHandler) {
  RTC_Init();
  RTC_Init();
  PXIFifoCallback cb = PXI_WIN_GetCallback(PXI_FIFO_TAG_RTC);
  ASSERT_NE(cb, nullptr);
  gAlarms = 0;
  RTC_SetAlarmInterrupt(Alarm);
  // The command sits from bit 8 up; this one must reach the registered interrupt callback exactly
  // once.
  cb(PXI_FIFO_TAG_RTC, 0x30 << 8, 0);
  EXPECT_EQ(gAlarms, 1);
  cb(PXI_FIFO_TAG_RTC, 0x10 << 8, 0);  // a reply with nothing pending changes nothing
  EXPECT_EQ(RTCi_GetSysWork()->lock, 0u);
}

TEST_F(Rtc, TickClockStartsFromTheClockRead) {
  setenv("QZPORT_BENCH_CLOCK", "2010-09-18T12:00:00", 1);
  RTC_Date d;
  RTC_TimeEx t;
  // The first tick read fixes the base, so the pin has to be set before it.
  EXPECT_EQ(RTC_GetDateTimeExByTick(&d, &t), RTC_RESULT_SUCCESS);
  EXPECT_EQ(d.year, 10u);
  EXPECT_EQ(d.day, 18u);
  EXPECT_EQ(d.week, 6u);
  EXPECT_EQ(t.hour, 12u);
  EXPECT_EQ(t.minute, 0u);
  // Ticks may pass between the base read and the result, so one second is allowed.
  EXPECT_LE(t.second, 1u);
  EXPECT_LT(t.millisecond, 1000u);
  // The tick clock runs on even though the bench clock is pinned.
  OSi_SetTickAheadForTest(1100);
  RTC_TimeEx t2;
  EXPECT_EQ(RTC_GetDateTimeExByTick(&d, &t2), RTC_RESULT_SUCCESS);
  OSi_SetTickAheadForTest(0);
  // Minutes can be left out because the base is 12:00:00 and the seconds stay far from 60. Asking
  // for 1000 after a step of 1100 leaves a margin.
  EXPECT_GE(t2.second * 1000 + t2.millisecond, t.second * 1000 + t.millisecond + 1000);
}
