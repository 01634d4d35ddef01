// The network layer's packets over a loopback device: commands queued, packed
// and read back; a peer's packets checked; the rings and the queue at their
// edges; a start with an unknown device refused.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "m2_test.h"
#include "../port/pending_net_link.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/ovl.h"
#include "m2/random.h"
#include "m2/net_layer.h"
#include "m2/net_packet.h"
#include "m2/net_queue.h"
#include "m2/qjl_net.h"
#include "romfix/romfix.h"

namespace net_system_test {

using namespace QZ_NS;
using m2test::M2Test;
using romfix::Bytes;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

constexpr HeapID kNetHeap = 90;
// Packet size for the device. The packet header takes 7 bytes, which leaves 185 for commands, each
// with a 5-byte header of its own.
constexpr u32 kSend = 192;
// Commands carry the game's base in the high byte: 50 << 8 is 0x3200, so kBase + 1 is 0x3201. It
// must match gameCommandBase in SetUp.
constexpr u16 kBase = 50 << 8;

// What the tables were handed, and which commands ask for a buffer.
struct Dispatched {
  u32 sender, mask, command;
  Bytes data;
};
// Shared between the wrapped table functions below and the cases. While `on` is false the wrappers
// pass every call through to the real tables.
struct Tables {
  bool on = false;
  std::vector<Dispatched> got;
  // 0 matches none of the commands the cases send, so by default no command has a buffer.
  u32 bufferCommand = 0;  // this command has a receive buffer
  u32 bufferAsks = 0;
  u8 buffer[64] = {};
};
Tables gTables;

} // namespace net_system_test

using net_system_test::gTables;

extern "C" void __real__ZN3kav19NetCommand_DispatchEjjjjPKvPv(u32, u32, u32, u32, const void *, void *);
// The linker's --wrap option sends calls for the mangled symbol here and keeps the original under
// the __real_ name. A changed signature changes the mangled name, so both declarations must follow
// it.
extern "C" void __wrap__ZN3kav19NetCommand_DispatchEjjjjPKvPv(u32 sender, u32 mask, u32 command, u32 size,
                                                                const void *data, void *handle) {
  if (!gTables.on) return __real__ZN3kav19NetCommand_DispatchEjjjjPKvPv(sender, mask, command, size, data, handle);
  // Dropped before it is recorded, so a command counts once in `got` although the parent
  // dispatches it twice.
  if (handle == QZ_NS::NetHandle_Get(QZ_NS::NET_SERVER_ID)) return;  // the parent's second dispatch
  const u8 *p = (const u8 *)data;
  // The bytes are copied, so a case can compare them after the call has returned.
  gTables.got.push_back({sender, mask, command, romfix::Bytes(p, p + size)});
}
extern "C" BOOL __real__ZN3kav24NetCommand_HasBufferFuncEj(u32);
extern "C" BOOL __wrap__ZN3kav24NetCommand_HasBufferFuncEj(u32 command) {
  if (!gTables.on) return __real__ZN3kav24NetCommand_HasBufferFuncEj(command);
  return command == gTables.bufferCommand;
}
extern "C" BOOL __real__ZN3kav22NetCommand_HasCallbackEj(u32);
extern "C" BOOL __wrap__ZN3kav22NetCommand_HasCallbackEj(u32 command) {
  if (!gTables.on) return __real__ZN3kav22NetCommand_HasCallbackEj(command);
  // Every command counts as having a callback, so the cases can send any kBase + n without
  // registering one.
  return TRUE;
}
extern "C" void *__real__ZN3kav24NetCommand_GetRecvBufferEjjj(u32, u32, u32);
extern "C" void *__wrap__ZN3kav24NetCommand_GetRecvBufferEjjj(u32 command, u32 sender, u32 size) {
  if (!gTables.on) return __real__ZN3kav24NetCommand_GetRecvBufferEjjj(command, sender, size);
  // Counted before the size is checked, so a refused request shows up too.
  gTables.bufferAsks++;
  // A buffer function gives none for a size above its buffer.
  return size <= sizeof gTables.buffer ? gTables.buffer : nullptr;
}

