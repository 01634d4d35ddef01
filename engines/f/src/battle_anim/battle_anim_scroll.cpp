// Per-line scroll effects (the vertical-blank controller and the two
// contexts on it), the palette fade task and the grey-out of the battle
// background's palettes.
#include "f/battle_anim_scroll.h"

#include <cstring>

#include "gx/gx_hw.h"
#include "hw/sim_hw.h"

#include "f/battle_anim_system.h"
#include "f/heap.h"
#include "f/palette.h"
#include "f/screen_scroll.h"
#include "f/services.h"
#include "f/sys_task.h"

namespace QZ_NS {

// The context is allocated and cleared as a fixed 1600 bytes, so a struct grown past that would
// write beyond its heap block; this stops the build instead.
static_assert(sizeof(CustomBgScrollContext) <= 1600);

namespace {

constexpr u32 kLines = 192, kGreyColours = 128, kGreyColoursContest = 48;

// Swaps on each run while enabled and leaves a mark for OnVBlank. Once disabled, it stops the
// transfer here, on every run until the task is removed.
void PostVBlank(SysTask *, void *param) {
  auto *c = (VBlankDMAController *)param;
  if (c->dmaEnabled == 1) {
    c->swapPending = 1;
    c->swapBuffers(c->userData);
  } else {
    BufferManager_StopDMA();
  }
}

// Restarts the transfer only if a swap came since the last restart, so each doDMA here answers one
// swap.
void OnVBlank(SysTask *, void *param) {
  auto *c = (VBlankDMAController *)param;
  if (c->dmaEnabled == 1 && c->swapPending == 1) {
    c->doDMA(c->userData);
    c->swapPending = 0;
  }
}

void CustomDoDMA(void *userData) {
  auto *c = (CustomBgScrollContext *)userData;
  BufferManager_StopDMA();
  BufferManager_StartDMA(BufferManager_GetReadBuffer(c->bufferManager), c->destRegister, 4, 1);
}

// Restarts the transfer straight after the swap, because the one already running reads the buffer
// that has just become the write buffer.
void CustomSwapBuffers(void *userData) {
  BufferManager_SwapBuffers(((CustomBgScrollContext *)userData)->bufferManager);
  CustomDoDMA(userData);
}

void WaveSwapBuffers(void *userData) {
  auto *c = (BgScrollContext *)userData;
  ScreenScrollManager_SwapBuffers(c->scrollManager);
  ScreenScrollManager_RestartDMA(c->scrollManager);
}

void WaveDoDMA(void *userData) { ScreenScrollManager_RestartDMA(((BgScrollContext *)userData)->scrollManager); }

// currentFrac is blended first and advanced afterwards, so the start and the end value both reach
// the palette. With delay 2 a blend comes on every second run, with 0 or 1 on every run.
void FadeTask(SysTask *, void *param) {
  auto *c = (PaletteFadeContext *)param;
  if (!c->active) return;
  c->delayCounter++;
  if ((s8)c->delayCounter < (s8)c->delay) return;
  c->delayCounter = 0;
  PaletteData_Blend(c->paletteData, (u32)c->bufferID, c->startIndex, c->count, c->currentFrac, c->color);
  if (c->currentFrac == c->endFrac) {
    c->active = 0;
    return;
  }
  // Worked out as s32 so that a step past the end shows before narrowing: 15 + 3 gives 18 and is
  // held at 16, and 2 - 3 gives -1 and is held at 0, where a u8 would wrap to 255.
  const s32 next = c->currentFrac + c->step;
  if (c->step > 0) c->currentFrac = next > c->endFrac ? c->endFrac : (u8)next;
  else c->currentFrac = next < c->endFrac ? c->endFrac : (u8)next;
}

}  // namespace

// Both tasks keep the pointer to `c`, so it must stay in place until VBlankDMAController_Deinit
// removes them.
void VBlankDMAController_Init(VBlankDMAController *c, void *userData, void (*swapBuffers)(void *),
                              void (*doDMA)(void *)) {
  c->dmaEnabled = 1;
  c->swapPending = 0;
  c->swapBuffers = swapBuffers;
  c->doDMA = doDMA;
  c->userData = userData;
  c->postVBlankTask = SysTask_ExecuteAfterVBlank(PostVBlank, c, 0);
  c->vblankTask = SysTask_ExecuteOnVBlank(OnVBlank, c, 0);
}

// Only the flag changes here: the transfer runs on until PostVBlank next runs.
void VBlankDMAController_DisableDMA(VBlankDMAController *c) { c->dmaEnabled = 0; }

void VBlankDMAController_Deinit(VBlankDMAController *c) {
  if (c->postVBlankTask) SysTask_Done(c->postVBlankTask);
  if (c->vblankTask) SysTask_Done(c->vblankTask);
  c->postVBlankTask = c->vblankTask = nullptr;
  // With PostVBlank gone, the controller has nothing left that would stop the running transfer
  // later.
  BufferManager_StopDMA();
}

CustomBgScrollContext *CustomBgScrollContext_New(void *destRegister, u32 fillValue, u32 heapID) {
  auto *c = (CustomBgScrollContext *)Heap_Alloc(heapID, 1600);
  if (!c) return ErrorHandling_AssertFail(), nullptr;
  std::memset(c, 0, 1600);
  c->bufferManager = BufferManager_New(heapID, c->buffers[0], c->buffers[1]);
  if (!c->bufferManager) ErrorHandling_AssertFail();
  c->destRegister = destRegister;
  // Both buffers start filled, so whichever is read first gives every line the same value.
  for (u32 i = 0; i < kLines; i++) c->buffers[0][i] = c->buffers[1][i] = fillValue;
  VBlankDMAController_Init(&c->controller, c, CustomSwapBuffers, CustomDoDMA);
  return c;
}

u32 *CustomBgScrollContext_GetWriteBuffer(CustomBgScrollContext *c) {
  return c->bufferManager ? (u32 *)BufferManager_GetWriteBuffer(c->bufferManager) : c->buffers[0];
}

void CustomBgScrollContext_Stop(CustomBgScrollContext *c) {
  if (!c) return ErrorHandling_AssertFail();
  VBlankDMAController_DisableDMA(&c->controller);
}

void CustomBgScrollContext_Free(CustomBgScrollContext *c) {
  if (!c) return ErrorHandling_AssertFail();
  // The tasks and the transfer go first: they use the buffer manager and read the buffers inside
  // this block.
  VBlankDMAController_Deinit(&c->controller);
  if (c->bufferManager) BufferManager_Delete(c->bufferManager);
  Heap_Free(c);
}

BgScrollContext *BgScrollContext_New(u8 startLine, u8 endLine, u16 angleStep, FX_fx32 amplitude, u16 speed,
                                     u32 bgLayer, u32 priority, u32 initialValue, u32 heapID) {
  auto *c = (BgScrollContext *)Heap_Alloc(heapID, sizeof(BgScrollContext));
  if (!c) return ErrorHandling_AssertFail(), nullptr;
  std::memset(c, 0, sizeof *c);
  void *reg = BattleAnimUtil_GetHOffsetRegisterForBg(bgLayer);
  c->scrollManager = ScreenScrollManager_New(heapID);
  if (!c->scrollManager) {
    ErrorHandling_AssertFail();
    Heap_Free(c);
    return nullptr;
  }
  ScreenScrollManager_ScrollX(c->scrollManager, startLine, endLine, angleStep, amplitude, (s16)speed, reg,
                              initialValue, priority);
  // Comes last, so the callbacks find scrollManager already set.
  VBlankDMAController_Init(&c->controller, c, WaveSwapBuffers, WaveDoDMA);
  return c;
}

u32 *BgScrollContext_GetWriteBuffer(BgScrollContext *c) { return ScreenScrollManager_GetWriteBuffer(c->scrollManager); }

void BgScrollContext_Stop(BgScrollContext *c) {
  if (!c) return ErrorHandling_AssertFail();
  VBlankDMAController_DisableDMA(&c->controller);
}

void BgScrollContext_Free(BgScrollContext *c) {
  if (!c) return ErrorHandling_AssertFail();
  VBlankDMAController_Deinit(&c->controller);
  if (c->scrollManager) ScreenScrollManager_Delete(c->scrollManager);
  Heap_Free(c);
}

// Layers 0-3 only: a larger number reads layer 0's pair rather than a
// register past the four.
void *BattleAnimUtil_GetHOffsetRegisterForBg(u32 bgLayer) { return s_ioreg9 + GX_REG_BG0OFS + 4 * (bgLayer & 3); }

// The masks keep a negative offset in its own half: horizontal -1 with vertical 2 gives
// 0x0002FFFF.
u32 BattleAnimUtil_MakeBgOffsetValue(u32 hOffset, u32 vOffset) { return (vOffset & 0xFFFF) << 16 | (hOffset & 0xFFFF); }

PaletteFadeContext *PaletteFadeContext_New(PaletteData *paletteData, u32 heapID, s32 bufferID, u16 startIndex,
                                           u16 count, u8 delay, s8 step, u8 startFrac, u8 endFrac, u16 color,
                                           u32 taskPriority) {
  auto *c = (PaletteFadeContext *)Heap_Alloc(heapID, sizeof(PaletteFadeContext));
  if (!c) return ErrorHandling_AssertFail(), nullptr;
  c->active = 1;
  c->bufferID = bufferID;
  c->startIndex = startIndex;
  c->count = count;
  c->color = color;
  c->startFrac = startFrac;
  c->endFrac = endFrac;
  c->currentFrac = startFrac;
  // `step` is given as a size and takes its sign from the direction: 16 to 0 with step 2 stores
  // -2. Equal fractions blend once and finish.
  c->step = (s8)(startFrac < endFrac ? step : -step);
  c->delay = delay;
  // Starting at `delay` rather than 0 makes the first run blend at once.
  c->delayCounter = delay;
  c->paletteData = paletteData;
  c->task = SysTask_Start(FadeTask, c, taskPriority);
  return c;
}

BOOL PaletteFadeContext_IsActive(PaletteFadeContext *c) { return c->active; }

void PaletteFadeContext_Free(PaletteFadeContext *c) {
  if (!c) return ErrorHandling_AssertFail();
  // The task holds this pointer, so it is removed before the memory goes, even halfway through a
  // fade.
  if (c->task) SysTask_Done(c->task);
  Heap_Free(c);
}

void BattleAnimUtil_ConvertColorsToGrayscale(u16 *colors, u32 count) {
  for (u32 i = 0; i < count; i++) {
    const u32 c = colors[i];
    // The weights add up to 256, so white stays 31 after the shift; pure red gives 76 * 31 >> 8 =
    // 9, written to all three channels as 0x2529.
    const u32 g = (76 * (c & 31) + 151 * ((c >> 5) & 31) + 29 * ((c >> 10) & 31)) >> 8;
    colors[i] = (u16)(g | g << 5 | g << 10);
  }
}

void BattleAnimUtil_MakeBgPalsGrayscale(BattleAnimSystem *system) {
  PaletteData *data = BattleAnimSystem_GetPaletteData(system);
  u32 colours = BattleAnimSystem_IsContest(system) ? kGreyColoursContest : kGreyColours;
  // Never past a buffer smaller than the background's palettes.
  if (!data || !data->buffers[0].faded) return;
  // The size is in bytes and a colour takes two, so 64 bytes allow 32 colours.
  if (colours > data->buffers[0].size / 2) colours = data->buffers[0].size / 2;
  BattleAnimUtil_ConvertColorsToGrayscale(data->buffers[0].faded, colours);
}

// The count matches the one used for greying and is passed doubled, as bytes: 256, or 96 in a
// contest.
void BattleAnimUtil_ReturnBgPalsToNormal(BattleAnimSystem *system) {
  const u32 colours = BattleAnimSystem_IsContest(system) ? kGreyColoursContest : kGreyColours;
  PaletteData_CopyBuffer(BattleAnimSystem_GetPaletteData(system), 0, 0, 0, 0, (u16)(colours * 2));
}

}  // namespace QZ_NS
