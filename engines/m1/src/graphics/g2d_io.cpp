// 2D resource files from archives. The loader records each file's length
// with its name, so the middleware's unpackers check the blocks against it
// and a damaged file's refusal names archive and member; what a record's
// own sizes claim is cut here to what the file holds, with one line.
#include "m1/g2d_io.h"

#include <cstdio>
#include <cstring>

#include "fnd/fnd_reslen.h"
#include "gx/gx_load.h"
#include "os/os_init.h"

#include "m1/bg_sys.h"

namespace QZ_NS {

// Loads characters, screens, cells, animations and palettes from archives, either for the caller
// to keep or straight into the display's memory. The archive wrappers begin with Read, which
// fetches a file by archive number or open tool and records its length for later checks. The kept
// readers unpack through ReadKept and pass the block to the caller, while the loaders take
// ownership of a block, copy what Held allows and free it. A failed read travels on as a null
// block, which the loaders accept.
enum : u32 { FMT_16 = 3, PLTT_16 = 32, PLTT_256 = 512 };

// Where a file came from.
struct G2dSource {
  // Used just when tool is null; the wrappers that pass a tool leave it 0.
  ARCID arc;
  QJL_ArcTool *tool;
  u32 file;
};

static void Name(const G2dSource &s, char *out, size_t size) {
  // An archive in memory gets words in place of a number, since its arc field holds only the
  // ARC_TOOL_IN_MEMORY marker.
  if (s.tool && s.tool->arc == ARC_TOOL_IN_MEMORY) std::snprintf(out, size, "archive in memory, member %u", s.file);
  else std::snprintf(out, size, "archive %u, member %u", s.tool ? s.tool->arc : s.arc, s.file);
}

static u8 *Read(const G2dSource &s, BOOL compressed, HeapID heap) {
  u32 length = 0;
  void *f = s.tool ? QJL_ArcToolReadHeapNewLZGetLen(s.tool, s.file, compressed, heap, &length)
                   : QJL_ArcSysReadHeapNewLZGetLen(s.arc, s.file, compressed, heap, &length);
  // A failed read registers nothing, and its null goes back to the caller.
  if (f) {
    char name[64];
    Name(s, name, sizeof name);
    QVS_ResSetLength(f, length, name);
  }
  return (u8 *)f;
}

// The bytes at p that lie inside the file: a record's own size past them
// is cut, with one line naming the file. The extent is the file's, not
// p's: a record whose offset points past its file holds nothing.
static u32 Held(const void *file, const void *p, u32 claimed, const char *what) {
  const qvsres::Extent e = qvsres::Holding(file);
  // A file with no known extent can't be checked, so its claim is returned unchanged.
  if (!e || e.Holds(p, claimed)) return claimed;
  const u8 *q = (const u8 *)p;
  // The range test comes before the subtraction, so a pointer outside the file gives 0 and not a
  // wrapped count. With a 100-byte file, a record at byte 80 that claims 40 is cut to 20.
  const u32 have = q >= e.lo && q <= e.hi ? (u32)(e.hi - q) : 0;
  char line[96];
  std::snprintf(line, sizeof line, "%s of %u bytes cut to the %u it holds", what, claimed, have);
  qvsres::Refuse(e, "2D", line);
  return have;
}

// ---- read for the caller

static void *ReadKept(const G2dSource &s, BOOL compressed, HeapID heap, BOOL (*unpack)(void *, void **),
                      void **out) {
  u8 *f = Read(s, compressed, heap);
  *out = nullptr;
  // On success the block stays allocated and belongs to the caller, who frees it when done with
  // the record in out.
  if (f && unpack(f, out)) return f;
  *out = nullptr;
  // A file that was read but would not unpack is freed here, so a null result leaves the caller
  // nothing to release.
  if (f) QJL_HeapFree(f);
  return nullptr;
}

// The records handed out claim no more pixels or colours than the file
// holds: callers copy their whole size.
static BOOL CutChars(const void *f, BOOL ok, void **out) {
  auto *c = (G2dCharacterData *)*out;
  // The cut is written back into the record itself, so later users of szByte see the smaller size.
  if (ok && c) c->szByte = Held(f, c->pRawData, c->szByte, "characters");
  return ok;
}
// The unpacker runs as an argument, so it has filled out before CutChars looks at the record.
static BOOL UnpackBGChar(void *f, void **out) {
  return CutChars(f, QVS_G2dGetUnpackedBGCharacterData(f, (G2dCharacterData **)out), out);
}
static BOOL UnpackOBJChar(void *f, void **out) {
  return CutChars(f, QVS_G2dGetUnpackedCharacterData(f, (G2dCharacterData **)out), out);
}
static BOOL UnpackScreen(void *f, void **out) { return QVS_G2dGetUnpackedScreenData(f, out); }
static BOOL UnpackCells(void *f, void **out) { return QVS_G2dGetUnpackedCellBank(f, (G2dCellDataBank **)out); }
static BOOL UnpackAnim(void *f, void **out) { return QVS_G2dGetUnpackedAnimBank(f, (G2dAnimBank **)out); }
static BOOL UnpackMulti(void *f, void **out) {
  return QVS_G2dGetUnpackedMultiCellBank(f, (G2dMultiCellDataBank **)out);
}
static BOOL UnpackMultiAnim(void *f, void **out) { return QVS_G2dGetUnpackedMCAnimBank(f, (G2dAnimBank **)out); }
// Palettes get the same cut as characters, applied to the byte size of their colours.
static BOOL UnpackPalette(void *f, void **out) {
  const BOOL ok = QVS_G2dGetUnpackedPaletteData(f, (G2dPaletteData **)out);
  auto *p = (G2dPaletteData *)*out;
  if (ok && p) p->szByte = Held(f, p->pRawData, p->szByte, "colours");
  return ok;
}

// Defines a pair of readers per file kind, one by archive number and one by open tool. The unpack
// function must fill a pointer of type T, because the cast to void ** hides a mismatch from the
// compiler.
#define M1_G2DIO_READER(name, unpack, T)                                                                  \
  void *QJL_G2DIORead##name(ARCID arc, u32 file, BOOL compressed, T **out, HeapID heap) {                 \
    return ReadKept({arc, nullptr, file}, compressed, heap, unpack, (void **)out);                        \
  }                                                                                                       \
  void *QJL_G2DIORead##name##Arc(QJL_ArcTool *arc, u32 file, BOOL compressed, T **out, HeapID heap) {     \
    return ReadKept({0, arc, file}, compressed, heap, unpack, (void **)out);                              \
  }
