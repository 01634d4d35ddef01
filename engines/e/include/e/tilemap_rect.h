// Movable tilemap rectangles: small panels of tilemap entries a screen
// draws into one background layer, shows, hides and slides by a step a
// frame, each clipped to its own box of the layer.
#pragma once
#include "base/qz_types.h"

#include "e/bg_config.h"
#include "e/window.h"

namespace QZ_NS {

struct VARC;

struct TilemapRect {
  u16 *tiles;
  u16 width : 6;
  u16 height : 6;
  u16 hidden : 1;
  u16 moveState : 3;
  s8 x, y;
  s8 dx, dy;
  u8 bgId;
  u8 framesLeft;
  s8 clipLeft, clipRight, clipTop, clipBottom;
};

struct TilemapRectSet {
  BgConfig *bgConfig;
  TilemapRect *rects;
  u16 count;
  u16 updateMode : 15;
  u16 anyMoving : 1;
  u32 heapId;
};

TilemapRectSet *sub_0201956C(BgConfig *bgConfig, u32 updateMode, u32 count, u32 heapId);
void sub_020195C0(TilemapRectSet *set);
TilemapRect *sub_020195F4(TilemapRectSet *set, u32 index, u8 bgId, u8 width, u8 height);
void sub_02019668(TilemapRectSet *set, u32 index, const void *src);
// A member that can't be read leaves the map blank, with one line.
void sub_02019688(TilemapRectSet *set, u32 index, u32 archiveId, u32 member, BOOL compressed);
void sub_020196B8(TilemapRectSet *set, u32 index, VARC *archive, u32 member, BOOL compressed);
void sub_02019A60(TilemapRectSet *set, u32 index, const Window *window);
void sub_020199F4(TilemapRectSet *set, u32 index, u8 x, u8 y, u8 width, u8 height, u8 palette);
void sub_020196E8(TilemapRectSet *set, u32 index, s8 x, s8 y);
void sub_020197F4(TilemapRectSet *set, u32 index);
void sub_0201980C(TilemapRectSet *set, u32 index);
void sub_020198FC(TilemapRectSet *set, u32 index, s8 dx, s8 dy, u8 frames);
u32 sub_02019978(TilemapRectSet *set, u32 index);
void sub_02019934(TilemapRectSet *set);
u32 sub_020199E4(const TilemapRectSet *set, u32 index);
u16 *sub_02019B08(const TilemapRectSet *set, u32 index);
u8 sub_02019B10(const TilemapRectSet *set, u32 index);
void sub_02019B1C(const TilemapRectSet *set, u32 index, s8 *x, s8 *y);
void sub_02019B44(const TilemapRectSet *set, u32 index, u16 *width, u16 *height);
void sub_02019B70(TilemapRectSet *set, u32 index, s8 clipLeft, s8 clipRight, s8 clipTop, s8 clipBottom);
void sub_02019BA0(BgConfig *bgConfig, u8 bgId);

} // namespace QZ_NS
