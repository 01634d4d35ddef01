// Graphics loaders. A member's unpacked sizes come from the file, so every
// copy is bounded by the data the file really holds.
#include "f/graphics.h"

#include <cstdio>
#include <cstring>

#include "fnd/fnd_reslen.h"
#include "gx/gx_disp.h"
#include "gx/gx_load.h"
#include "mi/mi_compress.h"
#include "os/os_init.h"

#include "f/heap.h"

namespace QZ_NS {

namespace {

// The screen block after its 8-byte header: u16 width, height, colour
// mode, format, u32 byte size, the entries.
enum : u32 { SCREEN_HEADER = 12 };

// Both ends of the heap are used so that short-lived file blocks can sit apart from memory that
// stays allocated.
void *Alloc(u32 heapId, u32 size, bool atEnd) {
  return atEnd ? Heap_AllocAtEnd(heapId, size) : Heap_Alloc(heapId, size);
}

// Takes over `packed` and frees it on every path, so the caller must not touch it afterwards. The
// result is a new block, or null when the input has no header or the heap is full.
void *Decompress(void *packed, u32 packedSize, u32 heapId, bool atEnd) {
  // Fewer than 4 bytes can't hold the header that gives the unpacked size.
  if (packedSize < 4) {
    Heap_Free(packed);
    return nullptr;
  }
  u32 header;
  std::memcpy(&header, packed, 4);
  // The header's low byte is the type and the upper 24 bits are the unpacked size: 0x00080010
  // gives 0x800, or 2048 bytes. A size of 0 still asks for one byte, so that an empty result isn't
  // mistaken for a failed allocation.
  void *out = Alloc(heapId, (header >> 8) ? header >> 8 : 1, atEnd);
  // Data that ends early is reported but isn't treated as a failure: the caller still gets the
  // block.
  if (out && !MI_UncompressLZ8Bounded(packed, packedSize, out))
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": a compressed graphics member ends early\n");
  Heap_Free(packed);
  return out;
}

// The file goes on record with its length, which bounds the SDK's unpacking
// of it: a short or empty member is never read past its end.
void *Finish(void *block, u32 memberSize, BOOL compressed, u32 heapId, BOOL atEnd, u32 *size) {
  if (!block) return nullptr;
  // Set first to the stored size and replaced below by the unpacked size. If unpacking fails it
  // keeps the stored size, so callers have to judge success by the pointer.
  if (size) *size = memberSize;
  if (!compressed) {
    QVS_ResSetLength(block, memberSize, nullptr);
    return block;
  }
  // Read before Decompress, which frees the block. It stays 0 for a member under 4 bytes, and
  // Decompress returns null for those.
  u32 header = 0;
  if (memberSize >= 4) std::memcpy(&header, block, 4);
  void *out = Decompress(block, memberSize, heapId, atEnd);
  if (!out) return nullptr;
  if (size) *size = header >> 8;
  QVS_ResSetLength(out, header >> 8, nullptr);
  return out;
}

// The bytes from `data` to the end of the file's block of `kind`: 0 when
// `data` lies outside it.
u32 BlockRoom(void *file, u32 kind, const void *data) {
  G2dBinaryBlockHeader *h = QVS_G2dFindBinaryBlock(file, kind);
  if (!h) return 0;
  u32 size;
  // The second word of a block header is the size of the whole block, header included.
  std::memcpy(&size, (u8 *)h + 4, 4);
  const u8 *lo = (const u8 *)h, *hi = lo + size, *p = (const u8 *)data;
  // Data right at the block's end counts as inside, with 0 bytes left. For a block at 0x10 of size
  // 0x100 the end is 0x110, so data at 0x30 has 0xE0 bytes.
  return p >= lo && p <= hi ? (u32)(hi - p) : 0;
}

// A record's byte count comes from the file: it is cut to what its block
// holds after the data, so neither the loads here, the middleware's, nor
// the callers of a kept resource read past the file.
BOOL UnpackChars(void *file, G2dCharacterData **out) {
  if (!QVS_G2dGetUnpackedCharacterData(file, out)) return FALSE;
  const u32 room = BlockRoom(file, G2D_BLK_CHAR, (*out)->pRawData);
  // The cut is written into the record itself, so whoever reads szByte later through the same
  // record gets the bounded count.
  if ((*out)->szByte > room) (*out)->szByte = room;
  return TRUE;
}
BOOL UnpackPalette(void *file, G2dPaletteData **out) {
  if (!QVS_G2dGetUnpackedPaletteData(file, out)) return FALSE;
  // The same limit as for characters, measured in the palette block.
  const u32 room = BlockRoom(file, G2D_BLK_PLTT, (*out)->pRawData);
  if ((*out)->szByte > room) (*out)->szByte = room;
  return TRUE;
}

// Bytes of the unpacked data a copy may take from `offset`.
u32 Clip(u32 wanted, u32 available, u32 offset) {
  // Also keeps the subtraction below from wrapping round when the offset lies past the data.
  if (offset >= available) return 0;
  const u32 rest = available - offset;
  // A wanted size of 0 means everything that is left. With 512 bytes available and offset 32,
  // asking for 0 or 600 gives 480, and asking for 64 gives 64.
  return wanted == 0 || wanted > rest ? rest : wanted;
}

bool ScreenData(void *file, void **data, u32 *bytes) {
  void *screen;
  if (!QVS_G2dGetUnpackedScreenData(file, &screen)) return false;
  // The library's pointer is to the data after the block header, so the header is found 8 bytes
  // before it.
  G2dBinaryBlockHeader block;
  std::memcpy(&block, (u8 *)screen - 8, sizeof block);
  // A block too small for both headers would make the subtraction below wrap to a huge size. A
  // block of 2068 bytes leaves 2068 - 8 - 12 = 2048 bytes of entries.
  if (block.size < 8 + SCREEN_HEADER) return false;
  u32 size;
  std::memcpy(&size, (u8 *)screen + 8, 4);
  *bytes = size < block.size - 8 - SCREEN_HEADER ? size : block.size - 8 - SCREEN_HEADER;
  *data = (u8 *)screen + SCREEN_HEADER;
  return true;
}

// Owns the block and frees it once the tiles are copied. Returns the number of bytes copied, but
// when the member couldn't be loaded or unpacked the caller's `size` comes back unchanged, so the
// result doesn't tell success from failure.
u32 LoadTiles(void *block, BgConfig *bgConfig, u32 bgLayer, u32 firstTile, u32 size) {
  if (!block) return size;
  G2dCharacterData *chars;
  if (UnpackChars(block, &chars)) {
    const u32 bytes = Clip(size, chars->szByte, 0);
    if (bytes) Bg_LoadTiles(bgConfig, (u8)bgLayer, chars->pRawData, bytes, firstTile);
    size = bytes;
  }
  Heap_Free(block);
  return size;
}

// Owns the block, like LoadTiles, but reports nothing: a member that fails to load or unpack
// leaves the layer as it was.
void LoadTilemap(void *block, BgConfig *bgConfig, u32 bgLayer, u32 offset, u32 size) {
  if (!block) return;
  void *data;
  u32 bytes;
  if (ScreenData(block, &data, &bytes)) {
    bytes = Clip(size, bytes, 0);
    if (bytes) {
      // A layer with a tilemap buffer gets the entries there as well, so that a later copy of the
      // buffer to VRAM doesn't bring back the old map. A layer without one goes straight to VRAM.
      if (Bg_GetTilemapBuffer(bgConfig, (u8)bgLayer)) {
        // The file's map may be larger than the layer's buffer, so this copy is cut to fit. The
        // copy to VRAM below takes the full byte count.
        const u32 fit = bytes < bgConfig->layers[bgLayer].bufferSize ? bytes : bgConfig->layers[bgLayer].bufferSize;
        Bg_LoadTilemapBuffer(bgConfig, (u8)bgLayer, data, fit);
      }
      Bg_CopyTilemapBufferRangeToVRAM(bgConfig, (u8)bgLayer, data, bytes, offset);
    }
  }
  Heap_Free(block);
}

void CopyPalette(u32 location, const void *src, u32 offset, u32 size) {
  // The loads may go by DMA, which reads main memory and not the data cache, so the bytes have to
  // be written back first.
  DC_FlushRange(src, size);
  switch (location) {
  case PAL_LOAD_MAIN_BG: GX_LoadBGPltt(src, offset, size); break;
  case PAL_LOAD_MAIN_OBJ: GX_LoadOBJPltt(src, offset, size); break;
  case PAL_LOAD_MAIN_BG_EXT:
    // Extended palette memory can be written by the CPU only between the begin and end calls. The
    // end call hands it back to the display, so it mustn't be left out. The same holds for the
    // three other extended cases.
    GX_BeginLoadBGExtPltt();
    GX_LoadBGExtPltt(src, offset, size);
    GX_EndLoadBGExtPltt();
    break;
  case PAL_LOAD_MAIN_OBJ_EXT:
    GX_BeginLoadOBJExtPltt();
    GX_LoadOBJExtPltt(src, offset, size);
    GX_EndLoadOBJExtPltt();
    break;
  case PAL_LOAD_SUB_BG: GXS_LoadBGPltt(src, offset, size); break;
  case PAL_LOAD_SUB_OBJ: GXS_LoadOBJPltt(src, offset, size); break;
  case PAL_LOAD_SUB_BG_EXT:
    GXS_BeginLoadBGExtPltt();
    GXS_LoadBGExtPltt(src, offset, size);
    GXS_EndLoadBGExtPltt();
    break;
  case PAL_LOAD_SUB_OBJ_EXT:
    GXS_BeginLoadOBJExtPltt();
    GXS_LoadOBJExtPltt(src, offset, size);
    GXS_EndLoadOBJExtPltt();
    break;
  // An unknown location copies nothing, and the caller isn't told.
  default: break;
  }
}

void LoadPalette(void *block, u32 location, u32 srcOffset, u32 offset, u32 size) {
  if (!block) return;
  G2dPaletteData *palette;
  if (UnpackPalette(block, &palette)) {
    // `srcOffset` counts into the file's colours and `offset` into palette memory. With 512 bytes
    // in the file, srcOffset 480 and size 64, 32 bytes are copied; from srcOffset 512 on, none
    // are.
    const u32 bytes = Clip(size, palette->szByte, srcOffset);
    if (bytes) CopyPalette(location, (const u8 *)palette->pRawData + srcOffset, offset, bytes);
  }
  Heap_Free(block);
}

void LoadPartialPalette(void *block, u32 vramType, u32 baseOffset, G2dPaletteProxy *proxy) {
  if (!block) return;
  G2dPaletteData *palette;
  if (UnpackPalette(block, &palette)) {
    G2dPaletteCompressInfo *info;
    // A file with compress info holds only some of its palettes, and the info says where they
    // belong, so it needs the Ex loader. Without that info the palettes are loaded as one run.
    if (QVS_G2dGetUnpackedPaletteCompressInfo(block, &info))
      QVS_G2dLoadPaletteEx(palette, info, baseOffset, vramType, proxy);
    else
      QVS_G2dLoadPalette(palette, baseOffset, vramType, proxy);
  }
  Heap_Free(block);
}

// Returns its `size` argument unchanged when the member can't be loaded or unpacked, as LoadTiles
// does, and otherwise the bytes sent to OBJ VRAM.
u32 LoadObjectTiles(void *block, u32 screen, u32 offset, u32 size) {
  if (!block) return size;
  G2dCharacterData *chars;
  if (UnpackChars(block, &chars)) {
    // A size of 0 takes all the tiles in the file.
    size = Clip(size, chars->szByte, 0);
    DC_FlushRange(chars->pRawData, size);
    if (screen == DS_SCREEN_MAIN)
      GX_LoadOBJ(chars->pRawData, offset, size);
    else
      GXS_LoadOBJ(chars->pRawData, offset, size);
  }
  Heap_Free(block);
  return size;
}

// Shared by the image mapping loaders. Unlike LoadTiles it returns 0 on failure, so a nonzero
// result means that tiles were loaded. The caller's proxy is filled in by the library call.
u32 LoadImageMapping(void *block, u32 layout, u32 sizeOverride, u32 vramType, u32 baseOffset, G2dImageProxy *proxy,
                     bool setMode) {
  if (!block) return 0;
  u32 loaded = 0;
  G2dCharacterData *chars;
  if (UnpackChars(block, &chars)) {
    // The override can only shorten the data: one larger than the file holds is ignored, and 0
    // means no override. It is written into the record because the library takes its byte count
    // from there.
    if (sizeOverride && sizeOverride < chars->szByte) chars->szByte = sizeOverride;
    // The file's own mapping type is replaced with the mode the chosen engine is using now, so
    // that the tile numbers match how the display reads them.
    if (setMode)
      chars->mappingType = vramType == G2D_VRAM_TYPE_2DMAIN ? GX_GetOBJVRamModeChar() : GXS_GetOBJVRamModeChar();
    if (layout == IMAGE_MAPPING_1D)
      QVS_G2dLoadImage1DMapping(chars, baseOffset, vramType, proxy);
    else
      QVS_G2dLoadImage2DMapping(chars, baseOffset, vramType, proxy);
    loaded = chars->szByte;
  }
  Heap_Free(block);
  return loaded;
}

// Used where the caller keeps the resource. On success the caller owns the returned block and must
// free it, but not `*out`, which points into it and dies with it. On failure the block is already
// freed, so `*out` must not be used.
template <typename T>
void *Keep(void *block, T **out, BOOL (*unpack)(void *, T **)) {
  if (!block) return nullptr;
  if (!unpack(block, out)) {
    Heap_Free(block);
    return nullptr;
  }
  return block;
}

} // namespace

