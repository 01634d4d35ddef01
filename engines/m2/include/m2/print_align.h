// Texts printed left-, right- or centre-aligned at an x position, fractions
// centred on their separator, and the search of a message file's messages
// for those that begin with a typed prefix.
#pragma once
#include "base/qz_types.h"
#include "m2/bmp_menu_list.h"
#include "m2/font.h"
#include "m2/heap.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/strbuf.h"

namespace QZ_NS {

enum : u32 { ALIGN_LEFT = 0, ALIGN_RIGHT = 1, ALIGN_CENTRE = 2, MSGSEARCH_NONE = 0xFFFFFFFFu };

struct MsgSearch {
  QJL_StrBuf *work;
  u32 fileCount;
  QJL_MsgData *files[1];  // fileCount of them in the block
};

struct MsgSearchResult {
  u32 fileIndex;
  u32 msgIndex;
};

void PrintStrAligned(PrintWindow *printWindow, PrintQueue *queue, s32 x, s32 y, const QJL_StrBuf *str,
                     QJL_Font *font, u16 colour, u32 align);
void PrintFraction(PrintWindow *printWindow, PrintQueue *queue, QJL_Font *font, s32 x, s32 y, u16 colour,
                   u32 numerator, u32 denominator, HeapID heapId);
MsgSearch *MsgSearch_Create(QJL_MsgData *const *files, u32 fileCount, HeapID heapId);
void MsgSearch_Free(MsgSearch *search);
u32 MsgSearch_Find(MsgSearch *search, u32 fileIndex, u32 ignored, const QJL_StrBuf *prefix,
                   MsgSearchResult *results, u32 maxResults);

} // namespace QZ_NS
