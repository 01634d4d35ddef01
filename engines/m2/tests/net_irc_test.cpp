// The infrared device over the host's real infrared link, whose messages loop
// through a scripted partner: the partner's frames come from the kit's frame
// writer, the device's are read back from what the link sent.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "host/host_services.h"
#include "irc/irc_link.h"
#include "kit_net.h"
#include "m2_test.h"
#include "m2/main.h"
#include "m2/net_irc.h"
#include "m2/qjl_net.h"
#include "m2/random.h"

namespace net_irc_test {

using namespace QZ_NS;
using m2test::M2Test;

constexpr u8 kService = 9;
constexpr int kSlot = 2;
constexpr u32 kPeer = 0xBEEF01;

struct Sent {
  u8 op, command;
  std::vector<u8> frame;
};
std::vector<Sent> gSent;
int gIsHost;

struct Got {
  u32 netId;
  std::vector<u8> data;
};
std::vector<Got> gGot;
BOOL gAccept = TRUE;

BOOL Receive(u32 netId, const void *data, u32 size) {
  if (!gAccept) return FALSE;
  gGot.push_back({netId, std::vector<u8>((const u8 *)data, (const u8 *)data + size)});
  return TRUE;
}

void Message(u8 op, u8 command, const std::vector<u8> &frame) {
  std::vector<u8> m = {op, command, (u8)frame.size(), (u8)(frame.size() >> 8)};
  m.insert(m.end(), frame.begin(), frame.end());
  IRCSP_Receive(kSlot, m.data(), (u32)m.size());
}

class NetIrc : public m2test::M2Test {
 protected:
  void SetUp() override {
    m2test::M2Test::SetUp();
    SystemInit();
    QJLAppInit();
    PortGame_PinLC();
    saved_ = PORT_HostServices();
    HostServices s = saved_;
    s.NetSendIrc = [](const void *msg, u32 length) {
      const u8 *m = (const u8 *)msg;
      gSent.push_back({m[0], m[1], std::vector<u8>(m + IRC_MSG_HEADER, m + length)});
      return 1;
    };
    s.NetIsHost = [] { return gIsHost; };
    PORT_InstallHostServices(s);
    IRCSP_ResetForTest();
    gSent.clear();
    gGot.clear();
    gAccept = TRUE;
    gIsHost = 0;
  }
  void TearDown() override {
    IRCSP_ResetForTest();
    PORT_InstallHostServices(saved_);
    m2test::M2Test::TearDown();
  }
  // A device whose link hears the partner; started unless asked not to.
  void Open(u32 timeout, bool parent = false, bool start = true) {
    gIsHost = parent;
    NetIrc_Init(timeout, kService);
    NetIrc_SetInitialized();
    NetIrc_SetRecvCallback(Receive);
    Message(IRC_OP_HELLO, 0, {});
    ASSERT_TRUE(NetIrc_IsLinked());
    if (start) NetIrc_StartLink();
  }
  // The frames the device sent since the last call.
  std::vector<std::vector<u8>> Frames() {
    std::vector<std::vector<u8>> out;
    for (const Sent &s : gSent)
      if (s.op == IRC_OP_FRAME) out.push_back(s.frame);
    gSent.clear();
    return out;
  }
  static u32 Id(const std::vector<u8> &f, u32 at) {
    return (u32)f[at] | (u32)f[at + 1] << 8 | (u32)f[at + 2] << 16 | (u32)f[at + 3] << 24;
  }
  // The partner's frame reaching the device through the link's poll.
  void Hear(m2kit::IrcFrame f) {
    if (!f.service) f.service = kService;
    Message(IRC_OP_FRAME, f.command, m2kit::IrcFrameBytes(f));
    NetIrc_Update();
  }
  // Pairs the device with kPeer (the device's id learnt from its first
  // frame, the partner's from a frame that names nobody) and returns its id.
  u32 Pair() {
    NetIrc_SendPending();
    std::vector<std::vector<u8>> f = Frames();
    EXPECT_EQ(f.size(), 1u);
    const u32 own = f.empty() ? 0 : Id(f[0], 4);
    m2kit::IrcFrame hello;
    hello.from = kPeer;
    hello.command = NETIRC_CMD_EMPTY;
    Hear(hello);
    return own;
  }
  m2kit::IrcFrame From(u32 own, u8 command, u8 acked, u8 counter, std::vector<u8> payload = {}) {
    m2kit::IrcFrame f;
    f.from = kPeer;
    f.to = own;
    f.command = command;
    f.acked = acked;
    f.counter = counter;
    f.payload = std::move(payload);
    return f;
  }
  HostServices saved_{};
};

TEST_F(NetIrc, TheChildSendsFirstAndTheTurnsAlternate) {
  for (bool parent : {false, true}) {
    SCOPED_TRACE(parent ? "parent" : "child");
    IRCSP_ResetForTest();
    gSent.clear();
    Open(60, parent);
    EXPECT_EQ(NetIrc_GetNetId(), parent ? 0 : 1);
    EXPECT_EQ(NetIrc_CanSend(), parent ? FALSE : TRUE);
    NetIrc_SendPending();
    std::vector<std::vector<u8>> f = Frames();
    ASSERT_EQ(f.size(), parent ? 0u : 1u);
    if (!parent) {
      EXPECT_EQ(f[0].size(), (size_t)NETIRC_HEADER);
      EXPECT_EQ(f[0][2], NETIRC_CMD_EMPTY);
      EXPECT_EQ(f[0][3] >> 4, 14);  // nothing delivered yet
      EXPECT_EQ(f[0][12], kService);
      EXPECT_EQ(NetIrc_GetSendTurn(), 0);
    }
    // Any frame from the partner hands the turn over.
    Hear(From(0, NETIRC_CMD_EMPTY, 14, 0));
    EXPECT_EQ(NetIrc_GetSendTurn(), 1);
    NetIrc_SendPending();
    EXPECT_EQ(Frames().size(), 1u);
    NetIrc_Exit();
  }
}

TEST_F(NetIrc, CountersRunFromZeroAndWrapFromFifteen) {
  Open(60);
  const u32 own = Pair();
  // The partner's first packet is counter 0 (the device starts at 14);
  // eighteen packets wrap its counter, each delivered once and acknowledged.
  for (u32 i = 0; i < 18; i++) {
    const u8 c = (u8)(i & 15);
    Hear(From(own, 1, 0, c, {(u8)i}));
    NetIrc_SendPending();
    std::vector<std::vector<u8>> f = Frames();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0][3] >> 4, c) << i;
    EXPECT_EQ(Id(f[0], 8), kPeer);
  }
  ASSERT_EQ(gGot.size(), 18u);
  for (u32 i = 0; i < 18; i++) EXPECT_EQ(gGot[i].data, std::vector<u8>{(u8)i});
  EXPECT_EQ(gGot[0].netId, 0u);  // the child hears the parent
  EXPECT_TRUE(NetIrc_GetPeerSeen());

  // The device's own counter: each packet acknowledged moves it on, 15 to 0.
  Hear(From(own, NETIRC_CMD_EMPTY, 1, 1));
  for (u32 i = 0; i < 17; i++) {
    const u8 mine = (u8)(i & 15);
    ASSERT_TRUE(NetIrc_CanSend()) << i;
    const u8 data[3] = {7, 7, (u8)i};
    NetIrc_Send(data, sizeof data, 5);
    std::vector<std::vector<u8>> f = Frames();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0][3] & 15, mine);
    EXPECT_EQ(f[0].size(), NETIRC_HEADER + sizeof data);
    EXPECT_FALSE(NetIrc_CanSend());
    Hear(From(own, NETIRC_CMD_EMPTY, mine, 0));
  }
  EXPECT_TRUE(NetIrc_CanSend());
}

