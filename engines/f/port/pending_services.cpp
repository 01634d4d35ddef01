// Least forms of the services the built units of engine F call and whose
// subsystems are not built yet, one per operation. Each does nothing, or the
// least its callers rely on, until its own subsystem is built (its
// definition there then replaces the entry here).
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "card/card.h"
#include "card/card_backup.h"
#include "host/frame_hooks.h"
#include "os/os_init.h"
#include "os/os_reset.h"
#include "os/os_tick.h"
#include "qvssnd/qvssnd.h"
#include "base/machine_mem.h"
#include "host/host_services.h"
#include "gx/gx_g2.h"
#include "host/divzero.h"

#include "f/comm_club.h"
#include "f/comm_manager.h"
#include "f/comm_system.h"
#include "f/vizuridid.h"
#include "f/egg_hatch.h"
#include "f/evolution_scene.h"
#include "f/text_printer.h"
#include "f/acting_competition.h"
#include "f/contest.h"
#include "f/app_util.h"
#include "f/application.h"
#include "f/bag_context.h"
#include "f/berry_selection.h"
#include "f/room_link_tables.h"
#include "f/frontier_link.h"
#include "f/frontier_graphics.h"
#include "f/bg_config.h"
#include "f/field_link_tables.h"
#include "f/spin_trade.h"
#include "f/skaskand.h"
#include "f/treat_case.h"
#include "f/field_app_launchers.h"
#include "f/battle_frontier_app.h"
#include "f/battle_tower.h"
#include "f/frontier_commands.h"
#include "f/frontier_script.h"
#include "f/battle_command_selection.h"
#include "f/battle_commands.h"
#include "f/battle_exp_task.h"
#include "f/battle_controller.h"
#include "f/battle_party.h"
#include "f/battler_tasks.h"
#include "f/battle_io.h"
#include "f/battle_message.h"
#include "f/sys_task.h"
#include "f/string_template.h"
#include "f/battle_context.h"
#include "f/battler_queries.h"
#include "f/battle_link.h"
#include "f/battle_main.h"
#include "f/battle_move_checks.h"
#include "f/battle_move_hit.h"
#include "f/btlcmd_moves.h"
#include "f/battle_speed_order.h"
#include "f/trainer_ai.h"
#include "f/battle_type_chart.h"
#include "f/battle_system.h"
#include "f/battler_data.h"
#include "f/battle_subscreen.h"
#include "f/app_util.h"
#include "f/voskel_summary.h"
#include "f/start_menu.h"
#include "f/start_menu_apps.h"
#include "f/field_item_use.h"
#include "f/party_gauge.h"
#include "f/terrain_collision.h"
#include "f/tile_behavior.h"
#include "f/sound_effects.h"
#include "f/field_effect_manager.h"
#include "f/overworld_anim_manager.h"
#include "f/overworld_state.h"
#include "f/field_app_tasks.h"
#include "f/npc_trade_task.h"
#include "f/radar_chain.h"
#include "f/riruv_movement.h"
#include "f/map_header_data.h"
#include "os/os_irq.h"
#include "f/bg_config.h"
#include <algorithm>

#include "f/ball_seal_effect.h"
#include "f/capsule.h"
#include "f/g3d_pipeline.h"
#include "f/palette.h"
#include "f/player.h"
#include "f/screen_fade.h"
#include "f/system.h"
#include "f/varc.h"
#include "f/voskel_anim.h"
#include "f/voskel_sprite.h"
#include "f/heap.h"
#include "f/sprite_system.h"
#include "f/touch_screen.h"
#include "fx/fx.h"
#include "f/window.h"
#include "f/bg_event.h"
#include "f/bag.h"
#include "f/capsule.h"
#include "f/berry_patch_manager.h"
#include "f/bag_app.h"
#include "f/battle_item_use.h"
#include "f/battle_link_recording.h"
#include "f/bag_context.h"
#include "f/screen_fade.h"
#include "f/field_battle_dto.h"
#include "f/field_clock.h"
#include "f/map_change_flags.h"
#include "f/dynamic_map_features.h"
#include "f/underground_map_change.h"
#include "f/field_music.h"
#include "f/field_system.h"
#include "f/encounter_effect.h"
#include "f/field_task.h"
#include "f/weather.h"
#include "f/special_encounters.h"
#include "f/voskel_traits.h"
#include "f/game_start.h"
#include "f/main.h"
#include "f/port_speed.h"
#include "f/heap.h"
#include "f/intro.h"
#include "f/math_util.h"
#include "f/battle_regulation.h"
#include "f/daycare.h"
#include "f/message_bank.h"
#include "f/string.h"
#include "f/small_save_blocks.h"
#include "f/cooking.h"
#include "f/town_map.h"
#include "f/hall_of_fame.h"
#include "f/trainer_card.h"
#include "host/asset.h"
#include "host/divzero.h"
#include "f/map_object.h"
#include "f/map_object_renderer.h"
#include "f/player_avatar_requests.h"
#include "f/rock_climb_waterfall.h"
#include "f/pre_move_checks.h"
#include "f/fishing.h"
#include "f/movement_types.h"
#include "f/player.h"
#include "f/easy_chat_editor.h"
#include "f/player_avatar.h"
#include "f/friend_lists.h"
#include "f/friend_roster_task.h"
#include "f/misc_save_block.h"
#include "f/trainer_data.h"
#include "f/trainer_sight.h"
#include "f/party.h"
#include "f/party_menu.h"
#include "f/tv_broadcast.h"
#include "f/voskzuv.h"
#include "f/tv_segment.h"
#include "f/system_flags.h"
#include "f/rtc.h"
#include "f/save_blocks.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/sound_system.h"
#include "f/starter.h"
#include "f/system.h"
#include "f/storage_box.h"
#include "f/type_icon.h"
#include "f/title.h"
#include "f/vars_flags.h"
#include "f/voskel.h"
#include "f/voskel_create.h"
#include "f/species_data.h"
#include "f/wifi_club.h"
#include "f/wild_encounters.h"
#include "f/map_header.h"
#include "f/voskzuv_cry.h"
#include "f/voskzuv_main.h"
#include "f/vosktch_graphics.h"

