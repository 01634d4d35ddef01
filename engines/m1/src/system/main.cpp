// Engine M1's entry: the machine and library start-up, the main loop, and
// the application frame's small services.
#include "m1/main.h"

#include <cstdio>

#include "fs/fs_archive.h"
#include "fs/fs_file.h"
#include "fs/fs_romfat.h"
#include "fx/fx.h"
#include "gx/gx_disp.h"
#include "gx/gx_queue.h"
#include "host/asset.h"
#include "host/frame_hooks.h"
#include "host/machine.h"
#include "mi/mi_dma.h"
#include "os/os_alarm.h"
#include "os/os_arena.h"
#include "os/os_init.h"
#include "os/os_irq.h"
#include "os/os_reset.h"
#include "os/os_system.h"
#include "os/os_thread.h"
#include "os/os_tick.h"
#include "pm/pm.h"
#include "qvssnd/qvssnd.h"
#include "rtc/rtc.h"
#include "scfg/scfg.h"
#include "base/machine_mem.h"

#include "m1/bg_sys.h"
#include "m1/fade.h"
#include "m1/g3d_sys.h"
#include "m1/boot_continue.h"
#include "m1/brightness.h"
#include "m1/font.h"
#include "m1/heap.h"
#include "m1/halox_save.h"
#include "m1/ovl.h"
#include "m1/personal.h"
#include "m1/proc.h"
#include "m1/rtc_cache.h"
#include "m1/sdk_copies.h"
#include "m1/survey_save.h"
#include "m1/start_menu.h"
#include "m1/save_error.h"
#include "m1/pass_power.h"
#include "m1/services.h"
#include "m1/tcb.h"
#include "m1/wipe.h"

namespace QZ_NS {

// Starts the machine and the libraries in a fixed order, then repeats one frame pass: input, the
// running process and the services, a wait for the vertical blank, and the updates that belong
// after it. sWork, allocated during start-up, holds the task managers and the random state, so the
// task and random functions below depend on QJLAppInit. Interrupts and exit callbacks do little
// themselves; the main loop picks up what they signal.
enum : u32 {
  CONSOLE_ENHANCED = 0x3000000,
  CONSOLE_VERBOSE_ASSERTS = 0x81000000,
  CHILD_HEAP_7 = 151552,
  DTCM_HEAP = 8192,
  ENHANCED_HEAP_9 = 16128,
  OVL_MAIN_SLOTS = 16,
  KEYS_FINISH = 0x200 | 0x100 | 0x400 | 0x800,  // L, R, X, Y
};

QZ_MACHBSS QJL_FrameWork *sWork;
QZ_MACHBSS u32 sVBlankCount;
// One table per kind of console; QJLAppInit chooses between them.
QZ_MACHDATA HEAP_SETUP main_HEAP_SETUP_QVT[ROOT_HEAPS];
QZ_MACHDATA HEAP_SETUP main_HEAP_SETUP_QVW[ROOT_HEAPS];
QZ_MACHDATA char main_VARC_PATH_LIST[ARC_COUNT][ARC_PATH_SLOT];
// Filled by BuildVarcPathTable with pointers into the list above, or null for a slot that names no
// file.
QZ_MACHBSS const char *sVarcPaths[ARC_COUNT];
QZ_ASSET(QZ_GAME_CODE, "main_HEAP_SETUP_QVT", main_HEAP_SETUP_QVT, "u32")
QZ_ASSET(QZ_GAME_CODE, "main_HEAP_SETUP_QVW", main_HEAP_SETUP_QVW, "u32")
QZ_MACHDATA char main_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "main_VARC_PATH_LIST", main_VARC_PATH_LIST, "u8")
QZ_ASSET(QZ_GAME_CODE, "main_sFileName", main_sFileName, "u8")

QZ_MACHBSS static QJL_VBlankCallback sVBlankCallback;
QZ_MACHBSS static void *sVBlankCallbackWork;
// Set by the exit callback and looked at once in every pass of the main loop.
QZ_MACHBSS static s32 sExitRequested;
QZ_MACHBSS static PMExitCallbackInfo sExitCallbackInfo;
QZ_MACHBSS static GfdVramTransferTask sVramTransferTasks[VRAM_TRANSFER_TASKS];
// Used on the console without enhancement only; otherwise it stays null.
QZ_MACHBSS static void *sExtraHeapMemory;

