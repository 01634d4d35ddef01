// The text-speed option as the speed of print streams: w >= 0 waits w
// frames after each character, w < 0 prints -w characters a frame.
#pragma once
#include "base/qz_types.h"
#include "m2/bmpwin.h"
#include "m2/heap.h"
#include "m2/tcb.h"

namespace QZ_NS {

enum : u32 { TEXT_SPEED_OPTIONS = 5, OPTIONS_BLOCK = 27 };

s32 PortTextWait(s32 speed);
s32 TextSpeed_GetWait(u32 option);
s32 TextSpeed_GetCurrentWait(void);
s32 TextSpeed_GetFasterWait(void);
s32 TextSpeed_GetSlowerWait(void);
s32 TextSpeed_GetWait_game(u32 option);
s32 TextSpeed_GetCurrentWait_game(void);
s32 TextSpeed_GetFasterWait_game(void);
s32 TextSpeed_GetSlowerWait_game(void);

// The waiting icon: eight 16 x 16 frames at a window's bottom-right corner.
enum : u32 { WAIT_ICON_ARCHIVE = 195, WAIT_ICON_FRAMES = 8 };

struct WaitIcon {
  QJL_TCB *task;
  QJL_TCBEx *taskEx;
  BmpWin *window;
  QJL_Bitmap *frames;  // 16 wide, the frames stacked
  HeapID heapId;
  u8 fillColour;
  u8 countdown;
  u8 frameWait;
  u8 frame;
  BOOL active;
};

WaitIcon *WaitIcon_Create(QJL_TCBMgr *tasks, BmpWin *window, u8 fillColour, u8 frameWait, HeapID heap);
WaitIcon *WaitIcon_CreateTCBEx(QJL_TCBExMgr *tasks, BmpWin *window, u8 fillColour, u8 frameWait, HeapID heap);
WaitIcon *WaitIcon_Alloc(HeapID heap);
void WaitIcon_Start(WaitIcon *icon, QJL_TCBMgr *tasks, BmpWin *window, u8 fillColour, u8 frameWait);
void WaitIcon_Main(WaitIcon *icon);
void WaitIcon_Free(WaitIcon *icon);

} // namespace QZ_NS
