// The graphics loader. A member goes on record with its length, which bounds
// the middleware's unpacking of it, and every copy takes no more than the
// resource holds; a screen goes into a layer's buffer only as far as the
// buffer reaches.
#include "e/gfx_loader.h"

#include <cstdio>
#include <cstring>

#include "fnd/fnd_reslen.h"
#include "gx/gx_load.h"
#include "mi/mi_compress.h"
#include "os/os_init.h"

#include "e/heap.h"

namespace QZ_NS {

namespace {

// The screen block after its 8-byte header: u16 width, height, colour
// mode, format, u32 byte size, the entries.
enum : u32 { SCREEN_HEADER = 12 };

// Short-lived blocks are taken from the end of the heap and lasting ones from the normal side,
// which keeps the two apart.
void *Alloc(u32 heapId, u32 size, bool atEnd) {
  return atEnd ? Heap_AllocAtEnd(heapId, size) : Heap_Alloc(heapId, size);
}

// Takes over the block: a plain member is returned as it is, a compressed one is unpacked into a
// new block and freed. Either way the length of the result is recorded, and the caller owns it.
void *Finish(void *block, u32 memberSize, BOOL compressed, u32 heapId, BOOL atEnd, u32 *size) {
  if (!block) return nullptr;
  if (!compressed) {
    if (size) *size = memberSize;
    QVS_ResSetLength(block, memberSize, nullptr);
    return block;
  }
  u32 header = 0;
  if (memberSize >= 4) std::memcpy(&header, block, 4);
  // The first word of an LZ member has its type in the low byte and the unpacked size in the upper
  // 24 bits: 0x00200010 gives 0x2000, or 8,192 bytes.
  const u32 unpacked = header >> 8;
  // A member too short for the header yields null. An unpacked size of 0 still asks for 1 byte, so
  // that the request is never empty.
  void *out = memberSize >= 4 ? Alloc(heapId, unpacked ? unpacked : 1, atEnd) : nullptr;
  // A stream that ends early is only reported. The block is still returned, with its full unpacked
  // length on record.
  if (out && !MI_UncompressLZ8Bounded(block, memberSize, out))
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": a compressed graphics member ends early\n");
  // The packed copy goes before the null test, so it is released on both paths.
  Heap_Free(block);
  if (!out) return nullptr;
  if (size) *size = unpacked;
  QVS_ResSetLength(out, unpacked, nullptr);
  return out;
}

// Reads a member by archive and member number. Null means it is empty or missing, or that memory
// ran out.
void *Load(u32 archiveId, u32 member, BOOL compressed, u32 heapId, BOOL atEnd, u32 *size) {
  const u32 memberSize = GetVarcMemberSizeByIdPair(archiveId, member);
  if (memberSize == 0) return nullptr;
  // A compressed block is temporary whatever the caller asked for, so it goes to the end. The
  // unpacked result then takes the requested side, and freeing the packed copy leaves no gap
  // beside it.
  void *block = Alloc(heapId, memberSize, compressed || atEnd);
  if (!block) return nullptr;
  ReadWholeVarcMemberByIdPair(block, archiveId, member);
  return Finish(block, memberSize, compressed, heapId, atEnd, size);
}

// The same path for an archive the caller has already opened and which stays open. A null archive
// gives null.
void *LoadOpen(VARC *varc, u32 member, BOOL compressed, u32 heapId, BOOL atEnd, u32 *size) {
  if (!varc) return nullptr;
  const u32 memberSize = VARC_GetMemberSize(varc, member);
  if (memberSize == 0) return nullptr;
  void *block = Alloc(heapId, memberSize, compressed || atEnd);
  if (!block) return nullptr;
  VARC_ReadWholeMember(varc, member, block);
  return Finish(block, memberSize, compressed, heapId, atEnd, size);
}

// The bytes from `data` to the end of the file's block of `kind`: 0 when
// `data` lies outside it.
u32 BlockRoom(void *file, u32 kind, const void *data) {
  G2dBinaryBlockHeader *h = QVS_G2dFindBinaryBlock(file, kind);
  if (!h) return 0;
  u32 size;
  // The block size is the second word of the header. It is copied out byte by byte, so alignment
  // does not matter.
  std::memcpy(&size, reinterpret_cast<u8 *>(h) + 4, 4);
  const u8 *lo = reinterpret_cast<u8 *>(h), *hi = lo + size, *p = static_cast<const u8 *>(data);
  // For a block of 0x1020 bytes with its data at 0x20, the room is 0x1000. Data starting exactly
  // at the end is inside but has room 0.
  return p >= lo && p <= hi ? (u32)(hi - p) : 0;
}

// Writes the smaller count back into the record itself, so whoever reads the record later sees it
// too.
void Cut(const char *what, u32 *bytes, u32 room) {
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": %s of %u bytes cut to the %u their block holds\n", what, (unsigned)*bytes,
               (unsigned)room);
  *bytes = room;
}

