// Heap strings of 16-bit game character codes, fixed character arrays, the
// in-text control commands and the packed 9-bit strings.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

// Declares a string type whose header and characters share one heap block, with calls to create,
// copy, compare and convert such strings. Raw character arrays enter through the load and copy
// calls and leave through QJL_StrBufStoreString. The command calls walk control sequences inside
// the text by pointer.
struct QJL_Font;

enum : u16 {
  CHAR_EOM = 0xFFFF,
  CHAR_CR = 0xFFFE,
  CHAR_CMD = 0xF000,
  CHAR_PACKED = 0xF100,
};
enum : u32 { STRBUF_CHECK = 0xB6F8D2ECu };

// One block holds the header and the text: with capacity 10, chars starts at byte 8 and 11 codes
// take 22 bytes, 30 in all. Copying the struct by assignment would therefore lose the text.
struct QJL_StrBuf {
  u16 capacity;  // terminator included
  u16 length;
  u32 checkWord;
  u16 chars[1];  // capacity + 1 of them in the block
};

// The capacity field is 16 bits wide, so a capacity must not exceed 65535.
QJL_StrBuf *QJL_StrBufCreate(u32 capacity, HeapID heap);
void QJL_StrBufFree(QJL_StrBuf *buf);
BOOL QJL_StrBufIsValid(const QJL_StrBuf *buf);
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
u16 QJL_StrBufGetTerminator(void);
// Takes no string, so the terminator is shared by the whole unit; put the old code back after a
// temporary change.
void QJL_StrBufSetTerminator(u16 code);
void QJL_StrBufConcat(QJL_StrBuf *dst, const QJL_StrBuf *src);
void QJL_StrBufAppend(QJL_StrBuf *buf, u16 code);

// The source comes first here, the reverse of strncpy and QJL_StrBufCopy.
void wcharsncpy(const u16 *src, u16 *dst, u32 count);
BOOL wcharscmp(const u16 *a, const u16 *b);

u16 QJL_StrCharToUpperCase(u16 code);
u16 QJL_StrCharRemoveAccents(u16 code);
BOOL QJL_StrBufCmpIgnoreAccents(const QJL_StrBuf *a, const QJL_StrBuf *b);

BOOL QJL_StrBufIsCompressed(const QJL_StrBuf *buf);
// Nine-bit codes unpack to 16-bit ones, so dst needs more room than the packed words: 9 words are
// 144 bits, up to 16 codes.
void QJL_StrBufUncompress(QJL_StrBuf *dst, const QJL_StrBuf *src);

u16 QJL_StrCmdGetIdentChar(void);
u32 QJL_StrCmdGetCommandCategory(const u16 *p);
u32 QJL_StrCmdGetCommandIndex(const u16 *p);
const u16 *QJL_StrCmdSkipCommand(const u16 *p);
u16 QJL_WordSetGetCommandParameter(const u16 *p, u32 i);
BOOL QJL_StrCmdIsWordSet(const u16 *p);
void QJL_StrCmdBuild(QJL_StrBuf *buf, u32 category, u32 index, u32 n, const u16 *params);
u32 QJL_StrCmdGetWordSetCommandCount(const QJL_StrBuf *buf);
u8 QJL_StrCmdCountLinesUntilWordSetIndex(const QJL_StrBuf *buf, u32 slot);
// Pixels from the start of the placeholder's line up to it, 8 bits.
u8 QJL_StrCmdGetStrWidthUntilWordSetIndex(const QJL_StrBuf *buf, u32 slot, const QJL_Font *font, u32 spacing);

} // namespace QZ_NS