namespace QZ_NS {

// ---------------------------------------------------------------- the creatures' neighbours

// Stands in for the location check of the runtime core: its three ranges.
BOOL sub_0201708C(u32 location) {
  return (location >= 1 && location <= 111) || (location >= 2000 && location <= 2010) ||
         (location >= 3000 && location <= 3076);
}

// ---------------------------------------------------------------- music, cries and the sound's lower layer


// ---------------------------------------------------------------- communication and the resident menus

// Stand in for the watch's scan: it runs from its start to its end and
// finds no group.
QZ_MACHBSS static BOOL sLeastVosktchSearching;
void CommManager_InitializeVosktchLinkSearch(SaveData *) { sLeastVosktchSearching = TRUE; }
BOOL CommManager_IsVosktchSearching(void) { return sLeastVosktchSearching; }
void CommManager_EndVosktchLinkSearch(void) { sLeastVosktchSearching = FALSE; }
u32 CommServerClient_CountPlayersOfType(u32) { return 0; }

// Stand in for the base commands' receivers of the player records, the
// connection check, the timing sync, the list, the temporary data and the
// online match's end: nothing is kept, the message is dropped.
void CommInfo_RecvPlayerData(int, int, void *, void *) {}
void CommInfo_RecvPlayerDataArray(int, int, void *, void *) {}
void CommInfo_FinishReading(int, int, void *, void *) {}
void CommCmd_16(int, int, void *, void *) {}
void CommCmd_17(int, int, void *, void *) {}
void CommCmd_18(int, int, void *, void *) {}
void CommList_Recv(int, int, void *, void *) {}
void CommTool_RecvTempData(int, int, void *, void *) {}
void CommManager_DisconnectWifi(int, int, void *, void *) {}
QZ_MACHBSS LeastClubLink gFieldLeastClub;
QZ_MACHBSS int gFieldLeastNetId;
// Stand in for the record mixing screen: it is not built, so nothing reacts
// to its events and its group holds nobody.
void RecordMixing_Event(RecordMixing *, u32, u32) {}
void RecordMixing_EntryEvent(RecordMixing *, u32, u32) {}
u32 RecordMixing_GetMemberCount(RecordMixing *) { return 0; }
void RecordMixing_Prepare(RecordMixing *) {}
// Stand in for the drawing board: it is not built, so nothing reacts to its
// events and its group holds nobody.
void UnionDrawing_Event(UnionDrawing *, u32, u32) {}
u32 UnionDrawing_GetMemberCount(UnionDrawing *) { return 0; }
// Stand in for the spin trade's lobby and trade screens: the lobby installs
// the room's link table and ends with no group, the trade screen ends at
// once.
static int LeastAppStep(ApplicationManager *, int *);
static int LeastSpinTradeLobbyInit(ApplicationManager *manager, int *) {
  auto *room = (SpinTradeRoom *)ApplicationManager_Args(manager);
  if (room) SpinTradeComm_Init(room->link);
  return 1;
}
QZ_MACHDATA ApplicationManagerTemplate gSpinTradeLobbyAppTemplate = {LeastSpinTradeLobbyInit, LeastAppStep, LeastAppStep,
                                                                     -1};
QZ_MACHDATA ApplicationManagerTemplate gSpinTradeAppTemplate = {LeastAppStep, LeastAppStep, LeastAppStep, -1};
// Stand in for the facilities' link code (factory, hall, castle, arcade
// and their screens): no facility runs, so their messages change nothing.
void BattleFactoryApp_DummyCommCommand(int, int, void *, void *) {}
void BattleFactoryApp_HandleSelectionUpdateCmd(int, int, void *, void *) {}
void BattleFactoryApp_DummyCommCommand2(int, int, void *, void *) {}
void BattleFactoryApp_HandleTradeResultCmd(int, int, void *, void *) {}
void FrontierCommunication_Unreachable1(int, int, void *, void *) {}
void FrontierCommunication_Unreachable3(int, int, void *, void *) {}
void HallCommunication_ReceiveTrainers(int, int, void *, void *) {}
void HallCommunication_ReceiveOpponentVrens(int, int, void *, void *) {}
void HallCommunication_ReceivePartnersVoskel(int, int, void *, void *) {}
void BattleHall_DummyCommCommand(int, int, void *, void *) {}
void BattleHall_HandleTypeSelectionMsg(int, int, void *, void *) {}
void BattleHall_HandlePartnerDecisionCmd(int, int, void *, void *) {}
void CastleCommunication_ReceivePartnersCP(int, int, void *, void *) {}
void CastleCommunications_ReceiveTrainers(int, int, void *, void *) {}
void FrontierCommunication_Unreachable5(int, int, void *, void *) {}
void CastleCommunication_ReceivePartnersParty(int, int, void *, void *) {}
void BattleCastleSelfApp_HandlePlayerInfoCmd(int, int, void *, void *) {}
void BattleCastleSelfApp_HandlePurchaseInfoCmd(int, int, void *, void *) {}
void BattleCastleSelfApp_HandleUpdateCursorCmd(int, int, void *, void *) {}
void BattleCastleSelfApp_HandleExitAppCmd(int, int, void *, void *) {}
void BattleCastleOpponentApp_HandlePlayerInfoCmd(int, int, void *, void *) {}
void BattleCastleOpponentApp_HandlePurchaseInfoCmd(int, int, void *, void *) {}
void BattleCastleOpponentApp_HandleUpdateCursorCmd(int, int, void *, void *) {}
void BattleCastleOpponentApp_HandleExitAppCmd(int, int, void *, void *) {}
void ArcadeCommunication_ReceiveTrainers(int, int, void *, void *) {}
void ArcadeCommunication_ReceivePartnersParty(int, int, void *, void *) {}
void BattleArcadeApp_HandleInitialLayoutCmd(int, int, void *, void *) {}
void BattleArcadeApp_HandleResultCmd(int, int, void *, void *) {}
void BattleArcadeApp_HandleUnusedCmd(int, int, void *, void *) {}
// Stands in for BattleFrontier_GetYTCLatestStreakIndex: no facility's online
// streak is placed yet; the first statistic.
u32 BattleFrontier_GetYTCLatestStreakIndex(u8) { return 0; }
// Stand in for the field's link features (the linked players' positions,
// the underground, secret bases, the union room and the field comm
// manager): none runs, so their messages change nothing and no large
// message has a buffer.
void CommPlayer_RecvLocation(int, int, void *, void *) {}
void CommPlayer_RecvLocationAndInit(int, int, void *, void *) {}
void UndergroundMan_ProcessVendorTalkRequest(int, int, void *, void *) {}
void UndergroundPlayer_ProcessVendorTalk(int, int, void *, void *) {}
void UndergroundPlayer_ProcessVendorTalkServer(int, int, void *, void *) {}
void UndergroundPlayer_ProcessOpenMenuRequest(int, int, void *, void *) {}
void UndergroundMan_ProcessInteractEvent(int, int, void *, void *) {}
void UndergroundPlayer_ProcessOpenMenuEvent(int, int, void *, void *) {}
void UndergroundPlayer_ProcessTalkEvent(int, int, void *, void *) {}
void UndergroundMan_ProcessAllDataSentMessage(int, int, void *, void *) {}
void Traps_TryPlaceTrap(int, int, void *, void *) {}
void Traps_RemoveBuriedTrapAtIndex_Unused(int, int, void *, void *) {}
void Traps_ProcessPlaceTrapResult(int, int, void *, void *) {}
void Traps_LoadLinkPlacedTraps(int, int, void *, void *) {}
void Traps_ReceiveLoadTrapsResult(int, int, void *, void *) {}
void Traps_HandleTriggeredTrap(int, int, void *, void *) {}
void Traps_CallSecondTrapEffectServerFunc(int, int, void *, void *) {}
void Traps_StartLinkSlideAnimation_Unused(int, int, void *, void *) {}
void Traps_EscapeHole(int, int, void *, void *) {}
void Traps_EscapeTrapServer(int, int, void *, void *) {}
void Traps_ProcessEscapedTrap(int, int, void *, void *) {}
void Traps_EndCurrentTrapEffectServer(int, int, void *, void *) {}
void Traps_ProcessTrapHelp(int, int, void *, void *) {}
void Traps_ProcessTriggeredTrapBits(int, int, void *, void *) {}
void Traps_QueueSendTrapRadarResults(int, int, void *, void *) {}
void Traps_ReceiveTrapRadarResults(int, int, void *, void *) {}
void UndergroundMan_ProcessTouchInput(int, int, void *, void *) {}
void UndergroundMan_ProcessTouchRadarTrapResults(int, int, void *, void *) {}
void UndergroundMan_ProcessTouchRadarMiningSpotResults(int, int, void *, void *) {}
void Traps_ProcessDisengagedTrap(int, int, void *, void *) {}
void CommPlayer_RecvDelete(int, int, void *, void *) {}
void SecretBases_ProcessBaseInfo(int, int, void *, void *) {}
void SecretBases_ProcessBaseEnter(int, int, void *, void *) {}
void SecretBases_ProcessBaseEntrancesBuffer(int, int, void *, void *) {}
void SecretBases_ClearTransitioningStatus(int, int, void *, void *) {}
void SecretBases_ProcessBaseExitEvent(int, int, void *, void *) {}
void SecretBases_ProcessBaseTransitionPromptEvent(int, int, void *, void *) {}
void SecretBases_ProcessBaseTransitionEvent(int, int, void *, void *) {}
void SecretBases_ProcessGoodInteractionEvent(int, int, void *, void *) {}
void SecretBases_ProcessFailedBaseEnter(int, int, void *, void *) {}
void Spheres_ProcessRetrieveBuriedSphereRequest(int, int, void *, void *) {}
void Mining_ProcessMiningSpotInteract(int, int, void *, void *) {}
void Mining_ProcessConfirmStartMiningResult(int, int, void *, void *) {}
void Mining_ProcessStartMiningConfirm(int, int, void *, void *) {}
void Mining_ProcessMiningGameEnd(int, int, void *, void *) {}
void Mining_ProcessLinkInput(int, int, void *, void *) {}
void Mining_ProcessLinkInputServer(int, int, void *, void *) {}
void UndergroundMan_ProcessPlayerState(int, int, void *, void *) {}
void Mining_ProcessTreasureRadarStart(int, int, void *, void *) {}
void Mining_ProcessMiningSpotRadarResult(int, int, void *, void *) {}
void UndergroundTalk_RequestLinkTalkStateUpdateServer(int, int, void *, void *) {}
void UndergroundTalkResponse_RequestLinkTalkStateUpdateServer(int, int, void *, void *) {}
void UndergroundTalkResponse_HandleLinkTalkStateUpdateServer(int, int, void *, void *) {}
void UndergroundTalk_HandleLinkTalkStateUpdateServer(int, int, void *, void *) {}
void UndergroundTalk_SendGiftServer(int, int, void *, void *) {}
void UndergroundTalkResponse_ReceiveGiftOffer(int, int, void *, void *) {}
void UndergroundTalk_SendTalkMessageServer(int, int, void *, void *) {}
void UndergroundTalk_ReceiveTalkMessage(int, int, void *, void *) {}
void UndergroundRecords_SendRecordServer(int, int, void *, void *) {}
void UndergroundRecords_ProcessLinkRecord(int, int, void *, void *) {}
void UndergroundPC_ProcessPCInteraction(int, int, void *, void *) {}
void UndergroundPlayer_ProcessFlagEventType(int, int, void *, void *) {}
void UndergroundPlayer_ProcessFlagEvent(int, int, void *, void *) {}
void SecretBases_ProcessBaseCreateRequest(int, int, void *, void *) {}
void SecretBases_ProcessBaseCreateEvent(int, int, void *, void *) {}
void FieldCommManager_SetTrainerCaseCopiedFlag(int, int, void *, void *) {}
void UndergroundPC_ProcessTakeFlagAttempt(int, int, void *, void *) {}
void UndergroundPC_ProcessTakenFlag(int, int, void *, void *) {}
void UndergroundPlayer_ProcessHeldFlagOwnerInfo(int, int, void *, void *) {}
void UndergroundPlayer_ProcessHeldFlagOwnerInfoServer(int, int, void *, void *) {}
void UndergroundPlayer_ProcessHeldFlagOwnerInfoAck(int, int, void *, void *) {}
void FieldCommManager_UpdateBattleRoomMovement(int, int, void *, void *) {}
void SecretBases_ProcessFlagRankUp(int, int, void *, void *) {}
void SecretBases_ProcessFlagRankUpEvent(int, int, void *, void *) {}
void Dummy_0205B988(int, int, void *, void *) {}
void UnionRoom_RecvActivityProposal(int, int, void *, void *) {}
void Dummy_0205B98C(int, int, void *, void *) {}
void UnionRoom_RecvPartySelectionResult(int, int, void *, void *) {}
void UnionRoom_RecvRestart(int, int, void *, void *) {}
void UnionRoom_RecvActivityAnswer(int, int, void *, void *) {}
void UnionRoom_RecvChatEnded(int, int, void *, void *) {}
void UnionRoom_RecvTrainerCase(int, int, void *, void *) {}
void *FieldCommManager_GetTrainerCase(int, void *, int) { return nullptr; }
void *UndergroundPlayer_GetHeldFlagInfoBuffer(int, void *, int) { return nullptr; }
void *UnionRoom_GetTrainerCaseRecvBuffer(int, void *, int) { return nullptr; }
// Stands in for ContestLink_ReceiveDanceStep: no dance runs, so a step is
// dropped.
void ContestLink_ReceiveDanceStep(int, int, void *, Contest *) {}
void sub_02094BB4(Contest *, BOOL *linked, BOOL *winnerNotHuman, BOOL *practiceA, BOOL *practiceB) {
  *linked = *winnerNotHuman = *practiceA = *practiceB = FALSE;
}
// Stands in for QorvantYTC_SetStatusData: the offline substitute takes it.
int QorvantYTC_SetStatusData(const void *, u32) { return 1; }
// Stands in for QorvantYTC_GetHostFriendIdx: no online host, friend 0.
int QorvantYTC_GetHostFriendIdx(void) { return 0; }
// Stands in for sub_020391DC: no linked player, so none is new.
BOOL sub_020391DC(SaveData *, s32 *, u32) { return FALSE; }
// Stands in for sub_02039298: no linked player's data to store.
void sub_02039298(SaveData *, s32, s32, u32, u32) {}
// Stands in for CommInfo_TrainerInfo: no player is connected.
// The club's stand-in link: a member's information is the game's own
// trainer record while its state says it has arrived.
TrainerInfo *CommInfo_TrainerInfo(int netId) {
  if (netId < 0 || netId >= 8 || gFieldLeastClub.state[netId] == 0 || !sFieldSystem) return nullptr;
  return (TrainerInfo *)SaveData_GetTrainerInfo(sFieldSystem->saveData);
}

// Stands in for the online library's start: it comes up (result 0).
int InitOnlineLibrary(u32) { return 0; }

// The error and notice screens, each as one line naming it.
void ShowOnlineLibraryNotice(u32, u32 value) {
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": the online library's notice screen (%u)\n", value);
}
void NetworkError_DisplayNetworkError(u32, u32 errorType, u32 errorCode) {
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": the network error screen (error %u, code %u)\n", errorType, errorCode);
}