// ---------------------------------------------------------------- start-up

void SystemInit(void) {
  OS_Init();
  // The data tightly-coupled memory gets host memory behind it before any
  // heap is made over it.
  PortArena_Init();
  OS_InitTick();
  OS_InitAlarm();
  RTC_Init();
  GX_Init();
  FX_Init();
  if (OS_GetConsoleType() & CONSOLE_ENHANCED) {
    // The successor model only: never on this host, whose memory has no
    // system configuration words at their console addresses to clear.
    SCFG_SetCpuSpeed(1);
  }
  OS_EnableIrq();
  FS_Init(1);
  // The call without a buffer only asks for the size; the second one loads the table. If the arena
  // has no room the load is skipped.
  u32 tableSize = FS_TryLoadTable(nullptr, 0);
  void *table = OS_AllocFromArenaLo(OS_ARENA_MAIN, tableSize, 4);
  if (table) FS_TryLoadTable(table, tableSize);
  QVS_GfdInitVramTransferManager(sVramTransferTasks, VRAM_TRANSFER_TASKS);
  if (OS_GetConsoleType() & CONSOLE_ENHANCED) {
    sExitRequested = 0;
    // The callback has to be described in its record before the record is added to the list.
    PM_SetExitCallbackInfo(&sExitCallbackInfo, OnExitRequest, nullptr);
    PM_AppendPreExitCallback(&sExitCallbackInfo);
  }
  PMAmpSwitch amp = 0;
  if (PM_GetAmp(&amp) == PM_RESULT_SUCCESS && amp == PM_AMP_ON) PM_SetAmp(0);
}

void BuildVarcPathTable(void) {
  // A slot without its terminator names no file.
  for (u32 i = 0; i < ARC_COUNT; i++) {
    const char *slot = main_VARC_PATH_LIST[i];
    bool terminated = false;
    // The search ends with the slot, so text without a terminator does not run on into the next
    // path.
    for (u32 k = 0; k < ARC_PATH_SLOT && !terminated; k++) terminated = slot[k] == 0;
    sVarcPaths[i] = terminated ? slot : nullptr;
  }
}

// After an assertion: waits until L, R, X and Y are all held.
static void finishFunc(void) {
  for (;;) {
    // The main loop stands still during this wait, so the keys have to be read here.
    GCTX_HIDUpdate();
    if ((GCTX_HIDGetHeldKeys() & KEYS_FINISH) == KEYS_FINISH) return;
  }
}

