// The link transport: packs queued commands into client and server
// packets, moves them over the local wireless or the online carrier, and
// parses each peer's stream back into command calls.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"

#include "f/comm_system.h"
#include "f/heap.h"
#include "f/rtc.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "xnc/xnc_offline.h"

namespace QZ_NS {

// MOVEMENT_ON shares sendKeys with the key bits, so held keys are masked to 15 bits before they
// are merged in. LAG_LIMIT is the highest number of unanswered packets at which another is still
// sent.
enum : int {
  SEND_SLOTS = 20,
  SERVER_SLOTS = 280,
  UNDERGROUND_SEND_SLOTS = 100,
  UNDERGROUND_SERVER_SLOTS = 800,
  COMM_TYPE_UNDERGROUND = 10,
  KEY_RIGHT = 0x10,
  KEY_LEFT = 0x20,
  KEY_UP = 0x40,
  KEY_DOWN = 0x80,
  KEY_DIRECTIONS = 0xF0,
  MOVEMENT_ON = 0x8000,
  CMD_SHUTDOWN = 2,
  CMD_TRANSITION_REQUEST = 10,
  CMD_TRANSITION_ORDER = 11,
  CMD_TRANSITION_DONE = 12,
  CMD_SYNC = 17,
  LAG_LIMIT = 3,
};

// A received command can end the link and clear this pointer in the middle of a frame, so code
// that has run command callbacks compares it with its own copy before going on.
QZ_MACHBSS static CommSys *sCommunicationSystem;
// On local wireless, 0 and 2 mean that a built packet is waiting, and 1 and 3 that one is in
// flight. Handing a packet over adds one and its completion adds another.
QZ_MACHBSS static u8 clientSendState;
QZ_MACHBSS static u8 serverSendState;
// Set at the end of CommSys_Update and cleared while the frame's work runs, so the vertical blank
// task can't send from buffers that are being rebuilt.
QZ_MACHBSS static u8 vblankSendPending;
// Stays set when the carrier refuses a relay packet. Building it again would overwrite packets
// that have already been taken out of the relay rings.
QZ_MACHBSS static u8 relayBuilt;

CommSys *CommSys_Get(void) { return sCommunicationSystem; }

static int CommType(void) { return (int)CommManager_GetCommType(); }
static bool InWifiGroup(void) { return CommLocal_IsWifiGroup(CommType()); }
static bool IsWifiAllToAll(void) { return CommLocal_IsWifiPeerToPeer(CommType()); }
static int MaxMachines(void) { return CommLocal_MaxMachines(CommType()); }
static bool WirelessConnected(void) { return WirelessManager_GetState() == WM_MANAGER_CONNECTED; }

// ---------------------------------------------------------------- random numbers

u32 CommSys_Rand(CommRand *rand, u32 bound) {
  // A linear congruential step that wraps at 64 bits; the high half is the result. The bound
  // scales it instead of taking a remainder: bound 4 with a high half of 0xC0000000 gives 3. A
  // bound of 0 returns all 32 bits.
  rand->x = rand->x * rand->mul + rand->add;
  const u64 high = rand->x >> 32;
  return bound ? (u32)(((u64)bound * high) >> 32) : (u32)high;
}

void CommSys_Seed(CommRand *rand) {
  RTC_Date date{};
  RTC_Time time{};
  GetCurrentDateTime(&date, &time);
  // Date and time are packed as digits of mixed size. Adding the frame counter to the seconds lets
  // two seeds taken within one second differ; a sum above 63 simply carries into the minutes.
  const u64 seed = (((((u64)date.year * 16 + date.month) * 32 + date.day) * 32 + time.hour) * 64 + time.minute) * 64 +
                   (time.second + gSystem.frameCounter);
  rand->x = seed;
  rand->mul = 0x5D588B656C078965ull;
  rand->add = 0x269EC3;
}

// ---------------------------------------------------------------- state queries

int CommSys_CurNetId(void) {
  CommSys *c = sCommunicationSystem;
  if (!c) return 0;
  if (InWifiGroup()) {
    const int id = QorvantYTC_GetNetID();
    return id == -1 ? 0 : id;
  }
  return c->alone ? 0 : WirelessManager_GetAID();
}

BOOL CommSys_IsPlayerConnected(int netId) {
  CommSys *c = sCommunicationSystem;
  if (!c || netId < 0 || netId > COMM_MACHINES_MAX) return FALSE;
  if (InWifiGroup()) return c->wifiConnected && (XNC_GetAIDBitmap() >> netId & 1);
  if (!CommServerClient_IsInitialized() || !WirelessConnected()) return FALSE;
  const int self = CommSys_CurNetId();
  if (netId == self) return TRUE;
  // The server asks the wireless manager, while a client relies on the bitmap from the last server
  // packet. A bitmap of 0x0005 means that net ids 0 and 2 are connected.
  const u32 bitmap = self == 0 ? WirelessManager_GetConnectedBitmap() : c->connectedBitmap;
  return bitmap >> netId & 1;
}

int CommSys_ConnectedCount(void) {
  int n = 0;
  for (int id = 0; id <= COMM_MACHINES_MAX; id++) n += CommSys_IsPlayerConnected(id) ? 1 : 0;
  return n;
}

BOOL CommSys_IsAlone(void) { return sCommunicationSystem && sCommunicationSystem->alone; }
void CommSys_SetAlone(BOOL alone) {
  if (sCommunicationSystem) sCommunicationSystem->alone = alone ? 1 : 0;
}
BOOL CommSys_IsInitialized(void) {
  if (!sCommunicationSystem) return FALSE;
  // Online modes have no local server-client layer to ask, so the existence of the transport is
  // enough.
  return InWifiGroup() ? TRUE : CommServerClient_IsInitialized();
}
BOOL CommSys_IsClientConnecting(void) { return CommServerClient_IsClientConnecting(); }
void CommSys_SetWifiConnected(BOOL on) {
  if (sCommunicationSystem) sCommunicationSystem->wifiConnected = on ? 1 : 0;
}
BOOL CommSys_WifiConnected(void) { return sCommunicationSystem && sCommunicationSystem->wifiConnected; }

void CommSys_SetError(void) {
  if (sCommunicationSystem) sCommunicationSystem->error = 1;
}

BOOL CommSys_CheckError(void) {
  CommSys *c = sCommunicationSystem;
  // Playing alone hides transport errors altogether.
  if (!c || c->alone) return FALSE;
  // CommSys_Reset doesn't clear this flag; it lasts as long as the structure. Reporting it also
  // switches error handling on, so that CommManager_DisplayError will act on it.
  if (c->error) {
    CommManager_SetErrorHandling(TRUE, TRUE);
    return TRUE;
  }
  return CommServerClient_CheckError();
}

u32 CommType_MaxPlayers(u32 type) { return (u32)CommLocal_MaxMachines((int)type) + 1; }
u32 CommType_MinPlayers(u32 type) { return (u32)CommLocal_MinMachines((int)type) + 1; }

// ---------------------------------------------------------------- transition type

static bool IsParallel(const CommSys *c) {
  // A switch that is still pending keeps the old packet format: TO_SERVER_CLIENT counts as
  // parallel, and TO_PARALLEL does not yet.
  return c->transitionType == COMM_TRANSITION_PARALLEL || c->transitionType == COMM_TRANSITION_TO_SERVER_CLIENT;
}

BOOL CommSys_TransitionTypeIsParallel(void) { return sCommunicationSystem && IsParallel(sCommunicationSystem); }

// Depends on the mode's machine limit, not on who is connected, so both ends work out the same
// size. Modes with five or more machines use the short form even in parallel.
int CommSys_ClientPacketSize(int type) {
  if (CommLocal_MaxMachines(type) >= 5) return COMM_CLIENT_PACKET_SHORT;
  return CommSys_TransitionTypeIsParallel() ? COMM_CLIENT_PACKET_LONG : COMM_CLIENT_PACKET_SHORT;
}

// Only marks the wish to switch; CommSys_UpdateTransitionType completes it once this machine's
// sending is idle. A request for the current type, or during a pending switch, has no effect.
static void CommSys_SwitchTransitionType(int type) {
  CommSys *c = sCommunicationSystem;
  if (!c) return;
  if (c->transitionType == COMM_TRANSITION_SERVER_CLIENT && type == COMM_TRANSITION_PARALLEL)
    c->transitionType = COMM_TRANSITION_TO_PARALLEL;
  else if (c->transitionType == COMM_TRANSITION_PARALLEL && type == COMM_TRANSITION_SERVER_CLIENT)
    c->transitionType = COMM_TRANSITION_TO_SERVER_CLIENT;
}

void CommSys_SwitchTransitionTypeToParallel(void) { CommSys_SwitchTransitionType(COMM_TRANSITION_PARALLEL); }
void CommSys_SwitchTransitionTypeToServerClient(void) { CommSys_SwitchTransitionType(COMM_TRANSITION_SERVER_CLIENT); }

// ---------------------------------------------------------------- clearing

static void ResetRecvState(CommRecvState *s) {
  s->total = 0;
  s->buffer = nullptr;
  // 0xFFFF means that the size is not known yet, and COMM_PADDING below that no command has been
  // read. CommQueue_Write refuses sizes from 0xFFFE up, so a real size can't be taken for this
  // mark.
  s->size = 0xFFFF;
  s->command = COMM_PADDING;
}

// Each net id owns a slice of the two storages: with a peer size of 100, net id 2 starts at byte
// 200. Setting the rings up again drops whatever was unread.
static void SetPeerRings(CommSys *c, int netId) {
  CommRing_Init(&c->peerRings[netId], c->peerStorage + netId * c->recvPeerSize, c->recvPeerSize);
  CommRing_Init(&c->relayRings[netId], c->relayStorage + netId * c->recvPeerSize, c->recvPeerSize);
}

// Drops what is queued and unread in both directions, but keeps the transition type, the connected
// bitmap and the error flag. The rings and the queues must be cleared together, since slots with
// copied data take their bytes from the ring in order.
static void CommSys_ClearData(void) {
  CommSys *c = sCommunicationSystem;
  c->moveMode = 0;
  c->moveRandomFrames = 0;
  std::memset(c->peerStorage, 0, (size_t)c->recvTotalSize);
  std::memset(c->relayStorage, 0, (size_t)c->recvTotalSize);
  for (int n = 0; n <= MaxMachines(); n++) SetPeerRings(c, n);
  std::memset(c->serverRingStorage, 0, sizeof c->serverRingStorage);
  CommRing_Init(&c->serverSendRing, c->serverRingStorage, COMM_SERVER_RING);
  std::memset(c->serverPacket, COMM_PADDING, sizeof c->serverPacket);
  std::memset(c->sendRingStorage, 0, sizeof c->sendRingStorage);
  CommRing_Init(&c->sendRing, c->sendRingStorage, COMM_SEND_RING);
  for (auto &packet : c->clientPacket) {
    std::memset(packet, COMM_PADDING, COMM_CLIENT_PACKET_LONG);
    // Marks the header of an unbuilt packet, after the padding fill above it.
    packet[0] = 0xFF;
  }
  std::memset(c->recvStorage, 0, (size_t)(2 * c->recvPeerSize));
  CommRing_Init(&c->recvRing, c->recvStorage, 2 * c->recvPeerSize);
  c->sendContinues = c->serverSendContinues = 0;
  for (int n = 0; n <= COMM_MACHINES_MAX; n++) {
    // Until a peer's first usable packet arrives, packets that begin in the middle of a command
    // are refused.
    c->streamStartPending[n] = 1;
    c->recvMoveKey[n] = 0;
    ResetRecvState(&c->peerParse[n]);
    c->peerLag[n] = 0;
  }
  c->outstanding = 0;
  ResetRecvState(&c->recvParse);
  c->waitFirstServerPacket = 1;
  relayBuilt = 0;
  CommQueueMan_Reset(&c->sendQueue);
  CommQueueMan_Reset(&c->serverQueue);
}

// Forgets one peer's stream, including a half-read command, so that a new machine taking the same
// net id doesn't continue the old one's data.
static void CommSys_ClearServerRecvData(int netId) {
  CommSys *c = sCommunicationSystem;
  if (!c || netId < 0 || netId > MaxMachines()) return;
  c->streamStartPending[netId] = 1;
  c->peerLag[netId] = 0;
  SetPeerRings(c, netId);
  ResetRecvState(&c->peerParse[netId]);
}

static void CommSys_ResetInternal(void) {
  CommSys *c = sCommunicationSystem;
  c->clientPacketIndex = c->serverPacketIndex = 0;
  c->sendEveryFrame = 1;
  CommSys_ClearData();
  clientSendState = serverSendState = COMM_SEND_IDLE;
}

// Holds the vertical blank send off during the reset, as it would otherwise work on half-cleared
// packets, and then restores the flag as it was.
static void ResetHoldingVBlank(void) {
  if (!sCommunicationSystem) return;
  const u8 pending = vblankSendPending;
  vblankSendPending = 0;
  CommSys_ResetInternal();
  vblankSendPending = pending;
}

void CommSys_Reset(void) { ResetHoldingVBlank(); }
void CommSys_ResetVQH(void) {
  if (!sCommunicationSystem) return;
  ResetHoldingVBlank();
  // Set directly, without the agreement that CommSys_Transmission runs between the machines.
  sCommunicationSystem->transitionType = COMM_TRANSITION_PARALLEL;
}
void CommSys_ResetBattleClient(void) {
  if (!sCommunicationSystem) return;
  ResetHoldingVBlank();
  CommServerClient_ClearParentList();
}

// ---------------------------------------------------------------- receiving

static void WriteRing(CommRing *ring, const u8 *src, int length) { CommRring_Write(ring, src, length); }

// Bits 2 and 3 of the header hold the direction, bit 4 says that a key is held, and bits 5 to 7
// hold the speed. Header 0x58 means left at speed 2. Without a held key the last speed is kept.
static void CommSys_UnpackMovement(CommSys *c, const u8 *packet, int netId) {
  static constexpr u16 kKeys[4] = {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT};
  c->recvMoveKey[netId] = 0;
  if (packet[0] & 0x10) {
    c->recvMoveKey[netId] = kKeys[packet[0] >> 2 & 3];
    c->recvSpeed[netId] = (u8)(packet[0] >> 5);
  }
}

static bool ValidPeer(int netId) { return netId >= 0 && netId <= MaxMachines(); }

static void CommSys_RecvClientPacket(int netId, const u8 *packet) {
  CommSys *c = sCommunicationSystem;
  if (!c || !ValidPeer(netId)) return;
  // Counted before any test that drops the packet, and also for a null one, because it balances
  // the lag that AddLagToConnected adds per sent packet.
  c->peerLag[netId] -= 1;
  if (!packet) return;
  // Bit 0 marks a packet that begins inside a command. As a first packet it can't be parsed, so
  // the stream waits for one that starts cleanly.
  if (c->streamStartPending[netId] && (packet[0] & 1)) return;
  c->streamStartPending[netId] = 0;
  if (IsParallel(c)) {
    // In parallel the server keeps the packet whole, header included, and CommSys_BuildRelayPacket
    // passes it on. Its commands are parsed only when they come back inside a server packet. Bit 1
    // marks an empty packet, which is not stored.
    if (!(packet[0] & 2)) WriteRing(&c->relayRings[netId], packet, CommSys_ClientPacketSize(CommType()));
    return;
  }
  CommSys_UnpackMovement(c, packet, netId);
  if (!(packet[0] & 2)) WriteRing(&c->peerRings[netId], packet + 1, COMM_CLIENT_PACKET_SHORT - 1);
}

static void CommSys_RecvServerPacket(const u8 *packet) {
  CommSys *c = sCommunicationSystem;
  if (!c) return;
  c->outstanding -= 1;
  if (!packet) return;
  const bool parallel = IsParallel(c);
  const bool serverForm = packet[0] == COMM_SERVER_HEADER;
  // Drops a packet in the format not in use, such as one sent before the other side completed a
  // transition: the server header in parallel, or a relay packet in server-client.
  if (serverForm == parallel) return;
  // The continuation bit is in byte 1 of the server form, but in the first slot's own header of
  // the relay form.
  const u8 *p = serverForm ? packet + 1 : packet;
  if (c->waitFirstServerPacket && (p[0] & 1)) return;
  c->waitFirstServerPacket = 0;
  if (parallel) {
    const int size = CommSys_ClientPacketSize(CommType());
    for (int n = 0; n <= MaxMachines(); n++) {
      const u8 *slot = packet + n * size;
      // Relay packets carry no bitmap; the mark in each slot's first byte tells who is connected.
      if (slot[0] == COMM_SLOT_ABSENT) c->connectedBitmap &= (u16) ~(1u << n);
      else c->connectedBitmap |= (u16)(1u << n);
      // An empty slot means that the peer is connected but sent nothing new.
      if (slot[0] == COMM_SLOT_ABSENT || slot[0] == COMM_RELAY_EMPTY) continue;
      if ((slot[0] & 1) && c->streamStartPending[n]) continue;
      WriteRing(&c->peerRings[n], slot + 1, size - 1);
      c->streamStartPending[n] = 0;
    }
    return;
  }
  // The bitmap comes high byte first, so bytes 0 and 5 mean net ids 0 and 2. Byte 4 counts the
  // payload that starts at byte 5, which keeps the padding out of the ring.
  c->connectedBitmap = (u16)(packet[2] << 8 | packet[3]);
  WriteRing(&c->recvRing, packet + 5, packet[4]);
}

// A packet of a size the mode doesn't send, or from a net id past the
// link, is dropped whole.
static bool PacketFits(u16 netId, u16 size, int least, const char *side) {
  if (netId <= (u16)MaxMachines() && size >= least) return true;
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": link: a %s packet of %u bytes from net id %u is dropped\n", side, size, netId);
  return false;
}

