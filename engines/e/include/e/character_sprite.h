// Creature pictures as sprite tiles: a rectangle of a linear picture cut
// into 8 x 8 tiles, handed over in the six regions of a sprite's cells,
// with the spotted species' spots; and a palette's first 16 colours.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

// In tiles.
struct CharacterSpriteRect {
  s32 x, y, w, h;
};

enum : u32 { CHARACTER_SPRITE_REGIONS = 6, CHARACTER_SPRITE_BYTES = 3200, CHARACTER_SPRITE_FRONT = 2 };

void sub_020141C4(u32 archiveId, u32 memberId, u32 heapId, s32 x, s32 y, s32 w, s32 h, void *dest);
u8 *CharacterSprite_GetTiledSprite(u32 archiveId, u32 memberId, u32 heapId, s32 x, s32 y, s32 w, s32 h);
void sub_020143E0(u32 archiveId, u32 memberId, u32 heapId, const CharacterSpriteRect *rect, void *dest);
void sub_02014400(u32 archiveId, u32 memberId, u32 heapId, void *dest);
u8 *sub_0201442C(u32 archiveId, u32 memberId, u32 heapId);
u16 *sub_02014450(u32 archiveId, u32 memberId, u32 heapId);
void sub_02014494(u32 archiveId, u32 memberId, u32 heapId, s32 x, s32 y, s32 w, s32 h, void *dest, u32 personality,
                  BOOL bothFrames, u32 kind, u32 species);
void sub_02014510(u32 archiveId, u32 memberId, u32 heapId, const CharacterSpriteRect *rect, void *dest, u32 personality,
                  BOOL bothFrames, u32 kind, u32 species);
void sub_02014540(u32 archiveId, u32 memberId, u32 heapId, void *dest, u32 personality, BOOL bothFrames, u32 kind,
                  u32 species);
u8 *sub_0201457C(u32 archiveId, u32 memberId, u32 heapId, u32 personality, BOOL bothFrames, u32 kind, u32 species);
void sub_020145B4(const u8 *pixels, s32 widthTiles, s32 x, s32 y, s32 w, s32 h, u8 *dest);
BOOL CharacterSprite_SpeciesIsTorofe(u32 species);

} // namespace QZ_NS
