// Character codes, control codes, string lists and ASCII helpers. The
// digit tables are the ROM's.
#include "f/char_code.h"

#include <cstdint>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/heap.h"
#include "f/message_bank.h"
#include "f/services.h"
#include "f/string.h"

namespace QZ_NS {

namespace {
enum : u32 {
  POWERS = 10,
  HEX_DIGITS = 16,
  CHAR_SPACE = 0x0001,
  CHAR_DIGIT_TOO_BIG = 0x00E2,
  RESOURCE_NAME = 16,
  ASCII_LINE_LIMIT = 256,
};
} // namespace

QZ_MACHDATA static u32 sPowersOfTen[POWERS];
QZ_ASSET(QZ_GAME_CODE, "char_code_sPowersOfTen", sPowersOfTen, "u32")
QZ_MACHDATA static u16 sHexadecimalDigits[HEX_DIGITS];
QZ_ASSET(QZ_GAME_CODE, "char_code_sHexadecimalDigits", sHexadecimalDigits, "u16")

// ---------------------------------------------------------------- code arrays

u16 *CharCode_Copy(u16 *dest, const u16 *src) {
  while (*src != CHAR_EOS) *dest++ = *src++;
  *dest = CHAR_EOS;
  // Returns the terminator's place and not the one after it, so another copy to the result
  // appends.
  return dest;
}

// Copies exactly n codes, even past a CHAR_EOS, and adds no terminator of its own.
u16 *CharCode_CopyNumChars(u16 *dest, const u16 *src, u32 n) {
  for (u32 i = 0; i < n; i++) dest[i] = src[i];
  return dest + n;
}

u32 CharCode_Length(const u16 *codes) {
  u32 n = 0;
  while (codes[n] != CHAR_EOS) n++;
  return n;
}

// The result is 0 for equal and 1 for different; it gives no order. The end is tested after
// equality, so the strings must end together to match.
u32 CharCode_Compare(const u16 *a, const u16 *b) {
  for (;; a++, b++) {
    if (*a != *b) return 1;
    if (*a == CHAR_EOS) return 0;
  }
}

u32 CharCode_CompareNumChars(const u16 *a, const u16 *b, u32 count) {
  for (u32 i = 0;; i++) {
    if (a[i] != b[i]) return 1;
    if (a[i] == CHAR_EOS || i == count) return 0;
  }
}

u16 *CharCode_FillWith(u16 *dest, u16 code, u32 n) {
  for (u32 i = 0; i < n; i++) dest[i] = code;
  return dest + n;
}

u16 *CharCode_FillWithEOS(u16 *dest, u32 n) { return CharCode_FillWith(dest, (u16)CHAR_EOS, n); }

// Digits past the table's ten powers are refused as the table's widest.
u16 *CharCode_FromInt(u16 *dest, u32 value, u32 paddingMode, u32 digits) {
  // The table is indexed by digits - 1, so 0 must not get through.
  if (digits < 1) digits = 1;
  if (digits > POWERS) digits = POWERS;
  // The divisor shrinks tenfold a turn and the loop ends after 1. With 4 digits and spaces, 42
  // yields the digits 0, 0, 4, 2 and is written as two spaces, 4 and 2.
  for (u32 divisor = sPowersOfTen[digits - 1]; divisor != 0; divisor /= 10) {
    // A value too wide for its field shows in the first place: 1234 in 2 digits gives 1234 / 10 =
    // 123, written as CHAR_DIGIT_TOO_BIG, and then 4.
    const u16 digit = (u16)(value / divisor);
    value %= divisor;
    // The first nonzero digit ends the padding, so later zeros are printed. The test for divisor 1
    // makes the value 0 print one digit. In a mode other than zeroes or spaces, leading places
    // write nothing.
    if (paddingMode != PADDING_ZEROES && (digit != 0 || divisor == 1)) paddingMode = PADDING_ZEROES;
    if (paddingMode == PADDING_ZEROES) {
      *dest++ = digit >= 10 ? (u16)CHAR_DIGIT_TOO_BIG : sHexadecimalDigits[digit];
    } else if (paddingMode == PADDING_SPACES) {
      *dest++ = CHAR_SPACE;
    }
  }
  *dest = CHAR_EOS;
  // Points at the terminator, ready for appending. dest needs room for digits + 1 codes.
  return dest;
}

// ---------------------------------------------------------------- control codes

static BOOL IsControl(const u16 *code) {
  // A control code is laid out as the marker, the type, the parameter count and then the
  // parameters.
  if (*code == CHAR_FORMAT_ARG) return TRUE;
  ErrorHandling_AssertFail();
  return FALSE;
}

const u16 *CharCode_SkipFormatArg(const u16 *code) {
  // Other codes come back unmoved, so a loop must step over those itself or it won't advance.
  if (!IsControl(code)) return code;
  // With 2 parameters the code takes 3 + 2 = 5 places.
  return code + 3 + code[2];
}

u32 CharCode_FormatArgType(const u16 *code) {
  IsControl(code);
  return code[1];
}

BOOL CharCode_IsFormatArg(const u16 *code) {
  IsControl(code);
  // The type's high byte is its group: type 0x0103 has group 1 and counts, 0x0203 does not.
  const u32 high = code[1] >> 8;
  return high == 0x01 || high == 0x05 || high == 0x06;
}

u32 CharCode_FormatArgParam(const u16 *code, u32 param) {
  IsControl(code);
  if (param >= code[2]) {
    ErrorHandling_AssertFail();
    return 0;  // no such parameter: nothing past the code is read
  }
  return code[3 + param];
}

// ---------------------------------------------------------------- string lists

StringList *StringList_New(u32 count, u32 heapId) {
  // The extra record is the end marker.
  StringList *list = (StringList *)Heap_Alloc(heapId, (count + 1) * sizeof(StringList));
  if (!list) return nullptr;
  // A null text marks a free entry.
  for (u32 i = 0; i < count; i++) list[i] = {nullptr, 0};
  list[count].text = (String *)(uintptr_t)STRING_LIST_END;
  // The end marker's index keeps the heap's id, which HeapOf reads back when a string is cloned
  // into the list.
  list[count].index = (intptr_t)heapId;
  return list;
}

// The marker is a number cast to a pointer, so this test must come before text is used as a
// String.
static BOOL IsEnd(const StringList *entry) { return entry->text == (String *)(uintptr_t)STRING_LIST_END; }

void StringList_Free(StringList *list) {
  // Entries fill from the front, so the first null text ends the used ones. The list's strings are
  // freed with it.
  for (StringList *e = list; !IsEnd(e) && e->text; e++) String_Free(e->text);
  Heap_Free(list);
}

static StringList *FirstFree(StringList *list) {
  for (StringList *e = list; !IsEnd(e); e++)
    if (!e->text) return e;
  // The list is full. It doesn't grow, and the end marker is left alone.
  ErrorHandling_AssertFail();
  return nullptr;
}

static u32 HeapOf(const StringList *list) {
  while (!IsEnd(list)) list++;
  return (u32)list->index;
}

// Indexes from 0xFFFFFFF0 up are the menus' negative answers.
static intptr_t IndexOf(u32 index) { return index >= 0xFFFFFFF0u ? (intptr_t)(s32)index : (intptr_t)index; }

StringList *StringList_AddFromMessageBank(StringList *list, MessageLoader *loader, u32 entry, u32 index) {
  StringList *e = FirstFree(list);
  if (!e) return nullptr;
  // If no string comes back, text stays null and the entry still counts as free.
  e->text = MessageLoader_GetNewString(loader, entry);
  e->index = IndexOf(index);
  return e;
}

StringList *StringList_AddFromString(StringList *list, const String *string, u32 index) {
  StringList *e = FirstFree(list);
  if (!e) return nullptr;
  // The clone goes in the list's own heap and the caller keeps the source string.
  e->text = String_Clone(string, HeapOf(list));
  e->index = IndexOf(index);
  return e;
}

StringList *StringList_AddFromEntry(StringList *list, const StringList *entry) {
  StringList *e = FirstFree(list);
  if (!e) return nullptr;
  // The String is shared and not cloned, so only one of the two lists may free it.
  e->text = entry->text;
  e->index = entry->index;
  return e;
}

// ---------------------------------------------------------------- ASCII

u32 Ascii_Length(const char *text) { return (u32)std::strlen(text); }

const char *Ascii_CopyToTerminator(const char *src, char *dest, char terminator) {
  for (u32 i = 0; i < ASCII_LINE_LIMIT; i++) {
    const char c = src[i];
    if (c == terminator || c == 0) {
      dest[i] = 0;
      // The result points past the terminator, and past both characters of a CR LF pair when CR is
      // the terminator. In "ab", CR, LF, "cd" it is src + 4, with "ab" in dest.
      return src + i + (c == '\r' && terminator == '\r' && src[i + 1] == '\n' ? 2 : 1);
    }
    dest[i] = c;
  }
  // No terminator came within the limit; dest then holds 256 characters and no ending NUL.
  return nullptr;
}

s32 Ascii_ConvertToInt(const char *text) {
  const s32 length = (s32)std::strlen(text);
  s32 sum = 0, place = 1;
  // Works from the last character: "-12" adds 2, then 1 * 10, and the minus sign in front turns 12
  // into -12.
  for (s32 i = length - 1; i >= 0; i--, place *= 10) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      sum += (c - '0') * place;
    } else if (i != 0) {
      // A character other than a digit past the first place fails the text, with the same result
      // as "-1" gives.
      return -1;
    } else if (c == '-') {
      sum = -sum;
    }
  }
  return sum;
}

void Ascii_SetResourceName(char *field, const char *name) {
  std::memset(field, 0, RESOURCE_NAME);
  const u32 n = (u32)std::strlen(name);
  // A name of exactly 16 characters fills the field and leaves no NUL, so readers must limit
  // themselves to the field's size. A longer one is reported and cut.
  if (n > RESOURCE_NAME) ErrorHandling_AssertFail();
  std::memcpy(field, name, n > RESOURCE_NAME ? RESOURCE_NAME : n);
}

BOOL IsFullWidthChar(u16 code) { return code <= CHAR_FULL_WIDTH_LAST; }

}  // namespace QZ_NS