void QJLAppInit(void) {
  bool enhanced = OS_IsRunOnQvw() != 0;
  if (!enhanced) {
    // OS_InitAlloc puts its bookkeeping at the low end of the arena and returns the address after
    // it. The new low end must be set before a heap is made, or the two would overlap.
    void *lo = OS_InitAlloc(OS_ARENA_MAIN, OS_GetArenaLo(OS_ARENA_MAIN), OS_GetArenaHi(OS_ARENA_MAIN), 1);
    OS_SetArenaLo(OS_ARENA_MAIN, lo);
    OSHeapHandle extra = OS_CreateExtraHeap(OS_ARENA_MAIN);
    // A negative handle means that no heap was made.
    sExtraHeapMemory = extra >= 0 ? OS_AllocFromHeap(OS_ARENA_MAIN, extra, EXTRA_HEAP_BYTES) : nullptr;
  }
  // Everything after this allocates from these heaps, so a failure ends the program.
  if (!QJL_MemInit(enhanced ? main_HEAP_SETUP_QVW : main_HEAP_SETUP_QVT, ROOT_HEAPS, HEAP_ID_COUNT, 0))
    OS_Terminate();
  QJL_HeapDTCMInit(DTCM_HEAP);
  QJL_HeapCreateChild(1, 7, CHILD_HEAP_7);
  // Heap 9 exists on both consoles but from different memory: a child of heap 1, or a root over
  // the block taken above.
  if (enhanced) QJL_HeapCreateChild(1, 9, ENHANCED_HEAP_9);
  else QJL_HeapCreateRoot(sExtraHeapMemory, EXTRA_HEAP_BYTES, 9);
  initTableArea(0);
  // The archive system is handed this table in the next call, so it is filled first.
  BuildVarcPathTable();
  QJL_ArcSysInit(sVarcPaths, ARC_COUNT);
  QJL_HIDInit(0, 0);
  // With the verbose handlers finishFunc is not installed; with the others it is passed in as the
  // last handler.
  if (OS_GetConsoleType() & CONSOLE_VERBOSE_ASSERTS) QJL_DebugSetVerboseAssertHandlers();
  else QJL_DebugSetAssertHandlers(nullptr, nullptr, finishFunc);
  QJL_OvlManagerInit(0, OVL_MAIN_SLOTS, 4, 4);
  GCTX_ProcMgrInit(0);
  sWork = (QJL_FrameWork *)QJL_HeapAllocate(0, sizeof(QJL_FrameWork), FALSE, main_sFileName, __LINE__);
  sWork->hblankMem = QJL_HeapAllocate(0, QJL_TCBMgrCalcAllocSize(HBLANK_TASKS), FALSE, main_sFileName, __LINE__);
  // The manager is built inside a block whose size was worked out for the same number of tasks;
  // the two numbers must agree.
  sWork->hblank = QJL_TCBMgrCreate(HBLANK_TASKS, sWork->hblankMem);
  sWork->vblankMem = QJL_HeapAllocate(0, QJL_TCBMgrCalcAllocSize(VBLANK_TASKS), FALSE, main_sFileName, __LINE__);
  sWork->vblank = QJL_TCBMgrCreate(VBLANK_TASKS, sWork->vblankMem);
  // The generator's state lies in sWork, so this cannot move above its allocation.
  QJL_RandomInit();
  QJL_FadeCreate(0);
  mainBackupSystemInit(7, showSavegameMainError, showSavegameAltError);
  QJL_TextPrintInit(nullptr);
  RTCCache_Init();
  sVBlankCount = 0;
  // QJL_VBlankSetCallback refuses while the slot is taken, so start-up empties it.
  QJL_VBlankResetCallback();
  QJL_SndSetVolumeControlCallbacks();
  QJL_FadeSetUpdateFreq(2);
}

void QJLAppIRQHBlank(void) { QJL_HBlankTCBUpdate(); }

void QJLAppIRQVBlank(void) {
  QJL_VBlankExecCallback();
  // Records that the interrupt came, which is what a wait for it in the main loop checks.
  OS_SetIrqCheckFlag(OS_IE_V_BLANK);
  MI_WaitDma(3);
}

void QJLAppInstallIrqs(void) {
  // Both handlers are in place before their interrupts are enabled, so neither can arrive without
  // one.
  PORT_SetIrqFunction(OS_IE_H_BLANK, QJLAppIRQHBlank);
  PORT_SetIrqFunction(OS_IE_V_BLANK, QJLAppIRQVBlank);
  OS_EnableIrqMask(OS_IE_V_BLANK | OS_IE_H_BLANK);
  OS_EnableIrq();
  GX_HBlankIntr(1);
  GX_VBlankIntr(1);
  OS_EnableInterrupts();
}

// The boot process's steps; machine memory, as the game may index them.
QZ_MACHDATA static PROC_FUNCTIONS sBootProc = {StartMenuEventInit, PortBootTick, StartMenuEventEnd};

void GameInit(void) {
  QJL_OvlLoad(10);
  QJL_OvlLoad(11);
  QJL_TextRndInit(0);
  QJL_NetBoot(1, 0, 1, 12);
  setupDownloadPlayConfig(12);
  downloadPlayConfigForWifi();
  GCTX_ProcMgrQueueProc(-1, &sBootProc, nullptr);
  // The language below and the stereo setting further down are both read from this save, so it has
  // to exist first.
  SaveControl *save = SaveControl_Create(7);
  Config_ApplyMsgLanguage((const Config *)getTrainerDataBlkAddress(save));
  saveMainSaveAreaAddress(save);
  QJL_NetHeapInit();
  QJL_NetErrInit(8);
  QJL_DebugSetAssertFailCallback(AssertFailErrorDisp);
  QVL_SpeciesNamesResidentInit(0);
  QVL_PersonalInit(0);
  QJL_SndInit();
  VoskVoice_Init(1, getResIDFunc, getWaveInfoFunc);
  setMonoSnd(getTrainerDataBlkAddress(save));
  KeyBlock_Install();
  GameBeaconSys_Create(1);
  PassPower_DeactivateAllEffects();
}