TEST_F(NetIrc, ARepeatIsAcknowledgedButNotDeliveredTwice) {
  Open(60);
  const u32 own = Pair();
  Hear(From(own, 1, 14, 0, {1, 2, 3}));
  NetIrc_SendPending();
  Frames();
  // The acknowledgement was lost: the partner sends the same packet again.
  Hear(From(own, 1, 14, 0, {1, 2, 3}));
  NetIrc_SendPending();
  std::vector<std::vector<u8>> f = Frames();
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0][3] >> 4, 0);
  EXPECT_EQ(gGot.size(), 1u);
}

TEST_F(NetIrc, ARefusedPayloadIsDeliveredWhenResentAndAMissedAckResends) {
  Open(60);
  const u32 own = Pair();
  gAccept = FALSE;
  Hear(From(own, 1, 14, 0, {9}));
  NetIrc_SendPending();
  std::vector<std::vector<u8>> f = Frames();
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0][3] >> 4, 14);  // not taken: not acknowledged
  gAccept = TRUE;
  Hear(From(own, 1, 14, 0, {9}));
  ASSERT_EQ(gGot.size(), 1u);
  EXPECT_EQ(gGot[0].data, std::vector<u8>{9});

  // The device's packet, answered with a stale acknowledgement: the same
  // bytes and counter go again at its next turn, even when the caller's
  // buffer holds something else by then.
  u8 data[4] = {4, 3, 2, 1};
  NetIrc_Send(data, sizeof data, 0);
  const std::vector<u8> first = Frames().at(0);
  std::memset(data, 0, sizeof data);
  Hear(From(own, NETIRC_CMD_EMPTY, 14, 0));
  EXPECT_FALSE(NetIrc_CanSend());
  NetIrc_SendPending();
  f = Frames();
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(std::vector<u8>(f[0].begin() + 3, f[0].end()), std::vector<u8>(first.begin() + 3, first.end()));
}

