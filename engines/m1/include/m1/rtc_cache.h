// The clock read once at start and every eleventh frame into a cache that
// readers take without waiting, and the small degree and drag-angle math.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"
#include "rtc/rtc.h"

namespace QZ_NS {

struct RTCCache {
  u32 valid;
  u32 busy;
  u32 frames;  // since the last read started
  u32 result;
  RTC_Date date;
  RTC_Time time;
  RTC_Date readDate;
  RTC_Time readTime;
};

// Days before each month of a common year, from the ROM.
extern u16 rtc_cache_sDaysBeforeMonth[12];
extern RTCCache sRTCCache;

void RTCCache_Init(void);
void RTCCache_Read(RTCCache *cache);
void RTCCache_ReadDone(RTC_Result result, void *cache);
void RTCCache_Update(void);
void RTC_GetCachedDateTime(RTC_Date *date, RTC_Time *time);
RTC_Date *RTC_GetCachedDate(RTC_Date *date);
RTC_Time *RTC_GetCachedTime(RTC_Time *time);
u32 RTC_ConvertDaySecondsCached(void);
s64 RTC_ConvertSecondsCached(void);
u32 RTC_GetDayOfYear(const RTC_Date *date);

FX_fx16 QJL_MathSinDeg(u16 degrees);
FX_fx16 QJL_MathCosDeg(u16 degrees);
FX_fx16 QJL_MathSinDegWrap(u16 degrees);
FX_fx16 QJL_MathCosDegWrap(u16 degrees);
u16 QJL_MathDegToAngleIdx(u16 degrees);
s32 QJL_MathSignedPointLineDistance(s32 x1, s32 y1, s32 x0, s32 y0, s32 cx, s32 cy);
s32 QJL_MathArcAngle(s32 x1, s32 y1, s32 x0, s32 y0, s32 cx, s32 cy, s32 radius);
FX_fx32 cross_z(const VEC_Vec *a, const VEC_Vec *b);

} // namespace QZ_NS