// Makes QJL_G2DIOReadBGVCGR and QJL_G2DIOReadBGVCGRArc; the other uses follow the same pattern.
M1_G2DIO_READER(BGVCGR, UnpackBGChar, G2dCharacterData)
M1_G2DIO_READER(OBJVCGR, UnpackOBJChar, G2dCharacterData)
M1_G2DIO_READER(VSCR, UnpackScreen, void)
M1_G2DIO_READER(VCER, UnpackCells, G2dCellDataBank)
M1_G2DIO_READER(VANR, UnpackAnim, G2dAnimBank)
M1_G2DIO_READER(VMCR, UnpackMulti, G2dMultiCellDataBank)
M1_G2DIO_READER(VMAR, UnpackMultiAnim, G2dAnimBank)
#undef M1_G2DIO_READER

void *QJL_G2DIOReadVCLR(ARCID arc, u32 file, G2dPaletteData **out, HeapID heap) {
  // Palette readers are written out by hand because they have no compressed parameter: the file is
  // read as uncompressed.
  return ReadKept({arc, nullptr, file}, FALSE, heap, UnpackPalette, (void **)out);
}
void *QJL_G2DIOReadVCLRArc(QJL_ArcTool *arc, u32 file, G2dPaletteData **out, HeapID heap) {
  return ReadKept({0, arc, file}, FALSE, heap, UnpackPalette, (void **)out);
}