void CommSys_WifiServerRecv(u16 netId, const u8 *packet, u16 size) {
  if (!sCommunicationSystem) return;
  if (packet && !PacketFits(netId, size, CommSys_ClientPacketSize(CommType()), "client")) return;
  // A null packet carries no data but still lowers the peer's lag, so its net id needs its own
  // range check.
  if (!packet && netId > (u16)MaxMachines()) return;
  CommSys_RecvClientPacket(netId, packet);
}

void CommSys_WifiClientRecv(u16 netId, const u8 *packet, u16 size) {
  if (!sCommunicationSystem) return;
  if (packet && !PacketFits(netId, size, COMM_SERVER_PACKET, "server")) return;
  // CommSys_RecvServerPacket copies as many bytes as the packet's own count says, so a count
  // larger than the payload area must be stopped here.
  if (packet && packet[0] == COMM_SERVER_HEADER && packet[4] > COMM_SERVER_PACKET_DATA) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": link: a server packet counting %u bytes is dropped\n", packet[4]);
    return;
  }
  CommSys_RecvServerPacket(packet);
}

// Used where each machine sends straight to the others, with no relay in between. No size is
// passed, so the buffer must hold a full COMM_CLIENT_PACKET_LONG bytes.
void CommSys_WifiPeerRecv(u16 netId, const u8 *packet) {
  CommSys *c = sCommunicationSystem;
  if (!c || netId > (u16)MaxMachines()) return;
  c->peerLag[netId] -= 1;
  if (!packet) return;
  if (c->streamStartPending[netId] && (packet[0] & 1)) return;
  if (!IsParallel(c)) return;
  if (packet[0] == COMM_SLOT_ABSENT) c->connectedBitmap &= (u16) ~(1u << netId);
  else c->connectedBitmap |= (u16)(1u << netId);
  // 0x02 is the header that CommSys_BuildClientPacket writes when it has nothing to send and no
  // command to continue.
  if (packet[0] == COMM_SLOT_ABSENT || packet[0] == 0x02 || packet[0] == COMM_RELAY_EMPTY) return;
  WriteRing(&c->peerRings[netId], packet + 1, COMM_CLIENT_PACKET_LONG - 1);
  c->streamStartPending[netId] = 0;
}

