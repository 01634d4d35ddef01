// Blinking palettes. The colour sets come from a palette file: a run that
// the file does not hold is left black, with one line naming the file.
#include "m2/blink_pal_anm.h"

#include <cstdio>
#include <cstring>

#include "fx/fx_trig.h"
#include "gx/gx_queue.h"
#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/g2d_io.h"

namespace QZ_NS {

// Mixes or switches between two equally long sets of colours and queues the result for palette
// memory on each main call. An object is created, given both sets from a palette file, and put
// into wave or blink mode. One counter serves as an angle in the wave and as a frame number in the
// blink, so the calls that choose a mode set it as well.
enum : u32 { PATTERN_ENTRIES = 4, FRAMES_PER_ENTRY = 5, WAVE_STEP = 0x400, ONE = 4096 };

// On (A) or off (B) for frames 0-4, 5-9, 10-14 and 15-19 of a blink.
QZ_MACHDATA static u8 sBlinkPattern[PATTERN_ENTRIES];
QZ_ASSET(QZ_GAME_CODE, "blink_pal_anm_sBlinkPattern", sBlinkPattern, "u8")

static u32 TransferType(s32 palette) {
  // -2 and -1 choose the sprite palettes and 0 to 3 the main background's. Other numbers, 4 and up
  // or below -2, fall through to the sub background.
  if (palette == -2) return QVS_GFD_DST_2D_OBJ_PLTT_MAIN;
  if (palette == -1) return QVS_GFD_DST_2D_OBJ_PLTT_SUB;
  if (palette >= 0 && palette <= 3) return QVS_GFD_DST_2D_BG_PLTT_MAIN;
  return QVS_GFD_DST_2D_BG_PLTT_SUB;
}

// Allocates just the output buffer. Both colour sets are read by the main call, so one of the
// SetPalBuffer functions has to come before it, and before the free.
BlinkPalAnm *BlinkPalAnm_Create(u16 firstColour, u16 count, s32 palette, HeapID heap) {
  BlinkPalAnm *a = (BlinkPalAnm *)QJL_HeapAlloc(heap, sizeof(BlinkPalAnm), TRUE);
  a->work = (u16 *)QJL_HeapAlloc(heap, count ? count * 2u : 2u, TRUE);
  a->firstColour = firstColour;
  a->count = count;
  a->transferType = TransferType(palette);
  a->heapId = heap;
  return a;
}

static void Copy(u16 *to, const G2dPaletteData *p, u32 first, u32 count) {
  // All or nothing: in a file of 512 bytes, 10 colours from 250 would end at byte 520, so none are
  // copied.
  if (p && ((u64)first + count) * 2 <= p->szByte) std::memcpy(to, (const u8 *)p->pRawData + first * 2, count * 2);
}

// Call once per object, as the pointers to both sets are simply overwritten.
static void SetBuffers(BlinkPalAnm *a, void *file, const G2dPaletteData *p, u32 fileIndex, u32 firstA, u32 firstB) {
  const u32 bytes = a->count ? a->count * 2u : 2u;
  a->coloursA = (u16 *)QJL_HeapAlloc(a->heapId, bytes, TRUE);
  a->coloursB = (u16 *)QJL_HeapAlloc(a->heapId, bytes, TRUE);
  const u32 have = p ? p->szByte / 2 : 0;
  if (p && ((u64)firstA + a->count > have || (u64)firstB + a->count > have))
    std::fprintf(stderr, "qzport: blinking palette (member %u): colours %u and %u x %u run past its %u colours\n",
                 fileIndex, firstA, firstB, a->count, have);
  Copy(a->coloursA, p, firstA, a->count);
  Copy(a->coloursB, p, firstB, a->count);
  if (file) QJL_HeapFree(file);
}

void BlinkPalAnm_SetPalBufferArc(BlinkPalAnm *a, ARCID arc, u32 fileIndex, u32 firstA, u32 firstB) {
  G2dPaletteData *p = nullptr;
  void *file = QJL_G2DIOReadVCLR(arc, fileIndex, &p, a->heapId);
  SetBuffers(a, file, p, fileIndex, firstA, firstB);
}

void BlinkPalAnm_SetPalBufferArcTool(BlinkPalAnm *a, QJL_ArcTool *handle, u32 fileIndex, u32 firstA, u32 firstB) {
  G2dPaletteData *p = nullptr;
  void *file = QJL_G2DIOReadVCLRArc(handle, fileIndex, &p, a->heapId);
  SetBuffers(a, file, p, fileIndex, firstA, firstB);
}

void BlinkPalAnm_Free(BlinkPalAnm *a) {
  QJL_HeapFree(a->coloursB);
  QJL_HeapFree(a->coloursA);
  QJL_HeapFree(a->work);
  QJL_HeapFree(a);
}

// The weight runs from 0 for a to 4096 for b: 10 and 20 at 2048 give 10 + 5 = 15.
static s32 Mix(s32 a, s32 b, s32 w) { return a + ((b - a) * w >> 12); }

static void Wave(BlinkPalAnm *a) {
  // The 16-bit wrap closes the circle: 65536 / 0x400 is 64 calls a cycle.
  a->counter = (u16)(a->counter + WAVE_STEP);
  // Brings the cosine from -4096..4096 to 0..4096. A wave started at 0 begins near set B and
  // reaches set A after 32 calls.
  const s32 w = (FX_CosIdx(a->counter) + (s32)ONE) / 2;
  for (u32 i = 0; i < a->count; i++) {
    const s32 ca = a->coloursA[i], cb = a->coloursB[i];
    // The three 5-bit channels are mixed apart, since a mix of the packed value would carry from
    // one into the next.
    const s32 r = Mix(ca & 31, cb & 31, w), g = Mix(ca >> 5 & 31, cb >> 5 & 31, w),
              b = Mix(ca >> 10 & 31, cb >> 10 & 31, w);
    a->work[i] = (u16)(r | g << 5 | b << 10);
  }
}

static void Blink(BlinkPalAnm *a) {
  const u32 entry = a->counter / FRAMES_PER_ENTRY;
  const bool on = entry < PATTERN_ENTRIES && sBlinkPattern[entry] != 0;  // entry 4 is off
  std::memcpy(a->work, on ? a->coloursA : a->coloursB, a->count * 2u);
  // Stops at the limit, so BlinkPalAnm_IsBlinkEnd stays true until a mode is started again.
  if (a->counter < BLINK_PAL_BLINK_FRAMES) a->counter++;
}

void BlinkPalAnm_Main(BlinkPalAnm *a) {
  if (a->mode == BLINK_PAL_MODE_WAVE) Wave(a);
  else if (a->mode == BLINK_PAL_MODE_BLINK) Blink(a);
  // A full queue drops this frame's upload.
  QVS_GfdRegisterNewVramTransferTask(a->transferType, a->firstColour * 2u, a->work, a->count * 2u);
}

void BlinkPalAnm_InitAnime(BlinkPalAnm *a) {
  a->counter = 0;
  a->mode = BLINK_PAL_MODE_WAVE;
}

// Starts the wave part-way through. The step is added before mixing, so 0x8000 is first shown as
// 0x8400.
void BlinkPalAnm_SetAnimeCount(BlinkPalAnm *a, u16 counter) {
  a->counter = counter;
  a->mode = BLINK_PAL_MODE_WAVE;
}

void BlinkPalAnm_StartBlink(BlinkPalAnm *a) {
  a->counter = 0;
  a->mode = BLINK_PAL_MODE_BLINK;
}

BOOL BlinkPalAnm_IsBlinkEnd(const BlinkPalAnm *a) {
  return a->mode != BLINK_PAL_MODE_WAVE && a->counter == BLINK_PAL_BLINK_FRAMES;
}

} // namespace QZ_NS
