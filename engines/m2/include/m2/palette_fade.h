// Palette fades of fourteen palette areas of both engines toward one
// colour, stepped by a task and uploaded at the vertical blank; direct
// blends and the grey and sepia colour filters.
#pragma once
#include "base/qz_types.h"
#include "m2/arc.h"
#include "m2/heap.h"
#include "m2/tcb.h"

namespace QZ_NS {

enum : u32 {
  PFADE_SLOTS = 14,
  PFADE_STATE = 0x3,
  PFADE_ACTIVE_SHIFT = 2,
  PFADE_TRANSFER_SHIFT = 16,
  PFADE_SLOT_BITS = 0x3FFF,
  PFADE_TASK_RUNNING = 1u << 30,
  PFADE_TRANSFER_ALL = 1u << 31,
  PFADE_TASK_PRIORITY = 0xFFFFFFFEu,  // -2
};

struct PaletteFadeControl {
  u16 paletteMask;
  u32 delay : 6;
  u32 current : 5;
  u32 end : 5;
  u32 colour : 15;
  u32 decreasing : 1;
  u32 step : 5;
  u32 counter : 6;
};

struct PaletteFadeSlot {
  u16 *unfaded;
  u16 *faded;
  u32 size;
  PaletteFadeControl fade;
};

struct PaletteFade {
  PaletteFadeSlot slots[PFADE_SLOTS];
  u32 control;
  u8 stopRequest;
  QJL_TCB *task;
};

PaletteFade *PaletteFade_Create(HeapID heap);
void PaletteFade_Free(PaletteFade *fade);
void PaletteFade_AllocBuffer(PaletteFade *fade, u32 slot, u32 size, HeapID heap);
void PaletteFade_FreeBuffer(PaletteFade *fade, u32 slot);
void PaletteFade_LoadData(PaletteFade *fade, const void *source, u32 slot, u32 firstColour, u32 size);
void PaletteFade_LoadFromVRAM(PaletteFade *fade, u32 slot, u32 firstColour, u32 size);
// A palette file read from the back of the heap: size bytes (0: the file's
// palette size) from its colour sourceColour into both buffers at
// firstColour. The plain forms start at the file's first colour.
void PaletteFade_LoadVCLREx(PaletteFade *fade, ARCID arc, u32 fileIndex, HeapID heap, u32 slot, u32 size,
                            u32 firstColour, u32 sourceColour);
void PaletteFade_LoadVCLR(PaletteFade *fade, ARCID arc, u32 fileIndex, HeapID heap, u32 slot, u32 size,
                          u32 firstColour);
void PaletteFade_LoadArcVCLREx(PaletteFade *fade, QJL_ArcTool *handle, u32 fileIndex, HeapID heap, u32 slot,
                               u32 size, u32 firstColour, u32 sourceColour);
void PaletteFade_LoadArcVCLR(PaletteFade *fade, QJL_ArcTool *handle, u32 fileIndex, HeapID heap, u32 slot, u32 size,
                             u32 firstColour);
u16 *PaletteFade_GetUnfadedBuffer(PaletteFade *fade, u32 slot);
u16 *PaletteFade_GetFadedBuffer(PaletteFade *fade, u32 slot);
u16 PaletteFade_GetColor(const PaletteFade *fade, u32 slot, u32 which, u32 index);
BOOL PaletteFade_StartFade(PaletteFade *fade, u32 slots, u16 paletteMask, s8 wait, u8 start, u8 end, u16 colour,
                           QJL_TCBMgr *tasks);
BOOL PaletteFade_RestartFade(PaletteFade *fade, u32 slots, u16 paletteMask, s8 wait, u8 start, u8 end, u16 colour,
                             QJL_TCBMgr *tasks);
void PaletteFade_RequestStop(PaletteFade *fade);
void PaletteFade_Transfer(PaletteFade *fade);
u32 PaletteFade_GetActiveMask(const PaletteFade *fade);
void PaletteFade_SetTransferAll(PaletteFade *fade, BOOL on);
void PaletteFade_SetAllActive(PaletteFade *fade, u32 running);
void BlendColors(const u16 *source, u16 *dest, u32 count, u8 coefficient, u16 colour);
void PaletteFade_BlendBuffer(PaletteFade *fade, u32 slot, u32 firstColour, u32 count, u8 coefficient, u16 colour);
void PaletteFade_BlendPalettes(PaletteFade *fade, u32 slot, u16 paletteMask, u8 coefficient, u16 colour);
void PaletteFade_ApplyPalette(PaletteFade *fade, u32 palette, u32 slot);
void ColorFilter_ApplyLUT(u16 *colours, u32 count, const u8 *table);
void ColorFilter_ApplyVintage(u16 *colours, u32 count);

} // namespace QZ_NS