static void CommSys_EndCallback(int netId, CommRecvState *s, void *data) {
  CommCmd_Callback(netId, s->command, s->size, data);
  ResetRecvState(s);
}

static bool CommandKnown(int command) {
  // Base commands need no installed table; the rest are numbered from COMM_BASE_COMMANDS and need
  // an entry in the current one.
  if (command < COMM_BASE_COMMANDS) return true;
  return sCommCmdManager && sCommCmdManager->table && command - COMM_BASE_COMMANDS < sCommCmdManager->count;
}

// Parses as far as the bytes in the ring allow and leaves its place in s, so a command may arrive
// over many frames. The command, the size and the bytes received so far are each resumed where the
// last call stopped.
static void CommSys_RecvDataSingle(CommRing *ring, int netId, u8 *scratch, CommRecvState *s) {
  CommSys *c = sCommunicationSystem;
  CommRing_UpdateEndPos(ring);
  while (CommRing_DataSize(ring) > 0 && !c->error) {
    if (s->command == COMM_PADDING) {
      const u8 command = CommRing_ReadByte(ring);
      if (command == COMM_PADDING) continue;
      s->command = command;
    }
    if (s->size == 0xFFFF) {
      // A command past the installed table can't be sized: the stream is lost.
      if (!CommandKnown(s->command)) {
        std::fprintf(stderr, "qzport: " QZ_NS_STR ": link: command %u from net id %d is not installed\n", s->command, netId);
        c->error = 1;
        return;
      }
      const int size = CommCmd_PacketSizeOf(s->command);
      if (c->error) return;
      if (size == COMM_SIZE_VARIABLE) {
        // Waits until both size bytes are there. The command is already stored and the size is
        // still 0xFFFF, so the next call resumes at this step.
        if (CommRing_DataSize(ring) < 2) return;
        const int high = CommRing_ReadByte(ring);
        s->size = (u16)(high << 8 | CommRing_ReadByte(ring));
      } else {
        s->size = (u16)size;
      }
      // A variable message past what one peer can buffer can't be taken.
      if (!CommCmd_HasRecvBuffer(s->command) && s->size >= c->recvPeerSize) {
        std::fprintf(stderr, "qzport: " QZ_NS_STR ": link: command %u of %u bytes from net id %d is too long\n", s->command,
                     s->size, netId);
        c->error = 1;
        return;
      }
    }
    if (CommCmd_HasRecvBuffer(s->command)) {
      // The buffer is asked for at the start of the message. If none is given, the bytes are still
      // read and thrown away, so the stream stays in step for the next command.
      if (s->total == 0 && !s->buffer) s->buffer = (u8 *)CommCmd_GetRecvBuffer(s->command, netId, s->size);
      while (s->total < s->size) {
        int want = s->size - s->total;
        // The read passes through scratch, so one step can't be larger than scratch is.
        if (want > c->recvPeerSize) want = c->recvPeerSize;
        const int got = CommRing_Read(ring, scratch, want);
        // The ring ran dry; total keeps the progress. A message of 300 bytes that has received 120
        // asks for the other 180 on a later call.
        if (got <= 0) return;
        if (s->buffer) std::memcpy(s->buffer + s->total, scratch, (size_t)got);
        s->total += got;
      }
      const u8 command = s->command;
      CommSys_EndCallback(netId, s, s->buffer);
      // Parsing stops after CMD_SYNC and leaves what follows in the ring for a later call. If the
      // callback ended the link, ring and s are already freed and must not be touched.
      if (command == CMD_SYNC || sCommunicationSystem != c) return;
      continue;
    }
    // The header stays read: the message resumes here once its data is in.
    if (CommRing_DataSize(ring) < s->size) return;
    CommRing_Read(ring, scratch, s->size);
    const u8 command = s->command;
    CommSys_EndCallback(netId, s, scratch);
    if (command == CMD_SYNC || sCommunicationSystem != c) return;
  }
}

