// Heap strings. Every bound keeps the text plus its terminator within the
// capacity; a failed bound is reported and leaves the destination as it
// was. The digit codes of both character sets come from the ROM.
#include "f/string.h"

#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "f/heap.h"
#include "f/services.h"

namespace QZ_NS {

namespace {
// Keeps text as 16-bit codes in a heap block that also carries its capacity, its length and an
// alive mark. String_Init makes the block and String_Free ends its life; in between, most calls
// test the mark, check that the result fits, then bring codes, terminator and size up to date. The
// two number formatters check their own limits and share Format, which writes digits through a
// table picked by character set. Packed names take a separate path that unpacks them while
// appending to an ordinary string.
enum : u32 {
  DIGIT_TABLE = 16,
  CHAR_TOO_MANY = 226,
  CHAR_MINUS_0 = 241,
  CHAR_MINUS_1 = 446,
  CHAR_SPACE_0 = 1,
  CHAR_SPACE_INT_1 = 482,
  CHAR_SPACE_U64_1 = 478,
  DIGITS_A = 162,
  DIGITS_B = 289,
  LOWER_A = 325,
  LOWER_Z = 350,
  CASE_DISTANCE = 26,
  // Eighteen nines fit in s64, and so does the place value 10^18 left after the last step;
  // nineteen nines would not.
  ATOI_MAX = 18,
  NAME_CODE_BITS = 9,
  NAME_WORD_BITS = 15,
  // All nine bits set, so one value serves both as the end mark and as the mask that cuts a code
  // out of a word.
  NAME_END = 0x1FF,
};
} // namespace

QZ_MACHDATA static u16 sFormatIntDigitsJP[DIGIT_TABLE];
QZ_ASSET(QZ_GAME_CODE, "string_String_FormatInt_sDigits_JP", sFormatIntDigitsJP, "u16")
QZ_MACHDATA static u16 sFormatIntDigitsEN[DIGIT_TABLE];
QZ_ASSET(QZ_GAME_CODE, "string_String_FormatInt_sDigits_EN", sFormatIntDigitsEN, "u16")
QZ_MACHDATA static u16 sFormatU64DigitsJP[DIGIT_TABLE];
QZ_ASSET(QZ_GAME_CODE, "string_String_FormatU64_sDigits_JP", sFormatU64DigitsJP, "u16")
QZ_MACHDATA static u16 sFormatU64DigitsEN[DIGIT_TABLE];
QZ_ASSET(QZ_GAME_CODE, "string_String_FormatU64_sDigits_EN", sFormatU64DigitsEN, "u16")

// False (and reported) for a null, freed or foreign string.
static BOOL String_Check(const String *string) {
  if (string && string->integrity == STRING_ALIVE) return TRUE;
  ErrorHandling_AssertFail();
  return FALSE;
}

static BOOL Fail(void) {
  ErrorHandling_AssertFail();
  return FALSE;
}

String *String_Init(u32 capacity, u32 heapId) {
  // maxSize is 16 bits wide, so a larger request is cut to 65535 rather than wrapping to a small
  // capacity.
  if (capacity > 0xFFFF) {
    ErrorHandling_AssertFail();
    capacity = 0xFFFF;
  }
  // One code beyond the capacity is allocated, so data[maxSize] still lies inside the block.
  String *s = (String *)Heap_Alloc(heapId, sizeof(String) + (capacity + 1) * sizeof(u16));
  if (!s) return nullptr;
  s->maxSize = (u16)capacity;
  s->size = 0;
  s->integrity = STRING_ALIVE;
  s->data[0] = CHAR_EOS;
  return s;
}

void String_Free(String *string) {
  if (!String_Check(string)) return;
  // The mark is changed while the block is still owned. A later call through a stale pointer is
  // then caught for as long as the memory has not been reused.
  string->integrity = STRING_FREED;
  Heap_Free(string);
}

void String_Clear(String *string) {
  if (!String_Check(string)) return;
  string->size = 0;
  string->data[0] = CHAR_EOS;
}

void String_Copy(String *destination, const String *source) {
  if (!String_Check(destination) || !String_Check(source)) return;
  // size leaves out the terminator, so a capacity of 8 takes at most 7 codes.
  if (source->size >= destination->maxSize) {
    Fail();
    return;
  }
  std::memcpy(destination->data, source->data, (source->size + 1u) * sizeof(u16));
  destination->size = source->size;
}

String *String_Clone(const String *source, u32 heapId) {
  if (!String_Check(source)) return nullptr;
  // The extra code is the terminator's: a source of size 5 gets capacity 6, which just passes the
  // bound in String_Copy.
  String *s = String_Init(source->size + 1u, heapId);
  if (s) String_Copy(s, source);
  return s;
}

// Writes one position per decimal place, highest first, after an optional minus sign. The caller
// must already have checked that sign, digits and terminator fit. For 105 in 5 digits, space
// padding gives two spaces and then 1, 0, 5; a mode that is neither zeroes nor spaces writes just
// 1, 0, 5.
static void Format(String *string, u64 value, BOOL negative, u32 digits, u32 paddingMode, u32 charsetMode,
                   const u16 *table, u32 spaceCode) {
  string->size = 0;
  if (negative) string->data[string->size++] = (u16)(charsetMode == 0 ? CHAR_MINUS_0 : CHAR_MINUS_1);
  u64 divisor = 1;
  // Ends at 10^(digits - 1). The largest case, 20 digits, needs 10^19, which still fits in u64.
  for (u32 i = 1; i < digits; i++) divisor *= 10;
  for (; divisor; divisor /= 10) {
    const u64 q = value / divisor;
    value -= q * divisor;
    // The first non-zero digit ends the padding by switching to zero mode, so later zeros are
    // printed. The test for divisor 1 makes a value of 0 print one digit.
    if (paddingMode != PADDING_ZEROES && (q != 0 || divisor == 1)) paddingMode = PADDING_ZEROES;
    if (paddingMode == PADDING_ZEROES) {
      // Only the first place can exceed 9, when the value has more digits than asked for. 1234 in
      // 2 digits gives q = 123, so the too-many code is written, followed by the digit 4.
      string->data[string->size++] = q > 9 ? (u16)CHAR_TOO_MANY : table[q];
    } else if (paddingMode == PADDING_SPACES) {
      string->data[string->size++] = (u16)(charsetMode == 0 ? CHAR_SPACE_0 : spaceCode);
    }
  }
  string->data[string->size] = CHAR_EOS;
}

void String_FormatInt(String *string, s32 value, u32 digits, u32 paddingMode, u32 charsetMode) {
  if (!String_Check(string)) return;
  const BOOL negative = value < 0;
  // The minus sign takes a position of its own, on top of digits.
  if (digits < 1 || digits > 10 || digits + (negative ? 1 : 0) >= string->maxSize) {
    Fail();
    return;
  }
  // Negating in unsigned arithmetic also covers the lowest s32, whose magnitude 2147483648 has no
  // positive s32.
  const u32 magnitude = negative ? (u32)0 - (u32)value : (u32)value;
  Format(string, magnitude, negative, digits, paddingMode, charsetMode,
         charsetMode == 0 ? sFormatIntDigitsJP : sFormatIntDigitsEN, CHAR_SPACE_INT_1);
}

void String_FormatU64(String *string, u64 value, u32 digits, u32 paddingMode, u32 charsetMode) {
  if (!String_Check(string)) return;
  if (digits < 1 || digits > 20 || digits >= string->maxSize) {
    Fail();
    return;
  }
  Format(string, value, FALSE, digits, paddingMode, charsetMode,
         charsetMode == 0 ? sFormatU64DigitsJP : sFormatU64DigitsEN, CHAR_SPACE_U64_1);
}

// Adds digits from the right, so 407 is summed as 7 + 0 + 400. Digits of both ranges are accepted,
// even mixed; an empty string gives 0 with success set.
s64 String_AtoI(const String *string, s32 *success) {
  if (string->size > ATOI_MAX) {
    *success = 0;
    return 0;
  }
  s64 sum = 0, place = 1;
  for (u32 i = string->size; i-- > 0; place *= 10) {
    const u16 c = string->data[i];
    s64 digit;
    if (c >= DIGITS_A && c < DIGITS_A + 10) digit = c - DIGITS_A;
    else if (c >= DIGITS_B && c < DIGITS_B + 10) digit = c - DIGITS_B;
    else {
      *success = 0;
      // The digits to the right of the bad code have already been added, and that partial sum is
      // returned.
      return sum;
    }
    sum += digit * place;
  }
  *success = 1;
  return sum;
}

// Zero means equal. An invalid string counts as different, and the walk relies on the terminators,
// not on size.
u32 String_Compare(const String *a, const String *b) {
  if (!String_Check(a) || !String_Check(b)) return 1;
  for (u32 i = 0;; i++) {
    if (a->data[i] != b->data[i]) return 1;
    if (a->data[i] == CHAR_EOS) return 0;
  }
}

u32 String_Length(const String *string) { return String_Check(string) ? string->size : 0; }

u32 String_NumLines(const String *string) {
  if (!String_Check(string)) return 0;
  // Breaks separate lines, so an empty string has one line and a trailing break adds an empty last
  // one.
  u32 lines = 1;
  for (u32 i = 0; i < string->size; i++) lines += string->data[i] == CHAR_LINE_BREAK;
  return lines;
}

void String_CopyLineNum(String *destination, const String *source, u32 line) {
  if (!String_Check(destination) || !String_Check(source)) return;
  u32 i = 0;
  // Lines count from 0: the loop stops just after the break that precedes the wanted line. If the
  // text runs out first, line stays above 0 and the destination is left empty.
  for (; line > 0 && i < source->size; i++)
    if (source->data[i] == CHAR_LINE_BREAK) line--;
  String_Clear(destination);
  if (line > 0) return;
  for (; i < source->size && source->data[i] != CHAR_LINE_BREAK; i++) String_AppendChar(destination, source->data[i]);
}

void String_AppendChar(String *string, u16 code) {
  if (!String_Check(string)) return;
  if (string->size + 1u >= string->maxSize) {
    Fail();
    return;
  }
  string->data[string->size++] = code;
  string->data[string->size] = CHAR_EOS;
}

void String_CopyChars(String *destination, const u16 *chars) {
  if (!String_Check(destination)) return;
  destination->size = 0;
  for (; chars[destination->size] != CHAR_EOS; destination->size++) {
    // Text that is too long is cut here: the codes copied so far stay and are terminated below.
    if (destination->size + 1u >= destination->maxSize) {
      Fail();
      break;
    }
    destination->data[destination->size] = chars[destination->size];
  }
  destination->data[destination->size] = CHAR_EOS;
}

void String_CopyNumChars(String *destination, const u16 *chars, u32 count) {
  if (!String_Check(destination)) return;
  // count includes the terminator, so it may equal the capacity.
  if (count > destination->maxSize) {
    Fail();
    return;
  }
  std::memcpy(destination->data, chars, count * sizeof(u16));
  u32 n = 0;
  while (n < count && destination->data[n] != CHAR_EOS) n++;
  if (n == count && count > 0) destination->data[count - 1] = CHAR_EOS;
  destination->size = (u16)n;
}

void String_ToChars(const String *string, u16 *destination, u32 length) {
  if (!String_Check(string)) return;
  if (length < string->size + 1u) {
    Fail();
    return;
  }
  std::memcpy(destination, string->data, (string->size + 1u) * sizeof(u16));
}

// The pointer leads into the string's own block and ends with it.
const u16 *String_GetData(const String *string) { return String_Check(string) ? string->data : nullptr; }

void String_Concat(String *destination, const String *source) {
  if (!String_Check(destination) || !String_Check(source)) return;
  // Sizes 3 and 4 need a capacity of 8. The copy then starts on the destination's old terminator
  // and brings the source's along.
  if (destination->maxSize < destination->size + source->size + 1u) {
    Fail();
    return;
  }
  std::memcpy(destination->data + destination->size, source->data, (source->size + 1u) * sizeof(u16));
  destination->size = (u16)(destination->size + source->size);
}

BOOL String_IsTrainerName(const String *string) { return string->size != 0 && string->data[0] == CHAR_TRAINER_NAME; }

// The packed name: 9-bit codes in the low 15 bits of the words from
// data[1] on. Reading stops at the end mark, at the source's block end,
// and when the destination holds capacity - 1 codes.
void String_ConcatTrainerName(String *destination, const String *source) {
  if (!String_Check(destination) || !String_Check(source)) return;
  if (!String_IsTrainerName(source)) {
    String_Concat(destination, source);
    return;
  }
  const u32 lastWord = source->maxSize;  // data[maxSize] is the block's last code
  u32 word = 1, bit = 0;
  // Codes beyond the destination's room are dropped without a report, and one place stays free for
  // the terminator.
  while (word <= lastWord && destination->size + 1u < destination->maxSize) {
    u32 code = (u32)(source->data[word] >> bit) & NAME_END;
    // The code reaches the end of the 15 usable bits. Bit offsets run 0, 9, 3, 12, 6 and back to
    // 0, so five codes fill three words.
    if (bit + NAME_CODE_BITS > NAME_WORD_BITS - 1) {
      word++;
      // At offset 9 the old word gives 6 bits and the new one 3; at 12 it is 3 and 6. At offset 6
      // the code ends exactly with its word, so nothing is joined. Bit 15 must be clear, or it
      // would leak into a joined code.
      if (bit != 6 && word <= lastWord) code |= ((u32)source->data[word] << (NAME_WORD_BITS - bit)) & NAME_END;
      bit -= 6;
    } else {
      bit += NAME_CODE_BITS;
    }
    if (code == NAME_END) break;
    destination->data[destination->size++] = (u16)code;
  }
  destination->data[destination->size] = CHAR_EOS;
}

void String_UpperChar(String *string, u32 index) {
  if (!String_Check(string)) return;
  if (index >= string->size) return;
  u16 &c = string->data[index];
  // Codes 325 to 350 become 299 to 324; any other code stays as it is.
  if (c >= LOWER_A && c <= LOWER_Z) c = (u16)(c - CASE_DISTANCE);
}

} // namespace QZ_NS
