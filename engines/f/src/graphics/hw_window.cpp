// Hardware windows: register setters, requests that land after the next
// vertical blank so that no change splits a frame, and the H-blank work
// that reads only the front halves of its tables (the swap tasks write them
// after the vertical blank).
#include "f/hw_window.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"

#include "f/heap.h"
#include "f/services.h"
#include "f/sys_task.h"
#include "f/system.h"

namespace QZ_NS {

namespace {

// Drives the two hardware windows of each screen, at once through the setters or later through
// tasks that run after the vertical blank. A window request fills a slot in the caller's block and
// queues a task that reads it back, while an H-blank request travels in its own heap block, which
// its task frees. Up to two H-blank callbacks share one system callback, RunHBlankCallbacks. The
// raster handlers run from there and write the window registers line by line from tables that the
// swap tasks refresh.
struct HBlankRequest {
  ScreenHBlankSlots *slots;
  void *data;
  ScreenHBlankFunc callback;
  u32 index;
  u32 epoch;
};

} // namespace

// Counts the clearings of slots: a request still waiting for its task when
// its slots were cleared (a fade finished at once) is dropped, since its
// data may be gone.
QZ_MACHBSS static u32 sHBlankEpoch;

// Four slots, two per screen: window 1 of the second screen is 2 + 1 = 3.
static u32 WindowSlot(u32 window, u32 screen) { return (screen ? 2u : 0u) + (window ? 1u : 0u); }

// Three bits matter: window 0, window 1 and the object window. Those left out of the mask are
// switched off.
void SetVisibleHardwareWindows(u32 mask, u32 screen) {
  if (screen == 0)
    GX_SetVisibleWnd(mask & 7);
  else
    GXS_SetVisibleWnd(mask & 7);
}

void ResetVisibleHardwareWindows(u32 screen) { SetVisibleHardwareWindows(0, screen); }

// The mask's bit 5 is the effect flag; bits 6-7 of each byte are kept.
static void SetWindowByte(u32 reg, u32 shift, u32 mask, BOOL effect) {
  const u32 value = (mask & 0x3F) | (effect ? HW_WINDOW_EFFECT : 0u);
  // Both windows share the register, so it is read and merged. For window 1 the shift is 8: bits
  // 8-13 are replaced and window 0's byte stays as it was.
  GXi_Reg16(reg) = (u16)((GXi_Reg16(reg) & ~(0x3Fu << shift)) | (value << shift));
}

void SetHardwareWindowMaskInsidePlane(u32 mask, BOOL effect, u32 window, u32 screen) {
  SetWindowByte((screen ? GX_REG_SUB : 0u) + GX_REG_WININ, window ? 8 : 0, mask, effect);
}

void SetHardwareWindowMaskOutsidePlane(u32 mask, BOOL effect, u32 screen) {
  // The low byte is the area outside the windows. The high byte belongs to the object window and
  // isn't touched.
  SetWindowByte((screen ? GX_REG_SUB : 0u) + GX_REG_WINOUT, 0, mask, effect);
}

void SetHardwareWindowDimensions(u32 x1, u32 y1, u32 x2, u32 y2, u32 window, u32 screen) {
  // Window 1's registers lie 2 bytes after window 0's.
  const u32 base = (screen ? GX_REG_SUB : 0u) + (window ? 2u : 0u);
  // The start goes in the high byte and the end in the low one: 16 to 240 gives 0x10F0. Just 8
  // bits are kept, so 256 is stored as 0.
  GXi_Reg16(base + GX_REG_WIN0H) = (u16)(((x1 & 0xFF) << 8) | (x2 & 0xFF));
  GXi_Reg16(base + GX_REG_WIN0V) = (u16)(((y1 & 0xFF) << 8) | (y2 & 0xFF));
}

// ---------------------------------------------------------------- requests

static void Task_VisibleWindows(SysTask *task, void *param) {
  const WindowVisibleSlot *s = (const WindowVisibleSlot *)param;
  SetVisibleHardwareWindows(s->mask, s->screen);
  SysTask_Done(task);
}
static void Task_InsidePlane(SysTask *task, void *param) {
  const WindowInsideSlot *s = (const WindowInsideSlot *)param;
  SetHardwareWindowMaskInsidePlane(s->mask, s->effect, s->window, s->screen);
  SysTask_Done(task);
}
static void Task_OutsidePlane(SysTask *task, void *param) {
  const WindowOutsideSlot *s = (const WindowOutsideSlot *)param;
  SetHardwareWindowMaskOutsidePlane(s->mask, s->effect, s->screen);
  SysTask_Done(task);
}
static void Task_Dimensions(SysTask *task, void *param) {
  const WindowRectSlot *s = (const WindowRectSlot *)param;
  SetHardwareWindowDimensions(s->x1, s->y1, s->x2, s->y2, s->window, s->screen);
  SysTask_Done(task);
}

// The task gets a pointer into the block, so the block has to live until the vertical blank is
// over. A second request for the same screen before then overwrites the slot, and both tasks apply
// the newer values. The other window requests work the same way.
void RequestVisibleHardwareWindows(WindowRequestBlock *block, u32 mask, u32 screen) {
  WindowVisibleSlot *s = &block->visible[screen ? 1 : 0];
  s->mask = mask;
  s->screen = screen;
  SysTask_ExecuteAfterVBlank(Task_VisibleWindows, s, HW_WINDOW_REQUEST_PRIORITY);
}

void RequestHardwareWindowMaskInsidePlane(WindowRequestBlock *block, u32 mask, BOOL effect, u32 window, u32 screen) {
  WindowInsideSlot *s = &block->inside[WindowSlot(window, screen)];
  s->mask = mask;
  s->effect = effect;
  s->window = window;
  s->screen = screen;
  SysTask_ExecuteAfterVBlank(Task_InsidePlane, s, HW_WINDOW_REQUEST_PRIORITY);
}

void RequestHardwareWindowMaskOutsidePlane(WindowRequestBlock *block, u32 mask, BOOL effect, u32 screen) {
  WindowOutsideSlot *s = &block->outside[screen ? 1 : 0];
  s->mask = mask;
  s->effect = effect;
  s->screen = screen;
  SysTask_ExecuteAfterVBlank(Task_OutsidePlane, s, HW_WINDOW_REQUEST_PRIORITY);
}

void RequestHardwareWindowDimensions(WindowRequestBlock *block, u32 x1, u32 y1, u32 x2, u32 y2, u32 window,
                                     u32 screen) {
  WindowRectSlot *s = &block->rect[WindowSlot(window, screen)];
  s->x1 = (u16)x1;
  s->y1 = (u16)y1;
  s->x2 = (u16)x2;
  s->y2 = (u16)y2;
  s->window = window;
  s->screen = screen;
  SysTask_ExecuteAfterVBlank(Task_Dimensions, s, HW_WINDOW_REQUEST_PRIORITY);
}

// ---------------------------------------------------------------- H-blank slots

static void EmptyHBlank(void *, u32) {}

static void ClearSlot(ScreenHBlankSlot *s) {
  s->data = nullptr;
  // An empty function rather than null marks the slot as cleared and ready, which
  // EnableScreenHBlank checks for.
  s->callback = EmptyHBlank;
  s->enabled = FALSE;
}

void ClearHBlanks(ScreenHBlankSlots *slots) {
  // Makes the waiting requests stale: their tasks compare this count and then do no more than free
  // themselves.
  sHBlankEpoch++;
  ClearSlot(&slots->slot[0]);
  ClearSlot(&slots->slot[1]);
}

void EnableScreenHBlank(ScreenHBlankSlots *slots, void *data, ScreenHBlankFunc callback, u32 index) {
  ScreenHBlankSlot *s = &slots->slot[index & 1];
  // The slot must be free and must have been through ClearHBlanks or a disable; a null callback
  // means it never was.
  if (s->enabled || s->callback == nullptr) ErrorHandling_AssertFail();
  // The system callback is shared, so it is installed for the first slot in use and
  // DisableScreenHBlank removes it with the last.
  if (!slots->slot[0].enabled && !slots->slot[1].enabled) {
    if (!SetHBlankCallback(RunHBlankCallbacks, slots)) ErrorHandling_AssertFail();
  }
  s->data = data;
  s->callback = callback ? callback : EmptyHBlank;
  s->enabled = TRUE;
}

void DisableScreenHBlank(ScreenHBlankSlots *slots, u32 index) {
  ClearSlot(&slots->slot[index & 1]);
  if (!slots->slot[0].enabled && !slots->slot[1].enabled) DisableHBlank();
}

void RunHBlankCallbacks(void *data) {
  ScreenHBlankSlots *slots = (ScreenHBlankSlots *)data;
  // Runs both slots without looking at `enabled`, as a cleared slot holds the empty function.
  for (u32 i = 0; i < 2; i++) {
    ScreenHBlankFunc f = slots->slot[i].callback ? slots->slot[i].callback : EmptyHBlank;
    f(slots->slot[i].data, i);
  }
}

static void Task_EnableHBlank(SysTask *task, void *param) {
  HBlankRequest *r = (HBlankRequest *)param;
  if (r->epoch == sHBlankEpoch) EnableScreenHBlank(r->slots, r->data, r->callback, r->index);
  SysTask_Done(task);
  // The request is freed whether or not it was applied, because nothing else holds it.
  Heap_Free(r);
}

static void Task_DisableHBlank(SysTask *task, void *param) {
  HBlankRequest *r = (HBlankRequest *)param;
  if (r->epoch == sHBlankEpoch) DisableScreenHBlank(r->slots, r->index);
  SysTask_Done(task);
  Heap_Free(r);
}

void RequestEnableScreenHBlank(ScreenHBlankSlots *slots, void *data, ScreenHBlankFunc callback, u32 index,
                               u32 heapId) {
  // Lives until the next vertical blank, so it is taken from the end of the heap.
  HBlankRequest *r = (HBlankRequest *)Heap_AllocAtEnd(heapId, sizeof(HBlankRequest));
  if (r == nullptr) {
    // Without its request the slot is switched on at once.
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": no room in heap %u for an H-blank request\n", heapId);
    EnableScreenHBlank(slots, data, callback, index);
    return;
  }
  *r = HBlankRequest{slots, data, callback, index, sHBlankEpoch};
  SysTask_ExecuteAfterVBlank(Task_EnableHBlank, r, HW_WINDOW_HBLANK_REQUEST_PRIORITY);
}