void *LoadMemberFromVARC_OutFileSize(u32 archiveId, u32 memberIdx, BOOL compressed, u32 heapId, BOOL atEnd,
                                     u32 *size) {
  const u32 memberSize = VARC_GetMemberSizeByIndexPair(archiveId, memberIdx);
  // An empty member is treated like a missing one, before anything is allocated.
  if (memberSize == 0) return nullptr;
  // Packed data goes to the end of the heap even when the result is wanted at the front. It is
  // freed straight after unpacking, and this way it leaves no gap in front of the unpacked block.
  void *block = Alloc(heapId, memberSize, compressed || atEnd);
  if (!block) return nullptr;
  VARC_ReadWholeMemberByIndexPair(block, archiveId, memberIdx);
  return Finish(block, memberSize, compressed, heapId, atEnd, size);
}

void *LoadMemberFromVARC(u32 archiveId, u32 memberIdx, BOOL compressed, u32 heapId, BOOL atEnd) {
  return LoadMemberFromVARC_OutFileSize(archiveId, memberIdx, compressed, heapId, atEnd, nullptr);
}

// Unpacks to the front of the heap; the caller frees the result.
void *LoadCompressedMemberFromVARC(u32 archiveId, u32 memberIdx, u32 heapId) {
  return LoadMemberFromVARC(archiveId, memberIdx, TRUE, heapId, FALSE);
}

