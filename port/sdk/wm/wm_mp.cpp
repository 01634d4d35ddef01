// MP exchange and data sharing.
#include <cstdio>
#include <cstring>

#include "math/math_bits.h"
#include "wm/wm.h"
#include "wm/wm_private.h"

// Starts, tunes and ends MP exchange, queues data on ports, and runs a four-set data-sharing ring
// on top of them. The start and parameter calls check the radio state, lay out a record by byte
// offset and hand it to the request functions; results come back later through callbacks. In data
// sharing the parent gathers one block per member into a set inside the caller's info memory and
// sends the completed set to the children, and a child answers a set it has read with its own
// block. MP must already be running when sharing starts, and the sharing calls hold the WMi lock
// while they touch the ring.
static u64 P(const void *p) { return (u64)(uintptr_t)p; }

static u16 StartMPWith(WMCallbackFunc callback, u16 *recvBuf, u16 recvSize, u16 *sendBuf, u16 sendSize,
                       const u8 (&tmp)[16]) {
  // This check comes first because the buffer size functions below return 0 outside the PARENT and
  // CHILD states, which would let undersized buffers through.
  if (u16 rc = WMi_CheckStates({WM_STATE_PARENT, WM_STATE_CHILD})) return rc;
  u8 *st = WMi_Status();
  // A nonzero AID means this side is a child, which may start MP only once its CHILD_DONE word is
  // 1.
  if (wm_get<u16>(st, WM_ST_AID) != 0 && wm_get<u16>(st, WM_ST_CHILD_DONE) != 1) return WM_ERRCODE_ILLEGAL_STATE;
  if (wm_get<u32>(st, WM_ST_MP_FLAG) == 1) return WM_ERRCODE_ILLEGAL_STATE;
  // The receive buffer is used as two equal halves that are each a multiple of 32 bytes, hence 64
  // here and 32 for the send buffer.
  if (recvSize % 64 || sendSize % 32) return WM_ERRCODE_INVALID_PARAM;
  if (wm_get<u16>(st, WM_ST_MP_IGNORE_SIZE) == 0 &&
      (recvSize < WM_GetMPReceiveBufferSize() || sendSize < WM_GetMPSendBufferSize()))
    return WM_ERRCODE_INVALID_PARAM;
  u8 r[80] = {};
  wm_set<u16>(r, 0, WM_APIID_START_MP);
  wm_set<void *>(r, 8, recvBuf);
  // The record carries the size of one half, so a 512-byte receive buffer is passed as 256.
  wm_set<u32>(r, 16, recvSize / 2u);
  wm_set<void *>(r, 24, sendBuf);
  wm_set<u32>(r, 32, sendSize);
  // The 16 parameter bytes sit at the end of the record, from 64 to 79.
  std::memcpy(r + 64, tmp, 16);
  return WMi_RequestRecord(WM_APIID_START_MP, callback, r, sizeof r);
}

