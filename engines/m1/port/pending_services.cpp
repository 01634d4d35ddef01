// Least forms of the services the built units of engine M1 call and whose
// units or subsystems are not built yet, one per operation. Each does
// nothing, or the least its callers rely on, until its own unit is built
// (its definition there then replaces the entry here).
#include <cstdio>
#include <cstring>

#include "host/asset.h"
#include "host/frame_hooks.h"
#include "os/os_init.h"
#include "os/os_irq.h"
#include "os/os_thread.h"
#include "base/machine_mem.h"

#include "host/pilot.h"

#include "m1/actor_save.h"
#include "m1/bg_sys.h"
#include "m1/battle_video.h"
#include "m1/actor_terrain_effect.h"
#include "m1/field_actor.h"
#include "m1/entrance_camera.h"
#include "m1/field_camera.h"
#include "m1/field_3d_cutin.h"
#include "m1/field_g3d.h"
#include "m1/field_effects.h"
#include "m1/fldeff_surf.h"
#include "m1/field_waterfall.h"
#include "m1/encount_effect.h"
#include "m1/field_nogrid_mapper.h"
#include "m1/field_player_rail.h"
#include "m1/field_billboard_actor.h"
#include "m1/field_player.h"
#include "m1/field_actor_movecode.h"
#include "m1/field_player_grid.h"
#include "m1/field_task.h"
#include "m1/event_data.h"
#include "m1/event_mapchange.h"
#include "m1/event_work.h"
#include "m1/field_seamless.h"
#include "m1/field_subscreen.h"
#include "m1/field_transition.h"
#include "m1/field_ui_events.h"
#include "m1/field_g3d_mapper.h"
#include "m1/fieldmap.h"
#include "m1/field_map_control.h"
#include "m1/game_entry.h"
#include "m1/game_services.h"
#include "m1/game_start.h"
#include "m1/game_sync_settings.h"
#include "m1/xnc_rap.h"
#include "m1/game_system.h"
#include "m1/hall_of_fame.h"
#include "m1/heap.h"
#include "m1/key.h"
#include "m1/field_menu.h"
#include "m1/main.h"
#include "m1/misc_save.h"
#include "m1/net_command.h"
#include "m1/net_dev_wireless.h"
#include "m1/net_handle.h"
#include "m1/net_irc.h"
#include "m1/net_queue.h"
#include "m1/ovl.h"
#include "m1/net_state.h"
#include "m1/qjl_net.h"
#include "m1/play_time.h"
#include "m1/save_control.h"
#include "m1/services.h"
#include "m1/strbuf.h"
#include "m1/ui.h"
#include "m1/halox_save.h"
#include "m1/player_info.h"
#include "m1/survey_save.h"
#include "m1/player_save.h"
#include "m1/vm.h"
#include "m1/snd_mic.h"
#include "m1/vosk_voice.h"
#include "m1/vsk.h"
#include "m1/weather.h"
#include "m1/field_weather.h"
#include "m1/wih.h"
#include "m1/respawn.h"
#include "m1/event_mapchange_forest.h"
#include "m1/event_rail_slipdown.h"
#include "m1/resort.h"