// ---- characters

// The file's characters and their byte count (0 meaning all of them).
static G2dCharacterData *Chars(void *block, bool bg, u32 *bytes) {
  G2dCharacterData *c = nullptr;
  // A null block is refused here, so the callers can pass the result of Read without a test.
  if (!block) return nullptr;
  BOOL ok = bg ? QVS_G2dGetUnpackedBGCharacterData(block, &c) : QVS_G2dGetUnpackedCharacterData(block, &c);
  if (!ok || !c) return nullptr;
  // The count is both input and output. If the caller gives 0, the record says 2048 and the file
  // holds 2000, it leaves as 2000.
  if (*bytes == 0) *bytes = c->szByte;
  *bytes = Held(block, c->pRawData, *bytes, "characters");
  return c;
}

// Takes ownership of block and frees it whether or not characters were loaded, so the caller must
// not use it afterwards.
u32 QJL_BGSysLoadVCGRStaticCore(void *block, u8 layer, u32 firstChar, u32 bytes) {
  // No characters held loads none (a count of 0 would read them as packed).
  G2dCharacterData *c = Chars(block, true, &bytes);
  if (c && bytes) QJL_BGSysLoadChar(layer, c->pRawData, bytes, firstChar);
  if (block) QJL_HeapFree(block);
  return bytes;
}

u32 QJL_BGSysLoadVCGRStatic(ARCID arc, u32 file, u8 layer, u32 firstChar, u32 bytes, BOOL compressed, HeapID heap) {
  return QJL_BGSysLoadVCGRStaticCore(Read({arc, nullptr, file}, compressed, heap), layer, firstChar, bytes);
}

u32 QJL_BGSysLoadArcVCGRStatic(QJL_ArcTool *arc, u32 file, u8 layer, u32 firstChar, u32 bytes, BOOL compressed,
                               HeapID heap) {
  return QJL_BGSysLoadVCGRStaticCore(Read({0, arc, file}, compressed, heap), layer, firstChar, bytes);
}

// Takes ownership of block and returns two halves in one word: byte count above, first character
// below. 0x800 bytes placed at character 0x20 give 0x08000020. A result of 0 means that nothing
// was loaded.
u32 QJL_BGSysLoadVCGRDynamicCore(void *block, u8 layer, u32 bytes) {
  u32 result = 0;
  if (G2dCharacterData *c = Chars(block, true, &bytes)) {
    // Nothing to load books no run.
    u32 first = bytes ? QJL_BGSysLoadCharDynamic(layer, c->pRawData, bytes) : BGSYS_NO_CHAR;
    // Each half keeps 16 bits, so a count of 65536 or more loses its upper part in the result,
    // though the load itself used the full count.
    if (first != BGSYS_NO_CHAR) result = (bytes & 0xFFFF) << 16 | (first & 0xFFFF);
  }
  if (block) QJL_HeapFree(block);
  return result;
}

// The file block is temporary, so HEAPID_TAIL is added to the heap id; the core frees it before
// this returns.
u32 QJL_BGSysLoadVCGRDynamic(ARCID arc, u32 file, u8 layer, u32 bytes, BOOL compressed, HeapID heap) {
  return QJL_BGSysLoadVCGRDynamicCore(Read({arc, nullptr, file}, compressed, (HeapID)(heap | HEAPID_TAIL)), layer,
                                      bytes);
}

u32 QJL_BGSysLoadArcVCGRDynamic(QJL_ArcTool *arc, u32 file, u8 layer, u32 bytes, BOOL compressed, HeapID heap) {
  return QJL_BGSysLoadVCGRDynamicCore(Read({0, arc, file}, compressed, (HeapID)(heap | HEAPID_TAIL)), layer, bytes);
}