// Same steps as LoadMemberFromVARC_OutFileSize, but reads through an archive that is already open.
// A null archive gives null, which the loaders here take as a failed load.
void *LoadMemberFromOpenVARC_OutFileSize(VARC *varc, u32 memberIdx, BOOL compressed, u32 heapId, BOOL atEnd,
                                         u32 *size) {
  if (!varc) return nullptr;
  const u32 memberSize = VARC_GetMemberSize(varc, memberIdx);
  if (memberSize == 0) return nullptr;
  void *block = Alloc(heapId, memberSize, compressed || atEnd);
  if (!block) return nullptr;
  VARC_ReadWholeMember(varc, memberIdx, block);
  return Finish(block, memberSize, compressed, heapId, atEnd, size);
}

void *LoadMemberFromOpenVARC(VARC *varc, u32 memberIdx, BOOL compressed, u32 heapId, BOOL atEnd) {
  return LoadMemberFromOpenVARC_OutFileSize(varc, memberIdx, compressed, heapId, atEnd, nullptr);
}

u32 Graphics_LoadTilesToBgLayer(u32 archiveId, u32 memberIdx, BgConfig *bgConfig, u32 bgLayer, u32 firstTile,
                                u32 size, BOOL compressed, u32 heapId) {
  return LoadTiles(LoadMemberFromVARC(archiveId, memberIdx, compressed, heapId, FALSE), bgConfig, bgLayer, firstTile,
                   size);
}