// The unpacked records' byte counts come from the file: each is cut to
// what its block holds after the data, so no reader of them (the loads
// here, the middleware's, the callers' of the kept resources) runs past.
BOOL UnpackChars(void *file, G2dCharacterData **out, BOOL (*unpack)(void *, G2dCharacterData **)) {
  if (!unpack(file, out)) return FALSE;
  // The data pointer is only usable after unpacking, so the room is measured afterwards.
  const u32 room = BlockRoom(file, G2D_BLK_CHAR, (*out)->pRawData);
  if ((*out)->szByte > room) Cut("characters", &(*out)->szByte, room);
  return TRUE;
}
// Background and sprite characters differ only in the middleware call that unpacks them. The size
// check is shared.
BOOL UnpackBgChars(void *file, G2dCharacterData **out) {
  return UnpackChars(file, out, QVS_G2dGetUnpackedBGCharacterData);
}
BOOL UnpackObjChars(void *file, G2dCharacterData **out) {
  return UnpackChars(file, out, QVS_G2dGetUnpackedCharacterData);
}
BOOL UnpackPalette(void *file, G2dPaletteData **out) {
  if (!QVS_G2dGetUnpackedPaletteData(file, out)) return FALSE;
  const u32 room = BlockRoom(file, G2D_BLK_PLTT, (*out)->pRawData);
  if ((*out)->szByte > room) Cut("colours", &(*out)->szByte, room);
  return TRUE;
}

// Bytes a copy may take from `offset` of `available`: all of the rest for 0.
u32 Clip(u32 wanted, u32 available, u32 offset) {
  // Also keeps the subtraction below from wrapping round when the offset lies past the end.
  if (offset >= available) return 0;
  const u32 rest = available - offset;
  // With 512 bytes available and offset 32, the rest is 480: a request of 0 or 600 gives 480, a
  // request of 64 gives 64.
  return wanted == 0 || wanted > rest ? rest : wanted;
}

// Finds the entries of a screen file and a byte count that is the smaller of the stated size and
// what the block can hold.
bool ScreenData(void *file, void **data, u32 *bytes) {
  void *screen;
  if (!QVS_G2dGetUnpackedScreenData(file, &screen)) return false;
  G2dBinaryBlockHeader block;
  // The middleware returns a pointer just past the 8-byte block header, so the header is read from
  // in front of it.
  std::memcpy(&block, static_cast<u8 *>(screen) - 8, sizeof block);
  // A block too small for both headers is refused, as the room computed below would wrap to a huge
  // number.
  if (block.size < 8 + SCREEN_HEADER) return false;
  u32 size;
  std::memcpy(&size, static_cast<u8 *>(screen) + 8, 4);
  // A block of 2,068 bytes leaves 2,068 - 8 - 12 = 2,048, which is 32 x 32 entries of 2 bytes.
  const u32 room = block.size - 8 - SCREEN_HEADER;
  *bytes = size < room ? size : room;
  *data = static_cast<u8 *>(screen) + SCREEN_HEADER;
  return true;
}

// Frees the block in every case. The result is the number of bytes loaded; when there is no block
// or it can't be unpacked, the requested size comes back unchanged.
u32 LoadChars(void *block, BgConfig *bgConfig, u32 bgId, u32 firstTile, u32 size) {
  if (!block) return size;
  G2dCharacterData *chars;
  if (UnpackBgChars(block, &chars)) {
    // A size of 0 asks for all characters, and a larger one is cut to what the file holds.
    size = Clip(size, chars->szByte, 0);
    if (size) BG_LoadCharTilesData(bgConfig, (u8)bgId, chars->pRawData, size, firstTile);
  }
  Heap_Free(block);
  return size;
}