namespace net_system_test {

// The loopback device: machine 0 of two, data sharing; the own packet comes
// back as machine 0's, and machine 1 sends what a case puts on the air.
struct Air {
  Bytes own;
  Bytes peer;
};
// Frame sets the peer's packet and Step the own one; RecvData hands out pointers into both, valid
// until the next assignment.
Air gAir;

BOOL Yes() { return TRUE; }
BOOL IsDataSharing() { return TRUE; }
// Bits 0 and 1: this machine and machine 1 are connected.
u32 Bits() { return 3; }
s32 NetId() { return 0; }
BOOL Step(void *own) {
  // The device call passes no length, so exactly kSend bytes are read; maxSendSize in SetUp must
  // not be smaller.
  gAir.own.assign((const u8 *)own, (const u8 *)own + kSend);
  return TRUE;
}
void *RecvData(u32 i) {
  if (i == 0) return gAir.own.data();
  // A null pointer means that nothing arrived from the peer in this frame.
  return gAir.peer.empty() ? nullptr : gAir.peer.data();
}

// Entries that are not set stay null. A case that leads the layer to another device function needs
// an entry here.
NetDev LoopbackDevice() {
  NetDev d{};
  d.IsRunning = Yes;
  d.IsConnected = Yes;
  d.IsDataSharing = IsDataSharing;
  d.StepDataSharing = Step;
  d.GetRecvData = RecvData;
  d.GetConnectBits = Bits;
  d.GetNetId = NetId;
  return d;
}
// Global because the network system keeps a pointer to it; SetUp fills it afresh for each case.
NetDev gDevice;

class NetSystemTest : public M2Test {
 protected:
  // Brings the layer up as a wireless session, then swaps the device for the loopback one before
  // the packet system starts. The tables are switched on first, so nothing dispatched from here on
  // reaches the real ones.
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    QJL_OvlManagerInit(0, 20, 4, 4);
    initTableArea(0);  // the CRC table, as the game's start makes it
    QJL_HIDInit(0, 0);
    gTables = {};
    gTables.on = true;
    gAir = {};
    gDevice = LoopbackDevice();
    QJL_NetInitData init;
    init.baseHeap = 1;
    init.netHeap = kNetHeap;
    init.maxConnect = 2;
    init.maxSendSize = kSend;
    init.kind = NET_KIND_WIRELESS;
    init.gameCommandBase = 50;
    QJL_NetInit(&init, nullptr, nullptr);
    // A fatal failure here skips the case's body, but TearDown still runs.
    ASSERT_NE(QJL_NetGetSys(), nullptr);
    QJL_NetGetSys()->device = &gDevice;
    NetSystem_StartWireless(NET_REQUEST_SIZE, kNetHeap);
  }
  void TearDown() override {
    // The layer ends while the wrappers are still on, so a dispatch during the exit is recorded
    // and not sent to the real tables.
    QJL_NetExit(nullptr);
    gTables.on = false;
    M2Test::TearDown();
  }
  // A frame of the packet system with the peer's packet (if any) on the air.
  void Frame(const Bytes &peer = {}) {
    // Assigned on every call: a Frame without an argument also takes the last packet off the air,
    // so no packet is heard twice.
    gAir.peer = peer;
    NetSystem_Update();
  }
  // Steps of 13 modulo 256 repeat only after 256 bytes, so a shifted, swapped or missing piece
  // shows in a comparison. Pattern(8, 1) begins 1, 14, 27.
  static Bytes Pattern(u32 n, u8 seed) {
    Bytes b(n);
    for (u32 i = 0; i < n; i++) b[i] = (u8)(seed + i * 13);
    return b;
  }
  static s32 Reason() { return NetState_GetErrorInfo()->reason; }
};

TEST_F(NetSystemTest, CommandsComeBackWholeThroughTheOwnPacket) {
  // 8 bytes fit one packet; 300 are cut over two (185 payload bytes each).
  const Bytes small = Pattern(8, 1), cut = Pattern(300, 2);
  ASSERT_TRUE(QJL_NetSendCommand(NetHandle_Get(0), kBase + 1, (u32)small.size(), small.data()));
  ASSERT_TRUE(QJL_NetSendCommand(NetHandle_Get(0), kBase + 2, (u32)cut.size(), cut.data()));
  // With its header the long command is 305 bytes, more than one payload of 185, so it takes
  // several frames before it can be dispatched whole.
  for (u32 f = 0; f < 4; f++) Frame();
  ASSERT_EQ(gTables.got.size(), 2u);
  EXPECT_EQ(gTables.got[0].command, kBase + 1u);
  EXPECT_EQ(gTables.got[0].data, small);
  EXPECT_EQ(gTables.got[1].command, kBase + 2u);
  EXPECT_EQ(gTables.got[1].data, cut);
  EXPECT_EQ(gTables.got[1].sender, 0u);
  EXPECT_FALSE(NetSystem_HasError());
  EXPECT_TRUE(NetSystem_IsSendQueueEmpty());
}

