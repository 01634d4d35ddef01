// The status screen's bitmap sprites: a software bitmap shown as a grid of
// 64 x 32 cell actors on either screen, so that a text row or a panel can be
// moved without being drawn again.
#pragma once
#include "base/qz_types.h"
#include "m2/bitmap.h"
#include "m2/cl_act.h"
#include "m2/heap.h"

namespace QZ_NS {

enum : u32 {
  VSTA_OAM_CELLS = 3,
  VSTA_OAM_MODES = 3,
  VSTA_OAM_CELL_W = 64,
  VSTA_OAM_CELL_H = 32,
  VSTA_OAM_ARC = 77,
  VSTA_OAM_CHAR_FILE = 9,
  VSTA_OAM_CELL_FILE = 79,
  VSTA_OAM_ANIM_FILE = 130,
};

struct VStaOamSys {
  ClActUnit *actorUnit;
  HeapID heapId;
  s32 cellRes[VSTA_OAM_MODES];  // per sprite mapping mode, -1 until loaded
};

struct VStaOamSpriteParam {
  QJL_Bitmap *bitmap;  // 4 bits a pixel, characters row after row
  s16 x, y;
  u32 paletteRes;
  u32 paletteNo;
  u8 priority;
  u8 bgPriority;
  u16 surface;
  u32 screen;  // 0 main engine, 1 sub engine
};

struct VStaOamSprite {
  QJL_Bitmap *bitmap;
  ClActor *cells[VSTA_OAM_CELLS];  // row by row; null where a cell could not be made
  u32 screen;
  s32 chars[VSTA_OAM_CELLS];
  u16 surface;
  u8 columns, rows;
};

VStaOamSys *VStaOam_Create(HeapID heap, ClActUnit *actorUnit);
void VStaOam_Free(VStaOamSys *sys);
VStaOamSprite *VStaOam_CreateActor(VStaOamSys *sys, const VStaOamSpriteParam *param);
void VStaOam_FreeActor(VStaOamSprite *sprite);
void VStaOam_SetVisible(VStaOamSprite *sprite, BOOL on);
void VStaOam_SetPosition(VStaOamSprite *sprite, s16 x, s16 y);
void VStaOam_Upload(VStaOamSprite *sprite);
void VStaOam_SwapBitmaps(VStaOamSprite *a, VStaOamSprite *b);

} // namespace QZ_NS
