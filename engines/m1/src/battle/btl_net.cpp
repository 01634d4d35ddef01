// The battle's layer over the net layer: one work record per link battle,
// filled by the receive handlers as packets arrive and read by the setup and
// the adapters. Peers' packets are taken only at the sizes this layer sends,
// so no buffer is written past its end.
#include "m1/btl_net.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m1/chatter_save.h"
#include "m1/net_err.h"
#include "m1/net_handle.h"
#include "m1/player_info.h"
#include "m1/qjl_net.h"
#include "m1/strbuf.h"
#include "m1/trainer_battle_setup.h"
#include "m1/vsk.h"

namespace QZ_NS {

QZ_MACHDATA char btl_net_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "btl_net_sFileName", btl_net_sFileName, "u8")

QZ_MACHBSS static BtlNetWork *sBtlWork;

// CreateCommTrainerData copies this many bytes straight from the setup, so the head must end
// exactly after the sentences. A change to the structure's layout stops the build here instead of
// altering what is sent.
static_assert(offsetof(TrainerBattleSetup, sentences) + sizeof(QMSData) == BTLNET_TRAINER_HEAD);

namespace {

// Takes receive buffers from the tail end of the battle's heap. sBtlWork must exist, so callers
// test it first.
void *Allocate(u32 size) {
  return QJL_HeapAllocate((HeapID)(sBtlWork->heap | HEAPID_TAIL), size, FALSE, btl_net_sFileName, __LINE__);
}

// Takes the pointer by reference and nulls it, so freeing the same slot twice does nothing the
// second time.
void FreeBlock(void *&block) {
  if (block) QJL_HeapFree(block);
  block = nullptr;
}

BOOL IsMachine(s32 netId) { return netId >= 0 && netId < (s32)BTLNET_MACHINES; }

// Drops the pointers without freeing them, so it suits only a new record; FreeRecvBuffers is the
// one to use once buffers may exist.
void ClearRecvBuffers() {
  for (u32 i = 0; i < BTLNET_MACHINES; i++) {
    sBtlWork->recvBuffers[i] = nullptr;
    sBtlWork->recvSizes[i] = 0;
    // Marks the machine as not announced, so that GetClientNetId does not match it to a client
    // before its version arrives.
    sBtlWork->clientOfNet[i] = BTLNET_NO_CLIENT;
    sBtlWork->partyPackets[i] = nullptr;
    sBtlWork->partyPacketSizes[i] = 0;
  }
  sBtlWork->temp = nullptr;
  sBtlWork->trainerReceived = 0;
}

// Leaves clientOfNet and the versions alone, because the link between clients and machines must
// outlast each exchange.
void FreeRecvBuffers() {
  for (u32 i = 0; i < BTLNET_MACHINES; i++) {
    FreeBlock(sBtlWork->recvBuffers[i]);
    sBtlWork->recvSizes[i] = 0;
    FreeBlock(sBtlWork->partyPackets[i]);
    sBtlWork->partyPacketSizes[i] = 0;
  }
  FreeBlock(sBtlWork->temp);
  sBtlWork->trainerReceived = 0;
}

void ClearReplies() {
  for (BtlNetMessage &r : sBtlWork->replies) {
    r.size = 0;
    // A flag of 1 means the answer is still awaited; the receive handlers set it to 0.
    r.flag = 1;
  }
}

// Looks at the low four bits only: a mask of 0b1011 gives 3.
u32 CountBits4(u32 mask) {
  u32 n = 0;
  for (u32 i = 0; i < 4; i++) n += mask >> i & 1;
  return n;
}

// Without a work record it reports success, so a caller that repeats a send until it is accepted
// does not hang in a battle with no link.
BOOL SendToAll(u32 command, u32 size, const void *data, BOOL refuseIfQueued, BOOL noCopy) {
  if (!sBtlWork) return TRUE;
  return QJL_NetSendCommandToMachine(sBtlWork->handle, NET_ALL_MACHINES, command, size, data, FALSE, refuseIfQueued,
                                     noCopy);
}

// A receive buffer of exactly the size this layer sends for the sender; a
// second one from the same machine replaces the first.
void *RecvBufferOfSize(s32 sender, s32 size, u32 expected) {
  // The sign is tested before the cast, since a negative size would turn into a huge unsigned one.
  if (!sBtlWork || !IsMachine(sender) || size <= 0 || (u32)size != expected) return nullptr;
  FreeBlock(sBtlWork->recvBuffers[sender]);
  // A nonzero size marks a finished delivery, so it stays 0 until the receive handler has run for
  // the new buffer.
  sBtlWork->recvSizes[sender] = 0;
  sBtlWork->recvBuffers[sender] = Allocate((u32)size);
  return sBtlWork->recvBuffers[sender];
}

} // namespace

