#include "std/std_sjis.h"

#include <climits>

int STD_IsSjisLeadByte(int c) {
  c &= 0xFF;
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

int STD_IsSjisTrailByte(int c) {
  c &= 0xFF;
  return c >= 0x40 && c <= 0xFC && c != 0x7F;
}

int STD_IsSjisCharacter(const char *s) { return STD_IsSjisLeadByte((u8)s[0]) && STD_IsSjisTrailByte((u8)s[1]); }

static int Limit(const int *len) { return len && *len >= 0 ? *len : INT_MAX; }

// What is left of a source without a length: up to its terminator.
template <class T> static int LeftOf(const T *s, int at, int limit) {
  if (limit != INT_MAX) return limit - at;
  int n = 0;
  while (s[at + n]) ++n;
  return n;
}

// One conversion loop for both directions: Map(src, at, limit, out) gives the
// units of the character at `at` and how many source units it takes, or 0 for
// an unmappable character.
template <class In, class Out, class Fallback, class MapFn>
static int Convert(Out *dst, int *dstLen, const In *src, int *srcLen, Fallback fallback, MapFn map) {
  if (!src) return STD_RESULT_INVALID_PARAM;
  const int dmax = Limit(dstLen), smax = Limit(srcLen);
  int si = 0, di = 0, result = STD_RESULT_SUCCESS;
  while (si < smax && di < dmax && src[si] != 0) {
    Out units[4];
    int produced = 0;
    int used = map(src, si, smax, units, &produced);
    if (used == 0) {
      if (!fallback) {
        result = STD_RESULT_CONVERSION_FAILED;
        break;
      }
      produced = 4;
      used = LeftOf(src, si, smax);
      int r = fallback(units, &produced, src + si, &used);
      if (r != 0) {
        result = r;
        break;
      }
      // A fallback that takes nothing would hold the loop on one character.
      if (used < 1) used = 1;
      if (produced < 0) produced = 0;
      if (produced > 4) produced = 4;
    }
    if (used > smax - si || produced > dmax - di) break;
    if (dst)
      for (int k = 0; k < produced; ++k) dst[di + k] = units[k];
    si += used;
    di += produced;
  }
  if (dstLen) *dstLen = di;
  if (srcLen) *srcLen = si;
  return result;
}

int STD_ConvertStringSjisToUnicode(u16 *dst, int *dstLen, const char *src, int *srcLen,
                                   STD_ConvertUnicodeCallback fallback) {
  auto map = [](const char *s, int at, int smax, u16 *out, int *n) -> int {
    u8 c = (u8)s[at];
    if (c <= 0x7E) {
      out[0] = c;
    } else if (c >= 0xA1 && c <= 0xDF) {
      out[0] = (u16)(c + 0xFEC0);
    } else {
      if (at + 1 >= smax || !STD_IsSjisLeadByte(c) || !STD_IsSjisTrailByte((u8)s[at + 1])) return 0;
      int row = c <= 0x9F ? c - 0x81 : c - 0xE0 + 31;
      u16 u = sjis2unicode_array[row][(u8)s[at + 1] - 0x40];
      if (!u) return 0;
      out[0] = u;
      *n = 1;
      return 2;
    }
    *n = 1;
    return 1;
  };
  return Convert(dst, dstLen, src, srcLen, fallback, map);
}

int STD_ConvertStringUnicodeToSjis(char *dst, int *dstLen, const u16 *src, int *srcLen,
                                   STD_ConvertSjisCallback fallback) {
  // The code point ranges of unicode2sjis_array, one after the other.
  static const struct {
    u16 start;
    u16 count;
  } table[] = {{0x0000, 1152}, {0x2000, 1664}, {0x3000, 1024}, {0x4E00, 20904}, {0xF928, 1726}};
  auto map = [](const u16 *s, int at, int, char *out, int *n) -> int {
    u32 u = s[at];
    // The user-defined rows F0-F9 hold 188 code points each from U+E000; the
    // rest of the private use area has no code.
    if (u >= 0xE000 && u < 0xE000 + 10 * 188) {
      u32 d = u - 0xE000;
      out[0] = (char)(0xF0 + d / 188);
      out[1] = (char)(0x40 + d % 188 + (d % 188 > 62 ? 1 : 0));
      *n = 2;
      return 1;
    }
    if (u >= 0xE000 && u <= 0xF8FE) return 0;
    u32 base = 0;
    for (const auto &r : table) {
      if (r.start > u) break;
      if (u < (u32)r.start + r.count) {
        const u8 *e = unicode2sjis_array + (base + u - r.start) * 2;
        if (e[0] == 0) return 0;
        out[0] = (char)e[0];
        out[1] = (char)e[1];
        *n = e[1] ? 2 : 1;
        return 1;
      }
      base += r.count;
    }
    return 0;
  };
  return Convert(dst, dstLen, src, srcLen, fallback, map);
}
