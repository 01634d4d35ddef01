// The union application record: who takes part in an application started
// from the union room with more than two players (the drawing board, spin
// trade), who may enter next and the members' profiles.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/player_info.h"
#include "m2/union_main.h"

namespace QZ_NS {

// The profile each member sends: its player info and hardware address.
struct UnionAppProfile {
  PlayerInfo info;
  u8 mac[UNION_MAC_SIZE];
  u8 spare[2];
};
static_assert(sizeof(UnionAppProfile) == UNION_APP_PROFILE_SIZE, "a member's profile on the wire");

typedef void (*UnionAppCallback)(u32 machine, const UnionAppProfile *profile, void *userData);

enum : u8 {
  UNION_APP_OPEN = 0,
  UNION_APP_CLOSED = 1,
  UNION_APP_LIMITED = 2,
  UNION_APP_NONE = 255,
};

struct UnionAppStatus {
  u8 maxMembers;
  u8 joined;
  u8 zero[2];
};
static_assert(sizeof(UnionAppStatus) == 4, "the status as sent");

struct UnionApp {
  UnionAppStatus status;
  u8 entering;
  u8 confirming;
  u8 mode;
  u8 accepted;
  u8 limit;
  u8 statusSend;
  u8 profileSend;
  u8 profileKnown;
  u8 queue;
  u8 turnHolder;
  u8 turnSend;
  u8 turnReceived;
  u32 ready;
  u32 leaveRequested;
  u32 leaving;
  u32 left;
  UnionAppProfile profiles[UNION_MEMBERS];
  UnionAppCallback onJoin;
  UnionAppCallback onLeave;
  void *userData;
};

UnionApp *UnionApp_Create(UnionWork *work, HeapID heap, u32 maxMembers, const PlayerInfo *info);
BOOL UnionApp_CloseEntry(UnionApp *app);
void UnionApp_OpenEntry(UnionApp *app);
void UnionApp_LimitEntry(UnionApp *app, u32 limit);
void UnionApp_Update(UnionApp *app, UnionWork *work);
BOOL UnionApp_IsTurnReceived(const UnionApp *app);
BOOL UnionApp_HasMembers(const UnionApp *app);
BOOL UnionApp_AllProfilesReceived(const UnionApp *app);
void UnionApp_JoinSelf(UnionApp *app);
u8 UnionApp_GetJoined(const UnionApp *app);
u32 UnionApp_CountJoined(const UnionApp *app);
const UnionAppProfile *UnionApp_GetMember(const UnionApp *app, u32 machine);
void UnionApp_SetCallbacks(UnionApp *app, UnionAppCallback onJoin, UnionAppCallback onLeave, void *userData);
void UnionApp_RequestStart(UnionApp *app);
BOOL UnionApp_IsStarted(const UnionApp *app);

} // namespace QZ_NS