u32 Graphics_LoadTilesToBgLayerFromOpenVARC(VARC *varc, u32 memberIdx, BgConfig *bgConfig, u32 bgLayer,
                                            u32 firstTile, u32 size, BOOL compressed, u32 heapId) {
  return LoadTiles(LoadMemberFromOpenVARC(varc, memberIdx, compressed, heapId, FALSE), bgConfig, bgLayer, firstTile,
                   size);
}

// The file is needed just for the copy, so it is put at the end of the heap, and LoadTilemap frees
// it before returning.
void Graphics_LoadTilemapToBgLayer(u32 archiveId, u32 memberIdx, BgConfig *bgConfig, u32 bgLayer, u32 offset,
                                   u32 size, BOOL compressed, u32 heapId) {
  LoadTilemap(LoadMemberFromVARC(archiveId, memberIdx, compressed, heapId, TRUE), bgConfig, bgLayer, offset, size);
}

void Graphics_LoadTilemapToBgLayerFromOpenVARC(VARC *varc, u32 memberIdx, BgConfig *bgConfig, u32 bgLayer,
                                               u32 offset, u32 size, BOOL compressed, u32 heapId) {
  LoadTilemap(LoadMemberFromOpenVARC(varc, memberIdx, compressed, heapId, TRUE), bgConfig, bgLayer, offset, size);
}