// ---------------------------------------------------------------- life and agreement

void BtlNet_Init(NetHandle *handle, u16 memberMask, HeapID heap) {
  // With no handle the pointer stays null, and the other functions then take their no-link
  // results.
  sBtlWork = nullptr;
  if (!handle) return;
  sBtlWork = (BtlNetWork *)QJL_HeapAllocate(heap, sizeof(BtlNetWork), TRUE, btl_net_sFileName, __LINE__);
  sBtlWork->handle = handle;
  sBtlWork->heap = heap;
  sBtlWork->ownNetId = (u8)QJL_NetGetHandleNetId(handle);
  sBtlWork->serverNetId = BTLNET_UNDECIDED;
  sBtlWork->memberMask = memberMask;
  const u32 negotiated = QJL_NetGetNegotiatedCount(), members = CountBits4(memberMask);
  // The smaller of the two counts is how many versions RecvVersion waits for. With 2 machines
  // negotiated and a mask of 0b1111, it is 2.
  sBtlWork->memberCount = (u8)(negotiated < members ? negotiated : members);
  ClearRecvBuffers();
  // Starts the timing that BtlNet_IsInitSynced later polls for.
  BtlNet_StartTiming(1);
}

void BtlNet_Exit(void) {
  if (!sBtlWork) return;
  // The buffers go first, because their only pointers are in the record freed next.
  FreeRecvBuffers();
  QJL_HeapFree(sBtlWork);
  sBtlWork = nullptr;
}

BOOL BtlNet_CheckError(void) { return sBtlWork && GetPendingNetError() != 0; }

void BtlNet_StartTiming(u8 number) {
  if (!sBtlWork) return;
  sBtlWork->timingNumber = number;
  sBtlWork->timingPending = 1;
  NetHandle_SendTimingPairToMachines(sBtlWork->handle, number, 1, sBtlWork->memberMask);
}

// Meant to be polled. With nothing pending it starts a timing and returns FALSE; later calls
// return FALSE until the peers' answer is in, then TRUE once. A call after that TRUE starts a new
// round, so the caller must stop polling there.
BOOL BtlNet_CheckTiming(u8 number) {
  if (!sBtlWork) return TRUE;
  if (sBtlWork->timingPending) {
    // Tests the number stored when the timing started; the argument is ignored while one is
    // pending.
    if (!NetHandle_IsTimingPairRecv(sBtlWork->handle, sBtlWork->timingNumber, 1)) return FALSE;
    sBtlWork->timingPending = 0;
    sBtlWork->timingNumber = 0;
    return TRUE;
  }
  BtlNet_StartTiming(number);
  return FALSE;
}

BOOL BtlNet_IsInitSynced(void) { return sBtlWork ? BtlNet_CheckTiming(1) : TRUE; }

BOOL BtlNet_SendVersion(u8 clientID) {
  if (!sBtlWork) return TRUE;
  u8 *p = sBtlWork->sendScratch;
  p[0] = (u8)BTLNET_VERSION;  // the u16 100, little-endian
  p[1] = 0;
  // The receiver stores this byte in clientOfNet, which is how later packets are matched to a
  // client.
  p[2] = clientID;
  p[3] = 0;
  return QJL_NetSendCommand(sBtlWork->handle, BTLNET_CMD_VERSION, 4, p);
}

