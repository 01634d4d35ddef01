// The sixteen sprite palette slots of each screen handed out in runs, so
// that an application loads its cell actors' palettes into free slots and
// gives them back, optionally into a palette fade's buffers.
#pragma once
#include "base/qz_types.h"
#include "m2/arc.h"
#include "m2/heap.h"
#include "m2/palette_fade.h"

namespace QZ_NS {

enum : u8 { ACTOR_PAL_SLOTS = 16, ACTOR_PAL_FREE = 255 };

struct ActorPalSlots {
  u8 limit[2];  // slots from the start that runs may begin in: main, sub
  u8 owner[2][ACTOR_PAL_SLOTS];  // 255 free, else the first slot of its run
};

ActorPalSlots *ActorTool_CreatePalSlots(HeapID heapId, u8 mainLimit, u8 subLimit);
void ActorTool_DeletePalSlots(ActorPalSlots *slots);
s32 ActorTool_LoadPalettes(ActorPalSlots *slots, QJL_ArcTool *openArchive, u32 file, u32 screen, u32 count,
                           HeapID heapId);
s32 ActorTool_LoadPalette(ActorPalSlots *slots, QJL_ArcTool *openArchive, u32 file, u32 screen, u32 count,
                          HeapID heapId);
s32 ActorTool_LoadPalettesFade(PaletteFade *fade, ActorPalSlots *slots, QJL_ArcTool *openArchive, u32 file,
                               u32 screen, u32 count, HeapID heapId);
s32 ActorTool_LoadPaletteFade(PaletteFade *fade, ActorPalSlots *slots, QJL_ArcTool *openArchive, u32 file,
                              u32 screen, u32 count, HeapID heapId);
u32 ActorTool_GetPalSlot(const ActorPalSlots *slots, u32 resource, u32 screen);
void ActorTool_FreePalette(ActorPalSlots *slots, u32 resource, u32 screen);

} // namespace QZ_NS
