// The net layer's transport over a device of the test's: packets written
// with their length, flags and CRC, a peer's packets checked before their
// payload is kept, the commands parsed from the rings, data sharing's step
// and the queue's refusals.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "kit_net.h"
#include "m1_net_test.h"
#include "m1/assert.h"
#include "m1/net_handle.h"
#include "m1/net_ldata.h"
#include "m1/net_system.h"
#include "os/os_system.h"

using namespace QZ_NS;

namespace net_system_case {

struct FakeDevice {
  s32 netId = 0;
  s32 bits = 3;
  s32 sharing = 0;
  s32 stepResult = 1;
  bool echo = false;  // a step hands back our own packet as machine 0's block
  std::vector<romfix::Bytes> steps;    // own packets handed to a step
  std::vector<romfix::Bytes> shared;   // blocks the step hands back, by machine
  std::vector<romfix::Bytes> sends;    // packets handed to Send
  void (*sendDone)(s32) = nullptr;     // the last send's, called by the case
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
  if (g_dev->echo) g_dev->shared = {g_dev->steps.back()};
  return g_dev->stepResult;
}
const void *DevShared(u32 id) {
  return id < g_dev->shared.size() && !g_dev->shared[id].empty() ? g_dev->shared[id].data() : nullptr;
}
s32 DevSetRecv(void (*)(u32, const void *, u32)) { return 1; }
s32 DevSetConnect(void (*)(u32)) { return 1; }
s32 DevStartParent(u32, void (*)(void)) { return 1; }
s32 DevUpdate(u32) { return 0; }
s32 DevSend(const void *packet, u32 size, u32, void (*done)(s32)) {
  const u8 *p = (const u8 *)packet;
  g_dev->sends.emplace_back(p, p + size);
  g_dev->sendDone = done;
  return 1;
}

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
  d.Send = DevSend;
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
    const BOOL infrared = Kind() == NET_KIND_INFRARED;
    QJL_NetInitParam p = NetRecord(Kind());
    p.maxSendSize = infrared ? 128 : 250;
    QJL_NetInit(&p, nullptr, nullptr);
    ASSERT_NE(QJL_NetGetSys(), nullptr);
    if (infrared) device_.Poll = device_.CanSend = device_.GetSendTurn = device_.IsLinked = DevOne;
    QJL_NetGetSys()->device = &device_;
    if (Kind() == NET_KIND_ONLINE) ASSERT_TRUE(NetSystem_StartWireless(512, 13));
    else ASSERT_TRUE(infrared ? NetSystem_StartInfrared(1) : NetSystem_StartParent(1, 512, 1, nullptr));
  }
  virtual u8 Kind() const { return NET_KIND_WIRELESS; }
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

TEST_F(NetSystemTest, TheParentSendsItsPacketOnlyToConnectedChildrenThatAnsweredTheLast) {
  QJL_NetGetSys()->init.parentCentred = 1;
  dev_.bits = 1;  // no child yet
  const u8 one = 1;
  ASSERT_TRUE(NetSystem_QueueCommand(7, &one, 1, FALSE, 255, 255, FALSE));
  EXPECT_EQ(NetSystem_GetMPRingUsed(), 1u);
  NetSystem_Update();
  EXPECT_TRUE(dev_.sends.empty());  // built, kept, not delivered to itself
  EXPECT_FALSE(NetSystem_HasQueuedCommand(7, 255));  // written into the built packet

  dev_.bits = 3;
  NetSystem_Update();
  ASSERT_EQ(dev_.sends.size(), 1u);
  EXPECT_EQ(dev_.sends[0].size(), NetSystem_GetParentPacketSize());
  EXPECT_EQ(dev_.sends[0], romfix::NetPacket(500, romfix::NetCommand(7, 255, {1}), 0, 1, 1));
  // Machine 1 has not answered: no second parent packet.
  dev_.sendDone(1);
  NetSystem_Update();
  EXPECT_EQ(dev_.sends.size(), 1u);
  const romfix::Bytes answer = Packet({}, 1, NET_PACKET_EMPTY);
  NetSystem_RecvPacket(1, answer.data(), (u32)answer.size());
  NetSystem_Update();
  EXPECT_EQ(dev_.sends.size(), 2u);
}