// Frees the block in every case. The entries go to video memory, and also to the layer's own
// buffer if it has one.
void LoadScreen(void *block, BgConfig *bgConfig, u32 bgId, u32 tilemapOffset, u32 size) {
  if (!block) return;
  void *data;
  u32 bytes;
  // The layer number is checked first because it indexes the layer array below.
  if (bgId < BG_ID_COUNT && ScreenData(block, &data, &bytes)) {
    bytes = Clip(size, bytes, 0);
    if (bytes) {
      const BgLayer *bg = &bgConfig->layers[bgId];
      // The buffer may be smaller than the screen, so this copy is cut to its size. The transfer
      // to video memory below is not limited by the buffer.
      if (bg->tilemapBuffer)
        BG_LoadScreenTilemapData(bgConfig, (u8)bgId, data, bytes < bg->bufferSize ? bytes : bg->bufferSize);
      BgCopyOrUncompressTilemapBufferRangeToVram(bgConfig, (u8)bgId, data, bytes, tilemapOffset);
    }
  }
  Heap_Free(block);
}

// Sends colours to one of eight places. The caller has already cut size to the data and checked
// the location.
void CopyPalette(u32 location, const void *src, u32 offset, u32 size) {
  // Written back from the cache first, because the palette loads may use DMA, which reads main
  // memory directly.
  DC_FlushRange(src, size);
  switch (location) {
  case GFX_PAL_MAIN_BG: GX_LoadBGPltt(src, offset, size); break;
  case GFX_PAL_MAIN_OBJ: GX_LoadOBJPltt(src, offset, size); break;
  case GFX_PAL_MAIN_BG_EXT:
    // Extended palettes lie in video memory banks that the processor can reach only between the
    // begin and end calls.
    GX_BeginLoadBGExtPltt();
    GX_LoadBGExtPltt(src, offset, size);
    GX_EndLoadBGExtPltt();
    break;
  case GFX_PAL_MAIN_OBJ_EXT:
    GX_BeginLoadOBJExtPltt();
    GX_LoadOBJExtPltt(src, offset, size);
    GX_EndLoadOBJExtPltt();
    break;
  case GFX_PAL_SUB_BG: GXS_LoadBGPltt(src, offset, size); break;
  case GFX_PAL_SUB_OBJ: GXS_LoadOBJPltt(src, offset, size); break;
  case GFX_PAL_SUB_BG_EXT:
    GXS_BeginLoadBGExtPltt();
    GXS_LoadBGExtPltt(src, offset, size);
    GXS_EndLoadBGExtPltt();
    break;
  // This is the sub screen's extended sprite palette. It can be the default because LocationOk has
  // turned away numbers past the last location.
  default:
    GXS_BeginLoadOBJExtPltt();
    GXS_LoadOBJExtPltt(src, offset, size);
    GXS_EndLoadOBJExtPltt();
    break;
  }
}

// Asked before the member is loaded, so a bad location costs no memory and leaves nothing to free.
bool LocationOk(u32 location) {
  if (location < GFX_PAL_LOCATIONS) return true;
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": palette location %u is past 7, refused\n", (unsigned)location);
  return false;
}

void LoadPalette(void *block, u32 location, u32 srcOffset, u32 destOffset, u32 size) {
  if (!block) return;
  G2dPaletteData *palette;
  if (UnpackPalette(block, &palette)) {
    // The limit applies to what is left after srcOffset. An offset at or past the end gives 0 and
    // nothing is copied.
    const u32 bytes = Clip(size, palette->szByte, srcOffset);
    if (bytes) CopyPalette(location, static_cast<const u8 *>(palette->pRawData) + srcOffset, destOffset, bytes);
  }
  Heap_Free(block);
}

