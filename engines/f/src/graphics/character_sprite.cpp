// Character sprites: creature pictures read, unscrambled, spotted and cut
// into the tile order of the sprite hardware, and their palettes; and the
// framed creature preview built on them.
#include "f/character_sprite.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "g2d/g2d_data.h"
#include "g2d/g2d_proxy.h"
#include "gx/gx_load.h"
#include "host/asset.h"
#include "os/os_init.h"

#include "f/application.h"
#include "f/bg_config.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/services.h"
#include "f/sprite_resource_manager.h"
#include "f/sprite_transfer.h"
#include "f/sys_task.h"
#include "f/varc.h"
#include "f/voskel_sprite.h"
#include "f/voskel_sprite_data.h"

namespace QZ_NS {

namespace {

// Reads creature pictures and palettes from archives and turns them into data for the sprite
// hardware. A picture is unscrambled in place, cut as a rectangle into 8 x 8 tiles and, in the
// sprite loaders, reordered by a table of pieces; spots must be drawn while the picture is still
// linear, so before the cut. The preview part starts a task with its own sprite resources,
// overwrites their tiles and colours in video memory with the creature's and frames the sprite on
// a background layer. Its caller then steers the task through one control byte that lives in the
// task's own record.
enum : u32 {
  TILE_BYTES = 32,
  SPECIES_LIST = 16,
  SPECIES_END = 495,
  PREVIEW_ARCHIVE = 38,
  PREVIEW_ANIM_MEMBER = 46,
  PREVIEW_CELL_MEMBER = 47,
  PREVIEW_CHAR_MEMBER = 48,
  PREVIEW_PLTT_MEMBER = 49,
  PREVIEW_RESOURCE_ID = 89301,
  PREVIEW_SCREEN = 1,
  PREVIEW_FRAMES = 2,
  PREVIEW_INSIDE = 10,
  PREVIEW_PLAYED_FRAME = 6,
  OBJ_LAYER = 16,
};

// The preview task's record.
struct VoskelPreview {
  SpriteResourceManager manager;
  // May be null: the task checks it before it animates anything.
  ManagedSprite *sprite;
  BgConfig *bgConfig;
  u8 layer;
  // Tile position of the top left corner of the 10 x 10 inside; the frame starts one tile further
  // left and up.
  u8 x;
  u8 y;
  // The caller writes PLAY or CLOSE here through the pointer it was given; the task itself moves
  // it on to PLAYING and back to IDLE.
  u8 control;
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
// The preview's resource capacities by kind, and its picture's two frames.
QZ_MACHDATA static s32 sVoskelPreviewCapacities[SPRITE_RESOURCE_MAX];
QZ_ASSET(QZ_GAME_CODE, "character_sprite_sVoskelPreviewCapacities", sVoskelPreviewCapacities, "s32*6")
QZ_MACHDATA static CharacterSpriteRect sVoskelPreviewRegions[PREVIEW_FRAMES];
QZ_ASSET(QZ_GAME_CODE, "character_sprite_sVoskelPreviewRegions", sVoskelPreviewRegions, "s32*4")

BOOL CharacterSprite_SpeciesIsTorofe(u32 species) {
  // Stops at the end mark or after 16 entries, so a full table needs no mark. The mark is tested
  // before the comparison, so asking for 495 itself gives FALSE.
  for (u32 i = 0; i < SPECIES_LIST && sTorofeSpecies[i] != SPECIES_END; i++)
    if (sTorofeSpecies[i] == species) return TRUE;
  return FALSE;
}

// The member's picture, unscrambled by its archive: null (with a line) when
// the member is no whole picture.
static void *LoadPicture(u32 archive, u32 member, u32 heapID, G2dCharacterData **out) {
  void *file = VARC_AllocAndReadWholeMemberByIndexPair(archive, member, heapID);
  G2dCharacterData *chars = nullptr;
  // The tests run left to right, so the header fields are read only once unpacking has worked. The
  // data must cover both the fixed size that the unscrambling works on and the size the header
  // claims: 20 x 10 tiles need 6400 bytes, and CutTiles relies on that when it reads by W and H.
  if (!file || !QVS_G2dGetUnpackedCharacterData(file, &chars) || !chars->pRawData ||
      chars->szByte < VOSKEL_PICTURE_BYTES || chars->szByte < (u32)chars->W * chars->H * TILE_BYTES) {
    ErrorHandling_AssertFail();
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": archive %u member %u is no creature picture\n", archive, member);
    if (file) Heap_Free(file);
    return nullptr;
  }
  // Works in place, so everything after this sees plain pixels, four bits each.
  VoskelSprite_Decrypt((u8 *)chars->pRawData, archive);
  *out = chars;
  // The caller owns the file and frees only that; the picture handed out through out must not be
  // used afterwards.
  return file;
}

// Tells whether a rectangle, in tiles, lies wholly in the picture. In a picture 20 tiles wide, x
// 10 with width 10 passes (20 <= 20) and x 11 does not. An empty rectangle passes and later copies
// nothing.
static bool Inside(const G2dCharacterData *c, s32 x, s32 y, s32 w, s32 h) {
  return x >= 0 && y >= 0 && w >= 0 && h >= 0 && x + w <= c->W && y + h <= c->H;
}

// Tile rows top to bottom, tiles left to right, each tile's eight rows of
// four bytes from the linear picture.
static void CutTiles(const G2dCharacterData *c, s32 x, s32 y, s32 w, s32 h, u8 *out) {
  // Bytes in one pixel row of the whole picture: four per tile, so 80 for a picture 20 tiles wide.
  const u32 R = 4u * c->W;
  const u8 *src = (const u8 *)c->pRawData;
  for (s32 i = y; i < y + h; i++)
    for (s32 j = x; j < x + w; j++)
      for (u32 r = 0; r < 8; r++) {
        // With R = 80, row 3 of the tile at column 2, row 1 is read from 4 * 2 + 8 * 80 * 1 + 3 *
        // 80 = 888. The output just runs on, so out needs w * h * 32 bytes.
        std::memcpy(out, src + 4 * j + 8 * R * i + r * R, 4);
        out += 4;
      }
}

// The block's pieces in table order; tiles outside the block are skipped
// and nothing goes past the block's own size.
static void CopyTilesRegion(const u8 *block, s32 w, s32 h, const CharacterSpriteRect *pieces, u8 *out) {
  // Pieces that overlap or repeat could ask for more tiles than the block has; this cap keeps the
  // output within w * h tiles, the size callers provide for.
  const u32 limit = (u32)(w * h);
  u32 written = 0;
  for (u32 p = 0; p < CHARACTER_SPRITE_PIECES; p++) {
    const CharacterSpriteRect &r = pieces[p];
    for (s32 i = r.y; i < r.y + r.height; i++)
      for (s32 j = r.x; j < r.x + r.width; j++) {
        // A skipped tile leaves no gap, as written does not advance. If the pieces name fewer
        // tiles than the block holds, the end of out keeps what it had before.
        if (i < 0 || j < 0 || i >= h || j >= w || written >= limit) continue;
        // The block is in plain tile order: for w = 10, column 3 of row 2 is tile 23, at byte 736.
        std::memcpy(out + written * TILE_BYTES, block + (u32)(j + i * w) * TILE_BYTES, TILE_BYTES);
        written++;
      }
  }
}

// Delivers the rectangle in plain tile order, without the piece tables and without spots. The
// caller provides width * height * 32 bytes; on any failure they stay untouched.
void CharacterSprite_LoadTiledData(u32 archive, u32 member, u32 heapID, s32 x, s32 y, s32 width, s32 height,
                                   u8 *out) {
  if (!out) {
    ErrorHandling_AssertFail();
    return;
  }
  G2dCharacterData *chars;
  void *file = LoadPicture(archive, member, heapID, &chars);
  if (!file) return;
  // The bounds are checked here because CutTiles itself checks nothing.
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
  // Checked before the spots and the allocation, so w * h below is never negative and out is
  // untouched when the rectangle is refused.
  if (!Inside(chars, x, y, w, h)) {
    ErrorHandling_AssertFail();
    Heap_Free(file);
    return;
  }
  // Only front pictures of listed species get spots. They go onto the whole linear picture, since
  // after the cut the pixels of one row are no longer next to each other.
  if (voskel && facing == CHARACTER_SPRITE_FACING_FRONT && CharacterSprite_SpeciesIsTorofe(species))
    VoskelSprite_DrawTorofeSpots((u8 *)chars->pRawData, personality, bothFrames);
  // The extra byte keeps the request above zero for an empty rectangle; a 10 x 10 one asks for
  // 3201 bytes.
  u8 *block = (u8 *)Heap_AllocAtEnd(heapID, (u32)(w * h) * TILE_BYTES + 1);
  if (!block) {
    ErrorHandling_AssertFail();
    Heap_Free(file);
    return;
  }
  // The tiles are cut into a block of their own because the reordering cannot be done in place: it
  // reads tiles in piece order while writing them one after another.
  CutTiles(chars, x, y, w, h, block);
  // The block now holds a full copy, so the picture can go before the pieces are copied.
  Heap_Free(file);
  CopyTilesRegion(block, w, h, pieces, out);
  Heap_Free(block);
}

// The variant without spots: the false makes LoadRegion ignore the personality, frame, facing and
// species values, which is why they are all 0.
void CharacterSprite_LoadSpriteRegion(u32 archive, u32 member, u32 heapID, const CharacterSpriteRect *rect, u8 *out) {
  if (!rect) {
    ErrorHandling_AssertFail();
    return;
  }
  LoadRegion(archive, member, heapID, rect->x, rect->y, rect->width, rect->height, out, sPlainSpritePieces, false, 0,
             FALSE, 0, 0);
}

// Takes the default rectangle from the table, so out must have room for that rectangle's tiles.
void CharacterSprite_LoadSpriteFrame0(u32 archive, u32 member, u32 heapID, u8 *out) {
  CharacterSprite_LoadSpriteRegion(archive, member, heapID, &sPlainSpriteRect, out);
}

// Returns a buffer that the caller frees. Null means only that the allocation failed: if the
// picture cannot be read or the rectangle is refused, the caller still gets the buffer, filled
// with zeros.
u8 *CharacterSprite_LoadTiles(u32 archive, u32 member, u32 heapID) {
  u8 *out = (u8 *)Heap_Alloc(heapID, CHARACTER_SPRITE_FRAME_BYTES);
  if (!out) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  // Cleared first because the loaders leave their output untouched when they fail.
  std::memset(out, 0, CHARACTER_SPRITE_FRAME_BYTES);
  // The buffer holds one 10 x 10 frame: a larger default rectangle is refused.
  if ((u32)(sPlainSpriteRect.width * sPlainSpriteRect.height) * TILE_BYTES > CHARACTER_SPRITE_FRAME_BYTES ||
      sPlainSpriteRect.width < 0 || sPlainSpriteRect.height < 0)
    ErrorHandling_AssertFail();
  else CharacterSprite_LoadSpriteFrame0(archive, member, heapID, out);
  return out;
}

// Returns one palette of 16 colours, two bytes each, which the caller frees, or null if the member
// is no palette or memory runs out.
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
    // Takes at most 32 bytes. A shorter palette, say 16 bytes, fills the first 8 colours and
    // leaves the rest 0.
    std::memcpy(out, pltt->pRawData, pltt->szByte < 32 ? pltt->szByte : 32);
  } else {
    ErrorHandling_AssertFail();
  }
  Heap_Free(file);
  return out;
}

