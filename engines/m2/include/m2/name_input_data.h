// The name entry's input data (archive 120): the word tables that compose
// characters, and the conversion table that cycles a character through its
// related forms. The tables are read as loaded; their counts never pass
// their members.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

enum : u32 {
  NAME_INPUT_ARC = 120,
  NAME_INPUT_WORD_TABLE_FIRST = 5,  // members 5, 6 and 7
  NAME_INPUT_WORD_TABLES = 3,
  NAME_INPUT_CONV_TABLE_MEMBER = 8,
  NAME_INPUT_FORMS = 4,
  NAME_INPUT_FORM_CHARS = 3,
  NAME_INPUT_NONE = 0xFFFF,  // no row
};
// An empty place of a form or a group.
enum : u16 { NAME_INPUT_EMPTY = 0x3000 };

// A word table: a 16-bit row count, then rows of four forms of three
// characters.
struct NameInputWordTable {
  u16 count;
};
// The conversion table: a 16-bit group count, then groups of three characters.
struct NameInputConvTable {
  u16 count;
};

// A keyboard table: width, height, then width x height characters row by
// row. A table whose size passes its member is loaded empty.
struct NameInputKeyboard {
  u16 width;
  u16 height;
};
enum : u32 { NAME_INPUT_KEYBOARDS = 5 };
struct NameInputKeyboards {
  NameInputKeyboard *tables[NAME_INPUT_KEYBOARDS];
};
NameInputKeyboards *NameInputData_LoadKeyboards(HeapID heap);
void NameInputData_FreeKeyboards(NameInputKeyboards *keyboards);
const NameInputKeyboard *NameInputData_GetKeyboard(const NameInputKeyboards *keyboards, u32 index);
u16 NameInputKeyboard_GetWidth(const NameInputKeyboard *table);
u16 NameInputKeyboard_GetHeight(const NameInputKeyboard *table);
// NAME_INPUT_EMPTY outside the table.
u16 NameInputKeyboard_GetChar(const NameInputKeyboard *table, u32 column, u32 row);
// Every character up to the terminator is on keyboard 0 to 3 or in the
// conversion table.
BOOL NameInputData_IsNameValid(const u16 *chars, HeapID heap);

NameInputWordTable *NameInputData_LoadWordTable(u32 k, HeapID heap);
void NameInputData_FreeWordTable(NameInputWordTable *table);
u16 NameInputWordTable_Find(const NameInputWordTable *table, const u16 *text);
void NameInputWordTable_GetForm0(const NameInputWordTable *table, u16 row, u16 *out, u32 room, u32 *outLength);
BOOL NameInputWordTable_GetForm1(const NameInputWordTable *table, u16 row, u16 *out, u32 room, u32 *outLength);
BOOL NameInputWordTable_GetForm2(const NameInputWordTable *table, u16 row, u16 *out, u32 room, u32 *outLength);
BOOL NameInputWordTable_GetForm3(const NameInputWordTable *table, u16 row, u16 *out, u32 room, u32 *outLength);

NameInputConvTable *NameInputData_LoadConvTable(HeapID heap);
void NameInputData_FreeConvTable(NameInputConvTable *table);
BOOL NameInputConvTable_GetNext(const NameInputConvTable *table, u16 c, u16 *out);

} // namespace QZ_NS