BOOL BtlNet_IsServerDecided(void) { return sBtlWork && sBtlWork->serverNetId != BTLNET_UNDECIDED; }
BOOL BtlNet_IsServer(void) { return sBtlWork && sBtlWork->serverNetId == sBtlWork->ownNetId; }
// During a link battle this is the highest version received so far, so it is final only once
// BtlNet_IsServerDecided returns TRUE.
u8 BtlNet_GetCommonVersion(void) { return sBtlWork ? sBtlWork->highestVersion : (u8)BTLNET_VERSION; }
BOOL HasMachineVersion(u8 netId) { return sBtlWork && netId < BTLNET_MACHINES && sBtlWork->versions[netId].received; }

// Searches the table that RecvVersion fills. BTLNET_UNDECIDED comes back without a link, for an ID
// out of range, or for a client no machine has announced.
u8 GetClientNetId(u8 clientID) {
  if (sBtlWork && clientID < BTLNET_MACHINES)
    for (u8 net = 0; net < BTLNET_MACHINES; net++)
      if (sBtlWork->clientOfNet[net] == clientID) return net;
  return BTLNET_UNDECIDED;
}

void RecvVersion(s32 sender, s32 size, const void *data, void *, NetHandle *) {
  // A repeated version from one machine is dropped, so versionCount counts each machine once.
  if (!sBtlWork || !IsMachine(sender) || size < 4 || sBtlWork->versions[sender].received) return;
  const u8 *p = (const u8 *)data;
  const u8 version = p[0];
  sBtlWork->clientOfNet[sender] = p[2];
  sBtlWork->versions[sender] = {version, 1};
  if (version > sBtlWork->highestVersion) sBtlWork->highestVersion = version;
  // The server is chosen only when the last expected version is in.
  if (++sBtlWork->versionCount != sBtlWork->memberCount) return;
  // The lowest net ID holding the highest version becomes the server. With versions 100, 101 and
  // 101 on nets 0, 1 and 2, net 1 is chosen, and machines that hold the same versions reach the
  // same answer without another message.
  for (u8 net = 0; net < BTLNET_MACHINES; net++) {
    if (sBtlWork->versions[net].received && sBtlWork->versions[net].version == sBtlWork->highestVersion) {
      sBtlWork->serverNetId = net;
      return;
    }
  }
}

// ---------------------------------------------------------------- sync record

BOOL BtlNet_SendSyncData(const void *record) {
  return SendToAll(BTLNET_CMD_SYNC, BTLNET_SYNC_SIZE, record, FALSE, FALSE);
}

void RecvSyncData(s32, s32 size, const void *data, void *, NetHandle *) {
  // The first record is kept and later ones are ignored. A longer packet is accepted, but only
  // BTLNET_SYNC_SIZE bytes of it are copied.
  if (!sBtlWork || sBtlWork->syncReceived || size < (s32)BTLNET_SYNC_SIZE) return;
  std::memcpy(sBtlWork->sync, data, BTLNET_SYNC_SIZE);
  sBtlWork->syncReceived = 1;
}

BOOL BtlNet_GetSyncData(void *record) {
  // On FALSE the caller's record is left untouched.
  if (!sBtlWork || !sBtlWork->syncReceived) return FALSE;
  std::memcpy(record, sBtlWork->sync, BTLNET_SYNC_SIZE);
  return TRUE;
}

// ---------------------------------------------------------------- parties

BOOL BtlNet_SendParty(const void *party) {
  return SendToAll(BTLNET_CMD_PARTY, VoskParty_GetSaveDataSize(), party, TRUE, TRUE);
}

