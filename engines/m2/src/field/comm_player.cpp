// The linked players on the colosseum map. Indexes come from the link, so
// each is checked before it touches a member.
#include "m2/comm_player.h"

#include <cstring>

#include "m2/assert.h"
#include "m2/encount.h"
#include "m2/field_move.h"
#include "m2/field_status.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/services.h"

namespace QZ_NS {

// An index the link names that is out of range is dropped.
static CommPlayerMember *Member(CommPlayer *sys, u32 index) {
  // A null system is treated like a bad index, so callers have one pointer to test.
  if (!sys || index >= COMM_PLAYER_MAX) return nullptr;
  return &sys->members[index];
}

// Only four fields are set. The actor system pointer, the flags and the bubbles must start at
// zero, which the code expects from the allocation. No actors can exist yet, as their system needs
// a loaded field.
CommPlayer *CommPlayer_Init(u32 capacity, GameSystem *system, HeapID heap, u32 parameter) {
  CommPlayer *sys = (CommPlayer *)QJL_HeapAlloc(heap, sizeof(CommPlayer), TRUE);
  sys->system = system;
  sys->heap = (u16)heap;
  sys->capacity = (u8)capacity;
  sys->parameter = (u8)parameter;
  return sys;
}

// Actors go first, then their system, then the block that points to both. If the actors are
// already hidden there is no actor system, and only the block is freed.
void CommPlayer_Exit(GameSystem *system, CommPlayer *sys) {
  if (sys->actSys) {
    for (u32 i = 0; i < COMM_PLAYER_MAX; i++) CommPlayer_Delete(sys, i);
    QJL_ASSERT(GSYS_GetField(system) != nullptr);
    FldCommActSys_Free(sys->actSys);
    sys->actSys = nullptr;
  }
  QJL_HeapFree(sys);
}

// Does nothing if the system exists or the map isn't loaded yet, so it can be called on every
// update until it succeeds.
void CommPlayer_CreateActSysIfReady(CommPlayer *sys) {
  Field *field = GSYS_GetField(sys->system);
  if (sys->actSys || !field || !Field_CheckMapLoadFinished(field)) return;
  sys->actSys = FldCommActSys_Create(sys->capacity, Field_GetActorSystem(field), sys->heap, sys->parameter);
}

void CommPlayer_Update(GameSystem *system, CommPlayer *sys) {
  CommPlayer_CreateActSysIfReady(sys);
  if (!GSYS_GetField(system)) return;
  // A finished bubble is forgotten, so that its pointer isn't asked about again.
  for (CommPlayerMember &m : sys->members)
    if ((m.flags & COMM_PLAYER_ACTIVE) && m.bubble && FldeffEmotionBubble_IsFinished(m.bubble)) m.bubble = nullptr;
}

// The exState isn't copied: CommPlayer_Add alone puts it into the flags, and a later status leaves
// it unchanged.
static void StoreStatus(CommPlayerMember *m, const CommPlayerStatus *status) {
  m->pos = status->pos;
  m->dir = status->dir;
  m->busy = status->busy;
}

// The actor system gets the addresses of the member's direction, position and busy flag.
// CommPlayer_SetStatus changes just these fields, so members must stay in place while their actors
// exist.
static void CreateActor(CommPlayer *sys, u32 index) {
  CommPlayerMember *m = &sys->members[index];
  // The busy flag is the record's visibility: a linked player inside an event is hidden.
  FldCommActSys_CreateActor(sys->actSys, index, m->objCode, (const s16 *)&m->dir, &m->pos, (const s32 *)&m->busy);
}

void CommPlayer_Add(CommPlayer *sys, u32 index, u16 objCode, const CommPlayerStatus *status) {
  CommPlayerMember *m = Member(sys, index);
  // An add before the actor system exists is dropped and not queued; CommPlayer_IsActive tells
  // whether it took effect. An active member isn't replaced, so it must be deleted first.
  if (!m || !sys->actSys || (m->flags & COMM_PLAYER_ACTIVE)) return;
  StoreStatus(m, status);
  m->objCode = objCode;
  // The flags are written whole, which also clears a hidden mark left in this slot.
  m->flags = (u8)(COMM_PLAYER_ACTIVE | ((status->exState & COMM_PLAYER_STATE_MASK) << COMM_PLAYER_STATE_SHIFT));
  m->bubble = nullptr;
  CreateActor(sys, index);
}

void CommPlayer_Delete(CommPlayer *sys, u32 index) {
  CommPlayerMember *m = Member(sys, index);
  if (!m || !sys->actSys || !(m->flags & COMM_PLAYER_ACTIVE)) return;
  m->bubble = nullptr;
  FldCommActSys_DeleteActor(sys->actSys, index);
  // Only the active bit is cleared. The state bits, object code and position stay, and
  // CommPlayer_RestoreActors builds the actor from them again.
  m->flags &= (u8)~COMM_PLAYER_ACTIVE;
}

// Stored even for a member that isn't active, so a hidden player comes back at the latest position
// received.
void CommPlayer_SetStatus(CommPlayer *sys, u32 index, const CommPlayerStatus *status) {
  CommPlayerMember *m = Member(sys, index);
  if (m) StoreStatus(m, status);
}

BOOL CommPlayer_IsActive(CommPlayer *sys, u32 index) {
  QJL_ASSERT(sys != nullptr && index < COMM_PLAYER_MAX);
  CommPlayerMember *m = Member(sys, index);
  return m && (m->flags & COMM_PLAYER_ACTIVE) ? TRUE : FALSE;
}

void CommPlayer_HideActors(CommPlayer *sys) {
  if (!sys->actSys) return;
  for (u32 i = 0; i < COMM_PLAYER_MAX; i++) {
    if (!(sys->members[i].flags & COMM_PLAYER_ACTIVE)) continue;
    CommPlayer_Delete(sys, i);
    // Marked after the delete, so that the restore can tell members hidden here from slots that
    // were empty.
    sys->members[i].flags |= COMM_PLAYER_HIDDEN;
  }
  FldCommActSys_Free(sys->actSys);
  sys->actSys = nullptr;
}

void CommPlayer_RestoreActors(CommPlayer *sys) {
  // CommPlayer_Update may have made the system already. If not, it is made here without testing
  // the field, so the field must exist when this is called.
  if (!sys->actSys)
    sys->actSys = FldCommActSys_Create(sys->capacity, Field_GetActorSystem(GSYS_GetField(sys->system)), sys->heap,
                                       sys->parameter);
  for (u32 i = 0; i < COMM_PLAYER_MAX; i++) {
    CommPlayerMember *m = &sys->members[i];
    if (!(m->flags & COMM_PLAYER_HIDDEN)) continue;
    m->flags = (u8)((m->flags & ~COMM_PLAYER_HIDDEN) | COMM_PLAYER_ACTIVE);
    // Clearing busy makes the actor visible at once; the next status from the link sets the real
    // value.
    m->busy = 0;
    m->bubble = nullptr;
    CreateActor(sys, i);
  }
}

BOOL CommPlayer_FindActor(CommPlayer *sys, s32 x, s32 y, s32 z, u32 *index) {
  if (!sys->actSys) return FALSE;
  // The cursor starts at 0 on each call, so every search begins anew and gives one match at most.
  u32 cursor = 0;
  return FldCommActSys_FindActor(sys->actSys, x, y, z, index, &cursor);
}

// TRUE means the status differs from the cached one and should be sent. Except in mode 1, out is
// filled even when the result is FALSE.
BOOL CommPlayer_GetMyStatus(CommPlayerSendWork *work, CommPlayerStatus *out) {
  if (work->mode == 1) return FALSE;
  GameData *gd = GSYS_GetGameData(work->system);
  CommPlayerSentCache *cache = &work->cache;
  CommPlayerStatus s{};
  if (FieldStatus_GetBusyFlag(GameData_GetFieldStatus(gd)) == FIELD_STATUS_BUSY_EVENT) {
    // Inside an event the others keep seeing what was last sent.
    s.pos = cache->pos;
    s.dir = cache->dir;
    s.exState = (u16)(cache->stateBusy & COMM_PLAYER_STATE_MASK);
    s.busy = 1;
  } else {
    PlayerState *state = GameData_GetPlayerState(gd);
    s.exState = (u16)FieldPlayerState_GetExState(state);
    Field *field = GSYS_GetField(work->system);
    // Without a loaded map there is no player actor to ask, so the position comes from the saved
    // player state and the direction from the cache.
    if (!field || !Field_CheckMapLoadFinished(field)) {
      s.pos = *PlayerState_GetWPos(state);
      s.dir = cache->dir;
    } else {
      FieldPlayer *player = Field_GetPlayer(field);
      // On a rail the position is taken from the player, otherwise from the player's actor.
      if (FieldPlayer_DeriveExState(player) == FIELD_PLAYER_DERIVED_RAIL) FieldPlayer_GetWPos(player, &s.pos);
      else CopyActorPosAllAdd(FieldPlayer_GetActor(player), &s.pos);
      s.dir = (u16)FieldPlayer_GetFaceDir(player);
    }
  }
  *out = s;
  // State and busy share one byte, with busy in bit 0x10: state 2 while busy gives 0x12. The state
  // mask must stay below that bit.
  const u8 stateBusy = (u8)((s.exState & COMM_PLAYER_STATE_MASK) | (s.busy ? 0x10 : 0));
  if (s.dir == cache->dir && stateBusy == cache->stateBusy && std::memcmp(&s.pos, &cache->pos, sizeof s.pos) == 0)
    return FALSE;
  // The cache changes as soon as TRUE is returned, so the caller must really send: the same status
  // gives FALSE next time.
  cache->pos = s.pos;
  cache->dir = s.dir;
  cache->stateBusy = stateBusy;
  return TRUE;
}

} // namespace QZ_NS
