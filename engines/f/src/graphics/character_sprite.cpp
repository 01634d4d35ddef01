// Character sprites: creature pictures read, unscrambled, spotted and cut
// into the tile order of the sprite hardware, and their palettes.
#include "f/character_sprite.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "g2d/g2d_data.h"
#include "host/asset.h"

#include "f/heap.h"
#include "f/services.h"
#include "f/varc.h"
#include "f/voskel_sprite.h"

namespace QZ_NS {

namespace {

enum : u32 {
  TILE_BYTES = 32,
  SPECIES_LIST = 16,
  SPECIES_END = 495,
};

} // namespace

// The default rectangles (frame 0 of a picture), the pieces each loader
// hands a cut block over in, and the spotted species, ended by 495.
QZ_MACHDATA static CharacterSpriteRect sPlainSpriteRect;
QZ_ASSET(QZ_GAME_CODE, "character_sprite_sPlainSpriteRect", sPlainSpriteRect, "s32*4")
QZ_MACHDATA static CharacterSpriteRect sVoskelSpriteRect;
QZ_ASSET(QZ_GAME_CODE, "character_sprite_sVoskelSpriteRect", sVoskelSpriteRect, "s32*4")
QZ_MACHDATA static CharacterSpriteRect sPlainSpritePieces[CHARACTER_SPRITE_PIECES];
QZ_ASSET(QZ_GAME_CODE, "character_sprite_sPlainSpritePieces", sPlainSpritePieces, "s32*4")
QZ_MACHDATA static CharacterSpriteRect sVoskelSpritePieces[CHARACTER_SPRITE_PIECES];
QZ_ASSET(QZ_GAME_CODE, "character_sprite_sVoskelSpritePieces", sVoskelSpritePieces, "s32*4")
QZ_MACHDATA static u16 sTorofeSpecies[SPECIES_LIST];
QZ_ASSET(QZ_GAME_CODE, "character_sprite_sTorofeSpecies", sTorofeSpecies, "u16")

BOOL CharacterSprite_SpeciesIsTorofe(u32 species) {
  for (u32 i = 0; i < SPECIES_LIST && sTorofeSpecies[i] != SPECIES_END; i++)
    if (sTorofeSpecies[i] == species) return TRUE;
  return FALSE;
}

// The member's picture, unscrambled by its archive: null (with a line) when
// the member is no whole picture.
static void *LoadPicture(u32 archive, u32 member, u32 heapID, G2dCharacterData **out) {
  void *file = VARC_AllocAndReadWholeMemberByIndexPair(archive, member, heapID);
  G2dCharacterData *chars = nullptr;
  if (!file || !QVS_G2dGetUnpackedCharacterData(file, &chars) || !chars->pRawData ||
      chars->szByte < VOSKEL_PICTURE_BYTES || chars->szByte < (u32)chars->W * chars->H * TILE_BYTES) {
    ErrorHandling_AssertFail();
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": archive %u member %u is no creature picture\n", archive, member);
    if (file) Heap_Free(file);
    return nullptr;
  }
  VoskelSprite_Decrypt((u8 *)chars->pRawData, archive);
  *out = chars;
  return file;
}

static bool Inside(const G2dCharacterData *c, s32 x, s32 y, s32 w, s32 h) {
  return x >= 0 && y >= 0 && w >= 0 && h >= 0 && x + w <= c->W && y + h <= c->H;
}

// Tile rows top to bottom, tiles left to right, each tile's eight rows of
// four bytes from the linear picture.
static void CutTiles(const G2dCharacterData *c, s32 x, s32 y, s32 w, s32 h, u8 *out) {
  const u32 R = 4u * c->W;
  const u8 *src = (const u8 *)c->pRawData;
  for (s32 i = y; i < y + h; i++)
    for (s32 j = x; j < x + w; j++)
      for (u32 r = 0; r < 8; r++) {
        std::memcpy(out, src + 4 * j + 8 * R * i + r * R, 4);
        out += 4;
      }
}

// The block's pieces in table order; tiles outside the block are skipped
// and nothing goes past the block's own size.
static void CopyTilesRegion(const u8 *block, s32 w, s32 h, const CharacterSpriteRect *pieces, u8 *out) {
  const u32 limit = (u32)(w * h);
  u32 written = 0;
  for (u32 p = 0; p < CHARACTER_SPRITE_PIECES; p++) {
    const CharacterSpriteRect &r = pieces[p];
    for (s32 i = r.y; i < r.y + r.height; i++)
      for (s32 j = r.x; j < r.x + r.width; j++) {
        if (i < 0 || j < 0 || i >= h || j >= w || written >= limit) continue;
        std::memcpy(out + written * TILE_BYTES, block + (u32)(j + i * w) * TILE_BYTES, TILE_BYTES);
        written++;
      }
  }
}

void CharacterSprite_LoadTiledData(u32 archive, u32 member, u32 heapID, s32 x, s32 y, s32 width, s32 height,
                                   u8 *out) {
  if (!out) {
    ErrorHandling_AssertFail();
    return;
  }
  G2dCharacterData *chars;
  void *file = LoadPicture(archive, member, heapID, &chars);
  if (!file) return;
  if (Inside(chars, x, y, width, height)) CutTiles(chars, x, y, width, height, out);
  else ErrorHandling_AssertFail();
  Heap_Free(file);
}

