// Message files. Every number a file gives (languages, offsets, lengths) is
// checked against the member before use: what lies outside reads as an
// empty text, and the file is named once.
#include "m2/msgdata.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "base/qz_formats.h"

namespace QZ_NS {

// Opens message files and turns a message number into readable text. A file comes from an archive,
// either with its language block preloaded or read piece by piece, or from an image already in
// memory; all end up as the same QJL_MsgData. Locate picks the language, checks the entry and
// leaves it in m->entry, and the text reads depend on it having succeeded. Stored text is
// scrambled with a key made from the message number. It is descrambled in the destination, not in
// the block, because the block can be read again.
QZ_MACHBSS static u8 sDefaultLangID;

static u16 Get16(const u8 *p) { return (u16)(p[0] | p[1] << 8); }
static u32 Get32(const u8 *p) { return (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24; }
static u32 LangCount(const QJL_MsgData *m) { return Get16(m->header); }
static u32 MsgCount(const QJL_MsgData *m) { return Get16(m->header + 2); }
static u32 MaxBlock(const QJL_MsgData *m) { return Get32(m->header + 4); }
// The offset table follows the header with four bytes for each language. The caller makes sure
// that lang is in the table.
static u32 LangOffset(const QJL_MsgData *m, u32 lang) { return Get32(m->header + MSG_HEADER_BYTES + 4 * lang); }

static void Warn(QJL_MsgData *m, const char *what) {
  if (m->warned) return;
  m->warned = 1;
  std::fprintf(stderr, "qzport: message file %u of archive %u: %s; its texts read empty\n", m->datId, m->arcId,
               what);
}

static void ReadAt(QJL_MsgData *m, u32 offset, u32 size, void *buffer) {
  QJL_ArcToolSeek(m->arcHandle, m->dataOffset + offset);
  QJL_ArcToolReadRaw(m->arcHandle, size, buffer);
}

// The current language's block into the block buffer; a block that doesn't
// fit the member or the buffer loads nothing.
static void LoadBlock(QJL_MsgData *m) {
  m->blockBytes = 0;
  if (LangCount(m) == 0) return;  // no offset table to read
  if (!m->arcHandle) {
    // An image in memory has no archive handle. The block points straight into the image and its
    // size is taken as given, so the image must be checked beforehand, as MusicalDist_ReadTitle
    // does.
    m->block = m->header + LangOffset(m, m->language);
    m->blockBytes = Get32(m->block);
    return;
  }
  u32 at = LangOffset(m, m->language);
  u8 size[4] = {};
  // The sum is done in 64 bits because the offset comes from the file: 0xFFFFFFFE + 4 would wrap
  // to 2 in 32 bits and pass.
  if ((u64)at + 4 > m->memberSize) return Warn(m, "a language block lies past its end");
  ReadAt(m, at, 4, size);
  u32 bytes = Get32(size);
  if (bytes > MaxBlock(m) || (u64)at + bytes > m->memberSize) return Warn(m, "a language block runs past its end");
  ReadAt(m, at, bytes, m->block);
  m->blockBytes = bytes;
}

static void ChooseLanguage(QJL_MsgData *m) {
  // The default language can change while a file is open, so this runs for every message. A file
  // with too few languages falls back to its first.
  u32 lang = sDefaultLangID < LangCount(m) ? sDefaultLangID : 0;
  if (lang == m->language) return;
  m->language = (u8)lang;
  // Only a preloaded file holds a block that has to be replaced. The other way of reading looks up
  // the offset of m->language each time.
  if (m->preloaded) LoadBlock(m);
}

QJL_MsgData *QJL_MsgSysLoadData(u32 loadType, ARCID arc, u32 datId, HeapID heap) {
  QJL_MsgData *m = (QJL_MsgData *)QJL_HeapAlloc(heap, sizeof(QJL_MsgData), TRUE);
  m->heapId = heap;
  m->arcId = (u16)arc;
  m->datId = (u16)datId;
  m->arcHandle = QJL_ArcSysCreateFileHandle(arc, heap);
  m->memberSize = QJL_ArcToolGetDataLength(m->arcHandle, datId);
  m->dataOffset = QJL_ArcToolGetDataOfs(m->arcHandle, datId);
  u8 head[MSG_HEADER_BYTES] = {};
  u32 langs = 0;
  // A member shorter than the header isn't read at all; langs stays 0 and the test below rejects
  // it.
  if (m->memberSize >= MSG_HEADER_BYTES) {
    ReadAt(m, 0, MSG_HEADER_BYTES, head);
    langs = Get16(head);
  }
  if ((u64)MSG_HEADER_BYTES + 4ull * langs > m->memberSize || langs == 0) {
    // Not a message file: no languages and no messages.
    Warn(m, m->memberSize ? "its header runs past its end" : "it is missing or empty");
    // A zeroed header gives zero languages and messages, so Locate refuses every index and the
    // object can still be used and freed.
    std::memset(head, 0, sizeof head);
    langs = 0;
  }
  m->header = (u8 *)QJL_HeapAlloc(heap, MSG_HEADER_BYTES + 4 * langs + 4, TRUE);
  std::memcpy(m->header, head, MSG_HEADER_BYTES);
  if (langs) ReadAt(m, MSG_HEADER_BYTES, 4 * langs, m->header + MSG_HEADER_BYTES);
  m->preloaded = loadType == MSG_LOAD_PRELOADED;
  m->language = sDefaultLangID < langs ? sDefaultLangID : 0;
  if (m->preloaded) {
    u32 max = MaxBlock(m);
    if (max > m->memberSize) {
      Warn(m, "its largest block is bigger than the file");
      max = 0;
    }
    m->block = (u8 *)QJL_HeapAlloc(heap, max ? max : 4, TRUE);
    if (langs && max) LoadBlock(m);
  }
  return m;
}

// The object reads from the image in place and doesn't own it, so the caller must keep the image
// until QJL_MsgDataFree and release it afterwards.
QJL_MsgData *QJL_MsgDataCreateFromHandle(void *image, HeapID heap) {
  QJL_MsgData *m = (QJL_MsgData *)QJL_HeapAlloc(heap, sizeof(QJL_MsgData), TRUE);
  m->heapId = heap;
  m->header = (u8 *)image;
  m->preloaded = 1;
  m->language = sDefaultLangID < LangCount(m) ? sDefaultLangID : 0;
  LoadBlock(m);
  return m;
}

void QJL_MsgDataFree(QJL_MsgData *m) {
  if (!m) return;
  // Only a file opened from an archive owns its header and block. For an image in memory both
  // point into the caller's memory.
  if (m->arcHandle) {
    QJL_HeapFree(m->header);
    if (m->block) QJL_HeapFree(m->block);
    QJL_ArcToolFree(m->arcHandle);
  }
  QJL_HeapFree(m);
}

u32 QJL_MsgDataGetLineCount(const QJL_MsgData *m) { return MsgCount(m); }

// Message index's entry, checked against the block; false when it or its
// text lies outside.
static bool Locate(QJL_MsgData *m, u32 index) {
  ChooseLanguage(m);
  if (index >= MsgCount(m) || LangCount(m) == 0) return false;
  // A block starts with its four-byte size, followed by eight-byte entries: message 3 has its
  // entry at 4 + 8 * 3 = 28.
  u32 at = 4 + 8 * index;
  u32 limit;
  if (m->preloaded) {
    limit = m->blockBytes;
    if ((u64)at + 8 > limit) return Warn(m, "an entry lies past its block"), false;
    m->entry = {Get32(m->block + at), Get16(m->block + at + 4), Get16(m->block + at + 6)};
  } else {
    u32 base = LangOffset(m, m->language);
    // An offset past the member's end gives a limit of 0, which the next test rejects, where the
    // plain subtraction would wrap to a huge limit.
    limit = base < m->memberSize ? m->memberSize - base : 0;
    if ((u64)at + 8 > limit) return Warn(m, "an entry lies past its end"), false;
    u8 raw[8];
    ReadAt(m, base + at, 8, raw);
    m->entry = {Get32(raw), Get16(raw + 4), Get16(raw + 6)};
  }
  // Offsets count from the block's start and lengths count 16-bit characters: 10 characters at
  // offset 100 need a limit of at least 120.
  if ((u64)m->entry.offset + 2ull * m->entry.length > limit) return Warn(m, "a text runs past its end"), false;
  return true;
}

// The located message's stored characters, into dst (count of them).
static void ReadText(QJL_MsgData *m, u16 *dst, u32 count) {
  if (m->preloaded) {
    std::memcpy(dst, m->block + m->entry.offset, count * 2);
    return;
  }
  ReadAt(m, LangOffset(m, m->language) + m->entry.offset, count * 2, dst);
}

// Works in place and returns the position of the terminator, or count if there is none. The index
// must be the one the text was stored under, since the first key is made from it.
u32 QJL_MsgDataDescramble(u16 *chars, u32 count, u32 index) {
  u16 key = (u16)(index * QZ_MSG_SCRAMBLE_MUL + QZ_MSG_SCRAMBLE_ADD);
  u16 eom = QJL_StrBufGetTerminator();
  for (u32 i = 0; i < count; i++) {
    chars[i] ^= key;
    if (chars[i] == eom) return i;
    // The key is rotated left within 16 bits after each character, so the text can only be
    // descrambled in order from its first character.
    key = (u16)(key << QZ_MSG_SCRAMBLE_ROT | key >> (16 - QZ_MSG_SCRAMBLE_ROT));
  }
  return count;
}

// A destination too small for the message is left empty.
void QJL_MsgDataLoadStrbuf(QJL_MsgData *m, u32 index, QJL_StrBuf *buf) {
  if (!Locate(m, index) || m->entry.length == 0 || m->entry.length > buf->capacity) {
    QJL_StrBufClear(buf);
    return;
  }
  u32 n = m->entry.length;
  if (m->preloaded) {
    QJL_StrBufCopyString(buf, (const u16 *)(m->block + m->entry.offset), n);
  } else {
    u16 *tmp = (u16 *)QJL_HeapAlloc(m->heapId | HEAPID_TAIL, n * 2, FALSE);
    ReadText(m, tmp, n);
    QJL_StrBufCopyString(buf, tmp, n);
    QJL_HeapFree(tmp);
  }
  // A stored text without its terminator is cut to keep one after it.
  u32 len = QJL_MsgDataDescramble(buf->chars, n, index);
  // n is at least 1 here, so n - 1 can't wrap. Eight characters without a terminator give len 8,
  // which becomes 7, and the eighth place takes the terminator.
  if (len > n - 1) len = n - 1;
  buf->chars[len] = QJL_StrBufGetTerminator();
  buf->length = (u16)len;
}

QJL_StrBuf *QJL_MsgDataLoadStrbufNew(QJL_MsgData *m, u32 index) {
  // A message that can't be located still gives a buffer with one place, so the caller has a
  // buffer to free either way.
  if (!Locate(m, index)) return QJL_StrBufCreate(1, m->heapId);
  QJL_StrBuf *buf = QJL_StrBufCreate(m->entry.length ? m->entry.length : 1u, m->heapId);
  QJL_MsgDataLoadStrbuf(m, index, buf);
  return buf;
}

void QJL_MsgDataLoadRawStr(QJL_MsgData *m, u32 index, u16 *dst, u32 limit) {
  if (limit == 0) return;
  // Written before the lookup, so a message that can't be located leaves an empty text.
  dst[0] = QJL_StrBufGetTerminator();
  if (!Locate(m, index)) return;
  // limit counts characters, not bytes. With a limit of 4 and ten stored characters, four are read
  // and at most three remain before the terminator.
  u32 n = m->entry.length < limit ? m->entry.length : limit;
  ReadText(m, dst, n);
  u32 len = QJL_MsgDataDescramble(dst, n, index);
  if (len >= limit) len = limit - 1;  // the text and its terminator fit the places
  dst[len] = QJL_StrBufGetTerminator();
}

// Files that are already open take up the new language at their next message lookup.
void QJL_MsgDataSetDefaultLangID(u8 lang) { sDefaultLangID = lang; }
u8 QJL_MsgDataGetDefaultLangID(void) { return sDefaultLangID; }

} // namespace QZ_NS
