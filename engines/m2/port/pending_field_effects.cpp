// Least forms of the services of the field effects and the field UI that the
// built units call, one per operation. Each does nothing, or the least its
// callers rely on, until its own subsystem is built (its definition there then
// replaces the entry here).
#include <cstring>

#include "host/asset.h"
#include "host/frame_hooks.h"
#include "os/os_irq.h"
#include "os/os_system.h"
#include "base/machine_mem.h"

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
#include "m2/player_save.h"
#include "m2/proc.h"
#include "m2/save_data.h"
#include "m2/scrcmd_other.h"
#include "m2/field_async_proc.h"
#include "m2/services.h"
#include "m2/script_helpers.h"
#include "m2/field_trade.h"
#include "m2/field_ui_events.h"
#include "m2/field_cruise_ruins.h"
#include "m2/vsk_util.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/msgdata.h"
#include "m2/app_task_menu.h"
#include "m2/strbuf.h"
#include "m2/script_msg.h"
#include "m2/talk_msg_win.h"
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
#include "m2/field_actor_grid.h"
#include "m2/field_acmd.h"
#include "m2/field_chunk_accessor.h"
#include "m2/field_script.h"
#include "m2/demo3d.h"
#include "m2/pleasure_boat.h"
#include "m2/scrcmd_gates_centres.h"
#include "m2/scrcmd_map_events.h"
#include "m2/scrcmd_sp_vosk.h"
#include "m2/scrcmd_totusky_forest.h"
#include "m2/rtc_cache.h"
#include "m2/ruder_edazu_floor.h"
#include "m2/symbol_map.h"
#include "m2/musical_program.h"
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
#include "m2/field_effects.h"
#include "pending_procs.h"

