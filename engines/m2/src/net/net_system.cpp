// The packet system: one packet per machine and frame from the send queue,
// the parent's shared packet in MP mode, and received packets checked,
// kept per sender and read back into commands for the tables.
#include "m2/net_packet.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "m2/assert.h"
#include "m2/net_layer.h"
#include "m2/qjl_net.h"
#include "m2/random.h"
#include "m2/wm_icon.h"

namespace QZ_NS {

namespace {

// READS_PER_RING caps how many reads ReadRing makes per call. UNKNOWN marks a record whose size
// has not been read yet, so 0xFFFF cannot serve as a real payload size. SERVER_SLOT is the index
// just past the eight machine slots, used for the server stream in recvState and outstanding.
enum : u32 { READS_PER_RING = 4, UNKNOWN = 0xFFFF, SERVER_SLOT = 8, RING_COUNT = 8 };

// Progress through one command record, kept between frames because a payload may span several
// packets. A command of 0 means the reader stands between records, and a total of UNKNOWN means
// the size and mask are still to be read.
struct NetRecvState {
  s32 received;
  u8 *buffer;
  u16 remaining;
  u16 total;
  u16 command;
  u8 sender;
  u8 mask;
};

// One block from the net heap that owns its packet buffers, ring memory and scratch area;
// NetSystem_Free gives them all back together.
struct NetSysWork {
  HeapID heap;
  u8 *ownPacket;
  NetRingBuff sendRing;
  NetQueue sendQueue;
  u8 *parentPacket;
  NetRingBuff mpRing;
  NetQueue mpQueue;
  NetRingBuff recvRing[RING_COUNT];
  NetRingBuff serverRing;
  u8 *scratch;
  NetRecvState recvState[RING_COUNT + 1];
  // Raised when a packet goes out and lowered when one arrives. The data sharing path lowers it
  // without raising it, so a count can drop below zero; the send code therefore tests for more
  // than 0, not for nonzero.
  s32 outstanding[RING_COUNT + 1];
  u8 mpSequence;
  u8 ownSequence;
  u8 serverSequence;
  // Number of the last accepted packet per machine; 0 switches the order check off for the next
  // packet, as after a reset.
  u8 lastSequence[RING_COUNT];
  s32 ringSize;
  u32 sendSize;
  u32 parentPacketSize;
  u32 machines;
  // Bit i stands for machine i. Refreshed from byte 3 of packets that arrive with id 0.
  u16 parentConnectBits;
  u8 mpSendEnabled;
  u8 wifiConnected;
  u8 error;
  u8 stop;
  u8 dataShareOk;
  u8 wifiPending;
};

} // namespace

QZ_MACHBSS static NetSysWork *sNetSys;
// Kept outside the work block, so the states can be set even while sNetSys is null.
QZ_MACHBSS static u8 sState[2];  // MP send state, own send state

static u8 &MpState() { return sState[0]; }
static u8 &OwnState() { return sState[1]; }

static QJL_Net *Sys() { return QJL_NetGetSys(); }
static const NetDev *Dev() {
  QJL_Net *n = Sys();
  return n ? n->device : nullptr;
}
static u32 Kind() {
  QJL_Net *n = Sys();
  return n ? n->init.kind : 0;
}
static BOOL IsWifiKind() { return Kind() == NET_KIND_WIFI || Kind() == NET_KIND_WIFI2; }
static BOOL IsIrcKind() { return Kind() == NET_KIND_IRC || Kind() == NET_KIND_IRC_TO_WIRELESS; }
static BOOL MpMode() {
  QJL_Net *n = Sys();
  return n && n->init.mpMode;
}
static u32 MaxConnect() {
  QJL_Net *n = Sys();
  if (!n) return 0;
  // Clamped to RING_COUNT because the result sizes the loops over the fixed eight-entry arrays.
  return n->init.maxConnect < RING_COUNT ? (u32)n->init.maxConnect : (u32)RING_COUNT;
}
static u32 ConnectBits() {
  const NetDev *d = Dev();
  return d && d->GetConnectBits ? d->GetConnectBits() : 0;
}
static s32 DevNetId() {
  const NetDev *d = Dev();
  return d && d->GetNetId ? d->GetNetId() : 0;
}
static BOOL DevConnected() {
  const NetDev *d = Dev();
  return d && d->IsConnected && d->IsConnected();
}
static void DevUpdate(u32 bits) {
  const NetDev *d = Dev();
  if (d && d->Update) d->Update(bits);
}

// Without an explicit MP size, the shared packet has room for one full send from each machine: a
// maxSendSize of 40 with 4 machines gives 160 bytes.
static u32 ParentPacketSizeFor(const QJL_Net *n) {
  if (n->init.mpMode && n->init.parentPacketSize) return n->init.parentPacketSize;
  return (u32)n->init.maxSendSize * n->init.maxConnect;
}

// With no work block this reports no error, even if the net state holds one.
static BOOL ErrorPending() {
  if (!sNetSys) return FALSE;
  if (sNetSys->error) return TRUE;
  const NetDev *d = Dev();
  if (d && d->IsError && d->IsError()) return TRUE;
  return NetState_GetError() != 0;
}

// Only the first reason is kept; the code already recorded stays as it is.
static void RecordReason(s32 reason) {
  NetSystem_SetError();
  NetStateErrorInfo *info = NetState_GetErrorInfo();
  if (info && info->reason == 0) info->reason = reason;
}

// A peer's packet that cannot be what it says: the error with the bad
// packet's reason, unless an earlier reason stands.
static void BadPacket(const char *why, u32 id) {
  std::fprintf(stderr, "qzport: a packet from machine %u is bad (%s); the link stops\n", id, why);
  RecordReason(NET_REASON_BAD_PACKET);
}

// Leaves mask and sender alone, because the header of the next record overwrites them before they
// are used.
static void ResetState(NetRecvState *s) {
  s->received = 0;
  s->buffer = nullptr;
  s->remaining = UNKNOWN;
  s->total = UNKNOWN;
  s->command = 0;
}

// ---------------------------------------------------------------- work

static void CreateWork(u32 requested, BOOL mpCapable) {
  QJL_Net *n = Sys();
  if (!n) return;
  // A second start keeps the existing block with its buffers and sizes, so the requested size has
  // no effect until NetSystem_Free has run.
  if (sNetSys) {
    sNetSys->parentConnectBits = 0;
    sNetSys->wifiConnected = 0;
    return;
  }
  const HeapID heap = n->init.netHeap;
  NetSysWork *w = (NetSysWork *)QJL_HeapAlloc(heap, sizeof(NetSysWork), TRUE);
  w->heap = heap;
  w->sendSize = n->init.maxSendSize;
  w->parentPacketSize = ParentPacketSizeFor(n);
  // Each ring takes its size from the shared packet only if the caller, the MP mode and a nonzero
  // parentPacketSize all agree; otherwise the requested size counts.
  mpCapable = mpCapable && n->init.mpMode && n->init.parentPacketSize;
  w->ringSize = (s32)((mpCapable ? n->init.parentPacketSize : requested) + NET_RING_EXTRA);
  w->machines = MaxConnect();
  // A size of 0 still allocates one byte, here and for the other packet buffers and rings sized
  // from the init values.
  w->ownPacket = (u8 *)QJL_HeapAlloc(heap, w->sendSize ? w->sendSize : 1, TRUE);
  const u32 sendRing = NET_SEND_RING_PACKETS * w->sendSize;
  NetRingBuff_Init(&w->sendRing, (u8 *)QJL_HeapAlloc(heap, sendRing ? sendRing : 1, TRUE), (s32)sendRing);
  NetQueue_Init(&w->sendQueue, NET_SEND_QUEUE_ENTRIES, &w->sendRing, heap);
  w->parentPacket = (u8 *)QJL_HeapAlloc(heap, w->parentPacketSize ? w->parentPacketSize : 1, TRUE);
  const u32 mpRing = 2 * w->parentPacketSize;
  NetRingBuff_Init(&w->mpRing, (u8 *)QJL_HeapAlloc(heap, mpRing ? mpRing : 1, TRUE), (s32)mpRing);
  NetQueue_Init(&w->mpQueue, NET_MP_QUEUE_ENTRIES, &w->mpRing, heap);
  for (u32 i = 0; i < w->machines; i++)
    NetRingBuff_Init(&w->recvRing[i], (u8 *)QJL_HeapAlloc(heap, (u32)w->ringSize, TRUE), w->ringSize);
  NetRingBuff_Init(&w->serverRing, (u8 *)QJL_HeapAlloc(heap, 3 * (u32)w->ringSize, TRUE), 3 * w->ringSize);
  // Twice the ring size is also the cap ReadCommands puts on a single read, so the two must change
  // together.
  w->scratch = (u8 *)QJL_HeapAlloc(heap, 2 * (u32)w->ringSize, TRUE);
  w->mpSendEnabled = 1;
  // Must be set before the reset below, which works through sNetSys and does nothing while it is
  // null.
  sNetSys = w;
  NetSystem_ResetBuffers();
}

// Empties the rings and queues in place, reusing their memory. The error flag survives, and so do
// the outgoing sequence numbers; since lastSequence becomes 0, the next packet from each machine
// is accepted whatever its number.
void NetSystem_ResetBuffers(void) {
  NetSysWork *w = sNetSys;
  if (!w) return;
  NetRingBuff_Init(&w->sendRing, w->sendRing.data, w->sendRing.size);
  NetRingBuff_Init(&w->mpRing, w->mpRing.data, w->mpRing.size);
  for (u32 i = 0; i < w->machines; i++) {
    NetRingBuff_Init(&w->recvRing[i], w->recvRing[i].data, w->recvRing[i].size);
    w->recvRing[i].received = 0;
  }
  NetRingBuff_Init(&w->serverRing, w->serverRing.data, w->serverRing.size);
  w->serverRing.received = 0;
  std::memset(w->ownPacket, 0, w->sendSize);
  std::memset(w->parentPacket, 0, w->parentPacketSize);
  std::memset(w->lastSequence, 0, sizeof w->lastSequence);
  for (u32 i = 0; i <= RING_COUNT; i++) {
    ResetState(&w->recvState[i]);
    w->outstanding[i] = 0;
  }
  MpState() = NET_SEND_READY;
  OwnState() = NET_SEND_READY;
  NetQueue_Clear(&w->sendQueue);
  NetQueue_Clear(&w->mpQueue);
  w->stop = 0;
  w->wifiPending = 0;
  w->dataShareOk = 1;
}

void NetSystem_ResetBuffersIfAllocated(void) {
  if (sNetSys) NetSystem_ResetBuffers();
}

// The rings and queues are released before the block that holds their pointers. Clearing sNetSys
// last lets a second call return at once.
void NetSystem_Free(void) {
  NetSysWork *w = sNetSys;
  if (!w) return;
  QJL_HeapFree(w->ownPacket);
  QJL_HeapFree(w->sendRing.data);
  NetQueue_Free(&w->sendQueue);
  QJL_HeapFree(w->parentPacket);
  QJL_HeapFree(w->mpRing.data);
  NetQueue_Free(&w->mpQueue);
  for (u32 i = 0; i < w->machines; i++) QJL_HeapFree(w->recvRing[i].data);
  QJL_HeapFree(w->serverRing.data);
  QJL_HeapFree(w->scratch);
  QJL_HeapFree(w);
  sNetSys = nullptr;
}

void NetSystem_ResetMachine(u32 id) {
  if (id >= RING_COUNT) {
    QJL_ASSERT(!"machine id out of range");
    return;
  }
  // There is no null test here, so callers check sNetSys first.
  NetSysWork *w = sNetSys;
  w->outstanding[id] = 0;
  // Rings were allocated just for ids below machines, while the counters and states exist for all
  // eight ids.
  if (id < w->machines) NetRingBuff_Init(&w->recvRing[id], w->recvRing[id].data, w->recvRing[id].size);
  w->lastSequence[id] = 0;
  ResetState(&w->recvState[id]);
}

// ---------------------------------------------------------------- start

static void SetRecv(NetDevRecvFunc f) {
  const NetDev *d = Dev();
  if (d && d->SetRecvCallback) d->SetRecvCallback(f);
}
static void SetConnect(NetDevConnectFunc f) {
  const NetDev *d = Dev();
  if (d && d->SetConnectCallback) d->SetConnectCallback(f);
}

BOOL NetSystem_StartWireless(u32 size, HeapID) {
  CreateWork(size, TRUE);
  const NetDev *d = Dev();
  QJL_Net *n = Sys();
  if (d && d->Init && n) d->Init(n->init.netHeap, n, nullptr, n->work);
  if (d && d->Begin) d->Begin(nullptr);
  SetRecv(NetSystem_RecvPacket);
  return TRUE;
}

BOOL NetSystem_StartInfrared(u8 flag) {
  if (QJL_Net *n = Sys()) n->init.startFlag = flag;
  SetRecv(NetSystem_RecvInfraredCallback);
  // If a work block already exists, CreateWork keeps its old stream state, so the loop below
  // clears slots 0 to 2 to let the new link start with any sequence number.
  CreateWork(NET_REQUEST_SIZE_IRC, FALSE);
  if (sNetSys)
    for (u32 i = 0; i < 3; i++) NetSystem_ResetMachine(i);
  return TRUE;
}

BOOL NetSystem_StartParent(u8 flag, u32 size, u32 channelFlag, void *startedCallback) {
  if (QJL_Net *n = Sys()) n->init.startFlag = flag;
  // Both callbacks are in place before the device starts. A parent takes packets per sender
  // through NetSystem_RecvPacket, while a child reads one combined stream through
  // NetSystem_RecvServerPacket.
  SetConnect(NetSystem_OnConnectAsParent);
  SetRecv(NetSystem_RecvPacket);
  CreateWork(size, TRUE);
  const NetDev *d = Dev();
  return d && d->StartParent ? d->StartParent(channelFlag, startedCallback) : FALSE;
}

BOOL NetSystem_StartScan(u32 a, u32 size) {
  SetConnect(NetSystem_OnConnectAsChild);
  const NetDev *d = Dev();
  const BOOL r = d && d->StartScan ? d->StartScan(a, 0) : FALSE;
  // The work block is created for a result of exactly 1; any other result goes back to the caller
  // with no buffers made.
  if (r == 1) {
    SetRecv(NetSystem_RecvServerPacket);
    CreateWork(size, TRUE);
    OwnState() = NET_SEND_READY;
  }
  return r;
}

BOOL NetSystem_StartSearch(u32 size, void *) {
  SetConnect(NetSystem_OnConnectAsChild);
  const NetDev *d = Dev();
  const BOOL r = d && d->StartSearch ? d->StartSearch() : FALSE;
  if (r == 1) {
    SetRecv(NetSystem_RecvServerPacket);
    CreateWork(size, FALSE);
    OwnState() = NET_SEND_READY;
  }
  return r;
}

BOOL NetSystem_StartChild(u32 a, const u8 *mac, u32 size, void *beaconCallback) {
  SetRecv(NetSystem_RecvServerPacket);
  // With a equal to 0, no work block is created here, and one left from an earlier start stays in
  // use.
  if (a) {
    CreateWork(size, TRUE);
    OwnState() = NET_SEND_READY;
  }
  const NetDev *d = Dev();
  return d && d->StartChild ? d->StartChild(a, mac, 0, 0, beaconCallback) : FALSE;
}

void NetSystem_HoldScan(u32 a) {
  const NetDev *d = Dev();
  if (d && d->HoldScan) d->HoldScan(a);
}

// The slot is cleared before the game's callback runs, so the callback already sees the machine's
// stream reset.
static void OnDisconnect(u32 id) {
  if (sNetSys && id < RING_COUNT) NetSystem_ResetMachine(id);
  QJL_Net *n = Sys();
  if (n && n->init.onDisconnect) n->init.onDisconnect(n->work, id);
}

void NetSystem_OnConnectAsParent(u32 netId) { OnDisconnect(netId); }
void NetSystem_OnConnectAsChild(u32 netId) { OnDisconnect(netId); }

// ---------------------------------------------------------------- queueing

BOOL NetSystem_QueueCommand(u32 command, const void *data, u32 size, BOOL fast, u32 sender, u32 mask, BOOL noCopy) {
  NetSysWork *w = sNetSys;
  // A pause in data sharing refuses the command without recording an error, so the caller may try
  // again later.
  if (!w || ErrorPending() || !NetSystem_IsDataShareOk()) return FALSE;
  // In MP mode, commands sent as the server go into the shared packet's queue; all others travel
  // in this machine's own packet.
  const BOOL mp = MpMode() && sender == NET_SERVER_ID;
  NetQueue *q = mp ? &w->mpQueue : &w->sendQueue;
  // A copy is asked for when the payload is strictly smaller than the ring; one of exactly the
  // ring's size is queued without asking for a copy.
  const BOOL copy = !noCopy && (s32)size < q->ring->size;
  if (!NetQueue_Push(q, (u16)command, data, size, fast, copy, (u8)mask)) {
    // A full queue is treated as a link error: ErrorPending then refuses further commands until
    // the error is cleared.
    RecordReason(NET_REASON_QUEUE_FULL);
    return FALSE;
  }
  return TRUE;
}

// ---------------------------------------------------------------- queries

u32 NetSystem_GetNetId(void) {
  if (!sNetSys) return 0;
  const s32 id = DevNetId();
  // On the wifi kinds an id of -1 is reported as 0, so a caller that must know whether an id
  // exists has to ask the device, as NetSystem_IsMachineConnected does.
  if (IsWifiKind() && id == -1) return 0;
  return (u32)id;
}

BOOL NetSystem_IsDeviceReady(void) {
  if (!sNetSys) return FALSE;
  // These kinds count as ready once the work block exists, without asking the device.
  if (Kind() >= 1 && Kind() <= 4) return TRUE;
  const NetDev *d = Dev();
  return d && d->IsRunning && d->IsRunning();
}

BOOL NetSystem_IsMachineConnected(u32 id) {
  if (!sNetSys) return FALSE;
  if (IsWifiKind()) return sNetSys->wifiConnected && DevNetId() != -1 && id <= 1;
  if (IsIrcKind()) return (id <= 1 || id == NET_SERVER_ID) && DevConnected();
  if (!NetSystem_IsDeviceReady() || !DevConnected()) return FALSE;
  if (id == NetSystem_GetNetId()) return TRUE;
  // The bit field is 16 bits wide, so higher ids are turned away before they are used as a shift.
  if (id >= 16) return FALSE;
  // Machine 0, or any machine outside MP mode, trusts its own device's bits; an MP child relies on
  // the bits the parent sent. With bits 0x05, machines 0 and 2 are connected.
  if (NetSystem_GetNetId() == 0 || !MpMode()) return (ConnectBits() >> id) & 1;
  return (sNetSys->parentConnectBits >> id) & 1;
}

u32 NetSystem_CountConnected(void) {
  u32 n = 0;
  for (u32 i = 0; i < RING_COUNT; i++) n += NetSystem_IsMachineConnected(i) ? 1 : 0;
  return n;
}

// Drops bit 0, the parent's own: 0x07 becomes 0x06.
u32 NetSystem_GetChildBits(void) { return ConnectBits() & ~1u; }

// Narrower than ErrorPending: an error held in the net state alone is not reported here.
BOOL NetSystem_HasError(void) {
  if (!sNetSys) return FALSE;
  const NetDev *d = Dev();
  return sNetSys->error || (d && d->IsError && d->IsError());
}
BOOL NetSystem_HasErrorChecked(void) { return NetSystem_HasError(); }

// Can be false just for the two wireless kinds outside MP mode, where UpdateDataSharing clears the
// flag while an exchange is unfinished.
BOOL NetSystem_IsDataShareOk(void) {
  if (!sNetSys || MpMode()) return TRUE;
  if (Kind() != NET_KIND_WIRELESS && Kind() != NET_KIND_WIRELESS_LISTEN) return TRUE;
  return sNetSys->dataShareOk;
}

BOOL NetSystem_HasQueuedCommand(u32 command, u32 sender) {
  if (!sNetSys) return FALSE;
  const BOOL mp = MpMode() && sender == NET_SERVER_ID;
  return NetQueue_HasCommand(mp ? &sNetSys->mpQueue : &sNetSys->sendQueue, (u16)command);
}

BOOL NetSystem_IsSendQueueEmpty(void) { return !sNetSys || NetQueue_IsEmpty(&sNetSys->sendQueue); }
s32 NetSystem_GetSendRingUsed(void) { return sNetSys ? NetRingBuff_GetUsedSize(&sNetSys->sendRing) : 0; }
s32 NetSystem_GetMPRingUsed(void) { return sNetSys ? NetRingBuff_GetUsedSize(&sNetSys->mpRing) : 0; }

void NetSystem_SetError(void) {
  if (sNetSys) sNetSys->error = 1;
}
void NetSystem_ClearError(void) {
  if (sNetSys) sNetSys->error = 0;
}
void NetSystem_Stop(void) {
  if (sNetSys) sNetSys->stop = 1;
}
void NetSystem_SetWifiConnected(BOOL flag) {
  if (sNetSys) sNetSys->wifiConnected = flag ? 1 : 0;
}
u32 NetSystem_ClampNetId(u32 i) { return i < RING_COUNT ? i : NET_SERVER_ID; }
void NetSystem_ForgetMachine(u32 id) {
  if (sNetSys && id < RING_COUNT) NetSystem_ResetMachine(id);
}
BOOL NetSystem_CanConnectFriend(s32 i) {
  const NetDev *d = Dev();
  return d && d->CanConnectFriend ? d->CanConnectFriend(i) : FALSE;
}

void NetSystem_SetMPSendEnabled(BOOL flag) {
  if (!sNetSys || !IsWifiKind()) return;
  sNetSys->mpSendEnabled = flag ? 1 : 0;
  // Turning sending on drops the waits for the server slot and for machines 0 and 1, the two ids a
  // wifi link can report as connected.
  if (flag) {
    sNetSys->outstanding[SERVER_SLOT] = 0;
    sNetSys->outstanding[0] = 0;
    sNetSys->outstanding[1] = 0;
  }
}

// ---------------------------------------------------------------- packets

BOOL NetSystem_WritePacket(u8 *buffer, NetQueue *queue, u32 size, u8 sequence) {
  // Bytes 0 and 1 hold the CRC, low byte first, byte 2 the length, byte 3 the connection bits,
  // byte 4 the flags and byte 5 the sequence. Zeroing matters because the unused tail is covered
  // by the CRC, which spans the whole size.
  std::memset(buffer, 0, size);
  u8 flags = queue->continued ? NET_PACKET_CONTINUED : NET_PACKET_START;
  queue->continued = 0;
  // Filled in before the empty test, since receivers take the connection bits from empty packets
  // too.
  buffer[3] = (u8)ConnectBits();
  const NetDev *d = Dev();
  // The extra 5 bytes are one command header: 2 for the command, 2 for the size and 1 for the
  // mask.
  if (size < NET_PACKET_HEADER + 5 || NetQueue_IsEmpty(queue) ||
      (IsIrcKind() && d && d->IsSendBlocked && d->IsSendBlocked() == 1)) {
    buffer[4] = NET_PACKET_EMPTY;
    return FALSE;
  }
  const u32 area = size - NET_PACKET_HEADER;
  NetQueueCursor c = {buffer + NET_PACKET_HEADER, (u16)area};
  // When the queue could not finish its command in this packet, the next packet is flagged as a
  // continuation.
  if (!NetQueue_FillBuffer(queue, &c)) queue->continued = 1;
  const u32 length = c.space == NET_QUEUE_CUT ? area : area - c.space;
  // Long lengths are stored less 255 so that they fit one byte: 300 is written as 301 cut to 45,
  // and PayloadLength returns 45 + 255 = 300.
  if (length >= 256) {
    flags |= NET_PACKET_LONG;
    buffer[2] = (u8)(length + 1);
  } else {
    buffer[2] = (u8)length;
  }
  buffer[4] = flags;
  buffer[5] = sequence;
  // Computed last, once all the bytes it covers are final. The receiver has to check with the same
  // packet size, padding included.
  const u16 crc = getCRC16(buffer + 2, size - 2);
  buffer[0] = (u8)crc;
  buffer[1] = (u8)(crc >> 8);
  return TRUE;
}

BOOL NetSystem_BuildSendPacket(u32 ownPacketMode) {
  NetSysWork *w = sNetSys;
  if (!w || OwnState() != NET_SEND_READY) return FALSE;
  // Mode 0 builds a packet if there is something to send. Any other mode also builds an empty one,
  // to keep a lockstep exchange going. In both, the sequence advances just for packets with data,
  // so empty ones leave no gap for the receiver's order check.
  if (ownPacketMode == 0) {
    if (!NetSystem_WritePacket(w->ownPacket, &w->sendQueue, w->sendSize, w->ownSequence)) return FALSE;
    w->ownSequence++;
    OwnState() = NET_SEND_BUILT;
    return TRUE;
  }
  // Holds the next own packet back until the server packet answering the last one has arrived.
  if (w->outstanding[SERVER_SLOT] > 0) return FALSE;
  if (NetSystem_WritePacket(w->ownPacket, &w->sendQueue, w->sendSize, w->ownSequence)) w->ownSequence++;
  OwnState() = NET_SEND_BUILT;
  return TRUE;
}

// The length a received packet claims, or -1 when it reaches past the bytes.
static s32 PayloadLength(const u8 *p, u32 size) {
  // Callers must have checked that size covers the header, or the unsigned subtraction below would
  // wrap to a huge limit.
  u32 length = p[2];
  if (p[4] & NET_PACKET_LONG) length += 255;
  return length <= size - NET_PACKET_HEADER ? (s32)length : -1;
}

static BOOL CrcOk(const u8 *p, u32 size) {
  const u16 crc = getCRC16(p + 2, size - 2);
  return p[0] == (u8)crc && p[1] == (u8)(crc >> 8);
}

BOOL NetSystem_RecvPacket(u32 id, const void *packet, u32 size) {
  NetSysWork *w = sNetSys;
  // A null packet means nothing arrived from that machine and is not an error; UpdateDataSharing
  // passes one when the device has no receive function.
  if (!packet || !w) return FALSE;
  const u8 *p = (const u8 *)packet;
  if (id >= w->machines) {
    BadPacket("no such sender", id);
    return FALSE;
  }
  // Lowered before the content checks, so an empty or rejected packet still ends the wait for this
  // machine.
  w->outstanding[id]--;
  if (size < NET_PACKET_HEADER) {
    BadPacket("shorter than its header", id);
    return FALSE;
  }
  if (id == 0) w->parentConnectBits = p[3];
  if (p[4] == NET_PACKET_EMPTY) return FALSE;
  // A continuation with no earlier start would begin in the middle of a record, so it is dropped
  // without an error.
  if ((p[4] & NET_PACKET_CONTINUED) && !w->recvRing[id].received) return FALSE;
  if (!CrcOk(p, size)) {
    RecordReason(NET_REASON_BAD_PACKET);
    return FALSE;
  }
  const s32 length = PayloadLength(p, size);
  if (length < 0) {
    BadPacket("length past its bytes", id);
    return FALSE;
  }
  // The cast makes the number wrap: after 255 the expected value is 0. A gap is a link error,
  // because the ring would otherwise join bytes of different records.
  if (w->lastSequence[id] != 0 && p[5] != (u8)(w->lastSequence[id] + 1)) {
    RecordReason(NET_REASON_SEQUENCE);
    return FALSE;
  }
  w->lastSequence[id] = p[5];
  if (length) NetRingBuff_Write(&w->recvRing[id], p + NET_PACKET_HEADER, length);
  w->recvRing[id].received = 1;
  return TRUE;
}

BOOL NetSystem_RecvServerPacket(u32 id, const void *packet, u32 size) {
  NetSysWork *w = sNetSys;
  if (!packet || !w) return FALSE;
  const u8 *p = (const u8 *)packet;
  w->outstanding[SERVER_SLOT]--;
  if (size < NET_PACKET_HEADER) {
    BadPacket("shorter than its header", id);
    return FALSE;
  }
  if (id == 0) w->parentConnectBits = p[3];
  if (p[4] == NET_PACKET_EMPTY) return FALSE;
  if ((p[4] & NET_PACKET_CONTINUED) && !w->serverRing.received) return FALSE;
  if (!CrcOk(p, size)) {
    RecordReason(NET_REASON_BAD_PACKET);
    return FALSE;
  }
  const s32 length = PayloadLength(p, size);
  if (length < 0) {
    BadPacket("length past its bytes", id);
    return FALSE;
  }
  // The server's number is stored but not compared, unlike in NetSystem_RecvPacket.
  w->serverSequence = p[5];
  if (length) NetRingBuff_Write(&w->serverRing, p + NET_PACKET_HEADER, length);
  w->serverRing.received = 1;
  return TRUE;
}

BOOL NetSystem_RecvInfraredPacket(u32 id, const void *packet, u32 size) {
  NetSysWork *w = sNetSys;
  // Infrared failures are dropped quietly here and in the checks below: no error is recorded, and
  // neither the outstanding counts nor the parent's bits change.
  if (!packet || !w || id >= w->machines || size < NET_PACKET_HEADER) return FALSE;
  const u8 *p = (const u8 *)packet;
  if (p[4] == NET_PACKET_EMPTY) return FALSE;
  if ((p[4] & NET_PACKET_CONTINUED) && !w->recvRing[id].received) return FALSE;
  const s32 length = PayloadLength(p, size);
  if (!CrcOk(p, size) || length < 0) return FALSE;
  if (w->lastSequence[id] != 0 && p[5] != (u8)(w->lastSequence[id] + 1)) return FALSE;
  w->lastSequence[id] = p[5];
  if (length) NetRingBuff_Write(&w->recvRing[id], p + NET_PACKET_HEADER, length);
  w->recvRing[id].received = 1;
  return TRUE;
}

BOOL NetSystem_RecvInfraredCallback(u32 id, const void *packet, u32 size) {
  return NetSystem_RecvInfraredPacket(id, packet, size);
}

// ---------------------------------------------------------------- reading

static void Dispatch(NetRecvState *s, const u8 *data) {
  // A command whose row gave no place for its bytes (more than its buffer
  // holds) has nothing to deliver.
  if (!data && s->total) {
    std::fprintf(stderr, "qzport: command 0x%X of %u bytes from machine %u has no place to land; it is dropped\n",
                 (unsigned)s->command, (unsigned)s->total, (unsigned)s->sender);
    ResetState(s);
    return;
  }
  NetCommand_Dispatch(s->sender, s->mask, s->command, s->total, data, NetHandle_GetOwn());
  // Machine 0 also acts as the server, so commands up to 16 are delivered a second time under the
  // server's handle. The state is reset after both calls because both read it.
  if (NetSystem_GetNetId() == 0 && s->command <= 16)
    NetCommand_Dispatch(s->sender, s->mask, s->command, s->total, data, NetHandle_Get(NET_SERVER_ID));
  ResetState(s);
}

// Reads one command, or as much of it as the ring holds; false: stop
// reading this ring for the frame.
static BOOL ReadCommands(NetRingBuff *ring, u32 sender, u8 *scratch, NetRecvState *s, u32 packetSize) {
  NetSysWork *w = sNetSys;
  // Remembered so that a command word can be put back if the rest of its header has not arrived.
  const s16 start = ring->readPos;
  if (s->command == 0) {
    if (NetRingBuff_GetUsedSize(ring) < 2) return FALSE;
    s->command = NetRingBuff_ReadU16(ring);
    // A zero word is skipped as padding, though it still uses up one of the reads ReadRing allows.
    if (s->command == 0) return TRUE;
  }
  if (s->total == UNKNOWN) {
    // With 4 bytes in the ring, the command takes 2 and leaves 2, fewer than the 3 needed for size
    // and mask. The position goes back, and the whole header is read again later.
    if (NetRingBuff_GetUsedSize(ring) < 3) {
      ring->readPos = start;
      ResetState(s);
      return FALSE;
    }
    s->total = s->remaining = NetRingBuff_ReadU16(ring);
    s->mask = NetRingBuff_ReadByte(ring);
    s->sender = (u8)sender;
    s->received = 0;
    const BOOL mine = NetCommand_IsForThisMachine(s->mask);
    // A command with a callback but no buffer function is delivered straight from scratch, so its
    // payload must be complete in one read.
    const BOOL waitsWhole = mine && NetCommand_HasCallback(s->command) && !NetCommand_HasBufferFunc(s->command);
    // A payload that has to wait whole in this ring must fit it, or the
    // ring would be waited on for ever.
    if (s->total == UNKNOWN || (waitsWhole && (s32)s->total >= ring->size) ||
        (waitsWhole && (s32)s->total > 2 * w->ringSize)) {
      BadPacket("payload larger than its ring", sender == NET_SERVER_ID ? 0 : sender);
      // The rest of the record is dropped with it.
      NetRingBuff_Init(ring, ring->data, ring->size);
      ResetState(s);
      return FALSE;
    }
  }
  // Worked out again because a record may resume here on a later call, past the header code.
  const BOOL mine = NetCommand_IsForThisMachine(s->mask);
  const BOOL hasBuffer = NetCommand_HasBufferFunc(s->command);
  u8 *dest = nullptr;
  if (mine && hasBuffer) {
    // The destination is requested before any payload is taken and then kept in the state, so
    // later pieces land in the same buffer.
    if (!s->buffer && s->received == 0) s->buffer = (u8 *)NetCommand_GetRecvBuffer(s->command, sender, s->total);
    dest = s->buffer;
  } else if (mine) {
    dest = scratch;
  }
  const s16 beforePayload = ring->readPos;
  const u16 remainingBefore = s->remaining;
  s32 chunk = s->remaining;
  // A payload with its own buffer is taken at most one packet's worth at a time, which lets it be
  // larger than the ring.
  if (hasBuffer && mine && chunk > (s32)(packetSize - NET_PACKET_HEADER)) chunk = (s32)(packetSize - NET_PACKET_HEADER);
  if (chunk > 2 * w->ringSize) chunk = 2 * w->ringSize;
  const s32 n = NetRingBuff_Read(ring, scratch, chunk, chunk);
  if (dest && dest != scratch) {
    // Limits the copy to what the record announced, so the destination receives no more than total
    // bytes.
    s32 room = s->total - s->received;
    if (room > n) room = n;
    if (room > 0) std::memcpy(dest + s->received, scratch, (size_t)room);
  }
  s->received += n;
  s->remaining = (u16)(s->remaining - n);
  if (s->remaining > 0) {
    // Suppose a payload of 100 bytes yields 60. With its own buffer, the 60 stay there and 40
    // remain for later. With just a callback, the read is undone, so that all 100 can be read
    // together. Bytes for other machines are simply consumed.
    if (mine && !hasBuffer && NetCommand_HasCallback(s->command)) {
      ring->readPos = beforePayload;
      s->remaining = remainingBefore;
      s->received -= n;
    }
    return FALSE;
  }
  if (mine) Dispatch(s, hasBuffer ? s->buffer : scratch);
  else ResetState(s);
  return TRUE;
}

static void ReadRing(NetRingBuff *ring, u32 sender, NetRecvState *s, u32 packetSize) {
  // The cap keeps one busy sender from taking over a frame; unread bytes wait in the ring. An
  // error raised while a command is handled also ends the loop.
  for (u32 i = 0; i < READS_PER_RING && NetRingBuff_GetUsedSize(ring) > 0; i++)
    if (!ReadCommands(ring, sender, sNetSys->scratch, s, packetSize) || sNetSys->error) return;
}

void NetSystem_ReadRecvRings(void) {
  NetSysWork *w = sNetSys;
  if (!w) return;
  for (u32 i = 0; i < w->machines && !w->error; i++) ReadRing(&w->recvRing[i], i, &w->recvState[i], w->sendSize);
}

void NetSystem_ReadServerRing(void) {
  NetSysWork *w = sNetSys;
  if (!w || w->error) return;
  ReadRing(&w->serverRing, NET_SERVER_ID, &w->recvState[SERVER_SLOT], w->parentPacketSize);
}

// ---------------------------------------------------------------- steps

void NetSystem_OnSendDone(BOOL ok) {
  // Ready is set just from the sending state; a failed send or an unexpected state asserts and
  // leaves the state as it was.
  if (ok && OwnState() == NET_SEND_SENDING) OwnState() = NET_SEND_READY;
  else QJL_ASSERT(!"own packet send failed");
}

void NetSystem_OnMPSendDone(BOOL ok) {
  QJL_ASSERT(ok);
  MpState() = NET_SEND_READY;
}

static void UpdateDataSharing() {
  NetSysWork *w = sNetSys;
  const NetDev *d = Dev();
  if (!d || !d->IsDataSharing || !d->IsDataSharing()) return;
  // While an exchange is unfinished, dataShareOk is 0 and no new packet is built, so the same
  // bytes are offered to the device again.
  if (w->dataShareOk) NetSystem_BuildSendPacket(1);
  if (d->StepDataSharing && d->StepDataSharing(w->ownPacket) == 1) {
    // A finished exchange frees the own packet for rebuilding and delivers one packet slot per
    // machine.
    OwnState() = NET_SEND_READY;
    w->dataShareOk = 1;
    for (u32 i = 0; i < MaxConnect(); i++)
      NetSystem_RecvPacket(i, d->GetRecvData ? d->GetRecvData(i) : nullptr, w->sendSize);
  } else {
    w->dataShareOk = 0;
  }
}

static void UpdateInfrared() {
  NetSysWork *w = sNetSys;
  const NetDev *d = Dev();
  if (!d) return;
  // Mode 0 refuses to build from an empty queue, so a command without payload is queued to keep
  // the infrared turns going.
  if (NetQueue_IsEmpty(&w->sendQueue)) NetSystem_QueueCommand(16, nullptr, 0, FALSE, NetSystem_GetNetId(), 255, FALSE);
  if (d->Poll) d->Poll();
  if (!(d->IsRunning && d->IsRunning() == 1 && d->CanSend && d->CanSend() == 1)) return;
  if (!NetSystem_BuildSendPacket(0)) return;
  if (d->GetSendTurn && d->GetSendTurn(0, w->sendSize) && d->IsLinked && d->IsLinked() &&
      OwnState() == NET_SEND_BUILT) {
    if (d->Send) d->Send(w->ownPacket, w->sendSize, 0, nullptr);
    // The machine's own packet goes through the same receive path, so its commands are read back
    // alongside the other side's.
    NetSystem_RecvInfraredPacket((u32)DevNetId(), w->ownPacket, w->sendSize);
  } else {
    QJL_ASSERT(!"infrared send out of turn");
  }
  OwnState() = NET_SEND_READY;
}

static void UpdateWifiSend() {
  NetSysWork *w = sNetSys;
  const NetDev *d = Dev();
  if (!w->wifiConnected) return;
  // The pending flag is tested first, or a packet the device has not yet accepted would be
  // overwritten by a new one.
  if (!w->wifiPending && NetSystem_WritePacket(w->ownPacket, &w->sendQueue, w->sendSize, w->ownSequence))
    w->wifiPending = 1;
  if (w->wifiPending && d && d->Send && d->Send(w->ownPacket, w->sendSize, 0, nullptr)) w->wifiPending = 0;
}

static void SendOwnPacket() {
  NetSysWork *w = sNetSys;
  const NetDev *d = Dev();
  if (!DevConnected() || OwnState() != NET_SEND_BUILT) return;
  // Machine 0 sends nothing to itself over the device: the packet goes directly into its receive
  // ring. The server count still rises, to be lowered when UpdateMPSend loops the shared packet
  // back.
  if (NetSystem_GetNetId() == 0) {
    OwnState() = NET_SEND_SENDING;
    OwnState() = NET_SEND_READY;
    w->outstanding[SERVER_SLOT]++;
    NetSystem_RecvPacket(0, w->ownPacket, w->sendSize);
    return;
  }
  if (d && d->Send && d->Send(w->ownPacket, w->sendSize, 0, NetSystem_OnSendDone)) {
    OwnState() = NET_SEND_SENDING;
    w->outstanding[SERVER_SLOT]++;
  }
}

static void UpdateOwnSend() {
  if (!DevConnected() || !NetSystem_IsMachineConnected(NetSystem_GetNetId())) return;
  // The result is ignored on purpose of retrying: SendOwnPacket goes by the state, so a packet
  // refused by the device earlier is sent again.
  NetSystem_BuildSendPacket(1);
  SendOwnPacket();
}

static void UpdateMPSend() {
  NetSysWork *w = sNetSys;
  const NetDev *d = Dev();
  if (!DevConnected()) {
    MpState() = NET_SEND_READY;
    return;
  }
  u32 connected = 0;
  for (u32 i = 0; i < MaxConnect(); i++) {
    if (!NetSystem_IsMachineConnected(i)) continue;
    connected++;
    // The shared packet waits for the slowest machine: one connected machine still owing a packet
    // holds it back for all.
    if (w->outstanding[i] > 0) return;
  }
  if (MpState() == NET_SEND_READY) {
    NetSystem_WritePacket(w->parentPacket, &w->mpQueue, w->parentPacketSize, w->mpSequence);
    w->mpSequence++;
    MpState() = NET_SEND_WRITTEN;
  }
  // Needs a machine besides the parent; until then the written packet is kept. A refused send
  // returns to this state and is tried again on a later update.
  if (MpState() == NET_SEND_WRITTEN && connected > 1) {
    MpState() = NET_SEND_SENDING;
    if (!(d && d->Send && d->Send(w->parentPacket, w->parentPacketSize, 0, NetSystem_OnMPSendDone)))
      MpState() = NET_SEND_WRITTEN;
  }
  // Reached once the device took the packet: each connected machine now owes an answer, and the
  // parent reads its own copy through the server ring. NetSystem_OnMPSendDone later makes the
  // state ready again.
  if (MpState() == NET_SEND_SENDING) {
    for (u32 i = 0; i < MaxConnect(); i++)
      if (NetSystem_IsMachineConnected(i)) w->outstanding[i]++;
    NetSystem_RecvServerPacket(0, w->parentPacket, w->parentPacketSize);
    MpState() = NET_SEND_SENT;
  }
}

void NetSystem_Update(void) {
  NetSysWork *w = sNetSys;
  const NetDev *d = Dev();
  if (!w) {
    if (Sys()) DevUpdate(0);
    return;
  }
  if (d && d->GetSignalLevel) WmIcon_SetStrength(d->GetSignalLevel());
  // A stopped or failed link still updates the device, with no bits, but sends and reads nothing.
  if (w->stop || ErrorPending()) {
    DevUpdate(0);
    return;
  }
  const u32 kind = Kind();
  if (!MpMode() && (kind == NET_KIND_WIRELESS || kind == NET_KIND_WIRELESS_LISTEN)) {
    UpdateDataSharing();
    NetSystem_ReadRecvRings();
  } else if (IsIrcKind()) {
    UpdateInfrared();
    NetSystem_ReadRecvRings();
  } else if (IsWifiKind()) {
    UpdateWifiSend();
    NetSystem_ReadRecvRings();
  } else {
    // Machine rings are read last, so a shared packet looped back by UpdateMPSend stays in the
    // server ring until the next update.
    UpdateOwnSend();
    NetSystem_ReadServerRing();
    const BOOL parent = NetSystem_GetNetId() == 0;
    if (parent && NetSystem_IsMachineConnected(0) && MpMode()) UpdateMPSend();
    if (parent) NetSystem_ReadRecvRings();
  }
  if (!IsWifiKind() && sNetSys) DevUpdate(sNetSys->parentConnectBits);
  NetCommand_UpdateHugeSend();
}

} // namespace QZ_NS
