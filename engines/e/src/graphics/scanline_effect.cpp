// The wave task writes the active table during the frame; the caller's
// vertical-blank task swaps the tables and restarts the DMA from the other
// one, so the table shown is never the one being written.
#include "e/scanline_effect.h"

#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "mi/mi_dma.h"
#include "os/os_init.h"

#include "e/heap.h"
#include "e/sys_task.h"
#include "e/system.h"

namespace QZ_NS {

namespace {

// Makes a sine wave run down the screen by feeding a hardware register a new value at each
// horizontal blank. sub_02014AD8 makes the effect, and sub_02014B08 works out the wave and starts
// WaveTask, which adds the wave to the active table. For each frame sub_02014C08 swaps the tables
// and refills the new active one, and sub_02014C40 restarts the DMA from the other. Those two do
// nothing while no task runs. sub_02014BD8 ends the effect and frees it.
enum : s32 { PHASE_TURN = 19200, DMA_CHANNEL = 0 };

void FillTable(u32 *table, u32 value) {
  for (u32 i = 0; i < SCANLINE_LINES; i++) table[i] = value;
}

void WaveTask(SysTask *, void *arg) {
  ScanlineEffect *e = static_cast<ScanlineEffect *>(arg);
  u32 *table = static_cast<u32 *>(sub_02014A4C(e->swapper));
  // The phase counts hundredths of a line, so 250 starts at entry 2 of the wave.
  u32 index = e->phase / 100;
  for (u32 i = e->firstLine; i <= e->lastLine; i++) {
    // Only the low half takes the wave, wrapping within 16 bits: 0x00050002 with -3 becomes
    // 0x0005FFFF. The sum builds on what the table holds, so the table must be refilled with the
    // base value before the next pass.
    const u32 low = (table[i] + (u32)(s32)e->wave[index]) & 0xFFFF;
    table[i] = (table[i] & 0xFFFF0000u) | low;
    index = (index + 1) % SCANLINE_LINES;
  }
  // A signed 16-bit sum, brought back into one turn whatever the speed (a
  // phase past it would index past the wave).
  s32 phase = (s16)(u16)((u32)e->phase + (u32)(s32)e->phaseSpeed) % PHASE_TURN;
  // A phase of 100 with a speed of -300 gives -200, then 19000.
  if (phase < 0) phase += PHASE_TURN;
  e->phase = (u16)phase;
}

} // namespace

// The swapper borrows both buffers; sub_02014A38 frees the swapper alone.
LineBufferSwapper *sub_02014A08(u32 heapId, void *buffer0, void *buffer1) {
  LineBufferSwapper *s = static_cast<LineBufferSwapper *>(Heap_Alloc(heapId, sizeof(LineBufferSwapper)));
  if (!s) return nullptr;
  s->buffers[0] = buffer0;
  s->buffers[1] = buffer1;
  s->activeIndex = 0;
  s->swapEnabled = 1;
  return s;
}

void sub_02014A38(LineBufferSwapper *swapper) {
  if (!swapper) {
    QJX_AssertFail();
    return;
  }
  Heap_Free(swapper);
}

void *sub_02014A4C(LineBufferSwapper *swapper) { return swapper->buffers[swapper->activeIndex]; }
void *sub_02014A60(LineBufferSwapper *swapper) { return swapper->buffers[swapper->activeIndex ^ 1]; }
void sub_02014A78(LineBufferSwapper *swapper, BOOL enabled) { swapper->swapEnabled = enabled ? 1 : 0; }

void sub_02014A8C(LineBufferSwapper *swapper) {
  if (swapper && swapper->swapEnabled) swapper->activeIndex ^= 1;
}

void sub_02014AA0(void) {
  MI_StopDma(DMA_CHANNEL);
  MI_WaitDma(DMA_CHANNEL);
}

void sub_02014AB0(const void *src, void *dest, u32 bytesPerLine, u32 mode) {
  if (mode == 1)
    MI_HBlankDmaCopy32(DMA_CHANNEL, src, dest, bytesPerLine);
  else
    MI_HBlankDmaCopy16(DMA_CHANNEL, src, dest, bytesPerLine);
}

ScanlineEffect *sub_02014AD8(u32 heapId) {
  ScanlineEffect *e = static_cast<ScanlineEffect *>(Heap_Alloc(heapId, sizeof(ScanlineEffect)));
  if (!e) return nullptr;
  std::memset(e, 0, sizeof *e);
  e->swapper = sub_02014A08(heapId, e->lines0, e->lines1);
  if (!e->swapper) {
    Heap_Free(e);
    return nullptr;
  }
  return e;
}

void sub_02014B08(ScanlineEffect *effect, u8 firstLine, u8 lastLine, u16 angleStep, FX_fx32 amplitude, s16 phaseSpeed,
                  void *destRegister, u32 baseValue, u32 taskPriority) {
  if (!effect || effect->task) {
    QJX_AssertFail();
    return;
  }
  // The wave stays inside the table.
  if (lastLine >= SCANLINE_LINES) lastLine = SCANLINE_LINES - 1;
  if (firstLine > lastLine) firstLine = lastLine;
  effect->firstLine = firstLine;
  effect->lastLine = lastLine;
  effect->phaseSpeed = phaseSpeed;
  effect->destRegister = destRegister;
  effect->baseValue = baseValue;
  effect->phase = 0;
  u16 angle = 0;
  // The product is rounded to 12 fraction bits, then cut down to a whole number towards minus
  // infinity: an amplitude of 10240 (2.5) peaks at 2 and -3.
  for (u32 i = 0; i < SCANLINE_LINES; i++, angle = (u16)(angle + angleStep))
    effect->wave[i] = (s16)((((s64)FX_SinIdx(angle) * amplitude + 2048) >> 12) >> 12);
  effect->task = SysTask_CreateOnMainQueue(WaveTask, effect, taskPriority);
  FillTable(effect->lines0, baseValue);
  FillTable(effect->lines1, baseValue);
}

u32 *sub_02014BF8(ScanlineEffect *effect) { return static_cast<u32 *>(sub_02014A4C(effect->swapper)); }

void sub_02014C08(ScanlineEffect *effect) {
  if (!effect->task) return;
  sub_02014A8C(effect->swapper);
  // WaveTask adds to this table, so the wave from its last use has to go first.
  FillTable(sub_02014BF8(effect), effect->baseValue);
}

void sub_02014C40(ScanlineEffect *effect) {
  if (!effect->task) return;
  // A horizontal-blank DMA has moved on down its table, so it is stopped and begun again from the
  // top.
  sub_02014AA0();
  const void *inactive = sub_02014A60(effect->swapper);
  DC_FlushRange(inactive, SCANLINE_LINES * sizeof(u32));
  sub_02014AB0(inactive, effect->destRegister, sizeof(u32), 1);
}

void sub_02014B9C(ScanlineEffect *effect) {
  if (!effect->task) return;
  SysTask_Destroy(effect->task);
  effect->task = nullptr;
  std::memset(sub_02014BF8(effect), (u8)effect->baseValue, SCANLINE_LINES * sizeof(u32));
}

void sub_02014BD8(ScanlineEffect *effect) {
  if (!effect) {
    QJX_AssertFail();
    return;
  }
  sub_02014B9C(effect);
  // The DMA reads from the tables inside the effect, so it must stop before the memory goes.
  sub_02014AA0();
  sub_02014A38(effect->swapper);
  Heap_Free(effect);
}

} // namespace QZ_NS