// Frees block in the end, like the background loaders. Target 0 is the main screen's object memory
// and any other value the sub screen's; offset is passed on as the destination.
u32 unpackAndLoadOBJChar(void *block, u32 target, u32 offset, u32 bytes) {
  if (G2dCharacterData *c = Chars(block, false, &bytes)) {
    // The data cache is written back first, because a DMA copy reads main memory and would miss
    // bytes still in the cache.
    DC_FlushRange(c->pRawData, bytes);
    if (target == 0) GX_LoadOBJ(c->pRawData, offset, bytes);
    else GXS_LoadOBJ(c->pRawData, offset, bytes);
  }
  if (block) QJL_HeapFree(block);
  return bytes;
}

u32 loadOBJCharToVram(QJL_ArcTool *arc, u32 file, u32 target, u32 offset, u32 bytes, BOOL compressed, HeapID heap) {
  return unpackAndLoadOBJChar(Read({0, arc, file}, compressed, heap), target, offset, bytes);
}

// ---- screens

void QJL_BGSysLoadVSCR(void *block, u8 layer, u32 cellOffset, u32 charOffset, u32 bytes, BOOL queued) {
  // The steps depend on their order: the size is settled first, then cells are shifted in place
  // inside the file block, then the length is cut to the layer's buffer, and only then is anything
  // loaded.
  void *data = nullptr;
  if (!block) return;
  if (QVS_G2dGetUnpackedScreenData(block, &data) && data) {
    u8 *d = (u8 *)data;
    // The size field sits in this header, so the header must lie wholly inside the file before the
    // field is read; otherwise the screen counts as empty.
    const u32 header = Held(block, d, G2DIO_SCREEN_CELLS_AT, "a screen header");
    u8 *cells = d + G2DIO_SCREEN_CELLS_AT;
    if (header == G2DIO_SCREEN_CELLS_AT) {
      u32 size;
      std::memcpy(&size, d + G2DIO_SCREEN_SIZE_AT, 4);
      // A caller's 0 takes the size from the file; either way the result is then cut to what the
      // file holds.
      if (bytes == 0) bytes = size;
      bytes = Held(block, cells, bytes, "a screen");
    } else {
      bytes = 0;
    }
    if (bytes && charOffset != 0) {
      // In mode 1 a cell is one byte and the sum wraps at 256: 250 with an offset of 10 becomes 4.
      if (QJL_BGSysGetBGColorPaletteMode(layer) == 1) {
        for (u32 i = 0; i < bytes; i++) cells[i] = (u8)(cells[i] + charOffset);
      } else {
        // Here a cell is two bytes, and an odd last byte is left alone. The offset is added to the
        // whole cell, 0x1005 + 0x20 = 0x1025, so a large one carries into the bits above the
        // character number.
        for (u32 i = 0; i + 2 <= bytes; i += 2) {
          u16 cell;
          std::memcpy(&cell, cells + i, 2);
          cell = (u16)(cell + charOffset);
          std::memcpy(cells + i, &cell, 2);
        }
      }
    }
    // A screen past its layer's buffer is cut to it, the file named.
    const QJL_BGSys *sys = QJL_BGSysGet();
    // Only a layer with a buffer is cut here; the others have no size to compare with.
    if (bytes && sys && layer < BGSYS_LAYERS && sys->layers[layer].buffer) {
      // cellOffset counts two-byte cells. The product is taken in 64 bits so that a huge offset
      // can't wrap round to a small one.
      const u64 at = (u64)cellOffset * 2, size = sys->layers[layer].bufferSize;
      // With a buffer of 2048 bytes and a cellOffset of 960, the screen starts at byte 1920 and
      // has room for 128.
      const u32 room = at < size ? (u32)(size - at) : 0;
      if (bytes > room) {
        char line[96];
        std::snprintf(line, sizeof line, "a screen of %u bytes cut to layer %u's buffer of %u", bytes, layer, room);
        qvsres::Refuse(qvsres::Holding(block), "2D", line);
        bytes = room;
      }
    }
    if (!bytes) {
    } else if (QJL_BGSysIsScrHeapExists(layer)) {
      // The layer's buffer is filled first, and queued then chooses between a queued and an
      // immediate transfer.
      QJL_BGSysBufferScr(layer, cells, bytes, cellOffset);
      if (queued) QJL_BGSysQueueScrLoad(layer);
      else QJL_BGSysLoadScr(layer);
    } else {
      // A layer without a screen buffer is loaded directly, and queued has no effect.
      QJL_BGSysLoadScrCore(layer, cells, bytes, cellOffset);
    }
  }
  // Reached also when unpacking failed; a null block has already returned above.
  QJL_HeapFree(block);
}