namespace QZ_NS {

// ---------------------------------------------------------------- save layer

// Stands in for reloading the special-encounter settings: none kept.
void EffectEncount_LoadSetting(EncSys *, EncountState *) {}
// Stand in for the lower screen's mode: mode 0, kept.
u32 FieldSubscreen_GetScreenID(FieldSubscreen *) { return 0; }
void FieldSubscreen_ReqChange(FieldSubscreen *, u32) {}

// ---------------------------------------------------------------- game system's neighbours

// Stands in for the place name shown on continuing: none.
void BeginContinuePlaceNameDisp(FieldPlaceName *, u32) {}
// Stands in for the place name of a zone walked into: none shown.
void PlaceName_OnZoneChange(FieldPlaceName *, u32) {}

// ---------------------------------------------------------------- field scripts and UI

// Stands in for the field menu's kind: the ordinary menu, which saves.
u32 FieldMenu_GetMenuType(GameData *, EventWork *, u32) { return 0; }

// A tournament type name: no strings yet.
void LoadQWTTournamentTypeText(HeapID, u32, QJL_StrBuf *) {}

// ---------------------------------------------------------------- records' neighbours


// ---------------------------------------------------------------- applications and events the script commands start

// Stands in for dropping the close-up talk display: none shown.
void FaceUp_FreeNow(Field *) {}
// Stand in for the surf and waterfall rides: no task, over at once.
void *FieldSurfTCB_Create(void *, u16, u32, HeapID) { return nullptr; }
BOOL FieldSurfTCB_CheckEnd(void *) { return TRUE; }
void FieldSurfTCB_Free(void *) {}
BOOL FieldWaterfallTCB_CheckEnd(void *) { return TRUE; }
void FieldWaterfallTCB_Free(void *) {}
// The waterfall climb task: none yet, so the climb ends at once.
void *FieldWaterfallTCB_Create(void *, u16, u16, u16) { return nullptr; }

// The place name shown on arrival by air: nothing shown yet.
void PlaceName_ShowForZone(FieldPlaceName *, u32) {}


// ---------------------------------------------------------------- game clear and lost battle's neighbours

// Stands in for switching the lower screen at once.
void FieldSubscreen_ChangeImm(FieldSubscreen *, u32) {}
// Stands in for the lower screen's change with a call back: done at once.
void FieldSubscreen_ReqChangeEx(FieldSubscreen *, u32, FieldSubscreenCallback callback, void *work) {
  if (callback) callback(work);
}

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

// ---------------------------------------------------------------- the script machine and the ship

// Stand in for the close-up of a person: none starts or ends, no motion.
GameEvent *EventFaceUpStart_Create(u16, u16, u16, GameSystem *, FieldScriptEnv *) { return nullptr; }
GameEvent *EventFaceUpEnd_Create(GameSystem *, FieldScriptEnv *) { return nullptr; }
void FaceUp_StartTalk(Field *) {}

// ---------------------------------------------------------------- end of the base commands still to come

// ---------------------------------------------------------------- the linked players' actors

// Stands in for the emotion bubble effect: finished.
// Stands in for the position in front of the current entrance: the origin.
void EntranceEffect_GetEntryPos(Field *, VEC_Vec *out) { *out = VEC_Vec{0, 0, 0}; }

// ---------------------------------------------------------------- the field's message printer

// The windows stand-ins hand out: one mark each kind, never drawn.
QZ_MACHBSS static u8 sPendingWindow;

// Stand in for the avenue's records window: none is made (the message
// window operations take none), so its pages print nowhere.
MsgWin *ResortRecords_CreateWindow(MsgBGPrinter *, HeapID) { return nullptr; }

void MsgBGPrinter_QueueMsgWinScreen(MsgWin *) {}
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
// Stands in for the festival's sale: none runs.
BOOL FesGimmick_IsOnSale(Field *) { return FALSE; }
// Stand in for the festival's grove mission: no mission names a grove.
BOOL hollowFesMissions(FesGimmick *, u32) { return FALSE; }

// ---------------------------------------------------------------- the actors' neighbours


// ---------------------------------------------------------------- the avenue's field side

// Stands in for the avenue's name entry: no event.

// ---------------------------------------------------------------- the field routine's neighbours

// Stand in for the fishing line: none drawn.
FldEffTask *FldeffFishing_Start(FieldEffects *, const VEC_Vec *, u32, BOOL) { return nullptr; }
void FldeffFishing_SetAnimeSpeed(FldEffTask *, u32) {}

// Stands in for the leaf-pile model: none shown, no task.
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

// Stands in for pausing the special encounters' effects: nothing to pause.
void EffectEncount_SetEffectPaused(EncSys *, u32) {}
// Stands in for the held emotion bubble over an actor: none shown.

// Stands in for the forced place-name banner: none shown.
void BeginForcePlaceNameDisp(FieldPlaceName *, u32) {}

// Stands in for the door and stair entrance effects: none shown.
GameEvent *EntranceEffect_CreateA(WarpSequenceParam *) { return nullptr; }
GameEvent *EntranceEffect_CreateB(WarpSequenceParam *) { return nullptr; }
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

void FesGimmick_Free(FesGimmick *) {}
void FesGimmick_Bind(FesGimmick *, FieldPlayer *, FieldEffects *) {}
void FesGimmick_BindActorSystem(FesGimmick *, FldActSys *) {}
void FesGimmick_OnZoneEnter(FesGimmick *) {}
void FesGimmick_DeleteSparkles(FesGimmick *) {}

// Stands in for the field's lower screen: none, mode 0.
FieldSubscreen *FieldSubscreen_Create(Field *, u32, HeapID) { return nullptr; }
u32 FieldSubscreen_Free(FieldSubscreen *) { return 0; }
void FieldSubscreen_Update(FieldSubscreen *) {}
void FieldSubscreen_UpdateAltFrame(FieldSubscreen *) {}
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
// Stand in for the place-name window after a cut-in: nothing to restore.
void FieldPlaceName_RestoreWindow(void *) {}
// Stands in for the encounter effect: none.
EncEff *EncEff_Create(Field *, HeapID) { return nullptr; }
void EncEff_Free(EncEff *) {}
void EncEff_CallRenderFunc(EncEff *) {}

// Stands in for the tournament season: 0.
u32 GetQWTSeason(void *) { return 0; }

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

// Stands in for the field fade event: it ends at once.

// ---------------------------------------------------------------- what the field player asks of its neighbours

// Stands in for the grid mover's contact events: none.
// Stand in for the surfing creature and the diving bubbles: none.
FldEffTask *FldeffSurfVoskel_Start(FieldEffects *, u32, const VEC_Vec *, FieldActor *, u32) { return nullptr; }
void FldeffSurfVoskel_SetWakeEnabled(FldEffTask *, BOOL) {}
FldEffTask *FldeffSurfVoskelSplash_StartAtPos(FieldEffects *, u32, const VEC_Vec *) { return nullptr; }
FldEffTask *FldeffBubble_Start(FieldActor *, FieldEffects *) { return nullptr; }

// ---------------------------------------------------------------- what the field's event checks ask of later parts

// Stand in for the encounter phenomena: none run, nothing to cancel or
// advance, no phenomenon battle.
void EncountSystem_CancelPhenomenonIfActorHit(EncSys *) {}
void EncountSystem_CancelPhenomenon(EncSys *) {}
GameEvent *CreateRandomPhenomenonEvent(EncSys *) { return nullptr; }
void UpdatePhenomenon(EncSys *) {}

// Stand in for the lower screen's own events and hub: none.
GameEvent *FieldSubscreen_CheckGameEvents(FieldSubscreen *, BOOL) { return nullptr; }
void *FieldSubscreen_GetHalox(FieldSubscreen *) { return nullptr; }
BOOL Halox_IsVideoCallStarting(void *) { return FALSE; }
void Halox_StopRinging(void *) {}
// Stands in for cancelling the place name: nothing shown.
void PlaceName_Cancel(FieldPlaceName *) {}
// Stand in for the festival pick-ups: none lie here.
GameEvent *FesGimmick_CheckEventGrid(FesGimmick *, const VEC_Vec *) { return nullptr; }
GameEvent *FesGimmick_CheckEventRail(FesGimmick *, const RailLocation *) { return nullptr; }
// Stands in for the surfing creature's follow mode: none to set.
void FldeffSurfVoskel_SetFollowMode(FldEffTask *, u32) {}

// Stands in for the team-selection list: ends at once, the player taking the
// party when it passes, else the battle box.
GameEvent *TeamSelectEvent_Create(GameSystem *system, BOOL partyFails, BOOL, u16 *result, HeapID) {
  *result = partyFails ? 1 : 0;
  return GameEvent_Create(system, nullptr, [](GameEvent *, int *, void *) -> BOOL { return TRUE; }, 0);
}




// ---------------------------------------------------------------- what battle calls and trainer sight ask of the encounter system

// Stands in for the phenomenon spots on a tile: none, so nothing hides the
// player from a trainer.
BOOL EncountState_CheckSpecialEncountPos(EncountState *, s32, s32) { return FALSE; }

// Stands in for consuming the phenomenon spot: none is active.
void EffectEncount_ConsumeSpot(EncSys *) {}
// Stand in for the phenomena of a map's encounter system: no spot to
// resume on opening or to suspend on closing.
void PrepareFieldEncountSystem(EncSys *, EncountState *) {}
void EffectEncount_Exit(EncSys *, EncountState *) {}

// Stands in for the festival's level boost: the levels stay.
void FesGimmick_BoostPartyLevels(GameData *, VoskParty *) {}

// Stands in for the encounter cut-in: none plays.
void EncEff_StartEvent(EncEff *, GameEvent *, u32) {}

// Stands in for the party list's move to teach: not kept.
void VoskListParam_SetTeachMove(VoskListParam *, u32, u32) {}

void FldeffBtrain_SetAnime(FldeffBtrain *, u32) {}
void FldeffBtrain_SetHidden(FldeffBtrain *, u32) {}

// ---------------------------------------------------------------- the field effect kinds still to come

// Stand in for the kinds' shared resources: none is made, so each kind
// loads with no data and frees nothing.
void *FldeffSurfVoskel_Create(FieldEffects *, HeapID) { return nullptr; }
void FldeffSurfVoskel_Delete(FieldEffects *, void *) {}
void *FldeffSurfVoskelSplash_Create(FieldEffects *, HeapID) { return nullptr; }
void FldeffSurfVoskelSplash_Delete(FieldEffects *, void *) {}
void *FldeffFishing_Create(FieldEffects *, HeapID) { return nullptr; }
void FldeffFishing_Delete(FieldEffects *, void *) {}
void *FieldEffect_BTrain_Create(FieldEffects *, HeapID) { return nullptr; }
void FieldEffect_BTrain_Free(FieldEffects *, void *) {}
void *FldeffBubble_CreateRes(FieldEffects *, HeapID) { return nullptr; }
void FldeffBubble_DeleteRes(FieldEffects *, void *) {}

} // namespace QZ_NS
