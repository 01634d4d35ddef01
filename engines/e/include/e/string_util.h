// The engine's text: 16-bit codes of the game's character set ended by
// 0xFFFF, the heap String with capacity, length and a live tag, integer
// formatting, packed trainer names and the functions on bare code arrays.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

enum : u32 {
  CHAR_END = 0xFFFF,
  CHAR_CONTROL = 0xFFFE,
  CHAR_LINE_BREAK = 0xE000,
  CHAR_TRAINER_NAME = 0xF100,
  CHAR_BLANK_SET0 = 0x0001,
  CHAR_MINUS_SET0 = 0x00F1,
  CHAR_DIGIT_OVERFLOW = 0x00E2,
  CHAR_DIGIT0_SET0 = 0x00A2,
  CHAR_DIGIT0_SET1 = 0x0121,
  CHAR_LOWER_A = 0x0145,
  CHAR_LOWER_Z = 0x015E,
  CHAR_MINUS_SET1 = 0x01BE,
  CHAR_BLANK_SET1 = 0x01E2,
  CHAR_BLANK_SET1_WIDE = 0x01DE,  // the 64-bit formatting's; static never replaces it
  STRING_TAG_LIVE = 0xB6F8D2EC,
  STRING_TAG_FREED = 0xB6F8D2ED,
};

// The block's header; `capacity` + 1 codes follow it.
struct String {
  u16 capacity;
  u16 length;
  u32 tag;
};

enum : u32 { FORMAT_LEFT = 0, FORMAT_SPACES = 1, FORMAT_ZEROES = 2 };

String *String_New(u32 capacity, u32 heapId);
void String_Delete(String *s);
String *String_SetEmpty(String *s);
void String_Copy(String *dest, const String *src);
String *String_Dup(const String *s, u32 heapId);
void String_Cat(String *dest, const String *src);
u32 String_Compare(const String *a, const String *b);
u16 String_GetLength(const String *s);
u32 String_CountLines(const String *s);
void String_GetLineN(String *dest, const String *src, u32 n);
void String_AddChar(String *s, u16 code);
void String_UpperCharN(String *s, u32 index);
u16 *String_cstr(String *s);
const u16 *String_cstr(const String *s);
String *String16_FormatInteger(String *s, s32 value, u32 digits, u32 mode, u32 set);
String *String16_FormatUnsignedLongLong(String *s, u64 value, u32 digits, u32 mode, u32 set);
s64 String_atoi(const String *s, BOOL *success);
String *CopyU16ArrayToString(String *s, const u16 *codes);
String *CopyU16ArrayToStringN(String *s, const u16 *codes, u32 n);
void CopyStringToU16Array(const String *s, u16 *dest, u32 destLength);
BOOL String_IsTrainerName(const String *s);
void String_Cat_HandleTrainerName(String *dest, const String *src);
void String_RadioAddStatic(String *s, u32 percentage);

u16 *CopyU16StringArray(u16 *dest, const u16 *src);
u16 *CopyU16StringArrayN(u16 *dest, const u16 *src, u32 n);
u32 StringLength(const u16 *codes);
u32 StringNotEqual(const u16 *a, const u16 *b);
u32 StringNotEqualN(const u16 *a, const u16 *b, u32 n);
u16 *StringFill(u16 *codes, u16 code, u32 count);
u16 *StringFillEOS(u16 *codes, u32 count);
// Returns the end code written, or `codes` unchanged when the digit count
// has no power of ten.
u16 *ConvertUIntToDecimalString(u16 *codes, u32 value, u32 mode, u32 digits);

} // namespace QZ_NS
