// The system record and its services: the console's start-up, the blank
// interrupts and their callbacks, the buttons and touch screen once per
// frame, the locks, and whole-file reads.
#include "f/system.h"

#include <cstdio>
#include <cstring>

#include "card/card.h"
#include "fs/fs_file.h"
#include "fs/fs_romfat.h"
#include "fx/fx.h"
#include "gx/gx_disp.h"
#include "gx/gx_hw.h"
#include "gx/gx_vram.h"
#include "host/frame_hooks.h"
#include "host/machine.h"
#include "mi/mi_dma.h"
#include "os/os_arena.h"
#include "os/os_init.h"
#include "os/os_irq.h"
#include "os/os_reset.h"
#include "os/os_thread.h"
#include "os/os_tick.h"
#include "hw/sim_hw.h"
#include "tp/tp.h"
#include "base/machine_mem.h"

#include "f/heap.h"
#include "f/math_util.h"
#include "f/services.h"
#include "f/sys_task.h"

namespace QZ_NS {

namespace {
// Brings the console up and keeps the state the rest of the engine reads in gSystem. InitSystem
// must run first: it creates the heaps and task lists, then turns on the vertical blank interrupt,
// which runs one of those lists. After InitKeypadAndTouchpad, each call of ReadKeypadAndTouchpad
// turns the hardware state into held, pressed and repeated buttons and a touch position. The
// remaining functions install interrupt callbacks, set lock bits and load whole files.
enum : u32 {
  POWER_ALL = 0x20E,  // both 2D engines and the 3D engine
  EXT_KEYS = 0x3A8,   // X, Y and the lid in the system area (active-low)
  LID_CLOSED = 0x8000,
  // Bits 0 to 11 and bit 13. The lid bit lies outside, so a closed lid never shows up as a button.
  KEY_MASK = 0x2FFF,
  AUTOREPEAT_RATE = 4,
  AUTOREPEAT_DELAY = 8,
  OAM_HIDDEN = 0xC0,
  SAMPLE_TRIES = 32,
  CARD_FLUSH_INSTRUCTION = 0x500,
  CARD_FLUSH_DATA = 0x2400,
};
} // namespace

QZ_MACHBSS SystemState gSystem;

// ---------------------------------------------------------------- interrupts

static void VBlankIntr(void) {
  OS_SetIrqCheckFlag(OS_IE_V_BLANK);
  // Waits for DMA channel 3 to finish before any task runs.
  MI_WaitDma(3);
  SysTaskManager_ExecuteTasks(gSystem.vBlankTaskMgr);
  // Counted after the tasks, so a task still sees the number of earlier blanks.
  gSystem.vBlankCounter++;
}

// Acknowledges the blank but runs no tasks and leaves vBlankCounter alone.
static void DummyVBlankIntr(void) {
  OS_SetIrqCheckFlag(OS_IE_V_BLANK);
  MI_WaitDma(3);
}

static void HBlankIntr(void) {
  if (gSystem.hBlankCallback) gSystem.hBlankCallback(gSystem.hBlankCallbackData);
}

static void SetHBlankEnabled(BOOL enable) {
  // Handler, mask and display setting change as one step. Restoring the saved state, rather than
  // simply enabling, lets a caller have interrupts off already.
  OSIntrMode e = OS_DisableInterrupts();
  if (enable) {
    // The handler goes in before the mask bit, so the first interrupt already finds it.
    PORT_SetIrqFunction(OS_IE_H_BLANK, HBlankIntr);
    OS_EnableIrqMask(OS_IE_H_BLANK);
    GX_HBlankIntr(1);
  } else {
    OS_DisableIrqMask(OS_IE_H_BLANK);
    GX_HBlankIntr(0);
  }
  OS_RestoreInterrupts(e);
}

// ---------------------------------------------------------------- start-up

static SysTaskManager *NewTaskManager(u32 tasks) {
  // If the arena has no room, SysTaskManager_Init receives null, reports it and returns null.
  void *memory = OS_AllocFromArenaLo(OS_ARENA_MAIN, SysTaskManager_GetRequiredSize(tasks), alignof(void *));
  return SysTaskManager_Init(tasks, memory);
}

void InitSystem(void) {
  OS_Init();
  PortArena_Init();
  FX_Init();
  GX_SetPower(POWER_ALL);
  GX_Init();
  OS_InitTick();
  InitHeapSystem();
  // The lists have to exist before the blank interrupt is enabled below, since VBlankIntr uses
  // vBlankTaskMgr without a check.
  gSystem.mainTaskMgr = NewTaskManager(SYSTEM_MAIN_TASKS);
  gSystem.vBlankTaskMgr = NewTaskManager(SYSTEM_VBLANK_TASKS);
  gSystem.postVBlankTaskMgr = NewTaskManager(SYSTEM_POST_VBLANK_TASKS);
  gSystem.printTaskMgr = NewTaskManager(SYSTEM_PRINT_TASKS);
  GX_DispOff();
  GXS_DispOff();
  GX_SetDispSelect(1);
  PORT_SetIrqFunction(OS_IE_V_BLANK, VBlankIntr);
  OS_EnableIrqMask(OS_IE_V_BLANK | OS_IE_SPFIFO_RECV);
  OS_EnableIrq();
  OS_EnableInterrupts();
  GX_VBlankIntr(1);
  FS_Init(1);
  // Called without a buffer, this yields the size of the table; the second call below loads it
  // into the block.
  u32 tableSize = FS_TryLoadTable(nullptr, 0);
  void *table = OS_AllocFromArenaLo(OS_ARENA_MAIN, tableSize, 4);
  if (!table && tableSize) {
    // Loading the table into null would overwrite the start of memory.
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": the file-system table needs %u bytes, the main arena has none\n",
                 tableSize);
    OS_Terminate();
  }
  if (table) FS_TryLoadTable(table, tableSize);
  gSystem.vBlankCallback = nullptr;
  gSystem.vBlankCallbackData = nullptr;
  gSystem.hBlankCallback = nullptr;
  gSystem.hBlankCallbackData = nullptr;
  gSystem.unused[0] = gSystem.unused[1] = nullptr;
  gSystem.heapCanary = nullptr;
  gSystem.frameCounter = 0;
  gSystem.mainScreenOnBottom = 0;
  CARD_SetCacheFlushThreshold(CARD_FLUSH_INSTRUCTION, CARD_FLUSH_DATA);
  InitCRC16Table(0);
}

