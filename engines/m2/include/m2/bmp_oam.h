// A bitmap shown as sprites: cut into cells of 32 x 16 pixels, each cell a
// cell actor with characters of its own, all moved and changed together.
#pragma once
#include "base/qz_types.h"
#include "m2/arc.h"
#include "m2/bitmap.h"
#include "m2/cl_act.h"
#include "m2/heap.h"

namespace QZ_NS {

enum : u32 { BMPOAM_CELLS = 24, BMPOAM_MODES = 3, BMPOAM_CELL_ARC = 50 };

struct BmpOam {
  ClActUnit *unit;
  HeapID heapId;
  QJL_ArcTool *cellArchive;
  s32 cellAnims[BMPOAM_MODES];  // per mapping-mode row, -1 until loaded
};

struct BmpOamActorDesc {
  const QJL_Bitmap *bitmap;
  s16 x, y;
  u32 paletteRes;
  u32 paletteOffset;
  u8 softPriority;
  u8 bgPriority;
  u16 surface;
  u32 screen;  // 0 main, 1 sub
};

struct BmpOamActor {
  const QJL_Bitmap *bitmap;
  ClActor *cells[BMPOAM_CELLS];  // row by row; null where a cell could not be made
  s32 chars[BMPOAM_CELLS];
  u16 surface;
  u32 screen;
  u8 columns, rows;
};

BmpOam *BmpOam_Init(HeapID heapId, ClActUnit *unit);
void BmpOam_Exit(BmpOam *system);
BmpOamActor *BmpOam_ActorAdd(BmpOam *system, const BmpOamActorDesc *desc);
void BmpOam_ActorDel(BmpOamActor *actor);
void BmpOam_ActorBmpTrans(BmpOamActor *actor);
void BmpOam_ActorSetPos(BmpOamActor *actor, s16 x, s16 y);
void BmpOam_ActorGetPos(const BmpOamActor *actor, s16 *outX, s16 *outY);
void BmpOam_ActorSetDrawEnable(BmpOamActor *actor, BOOL shown);
BOOL BmpOam_ActorGetDrawEnable(const BmpOamActor *actor);
void BmpOam_ActorSetObjMode(BmpOamActor *actor, u32 mode);
void BmpOam_ActorSetPriority(BmpOamActor *actor, u8 priority);
void BmpOam_ActorSetBgPriority(BmpOamActor *actor, u32 priority);
void BmpOam_ActorSetPaletteOffset(BmpOamActor *actor, u32 palette);

} // namespace QZ_NS
