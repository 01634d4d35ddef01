// 2D resource files from archives. The middleware's readers trust the file,
// so every file is checked first: its block chain must lie inside the
// member, and the pixels, entries or colours a record points at inside it.
#include "m2/g2d_io.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "fnd/fnd_reslen.h"
#include "g2d/g2d_anim.h"
#include "gx/gx_load.h"
#include "os/os_init.h"

#include "m2/bg_sys.h"

namespace QZ_NS {

// Loads characters, screens and palettes from archive members, either straight to video memory or
// into heap blocks that the caller keeps. Each path reads the member with its length, checks that
// the block chain fits, lets the middleware find the record and then checks the data the record
// points at. Cell and animation banks are full of inner offsets, so those are walked before the
// middleware sees them. Loaders free the file when the copy is made; readers return it, and the
// caller must free it after its last use of the record.
enum : u32 { FILE_HEADER = 16, BLOCK_HEADER = 8, FMT_256 = 4, PLTT_16 = 32, PLTT_256 = 512 };

// Numbers are put together byte by byte, low byte first, so they can be read at any address.
static u32 Rd16(const u8 *p) { return p[0] | (u32)p[1] << 8; }
static u32 Rd32(const u8 *p) { return Rd16(p) | Rd16(p + 2) << 16; }

// The block chain lies inside the file's `length` bytes.
static bool ChainFits(const void *file, u32 length) {
  const u8 *f = (const u8 *)file;
  if (!f || length < FILE_HEADER) return false;
  // The header gives the offset of the first block at byte 12 and the number of blocks at byte 14.
  // The position is kept in 64 bits, so adding a block's 32-bit size can't wrap back into the
  // file.
  u64 at = Rd16(f + 12);
  for (u32 i = 0, n = Rd16(f + 14); i < n; i++) {
    if (at + BLOCK_HEADER > length) return false;
    u32 size = Rd32(f + at + 4);
    // A size below 8 couldn't hold the block's own header, and BlockData relies on this refusal
    // when it subtracts those 8 bytes.
    if (size < BLOCK_HEADER || at + size > length) return false;
    at += size;
  }
  return true;
}

static bool Inside(const u8 *file, u32 length, const void *p, u64 size) {
  const u8 *b = (const u8 *)p;
  // The start is compared first, because a pointer before the file would turn into a huge distance
  // once cast to unsigned.
  return b >= file && (u64)(b - file) + size <= length;
}

// Where a file came from, for the one line a bad one gets.
struct Source {
  // The archive number counts only when the handle is null; the callers that pass a handle set it
  // to 0.
  ARCID arc;
  QJL_ArcTool *handle;
  u32 fileIndex;
};

static void Report(const Source &s, const char *why) {
  if (s.handle)
    std::fprintf(stderr, "qzport: 2D file (open archive, member %u): %s\n", s.fileIndex, why);
  else
    std::fprintf(stderr, "qzport: 2D file (archive %u, member %u): %s\n", s.arc, s.fileIndex, why);
}

static u8 *Read(const Source &s, BOOL compressed, HeapID heap, u32 *length) {
  *length = 0;
  // The length handed back is the one that the checks measure the file against.
  void *f = s.handle ? QJL_ArcToolReadHeapNewLZGetLen(s.handle, s.fileIndex, compressed, heap, length)
                     : QJL_ArcSysReadHeapNewLZGetLen(s.arc, s.fileIndex, compressed, heap, length);
  return (u8 *)f;
}

// The file's blocks fit it; else one line, and false. A file that fits goes
// on record with its length, which bounds the SDK's unpacking of it.
static bool Fits(const Source &s, const u8 *file, u32 length) {
  if (!file) return false;
  if (ChainFits(file, length)) {
    QVS_ResSetLength(file, length, nullptr);
    return true;
  }
  Report(s, "its blocks run past the file's end");
  return false;
}

static bool UnpackChar(const Source &s, u8 *file, u32 length, bool bg, G2dCharacterData **out) {
  *out = nullptr;
  // The chain must fit before the middleware searches the blocks for the character record.
  if (!Fits(s, file, length)) return false;
  BOOL ok = bg ? QVS_G2dGetUnpackedBGCharacterData(file, out) : QVS_G2dGetUnpackedCharacterData(file, out);
  if (!ok) return false;
  // A sound block chain says nothing of the pointer and size in the record, so they are checked on
  // their own. Callers may then copy up to szByte bytes.
  if (Inside(file, length, (*out)->pRawData, (*out)->szByte)) return true;
  Report(s, "its character data run past the file's end");
  *out = nullptr;
  return false;
}

static bool UnpackScreen(const Source &s, u8 *file, u32 length, void **out) {
  *out = nullptr;
  if (!Fits(s, file, length) || !QVS_G2dGetUnpackedScreenData(file, out)) return false;
  const u8 *d = (const u8 *)*out;
  // The fixed part in front of the entries is checked first, because the size of the entries is
  // read from it.
  if (Inside(file, length, d, G2DIO_SCREEN_ENTRIES_AT) &&
      Inside(file, length, d + G2DIO_SCREEN_ENTRIES_AT, Rd32(d + G2DIO_SCREEN_SIZE_AT)))
    return true;
  Report(s, "its screen data run past the file's end");
  *out = nullptr;
  return false;
}

static bool UnpackPalette(const Source &s, u8 *file, u32 length, G2dPaletteData **out) {
  *out = nullptr;
  if (!Fits(s, file, length) || !QVS_G2dGetUnpackedPaletteData(file, out)) return false;
  if (Inside(file, length, (*out)->pRawData, (*out)->szByte)) return true;
  Report(s, "its colours run past the file's end");
  *out = nullptr;
  return false;
}

// ---- background and OBJ characters

static u32 LoadVCGRStaticCore(const Source &s, BOOL compressed, HeapID heap, u32 layer, u32 tile, u32 size) {
  u32 length;
  u8 *file = Read(s, compressed, heap, &length);
  G2dCharacterData *c;
  if (UnpackChar(s, file, length, true, &c)) {
    // A size of 0 means all the characters, and a larger request is cut to what the file holds.
    // The returned size is the one after this cut; if the file is refused, the request comes back
    // unchanged.
    if (size == 0 || size > c->szByte) size = c->szByte;
    QJL_BGSysLoadChar(layer, c->pRawData, size, tile);
  }
  QJL_HeapFree(file);
  return size;
}

// Loads characters where the background system finds room, and returns size and tile in one
// number: 0x400 bytes at tile 0x20 give 0x04000020. The result is 0 if the file is refused or no
// tile was found.
static u32 LoadVCGRDynamicCore(const Source &s, BOOL compressed, HeapID heap, u32 layer, u32 size) {
  u32 length;
  u8 *file = Read(s, compressed, heap, &length);
  G2dCharacterData *c;
  u32 handle = 0;
  if (UnpackChar(s, file, length, true, &c)) {
    if (size == 0 || size > c->szByte) size = c->szByte;
    u32 tile = QJL_BGSysLoadCharDynamic(layer, c->pRawData, size);
    if (tile != BG_NONE) handle = size << 16 | (tile & 0xFFFF);
  }
  QJL_HeapFree(file);
  return handle;
}

u32 QJL_BGSysLoadVCGRStatic(ARCID arc, u32 fileIndex, u32 layer, u32 tile, u32 size, BOOL compressed, HeapID heap) {
  return LoadVCGRStaticCore({arc, nullptr, fileIndex}, compressed, heap, layer, tile, size);
}

u32 QJL_BGSysLoadArcVCGRStatic(QJL_ArcTool *handle, u32 fileIndex, u32 layer, u32 tile, u32 size, BOOL compressed,
                               HeapID heap) {
  return LoadVCGRStaticCore({0, handle, fileIndex}, compressed, heap, layer, tile, size);
}

u32 QJL_BGSysLoadVCGRDynamic(ARCID arc, u32 fileIndex, u32 layer, u32 size, BOOL compressed, HeapID heap) {
  // The file is a passing buffer here, so it is read from the back of the heap, while the static
  // loaders leave that choice to the caller.
  return LoadVCGRDynamicCore({arc, nullptr, fileIndex}, compressed, heap | HEAPID_TAIL, layer, size);
}

u32 QJL_BGSysLoadArcVCGRDynamic(QJL_ArcTool *handle, u32 fileIndex, u32 layer, u32 size, BOOL compressed,
                                HeapID heap) {
  return LoadVCGRDynamicCore({0, handle, fileIndex}, compressed, heap | HEAPID_TAIL, layer, size);
}

// Copies sprite characters to a byte offset in one engine's sprite VRAM, with engine 0 for main
// and any other value for sub. It keeps no slot or allocation, so the caller must know that the
// place is free.
u32 loadOBJCharToVram(QJL_ArcTool *handle, u32 fileIndex, u32 engine, u32 byteOffset, u32 size, BOOL compressed,
                      HeapID heap) {
  Source s{0, handle, fileIndex};
  u32 length;
  u8 *file = Read(s, compressed, heap, &length);
  G2dCharacterData *c;
  if (UnpackChar(s, file, length, false, &c)) {
    if (size == 0 || size > c->szByte) size = c->szByte;
    // Only the part about to be copied needs to leave the cache, so this follows the cut of the
    // size.
    DC_FlushRange(c->pRawData, size);
    if (engine == 0) GX_LoadOBJ(c->pRawData, byteOffset, size);
    else GXS_LoadOBJ(c->pRawData, byteOffset, size);
  }
  QJL_HeapFree(file);
  return size;
}

// ---- screens

static void LoadVSCR(const Source &s, BOOL compressed, HeapID heap, u32 layer, u32 offset, u32 charShift, u32 size,
                     bool queued) {
  u32 length;
  u8 *file = Read(s, compressed, heap, &length);
  void *data;
  if (UnpackScreen(s, file, length, &data)) {
    const u8 *d = (const u8 *)data;
    u8 *entries = (u8 *)data + G2DIO_SCREEN_ENTRIES_AT;
    const u32 have = Rd32(d + G2DIO_SCREEN_SIZE_AT);
    // From here on size never exceeds the entries the file holds, which also bounds the shifting
    // loops below.
    if (size == 0 || size > have) size = have;
    // The shift lets a screen use characters that were loaded further along than its file assumes.
    // It is added in the file's own buffer, so it must be done before the entries are handed on.
    if (charShift != 0) {
      if (QJL_BGSysGetBGColorPaletteMode(layer) == 0) {
        // In this mode an entry is two bytes, with the character number in the low 10 bits and
        // flips and palette above. Entry 0x1005 shifted by 0x20 becomes 0x1025 and keeps palette
        // 1, as long as the sum stays within those 10 bits. A last odd byte is left alone.
        for (u32 i = 0; i + 2 <= size; i += 2) {
          u16 e;
          std::memcpy(&e, entries + i, 2);
          e = (u16)(e + charShift);
          std::memcpy(entries + i, &e, 2);
        }
      } else {
        // Here an entry is a single byte and the sum wraps at 256, so 250 shifted by 10 becomes 4.
        for (u32 i = 0; i < size; i++) entries[i] = (u8)(entries[i] + charShift);
      }
    }
    // A layer with a screen buffer takes the entries into it first, and the load that follows
    // names only the layer. That is what allows it to be queued although the file is freed below.
    if (QJL_BGSysIsScrHeapExists(layer)) {
      QJL_BGSysBufferScr(layer, entries, size, offset);
      if (queued) QJL_BGSysQueueScrLoad(layer);
      else QJL_BGSysLoadScr(layer);
    } else {
      // Without a buffer the entries are loaded directly, and queued makes no difference.
      QJL_BGSysLoadScrCore(layer, entries, size, offset);
    }
  }
  QJL_HeapFree(file);
}

// The shift is fixed at 0, so the entries go out as the file stores them, and the file is read
// from the back of the heap.
void loadBGScrToVramByVarcNoReserveNegAlign(ARCID arc, u32 fileIndex, u32 layer, u32 offset, u32 size,
                                            BOOL compressed, HeapID heap) {
  LoadVSCR({arc, nullptr, fileIndex}, compressed, heap | HEAPID_TAIL, layer, offset, 0, size, false);
}

void loadBGScrToVramByFileNoReserveNegAlign(QJL_ArcTool *handle, u32 fileIndex, u32 layer, u32 offset, u32 size,
                                            BOOL compressed, HeapID heap) {
  LoadVSCR({0, handle, fileIndex}, compressed, heap | HEAPID_TAIL, layer, offset, 0, size, false);
}

void loadBGScrToVramByVarcNoReserve(ARCID arc, u32 fileIndex, u32 layer, u32 offset, u32 charShift, u32 size,
                                    BOOL compressed, HeapID heap) {
  LoadVSCR({arc, nullptr, fileIndex}, compressed, heap, layer, offset, charShift, size, false);
}

void QJL_G2DIOLoadVSCRSync(QJL_ArcTool *handle, u32 fileIndex, u32 layer, u32 offset, u32 charShift, u32 size,
                           BOOL compressed, HeapID heap) {
  LoadVSCR({0, handle, fileIndex}, compressed, heap, layer, offset, charShift, size, false);
}

// The load is put off only for a layer that has a screen buffer; for others it happens within the
// call.
void QJL_G2DIOLoadVSCRAsync(QJL_ArcTool *handle, u32 fileIndex, u32 layer, u32 offset, u32 charShift, u32 size,
                            BOOL compressed, HeapID heap) {
  LoadVSCR({0, handle, fileIndex}, compressed, heap, layer, offset, charShift, size, true);
}

// ---- palettes

static void LoadPalette(u32 type, const void *src, u32 destOffset, u32 size) {
  // Extended palettes lie in VRAM banks that the CPU can't write while the display uses them. The
  // begin call maps the bank for writing and the end call gives it back, so the three calls must
  // stay together and in this order. A type not listed loads nothing.
  switch (type) {
    case G2DIO_PLTT_MAIN_BG: GX_LoadBGPltt(src, destOffset, size); break;
    case G2DIO_PLTT_MAIN_OBJ: GX_LoadOBJPltt(src, destOffset, size); break;
    case G2DIO_PLTT_MAIN_BG_EXT:
      GX_BeginLoadBGExtPltt();
      GX_LoadBGExtPltt(src, destOffset, size);
      GX_EndLoadBGExtPltt();
      break;
    case G2DIO_PLTT_MAIN_OBJ_EXT:
      GX_BeginLoadOBJExtPltt();
      GX_LoadOBJExtPltt(src, destOffset, size);
      GX_EndLoadOBJExtPltt();
      break;
    case G2DIO_PLTT_SUB_BG: GXS_LoadBGPltt(src, destOffset, size); break;
    case G2DIO_PLTT_SUB_OBJ: GXS_LoadOBJPltt(src, destOffset, size); break;
    case G2DIO_PLTT_SUB_BG_EXT:
      GXS_BeginLoadBGExtPltt();
      GXS_LoadBGExtPltt(src, destOffset, size);
      GXS_EndLoadBGExtPltt();
      break;
    case G2DIO_PLTT_SUB_OBJ_EXT:
      GXS_BeginLoadOBJExtPltt();
      GXS_LoadOBJExtPltt(src, destOffset, size);
      GXS_EndLoadOBJExtPltt();
      break;
    default: break;
  }
}

// Read uncompressed from the back of the heap.
static void LoadVCLR(const Source &s, HeapID heap, u32 type, u32 srcOffset, u32 destOffset, u32 size) {
  u32 length;
  u8 *file = Read(s, FALSE, heap | HEAPID_TAIL, &length);
  if (!file) return;
  G2dPaletteData *p;
  G2dPaletteCompressInfo *cmp = nullptr;
  // The palette numbers are optional here. A file without them leaves cmp null, and the size then
  // comes from the colours alone.
  if (Fits(s, file, length) && !QVS_G2dGetUnpackedPaletteCompressInfo(file, &cmp)) cmp = nullptr;
  if (UnpackPalette(s, file, length, &p)) {
    // The sizes are 64-bit so that a palette count from the file can be multiplied without
    // wrapping.
    u64 have = p->szByte, want = size;
    if (size == 0) {
      // A size of 0 asks for all the palettes from srcOffset on. With three numbered 16-colour
      // palettes that is 96 bytes, and a srcOffset of 32 leaves 64.
      want = cmp ? (u64)cmp->numPalette * (p->fmt == FMT_256 ? PLTT_256 : PLTT_16) : have;
      want = want > srcOffset ? want - srcOffset : 0;
    }
    // Only colours the file holds are loaded.
    if (srcOffset > have) want = 0;
    else if (want > have - srcOffset) {
      // Only a size worked out from the file's own count is reported. A caller may ask for more
      // than there is, and that request is simply cut.
      if (size == 0) Report(s, "its palette count runs past its colours");
      // With 512 bytes of colours and a srcOffset of 480, a request for 64 becomes 32. The test
      // above has already ruled out an offset past the colours, so this can't go below zero.
      want = have - srcOffset;
    }
    if (want) {
      const u8 *src = (const u8 *)p->pRawData + srcOffset;
      DC_FlushRange(src, (u32)want);
      LoadPalette(type, src, destOffset, (u32)want);
    }
  }
  QJL_HeapFree(file);
}

void QJL_G2DIOLoadVCLR(ARCID arc, u32 fileIndex, u32 type, u32 srcOffset, u32 destOffset, u32 size, HeapID heap) {
  LoadVCLR({arc, nullptr, fileIndex}, heap, type, srcOffset, destOffset, size);
}

void QJL_G2DIOLoadArcVCLR(QJL_ArcTool *handle, u32 fileIndex, u32 type, u32 srcOffset, u32 destOffset, u32 size,
                          HeapID heap) {
  LoadVCLR({0, handle, fileIndex}, heap, type, srcOffset, destOffset, size);
}

// Starts at the file's first colour, by passing a source offset of 0.
void QJL_BGSysLoadVCLRDefault(ARCID arc, u32 fileIndex, u32 type, u32 destOffset, u32 size, HeapID heap) {
  QJL_G2DIOLoadVCLR(arc, fileIndex, type, 0, destOffset, size, heap);
}

void QJL_G2DIOLoadArcVCLRDefault(QJL_ArcTool *handle, u32 fileIndex, u32 type, u32 destOffset, u32 size,
                                 HeapID heap) {
  QJL_G2DIOLoadArcVCLR(handle, fileIndex, type, 0, destOffset, size, heap);
}

// ---- files kept in memory

enum Kind : u32 { K_BG_CHAR, K_OBJ_CHAR, K_SCREEN, K_PALETTE, K_CELLS, K_ANIM, K_MULTI, K_MULTI_ANIM };

// A block's data, for checking the offsets inside it before the
// middleware follows them. What the middleware reads in place must also lie
// at the alignment of its record, as the handheld needed: elsewhere it is
// as damaged as past the end.
struct Span {
  // A null pointer means that the file has no such block, which Unpack tests before it reads
  // anything.
  const u8 *b = nullptr;
  u64 n = 0;
  // The length is compared with what is left after at, so no sum can wrap. In 24 bytes, 8 bytes at
  // 20 fail because only 4 are left.
  bool Has(u64 at, u64 len) const { return at <= n && len <= n - at; }
  // The alignment is that of the real address and not of the offset, so it also depends on where
  // the heap put the file.
  bool Holds(u64 at, u64 len, u64 align) const { return Has(at, len) && ((uintptr_t)b + at) % align == 0; }
  // Neither read checks its bounds; a Has over the same bytes must come first.
  u32 R16(u64 at) const { return Rd16(b + at); }
  u32 R32(u64 at) const { return Rd32(b + at); }
};

static Span BlockData(u8 *file, u32 kind) {
  Span s;
  if (G2dBinaryBlockHeader *h = QVS_G2dFindBinaryBlock(file, kind)) {
    // Offsets inside a block count from the end of its header, so the span starts there and they
    // can be used as they stand.
    s.b = (const u8 *)h + BLOCK_HEADER;
    // ChainFits has refused blocks smaller than their header, so this can't wrap.
    s.n = Rd32((const u8 *)h + 4) - BLOCK_HEADER;
  }
  return s;
}

// A user attribute block at x (0: none): items of the same word count.
static bool UserAttrsFit(const Span &d, u64 x) {
  if (!x) return true;
  // The attributes have an 8-byte header of their own, and the offsets read below count from
  // behind it.
  const u64 bank = x + 8;
  if (!d.Has(bank, 8)) return false;
  const u64 items = d.R16(bank), words = d.R16(bank + 2), table = bank + d.R32(bank + 4);
  if (!d.Has(table, items * 4)) return false;
  // The table holds one 4-byte offset per item, and each item must have room for the shared number
  // of words. Three items of two words need 12 bytes of table and 8 bytes at each offset.
  for (u64 i = 0; i < items; i++)
    if (!d.Holds(bank + d.R32(table + i * 4), words * 4, alignof(u32))) return false;
  return true;
}

// Cells, their objects, the transfer table and the user attributes.
static bool CellBankFits(const Span &d) {
  if (!d.Has(0, 24)) return false;
  // Bit 0 of the attributes tells whether each cell also stores a rectangle, which makes its
  // record 16 bytes instead of 8. Ten cells with rectangles take 160 bytes.
  const u64 n = d.R16(0), rec = (d.R16(2) & 1) ? 16 : 8;
  const u64 cells = d.R32(4);
  if (!d.Has(cells, n * rec)) return false;
  // The objects start right behind the cell records, so a wrong record size would shift all of
  // them.
  const u64 objects = cells + n * rec;
  for (u64 i = 0; i < n; i++) {
    const u64 c = cells + i * rec;
    // An object takes 6 bytes, three u16 attributes, so a cell with 4 objects needs 24 bytes at
    // its offset.
    if (!d.Holds(objects + d.R32(c + 4), d.R16(c) * 6ull, alignof(u16))) return false;
    if (rec == 8 && (d.R16(c + 2) & 0x800)) return false;  // a rectangle the bank doesn't hold
  }
  // An offset of 0 means there is no transfer table. Otherwise it must hold one 8-byte record per
  // cell, and its own offset counts from v and not from the start of the block.
  if (u64 v = d.R32(12)) {
    if (!d.Has(v, 8) || !d.Holds(v + d.R32(v + 4), n * 8, alignof(G2dCellVramTransferData))) return false;
  }
  return UserAttrsFit(d, d.R32(20));
}

// Multi-cells and their nodes, and the user attributes.
static bool MultiCellBankFits(const Span &d) {
  if (!d.Has(0, 20)) return false;
  const u64 n = d.R16(0), mcs = d.R32(4), nodes = d.R32(8);
  if (!d.Has(mcs, n * 8)) return false;
  // Each 8-byte record gives a node count at byte 0 and, at byte 4, an offset from the start of
  // the nodes. A node takes 8 bytes, so a multi-cell with 5 nodes needs 40.
  for (u64 i = 0; i < n; i++)
    if (!d.Holds(nodes + d.R32(mcs + i * 8 + 4), d.R16(mcs + i * 8) * 8ull, alignof(G2dMultiCellHierarchyData)))
      return false;
  return UserAttrsFit(d, d.R32(16));
}

// Sequences with at least one frame and a loop start among them, frames,
// elements of the sequence's kind, and the user attributes.
static bool AnimBankFits(const Span &d) {
  if (!d.Has(0, 24)) return false;
  // Sequences, frames and elements lie in three separate areas: a sequence points into the frames
  // and each frame points into the elements, so the check follows the same path.
  const u64 n = d.R16(0), seqs = d.R32(4), frames = d.R32(8), elems = d.R32(12);
  if (n == 0 || !d.Has(seqs, n * 16)) return false;
  for (u64 i = 0; i < n; i++) {
    const u64 s = seqs + i * 16, nf = d.R16(s);
    const u32 kind = d.R32(s + 4) & 0xFF;
    // The low byte of the type word gives the kind of element: 2 bytes for an index alone, 8 for
    // the index-and-translation kind and 16 for the rest. Alignment follows the same choice.
    const u64 elem = kind == G2D_ANIMELEMENT_INDEX ? 2 : kind == G2D_ANIMELEMENT_INDEX_T ? 8 : 16;
    const u64 align = kind == G2D_ANIMELEMENT_INDEX     ? alignof(G2dAnimDataIdx)
                      : kind == G2D_ANIMELEMENT_INDEX_T ? alignof(G2dAnimDataT)
                                                        : alignof(G2dAnimDataSRT);
    // The loop start counts frames from 0, so with 4 frames it may be 0 to 3. An empty sequence
    // has no frame to show and fails as well.
    if (nf == 0 || d.R16(s + 2) >= nf) return false;
    // A frame record takes 8 bytes, and its first word is the offset of its element. Several
    // frames may share one element, since each is checked by itself.
    const u64 f = frames + d.R32(s + 12);
    if (!d.Has(f, nf * 8)) return false;
    for (u64 j = 0; j < nf; j++)
      if (!d.Holds(elems + d.R32(f + j * 8), elem, align)) return false;
  }
  // The attributes here go one level deeper than in a cell bank: each 12-byte sequence record
  // points at the sequence's own words and at a table with one offset per frame. Offsets count
  // from the bank, behind its 8-byte header.
  if (u64 x = d.R32(20)) {
    const u64 bank = x + 8;
    if (!d.Has(bank, 8)) return false;
    const u64 ns = d.R16(bank), words = d.R16(bank + 2), sa = bank + d.R32(bank + 4);
    if (!d.Has(sa, ns * 12)) return false;
    for (u64 i = 0; i < ns; i++) {
      const u64 s = sa + i * 12, nf = d.R16(s), fa = bank + d.R32(s + 8);
      if (!d.Holds(bank + d.R32(s + 4), words * 4, alignof(u32)) || !d.Has(fa, nf * 4)) return false;
      // Each frame's attribute must have room for at least one word, even if the bank gives a word
      // count of 0.
      for (u64 j = 0; j < nf; j++)
        if (!d.Holds(bank + d.R32(fa + j * 4), (words ? words : 1) * 4, alignof(u32))) return false;
    }
  }
  return true;
}

// A palette file with its own palette numbers: the number table in the
// file, and every palette it names in the colours.
static bool UnpackPaletteEx(const Source &s, u8 *file, u32 length, G2dPaletteData **out,
                            G2dPaletteCompressInfo **info) {
  *info = nullptr;
  if (!UnpackPalette(s, file, length, out)) return false;
  // Format 3 has 16 colours per palette, so 5 numbered palettes need 160 bytes of colours; the
  // other formats are counted as 256-colour palettes of 512 bytes.
  const u64 size = (*out)->fmt == 3 ? PLTT_16 : PLTT_256;
  // Here the numbers are required, while LoadVCLR does without them, because the caller gets both
  // records and uses them together.
  if (!QVS_G2dGetUnpackedPaletteCompressInfo(file, info)) {
    Report(s, "it has no palette numbers");
    *out = nullptr;
    *info = nullptr;
    return false;
  }
  // The number table is read in place as u16s.
  if (Inside(file, length, (*info)->pPlttIdxTbl, (*info)->numPalette * 2ull) &&
      (uintptr_t)(*info)->pPlttIdxTbl % alignof(u16) == 0 && (*info)->numPalette * size <= (*out)->szByte)
    return true;
  Report(s, "its palette numbers run past the file's end");
  *out = nullptr;
  *info = nullptr;
  return false;
}

// Checks a file of the given kind and finds its record. Characters, screens and palettes have
// their own functions; the banks below share one path, where the block's inner offsets are checked
// first.
static bool Unpack(const Source &s, Kind k, u8 *file, u32 length, void **out) {
  switch (k) {
    case K_BG_CHAR: return UnpackChar(s, file, length, true, (G2dCharacterData **)out);
    case K_OBJ_CHAR: return UnpackChar(s, file, length, false, (G2dCharacterData **)out);
    case K_SCREEN: return UnpackScreen(s, file, length, out);
    case K_PALETTE: return UnpackPalette(s, file, length, (G2dPaletteData **)out);
    default: break;
  }
  *out = nullptr;
  if (!Fits(s, file, length)) return false;
  // Plain and multi-cell animations use the same kind of block, so both end up in AnimBankFits and
  // differ only in the last call.
  const Span d = BlockData(file, k == K_CELLS ? G2D_BLK_CEBK : k == K_MULTI ? G2D_BLK_MCBK : G2D_BLK_ABNK);
  if (!d.b) return false;
  // This must come before the calls below, because they follow the very offsets that are being
  // checked.
  const bool fits = k == K_CELLS ? CellBankFits(d) : k == K_MULTI ? MultiCellBankFits(d) : AnimBankFits(d);
  if (!fits) {
    Report(s, k == K_CELLS   ? "its cells run past their block"
              : k == K_MULTI ? "its multi-cells run past their block"
                             : "its sequences run past their block");
    return false;
  }
  if (k == K_CELLS) return QVS_G2dGetUnpackedCellBank(file, (G2dCellDataBank **)out);
  if (k == K_MULTI) return QVS_G2dGetUnpackedMultiCellBank(file, (G2dMultiCellDataBank **)out);
  if (k == K_ANIM) return QVS_G2dGetUnpackedAnimBank(file, (G2dAnimBank **)out);
  return QVS_G2dGetUnpackedMCAnimBank(file, (G2dAnimBank **)out);
}

// Returns the heap block that holds the file, with out pointing into it. The caller owns the
// block, and freeing it ends the use of the record too. On failure the block is already freed, and
// both the result and out are null.
static void *ReadKept(const Source &s, Kind k, BOOL compressed, void **out, HeapID heap) {
  u32 length;
  u8 *file = Read(s, compressed, heap, &length);
  if (file && Unpack(s, k, file, length, out)) return file;
  *out = nullptr;
  if (file) QJL_HeapFree(file);
  return nullptr;
}

// Makes two readers for each kind, one by archive number and one by open handle. T only gives out
// its type, so it must match the record that Unpack stores for that kind.
#define QJL_G2DIO_READER(name, kind, T)                                                               \
  void *QJL_G2DIORead##name(ARCID arc, u32 fileIndex, BOOL compressed, T **out, HeapID heap) {        \
    return ReadKept({arc, nullptr, fileIndex}, kind, compressed, (void **)out, heap);                 \
  }                                                                                                   \
  void *QJL_G2DIORead##name##Arc(QJL_ArcTool *handle, u32 fileIndex, BOOL compressed, T **out,        \
                                 HeapID heap) {                                                       \
    return ReadKept({0, handle, fileIndex}, kind, compressed, (void **)out, heap);                    \
  }

