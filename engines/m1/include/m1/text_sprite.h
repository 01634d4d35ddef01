// A 4-bit bitmap (text, mostly) shown as sprites so it moves freely over
// the backgrounds: cut into cells of 32 x 16 pixels, each a cell actor with
// its own block of sprite characters that the bitmap is copied into.
#pragma once
#include "base/qz_types.h"
#include "m1/arc.h"
#include "m1/bitmap.h"
#include "m1/cl_act.h"
#include "m1/heap.h"

namespace QZ_NS {

enum : u32 { BMPOAM_ARC = 51, BMPOAM_SLOTS = 3, BMPOAM_MAX_CELLS = 24, BMPOAM_CELL_W = 32, BMPOAM_CELL_H = 16 };

// Per mapping slot: the characters a cell takes, its cell and animation members.
struct BmpOamCellResource {
  u32 charBytes;
  u32 cellMember;
  u32 animMember;
};
extern BmpOamCellResource sBmpOamCellResources[BMPOAM_SLOTS];

struct BmpOamSys {
  ClActUnit *unit;
  u16 heap;
  QJL_ArcTool *arc;
  u32 cellRes[BMPOAM_SLOTS];  // -1: not loaded
};

struct BmpOamActorHeader {
  QJL_Bitmap *bitmap;
  s16 x, y;
  u32 plttRes;
  u32 palette;
  u8 bgPriority;
  u8 priority;
  u16 surface;
  u8 sub;  // 0 the main screen
};

struct BmpOamActor {
  QJL_Bitmap *bitmap;
  ClActor *cells[BMPOAM_MAX_CELLS];
  u8 sub;
  s32 chars[BMPOAM_MAX_CELLS];
  u16 surface;
  u8 across, down;
};

BmpOamSys *BmpOam_Init(HeapID heap, ClActUnit *unit);
void BmpOam_Exit(BmpOamSys *system);
void BmpOam_LoadCellAnim(BmpOamSys *system, u32 slot);
void BmpOam_FreeCellAnims(BmpOamSys *system);
BmpOamActor *BmpOam_ActorAdd(BmpOamSys *system, const BmpOamActorHeader *header);
void BmpOam_ActorBmpTrans(BmpOamActor *actor);
void BmpOam_ActorDel(BmpOamActor *actor);
void BmpOam_ActorSetDrawEnable(BmpOamActor *actor, BOOL shown);
BOOL BmpOam_ActorGetDrawEnable(const BmpOamActor *actor);
void BmpOam_ActorSetPos(BmpOamActor *actor, s16 x, s16 y);
void BmpOam_ActorGetPos(const BmpOamActor *actor, s16 *x, s16 *y);
void BmpOam_ActorSetObjMode(BmpOamActor *actor, u32 mode);
void BmpOam_ActorSetPriority(BmpOamActor *actor, u8 priority);
void BmpOam_ActorSetBgPriority(BmpOamActor *actor, u32 priority);
void BmpOam_ActorSetPaletteOffset(BmpOamActor *actor, u32 palette);

} // namespace QZ_NS