extern "C" {

u16 WM_StartMP(WMCallbackFunc callback, u16 *recvBuf, u16 recvSize, u16 *sendBuf, u16 sendSize, u16 frequency) {
  u8 tmp[16] = {};
  // Mask 3 selects the two frequency words at offsets 4 and 6, the same pairing WM_SetMPFrequency
  // uses; the other parameter bytes stay zero.
  wm_set<u32>(tmp, 0, 3u);
  wm_set<u16>(tmp, 4, frequency);
  wm_set<u16>(tmp, 6, frequency);
  return StartMPWith(callback, recvBuf, recvSize, sendBuf, sendSize, tmp);
}

u16 WM_StartMPEx(WMCallbackFunc callback, u16 *recvBuf, u16 recvSize, u16 *sendBuf, u16 sendSize, u16 frequency,
                 u16 retry, u8 pollMode, u8 singlePacket, u8 fixFreq, u8 ignoreFatal) {
  u8 tmp[16] = {};
  u32 mask = 0x1E03;
  wm_set<u16>(tmp, 4, frequency);
  wm_set<u16>(tmp, 6, frequency);
  // The word at offset 8 is sent and selected only for a nonzero frequency. With frequency 0 the
  // fixFreq argument has no effect.
  if (fixFreq && frequency) {
    mask |= 4;
    wm_set<u16>(tmp, 8, frequency);
  }
  wm_set<u32>(tmp, 0, mask);
  wm_set<u16>(tmp, 10, retry);
  tmp[12] = pollMode;
  tmp[13] = singlePacket;
  tmp[14] = ignoreFatal;
  return StartMPWith(callback, recvBuf, recvSize, sendBuf, sendSize, tmp);
}

// Queues one packet. WM_ERRCODE_OPERATING means it was accepted, and the real outcome reaches the
// callback later, so callers must not treat that code as a failure.
u16 WM_SetMPDataToPortEx(WMCallbackFunc callback, void *arg, const void *data, u16 size, u16 destBitmap, u16 port,
                         u16 prio) {
  if (u16 rc = WMi_CheckStates({WM_STATE_MP_PARENT, WM_STATE_MP_CHILD})) return rc;
  if (!data) return WM_ERRCODE_INVALID_PARAM;
  u8 *st = WMi_Status();
  // A parent without children gets its own error code, which SendSet relies on to carry on with
  // the ring while nobody is connected.
  if (WMi_State() == WM_STATE_MP_PARENT && wm_get<u16>(st, WM_ST_CHILD_BITMAP) == 0) return WM_ERRCODE_NO_CHILD;
  // The data may not be the address the status block holds as its MP send data, and the size must
  // lie between 1 and WM_SIZE_MP_DATA_MAX.
  if (data == wm_ptr(st, WM_ST_MP_SEND_DATA) || size == 0 || size > WM_SIZE_MP_DATA_MAX)
    return WM_ERRCODE_INVALID_PARAM;
  // The callback travels in the slots instead of the callback table, so several sends can be
  // pending with different callbacks and arguments. WmReceiveFifo takes it back out of the result
  // record.
  return WMi_Request(WM_APIID_SET_MP_DATA, nullptr, {P(data), size, destBitmap, port, prio, P((void *)callback), P(arg)});
}

u16 WM_EndMP(WMCallbackFunc callback) {
  if (u16 rc = WMi_CheckStates({WM_STATE_MP_PARENT, WM_STATE_MP_CHILD})) return rc;
  if (wm_get<u32>(WMi_Status(), WM_ST_MP_FLAG) == 0) return WM_ERRCODE_ILLEGAL_STATE;
  return WMi_Request(WM_APIID_END_MP, callback, {});
}

// Takes a 28-byte parameter block whose first word is a mask of the fields to apply. A null block
// is sent as zeros, so its mask selects nothing.
u16 WM_SetMPParameter(WMCallbackFunc callback, const void *param) {
  if (u16 rc = WMi_CheckInitialized()) return rc;
  u8 r[32] = {};
  wm_set<u16>(r, 0, WM_APIID_SET_MP_PARAMETER);
  if (param) std::memcpy(r + 4, param, 28);
  return WMi_RequestRecord(WM_APIID_SET_MP_PARAMETER, callback, r, sizeof r);
}

// Builds a parameter block with up to two values. A setter with a single value passes the same
// offset twice, which writes the same word again and does no harm.
static u16 SetMPParam(WMCallbackFunc callback, u32 mask, u32 off1, u16 v1, u32 off2, u16 v2) {
  u8 p[28] = {};
  wm_set<u32>(p, 0, mask);
  wm_set<u16>(p, off1, v1);
  wm_set<u16>(p, off2, v2);
  return WM_SetMPParameter(callback, p);
}

u16 WM_SetMPFrequency(WMCallbackFunc cb, u16 f) { return SetMPParam(cb, 3, 4, f, 6, f); }
u16 WM_SetMPParentSize(WMCallbackFunc cb, u16 size) { return SetMPParam(cb, 8, 10, size, 10, size); }
u16 WM_SetMPChildSize(WMCallbackFunc cb, u16 size) { return SetMPParam(cb, 16, 12, size, 12, size); }
u16 WM_SetMPInterval(WMCallbackFunc cb, u16 p, u16 c) { return SetMPParam(cb, 0x60, 14, p, 16, c); }
u16 WM_SetMPTiming(WMCallbackFunc cb, u16 p, u16 c) { return SetMPParam(cb, 0x180, 18, p, 20, c); }

// The size limits are reported only in the PARENT or CHILD state before MP runs. Afterwards both
// size functions return 0, so callers must ask before WM_StartMP.
static bool MPSizesReadable() {
  const u16 s = WMi_State();
  return (s == WM_STATE_PARENT || s == WM_STATE_CHILD) && wm_get<u32>(WMi_Status(), WM_ST_MP_FLAG) == 0;
}

u32 WM_GetMPSendBufferSize(void) {
  if (!WMi_Status() || !MPSizesReadable()) return 0;
  // Rounds up to a multiple of 32: a limit of 100 gives 131 and, with the low five bits cleared,
  // 128.
  return (wm_get<u16>(WMi_Status(), WM_ST_MP_SEND_MAX) + 31u) & ~31u;
}

u32 WM_GetMPReceiveBufferSize(void) {
  if (!WMi_Status() || !MPSizesReadable()) return 0;
  const u8 *st = WMi_Status();
  const u32 r = wm_get<u16>(st, WM_ST_MP_RECV_MAX);
  // A child needs its limit plus 50 bytes, rounded up to 32 and doubled for the two halves. A
  // limit of 100 gives 181, then 160, then 320.
  if (wm_get<u16>(st, WM_ST_AID) != 0) return 2 * ((r + 81) & ~31u);
  const u32 e = wm_get<u16>(st, WM_ST_PP_MAX_ENTRY);
  // A parent needs a 10-byte head plus one record of limit + 12 per entry. With 2 entries and a
  // limit of 100 that is 234, rounded up to 256 and doubled to 512.
  return 2 * ((e * (r + 12) + 41) & ~31u);
}

// Returns a pointer into recvBuf, not a copy, so it is good only as long as that buffer keeps its
// contents. AID 0 is refused because this looks up children's records.
const void *WM_ReadMPData(const void *recvBuf, u16 aid) {
  u8 *st = WMi_Status();
  if (!st || !recvBuf || aid < 1 || aid > 15 || !(wm_get<u16>(st, WM_ST_CHILD_BITMAP) & (1u << aid))) return nullptr;
  return WMi_FindMPRecord(recvBuf, aid);
}

// Walks the records by the count and stride in the buffer's own head; the first record starts at
// byte 10 and holds its AID at offset 4. The first match wins, and null means the child has no
// record here.
const void *WMi_FindMPRecord(const void *recvBuf, u16 aid) {
  const u8 *b = (const u8 *)recvBuf;
  const u16 count = wm_get<u16>(b, 4), stride = wm_get<u16>(b, 6);
  for (u32 i = 0; i < count; i++) {
    const u8 *r = b + 10 + (size_t)i * stride;
    u16 a;
    std::memcpy(&a, r + 4, 2);
    if (a == aid) return r;
  }
  return nullptr;
}

// Returns 1 when the estimated exchange stays below 5120. Sizes 256 and 128 with 4 children give
// 1024 + 752 * 4 = 4032, so 1; with 6 children the sum is 5536, so 0.
int WMi_CheckMpPacketTimeRequired(u16 parentSize, u16 childSize, u8 children) {
  return (u32)parentSize * 4 + ((u32)childSize * 4 + 240) * children < 5120 ? 1 : 0;
}

void WMi_DebugPrintSendQueue(const void *queue) {
  const u8 *st = WMi_Status();
  if (!queue || !st) return;
  const u16 head = wm_get<u16>(queue, 0), tail = wm_get<u16>(queue, 2);
  std::printf("head = %d, tail = %d, ", head, tail);
  auto entry = [st](u16 i) { return st + WM_ST_SEND_QUEUE + 48u * i; };
  // The last entry of a queue must link to 0xFFFF, so a tail that links elsewhere is printed as
  // invalid.
  if (tail != 0xFFFF && tail < 32) std::printf("%s", wm_get<u16>(entry(tail), 0) == 0xFFFF ? "valid" : "invalid");
  std::printf("\n");
  // The walk follows the links from the head. The count n stops it after 32 entries even if the
  // links form a loop.
  for (u16 i = head, n = 0; i != 0xFFFF && i < 32 && n < 32; n++) {
    const u8 *e = entry(i);
    const u16 next = wm_get<u16>(e, 0);
    std::printf("queueData[%d] -> %d { port=%d, destBitmap=%x, size=%d } \n", i, next, wm_get<u16>(e, 2),
                wm_get<u16>(e, 4), wm_get<u16>(e, 6));
    i = next;
  }
}

void WMi_DebugPrintAllSendQueue(void) {
  const u8 *st = WMi_Status();
  if (!st) return;
  std::printf("== ready queue [2]\n");
  std::printf(" head: %d, tail: %d\n", wm_get<u16>(st, WM_ST_READY_QUEUE), wm_get<u16>(st, WM_ST_READY_QUEUE + 2));
}

}  // extern "C"

