// Shift-JIS, the encoding of the console's file names and texts, and its
// conversion to and from 16-bit Unicode.
#pragma once
#include "base/qz_types.h"

enum {
  STD_RESULT_SUCCESS = 0,
  STD_RESULT_INVALID_PARAM = 2,       // the source is null
  STD_RESULT_CONVERSION_FAILED = 3,   // unconvertible and no fallback
  STD_SJIS_LEAD_ROWS = 60,            // leads 0x81-0x9F, then 0xE0-0xFC
  STD_SJIS_TRAIL_COUNT = 192,         // trails 0x40-0xFF
  STD_UNICODE_TO_SJIS_COUNT = 26470,  // code points of the five ranges
};

// Called for a character that cannot be converted, with room for 4 output
// units (in: 4; out: how many it wrote), the position in the source and what
// is left of it (out: how much it used). Returns 0 to go on; any other value
// ends the conversion with that result.
typedef int (*STD_ConvertUnicodeCallback)(u16 *dst, int *dstLen, const char *src, int *srcLen);
typedef int (*STD_ConvertSjisCallback)(char *dst, int *dstLen, const u16 *src, int *srcLen);

extern "C" {
// Entry 0 means unmappable.
extern const u16 sjis2unicode_array[STD_SJIS_LEAD_ROWS][STD_SJIS_TRAIL_COUNT];
// Two bytes per code point; a first byte of 0 is unmappable, a second byte of
// 0 a one-byte code.
extern const u8 unicode2sjis_array[STD_UNICODE_TO_SJIS_COUNT * 2];

int STD_IsSjisLeadByte(int c);
int STD_IsSjisTrailByte(int c);
// A lead byte followed by a trail byte.
int STD_IsSjisCharacter(const char *s);

// dst null only counts. *dstLen: capacity in, units or bytes written out
// (dstLen null or negative: unlimited). *srcLen: bytes or units in (null or
// negative: up to the terminator), used out. fallback may be null.
int STD_ConvertStringSjisToUnicode(u16 *dst, int *dstLen, const char *src, int *srcLen,
                                   STD_ConvertUnicodeCallback fallback);
int STD_ConvertStringUnicodeToSjis(char *dst, int *dstLen, const u16 *src, int *srcLen,
                                   STD_ConvertSjisCallback fallback);
}
