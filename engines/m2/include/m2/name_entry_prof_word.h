// The checks a typed name passes before it is taken: it is none of the
// words of the seven stored lists, and it holds fewer than five digits.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

enum : u32 {
  PROF_WORD_ARC = 216,
  PROF_WORD_LISTS = 7,
  PROF_WORD_CHARS = 32,  // an entry, and the text compared
  PROF_WORD_ENTRY_BYTES = PROF_WORD_CHARS * 2,
  PROF_WORD_DIGITS_REFUSED = 5,
};

struct ProfWord {
  u16 *lists[PROF_WORD_LISTS];
  u32 lengths[PROF_WORD_LISTS];  // in bytes
};

ProfWord *ProfWord_LoadLists(HeapID heap);
void ProfWord_FreeLists(ProfWord *set);
BOOL ProfWord_Check(const ProfWord *set, const u16 *text, HeapID heap);
BOOL ProfWord_HasManyDigits(const u16 *text, u32 length, HeapID heap);
BOOL ProfWord_CheckList(const u16 *text, u32 list, HeapID heap, const u16 *words, u32 length);
BOOL ProfWord_Compare(const u16 *a, const u16 *b);

} // namespace QZ_NS
