// Sprite palette slots in runs: a used slot holds the first slot of its
// run, so freeing one run never touches the next. A run lies wholly inside
// the screen's usable slots.
#include "m1/actor_tool.h"

#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m1/cl_act.h"

namespace QZ_NS {

// Hands out palette slots for sprites on the two screens and loads palettes into them. The four
// load entry points share one helper, which asks for a run, loads at the run's byte offset and,
// when a fade is given, passes the colours on to it. The resource id that comes back is the
// caller's handle: release turns its palette address back into the run's first slot, frees the run
// and then the resource. Each screen has its own table, and the tables must exist before any load.
QZ_MACHDATA char actor_tool_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "actor_tool_sFileName", actor_tool_sFileName, "u8")

namespace {

enum : u32 { PALETTE_BYTES = 32, AREA_MAIN_SPRITES = 2, AREA_SUB_SPRITES = 3 };

u8 *SlotsOf(ActorPalSlots *s, u32 screen) { return screen ? s->sub : s->main; }
u32 UsableOf(const ActorPalSlots *s, u32 screen) {
  const u32 n = screen ? s->subCount : s->mainCount;
  return n < (u32)ACTOR_PAL_SLOT_COUNT ? n : (u32)ACTOR_PAL_SLOT_COUNT;
}

// Loads into a newly handed-out run; a failed load gives the run back. The
// palette memory's colours then go into the fade's sprite area.
s32 Load(PaletteFade *fade, ActorPalSlots *slots, QJL_ArcTool *archive, u32 dataId, u32 screen, u32 count,
         bool whole, HeapID heap) {
  // No run answers 0 too: slot 0 taken before the call tells them apart.
  const bool firstWasFree = SlotsOf(slots, screen)[0] == ACTOR_PAL_SLOT_FREE;
  const u32 first = ActorPalSlots_Alloc(slots, count, screen);
  const bool got = first != 0 || firstWasFree;
  const u32 offset = first * PALETTE_BYTES, target = screen ? CLACT_VRAM_SUB : CLACT_VRAM_MAIN;
  // The whole-file load is not told the count, which then sizes only the run and the fade copy, so
  // the caller's count has to match the data.
  const s32 resource = whole ? ClActSys_LoadPlttEx(archive, dataId, target, offset, heap)
                             : ClActSys_LoadPlttRange(archive, dataId, target, offset, 0, count, heap);
  if (resource < 0) {
    if (got) ActorPalSlots_Free(slots, first, screen);
    return resource;
  }
  // The start moves 16 per slot and the size 32 bytes per slot: first 3 with count 2 gives start
  // 48 and 64 bytes.
  if (fade)
    PaletteFade_LoadFromVRAM(fade, screen ? AREA_SUB_SPRITES : AREA_MAIN_SPRITES, first * 16, count * PALETTE_BYTES);
  return resource;
}

}  // namespace

ActorPalSlots *ActorTool_CreatePalSlots(HeapID heap, u8 mainCount, u8 subCount) {
  auto *s = (ActorPalSlots *)QJL_HeapAllocate(heap, sizeof(ActorPalSlots), TRUE, actor_tool_sFileName, __LINE__);
  s->mainCount = mainCount;
  s->subCount = subCount;
  std::memset(s->main, ACTOR_PAL_SLOT_FREE, sizeof s->main);
  std::memset(s->sub, ACTOR_PAL_SLOT_FREE, sizeof s->sub);
  return s;
}

void ActorTool_DeletePalSlots(ActorPalSlots *slots) { QJL_HeapFree(slots); }

// First fit: with slots 0, 1 and 3 taken, a request for 3 rejects the gap at 2, resumes at 4,
// writes 4 into slots 4 to 6 and returns 4.
u32 ActorPalSlots_Alloc(ActorPalSlots *slots, u32 count, u32 screen) {
  u8 *table = SlotsOf(slots, screen);
  const u32 usable = UsableOf(slots, screen);
  u32 i = 0;
  while (i < usable) {
    if (table[i] != ACTOR_PAL_SLOT_FREE) {
      i++;
      continue;
    }
    u32 used = i;
    while (used < i + count && used < usable && table[used] == ACTOR_PAL_SLOT_FREE) used++;
    if (used == i + count) {
      for (u32 k = i; k < used; k++) table[k] = (u8)i;
      return i;
    }
    // The gap already touches the usable end, so a later start could only be shorter.
    if (used >= usable) break;
    i = used + 1;
  }
  return 0;
}

// Needs the run's first slot; a slot from the middle holds a different number, so the loop stops
// at once and frees nothing.
void ActorPalSlots_Free(ActorPalSlots *slots, u32 first, u32 screen) {
  u8 *table = SlotsOf(slots, screen);
  for (u32 k = first; k < ACTOR_PAL_SLOT_COUNT && table[k] == first; k++) table[k] = ACTOR_PAL_SLOT_FREE;
}

s32 ActorTool_LoadPalette(ActorPalSlots *slots, QJL_ArcTool *archive, u32 dataId, u32 screen, u32 count,
                          HeapID heap) {
  return Load(nullptr, slots, archive, dataId, screen, count, true, heap);
}

s32 ActorTool_LoadPalettes(ActorPalSlots *slots, QJL_ArcTool *archive, u32 dataId, u32 screen, u32 count,
                           HeapID heap) {
  return Load(nullptr, slots, archive, dataId, screen, count, false, heap);
}

s32 ActorTool_LoadPaletteFade(PaletteFade *fade, ActorPalSlots *slots, QJL_ArcTool *archive, u32 dataId,
                              u32 screen, u32 count, HeapID heap) {
  return Load(fade, slots, archive, dataId, screen, count, true, heap);
}

s32 ActorTool_LoadPalettesFade(PaletteFade *fade, ActorPalSlots *slots, QJL_ArcTool *archive, u32 dataId,
                               u32 screen, u32 count, HeapID heap) {
  return Load(fade, slots, archive, dataId, screen, count, false, heap);
}

u32 ActorTool_GetPalSlot(const ActorPalSlots *, u32 resourceId, u32 screen) {
  return ClActSys_GetPlttVramAddr(resourceId, screen != 0) / PALETTE_BYTES;
}

void ActorTool_FreePalette(ActorPalSlots *slots, u32 resourceId, u32 screen) {
  // The slot is worked out from the resource's palette address, so this must come before the
  // resource is freed.
  ActorPalSlots_Free(slots, ActorTool_GetPalSlot(slots, resourceId, screen), screen);
  ClActSys_FreePltt(resourceId);
}

} // namespace QZ_NS