void Graphics_LoadPalette(u32 archiveId, u32 memberIdx, u32 loadLocation, u32 offset, u32 size, u32 heapId) {
  Graphics_LoadPaletteWithSrcOffset(archiveId, memberIdx, loadLocation, 0, offset, size, heapId);
}

void Graphics_LoadPaletteWithSrcOffset(u32 archiveId, u32 memberIdx, u32 loadLocation, u32 srcOffset, u32 offset,
                                       u32 size, u32 heapId) {
  // Palettes are loaded as uncompressed, and there is no parameter to change that, so a packed
  // palette member can't go through here.
  LoadPalette(LoadMemberFromVARC(archiveId, memberIdx, FALSE, heapId, TRUE), loadLocation, srcOffset, offset, size);
}

void Graphics_LoadPaletteFromOpenVARC(VARC *varc, u32 memberIdx, u32 loadLocation, u32 offset, u32 size, u32 heapId) {
  Graphics_LoadPaletteWithSrcOffsetFromOpenVARC(varc, memberIdx, loadLocation, 0, offset, size, heapId);
}

void Graphics_LoadPaletteWithSrcOffsetFromOpenVARC(VARC *varc, u32 memberIdx, u32 loadLocation, u32 srcOffset,
                                                   u32 offset, u32 size, u32 heapId) {
  LoadPalette(LoadMemberFromOpenVARC(varc, memberIdx, FALSE, heapId, TRUE), loadLocation, srcOffset, offset, size);
}

