// The linear congruential generator and the Mersenne Twister.
#include <cstdlib>
#include <cstring>

#include "base/machine_mem.h"
#include "base/qz_formats.h"
#include "fx/fx_trig.h"
#include "math/math_crc.h"

#include "e/heap.h"
#include "e/system.h"

#include "e/math_util.h"

namespace QZ_NS {

namespace {
// MT_UNSEEDED is one more than MT_WORDS, so a single "at least MT_WORDS" test catches both a
// used-up table and one that was never seeded.
enum : u32 { MT_WORDS = 624, MT_UNSEEDED = 625, MT_DEFAULT_SEED = 5489 };
} // namespace

QZ_MACHBSS static u32 sLCRNG_State;
QZ_MACHBSS static u32 sMTRNG_State[MT_WORDS];
// Index of the next word to hand out. It starts as unseeded, which makes the first MTRandom call
// use the default seed if none was set.
QZ_MACHDATA static u32 sMTRNG_Cycles = MT_UNSEEDED;
QZ_MACHBSS static MATH_CRC16Table *sCRC16Table;

// Returns the current state, not the seed first set. Passing it to SetLCRNGSeed later replays the
// sequence from this point.
u32 GetLCRNGSeed(void) { return sLCRNG_State; }

void SetLCRNGSeed(u32 seed) { sLCRNG_State = seed; }

// Only the upper 16 bits of the new state are returned. From seed 0 the state becomes 24691, which
// returns 0, and the next call returns 0xE97E.
u16 LCRandom(void) {
  sLCRNG_State = sLCRNG_State * 1103515245u + 24691u;
  return (u16)(sLCRNG_State >> 16);
}

// Keeps no state: the caller feeds the result back in to get a sequence.
u32 PRandom(u32 x) { return x * 1812433253u + 1u; }

void SetMTRNGSeed(u32 seed) {
  sMTRNG_State[0] = seed;
  for (u32 i = 1; i < MT_WORDS; i++)
    sMTRNG_State[i] = 1812433253u * (sMTRNG_State[i - 1] ^ (sMTRNG_State[i - 1] >> 30)) + i;
  // Marks the table as used up, so the next MTRandom mixes the seeded words before returning one.
  sMTRNG_Cycles = MT_WORDS;
}

u32 MTRandom(void) {
  if (sMTRNG_Cycles >= MT_WORDS) {
    if (sMTRNG_Cycles == MT_UNSEEDED) SetMTRNGSeed(MT_DEFAULT_SEED);
    // The table is rewritten in place and in ascending order. From i = 227 on, the index i + 397
    // wraps round to words already renewed in this loop, and the algorithm depends on that.
    for (u32 i = 0; i < MT_WORDS; i++) {
      const u32 y = (sMTRNG_State[i] & 0x80000000u) | (sMTRNG_State[(i + 1) % MT_WORDS] & 0x7FFFFFFFu);
      sMTRNG_State[i] = sMTRNG_State[(i + 397) % MT_WORDS] ^ (y >> 1) ^ ((y & 1u) ? 0x9908B0DFu : 0u);
    }
    sMTRNG_Cycles = 0;
  }
  u32 y = sMTRNG_State[sMTRNG_Cycles++];
  // These steps scramble a copy, so the stored word stays as it is for the next renewal.
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680u;
  y ^= (y << 15) & 0xEFC60000u;
  y ^= y >> 18;
  return y;
}

// Must run once before QJX_CalcCRC16, which uses the table. A second call asserts and keeps the
// existing table.
void QJX_CRC16Init(u32 heapId) {
  if (sCRC16Table) {
    QJX_AssertFail();
    return;
  }
  sCRC16Table = static_cast<MATH_CRC16Table *>(Heap_Alloc(heapId, sizeof(MATH_CRC16Table)));
  if (sCRC16Table) MATHi_CRC16InitTable(sCRC16Table, 0x1021);
}

u16 QJX_CalcCRC16(const void *data, u32 size) { return MATH_CalcCRC16CCITT(sCRC16Table, data, size); }

u32 Math_CalcArraySum(const u8 *bytes, u32 count) {
  u32 sum = 0;
  for (u32 i = 0; i < count; i++) sum += bytes[i];
  return sum;
}

// ---------------------------------------------------------------- angles

u16 QJX_DegreeToSinCosIdxNoWrap(u16 degrees) {
  if (degrees >= 360) return 0;
  // Multiplies by 65536/360 held as a fixed-point factor, and adds one half before the shift so
  // that the result is rounded. 90 gives 16384, 1 gives 182 and 359 gives 65354.
  return (u16)((((u64)degrees * 4096) * 0xB60B60B60Bull + (1ull << 43)) >> 44);
}
u16 QJX_DegreeToSinCosIdx(u16 degrees) { return QJX_DegreeToSinCosIdxNoWrap((u16)(degrees % 360)); }
FX_fx32 QJX_SinDegNoWrap(u16 degrees) { return degrees >= 360 ? 0 : FX_SinIdx(QJX_DegreeToSinCosIdxNoWrap(degrees)); }
// From 360 upwards the result is 0, not the cosine of the wrapped angle. Use QJX_CosDeg where the
// angle may go past a full turn.
FX_fx32 QJX_CosDegNoWrap(u16 degrees) { return degrees >= 360 ? 0 : FX_CosIdx(QJX_DegreeToSinCosIdxNoWrap(degrees)); }
FX_fx32 QJX_SinDeg(u16 degrees) { return QJX_SinDegNoWrap((u16)(degrees % 360)); }
FX_fx32 QJX_CosDeg(u16 degrees) { return QJX_CosDegNoWrap((u16)(degrees % 360)); }
// Drops the fraction, so 90.75 degrees counts as 90.
FX_fx32 QJX_SinDegFX32(FX_fx32 angle) { return QJX_SinDeg((u16)(angle >> 12)); }
FX_fx32 QJX_CosDegFX32(FX_fx32 angle) { return QJX_CosDeg((u16)(angle >> 12)); }

// ---------------------------------------------------------------- the segment cipher

// The creature records are the family's: the same generator as engine F's.
void _VrenEncryptSegment(void *data, u32 byteCount, u32 key) {
  // Each 16-bit word is XORed with the upper half of the next generator state. An odd last byte is
  // left unchanged, and memcpy allows data at an odd address.
  u8 *p = static_cast<u8 *>(data);
  u32 state = key;
  for (u32 i = 0; i + 1 < byteCount; i += 2) {
    state = state * QZ_F_SCRAMBLE_MUL + QZ_F_SCRAMBLE_ADD;
    u16 w;
    std::memcpy(&w, p + i, 2);
    w ^= (u16)(state >> 16);
    std::memcpy(p + i, &w, 2);
  }
}
// The key stream doesn't depend on the data, so applying the same XOR again with the same key
// restores it.
void _VrenDecryptSegment(void *data, u32 byteCount, u32 key) { _VrenEncryptSegment(data, byteCount, key); }

// ---------------------------------------------------------------- vectors and matrices

FX_fx32 FX_Min(FX_fx32 a, FX_fx32 b) { return a < b ? a : b; }
FX_fx32 FX_Max(FX_fx32 a, FX_fx32 b) { return a > b ? a : b; }

// Measures to the endless line, as t isn't limited to the stretch from a to b. With a at the
// origin, b = (2,0,0) and p = (1,3,0), len2 is 4, t is 0.5 and the distance is 3. The squared
// length must stay below 524288 to fit the fixed-point type.
FX_fx32 VEC_DistanceFromPointToLine(const VEC_Vec *p, const VEC_Vec *a, const VEC_Vec *b) {
  VEC_Vec d, v;
  VEC_Subtract(b, a, &d);
  VEC_Subtract(p, a, &v);
  const FX_fx32 len2 = FX_Mul(d.x, d.x) + FX_Mul(d.y, d.y) + FX_Mul(d.z, d.z);
  // A "line" through one point would divide by 0: the distance to the point.
  if (len2 == 0) return VEC_Mag(&v);
  const FX_fx32 t = FX_Div(VEC_DotProduct(&d, &v), len2);
  VEC_Vec onLine = {FX_Mul(t, d.x) - v.x, FX_Mul(t, d.y) - v.y, FX_Mul(t, d.z) - v.z};
  return VEC_Mag(&onLine);
}

// Only x and z enter the result, so this is the turn about the Y axis from a to b. From (0,0,1) to
// (1,0,0), c is 0 and s positive, which gives 0x4000, a quarter turn.
u16 VEC_AngleBetween(const VEC_Vec *a, const VEC_Vec *b) {
  VEC_Vec na, nb;
  VEC_Normalize(a, &na);
  VEC_Normalize(b, &nb);
  const FX_fx32 c = FX_Mul(na.x, nb.x) + FX_Mul(na.z, nb.z);
  const FX_fx32 s = FX_Mul(na.z, nb.x) - FX_Mul(na.x, nb.z);
  if (c == 0) return s > 0 ? 0x4000 : 0xC000;
  return FX_Atan2Idx(s, c);
}

namespace {
// Builds rx times ry times rz. Rotations don't commute, so another order gives a different matrix.
void Rot33(MTX_Mtx33 *m, FX_fx32 sx, FX_fx32 cx, FX_fx32 sy, FX_fx32 cy, FX_fx32 sz, FX_fx32 cz) {
  MTX_Mtx33 rx, ry, rz, t;
  MTX_RotX33_(&rx, sx, cx);
  MTX_RotY33_(&ry, sy, cy);
  MTX_RotZ33_(&rz, sz, cz);
  MTX_Concat33(&rx, &ry, &t);
  MTX_Concat33(&t, &rz, m);
}
} // namespace

void MTX_Rot33Vec(MTX_Mtx33 *m, const VEC_Vec *angles) {
  // The casts keep the low 16 bits, where 65536 steps make a full turn, so larger and negative
  // angles wrap.
  const u16 x = (u16)angles->x, y = (u16)angles->y, z = (u16)angles->z;
  Rot33(m, FX_SinIdx(x), FX_CosIdx(x), FX_SinIdx(y), FX_CosIdx(y), FX_SinIdx(z), FX_CosIdx(z));
}

// Takes whole degrees below 360. From 360 on, sine and cosine both come back as 0 and the matrix
// no longer describes a rotation.
void MTX_Rot33Angles(MTX_Mtx33 *m, u16 x, u16 y, u16 z) {
  Rot33(m, QJX_SinDegNoWrap(x), QJX_CosDegNoWrap(x), QJX_SinDegNoWrap(y), QJX_CosDegNoWrap(y), QJX_SinDegNoWrap(z),
        QJX_CosDegNoWrap(z));
}

void MTX22_2DAffine(MTX_Mtx22 *m, u32 angle, FX_fx32 scaleX, FX_fx32 scaleY, u32 unit) {
  u32 index = angle;
  // Unit 1 counts 256 steps to a turn and unit 2 counts degrees; any other unit is taken as an
  // index already. Both 64 steps and 90 degrees give 16383.
  if (unit == 1) index = angle * 0xFFFF >> 8;
  else if (unit == 2) index = angle * 0xFFFF / 360;
  index &= 0xFFFF;
  MTX_Mtx22 r;
  MTX_Rot22_(&r, FX_SinIdx((int)index), FX_CosIdx((int)index));
  MTX_ScaleApply22(&r, m, scaleX, scaleY);
}

void FX_CalcLinearFov(u16 angle, FX_fx32 distance, FX_fx32 aspect, FX_fx32 *width, FX_fx32 *height) {
  // The angle is half the field of view, and the height is twice the distance times its tangent.
  // At 0x2000 and distance 10 the height is 20. The cosine must not be 0.
  const FX_fx32 s = FX_SinIdx(angle), c = FX_CosIdx(angle);
  *height = FX_Div(FX_Mul(2 * distance, s), c);
  *width = FX_Mul(*height, aspect);
}

// ---------------------------------------------------------------- 2D segments

BOOL sub_02020E80(const Point2 *p, const Point2 *q, const Point2 *r) {
  // The sign of the cross product tells on which side of the line p-q the point r lies, and a
  // point on the line counts as TRUE. The 64-bit products keep large coordinates from overflowing.
  const s64 v = (s64)r->x * (p->y - q->y) + (s64)p->x * (q->y - r->y) + (s64)q->x * (r->y - p->y);
  return v >= 0;
}

// The segments cross when each one has its two ends on different sides of the other. Four points
// on one line give FALSE.
BOOL sub_02020EB0(const Point2 *p, const Point2 *q, const Point2 *r, const Point2 *s) {
  return (sub_02020E80(p, q, r) ^ sub_02020E80(p, q, s)) && (sub_02020E80(r, s, p) ^ sub_02020E80(r, s, q));
}

Line2 Math_LineThroughPoints(s32 x1, s32 y1, s32 x2, s32 y2) {
  const s16 dx = (s16)(x2 - x1), dy = (s16)(y2 - y1);
  Line2 l;
  // A vertical line gets a slope of 255, which avoids a division by 0. Otherwise (0,1) to (2,5)
  // gives slope 2 and intercept 1.
  l.slope = dx == 0 ? 0xFF000 : FX_Div((FX_fx32)dy << 12, (FX_fx32)dx << 12);
  l.intercept = (y1 << 12) - FX_Mul(l.slope, x1 << 12);
  return l;
}

namespace {
// Rounds halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
s32 Rounded(FX_fx32 v) {
  FX_fx32 whole;
  const FX_fx32 frac = FX_Modf(v, &whole);
  s32 r = whole >> 12;
  if (frac >= 0x800) r++;
  else if (frac <= -0x800) r--;
  return r;
}
bool InBox(const Point2 &a, const Point2 &b, s32 x, s32 y) {
  const s32 lx = a.x < b.x ? a.x : b.x, hx = a.x < b.x ? b.x : a.x;
  const s32 ly = a.y < b.y ? a.y : b.y, hy = a.y < b.y ? b.y : a.y;
  return x >= lx && x <= hx && y >= ly && y <= hy;
}
} // namespace

// Go by the return value, not by out: the early exits leave 0xFFFF in both fields, but a point
// that fails the last box test has already been stored.
BOOL sub_02020F4C(const Point2 *p, const Point2 *q, const Point2 *r, const Point2 *s, Point2 *out) {
  if (out) *out = {0xFFFF, 0xFFFF};
  if (!sub_02020EB0(p, q, r, s)) return FALSE;
  const Line2 a = Math_LineThroughPoints(p->x, p->y, q->x, q->y);
  const Line2 b = Math_LineThroughPoints(r->x, r->y, s->x, s->y);
  if (a.slope == b.slope) return FALSE;
  // Sets the two line equations equal. For (0,0)-(4,4) and (0,4)-(4,0) the slopes are 1 and -1 and
  // the intercepts 0 and 4, so x and y are both 2.
  const FX_fx32 x = FX_Div(b.intercept - a.intercept, a.slope - b.slope);
  const FX_fx32 y = FX_Mul(b.slope, x) + b.intercept;
  const Point2 at = {Rounded(x), Rounded(y)};
  if (out) *out = at;
  return InBox(*p, *q, at.x, at.y) && InBox(*r, *s, at.x, at.y);
}

// ---------------------------------------------------------------- ASCII text

u32 Ascii_StrLen(const char *text) { return (u32)std::strlen(text); }

// Copies one field and returns the place after its delimiter, skipping the line feed too when
// splitting at a carriage return. With no end in 256 characters it returns null, and dest is then
// full and has no terminator.
const char *Ascii_GetDelim(const char *source, char *dest, char delimiter) {
  for (u32 i = 0; i < 256; i++) {
    const char c = source[i];
    if (c == delimiter || c == 0) {
      dest[i] = 0;
      if (c == 0) return source + i + 1;
      if (c == 13 && source[i + 1] == '\n') return source + i + 2;
      return source + i + 1;
    }
    dest[i] = c;
  }
  return nullptr;
}

// Reads from the last digit to the first, so the sign comes last: "-12" builds 12, then negates
// it. A non-digit after the first character gives -1, the same result as the text "-1".
s32 Ascii_StrToL(const char *text) {
  const u32 n = Ascii_StrLen(text);
  s32 value = 0, place = 1;
  for (u32 k = n; k-- > 0;) {
    const char c = text[k];
    if (c >= '0' && c <= '9') {
      value += (c - '0') * place;
      place *= 10;
    } else if (k != 0) {
      return -1;
    } else if (c == '-') {
      value = -value;
    }
  }
  return value;
}

void sub_02020B3C(char *dest, const char *text) {
  std::memset(dest, 0, 16);
  const u32 n = Ascii_StrLen(text);
  // dest must hold 16 bytes. Shorter text is padded with zeros, while text of 16 characters or
  // more fills it and leaves no terminator.
  std::memcpy(dest, text, n < 16 ? n : 16);
}

BOOL sub_02020B78(u16 code) { return code <= 288; }

} // namespace QZ_NS
