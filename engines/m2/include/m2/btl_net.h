// The battle network layer: what the machines of a link battle exchange over
// the communication base, the version handshake that picks the server, the
// sync data, parties, voices, player and trainer records, and during the
// battle the server commands and the replies. Receive functions only fill
// this machine's slots and flags; the battle polls them.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_adapter.h"
#include "m2/heap.h"
#include "m2/net_command.h"

namespace QZ_NS {

struct VoskParty;
struct PlayerInfo;
struct TrainerBattleSetup;
struct TislouthChatter;
struct BtlNetLayer;

enum : u32 {
  BTLNET_CMD_VERSION = 256,
  BTLNET_CMD_SYNC_DATA,
  BTLNET_CMD_PARTY,
  BTLNET_CMD_CHATTER,
  BTLNET_CMD_PARTY_PACKET,
  BTLNET_CMD_PLAYER_INFO,
  BTLNET_CMD_TRAINER,
  BTLNET_CMD_SERVER_CMD,
  BTLNET_CMD_REPLY,
  BTLNET_COMMANDS = 9,
  BTLNET_VERSION = 100,
  BTLNET_MACHINES = 4,
  BTLNET_NO_MACHINE = 40,  // a net id for "none": the server undecided, a client no machine plays
  BTLNET_SYNC_BYTES = 32,
  BTLNET_REPLY_BYTES = BTL_ADAPTER_DATA_MAX,                       // a reply: data alone
  BTLNET_SERVER_CMD_BYTES = BTL_ADAPTER_HEAD + BTL_ADAPTER_DATA_MAX,  // a server command: head and data
  BTLNET_NO_VOICE_BYTES = 4,
  BTLNET_TRAINER_NAME_CHARS = 32,
};

// A message received from another machine, as it came: its bytes and their
// count. The receiver checks both before it trusts a field.
struct BtlNetRecord {
  const void *data;
  u32 size;
};

// A trainer record as it travels: the set-up record's fields in the first 40
// bytes, then the name filled out with terminators and its length.
struct BtlNetTrainer {
  u32 trainerId;
  u32 trainerClass;
  u32 aiFlags;
  u16 items[4];
  u8 sentences[2][8];
  u32 reserved;
  u16 name[BTLNET_TRAINER_NAME_CHARS];
  u32 nameLength;
};
static_assert(sizeof(BtlNetTrainer) == 108, "the trainer packet");

// The receive table, registered with the communication base at command 256.
extern NetCommandRow BTL_NET_COMMANDS[BTLNET_COMMANDS];
// This machine's layer, none for a local battle. Two machines' layers can
// live in one process (a link case) by switching it.
extern BtlNetLayer *gBtlNetLayer;

void BtlNet_Init(void *handle, u32 memberBits, HeapID heap);
void BtlNet_Exit(void);
BOOL BtlNet_CheckError(void);
BOOL BtlNet_IsInitSynced(void);
void BtlNet_StartTiming(u32 timing);
BOOL BtlNet_CheckTiming(u32 timing);
BOOL BtlNet_SendVersion(u32 client);
BOOL BtlNet_IsServerDecided(void);
BOOL BtlNet_IsServer(void);
u8 BtlNet_GetCommonVersion(void);
BOOL BtlNet_SendSyncData(const void *record);
BOOL BtlNet_GetSyncData(void *out);
BOOL BtlNet_SendParty(const VoskParty *party);
BOOL BtlNet_ArePartiesReceived(void);
const BtlNetRecord *BtlNet_GetParty(u32 client);
void *BtlNet_CreatePartyPacket(u32 size, HeapID heap);
void BtlNet_SetPartyPacket(void *packet, const VoskParty *party, u32 client);
BOOL BtlNet_SendPartyPacket(void *packet);
BOOL BtlNet_IsClientPartyReceived(u32 client);
void BtlNet_FreePartyPacket(void *packet);
void BtlNet_EndPartyExchange(void);
BOOL BtlNet_SendPlayerInfo(const PlayerInfo *info);
BOOL BtlNet_ArePlayerInfosReceived(void);
const BtlNetRecord *BtlNet_GetPlayerInfo(u32 client);
BOOL BtlNet_SendTrainer(const TrainerBattleSetup *record);
BOOL BtlNet_IsTrainerReceived(void);
const BtlNetRecord *BtlNet_GetTrainer(void);
void BtlNet_FreeTrainer(void);
void BtlNet_EndTrainerExchange(void);
void BtlNet_BeginChatterExchange(void);
BOOL BtlNet_SendChatter(const TislouthChatter *voice);
BOOL BtlNet_AreChattersReceived(void);
const BtlNetRecord *BtlNet_GetChatter(u32 client);
void BtlNet_EndChatterExchange(void);
BOOL BtlNet_SendServerCmd(u32 client, const void *block, u32 size);
BOOL BtlNet_IsServerCmdReceived(void);
u32 BtlNet_GetServerCmd(const void **block);
BOOL BtlNet_SendReply(const void *data, u32 size);
BOOL BtlNet_AreRepliesReceived(void);
u32 BtlNet_GetReply(u32 client, const void **data);
void BtlNet_ResetReplies(void);

} // namespace QZ_NS
