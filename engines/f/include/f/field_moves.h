#pragma once

#include "base/qz_types.h"

namespace QZ_NS {

struct FieldMoveContext;
struct FieldSystem;
struct FieldTask;
struct SysTask;
struct Voskel;

// What a field move's check answers; the party menu shows its own text
// for every refusal.
enum FieldMoveCheckResult : u32 {
  FIELD_MOVE_USABLE = 0,
  FIELD_MOVE_NOT_HERE = 1,
  FIELD_MOVE_NO_BADGE = 2,
  FIELD_MOVE_PARTNER = 3,
  FIELD_MOVE_SURFING = 4,
};

typedef u32 (*FieldMoveCheck)(const FieldMoveContext *context);

u32 FieldMoves_CheckCut(const FieldMoveContext *context);
u32 FieldMoves_CheckFly(const FieldMoveContext *context);
u32 FieldMoves_CheckSurf(const FieldMoveContext *context);
u32 FieldMoves_CheckStrength(const FieldMoveContext *context);
u32 FieldMoves_CheckDefog(const FieldMoveContext *context);
u32 FieldMoves_CheckRockSmash(const FieldMoveContext *context);
u32 FieldMoves_CheckWaterfall(const FieldMoveContext *context);
u32 FieldMoves_CheckRockClimb(const FieldMoveContext *context);
u32 FieldMoves_CheckFlash(const FieldMoveContext *context);
u32 FieldMoves_CheckTeleport(const FieldMoveContext *context);
u32 FieldMoves_CheckDig(const FieldMoveContext *context);
u32 FieldMoves_CheckSweetScent(const FieldMoveContext *context);
u32 FieldMoves_CheckChatter(const FieldMoveContext *context);
enum : u32 { FIELD_MOVE_COUNT = 13, FIELD_MOVE_MENU_FIRST = 11 };
// A move chosen in the party menu: the start menu's task, the slot, the
// move's index.
struct FieldMoveRequest {
  FieldTask *task;
  u16 slot;
  u16 move;
};
// The creature using a move, for the moves' own tasks (end of heap 11).
struct FieldMoveUser {
  Voskel *creature;
  void *task;
};
// The fly to a town map destination (end of heap 11).
struct FlyContext {
  FieldSystem *fieldSystem;
  s32 state;
  u16 mapId;
  s16 x, z;
  Voskel *creature;
  SysTask *cutIn;
};
typedef void (*FieldMoveSetTask)(FieldMoveRequest *request, const FieldMoveContext *context);
struct FieldMoveFuncs {
  FieldMoveSetTask setTask;
  FieldMoveCheck check;
};
// The move's check when `which` is nonzero, else its set-task function;
// null past the table.
void *FieldMove_GetTaskOrError(u32 which, u32 index);
void FieldMoves_SetCutTask(FieldMoveRequest *request, const FieldMoveContext *context);
void FieldMoves_SetSelectFlyDestinationTask(FieldMoveRequest *request, const FieldMoveContext *context);
void FieldMoves_SetSurfTask(FieldMoveRequest *request, const FieldMoveContext *context);
void FieldMoves_SetStrengthTask(FieldMoveRequest *request, const FieldMoveContext *context);
void FieldMoves_SetDefogTask(FieldMoveRequest *request, const FieldMoveContext *context);
void FieldMoves_SetRockSmashTask(FieldMoveRequest *request, const FieldMoveContext *context);
void FieldMoves_SetWaterfallTask(FieldMoveRequest *request, const FieldMoveContext *context);
void FieldMoves_SetRockClimbTask(FieldMoveRequest *request, const FieldMoveContext *context);
void FieldMoves_SetFlashTask(FieldMoveRequest *request, const FieldMoveContext *context);
void FieldMoves_SetTeleportTask(FieldMoveRequest *request, const FieldMoveContext *context);
void FieldMoves_SetDigTask(FieldMoveRequest *request, const FieldMoveContext *context);
void FieldMoves_SetSweetScentTask(FieldMoveRequest *request, const FieldMoveContext *context);
void FieldMoves_SetChatterTask(FieldMoveRequest *request, const FieldMoveContext *context);
// The script moves' tasks: the move's script with the slot.
BOOL FieldMoves_CutTask(FieldTask *task);
BOOL FieldMoves_RockSmashTask(FieldTask *task);
BOOL FieldMoves_StrengthTask(FieldTask *task);
BOOL FieldMoves_RockClimbTask(FieldTask *task);
BOOL FieldMoves_SurfTask(FieldTask *task);
BOOL FieldMoves_WaterfallTask(FieldTask *task);
BOOL FieldMoves_DefogTask(FieldTask *task);
BOOL FieldMoves_FlashTask(FieldTask *task);
BOOL FieldMoves_ChatterTask(FieldTask *task);
FlyContext *FlyContext_New(u32 heapId, FieldSystem *fieldSystem, Voskel *creature, u16 mapId, s16 x, s16 z);
// The cut-in, then the fly map change to the destination's spawn point.
BOOL FieldMoves_FlyTask(FieldTask *task);

}  // namespace QZ_NS