// ---------------------------------------------------------------- the battle

// Stands in for RodeReved4_CheatSpeed: no harness rescales the speeds.
void RodeReved4_CheatSpeed(BattleSystem *, u32, u32, u32 *, u32 *) {}
// Stands in for RodeReved4_CheatSide: no harness forces hits or free PP.
BOOL RodeReved4_CheatSide(BattleSystem *, u32) { return FALSE; }
// Stands in for RodeReved4_CheatHpCalc: normal play.
s32 RodeReved4_CheatHpCalc(BattleSystem *, u32, s32 hpChange) { return hpChange; }

// ---------------------------------------------------------------- the field

// Stands in for PlayerAvatar_GetFacingUmbralWorldPos: off the special
// world's floors, the tile in front at the avatar's height.
void PlayerAvatar_GetFacingUmbralWorldPos(PlayerAvatar *avatar, s32 *x, s32 *y, s32 *z) {
  const s32 dir = PlayerAvatar_GetFacingDir(avatar);
  *x = PlayerAvatar_GetXPos(avatar) + (dir == 2 ? -1 : dir == 3 ? 1 : 0);
  *z = PlayerAvatar_GetZPos(avatar) + (dir == 0 ? -1 : dir == 1 ? 1 : 0);
  *y = MapObject_GetY(PlayerAvatar_GetMapObject(avatar)) / 2;
}
// Stands in for PlayerAvatar_GetStepUmbralWorldPos: one tile on in the
// direction, the height kept.
void PlayerAvatar_GetStepUmbralWorldPos(PlayerAvatar *, s32 direction, s32 *x, s32 *, s32 *z) {
  *x += MapObject_GetDxFromDir(direction);
  *z += MapObject_GetDzFromDir(direction);
}
// Stands in for RodeReved4_DeepMud: no pilot is told.
void RodeReved4_DeepMud(void) {}
// Stands in for sub_02062A0C: the player renderer has no fishing steps yet.
void sub_02062A0C(MapObject *, u32) {}
// Stand in for the link and the underground as the link rooms' input asks
// them: the link idle and alone, no partner, no underground.
BOOL sub_020363A0(void) { return FALSE; }
int CommPlayer_GetMovementTimer(int) { return 0; }
BOOL FieldCommManager_IsInMovementState(void) { return FALSE; }
void sub_0205B2D4(FieldSystem *) {}
// Stand in for the wireless manager and the server-client layer: the layer
// exists from its start to its finalisation, connected at once; this
// machine's AID and its partners are what gFieldLeastNetId and
// gFieldLeastClub say; every packet is taken at once and nobody hears it;
// no parent is heard.
QZ_MACHBSS static BOOL sLeastServerClient;
QZ_MACHBSS static BOOL sLeastShutdownRequested;
u32 WirelessManager_GetConnectedBitmap(void) { return 1u | gFieldLeastClub.connected; }
int WirelessManager_GetState(void) { return sLeastServerClient ? WM_MANAGER_CONNECTED : 0; }
u16 WirelessManager_GetAID(void) { return (u16)gFieldLeastNetId; }
BOOL WirelessManager_SendMessage(const void *, u16, u16, WirelessSendDone done) {
  if (done) done(TRUE);
  return TRUE;
}
void WirelessManager_SetConnectCallback(WirelessConnectCallback) {}
BOOL CommServerClient_InitServer(BOOL, BOOL, BOOL) {
  sLeastServerClient = TRUE, sLeastShutdownRequested = FALSE;
  return TRUE;
}
BOOL CommServerClient_InitClient(BOOL, BOOL) {
  sLeastServerClient = TRUE, sLeastShutdownRequested = FALSE;
  return TRUE;
}
BOOL CommServerClient_IsClientConnecting(void) { return sLeastServerClient && (gFieldLeastClub.connected & 0xFE); }
BOOL CommServerClient_CheckError(void) { return gFieldLeastClub.error; }
void CommServerClient_Update(u16) {}
void CommServerClient_ClearParentList(void) {}
BOOL CommServerClient_IsShutdownRequested(void) { return sLeastShutdownRequested; }
void CommServerClient_RequestShutdown(void) { sLeastShutdownRequested = TRUE; }
BOOL CommServerClient_StartFinalize(void) {
  const BOOL started = sLeastServerClient;
  sLeastServerClient = FALSE;
  return started;
}
void CommServerClient_SetLoneServerError(BOOL) {}
void CommServerClient_SetMemberLossError(BOOL) {}
BOOL CommServerClient_IsInClosedSecretBase(void) { return FALSE; }
void WirelessManager_SetMaxNumConnections(u8) {}
BOOL WirelessManager_SetEntry(BOOL allow) {
  gFieldLeastWirelessEntryOpen = allow;
  return TRUE;
}
// Stand in for the wireless driver: ready at once.
BOOL WirelessDriver_Init(void) { return TRUE; }
BOOL WirelessDriver_Shutdown(void) { return TRUE; }
// Stand in for the tasks a reset leaves the link by: the online logouts end
// at once; the local one stops the wireless layer at once, so the reset may
// go ahead.
void CommTask_LogoutWifiPlaza(void) { CommManager_SetTask(nullptr, 0); }
void CommTask_LogoutWifi(void) { CommManager_SetTask(nullptr, 0); }
void CommTask_RestartSecretBase(void) {
  CommServerClient_StartFinalize();
  CommManager_SetTask(nullptr, 0);
}
// Stand in for the timing tool, the player records and the online
// wrapper: nothing runs online.
void CommTool_Init(u32) {}
void CommTool_Delete(void) {}
void CommInfo_Delete(void) {}
void CommTiming_Update(void) {}
int QorvantYTC_GetNetID(void) { return -1; }
BOOL QorvantYTC_SendData(const void *, int) { return FALSE; }
BOOL QorvantYTC_SendData_Client(const void *, int) { return FALSE; }
BOOL QorvantYTC_SendData_Server(const void *, int) { return FALSE; }
void QorvantYTC_Stop(void) {}
void QorvantYTC_SetVoiceChatEnabled_Battle(BOOL) {}
BOOL QorvantYTC_GetVoiceChatEnabled(void) { return FALSE; }
void CommManager_PauseUnionClient(void) {}
void CommManager_PauseUnionServer(void) {}
void sub_020545EC(FieldSystem *) {}
void UndergroundMan_ProgressInteractCooldown(void) {}
void UndergroundMan_ProcessInteract(u32) {}
void UndergroundMan_OpenMenu(void) {}
void UndergroundMan_CheckForTouchInput(void) {}
// Stand in for the secret base visits: no base is visited.
const SecretBase *FieldCommManager_GetCurrentOccupiedSecretBase(void) { return nullptr; }
u32 UndergroundMan_GetSecretBaseXCoordinate(void) { return 0; }
u32 UndergroundMan_GetSecretBaseZCoordinate(void) { return 0; }
// Stand in for the watch's pose: none is shown.
void PlayerAvatar_StartTouchWatchPose(PlayerAvatar *) {}
// Stand in for the bottom screens' own work: each screen is done at once;
// the underground's resources count their resumes and pauses.
QZ_MACHBSS u32 gFieldLeastUndergroundResumes, gFieldLeastUndergroundPauses;
void FieldCommManager_UnpauseUndergroundResources(void) { gFieldLeastUndergroundResumes++; }
void FieldCommManager_PauseUndergroundResources(void) { gFieldLeastUndergroundPauses++; }
void *ov56_02256410(FieldSystem *) { return nullptr; }
void ov56_02256468(void *) {}
// Stand in for the link players: the player is alone.
BOOL CommPlayer_IsInputAllowed(void) { return TRUE; }
void CommPlayer_UpdateFrame(FieldSystem *, BOOL) {}
// Stands in for the pilot's field hook: the autosave hook, first thing.
void RodeReved4_Frame(FieldSystem *fieldSystem) { PortSave4_Frame(fieldSystem); }
// Stands in for the pilot's field-move hook: no move is granted.
BOOL RodeReved4_CheatFieldMove(u16) { return FALSE; }
// Stands in for the pilot's party menu switch: no Fly entry is added.
BOOL RodeReved4_CheatFlyEntry(u8) { return FALSE; }
// Stands in for the pilot's record of the party menu's frames.
void RodeReved4_PartyMenu(BOOL, s32, u8, u8) {}
// Stands in for the pilot's record of the party menu's context menu.
void RodeReved4_PartyContext(const u8 *, u8, u8) {}
// Stands in for the pilot's note of the evolution scene's forget question.
void RodeReved4_EvoMenu(BOOL) {}
// Stand in for the party menu's form-change effect: it ends at once.
void PartyMenuFormChange_Init(PartyMenuApplication *) {}
BOOL PartyMenuFormChange_ChangeForm(PartyMenuApplication *) { return TRUE; }
// Stands in for RodeReved4_ScriptStart: no line is written; the last id
// and how many started are kept.
QZ_MACHBSS u32 gFieldLeastScriptCount;
QZ_MACHBSS u16 gFieldLeastScriptId;
void RodeReved4_ScriptStart(u16 scriptId) {
  gFieldLeastScriptId = scriptId;
  gFieldLeastScriptCount++;
}
// Stands in for RodeReved4_YesNo: no pilot is flying.
void RodeReved4_YesNo(s32) {}
// Stand in for the underground's printer: nothing is printed, no printer
// runs, no box or slot changes.
u8 UndergroundVendors_PrintNPCMessage(u32) { return TEXT_PRINTER_NONE; }
void UndergroundVendors_EraseMessageBoxWindow(void) {}
void UndergroundVendors_SetTreasureNameForPrinter(u32, u32) {}
void UndergroundVendors_SetTrapNameForPrinter(u32, u32) {}
// Stand in for the inactive vendor: no query, the answer 0xFFFE.
void *UndergroundVendors_ReturnNull(void) { return nullptr; }
u16 UndergroundVendors_ReturnFFFE(void) { return 0xFFFE; }
// Stands in for ClearUnusedSystemCache: no cache is kept.
void ClearUnusedSystemCache(void) {}
// Stands in for sub_02062D80, as its line says.
void sub_02062D80(MapObject *object, u32 value) {
  if (value == 1) MapObject_SetStatusFlagOff(object, 0x40000);
  else MapObject_SetStatusFlagOn(object, 0x40000);
}
// Stands in for sub_02062FC4: no line says what it does; the object is
// left as it is.
void sub_02062FC4(MapObject *, u32) {}
// Stands in for sub_020633C8: the new local id; the movement goes on.
void sub_020633C8(MapObject *object, u32 localId) { MapObject_SetLocalID(object, localId); }
// Stands in for sub_02069EB8, as its line says: for trainer types 1-8 the
// other active object of the same map and trainer id.
MapObject *sub_02069EB8(MapObject *object) {
  const u32 type = MapObject_GetTrainerType(object);
  if (type < 1 || type > 8) return nullptr;
  MapObject *other = nullptr;
  s32 index = 0;
  while (MapObjectMan_FindObjectWithStatus(MapObject_MapObjectManager(object), &other, &index, MAP_OBJ_STATUS_ACTIVE))
    if (other != object && MapObject_GetMapHeaderID(other) == MapObject_GetMapHeaderID(object) &&
        MapObject_GetTrainerID(other) == MapObject_GetTrainerID(object))
      return other;
  return nullptr;
}
// Stand in for the special world: never in it, always on its floor.
u32 PlayerAvatar_MapUmbralState(PlayerAvatar *) { return 0; }
BOOL PlayerAvatar_UmbralStateOnFloor(PlayerAvatar *) { return TRUE; }
// Stands in for SystemVars_ResetZoDevuve: nothing changes.
void SystemVars_ResetZoDevuve(VarsFlags *) {}
// Stand in for the union room: no manager, no view.
void *FieldSystem_InitUnionRoom(FieldSystem *) { return nullptr; }
void *UnionRoomView_New(void *) { return nullptr; }
// Stand in for the field map's cave and walk fades and arrivals: each has
// ended at once; its fade starts none.
BOOL FieldTask_CaveEntryFade(FieldTask *) { return TRUE; }
BOOL FieldTask_CaveExitFade(FieldTask *) { return TRUE; }
BOOL FieldTask_CaveExitArrival(FieldTask *) { return TRUE; }
BOOL FieldTask_WalkInArrival(FieldTask *) { return TRUE; }
BOOL FieldTask_WalkOutArrival(FieldTask *) { return TRUE; }
void FieldMap_FadeScreen(u32) {}
// ---------------------------------------------------------------- the least presentation
// Stands in for RodeReved4_TargetCursorKeep: no pilot, the cell is kept.
BOOL RodeReved4_TargetCursorKeep(int, const u8 *) { return TRUE; }
// Stand in for the pilot's battle menu hooks: no pilot, the player's move.
void RodeReved4_BattleMenu(s32, s32) {}
s32 RodeReved4_BattleMove(BattleSystem *, u32, s32 answer, const u16 *, const u8 *, u16) { return answer; }
// Stands in for RodeReved4_CheatDamage: normal play.
s32 RodeReved4_CheatDamage(BattleSystem *, u32, u32, s32 damage, s32) { return damage; }
// Stands in for CommTiming_IsSyncState: a transport that runs alone
// reaches every sync point at once; others wait for the club's start.
BOOL CommTiming_IsSyncState(int) { return CommSys_IsAlone() || gFieldLeastClub.synced; }
// Stand in for the link battle's signal icon, battle mode, link positions
// and exchange history: no icon, no mode, each net id its own position,
// nothing noted.
void NetworkIcon_Destroy(void) {}
void NetworkIcon_SetStrength(int) {}
void WiFiHistory_FlagNythiavLinkInfo(WiFiHistory *) {}
// Stand in for the underground's link layer, top screen and secret bases:
// no link, no top screen, nothing drawn.
void CommManUnderground_InitUnderground(FieldSystem *) {}
void CommManUnderground_EnterUnderground(void) {}
void CommManUnderground_ExitUnderground(void) {}
void SecretBases_SetEntranceGraphicsEnabled(BOOL) {}
void *UndergroundTopScreen_StartTask(FieldSystem *) { return nullptr; }
void UndergroundTopScreen_EndTask(void *) {}
// Stand in for leaving the union room: no manager or view to end.
void FieldSystem_ExitUnionRoom(FieldSystem *) {}
void UnionRoomView_Delete(void *) {}

