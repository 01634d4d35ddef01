// The baked treats as affine sprites: one manager per screen that shows
// them, one palette slot per treat, each slot tinted by the treat's kind.
// The operations are declared with the other resident services.
#pragma once
#include "base/qz_types.h"

#include "f/sprite.h"
#include "f/sprite_resource.h"
#include "f/sprite_system.h"

namespace QZ_NS {

enum : u32 {
  TREAT_SPRITE_ARCHIVE = 88,
  TREAT_SPRITE_MEMBER_TILES = 0,
  TREAT_SPRITE_MEMBER_CELLS = 1,
  TREAT_SPRITE_MEMBER_ANIMS = 2,
  TREAT_SPRITE_MEMBER_FIRST_KIND = 3,  // 3 + kind: the kind's palette
  TREAT_SPRITE_MEMBER_START_PALETTE = 4,
  TREAT_SPRITE_RESOURCE_ID = 0xE000,  // slot i's palette is this + i
  TREAT_SPRITE_MAX_SLOTS = 16,
};

struct SkaskandSpriteSlot {
  u8 used;
  u8 kind;
  s16 index;
};

struct SkaskandSpriteManager {
  u32 heapID;
  u32 transferMode;  // 1 at the end of VRAM, 2 at the end with the hardware mapping, else normally
  u16 paletteSlots;
  u16 spriteCapacity;
  u16 vramType;
  SpriteList *spriteList;
  SpriteRenderer renderer;
  SpriteResourceCollection *collections[4];
  SpriteResourceList *lists[4];
  SkaskandSpriteSlot *slotStates;
};

struct SkaskandSprite {
  s16 paletteSlot;
  ManagedSprite *holder;
};

} // namespace QZ_NS