void RequestDisableScreenHBlank(ScreenHBlankSlots *slots, u32 index, u32 heapId) {
  HBlankRequest *r = (HBlankRequest *)Heap_AllocAtEnd(heapId, sizeof(HBlankRequest));
  if (r == nullptr) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": no room in heap %u for an H-blank request\n", heapId);
    DisableScreenHBlank(slots, index);
    return;
  }
  *r = HBlankRequest{slots, nullptr, nullptr, index, sHBlankEpoch};
  SysTask_ExecuteAfterVBlank(Task_DisableHBlank, r, HW_WINDOW_HBLANK_REQUEST_PRIORITY);
}

// ---------------------------------------------------------------- raster tables

void WindowSpanTable_Alloc(WindowSpanUser *user, u32 window, u32 screen, u32 heapId) {
  // Set before anything can fail, so that a bad window number or a full heap leaves a user with no
  // tables, which the swap, the handler and the free all accept.
  user->tables = nullptr;
  user->count = 0;
  user->screen = screen;
  if (window > 2) return;
  // Window 2 stands for both windows and takes two tables, one for each.
  const u32 count = window == 2 ? 2 : 1;
  user->tables = (WindowSpanTable *)Heap_Alloc(heapId, count * sizeof(WindowSpanTable));
  if (user->tables == nullptr) return;
  std::memset(user->tables, 0, count * sizeof(WindowSpanTable));
  user->count = count;
  if (window == 2) {
    user->tables[0].window = 0;
    user->tables[1].window = 1;
  } else {
    user->tables[0].window = window;
  }
}

