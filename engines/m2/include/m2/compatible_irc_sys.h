// The compatibility checker's infrared link: the network layer in infrared
// mode between a parent and a child, its handshakes, the profiles the two
// players exchange and the stage counts by which each sees the other move on.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/net_command.h"
#include "m2/player_info.h"

namespace QZ_NS {

struct GameData;
struct GameSystem;
struct CompatibleIrcSys;

enum : u32 {
  COMPATIBLE_IRC_PROFILE_SIZE = 44,
  // The four sync commands take the ids from this base up, 4096 to 4099, so a fifth one needs
  // COMPATIBLE_IRC_SYNC_ROWS raised with it.
  COMPATIBLE_IRC_SYNC_BASE = 4096,
  COMPATIBLE_IRC_SYNC_ROWS = 4,
  COMPATIBLE_IRC_CMD_STAGE_ID = 3328,
  COMPATIBLE_IRC_CMD_ID_ANSWER = 3329,
  COMPATIBLE_IRC_CMD_COUNT = 3330,
  COMPATIBLE_IRC_CMD_SELECTION = 4096,
  COMPATIBLE_IRC_CMD_PING = 4097,
  COMPATIBLE_IRC_CMD_FLAG = 4098,
  COMPATIBLE_IRC_CMD_PROFILE = 4099,
  COMPATIBLE_IRC_RESEND_AFTER = 180,
  COMPATIBLE_IRC_INFO_SIZE = 4,
};

// The 44-byte profile on the wire, little-endian.
struct CompatibleIrcProfile {
  // Each part has one byte, so the year must stay below 256: year 11, month 3, day 14, weekday 1
  // gives 0x0B030E01, and little-endian order puts the weekday first on the wire.
  u32 date;  // year << 24 | month << 16 | day << 8 | weekday
  u8 birthMonth;
  u8 birthDay;
  u16 species;
  u8 form;
  u8 sex;
  u8 egg;
  u8 day14;  // bits 0-3: the sender's clock shows the 14th
  PlayerInfo player;
};
// The fields before the player take 4 + 1 + 1 + 2 + 4 = 12 bytes with no padding, which leaves 32
// for PlayerInfo. Both sides must agree on this layout, so a change of size stops the build here.
static_assert(sizeof(CompatibleIrcProfile) == COMPATIBLE_IRC_PROFILE_SIZE && offsetof(CompatibleIrcProfile, player) == 12,
              "profile layout");

// Held by value inside CompatibleIrcSys, so a pointer to it is valid only as long as the link
// itself.
struct CompatibleIrcSync {
  CompatibleIrcSys *link;
  u32 recvSelection, recvElapsed;
  u32 ownSelection, ownElapsed;
  // One mark for each sync command, in the order of their ids from 4096.
  u32 selectionReceived, pingReceived, flagReceived, profileReceived;
  u32 profileState;
  // These are pointers only: the profile bytes lie outside this struct and need storage of their
  // own before an exchange.
  u8 *ownProfile;
  u8 *ownEcho;
  u8 *peerProfile;
};

struct CompatibleIrcSys {
  GameData *gameData;
  CompatibleIrcSync sync;
  u32 ownCount, recvCount;
  s32 timeout;
  u32 state;
  u32 negotiated, connected;
  u32 netEnded;
  u32 stageIds[2];
  u32 idAnswerReceived;
  u32 idAnswer;  // the stage id the parent's last answer released
  u32 syncSetUp;
  u16 resendTimer;
  u16 heapId;
};

CompatibleIrcSys *CompatibleIrcSys_Create(s32 timeout, GameData *gameData, HeapID heap);
void CompatibleIrcSys_Free(CompatibleIrcSys *link);
BOOL CompatibleIrcSys_StartNet(CompatibleIrcSys *link);
BOOL CompatibleIrcSys_StartNegotiation(CompatibleIrcSys *link);
BOOL CompatibleIrcSys_Sync(CompatibleIrcSys *link);
BOOL CompatibleIrcSys_ExchangeProfiles(CompatibleIrcSys *link, GameSystem *gameSystem);
BOOL CompatibleIrcSys_ExchangeIds(CompatibleIrcSys *link, u32 id);
BOOL CompatibleIrcSys_EndNet(CompatibleIrcSys *link);
void CompatibleIrcSys_ResetState(CompatibleIrcSys *link);
u32 CompatibleIrcSys_IsConnected(const CompatibleIrcSys *link);
// Elapsed comes before selection here, the reverse of the field order in CompatibleIrcSync; both
// are u32, so the compiler won't notice a swap.
BOOL CompatibleIrcSys_SendSelection(CompatibleIrcSys *link, u32 elapsed, u32 selection);
BOOL CompatibleIrcSys_PollSelection(CompatibleIrcSys *link);
BOOL CompatibleIrcSys_SendPing(CompatibleIrcSys *link);
BOOL CompatibleIrcSys_PollPing(CompatibleIrcSys *link);
void CompatibleIrcSys_GetPeerProfile(const CompatibleIrcSys *link, void *destination);
// No size is passed, so the destination must have room for all 44 bytes of a CompatibleIrcProfile.
void CompatibleIrcSys_BuildProfile(GameSystem *gameSystem, void *destination);
void CompatibleIrcSys_SetCount(CompatibleIrcSys *link, u32 count);
void CompatibleIrcSys_ResetCounts(CompatibleIrcSys *link);
BOOL CompatibleIrcSys_SendCount(CompatibleIrcSys *link);
void CompatibleIrcSys_Update(CompatibleIrcSys *link);
s32 CompatibleIrcSys_GetPendingCount(const CompatibleIrcSys *link);
void CompatibleIrcSys_AddCommands(CompatibleIrcSys *link, u32 base, const NetCommandRow *table, u32 count, void *work);
// Takes no count or table, so the base is what identifies the commands to remove and must match
// the one they were added with.
void CompatibleIrcSys_RemoveCommands(CompatibleIrcSys *link, u32 base);
BOOL CompatibleIrcSys_SendEx(CompatibleIrcSys *link, u32 command, u32 size, const void *data, u32 netId, BOOL fast,
                             BOOL unique, BOOL noCopy);

// The network layer's callbacks (the link is their work).
void CompatibleIrcSys_NetInitDone(void *work);
// The work pointer is the link, which must therefore stay allocated until the network layer can no
// longer call back.
void CompatibleIrcSys_NetExitDone(void *work);
void CompatibleIrcSys_OnNegotiated(void *work, u32 netId);
void CompatibleIrcSys_OnDisconnect(void *work, u32 netId);
// Unlike the other callbacks that take the work, this one gets it last, after the handle and the
// code.
void CompatibleIrcSys_OnError(void *handle, s32 code, void *work);
void *CompatibleIrcSys_GetInfo(void *work);
u32 CompatibleIrcSys_GetInfoSize(void *work);
BOOL CompatibleIrcSys_IsSameGame(u32 a, u32 b);

// Receive handlers of both tables.
void CompatibleIrcSys_RecvStageId(s32 netId, s32 size, const void *data, void *work, void *handle);
void CompatibleIrcSys_RecvIdAnswer(s32 netId, s32 size, const void *data, void *work, void *handle);
void CompatibleIrcSys_RecvCount(s32 netId, s32 size, const void *data, void *work, void *handle);
void CompatibleIrcSync_RecvSelection(s32 netId, s32 size, const void *data, void *work, void *handle);
void CompatibleIrcSync_RecvPing(s32 netId, s32 size, const void *data, void *work, void *handle);
void CompatibleIrcSync_RecvFlag(s32 netId, s32 size, const void *data, void *work, void *handle);
void CompatibleIrcSync_RecvProfile(s32 netId, s32 size, const void *data, void *work, void *handle);
// Supplies the memory an incoming profile is received into, and its work comes before the size,
// unlike in the receive handlers.
void *CompatibleIrcSync_GetProfileBuffer(s32 netId, void *work, s32 size);

} // namespace QZ_NS
