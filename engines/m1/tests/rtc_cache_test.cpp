// The clock cache over the SDK's clock (refreshed every eleventh update,
// a refused request retried) and the degree and drag-angle math.
#include "m1_test.h"
#include "m1/rtc_cache.h"

using namespace QZ_NS;
using m1test::M1Test;

namespace {

class RtcCache : public M1Test {};

TEST_F(RtcCache, TheEleventhUpdateReadsTheClock) {
  RTCCache_Init();
  ASSERT_EQ(sRTCCache.valid, 1u);
  EXPECT_EQ(sRTCCache.busy, 0u);
  sRTCCache.date.year = 250;  // no clock says so
  for (int i = 0; i < 10; i++) RTCCache_Update();
  EXPECT_EQ(sRTCCache.date.year, 250u);
  EXPECT_EQ(sRTCCache.frames, 10u);
  RTCCache_Update();
  EXPECT_LT(sRTCCache.date.year, 100u);
  EXPECT_EQ(sRTCCache.frames, 0u);
  RTC_Date d;
  RTC_Time t;
  RTC_GetCachedDateTime(&d, &t);
  EXPECT_EQ(d.year, sRTCCache.date.year);
  EXPECT_EQ(RTC_GetCachedDate(&d), &d);
  sRTCCache.time = {23, 59, 59};
  EXPECT_EQ(RTC_ConvertDaySecondsCached(), 86399u);
  sRTCCache.date = {0, 1, 1, 6};
  sRTCCache.time = {0, 0, 10};
  EXPECT_EQ(RTC_ConvertSecondsCached(), 10);
}

// A refused request never calls back: it kept busy set for good.
TEST_F(RtcCache, ARefusedReadIsTriedAgain) {
  RTCCache_Init();
  sRTCCache.date.year = 250;
  RTCi_GetSysWork()->lock = 1;  // a request of someone else's pending
  for (int i = 0; i < 11; i++) RTCCache_Update();
  EXPECT_EQ(sRTCCache.busy, 0u);
  EXPECT_EQ(sRTCCache.result, (u32)RTC_RESULT_BUSY);
  EXPECT_EQ(sRTCCache.date.year, 250u);
  RTCi_GetSysWork()->lock = 0;
  for (int i = 0; i < 10; i++) RTCCache_Update();
  EXPECT_EQ(sRTCCache.date.year, 250u);
  RTCCache_Update();
  EXPECT_LT(sRTCCache.date.year, 100u);
}

TEST_F(RtcCache, DaysOfTheYear) {
  struct Case { u32 year, month, day, expect; } cases[] = {
      {0, 3, 1, 61}, {1, 3, 1, 60}, {4, 12, 31, 366}, {1, 1, 1, 1}, {3, 2, 29, 60}, {1, 13, 5, 5}};
  for (const Case &c : cases) {
    RTC_Date d = {c.year, c.month, c.day, 0};
    EXPECT_EQ(RTC_GetDayOfYear(&d), c.expect) << c.year << "-" << c.month << "-" << c.day;
  }
}

TEST_F(RtcCache, DegreesAndDragAngles) {
  EXPECT_EQ(QJL_MathDegToAngleIdx(90), 16383);
  EXPECT_EQ(QJL_MathDegToAngleIdx(360), 0);
  EXPECT_EQ(QJL_MathSinDegWrap(450), QJL_MathSinDeg(90));
  EXPECT_EQ(QJL_MathCosDegWrap(360), QJL_MathCosDeg(0));
  EXPECT_EQ(QJL_MathSinDeg(0), 0);
  EXPECT_EQ(QJL_MathCosDeg(0), 4096);
  EXPECT_EQ(QJL_MathSinDeg(360), 0);
  EXPECT_EQ(QJL_MathCosDeg(400), 0);
  EXPECT_EQ(QJL_MathSignedPointLineDistance(200, 80, 200, 80, 128, 80), 0);
  // A drag of 10 units straight down at the right of the centre turns one way,
  // the same drag up the other.
  s32 down = QJL_MathSignedPointLineDistance(200, 90, 200, 80, 128, 80);
  s32 up = QJL_MathSignedPointLineDistance(200, 70, 200, 80, 128, 80);
  EXPECT_NEAR(std::abs(down), 10, 1);  // fixed point, rounded down
  EXPECT_NEAR(up, -down, 1);
  // 2 pi 72 is about 452 units of the circle's 65536.
  s32 angle = QJL_MathArcAngle(200, 90, 200, 80, 128, 80, 72);
  EXPECT_NEAR(angle, down * 65536 / 452, 8);
  EXPECT_EQ(QJL_MathArcAngle(200, 90, 200, 80, 128, 80, 0), down * 65536);  // the handheld's division by 0
  VEC_Vec a = {4096, 0, 0}, b = {0, 4096, 0};
  EXPECT_EQ(cross_z(&a, &b), 4096);
}

} // namespace