WindowSpanTable *WindowSpanTable_Get(WindowSpanUser *user, u32 index) {
  if (index >= user->count) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": span table %u asked of a user with %u\n", index, user->count);
    ErrorHandling_AssertFail();
    return nullptr;
  }
  return &user->tables[index];
}

// Clears the pointer and the count, so a second call does nothing.
void WindowSpanTable_Free(WindowSpanUser *user) {
  if (user->tables) Heap_Free(user->tables);
  user->tables = nullptr;
  user->count = 0;
}

// Copies what was drawn in the back halves to the front halves that WindowSpanHBlank reads. Run
// after the vertical blank, it keeps half-written spans off the screen. The back halves keep their
// contents.
void WindowSpanTable_Swap(SysTask *task, void *param) {
  WindowSpanUser *user = (WindowSpanUser *)param;
  for (u32 i = 0; i < user->count; i++) {
    WindowSpanTable *t = &user->tables[i];
    std::memcpy(t->frontX1, t->backX1, sizeof t->frontX1);
    std::memcpy(t->frontX2, t->backX2, sizeof t->frontX2);
  }
  SysTask_Done(task);
}

void LineMaskTable_Swap(SysTask *task, void *param) {
  LineMaskTable *table = (LineMaskTable *)param;
  for (LineMaskBlock &b : table->block) std::memcpy(b.front, b.back, sizeof b.front);
  SysTask_Done(task);
}

