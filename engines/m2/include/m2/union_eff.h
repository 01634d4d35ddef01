// The marks over the other players' figures in the union room and the
// colosseums (a friend, a trainer met before), the focus over a figure whose
// chat line was touched, the rooms' spot tests and the colosseum queries
// the situation machine asks.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct Field;
struct FieldActor;
struct QJL_G3DMdl;
struct QJL_G3DAnm;
struct QJL_G3DActor;
struct QJL_G3DRes;
struct WifiList;
struct UnionBeaconEntry;
struct ColosseumWork;
struct PlayerInfo;

enum : u32 {
  UNION_EFF_MARKS = 10,
  UNION_EFF_FOCUS_FRAMES = 90,
  UNION_EFF_ARCHIVE = 88,
  UNION_EFF_FOCUS_MODEL = 20,
  UNION_EFF_FOCUS_ANIM = 21,
  UNION_EFF_MARK_MODEL = 22,  // kind 0; kind 1 is the next member
};

enum : u8 {
  UNION_MARK_FRIEND = 0,
  UNION_MARK_MET = 1,
};

struct UnionEffSlot {
  FieldActor *figure;
  QJL_G3DMdl *mdl;
  QJL_G3DAnm *anm;
  QJL_G3DActor *actor;  // none while the slot is free
  u16 order;
  u16 frames;
};

struct UnionEff {
  UnionEffSlot focus;
  QJL_G3DRes *focusMdlRes;
  QJL_G3DRes *focusAnmRes;
  s16 focusCounter;
  UnionEffSlot marks[UNION_EFF_MARKS];
  QJL_G3DRes *markRes[2];
  s16 markCounter;
};

struct UnionSpot {
  s16 x;
  s16 z;
};

UnionEff *UnionEff_Create(HeapID heap);
void UnionEff_Free(UnionEff *eff);
void UnionEff_Update(UnionEff *eff);
void UnionEff_Draw(UnionEff *eff);
void UnionEff_AddFocus(UnionEff *eff, FieldActor *figure);
void UnionEff_AddMark(UnionEff *eff, FieldActor *figure, u32 kind);
void UnionEff_RemoveMark(UnionEff *eff, FieldActor *figure);

BOOL UnionEff_IsPlayerOnSpot(Field *field);
BOOL UnionEff_GetEntrySpot(Field *field, u32 players, u32 *index);
BOOL UnionEff_IsOnSeatSpot(Field *field);

u8 UnionEff_GetKindStep(u32 activity);
BOOL UnionEff_IsFriendBeacon(WifiList *friends, const UnionBeaconEntry *entry);

BOOL UnionEff_AllColosseumMembersHere(ColosseumWork *colosseum);
BOOL UnionEff_AllColosseumCardsIn(ColosseumWork *colosseum);
BOOL UnionEff_AreColosseumPositionsReceived(ColosseumWork *colosseum);
void UnionEff_ClearColosseumPositionsReceived(ColosseumWork *colosseum);
BOOL UnionEff_IsAnyColosseumMemberLeaving(ColosseumWork *colosseum);
BOOL UnionEff_AreAllColosseumMembersLeaving(ColosseumWork *colosseum);
void UnionEff_UpdateColosseumCommPlayers(ColosseumWork *colosseum);
u16 UnionEff_GetMemberLook(const PlayerInfo *info);

} // namespace QZ_NS
