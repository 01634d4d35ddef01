// The hardware windows of both screens: direct setters, requests applied in
// a task right after the next vertical blank, and the per-scanline window
// changes made from the H-blank interrupt out of double-buffered tables.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct SysTask;

enum : u32 {
  HW_WINDOW_LINES = 192,
  // Window masks: layers 0-3, sprites, colour effect.
  HW_WINDOW_MASK_ALL = 63,
  HW_WINDOW_MASK_BACKDROP = 32,
  HW_WINDOW_EFFECT = 0x20,
  // The priorities of the after-vertical-blank tasks.
  HW_WINDOW_REQUEST_PRIORITY = 1,
  HW_WINDOW_SWAP_PRIORITY = 1023,
  HW_WINDOW_HBLANK_REQUEST_PRIORITY = 1024,
};

struct WindowVisibleSlot {
  u32 mask;
  u32 screen;
};
struct WindowInsideSlot {
  u32 mask;
  u32 effect;
  u32 window;
  u32 screen;
};
struct WindowOutsideSlot {
  u32 mask;
  u32 effect;
  u32 screen;
};
struct WindowRectSlot {
  u16 x1, y1, x2, y2;
  u32 window;
  u32 screen;
};

// The values of pending requests: per screen, and per (screen, window) in
// the order screen 0 window 0, screen 0 window 1, screen 1 window 0, 1.
struct WindowRequestBlock {
  WindowVisibleSlot visible[2];
  WindowInsideSlot inside[4];
  WindowOutsideSlot outside[2];
  WindowRectSlot rect[4];
};

typedef void (*ScreenHBlankFunc)(void *data, u32 slot);

struct ScreenHBlankSlot {
  void *data;
  ScreenHBlankFunc callback;
  u32 enabled;
};
struct ScreenHBlankSlots {
  ScreenHBlankSlot slot[2];
};

// One window's spans per scanline: the front halves are drawn from, the
// back halves computed into.
struct WindowSpanTable {
  s16 frontX1[HW_WINDOW_LINES];
  s16 frontX2[HW_WINDOW_LINES];
  s16 backX1[HW_WINDOW_LINES];
  s16 backX2[HW_WINDOW_LINES];
  u32 window;
};
struct WindowSpanUser {
  WindowSpanTable *tables;
  u32 screen;
  u32 count;
};

// Per scanline of one screen: 1 shows only the backdrop, 0 the picture.
struct LineMaskBlock {
  u8 back[HW_WINDOW_LINES];
  u8 front[HW_WINDOW_LINES];
  u32 window;
};
struct LineMaskTable {
  LineMaskBlock block[2];
  u8 count;
  u8 screen;
};

// Screen 0 is the main screen, any other the sub screen.
void SetVisibleHardwareWindows(u32 mask, u32 screen);
void ResetVisibleHardwareWindows(u32 screen);
void SetHardwareWindowMaskInsidePlane(u32 mask, BOOL effect, u32 window, u32 screen);
void SetHardwareWindowMaskOutsidePlane(u32 mask, BOOL effect, u32 screen);
void SetHardwareWindowDimensions(u32 x1, u32 y1, u32 x2, u32 y2, u32 window, u32 screen);

void RequestVisibleHardwareWindows(WindowRequestBlock *block, u32 mask, u32 screen);
void RequestHardwareWindowMaskInsidePlane(WindowRequestBlock *block, u32 mask, BOOL effect, u32 window, u32 screen);
void RequestHardwareWindowMaskOutsidePlane(WindowRequestBlock *block, u32 mask, BOOL effect, u32 screen);
void RequestHardwareWindowDimensions(WindowRequestBlock *block, u32 x1, u32 y1, u32 x2, u32 y2, u32 window,
                                     u32 screen);

// Also drops the enable and disable requests still waiting for their task.
void ClearHBlanks(ScreenHBlankSlots *slots);
// A null callback stands for the empty one.
void EnableScreenHBlank(ScreenHBlankSlots *slots, void *data, ScreenHBlankFunc callback, u32 index);
void DisableScreenHBlank(ScreenHBlankSlots *slots, u32 index);
// The H-blank interrupt handler of the slots.
void RunHBlankCallbacks(void *slots);
void RequestEnableScreenHBlank(ScreenHBlankSlots *slots, void *data, ScreenHBlankFunc callback, u32 index,
                               u32 heapId);
void RequestDisableScreenHBlank(ScreenHBlankSlots *slots, u32 index, u32 heapId);

// Window 0 or 1: one table; 2: tables for windows 0 and 1; else none.
void WindowSpanTable_Alloc(WindowSpanUser *user, u32 window, u32 screen, u32 heapId);
// Null past the count.
WindowSpanTable *WindowSpanTable_Get(WindowSpanUser *user, u32 index);
void WindowSpanTable_Free(WindowSpanUser *user);
// After-vertical-blank tasks (priority 1023) that copy the back halves over
// the front ones and end themselves.
void WindowSpanTable_Swap(SysTask *task, void *user);
void LineMaskTable_Swap(SysTask *task, void *table);
// The H-blank callbacks: the spans, or the line values, of the next line.
void WindowSpanHBlank(void *user, u32 slot);
void LineMaskHBlank(void *table, u32 slot);

} // namespace QZ_NS
