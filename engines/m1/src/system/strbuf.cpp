// String buffers of 16-bit text codes. Buffers never grow: what doesn't fit
// is cut or left alone. Every operation reads the library's terminator.
#include "m1/strbuf.h"

#include <cstddef>
#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

namespace QZ_NS {

// Keeps text in heap buffers of fixed capacity that hold both a length and a terminator code, and
// turns such text into Shift-JIS bytes. Copying and appending go by the length, while comparing
// goes by the terminator, so a change must keep the two in step. The terminator is one shared
// variable: buffers filled before it changes still end in the old code.
QZ_MACHDATA static u16 sTerminator;
QZ_MACHDATA static char sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "strbuf_sTerminator", sTerminator, "u16")
QZ_ASSET(QZ_GAME_CODE, "strbuf_sFileName", sFileName, "u8")

void QJL_StrBufSetTerminator(u16 code) { sTerminator = code; }
u16 QJL_StrBufGetTerminator(void) { return sTerminator; }

QJL_StrBuf *QJL_StrBufCreate(u32 capacity, HeapID heap) {
  // Reserves one code beyond the capacity: a capacity of 8 takes 18 bytes after the header.
  u32 bytes = (u32)offsetof(QJL_StrBuf, chars) + (capacity + 1) * 2;
  QJL_StrBuf *b = (QJL_StrBuf *)QJL_HeapAllocate(heap, bytes, FALSE, sFileName, __LINE__);
  b->checkWord = STRBUF_CHECK;
  b->capacity = (u16)capacity;
  b->length = 0;
  b->chars[0] = sTerminator;
  return b;
}

void QJL_StrBufFree(QJL_StrBuf *buf) {
  buf->checkWord = 0;
  QJL_HeapFree(buf);
}

void QJL_StrBufClear(QJL_StrBuf *buf) {
  buf->length = 0;
  buf->chars[0] = sTerminator;
}

void QJL_StrBufCopy(QJL_StrBuf *dst, const QJL_StrBuf *src) {
  // Equal is refused too, so a capacity of 8 accepts at most 7 codes plus the terminator. A
  // refused copy leaves the target as it was.
  if (src->length >= dst->capacity) return;
  std::memcpy(dst->chars, src->chars, (src->length + 1u) * 2);
  dst->length = src->length;
}

QJL_StrBuf *QJL_StrBufClone(const QJL_StrBuf *src, HeapID heap) {
  // The extra one is needed because QJL_StrBufCopy refuses a length equal to the capacity: 5 codes
  // need a capacity of 6.
  QJL_StrBuf *b = QJL_StrBufCreate(src->length + 1u, heap);
  QJL_StrBufCopy(b, src);
  return b;
}

BOOL QJL_StrBufCmp(const QJL_StrBuf *a, const QJL_StrBuf *b) {
  for (u32 i = 0;; i++) {
    if (a->chars[i] != b->chars[i]) return FALSE;
    if (a->chars[i] == sTerminator) return TRUE;
  }
}

u32 QJL_StrBufGetCharCount(const QJL_StrBuf *buf) { return buf->length; }

void QJL_StrBufInsertTerminator(QJL_StrBuf *buf, u32 index) {
  // Can only shorten the text; at the length itself the terminator already stands.
  if (index >= buf->length) return;
  buf->chars[index] = sTerminator;
  buf->length = (u16)index;
}

void QJL_StrBufLoadString(QJL_StrBuf *buf, const u16 *src) {
  u32 n = 0;
  // Cuts long text to leave room for the terminator: a capacity of 4 keeps 3 codes.
  while (src[n] != sTerminator && n + 1 < buf->capacity) {
    buf->chars[n] = src[n];
    n++;
  }
  buf->chars[n] = sTerminator;
  buf->length = (u16)n;
}

void QJL_StrBufLoadFixedString(QJL_StrBuf *buf, const u16 *src, u32 count) {
  if (count == 0 || count > buf->capacity) return;
  u32 n = 0;
  // The count includes the terminator, so a count of 4 copies at most 3 codes. An early terminator
  // leaves n on its own position, which is then the length.
  for (; n + 1 < count; n++) {
    buf->chars[n] = src[n];
    if (src[n] == sTerminator) break;
  }
  if (n + 1 == count) buf->chars[n] = sTerminator;  // no terminator came
  buf->length = (u16)n;
}

void QJL_StrBufCopyString(QJL_StrBuf *buf, const u16 *src, u32 count) {
  if (count == 0 || count > buf->capacity) return;
  std::memcpy(buf->chars, src, count * 2);
  // Takes the last copied code to be the terminator, so the caller must pass a count that ends
  // exactly on it.
  buf->length = (u16)(count - 1);
}

