// The sound archive: its header, info block and file allocation table, the
// lookups by number and the member files. The archive comes from the
// user's ROM: every table, record and file entry is checked against the
// block it lies in before it is read.
#include <cstring>

#include "base/machine_mem.h"
#include "qvssnd/qvssnd.h"
#include "qvssnd/qvssnd_internal.h"

namespace {

// Each HDR_ value is where a block's offset stands in the header, with its size 4 bytes on. In the
// file table the count is at 8 and entries of 16 bytes start at 12, so file 2 is at 12 + 2 x 16 =
// 44. An entry holds offset, size and address word in that order.
enum : u32 {
  HDR_SYMBOL = 16,
  HDR_INFO = 24,
  HDR_FAT = 32,
  FAT_COUNT = 8,
  FAT_ENTRIES = 12,
  FAT_ENTRY = 16,
};

// A host address for every file of up to four archives' FATs.
struct FatMem {
  // Host pointers do not fit the 32-bit address word of a file entry, so they are kept here,
  // indexed by file id and matched to their table by its address.
  const u8 *fat;
  u32 capacity;
  void *address[QVS_SND_ARC_MAX_FILES];
};

QZ_MACHBSS QVS_SndArc *sCurrent;
QZ_MACHBSS FatMem sFatMem[QVS_SND_ARC_FAT_MEMS];
QZ_MACHBSS u32 sFatMemNext;

using qvssnd::Get32;
using qvssnd::Put32;

u32 HeaderWord(const QVS_SndArc *arc, u32 at) { return Get32(arc->header + at); }
u32 InfoSize(const QVS_SndArc *arc) { return HeaderWord(arc, HDR_INFO + 4); }
u32 FatSize(const QVS_SndArc *arc) { return HeaderWord(arc, HDR_FAT + 4); }

// Whether [off, off + n) lies in a block of `size` bytes.
bool Inside(u64 off, u64 n, u64 size) { return off <= size && n <= size - off; }

// The FAT entry of a file, or null when the id is not below the file count
// or the entry lies outside the FAT.
u8 *FatEntry(u32 fileId) {
  if (!sCurrent || !sCurrent->fat) return nullptr;
  const u32 size = FatSize(sCurrent);
  if (!Inside(FAT_COUNT, 4, size) || fileId >= Get32(sCurrent->fat + FAT_COUNT)) return nullptr;
  // Worked out in 64 bits because an id of 0x10000000 times 16 would wrap to 0 in 32 bits and pass
  // the check as the first file.
  const u64 at = FAT_ENTRIES + (u64)fileId * FAT_ENTRY;
  return Inside(at, FAT_ENTRY, size) ? sCurrent->fat + at : nullptr;
}

// The address array of a FAT, taking over the oldest binding for a new one;
// null when it cannot hold `count` files.
void **MemFor(const u8 *fat, u32 count) {
  FatMem *m = nullptr;
  for (FatMem &e : sFatMem)
    if (e.fat == fat) m = &e;
  if (!m) {
    // Slots go round in turn: the fifth table to come takes slot 0 again, and the addresses of the
    // table that had it are no longer found.
    m = &sFatMem[sFatMemNext++ % QVS_SND_ARC_FAT_MEMS];
    m->fat = fat;
    m->capacity = 0;
  }
  // The array always has its full length, so raising the capacity moves nothing; it only records
  // that this count was accepted. A count of 8193 gets null.
  if (m->capacity < count) {
    if (count > QVS_SND_ARC_MAX_FILES) return nullptr;
    m->capacity = count;
  }
  return m->address;
}

// Reads `size` bytes of the archive file at `offset` into a new block of
// the heap, with `callback` and the archive as its data; null on any failure.
u8 *ReadBlock(QVS_SndArc *arc, QVS_SndHeap heap, u32 offset, u32 size, QVS_SndHeapDisposeCallback callback) {
  u8 *b = (u8 *)QVS_SndHeapAlloc(heap, size, callback, arc, 0);
  if (!b) return nullptr;
  // The file calls take signed 32-bit values, so anything above 0x7FFFFFFF would turn negative. A
  // short read counts as a failure too, since a half-filled table must not be used.
  if (offset > 0x7FFFFFFFu || !FS_SeekFile(&arc->file, (s32)offset, FS_SEEK_SET)) return nullptr;
  if (size > 0x7FFFFFFFu || FS_ReadFile(&arc->file, b, (s32)size) != (s32)size) return nullptr;
  return b;
}

// Once the heap drops a block, the null pointer makes the lookups return null instead of reading
// memory that may hold something else.
void InfoDisposeCallback(void *, u32, void *arc, u32) { ((QVS_SndArc *)arc)->info = nullptr; }
void FatDisposeCallback(void *, u32, void *arc, u32) { ((QVS_SndArc *)arc)->fat = nullptr; }
void SymbolDisposeCallback(void *, u32, void *arc, u32) { ((QVS_SndArc *)arc)->symbols = nullptr; }

// The record for a number of one of the info block's tables, when the table
// entry and `least` bytes of the record lie in the block.
const u8 *GetInfo(u32 table, int no, u32 least) {
  if (!sCurrent || !sCurrent->info || no < 0) return nullptr;
  const u32 size = InfoSize(sCurrent);
  if (!Inside(table, 4, size)) return nullptr;
  const u32 off = Get32(sCurrent->info + table);
  // An offset of 0 means the archive has no such table; the same holds for a single record below.
  if (off == 0 || !Inside(off, 4, size)) return nullptr;
  if ((u32)no >= Get32(sCurrent->info + off)) return nullptr;
  // The table starts with its count, then one offset per number. With the table at 64, number 2
  // has its offset at 64 + 4 + 8 = 76. All offsets count from the start of the info block.
  const u64 entry = (u64)off + 4 + 4 * (u64)(u32)no;
  if (!Inside(entry, 4, size)) return nullptr;
  const u32 rec = Get32(sCurrent->info + entry);
  if (rec == 0 || !Inside(rec, least, size)) return nullptr;
  return sCurrent->info + rec;
}

// A record that ends with `count` items of `item` bytes after `head` bytes.
bool TailInside(const u8 *rec, u32 head, u64 count, u32 item) {
  // `rec` must come from GetInfo on the same current archive, or the difference is meaningless.
  // The 64-bit count keeps count times item from wrapping for a huge count.
  const u64 at = (u64)(rec - sCurrent->info);
  return Inside(at, head + count * item, InfoSize(sCurrent));
}

}  // namespace

