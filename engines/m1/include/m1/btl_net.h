// The battle's exchanges over the net layer: version and server choice, the
// sync record, parties, chatter, player information and trainers before the
// battle, server commands and replies during it. Machines are net ids 0-3,
// battle clients client ids 0-3; the layer maps one to the other.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"

namespace QZ_NS {

// Carries a link battle's data between up to four machines, with one numbered command per kind of
// data. Before the battle each exchange follows the same path: a send call, a receive handler that
// notes the arrival in the shared BtlNetWork, a query that tells when everything is in, and a
// getter. During the battle the server's commands go out and replies come back through fixed
// message buffers. Received data is kept by machine while callers ask by client id, so the mapping
// must be in place before the getters are used.
struct NetHandle;
struct TrainerBattleSetup;

// Commands run without a gap from 256 to 264, which makes the 9 of BTLNET_COMMANDS; a new one has
// to extend both. BTLNET_NO_CLIENT and BTLNET_UNDECIDED lie outside the valid ids 0-3, so neither
// may be used as an index.
enum : u32 {
  BTLNET_CMD_VERSION = 256,
  BTLNET_CMD_SYNC = 257,
  BTLNET_CMD_PARTY = 258,
  BTLNET_CMD_CHATTER = 259,
  BTLNET_CMD_PARTY_PACKET = 260,
  BTLNET_CMD_PLAYER_INFO = 261,
  BTLNET_CMD_TRAINER = 262,
  BTLNET_CMD_SERVER_CMD = 263,
  BTLNET_CMD_REPLY = 264,
  BTLNET_COMMANDS = 9,
  BTLNET_MACHINES = 4,
  BTLNET_VERSION = 100,
  BTLNET_UNDECIDED = 40,
  BTLNET_NO_CLIENT = 4,
  BTLNET_MESSAGE_MAX = 3000,
  BTLNET_SYNC_SIZE = 32,
  BTLNET_NO_CHATTER_SIZE = 4,
  BTLNET_TRAINER_HEAD = 40,
  BTLNET_TRAINER_NAME = 32,
};

// The fixed array limits one command or reply to 3000 bytes, including whatever header the caller
// packs into it.
struct BtlNetMessage {
  u8 data[BTLNET_MESSAGE_MAX];
  u16 size;
  u16 flag;  // the command's: cleared on receipt; a reply's: still waiting
};

struct BtlNetVersion {
  u8 version;
  u8 received;
};

struct BtlNetWork {
  NetHandle *handle;
  u16 heap;
  u8 ownNetId;
  u8 serverNetId;
  u16 memberMask;
  u8 syncReceived;
  u8 memberCount;
  u8 serverCmdReceived;
  u8 timingNumber;
  u8 timingPending;
  // Indexed by net id and holding client ids. If clientOfNet[2] is 1, a request for client 1 must
  // read entry 2 of the per-machine arrays; GetClientNetId makes that reverse lookup.
  u8 clientOfNet[BTLNET_MACHINES];
  u8 sync[BTLNET_SYNC_SIZE];
  BtlNetMessage serverCmd;
  BtlNetMessage replies[BTLNET_MACHINES];
  // One pointer and one size per machine, separate from the party packets below, which have their
  // own pair of arrays.
  void *recvBuffers[BTLNET_MACHINES];
  u32 recvSizes[BTLNET_MACHINES];
  void *partyPackets[BTLNET_MACHINES];
  u32 partyPacketSizes[BTLNET_MACHINES];
  void *temp;
  u32 trainerReceived;
  u8 sendScratch[4];
  BtlNetVersion versions[BTLNET_MACHINES];
  u8 versionCount;
  u8 highestVersion;
};

// The trainer record as sent: the head of the sender's record (its name
// pointer means nothing here), the name's units and its length.
struct BtlNetCommTrainer {
  u8 head[BTLNET_TRAINER_HEAD];
  u16 name[BTLNET_TRAINER_NAME];
  u32 nameLength;
};
// 40 bytes of head, 32 two-byte units and a four-byte length give 40 + 64 + 4 = 108. Both machines
// must agree on this layout, so a changed field has to fail here and not in a battle.
static_assert(sizeof(BtlNetCommTrainer) == 108);

void BtlNet_Init(NetHandle *handle, u16 memberMask, HeapID heap);
void BtlNet_Exit(void);
BOOL BtlNet_CheckError(void);
// The number identifies the sync point; pass the same one to BtlNet_CheckTiming to ask whether the
// others have reached it.
void BtlNet_StartTiming(u8 number);
BOOL BtlNet_CheckTiming(u8 number);
BOOL BtlNet_IsInitSynced(void);
BOOL BtlNet_SendVersion(u8 clientID);
BOOL BtlNet_IsServerDecided(void);
BOOL BtlNet_IsServer(void);
u8 BtlNet_GetCommonVersion(void);
BOOL HasMachineVersion(u8 netId);
u8 GetClientNetId(u8 clientID);

BOOL BtlNet_SendSyncData(const void *record);
// The caller's record needs room for BTLNET_SYNC_SIZE bytes, as no size is passed.
BOOL BtlNet_GetSyncData(void *record);
BOOL BtlNet_SendParty(const void *party);
BOOL BtlNet_ArePartiesReceived(void);
const void *BtlNet_GetParty(u8 clientID);
BOOL BtlNet_SendPartyPacket(const void *packet);
BOOL BtlNet_IsClientPartyReceived(u8 clientID);
BOOL BtlNet_SendChatter(const void *voice);
BOOL BtlNet_AreChattersReceived(void);
const void *BtlNet_GetChatter(u8 clientID);
BOOL BtlNet_SendPlayerInfo(const void *record);
BOOL BtlNet_ArePlayerInfosReceived(void);
const void *BtlNet_GetPlayerInfo(u8 clientID);
BOOL BtlNet_SendTrainer(const TrainerBattleSetup *trainer);
BOOL BtlNet_IsTrainerReceived(void);
const BtlNetCommTrainer *BtlNet_GetTrainer(void);
void BtlNet_FreeTrainer(void);
// Names one client, so a command meant for several takes one call each. The size must stay within
// BTLNET_MESSAGE_MAX.
BOOL BtlNet_SendServerCmd(u8 clientID, const void *packet, u32 size);
BOOL BtlNet_IsServerCmdReceived(void);
// Returns the size and hands the bytes out through data; ask BtlNet_IsServerCmdReceived first.
u32 BtlNet_GetServerCmd(const void **data);
BOOL BtlNet_SendReply(const void *packet, u32 size);
BOOL BtlNet_AreRepliesReceived(void);
u32 BtlNet_GetReply(u8 clientID, const void **data);

void BtlNet_BeginChatterExchange(void);
void BtlNet_EndChatterExchange(void);
void BtlNet_EndPartyExchange(void);
void BtlNet_EndTrainerExchange(void);
void BtlNet_ResetReplies(void);

// A packet is created for a given data length, filled with the data and the client it belongs to,
// sent, and then released with BtlNet_FreePartyPacket.
void *BtlNet_CreatePartyPacket(u32 length, HeapID heap);
void BtlNet_SetPartyPacket(void *packet, const void *data, u8 clientID);
void BtlNet_FreePartyPacket(void *packet);

BtlNetCommTrainer *CreateCommTrainerData(const TrainerBattleSetup *trainer, HeapID heap);
void FreeCommTrainerData(BtlNetCommTrainer *record);

// The receive handlers and buffer providers of commands 256-264.
void RecvVersion(s32 sender, s32 size, const void *data, void *work, NetHandle *handle);
void RecvSyncData(s32 sender, s32 size, const void *data, void *work, NetHandle *handle);
void RecvParty(s32 sender, s32 size, const void *data, void *work, NetHandle *handle);
void RecvChatter(s32 sender, s32 size, const void *data, void *work, NetHandle *handle);
void RecvPartyPacket(s32 sender, s32 size, const void *data, void *work, NetHandle *handle);
void RecvPlayerInfo(s32 sender, s32 size, const void *data, void *work, NetHandle *handle);
void RecvTrainer(s32 sender, s32 size, const void *data, void *work, NetHandle *handle);
void RecvServerCmd(s32 sender, s32 size, const void *data, void *work, NetHandle *handle);
void RecvReply(s32 sender, s32 size, const void *data, void *work, NetHandle *handle);
// Providers give the net layer a place to receive into, chosen by sender. The version and sync
// commands have none. Note that work comes before size here, the reverse of the handlers.
void *GetPartyRecvBuffer(s32 sender, void *work, s32 size);
void *GetChatterRecvBuffer(s32 sender, void *work, s32 size);
void *GetPartyPacketRecvBuffer(s32 sender, void *work, s32 size);
void *GetPlayerInfoRecvBuffer(s32 sender, void *work, s32 size);
void *GetTrainerRecvBuffer(s32 sender, void *work, s32 size);
void *GetServerCmdRecvBuffer(s32 sender, void *work, s32 size);
void *GetReplyRecvBuffer(s32 sender, void *work, s32 size);

} // namespace QZ_NS