void *GetPartyRecvBuffer(s32 sender, void *, s32 size) {
  return RecvBufferOfSize(sender, size, VoskParty_GetSaveDataSize());
}

void RecvParty(s32 sender, s32 size, const void *, void *, NetHandle *) {
  // The data already lies in the buffer given out earlier; storing its size is what marks the
  // party as arrived.
  if (sBtlWork && IsMachine(sender) && sBtlWork->recvBuffers[sender]) sBtlWork->recvSizes[sender] = (u32)size;
}

namespace {
// Every machine that sent its version has delivered into a receive buffer.
BOOL AllReceived() {
  if (!sBtlWork) return TRUE;
  // Machines that never announced a version are not waited for. Parties and player information
  // share these sizes, so the buffers must be freed between the two exchanges, or the old sizes
  // would pass as new arrivals.
  for (u32 net = 0; net < BTLNET_MACHINES; net++)
    if (sBtlWork->versions[net].received && sBtlWork->recvSizes[net] == 0) return FALSE;
  return TRUE;
}
const void *ReceivedFrom(u8 clientID) {
  const u8 net = GetClientNetId(clientID);
  // This also covers a null work record, for which GetClientNetId returns BTLNET_UNDECIDED.
  if (net == BTLNET_UNDECIDED) return nullptr;
  return sBtlWork->recvSizes[net] ? sBtlWork->recvBuffers[net] : nullptr;
}
} // namespace

BOOL BtlNet_ArePartiesReceived(void) { return AllReceived(); }

const void *BtlNet_GetParty(u8 clientID) {
  if (!sBtlWork) return nullptr;
  // A client tied to a machine is served from that machine's buffer, and is null until it arrives.
  // Other clients, who have no machine of their own, are looked up among the party packets.
  if (GetClientNetId(clientID) != BTLNET_UNDECIDED) return ReceivedFrom(clientID);
  return clientID < BTLNET_MACHINES ? sBtlWork->partyPackets[clientID] : nullptr;
}

void *BtlNet_CreatePartyPacket(u32 length, HeapID heap) {
  auto *packet = (u32 *)QJL_HeapAllocate(heap, length + 4, TRUE, btl_net_sFileName, __LINE__);
  *packet = BTLNET_NO_CLIENT | (length & 0xFFFFFF) << 8;
  return packet;
}

// The header word keeps the client in its low 8 bits and the length in the upper 24: client 2 with
// 0x1F8 bytes gives 0x0001F802. The length was fixed at creation, so data must hold at least that
// many bytes.
void BtlNet_SetPartyPacket(void *packet, const void *data, u8 clientID) {
  u32 *header = (u32 *)packet;
  *header = (*header & ~0xFFu) | clientID;
  std::memcpy(header + 1, data, *header >> 8);
}

void BtlNet_FreePartyPacket(void *packet) { QJL_HeapFree(packet); }

BOOL BtlNet_SendPartyPacket(const void *packet) {
  // The 4 added bytes are the header word in front of the party.
  return SendToAll(BTLNET_CMD_PARTY_PACKET, (*(const u32 *)packet >> 8) + 4, packet, TRUE, TRUE);
}

void *GetPartyPacketRecvBuffer(s32, void *, s32 size) {
  // Packets carry parties; nothing larger is taken.
  if (!sBtlWork || size < 4 || (u32)size > VoskParty_GetSaveDataSize() + 4) return nullptr;
  // One temporary buffer serves all senders, so a new packet replaces one still waiting there.
  FreeBlock(sBtlWork->temp);
  sBtlWork->temp = Allocate((u32)size);
  return sBtlWork->temp;
}

