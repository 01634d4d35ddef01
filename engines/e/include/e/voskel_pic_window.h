// A creature's front picture in a 12 x 12 tile frame on a layer, its
// sprite animated by a task until the script that opened it writes 1 to
// the returned state byte (2 plays the picture's animation once).
#pragma once
#include "base/qz_types.h"

#include "e/field_sprite_manager.h"

namespace QZ_NS {

struct BgConfig;
struct ManagedSprite;
struct Vren;

enum : u8 { VOSKEL_PIC_SHOWN = 0, VOSKEL_PIC_CLOSE = 1, VOSKEL_PIC_PLAY = 2, VOSKEL_PIC_PLAYING = 3 };

struct CreaturePicWindow {
  FieldSpriteManager spriteManager;
  ManagedSprite *sprite;
  BgConfig *bgConfig;
  u8 layer;
  u8 x, y;
  u8 state;
};

u8 *DrawVoskelPicFromSpecies(BgConfig *bgConfig, u8 layer, u8 x, u8 y, u8 palette, u16 tileBase, u16 species, u8 gender,
                             u32 heapId);
u8 *DrawVoskelPicFromZuz(BgConfig *bgConfig, u8 layer, u8 x, u8 y, u8 palette, u16 tileBase, Vren *creature, u32 heapId);

} // namespace QZ_NS
