// The handles of the machines this one sees, the negotiation through the
// parent's records, timing points released by the parent, and user data.
#include "m1/net_handle.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "m1/assert.h"
#include "m1/net_system.h"
#include "os/os_system.h"

namespace QZ_NS {

namespace {

// The server handle follows the machines' own in the array, and 255 is its id in packets. A
// request is 9 bytes: 6 of MAC address, then net id, service and group.
enum : u32 {
  CMD_REQUEST = 3,
  CMD_RECORD = 4,
  CMD_FORGET = 5,
  CMD_TIMING = 7,
  CMD_RELEASE = 8,
  CMD_USER_DATA = 10,
  REQUEST_BYTES = 9,
  HANDLES = NET_MAX_MACHINES + 1,
  SERVER = NET_MAX_MACHINES,
  SERVER_ID = 255,
};

// What one machine last asked to wait for; destination has one bit for each machine that shares
// the wait.
struct NetTimingEntry {
  u16 number;
  u8 destination;
  u8 releasePending;
};

} // namespace

QZ_MACHBSS static NetHandle sHandles[HANDLES];
QZ_MACHBSS static NetTimingEntry *_pBaseWork;

static void Assert(const char *what, int line) { QJL_DebugAssertFail(__FILE_NAME__, line, what); }
static QJL_Net *Net() { return QJL_NetGetSys(); }
// Reads through the net system, so it may be called only while that exists.
static HeapID NetHeap() { return Net()->init.netHeap; }
static NetHandle *Server() { return &sHandles[SERVER]; }

// ---------------------------------------------------------------- handles

NetHandle *NetHandle_Get(u32 netId) {
  if (!Net()) return nullptr;
  // Both 255 and the array index reach the server handle. An id of -1 from the net system becomes
  // a huge unsigned number and so gives null, which callers take as having no handle yet.
  if (netId == SERVER_ID || netId == SERVER) return Server();
  return netId < NET_MAX_MACHINES ? &sHandles[netId] : nullptr;
}

NetHandle *NetHandle_GetOwn(void) { return NetHandle_Get((u32)NetSystem_GetNetId()); }

// The handle is found by its address, so null or a pointer from outside the array asserts and
// gives -1.
s32 NetHandle_GetNetId(NetHandle *handle) {
  if (handle == Server()) return (s32)SERVER_ID;
  for (u32 i = 0; i < NET_MAX_MACHINES; i++)
    if (handle == &sHandles[i]) return (s32)i;
  Assert("not a net handle", __LINE__);
  return -1;
}

BOOL NetHandle_IsNegotiated(NetHandle *handle) { return handle && handle->state == NET_HANDLE_NEGOTIATED; }
u32 NetHandle_GetState(NetHandle *handle) { return handle ? handle->state : (u32)NET_HANDLE_NONE; }

u32 NetHandle_CountNegotiated(void) {
  if (!Net()) return 0;
  u32 n = 0;
  for (u32 i = 0; i < NET_MAX_MACHINES; i++)
    if (sHandles[i].state == NET_HANDLE_NEGOTIATED) n++;
  return n;
}

// The server alone owns negotiation records, one per machine. Old ones are freed before the memset
// would lose their pointers, and new ones are made after it.
static void NetHandle_Init(u32 index) {
  NetHandle *h = &sHandles[index];
  if (index == SERVER)
    for (NetNegotiationRecord *&r : h->records)
      if (r) QJL_HeapFree(r);
  std::memset(h, 0, sizeof *h);
  if (index == SERVER)
    for (NetNegotiationRecord *&r : h->records)
      r = (NetNegotiationRecord *)QJL_HeapAllocate(NetHeap(), sizeof(NetNegotiationRecord), TRUE, __FILE_NAME__,
                                                   __LINE__);
  // 0xFF stands for no timing so far; a plain zero would look like timing 0 already received.
  h->timingReceived = 0xFF;
  h->timingToSend = 0xFF;
}

void NetHandle_InitAll(QJL_Net *) {
  if (!Net()) return;
  for (u32 i = 0; i < HANDLES; i++) NetHandle_Init(i);
  if (_pBaseWork) Assert("timing work already made", __LINE__);
  _pBaseWork = (NetTimingEntry *)QJL_HeapAllocate(NetHeap(), NET_MAX_MACHINES * sizeof(NetTimingEntry), TRUE,
                                                  __FILE_NAME__, __LINE__);
}

// The handle is emptied, but the records' memory stays: their contents are zeroed and the pointers
// carried over the memset. The user data has to be freed first, while its pointer is still there.
static void NetHandle_Reset(NetHandle *h, u32 netId) {
  for (NetNegotiationRecord *r : h->records)
    if (r) std::memset(r, 0, sizeof *r);
  if (h->userData) QJL_HeapFree(h->userData);
  NetNegotiationRecord *keep[NET_MAX_MACHINES];
  std::memcpy(keep, h->records, sizeof keep);
  std::memset(h, 0, sizeof *h);
  std::memcpy(h->records, keep, sizeof keep);
  NetSystem_ForgetMachine(netId);
}

void NetHandle_FreeAll(QJL_Net *) {
  for (u32 i = 0; i < NET_MAX_MACHINES; i++) NetHandle_Reset(&sHandles[i], i);
  // The server's records are freed and set to null before its reset, which would otherwise write
  // into freed memory and keep the dead pointers.
  for (NetNegotiationRecord *&r : Server()->records) {
    if (r) QJL_HeapFree(r);
    r = nullptr;
  }
  NetHandle_Reset(Server(), SERVER_ID);
  if (!_pBaseWork) {
    Assert("no timing work", __LINE__);
    return;
  }
  QJL_HeapFree(_pBaseWork);
  _pBaseWork = nullptr;
}

// The server's record of the machine is emptied too. While it stayed filled,
// NetHandle_RecvNegotiation would ignore a new request from that machine.
void NetHandle_Forget(u32 netId) {
  if (netId >= NET_MAX_MACHINES) {
    Assert("forgetting past the handles", __LINE__);
    return;
  }
  NetHandle_Reset(&sHandles[netId], netId);
  if (NetNegotiationRecord *r = Server()->records[netId]) std::memset(r, 0, sizeof *r);
}

// Acts on the parent, net id 0, and just sets a mark; NetHandle_Update sends the notice and keeps
// the mark until the queue takes it.
void NetHandle_RequestReply(u32 netId) {
  if (NetSystem_GetNetId() != 0 || netId >= NET_MAX_MACHINES) return;
  Server()->forget[netId] = {(u8)netId, 1};
}

void NetHandle_SetNegotiationCommandBase(NetHandle *server, u8 id) {
  if (!server) return;
  for (NetNegotiationRecord *r : server->records)
    if (r && r->filled) r->requesterService = r->parentService = id;
}

// ---------------------------------------------------------------- negotiation

BOOL NetHandle_SendNegotiation(void) {
  NetHandle *own = NetHandle_GetOwn();
  // Until this machine counts as connected, the state does not move. After that the first call
  // takes it from 0 to 1, the second to 2, and the third sends the request. Calls go on sending
  // while the state is 2. TRUE means that a request was queued.
  if (!own || !NetSystem_IsMachineConnected((u32)NetSystem_GetNetId())) return FALSE;
  if (own->state == 2) {
    u8 request[REQUEST_BYTES];
    OS_GetMacAddress(request);
    request[6] = (u8)NetSystem_GetNetId();
    request[7] = Net()->init.serviceId;
    request[8] = (u8)Net()->init.negotiationGroup;
    return NetSystem_QueueCommand(CMD_REQUEST, request, sizeof request, FALSE, NetHandle_GetNetId(own),
                                  NET_ALL_MACHINES, FALSE);
  }
  if (own->state < 2) own->state++;
  return FALSE;
}

void NetHandle_RecvNegotiation(s32 sender, s32 size, const void *data, void *, NetHandle *handle) {
  if (!handle || size != (s32)REQUEST_BYTES || !data) return;
  // On a machine's own handle a request means that somebody has joined, so this side's user data
  // is due. On the server handle it fills the sender's record.
  if (handle != Server()) {
    handle->sendUserData = 1;
    return;
  }
  // The sender names a ring the transport has; its record slot follows.
  if (sender < 0 || sender >= (s32)NET_MAX_MACHINES) return;
  NetNegotiationRecord *r = handle->records[sender];
  // Requests are repeated until answered, so a record already filled is left as it is.
  if (!r || r->filled) return;
  const u8 *q = (const u8 *)data;
  r->filled = 1;
  std::memcpy(r->requesterMac, q, 6);
  r->netId = q[6];
  OS_GetMacAddress(r->parentMac);
  const u8 service = Net()->init.serviceId;
  const u8 group = (u8)Net()->init.negotiationGroup;
  // Without a group both services are noted as they are, and the receiver compares them with its
  // own. With group 5 and a parent of service 20, machine 1 must have another service, say 21, and
  // both fields become 5. Machine 0 must instead have service 20 itself.
  if (q[8] == 0) {
    r->parentService = service;
    r->requesterService = q[7];
  } else if (group == q[8] && ((q[6] == 0 && q[7] == service) || (q[6] != 0 && q[7] != service))) {
    r->requesterService = r->parentService = group;
  } else {
    // The refusal uses two different values, so they cannot both equal the receiver's own number.
    r->parentService = 0xFF;
    r->requesterService = 0;
  }
}

// A handle already negotiated keeps its state, unless the net system's rejectNegotiated is set.
static void NetHandle_Reject(NetHandle *h) {
  if (Net()->rejectNegotiated || h->state != NET_HANDLE_NEGOTIATED) h->state = NET_HANDLE_REJECTED;
}

void NetHandle_RecvNegotiationReply(s32, s32 size, const void *data, void *, NetHandle *handle) {
  if (!handle || size != (s32)sizeof(NetNegotiationRecord) || !data) return;
  if (handle == Server()) {
    handle->state = NET_HANDLE_NEGOTIATED;
    return;
  }
  // Copied out, since packet data need not be aligned for the record.
  NetNegotiationRecord r;
  std::memcpy(&r, data, sizeof r);
  // The record names the machine whose handle it marks: one past the eight
  // has none.
  if (r.netId >= NET_MAX_MACHINES) {
    std::fprintf(stderr, "qzport: a negotiation record names machine %u; it is dropped\n", r.netId);
    return;
  }
  NetHandle *own = NetHandle_GetOwn();
  if (!own) return;
  const u8 group = (u8)Net()->init.negotiationGroup;
  const u8 mine = group ? group : Net()->init.serviceId;
  // Both services must match, and a record about another machine is checked the same way, so one
  // mismatch there also rejects this machine's handle if it is not yet negotiated.
  if (r.parentService != mine) NetHandle_Reject(own);
  if (r.requesterService != mine) NetHandle_Reject(own);
  u8 mac[6];
  OS_GetMacAddress(mac);
  // Our own MAC address under a different net id means that the record does not describe our
  // present place in the session.
  if (std::memcmp(r.requesterMac, mac, 6) == 0 && r.netId != NetHandle_GetNetId(own)) NetHandle_Reject(own);
  if (own->state == NET_HANDLE_REJECTED) return;
  sHandles[r.netId].state = NET_HANDLE_NEGOTIATED;
  if (Net()->init.negotiatedCallback) Net()->init.negotiatedCallback(Net()->work, r.netId);
  NetIw_AddCollectedMac(r.requesterMac);
  NetIw_AddCollectedMac(r.parentMac);
}

void NetHandle_RecvForget(s32, s32 size, const void *data, void *, NetHandle *) {
  if (size != 2 || !data) return;
  const u8 id = ((const u8 *)data)[0];
  if (id >= NET_MAX_MACHINES) {
    std::fprintf(stderr, "qzport: a forget notice names machine %u; it is dropped\n", id);
    return;
  }
  NetHandle_Forget(id);
}

// ---------------------------------------------------------------- user data

void NetHandle_RecvData(s32 sender, s32 size, const void *data, void *, NetHandle *handle) {
  // Of the handles that a packet may be given to, this machine's own is the one that stores it,
  // under the sender's handle.
  if (handle != NetHandle_GetOwn() || size < 0 || (size && !data)) return;
  NetHandle *from = NetHandle_Get((u32)sender);
  if (!from) {
    Assert("user data from past the handles", __LINE__);
    return;
  }
  // Data sent again replaces the old block, which is freed first.
  if (from->userData) QJL_HeapFree(from->userData);
  from->userData = QJL_HeapAllocate(NetHeap(), (u32)size, FALSE, __FILE_NAME__, __LINE__);
  if (size) std::memcpy(from->userData, data, (size_t)size);
  from->userDataSize = (u32)size;
}

// ---------------------------------------------------------------- timing

void NetHandle_SendTimingPairToMachines(NetHandle *handle, u32 number, u32 group, u32 destination) {
  if (!handle) return;
  // Number 3 of group 2 becomes 515, or 0x0203: the group is the high byte. NetHandle_Update sends
  // it once the handle is negotiated, so a call made earlier is held and a second call replaces
  // the first.
  handle->timingToSend = (u16)(number + group * 256);
  handle->timingDestination = (u8)destination;
  if (handle != Server()) handle->timingPending = 1;
}
void NetHandle_SendTimingPair(NetHandle *handle, u32 number, u32 group) {
  NetHandle_SendTimingPairToMachines(handle, number, group, NET_ALL_MACHINES);
}
void NetHandle_SendTiming(NetHandle *handle, u32 number) { NetHandle_SendTimingPair(handle, number, 0); }

BOOL NetHandle_IsTimingRecv(NetHandle *handle, u32 number) { return handle && handle->timingReceived == number; }
BOOL NetHandle_IsTimingPairRecv(NetHandle *handle, u32 number, u32 group) {
  // A missing handle counts as having received the timing, so a wait ends when there is no net.
  // NetHandle_IsTimingRecv gives FALSE in that case.
  return !handle || handle->timingReceived == (u16)(number + group * 256);
}

// The parent notes the sender's wish and then looks whether it completes the wait. With machines 0
// and 1 both waiting for timing 5 with destination 3, the first packet stops at the machine that
// has not asked yet. The second finds both entries alike and marks one release for mask 3.
void NetHandle_RecvTimingFromMachine(s32 sender, s32 size, const void *data, void *, NetHandle *handle) {
  if (handle != Server() || !_pBaseWork || size != 4 || !data || sender < 0 || sender >= (s32)NET_MAX_MACHINES) return;
  const u8 *p = (const u8 *)data;
  NetTimingEntry &e = _pBaseWork[sender];
  e.number = (u16)(p[0] | p[1] << 8);
  e.destination = p[2];
  for (u32 id = 0; id < NET_MAX_MACHINES; id++) {
    const NetTimingEntry &o = _pBaseWork[id];
    if (NetHandle_IsNegotiated(&sHandles[id])) {
      if (o.destination == e.destination) {
        // A partner in the same wait is still at another timing.
        if (o.number != e.number) return;
      } else if ((e.destination >> id) & 1) {
        return;
      }
    } else if (NetSystem_IsMachineConnected(id)) {
      return;
    }
  }
  e.releasePending = 1;
}

void NetHandle_RecvTimingFromServer(s32, s32 size, const void *data, void *, NetHandle *handle) {
  if (!handle || size != 2 || !data) return;
  const u8 *p = (const u8 *)data;
  handle->timingReceived = (u16)(p[0] | p[1] << 8);
}

// ---------------------------------------------------------------- per frame

static BOOL Queue(u32 command, const void *data, u32 size, s32 sender, u32 destination, BOOL noCopy = FALSE) {
  return NetSystem_QueueCommand(command, data, size, FALSE, sender, destination, noCopy);
}

// When a new machine's record is filled, all filled records go out to all machines, so the
// newcomer learns of the others and they of it. recordsSent marks the machines dealt with.
// recordsQueued remembers how far a round got, so after a full queue the next frame goes on from
// there without sending twice.
static void SendServerNegotiations(void) {
  NetHandle *s = Server();
  for (u32 id = 0; id < NET_MAX_MACHINES; id++) {
    if (!s->records[id] || !s->records[id]->filled || ((s->recordsSent >> id) & 1)) continue;
    for (u32 k = 0; k < NET_MAX_MACHINES; k++) {
      if (!s->records[k] || !s->records[k]->filled || ((s->recordsQueued >> k) & 1)) continue;
      if (!Queue(CMD_RECORD, s->records[k], sizeof(NetNegotiationRecord), SERVER_ID, NET_ALL_MACHINES, TRUE)) return;
      s->recordsQueued = (u16)(s->recordsQueued | 1u << k);
    }
    s->recordsQueued = 0;
    s->recordsSent = (u16)(s->recordsSent | 1u << id);
  }
}

// Runs once a frame and hands on what the other functions marked. A mark is cleared only when the
// queue takes its packet, so a full queue delays a message and does not lose it.
void NetHandle_Update(void) {
  if (!Net()) return;
  const BOOL parent = NetSystem_GetNetId() == 0;
  NetHandle *s = Server();
  if (parent)
    for (NetForgetNotice &f : s->forget)
      if (f.pending) {
        const u8 notice[2] = {f.netId, 1};
        if (Queue(CMD_FORGET, notice, sizeof notice, SERVER_ID, NET_ALL_MACHINES)) f.pending = 0;
      }
  if (parent && _pBaseWork)
    for (u32 id = 0; id < NET_MAX_MACHINES; id++) {
      NetTimingEntry &e = _pBaseWork[id];
      if (!e.releasePending) continue;
      // The number is split low byte first, 515 into 3 and 2, as NetHandle_RecvTimingFromServer
      // puts it together.
      const u8 release[2] = {(u8)e.number, (u8)(e.number >> 8)};
      if (Queue(CMD_RELEASE, release, sizeof release, SERVER_ID, e.destination)) {
        if (!e.destination) Assert("a timing release to no machine", __LINE__);
        e.releasePending = 0;
      }
    }
  for (u32 id = 0; id < NET_MAX_MACHINES; id++) {
    NetHandle &h = sHandles[id];
    if (!h.timingPending || !NetHandle_IsNegotiated(&h)) continue;
    const u8 timing[4] = {(u8)h.timingToSend, (u8)(h.timingToSend >> 8), h.timingDestination, 1};
    if (Queue(CMD_TIMING, timing, sizeof timing, (s32)id, NET_ALL_MACHINES)) h.timingPending = 0;
  }
  if (parent) SendServerNegotiations();
  if (Net()->init.deviceKind == NET_KIND_INFRARED_PAIRING) return;
  NetHandle *own = NetHandle_GetOwn();
  if (!own || !own->sendUserData) return;
  const QJL_NetInitParam &init = Net()->init;
  // With either function missing there is nothing to send, so the mark is dropped and not tried
  // again each frame.
  if (!init.getUserData || !init.getUserDataSize) {
    own->sendUserData = 0;
    return;
  }
  if (Queue(CMD_USER_DATA, init.getUserData(Net()->work), init.getUserDataSize(Net()->work), NetHandle_GetNetId(own),
            NET_ALL_MACHINES))
    own->sendUserData = 0;
}

} // namespace QZ_NS