// A charOffset of 0 leaves the cells as the file has them.
void loadBGScrToVramByVarcNoReserveNegAlign(ARCID arc, u32 file, u8 layer, u32 cellOffset, u32 bytes,
                                            BOOL compressed, HeapID heap) {
  QJL_BGSysLoadVSCR(Read({arc, nullptr, file}, compressed, (HeapID)(heap | HEAPID_TAIL)), layer, cellOffset, 0, bytes,
                    FALSE);
}

void loadBGScrToVramByFileNoReserveNegAlign(QJL_ArcTool *arc, u32 file, u8 layer, u32 cellOffset, u32 bytes,
                                            BOOL compressed, HeapID heap) {
  QJL_BGSysLoadVSCR(Read({0, arc, file}, compressed, (HeapID)(heap | HEAPID_TAIL)), layer, cellOffset, 0, bytes,
                    FALSE);
}

void loadBGScrToVramByVarcNoReserve(ARCID arc, u32 file, u8 layer, u32 cellOffset, u32 charOffset, u32 bytes,
                                    BOOL compressed, HeapID heap) {
  QJL_BGSysLoadVSCR(Read({arc, nullptr, file}, compressed, heap), layer, cellOffset, charOffset, bytes, FALSE);
}

void QJL_G2DIOLoadVSCRSync(QJL_ArcTool *arc, u32 file, u8 layer, u32 cellOffset, u32 charOffset, u32 bytes,
                           BOOL compressed, HeapID heap) {
  QJL_BGSysLoadVSCR(Read({0, arc, file}, compressed, heap), layer, cellOffset, charOffset, bytes, FALSE);
}

// Differs from the Sync form in the last argument alone, which queues the transfer for a layer
// that has a buffer.
void QJL_G2DIOLoadVSCRAsync(QJL_ArcTool *arc, u32 file, u8 layer, u32 cellOffset, u32 charOffset, u32 bytes,
                            BOOL compressed, HeapID heap) {
  QJL_BGSysLoadVSCR(Read({0, arc, file}, compressed, heap), layer, cellOffset, charOffset, bytes, TRUE);
}

// ---- palettes

static void LoadPltt(u32 type, const void *source, u32 offset, u32 bytes) {
  // Extended palettes live in video memory banks that the processor can't write while the display
  // uses them. Begin takes the bank over and End gives it back, so the copy must stay between the
  // two.
  switch (type) {
  case G2DIO_PLTT_MAIN_BG: GX_LoadBGPltt(source, offset, bytes); break;
  case G2DIO_PLTT_MAIN_OBJ: GX_LoadOBJPltt(source, offset, bytes); break;
  case G2DIO_PLTT_MAIN_BG_EXT:
    GX_BeginLoadBGExtPltt();
    GX_LoadBGExtPltt(source, offset, bytes);
    GX_EndLoadBGExtPltt();
    break;
  case G2DIO_PLTT_MAIN_OBJ_EXT:
    GX_BeginLoadOBJExtPltt();
    GX_LoadOBJExtPltt(source, offset, bytes);
    GX_EndLoadOBJExtPltt();
    break;
  case G2DIO_PLTT_SUB_BG: GXS_LoadBGPltt(source, offset, bytes); break;
  case G2DIO_PLTT_SUB_OBJ: GXS_LoadOBJPltt(source, offset, bytes); break;
  case G2DIO_PLTT_SUB_BG_EXT:
    GXS_BeginLoadBGExtPltt();
    GXS_LoadBGExtPltt(source, offset, bytes);
    GXS_EndLoadBGExtPltt();
    break;
  case G2DIO_PLTT_SUB_OBJ_EXT:
    GXS_BeginLoadOBJExtPltt();
    GXS_LoadOBJExtPltt(source, offset, bytes);
    GXS_EndLoadOBJExtPltt();
    break;
  // An unknown type loads nothing.
  default: break;
  }
}

