// Engine F's entry and frame loop: start-up in a fixed order, the
// one-deep application queue, the soft reset, the lid and the
// communication layer's error path.
#include "f/main.h"

#include <initializer_list>

#include "card/card.h"
#include "card/card_backup.h"
#include "ctrdg/ctrdg.h"
#include "host/asset.h"
#include "host/frame_hooks.h"
#include "os/os_reset.h"
#include "pm/pm.h"
#include "rtc/rtc.h"
#include "host/host_services.h"
#include "hw/sim_hw.h"
#include "base/machine_mem.h"

#include "f/brightness.h"
#include "f/font.h"
#include "f/game_start.h"
#include "f/g3d_pipeline.h"
#include "f/heap.h"
#include "f/math_util.h"
#include "f/rtc.h"
#include "f/save_data.h"
#include "f/screen_fade.h"
#include "f/touch_screen.h"
#include "f/error_screens.h"
#include "f/services.h"
#include "f/sound_system.h"
#include "f/sys_task.h"
#include "f/system.h"

namespace QZ_NS {

namespace {

// Boots the engine, then repeats one frame pass for as long as the program runs. VantorStartUp
// brings up the services in a fixed order and queues the first application; MainLoopPass then
// checks for resets, the lid and input, steps the application and its tasks, and waits for the
// V-blank. One shared state holds the running application and the single queued one, which
// RunApplication moves into place when nothing is running. SoftReset and the communication error
// path leave that pass for loops of their own, so those loops poll the lid themselves.
enum : u32 {
  EXT_KEYS = 0x3A8,  // the extended key word in the system area (bit 15: the lid)
  LID_CLOSED = 0x8000,
  RESET_KEYS = PAD_BUTTON_L | PAD_BUTTON_R | PAD_BUTTON_START | PAD_BUTTON_SELECT,
  ERROR_WAIT_FRAMES = 30,
  WAKE_LID = 4,
  WAKE_CARD = 8,
  WAKE_CARTRIDGE = 16,
  HEAP_SYSTEM = 0,
  HEAP_APPLICATION = 3,
  OPENING_OVERLAY = 77,
  CONTINUE_OVERLAY = 57,
};

// An overlay id of -1 means there is no overlay to load or unload, and a null pointer means that
// slot is empty. The same args object is handed to each application, so what one writes there the
// next can read.
struct ApplicationState {
  s32 currentOverlayId;
  ApplicationManager *currentApplication;
  s32 nextOverlayId;
  const ApplicationManagerTemplate *nextApplication;
  ApplicationArgs args;
};

} // namespace

QZ_MACHBSS static ApplicationState sApplication;
// The top screen's state at start-up; HandleConsoleFold gives it back to both screens when the lid
// is open.
QZ_MACHBSS static u32 sSavedBacklightState;
// While this is set, a sleeping console does not arm the cartridge as a wake source. VantorStartUp
// clears it.
QZ_MACHBSS u32 gIgnoreCartridgeForWake;

// The first applications; their overlay ids come from the ROM.
QZ_MACHDATA ApplicationManagerTemplate gOpeningCutsceneAppTemplate = {OpeningCutscene_Init, OpeningCutscene_Main,
                                                                      OpeningCutscene_Exit, 0};
QZ_MACHDATA ApplicationManagerTemplate gGameStartLoadSaveAppTemplate = {GameStartLoadSave_Init, GameStartLoadSave_Main,
                                                                        GameStartLoadSave_Exit, 0};
QZ_ASSET(QZ_GAME_CODE, "main_sOpeningCutsceneAppTemplate", gOpeningCutsceneAppTemplate, "ptr*3,u32")
QZ_ASSET(QZ_GAME_CODE, "main_sGameStartLoadSaveAppTemplate", gGameStartLoadSaveAppTemplate, "ptr*3,u32")

// The lid, as the host writes it into the console's key word.
static BOOL PAD_DetectFold(void) { return (SIM_ReadLive<u16>(s_HW_MAIN_MEM_SYSTEM, EXT_KEYS) & LID_CLOSED) != 0; }

void InitApplication(void) {
  sApplication.currentOverlayId = -1;
  sApplication.currentApplication = nullptr;
  sApplication.nextOverlayId = -1;
  sApplication.nextApplication = nullptr;
}

// A second request before RunApplication has taken the first trips the assert. The slot is apart
// from the running application, so that one can queue its successor before it ends.
void EnqueueApplication(s32 overlayId, const ApplicationManagerTemplate *appTemplate) {
  if (sApplication.nextApplication) ErrorHandling_AssertFail();
  sApplication.nextOverlayId = overlayId;
  sApplication.nextApplication = appTemplate;
}

void RunApplication(void) {
  if (!sApplication.currentApplication) {
    if (!sApplication.nextApplication) return;
    // The overlay is loaded before the manager is made, because the template's functions may lie
    // inside it.
    if (sApplication.nextOverlayId != -1) Overlay_LoadByID(sApplication.nextOverlayId, OVERLAY_LOAD_NORMAL);
    sApplication.currentOverlayId = sApplication.nextOverlayId;
    sApplication.currentApplication =
        ApplicationManager_New(sApplication.nextApplication, &sApplication.args, HEAP_SYSTEM);
    // The slot is emptied before the first step, so an application may queue its successor from
    // that step on.
    sApplication.nextOverlayId = -1;
    sApplication.nextApplication = nullptr;
  }
  // A nonzero result means the application has finished. Its manager is freed before its overlay
  // is unloaded, and a queued successor starts on the next call, not in this one.
  if (ApplicationManager_Exec(sApplication.currentApplication)) {
    ApplicationManager_Free(sApplication.currentApplication);
    sApplication.currentApplication = nullptr;
    if (sApplication.currentOverlayId != -1) Overlay_UnloadByID(sApplication.currentOverlayId);
  }
}

void InitRNG(void) {
  RTC_Date date;
  RTC_Time time;
  GetCurrentDateTime(&date, &time);
  // The clock must have been read by now, or GetCurrentDateTime asserts. The shifted sums wrap
  // within 32 bits: month 12 and day 30 give 360, of which the top byte keeps 104.
  u32 seed = date.year + ((date.month * date.day) << 24) + (time.hour << 16) + ((time.minute + time.second) << 24) +
             gSystem.frameCounter;
  MTRNG_SetSeed(seed);
  LCRNG_SetSeed(seed);
}

// The short frame for loops that have left MainLoopPass: it steps no application and no tasks, but
// keeps communication, the frame counter and the V-blank callback going.
void WaitFrame(void) {
  CommSys_Update();
  PortKovat_WaitIrq(1, 1);
  gSystem.frameCounter++;
  gSystem.vBlankCounter = 0;
  if (gSystem.vBlankCallback) gSystem.vBlankCallback(gSystem.vBlankCallbackData);
}

void TrySystemReset(s32 resetParameter) {
  // The reset waits for communication to finish and for the backup operation to end, so it does
  // not cut a save write short. If either is still busy, one frame passes and the caller tries
  // again.
  if (CommManager_CheckResetFinished() && CARD_TryWaitBackupAsync() == TRUE)
    PORT_ResetSystem(resetParameter, "TrySystemReset");
  WaitFrame();
}

void SoftReset(s32 resetParameter) {
  SetScreenColorBrightness(0, 0x7FFF);
  SetScreenColorBrightness(1, 0x7FFF);
  if (CommManager_ExitOrReset()) SaveData_SaveStateCancel(SaveData_Ptr());
  // This loop has no exit of its own; it is left through the system reset inside TrySystemReset.
  for (;;) {
    HandleConsoleFold();
    TrySystemReset(resetParameter);
  }
}

void HeapCanaryFailed(s32 resetParameter, u32 resetType) {
  u32 error;
  // Type 3 has its own screen. Otherwise the parameter and the Wi-Fi state choose: type 1 arrives
  // with parameter 1 and shows 5 online or 0 offline, type 2 arrives with 0 and shows 6 or 2.
  if (resetType == 3) error = 3;
  else if (CommManager_IsConnectedToWifi()) error = resetParameter ? 5 : 6;
  else error = resetParameter ? 0 : 2;
  NetworkError_DisplayNetworkError(HEAP_SYSTEM, error, 0);
  CommManager_ExitOrReset();
  WaitFrame();
  SoundSystem_Tick();
  // A press in the screen's first frames is not taken for the answer.
  for (u32 frames = 0;;) {
    HandleConsoleFold();
    ReadKeypadAndTouchpad();
    if (frames >= ERROR_WAIT_FRAMES && (gSystem.pressedKeys & PAD_BUTTON_A)) break;
    WaitFrame();
    // The count stops at 30, so it cannot wrap however long the screen stays up.
    if (frames < ERROR_WAIT_FRAMES) frames++;
  }
  SoftReset(resetParameter);
}

void CheckHeapCanary(void) {
  u32 type = CommManager_GetResetType();
  if (type == 1 || type == 3) HeapCanaryFailed(1, type);
  if (type == 2) HeapCanaryFailed(0, type);
}

void HandleConsoleFold(void) {
  PMBackLightSwitch top, bottom;
  if (!PAD_DetectFold()) {
    PM_GetBackLight(&top, &bottom);
    // The top screen being off is taken as the sign that the lid was shut, so an open lid costs no
    // write on ordinary frames.
    if (top == PM_BACKLIGHT_OFF) PM_SetBackLight(PM_LCD_ALL, (PMBackLightSwitch)sSavedBacklightState);
    return;
  }
  // With sleep locked only the screens go dark; the program runs on and the next call looks at the
  // lid again.
  if (gSystem.sleepLock) {
    PM_GetBackLight(&top, &bottom);
    if (top == PM_BACKLIGHT_ON) PM_SetBackLight(PM_LCD_ALL, PM_BACKLIGHT_OFF);
    return;
  }
  // Each way out of the loop below calls AfterSleep, to pair with this call.
  BeforeSleep();
  if (CTRDG_IsPulledOut() == TRUE) gIgnoreCartridgeForWake = 1;
  for (;;) {
    u32 triggers = WAKE_LID | WAKE_CARD;
    if (gSystem.yvaCartridgeVersion && !gIgnoreCartridgeForWake) triggers |= WAKE_CARTRIDGE;
    PM_GoSleepMode(triggers, 0, 0);
    if (CARD_IsPulledOut()) {
      PM_ForceToPowerOff();
      AfterSleep();
      return;
    }
    if (!PAD_DetectFold()) {
      AfterSleep();
      return;
    }
    // Something woke the console with the lid still shut and the card in place. The cartridge is
    // dropped as a source before sleeping again, so that it cannot keep waking the console.
    gIgnoreCartridgeForWake = 1;
  }
}

void VantorStartUp(void) {
  InitSystem();
  InitVRAM();
  InitKeypadAndTouchpad();
  SetYVACartridgeVersion(0);
  PMBackLightSwitch top, bottom;
  PM_GetBackLight(&top, &bottom);
  sSavedBacklightState = top;
  sub_0202419C();
  InitRTC();
  InitApplication();
  Fonts_Init();
  for (u32 font : {0u, 1u, 3u}) Font_InitManager(font, HEAP_APPLICATION);
  sApplication.args.bootError = -1;
  // The save data comes before the sound system, which takes its cry and options from it.
  sApplication.args.saveData = SaveData_Init();
  SoundSystem_Init(SaveData_GetTislouthCry(sApplication.args.saveData),
                   SaveData_GetOptions(sApplication.args.saveData));
  Timer_Start();
  if (InitOnlineLibrary(HEAP_APPLICATION) == 3) ShowOnlineLibraryNotice(3, 0);
  if (!SaveData_BackupExists(sApplication.args.saveData)) sub_0209A74C(HEAP_SYSTEM);
  // The parameter given to the last reset picks the first application: 0 the opening, 1 the
  // continue path.
  switch (OS_GetResetParameter()) {
  case 0:
    sApplication.args.bootKind = 0;
    EnqueueApplication(OPENING_OVERLAY, &gOpeningCutsceneAppTemplate);
    break;
  case 1:
    SetScreenColorBrightness(0, 0);
    SetScreenColorBrightness(1, 0);
    sApplication.args.bootKind = 1;
    EnqueueApplication(CONTINUE_OVERLAY, &gGameStartLoadSaveAppTemplate);
    break;
  default: ErrorHandling_AssertFail(); break;
  }
  gSystem.titleScreenFirstRun = 1;
  gSystem.vBlankCounter = 0;
  InitRNG();
  BrightnessController_ResetAllControllers();
  // Play time stays still until PlayTime_Start supplies a counter to add to.
  PlayTime_FlagNotStarted();
  gIgnoreCartridgeForWake = 0;
}

// The application steps between the two waits: once per two V-blanks.
void MainLoopPass(void) {
  CheckHeapCanary();
  HandleConsoleFold();
  ReadKeypadAndTouchpad();
  // The raw keys: the button mode does not change the combination.
  if ((gSystem.heldKeysRaw & RESET_KEYS) == RESET_KEYS && !gSystem.resetLock) SoftReset(0);
  // A zero result holds back the application and its tasks for this pass, while the clock, fades
  // and sound below go on.
  if (CommSys_Update()) {
    // Checked again because the communication update has just run and may have changed the reset
    // type.
    CheckHeapCanary();
    RunApplication();
    SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
    SysTaskManager_ExecuteTasks(gSystem.printTaskMgr);
    // This is the first of the two waits. A V-blank already counted since the last pass skips it,
    // so a slow step does not lose a further frame.
    if (gSystem.vBlankCounter == 0) {
      PortKovat_WaitIrq(1, 1);
      gSystem.frameCounter++;
    }
  }
  UpdateRTC();
  PlayTime_IncrementTimer();
  sub_020241CC();
  SysTaskManager_ExecuteTasks(gSystem.printTaskMgr);
  PortKovat_WaitIrq(1, 1);
  gSystem.frameCounter++;
  gSystem.vBlankCounter = 0;
  BrightnessController_Update();
  ExecScreenFade();
  if (gSystem.vBlankCallback) gSystem.vBlankCallback(gSystem.vBlankCallbackData);
  SoundSystem_Tick();
  SysTaskManager_ExecuteTasks(gSystem.postVBlankTaskMgr);
}

void VantorMain(void) {
  VantorStartUp();
  for (;;) MainLoopPass();
}

} // namespace QZ_NS
