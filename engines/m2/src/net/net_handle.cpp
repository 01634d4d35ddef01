// One handle per machine of the connection and the parent's server handle:
// negotiation (only machines of the same feature talk past the system
// commands), each machine's latest user data, and the timing points every
// machine waits at until all have reached them.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "m2/assert.h"
#include "m2/heap.h"
#include "m2/net_command.h"
#include "m2/net_layer.h"
#include "m2/net_packet.h"
#include "m2/qjl_net.h"
#include "os/os_system.h"

namespace QZ_NS {

namespace {

// Indices 0 to 7 are the machines and index 8, equal to MACHINES, is the server handle, so loops
// bounded by MACHINES leave the server out.
enum : u32 {
  MACHINES = 8,
  SERVER = 8,
  RECORD_BYTES = 16,
  // Six bytes of MAC address, then net id, command base and negotiation code: 6 + 1 + 1 + 1 = 9.
  REQUEST_BYTES = 9,
  // A reset handle holds this in both timing fields, so a wait for number 255 with pair 0 would
  // pass at once on a fresh handle.
  NO_TIMING = 255,
  CMD_NEGOTIATION = 3,
  CMD_RECORD = 4,
  CMD_FORGET = 5,
  CMD_TIMING = 7,
  CMD_RELEASE = 8,
  CMD_USER_DATA = 10,
};

// States 0 to 2 have no name: NetHandle_SendNegotiation counts through them before it sends.
// STATE_NONE is not stored in a handle; it is the answer for a pointer that is no handle.
enum : u8 { STATE_SENT = 3, STATE_NEGOTIATED = 5, STATE_REJECTED = 7, STATE_NONE = 8 };

// The record goes on air exactly as it lies in memory, and the receiver copies it back the same
// way. With byte fields alone there is no padding, and a change of layout changes the protocol.
struct Record {
  u8 serverMac[6];
  u8 requesterMac[6];
  u8 requesterId;
  // Nonzero once a request has been taken; later requests from that machine are dropped until
  // ServerForget zeroes the record.
  u8 filled;
  // The two bases are the verdict: a receiver accepts the record only when both equal its own code
  // or command base.
  u8 requesterBase;
  u8 serverBase;
};
static_assert(sizeof(Record) == RECORD_BYTES, "negotiation record");

struct Forget {
  u8 id;
  u8 pending;
};

// Handles are cleared with memset, so the struct must stay plain data. It owns userData and the
// records, which have to be freed or saved before any clearing.
struct Handle {
  u8 *userData;
  u32 userDataSize;
  // Filled with blocks only on the server handle; on the machine handles these stay null, hence
  // the null tests in the loops over them.
  Record *records[MACHINES];
  Forget forget[MACHINES];
  // Bit i is set once record i has been queued in the current pass; it lets a pass that was cut
  // short resume.
  u16 passMask;
  // Bit i is set once a whole pass has gone out on behalf of record i.
  u16 broadcastMask;
  // The low byte is the number and the high byte the pair, as in sendTiming.
  u16 recvTiming;
  u16 sendTiming;
  u8 timingMask;
  u8 timingPending;
  u8 state;
  // Raised by a negotiation request that reaches a machine handle, and lowered in NetHandle_Update
  // for this machine's own handle.
  u8 sendUserData;
};

// Entry i holds the last timing request of machine i. An entry stays after its release, so
// consecutive timing points need different numbers or pairs: a repeated one would match the old
// entries at once.
struct TimingTable {
  u16 number[MACHINES];
  u8 mask[MACHINES];
  u8 release[MACHINES];
};

} // namespace

QZ_MACHBSS static TimingTable *_pBaseWork;

static QJL_Net *Sys() { return QJL_NetGetSys(); }
static HeapID NetHeap() { return Sys()->init.netHeap; }

// Gives null before the system exists and for an index past the handles, so callers can test one
// pointer for both cases.
static Handle *At(u32 i) {
  QJL_Net *n = Sys();
  return n && i < NET_HANDLES ? (Handle *)n->handles[i] : nullptr;
}
static Handle *Server() { return At(SERVER); }

// The handle a pointer is, or none: callers pass what they were given.
static Handle *Known(void *p) {
  if (!p) return nullptr;
  // The pointer is only compared with the table, not read through, so a handle freed earlier is
  // turned away without touching its memory.
  for (u32 i = 0; i < NET_HANDLES; i++)
    if (At(i) == p) return At(i);
  return nullptr;
}

// Turns the server's slot 8 back into NET_SERVER_ID, the reverse of Get; -1 means no handle.
static s32 IndexOf(const Handle *h) {
  for (u32 i = 0; i < NET_HANDLES; i++)
    if (h && At(i) == h) return i == SERVER ? (s32)NET_SERVER_ID : (s32)i;
  return -1;
}

static Handle *Get(u32 id) { return At(id == NET_SERVER_ID ? SERVER : id); }
static Handle *Own() { return Sys() ? Get(NetSystem_GetNetId()) : nullptr; }
static BOOL Negotiated(const Handle *h) { return h && h->state == STATE_NEGOTIATED; }

void *NetHandle_Get(u32 netId) { return Get(netId); }
void *NetHandle_GetOwn(void) { return Own(); }

u8 NetHandle_GetNetId(void *handle) {
  const s32 i = IndexOf(Known(handle));
  if (i < 0) QJL_ASSERT(!"not a handle");
  // For a pointer that is no handle, -1 becomes 255 here.
  return (u8)i;
}

// ---------------------------------------------------------------- life cycle

static void FreeUserData(Handle *h) {
  if (h->userData) QJL_HeapFree(h->userData);
  h->userData = nullptr;
  h->userDataSize = 0;
}

// Returns a handle to its starting state while keeping its record blocks. User data is freed first
// because the memset would lose the pointer.
static void ResetHandle(Handle *h) {
  FreeUserData(h);
  Record *keep[MACHINES];
  // The record pointers are carried across the memset; without this the server's blocks would leak
  // and later requests would find no record to fill.
  std::memcpy(keep, h->records, sizeof keep);
  std::memset(h, 0, sizeof *h);
  std::memcpy(h->records, keep, sizeof keep);
  h->recvTiming = NO_TIMING;
  h->sendTiming = NO_TIMING;
}

void NetHandle_InitAll(QJL_Net *sys) {
  if (!sys) return;
  for (u32 i = 0; i < NET_HANDLES; i++) {
    Handle *h = (Handle *)sys->handles[i];
    if (!h) {
      // The new block is read straight away by FreeUserData and the record loop below, so its
      // pointers must start out null.
      h = (Handle *)QJL_HeapAlloc(sys->init.netHeap, sizeof(Handle), TRUE);
      sys->handles[i] = h;
    }
    // A handle left from an earlier call is reused, so what it owns is released before it is
    // cleared.
    FreeUserData(h);
    for (Record *&r : h->records)
      if (r) {
        QJL_HeapFree(r);
        r = nullptr;
      }
    std::memset(h, 0, sizeof *h);
    h->recvTiming = NO_TIMING;
    h->sendTiming = NO_TIMING;
  }
  Handle *server = (Handle *)sys->handles[SERVER];
  // The server handle alone gets record blocks, one for each machine, which is why negotiation
  // requests are answered only there.
  for (Record *&r : server->records) r = (Record *)QJL_HeapAlloc(sys->init.netHeap, sizeof(Record), TRUE);
  if (_pBaseWork) {
    QJL_ASSERT(!"timing table already made");
    // An existing table is cleared and kept, since allocating another would lose the first block.
    std::memset(_pBaseWork, 0, sizeof *_pBaseWork);
    return;
  }
  _pBaseWork = (TimingTable *)QJL_HeapAlloc(sys->init.netHeap, sizeof(TimingTable), TRUE);
}

// Frees what a handle owns before the handle itself, and nulls each slot so that NetHandle_InitAll
// allocates anew and At returns null meanwhile.
void NetHandle_FreeAll(QJL_Net *sys) {
  if (!sys) return;
  for (u32 i = 0; i < NET_HANDLES; i++) {
    Handle *h = (Handle *)sys->handles[i];
    if (!h) continue;
    FreeUserData(h);
    for (Record *&r : h->records)
      if (r) {
        QJL_HeapFree(r);
        r = nullptr;
      }
    QJL_HeapFree(h);
    sys->handles[i] = nullptr;
  }
  if (_pBaseWork) QJL_HeapFree(_pBaseWork);
  _pBaseWork = nullptr;
}

// ---------------------------------------------------------------- queries

BOOL NetHandle_IsNegotiated(void *handle) { return Negotiated(Known(handle)); }

u32 NetHandle_GetState(void *handle) {
  const Handle *h = Known(handle);
  return h ? h->state : (u32)STATE_NONE;
}

// Counts machine handles only; a negotiated server handle adds nothing, so the result lies between
// 0 and 8.
u32 NetHandle_CountNegotiated(void) {
  u32 n = 0;
  for (u32 i = 0; i < MACHINES; i++) n += Negotiated(At(i)) ? 1 : 0;
  return n;
}

// Makes both bases of each filled record equal, so a receiver whose own value is this base accepts
// it. Empty records stay untouched, and a machine handle has none to change.
void NetHandle_SetNegotiationCommandBase(void *handle, u8 base) {
  Handle *h = Known(handle);
  if (!h) return;
  for (Record *r : h->records)
    if (r && r->filled) r->requesterBase = r->serverBase = base;
}

// ---------------------------------------------------------------- negotiation

BOOL NetHandle_SendNegotiation(void) {
  QJL_Net *n = Sys();
  Handle *h = Own();
  if (!n || !h || !NetSystem_IsMachineConnected(NetSystem_GetNetId())) return FALSE;
  // The first two calls on a connected machine only raise the state from 0 to 1 and from 1 to 2;
  // the third sends. The caller has to call again each frame until it gets TRUE.
  if (h->state < 2) {
    h->state++;
    return FALSE;
  }
  if (h->state != 2) return FALSE;
  u8 req[REQUEST_BYTES];
  OS_GetMacAddress(req);
  req[6] = (u8)NetSystem_GetNetId();
  req[7] = n->init.gameCommandBase;
  req[8] = (u8)n->init.negotiationCode;
  // When the queue refuses, the state stays 2 and the next call tries again. After success the
  // state is 3, so further calls return FALSE without sending.
  if (!NetSystem_QueueCommand(CMD_NEGOTIATION, req, sizeof req, FALSE, NetSystem_GetNetId(), NET_ALL_MACHINES, FALSE))
    return FALSE;
  h->state = STATE_SENT;
  return TRUE;
}

void NetHandle_RecvNegotiation(s32 sender, s32 size, const void *data, void *, void *handle) {
  QJL_Net *n = Sys();
  Handle *h = Known(handle);
  if (!n || !h) return;
  // On a machine handle the request only marks user data to be sent again; the record is filled on
  // the server handle.
  if (h != Server()) {
    h->sendUserData = 1;
    return;
  }
  if (sender < 0 || sender >= (s32)MACHINES || size < (s32)REQUEST_BYTES || !data) {
    std::fprintf(stderr, "qzport: a negotiation request from machine %d is bad; it is ignored\n", sender);
    return;
  }
  Record *r = h->records[sender];
  // The first request wins. A machine that comes back with another base or code must be forgotten
  // before its new request is taken.
  if (!r || r->filled) return;
  const u8 *req = (const u8 *)data;
  r->filled = 1;
  std::memcpy(r->requesterMac, req, 6);
  r->requesterId = req[6];
  OS_GetMacAddress(r->serverMac);
  const u8 ownBase = n->init.gameCommandBase, ownCode = (u8)n->init.negotiationCode;
  const u8 id = req[6], base = req[7], code = req[8];
  // Without a code both bases go into the record and the receivers compare. With server base 20
  // and requester base 20 a machine of base 20 accepts; with 20 and 21 no receiver can match both.
  if (code == 0) {
    r->serverBase = ownBase;
    r->requesterBase = base;
  } else if (code == ownCode && ((id != 0 && base != ownBase) || (id == 0 && base == ownBase))) {
    // Codes agree, so both fields carry the code instead of a base. With code 7 and server base
    // 20, machine 2 passes with base 21 but not with base 20, while machine 0 passes only with
    // base 20.
    r->serverBase = r->requesterBase = ownCode;
  } else {
    // 255 and 0 differ, so no single value can equal both and every receiver that compares them
    // finds a mismatch.
    r->serverBase = 255;
    r->requesterBase = 0;
  }
}

// A handle that has already negotiated survives a mismatch unless rejectNegotiated is set. Callers
// must have checked both the system and the handle.
static void Reject(Handle *h) {
  QJL_Net *n = Sys();
  if (n->rejectNegotiated || !Negotiated(h)) h->state = STATE_REJECTED;
}

void NetHandle_RecvNegotiationReply(s32, s32 size, const void *data, void *, void *handle) {
  QJL_Net *n = Sys();
  Handle *h = Known(handle);
  if (!n || !h || size < (s32)RECORD_BYTES || !data) return;
  // The server handle needs no match: a reply of sufficient size is enough to mark it negotiated.
  if (h == Server()) {
    h->state = STATE_NEGOTIATED;
    return;
  }
  if (h->state == STATE_REJECTED) return;
  Record r;
  std::memcpy(&r, data, sizeof r);
  // The code takes precedence over the command base, and zero means no code, the same choice the
  // server makes when it fills the record.
  const u16 own = n->init.negotiationCode ? n->init.negotiationCode : (u16)n->init.gameCommandBase;
  BOOL ok = r.requesterBase == own && r.serverBase == own;
  u8 mac[6];
  OS_GetMacAddress(mac);
  // This machine's MAC under another net id makes the record fail even when both bases match.
  if (std::memcmp(r.requesterMac, mac, 6) == 0 && r.requesterId != NetSystem_GetNetId()) ok = FALSE;
  if (!ok) Reject(h);
  if (h->state == STATE_REJECTED) return;
  // A record naming a machine past the handles comes from no machine here.
  if (r.requesterId >= MACHINES) {
    std::fprintf(stderr, "qzport: a negotiation record names machine %u; it is ignored\n", r.requesterId);
    return;
  }
  // The state goes to the machine the record names, not to the handle that received it, so one
  // handle's traffic can mark all the others.
  At(r.requesterId)->state = STATE_NEGOTIATED;
  if (n->init.onNegotiated) n->init.onNegotiated(n->work, r.requesterId);
  // Both addresses feed the changeover's list, where repeats are dropped; with no changeover in
  // progress the calls do nothing.
  NetIw_AddCollectedMac(r.requesterMac);
  NetIw_AddCollectedMac(r.serverMac);
}

// Queues every filled record not yet sent in this pass; false when the queue
// refused one (the next frame goes on from there).
static BOOL SendServerNegotiations(Handle *server) {
  for (u32 i = 0; i < MACHINES; i++) {
    Record *r = server->records[i];
    // If records 0 and 2 are filled and the queue refuses 2, passMask is left at 1; the next call
    // skips 0, sends 2 and then clears the mask.
    if (!r || !r->filled || (server->passMask >> i) & 1) continue;
    if (!NetSystem_QueueCommand(CMD_RECORD, r, sizeof *r, TRUE, NET_SERVER_ID, NET_ALL_MACHINES, TRUE)) return FALSE;
    server->passMask |= (u16)(1u << i);
  }
  server->passMask = 0;
  return TRUE;
}

// ---------------------------------------------------------------- forgetting

void NetHandle_RequestReply(u32 id) {
  Handle *s = Server();
  // Only machine 0 may ask for this. The request waits in the server handle until NetHandle_Update
  // has queued it.
  if (!s || NetSystem_GetNetId() != 0 || id >= MACHINES) return;
  s->forget[id] = {(u8)id, 1};
}

static void ForgetMachine(u32 id) {
  if (Handle *h = At(id)) ResetHandle(h);
  NetSystem_ForgetMachine(id);
}

// Clears the record so a new request is accepted, and the broadcast bit so the new record is sent
// out. Dropping passMask makes an unfinished pass start over. The id must be below 8.
static void ServerForget(u32 id) {
  Handle *s = Server();
  if (!s) return;
  s->passMask = 0;
  s->broadcastMask &= (u16)~(1u << id);
  if (s->records[id]) std::memset(s->records[id], 0, sizeof(Record));
}

// Does both halves locally, the machine's handle and the server's record; a received forget
// command does one half on each kind of handle.
void NetHandle_Forget(u32 id) {
  if (id >= MACHINES) {
    QJL_ASSERT(!"forgetting a machine past the handles");
    return;
  }
  ForgetMachine(id);
  ServerForget(id);
}

void NetHandle_RecvForget(s32, s32 size, const void *data, void *, void *handle) {
  Handle *h = Known(handle);
  if (!h || size < 1 || !data) return;
  const u32 id = ((const u8 *)data)[0];
  if (id >= MACHINES) {
    std::fprintf(stderr, "qzport: a request to forget machine %u is ignored\n", id);
    return;
  }
  if (h == Server()) ServerForget(id);
  else ForgetMachine(id);
}

// ---------------------------------------------------------------- timing

static void SetTiming(void *handle, u32 number, u32 mask) {
  Handle *h = Known(handle);
  if (!h) return;
  // Only the latest point is kept: setting another before the first was queued replaces it.
  h->sendTiming = (u16)number;
  h->timingMask = (u8)mask;
  // The update loop sends timing for machine handles alone, so the flag is not raised on the
  // server handle.
  if (h != Server()) h->timingPending = 1;
}

void NetHandle_SendTiming(void *handle, u32 number) { SetTiming(handle, number, 255); }
void NetHandle_SendTimingPair(void *handle, u32 number, u32 pair) {
  // The pair goes into the high byte: number 3 with pair 2 is 3 + 512 = 515. Mask 255 names all
  // eight machines.
  SetTiming(handle, number + (pair & 0xFF) * 256, 255);
}
void NetHandle_SendTimingPairToMachines(void *handle, u32 number, u32 pair, u32 clientMask) {
  SetTiming(handle, number + (pair & 0xFF) * 256, clientMask);
}

BOOL NetHandle_IsTimingRecv(void *handle, u32 number) {
  const Handle *h = Known(handle);
  return h && h->recvTiming == (u16)number;
}

BOOL NetHandle_IsTimingPairRecv(void *handle, u32 number, u32 pair) {
  const Handle *h = Known(handle);
  // An unknown handle counts as arrived here, whereas NetHandle_IsTimingRecv answers FALSE, so a
  // loop waiting on a pair ends when the handle is gone.
  return !h || h->recvTiming == (u16)(number + pair * 256);
}

// Notes the sender's request, then looks whether anyone is still awaited. With machines 0 and 1
// present and mask 255, the request of 0 stops at machine 1, whose mask is still 0; the later
// request of 1 matches both entries and raises release[1]. Only the last arrival's slot is raised,
// so one release goes out.
void NetHandle_RecvTimingFromMachine(s32 sender, s32 size, const void *data, void *, void *handle) {
  TimingTable *t = _pBaseWork;
  if (!t || Known(handle) != Server() || sender == (s32)NET_SERVER_ID) return;
  if (sender < 0 || sender >= (s32)MACHINES || size < 3 || !data) {
    std::fprintf(stderr, "qzport: a timing request from machine %d is bad; it is ignored\n", sender);
    return;
  }
  const u8 *p = (const u8 *)data;
  t->number[sender] = (u16)(p[0] | p[1] << 8);
  t->mask[sender] = p[2];
  const u16 number = t->number[sender];
  const u8 mask = p[2];
  for (u32 i = 0; i < MACHINES; i++) {
    const BOOL negotiated = Negotiated(At(i));
    if (!negotiated) {
      // A machine that is connected but not yet negotiated holds everyone back; an absent one is
      // skipped.
      if (NetSystem_IsMachineConnected(i)) return;
      continue;
    }
    // Machines with the same mask form one group and must show the same number. One with another
    // mask matters only if this mask names it.
    if (t->mask[i] == mask) {
      if (t->number[i] != number) return;
    } else if ((mask >> i) & 1) {
      return;
    }
  }
  t->release[sender] = 1;
}

void NetHandle_RecvTimingFromServer(s32, s32 size, const void *data, void *, void *handle) {
  Handle *h = Known(handle);
  if (!h || h == Server() || size < 2 || !data) return;
  const u8 *p = (const u8 *)data;
  h->recvTiming = (u16)(p[0] | p[1] << 8);
}

// ---------------------------------------------------------------- user data

void NetHandle_RecvData(s32 sender, s32 size, const void *data, void *, void *handle) {
  Handle *h = Known(handle);
  if (!h || h == Server() || !Sys()) return;
  if (sender < 0 || sender > 8 || size < 0 || (size && !data)) {
    std::fprintf(stderr, "qzport: user data from machine %d is ignored\n", sender);
    return;
  }
  Handle *to = At((u32)sender);
  if (!to) return;
  // The old data goes first in either case, so an empty packet clears what was held.
  FreeUserData(to);
  if (size == 0) return;
  to->userData = (u8 *)QJL_HeapAlloc(NetHeap(), (u32)size, FALSE);
  std::memcpy(to->userData, data, (size_t)size);
  to->userDataSize = (u32)size;
}

// ---------------------------------------------------------------- per frame

void NetHandle_Update(void) {
  QJL_Net *n = Sys();
  Handle *server = Server();
  if (!n || !server) return;
  const BOOL parent = NetSystem_GetNetId() == 0;
  if (parent)
    for (Forget &f : server->forget) {
      if (!f.pending) continue;
      const u8 msg[2] = {f.id, 1};
      // The flag falls only when the queue takes the command, so a full queue means another try
      // next frame. The sends below work the same way.
      if (NetSystem_QueueCommand(CMD_FORGET, msg, sizeof msg, FALSE, NET_SERVER_ID, NET_ALL_MACHINES, FALSE))
        f.pending = 0;
    }
  if (parent && _pBaseWork)
    for (u32 i = 0; i < MACHINES; i++) {
      if (!_pBaseWork->release[i]) continue;
      if (_pBaseWork->mask[i] == 0) {
        QJL_ASSERT(!"timing release to no machine");
        _pBaseWork->release[i] = 0;
        continue;
      }
      const u8 msg[2] = {(u8)_pBaseWork->number[i], (u8)(_pBaseWork->number[i] >> 8)};
      // The release goes to the machines in the request's mask, not only to the one whose slot was
      // raised.
      if (NetSystem_QueueCommand(CMD_RELEASE, msg, sizeof msg, FALSE, NET_SERVER_ID, _pBaseWork->mask[i], FALSE))
        _pBaseWork->release[i] = 0;
    }
  for (u32 i = 0; i < MACHINES; i++) {
    Handle *h = At(i);
    // A timing point set before negotiation stays pending and goes out once the handle is
    // negotiated.
    if (!Negotiated(h) || !h->timingPending) continue;
    const u8 msg[4] = {(u8)h->sendTiming, (u8)(h->sendTiming >> 8), h->timingMask, 0};
    if (NetSystem_QueueCommand(CMD_TIMING, msg, sizeof msg, FALSE, i, NET_ALL_MACHINES, FALSE)) h->timingPending = 0;
  }
  if (parent)
    for (u32 i = 0; i < MACHINES; i++) {
      const Record *r = server->records[i];
      if (!r || !r->filled || (server->broadcastMask >> i) & 1) continue;
      // One new record makes all filled records go out again, so a newcomer also learns of earlier
      // machines: when record 1 arrives after 0, the pass sends 0 and 1. A refused pass leaves the
      // bit clear and is resumed.
      if (SendServerNegotiations(server)) server->broadcastMask |= (u16)(1u << i);
    }
  Handle *own = Own();
  if (own && own->sendUserData && n->init.kind != NET_KIND_IRC_TO_WIRELESS) {
    if (n->init.getUserData && n->init.getUserDataSize) {
      if (NetSystem_QueueCommand(CMD_USER_DATA, n->init.getUserData(n->work), n->init.getUserDataSize(n->work), FALSE,
                                 NetSystem_GetNetId(), NET_ALL_MACHINES, FALSE))
        own->sendUserData = 0;
    } else {
      // Without both callbacks there is nothing to send, so the mark is dropped instead of being
      // tested each frame.
      own->sendUserData = 0;
    }
  }
}

} // namespace QZ_NS
