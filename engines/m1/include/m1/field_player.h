// The field player: how the rest of the field sees the player. It owns the
// player core and the grid and rail controllers; what differs between the
// map kinds goes to the controller of the zone's resolved type, the rest to
// the core.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m1/field_actor.h"
#include "m1/field_player_core.h"
#include "m1/heap.h"

namespace QZ_NS {

// Gives the field one handle for the player, whichever kind of map he is on. Setting up comes in
// parts: FieldPlayer_Create takes the state, position and sex, while FieldPlayer_InitGrid and
// FieldPlayer_InitRail each take a heap of their own. Movement also has two entries, one for the
// grid and one for rails. Both controllers are created on a FieldPlayerCore, so they work with the
// same actor, form and move status.
struct Field;
struct GSYS;
struct GameEvent;
struct PlayerState;
struct FieldPlayerGrid;
struct FieldPlayerRail;
struct FieldTerrainEffectTCB;

enum : u32 { PLAYER_RUNNING_SHOES_FLAG = 2403 };

struct FieldPlayer {
  Field *field;
  FieldPlayerCore *core;
  FieldPlayerGrid *grid;
  FieldPlayerRail *rail;
};

FieldPlayer *FieldPlayer_Create(PlayerState *state, Field *field, const VEC_Vec *pos, u32 sex, HeapID heap);
void FieldPlayer_InitGrid(FieldPlayer *player, HeapID heap);
void FieldPlayer_InitRail(FieldPlayer *player, HeapID heap);
// The running shoes arrive as an argument and go on to the grid's input; the rail update has no
// such parameter.
void FieldPlayer_UpdateGridMovement(FieldPlayer *player, u32 keysPressed, u32 keysHeld, u32 runningShoes);
void FieldPlayer_UpdateRailMovement(FieldPlayer *player, u32 keysPressed, u32 keysHeld);
void FieldPlayer_Free(FieldPlayer *player);
void FieldPlayer_SyncState(FieldPlayer *player);
// The core's.
FldActor *FieldPlayer_GetActor(FieldPlayer *player);
Field *FieldPlayer_GetField(FieldPlayer *player);
GSYS *FieldPlayer_GetGameSystem(FieldPlayer *player);
void FieldPlayer_GetWPos(FieldPlayer *player, VEC_Vec *out);
void FieldPlayer_SetWPos(FieldPlayer *player, const VEC_Vec *pos);
// Signed, while the queries by direction take u32; passing the value on converts it, which changes
// nothing as long as it isn't negative.
s32 FieldPlayer_GetFaceDir(FieldPlayer *player);
void FieldPlayer_SetDirection(FieldPlayer *player, s32 dir);
u32 FieldPlayer_GetExState(FieldPlayer *player);
// Takes an ex-state number, not a bit set as FieldPlayer_SetSpecialSeq does: 2 means surfing here,
// but bit 1 there.
void FieldPlayer_SetSpecialState(FieldPlayer *player, u32 exState);
u32 FieldPlayer_GetSex(FieldPlayer *player);
u32 FieldPlayer_GetMoveDirByKey(FieldPlayer *player, u32 keysHeld);
u32 FieldPlayer_GetMoveStatus(FieldPlayer *player);
u32 FieldPlayer_GetMoveObserveStatus(FieldPlayer *player);
void FieldPlayer_SetSpecialSeq(FieldPlayer *player, u32 bits);
// One step per call, so a change spreads over frames; FieldPlayer_FinishFormChange is for callers
// that can't wait that long.
BOOL FieldPlayer_StepFormChange(FieldPlayer *player);
u32 FieldPlayer_FinishFormChange(FieldPlayer *player);
void FieldPlayer_ChangeToNormalForm(FieldPlayer *player);
void FieldPlayer_SetRideEffect(FieldPlayer *player, FieldTerrainEffectTCB *task);
FieldTerrainEffectTCB *FieldPlayer_GetRideEffect(FieldPlayer *player);
// The code 0xFFFF is taken by PLAYER_NO_FORCED_OBJCODE, so it can't name a form to force.
void FieldPlayer_ForceObjCode(FieldPlayer *player, u16 code);
void FieldPlayer_ClearObjCode(FieldPlayer *player);
BOOL FieldPlayer_CheckFormModel(FieldPlayer *player);
BOOL FieldPlayer_CheckAnimePaused(FieldPlayer *player);
u32 FieldPlayer_DeriveExState(FieldPlayer *player);
BOOL FieldPlayer_WaitModelReady(FieldPlayer *player);
// By map kind.
void FieldPlayer_ForceBrake(FieldPlayer *player);
BOOL FieldPlayer_IsBraking(FieldPlayer *player);
void FieldPlayer_UpdateActionStatusObserver(FieldPlayer *player);
// The result is a pointer, so check it for null before using it as an event.
GameEvent *FieldPlayer_CheckObjContactEvent(FieldPlayer *player, u32 keysPressed, u32 keysHeld, u32 triggerBits);
u32 FieldPlayer_GetTileTypeUnder(FieldPlayer *player);
u32 FieldPlayer_GetTileTypeInDir(FieldPlayer *player, u32 dir);
void FieldPlayer_GetWPosInDir(FieldPlayer *player, u32 dir, VEC_Vec *out);
FldActor *FieldPlayer_GetActorInFront(FieldPlayer *player);
// The range is fixed point with 12 fraction bits: one whole unit is passed as 4096, not as 1.
FldActor *FieldPlayer_GetActorInFrontEx(FieldPlayer *player, FX_fx32 heightRange);
// Writes three plain integers through separate pointers, unlike the world position calls, which
// fill a fixed-point VEC_Vec.
void FieldPlayer_GetGPosInFront(FieldPlayer *player, s32 *x, s32 *y, s32 *z);
void GetPlayerGPosPlusDir(FieldPlayer *player, u32 dir, s32 *x, s32 *y, s32 *z);
// An offset to add to a position, where FieldPlayer_GetWPosInDir gives the position itself.
void FieldPlayer_GetMoveOffsetInDir(FieldPlayer *player, u32 dir, VEC_Vec *out);
void FieldPlayer_InterruptCatwalkBalance(FieldPlayer *player, BOOL keepCount);
void FieldPlayer_StopGridForcedMove(FieldPlayer *player);
u32 FieldPlayer_GetVerticalMoveOnlyFlag(FieldPlayer *player);
void FieldPlayer_SetVerticalMoveOnlyFlag(FieldPlayer *player, u32 v);
BOOL FieldPlayer_IsCatwalkExiting(FieldPlayer *player);
void FieldPlayer_FinishCatwalkExit(FieldPlayer *player);
// Rail and grid only.
void FieldPlayer_AttachRailActor(FieldPlayer *player, const void *railPos);
void FieldPlayer_ClearRailUnit(FieldPlayer *player);
BOOL FieldPlayer_IsRailForcedMove(FieldPlayer *player);
void *FieldPlayer_GetRailUnit(FieldPlayer *player);
void FieldPlayer_SetRailPos(FieldPlayer *player, const void *railPos);
// `out` is untyped, so the compiler can't check its size or alignment; the caller must pass room
// for a whole rail location.
void FieldPlayer_GetRailPos(FieldPlayer *player, void *out);
void FieldPlayer_GetRailPosInDir(FieldPlayer *player, u32 dir, void *out);
void FieldPlayer_GetRailWorldPos(FieldPlayer *player, VEC_Vec *out);
FieldPlayerGrid *FieldPlayer_GetGrid(FieldPlayer *player);
void FieldPlayer_GetGPos(FieldPlayer *player, s32 *x, s32 *y, s32 *z);
// Tests.
BOOL FieldPlayer_CheckNotWaterForm(FieldPlayer *player);
// Both tiles are plain u32, so swapping them still compiles but asks about the move in the
// opposite direction.
BOOL CheckSurfHeightAllow(FieldPlayer *player, u32 tileUnder, u32 tileAhead);
BOOL CheckCanInteractWaterfall(FieldPlayer *player, u32 tileUnder, u32 tileAhead);
BOOL FieldPlayer_CheckRunningShoesFlag(FieldPlayer *player);

// Neighbours: the rail controller, the rail queries and the grid's contact events.
FieldPlayerRail *FieldPlayerRail_Create(FieldPlayerCore *core, HeapID heap);
void FieldPlayerRail_Delete(FieldPlayerRail *rail);
void FieldPlayerRail_UpdateMovement(FieldPlayerRail *rail, u32 keysPressed, u32 keysHeld);
void FieldPlayerRail_ForceBrake(FieldPlayerRail *rail);
BOOL FieldPlayerRail_IsBraking(FieldPlayerRail *rail);
BOOL FieldPlayerRail_IsForcedMove(FieldPlayerRail *rail);
void FieldPlayerRail_AttachActor(FieldPlayerRail *rail, const void *railPos);
void FieldPlayerRail_ClearRailUnit(FieldPlayerRail *rail);
void *FieldPlayerRail_GetRailUnit(FieldPlayerRail *rail);
void FieldPlayerRail_SetRailPos(FieldPlayerRail *rail, const void *railPos);
void FieldPlayerRail_GetRailPos(FieldPlayerRail *rail, void *out);
void FieldPlayerRail_GetRailPosInDir(FieldPlayerRail *rail, u32 dir, void *out);
void FieldPlayerRail_GetWorldPos(FieldPlayerRail *rail, VEC_Vec *out);
// Works from the actor alone, so it also serves actors that have no FieldPlayerRail.
void GetActorRailPos(FldActor *actor, void *out);
void GetActorRailPosForDir(FldActor *actor, u32 dir, void *out);
u32 FldAct_GetRailTileAtLocation(FldActor *actor, const void *railPos);
void FldAct_GetRailFrontLocation(FldActor *actor, void *out);
FldActor *FindActorByRailPos(FldActSys *sys, const void *railPos, u32 flag);
// A bare s16 pointer carries no length; the caller must provide room for the whole vector.
void FldAct_GetRailDirVector(FldActor *actor, u32 dir, s16 *out);
struct FieldRailSystem;
void FieldRailSystem_CalcLocationWPos(FieldRailSystem *rails, const void *railPos, VEC_Vec *out);
FX_fx32 FieldRailSystem_GetUnitLength(FieldRailSystem *rails);
GameEvent *FieldPlayerGrid_CheckObjContactEvent(FieldPlayerGrid *grid, u32 keysPressed, u32 keysHeld, u32 triggerBits);

}  // namespace QZ_NS