void Graphics_LoadPartialPalette(u32 archiveId, u32 memberIdx, u32 vramType, u32 baseOffset, u32 heapId,
                                 G2dPaletteProxy *proxy) {
  LoadPartialPalette(LoadMemberFromVARC(archiveId, memberIdx, FALSE, heapId, TRUE), vramType, baseOffset, proxy);
}

void Graphics_LoadPartialPaletteFromOpenVARC(VARC *varc, u32 memberIdx, u32 vramType, u32 baseOffset, u32 heapId,
                                             G2dPaletteProxy *proxy) {
  LoadPartialPalette(LoadMemberFromOpenVARC(varc, memberIdx, FALSE, heapId, TRUE), vramType, baseOffset, proxy);
}

u32 Graphics_LoadObjectTiles(u32 archiveId, u32 memberIdx, u32 screen, u32 offset, u32 size, BOOL compressed,
                             u32 heapId) {
  return LoadObjectTiles(LoadMemberFromVARC(archiveId, memberIdx, compressed, heapId, TRUE), screen, offset, size);
}

u32 Graphics_LoadImageMapping(u32 archiveId, u32 memberIdx, BOOL compressed, u32 layout, u32 sizeOverride,
                              u32 vramType, u32 baseOffset, u32 heapId, G2dImageProxy *proxy) {
  return LoadImageMapping(LoadMemberFromVARC(archiveId, memberIdx, compressed, heapId, TRUE), layout, sizeOverride,
                          vramType, baseOffset, proxy, false);
}

u32 Graphics_LoadImageMappingFromOpenVARC(VARC *varc, u32 memberIdx, BOOL compressed, u32 layout, u32 sizeOverride,
                                          u32 vramType, u32 baseOffset, u32 heapId, G2dImageProxy *proxy) {
  return LoadImageMapping(LoadMemberFromOpenVARC(varc, memberIdx, compressed, heapId, TRUE), layout, sizeOverride,
                          vramType, baseOffset, proxy, false);
}

// Differs from Graphics_LoadImageMapping in taking the mapping type from the display and in not
// returning the size, so a failed load goes unseen by the caller.
void Graphics_LoadImageMappingAndSetVramMode(u32 archiveId, u32 memberIdx, BOOL compressed, u32 layout,
                                             u32 sizeOverride, u32 vramType, u32 baseOffset, u32 heapId,
                                             G2dImageProxy *proxy) {
  LoadImageMapping(LoadMemberFromVARC(archiveId, memberIdx, compressed, heapId, TRUE), layout, sizeOverride, vramType,
                   baseOffset, proxy, true);
}

void *Graphics_GetCharData(u32 archiveId, u32 memberIdx, BOOL compressed, G2dCharacterData **out, u32 heapId) {
  return Keep(LoadMemberFromVARC(archiveId, memberIdx, compressed, heapId, FALSE), out,
              UnpackChars);
}

namespace {
constexpr u32 SCREEN_DATA_HEADER = 12, SCREEN_BLOCK_HEADER = 8;
}  // namespace