void QJL_StrBufStoreString(const QJL_StrBuf *buf, u16 *dst, u32 count) {
  for (u32 i = 0; i < count; i++) {
    dst[i] = buf->chars[i];
    if (buf->chars[i] == sTerminator) return;
  }
  // Reached only when no terminator fitted: the last code copied gives way to one.
  if (count) dst[count - 1] = sTerminator;
}

u16 *QJL_StrBufGetStringPtr(QJL_StrBuf *buf) { return buf->chars; }

void QJL_StrBufConcat(QJL_StrBuf *dst, const QJL_StrBuf *src) {
  // The sum needs room for one terminator: 3 and 4 codes fit a capacity of 8, while 3 and 5 leave
  // the target unchanged.
  if ((u32)dst->length + src->length + 1 > dst->capacity) return;
  std::memcpy(dst->chars + dst->length, src->chars, (src->length + 1u) * 2);
  dst->length = (u16)(dst->length + src->length);
}

void QJL_StrBufAppend(QJL_StrBuf *buf, u16 code) {
  if ((u32)buf->length + 1 >= buf->capacity) return;
  buf->chars[buf->length++] = code;
  buf->chars[buf->length] = sTerminator;
}

// Two-byte ranges: first code, last code, the first one's Shift-JIS code.
struct SjisRange {
  u16 first, last, sjis;
};
// Katakana takes two rows because Shift-JIS has no second byte 0x7F: 0x30DF becomes 0x837E and
// 0x30E0 becomes 0x8380.
static const SjisRange kSjisRanges[] = {
    {0x3041, 0x3093, 0x829F},  // hiragana
    {0x30A1, 0x30DF, 0x8340},  // katakana, first part
    {0x30E0, 0x30F3, 0x8380},  // katakana, second part
    {0xFF21, 0xFF3A, 0x8260},  // full-width A to Z
    {0xFF41, 0xFF5A, 0x8281},  // full-width a to z
    {0xFF10, 0xFF19, 0x824F},  // full-width 0 to 9
    {0x30FC, 0x30FC, 0x815B},  // long vowel mark
    {0x8140, 0x8140, 0x8140},
    {0x2642, 0x2642, 0x8189},  // male sign
    {0x2640, 0x2640, 0x818A},  // female sign
};

BOOL CharUnicodeToSjis(const u16 *ch, u8 *dst, u8 *end) {
  const u16 c = *ch;
  if (c == sTerminator) {
    dst[0] = 0;
    if (end) *end = 1;
    return FALSE;
  }
  if (c >= 0x20 && c <= 0x7E) {
    dst[0] = (u8)c;
    return FALSE;
  }
  for (const SjisRange &r : kSjisRanges) {
    if (c < r.first || c > r.last) continue;
    // The offset within the range carries over: 0x3042 is one past 0x3041 and becomes 0x82A0,
    // stored high byte first.
    const u16 s = (u16)(c - r.first + r.sjis);
    dst[0] = (u8)(s >> 8);
    dst[1] = (u8)s;
    return TRUE;
  }
  dst[0] = '?';
  return FALSE;
}

void StrUnicodeToSjis(const u16 *src, u8 *dst, u32 count) {
  u8 end = 0;
  // The count is in codes, not bytes, so the output may take twice as many bytes. The zero byte is
  // written only if the terminator comes within the count.
  for (u32 i = 0; i < count && !end; i++) dst += CharUnicodeToSjis(&src[i], dst, &end) ? 2 : 1;
}

BOOL QJL_StrCmdIsWordSet(const u16 *p) { return p[0] == STRCMD_IDENT && (p[1] >> 8 == 1 || p[1] >> 8 == 2); }

const u16 *QJL_StrCmdSkipCommand(const u16 *p, const u16 *end) {
  if (*p != STRCMD_IDENT) return p + 1;
  // A command is three codes, the third being the number of arguments, then the arguments: with 2
  // arguments the step is 5 codes. One cut off by the end jumps to the end, so a scan can't run
  // past it.
  if (end - p < 3 || end - p - 3 < p[2]) return end;
  return p + 3 + p[2];
}

u32 QJL_StrCmdGetWordSetCommandCount(const QJL_StrBuf *buf) {
  u32 n = 0;
  const u16 *end = buf->chars + buf->length;
  for (const u16 *p = buf->chars; p < end && *p != sTerminator; p = QJL_StrCmdSkipCommand(p, end))
    if (end - p >= 3 && QJL_StrCmdIsWordSet(p)) n++;
  return n;
}

} // namespace QZ_NS
