// The infrared link against a scripted partner: its messages are caught
// where the network link would carry them, the partner's are fed in as the
// network thread would.
#include <gtest/gtest.h>

#include <vector>

#include "host/host_services.h"
#include "irc/irc_link.h"
#include "testsupport/capture.h"

namespace irc_link_test {

struct Said {
  u8 op, command;
  std::vector<u8> frame;
};
// The lambdas that fill these capture nothing, as a plain function pointer requires, so the
// records are globals that SetUp clears for each test.
std::vector<Said> gSaid;
int gHost;
std::vector<std::pair<std::vector<u8>, u8>> gGot;

// lengthFix changes only the stated length, not the bytes: {1, 2} with a fix of 1 claims 3 bytes
// but carries 2.
std::vector<u8> Msg(u8 op, u8 command, const std::vector<u8> &frame, int lengthFix = 0) {
  const u32 n = (u32)frame.size() + lengthFix;
  std::vector<u8> m = {op, command, (u8)n, (u8)(n >> 8)};
  m.insert(m.end(), frame.begin(), frame.end());
  return m;
}
void Feed(int slot, const std::vector<u8> &m) { IRCSP_Receive(slot, m.data(), (u32)m.size()); }

class IrcLink : public ::testing::Test {
 protected:
  void SetUp() override {
    // Kept so that TearDown can put back the services that were installed before the test.
    saved_ = PORT_HostServices();
    HostServices s = saved_;
    s.NetSendIrc = [](const void *msg, u32 length) {
      const u8 *m = (const u8 *)msg;
      gSaid.push_back({m[0], m[1], std::vector<u8>(m + IRC_MSG_HEADER, m + length)});
      return 1;
    };
    s.NetIsHost = [] { return gHost; };
    PORT_InstallHostServices(s);
    IRCSP_ResetForTest();
    gSaid.clear();
    gGot.clear();
    gHost = 0;
    // Has to follow IRCSP_ResetForTest, which replaces the whole link state and the callback with
    // it.
    IrcLink_SetRecvCallback([](const u8 *f, u32 n, u8 c) { gGot.push_back({std::vector<u8>(f, f + n), c}); });
  }
  void TearDown() override {
    IRCSP_ResetForTest();
    PORT_InstallHostServices(saved_);
  }
  HostServices saved_{};
};

TEST_F(IrcLink, AHelloLinksTheFirstPartnerAndFramesWaitForThePoll) {
  IrcLink_Reset(3);
  ASSERT_EQ(gSaid.size(), 1u);
  EXPECT_EQ(gSaid[0].op, IRC_OP_HELLO);
  EXPECT_FALSE(IrcLink_IsLinked());
  EXPECT_FALSE(IrcLink_Send("x", 1, 0));  // nobody to send to
  Feed(4, Msg(IRC_OP_HELLO, 0, {}));
  EXPECT_TRUE(IrcLink_IsLinked());
  EXPECT_EQ(IrcLink_GetPeerId(), 5u);
  EXPECT_EQ(gSaid.back().op, IRC_OP_HELLO);  // answered at once
  // The role is asked of the host on each call, so it follows gHost without a new reset.
  for (int host : {0, 1}) {
    gHost = host;
    EXPECT_EQ(IrcLink_IsParent(), host);
  }

  Feed(4, Msg(IRC_OP_FRAME, 7, {1, 2, 3}));
  // Slot 4 is already the partner, so this frame is ignored and the poll delivers just one.
  Feed(6, Msg(IRC_OP_FRAME, 8, {9}));  // a third instance
  EXPECT_TRUE(gGot.empty());
  IrcLink_Poll();
  ASSERT_EQ(gGot.size(), 1u);
  EXPECT_EQ(gGot[0].first, (std::vector<u8>{1, 2, 3}));
  EXPECT_EQ(gGot[0].second, 7);

  gSaid.clear();
  const std::vector<u8> full(IRC_FRAME_MAX, 0xAB);
  EXPECT_TRUE(IrcLink_Send(full.data(), IRC_FRAME_MAX, 200));
  ASSERT_EQ(gSaid.size(), 1u);
  EXPECT_EQ(gSaid[0].op, IRC_OP_FRAME);
  EXPECT_EQ(gSaid[0].command, 200);
  EXPECT_EQ(gSaid[0].frame, full);
}

TEST_F(IrcLink, BadMessagesAndFramesAboveTheLimitAreDropped) {
  IrcLink_Reset(3);
  // Links first, so the sends below are refused for their size and not for lack of a partner.
  Feed(1, Msg(IRC_OP_HELLO, 0, {}));
  gSaid.clear();
  CaptureStdout();
  EXPECT_FALSE(IrcLink_Send(std::vector<u8>(IRC_FRAME_MAX + 1).data(), IRC_FRAME_MAX + 1, 0));
  EXPECT_FALSE(IrcLink_Send("x", 0, 0));
  // In order these fail as short, length, size, size, size and kind. The 181-byte frame states its
  // length correctly, so it gets past the length check and fails on the limit.
  const std::vector<std::vector<u8>> bad = {
      {1, 0},                                          // short of its header
      Msg(IRC_OP_FRAME, 0, {1, 2}, 1),                 // length past the message
      Msg(IRC_OP_FRAME, 0, std::vector<u8>(IRC_FRAME_MAX + 1, 1)),
      Msg(IRC_OP_FRAME, 0, {}),                        // an empty frame
      Msg(IRC_OP_HELLO, 0, {1}),                       // a hello with bytes
      Msg(9, 0, {1}),                                  // no such kind
  };
  for (const auto &m : bad) Feed(1, m);
  const std::string out = CapturedStdout();
  EXPECT_NE(out.find("IRC: frame of 181 bytes refused"), std::string::npos) << out;
  EXPECT_NE(out.find("IRC: message of 2 bytes from 1 dropped (short)"), std::string::npos) << out;
  // The poll adds no hello of its own, because it comes within IRC_KEEPALIVE_MS of the answer to
  // the partner's hello.
  IrcLink_Poll();
  EXPECT_TRUE(gGot.empty());
  EXPECT_TRUE(gSaid.empty());
  // A refused message leaves the link as it was.
  EXPECT_TRUE(IrcLink_IsLinked());
}

TEST_F(IrcLink, ThePartnerIsLostToSilenceACloseOrItsLeaving) {
  struct Case {
    const char *name;
    void (*lose)();
  };
  // Silence needs the extra millisecond because the link drops only when the gap exceeds
  // IRC_SILENCE_MS.
  const Case cases[] = {
      {"silence", [] { IRCSP_AdvanceClockForTest(IRC_SILENCE_MS + 1); }},
      {"close", [] { Feed(2, Msg(IRC_OP_CLOSE, 0, {})); }},
      {"gone", [] { IRCSP_PeerGone(2); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Starts each round unlinked and without a partner, so one case cannot lean on the last.
    IrcLink_Reset(3);
    Feed(2, Msg(IRC_OP_HELLO, 0, {}));
    ASSERT_TRUE(IrcLink_IsLinked());
    c.lose();
    // Only the silence case depends on this poll, where the timeout is checked; a close or a
    // departure has already dropped the link.
    IrcLink_Poll();
    EXPECT_FALSE(IrcLink_IsLinked());
    EXPECT_EQ(IrcLink_GetPeerId(), 0u);
  }
  // A poll says hello while open; a closed link says goodbye once and hears nothing.
  IrcLink_Reset(3);
  gSaid.clear();
  // The keepalive compares with >=, so exactly the interval is enough here.
  IRCSP_AdvanceClockForTest(IRC_KEEPALIVE_MS);
  IrcLink_Poll();
  ASSERT_EQ(gSaid.size(), 1u);
  EXPECT_EQ(gSaid[0].op, IRC_OP_HELLO);
  IrcLink_Close();
  IrcLink_Close();
  EXPECT_EQ(gSaid.back().op, IRC_OP_CLOSE);
  // One hello from the poll and one close; the second IrcLink_Close adds nothing.
  EXPECT_EQ(gSaid.size(), 2u);
  Feed(2, Msg(IRC_OP_HELLO, 0, {}));
  EXPECT_FALSE(IrcLink_IsLinked());
}

} // namespace irc_link_test
