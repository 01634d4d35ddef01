// A main-memory copy of the palettes in fourteen areas, blended toward one
// colour by a task and uploaded at the vertical blank; direct blends and the
// grey colour filter over any colour array.
#pragma once
#include "base/qz_types.h"
#include "m1/arc.h"
#include "m1/heap.h"
#include "m1/tcb.h"

namespace QZ_NS {

// Keeps two buffers per palette area, an unfaded source and a faded result, so a fade can be
// worked out afresh from the source at each level without rounding errors piling up. Loads fill an
// area, a start call sets its FadeControl and the shared control word, and PaletteFade_Transfer
// carries results to video memory. The control word is fully packed: state in bits 0-1, active
// areas in 2-15, transfer areas in 16-29, then two single flags. A fifteenth area would therefore
// run into its neighbours.
enum : u32 {
  PALETTE_FADE_AREAS = 14,
  PALETTE_FADE_STD_AREAS = 4,  // areas 0-3: 16 colours a palette; 4-13: 256
  PALETTE_FADE_TASK_PRIORITY = 0xFFFFFFFEu,
  // The control word.
  PFCTRL_STATE = 0x3,
  // Area n has its active bit at 2 + n and its transfer bit at 16 + n: area 5 uses bit 7 (0x80)
  // and bit 21 (0x200000).
  PFCTRL_ACTIVE_SHIFT = 2,
  PFCTRL_TRANSFER_SHIFT = 16,
  PFCTRL_AREA_BITS = 0x3FFF,
  PFCTRL_TASK = 1u << 30,
  PFCTRL_TRANSFER_ALL = 1u << 31,
};

// The u32 fields use 6 + 5 + 5 + 15 + 1 = 32 bits, so none can be widened without spilling into
// another unit. Values are cut to their width on assignment: waits hold 0 to 63, levels 0 to 31,
// and a colour loses its bit 15.
struct FadeControl {
  u16 paletteMask;
  u32 wait : 6;
  u32 level : 5;
  u32 endLevel : 5;
  u32 colour : 15;
  u32 decreasing : 1;
  u16 step : 5;
  u16 waitCounter : 6;
};

struct PaletteFadeArea {
  // Both buffers hold u16 colours while size counts bytes, so the number of colours is size / 2:
  // 512 bytes hold 256 colours.
  u16 *source;
  u16 *faded;
  u32 size;  // bytes of each buffer
  FadeControl fade;
};

struct PaletteFade {
  PaletteFadeArea areas[PALETTE_FADE_AREAS];
  u32 control;
  u8 stopRequest;
};

PaletteFade *PaletteFade_Create(HeapID heap);
void PaletteFade_Free(PaletteFade *work);
void PaletteFade_SetBuffer(PaletteFade *work, u32 area, u16 *source, u16 *faded, u32 byteLength);
void PaletteFade_AllocBuffer(PaletteFade *work, u32 area, u32 byteLength, HeapID heap);
void PaletteFade_FreeBuffer(PaletteFade *work, u32 area);
u16 *PaletteFade_GetUnfadedBuffer(PaletteFade *work, u32 area);
u16 *PaletteFade_GetFadedBuffer(PaletteFade *work, u32 area);

// The start is counted in colours but the length in bytes: the second 16-colour palette is
// colourIndex 16 with byteLength 32.
void PaletteFade_LoadData(PaletteFade *work, const void *source, u32 area, u32 colourIndex, u32 byteLength);
void PaletteFade_LoadVCLREx(PaletteFade *work, ARCID archiveId, u32 dataId, HeapID heap, u32 area, u32 byteLength,
                            u32 colourIndex, u32 sourceColour);
void PaletteFade_LoadVCLR(PaletteFade *work, ARCID archiveId, u32 dataId, HeapID heap, u32 area, u32 byteLength,
                          u32 colourIndex);
void PaletteFade_LoadArcVCLREx(PaletteFade *work, QJL_ArcTool *archive, u32 dataId, HeapID heap, u32 area,
                               u32 byteLength, u32 colourIndex, u32 sourceColour);
void PaletteFade_LoadArcVCLR(PaletteFade *work, QJL_ArcTool *archive, u32 dataId, HeapID heap, u32 area,
                             u32 byteLength, u32 colourIndex);
void PaletteFade_LoadFromVRAM(PaletteFade *work, u32 area, u32 colourIndex, u32 byteLength);

// The wait is signed here while FadeControl stores it in six unsigned bits, so a negative value
// cannot be kept in that field as it is.
BOOL PaletteFade_StartFade(PaletteFade *work, u32 areaMask, u16 paletteMask, s8 wait, u8 startLevel, u8 endLevel,
                           u16 colour, QJL_TCBMgr *taskManager);
BOOL PaletteFade_RestartFade(PaletteFade *work, u32 areaMask, u16 paletteMask, s8 wait, u8 startLevel, u8 endLevel,
                             u16 colour, QJL_TCBMgr *taskManager);
void PaletteFade_RequestStop(PaletteFade *work);
u32 PaletteFade_GetActiveMask(const PaletteFade *work);
void PaletteFade_SetTransferAll(PaletteFade *work, BOOL on);
void PaletteFade_SetAllActive(PaletteFade *work, u32 on);
void PaletteFade_Transfer(PaletteFade *work);

void BlendColors(const u16 *source, u16 *destination, u32 count, u8 level, u16 colour);
// Unlike the load calls, the length here is a count of colours, not bytes.
void PaletteFade_BlendBuffer(PaletteFade *work, u32 area, u32 firstColour, u32 count, u8 level, u16 colour);
// One mask bit stands for one palette, whose size depends on the area: bit 3 means colours 48-63
// in areas 0-3, but colours 768-1023 in areas 4-13.
void PaletteFade_BlendPalettes(PaletteFade *work, u32 area, u16 paletteMask, u8 level, u16 colour);
u16 PaletteFade_GetColor(const PaletteFade *work, u32 area, u32 which, u32 colourIndex);
u32 ColorFilter_ApplyLUT(u16 *colours, u32 count, const u8 *table);

extern char palette_fade_sFileName[32];

} // namespace QZ_NS
