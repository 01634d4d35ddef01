// Small events other events and script commands chain: a 3D demo played at
// the clock and season it needs, a command list run on one actor, the
// player's one-tile step, an actor's jump and the resident actors' stop
// before a zone change.
#pragma once

#include "base/qz_types.h"

#include "fx/fx_vec.h"

#include "m1/field_acmd.h"

namespace QZ_NS {

struct FldActSys;
struct FldActor;
struct Field;
struct GameCommSys;
struct GameEvent;
struct GSYS;
struct QJL_Proc;
struct QJL_TCB;

enum : u32 {
  ACTION_CALL_TASKS = 8,
  ACTION_CALL_NONE = 241,
  ACTION_CALL_BY_MOVE_CODE = 242,
  ACTION_CALL_MOVE_CODE = 48,
  // A walk list's commands; the end after them is the program's, so a list
  // from the image without one still stops.
  WALK_LIST_COMMANDS = 256,
  JUMP_HEIGHT_STEPS = 16,
  DEMO3D_OVERLAY = 203,
  DEMO3D_FERRIS_WHEEL = 3,
};

// What the 3D demo process is given and writes back.
struct SeqLoadParam {
  GSYS *gsys;
  s32 demo;
  s32 value;
  u8 option;
  u8 hour;
  u8 minute;
  u8 seasonSex;  // season in the low 7 bits, the player's sex in the top bit
  u32 endClock;
  u32 endKind;
};

struct ActionCallWork {
  GSYS *gsys;
  Field *field;
  void *gameData;
  u16 actorId;
  const AcmdListEntry *commands;
  QJL_TCB *tasks[ACTION_CALL_TASKS];
};

struct WalkList {
  AcmdListEntry commands[WALK_LIST_COMMANDS];
  AcmdListEntry end;
};

void CreateSeqLoadParam(SeqLoadParam *out, GSYS *gsys, u32 demo, u32 option, u32 hour, u32 minute, u32 season);
void SetupPlaySequenceEventRealTime(SeqLoadParam *out, GSYS *gsys, u32 demo, u32 option);
void SetupPlaySequenceEventGameTime(SeqLoadParam *out, GSYS *gsys, u32 demo, u32 option);
GameEvent *Event3DDemo_Create(GSYS *gsys, GameEvent *parent, u32 demo, u32 option, u32 realTime);

GameEvent *EventActionCall_Create(GSYS *gsys, Field *field, u16 actorId, const AcmdListEntry *commands);
FldActor *EventActionCall_FindActor(FldActSys *actors, u16 id);
void EventActionCall_ClearTCBs(ActionCallWork *work);
void EventActionCall_AddTCB(ActionCallWork *work, QJL_TCB *task);
BOOL EventActionCall_UpdateTCBs(ActionCallWork *work);

// The walk list of a facing (0 up, 1 down, 2 left, 3 right), or none.
const AcmdListEntry *GetOneTileWalkList(s32 facing);
GameEvent *CallMoveOneTileFrontEvent(GSYS *gsys, Field *field);
QJL_TCB *FieldAcmdTCB_CreatePlayerWalkOneTile(Field *field);
BOOL FieldAcmdTCB_CheckEndAndRemove(QJL_TCB *task);

GameEvent *EventActorJump_Create(GSYS *gsys, FldActor *actor, const VEC_Vec *start, const VEC_Vec *end);
GameEvent *CallEventPrepareResidentActorsForZoneChange(GSYS *gsys, Field *field);

// Neighbours: the 3D demo process and the beacon.
int Demo3D_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int Demo3D_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int Demo3D_Exit(QJL_Proc *proc, int *seq, void *param, void *work);
void GameBeacon_BroadcastFerrisWheel(void);

}  // namespace QZ_NS