void RecvPartyPacket(s32, s32 size, const void *data, void *, NetHandle *) {
  if (!sBtlWork || !data || size < 4) return;
  u32 header;
  std::memcpy(&header, data, 4);
  const u32 client = header & 0xFF, length = header >> 8;
  // A packet naming no client or longer than what arrived or what is held is dropped.
  if (client < BTLNET_MACHINES && length <= (u32)size - 4) {
    if (!sBtlWork->partyPackets[client]) {
      // At least one byte is allocated, so that an empty party also leaves a pointer that
      // BtlNet_IsClientPartyReceived can see.
      sBtlWork->partyPackets[client] = Allocate(length ? length : 1);
      sBtlWork->partyPacketSizes[client] = length;
    }
    // The buffer keeps the size of the client's first packet; a later one overwrites it only if it
    // fits.
    if (length <= sBtlWork->partyPacketSizes[client])
      std::memcpy(sBtlWork->partyPackets[client], (const u8 *)data + 4, length);
  }
  // Only data that arrived in the temporary buffer releases it; its contents have been copied or
  // dropped by now.
  if (data == sBtlWork->temp) FreeBlock(sBtlWork->temp);
}

BOOL BtlNet_IsClientPartyReceived(u8 clientID) {
  return !sBtlWork || (clientID < BTLNET_MACHINES && sBtlWork->partyPackets[clientID] != nullptr);
}

// ---------------------------------------------------------------- chatter

BOOL BtlNet_SendChatter(const void *voice) {
  if (!sBtlWork) return TRUE;
  // A player without a voice still sends a short message, since the peers would otherwise wait for
  // one. It is built in sendScratch, which lives as long as the record, because the send is asked
  // not to copy.
  if (!voice) {
    std::memset(sBtlWork->sendScratch, 0, 4);
    return SendToAll(BTLNET_CMD_CHATTER, BTLNET_NO_CHATTER_SIZE, sBtlWork->sendScratch, TRUE, TRUE);
  }
  return SendToAll(BTLNET_CMD_CHATTER, TriarVoice_GetSize(), voice, TRUE, TRUE);
}

void *GetChatterRecvBuffer(s32 sender, void *, s32 size) {
  if (!sBtlWork || !IsMachine(sender)) return nullptr;
  // The size tells the two answers apart: the short one goes into the sender's reply slot, a voice
  // into a buffer of its own.
  if (size == (s32)BTLNET_NO_CHATTER_SIZE) return sBtlWork->replies[sender].data;
  return RecvBufferOfSize(sender, size, TriarVoice_GetSize());
}

void RecvChatter(s32 sender, s32 size, const void *data, void *, NetHandle *) {
  if (!sBtlWork || !IsMachine(sender)) return;
  if (size == (s32)BTLNET_NO_CHATTER_SIZE) {
    sBtlWork->replies[sender].size = BTLNET_NO_CHATTER_SIZE;
    sBtlWork->replies[sender].flag = 0;
  } else if (data && data == sBtlWork->recvBuffers[sender]) {
    sBtlWork->recvSizes[sender] = (u32)size;
  }
}

BOOL BtlNet_AreChattersReceived(void) {
  if (!sBtlWork) return TRUE;
  // A machine is still awaited while its reply flag is 1 and no voice size is stored; either kind
  // of answer ends the wait.
  for (u32 net = 0; net < BTLNET_MACHINES; net++)
    if (sBtlWork->versions[net].received && sBtlWork->replies[net].flag && sBtlWork->recvSizes[net] == 0) return FALSE;
  return TRUE;
}

// Null also for a client that answered without a voice, as no size is stored for it.
const void *BtlNet_GetChatter(u8 clientID) { return sBtlWork ? ReceivedFrom(clientID) : nullptr; }

// ---------------------------------------------------------------- player information and trainers

BOOL BtlNet_SendPlayerInfo(const void *record) {
  return SendToAll(BTLNET_CMD_PLAYER_INFO, PlayerInfo_GetSize(), record, TRUE, TRUE);
}

void *GetPlayerInfoRecvBuffer(s32 sender, void *, s32 size) {
  return RecvBufferOfSize(sender, size, PlayerInfo_GetSize());
}