// Frees the block once the colours are loaded. The proxy is filled in by the middleware and is
// left alone if the palette can't be unpacked.
void LoadPartialPalette(void *block, u32 vramType, u32 baseAddress, G2dPaletteProxy *proxy) {
  if (!block) return;
  G2dPaletteData *palette;
  if (UnpackPalette(block, &palette)) {
    G2dPaletteCompressInfo *info;
    // Some palette files carry an extra block that tells which palettes they contain. With it the
    // extended load is used, without it the colours are loaded as one run.
    if (QVS_G2dGetUnpackedPaletteCompressInfo(block, &info))
      QVS_G2dLoadPaletteEx(palette, info, baseAddress, vramType, proxy);
    else
      QVS_G2dLoadPalette(palette, baseAddress, vramType, proxy);
  }
  Heap_Free(block);
}

bool MappingOk(u32 kind) {
  if (kind <= GFX_IMAGE_2D) return true;
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": image mapping kind %u is past 1, refused\n", (unsigned)kind);
  return false;
}

// Loads sprite characters and returns the bytes loaded, or 0 when the file is missing or unusable.
// The block is freed in every case.
u32 LoadImage(void *block, u32 kind, u32 size, u32 vramType, u32 baseAddress, G2dImageProxy *proxy) {
  if (!block) return 0;
  u32 loaded = 0;
  G2dCharacterData *chars;
  if (UnpackObjChars(block, &chars)) {
    // The middleware takes its length from the record, so a partial load is made by lowering it
    // there: 4,096 bytes with size 1,024 loads 1,024. A size of 0 or one past the data loads
    // everything.
    if (size && size < chars->szByte) chars->szByte = size;
    if (kind == GFX_IMAGE_1D)
      QVS_G2dLoadImage1DMapping(chars, baseAddress, vramType, proxy);
    else
      QVS_G2dLoadImage2DMapping(chars, baseAddress, vramType, proxy);
    // Read before the block is freed, because the record is part of it.
    loaded = chars->szByte;
  }
  Heap_Free(block);
  return loaded;
}

template <typename T>
void *Keep(void *block, T **out, BOOL (*unpack)(void *, T **)) {
  // Nothing was loaded, so out is left as it was.
  if (!block) return nullptr;
  // A file of the wrong kind is freed here, so a null result leaves the caller with nothing to
  // clean up.
  if (!unpack(block, out)) {
    Heap_Free(block);
    return nullptr;
  }
  // The caller must keep this block for as long as it uses out, which refers to data inside it,
  // and then free it.
  return block;
}

} // namespace

// Gives the member as it is, unpacked if compressed but not checked for its kind. The caller frees
// it.
void *QjxGfxLoader_LoadFromVarc(u32 archiveId, u32 member, BOOL compressed, u32 heapId, BOOL atEnd) {
  return Load(archiveId, member, compressed, heapId, atEnd, nullptr);
}

// The size is that of the returned data, so after unpacking for a compressed member. It is not
// written when the load fails.
void *QjxGfxLoader_LoadFromVarc_GetSizeOut(u32 archiveId, u32 member, BOOL compressed, u32 heapId, BOOL atEnd,
                                           u32 *size) {
  return Load(archiveId, member, compressed, heapId, atEnd, size);
}

// LoadChars frees the member again, so nothing is left for the caller to release.
u32 QjxGfxLoader_LoadCharData(u32 archiveId, u32 member, BgConfig *bgConfig, u32 bgId, u32 firstTile, u32 size,
                              BOOL compressed, u32 heapId) {
  return LoadChars(Load(archiveId, member, compressed, heapId, FALSE, nullptr), bgConfig, bgId, firstTile, size);
}

// The file is needed only for the copy, so it is taken from the end of the heap.
void QjxGfxLoader_LoadScrnData(u32 archiveId, u32 member, BgConfig *bgConfig, u32 bgId, u32 tilemapOffset, u32 size,
                               BOOL compressed, u32 heapId) {
  LoadScreen(Load(archiveId, member, compressed, heapId, TRUE, nullptr), bgConfig, bgId, tilemapOffset, size);
}

// The same as the longer form with a source offset of 0, so a size of 0 loads the whole palette.
void QjxGfxLoader_GXLoadPal(u32 archiveId, u32 member, u32 location, u32 destOffset, u32 size, u32 heapId) {
  QjxGfxLoader_GXLoadPalWithSrcOffset(archiveId, member, location, 0, destOffset, size, heapId);
}