// The variant with spots and its own piece table. Whether spots are really drawn is decided in
// LoadRegion by facing and species; for other creatures the remaining difference from the plain
// variant is the table.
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

// Uses the creature variant's own default rectangle, which is a table separate from the plain one.
void CharacterSprite_LoadVoskelSprite(u32 archive, u32 member, u32 heapID, u8 *out, u32 personality,
                                      BOOL bothFrames, u32 facing, u32 species) {
  CharacterSprite_LoadVoskelSpriteRegion(archive, member, heapID, &sVoskelSpriteRect, out, personality, bothFrames,
                                         facing, species);
}

// ---------------------------------------------------------------- the preview window

static void SysTask_HandleVoskelPreview(SysTask *task, void *param) {
  // While the preview is open, each call handles the control byte first and then advances the
  // animation, so a PLAY written by the caller takes effect within the same call.
  VoskelPreview *p = (VoskelPreview *)param;
  if (p->control == VOSKEL_PREVIEW_CLOSE) {
    // Clears inside and frame together: 12 x 12 tiles from one tile up and left. For x = 5 that is
    // columns 4 to 15.
    Bg_FillTilemapRect(p->bgConfig, p->layer, 0, (u8)(p->x - 1), (u8)(p->y - 1), PREVIEW_INSIDE + 2,
                       PREVIEW_INSIDE + 2, 0);
    Bg_ScheduleTilemapTransfer(p->bgConfig, p->layer);
    // The sprite goes before the manager that holds the resources it was built from.
    Sprite_DeleteAndFreeResources(p->sprite);
    SpriteResourceManager_Cleanup(&p->manager);
    // Frees the record, and with it the control byte. Neither p nor the pointer the caller holds
    // may be used after this, hence the return.
    SysTask_FinishAndFreeParam(task);
    return;
  }
  Sprite *sprite = p->sprite ? p->sprite->sprite : nullptr;
  if (p->control == VOSKEL_PREVIEW_PLAY) {
    // Moves on at once, so that the animation is started once and not restarted on every call.
    p->control = VOSKEL_PREVIEW_PLAYING;
    if (sprite) Sprite_SetAnim(sprite, 1);
  } else if (p->control == VOSKEL_PREVIEW_PLAYING) {
    // Back to IDLE when the animation shows frame 6. This runs before the update below, so the
    // caller sees IDLE one call after that frame was reached. Without a sprite it ends at once, so
    // a caller waiting for IDLE is not stuck.
    if (!sprite || Sprite_GetAnimFrame(sprite) == PREVIEW_PLAYED_FRAME) p->control = VOSKEL_PREVIEW_IDLE;
  }
  // 4096 is 1.0 in fixed point with 12 fraction bits. The update runs in the IDLE state too.
  if (sprite) Sprite_UpdateAnim(sprite, 4096);
  if (p->manager.spriteList) SpriteList_Update(p->manager.spriteList);
}

