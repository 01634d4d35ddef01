// Message files. Every number a file gives (languages, offsets, lengths,
// the largest block) is checked against the member before use: what lies
// outside reads as an empty text, and the file is named once.
#include "m1/msgdata.h"

#include <cstdio>
#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"
#include "base/qz_formats.h"

namespace QZ_NS {

// Opens message data from an archive member or from memory and turns its scrambled texts into
// string buffers or raw units. A lookup goes through Locate, which follows the default language,
// checks the entry and leaves it in m->entry, where the loading functions pick it up. Preloaded
// data keeps one language's block in memory, while the rest is read from the archive at each
// lookup. The default language is shared by all open message data, and a change reaches each of
// them at its next lookup.
QZ_MACHDATA static char sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "msgdata_sFileName", sFileName, "u8")
QZ_MACHBSS static u8 sDefaultLangID;

// Numbers are put together byte by byte, low byte first, so neither alignment nor the host's byte
// order matters: bytes 34 12 give 0x1234.
static u16 Get16(const u8 *p) { return (u16)(p[0] | p[1] << 8); }
static u32 Get32(const u8 *p) { return (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24; }
static u32 LangCount(const QJL_MsgData *m) { return Get16(m->header); }
static u32 MsgCount(const QJL_MsgData *m) { return Get16(m->header + 2); }
static u32 MaxBlock(const QJL_MsgData *m) { return Get32(m->header + 4); }
// Counted from the member's start. m->language must be below the language count, or this reads
// past the table.
static u32 LangOffset(const QJL_MsgData *m) { return Get32(m->header + MSG_HEADER_BYTES + 4 * m->language); }
// A default the file doesn't have falls back to language 0: 5 in a file of three languages gives
// 0. No languages at all gives 0 too, so callers test the count themselves.
static u32 ValidLanguage(u32 langs) { return sDefaultLangID < langs ? sDefaultLangID : 0; }

static void Warn(QJL_MsgData *m, const char *what) {
  if (m->warned) return;
  m->warned = 1;
  if (m->arcHandle)
    std::fprintf(stderr, "qzport: message file %u of archive %u: %s; its texts read empty\n", m->datId, m->arcId,
                 what);
  else std::fprintf(stderr, "qzport: a message file in memory: %s; its texts read empty\n", what);
}

// The offset is relative to the member and isn't checked here; callers compare it with memberBytes
// first.
static void ReadAt(QJL_MsgData *m, u32 offset, u32 size, void *buffer) {
  QJL_ArcToolSeek(m->arcHandle, m->memberOffset + offset);
  QJL_ArcToolReadRaw(m->arcHandle, size, buffer);
}

// The current language's block; one that doesn't fit the member or the
// preload buffer loads nothing.
static void LoadBlock(QJL_MsgData *m) {
  // Cleared first, so that each early return leaves a block of no bytes, in which Locate finds no
  // entry.
  m->blockBytes = 0;
  if (LangCount(m) == 0) return;
  if (!m->arcHandle) {
    // Data in memory is used in place, and the block's first word is its own length.
    m->block = m->header + LangOffset(m);
    m->blockBytes = Get32(m->block);
    return;
  }
  const u32 at = LangOffset(m);
  u8 size[4] = {};
  // Added in 64 bits: an offset of 0xFFFFFFFE plus 4 would wrap to 2 and pass.
  if ((u64)at + 4 > m->memberBytes) return Warn(m, "a language block lies past its end");
  ReadAt(m, at, 4, size);
  const u32 bytes = Get32(size);
  // The buffer was allocated with the header's largest block as its size, so a longer block would
  // overrun it.
  if (bytes > MaxBlock(m) || (u64)at + bytes > m->memberBytes) return Warn(m, "a language block runs past its end");
  ReadAt(m, at, bytes, m->block);
  m->blockBytes = bytes;
}

static void FollowLanguage(QJL_MsgData *m) {
  const u32 lang = ValidLanguage(LangCount(m));
  if (lang == m->language) return;
  // Set before loading, so a block that fails isn't tried again at each lookup; its texts stay
  // empty until the language changes.
  m->language = (u8)lang;
  if (m->preloaded) LoadBlock(m);
}

QJL_MsgData *QJL_MsgSysLoadData(u32 preload, ARCID arc, u32 member, HeapID heap) {
  QJL_MsgData *m = (QJL_MsgData *)QJL_HeapAllocate(heap, sizeof(QJL_MsgData), TRUE, sFileName, __LINE__);
  m->heapId = (u16)heap;
  m->arcId = (u16)arc;
  m->datId = (u16)member;
  m->arcHandle = QJL_ArcSysCreateFileHandle(arc, heap);
  m->memberBytes = QJL_ArcToolGetMemberBytes(m->arcHandle, member);
  m->memberOffset = m->memberBytes ? QJL_ArcToolGetDataOfs(m->arcHandle, member) : 0;
  u8 head[MSG_HEADER_BYTES] = {};
  u32 langs = 0;
  if (m->memberBytes >= MSG_HEADER_BYTES) {
    ReadAt(m, 0, MSG_HEADER_BYTES, head);
    langs = Get16(head);
  }
  if (langs == 0 || (u64)MSG_HEADER_BYTES + 4ull * langs > m->memberBytes) {
    // Not a message file: no languages and no messages.
    Warn(m, m->memberBytes ? "its header runs past its end" : "it is missing or empty");
    // With both counts zero, Locate refuses each number and the line count is 0.
    std::memset(head, 0, sizeof head);
    langs = 0;
  }
  m->header = (u8 *)QJL_HeapAllocate(heap, MSG_HEADER_BYTES + 4 * langs, FALSE, sFileName, __LINE__);
  std::memcpy(m->header, head, MSG_HEADER_BYTES);
  if (langs) ReadAt(m, MSG_HEADER_BYTES, 4 * langs, m->header + MSG_HEADER_BYTES);
  m->language = (u8)ValidLanguage(langs);
  m->preloaded = preload ? 1 : 0;
  if (m->preloaded) {
    // The buffer is the header's largest block; one bigger than the member
    // can't be right, and no block then loads.
    u32 max = MaxBlock(m);
    if (max > m->memberBytes) {
      Warn(m, "its largest block is bigger than the file");
      max = 0;
      // Cleared in the kept header too, because LoadBlock compares with it again when the language
      // changes and the buffer is then only four bytes long.
      std::memset(m->header + 4, 0, 4);
    }
    m->block = (u8 *)QJL_HeapAllocate(heap, max ? max : 4, TRUE, sFileName, __LINE__);
    if (max) LoadBlock(m);
  }
  return m;
}

// Header and block point into the caller's memory, which must outlive the object. QJL_MsgDataFree
// releases only the object itself, since no archive handle is set.
QJL_MsgData *QJL_MsgDataCreateFromHandle(void *memory, HeapID heap) {
  QJL_MsgData *m = (QJL_MsgData *)QJL_HeapAllocate(heap, sizeof(QJL_MsgData), TRUE, sFileName, __LINE__);
  m->heapId = (u16)heap;
  m->header = (u8 *)memory;
  m->preloaded = 1;
  m->language = (u8)ValidLanguage(LangCount(m));
  LoadBlock(m);
  return m;
}

void QJL_MsgDataFree(QJL_MsgData *m) {
  if (m->arcHandle) {
    QJL_HeapFree(m->header);
    if (m->block) QJL_HeapFree(m->block);
    QJL_ArcToolFree(m->arcHandle);
  }
  QJL_HeapFree(m);
}

u32 QJL_MsgDataGetLineCount(const QJL_MsgData *m) { return MsgCount(m); }

// Message number's entry, checked with its text against the block (or the
// member); false when either lies outside.
static bool Locate(QJL_MsgData *m, u32 number) {
  // Has to come first: it may replace the block and the offset that the checks below use.
  FollowLanguage(m);
  if (number >= MsgCount(m) || LangCount(m) == 0) return false;
  // Entries of eight bytes follow the block's length word, so message 3 lies at 4 + 24 = 28.
  const u32 at = 4 + 8 * number;
  u32 limit;
  if (m->preloaded) {
    limit = m->blockBytes;
    if ((u64)at + 8 > limit) return Warn(m, "an entry lies past its block"), false;
    m->entry = {Get32(m->block + at), Get16(m->block + at + 4), Get16(m->block + at + 6)};
  } else {
    const u32 base = LangOffset(m);
    // An offset past the member gives a limit of 0 where the plain subtraction would wrap to a
    // huge one.
    limit = base < m->memberBytes ? m->memberBytes - base : 0;
    if ((u64)at + 8 > limit) return Warn(m, "an entry lies past its end"), false;
    u8 raw[8];
    ReadAt(m, base + at, 8, raw);
    m->entry = {Get32(raw), Get16(raw + 4), Get16(raw + 6)};
  }
  // The offset counts bytes from the block's start, the length 16-bit units: offset 100 with
  // length 5 needs a limit of at least 110.
  if ((u64)m->entry.offset + 2ull * m->entry.length > limit) return Warn(m, "a text runs past its end"), false;
  return true;
}

// Relies on a successful Locate just before, for both the entry and its bounds.
static void ReadText(QJL_MsgData *m, u16 *dst, u32 count) {
  if (m->preloaded) std::memcpy(dst, m->block + m->entry.offset, count * 2);
  else ReadAt(m, LangOffset(m) + m->entry.offset, count * 2, dst);
}

// Works in place from the first unit, as the key starts from the message number and rotates with
// each unit. The terminator is scrambled too and only recognised after the XOR. Returns its index,
// or count when there is none; units behind it stay scrambled.
u32 QJL_MsgDataDecryptString(u16 *units, u32 count, u32 number) {
  u16 key = (u16)((number + QZ_M1_MSG_SCRAMBLE_ADD) * QZ_M1_MSG_SCRAMBLE_MUL);
  const u16 eom = QJL_StrBufGetTerminator();
  for (u32 i = 0; i < count; i++) {
    units[i] ^= key;
    if (units[i] == eom) return i;
    key = (u16)(key << QZ_M1_MSG_SCRAMBLE_ROT | key >> (16 - QZ_M1_MSG_SCRAMBLE_ROT));
  }
  return count;
}

// A destination smaller than the message is left empty.
void QJL_MsgDataLoadStrbuf(QJL_MsgData *m, u32 number, QJL_StrBuf *buf) {
  // An empty text must leave here, since n - 1 below would wrap.
  if (!Locate(m, number) || m->entry.length == 0 || m->entry.length > buf->capacity) {
    QJL_StrBufClear(buf);
    return;
  }
  const u32 n = m->entry.length;
  if (m->preloaded) {
    QJL_StrBufCopyString(buf, (const u16 *)(m->block + m->entry.offset), n);
  } else {
    u16 *tmp = (u16 *)QJL_HeapAllocate((HeapID)((m->heapId & 0x7FFF) | HEAPID_TAIL), n * 2, FALSE, sFileName, __LINE__);
    ReadText(m, tmp, n);
    QJL_StrBufCopyString(buf, tmp, n);
    QJL_HeapFree(tmp);
  }
  // A stored text without its terminator keeps one in its last unit.
  u32 len = QJL_MsgDataDecryptString(buf->chars, n, number);
  // Five units without a terminator give len 5, cut to 4, so the fifth unit is overwritten.
  if (len > n - 1) len = n - 1;
  buf->chars[len] = QJL_StrBufGetTerminator();
  buf->length = (u16)len;
}

QJL_StrBuf *QJL_MsgDataLoadStrbufNew(QJL_MsgData *m, u32 number) {
  const u32 length = Locate(m, number) ? m->entry.length : 0;
  QJL_StrBuf *buf = QJL_StrBufCreate(length ? length : 1u, m->heapId);
  if (length) QJL_MsgDataLoadStrbuf(m, number, buf);
  return buf;
}

// dst needs room for max + 1 units: when no terminator turns up in the c units read, one is
// written at index c.
u16 *QJL_MsgDataLoadRawStr(QJL_MsgData *m, u32 number, u16 *dst, u32 max) {
  dst[0] = QJL_StrBufGetTerminator();
  if (!Locate(m, number)) return dst;
  const u32 c = m->entry.length < max ? m->entry.length : max;
  ReadText(m, dst, c);
  dst[QJL_MsgDataDecryptString(dst, c, number)] = QJL_StrBufGetTerminator();
  return dst;
}

void QJL_MsgDataSetDefaultLangID(u8 lang) { sDefaultLangID = lang; }
u8 QJL_MsgDataGetDefaultLangID(void) { return sDefaultLangID; }

} // namespace QZ_NS
