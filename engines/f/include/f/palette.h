// Working copies of the palettes: an unfaded and a faded buffer per
// hardware area, blends and tints, the timed fade task and the commit of
// changed buffers at the vertical blank.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

// Colours are loaded into a numbered slot, changed in memory and sent out together by a commit.
// Each slot pairs an original array with a shown one, so a new blend can start from the original
// colours instead of from the last blend's rounded result. The slot number indexes PaletteData's
// buffers and is also the slot's bit in a fade's slot mask. A slot needs its arrays, from
// PaletteData_InitBuffer or PaletteData_AllocBuffer, before colours are loaded into it.
enum PaletteBufferId : u32 {
  PLTTBUF_MAIN_BG = 0,
  PLTTBUF_SUB_BG = 1,
  PLTTBUF_MAIN_OBJ = 2,
  PLTTBUF_SUB_OBJ = 3,
  // Each screen's extended background palettes have four numbers reserved, 4 to 7 here and 8 to 11
  // below, which is why the names skip values.
  PLTTBUF_MAIN_BG_EX0 = 4,
  PLTTBUF_SUB_BG_EX0 = 8,
  PLTTBUF_MAIN_OBJ_EX = 12,
  PLTTBUF_SUB_OBJ_EX = 13,
  PLTTBUF_MAX = 14,
};

enum : u32 {
  PLTTBUF_FADED = 0,
  PLTTBUF_UNFADED = 1,
  PLTTBUF_BOTH = 2,
  // One bit for each of the 14 slots: (1 << 14) - 1 is 0x3FFF, which still fits the 16-bit slot
  // mask of PaletteData_StartFade.
  PLTTBUF_ALL_MASK = (1u << PLTTBUF_MAX) - 1,
};

// The bit widths limit what a fade can hold: waits up to 63, blend levels up to 31, and a 15-bit
// colour sharing its 16 bits with the direction.
struct PaletteFade {
  u16 palettes;
  u16 wait : 6;
  u16 cur : 5;
  u16 end : 5;
  u16 color : 15;
  u16 direction : 1;
  u16 step : 4;
  u16 waitCounter : 6;
  u16 pad : 6;
};

struct PaletteBuffer {
  u16 *unfaded;
  u16 *faded;
  u32 size;
  PaletteFade fade;
};

struct SysTask;
struct PaletteData {
  PaletteBuffer buffers[PLTTBUF_MAX];
  u32 status;
  SysTask *fadeTask;  // the running fade, ended with the data
};

PaletteData *PaletteData_New(u32 heapID);
void PaletteData_Free(PaletteData *data);
// Takes arrays the caller already has, hence no heap id; they must stay valid for as long as the
// slot is used.
void PaletteData_InitBuffer(PaletteData *data, u32 slot, void *unfaded, void *faded, u32 size);
void PaletteData_AllocBuffer(PaletteData *data, u32 slot, u32 size, u32 heapID);
void PaletteData_FreeBuffer(PaletteData *data, u32 slot);
void PaletteData_LoadBuffer(PaletteData *data, const void *src, u32 slot, u32 start, u32 size);
void PaletteData_LoadBufferFromFile(PaletteData *data, u32 archiveId, u32 memberIdx, u32 heapID, u32 slot, u32 size,
                                    u16 start, u16 srcStart);
void PaletteData_LoadBufferFromFileStart(PaletteData *data, u32 archiveId, u32 memberIdx, u32 heapID, u32 slot,
                                         u32 size, u16 start);
void PaletteData_LoadBufferFromFileStartWithTint(PaletteData *data, u32 archiveId, u32 memberIdx, u32 heapID,
                                                 u32 slot, u32 size, u16 start, int r, int g, int b);
void PaletteData_LoadBufferFromHardware(PaletteData *data, u32 slot, u32 start, u32 size);
void LoadPaletteFromFile(u32 archiveId, u32 memberIdx, u32 heapID, u32 size, u16 srcStart, void *dest);
void PaletteData_CopyBuffer(PaletteData *data, u32 srcSlot, u16 srcStart, u32 destSlot, u16 destStart, u16 size);
u16 *PaletteData_GetUnfadedBuffer(PaletteData *data, u32 slot);
u16 *PaletteData_GetFadedBuffer(PaletteData *data, u32 slot);
u16 PaletteData_GetBufferIndexColor(PaletteData *data, u32 slot, u32 kind, u16 index);
void PaletteData_FillBufferRange(PaletteData *data, u32 slot, u32 kind, u16 color, u16 start, u16 end);
// The two masks count different things. Slots 0 and 2, the main screen's backgrounds and objects,
// give a slot mask of 5, while the palette mask picks 16-colour palettes within them.
BOOL PaletteData_StartFade(PaletteData *data, u16 slotMask, u16 paletteMask, s8 delay, u8 start, u8 end, u16 color);
void PaletteData_CommitFadedBuffers(PaletteData *data);
u16 PaletteData_GetSelectedBuffersMask(PaletteData *data);
void PaletteData_SetAutoTransparent(PaletteData *data, BOOL on);
void PaletteData_SelectAll(PaletteData *data, u8 state);
void BlendPalette(const u16 *src, u16 *dest, u16 count, u8 fraction, u16 color);
// Bit n of the mask stands for the 16 colours from n * 16: mask 5 selects colours 0 to 15 and 32
// to 47.
void BlendPalettes(const u16 *src, u16 *dest, u16 paletteMask, u8 fraction, u16 color);
void PaletteData_Blend(PaletteData *data, u32 slot, u16 start, u16 count, u8 fraction, u16 color);
void PaletteData_BlendMulti(PaletteData *data, u32 slot, u16 paletteMask, u8 fraction, u16 color);
void TintPalette(u16 *colors, int count, int r, int g, int b);

} // namespace QZ_NS