TEST_F(NetSystemTest, ALaterCommandThatDoesNotFitOpensTheNextPacket) {
  const Bytes a = Pattern(100, 3), b = Pattern(100, 4);
  // With headers the two commands take 105 bytes each; 210 do not fit in 185, so the second is
  // held back whole and not cut.
  ASSERT_TRUE(QJL_NetSendCommand(nullptr, kBase + 1, 100, a.data()));
  ASSERT_TRUE(QJL_NetSendCommand(nullptr, kBase + 2, 100, b.data()));
  Frame();
  // The first packet holds the first command only, uncut.
  EXPECT_EQ(gAir.own[2], 105);
  EXPECT_EQ(gAir.own[4], NET_PACKET_START);
  ASSERT_EQ(gTables.got.size(), 1u);
  Frame();
  EXPECT_EQ(gAir.own[4], NET_PACKET_START) << "the second begins with a new command";
  ASSERT_EQ(gTables.got.size(), 2u);
  EXPECT_EQ(gTables.got[1].data, b);
}

TEST_F(NetSystemTest, ACommandForAnotherMachineIsDroppedWithoutAskingForABuffer) {
  // Machine 0 negotiated, as the parent's record for it makes it.
  const u8 record[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 50, 50};
  NetHandle_RecvNegotiationReply(0, sizeof record, record, nullptr, NetHandle_Get(0));
  ASSERT_TRUE(NetHandle_IsNegotiated(NetHandle_Get(0)));
  // With a buffer registered for the command, a machine check made too late would show as a buffer
  // request.
  gTables.bufferCommand = kBase + 3;
  const Bytes p = Pattern(20, 5);
  ASSERT_TRUE(QJL_NetSendCommandToMachine(NetHandle_Get(0), 3, kBase + 3, 20, p.data(), FALSE, FALSE, FALSE));
  Frame();
  // The command starts at byte 7 of the packet and its machine mask is at offset 4: 1 << 3 is
  // 0x08.
  EXPECT_EQ(gAir.own[7 + 4], 0x08) << "machine 3's bit";
  EXPECT_TRUE(gTables.got.empty());
  EXPECT_EQ(gTables.bufferAsks, 0u);
  // To every machine it lands in the receive buffer.
  ASSERT_TRUE(QJL_NetSendCommandToMachine(NetHandle_Get(0), 255, kBase + 3, 20, p.data(), FALSE, FALSE, FALSE));
  Frame();
  ASSERT_EQ(gTables.got.size(), 1u);
  EXPECT_EQ(gTables.bufferAsks, 1u);
  EXPECT_EQ(Bytes(gTables.buffer, gTables.buffer + 20), p);
}

TEST_F(NetSystemTest, APayloadOfExactly256UsesTheLongLength) {
  // 251 bytes and the 5-byte header: a payload of 256 in a 263-byte packet.
  NetRingBuff ring;
  std::vector<u8> ringBytes(1024);
  NetRingBuff_Init(&ring, ringBytes.data(), (s32)ringBytes.size());
  NetQueue q;
  NetQueue_Init(&q, 4, &ring, kNetHeap);
  const Bytes body = Pattern(251, 6);
  ASSERT_TRUE(NetQueue_Push(&q, kBase + 4, body.data(), 251, FALSE, TRUE, 255));
  // 7 bytes of packet header and 256 of payload. This is larger than kSend, so the case writes and
  // receives the packet directly and does not go through Frame.
  Bytes packet(263);
  ASSERT_TRUE(NetSystem_WritePacket(packet.data(), &q, 263, 1));
  NetQueue_Free(&q);
  EXPECT_EQ(packet[2], 1);
  // The long flag adds 255 to the length byte: 1 + 255 gives 256.
  EXPECT_EQ(packet[4], NET_PACKET_START | NET_PACKET_LONG);
  EXPECT_EQ(packet, romfix::NetPacket(263, romfix::NetCommand(kBase + 4, 255, body), 1, 1, 3)) << "the kit's writer";
  // Receiving only checks the packet and stores its payload in the sender's ring; the dispatch
  // happens when the rings are read.
  ASSERT_TRUE(NetSystem_RecvPacket(1, packet.data(), 263));
  NetSystem_ReadRecvRings();
  ASSERT_EQ(gTables.got.size(), 1u);
  EXPECT_EQ(gTables.got[0].data, body);
  EXPECT_EQ(gTables.got[0].sender, 1u);
}