void RecvPlayerInfo(s32 sender, s32 size, const void *, void *, NetHandle *) {
  if (sBtlWork && IsMachine(sender) && sBtlWork->recvBuffers[sender]) sBtlWork->recvSizes[sender] = (u32)size;
}

BOOL BtlNet_ArePlayerInfosReceived(void) { return AllReceived(); }

const void *BtlNet_GetPlayerInfo(u8 clientID) {
  if (!sBtlWork) return nullptr;
  if (GetClientNetId(clientID) != BTLNET_UNDECIDED) return ReceivedFrom(clientID);
  return sBtlWork->trainerReceived ? sBtlWork->temp : nullptr;
}

BtlNetCommTrainer *CreateCommTrainerData(const TrainerBattleSetup *trainer, HeapID heap) {
  auto *record = (BtlNetCommTrainer *)QJL_HeapAllocate(heap, sizeof(BtlNetCommTrainer), TRUE, btl_net_sFileName,
                                                       __LINE__);
  std::memcpy(record->head, trainer, BTLNET_TRAINER_HEAD);
  const u16 terminator = QJL_StrBufGetTerminator();
  // Filling the whole name with terminators first leaves a short name properly ended after the
  // copy.
  for (u16 &unit : record->name) unit = terminator;
  record->nameLength = 0;
  if (trainer->name) {
    const u32 count = QJL_StrBufGetCharCount(trainer->name);
    // Copies two bytes per character, and no more than BTLNET_TRAINER_NAME characters.
    std::memcpy(record->name, trainer->name->chars, 2 * (count < BTLNET_TRAINER_NAME ? count : BTLNET_TRAINER_NAME));
    record->nameLength = count;
  }
  return record;
}

void FreeCommTrainerData(BtlNetCommTrainer *record) { QJL_HeapFree(record); }

BOOL BtlNet_SendTrainer(const TrainerBattleSetup *trainer) {
  if (!sBtlWork) return TRUE;
  BtlNetCommTrainer *record = CreateCommTrainerData(trainer, sBtlWork->heap);
  // This send lets the net layer copy the record, because it is freed on the next line.
  const BOOL sent = SendToAll(BTLNET_CMD_TRAINER, sizeof(BtlNetCommTrainer), record, TRUE, FALSE);
  FreeCommTrainerData(record);
  return sent;
}

void *GetTrainerRecvBuffer(s32, void *, s32 size) {
  if (!sBtlWork || size != (s32)sizeof(BtlNetCommTrainer)) return nullptr;
  FreeBlock(sBtlWork->temp);
  // Cleared together with the old buffer, so that the new one does not count as received before
  // its data is in.
  sBtlWork->trainerReceived = 0;
  sBtlWork->temp = Allocate((u32)size);
  return sBtlWork->temp;
}

void RecvTrainer(s32, s32 size, const void *data, void *, NetHandle *) {
  if (sBtlWork && data && data == sBtlWork->temp) sBtlWork->trainerReceived = (u32)size;
}

BOOL BtlNet_IsTrainerReceived(void) { return !sBtlWork || sBtlWork->trainerReceived != 0; }

const BtlNetCommTrainer *BtlNet_GetTrainer(void) {
  return sBtlWork && sBtlWork->trainerReceived ? (const BtlNetCommTrainer *)sBtlWork->temp : nullptr;
}

void BtlNet_FreeTrainer(void) {
  if (!sBtlWork) return;
  FreeBlock(sBtlWork->temp);
  sBtlWork->trainerReceived = 0;
}

// ---------------------------------------------------------------- server commands and replies

BOOL BtlNet_SendServerCmd(u8 clientID, const void *packet, u32 size) {
  if (!sBtlWork) return TRUE;
  const u8 net = GetClientNetId(clientID);
  // A client with no machine has nobody to send to, which counts as done.
  if (net == BTLNET_UNDECIDED) return TRUE;
  return QJL_NetSendCommandToMachine(sBtlWork->handle, net, BTLNET_CMD_SERVER_CMD, size, packet, FALSE, FALSE, TRUE);
}

