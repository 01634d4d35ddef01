// Engine E's main function: start-up in a fixed order, the one-deep queue of
// main applications, the pass of two vertical blanks, the lid, the soft
// reset and the link errors; the System record and the assertion handler.
#include "e/main.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "card/card.h"
#include "card/card_backup.h"
#include "ctrdg/ctrdg.h"
#include "fs/fs_file.h"
#include "fs/fs_romfat.h"
#include "fx/fx.h"
#include "gx/gx_disp.h"
#include "gx/gx_hw.h"
#include "gx/gx_vram.h"
#include "host/frame_hooks.h"
#include "host/host_services.h"
#include "math/math_digest.h"
#include "mi/mi_dma.h"
#include "os/os_arena.h"
#include "os/os_init.h"
#include "os/os_irq.h"
#include "os/os_reset.h"
#include "os/os_system.h"
#include "os/os_thread.h"
#include "os/os_tick.h"
#include "pm/pm.h"

#include "e/brightness.h"
#include "e/font.h"
#include "e/heap.h"
#include "e/keypad.h"
#include "e/math_util.h"
#include "e/save_data.h"
#include "e/overlay_manager.h"
#include "e/play_time.h"
#include "e/qjx_3d_vram.h"
#include "e/qjx_rtc.h"
#include "e/recorded_voice.h"
#include "e/screen_fade.h"
#include "e/game_start.h"
#include "e/services.h"
#include "e/player_data.h"
#include "e/sound.h"
#include "e/sound_bgm.h"
#include "e/sound_voice.h"
#include "e/sys_task.h"
#include "e/system.h"

