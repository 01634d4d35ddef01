// Least forms of the services the field's event checks call and whose units
// are not built yet, one per operation: each answers "nothing here", or the
// least its callers rely on, until its own unit replaces the entry.
#include "m1/field_encount.h"
#include "m1/field_event_check.h"
#include "m1/field_save.h"
#include "m1/game_services.h"
#include "m1/game_system.h"
#include "m1/script_work.h"
#include "m1/entrance_effect.h"
#include "m1/warp_sequence.h"

namespace QZ_NS {

// ---------------------------------------------------------------- field scripts

static int EndsAtOnce(GameEvent *, int *, void *) { return GAME_EVENT_FINISHED; }
// Stands in for EventScriptCall_Create: no script machine; an event whose script work keeps the id, actor and heap and that ends at once.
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
// Stands in for FieldScript_CheckSceneChangeEvent: no scene-change scripts.
GameEvent *FieldScript_CheckSceneChangeEvent(GSYS *, HeapID) { return nullptr; }
// Stands in for PleasureBoat_Update: no pleasure boat.
GameEvent *PleasureBoat_Update(GSYS *, void *) { return nullptr; }
// Stands in for CheckSunkvaultRuinsStepEvent: no ruins step scripts.
GameEvent *CheckSunkvaultRuinsStepEvent(GSYS *, Field *) { return nullptr; }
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
// Stands in for EventWildBattleCall_CreateForest: no encounters.
GameEvent *EventWildBattleCall_CreateForest(void *, void *) { return nullptr; }
// Stands in for FieldG3DMapper_GetTownPopulation: no visitor town.
void *FieldG3DMapper_GetTownPopulation(FieldG3DMapper *) { return nullptr; }
// Stands in for GetSunkvaultRuinsDiveZoneID: no dive areas.
BOOL GetSunkvaultRuinsDiveZoneID(Field *, u16 *) { return FALSE; }
// Stands in for EventMapChangeWarp_CreateLobbyWarp: no lobby warps; none taken.
GameEvent *EventMapChangeWarp_CreateLobbyWarp(GSYS *, Field *, const ZoneWarp *, u16) { return nullptr; }
// Stands in for FieldPlayer_SetGridHopLanded: no grid hop kept.
void FieldPlayer_SetGridHopLanded(FieldPlayer *, BOOL) {}
// Stands in for EventRailSlipdown_CreatePlayer: no slide down.
GameEvent *EventRailSlipdown_CreatePlayer(GSYS *, Field *, u32) { return nullptr; }
// Stands in for Field_GetQuentaraRush: no passer-by crowd.
void *Field_GetQuentaraRush(Field *) { return nullptr; }
// Stands in for QuentaraRush_ClearBalloons: no crowd.
void QuentaraRush_ClearBalloons(void *) {}
// Stands in for EventPassPowerDepleted_Create: no pass-power event.
GameEvent *EventPassPowerDepleted_Create(GSYS *) { return nullptr; }

// ---------------------------------------------------------------- warps' halves

// Stands in for IsEntranceCameraTransition: kinds above 6 have a camera record.
BOOL IsEntranceCameraTransition(u32 kind) { return kind > 6; }
// Stands in for FieldAcmdTCB_CreatePlayerWalkOneTile: no walk lists; no walk.
QJL_TCB *FieldAcmdTCB_CreatePlayerWalkOneTile(Field *) { return nullptr; }
// Stands in for FieldAcmdTCB_CheckEndAndRemove: no walk; ended.
BOOL FieldAcmdTCB_CheckEndAndRemove(QJL_TCB *) { return TRUE; }
// Stands in for CallMoveOneTileFrontEvent: no walk lists; no walk.
GameEvent *CallMoveOneTileFrontEvent(GSYS *, Field *) { return nullptr; }

// ---------------------------------------------------------------- menus and the subscreen

// Stands in for IsExistAnyYShortcut: no shortcut registered.
BOOL IsExistAnyYShortcut(GSYS *) { return FALSE; }
// Stands in for CallYButtonShortcutMenu: no shortcut menu.
GameEvent *CallYButtonShortcutMenu(GSYS *, Field *, HeapID) { return nullptr; }
// Stands in for EventCommError_Create: no error screen.
GameEvent *EventCommError_Create(GSYS *, Field *) { return nullptr; }
// Stands in for EventFieldMenu_Create: no field menu.
GameEvent *EventFieldMenu_Create(GSYS *, Field *, HeapID) { return nullptr; }
// Stands in for EventFieldMenu_CreateUnionRoom: no field menu.
GameEvent *EventFieldMenu_CreateUnionRoom(GSYS *, Field *, HeapID) { return nullptr; }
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
// Stands in for Intrude_GetCommWork: no link runs.
void *Intrude_GetCommWork(GameCommSys *) { return nullptr; }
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

}  // namespace QZ_NS