void *GetServerCmdRecvBuffer(s32, void *, s32 size) {
  // There is a single command slot. A new command is refused until BtlNet_SendReply has answered
  // the last one, so data still being read is not overwritten.
  if (!sBtlWork || size <= 0 || size > (s32)BTLNET_MESSAGE_MAX || sBtlWork->serverCmdReceived) return nullptr;
  return sBtlWork->serverCmd.data;
}

void RecvServerCmd(s32, s32 size, const void *data, void *, NetHandle *) {
  // Only data that landed in the slot is taken.
  if (!sBtlWork || sBtlWork->serverCmdReceived || data != sBtlWork->serverCmd.data) return;
  sBtlWork->serverCmd.size = (u16)size;
  sBtlWork->serverCmd.flag = 0;
  sBtlWork->serverCmdReceived = 1;
}

BOOL BtlNet_IsServerCmdReceived(void) { return sBtlWork && sBtlWork->serverCmdReceived; }

u32 BtlNet_GetServerCmd(const void **data) {
  if (!sBtlWork) return 0;
  *data = sBtlWork->serverCmd.data;
  return sBtlWork->serverCmd.size;
}

BOOL BtlNet_SendReply(const void *packet, u32 size) {
  if (!sBtlWork) return TRUE;
  const BOOL sent = QJL_NetSendCommandToMachine(sBtlWork->handle, sBtlWork->serverNetId, BTLNET_CMD_REPLY, size, packet,
                                                FALSE, TRUE, TRUE);
  // The slot reopens only when the reply was accepted; after a refused send the command stays and
  // the reply can be tried again.
  if (sent) sBtlWork->serverCmdReceived = 0;
  return sent;
}

void *GetReplyRecvBuffer(s32 sender, void *, s32 size) {
  if (!sBtlWork || !IsMachine(sender) || size <= 0 || size > (s32)BTLNET_MESSAGE_MAX) return nullptr;
  return sBtlWork->replies[sender].data;
}

void RecvReply(s32 sender, s32 size, const void *data, void *, NetHandle *) {
  if (!sBtlWork || !IsMachine(sender) || data != sBtlWork->replies[sender].data) return;
  sBtlWork->replies[sender].size = (u16)size;
  sBtlWork->replies[sender].flag = 0;
}

BOOL BtlNet_AreRepliesReceived(void) {
  if (!sBtlWork) return TRUE;
  // Flags stay 0 after an answer, so BtlNet_ResetReplies has to run before the next round of
  // commands, or old replies would count as new.
  for (u32 net = 0; net < BTLNET_MACHINES; net++)
    if (sBtlWork->versions[net].received && sBtlWork->replies[net].flag) return FALSE;
  return TRUE;
}

u32 BtlNet_GetReply(u8 clientID, const void **data) {
  const u8 net = GetClientNetId(clientID);
  if (!sBtlWork || net == BTLNET_UNDECIDED) {
    *data = nullptr;
    return 0;
  }
  *data = sBtlWork->replies[net].data;
  return sBtlWork->replies[net].size;
}

// ---------------------------------------------------------------- exchange ends

void BtlNet_BeginChatterExchange(void) {
  // Resets the reply flags as well as the buffers, because a chatter answer can arrive through
  // either. The end of the exchange does the same, leaving nothing for the next one to mistake for
  // its own.
  if (!sBtlWork) return;
  ClearReplies();
  FreeRecvBuffers();
}
void BtlNet_EndChatterExchange(void) { BtlNet_BeginChatterExchange(); }
void BtlNet_EndPartyExchange(void) {
  if (sBtlWork) FreeRecvBuffers();
}
void BtlNet_EndTrainerExchange(void) { BtlNet_EndPartyExchange(); }
void BtlNet_ResetReplies(void) {
  if (sBtlWork) ClearReplies();
}

} // namespace QZ_NS
