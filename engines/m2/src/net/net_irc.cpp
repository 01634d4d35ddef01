// The infrared device. Frames carry a 14-byte header (CRC, command, the two
// counters, both session ids, the service byte) before the payload; the two
// machines take strict turns, each frame acknowledging the other's last
// packet, and a side with nothing to say passes the turn with an empty frame.
#include <cstring>

#include "irc/irc_link.h"
#include "wm/wm.h"

#include "base/machine_mem.h"
#include "m2/assert.h"
#include "m2/main.h"
#include "m2/net_irc.h"
#include "m2/net_layer.h"
#include "m2/qjl_net.h"
#include "m2/random.h"

namespace QZ_NS {

namespace {

enum : u8 { FLAG_SEND_BLOCKED = 1 << 0, FLAG_PEER_SEEN = 1 << 1 };
// FIRST_DELIVERED must differ from the first packet's counter 0; otherwise that packet would count
// as a repeat and be dropped.
enum : u32 { LOST_FOR_GOOD = 0xFFFF, LINK_MODE = 3, FIRST_DELIVERED = 14 };

struct NetIrcSys {
  NetDevRecvFunc receiver;
  u8 frame[NETIRC_FRAME_MAX];
  u32 ownId;
  // 0 until the other machine's id is learnt, which is why no machine may use id 0 itself.
  u32 peerId;
  u32 timeout;
  // 0 while the link holds; otherwise the number of updates since it broke, which also drives the
  // recovery steps in NetIrc_Update.
  u32 lostFrames;
  // The last packet sent, kept whole: the caller's buffer may hold the next
  // one by the time a resend is due.
  u8 pending[NETIRC_PAYLOAD_LIMIT];
  // When null, the two service bytes must be equal.
  NetIrcPeerFilter peerFilter;
  u8 initialised;
  // Set by a received frame and cleared by sending; it keeps the two machines from transmitting at
  // once.
  u8 sendTurn;
  u8 flags;
  u8 isParent;
  u8 linkStarted;
  u8 pendingLength, pendingCommand, pendingCounter;
  // One packet may be unacknowledged at a time, and NetIrc_CanSend holds the next one back
  // meanwhile.
  u8 awaitingAck;
  // Runs from 0 to 15 and moves on only when the other side acknowledges the packet.
  u8 ownCounter;
  // Counter of the last packet the receiver accepted, sent back as the acknowledgement in each
  // frame.
  u8 lastDelivered;
  u8 resend;
  u8 error;
  u8 service;
  u8 tgid, partnerId;
};

} // namespace

QZ_MACHBSS static NetIrcSys sIrc;

static u32 Get32(const u8 *p) { return (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24; }
static void Put32(u8 *p, u32 v) {
  for (int i = 0; i < 4; i++) p[i] = (u8)(v >> (8 * i));
}

// Fills the header before `size` payload bytes already in place and sends.
static void SendFrame(u8 command, u8 counter, u32 size) {
  u8 *f = sIrc.frame;
  f[2] = command;
  // The acknowledgement is the high nibble and the frame's own counter the low one: delivered 14
  // and counter 0 give 0xE0.
  f[3] = (u8)(sIrc.lastDelivered << 4 | (counter & 15));
  Put32(f + 4, sIrc.ownId);
  Put32(f + 8, sIrc.peerId);
  f[12] = sIrc.service;
  f[13] = 0;
  // The sum starts after its own two bytes and covers the rest of header and payload, so both must
  // be complete by now.
  const u16 crc = getCRC16(f + 2, NETIRC_HEADER - 2 + size);
  f[0] = (u8)crc;
  f[1] = (u8)(crc >> 8);
  IrcLink_Send(f, NETIRC_HEADER + size, command);
}

static void InstallReceiver() { IrcLink_SetRecvCallback(NetIrc_RecvFrame); }

void NetIrc_Init(u32 timeout, u8 service) {
  std::memset(&sIrc, 0, sizeof sIrc);
  sIrc.timeout = timeout;
  sIrc.service = service;
  sIrc.tgid = (u8)WM_GetNextTgid();
  IrcLink_Reset(LINK_MODE);
  // The callback is installed after IrcLink_Reset, the same order the recovery in NetIrc_Update
  // follows.
  InstallReceiver();
  sIrc.ownId = QJL_RandomLC(0);
  // Id 0 stands for an unknown peer and frames from it are dropped, so a drawn 0 becomes 1.
  if (sIrc.ownId == 0) sIrc.ownId = 1;
}

void NetIrc_SetInitialized(void) {
  QJL_ASSERT(!sIrc.initialised);
  sIrc.initialised = 1;
}

BOOL NetIrc_IsInitialized(void) { return sIrc.initialised; }

void NetIrc_Exit(void) {
  if (sIrc.initialised) IrcLink_Close();
  sIrc.initialised = 0;
}

void NetIrc_SetRecvCallback(NetDevRecvFunc fn) { sIrc.receiver = fn; }
void NetDevIrc_SetTimeout(u32 frames) { sIrc.timeout = frames; }
void NetDevIrc_SetPeerFilter(NetIrcPeerFilter fn) { sIrc.peerFilter = fn; }

void NetIrc_StartLink(void) {
  sIrc.isParent = IrcLink_IsParent() ? 1 : 0;
  sIrc.partnerId = (u8)IrcLink_GetPeerId();
  sIrc.linkStarted = 1;
  sIrc.ownCounter = 0;
  sIrc.lastDelivered = FIRST_DELIVERED;
  // The parent waits and the other side opens, so exactly one of them starts with the turn.
  sIrc.sendTurn = sIrc.isParent ? 0 : 1;
}

void NetIrc_Send(const void *data, u32 size, u8 command) {
  QJL_ASSERT(sIrc.sendTurn);
  QJL_ASSERT(size < NETIRC_PAYLOAD_LIMIT);
  if (!sIrc.sendTurn || size >= NETIRC_PAYLOAD_LIMIT || (size && !data)) return;
  // The payload goes in first because SendFrame computes the sum over it.
  if (size) std::memcpy(sIrc.frame + NETIRC_HEADER, data, size);
  SendFrame(command, sIrc.ownCounter, size);
  if (size) std::memcpy(sIrc.pending, data, size);
  sIrc.pendingLength = (u8)size;
  sIrc.pendingCommand = command;
  // Kept apart from ownCounter because resends and empty frames after the acknowledgement still
  // carry this counter.
  sIrc.pendingCounter = sIrc.ownCounter;
  sIrc.awaitingAck = 1;
  sIrc.sendTurn = 0;
}

// Spends a turn no packet has used. A new packet must be handed to NetIrc_Send before this runs in
// the frame, or the turn is gone.
void NetIrc_SendPending(void) {
  if (!sIrc.sendTurn) return;
  if (sIrc.resend) {
    std::memcpy(sIrc.frame + NETIRC_HEADER, sIrc.pending, sIrc.pendingLength);
    // The resend keeps its old counter, so a receiver that already delivered the packet recognises
    // the repeat and only acknowledges it.
    SendFrame(sIrc.pendingCommand, sIrc.pendingCounter, sIrc.pendingLength);
    sIrc.resend = 0;
  } else {
    // Even without payload the header carries the acknowledgement, and the other side gets its
    // turn back.
    SendFrame(NETIRC_CMD_EMPTY, sIrc.pendingCounter, 0);
  }
  sIrc.sendTurn = 0;
}

// Frames from the other machine are outside input: anything that fails a
// check is dropped.
void NetIrc_RecvFrame(const u8 *frame, u32 size, u8 command) {
  // The turn comes back before any check, because even a damaged frame means the other side has
  // spent its turn; waiting for a good one would leave both silent.
  sIrc.sendTurn = 1;
  // A frame shorter than its header would be read past its end; no sender
  // makes a payload of NETIRC_PAYLOAD_LIMIT or more.
  if (!frame || size < NETIRC_HEADER || size >= NETIRC_HEADER + NETIRC_PAYLOAD_LIMIT) return;
  const u16 crc = (u16)(frame[0] | frame[1] << 8);
  if (crc != getCRC16(frame + 2, size - 2)) return;
  const u8 service = frame[12];
  if (sIrc.peerFilter ? !sIrc.peerFilter(sIrc.service, service) : service != sIrc.service) return;

  const u32 to = Get32(frame + 8), from = Get32(frame + 4);
  if (from == 0) return;  // no machine draws id 0
  if (to == sIrc.ownId && from == sIrc.peerId) {
    // The first frame in which both ids agree settles the pairing and takes the roles from the
    // link again.
    if (!(sIrc.flags & FLAG_PEER_SEEN)) {
      sIrc.isParent = IrcLink_IsParent() ? 1 : 0;
      sIrc.partnerId = (u8)IrcLink_GetPeerId();
      sIrc.flags |= FLAG_PEER_SEEN;
    }
  } else if (to == 0 && sIrc.peerId == 0) {
    // The peer knows nobody yet, so only its id is noted. The reply then carries both ids, and
    // since it acknowledges nothing new, a packet in the dropped frame is sent again.
    sIrc.peerId = from;
    return;
  } else if (to == sIrc.ownId && sIrc.peerId == 0) {
    // This machine was addressed by its own id before it knew the peer: the id is learnt and the
    // frame is processed in the same step.
    sIrc.peerId = from;
  } else {
    // Before the pairing is settled a stranger's frame clears the learnt id, so the meeting can
    // start over; afterwards strangers change nothing.
    if (!(sIrc.flags & FLAG_PEER_SEEN) && from != sIrc.peerId) sIrc.peerId = 0;
    return;
  }

  if (command >= NETIRC_CMD_IGNORED) return;
  const u8 acked = frame[3] >> 4, counter = frame[3] & 15;
  // While a resend is still due, the acknowledgement is not judged, since the repeated packet has
  // not gone out yet.
  if (sIrc.awaitingAck && !sIrc.resend) {
    if (acked == sIrc.ownCounter) {
      // Counters wrap within four bits, so 15 is followed by 0.
      sIrc.ownCounter = (u8)((sIrc.ownCounter + 1) & 15);
      sIrc.awaitingAck = 0;
    } else {
      sIrc.resend = 1;
    }
  }
  if (command == NETIRC_CMD_EMPTY) return;
  if (counter == sIrc.lastDelivered) return;  // a repeat: acknowledged above, not delivered again
  // The parent is machine 0 and the other machine 1, so this is the sender's id.
  const u32 netId = sIrc.isParent ? 1 : 0;
  // The counter is taken over only if the receiver accepted the payload. After a refusal the next
  // frame acknowledges the older counter, which makes the peer send the packet again.
  if (sIrc.receiver && sIrc.receiver(netId, frame + NETIRC_HEADER, size - NETIRC_HEADER)) sIrc.lastDelivered = counter;
}

static void GiveUp(BOOL atOnce) {
  sIrc.linkStarted = 0;
  sIrc.error = 1;
  // With a timeout of 0 the count is still 0 here; a nonzero value is what stops further updates
  // at the top of NetIrc_Update.
  if (atOnce) sIrc.lostFrames = LOST_FOR_GOOD;
  // With ids 0 and 1, one minus the own id is the other machine.
  NetHandle_Forget((u32)(1 - NetIrc_GetNetId()));
  IrcLink_Close();
}

// Watches the link once per frame. A break closes the device and starts the count; at
// NETIRC_LOST_RESET the device is reset, then polled until it links again or the count reaches the
// timeout.
void NetIrc_Update(void) {
  if (!sIrc.linkStarted && sIrc.lostFrames != 0 && sIrc.lostFrames >= sIrc.timeout) return;
  if (sIrc.lostFrames == 0) IrcLink_Poll();
  if (!sIrc.linkStarted) return;
  if (sIrc.lostFrames == 0) {
    if (IrcLink_IsLinked()) return;
    // A timeout of 0 allows no recovery: the first break ends the connection.
    if (sIrc.timeout == 0) {
      GiveUp(TRUE);
      return;
    }
    IrcLink_Close();
    sIrc.lostFrames = 1;
    return;
  }
  if (IrcLink_IsLinked()) {
    sIrc.lostFrames = 0;
    // Turns are dealt as at the start, since the frame in flight may have been lost. The counters
    // stay, so an unacknowledged packet sent again is not delivered twice.
    sIrc.sendTurn = sIrc.isParent ? 0 : 1;
    if (sIrc.awaitingAck) sIrc.resend = 1;
    return;
  }
  if (sIrc.lostFrames == NETIRC_LOST_RESET) {
    IrcLink_Reset(LINK_MODE);
    InstallReceiver();
  } else if (sIrc.lostFrames > NETIRC_LOST_RESET) {
    IrcLink_Poll();
  }
  if (sIrc.lostFrames >= sIrc.timeout) {
    GiveUp(FALSE);
    return;
  }
  // Only the parent calls out, once every NETIRC_LOST_RESET frames, while the other side just
  // polls.
  if (sIrc.isParent && sIrc.lostFrames % NETIRC_LOST_RESET == 0) IrcLink_Ping();
  sIrc.lostFrames++;
}

u8 NetIrc_GetSendTurn(void) { return sIrc.sendTurn; }

BOOL NetIrc_CanSend(void) {
  return sIrc.sendTurn && !(sIrc.flags & FLAG_SEND_BLOCKED) && sIrc.lostFrames == 0 && !sIrc.awaitingAck;
}

BOOL NetIrc_IsSendBlocked(void) { return (sIrc.flags & FLAG_SEND_BLOCKED) ? TRUE : FALSE; }
BOOL NetIrc_GetPeerSeen(void) { return (sIrc.flags & FLAG_PEER_SEEN) ? TRUE : FALSE; }
BOOL NetIrc_IsLinked(void) { return IrcLink_IsLinked() ? TRUE : FALSE; }
s32 NetIrc_GetNetId(void) { return sIrc.isParent ? 0 : 1; }

BOOL NetDevIrc_IsConnected(void) {
  if (IrcLink_IsLinked()) return TRUE;
  // A broken link still counts as connected while recovery has time left.
  if (sIrc.lostFrames < sIrc.timeout) return TRUE;
  // With a timeout of 0 the comparison above fails even for a count of 0, so that case is accepted
  // here until GiveUp raises the count.
  return sIrc.lostFrames == 0 && sIrc.timeout == 0;
}

BOOL NetIrc_IsError(void) {
  return sIrc.initialised && (sIrc.error || (sIrc.linkStarted && !NetDevIrc_IsConnected()));
}

// ---------------------------------------------------------------- the device table

static BOOL IrcInit(HeapID, void *net, void *, void *) {
  const QJL_Net *n = (const QJL_Net *)net;
  // The feature's command base doubles as the service byte, so without a filter machines of
  // different features ignore each other. No system means timeout 0 and service 0.
  NetIrc_Init(n ? n->init.ircTimeout : 0, n ? n->init.gameCommandBase : 0);
  NetIrc_SetInitialized();
  return TRUE;
}
static BOOL IrcBegin(void *) {
  IrcLink_Ping();
  return TRUE;
}
static s32 IrcUpdate(u32) {
  NetIrc_SendPending();
  return 0;
}
static BOOL IrcDisconnect(u32, u32) { return TRUE; }
static BOOL IrcEnd(void *) {
  NetIrc_Exit();
  return TRUE;
}
static BOOL IrcSend(const void *packet, u32 size, u32, NetDevCallback sent) {
  NetIrc_Send(packet, size, 0);
  // Success is reported at once; loss on the way is handled by the acknowledgement and the resend.
  if (sent) sent(TRUE);
  return TRUE;
}
static BOOL IrcSetRecvCallback(NetDevRecvFunc recv) {
  NetIrc_SetRecvCallback(recv);
  return TRUE;
}
static BOOL IrcIsInitialised() { return sIrc.initialised ? TRUE : FALSE; }
static BOOL IrcIsEnded() { return sIrc.initialised ? FALSE : TRUE; }
// Bits 0 and 1 stand for the two machines of an infrared link.
static u32 IrcGetConnectBits() { return NetDevIrc_IsConnected() ? 3 : 0; }
static s32 IrcGetNetId() { return NetDevIrc_IsConnected() ? NetIrc_GetNetId() : 0; }
static s32 IrcIsError() { return NetIrc_IsError(); }
static u32 IrcGetSendTurn(u32, u32) { return NetIrc_GetSendTurn() & 0xFF; }
static BOOL IrcStartLink() {
  NetIrc_StartLink();
  return TRUE;
}

// The entries are matched by position, so they must follow the order of NetDev's members; a null
// entry has to be tested before it is called.
QZ_MACHDATA NetDev NetDevIrcTable = {
    nullptr,                  // Prepare
    IrcInit,                  // Init
    IrcBegin,                 // Begin
    IrcUpdate,                // Update
    IrcDisconnect,            // Disconnect
    IrcEnd,                   // End
    nullptr,                  // ResetPipe
    nullptr, nullptr, nullptr,  // reserved
    nullptr,                  // GetBeaconData
    nullptr,                  // GetBeaconMac
    nullptr, nullptr,         // reserved
    nullptr,                  // HasBeacons
    nullptr,                  // SetConnectCallback
    nullptr,                  // StartParent
    nullptr,                  // StartScan
    nullptr,                  // StartChild
    nullptr,                  // StartMatch
    nullptr,                  // ConnectFriend
    nullptr,                  // Close
    nullptr,                  // IsDataSharing
    nullptr,                  // StepDataSharing
    nullptr,                  // GetRecvData
    IrcSend,                  // Send
    IrcSetRecvCallback,       // SetRecvCallback
    IrcIsInitialised,         // IsRunning
    NetDevIrc_IsConnected,    // IsConnected
    IrcIsEnded,               // IsEnded
    IrcIsInitialised,         // IsIdle
    IrcGetConnectBits,        // GetConnectBits
    IrcGetNetId,              // GetNetId
    nullptr,                  // GetSignalLevel
    IrcIsError,               // IsError
    nullptr,                  // SetDisconnectError
    nullptr,                  // CanConnectFriend
    nullptr,                  // IsVoiceChatEnabled
    nullptr,                  // GetLastNetId
    NetIrc_Update,            // Poll
    NetIrc_CanSend,           // CanSend
    IrcGetSendTurn,           // GetSendTurn
    NetIrc_GetPeerSeen,       // GetPeerSeen
    NetIrc_IsLinked,          // IsLinked
    NetIrc_IsSendBlocked,     // IsSendBlocked
    IrcStartLink,             // StartLink
    nullptr,                  // SetAcceptConnect
    nullptr,                  // StartSearch
    nullptr,                  // HoldScan
    NetDevIrc_SetTimeout,     // SetTimeout
    NetDevIrc_SetPeerFilter,  // SetPeerFilter
};

} // namespace QZ_NS
