// The follower ally's work and actor: made with the game data, cleared when
// the pairing ends, the actor re-created after a warp and led one cell
// behind the player at each step.
#include "m2/field_follow.h"

#include <cstring>

#include "m2/event_work.h"
#include "m2/field_action.h"
#include "m2/field_actor.h"
#include "m2/field_actor_grid.h"
#include "m2/game_data.h"

namespace QZ_NS {

// Keeps the pairing between the player and a follower, and puts the follower's actor back on the
// map. The pairing lives in three places that change together: a flag and a status value in the
// event work, and the details in FieldFollowerCfg. setupNpcFollower fills them and
// ShutdownFollowWork clears them. After a warp TryRespawnFollowActor creates the actor, hidden if
// it shares the player's cell, and updateFollowerModel later gives it a place of its own and shows
// it.
static EventWork *Work(GameData *gd) { return GameData_GetEventWork(gd); }
static u16 *FollowStatus(GameData *gd) { return EventWork_GetWkPtr(Work(gd), FOLLOW_STATUS_WORK); }

FieldFollowerCfg *InitFieldFollowWk(HeapID heap) {
  FieldFollowerCfg *w = (FieldFollowerCfg *)QJL_HeapAlloc(heap, sizeof(FieldFollowerCfg), TRUE);
  w->heap = heap;
  ClearFollowNpcData(w);
  return w;
}

void ClearFollowNpcData(FieldFollowerCfg *w) {
  // 255 means no partner. The heap is left alone, so the work can be cleared and used again.
  w->partnerSlot = 255;
  w->originActorId = 0;
  w->entry = 0;
  w->scriptId = 0;
  w->allyTrainerId = 0;
}

void FreeFieldFollowWk(FieldFollowerCfg *w) {
  if (!w) return;
  std::memset(w, 0, sizeof *w);
  QJL_HeapFree(w);
}

BOOL GameData_CheckPairFlag(GameData *gd) { return EventWork_FlagGet(Work(gd), PAIR_FLAG); }

void ShutdownFollowWork(GameData *gd) {
  if (!GameData_CheckPairFlag(gd)) return;
  EventWork_FlagReset(Work(gd), PAIR_FLAG);
  *FollowStatus(gd) = FOLLOW_STATUS_NONE;
  ClearFollowNpcData(GetFieldFollowerCfg(gd));
}

void TryRespawnFollowActor(GameData *gd, BOOL placeBehind) {
  if (!GameData_CheckPairFlag(gd)) return;
  FieldFollowerCfg *w = GetFieldFollowerCfg(gd);
  // A follower that isn't persistent doesn't survive to this point: the pairing ends instead of an
  // actor being made.
  if (!(w->entry & FOLLOW_PERSISTENT)) {
    ShutdownFollowWork(gd);
    return;
  }
  FldActSys *sys = GameData_GetActorSystem(gd);
  FieldActor *player = FindPlayerFieldActor(sys);
  if (!player) return;
  const u32 dir = GetActorFaceDir(player);
  s32 x = GetGPosX(player), z = GetGPosZ(player);
  if (placeBehind) {
    // One cell against the player's facing: at (10, 7) looking along (1, 0) the follower is made
    // at (9, 7).
    const u32 back = GetInverseDirection(dir);
    x += GetDirectionVectorCompX(back);
    z += GetDirectionVectorCompZ(back);
  }
  FieldActor *f = CreateNewActorByParam(sys, x, z, dir, FOLLOW_ACTOR_ID, w->entry & FOLLOW_OBJCODE_MASK,
                                        FOLLOW_MOVE_CODE, GetActorZoneID(player));
  if (!f) return;
  SetActorSCRID(f, w->scriptId);
  SetActorFlag32(f, 1);
  // Waiting on the player's cell it is neither seen nor talked to.
  SetActorHidden(f, placeBehind ? 0 : 1);
  SetActorFlag256(f, placeBehind ? 0 : 1);
}

void updateFollowerModel(GameData *gd) {
  if (!GameData_CheckPairFlag(gd)) return;
  FldActSys *sys = GameData_GetActorSystem(gd);
  FieldActor *f = FindFieldActor(sys, FOLLOW_ACTOR_ID);
  // A pairing whose actor is gone can't go on, so its flag, status and details are cleared
  // together.
  if (!f) {
    ShutdownFollowWork(gd);
    return;
  }
  // An actor already visible needs nothing, so the placing below happens once after it was created
  // hidden.
  if (!IsActorHidden(f)) return;
  FieldActor *player = FindPlayerFieldActor(sys);
  if (!player) return;
  // Takes the cell from the player's GetActorInitGPos and not from the GetGPosX and GetGPosZ used
  // at the respawn.
  const s16 *from = GetActorInitGPos(player);
  SetActorGPos(f, from[0], from[1], from[2], GetActorFaceDir(player));
  SetActorHidden(f, 0);
  SetActorFlag256(f, 0);
}

u32 getFollowFlagStatus(GameData *gd) {
  return GameData_CheckPairFlag(gd) ? (u32)*FollowStatus(gd) : (u32)FOLLOW_STATUS_NONE;
}

u32 GetNowFollowerAllyTrID(GameData *gd) {
  // An ended pairing answers 0 without looking at the details.
  if (getFollowFlagStatus(gd) == FOLLOW_STATUS_NONE) return 0;
  return GetFieldFollowerCfg(gd)->allyTrainerId;
}

BOOL setupNpcFollower(GameData *gd, u32 partnerSlot, u32 persistent, u32 originActorId, u32 objectCode, u32 scriptId,
                      u32 allyTrainerId) {
  // A second follower is refused and the present one kept. A slot out of range is refused before
  // anything is written.
  if (GameData_CheckPairFlag(gd) || partnerSlot >= FOLLOW_PARTNER_SLOTS) return FALSE;
  FieldFollowerCfg *w = GetFieldFollowerCfg(gd);
  ClearFollowNpcData(w);
  w->partnerSlot = (u8)partnerSlot;
  w->originActorId = (u8)originActorId;
  // One word holds both values: the persistent bit, taken from the lowest bit of the argument, and
  // the object code cut to its mask. TryRespawnFollowActor takes them apart again.
  w->entry = (u16)((persistent & 1 ? (u32)FOLLOW_PERSISTENT : 0u) | (objectCode & FOLLOW_OBJCODE_MASK));
  w->scriptId = (u16)scriptId;
  w->allyTrainerId = (u16)allyTrainerId;
  EventWork_FlagSet(Work(gd), PAIR_FLAG);
  *FollowStatus(gd) = (u16)partnerSlot;
  return TRUE;
}

// Doesn't test the pairing; cleared details have an entry of 0 and so answer FALSE.
BOOL GetFollowWkIsPersistent(GameData *gd) { return (GetFieldFollowerCfg(gd)->entry & FOLLOW_PERSISTENT) != 0; }

u32 GetFollowActorOriginActorID(GameData *gd) { return GetFieldFollowerCfg(gd)->originActorId; }

} // namespace QZ_NS
