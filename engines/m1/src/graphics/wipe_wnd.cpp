// The wipes' windows: register writes at once or at the next V-blank, the
// two-slot H-blank registry whose changes can wait for a frame boundary,
// and the double-buffered per-line tables of the span and mask windows.
#include "m1/wipe.h"

#include <cstring>
#include <type_traits>

#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"
#include "base/machine_mem.h"

#include "m1/main.h"

namespace QZ_NS {

// Puts the wipes' windows on the hardware and keeps their per-line data. A window change is
// written at once or stored in a request record that a one-shot V-blank task applies. One shared
// H-blank task calls two slots, one a screen, whose callbacks set the window for the coming line
// from a current table, while the wipes draw into a next table that is copied over at V-blank.
// Owners must remove their slot and cancel their copy before freeing a window's work, since tasks
// and slots keep bare pointers to it.
QZ_MACHDATA char wipe_wnd_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "wipe_wnd_sFileName", wipe_wnd_sFileName, "u8")
QZ_MACHBSS static QJL_TCB *sWipeHBlankTask;

namespace {

enum : u32 {
  REQUEST_PRIORITY = 1,
  HBLANK_PRIORITY = 0,
  ADD_PRIORITY = 1024,
  REMOVE_PRIORITY = 2048,
  COPY_PRIORITY = 1023,
};

using WipeVisibleRequest = std::remove_all_extents_t<decltype(WipeWndRequests::visible)>;
using WipeInsideRequest = std::remove_all_extents_t<decltype(WipeWndRequests::inside)>;
using WipeOutsideRequest = std::remove_all_extents_t<decltype(WipeWndRequests::outside)>;
using WipePositionRequest = std::remove_all_extents_t<decltype(WipeWndRequests::position)>;

// Any non-zero value counts as 1, which also keeps the index inside the two-entry request arrays.
u32 ScreenOf(u32 screen) { return screen ? 1 : 0; }
u32 WindowOf(u32 window) { return window ? 1 : 0; }

// The four apply tasks read their record when they run, not when they are queued. Two requests for
// the same record before a V-blank therefore both write the newer values. task is null when
// AtVBlank runs them directly.
void ApplyVisibleTask(QJL_TCB *task, void *data) {
  const auto *r = (const WipeVisibleRequest *)data;
  WipeWnd_SetVisible((u32)r->mask, (u32)r->screen);
  if (task) QJL_TCBRemove(task);
}
void ApplyInsideTask(QJL_TCB *task, void *data) {
  const auto *r = (const WipeInsideRequest *)data;
  WipeWnd_SetInsidePlane((u32)r->mask, (u32)r->effect, (u32)r->window, (u32)r->screen);
  if (task) QJL_TCBRemove(task);
}
void ApplyOutsideTask(QJL_TCB *task, void *data) {
  const auto *r = (const WipeOutsideRequest *)data;
  WipeWnd_SetOutsidePlane((u32)r->mask, (u32)r->effect, (u32)r->screen);
  if (task) QJL_TCBRemove(task);
}
void ApplyPositionTask(QJL_TCB *task, void *data) {
  const auto *r = (const WipePositionRequest *)data;
  WipeWnd_SetPosition(r->x1, r->y1, r->x2, r->y2, (u32)r->window, (u32)r->screen);
  if (task) QJL_TCBRemove(task);
}

// A task the V-blank manager has no room for runs at once: a frame early
// rather than never.
QJL_TCB *AtVBlank(QJL_TCBFunc run, void *data, u32 priority) {
  // A null result means the function has already run, so a caller has no task to keep or remove.
  QJL_TCB *task = QJL_VBlankTCBAdd(run, data, priority);
  if (!task) run(nullptr, data);
  return task;
}

// Fills idle slots so that RunSlots can call both without a test.
void NoLine(void *, u32) {}

void RunSlots(QJL_TCB *, void *data) {
  auto *registry = (WipeHBlank *)data;
  for (u32 slot = 0; slot < 2; slot++) registry->slots[slot].callback(registry->slots[slot].data, slot);
}

// A change of a slot queued for the next V-blank, freed by its own run.
struct HBlankChange {
  WipeHBlank *registry;
  // Kept as a pointer, so the work behind it must live until the change has run or
  // WipeHBlank_Remove has dropped it.
  void *data;
  WipeHBlankFunc callback;
  u32 slot;
  u32 add;
};

// Empties the task's place in pending for a later change.
void Forget(WipeHBlank *registry, QJL_TCB *task) {
  for (QJL_TCB *&p : registry->pending)
    if (p == task) p = nullptr;
}

void RunChange(QJL_TCB *task, void *data) {
  auto *c = (HBlankChange *)data;
  if (task) {
    // Must come before the change is applied. WipeHBlank_Remove frees every pending change of its
    // slot, and one still listed would be freed there and again below.
    Forget(c->registry, task);
    QJL_TCBRemove(task);
  }
  if (c->add) WipeHBlank_Add(c->registry, c->data, c->callback, c->slot);
  else WipeHBlank_Remove(c->registry, c->slot);
  QJL_HeapFree(c);
}

void QueueChange(WipeHBlank *registry, void *data, WipeHBlankFunc callback, u32 slot, bool add, HeapID heap) {
  QJL_TCB **free = nullptr;
  // Takes the first empty place. It is filled after the task is queued, so a change that runs at
  // once is never listed.
  for (QJL_TCB *&p : registry->pending)
    if (!p && !free) free = &p;
  // Every slot's changes fit in the queue; one past it, or one the heap
  // has no room for, is applied at once rather than lost.
  auto *c = free ? (HBlankChange *)QJL_HeapAllocate((HeapID)(heap | HEAPID_TAIL), sizeof(HBlankChange), TRUE,
                                                    wipe_wnd_sFileName, __LINE__)
                 : nullptr;
  if (!c) {
    if (add) WipeHBlank_Add(registry, data, callback, slot);
    else WipeHBlank_Remove(registry, slot);
    return;
  }
  *c = {registry, data, callback ? callback : NoLine, slot, add ? 1u : 0u};
  // Run at once when there is no room, which frees it.
  if (QJL_TCB *task = AtVBlank(RunChange, c, add ? ADD_PRIORITY : REMOVE_PRIORITY)) *free = task;
}

// The line the coming H-blank leads into: after 191 comes 0; from 192 on
// (the vertical blank) none.
u32 TargetLine(void) {
  const s32 line = GX_GetVCount();
  if (line >= (s32)WIPE_SCAN_LINES) return WIPE_SCAN_LINES;
  return line == (s32)WIPE_SCAN_LINES - 1 ? 0 : (u32)line + 1;
}

// The slot number is ignored, as the work knows its own screen.
void ScanLine(void *data, u32) { WipeScanWnd_HBlank((WipeScanWnd *)data); }
void MaskLine(void *data, u32) { WipeLineWnd_HBlank((WipeLineWnd *)data); }

void CopyMasks(QJL_TCB *task, void *data) {
  auto *work = (WipeLineWnd *)data;
  // Both records are copied, whatever count says.
  for (WipeLineRecord &r : work->records) std::memcpy(r.mask, r.nextMask, sizeof r.mask);
  // Null again, which lets the next WipeLineWnd_StartCopy queue a task.
  work->copyTask = nullptr;
  if (task) QJL_TCBRemove(task);
}

}  // namespace

