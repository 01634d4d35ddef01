// The field actors as the save keeps them (block 41: 64 records of 80
// bytes), and the standard events that close the field, open it again and
// run an application in between.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m1/game_system.h"
#include "m1/heap.h"
#include "m1/field_actor.h"
#include "m1/proc.h"

namespace QZ_NS {

// Fixes the saved form of a field actor and declares the calls that carry actors between the live
// system and the save block. Saving and loading work on the whole block, with helpers that handle
// one actor and one record at a time. The event creators each return a GameEvent; those that run
// an application also take its overlay, process functions and parameter.
enum : u32 {
  ACTOR_STATUS_IN_USE = 1u << 0,
  ACTOR_STATUS_MOVE_BIT0 = 1u << 1,
  ACTOR_STATUS_NOT_SAVED = 1u << 20,
  ACTOR_MOVE_POS_OFFSET = 1u << 11,
  ACTOR_SAVE_RECORDS = 64,
  ACTOR_SAVE_RECORD_SIZE = 80,
  ACTOR_SAVE_BLOCK_SIZE = ACTOR_SAVE_RECORDS * ACTOR_SAVE_RECORD_SIZE,
  FLD_ACTOR_SIZE = 296,
};
static_assert(sizeof(FldActor) == FLD_ACTOR_SIZE);

// The fields fill the record without hidden padding: 16-bit values run from offset 16 to 43, y
// sits at 44, and the two work areas start at 48 and 64 to end at 80.
struct ActorSaveRecord {
  u32 status;
  u8 collisionWidth;
  u8 collisionHeight;
  // Holds offsets 6 and 7, so that uniqueId stays at 8.
  u8 pad6[2];
  u8 uniqueId;
  u8 moveCode;
  u8 walkWidth;
  u8 walkHeight;
  u8 defaultDir;
  u8 facingDir;
  u8 motionDir;
  u8 zero;
  u16 zoneId;
  u16 objCode;
  u16 eventType;
  u16 spawnFlag;
  u16 scriptId;
  u16 params[3];
  u16 defaultGrid[3];
  u16 currentGrid[3];
  // Keeps the fraction of the height, which the 16-bit grid values have no room for.
  FX_fx32 y;
  u8 work0[16];
  u8 work1[16];
};
// Moved or resized fields would make existing saves read wrongly. These checks miss a swap of two
// fields of equal size, such as zoneId and objCode, so the order has to be kept by hand.
static_assert(sizeof(ActorSaveRecord) == ACTOR_SAVE_RECORD_SIZE && __builtin_offsetof(ActorSaveRecord, y) == 44);

u32 ActorSave_GetBlockSize(void);
void ActorSave_Init(void *block);
u32 ActorSave_Save(FldActSys *system, void *block);
void ActorSave_Load(FldActSys *system, void *block);
BOOL ActorSave_IterateSaveActor(FldActSys *system, FldActor **actor, u32 *index);
FldActor *ActorSave_IterateLoadActor(FldActSys *system);
void ActorSave_SaveActor(const FldActor *actor, ActorSaveRecord *record);
void ActorSave_LoadActor(FldActor *actor, const ActorSaveRecord *record, FldActSys *system);
void ActorSave_SetActorPos(FldActor *actor, const ActorSaveRecord *record);

// The event carries userData as a bare pointer, so what it points at must still be alive when the
// callback runs.
typedef void (*SubprocessCallback)(void *userData);
GameEvent *CreateFieldCloseEvent(GSYS *gsys, void *field);
GameEvent *EventFieldCloseKeepSound_Create(GSYS *gsys, void *field);
GameEvent *EventFieldOpen_Create(GSYS *gsys);
GameEvent *EventFieldOpen_CreateHeadless(GSYS *gsys);
GameEvent *EventFieldSubprocessCall_Create(GSYS *gsys, void *field, s32 ovl, const PROC_FUNCTIONS *funcs, void *param);
GameEvent *EventFieldSubprocessTransition_Create(GSYS *gsys, void *field, s32 ovl, const PROC_FUNCTIONS *funcs,
                                                 void *param);
GameEvent *EventFieldSubprocessCall_CreateWithCallback(GSYS *gsys, void *field, s32 ovl, const PROC_FUNCTIONS *funcs,
                                                       void *param, SubprocessCallback callback, void *userData);
GameEvent *EventFieldSubprocessTransition_CreateWithCallback(GSYS *gsys, void *field, s32 ovl,
                                                             const PROC_FUNCTIONS *funcs, void *param,
                                                             SubprocessCallback callback, void *userData);
} // namespace QZ_NS