// Each stage rests on the one before: the heaps need the arena, the interrupt handlers use sWork,
// and the game's services allocate from the heaps.
void VantorStartUp(void) {
  SystemInit();
  QJLAppInit();
  QJLAppInstallIrqs();
  GameInit();
}

void VantorMain(void) {
  VantorStartUp();
  for (;;) QJLAppMainLoopPass();
}

// ---------------------------------------------------------------- the frame

void QJLAppUpdate(void) {
  // Input comes first so that the process run below sees this frame's keys.
  GCTX_HIDUpdate();
  NetDefine_Update();
  GCTX_ProcMgrUpdate();
  RTCCache_Update();
}

void GameUpdate(void) {
  BrightnessController_Update();
  QJL_WipeMain();
  QJL_NetErrUpdate();
  QJL_SndUpdate();
  VoskVoice_Update();
  GameBeaconSys_Update();
  PassPower_Update();
}

void QjlUse_NoOpFrameHook(void) {}

void SystemUpdateVBlank(void) { QVS_GfdDoVramTransfer(); }

void GameUpdateVBlank(void) {
  SystemUpdateVBlank();
  QJL_VBlankUpdate();
}

void QJLAppMainLoopPass(void) {
  Machine_ProcessExitRequest();
  QJLAppUpdate();
  GameUpdate();
  QjlUse_NoOpFrameHook();
  QJL_G3DSysCheckSwapBuffers();
  // Asked once and remembered, so the priority is put back exactly when it was changed, even if
  // the network state differs by then.
  BOOL free = IsMainMemoryPriorityFree();
  if (free) MI_SetMainMemoryPriority(0);
  // The sound thread sleeps through the wait and the blank's updates and is woken after them. A
  // thread that has ended is neither put to sleep nor woken.
  if (!OS_IsThreadTerminated(&g_QJLSndThread)) PORT_SleepThreadDirect(&g_QJLSndThread, nullptr);
  PORT_WaitIrq(1, OS_IE_V_BLANK);
  GameUpdateVBlank();
  if (!OS_IsThreadTerminated(&g_QJLSndThread)) PORT_WakeupThreadDirect(&g_QJLSndThread);
  if (free) MI_SetMainMemoryPriority(1);
}

// At most one machine on the net system, neither infrared nor Wi-Fi.
BOOL IsMainMemoryPriorityFree(void) {
  return NetSystem_CountConnected() <= 1 && !QJL_NetIsInfrared() && !QJL_NetIsWifi();
}

void OnExitRequest(void *) {
  // With automatic exit off the program chooses the moment itself: this only leaves a flag for
  // Machine_ProcessExitRequest.
  PM_SetAutoExit(FALSE);
  sExitRequested = 1;
}

void Machine_ProcessExitRequest(void) {
  // The flag is not cleared, so a request that is blocked now is tried again on the next pass.
  if (!sExitRequested || GCTX_HIDIsSoftResetBlocked(2) || PM_GetAutoExit()) return;
  MI_SetMainMemoryPriority(1);
  PM_ReadyToExit();
}

u32 QJL_VBlankUpdate(void) {
  QJL_TCBMgrUpdate(sWork->vblank);
  QJL_BGSysUpdate();
  DMAVBlank_Update();
  QJL_FadeUpdate();
  return ++sVBlankCount;
}

QJL_TCB *QJL_VBlankTCBAdd(QJL_TCBFunc fn, void *work, u32 priority) {
  return QJL_TCBMgrAddTask(sWork->vblank, fn, work, priority);
}

QJL_TCB *QJL_HBlankTCBAdd(QJL_TCBFunc fn, void *work, u32 priority) {
  return QJL_TCBMgrAddTask(sWork->hblank, fn, work, priority);
}

QJL_TCBMgr *QJL_VBlankGetTCBMgr(void) { return sWork->vblank; }

void QJL_HBlankTCBUpdate(void) {
  // Called from the horizontal blank interrupt; without sWork there is no manager to run.
  if (sWork) QJL_TCBMgrUpdate(sWork->hblank);
}

BOOL QJL_VBlankSetCallback(QJL_VBlankCallback fn, void *work) {
  // There is a single slot: a second caller gets FALSE and is not stored until
  // QJL_VBlankResetCallback empties it.
  if (sVBlankCallback) return FALSE;
  sVBlankCallback = fn;
  sVBlankCallbackWork = work;
  return TRUE;
}