TEST_F(NetSystemTest, SequencesFollowOnModulo256) {
  const Bytes cmd = romfix::NetCommand(kBase + 1, 255, Pattern(4, 7));
  struct Case {
    u8 first, next;
    bool accepted;
  };
  // 255 is followed by 0, and after a 0 any number is taken, here 9. Otherwise the next must be
  // one higher: 5 then 6 passes, 5 then 7 is a gap.
  for (const Case &c : {Case{255, 0, true}, Case{0, 9, true}, Case{5, 6, true}, Case{5, 7, false}}) {
    SCOPED_TRACE(testing::Message() << (u32)c.first << " then " << (u32)c.next);
    NetSystem_ResetMachine(1);
    NetSystem_ClearError();
    // Clearing the error leaves the recorded reason in place, so it is set to 0 separately;
    // otherwise the last case's reason would be read again.
    NetState_RecordError(0, 0, 0, 0);
    // After a reset the first packet is accepted with any sequence number, which lets each case
    // choose its start.
    ASSERT_TRUE(NetSystem_RecvPacket(1, romfix::NetPacket(kSend, cmd, c.first).data(), kSend));
    EXPECT_EQ(NetSystem_RecvPacket(1, romfix::NetPacket(kSend, cmd, c.next).data(), kSend), (BOOL)c.accepted);
    EXPECT_EQ(Reason(), c.accepted ? 0 : (s32)NET_REASON_SEQUENCE);
  }
}

TEST_F(NetSystemTest, AReceiverJoiningMidCommandWaitsForAStart) {
  const Bytes body = Pattern(250, 8);
  const Bytes stream = romfix::NetCommand(kBase + 5, 255, body);
  // 250 bytes and the 5-byte header make 255: the head fills one payload of 185 and 70 bytes
  // remain.
  const Bytes head(stream.begin(), stream.begin() + 185), rest(stream.begin() + 185, stream.end());
  // The rest of a command this machine never saw the start of.
  Frame(romfix::NetPacket(kSend, rest, 1, NET_PACKET_CONTINUED));
  EXPECT_TRUE(gTables.got.empty());
  EXPECT_FALSE(NetSystem_HasError());
  // The sequence goes on from the dropped packet: it was skipped as data but still counted, so 2
  // follows 1 without a gap.
  Frame(romfix::NetPacket(kSend, head, 2, NET_PACKET_START));
  EXPECT_TRUE(gTables.got.empty()) << "half a command waits";
  Frame(romfix::NetPacket(kSend, rest, 3, NET_PACKET_CONTINUED));
  ASSERT_EQ(gTables.got.size(), 1u);
  EXPECT_EQ(gTables.got[0].data, body);
}

TEST_F(NetSystemTest, CraftedPacketsAreBadAndAGoodOneIsReadAfterTheErrorIsCleared) {
  struct Case {
    const char *name;
    u32 sender;
    Bytes packet;
  };
  Bytes longLength = romfix::NetPacket(kSend, romfix::NetCommand(kBase + 1, 255, Pattern(8, 9)), 1);
  // The long flag set below adds 255 to this byte, giving 255 + 255.
  longLength[2] = 255;  // 510 bytes claimed
  longLength[4] |= NET_PACKET_LONG;
  // The check covers everything after its own two bytes and is stored low byte first. It is made
  // anew so that the packet fails on its length and not on its CRC.
  const u16 crc = romfix::CrcCcitt(longLength.data() + 2, kSend - 2);
  longLength[0] = (u8)crc;
  longLength[1] = (u8)(crc >> 8);
  Bytes noBuffer = romfix::NetCommand(kBase + 1, 255, Pattern(8, 9));
  noBuffer[2] = noBuffer[3] = 0xFF;  // 0xFFFF bytes declared
  Bytes tooBig = romfix::NetCommand(kBase + 1, 255, Pattern(8, 9));
  // The size is stored high byte first: 0x03 joins the 0x08 already there, 776 bytes in all.
  tooBig[2] = 0x03;  // 0x308 bytes: more than the ring can hold whole
  const std::vector<Case> cases = {
      {"length 510 in 192 bytes", 1, longLength},
      {"sender 9", 9, romfix::NetPacket(kSend, romfix::NetCommand(kBase + 1, 255, Pattern(8, 9)), 1)},
      {"payload 0xFFFF without buffer", 1, romfix::NetPacket(kSend, noBuffer, 1)},
      {"payload larger than the ring", 1, romfix::NetPacket(kSend, tooBig, 1)},
  };
  const Bytes good = romfix::NetCommand(kBase + 2, 255, Pattern(12, 10));
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    gTables.got.clear();
    NetSystem_ResetMachine(1);
    CaptureStderr();
    // The result is not checked, because a bad packet may be found either here or when the rings
    // are read; the error state below covers both.
    NetSystem_RecvPacket(c.sender, c.packet.data(), kSend);
    NetSystem_ReadRecvRings();
    const std::string err = GetCapturedStderr();
    EXPECT_TRUE(NetSystem_HasError());
    EXPECT_EQ(Reason(), (s32)NET_REASON_BAD_PACKET);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_TRUE(gTables.got.empty());
    EXPECT_FALSE(QJL_NetSendCommand(nullptr, kBase + 1, 1, "x")) << "no queueing while the error stands";
    // Cleared, the machine starts over and a good packet is read.
    NetSystem_ClearError();
    NetState_RecordError(0, 0, 0, 0);
    // The good packet carries sequence 1 like the crafted one, so the machine must forget its last
    // number and any bytes left over.
    NetSystem_ResetMachine(1);
    ASSERT_TRUE(NetSystem_RecvPacket(1, romfix::NetPacket(kSend, good, 1).data(), kSend));
    NetSystem_ReadRecvRings();
    ASSERT_EQ(gTables.got.size(), 1u);
    EXPECT_EQ(gTables.got[0].command, kBase + 2u);
  }
}