// Infrared: the two sides take turns, one packet a turn.
class NetSystemInfraredTest : public NetSystemTest {
 protected:
  u8 Kind() const override { return NET_KIND_INFRARED; }
};

TEST_F(NetSystemInfraredTest, EveryTurnCarriesAPacketAndABadOneIsDroppedSilently) {
  NetSystem_Update();
  ASSERT_EQ(dev_.sends.size(), 1u);
  EXPECT_EQ(dev_.sends[0], romfix::NetPacket(128, romfix::NetCommand(16, 255, {}), 0, 1, 3));
  NetSystem_Update();
  ASSERT_EQ(dev_.sends.size(), 2u);
  EXPECT_EQ(dev_.sends[1][5], 1);  // the sequence moves on with each packet sent
  EXPECT_TRUE(asserts_.empty());

  romfix::Bytes bad = romfix::NetPacket(128, romfix::NetCommand(16, 255, {}), 1);
  bad[30] ^= 4;
  EXPECT_FALSE(NetSystem_RecvInfraredPacket(1, bad.data(), (u32)bad.size()));
  EXPECT_FALSE(NetSystem_HasError());
  EXPECT_EQ(NetState_GetErrorInfo()->internal, 0u);
}

class NetSystemOnlineTest : public NetSystemTest {
 protected:
  u8 Kind() const override { return NET_KIND_ONLINE; }
};

TEST_F(NetSystemOnlineTest, PacketsGoOutOnlyWhileConnectedAndKeepTheirSequence) {
  dev_.netId = -1;
  EXPECT_EQ(NetSystem_GetNetId(), 0);  // no id yet reads as machine 0
  const u8 one = 1;
  ASSERT_TRUE(NetSystem_QueueCommand(7, &one, 1, FALSE, 0, 255, FALSE));
  NetSystem_Update();
  EXPECT_TRUE(dev_.sends.empty());
  EXPECT_FALSE(NetSystem_IsMachineConnected(0));
  NetSystem_SetWifiConnected(TRUE);
  NetSystem_Update();
  ASSERT_TRUE(NetSystem_QueueCommand(7, &one, 1, FALSE, 0, 255, FALSE));
  NetSystem_Update();
  ASSERT_EQ(dev_.sends.size(), 2u);
  EXPECT_EQ(dev_.sends[0][5], 0);
  EXPECT_EQ(dev_.sends[1][5], 0);
  dev_.netId = 1;
  EXPECT_TRUE(NetSystem_IsMachineConnected(0));
  EXPECT_TRUE(NetSystem_IsMachineConnected(1));
  EXPECT_FALSE(NetSystem_IsMachineConnected(2));
}

// ---------------------------------------------------------------- handles

std::vector<s32> *g_negotiated;
void Negotiated(void *, s32 netId) { g_negotiated->push_back(netId); }
u8 g_userData[3] = {7, 8, 9};
void *UserData(void *) { return g_userData; }
u16 UserDataSize(void *) { return sizeof g_userData; }

class NetHandleTest : public NetSystemTest {
 protected:
  void SetUp() override {
    NetSystemTest::SetUp();
    g_negotiated = &negotiated_;
    QJL_NetGetSys()->init.negotiatedCallback = Negotiated;
    QJL_NetGetSys()->init.getUserData = UserData;
    QJL_NetGetSys()->init.getUserDataSize = UserDataSize;
    OS_GetMacAddress(mac_);
  }
  // A stream from machine `sender` through its ring and the next frame.
  void Deliver(u32 sender, const romfix::Bytes &stream) {
    const romfix::Bytes p = Packet(stream, ++sequence_[sender]);
    ASSERT_TRUE(NetSystem_RecvPacket(sender, p.data(), (u32)p.size()));
    NetSystem_Update();
  }
  static romfix::Bytes Request(u8 netId, u8 service, u8 group, u8 macByte = 2) {
    return romfix::NetCommand(3, 255, {macByte, macByte, macByte, macByte, macByte, macByte, netId, service, group});
  }
  romfix::Bytes Record(u8 netId, u8 requesterService, u8 parentService, u8 macByte = 2) const {
    romfix::Bytes r(mac_, mac_ + 6);
    for (int i = 0; i < 6; i++) r.push_back(macByte);
    r.insert(r.end(), {netId, 1, requesterService, parentService});
    return romfix::NetCommand(4, 255, r);
  }
  // The next packet this machine sends, through a data sharing step.
  romfix::Bytes NextSent() {
    dev_.sharing = 1;
    dev_.steps.clear();
    NetHandle_Update();
    NetSystem_Update();
    dev_.sharing = 0;
    return dev_.steps.empty() ? romfix::Bytes{} : dev_.steps[0];
  }
  u8 mac_[6];
  u8 sequence_[8] = {};
  std::vector<s32> negotiated_;
};

