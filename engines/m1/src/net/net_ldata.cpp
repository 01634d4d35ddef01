// Streamed data: a start header, pieces sized from the send ring's spare
// room, an end header; in acknowledged mode each piece waits for another
// machine's acknowledgement.
#include "m1/net_ldata.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "m1/assert.h"
#include "m1/net_system.h"
#include "m1/qjl_net.h"

namespace QZ_NS {

namespace {

enum : u32 { CMD_PIECE = 14, CMD_HEADER = 15, SPARE = 16, SERVER_ID = 255 };
enum : u32 { KIND_START = 0, KIND_END = 1, KIND_ACK = 2 };

// One stream from one machine. The record belongs to this code, but the buffer stays the caller's:
// releasing the record does not release it.
struct NetLdataRecv {
  u8 *buffer;
  u32 capacity;
  u32 expected;
  u32 received;
  u8 complete;
};

// State for one outgoing stream and one incoming stream per machine. A non-null sendData marks a
// send in progress, so the data pointer itself serves as the busy flag.
struct NetLdata {
  NetLdataRecv *recv[NET_MAX_MACHINES];
  const u8 *sendData;
  u32 sendSize;
  u8 destination;
  u32 viaParent;
  u32 sendDone;
  u32 headerPending;
  u32 acknowledged;
  u32 maySendPiece;
  u32 ackPending;
  u32 sent;
};

} // namespace

QZ_MACHBSS static NetLdata *netLdataWork;

static void Assert(const char *what, int line) { QJL_DebugAssertFail(__FILE_NAME__, line, what); }

// Sender 255 shares the entry of machine 0. The result is null for an id out of range, for a
// machine without a registered buffer, or before NetLdata_Init.
static NetLdataRecv *Recv(s32 sender) {
  if (!netLdataWork) return nullptr;
  if (sender == (s32)SERVER_ID) sender = 0;
  return sender >= 0 && sender < (s32)NET_MAX_MACHINES ? netLdataWork->recv[sender] : nullptr;
}

void NetLdata_Init(HeapID heap, BOOL acknowledged) {
  if (netLdataWork) {
    Assert("streamed data already made", __LINE__);
    return;
  }
  netLdataWork = (NetLdata *)QJL_HeapAllocate(heap, sizeof(NetLdata), TRUE, __FILE_NAME__, __LINE__);
  netLdataWork->acknowledged = acknowledged ? 1 : 0;
  // The first piece has no earlier one to be acknowledged, so sending starts out permitted.
  netLdataWork->maySendPiece = 1;
}

void NetLdata_Exit(void) {
  if (!netLdataWork) {
    Assert("no streamed data", __LINE__);
    return;
  }
  for (NetLdataRecv *r : netLdataWork->recv)
    if (r) QJL_HeapFree(r);
  QJL_HeapFree(netLdataWork);
  netLdataWork = nullptr;
}

// The data is not copied: it must stay in place until NetLdata_IsSendDone reports true, and it
// must not be null, because NetLdata_Update takes null as nothing to send.
void NetLdata_StartSend(const void *data, u32 size, u32 destination, BOOL viaParent) {
  if (!netLdataWork || netLdataWork->sendData) {
    Assert(netLdataWork ? "a streamed send is in progress" : "no streamed data", __LINE__);
    return;
  }
  NetLdata *w = netLdataWork;
  w->sendData = (const u8 *)data;
  w->sendSize = size;
  w->destination = (u8)destination;
  w->viaParent = viaParent ? 1 : 0;
  w->headerPending = 1;
  w->sendDone = 0;
  w->sent = 0;
}

// A machine's entry must be released with NetLdata_FreeRecvBuffer before another buffer can be
// registered for it.
void NetLdata_SetRecvBuffer(u32 capacity, u32 sender, HeapID heap, void *buffer) {
  if (!netLdataWork || sender >= NET_MAX_MACHINES || netLdataWork->recv[sender]) {
    Assert("no room for a streamed receive", __LINE__);
    return;
  }
  NetLdataRecv *r = (NetLdataRecv *)QJL_HeapAllocate(heap, sizeof(NetLdataRecv), TRUE, __FILE_NAME__, __LINE__);
  r->buffer = (u8 *)buffer;
  r->capacity = capacity;
  netLdataWork->recv[sender] = r;
}

// The line is passed in so that an assertion names the calling function's position rather than
// this helper's.
static NetLdataRecv *Registered(u32 sender, int line) {
  NetLdataRecv *r = sender < NET_MAX_MACHINES ? Recv((s32)sender) : nullptr;
  if (!r) Assert("no streamed receive for the machine", line);
  return r;
}

void NetLdata_FreeRecvBuffer(u32 sender) {
  if (!Registered(sender, __LINE__)) return;
  QJL_HeapFree(netLdataWork->recv[sender]);
  netLdataWork->recv[sender] = nullptr;
}
void *NetLdata_GetRecvBuffer(u32 sender) {
  NetLdataRecv *r = Registered(sender, __LINE__);
  return r ? r->buffer : nullptr;
}
u32 NetLdata_GetRecvSize(u32 sender) {
  NetLdataRecv *r = Registered(sender, __LINE__);
  return r ? r->received : 0;
}
BOOL NetLdata_IsSendDone(void) { return netLdataWork && netLdataWork->sendDone; }
BOOL NetLdata_IsRecvDone(u32 sender) {
  NetLdataRecv *r = sender < NET_MAX_MACHINES ? Recv((s32)sender) : nullptr;
  return r && r->complete;
}

// ---------------------------------------------------------------- sending

static NetHandle *From() {
  return netLdataWork->viaParent ? NetHandle_Get(NET_ALL_MACHINES) : NetHandle_GetOwn();
}

// The kind takes the low two bits and the size the rest, so sizes must stay below 2^30. A start
// header for 1000 bytes is 4000, which the receiver splits into kind 0 and length 1000; the end
// header is plain 1.
static BOOL NetLdata_SendHeader(u32 kind) {
  const u32 word = (kind == KIND_START ? netLdataWork->sendSize * 4 : 0) + kind;
  return QJL_NetSendCommandToBits(From(), netLdataWork->destination, CMD_HEADER, 4, &word, FALSE, TRUE, FALSE);
}

static BOOL NetLdata_SendPiece(u32 length) {
  NetLdata *w = netLdataWork;
  return QJL_NetSendCommandToBits(From(), w->destination, CMD_PIECE, length, w->sendData + w->sent, FALSE, TRUE, TRUE);
}

// Each call sends at most one step of the stream: the start header, one piece or the end header. A
// step changes its state only after the send was accepted, so a refused one is repeated on the
// next call.
void NetLdata_Update(void) {
  NetLdata *w = netLdataWork;
  // Acknowledgements go out only beside a send of this machine's own.
  if (!w || !w->sendData || !QJL_NetIsInitialized()) return;
  if (w->headerPending) {
    if (NetLdata_SendHeader(KIND_START)) w->headerPending = 0;
  } else if (w->sent < w->sendSize && w->maySendPiece) {
    // Signed, because the ring may hold more than one packet's worth; the negative room then fails
    // the test below instead of turning into a huge size.
    const s32 room = w->viaParent ? (s32)QJL_NetGetSys()->init.parentPacketSize - (s32)NetSystem_GetMPRingUsed()
                                  : (s32)QJL_NetGetMachinePacketSize() - (s32)NetSystem_GetSendRingUsed();
    s32 n = room - (s32)SPARE;
    // Tested before the size is cut to what is left, so a short last piece can still go. With a
    // packet of 100 and 20 used, room is 80 and n is 64; if 30 bytes remain, 30 are sent.
    if (n > (s32)SPARE) {
      if ((u32)n > w->sendSize - w->sent) n = (s32)(w->sendSize - w->sent);
      if (NetLdata_SendPiece((u32)n)) {
        w->sent += (u32)n;
        if (w->acknowledged) w->maySendPiece = 0;
      }
    }
  } else if (w->sent >= w->sendSize && !w->sendDone) {
    if (NetLdata_SendHeader(KIND_END)) {
      w->sendDone = 1;
      // Frees the sender for the next NetLdata_StartSend, while sendDone stays set until that call
      // clears it.
      w->sendData = nullptr;
    }
  }
  if (w->ackPending && NetLdata_SendHeader(KIND_ACK)) w->ackPending = 0;
}

// ---------------------------------------------------------------- receiving

static BOOL Ours(NetHandle *handle) {
  const QJL_Net *n = QJL_NetGetSys();
  return handle == NetHandle_GetOwn() || (n && n->init.parentCentred);
}

// Pieces land only inside the registered buffer: one past its capacity has
// no place and is dropped by the transport.
void *NetLdata_GetRecvPtr(s32 sender, void *, s32 size) {
  NetLdataRecv *r = Recv(sender);
  // Summed in 64 bits so that a large size cannot wrap past the check. With a capacity of 100 and
  // 90 received, a piece of 20 gets no place.
  if (!r || size < 0 || (u64)r->received + (u64)size > r->capacity) return nullptr;
  return r->buffer + r->received;
}

// The bytes are already in the buffer at the place NetLdata_GetRecvPtr gave, so this just counts
// them. Its size check must match the one there, or the count would move past data that was not
// stored.
void NetLdata_RecvData(s32 sender, s32 size, const void *, void *, NetHandle *handle) {
  NetLdataRecv *r = Recv(sender);
  if (!r || !Ours(handle) || size < 0) return;
  if ((u64)r->received + (u64)size > r->capacity) return;
  r->received += (u32)size;
  // The machine's own pieces are not acknowledged; NetLdata_Update sends the reply later.
  if (netLdataWork->acknowledged && sender != NetSystem_GetNetId()) netLdataWork->ackPending = 1;
}

void NetLdata_RecvHeader(s32 sender, s32 size, const void *data, void *, NetHandle *handle) {
  NetLdataRecv *r = Recv(sender);
  // This also applies to acknowledgements: one from a machine without a registered receive buffer
  // is ignored, so an acknowledged sender needs a receive entry for the machine that answers.
  if (!r || !Ours(handle) || size != 4 || !data) return;
  u32 word;
  std::memcpy(&word, data, 4);
  const u32 kind = word & 3, length = word >> 2;
  switch (kind) {
    case KIND_START:
      if (length > r->capacity) {
        std::fprintf(stderr, "qzport: streamed data of %u bytes from machine %d passes its buffer of %u; it is not taken\n",
                     length, sender, r->capacity);
        return;
      }
      r->expected = length;
      r->received = 0;
      r->complete = 0;
      break;
    case KIND_END:
      // Complete means every announced byte was counted. If a piece was dropped the counts differ
      // and the flag stays clear; a stream of 0 bytes completes at once.
      if (r->received == r->expected) r->complete = 1;
      break;
    case KIND_ACK:
      // Lets the next piece go; an acknowledgement from this machine itself does not count.
      if (sender != NetSystem_GetNetId()) netLdataWork->maySendPiece = 1;
      break;
    default:
      break;
  }
}

} // namespace QZ_NS
