// The colosseum's record on each machine in the two colosseum rooms: who
// holds which seat, who is ready, and the cards, parties and positions the
// other machines sent. Indexed by machine id 0-3.
#pragma once
#include "base/qz_types.h"
#include "m2/comm_player.h"
#include "m2/heap.h"

namespace QZ_NS {

struct VoskParty;
struct CommEntryMenu;
struct GameData;
struct GameSystem;
struct PlayerInfo;
struct BattlePlayers;

// The battle's player table as the colosseum fills it: per slot the party,
// the member record (its player info first) and byte 1 of `untouched` the
// member's byte 40; the mode (1 two players, 3 four) in `demoType`, the
// battle rule in `battleMode`.
using ColosseumBattlePlayers = BattlePlayers;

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
  CommPlayerSendWork ownSend;  // what the own status is made from and compared with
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
// ---------------------------------------------------------------- the record

enum : u32 {
  COLOSSEUM_MODE_TWO = 1,
  COLOSSEUM_MODE_FOUR = 3,
  COLOSSEUM_MEMBER_VALID = 38,
  COLOSSEUM_MEMBER_PRE_ACCEPTED = 39,
  COLOSSEUM_MEMBER_BATTLE_VALUE = 40,
};

ColosseumWork *Colosseum_Create(GameData *gameData, GameSystem *system, const PlayerInfo *info, BOOL joinedLate);
void Colosseum_Free(ColosseumWork *colosseum, GameSystem *system);
void Colosseum_SetStarted(ColosseumWork *colosseum, BOOL flag);
void Colosseum_SetMyVote(ColosseumWork *colosseum, u8 seat);
u8 Colosseum_GetMyVote(ColosseumWork *colosseum);
void Colosseum_SetMyVoteReply(ColosseumWork *colosseum, u8 answer);
u8 Colosseum_GetMyVoteReply(ColosseumWork *colosseum);
void Colosseum_StoreChoice(ColosseumWork *colosseum, u32 machine, const void *status);
BOOL Colosseum_TakeChoice(ColosseumWork *colosseum, u32 machine, void *out);
BOOL Colosseum_Vote(ColosseumWork *colosseum, u32 machine, u8 seat);
void Colosseum_SendVoteReplies(ColosseumWork *colosseum);
void Colosseum_UpdateReadySync(ColosseumWork *colosseum);
void Colosseum_ResetUnk171(ColosseumWork *colosseum);
BOOL Colosseum_AreAllPartiesReceived(ColosseumWork *colosseum);
void Colosseum_ClearParties(ColosseumWork *colosseum, BOOL keepOwn);
// FALSE, with the table left clear, when the parties received or the
// positions don't make a two- or four-player battle: the battle can't start.
BOOL Colosseum_BuildBattlePlayers(ColosseumWork *colosseum, GameSystem *system, ColosseumBattlePlayers *table,
                                  HeapID heap);
void Colosseum_SetPlayer(ColosseumBattlePlayers *table, u32 slot, VoskParty *party, ColosseumMember *member);
void Colosseum_ClearPlayers(ColosseumBattlePlayers *table);

// What the per-frame exchange asks of the figures' effects.
void UnionEff_UpdateColosseumCommPlayers(ColosseumWork *colosseum);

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
