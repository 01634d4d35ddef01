// The transport: one send queue per sender role, one receive ring per
// machine and the packet sequences, under one of four send disciplines the
// device kind and the record's parent-centred mode choose.
#include "m1/net_system.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "m1/assert.h"
#include "m1/bmp_oam.h"
#include "m1/net_command.h"
#include "m1/std.h"

namespace QZ_NS {

namespace {

// Ring sizes are given in packets and queue sizes in entries. PASSES bounds how often one ring is
// read per frame, and the commands up to CMD_KEEPALIVE also reach the all-machines handle on the
// parent.
enum : u32 {
  OWN_RING_PACKETS = 15,
  PARENT_RING_PACKETS = 2,
  PARENT_RECV_RINGS = 3,
  OWN_QUEUE_ENTRIES = 100,
  PARENT_QUEUE_ENTRIES = 180,
  RING_SLACK = 64,
  INFRARED_BASE = 128,
  PASSES = 4,
  SERVER_SENDER = 255,
  MAX_PAYLOAD = 510,
  CMD_KEEPALIVE = 16,
};

enum : u16 { SIZE_UNREAD = 0xFFFF };
// Two separate cycles. The own packet goes from free to built to in flight and back. The parent
// packet goes from free to built, sending and sent, and is freed by the device's callback.
enum : u8 { PACKET_FREE = 4, OWN_BUILT = 0, IN_FLIGHT = 2, MP_BUILT = 1, MP_SENDING = 2, MP_SENT = 3 };

// The command being read from one ring. It outlives the frame, because a command can span several
// packets and reading has to resume where the ring ran dry.
struct NetRecvState {
  u32 position;
  u8 *destination;  // null: the payload is read and dropped
  s32 remaining;    // the header's size comes from the peer: 16 bits unsigned
  u16 size;
  u16 command;
  u8 sender;
  u8 destinationSet;
};

struct NetRecvRing {
  NetRingBuff ring;
  // Stays 0 until a packet that starts a command has arrived. Before that, a continued packet
  // would be parsed from the middle of its payload.
  u32 firstPacket;
};

struct NetSystem {
  u8 *ownPacket;
  u8 *ownSendStorage;
  u8 *parentPacket;
  u8 *parentSendStorage;
  u8 *recvStorage;
  u8 *parentRecvStorage;
  u8 *parseBuffer;
  NetRingBuff ownSendRing;
  NetRecvRing parentRecvRing;
  NetRingBuff parentSendRing;
  NetRecvRing recvRings[NET_MAX_MACHINES];
  NetQueue ownQueue;
  NetQueue parentQueue;
  NetRecvState recvStates[NET_MAX_MACHINES];
  NetRecvState parentRecvState;
  u32 cycleEnabled;
  // Own packets that no parent packet has answered yet. While this is non-zero, the next one is
  // not built.
  u32 ownInFlight;
  // Parent packets each machine has still to answer. The parent sends no new one while a connected
  // machine owes a reply.
  u32 outstanding[NET_MAX_MACHINES];
  u8 parentSequence;
  u8 ownSequence;
  u8 lastParentSequence;
  u8 lastSequence[NET_MAX_MACHINES];
  u32 ringSize;
  u16 childBits;
  u8 onlineConnected;
  u8 error;
  u8 stop;
  // Cleared when a data-sharing step fails. Until the next success no packet is built and no
  // command is queued.
  u8 dataShareInStep;
  // A packet is built but the device has not taken it, so ownPacket must not be overwritten.
  u8 onlinePending;
};

} // namespace

QZ_MACHBSS static NetSystem *_pNetSystem;
QZ_MACHDATA static u8 sRecvState = PACKET_FREE;  // the own packet buffer's
QZ_MACHDATA static u8 sSendState = PACKET_FREE;  // the parent packet's

static void Assert(const char *what, int line) { QJL_DebugAssertFail(__FILE_NAME__, line, what); }

static QJL_Net *Net() { return QJL_NetGetSys(); }
static const NetDev *Dev() { return Net() ? Net()->device : nullptr; }
// As in the state machine, but here the fallback is what an absent slot answers, mostly 0 for "no"
// or "nothing".
#define DEV_CALL(slot, none, ...) (Dev() && Dev()->slot ? Dev()->slot(__VA_ARGS__) : (none))

static u32 Kind() { return Net() ? Net()->init.deviceKind : 0; }
static BOOL IsOnlineKind() { return Kind() == NET_KIND_ONLINE || Kind() == NET_KIND_ONLINE2; }
static BOOL IsInfraredKind() { return Kind() == NET_KIND_INFRARED || Kind() == NET_KIND_INFRARED_PAIRING; }
// The extra online kind has this mode fixed. For wireless it follows the record, which
// NetState_RecvMPMode can change while connected.
static BOOL IsParentCentred() {
  if (!Net()) return FALSE;
  return Kind() == NET_KIND_ONLINE_EXTRA ||
         ((Kind() == NET_KIND_WIRELESS || Kind() == NET_KIND_WIRELESS2) && Net()->init.parentCentred);
}
static BOOL IsDataSharingMode() {
  return (Kind() == NET_KIND_WIRELESS || Kind() == NET_KIND_WIRELESS2) && !IsParentCentred();
}
static u32 MaxConnections() { return QJL_NetGetMaxConnectNum(); }
static u32 MaxSend() { return QJL_NetGetMachinePacketSize(); }

u32 NetSystem_GetParentPacketSize(void) {
  if (!Net()) return 0;
  if (IsParentCentred() && Net()->init.parentPacketSize) return Net()->init.parentPacketSize;
  // Without a size of its own, the parent packet has room for one packet per connection: 38 bytes
  // and 4 connections give 152.
  return MaxSend() * MaxConnections();
}

// ---------------------------------------------------------------- buffers

static void ResetRecvState(NetRecvState *s) {
  // Command 0 and SIZE_UNREAD tell NetSystem_ReadCommands that neither half of the header has been
  // read. Sender and destination set are left, as the next header overwrites them.
  s->command = 0;
  s->remaining = -1;
  s->size = SIZE_UNREAD;
  s->destination = nullptr;
  s->position = 0;
}

static void InitRecvRing(u32 id) {
  NetSystem *n = _pNetSystem;
  // Each machine has its own slice of one block: with a ring size of 576, machine 2 starts at byte
  // 1152.
  NetRingBuff_Init(&n->recvRings[id].ring, n->recvStorage + id * n->ringSize, (u16)n->ringSize);
  n->recvRings[id].firstPacket = 0;
}

static void NetSystem_ResetMachine(u32 id) {
  if (id >= NET_MAX_MACHINES) {
    Assert("machine id past the handles", __LINE__);
    return;
  }
  NetSystem *n = _pNetSystem;
  n->outstanding[id] = 0;
  // There are more per-machine records than slices of storage when fewer connections are allowed,
  // so the ring needs this narrower test.
  if (id < MaxConnections()) InitRecvRing(id);
  // A last sequence of 0 accepts any number next, which lets a machine join at any point of its
  // own count.
  n->lastSequence[id] = 0;
  ResetRecvState(&n->recvStates[id]);
}

// The sizes used here must be those of the allocation, since the storage is cleared by them. The
// structure itself stays allocated.
static void NetSystem_ResetBuffers(void) {
  NetSystem *n = _pNetSystem;
  const u32 machines = MaxConnections();
  std::memset(n->recvStorage, 0, machines * n->ringSize);
  for (u32 i = 0; i < machines; i++) InitRecvRing(i);
  const u32 parentSize = NetSystem_GetParentPacketSize();
  std::memset(n->parentSendStorage, 0, PARENT_RING_PACKETS * parentSize);
  NetRingBuff_Init(&n->parentSendRing, n->parentSendStorage, (u16)(PARENT_RING_PACKETS * parentSize));
  std::memset(n->parentPacket, 0, parentSize);
  std::memset(n->ownSendStorage, 0, OWN_RING_PACKETS * MaxSend());
  NetRingBuff_Init(&n->ownSendRing, n->ownSendStorage, (u16)(OWN_RING_PACKETS * MaxSend()));
  std::memset(n->ownPacket, 0, MaxSend());
  n->ownPacket[0] = NET_PACKET_EMPTY;
  std::memset(n->parentRecvStorage, 0, PARENT_RECV_RINGS * n->ringSize);
  NetRingBuff_Init(&n->parentRecvRing.ring, n->parentRecvStorage, (u16)(PARENT_RECV_RINGS * n->ringSize));
  n->parentRecvRing.firstPacket = 0;
  for (NetRecvState &s : n->recvStates) ResetRecvState(&s);
  ResetRecvState(&n->parentRecvState);
  std::memset(n->outstanding, 0, sizeof n->outstanding);
  std::memset(n->lastSequence, 0, sizeof n->lastSequence);
  n->ownSequence = n->parentSequence = n->lastParentSequence = 0;
  n->ownInFlight = 0;
  sRecvState = sSendState = PACKET_FREE;
  // Pending entries go with the rings, because their copied payloads were stored there.
  NetQueue_Clear(&n->ownQueue);
  NetQueue_Clear(&n->parentQueue);
  n->ownQueue.continued = n->parentQueue.continued = 0;
  n->dataShareInStep = 1;
  n->stop = 0;
  n->onlinePending = 0;
}

static void *Take(u32 size) {
  // An empty size still takes one byte, so the buffer gets a block of its own.
  return QJL_HeapAllocate(Net()->init.netHeap, size ? size : 1, TRUE, __FILE_NAME__, __LINE__);
}

static BOOL NetSystem_Alloc(u32 base, BOOL useParentSize) {
  if (!Net()) return FALSE;
  // Allocation happens once. A later start keeps the buffers and their ring size, whatever base it
  // passes, and resets only the connection flags below.
  if (!_pNetSystem) {
    NetSystem *n = (NetSystem *)Take(sizeof(NetSystem));
    // Set before the rest, because NetSystem_ResetBuffers works through the global.
    _pNetSystem = n;
    // A base of 512 gives rings of 576 bytes. With parent-centred sending, the parent's packet
    // size takes its place, so that a whole packet fits.
    n->ringSize = useParentSize && IsParentCentred() && Net()->init.parentPacketSize
                      ? Net()->init.parentPacketSize + RING_SLACK
                      : base + RING_SLACK;
    const u32 parentSize = NetSystem_GetParentPacketSize();
    n->ownPacket = (u8 *)Take(MaxSend());
    n->ownSendStorage = (u8 *)Take(OWN_RING_PACKETS * MaxSend());
    n->parentPacket = (u8 *)Take(parentSize);
    n->parentSendStorage = (u8 *)Take(PARENT_RING_PACKETS * parentSize);
    n->recvStorage = (u8 *)Take(MaxConnections() * n->ringSize);
    n->parentRecvStorage = (u8 *)Take(PARENT_RECV_RINGS * n->ringSize);
    // Shared by the rings. Its size, twice a ring, is the limit NetSystem_ReadCommands tests
    // before it parses a command here.
    n->parseBuffer = (u8 *)Take(2 * n->ringSize);
    // The queues get their rings by address. The rings receive their storage in the reset below,
    // which has to run before anything is queued.
    NetQueue_Init(&n->ownQueue, OWN_QUEUE_ENTRIES, &n->ownSendRing, Net()->init.netHeap);
    NetQueue_Init(&n->parentQueue, PARENT_QUEUE_ENTRIES, &n->parentSendRing, Net()->init.netHeap);
    n->cycleEnabled = 1;
    NetSystem_ResetBuffers();
  }
  _pNetSystem->childBits = 0;
  _pNetSystem->onlineConnected = 0;
  return TRUE;
}

void NetSystem_ResetBuffersIfAllocated(void) {
  if (_pNetSystem) NetSystem_ResetBuffers();
}

void NetSystem_Free(void) {
  NetSystem *n = _pNetSystem;
  if (!n) return;
  NetQueue_Free(&n->ownQueue);
  NetQueue_Free(&n->parentQueue);
  u8 *buffers[] = {n->parseBuffer,       n->parentRecvStorage, n->recvStorage, n->parentSendStorage,
                   n->parentPacket,      n->ownSendStorage,    n->ownPacket};
  for (u8 *b : buffers) QJL_HeapFree(b);
  QJL_HeapFree(n);
  _pNetSystem = nullptr;
  // The two packet states are globals and outlive the structure, so the next allocation must not
  // find them busy.
  sRecvState = sSendState = PACKET_FREE;
}

// ---------------------------------------------------------------- errors

static void RecordInternal(u32 code) {
  if (_pNetSystem) _pNetSystem->error = 1;
  NetStateError *e = NetState_GetErrorInfo();
  // The first internal code is kept, as later ones are often a consequence of it.
  if (e && e->internal == 0) e->internal = code;
}

void NetSystem_SetError(void) {
  if (_pNetSystem) _pNetSystem->error = 1;
}
void NetSystem_ClearError(void) {
  if (_pNetSystem) _pNetSystem->error = 0;
}
void NetSystem_Stop(void) {
  if (_pNetSystem) _pNetSystem->stop = 1;
}
// Either the transport's own flag or the device's report is enough.
BOOL NetSystem_HasError(void) { return (_pNetSystem && _pNetSystem->error) || DEV_CALL(IsError, 0) != 0; }
BOOL NetSystem_HasErrorChecked(void) { return NetSystem_HasError(); }

// ---------------------------------------------------------------- starting

static void ConnectedMachine(u32 netId) {
  // The machine's ring and sequence are reset before the callback, so commands of an earlier
  // holder of this id do not mix with those of the new one.
  if (_pNetSystem && netId < NET_MAX_MACHINES) NetSystem_ResetMachine(netId);
  if (Net() && Net()->init.connectCallback) Net()->init.connectCallback(Net()->work, (s32)netId);
}
void NetSystem_OnConnectAsParent(u32 netId) { ConnectedMachine(netId); }
void NetSystem_OnConnectAsChild(u32 netId) { ConnectedMachine(netId); }

static void RecvPacketCallback(u32 netId, const void *packet, u32 size) { NetSystem_RecvPacket(netId, packet, size); }
static void RecvServerCallback(u32 netId, const void *packet, u32 size) {
  NetSystem_RecvServerPacket(netId, packet, size);
}
static void NetSystem_RecvInfraredCallback(u32 netId, const void *packet, u32 size) {
  NetSystem_RecvInfraredPacket(netId, packet, size);
}

BOOL NetSystem_StartParent(u32 flag, u32 base, u32 startFlag, void (*started)(void)) {
  if (!Net()) return FALSE;
  Net()->init.parentFlag = (u8)flag;
  // Callbacks and buffers are in place before the device starts, as it may report a machine or a
  // packet right away.
  DEV_CALL(SetConnectCallback, 0, NetSystem_OnConnectAsParent);
  DEV_CALL(SetRecvCallback, 0, RecvPacketCallback);
  NetSystem_Alloc(base, TRUE);
  return DEV_CALL(StartParent, 0, startFlag, started);
}

BOOL NetSystem_StartScan(u32 flag, u32 base) {
  if (!Net()) return FALSE;
  DEV_CALL(SetConnectCallback, 0, NetSystem_OnConnectAsChild);
  const s32 r = DEV_CALL(StartScan, 0, flag, 0);
  // Buffers are made only when the device accepted the scan. Otherwise the result tells the state
  // machine to try again.
  if (r == 1) {
    DEV_CALL(SetRecvCallback, 0, RecvServerCallback);
    NetSystem_Alloc(base, TRUE);
    sRecvState = PACKET_FREE;
  }
  return r;
}

BOOL NetSystem_StartChild(u32 flag, const u8 *address, u32 base, void (*beacon)(void)) {
  if (!Net()) return FALSE;
  DEV_CALL(SetRecvCallback, 0, RecvServerCallback);
  // Without the flag, the buffers of an earlier start are used further, with their contents.
  if (flag) {
    NetSystem_Alloc(base, TRUE);
    sRecvState = PACKET_FREE;
  }
  return DEV_CALL(StartChild, 0, flag, address, 0, 0, beacon);
}

BOOL NetSystem_StartSearch(u32 base, void *) {
  if (!Net()) return FALSE;
  DEV_CALL(SetConnectCallback, 0, NetSystem_OnConnectAsChild);
  const s32 r = DEV_CALL(StartSearch, 0);
  if (r == 1) {
    DEV_CALL(SetRecvCallback, 0, RecvServerCallback);
    NetSystem_Alloc(base, TRUE);
    sRecvState = PACKET_FREE;
  }
  return r;
}

BOOL NetSystem_StartWireless(u32 base, HeapID) {
  if (!Net()) return FALSE;
  NetSystem_Alloc(base, TRUE);
  // The online device is initialised here rather than in NetState_InitDevice, which leaves these
  // kinds out.
  DEV_CALL(Init, 0, Net()->init.netHeap, Net(), nullptr, Net()->work);
  DEV_CALL(Start, 0, nullptr, 0);
  DEV_CALL(SetRecvCallback, 0, RecvPacketCallback);
  return TRUE;
}

BOOL NetSystem_StartInfrared(u32 flag) {
  if (!Net()) return FALSE;
  Net()->init.parentFlag = (u8)flag;
  DEV_CALL(SetRecvCallback, 0, NetSystem_RecvInfraredCallback);
  // Infrared rings have 128 + 64 = 192 bytes. FALSE keeps the parent's packet size from replacing
  // that base.
  NetSystem_Alloc(INFRARED_BASE, FALSE);
  // If the buffers already existed, the allocation did not reset them, so these machines are reset
  // here.
  for (u32 i = 0; i < 3 && i < MaxConnections(); i++) NetSystem_ResetMachine(i);
  return TRUE;
}

// ---------------------------------------------------------------- packets

BOOL NetSystem_WritePacket(u8 *buffer, NetQueue *queue, u32 size, u8 sequence) {
  // Layout: bytes 0 and 1 the CRC, 2 the length, 3 the connection bits, 4 the flags, 5 the
  // sequence, then the payload. Zeroing matters because the CRC covers the unused tail too.
  std::memset(buffer, 0, size);
  u8 flags = queue->continued ? NET_PACKET_FLAG_CONTINUED : NET_PACKET_FLAG_START;
  queue->continued = 0;
  // Written before the packet can turn out empty, because receivers take the bits from an empty
  // packet as well.
  buffer[3] = (u8)DEV_CALL(GetConnectBits, 0);
  if (NetQueue_IsEmpty(queue) || (IsInfraredKind() && DEV_CALL(IsSendBlocked, 0) == 1) ||
      size <= NET_PACKET_HEADER_BYTES) {
    buffer[4] = NET_PACKET_EMPTY;
    // FALSE tells the caller that no sequence number was used. An empty packet has no CRC, and
    // Accept ignores it before looking for one.
    return FALSE;
  }
  u32 room = size - NET_PACKET_HEADER_BYTES;
  // One length byte plus the long flag can express at most 255 + 255 = 510.
  if (room > MAX_PAYLOAD) room = MAX_PAYLOAD;
  NetQueueCursor c{buffer + NET_PACKET_HEADER_BYTES, (u16)room};
  // The last command did not fit completely. The next packet is then flagged as continued, and the
  // queue goes on with the rest.
  if (!NetQueue_FillBuffer(queue, &c)) queue->continued = 1;
  // The cut mark stands in place of a remaining count and means the payload area was filled.
  u32 length = c.remaining == NET_QUEUE_CUT ? room : room - c.remaining;
  if (length > 255) {
    flags |= NET_PACKET_FLAG_LONG;
    // The extra one makes the low byte come out right: 300 is stored as 301, whose low byte is 45,
    // and the receiver adds 255 to get 300. Likewise 510 becomes 511, stored as 255.
    length += 1;
  }
  buffer[2] = (u8)length;
  buffer[4] = flags;
  buffer[5] = sequence;
  // Covers byte 2 up to the end of the packet, not just the payload, so both sides have to use the
  // same packet size.
  const u16 crc = getCRC16(buffer + 2, size - 2);
  buffer[0] = (u8)crc;
  buffer[1] = (u8)(crc >> 8);
  return TRUE;
}

// The payload's length, or -1 when the packet is too short for its header
// or for the length it claims (a peer's: it would read past the packet).
static s32 PayloadLength(const u8 *p, u32 size) {
  if (size < NET_PACKET_HEADER_BYTES) return -1;
  const u32 length = (p[4] & NET_PACKET_FLAG_LONG) ? (u32)p[2] + 255 : p[2];
  return NET_PACKET_HEADER_BYTES + length > size ? -1 : (s32)length;
}

static BOOL CrcOk(const u8 *p, u32 size) {
  // The size is tested first, or size - 2 could wrap below zero.
  return size >= NET_PACKET_HEADER_BYTES && getCRC16(p + 2, size - 2) == (u16)(p[0] | p[1] << 8);
}

// Ignored packets are normal and raise nothing. The two bad results are for the caller to record
// or pass over.
enum RecvCheck { RECV_IGNORED, RECV_BAD_CRC, RECV_BAD_SEQUENCE, RECV_OK };

// The checks every receive shares; on success the payload is in the ring.
static RecvCheck Accept(NetRecvRing *r, u8 *last, const u8 *p, u32 size, BOOL checkSequence) {
  if (size < NET_PACKET_HEADER_BYTES) return RECV_BAD_CRC;
  // Has to come before the CRC test, since an empty packet carries none.
  if (p[4] == NET_PACKET_EMPTY) return RECV_IGNORED;
  // The start of this command was missed, so its remaining bytes would be read as a header.
  if ((p[4] & NET_PACKET_FLAG_CONTINUED) && !r->firstPacket) return RECV_IGNORED;
  const s32 length = PayloadLength(p, size);
  if (!CrcOk(p, size) || length < 0) return RECV_BAD_CRC;
  // The cast lets the count wrap: after 255 comes 0. A last number of 0 accepts anything, both
  // after a reset and after the wrap.
  if (checkSequence && *last != 0 && p[5] != (u8)(*last + 1)) return RECV_BAD_SEQUENCE;
  *last = p[5];
  NetRingBuff_Write(&r->ring, p + NET_PACKET_HEADER_BYTES, (u32)length);
  r->firstPacket = 1;
  return RECV_OK;
}

BOOL NetSystem_RecvPacket(u32 netId, const void *packet, u32 size) {
  NetSystem *n = _pNetSystem;
  if (!packet || !n) return FALSE;
  // The device names the machine; one past the rings has none to land in.
  if (netId >= NET_MAX_MACHINES || netId >= MaxConnections()) return FALSE;
  // Counted down before the packet is checked, so even an empty or rejected one counts as the
  // machine's answer and the parent can go on.
  if (n->outstanding[netId]) n->outstanding[netId]--;
  const u8 *p = (const u8 *)packet;
  // Machine 0 alone knows who is connected. The others take its bits and use them in
  // NetSystem_IsMachineConnected.
  if (netId == 0 && size > 3) n->childBits = p[3];
  const RecvCheck r = Accept(&n->recvRings[netId], &n->lastSequence[netId], p, size, TRUE);
  if (r == RECV_OK) return TRUE;
  if (r == RECV_BAD_CRC) RecordInternal(NET_ERROR_CRC);
  if (r == RECV_BAD_SEQUENCE) RecordInternal(NET_ERROR_SEQUENCE);
  return FALSE;
}

BOOL NetSystem_RecvServerPacket(u32 netId, const void *packet, u32 size) {
  NetSystem *n = _pNetSystem;
  if (!n) return FALSE;
  // Done even when no packet was delivered, or the own sending would wait for an answer that does
  // not come.
  if (n->ownInFlight) n->ownInFlight--;
  if (!packet) return FALSE;
  const u8 *p = (const u8 *)packet;
  if (netId == 0 && size > 3) n->childBits = p[3];
  // The parent's packets are taken in any sequence, and just the CRC can raise an error.
  const RecvCheck r = Accept(&n->parentRecvRing, &n->lastParentSequence, p, size, FALSE);
  if (r == RECV_BAD_CRC) RecordInternal(NET_ERROR_CRC);
  return r == RECV_OK;
}

BOOL NetSystem_RecvInfraredPacket(u32 netId, const void *packet, u32 size) {
  NetSystem *n = _pNetSystem;
  if (!n || !packet || netId >= NET_MAX_MACHINES || netId >= MaxConnections()) return FALSE;
  // Failures are not recorded here, so a damaged infrared packet is dropped without ending the
  // connection.
  return Accept(&n->recvRings[netId], &n->lastSequence[netId], (const u8 *)packet, size, TRUE) == RECV_OK;
}

// ---------------------------------------------------------------- parsing

static void NetSystem_DispatchCommand(NetRecvState *s, s32 sender) {
  // With no destination the payload was read and dropped, so the command ends without a dispatch.
  if (s->destination) {
    NetCommand_Dispatch(sender, s->destinationSet, s->command, s->size, s->destination, NetHandle_GetOwn());
    // The parent handles the low commands a second time through the all-machines handle, which
    // speaks for the group.
    if (NetSystem_GetNetId() == 0 && s->command <= CMD_KEEPALIVE)
      NetCommand_Dispatch(sender, s->destinationSet, s->command, s->size, s->destination,
                          NetHandle_Get(NET_ALL_MACHINES));
  }
  ResetRecvState(s);
}

static void Drop(NetRingBuff *ring, u32 n) {
  u8 scratch[64];
  // Read in pieces of at most 64 bytes. It ends early when the ring is empty, and the caller works
  // out what was really removed.
  while (n) {
    const u32 k = NetRingBuff_Read(ring, scratch, n < sizeof scratch ? n : (u32)sizeof scratch, sizeof scratch);
    if (!k) return;
    n -= k;
  }
}

static void NetSystem_ReadCommands(NetRingBuff *ring, s32 sender, u8 *parse, NetRecvState *s, u32 packetSize) {
  NetSystem *n = _pNetSystem;
  while (NetRingBuff_GetUsedSize(ring)) {
    if (s->command == 0) {
      // Command numbers take two bytes. A lone byte stays in the ring until its partner arrives.
      if (NetRingBuff_GetUsedSize(ring) < 2) return;
      s->command = NetRingBuff_ReadU16(ring);
      // Zero means "none read yet" in the state, so it cannot be a command. The loop moves on to
      // the following two bytes.
      if (s->command == 0) {
        Assert("command 0 in a ring", __LINE__);
        continue;
      }
    }
    const BOOL getter = NetCommand_HasBufferFunc(s->command);
    if (s->size == SIZE_UNREAD) {
      // The second half of the header is a two-byte size and one byte for the destination set. It
      // is read in one go or not at all.
      if (NetRingBuff_GetUsedSize(ring) < 3) return;
      s->size = NetRingBuff_ReadU16(ring);
      s->remaining = s->size;
      s->destinationSet = NetRingBuff_ReadByte(ring);
      s->sender = (u8)sender;
      s->position = 0;
      s->destination = nullptr;
      // A command for other machines keeps a null destination. Its payload still has to be taken
      // out, or the next header would be read from inside it.
      if (NetCommand_IsForThisMachine(s->destinationSet)) {
        if (getter) {
          s->destination = (u8 *)NetCommand_GetRecvBuffer(s->command, sender, s->size);
        } else if (s->size <= 2 * n->ringSize) {
          s->destination = parse;
        } else {
          std::fprintf(stderr, "qzport: net command %u from machine %d has %u bytes, more than a ring holds; it is dropped\n",
                       s->command, sender, s->size);
        }
      }
    }
    // The parse buffer is shared, so a half-read command in it could be overwritten by another
    // machine's. Such a command stays in its ring until the whole payload is there. A buffer
    // supplied by the command can be filled bit by bit.
    const BOOL wholeFirst = !getter && s->destination == parse && NetCommand_HasCallback(s->command);
    if (wholeFirst && NetRingBuff_GetUsedSize(ring) < (u32)s->remaining) return;
    u32 want = (u32)s->remaining;
    // Large transfers are taken in steps of at most one packet's payload.
    if (getter && want > packetSize - NET_PACKET_HEADER_BYTES) want = packetSize - NET_PACKET_HEADER_BYTES;
    if (s->destination) {
      // The last argument is the space left behind position, which bounds the write whatever the
      // size from the peer was.
      const u32 k = NetRingBuff_Read(ring, s->destination + s->position, want, s->size - s->position);
      s->position += k;
      s->remaining -= (s32)k;
    } else {
      // Measured before and after, as fewer bytes than wanted may have been there to drop.
      const u32 before = NetRingBuff_GetUsedSize(ring);
      Drop(ring, want);
      s->remaining -= (s32)(before - NetRingBuff_GetUsedSize(ring));
    }
    // The position is kept in the state, and the next call goes on from there.
    if (s->remaining > 0) {
      if (!NetRingBuff_GetUsedSize(ring)) return;
      continue;
    }
    // A command without payload has nothing remaining and arrives here directly after its header.
    NetSystem_DispatchCommand(s, sender);
  }
}

static void NetSystem_ReadRecvRings(void) {
  NetSystem *n = _pNetSystem;
  // Both limits are needed: the rings have storage up to the connection count, and the arrays end
  // at the machine limit. The passes are bounded, so a ring waiting for more data cannot hold up
  // the frame.
  for (u32 id = 0; id < MaxConnections() && id < NET_MAX_MACHINES; id++)
    for (u32 pass = 0; pass < PASSES && NetRingBuff_GetUsedSize(&n->recvRings[id].ring) && _pNetSystem; pass++)
      NetSystem_ReadCommands(&n->recvRings[id].ring, (s32)id, n->parseBuffer, &n->recvStates[id], MaxSend());
}

static void NetSystem_ReadServerRing(void) {
  // The parent's ring has no single machine behind it, so its commands carry the sender 255.
  NetSystem *n = _pNetSystem;
  for (u32 pass = 0; pass < PASSES && NetRingBuff_GetUsedSize(&n->parentRecvRing.ring) && _pNetSystem; pass++)
    NetSystem_ReadCommands(&n->parentRecvRing.ring, SERVER_SENDER, n->parseBuffer, &n->parentRecvState,
                           NetSystem_GetParentPacketSize());
}

// ---------------------------------------------------------------- sending

static BOOL NetSystem_BuildSendPacket(BOOL always) {
  NetSystem *n = _pNetSystem;
  // The packet is still waiting or in flight, and rebuilding it would change bytes the device may
  // be sending.
  if (sRecvState != PACKET_FREE) return FALSE;
  if (always) {
    // In this mode an empty packet is sent too, to keep the exchange going, but no second one
    // before the first is answered. The sequence advances only if there was a payload.
    if (n->ownInFlight) return FALSE;
    if (NetSystem_WritePacket(n->ownPacket, &n->ownQueue, MaxSend(), n->ownSequence)) n->ownSequence++;
  } else {
    if (!NetSystem_WritePacket(n->ownPacket, &n->ownQueue, MaxSend(), n->ownSequence)) return FALSE;
    n->ownSequence++;
  }
  sRecvState = OWN_BUILT;
  return TRUE;
}

static void NetSystem_UpdateDataSharing(void) {
  NetSystem *n = _pNetSystem;
  if (!DEV_CALL(IsDataSharing, 0)) return;
  // After a failed step the packet is not rebuilt, so the same one is offered again and nothing
  // taken from the queue is lost.
  if (n->dataShareInStep) NetSystem_BuildSendPacket(TRUE);
  if (DEV_CALL(StepDataSharing, 0, n->ownPacket) == 1) {
    sRecvState = PACKET_FREE;
    n->dataShareInStep = 1;
    for (u32 id = 0; id < MaxConnections(); id++) {
      // The step hands back one block per machine. A missing block is null, which
      // NetSystem_RecvPacket refuses.
      const void *block = DEV_CALL(GetSharedData, nullptr, id);
      NetSystem_RecvPacket(id, block, MaxSend());
    }
  } else {
    n->dataShareInStep = 0;
  }
}

static void NetSystem_OnSendDone(s32 result) {
  if (result == 1) sRecvState = PACKET_FREE;
  else Assert("own packet not sent", __LINE__);
}

static void NetSystem_SendOwnPacket(void) {
  NetSystem *n = _pNetSystem;
  if (sRecvState != OWN_BUILT || !DEV_CALL(IsConnected, 0)) return;
  // A child gives its packet to the device, and the buffer stays in flight until
  // NetSystem_OnSendDone.
  if (NetSystem_GetNetId() != 0) {
    if (DEV_CALL(Send, 0, n->ownPacket, MaxSend(), 0, NetSystem_OnSendDone)) {
      sRecvState = IN_FLIGHT;
      n->ownInFlight++;
    }
    return;
  }
  // The parent has no one to send its own packet to. It goes straight into ring 0, by the same
  // path as a child's, and the buffer is free again at once.
  sRecvState = IN_FLIGHT;
  NetSystem_OnSendDone(1);
  NetSystem_RecvPacket(0, n->ownPacket, MaxSend());
  // Counted like a real send. NetSystem_UpdateMPSendStep settles it when it hands the parent
  // packet to this machine too.
  n->ownInFlight++;
}

static void NetSystem_UpdateOwnSend(void) {
  if (!DEV_CALL(IsConnected, 0) || !NetSystem_IsMachineConnected((u32)NetSystem_GetNetId())) return;
  NetSystem_BuildSendPacket(TRUE);
  NetSystem_SendOwnPacket();
}

static void NetSystem_OnMPSendDone(s32 result) {
  if (result == 1) sSendState = PACKET_FREE;
  else Assert("parent packet not sent", __LINE__);
}

static void NetSystem_UpdateMPSendStep(void) {
  NetSystem *n = _pNetSystem;
  const u32 size = NetSystem_GetParentPacketSize();
  // The parent counts itself, so two means at least one child is there to receive.
  if (sSendState == MP_BUILT && NetSystem_CountConnected() >= 2) {
    sSendState = MP_SENDING;
    // A refused send goes back to built, and the same packet is tried next frame.
    if (!DEV_CALL(Send, 0, n->parentPacket, size, 0, NetSystem_OnMPSendDone)) sSendState = MP_BUILT;
  }
  if (sSendState == MP_SENDING) {
    // Each connected machine, the parent included, now owes an answer, which NetSystem_RecvPacket
    // counts down.
    for (u32 id = 0; id < NET_MAX_MACHINES; id++)
      if (NetSystem_IsMachineConnected(id)) n->outstanding[id]++;
    // The device does not return the parent's packet to its sender, so it is delivered here by
    // hand.
    NetSystem_RecvServerPacket(0, n->parentPacket, size);
    sSendState = MP_SENT;
  }
  // Without a connection no callback may come, so the buffer is released for the next one.
  if (!DEV_CALL(IsConnected, 0)) sSendState = PACKET_FREE;
}

static void NetSystem_UpdateMPSend(void) {
  NetSystem *n = _pNetSystem;
  if (!DEV_CALL(IsConnected, 0)) return;
  // One slow machine holds back the next parent packet, which keeps the machines in step.
  for (u32 id = 0; id < NET_MAX_MACHINES; id++)
    if (NetSystem_IsMachineConnected(id) && n->outstanding[id] > 0) return;
  if (sSendState == PACKET_FREE) {
    NetSystem_WritePacket(n->parentPacket, &n->parentQueue, NetSystem_GetParentPacketSize(), n->parentSequence);
    // Advances for empty packets too, unlike the own sequence. Receivers do not check the order of
    // this one.
    n->parentSequence++;
    sSendState = MP_BUILT;
  }
  NetSystem_UpdateMPSendStep();
}

static void NetSystem_UpdateWifiSend(void) {
  NetSystem *n = _pNetSystem;
  if (!n->onlineConnected) return;
  // The sequence is not advanced on this path, so it stays at the 0 of the reset. Accept takes any
  // number after a 0, and the check therefore passes.
  if (!n->onlinePending && NetSystem_WritePacket(n->ownPacket, &n->ownQueue, MaxSend(), n->ownSequence))
    n->onlinePending = 1;
  if (n->onlinePending && DEV_CALL(Send, 0, n->ownPacket, MaxSend(), 0, nullptr)) n->onlinePending = 0;
}

static void NetSystem_SendInfraredPacket(void) {
  NetSystem *n = _pNetSystem;
  if (!DEV_CALL(GetSendTurn, 0) || !DEV_CALL(IsLinked, 0)) Assert("infrared packet out of turn", __LINE__);
  if (sRecvState != OWN_BUILT) return;
  DEV_CALL(Send, 0, n->ownPacket, MaxSend(), 0, nullptr);
  // The machine also receives its own packet, so its own commands run through the same ring as the
  // peer's.
  NetSystem_RecvInfraredPacket((u32)NetSystem_GetNetId(), n->ownPacket, MaxSend());
  sSendState = PACKET_FREE;
}

static void NetSystem_UpdateInfrared(void) {
  NetSystem *n = _pNetSystem;
  // Every turn carries a packet.
  if (NetQueue_IsEmpty(&n->ownQueue))
    NetSystem_QueueCommand(CMD_KEEPALIVE, nullptr, 0, FALSE, NetHandle_GetNetId(NetHandle_GetOwn()), NET_ALL_MACHINES,
                           FALSE);
  DEV_CALL(Poll, 0);
  // The packet is built last, after the device may send, because building takes commands out of
  // the queue.
  if (DEV_CALL(IsRunning, 0) == 1 && DEV_CALL(CanSend, 0) == 1 && NetSystem_BuildSendPacket(FALSE)) {
    NetSystem_SendInfraredPacket();
    // This send has no completion callback, so the buffer is released right away.
    sRecvState = PACKET_FREE;
  }
}

void NetSystem_Update(void) {
  NetSystem *n = _pNetSystem;
  if (!n) {
    // Without buffers the device still has to be advanced, for example while it starts.
    if (Net()) DEV_CALL(Update, 0, 0);
    return;
  }
  if (Dev() && Dev()->GetSignalLevel) WmIcon_SetStrength((u32)Dev()->GetSignalLevel());
  // After a stop or an error nothing is sent or parsed, but the device keeps running so that it
  // can shut down.
  if (n->stop || NetSystem_HasError()) {
    DEV_CALL(Update, 0, 0);
    return;
  }
  if (IsOnlineKind()) {
    NetSystem_UpdateWifiSend();
    NetSystem_ReadRecvRings();
  } else if (IsInfraredKind()) {
    NetSystem_UpdateInfrared();
    NetSystem_ReadRecvRings();
  } else if (IsDataSharingMode()) {
    NetSystem_UpdateDataSharing();
    NetSystem_ReadRecvRings();
  } else {
    // The order carries the exchange: the own packet goes out, the last parent packet is read, and
    // then the parent may send its next one.
    NetSystem_UpdateOwnSend();
    NetSystem_ReadServerRing();
    const BOOL parent = NetSystem_GetNetId() == 0;
    if (parent && NetSystem_IsMachineConnected(0) && Net()->init.parentCentred) NetSystem_UpdateMPSend();
    // Packets of the children, and the parent's own looped one, land in these rings. Children have
    // nothing to read there.
    if (parent) NetSystem_ReadRecvRings();
  }
  // A command run during the reads may have freed the transport, so the global is read again
  // before it is used.
  if (!_pNetSystem) return;
  // The online states call Update themselves, and a second call here would advance that device
  // twice a frame.
  if (!IsOnlineKind()) DEV_CALL(Update, 0, _pNetSystem->childBits);
  NetCommand_UpdateHugeSend();
}

// ---------------------------------------------------------------- queuing

BOOL NetSystem_QueueCommand(u32 command, const void *data, u32 size, BOOL, s32 sender, u32 destination,
                            BOOL noCopy) {
  NetSystem *n = _pNetSystem;
  // Refused while an error is pending or data sharing is out of step. The caller has to try again,
  // as nothing is kept.
  if (!n || NetSystem_HasErrorChecked() || NetState_GetError() || !n->dataShareInStep) return FALSE;
  // The parent's queue is used only for sender 255 in parent-centred mode. In the other modes the
  // same sender goes through the own queue.
  NetQueue *q = IsParentCentred() && sender == (s32)SERVER_SENDER ? &n->parentQueue : &n->ownQueue;
  // A payload as large as the whole ring could not be copied into it, so it is pushed uncopied
  // even if the caller did not ask for that.
  const BOOL copy = !noCopy && size < q->ring->size;
  if (NetQueue_Push(q, (u16)command, data, size, copy, (u8)destination)) return TRUE;
  // A full queue counts as an error, so later calls are refused through NetSystem_HasErrorChecked.
  RecordInternal(NET_ERROR_QUEUE_FULL);
  return FALSE;
}

BOOL NetSystem_HasQueuedCommand(u32 command, s32 sender) {
  NetSystem *n = _pNetSystem;
  if (!n) return FALSE;
  // Must choose the queue as NetSystem_QueueCommand does, or a waiting command would not be found.
  const NetQueue *q = IsParentCentred() && sender == (s32)SERVER_SENDER ? &n->parentQueue : &n->ownQueue;
  return NetQueue_HasCommand(q, (u16)command);
}

BOOL NetSystem_IsSendQueueEmpty(void) { return !_pNetSystem || NetQueue_IsEmpty(&_pNetSystem->ownQueue); }
u32 NetSystem_GetSendRingUsed(void) { return _pNetSystem ? NetRingBuff_GetUsedSize(&_pNetSystem->ownSendRing) : 0; }
u32 NetSystem_GetMPRingUsed(void) { return _pNetSystem ? NetRingBuff_GetUsedSize(&_pNetSystem->parentSendRing) : 0; }
BOOL NetSystem_IsDataShareOk(void) { return !_pNetSystem || _pNetSystem->dataShareInStep; }

// ---------------------------------------------------------------- queries and control

s32 NetSystem_GetNetId(void) {
  if (!_pNetSystem) return 0;
  const s32 id = DEV_CALL(GetNetId, 0);
  // Before an online match the device answers -1. Callers get 0 for it, and code that needs the
  // difference asks the device directly.
  if (IsOnlineKind() && id == -1) return 0;
  return id;
}

BOOL NetSystem_IsMachineConnected(u32 netId) {
  NetSystem *n = _pNetSystem;
  if (!n) return FALSE;
  if (IsOnlineKind()) return n->onlineConnected && DEV_CALL(GetNetId, -1) != -1 && netId <= 1;
  if (IsInfraredKind()) return (netId <= 1 || netId == SERVER_SENDER) && DEV_CALL(IsConnected, 0);
  if (!DEV_CALL(IsRunning, 0) || !DEV_CALL(IsConnected, 0)) return FALSE;
  // The own id comes before the limit of 16 and needs no bit, since a running, connected device
  // includes itself.
  if (netId == (u32)NetSystem_GetNetId()) return TRUE;
  if (netId >= 16) return FALSE;
  // The parent and data sharing can rely on the device's bits. A child uses those from machine 0's
  // last packet. Bits of 5, for example, mean machines 0 and 2.
  if (NetSystem_GetNetId() == 0 || IsDataSharingMode()) return ((u32)DEV_CALL(GetConnectBits, 0) >> netId) & 1;
  return (n->childBits >> netId) & 1;
}

u32 NetSystem_CountConnected(void) {
  u32 count = 0;
  for (u32 id = 0; id < NET_MAX_MACHINES; id++)
    if (NetSystem_IsMachineConnected(id)) count++;
  return count;
}

// Bit 0 is the parent itself and is removed, so bits of 7 give 6, and non-zero means there is a
// child.
u32 NetSystem_GetChildBits(void) { return (u32)DEV_CALL(GetConnectBits, 0) & ~1u; }

BOOL NetSystem_IsDeviceReady(void) {
  // For this range of kinds the buffers decide, as they are made when the connection is started.
  // The others ask the device.
  if (Kind() >= NET_KIND_ONLINE && Kind() <= NET_KIND_INFRARED_PAIRING) return _pNetSystem != nullptr;
  return DEV_CALL(IsRunning, 0) != 0;
}

void NetSystem_SetWifiConnected(BOOL flag) {
  if (_pNetSystem) _pNetSystem->onlineConnected = (u8)(flag ? 1 : 0);
}

void NetSystem_SetMPSendEnabled(BOOL flag) {
  NetSystem *n = _pNetSystem;
  if (!n || !IsOnlineKind()) return;
  n->cycleEnabled = (u32)flag;
  if (flag) {
    // Switching on forgets unanswered packets of both online machines, so that old counts do not
    // hold back the first new one.
    n->ownInFlight = 0;
    n->outstanding[0] = n->outstanding[1] = 0;
  }
}

void NetSystem_HoldScan(u32 flag) { DEV_CALL(HoldScan, 0, flag); }
BOOL NetSystem_CanConnectFriend(s32 index) { return DEV_CALL(CanConnectFriend, 0, index); }
// An id past the limit becomes 255, the number that also stands for the server as sender.
u32 NetSystem_ClampNetId(u32 netId) { return netId >= NET_MAX_MACHINES ? 255 : netId; }

void NetSystem_ForgetMachine(u32 netId) {
  // The next machine to get this id can begin with any sequence number, but its first packet must
  // start a command.
  if (_pNetSystem && netId < NET_MAX_MACHINES) NetSystem_ResetMachine(netId);
}

} // namespace QZ_NS
