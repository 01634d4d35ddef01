// One sprite's palette, characters and cells loaded from an archive by a
// small descriptor, and cell actors made from them.
#pragma once
#include "base/qz_types.h"
#include "m2/cl_act.h"
#include "m2/heap.h"

namespace QZ_NS {

struct UIObjResDesc {
  u32 screen;  // the cell actor system's VRAM type
  u32 flags;   // bit 0: the whole palette file; bit 1: compressed characters
  u32 archive;
  u32 paletteFile;
  u32 charFile;
  u32 cellFile;
  u32 animFile;
  u8 paletteSlot;
  u8 firstPalette;
  u8 paletteCount;
};

struct UIObjRes {
  s32 charRes;
  s32 paletteRes;
  s32 cellRes;
  u32 screen;
};

void UIObjRes_Load(UIObjRes *res, const UIObjResDesc *desc, ClActUnit *unit, HeapID heapId);
void UIObjRes_Free(UIObjRes *res);
ClActor *UIObjRes_CreateActor(UIObjRes *res, ClActUnit *unit, u8 x, u8 y, u16 sequence, HeapID heapId);

} // namespace QZ_NS
