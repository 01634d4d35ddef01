// Creature pictures as sprite tiles: read, unscrambled, spotted and cut
// into the tile order of a sprite's six cell regions. Rectangles and
// regions stay inside the picture and inside one 10 x 10 tile frame, so no
// 3,200-byte destination is overrun.
#include "e/character_sprite.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "g2d/g2d_data.h"

#include "e/gfx_loader.h"
#include "e/heap.h"
#include "e/rom_table.h"
#include "e/system.h"
#include "e/varc.h"
#include "e/voskpic.h"

namespace QZ_NS {

namespace {
// Turns archive pictures into 4-bit sprite tiles in blocks of up to 100 tiles. One loader reads,
// checks and unscrambles a picture, and adds spots when asked. sub_020145B4 then gathers linear
// pixel rows into 32-byte tiles, either straight into the destination or into a scratch block that
// is dealt out again region by region. The shorter entry points only fill in a default rectangle
// or allocate the destination. A refused picture leaves the destination untouched, so the
// functions that allocate hand back blank tiles rather than null.
enum : u32 { TILE_BYTES = 32, FRAME_TILES = 100, PICTURE_BYTES = 6400, SPOTTED = 4, SPOTTED_END = 495 };
} // namespace

// The six regions of a plain and of a creature picture's sprite, their
// default rectangles, and the spotted species (ended by 495).
QZ_MACHDATA static CharacterSpriteRect sPlainRegions[CHARACTER_SPRITE_REGIONS];
// Each rectangle is four 32-bit words. The order of the array is the order in which the regions'
// tiles land in the destination.
VAZ_ROM_TABLE("character_sprite_sPlainRegions", sPlainRegions, "u32*4");
QZ_MACHDATA static CharacterSpriteRect sCreatureRegions[CHARACTER_SPRITE_REGIONS];
VAZ_ROM_TABLE("character_sprite_sCreatureRegions", sCreatureRegions, "u32*4");
QZ_MACHDATA static CharacterSpriteRect sPlainRect;
VAZ_ROM_TABLE("character_sprite_sPlainRect", sPlainRect, "u32*4");
QZ_MACHDATA static CharacterSpriteRect sCreatureRect;
VAZ_ROM_TABLE("character_sprite_sCreatureRect", sCreatureRect, "u32*4");
// Holds up to four species. A shorter list is closed by 495, while a full one needs no end mark
// because the search also stops at the count.
QZ_MACHDATA static u32 sTorofeSpecies[SPOTTED];
VAZ_ROM_TABLE("character_sprite_sTorofeSpecies", sTorofeSpecies, "u32");

// Only reports. The caller still has to free what it holds and return.
static void Refuse(u32 archiveId, u32 memberId, const char *what) {
  QJX_AssertFail();
  std::fprintf(stderr, "qzport: vaz: sprite tiles of archive %u member %u: %s; nothing is copied\n", archiveId, memberId,
               what);
}

BOOL CharacterSprite_SpeciesIsTorofe(u32 species) {
  // The index is tested before the entry is read, so a list of four is not read past its end.
  // Since 495 ends the search, it can't match as a species itself.
  for (u32 i = 0; i < SPOTTED && sTorofeSpecies[i] != SPOTTED_END; i++)
    if (sTorofeSpecies[i] == species) return TRUE;
  return FALSE;
}

// Within one frame of tiles and within a picture of W x H tiles.
static bool Fits(s32 x, s32 y, s32 w, s32 h, s32 W, s32 H) {
  // The signs and the limits of 10 are tested before the product and the sums are formed. In a
  // picture 20 tiles wide, x 10 with w 10 ends at 20 and fits, while x 11 ends at 21 and is
  // refused. A width or height of 0 passes and copies nothing.
  return x >= 0 && y >= 0 && w >= 0 && h >= 0 && w <= 10 && h <= 10 && w * h <= (s32)FRAME_TILES && x + w <= W &&
         y + h <= H;
}

// Collects one 8 x 8 tile from a picture stored as full-width pixel rows: eight pieces of 4 bytes,
// each one picture row further on.
static void CharacterSprite_CopyTileFromUntiledArray(const u8 *pixels, s32 widthTiles, s32 c, s32 t, u8 *dest) {
  // Bytes in one pixel row of the whole picture: 8 pixels of 4 bits make 4 bytes per tile of
  // width. For 20 tiles the stride is 80, so row 2 of the tile at c 3, t 1 starts at 12 + 10 * 80
  // = 812.
  const u32 stride = 4u * (u32)widthTiles;
  for (u32 k = 0; k < 8; k++) std::memcpy(dest + 4 * k, pixels + 4u * (u32)c + (8u * (u32)t + k) * stride, 4);
}

// Writes w * h tiles row by row, left to right. Nothing is checked here: the rectangle must lie
// inside the picture and dest must hold w * h * 32 bytes.
void sub_020145B4(const u8 *pixels, s32 widthTiles, s32 x, s32 y, s32 w, s32 h, u8 *dest) {
  for (s32 t = y; t < y + h; t++)
    for (s32 c = x; c < x + w; c++, dest += TILE_BYTES) CharacterSprite_CopyTileFromUntiledArray(pixels, widthTiles, c, t, dest);
}

// The member's unpacked picture, unscrambled (spotted when asked): null
// with a line when it can't be read, is no picture or the rectangle leaves
// it or a frame.
static void *CharacterSprite_LoadSpriteData(u32 archiveId, u32 memberId, u32 heapId, s32 x, s32 y, s32 w, s32 h,
                                            bool spots, u32 personality, BOOL bothFrames, G2dCharacterData **out) {
  // The whole file stays in memory while its pixels are in use, and the changes below are made in
  // that copy.
  void *file = AllocAndReadWholeVarcMemberByIdPair(archiveId, memberId, heapId);
  G2dCharacterData *chars = nullptr;
  const char *fault = nullptr;
  // The tests run in this order because each relies on the one before: chars is only read once
  // unpacking has succeeded. The byte count must cover both the fixed 6,400 bytes and the stated W
  // x H, so a 20 x 10 picture needs 200 * 32 = 6,400.
  if (!file) fault = "the member can't be read";
  else if (!QjxGfxLoader_UnpackedChars(file, &chars) || !chars->pRawData || chars->szByte < PICTURE_BYTES ||
           chars->szByte < (u32)chars->W * chars->H * TILE_BYTES)
    fault = "the member is no picture";
  else if (!Fits(x, y, w, h, chars->W, chars->H)) fault = "the rectangle leaves the picture or a 10 x 10 frame";
  if (fault) {
    Refuse(archiveId, memberId, fault);
    if (file) Heap_Free(file);
    return nullptr;
  }
  // Unscrambling comes first, because the spots are drawn into the readable pixels.
  UnscanVoskpic((u8 *)chars->pRawData, archiveId);
  if (spots) RawChardata_PlaceTorofeSpots((u8 *)chars->pRawData, personality, bothFrames);
  *out = chars;
  // The caller owns the file and frees it, but only after it has finished with the chars record
  // and its pixels.
  return file;
}

void sub_020141C4(u32 archiveId, u32 memberId, u32 heapId, s32 x, s32 y, s32 w, s32 h, void *dest) {
  G2dCharacterData *chars;
  void *file = CharacterSprite_LoadSpriteData(archiveId, memberId, heapId, x, y, w, h, false, 0, FALSE, &chars);
  // On failure chars was never set, so it must not be touched.
  if (!file) return;
  sub_020145B4((const u8 *)chars->pRawData, chars->W, x, y, w, h, (u8 *)dest);
  Heap_Free(file);
}

// Returns a block the caller must free. It is null only when the allocation fails.
u8 *CharacterSprite_GetTiledSprite(u32 archiveId, u32 memberId, u32 heapId, s32 x, s32 y, s32 w, s32 h) {
  // A rectangle with no area or more than 100 tiles gets a single tile. That is enough, because
  // the loader refuses it or there is nothing to copy: 10 x 10 gives 3,200 bytes, 11 x 10 gives 32
  // and is refused.
  const u32 bytes = w > 0 && h > 0 && w * h <= (s32)FRAME_TILES ? (u32)(w * h) * TILE_BYTES : TILE_BYTES;
  u8 *dest = (u8 *)Heap_Alloc(heapId, bytes);
  if (!dest) {
    QJX_AssertFail();
    return nullptr;
  }
  // Cleared first, so a refused picture comes back as blank tiles instead of old heap contents.
  std::memset(dest, 0, bytes);
  sub_020141C4(archiveId, memberId, heapId, x, y, w, h, dest);
  return dest;
}

// The six regions one after another, each inside the w x h tiled
// rectangle; a region leaving it is refused.
static void CharacterSprite_CopyTilesRect(const u8 *tiled, s32 w, s32 h, const CharacterSpriteRect *regions, u8 *dest) {
  // Counts tiles, not bytes, over all regions. A region left out does not advance it, so the next
  // one follows on directly.
  u32 written = 0;
  for (u32 r = 0; r < CHARACTER_SPRITE_REGIONS; r++) {
    const CharacterSpriteRect &g = regions[r];
    // The second test holds the sum of the regions to one frame: with 90 tiles written, a 4 x 3
    // region would reach 102 and is left out.
    if (!Fits(g.x, g.y, g.w, g.h, w, h) || written + (u32)(g.w * g.h) > FRAME_TILES) {
      QJX_AssertFail();
      std::fprintf(stderr, "qzport: vaz: sprite tiles: region %u leaves its %d x %d rectangle; it is left out\n", r, w, h);
      continue;
    }
    // The source is w tiles wide and in row order, so with w 10 the tile at t 2, c 3 is number 23,
    // at byte 736.
    for (s32 t = g.y; t < g.y + g.h; t++)
      for (s32 c = g.x; c < g.x + g.w; c++, written++)
        std::memcpy(dest + written * TILE_BYTES, tiled + (u32)(t * w + c) * TILE_BYTES, TILE_BYTES);
  }
}

// Works in two passes, since regions are given relative to the cut rectangle: the rectangle is
// first tiled into a scratch block, then the regions are picked from it.
static void CharacterSprite_CopyTilesRegion(u32 archiveId, u32 memberId, u32 heapId, s32 x, s32 y, s32 w, s32 h,
                                            void *dest, const CharacterSpriteRect *regions, bool spots, u32 personality,
                                            BOOL bothFrames) {
  G2dCharacterData *chars;
  void *file = CharacterSprite_LoadSpriteData(archiveId, memberId, heapId, x, y, w, h, spots, personality, bothFrames, &chars);
  if (!file) return;
  // The loader has already limited w * h to 100. The extra tile keeps the request above zero bytes
  // for an empty rectangle.
  u8 *tiled = (u8 *)Heap_AllocAtEnd(heapId, (u32)(w * h) * TILE_BYTES + TILE_BYTES);
  if (!tiled) {
    QJX_AssertFail();
    Heap_Free(file);
    return;
  }
  sub_020145B4((const u8 *)chars->pRawData, chars->W, x, y, w, h, tiled);
  // The scratch block now holds all that is needed, so the picture can go before the second pass.
  Heap_Free(file);
  CharacterSprite_CopyTilesRect(tiled, w, h, regions, (u8 *)dest);
  Heap_Free(tiled);
}

void sub_020143E0(u32 archiveId, u32 memberId, u32 heapId, const CharacterSpriteRect *rect, void *dest) {
  CharacterSprite_CopyTilesRegion(archiveId, memberId, heapId, rect->x, rect->y, rect->w, rect->h, dest, sPlainRegions,
                                  false, 0, FALSE);
}

void sub_02014400(u32 archiveId, u32 memberId, u32 heapId, void *dest) {
  sub_020143E0(archiveId, memberId, heapId, &sPlainRect, dest);
}

// A zeroed frame, or null after an assert when the heap has no room.
static u8 *NewFrame(u32 heapId) {
  u8 *dest = (u8 *)Heap_Alloc(heapId, CHARACTER_SPRITE_BYTES);
  if (!dest) QJX_AssertFail();
  else std::memset(dest, 0, CHARACTER_SPRITE_BYTES);
  return dest;
}

// The result tells whether memory was found, not whether the picture loaded. The caller frees it.
u8 *sub_0201442C(u32 archiveId, u32 memberId, u32 heapId) {
  u8 *dest = NewFrame(heapId);
  if (dest) sub_02014400(archiveId, memberId, heapId, dest);
  return dest;
}

// Returns 16 colours of 2 bytes in a block the caller frees, or null when the palette or the
// memory is missing.
u16 *sub_02014450(u32 archiveId, u32 memberId, u32 heapId) {
  void *file = AllocAndReadWholeVarcMemberByIdPair(archiveId, memberId, heapId);
  G2dPaletteData *pltt = nullptr;
  if (!file || !QjxGfxLoader_UnpackedPalette(file, &pltt) || !pltt->pRawData) {
    Refuse(archiveId, memberId, "the member is no palette");
    if (file) Heap_Free(file);
    return nullptr;
  }
  u16 *colours = (u16 *)Heap_Alloc(heapId, 32);
  if (colours) {
    // A palette shorter than 32 bytes leaves the remaining colours at 0.
    std::memset(colours, 0, 32);
    std::memcpy(colours, pltt->pRawData, pltt->szByte < 32 ? pltt->szByte : 32);
  } else {
    QJX_AssertFail();
  }
  Heap_Free(file);
  return colours;
}

void sub_02014494(u32 archiveId, u32 memberId, u32 heapId, s32 x, s32 y, s32 w, s32 h, void *dest, u32 personality,
                  BOOL bothFrames, u32 kind, u32 species) {
  // Spots need both a front picture and a listed species. Otherwise personality and bothFrames
  // have no effect on the tiles.
  const bool spots = kind == CHARACTER_SPRITE_FRONT && CharacterSprite_SpeciesIsTorofe(species);
  CharacterSprite_CopyTilesRegion(archiveId, memberId, heapId, x, y, w, h, dest, sCreatureRegions, spots, personality,
                                  bothFrames);
}

void sub_02014510(u32 archiveId, u32 memberId, u32 heapId, const CharacterSpriteRect *rect, void *dest, u32 personality,
                  BOOL bothFrames, u32 kind, u32 species) {
  sub_02014494(archiveId, memberId, heapId, rect->x, rect->y, rect->w, rect->h, dest, personality, bothFrames, kind,
               species);
}

void sub_02014540(u32 archiveId, u32 memberId, u32 heapId, void *dest, u32 personality, BOOL bothFrames, u32 kind,
                  u32 species) {
  sub_02014510(archiveId, memberId, heapId, &sCreatureRect, dest, personality, bothFrames, kind, species);
}

// As with sub_0201457C's plain counterpart, sub_0201442C, a refused picture still yields a blank
// frame.
u8 *sub_0201457C(u32 archiveId, u32 memberId, u32 heapId, u32 personality, BOOL bothFrames, u32 kind, u32 species) {
  u8 *dest = NewFrame(heapId);
  if (dest) sub_02014540(archiveId, memberId, heapId, dest, personality, bothFrames, kind, species);
  return dest;
}

} // namespace QZ_NS
