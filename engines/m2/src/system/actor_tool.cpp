// Sprite palette slots handed out in runs. A run never reaches past the
// sixteenth slot, whatever the limit and count asked for.
#include "m2/actor_tool.h"

#include <cstring>

#include "m2/cl_act.h"

namespace QZ_NS {

namespace {

enum : u32 { PLTT_BYTES = 32, FADE_MAIN_OBJ = 2, FADE_SUB_OBJ = 3 };

u8 *Table(ActorPalSlots *s, u32 screen) { return s->owner[screen ? 1 : 0]; }

// The first slot of a free run of count slots (marked), or -1.
s32 Reserve(ActorPalSlots *s, u32 screen, u32 count) {
  u8 *owner = Table(s, screen);
  const u32 limit = s->limit[screen ? 1 : 0];
  for (u32 i = 0; i < limit && i < ACTOR_PAL_SLOTS;) {
    if (owner[i] != ACTOR_PAL_FREE) {
      i++;
      continue;
    }
    u32 j = i;
    while (j < i + count && j < ACTOR_PAL_SLOTS && owner[j] == ACTOR_PAL_FREE) j++;
    if (j == i + count) {
      for (u32 k = i; k < j; k++) owner[k] = (u8)i;
      return (s32)i;
    }
    if (j >= ACTOR_PAL_SLOTS) break;  // the run would pass the last slot
    i = j + 1;
  }
  return -1;
}

void Release(ActorPalSlots *s, u32 screen, u32 first) {
  u8 *owner = Table(s, screen);
  for (u32 j = first; j < ACTOR_PAL_SLOTS && owner[j] == first; j++) owner[j] = ACTOR_PAL_FREE;
}

// Reserves a run and loads into it; with no run the palette lands on slot 0
// and nothing is marked. A failed load gives its run back.
s32 Load(ActorPalSlots *s, QJL_ArcTool *arc, u32 file, u32 screen, u32 count, bool whole, PaletteFade *fade,
         HeapID heap) {
  const s32 run = Reserve(s, screen, count);
  const u32 slot = run < 0 ? 0 : (u32)run;
  const s32 res = whole ? ClActSys_LoadPlttEx(arc, file, screen, slot * PLTT_BYTES, heap)
                        : ClActSys_LoadPlttRange(arc, file, screen, slot * PLTT_BYTES, 0, count, heap);
  if (res < 0) {
    if (run >= 0) Release(s, screen, slot);
    return res;
  }
  if (fade) PaletteFade_LoadFromVRAM(fade, screen ? FADE_SUB_OBJ : FADE_MAIN_OBJ, slot * 16, count * PLTT_BYTES);
  return res;
}

} // namespace

ActorPalSlots *ActorTool_CreatePalSlots(HeapID heapId, u8 mainLimit, u8 subLimit) {
  ActorPalSlots *s = (ActorPalSlots *)QJL_HeapAlloc(heapId, sizeof(ActorPalSlots), TRUE);
  s->limit[0] = mainLimit;
  s->limit[1] = subLimit;
  std::memset(s->owner, ACTOR_PAL_FREE, sizeof s->owner);
  return s;
}

void ActorTool_DeletePalSlots(ActorPalSlots *slots) { QJL_HeapFree(slots); }

s32 ActorTool_LoadPalettes(ActorPalSlots *slots, QJL_ArcTool *arc, u32 file, u32 screen, u32 count, HeapID heap) {
  return Load(slots, arc, file, screen, count, false, nullptr, heap);
}
s32 ActorTool_LoadPalette(ActorPalSlots *slots, QJL_ArcTool *arc, u32 file, u32 screen, u32 count, HeapID heap) {
  return Load(slots, arc, file, screen, count, true, nullptr, heap);
}
s32 ActorTool_LoadPalettesFade(PaletteFade *fade, ActorPalSlots *slots, QJL_ArcTool *arc, u32 file, u32 screen,
                               u32 count, HeapID heap) {
  return Load(slots, arc, file, screen, count, false, fade, heap);
}
s32 ActorTool_LoadPaletteFade(PaletteFade *fade, ActorPalSlots *slots, QJL_ArcTool *arc, u32 file, u32 screen,
                              u32 count, HeapID heap) {
  return Load(slots, arc, file, screen, count, true, fade, heap);
}

u32 ActorTool_GetPalSlot(const ActorPalSlots *, u32 resource, u32 screen) {
  return ClActSys_GetPlttVramAddr(resource, screen != 0) / PLTT_BYTES;
}

void ActorTool_FreePalette(ActorPalSlots *slots, u32 resource, u32 screen) {
  Release(slots, screen, ActorTool_GetPalSlot(slots, resource, screen));
  ClActSys_FreePltt(resource);
}

} // namespace QZ_NS