TEST_F(NetSystemTest, ABadCrcRecordsTheReasonOnce) {
  Bytes p = romfix::NetPacket(kSend, romfix::NetCommand(kBase + 1, 255, Pattern(8, 11)), 1);
  // Changes one payload bit and leaves the stored CRC as it was.
  p[9] ^= 1;
  EXPECT_FALSE(NetSystem_RecvPacket(1, p.data(), kSend));
  EXPECT_EQ(Reason(), (s32)NET_REASON_BAD_PACKET);
  Bytes gap = romfix::NetPacket(kSend, romfix::NetCommand(kBase + 1, 255, Pattern(8, 11)), 4);
  // The recorded reason is deliberately not set to 0 here. The gap from 2 to 4 is then refused as
  // well, but must not replace the CRC failure's reason.
  NetSystem_ClearError();
  ASSERT_TRUE(NetSystem_RecvPacket(1, romfix::NetPacket(kSend, {}, 2).data(), kSend));
  EXPECT_FALSE(NetSystem_RecvPacket(1, gap.data(), kSend));
  EXPECT_EQ(Reason(), (s32)NET_REASON_BAD_PACKET) << "the first reason stays";
}

TEST_F(NetSystemTest, ARingOf16HoldsAtMost15) {
  struct Case {
    s32 len;
    s32 used;
    bool error;
  };
  // One byte of the ring stays unused. A write that does not fit is refused whole: after 16 bytes
  // the used size is 0, not 15, and the layer's error is raised.
  for (const Case &c : {Case{15, 15, false}, Case{16, 0, true}}) {
    SCOPED_TRACE(c.len);
    NetSystem_ClearError();
    u8 bytes[16];
    NetRingBuff ring;
    NetRingBuff_Init(&ring, bytes, 16);
    const Bytes src = Pattern((u32)c.len, 12);
    NetRingBuff_Write(&ring, src.data(), c.len);
    EXPECT_EQ(NetRingBuff_GetUsedSize(&ring), c.used);
    EXPECT_EQ(NetSystem_HasError(), (BOOL)c.error);
    if (c.used) {
      u8 out[16];
      // Asking for 16 returns just the 15 bytes stored.
      EXPECT_EQ(NetRingBuff_Read(&ring, out, 16, 16), c.used);
      EXPECT_EQ(Bytes(out, out + c.used), src);
    }
  }
}

// Kept apart from NetSystemTest, whose SetUp has already started the layer; here the start itself
// is under test.
class NetInitTest : public M2Test {};

TEST_F(NetInitTest, AnUnknownDeviceKindIsRefusedWithOneLine) {
  Heaps();
  QJL_NetInitData init;
  init.baseHeap = 1;
  init.netHeap = kNetHeap;
  init.maxConnect = 2;
  init.maxSendSize = kSend;
  init.kind = 9;
  CaptureStderr();
  EXPECT_EQ(QJL_NetInit(&init, nullptr, nullptr), 0);
  const std::string err = GetCapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("kind 9"), std::string::npos) << err;
  // A refused start leaves no system behind, so the exit reports FALSE and the command base reads
  // 0.
  EXPECT_EQ(QJL_NetGetSys(), nullptr);
  EXPECT_FALSE(QJL_NetExit(nullptr)) << "nothing to end";
  EXPECT_EQ(QJL_NetGetGameCommandBase(), 0);
}

} // namespace net_system_test