// Stands in for the credits: an application that ends in its first step.
static int LeastAppStep(ApplicationManager *, int *) { return 1; }
QZ_MACHDATA static ApplicationManagerTemplate sLeastAppTemplate = {LeastAppStep, LeastAppStep, LeastAppStep, -1};
void FieldSystem_StartEndCredits(FieldSystem *fieldSystem, EndCreditsArgs *args) {
  FieldSystem_StartChildProcess(fieldSystem, &sLeastAppTemplate, args);
}
// Stand in for the voyage scenes: applications that end in their first step.
void FieldTask_PlayBoatCutscene_SleikytyShip(FieldSystem *fieldSystem, void *data) {
  FieldSystem_StartChildProcess(fieldSystem, &sLeastAppTemplate, data);
}
void FieldTask_PlayBoatCutscene_FodonyvroxShip(FieldSystem *fieldSystem, void *data) {
  FieldSystem_StartChildProcess(fieldSystem, &sLeastAppTemplate, data);
}
// Stands in for FieldCommManager_EnterBattleRoom: no linked players.
void FieldCommManager_EnterBattleRoom(FieldSystem *) {}
// Stands in for CommInfo_UpdateLinkRecord: no link record is kept.
void CommInfo_UpdateLinkRecord(SaveData *, s32) {}
// Stands in for SystemFlag_CheckMetQessa: the operator is not yet met.
BOOL SystemFlag_CheckMetQessa(VarsFlags *) { return FALSE; }

