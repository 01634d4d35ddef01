// Bare runs of character codes ended by 0xFFFF, the embedded control codes
// (0xFFFE, type, parameter count, parameters), the labelled lists behind the
// menus, and a few helpers for 8-bit ASCII text.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct MessageLoader;
struct String;

enum : u32 {
  CHAR_FORMAT_ARG = 0xFFFE,
  CHAR_FULL_WIDTH_LAST = 0x0120,
  STRING_LIST_END = 0xFFFFFFFF,
};

u16 *CharCode_Copy(u16 *dest, const u16 *src);
u16 *CharCode_CopyNumChars(u16 *dest, const u16 *src, u32 n);
u32 CharCode_Length(const u16 *codes);
u32 CharCode_Compare(const u16 *a, const u16 *b);
u32 CharCode_CompareNumChars(const u16 *a, const u16 *b, u32 count);
u16 *CharCode_FillWith(u16 *dest, u16 code, u32 n);
u16 *CharCode_FillWithEOS(u16 *dest, u32 n);
u16 *CharCode_FromInt(u16 *dest, u32 value, u32 paddingMode, u32 digits);

const u16 *CharCode_SkipFormatArg(const u16 *code);
u32 CharCode_FormatArgType(const u16 *code);
BOOL CharCode_IsFormatArg(const u16 *code);
u32 CharCode_FormatArgParam(const u16 *code, u32 param);

struct StringList {
  String *text;  // STRING_LIST_END in the end entry
  intptr_t index;  // the heap id in the end entry
};

StringList *StringList_New(u32 count, u32 heapId);
void StringList_Free(StringList *list);
StringList *StringList_AddFromMessageBank(StringList *list, MessageLoader *loader, u32 entry, u32 index);
StringList *StringList_AddFromString(StringList *list, const String *string, u32 index);
StringList *StringList_AddFromEntry(StringList *list, const StringList *entry);

u32 Ascii_Length(const char *text);
const char *Ascii_CopyToTerminator(const char *src, char *dest, char terminator);
s32 Ascii_ConvertToInt(const char *text);
void Ascii_SetResourceName(char *field, const char *name);
BOOL IsFullWidthChar(u16 code);

}  // namespace QZ_NS
