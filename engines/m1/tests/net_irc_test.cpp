// The infrared device through the net system: QJL_NetInit of the infrared
// kind loads it, the changeover pings, and the case plays the other console
// over the fed transmitter (irc_feed.h): the link's handshake, the turns,
// acknowledgements, a lost packet resent, and a link that stays down.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "irc_feed.h"
#include "m1_net_test.h"
#include "m1/irc_link.h"
#include "m1/heap.h"
#include "m1/main.h"
#include "m1/net_irc.h"
#include "m1/qjl_net.h"
#include "m1/std.h"

namespace net_irc_test {

using namespace QZ_NS;
using m1irc::Frame;
using m1irc::gFeed;

constexpr u32 kPeer = 0x5EED0001;
constexpr u8 kService = 12;

struct Packet {
  u8 command, acked, sequence, service;
  u32 from, to;
  std::vector<u8> data;
};

// The other console's packet inside a link frame.
std::vector<u8> PeerPacket(u8 command, u8 acked, u8 sequence, u32 to, const std::vector<u8> &data = {},
                           u8 service = kService) {
  std::vector<u8> p(NETIRC_HEADER, 0);
  p[2] = command;
  p[3] = (u8)(acked << 4 | sequence);
  for (int i = 0; i < 4; i++) {
    p[4 + i] = (u8)(kPeer >> (8 * i));
    p[8 + i] = (u8)(to >> (8 * i));
  }
  p[12] = service;
  p.insert(p.end(), data.begin(), data.end());
  const u16 crc = getCRC16(p.data() + 2, (u32)p.size() - 2);
  p[0] = (u8)crc;
  p[1] = (u8)(crc >> 8);
  return Frame(command, 3, p);
}

class NetIrcTest : public m1test::M1NetTest {
 protected:
  void SetUp() override {
    M1NetTest::SetUp();
    // The generator the device draws its instance id from, as the start-up
    // makes it.
    sWork = (QJL_FrameWork *)QJL_HeapAllocate(0, sizeof(QJL_FrameWork), TRUE, __FILE_NAME__, __LINE__);
    QJL_RandomInit();
    gFeed = {};
    gFeed.active = true;
    gFeed.tick = 1000;
  }
  void TearDown() override {
    if (QJL_NetGetSys()) {
      QJL_NetExit(nullptr);
      for (int i = 0; i < 10 && QJL_NetGetSys(); i++) Frame1();
    }
    gFeed = {};
    M1NetTest::TearDown();
  }
  // One frame of the game's net work; the clock moves on by a frame.
  static void Frame1() {
    QJL_NetMainWhileWaiting();
    QJL_NetUpdateDevice();
    gFeed.tick += 8727;  // a 60th of a second
  }
  void Start(u32 retryLimit) {
    QJL_NetInitParam p = NetRecord(NET_KIND_INFRARED);
    p.infraredRetryLimit = retryLimit;
    p.serviceId = kService;
    QJL_NetInit(&p, nullptr, nullptr);
    ASSERT_NE(QJL_NetGetSys(), nullptr);
    for (int i = 0; i < 5; i++) Frame1();
    QJL_NetChangeoverConnect(nullptr);
  }
  // Frames until this side pings, then answers it: linked as the initiator.
  void Link() {
    for (int i = 0; i < 60 && !Sent(std::vector<u8>{IRCLINK_CONNECT}); i++) Frame1();
    ASSERT_TRUE(Sent(std::vector<u8>{IRCLINK_CONNECT}));
    gFeed.incoming.push_back(Frame(IRCLINK_ANSWER, 3));
    Frame1();
    ASSERT_TRUE(Sent(Frame(IRCLINK_CONFIRM, 3)));
    Frame1();
    ASSERT_TRUE(IrcLink_IsLinked());
    ASSERT_TRUE(NetIrc_GetIsParent());
  }
  static bool Sent(const std::vector<u8> &f) {
    for (const auto &s : gFeed.sent)
      if (s == f) return true;
    return false;
  }
  // The packets this side sent since the last call, checked and parsed.
  std::vector<Packet> Packets() {
    std::vector<Packet> out;
    for (; seen_ < gFeed.sent.size(); seen_++) {
      const std::vector<u8> &f = gFeed.sent[seen_];
      if (f.size() < (size_t)IRCLINK_HEADER + NETIRC_HEADER) continue;
      const u8 *p = f.data() + IRCLINK_HEADER;
      const u32 n = (u32)f.size() - IRCLINK_HEADER;
      EXPECT_EQ(p[0] | p[1] << 8, getCRC16(p + 2, n - 2));
      EXPECT_EQ(f[0], p[2]);
      out.push_back({p[2], (u8)(p[3] >> 4), (u8)(p[3] & 15), p[12],
                     (u32)(p[4] | p[5] << 8 | p[6] << 16 | (u32)p[7] << 24),
                     (u32)(p[8] | p[9] << 8 | p[10] << 16 | (u32)p[11] << 24),
                     std::vector<u8>(p + NETIRC_HEADER, p + n)});
    }
    return out;
  }
  // The peer's frame delivered, then frames until this side answers it.
  Packet Answer(const std::vector<u8> &frame) {
    gFeed.incoming.push_back(frame);
    for (int i = 0; i < 4; i++) {
      Frame1();
      std::vector<Packet> got = Packets();
      if (!got.empty()) {
        EXPECT_EQ(got.size(), 1u) << "one packet a turn";
        return got.back();
      }
    }
    ADD_FAILURE() << "no answer";
    return {};
  }
  size_t seen_ = 0;
};

TEST_F(NetIrcTest, PingAnswerAndDataBothWaysWithALostPacketResent) {
  Start(30);
  Link();
  Packets();
  // The initiator waits for the responder's first packet.
  for (int i = 0; i < 3; i++) Frame1();
  EXPECT_TRUE(Packets().empty());

  // The responder's first packet, to nobody yet: its instance is learned.
  Packet first = Answer(PeerPacket(NETIRC_CMD_DATA, 14, 0, 0, {1, 2, 3}));
  EXPECT_EQ(first.command, NETIRC_CMD_DATA);
  EXPECT_EQ(first.to, kPeer);
  EXPECT_NE(first.from, 0u);
  EXPECT_EQ(first.service, kService);
  EXPECT_EQ(first.sequence, 0);
  EXPECT_EQ(first.acked, 14);  // nothing taken yet
  const u32 own = first.from;

  // The peer answers without having got it: the same packet comes again.
  Packet again = Answer(PeerPacket(NETIRC_CMD_DATA, 14, 0, own, {1, 2, 3}));
  EXPECT_EQ(again.sequence, 0);
  EXPECT_EQ(again.data, first.data);
  EXPECT_EQ(again.acked, 0);  // the peer's packet 0 was taken this time
  EXPECT_TRUE(NetIrc_GetPeerSeen());

  // Acknowledged: the next packet has sequence 1. A repeat of the peer's
  // packet 0 and empty acknowledgements leave the taken sequence alone.
  Packet next = Answer(PeerPacket(NETIRC_CMD_DATA, 0, 0, own, {1, 2, 3}));
  EXPECT_EQ(next.sequence, 1);
  EXPECT_EQ(next.acked, 0);
  Packet afterEmpty = Answer(PeerPacket(NETIRC_CMD_EMPTY, 1, 1, own));
  EXPECT_EQ(afterEmpty.sequence, 2);
  EXPECT_EQ(afterEmpty.acked, 0);

  // Sequences wrap from 15 to 0 on both sides.
  u8 peerSeq = 1;
  Packet last = afterEmpty;
  while (last.sequence != 0) {
    last = Answer(PeerPacket(NETIRC_CMD_DATA, last.sequence, peerSeq, own, {9}));
    EXPECT_EQ(last.acked, peerSeq);
    peerSeq = (u8)((peerSeq + 1) & 15);
  }
  EXPECT_FALSE(NetIrc_IsError());
}

TEST_F(NetIrcTest, PacketsFailingACheckGiveOnlyTheTurn) {
  Start(30);
  Link();
  Packet first = Answer(PeerPacket(NETIRC_CMD_DATA, 14, 0, 0, {1}));
  const u32 own = first.from;
  Packet taken = Answer(PeerPacket(NETIRC_CMD_DATA, first.sequence, 0, own, {1}));
  ASSERT_EQ(taken.acked, 0);

  // Frames the link takes whose packets fail the device's checks.
  const auto relinked = [](std::vector<u8> f) {
    const u16 sum = IrcLink_Checksum(f.data(), (u32)f.size());
    f[2] = (u8)sum;
    f[3] = (u8)(sum >> 8);
    return f;
  };
  std::vector<u8> badCrc = PeerPacket(NETIRC_CMD_DATA, taken.sequence, 1, own, {2});
  badCrc.back() ^= 1;
  badCrc = relinked(badCrc);
  std::vector<u8> otherCommand = PeerPacket(NETIRC_CMD_DATA, taken.sequence, 1, own, {2});
  otherCommand[0] = 1;  // the link frame's command differs from the packet's
  otherCommand = relinked(otherCommand);
  std::vector<u8> shortPacket = Frame(NETIRC_CMD_DATA, 3, {1, 2, 3, 4, 5});
  const std::vector<std::vector<u8>> dropped = {
      badCrc,
      otherCommand,
      shortPacket,
      PeerPacket(NETIRC_CMD_DATA, taken.sequence, 1, own, {2}, kService + 1),  // another service
      PeerPacket(NETIRC_CMD_DATA, taken.sequence, 1, own ^ 1, {2}),           // to another console
  };
  for (const auto &f : dropped) {
    const Packet p = Answer(f);
    EXPECT_EQ(p.acked, 0) << "nothing taken";
  }
  EXPECT_EQ(Answer(PeerPacket(NETIRC_CMD_DATA, taken.sequence, 1, own, {2})).acked, 1);
}

TEST_F(NetIrcTest, WithoutRetriesALostLinkIsAnError) {
  Start(0);
  Link();
  const NetDev *dev = QJL_NetGetSys()->device;
  EXPECT_FALSE(dev->IsError());
  EXPECT_EQ(dev->GetConnectBits(), 3);
  // The peer goes quiet: the link times out and the device gives up at once.
  for (int i = 0; i < 12; i++) Frame1();
  EXPECT_FALSE(IrcLink_IsLinked());
  EXPECT_TRUE(dev->IsError());
  EXPECT_EQ(dev->GetConnectBits(), 0);
}

TEST_F(NetIrcTest, ABrokenLinkIsRetriedAndTheUnacknowledgedPacketResent) {
  Start(60);
  Link();
  Packet first = Answer(PeerPacket(NETIRC_CMD_DATA, 14, 0, 0, {1}));
  ASSERT_EQ(first.sequence, 0);
  // Silence breaks the link; the initiator resets it and pings again.
  gFeed.sent.clear();
  seen_ = 0;
  for (int i = 0; i < 20 && !Sent(std::vector<u8>{IRCLINK_CONNECT}); i++) Frame1();
  ASSERT_TRUE(Sent(std::vector<u8>{IRCLINK_CONNECT}));
  EXPECT_FALSE(IrcLink_IsLinked());
  EXPECT_FALSE(QJL_NetGetSys()->device->IsError());
  gFeed.incoming.push_back(Frame(IRCLINK_ANSWER, 3));
  Frame1();
  ASSERT_TRUE(IrcLink_IsLinked());
  Packets();
  // Back up: the responder speaks first and the kept packet goes again.
  Packet resent = Answer(PeerPacket(NETIRC_CMD_DATA, 14, 0, first.from, {1}));
  EXPECT_EQ(resent.sequence, 0);
  EXPECT_EQ(resent.data, first.data);
}

} // namespace net_irc_test
