// The system record: the task lists, the blank callbacks, the buttons and
// the touch screen as read once per frame, the sleep and reset locks; the
// start-up of the console services, and whole-file reads.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct SysTaskManager;

typedef void (*Callback)(void *data);

enum : u32 {
  PAD_BUTTON_A = 0x0001,
  PAD_BUTTON_B = 0x0002,
  PAD_BUTTON_SELECT = 0x0004,
  PAD_BUTTON_START = 0x0008,
  PAD_KEY_RIGHT = 0x0010,
  PAD_KEY_LEFT = 0x0020,
  PAD_KEY_UP = 0x0040,
  PAD_KEY_DOWN = 0x0080,
  PAD_BUTTON_R = 0x0100,
  PAD_BUTTON_L = 0x0200,
  PAD_BUTTON_X = 0x0400,
  PAD_BUTTON_Y = 0x0800,
};

enum : u32 {
  BUTTON_MODE_NORMAL = 0,
  BUTTON_MODE_START_IS_X = 1,
  BUTTON_MODE_L_IS_A = 3,
};

enum : u32 {
  SYSTEM_MAIN_TASKS = 160,
  SYSTEM_VBLANK_TASKS = 256,
  SYSTEM_POST_VBLANK_TASKS = 32,
  SYSTEM_PRINT_TASKS = 4,
};

struct SystemState {
  Callback vBlankCallback;
  void *vBlankCallbackData;
  Callback hBlankCallback;
  void *hBlankCallbackData;
  void *unused[2];
  SysTaskManager *mainTaskMgr;
  SysTaskManager *vBlankTaskMgr;
  SysTaskManager *postVBlankTaskMgr;
  SysTaskManager *printTaskMgr;
  u32 frameCounter;
  u32 vBlankCounter;
  u32 buttonMode;
  u32 heldKeysRaw;
  u32 pressedKeysRaw;
  u32 repeatKeysRaw;
  u32 heldKeys;
  u32 pressedKeys;
  u32 repeatKeys;
  u32 autorepeatTimer;
  u32 autorepeatRate;
  u32 autorepeatDelay;
  u16 touchX;
  u16 touchY;
  u16 touchPressed;
  u16 touchHeld;
  u8 touchAutoSampling;
  u8 mainScreenOnBottom;
  u8 yvaCartridgeVersion;
  u8 sleepLock;
  u8 resetLock;
  u32 titleScreenFirstRun;
  void *heapCanary;
};

extern SystemState gSystem;

// Start-up, in this order.
void InitSystem(void);
void InitVRAM(void);
void InitKeypadAndTouchpad(void);
// Once per loop iteration.
void ReadKeypadAndTouchpad(void);

void SetVBlankCallback(Callback callback, void *data);
// 0 when another callback is installed and this one isn't null.
BOOL SetHBlankCallback(Callback callback, void *data);
void DisableHBlank(void);
void SetDummyVBlankIntr(void);
void SetAutorepeat(u32 rate, u32 delay);
void SleepLock(u8 bits);
void SleepUnlock(u8 bits);
void ResetLock(u8 bits);
void ResetUnlock(u8 bits);
void SetYVACartridgeVersion(u8 version);

// The whole file in a new block of the heap, or null.
void *ReadFileToHeap(u32 heapId, const char *path);
// The whole file into *bufferPointer when it holds at most `bufferSize`
// bytes; else nothing is read.
void ReadFileToBuffer(const char *path, void **bufferPointer, u32 bufferSize);

} // namespace QZ_NS
