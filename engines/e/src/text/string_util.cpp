// The heap String and the code-array functions. Every String operation
// checks its object first; a failed check or a capacity that can't hold the
// result is reported and leaves the destination as it was (copying a code
// array truncates instead).
#include "e/string_util.h"

#include <cstdio>

#include "base/machine_mem.h"

#include "e/font.h"
#include "e/heap.h"
#include "e/math_util.h"
#include "e/rom_table.h"
#include "e/system.h"

namespace QZ_NS {

namespace {

// HEADER is the byte offset from a String to its first code. The digit limits are the widths of
// the largest u32 (10 digits) and u64 (20 digits). ATOI_DIGITS is 18 because String_atoi's place
// value then ends at 10^18, which an s64 still holds.
enum : u32 { HEADER = 8, DIGITS32 = 10, DIGITS64 = 20, CHARSET = 16, ATOI_DIGITS = 18 };

} // namespace

QZ_MACHDATA static u32 sFormatIntegerPowersOfTen[DIGITS32];
VAZ_ROM_TABLE("string_util_String16_FormatInteger_sPowersOfTen", sFormatIntegerPowersOfTen, "u32")
QZ_MACHDATA static u16 sFormatIntegerCharset_JP[CHARSET];
VAZ_ROM_TABLE("string_util_String16_FormatInteger_sCharset_JP", sFormatIntegerCharset_JP, "u16")
QZ_MACHDATA static u16 sFormatIntegerCharset_EN[CHARSET];
VAZ_ROM_TABLE("string_util_String16_FormatInteger_sCharset_EN", sFormatIntegerCharset_EN, "u16")
// 64-bit entries, low word first: as words, the layouts have no 64-bit field.
QZ_MACHDATA static u64 sFormatULLPowersOfTen[DIGITS64];
VAZ_ROM_TABLE("string_util_String16_FormatUnsignedLongLong_sPowersOfTen", sFormatULLPowersOfTen, "u32")
QZ_MACHDATA static u16 sFormatULLCharset_JP[CHARSET];
VAZ_ROM_TABLE("string_util_String16_FormatUnsignedLongLong_sCharset_JP", sFormatULLCharset_JP, "u16")
QZ_MACHDATA static u16 sFormatULLCharset_EN[CHARSET];
VAZ_ROM_TABLE("string_util_String16_FormatUnsignedLongLong_sCharset_EN", sFormatULLCharset_EN, "u16")
QZ_MACHDATA static u32 sConvertPowersOfTen[DIGITS32];
VAZ_ROM_TABLE("string_util_ConvertUIntToDecimalString_sPowersOfTen", sConvertPowersOfTen, "u32")
QZ_MACHDATA static u16 s_digit_strcode[DIGITS32];
VAZ_ROM_TABLE("string_util_ConvertUIntToDecimalString__digit_strcode", s_digit_strcode, "u16")

namespace {

// Control comes back after the assert call, so a caller must still return or break by itself.
void Report(const char *what) {
  std::fprintf(stderr, "qzport: vaz: string: %s\n", what);
  QJX_AssertFail();
}

// String_Delete changes the tag before it frees, so a stale pointer fails here while the old
// memory still holds that tag.
bool Live(const String *s) {
  if (!s) {
    Report("null string");
    return false;
  }
  if (s->tag != STRING_TAG_LIVE) {
    Report("not a live string");
    return false;
  }
  return true;
}

u16 *Codes(String *s) { return reinterpret_cast<u16 *>(reinterpret_cast<u8 *>(s) + HEADER); }
const u16 *Codes(const String *s) { return reinterpret_cast<const u16 *>(reinterpret_cast<const u8 *>(s) + HEADER); }

// Makes no room check: the caller must know that length + 1 is below capacity. The end code is
// rewritten after each append, so the string stays terminated at every step.
void Append(String *s, u16 code) {
  Codes(s)[s->length++] = code;
  Codes(s)[s->length] = CHAR_END;
}

// The digits of one value from the divisor of the top digit down to 1.
// `emit` takes a code; 0 for a blank that mode 0 leaves out.
template <typename V, typename Emit>
void Digits(V value, V divisor, u32 mode, const u16 *charset, u16 blank, Emit emit) {
  // For 42 with divisor 100, the quotients are 0, 4 and 2. FORMAT_ZEROES gives 042, FORMAT_SPACES
  // a blank and 42, mode 0 just 42. The divisor == 1 test makes a value of 0 still print one
  // digit.
  for (; divisor != 0; divisor /= 10) {
    const u16 q = (u16)(value / divisor);
    if (mode == FORMAT_ZEROES || q != 0 || divisor == 1) {
      // A quotient past 9 means the value has more digits than were asked for: 1234 from divisor
      // 100 gives 12, so one overflow code comes out, then 3 and 4.
      emit(q > 9 ? (u16)CHAR_DIGIT_OVERFLOW : charset[q]);
      // Once a digit is out, later zeros count: the middle 0 of 105 must print in every mode.
      mode = FORMAT_ZEROES;
    } else if (mode == FORMAT_SPACES) {
      emit(blank);
    }
    value -= divisor * q;
  }
}

// Accepts the digits of both character sets; 10 means the code is not a digit.
u32 DigitOf(u16 code) {
  if (code >= CHAR_DIGIT0_SET0 && code < CHAR_DIGIT0_SET0 + 10) return code - CHAR_DIGIT0_SET0;
  if (code >= CHAR_DIGIT0_SET1 && code < CHAR_DIGIT0_SET1 + 10) return code - CHAR_DIGIT0_SET1;
  return 10;
}

} // namespace

String *String_New(u32 capacity, u32 heapId) {
  // The size is 8 header bytes plus capacity + 1 codes of two bytes: capacity 5 takes 20 bytes.
  auto *s = static_cast<String *>(Heap_Alloc(heapId, 2 * capacity + 10));
  if (!s) return nullptr;
  s->capacity = (u16)capacity;
  s->length = 0;
  s->tag = STRING_TAG_LIVE;
  Codes(s)[0] = CHAR_END;
  return s;
}

void String_Delete(String *s) {
  if (!Live(s)) return;
  s->tag = STRING_TAG_FREED;
  Heap_Free(s);
}

String *String_SetEmpty(String *s) {
  if (!Live(s)) return s;
  s->length = 0;
  Codes(s)[0] = CHAR_END;
  return s;
}

void String_Copy(String *dest, const String *src) {
  if (!Live(dest) || !Live(src)) return;
  // The end code needs a place too, so a length of 7 fits a capacity of 8 and a length of 8 does
  // not.
  if (src->length >= dest->capacity) return Report("copy: no room");
  for (u32 i = 0; i <= src->length; i++) Codes(dest)[i] = Codes(src)[i];
  dest->length = src->length;
}

String *String_Dup(const String *s, u32 heapId) {
  if (!Live(s)) return nullptr;
  // One more than the length is the least that String_Copy accepts. The duplicate is therefore
  // full, and String_AddChar on it reports no room.
  String *d = String_New(s->length + 1u, heapId);
  if (d) String_Copy(d, s);
  return d;
}

void String_Cat(String *dest, const String *src) {
  if (!Live(dest) || !Live(src)) return;
  // Both lengths and one end code must fit: 3 + 4 + 1 just fills a capacity of 8.
  if ((u32)dest->capacity < (u32)dest->length + src->length + 1) return Report("cat: no room");
  for (u32 i = 0; i <= src->length; i++) Codes(dest)[dest->length + i] = Codes(src)[i];
  dest->length = (u16)(dest->length + src->length);
}

// A string that fails its check counts as different. Live strings are compared by their codes up
// to the end code, not by the length fields.
u32 String_Compare(const String *a, const String *b) {
  if (!Live(a) || !Live(b)) return 1;
  return StringNotEqual(Codes(a), Codes(b));
}

u16 String_GetLength(const String *s) { return Live(s) ? s->length : 0; }

u32 String_CountLines(const String *s) {
  if (!Live(s)) return 0;
  u32 lines = 1;
  for (u32 i = 0; i < s->length; i++) lines += Codes(s)[i] == CHAR_LINE_BREAK;
  return lines;
}

// Lines count from 0 and the break codes are not copied. A line past the last leaves dest empty.
// Since dest is emptied first, it must not be the same string as src. If dest is too small it
// keeps what fits, with a report for each code dropped.
void String_GetLineN(String *dest, const String *src, u32 n) {
  if (!Live(dest) || !Live(src)) return;
  String_SetEmpty(dest);
  u32 line = 0;
  for (u32 i = 0; i < src->length; i++) {
    const u16 c = Codes(src)[i];
    if (c == CHAR_LINE_BREAK) {
      if (line++ == n) return;
    } else if (line == n) {
      String_AddChar(dest, c);
    }
  }
}

void String_AddChar(String *s, u16 code) {
  if (!Live(s)) return;
  if ((u32)s->length + 1 >= s->capacity) return Report("add: no room");
  Append(s, code);
}

void String_UpperCharN(String *s, u32 index) {
  if (!Live(s) || index >= s->length) return;
  u16 &c = Codes(s)[index];
  // Relies on the lower-case letters lying exactly 26 codes above their capitals.
  if (c >= CHAR_LOWER_A && c <= CHAR_LOWER_Z) c = (u16)(c - 26);
}

// Points into the String itself, so the pointer is good only as long as the String lives.
u16 *String_cstr(String *s) { return Live(s) ? Codes(s) : nullptr; }
const u16 *String_cstr(const String *s) { return Live(s) ? Codes(s) : nullptr; }

String *String16_FormatInteger(String *s, s32 value, u32 digits, u32 mode, u32 set) {
  if (!Live(s)) return s;
  if (digits == 0 || digits > DIGITS32) {
    Report("format: digit count past the power table");
    return s;
  }
  // Checks the widest possible result before the old text is cleared. The minus takes a place of
  // its own: -5 in 3 digits needs a capacity of at least 5, end code included.
  if (digits + (value < 0) >= s->capacity) {
    Report("format: no room");
    return s;
  }
  String_SetEmpty(s);
  u32 v = (u32)value;
  if (value < 0) {
    Append(s, (u16)(set == 0 ? CHAR_MINUS_SET0 : CHAR_MINUS_SET1));
    // Negating as unsigned also works for the lowest s32, giving 2147483648. The minus is already
    // written, so padding comes between it and the digits.
    v = 0u - v;
  }
  const u16 *charset = set == 0 ? sFormatIntegerCharset_JP : sFormatIntegerCharset_EN;
  Digits<u32>(v, sFormatIntegerPowersOfTen[digits - 1], mode, charset,
              (u16)(set == 0 ? CHAR_BLANK_SET0 : CHAR_BLANK_SET1), [s](u16 c) { Append(s, c); });
  return s;
}

String *String16_FormatUnsignedLongLong(String *s, u64 value, u32 digits, u32 mode, u32 set) {
  if (!Live(s)) return s;
  if (digits == 0 || digits > DIGITS64) {
    Report("format: digit count past the power table");
    return s;
  }
  // There is no sign to allow for here, just the digits and the end code.
  if (digits >= s->capacity) {
    Report("format: no room");
    return s;
  }
  String_SetEmpty(s);
  const u16 *charset = set == 0 ? sFormatULLCharset_JP : sFormatULLCharset_EN;
  Digits<u64>(value, sFormatULLPowersOfTen[digits - 1], mode, charset,
              (u16)(set == 0 ? CHAR_BLANK_SET0 : CHAR_BLANK_SET1_WIDE), [s](u16 c) { Append(s, c); });
  return s;
}

s64 String_atoi(const String *s, BOOL *success) {
  // These early returns do not write *success, which keeps whatever the caller stored.
  if (!Live(s) || s->length > ATOI_DIGITS) return 0;
  s64 sum = 0, place = 1;
  // Goes from the last code to the first: 12 is read as 2 * 1 + 1 * 10. A code that is no digit
  // stops it, and the digits to its right are still returned, with FALSE. An empty string gives 0
  // and TRUE.
  for (u32 i = s->length; i-- > 0; place *= 10) {
    const u32 d = DigitOf(Codes(s)[i]);
    if (d > 9) {
      *success = FALSE;
      return sum;
    }
    sum += d * place;
  }
  *success = TRUE;
  return sum;
}

String *CopyU16ArrayToString(String *s, const u16 *codes) {
  if (!Live(s)) return s;
  u32 i = 0;
  for (; codes[i] != CHAR_END; i++) {
    // Keeps one place for the end code: a capacity of 4 takes three codes and drops the rest.
    if (i + 1 >= s->capacity) {
      Report("copy: array longer than the string");
      break;
    }
    Codes(s)[i] = codes[i];
  }
  Codes(s)[i] = CHAR_END;
  s->length = (u16)i;
  return s;
}

String *CopyU16ArrayToStringN(String *s, const u16 *codes, u32 n) {
  if (!Live(s)) return s;
  if (n > s->capacity) {
    Report("copy: count past the capacity");
    return s;
  }
  // Handled apart because the --end below would wrap round from 0.
  if (n == 0) return String_SetEmpty(s);
  u32 end = n;
  // Copies all n codes, even those after an end code, so the source must have n to read. The first
  // end code sets the length.
  for (u32 i = 0; i < n; i++) {
    Codes(s)[i] = codes[i];
    if (codes[i] == CHAR_END && end == n) end = i;
  }
  // With no end code among the n, the last one copied gives way to it: n = 4 keeps three codes.
  if (end == n) Codes(s)[--end] = CHAR_END;
  s->length = (u16)end;
  return s;
}

void CopyStringToU16Array(const String *s, u16 *dest, u32 destLength) {
  if (!Live(s)) return;
  // destLength counts codes, the end code included; a short array is left untouched.
  if (destLength < (u32)s->length + 1) return Report("copy: array too short");
  for (u32 i = 0; i <= s->length; i++) dest[i] = Codes(s)[i];
}

BOOL String_IsTrainerName(const String *s) { return s->length != 0 && Codes(s)[0] == CHAR_TRAINER_NAME; }

void String_Cat_HandleTrainerName(String *dest, const String *src) {
  if (!String_IsTrainerName(src)) return String_Cat(dest, src);
  if (!Live(dest)) return;
  const u16 *words = Codes(src);
  // Word 0 is the marker, so the packed codes start at word 1.
  u32 word = 1, offset = 0;
  for (;;) {
    // Nine bits from the offset up, the high ones from the next word's low
    // end when the offset is past 6; the stream ends with the source.
    if (word >= src->length) break;
    // A word carries 15 bits. The offset runs 0, 9, 3, 12, 6 and back to 0, so five codes fill
    // three words. At offset 9 this word gives six bits and the next one is shifted up by 6 to
    // supply the other three.
    u32 value = (u32)(words[word] & 0x7FFF) >> offset;
    if (offset + 9 > 14) {
      word++;
      if (offset > 6) {
        if (word >= src->length) break;
        value |= (u32)(words[word] & 0x7FFF) << (15 - offset);
      }
      offset -= 6;
    } else {
      offset += 9;
    }
    value &= 0x1FF;
    // Nine set bits end the name, which may come before the source runs out.
    if (value == 0x1FF) break;
    if ((u32)dest->length + 1 >= dest->capacity) {
      Report("trainer name: no room");
      break;
    }
    Append(dest, (u16)value);
  }
}

void String_RadioAddStatic(String *s, u32 percentage) {
  if (!Live(s)) return;
  static const u16 kStatic[3] = {0x01AF, 0x01EC, 0x01EB};
  u32 widths[3];
  for (u32 i = 0; i < 3; i++) widths[i] = FontID_GetGlyphWidth(0, kStatic[i]);
  // Stops one short, so the last code is left as it is.
  for (u32 i = 0; i + 1 < s->length; i++) {
    u16 &c = Codes(s)[i];
    if (c == CHAR_BLANK_SET1_WIDE) continue;
    // The draw is 0 to 100, so a percentage of 0 changes nothing. Blanks are skipped before the
    // draw and use up no random number.
    if ((MTRandom() >> 8) % 101 >= percentage) continue;
    const u32 width = FontID_GetGlyphWidth(0, c);
    // Takes the first of the three that is no wider than the glyph it replaces, so the line can't
    // grow; if none fits, the code stays.
    for (u32 k = 0; k < 3; k++)
      if (widths[k] <= width) {
        c = kStatic[k];
        break;
      }
  }
}

u16 *CopyU16StringArray(u16 *dest, const u16 *src) {
  while (*src != CHAR_END) *dest++ = *src++;
  *dest = CHAR_END;
  // Points at the end code just written, so another copy can carry on from there. The caller must
  // provide the room.
  return dest;
}

u16 *CopyU16StringArrayN(u16 *dest, const u16 *src, u32 n) {
  // Copies exactly n codes without looking for an end code, and adds none.
  for (u32 i = 0; i < n; i++) dest[i] = src[i];
  return dest + n;
}

u32 StringLength(const u16 *codes) {
  u32 n = 0;
  while (codes[n] != CHAR_END) n++;
  return n;
}

u32 StringNotEqual(const u16 *a, const u16 *b) {
  for (;; a++, b++) {
    if (*a != *b) return 1;
    if (*a == CHAR_END) return 0;
  }
}

u32 StringNotEqualN(const u16 *a, const u16 *b, u32 n) {
  for (u32 i = 0; i <= n; i++) {
    if (a[i] != b[i]) return 1;
    if (a[i] == CHAR_END) return 0;
  }
  return 0;
}

u16 *StringFill(u16 *codes, u16 code, u32 count) {
  for (u32 i = 0; i < count; i++) *codes++ = code;
  return codes;
}

u16 *StringFillEOS(u16 *codes, u32 count) { return StringFill(codes, (u16)CHAR_END, count); }

// Knows nothing of the buffer's size: the caller must provide digits + 1 codes. A bad digit count
// writes nothing, not even an end code.
u16 *ConvertUIntToDecimalString(u16 *codes, u32 value, u32 mode, u32 digits) {
  if (digits == 0 || digits > DIGITS32) {
    Report("convert: digit count past the power table");
    return codes;
  }
  // The lambda moves codes itself, so after the call it points just past the last digit, where the
  // end code goes.
  Digits<u32>(value, sConvertPowersOfTen[digits - 1], mode, s_digit_strcode, (u16)CHAR_BLANK_SET0,
              [&codes](u16 c) { *codes++ = c; });
  *codes = CHAR_END;
  return codes;
}

} // namespace QZ_NS
