// Engine M1's infrared link. The transmitter hands over whatever arrived, so
// every received frame is outside input: its length and checksum are checked
// before any field is read, and data frames count only from the linked peer.
#include "m1/irc_link.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/frame_hooks.h"
#include "m1/offline.h"

namespace QZ_NS {

namespace {

// Builds and checks link frames and runs the handshake that joins two units. Ping sends a lone
// connect byte, the other side answers, the first confirms, and each then marks itself linked.
// Poll drives this, taking in one frame per call, and hands data to the callback. The functions
// share sLink, so Reset comes first, and Poll has to run regularly because it alone reads frames
// and notices the timeout.
enum : u32 { STATE_IDLE = 0, STATE_REQUESTED = 1, STATE_ANSWERED = 2, STATE_INITIATOR = 3, STATE_RESPONDER = 4 };
enum : u32 { TIMEOUT_MS = 100, REASON_LOCAL = 0, NO_PEER = 255 };

struct IrcLinkWork {
  // Received and sent frames apart: a data function may send while it reads.
  u8 received[IRCLINK_FRAME_MAX];
  u8 sent[IRCLINK_FRAME_MAX];
  u64 lastActivity;
  IrcLinkDataFunc dataFn;
  u32 state, linked, connecting, parent, discard, errors;
  u8 unitId, peerId;
};

} // namespace

QZ_OVLBSS(0015) static IrcLinkWork sLink;

static u16 Get16(const u8 *p) { return (u16)(p[0] | p[1] << 8); }

// Even-indexed bytes count as high bytes and odd ones as low, starting from 128. Bytes 2 and 3
// hold the sum itself and count as zero, so sender and receiver can both run this on a full frame.
// A four-byte frame starting 0x10, 0x02 gives 0x80 + 0x1000 + 0x02 = 0x1082.
u16 IrcLink_Checksum(const u8 *frame, u32 size) {
  u32 sum = 128;
  for (u32 i = 0; i < size; i++) {
    const u32 b = (i == 2 || i == 3) ? 0 : frame[i];
    sum += (i & 1) ? b : b << 8;
  }
  sum = (sum >> 16) + (sum & 0xFFFF);
  sum = (sum >> 16) + sum;
  return (u16)sum;
}

void IrcLink_ClearState(void) {
  sLink.state = STATE_IDLE;
  sLink.linked = sLink.connecting = sLink.parent = sLink.discard = sLink.errors = 0;
}

void IrcLink_SetUnitId(u8 unitId) { sLink.unitId = unitId; }

void IrcLink_Reset(u8 unitId) {
  IrcLinkHw_Init();
  IrcLinkHw_Receive(sLink.received);
  IrcLink_ClearState();
  IrcLink_SetUnitId(unitId);
  sLink.peerId = NO_PEER;
  sLink.dataFn = nullptr;
}

void IrcLink_SetRecvCallback(IrcLinkDataFunc fn) { sLink.dataFn = fn; }

void IrcLink_SendFrame(const void *data, u32 length, u8 command, u8 unitId) {
  if (length > IRCLINK_PAYLOAD_MAX || (length && !data)) return;
  u8 *f = sLink.sent;
  f[0] = command;
  f[1] = unitId;
  f[2] = f[3] = 0;
  if (length) std::memmove(f + IRCLINK_HEADER, data, length);
  const u32 size = length + IRCLINK_HEADER;
  // The sum is taken over the plain bytes and stored low byte first, as Get16 reads it; masking
  // comes last and covers the sum too.
  const u16 sum = IrcLink_Checksum(f, size);
  f[2] = (u8)sum;
  f[3] = (u8)(sum >> 8);
  for (u32 i = 0; i < size; i++) f[i] ^= IRCLINK_MASK;
  IrcLinkHw_Send(f, size);
}

void IrcLink_Send(const void *data, u32 length, u8 command) {
  if (sLink.linked) IrcLink_SendFrame(data, length, command, sLink.unitId);
}

static void SendEmpty(u8 command) { IrcLink_SendFrame(nullptr, 0, command, sLink.unitId); }

void IrcLink_Ping(void) {
  if (sLink.linked || sLink.connecting) return;
  // This byte bypasses SendFrame, so it is masked here and carries no header or checksum.
  const u8 request = IRCLINK_CONNECT ^ IRCLINK_MASK;
  IrcLinkHw_Send(&request, 1);
  sLink.connecting = 1;
  sLink.state = STATE_REQUESTED;
  sLink.lastActivity = PORT_GetTick();
}

void IrcLink_Disconnect(u32 reason) {
  // The notice must go out before ClearState wipes linked and parent. The parent side, and any
  // nonzero reason such as the timeout's, end the link silently.
  if (sLink.linked && !sLink.parent && reason == REASON_LOCAL) SendEmpty(IRCLINK_DISCONNECT);
  IrcLink_ClearState();
}

void IrcLink_Close(void) {
  IrcLink_Disconnect(REASON_LOCAL);
  IrcLinkHw_Shutdown();
}

BOOL IrcLink_IsLinked(void) { return sLink.linked != 0; }
BOOL IrcLink_IsParent(void) { return sLink.parent != 0; }
u8 IrcLink_GetPeerId(void) { return sLink.peerId; }

static void CountError(void) {
  sLink.discard = 1;
  sLink.errors++;
}

static BOOL CheckTimeout(void) {
  if (!sLink.linked && !sLink.connecting) return FALSE;
  // Ticks become milliseconds by 64 / 33514, so the limit of 100 is reached at 52366 ticks.
  const u64 ms = (PORT_GetTick() - sLink.lastActivity) * 64 / 33514;
  if (ms < TIMEOUT_MS) return FALSE;
  IrcLink_Disconnect(1);
  sLink.connecting = 0;
  return TRUE;
}

static void LinkUp(void) {
  sLink.linked = 1;
  sLink.discard = 0;
  sLink.connecting = 0;
}

BOOL IrcLink_Poll(void) {
  const s32 got = IrcLinkHw_Receive(sLink.received);
  u8 *f = sLink.received;
  // Lengths the transmitter could not have carried count as nothing too.
  u32 n = (got < 0 || (u32)got > IRCLINK_FRAME_MAX) ? 0 : (u32)got;
  // A lone byte is accepted only as a connect request while unlinked; two or three bytes cannot
  // hold the checksum.
  if (n == 1 && (sLink.linked || f[0] != IRCLINK_CONNECT)) n = 0;
  if (n == 2 || n == 3) n = 0;
  if (n == 0) return CheckTimeout();

  if (n > 1 && Get16(f + 2) != IrcLink_Checksum(f, n)) {
    if (sLink.linked) CountError();
    return FALSE;
  }
  sLink.lastActivity = PORT_GetTick();
  const u8 command = f[0];
  const BOOL single = n == 1;
  if (command < IRCLINK_DATA_LIMIT && (!sLink.linked || f[1] != sLink.unitId)) return FALSE;

  switch (command) {
    case IRCLINK_CONNECT:
      // Both sides pinged at once: this one gives up its own request and answers. Its connecting
      // flag is still set, so the block below is skipped.
      if (sLink.state == STATE_REQUESTED) {
        sLink.state = STATE_ANSWERED;
        SendEmpty(IRCLINK_ANSWER);
      }
      if (!sLink.connecting) {
        sLink.connecting = 1;
        sLink.state = STATE_ANSWERED;
        sLink.parent = 0;
        if (single || sLink.linked) {
          SendEmpty(IRCLINK_ANSWER);
          // A connect request on a live link restarts the handshake. CountError sets discard,
          // which holds back data until LinkUp clears it.
          if (sLink.linked) CountError();
        }
      }
      break;
    case IRCLINK_ANSWER:
      if (sLink.state != STATE_REQUESTED) break;
      sLink.state = STATE_INITIATOR;
      sLink.parent = 1;
      sLink.peerId = f[1];
      // The link forms only if both units use the same id; otherwise no confirm is sent and the
      // attempt is left to the timeout.
      if (sLink.peerId == sLink.unitId) {
        SendEmpty(IRCLINK_CONFIRM);
        LinkUp();
      }
      break;
    case IRCLINK_CONFIRM:
      if (sLink.state != STATE_ANSWERED) break;
      sLink.state = STATE_RESPONDER;
      sLink.peerId = f[1];
      LinkUp();
      break;
    case IRCLINK_ERROR: CountError(); break;
    default:
      if (!sLink.discard && sLink.linked && sLink.dataFn)
        sLink.dataFn(f + IRCLINK_HEADER, n - IRCLINK_HEADER, command, f[1]);
      break;
  }
  return FALSE;
}

} // namespace QZ_NS
