// Aligned printing, fractions and the prefix search over message files.
#include "m2/print_align.h"

#include <cstddef>

#include "m2/wordset.h"

namespace QZ_NS {

// Prints aligned text and fractions, and finds the lines of a message file that begin with a given
// prefix. PrintFraction places both numbers around a centred separator through PrintNumber and
// PrintStrAligned. A MsgSearch holds a table of files and one work text that MsgSearch_Find reuses
// for each line, so it must be created before searching and freed afterwards.
enum : u32 { FRACTION_MSG_FILE = 266, FRACTION_WORK_CHARS = 10, SEARCH_WORK_CHARS = 128, FRACTION_DIGITS = 8 };

void PrintStrAligned(PrintWindow *printWindow, PrintQueue *queue, s32 x, s32 y, const QJL_StrBuf *str,
                     QJL_Font *font, u16 colour, u32 align) {
  const s32 width = (s32)QJL_FontGetBlockWidth(str, font, 0);
  // With a width of 30 and x at 100, right alignment prints from 70 and centre alignment from 85.
  if (align == ALIGN_RIGHT)
    x -= width;
  else if (align == ALIGN_CENTRE)
    x -= width / 2;
  PrintWindow_Print(printWindow, queue, x, y, str, font, colour);
}

static void PrintNumber(PrintWindow *printWindow, PrintQueue *queue, QJL_Font *font, QJL_MsgData *msg,
                        QJL_WordSet *words, QJL_StrBuf *pattern, QJL_StrBuf *out, u32 index, u32 value, s32 x,
                        s32 y, u16 colour, u32 align) {
  QJL_MsgDataLoadStrbuf(msg, index, pattern);
  WordSetNumber(words, 0, (s32)value, FRACTION_DIGITS, NUMBER_LEFT, TRUE);
  QJL_WordSetFormatStrbuf(words, out, pattern);
  PrintStrAligned(printWindow, queue, x, y, out, font, colour, align);
}

void PrintFraction(PrintWindow *printWindow, PrintQueue *queue, QJL_Font *font, s32 x, s32 y, u16 colour,
                   u32 numerator, u32 denominator, HeapID heapId) {
  QJL_MsgData *msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, FRACTION_MSG_FILE, heapId);
  QJL_WordSet *words = QJL_WordSetSystemCreateDefault(heapId);
  QJL_StrBuf *pattern = QJL_StrBufCreate(FRACTION_WORK_CHARS, heapId);
  QJL_StrBuf *out = QJL_StrBufCreate(FRACTION_WORK_CHARS, heapId);

  QJL_MsgDataLoadStrbuf(msg, 0, pattern);
  // Measured now because PrintNumber loads its own messages into the same pattern text.
  const s32 w = (s32)QJL_FontGetBlockWidth(pattern, font, 0);
  PrintStrAligned(printWindow, queue, x, y, pattern, font, colour, ALIGN_CENTRE);
  // Halves the width just as ALIGN_CENTRE does, so odd widths still line up: with x = 100 and w =
  // 9 the numerator ends at 96 and the denominator starts at 105.
  const s32 left = x - w / 2;
  PrintNumber(printWindow, queue, font, msg, words, pattern, out, 1, numerator, left, y, colour, ALIGN_RIGHT);
  PrintNumber(printWindow, queue, font, msg, words, pattern, out, 2, denominator, left + w, y, colour, ALIGN_LEFT);

  QJL_StrBufFree(out);
  QJL_StrBufFree(pattern);
  QJL_WordSetSystemFree(words);
  QJL_MsgDataFree(msg);
}

MsgSearch *MsgSearch_Create(QJL_MsgData *const *files, u32 fileCount, HeapID heapId) {
  // The file table lies at the end of the struct, so the size grows with the count. At least one
  // slot is allocated, even for no files.
  const u32 bytes = (u32)(offsetof(MsgSearch, files) + sizeof(QJL_MsgData *) * (fileCount ? fileCount : 1));
  MsgSearch *search = (MsgSearch *)QJL_HeapAlloc(heapId, bytes, FALSE);
  search->work = QJL_StrBufCreate(SEARCH_WORK_CHARS, heapId);
  search->fileCount = fileCount;
  // Only the pointers are copied. The files stay the caller's, must outlive the search and are not
  // freed by MsgSearch_Free.
  for (u32 i = 0; i < fileCount; i++) search->files[i] = files[i];
  return search;
}

void MsgSearch_Free(MsgSearch *search) {
  // The work text goes first, since its pointer is lost with the struct.
  QJL_StrBufFree(search->work);
  QJL_HeapFree(search);
}

// Both texts hold at least the prefix's characters and the first that many
// are equal.
static bool StartsWith(const QJL_StrBuf *text, const QJL_StrBuf *prefix) {
  const u32 n = QJL_StrBufGetCharCount(prefix);
  if (QJL_StrBufGetCharCount(text) < n) return false;
  for (u32 i = 0; i < n; i++)
    if (text->chars[i] != prefix->chars[i]) return false;
  return true;
}

u32 MsgSearch_Find(MsgSearch *search, u32 fileIndex, u32, const QJL_StrBuf *prefix, MsgSearchResult *results,
                   u32 maxResults) {
  // Fills every slot before the early return, so unused entries read as MSGSEARCH_NONE even when
  // nothing is found.
  for (u32 i = 0; i < maxResults; i++) results[i] = {MSGSEARCH_NONE, MSGSEARCH_NONE};
  // An empty prefix would match every line, so it finds nothing instead.
  if (QJL_StrBufGetCharCount(prefix) == 0 || fileIndex >= search->fileCount) return 0;
  QJL_MsgData *msg = search->files[fileIndex];
  const u32 lines = QJL_MsgDataGetLineCount(msg);
  u32 found = 0;
  // Stops once the results are full, so a return equal to maxResults may leave later matches
  // unreported.
  for (u32 m = 0; m < lines && found < maxResults; m++) {
    QJL_MsgDataLoadStrbuf(msg, m, search->work);
    if (StartsWith(search->work, prefix)) results[found++] = {fileIndex, m};
  }
  return found;
}

} // namespace QZ_NS