extern "C" {

BOOL QVS_SndArcInit(QVS_SndArc *arc, const char *path, QVS_SndHeap heap, BOOL loadSymbols) {
  // Cleared before anything can fail, so an archive that did not open has no stale pointers.
  arc->fat = arc->symbols = arc->info = nullptr;
  arc->loadBlockSize = 0;
  arc->path = path;
  arc->fileIdentity[0] = arc->fileIdentity[1] = 0;
  FS_InitFile(&arc->file);
  if (!FS_OpenFile(&arc->file, path)) return FALSE;
  arc->fileOpen = 1;
  return QVS_SndArcSetup(arc, heap, loadSymbols);
}

BOOL QVS_SndArcSetup(QVS_SndArc *arc, QVS_SndHeap heap, BOOL loadSymbols) {
  // Read into a local first, so a failed or short read leaves the header of the archive as it was.
  u8 header[QVS_SND_ARC_HEADER_SIZE];
  if (!FS_SeekFile(&arc->file, 0, FS_SEEK_SET)) return FALSE;
  if (FS_ReadFile(&arc->file, header, sizeof header) != (s32)sizeof header) return FALSE;
  std::memcpy(arc->header, header, sizeof header);
  if (!heap) return TRUE;
  u8 *info = ReadBlock(arc, heap, HeaderWord(arc, HDR_INFO), InfoSize(arc), InfoDisposeCallback);
  if (!info) return FALSE;
  // Set only after the whole block was read, so the pointer never leads to a partly filled block.
  arc->info = info;
  u8 *fat = ReadBlock(arc, heap, HeaderWord(arc, HDR_FAT), FatSize(arc), FatDisposeCallback);
  if (!fat) return FALSE;
  arc->fat = fat;
  const u32 symbolSize = HeaderWord(arc, HDR_SYMBOL + 4);
  if (loadSymbols && symbolSize) {
    u8 *sym = ReadBlock(arc, heap, HeaderWord(arc, HDR_SYMBOL), symbolSize, SymbolDisposeCallback);
    if (!sym) return FALSE;
    arc->symbols = sym;
  }
  // Comes last: if any step above fails, the archive that was current stays current.
  sCurrent = arc;
  return TRUE;
}

void QVS_SndArcInitOnMemory_game(QVS_SndArc *arc, void *image) {
  u8 *base = (u8 *)image;
  std::memcpy(arc->header, base, QVS_SND_ARC_HEADER_SIZE);
  // A block offset of 0 means the block is absent and gives null, not the start of the image.
  auto block = [&](u32 at) { return HeaderWord(arc, at) ? base + HeaderWord(arc, at) : nullptr; };
  arc->info = block(HDR_INFO);
  arc->fat = block(HDR_FAT);
  arc->symbols = block(HDR_SYMBOL);
  arc->loadBlockSize = 0;
  arc->fileOpen = 0;
  sCurrent = arc;
}

void QVS_SndArcInitOnMemory(QVS_SndArc *arc, void *image) {
  // Must come first, as FatEntry and QVS_SndArcSetFileAddress below work on the current archive,
  // which this call sets.
  QVS_SndArcInitOnMemory_game(arc, image);
  if (!arc->fat || !Inside(FAT_COUNT, 4, FatSize(arc))) return;
  const u32 n = Get32(arc->fat + FAT_COUNT);
  for (u32 id = 0; id < n; id++) {
    const u8 *e = FatEntry(id);
    // Entries lie in order, so once one falls outside the table all later ones do too.
    if (!e) break;
    const u32 off = Get32(e);
    QVS_SndArcSetFileAddress(id, off ? (u8 *)image + off : nullptr);
  }
}

QVS_SndArc *QVS_SndArcSetCurrent(QVS_SndArc *arc) {
  QVS_SndArc *old = sCurrent;
  sCurrent = arc;
  return old;
}

QVS_SndArc *QVS_SndArcGetCurrent(void) { return sCurrent; }

const QVS_SndArcSeqInfo *QVS_SndArcGetSeqInfo(int no) {
  // The info block keeps one table offset per kind, 4 bytes apart, from 8 for sequences to 36 for
  // streams.
  return (const QVS_SndArcSeqInfo *)GetInfo(8, no, sizeof(QVS_SndArcSeqInfo));
}
const QVS_SndArcSeqParam *QVS_SndArcGetSeqParam(int no) {
  const QVS_SndArcSeqInfo *i = QVS_SndArcGetSeqInfo(no);
  return i ? &i->param : nullptr;
}
const QVS_SndArcSeqArcInfo *QVS_SndArcGetSeqArcInfo(int no) {
  return (const QVS_SndArcSeqArcInfo *)GetInfo(12, no, sizeof(QVS_SndArcSeqArcInfo));
}
const QVS_SndArcBankInfo *QVS_SndArcGetBankInfo(int no) {
  return (const QVS_SndArcBankInfo *)GetInfo(16, no, sizeof(QVS_SndArcBankInfo));
}
const QVS_SndArcWaveArcInfo *QVS_SndArcGetWaveArcInfo(int no) {
  return (const QVS_SndArcWaveArcInfo *)GetInfo(20, no, sizeof(QVS_SndArcWaveArcInfo));
}
const QVS_SndArcPlayerInfo *QVS_SndArcGetPlayerInfo(int no) {
  return (const QVS_SndArcPlayerInfo *)GetInfo(24, no, sizeof(QVS_SndArcPlayerInfo));
}
const QVS_SndArcGroupInfo *QVS_SndArcGetGroupInfo(int no) {
  // Checks just the 4 bytes of the count, so that it can be read; TailInside then checks the items
  // it promises.
  const u8 *r = GetInfo(28, no, 4);
  return r && TailInside(r, 4, Get32(r), sizeof(QVS_SndArcGroupItem)) ? (const QVS_SndArcGroupInfo *)r : nullptr;
}
const QVS_SndArcStrmPlayerInfo *QVS_SndArcGetStrmPlayerInfo(int no) {
  const u8 *r = GetInfo(32, no, 1);
  return r && TailInside(r, 1, r[0], 1) ? (const QVS_SndArcStrmPlayerInfo *)r : nullptr;
}
const QVS_SndArcStrmInfo *QVS_SndArcGetStrmInfo(int no) {
  return (const QVS_SndArcStrmInfo *)GetInfo(36, no, sizeof(QVS_SndArcStrmInfo));
}

u32 QVS_SndArcGetFileOffset(u32 fileId) {
  const u8 *e = FatEntry(fileId);
  return e ? Get32(e) : 0;
}

u32 QVS_SndArcGetFileSize(u32 fileId) {
  const u8 *e = FatEntry(fileId);
  return e ? Get32(e + 4) : 0;
}

int QVS_SndArcReadFile(u32 fileId, void *dest, u32 size, u32 offset) {
  const u8 *e = FatEntry(fileId);
  if (!e || !sCurrent->fileOpen) return -1;
  const u32 base = Get32(e), fileSize = Get32(e + 4);
  // With a block size of 4096 a request for 10000 bytes is read as 4096, 4096 and 1808.
  const u32 piece = sCurrent->loadBlockSize ? sCurrent->loadBlockSize : size;
  u8 *out = (u8 *)dest;
  u32 done = 0;
  while (done < size) {
    u32 n = size - done < piece ? size - done : piece;
    // Keeps the read inside this file, as the next member's bytes may follow it directly. An
    // offset past the end leaves 0 and ends the loop.
    const u32 left = offset < fileSize ? fileSize - offset : 0;
    if (n > left) n = left;
    if (n == 0) break;
    const u64 at = (u64)base + offset;
    if (at > 0x7FFFFFFFu || !FS_SeekFile(&sCurrent->file, (s32)at, FS_SEEK_SET)) return -1;
    const s32 got = FS_ReadFile(&sCurrent->file, out, (s32)(n > 0x7FFFFFFFu ? 0x7FFFFFFFu : n));
    // An error is passed on even when earlier pieces arrived, so the bytes already in `dest` are
    // not reported.
    if (got < 0) return got;
    if (got == 0) break;
    // Advances by what actually came, so a short read is continued from there.
    done += (u32)got;
    offset += (u32)got;
    out += got;
  }
  return (int)done;
}

void QVS_SndArcSetLoadBlockSize(u32 blockSize) {
  if (sCurrent) sCurrent->loadBlockSize = blockSize;
}

void *QVS_SndArcGetFileAddress(u32 fileId) {
  u8 *e = FatEntry(fileId);
  // The word in the table decides whether a file counts as loaded; the pointer array is looked at
  // only when it is not 0.
  if (!e || Get32(e + 8) == 0) return nullptr;
  void **mem = MemFor(sCurrent->fat, Get32(sCurrent->fat + FAT_COUNT));
  return mem ? mem[fileId] : nullptr;
}

void QVS_SndArcSetFileAddress(u32 fileId, void *address) {
  u8 *e = FatEntry(fileId);
  if (!e) return;
  void **mem = MemFor(sCurrent->fat, Get32(sCurrent->fat + FAT_COUNT));
  // Too many files for the array: clearing the word makes the file read as not loaded.
  if (!mem) {
    Put32(e + 8, 0);
    return;
  }
  mem[fileId] = address;
  Put32(e + 8, address ? 1 : 0);
}

u32 QVS_SndArcGetFileAddress_game(u32 fileId) {
  const u8 *e = FatEntry(fileId);
  return e ? Get32(e + 8) : 0;
}

void QVS_SndArcSetFileAddress_game(u32 fileId, u32 value) {
  if (u8 *e = FatEntry(fileId)) Put32(e + 8, value);
}

void QVS_SndArcGetFileID(u32 *out) {
  out[0] = sCurrent ? sCurrent->fileIdentity[0] : 0;
  out[1] = sCurrent ? sCurrent->fileIdentity[1] : 0;
}

const char *QVSi_SndArcGetFilePath(void) { return sCurrent ? sCurrent->path : nullptr; }

const QVS_SndSeqArcSeqInfo *QVSi_SndSeqArcGetSeqInfo(const void *seqArcFile, int index) {
  // The file's size is not known here, so the largest value stands in for it and the caller must
  // pass a complete file.
  return qvssnd::SeqArcSeqInfo(seqArcFile, 0xFFFFFFFFu, index);
}

}  // extern "C"

// The count is at 28 and records of 12 bytes follow from 32, so index 3 is at 68. A file shorter
// than 32 bytes is refused before its count is read.
const QVS_SndSeqArcSeqInfo *qvssnd::SeqArcSeqInfo(const void *file, u32 size, int index) {
  const u8 *f = (const u8 *)file;
  if (!f || size < 32 || index < 0 || (u32)index >= Get32(f + 28)) return nullptr;
  const u64 at = 32 + 12 * (u64)(u32)index;
  if (!Inside(at, 12, size)) return nullptr;
  const auto *r = (const QVS_SndSeqArcSeqInfo *)(f + at);
  return r->offset == 0xFFFFFFFFu ? nullptr : r;
}