// Loads the four resources under one shared id. CreateVoskelPreviewSprite and
// DrawVoskelPreviewSprite find them by that id, so this has to run before both.
static void LoadVoskelPreviewResources(VoskelPreview *p) {
  SpriteResourceManager *m = &p->manager;
  SpriteResourceManager_AddPalette(m, PREVIEW_ARCHIVE, PREVIEW_PLTT_MEMBER, FALSE, 1, PREVIEW_SCREEN,
                                   PREVIEW_RESOURCE_ID);
  SpriteResourceManager_AddCell(m, PREVIEW_ARCHIVE, PREVIEW_CELL_MEMBER, FALSE, PREVIEW_RESOURCE_ID);
  SpriteResourceManager_AddAnimation(m, PREVIEW_ARCHIVE, PREVIEW_ANIM_MEMBER, FALSE, PREVIEW_RESOURCE_ID);
  SpriteResourceManager_AddTiles(m, PREVIEW_ARCHIVE, PREVIEW_CHAR_MEMBER, FALSE, PREVIEW_SCREEN, PREVIEW_RESOURCE_ID);
}

static void CreateVoskelPreviewSprite(VoskelPreview *p) {
  SpriteTemplate t;
  std::memset(&t, 0, sizeof t);
  // The middle of the 10-tile inside, in pixels: for x = 10 the inside spans 80 to 160 and the
  // sprite sits at 120.
  t.x = (s16)((p->x + 5) * 8);
  t.y = (s16)((p->y + 5) * 8);
  t.vramType = PREVIEW_SCREEN;
  // Sets the kinds that come before the multi-cell one; the later entries stay 0 from the memset.
  for (u32 i = 0; i < SPRITE_RESOURCE_MULTI_CELL; i++) t.resources[i] = PREVIEW_RESOURCE_ID;
  p->sprite = SpriteResourceManager_CreateManagedSprite(&p->manager, &t);
  if (p->manager.spriteList) SpriteList_Update(p->manager.spriteList);
  GXLayers_EngineBToggleLayers(OBJ_LAYER, 1);
}