// ---------------------------------------------------------------- registers

void WipeWnd_SetVisible(u32 mask, u32 screen) {
  // Bit 0 is window 0, bit 1 window 1 and bit 2 the sprite window.
  if (ScreenOf(screen)) GXS_SetVisibleWnd(mask & 7);
  else GX_SetVisibleWnd(mask & 7);
}

void WipeWnd_SetInsidePlane(u32 mask, u32 effect, u32 window, u32 screen) {
  // Bits 0 to 4 are the four backgrounds and the sprites, and bit 5 allows colour effects: 0x3F
  // gives layers 0x1F with blending on. A non-zero effect turns blending on without the bit.
  const u32 layers = mask & 0x1F;
  const BOOL blend = effect != 0 || (mask & 0x20) != 0;
  if (ScreenOf(screen)) {
    if (WindowOf(window)) G2S_SetWnd1InsidePlane(layers, blend);
    else G2S_SetWnd0InsidePlane(layers, blend);
  } else if (WindowOf(window)) {
    G2_SetWnd1InsidePlane(layers, blend);
  } else {
    G2_SetWnd0InsidePlane(layers, blend);
  }
}

void WipeWnd_SetOutsidePlane(u32 mask, u32 effect, u32 screen) {
  const u32 layers = mask & 0x1F;
  const BOOL blend = effect != 0 || (mask & 0x20) != 0;
  if (ScreenOf(screen)) G2S_SetWndOutsidePlane(layers, blend);
  else G2_SetWndOutsidePlane(layers, blend);
}