void InitVRAM(void) {
  // With all banks mapped for the CPU, one memset can clear the whole video memory; the mapping is
  // then taken away again.
  GX_SetBankForLCDC(GX_VRAM_ALL);
  std::memset(s_HW_LCDC_VRAM, 0, GX_LCDC_VRAM_SIZE);
  GX_DisableBankForLCDC();
  std::memset(s_HW_OAM, OAM_HIDDEN, GX_OAM_SIZE);
  std::memset(s_HW_DB_OAM, OAM_HIDDEN, GX_OAM_SIZE);
  std::memset(s_HW_BG_PLTT, 0, GX_PLTT_SIZE);
  std::memset(s_HW_OBJ_PLTT, 0, GX_PLTT_SIZE);
  std::memset(s_HW_DB_BG_PLTT, 0, GX_PLTT_SIZE);
  std::memset(s_HW_DB_OBJ_PLTT, 0, GX_PLTT_SIZE);
}

// ---------------------------------------------------------------- input

void InitKeypadAndTouchpad(void) {
  gSystem.buttonMode = BUTTON_MODE_NORMAL;
  // With nothing recorded as held, a button already down at the first read counts as pressed.
  gSystem.heldKeysRaw = gSystem.pressedKeysRaw = gSystem.repeatKeysRaw = 0;
  gSystem.heldKeys = gSystem.pressedKeys = gSystem.repeatKeys = 0;
  gSystem.autorepeatTimer = 0;
  gSystem.autorepeatRate = AUTOREPEAT_RATE;
  gSystem.autorepeatDelay = AUTOREPEAT_DELAY;
  gSystem.touchX = gSystem.touchY = 0;
  gSystem.touchPressed = gSystem.touchHeld = 0;
  gSystem.touchAutoSampling = 0;
  TP_Init();
  TPCalibrateParam param;
  // Fixed calibration values stand in when the user's settings cannot be read.
  if (!TP_GetUserInfo(&param)) param = {686, 1420, 3621, 4616};
  TP_SetCalibrateParam(&param);
}