// Both frames of the creature's picture over the sprite's tiles, and its
// palette over the sprite's palette.
static void DrawVoskelPreviewSprite(VoskelPreview *p, const VoskelSpriteTemplate *tmpl, u32 heapID) {
  SpriteResource *chars =
      SpriteResourceCollection_Find(p->manager.collections[SPRITE_RESOURCE_CHAR], PREVIEW_RESOURCE_ID);
  SpriteResource *pltt =
      SpriteResourceCollection_Find(p->manager.collections[SPRITE_RESOURCE_PALETTE], PREVIEW_RESOURCE_ID);
  G2dImageProxy *image = chars ? SpriteTransfer_GetImageProxy(chars) : nullptr;
  if (!image) {
    ErrorHandling_AssertFail();
    return;
  }
  // The two frames lie one after the other, 3200 bytes each, so the second starts at byte 3200 of
  // the buffer.
  const u32 bytes = (u32)PREVIEW_FRAMES * CHARACTER_SPRITE_FRAME_BYTES;
  u8 *buf = (u8 *)Heap_Alloc(heapID, bytes);
  if (!buf) {
    ErrorHandling_AssertFail();
    return;
  }
  // A frame that is refused or fails to load stays all zero instead of showing leftover heap
  // contents.
  std::memset(buf, 0, bytes);
  for (u32 i = 0; i < PREVIEW_FRAMES; i++) {
    const CharacterSpriteRect &r = sVoskelPreviewRegions[i];
    // Each frame has its 3200 bytes: a larger region is refused.
    if (r.width < 0 || r.height < 0 || (u64)r.width * (u64)r.height * TILE_BYTES > CHARACTER_SPRITE_FRAME_BYTES) {
      ErrorHandling_AssertFail();
      continue;
    }
    CharacterSprite_LoadSpriteRegion(tmpl->archive, tmpl->character, heapID, &r, buf + i * CHARACTER_SPRITE_FRAME_BYTES);
  }
  // Replaces the tiles the sprite was created with. The copy is finished with the buffer when it
  // returns, which is why it can be freed on the next line.
  CharacterSprite_CopyTilesToResource(chars, buf, bytes);
  Heap_Free(buf);
  u16 *colours = CharacterSprite_LoadPalette(tmpl->archive, tmpl->palette, heapID);
  // The tiles are already replaced here, so without a palette the sprite keeps the colours of its
  // own resource.
  if (!colours) return;
  CharacterSprite_CopyPaletteToResource(pltt, image, colours);
  Heap_Free(colours);
}

