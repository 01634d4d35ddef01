// The network layer's command tables, negotiation and timing points over a
// loopback device: machine 0 is the parent and gets its own packet back,
// machine 1 is a peer whose packets a case crafts with the kit's writer.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "m2_test.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/net_command.h"
#include "m2/net_layer.h"
#include "m2/net_packet.h"
#include "m2/ovl.h"
#include "m2/qjl_net.h"
#include "m2/random.h"
#include "net_loopback.h"
#include "net_loopback_case.h"
#include "net_test_table.h"
#include "romfix/romfix.h"

namespace net_command_test {

using namespace QZ_NS;
using m2kit::gNetTestTable;
using m2test::M2Test;
using romfix::Bytes;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

using netloop::Frame;
using netloop::gAir;
using netloop::kSend;
using netloop::Peer;

// A command number carries its table's base in the upper byte and the row in the lower one, so
// kBase + 2 is row 2 of the kit's test table.
constexpr u32 kBase = m2kit::kNetTestBase << 8;

// Commands for the test table are dropped until the own machine has negotiated, so a case that
// expects one to arrive calls NegotiateOwn first.
class NetCommandTest : public netloop::LinkCase {
 protected:
  static void Frames(u32 n) {
    for (u32 i = 0; i < n; i++) Frame();
  }
  // Builds the 16-byte negotiation record: bytes 0 to 5 stay zero, the MAC fills 6 to 11, then
  // come the requesting machine, a fixed 1 and the two bases. A case makes the bases agree (50,
  // 50) or differ (51, 50).
  static Bytes Record(u8 requester, u8 requesterBase, u8 serverBase) {
    Bytes r(16, 0);
    for (u32 i = 0; i < 6; i++) r[6 + i] = (u8)(0xA0 + i);  // the peer's MAC
    r[12] = requester;
    r[13] = 1;
    r[14] = requesterBase;
    r[15] = serverBase;
    return r;
  }
  // The own machine's request, answered by its own record.
  void NegotiateOwn() {
    // The first two calls send nothing and the third does, so the count of calls matters here. An
    // ASSERT that fails in this helper leaves only the helper, and the calling case still runs on.
    ASSERT_FALSE(NetHandle_SendNegotiation());
    ASSERT_FALSE(NetHandle_SendNegotiation());
    ASSERT_TRUE(NetHandle_SendNegotiation()) << "the third call sends";
    EXPECT_FALSE(NetHandle_SendNegotiation()) << "once";
    Frames(3);
    ASSERT_TRUE(NetHandle_IsNegotiated(NetHandle_Get(0)));
  }
  // Gives each payload its own bytes: seed 1 yields 1, 8, 15 and so on, modulo 256. As 7 is odd, a
  // value comes back only after 256 bytes, so a shifted or swapped piece shows up in a comparison.
  static Bytes Pattern(u32 n, u8 seed) {
    Bytes b(n);
    for (u32 i = 0; i < n; i++) b[i] = (u8)(seed + i * 7);
    return b;
  }
};

TEST_F(NetCommandTest, CommandsReachTheirRowsWithSenderSizeAndBytes) {
  NegotiateOwn();
  // The sizes differ on purpose: 8 bytes is a short command, 300 has to be cut, and 64 exactly
  // fills the buffer that row 2 supplies.
  const Bytes small = Pattern(8, 1), cut = Pattern(300, 2), buffered = Pattern(64, 3);
  ASSERT_TRUE(QJL_NetSendCommand(NetHandle_Get(0), kBase + 0, 8, small.data()));
  ASSERT_TRUE(QJL_NetSendCommand(NetHandle_Get(0), kBase + 1, 300, cut.data()));
  ASSERT_TRUE(QJL_NetSendCommand(NetHandle_Get(0), kBase + 2, 64, buffered.data()));
  Frames(4);
  // This has to be an ASSERT, because the loop below indexes three entries.
  ASSERT_EQ(gNetTestTable.got.size(), 3u);
  const Bytes want[3] = {small, cut, buffered};
  for (u32 i = 0; i < 3; i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(gNetTestTable.got[i].row, i);
    EXPECT_EQ(gNetTestTable.got[i].sender, 0);
    EXPECT_EQ(gNetTestTable.got[i].data, want[i]);
  }
  EXPECT_EQ(Bytes(gNetTestTable.buffer, gNetTestTable.buffer + 64), buffered) << "landed in the row's buffer";
  // Of the three rows used, only row 2 has a buffer to ask for, and it is asked once for the whole
  // command.
  EXPECT_EQ(gNetTestTable.bufferAsks, 1u);
}

TEST_F(NetCommandTest, APeersCommandsWithoutARowOrAPlaceAreDroppedWithOneLine) {
  NegotiateOwn();
  struct Case {
    const char *name;
    u32 command, size;
  };
  // Each value sits just outside a limit where there is one: rows 0 to 3 exist, so 4 is the first
  // past them, and 65 bytes is one more than the buffer's 64.
  for (const Case &c : {Case{"past the table's rows", kBase + 4, 8}, Case{"an unregistered base", 51u << 8, 8},
                        Case{"a system command past its table", 200, 4},
                        Case{"more than the receive buffer", kBase + 2, 65}}) {
    SCOPED_TRACE(c.name);
    gNetTestTable.got.clear();
    // The capture spans just this one frame, so the newline count covers what the dropped command
    // printed and nothing from the negotiation.
    CaptureStderr();
    Frame(Peer(romfix::NetCommand((u16)c.command, 255, Pattern(c.size, 4))));
    const std::string err = GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_TRUE(gNetTestTable.got.empty());
    EXPECT_FALSE(NetSystem_HasError()) << "the link goes on";
  }
  // A good command from the peer still arrives, with its sender.
  Frame(Peer(romfix::NetCommand(kBase + 3, 255, Pattern(5, 5))));
  ASSERT_EQ(gNetTestTable.got.size(), 1u);
  EXPECT_EQ(gNetTestTable.got[0].sender, 1);
  EXPECT_EQ(gNetTestTable.got[0].data, Pattern(5, 5));
}

TEST_F(NetCommandTest, FeatureCommandsWaitForNegotiation) {
  Frame(Peer(romfix::NetCommand(kBase + 0, 255, Pattern(8, 6))));
  EXPECT_TRUE(gNetTestTable.got.empty()) << "not negotiated yet";
  NegotiateOwn();
  Frame(Peer(romfix::NetCommand(kBase + 0, 255, Pattern(8, 6))));
  // One entry, not two: the early command was thrown away rather than held back and delivered
  // after negotiation.
  EXPECT_EQ(gNetTestTable.got.size(), 1u);
}

TEST_F(NetCommandTest, AHugeTransferIsCutIntoChunksAndAssembledOnce) {
  NegotiateOwn();
  QJL_NetGetSys()->init.maxSendSize = 64;  // chunks of 52
  // 60 bytes at 52 a chunk make two chunks, the second with only 8 bytes, so the assembly of a
  // short last chunk is covered too.
  const Bytes body = Pattern(60, 7);
  ASSERT_TRUE(NetCommand_SendHuge(NetHandle_Get(0), 255, kBase + 2, (u32)body.size(), body.data()));
  Frames(8);
  ASSERT_EQ(gNetTestTable.got.size(), 1u) << "the parent reads system commands twice, but assembles once";
  EXPECT_EQ(gNetTestTable.got[0].data, body);
  EXPECT_EQ(gNetTestTable.bufferAsks, 1u);
  // A header whose chunks cannot cover its total starts nothing.
  Bytes header(12, 0);
  // The total of 200 is announced with one chunk of 52 bytes, and 1 * 52 falls short of 200. The
  // command number is stored low byte first.
  romfix::Put32(header, 0, 200);
  header[4] = 1;  // one chunk
  header[6] = (u8)(kBase + 2);
  header[7] = (u8)((kBase + 2) >> 8);
  header[8] = 52;
  header[10] = 255;
  CaptureStderr();
  Frame(Peer(romfix::NetCommand(13, 255, header)));
  const std::string err = GetCapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  // A chunk that follows the refused header must find no transfer to join, so the count stays at
  // the one command received before.
  Frame(Peer(romfix::NetCommand(12, 255, Pattern(52, 8))));
  EXPECT_EQ(gNetTestTable.got.size(), 1u);
}

TEST_F(NetCommandTest, RecordsFromThePeerNegotiateOrRejectAsTheyName) {
  NegotiateOwn();
  struct Case {
    const char *name;
    Bytes record;
    u8 reject;              // the renegotiation-reject flag
    u32 ownState, machine1; // after the record
    u32 lines;
  };
  const std::vector<Case> cases = {
      {"machine 1 with the own base", Record(1, 50, 50), 1, 5, 5, 0},
      {"a machine past the handles", Record(9, 50, 50), 1, 5, 0, 1},
      {"two bases with code 0, reject flag set", Record(1, 51, 50), 1, 7, 0, 0},
      {"two bases with code 0, reject flag cleared", Record(1, 51, 50), 0, 5, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Machine 1 goes back to state 0 before each record; otherwise the 5 it reached in the first
    // case would still be there in the second, which expects 0.
    NetHandle_Forget(1);
    QJL_NetSetRejectNegotiated(c.reject);
    CaptureStderr();
    Frame(Peer(romfix::NetCommand(4, 255, c.record)));
    const std::string err = GetCapturedStderr();
    EXPECT_EQ((u32)std::count(err.begin(), err.end(), '\n'), c.lines) << err;
    EXPECT_EQ(NetHandle_GetState(NetHandle_Get(0)), c.ownState);
    EXPECT_EQ(NetHandle_GetState(NetHandle_Get(1)), c.machine1);
    if (c.ownState == 7) {
      // A rejected machine ignores further records.
      Frame(Peer(romfix::NetCommand(4, 255, Record(1, 50, 50))));
      EXPECT_EQ(NetHandle_GetState(NetHandle_Get(1)), 0u);
      return;
    }
  }
}

// Two things hold the point back in turn: machine 1 being connected without having negotiated,
// then machine 1 not having reported this very point. The frames run before each negative check
// give a premature release time to arrive.
TEST_F(NetCommandTest, TheParentReleasesATimingPointOnceEveryMachineHasReachedIt) {
  NegotiateOwn();
  void *own = NetHandle_Get(0);
  NetHandle_SendTimingPair(own, 3, 0);
  Frames(4);
  EXPECT_FALSE(NetHandle_IsTimingPairRecv(own, 3, 0)) << "machine 1 is connected but not negotiated";
  Frame(Peer(romfix::NetCommand(4, 255, Record(1, 50, 50))));
  Frames(3);
  EXPECT_FALSE(NetHandle_IsTimingPairRecv(own, 3, 0)) << "machine 1 has not reached the point";
  // The first byte is the point's number: 4 here does not count for the point 3 being waited on,
  // while the same packet with 3 below completes it.
  Frame(Peer(romfix::NetCommand(7, 255, {4, 0, 255, 0})));
  Frames(3);
  EXPECT_FALSE(NetHandle_IsTimingPairRecv(own, 3, 0)) << "machine 1 is at another point";
  Frame(Peer(romfix::NetCommand(7, 255, {3, 0, 255, 0})));
  Frames(3);
  EXPECT_TRUE(NetHandle_IsTimingPairRecv(own, 3, 0));
  EXPECT_TRUE(NetHandle_IsTimingPairRecv(nullptr, 9, 9)) << "no handle waits for nothing";
}

} // namespace net_command_test