// The engine's reads of the key registers: a pressed button reads 1.
static u32 PAD_Read(void) {
  // Pressed buttons read 0 in both sources. With none down the combined bits are 0x2FFF and the
  // XOR gives 0; with only bit 0 down, 0x2FFE gives 1.
  u32 keys = SIM_ReadLive<u16>(s_ioreg9, SIM_REG_KEYINPUT) | SIM_ReadLive<u16>(s_HW_MAIN_MEM_SYSTEM, EXT_KEYS);
  return (keys ^ KEY_MASK) & KEY_MASK;
}
static BOOL PAD_DetectFold(void) { return (SIM_ReadLive<u16>(s_HW_MAIN_MEM_SYSTEM, EXT_KEYS) & LID_CLOSED) != 0; }

// Works on one set of keys at a time, so pressed, held and repeated buttons are mapped alike.
// START stays set beside X, while L and R are removed once L has been turned into A.
static u32 ApplyButtonMode(u32 keys) {
  switch (gSystem.buttonMode) {
    case BUTTON_MODE_START_IS_X:
      if (keys & PAD_BUTTON_START) keys |= PAD_BUTTON_X;
      break;
    case BUTTON_MODE_L_IS_A:
      if (keys & PAD_BUTTON_L) keys |= PAD_BUTTON_A;
      keys &= ~(u32)(PAD_BUTTON_L | PAD_BUTTON_R);
      break;
    default:
      break;
  }
  return keys;
}

static void ReadTouch(void) {
  TP_Point raw{}, p{};
  // During automatic sampling the latest sample is taken; otherwise a sample is requested and
  // waited for here.
  if (gSystem.touchAutoSampling) {
    TP_GetLatestRawPointInAuto(&raw);
    TP_GetCalibratedPoint(&p, &raw);
  } else {
    // The request is repeated until it is taken, a bounded number of times.
    bool got = false;
    for (u32 i = 0; i < SAMPLE_TRIES && !got; i++) {
      TP_RequestSamplingAsync();
      got = TP_WaitRawResult(&raw) == 0;
    }
    if (got) TP_GetCalibratedPoint(&p, &raw);
    else p = {0, 0, TP_TOUCH_OFF, TP_VALIDITY_INVALID_XY};
  }
  u16 touch = p.touch ? 1 : 0;
  if (p.validity == TP_VALIDITY_VALID) {
    gSystem.touchX = p.x;
    gSystem.touchY = p.y;
  } else if (gSystem.touchHeld) {
    // While the pen is held, an axis marked invalid keeps its last value and the other one is
    // updated; with both invalid the position stays put.
    if (p.validity == TP_VALIDITY_INVALID_X) gSystem.touchY = p.y;
    else if (p.validity == TP_VALIDITY_INVALID_Y) gSystem.touchX = p.x;
  } else {
    // A sample that is not fully valid can continue a touch but cannot begin one.
    touch = 0;
  }
  // Has to come before touchHeld is overwritten, as it compares with the previous read.
  gSystem.touchPressed = touch && !gSystem.touchHeld;
  gSystem.touchHeld = touch;
}