// Copies tiles over those of a loaded sprite resource in video memory. Does nothing if the
// resource, its image or the tiles are null; the caller keeps the buffer.
void CharacterSprite_CopyTilesToResource(SpriteResource *chars, u8 *tiles, u32 bytes) {
  G2dImageProxy *image = chars ? SpriteTransfer_GetImageProxy(chars) : nullptr;
  if (!image || !tiles) return;
  // Writes the data cache back to main memory first, so that the transfer does not pick up old
  // bytes.
  DC_FlushRange(tiles, bytes);
  const u32 at = QVS_G2dGetImageLocation(image, G2D_VRAM_TYPE_2DMAIN);
  // Never past the sprite's own tiles.
  const G2dCharacterData *data = SpriteResource_GetTileData(chars);
  // No tile data counts as no room. If the sprite owns 3200 bytes and 6400 are offered, only the
  // first 3200 are loaded.
  const u32 room = data ? data->szByte : 0;
  if (at != G2D_VRAM_ADDR_NONE) GX_LoadOBJ(tiles, at, room < bytes ? room : bytes);
}

// Overwrites one palette of 16 colours, so colours must hold 32 bytes. A null resource or null
// colours end up as "no address" and nothing is loaded.
void CharacterSprite_CopyPaletteToResource(SpriteResource *pltt, G2dImageProxy *image, u16 *colours) {
  G2dPaletteProxy *proxy = pltt && colours ? SpriteTransfer_GetPaletteProxy(pltt, image) : nullptr;
  const u32 palAt = proxy ? QVS_G2dGetImagePaletteLocation(proxy, G2D_VRAM_TYPE_2DMAIN) : G2D_VRAM_ADDR_NONE;
  if (palAt != G2D_VRAM_ADDR_NONE) {
    DC_FlushRange(colours, 32);
    GX_LoadOBJPltt(colours, palAt, 32);
  }
}

