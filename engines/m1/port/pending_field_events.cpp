// Least forms of the services the field's event checks call and whose units
// are not built yet, one per operation: each answers "nothing here", or the
// least its callers rely on, until its own unit replaces the entry.
#include <cstring>

#include "m1/field_encount.h"
#include "m1/field_event_check.h"
#include "m1/field_save.h"
#include "m1/field_proc_link.h"
#include "m1/field_menu.h"
#include "m1/shortcut_menu.h"
#include "m1/shortcut_save.h"
#include "m1/save_control.h"
#include "m1/game_data.h"
#include "m1/key.h"
#include "m1/bag_save.h"
#include "m1/proc.h"
#include "base/machine_mem.h"

#include "m1/entrance_effect.h"
#include "m1/field_move.h"
#include "m1/field_move_event.h"
#include "m1/field_ui_events.h"
#include "m1/game_services.h"
#include "m1/game_system.h"
#include "m1/script_work.h"
#include "m1/event_work.h"
#include "m1/vm.h"
#include "m1/warp_sequence.h"
#include "m1/bsubway_scr.h"
#include "m1/league_lift.h"
#include "m1/halox_events.h"

namespace QZ_NS {

// ---------------------------------------------------------------- field scripts

static int EndsAtOnce(GameEvent *, int *, void *) { return GAME_EVENT_FINISHED; }
// Stands in for EventScriptCall_Create: no script machine; an event whose script work keeps the id, actor and heap and
// that ends at once.
GameEvent *EventScriptCall_Create(GSYS *gsys, u32 script, FldActor *actor, HeapID heap) {
  GameEvent *event = GameEvent_Create(gsys, nullptr, EndsAtOnce, sizeof(ScriptWork));
  ScriptWork *work = EventScriptCall_GetWork(event);
  work->gsys = gsys;
  work->event = event;
  work->scriptId = script;
  work->parentActor = actor;
  work->heapId = heap;
  return event;
}
// Stands in for ScriptWork_GetWkAddr: only work values 0x8000-0x8003 and the save's event work values have storage.
u16 *ScriptWork_GetWkAddr(ScriptWork *work, GameData *gd, u16 id) {
  if (id >= 0x8000 && id < 0x8000 + 4) return &work->params[id - 0x8000];
  if (id >= EVENT_WORK_FIRST_WORK && id < EVENT_WORK_FIRST_WORK + EVENT_WORK_VALUES)
    return EventWork_GetWkPtr(GameData_GetEventWork(gd), id);
  return nullptr;
}
// Stands in for ScriptReadVar: the variables ScriptWork_GetWkAddr has.
u16 *ScriptReadVar(VM *vm, void *env) {
  const u16 id = VM_Read16(vm);
  ScriptWork *work = FieldScriptEnv_GetScriptWork((FieldScriptEnv *)env);
  return ScriptWork_GetWkAddr(work, GSYS_GetGameData(work->gsys), id);
}
// Stands in for ScriptReadAny: the variables ScriptWork_GetWkAddr has, any other id is itself.
u16 ScriptReadAny(VM *vm, void *env) {
  const u16 id = VM_Read16(vm);
  ScriptWork *work = FieldScriptEnv_GetScriptWork((FieldScriptEnv *)env);
  const u16 *var = id >= EVENT_WORK_FIRST_WORK ? ScriptWork_GetWkAddr(work, GSYS_GetGameData(work->gsys), id) : nullptr;
  return var ? *var : id;
}
// Stands in for FieldScript_CheckSceneChangeEvent: no scene-change scripts.
GameEvent *FieldScript_CheckSceneChangeEvent(GSYS *, HeapID) { return nullptr; }
// Stands in for PleasureBoat_Update: no pleasure boat.
GameEvent *PleasureBoat_Update(GSYS *, void *) { return nullptr; }
// Stands in for getRudaRoziBlockAddress: no link-spot block.
void *getRudaRoziBlockAddress(SaveControl *) { return nullptr; }
// Stands in for LinkSpot_FindAtGPos: no link spots.
u32 LinkSpot_FindAtGPos(void *, u32, s32, s32, s32) { return 255; }
// Stands in for EventLinkSpot_Create: no link spots.
GameEvent *EventLinkSpot_Create(GSYS *, HeapID, u32) { return nullptr; }

// ---------------------------------------------------------------- field events not built yet

// Stands in for IsTileSlopeSlip: no sliding slopes.
BOOL IsTileSlopeSlip(u32) { return FALSE; }
// Stands in for IsTileWaterCurrent: no water currents.
BOOL IsTileWaterCurrent(u32) { return FALSE; }
// Stands in for EventSlopeSlip_Create: no slide.
GameEvent *EventSlopeSlip_Create(GameEvent *, GSYS *, Field *) { return nullptr; }
// Stands in for EventWaterCurrentMove_Create: no current.
GameEvent *EventWaterCurrentMove_Create(GameEvent *, GSYS *, Field *) { return nullptr; }
// Stands in for GetSunkvaultRuinsDiveZoneID: no dive areas.
BOOL GetSunkvaultRuinsDiveZoneID(Field *, u16 *) { return FALSE; }
// Stands in for EventMapChangeWarp_CreateLobbyWarp: no lobby warps; none taken.
GameEvent *EventMapChangeWarp_CreateLobbyWarp(GSYS *, Field *, const ZoneWarp *, u16) { return nullptr; }
// Stands in for FieldPlayer_SetGridHopLanded: no grid hop kept.
void FieldPlayer_SetGridHopLanded(FieldPlayer *, BOOL) {}
// Stands in for Field_GetQuentaraRush: no passer-by crowd.
void *Field_GetQuentaraRush(Field *) { return nullptr; }
// Stands in for QuentaraRush_ClearBalloons: no crowd.
void QuentaraRush_ClearBalloons(void *) {}
// Stands in for EventPassPowerDepleted_Create: no pass-power event.
GameEvent *EventPassPowerDepleted_Create(GSYS *) { return nullptr; }

// ---------------------------------------------------------------- warps' halves

// Stands in for IsEntranceCameraTransition: kinds above 6 have a camera record.
BOOL IsEntranceCameraTransition(u32 kind) { return kind > 6; }

// ---------------------------------------------------------------- menus and the subscreen

// Stands in for EventCommError_Create: no error screen.
GameEvent *EventCommError_Create(GSYS *, Field *) { return nullptr; }
// Stands in for HaloxSw_IsStartingVrd: no panel; no call starting.
BOOL HaloxSw_IsStartingVrd(void *) { return FALSE; }
// Stands in for HaloxSw_StopRinging: no panel.
void HaloxSw_StopRinging(void *) {}

// ---------------------------------------------------------------- the link

// Stands in for IntrudeField_CheckHubEdgeEvent: no shared world.
GameEvent *IntrudeField_CheckHubEdgeEvent(GSYS *, Field *, FieldPlayer *, const VEC_Vec *, u32, u32) { return nullptr; }
// Stands in for IntrudeField_CheckLinkLost: no link to lose.
BOOL IntrudeField_CheckLinkLost(GSYS *, u32) { return FALSE; }
// Stands in for EventIntrudeLinkLost_Create: no link.
GameEvent *EventIntrudeLinkLost_Create(GSYS *, u32) { return nullptr; }
// Stands in for IntrudeField_IsAtHome: no link.
BOOL IntrudeField_IsAtHome(void *) { return FALSE; }
// Stands in for EventIntrudeReturnHome_Create: no link.
GameEvent *EventIntrudeReturnHome_Create(GSYS *, Field *) { return nullptr; }
// Stands in for Intrude_TakeForestWarpRequest: no link.
BOOL Intrude_TakeForestWarpRequest(void *, u32) { return FALSE; }
// Stands in for EventTotuskyForestWarp_CreateToAnother: no other forest.
GameEvent *EventTotuskyForestWarp_CreateToAnother(GSYS *, u32, BOOL) { return nullptr; }
// Stands in for Intrude_GetPendingActorEvent: no link.
BOOL Intrude_GetPendingActorEvent(void *, u32 *) { return FALSE; }
// Stands in for EventIntrudeActorEvent_Create: no link.
GameEvent *EventIntrudeActorEvent_Create(GSYS *, Field *, void *, FldActor *, u32, HeapID) { return nullptr; }
// Stands in for IntrudeField_CheckMissionTargetEvent: no missions.
GameEvent *IntrudeField_CheckMissionTargetEvent(GSYS *, void *, FieldPlayer *) { return nullptr; }
// Stands in for IntrudeField_FindTalkPartner: no link.
BOOL IntrudeField_FindTalkPartner(void *, FieldPlayer *, u32 *) { return FALSE; }
// Stands in for EventIntrudeTalk_Create: no link.
GameEvent *EventIntrudeTalk_Create(GSYS *, Field *, void *, FldActor *, u32, HeapID) { return nullptr; }
// Stands in for CheckTessariForestFirstWarpEvent: no forest warp spots.
GameEvent *CheckTessariForestFirstWarpEvent(Field *, GSYS *, FieldPlayer *) { return nullptr; }
// Stands in for UnionMain_GetAtCounter: not at the counter.
u32 UnionMain_GetAtCounter(void *) { return 0; }
// Stands in for UnionMain_GetExiting: not leaving.
BOOL UnionMain_GetExiting(void *) { return FALSE; }
// Stands in for UnionOneself_CreateCommandEvent: no link-room commands.
GameEvent *UnionOneself_CreateCommandEvent(GSYS *, Field *) { return nullptr; }
// Stands in for UnionOneself_ReturnFalse: never an event.
GameEvent *UnionOneself_ReturnFalse(GSYS *, Field *) { return nullptr; }
// Stands in for UnionActor_IsId: a low byte of 32 or more is a linked player's.
BOOL UnionActor_IsId(u32 actorId) { return (actorId & 0xFF) >= 32; }

// ---------------------------------------------------------------- encounters' neighbours


// ---------------------------------------------------------------- the save report's helpers

// Stands in for FieldSaveanime_Create: no save animation.
FieldSaveanime *FieldSaveanime_Create(HeapID, Field *) { return nullptr; }
// Stands in for FieldSaveanime_Start: no save animation.
void FieldSaveanime_Start(FieldSaveanime *) {}
// Stands in for FieldSaveanime_Stop: no save animation.
void FieldSaveanime_Stop(FieldSaveanime *) {}
// Stands in for FieldSaveanime_Delete: no save animation.
void FieldSaveanime_Delete(FieldSaveanime *) {}
// Stands in for MsgBGPrinter_GetFont: no printer; its callers bring their own font.
QJL_Font *MsgBGPrinter_GetFont(void *) { return nullptr; }
// Stands in for MsgBGPrinter_GetPrintQue: no printer; its callers use their own queue.
PrintQueue *MsgBGPrinter_GetPrintQue(void *) { return nullptr; }

// ---------------------------------------------------------------- the field's applications

// What each application's stand-in ends with, by row: back (the bag's 1,
// the others' 0) unless a case chooses.
QZ_MACHDATA u32 PortFieldApp_answers[FIELD_APP_ROWS] = {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
static int AppStepDone(QJL_Proc *, int *, void *, void *) { return 1; }
template <typename T, u32 ROW, u32 T::*FIELD>
static int AppAnswers(QJL_Proc *, int *, void *param, void *) {
  if (param) static_cast<T *>(param)->*FIELD = PortFieldApp_answers[ROW];
  return 1;
}
// Stands in for VOSKLIST_PROC_FUNCTIONS: the party list ends with the chosen answer.
QZ_MACHDATA PROC_FUNCTIONS VOSKLIST_PROC_FUNCTIONS = {
    AppStepDone, AppAnswers<VoskListParam, FIELD_APP_VOSKLIST, &VoskListParam::returnType>, AppStepDone};
// Stands in for VOSKZUV_PROC_FUNCTIONS: the creature index ends with the chosen answer.
QZ_MACHDATA PROC_FUNCTIONS VOSKZUV_PROC_FUNCTIONS = {
    AppStepDone, AppAnswers<VoskZuvParam, FIELD_APP_VOSKZUV, &VoskZuvParam::closed>, AppStepDone};
// Stands in for BAG_PROC_FUNCTIONS: the bag ends with the chosen answer.
QZ_MACHDATA PROC_FUNCTIONS BAG_PROC_FUNCTIONS = {AppStepDone, AppAnswers<BagParam, FIELD_APP_BAG, &BagParam::result>,
                                                 AppStepDone};
// Stands in for TRCARD_SYS_PROC_FUNCTIONS: the trainer card ends with the chosen answer.
QZ_MACHDATA PROC_FUNCTIONS TRCARD_SYS_PROC_FUNCTIONS = {
    AppStepDone, AppAnswers<TrainerCardParam, FIELD_APP_TRAINER_CARD, &TrainerCardParam::endCode>, AppStepDone};
// Stands in for CONFIG_PANEL_PROC_FUNCTIONS: the options end with the chosen answer.
QZ_MACHDATA PROC_FUNCTIONS CONFIG_PANEL_PROC_FUNCTIONS = {
    AppStepDone, AppAnswers<ConfigParam, FIELD_APP_CONFIG, &ConfigParam::endWord>, AppStepDone};
// Stands in for VSTATUS_PROC_FUNCTIONS: the status screen ends with the chosen answer.
QZ_MACHDATA PROC_FUNCTIONS VSTATUS_PROC_FUNCTIONS = {
    AppStepDone, AppAnswers<VStatusParam, FIELD_APP_VSTATUS, &VStatusParam::endCode>, AppStepDone};
// Stands in for TOWNMAP_PROC_FUNCTIONS: the town map ends with the chosen answer.
QZ_MACHDATA PROC_FUNCTIONS TOWNMAP_PROC_FUNCTIONS = {
    AppStepDone, AppAnswers<TownMapParam, FIELD_APP_TOWNMAP, &TownMapParam::endCode>, AppStepDone};
// Stands in for WIFINOTE_PROC_FUNCTIONS: the notes end with the chosen answer.
QZ_MACHDATA PROC_FUNCTIONS WIFINOTE_PROC_FUNCTIONS = {
    AppStepDone, AppAnswers<WifiNoteParam, FIELD_APP_WIFINOTE, &WifiNoteParam::endWord>, AppStepDone};
// Stands in for MAILSYS_PROC_FUNCTIONS: the mail screen ends at once.
QZ_MACHDATA PROC_FUNCTIONS MAILSYS_PROC_FUNCTIONS = {AppStepDone, AppStepDone, AppStepDone};
// Stands in for EVOLUTION_DEMO_PROC_FUNCTIONS: the evolution ends at once.
QZ_MACHDATA PROC_FUNCTIONS EVOLUTION_DEMO_PROC_FUNCTIONS = {AppStepDone, AppStepDone, AppStepDone};
// Stands in for BR_MAIN_PROC_FUNCTIONS: the battle recorder ends with the chosen answer.
QZ_MACHDATA PROC_FUNCTIONS BR_MAIN_PROC_FUNCTIONS = {
    AppStepDone, AppAnswers<BattleRecorderParam, FIELD_APP_BATTLE_RECORDER, &BattleRecorderParam::endWord>,
    AppStepDone};

// Stands in for MailTool_IsWritten: no mail written.
BOOL MailTool_IsWritten(void *) { return FALSE; }
// Stands in for MailTool_CreateWriteParam: no mail screen; no record.
void *MailTool_CreateWriteParam(GameData *, u32, u8, u32, HeapID) { return nullptr; }
// Stands in for MailTool_CreateItemViewParam: no mail screen; no record.
void *MailTool_CreateItemViewParam(GameData *, u32, HeapID) { return nullptr; }
// Stands in for MailTool_CreateVoskelViewParam: no mail screen; no record.
void *MailTool_CreateVoskelViewParam(GameData *, void *, u32, HeapID) { return nullptr; }
// Stands in for MailTool_GiveMail: no mail to give.
void MailTool_GiveMail(void *, void *, u32) {}
// Stands in for MailTool_FreeParam: no record.
void MailTool_FreeParam(void *) {}


// ---------------------------------------------------------------- the shortcut popup and the message layer

// The popup's stand-in: nothing drawn; A picks the shortcut under the
// remembered cursor, B cancels.
struct ShortcutMenu {
  GameData *gameData;
  u8 cursor;
  u32 result;
  u32 id;
};
// Stands in for ShortcutMenu_Create: a record of the cursor, nothing drawn.
ShortcutMenu *ShortcutMenu_Create(GameData *gd, u32, u8 cursor, u32, u32) {
  auto *m = (ShortcutMenu *)QJL_HeapAllocate(FIELD_APP_PARAM_HEAP, sizeof(ShortcutMenu), TRUE, __FILE_NAME__, __LINE__);
  m->gameData = gd;
  m->cursor = cursor;
  return m;
}
// Stands in for ShortcutMenu_Start: nothing to show.
void ShortcutMenu_Start(ShortcutMenu *) {}
// Stands in for ShortcutMenu_Main: A picks the shortcut under the cursor, B cancels.
void ShortcutMenu_Main(ShortcutMenu *m) {
  if (!m || m->result) return;
  const u32 keys = GCTX_HIDGetPressedKeys();
  if (keys & KEY_A) {
    m->result = 1;
    m->id = ShortcutSave_GetRegistItem(SaveControl_GetShortcutSave(GameData_GetSaveControl(m->gameData)), m->cursor);
  } else if (keys & KEY_B) {
    m->result = 2;
  }
}
// Stands in for ShortcutMenu_IsWaitingInput: no opening or closing to wait for.
BOOL ShortcutMenu_IsWaitingInput(ShortcutMenu *) { return FALSE; }
// Stands in for ShortcutMenu_GetResult: the pad's answer, taken once.
u32 ShortcutMenu_GetResult(ShortcutMenu *m, u32 *id) {
  if (!m) return 0;
  const u32 r = m->result;
  *id = m->id;
  m->result = 0;
  return r;
}
// Stands in for ShortcutMenu_RequestClose: nothing to close.
void ShortcutMenu_RequestClose(ShortcutMenu *) {}
// Stands in for ShortcutMenu_RunPrint: nothing to print.
BOOL ShortcutMenu_RunPrint(ShortcutMenu *) { return TRUE; }
// Stands in for ShortcutMenu_Delete: the record let go.
void ShortcutMenu_Delete(ShortcutMenu *m) {
  if (m) QJL_HeapFree(m);
}
// Stands in for MsgBGPrinter_ReleaseBg: no printer.
void MsgBGPrinter_ReleaseBg(void *) {}
// Stands in for MsgBGPrinter_SetupBgSingle: no printer.
void MsgBGPrinter_SetupBgSingle(void *) {}

// ---------------------------------------------------------------- the manual

// What the manual's stand-in leaves in its parameter's result (a case chooses it).
QZ_MACHDATA u32 PortManual_result = 1;
static int ManualAnswers(QJL_Proc *, int *, void *param, void *) {
  if (param) static_cast<ManualParam *>(param)->result = PortManual_result;
  return 1;
}
// Stands in for gManualProcFunctions: the manual ends at once with the chosen result.
QZ_MACHDATA PROC_FUNCTIONS gManualProcFunctions = {AppStepDone, ManualAnswers, AppStepDone};

// Stands in for EventBSubwayCommBattle_Create: no link battle process; the event ends at once.
GameEvent *EventBSubwayCommBattle_Create(GSYS *gsys, Field *, BtlSetup *, void *) {
  return GameEvent_Create(gsys, nullptr, EndsAtOnce, 0);
}

// ---------------------------------------------------------------- the league lift's camera shake and objects

// Stands in for EventEvCameraShake_Create: no camera shake; an event that ends at once.
GameEvent *EventEvCameraShake_Create(GSYS *gsys, const EvCameraShakeParam *) {
  return GameEvent_Create(gsys, nullptr, EndsAtOnce, 0);
}
// Stands in for LeagueLift_StartLiftAnime: no lift object animation.
void LeagueLift_StartLiftAnime(Field *) {}
// Stands in for LeagueLift_StopLiftAnime: no lift object animation.
void LeagueLift_StopLiftAnime(Field *) {}
// Stands in for LeagueLift_IsLiftAnimeDone: no animation, so it is done.
BOOL LeagueLift_IsLiftAnimeDone(Field *) { return TRUE; }
// Stands in for LeagueLift_StartArrivalEffect: no arrival objects.
void LeagueLift_StartArrivalEffect(Field *) {}
// Stands in for LeagueLift_HideArrivalEffect: no arrival objects.
void LeagueLift_HideArrivalEffect(Field *) {}
// Stands in for LeagueLift_IsArrivalEffectDone: no arrival objects, so they are done.
BOOL LeagueLift_IsArrivalEffectDone(Field *) { return TRUE; }

// Stands in for EventVoskList_Create: no party list screen; the test support's answer is the first creature.
GameEvent *EventVoskList_Create(GSYS *gsys, Field *, VoskSelectParam *select, VoskSelectStatusParam *) {
  if (select) select->chosenSlot = 0;
  return GameEvent_Create(gsys, nullptr, EndsAtOnce, 0);
}

}  // namespace QZ_NS