// ------------------------------------------------------------ data sharing

enum : u32 {
  // Four u16 sequence numbers, one per set, which is why the next field starts at 2056.
  DS_SEQ = 2048,
  // The write, send and read fields are set indexes that wrap from 3 to 0. The distance between
  // them tells which sets are being filled, sent or waiting to be read.
  DS_WRITE = 2056,
  DS_SEND = 2058,
  DS_READ = 2060,
  DS_GROUP = 2062,
  DS_DLEN = 2064,
  DS_MEMBERS = 2066,
  DS_SETLEN = 2068,
  DS_PORT = 2070,
  DS_DOUBLE = 2072,
  DS_LASTSEQ = 2074,
  DS_STATE = 2076,

  DS_OFF = 0,
  DS_READY = 1,
  DS_RESEND = 4,
  DS_ERROR = 5,
};

namespace {
// A view of the caller's info memory that owns nothing; copies share the same record, so const
// methods still change it. Each set begins with a bitmap word, then a word of the blocks received,
// then the blocks from byte 4.
struct Ds {
  u8 *b;
  u16 get(u32 off) const { return wm_get<u16>(b, off); }
  void set(u32 off, u16 v) const { wm_set<u16>(b, off, v); }
  u8 *setAt(u16 i) const { return b + (i & 3) * WM_DS_SET_SIZE; }
  // While a parent fills a set, its first word holds the AIDs still to deliver. When the set is
  // sent the same word becomes the group bitmap.
  u16 awaited(u16 i) const { return get((i & 3) * WM_DS_SET_SIZE); }
  void setAwaited(u16 i, u16 v) const { set((i & 3) * WM_DS_SET_SIZE, v); }
  void advance(u32 off) const { set(off, (u16)((get(off) + 1) & 3)); }
  bool dbl() const { return get(DS_DOUBLE) != 0; }
  void error() const { set(DS_STATE, DS_ERROR); }
};
u16 Next(u16 i) { return (u16)((i + 1) & 3); }
u16 Prev(u16 i) { return (u16)((i - 1) & 3); }
// Gives a member's block position as the number of group members with a lower AID. In group
// 0x000B, which is AIDs 0, 1 and 3, AID 3 gets position 2.
u32 Below(u16 group, u16 aid) { return MATH_CountPopulation(group & ((1u << aid) - 1)); }
}  // namespace