static void CommSys_RecvData(void) {
  CommSys *c = sCommunicationSystem;
  // Everything in a server-client stream comes through the server, so callbacks get net id 0.
  CommSys_RecvDataSingle(&c->recvRing, 0, c->recvScratch, &c->recvParse);
}

static void CommSys_RecvDataServer(void) {
  CommSys *c = sCommunicationSystem;
  // The conditions are tested again for each peer, because a command from the one before may have
  // deleted the transport or started the shutdown.
  for (int n = 0; n <= MaxMachines() && sCommunicationSystem == c && !c->shutdown; n++)
    CommSys_RecvDataSingle(&c->peerRings[n], n, c->recvScratch, &c->peerParse[n]);
}

// ---------------------------------------------------------------- sending

static bool CanSendAsSelf(const CommSys *c) { return c->alone || CommSys_IsPlayerConnected(CommSys_CurNetId()); }

static int DataSize(int command, int size) {
  const int fixed = CommCmd_PacketSizeOf(command);
  return fixed == COMM_SIZE_VARIABLE ? size : fixed;
}

// A full ring or queue normally just returns FALSE and the caller may try again; in the
// underground mode it also raises the link error.
static BOOL Queue(CommQueueMan *queue, CommRing *ring, int command, const void *data, int size, bool copy) {
  CommSys *c = sCommunicationSystem;
  const int n = DataSize(command, size);
  if (n < 0) return FALSE;
  // The same limit as in CommQueue_Write: a payload of n needs more than n + 3 bytes remaining.
  if (copy && CommRing_RemainingSize(ring) < n + 4) {
    if (CommType() == COMM_TYPE_UNDERGROUND) c->error = 1;
    return FALSE;
  }
  if (!CommQueue_Write(queue, command, (const u8 *)data, size, copy)) {
    if (CommType() == COMM_TYPE_UNDERGROUND) c->error = 1;
    return FALSE;
  }
  return TRUE;
}

// The payload is copied before the call returns, so the caller's buffer can be reused at once.
BOOL CommSys_SendData(int command, const void *data, int size) {
  CommSys *c = sCommunicationSystem;
  if (!c || !CanSendAsSelf(c)) return FALSE;
  return Queue(&c->sendQueue, &c->sendRing, command, data, size, true);
}

// Only the pointer is queued. The data must stay valid and unchanged until its last byte has been
// packed, which can take many packets.
BOOL CommSys_SendDataHuge(int command, const void *data, int size) {
  CommSys *c = sCommunicationSystem;
  if (!c || !CanSendAsSelf(c)) return FALSE;
  return Queue(&c->sendQueue, &c->sendRing, command, data, size, false);
}

BOOL CommSys_SendDataFixedSize(int command, const void *data) { return CommSys_SendData(command, data, 0); }
// Suits commands with no payload: for a fixed size above zero, CommQueue_Write refuses the null
// data and this returns FALSE.
BOOL CommSys_SendMessage(int command) { return CommSys_SendData(command, nullptr, 0); }

// Queuing as the server on any other net id raises the link error; CommSys_SendDataHugeServer
// asserts instead.
static bool ServerMayQueue(CommSys *c) {
  if (CommSys_CurNetId() != 0) {
    c->error = 1;
    return false;
  }
  return c->alone || CommSys_IsPlayerConnected(0);
}

BOOL CommSys_SendDataServer(int command, const void *data, int size) {
  CommSys *c = sCommunicationSystem;
  if (!c || !ServerMayQueue(c)) return FALSE;
  // In parallel no packets are built from the server queue, so the server's own commands travel in
  // its client stream.
  if (IsParallel(c)) return CommSys_SendData(command, data, size);
  return Queue(&c->serverQueue, &c->serverSendRing, command, data, size, true);
}

BOOL CommSys_SendDataHugeServer(int command, const void *data, int size) {
  CommSys *c = sCommunicationSystem;
  if (!c) return FALSE;
  if (CommSys_CurNetId() != 0) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  if (!c->alone && !CommSys_IsPlayerConnected(0)) return FALSE;
  if (IsParallel(c)) return CommSys_SendDataHuge(command, data, size);
  return Queue(&c->serverQueue, &c->serverSendRing, command, data, size, false);
}

BOOL CommSys_SendDataFixedSizeServer(int command, const void *data) { return CommSys_SendDataServer(command, data, 0); }

// Skips the connection check of CommSys_SendData and keeps only the pointer, so the data must last
// until it is packed.
BOOL CommSys_WriteToQueue(int command, const void *data, int size) {
  CommSys *c = sCommunicationSystem;
  return c && CommQueue_Write(&c->sendQueue, command, (const u8 *)data, size, FALSE);
}

BOOL CommSys_WriteToQueueServer(int command, const void *data, int size) {
  CommSys *c = sCommunicationSystem;
  if (!c) return FALSE;
  return CommQueue_Write(IsParallel(c) ? &c->sendQueue : &c->serverQueue, command, (const u8 *)data, size, FALSE);
}

BOOL CommSys_IsCmdQueued(int command) {
  return sCommunicationSystem && CommQueueMan_IsCmdInQueue(&sCommunicationSystem->sendQueue, command);
}
BOOL CommSys_IsCmdQueuedServer(int command) {
  return sCommunicationSystem && CommQueueMan_IsCmdInQueue(&sCommunicationSystem->serverQueue, command);
}
BOOL CommSys_IsSendQueueEmpty(void) {
  return !sCommunicationSystem || CommQueue_IsEmpty(&sCommunicationSystem->sendQueue);
}
BOOL CommSys_IsServerQueueEmpty(void) {
  return !sCommunicationSystem || CommQueue_IsEmpty(&sCommunicationSystem->serverQueue);
}
int CommSys_SendRingRemainingSize(void) {
  return sCommunicationSystem ? CommRing_RemainingSize(&sCommunicationSystem->sendRing) : 0;
}

// ---------------------------------------------------------------- movement

