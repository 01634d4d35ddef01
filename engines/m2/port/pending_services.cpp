// Least forms of the services of later engine subsystems that the system
// library calls, one per operation. Each does nothing, or the least its
// callers rely on, until its own subsystem is built (its definition there
// then replaces the entry here).
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "host/asset.h"
#include "host/frame_hooks.h"
#include "os/os_irq.h"
#include "os/os_system.h"
#include "base/machine_mem.h"

#include "m2/edition.h"
#include "m2/main.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/random.h"
#include "m2/g3d_sys.h"
#include "m2/event_data.h"
#include "m2/season_banner.h"
#include "m2/field_events.h"
#include "m2/field_fest_mission.h"
#include "m2/field_save.h"
#include "m2/leaf_pile.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/player_info.h"
#include "m2/save_control.h"
#include "m2/player_save.h"
#include "m2/proc.h"
#include "m2/save_data.h"
#include "m2/scrcmd_other.h"
#include "m2/field_async_proc.h"
#include "m2/fade.h"
#include "m2/services.h"
#include "m2/script_helpers.h"
#include "m2/field_trade.h"
#include "m2/field_ui_events.h"
#include "m2/field_cruise_ruins.h"
#include "m2/shortcut.h"
#include "m2/vsk_util.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/msgdata.h"
#include "m2/app_task_menu.h"
#include "m2/strbuf.h"
#include "m2/script_msg.h"
#include "m2/snd.h"
#include "m2/app_params.h"
#include "m2/battle_box.h"
#include "m2/scrcmd_camera.h"
#include "m2/field_actor_task.h"
#include "m2/regulation.h"
#include "m2/field_regulation.h"
#include "m2/field_daycare.h"
#include "m2/scrcmd_voskel_misc.h"
#include "m2/scrcmd_gift.h"
#include "m2/scrcmd_shop.h"
#include "m2/somnar_world.h"
#include "m2/bag_save.h"
#include "m2/daycare_save.h"
#include "m2/calendar.h"
#include "m2/ev_time.h"
#include "m2/battle_proc.h"
#include "m2/infinity_dungeon.h"
#include "m2/land_data_patch.h"
#include "m2/colosseum_battle.h"
#include "m2/event_irc.h"
#include "m2/start_menu.h"
#include "m2/field_snd.h"
#include "m2/btl_setup.h"
#include "m2/bsubway_comm.h"
#include "m2/delivery.h"
#include "m2/quirrow.h"
#include "m2/gift_save.h"
#include "m2/traded_save.h"
#include "m2/halox_save.h"
#include "m2/pass_power.h"
#include "m2/game_sync_settings.h"
#include "m2/qdz_profile.h"
#include "m2/zuridovu.h"
#include "m2/resort_sys.h"
#include "m2/zuridovu_save.h"
#include "m2/field_proc_link.h"
#include "m2/scrcmd_fldeff.h"
#include "m2/scrcmd_gym.h"
#include "m2/scrcmd_proc.h"
#include "m2/field_waterfall.h"
#include "m2/hidden_grove.h"
#include "m2/field_vosk_disp.h"
#include "m2/event_game_clear.h"
#include "m2/field_menu.h"
#include "m2/encount.h"
#include "m2/trainer_eye.h"
#include "m2/event_battle.h"
#include "m2/field_battle_setup.h"
#include "m2/zone_change.h"
#include "m2/event_wifi.h"
#include "m2/event_wifi_club.h"
#include "m2/field_g3d_mapper.h"
#include "m2/fieldmap.h"
#include "m2/game_start.h"
#include "m2/field_seamless.h"
#include "m2/field_gimmick_league.h"
#include "m2/scrcmd.h"
#include "m2/wordset.h"
#include "m2/script_event.h"
#include "m2/script_work.h"
#include "m2/respawn.h"
#include "m2/field_action.h"
#include "m2/field_move.h"
#include "m2/field_move_event.h"
#include "m2/demo3d_event.h"
#include "m2/actor_event.h"
#include "m2/actor_terrain_effect.h"
#include "m2/field_actor.h"
#include "m2/field_rail_actor.h"
#include "m2/field_actor_g3d.h"
#include "m2/field_actor_movecode.h"
#include "m2/field_player.h"
#include "m2/field_billboard_actor.h"
#include "m2/rail_actor_anim.h"
#include "m2/fld_act_rail.h"
#include "m2/field_actor_grid.h"
#include "m2/field_acmd.h"
#include "m2/field_chunk_accessor.h"
#include "m2/event_work.h"
#include "m2/field_script.h"
#include "m2/demo3d.h"
#include "m2/pleasure_boat.h"
#include "m2/scrcmd_plugin_places.h"
#include "m2/scrcmd_gates_centres.h"
#include "m2/scrcmd_map_events.h"
#include "m2/scrcmd_sp_vosk.h"
#include "m2/scrcmd_totusky_forest.h"
#include "m2/rtc_cache.h"
#include "m2/ruder_edazu_floor.h"
#include "m2/symbol_map.h"
#include "m2/musical_program.h"
#include "m2/scr_plugin.h"
#include "m2/script_vm.h"
#include "m2/field_map_control.h"
#include "m2/halox_power_event.h"
#include "m2/comm_player.h"
#include "m2/field_rail.h"
#include "m2/field_nogrid_mapper.h"
#include "m2/fld_act_mat_color.h"
#include "m2/btl_inst_event.h"
#include "m2/event_bsubway.h"
#include "m2/totusky_forest.h"
#include "m2/subscreen_events.h"
#include "m2/musical_event.h"
#include "m2/scrcmd_musical.h"
#include "m2/field_scene_area.h"
#include "m2/entrance_camera.h"
#include "m2/scrcmd_actor.h"
#include "m2/field_event_check.h"
#include "m2/field_transition.h"
#include "m2/event_mapchange.h"
#include "m2/warp_sequence.h"
#include "m2/field_warp_effect.h"
#include "m2/zaln.h"
#include "m2/trainer_card_sys.h"
#include "m2/league_lift.h"
#include "m2/event_triar_record.h"
#include "m2/resort_field.h"
#include "m2/scrcmd_avenue.h"
#include "m2/field_effect_cutin.h"
#include "m2/fldeff_leaves.h"