static void DsSendResult(void *arg);

// Sends set i to the connected members; false when the record failed.
static bool SendSet(const Ds &d, u16 i, u16 dest) {
  const u16 rc = WM_SetMPDataToPortEx(DsSendResult, d.b, d.setAt(i), d.get(DS_SETLEN), dest, d.get(DS_PORT), 1);
  // With no child connected no send result will come, so the set is counted as sent here. Without
  // this the parent's step would never find a set to read.
  if (rc == WM_ERRCODE_NO_CHILD) {
    d.set(DS_SEQ + 2 * (i & 3), 0xFFFF);
    d.advance(DS_SEND);
  } else if (rc != WM_ERRCODE_SUCCESS && rc != WM_ERRCODE_OPERATING) {
    d.error();
    return false;
  }
  return true;
}

// Files a member's block in the set being filled. A block from outside the group, or one that is
// no longer awaited, is dropped.
static void StoreBlock(const Ds &d, u16 aid, const void *data, u32 len) {
  const u16 group = d.get(DS_GROUP), bit = (u16)(1u << (aid & 15));
  if (aid > 15 || !(group & bit)) return;
  u16 i = d.get(DS_WRITE);
  if (!(d.awaited(i) & bit)) {
    // In double mode a member may be one set ahead, so its block goes into the next set if it has
    // already delivered to the current one.
    if (!d.dbl() || !(d.awaited(Next(i)) & bit)) return;
    i = Next(i);
  }
  const u32 dlen = d.get(DS_DLEN);
  u8 *place = d.setAt(i) + 4 + Below(group, aid) * dlen;
  // A long block is cut to the shared length and a short one is padded with zeros; null data
  // stores a block of zeros that still counts as received.
  const u32 n = data ? (len < dlen ? len : dlen) : 0;
  if (n) std::memcpy(place, data, n);
  std::memset(place + n, 0, dlen - n);
  d.setAwaited(i, (u16)(d.awaited(i) & ~bit));
  wm_set<u16>(d.setAt(i), 2, (u16)(wm_get<u16>(d.setAt(i), 2) | bit));
}