void ReadKeypadAndTouchpad(void) {
  if (PAD_DetectFold()) {
    // The raw keys are left alone, so a button held right through a closed lid is not reported as
    // newly pressed on opening.
    gSystem.pressedKeys = gSystem.heldKeys = gSystem.repeatKeys = 0;
    gSystem.touchPressed = gSystem.touchHeld = 0;
    return;
  }
  u32 keys = PAD_Read();
  gSystem.pressedKeysRaw = keys & ~gSystem.heldKeysRaw;
  gSystem.repeatKeysRaw = gSystem.pressedKeysRaw;
  if (keys && keys == gSystem.heldKeysRaw) {
    // With delay 8 and rate 4, a button pressed in read 0 repeats in reads 8, 12, 16 and so on.
    // Any change in the set of held buttons starts the delay again.
    if (--gSystem.autorepeatTimer == 0) {
      gSystem.repeatKeysRaw = keys;
      gSystem.autorepeatTimer = gSystem.autorepeatRate;
    }
  } else {
    gSystem.autorepeatTimer = gSystem.autorepeatDelay;
  }
  gSystem.heldKeysRaw = keys;
  // Edges are found on the raw keys, so in the L-as-A mode pressing L while A is held gives a new
  // press of A.
  gSystem.pressedKeys = ApplyButtonMode(gSystem.pressedKeysRaw);
  gSystem.heldKeys = ApplyButtonMode(gSystem.heldKeysRaw);
  gSystem.repeatKeys = ApplyButtonMode(gSystem.repeatKeysRaw);
  ReadTouch();
}

// ---------------------------------------------------------------- callbacks and locks

void SetVBlankCallback(Callback callback, void *data) {
  gSystem.vBlankCallback = callback;
  gSystem.vBlankCallbackData = data;
}

void DisableHBlank(void) {
  // The interrupt is switched off before its callback and data are cleared.
  SetHBlankEnabled(FALSE);
  gSystem.hBlankCallback = nullptr;
  gSystem.hBlankCallbackData = nullptr;
}

BOOL SetHBlankCallback(Callback callback, void *data) {
  if (!callback) {
    DisableHBlank();
    return TRUE;
  }
  // An installed callback is not replaced; it must first be removed by passing null.
  if (gSystem.hBlankCallback) return FALSE;
  // The data is stored before the callback, because HBlankIntr tests the callback alone and would
  // otherwise pair it with old data.
  gSystem.hBlankCallbackData = data;
  gSystem.hBlankCallback = callback;
  SetHBlankEnabled(TRUE);
  return TRUE;
}

void SetDummyVBlankIntr(void) { PORT_SetIrqFunction(OS_IE_V_BLANK, DummyVBlankIntr); }

// Both values should be at least 1, since the timer is decremented before it is compared with 0.
void SetAutorepeat(u32 rate, u32 delay) {
  gSystem.autorepeatRate = rate;
  gSystem.autorepeatDelay = delay;
}

// Locks are plain bits, not counters: one unlock clears a bit however often it was set, so
// independent users need separate bits.
void SleepLock(u8 bits) { gSystem.sleepLock |= bits; }
void SleepUnlock(u8 bits) { gSystem.sleepLock &= (u8)~bits; }
void ResetLock(u8 bits) { gSystem.resetLock |= bits; }
void ResetUnlock(u8 bits) { gSystem.resetLock &= (u8)~bits; }
void SetYVACartridgeVersion(u8 version) { gSystem.yvaCartridgeVersion = version; }

// ---------------------------------------------------------------- whole files

void *ReadFileToHeap(u32 heapId, const char *path) {
  FS_File file;
  FS_InitFile(&file);
  if (!FS_OpenFile(&file, path)) return nullptr;
  u32 length = FS_GetLength(&file);
  void *block = Heap_Alloc(heapId, length);
  // A short read counts as failure, so a partly filled block is never returned.
  if (block && FS_ReadFile(&file, block, (s32)length) < (s32)length) {
    Heap_FreeExplicit(heapId, block);
    block = nullptr;
  }
  FS_CloseFile(&file);
  return block;
}

// Nothing tells the caller whether the buffer was filled: a file that cannot be opened, or a null
// buffer, simply leaves it alone.
void ReadFileToBuffer(const char *path, void **bufferPointer, u32 bufferSize) {
  FS_File file;
  FS_InitFile(&file);
  if (!FS_OpenFile(&file, path)) return;
  if (*bufferPointer) {
    u32 length = FS_GetLength(&file);
    // The caller's buffer has its size now: a longer file would run past it.
    if (length > bufferSize)
      std::fprintf(stderr, "qzport: " QZ_NS_STR ": %s: %u bytes do not fit a buffer of %u; nothing read\n", path,
                   length, bufferSize);
    else FS_ReadFile(&file, *bufferPointer, (s32)length);
  }
  FS_CloseFile(&file);
}

} // namespace QZ_NS
