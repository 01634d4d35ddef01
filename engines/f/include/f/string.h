// Heap strings: bounded runs of the game's 16-bit character codes with a
// capacity, a length and a tag that tells a live string from a freed one.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

// The two tags differ by 1, so a freed string cannot pass for a live one. Text ends at 0xFFFF, the
// highest u16 value, and not at a zero as in C strings.
enum : u32 {
  STRING_ALIVE = 0xB6F8D2EC,
  STRING_FREED = 0xB6F8D2ED,
  CHAR_EOS = 0xFFFF,
  CHAR_LINE_BREAK = 0xE000,
  CHAR_TRAINER_NAME = 0xF100,
};

enum : u32 { PADDING_NONE = 0, PADDING_SPACES = 1, PADDING_ZEROES = 2 };

// The header takes 8 bytes and the characters follow in the same block: a capacity of 10 needs 8 +
// 10 * 2 = 28 bytes. Plain assignment copies the header alone, without the characters.
struct String {
  u16 maxSize;
  u16 size;
  u32 integrity;
  u16 data[];
};

String *String_Init(u32 capacity, u32 heapId);
void String_Free(String *string);
void String_Clear(String *string);
void String_Copy(String *destination, const String *source);
String *String_Clone(const String *source, u32 heapId);
void String_FormatInt(String *string, s32 value, u32 digits, u32 paddingMode, u32 charsetMode);
void String_FormatU64(String *string, u64 value, u32 digits, u32 paddingMode, u32 charsetMode);
// Success is reported apart from the result because an s64 has no spare value to mark a failure: 0
// is also a valid number.
s64 String_AtoI(const String *string, s32 *success);
u32 String_Compare(const String *a, const String *b);
u32 String_Length(const String *string);
u32 String_NumLines(const String *string);
void String_CopyLineNum(String *destination, const String *source, u32 line);
void String_AppendChar(String *string, u16 code);
void String_CopyChars(String *destination, const u16 *chars);
void String_CopyNumChars(String *destination, const u16 *chars, u32 count);
void String_ToChars(const String *string, u16 *destination, u32 length);
const u16 *String_GetData(const String *string);
void String_Concat(String *destination, const String *source);
BOOL String_IsTrainerName(const String *string);
void String_ConcatTrainerName(String *destination, const String *source);
void String_UpperChar(String *string, u32 index);

} // namespace QZ_NS
