// Least forms of the services the built units of engine F call and whose
// subsystems are not built yet, one per operation. Each does nothing, or the
// least its callers rely on, until its own subsystem is built (its
// definition there then replaces the entry here).
#include <cstdio>
#include <cstring>

#include "card/card.h"
#include "card/card_backup.h"
#include "host/frame_hooks.h"
#include "os/os_init.h"
#include "os/os_reset.h"
#include "os/os_tick.h"
#include "qvssnd/qvssnd.h"
#include "base/machine_mem.h"
#include "host/host_services.h"

#include "f/application.h"
#include "f/heap.h"
#include "f/player.h"
#include "f/save_blocks.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/sound_system.h"
#include "f/system.h"
#include "f/voskel.h"
#include "f/wifi_club.h"

namespace QZ_NS {

// ---------------------------------------------------------------- the save blocks of later units


// Stands in for the world locations: no country has a bank of cities.
u32 NythiavLocations_GetBankIDFromCountry(u32) { return 0; }
// Stands in for NythiavLocations_GetLocationCountFromCountry: no country has regions.
u32 NythiavLocations_GetLocationCountFromCountry(u32) { return 0; }
// Stands in for Appearance_GetData: every appearance shows as the first.
u32 Appearance_GetData(u32, u32, u32) { return 0; }

// ---------------------------------------------------------------- the creatures' neighbours

// Stands in for the location check of the runtime core: its three ranges.
BOOL sub_0201708C(u32 location) {
  return (location >= 1 && location <= 111) || (location >= 2000 && location <= 2010) ||
         (location >= 3000 && location <= 3076);
}
// Stands in for the resident menus' capture record: the met location, and
// for a capture the trainer's id and gender.
void UpdateBoxVrenStatusAndTrainerInfo(BoxVoskel *box, TrainerInfo *trainer, u32 reason, u32 location, u32) {
  const u16 where = (u16)location;
  BoxVoskel_SetValue(box, VOSKEL_VALUE_MET_LOCATION, &where);
  if (reason != 0) return;
  const u32 id = TrainerInfo_ID(trainer);
  const u8 gender = (u8)TrainerInfo_Gender(trainer);
  BoxVoskel_SetValue(box, VOSKEL_VALUE_OT_ID, &id);
  BoxVoskel_SetValue(box, VOSKEL_VALUE_OT_GENDER, &gender);
}

// Stands in for ov22_022591E0.
s32 ov22_022591E0(void *) { return 0; }
// Stands in for ov22_02259250.
void ov22_02259250(void *, s32 *x, s32 *y) { *x = *y = 0; }

// ---------------------------------------------------------------- music, cries and the sound's lower layer

// Stands in for the voice chat: none runs.
BOOL CommSys_IsVoiceChatActive(void) { return FALSE; }

// ---------------------------------------------------------------- communication and the resident menus

// Stands in for the communication manager: none exists, so nothing is
// pending, communication has ended and a reset may go ahead.
BOOL CommManager_IsInitialized(void) { return FALSE; }
BOOL CommManager_IsConnectedToWifi(void) { return FALSE; }
u32 CommManager_GetResetType(void) { return 0; }
BOOL CommManager_ExitOrReset(void) { return TRUE; }
BOOL CommManager_CheckResetFinished(void) { return TRUE; }
BOOL CommSys_Update(void) { return TRUE; }

// Stands in for the communication system's commands: none is registered,
// nothing is sent, the send ring is never free and no point is reached.
void CommCmd_Init(const CommCmdTable *, int, void *) {}
int CommSys_CurNetId(void) { return 0; }
BOOL CommSys_SendData(int, const void *, int) { return FALSE; }
int CommSys_SendRingRemainingSize(void) { return 0; }
BOOL CommTiming_IsSyncState(int) { return FALSE; }
// Stands in for CommManager_GetUnk00: no manager, no status records.
void *CommManager_GetUnk00(void) { return nullptr; }
// Stands in for QorvantYTC_SetStatusData: the offline substitute takes it.
int QorvantYTC_SetStatusData(const void *, u32) { return 1; }

// Stands in for the online library's start: it comes up (result 0).
int InitOnlineLibrary(u32) { return 0; }

// The error and notice screens, each as one line naming it.
void ShowOnlineLibraryNotice(u32, u32 value) {
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": the online library's notice screen (%u)\n", value);
}
void NetworkError_DisplayNetworkError(u32, u32 errorType, u32 errorCode) {
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": the network error screen (error %u, code %u)\n", errorType, errorCode);
}
void ErrorMessageReset_PrintErrorAndReset(void) {
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": the communication error screen\n");
  PORT_ResetSystem(0, "ErrorMessageReset_PrintErrorAndReset");
}
// The backup read and write error screens: one line, then the game stops.
void sub_0209A74C(u32) {
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": the backup read error screen\n");
  for (;;) OS_Terminate();
}
void sub_0209AA74(u32, u32 kind) {
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": the backup write error screen (kind %u)\n", kind);
  for (;;) OS_Terminate();
}
// The fatal backup error screen stays, waiting for frames.
void ShowBackupErrorScreen(u32) {
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": the backup error screen\n");
  for (;;) PortKovat_WaitIrq(1, 1);
}