TEST_F(NetIrc, CommandsFrom240PairButAreNeitherDeliveredNorAcknowledgements) {
  Open(60);
  NetIrc_SendPending();
  const u32 own = Id(Frames().at(0), 4);
  m2kit::IrcFrame teach;
  teach.from = kPeer;
  teach.command = 250;
  Hear(teach);
  for (u8 command : {240, 255}) {
    Hear(From(own, command, 14, 0, {1}));
    EXPECT_TRUE(NetIrc_GetPeerSeen());  // the pairing took it
  }
  const u8 data[1] = {1};
  NetIrc_Send(data, 1, 0);
  Hear(From(own, 240, 0, 1, {2}));  // would acknowledge counter 0
  EXPECT_TRUE(gGot.empty());
  EXPECT_FALSE(NetIrc_CanSend());  // still awaiting
  Hear(From(own, 3, 0, 1, {2}));
  EXPECT_EQ(gGot.size(), 1u);
  EXPECT_TRUE(NetIrc_CanSend());
}

TEST_F(NetIrc, CraftedFramesAreDropped) {
  Open(60);
  const u32 own = Pair();
  Hear(From(own, 1, 14, 0, {1}));
  ASSERT_EQ(gGot.size(), 1u);
  struct Case {
    const char *name;
    m2kit::IrcFrame frame;
    int cut;  // bytes taken off the end
  };
  m2kit::IrcFrame good = From(own, 1, 0, 1, {2});
  m2kit::IrcFrame badCrc = good, otherService = good, otherSession = good, stranger = good, big = good;
  badCrc.badCrc = true;
  otherService.service = kService + 1;
  otherSession.to = own + 1;
  stranger.from = kPeer + 1;
  big.payload.assign(NETIRC_PAYLOAD_LIMIT, 2);  // a 180-byte frame
  const Case cases[] = {{"bad CRC", badCrc, 0},         {"another service", otherService, 0},
                        {"another session", otherSession, 0}, {"a stranger", stranger, 0},
                        {"payload of 166", big, 0},     {"shorter than its header", good, 3}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<u8> bytes = m2kit::IrcFrameBytes(c.frame);
    bytes.resize(bytes.size() - c.cut);
    Message(IRC_OP_FRAME, c.frame.command, bytes);
    NetIrc_Update();
    EXPECT_EQ(gGot.size(), 1u);
  }
  // The link never hands on a frame above 180 bytes.
  std::vector<u8> huge = m2kit::IrcFrameBytes(good);
  huge.resize(IRC_FRAME_MAX + 1);
  Message(IRC_OP_FRAME, 1, huge);
  NetIrc_Update();
  EXPECT_EQ(gGot.size(), 1u);
  // The session still works.
  Hear(good);
  EXPECT_EQ(gGot.size(), 2u);
}

