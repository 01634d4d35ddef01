// The text-speed option as the speed of print streams (w >= 0: w frames
// of wait after each character; w < 0: -w characters a step), made faster
// still by the host's own "textspeed" setting, and the wait icon.
#pragma once
#include "base/qz_types.h"
#include "m1/bmpwin.h"
#include "m1/heap.h"
#include "m1/tcb.h"

namespace QZ_NS {

enum : u32 { TEXT_SPEED_OPTIONS = 5, WAIT_ICON_ARCHIVE = 198, WAIT_ICON_FRAMES = 8 };

extern s8 text_speed_sTextSpeedWaits[TEXT_SPEED_OPTIONS];

s32 PortTextWait(s32 speed);
s32 TextSpeed_GetWait_game(u32 option);
s32 TextSpeed_GetCurrentWait_game(void);
s32 TextSpeed_GetFasterWait_game(void);
s32 TextSpeed_GetSlowerWait_game(void);
s32 TextSpeed_GetWait(u32 option);
s32 TextSpeed_GetCurrentWait(void);
s32 TextSpeed_GetFasterWait(void);
s32 TextSpeed_GetSlowerWait(void);

// Eight 16 x 16 frames at a window's bottom-right corner.
struct WaitIcon {
  QJL_TCB *task;
  QJL_TCBEx *taskEx;
  BmpWin *window;
  QJL_Bitmap *frames;  // frame n at rows 16n-16n+15
  u16 heapId;
  u8 fillColour;
  u8 counter;
  u8 wait;
  u8 frame;
  u8 active;
};

WaitIcon *WaitIcon_Create(QJL_TCBMgr *tasks, BmpWin *window, u8 fillColour, u8 wait, HeapID heap);
WaitIcon *WaitIcon_CreateTCBEx(QJL_TCBExMgr *tasks, BmpWin *window, u8 fillColour, u8 wait, HeapID heap);
WaitIcon *WaitIcon_Alloc(HeapID heap);
void WaitIcon_Start(WaitIcon *icon, QJL_TCBMgr *tasks, BmpWin *window, u8 fillColour, u8 wait);
void WaitIcon_Main(WaitIcon *icon);
void WaitIcon_Free(WaitIcon *icon);

} // namespace QZ_NS
