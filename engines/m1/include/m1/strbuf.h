// Heap strings of 16-bit text codes ended by the library's terminator, and
// their conversion to the Shift-JIS byte code.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"

namespace QZ_NS {

enum : u32 { STRBUF_CHECK = 0xB6F8D2ECu };

struct QJL_StrBuf {
  u16 capacity;  // cells, the terminator included
  u16 length;
  u32 checkWord;  // STRBUF_CHECK while the buffer lives
  u16 chars[1];   // capacity + 1 of them in the block
};

void QJL_StrBufSetTerminator(u16 code);
u16 QJL_StrBufGetTerminator(void);
QJL_StrBuf *QJL_StrBufCreate(u32 capacity, HeapID heap);
void QJL_StrBufFree(QJL_StrBuf *buf);
void QJL_StrBufClear(QJL_StrBuf *buf);
void QJL_StrBufCopy(QJL_StrBuf *dst, const QJL_StrBuf *src);
QJL_StrBuf *QJL_StrBufClone(const QJL_StrBuf *src, HeapID heap);
BOOL QJL_StrBufCmp(const QJL_StrBuf *a, const QJL_StrBuf *b);
u32 QJL_StrBufGetCharCount(const QJL_StrBuf *buf);
void QJL_StrBufInsertTerminator(QJL_StrBuf *buf, u32 index);
void QJL_StrBufLoadString(QJL_StrBuf *buf, const u16 *src);
void QJL_StrBufLoadFixedString(QJL_StrBuf *buf, const u16 *src, u32 count);
void QJL_StrBufCopyString(QJL_StrBuf *buf, const u16 *src, u32 count);
void QJL_StrBufStoreString(const QJL_StrBuf *buf, u16 *dst, u32 count);
u16 *QJL_StrBufGetStringPtr(QJL_StrBuf *buf);
void QJL_StrBufConcat(QJL_StrBuf *dst, const QJL_StrBuf *src);
void QJL_StrBufAppend(QJL_StrBuf *buf, u16 code);

// Control codes: 0xF000, the command word (category high byte, index low
// byte), the parameter count and the parameters.
enum : u16 { STRCMD_IDENT = 0xF000 };
BOOL QJL_StrCmdIsWordSet(const u16 *p);
// The next character after p; a code whose parameters run past `end` ends
// the walk at `end`.
const u16 *QJL_StrCmdSkipCommand(const u16 *p, const u16 *end);
u32 QJL_StrCmdGetWordSetCommandCount(const QJL_StrBuf *buf);
// Shift-JIS: one or two bytes a character; returns 1 when it wrote two.
// The terminator writes a 0 byte and sets *end when end is given.
BOOL CharUnicodeToSjis(const u16 *ch, u8 *dst, u8 *end);
void StrUnicodeToSjis(const u16 *src, u8 *dst, u32 count);

} // namespace QZ_NS
