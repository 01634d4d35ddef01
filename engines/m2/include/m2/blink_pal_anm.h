// A run of palette colours animated between two colour sets: a cosine
// wave, or a short blink on a fixed pattern; uploaded at the vertical blank.
#pragma once
#include "base/qz_types.h"
#include "m2/arc.h"
#include "m2/heap.h"

namespace QZ_NS {

enum : u32 { BLINK_PAL_MODE_WAVE = 0, BLINK_PAL_MODE_BLINK = 1, BLINK_PAL_BLINK_FRAMES = 20 };

struct BlinkPalAnm {
  u16 *coloursA;
  u16 *coloursB;
  u16 *work;
  u16 firstColour;
  u16 count;
  u16 counter;
  u16 mode;
  u32 transferType;
  u16 heapId;
};

BlinkPalAnm *BlinkPalAnm_Create(u16 firstColour, u16 count, s32 palette, HeapID heap);
void BlinkPalAnm_SetPalBufferArc(BlinkPalAnm *anm, ARCID arc, u32 fileIndex, u32 firstA, u32 firstB);
void BlinkPalAnm_SetPalBufferArcTool(BlinkPalAnm *anm, QJL_ArcTool *handle, u32 fileIndex, u32 firstA, u32 firstB);
void BlinkPalAnm_Free(BlinkPalAnm *anm);
void BlinkPalAnm_Main(BlinkPalAnm *anm);
void BlinkPalAnm_InitAnime(BlinkPalAnm *anm);
void BlinkPalAnm_SetAnimeCount(BlinkPalAnm *anm, u16 counter);
void BlinkPalAnm_StartBlink(BlinkPalAnm *anm);
BOOL BlinkPalAnm_IsBlinkEnd(const BlinkPalAnm *anm);

} // namespace QZ_NS
