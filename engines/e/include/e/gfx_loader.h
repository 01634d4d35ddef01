// The graphics loader: archive members (unpacked when compressed) into a
// layer's characters or screen, a palette memory or an image proxy, and the
// unpacked resources for callers that keep the member's block.
#pragma once
#include "base/qz_types.h"
#include "g2d/g2d_data.h"
#include "g2d/g2d_proxy.h"

#include "e/bg_config.h"
#include "e/varc.h"

namespace QZ_NS {

// Brings graphics members out of an archive and either sends them on to video memory or hands them
// back in memory. The loaders come in two matching sets, one that names the archive by id and one
// that takes an already open VARC, with otherwise equal arguments. The Load calls deliver to a
// layer, a palette memory or a proxy, while the Get calls return the member's block and point out
// at the resource unpacked inside it. Three helpers between the sets work on a file that is
// already in memory.
enum : u32 {
  // The locations are built from bits: 1 for sprites, 2 for an extended palette, 4 for the sub
  // screen. Sub sprites with an extended palette are thus 4 + 2 + 1 = 7.
  GFX_PAL_MAIN_BG = 0,
  GFX_PAL_MAIN_OBJ = 1,
  GFX_PAL_MAIN_BG_EXT = 2,
  GFX_PAL_MAIN_OBJ_EXT = 3,
  GFX_PAL_SUB_BG = 4,
  GFX_PAL_SUB_OBJ = 5,
  GFX_PAL_SUB_BG_EXT = 6,
  GFX_PAL_SUB_OBJ_EXT = 7,
  GFX_PAL_LOCATIONS = 8,
  // Numbering starts again here, so 0 and 1 are also palette locations. These two go only into
  // mappingKind, and as both parameters are u32 a mix-up compiles.
  GFX_IMAGE_1D = 0,
  GFX_IMAGE_2D = 1,
};

void *QjxGfxLoader_LoadFromVarc(u32 archiveId, u32 member, BOOL compressed, u32 heapId, BOOL atEnd);
void *QjxGfxLoader_LoadFromVarc_GetSizeOut(u32 archiveId, u32 member, BOOL compressed, u32 heapId, BOOL atEnd,
                                           u32 *size);
// The place in the layer is counted in tiles here, while the screen loader takes an offset into
// the tilemap.
u32 QjxGfxLoader_LoadCharData(u32 archiveId, u32 member, BgConfig *bgConfig, u32 bgId, u32 firstTile, u32 size,
                              BOOL compressed, u32 heapId);
void QjxGfxLoader_LoadScrnData(u32 archiveId, u32 member, BgConfig *bgConfig, u32 bgId, u32 tilemapOffset, u32 size,
                               BOOL compressed, u32 heapId);
// None of the palette calls has a compressed argument, unlike those for characters, screens, cells
// and animations.
void QjxGfxLoader_GXLoadPal(u32 archiveId, u32 member, u32 location, u32 destOffset, u32 size, u32 heapId);
// The source offset comes before the destination offset; both are u32, so swapping them compiles.
void QjxGfxLoader_GXLoadPalWithSrcOffset(u32 archiveId, u32 member, u32 location, u32 srcOffset, u32 destOffset,
                                         u32 size, u32 heapId);
void QjxGfxLoader_PartiallyLoadPalette(u32 archiveId, u32 member, u32 vramType, u32 baseAddress, u32 heapId,
                                       G2dPaletteProxy *proxy);
u32 QjxGfxLoader_LoadImageMapping(u32 archiveId, u32 member, BOOL compressed, u32 mappingKind, u32 size,
                                  u32 vramType, u32 baseAddress, u32 heapId, G2dImageProxy *proxy);
// Two pointers come back: the returned block, which the caller keeps and later frees, and out,
// which points into it. Freeing the block ends the use of out as well, and out itself must not be
// freed. The other Get calls work the same way.
void *QjxGfxLoader_GetCharData(u32 archiveId, u32 member, BOOL compressed, G2dCharacterData **out, u32 heapId);
// Here out is untyped, so the compiler can't check what the caller reads it as.
void *QjxGfxLoader_GetScrnData(u32 archiveId, u32 member, BOOL compressed, void **out, u32 heapId);
// A loaded screen file's tilemap entries and their size, bounded by its block.
BOOL QjxGfxLoader_ScreenEntries(void *file, void **entries, u32 *bytes);
// A kept file's sprite characters or colours, their byte count cut to what
// the file's block holds after the data (0 when the data lies past it).
BOOL QjxGfxLoader_UnpackedChars(void *file, G2dCharacterData **out);
BOOL QjxGfxLoader_UnpackedPalette(void *file, G2dPaletteData **out);
void *QjxGfxLoader_GetPlttData(u32 archiveId, u32 member, G2dPaletteData **out, u32 heapId);
void *QjxGfxLoader_GetCellBank(u32 archiveId, u32 member, BOOL compressed, G2dCellDataBank **out, u32 heapId);
void *QjxGfxLoader_GetAnimBank(u32 archiveId, u32 member, BOOL compressed, G2dAnimBank **out, u32 heapId);

// From here on the caller supplies the open archive, which suits several members read from one
// archive in a row.
void *QjxGfxLoader_LoadFromOpenVarc(VARC *varc, u32 member, BOOL compressed, u32 heapId, BOOL atEnd);
void *QjxGfxLoader_LoadFromOpenVarc_GetSizeOut(VARC *varc, u32 member, BOOL compressed, u32 heapId, BOOL atEnd,
                                               u32 *size);
u32 QjxGfxLoader_LoadCharDataFromOpenVarc(VARC *varc, u32 member, BgConfig *bgConfig, u32 bgId, u32 firstTile,
                                          u32 size, BOOL compressed, u32 heapId);
void QjxGfxLoader_LoadScrnDataFromOpenVarc(VARC *varc, u32 member, BgConfig *bgConfig, u32 bgId, u32 tilemapOffset,
                                           u32 size, BOOL compressed, u32 heapId);
void QjxGfxLoader_GXLoadPalFromOpenVarc(VARC *varc, u32 member, u32 location, u32 destOffset, u32 size, u32 heapId);
void QjxGfxLoader_GXLoadPalWithSrcOffsetFromOpenVarc(VARC *varc, u32 member, u32 location, u32 srcOffset,
                                                     u32 destOffset, u32 size, u32 heapId);
void QjxGfxLoader_PartiallyLoadPaletteFromOpenVarc(VARC *varc, u32 member, u32 vramType, u32 baseAddress, u32 heapId,
                                                   G2dPaletteProxy *proxy);
u32 QjxGfxLoader_LoadImageMappingFromOpenVarc(VARC *varc, u32 member, BOOL compressed, u32 mappingKind, u32 size,
                                              u32 vramType, u32 baseAddress, u32 heapId, G2dImageProxy *proxy);
void *QjxGfxLoader_GetCharDataFromOpenVarc(VARC *varc, u32 member, BOOL compressed, G2dCharacterData **out,
                                           u32 heapId);
void *QjxGfxLoader_GetScrnDataFromOpenVarc(VARC *varc, u32 member, BOOL compressed, void **out, u32 heapId);
void *QjxGfxLoader_GetPlttDataFromOpenVarc(VARC *varc, u32 member, G2dPaletteData **out, u32 heapId);
void *QjxGfxLoader_GetCellBankFromOpenVarc(VARC *varc, u32 member, BOOL compressed, G2dCellDataBank **out,
                                           u32 heapId);
void *QjxGfxLoader_GetAnimBankFromOpenVarc(VARC *varc, u32 member, BOOL compressed, G2dAnimBank **out, u32 heapId);

} // namespace QZ_NS
