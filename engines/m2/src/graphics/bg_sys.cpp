// The background layer system: character and screen memory of the eight
// layers, their uploads, and the scroll and affine requests applied at the
// vertical blank.
#include "m2/bg_sys.h"

#include <cstdint>
#include <cstring>

#include "gx/gx_g2.h"
#include "gx/gx_load.h"
#include "mi/mi_compress.h"
#include "mi/mi_memory.h"
#include "os/os_init.h"
#include "base/machine_mem.h"

#include "m2/math.h"
#include "m2/services.h"

namespace QZ_NS {

// Keeps one heap-held record of eight layers, 0 to 3 on the main engine and 4 to 7 on the sub
// engine, and turns layer numbers into the matching register and load calls. QJL_BGSysCreate must
// come first, then QJL_BGSysCreateBG for a layer, which sets the bases and tile size the
// allocation and load functions depend on. Scroll and affine changes either go to the registers at
// once or, through the Req functions, are stored with a request bit; queued screens work the same
// way. QJL_BGSysUpdate carries out both kinds of request and clears them.
QZ_MACHBSS static QJL_BGSys *sBGSys;

QJL_BGSys *QJL_BGSysGet(void) { return sBGSys; }

static bool IsSub(u32 layer) { return layer >= 4; }
// Layers of one engine share one area manager, so a range taken for one of them is taken for all
// four.
static QJL_AreaMan *AreaOf(u32 layer) { return IsSub(layer) ? sBGSys->charAreaSub : sBGSys->charAreaMain; }
// True for BG2 and BG3 of either engine: 6 & 3 is 2.
static bool HasAffineRegs(u32 layer) { return (layer & 3) >= 2; }
// The common guard: it must pass before sBGSys is followed or a layer is indexed.
static bool Usable(u32 layer) { return sBGSys && layer < BG_LAYER_COUNT; }

// ---- register access by layer number

static void WriteControl(u32 layer, const QJL_BGSysHeader *h, u32 mode, u32 size) {
  u32 cm = h->colourMode, sb = h->screenBase, cb = h->charBase, ao = h->areaOver;
  switch (layer) {
  case 0: G2_SetBG0Control(size, cm, sb, cb, h->extPaletteSlot); break;
  case 1: G2_SetBG1Control(size, cm, sb, cb, h->extPaletteSlot); break;
  case 4: G2S_SetBG0Control(size, cm, sb, cb, h->extPaletteSlot); break;
  case 5: G2S_SetBG1Control(size, cm, sb, cb, h->extPaletteSlot); break;
// BG2 and BG3 have a control format for each mode; a mode that is neither text nor affine gets the
// 256x16 form.
#define EXT_CONTROL_(N, E, BG)                                          \
  case N:                                                               \
    if (mode == BG_MODE_TEXT) E##_Set##BG##ControlText(size, cm, sb, cb); \
    else if (mode == BG_MODE_AFFINE) E##_Set##BG##ControlAffine(size, ao, sb, cb); \
    else E##_Set##BG##Control256x16Affine(size, ao, sb, cb);             \
    break;
    EXT_CONTROL_(2, G2, BG2)
    EXT_CONTROL_(3, G2, BG3)
    EXT_CONTROL_(6, G2S, BG2)
    EXT_CONTROL_(7, G2S, BG3)
#undef EXT_CONTROL_
  default: break;
  }
}

static void WritePriority(u32 layer, u32 priority) {
  switch (layer) {
  case 0: G2_SetBG0Priority(priority); break;
  case 1: G2_SetBG1Priority(priority); break;
  case 2: G2_SetBG2Priority(priority); break;
  case 3: G2_SetBG3Priority(priority); break;
  case 4: G2S_SetBG0Priority(priority); break;
  case 5: G2S_SetBG1Priority(priority); break;
  case 6: G2S_SetBG2Priority(priority); break;
  case 7: G2S_SetBG3Priority(priority); break;
  default: break;
  }
}

static void WriteMosaic(u32 layer, BOOL on) {
  switch (layer) {
  case 0: G2_BG0Mosaic(on); break;
  case 1: G2_BG1Mosaic(on); break;
  case 2: G2_BG2Mosaic(on); break;
  case 3: G2_BG3Mosaic(on); break;
  case 4: G2S_BG0Mosaic(on); break;
  case 5: G2S_BG1Mosaic(on); break;
  case 6: G2S_BG2Mosaic(on); break;
  case 7: G2S_BG3Mosaic(on); break;
  default: break;
  }
}

static u16 ReadControl(u32 layer) {
  switch (layer) {
  case 0: return G2_GetBG0Control();
  case 1: return G2_GetBG1Control();
  case 2: return G2_GetBG2ControlText();
  case 3: return G2_GetBG3ControlText();
  case 4: return G2S_GetBG0Control();
  case 5: return G2S_GetBG1Control();
  case 6: return G2S_GetBG2ControlText();
  case 7: return G2S_GetBG3ControlText();
  default: return 0;
  }
}

static void WriteOffset(u32 layer, s32 x, s32 y) {
  switch (layer) {
  case 0: G2_SetBG0Offset(x, y); break;
  case 1:
    G2_SetBG1Offset(x, y);
    QJL_NetSetBG1Offset(x, y);  // the error screen borrows BG1 and puts it back
    break;
  case 2: G2_SetBG2Offset(x, y); break;
  case 3: G2_SetBG3Offset(x, y); break;
  case 4: G2S_SetBG0Offset(x, y); break;
  case 5: G2S_SetBG1Offset(x, y); break;
  case 6: G2S_SetBG2Offset(x, y); break;
  case 7: G2S_SetBG3Offset(x, y); break;
  default: break;
  }
}

static void WriteAffine(u32 layer, const MTX_Mtx22 *m, s32 cx, s32 cy, s32 x, s32 y) {
  switch (layer) {
  case 2: G2_SetBG2Affine(m, cx, cy, x, y); break;
  case 3: G2_SetBG3Affine(m, cx, cy, x, y); break;
  case 6: G2S_SetBG2Affine(m, cx, cy, x, y); break;
  case 7: G2S_SetBG3Affine(m, cx, cy, x, y); break;
  default: break;
  }
}

void *QJL_BGSysGetBGCharAddress(u32 layer) {
  switch (layer) {
  case 0: return G2_GetBG0CharPtr();
  case 1: return G2_GetBG1CharPtr();
  case 2: return G2_GetBG2CharPtr();
  case 3: return G2_GetBG3CharPtr();
  case 4: return G2S_GetBG0CharPtr();
  case 5: return G2S_GetBG1CharPtr();
  case 6: return G2S_GetBG2CharPtr();
  case 7: return G2S_GetBG3CharPtr();
  default: return nullptr;
  }
}

void QJL_BGSysUploadChar(u32 layer, const void *data, u32 byteOffset, u32 size) {
  // The data is written back from the cache first, since a DMA copy reads main memory and would
  // otherwise send stale bytes.
  DC_FlushRange(data, size);
  switch (layer) {
  case 0: GX_LoadBG0Char(data, byteOffset, size); break;
  case 1: GX_LoadBG1Char(data, byteOffset, size); break;
  case 2: GX_LoadBG2Char(data, byteOffset, size); break;
  case 3: GX_LoadBG3Char(data, byteOffset, size); break;
  case 4: GXS_LoadBG0Char(data, byteOffset, size); break;
  case 5: GXS_LoadBG1Char(data, byteOffset, size); break;
  case 6: GXS_LoadBG2Char(data, byteOffset, size); break;
  case 7: GXS_LoadBG3Char(data, byteOffset, size); break;
  default: break;
  }
}

void QJL_BGSysUploadScr(u32 layer, const void *data, u32 byteOffset, u32 size) {
  // An empty upload is dropped before the flush and the load call see it.
  if (size == 0) return;
  DC_FlushRange(data, size);
  switch (layer) {
  case 0: GX_LoadBG0Scr(data, byteOffset, size); break;
  case 1: GX_LoadBG1Scr(data, byteOffset, size); break;
  case 2: GX_LoadBG2Scr(data, byteOffset, size); break;
  case 3: GX_LoadBG3Scr(data, byteOffset, size); break;
  case 4: GXS_LoadBG0Scr(data, byteOffset, size); break;
  case 5: GXS_LoadBG1Scr(data, byteOffset, size); break;
  case 6: GXS_LoadBG2Scr(data, byteOffset, size); break;
  case 7: GXS_LoadBG3Scr(data, byteOffset, size); break;
  default: break;
  }
}

// ---- life cycle

QJL_BGSys *QJL_BGSysCreate(HeapID heap) {
  // The block is asked for zeroed, so a layer has no buffer, no tile size and no pending request
  // until it is set up. The functions that test bytesPerTile for 0 lean on that.
  sBGSys = (QJL_BGSys *)QJL_HeapAlloc(heap, sizeof(QJL_BGSys), TRUE);
  sBGSys->heapId = heap;
  sBGSys->charAreaMain = QJL_AreaManCreate(BG_CHAR_UNITS, heap);
  sBGSys->charAreaSub = QJL_AreaManCreate(BG_CHAR_UNITS, heap);
  return sBGSys;
}

void QJL_BGSysFree(void) {
  if (!sBGSys) return;
  // Layers go first: releasing one gives its screen range back to an area manager, which must
  // still exist, and needs sBGSys set.
  for (u32 i = 0; i < BG_LAYER_COUNT; i++) QJL_BGSysReleaseBG(i);
  QJL_AreaManFree(sBGSys->charAreaMain);
  QJL_AreaManFree(sBGSys->charAreaSub);
  QJL_HeapFree(sBGSys);
  sBGSys = nullptr;
}

u32 QJL_BGSysCalcScreenSizeMode(u32 screenSize, u32 mode) {
  // Text layers have 32 or 64 tiles a side. The register order has 64x32 before 64 high, so size 3
  // becomes 1 and size 2 becomes 2.
  if (mode == BG_MODE_TEXT) {
    switch (screenSize) {
    case 1: return 0;
    case 3: return 1;
    case 2: return 2;
    case 4: return 3;
    default: return 0;
    }
  }
  // Affine and extended layers are square: 16, 32, 64 and 128 tiles become 0 to 3, and another
  // size falls back to 0.
  switch (screenSize) {
  case 0: return 0;
  case 1: return 1;
  case 4: return 2;
  case 5: return 3;
  default: return 0;
  }
}

BOOL QJL_BGSysCreateBG(u32 layer, const QJL_BGSysHeader *h, u32 mode) {
  if (!Usable(layer)) return FALSE;
  QJL_BGSysLayer &l = sBGSys->layers[layer];
  // BG0 and BG1 are made text layers whatever the caller asks for.
  if (!HasAffineRegs(layer)) mode = BG_MODE_TEXT;
  WriteControl(layer, h, mode, QJL_BGSysCalcScreenSizeMode(h->screenSize, mode));
  WritePriority(layer, h->priority);
  WriteMosaic(layer, h->mosaic != 0);
  l.rotation = 0;
  l.scaleX = l.scaleY = BG_SCALE_ONE;
  l.centreX = l.centreY = 0;
  // The buffer is optional. Without one the layer can still be loaded straight to VRAM, but the
  // buffer functions do nothing for it.
  if (h->screenBufferSize) {
    l.screenBuffer = (u16 *)QJL_HeapAlloc(sBGSys->heapId, h->screenBufferSize, TRUE);
    l.screenBufferSize = h->screenBufferSize;
    l.screenOffset = h->screenOffset;
  } else {
    l.screenBuffer = nullptr;
    l.screenBufferSize = 0;
    l.screenOffset = 0;
  }
  l.screenSize = h->screenSize;
  // Stored before the QJL_BGSysMoveBG calls below, which read it to choose between the offset and
  // affine registers.
  l.mode = (u8)mode;
  l.colourMode = h->colourMode;
  // A tile takes 32 bytes only in a 16-colour text layer; at one byte a pixel it takes 64.
  l.bytesPerTile = mode != BG_MODE_TEXT || h->colourMode != 0 ? 64 : 32;
  // Code 0 sets x and code 3 sets y, as laid out in AdjustPair.
  QJL_BGSysMoveBG(layer, 0, h->scrollX);
  QJL_BGSysMoveBG(layer, 3, h->scrollY);
  QJL_BGSysSetBGTransformIdentity(layer);
  // Character bases count in steps of 16 KB and screen bases in steps of 2 KB. Both are kept here
  // in bytes, and QJL_BGSysAllocScreen below needs the screen base already set.
  sBGSys->charBase[layer] = (u32)h->charBase * 16384;
  sBGSys->screenBase[layer] = (u32)h->screenBase * 2048;
  sBGSys->charAreaSize[layer] = h->charAreaSize;
  return QJL_BGSysAllocScreen(layer, 0, l.screenBufferSize);
}

void QJL_BGSysReleaseBG(u32 layer) {
  if (!Usable(layer)) return;
  QJL_BGSysLayer &l = sBGSys->layers[layer];
  // The null pointer left by a release makes a second one do nothing. QJL_BGSysFree relies on this
  // when it goes over all the layers.
  if (!l.screenBuffer) return;
  QJL_BGSysFreeScreenMemory(layer, 0, l.screenBufferSize);
  QJL_HeapFree(l.screenBuffer);
  l.screenBuffer = nullptr;
}

// ---- visibility and priority

void QJL_BGSysSetBGEnabled(u32 layer, u32 on) {
  if (layer < 4) QJL_BGSysSetBGEnabledA(1u << layer, on);
  else if (layer < BG_LAYER_COUNT) QJL_BGSysSetBGEnabledB(1u << (layer - 4), on);
}

void QJL_BGSysSetBGPriority(u32 layer, u32 priority) { WritePriority(layer, priority); }
// The priority is in bits 0 and 1 of the control register in each format, so the text getters
// serve every mode.
u32 QJL_BGSysGetBGPriority(u32 layer) { return ReadControl(layer) & 3u; }

void QJL_BGSysSet3DBGPriority(u32 priority) {
  // The 3D picture is shown through BG0 of the main engine, so that plane is switched on along
  // with its priority.
  QJL_BGSysSetBGEnabledA(PLANE_BG0, 1);
  G2_SetBG0Priority(priority);
}

// ---- character and screen memory

static u32 Ceil(u32 bytes, u32 unit) { return (bytes + unit - 1) / unit; }

u32 QJL_BGSysAllocChar(u32 layer, u32 bytes, u32 fromTail) {
  if (!Usable(layer)) return BG_NONE;
  u32 t = sBGSys->layers[layer].bytesPerTile;
  if (t == 0) return BG_NONE;
  // Base, length and need are all put in tiles of this layer. With a base of 16384 and 32-byte
  // tiles the start is 512, and 100 bytes need 4 tiles.
  u32 start = sBGSys->charBase[layer] / t, length = sBGSys->charAreaSize[layer] / t, need = Ceil(bytes, t);
  if (length == 0) return BG_NONE;
  // A search from the tail begins at the last tile of the layer's area, one from the head at its
  // first.
  u32 at = fromTail ? QJL_AreaManAllocTail(AreaOf(layer), start + length - 1, length, need)
                    : QJL_AreaManAllocHead(AreaOf(layer), start, length, need);
  // The result is counted from the layer's own base, as screen entries number their tiles: unit
  // 520 with a start of 512 is tile 8.
  return at == AREAMAN_NONE ? BG_NONE : at - start;
}

// Takes tiles at a place the caller has chosen, counted from the layer's base, where
// QJL_BGSysAllocChar searches for one.
BOOL QJL_BGSysAllocCharAt(u32 layer, u32 tile, u32 count) {
  if (!Usable(layer) || sBGSys->layers[layer].bytesPerTile == 0) return FALSE;
  return QJL_AreaManSetBits(AreaOf(layer), sBGSys->charBase[layer] / sBGSys->layers[layer].bytesPerTile + tile, count);
}

void QJL_BGSysFreeCharMemory(u32 layer, u32 tile, u32 bytes) {
  if (!Usable(layer)) return;
  u32 t = sBGSys->layers[layer].bytesPerTile;
  if (t == 0) return;
  // The byte count is rounded up to tiles just as in QJL_BGSysAllocChar, so the size given there
  // frees the same number of tiles.
  QJL_AreaManDeAlloc(AreaOf(layer), (sBGSys->charBase[layer] + tile * t) / t, Ceil(bytes, t));
}

void QJL_BGSysFillChar(u32 layer, u32 value, u32 count, u32 tile) {
  if (!Usable(layer) || count == 0) return;
  u32 t = sBGSys->layers[layer].bytesPerTile;
  // Booked in units of 32 bytes, so a 64-byte tile counts as two.
  QJL_AreaManSetBits(AreaOf(layer), (sBGSys->charBase[layer] + tile * t) / 32, t == 64 ? count * 2 : count);
  u32 bytes = count * t;
  u32 *buffer = (u32 *)QJL_HeapAlloc(sBGSys->heapId | HEAPID_TAIL, bytes, FALSE);
  // The colour is repeated through a whole word: 3 becomes 0x33333333 at four bits a pixel, 0x12
  // becomes 0x12121212 at eight.
  u32 pattern = t == 32 ? (value & 0xF) * 0x11111111u : (value & 0xFF) * 0x01010101u;
  MI_CpuFill32(buffer, pattern, bytes);
  QJL_BGSysUploadChar(layer, buffer, tile * t, bytes);
  QJL_HeapFree(buffer);
}

// Undoes the booking of QJL_BGSysFillChar with the same units, so count and tile must be those
// given there. The pixels stay in VRAM.
void QJL_BGSysFreeFilledChar(u32 layer, u32 count, u32 tile) {
  if (!Usable(layer)) return;
  u32 t = sBGSys->layers[layer].bytesPerTile;
  QJL_AreaManDeAlloc(AreaOf(layer), (sBGSys->charBase[layer] + tile * t) / 32, t == 64 ? count * 2 : count);
}

u32 QJL_BGSysGetBGBytesPerTile(u32 layer) { return Usable(layer) ? sBGSys->layers[layer].bytesPerTile : 0; }

BOOL QJL_BGSysAllocScreen(u32 layer, u32 offset, u32 bytes) {
  if (!Usable(layer)) return FALSE;
  // Screens are booked in the same area manager as characters, in 32-byte units: 2048 bytes take
  // 64 of them.
  return QJL_AreaManSetBits(AreaOf(layer), (sBGSys->screenBase[layer] + offset) / 32, Ceil(bytes, 32));
}

void QJL_BGSysFreeScreenMemory(u32 layer, u32 offset, u32 bytes) {
  if (!Usable(layer)) return;
  QJL_AreaManDeAlloc(AreaOf(layer), (sBGSys->screenBase[layer] + offset) / 32, Ceil(bytes, 32));
}

// ---- transfers

void QJL_BGSysTransferUncomp(const void *source, void *destination, u32 size) {
  // Size 0 stands for LZ-compressed data, whose length is in its own header. The load functions
  // below pass the same meaning on.
  if (size == 0) {
    MI_UncompressLZ8(source, destination);
  } else if ((((uintptr_t)source | (uintptr_t)destination | size) & 3) == 0) {
    MI_CpuCopy32(source, destination, size);
  } else {
    MI_CpuCopy16(source, destination, size);
  }
}

// A compressed block unpacked into a buffer at the back of the BG heap.
static void *Unpack(const void *data, u32 *size) {
  *size = MI_GetUncompressedSize(data);
  // Empty data still gets a 4-byte block, so the caller has a real pointer to free. The caller
  // owns the buffer and learns the unpacked length through size.
  void *buffer = QJL_HeapAlloc(sBGSys->heapId | HEAPID_TAIL, *size ? *size : 4, FALSE);
  QJL_BGSysTransferUncomp(data, buffer, 0);
  return buffer;
}

void QJL_BGSysLoadCharCore(u32 layer, const void *data, u32 size, u32 byteOffset) {
  if (!Usable(layer)) return;
  if (size != 0) {
    QJL_BGSysUploadChar(layer, data, byteOffset, size);
    return;
  }
  // Unpack replaces the 0 in size by the real length, which the upload needs.
  void *buffer = Unpack(data, &size);
  QJL_BGSysUploadChar(layer, buffer, byteOffset, size);
  QJL_HeapFree(buffer);
}

void QJL_BGSysLoadChar(u32 layer, const void *data, u32 size, u32 tile) {
  if (!Usable(layer)) return;
  // The tile number becomes a byte offset by colour mode: tile 10 is byte 320 with 16 colours and
  // 640 with 256.
  QJL_BGSysLoadCharCore(layer, data, size, tile * (sBGSys->layers[layer].colourMode ? 64u : 32u));
}

// Finds room first and uploads only if there is some. The caller must keep the returned tile
// number to build its screen entries and to free the tiles later.
u32 QJL_BGSysLoadCharDynamic(u32 layer, const void *data, u32 size) {
  u32 tile = QJL_BGSysAllocChar(layer, size, 0);
  if (tile == BG_NONE) return BG_NONE;
  QJL_BGSysLoadCharCore(layer, data, size, tile * sBGSys->layers[layer].bytesPerTile);
  return tile;
}

void QJL_BGSysClearCharCore(u32 layer, u32 size, u32 byteOffset, HeapID heap) {
  if (!Usable(layer) || size == 0) return;
  // The zeros need a real buffer of the full size, taken from the tail of the given heap and freed
  // after the upload.
  void *zeros = QJL_HeapAlloc(heap | HEAPID_TAIL, size, TRUE);
  QJL_BGSysUploadChar(layer, zeros, byteOffset, size);
  QJL_HeapFree(zeros);
}

void QJL_BGSysClearChar(u32 layer) {
  if (!Usable(layer)) return;
  // Clears the layer's whole character area from its base, including tiles that are still
  // allocated.
  QJL_BGSysClearCharCore(layer, sBGSys->charAreaSize[layer], 0, sBGSys->heapId);
}

void QJL_BGSysClearBG(u32 layer) {
  QJL_BGSysClearChar(layer);
  QJL_BGSysClearScr(layer);
}

void QJL_BGSysLoadScrCore(u32 layer, const void *data, u32 size, u32 offset) {
  if (!Usable(layer)) return;
  QJL_BGSysLayer &l = sBGSys->layers[layer];
  if (size != 0) {
    // The offset counts 16-bit entries, so it is doubled to bytes.
    QJL_BGSysUploadScr(layer, data, offset * 2, size);
  } else if (l.screenBuffer) {
    // A screen bigger than the buffer would overrun it: nothing is loaded.
    if (MI_GetUncompressedSize(data) > l.screenBufferSize) return;
    QJL_BGSysTransferUncomp(data, l.screenBuffer, 0);
    // The whole buffer goes up at the layer's own screen offset; the offset argument plays no part
    // on this path.
    QJL_BGSysUploadScr(layer, l.screenBuffer, l.screenOffset * 2, l.screenBufferSize);
  } else {
    void *buffer = Unpack(data, &size);
    QJL_BGSysUploadScr(layer, buffer, offset * 2, size);
    QJL_HeapFree(buffer);
  }
}

void QJL_BGSysLoadScr(u32 layer) {
  if (!Usable(layer)) return;
  QJL_BGSysLayer &l = sBGSys->layers[layer];
  if (!l.screenBuffer) return;
  // The buffer size is above zero whenever a buffer exists, so this takes the plain upload path
  // and isn't read as compressed data.
  QJL_BGSysLoadScrCore(layer, l.screenBuffer, l.screenBufferSize, l.screenOffset);
}

void QJL_BGSysBufferScr(u32 layer, const void *data, u32 size, u32 offset) {
  if (!Usable(layer)) return;
  QJL_BGSysLayer &l = sBGSys->layers[layer];
  if (!l.screenBuffer) return;
  // With 2048 bytes and an offset of 100 entries, 1848 are left. An offset past the end leaves 0
  // instead of wrapping round.
  u32 room = l.screenBufferSize > offset * 2 ? l.screenBufferSize - offset * 2 : 0;
  u32 need = size ? size : MI_GetUncompressedSize(data);
  if (need > room) return;  // the data must lie inside the buffer
  // screenBuffer points to 16-bit entries, so the offset is added without doubling.
  QJL_BGSysTransferUncomp(data, l.screenBuffer + offset, size);
}

void QJL_BGSysBufferScrDefault(u32 layer, const void *data, u32 size) { QJL_BGSysBufferScr(layer, data, size, 0); }

void QJL_BGSysQueueScrLoad(u32 layer) {
  // Only a bit is set, so queuing a layer several times before the next update costs one upload,
  // which sends the buffer as it is by then.
  if (Usable(layer)) sBGSys->screenRequests |= (u16)(1u << layer);
}

static bool FillBuffer(u32 layer, u16 value) {
  if (!Usable(layer) || !sBGSys->layers[layer].screenBuffer) return false;
  QJL_BGSysLayer &l = sBGSys->layers[layer];
  // Works on the buffer alone. The result tells the callers whether there is something to upload,
  // now or at the next update.
  MI_CpuFill16(l.screenBuffer, value, l.screenBufferSize);
  return true;
}

void QJL_BGSysClearScr(u32 layer) {
  if (FillBuffer(layer, 0)) QJL_BGSysLoadScr(layer);
}
void QJL_BGSysFillScr(u32 layer, u16 value) {
  if (FillBuffer(layer, value)) QJL_BGSysLoadScr(layer);
}
// The upload is left to QJL_BGSysUpdate, unlike in QJL_BGSysFillScr.
void QJL_BGSysFillScrAsync(u32 layer, u16 value) {
  if (FillBuffer(layer, value)) QJL_BGSysQueueScrLoad(layer);
}

u16 *QJL_BGSysIsScrHeapExists(u32 layer) { return Usable(layer) ? sBGSys->layers[layer].screenBuffer : nullptr; }

void QJL_BGSysUploadStdPalette(u32 layer, const void *data, u32 size, u32 byteOffset) {
  // Palettes don't use the layer record, so only the number is checked and this works before
  // QJL_BGSysCreate.
  if (layer >= BG_LAYER_COUNT) return;
  DC_FlushRange(data, size);
  if (IsSub(layer)) GXS_LoadBGPltt(data, byteOffset, size);
  else GX_LoadBGPltt(data, byteOffset, size);
}

// Sets the first colour of the engine's BG palette, so it affects the other layers of that engine
// too.
void QJL_BGSysResetStdPalette(u32 layer, u16 colour) { QJL_BGSysUploadStdPalette(layer, &colour, 2, 0); }

// ---- scroll and affine parameters

// Six codes from first: x =, +=, -=, then y =, +=, -=; other codes change nothing.
static void AdjustPair(s32 &x, s32 &y, u32 op, u32 first, s32 v) {
  // With first = 3, code 7 is the fifth of the six: 4 is not below 3, so it picks y, and 4 % 3 = 1
  // adds the value.
  if (op < first || op >= first + 6) return;
  s32 &f = op - first < 3 ? x : y;
  switch ((op - first) % 3) {
  case 0: f = v; break;
  case 1: f += v; break;
  default: f -= v; break;
  }
}

static void AdjustMove(QJL_BGSysLayer &l, u32 op, s32 v) { AdjustPair(l.scrollX, l.scrollY, op, 0, v); }

// BG2 and BG3 can be text layers as well, so the stored mode has to be checked besides the layer
// number.
static bool IsAffine(u32 layer) { return HasAffineRegs(layer) && sBGSys->layers[layer].mode != BG_MODE_TEXT; }

void QJL_BGSysMoveBG(u32 layer, u32 op, s32 value) {
  if (!Usable(layer)) return;
  QJL_BGSysLayer &l = sBGSys->layers[layer];
  AdjustMove(l, op, value);
  // An affine layer shows unrotated until its next flush.
  if (IsAffine(layer)) QJL_BGSysSetBGTransformIdentity(layer);
  else WriteOffset(layer, l.scrollX, l.scrollY);
}

static void Request(u32 layer) { sBGSys->transformRequests |= (u16)(1u << layer); }

// Changes the stored scroll only; the register keeps its old value until QJL_BGSysUpdate.
void QJL_BGSysMoveBGReq(u32 layer, u32 op, s32 value) {
  if (!Usable(layer)) return;
  AdjustMove(sBGSys->layers[layer], op, value);
  Request(layer);
}

void QJL_BGSysRotateBGReq(u32 layer, u32 op, s32 value) {
  if (!Usable(layer)) return;
  // The angle is 16 bits wide and wraps round a full turn: 0xFFF0 + 0x20 gives 0x10.
  u16 &r = sBGSys->layers[layer].rotation;
  if (op == 0) r = (u16)value;
  else if (op == 1) r = (u16)(r + value);
  else if (op == 2) r = (u16)(r - value);
  Request(layer);
}

void QJL_BGSysScaleBGReq(u32 layer, u32 op, FX_fx32 value) {
  if (!Usable(layer)) return;
  // Scale codes run from 3 to 8, after the three rotation codes.
  AdjustPair(sBGSys->layers[layer].scaleX, sBGSys->layers[layer].scaleY, op, 3, value);
  Request(layer);
}

void QJL_BGSysAdjustBGOriginReq(u32 layer, u32 op, s32 value) {
  if (!Usable(layer)) return;
  // Centre codes run from 9 to 14, after those for scale.
  AdjustPair(sBGSys->layers[layer].centreX, sBGSys->layers[layer].centreY, op, 9, value);
  Request(layer);
}

void QJL_BGSysSetBGTransform(u32 layer, const MTX_Mtx22 *matrix, s32 centreX, s32 centreY) {
  if (!Usable(layer) || !HasAffineRegs(layer)) return;
  const QJL_BGSysLayer &l = sBGSys->layers[layer];
  // The matrix and centre come from the caller and are not stored, so a later request for this
  // layer puts its stored rotation, scale and centre back. The scroll is the stored one.
  WriteAffine(layer, matrix, centreX, centreY, l.scrollX, l.scrollY);
}

// The scroll change is stored even for a layer without affine registers, but the register write is
// then skipped.
void QJL_BGSysSetBGTransformEx(u32 layer, u32 op, s32 value, const MTX_Mtx22 *matrix, s32 centreX, s32 centreY) {
  if (!Usable(layer)) return;
  AdjustMove(sBGSys->layers[layer], op, value);
  QJL_BGSysSetBGTransform(layer, matrix, centreX, centreY);
}

void QJL_BGSysSetBGTransformIdentity(u32 layer) {
  MTX_Mtx22 m;
  // The stored rotation and scale are left as they are, so the next requested flush brings them
  // back.
  MAT2_SetScaleRot(&m, 0, BG_SCALE_ONE, BG_SCALE_ONE, 0);
  QJL_BGSysSetBGTransform(layer, &m, 0, 0);
}

s32 QJL_BGSysGetBGOffsetX(u32 layer) { return Usable(layer) ? sBGSys->layers[layer].scrollX : 0; }
s32 QJL_BGSysGetBGOffsetY(u32 layer) { return Usable(layer) ? sBGSys->layers[layer].scrollY : 0; }
s32 QJL_BGSysGetBGOffsetX2(u32 layer) { return QJL_BGSysGetBGOffsetX(layer); }
s32 QJL_BGSysGetBGOffsetY2(u32 layer) { return QJL_BGSysGetBGOffsetY(layer); }
u32 QJL_BGSysGetBGMode(u32 layer) { return Usable(layer) ? sBGSys->layers[layer].mode : 0; }
u32 QJL_BGSysGetBGColorPaletteMode(u32 layer) { return Usable(layer) ? sBGSys->layers[layer].colourMode : 0; }

// ---- the frame

static void FlushTransform(void) {
  // Bit i of the request mask belongs to layer i.
  for (u32 i = 0; i < BG_LAYER_COUNT; i++) {
    if (!(sBGSys->transformRequests & (1u << i))) continue;
    const QJL_BGSysLayer &l = sBGSys->layers[i];
    // Affine layers take scroll, centre and matrix in one write, so any one request rewrites them
    // all from the stored values.
    if (IsAffine(i)) {
      MTX_Mtx22 m;
      MAT2_SetScaleRot(&m, l.rotation, l.scaleX, l.scaleY, 2);
      WriteAffine(i, &m, l.centreX, l.centreY, l.scrollX, l.scrollY);
    } else {
      WriteOffset(i, l.scrollX, l.scrollY);
    }
  }
}

static void LoadQueuedScreens(void) {
  for (u32 i = 0; i < BG_LAYER_COUNT; i++) {
    if (!(sBGSys->screenRequests & (1u << i))) continue;
    const QJL_BGSysLayer &l = sBGSys->layers[i];
    // A layer may have been released after it was queued; with no buffer left, its request is
    // passed over.
    if (l.screenBuffer) QJL_BGSysUploadScr(i, l.screenBuffer, l.screenOffset * 2, l.screenBufferSize);
  }
}

void QJL_BGSysUpdate(void) {
  if (!sBGSys) return;
  FlushTransform();
  LoadQueuedScreens();
  // Both masks are cleared once the passes are done, so a request is carried out in one update and
  // not repeated in the next.
  sBGSys->transformRequests = 0;
  sBGSys->screenRequests = 0;
}

} // namespace QZ_NS