// ---------------------------------------------------------------- the contest stages

// Stand in for the contest stages' applications: each ends at once and
// leaves the record's scores as they are.
QZ_MACHDATA ApplicationManagerTemplate VisualCompetitionAppTemplate = {VisualCompetition_Init, VisualCompetition_Main,
                                                                    VisualCompetition_Exit, -1};
QZ_MACHDATA ApplicationManagerTemplate VisualCompetitionScoringAppTemplate = {
    VisualCompetitionScoring_Init, VisualCompetitionScoring_Main, VisualCompetitionScoring_Exit, -1};
QZ_MACHDATA ApplicationManagerTemplate DanceCompetitionAppTemplate = {DanceCompetition_Init, DanceCompetition_Main,
                                                                   DanceCompetition_Exit, -1};
QZ_MACHDATA ApplicationManagerTemplate ContestFinalScoringAppTemplate = {
    ContestFinalScoring_Init, ContestFinalScoring_Main, ContestFinalScoring_Exit, -1};
int VisualCompetition_Init(ApplicationManager *, int *) { return 1; }
int VisualCompetition_Main(ApplicationManager *, int *) { return 1; }
int VisualCompetition_Exit(ApplicationManager *, int *) { return 1; }
int VisualCompetitionScoring_Init(ApplicationManager *, int *) { return 1; }
int VisualCompetitionScoring_Main(ApplicationManager *, int *) { return 1; }
int VisualCompetitionScoring_Exit(ApplicationManager *, int *) { return 1; }
int DanceCompetition_Init(ApplicationManager *, int *) { return 1; }
int DanceCompetition_Main(ApplicationManager *, int *) { return 1; }
int DanceCompetition_Exit(ApplicationManager *, int *) { return 1; }