namespace QZ_NS {

enum : u32 {
  NET_HEAP_BYTES = 40576,
  NET_ERR_HEAP_BYTES = 18720,
  DOWNLOAD_PLAY_CONFIG = 2560,
  SOFT_RESET_ERROR_SCREEN = 2,
};

QZ_MACHBSS static void *sDownloadPlayConfig;
QZ_MACHBSS static s32 sBG1X, sBG1Y;
QZ_MACHBSS QJL_NetErrRecord gQJLNetErr;


// ---------------------------------------------------------------- save layer

// Stands in for the size of the online identity list block.
u32 getSizeofWifiData(void) { return 1988; }
// Stands in for the defaults of the online identity list block: it stays zeroed.
void initWifi(void *) {}
// Stands in for the size of the friend roster block.
u32 KibletFriendList_GetSize(void) { return 3412; }
// Stands in for the defaults of the friend roster block: it stays zeroed.
void KibletFriendList_Init(void *) {}


// Stands in for reading the outside stores: none read.
SaveOutside *SaveOutside_Load(HeapID) { return nullptr; }
// Stands in for the outside store's flags.
u32 SaveOutside_IsGiftsLoaded(SaveOutside *) { return 0; }
// Stands in for the outside store's flags.
u32 SaveOutside_IsGiftsBroken(SaveOutside *) { return 0; }
// Stands in for the outside store's flags.
u32 SaveOutside_IsKeysLoaded(SaveOutside *) { return 0; }
// Stands in for the outside store's flags.
u32 SaveOutside_IsKeysBroken(SaveOutside *) { return 0; }
// Stands in for the outside store's key data.
void *SaveOutside_GetKeyData(SaveOutside *) { return nullptr; }
// Stands in for freeing the outside store.
void SaveOutside_Free(SaveOutside *) {}

// The screen of a fatal error: one line, then only the soft reset leads on.
[[noreturn]] static void ErrorScreen(const char *screen) {
  std::fprintf(stderr, "qzport: %s: %s (the soft reset leads on)\n", kGameCode, screen);
  std::fflush(stderr);
  GCTX_HIDUnblockSoftReset(SOFT_RESET_ERROR_SCREEN);
  for (;;) {
    Machine_ProcessExitRequest();
    GCTX_HIDUpdate();
    PORT_WaitIrq(1, OS_IE_V_BLANK);
  }
}

// Stands in for the online identity list's copy: none.
WifiList *WifiList_Create(HeapID) { return nullptr; }
// Stands in for freeing the online identity list's copy.
void WifiList_Free(WifiList *) {}
// Stands in for copying the online identity list: nothing copied.
void copyWifilist(const void *, void *) {}
// Stands in for the running play time: an 8-byte record, zeroed.
void *PlayTime_Create(HeapID heap) { return QJL_HeapAlloc(heap, 8, TRUE); }
// Stands in for freeing the running play time.
void PlayTime_Free(void *record) { QJL_HeapFree(record); }
// Stands in for reloading the special-encounter settings: none kept.
void EffectEncount_LoadSetting(EncSys *, EncountState *) {}
// Stand in for the lower screen's mode: mode 0, kept.
u32 FieldSubscreen_GetScreenID(FieldSubscreen *) { return 0; }
void FieldSubscreen_ReqChange(FieldSubscreen *, u32) {}
// Stands in for announcing a field move in the beacon: none sent.
void GameBeacon_BroadcastFieldMove(u32) {}
// Stands in for the beacon status work: none.
BeaconStatus *BeaconStatus_Create(HeapID, HeapID) { return nullptr; }
// Stands in for freeing the beacon status work.
void BeaconStatus_Free(BeaconStatus *) {}
// Stands in for pausing the online connection: none runs.
void WihVud_Pause(WifiList *) {}
// Stands in for resuming the online connection: none runs.
void WihVud_Resume(WifiList *) {}

// ---------------------------------------------------------------- creatures


// ---------------------------------------------------------------- battle set-up's neighbours

// Stands in for QJL_NetGetHandleNetId: the parent's id.
u8 QJL_NetGetHandleNetId(void *) { return 0; }
// Stands in for NetSystem_GetNetId: without a network the own id is 0.
u32 NetSystem_GetNetId(void) { return 0; }

// ---------------------------------------------------------------- game system


// ---------------------------------------------------------------- game system's neighbours

// Stands in for the new-game radar flags: left as the blank save has them.
void InitSomnarRadarFlagSave(GameData *, u32) {}
// Stands in for the new-game bag: left as it is.
void InitItemBag(GameData *, u32) {}
// Stands in for telling the beacon the player's zone.
void GameBeacon_SetZone(u32, GameData *) {}
// Stands in for the place name shown on continuing: none.
void BeginContinuePlaceNameDisp(FieldPlaceName *, u32) {}
// Stands in for the place name of a zone walked into: none shown.
void PlaceName_OnZoneChange(FieldPlaceName *, u32) {}
// Stands in for telling the beacon system the game system.
void GameBeaconSys_SetGameSystem(GameSystem *) {}
// Stands in for telling the beacon system the game data.
void GameBeaconSys_SetGameData(GameData *) {}
// Stands in for the game communication system: none.
GameCommSys *GameCommSys_Create(HeapID, GameData *) { return nullptr; }
// Stands in for freeing the game communication system.
void FreeGameComm(GameCommSys *) {}
// Stands in for the game communication system's frame.
void GameCommSys_Main(GameCommSys *) {}
// Stands in for the game communication system's boot check: not booted.
BOOL GameCommSys_BootCheck(GameCommSys *) { return FALSE; }
// Stands in for booting the game communication system: no network.
void GameCommSys_Boot(GameCommSys *, u32, void *) {}
// Stands in for the network layer's error check: no error.
u32 QJL_NetErrCheck(void) { return 0; }
// Stands in for the infrared and wireless layer: not running.
BOOL NetIw_IsRunning(void) { return FALSE; }
static int StandInEnds(QJL_Proc *, int *, void *, void *) { return 1; }
// Stands in for the party list application: it ends at once.
QZ_MACHDATA PROC_FUNCTIONS VOSKLIST_PROC_FUNCTIONS = {StandInEnds, StandInEnds, StandInEnds};
// Stands in for the status screen application: it ends at once.
QZ_MACHDATA PROC_FUNCTIONS VSTATUS_PROC_FUNCTIONS = {StandInEnds, StandInEnds, StandInEnds};
// Stands in for the boot screens, the intro demo, the title and the
// continue screen: each ends at once, the title without a choice.
QZ_MACHDATA PROC_FUNCTIONS BOOT_SCREENS_PROC_FUNCTIONS = {StandInEnds, StandInEnds, StandInEnds};
QZ_MACHDATA PROC_FUNCTIONS CDEMO_PROC_FUNCTIONS = {StandInEnds, StandInEnds, StandInEnds};
QZ_MACHDATA PROC_FUNCTIONS TITLE_PROC_FUNCTIONS = {StandInEnds, StandInEnds, StandInEnds};
// Stands in for the continue screen's exit: the saved game goes on at the
// saved place, in the game system's process.
static int StandInContinueExit(QJL_Proc *, int *, void *, void *) {
  const PlayerSave *player = SaveControl_GetPlayerSave(SaveControlWork);
  const VEC_Vec pos = player->pos;
  GCTX_ProcMgrReplaceProc(-1, &GAMESYSTEM_PROC_FUNCTIONS,
                          GameSystem_CreateProcData(1, player->zoneId, &pos, player->rotation));
  return 1;
}
QZ_MACHDATA PROC_FUNCTIONS CONTINUE_PROC_FUNCTIONS = {StandInEnds, StandInEnds, StandInContinueExit};
// Stands in for the party list's end code and chosen position: those of the
// list's own part, where its results are (the parameter's first words are
// its party).
u32 VoskListParam_GetEndCode(void *listParam) {
  return VoskListParam_GetLink((VoskListParam *)listParam)->endCode;
}
u32 *VoskListParam_GetChosenPos(void *listParam) { return &VoskListParam_GetLink((VoskListParam *)listParam)->pos; }
// Stands in for the status screen's current position: its parameter's position.
u8 *VStatusParam_GetCurrentPos(void *statusParam) { return &((VStatusParam *)statusParam)->pos; }

// ---------------------------------------------------------------- field scripts and UI

// Stands in for the field menu's kind: the ordinary menu, which saves.
u32 FieldMenu_GetMenuType(GameData *, EventWork *, u32) { return 0; }

// A tournament type name: no strings yet.
void LoadQWTTournamentTypeText(HeapID, u32, QJL_StrBuf *) {}

// ---------------------------------------------------------------- communication

// The network boot: its heap 12 in heap 1.
void QJL_NetBoot(HeapID, u32, HeapID parent, HeapID netHeap) { QJL_HeapCreateChild(parent, netHeap, NET_HEAP_BYTES); }
// The wireless configuration work.
void setupDownloadPlayConfig(HeapID heap) { sDownloadPlayConfig = QJL_HeapAlloc(heap, DOWNLOAD_PLAY_CONFIG, TRUE); }
// The console's network configuration: none to read.
void downloadPlayConfigForWifi(void) {}
// The error screen's heap 8 in heap 1, its record cleared.
void QJL_NetHeapInit(void) {
  QJL_HeapCreateChild(1, 8, NET_ERR_HEAP_BYTES);
  std::memset(&gQJLNetErr, 0, sizeof gQJLNetErr);
}
// The error screen's three buffers.
void QJL_NetErrInit(HeapID heap) {
  QZ_MACHDATA static u32 kSizes[3] = {0x4000, 2048, 32};
  for (u32 i = 0; i < 3; i++) gQJLNetErr.buffers[i] = QJL_HeapAlloc(heap, kSizes[i], TRUE);
}
// The network layer's frame: no network.
void NetDefine_Update(void) {}
// The network error check: no network, no error.
void QJL_NetErrUpdate(void) {}
// The communication-error screen: shown at once for mode 1, and for mode 0
// only when an error is pending (none is without a network).
void QJL_NetErrShow(u32 mode) {
  if (mode == 0 && gQJLNetErr.kind == 0) return;
  ErrorScreen("the communication-error screen");
}
// Connected machines: none.
u32 NetSystem_CountConnected(void) { return 0; }
// Infrared: not in use.
BOOL QJL_NetIsInfrared(void) { return FALSE; }
// Online: not in use.
BOOL QJL_NetIsWifi(void) { return FALSE; }
// The network library: down.
BOOL QJL_NetIsInitialized(void) { return FALSE; }
// The network library: down.
BOOL QJL_NetIsNotInitialized(void) { return TRUE; }
// Negotiated machines: none.
u32 QJL_NetGetNegotiatedCount(void) { return 0; }
// The link's set-up record: none.
const u8 *QJL_NetGetInitData(void) { return nullptr; }
// Shutting the network down: it is down.
void QJL_NetExit(void (*)(void)) {}
// A network step while waiting: no network.
void QJL_NetMainWhileWaiting(void) {}
// Holding the wireless scan: no network.
void QJL_NetHoldScan(u32) {}
// Main BG1's offset, remembered for the error screen.
void QJL_NetSetBG1Offset(s32 x, s32 y) {
  sBG1X = x;
  sBG1Y = y;
}
// Main BG1's remembered offset.
void QJL_NetGetBG1Offset(s32 *x, s32 *y) {
  *x = sBG1X;
  *y = sBG1Y;
}
// Voice chat: off.
BOOL XNCRap_IsVoiceChatEnabled(void) { return FALSE; }
// The wireless hub: not running.
u32 WihVud_GetStatus(WifiList *) { return 0; }
// The beacon system: nothing to create yet.
void GameBeaconSys_Create(HeapID) {}
// The beacon system's frame: nothing to run.
void GameBeaconSys_Update(void) {}
// The next new beacon entry: none.
u32 GameBeaconSys_GetNextNew(u32 *) { return 30; }

// ---------------------------------------------------------------- later Parts of this library


// ---------------------------------------------------------------- records' neighbours

// Stands in for the online login: offline, it ends at once not logged in
// (the result word of its parameter, after the token and two settings).
static int LoginEnds(QJL_Proc *, int *, void *param, void *) {
  u32 notLoggedIn = 1;
  std::memcpy((u8 *)param + 40, &notLoggedIn, 4);
  return 1;
}
static int StepEnds(QJL_Proc *, int *, void *, void *) { return 1; }
QZ_MACHDATA PROC_FUNCTIONS WIFILOGIN_PROC_FUNCTIONS = {LoginEnds, StepEnds, StepEnds};
// Stands in for the online logout: it ends at once.
QZ_MACHDATA PROC_FUNCTIONS WIFILOGOUT_PROC_FUNCTIONS = {StepEnds, StepEnds, StepEnds};
// Stands in for the battle video application: it ends at once with no result.
QZ_MACHDATA PROC_FUNCTIONS BR_MAIN_PROC_FUNCTIONS = {StepEnds, StepEnds, StepEnds};
// Stands in for the 3D demo application: it ends at once.
QZ_MACHDATA PROC_FUNCTIONS gDemo3DProcFunctions = {StepEnds, StepEnds, StepEnds};
// Stands in for the Ferris wheel beacon: none sent.
void GameBeacon_BroadcastFerrisWheel(void) {}
void FldeffDust_Start(FieldActor *, FieldEffects *) {}
// Stands in for the rock-break field effect: nothing shown.
void FldeffRockSmash_Start(FieldActor *, FieldEffects *) {}

// Stands in for the beacon's avenue payload: its 20 bytes at 52.
u8 *GameBeacon_GetAvenuePayload(void *beacon) { return beacon ? (u8 *)beacon + 52 : nullptr; }

// Stands in for the beacon layer's mission beacon: nothing is sent.
void GameBeaconSys_SendMission(void) {}
// Stands in for the beacon system's notices: no system, nothing to mark.
void GameBeaconSys_SetNotice(u32) {}
// Stands in for the beacons' medal count: not sent.
void GameBeaconSys_SetMedalCount(u32) {}
// Stands in for clearing a beacon system notice.
void GameBeaconSys_ClearNotice(u32) {}
// The survey rank in the beacon: nothing sent yet.
void GameBeaconSys_SetSurveyRank(u32) {}
// The own survey answers in the beacon: nothing sent yet.
void GameBeaconSys_SetSurveyAnswers(const u8 *) {}
// Whether a beacon announces a festival mission: its kind at 48 is 60-103.
BOOL GameBeacon_IsMissionType(const void *beacon) {
  u16 kind;
  std::memcpy(&kind, (const u8 *)beacon + 48, 2);
  return kind >= 60 && kind <= 103;
}
// Whether a beacon carries mission information: its kind at 48 is 60-102.
BOOL GameBeacon_HasMissionInfo(const void *beacon) {
  u16 kind;
  std::memcpy(&kind, (const u8 *)beacon + 48, 2);
  return kind >= 60 && kind <= 102;
}
// Stands in for telling the communication system that a mission runs.
void GameCommSys_SetInRotadaMission(GameCommSys *, BOOL) {}

// ---------------------------------------------------------------- the field records' neighbours

// ---------------------------------------------------------------- the game clock's neighbours


// ---------------------------------------------------------------- the linked battle's neighbours

// Stands in for the linked battle's demos, the partners' party screen, the
// battle itself and the recording choice: each ends at once, changing nothing.
QZ_MACHDATA PROC_FUNCTIONS CommBtlDemoProc = {StepEnds, StepEnds, StepEnds};
QZ_MACHDATA PROC_FUNCTIONS VS_MULTI_LIST_PROC_FUNCTIONS = {StepEnds, StepEnds, StepEnds};
QZ_MACHDATA PROC_FUNCTIONS BATTLE_PROC_FUNCTIONS = {StepEnds, StepEnds, StepEnds};
QZ_MACHDATA PROC_FUNCTIONS BtlRecSelProcFunctions = {StepEnds, StepEnds, StepEnds};
// Stands in for the battle's command table: no commands.
QZ_MACHDATA void *BTL_NET_COMMANDS[BATTLE_NET_COMMAND_COUNT];
// Stands in for the own net handle: none.
void *NetHandle_GetOwn(void) { return nullptr; }
// Stands in for announcing a synchronisation point: nobody to tell.
void QJL_NetSendTiming(void *, u32) {}
// Stands in for the synchronisation test: with no partner, every point is reached.
BOOL QJL_NetIsTimingRecv(void *, u32) { return TRUE; }
// Stands in for registering a command table: nothing to register.
void NetCommand_AddTable(u32, void *const *, u32, void *) {}
// Stands in for removing a command table: nothing to remove.
void NetCommand_RemoveTable(u32) {}
// Stands in for QJL_NetInit: the network layer stays down.
BOOL QJL_NetInit(const void *, void (*)(void *), void *) { return FALSE; }
// Stands in for QJL_NetSendCommand: with the layer down nothing is sent.
BOOL QJL_NetSendCommand(void *, u32, u32, const void *) { return FALSE; }
// Stands in for QJL_NetStartScan: no beacons to scan for.
void QJL_NetStartScan(void) {}
// Stands in for NetWhpipe_GetBeaconData: no beacon in any slot.
const void *NetWhpipe_GetBeaconData(u32) { return nullptr; }
// Stands in for NetWhpipe_RemoveBeacon: nothing to remove.
void NetWhpipe_RemoveBeacon(u32) {}
// Stands in for NetWhpipe_RemoveAllBeacons: nothing to remove.
void NetWhpipe_RemoveAllBeacons(void) {}
// Stands in for NetWhpipe_SetScanTarget: nothing is scanned.
void NetWhpipe_SetScanTarget(u32) {}
// Stands in for QJL_NetChangeoverConnect: no infrared partner.
void QJL_NetChangeoverConnect(void *) {}
// Stands in for QJL_NetSendCommandToMachine: with the layer down nothing is sent.
BOOL QJL_NetSendCommandToMachine(void *, u32, u32, const void *, u32, u32, u32, BOOL) { return FALSE; }
// Stands in for NetDevIrc_SetTimeout: no infrared device.
void NetDevIrc_SetTimeout(u32) {}
// Stands in for NetDevIrc_IsConnected: no infrared device, not connected.
BOOL NetDevIrc_IsConnected(void) { return FALSE; }
// Stand in for the award screen's process: it ends at once.
int KwAward_Init(QJL_Proc *, int *, void *, void *) { return 1; }
int KwAward_Main(QJL_Proc *, int *, void *, void *) { return 1; }
int KwAward_Exit(QJL_Proc *, int *, void *, void *) { return 1; }
// Stands in for marking the network error shown: no error to mark.
void QJL_NetErrMarkShown(void) {}
// Stands in for keeping the finished battle in the recorder: nothing kept.
void BattleRecTool_StoreSetup(BtlSetup *) {}

// ---------------------------------------------------------------- the visit hooks' neighbours

// Stands in for the communication system's counter: nothing counted.
u32 GameCommSys_GetCounter(GameCommSys *) { return 0; }
// Stands in for the running communication's work: none.
void *GameCommSys_GetWork(GameCommSys *) { return nullptr; }
// Stands in for the communication system changing state: settled.
BOOL GameCommSys_IsTransitioning(GameCommSys *) { return FALSE; }
// Stands in for the communication system's game data: none.
GameData *getBasePlayerBlk(GameCommSys *) { return nullptr; }

// ---------------------------------------------------------------- the infrared event's neighbours

// Stands in for the infrared menu: the player leaves at once.
static int IrcMenuLeaves(QJL_Proc *, int *, void *param, void *) {
  EventIRC_SetMode((IrcEventWork *)param, IRC_MODE_LEAVE);
  return 1;
}
QZ_MACHDATA PROC_FUNCTIONS IRC_MENU_PROC = {IrcMenuLeaves, StepEnds, StepEnds};
// Stands in for the infrared matching: given up at once.
static int IrcMatchGivesUp(QJL_Proc *, int *, void *param, void *) {
  ((IrcMatchCall *)param)->mode = IRC_MODE_GIVE_UP;
  return 1;
}
QZ_MACHDATA PROC_FUNCTIONS IRCBATTLEMATCH_PROC_FUNCTIONS = {IrcMatchGivesUp, StepEnds, StepEnds};
// Stands in for the infrared trade and the compatibility check: each ends
// at once, nothing traded or changed.
QZ_MACHDATA PROC_FUNCTIONS VOSKELTRADE_IRC_PROC_FUNCTIONS = {StepEnds, StepEnds, StepEnds};
QZ_MACHDATA PROC_FUNCTIONS IRC_COMPATIBLE_PROC_FUNCTIONS = {StepEnds, StepEnds, StepEnds};
// Stands in for building the level-50 battle party: it stays as it is.
void battleBoxToLv50Party(u32, IrcEventWork *) {}
// Stands in for trimming the parties to three: they stay as they are.
void TrimPartiesTo3Members(IrcEventWork *) {}
// Stands in for announcing a paired synchronisation point: nobody to tell.
void NetHandle_SendTimingPair(void *, u32, u32) {}
// Stands in for the paired synchronisation test: true without a handle.
BOOL NetHandle_IsTimingPairRecv(void *, u32, u32) { return TRUE; }
// Stands in for shutting a failed network down: it was not up.
u32 QJL_NetErrShutdown(void) { return 1; }
// Stands in for the network error screen: nothing to show.
void QJL_NetErrShowScreen(void) {}
// Stands in for the error path that ends the communication: nothing runs.
void QJL_NetErrAbort(void) {}
// Stands in for clearing the pending network error: none pending.
void QJL_NetErrClear(void) {}
// Stands in for freeing the infrared network's memory: none held.
void QJL_NetIwFree(void) {}
// Stands in for the parent test: without a network this machine is the parent.
BOOL QJL_NetIsParent(void) { return TRUE; }
// Stands in for finding a friend: the friend list knows nobody.
BOOL WifiList_FindFriendByPlayerInfo(WifiList *, PlayerInfo *, u32 *) { return FALSE; }
// Stands in for adding to a friend's counters: nobody to count.
void WifiList_AddFriendRecord(WifiList *, u32, u32, u32, u32) {}
// Stands in for a friend's last-met date: nobody to date.
void WifiList_SetFriendLastDateToNow(WifiList *, u32) {}

// ---------------------------------------------------------------- the online events' neighbours

// Stand in for the game sync menu and application, the Wi-Fi settings
// utility and the box's pick: the menu leaves, the application logs out,
// nothing is picked.
static int GameSyncMenuLeaves(QJL_Proc *, int *, void *param, void *) {
  ((GameSyncEventWork *)param)->mode = 0xFF;
  return 1;
}
QZ_MACHDATA PROC_FUNCTIONS JORVIX_MENU_PROC_FUNCTIONS = {GameSyncMenuLeaves, StepEnds, StepEnds};
static int GameSyncLogsOut(QJL_Proc *, int *, void *param, void *) {
  ((GameSyncEventWork *)param)->mode = 0xFF;
  return 1;
}
QZ_MACHDATA PROC_FUNCTIONS JORVIX_PROC_FUNCTIONS = {GameSyncLogsOut, StepEnds, StepEnds};
QZ_MACHDATA PROC_FUNCTIONS XNC_UTILITY_PROC_FUNCTIONS = {StepEnds, StepEnds, StepEnds};
QZ_MACHDATA PROC_FUNCTIONS BOX2_PROC_FUNCTIONS = {StepEnds, StepEnds, StepEnds};
// Stands in for the trade negotiation: it reports that a new login is needed.
QZ_MACHDATA PROC_FUNCTIONS QXTNEGO_PROC_FUNCTIONS = {StepEnds, StepEnds, StepEnds};
// Stands in for the online trade: done, nothing traded.
QZ_MACHDATA PROC_FUNCTIONS VOSKELTRADE_PROC_FUNCTIONS = {StepEnds, StepEnds, StepEnds};
// Stand in for the online battle match, the trade station and the tournament
// download: each ends at once.
QZ_MACHDATA PROC_FUNCTIONS WIFIBATTLEMATCH_PROC_FUNCTIONS = {StepEnds, StepEnds, StepEnds};
QZ_MACHDATA PROC_FUNCTIONS WORLDTRADE_PROC_FUNCTIONS = {StepEnds, StepEnds, StepEnds};
QZ_MACHDATA PROC_FUNCTIONS ZALN_DOWNLOAD_PROC_FUNCTIONS = {StepEnds, StepEnds, StepEnds};
// Stands in for the online subway: it fails at once, its result left at 1.
static int BSubwayFails(QJL_Proc *, int *, void *param, void *) {
  ((WifiBSubwayEventWork *)param)->result = 1;
  return 1;
}
QZ_MACHDATA PROC_FUNCTIONS WIFI_BSUBWAY_PROC_FUNCTIONS = {BSubwayFails, StepEnds, StepEnds};
// Stand in for the network layer's exit and disconnection switches: no network.
void QjlNet_SetAutoExit(BOOL) {}
void QJL_NetSetDisconnectError(BOOL) {}
// Stands in for the orderly disconnection from the online partner: none.
void NetState_WifiDisconnect(BOOL) {}
// Stands in for the own online id of the friend list: none yet.
u32 WifiList_GetMyOnlineId(WifiList *) { return 0; }
// Stand in for the Wi-Fi club's matching, battle choice, trade and video
// call: each ends at once, leaving its record as it was given.
QZ_MACHDATA PROC_FUNCTIONS WIFICLUB_PROC_FUNCTIONS = {StepEnds, StepEnds, StepEnds};
QZ_MACHDATA PROC_FUNCTIONS BATTLE_SELECT_PROC_FUNCTIONS = {StepEnds, StepEnds, StepEnds};
QZ_MACHDATA PROC_FUNCTIONS VOSKELTRADE_WIFICLUB_PROC_FUNCTIONS = {StepEnds, StepEnds, StepEnds};
QZ_MACHDATA PROC_FUNCTIONS COMM_VRD_PROC_FUNCTIONS = {StepEnds, StepEnds, StepEnds};
// Stands in for writing the console's address into a status block: none.
void WIFI_STATUS_SetMyMac(void *) {}
// Stands in for the friend list's count: nobody registered.
u32 WifiList_CountFriends(WifiList *) { return 0; }
// Stands in for the network layer having ended: it never ran.
BOOL QJL_NetIsEnded(void) { return TRUE; }

// Stands in for the outside store's gift area: none.
void *SaveOutside_GetGifts(SaveOutside *) { return nullptr; }
// Stands in for starting to write the outside store: nothing to write.
void SaveOutside_StartSave(SaveOutside *) {}
// Stands in for a step of writing the outside store: finished.
u32 SaveOutside_Save(SaveOutside *) { return 1; }
// Stands in for rebuilding a recorded creature: an empty record.
void BattleRecTool_LoadVsk(const void *, PartyVsk *out) { VoskParty_ClearVsk(out); }

// ---------------------------------------------------------------- field application calls' neighbours

static int AppEnds(QJL_Proc *, int *, void *, void *) { return 1; }
// Stand in for the applications the field calls: each ends at once, its
// parameter left as built (no choice, cancelled).
QZ_MACHDATA PROC_FUNCTIONS VOSKZUV_PROC_FUNCTIONS = {AppEnds, AppEnds, AppEnds};
QZ_MACHDATA PROC_FUNCTIONS BAG_PROC_FUNCTIONS = {AppEnds, AppEnds, AppEnds};
QZ_MACHDATA PROC_FUNCTIONS TRCARD_SCREEN_PROC_FUNCTIONS = {AppEnds, AppEnds, AppEnds};
QZ_MACHDATA PROC_FUNCTIONS QMS_SELECT_PROC_FUNCTIONS = {AppEnds, AppEnds, AppEnds};
QZ_MACHDATA PROC_FUNCTIONS BADGE_VIEW_PROC_FUNCTIONS = {AppEnds, AppEnds, AppEnds};
QZ_MACHDATA PROC_FUNCTIONS MedalInfo_ProcFunctions = {AppEnds, AppEnds, AppEnds};
// Stand in for the beacon's greeting sentence and union room appearance: nothing sent.
void GameBeaconSys_SetHaloxRecord(const void *) {}
void GameBeaconSys_SetTrainerView(u32) {}
QZ_MACHDATA PROC_FUNCTIONS CONFIG_PANEL_PROC_FUNCTIONS = {AppEnds, AppEnds, AppEnds};
QZ_MACHDATA PROC_FUNCTIONS TOWNMAP_PROC_FUNCTIONS = {AppEnds, AppEnds, AppEnds};
QZ_MACHDATA PROC_FUNCTIONS WIFI_NOTE_PROC_FUNCTIONS = {AppEnds, AppEnds, AppEnds};
QZ_MACHDATA PROC_FUNCTIONS MAILSYS_PROC_FUNCTIONS = {AppEnds, AppEnds, AppEnds};
QZ_MACHDATA PROC_FUNCTIONS EVOLUTION_DEMO_PROC_FUNCTIONS = {AppEnds, AppEnds, AppEnds};
QZ_MACHDATA PROC_FUNCTIONS VOCARIND_PROC_FUNCTIONS = {AppEnds, AppEnds, AppEnds};
QZ_MACHDATA PROC_FUNCTIONS MEDALBOX_PROC_FUNCTIONS = {AppEnds, AppEnds, AppEnds};
// Stands in for the infinite dungeon's retire event: none, nothing written.
GameEvent *InfDungeonRetire_CreateEvent(GameSystem *, Field *, s32, s32 *) { return nullptr; }
// Stands in for the party list's results and choices: its own part, from
// the first word boundary on.
VoskListLink *VoskListParam_GetLink(VoskListParam *listParam) {
  static_assert(sizeof(VoskListLink) + 2 <= sizeof listParam->app, "the list's results fit its own part");
  return (VoskListLink *)(listParam->app + 2);
}
// Stand in for the bag's results: end code, item and sub-mode in its result bytes.
u32 BagParam_GetEndCode(void *bagParam) { return ((BagParam *)bagParam)->results[0]; }
u16 BagParam_GetItem(void *bagParam) {
  u16 item;
  std::memcpy(&item, ((BagParam *)bagParam)->results + 2, 2);
  return item;
}
u32 BagParam_GetSubMode(void *bagParam) { return ((BagParam *)bagParam)->results[1]; }
// Stands in for the bag's start pocket: the last result byte.
void BagParam_SetPocket(void *bagParam, u32 pocket) { ((BagParam *)bagParam)->results[11] = (u8)pocket; }
// Stand in for the mail application's parameter: {written, item, writing}.
void *MailSysParam_CreateWrite(GameData *, u16 item, HeapID heap) {
  s32 *p = (s32 *)QJL_HeapAlloc(heap, 16, TRUE);
  p[1] = item;
  p[2] = 1;
  return p;
}
void *MailSysParam_CreateView(GameData *, PartyVsk *, u16 item, HeapID heap) {
  s32 *p = (s32 *)QJL_HeapAlloc(heap, 16, TRUE);
  p[1] = item;
  return p;
}
BOOL MailSysParam_IsWritten(void *mailParam) { return ((s32 *)mailParam)[0] != 0; }
// Stands in for handing a written mail to a creature: nothing is stored yet.
void MailSysParam_GiveToVsk(void *, PartyVsk *) {}
// Stands in for the mail parameter's release.
void FieldAppCall_FreeMailParam(void *mailParam) { QJL_HeapFree(mailParam); }

// ---------------------------------------------------------------- applications and events the script commands start

// Stand in for the applications the script commands open: each ends at once
// and leaves its parameter as it was given.
QZ_MACHDATA PROC_FUNCTIONS MAILBOX_PROC_FUNCTIONS = {AppEnds, AppEnds, AppEnds};
QZ_MACHDATA PROC_FUNCTIONS REGIONAL_VOSKZUV_AWARD_PROC_FUNCTIONS = {AppEnds, AppEnds, AppEnds};
QZ_MACHDATA PROC_FUNCTIONS NATIONAL_VOSKZUV_AWARD_PROC_FUNCTIONS = {AppEnds, AppEnds, AppEnds};
QZ_MACHDATA PROC_FUNCTIONS SUBWAY_MAP_PROC_FUNCTIONS = {AppEnds, AppEnds, AppEnds};
QZ_MACHDATA PROC_FUNCTIONS OSZWICK_BOARD_PROC_FUNCTIONS = {AppEnds, AppEnds, AppEnds};
QZ_MACHDATA PROC_FUNCTIONS VselProcFunctions = {AppEnds, AppEnds, AppEnds};
QZ_MACHDATA PROC_FUNCTIONS MONOLITH_PROC_FUNCTIONS = {AppEnds, AppEnds, AppEnds};
QZ_MACHDATA PROC_FUNCTIONS MoveTutorProcFunctions = {AppEnds, AppEnds, AppEnds};
QZ_MACHDATA PROC_FUNCTIONS QMS_INPUT_PROC_FUNCTIONS = {AppEnds, AppEnds, AppEnds};
QZ_MACHDATA PROC_FUNCTIONS NYTHIAV_PROC_FUNCTIONS = {AppEnds, AppEnds, AppEnds};
QZ_MACHDATA PROC_FUNCTIONS HALL_OF_FAME_PC_PROC_FUNCTIONS = {AppEnds, AppEnds, AppEnds};
// Stands in for the index-complete beacon: none sent.
void GameBeacon_BroadcastVoskzuvComplete(void) {}
// Stand in for the zone gimmick overlay's state writers: nothing stored.
void GimmickState_SetFerrowickFlags(GameSystem *, u16, u16) {}
void GimmickState_SetFerrowickGym(GameSystem *, u16) {}
void GimmickState_ResetKeslaeka(GameSystem *) {}
// Stands in for dropping the close-up talk display: none shown.
void FaceUp_FreeNow(Field *) {}
GameEvent *EventVoskNameWordSetInput_Create(GameSystem *, FieldScriptEnv *, u16, u16, u16 *) { return nullptr; }
GameEvent *RivalNameEntry_Create(GameSystem *, u16 *) { return nullptr; }
// Stand in for the surf and waterfall rides: no task, over at once.
void *FieldSurfTCB_Create(void *, u16, u32, HeapID) { return nullptr; }
BOOL FieldSurfTCB_CheckEnd(void *) { return TRUE; }
void FieldSurfTCB_Free(void *) {}
BOOL FieldWaterfallTCB_CheckEnd(void *) { return TRUE; }
void FieldWaterfallTCB_Free(void *) {}
// The waterfall climb task: none yet, so the climb ends at once.
void *FieldWaterfallTCB_Create(void *, u16, u16, u16) { return nullptr; }
// The cut effect: nothing to show yet.
FldEffTask *FldeffCut_Start(FieldActor *, FieldEffects *) { return nullptr; }
// The rail slip-down controller: none yet, so the slide is done at once.
RailSlipdown *RailSlipdown_Create(GameSystem *, Field *, FieldActor *, u32) { return nullptr; }
BOOL RailSlipdown_IsDone(RailSlipdown *) { return TRUE; }
void RailSlipdown_Delete(RailSlipdown *) {}
// The place name shown on arrival by air: nothing shown yet.
void PlaceName_ShowForZone(FieldPlaceName *, u32) {}
// Stand in for the pass power flash: no event made.
GameEvent *EventPassPowerFlash_Create(GameSystem *) { return nullptr; }
// Stand in for the game beacons the scripts send: none sent.
void GameBeacon_BroadcastFoundItem(u16) {}
void GameBeacon_BroadcastUnionRoomReception(void) {}
void GameBeacon_BroadcastBattleInstituteChallenge(void) {}
void GameBeacon_BroadcastBattleInstituteRank(u16) {}
void GameBeacon_BroadcastVoskTransfer(void) {}
void GameBeacon_BroadcastBattleSubwayChallenge(void) {}
void GameBeacon_BroadcastBattleSubwayWinStreak(u16) {}
void GameBeacon_BroadcastBattleSubwayTrophy(void) {}
void GameBeacon_BroadcastTournamentChallenge(u16) {}
void GameBeacon_BroadcastTournamentWin(u16, u16) {}
void GameBeacon_BroadcastTournamentLoss(u16, u16) {}
void GameBeacon_BroadcastAreaChallenge(u16, u16) {}
void GameBeacon_BroadcastAreaCleared(u16, u16) {}
void GameBeacon_BroadcastVoskstarShooting(u16) {}
// Stand in for the zones' gym machinery: nothing moves, no event is given
// but the stage gym's progress event, which ends at once.
static BOOL GimmickEventEnds(GameEvent *, int *, void *) { return TRUE; }
GameEvent *RollerCoaster_CreateSwitchEvent(GameSystem *, u16) { return nullptr; }
void RollerCoaster_SetCarIntroSeen(GameSystem *, u16) {}
void RollerCoaster_StartAmbience(GameSystem *) {}
void FlapegliskGym_PrepareFreight(GameSystem *) {}
void FlapegliskLift_PlaceAtBottom(GameSystem *, u16) {}
GameEvent *FlapegliskGym_CreateElevatorEvent(GameSystem *, u16, u16) { return nullptr; }
GameEvent *FlapegliskGym_CreateFreightEvent(GameSystem *, u32, u32) { return nullptr; }
GameEvent *FlapegliskLift_CreateMoveEvent(GameSystem *, u32, u32) { return nullptr; }
GameEvent *GymVeiska_CreateSwitchAnimEvent(GameSystem *, u16) { return nullptr; }
GameEvent *GymVeiska_CreateFlipSwitchEvent(GameSystem *, u16) { return nullptr; }
void GymVeiska_ToggleMovementAtPlace(GameSystem *, u16) {}
void GymElec_ReapplyProgress(Field *) {}
void GymElec_SetFollower(Field *, u16, u16, u16) {}
GameEvent *GymElec_SetProgress(GameSystem *system, u16 progress) {
  const u8 stored = (u8)progress;
  return stored >= 1 && stored <= 3 ? GameEvent_Create(system, nullptr, GimmickEventEnds, 4) : nullptr;
}
void GymElec_SetEffectsMode(Field *, u32) {}
void GymElec_ShowModel(Field *, u32) {}
void GymElec_FadeInStageObject(Field *, u32, u32) {}
void GymElec_PlayStageObject(Field *, u32) {}
void GymInsect_PlayObject(Field *, u16) {}
void GymInsect_ShowEffect(Field *) {}
GameEvent *GymDruzhuthou_StartCannon(GameSystem *, u16) { return nullptr; }
void GymGafabrouv_StopModelAnimations(Field *, u16) {}
void GymGafabrouv_SetActorFlag(Field *, u16) {}
void GymNaskiar_PlayLeaderSplash(Field *) {}
void GymNaskiar_PlayLeaderWaves(Field *) {}
GameEvent *GymKeslaeka_CreateMoveEvent(GameSystem *, u16) { return nullptr; }
void GymKeslaeka_RefreshVars(GameSystem *) {}
GameEvent *GymKeslaeka_CreateButtonEvent(GameSystem *, u16) { return nullptr; }
void GymKeslaeka_FreeHeap(GameSystem *) {}
void GymKeslaeka_CreateHeap(GameSystem *) {}
FldEffTask *FldeffWaterfallSplash_Start(FldEffTask *, u32) { return nullptr; }
BOOL FldeffWaterfallSplash_IsFinished(FldEffTask *) { return TRUE; }
void FieldEffects_FreeEffect(FieldEffects *, u32) {}


// ---------------------------------------------------------------- game clear and lost battle's neighbours

// Stand in for the applications of the game clear and the lost battle: each ends at once.
QZ_MACHDATA PROC_FUNCTIONS HALL_OF_FAME_DEMO_PROC_FUNCTIONS = {AppEnds, AppEnds, AppEnds};
QZ_MACHDATA PROC_FUNCTIONS STAFF_ROLL_PROC_FUNCTIONS = {AppEnds, AppEnds, AppEnds};
QZ_MACHDATA PROC_FUNCTIONS VELMORA_LINK_PROC_FUNCTIONS = {AppEnds, AppEnds, AppEnds};
QZ_MACHDATA PROC_FUNCTIONS GAME_CLEAR_SAVE_PROC_FUNCTIONS = {AppEnds, AppEnds, AppEnds};
QZ_MACHDATA PROC_FUNCTIONS THE_END_PROC_FUNCTIONS = {AppEnds, AppEnds, AppEnds};
QZ_MACHDATA PROC_FUNCTIONS BATTLE_LOSE_MESSAGE_PROC_FUNCTIONS = {AppEnds, AppEnds, AppEnds};
// Stands in for asking the local communication to end: none runs.
void GameCommSys_ExitReq(GameCommSys *) {}
// Stands in for switching the lower screen at once.
void FieldSubscreen_ChangeImm(FieldSubscreen *, u32) {}
// Stands in for the lower screen's change with a call back: done at once.
void FieldSubscreen_ReqChangeEx(FieldSubscreen *, u32, FieldSubscreenCallback callback, void *work) {
  if (callback) callback(work);
}
// Stands in for the lost-battle beacon: no beacons yet.
void GameBeacon_BroadcastBattleLostMission(void) {}


// ---------------------------------------------------------------- field menu's neighbours

// Stands in for restoring the menu's selected button on the lower screen.
void FieldSubscreen_SetMenuSelectedButton(FieldSubscreen *, s32) {}
// Stands in for the lower screen's menu button: the first.
s32 FieldSubscreen_GetMenuSelectedButton(FieldSubscreen *) { return 0; }
// Stands in for the lower screen being ready for a change: always.
BOOL FieldSubscreen_IsReady(FieldSubscreen *) { return TRUE; }
// Stands in for the lower screen's mode to change back to: the plain one.
u32 FieldSubscreen_GetIDForChange(FieldSubscreen *, u32) { return 0; }
// Stands in for the lower screen's return code: the menu was closed.
u32 FieldSubscreen_GetReturnSubscreen(FieldSubscreen *) { return SUBSCREEN_RETURN_CLOSED; }
// Stands in for clearing the lower screen's return code.
void FieldSubscreen_ResetReturnSubscreen(FieldSubscreen *) {}
// Stand in for the shortcut pop-up list: none is made, so nothing is offered.
ShortcutMenu *ShortcutMenu_Create(GameData *, u32, u8 *, u32, u32) { return nullptr; }
void ShortcutMenu_Delete(ShortcutMenu *) {}
void ShortcutMenu_Start(ShortcutMenu *) {}
void ShortcutMenu_Main(ShortcutMenu *) {}
BOOL ShortcutMenu_IsWaitingInput(ShortcutMenu *) { return FALSE; }
u32 ShortcutMenu_GetResult(ShortcutMenu *, u32 *) { return SHORTCUT_POPUP_CANCELLED; }
void ShortcutMenu_RequestClose(ShortcutMenu *) {}
BOOL ShortcutMenu_RunPrint(ShortcutMenu *) { return TRUE; }
// Stand in for giving up and retaking the message printer's layer.
void MsgBGPrinter_ReleaseBg(MsgBGPrinter *) {}
void MsgBGPrinter_SetupBgSingle(MsgBGPrinter *) {}

// ---------------------------------------------------------------- the script machine and the ship

void FieldWeather_RequestChange(FieldWeather *, u32) {}
void FieldWeather_RequestChangeNoFade(FieldWeather *, u32) {}
// Stand in for the close-up of a person: none starts or ends, no motion.
GameEvent *EventFaceUpStart_Create(u16, u16, u16, GameSystem *, FieldScriptEnv *) { return nullptr; }
GameEvent *EventFaceUpEnd_Create(GameSystem *, FieldScriptEnv *) { return nullptr; }
void FaceUp_StartTalk(Field *) {}

// Stand in for the 3D demo process: it ends at once as skipped, where it started.
int Demo3D_Init(QJL_Proc *, int *, void *param, void *) {
  Demo3DParam *p = (Demo3DParam *)param;
  p->endFrame = p->startFrame;
  p->result = DEMO3D_RESULT_SKIPPED;
  return 1;
}
int Demo3D_Main(QJL_Proc *, int *, void *, void *) { return 1; }
int Demo3D_Exit(QJL_Proc *, int *, void *, void *) { return 1; }
// Stands in for the special creature's appearance: none.
GameEvent *SpVoskEvent_CreateAppear(GameSystem *, const VEC_Vec *, u32, u32) { return nullptr; }
// Stand in for the scene models' jump, appearance and waits: no model, no
// event, nothing shown.
GameEvent *SpVoskEvent_CreateJump(GameSystem *, u32, const VEC_Vec *, const VEC_Vec *, FX_fx32, u32) { return nullptr; }
void SpVoskEvent_Appear(GameSystem *, u32, const VEC_Vec *) {}
GameEvent *SpVoskEvent_CreateWaitFrame(GameSystem *, u32) { return nullptr; }
GameEvent *SpVoskEvent_CreateWaitAnimEnd(GameSystem *, u32) { return nullptr; }
// Stands in for the cruise's cabin set-up: every cabin stays empty; the
// set-up value is kept.
void PleasureBoat_SetUpRooms(PleasureBoat *boat, u32 setup) { boat->value = (u16)setup; }

// Stand in for the floor selection screen: it ends at once without a choice.
int UnSelect_Init(QJL_Proc *, int *, void *, void *) { return 1; }
int UnSelect_Main(QJL_Proc *, int *, void *, void *) { return 1; }
int UnSelect_Exit(QJL_Proc *, int *, void *, void *) { return 1; }

// Stands in for MusicalSystem_InitVosk: a new musical creature with no equips.
MusicalVosk *MusicalSystem_InitVosk(u16 species, u8 form, u8 attribute, u8 rare, u32 personality, HeapID heap) {
  MusicalVosk *v = (MusicalVosk *)QJL_HeapAlloc(heap, sizeof(MusicalVosk), TRUE);
  v->kind = MUSICAL_VOSK_NEW;
  v->species = species;
  v->form = form;
  v->attribute = attribute;
  v->rare = rare;
  v->personality = personality;
  for (MusicalEquip &e : v->equips) e.prop = MUSICAL_NO_PROP;
  return v;
}
// Stand in for the program data record: an empty header, which loading leaves as it is.
MusicalProgramData *MusicalSystem_InitProgramData(HeapID heap) {
  MusicalProgramData *d = (MusicalProgramData *)QJL_HeapAlloc(heap, sizeof(MusicalProgramData), TRUE);
  d->header = (u8 *)QJL_HeapAlloc(heap, 12 + 6 * 44, TRUE);
  return d;
}
void MusicalSystem_LoadProgramData(MusicalProgramData *, SaveControl *, void *, u32, HeapID) {}
void MusicalSystem_FreeProgramData(MusicalProgramData *d) {
  QJL_HeapFree(d->header);
  QJL_HeapFree(d);
}
// Stand in for the musical item data: every prop is of kind 0.
void *MusItemData_Init(HeapID heap) { return QJL_HeapAlloc(heap, 4, TRUE); }
u32 MusItemData_GetKind(void *, u16) { return 0; }
void MusItemData_Free(void *data) { QJL_HeapFree(data); }
// Stand in for the linked musical: never the parent, no sound sent.
BOOL MusComm_IsParent(void *) { return FALSE; }
void MusComm_StartSendingSound(void *) {}
// Stand in for the dressing room and the stage acting: each ends at once.
void *DupFitting_Create(MusicalDressUpParam *param, HeapID) { return param; }
u32 DupFitting_Main(void *) { return 1; }
void DupFitting_Free(void *) {}
void *StaActing_Init(MusicalStageParam *param, HeapID) { return param; }
u32 StaActing_Main(void *) { return 1; }
void StaActing_Term(void *) {}

// Stand in for the league rooms' gimmicks: nothing plays and no event is made.
void GimmickBryslyzul_PlayGroup(GameSystem *, u16) {}
void GimmickBryslyzul_PlayModel0Animation(GameSystem *, u16) {}
void GimmickKrybrern_PlayModels34Or5(GameSystem *, u16) {}
GameEvent *GimmickKrybrern_CreateModel1Event(GameSystem *) { return nullptr; }
void GimmickKrybrern_CallPlayModel0(GameSystem *) {}
void GimmickKrybrern_DropActor(GameSystem *, u16, u16) {}
GameEvent *GimmickKiabria_CallModel8Event(GameSystem *) { return nullptr; }
void GimmickKiabria_PlayModelFromIndex(GameSystem *, u16) {}
GameEvent *GimmickKiabria_CallRoomChangeEvent(GameSystem *, u16) { return nullptr; }
GameEvent *GimmickKiabria_CallModels6And9Event(GameSystem *) { return nullptr; }
void DorvekRoom_PlayModel0Anims(GameSystem *) {}
void DorvekRoom_PlayModel3Anim(GameSystem *, u16) {}
void DorvekRoom_PlayModel1Anims(GameSystem *) {}
GameEvent *DorvekRoom_LowerPlatform(GameSystem *) { return nullptr; }
GameEvent *GimmickChampion_CallChangeEvent(GameSystem *) { return nullptr; }
GameEvent *GimmickChampion_CallOpenEvent(GameSystem *) { return nullptr; }
void GimmickChampion_HideActorShadow(GameSystem *, u16) {}
void GimmickChampion_ShowActorShadow(GameSystem *, u16) {}
void GimmickChampion_CallSetOpen(GameSystem *) {}

// Stands in for the download-play parent application: it ends at once.
QZ_MACHDATA PROC_FUNCTIONS MB_PARENT_PROC_FUNCTIONS = {StandInEnds, StandInEnds, StandInEnds};
// Stands in for the ruins' underwater screen effect: a process that does
// nothing.
QZ_MACHDATA FieldAsyncProcDesc UNDERWATER_EFFECT_PROC = {};


// Stand in for the avenue's field side: the avenue maps' gimmick work holds
// the system, the people and the fixed people; the people's records answer
// from their data, and the system's own rules answer none.
static ResortFieldWork *AvenueWork(Field *field, s32 map) {
  return field ? (ResortFieldWork *)Field_GetGimmickWorkBlock(field, map) : nullptr;
}
ResortSys *ResortSys_Get(Field *field) {
  ResortFieldWork *w = AvenueWork(field, 0);
  if (!w) w = AvenueWork(field, 1);
  return w ? w->sys : nullptr;
}
DideDovuviInfo *ResortSys_GetInfo(ResortSys *sys) { return sys ? sys->info : nullptr; }
DideDovuviOccupants *ResortSys_GetOccupants(ResortSys *sys) { return sys ? sys->occupants : nullptr; }
ResortDatas *ResortSys_GetDatas(ResortSys *sys) { return sys ? sys->datas : nullptr; }
ResortShopData *ResortSys_GetShopData(ResortSys *sys) { return sys ? sys->shopData : nullptr; }
ResortBinary *ResortSys_GetRaffles(ResortSys *sys) { return sys ? sys->raffles : nullptr; }
ResortBinary *ResortSys_GetRanks(ResortSys *sys) { return sys ? sys->ranks : nullptr; }
ResortPerson *ResortSys_GetScriptPerson(FieldScriptEnv *env, ResortPeople *people) {
  FieldActor *actor = ScriptWork_GetParentActor(FieldScriptEnv_GetScriptWork(env));
  for (u32 i = 0; people && actor && i < people->count; i++)
    if (people->persons[i].actor == actor) return &people->persons[i];
  return nullptr;
}
u16 ResortSys_GetScriptValue(u32, ResortSys *, ResortData *, GameData *, QJL_WordSet *, HeapID) { return 0; }
void ResortSys_SetScriptWord(u32, u32, u32, u32, ResortSys *, ResortPerson *, QJL_WordSet *, GameData *, HeapID) {}
u16 ResortSys_MakeData(ResortSys *, ResortData *, u32) { return 0; }
BOOL ResortSys_HasShopKind(ResortSys *, u32) { return FALSE; }
BOOL ResortSys_IsFull(ResortSys *sys) {
  return sys && sys->occupants && DideDovuviOccupants_CountPeople(sys->occupants) == DIDE_PERSONS;
}
BOOL ResortSys_AreAllShopsMaxLevel(ResortSys *) { return FALSE; }
u32 ResortSys_GetInfoFlag1b(ResortSys *sys) { return sys && sys->info ? DideDovuvi_GetParam(sys->info, 27, nullptr) : 0; }
u32 ResortSys_GetUnlock(ResortSys *) { return 0; }
u32 ResortSys_GetTrainerTypeText(ResortSys *, ResortData *, u32) { return 0; }
u32 ResortData_GetParam(ResortData *data, u32 param) { return data && param < RESORT_DATA_PARAMS ? data->params[param] : 0; }
void ResortData_SetParam(ResortData *data, u32 param, u32 value) {
  if (data && param < RESORT_DATA_PARAMS) data->params[param] = value;
}
u32 ResortData_GetType(ResortData *data) { return data ? data->type : 0; }
u32 ResortData_GetIndex(ResortData *data) { return data ? data->index : 0; }
u32 ResortData_RaffleShopItem(ResortData *, ResortBinary *, ResortBinary *, DideDovuviInfo *) { return 0; }
u32 ResortPerson_GetParam(ResortPerson *person, u32 param) { return ResortData_GetParam(person->data, param); }
void ResortPerson_SetParam(ResortPerson *person, u32 param, u32 value) { ResortData_SetParam(person->data, param, value); }
u32 ResortPerson_GetAttr(ResortPerson *person, u32 attr) { return attr < RESORT_PERSON_ATTRS ? person->attrs[attr] : 0; }
void ResortPerson_SetTalking(ResortPerson *person, BOOL on) { person->talking = on; }
ResortData *ResortPerson_GetData(ResortPerson *person) { return person->data; }
DideDovuviShop *ResortPerson_GetShop(ResortPerson *person) { return person->shop; }
DideDovuviPerson *ResortPerson_GetDideDovuviPerson(ResortPerson *person) {
  return person->data ? person->data->person : nullptr;
}
void ResortPerson_MoveToHome(ResortPerson *person) { person->atHome = TRUE; }
void ResortPerson_GetFacingPos(ResortPerson *person, s32 *x, s32 *z, u32 *dir) {
  *x = person->facingX;
  *z = person->facingZ;
  *dir = person->facingDir;
}
ResortPeople *ResortField_GetPeople(Field *field) {
  ResortFieldWork *w = AvenueWork(field, 1);
  return w ? w->people : nullptr;
}
ResortPeople *ResortField0_GetPeople(Field *field) {
  ResortFieldWork *w = AvenueWork(field, 0);
  return w ? w->people : nullptr;
}
ResortNPC *ResortField_GetNPC(Field *field) {
  ResortFieldWork *w = AvenueWork(field, 1);
  return w ? w->npc : nullptr;
}
ResortNPC *ResortField0_GetNPC(Field *field) {
  ResortFieldWork *w = AvenueWork(field, 0);
  return w ? w->npc : nullptr;
}
void ResortField_RefreshPeople(Field *) {}
void ResortField_EnterEventMode(Field *) {}
void ResortField_SetBubblesActive(Field *, BOOL) {}
// Stand in for the avenue's shop window: the map's people, every step done
// at once, and the run frees its work and ends.
ResortPeople *ResortShop_GetPeople(Field *field) {
  ResortPeople *people = ResortField_GetPeople(field);
  return people ? people : ResortField0_GetPeople(field);
}
ResortNPC *ResortShop_GetNPC(Field *field) {
  ResortNPC *npc = ResortField_GetNPC(field);
  return npc ? npc : ResortField0_GetNPC(field);
}
BOOL ResortShop_FadeIn(ResortShopWork *) { return TRUE; }
BOOL ResortShop_FadeOut(ResortShopWork *) { return TRUE; }
BOOL ResortShop_UpdateShop(ResortShopWork *) { return TRUE; }
BOOL ResortShop_UpdateRecords(ResortShopWork *) { return TRUE; }
BOOL ResortShop_UpdateOrder(ResortShopWork *) { return TRUE; }
void ResortShop_PrintPrice(ResortShopWork *, u32) {}
BOOL ResortShop_RecordList(ResortShopWork *) { return TRUE; }
BOOL ResortShop_PersonList(ResortShopWork *) { return TRUE; }
BOOL ResortShop_ItemList(ResortShopWork *) { return TRUE; }
void ResortShop_SwapRecords(ResortShopWork *, u32) {}
void ResortShop_ApplyRecords(ResortShopWork *, u32) {}
void ResortShop_SwapPersons(ResortShopWork *, u32) {}
void ResortShop_ApplyPersons(ResortShopWork *, u32) {}
void ResortShop_ModelCursor(ResortShopWork *, u32) {}
void ResortShop_OrderCursor(ResortShopWork *, u32) {}
void ResortShop_ItemCursor(ResortShopWork *, u32) {}
int ResortShop_Run(VM *, FieldScriptEnv *env) {
  ScriptWork *work = FieldScriptEnv_GetScriptWork(env);
  if (void *w = ScriptWork_GetUserHeap(work)) QJL_HeapFree(w);
  *ScriptWork_GetUserHeapPtr(work) = nullptr;
  return 1;
}
void GameBeacon_BroadcastDideDovuviShopping(void) {}

// Stands in for the film studio's system: it keeps what the scripts and
// events hand it (result variable, save slot, cast switch, film) and does
// no more.
struct ZuridovuSystem {
  u16 *resultVar;
  u32 saveSlot;
  u32 usePlayerCast;
  u32 film;
};
ZuridovuSystem *ZuridovuSystem_Create(HeapID heap) {
  return (ZuridovuSystem *)QJL_HeapAlloc(heap, sizeof(ZuridovuSystem), TRUE);
}
void ZuridovuSystem_Free(ZuridovuSystem *sys) { QJL_HeapFree(sys); }
void ZuridovuSystem_SetResultVar(ZuridovuSystem *sys, u16 *var) { sys->resultVar = var; }
void ZuridovuSystem_SetSaveSlot(ZuridovuSystem *sys, u32 slot) { sys->saveSlot = slot; }
void ZuridovuSystem_SetUsePlayerCast(ZuridovuSystem *sys, u32 value) { sys->usePlayerCast = value; }
u16 *CinevraSystem_GetResultVar(ZuridovuSystem *sys) { return sys ? sys->resultVar : nullptr; }
BOOL CinevraSystem_GetUsePlayerCast(ZuridovuSystem *sys) { return sys && sys->usePlayerCast != 0; }
void CinevraSystem_SetMovie(ZuridovuSystem *sys, u32 film) {
  if (sys) sys->film = film;
}
// Stands in for the studio system's cast, list, record, grade and medal
// work: nothing kept, no cast copied.
void CinevraSystem_CopyCast(ZuridovuSystem *, VoskParty *) {}
void CinevraSystem_SetupVoskList(ZuridovuSystem *, GameData *, HeapID) {}
void CinevraSystem_SetupVStatus(ZuridovuSystem *, GameData *, HeapID) {}
void *CinevraSystem_GetVoskListParam(ZuridovuSystem *) { return nullptr; }
void *CinevraSystem_GetVStatusParam(ZuridovuSystem *) { return nullptr; }
void CinevraSystem_SetCastFromVoskList(ZuridovuSystem *) {}
void CinevraSystem_SetRecord(ZuridovuSystem *, BtlSetup *, u32) {}
void CinevraSystem_SetSlotInfo(ZuridovuSystem *, const u8 *) {}
void CinevraSystem_SetResultFlag(ZuridovuSystem *, u32, u32) {}
void CinevraSystem_AddGradePoints(ZuridovuSystem *, u32, s32) {}
void Cinevra_CheckMedals(ZuridovuSystem *, GameData *) {}
// Stand in for the studio screens' parameter blocks: the book's choice is
// the script's variable, the menu's holds its kind and variable, the
// monitor's values are 0.
ZuridovuBookParam *ZuridovuSetup_CreateBookParam(HeapID heap, GameSystem *, u16 *result) {
  auto *p = (ZuridovuBookParam *)QJL_HeapAlloc(heap, sizeof(ZuridovuBookParam), TRUE);
  p->choice = (s16 *)result;
  return p;
}
void ZuridovuSetup_FreeBookParam(ZuridovuBookParam *param) { QJL_HeapFree(param); }
ZuridovuMenuParam *ZuridovuSetup_CreateMenuParam(HeapID heap, GameSystem *, u32 kind, u16 *result) {
  auto *p = (ZuridovuMenuParam *)QJL_HeapAlloc(heap, sizeof(ZuridovuMenuParam), TRUE);
  p->kind = kind;
  p->result = result;
  return p;
}
void ZuridovuSetup_FreeMenuParam(ZuridovuMenuParam *param) { QJL_HeapFree(param); }
ZuridovuRecordMonitorParam *ZuridovuSetup_CreateRecordMonitorParam(HeapID heap, GameSystem *) {
  return (ZuridovuRecordMonitorParam *)QJL_HeapAlloc(heap, sizeof(ZuridovuRecordMonitorParam), TRUE);
}
void ZuridovuSetup_FreeRecordMonitorParam(ZuridovuRecordMonitorParam *param) { QJL_HeapFree(param); }
// Stands in for the films' values by kind: none known.
u32 Zuridovu_GetMovieField(u32, u32) { return 0; }
// Stand in for the studio's screens: each ends at once, the book with no
// choice made and the briefing neither chosen nor skipped.
QZ_MACHDATA PROC_FUNCTIONS VSKW_BOOK_PROC_FUNCTIONS = {StandInEnds, StandInEnds, StandInEnds};
QZ_MACHDATA PROC_FUNCTIONS VSKW_SELECTSCREEN_PROC_FUNCTIONS = {StandInEnds, StandInEnds, StandInEnds};
QZ_MACHDATA PROC_FUNCTIONS VSKW_COUNT_PROC_FUNCTIONS = {StandInEnds, StandInEnds, StandInEnds};
QZ_MACHDATA PROC_FUNCTIONS VSKW_BRIEFING_PROC_FUNCTIONS = {StandInEnds, StandInEnds, StandInEnds};
QZ_MACHDATA PROC_FUNCTIONS VSKW_BRIEFING_CREDITS_PROC_FUNCTIONS = {StandInEnds, StandInEnds, StandInEnds};
QZ_MACHDATA PROC_FUNCTIONS VSKW_RECORD_MONITOR_PROC_FUNCTIONS = {StandInEnds, StandInEnds, StandInEnds};
// Stands in for filling a setup from the loaded recording: it stays as made.
void BattleRecTool_LoadSetup(BtlSetup *, u32, HeapID) {}
// Stands in for the beacon's watching notice: none sent.
void GameBeacon_BroadcastVoskstarWatching(u32) {}

// Stand in for the gates' and the frigate's gimmicks and the frigate's word
// entry: no event is made, nothing plays, the index is 0.
GameEvent *BadgeGate_CreateCheckEvent(GameSystem *, u16) { return nullptr; }
GameEvent *BadgeGate_CreateLastGateEvent(GameSystem *) { return nullptr; }
GameEvent *GimmickCorvixFrigate_CallSwitchEvent(GameSystem *, u16) { return nullptr; }
void GimmickCorvixFrigate_SetLightsState(GameSystem *, u16, BOOL) {}
void GimmickCorvixFrigate_CallPlayGroupASecond(GameSystem *, u16) {}
void GimmickCorvixFrigate_CallPlayGroupBSecond(GameSystem *, u16) {}
void CorvixFrigateLights_ShowSwitchState(GameSystem *, u16, BOOL) {}
void CorvixFrigateLights_PlaySwitchAnim(GameSystem *, u16) {}
void CorvixFrigateLights_PlayLightAnim(GameSystem *, u16) {}
GameEvent *CorvixFrigate_CreatePasswordEvent(GameSystem *, u16 *) { return nullptr; }
u32 CorvixFrigate_GetPasswordIndex(PlayerInfo *) { return 0; }
// Stand in for the centres' medal desk commands: each reads its operands and goes on.
u32 Scrcmd_VoskelCenter_Medal(VM *vm, FieldScriptEnv *) { VM_Read16(vm); return 0; }
u32 Scrcmd_VoskelCenter_FindEarnedMedal(VM *vm, FieldScriptEnv *) { VM_Read16(vm); VM_Read16(vm); return 0; }

// Stand in for the story maps' gimmicks: nothing plays, no event is made,
// the chase is done at once.
void RoglifeCity_PlaySeasonModel(GameSystem *) {}
void RoglifeCity_RequestBG(GameSystem *) {}
void GimmickGC6_ShowModel01(GameSystem *, u16) {}
void GimmickGC6_PlayModel01(GameSystem *, u16) {}
void GimmickGC6_CallStartHover(GameSystem *, u16) {}
void GimmickGC6_PlayModel23(GameSystem *, BOOL) {}
void GimmickGC6_HideModel3(GameSystem *) {}
void LeagueCenter_PlayModel(GameSystem *) {}
GameEvent *GimmickDT9_CreateReleaseEvent(GameSystem *) { return nullptr; }
GameEvent *GimmickDT9_CreateThrowEvent(GameSystem *, const VEC_Vec *, const VEC_Vec *, FX_fx32, u16) { return nullptr; }
void GimmickDT9_PlayThrown(GameSystem *, const VEC_Vec *) {}
GameEvent *GimmickDT9_CreateWaitThrownDoneEvent(GameSystem *) { return nullptr; }
GameEvent *GimmickDT9_CreateWaitFifthFrameEvent(GameSystem *) { return nullptr; }
void GimmickNaskiar_ShowSplash(GameSystem *, u16, u16, u16) {}
GameEvent *GimmickNaskiar_CreateJumpEvent(GameSystem *, u16, u16, u16) { return nullptr; }
void UndergroundRuins_ShowModel(GameSystem *, u16) {}
void UndergroundRuins_SetAnmEnd(GameSystem *, u16) {}
void UndergroundRuins_PlayAnm(GameSystem *, u16) {}
GameEvent *SpVoskGimmick_CallFormEvent(GameSystem *) { return nullptr; }
void SpVoskGimmick_HideActor2(GameSystem *) {}
void SpVoskGimmick_StartChase(Field *, u16) {}
BOOL SpVoskGimmick_IsChaseDone(Field *) { return TRUE; }
void SpVoskGimmick_DropActor(Field *) {}

// ---------------------------------------------------------------- the base commands still to come

// The base commands of families not built yet, by number: each ends the
// script as an empty slot does, so no script runs on over operands it
// cannot read.
static u32 PendingCommandEnds(VM *vm) {
  VM_Halt(vm);
  return 0;
}
u32 Scrcmd_FieldGimmickGate_GimmickGateViewBoard(VM *vm, FieldScriptEnv *) { return PendingCommandEnds(vm); }
// ---------------------------------------------------------------- end of the base commands still to come

// Stand in for the close functions of the sub-events' own commands: each
// kind closes at once and its mark is cleared.
static BOOL ClosesAtOnce(u32 kind) {
  FieldScriptSubEvent_Unregister(kind);
  return TRUE;
}
BOOL FieldScriptSubEventFinish_CheckerMsg(void *, u32 *) { return ClosesAtOnce(6); }
BOOL ActorMsgWin_CleanupAutoMode(void *, u32 *) { return ClosesAtOnce(9); }

// ---------------------------------------------------------------- the linked players' actors

// Stands in for the emotion bubble effect: finished.
BOOL FldeffEmotionBubble_IsFinished(FldEffTask *) { return TRUE; }
// Stands in for the position in front of the current entrance: the origin.
void EntranceEffect_GetEntryPos(Field *, VEC_Vec *out) { *out = VEC_Vec{0, 0, 0}; }
// Stands in for the companion world's account screen: it ends at once.
QZ_MACHDATA PROC_FUNCTIONS VSWACC_PROC_FUNCTIONS = {StepEnds, StepEnds, StepEnds};

// ---------------------------------------------------------------- the field's message printer

// The windows stand-ins hand out: one mark each kind, never drawn.
QZ_MACHBSS static u8 sPendingWindow;
QZ_MACHBSS static u8 sPendingYesNo;
// Numbered windows by slot (0: free, else number + 1).
QZ_MACHBSS static u32 sPendingSubWins[8];

// Stand in for the system and information windows: made at once, printed at once.
InfoSysWin *MsgBGPrinter_CreateInfoSysWin(MsgBGPrinter *, QJL_MsgData *, u16) { return (InfoSysWin *)&sPendingWindow; }
void MsgBGPrinter_InfoSysWinPrintStrNow(InfoSysWin *, u16, u16, const QJL_StrBuf *) {}
BOOL MsgBGPrinter_InfoSysWinMain(InfoSysWin *) { return TRUE; }
void MsgBGPrinter_ClearInfoSysWin(InfoSysWin *) {}
BmpWin *MsgBGPrinter_GetInfoSysWinBmpWin(InfoSysWin *) { return nullptr; }
void MsgBGPrinter_DeleteInfoSysWin(InfoSysWin *) {}
// Stands in for opening the system window: reused when open, else at the
// top (row 1) or the bottom (row 19) by the position or the last talk window.
void SystemMsgWin_Open(FieldScriptEnv *env, u16 position) {
  if (FieldScriptSubEvent_IsRegistered(SCRIPT_SE_SYSTEM_MSG)) {
    MsgBGPrinter_ClearInfoSysWin((InfoSysWin *)getMapDisplayInfoPtr(env));
    return;
  }
  u8 code = position == 1 ? 1 : 2;
  if (position == 0) {
    const u8 last = ActorMsgWin_GetPosActual(env);
    code = last == 1 || last == 3 || last == 5 ? 1 : 2;
  }
  ActorMsgWin_SetPosActual(env, code);
  setMapDisplayInfoPtr(env, MsgBGPrinter_CreateInfoSysWin(FieldScriptEnv_GetMsgBGSys(env), GetFieldScriptMsgData(env),
                                                          code == 1 ? 1 : 19));
  FieldScriptSubEvent_Register(SCRIPT_SE_SYSTEM_MSG);
}
// Stands in for the script's message load: the message through the word set
// into the main buffer.
QJL_StrBuf *LoadFieldScriptMessage(FieldScriptEnv *env, u32 file, u32 id) {
  ScriptWork *work = FieldScriptEnv_GetScriptWork(env);
  return setupFormattedTextBuffer(env, work ? ScriptWork_GetMainStrBuf(work) : nullptr, file, id);
}
// Stands in for the script's information window: opened or reused, printed at once.
u32 loadMsgBox(VM *vm, FieldScriptEnv *env, const QJL_StrBuf *, u32, u32) {
  if (!FieldScriptSubEvent_IsRegistered(SCRIPT_SE_INFO_MSG)) setMapDisplayInfoPtr(env, &sPendingWindow);
  FieldScriptSubEvent_Register(SCRIPT_SE_INFO_MSG);
  VM_SetNativeCallback(vm, ScriptNative_InfoMsgWinWait);
  return 1;
}
BOOL MsgBGPrinter_PlainWinMain(PlainWin *) { return TRUE; }
void MsgBGPrinter_DeletePlainWin(PlainWin *) {}
// Stand in for the numbered windows: no font to measure with, eight slots.
void CalcMsgWindowDimensions(MsgBGPrinter *, const QJL_StrBuf *, u16 *, u16 *) {}
void MsgBGPrinter_AddSubMsgWinStr(MsgBGPrinter *, const QJL_StrBuf *, u16 number, u16, u16, u16, u16) {
  for (u32 &slot : sPendingSubWins)
    if (slot == 0) {
      slot = number + 1u;
      return;
    }
}
void MsgBGPrinter_DeleteSubMsgWin(MsgBGPrinter *, u16 number) {
  for (u32 &slot : sPendingSubWins)
    if (slot == number + 1u) {
      slot = 0;
      return;
    }
}
void MsgBGPrinter_DeleteAllSubMsgWin(MsgBGPrinter *) { std::memset(sPendingSubWins, 0, sizeof(sPendingSubWins)); }
BOOL MsgBGPrinter_ExistsSubMsgWin(MsgBGPrinter *) {
  for (u32 slot : sPendingSubWins)
    if (slot) return TRUE;
  return FALSE;
}
// Stand in for the money window: made, never drawn.
MsgWin *FieldMsgBG_CreateMoneyWin(MsgBGPrinter *, QJL_MsgData *, u16, u16, u16, u16) { return (MsgWin *)&sPendingWindow; }
void MsgBGPrinter_MsgWinPrintStr(MsgWin *, u16, u16, const QJL_StrBuf *) {}
void MsgBGPrinter_ClearMsgWin(MsgWin *) {}
void MsgBGPrinter_DeleteMsgWin(MsgWin *) {}
// Stand in for the avenue's records window: made, its pages printed
// nowhere, its text on screen at once.
MsgWin *ResortRecords_CreateWindow(MsgBGPrinter *, HeapID) { return (MsgWin *)&sPendingWindow; }
void ResortRecords_PrintPage(DideDovuviOccupants *, MsgWin *, QJL_WordSet *, GameData *, u32, HeapID) {}
BOOL MsgBGPrinter_IsMsgWinTransDone(MsgWin *) { return TRUE; }
void MsgBGPrinter_QueueMsgWinScreen(MsgWin *) {}
BmpWin *MsgBGPrinter_GetMsgWinBmpWin(MsgWin *) { return nullptr; }
// Stand in for the sign window: its text done at once.
BgWin *MsgBGPrinter_CreateBgWin(MsgBGPrinter *, u16) { return (BgWin *)&sPendingWindow; }
BgWin *MsgBGPrinter_CreateBgWinFont(MsgBGPrinter *, u16, QJL_Font *) { return (BgWin *)&sPendingWindow; }
BOOL MsgBGPrinter_BgWinMain(BgWin *, const QJL_StrBuf *) { return TRUE; }
void MsgBGPrinter_DeleteBgWin(BgWin *) {}
// Stand in for the checker window: one tile each way, closed by the first frame.
u16 CheckerMsgWin_CalcWidth(MsgBGPrinter *, const QJL_StrBuf *, u16) { return 1; }
u16 CheckerMsgWin_CalcHeight(MsgBGPrinter *, const QJL_StrBuf *, u16) { return 1; }
CheckerMsgWin *CheckerMsgWin_Create(MsgBGPrinter *, u16, u16, u16, u16, u16) { return (CheckerMsgWin *)&sPendingWindow; }
void CheckerMsgWin_PrintStrBuf(CheckerMsgWin *, u16, u16, const QJL_StrBuf *) {}
BOOL CheckerMsgWin_Update(CheckerMsgWin *) { return TRUE; }
void CheckerMsgWin_Free(CheckerMsgWin *) {}
// Stands in for the talk window set-up: a speaker on the map gets the one
// balloon, at the position asked or above or below the player.
BOOL SetupActorMessageWindow(FieldScriptEnv *env, const QJL_StrBuf *string, u16 actor, u16 position, u16 type) {
  FldActSys *actors = GetScrEnvActorSys(env);
  FieldActor *speaker = FindFieldActor(actors, actor);
  if (speaker == nullptr) return FALSE;
  if (FieldScriptSubEvent_IsRegistered(SCRIPT_SE_ACTOR_MSG)) return TRUE;
  ActorMsgWinWork *talk = GetFieldScriptActorWk(env);
  *talk = ActorMsgWinWork{};
  talk->actorId = actor;
  u8 code = (u8)position;
  if (code == 0) {
    VEC_Vec where{0, 0, 0};
    CopyActorWPos(speaker, &where);
    code = ActorMsgWin_CalcWinPosAuto(FindFieldActor(actors, PLAYER_ACTOR_ID), &where);
  }
  talk->slot = code == 2 || code == 4 ? 1 : 0;
  ActorMsgWin_SetPosActual(env, code);
  ActorMsgWin_SetPos(env, (u8)position);
  ActorMsgWin_CreateWindow(env, FieldScriptEnv_GetMsgBGSys(env), talk->slot, &talk->attach, string, type, 0);
  return TRUE;
}
// Stands in for the automatic position: above the player's line is the top.
u8 ActorMsgWin_CalcWinPosAuto(FieldActor *player, const VEC_Vec *speaker) {
  VEC_Vec at{0, 0, 0};
  if (player) CopyActorWPos(player, &at);
  return speaker->z < at.z ? 1 : 2;
}
void ActorMsgWin_CalcAttachmentPos(FieldScriptEnv *, BOOL) {}
// Stands in for the balloon's creation: it becomes the open talk window.
void ActorMsgWin_CreateWindow(FieldScriptEnv *env, MsgBGPrinter *, u16, const VEC_Vec *, const QJL_StrBuf *, u16, u16) {
  setMapDisplayInfoPtr(env, &sPendingWindow);
  FieldScriptSubEvent_Register(SCRIPT_SE_ACTOR_MSG);
}
BOOL MsgBGPrinter_TalkWinMain(TalkMsgWinSlot *) { return TRUE; }
void MsgBGPrinter_DeleteTalkWin(TalkMsgWinSlot *) {}
BOOL MsgBGPrinter_WaitTalkWinClose(TalkMsgWinSlot *) { return TRUE; }
void MsgBGPrinter_ClearTalkWin(TalkMsgWinSlot *) {}
// Stand in for the printer's option lists: the bitmap list's own.
ListMenuCore *InitListMenuOptionHeap(u32 capacity, HeapID heap) { return ListMenuCore_CreateOptionList(capacity, heap); }
void AppendListMenuOption(ListMenuCore *options, const QJL_StrBuf *string, s32 value, HeapID heap) {
  ListMenuCore_AppendStrBufOption(options, string, value, heap);
}
u32 ListMenuCore_GetOptionCount(const ListMenuCore *options) { return ListMenuCore_GetFirstFreeIndex(options); }
// Stands in for the menu width: options of no width.
u32 CalcListMenuWidth(MsgBGPrinter *, const ListMenuCore *, u32 spacing) { return (spacing + 16 + 7) / 8; }
// Stands in for the menu height: lines of at least 15 pixels, a tile more
// for the scroll marks when fewer than 6 pixels are left under the last line.
u32 CalcListMenuHeight(u32 lines, u32 lineHeight, u32 lineSpacing, BOOL scrolls) {
  const u32 pitch = lineHeight + lineSpacing;
  const u32 total = lines * pitch + (pitch < 15 ? 15 - pitch : 0);
  u32 tiles = (total + 7) / 8;
  if (scrolls && tiles * 8 - total < 6) tiles++;
  return tiles;
}
// Stand in for the printer's menus: a list menu is its option list and
// chooses its first option at once; the yes/no menu answers yes at once.
ListMenuUI *ListMenuUI_Create(MsgBGPrinter *, const ListMenuRequest *, ListMenuCore *options, BmpMenuListMoveFn, void *,
                              u16, u16, BOOL) {
  return (ListMenuUI *)options;
}
s32 ListMenuUI_Update(ListMenuUI *menu) {
  const ListMenuCore *options = (const ListMenuCore *)menu;
  return ListMenuCore_GetFirstFreeIndex(options) ? options[0].value : LISTMENU_CANCEL;
}
ListMenuUI *MsgBGPrinter_CreateYesNoMenu(MsgBGPrinter *, u32) { return (ListMenuUI *)&sPendingYesNo; }
u32 MsgBGPrinter_YesNoMenuMain(ListMenuUI *) { return 0; }
void MsgBGPrinter_DeleteMenuFunc(ListMenuUI *menu) {
  if (menu && menu != (ListMenuUI *)&sPendingYesNo) ListMenuCore_FreeOptionList((ListMenuCore *)menu);
}
// Stand in for the printer's own message commands.
// Automatic page advance: only its mark.
u32 Scrcmd_Msg_MsgSetAutoscrolls(VM *vm, FieldScriptEnv *) {
  if (VM_Read16(vm)) FieldScriptSubEvent_Register(9);
  else FieldScriptSubEvent_Unregister(9);
  return 0;
}
// The system window with its text, waited on until printed.
u32 Scrcmd_Msg_SystemMsg(VM *vm, FieldScriptEnv *env) {
  const u16 msg = ScriptReadAny(vm, env);
  const u16 position = VM_Read16(vm);
  ScriptWork *work = FieldScriptEnv_GetScriptWork(env);
  if (work == nullptr || ScriptWork_GetWordSet(work) == nullptr) return 0;
  SystemMsgWin_Open(env, position);
  LoadFieldScriptMessage(env, SCRIPT_MSG_OWN_FILE, msg);
  VM_SetNativeCallback(vm, ScriptNative_SystemMsgWinWait);
  return 1;
}
// Every open window closed; the talk window's balloon is waited for.
u32 Scrcmd_Msg_MsgWinCloseAll(VM *vm, FieldScriptEnv *env) {
  SystemMsgWin_Close(env);
  InfoMsgWin_Close(env);
  SignMsgWin_Close(env);
  CheckerMsgWin_Close(env);
  return Scrcmd_Msg_ActorMsgClose(vm, env);
}
// A or B ends the wait with its sound; with no system, information or talk
// window open it ends at once.
static int AdvanceMessages(VM *, FieldScriptEnv *) {
  if (GCTX_HIDGetPressedKeys() & (KEY_A | KEY_B)) {
    QJL_SndSEPlay(1351);
    return 1;
  }
  return !FieldScriptSubEvent_IsRegistered(SCRIPT_SE_SYSTEM_MSG) &&
         !FieldScriptSubEvent_IsRegistered(SCRIPT_SE_INFO_MSG) && !FieldScriptSubEvent_IsRegistered(SCRIPT_SE_ACTOR_MSG);
}
u32 Scrcmd_Msg_MsgWaitAdvance(VM *vm, FieldScriptEnv *) {
  VM_SetNativeCallback(vm, AdvanceMessages);
  return 1;
}
// Stands in for the festival's sale: none runs.
BOOL FesGimmick_IsOnSale(Field *) { return FALSE; }
// Stand in for the festival's grove mission: no mission names a grove.
BOOL hollowFesMissions(FesGimmick *, u32) { return FALSE; }
RivalSelectEntry *RivalSelect_GetEntry(FesGimmick *, u32) { return nullptr; }
BOOL RivalSelect_IsSelectedAndActive(FesGimmick *, u32) { return FALSE; }
void RivalSelect_SetActive(FesGimmick *, u32) {}
void RivalSelect_SelectOtherRandom(FesGimmick *, u32) {}

// ---------------------------------------------------------------- the field camera as the rail camera sets it

// ---------------------------------------------------------------- the actors' neighbours

// Stands in for the hide effect: none starts.
FldEffTask *FldeffHide_Create(FieldEffects *, FieldActor *, u32) { return nullptr; }
// Stand in for the field effects the actors' tiles start: none appears,
// and the season is spring.
u32 FieldEffects_GetSeason(FieldEffects *) { return 0; }
void FldeffSplash_AddModel(FieldEffects *, FieldActor *) {}
void FldeffRipple_Start(FieldEffects *, FieldActor *, u32, u32) {}
void D06Electric_StartSpark(FieldActor *, FieldEffects *) {}
// Stand in for the field effects rail actors start: none appears.
void GrassTask_Start(FieldEffects *, FieldActor *, u32, u32) {}
void Footmark_SetActor(FieldActor *, FieldEffects *, u32) {}
void FldeffShadow_Start(FieldActor *, FieldEffects *) {}
void ReflectTask_SetActor(FldActSys *, FieldActor *, FieldEffects *, u32) {}
void FldeffDust_StartFacing(FieldActor *, FieldEffects *) {}
FldEffTask *FldeffEmotionBubble_SetActor(FieldEffects *, FieldActor *, u32, BOOL) { return nullptr; }
void FieldEffects_DeleteObject(FldEffTask *) {}
void HideTask_RequestEnd(FldEffTask *) {}
BOOL HideTask_IsFinished(FldEffTask *) { return TRUE; }
// Stand in for the avenue shops' land patches: none is read, so the
// avenue's chunks keep their own ground and buildings.
LandDataPatch *ReadLandDataPatchA154Data(u32, HeapID) { return nullptr; }
void FreeLandDataPatch(LandDataPatch *) {}
void LandDataPatch_OverwriteAttr(LandDataPatch *, void *, u32, u32, u32, u32, u32, u32) {}
u32 LoadLandDataPatchBuildings(LandDataPatch *, FieldPropSystem *, FieldChunk *, u32 firstIndex, u32, u32) {
  return firstIndex;
}
// ---------------------------------------------------------------- the avenue's field side

// Stands in for the rest of the avenue's field side: the tables and the data
// list answer from the system's record, the persons from the map's people;
// the system's rules for shops, visits and records answer none.
ResortBinary *ResortSys_GetTexts(ResortSys *sys) { return sys ? sys->texts : nullptr; }
ResortWork *ResortSys_GetWork(ResortSys *sys) { return sys ? sys->work : nullptr; }
ResortSlots *ResortSys_GetSlots(ResortSys *sys) { return sys ? (ResortSlots *)sys->slots : nullptr; }
u32 ResortSys_AddShopExperience(u32, ResortSys *, u32, u16 *extra) {
  if (extra) *extra = 0;
  return 0;
}
u32 ResortSys_AddPopularity(ResortSys *, GameData *, u32, u16 *extra) {
  if (extra) *extra = 0;
  return 0;
}
u32 ResortSys_GetPersonVisit(ResortData *, u32, ResortSys *, u16 *a, u16 *b, u16 *c) {
  for (u16 *v : {a, b, c})
    if (v) *v = 0;
  return 0;
}
BOOL ResortSys_PickPersonToMeet(ResortSys *, ResortData *, ResortData *, u16 *) { return FALSE; }
u32 ResortSys_GetVisitScore(ResortSys *, ResortData *) { return 0; }
u32 ResortSys_GetVisitPoints(ResortSys *, ResortData *) { return 0; }
void ResortSys_ChooseVisitGroup(ResortSys *, ResortData *, ResortData *) {}
void ResortSys_MarkMet(ResortSys *, ResortData *, u32) {}
void ResortSys_AddEntryOrRecord(ResortSys *, PlayerInfo *, u32, u32, HeapID) {}
void ResortSys_HideOverlappingActors(ResortPeople *, ResortNPC *, Field *, ResortPerson *, u32) {}
u32 ResortSys_GetUnlockForRank(ResortSys *, GameData *, u32) { return 0; }
ResortData *ResortDatas_Get(ResortDatas *datas, u32 kind, u32 index) {
  if (!datas || kind >= RESORT_DATA_KINDS || index >= datas->counts[kind] || !datas->entries[kind]) return nullptr;
  return &datas->entries[kind][index];
}
ResortData *ResortDatas_GetByScript(ResortDatas *datas, u32 kind, u32 index) {
  return ResortDatas_Get(datas, kind, index);
}
DideDovuviPerson *ResortData_GetPerson(ResortData *data) { return data ? data->person : nullptr; }
void ResortData_Clear(ResortData *data) {
  if (data) std::memset(data->params, 0, sizeof data->params);
}
// Draws from the entry's seed, its value 7.
u32 ResortData_Roll(ResortData *data, u32 roll, u32 n) {
  return DideDovuvi_RandomFromSeed(ResortData_GetParam(data, 7), roll, n);
}
u32 ResortData_RollPair(ResortData *a, ResortData *b, u32 roll, u32 n) {
  return DideDovuvi_RandomFromSeed(ResortData_GetParam(a, 7) + ResortData_GetParam(b, 7), roll, n);
}
void ResortField_RemoveWalker(Field *, ResortPerson *) {}
void ResortField_MarkPeopleChanged(Field *) {}
// No scene animation plays, so each is done.
void ResortField_StartSceneAnim(Field *, u32) {}
BOOL ResortField_IsSceneAnimDone(Field *, u32) { return TRUE; }
void ResortField_EndSceneAnim(Field *, u32) {}
u32 ResortNPC_GetTextEntry(ResortNPC *npc, u32 person, u32 column) {
  if (!npc || !npc->texts || person >= npc->persons || column >= npc->columns) return 0;
  return npc->texts[person * npc->columns + column];
}
u32 ResortNPC_GetTextRow(ResortNPC *npc, u32 person) {
  return npc && npc->rows && person < npc->persons ? npc->rows[person] : 0;
}
void ResortNPC_SetVisible(ResortNPC *, BOOL) {}
ResortPerson *ResortPeople_GetByIndex(ResortPeople *people, u32 i) {
  return people && i < people->count ? &people->persons[i] : nullptr;
}
u32 ResortPeople_GetCount(ResortPeople *people) { return people ? people->count : 0; }
ResortPerson *ResortPeople_FindByData(ResortPeople *people, ResortData *data) {
  for (u32 i = 0; i < ResortPeople_GetCount(people); i++)
    if (people->persons[i].data == data) return &people->persons[i];
  return nullptr;
}
ResortPerson *ResortPeople_FindByDideDovuviPerson(ResortPeople *people, DideDovuviPerson *resident) {
  for (u32 i = 0; i < ResortPeople_GetCount(people); i++)
    if (people->persons[i].data && people->persons[i].data->person == resident) return &people->persons[i];
  return nullptr;
}
ResortPerson *ResortPeople_AddAtEmptySlot(ResortPeople *, ResortData *, u32) { return nullptr; }
void ResortPeople_Delete(ResortPeople *, ResortPerson *) {}
void ResortPeople_Recreate(ResortPeople *, ResortPerson *) {}
void ResortPeople_ApplyVisibility(ResortPeople *) {}
void ResortSlots_Fill(ResortSlots *) {}
// Stands in for the avenue's name entry: no event.
GameEvent *DideDovuviNameEntry_Create(u32, GameSystem *, void *, u32) { return nullptr; }

// ---------------------------------------------------------------- the field routine's neighbours

// Stand in for the city crowd's process routines: nothing to run.
void QuentaraRush_Init(FieldAsyncProc *, Field *, void *) {}
void QuentaraRush_Free(FieldAsyncProc *, Field *, void *) {}
void QuentaraRush_Update(FieldAsyncProc *, Field *, void *) {}
// Stand in for the fishing line: none drawn.
FldeffFishing *FldeffFishing_Start(FieldEffects *, const VEC_Vec *, u32, BOOL) { return nullptr; }
void FldeffFishing_SetAnimeSpeed(FldeffFishing *, u32) {}
void FldeffFishing_Delete(FldeffFishing *) {}
// Stands in for the beacon's mission broadcast: none sent.
void GameBeacon_BroadcastMission(u32, u32) {}
// Stands in for the leaf-pile model: none shown, no task.
QJL_TCB *LeavesEffect_Start(void *) { return nullptr; }
// Stand in for the lower screen's saving figure: none drawn.
FieldSaveanime *FieldSaveanime_Create(HeapID, Field *) { return nullptr; }
void FieldSaveanime_Start(FieldSaveanime *) {}
void FieldSaveanime_Stop(FieldSaveanime *) {}
void FieldSaveanime_Delete(FieldSaveanime *) {}
// Stand in for the report screen's save display: no bar, so it reads full.
void FieldSubscreen_Report_InitSave(FieldSubscreen *) {}
void FieldSubscreen_Report_StartBar(FieldSubscreen *) {}
void FieldSubscreen_Report_StopBar(FieldSubscreen *) {}
BOOL FieldSubscreen_Report_IsBarFull(FieldSubscreen *) { return TRUE; }
BOOL FieldSubscreen_Report_IsReady(FieldSubscreen *) { return TRUE; }
BOOL FieldSubscreen_Report_IsLargeSave(FieldSubscreen *) { return FALSE; }
void FieldSubscreen_ResumeField(FieldSubscreen *, HeapID) {}
// Stands in for the film studio's save: nothing saved, the result 0.
static BOOL PendingCinevraSave(GameEvent *, int *, void *work) {
  if (u16 *result = *(u16 **)work) *result = 0;
  return TRUE;
}
GameEvent *EventCinevraSave_Create(GameSystem *system, u16 *result) {
  GameEvent *event = GameEvent_Create(system, nullptr, PendingCinevraSave, sizeof(u16 *));
  *(u16 **)GameEvent_GetData(event) = result;
  return event;
}
// Stands in for the friend list's own user data: none.
const void *WifiList_GetMyUserData(WifiList *) { return nullptr; }
// Stands in for pausing the special encounters' effects: nothing to pause.
void EffectEncount_SetEffectPaused(EncSys *, u32) {}
// Stands in for the held emotion bubble over an actor: none shown.
FldEffTask *FldeffEmotionBubble_StartHeld(FieldEffects *, FieldActor *, u32, u32) { return nullptr; }
// Stands in for counting the link block's play seconds: not counted.
void OstrevelSave_CountPlaySeconds(void *, void *, u32) {}
// Stands in for clearing the communication counter: there is none.
void GameCommSys_ClearCounter(GameCommSys *) {}
// Stands in for the forced place-name banner: none shown.
void BeginForcePlaceNameDisp(FieldPlaceName *, u32) {}
// Stands in for the union room's start: nothing runs there.
void UnionMain_Boot(GameSystem *) {}
// Stands in for the door and stair entrance effects: none shown.
GameEvent *EntranceEffect_CreateA(WarpSequenceParam *) { return nullptr; }
GameEvent *EntranceEffect_CreateB(WarpSequenceParam *) { return nullptr; }
// Stands in for the field printer's set-up: done, its window graphics loaded.
BOOL MsgBGPrinter_IsSetupDone(MsgBGPrinter *) { return TRUE; }
void MsgBGPrinter_LoadWindowGraphicsStep(MsgBGPrinter *, u32) {}
// Stands in for the field message windows: none.
MsgBGPrinter *MsgBGPrinter_Create(QJL_G3DCamera *, HeapID) { return nullptr; }
void MsgBGPrinter_Delete(MsgBGPrinter *) {}
void MsgBGPrinter_Main(MsgBGPrinter *) {}
void MsgBGPrinter_DrawTalkSys(MsgBGPrinter *) {}
void MsgBGPrinter_SetupBg(MsgBGPrinter *) {}
void MsgBGPrinter_SetupBgDelayed(MsgBGPrinter *) {}
// Stands in for the place-name display: none.
FieldPlaceName *FieldPlaceName_Create(Field *, HeapID, MsgBGPrinter *) { return nullptr; }
void FieldPlaceName_Free(FieldPlaceName *) {}
void PlaceName_Main(FieldPlaceName *) {}
void PlaceName_Draw(FieldPlaceName *) {}
// Stands in for the mission info display: none.
FieldFMissionInfo *FieldFMissionInfo_Create(Field *, HeapID) { return nullptr; }
void FieldFMissionInfo_Free(FieldFMissionInfo *) {}
void FieldFMissionInfo_Update(FieldFMissionInfo *) {}
void FieldFMissionInfo_UpdateDisplay(FieldFMissionInfo *) {}
// Stands in for the festival gimmick: none.
FesGimmick *FesGimmick_Create(GameSystem *, Field *, HeapID) { return nullptr; }
// Stands in for the gimmick's mission end: nothing ran.
u32 FesGimmick_EndMission(FesGimmick *) { return 0; }
// Stands in for the festival gimmick's current kind: no mission part.
BOOL FesGimmick_IsCurrent(FesGimmick *, u32) { return FALSE; }
// Stands in for the people mission's person removal: nobody to remove.
void DeleteRotadaActor(FesGimmick *, u32, u32) {}
// Stands in for the people mission's person queries: the answers outside a mission.
void FesMissionGimmick_GetItemExchangeInfo(FesGimmick *, FieldActor *, u32, u32, u16 *item, u16 *other) {
  if (item) *item = 17;
  if (other) *other = 17;
}
void FesMissionGimmick_GetItemSaleInfo(FesGimmick *, FieldActor *, u16 *item, u16 *price) {
  if (item) *item = 17;
  if (price) *price = 9999;
}
void FesMissionGimmick_MakeVoskelQuiz(FesGimmick *, u16 *first, u16 *second, u16 *third) {
  if (first) *first = 1;
  if (second) *second = 0;
  if (third) *third = 0;
}
u16 FesMissionGimmick_GetQuizSpecies(FesGimmick *, u32 index) { return (u16)(504 + index); }
u16 FesMissionGimmick_GetQuizChoice(FesGimmick *, u32 index) { return (u16)(504 + index); }
// Stands in for the festival mission application: ends at once.
QZ_MACHDATA PROC_FUNCTIONS FMISSION_APP_PROC_FUNCTIONS = {StandInEnds, StandInEnds, StandInEnds};
// Stands in for the wireless search's pause: nothing searches.
void NetWhpipe_SetSearchPaused(BOOL) {}
// Stands in for the mission start of the hub's festival: an event that ends
// at once (the overlay delegate runs whatever it is given).
GameEvent *EventFestMissionStart_Create(GameSystem *system, void *) {
  return GameEvent_Create(system, nullptr, GimmickEventEnds, 0);
}
// Stands in for the hub's festival start and leave effects: none shown.
void GimmickRotadaLevels_PlayStartEffect(GameSystem *) {}
void GimmickRotadaLevels_PlayLeaveEffect(GameSystem *) {}
void FesGimmick_Free(FesGimmick *) {}
void FesGimmick_Bind(FesGimmick *, FieldPlayer *, FieldEffects *) {}
void FesGimmick_BindActorSystem(FesGimmick *, FldActSys *) {}
void FesGimmick_OnZoneEnter(FesGimmick *) {}
void FesGimmick_DeleteSparkles(FesGimmick *) {}
// Stands in for the field effects: none.
FieldEffects *FieldEffects_Create(Field *, u32, HeapID) { return nullptr; }
void FieldEffects_Free(FieldEffects *) {}
void FieldEffects_CreateTaskManager(FieldEffects *, u32) {}
void FieldEffects_SetLuminanceTable(FieldEffects *, const u8 *) {}
void FieldEffects_Load(FieldEffects *, const u32 *, u32) {}
// Stand in for the field-effect context's services: no field, archive or
// handle; no task made.
Field *FieldEffects_GetFieldMapData(FieldEffects *) { return nullptr; }
QJL_ArcTool *FieldEffects_GetArc(FieldEffects *) { return nullptr; }
void *FieldEffects_GetHandleData(FieldEffects *, u32) { return nullptr; }
FldEffTask *FieldEffects_TCBCreate(FieldEffects *, const FldEffTaskVTable *, const void *, u32, void *, u32) {
  return nullptr;
}
// Stand in for an effect object's parameters and position: none, at the origin.
void *FieldEffects_GetObjectParam(FldEffTask *) { return nullptr; }
void FieldEffects_GetObjectPos(FldEffTask *, VEC_Vec *out) { *out = {}; }
void FieldEffects_SetObjectPos(FldEffTask *, const VEC_Vec *) {}
void FieldEffects_Update(FieldEffects *) {}
void FieldEffects_Draw(FieldEffects *) {}
// Stands in for the union-room effect and main step: none.
UnionEff *UnionEff_Create(Field *, HeapID) { return nullptr; }
void UnionEff_Free(UnionEff *) {}
void UnionEff_Update(UnionEff *) {}
void UnionEff_Draw(UnionEff *) {}
void UnionMain_Update(Field *) {}
// Stands in for the field weather: none, never busy.
FieldWeather *FieldWeather_Create(FieldCamera *, FieldLight *, FieldFog *, FieldFogCtrl *, FieldSnd *, u32, HeapID) { return nullptr; }
void FieldWeather_Delete(FieldWeather *) {}
BOOL FieldWeather_IsTaskActive(FieldWeather *) { return FALSE; }
void FieldWeather_Update(FieldWeather *, HeapID) {}
void FieldWeather_Draw(FieldWeather *) {}
void SetWeatherInit(FieldWeather *, u32) {}
// Stands in for the field's lower screen: none, mode 0.
FieldSubscreen *FieldSubscreen_Create(Field *, u32, HeapID) { return nullptr; }
u32 FieldSubscreen_Free(FieldSubscreen *) { return 0; }
void FieldSubscreen_Update(FieldSubscreen *) {}
void FieldSubscreen_UpdateAltFrame(FieldSubscreen *) {}
// Stands in for the encounter system's record: the field, game system and
// game data it was made for; no encounter table, so no wild creature.
struct EncSys {
  Field *field;
  GameSystem *system;
  GameData *gameData;
};
EncSys *EncSys_Create(Field *field, GameSystem *system, GameData *gd, HeapID heap) {
  EncSys *s = (EncSys *)QJL_HeapAlloc(heap, sizeof(EncSys), TRUE);
  *s = {field, system, gd};
  return s;
}
void EncSys_Free(EncSys *s) {
  if (s) QJL_HeapFree(s);
}
// Stands in for the field particles: none, no system and no resource.
FieldParticle *FieldParticle_Create(HeapID) { return nullptr; }
void FieldParticle_Free(FieldParticle *) {}
void FieldParticle_DrawAndUpdateAll(void) {}
Particle *FieldParticle_CreateSystem(FieldParticle *) { return nullptr; }
void *FieldParticle_LoadResource(FieldParticle *, ARCID, u32) { return nullptr; }
void FieldParticle_SetResource(FieldParticle *, void *, u32, QJL_TCBMgr *) {}
// Stands in for the 3D cut-in: none.
Fld3DCi *Fld3DCi_Create(FieldParticle *, HeapID) { return nullptr; }
void Fld3DCi_Free(Fld3DCi *) {}
void Fld3DCi_Draw(Fld3DCi *) {}
// Stand in for the cut-in's scene: no template, no scene, no particles, and
// each part is over at once; sound and fade tables play nothing.
void Fld3DCi_LoadG3DSceneTemplate(Fld3DCiSceneTemplate *scene, u8, HeapID) {
  *scene = {};
  scene->particleId = 0xFFFF;
}
void Fld3DCi_LoadG3DScene(Fld3DCi *, Fld3DCiSceneTemplate *) {}
void Fld3DCi_BindAnimations(Fld3DCi *) {}
BOOL Fld3DCi_UpdateParticles(Fld3DCi *) { return TRUE; }
BOOL Fld3DCi_UpdateActor1(Fld3DCi *) { return TRUE; }
BOOL Fld3DCi_UpdateActor2(Fld3DCi *) { return TRUE; }
void Fld3DCi_UpdateSound(Fld3DCi *, u32) {}
void Fld3DCi_UpdateFade(Fld3DCi *, u32) {}
void Fld3DCi_AllFadeTCB(QJL_TCB *, void *) {}
void Fld3DCi_FreeG3D(Fld3DCi *) {}
// Stand in for the picture conversions: nothing converted, done at once.
void Fld3DCi_ConvG2DToG3D(Fld3DCi *, u32, u32, u32, u32, u32, u32, u32) {}
BOOL EventFld3DCiBitmapConv_Callback(GameEvent *, int *, void *) { return TRUE; }
// Stand in for the battle cut-in table: kind 0 with no text.
BattleCutinParam BattleCutinDB_GetParam(u32) { return {}; }
// Stand in for the cut-in scene's resources: none loaded.
QJL_G3DRes *Fld3DCi_GetSceneResource(Fld3DCi *, u32) { return nullptr; }
// Stand in for the field's message layers, place-name window and system
// frame after a cut-in: nothing to restore.
void MsgBGPrinter_ReloadBg(void *) {}
void FieldPlaceName_RestoreWindow(void *) {}
void Field_RequestSystemFrame(Field *) {}
// Stands in for the encounter effect: none.
EncEff *EncEff_Create(Field *, HeapID) { return nullptr; }
void EncEff_Free(EncEff *) {}
void EncEff_CallRenderFunc(EncEff *) {}
// Stands in for the field day care: the day care block itself, read and
// changed as it is kept (no growth, no eggs).
FieldDayCare *FieldDayCare_Create(void *dayCareSave, HeapID) { return (FieldDayCare *)dayCareSave; }
void FieldDayCare_Free(FieldDayCare *) {}
// Stands in for the communication system's field hooks: nothing booted.
void GameCommSys_FieldCreate(GameCommSys *, Field *) {}
void GameCommSys_FieldDelete(GameCommSys *, Field *) {}
u32 GameCommSys_GetLastCommNo(GameCommSys *) { return 0; }
// Stands in for the tournament season: 0.
u32 GetQWTSeason(void *) { return 0; }
// Stands in for the party list's facility choice: the regulation, the mode
// and where the list writes its choice, kept in the list's own part after
// its results.
namespace {
struct VoskListSelect {
  const Regulation *regulation;
  u32 mode;
  VoskListSelection *out;
};
VoskListSelect *SelectOf(VoskListParam *param) {
  constexpr u32 at = (sizeof(VoskListLink) + 2 + 7) & ~7u;
  static_assert(at + sizeof(VoskListSelect) + 2 <= sizeof param->app, "the choice fits the list's own part");
  return (VoskListSelect *)(param->app + 2 + at);
}
} // namespace
void VoskListParam_SetSelection(VoskListParam *param, const Regulation *regulation, u32 mode, VoskListSelection *out) {
  VoskListSelect *s = SelectOf(param);
  s->regulation = regulation;
  s->mode = mode;
  s->out = out;
}
// Stands in for where the party list writes its facility choice.
VoskListSelection *VoskListParam_GetSelection(VoskListParam *param) { return SelectOf(param)->out; }
// Stands in for a speech bubble over an actor: none made.
TalkMsgWinSlot *ActorMsgWin_CheckAndCreate(MsgBGPrinter *, u32, const VEC_Vec *, QJL_StrBuf *, u32, u32) {
  return nullptr;
}

// Stands in for the photograph application: it ends at once.
QZ_MACHDATA PROC_FUNCTIONS MUSICAL_SHOT_PROC_FUNCTIONS = {StepEnds, StepEnds, StepEnds};
// Stands in for the musical creature made from a party creature: its
// species, form and personality, no equips.
MusicalVosk *MusicalSystem_InitVoskFromVsk(PartyVsk *creature, HeapID heap) {
  return MusicalSystem_InitVosk((u16)VoskParty_GetParam(creature, 5, nullptr), (u8)VoskParty_GetParam(creature, 111, nullptr),
                                0, 0, VoskParty_GetParam(creature, 0, nullptr), heap);
}
// Stands in for the beacon's musical announcement: nothing sent.
void GameBeacon_BroadcastMusical(const QJL_StrBuf *) {}
// Stand in for the musical's communication: nobody linked, nothing received.
void MusComm_SetUp(void *, PlayerInfo *, BoxVsk *, GameCommSys *, MusicalProgramData *, HeapID) {}
BOOL MusComm_AreAllInfoReceived(void *) { return FALSE; }
BOOL MusComm_IsProgramReceived(void *) { return FALSE; }
void MusComm_BeginDataTiming(void *, u32, u32) {}
u32 MusComm_GetProgramPoints(void *) { return 0; }
u32 MusComm_GetProgramNpcs(void *) { return 0; }
u8 MusComm_GetSelfPos(void *) { return 0; }
u8 MusComm_GetPlayerPos(void *, u32 player) { return (u8)player; }
PlayerInfo *MusComm_GetPlayerInfo(void *, u32) { return nullptr; }
BoxVsk *MusComm_GetPlayerVsk(void *, u32) { return nullptr; }
MusicalVosk *MusComm_GetVoskByPos(void *, u32) { return nullptr; }
u16 *MusComm_GetPlayerMusicalId(void *, u32) { return nullptr; }
u8 MusComm_GetPlayerEquip(void *, u32, u32) { return 255; }
void MusComm_BeginProgramTiming(void *) {}
void MusComm_BeginSendVosk(void *, MusicalVosk *) {}
// Stand in for the musical's link as the script commands drive it: it
// boots, quits and sends nothing; every timing, script and participant
// has arrived; no start data.
void MusComm_Boot(HeapID, GameSystem *, GameCommSys *, u32) {}
void MusComm_Quit(void *) {}
void MusComm_UpdateRole(void *) {}
void MusComm_SendTiming(void *, u32) {}
BOOL MusComm_IsTimingReached(void *, u32) { return TRUE; }
BOOL MusComm_IsScriptReceived(void *) { return TRUE; }
BOOL MusComm_AreAllVosksReceived(void *) { return TRUE; }
void *MusComm_GetNetInitData(GameData *) { return nullptr; }
void MusComm_RegisterCommands(void *) {}
// Stands in for the musical's rules of entry: any party creature may join.
BOOL MusicalSystem_CanJoin(PartyVsk *creature) { return creature != nullptr; }
// Stands in for the link entry menu: no menu, and it answers 2 at once.
CommEntryMenu *CommEntryMenu_Create(PlayerInfo *, Field *, u32, u32, HeapID, u32, u32, void *) { return nullptr; }
u32 CommEntryMenu_Update(CommEntryMenu *) { return 2; }
void CommEntryMenu_Free(CommEntryMenu *) {}

// Stands in for the trainer card's stars: none.

// Stands in for the story character's creature: a level-given record of the
// species with friendship 255.
void createOrlVsk(PartyVsk *creature, const OrlVskRequest *request) {
  VoskParty_CreateVsk(creature, request->species, request->level, VSK_TID_RANDOM, VSK_IVS_RANDOM, VSK_PID_RANDOM);
  u32 friendship = 255;
  VoskParty_SetParam(creature, 9, &friendship);
}

// Stands in for the phenomenon spots: none is active, so no item.
u32 EffectEncount_GetItemId(EncSys *) { return 0; }
// Stands in for the beacon's item-use notice: nobody hears it.
void GameBeaconSys_SendItemUse(u16) {}

// Stands in for the field fade event: it ends at once.
BOOL FieldFadeEvent_Callback(GameEvent *, int *, void *) { return TRUE; }

// ---------------------------------------------------------------- what the field player asks of its neighbours

// Stands in for the insect gym's rides: none ahead.
BOOL GymInsect_IsRideAhead(Field *, u32) { return FALSE; }
// Stands in for the grid mover's contact events: none.
// Stand in for the surfing creature and the diving bubbles: none.
FldEffTask *FldeffSurfVoskel_Start(FieldEffects *, u32, const VEC_Vec *, FieldActor *, u32) { return nullptr; }
void FldeffSurfVoskel_SetWakeEnabled(FldEffTask *, BOOL) {}
FldEffTask *FldeffBubble_Start(FieldActor *, FieldEffects *) { return nullptr; }

// ---------------------------------------------------------------- what the field's event checks ask of later parts

// Stand in for the encounter phenomena and the per-step encounter state:
// none run, nothing to cancel or advance, no random battle.
void EncountSystem_CancelPhenomenonIfActorHit(EncSys *) {}
void EncountSystem_CancelPhenomenon(EncSys *) {}
void EncSys_Update(EncSys *, BOOL, BOOL) {}
GameEvent *CreateRandomPhenomenonEvent(EncSys *) { return nullptr; }
void UpdatePhenomenon(EncSys *) {}
// Stand in for the gym and ride gimmicks the checks ask: none start.
GameEvent *GymDruzhuthou_CheckStep(GameSystem *) { return nullptr; }
GameEvent *FlapegliskGym_CheckPadEvent(GameSystem *) { return nullptr; }
GameEvent *GimmickD06_CheckPush(Field *, u32) { return nullptr; }
GameEvent *GymInsect_CheckRide(GameSystem *, u32) { return nullptr; }
GameEvent *GymNaskiar_CheckRide(GameSystem *) { return nullptr; }
GameEvent *RollerCoaster_CheckRide(GameSystem *) { return nullptr; }
void QuentaraRush_ClearBalloons(void *) {}
// Stand in for the undersea ruins: no zone inside them, no dive spot.
BOOL GetVelkrathRuinsDiveZoneID(Field *, u16 *zone) {
  *zone = 0;
  return FALSE;
}
BOOL IsZoneVelkrathRuinsInside(u32) { return FALSE; }
// Stand in for the lower screen's own events and hub: none.
GameEvent *FieldSubscreen_CheckGameEvents(FieldSubscreen *, BOOL) { return nullptr; }
void *FieldSubscreen_GetHalox(FieldSubscreen *) { return nullptr; }
BOOL Halox_IsVideoCallStarting(void *) { return FALSE; }
void Halox_StopRinging(void *) {}
// Stands in for cancelling the place name: nothing shown.
void PlaceName_Cancel(FieldPlaceName *) {}
// Stand in for the map changes and pushes the checks start: none yet.
GameEvent *EventSlopeSlip_Create(GameEvent *, GameSystem *, Field *) { return nullptr; }
GameEvent *EventWaterCurrentMove_Create(GameEvent *, GameSystem *, Field *) { return nullptr; }
BOOL MapTile_IsWaterCurrent(u32) { return FALSE; }
// Stand in for the festival pick-ups: none lie here.
GameEvent *FesGimmick_CheckEventGrid(FesGimmick *, const VEC_Vec *) { return nullptr; }
GameEvent *FesGimmick_CheckEventRail(FesGimmick *, const RailLocation *) { return nullptr; }
// Stands in for the day care's step: no egg made.
void DayCare_Update(FieldDayCare *) {}
// Stands in for the surfing creature's follow mode: none to set.
void FldeffSurfVoskel_SetFollowMode(FldEffTask *, u32) {}
// Stand in for the festival mission and pass power events: they end at once.
GameEvent *EventFestMissionDisconnect_Create(GameSystem *, void *) { return nullptr; }
GameEvent *EventFestMissionMenu_Create(GameSystem *, void *) { return nullptr; }
GameEvent *EventPassPowerDepleted_Create(GameSystem *, void *) { return nullptr; }
// Stand in for the union room: no exit event, nobody at the counter, never
// idle, no pending command; guests are the uids from 32.
BOOL UnionMain_GetAtCounter(void *) { return FALSE; }
BOOL UnionMain_GetExiting(void *) { return FALSE; }
BOOL UnionMain_IsIdle(GameSystem *) { return FALSE; }
GameEvent *UnionOneself_CreateCommandEvent(GameSystem *, Field *) { return nullptr; }
GameEvent *UnionOneself_ReturnFalse(GameSystem *, Field *) { return nullptr; }
BOOL UnionActor_IsId(u32 uid) { return uid >= 32; }


// Stands in for the team-selection list: ends at once, the player taking the
// party when it passes, else the battle box.
GameEvent *TeamSelectEvent_Create(GameSystem *system, BOOL partyFails, BOOL, u16 *result, HeapID) {
  *result = partyFails ? 1 : 0;
  return GameEvent_Create(system, nullptr, [](GameEvent *, int *, void *) -> BOOL { return TRUE; }, 0);
}

// Stand in for the day care's rules, on the block the stand-in day care is:
// a deposit and a withdrawal move the record as it is, nothing grows, no
// egg is found and none is bred.
static DayCareSave *DayCareBlock(FieldDayCare *dayCare) { return (DayCareSave *)dayCare; }
u32 DayCare_CheckSpawnFlag(FieldDayCare *dayCare) { return DayCareSave_CheckSpawnFlag(DayCareBlock(dayCare)) ? 1 : 0; }
void DayCare_Breed(FieldDayCare *, VoskParty *) {}
void DayCare_CheckResetSeed(FieldDayCare *dayCare) {
  if (DayCareSave_CheckSpawnFlag(DayCareBlock(dayCare))) DayCareSave_ResetSeed(DayCareBlock(dayCare));
}
u32 DayCare_GetVskCount(FieldDayCare *dayCare) { return DayCareSave_GetRuvCount(DayCareBlock(dayCare)); }
u32 DayCare_CalcEggSpawnChance(FieldDayCare *) { return 0; }
void DayCare_AddVsk(FieldDayCare *dayCare, VoskParty *party, u32 partySlot) {
  DayCareSave *block = DayCareBlock(dayCare);
  if (partySlot >= VoskParty_GetVskCount(party)) return;
  for (s32 s = 0; s < (s32)DAYCARE_SLOTS; s++)
    if (DayCareSave_GetRuvStatus(block, s) == 0) {
      DayCareSave_AddRuv(block, s, VoskParty_GetVsk(party, partySlot));
      VoskParty_RemoveVsk(party, partySlot);
      return;
    }
}
void DayCare_RemoveVsk(FieldDayCare *dayCare, u32 slot, VoskParty *party) {
  DayCareSave *block = DayCareBlock(dayCare);
  if (slot >= DAYCARE_SLOTS || DayCareSave_GetRuvStatus(block, (s32)slot) == 0) return;
  VoskParty_AddVsk(party, DayCareSave_GetRuv(block, (s32)slot));
  DayCareSave_DisableRuvStatus(block, (s32)slot);
  if (slot == 0) DayCareSave_SwapSlots(block, 0, 1);
}
PartyVsk *DayCare_GetVsk(FieldDayCare *dayCare, u32 slot) { return DayCareSave_GetRuv(DayCareBlock(dayCare), (s32)slot); }
u32 DayCare_CalcNewLevel(FieldDayCare *dayCare, u32 slot) {
  DayCareSave *block = DayCareBlock(dayCare);
  if (slot >= DAYCARE_SLOTS || DayCareSave_GetRuvStatus(block, (s32)slot) == 0) return 1;
  return VoskParty_GetParam(DayCareSave_GetRuv(block, (s32)slot), 158, nullptr);
}
u32 DayCare_CalcLevelGain(FieldDayCare *, u32) { return 0; }
u32 DayCare_CalcWithdrawCost(FieldDayCare *dayCare, u32 slot) { return DayCare_CalcLevelGain(dayCare, slot) * 100 + 100; }

// Stand in for the events the creature commands start (naming, the
// in-game trade): each ends at once
// and answers nothing.
static GameEvent *CreatureEventEnds(GameSystem *system) {
  return GameEvent_Create(system, nullptr, [](GameEvent *, int *, void *) -> BOOL { return TRUE; }, 0);
}
GameEvent *prepareForVoskelNameEntryData(GameSystem *system, u16 *, u32, u32) { return CreatureEventEnds(system); }
// Stand in for the town's special-creature gimmick: no model plays, and
// waiting for it ends at once.
void GimmickStezho_PlayModel(Field *) {}
GameEvent *GimmickStezho_CreateWaitEvent(GameSystem *system) { return CreatureEventEnds(system); }

// Stand in for the game manual application: it ends at once with result 0.
int Manual_Init(QJL_Proc *, int *, void *, void *) { return 1; }
int Manual_Main(QJL_Proc *, int *, void *, void *) { return 1; }
int Manual_Exit(QJL_Proc *, int *, void *, void *) { return 1; }
// Stand in for the name entry application: it ends at once, its text
// unchanged and not cancelled.
int NameEntry_ProcInit(QJL_Proc *, int *, void *, void *) { return 1; }
int NameEntry_ProcMain(QJL_Proc *, int *, void *, void *) { return 1; }
int NameEntry_ProcExit(QJL_Proc *, int *, void *, void *) { return 1; }
// Stand in for the beacon's greeting and phrase: nothing is sent.
void GameBeaconSys_UpdateGreeting(GameData *) {}
void GameBeacon_BroadcastPhrase(const QJL_StrBuf *) {}
void BeaconStatus_SetGreeting(BeaconStatus *, const QJL_StrBuf *) {}
// Stands in for the beacon search's wait after a restarted communication.
void GameBeaconSearch_StartType35Wait(void *) {}

// Stand in for the shop screen and what the shop command asks of other
// units: the screen is left at once with what its record holds; no alpha
// blending, beacon, font or camera animation.
BOOL ShopUI_Update(GameSystem *, ShopUIWork *, u32, u32) { return TRUE; }
void setAlphaBlend_wrapper(BOOL) {}
void GameBeacon_BroadcastShopping(void) {}
QJL_Font *MsgBGPrinter_GetFont(MsgBGPrinter *) { return nullptr; }
// ---------------------------------------------------------------- what battle calls and trainer sight ask of the encounter system

// Stands in for the phenomenon spots on a tile: none, so nothing hides the
// player from a trainer.
BOOL EncountState_CheckSpecialEncountPos(EncountState *, s32, s32) { return FALSE; }

// The encounter system's record as its stand-in below keeps it.
GameSystem *EncSys_GetGameSystem(EncSys *s) { return s ? s->system : nullptr; }
Field *EncSys_GetField(EncSys *s) { return s ? s->field : nullptr; }
GameData *EncSys_GetGameData(EncSys *s) { return s ? s->gameData : nullptr; }
const u8 *EncSys_GetEncountData(EncSys *) { return nullptr; }
BOOL EncSys_IsActive(EncSys *, u32) { return FALSE; }
// Stands in for consuming the phenomenon spot: none is active.
void EffectEncount_ConsumeSpot(EncSys *) {}
// Stand in for the encounter rolls and the wild creatures: nothing is met;
// a set-up asked for gets the player's party and surroundings only.
u32 FieldEncount_DecideTypeByTerrain(u32, u32) { return 255; }
void CreateEncountManager(EncountManager *m, GameData *gd, u32 type, u32 kind, u32) {
  m->gameData = gd;
  m->kind = type;
  m->callKind = kind;
  m->wildCount = 1;
}
u32 FieldEncount_CalcEncountRate(EncountManager *, GameData *, u32 rate) { return rate; }
BOOL EncSys_CheckRNGEncounter(EncSys *, EncountState *, u32, u32) { return FALSE; }
void *FieldEncount_RndCheckRoaming(EncountManager *, u32) { return nullptr; }
u32 FieldEncount_RndCheckNVosk(EncountManager *, u32) { return 255; }
void FieldEncount_SetupRoaming(EncSys *, EncountManager *, BtlSetup *, HeapID, void *) {}
u32 FieldEncount_GenWilds(const u8 *, EncountManager *, u32, WildVoskParam *) { return 0; }
void FieldEncount_SetupNormal(EncSys *, EncountManager *, BtlSetup *, HeapID, WildVoskParam *) {}
void FieldEncount_SetupNVosk(EncSys *, EncountManager *, BtlSetup *, HeapID, u32) {}
void EncountState_SyncToPlayer(EncountState *, FieldPlayer *) {}
// Stands in for the field weather's current id: clear.
u32 FieldWeather_GetWeatherID(Field *) { return 0; }
// Stand in for the status beacons after and before battles: nobody hears them.
void GameBeacon_BroadcastWildBattleStart(u32) {}
void GameBeacon_BroadcastWildBattleWin(u32) {}
void GameBeacon_BroadcastBattleEscape(u32) {}
void GameBeacon_BroadcastTrainerBattleStart(u32) {}
void GameBeacon_BroadcastTrainerBattleWin(u32) {}
void GameBeacon_BroadcastLeaderBattleStart(u32) {}
void GameBeacon_BroadcastLeaderBattleWin(u32) {}
void GameBeacon_BroadcastSpecialTrainerBattleStart(u32) {}
void GameBeacon_BroadcastSpecialTrainerBattleWin(u32) {}
void GameBeacon_BroadcastFainted(u32, QJL_StrBuf *) {}
void GameBeacon_BroadcastLowHP(u32, QJL_StrBuf *) {}
void GameBeacon_BroadcastLowPP(u32, QJL_StrBuf *) {}
void GameBeacon_BroadcastStatusCondition(QJL_StrBuf *) {}
// Stands in for the festival's level boost: the levels stay.
void FesGimmick_BoostPartyLevels(GameData *, VoskParty *) {}
// Stands in for the tower dungeon gimmick: a map's dungeon record that
// holds nothing yet; every query answers 0 and no event is made.
struct InfinityDungeon {
  u32 unused;
};
QZ_MACHBSS static InfinityDungeon sPendingDungeon;
InfinityDungeon *InfinityDungeonGimmick_GetDungeon(Field *field) { return field ? &sPendingDungeon : nullptr; }
// Stands in for the dungeon's stored edition: none.
u32 InfinityDungeon_GetVersion(InfinityDungeon *) { return 0; }
// Stands in for the current floor's walls: none built.
void InfinityDungeon_CreateCurrentWalls(InfinityDungeon *) {}
// Stands in for the dungeon's goal floor: 0.
u32 InfinityDungeon_GetGoalFloor(InfinityDungeon *) { return 0; }
// Stands in for the goal test: not below the goal.
BOOL InfinityDungeon_IsBelowGoal(InfinityDungeon *) { return FALSE; }
// Stands in for the current floor's trainer count: none.
u32 InfinityDungeon_CountTrainers(InfinityDungeon *) { return 0; }
// Stands in for a place's trainer id: 0.
u32 InfinityDungeon_GetTrainerId(InfinityDungeon *, u8) { return 0; }
// Stands in for the floor's target place: none is.
BOOL InfinityDungeon_IsTargetSlot(InfinityDungeon *, u8) { return FALSE; }
// Stands in for the current room's kind: 0.
u32 InfinityDungeon_GetCurrentRoomKind(InfinityDungeon *) { return 0; }
// Stands in for the people of a room kind: none.
u32 InfinityDungeon_GetRoomNpcCount(u32) { return 0; }
// Stands in for a person's scripts: 0.
u16 InfinityDungeon_GetNpcScript(InfinityDungeon *, u16, u8) { return 0; }
u16 InfinityDungeon_GetNpcScriptByResult(InfinityDungeon *, u16, u16) { return 0; }
// Stands in for a special trainer's flag number: flag 0.
u32 InfinityDungeon_FindSpecialTrainer(u16) { return 0; }
// Stands in for the dungeon's two run values: 0.
u16 InfinityDungeon_GetRunValue(InfinityDungeon *, u32) { return 0; }
// Stand in for the room and floor changes: nothing is called, the script
// goes on after its frame.
void InfinityDungeonGimmick_CallRoomChange(ScriptWork *, GameSystem *, InfinityDungeon *, u16, u16, u16) {}
void InfinityDungeonGimmick_CallFloorChange(ScriptWork *, GameSystem *, InfinityDungeon *, u16) {}
// Stand in for the door, machine, lift and trainer battle events: none.
GameEvent *InfinityDungeonGimmick_CreateDoorEvent(GameSystem *, Field *, u16, u16) { return nullptr; }
GameEvent *InfinityDungeonGimmick_CreateMachineEvent(GameSystem *, Field *) { return nullptr; }
GameEvent *InfinityDungeonGimmick_CreateLiftEvent(GameSystem *, Field *) { return nullptr; }
GameEvent *InfinityDungeon_CreateBattleEvent(GameSystem *, InfinityDungeon *, u8) { return nullptr; }
// Stands in for the encounter cut-in: none plays.
void EncEff_StartEvent(EncEff *, GameEvent *, u32) {}
// Stands in for marking a mass outbreak caught: no outbreak kept.
void SetNVoskCaught(GameData *, u32) {}
// Stand in for the battle and the battle-return applications: both end at
// once, leaving the result the set-up holds.
int BtlMain_ProcInit(QJL_Proc *, int *, void *, void *) { return 1; }
int BtlMain_ProcMain(QJL_Proc *, int *, void *, void *) { return 1; }
int BtlMain_ProcExit(QJL_Proc *, int *, void *, void *) { return 1; }
int EventBattleReturn_Init(QJL_Proc *, int *, void *, void *) { return 1; }
int EventBattleReturn_Main(QJL_Proc *, int *, void *, void *) { return 1; }
int EventBattleReturn_Exit(QJL_Proc *, int *, void *, void *) { return 1; }

// Stands in for the tournament system: a record of the values the scripts
// set and read back, no bracket, parties or downloads.
struct ZalnSystem {
  HeapID heap;
  u32 flag, round, style, tournament, type, category, downloadSlot, useBox, rentalMode;
  u16 *resultVar;
};
ZalnSystem *ZalnSystem_Create(HeapID heap, u32 flag) {
  ZalnSystem *s = (ZalnSystem *)QJL_HeapAlloc(heap, sizeof(ZalnSystem), TRUE);
  s->heap = heap;
  s->flag = flag;
  return s;
}
void ZalnSystem_Free(ZalnSystem *system) { QJL_HeapFree(system); }
void ZalnSystem_SetRound(ZalnSystem *s, u32 v) { s->round = v; }
u32 ZalnSystem_GetRound(ZalnSystem *s) { return s->round; }
void ZalnSystem_SetStyle(ZalnSystem *s, u32 v) { s->style = v; }
u32 ZalnSystem_GetStyle(ZalnSystem *s) { return s->style; }
void ZalnSystem_SetTournament(ZalnSystem *s, u32 v) { s->tournament = v; }
u32 ZalnSystem_GetTournament(ZalnSystem *s) { return s->tournament; }
void ZalnSystem_SetType(ZalnSystem *s, u32 v) { s->type = v & 0xFF; }
u32 ZalnSystem_GetType(ZalnSystem *s) { return s->type; }
void ZalnSystem_SetCategory(ZalnSystem *s, u32 v) { s->category = v; }
u32 ZalnSystem_GetCategory(ZalnSystem *s) { return s->category; }
void ZalnSystem_SetDownloadSlot(ZalnSystem *s, u32 v) { s->downloadSlot = v & 0xFF; }
u32 ZalnSystem_GetDownloadSlot(ZalnSystem *s) { return s->downloadSlot; }
void ZalnSystem_SetUseBattleBox(ZalnSystem *s, BOOL flag) { s->useBox = flag ? 1 : 0; }
void ZalnSystem_SetRentalMode(ZalnSystem *s, u32 mode) { s->rentalMode = mode; }
void ZalnSystem_SetResultVar(ZalnSystem *s, u16 *var) { s->resultVar = var; }
// Stands in for the style's entry count: three creatures.
u32 ZalnSystem_GetEntryCount(ZalnSystem *) { return 3; }
// Stands in for the tournament's regulation: none (the checks pass it on).
Regulation *ZalnSystem_GetRegulation(ZalnSystem *) { return nullptr; }
// Stands in for the regulation id: the tournament's type.
u32 ZalnSystem_GetRegulationId(ZalnSystem *s) { return s->type; }
// Stands in for the tournament names: empty.
void ZalnSystem_LoadTournamentName(ZalnSystem *, u32, QJL_StrBuf *out) { QJL_StrBufClear(out); }
// Stand in for the match maker: no parties, bracket, points or downloads.
void ZalnSystem_SetPickedParty(ZalnSystem *, GameData *) {}
void ZalnMakeMatch_LoadBattleBoxParty(ZalnSystem *, GameData *) {}
VoskParty *ZalnMakeMatch_GetParty(ZalnSystem *, GameData *gd) { return GameData_GetParty(gd); }
void ZalnMakeMatch_Make(ZalnSystem *, GameData *) {}
u32 ZalnMakeMatch_GetBattlePoints(ZalnSystem *) { return 0; }
u32 ZalnMakeMatch_CountDownloads(ZalnSystem *, GameData *) { return 0; }
void ZalnMakeMatch_LoadDownload(ZalnSystem *, GameData *) {}
void ZalnParty_MakeRentalParty(ZalnSystem *, u32, PlayerInfo *, u32) {}
// Stands in for the tournament table: tournament k keeps record k, the
// type itself for tournament 2; every tournament is open in every category.
u32 ZalnTournament_GetRecord(u32 tournament, u32 type) { return tournament == 2 ? type : tournament; }
BOOL ZalnTournament_IsInCategory(u32, u32) { return TRUE; }
BOOL ZalnTournament_IsOpen(GameData *, u32) { return TRUE; }
u32 ZalnTournament_WouldOpen(GameData *, u32, u32) { return 0; }
// Stands in for the tournament trainer list: none loads.
ZalnTrainers *ZalnTrainers_Load(HeapID) { return nullptr; }
void ZalnTrainers_Free(ZalnTrainers *) {}
BOOL ZalnTrainers_IsValid(ZalnTrainers *, u32) { return FALSE; }
u32 ZalnTrainers_GetObjCode(ZalnTrainers *, u32) { return 0; }
u32 ZalnTrainers_GetRank(ZalnTrainers *, u32) { return 0; }
// Stand in for the tournament screens' records and screens: no record, no
// screen (the commands go on).
void *ZalnSetup_Create(HeapID, GameSystem *) { return nullptr; }
void ZalnSetup_Load(GameSystem *, ZalnSystem *, void *) {}
void *ZalnSetup_CreateDownloadParam(HeapID, GameSystem *, u32, u16 *, u16 *) { return nullptr; }
void *ZalnSetup_CreateWinRecordParam(HeapID, GameSystem *, u16 *) { return nullptr; }
GameEvent *ZalnScreen_CreateOnlineDownload(GameSystem *) { return nullptr; }

// Stand in for the stadium: no party list, picks, opponent or arena; the
// remaining count is the round's stand-in value the tests set.
QZ_MACHBSS u32 gZalnRoundRemaining;
ZalnPartyList *ZalnBattle_CreatePartyList(FieldScriptEnv *, ZalnSystem *) { return nullptr; }
void ZalnBattle_ShowPartyList(ZalnPartyList *) {}
void ZalnBattle_ClosePartyList(ZalnPartyList *) {}
void ZalnBattle_FreePartyList(ZalnPartyList *) {}
void ZalnSystem_SetPartyList(ZalnSystem *, ZalnPartyList *) {}
ZalnPartyList *ZalnSystem_GetPartyList(ZalnSystem *) { return nullptr; }
u32 ZalnBattle_GetRoundRemaining(ZalnSystem *, u32) { return gZalnRoundRemaining; }
void ZalnBattle_ResetPicks(ZalnSystem *) {}
void ZalnBattle_RandomPick(ZalnSystem *, u32) {}
void ZalnBattle_SetPick(ZalnSystem *, u32, u32) {}
u32 ZalnBattle_GetPick(ZalnSystem *, u32) { return 255; }
void ZalnBattle_SwapPickedVoskel(ZalnSystem *) {}
VoskParty *ZalnSystem_GetPlayerParty(ZalnSystem *) { return nullptr; }
VoskParty *ZalnSystem_GetOpponentParty(ZalnSystem *) { return nullptr; }
ZalnEntrant *ZalnSystem_GetPlayerEntrant(ZalnSystem *) { return nullptr; }
ZalnEntrant *ZalnBattle_GetOpponent(ZalnSystem *) { return nullptr; }
u32 ZalnBattle_GetOpponentObjCode(ZalnSystem *) { return 0; }
void ZalnBattle_GetOpponentName(ZalnSystem *, QJL_StrBuf *out) { QJL_StrBufClear(out); }
u32 ZalnBattle_GetOpponentFlag(ZalnSystem *) { return 0; }
void ZalnBattle_LoadOpponentLine(ZalnSystem *, u32, QJL_StrBuf *out) { QJL_StrBufClear(out); }
void ZalnBattle_MakeOpponentParty(ZalnSystem *, GameSystem *, ZalnEntrant *) {}
void ZalnParty_MakeOpponentParty(ZalnSystem *) {}
u32 ZalnEntrant_GetTrainerClass(ZalnEntrant *) { return 0; }
void ZalnStadiumGimmick_ShowPortraits(Field *, u32) {}
void ZalnStadiumGimmick_LoadPortraitScene(Field *, u32, u32) {}
void ZalnStadiumGimmick_PlayIntro(Field *) {}
void ZalnStadiumGimmick_SwitchLights(Field *, u32, u32) {}
void ZalnStadiumGimmick_PlayCrowd(Field *, u32) {}
void ZalnStadiumGimmick_SetNames(Field *, u32, const QJL_StrBuf *, const QJL_StrBuf *, u32, u32) {}

// ---- the subway, selection and tournament events' neighbours
// Stands in for the records screen of the subway's online leaders: it ends at once.
QZ_MACHDATA PROC_FUNCTIONS BSUBWAY_RECORDS_PROC_FUNCTIONS = {StepEnds, StepEnds, StepEnds};
// Stands in for the tournament's trainer list: it ends at once.
QZ_MACHDATA PROC_FUNCTIONS ZALN_LIST_PROC_FUNCTIONS = {StepEnds, StepEnds, StepEnds};
// Stands in for the tournament's win record screen: it ends at once.
QZ_MACHDATA PROC_FUNCTIONS WIN_RECORD_PROC_FUNCTIONS = {StepEnds, StepEnds, StepEnds};
// Stands in for the tournament download list: it ends at once.
QZ_MACHDATA PROC_FUNCTIONS T_DOWNLOAD_PROC_FUNCTIONS = {StepEnds, StepEnds, StepEnds};
// Stands in for a balloon's offset from its speaker for the camera: none.
void ActorMsgWin_GetBalloonOffset(FieldCamera *, u32, VEC_Vec *out) { *out = VEC_Vec{0, 0, 0}; }
// Stands in for the balloon kind's tail: the plain one.
u32 ActorMsgWin_GetBalloonTail(u32) { return 0; }
// Stands in for the talk window's wait cursor: nothing drawn.
void MsgBGPrinter_TalkWinDrawCursor(TalkMsgWinSlot *) {}
// Stands in for the party list's move to teach: not kept.
void VoskListParam_SetTeachMove(VoskListParam *, u32, u32) {}
// Stands in for the tournament's party list set-up: the player's party in mode 22.
void ZalnMakeMatch_SetupVoskList(ZalnSystem *, GameData *gd, VoskListParam *list) {
  VoskListParam_Setup(list, gd, 22, GameData_GetParty(gd));
}
// Stands in for the tournament's status screen set-up: nothing filled.
void ZalnMakeMatch_SetupVStatus(ZalnSystem *, GameData *, VStatusParam *) {}
// Stands in for reading the tournament's picks: none kept.
void ZalnMakeMatch_ReadPick(ZalnSystem *, VoskListParam *) {}
// Stands in for the tournament battle's set-up: no battle.
BtlSetup *ZalnBattle_SetupBattle(ZalnSystem *, GameSystem *) { return nullptr; }
// Stands in for the tournament's result bookkeeping: nothing recorded.
void ZalnBattle_EndBattle(ZalnSystem *, GameData *, BtlSetup *) {}
// Stands in for freeing the tournament battle: the set-up only.
void ZalnBattle_FreeBattle(ZalnSystem *, BtlSetup *setup) {
  if (setup) BtlSetup_Free(setup);
}
// Stands in for the trainer list set-up's transition flag: none.
u32 ZalnSetup_UsesTransition(void *) { return 0; }
// Stand in for freeing the tournament screens' parameters.
void ZalnSetup_Free(void *setup) {
  if (setup) QJL_HeapFree(setup);
}
void ZalnSetup_FreeWinRecordParam(void *param) {
  if (param) QJL_HeapFree(param);
}
void ZalnSetup_FreeDownloadParam(void *param) {
  if (param) QJL_HeapFree(param);
}

// Stands in for the catch process: nothing caught.
QZ_MACHDATA PROC_FUNCTIONS VSC_PROC_FUNCTIONS = {StepEnds, StepEnds, StepEnds};
// Stands in for the screen after a forest catch: it ends at once.
QZ_MACHDATA PROC_FUNCTIONS EVENT_VSC_RETURN_PROC_FUNCTIONS = {StepEnds, StepEnds, StepEnds};

// ---- the lower screen's applications
// Stand in for the beacon log's detail and medal views, the pass power
// screen, the egg demo, the video-call device and the research radar: each
// ends at once with no answer.
QZ_MACHDATA PROC_FUNCTIONS BeaconDetail_ProcFunctions = {StepEnds, StepEnds, StepEnds};
QZ_MACHDATA PROC_FUNCTIONS MedalInfoBeacon_ProcFunctions = {StepEnds, StepEnds, StepEnds};
QZ_MACHDATA PROC_FUNCTIONS GPOWER_APP_PROC_FUNCTIONS = {StepEnds, StepEnds, StepEnds};
QZ_MACHDATA PROC_FUNCTIONS EGG_DEMO_PROC_FUNCTIONS = {StepEnds, StepEnds, StepEnds};
QZ_MACHDATA PROC_FUNCTIONS COMM_VRD_FIELD_PROC_FUNCTIONS = {StepEnds, StepEnds, StepEnds};
QZ_MACHDATA PROC_FUNCTIONS RESEARCH_RADAR_PROC_FUNCTIONS = {StepEnds, StepEnds, StepEnds};
// Stands in for activating a chosen pass power: it ends at once.
GameEvent *EventPassPowerActivate_Create(GameSystem *system, void *) {
  return GameEvent_Create(system, nullptr, [](GameEvent *, int *, void *) -> BOOL { return TRUE; }, 0);
}
// Stands in for the beacon's hatched-egg news: nothing sent.
void GameBeacon_BroadcastEggHatched(u32) {}

// Stand in for the league lift gimmick's models: nothing plays, so both are done.
void GimmickLeagueLift_PlayLiftAnim(Field *) {}
void GimmickLeagueLift_StopLiftAnim(Field *) {}
BOOL GimmickLeagueLift_IsLiftAnimDone(Field *) { return TRUE; }
void GimmickLeagueLift_PlayArrivalModel(Field *) {}
void GimmickLeagueLift_HideArrivalModel(Field *) {}
BOOL GimmickLeagueLift_IsArrivalModelDone(Field *) { return TRUE; }

// Stand in for the field's system window: nothing is drawn and a text is
// printed at once.
SysWin *MsgBGPrinter_CreateBottomSysWin(MsgBGPrinter *, QJL_MsgData *) { return (SysWin *)&sPendingWindow; }
void MsgBGPrinter_SysWinPrintMsg(SysWin *, u16, u16, u32) {}
void MsgBGPrinter_SysWinPrintStr(SysWin *, u16, u16, const QJL_StrBuf *) {}
BOOL MsgBGPrinter_SysWinMain(SysWin *) { return TRUE; }
void MsgBGPrinter_ClearSysWin(SysWin *) {}
BmpWin *MsgBGPrinter_GetSysWinBmpWin(SysWin *) { return nullptr; }
void MsgBGPrinter_DeleteSysWin(SysWin *) {}

// The battle train's effect: none runs.
void FieldGimmickBSubway_StartTrainEffect(Field *, u32, const void *) {}
FldeffBtrain *FieldGimmickBSubway_GetTrainEffect(Field *) { return nullptr; }
void FieldGimmickBSubway_StopShake(Field *) {}
void FldeffBtrain_SetAnime(FldeffBtrain *, u32) {}
void FldeffBtrain_SetHidden(FldeffBtrain *, u32) {}

} // namespace QZ_NS