void WipeWnd_SetPosition(s16 x1, s16 y1, s16 x2, s16 y2, u32 window, u32 screen) {
  // The registers take 8 bits a side, so 192 passes as it is while 256 would wrap to 0.
  const u32 a = (u32)x1 & 0xFF, b = (u32)y1 & 0xFF, c = (u32)x2 & 0xFF, d = (u32)y2 & 0xFF;
  if (ScreenOf(screen)) {
    if (WindowOf(window)) G2S_SetWnd1Position(a, b, c, d);
    else G2S_SetWnd0Position(a, b, c, d);
  } else if (WindowOf(window)) {
    G2_SetWnd1Position(a, b, c, d);
  } else {
    G2_SetWnd0Position(a, b, c, d);
  }
}

void WipeWnd_SetVisibleAtVBlank(WipeWndRequests *requests, u32 mask, u32 screen) {
  // The record belongs to the caller and must stay in place until the V-blank has passed.
  WipeVisibleRequest &r = requests->visible[ScreenOf(screen)];
  r = {(s32)mask, (s32)screen};
  AtVBlank(ApplyVisibleTask, &r, REQUEST_PRIORITY);
}

void WipeWnd_SetInsidePlaneAtVBlank(WipeWndRequests *requests, u32 mask, u32 effect, u32 window, u32 screen) {
  // Kept per screen and window, while the outside plane has one record a screen because both
  // windows share it.
  WipeInsideRequest &r = requests->inside[ScreenOf(screen)][WindowOf(window)];
  r = {(s32)mask, (s32)effect, (s32)window, (s32)screen};
  AtVBlank(ApplyInsideTask, &r, REQUEST_PRIORITY);
}

void WipeWnd_SetOutsidePlaneAtVBlank(WipeWndRequests *requests, u32 mask, u32 effect, u32 screen) {
  WipeOutsideRequest &r = requests->outside[ScreenOf(screen)];
  r = {(s32)mask, (s32)effect, (s32)screen};
  AtVBlank(ApplyOutsideTask, &r, REQUEST_PRIORITY);
}

void WipeWnd_SetPositionAtVBlank(WipeWndRequests *requests, s16 x1, s16 y1, s16 x2, s16 y2, u32 window,
                                 u32 screen) {
  WipePositionRequest &r = requests->position[ScreenOf(screen)][WindowOf(window)];
  r = {x1, y1, x2, y2, (s32)window, (s32)screen};
  AtVBlank(ApplyPositionTask, &r, REQUEST_PRIORITY);
}

void WipeSub_SetWnd(WipeWndRequests *requests, u32 inside, u32 outside, u32 window, u32 screen, s16 x1, s16 y1,
                    s16 x2, s16 y2, BOOL deferred) {
  // Direct writes show from the line being drawn, so outside the vertical blank the change can
  // fall in mid-frame.
  if (!deferred) {
    WipeWnd_SetInsidePlane(inside, 0, window, screen);
    WipeWnd_SetOutsidePlane(outside, 0, screen);
    WipeWnd_SetPosition(x1, y1, x2, y2, window, screen);
    return;
  }
  WipeWnd_SetInsidePlaneAtVBlank(requests, inside, 0, window, screen);
  WipeWnd_SetOutsidePlaneAtVBlank(requests, outside, 0, screen);
  WipeWnd_SetPositionAtVBlank(requests, x1, y1, x2, y2, window, screen);
}

void WipeSub_SetWndVisible(WipeWndRequests *requests, u32 mask, u32 screen, BOOL deferred) {
  if (deferred) WipeWnd_SetVisibleAtVBlank(requests, mask, screen);
  else WipeWnd_SetVisible(mask, screen);
}

