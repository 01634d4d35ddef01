// The union room's visitor figures: every machine in the beacon table and
// the members of its group stand around the beacon's spot as field figures,
// appear, turn to the player who talks to them, hop when they offer what
// the player looks for, and leave when their beacon expires.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct UnionWork;
struct UnionBeaconEntry;
struct UnionActorSlot;
struct GameData;
struct Field;
struct FieldActor;

enum : u32 {
  UNION_ROOM_ZONE = 422,
  UNION_ACTOR_ID_BASE = 32,
};

enum : u8 {
  UNION_ACTOR_IDLE = 0,
  UNION_ACTOR_APPEAR = 1,
  UNION_ACTOR_LEAVE = 2,
  UNION_ACTOR_TALK = 3,
};

struct UnionGridPos {
  s16 x;
  s16 z;
};

BOOL UnionActor_IsId(u32 id);
BOOL UnionOneself_IsMemberId(u32 id);
u32 UnionOneself_GetEntryIndex(u32 id);
u32 UnionOneself_GetActorId(const UnionBeaconEntry *entry, u32 slot);
FieldActor *UnionOneself_FindActor(UnionWork *work, const UnionBeaconEntry *entry, u32 slot);
void UnionOneself_UpdateActors(UnionWork *work, GameData *gameData, Field *field);
BOOL UnionOneself_CanTalkTo(UnionWork *work, u32 id);
u8 UnionOneself_GetActorGender(UnionWork *work, u32 id);
void UnionOneself_ClearActors(UnionWork *work);
void UnionOneself_UpdateMarks(UnionWork *work, GameData *gameData, Field *field);

} // namespace QZ_NS