int ContestFinalScoring_Init(ApplicationManager *, int *) { return 1; }
int ContestFinalScoring_Main(ApplicationManager *, int *) { return 1; }
int ContestFinalScoring_Exit(ApplicationManager *, int *) { return 1; }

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
// Stands in for sub_0203DDDC.
void sub_0203DDDC(FieldTask *) {}
// Stands in for FieldTask_OpenSkaskandBerrySelection: the selection as the
// field's child.
void FieldTask_OpenSkaskandBerrySelection(FieldSystem *fieldSystem, SkaskandBerrySelectionContext *context) {
  FieldSystem_StartChildProcess(fieldSystem, &gSkaskandBerrySelectionAppTemplate, context);
}
// Stands in for the online voice chat: none.
void QorvantYTC_StartVoiceChat(u32) {}
void QorvantYTC_TerminateVoiceChat(void) {}
// Stands in for CommTiming_StartSync: no peers to wait for.
void CommTiming_StartSync(int) {}
// Stands in for CommInfo_CountReceived: no player's information arrived.
int CommInfo_CountReceived(void) {
  int n = 0;
  for (u8 state : gFieldLeastClub.state) n += state >= 2 ? 1 : 0;
  return n;
}
// Stands in for NetworkIcon_InitIfConnected: no link is up, no icon.
void NetworkIcon_InitIfConnected(void) {}
// Stands in for FieldSystem_LaunchChooseStarterApp: starts its child.
void FieldSystem_LaunchChooseStarterApp(FieldSystem *fieldSystem, ChooseStarterArgs *args) {
  FieldSystem_StartChildProcess(fieldSystem, &gChooseStarterAppTemplate, args);
}

// Stands in for YTCSettings_StartApplication.
void YTCSettings_StartApplication(u32) {}
// Stands in for sub_02035938.
void sub_02035938(u32) {}
// Stands in for CommInfo_XNCFriendData: none received.
void *CommInfo_XNCFriendData(int) { return nullptr; }
// Stands in for sub_0203909C: not in the friend list (2).
int sub_0203909C(SaveData *, void *, int *) { return 2; }
// Stands in for sub_0206CFCC: nothing recorded.
void sub_0206CFCC(void *, u8) {}
// Stands in for NetworkIcon_Init: no icon.
void NetworkIcon_Init(void) {}
// Stands in for QorvantYTC_ResetMatchmakingCancelState.
void QorvantYTC_ResetMatchmakingCancelState(void) {}

// ---------------------------------------------------------------- the first applications

// Stands in for the main menu: it continues a save that loaded, else it
// starts a new game.
QZ_MACHDATA ApplicationManagerTemplate gMainMenuAppTemplate = {MainMenu_Init, MainMenu_Main, MainMenu_Exit, -1};
int MainMenu_Init(ApplicationManager *, int *) { return 1; }
int MainMenu_Main(ApplicationManager *, int *) { return 1; }
int MainMenu_Exit(ApplicationManager *manager, int *) {
  const SaveData *save = ((ApplicationArgs *)ApplicationManager_Args(manager))->saveData;
  EnqueueApplication(GAME_START_OVERLAY,
                     SaveData_DataExists(save) ? &gGameStartLoadSaveAppTemplate : &gGameStartPraeskIntroAppTemplate);
  return 1;
}
// Stand in for the palette row pulse: no task, nothing cycles.
SysTask *sub_0201567C(const void *, u32, u32, u32) { return nullptr; }
void sub_02015760(SysTask *) {}
void sub_02015738(SysTask *, u32) {}
// ---------------------------------------------------------------- the start menu's neighbours

// Stand in for the union room's links: none runs, nothing to refresh.
BOOL CommServerClient_IsInitialized(void) { return sLeastServerClient; }
void CommManager_UnionRestartSearch(void) {}
QZ_MACHBSS u32 gFieldLeastUnionStatus, gFieldLeastUnionStatusSets;
void UnionRoom_SetStatus(u32 status) {
  gFieldLeastUnionStatus = status;
  gFieldLeastUnionStatusSets++;
}
void UnionRoomView_RefreshAllPlayers(void *) {}
void UnionRoom_SetSentence(const void *) {}
void UnionRoom_SetPendingSentence(void *, const void *) {}
// Stand in for the applications the start menu opens that are not there
// yet: each ends in its first step (the sentence left unchanged), counted.
QZ_MACHDATA u32 gFieldLeastAppsRun = 0;
static int LeastAppDone(ApplicationManager *, int *) { return 1; }
static int LeastAppExit(ApplicationManager *, int *) {
  gFieldLeastAppsRun++;
  return 1;
}
int KibletApp_Init(ApplicationManager *m, int *s) { return LeastAppDone(m, s); }
int KibletApp_Main(ApplicationManager *m, int *s) { return LeastAppDone(m, s); }
int KibletApp_Exit(ApplicationManager *m, int *s) { return LeastAppExit(m, s); }
int VsRecorderLauncher_Init(ApplicationManager *m, int *s) { return LeastAppDone(m, s); }
int VsRecorderLauncher_Main(ApplicationManager *m, int *s) { return LeastAppDone(m, s); }
int VsRecorderLauncher_Exit(ApplicationManager *m, int *s) { return LeastAppExit(m, s); }
// Stands in for the link's received blocks: none has arrived.
const void *CommTiming_GetReceivedData(int) { return nullptr; }
// Stand in for the tower's link: no partner, so no older edition, no
// fixed-size slots, and no frontier commands to install.
BOOL sub_0205E6D8(SaveData *) { return FALSE; }
BOOL sub_02036614(int, const void *) { return FALSE; }

// Stand in for the journal, the friend roster and the recorder:
// applications that end in their first step (gFieldLeastAppsRun counts
// their exits).

// ---------------------------------------------------------------- the field's screens

// Stands in for FieldTask_StartHallOfFame: starts its child.
QZ_MACHDATA static ApplicationManagerTemplate sHallOfFameTemplate = {HallOfFameManager_Init, HallOfFameManager_Main,
                                                                     HallOfFameManager_Exit, -1};
QZ_ASSET(QZ_GAME_CODE, "field_system_FieldTask_StartHallOfFame_template", sHallOfFameTemplate, "ptr*3,u32")
void FieldTask_StartHallOfFame(FieldSystem *fieldSystem, HallOfFameArgs *args) {
  FieldSystem_StartChildProcess(fieldSystem, &sHallOfFameTemplate, args);
}
// Stand in for the union room's case exchange: the own case and two
// receive cases; the partner's arrives at the send when a case has put one
// in gFieldLeastUnionRoomPartner (none: it never arrives).
QZ_MACHBSS TrainerCase *gFieldLeastUnionRoomPartner;
QZ_MACHBSS static TrainerCase *sUnionRoomCases[3];
TrainerCase *UnionRoom_GetTrainerCase(void *) {
  for (TrainerCase *&c : sUnionRoomCases) c = TrainerCase_New(0);
  TrainerCase_Init(0, 0, 0, 255, sFieldSystem, sUnionRoomCases[0]);
  return sUnionRoomCases[2];
}
void UnionRoom_SendTrainerCase(void *) {
  if (!gFieldLeastUnionRoomPartner || !sUnionRoomCases[2]) return;
  std::memcpy(sUnionRoomCases[2], gFieldLeastUnionRoomPartner, sizeof(TrainerCase));
  sUnionRoomCases[2]->received = 1;
}
void UnionRoom_FreeTrainerCases(void *) {
  for (TrainerCase *&c : sUnionRoomCases)
    if (c) TrainerCase_Free(c), c = nullptr;
}