// An in wipe ends with the windows off; an out wipe with an empty window 0
// over the backdrop alone.
void WipeSub_ResetWnd(u32 out, WipeWndRequests *requests, u32 screen) {
  if (!out) {
    WipeWnd_SetVisibleAtVBlank(requests, 0, screen);
    return;
  }
  // Mask 1 also turns window 1 off, for the patterns that used it. With window 0 empty, every
  // pixel counts as outside and shows the backdrop alone.
  WipeWnd_SetVisibleAtVBlank(requests, 1, screen);
  WipeWnd_SetInsidePlaneAtVBlank(requests, WIPE_LAYERS_ALL, 0, 0, screen);
  WipeWnd_SetPositionAtVBlank(requests, 0, 0, 0, 0, 0, screen);
  WipeWnd_SetOutsidePlaneAtVBlank(requests, WIPE_LAYERS_BACKDROP, 0, screen);
}

// ---------------------------------------------------------------- H-blank registry

void WipeHBlank_Init(WipeHBlank *registry) {
  // Touches neither the pending changes nor the shared H-blank task, so nothing may be registered
  // when this is called.
  for (WipeHBlankSlot &s : registry->slots) s = {nullptr, NoLine, 0};
}

void WipeHBlank_Add(WipeHBlank *registry, void *data, WipeHBlankFunc callback, u32 slot) {
  if (slot > 1) return;
  // The first active slot brings in the shared task; the second finds it running. Adding to a slot
  // in use replaces its callback.
  if (!registry->slots[0].active && !registry->slots[1].active && !sWipeHBlankTask)
    sWipeHBlankTask = QJL_HBlankTCBAdd(RunSlots, registry, HBLANK_PRIORITY);
  registry->slots[slot] = {data, callback ? callback : NoLine, 1};
}

void WipeHBlank_Remove(WipeHBlank *registry, u32 slot) {
  if (slot > 1) return;
  // Queued changes of this slot are dropped first, or a waiting add would bring the callback back
  // after its data is gone.
  for (QJL_TCB *&p : registry->pending) {
    if (!p) continue;
    // The data is fetched while the task still exists, since it is needed to free the change.
    auto *c = (HBlankChange *)QJL_TCBGetData(p);
    if (c->slot != slot) continue;
    QJL_TCBRemove(p);
    QJL_HeapFree(c);
    p = nullptr;
  }
  registry->slots[slot] = {nullptr, NoLine, 0};
  // The shared task goes with the last active slot, so no H-blank time is spent when no wipe needs
  // it.
  if (!registry->slots[0].active && !registry->slots[1].active && sWipeHBlankTask) {
    QJL_TCBRemove(sWipeHBlankTask);
    sWipeHBlankTask = nullptr;
  }
}

void WipeHBlank_AddAtVBlank(WipeHBlank *registry, void *data, WipeHBlankFunc callback, u32 slot, HeapID heap) {
  QueueChange(registry, data, callback, slot, true, heap);
}

void WipeHBlank_RemoveAtVBlank(WipeHBlank *registry, u32 slot, HeapID heap) {
  QueueChange(registry, nullptr, nullptr, slot, false, heap);
}

// ---------------------------------------------------------------- scan windows

void WipeScanWnd_Init(WipeScanWnd *work, u32 windowMode, u32 screen, HeapID heap) {
  *work = {nullptr, 0, screen, nullptr};
  // A mode above 2 leaves no buffers and a count of 0, which the loops and WipeScanWnd_GetBuf
  // handle as empty.
  if (windowMode > 2) return;
  work->count = windowMode == 2 ? 2 : 1;
  work->buffers = (WipeScanBuf *)QJL_HeapAllocate(heap, sizeof(WipeScanBuf) * work->count, TRUE,
                                                  wipe_wnd_sFileName, __LINE__);
  // Modes 0 and 1 give one buffer on that window; mode 2 gives two, on windows 0 and 1.
  for (u32 i = 0; i < work->count; i++) work->buffers[i].window = windowMode == 2 ? i : windowMode;
}

WipeScanBuf *WipeScanWnd_GetBuf(WipeScanWnd *work, u32 i) { return i < work->count ? &work->buffers[i] : nullptr; }

// Makes the drawn spans current in one go between frames, so the line callback never mixes two
// steps.
void WipeScanWnd_CopyTask(QJL_TCB *task, void *data) {
  auto *work = (WipeScanWnd *)data;
  for (u32 i = 0; i < work->count; i++) {
    WipeScanBuf &b = work->buffers[i];
    std::memcpy(b.left, b.nextLeft, sizeof b.left);
    std::memcpy(b.right, b.nextRight, sizeof b.right);
  }
  work->copyTask = nullptr;
  if (task) QJL_TCBRemove(task);
}