TEST_F(NetHandleTest, TheParentAnswersARequestWithRecordsThatNegotiateTheMachine) {
  // The own request leaves on the third call.
  EXPECT_FALSE(NetHandle_SendNegotiation());
  EXPECT_FALSE(NetHandle_SendNegotiation());
  EXPECT_TRUE(NetHandle_SendNegotiation());
  EXPECT_TRUE(NetSystem_HasQueuedCommand(3, 0));
  NextSent();

  Deliver(1, Request(1, 12, 0));
  const romfix::Bytes sent = NextSent();
  ASSERT_FALSE(sent.empty());
  // The parent's record of machine 1, broadcast from the server handle.
  const romfix::Bytes record = Record(1, 12, 12);
  const romfix::Bytes head(sent.begin() + 7, sent.begin() + 7 + (long)record.size());
  EXPECT_EQ(head, record);

  Deliver(1, Record(1, 12, 12));
  EXPECT_EQ(NetHandle_GetState(NetHandle_Get(1)), NET_HANDLE_NEGOTIATED);
  EXPECT_EQ(NetHandle_CountNegotiated(), 1u);
  EXPECT_EQ(negotiated_, std::vector<s32>{1});
  EXPECT_TRUE(NetHandle_IsNegotiated(NetHandle_Get(NET_ALL_MACHINES)));

  // A record or a forget notice naming a machine past the eight is dropped.
  Deliver(1, Record(8, 12, 12, 3));
  Deliver(1, romfix::NetCommand(5, 255, {9, 1}));
  EXPECT_EQ(negotiated_, std::vector<s32>{1});
  EXPECT_EQ(NetHandle_GetState(NetHandle_Get(1)), NET_HANDLE_NEGOTIATED);
  Deliver(1, romfix::NetCommand(5, 255, {1, 1}));
  EXPECT_EQ(NetHandle_GetState(NetHandle_Get(1)), 0u);
}

TEST_F(NetHandleTest, AMismatchedRecordRejectsUnlessTheOwnHandleIsNegotiatedAndKept) {
  Deliver(1, Record(0, 12, 12, mac_[0]));  // names us: we are negotiated
  ASSERT_TRUE(NetHandle_IsNegotiated(NetHandle_GetOwn()));
  QJL_NetSetRejectNegotiated(0);
  Deliver(1, Record(1, 13, 12));
  EXPECT_TRUE(NetHandle_IsNegotiated(NetHandle_GetOwn()));
  QJL_NetSetRejectNegotiated(1);
  Deliver(1, Record(1, 13, 12));
  EXPECT_EQ(NetHandle_GetState(NetHandle_GetOwn()), NET_HANDLE_REJECTED);
  // Rejected, this machine takes no more records.
  Deliver(1, Record(2, 12, 12, 4));
  EXPECT_FALSE(NetHandle_IsNegotiated(NetHandle_Get(2)));
}

