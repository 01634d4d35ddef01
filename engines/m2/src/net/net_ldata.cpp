// Large transfers: a start header, pieces sized to the room left in the send
// ring each frame (queued without copying, so the sender's data must live
// until the send is done), an end header, and an acknowledgement after each
// piece when asked for. Pieces land straight in the receiver's buffer.
#include "m2/net_ldata.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "m2/assert.h"
#include "m2/heap.h"
#include "m2/net_command.h"
#include "m2/net_layer.h"
#include "m2/net_packet.h"
#include "m2/qjl_net.h"

namespace QZ_NS {

namespace {

enum : u32 { SLOTS = 8, ROOM_RESERVE = 16 };
// Refused: the last start announced more than the buffer holds.
enum : u8 { FLAG_COMPLETE = 1, FLAG_OWNED = 2, FLAG_REFUSED = 4 };

struct RecvSlot {
  u8 *buffer;
  u32 capacity;
  u32 expected;
  u32 received;
  u8 flags;
};

struct LdataWork {
  RecvSlot *slots[SLOTS];
  const u8 *data;
  u32 size;
  u32 mask;
  u8 fromServer;
  u8 done;
  u8 headerPending;
  u8 ackMode;
  u8 maySend;
  u8 ackPending;
  u32 sent;
  u8 header[4];  // the queued header is copied; this is its source
};

} // namespace

QZ_MACHBSS static LdataWork *netLdataWork;

// Sender 255 is the server, whose slot is 0; other ids past the slots have none.
static RecvSlot *SlotOf(s32 sender) {
  if (!netLdataWork) return nullptr;
  if (sender == (s32)NET_SERVER_ID) sender = 0;
  if (sender < 0 || sender >= (s32)SLOTS) return nullptr;
  return netLdataWork->slots[sender];
}

static RecvSlot *Slot(u32 index) {
  QJL_ASSERT(netLdataWork);
  RecvSlot *s = SlotOf((s32)index);
  QJL_ASSERT(s);
  return s;
}

void NetLdata_Init(HeapID heap, u32 ackMode) {
  QJL_ASSERT(!netLdataWork);
  if (netLdataWork) return;
  netLdataWork = (LdataWork *)QJL_HeapAlloc(heap, sizeof(LdataWork), TRUE);
  netLdataWork->ackMode = (u8)ackMode;
  netLdataWork->maySend = 1;
}

void NetLdata_Exit(void) {
  QJL_ASSERT(netLdataWork);
  if (!netLdataWork) return;
  for (u32 i = 0; i < SLOTS; i++)
    if (netLdataWork->slots[i]) NetLdata_FreeRecvBuffer(i);
  QJL_HeapFree(netLdataWork);
  netLdataWork = nullptr;
}

void NetLdata_StartSend(const void *data, u32 size, u32 mask, u32 fromServer) {
  LdataWork *w = netLdataWork;
  QJL_ASSERT(w && !w->data);
  if (!w || w->data) return;
  w->data = (const u8 *)data;
  w->size = size;
  w->mask = mask;
  w->fromServer = fromServer ? 1 : 0;
  w->sent = 0;
  w->headerPending = 1;
  w->done = 0;
}

BOOL NetLdata_IsSendDone(void) { return netLdataWork ? netLdataWork->done : 0; }

void NetLdata_SetRecvBuffer(u32 capacity, u32 index, HeapID heap, void *buffer) {
  QJL_ASSERT(netLdataWork);
  if (!netLdataWork || index >= SLOTS) return;
  QJL_ASSERT(!netLdataWork->slots[index]);
  if (netLdataWork->slots[index]) return;
  RecvSlot *s = (RecvSlot *)QJL_HeapAlloc(heap, sizeof(RecvSlot), TRUE);
  s->buffer = (u8 *)buffer;
  s->capacity = capacity;
  netLdataWork->slots[index] = s;
}

void NetLdata_FreeRecvBuffer(u32 index) {
  RecvSlot *s = Slot(index);
  if (!s) return;
  if (s->flags & FLAG_OWNED) QJL_HeapFree(s->buffer);
  QJL_HeapFree(s);
  netLdataWork->slots[index] = nullptr;
}

void *NetLdata_GetRecvBuffer(u32 index) {
  RecvSlot *s = Slot(index);
  return s ? s->buffer : nullptr;
}

u32 NetLdata_GetRecvSize(u32 index) {
  RecvSlot *s = Slot(index);
  return s ? s->received : 0;
}

BOOL NetLdata_IsRecvDone(u32 index) {
  RecvSlot *s = SlotOf((s32)index);
  return s && (s->flags & FLAG_COMPLETE) ? TRUE : FALSE;
}

// ---------------------------------------------------------------- sending

static void *SendHandle(const LdataWork *w) {
  return w->fromServer ? NetHandle_Get(NET_SERVER_ID) : NetHandle_GetOwn();
}

static BOOL QueueHeader(LdataWork *w, u32 kind, u32 size) {
  const u32 v = (size << 2) | (kind & 3);
  std::memcpy(w->header, &v, 4);
  return QJL_NetSendCommandToBits(SendHandle(w), w->mask, NET_LDATA_CMD_HEADER, 4, w->header, FALSE, TRUE, FALSE);
}

void NetLdata_Update(void) {
  LdataWork *w = netLdataWork;
  if (!w || !w->data || QJL_NetIsInitialized() != 1) return;
  if (w->headerPending) {
    if (QueueHeader(w, NET_LDATA_START, w->size)) w->headerPending = 0;
  } else if (w->sent < w->size) {
    if (w->maySend) {
      const s32 room = w->fromServer ? (s32)QJL_NetGetParentPacketSize() - NetSystem_GetMPRingUsed()
                                     : (s32)QJL_NetGetMaxSendSize() - NetSystem_GetSendRingUsed();
      const s32 budget = room - (s32)ROOM_RESERVE;
      if (budget > (s32)ROOM_RESERVE) {
        u32 piece = w->size - w->sent;
        if ((u32)budget < piece) piece = (u32)budget;
        if (QJL_NetSendCommandToBits(SendHandle(w), w->mask, NET_LDATA_CMD_PIECE, piece, w->data + w->sent, FALSE,
                                     TRUE, TRUE)) {
          w->sent += piece;
          if (w->ackMode) w->maySend = 0;
        }
      }
    }
  } else if (!w->done) {
    if (QueueHeader(w, NET_LDATA_END, w->size)) {
      w->done = 1;
      w->data = nullptr;
    }
  }
  if (w->ackPending && QueueHeader(w, NET_LDATA_ACK, 0)) w->ackPending = 0;
}

// ---------------------------------------------------------------- receiving

// The parent reads system commands a second time for its server handle,
// always after its own: that reading must not count the piece again.
static BOOL ForThisMachine(void *handle) {
  const QJL_Net *n = QJL_NetGetSys();
  if (handle == NetHandle_GetOwn()) return TRUE;
  return n && n->init.mpMode && handle != NetHandle_Get(NET_SERVER_ID);
}

void *NetLdata_GetRecvPtr(s32 sender, void *, s32 size) {
  RecvSlot *s = SlotOf(sender);
  if (!s || !s->buffer || size < 0 || (s->flags & FLAG_REFUSED)) return nullptr;
  // A piece past the capacity would write past the caller's buffer: dropped.
  if ((u64)s->received + (u64)size > s->capacity) {
    std::fprintf(stderr, "qzport: a large-data piece of %d bytes from machine %d overruns its buffer; it is dropped\n",
                 size, sender);
    return nullptr;
  }
  return s->buffer + s->received;
}

void NetLdata_RecvData(s32 sender, s32 size, const void *, void *, void *handle) {
  RecvSlot *s = SlotOf(sender);
  if (!s || !ForThisMachine(handle) || size < 0 || (s->flags & FLAG_REFUSED)) return;
  if ((u64)s->received + (u64)size > s->capacity) return;  // its place was refused
  s->received += (u32)size;
  if (netLdataWork->ackMode && sender != (s32)NetSystem_GetNetId()) netLdataWork->ackPending = 1;
}

void NetLdata_RecvHeader(s32 sender, s32 size, const void *data, void *, void *handle) {
  RecvSlot *s = SlotOf(sender);
  if (!s || !ForThisMachine(handle) || size < 4 || !data) return;
  u32 v;
  std::memcpy(&v, data, 4);
  const u32 total = v >> 2;
  switch (v & 3) {
  case NET_LDATA_START:
    s->received = 0;
    s->flags &= (u8)~(FLAG_COMPLETE | FLAG_REFUSED);
    s->expected = total;
    if (total > s->capacity) {
      // Cleared: no piece is placed and the end header cannot complete it.
      std::fprintf(stderr, "qzport: a large transfer of %u bytes from machine %d exceeds its buffer of %u; it is refused\n",
                   total, sender, s->capacity);
      s->expected = 0;
      s->flags |= FLAG_REFUSED;
    }
    break;
  case NET_LDATA_END:
    if (!(s->flags & FLAG_REFUSED) && s->received == s->expected) s->flags |= FLAG_COMPLETE;
    break;
  case NET_LDATA_ACK:
    if (sender != (s32)NetSystem_GetNetId()) netLdataWork->maySend = 1;
    break;
  default: break;
  }
}

} // namespace QZ_NS