namespace QZ_NS {

namespace {

// RESET_KEYS is tested for equality, so all four buttons must be held together. WAKE_LID_AND_CARD
// and WAKE_CARTRIDGE share no bits, which lets the lid code OR them into one trigger mask.
enum : u32 {
  PROC_MODE_IRQ = 0x12,
  POWER_ALL = 0x20E,  // both 2D engines and the 3D engine
  OAM_HIDDEN = 0xC0,
  CARD_FLUSH_INSTRUCTION = 1280,
  CARD_FLUSH_DATA = 9216,
  HEAP_IDS_REQUESTED = 161,
  HEAP_SYSTEM = 0,
  HEAP_APPLICATION = 3,
  INTRO_OVERLAY = 60,
  CONTINUE_OVERLAY = 36,
  RESET_KEYS = PAD_BUTTON_L | PAD_BUTTON_R | PAD_BUTTON_START | PAD_BUTTON_SELECT,
  WAKE_LID_AND_CARD = 12,
  WAKE_CARTRIDGE = 0x10,
  SAVE_MARKER = 0x2A4D4B52,
  ERROR_FRAMES = 10,
  FILE_CACHE = 128,
  TIMER3_CONTROL = 0xC1,
  TIMER3_IRQ = 0x40,
  FULL_WHITE = 0x7FFF,
};

// A null block marks an entry as empty, and size is cleared along with it.
struct FileCacheEntry {
  void *block;
  u32 size;
};

} // namespace

// Shared between the main loop and the interrupt handlers. The vertical blank handler raises
// vBlanksSinceWait and the main loop sets it back to 0.
QZ_MACHBSS System gSystem;
// An overlay id of -1 means no overlay is involved, a null pendingTemplate means the queue is
// empty, and a null manager means no application is running.
QZ_MACHBSS MainLoop gMainLoop;
// Once set, the cartridge is left out of the wake triggers until start-up clears the flag.
QZ_MACHBSS s32 gCartridgeRemoved;
// The top backlight as start-up found it. Opening the lid puts this value back.
QZ_MACHBSS static u32 sBacklightTop;
QZ_MACHBSS static FileCacheEntry sFileCache[FILE_CACHE];
// When play time started, in host ticks; timer 3 never runs on this host.
QZ_MACHBSS static u64 sTimer3Start;

// ---------------------------------------------------------------- the assertion handler

void QJX_AssertFail(void) {
  // The handler can return: when this call gives zero, or when the processor is in IRQ mode. Code
  // after an assertion must therefore cope with the failed condition itself.
  if (!sub_02037D78()) return;
  if (OS_GetProcMode() != PROC_MODE_IRQ) PrintErrorMessageAndReset();
}

// ---------------------------------------------------------------- interrupts

namespace {

// The wait on the graphics DMA comes before the tasks, so they don't run while that transfer is
// still under way. The count raised last tells MainLoopPass whether its work has crossed a blank.
void VBlankCB_DmaTasksFramecounter(void) {
  OS_SetIrqCheckFlag(OS_IE_V_BLANK);
  MI_WaitDma(GXi_DmaId);
  SysTaskQueue_RunTasks(gSystem.vBlankQueue);
  gSystem.vBlanksSinceWait++;
}

void CallHBlankIntrCallback(void) {
  if (gSystem.hBlankCallback) gSystem.hBlankCallback(gSystem.hBlankArg);
}

// Unlike VBlankCB_DmaTasksFramecounter, this handler neither runs vBlankQueue nor raises
// vBlanksSinceWait. While it is installed the count stays at 0 and MainLoopPass takes its inner
// wait whenever it reaches it.
void VBlankOnlyCheckAndDma(void) {
  OS_SetIrqCheckFlag(OS_IE_V_BLANK);
  MI_WaitDma(GXi_DmaId);
}

// The memory comes from the low end of the main arena, which has no free for single blocks, so a
// queue made here lasts as long as the program.
SysTaskQueue *NewQueue(u32 capacity) {
  return SysTaskQueue_PlacementNew(capacity,
                                   OS_AllocFromArenaLo(OS_ARENA_MAIN, SysTaskQueue_GetArenaSize(capacity), 4));
}

} // namespace

// The callback doesn't run inside the interrupt. MainLoopPass and Main_ErrorFrame call it after
// their wait for the blank, on the main path. Passing null removes it.
void Main_SetVBlankIntrCB(void (*callback)(void *), void *arg) {
  gSystem.vBlankCallback = callback;
  gSystem.vBlankArg = arg;
}

// Only one callback can be installed at a time. A second one is refused with FALSE until the first
// is removed by passing null or by HBlankInterruptDisable.
BOOL Main_SetHBlankIntrCB(void (*callback)(void *), void *arg) {
  if (callback && gSystem.hBlankCallback) return FALSE;
  OS_DisableIrq();
  if (callback) {
    // Callback and argument are both stored before the interrupt source is enabled, so the first
    // horizontal blank finds a matching pair.
    gSystem.hBlankCallback = callback;
    gSystem.hBlankArg = arg;
    PORT_SetIrqFunction(OS_IE_H_BLANK, CallHBlankIntrCallback);
    OS_EnableIrqMask(OS_IE_H_BLANK);
    GX_HBlankIntr(TRUE);
  } else {
    OS_DisableIrqMask(OS_IE_H_BLANK);
    GX_HBlankIntr(FALSE);
    gSystem.hBlankCallback = nullptr;
    gSystem.hBlankArg = nullptr;
  }
  // This turns interrupts on outright and doesn't restore the caller's earlier state, so they are
  // on after each successful call.
  OS_EnableIrq();
  return TRUE;
}

// Does the same teardown as Main_SetHBlankIntrCB with null, but returns nothing.
void HBlankInterruptDisable(void) {
  OS_DisableIrq();
  OS_DisableIrqMask(OS_IE_H_BLANK);
  GX_HBlankIntr(FALSE);
  gSystem.hBlankCallback = nullptr;
  gSystem.hBlankArg = nullptr;
  OS_EnableIrq();
}

void sub_0201A0E0(void) { PORT_SetIrqFunction(OS_IE_V_BLANK, VBlankOnlyCheckAndDma); }

// Places one marked word at the end of the given heap. If the allocation fails the pointer stays
// null, and sub_0201A79C then reports FALSE.
void sub_0201A748(u32 heapId) {
  if (gSystem.saveMarker) QJX_AssertFail();
  auto *marker = static_cast<u32 *>(Heap_AllocAtEnd(heapId, sizeof(u32)));
  if (marker) *marker = SAVE_MARKER;
  gSystem.saveMarker = marker;
}

// The word is wiped before it is freed, so the released memory no longer carries a valid marker.
void sub_0201A774(void) {
  if (!gSystem.saveMarker) {
    QJX_AssertFail();
    return;
  }
  *static_cast<u32 *>(gSystem.saveMarker) = 0;
  Heap_Free(gSystem.saveMarker);
  gSystem.saveMarker = nullptr;
}

// Gives FALSE both when there is no marker and when something has overwritten the word.
BOOL sub_0201A79C(void) { return gSystem.saveMarker && *static_cast<u32 *>(gSystem.saveMarker) == SAVE_MARKER; }

// ---------------------------------------------------------------- start-up

void Sys_InitHeaps(void) {
  u32 entropy[OS_LOW_ENTROPY_DATA_SIZE / sizeof(u32)];
  OS_GetLowEntropyData(entropy);
  // The SDK's digest writes nothing here: it starts zeroed, so the sum is
  // defined.
  u8 digest[16] = {};
  MATH_CalcMD5(digest, entropy, sizeof entropy);
  u32 sum = 0;
  for (u8 b : digest) sum += b;
  // The last argument is the low byte of the sum rounded up to a multiple of 4, so it lies between
  // 0 and 256. A sum of 0x1F5 gives 0xF5, then 0xF8.
  Heap_InitSystem(sDefaultHeapSpec, HEAP_TEMPLATES, HEAP_IDS_REQUESTED, ((sum & 0xFF) + 3) & ~3u);
}

void InitSystemForTheGame(void) {
  OS_Init();
  FX_Init();
  GX_SetPower(POWER_ALL);
  GX_Init();
  OS_InitTick();
  Sys_InitHeaps();
  // The queues must exist before the vertical blank handler is installed below, because the
  // handler runs vBlankQueue from its first interrupt on.
  gSystem.mainQueue = NewQueue(SYSTEM_MAIN_TASKS);
  gSystem.vBlankQueue = NewQueue(SYSTEM_VBLANK_TASKS);
  gSystem.vWaitQueue = NewQueue(SYSTEM_VWAIT_TASKS);
  gSystem.printQueue = NewQueue(SYSTEM_PRINT_TASKS);
  GX_DispOff();
  GXS_DispOff();
  GX_SetDispSelect(1);
  PORT_SetIrqFunction(OS_IE_V_BLANK, VBlankCB_DmaTasksFramecounter);
  OS_EnableIrqMask(OS_IE_V_BLANK | OS_IE_SPFIFO_RECV);
  OS_EnableIrq();
  OS_EnableInterrupts();
  GX_VBlankIntr(TRUE);
  FS_Init(1);
  sub_02027010();
  // The first call passes no buffer and only asks for the size needed. The second loads the table
  // into the block. If the arena gave nothing, the second call gets null with size 0.
  const u32 tableSize = FS_TryLoadTable(nullptr, 0);
  void *table = OS_AllocFromArenaLo(OS_ARENA_MAIN, tableSize, 4);
  if (!table) QJX_AssertFail();
  FS_TryLoadTable(table, table ? tableSize : 0);
  gSystem.vBlankCallback = nullptr;
  gSystem.hBlankCallback = nullptr;
  gSystem.spare[0] = gSystem.spare[1] = nullptr;
  gSystem.saveMarker = nullptr;
  gSystem.frameCounter = 0;
  gSystem.screensSwapped = 0;
  CARD_SetCacheFlushThreshold(CARD_FLUSH_INSTRUCTION, CARD_FLUSH_DATA);
  // The CRC table is allocated from the system heap, so this has to follow Sys_InitHeaps.
  QJX_CRC16Init(HEAP_SYSTEM);
}

void InitGraphicMemory(void) {
  // Mapping all the banks to LCDC lets the processor clear video memory as one continuous range.
  // They are unmapped again straight afterwards.
  GX_SetBankForLCDC(GX_VRAM_ALL);
  std::memset(s_HW_LCDC_VRAM, 0, GX_LCDC_VRAM_SIZE);
  GX_DisableBankForLCDC();
  // Each sprite's Y byte becomes 0xC0, that is 192, the first line below the 192 visible ones.
  std::memset(s_HW_OAM, OAM_HIDDEN, GX_OAM_SIZE);
  std::memset(s_HW_DB_OAM, OAM_HIDDEN, GX_OAM_SIZE);
  std::memset(s_HW_BG_PLTT, 0, GX_PLTT_SIZE);
  std::memset(s_HW_OBJ_PLTT, 0, GX_PLTT_SIZE);
  std::memset(s_HW_DB_BG_PLTT, 0, GX_PLTT_SIZE);
  std::memset(s_HW_DB_OBJ_PLTT, 0, GX_PLTT_SIZE);
}

void Main_ResetOverlayManager(void) {
  gMainLoop.loadedOverlay = -1;
  gMainLoop.pendingOverlay = -1;
  gMainLoop.manager = nullptr;
  gMainLoop.pendingTemplate = nullptr;
}

// May be called while another application is running: the request waits until that one has
// finished. There is room for one request only, hence the assertion.
void RegisterMainOverlay(s32 overlayId, const OverlayManagerTemplate *tmpl) {
  if (gMainLoop.pendingTemplate) QJX_AssertFail();
  gMainLoop.pendingOverlay = overlayId;
  gMainLoop.pendingTemplate = tmpl;
}

// Takes up the waiting application when none is running, and gives it its first run in the same
// call. When the run reports the end, the manager is deleted and the next application starts on a
// later call.
void Main_RunOverlayManager(void) {
  if (!gMainLoop.manager) {
    if (!gMainLoop.pendingTemplate) return;
    // The overlay is loaded before the manager is built, since the template's functions may live
    // in it. An id of -1 skips both the load and the later unload.
    if (gMainLoop.pendingOverlay != -1) HandleLoadOverlay(gMainLoop.pendingOverlay, OVERLAY_LOAD_NORMAL);
    gMainLoop.loadedOverlay = gMainLoop.pendingOverlay;
    gMainLoop.manager = OverlayManager_New(gMainLoop.pendingTemplate, &gMainLoop.args, HEAP_SYSTEM);
    gMainLoop.pendingOverlay = -1;
    gMainLoop.pendingTemplate = nullptr;
  }
  if (OverlayManager_Run(gMainLoop.manager)) {
    // The manager goes first and the overlay second, so the overlay's code is still in memory
    // while the manager is being deleted.
    OverlayManager_Delete(gMainLoop.manager);
    gMainLoop.manager = nullptr;
    if (gMainLoop.loadedOverlay != -1) UnloadOverlayByID(gMainLoop.loadedOverlay);
  }
}

void InitializeMainRNG(void) {
  RTC_Date date;
  RTC_Time time;
  QJX_RTC_CopyDateTime(&date, &time);
  // The fields are added with wrap-around at 32 bits. With year 6, month 3, day 5, time 10:20:30
  // and frame counter 0, the parts are 6, 0x0F000000, 0x0A0000 and 0x32000000, giving 0x410A0006.
  const u32 seed = date.year + ((date.month * date.day) << 24) + (time.hour << 16) +
                   ((time.minute + time.second) << 24) + gSystem.frameCounter;
  SetMTRNGSeed(seed);
  SetLCRNGSeed(seed);
}

// ---------------------------------------------------------------- the lid, the locks, the reset

void Sys_SetSleepDisableFlag(u8 bits) { gSystem.sleepDisableFlags |= bits; }
// Each bit can belong to a different holder. The lid code tests the whole byte, so sleep stays off
// until the last bit is cleared.
void Sys_ClearSleepDisableFlag(u8 bits) { gSystem.sleepDisableFlags &= (u8)~bits; }
void sub_0201A728(u8 bits) { gSystem.softResetDisableFlags |= bits; }
void sub_0201A738(u8 bits) { gSystem.softResetDisableFlags &= (u8)~bits; }
void sub_0201A4B0(u8 kind) { gSystem.olderCartridgeKind = kind; }

// Called once per pass, with three outcomes: lid open restores the light, lid closed with sleep
// disabled only turns the light off, and lid closed otherwise sleeps until the lid opens or the
// card is pulled.
void HandleVQHLidAction(void) {
  PMBackLightSwitch top, bottom;
  if (!PAD_DetectFold()) {
    PM_GetBackLight(&top, &bottom);
    QJX_TouchpadResumeOnLidOpen();
    // The light is touched only if it is off, so an ordinary pass with the lid open changes
    // nothing.
    if (top == PM_BACKLIGHT_OFF) PM_SetBackLight(PM_LCD_ALL, (PMBackLightSwitch)sBacklightTop);
    return;
  }
  if (gSystem.sleepDisableFlags) {
    QJX_TouchpadPauseOnLidClose();
    PM_GetBackLight(&top, &bottom);
    if (top == PM_BACKLIGHT_ON) PM_SetBackLight(PM_LCD_ALL, PM_BACKLIGHT_OFF);
    return;
  }
  QJX_TouchpadPauseOnLidClose();
  QJX_MicPauseOnLidClose();
  if (CTRDG_IsPulledOut() == TRUE) gCartridgeRemoved = 1;
  // Waking with the lid still shut sets gCartridgeRemoved and sleeps again without the cartridge
  // trigger. With olderCartridgeKind set, the mask is 0x1C at first and 0x0C the next time round.
  for (;;) {
    u32 triggers = WAKE_LID_AND_CARD;
    if (gSystem.olderCartridgeKind && !gCartridgeRemoved) triggers |= WAKE_CARTRIDGE;
    PM_GoSleepMode(triggers, 0, 0);
    if (CARD_IsPulledOut()) {
      PM_ForceToPowerOff();
      break;
    }
    if (!PAD_DetectFold()) break;
    gCartridgeRemoved = 1;
  }
  QJX_TouchpadResumeOnLidOpen();
  QJX_MicResumeOnLidOpen();
}

namespace {

// A reduced frame for the error and reset loops. It keeps sub_02036144 and the blank callback
// going but runs no application and none of the main, print or wait queues.
void Main_ErrorFrame(void) {
  sub_02036144();
  PortVaz_WaitIrq(TRUE, OS_IE_V_BLANK);
  gSystem.frameCounter++;
  gSystem.vBlanksSinceWait = 0;
  if (gSystem.vBlankCallback) gSystem.vBlankCallback(gSystem.vBlankArg);
}

// The reset is asked for only when sub_02039AA4 agrees and no backup operation is still pending,
// so a write to the save chip isn't cut short. Otherwise one frame passes and the caller tries
// again.
void Main_ResetWhenIdle(s32 resetKind) {
  if (sub_02039AA4() && CARD_TryWaitBackupAsync() == TRUE) PORT_ResetSystem(resetKind, "Main_ResetWhenIdle");
  Main_ErrorFrame();
}

bool LinkStateAllowsTitle(u32 type) {
  for (u32 t : {0u, 7u, 9u, 13u, 18u, 26u})
    if (type == t) return true;
  return false;
}

[[noreturn]] void Main_HandleLinkError(s32 resetKind, u32 kind) {
  // Both values are read once, before sub_02038D90 is called, and the loop below goes by these
  // copies.
  const u32 type = sub_0203993C();
  const BOOL online = sub_02039998();
  gSystem.touchAutoRead = 0;
  u32 message;
  // Kind 3 has its own message. Otherwise resetKind 0 gives 6 online or 2 offline, and resetKind 1
  // gives 5 or 0.
  if (kind == 3) message = 3;
  else if (resetKind == 0) message = online ? 6 : 2;
  else message = online ? 5 : 0;
  ShowCommunicationError(HEAP_SYSTEM, message, 0);
  sub_02038D90();
  Main_ErrorFrame();
  DoSoundUpdateFrame();
  for (u32 frames = 0;;) {
    HandleVQHLidAction();
    ReadKeypadAndTouchpad();
    // B is an exit only for kind 1 offline, and it changes the reset to kind 0. Both buttons are
    // ignored for the first ten rounds, so a press already being made doesn't dismiss the message
    // unread.
    if (kind == 1 && message == 0 && LinkStateAllowsTitle(type) && !online && (gSystem.newKeys & PAD_BUTTON_B) &&
        frames >= ERROR_FRAMES) {
      resetKind = 0;
      break;
    }
    if ((gSystem.newKeys & PAD_BUTTON_A) && frames >= ERROR_FRAMES) break;
    DoSoundUpdateFrame();
    Main_ErrorFrame();
    if (frames < ERROR_FRAMES) frames++;
  }
  DoSoftReset(resetKind);
}

void Main_CheckLinkError(void) {
  // The cases need no break because Main_HandleLinkError never returns.
  switch (sub_020399B8()) {
  case 1: Main_HandleLinkError(1, 1);
  case 2: Main_HandleLinkError(0, 2);
  case 3: Main_HandleLinkError(1, 3);
  case 5: Main_HandleLinkError(0, 5);
  default: break;
  }
}

} // namespace

// Never returns: it repeats until Main_ResetWhenIdle can reset. The lid is still handled
// meanwhile, so the console can sleep while it waits.
void DoSoftReset(s32 resetKind) {
  sub_0200FBF4(0, FULL_WHITE);
  sub_0200FBF4(1, FULL_WHITE);
  if (sub_02038D90()) Save_Cancel(SaveData_Get());
  for (;;) {
    HandleVQHLidAction();
    Main_ResetWhenIdle(resetKind);
  }
}

// ---------------------------------------------------------------- files

void *Sys_AllocAndReadFile(u32 heapId, const char *path) {
  // The caller owns the returned block and must free it. Null means the file didn't open, the heap
  // was full or the read came up short, in which case the block is already freed.
  FS_File file;
  FS_InitFile(&file);
  if (!FS_OpenFile(&file, path)) return nullptr;
  const u32 length = FS_GetLength(&file);
  void *block = Heap_Alloc(heapId, length);
  if (block && (u32)FS_ReadFile(&file, block, (s32)length) != length) {
    Heap_FreeExplicit(heapId, block);
    block = nullptr;
  }
  FS_CloseFile(&file);
  return block;
}

// The slot is only read, never changed. A file shorter than size leaves the rest of the buffer as
// it was, and a null buffer gives FALSE.
BOOL sub_0201A3F8(const char *path, void **bufferSlot, u32 size) {
  FS_File file;
  FS_InitFile(&file);
  if (!FS_OpenFile(&file, path)) return FALSE;
  const u32 length = FS_GetLength(&file);
  // A file longer than the caller's buffer would run past it: nothing read.
  BOOL ok = FALSE;
  if (*bufferSlot && length <= size) ok = (u32)FS_ReadFile(&file, *bufferSlot, (s32)length) == length;
  else if (*bufferSlot) std::fprintf(stderr, "qzport: vaz: %s: %u bytes, the buffer holds %u: not read\n", path, length, size);
  FS_CloseFile(&file);
  return ok;
}

// Each entry is emptied after its block is freed, so a second call finds nothing to free.
void sub_0201A430(void) {
  for (s32 i = FILE_CACHE - 1; i >= 0; i--) {
    if (sFileCache[i].block) Heap_Free(sFileCache[i].block);
    sFileCache[i].block = nullptr;
    sFileCache[i].size = 0;
  }
}

// ---------------------------------------------------------------- the play-time clock

// Timer 3 never runs on this host: its ticks (64 cycles each) come from the
// SDK's tick as the engines read it, in the same units, which follows the
// benchmark clock.
void Init_Timer3(void) { sTimer3Start = PORT_GetTick(); }
u64 Timer3_GetTicks(void) { return PORT_GetTick() - sTimer3Start; }
u64 sub_020254FC(void) { return Timer3_GetTicks(); }
// Converts ticks to whole seconds, rounding down: 523656 ticks give 0 and 523657 give 1.
u64 sub_02025504(u64 ticks) { return ticks * 64 / 33514000; }

// ---------------------------------------------------------------- the loop

void VantorStartUp(void) {
  InitSystemForTheGame();
  InitGraphicMemory();
  InitKeypadAndTouchpad();
  sub_0201A4B0(0);
  PMBackLightSwitch top, bottom;
  PM_GetBackLight(&top, &bottom);
  // Must be recorded before the first lid check, which may write this value back to the hardware.
  sBacklightTop = top;
  Init3DBufferSwapRequestState();
  QJX_InitRTCWork();
  Main_ResetOverlayManager();
  FontWork_Init();
  for (u32 font : {0u, 1u, 3u}) FontID_Alloc(font, HEAP_APPLICATION);
  gMainLoop.args.first = -1;
  // The save data comes before the sound set-up, which takes its options from it.
  gMainLoop.args.saveData = SaveData_New();
  sub_02005D00();
  InitSoundData(Save_Tislouth_Get(gMainLoop.args.saveData), Save_PlayerData_GetOptionsAddr(gMainLoop.args.saveData));
  Init_Timer3();
  if (sub_02039FFC(HEAP_APPLICATION) == 3) ShowYTCUserInfoWarning(HEAP_APPLICATION, 0);
  if (!Save_FlashChipIsDetected(gMainLoop.args.saveData)) ShowSaveDataReadError(HEAP_SYSTEM);
  // The two accepted values match the reset kinds 0 and 1 that are handed to DoSoftReset. Each
  // registers the first application, which starts on the first main loop pass.
  switch (OS_GetResetParameter()) {
  case 0:
    gMainLoop.args.resetKind = 0;
    RegisterMainOverlay(INTRO_OVERLAY, &gApplication_IntroMovie);
    break;
  case 1:
    sub_0200FBF4(0, 0);
    sub_0200FBF4(1, 0);
    gMainLoop.args.resetKind = 1;
    RegisterMainOverlay(CONTINUE_OVERLAY, &ov36_App_MainMenu_SelectOption_Continue);
    break;
  default: QJX_AssertFail(); break;
  }
  gSystem.startedWord = 1;
  gSystem.vBlanksSinceWait = 0;
  InitializeMainRNG();
  ScreenBrightnessData_InitAll();
  sub_02018380();
  gCartridgeRemoved = 0;
  OS_InitTick();
}

void MainLoopPass(void) {
  Main_CheckLinkError();
  HandleVQHLidAction();
  ReadKeypadAndTouchpad();
  if ((gSystem.held & RESET_KEYS) == RESET_KEYS && !gSystem.softResetDisableFlags) DoSoftReset(0);
  // When this gives zero, the application and the main queue sit the pass out, while brightness,
  // fades, sound and the closing wait still go on.
  if (sub_02036144()) {
    // Checked a second time so that a link error present after sub_02036144 is handled before the
    // application runs.
    Main_CheckLinkError();
    OS_GetTick();
    Main_RunOverlayManager();
    OS_GetTick();
    SysTaskQueue_RunTasks(gSystem.mainQueue);
    SysTaskQueue_RunTasks(gSystem.printQueue);
    // The work so far overran a frame: the pass waits once.
    if (gSystem.vBlanksSinceWait == 0) {
      // A count of 0 means no blank has come since the last pass ended. This wait then takes the
      // first blank and the closing wait the second. If the work has already crossed a blank, this
      // wait is skipped and frameCounter rises by one instead of two.
      PortVaz_WaitIrq(TRUE, OS_IE_V_BLANK);
      gSystem.frameCounter++;
    }
  }
  QJX_RTC_UpdateOnFrame();
  sub_020183B0();
  Handle3DBufferSwapRequest();
  // Print tasks get a second run here, outside the condition above, so they also advance on passes
  // where the application is held back.
  SysTaskQueue_RunTasks(gSystem.printQueue);
  PortVaz_WaitIrq(TRUE, OS_IE_V_BLANK);
  gSystem.frameCounter++;
  gSystem.vBlanksSinceWait = 0;
  DoAllScreenBrightnessTransitionStep();
  HandleFadeUpdateFrame();
  // Placed right after the wait, so the callback starts near the beginning of the vertical blank.
  if (gSystem.vBlankCallback) gSystem.vBlankCallback(gSystem.vBlankArg);
  DoSoundUpdateFrame();
  SysTaskQueue_RunTasks(gSystem.vWaitQueue);
}

void VantorMain(void) {
  VantorStartUp();
  for (;;) MainLoopPass();
}

} // namespace QZ_NS
