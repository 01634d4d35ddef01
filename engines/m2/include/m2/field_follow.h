// The follower ally: who walks behind the player in the pair system, its
// actor 254 that trails one cell behind, and the ally trainer it lends to
// wild double battles and trainer sight.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct GameData;

enum : u32 {
  FOLLOW_ACTOR_ID = 254,
  FOLLOW_MOVE_CODE = 48,
  FOLLOW_STATUS_WORK = 0x4043,
  FOLLOW_STATUS_NONE = 255,
  FOLLOW_PERSISTENT = 0x8000,
  FOLLOW_OBJCODE_MASK = 0x7FFF,
  FOLLOW_PARTNER_SLOTS = 8,
};

// One per game data; its bytes 2-9 are what the player save keeps.
struct FieldFollowerCfg {
  u16 heap;
  u8 partnerSlot;    // 255 when cleared
  u8 originActorId;  // 0 when cleared
  u16 entry;         // bit 15 configured/persistent, bits 0-14 the object code
  u16 scriptId;
  u16 allyTrainerId;
};
static_assert(sizeof(FieldFollowerCfg) == 10, "the follower work");
using FieldFollowWk = FieldFollowerCfg;

FieldFollowerCfg *InitFieldFollowWk(HeapID heap);
void ClearFollowNpcData(FieldFollowerCfg *work);
void FreeFieldFollowWk(FieldFollowerCfg *work);
BOOL GameData_CheckPairFlag(GameData *gd);
void ShutdownFollowWork(GameData *gd);
void TryRespawnFollowActor(GameData *gd, BOOL placeBehind);
void updateFollowerModel(GameData *gd);
u32 GetNowFollowerAllyTrID(GameData *gd);
u32 getFollowFlagStatus(GameData *gd);
BOOL setupNpcFollower(GameData *gd, u32 partnerSlot, u32 persistent, u32 originActorId, u32 objectCode, u32 scriptId,
                      u32 allyTrainerId);
BOOL GetFollowWkIsPersistent(GameData *gd);
u32 GetFollowActorOriginActorID(GameData *gd);

} // namespace QZ_NS