// Palettes are read as uncompressed members here. Both offsets and the size are in bytes.
void QjxGfxLoader_GXLoadPalWithSrcOffset(u32 archiveId, u32 member, u32 location, u32 srcOffset, u32 destOffset,
                                         u32 size, u32 heapId) {
  if (!LocationOk(location)) return;
  LoadPalette(Load(archiveId, member, FALSE, heapId, TRUE, nullptr), location, srcOffset, destOffset, size);
}

void QjxGfxLoader_PartiallyLoadPalette(u32 archiveId, u32 member, u32 vramType, u32 baseAddress, u32 heapId,
                                       G2dPaletteProxy *proxy) {
  LoadPartialPalette(Load(archiveId, member, FALSE, heapId, TRUE, nullptr), vramType, baseAddress, proxy);
}

u32 QjxGfxLoader_LoadImageMapping(u32 archiveId, u32 member, BOOL compressed, u32 mappingKind, u32 size,
                                  u32 vramType, u32 baseAddress, u32 heapId, G2dImageProxy *proxy) {
  // Refused before loading. The 0 returned also stands for a failed load.
  if (!MappingOk(mappingKind)) return 0;
  return LoadImage(Load(archiveId, member, compressed, heapId, TRUE, nullptr), mappingKind, size, vramType,
                   baseAddress, proxy);
}

// The background form of unpacking is used here. Sprite characters go through
// QjxGfxLoader_UnpackedChars.
void *QjxGfxLoader_GetCharData(u32 archiveId, u32 member, BOOL compressed, G2dCharacterData **out, u32 heapId) {
  return Keep(Load(archiveId, member, compressed, heapId, FALSE, nullptr), out, UnpackBgChars);
}

// Works on a file the caller already has and does not free it. The pointer it gives lies inside
// that file.
BOOL QjxGfxLoader_ScreenEntries(void *file, void **entries, u32 *bytes) {
  return file && ScreenData(file, entries, bytes);
}

// Character and palette records of a file already in memory, with their byte counts cut to their
// blocks. A null file gives FALSE, and the file stays the caller's.
BOOL QjxGfxLoader_UnpackedChars(void *file, G2dCharacterData **out) { return file && UnpackObjChars(file, out); }
BOOL QjxGfxLoader_UnpackedPalette(void *file, G2dPaletteData **out) { return file && UnpackPalette(file, out); }

// Here out is the screen's record with its 12-byte header, not the entries themselves as in
// QjxGfxLoader_ScreenEntries.
void *QjxGfxLoader_GetScrnData(u32 archiveId, u32 member, BOOL compressed, void **out, u32 heapId) {
  return Keep(Load(archiveId, member, compressed, heapId, FALSE, nullptr), out, QVS_G2dGetUnpackedScreenData);
}

void *QjxGfxLoader_GetPlttData(u32 archiveId, u32 member, G2dPaletteData **out, u32 heapId) {
  return Keep(Load(archiveId, member, FALSE, heapId, FALSE, nullptr), out, UnpackPalette);
}

// The bank stays inside the returned file, so that block has to live as long as cells are drawn
// from it.
void *QjxGfxLoader_GetCellBank(u32 archiveId, u32 member, BOOL compressed, G2dCellDataBank **out, u32 heapId) {
  return Keep(Load(archiveId, member, compressed, heapId, FALSE, nullptr), out, QVS_G2dGetUnpackedCellBank);
}

void *QjxGfxLoader_GetAnimBank(u32 archiveId, u32 member, BOOL compressed, G2dAnimBank **out, u32 heapId) {
  return Keep(Load(archiveId, member, compressed, heapId, FALSE, nullptr), out, QVS_G2dGetUnpackedAnimBank);
}

// From here on the functions mirror those above but read from an archive the caller opened, which
// saves opening it again for each member. None of them closes it.
void *QjxGfxLoader_LoadFromOpenVarc(VARC *varc, u32 member, BOOL compressed, u32 heapId, BOOL atEnd) {
  return LoadOpen(varc, member, compressed, heapId, atEnd, nullptr);
}

void *QjxGfxLoader_LoadFromOpenVarc_GetSizeOut(VARC *varc, u32 member, BOOL compressed, u32 heapId, BOOL atEnd,
                                               u32 *size) {
  return LoadOpen(varc, member, compressed, heapId, atEnd, size);
}