void CommSys_EnableSendMovementData(void) {
  if (sCommunicationSystem) sCommunicationSystem->sendKeys |= MOVEMENT_ON;
}
void CommSys_DisableSendMovementData(void) {
  // Clears the direction bits along with the switch, so no key is left over when movement is
  // enabled again.
  if (sCommunicationSystem) sCommunicationSystem->sendKeys = 0;
}
BOOL CommSys_IsSendingMovementData(void) {
  // Reports TRUE when there is no transport at all.
  return !sCommunicationSystem || (sCommunicationSystem->sendKeys & MOVEMENT_ON) != 0;
}
void CommSys_SetSendSpeed(u8 speed) {
  if (sCommunicationSystem) sCommunicationSystem->sendSpeed = (u8)(speed & 7);
}
u8 CommSys_RecvSpeed(int netId) {
  return sCommunicationSystem && netId >= 0 && netId <= COMM_MACHINES_MAX ? sCommunicationSystem->recvSpeed[netId] : 0;
}
u16 CommSys_TakeRecvMoveKey(int netId) {
  CommSys *c = sCommunicationSystem;
  if (!c || netId < 0 || netId > COMM_MACHINES_MAX) return 0;
  // Taking the key clears it, so one received packet gives at most one step of movement.
  const u16 key = c->recvMoveKey[netId];
  c->recvMoveKey[netId] = 0;
  return key;
}
BOOL CommSys_IsMoveInputHeld(void) { return sCommunicationSystem && sCommunicationSystem->moveHoldFrames != 0; }
static void SetMoveMode(u8 mode) {
  if (sCommunicationSystem) sCommunicationSystem->moveMode = mode;
}
void CommSys_RandomizePlayerMovement(void) { SetMoveMode(1); }
void CommSys_ReversePlayerMovement(void) { SetMoveMode(2); }
void CommSys_RevertPlayerMovementToNormal(void) { SetMoveMode(0); }
void CommSys_Dummy(void) {}

// Changes the keys for this frame's packets only; CommSys_Update loads sendKeys afresh on each
// pass. Without a held direction nothing is replaced, so these modes never start movement by
// themselves.
static void CommSys_ApplyMovementModifiers(CommSys *c) {
  const u16 held = c->sendKeys & KEY_DIRECTIONS;
  if (c->moveMode == 0 || !held) return;
  u16 chosen = 0;
  if (c->moveMode == 2) {
    if (held & KEY_LEFT) chosen |= KEY_RIGHT;
    if (held & KEY_RIGHT) chosen |= KEY_LEFT;
    if (held & KEY_UP) chosen |= KEY_DOWN;
    if (held & KEY_DOWN) chosen |= KEY_UP;
  } else {
    static constexpr u16 kRandomKeys[4] = {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN};
    if (c->moveRandomKey == 0) {
      c->moveRandomKey = kRandomKeys[CommSys_Rand(&c->rand, 4)];
      c->moveRandomFrames = (u8)CommSys_Rand(&c->rand, 16);
    }
    chosen = c->moveRandomKey;
    // The key is kept until the counter passes below zero and bit 7 shows up. A draw of 2 lasts
    // three uses (2 to 1, 1 to 0, 0 to 255), after which a new key is drawn.
    c->moveRandomFrames = (u8)(c->moveRandomFrames - 1);
    if (c->moveRandomFrames & 0x80) c->moveRandomKey = 0;
  }
  c->sendKeys = (u16)((c->sendKeys & ~KEY_DIRECTIONS) | chosen);
}

// The counterpart of CommSys_UnpackMovement: left at speed 2 gives 0x18 | 0x40 = 0x58. The first
// match in kOrder wins, so up and left together go out as up. The speed bits are sent even when no
// key is held.
static void CommSys_PackMovement(CommSys *c, u8 *header) {
  if (!(c->sendKeys & MOVEMENT_ON)) return;
  if (c->moveHoldFrames) c->moveHoldFrames -= 1;
  static constexpr u16 kOrder[4] = {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT};
  for (int code = 0; code < 4; code++) {
    if (c->sendKeys & kOrder[code]) {
      *header = (u8)(*header | 0x10 | code << 2);
      // Keeps CommSys_IsMoveInputHeld true through a short gap between key presses; it counts down
      // once per packet built.
      c->moveHoldFrames = 8;
      break;
    }
  }
  *header = (u8)(*header | (c->sendSpeed & 7) << 5);
}

// ---------------------------------------------------------------- building packets

static BOOL CommSys_BuildClientPacket(u8 *packet) {
  CommSys *c = sCommunicationSystem;
  // The previous packet ended inside a command, so this one starts with the rest of it. The
  // receiver uses this bit to refuse such a packet as its first.
  u8 header = c->sendContinues ? 1 : 0;
  const bool parallel = IsParallel(c);
  if (!parallel) CommSys_PackMovement(c, &header);
  c->sendContinues = 0;
  const int size = CommSys_ClientPacketSize(CommType());
  if (CommQueue_IsEmpty(&c->sendQueue)) {
    // An empty packet goes out only where one is sent every frame.
    header |= 2;
    packet[0] = header;
    std::memset(packet + 1, COMM_PADDING, (size_t)(size - 1));
    // A header with movement or a continuation bit is still worth sending; exactly 2 means that
    // there is nothing at all.
    return header != 2;
  }
  // Any command may be split here, so a client packet is filled to its end whenever enough data is
  // queued.
  if (!CommQueue_Pack(&c->sendQueue, packet + 1, size - 1, TRUE)) c->sendContinues = 1;
  if (parallel) {
    c->packetCounter += 1;
    // The upper four bits carry movement only in server-client form, which leaves them free for a
    // counter from 0 to 15 in parallel.
    header = (u8)((header & 0x0F) | (c->packetCounter & 0x0F) << 4);
  }
  packet[0] = header;
  return TRUE;
}

// Five header bytes come before the payload: the form mark, the continuation flag, two for the
// bitmap and one for the payload count.
static void CommSys_BuildServerPacket(u8 *packet) {
  CommSys *c = sCommunicationSystem;
  const u32 bitmap = WirelessManager_GetConnectedBitmap();
  packet[0] = COMM_SERVER_HEADER;
  packet[1] = c->serverSendContinues;
  packet[2] = (u8)(bitmap >> 8);
  packet[3] = (u8)bitmap;
  int used = 0;
  // Passing FALSE means that only the first command in the packet may be cut; a later one that
  // doesn't fit waits for the next packet.
  if (CommQueue_PackCounted(&c->serverQueue, packet + 5, COMM_SERVER_PACKET_DATA, FALSE, &used)) {
    c->serverSendContinues = 0;
    packet[4] = (u8)used;
  } else {
    c->serverSendContinues = 1;
    // A split command always fills the payload area to the end, so the count is the full size.
    packet[4] = COMM_SERVER_PACKET_DATA;
  }
}

static BOOL CommSys_BuildRelayPacket(int index) {
  CommSys *c = sCommunicationSystem;
  const int size = CommSys_ClientPacketSize(CommType());
  bool any = false;
  for (int n = 0; n <= MaxMachines(); n++) {
    u8 *slot = c->serverPacket[index] + n * size;
    if (CommSys_IsPlayerConnected(n) || (n == 0 && c->alone)) {
      // The slot starts as empty, and a whole packet read from the ring overwrites the mark. Less
      // than a whole packet stays in the ring, since a part of one couldn't be parsed on the other
      // side.
      slot[0] = COMM_RELAY_EMPTY;
      CommRing_UpdateEndPos(&c->relayRings[n]);
      if (CommRing_DataSize(&c->relayRings[n]) >= size) CommRing_Read(&c->relayRings[n], slot, size);
      if (slot[0] != COMM_RELAY_EMPTY) any = true;
    } else {
      slot[0] = COMM_SLOT_ABSENT;
    }
  }
  return any;
}

