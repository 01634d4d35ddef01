// The infrared link over the fed transmitter: framing, the checksum, the
// connect handshake from both sides, and the checks on received frames.
#include <cstring>

#include <gtest/gtest.h>

#include "irc_feed.h"
#include "kit_net.h"
#include "m1_test.h"
#include "m1/irc_link.h"

namespace m1irc {

Feed gFeed;

std::vector<u8> Frame(u8 command, u8 unitId, const std::vector<u8> &payload) {
  return m1kit::IrcFrame(command, unitId, payload);
}

} // namespace m1irc

using m1irc::gFeed;

extern "C" {
OSTick __real__Z12PORT_GetTickv(void);
OSTick __wrap__Z12PORT_GetTickv(void) {
  if (!gFeed.active) return __real__Z12PORT_GetTickv();
  gFeed.tick += gFeed.step;
  return gFeed.tick - gFeed.step;
}
s32 __real__ZN3kmv17IrcLinkHw_ReceiveEPh(u8 *buffer);
s32 __wrap__ZN3kmv17IrcLinkHw_ReceiveEPh(u8 *buffer) {
  if (!gFeed.active) return __real__ZN3kmv17IrcLinkHw_ReceiveEPh(buffer);
  if (gFeed.incoming.empty()) return 0;
  const std::vector<u8> f = gFeed.incoming.front();
  gFeed.incoming.pop_front();
  // Longer frames than the link's buffer are reported, not copied.
  if (f.size() <= QZ_NS::IRCLINK_FRAME_MAX) std::memcpy(buffer, f.data(), f.size());
  return (s32)f.size();
}
void __real__ZN3kmv14IrcLinkHw_SendEPKvj(const void *, u32);
void __wrap__ZN3kmv14IrcLinkHw_SendEPKvj(const void *bytes, u32 count) {
  if (!gFeed.active) return __real__ZN3kmv14IrcLinkHw_SendEPKvj(bytes, count);
  std::vector<u8> f((const u8 *)bytes, (const u8 *)bytes + count);
  for (u8 &b : f) b ^= QZ_NS::IRCLINK_MASK;
  gFeed.sent.push_back(f);
}
}

namespace irc_link_test {

using namespace QZ_NS;
using m1irc::Frame;

struct Delivered {
  std::vector<u8> payload;
  u8 command, unitId;
};
std::vector<Delivered> gDelivered;
void OnData(const u8 *payload, u32 length, u8 command, u8 unitId) {
  gDelivered.push_back({std::vector<u8>(payload, payload + length), command, unitId});
}

class IrcLinkTest : public m1test::M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    gFeed = {};
    gFeed.active = true;
    gFeed.tick = 1000;
    gDelivered.clear();
    IrcLink_Reset(3);
    IrcLink_SetRecvCallback(OnData);
  }
  void TearDown() override {
    gFeed = {};
    M1Test::TearDown();
  }
  static void Receive(const std::vector<u8> &f) {
    gFeed.incoming.push_back(f);
    IrcLink_Poll();
  }
  // Linked as the side that pinged.
  static void LinkAsInitiator() {
    IrcLink_Ping();
    Receive(Frame(IRCLINK_ANSWER, 3));
    ASSERT_TRUE(IrcLink_IsLinked());
  }
};

TEST_F(IrcLinkTest, ChecksumOfAnAnswerHeaderIsFoldedSum) {
  const u8 header[4] = {0xFA, 3, 0x12, 0x34};  // checksum bytes count as 0
  EXPECT_EQ(IrcLink_Checksum(header, 4), 64131);
  // A sum past 16 bits folds its carries back in.
  std::vector<u8> big(4 + 180, 0xFF);
  u32 sum = 128;
  for (u32 i = 4; i < big.size(); i++) sum += (i & 1) ? 0xFF : 0xFF00;
  sum += 0xFF00 + 0xFF;
  sum = (sum >> 16) + (sum & 0xFFFF);
  sum = (sum >> 16) + sum;
  EXPECT_EQ(IrcLink_Checksum(big.data(), (u32)big.size()), (u16)sum);
}

TEST_F(IrcLinkTest, InitiatorPingsIsAnsweredAndConfirms) {
  IrcLink_Ping();
  ASSERT_EQ(gFeed.sent.size(), 1u);
  EXPECT_EQ(gFeed.sent[0], std::vector<u8>{IRCLINK_CONNECT});  // the single byte
  IrcLink_Ping();  // already connecting
  EXPECT_EQ(gFeed.sent.size(), 1u);
  Receive(Frame(IRCLINK_ANSWER, 3));
  EXPECT_TRUE(IrcLink_IsLinked());
  EXPECT_TRUE(IrcLink_IsParent());
  EXPECT_EQ(IrcLink_GetPeerId(), 3);
  ASSERT_EQ(gFeed.sent.size(), 2u);
  EXPECT_EQ(gFeed.sent[1], Frame(IRCLINK_CONFIRM, 3));

  const u8 data[3] = {7, 8, 9};
  IrcLink_Send(data, 3, 0);
  EXPECT_EQ(gFeed.sent.back(), Frame(0, 3, {7, 8, 9}));
}