// The line the next H-blank leads to, or -1 in the vertical blank.
static s32 NextLine(void) {
  const s32 v = GX_GetVCount();
  if (v >= (s32)HW_WINDOW_LINES) return -1;
  return v == (s32)HW_WINDOW_LINES - 1 ? 0 : v + 1;
}

void WindowSpanHBlank(void *param, u32) {
  WindowSpanUser *user = (WindowSpanUser *)param;
  if (user == nullptr) {
    ErrorHandling_AssertFail();
    return;
  }
  const s32 line = NextLine();
  if (line < 0) return;
  for (u32 i = 0; i < user->count && i < 2; i++) {
    const WindowSpanTable *t = &user->tables[i];
    // Checked before each window, since a late write would change the window in the middle of a
    // visible line. The vertical range covers the whole screen, so the horizontal span alone
    // shapes the window.
    if (GX_IsHBlank())
      SetHardwareWindowDimensions((u32)t->frontX1[line], 0, (u32)t->frontX2[line], HW_WINDOW_LINES, t->window,
                                  user->screen);
  }
}

void LineMaskHBlank(void *param, u32) {
  LineMaskTable *table = (LineMaskTable *)param;
  if (table == nullptr) {
    ErrorHandling_AssertFail();
    return;
  }
  const s32 line = NextLine();
  if (line < 0) return;
  for (u32 i = 0; i < table->count && i < 2; i++) {
    const LineMaskBlock *b = &table->block[i];
    // A covered line shows all planes inside the window and just the backdrop outside it; any
    // other value swaps the two.
    const BOOL covered = b->front[line] == 1;
    if (GX_IsHBlank())
      SetHardwareWindowMaskOutsidePlane(covered ? HW_WINDOW_MASK_BACKDROP : HW_WINDOW_MASK_ALL, TRUE, table->screen);
    // Asked again because the blank may have ended during the write above.
    if (GX_IsHBlank())
      SetHardwareWindowMaskInsidePlane(covered ? HW_WINDOW_MASK_ALL : HW_WINDOW_MASK_BACKDROP, TRUE, b->window,
                                       table->screen);
  }
}

} // namespace QZ_NS
