// Fuzz entry of the word sets: the input is 16-bit units; the first holds
// the slots to number (low byte) and a number's digits and style; then
// pieces ended by 0xFFFF: the pattern, then the texts of slots 0-7. The
// pattern is expanded twice (numbered slots grow), every slot unpacked,
// the marks measured with the letter font and the first units formatted.
#include <cstdint>
#include <cstring>
#include <vector>

#include "m1_fuzz.h"
#include "romfix/fontfix.h"
#include "m1/wordset.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m1fuzz::Heaps();
  m1fuzz::ScratchArchive();
  static const char *paths[1] = {"font.varc"};
  static bool written = false;
  if (!written) written = romfix::WriteFile(paths[0], romfix::Varc({romfix::LetterFont()}));
  QJL_ArcSysInit(paths, 1);
  QJL_StrBufSetTerminator(CHAR_EOM);
  std::vector<u16> units(size / 2);
  if (size >= 2) std::memcpy(units.data(), data, units.size() * 2);
  const u16 head = units.empty() ? 0 : units[0];
  std::vector<std::vector<u16>> pieces(1);
  for (size_t i = 1; i < units.size() && pieces.size() <= 9; i++) {
    if (units[i] == CHAR_EOM) pieces.emplace_back();
    else pieces.back().push_back(units[i]);
  }
  QJL_WordSet *set = QJL_WordSetSystemCreateDefault(0);
  QJL_StrBuf *pattern = QJL_StrBufCreate(256, 0), *out = QJL_StrBufCreate(512, 0), *piece = QJL_StrBufCreate(64, 0);
  for (u16 c : pieces[0]) QJL_StrBufAppend(pattern, c);
  for (size_t s = 1; s < pieces.size(); s++) {
    QJL_StrBufClear(piece);
    for (u16 c : pieces[s]) QJL_StrBufAppend(piece, c);
    QJL_WordSetSetStrbuf(set, (u32)s - 1, piece, head >> 8, head & 1);
    if (head >> (s - 1) & 1) WordSet_SetSlotMarkerFlag(set, (u32)s - 1, (u16)s);
  }
  QJL_WordSetFormatStrbuf(set, out, pattern);
  QJL_WordSetFormatStrbuf(set, out, pattern);
  for (u32 s = 0; s < set->slotCount; s++) QJL_StrBufUncompress(out, set->slots[s].text);
  QJL_Font *font = QJL_FontCreate(0, 0, FONT_STREAMED, 0, 0);
  QJL_WordSetFormatStrbuf(set, out, pattern);
  for (u32 n = 0; n < 9; n++) {
    QJL_StrCmdCountLinesUntilWordSetIndex(out, n);
    QJL_StrCmdGetStrWidthUntilWordSetIndex(out, n, font, n & 1);
  }
  QJL_StrCmdGetWordSetCommandCount(out);
  QJL_FontFree(font);
  for (size_t i = 1; i < units.size() && i < 4; i++)
    QJL_WordSetFormatNumber(out, (s32)(units[i] | (u32)head << 16), head >> 8 & 15, head >> 12 & 3, head >> 14 & 1);
  u16 copy[8];
  pieces[0].push_back(CHAR_EOM);
  wcharsncpy(pieces[0].data(), copy, pieces[0].size() < 8 ? (u32)pieces[0].size() : 8);
  QJL_StrBufFree(piece);
  QJL_StrBufFree(out);
  QJL_StrBufFree(pattern);
  QJL_WordSetSystemFree(set);
  return 0;
}