// One connected peer that is more than three packets behind holds up sending for the whole link.
// Net id 0 is not checked.
static bool CommSys_CheckRecvLimit(void) {
  CommSys *c = sCommunicationSystem;
  for (int n = 1; n <= MaxMachines(); n++)
    if (CommSys_IsPlayerConnected(n) && c->peerLag[n] > LAG_LIMIT) return false;
  return true;
}

// Called once per packet sent to the link; each receive function takes one off again when that
// peer is heard from.
static void AddLagToConnected(CommSys *c) {
  for (int n = 0; n <= MaxMachines(); n++)
    if (CommSys_IsPlayerConnected(n) || (n == 0 && c->alone)) c->peerLag[n] += 1;
}

// A period of 3 skips one frame in three, a period of 1 skips every frame, and 0 turns skipping
// off.
static bool IsSendSkipFrame(const CommSys *c) { return c->sendSkipPeriod && c->frameCounter % c->sendSkipPeriod == 0; }

// ---------------------------------------------------------------- client side

static void CommSys_ClientSendDone(BOOL ok) {
  if (!ok) ErrorHandling_AssertFail();
  // The state moves on after a failed send too, or the sender would wait for this packet forever.
  clientSendState = (u8)(clientSendState + 1);
}

// The server's own packet needs no carrier: the state moves by two at once, as no completion will
// follow, and the packet enters the same receive path as a client's.
static void DeliverOwnClientPacket(CommSys *c) {
  clientSendState = (u8)(clientSendState + 2);
  const u8 index = c->clientPacketIndex;
  c->clientPacketIndex ^= 1;
  c->outstanding += 1;
  CommSys_RecvClientPacket(0, c->clientPacket[index]);
}

static void CommSys_SendClientPacket(void) {
  CommSys *c = sCommunicationSystem;
  if (!c || InWifiGroup()) return;
  const bool ready = clientSendState == 0 || clientSendState == 2;
  if (c->alone) {
    if (ready) DeliverOwnClientPacket(c);
    return;
  }
  const int self = CommSys_CurNetId();
  if (!WirelessConnected() || !CommSys_IsPlayerConnected(self) || !ready) return;
  if (self != 0) {
    // Marked as in flight before the call, so that a completion finds the state already odd; a
    // refused send takes the step back and the same packet is tried again.
    clientSendState = (u8)(clientSendState + 1);
    if (!WirelessManager_SendMessage(c->clientPacket[c->clientPacketIndex],
                                     (u16)CommSys_ClientPacketSize(CommType()), COMM_WM_PORT,
                                     CommSys_ClientSendDone)) {
      clientSendState = (u8)(clientSendState - 1);
      return;
    }
    c->clientPacketIndex ^= 1;
    c->outstanding += 1;
    return;
  }
  // Bit 0 is the server itself, so the mask asks whether at least one client is connected.
  if (WirelessManager_GetConnectedBitmap() & 0xFFFE) DeliverOwnClientPacket(c);
}

// Uses one packet buffer. If the carrier refuses, the state stays 0 and the same packet is offered
// again next time; building a new one would lose commands already taken from the queue.
static void UpdateWifiClientSend(CommSys *c, bool toEveryPeer) {
  if (!c->wifiConnected) return;
  if (c->sendEveryFrame) {
    // With every machine sending to every other, the slowest peer sets the pace; otherwise only
    // the server's unanswered packets count.
    if (toEveryPeer ? !CommSys_CheckRecvLimit() : c->outstanding > LAG_LIMIT) return;
    if (clientSendState == COMM_SEND_IDLE) {
      CommSys_BuildClientPacket(c->clientPacket[0]);
      clientSendState = 0;
    }
  } else if (clientSendState == COMM_SEND_IDLE) {
    if (!CommSys_BuildClientPacket(c->clientPacket[0])) return;
    clientSendState = 0;
  }
  if (IsSendSkipFrame(c)) return;
  if (toEveryPeer) {
    if (!QorvantYTC_SendData(c->clientPacket[0], COMM_CLIENT_PACKET_LONG)) return;
    AddLagToConnected(c);
  } else {
    if (!QorvantYTC_SendData_Server(c->clientPacket[0], COMM_CLIENT_PACKET_LONG)) return;
    c->outstanding += 1;
  }
  clientSendState = COMM_SEND_IDLE;
}

// Local wireless builds two packets per round: the first can leave now and the second from the
// vertical blank task. If just one of them carries something, the index points to it and the state
// starts at 2, which leaves a single send.
static void CommSys_UpdateClientSend(void) {
  CommSys *c = sCommunicationSystem;
  if (InWifiGroup()) {
    UpdateWifiClientSend(c, IsWifiAllToAll());
    return;
  }
  const bool linked = WirelessConnected() && CommSys_IsPlayerConnected(CommSys_CurNetId());
  if (!linked && !c->alone) return;
  if (IsSendSkipFrame(c)) return;
  if (clientSendState == COMM_SEND_IDLE && c->outstanding <= LAG_LIMIT) {
    const u8 first = c->clientPacketIndex;
    const BOOL a = CommSys_BuildClientPacket(c->clientPacket[first]);
    const BOOL b = CommSys_BuildClientPacket(c->clientPacket[first ^ 1]);
    if (!a && !b) return;
    // Only a packet that carries something leaves.
    if (!a) c->clientPacketIndex = first ^ 1;
    clientSendState = (u8)(a && b ? 0 : 2);
  }
  CommSys_SendClientPacket();
}

// ---------------------------------------------------------------- server side

static void CommSys_ServerSendDone(BOOL ok) {
  if (!ok) ErrorHandling_AssertFail();
  serverSendState = (u8)(serverSendState + 1);
}

// Sends one server packet and then hands the same bytes to this machine, so the server sees its
// own commands in the order the clients do.
static void CommSys_UpdateServerClient(void) {
  CommSys *c = sCommunicationSystem;
  if (!c || (serverSendState != 0 && serverSendState != 2)) return;
  serverSendState = (u8)(serverSendState + 1);
  // The relay packet is built at the moment of sending, so it holds the newest client packets;
  // server-client packets were built beforehand by CommSys_UpdateServerSend.
  if (IsParallel(c) && !relayBuilt) {
    CommSys_BuildRelayPacket(c->serverPacketIndex);
    relayBuilt = 1;
  }
  const bool carrier = WirelessConnected() && !c->alone;
  if (carrier) {
    if (!WirelessManager_SendMessage(c->serverPacket[c->serverPacketIndex], COMM_SERVER_PACKET, COMM_WM_PORT,
                                     CommSys_ServerSendDone)) {
      // relayBuilt stays set and the index doesn't move, so the next attempt sends the same
      // packet.
      serverSendState = (u8)(serverSendState - 1);
      return;
    }
  } else {
    serverSendState = (u8)(serverSendState + 1);  // no completion will come
  }
  relayBuilt = 0;
  AddLagToConnected(c);
  const u8 index = c->serverPacketIndex;
  // Flipped so that the next send uses the other buffer, while this one may still be with the
  // carrier.
  c->serverPacketIndex ^= 1;
  CommSys_RecvServerPacket(c->serverPacket[index]);
}