TEST_F(NetHandleTest, ATimingPairIsReleasedOnceEveryNegotiatedMachineAnnouncedIt) {
  Deliver(1, Record(0, 12, 12, mac_[0]));
  Deliver(1, Record(1, 12, 12));
  const u16 pair = 27 + 10 * 256;
  const romfix::Bytes announce = romfix::NetCommand(7, 255, {(u8)pair, (u8)(pair >> 8), 255, 1});
  Deliver(1, announce);
  EXPECT_FALSE(NetSystem_HasQueuedCommand(8, 255));  // machine 0 has not announced
  NetHandle_SendTimingPair(NetHandle_GetOwn(), 27, 10);
  NextSent();  // the announcement leaves
  Deliver(0, announce);
  const romfix::Bytes release = NextSent();
  ASSERT_FALSE(release.empty());
  EXPECT_EQ(romfix::Bytes(release.begin() + 7, release.begin() + 14), romfix::NetCommand(8, 255, {27, 10}));
  Deliver(0, romfix::NetCommand(8, 255, {27, 10}));
  EXPECT_TRUE(NetHandle_IsTimingPairRecv(NetHandle_GetOwn(), 27, 10));
  EXPECT_FALSE(NetHandle_IsTimingRecv(NetHandle_GetOwn(), 27));
  EXPECT_TRUE(NetHandle_IsTimingPairRecv(nullptr, 27, 10));
}

TEST_F(NetHandleTest, EveryRequestReceivedSendsTheUserDataOnceMore) {
  Deliver(1, Record(0, 12, 12, mac_[0]));
  Deliver(1, Request(1, 12, 0));
  romfix::Bytes sent = NextSent();
  const romfix::Bytes user = romfix::NetCommand(10, 255, {7, 8, 9});
  EXPECT_NE(std::search(sent.begin(), sent.end(), user.begin(), user.end()), sent.end());
  EXPECT_EQ(NextSent()[4], NET_PACKET_EMPTY);
  Deliver(1, Request(1, 12, 0));
  sent = NextSent();
  EXPECT_NE(std::search(sent.begin(), sent.end(), user.begin(), user.end()), sent.end());

  // Machine 1's user data is kept on its handle.
  Deliver(1, romfix::NetCommand(10, 255, {4, 5}));
  const NetHandle *h = NetHandle_Get(1);
  ASSERT_EQ(h->userDataSize, 2u);
  EXPECT_EQ(((const u8 *)h->userData)[1], 5);
}

// ---------------------------------------------------------------- streamed data

class NetLdataTest : public NetHandleTest {
 protected:
  void SetUp() override {
    NetHandleTest::SetUp();
    NetLdata_Init(13, FALSE);
  }
  void TearDown() override {
    NetLdata_Exit();
    NetHandleTest::TearDown();
  }
  static u32 Header(u32 size, u32 kind) { return size * 4 + kind; }
  static romfix::Bytes HeaderCommand(u32 word) {
    return romfix::NetCommand(15, 255, {(u8)word, (u8)(word >> 8), (u8)(word >> 16), (u8)(word >> 24)});
  }
  // Frames of the streamed data's step over data sharing that hands our own
  // packets back to us.
  void EchoFrames(int n) {
    dev_.sharing = 1;
    dev_.echo = true;
    for (int i = 0; i < n; i++) {
      NetLdata_Update();
      NetSystem_Update();
    }
  }
};

TEST_F(NetLdataTest, ABlockStreamsInPiecesIntoTheRegisteredBuffer) {
  Deliver(1, Record(0, 12, 12, mac_[0]));
  romfix::Bytes block(600);
  for (size_t i = 0; i < block.size(); i++) block[i] = (u8)(i * 13 + 1);
  romfix::Bytes into(600);
  NetLdata_SetRecvBuffer((u32)into.size(), 0, 13, into.data());
  NetLdata_StartSend(block.data(), (u32)block.size(), 255, FALSE);
  EchoFrames(12);
  EXPECT_TRUE(NetLdata_IsSendDone());
  EXPECT_TRUE(NetLdata_IsRecvDone(0));
  EXPECT_EQ(NetLdata_GetRecvSize(0), 600u);
  EXPECT_EQ(into, block);
  // Every piece left room for other commands.
  for (const romfix::Bytes &p : dev_.steps)
    if (p[4] != NET_PACKET_EMPTY && p[7] == 0 && p[8] == 14) {
      EXPECT_LE((u32)p[9] << 8 | p[10], 250u - 16u);
    }
  NetLdata_FreeRecvBuffer(0);
}