TEST_F(NetIrc, APeerFilterDecidesTheService) {
  NetDevIrc_SetPeerFilter(nullptr);
  Open(60);
  NetDevIrc_SetPeerFilter([](u32 own, u32 service) -> BOOL { return own == kService && service == 77; });
  const u32 own = Pair();  // the pairing frame carries kService: dropped
  m2kit::IrcFrame f = From(own, 1, 14, 0, {5});
  f.service = 77;
  f.to = 0;
  Hear(f);  // learns the partner
  f.to = own;
  Hear(f);
  EXPECT_EQ(gGot.size(), 1u);
}

TEST_F(NetIrc, TimeOutZeroEndsAtTheFirstFrameWithoutLink) {
  Open(0);
  EXPECT_TRUE(NetDevIrc_IsConnected());
  Message(IRC_OP_CLOSE, 0, {});
  gSent.clear();
  NetIrc_Update();
  EXPECT_TRUE(NetIrc_IsError());
  EXPECT_FALSE(NetDevIrc_IsConnected());
  bool closed = false;
  for (const Sent &s : gSent) closed |= s.op == IRC_OP_CLOSE;
  EXPECT_TRUE(closed);
  // Given up: later frames do nothing, even with the link back.
  gSent.clear();
  Message(IRC_OP_HELLO, 0, {});
  for (int i = 0; i < 10; i++) NetIrc_Update();
  EXPECT_TRUE(NetIrc_IsError());
}

TEST_F(NetIrc, ASilentPartnerEndsTheSessionWithinTheTimeOutAndAReturnResends) {
  constexpr u32 kTimeout = 30;
  Open(kTimeout);
  const u32 own = Pair();
  const u8 data[2] = {1, 2};
  NetIrc_Send(data, 2, 0);
  Frames();
  // The partner comes back before the time-out: the child sends again and
  // the unacknowledged packet goes first.
  IRCSP_AdvanceClockForTest(IRC_SILENCE_MS + 1);
  for (u32 i = 0; i < 8; i++) NetIrc_Update();
  EXPECT_TRUE(NetDevIrc_IsConnected());
  EXPECT_FALSE(NetIrc_IsLinked());
  Message(IRC_OP_HELLO, 0, {});
  NetIrc_Update();
  EXPECT_TRUE(NetIrc_IsLinked());
  EXPECT_EQ(NetIrc_GetSendTurn(), 1);
  NetIrc_SendPending();
  std::vector<std::vector<u8>> f = Frames();
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].size(), NETIRC_HEADER + 2u);
  (void)own;

  // Then silence for good: the session ends within the time-out.
  IRCSP_AdvanceClockForTest(IRC_SILENCE_MS + 1);
  u32 frames = 0;
  while (!NetIrc_IsError() && frames < 4 * kTimeout) {
    NetIrc_Update();
    frames++;
  }
  EXPECT_TRUE(NetIrc_IsError());
  EXPECT_LE(frames, kTimeout + 2);
  EXPECT_FALSE(NetDevIrc_IsConnected());
}

TEST_F(NetIrc, TheDeviceTableRunsTheLink) {
  QJL_Net net{};
  net.init.ircTimeout = 0;
  net.init.gameCommandBase = kService;
  const NetDev &d = NetDevIrcTable;
  EXPECT_TRUE(d.IsEnded());
  ASSERT_TRUE(d.Init(0, &net, nullptr, nullptr));
  EXPECT_TRUE(d.IsRunning());
  EXPECT_TRUE(d.SetRecvCallback(Receive));
  Message(IRC_OP_HELLO, 0, {});
  EXPECT_TRUE(d.IsLinked());
  EXPECT_EQ(d.GetConnectBits(), 3u);
  EXPECT_TRUE(d.StartLink());
  EXPECT_EQ(d.GetNetId(), 1);
  static int sentCalls;
  sentCalls = 0;
  const u8 packet[4] = {1, 2, 3, 4};
  EXPECT_TRUE(d.Send(packet, 4, 0, [](BOOL ok) { sentCalls += ok; }));
  EXPECT_EQ(sentCalls, 1);
  std::vector<std::vector<u8>> f = Frames();
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0][2], 0);
  EXPECT_EQ(d.Update(0), 0);
  EXPECT_TRUE(d.End(nullptr));
  EXPECT_TRUE(d.IsEnded());
}

} // namespace net_irc_test