static void CommSys_UpdateServerSend(void) {
  CommSys *c = sCommunicationSystem;
  if (InWifiGroup()) {
    if (!CommSys_IsPlayerConnected(0)) return;
    if (c->sendEveryFrame) {
      if (!CommSys_CheckRecvLimit()) return;
      if (serverSendState == COMM_SEND_IDLE && IsParallel(c)) CommSys_BuildRelayPacket(0);
    } else if (serverSendState == COMM_SEND_IDLE && IsParallel(c)) {
      // When packets are not sent every frame, a relay with no new data is not sent and the state
      // stays idle.
      if (!CommSys_BuildRelayPacket(0)) return;
    }
    if (!QorvantYTC_SendData_Client(c->serverPacket[0], COMM_SERVER_PACKET)) return;
    // One accepted packet completes the round online, as no completion callback is used.
    serverSendState = COMM_SEND_IDLE;
    AddLagToConnected(c);
    return;
  }
  if (!(WirelessConnected() || c->alone) || serverSendState != COMM_SEND_IDLE || !CommSys_CheckRecvLimit()) return;
  if (!IsParallel(c)) {
    // Both buffers are filled now, one for this call and one for the vertical blank, so a command
    // split at the end of the first continues in the second.
    CommSys_BuildServerPacket(c->serverPacket[c->serverPacketIndex]);
    CommSys_BuildServerPacket(c->serverPacket[c->serverPacketIndex ^ 1]);
  }
  serverSendState = 0;
  CommSys_UpdateServerClient();
}

// ---------------------------------------------------------------- transition agreement

static void CommSys_Transmission(void) {
  // transitionRequest counts the steps of the agreement: 1, the server has a request; 2, the
  // server has sent the order; 3, a client has received it; 0, nothing is pending. A step that
  // can't be queued leaves the state alone and is tried again on the next frame.
  CommSys *c = sCommunicationSystem;
  const u8 type = c->transitionRequestType;
  if (CommSys_CurNetId() == 0 && c->transitionRequest == 1) {
    const BOOL queued = IsParallel(c) ? CommSys_SendDataFixedSize(CMD_TRANSITION_ORDER, &type)
                                      : CommSys_SendDataServer(CMD_TRANSITION_ORDER, &type, 1);
    if (queued) c->transitionRequest = 2;
  } else if (CommSys_CurNetId() != 0 && c->transitionRequest == 3) {
    if (CommSys_SendDataFixedSize(CMD_TRANSITION_DONE, &type)) {
      // The client switches only after its answer is queued. This merely marks the change, so the
      // answer can still leave in the old format.
      CommSys_SwitchTransitionType(type);
      c->transitionRequest = 0;
    }
  }
}

static void CommSys_UpdateTransitionType(void) {
  CommSys *c = sCommunicationSystem;
  const u8 own = CommSys_CurNetId() == 0 ? serverSendState : clientSendState;
  // Completing a switch rewrites the packet buffers, the rings and the queues, so it has to wait
  // until no packet of this machine is waiting or in flight.
  if (own != COMM_SEND_IDLE) return;
  if (c->transitionType == COMM_TRANSITION_TO_SERVER_CLIENT || c->transitionType == COMM_TRANSITION_TO_PARALLEL) {
    c->transitionType =
        c->transitionType == COMM_TRANSITION_TO_SERVER_CLIENT ? COMM_TRANSITION_SERVER_CLIENT : COMM_TRANSITION_PARALLEL;
    CommSys_ClearData();
  }
  CommSys_Transmission();
}

void CommSys_RecvTransitionRequest(int, int, void *data, void *) {
  CommSys *c = sCommunicationSystem;
  if (!c || !data || CommSys_CurNetId() != 0) return;
  // A new request starts the agreement over with its own type, even if another one was under way.
  c->transitionRequest = 1;
  c->transitionRequestType = *(const u8 *)data;
}

void CommSys_RecvTransitionOrder(int, int, void *data, void *) {
  CommSys *c = sCommunicationSystem;
  if (!c || !data || CommSys_CurNetId() == 0) return;
  c->transitionRequestType = *(const u8 *)data;
  c->transitionRequest = 3;
}

void CommSys_RecvTransitionDone(int, int, void *data, void *) {
  CommSys *c = sCommunicationSystem;
  // The first answer to an order switches the server and clears the state, so later answers from
  // other clients are ignored.
  if (!c || !data || c->transitionRequest != 2) return;
  CommSys_SwitchTransitionType(*(const u8 *)data);
  c->transitionRequest = 0;
}

void CommSys_RecvShutdown(int, int, void *, void *) {
  if (!sCommunicationSystem) return;
  // The server also receives its own broadcast. Testing the request before setting it makes the
  // server pass the shutdown on once instead of endlessly.
  if (!CommServerClient_IsShutdownRequested() && CommSys_CurNetId() == 0)
    CommSys_SendDataFixedSizeServer(CMD_SHUTDOWN, nullptr);
  CommServerClient_RequestShutdown();
}

// ---------------------------------------------------------------- life cycle

static void CommSys_VBlankSend(SysTask *, void *) {
  CommSys *c = sCommunicationSystem;
  if (!c || !vblankSendPending) return;
  CommSys_SendClientPacket();
  if ((CommSys_CurNetId() == 0 && CommSys_IsPlayerConnected(0)) || c->alone) CommSys_UpdateServerClient();
  vblankSendPending = 0;
}

// A net id can be reused by a new machine, whose stream must not continue the previous one's.
static void CommSys_ConnectCallback(u16 aid) { CommSys_ClearServerRecvData(aid); }

// The vertical blank send is stopped before its buffers are freed. Null blocks and a missing task
// are skipped, so this also cleans up after an allocation that failed halfway.
static void FreeTransport(CommSys *c) {
  vblankSendPending = 0;
  if (c->vblankTask) SysTask_Done(c->vblankTask);
  for (u8 *block : {c->recvStorage, c->recvScratch, c->peerStorage, c->relayStorage})
    if (block) Heap_Free(block);
  CommQueueMan_Delete(&c->sendQueue);
  CommQueueMan_Delete(&c->serverQueue);
  Heap_Free(c);
  sCommunicationSystem = nullptr;
}