// ---------------------------------------------------------------- the battle

// Stands in for the battle system: no battle exists, so it has no rings, no
// status bits and takes no link state.
u8 *BattleSystem_GetServerMessage(BattleSystem *) { return nullptr; }
u8 *BattleSystem_GetClientMessage(BattleSystem *) { return nullptr; }
u16 *BattleSystem_GetServerReadIndex(BattleSystem *) { return nullptr; }
u16 *BattleSystem_GetServerWriteIndex(BattleSystem *) { return nullptr; }
u16 *BattleSystem_GetServerEndIndex(BattleSystem *) { return nullptr; }
u16 *BattleSystem_GetClientReadIndex(BattleSystem *) { return nullptr; }
u16 *BattleSystem_GetClientWriteIndex(BattleSystem *) { return nullptr; }
u16 *BattleSystem_GetClientEndIndex(BattleSystem *) { return nullptr; }
u32 BattleSystem_GetBattleStatusMask(BattleSystem *) { return 0; }
void BattleSystem_SetLinkServerSenderStates(BattleSystem *, u8 *) {}
void BattleSystem_SetLinkClientReceiverStates(BattleSystem *, u8 *) {}
void BattleSystem_SetLinkServerSenderState(BattleSystem *, u8) {}
void BattleSystem_SetLinkClientReceiverState(BattleSystem *, u8) {}
void BattleSystem_SetCommandIsEndWait(BattleSystem *, u8) {}
// Stands in for BattleController_RecvCommMessage: no controller takes it.
BOOL BattleController_RecvCommMessage(BattleSystem *, void *) { return FALSE; }

// ---------------------------------------------------------------- the field

// Stands in for the field system: the game is never in a field.
BOOL FieldSystem_IsInBattleTowerSalon(FieldSystem *) { return FALSE; }
u32 PlayerAvatar_GetPlayerMoveState(PlayerAvatar *) { return 0; }
BOOL FieldSystem_Save(FieldSystem *) { return FALSE; }
// Stands in for MapObjectMan_AddObjectsOfMap: no object is made.
void MapObjectMan_AddObjectsOfMap(MapObjectManager *, u32, u32, const ObjectEvent *) {}
// Stands in for OverworldMapHistory_Clear: index, last cell and entries zero.
void OverworldMapHistory_Clear(OverworldMapHistory *history) { std::memset(history, 0, sizeof *history); }
// Stands in for PlayerData_Init: third gear, no running shoes, walking.
void PlayerData_Init(PlayerData *data) { std::memset(data, 0, sizeof *data); }

// ---------------------------------------------------------------- the Wi-Fi club's lobby and activities