void QJL_VBlankResetCallback(void) {
  // The function is cleared first, so an interrupt between the two lines finds no callback instead
  // of one whose work is gone.
  sVBlankCallback = nullptr;
  sVBlankCallbackWork = nullptr;
}

void QJL_VBlankExecCallback(void) {
  if (sVBlankCallback) sVBlankCallback(sVBlankCallbackWork);
}

// ---------------------------------------------------------------- random

u32 MATH_Rand32(MATHRandContext32 *context, u32 limit) {
  // The state advances modulo 2 to the 64th, and only its upper half is handed out, as the low
  // bits of such a generator repeat after short periods.
  context->x = context->x * context->mul + context->add;
  u32 r = (u32)(context->x >> 32);
  // Scales without a division: limit 6 and r 0x80000000 give 3, and the result stays below the
  // limit. Limit 0 asks for all 32 bits.
  return limit == 0 ? r : (u32)(((u64)limit * r) >> 32);
}

void QJL_RandomInitLC(MATHRandContext32 *context) { buildSeed(context); }

void QJL_RandomInit(void) {
  QJL_RandomInitLC(&sWork->lc);
  // The second generator is seeded with a full 32-bit number from the first, so the first must be
  // seeded before it.
  QJL_RandomUpdateMT(QJL_RandomLC(0));
}

u32 QJL_RandomLC(u32 limit) { return MATH_Rand32(&sWork->lc, limit); }

// Differs from QJL_RandomLC at limit 0: this gives 0, the other a full 32-bit number.
u32 QJL_RandomLCAlt(u32 limit) {
  u32 r = MATH_Rand32(&sWork->lc, 0);
  return (u32)(((u64)limit * r) >> 32);
}

void PortGame_PinLC(void) {
  // Fixes only the state; multiplier and increment stay as they were seeded.
  if (sWork) sWork->lc.x = 0x0123456789ABCDEFull;
}

// ---------------------------------------------------------------- lid volume

void QJL_SndMute(void *) { QVS_SndSetMasterVolume(0); }
void QJL_SndSetMaxVol(void *) { QVS_SndSetMasterVolume(127); }

// Closing the lid silences the master volume and opening it sets 127, not the value from before.
void QJL_SndSetVolumeControlCallbacks(void) { GCTX_HIDSetLidCallbacks(QJL_SndMute, QJL_SndSetMaxVol, nullptr); }

// Looks at the close callback alone to tell whether the pair is installed.
BOOL QJL_SndIsVolumeControlCallbackSet(void) { return GCTX_HIDGetLidCloseCallback() == QJL_SndMute; }

// A zero sound mode (bits 4 and 5) is stereo.
void setMonoSnd(const void *trainerData) { QJL_SndSetStereo(getSoundFlags((const Config *)trainerData) == 0); }

// ---------------------------------------------------------------- archives

const char *QJL_ArcSysGetResourcePath(u32 arc) { return sVarcPaths[arc]; }

BOOL QJL_ArcSysInitRawHandle(FS_File *file, u32 arc) {
  FS_InitFile(file);
  // On success the file is open, and closing it is up to the caller.
  return FS_OpenFile(file, QJL_ArcSysGetResourcePath(arc));
}

void *QJL_ArcSysReadRawResource(u32 arc, HeapID heap, u32 offset, u32 size) {
  FS_File file;
  if (!QJL_ArcSysInitRawHandle(&file, arc)) {
    // A missing archive gives no block rather than a read of nothing.
    std::fprintf(stderr, "qzport: archive %u (%s): the file does not open\n", (unsigned)arc,
              QJL_ArcSysGetResourcePath(arc) ? QJL_ArcSysGetResourcePath(arc) : "no path");
    return nullptr;
  }
  // Size 0 takes the length of the whole file; the offset is not subtracted.
  if (size == 0) size = FS_GetFileLength(&file);
  void *block = QJL_HeapAllocate(heap, size, FALSE, main_sFileName, __LINE__);
  FS_SeekFile(&file, (s32)offset, FS_SEEK_SET);
  FS_ReadFile(&file, block, (s32)size);
  FS_CloseFile(&file);
  // The block now belongs to the caller, who has to free it.
  return block;
}

} // namespace QZ_NS
