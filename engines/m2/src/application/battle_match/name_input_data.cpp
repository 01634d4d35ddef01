// The name entry's screens and its input data (archive 120): five keyboards,
// three word tables of four forms per row, the conversion table of related
// characters, and the check that a given name can be typed at all. Counts
// and sizes read from a member never reach past it; rows past a table's
// count and keyboards past the fifth are answered as "not found".
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/heap.h"
#include "m2/name_input_data.h"
#include "m2/name_input_graphic.h"
#include "m2/strbuf.h"
#include "m2/wifibattlematch_util.h"

namespace QZ_NS {

// ---------------------------------------------------------------- graphics set

QZ_MACHDATA static QJL_BGSysVRAMBanks sVRAMConfig = {};
QZ_ASSET(QZ_GAME_CODE, "name_input_data_sVRAMConfig", sVRAMConfig, "s32")
QZ_MACHDATA static QJL_BGSysLCDConfig sLCDConfig = {};
QZ_ASSET(QZ_GAME_CODE, "name_input_data_sLCDConfig", sLCDConfig, "s32")
QZ_MACHDATA static WifiBattleMatchBGSetup sBGSetups[WBM_BG_SETUPS] = {};
QZ_ASSET(QZ_GAME_CODE, "name_input_data_sBGSetups", sBGSetups, "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2")
QZ_MACHDATA static ClActSysSetup sClActSysSetup = {};
QZ_ASSET(QZ_GAME_CODE, "name_input_data_sClActSysSetup", sClActSysSetup, "s16*4,u8*4,u32,u16*6")

QZ_MACHDATA static WifiBattleMatchScreenTables sTables = {&sVRAMConfig, &sLCDConfig, sBGSetups, &sClActSysSetup};

// The result is a WifiBattleMatchGraphic under another type; the casts in the other functions rely
// on that. It has to be freed with the same sTables it was created from, as
// NameInputGraphic_Delete does.
NameInputGraphic *NameInputGraphic_Create(u32 displayLayout, HeapID heap) {
  return (NameInputGraphic *)WifiBattleMatchGraphic_CreateFrom(&sTables, displayLayout, heap);
}
void NameInputGraphic_Main(NameInputGraphic *) { ClActSys_Draw(); }
void NameInputGraphic_Delete(NameInputGraphic *graphic) {
  WifiBattleMatchGraphic_FreeFrom((WifiBattleMatchGraphic *)graphic, &sTables);
}
ClActUnit *NameInputGraphic_GetClActUnit(NameInputGraphic *graphic) {
  return graphic ? ((WifiBattleMatchGraphic *)graphic)->unit : nullptr;
}

// ---------------------------------------------------------------- loading

// A counted table: its count held to the rows its member carries, so that
// nothing reads past a short member.
static void *LoadCounted(u32 member, u32 rowBytes, HeapID heap) {
  // Never returns an unreadable table: a missing member, or one too short for its count, is
  // replaced by a block of two bytes with count 0, so the searches simply find nothing.
  u32 length = 0;
  u16 *block = (u16 *)QJL_ArcSysReadHeapNewLZGetLen(NAME_INPUT_ARC, member, FALSE, heap, &length);
  if (!block || length < 2) {
    if (block) QJL_HeapFree(block);
    block = (u16 *)QJL_HeapAlloc(heap, 2, TRUE);
    block[0] = 0;
    length = 2;
  }
  // The first two bytes are the count and the rest is rows; a broken last row is not counted. With
  // rows of 8 bytes, a member of 50 bytes holds (50 - 2) / 8 = 6, so a claimed 10 is cut to 6.
  const u32 rows = (length - 2) / rowBytes;
  if (block[0] > rows) {
    std::fprintf(stderr, "qzport: name input member %u claims %u rows but holds %u\n", member, block[0], rows);
    block[0] = (u16)rows;
  }
  return block;
}

// Characters are 16 bits wide, hence the factor of 2 for bytes. ROW_CHARS counts characters
// instead, because WordForm steps through the table with a u16 pointer.
constexpr u32 FORM_BYTES = (u32)NAME_INPUT_FORM_CHARS * 2, ROW_CHARS = (u32)NAME_INPUT_FORMS * (u32)NAME_INPUT_FORM_CHARS;

NameInputKeyboards *NameInputData_LoadKeyboards(HeapID heap) {
  auto *k = (NameInputKeyboards *)QJL_HeapAlloc(heap, sizeof(NameInputKeyboards), TRUE);
  for (u32 i = 0; i < NAME_INPUT_KEYBOARDS; i++) {
    u32 length = 0;
    auto *t = (NameInputKeyboard *)QJL_ArcSysReadHeapNewLZGetLen(NAME_INPUT_ARC, i, TRUE, heap, &length);
    // A member shorter than the header is replaced by an empty keyboard, so every place in tables
    // holds a readable block and the name check can walk them without testing for null.
    if (!t || length < sizeof(NameInputKeyboard)) {
      if (t) QJL_HeapFree(t);
      t = (NameInputKeyboard *)QJL_HeapAlloc(heap, sizeof(NameInputKeyboard), TRUE);
      t->width = t->height = 0;
    } else if (4 + 2u * t->width * t->height > length) {
      // The size is the 4 bytes of width and height plus 2 per character: 10 x 5 characters need 4
      // + 100 = 104 bytes, and a member of 103 is refused.
      std::fprintf(stderr, "qzport: keyboard %u claims %u x %u characters in %u bytes; it is left empty\n", i,
                   t->width, t->height, length);
      // With both sizes at 0 every position is outside the keyboard, so GetChar answers with the
      // blank and never reaches the characters.
      t->width = t->height = 0;
    }
    k->tables[i] = t;
  }
  return k;
}

void NameInputData_FreeKeyboards(NameInputKeyboards *keyboards) {
  if (!keyboards) return;
  for (NameInputKeyboard *t : keyboards->tables)
    if (t) QJL_HeapFree(t);
  QJL_HeapFree(keyboards);
}

const NameInputKeyboard *NameInputData_GetKeyboard(const NameInputKeyboards *keyboards, u32 index) {
  // An index past the last keyboard gives null, which the width, height and character functions
  // below all accept.
  return keyboards && index < NAME_INPUT_KEYBOARDS ? keyboards->tables[index] : nullptr;
}
u16 NameInputKeyboard_GetWidth(const NameInputKeyboard *table) { return table ? table->width : 0; }
u16 NameInputKeyboard_GetHeight(const NameInputKeyboard *table) { return table ? table->height : 0; }

// The characters start directly behind the header, without a pointer of their own.
static const u16 *Keys(const NameInputKeyboard *table) { return (const u16 *)(table + 1); }

u16 NameInputKeyboard_GetChar(const NameInputKeyboard *table, u32 column, u32 row) {
  // Both are narrowed to 16 bits before the range test, so a cursor that moved to -1 arrives as
  // 65535 and falls outside any smaller keyboard.
  const u16 c = (u16)column, r = (u16)row;
  if (!table || c >= table->width || r >= table->height) return NAME_INPUT_EMPTY;
  // The characters are stored row by row: on a keyboard 10 wide, column 3 of row 2 is character 3
  // + 2 x 10 = 23.
  return Keys(table)[c + (u32)r * table->width];
}

NameInputWordTable *NameInputData_LoadWordTable(u32 k, HeapID heap) {
  // One row here is a full set of forms, while a row of the conversion table is a single group of
  // characters; LoadCounted needs the right size to hold the count.
  return (NameInputWordTable *)LoadCounted(NAME_INPUT_WORD_TABLE_FIRST + k, (u32)NAME_INPUT_FORMS * (u32)FORM_BYTES, heap);
}
void NameInputData_FreeWordTable(NameInputWordTable *table) {
  if (table) QJL_HeapFree(table);
}

NameInputConvTable *NameInputData_LoadConvTable(HeapID heap) {
  return (NameInputConvTable *)LoadCounted(NAME_INPUT_CONV_TABLE_MEMBER, FORM_BYTES, heap);
}
void NameInputData_FreeConvTable(NameInputConvTable *table) {
  if (table) QJL_HeapFree(table);
}

// ---------------------------------------------------------------- word tables

static const u16 *WordForm(const NameInputWordTable *table, u16 row, u32 form) {
  // The row is tested against the held count, but the form is not: callers must pass one that
  // exists. With four forms per row, form 2 of row 5 starts 5 x 4 + 2 = 22 forms into the table.
  if (!table || row >= table->count) return nullptr;
  return (const u16 *)(table + 1) + (u32)row * ROW_CHARS + form * NAME_INPUT_FORM_CHARS;
}

// Compares the text with form 0 of each row and returns the first that fits. Row 0 is a valid
// answer, so a failure is NAME_INPUT_NONE and must be tested for by that value.
u16 NameInputWordTable_Find(const NameInputWordTable *table, const u16 *text) {
  if (!table || !text) return NAME_INPUT_NONE;
  const u16 eom = QJL_StrBufGetTerminator();
  for (u16 row = 0; row < table->count; row++) {
    const u16 *f = WordForm(table, row, 0);
    bool match = true;
    for (u32 p = 0; p < NAME_INPUT_FORM_CHARS; p++) {
      // Forms are padded with blanks while the text ends in a terminator, so this pair counts as
      // equal. Form A, B, blank fits the text A, B; the text A fails at the second place and A, B,
      // C at the third.
      if (f[p] == NAME_INPUT_EMPTY && text[p] == eom) break;  // the form ends where the text does
      if (f[p] != text[p] || text[p] == eom) {
        match = false;
        break;
      }
    }
    if (match) return row;
  }
  return NAME_INPUT_NONE;
}

// Up to three characters and the terminator, out[room - 1] always the
// terminator; the length counts the leading non-blank characters.
static BOOL CopyForm(const NameInputWordTable *table, u16 row, u32 form, u16 *out, u32 room, u32 *outLength) {
  const u16 eom = QJL_StrBufGetTerminator();
  const u16 *f = WordForm(table, row, form);
  u32 n = 0;
  if (out && room) {
    // The test n + 1 < room keeps one place for the terminator: with room for 4, at most 3
    // characters are copied. A row past the count gives a null form, and out then holds only the
    // terminator.
    while (f && n < NAME_INPUT_FORM_CHARS && n + 1 < room && f[n] != eom) {
      out[n] = f[n];
      n++;
    }
    out[n] = eom;
    out[room - 1] = eom;
  }
  // Blanks from the padding are copied but not counted, so a form of one character gives length 1.
  // The return value tells whether the form has anything in it; without an out buffer it is always
  // FALSE.
  u32 length = 0;
  while (length < n && out[length] != NAME_INPUT_EMPTY) length++;
  if (outLength) *outLength = length;
  return length != 0;
}

void NameInputWordTable_GetForm0(const NameInputWordTable *table, u16 row, u16 *out, u32 room, u32 *outLength) {
  CopyForm(table, row, 0, out, room, outLength);
}
BOOL NameInputWordTable_GetForm1(const NameInputWordTable *table, u16 row, u16 *out, u32 room, u32 *outLength) {
  return CopyForm(table, row, 1, out, room, outLength);
}
BOOL NameInputWordTable_GetForm2(const NameInputWordTable *table, u16 row, u16 *out, u32 room, u32 *outLength) {
  return CopyForm(table, row, 2, out, room, outLength);
}
BOOL NameInputWordTable_GetForm3(const NameInputWordTable *table, u16 row, u16 *out, u32 room, u32 *outLength) {
  return CopyForm(table, row, 3, out, room, outLength);
}

// ---------------------------------------------------------------- conversion table

static const u16 *Variants(const NameInputConvTable *table) { return (const u16 *)(table + 1); }

// Goes round the group that holds c and gives the next character that is not blank. On FALSE, out
// is left alone, and a blank is refused at once because the padding of nearly any group would
// match it.
BOOL NameInputConvTable_GetNext(const NameInputConvTable *table, u16 c, u16 *out) {
  if (!table || c == NAME_INPUT_EMPTY) return FALSE;
  for (u32 e = 0; e < table->count; e++) {
    const u16 *v = Variants(table) + e * NAME_INPUT_FORM_CHARS;
    for (u32 n = 0; n < NAME_INPUT_FORM_CHARS; n++) {
      if (v[n] != c) continue;
      // The steps wrap round and the last one lands on c itself, so a character alone in its group
      // is returned unchanged. In a group of A, B, blank, blank, starting from B passes both
      // blanks and gives A.
      for (u32 step = 1; step <= NAME_INPUT_FORM_CHARS; step++) {
        const u16 next = v[(n + step) % NAME_INPUT_FORM_CHARS];
        if (next != NAME_INPUT_EMPTY) {
          *out = next;
          return TRUE;
        }
      }
    }
  }
  return FALSE;
}

// ---------------------------------------------------------------- name check

static BOOL OnTypingKeyboard(const NameInputKeyboards *k, u16 c) {
  // Only the first four keyboards count as typing keyboards; a character found on the fifth alone
  // must be in the conversion table to pass.
  for (u32 i = 0; i < 4; i++) {
    const NameInputKeyboard *t = k->tables[i];
    for (u32 n = 0; n < (u32)t->width * t->height; n++)
      if (Keys(t)[n] == c) return TRUE;
  }
  return FALSE;
}
static BOOL InConvTable(const NameInputConvTable *conv, u16 c) {
  for (u32 i = 0; i < (u32)conv->count * NAME_INPUT_FORM_CHARS; i++)
    if (Variants(conv)[i] == c) return TRUE;
  return FALSE;
}

// Loads and frees all keyboards and the conversion table on each call, which makes it a check for
// a finished name rather than for every frame.
BOOL NameInputData_IsNameValid(const u16 *chars, HeapID heap) {
  const HeapID top = (HeapID)(heap | 0x8000);
  NameInputKeyboards *k = NameInputData_LoadKeyboards(top);
  NameInputConvTable *conv = NameInputData_LoadConvTable(top);
  BOOL ok = TRUE;
  // Stops at the first character found in neither place. An empty name passes, and chars must end
  // in the terminator, because no length limits the loop.
  for (u32 i = 0; ok && chars[i] != QJL_StrBufGetTerminator(); i++)
    ok = OnTypingKeyboard(k, chars[i]) || InConvTable(conv, chars[i]);
  NameInputData_FreeConvTable(conv);
  NameInputData_FreeKeyboards(k);
  return ok;
}

} // namespace QZ_NS