TEST_F(IrcLinkTest, ResponderAnswersARequestAndLinksOnConfirmation) {
  Receive({IRCLINK_CONNECT});
  ASSERT_EQ(gFeed.sent.size(), 1u);
  EXPECT_EQ(gFeed.sent[0], Frame(IRCLINK_ANSWER, 3));
  EXPECT_FALSE(IrcLink_IsLinked());
  Receive(Frame(IRCLINK_CONFIRM, 3));
  EXPECT_TRUE(IrcLink_IsLinked());
  EXPECT_FALSE(IrcLink_IsParent());
  // Data and a disconnect notice from the peer reach the data function.
  Receive(Frame(0, 3, {1, 2}));
  Receive(Frame(IRCLINK_DISCONNECT, 3));
  ASSERT_EQ(gDelivered.size(), 2u);
  EXPECT_EQ(gDelivered[0].payload, (std::vector<u8>{1, 2}));
  EXPECT_EQ(gDelivered[0].command, 0);
  EXPECT_EQ(gDelivered[1].command, IRCLINK_DISCONNECT);
  EXPECT_TRUE(gDelivered[1].payload.empty());
  // The responder says goodbye; the initiator would not.
  IrcLink_Close();
  EXPECT_EQ(gFeed.sent.back(), Frame(IRCLINK_DISCONNECT, 3));
  EXPECT_FALSE(IrcLink_IsLinked());
}

TEST_F(IrcLinkTest, CrossingPingsAnswerEachOther) {
  IrcLink_Ping();
  Receive({IRCLINK_CONNECT});
  ASSERT_EQ(gFeed.sent.size(), 2u);
  EXPECT_EQ(gFeed.sent[1], Frame(IRCLINK_ANSWER, 3));
  // The other side's answer arrives after this side has answered: no link.
  Receive(Frame(IRCLINK_ANSWER, 3));
  EXPECT_FALSE(IrcLink_IsLinked());
}

TEST_F(IrcLinkTest, ReceivedFramesAreCheckedBeforeUse) {
  LinkAsInitiator();
  const size_t sent = gFeed.sent.size();
  std::vector<u8> badSum = Frame(0, 3, {5});
  badSum[4] ^= 1;
  std::vector<u8> twoBytes = Frame(0, 3);
  twoBytes.resize(2);
  std::vector<u8> tooLong(IRCLINK_FRAME_MAX + 1, 0);
  const std::vector<std::vector<u8>> dropped = {
      twoBytes,                          // short even with header bytes
      {IRCLINK_CONNECT},                 // a single request while linked
      Frame(0, 4, {5}),                  // another unit id
      tooLong,                           // past the frame buffer
  };
  for (const auto &f : dropped) Receive(f);
  EXPECT_TRUE(gDelivered.empty());
  EXPECT_EQ(gFeed.sent.size(), sent);
  EXPECT_TRUE(IrcLink_IsLinked());

  // A bad checksum while linked counts as an error: data is dropped until
  // the link is made again.
  Receive(badSum);
  Receive(Frame(0, 3, {6}));
  EXPECT_TRUE(gDelivered.empty());
  IrcLink_Disconnect(1);
  LinkAsInitiator();
  Receive(Frame(0, 3, {6}));
  ASSERT_EQ(gDelivered.size(), 1u);
  // An error notice does the same.
  Receive(Frame(IRCLINK_ERROR, 3));
  Receive(Frame(0, 3, {6}));
  EXPECT_EQ(gDelivered.size(), 1u);
}

TEST_F(IrcLinkTest, DataBeforeTheLinkIsDropped) {
  Receive(Frame(0, 3, {1}));
  Receive(Frame(IRCLINK_DISCONNECT, 3));
  EXPECT_TRUE(gDelivered.empty());
  EXPECT_FALSE(IrcLink_IsLinked());
}

TEST_F(IrcLinkTest, SilenceEndsTheLink) {
  LinkAsInitiator();
  gFeed.tick += m1irc::Ms(99) - 2;
  EXPECT_FALSE(IrcLink_Poll());
  EXPECT_TRUE(IrcLink_IsLinked());
  gFeed.tick += m1irc::Ms(1) + 2;
  const size_t sent = gFeed.sent.size();
  EXPECT_TRUE(IrcLink_Poll());
  EXPECT_FALSE(IrcLink_IsLinked());
  EXPECT_EQ(gFeed.sent.size(), sent);  // no notice for a time-out
  EXPECT_FALSE(IrcLink_Poll());        // idle: nothing to end
  // A ping that is never answered ends too.
  IrcLink_Ping();
  gFeed.tick += m1irc::Ms(100);
  EXPECT_TRUE(IrcLink_Poll());
}

} // namespace irc_link_test
