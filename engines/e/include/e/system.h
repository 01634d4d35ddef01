// The System record: the task queues, the blank callbacks, the keys and the
// touch point as read once per pass, the sleep and reset locks.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct SysTaskQueue;

typedef void (*IntrCallback)(void *arg);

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
  SYSTEM_MAIN_TASKS = 160,
  SYSTEM_VBLANK_TASKS = 256,
  SYSTEM_VWAIT_TASKS = 32,
  SYSTEM_PRINT_TASKS = 4,
};

struct System {
  IntrCallback vBlankCallback;
  void *vBlankArg;
  IntrCallback hBlankCallback;
  void *hBlankArg;
  void *spare[2];
  SysTaskQueue *mainQueue;
  SysTaskQueue *vBlankQueue;
  SysTaskQueue *vWaitQueue;
  SysTaskQueue *printQueue;
  u32 frameCounter;
  u32 vBlanksSinceWait;
  u32 buttonMode;
  u32 heldRaw;
  u32 newRaw;
  u32 newRepeatRaw;
  u32 held;
  u32 newKeys;
  u32 newRepeat;
  u32 repeatCounter;
  u32 repeatRate;
  u32 repeatDelay;
  u32 injectedKeys;
  u16 touchX;
  u16 touchY;
  u16 touchNew;
  u16 touchHeld;
  u8 touchAutoRead;
  u8 screensSwapped;
  u8 olderCartridgeKind;
  u8 sleepDisableFlags;
  u8 softResetDisableFlags;
  u32 startedWord;
  void *saveMarker;
};

extern System gSystem;

} // namespace QZ_NS

namespace QZ_NS {

// The response to a failed internal check: nothing outside a link session;
// inside one (not in an interrupt) the communication error screen and a
// reset.
void QJX_AssertFail(void);

} // namespace QZ_NS