QJL_G2DIO_READER(BGVCGR, K_BG_CHAR, G2dCharacterData)
QJL_G2DIO_READER(OBJVCGR, K_OBJ_CHAR, G2dCharacterData)
QJL_G2DIO_READER(VSCR, K_SCREEN, void)
QJL_G2DIO_READER(VCER, K_CELLS, G2dCellDataBank)
QJL_G2DIO_READER(VANR, K_ANIM, G2dAnimBank)
QJL_G2DIO_READER(VMCR, K_MULTI, G2dMultiCellDataBank)
QJL_G2DIO_READER(VMAR, K_MULTI_ANIM, G2dAnimBank)
#undef QJL_G2DIO_READER

void *QJL_G2DIOReadVCLR(ARCID arc, u32 fileIndex, G2dPaletteData **out, HeapID heap) {
  // Palette files are read as uncompressed, so this reader has no flag for it and stays outside
  // the macro.
  return ReadKept({arc, nullptr, fileIndex}, K_PALETTE, FALSE, (void **)out, heap);
}

void *QJL_G2DIOReadVCLRArc(QJL_ArcTool *handle, u32 fileIndex, G2dPaletteData **out, HeapID heap) {
  return ReadKept({0, handle, fileIndex}, K_PALETTE, FALSE, (void **)out, heap);
}

// Both records point into the returned file, so one free ends the use of both. On failure the two
// are null together, and a caller needs to test only the result.
void *QJL_G2DIOReadVCLRExArc(QJL_ArcTool *handle, u32 fileIndex, G2dPaletteData **out, G2dPaletteCompressInfo **info,
                             HeapID heap) {
  const Source s = {0, handle, fileIndex};
  u32 length;
  u8 *file = Read(s, FALSE, heap, &length);
  if (file && UnpackPaletteEx(s, file, length, out, info)) return file;
  *out = nullptr;
  *info = nullptr;
  if (file) QJL_HeapFree(file);
  return nullptr;
}

} // namespace QZ_NS
