// Message files: numbered, scrambled messages in one or more languages, one
// member of a message archive, preloaded by language or streamed.
#pragma once
#include "base/qz_types.h"
#include "m1/arc.h"
#include "m1/heap.h"
#include "m1/strbuf.h"

namespace QZ_NS {

enum : u32 { MSG_LOAD_STREAMED = 0, MSG_LOAD_PRELOADED = 1, MSG_HEADER_BYTES = 12 };

struct QJL_MsgEntry {
  u32 offset;  // from the language block's start
  u16 length;  // units, the terminator included
  u16 unused;
};

struct QJL_MsgData {
  u8 *header;  // 12 bytes, then the language offsets
  u8 *block;   // the current language's block (preloaded)
  QJL_MsgEntry entry;
  u32 memberOffset;
  QJL_ArcTool *arcHandle;  // null over a file in memory
  u16 heapId;
  u8 language;
  u8 preloaded;
  // What the file's numbers are checked against: the member's bytes (none
  // for a file in memory, whose header and block sizes bound it) and the
  // loaded block's.
  u32 memberBytes;
  u32 blockBytes;
  u16 arcId, datId;
  u8 warned;
};

QJL_MsgData *QJL_MsgSysLoadData(u32 preload, ARCID arc, u32 member, HeapID heap);
QJL_MsgData *QJL_MsgDataCreateFromHandle(void *memory, HeapID heap);
void QJL_MsgDataFree(QJL_MsgData *msg);
void QJL_MsgDataLoadStrbuf(QJL_MsgData *msg, u32 number, QJL_StrBuf *buf);
QJL_StrBuf *QJL_MsgDataLoadStrbufNew(QJL_MsgData *msg, u32 number);
u16 *QJL_MsgDataLoadRawStr(QJL_MsgData *msg, u32 number, u16 *dst, u32 max);
u32 QJL_MsgDataGetLineCount(const QJL_MsgData *msg);
void QJL_MsgDataSetDefaultLangID(u8 lang);
u8 QJL_MsgDataGetDefaultLangID(void);
// Unscrambles count units of message number in place; returns the first
// decoded terminator's position, or count.
u32 QJL_MsgDataDecryptString(u16 *units, u32 count, u32 number);

} // namespace QZ_NS