// Cuts the rectangle (spotted first for the creature variant) into a
// temporary block and hands its pieces over.
static void LoadRegion(u32 archive, u32 member, u32 heapID, s32 x, s32 y, s32 w, s32 h, u8 *out,
                       const CharacterSpriteRect *pieces, bool voskel, u32 personality, BOOL bothFrames, u32 facing,
                       u32 species) {
  if (!out) {
    ErrorHandling_AssertFail();
    return;
  }
  G2dCharacterData *chars;
  void *file = LoadPicture(archive, member, heapID, &chars);
  if (!file) return;
  if (!Inside(chars, x, y, w, h)) {
    ErrorHandling_AssertFail();
    Heap_Free(file);
    return;
  }
  if (voskel && facing == CHARACTER_SPRITE_FACING_FRONT && CharacterSprite_SpeciesIsTorofe(species))
    VoskelSprite_DrawTorofeSpots((u8 *)chars->pRawData, personality, bothFrames);
  u8 *block = (u8 *)Heap_AllocAtEnd(heapID, (u32)(w * h) * TILE_BYTES + 1);
  if (!block) {
    ErrorHandling_AssertFail();
    Heap_Free(file);
    return;
  }
  CutTiles(chars, x, y, w, h, block);
  Heap_Free(file);
  CopyTilesRegion(block, w, h, pieces, out);
  Heap_Free(block);
}

void CharacterSprite_LoadSpriteRegion(u32 archive, u32 member, u32 heapID, const CharacterSpriteRect *rect, u8 *out) {
  if (!rect) {
    ErrorHandling_AssertFail();
    return;
  }
  LoadRegion(archive, member, heapID, rect->x, rect->y, rect->width, rect->height, out, sPlainSpritePieces, false, 0,
             FALSE, 0, 0);
}

void CharacterSprite_LoadSpriteFrame0(u32 archive, u32 member, u32 heapID, u8 *out) {
  CharacterSprite_LoadSpriteRegion(archive, member, heapID, &sPlainSpriteRect, out);
}

u8 *CharacterSprite_LoadTiles(u32 archive, u32 member, u32 heapID) {
  u8 *out = (u8 *)Heap_Alloc(heapID, CHARACTER_SPRITE_FRAME_BYTES);
  if (!out) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  std::memset(out, 0, CHARACTER_SPRITE_FRAME_BYTES);
  // The buffer holds one 10 x 10 frame: a larger default rectangle is refused.
  if ((u32)(sPlainSpriteRect.width * sPlainSpriteRect.height) * TILE_BYTES > CHARACTER_SPRITE_FRAME_BYTES ||
      sPlainSpriteRect.width < 0 || sPlainSpriteRect.height < 0)
    ErrorHandling_AssertFail();
  else CharacterSprite_LoadSpriteFrame0(archive, member, heapID, out);
  return out;
}

u16 *CharacterSprite_LoadPalette(u32 archive, u32 member, u32 heapID) {
  void *file = VARC_AllocAndReadWholeMemberByIndexPair(archive, member, heapID);
  G2dPaletteData *pltt = nullptr;
  if (!file || !QVS_G2dGetUnpackedPaletteData(file, &pltt) || !pltt->pRawData) {
    ErrorHandling_AssertFail();
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": archive %u member %u is no palette\n", archive, member);
    if (file) Heap_Free(file);
    return nullptr;
  }
  u16 *out = (u16 *)Heap_Alloc(heapID, 32);
  if (out) {
    std::memset(out, 0, 32);
    std::memcpy(out, pltt->pRawData, pltt->szByte < 32 ? pltt->szByte : 32);
  } else {
    ErrorHandling_AssertFail();
  }
  Heap_Free(file);
  return out;
}

void CharacterSprite_LoadVoskelSpriteRect(u32 archive, u32 member, u32 heapID, s32 x, s32 y, s32 width, s32 height,
                                          u8 *out, u32 personality, BOOL bothFrames, u32 facing, u32 species) {
  LoadRegion(archive, member, heapID, x, y, width, height, out, sVoskelSpritePieces, true, personality, bothFrames,
             facing, species);
}

void CharacterSprite_LoadVoskelSpriteRegion(u32 archive, u32 member, u32 heapID, const CharacterSpriteRect *rect,
                                            u8 *out, u32 personality, BOOL bothFrames, u32 facing, u32 species) {
  if (!rect) {
    ErrorHandling_AssertFail();
    return;
  }
  CharacterSprite_LoadVoskelSpriteRect(archive, member, heapID, rect->x, rect->y, rect->width, rect->height, out,
                                       personality, bothFrames, facing, species);
}

void CharacterSprite_LoadVoskelSprite(u32 archive, u32 member, u32 heapID, u8 *out, u32 personality,
                                      BOOL bothFrames, u32 facing, u32 species) {
  CharacterSprite_LoadVoskelSpriteRegion(archive, member, heapID, &sVoskelSpriteRect, out, personality, bothFrames,
                                         facing, species);
}

} // namespace QZ_NS