// A first init allocates and resets the whole transport. A later one needs it to exist, keeps the
// buffers and streams, and renews just the bitmap, the seats, the random seed and the online flag.
static BOOL CommSys_Init(BOOL isFirstInit, int recvMaxSize) {
  vblankSendPending = 0;
  if (!isFirstInit) {
    if (!sCommunicationSystem) {
      ErrorHandling_AssertFail();
      return FALSE;
    }
  } else {
    if (sCommunicationSystem) return TRUE;
    CommTool_Init(HEAP_COMM);
    auto *c = (CommSys *)Heap_Alloc(HEAP_COMM, sizeof(CommSys));
    if (!c) return FALSE;
    std::memset(c, 0, sizeof *c);
    // With a largest message of 100, a peer gets 164 bytes locally and 264 online. Four machines
    // then need 656 bytes in each local storage.
    c->recvPeerSize = InWifiGroup() ? 2 * recvMaxSize + 64 : recvMaxSize + 64;
    c->recvTotalSize = (MaxMachines() + 1) * c->recvPeerSize;
    c->transitionType = COMM_TRANSITION_SERVER_CLIENT;
    c->recvStorage = (u8 *)Heap_Alloc(HEAP_COMM, (u32)(2 * c->recvPeerSize));
    c->recvScratch = (u8 *)Heap_Alloc(HEAP_COMM, (u32)c->recvPeerSize);
    c->peerStorage = (u8 *)Heap_Alloc(HEAP_COMM, (u32)c->recvTotalSize);
    c->relayStorage = (u8 *)Heap_Alloc(HEAP_COMM, (u32)c->recvTotalSize);
    const bool underground = CommType() == COMM_TYPE_UNDERGROUND;
    CommQueueMan_Init(&c->sendQueue, underground ? UNDERGROUND_SEND_SLOTS : SEND_SLOTS, &c->sendRing);
    CommQueueMan_Init(&c->serverQueue, underground ? UNDERGROUND_SERVER_SLOTS : SERVER_SLOTS, &c->serverSendRing);
    // Published before the reset below, because CommSys_ResetInternal and CommSys_ClearData reach
    // the structure through this pointer.
    sCommunicationSystem = c;
    if (!c->recvStorage || !c->recvScratch || !c->peerStorage || !c->relayStorage) {
      FreeTransport(c);
      return FALSE;
    }
  }
  CommSys *c = sCommunicationSystem;
  c->connectedBitmap = 0;
  // 0xFF means that no seat is set, and CommSys_PlayerSeat then returns the net id itself.
  std::memset(c->seat, 0xFF, sizeof c->seat);
  if (isFirstInit) CommSys_ResetInternal();
  CommSys_Seed(&c->rand);
  // Registered after the reset, so the task can't meet uninitialized rings or packets.
  if (isFirstInit) c->vblankTask = SysTask_ExecuteOnVBlank(CommSys_VBlankSend, nullptr, 0);
  c->wifiConnected = 0;
  return TRUE;
}

// The result comes from the local wireless start. Online modes skip that step and return TRUE.
BOOL CommSys_InitServer(BOOL isFirstInit, BOOL renewTgid, int recvMaxSize, BOOL entry) {
  BOOL started = TRUE;
  if (!InWifiGroup()) {
    started = CommServerClient_InitServer(isFirstInit, renewTgid, entry);
    WirelessManager_SetConnectCallback(CommSys_ConnectCallback);
  }
  CommSys_Init(isFirstInit, recvMaxSize);
  return started;
}

BOOL CommSys_InitClient(BOOL isFirstInit, BOOL clearParentList, int recvMaxSize) {
  BOOL started = TRUE;
  if (!InWifiGroup()) started = CommServerClient_InitClient(isFirstInit, clearParentList);
  CommSys_Init(isFirstInit, recvMaxSize);
  clientSendState = COMM_SEND_IDLE;
  return started;
}

void CommSys_StartShutdown(void) {
  // Stops the transport's work from the next CommSys_Update on. The memory stays until
  // CommSys_Delete.
  if (sCommunicationSystem) sCommunicationSystem->shutdown = 1;
}


// On local wireless this returns with everything still allocated until
// CommServerClient_StartFinalize agrees, so it has to be called again; CommSys_CheckShutdown does
// so on each frame after a shutdown request.
void CommSys_Delete(void) {
  CommSys *c = sCommunicationSystem;
  if (!c) return;
  if (InWifiGroup()) QorvantYTC_Stop();
  else if (!CommServerClient_StartFinalize()) return;
  CommTool_Delete();
  CommInfo_Delete();
  FreeTransport(c);
}

static void CommSys_CheckShutdown(void) {
  if (!CommServerClient_IsShutdownRequested()) return;
  // A client leaves at once, while the server waits until CommServerClient_IsClientConnecting is
  // false.
  if (CommSys_CurNetId() != 0 || !CommServerClient_IsClientConnecting()) CommSys_Delete();
}

BOOL CommSys_Update(void) {
  CommManager_Update();
  CommSys *c = sCommunicationSystem;
  if (c && !c->shutdown) {
    c->frameCounter = (u8)(c->frameCounter + 1);
    vblankSendPending = 0;
    // Comes first, so that a completed switch clears the buffers before this frame's packets are
    // built in the new format.
    CommSys_UpdateTransitionType();
    c->sendKeys = (u16)((c->sendKeys & MOVEMENT_ON) | (gSystem.heldKeys & 0x7FFF));
    CommSys_ApplyMovementModifiers(c);
    CommSys_UpdateClientSend();
    // Removes the keys once the packets hold them and keeps the movement switch.
    c->sendKeys &= MOVEMENT_ON;
    // Server-client data arrives in the single recvRing. In parallel each peer has its own ring,
    // which CommSys_RecvDataServer reads on every machine.
    if (!IsParallel(c)) CommSys_RecvData();
    // A command's receiver may have ended the link.
    const int self = CommSys_CurNetId();
    if (sCommunicationSystem == c && ((self == 0 && CommSys_IsPlayerConnected(0)) || c->alone) && !IsWifiAllToAll())
      CommSys_UpdateServerSend();
    if (sCommunicationSystem == c && (self == 0 || IsParallel(c) || c->alone)) CommSys_RecvDataServer();
    vblankSendPending = sCommunicationSystem ? 1 : 0;
  }
  // Read again, because the callbacks above may have freed the transport.
  c = sCommunicationSystem;
  if (c) {
    CommServerClient_Update(c->connectedBitmap);
    if (CommSys_CurNetId() == 0 && !c->alone)
      for (int n = 1; n <= COMM_MACHINES_MAX; n++)
        if (!CommSys_IsPlayerConnected(n) && !c->streamStartPending[n]) CommSys_ClearServerRecvData(n);
    CommSys_CheckShutdown();
  } else {
    CommServerClient_Update(0);
  }
  // Runs even after the transport is gone, since a stored commError must still lead to a reset.
  CommManager_DisplayError(0);
  CommTiming_Update();
  return TRUE;
}

// ---------------------------------------------------------------- other settings

void CommSys_SetSendSkipPeriod(u8 period) {
  if (sCommunicationSystem) sCommunicationSystem->sendSkipPeriod = period;
}

void CommSys_SetSendEveryFrame(BOOL on) {
  CommSys *c = sCommunicationSystem;
  // Setting the value that is already in force does nothing, so repeated calls don't wipe the lag
  // counts.
  if (!c || !InWifiGroup() || c->sendEveryFrame == (u32)(on ? 1 : 0)) return;
  c->sendEveryFrame = on ? 1 : 0;
  if (on) {
    // Without a packet every frame the limits aren't checked and the counts may have grown past
    // LAG_LIMIT, which would block sending from the start.
    c->outstanding = 0;
    std::memset(c->peerLag, 0, sizeof c->peerLag);
  }
}

void CommSys_SetBattleSendEveryFrame(BOOL on) {
  // Voice chat takes the opposite setting: it is off while packets go out every frame.
  CommSys_SetSendEveryFrame(on);
  if (sCommunicationSystem && InWifiGroup()) QorvantYTC_SetVoiceChatEnabled_Battle(!on);
}

BOOL CommSys_IsVoiceChatEnabled(void) { return InWifiGroup() ? QorvantYTC_GetVoiceChatEnabled() : FALSE; }

void CommSys_SetPlayerSeat(u8 seat, int netId) {
  // There are four seats. A seat of 0xFF would read back as unset.
  if (sCommunicationSystem && netId >= 0 && netId < 4) sCommunicationSystem->seat[netId] = seat;
}

int CommSys_PlayerSeat(int netId) {
  CommSys *c = sCommunicationSystem;
  if (!c || netId < 0 || netId >= 4 || c->seat[netId] == 0xFF) return netId;
  return c->seat[netId];
}

}  // namespace QZ_NS
