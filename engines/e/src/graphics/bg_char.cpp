// Character data and background palettes of the layers. Temporary blocks
// come from the end of a heap and live only during the call.
#include <cstring>

#include "gx/gx_g2.h"
#include "gx/gx_load.h"
#include "mi/mi_compress.h"
#include "os/os_init.h"

#include "e/bg_config.h"
#include "e/heap.h"

namespace QZ_NS {

// Moves tile pixels and palette colours from main memory into graphics memory, with layers 0-3
// going through the GX_ loaders and 4-7 through the GXS_ ones. Character loads, clears and fills
// meet in one dispatcher, which flushes the source from the data cache so that the loader finds
// the current bytes in main memory. Unpacked or generated data is built in a block from the end of
// a heap, which is freed right after the load call.
void LoadBgVramChar(u8 bgId, const void *src, u32 byteOffset, u32 size) {
  DC_FlushRange(src, size);
  switch (bgId) {
  case 0: GX_LoadBG0Char(src, byteOffset, size); break;
  case 1: GX_LoadBG1Char(src, byteOffset, size); break;
  case 2: GX_LoadBG2Char(src, byteOffset, size); break;
  case 3: GX_LoadBG3Char(src, byteOffset, size); break;
  case 4: GXS_LoadBG0Char(src, byteOffset, size); break;
  case 5: GXS_LoadBG1Char(src, byteOffset, size); break;
  case 6: GXS_LoadBG2Char(src, byteOffset, size); break;
  case 7: GXS_LoadBG3Char(src, byteOffset, size); break;
  default: break;
  }
}

void BG_LoadCharTilesData(BgConfig *bgConfig, u8 bgId, const void *data, u32 size, u32 firstTile) {
  if (bgId >= BG_ID_COUNT) return;
  // A tile takes 64 bytes at one byte a pixel and 32 at half a byte, so firstTile 10 becomes byte
  // offset 640 or 320.
  const u32 tileBytes = bgConfig->layers[bgId].colorMode != 0 ? 64 : 32;
  BG_LoadCharPixelData(bgConfig, bgId, data, size, firstTile * tileBytes);
}

void BG_LoadCharPixelData(BgConfig *bgConfig, u8 bgId, const void *data, u32 size, u32 byteOffset) {
  if (bgId >= BG_ID_COUNT || !data) return;
  if (size != 0) {
    LoadBgVramChar(bgId, data, byteOffset, size);
    return;
  }
  // Size 0 marks LZ-packed data. Its header keeps the unpacked size in the upper 24 bits, so
  // 0x00200010 gives 0x2000 bytes.
  u32 header;
  std::memcpy(&header, data, 4);
  const u32 unpacked = header >> 8;
  if (unpacked == 0) return;
  void *block = Heap_AllocAtEnd(bgConfig->heapId, unpacked);
  if (!block) return;
  MI_UncompressLZ8(data, block);
  LoadBgVramChar(bgId, block, byteOffset, unpacked);
  Heap_Free(block);
}

void BG_ClearCharDataRange(u8 bgId, u32 size, u32 byteOffset, u32 heapId) {
  if (bgId >= BG_ID_COUNT || size == 0) return;
  void *block = Heap_AllocAtEnd(heapId, size);
  if (!block) return;
  std::memset(block, 0, size);
  LoadBgVramChar(bgId, block, byteOffset, size);
  Heap_FreeExplicit(heapId, block);
}

void BG_FillCharDataRange(BgConfig *bgConfig, u8 bgId, u32 value, u32 tileCount, u32 firstTile) {
  if (bgId >= BG_ID_COUNT) return;
  const u32 tileSize = bgConfig->layers[bgId].tileSize;
  const u32 size = tileCount * tileSize;
  // A layer not yet set up has tileSize 0 from the cleared config, so it ends here too.
  if (size == 0) return;
  void *block = Heap_AllocAtEnd(bgConfig->heapId, size);
  if (!block) return;
  // In a 32-byte tile each byte holds two pixels, so the low nibble is doubled: value 3 fills with
  // 0x33.
  std::memset(block, tileSize == 32 ? (int)(((value & 0xF) << 4) | (value & 0xF)) : (int)(value & 0xFF), size);
  LoadBgVramChar(bgId, block, firstTile * tileSize, size);
  Heap_Free(block);
}

void BG_LoadPlttData(u8 bgId, const void *colours, u16 size, u16 byteOffset) {
  if (bgId >= BG_ID_COUNT || !colours) return;
  DC_FlushRange(colours, size);
  if (bgId < BG_ID_SUB_0)
    GX_LoadBGPltt(colours, byteOffset, size);
  else
    GXS_LoadBGPltt(colours, byteOffset, size);
}

void BG_LoadBlankPltt(u8 bgId, u16 size, u16 byteOffset, u32 heapId) {
  if (bgId >= BG_ID_COUNT || size == 0) return;
  void *block = Heap_AllocAtEnd(heapId, size);
  if (!block) return;
  std::memset(block, 0, size);
  BG_LoadPlttData(bgId, block, size, byteOffset);
  Heap_FreeExplicit(heapId, block);
}

// Layers of one screen share a palette, so the colour lands in the same entry 0 whichever of them
// is named.
void BG_SetMaskColor(u8 bgId, u16 colour) { BG_LoadPlttData(bgId, &colour, sizeof colour, 0); }

void *BgGetCharPtr(u8 bgId) {
  switch (bgId) {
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

} // namespace QZ_NS
