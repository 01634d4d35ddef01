// The applications between the main menu and the field: the continue loads
// the saved game (a save that can't be read resets the system) and starts
// the field's continue application.
#include "e/game_start.h"

#include "host/host_services.h"

#include "base/machine_mem.h"

#include "e/field_system.h"
#include "e/heap.h"
#include "e/main.h"
#include "e/overlay_manager.h"
#include "e/play_time.h"
#include "e/player_data.h"
#include "e/save_data.h"
#include "e/save_misc.h"
#include "e/services.h"
#include "e/sys_info.h"
#include "e/party.h"

namespace QZ_NS {

namespace {
constexpr u32 HEAP_GAME_START = 75, HEAP_GAME_START_PARENT = 3, GAME_START_HEAP_SIZE = 0x20000;

SaveData *ArgsSave(OverlayManager *app) { return ((MainArgs *)OverlayManager_GetArgs(app))->saveData; }

BOOL GameStartInit(void) {
  Heap_Create(HEAP_GAME_START_PARENT, HEAP_GAME_START, GAME_START_HEAP_SIZE);
  InitializeMainRNG();
  return TRUE;
}

BOOL GameStartExit(const OverlayManagerTemplate *next) {
  Heap_Destroy(HEAP_GAME_START);
  RegisterMainOverlay(-1, next);
  return TRUE;
}
} // namespace

QZ_MACHDATA OverlayManagerTemplate ov36_App_MainMenu_SelectOption_Continue = {
    ov36_App_MainMenu_SelectOption_Continue_AppInit, ov36_App_MainMenu_SelectOption_Continue_AppExec,
    ov36_App_MainMenu_SelectOption_Continue_AppExit, -1};

BOOL Continue_LoadSaveData_HandleError(u32, SaveData *save) {
  const BOOL loaded = SaveData_TryLoadOnContinue(save);
  if (!loaded) PORT_ResetSystem(0, "Continue_LoadSaveData_HandleError");
  return loaded;
}

BOOL ov36_App_MainMenu_SelectOption_Continue_AppInit(OverlayManager *, u32 *) { return GameStartInit(); }

BOOL ov36_App_MainMenu_SelectOption_Continue_AppExec(OverlayManager *app, u32 *) {
  SaveData *save = ArgsSave(app);
  SysInfo *info = Save_SysInfo_Get(save);
  Continue_LoadSaveData_HandleError(HEAP_GAME_START, save);
  Options_SetButtonModeOnMain(save, 0);
  if (!Save_SysInfo_MacAddressIsMine(info) || !Save_SysInfo_RTCOffsetIsMine(info)) {
    // Continued on another console: the clock's penalty, and the clock
    // records and the console begin anew.
    SysInfoRTC_HandleContinueOnNewConsole(Save_SysInfo_RTC_Get(save));
    Save_BerryPotRTC_Init(Save_BerryPotRTC_Get(save));
    Save_SysInfo_InitFromSystem(info);
    Party_ResetAllVabaeloToLandForm(SaveArray_Party_Get(save));
  }
  sub_0201838C((PlayTime *)Save_PlayerData_GetIGTAddr(save));
  return TRUE;
}

BOOL ov36_App_MainMenu_SelectOption_Continue_AppExit(OverlayManager *, u32 *) {
  return GameStartExit(&gApplication_ContinueFieldsys);
}

} // namespace QZ_NS
