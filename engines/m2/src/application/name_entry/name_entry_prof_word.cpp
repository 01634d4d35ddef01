// The name entry's word checks: the seven stored word lists, unpacked and
// descrambled, against a folded copy of the name, and the count of digits.
#include <cstring>

#include "base/qz_formats.h"

#include "m2/arc.h"
#include "m2/name_entry_prof_word.h"
#include "m2/random.h"
#include "m2/strbuf.h"

namespace QZ_NS {

namespace {

u16 *LoadList(u32 list, HeapID heap, u32 *length) {
  u16 *words = (u16 *)QJL_ArcSysReadHeapNewLZGetLen(PROF_WORD_ARC, list, TRUE, heap, length);
  _decryptData(words, *length, QZ_M2_PROFWORD_SEED);
  return words;
}

// Kana to their plain forms and letters to upper case, as the lists store them.
u16 Fold(u16 c) {
  if (c >= 0x30A1 && c <= 0x30F4) return (u16)(c - 0x60);
  if (c >= 0x61 && c <= 0x7A) return (u16)(c - 0x20);
  if (c >= 0xFF41 && c <= 0xFF5A) return (u16)(c + 0x100);
  if (c >= 0xFF21 && c <= 0xFF3A) return (u16)(c + 0x120);
  if (c >= 0xE0 && c <= 0xFE) return (u16)(c - 0x20);
  return c;
}

bool IsDigit(u16 c) { return (c >= 0x30 && c <= 0x39) || (c >= 0xFF10 && c <= 0xFF19); }

}  // namespace

ProfWord *ProfWord_LoadLists(HeapID heap) {
  ProfWord *set = (ProfWord *)QJL_HeapAlloc(heap, sizeof(ProfWord), TRUE);
  for (u32 i = 0; i < PROF_WORD_LISTS; i++) set->lists[i] = LoadList(i, heap, &set->lengths[i]);
  return set;
}

void ProfWord_FreeLists(ProfWord *set) {
  if (!set) return;
  for (u16 *list : set->lists)
    if (list) QJL_HeapFree(list);
  QJL_HeapFree(set);
}

BOOL ProfWord_Compare(const u16 *a, const u16 *b) {
  const u16 eom = QJL_StrBufGetTerminator();
  for (u32 i = 0; i < PROF_WORD_CHARS; i++) {
    if (a[i] != b[i]) return FALSE;
    if (a[i] == eom) return TRUE;
  }
  return FALSE;
}

BOOL ProfWord_CheckList(const u16 *text, u32 list, HeapID heap, const u16 *words, u32 length) {
  u16 *loaded = nullptr;
  if (!words) {
    if (list >= PROF_WORD_LISTS) return FALSE;
    words = loaded = LoadList(list, heap, &length);
  }
  BOOL found = FALSE;
  const u32 count = length / PROF_WORD_ENTRY_BYTES;
  for (u32 e = 0; e < count && !found; e++) found = ProfWord_Compare(text, words + e * PROF_WORD_CHARS);
  if (loaded) QJL_HeapFree(loaded);
  return found;
}

BOOL ProfWord_Check(const ProfWord *set, const u16 *text, HeapID heap) {
  // The copy stops at the name's terminator: what lies beyond it can't
  // change a comparison, and the caller's block may be shorter than 32.
  const u16 eom = QJL_StrBufGetTerminator();
  u16 folded[PROF_WORD_CHARS];
  bool ended = false;
  for (u32 i = 0; i < PROF_WORD_CHARS; i++) {
    folded[i] = ended ? eom : Fold(text[i]);
    if (!ended && text[i] == eom) ended = true;
  }
  for (u32 i = 0; i < PROF_WORD_LISTS; i++) {
    const BOOL hit = set ? ProfWord_CheckList(folded, i, heap, set->lists[i], set->lengths[i])
                         : ProfWord_CheckList(folded, i, heap, nullptr, 0);
    if (hit) return TRUE;
  }
  return FALSE;
}

BOOL ProfWord_HasManyDigits(const u16 *text, u32 length, HeapID) {
  u16 copy[PROF_WORD_CHARS] = {};
  if (length > PROF_WORD_CHARS) length = PROF_WORD_CHARS;
  std::memcpy(copy, text, length * sizeof(u16));
  u32 digits = 0;
  for (u16 c : copy)
    if (IsDigit(c) && ++digits >= PROF_WORD_DIGITS_REFUSED) return TRUE;
  return FALSE;
}

} // namespace QZ_NS
