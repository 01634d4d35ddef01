// The battle network layer. Every machine keeps one receive slot per kind
// and per sender; the receive functions run inside the communication base's
// receive processing and only fill those slots and their flags. What another
// machine sent is bounded before it is kept: a failing packet is dropped
// with one line.
#include "m2/btl_net.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "m2/game_system.h"
#include "m2/player_info.h"
#include "m2/services.h"
#include "m2/snd_mic.h"
#include "m2/strbuf.h"
#include "m2/trainer_data.h"
#include "m2/vsk.h"

namespace QZ_NS {

// Carries battle data between up to BTLNET_MACHINES machines through one heap-allocated layer. A
// typical session starts the layer, waits for the first timing, exchanges versions to settle who
// is server, trades parties, player data, trainers and voices, and then alternates server commands
// with replies. For larger data a buffer function first picks or allocates the destination and the
// matching receive function then marks it complete, which the Are...Received queries poll. Party,
// player info and voice blocks share the same per-sender slots, so one exchange has to be ended
// before the next begins. The version exchange must come before these, because it tells which
// machines to wait for and which client each one plays.
enum : u32 {
  NO_CLIENT = 4,
  TIMING_INIT = 1,
  TIMING_PAIR = 0,
  PARTY_PACKET_HEAD = 4,
  TRAINER_FIELDS = 40,
};

// One sender's answer. Pending is 1 while the answer is awaited and 0 once it is in, which lets an
// empty answer of length 0 count as received. The voice exchange borrows the same slot for its
// 4-byte no-voice answer.
struct BtlNetReply {
  u8 data[BTLNET_REPLY_BYTES];
  u16 length;
  u16 pending;
};

// All the state of the link, allocated by BtlNet_Init and released by BtlNet_Exit. The block
// pointers in it are owned by the layer; what the queries return points into them and is no longer
// valid once the exchange is ended.
struct BtlNetLayer {
  void *netHandle;
  u16 heapId;
  u8 ownNetId;
  u8 serverNetId;
  // The low four bits, one per client; it also says whom the timing signals go to.
  u16 clientMask;
  u8 syncReceived;
  u8 expectedMachines;
  // Set when a command lands and cleared when the reply has been sent; while it is set the single
  // command slot is closed.
  u8 serverCmdReceived;
  u8 timingNo;
  u8 timingActive;
  // Maps a machine to the client it plays, with NO_CLIENT until its version arrives.
  u8 clientOfNet[BTLNET_MACHINES];
  u8 syncData[BTLNET_SYNC_BYTES];
  u8 serverCmd[BTLNET_SERVER_CMD_BYTES];
  u16 serverCmdLength;
  BtlNetReply replies[BTLNET_MACHINES];
  // One block per sender, shared by parties, player infos and voices. A size of 0 in recvSizes
  // means the data has not landed, even if the block is already allocated.
  void *recvBlocks[BTLNET_MACHINES];
  u32 recvSizes[BTLNET_MACHINES];
  // Indexed by client and not by sender, since one machine may send the parties of clients it does
  // not play itself.
  void *partyPackets[BTLNET_MACHINES];
  u32 partyPacketSizes[BTLNET_MACHINES];
  // Landing place for both trainers and party packets, so the arrival of one displaces the other.
  void *staging;
  u32 stagingSize;
  // The size of the trainer in bytes, which doubles as the received flag; 0 means there is none.
  u32 trainerReceived;
  // Word 0 is the version and word 1 the client, matching the bytes 0 and 2 that RecvVersion
  // reads.
  u16 versionPacket[2];
  struct {
    u8 version;
    // Besides guarding against repeats, this marks the machine as one whose data the later
    // exchanges wait for.
    u8 received;
  } versions[BTLNET_MACHINES];
  u8 versionsCount;
  // The highest version received so far; it is final once all the expected machines have reported.
  u8 commonVersion;
  // What the queries hand out: the received block and its size.
  BtlNetRecord records[BTLNET_MACHINES];
  // Kept apart from records because these are numbered by client and those by machine.
  BtlNetRecord packetRecords[BTLNET_MACHINES];
  BtlNetRecord trainerRecord;
};

// Null means there is no battle link; the functions below test for it and give a default answer.
QZ_MACHBSS BtlNetLayer *gBtlNetLayer;

static BtlNetLayer *Layer(void) { return gBtlNetLayer; }

static void Dropped(const char *what, s32 netId, s32 size, const char *why) {
  std::fprintf(stderr, "qzport: battle network: %s of %d bytes from machine %d dropped: %s\n", what, (int)size,
               (int)netId, why);
}

// The id is signed and becomes an array index, so both ends of the range are tested.
static bool KnownSender(s32 netId) { return netId >= 0 && netId < (s32)BTLNET_MACHINES; }

// Copies byte by byte because received data need not be aligned for a 32-bit read.
static u32 Get32(const void *p) {
  u32 v;
  std::memcpy(&v, p, 4);
  return v;
}

static u16 Get16(const void *p) {
  u16 v;
  std::memcpy(&v, p, 2);
  return v;
}

// Asks for at least one byte, so that a party packet of length 0 still gets a block; its pointer
// is what marks the client's party as received.
static void *Alloc(BtlNetLayer *net, u32 size) {
  return QJL_HeapAlloc((HeapID)(net->heapId | HEAPID_TAIL), size ? size : 1, TRUE);
}

// Clears the pointer along with the block, so freeing the same slot twice does no harm.
static void Forget(void **block) {
  if (*block) QJL_HeapFree(*block);
  *block = nullptr;
}

static BOOL Send(BtlNetLayer *net, u32 to, u32 command, const void *data, u32 size, u32 a, u32 b, u32 c) {
  return QJL_NetSendCommandToMachine(net->netHandle, to, command, size, data, (BOOL)a, (BOOL)b, (BOOL)c);
}

// ---------------------------------------------------------------- internal steps

static u32 GetClientNetId(const BtlNetLayer *net, u32 client) {
  // Counts just machines whose version is in. If two machines name the same client, the lower
  // machine number is found.
  for (u32 n = 0; n < BTLNET_MACHINES; n++)
    if (net->versions[n].received && net->clientOfNet[n] == client) return n;
  return BTLNET_NO_MACHINE;
}

static bool HasMachineVersion(const BtlNetLayer *net, u32 netId) { return net->versions[netId].received != 0; }

// Sets the slots to empty without freeing anything, so it suits a new layer; a layer in use needs
// FreeRecvBuffers, or its blocks would be lost.
static void ClearRecvBuffers(BtlNetLayer *net) {
  for (u32 n = 0; n < BTLNET_MACHINES; n++) {
    net->recvBlocks[n] = nullptr;
    net->recvSizes[n] = 0;
    net->clientOfNet[n] = NO_CLIENT;
    net->partyPackets[n] = nullptr;
    net->partyPacketSizes[n] = 0;
  }
  net->staging = nullptr;
  net->stagingSize = 0;
}

// The staging block holds a trainer or a party packet: whatever replaces or
// frees it takes the received trainer with it.
static void FreeCommTrainerData(BtlNetLayer *net) {
  Forget(&net->staging);
  net->stagingSize = 0;
  net->trainerReceived = 0;
}

// Drops the received data but leaves versions and the client map alone, so the next exchange still
// knows who takes part.
static void FreeRecvBuffers(BtlNetLayer *net) {
  for (u32 n = 0; n < BTLNET_MACHINES; n++) {
    Forget(&net->recvBlocks[n]);
    net->recvSizes[n] = 0;
    Forget(&net->partyPackets[n]);
    net->partyPacketSizes[n] = 0;
  }
  FreeCommTrainerData(net);
}

// Marks all answers as awaited again. The old bytes stay in the slots, which is why the length is
// reset as well.
static void ClearReplies(BtlNetLayer *net) {
  for (BtlNetReply &r : net->replies) {
    r.length = 0;
    r.pending = 1;
  }
}

// A block of its own for what a sender sends in one exchange, in place of
// any it had.
static void *RecvBlock(BtlNetLayer *net, s32 netId, s32 size) {
  // The old block goes first and its size drops to 0, so the slot reads as not received until
  // TakeRecvBlock sets the size.
  Forget(&net->recvBlocks[netId]);
  net->recvSizes[netId] = 0;
  return net->recvBlocks[netId] = Alloc(net, (u32)size);
}

// The slot checks every buffer function shares: a known sender and a size
// within the slot.
static bool Fits(const char *what, s32 netId, s32 size, u32 slot) {
  if (!Layer()) return false;
  if (!KnownSender(netId)) {
    Dropped(what, netId, size, "no such machine");
    return false;
  }
  // A size of 0 or less is refused here, which also makes the cast to unsigned in the second test
  // valid.
  if (size <= 0 || (u32)size > slot) {
    Dropped(what, netId, size, "it does not fit its slot");
    return false;
  }
  return true;
}

// Stores the pair in the layer so that a pointer to it can be returned; the next query for the
// same machine overwrites it. Null means nothing has landed yet.
static const BtlNetRecord *Record(BtlNetLayer *net, u32 netId, const void *data, u32 size) {
  if (!data || !size) return nullptr;
  net->records[netId] = {data, size};
  return &net->records[netId];
}

// ---------------------------------------------------------------- the receive table

static void RecvVersion(s32 netId, s32 size, const void *data, void *, void *) {
  BtlNetLayer *net = Layer();
  if (!net) return;
  if (!KnownSender(netId)) return Dropped("a version", netId, size, "no such machine");
  if (size < 4 || !data) return Dropped("a version", netId, size, "shorter than 4 bytes");
  const u32 version = Get16(data), client = Get16((const u8 *)data + 2);
  if (client >= NO_CLIENT) return Dropped("a version", netId, size, "it names no client");
  // Only the first version of a machine counts; a repeat would raise the count and settle the
  // server too early.
  if (net->versions[netId].received) return;
  // Versions are kept in a byte, so larger ones are held at 255: 300 is stored as 255 and not as
  // 44.
  net->versions[netId].version = (u8)(version < 0xFF ? version : 0xFF);
  net->versions[netId].received = 1;
  net->clientOfNet[netId] = (u8)client;
  net->versionsCount++;
  if (net->versions[netId].version > net->commonVersion) net->commonVersion = net->versions[netId].version;
  if (net->versionsCount < net->expectedMachines) return;
  // The server is the lowest-numbered machine among those with the highest version. With versions
  // 3, 5 and 5 from machines 0, 1 and 2, the common version is 5 and machine 1 becomes server.
  // Machines that received the same versions reach the same answer without a further message.
  for (u32 n = 0; n < BTLNET_MACHINES; n++)
    if (net->versions[n].received && net->versions[n].version == net->commonVersion) {
      net->serverNetId = (u8)n;
      break;
    }
}

static void RecvSyncData(s32 netId, s32 size, const void *data, void *, void *) {
  BtlNetLayer *net = Layer();
  if (!net) return;
  if (size != (s32)BTLNET_SYNC_BYTES || !data) return Dropped("sync data", netId, size, "not 32 bytes");
  // The first record received is kept and later ones are ignored.
  if (net->syncReceived) return;
  std::memcpy(net->syncData, data, BTLNET_SYNC_BYTES);
  net->syncReceived = 1;
}

// Called with the announced size before the data arrives; returning null refuses the packet. The
// limit is the size of a saved party.
static void *GetPartyRecvBuffer(s32 netId, void *, s32 size) {
  if (!Fits("a party", netId, size, VoskParty_GetSaveDataSize())) return nullptr;
  return RecvBlock(Layer(), netId, size);
}

// What landed in the sender's block (its buffer function made it that size).
static void TakeRecvBlock(s32 netId, s32 size, const void *data) {
  BtlNetLayer *net = Layer();
  // Accepts data only if it landed in the block prepared for this very sender. Setting the size is
  // what turns the slot to received.
  if (net && KnownSender(netId) && data && data == net->recvBlocks[netId] && size > 0) net->recvSizes[netId] = (u32)size;
}

static void RecvParty(s32 netId, s32 size, const void *data, void *, void *) { TakeRecvBlock(netId, size, data); }

// A 4-byte answer says the sender has no voice: it lands in its reply slot.
static void *GetChatterRecvBuffer(s32 netId, void *, s32 size) {
  if (!Fits("a voice", netId, size, TriarVoice_GetSize())) return nullptr;
  // Goes by size alone: four bytes go to the reply slot and take no heap block, and any other size
  // that fits gets a block.
  if (size == (s32)BTLNET_NO_VOICE_BYTES) return Layer()->replies[netId].data;
  return RecvBlock(Layer(), netId, size);
}

static void RecvChatter(s32 netId, s32 size, const void *data, void *, void *) {
  BtlNetLayer *net = Layer();
  if (!net || !KnownSender(netId) || size <= 0) return;
  // Clearing pending lets BtlNet_AreChattersReceived finish for a machine that has no voice,
  // although no block size is ever set for it.
  if (size == (s32)BTLNET_NO_VOICE_BYTES) {
    net->replies[netId].length = (u16)size;
    net->replies[netId].pending = 0;
  } else TakeRecvBlock(netId, size, data);
}

static void *GetPartyPacketRecvBuffer(s32 netId, void *, s32 size) {
  if (!Fits("a party packet", netId, size, PARTY_PACKET_HEAD + VoskParty_GetSaveDataSize())) return nullptr;
  BtlNetLayer *net = Layer();
  // The staging block is about to be replaced, so a trainer still held there is lost; it has to be
  // read before party packets arrive.
  FreeCommTrainerData(net);
  net->staging = Alloc(net, (u32)size);
  net->stagingSize = (u32)size;
  return net->staging;
}

// The packet names the client it carries the party of; it is copied from the
// staging block to that client's slot.
static void RecvPartyPacket(s32 netId, s32 size, const void *data, void *, void *) {
  BtlNetLayer *net = Layer();
  if (!net) return;
  if (!data || size < (s32)PARTY_PACKET_HEAD) return Dropped("a party packet", netId, size, "shorter than its head");
  // The low byte is the client and the upper 24 bits the length: 512 bytes for client 2 make a
  // head of 0x20002.
  const u32 head = Get32(data), client = head & 0xFF, length = head >> 8;
  if (client >= NO_CLIENT) return Dropped("a party packet", netId, size, "it names no client");
  // The size is known to be at least the head here, so the subtraction can't wrap. The length
  // comes from the sender and is held against both the reported size and the staging block's real
  // size.
  if (length > (u32)size - PARTY_PACKET_HEAD || (net->staging == data && PARTY_PACKET_HEAD + length > net->stagingSize))
    return Dropped("a party packet", netId, size, "its length passes its payload");
  Forget(&net->partyPackets[client]);
  net->partyPackets[client] = Alloc(net, length);
  // Copied before the staging block is freed below, since data may point into it.
  std::memcpy(net->partyPackets[client], (const u8 *)data + PARTY_PACKET_HEAD, length);
  net->partyPacketSizes[client] = length;
  if (net->staging == data) FreeCommTrainerData(net);
}

static void *GetPlayerInfoRecvBuffer(s32 netId, void *, s32 size) {
  if (!Fits("a player info", netId, size, PlayerInfo_GetSize())) return nullptr;
  return RecvBlock(Layer(), netId, size);
}

static void RecvPlayerInfo(s32 netId, s32 size, const void *data, void *, void *) { TakeRecvBlock(netId, size, data); }

static void *GetTrainerRecvBuffer(s32 netId, void *, s32 size) {
  if (!Fits("a trainer", netId, size, sizeof(BtlNetTrainer))) return nullptr;
  BtlNetLayer *net = Layer();
  FreeCommTrainerData(net);
  // Allocates the full record even for a shorter trainer, so that reading any field stays within
  // the block.
  net->staging = Alloc(net, sizeof(BtlNetTrainer));
  net->stagingSize = sizeof(BtlNetTrainer);
  return net->staging;
}

static void RecvTrainer(s32 netId, s32 size, const void *data, void *, void *) {
  BtlNetLayer *net = Layer();
  if (!net || !data || size <= 0 || (u32)size > sizeof(BtlNetTrainer)) return;
  // Data that arrived elsewhere is moved into a fresh staging block, which makes the rest work the
  // same for both paths.
  if (data != net->staging) {
    if (!GetTrainerRecvBuffer(netId, nullptr, size)) return;
    std::memcpy(net->staging, data, (u32)size);
  }
  BtlNetTrainer *t = (BtlNetTrainer *)net->staging;
  // The length was set by the sender and would later steer reads of the name, so it is capped at
  // the name's capacity. A shorter packet may not contain the field, hence the size test.
  if ((u32)size == sizeof(BtlNetTrainer) && t->nameLength > BTLNET_TRAINER_NAME_CHARS) {
    std::fprintf(stderr, "qzport: battle network: a trainer name of %u characters from machine %d read as %u\n",
                 (unsigned)t->nameLength, (int)netId, (unsigned)BTLNET_TRAINER_NAME_CHARS);
    t->nameLength = BTLNET_TRAINER_NAME_CHARS;
  }
  net->trainerReceived = (u32)size;
}

// A command arriving while one waits finds no place and is dropped.
static void *GetServerCmdRecvBuffer(s32 netId, void *, s32 size) {
  if (!Fits("a server command", netId, size, BTLNET_SERVER_CMD_BYTES)) return nullptr;
  BtlNetLayer *net = Layer();
  // Refusing the buffer protects a command still being worked on from being overwritten.
  return net->serverCmdReceived ? nullptr : net->serverCmd;
}

static void RecvServerCmd(s32 netId, s32 size, const void *data, void *, void *) {
  BtlNetLayer *net = Layer();
  if (!net || net->serverCmdReceived) return;
  // The lower bound comes first: the next test reads the length at byte 2 and subtracts the head
  // from the size.
  if (!data || size < (s32)BTL_ADAPTER_HEAD || size > (s32)BTLNET_SERVER_CMD_BYTES)
    return Dropped("a server command", netId, size, "it does not fit its slot");
  if (Get16((const u8 *)data + 2) > (u32)size - BTL_ADAPTER_HEAD)
    return Dropped("a server command", netId, size, "its length passes its payload");
  if (data != net->serverCmd) std::memcpy(net->serverCmd, data, (u32)size);
  net->serverCmdLength = (u16)size;
  // Raised after the data and length are in place, since the queries go by this flag.
  net->serverCmdReceived = 1;
}

static void *GetReplyRecvBuffer(s32 netId, void *, s32 size) {
  // A size of 0 is let through, because an empty reply is a valid answer.
  if (!Layer() || !KnownSender(netId) || (size > 0 && (u32)size > BTLNET_REPLY_BYTES)) {
    if (Layer()) Dropped("a reply", netId, size, KnownSender(netId) ? "it does not fit its slot" : "no such machine");
    return nullptr;
  }
  return Layer()->replies[netId].data;
}

static void RecvReply(s32 netId, s32 size, const void *data, void *, void *) {
  BtlNetLayer *net = Layer();
  if (!net || !KnownSender(netId)) return;
  if (size < 0 || size > (s32)BTLNET_REPLY_BYTES || (size && !data))
    return Dropped("a reply", netId, size, "it does not fit its slot");
  BtlNetReply *r = &net->replies[netId];
  if (size && data != r->data) std::memcpy(r->data, data, (u32)size);
  r->length = (u16)size;
  // Cleared for an empty reply too; a battle step waits on this and not on the length.
  r->pending = 0;
}

// Each row pairs a receive function with the function that supplies its buffer. Rows carry no
// number of their own, so their order must match the BTLNET_CMD values used when sending. The
// first two have no buffer function and copy the data out themselves.
QZ_MACHDATA NetCommandRow BTL_NET_COMMANDS[BTLNET_COMMANDS] = {
    {RecvVersion, nullptr},
    {RecvSyncData, nullptr},
    {RecvParty, GetPartyRecvBuffer},
    {RecvChatter, GetChatterRecvBuffer},
    {RecvPartyPacket, GetPartyPacketRecvBuffer},
    {RecvPlayerInfo, GetPlayerInfoRecvBuffer},
    {RecvTrainer, GetTrainerRecvBuffer},
    {RecvServerCmd, GetServerCmdRecvBuffer},
    {RecvReply, GetReplyRecvBuffer},
};

// ---------------------------------------------------------------- start and end

void BtlNet_Init(void *handle, u32 memberBits, HeapID heap) {
  // Just clears the pointer and frees nothing, so an earlier layer has to be ended with
  // BtlNet_Exit first.
  gBtlNetLayer = nullptr;
  if (!handle) return;
  // The version counters and received flags are not set below, yet they are read as zero from the
  // start, so the block has to come cleared.
  BtlNetLayer *net = (BtlNetLayer *)QJL_HeapAlloc(heap, sizeof(BtlNetLayer), TRUE);
  net->netHandle = handle;
  net->heapId = (u16)heap;
  net->ownNetId = QJL_NetGetHandleNetId(handle);
  net->serverNetId = BTLNET_NO_MACHINE;
  net->clientMask = (u16)(memberBits & 0xF);
  u32 members = 0;
  // Counts the set bits: a mask of 0101 gives 2 members.
  for (u32 b = 0; b < NO_CLIENT; b++) members += (net->clientMask >> b) & 1;
  const u32 machines = QJL_NetGetNegotiatedCount();
  // Takes the smaller count, so the server decision does not wait for more machines than are
  // connected or named as members.
  net->expectedMachines = (u8)(machines < members ? machines : members);
  ClearRecvBuffers(net);
  ClearReplies(net);
  gBtlNetLayer = net;
  // Has to come after the global pointer is set, because BtlNet_StartTiming looks the layer up
  // itself.
  BtlNet_StartTiming(TIMING_INIT);
}

void BtlNet_Exit(void) {
  BtlNetLayer *net = Layer();
  if (!net) return;
  // The blocks are reached through the layer, so they must go before it does.
  FreeRecvBuffers(net);
  QJL_HeapFree(net);
  gBtlNetLayer = nullptr;
}

// Sends the signal and remembers its number, which BtlNet_CheckTiming then waits for. Starting
// another timing before the first is complete replaces that number.
void BtlNet_StartTiming(u32 timing) {
  BtlNetLayer *net = Layer();
  if (!net) return;
  NetHandle_SendTimingPairToMachines(net->netHandle, timing, TIMING_PAIR, net->clientMask);
  net->timingNo = (u8)timing;
  net->timingActive = 1;
}

// Meant to be polled. The first call with no timing running starts one and returns FALSE; later
// calls return TRUE once the signal is in, and the timing is then closed. While one is running,
// its stored number is checked and not the argument, so the same timing should be polled until
// TRUE. Calling again after that starts a new round.
BOOL BtlNet_CheckTiming(u32 timing) {
  BtlNetLayer *net = Layer();
  if (!net) return TRUE;
  if (!net->timingActive) {
    BtlNet_StartTiming(timing);
    return FALSE;
  }
  if (!NetHandle_IsTimingPairRecv(net->netHandle, net->timingNo, TIMING_PAIR)) return FALSE;
  net->timingActive = 0;
  return TRUE;
}

// The timing was already started by BtlNet_Init, so the first poll checks it directly. Without a
// layer there is nothing to wait for.
BOOL BtlNet_IsInitSynced(void) { return !Layer() || BtlNet_CheckTiming(TIMING_INIT); }

BOOL BtlNet_CheckError(void) { return Layer() && QJL_NetErrCheck() != 0; }

// ---------------------------------------------------------------- handshake

BOOL BtlNet_SendVersion(u32 client) {
  BtlNetLayer *net = Layer();
  if (!net) return FALSE;
  net->versionPacket[0] = BTLNET_VERSION;
  net->versionPacket[1] = (u16)client;
  return Send(net, NET_ALL_MACHINES, BTLNET_CMD_VERSION, net->versionPacket, sizeof net->versionPacket, 0, 0, 0);
}

BOOL BtlNet_IsServerDecided(void) { return Layer() && Layer()->serverNetId != BTLNET_NO_MACHINE; }

BOOL BtlNet_IsServer(void) { return Layer() && Layer()->serverNetId == Layer()->ownNetId; }

// With a layer present this is the highest version so far, so it should be read after the server
// is decided; without one it is this program's own version.
u8 BtlNet_GetCommonVersion(void) { return Layer() ? Layer()->commonVersion : (u8)BTLNET_VERSION; }

BOOL BtlNet_SendSyncData(const void *record) {
  BtlNetLayer *net = Layer();
  return net && Send(net, NET_ALL_MACHINES, BTLNET_CMD_SYNC_DATA, record, BTLNET_SYNC_BYTES, 0, 0, 0);
}

// The caller's area must hold BTLNET_SYNC_BYTES; it is left untouched when FALSE is returned.
BOOL BtlNet_GetSyncData(void *out) {
  BtlNetLayer *net = Layer();
  if (!net || !net->syncReceived) return FALSE;
  std::memcpy(out, net->syncData, BTLNET_SYNC_BYTES);
  return TRUE;
}

// ---------------------------------------------------------------- parties

// Every machine that sent a version has its block in.
static BOOL AllReceived(const BtlNetLayer *net) {
  // Waits just for machines whose version is in. If none has arrived the loop finds nothing
  // missing and returns TRUE, so the handshake has to be complete before this is asked.
  for (u32 n = 0; n < BTLNET_MACHINES; n++)
    if (HasMachineVersion(net, n) && !net->recvSizes[n]) return FALSE;
  return TRUE;
}

// The block from the machine playing the client; none for a client no
// machine plays.
static const BtlNetRecord *FromMachineOf(BtlNetLayer *net, u32 client) {
  const u32 n = GetClientNetId(net, client);
  if (n == BTLNET_NO_MACHINE) return nullptr;
  return Record(net, n, net->recvBlocks[n], net->recvSizes[n]);
}

BOOL BtlNet_SendParty(const VoskParty *party) {
  BtlNetLayer *net = Layer();
  return net && party &&
         Send(net, NET_ALL_MACHINES, BTLNET_CMD_PARTY, party, VoskParty_GetSaveDataSize(), 0, 1, 1);
}

BOOL BtlNet_ArePartiesReceived(void) { return Layer() && AllReceived(Layer()); }

const BtlNetRecord *BtlNet_GetParty(u32 client) {
  BtlNetLayer *net = Layer();
  if (!net || client >= NO_CLIENT) return nullptr;
  // A client played by a machine has its party in that machine's block. Any other client's party
  // can come only from a party packet, which is filed by client.
  if (GetClientNetId(net, client) != BTLNET_NO_MACHINE) return FromMachineOf(net, client);
  if (!net->partyPackets[client]) return nullptr;
  net->packetRecords[client] = {net->partyPackets[client], net->partyPacketSizes[client]};
  return &net->packetRecords[client];
}

void *BtlNet_CreatePartyPacket(u32 size, HeapID heap) {
  u8 *packet = (u8 *)QJL_HeapAlloc(heap, PARTY_PACKET_HEAD + size, TRUE);
  // The packet starts with NO_CLIENT as its client, which a receiver drops, so
  // BtlNet_SetPartyPacket must name a client before it is sent. The size shares the word with the
  // client and has to fit in 24 bits.
  const u32 head = size << 8 | NO_CLIENT;
  std::memcpy(packet, &head, 4);
  return packet;
}

void BtlNet_SetPartyPacket(void *packet, const VoskParty *party, u32 client) {
  // Keeps the length given at creation and exchanges the client, so one packet can be reused for
  // several parties. The party must be at least that long, as exactly that many bytes are copied.
  const u32 length = Get32(packet) >> 8, head = length << 8 | (client & 0xFF);
  std::memcpy(packet, &head, 4);
  if (party) std::memcpy((u8 *)packet + PARTY_PACKET_HEAD, party, length);
}

BOOL BtlNet_SendPartyPacket(void *packet) {
  BtlNetLayer *net = Layer();
  return net && packet &&
         Send(net, NET_ALL_MACHINES, BTLNET_CMD_PARTY_PACKET, packet, PARTY_PACKET_HEAD + (Get32(packet) >> 8), 0, 1,
              1);
}

BOOL BtlNet_IsClientPartyReceived(u32 client) {
  return Layer() && client < NO_CLIENT && Layer()->partyPackets[client] != nullptr;
}

// Packets belong to the caller, not to the layer, so BtlNet_EndPartyExchange does not free them.
void BtlNet_FreePartyPacket(void *packet) {
  if (packet) QJL_HeapFree(packet);
}

// Must run before the next exchange: party sizes left behind would make its blocks look received
// at once. Parties still needed have to be copied out first.
void BtlNet_EndPartyExchange(void) {
  if (Layer()) FreeRecvBuffers(Layer());
}

// ---------------------------------------------------------------- player information

BOOL BtlNet_SendPlayerInfo(const PlayerInfo *info) {
  BtlNetLayer *net = Layer();
  return net && info && Send(net, NET_ALL_MACHINES, BTLNET_CMD_PLAYER_INFO, info, PlayerInfo_GetSize(), 0, 1, 1);
}

BOOL BtlNet_ArePlayerInfosReceived(void) { return Layer() && AllReceived(Layer()); }

const BtlNetRecord *BtlNet_GetPlayerInfo(u32 client) {
  BtlNetLayer *net = Layer();
  if (!net || client >= NO_CLIENT) return nullptr;
  if (GetClientNetId(net, client) != BTLNET_NO_MACHINE) return FromMachineOf(net, client);
  // A client that no machine plays is answered with the received trainer. The caller gets a
  // BtlNetTrainer record there and not a PlayerInfo, and has to know which of the two to expect.
  return BtlNet_GetTrainer();
}

// ---------------------------------------------------------------- trainers

// The set-up record's fields, then the name: at most 32 characters in an
// area filled with terminators.
static BtlNetTrainer *CreateCommTrainerData(const TrainerBattleSetup *record, HeapID heap) {
  BtlNetTrainer *t = (BtlNetTrainer *)QJL_HeapAlloc(heap, sizeof(BtlNetTrainer), TRUE);
  // Fills the whole name area first, so a short name is followed by terminators; with a null
  // record the name stays empty.
  for (u16 &ch : t->name) ch = QJL_StrBufGetTerminator();
  if (!record) return t;
  t->trainerId = record->trainerId;
  t->trainerClass = record->trainerClass;
  t->aiFlags = record->aiFlags;
  std::memcpy(t->items, record->items, sizeof t->items);
  std::memcpy(t->sentences, record->sentences, sizeof t->sentences);
  if (record->name) {
    u32 n = QJL_StrBufGetCharCount(record->name);
    // A name of 40 characters is cut to 32, and nameLength gives the number really copied.
    if (n > BTLNET_TRAINER_NAME_CHARS) n = BTLNET_TRAINER_NAME_CHARS;
    std::memcpy(t->name, QJL_StrBufGetStringPtr(record->name), n * sizeof t->name[0]);
    t->nameLength = n;
  }
  return t;
}

BOOL BtlNet_SendTrainer(const TrainerBattleSetup *record) {
  BtlNetLayer *net = Layer();
  if (!net) return FALSE;
  // Built for this one send and freed right after it, whatever the result.
  BtlNetTrainer *t = CreateCommTrainerData(record, (HeapID)(net->heapId | HEAPID_TAIL));
  const BOOL sent = Send(net, NET_ALL_MACHINES, BTLNET_CMD_TRAINER, t, sizeof *t, 0, 1, 0);
  QJL_HeapFree(t);
  return sent;
}

BOOL BtlNet_IsTrainerReceived(void) { return Layer() && Layer()->trainerReceived != 0; }

const BtlNetRecord *BtlNet_GetTrainer(void) {
  BtlNetLayer *net = Layer();
  if (!net || !net->trainerReceived || !net->staging) return nullptr;
  // The size is the one received, which may be less than the full record.
  net->trainerRecord = {net->staging, net->trainerReceived};
  return &net->trainerRecord;
}

void BtlNet_FreeTrainer(void) {
  if (Layer()) FreeCommTrainerData(Layer());
}

void BtlNet_EndTrainerExchange(void) {
  if (Layer()) FreeRecvBuffers(Layer());
}

// ---------------------------------------------------------------- voices

void BtlNet_BeginChatterExchange(void) {
  if (!Layer()) return;
  // Both parts are needed: voices are judged by reply slots and by block sizes, and leftovers in
  // either would count as an answer. It has to run before any voice arrives, or that voice is
  // thrown away.
  ClearReplies(Layer());
  FreeRecvBuffers(Layer());
}

// A machine without a voice answers with a zero word.
BOOL BtlNet_SendChatter(const TislouthChatter *voice) {
  BtlNetLayer *net = Layer();
  if (!net) return FALSE;
  const u32 none = 0;
  if (!voice) return Send(net, NET_ALL_MACHINES, BTLNET_CMD_CHATTER, &none, sizeof none, 0, 1, 1);
  return Send(net, NET_ALL_MACHINES, BTLNET_CMD_CHATTER, voice, TriarVoice_GetSize(), 0, 1, 1);
}

BOOL BtlNet_AreChattersReceived(void) {
  BtlNetLayer *net = Layer();
  if (!net) return FALSE;
  // A machine is done when it has either answered without a voice, which clears pending, or
  // delivered a block, which sets a size.
  for (u32 n = 0; n < BTLNET_MACHINES; n++)
    if (HasMachineVersion(net, n) && net->replies[n].pending && !net->recvSizes[n]) return FALSE;
  return TRUE;
}

const BtlNetRecord *BtlNet_GetChatter(u32 client) {
  BtlNetLayer *net = Layer();
  if (!net || client >= NO_CLIENT) return nullptr;
  // Null for a machine that answered without a voice, because its block size stays 0.
  return FromMachineOf(net, client);
}

// The same clean-up serves as the end, so that a no-voice answer left in a reply slot is not taken
// for a battle reply.
void BtlNet_EndChatterExchange(void) { BtlNet_BeginChatterExchange(); }

// ---------------------------------------------------------------- battle traffic

BOOL BtlNet_SendServerCmd(u32 client, const void *block, u32 size) {
  BtlNetLayer *net = Layer();
  if (!net) return FALSE;
  const u32 n = GetClientNetId(net, client);
  // A client that no machine plays needs no sending, so this counts as success and the caller does
  // not keep trying.
  if (n == BTLNET_NO_MACHINE) return TRUE;
  return Send(net, n, BTLNET_CMD_SERVER_CMD, block, size, 0, 0, 1);
}

BOOL BtlNet_IsServerCmdReceived(void) { return Layer() && Layer()->serverCmdReceived; }

// Returns a pointer into the layer's own slot, not a copy. It holds good until BtlNet_SendReply
// succeeds and opens the slot for the next command.
u32 BtlNet_GetServerCmd(const void **block) {
  BtlNetLayer *net = Layer();
  if (!net || !net->serverCmdReceived) {
    *block = nullptr;
    return 0;
  }
  *block = net->serverCmd;
  return net->serverCmdLength;
}

BOOL BtlNet_SendReply(const void *data, u32 size) {
  BtlNetLayer *net = Layer();
  if (!net || net->serverNetId == BTLNET_NO_MACHINE) return FALSE;
  // The command is released only after the reply went out; on failure it stays, and the reply can
  // be tried again.
  if (!Send(net, net->serverNetId, BTLNET_CMD_REPLY, data, size, 0, 1, 1)) return FALSE;
  net->serverCmdReceived = 0;
  return TRUE;
}

BOOL BtlNet_AreRepliesReceived(void) {
  BtlNetLayer *net = Layer();
  if (!net) return FALSE;
  // Waits for machines that took part in the handshake; slots of others stay pending and are
  // passed over.
  for (u32 n = 0; n < BTLNET_MACHINES; n++)
    if (HasMachineVersion(net, n) && net->replies[n].pending) return FALSE;
  return TRUE;
}

u32 BtlNet_GetReply(u32 client, const void **data) {
  BtlNetLayer *net = Layer();
  *data = nullptr;
  if (!net) return 0;
  const u32 n = GetClientNetId(net, client);
  if (n == BTLNET_NO_MACHINE) return 0;
  *data = net->replies[n].data;
  // A length of 0 can mean an empty reply or one not yet in, so BtlNet_AreRepliesReceived should
  // be asked first.
  return net->replies[n].length;
}

void BtlNet_ResetReplies(void) {
  // Needed before each new round of commands; otherwise the last round's answers would count for
  // it.
  if (Layer()) ClearReplies(Layer());
}

} // namespace QZ_NS
