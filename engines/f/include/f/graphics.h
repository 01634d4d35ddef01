// Graphics loaders: archive members (decompressed when asked) into a
// background layer, palette memory, object VRAM or an image proxy, and the
// unpacked records for callers that keep the member's block.
#pragma once
#include "base/qz_types.h"
#include "g2d/g2d_data.h"
#include "g2d/g2d_proxy.h"

#include "f/bg_config.h"
#include "f/varc.h"

namespace QZ_NS {

// Unrelated numberings share this enum and the loaders take them as plain u32, so a value from the
// wrong group still compiles: DS_SCREEN_SUB is 1, which as a palette location means
// PAL_LOAD_MAIN_OBJ. The sub engine's locations are the main engine's plus 4, so main OBJ 1 pairs
// with sub OBJ 5.
enum : u32 {
  PAL_LOAD_MAIN_BG = 0,
  PAL_LOAD_MAIN_OBJ = 1,
  PAL_LOAD_MAIN_BG_EXT = 2,
  PAL_LOAD_MAIN_OBJ_EXT = 3,
  PAL_LOAD_SUB_BG = 4,
  PAL_LOAD_SUB_OBJ = 5,
  PAL_LOAD_SUB_BG_EXT = 6,
  PAL_LOAD_SUB_OBJ_EXT = 7,
  // A count, one past the last location (7), for bounds and table sizes; it is not a place to load
  // to.
  PAL_LOAD_LOCATIONS = 8,
  DS_SCREEN_MAIN = 0,
  DS_SCREEN_SUB = 1,
  IMAGE_MAPPING_1D = 0,
  IMAGE_MAPPING_2D = 1,
};

// The member comes back as a block in heapId, with atEnd choosing the end of the heap it is taken
// from. The caller must know whether the member is stored compressed and say so.
void *LoadMemberFromVARC(u32 archiveId, u32 memberIdx, BOOL compressed, u32 heapId, BOOL atEnd);
void *LoadCompressedMemberFromVARC(u32 archiveId, u32 memberIdx, u32 heapId);
void *LoadMemberFromVARC_OutFileSize(u32 archiveId, u32 memberIdx, BOOL compressed, u32 heapId, BOOL atEnd,
                                     u32 *size);
// Takes an archive that is already open in place of an archive id, so loading several members
// needs just one open.
void *LoadMemberFromOpenVARC(VARC *varc, u32 memberIdx, BOOL compressed, u32 heapId, BOOL atEnd);
void *LoadMemberFromOpenVARC_OutFileSize(VARC *varc, u32 memberIdx, BOOL compressed, u32 heapId, BOOL atEnd,
                                         u32 *size);

// The destination is given as a tile number, where the tilemap loader below takes an offset.
u32 Graphics_LoadTilesToBgLayer(u32 archiveId, u32 memberIdx, BgConfig *bgConfig, u32 bgLayer, u32 firstTile,
                                u32 size, BOOL compressed, u32 heapId);
void Graphics_LoadTilemapToBgLayer(u32 archiveId, u32 memberIdx, BgConfig *bgConfig, u32 bgLayer, u32 offset,
                                   u32 size, BOOL compressed, u32 heapId);
void Graphics_LoadPalette(u32 archiveId, u32 memberIdx, u32 loadLocation, u32 offset, u32 size, u32 heapId);
// srcOffset comes before offset and both are u32, so swapped arguments compile: the first skips
// into the member's colours, the second into the palette memory.
void Graphics_LoadPaletteWithSrcOffset(u32 archiveId, u32 memberIdx, u32 loadLocation, u32 srcOffset, u32 offset,
                                       u32 size, u32 heapId);
void Graphics_LoadPartialPalette(u32 archiveId, u32 memberIdx, u32 vramType, u32 baseOffset, u32 heapId,
                                 G2dPaletteProxy *proxy);
// Here the target is a DS_SCREEN value, not one of the palette locations.
u32 Graphics_LoadObjectTiles(u32 archiveId, u32 memberIdx, u32 screen, u32 offset, u32 size, BOOL compressed,
                             u32 heapId);
// The proxy records where the tiles went, for sprites drawn from them later.
u32 Graphics_LoadImageMapping(u32 archiveId, u32 memberIdx, BOOL compressed, u32 layout, u32 sizeOverride,
                              u32 vramType, u32 baseOffset, u32 heapId, G2dImageProxy *proxy);
void Graphics_LoadImageMappingAndSetVramMode(u32 archiveId, u32 memberIdx, BOOL compressed, u32 layout,
                                             u32 sizeOverride, u32 vramType, u32 baseOffset, u32 heapId,
                                             G2dImageProxy *proxy);

u32 Graphics_LoadTilesToBgLayerFromOpenVARC(VARC *varc, u32 memberIdx, BgConfig *bgConfig, u32 bgLayer,
                                            u32 firstTile, u32 size, BOOL compressed, u32 heapId);
void Graphics_LoadTilemapToBgLayerFromOpenVARC(VARC *varc, u32 memberIdx, BgConfig *bgConfig, u32 bgLayer,
                                               u32 offset, u32 size, BOOL compressed, u32 heapId);
void Graphics_LoadPaletteFromOpenVARC(VARC *varc, u32 memberIdx, u32 loadLocation, u32 offset, u32 size, u32 heapId);
void Graphics_LoadPaletteWithSrcOffsetFromOpenVARC(VARC *varc, u32 memberIdx, u32 loadLocation, u32 srcOffset,
                                                   u32 offset, u32 size, u32 heapId);
void Graphics_LoadPartialPaletteFromOpenVARC(VARC *varc, u32 memberIdx, u32 vramType, u32 baseOffset, u32 heapId,
                                             G2dPaletteProxy *proxy);
u32 Graphics_LoadImageMappingFromOpenVARC(VARC *varc, u32 memberIdx, BOOL compressed, u32 layout, u32 sizeOverride,
                                          u32 vramType, u32 baseOffset, u32 heapId, G2dImageProxy *proxy);

// Two pointers come back: the result is the loaded block, and *out is the unpacked record inside
// it. Keep the block for as long as the record is used, and free the block, not the record.
void *Graphics_GetCharData(u32 archiveId, u32 memberIdx, BOOL compressed, G2dCharacterData **out, u32 heapId);
// The record is untyped; pass *out, not the returned block, to Graphics_GetScreenEntries.
void *Graphics_GetScrnData(u32 archiveId, u32 memberIdx, BOOL compressed, void **out, u32 heapId);
// The entries of screen data from Graphics_GetScrnData and its size in
// tiles, bounded by its block (null for a block too short or too wide).
u16 *Graphics_GetScreenEntries(void *screen, u8 *width, u8 *height);
// Palette members have no compressed argument, here or in the palette loaders above.
void *Graphics_GetPlttData(u32 archiveId, u32 memberIdx, G2dPaletteData **out, u32 heapId);
void *Graphics_GetCellBank(u32 archiveId, u32 memberIdx, BOOL compressed, G2dCellDataBank **out, u32 heapId);
void *Graphics_GetAnimBank(u32 archiveId, u32 memberIdx, BOOL compressed, G2dAnimBank **out, u32 heapId);
void *Graphics_GetCharDataFromOpenVARC(VARC *varc, u32 memberIdx, BOOL compressed, G2dCharacterData **out,
                                       u32 heapId);
void *Graphics_GetScrnDataFromOpenVARC(VARC *varc, u32 memberIdx, BOOL compressed, void **out, u32 heapId);
void *Graphics_GetPlttDataFromOpenVARC(VARC *varc, u32 memberIdx, G2dPaletteData **out, u32 heapId);
void *Graphics_GetCellBankFromOpenVARC(VARC *varc, u32 memberIdx, BOOL compressed, G2dCellDataBank **out,
                                       u32 heapId);
void *Graphics_GetAnimBankFromOpenVARC(VARC *varc, u32 memberIdx, BOOL compressed, G2dAnimBank **out, u32 heapId);

} // namespace QZ_NS