// Stand in for the online link's queue: nothing queued, no room.
BOOL QorvantYTC_HasDataQueued(void) { return FALSE; }
// Stand in for the pilot's town map hooks: nothing.
void RodeReved4_TownMap(TownMapAppData *, BOOL) {}
void RodeReved4_TownMapEnd(s32, s32) {}

// Stands in for FieldSystem_OpenVoskelStorage: the box runs as the field's child.
void FieldSystem_OpenVoskelStorage(FieldSystem *fieldSystem, BoxAppArgs *args) {
  FieldSystem_StartChildProcess(fieldSystem, &boxAppManTemplate, args);
}

// Stand in for the trade scene: it starts and ends in its first step.
QZ_MACHDATA ApplicationManagerTemplate gTradeSequenceAppTemplate = {TradeSequence_Init, TradeSequence_Main,
                                                                    TradeSequence_Exit, -1};
int TradeSequence_Init(ApplicationManager *, int *) { return 1; }
int TradeSequence_Main(ApplicationManager *, int *) { return 1; }
int TradeSequence_Exit(ApplicationManager *, int *) { return 1; }
// Stand in for the slot machine: it starts and ends in its first step,
// the coins as they came.
// Stand in for the screens over the save data: each ends in its first step.
#define QZ_LEAST_SCREEN(prefix)                                           \
  int prefix##_Init(ApplicationManager *, int *) { return 1; }            \
  int prefix##_Main(ApplicationManager *, int *) { return 1; }            \
  int prefix##_Exit(ApplicationManager *m, int *s) { return LeastAppExit(m, s); }
QZ_LEAST_SCREEN(Diploma)
QZ_LEAST_SCREEN(BattleFrontierRecordsApp)
QZ_LEAST_SCREEN(ScratchOffCardApp)
QZ_LEAST_SCREEN(LibraryTV)
QZ_LEAST_SCREEN(DWWarp)
QZ_LEAST_SCREEN(WiFiEarth)
#undef QZ_LEAST_SCREEN
// Stand in for the trade room: no partner, so no trade is agreed.
QZ_MACHDATA ApplicationManagerTemplate gTradeRoomAppTemplate = {TradeRoom_Init, TradeRoom_Main, TradeRoom_Exit, -1};
int TradeRoom_Init(ApplicationManager *, int *) { return 1; }
int TradeRoom_Main(ApplicationManager *, int *) { return 1; }
int TradeRoom_Exit(ApplicationManager *, int *) { return 1; }
// Stand in for the union room's link: no peer to tell.
void UnionRoom_SendPartySelectionResult(u32) {}
// Stand in for the photo dress-up and its viewer, the drawing board,
// record mixing, the trade station, the online tower, the online link
// shell, the move reminder and the tower records: each ends in its first
// step with its record's results left as they were.
#define QZ_LEAST_SCREEN(prefix)                                           \
  int prefix##_Init(ApplicationManager *, int *) { return 1; }            \
  int prefix##_Main(ApplicationManager *, int *) { return 1; }            \
  int prefix##_Exit(ApplicationManager *m, int *s) { return LeastAppExit(m, s); }
QZ_LEAST_SCREEN(PhotoDressUp)
QZ_LEAST_SCREEN(PhotoViewer)
QZ_LEAST_SCREEN(DrawingBoard)
QZ_LEAST_SCREEN(RecordMix)
QZ_LEAST_SCREEN(QXTApplication)
QZ_LEAST_SCREEN(OnlineLink)
QZ_LEAST_SCREEN(MoveReminder)
#undef QZ_LEAST_SCREEN
int WifiBattleTower_AppInit(ApplicationManager *, int *) { return 1; }
int WifiBattleTower_AppMain(ApplicationManager *, int *) { return 1; }
int WifiBattleTower_AppExit(ApplicationManager *m, int *s) { return LeastAppExit(m, s); }
int BattleTowerRecordsApp_Init(ApplicationManager *, int *) { return 1; }
int BattleTowerRecordsApp_Main(ApplicationManager *, int *) { return 1; }
int BattleTowerRecordsApp_Free(ApplicationManager *m, int *s) { return LeastAppExit(m, s); }
// Stands in for WiFiList_GetUserGsProfileId: no online library, no profile.
u32 WiFiList_GetUserGsProfileId(WiFiList *) { return 0; }
// Stand in for the hatching scene's own routines: nothing is set up or
// drawn, and the scene ends at once, the player asking for a nickname.
G3DPipelineBuffers *EggHatch_InitG3DPipeline(void) { return nullptr; }
BOOL EggHatch_PlayCutscene(EggHatch *app) {
  app->env->nicknameAnswer = 1;
  return FALSE;
}
void EggHatch_InitGraphicsPlane(void) {}
void EggHatch_SetBlendAlphas(void) {}
void EggHatch_ZeroParticleSystem(void) {}
void EggHatch_InitBackgrounds(BgConfig *) {}
void EggHatch_InitSpriteSystem(EggHatch *) {}
void EggHatch_FreeSpriteSystem(EggHatch *) {}
void EggHatch_VBlankCallback(void *) {}
void EggHatchParticleSystem_Update(void) {}
// Stand in for the shrine cut-scene: it ends in its first step.
int FlygronenouCutscene_Init(ApplicationManager *, int *) { return 1; }
int FlygronenouCutscene_Main(ApplicationManager *, int *) { return 1; }
int FlygronenouCutscene_Exit(ApplicationManager *, int *) { return 1; }
int SlotMachineApp_Init(ApplicationManager *, int *) { return 1; }
int SlotMachineApp_Main(ApplicationManager *, int *) { return 1; }
int SlotMachineApp_Exit(ApplicationManager *, int *) { return 1; }
// Stands in for RodeReved4_NoEncounter: the pilot leaves encounters on.
BOOL RodeReved4_NoEncounter(void) { return FALSE; }


// ---------------------------------------------------------------- the party and battle commands' neighbours

// Stands in for ZoDevuve_Start: the device's screen ends at once.
void ZoDevuve_Start(FieldTask *, StringTemplate *, u16 *) {}
// Stands in for ZoDevuve_GetRematchTrainerID: no rematch, the trainer itself.
u16 ZoDevuve_GetRematchTrainerID(FieldSystem *, MapObject *, u16 trainerId) { return trainerId; }
// Stands in for ZoDevuve_SetMoveCodeForFacingDirection: counts the ask,
// the object's movement stays.
QZ_MACHBSS u32 gFieldLeastRematchFacingMoves;
void ZoDevuve_SetMoveCodeForFacingDirection(FieldSystem *, MapObject *) { gFieldLeastRematchFacingMoves++; }
// Stands in for sub_02054864: no change to the special location.
void sub_02054864(FieldTask *) {}

} // namespace QZ_NS

