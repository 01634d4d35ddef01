// One side of a pair of instances of this program on loopback: the pair's
// script (tests/pair/run_pair.sh) starts two of these disabled cases, each
// with its role in NET_PAIR_ROLE, over the host's own wireless layer and
// link. The parent measures its channel and starts with its beacon; the
// child scans, finds it by its group, connects, stays and leaves; the
// parent sees it go and ends the wireless layer. Each side says what it saw
// on standard output and exits 0 only when its whole session went so.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "f_test.h"
#include "pair_side.h"
#include "wm_script.h"
#include "f/comm_system.h"

namespace f_wireless_pair_test {

using namespace QZ_NS;
using namespace qzpair;
using qzpair::Done;
using qzpair::Fail;
using qzpair::Say;
using Bytes = std::vector<u8>;

constexpr u32 kGgid = 0x333;
constexpr u32 kTrainerId = 0x12345678;
constexpr int kWaitMs = 20000;

std::vector<Bytes> gParents;
std::vector<u16> gLeft;
void OnParent(const void *desc) { gParents.emplace_back((const u8 *)desc, (const u8 *)desc + WM_BSS_DESC_SIZE); }
void OnLeft(u16 aid) { gLeft.push_back(aid); }

class WirelessPair : public ftest::FTest {
 protected:
  void SetUp() override {
    FTest::SetUp();
    if (!*Role()) GTEST_SKIP() << "one side of a pair: run by the pair's script";
    gParents.clear();
    gLeft.clear();
    wmscript::gRealRadio = true;
    BringUpLink();
    AwaitOtherSide(kWaitMs);
    block_.assign(WirelessManager_GetHeapSize(), 0);
    if (!WirelessManager_Initialize(block_.data(), 1)) Fail("the wireless layer does not start");
    Until("idle wireless layer", [] { return WirelessManager_IsIdle(); });
    WirelessManager_SetParentParamGGID(kGgid);
  }
  // Frames until `done`; an error of the manager on the way fails the side.
  template <class Done> static void Until(const char *what, Done done) {
    FramesUntil(
        what,
        [what] {
          if (WirelessManager_IsError())
            Fail(std::string(what) + ": wireless error " + std::to_string(WirelessManager_GetErrorCode()));
          FrameWait();
        },
        done, 1000000, kWaitMs);
  }
  static bool Settled() { return !WirelessManager_IsBusy() && !WirelessManager_IsScanning(); }
  Bytes block_;
  u8 gameInfo_[92] = {};
};

TEST_F(WirelessPair, DISABLED_Parent) {
  WirelessManager_StartMeasureChannel();
  Until("measured channels", Settled);
  const u16 channel = WirelessManager_GetMeasureChannel();
  if (channel < 1 || channel > 13) Fail("no channel measured");
  std::memcpy(gameInfo_, &kTrainerId, 4);
  gameInfo_[4] = 1;  // the comm type
  gameInfo_[6] = 1;  // members
  WirelessManager_SetParentParamGameInfoAndLength(gameInfo_, sizeof gameInfo_);
  WirelessManager_SetDisconnectCallback(OnLeft);
  if (!WirelessManager_ConnectServer(0, 1, channel, 1, WM_GetDispersionBeaconPeriod(), TRUE))
    Fail("the parent does not start");
  Until("parent start", Settled);
  Say("started on a measured channel");
  Until("the child's leaving", [] { return !gLeft.empty(); });
  Say("saw machine " + std::to_string(gLeft[0]) + " leave");
  WirelessManager_Finalize();
  Until("idle after the parent's end", [] { return WirelessManager_IsIdle(); });
  if (!WirelessManager_End()) Fail("the wireless layer does not end");
  FramesUntil("the wireless layer's end", FrameWait, Settled, 1000000, kWaitMs);
  if (WirelessManager_IsIdle() || WirelessManager_IsError()) Fail("the wireless layer did not end");
  Say("ended the wireless layer");
  Done();
}

TEST_F(WirelessPair, DISABLED_Child) {
  if (!WirelessManager_ConnectClientScanCallback(OnParent, nullptr, 0)) Fail("the scan does not start");
  Until("the parent's beacon", [] { return !gParents.empty(); });
  WirelessManager_StopScan();
  Until("the scan's end", [] { return WirelessManager_IsIdle(); });
  const u8 *info = gParents[0].data() + 80;
  u32 trainer;
  std::memcpy(&trainer, info, 4);
  char line[96];
  std::snprintf(line, sizeof line, "found the parent's beacon: comm type %u, trainer 0x%08X", info[4], trainer);
  Say(line);
  if (!WirelessManager_ConnectClient(1, gParents[0].data())) Fail("the connection does not start");
  Until("the connection", Settled);
  Say("connected");
  for (int i = 0; i < 50; i++) FrameWait();
  if (WirelessManager_IsError() || WirelessManager_IsIdle()) Fail("the parent dropped this child");
  Say("stayed connected");
  WirelessManager_Finalize();
  Until("idle after leaving", [] { return WirelessManager_IsIdle(); });
  Say("left");
  Done();
}

}  // namespace f_wireless_pair_test
