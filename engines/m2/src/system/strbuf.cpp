// String buffers, fixed character arrays, control commands and packed
// strings. Every operation compares against the module's terminator.
#include "m2/strbuf.h"

#include <cstddef>
#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/font.h"

namespace QZ_NS {

// Implements counted buffers of 16-bit characters, plain terminated arrays, embedded commands and
// a 9-bit packed text form. A buffer carries its capacity, length and a check word, and the
// operations that would overflow it either truncate or do nothing, without reporting it. Text ends
// at this shared terminator, which can be changed at run time. Unpacking and command building both
// go through the append function, while the scanning functions step over whole commands, so that
// parameters are not taken for characters.
QZ_MACHDATA static u16 sTerminator = CHAR_EOM;
QZ_MACHDATA static u8 Aaaaaa[64];  // the unaccented letter of 0xC0-0xFF, or 0
QZ_MACHDATA static u16 SPECIAL_COMPRESSED_CHAR_TABLE[50];  // packed codes 0x100-0x131
QZ_ASSET(QZ_GAME_CODE, "strbuf_Aaaaaa", Aaaaaa, "u8")
QZ_ASSET(QZ_GAME_CODE, "strbuf_SPECIAL_COMPRESSED_CHAR_TABLE", SPECIAL_COMPRESSED_CHAR_TABLE, "u16")

QJL_StrBuf *QJL_StrBufCreate(u32 capacity, HeapID heap) {
  // Allows one character more than the capacity: a capacity of 10 gives 22 bytes after the header.
  u32 bytes = (u32)offsetof(QJL_StrBuf, chars) + (capacity + 1) * 2;
  QJL_StrBuf *b = (QJL_StrBuf *)QJL_HeapAlloc(heap, bytes, FALSE);
  b->capacity = (u16)capacity;
  b->length = 0;
  b->checkWord = STRBUF_CHECK;
  b->chars[0] = sTerminator;
  return b;
}

// A second free finds the check word cleared and does nothing.
void QJL_StrBufFree(QJL_StrBuf *buf) {
  if (!QJL_StrBufIsValid(buf)) return;
  buf->checkWord = 0;
  QJL_HeapFree(buf);
}

BOOL QJL_StrBufIsValid(const QJL_StrBuf *buf) { return buf && buf->checkWord == STRBUF_CHECK; }

void QJL_StrBufClear(QJL_StrBuf *buf) {
  buf->length = 0;
  buf->chars[0] = sTerminator;
}

void QJL_StrBufCopy(QJL_StrBuf *dst, const QJL_StrBuf *src) {
  // The length must be below the capacity, so a capacity of 8 takes at most 7 characters.
  // Otherwise the destination keeps its old text.
  if (src->length >= dst->capacity) return;
  std::memcpy(dst->chars, src->chars, (src->length + 1u) * 2);
  dst->length = src->length;
}

QJL_StrBuf *QJL_StrBufClone(const QJL_StrBuf *src, HeapID heap) {
  // The extra one is needed because the copy refuses a length equal to the capacity.
  QJL_StrBuf *b = QJL_StrBufCreate(src->length + 1u, heap);
  QJL_StrBufCopy(b, src);
  return b;
}

// TRUE means equal, the opposite sense of strcmp.
BOOL QJL_StrBufCmp(const QJL_StrBuf *a, const QJL_StrBuf *b) { return wcharscmp(a->chars, b->chars); }

u32 QJL_StrBufGetCharCount(const QJL_StrBuf *buf) { return buf->length; }

// Can only shorten the text; an index at or past the length is ignored.
void QJL_StrBufInsertTerminator(QJL_StrBuf *buf, u32 index) {
  if (index >= buf->length) return;
  buf->chars[index] = sTerminator;
  buf->length = (u16)index;
}

void QJL_StrBufLoadString(QJL_StrBuf *buf, const u16 *src) {
  u32 n = 0;
  // Cuts long text to capacity - 1 characters, so a capacity of 4 keeps 3.
  while (src[n] != sTerminator && n + 1 < buf->capacity) {
    buf->chars[n] = src[n];
    n++;
  }
  buf->chars[n] = sTerminator;
  buf->length = (u16)n;
}

// The count includes the place of the terminator. With a count of 5 and no terminator in the first
// four characters, the fifth is replaced and the length becomes 4.
void QJL_StrBufLoadFixedString(QJL_StrBuf *buf, const u16 *src, u32 count) {
  if (buf->capacity < count || count == 0) return;
  for (u32 i = 0; i + 1 < count; i++) {
    buf->chars[i] = src[i];
    if (src[i] == sTerminator) {
      buf->length = (u16)i;
      return;
    }
  }
  buf->chars[count - 1] = sTerminator;
  buf->length = (u16)(count - 1);
}

// Nothing is scanned or added, so the source must already hold its terminator at count - 1.
void QJL_StrBufCopyString(QJL_StrBuf *buf, const u16 *src, u32 count) {
  if (count == 0 || count > buf->capacity) return;
  std::memcpy(buf->chars, src, count * 2);
  buf->length = (u16)(count - 1);
}

void QJL_StrBufStoreString(const QJL_StrBuf *buf, u16 *dst, u32 count) {
  for (u32 i = 0; i < count; i++) {
    dst[i] = buf->chars[i];
    if (buf->chars[i] == sTerminator) return;
  }
  // Reached when no terminator fitted, so the last character copied gives way to one.
  if (count) dst[count - 1] = sTerminator;
}

u16 *QJL_StrBufGetStringPtr(QJL_StrBuf *buf) { return buf->chars; }
u16 QJL_StrBufGetTerminator(void) { return sTerminator; }
// Strings already stored are not rewritten, so after a change their old end marks read as ordinary
// characters.
void QJL_StrBufSetTerminator(u16 code) { sTerminator = code; }

void QJL_StrBufConcat(QJL_StrBuf *dst, const QJL_StrBuf *src) {
  // It is all or nothing: lengths 5 and 4 just fit a capacity of 10, and one more character would
  // drop the whole source.
  if (dst->length + src->length + 1u > dst->capacity) return;
  std::memcpy(dst->chars + dst->length, src->chars, (src->length + 1u) * 2);
  dst->length = (u16)(dst->length + src->length);
}

void QJL_StrBufAppend(QJL_StrBuf *buf, u16 code) {
  // Keeps room for the terminator. With a capacity of 8, the append at length 6 succeeds and the
  // one at length 7 is dropped.
  if (buf->length + 1u >= buf->capacity) return;
  buf->chars[buf->length++] = code;
  buf->chars[buf->length] = sTerminator;
}

void wcharsncpy(const u16 *src, u16 *dst, u32 count) {
  if (count == 0) return;
  for (u32 i = 0; i < count; i++) {
    dst[i] = src[i];
    if (src[i] == sTerminator) break;
  }
  // Written even after an early stop, so count must not exceed the real size of dst.
  dst[count - 1] = sTerminator;
}

BOOL wcharscmp(const u16 *a, const u16 *b) {
  for (u32 i = 0;; i++) {
    if (a[i] != b[i]) return FALSE;
    if (a[i] == sTerminator) return TRUE;
  }
}

u16 QJL_StrCharToUpperCase(u16 code) { return code >= 0x61 && code <= 0x7A ? (u16)(code - 0x20) : code; }

u16 QJL_StrCharRemoveAccents(u16 code) {
  if (code >= 0xC0 && code <= 0xFF && Aaaaaa[code - 0xC0] != 0) return Aaaaaa[code - 0xC0];
  return code;
}

// Accents go first, because the upper-case step handles just 0x61-0x7A and would pass over an
// accented small letter.
static u16 Fold(u16 c) { return QJL_StrCharToUpperCase(QJL_StrCharRemoveAccents(c)); }

BOOL QJL_StrBufCmpIgnoreAccents(const QJL_StrBuf *a, const QJL_StrBuf *b) {
  for (u32 i = 0;; i++) {
    u16 x = a->chars[i], y = b->chars[i];
    // Tested before folding, so the texts match only if both end at the same place.
    if (x == sTerminator || y == sTerminator) return x == y;
    if (Fold(x) != Fold(y)) return FALSE;
  }
}

BOOL QJL_StrBufIsCompressed(const QJL_StrBuf *buf) { return buf->length != 0 && buf->chars[0] == CHAR_PACKED; }

void QJL_StrBufUncompress(QJL_StrBuf *dst, const QJL_StrBuf *src) {
  if (!QJL_StrBufIsCompressed(src)) {
    // Plain text is appended too; neither path clears the destination first.
    QJL_StrBufConcat(dst, src);
    return;
  }
  // 9-bit codes, least significant bit first, over the words after the mark;
  // the buffer's length bounds the stream.
  const u16 *words = src->chars + 1;
  u32 bits = (src->length - 1u) * 16;
  for (u32 at = 0; at + 9 <= bits; at += 9) {
    u32 w = at / 16, s = at % 16;
    u32 v = words[w] >> s;
    // A code starting past bit 7 runs into the next word. At bit 9, seven bits come from this word
    // and two from the next, shifted up by 7. The loop condition ensures that the next word lies
    // within the stream.
    if (s > 7) v |= (u32)words[w + 1] << (16 - s);
    v &= 0x1FF;
    if (v == 0x1FF) return;
    // Codes below 0x100 stand for themselves, the next 50 go through the table, and the rest up to
    // 0x1FE become a question mark.
    if (v < 0x100) QJL_StrBufAppend(dst, (u16)v);
    else if (v < 0x132) QJL_StrBufAppend(dst, SPECIAL_COMPRESSED_CHAR_TABLE[v - 0x100]);
    else QJL_StrBufAppend(dst, 0x3F);
  }
}

u16 QJL_StrCmdGetIdentChar(void) { return CHAR_CMD; }
// A command is the mark, a word with category and index in its high and low bytes, a parameter
// count, then the parameters. 255 is the answer for anything else.
u32 QJL_StrCmdGetCommandCategory(const u16 *p) { return *p == CHAR_CMD ? (u32)(p[1] >> 8) : 255; }
u32 QJL_StrCmdGetCommandIndex(const u16 *p) { return *p == CHAR_CMD ? (u32)(p[1] & 0xFF) : 255; }
// Skips three fixed words plus the parameters, so a command with two parameters moves 5 words on.
const u16 *QJL_StrCmdSkipCommand(const u16 *p) { return *p == CHAR_CMD ? p + p[2] + 3 : p; }
// The index is not compared with the command's parameter count, so the caller has to stay within
// it.
u16 QJL_WordSetGetCommandParameter(const u16 *p, u32 i) { return *p == CHAR_CMD ? p[3 + i] : 0; }

BOOL QJL_StrCmdIsWordSet(const u16 *p) {
  u32 c = QJL_StrCmdGetCommandCategory(p);
  return *p == CHAR_CMD && (c == 1 || c == 2);
}

// Needs room for n + 3 characters, since append drops single words that do not fit and would leave
// a cut command.
void QJL_StrCmdBuild(QJL_StrBuf *buf, u32 category, u32 index, u32 n, const u16 *params) {
  QJL_StrBufAppend(buf, CHAR_CMD);
  QJL_StrBufAppend(buf, (u16)(category << 8 | (index & 0xFF)));
  QJL_StrBufAppend(buf, (u16)n);
  for (u32 i = 0; i < n; i++) QJL_StrBufAppend(buf, params[i]);
}

// Walks a text, a command at a time, within the buffer's length.
static const u16 *Next(const u16 *p) { return *p == CHAR_CMD ? QJL_StrCmdSkipCommand(p) : p + 1; }

u32 QJL_StrCmdGetWordSetCommandCount(const QJL_StrBuf *buf) {
  u32 n = 0;
  const u16 *end = buf->chars + buf->length;
  // A parameter count in the text can carry p past the end, which is why p is compared with end
  // before it is read.
  for (const u16 *p = buf->chars; p < end && *p != sTerminator; p = Next(p)) n += QJL_StrCmdIsWordSet(p) ? 1 : 0;
  return n;
}

// The slot is matched against the first parameter. 0 means either the first line or that no such
// command was found.
u8 QJL_StrCmdCountLinesUntilWordSetIndex(const QJL_StrBuf *buf, u32 slot) {
  u32 lines = 0;
  const u16 *end = buf->chars + buf->length;
  for (const u16 *p = buf->chars; p < end && *p != sTerminator; p = Next(p)) {
    if (*p == CHAR_CR) lines++;
    else if (QJL_StrCmdIsWordSet(p) && p + 3 < end && p[3] == slot) return (u8)lines;
  }
  return 0;
}

u8 QJL_StrCmdGetStrWidthUntilWordSetIndex(const QJL_StrBuf *buf, u32 slot, const QJL_Font *font, u32 spacing) {
  u32 width = 0;
  const u16 *end = buf->chars + buf->length;
  for (const u16 *p = buf->chars; p < end && *p != sTerminator; p = Next(p)) {
    // The width restarts on each line, so the result is the offset within the line that holds the
    // command. Other commands add nothing to it.
    if (*p == CHAR_CR) width = 0;
    else if (*p != CHAR_CMD) width += QJL_FontGetCharWidth(font, *p) + spacing;
    else if (QJL_StrCmdIsWordSet(p) && p + 3 < end && p[3] == slot) return (u8)width;
  }
  return 0;
}

} // namespace QZ_NS
