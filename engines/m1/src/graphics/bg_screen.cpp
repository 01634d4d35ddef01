// Screens, characters and palettes into the background layers: buffer and
// upload, the rectangle operations, the V-blank queue and the pixel test.
// Writes into a layer's buffer and character area stop at their ends.
#include "m1/bg_sys.h"

#include <cstdio>
#include <cstring>

#include "gx/gx_load.h"
#include "mi/mi_compress.h"
#include "mi/mi_memory.h"
#include "os/os_init.h"
#include "m1/heap.h"

namespace QZ_NS {

// Moves screens, characters and palettes into the eight background layers and edits the screens in
// memory. Most screen edits change only a layer's buffer; they reach video memory through a direct
// load or through the queue, which holds one bit per layer and is uploaded in one pass. A byte
// count of 0 means LZ data whose real size comes from its header, and this convention runs through
// the screen and character loaders. Layer state comes from one shared system instance, so apart
// from the standard palette upload and the pure helpers, calls do nothing useful until it exists.
static bool Valid(u8 layer) { return bg_sys_sInstance && layer < BGSYS_LAYERS; }
static QJL_BGSysLayer *Layer(u8 layer) { return &bg_sys_sInstance->layers[layer]; }
static HeapID TempHeap(void) { return (HeapID)(bg_sys_sInstance->heapId | HEAPID_TAIL); }
// A size of 0 becomes 4, so an empty LZ stream still gets a block that can be freed.
static void *TempAlloc(u32 bytes) { return QJL_HeapAllocate(TempHeap(), bytes ? bytes : 4, FALSE, bg_sys_sFileName, __LINE__); }

// Screens wider or taller than 32 tiles are stored as 32x32 blocks of 1024 cells, one after the
// other. On 512x256, tile (33, 2) is in the second block: (32 + 2) * 32 + 1 = 1089. On 512x512,
// tile (33, 34) is in the fourth: 3 * 1024 + 2 * 32 + 1 = 3137.
u16 QJL_BGSysConvCoordsToTileIndex(u8 x, u8 y, u8 size) {
  switch (size) {
  case BGRES_128x128: return (u16)(x + y * 16);
  case BGRES_256x256:
  case BGRES_256x512: return (u16)(x + y * 32);
  case BGRES_512x256: return (u16)(((x / 32) * 32 + y) * 32 + x % 32);
  case BGRES_512x512: return (u16)((x / 32 + (y / 32) * 2) * 1024 + (y % 32) * 32 + x % 32);
  default: return 0;
  }
}

void QJL_BGSysGetTileDimensions(u8 size, u8 *width, u8 *height) {
  static constexpr u8 kTiles[6][2] = {{16, 16}, {32, 32}, {32, 64}, {64, 32}, {64, 64}, {128, 128}};
  // The outputs stay untouched here, so callers preset them to 0 and then find no tile inside the
  // screen.
  if (size > BGRES_1024x1024) return;
  *width = kTiles[size][0];
  *height = kTiles[size][1];
}

// Index into a source of up to 2x2 blocks whose right and lower blocks are packed to their real
// size. For a 40x40 source, tile (33, 34) skips 40 * 32 cells of upper blocks and 8 * 32 of the
// lower left one, then adds 2 * 8 + 1, giving 1553.
u16 QJL_BGSysConvCoordsToTileIndexEx(u8 x, u8 y, u8 width, u8 height) {
  u32 w = width, h = height;
  if (x < 32 && y < 32) return (u16)(w >= 32 ? y * 32 + x : y * w + x);
  if (y < 32) return (u16)((h >= 32 ? 1024 : h * 32) + y * (w - 32) + x % 32);
  if (x < 32) return (u16)(w >= 32 ? w * 32 + (y % 32) * 32 + x : w * 32 + (y % 32) * w + x);
  return (u16)(w * 32 + (h - 32) * 32 + (y % 32) * (w - 32) + x % 32);
}

void QJL_BGSysUploadScr(u8 layer, const void *data, u32 offset, u32 bytes) {
  if (!Valid(layer)) return;
  // The data must leave the CPU cache first, since a DMA transfer reads main memory and would
  // otherwise pick up stale bytes.
  DC_FlushRange(data, bytes);
  // Layers 0 to 3 belong to the main engine and 4 to 7 to the sub engine.
  switch (layer) {
  case 0: GX_LoadBG0Scr(data, offset, bytes); break;
  case 1: GX_LoadBG1Scr(data, offset, bytes); break;
  case 2: GX_LoadBG2Scr(data, offset, bytes); break;
  case 3: GX_LoadBG3Scr(data, offset, bytes); break;
  case 4: GXS_LoadBG0Scr(data, offset, bytes); break;
  case 5: GXS_LoadBG1Scr(data, offset, bytes); break;
  case 6: GXS_LoadBG2Scr(data, offset, bytes); break;
  default: GXS_LoadBG3Scr(data, offset, bytes); break;
  }
}

static void Copy(const void *source, void *destination, u32 bytes) {
  // Joining both addresses and the length shows in one test whether any of them is not a multiple
  // of four. A length of 6 therefore goes by halfwords, and a length of 7 copies 6 bytes.
  if (((uintptr_t)source | (uintptr_t)destination | bytes) & 3) MIi_CpuCopy16(source, destination, bytes & ~1u);
  else MIi_CpuCopy32(source, destination, bytes);
}

void QJL_BGSysTransferUncomp(const void *source, void *destination, u32 bytes) {
  if (bytes == 0) MI_UncompressLZ8(source, destination);
  else Copy(source, destination, bytes);
}

// The transfer into `room` bytes of a layer's buffer; LZ data bigger than
// the room is unpacked aside and cut.
static void TransferInto(u8 layer, const void *source, u8 *destination, u32 bytes, u32 room) {
  u32 size = bytes ? bytes : MI_GetUncompressedSize(source);
  if (size <= room) {
    QJL_BGSysTransferUncomp(source, destination, bytes);
    return;
  }
  std::fprintf(stderr, "qzport: background layer %u: a screen of %u bytes cut to its buffer's %u\n", layer, size, room);
  if (bytes) {
    Copy(source, destination, room);
    return;
  }
  // Unpacking writes the full size whatever the room, so it needs a block of its own before the
  // cut.
  void *whole = TempAlloc(size);
  MI_UncompressLZ8(source, whole);
  std::memcpy(destination, whole, room);
  QJL_HeapFree(whole);
}

// Raw data goes straight to video memory and leaves the buffer as it was. LZ data on a buffered
// layer replaces the buffer's contents and uploads all of it at the buffer's own offset, ignoring
// cellOffset; without a buffer it is unpacked to a temporary block and does use cellOffset.
void QJL_BGSysLoadScrCore(u8 layer, const void *data, u32 bytes, u32 cellOffset) {
  if (!Valid(layer)) return;
  QJL_BGSysLayer *l = Layer(layer);
  if (bytes) {
    QJL_BGSysUploadScr(layer, data, cellOffset * 2, bytes);
  } else if (l->buffer) {
    TransferInto(layer, data, (u8 *)l->buffer, 0, l->bufferSize);
    QJL_BGSysUploadScr(layer, l->buffer, l->bufferOffset * 2, l->bufferSize);
  } else {
    u32 size = MI_GetUncompressedSize(data);
    void *temp = TempAlloc(size);
    MI_UncompressLZ8(data, temp);
    QJL_BGSysUploadScr(layer, temp, cellOffset * 2, size);
    QJL_HeapFree(temp);
  }
}

void QJL_BGSysLoadScr(u8 layer) {
  if (!Valid(layer) || !Layer(layer)->buffer) return;
  QJL_BGSysLayer *l = Layer(layer);
  // Passing the buffer's size as the byte count selects the raw path, so the buffer is not
  // unpacked or copied onto itself.
  QJL_BGSysLoadScrCore(layer, l->buffer, l->bufferSize, l->bufferOffset);
}

void QJL_BGSysBufferScr(u8 layer, const void *data, u32 bytes, u32 cellOffset) {
  if (!Valid(layer) || !Layer(layer)->buffer) return;
  QJL_BGSysLayer *l = Layer(layer);
  u64 at = (u64)cellOffset * 2;
  // With a 2048-byte buffer, cell offset 1000 is byte 2000 and leaves room for 48. An offset past
  // the end leaves 0, and the destination then falls back to the buffer's start so that no pointer
  // outside it is formed.
  u32 room = at < l->bufferSize ? l->bufferSize - (u32)at : 0;
  TransferInto(layer, data, (u8 *)l->buffer + (room ? at : 0), bytes, room);
}

void QJL_BGSysBufferScrDefault(u8 layer, const void *data, u32 bytes) { QJL_BGSysBufferScr(layer, data, bytes, 0); }

void QJL_BGSysQueueScrLoad(u8 layer) {
  if (!Valid(layer)) return;
  // Queueing a layer twice sets the same bit, so it still costs one upload.
  bg_sys_sInstance->screenUploads = (u16)(bg_sys_sInstance->screenUploads | (1u << layer));
}

void QJL_BGSysLoadQueuedScreens(void) {
  QJL_BGSys *sys = bg_sys_sInstance;
  if (!sys) return;
  for (u8 layer = 0; layer < BGSYS_LAYERS; layer++) {
    const QJL_BGSysLayer *l = &sys->layers[layer];
    // A layer can be queued without having a buffer, so both are checked.
    if ((sys->screenUploads & (1u << layer)) && l->buffer)
      QJL_BGSysUploadScr(layer, l->buffer, l->bufferOffset * 2, l->bufferSize);
  }
}

static bool FillBuffer(u8 layer, u16 cell) {
  if (!Valid(layer) || !Layer(layer)->buffer) return false;
  // The fill works in 16-bit units in every mode, so on an affine layer, with its one-byte cells,
  // each unit covers two cells.
  MIi_CpuClear16(cell, Layer(layer)->buffer, Layer(layer)->bufferSize & ~1u);
  return true;
}

void QJL_BGSysClearScr(u8 layer) {
  if (FillBuffer(layer, 0)) QJL_BGSysLoadScr(layer);
}
void QJL_BGSysFillScr(u8 layer, u16 cell) {
  if (FillBuffer(layer, cell)) QJL_BGSysLoadScr(layer);
}
void QJL_BGSysFillScrAsync(u8 layer, u16 cell) {
  if (FillBuffer(layer, cell)) QJL_BGSysQueueScrLoad(layer);
}

// Cell `index` of the buffer, or null past its end (`bytes` a cell).
static u8 *Cell(const QJL_BGSysLayer *l, u32 index, u32 bytes) {
  // The cell's end is compared, not its start: in a 2048-byte buffer of two-byte cells, index 1023
  // ends exactly at 2048 and passes, while 1024 gives null.
  return (u64)(index + 1) * bytes <= l->bufferSize ? (u8 *)l->buffer + index * bytes : nullptr;
}
static void Put16(u8 *cell, u16 value) { std::memcpy(cell, &value, 2); }
static u16 Get16(const u8 *cell) {
  u16 v;
  std::memcpy(&v, cell, 2);
  return v;
}

// Changes the buffer only; the tile shows after the layer is loaded or queued.
void QJL_BGSysSetScrTile(u8 layer, u8 x, u8 y, u16 cell) {
  if (!Valid(layer) || !Layer(layer)->buffer) return;
  const QJL_BGSysLayer *l = Layer(layer);
  if (u8 *c = Cell(l, QJL_BGSysConvCoordsToTileIndex(x, y, l->screenSize), 2)) Put16(c, cell);
}

namespace {
struct Rect {
  u8 x, y, width, height;
  const u8 *source;
  u8 sourceX, sourceY, sourceWidth, sourceHeight;
  bool large;
};
} // namespace

static u32 SourceIndex(const Rect &r, u8 sx, u8 sy) {
  // The large form reads the source in packed 32x32 blocks, the plain form row after row.
  return r.large ? QJL_BGSysConvCoordsToTileIndexEx(sx, sy, r.sourceWidth, r.sourceHeight) : (u32)sy * r.sourceWidth + sx;
}

// The destination cell of a layer at tile (dx, dy): extended layers row by
// row, the others by the screen's block layout.
static u32 DestIndex(const QJL_BGSysLayer *l, u8 dx, u8 dy, u8 width) {
  // On a layer 64 tiles wide, tile (33, 2) is cell 161 when extended but 1089 in the block layout.
  return l->mode == BGMODE_EXTENDED ? (u32)dy * width + dx : QJL_BGSysConvCoordsToTileIndex(dx, dy, l->screenSize);
}

// Copies a tile rectangle into the buffer, clipped against both the layer and the source. Nothing
// is uploaded, so several areas can be placed before one load.
static void LoadArea(u8 layer, const Rect &r) {
  if (!Valid(layer) || !Layer(layer)->buffer || !r.source) return;
  const QJL_BGSysLayer *l = Layer(layer);
  u8 width = 0, height = 0;
  QJL_BGSysGetTileDimensions(l->screenSize, &width, &height);
  bool affine = l->mode == BGMODE_AFFINE;
  // Affine layers and block-laid sources end a row at its first cell
  // outside; the others test every cell.
  bool stopEarly = affine || r.large;
  u32 cellBytes = affine ? 1 : 2;
  for (u32 i = 0; i < r.height; i++) {
    u8 dy = (u8)(r.y + i), sy = (u8)(r.sourceY + i);
    bool rowOut = dy >= height || sy >= r.sourceHeight;
    if (rowOut && stopEarly) return;
    if (rowOut) continue;
    for (u32 j = 0; j < r.width; j++) {
      u8 dx = (u8)(r.x + j), sx = (u8)(r.sourceX + j);
      if (dx >= width || sx >= r.sourceWidth) {
        if (stopEarly) break;
        continue;
      }
      u8 *d = Cell(l, DestIndex(l, dx, dy, width), cellBytes);
      // A buffer may be smaller than the screen size implies; cells beyond it are skipped.
      if (!d) continue;
      u32 s = SourceIndex(r, sx, sy);
      if (affine) *d = r.source[s];
      else Put16(d, Get16(r.source + s * 2));
    }
  }
}

void QJL_BGSysLoadScrArea(u8 layer, u8 x, u8 y, u8 width, u8 height, const void *source, u8 sourceX, u8 sourceY,
                          u8 sourceWidth, u8 sourceHeight) {
  LoadArea(layer, {x, y, width, height, (const u8 *)source, sourceX, sourceY, sourceWidth, sourceHeight, false});
}

void QJL_BGSysLoadScrAreaLarge(u8 layer, u8 x, u8 y, u8 width, u8 height, const void *source, u8 sourceX,
                               u8 sourceY, u8 sourceWidth, u8 sourceHeight) {
  LoadArea(layer, {x, y, width, height, (const u8 *)source, sourceX, sourceY, sourceWidth, sourceHeight, true});
}

void QJL_BGSysLoadScrAreaAll(u8 layer, const void *source, u8 x, u8 y, u8 width, u8 height) {
  // The source is taken as exactly width by height tiles, read from its corner.
  QJL_BGSysLoadScrArea(layer, x, y, width, height, source, 0, 0, width, height);
}

void QJL_BGSysFillScrArea(u8 layer, u16 cell, u8 x, u8 y, u8 width, u8 height, u8 palette) {
  if (!Valid(layer) || !Layer(layer)->buffer) return;
  const QJL_BGSysLayer *l = Layer(layer);
  u8 w = 0, h = 0;
  QJL_BGSysGetTileDimensions(l->screenSize, &w, &h);
  bool affine = l->mode == BGMODE_AFFINE;
  // The sums are made in 32 bits, so a rectangle reaching past 255 is clipped and does not wrap to
  // the top or left.
  for (u32 dy = y; dy < (u32)y + height && dy < h; dy++) {
    for (u32 dx = x; dx < (u32)x + width && dx < w; dx++) {
      u8 *d = Cell(l, DestIndex(l, (u8)dx, (u8)dy, w), affine ? 1 : 2);
      if (!d) continue;
      // One-byte cells have no palette bits, so the palette argument has no effect here.
      if (affine) {
        *d = (u8)cell;
        continue;
      }
      u16 value = cell;
      // Palette 16 keeps the palette already in the cell, 17 writes the value as given, and others
      // put their low four bits on top. Cell 0x0005 over 0x2001 becomes 0x2005 with 16 and 0x3005
      // with palette 3. The bits are added, so except with 17 the value should carry no palette
      // bits of its own.
      if (palette == 16) value = (u16)(cell + (Get16(d) & 0xF000));
      else if (palette != 17) value = (u16)(cell + (palette & 15) * 4096);
      Put16(d, value);
    }
  }
}

// Replaces the top four bits and keeps the character number and flips: 0x2405 with palette 7
// becomes 0x7405.
void QJL_BGSysSetScrPaletteNo(u8 layer, u8 x, u8 y, u8 width, u8 height, u8 palette) {
  if (!Valid(layer) || !Layer(layer)->buffer) return;
  const QJL_BGSysLayer *l = Layer(layer);
  u8 w = 0, h = 0;
  QJL_BGSysGetTileDimensions(l->screenSize, &w, &h);
  for (u32 dy = y; dy < (u32)y + height && dy < h; dy++)
    for (u32 dx = x; dx < (u32)x + width && dx < w; dx++)
      if (u8 *d = Cell(l, QJL_BGSysConvCoordsToTileIndex((u8)dx, (u8)dy, l->screenSize), 2))
        Put16(d, (u16)((Get16(d) & 0x0FFF) | ((palette & 15) << 12)));
}

// Characters stop at the end of the layer's character area.
void QJL_BGSysUploadChar(u8 layer, const void *data, u32 offset, u32 bytes) {
  if (!Valid(layer)) return;
  u32 area = bg_sys_sInstance->charSize[layer];
  // An area of 0 means no limit is applied. The 64-bit sum keeps a large offset from wrapping past
  // the test; with an area of 16384, 800 bytes at 16000 are cut to 384.
  if (area && (u64)offset + bytes > area) {
    u32 kept = offset < area ? area - offset : 0;
    std::fprintf(stderr, "qzport: background layer %u: %u bytes of characters at %u cut to its area's %u\n", layer,
                 bytes, offset, area);
    bytes = kept;
    if (!bytes) return;
  }
  DC_FlushRange(data, bytes);
  switch (layer) {
  case 0: GX_LoadBG0Char(data, offset, bytes); break;
  case 1: GX_LoadBG1Char(data, offset, bytes); break;
  case 2: GX_LoadBG2Char(data, offset, bytes); break;
  case 3: GX_LoadBG3Char(data, offset, bytes); break;
  case 4: GXS_LoadBG0Char(data, offset, bytes); break;
  case 5: GXS_LoadBG1Char(data, offset, bytes); break;
  case 6: GXS_LoadBG2Char(data, offset, bytes); break;
  default: GXS_LoadBG3Char(data, offset, bytes); break;
  }
}

void QJL_BGSysLoadCharCore(u8 layer, const void *data, u32 bytes, u32 offset) {
  if (!Valid(layer)) return;
  if (bytes) {
    QJL_BGSysUploadChar(layer, data, offset, bytes);
    return;
  }
  u32 size = MI_GetUncompressedSize(data);
  // The temporary block must hold the unpacked size and is released only after the upload has
  // returned.
  void *temp = TempAlloc(size);
  MI_UncompressLZ8(data, temp);
  QJL_BGSysUploadChar(layer, temp, offset, size);
  QJL_HeapFree(temp);
}

// An 8x8 character takes 64 bytes at one byte per pixel and 32 at half a byte, so character 10
// starts at 640 or 320.
static u32 CharOffset(u8 layer, u32 firstChar) { return firstChar * (Layer(layer)->colorMode ? 64 : 32); }

void QJL_BGSysLoadChar(u8 layer, const void *data, u32 bytes, u32 firstChar) {
  if (!Valid(layer)) return;
  QJL_BGSysLoadCharCore(layer, data, bytes, CharOffset(layer, firstChar));
}

u32 QJL_BGSysLoadCharDynamic(u8 layer, const void *data, u32 bytes) {
  if (!Valid(layer)) return BGSYS_NO_CHAR;
  // Space is reserved for the unpacked size, as that is what reaches the character area. Callers
  // must check for BGSYS_NO_CHAR, which also answers an invalid layer.
  u32 first = QJL_BGSysAllocChar(layer, bytes ? bytes : MI_GetUncompressedSize(data), FALSE);
  if (first == BGSYS_NO_CHAR) return BGSYS_NO_CHAR;
  QJL_BGSysLoadChar(layer, data, bytes, first);
  return first;
}

void QJL_BGSysClearCharCore(u8 layer, u32 bytes, u32 offset, HeapID heap) {
  if (!Valid(layer) || !bytes) return;
  // The block is as large as the range to clear, so clearing a whole layer briefly needs its full
  // character size from the heap.
  void *zero = QJL_HeapAllocate((HeapID)(heap | HEAPID_TAIL), bytes, TRUE, bg_sys_sFileName, __LINE__);
  QJL_BGSysUploadChar(layer, zero, offset, bytes);
  QJL_HeapFree(zero);
}

void QJL_BGSysClearChar(u8 layer) {
  if (!Valid(layer)) return;
  QJL_BGSysClearCharCore(layer, bg_sys_sInstance->charSize[layer], 0, bg_sys_sInstance->heapId);
}

void QJL_BGSysClearBG(u8 layer) {
  QJL_BGSysClearChar(layer);
  QJL_BGSysClearScr(layer);
}

void QJL_BGSysUploadStdPalette(u8 layer, const void *data, u16 bytes, u16 offset) {
  // Only the layer's range is tested, as the system instance isn't used; the layer merely picks
  // the engine, whose palette its four layers share.
  if (layer >= BGSYS_LAYERS) return;
  DC_FlushRange(data, bytes);
  if (layer < 4) GX_LoadBGPltt(data, offset, bytes);
  else GXS_LoadBGPltt(data, offset, bytes);
}

// Sets the engine's first background colour, which the hardware shows wherever nothing else is
// drawn.
void QJL_BGSysResetStdPalette(u8 layer, u16 color) { QJL_BGSysUploadStdPalette(layer, &color, 2, 0); }

void QJL_BGSysFlipTile(u8 flip, u8 *tile, HeapID heap) {
  if (!(flip & 3)) return;
  // Flipping in place would overwrite pixels not yet read. Bit 0 mirrors left to right and bit 1
  // top to bottom, so with both set pixel 0 lands at 63.
  u8 *work = (u8 *)QJL_HeapAllocate((HeapID)(heap | HEAPID_TAIL), 64, FALSE, bg_sys_sFileName, __LINE__);
  for (u32 y = 0; y < 8; y++)
    for (u32 x = 0; x < 8; x++) {
      u32 fx = flip & 1 ? 7 - x : x, fy = flip & 2 ? 7 - y : y;
      work[fy * 8 + fx] = tile[y * 8 + x];
    }
  std::memcpy(tile, work, 64);
  QJL_HeapFree(work);
}

BOOL QJL_BGSysIsPixelOfColor(u8 layer, u16 x, u16 y, const u16 *colors) {
  if (!Valid(layer) || !Layer(layer)->buffer) return FALSE;
  const QJL_BGSysLayer *l = Layer(layer);
  u32 index = QJL_BGSysConvCoordsToTileIndex((u8)(x / 8), (u8)(y / 8), l->screenSize);
  // Pixel (13, 10) lies in tile (1, 1) at column 5, row 2, which gives 21.
  u32 p = (y % 8) * 8 + x % 8;
  const u8 *chars = (const u8 *)QJL_BGSysGetBGCharAddress(layer);
  u8 color;
  // These cells are a bare character number with no flip bits, so the pixel is read directly.
  if (l->colorMode && l->mode == BGMODE_AFFINE) {
    const u8 *c = Cell(l, index, 1);
    if (!c) return FALSE;
    color = chars[*c * 64u + p];
  } else {
    const u8 *c = Cell(l, index, 2);
    if (!c) return FALSE;
    u16 cell = Get16(c);
    u8 *work = (u8 *)TempAlloc(64);
    if (l->colorMode) {
      std::memcpy(work, chars + (cell & 0x3FF) * 64u, 64);
    } else {
      for (u32 i = 0; i < 32; i++) {
        u8 b = chars[(cell & 0x3FF) * 32u + i];
        // The low half of each byte is the left pixel: 0x21 unpacks to 1, then 2.
        work[i * 2] = b & 0xF;
        work[i * 2 + 1] = b >> 4;
      }
    }
    // The pixels are flipped as the cell asks, so p can be used as a screen position.
    QJL_BGSysFlipTile((u8)((cell >> 10) & 3), work, bg_sys_sInstance->heapId);
    color = work[p];
    QJL_HeapFree(work);
  }
  // The meaning of colors depends on the mode: with 16 colours its first entry is a bit mask, so
  // 0x0006 matches colours 1 and 2. With 256 it is a list that must end in 0xFFFF, and the low
  // byte of each entry is compared.
  if (!l->colorMode) return (colors[0] >> color) & 1;
  for (const u16 *e = colors; *e != 0xFFFF; e++)
    if ((*e & 0xFF) == color) return TRUE;
  return FALSE;
}

} // namespace QZ_NS
