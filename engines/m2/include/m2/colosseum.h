// The colosseum's record on each machine in the two colosseum rooms: who
// holds which seat, who is ready, and the cards, parties and positions the
// other machines sent. Indexed by machine id 0-3.
#pragma once
#include "base/qz_types.h"
#include "m2/comm_player.h"

namespace QZ_NS {

struct VoskParty;
struct CommEntryMenu;

enum : u32 {
  COLOSSEUM_MACHINES = 4,
  COLOSSEUM_MEMBER_SIZE = 44,
  COLOSSEUM_STATUS_SIZE = 20,
  COLOSSEUM_NONE = 255,
};

enum : u8 {
  COLOSSEUM_STARTED = 0x1,
  COLOSSEUM_DROP_REQUESTED = 0x2,
};

// Bytes 0-31 player info, 32-37 hardware address, 38 valid, 39 pre-accepted,
// 40 the battle table's value, 41-43 zero.
struct ColosseumMember {
  u8 bytes[COLOSSEUM_MEMBER_SIZE];
};

struct ColosseumWork {
  CommPlayer *players;
  u8 ownStatus[COLOSSEUM_STATUS_SIZE];
  ColosseumMember members[COLOSSEUM_MACHINES];
  u8 flags;
  u8 discard;
  u8 signal;
  u8 allReady;
  u8 seatClaims[COLOSSEUM_MACHINES];
  u8 seatAnswers[COLOSSEUM_MACHINES];
  u8 ready[COLOSSEUM_MACHINES];
  u8 readyCancel[COLOSSEUM_MACHINES];
  u8 ownSeatClaim;
  u8 ownSeatAnswer;
  u8 entryResult;
  u8 cancelPending;
  u8 statuses[COLOSSEUM_MACHINES][COLOSSEUM_STATUS_SIZE];
  u8 statusReceived[COLOSSEUM_MACHINES];
  u8 *cards[COLOSSEUM_MACHINES];
  u8 *cardsOpen[COLOSSEUM_MACHINES];
  u8 cardReceived[COLOSSEUM_MACHINES];
  VoskParty *parties[COLOSSEUM_MACHINES];
  u8 partyReceived[COLOSSEUM_MACHINES];
  u8 positions[COLOSSEUM_MACHINES];
  u8 positionsReceived;
  u8 counter;
  u8 left[COLOSSEUM_MACHINES];
  CommEntryMenu *entryMenu;
  u8 cardPartner;
  u8 partySelectState;
  u8 leavingState;
  u8 ownStatusSendPending;
};

void *Colosseum_GetRecvBuffer(s32 netId, void *work, s32 size);
void Colosseum_RegisterCommands(void *work);
void Colosseum_RecvMember(s32 netId, s32 size, const void *data, void *work, void *handle);
void Colosseum_RecvCard(s32 netId, s32 size, const void *data, void *work, void *handle);
void Colosseum_RecvChoice(s32 netId, s32 size, const void *data, void *work, void *handle);
void Colosseum_RecvVote(s32 netId, s32 size, const void *data, void *work, void *handle);
void Colosseum_RecvVoteReply(s32 netId, s32 size, const void *data, void *work, void *handle);
void Colosseum_RecvParty(s32 netId, s32 size, const void *data, void *work, void *handle);
void Colosseum_RecvPositions(s32 netId, s32 size, const void *data, void *work, void *handle);
void Colosseum_RecvReady(s32 netId, s32 size, const void *data, void *work, void *handle);
void Colosseum_RecvReadyCancel(s32 netId, s32 size, const void *data, void *work, void *handle);
void Colosseum_RecvCancelAck(s32 netId, s32 size, const void *data, void *work, void *handle);
void Colosseum_RecvAllReady(s32 netId, s32 size, const void *data, void *work, void *handle);
void Colosseum_RecvUnkC(s32 netId, s32 size, const void *data, void *work, void *handle);
void Colosseum_RecvLeave(s32 netId, s32 size, const void *data, void *work, void *handle);
void Colosseum_StoreChoice(ColosseumWork *colosseum, u32 machine, const void *status);
BOOL Colosseum_Vote(ColosseumWork *colosseum, u32 machine, u8 seat);

BOOL Colosseum_SendMember(const void *record, BOOL toParent);
BOOL Colosseum_SendCard(const void *card);
BOOL Colosseum_SendCardHead(const void *card);
BOOL Colosseum_SendChoice(const void *status);
BOOL Colosseum_SendVote(ColosseumWork *colosseum);
BOOL Colosseum_SendVoteReply(ColosseumWork *colosseum, u32 machine, s32 result);
BOOL Colosseum_SendParty(const VoskParty *party);
BOOL Colosseum_SendPositions(const u8 *positions);
BOOL Colosseum_SendReady(void);
BOOL Colosseum_SendReadyCancel(void);
BOOL Colosseum_SendCancelAck(u32 machine);
BOOL Colosseum_SendAllReady(void);
BOOL Colosseum_SendLeave(void);

} // namespace QZ_NS
