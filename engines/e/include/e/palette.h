// Palette buffers: both screens' palette memories mirrored in main memory,
// timed fades run by a task, blends and tints, and the commit to the
// hardware once a frame.
#pragma once
#include "base/qz_types.h"

#include "e/varc.h"

namespace QZ_NS {

// Masks of buffers use bit n for id n, so the 14 ids give 0x3FFF. Ids 5 to 7 and 9 to 11 have no
// names here but still count as buffers.
enum PaletteBufferId : u32 {
  PLTTBUF_MAIN_BG = 0,
  PLTTBUF_SUB_BG = 1,
  PLTTBUF_MAIN_OBJ = 2,
  PLTTBUF_SUB_OBJ = 3,
  PLTTBUF_MAIN_BG_EXT0 = 4,
  PLTTBUF_SUB_BG_EXT0 = 8,
  PLTTBUF_MAIN_OBJ_EXT = 12,
  PLTTBUF_SUB_OBJ_EXT = 13,
  PLTTBUF_COUNT = 14,
  PLTTBUF_ALL_MASK = 0x3FFF,
};

// Packed into four 16-bit units, so the widths set the limits: delay goes up to 63, cur and end up
// to 31, step up to 15. A negative delay cannot be kept as it is; -2 would read back as 62.
struct SelectedPaletteData {
  u16 paletteMask;
  u16 delay : 6;
  u16 cur : 5;
  u16 end : 5;
  u16 targetColor : 15;
  u16 decreasing : 1;
  u16 step : 4;
  u16 delayCounter : 6;
};
static_assert(sizeof(SelectedPaletteData) == 8);

// Each buffer has its own fade settings, so buffers can fade at different speeds. Keeping the
// unfaded colours apart lets a blend start from the originals instead of from colours already
// blended.
struct PaletteBuffer {
  u16 *unfaded;
  u16 *faded;
  u32 size;
  SelectedPaletteData selected;
};

struct PaletteData {
  PaletteBuffer buffers[PLTTBUF_COUNT];
  u32 state : 2;
  // One bit for each buffer id, like transparentBits. The five bit-fields fill exactly 32 bits (2
  // + 14 + 14 + 1 + 1), so raising PLTTBUF_COUNT means widening both masks and outgrowing this
  // word.
  u32 selectedBuffers : 14;
  u32 transparentBits : 14;
  u32 fadeTaskActive : 1;
  u32 autoTransparent : 1;
  u8 endFadeTaskRequest;
};

PaletteData *PaletteData_Init(u32 heapId);
void PaletteData_Free(PaletteData *data);
// Memory is given to one buffer id at a time, so allocate a buffer before loading or blending
// colours in it.
void PaletteData_AllocBuffers(PaletteData *data, u32 bufferId, u32 size, u32 heapId);
void PaletteData_FreeBuffers(PaletteData *data, u32 bufferId);
u16 *PaletteData_GetUnfadedBuf(PaletteData *data, u32 bufferId);
u16 *PaletteData_GetFadedBuf(PaletteData *data, u32 bufferId);
// which: 1 the unfaded colours, 0 the faded ones.
u16 PaletteData_GetBufferColorAtIndex(PaletteData *data, u32 bufferId, u32 which, u16 index);

void PaletteData_LoadPalette(PaletteData *data, const void *src, u32 bufferId, u16 destIndex, u16 size);
// A size of 0 takes the whole palette resource.
void PaletteData_LoadFromVarc(PaletteData *data, u32 archiveId, u32 member, u32 heapId, u32 bufferId, u32 size,
                              u16 destIndex, u16 srcIndex);
void PaletteData_LoadVarc(PaletteData *data, u32 archiveId, u32 member, u32 heapId, u32 bufferId, u32 size,
                          u16 destIndex);
void PaletteData_LoadFromOpenVarc(PaletteData *data, VARC *varc, u32 member, u32 heapId, u32 bufferId, u32 size,
                                  u16 destIndex, u16 srcIndex);
void PaletteData_LoadOpenVarc(PaletteData *data, VARC *varc, u32 member, u32 heapId, u32 bufferId, u32 size,
                              u16 destIndex);
void PaletteData_LoadVarc_CustomTint(PaletteData *data, u32 archiveId, u32 member, u32 heapId, u32 bufferId, u32 size,
                                     u16 destIndex, int red, int green, int blue);
void PaletteData_LoadPaletteSlotFromHardware(PaletteData *data, u32 bufferId, u16 index, u32 size);
void PaletteData_CopyPalette(PaletteData *data, u32 srcBufferId, u16 srcIndex, u32 destBufferId, u16 destIndex,
                             u16 size);
// which: 0 the faded colours, 1 the unfaded ones, 2 both; end exclusive.
void PaletteData_FillPaletteInBuffer(PaletteData *data, u32 bufferId, u32 which, u16 color, u16 first, u16 end);

// bufferMask picks buffers and paletteMask picks palettes within them, one bit each: main
// background and main sprites are 1 | 4 = 5. Start and end must fit the 5-bit fields that hold
// them, and the stored target colour keeps only its low 15 bits.
BOOL PaletteData_BeginPaletteFade(PaletteData *data, u16 bufferMask, u16 paletteMask, s8 delay, u8 start, u8 end,
                                  u16 color);
BOOL PaletteData_ForceBeginPaletteFade(PaletteData *data, u16 bufferMask, u16 paletteMask, s8 delay, u8 start,
                                       u8 end, u16 color);
// To ask about one buffer, test its bit: PLTTBUF_SUB_OBJ is id 3, so its bit is 8.
u16 PaletteData_GetSelectedBuffersBitmask(PaletteData *data);
void PaletteData_ScheduleFadeTaskEndIfNoSelectedBuffers(PaletteData *data);
void PaletteData_SetAutoTransparent(PaletteData *data, u32 flag);
void PaletteData_SetSelectedBufferAll(PaletteData *data, u32 state);
void PaletteData_PushTransparentBuffers(PaletteData *data);
void PaletteData_BlendPalette(PaletteData *data, u32 bufferId, u16 first, u16 count, u8 fraction, u16 color);
void PaletteData_BlendPalettes(PaletteData *data, u32 bufferId, u16 paletteMask, u8 fraction, u16 color);
// Works on plain colour arrays, with source and destination given separately, so the source
// colours are kept for the next blend.
void BlendPalette(const u16 *src, u16 *dest, u16 count, u8 fraction, u16 color);
// The denominator comes before the numerator: 16 then 4 stands for 4/16, a quarter. Both are int,
// so swapping them compiles without complaint.
void PaletteData_FadePalettesTowardsColorStep(PaletteData *data, u16 bufferMask, u16 paletteMask, int denominator,
                                              int numerator, u16 color);
// Changes the colours in place, so keep a copy if the originals are needed again.
void TintPalette_GrayScale(u16 *colors, u32 count);
void TintPalette_CustomTone(u16 *colors, u32 count, int red, int green, int blue);
void ZeroPalettesByBitmask(u16 bufferMask, u32 heapId);

} // namespace QZ_NS