u32 QjxGfxLoader_LoadCharDataFromOpenVarc(VARC *varc, u32 member, BgConfig *bgConfig, u32 bgId, u32 firstTile,
                                          u32 size, BOOL compressed, u32 heapId) {
  return LoadChars(LoadOpen(varc, member, compressed, heapId, FALSE, nullptr), bgConfig, bgId, firstTile, size);
}

void QjxGfxLoader_LoadScrnDataFromOpenVarc(VARC *varc, u32 member, BgConfig *bgConfig, u32 bgId, u32 tilemapOffset,
                                           u32 size, BOOL compressed, u32 heapId) {
  LoadScreen(LoadOpen(varc, member, compressed, heapId, TRUE, nullptr), bgConfig, bgId, tilemapOffset, size);
}

void QjxGfxLoader_GXLoadPalFromOpenVarc(VARC *varc, u32 member, u32 location, u32 destOffset, u32 size, u32 heapId) {
  QjxGfxLoader_GXLoadPalWithSrcOffsetFromOpenVarc(varc, member, location, 0, destOffset, size, heapId);
}

void QjxGfxLoader_GXLoadPalWithSrcOffsetFromOpenVarc(VARC *varc, u32 member, u32 location, u32 srcOffset,
                                                     u32 destOffset, u32 size, u32 heapId) {
  // Checked first, as in the form by archive number, so that a refused location reads nothing.
  if (!LocationOk(location)) return;
  LoadPalette(LoadOpen(varc, member, FALSE, heapId, TRUE, nullptr), location, srcOffset, destOffset, size);
}

void QjxGfxLoader_PartiallyLoadPaletteFromOpenVarc(VARC *varc, u32 member, u32 vramType, u32 baseAddress, u32 heapId,
                                                   G2dPaletteProxy *proxy) {
  LoadPartialPalette(LoadOpen(varc, member, FALSE, heapId, TRUE, nullptr), vramType, baseAddress, proxy);
}

u32 QjxGfxLoader_LoadImageMappingFromOpenVarc(VARC *varc, u32 member, BOOL compressed, u32 mappingKind, u32 size,
                                              u32 vramType, u32 baseAddress, u32 heapId, G2dImageProxy *proxy) {
  // The kind is tested before the member is read, and 0 is returned for a bad one.
  if (!MappingOk(mappingKind)) return 0;
  return LoadImage(LoadOpen(varc, member, compressed, heapId, TRUE, nullptr), mappingKind, size, vramType,
                   baseAddress, proxy);
}

void *QjxGfxLoader_GetCharDataFromOpenVarc(VARC *varc, u32 member, BOOL compressed, G2dCharacterData **out,
                                           u32 heapId) {
  return Keep(LoadOpen(varc, member, compressed, heapId, FALSE, nullptr), out, UnpackBgChars);
}

void *QjxGfxLoader_GetScrnDataFromOpenVarc(VARC *varc, u32 member, BOOL compressed, void **out, u32 heapId) {
  return Keep(LoadOpen(varc, member, compressed, heapId, FALSE, nullptr), out, QVS_G2dGetUnpackedScreenData);
}

// On success the caller owns the file and frees it when the palette is no longer needed. On
// failure null is returned and nothing is held.
void *QjxGfxLoader_GetPlttDataFromOpenVarc(VARC *varc, u32 member, G2dPaletteData **out, u32 heapId) {
  return Keep(LoadOpen(varc, member, FALSE, heapId, FALSE, nullptr), out, UnpackPalette);
}

void *QjxGfxLoader_GetCellBankFromOpenVarc(VARC *varc, u32 member, BOOL compressed, G2dCellDataBank **out,
                                           u32 heapId) {
  return Keep(LoadOpen(varc, member, compressed, heapId, FALSE, nullptr), out, QVS_G2dGetUnpackedCellBank);
}

void *QjxGfxLoader_GetAnimBankFromOpenVarc(VARC *varc, u32 member, BOOL compressed, G2dAnimBank **out, u32 heapId) {
  return Keep(LoadOpen(varc, member, compressed, heapId, FALSE, nullptr), out, QVS_G2dGetUnpackedAnimBank);
}

} // namespace QZ_NS
