// Creature pictures as hardware sprite tiles: a rectangle of the linear
// picture cut into 8 x 8 tiles, handed over in the pieces the sprite
// hardware takes, with the spotted species' spots; and their palettes.
#pragma once
#include "base/qz_types.h"
#include "g2d/g2d_proxy.h"

namespace QZ_NS {

struct BgConfig;
struct SpriteResource;
struct Voskel;

// In tiles.
struct CharacterSpriteRect {
  s32 x;
  s32 y;
  s32 width;
  s32 height;
};

enum : u32 {
  CHARACTER_SPRITE_PIECES = 6,
  CHARACTER_SPRITE_FRAME_BYTES = 3200,
  CHARACTER_SPRITE_FACING_FRONT = 2,
};

void CharacterSprite_LoadTiledData(u32 archive, u32 member, u32 heapID, s32 x, s32 y, s32 width, s32 height, u8 *out);
void CharacterSprite_LoadSpriteRegion(u32 archive, u32 member, u32 heapID, const CharacterSpriteRect *rect, u8 *out);
void CharacterSprite_LoadSpriteFrame0(u32 archive, u32 member, u32 heapID, u8 *out);
u8 *CharacterSprite_LoadTiles(u32 archive, u32 member, u32 heapID);
u16 *CharacterSprite_LoadPalette(u32 archive, u32 member, u32 heapID);
void CharacterSprite_LoadVoskelSpriteRect(u32 archive, u32 member, u32 heapID, s32 x, s32 y, s32 width, s32 height,
                                          u8 *out, u32 personality, BOOL bothFrames, u32 facing, u32 species);
void CharacterSprite_LoadVoskelSpriteRegion(u32 archive, u32 member, u32 heapID, const CharacterSpriteRect *rect,
                                            u8 *out, u32 personality, BOOL bothFrames, u32 facing, u32 species);
void CharacterSprite_LoadVoskelSprite(u32 archive, u32 member, u32 heapID, u8 *out, u32 personality,
                                      BOOL bothFrames, u32 facing, u32 species);
BOOL CharacterSprite_SpeciesIsTorofe(u32 species);
// A picture over a sprite's tiles (never past them) and its colours over the
// sprite's palette, at the places their transfers gave on the main screen.
void CharacterSprite_CopyTilesToResource(SpriteResource *chars, u8 *tiles, u32 bytes);
void CharacterSprite_CopyPaletteToResource(SpriteResource *pltt, G2dImageProxy *image, u16 *colours);

// The preview's control byte: the caller writes CLOSE to remove it and PLAY
// to run the sprite's animation 1 once.
enum : u8 {
  VOSKEL_PREVIEW_IDLE = 0,
  VOSKEL_PREVIEW_CLOSE = 1,
  VOSKEL_PREVIEW_PLAY = 2,
  VOSKEL_PREVIEW_PLAYING = 3,
};

// A framed 12 x 12-tile box on the layer, its inside's top left at tile
// (x, y), with the creature's front picture as a sprite in it, run by a
// task; the control byte, valid until the frame after it is set to CLOSE
// (null when the task can't be started).
u8 *DrawVoskelPreview(BgConfig *config, u8 layer, u8 x, u8 y, u8 palette, u16 baseTile, u16 species, u8 gender,
                      u32 heapID);
u8 *DrawVoskelPreviewFromStruct(BgConfig *config, u8 layer, u8 x, u8 y, u8 palette, u16 baseTile, Voskel *creature,
                                u32 heapID);

} // namespace QZ_NS
