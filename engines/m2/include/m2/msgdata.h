// Message files: numbered, scrambled messages in one or more languages, one
// member of a message archive, preloaded by language or read on demand.
#pragma once
#include "base/qz_types.h"
#include "m2/arc.h"
#include "m2/heap.h"
#include "m2/strbuf.h"

namespace QZ_NS {

enum : u32 { MSG_LOAD_STREAMED = 0, MSG_LOAD_PRELOADED = 1, MSG_HEADER_BYTES = 12 };

struct QJL_MsgEntry {
  u32 offset;  // from the language block's start
  u16 length;  // characters, the terminator included
  u16 attributes;
};

struct QJL_MsgData {
  u8 *header;  // 12 bytes, then langCount offsets
  u8 *block;   // the current language block (preloaded)
  QJL_MsgEntry entry;
  u32 dataOffset;
  QJL_ArcTool *arcHandle;  // null over an in-memory image
  u16 heapId;
  u8 language;
  u8 preloaded;
  // Bounds of what the file holds, for checking its numbers: the member's
  // bytes (0 over an in-memory image, which is the caller's) and those of
  // the loaded block.
  u32 memberSize;
  u32 blockBytes;
  u16 arcId, datId;
  u8 warned;
};

QJL_MsgData *QJL_MsgSysLoadData(u32 loadType, ARCID arc, u32 datId, HeapID heap);
QJL_MsgData *QJL_MsgDataCreateFromHandle(void *image, HeapID heap);
void QJL_MsgDataFree(QJL_MsgData *msg);
u32 QJL_MsgDataGetLineCount(const QJL_MsgData *msg);
void QJL_MsgDataLoadStrbuf(QJL_MsgData *msg, u32 index, QJL_StrBuf *buf);
QJL_StrBuf *QJL_MsgDataLoadStrbufNew(QJL_MsgData *msg, u32 index);
void QJL_MsgDataLoadRawStr(QJL_MsgData *msg, u32 index, u16 *dst, u32 limit);
void QJL_MsgDataSetDefaultLangID(u8 lang);
u8 QJL_MsgDataGetDefaultLangID(void);
// Descrambles count characters of message index in place; returns the
// text's length (the first terminator's position, or count).
u32 QJL_MsgDataDescramble(u16 *chars, u32 count, u32 index);

} // namespace QZ_NS