// Takes the pointer that Graphics_GetScrnData stores in `*out`, not the block it returns, because
// the block size is read from just before it. The result points into that same file block. On a
// null return `width` and `height` aren't written.
u16 *Graphics_GetScreenEntries(void *screen, u8 *width, u8 *height) {
  if (!screen) return nullptr;
  u32 blockSize;
  // The last word of the 8-byte block header, which is the block's size.
  std::memcpy(&blockSize, (u8 *)screen - 4, 4);
  if (blockSize < SCREEN_BLOCK_HEADER + SCREEN_DATA_HEADER) return nullptr;
  u16 w, h;
  u32 size;
  std::memcpy(&w, screen, 2);
  std::memcpy(&h, (u8 *)screen + 2, 2);
  std::memcpy(&size, (u8 *)screen + 8, 4);
  const u32 room = blockSize - SCREEN_BLOCK_HEADER - SCREEN_DATA_HEADER, bytes = size < room ? size : room;
  // The sizes are in pixels and a tile is 8 across: 256 by 192 gives 32 * 24 = 768 entries, which
  // need 1536 bytes.
  const u32 tiles = (u32)(w / 8) * (h / 8);
  // Refuses an empty map, one whose entries run past the file's data, and one over 32 tiles on a
  // side, since this reads the entries as a single 32 by 32 screen.
  if (tiles == 0 || tiles * 2 > bytes || w / 8 > 32 || h / 8 > 32) return nullptr;
  *width = (u8)(w / 8);
  *height = (u8)(h / 8);
  return (u16 *)((u8 *)screen + SCREEN_DATA_HEADER);
}

// The entry count isn't cut to the file here, as it is for characters and palettes.
// Graphics_GetScreenEntries does that check when the entries are fetched.
void *Graphics_GetScrnData(u32 archiveId, u32 memberIdx, BOOL compressed, void **out, u32 heapId) {
  return Keep(LoadMemberFromVARC(archiveId, memberIdx, compressed, heapId, FALSE), out, QVS_G2dGetUnpackedScreenData);
}

// The caller frees the returned block once it is done with the palette record, whose szByte is
// already bounded.
void *Graphics_GetPlttData(u32 archiveId, u32 memberIdx, G2dPaletteData **out, u32 heapId) {
  return Keep(LoadMemberFromVARC(archiveId, memberIdx, FALSE, heapId, FALSE), out, UnpackPalette);
}

void *Graphics_GetCellBank(u32 archiveId, u32 memberIdx, BOOL compressed, G2dCellDataBank **out, u32 heapId) {
  return Keep(LoadMemberFromVARC(archiveId, memberIdx, compressed, heapId, FALSE), out, QVS_G2dGetUnpackedCellBank);
}

void *Graphics_GetAnimBank(u32 archiveId, u32 memberIdx, BOOL compressed, G2dAnimBank **out, u32 heapId) {
  return Keep(LoadMemberFromVARC(archiveId, memberIdx, compressed, heapId, FALSE), out, QVS_G2dGetUnpackedAnimBank);
}

void *Graphics_GetCharDataFromOpenVARC(VARC *varc, u32 memberIdx, BOOL compressed, G2dCharacterData **out,
                                       u32 heapId) {
  return Keep(LoadMemberFromOpenVARC(varc, memberIdx, compressed, heapId, FALSE), out,
              UnpackChars);
}

void *Graphics_GetScrnDataFromOpenVARC(VARC *varc, u32 memberIdx, BOOL compressed, void **out, u32 heapId) {
  return Keep(LoadMemberFromOpenVARC(varc, memberIdx, compressed, heapId, FALSE), out, QVS_G2dGetUnpackedScreenData);
}

void *Graphics_GetPlttDataFromOpenVARC(VARC *varc, u32 memberIdx, G2dPaletteData **out, u32 heapId) {
  return Keep(LoadMemberFromOpenVARC(varc, memberIdx, FALSE, heapId, FALSE), out, UnpackPalette);
}

void *Graphics_GetCellBankFromOpenVARC(VARC *varc, u32 memberIdx, BOOL compressed, G2dCellDataBank **out,
                                       u32 heapId) {
  return Keep(LoadMemberFromOpenVARC(varc, memberIdx, compressed, heapId, FALSE), out, QVS_G2dGetUnpackedCellBank);
}

void *Graphics_GetAnimBankFromOpenVARC(VARC *varc, u32 memberIdx, BOOL compressed, G2dAnimBank **out, u32 heapId) {
  return Keep(LoadMemberFromOpenVARC(varc, memberIdx, compressed, heapId, FALSE), out, QVS_G2dGetUnpackedAnimBank);
}

} // namespace QZ_NS