TEST_F(NetLdataTest, ARoomOfSixteenOrLessSendsNoPiece) {
  Deliver(1, Record(0, 12, 12, mac_[0]));
  u8 filler[218] = {};
  ASSERT_TRUE(NetSystem_QueueCommand(16, filler, sizeof filler, FALSE, 0, 255, FALSE));
  u8 block[40] = {};
  NetLdata_StartSend(block, sizeof block, 255, FALSE);
  NetLdata_Update();  // the start header
  NetLdata_Update();  // 250 - 218 - 16 = 16: no piece
  EXPECT_FALSE(NetSystem_HasQueuedCommand(14, 0));
}

TEST_F(NetLdataTest, AStartPastTheBufferStartsNothingAndItsPiecesAreDropped) {
  Deliver(1, Record(0, 12, 12, mac_[0]));
  u8 into[32] = {};
  NetLdata_SetRecvBuffer(sizeof into, 1, 13, into);
  Deliver(1, HeaderCommand(Header(100, 0)));
  for (int i = 0; i < 4; i++) Deliver(1, romfix::NetCommand(14, 255, romfix::Bytes(25, 0xEE)));
  Deliver(1, HeaderCommand(Header(0, 1)));
  EXPECT_LE(NetLdata_GetRecvSize(1), sizeof into);
  EXPECT_EQ(NetLdata_GetRecvSize(1), 25u);  // the one piece that fits, then none
  EXPECT_FALSE(NetLdata_IsRecvDone(1));
  EXPECT_FALSE(NetSystem_HasError());

  // An end before all bytes arrived leaves the receive incomplete too.
  Deliver(1, HeaderCommand(Header(30, 0)));
  Deliver(1, romfix::NetCommand(14, 255, romfix::Bytes(20, 1)));
  Deliver(1, HeaderCommand(Header(0, 1)));
  EXPECT_FALSE(NetLdata_IsRecvDone(1));
  Deliver(1, romfix::NetCommand(14, 255, romfix::Bytes(10, 2)));
  Deliver(1, HeaderCommand(Header(0, 1)));
  EXPECT_TRUE(NetLdata_IsRecvDone(1));
  NetLdata_FreeRecvBuffer(1);
}

TEST_F(NetLdataTest, AcknowledgedModeSendsTheNextPieceOnlyOnAnotherMachinesAcknowledgement) {
  NetLdata_Exit();
  NetLdata_Init(13, TRUE);
  Deliver(1, Record(0, 12, 12, mac_[0]));
  u8 into[64] = {};
  NetLdata_SetRecvBuffer(sizeof into, 1, 13, into);
  romfix::Bytes block(500, 5);
  NetLdata_StartSend(block.data(), (u32)block.size(), 255, FALSE);
  EchoFrames(6);  // the header, one piece, then a wait
  auto pieces = [&] {
    int n = 0;
    for (const romfix::Bytes &p : dev_.steps) n += p[4] != NET_PACKET_EMPTY && p[7] == 0 && p[8] == 14;
    return n;
  };
  EXPECT_EQ(pieces(), 1);
  // Machine 1's piece makes this machine acknowledge it beside its own send;
  // machine 1's acknowledgement lets the next piece go.
  Deliver(1, HeaderCommand(Header(10, 0)));
  Deliver(1, romfix::NetCommand(14, 255, romfix::Bytes(10, 1)));
  dev_.steps.clear();
  EchoFrames(1);
  const romfix::Bytes ack = HeaderCommand(Header(0, 2));
  ASSERT_FALSE(dev_.steps.empty());
  EXPECT_NE(std::search(dev_.steps[0].begin(), dev_.steps[0].end(), ack.begin(), ack.end()), dev_.steps[0].end());
  EXPECT_EQ(pieces(), 0);
  Deliver(1, ack);
  EchoFrames(2);
  EXPECT_EQ(pieces(), 1);
  NetLdata_FreeRecvBuffer(1);
}

} // namespace net_system_case