// Sends the current set once nobody is awaited, and does nothing before that, so callers can try
// it after any change. With flag set, bit 0 is left out of the group word, which makes the child
// take the set one step later.
static void SendDataSet(const Ds &d, bool flag) {
  const u16 i = d.get(DS_WRITE);
  if (d.awaited(i) != 0) return;
  const u16 k = WM_GetConnectedAIDs(), group = d.get(DS_GROUP), n = Next(i);
  // In double mode the next set may already hold early blocks, so the one after it is cleared
  // instead: from set 1 that is set 3.
  const u16 target = d.dbl() ? Next(n) : n;
  std::memset(d.setAt(target), 0, WM_DS_SET_SIZE);
  // The new set waits only for group members connected now, plus the parent itself as bit 0.
  d.setAwaited(target, (u16)(group & (k | 1)));
  d.set(DS_WRITE, n);
  // The awaited word is zero by now and is reused as the group word the children read, so this
  // must come after the check at the top.
  d.setAwaited(i, flag ? (u16)(group & ~1u) : group);
  SendSet(d, i, (u16)(k & group));
}

// The record a notice is for; null when there is none or the notice failed
// (which ends the record in error).
static Ds NoticeRecord(const u8 *n) {
  Ds d{(u8 *)wm_ptr(n, WM_PN_ARG)};
  if (d.b && wm_get<u16>(n, 2) != 0) {
    d.error();
    d.b = nullptr;
  }
  return d;
}

static void DsParentRecv(void *arg) {
  const u8 *n = (const u8 *)arg;
  const Ds d = NoticeRecord(n);
  if (!d.b) return;
  switch (wm_get<u16>(n, WM_PN_STATE)) {
  case WM_STATECODE_CONNECTED: SendDataSet(d, false); break;
  case WM_STATECODE_DISCONNECTED:
  case WM_STATECODE_DISCONNECTED_FROM_MYSELF: {
    // A child that has gone will not deliver, so its bit is taken out of the open sets; otherwise
    // the ring would wait for it forever.
    const u16 bit = (u16)(1u << (wm_get<u16>(n, WM_PN_AID) & 15)), i = d.get(DS_WRITE);
    d.setAwaited(i, (u16)(d.awaited(i) & ~bit));
    if (d.dbl()) d.setAwaited(Next(i), (u16)(d.awaited(Next(i)) & ~bit));
    SendDataSet(d, false);
    // Dropping the child may have completed both open sets, and the first call has moved the write
    // index on to the second.
    if (d.dbl()) SendDataSet(d, false);
    break;
  }
  case WM_STATECODE_PORT_RECV:
    StoreBlock(d, wm_get<u16>(n, WM_PN_AID), wm_ptr(n, WM_PN_DATA), wm_get<u16>(n, WM_PN_LENGTH));
    SendDataSet(d, false);
    break;
  default: break;
  }
}

