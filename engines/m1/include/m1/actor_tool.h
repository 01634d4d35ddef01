// The sixteen sprite palettes of each screen handed out to cell-actor
// palette resources in contiguous runs, optionally copied into a palette
// fade's buffers once loaded.
#pragma once
#include "base/qz_types.h"
#include "m1/arc.h"
#include "m1/heap.h"
#include "m1/palette_fade.h"

namespace QZ_NS {

enum : u8 { ACTOR_PAL_SLOT_COUNT = 16, ACTOR_PAL_SLOT_FREE = 255 };

struct ActorPalSlots {
  u8 mainCount, subCount;  // usable slots from the first
  u8 main[ACTOR_PAL_SLOT_COUNT];  // free, or the first slot of its run
  u8 sub[ACTOR_PAL_SLOT_COUNT];
};

ActorPalSlots *ActorTool_CreatePalSlots(HeapID heap, u8 mainCount, u8 subCount);
void ActorTool_DeletePalSlots(ActorPalSlots *slots);
u32 ActorPalSlots_Alloc(ActorPalSlots *slots, u32 count, u32 screen);
void ActorPalSlots_Free(ActorPalSlots *slots, u32 first, u32 screen);
s32 ActorTool_LoadPalette(ActorPalSlots *slots, QJL_ArcTool *archive, u32 dataId, u32 screen, u32 count,
                          HeapID heap);
s32 ActorTool_LoadPalettes(ActorPalSlots *slots, QJL_ArcTool *archive, u32 dataId, u32 screen, u32 count,
                           HeapID heap);
s32 ActorTool_LoadPaletteFade(PaletteFade *fade, ActorPalSlots *slots, QJL_ArcTool *archive, u32 dataId,
                              u32 screen, u32 count, HeapID heap);
s32 ActorTool_LoadPalettesFade(PaletteFade *fade, ActorPalSlots *slots, QJL_ArcTool *archive, u32 dataId,
                               u32 screen, u32 count, HeapID heap);
u32 ActorTool_GetPalSlot(const ActorPalSlots *slots, u32 resourceId, u32 screen);
void ActorTool_FreePalette(ActorPalSlots *slots, u32 resourceId, u32 screen);

extern char actor_tool_sFileName[32];

} // namespace QZ_NS