namespace QZ_NS {

// ---------------------------------------------------------------- the port's event hooks

// Stands in for Field_GetMenuType: no field menu; the ordinary one everywhere.
u32 Field_GetMenuType(GameData *, EventWork *, u32) { return 0; }
// The slide down a rail slope (overlay 63) is not built: no slide runs, so
// it is over at once.
// Stands in for RailSlipdown_Create: no slide record.
RailSlipdown *RailSlipdown_Create(GSYS *, Field *, FldActor *, BOOL) { return nullptr; }
// Stands in for RailSlipdown_Delete: nothing to free.
void RailSlipdown_Delete(RailSlipdown *) {}
// Stands in for RailSlipdown_IsDone: done.
BOOL RailSlipdown_IsDone(RailSlipdown *) { return TRUE; }
// Stands in for EventMapChangeCommWarp_Callback: no link warps; done at once.
int EventMapChangeCommWarp_Callback(GameEvent *, int *, void *) { return GAME_EVENT_FINISHED; }
// The link layer's side of the shared forest: no link runs, so there is no
// intrude work and every mark it would keep is dropped.
// Stands in for EventTessariWarpIn_CheckAllowed: nothing forbids the forest.
BOOL EventTessariWarpIn_CheckAllowed(GSYS *) { return TRUE; }
// Stands in for IntrudeComm_GetWork: no intrude work.
void *IntrudeComm_GetWork(GameCommSys *) { return nullptr; }
// Stands in for IntrudeComm_IsBusy: no exchange runs.
BOOL IntrudeComm_IsBusy(void *) { return FALSE; }
// Stands in for IntrudeComm_GetLinkStatus: no link (0).
u32 IntrudeComm_GetLinkStatus(GameCommSys *) { return 0; }
// Stands in for IntrudeComm_GetTargetIndex: the first player.
u32 IntrudeComm_GetTargetIndex(void *, void *) { return 0; }
// Stands in for IntrudeComm_SetWarping: no mark kept.
void IntrudeComm_SetWarping(void *, u32) {}
// Stands in for IntrudeComm_SetVisitTarget: no mark kept.
void IntrudeComm_SetVisitTarget(void *, u32) {}
// Stands in for IntrudeComm_MarkSelfEntering: no mark kept.
void IntrudeComm_MarkSelfEntering(void *, void *) {}
// Stands in for IntrudeComm_ResolveVersion: an edition code stands for
// itself, any other reads as Lunvane's (20).
u32 IntrudeComm_ResolveVersion(u32 code, u32) { return code == 21 ? 21 : 20; }
// Stands in for IntrudeComm_SetPlayerLook: the look is the player's own.
void IntrudeComm_SetPlayerLook(void *, GSYS *, u32, u32, u32) {}
// Stands in for addVskToParty: the creature joins the party with chance's
// ids and personality; the creature index is not told.
BOOL addVskToParty(GameData *gd, const VskPartyRequest *request) {
  auto *party = (VoskParty *)GameData_GetParty(gd);
  PartyVsk *c = VoskParty_NewVsk(request->species, request->level, VSK_TID_RANDOM, VSK_IVS_RANDOM, VSK_PID_RANDOM,
                                 request->heap);
  const BOOL added = VoskParty_AddVsk(party, c);
  QJL_HeapFree(c);
  return added;
}

// ---------------------------------------------------------------- the 2D and 3D library, save core and net layer


// ---------------------------------------------------------------- the game system



// ---------------------------------------------------------------- the game system's neighbours

// Stands in for GetZoneTownMapZone: no town map; a zone stands for itself.
u32 GetZoneTownMapZone(GameData *, u32 zone) { return zone; }
// Stands in for UnionRoom_BootComm: no link room communication.
void UnionRoom_BootComm(GSYS *) {}
// Stands in for setBuildingEnterVBlankCallback: no zoom of the captured picture.
void setBuildingEnterVBlankCallback(void) {}
// Stands in for resetBuildingEnterVBlankCallback: no callback to remove.
void resetBuildingEnterVBlankCallback(void) {}
// Stands in for MsgBGPrinter_IsSetupDone: no printer to wait for.
BOOL MsgBGPrinter_IsSetupDone(void *) { return TRUE; }
// Stands in for MsgBGPrinter_LoadWindowGraphicsStep: no printer's windows.
void MsgBGPrinter_LoadWindowGraphicsStep(void *, u32) {}
// Stands in for GameBeacon_BroadcastEggReceived: no beacon is queued.
void GameBeacon_BroadcastEggReceived(void) {}
// Stands in for FieldScript_CallOnZoneInit: no zone scripts.
void FieldScript_CallOnZoneInit(GSYS *, u32) {}
// Stands in for EventScriptCall_Start: no scripts run.
void EventScriptCall_Start(GameEvent *, u32, void *, u32, HeapID) {}
// Stands in for EventGameOpening_Create: no opening yet.
GameEvent *EventGameOpening_Create(GSYS *, GameSysProcData *) { return nullptr; }
// Stands in for EventFieldFirst_Create: no first field yet.
GameEvent *EventFieldFirst_Create(GSYS *) { return nullptr; }
// Stands in for the zone-access applier: 1 opens, 0 closes both edition zones.
void CityState_ApplyZoneAccess(const u8 *state) {
  const u16 access = (u16)(state[2] | state[3] << 8);
  if (access <= 1) {
    SetAllowVersionSpecificZone(0, access);
    SetAllowVersionSpecificZone(1, access);
  }
}
// Stands in for probabilityLoop: each slot's first offered chance entry
// within the two levels' sum that its chance lets through.
void probabilityLoop(void *block) {
  u8 *b = (u8 *)block;
  const u32 sum = (u32)(b[12] | b[13] << 8) + (u32)(b[14] | b[15] << 8);
  for (u32 slot = 0; slot < LINK_PASS_POWER_SLOTS; slot++) {
    b[6 + slot] = 0;
    for (u32 i = 0; i < PASS_POWER_CHANCES; i++) {
      const u8 *e = hall_of_fame_sPassPowerChances[i];
      if (e[0] != slot || e[1] > sum || !(e[3] & PASS_POWER_OFFERED)) continue;
      if (e[2] != 100 && e[2] < QJL_RandomLC(101)) continue;
      b[slot] = (u8)i;
      break;
    }
  }
}
// Stands in for VisitorTown_InitState: word 0 clear, town state 2, the
// resident records clear.
void VisitorTown_InitState(void *block) {
  std::memset(block, 0, 8 + VISITOR_TOWN_RESIDENTS * VISITOR_TOWN_RESIDENT_SIZE);
  ((u8 *)block)[2] = 2;
}
// Stands in for VisitorTown_ClearList: all ten empty.
void VisitorTown_ClearList(s16 *list) { std::memset(list, 0xFF, 10 * sizeof *list); }
// Stands in for VisitorTown_InitCounter: cleared, the second word 10.
void VisitorTown_InitCounter(u8 *counter) {
  std::memset(counter, 0, 4);
  counter[2] = 10;
}
// ---------------------------------------------------------------- the actors' movement, commands and draw side
// Stands in for FieldActorMovecode_InitEventTypeProcThunk: no event-type process.
void FieldActorMovecode_InitEventTypeProcThunk(FldActor *) {}
// Stands in for FieldActorMovecode_UpdateEventTypeProc: the movement code keeps every frame.
BOOL FieldActorMovecode_UpdateEventTypeProc(FldActor *) { return FALSE; }
// ---------------------------------------------------------------- the field effects
// Stands in for MsgBGPrinter_DrawTalkSys: no talk windows.
void MsgBGPrinter_DrawTalkSys(void *) {}
// Stands in for UnionEff_Draw: no link-room effect.
void UnionEff_Draw(UnionEff *) {}
// Stands in for FieldMsgBG_ResetLayer: the field has no message layer yet.
void FieldMsgBG_ResetLayer(void *) {}
// Stands in for FieldMsgPrinter_RequestFrameReload: the field has no message printer yet.
void FieldMsgPrinter_RequestFrameReload(void *) {}
// Stands in for RailActor_GetDrawOffsetByDir: no rails; the grid direction's vector.
void RailActor_GetDrawOffsetByDir(FldActor *, u32 dir, VEC_Fx16 *out) {
  static constexpr s16 kX[4] = {0, 0, -4096, 4096}, kZ[4] = {-4096, 4096, 0, 0};
  *out = {kX[dir & 3], 0, kZ[dir & 3]};
}
// Stands in for FieldWaterfallTCB_Callback: the ride is over at once; the
// player has landed.
void FieldWaterfallTCB_Callback(QJL_TCB *, void *work) {
  auto *w = (FieldWaterfallTCBWork *)work;
  if (w->end) return;
  FieldPlayer_SetVerticalMoveOnlyFlag(w->player, 1);
  w->end = 1;
}
// Stands in for EncountSystem_NotifySpecialEncountEffect: no special encounter.
void EncountSystem_NotifySpecialEncountEffect(void *, u32) {}
// Stands in for FieldActorMove_SetHideEffect: the hiding codes keep no link.
void FieldActorMove_SetHideEffect(FldActor *, FieldTerrainEffectTCB *) {}
// Stands in for GymKeslaeka_ApplySwitch: the gym's switch table is not built; no line changes.
void GymKeslaeka_ApplySwitch(Field *, u32, u32) {}



// Stands in for the boot screens: they end at once.
static int EndsAtOnce(QJL_Proc *, int *, void *, void *) { return 1; }
// Stands in for the title screen: it waits.
static int Waits(QJL_Proc *, int *, void *, void *) { return 0; }
QZ_MACHDATA PROC_FUNCTIONS BOOT_SCREENS_PROC_FUNCTIONS = {EndsAtOnce, EndsAtOnce, EndsAtOnce};
QZ_MACHDATA PROC_FUNCTIONS DEMO_PROC_FUNCTIONS = {EndsAtOnce, EndsAtOnce, EndsAtOnce};
QZ_MACHDATA PROC_FUNCTIONS TITLE_PROC_FUNCTIONS = {EndsAtOnce, Waits, EndsAtOnce};

// Stands in for the intro scene's procedures: the first run starts the background save, the run
// after the name entry waits for it; no name is asked again.
static int PortIntro_Step(QJL_Proc *, int *, void *, void *) { return 1; }
static int PortIntro_Init(QJL_Proc *, int *, void *param, void *) {
  auto *p = (IntroParam *)param;
  if (p && p->mode == INTRO_MODE_FIRST && p->intr) SaveControlIntr_Start(p->intr);
  return 1;
}
static int PortIntro_Main(QJL_Proc *, int *, void *param, void *) {
  auto *p = (IntroParam *)param;
  return !p || p->mode != INTRO_MODE_AFTER_NAME || !p->intr || SaveControlIntr_IsDone(p->intr);
}
QZ_MACHDATA PROC_FUNCTIONS INTRO_PROC_FUNCTIONS = {PortIntro_Init, PortIntro_Main, PortIntro_Step};
// Stands in for the name entry's procedures: the entered name is the kit's, "ABCDEFG".
static int PortNameEntry_Main(QJL_Proc *, int *, void *param, void *) {
  const u16 name[PLAYER_NAME_MAX] = {0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47};
  if (param) QJL_StrBufCopyString(((NameEntryParam *)param)->name, name, PLAYER_NAME_MAX);
  return 1;
}
QZ_MACHDATA PROC_FUNCTIONS NAME_ENTRY_PROC_FUNCTIONS = {PortIntro_Step, PortNameEntry_Main, PortIntro_Step};

// Stands in for the online login of overlay 115: logged in at once.
static int PortSyncLogin_Step(QJL_Proc *, int *, void *param, void *) {
  if (param && ((GameSyncLoginParam *)param)->result) *((GameSyncLoginParam *)param)->result = 0;
  return 1;
}
QZ_MACHDATA PROC_FUNCTIONS WIFILOGIN_PROC_FUNCTIONS = {PortSyncLogin_Step, PortIntro_Step, PortIntro_Step};
// Stands in for the online logout of overlay 115: ends at once.
QZ_MACHDATA PROC_FUNCTIONS WIFILOGOUT_PROC_FUNCTIONS = {PortIntro_Step, PortIntro_Step, PortIntro_Step};
// Stands in for BrMain_ProcInit (the battle recorder, overlay 187): done.
int BrMain_ProcInit(QJL_Proc *, int *, void *, void *) { return 1; }
// Stands in for BrMain_ProcMain: ends at once, leaving result 0.
int BrMain_ProcMain(QJL_Proc *, int *, void *, void *) { return 1; }
// Stands in for BrMain_ProcExit: nothing to free.
int BrMain_ProcExit(QJL_Proc *, int *, void *, void *) { return 1; }
// Stands in for the sync process of overlay 123: done at once.
static int PortSync_Step(QJL_Proc *, int *, void *param, void *) {
  if (param && ((GameSyncParam *)param)->done) *((GameSyncParam *)param)->done = 1;
  return 1;
}
QZ_MACHDATA PROC_FUNCTIONS GAMESYNC_PROC_FUNCTIONS = {PortSync_Step, PortIntro_Step, PortIntro_Step};

// ---------------------------------------------------------------- the field's visitor town and terrain animation
// ---------------------------------------------------------------- the area data, actor colours and 3D objects
// ---------------------------------------------------------------- the field's tasks, controllers and gimmicks
// Stands in for IntrudeField_GetBasePlayerGender: no intrude session; sex 0.
u32 IntrudeField_GetBasePlayerGender(GameCommSys *) { return 0; }

// ---------------------------------------------------------------- the player's neighbours
// Stands in for FldActSys_GetBlActMode: the billboard layer's mode 0.
u8 FldActSys_GetBlActMode(FldActor *) { return 0; }

// The lower screen's panels (overlays 29-35, the intrude panel, the save
// report and the field menu): none is built, so a panel has no work, draws
// nothing and starts no event.
// Stands in for HaloxSw_Create: no hub panel.
HaloxSw *HaloxSw_Create(HaloxSettings *, FieldSubscreen *, GSYS *, BOOL) { return nullptr; }
// Stands in for HaloxSw_CreateWithCallback: no hub panel and no power-on animation, so the callback runs at once.
HaloxSw *HaloxSw_CreateWithCallback(HaloxSettings *, FieldSubscreen *, GSYS *, FieldSubscreenCallback callback,
                                    void *argument, BOOL) {
  if (callback) callback(argument);
  return nullptr;
}
// Stands in for HaloxSw_Update: nothing to run.
void HaloxSw_Update(HaloxSw *, BOOL) {}
// Stands in for HaloxSw_Reload: no panel answers the switch-off.
BOOL HaloxSw_Reload(HaloxSw *) { return FALSE; }
// Stands in for HaloxSw_CheckEvent: no event.
GameEvent *HaloxSw_CheckEvent(HaloxSw *, BOOL, FieldSubscreen *) { return nullptr; }
// Stands in for HaloxSw_Draw: nothing drawn.
void HaloxSw_Draw(HaloxSw *) {}
// Stands in for HaloxSw_Free: nothing made.
void HaloxSw_Free(HaloxSw *) {}
// Stands in for NoHalox_Create: no panel.
NoHalox *NoHalox_Create(FieldSubscreen *, GSYS *) { return nullptr; }
// Stands in for NoHalox_Update: nothing to run.
void NoHalox_Update(NoHalox *, BOOL) {}
// Stands in for NoHalox_Draw: nothing drawn.
void NoHalox_Draw(NoHalox *) {}
// Stands in for NoHalox_Free: nothing made.
void NoHalox_Free(NoHalox *) {}
// Stands in for UnionSubdisp_Create: no panel.
UnionSubdisp *UnionSubdisp_Create(GSYS *) { return nullptr; }
// Stands in for UnionSubdisp_Update: nothing to run.
void UnionSubdisp_Update(UnionSubdisp *, BOOL) {}
// Stands in for UnionSubdisp_UpdateAltFrame: nothing to run.
void UnionSubdisp_UpdateAltFrame(UnionSubdisp *, BOOL) {}
// Stands in for UnionSubdisp_Free: nothing made.
void UnionSubdisp_Free(UnionSubdisp *) {}
// Stands in for UnionMain_IsIdle: no link-room session, so always idle.
BOOL UnionMain_IsIdle(GSYS *) { return TRUE; }
// Stands in for IntrudeSubdisp_Create: no panel.
IntrudeSubdisp *IntrudeSubdisp_Create(GSYS *) { return nullptr; }
// Stands in for IntrudeSubdisp_Update: nothing to run.
void IntrudeSubdisp_Update(IntrudeSubdisp *, BOOL) {}
// Stands in for IntrudeSubdisp_UpdateAltFrame: nothing to run.
void IntrudeSubdisp_UpdateAltFrame(IntrudeSubdisp *, BOOL) {}
// Stands in for IntrudeSubdisp_CheckEvent: no event.
GameEvent *IntrudeSubdisp_CheckEvent(IntrudeSubdisp *, BOOL) { return nullptr; }
// Stands in for IntrudeSubdisp_Free: nothing made.
void IntrudeSubdisp_Free(IntrudeSubdisp *) {}
// Stands in for BeaconView_Init: no panel.
BeaconView *BeaconView_Init(GSYS *, FieldSubscreen *) { return nullptr; }
// Stands in for BeaconView_Update: nothing to run.
void BeaconView_Update(BeaconView *, BOOL) {}
// Stands in for BeaconView_UpdateAltFrame: nothing to run.
void BeaconView_UpdateAltFrame(BeaconView *, BOOL) {}
// Stands in for BeaconView_CheckEvent: no event.
GameEvent *BeaconView_CheckEvent(BeaconView *, BOOL) { return nullptr; }
// Stands in for BeaconView_Free: nothing made.
void BeaconView_Free(BeaconView *) {}
// Stands in for Dowsing_Create: no panel.
Dowsing *Dowsing_Create(HeapID, FieldSubscreen *, Field *) { return nullptr; }
// Stands in for Dowsing_Update: nothing to run.
void Dowsing_Update(Dowsing *, BOOL) {}
// Stands in for Dowsing_UpdateAltFrame: nothing to run.
void Dowsing_UpdateAltFrame(Dowsing *, BOOL) {}
// Stands in for Dowsing_Free: nothing made.
void Dowsing_Free(Dowsing *) {}
// Stands in for Report_Create: no panel; only its text layer (frame 6, set up
// as the menu's layer), on which the save report writes.
Report *Report_Create(GSYS *, HeapID) {
  QJL_BGSysCreateBG(REPORT_TEXT_LAYER, &field_subscreen_sFieldMenuBGSetup, 0);
  QJL_BGSysClearScr(REPORT_TEXT_LAYER);
  return nullptr;
}
// Stands in for Report_Update: nothing to run.
void Report_Update(Report *) {}
// Stands in for Report_UpdateAltFrame: nothing to run.
void Report_UpdateAltFrame(Report *) {}
// Stands in for Report_Free: the text layer let go.
void Report_Free(Report *) { QJL_BGSysReleaseBG(REPORT_TEXT_LAYER); }
// Stands in for Report_IsReady: ready at once, so a save never waits on it.
BOOL Report_IsReady(Report *) { return TRUE; }
// Stands in for Report_InitSave: no bar.
void Report_InitSave(Report *) {}
// Stands in for Report_StartBar: no bar.
void Report_StartBar(Report *) {}
// Stands in for Report_IsBarFull: full at once.
BOOL Report_IsBarFull(Report *) { return TRUE; }
// Stands in for Report_StopBar: no bar.
void Report_StopBar(Report *) {}
// Stands in for Report_IsLargeSave: never a large save.
BOOL Report_IsLargeSave(Report *) { return FALSE; }
// Stands in for HaloxPowerOnOff_Create: no panel.
HaloxPowerOnOff *HaloxPowerOnOff_Create(FieldSubscreen *, GSYS *, HeapID) { return nullptr; }
// Stands in for HaloxPowerOnOff_Update: nothing to run.
void HaloxPowerOnOff_Update(HaloxPowerOnOff *, BOOL) {}
// Stands in for HaloxPowerOnOff_Free: nothing made.
void HaloxPowerOnOff_Free(HaloxPowerOnOff *) {}
// The button the field menu's stand-in picks on A (a case chooses it).
QZ_MACHDATA u32 PortFieldMenu_button = 0;
struct PortFieldMenu {
  FieldSubscreen *lower;
  u32 button;
};
// Stands in for FieldMenu_Create: no buttons drawn; a record of the lower
// screen and the button the pad picks.
FieldMenu *FieldMenu_Create(HeapID, HeapID heap, FieldSubscreen *s, Field *, BOOL) {
  auto *m = (PortFieldMenu *)QJL_HeapAllocate(heap, sizeof(PortFieldMenu), TRUE, __FILE_NAME__, __LINE__);
  m->lower = s;
  m->button = PortFieldMenu_button;
  return (FieldMenu *)m;
}
// Stands in for FieldMenu_GetMenuType: the zone's menu kind as the field's
// own stand-in gives it.
u32 FieldMenu_GetMenuType(GameData *gd, EventWork *work, u32 zone) { return Field_GetMenuType(gd, work, zone); }
// Stands in for FieldMenu_LoadBar: no bar.
void FieldMenu_LoadBar(HeapID, BOOL) {}
// Stands in for FieldMenu_Update: A chooses the case's button (answer 3), B
// closes the menu (answer 4).
void FieldMenu_Update(FieldMenu *menu) {
  auto *m = (PortFieldMenu *)menu;
  const u32 keys = GCTX_HIDGetPressedKeys();
  if (!m || FieldSubscreen_GetReturnSubscreen(m->lower)) return;
  if (keys & KEY_A) FieldSubscreen_SaveReturnSubscreen(m->lower, 3);
  else if (keys & KEY_B) FieldSubscreen_SaveReturnSubscreen(m->lower, 4);
}
// Stands in for FieldMenu_UpdateAltFrame: nothing to run.
void FieldMenu_UpdateAltFrame(FieldMenu *) {}
// Stands in for FieldMenu_Free: the record let go.
void FieldMenu_Free(FieldMenu *menu) {
  if (menu) QJL_HeapFree(menu);
}
// Stands in for FieldMenu_GetSelectedButton: the button the pad picks.
u32 FieldMenu_GetSelectedButton(FieldMenu *menu) { return menu ? ((PortFieldMenu *)menu)->button : 0; }
// Stands in for FieldMenu_SetSelectedButton: the cursor kept.
void FieldMenu_SetSelectedButton(FieldMenu *menu, u32 button) {
  if (menu) ((PortFieldMenu *)menu)->button = button;
}
// Stands in for MsgBGPrinter_LoadWindowGraphics: no message printer.
void MsgBGPrinter_LoadWindowGraphics(u8, HeapID) {}
// Stands in for setAlphaBlend_wrapper: no message printer's blend.
void setAlphaBlend_wrapper(BOOL) {}

} // namespace QZ_NS