void WipeScanWnd_StartCopy(WipeScanWnd *work) {
  // One queued copy is enough: anything drawn before the V-blank goes with it. If there was no
  // room, the copy is already done and copyTask stays null.
  if (!work->copyTask) work->copyTask = AtVBlank(WipeScanWnd_CopyTask, work, COPY_PRIORITY);
}

void WipeScanWnd_HBlank(WipeScanWnd *work) {
  const u32 line = TargetLine();
  if (line >= WIPE_SCAN_LINES) return;
  for (u32 i = 0; i < work->count; i++) {
    const WipeScanBuf &b = work->buffers[i];
    // Tested again for each buffer, so a callback that overruns into the next line skips the write
    // instead of moving a side while the line is drawn.
    if (GX_IsHBlank())
      WipeWnd_SetPosition((s16)b.left[line], 0, (s16)b.right[line], (s16)WIPE_SCAN_LINES, b.window, work->screen);
  }
}

void WipeScanWnd_AddHBlank(WipeHBlank *registry, WipeScanWnd *work, HeapID heap) {
  WipeHBlank_AddAtVBlank(registry, work, ScanLine, work->screen, heap);
}

void WipeScanWnd_RemoveHBlank(WipeHBlank *registry, WipeScanWnd *work, HeapID heap) {
  WipeHBlank_RemoveAtVBlank(registry, work->screen, heap);
}

// Doesn't touch the H-blank slot, so the caller removes that first; the callback reads the buffers
// freed here. The pointers are cleared, so a second call has nothing left to free.
void WipeScanWnd_Exit(WipeScanWnd *work) {
  if (work->copyTask) QJL_TCBRemove(work->copyTask);
  if (work->buffers) QJL_HeapFree(work->buffers);
  *work = {nullptr, 0, work->screen, nullptr};
}

// ---------------------------------------------------------------- line windows

void WipeLineWnd_Init(WipeLineWnd *work, u32 screen, u32 records, u32 window0, u32 window1) {
  // Clears both masks and copyTask, so no line is covered and no copy is queued at the start.
  std::memset(work, 0, sizeof *work);
  work->records[0].window = WindowOf(window0);
  work->records[1].window = WindowOf(window1);
  // Capped at the two records the work holds.
  work->count = (u8)(records > 2 ? 2 : records);
  work->screen = (u8)ScreenOf(screen);
}

void WipeLineWnd_AddHBlank(WipeHBlank *registry, WipeLineWnd *work, HeapID heap) {
  WipeHBlank_AddAtVBlank(registry, work, MaskLine, work->screen, heap);
}

void WipeLineWnd_HBlank(WipeLineWnd *work) {
  const u32 line = TargetLine();
  if (line >= WIPE_SCAN_LINES) return;
  for (u32 i = 0; i < work->count; i++) {
    const WipeLineRecord &r = work->records[i];
    const bool covered = r.mask[line] != 0;
    if (!GX_IsHBlank()) continue;
    // A covered line shows the backdrop outside the window and all layers inside; an uncovered
    // line swaps the two. With an empty window the outside setting decides the whole line.
    WipeWnd_SetOutsidePlane(covered ? WIPE_LAYERS_BACKDROP : WIPE_LAYERS_ALL, 0, work->screen);
    WipeWnd_SetInsidePlane(covered ? WIPE_LAYERS_ALL : WIPE_LAYERS_BACKDROP, 0, r.window, work->screen);
  }
}

void WipeLineWnd_StartCopy(WipeLineWnd *work) {
  if (!work->copyTask) work->copyTask = AtVBlank(CopyMasks, work, COPY_PRIORITY);
}

void WipeLineWnd_RemoveHBlank(WipeHBlank *registry, WipeLineWnd *work, HeapID heap) {
  WipeHBlank_RemoveAtVBlank(registry, work->screen, heap);
}

// The work has no buffers of its own, so cancelling the copy is enough. The slot has to be removed
// separately.
void WipeLineWnd_Exit(WipeLineWnd *work) {
  if (work->copyTask) QJL_TCBRemove(work->copyTask);
  work->copyTask = nullptr;
}

} // namespace QZ_NS
