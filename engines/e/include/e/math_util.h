// The two random generators.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_mtx.h"
#include "fx/fx_vec.h"

namespace QZ_NS {

u32 GetLCRNGSeed(void);
void SetLCRNGSeed(u32 seed);
// state = state * 1103515245 + 24691; the state's upper 16 bits.
u16 LCRandom(void);
// A stateless step for callers that keep their own state.
u32 PRandom(u32 x);
void SetMTRNGSeed(u32 seed);
u32 MTRandom(void);
// The CRC-16 table on the heap, once.
void QJX_CRC16Init(u32 heapId);
u16 QJX_CalcCRC16(const void *data, u32 size);
u32 Math_CalcArraySum(const u8 *bytes, u32 count);

// Whole degrees as the SDK's angle index; 0 for 360 and above unless wrapped.
u16 QJX_DegreeToSinCosIdxNoWrap(u16 degrees);
u16 QJX_DegreeToSinCosIdx(u16 degrees);
FX_fx32 QJX_SinDegNoWrap(u16 degrees);
FX_fx32 QJX_CosDegNoWrap(u16 degrees);
FX_fx32 QJX_SinDeg(u16 degrees);
FX_fx32 QJX_CosDeg(u16 degrees);
FX_fx32 QJX_SinDegFX32(FX_fx32 angle);
FX_fx32 QJX_CosDegFX32(FX_fx32 angle);

// The creature records' segment cipher (its own inverse).
void _VrenEncryptSegment(void *data, u32 byteCount, u32 key);
void _VrenDecryptSegment(void *data, u32 byteCount, u32 key);

FX_fx32 FX_Min(FX_fx32 a, FX_fx32 b);
FX_fx32 FX_Max(FX_fx32 a, FX_fx32 b);
// The distance of p from the line through a and b (from a when they meet).
FX_fx32 VEC_DistanceFromPointToLine(const VEC_Vec *p, const VEC_Vec *a, const VEC_Vec *b);
u16 VEC_AngleBetween(const VEC_Vec *a, const VEC_Vec *b);
void MTX_Rot33Vec(MTX_Mtx33 *m, const VEC_Vec *angles);
void MTX_Rot33Angles(MTX_Mtx33 *m, u16 x, u16 y, u16 z);
void MTX22_2DAffine(MTX_Mtx22 *m, u32 angle, FX_fx32 scaleX, FX_fx32 scaleY, u32 unit);
void FX_CalcLinearFov(u16 angle, FX_fx32 distance, FX_fx32 aspect, FX_fx32 *width, FX_fx32 *height);

struct Point2 {
  s32 x, y;
};
struct Line2 {
  FX_fx32 slope, intercept;
};
BOOL sub_02020E80(const Point2 *p, const Point2 *q, const Point2 *r);
BOOL sub_02020EB0(const Point2 *p, const Point2 *q, const Point2 *r, const Point2 *s);
Line2 Math_LineThroughPoints(s32 x1, s32 y1, s32 x2, s32 y2);
BOOL sub_02020F4C(const Point2 *p, const Point2 *q, const Point2 *r, const Point2 *s, Point2 *out);

u32 Ascii_StrLen(const char *text);
const char *Ascii_GetDelim(const char *source, char *dest, char delimiter);
s32 Ascii_StrToL(const char *text);
void sub_02020B3C(char *dest, const char *text);
BOOL sub_02020B78(u16 code);

} // namespace QZ_NS