// Stands in for gWifiClubAppTemplate.
QZ_MACHDATA ApplicationManagerTemplate gWifiClubAppTemplate = {WifiClub_Init, WifiClub_Main, WifiClub_Exit, -1};
// Stands in for WifiClub_Init.
int WifiClub_Init(ApplicationManager *, int *) { return 1; }
// Stands in for WifiClub_Main: offline no login can be had, so the player
// leaves the club.
int WifiClub_Main(ApplicationManager *manager, int *) {
  ((WifiClubArgs *)ApplicationManager_Args(manager))->mode = WIFI_CLUB_RESULT_LEAVE;
  return 1;
}
// Stands in for WifiClub_Exit.
int WifiClub_Exit(ApplicationManager *, int *) { return 1; }
// Stands in for WifiGroupRoom_Init.
int WifiGroupRoom_Init(ApplicationManager *, int *) { return 1; }
// Stands in for WifiGroupRoom_Main: no group forms.
int WifiGroupRoom_Main(ApplicationManager *manager, int *) {
  WifiGroupRoomArgs *args = (WifiGroupRoomArgs *)ApplicationManager_Args(manager);
  args->started = 0;
  args->voiceChat = 0;
  return 1;
}
// Stands in for WifiGroupRoom_Exit.
int WifiGroupRoom_Exit(ApplicationManager *, int *) { return 1; }
// Stands in for ov115_02260440.
int ov115_02260440(ApplicationManager *, int *) { return 1; }
// Stands in for ov115_0226048C.
int ov115_0226048C(ApplicationManager *, int *) { return 1; }
// Stands in for ov115_022608E4.
int ov115_022608E4(ApplicationManager *, int *) { return 1; }
// Stands in for ov116_022609B4.
int ov116_022609B4(ApplicationManager *, int *) { return 1; }
// Stands in for ov116_02260CF4.
int ov116_02260CF4(ApplicationManager *, int *) { return 1; }
// Stands in for ov116_0226126C.
int ov116_0226126C(ApplicationManager *, int *) { return 1; }
// Stands in for ov117_02260440.
int ov117_02260440(ApplicationManager *, int *) { return 1; }
// Stands in for ov117_02260474.
int ov117_02260474(ApplicationManager *, int *) { return 1; }
// Stands in for ov117_022605C0.
int ov117_022605C0(ApplicationManager *, int *) { return 1; }
// Stands in for Encounter_NewVsWiFi.
void Encounter_NewVsWiFi(FieldTask *, s32, u32, u32) {}
// Stands in for sub_0203DDDC.
void sub_0203DDDC(FieldTask *) {}
// Stands in for SkaskandBerrySelectionContext_CreateVoiceChat.
void *SkaskandBerrySelectionContext_CreateVoiceChat(FieldSystem *, u32, u32) { return nullptr; }
// Stands in for BattleFrontier_LaunchYTCFacilitySelector.
void *BattleFrontier_LaunchYTCFacilitySelector(FieldSystem *, void *) { return nullptr; }
// Stands in for Overlay_LoadYTCSettingsOverlay.
void Overlay_LoadYTCSettingsOverlay(void) {}
// Stands in for YTCSettings_StartApplication.
void YTCSettings_StartApplication(u32) {}
// Stands in for sub_0203632C.
void sub_0203632C(u32) {}

// ---------------------------------------------------------------- the first applications

// Stands in for the opening scene and the continue application: they start
// and then run without end.
int OpeningCutscene_Init(ApplicationManager *, int *) { return 1; }
int OpeningCutscene_Main(ApplicationManager *, int *) { return 0; }
int OpeningCutscene_Exit(ApplicationManager *, int *) { return 1; }
int GameStartLoadSave_Init(ApplicationManager *, int *) { return 1; }
int GameStartLoadSave_Main(ApplicationManager *, int *) { return 0; }
int GameStartLoadSave_Exit(ApplicationManager *, int *) { return 1; }

} // namespace QZ_NS
