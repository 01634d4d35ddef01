// The net layer's transport over a device of the test's: packets written
// with their length, flags and CRC, a peer's packets checked before their
// payload is kept, the commands parsed from the rings, data sharing's step
// and the queue's refusals.
#include <cstring>
#include <string>
#include <vector>

#include "kit_net.h"
#include "m1_net_test.h"
#include "m1/assert.h"
#include "m1/net_system.h"

using namespace QZ_NS;

namespace net_system_case {

struct FakeDevice {
  s32 netId = 0;
  s32 bits = 3;
  s32 sharing = 0;
  s32 stepResult = 1;
  std::vector<romfix::Bytes> steps;    // own packets handed to a step
  std::vector<romfix::Bytes> shared;   // blocks the step hands back, by machine
};
FakeDevice *g_dev;
std::vector<std::string> *g_asserts;

s32 DevOne(void) { return 1; }
s32 DevNetId(void) { return g_dev->netId; }
s32 DevBits(void) { return g_dev->bits; }
s32 DevSharing(void) { return g_dev->sharing; }
s32 DevStep(void *send) {
  const u8 *p = (const u8 *)send;
  g_dev->steps.emplace_back(p, p + QJL_NetGetMachinePacketSize());
  return g_dev->stepResult;
}
const void *DevShared(u32 id) {
  return id < g_dev->shared.size() && !g_dev->shared[id].empty() ? g_dev->shared[id].data() : nullptr;
}
s32 DevSetRecv(void (*)(u32, const void *, u32)) { return 1; }
s32 DevSetConnect(void (*)(u32)) { return 1; }
s32 DevStartParent(u32, void (*)(void)) { return 1; }
s32 DevUpdate(u32) { return 0; }

NetDev MakeDevice() {
  NetDev d{};
  d.IsRunning = DevOne;
  d.IsConnected = DevOne;
  d.IsEnded = DevOne;
  d.IsIdle = DevOne;
  d.GetNetId = DevNetId;
  d.GetConnectBits = DevBits;
  d.IsDataSharing = DevSharing;
  d.StepDataSharing = DevStep;
  d.GetSharedData = DevShared;
  d.SetRecvCallback = DevSetRecv;
  d.SetConnectCallback = DevSetConnect;
  d.StartParent = DevStartParent;
  d.Update = DevUpdate;
  return d;
}

void RecordAssert(const char *, int, const char *message, u32) { g_asserts->push_back(message ? message : ""); }

class NetSystemTest : public m1test::M1NetTest {
 protected:
  void SetUp() override {
    M1NetTest::SetUp();
    g_dev = &dev_;
    g_asserts = &asserts_;
    QJL_DebugSetAssertFailCallback(RecordAssert);
    QJL_NetInitParam p = NetRecord(NET_KIND_WIRELESS);
    p.maxSendSize = 250;
    QJL_NetInit(&p, nullptr, nullptr);
    ASSERT_NE(QJL_NetGetSys(), nullptr);
    QJL_NetGetSys()->device = &device_;
    ASSERT_TRUE(NetSystem_StartParent(1, 512, 1, nullptr));
  }
  void TearDown() override {
    if (!QJL_NetIsEnded()) {
      QJL_NetExit(nullptr);
      for (int i = 0; i < 10 && !QJL_NetIsEnded(); i++) QJL_NetMainWhileWaiting();
    }
    QJL_DebugSetAssertFailCallback(nullptr);
    M1NetTest::TearDown();
  }
  static romfix::Bytes Packet(const romfix::Bytes &stream, u8 sequence, u8 flags = 1) {
    return romfix::NetPacket(250, stream, sequence, flags);
  }
  static u32 Internal() { return NetState_GetErrorInfo()->internal; }
  static void ClearErrors() {
    NetState_GetErrorInfo()->internal = 0;
    NetSystem_ClearError();
  }
  static u8 ParentCentred() { return QJL_NetGetSys()->init.parentCentred; }
  FakeDevice dev_;
  NetDev device_ = MakeDevice();
  std::vector<std::string> asserts_;
};

TEST_F(NetSystemTest, PacketsCarryTheirLengthFlagsSequenceAndCrc) {
  u8 storage[1024];
  NetRingBuff ring;
  NetRingBuff_Init(&ring, storage, sizeof storage);
  NetQueue q;
  NetQueue_Init(&q, 4, &ring, 13);
  u8 packet[400];
  EXPECT_FALSE(NetSystem_WritePacket(packet, &q, sizeof packet, 9));
  EXPECT_EQ(packet[4], NET_PACKET_EMPTY);

  // 300 bytes of payload: byte 2 holds 45 and flag 8 says so.
  romfix::Bytes payload(295);
  for (size_t i = 0; i < payload.size(); i++) payload[i] = (u8)(i * 7);
  ASSERT_TRUE(NetQueue_Push(&q, 0x0C05, payload.data(), (u32)payload.size(), TRUE, 255));
  ASSERT_TRUE(NetSystem_WritePacket(packet, &q, sizeof packet, 7));
  EXPECT_EQ(packet[2], 45);
  EXPECT_EQ(packet[4], NET_PACKET_FLAG_START | NET_PACKET_FLAG_LONG);
  const romfix::Bytes want = romfix::NetPacket(sizeof packet, romfix::NetCommand(0x0C05, 255, payload), 7, 1, 3);
  EXPECT_EQ(romfix::Bytes(packet, packet + sizeof packet), want);

  // A command cut at the payload's end goes on in a packet flagged 2.
  ASSERT_TRUE(NetQueue_Push(&q, 0x0C05, payload.data(), 295, TRUE, 255));
  ASSERT_TRUE(NetSystem_WritePacket(packet, &q, 200, 8));
  EXPECT_EQ(packet[4], NET_PACKET_FLAG_START);
  ASSERT_TRUE(NetSystem_WritePacket(packet, &q, 200, 9));
  EXPECT_EQ(packet[4], NET_PACKET_FLAG_CONTINUED);
  EXPECT_EQ(packet[2], 300 - 193);
  NetQueue_Free(&q);
}

TEST_F(NetSystemTest, APeersPacketIsKeptOnlyWithItsCrcSequenceAndLength) {
  const romfix::Bytes stream = romfix::NetCommand(16, 255, {});
  struct Case {
    const char *what;
    u8 sequence;
    BOOL kept;
    u32 internal;
  };
  const Case cases[] = {
      {"any sequence after none", 254, TRUE, 0},
      {"the next", 255, TRUE, 0},
      {"0 after 255", 0, TRUE, 0},
      {"any after a last of 0", 40, TRUE, 0},
      {"one skipped", 42, FALSE, NET_ERROR_SEQUENCE},
  };
  for (const Case &c : cases) {
    ClearErrors();
    const romfix::Bytes p = Packet(stream, c.sequence);
    EXPECT_EQ(NetSystem_RecvPacket(1, p.data(), (u32)p.size()), c.kept) << c.what;
    EXPECT_EQ(Internal(), c.internal) << c.what;
    EXPECT_EQ(NetSystem_HasError(), c.internal != 0) << c.what;
  }

  ClearErrors();
  romfix::Bytes bad = Packet(stream, 41);
  bad[20] ^= 1;
  EXPECT_FALSE(NetSystem_RecvPacket(1, bad.data(), (u32)bad.size()));
  EXPECT_EQ(Internal(), NET_ERROR_CRC);

  // A length past the packet, its CRC right, is as bad as a wrong CRC.
  ClearErrors();
  romfix::Bytes longer = romfix::NetPacket(40, romfix::Bytes(40, 1), 41);
  EXPECT_FALSE(NetSystem_RecvPacket(1, longer.data(), (u32)longer.size()));
  EXPECT_EQ(Internal(), NET_ERROR_CRC);
  EXPECT_FALSE(NetSystem_RecvPacket(1, longer.data(), 5));

  // A continuation from a machine never heard from, and an empty packet:
  // ignored, no error. A machine past the rings: nothing.
  ClearErrors();
  NetSystem_ForgetMachine(1);
  const romfix::Bytes cont = Packet(stream, 3, NET_PACKET_FLAG_CONTINUED);
  const romfix::Bytes empty = Packet({}, 3, NET_PACKET_EMPTY);
  EXPECT_FALSE(NetSystem_RecvPacket(1, cont.data(), (u32)cont.size()));
  EXPECT_FALSE(NetSystem_RecvPacket(1, empty.data(), (u32)empty.size()));
  EXPECT_FALSE(NetSystem_RecvPacket(2, stream.data(), (u32)stream.size()));
  EXPECT_FALSE(NetSystem_RecvPacket(9, stream.data(), (u32)stream.size()));
  EXPECT_EQ(Internal(), 0u);
  EXPECT_FALSE(NetSystem_HasError());
}

TEST_F(NetSystemTest, CommandsAreParsedFromTheRingsAndThoseForOthersDropped) {
  // Command 6 sets the parent-centred mode; to machine 1's bit it is not ours.
  romfix::Bytes stream = romfix::NetCommand(6, 0x02, {1});
  const romfix::Bytes exit = romfix::NetCommand(1, 255, {});
  stream.insert(stream.end(), exit.begin(), exit.end());
  const romfix::Bytes p = Packet(stream, 1);
  ASSERT_TRUE(NetSystem_RecvPacket(1, p.data(), (u32)p.size()));
  NetSystem_Update();
  EXPECT_EQ(ParentCentred(), 0);
  // The empty exit notice was delivered the moment its header was read.
  EXPECT_TRUE(NetSystem_HasQueuedCommand(2, 0));

  const romfix::Bytes mine = Packet(romfix::NetCommand(6, 0x01, {1}), 2);
  ASSERT_TRUE(NetSystem_RecvPacket(1, mine.data(), (u32)mine.size()));
  NetSystem_Update();
  EXPECT_EQ(ParentCentred(), 1);
}

TEST_F(NetSystemTest, ACommandTooLargeForTheParseBufferIsReadAndDropped) {
  // 2000 bytes claimed, more than twice the 576-byte ring: the bytes stream
  // through unread, and the command behind them is parsed.
  romfix::Bytes stream = romfix::NetCommand(6, 255, romfix::Bytes(2000, 1));
  const romfix::Bytes after = romfix::NetCommand(6, 255, {1});
  stream.insert(stream.end(), after.begin(), after.end());
  const size_t piece = 250 - 7;
  u8 sequence = 1;
  for (size_t at = 0; at < stream.size(); at += piece, sequence++) {
    const romfix::Bytes chunk(stream.begin() + (long)at, stream.begin() + (long)std::min(stream.size(), at + piece));
    const romfix::Bytes p = Packet(chunk, sequence, at ? NET_PACKET_FLAG_CONTINUED : NET_PACKET_FLAG_START);
    ASSERT_TRUE(NetSystem_RecvPacket(1, p.data(), (u32)p.size())) << at;
    NetSystem_Update();
  }
  EXPECT_EQ(ParentCentred(), 1);
  EXPECT_FALSE(NetSystem_HasError());
}

TEST_F(NetSystemTest, DataSharingStepsTheOwnPacketAndParsesEveryMachinesBlock) {
  dev_.sharing = 1;
  const u8 one = 1;
  ASSERT_TRUE(NetSystem_QueueCommand(6, &one, 1, FALSE, 0, 255, FALSE));
  NetSystem_Update();
  ASSERT_EQ(dev_.steps.size(), 1u);
  EXPECT_EQ(dev_.steps[0], romfix::NetPacket(250, romfix::NetCommand(6, 255, {1}), 0, 1, 3));

  // The next step hands back our own packet as machine 0's block.
  dev_.shared = {dev_.steps[0]};
  NetSystem_Update();
  EXPECT_EQ(ParentCentred(), 1);
  ASSERT_EQ(dev_.steps.size(), 2u);
  EXPECT_EQ(dev_.steps[1][4], NET_PACKET_EMPTY);  // nothing queued: still sent
  QJL_NetGetSys()->init.parentCentred = 0;        // back to data sharing

  // A step that fails holds the game's frame and its commands.
  dev_.stepResult = 0;
  NetSystem_Update();
  EXPECT_FALSE(NetSystem_IsDataShareOk());
  EXPECT_FALSE(QJL_NetMainWhileWaiting());
  EXPECT_FALSE(NetSystem_QueueCommand(6, &one, 1, FALSE, 0, 255, FALSE));
  dev_.stepResult = 1;
  NetSystem_Update();
  EXPECT_TRUE(NetSystem_IsDataShareOk());
}

TEST_F(NetSystemTest, AFullQueueRefusesAndRecordsItsError) {
  u32 queued = 0;
  while (NetSystem_QueueCommand(16, nullptr, 0, FALSE, 0, 255, FALSE)) queued++;
  EXPECT_EQ(queued, 100u);
  EXPECT_EQ(Internal(), NET_ERROR_QUEUE_FULL);
  EXPECT_TRUE(NetSystem_HasError());
  EXPECT_FALSE(NetSystem_QueueCommand(16, nullptr, 0, FALSE, 0, 255, FALSE));
  EXPECT_EQ(asserts_, std::vector<std::string>{"send queue full"});
}

} // namespace net_system_case