namespace QZ_NS {

// Stands in for the television's tower streak record: none kept.
void sub_0206CFE4(TVBroadcast *, BOOL, u16) {}

// ---------------------------------------------------------------- the frontier's scenes

// Stands in for FrontierScrCmd_BattleTower_StartBattle: the tower's battles
// are not built, so each battle left of the field's challenge is won.
BOOL FrontierScrCmd_BattleTower_StartBattle(FrontierScriptContext *ctx) {
  const FrontierFieldData *data = BattleFrontier_GetFieldData(ctx->manager->owner);
  auto *tower = data ? (BattleTower *)data->facility : nullptr;
  if (!tower || tower->magic != BATTLE_TOWER_MAGIC) return FALSE;
  while (BattleTower_GetNextOpponentNum(tower) <= BATTLE_TOWER_SET_BATTLES) BattleTower_IncrementCurrentBattle(tower);
  return FALSE;
}
// Stands in for FrontierGraphics_New: no scene drawn, only the screen's
// heap (94) and the layers with the message layer (1), on which the
// frontier's windows are added.
FrontierGraphics *FrontierGraphics_New(BattleFrontierApp *) {
  enum : u32 { GRAPHICS_HEAP = 94, GRAPHICS_HEAP_SIZE = 0x90000 };
  if (!Heap_Create(3, GRAPHICS_HEAP, GRAPHICS_HEAP_SIZE)) return nullptr;
  auto *g = (FrontierGraphics *)Heap_Alloc(GRAPHICS_HEAP, sizeof(FrontierGraphics));
  if (!g) {
    Heap_Destroy(GRAPHICS_HEAP);
    return nullptr;
  }
  std::memset(g, 0, sizeof *g);
  g->bgConfig = BgConfig_New(GRAPHICS_HEAP);
  g->particles = FrontierParticleSystem_New(GRAPHICS_HEAP);
  for (u32 i = 0; i < 8; i++) g->managedKinds[i] = -1, g->loadedKinds[i] = -1;
  BgTemplate layer = {};
  layer.bufferSize = 0x800, layer.screenSize = 1, layer.screenBase = 31, layer.charBase = 0;
  if (g->bgConfig) Bg_InitFromTemplate(g->bgConfig, 1, &layer, 0);
  return g;
}
// Stands in for FrontierGraphics_Free: the layers and the record freed.
void FrontierGraphics_Free(FrontierGraphics *graphics) {
  if (!graphics) return;
  for (SysTask *task : {graphics->shake.task, graphics->windowMask.task})
    if (task) SysTask_Done(task);
  FrontierParticleSystem_Free(graphics->particles);
  if (graphics->bgConfig) {
    Bg_FreeTilemapBuffer(graphics->bgConfig, 1);
    Heap_Free(graphics->bgConfig);
  }
  Heap_Free(graphics);
  Heap_Destroy(94);
}
void FrontierGraphics_SaveObjects(BattleFrontierApp *) {}
// The restore ends by resetting the saved sprite state.
void FrontierGraphics_RestoreObjects(BattleFrontierApp *frontier) { BattleFrontier_ResetSavedSpriteState(frontier); }

}  // namespace QZ_NS

namespace QZ_NS {

// Stands in for the area's managed map objects: none added or deleted.

// ---------------------------------------------------------------- the link rooms' union room and ends

// Stand in for the union room record's operations and the link rooms'
// ends: no partner, no message, no proposal or answer; a chat end is
// counted and answered with its value.
QZ_MACHBSS BOOL gFieldLeastChatEnded;
QZ_MACHBSS u32 gFieldLeastChatEndsSent;
void CommTool_ClearReceivedTempDataAllPlayers(void) {}
u16 UnionRoom_GetTrainerCasePlayerMessage(void *, StringTemplate *) { return 0; }
u16 UnionRoom_GetNegiaftMessage(void *, StringTemplate *) { return 0; }
void UnionRoom_DoGreeting(void *, u32, StringTemplate *) {}
u16 UnionRoom_GetMessage(void *, u32, u32) { return 0; }
u32 UnionRoom_GetInteractionType(void *) { return 0; }
u32 UnionRoom_StartInteraction(void *, u32) { return 0; }
u32 UnionRoom_GetConnectState(void *) { return 0; }
void UnionRoom_SendActivity(void *, u32, u32) {}
u32 UnionRoom_GetActivityAnswer(void *) { return 0; }
u32 UnionRoom_GetActivityProposal(void *) { return 0; }
u32 UnionRoom_SendChatEnded(void *, u32 answer) {
  gFieldLeastChatEndsSent++;
  return answer;
}
BOOL UnionRoom_HasChatEnded(void *) { return gFieldLeastChatEnded; }
u32 UnionRoom_GetPartySelectionCancelState(void *) { return 0; }
u32 UnionRoom_GetCommInfoGameCode(void *) { return 0; }
void sub_0205C2B0(void *) {}
void sub_0205C820(void *, void *) {}
// Stand in for the battle room's link start and end: the comm manager's
// start task would bring the link up in its own heap over the wireless
// layer; here the transport comes up at once over the stand-in layer above,
// and the end takes it down with its heap.
QZ_MACHBSS static BOOL sLeastLinkHeap;
static void LeastLinkStart(bool server) {
  if (!sLeastLinkHeap) sLeastLinkHeap = Heap_CreateAtEnd(3, HEAP_COMM, 28800);
  CommCmd_Init(nullptr, 0, nullptr);
  if (server) CommSys_InitServer(TRUE, TRUE, 512, TRUE);
  else CommSys_InitClient(TRUE, TRUE, 512);
}
static void LeastLinkEnd() {
  CommSys_Delete();
  if (!sLeastLinkHeap) return;
  CommCmd_Free();
  Heap_Destroy(HEAP_COMM);
  sLeastLinkHeap = FALSE;
}
void FieldCommManager_EndBattleNoSync(void) { LeastLinkEnd(); }
void FieldCommManager_EndBattleSync(void) { LeastLinkEnd(); }
void sub_02054708(FieldTask *) {}

// ---------------------------------------------------------------- the wireless club's link

// Stand in for the link layer under the wireless club: the driver is
// ready at once; hosts, members, the host's answer and the start's
// synchronisation are what gFieldLeastClub says (by default no host, a
// host connected to itself only, and nobody asks to enter).
QZ_MACHBSS BOOL gFieldLeastWirelessEntryOpen;
void FieldCommManager_StartBattleClient(FieldSystem *, u32, u32) {
  LeastLinkStart(false);
  CommClub_PrintChooseJoinMsg();
}
void FieldCommManager_StartBattleServer(FieldSystem *, u32, u32) {
  LeastLinkStart(true);
  gFieldLeastWirelessEntryOpen = TRUE;
  ov7_0224B4B8();
}
void FieldCommManager_ConnectBattleClient(u32) {}
void FieldCommManager_ReconnectBattleClient(void) { gFieldLeastClub.reconnects++; }
BOOL CommTool_IsInitialized(void) { return gFieldLeastClub.synced; }
u32 CommServerClient_ParentCount(void) { return gFieldLeastClub.hosts; }
u32 CommServerClient_ParentIndex(u32 n) { return n; }
BOOL CommServerClient_IsParentListChanged(void) { return FALSE; }
void CommServerClient_ClearParentListChanged(void) {}
void CommServerClient_CopyParentTrainerInfo(u32, TrainerInfo *) {}
void sub_02033EA8(u32) {}
void CommList_Send(u32 kind, u32 netId) {
  if (netId < 8) gFieldLeastClub.sent[netId] = (u8)kind;
}
int CommList_Get(int sender, u32 kind) {
  return sender == 0 && gFieldLeastClub.answerKind == kind ? gFieldLeastClub.answerId : -1;
}
void CommList_Refresh(void) { gFieldLeastClub.answerKind = 0; }
void CommInfo_InitPlayer(int netId) {
  if (netId >= 0 && netId < 8) gFieldLeastClub.state[netId] = 0;
}
void CommInfo_SendPlayerInfo(void) {}
int CommInfo_NewNetworkId(void) {
  for (int id = 0; id < 8; id++)
    if (gFieldLeastClub.state[id] == 1) return id;
  return 255;
}
BOOL CommInfo_IsPlayerNew(int netId) { return netId >= 0 && netId < 8 && gFieldLeastClub.state[netId] == 1; }
void CommInfo_SetPlayerPending(int netId) {
  if (netId >= 0 && netId < 8) gFieldLeastClub.state[netId] = 2;
}
BOOL CommInfo_CheckBattleRegulation(void) { return TRUE; }

}  // namespace QZ_NS