static void DsChildRecv(void *arg) {
  const u8 *n = (const u8 *)arg;
  const Ds d = NoticeRecord(n);
  if (!d.b) return;
  if (wm_get<u16>(n, WM_PN_STATE) != WM_STATECODE_PORT_RECV) return;
  const u16 len = wm_get<u16>(n, WM_PN_LENGTH);
  const u8 *data = (const u8 *)wm_ptr(n, WM_PN_DATA);
  // Copies no more than one set holds, whatever length the packet reports.
  const u32 take = (len == d.get(DS_SETLEN) || len <= WM_DS_SET_SIZE) ? (u32)len : (u32)WM_DS_SET_SIZE;
  if (take < 4 || !data) return;
  u16 group;
  std::memcpy(&group, data, 2);
  // A set whose group word lacks this child's AID is not meant for it and does not enter the ring.
  if (!(group & (1u << (WM_GetAID() & 15)))) return;
  const u16 w = d.get(DS_WRITE);
  std::memcpy(d.setAt(w), data, take);
  d.set(DS_SEQ + 2 * w, (u16)(wm_get<u16>(n, WM_PN_SEQ) >> 1));
  d.advance(DS_WRITE);
}

// Completes a send. On the parent, success moves the send index, and this is what makes the set
// readable in WM_StepDataSharing.
static void DsSendResult(void *arg) {
  const u8 *r = (const u8 *)arg;
  u8 *info = (u8 *)wm_ptr(r, WM_PS_ARG);
  void *portArg = nullptr;
  WMCallbackFunc cb = WMi_PortCallback(wm_get<u16>(r, WM_PS_PORT), &portArg);
  // A result can arrive after sharing has ended or the port has been given to something else. The
  // record is touched only if the port still points to it with one of the two receivers.
  if (!info || portArg != info || (cb != DsParentRecv && cb != DsChildRecv)) return;
  Ds d{info};
  const u16 code = wm_get<u16>(r, 2);
  if (code == WM_ERRCODE_SUCCESS) {
    if (cb == DsParentRecv) {
      d.set(DS_SEQ + 2 * d.get(DS_SEND), (u16)(wm_get<u16>(r, WM_PS_SEQ) >> 1));
      d.advance(DS_SEND);
    }
  } else if (code == WM_ERRCODE_SEND_QUEUE_FULL) {
    // The child's step has already moved its send index, so it is taken back to reuse the same
    // buffer. The parent moves its index only on success and needs no such step.
    if (cb == DsChildRecv) d.set(DS_SEND, Prev(d.get(DS_SEND)));
    d.set(DS_STATE, DS_RESEND);
  } else {
    d.error();
  }
}

namespace {
// Holds the WMi lock until the end of the scope, so the early returns release it too.
struct Held {
  Held() { WMi_Lock(); }
  ~Held() { WMi_Unlock(); }
};
}  // namespace

