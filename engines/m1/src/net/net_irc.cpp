// The infrared net device. Packets carry a 14-byte header (CRC, command, the
// two sequences, both instance ids, the service) before the data; the two
// consoles take strict turns, and a side with nothing to say passes the turn
// with an empty acknowledgement. Received packets come from the other
// console: every field is checked before it is used.
#include "m1/net_irc.h"

#include <cstring>

#include "base/machine_mem.h"
#include "m1/assert.h"
#include "m1/irc_link.h"
#include "m1/main.h"
#include "m1/net_handle.h"
#include "m1/std.h"

namespace QZ_NS {

namespace {

// Sequences start at 0 and have four bits. FIRST_RECEIVED is 14, so a first packet numbered 0 is
// not taken for a repeat, nor an opening packet for an acknowledgement of it.
enum : u32 { UNIT_ID = 3, FIRST_RECEIVED = 14, O_CRC = 0, O_COMMAND = 2, O_SEQUENCE = 3, O_FROM = 4, O_TO = 8, O_SERVICE = 12 };

struct NetIrcWork {
  NetIrcRecvFunc receiver;
  u8 packet[NETIRC_HEADER + NETIRC_DATA_MAX];
  // Zero until the other console's instance is known, and sent as zero until then.
  u32 peerInstance;
  u32 retryLimit;
  // Zero while the link is steady; during a loss it counts the passes of NetIrc_Update.
  u32 retries;
  // The last data sent, kept whole: the caller's buffer may hold the next
  // packet by the time a resend is due.
  u8 pending[NETIRC_DATA_MAX];
  u32 pendingLength;
  // pendingSequence is the number the kept packet first went out with, so a resend can be
  // recognised as a repeat.
  u8 pendingCommand, pendingSequence;
  NetIrcPeerFilter peerFilter;
  // Drawn at random in NetIrc_Init and never 0 after it, since 0 in a packet means an unknown
  // console.
  u32 ownInstance;
  u8 initialised, sendTurn, peerSeen, parent, linking, awaitingAck;
  u8 ownSequence, lastReceived, resend, error, peerId, service;
};

} // namespace

QZ_OVLBSS(0015) static NetIrcWork sIrc;
// Kept outside sIrc, so NetIrc_Init does not clear it, though it does clear the receiver that
// leads here.
QZ_OVLBSS(0015) static void (*sDeviceReceiver)(u32 netId, const void *packet, u32 size);

static void Assert(const char *what, int line) { QJL_DebugAssertFail(__FILE_NAME__, line, what); }

// Puts the value together byte by byte, low byte first, so the packet need not be aligned.
static u32 Get32(const u8 *p) { return (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24; }
static void Put32(u8 *p, u32 v) {
  for (int i = 0; i < 4; i++) p[i] = (u8)(v >> (8 * i));
}

// Called after each IrcLink_Reset in this device, so that frames reach NetIrc_OnFrame again.
static void LinkReceiver() { IrcLink_SetRecvCallback(NetIrc_OnFrame); }

// Clears the whole state, so the receive callback and the peer filter have to be set after this
// call.
void NetIrc_Init(u32 retryLimit, u8 service) {
  std::memset(&sIrc, 0, sizeof sIrc);
  sIrc.retryLimit = retryLimit;
  IrcLink_Reset(UNIT_ID);
  LinkReceiver();
  sIrc.ownInstance = QJL_RandomLC(0);
  if (sIrc.ownInstance == 0) sIrc.ownInstance = 1;
  sIrc.service = service;
}

void NetIrc_SetInitialized(void) {
  if (sIrc.initialised) Assert("infrared device initialised twice", __LINE__);
  sIrc.initialised = 1;
}

BOOL NetIrc_IsInitialized(void) { return sIrc.initialised; }

void NetIrc_Exit(void) {
  if (sIrc.initialised) IrcLink_Close();
  sIrc.initialised = 0;
}

void NetIrc_RefreshRole(void) {
  sIrc.parent = IrcLink_IsParent() ? 1 : 0;
  sIrc.peerId = IrcLink_GetPeerId();
}

// The child gets the first turn and the parent waits, so the two do not start by talking at once.
// The role is read afresh before it decides this.
BOOL NetIrc_StartLink(void) {
  NetIrc_RefreshRole();
  sIrc.linking = 1;
  sIrc.ownSequence = 0;
  sIrc.lastReceived = FIRST_RECEIVED;
  sIrc.sendTurn = sIrc.parent ? 0 : 1;
  return sIrc.parent;
}

void NetIrc_SendPacket(const void *data, u32 length, u8 command, u8 sequence) {
  if (length > NETIRC_DATA_MAX) Assert("infrared packet too long", __LINE__);
  if (length > NETIRC_DATA_MAX || (length && !data)) return;
  u8 *p = sIrc.packet;
  p[O_COMMAND] = command;
  p[O_SEQUENCE] = sequence;
  Put32(p + O_FROM, sIrc.ownInstance);
  Put32(p + O_TO, sIrc.peerInstance);
  p[O_SERVICE] = sIrc.service;
  p[13] = 0;
  // The data may already lie in the packet buffer, and memmove allows for the overlap.
  if (length) std::memmove(p + NETIRC_HEADER, data, length);
  // The check covers what follows its own two bytes, so it is worked out last: with 4 bytes of
  // data that is 12 + 4 = 16 bytes.
  const u16 crc = getCRC16(p + O_COMMAND, NETIRC_HEADER - 2 + length);
  p[O_CRC] = (u8)crc;
  p[O_CRC + 1] = (u8)(crc >> 8);
  IrcLink_Send(p, NETIRC_HEADER + length, command);
}

// Sends new data and gives the turn away. The sequence byte has the last number received above and
// our own below: 14 and 0 make 0xE0. A copy is kept for a resend until the other side acknowledges
// the number.
void NetIrc_Send(const void *data, u32 length, u8 command) {
  if (!sIrc.sendTurn) Assert("infrared send out of turn", __LINE__);
  if (!sIrc.sendTurn || length > NETIRC_DATA_MAX || (length && !data)) return;
  NetIrc_SendPacket(data, length, command, (u8)(sIrc.lastReceived << 4 | sIrc.ownSequence));
  if (length) std::memcpy(sIrc.pending, data, length);
  sIrc.pendingLength = length;
  sIrc.pendingCommand = command;
  sIrc.pendingSequence = sIrc.ownSequence;
  sIrc.awaitingAck = 1;
  sIrc.sendTurn = 0;
}

// Uses up a turn that no data has taken. A resend keeps its old number but carries the newest
// acknowledgement; otherwise an empty packet goes out, because the other side cannot speak until
// it hears from us.
void NetIrc_SendPending(void) {
  if (!sIrc.sendTurn) return;
  if (sIrc.resend) {
    NetIrc_SendPacket(sIrc.pending, sIrc.pendingLength, sIrc.pendingCommand,
                      (u8)(sIrc.lastReceived << 4 | sIrc.pendingSequence));
    sIrc.resend = 0;
  } else {
    NetIrc_SendPacket(nullptr, 0, NETIRC_CMD_EMPTY, (u8)(sIrc.lastReceived << 4 | sIrc.pendingSequence));
  }
  sIrc.sendTurn = 0;
}

void NetIrc_OnFrame(const u8 *packet, u32 size, u8 command, u8) {
  // The turn comes back with any frame, even one refused below. If a damaged frame did not return
  // it, both sides would wait for each other.
  sIrc.sendTurn = 1;
  // Shorter than the header would be read past; the link carries no more
  // than its largest frame.
  if (!packet || size < NETIRC_HEADER || size > NETIRC_FRAME_MAX) return;
  if ((u16)(packet[O_CRC] | packet[O_CRC + 1] << 8) != getCRC16(packet + O_COMMAND, size - 2)) return;
  if (packet[O_COMMAND] != command) return;
  const u8 service = packet[O_SERVICE];
  // A filter, once set, replaces the plain rule that both services must be equal.
  if (sIrc.peerFilter ? !sIrc.peerFilter(sIrc.service, service) : service != sIrc.service) return;

  const u32 to = Get32(packet + O_TO), from = Get32(packet + O_FROM);
  if (from == 0) return;  // no console draws instance 0
  // Consoles 7 and 9 meet like this: 7 sends to 0 and 9 notes it. 9 answers to 7, which learns 9
  // and goes on at once. The next packet from 7 is addressed to 9 and matches here, which marks
  // the peer as seen.
  if (to == sIrc.ownInstance && from == sIrc.peerInstance) {
    if (!sIrc.peerSeen) {
      NetIrc_RefreshRole();
      sIrc.peerSeen = 1;
    }
  } else if (to == 0 && sIrc.peerInstance == 0) {
    sIrc.peerInstance = from;
    return;
  } else if (to == sIrc.ownInstance && sIrc.peerInstance == 0) {
    sIrc.peerInstance = from;
  } else {
    // Before the peer is confirmed, a different console clears the choice and the meeting starts
    // over. After that, strangers are just ignored.
    if (!sIrc.peerSeen && from != sIrc.peerInstance) sIrc.peerInstance = 0;
    return;
  }

  if (command >= NETIRC_CMD_LINK) return;
  const u8 acked = packet[O_SEQUENCE] >> 4, sequence = packet[O_SEQUENCE] & 15;
  if (sIrc.awaitingAck && !sIrc.resend) {
    // The other side repeats the number it last took. If that is ours, the packet arrived and the
    // number moves on, 15 going back to 0. An older number means that it was lost, and
    // NetIrc_SendPending sends it again.
    if (acked == sIrc.ownSequence) {
      sIrc.ownSequence = (u8)((sIrc.ownSequence + 1) & 15);
      sIrc.awaitingAck = 0;
    } else {
      sIrc.resend = 1;
    }
  }
  // A repeated number means that our acknowledgement was lost. The data was already delivered, so
  // it is dropped here, and our next packet acknowledges it again.
  if (command == NETIRC_CMD_EMPTY || sequence == sIrc.lastReceived) return;
  // The number moves on only if the receiver accepts the packet; a refused one stays
  // unacknowledged, so the other side sends it again.
  if (sIrc.receiver && sIrc.receiver((u32)NetIrc_GetSenderNetId(), packet + NETIRC_HEADER, size - NETIRC_HEADER))
    sIrc.lastReceived = sequence;
}

static void GiveUp(void) {
  sIrc.linking = 0;
  sIrc.error = 1;
  sIrc.retries = NETIRC_GIVEN_UP;
  // There are just the ids 0 and 1, so 1 minus our own is the other console.
  NetHandle_Forget((u32)(1 - NetIrc_GetNetId()));
  IrcLink_Close();
}

// Watches the link. A loss closes it and starts the count, NETIRC_RESET_AT passes later the link
// is set up anew, and from then on it is polled until it returns or the limit is reached. Before
// the reset the passes do nothing but look and count.
void NetIrc_Update(void) {
  if (!sIrc.linking && sIrc.retryLimit != 0 && sIrc.retries >= sIrc.retryLimit) return;
  if (sIrc.retries == 0) IrcLink_Poll();
  if (!sIrc.linking) return;
  if (sIrc.retries == 0) {
    if (IrcLink_IsLinked()) return;
    // A limit of 0 means no second try: the first loss is final.
    if (sIrc.retryLimit == 0) {
      GiveUp();
      return;
    }
    IrcLink_Close();
    sIrc.retries = 1;
    return;
  }
  if (IrcLink_IsLinked()) {
    sIrc.retries = 0;
    // The turns start over as in NetIrc_StartLink, since neither side can know whose turn was cut
    // off. An unacknowledged packet is marked to go again.
    sIrc.sendTurn = sIrc.parent ? 0 : 1;
    if (sIrc.awaitingAck) sIrc.resend = 1;
    return;
  }
  if (sIrc.retries == NETIRC_RESET_AT) {
    IrcLink_Reset(UNIT_ID);
    LinkReceiver();
  } else if (sIrc.retries > NETIRC_RESET_AT) {
    IrcLink_Poll();
    // The parent alone calls, and only at multiples of NETIRC_RESET_AT.
    if (sIrc.parent && sIrc.retries % NETIRC_RESET_AT == 0) IrcLink_Ping();
  }
  if (++sIrc.retries >= sIrc.retryLimit) GiveUp();
}

// One packet is under way at a time: sending before the acknowledgement would overwrite the copy
// kept for a resend.
BOOL NetIrc_CanSend(void) { return sIrc.sendTurn && sIrc.retries == 0 && !sIrc.awaitingAck; }
s32 NetIrc_GetNetId(void) { return sIrc.parent ? 0 : 1; }
s32 NetIrc_GetSenderNetId(void) { return sIrc.parent ? 1 : 0; }
BOOL NetIrc_GetIsParent(void) { return sIrc.parent; }
// A lost link still counts as connected while tries remain. The last part covers a limit of 0,
// where the middle test can never hold.
BOOL NetIrc_IsConnected(void) {
  return IrcLink_IsLinked() || sIrc.retries < sIrc.retryLimit || (sIrc.retries == 0 && sIrc.retryLimit == 0);
}
BOOL NetIrc_IsError(void) { return sIrc.initialised && (sIrc.error || (sIrc.linking && !NetIrc_IsConnected())); }
u8 NetIrc_GetSendTurn(void) { return sIrc.sendTurn; }
BOOL NetIrc_GetPeerSeen(void) { return sIrc.peerSeen; }
BOOL NetIrc_IsLinked(void) { return IrcLink_IsLinked(); }
BOOL NetIrc_IsSendBlocked(void) { return FALSE; }
void NetIrc_SetRecvCallback(NetIrcRecvFunc fn) { sIrc.receiver = fn; }
// The limit counts passes of NetIrc_Update, not a span of time.
void NetIrc_SetTimeout(u32 limit) { sIrc.retryLimit = limit; }
void NetIrc_SetPeerFilter(NetIrcPeerFilter fn) { sIrc.peerFilter = fn; }

// ---------------------------------------------------------------- the device table

static s32 NetDevIrc_Init(u32, void *net, void *, void *) {
  const QJL_Net *n = (const QJL_Net *)net;
  // Without a net system the limit and the service are both 0.
  NetIrc_Init(n ? n->init.infraredRetryLimit : 0, n ? n->init.serviceId : 0);
  NetIrc_SetInitialized();
  return 1;
}
static s32 NetDevIrc_Begin(void *, u32) {
  IrcLink_Ping();
  return 1;
}
// This gives an unused turn away, so data for the same turn has to be sent before it.
static s32 NetDevIrc_Update(u32) {
  NetIrc_SendPending();
  return 0;
}
static s32 NetDevIrc_Disconnect(u32, u32) { return 1; }
static s32 NetDevIrc_End(void *) {
  NetIrc_Exit();
  return 1;
}
// done is called at once, not upon the acknowledgement; the copy in sIrc takes care of resends.
// The destination is not looked at, as there is one other console.
static s32 NetDevIrc_Send(const void *data, u32 length, u32, void (*done)(s32)) {
  NetIrc_Send(data, length, NETIRC_CMD_DATA);
  if (done) done(1);
  return 1;
}
// The net system's receive function keeps every packet it is given.
static s32 DeliverToDevice(u32 netId, const void *packet, u32 size) {
  if (sDeviceReceiver) sDeviceReceiver(netId, packet, size);
  return 1;
}
static s32 NetDevIrc_SetRecvCallback(void (*fn)(u32 netId, const void *packet, u32 size)) {
  sDeviceReceiver = fn;
  // Has to follow NetDevIrc_Init, which clears this callback.
  NetIrc_SetRecvCallback(DeliverToDevice);
  return 1;
}
static s32 NetDevIrc_IsRunning(void) { return sIrc.initialised; }
static s32 NetDevIrc_IsConnected(void) { return NetIrc_IsConnected(); }
static s32 NetDevIrc_IsEnded(void) { return !sIrc.initialised; }
// One bit for each console: 3 is machines 0 and 1 together.
static s32 NetDevIrc_GetConnectBits(void) { return NetIrc_IsConnected() ? 3 : 0; }
static s32 NetDevIrc_GetNetId(void) { return NetIrc_IsConnected() ? NetIrc_GetNetId() : 0; }
static s32 NetDevIrc_IsError(void) { return NetIrc_IsError(); }
static s32 NetDevIrc_Poll(void) {
  NetIrc_Update();
  return 1;
}
static s32 NetDevIrc_CanSend(void) { return NetIrc_CanSend(); }
static s32 NetDevIrc_GetSendTurn(void) { return NetIrc_GetSendTurn(); }
static s32 NetDevIrc_GetPeerSeen(void) { return NetIrc_GetPeerSeen(); }
static s32 NetDevIrc_IsLinked(void) { return NetIrc_IsLinked(); }
static s32 NetDevIrc_IsSendBlocked(void) { return NetIrc_IsSendBlocked(); }
static s32 NetDevIrc_StartLink(void) { return NetIrc_StartLink(); }
static s32 NetDevIrc_SetTimeout(u32 limit) {
  NetIrc_SetTimeout(limit);
  return 1;
}
static s32 NetDevIrc_SetPeerFilter(void *filter) {
  NetIrc_SetPeerFilter((NetIrcPeerFilter)filter);
  return 1;
}

// The entries go by position, so a new one must keep the numbered order. Null marks what this
// device does not provide, and slots 27 and 30 share one function.
QZ_MACHDATA static NetDev sNetDevIrc = {
    nullptr,                    // 0
    NetDevIrc_Init,             // 1
    NetDevIrc_Begin,            // 2
    NetDevIrc_Update,           // 3
    NetDevIrc_Disconnect,       // 4
    NetDevIrc_End,              // 5
    nullptr,                    // 6
    {nullptr, nullptr, nullptr},  // 7-9
    nullptr,                    // 10
    nullptr,                    // 11
    {nullptr, nullptr},         // 12-13
    nullptr,                    // 14
    nullptr,                    // 15
    nullptr,                    // 16
    nullptr,                    // 17
    nullptr,                    // 18
    nullptr,                    // 19
    nullptr,                    // 20
    nullptr,                    // 21
    nullptr,                    // 22
    nullptr,                    // 23
    nullptr,                    // 24
    NetDevIrc_Send,             // 25
    NetDevIrc_SetRecvCallback,  // 26
    NetDevIrc_IsRunning,        // 27
    NetDevIrc_IsConnected,      // 28
    NetDevIrc_IsEnded,          // 29
    NetDevIrc_IsRunning,        // 30
    NetDevIrc_GetConnectBits,   // 31
    NetDevIrc_GetNetId,         // 32
    nullptr,                    // 33
    NetDevIrc_IsError,          // 34
    nullptr,                    // 35
    nullptr,                    // 36
    nullptr, nullptr,         // 37-38
    NetDevIrc_Poll,             // 39
    NetDevIrc_CanSend,          // 40
    NetDevIrc_GetSendTurn,      // 41
    NetDevIrc_GetPeerSeen,      // 42
    NetDevIrc_IsLinked,         // 43
    NetDevIrc_IsSendBlocked,    // 44
    NetDevIrc_StartLink,        // 45
    nullptr,                    // 46
    nullptr,                    // 47
    nullptr,                    // 48
    NetDevIrc_SetTimeout,       // 49
    NetDevIrc_SetPeerFilter,    // 50
};

const NetDev *NetDevIrc_GetTable(void) { return &sNetDevIrc; }

} // namespace QZ_NS
