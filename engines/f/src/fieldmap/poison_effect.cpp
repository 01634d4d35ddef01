// The poison flash: an update task writes each frame's table of line
// offsets, the vertical blank swaps it in and the horizontal blank sets
// the 3D layer's offset of the next line from it.
#include "f/poison_effect.h"

#include <cstring>
#include <initializer_list>

#include "gx/g3x.h"
#include "gx/gx_disp.h"

#include "f/hblank_system.h"
#include "f/heap.h"
#include "f/screen_scroll.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/sys_task.h"

namespace QZ_NS {

namespace {

constexpr u32 TASK_PRIORITY = 1024, PHASE_FRAMES = 3, DIVISOR = 3;

// Deletes the tasks that exist and nulls their pointers, so a second call finds nothing to delete.
// The layer offset goes back to 0, or the last line's shift would stay on screen.
void Stop(PoisonEffect *e) {
  if (e->hBlankTask) HBlankTask_Delete(e->hBlankTask);
  for (SysTask *task : {e->update, e->vBlankClear, e->vBlankSwap})
    if (task) SysTask_Done(task);
  e->hBlankTask = nullptr;
  e->update = e->vBlankClear = e->vBlankSwap = nullptr;
  e->active = 0;
  G3X_SetHOffset(0);
}

void Fill(PoisonEffect *e, s32 amplitude) { PoisonEffect_Fill((s16 *)BufferManager_GetWriteBuffer(e->buffers), amplitude); }

// Phase 0 sets the countdown to 3. Phase 1 then fills with amplitudes 1, 2 and 3, phase 2 with 2,
// 1 and 0, and the tick after that stops the effect, eight ticks in all.
void PoisonEffect_Update(SysTask *, void *param) {
  auto *e = (PoisonEffect *)param;
  switch (e->phase) {
  case 0:
    e->countdown = PHASE_FRAMES;
    e->phase = 1;
    break;
  case 1:
    e->countdown--;
    Fill(e, PHASE_FRAMES - e->countdown);
    if (e->countdown > 0) break;
    e->countdown = PHASE_FRAMES;
    e->phase = 2;
    break;
  case 2:
    e->countdown--;
    Fill(e, e->countdown);
    if (e->countdown <= 0) e->phase = 3;
    break;
  default:
    // This runs inside the update task, which Stop ends along with the others.
    Stop(e);
    break;
  }
}

void PoisonEffect_ClearOnVBlank(SysTask *, void *param) {
  auto *e = (PoisonEffect *)param;
  // Clearing ready holds the horizontal blank back until the swap has been made. The swap has to
  // come after this task: in the other order ready would end the blank at 0 and no line would be
  // shifted.
  e->ready = 0;
  G3X_SetHOffset(0);
}

void PoisonEffect_SwapOnVBlank(SysTask *, void *param) {
  auto *e = (PoisonEffect *)param;
  if (!e->active) return;
  BufferManager_SwapBuffers(e->buffers);
  e->ready = 1;
}

void ov5_021EF6CC(PoisonEffect *e) {
  const s32 v = GX_GetVCount();
  // Lines past the table have no entry, so they leave here before the lookup.
  if (v >= (s32)POISON_LINES) return;
  const auto *offsets = (const s16 *)BufferManager_GetReadBuffer(e->buffers);
  // The offset set now takes effect on the line about to be drawn, hence v + 1. The last line has
  // no successor in the table and uses entry 0.
  if (GX_IsHBlank()) G3X_SetHOffset(offsets[v == (s32)POISON_LINES - 1 ? 0 : v + 1]);
}

}  // namespace

PoisonEffect *ov5_021EF4BC(u32 heapId, HBlankSystem *hBlankSystem) {
  auto *e = (PoisonEffect *)Heap_Alloc(heapId, sizeof(PoisonEffect));
  if (!e) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  std::memset(e, 0, sizeof *e);
  e->hBlankSystem = hBlankSystem;
  // Both buffers are arrays inside the effect, so ov5_021EF4F8 deletes the manager before it frees
  // the effect.
  e->buffers = BufferManager_New(heapId, e->offsets[0], e->offsets[1]);
  return e;
}

void ov5_021EF4F8(PoisonEffect *effect) {
  if (!effect) return;
  if (effect->active) Stop(effect);
  if (effect->buffers) BufferManager_Delete(effect->buffers);
  Heap_Free(effect);
}

void Field_DoPoisonEffect(void *record) {
  auto *e = (PoisonEffect *)record;
  if (!e || !e->buffers || !e->hBlankSystem) return;
  // One flash at a time: starting again would overwrite the task pointers that Stop needs.
  if (e->active) {
    ErrorHandling_AssertFail();
    return;
  }
  e->hBlankTask = HBlankSystem_StartTask(e->hBlankSystem, ov5_021EF634, e);
  e->update = SysTask_Start(PoisonEffect_Update, e, TASK_PRIORITY);
  e->vBlankClear = SysTask_ExecuteOnVBlank(PoisonEffect_ClearOnVBlank, e, TASK_PRIORITY);
  e->vBlankSwap = SysTask_ExecuteOnVBlank(PoisonEffect_SwapOnVBlank, e, TASK_PRIORITY);
  std::memset(e->offsets, 0, sizeof e->offsets);
  // Set after both tables are zeroed, because the swap and the horizontal blank do nothing until
  // active is set.
  e->active = 1;
  e->phase = 0;
  Sound_PlayEffect(SE_POISON);
}

void PoisonEffect_Fill(s16 *offsets, s32 amplitude) {
  const s32 a = amplitude * (s32)DIVISOR / (s32)DIVISOR;
  bool positive = true;
  for (u32 line = 0; line < POISON_LINES; line++) {
    if (line % POISON_BAND == 0) positive = !positive;
    offsets[line] = (s16)(positive ? a : -a);
  }
}

void ov5_021EF634(HBlankTask *, void *effect) {
  auto *e = (PoisonEffect *)effect;
  if (e->active && e->ready) ov5_021EF6CC(e);
}

}  // namespace QZ_NS