extern "C" {

// Sets up the caller's record, which must hold WM_DS_INFO_SIZE bytes and stay in place until
// sharing ends. This side's own AID is added to the group even if the bitmap leaves it out.
u16 WM_StartDataSharing(void *info, u16 port, u16 aidBitmap, u16 dataLength, int doubleMode) {
  if (u16 rc = WMi_CheckStates({WM_STATE_MP_PARENT, WM_STATE_MP_CHILD})) return rc;
  if (!info || port >= WM_PORT_COUNT || aidBitmap == 0) return WM_ERRCODE_INVALID_PARAM;
  Held h;
  Ds d{(u8 *)info};
  const u16 aid = WM_GetAID();
  const bool child = aid != 0;
  const u16 k = child ? 1 : WM_GetConnectedAIDs();
  std::memset(d.b, 0, WM_DS_INFO_SIZE);
  d.set(DS_DLEN, dataLength);
  d.set(DS_PORT, port);
  d.set(DS_DOUBLE, doubleMode ? 1 : 0);
  const u16 group = (u16)(aidBitmap | (1u << (aid & 15)));
  const u32 members = MATH_CountPopulation(group);
  const u32 setLen = (u32)dataLength * members;
  d.set(DS_GROUP, group);
  d.set(DS_MEMBERS, (u16)members);
  // The blocks must leave room for the 4-byte head: 3 members with 100 bytes make 300, stored as a
  // set length of 304. A zero group marks the record as not started, so WM_EndDataSharing refuses
  // it.
  if (setLen >= 509) {
    d.set(DS_GROUP, 0);
    return WM_ERRCODE_INVALID_PARAM;
  }
  d.set(DS_SETLEN, (u16)(setLen + 4));
  d.set(DS_STATE, DS_READY);
  if (child) {
    // The child builds its answer in the set before the one it has just read: the first step reads
    // set 0 and sends from set 3, the next reads 1 and sends from 0.
    d.set(DS_SEND, 3);
    // Registering may deliver a kept packet to DsChildRecv before it returns, so the record has to
    // be complete at this point.
    WM_SetPortCallback(port, DsChildRecv, info);
    return WM_ERRCODE_SUCCESS;
  }
  for (u16 i = 0; i < 4; i++) d.setAwaited(i, (u16)(group & (k | 1)));
  WM_SetPortCallback(port, DsParentRecv, info);
  // The parent starts the cycle with one empty set, or two in double mode, for the children to
  // answer. Their received words are zero, so WM_GetSharedDataAddress finds no block in them.
  for (u16 i = 0; i < (d.dbl() ? 2 : 1); i++) {
    d.set(DS_WRITE, Next(d.get(DS_WRITE)));
    if (!SendSet(d, i, (u16)(k & group))) return WM_ERRCODE_FAILED;
  }
  return WM_ERRCODE_SUCCESS;
}

u16 WM_EndDataSharing(void *info) {
  if (!info) return WM_ERRCODE_INVALID_PARAM;
  Held h;
  Ds d{(u8 *)info};
  if (d.get(DS_GROUP) == 0) return WM_ERRCODE_ILLEGAL_STATE;
  // With the port callback gone, DsSendResult ignores results that are still on their way for this
  // record.
  WM_SetPortCallback(d.get(DS_PORT), nullptr, nullptr);
  d.set(DS_GROUP, 0);
  d.set(DS_STATE, DS_OFF);
  return WM_ERRCODE_SUCCESS;
}

// Call this repeatedly; success means receiveSet was filled and sendData taken. receiveSet must
// hold WM_DS_SET_SIZE bytes and sendData the shared length. On WM_ERRCODE_NO_DATASET the parent
// has not taken the data, so the caller should offer it again.
u16 WM_StepDataSharing(void *info, const void *sendData, void *receiveSet) {
  if (!info || !sendData || !receiveSet) return WM_ERRCODE_INVALID_PARAM;
  if (u16 rc = WMi_CheckStates({WM_STATE_MP_PARENT, WM_STATE_MP_CHILD})) return rc;
  Held h;
  Ds d{(u8 *)info};
  const u16 state = d.get(DS_STATE);
  if (state == DS_OFF) return WM_ERRCODE_ILLEGAL_STATE;
  if (state == DS_ERROR) return WM_ERRCODE_FAILED;
  const u32 dlen = d.get(DS_DLEN);
  const u16 group = d.get(DS_GROUP);
  if (WM_GetAID() != 0) {
    u16 result = WM_ERRCODE_NO_DATASET;
    bool resend = false;
    // The last answer did not fit in the send queue, so this step only sends again, using the data
    // passed now, and reads no set.
    if (state == DS_RESEND) {
      d.set(DS_STATE, DS_READY);
      resend = true;
    } else if (d.get(DS_READ) != d.get(DS_WRITE)) {
      const u16 r = d.get(DS_READ);
      if (d.awaited(r) & 1) {
        std::memcpy(receiveSet, d.setAt(r), WM_DS_SET_SIZE);
        d.set(DS_LASTSEQ, d.get(DS_SEQ + 2 * r));
        d.advance(DS_READ);
        resend = true;
        result = WM_ERRCODE_SUCCESS;
      } else {
        // Bit 0 is missing when the parent sent the set early. Setting it here lets the next step
        // read the set and also marks the parent's block as present.
        d.setAwaited(r, (u16)(d.awaited(r) | 1));
      }
    }
    if (resend) {
      // The answer is built 32 bytes into the set.
      u8 *buf = d.setAt(d.get(DS_SEND)) + 32;
      std::memcpy(buf, sendData, dlen);
      const u16 rc = WM_SetMPDataToPortEx(DsSendResult, info, buf, (u16)dlen, group, d.get(DS_PORT), 1);
      d.advance(DS_SEND);
      if (rc != WM_ERRCODE_SUCCESS && rc != WM_ERRCODE_OPERATING) {
        d.error();
        return WM_ERRCODE_FAILED;
      }
    }
    return result;
  }
  const u16 k = WM_GetConnectedAIDs();
  if (state == DS_RESEND) {
    d.set(DS_STATE, DS_READY);
    // The set that failed is the one before the write index, because SendDataSet moves that index
    // before it sends.
    if (!SendSet(d, Prev(d.get(DS_WRITE)), (u16)(k & group))) return WM_ERRCODE_FAILED;
  }
  u16 result = WM_ERRCODE_NO_DATASET;
  bool hold = false;
  if (d.get(DS_READ) != d.get(DS_SEND)) {
    const u16 r = d.get(DS_READ);
    // A set sent early lacks bit 0 in its group word; it is put back so the parent can find its
    // own block in the copy.
    d.setAwaited(r, (u16)(d.awaited(r) | 1));
    std::memcpy(receiveSet, d.setAt(r), WM_DS_SET_SIZE);
    d.set(DS_LASTSEQ, d.get(DS_SEQ + 2 * r));
    d.advance(DS_READ);
    result = WM_ERRCODE_SUCCESS;
    // In single mode with children connected, a first word of 1 means only the parent's own block
    // is missing. The set can then go out as soon as that block is stored.
    hold = !d.dbl() && k != 0 && d.awaited(d.get(DS_WRITE)) == 1;
  }
  SendDataSet(d, false);
  if (result == WM_ERRCODE_SUCCESS) {
    StoreBlock(d, 0, sendData, dlen);
    if (hold) SendDataSet(d, true);
  }
  return result;
}

// Returns a pointer into receiveSet, or null if the AID is not in the group or its block did not
// arrive. With 16-byte blocks, AID 3 in group 0x000B lies at 4 + 2 * 16 = 36.
void *WM_GetSharedDataAddress(void *info, void *receiveSet, u16 aid) {
  if (!info || !receiveSet || aid > 15) return nullptr;
  const u8 *s = (const u8 *)receiveSet;
  const u16 group = wm_get<u16>(s, 0), received = wm_get<u16>(s, 2), bit = (u16)(1u << aid);
  if (!(group & bit) || !(received & bit)) return nullptr;
  // The group word came from a peer: a block it places past the set is none.
  const u32 dlen = wm_get<u16>(info, DS_DLEN), at = 4 + Below(group, aid) * dlen;
  if (at + dlen > WM_DS_SET_SIZE) return nullptr;
  return (u8 *)receiveSet + at;
}

}  // extern "C"
