// The clock cache and the small math beside it.
#include "m1/rtc_cache.h"

#include <cstring>

#include "fx/fx_trig.h"
#include "host/asset.h"
#include "host/divzero.h"
#include "base/machine_mem.h"

namespace QZ_NS {

// Keeps a copy of the date and time so that readers never wait for the clock. RTCCache_Read starts
// an asynchronous read into separate fields, and RTCCache_ReadDone copies them into the pair that
// the getters return. RTCCache_Init must run first, and RTCCache_Update then has to be called
// regularly to refresh the copy. The angle and distance functions share nothing with the cache.
enum : u32 { READ_EVERY = 10 };

QZ_MACHDATA u16 rtc_cache_sDaysBeforeMonth[12];
QZ_ASSET(QZ_GAME_CODE, "rtc_cache_sDaysBeforeMonth", rtc_cache_sDaysBeforeMonth, "u16")
QZ_MACHBSS RTCCache sRTCCache;

void RTCCache_Init(void) {
  RTC_Init();
  std::memset(&sRTCCache, 0, sizeof sRTCCache);
  RTCCache_Read(&sRTCCache);
}

// A request the clock refuses never calls back: busy is cleared, so the
// read is tried again at the next eleventh update.
void RTCCache_Read(RTCCache *cache) {
  // Set before the request, because the callback clears it and a later write here could undo that.
  cache->busy = 1;
  cache->result = (u32)RTC_GetDateTimeAsync(&cache->readDate, &cache->readTime, RTCCache_ReadDone, cache);
  if (cache->result != RTC_RESULT_SUCCESS) cache->busy = 0;
}

void RTCCache_ReadDone(RTC_Result result, void *arg) {
  auto *cache = (RTCCache *)arg;
  cache->result = (u32)result;
  cache->valid = 1;
  cache->date = cache->readDate;
  cache->time = cache->readTime;
  // Cleared after the copies, since it lets RTCCache_Update start a read that overwrites the
  // source fields.
  cache->busy = 0;
}

void RTCCache_Update(void) {
  if (sRTCCache.busy) return;
  if (++sRTCCache.frames > READ_EVERY) {
    sRTCCache.frames = 0;
    RTCCache_Read(&sRTCCache);
  }
}

void RTC_GetCachedDateTime(RTC_Date *date, RTC_Time *time) {
  *date = sRTCCache.date;
  *time = sRTCCache.time;
}

RTC_Date *RTC_GetCachedDate(RTC_Date *date) {
  *date = sRTCCache.date;
  return date;
}

RTC_Time *RTC_GetCachedTime(RTC_Time *time) {
  *time = sRTCCache.time;
  return time;
}

u32 RTC_ConvertDaySecondsCached(void) {
  return sRTCCache.time.hour * 3600 + sRTCCache.time.minute * 60 + sRTCCache.time.second;
}

s64 RTC_ConvertSecondsCached(void) { return RTC_ConvertDateTimeToSecond(&sRTCCache.date, &sRTCCache.time); }

// The two-digit year's leap rule: year 0, 2000, is a leap year. A month
// outside 1-12 reads as January.
u32 RTC_GetDayOfYear(const RTC_Date *date) {
  u32 month = date->month >= 1 && date->month <= 12 ? date->month : 1;
  u32 y = date->year;
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  // The leap day counts only for dates after February.
  return date->day + rtc_cache_sDaysBeforeMonth[month - 1] + (month > 2 && leap ? 1 : 0);
}

// Scales to 16-bit angle units and rounds down: 90 gives 16383 and 180 gives 32767.
u16 QJL_MathDegToAngleIdx(u16 degrees) { return degrees < 360 ? (u16)((u32)degrees * 65535u / 360u) : 0; }
FX_fx16 QJL_MathSinDeg(u16 degrees) { return degrees < 360 ? FX_SinIdx(QJL_MathDegToAngleIdx(degrees)) : 0; }
// From 360 up the result is 0, not the cosine of the wrapped angle; the Wrap form turns 450 into
// 90 first.
FX_fx16 QJL_MathCosDeg(u16 degrees) { return degrees < 360 ? FX_CosIdx(QJL_MathDegToAngleIdx(degrees)) : 0; }
FX_fx16 QJL_MathSinDegWrap(u16 degrees) { return QJL_MathSinDeg((u16)(degrees % 360)); }
FX_fx16 QJL_MathCosDegWrap(u16 degrees) { return QJL_MathCosDeg((u16)(degrees % 360)); }

FX_fx32 cross_z(const VEC_Vec *a, const VEC_Vec *b) { return FX_MulFunc(a->x, b->y) - FX_MulFunc(b->x, a->y); }

s32 QJL_MathSignedPointLineDistance(s32 x1, s32 y1, s32 x0, s32 y0, s32 cx, s32 cy) {
  // Whole units become fixed point with 12 fraction bits.
  VEC_Vec p1 = {x1 << 12, y1 << 12, 0}, p0 = {x0 << 12, y0 << 12, 0}, q = {cx << 12, cy << 12, 0};
  VEC_Vec a, b, n, d;
  VEC_Subtract(&p1, &q, &a);
  VEC_Subtract(&p0, &q, &b);
  FX_fx32 side = cross_z(&a, &b);
  VEC_Vec swapped = {a.y, a.x, 0};
  VEC_Normalize(&swapped, &n);
  VEC_Subtract(&b, &a, &d);
  s32 dist = VEC_DotProduct(&n, &d) >> 12;
  if (dist < 0) dist = -dist;
  // The sign comes from the cross product alone, and a product of exactly 0 takes the negative
  // branch.
  return side > 0 ? dist : -dist;
}

// A radius of 0 divides by a circumference of 0: the handheld's rule.
s32 QJL_MathArcAngle(s32 x1, s32 y1, s32 x0, s32 y0, s32 cx, s32 cy, s32 radius) {
  s32 d = QJL_MathSignedPointLineDistance(x1, y1, x0, y0, cx, cy);
  // 8192 is 2 in 12-bit fixed point and 0x323D about 3.14, so a radius of 10 gives 62.
  s32 circumference = FX_MulFunc(radius * 8192, 0x323D) >> 12;
  // A full circle is 65536, so a distance of 31 over 62 gives 32768. The distance must stay below
  // 32768 in size for the product to fit 32 bits.
  return (s32)(u32)_s32_div_f(d * 65536, circumference);
}

} // namespace QZ_NS