// The frame's nine pieces around the 10 x 10 inside.
static void DrawVoskelPreviewWindow(BgConfig *config, u8 layer, u8 x, u8 y, u8 palette, u16 baseTile) {
  struct Piece {
    // Added to baseTile. The nine tiles run row by row, from 0 in the top left corner over 4 for
    // the inside to 8 in the bottom right.
    u16 offset;
    // Signed, because the left and top edges lie at -1 from the inside.
    s32 dx, dy;
    u8 width, height;
  };
  // The pieces do not overlap and together cover 12 x 12 tiles, the same area the task clears on
  // closing. With baseTile 100, the bottom right corner is tile 108 at (x + 10, y + 10).
  const Piece pieces[] = {
      {0, -1, -1, 1, 1},  {1, 0, -1, 10, 1},  {2, 10, -1, 1, 1},  {4, 0, 0, 10, 10}, {3, -1, 0, 1, 10},
      {5, 10, 0, 1, 10},  {6, -1, 10, 1, 1},  {7, 0, 10, 10, 1},  {8, 10, 10, 1, 1},
  };
  for (const Piece &c : pieces)
    Bg_FillTilemapRect(config, layer, (u16)(baseTile + c.offset), (u8)(x + c.dx), (u8)(y + c.dy), c.width, c.height,
                       palette);
  Bg_ScheduleTilemapTransfer(config, layer);
}

// Builds the whole preview and returns the address of its control byte, or null if the task could
// not be started. The pointer is good until the task has handled CLOSE. A non-null creature
// decides the picture; otherwise species and gender do.
static u8 *OpenVoskelPreview(BgConfig *config, u8 layer, u8 x, u8 y, u8 palette, u16 baseTile, u16 species, u8 gender,
                             Voskel *creature, u32 heapID) {
  SysTask *task = SysTask_StartAndAllocateParam(SysTask_HandleVoskelPreview, sizeof(VoskelPreview), 0, heapID);
  VoskelPreview *p = task ? (VoskelPreview *)SysTask_GetParam(task) : nullptr;
  if (!p) {
    ErrorHandling_AssertFail();
    if (task) SysTask_FinishAndFreeParam(task);
    return nullptr;
  }
  p->control = VOSKEL_PREVIEW_IDLE;
  p->bgConfig = config;
  p->layer = layer;
  p->x = x;
  p->y = y;
  // The manager must have its capacities before resources are added, and the resources must be
  // there before the sprite is created from them.
  SpriteResourceManager_SetCapacities(&p->manager, sVoskelPreviewCapacities, 1, heapID);
  LoadVoskelPreviewResources(p);
  CreateVoskelPreviewSprite(p);
  // Exists only while the template is built and the picture is drawn, and is freed right after.
  VoskelSpriteManager *voskelSprites = VoskelSpriteManager_New(heapID);
  VoskelSpriteTemplate tmpl;
  std::memset(&tmpl, 0, sizeof tmpl);
  if (creature) Voskel_BuildSpriteTemplate(&tmpl, creature, CHARACTER_SPRITE_FACING_FRONT);
  else BuildVoskelSpriteTemplate(&tmpl, species, gender, CHARACTER_SPRITE_FACING_FRONT, 0, 0, 0);
  DrawVoskelPreviewSprite(p, &tmpl, heapID);
  VoskelSpriteManager_Free(voskelSprites);
  DrawVoskelPreviewWindow(config, layer, x, y, palette, baseTile);
  Bg_CopyTilemapBufferToVRAM(config, layer);
  return &p->control;
}

u8 *DrawVoskelPreview(BgConfig *config, u8 layer, u8 x, u8 y, u8 palette, u16 baseTile, u16 species, u8 gender,
                      u32 heapID) {
  return OpenVoskelPreview(config, layer, x, y, palette, baseTile, species, gender, nullptr, heapID);
}

u8 *DrawVoskelPreviewFromStruct(BgConfig *config, u8 layer, u8 x, u8 y, u8 palette, u16 baseTile, Voskel *creature,
                                u32 heapID) {
  // Refused here, since OpenVoskelPreview takes a null creature as a request to go by species,
  // which would be 0.
  if (!creature) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  return OpenVoskelPreview(config, layer, x, y, palette, baseTile, 0, 0, creature, heapID);
}

} // namespace QZ_NS