// Takes ownership of block. A given byte count starts at sourceOffset, while 0 means everything
// from sourceOffset to the end.
void QJL_BGSysLoadVCLR(void *block, u32 type, u32 sourceOffset, u32 destOffset, u32 bytes) {
  if (!block) return;
  G2dPaletteCompressInfo *cmp = nullptr;
  G2dPaletteData *p = nullptr;
  // The compress info is optional: without it the size comes from the palette record.
  if (!QVS_G2dGetUnpackedPaletteCompressInfo(block, &cmp)) cmp = nullptr;
  if (QVS_G2dGetUnpackedPaletteData(block, &p) && p) {
    if (bytes == 0) {
      // With compress info the size is the number of palettes times one palette's bytes: 3
      // palettes of 16 colours make 96, and a sourceOffset of 32 leaves 64.
      bytes = cmp ? cmp->numPalette * (p->fmt == FMT_16 ? PLTT_16 : PLTT_256) : p->szByte;
      bytes = bytes > sourceOffset ? bytes - sourceOffset : 0;
    }
    // Only colours the file holds are loaded.
    const u8 *source = (const u8 *)p->pRawData;
    const u32 held = Held(block, source, p->szByte, "colours");
    // The offset is tested first so that held - sourceOffset can't wrap. With 512 held and an
    // offset of 480, a request for 64 becomes 32.
    if (sourceOffset >= held) bytes = 0;
    else if (bytes > held - sourceOffset) bytes = Held(block, source + sourceOffset, held - sourceOffset, "colours");
    if (bytes) {
      // As with objects, the cache is written back before the copy reads main memory.
      DC_FlushRange(source + sourceOffset, bytes);
      LoadPltt(type, source + sourceOffset, destOffset, bytes);
    }
  }
  QJL_HeapFree(block);
}

void QJL_G2DIOLoadVCLR(ARCID arc, u32 file, u32 type, u32 sourceOffset, u32 destOffset, u32 bytes, HeapID heap) {
  QJL_BGSysLoadVCLR(Read({arc, nullptr, file}, FALSE, (HeapID)(heap | HEAPID_TAIL)), type, sourceOffset, destOffset,
                    bytes);
}

void QJL_G2DIOLoadArcVCLR(QJL_ArcTool *arc, u32 file, u32 type, u32 sourceOffset, u32 destOffset, u32 bytes,
                          HeapID heap) {
  QJL_BGSysLoadVCLR(Read({0, arc, file}, FALSE, (HeapID)(heap | HEAPID_TAIL)), type, sourceOffset, destOffset, bytes);
}

// Loads from the first colour of the file; only the destination can be shifted.
void QJL_BGSysLoadVCLRDefault(ARCID arc, u32 file, u32 type, u32 destOffset, u32 bytes, HeapID heap) {
  QJL_G2DIOLoadVCLR(arc, file, type, 0, destOffset, bytes, heap);
}

void QJL_G2DIOLoadArcVCLRDefault(QJL_ArcTool *arc, u32 file, u32 type, u32 destOffset, u32 bytes, HeapID heap) {
  QJL_G2DIOLoadArcVCLR(arc, file, type, 0, destOffset, bytes, heap);
}

} // namespace QZ_NS
