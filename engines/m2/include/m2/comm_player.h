// The other linked players walking the colosseum map: their last known
// status, their actors, and the local player's own status for sending.
#pragma once

#include "base/qz_types.h"
#include "m2/fldeff_oneshot.h"
#include "fx/fx_vec.h"
#include "m2/heap.h"
#include "m2/field_comm_actor.h"

namespace QZ_NS {

struct GameSystem;
struct Field;
struct FieldPlayer;
struct FieldActor;
struct FldCommActSys;
struct FldEffTask;

enum : u32 {
  COMM_PLAYER_MAX = 4,
  COMM_PLAYER_ACTIVE = 1 << 0,
  COMM_PLAYER_HIDDEN = 1 << 1,
  COMM_PLAYER_STATE_SHIFT = 2,
  COMM_PLAYER_STATE_MASK = 0xF,
  FIELD_STATUS_BUSY_EVENT = 2,
  FIELD_PLAYER_DERIVED_RAIL = 4,
};

// The record exchanged over the link.
struct CommPlayerStatus {
  u32 busy;  // 1 while the player is inside a field event
  VEC_Vec pos;
  u16 dir;
  u16 exState;
};
static_assert(sizeof(CommPlayerStatus) == 20, "the exchanged player status");

struct CommPlayerMember {
  VEC_Vec pos;
  u32 busy;
  u16 dir;
  u16 objCode;
  u8 flags;  // bit 0 actor present, bit 1 hidden to be restored, bits 2-5 player state
  FldEffTask *bubble;
};

struct CommPlayer {
  GameSystem *system;
  FldCommActSys *actSys;
  CommPlayerMember members[COMM_PLAYER_MAX];
  u16 heap;
  u8 capacity;
  u8 parameter;
};

// What was last sent: bits 0-3 of `stateBusy` the player state, bit 4 busy.
struct CommPlayerSentCache {
  VEC_Vec pos;
  u16 dir;
  u8 stateBusy;
};

// The part of the link code's work the local status is made from.
struct CommPlayerSendWork {
  GameSystem *system;
  u8 mode;  // 1: nothing is sent
  CommPlayerSentCache cache;
};

CommPlayer *CommPlayer_Init(u32 capacity, GameSystem *system, HeapID heap, u32 parameter);
void CommPlayer_Exit(GameSystem *system, CommPlayer *sys);
void CommPlayer_Update(GameSystem *system, CommPlayer *sys);
void CommPlayer_CreateActSysIfReady(CommPlayer *sys);
void CommPlayer_Add(CommPlayer *sys, u32 index, u16 objCode, const CommPlayerStatus *status);
void CommPlayer_Delete(CommPlayer *sys, u32 index);
void CommPlayer_SetStatus(CommPlayer *sys, u32 index, const CommPlayerStatus *status);
BOOL CommPlayer_IsActive(CommPlayer *sys, u32 index);
void CommPlayer_HideActors(CommPlayer *sys);
void CommPlayer_RestoreActors(CommPlayer *sys);
BOOL CommPlayer_FindActor(CommPlayer *sys, s32 x, s32 y, s32 z, u32 *index);
BOOL CommPlayer_GetMyStatus(CommPlayerSendWork *work, CommPlayerStatus *out);

// What this asks of the field's actors.
FieldActor *FieldPlayer_GetActor(FieldPlayer *player);
u32 FieldPlayer_DeriveExState(FieldPlayer *player);
void FieldPlayer_GetWPos(FieldPlayer *player, VEC_Vec *out);
void CopyActorPosAllAdd(FieldActor *actor, VEC_Vec *out);

} // namespace QZ_NS
